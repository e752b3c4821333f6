// Text elements: creation, extraction, strings and boxes.
#include "mdlText.h"
#include "mdlTextDriver.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "dlmSystem.h"
#include "hostStrings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"
#include "msTcb.h"

namespace {

// The fill character of enter-data fields.
struct TextState
{
    WChar edFill = u'_';
};

// The static is built on the first call and lasts as long as the process, so the fill character is
// shared by all models.
TextState& state()
{
    static TextState s;
    return s;
}

// The characters begin at a different offset in each record layout, so code that touches them has
// to go through textAt.
constexpr int TEXT3D_AT = ELM_OFFSET(ElmText3d, text), TEXT2D_AT = ELM_OFFSET(ElmText2d, text);
// At two bytes a unit this limit gives 65534 bytes, which still fits the record's 16-bit byte
// count.
constexpr size_t TEXT_MAX_UNITS = 32767;

void identity(RotMatrix& m)
{
    std::memset(&m, 0, sizeof m);
    m.form3d[0][0] = m.form3d[1][1] = m.form3d[2][2] = 1.0;
}

// Writes the quaternion as w, x, y, z. The matrix must be a pure rotation, without scale. Each
// branch divides by a value derived from a component that is large for that matrix, which keeps
// the divisor away from zero. The identity has trace 3, so s is 4 and the result is 1, 0, 0, 0.
void toQuaternion(const RotMatrix& r, double q[4])
{
    const auto& m = r.form3d;
    double trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0) {
        double s = std::sqrt(trace + 1.0) * 2;
        q[0] = 0.25 * s;
        q[1] = (m[2][1] - m[1][2]) / s;
        q[2] = (m[0][2] - m[2][0]) / s;
        q[3] = (m[1][0] - m[0][1]) / s;
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        double s = std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2;
        q[0] = (m[2][1] - m[1][2]) / s;
        q[1] = 0.25 * s;
        q[2] = (m[0][1] + m[1][0]) / s;
        q[3] = (m[0][2] + m[2][0]) / s;
    } else if (m[1][1] > m[2][2]) {
        double s = std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2;
        q[0] = (m[0][2] - m[2][0]) / s;
        q[1] = (m[0][1] + m[1][0]) / s;
        q[2] = 0.25 * s;
        q[3] = (m[1][2] + m[2][1]) / s;
    } else {
        // Reached for a half turn about z, for example: the diagonal is -1, -1, 1 and the trace
        // -1, so s is 4 and q becomes 0, 0, 0, 1. The first branch would have taken the root of
        // zero and divided by it.
        double s = std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2;
        q[0] = (m[1][0] - m[0][1]) / s;
        q[1] = (m[0][2] + m[2][0]) / s;
        q[2] = (m[1][2] + m[2][1]) / s;
        q[3] = 0.25 * s;
    }
}

// Inverse of toQuaternion, with the same w, x, y, z order. The quaternion is not normalized here,
// so it must have unit length to give a rotation; four zeros give the identity.
void fromQuaternion(RotMatrix& r, const double q[4])
{
    double w = q[0], x = q[1], y = q[2], z = q[3];
    auto& m = r.form3d;
    m[0][0] = 1 - 2 * (y * y + z * z);
    m[0][1] = 2 * (x * y - z * w);
    m[0][2] = 2 * (x * z + y * w);
    m[1][0] = 2 * (x * y + z * w);
    m[1][1] = 1 - 2 * (x * x + z * z);
    m[1][2] = 2 * (y * z - x * w);
    m[2][0] = 2 * (x * z - y * w);
    m[2][1] = 2 * (y * z + x * w);
    m[2][2] = 1 - 2 * (x * x + y * y);
}

// Rotates a point of the text's own plane, where z is 0, so the third column of the matrix plays
// no part.
DPoint3d apply(const RotMatrix& r, double x, double y)
{
    return DPoint3d{r.form3d[0][0] * x + r.form3d[0][1] * y, r.form3d[1][0] * x + r.form3d[1][1] * y,
                    r.form3d[2][0] * x + r.form3d[2][1] * y};
}

// Only the low byte of the type word is compared; higher bits do not affect the test.
bool isText(const MSElement* el) { return el && (el->ehdr.type & 0xFF) == ELMTYPE_Text; }
// This bit decides which record layout every reader below uses, so it must agree with the layout
// the element was written in.
bool is3D(const MSElement* el) { return (el->hdr.dhdr.props & DISPPROP_3d) != 0; }
int textAt(const MSElement* el) { return is3D(el) ? TEXT3D_AT : TEXT2D_AT; }
// The count of enter-data fields is the 16-bit value that ends just before the first character, in
// both layouts.
int edCountAt(const MSElement* el) { return textAt(el) - 2; }

// Copies the bytes because a computed offset need not be aligned for a UInt16.
UInt16 rd16(const MSElement* el, int at)
{
    UInt16 v;
    std::memcpy(&v, el->bytes + at, 2);
    return v;
}

// The byte count is read through the 3-D view for both layouts. An odd last byte is left out: a
// count of 5 gives two units.
WString textOf(const MSElement* el)
{
    UInt16 bytes = el->text3d.numBytes;
    WString text;
    for (int i = 0; i + 1 < bytes; i += 2)
        text.push_back(static_cast<WChar>(rd16(el, textAt(el) + i)));
    return text;
}

// A 3-D record keeps a quaternion, a 2-D record an angle in degrees about z. An angle of 90 gives
// a first column of 0, 1, 0, so the text runs up the y axis.
void rotationOf(const MSElement* el, RotMatrix& r)
{
    if (is3D(el)) {
        fromQuaternion(r, el->text3d.quat);
    } else {
        identity(r);
        double a = el->text2d.rotation * M_PI / 180.0;
        r.form3d[0][0] = std::cos(a);
        r.form3d[0][1] = -std::sin(a);
        r.form3d[1][0] = std::sin(a);
        r.form3d[1][1] = std::cos(a);
    }
}

DPoint3d originOf(const MSElement* el)
{
    if (is3D(el))
        return el->text3d.origin;
    return DPoint3d{el->text2d.origin.x, el->text2d.origin.y, 0.0};
}

// Takes the origin and the corner diagonally opposite, which lies one character width per unit
// along the text and one height above it, and turns that offset by the text's rotation. With 4
// units, width 2, height 3, no rotation and origin 10, 10 the result is 10, 10 to 18, 13.
void box(const MSElement* el, DPoint3d& low, DPoint3d& high)
{
    RotMatrix r;
    rotationOf(el, r);
    DPoint3d o = originOf(el);
    size_t n = textOf(el).size();
    double lm = is3D(el) ? el->text3d.lengthMult : el->text2d.lengthMult;
    double hm = is3D(el) ? el->text3d.heightMult : el->text2d.heightMult;
    DPoint3d d = apply(r, lm * static_cast<double>(n), hm);
    // A rotation can make the offset negative, so the two corners are sorted on each axis to keep
    // low below high.
    low = DPoint3d{std::min(o.x, o.x + d.x), std::min(o.y, o.y + d.y), std::min(o.z, o.z + d.z)};
    high = DPoint3d{std::max(o.x, o.x + d.x), std::max(o.y, o.y + d.y), std::max(o.z, o.z + d.z)};
}

}  // namespace

// Builds the element in a zeroed scratch record and copies it to out at the very end. A failure
// therefore leaves out untouched, and out may be the same element as templateEl. Everything but
// out and text may be null; the model then falls back to the active one.
StatusInt mdlText_create(MSElement* out, const MSElement* templateEl, const WChar* text, const DPoint3d* origin,
                         const RotMatrix* rotation, const TextSizeParam* size, const TextParamWide* params,
                         const TextEDParam* ed, DgnModelRefP model)
{
    if (!out || !text)
        return ERROR;
    WString units(text);
    // A null array or a count that is not positive means no enter-data fields, not an error.
    int edCount = ed && ed->edField && ed->numEDFields > 0 ? ed->numEDFields : 0;
    if (units.size() > TEXT_MAX_UNITS || edCount > 255)
        return ERROR;
    bool three = mdlModelRef_is3D(model ? model : mdlModelRef_getActive());
    std::vector<uint8_t> record(MAX_ELEMENT_SIZE, 0);
    MSElement* el = reinterpret_cast<MSElement*>(record.data());
    mdlElement_init(el, ELMTYPE_Text, three);
    if (templateEl && (templateEl->ehdr.flags & ELMFLAG_Graphic)) {
        el->ehdr.level = templateEl->ehdr.level;
        el->hdr.dhdr = templateEl->hdr.dhdr;
        // The template may come from a model of the other dimension. Its 3-D bit is replaced by
        // this model's, since is3D, and through it textAt, would otherwise choose the wrong layout
        // for the record filled in below.
        el->hdr.dhdr.props =
            static_cast<UInt16>((templateEl->hdr.dhdr.props & ~DISPPROP_3d) | (three ? DISPPROP_3d : 0));
    }
    RotMatrix r;
    if (rotation)
        r = *rotation;
    else
        identity(r);
    DPoint3d o = origin ? *origin : DPoint3d{0, 0, 0};
    // A missing, zero or negative size becomes 1.0, so the text never gets an empty or mirrored
    // box from its multipliers.
    double width = size && size->size.width > 0 ? size->size.width : 1.0;
    double height = size && size->size.height > 0 ? size->size.height : 1.0;
    if (three) {
        ElmText3d& t = el->text3d;
        t.font = params ? params->font : 0;
        t.justification = static_cast<UInt16>(params ? params->just : 0);
        t.lengthMult = width;
        t.heightMult = height;
        toQuaternion(r, t.quat);
        t.origin = o;
        t.textFlags = params ? params->flags : 0;
        t.textFlags2 = params ? params->flags2 : 0;
        t.slant = params ? params->slant : 0;
        t.edfCount = static_cast<UInt16>(edCount);
    } else {
        ElmText2d& t = el->text2d;
        t.font = params ? params->font : 0;
        t.justification = static_cast<UInt16>(params ? params->just : 0);
        t.lengthMult = width;
        t.heightMult = height;
        // Only the direction of the rotated x axis in the plane is kept: a first column of 0, 1
        // gives atan2(1, 0), which is 90 degrees. Any tilt out of the plane is lost.
        t.rotation = std::atan2(r.form3d[1][0], r.form3d[0][0]) * 180.0 / M_PI;
        t.origin = DPoint2d{o.x, o.y};
        t.textFlags = params ? params->flags : 0;
        t.textFlags2 = params ? params->flags2 : 0;
        t.slant = params ? params->slant : 0;
        t.edfCount = static_cast<UInt16>(edCount);
    }
    UInt16 bytes = static_cast<UInt16>(units.size() * 2);
    el->text3d.numBytes = bytes;  // at the same place in 2-D
    int at = textAt(el);
    for (size_t i = 0; i < units.size(); ++i) {
        UInt16 u = units[i];
        std::memcpy(el->bytes + at + 2 * i, &u, 2);
    }
    // The enter-data fields follow the last character directly, three bytes each without padding.
    // mdlText_extract finds them again from the text offset and the byte count.
    int end = at + bytes;
    for (int i = 0; i < edCount; ++i) {
        std::memcpy(el->bytes + end, &ed->edField[i], 3);
        end += 3;
    }
    // Element sizes are counted in 16-bit words, so an odd byte end is rounded up: 101 bytes take
    // 51 words. The spare byte is zero because the scratch record began as zeros.
    int words = (end + 1) / 2;
    mdlElement_setSize(el, words, false);
    DPoint3d low, high;
    // Must come after the text, sizes, rotation and origin are stored, because box reads them back
    // from the record. This also replaces the range copied from the template.
    box(el, low, high);
    el->hdr.dhdr.range = DRange3dRec{low.x, low.y, low.z, high.x, high.y, high.z};
    std::memcpy(out, el, static_cast<size_t>(words) * 2);
    return SUCCESS;
}

// Each output is optional and is skipped when null. An element that is not text gives ERROR before
// any output is written.
StatusInt mdlText_extract(WChar* text, int maxChars, DPoint3d* origin, RotMatrix* rotation, TextSizeParam* size,
                          TextParamWide* params, TextEDParam* ed, const MSElement* el)
{
    if (!isText(el))
        return ERROR;
    if (text && maxChars >= 0) {
        WString t = textOf(el);
        // The buffer needs room for maxChars + 1 units, as the terminator comes after the copied
        // ones: with maxChars 3, "HELLO" becomes "HEL" and the zero goes to index 3.
        size_t n = std::min(t.size(), static_cast<size_t>(maxChars));
        t.copy(text, n);
        text[n] = 0;
    }
    if (origin)
        *origin = originOf(el);
    if (rotation)
        rotationOf(el, *rotation);
    bool three = is3D(el);
    if (size) {
        size->mode = 1;
        size->size.width = three ? el->text3d.lengthMult : el->text2d.lengthMult;
        size->size.height = three ? el->text3d.heightMult : el->text2d.heightMult;
        // A height of zero would make the division meaningless, so the ratio is then given as 1.0.
        size->aspectRatio = size->size.height != 0 ? size->size.width / size->size.height : 1.0;
    }
    if (params) {
        // Parameters that this function does not read from the text record, such as the line
        // spacing, come back as zero.
        std::memset(params, 0, sizeof *params);
        params->font = three ? el->text3d.font : el->text2d.font;
        params->just = three ? el->text3d.justification : el->text2d.justification;
        params->flags = three ? el->text3d.textFlags : el->text2d.textFlags;
        params->flags2 = three ? el->text3d.textFlags2 : el->text2d.textFlags2;
        params->slant = three ? el->text3d.slant : el->text2d.slant;
    }
    if (ed) {
        int count = rd16(el, edCountAt(el));
        ed->numEDFields = count;
        ed->edField = nullptr;
        if (count > 0) {
            // The array is allocated with the host's allocator and passes to the caller, who has
            // to release it. When there are no fields the pointer stays null.
            ed->edField = static_cast<TextEDField*>(dlmSystem_mdlMalloc(sizeof(TextEDField) * count));
            std::memcpy(ed->edField, el->bytes + textAt(el) + el->text3d.numBytes, 3 * static_cast<size_t>(count));
        }
    }
    return SUCCESS;
}

StatusInt mdlText_extractString(WChar* text, int maxChars, const MSElement* element, DgnModelRefP)
{
    if (!text || maxChars < 0)
        return ERROR;
    // Terminated first, so that the caller has an empty string even when the element turns out not
    // to be text.
    text[0] = 0;
    return mdlText_extract(text, maxChars, nullptr, nullptr, nullptr, nullptr, nullptr, element);
}

namespace {

// Loops over siblings and recurses into the components of headers, so the texts are gathered depth
// first, in the order they stand in the descriptor.
void collectTexts(MSElementDescrP d, std::vector<WString>& out)
{
    for (; d; d = d->h.next) {
        if (isText(&d->el))
            out.push_back(textOf(&d->el));
        if (d->h.isHeader)
            collectTexts(d->h.firstComponent, out);
    }
}

}  // namespace

// Covers the given descriptor and what lies beneath it, not the siblings that follow it. With
// valid arguments a list is created even if no text is found, so a result of 0 can still leave the
// caller a list to free.
int mdlText_extractStringsFromDscr(StringList** strings, MSElementDescrP descriptor)
{
    if (!strings || !descriptor)
        return 0;
    std::vector<WString> texts;
    if (isText(&descriptor->el))
        texts.push_back(textOf(&descriptor->el));
    else if (descriptor->h.isHeader)
        collectTexts(descriptor->h.firstComponent, texts);
    *strings = mdlStringList_create(static_cast<int>(texts.size()), 0);
    for (size_t i = 0; i < texts.size(); ++i)
        mdlStringList_setMember(*strings, static_cast<int>(i), texts[i].c_str(), nullptr);
    return static_cast<int>(texts.size());
}

// The box is computed from the element's current placement and character count, not read from its
// stored range. The model and the last argument are not used.
StatusInt mdlText_extractShape(DPoint3d* low, DPoint3d* high, const MSElement* element, DgnModelRefP, int)
{
    if (!low || !high || !isText(element))
        return ERROR;
    box(element, *low, *high);
    return SUCCESS;
}

namespace {

bool isTextNode(const MSElement* el) { return el && (el->ehdr.type & 0xFF) == ELMTYPE_TextNode; }

// A text node element alone: the placement and the parameters its record
// holds; it takes the text node counter's number (the caller advances it).
void makeNode(MSElement* node, const MSElement* templateEl, const DPoint3d* origin, const RotMatrix* rotation,
              const TextSizeParam* size, const TextParamWide* params, bool three)
{
    mdlElement_init(node, ELMTYPE_TextNode, three);
    if (templateEl && (templateEl->ehdr.flags & ELMFLAG_Graphic)) {
        node->ehdr.level = templateEl->ehdr.level;
        // Only the symbology is copied from the template, so the flags that mdlElement_init chose
        // for this dimension stay in place.
        node->hdr.dhdr.style = templateEl->hdr.dhdr.style;
        node->hdr.dhdr.weight = templateEl->hdr.dhdr.weight;
        node->hdr.dhdr.color = templateEl->hdr.dhdr.color;
    }
    RotMatrix r;
    if (rotation)
        r = *rotation;
    else
        identity(r);
    DPoint3d o = origin ? *origin : DPoint3d{0, 0, 0};
    double width = size && size->size.width > 0 ? size->size.width : 1.0;
    double height = size && size->size.height > 0 ? size->size.height : 1.0;
    double spacing = params ? params->lineSpacing : 0.0;
    if (three) {
        ElmTextNode3d& n = node->textNode3d;
        n.font = params ? params->font : 0;
        n.justification = static_cast<UInt16>(params ? params->just : 0);
        n.lineSpacing = spacing;
        n.lengthMult = width;
        n.heightMult = height;
        toQuaternion(r, n.quat);
        n.origin = o;
        // The cast keeps only the low 16 bits of the counter. The counter is not advanced here,
        // because the caller may still fail.
        n.nodeNumber = static_cast<UInt16>(tcb->textNodeCounter);
    } else {
        ElmTextNode2d& n = node->textNode2d;
        n.font = params ? params->font : 0;
        n.justification = static_cast<UInt16>(params ? params->just : 0);
        n.lineSpacing = spacing;
        n.lengthMult = width;
        n.heightMult = height;
        n.rotation = std::atan2(r.form3d[1][0], r.form3d[0][0]) * 180.0 / M_PI;
        n.origin = DPoint2d{o.x, o.y};
        n.nodeNumber = static_cast<UInt16>(tcb->textNodeCounter);
    }
}

}  // namespace

StatusInt mdlTextNode_createWide(MSElement* out, const MSElement* templateEl, const DPoint3d* origin,
                                 const RotMatrix* rotation, const TextSizeParam* size, const TextParamWide* params,
                                 DgnModelRefP model)
{
    if (!out)
        return ERROR;
    std::vector<uint8_t> record(MAX_ELEMENT_SIZE, 0);
    MSElement* node = reinterpret_cast<MSElement*>(record.data());
    makeNode(node, templateEl, origin, rotation, size, params,
             mdlModelRef_is3D(model ? model : mdlModelRef_getActive()));
    // elementSize counts 16-bit words, hence the doubling. Only the used part of the scratch
    // record is copied, so out need not be of the maximum size.
    std::memcpy(out, node, static_cast<size_t>(node->ehdr.elementSize) * 2);
    ++tcb->textNodeCounter;
    return SUCCESS;
}

// Works like mdlText_extract for the fields of a node. Flags and slant come back as zero, since
// makeNode stores none and nothing is read for them here.
StatusInt mdlTextNode_extractWide(DPoint3d* origin, RotMatrix* rotation, TextSizeParam* size, TextParamWide* params,
                                  const MSElement* el)
{
    if (!isTextNode(el))
        return ERROR;
    bool three = is3D(el);
    if (origin)
        *origin = three ? el->textNode3d.origin : DPoint3d{el->textNode2d.origin.x, el->textNode2d.origin.y, 0.0};
    if (rotation) {
        if (three) {
            fromQuaternion(*rotation, el->textNode3d.quat);
        } else {
            // The same conversion as in rotationOf, which cannot serve here because it reads the
            // fields of a text record.
            identity(*rotation);
            double a = el->textNode2d.rotation * M_PI / 180.0;
            rotation->form3d[0][0] = std::cos(a);
            rotation->form3d[0][1] = -std::sin(a);
            rotation->form3d[1][0] = std::sin(a);
            rotation->form3d[1][1] = std::cos(a);
        }
    }
    if (size) {
        size->mode = 1;
        size->size.width = three ? el->textNode3d.lengthMult : el->textNode2d.lengthMult;
        size->size.height = three ? el->textNode3d.heightMult : el->textNode2d.heightMult;
        size->aspectRatio = size->size.height != 0 ? size->size.width / size->size.height : 1.0;
    }
    if (params) {
        std::memset(params, 0, sizeof *params);
        params->font = three ? el->textNode3d.font : el->textNode2d.font;
        params->just = three ? el->textNode3d.justification : el->textNode2d.justification;
        params->lineSpacing = three ? el->textNode3d.lineSpacing : el->textNode2d.lineSpacing;
    }
    return SUCCESS;
}

// Builds a node header with one text element per string beneath it. At least one string is needed.
// If any line fails, the whole descriptor is freed, out is not written and the node number is not
// used up.
StatusInt mdlTextNode_createWithStrings(MSElementDescrP* out, const MSElement* templateEl, StringList* strings,
                                        const DPoint3d* origin, const RotMatrix* rotation, const TextSizeParam* size,
                                        const TextParamWide* params, const TextEDParam* ed, DgnModelRefP model)
{
    if (!out || !strings || mdlStringList_size(strings) < 1)
        return ERROR;
    bool three = mdlModelRef_is3D(model ? model : mdlModelRef_getActive());
    std::vector<uint8_t> record(MAX_ELEMENT_SIZE, 0);
    MSElement* node = reinterpret_cast<MSElement*>(record.data());
    // The node takes the text node counter's number and the counter advances.
    makeNode(node, templateEl, origin, rotation, size, params, three);
    RotMatrix r;
    if (rotation)
        r = *rotation;
    else
        identity(r);
    DPoint3d o = origin ? *origin : DPoint3d{0, 0, 0};
    double height = size && size->size.height > 0 ? size->size.height : 1.0;
    double spacing = params ? params->lineSpacing : 0.0;
    MSElementDescrP header = nullptr;
    if (mdlElmdscr_new(&header, nullptr, node) != SUCCESS)
        return ERROR;
    std::vector<uint8_t> line(MAX_ELEMENT_SIZE, 0);
    MSElement* text = reinterpret_cast<MSElement*>(line.data());
    for (int i = 0; i < mdlStringList_size(strings); ++i) {
        const WChar* member = nullptr;
        mdlStringList_getMember(&member, nullptr, strings, i);
        // Each line moves down the text's own y axis by height plus spacing. With height 2 and
        // spacing 1, the third line lies 6 below the origin; turned by 90 degrees that offset
        // becomes 6, 0.
        DPoint3d step = apply(r, 0.0, -(height + spacing) * i);
        DPoint3d at{o.x + step.x, o.y + step.y, o.z + step.z};
        // A null member ends the build like a failed creation does, so a node never comes back
        // with lines left out.
        if (!member || mdlText_create(text, templateEl, member, &at, &r, size, params, ed, model) != SUCCESS ||
            mdlElmdscr_appendElement(header, text) != SUCCESS) {
            mdlElmdscr_freeAll(&header);
            return ERROR;
        }
    }
    mdlElmdscr_validate(header, model ? model : mdlModelRef_getActive());
    // Advanced only now that the node is complete; makeNode has already stored the value before
    // the increment.
    ++tcb->textNodeCounter;
    *out = header;
    return SUCCESS;
}

// Returns the underscore until dgnhost_setEDFillChar sets another character.
WChar mdlText_getEDFillChar() { return state().edFill; }

void dgnhost_setEDFillChar(WChar fill) { state().edFill = fill; }
