// draftText: the bilingual text pair and the single texts of drafting.
#include "draftText.h"
#include "draftTextHooks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ActiveParams.h"
#include "comSymb.h"
#include "conformFind.h"
#include "DimensionStyle.h"
#include "dlmSystem.h"
#include "draftCmdPlace.h"
#include "featureDefaults.h"
#include "featureDefine.h"
#include "featureSettings.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlDim.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlInput.h"
#include "mdlLine.h"
#include "mdlLinkage.h"
#include "mdlLocate.h"
#include "mdlModelRef.h"
#include "mdlModify.h"
#include "mdlRMatrix.h"
#include "mdlScanCriteria.h"
#include "mdlSelect.h"
#include "mdlShape.h"
#include "mdlStringList.h"
#include "mdlSystemDgnFile.h"
#include "mdlText.h"
#include "mdlUndo.h"
#include "msDialog.h"
#include "msRotMatrix.h"
#include "msTcb.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDimActive.h"
#include "tlParams.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlText.h"
#include "tools.h"
#include "toolsDrawingScale.h"
#include <array>
#include <memory>

namespace {
using Text = std::u16string;

// These three middle-line values are the only justifications the pair logic works with:
// justificationClass folds each host value into one of them, and PairBuild::justify picks one for
// both texts.
constexpr int JUST_LEFT = TXTJUST_LC;    // 1
constexpr int JUST_CENTRE = TXTJUST_CC;  // 7
constexpr int JUST_RIGHT = TXTJUST_RC;   // 13
constexpr size_t MARKER_MAX = 63;        // characters of a line compared as a marker
constexpr char LONG_MARKER[] = "TO BE TRANSLATED";
constexpr char SHORT_MARKER[] = "TBT";
// Both lengths count the brackets: 16 characters of words plus 2 make 18, and 3 plus 2 make 5.
// marker() derives its padding from them, so they must change together with the words.
constexpr int LONG_MARKER_LENGTH = 18;  // "[" + the words + "]"
constexpr int SHORT_MARKER_LENGTH = 5;
// readText allocates one unit more than this, so that a text of full length still ends in a zero.
constexpr int TEXT_UNITS = 32767;  // the most a text element holds

// ---- small geometry ----------------------------------------------------------------

RotMatrix identity() { return RotMatrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

// A positive angle turns anticlockwise for column vectors: at 90 degrees the point (1, 0, 0)
// becomes (0, 1, 0).
RotMatrix aboutZ(double degrees)
{
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    return RotMatrix{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

// The product applies b first and then a, so the order of the arguments matters wherever a view
// rotation and an angle are combined.
RotMatrix multiply(const RotMatrix& a, const RotMatrix& b)
{
    // The sums below accumulate with +=, so the matrix has to start at zero.
    RotMatrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                m.form3d[i][j] += a.form3d[i][k] * b.form3d[k][j];
    return m;
}

// For a pure rotation the transpose is also the inverse. The code relies on this to go from world
// coordinates into a text's frame and back.
RotMatrix transposed(const RotMatrix& a)
{
    RotMatrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.form3d[i][j] = a.form3d[j][i];
    return m;
}

// Treats the point as a column vector and adds no translation; a turn about a point other than the
// origin needs the extra term worked out in rotateChain.
DPoint3d apply(const RotMatrix& r, const DPoint3d& p)
{
    return DPoint3d{r.form3d[0][0] * p.x + r.form3d[0][1] * p.y + r.form3d[0][2] * p.z,
                    r.form3d[1][0] * p.x + r.form3d[1][1] * p.y + r.form3d[1][2] * p.z,
                    r.form3d[2][0] * p.x + r.form3d[2][1] * p.y + r.form3d[2][2] * p.z};
}

DPoint3d plus(const DPoint3d& a, const DPoint3d& b) { return DPoint3d{a.x + b.x, a.y + b.y, a.z + b.z}; }
DPoint3d minus(const DPoint3d& a, const DPoint3d& b) { return DPoint3d{a.x - b.x, a.y - b.y, a.z - b.z}; }

// The rotation of a pair or text: the view's (text reads upright in the
// view) when asked, then the angle about Z.
RotMatrix placementRotation(int view, bool useViewRotation, double angle)
{
    // Identity stays in force when no view rotation is asked for or the host cannot supply one, so
    // the angle alone then decides the rotation.
    RotMatrix r = identity();
    RotMatrix viewRotation;
    // The view's matrix leads from world to view. Its transpose leads back, which is what makes
    // text built along x lie level on the screen.
    if (useViewRotation && mdlRMatrix_fromView(&viewRotation, view) == SUCCESS)
        r = transposed(viewRotation);
    // The angle stands on the right, so it acts first, in the text's own plane, and the view's
    // rotation then carries the turned text into the world.
    return multiply(r, aboutZ(angle));
}

// Turns every descriptor of the chain about the point by the rotation.
void rotateChain(MSElementDescr* chain, const RotMatrix& r, const DPoint3d& about)
{
    // The translation that keeps the given point fixed: p goes to R*p + (about - R*about). With
    // about = (10, 0, 0) and 90 degrees, R*about is (0, 10, 0) and the translation (10, -10, 0),
    // so the point lands on itself again.
    DPoint3d moved = minus(about, apply(r, about));
    Transform t{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            t.form3d[i][j] = r.form3d[i][j];
    }
    t.form3d[0][3] = moved.x;
    t.form3d[1][3] = moved.y;
    t.form3d[2][3] = moved.z;
    for (MSElementDescr* d = chain; d; d = d->h.next) {
        // The transform call takes the address of a descriptor pointer. It gets a local copy, so
        // the loop's own pointer keeps its place in the chain.
        MSElementDescr* one = d;
        mdlElmdscr_transform(&one, &t);
    }
}

// A box in a frame: its corners' coordinates along the frame's axes.
struct Box
{
    double lowX = 0, lowY = 0, highX = 0, highY = 0;
    // Tells a box without points from one that lies at the origin. The four coordinates mean
    // nothing while this is set, so callers test it before using them.
    bool empty = true;
    void add(double x, double y)
    {
        // The first point sets all four limits. Starting from the zeros instead would stretch
        // every box to the world origin.
        if (empty) {
            lowX = highX = x;
            lowY = highY = y;
            empty = false;
            return;
        }
        lowX = std::min(lowX, x);
        highX = std::max(highX, x);
        lowY = std::min(lowY, y);
        highY = std::max(highY, y);
    }
    void add(const Box& b)
    {
        // An empty box still holds zero coordinates; merging them would pull the limits towards
        // the origin.
        if (b.empty)
            return;
        add(b.lowX, b.lowY);
        add(b.highX, b.highY);
    }
};

// What a text element holds of its geometry.
struct TextGeometry
{
    Text text;
    DPoint3d origin{};
    RotMatrix rotation = identity();
    TextSizeParam size{};
    TextParamWide params{};
};

// False means that the host could not extract a text; the geometry may then be incomplete and is
// not to be used.
bool readText(TextGeometry* g, const MSElement* element)
{
    // Zero-filled and one unit longer than the limit passed to the host, so the conversion to a
    // string below finds a terminator.
    std::vector<WChar> buffer(TEXT_UNITS + 1, 0);
    if (mdlText_extract(buffer.data(), TEXT_UNITS, &g->origin, &g->rotation, &g->size, &g->params, nullptr, element) !=
        SUCCESS)
        return false;
    g->text = Text(reinterpret_cast<const char16_t*>(buffer.data()));
    return true;
}

// The box of the text (or the node's texts) in the frame of the rotation,
// seen from the world origin: a text runs from its origin along the
// rotation's x by its length and up by its height.
// Adds a text element's box to the box in the frame.
void addTextBox(Box* box, const MSElement* element, const RotMatrix& back)
{
    TextGeometry g;
    // Anything but a readable text is passed over silently. That lets textBox hand in node headers
    // and other components without sorting them first.
    if (mdlElement_getType(element) != ELMTYPE_Text || !readText(&g, element))
        return;
    // The length is an estimate, the number of UTF-16 units times the character width, not the
    // extent of the drawn glyphs: 10 units of width 2 give 20. The line spacing and gaps of the
    // pair are judged against this box.
    const DPoint3d run = apply(g.rotation, DPoint3d{g.size.size.width * double(g.text.size()), 0, 0});
    const DPoint3d up = apply(g.rotation, DPoint3d{0, g.size.size.height, 0});
    // All four corners are taken through the frame, because the text may be turned against it and
    // then no two corners suffice to give the limits.
    for (const DPoint3d& corner : {g.origin, plus(g.origin, run), plus(g.origin, up), plus(plus(g.origin, run), up)}) {
        const DPoint3d local = apply(back, corner);
        box->add(local.x, local.y);
    }
}

// The box of the descriptor's text, or of its node's texts (not the rest of
// its chain), in the frame of the rotation.
Box textBox(MSElementDescr* descriptor, const RotMatrix& frame)
{
    // A null descriptor yields an empty box, which addText relies on when a language has no text.
    Box box;
    if (!descriptor)
        return box;
    // World to frame: the inverse of the frame's rotation, worked out once for all the texts.
    const RotMatrix back = transposed(frame);
    addTextBox(&box, &descriptor->el, back);
    // Goes one level down, which reaches the texts of a node. The header itself adds nothing, as
    // it is not a text element.
    if (descriptor->h.isHeader)
        for (MSElementDescr* c = descriptor->h.firstComponent; c; c = c->h.next)
            addTextBox(&box, &c->el, back);
    return box;
}

// ---- texts and lines ---------------------------------------------------------------

std::vector<std::string> splitLines(const std::string& text)
{
    // The result holds at least one entry: an empty text gives one empty line, and "A\n" gives "A"
    // and an empty line.
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Tests for an empty text itself, since splitLines would report one line for it and the layout
// would then reserve room for a language that is absent.
int lineCount(const char* text) { return text && text[0] ? int(splitLines(text).size()) : 0; }

// The characters of a narrow line, read in the locale's code page (a
// surrogate pair of the wide form is one character).
size_t characters(const std::string& narrow)
{
    size_t n = 0;
    // Low surrogates, 0xDC00 to 0xDFFF, are left out of the count, so a pair counts once through
    // its high half.
    for (char16_t unit : tlConv_fromNarrow(narrow))
        n += unit < 0xDC00 || unit > 0xDFFF;
    return n;
}

// The active level, colour, weight and style on every element of the descriptor.
void applyActiveSymbology(MSElementDescr* descriptor)
{
    UInt32 level = 0, colour = 0, weight = 0;
    Int32 style = 0;
    tlParams_getActiveUInteger(&level, ACTIVEPARAM_LEVEL);
    tlParams_getActiveUInteger(&colour, ACTIVEPARAM_COLOR);
    tlParams_getActiveUInteger(&weight, ACTIVEPARAM_WEIGHT);
    tlParams_getActiveInteger(&style, ACTIVEPARAM_LINESTYLE);
    // A level of 0 is taken as no level to set, and the descriptor keeps the one it was created
    // with.
    if (level)
        mdlElmdscr_setProperties(descriptor, &level, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Walks the siblings at one depth and calls itself for the components of each header, so
    // nested parts get the symbology too.
    std::function<void(MSElementDescr*)> visit = [&](MSElementDescr* d) {
        for (; d; d = d->h.next) {
            mdlElement_setSymbology(&d->el, &colour, &weight, &style);
            if (d->h.isHeader)
                visit(d->h.firstComponent);
        }
    };
    // The top element is handled on its own. Giving it to visit would also recolour the
    // descriptors that follow it in a chain.
    mdlElement_setSymbology(&descriptor->el, &colour, &weight, &style);
    if (descriptor->h.isHeader)
        visit(descriptor->h.firstComponent);
}

// The host's active text size and parameters, with the justification given
// (-1: the active one).
void activeTextParameters(TextSizeParam* size, TextParamWide* params, int justification)
{
    // Starts from zero so that no parameter is undefined. A height of zero makes the
    // width-to-height ratio 1.0 instead of a division by zero.
    double height = 0, width = 0, spacing = 0, slant = 0;
    UInt32 font = 0, just = 0;
    tlParams_getActiveDouble(&height, ACTIVEPARAM_TEXTHEIGHT);
    tlParams_getActiveDouble(&width, ACTIVEPARAM_TEXTWIDTH);
    tlParams_getActiveDouble(&spacing, ACTIVEPARAM_LINESPACING);
    tlParams_getActiveDouble(&slant, ACTIVEPARAM_TEXTSLANT);
    tlParams_getActiveUInteger(&font, ACTIVEPARAM_FONT);
    tlParams_getActiveUInteger(&just, ACTIVEPARAM_TEXTJUST);
    *size = TextSizeParam{1, {width, height}, height > 0 ? width / height : 1.0};
    *params = TextParamWide{font, justification >= 0 ? justification : int(just), spacing, 0, 0, slant, 0};
}

// A text element for one line, a text node for several; null when it
// cannot be made. A node leaves the host's text-node counter as it was.
MSElementDescr* makeText(const std::string& narrow, const DPoint3d& at, const RotMatrix& rotation,
                         const TextSizeParam& size, const TextParamWide& params)
{
    std::vector<std::string> lines = splitLines(narrow);
    MSElementDescr* out = nullptr;
    // splitLines returns one entry for a text without a line break, and that case becomes a plain
    // text element; two or more entries need a node.
    if (lines.size() == 1) {
        std::vector<uint8_t> record(MAX_ELEMENT_SIZE, 0);
        MSElement* element = reinterpret_cast<MSElement*>(record.data());
        Text text = tlConv_fromNarrow(narrow);
        if (mdlText_create(element, nullptr, reinterpret_cast<const WChar*>(text.c_str()), &at, &rotation, &size,
                           &params, nullptr, mdlModelRef_getActive()) != SUCCESS ||
            mdlElmdscr_new(&out, nullptr, element) != SUCCESS)
            return nullptr;
    } else {
        StringList* strings = mdlStringList_create(int(lines.size()), 0);
        for (size_t i = 0; i < lines.size(); ++i) {
            Text line = tlConv_fromNarrow(lines[i]);
            mdlStringList_setMember(strings, int(i), reinterpret_cast<const WChar*>(line.c_str()), nullptr);
        }
        // The status is kept and tested after the string list has been destroyed, so the list is
        // released on failure as well.
        StatusInt status = mdlTextNode_createWithStrings(&out, nullptr, strings, &at, &rotation, &size, &params,
                                                         nullptr, mdlModelRef_getActive());
        mdlStringList_destroy(strings);
        if (status != SUCCESS)
            return nullptr;
        // The placing functions raise the counter themselves, once for each placement. Without
        // this step the previews, which build their texts anew at every cursor movement, would use
        // up node numbers.
        --tcb->textNodeCounter;
    }
    applyActiveSymbology(out);
    return out;
}

// The caller owns the descriptor returned and has to cope with null when the host refuses the
// line.
MSElementDescr* makeLine(const DPoint3d& from, const DPoint3d& to)
{
    MSElement element;
    const DPoint3d points[2] = {from, to};
    MSElementDescr* out = nullptr;
    if (mdlLine_create(&element, nullptr, points) != SUCCESS || mdlElmdscr_new(&out, nullptr, &element) != SUCCESS)
        return nullptr;
    applyActiveSymbology(out);
    return out;
}

MSElementDescr* makeBox(double lowX, double lowY, double highX, double highY, double z)
{
    // Five points for four corners: the last repeats the first to close the shape.
    const DPoint3d points[5] = {
        {lowX, lowY, z}, {highX, lowY, z}, {highX, highY, z}, {lowX, highY, z}, {lowX, lowY, z}};
    std::vector<uint8_t> record(MAX_ELEMENT_SIZE, 0);
    MSElement* element = reinterpret_cast<MSElement*>(record.data());
    MSElementDescr* out = nullptr;
    if (mdlShape_create(element, nullptr, points, 5, 0) != SUCCESS || mdlElmdscr_new(&out, nullptr, element) != SUCCESS)
        return nullptr;
    applyActiveSymbology(out);
    return out;
}

// ---- the linkage --------------------------------------------------------------------

// The linkage's sixteen bytes as words: the header, the id, sub-type and
// tag, the five layout bytes and three reserved ones (0).
std::array<UInt16, 8> linkageWords(const DraftTextSettings& r)
{
    // Cuts each setting to its low byte, so that a negative or large value cannot spill into the
    // byte beside it: -1 becomes 0xFF and not 0xFFFF. With GraphicGroup and DimToggle both 1 the
    // packed word is 0x0101, and draftText_readAttribs finds them as bytes 8 and 9.
    auto byte = [](int32_t v) { return UInt16(uint8_t(v)); };
    return {DRAFTTEXT_LINKAGE_HEADER,
            DRAFTTEXT_LINKAGE_ID,
            DRAFTTEXT_LINKAGE_SUBTYPE,
            DRAFTTEXT_LINKAGE_TAG,
            UInt16(byte(r.GraphicGroup) | byte(r.DimToggle) << 8),
            UInt16(byte(r.LeaderToggle) | byte(r.FrameOpt) << 8),
            byte(r.PlaceOpt),
            0};
}

// The group and the linkage on the descriptor's element (its components
// take the group).
void markMember(MSElementDescr** descriptor, UInt32 group, const DraftTextSettings& r)
{
    // The group is set before the element is copied below, so the copy that later replaces the
    // element already carries it.
    mdlElmdscr_setProperties(*descriptor, nullptr, &group, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<uint8_t> record(MAX_ELEMENT_SIZE, 0);
    MSElement* element = reinterpret_cast<MSElement*>(record.data());
    // The element size counts 16-bit words, hence the factor 2. The copy goes into a buffer of the
    // maximum size because the appended linkage makes the element longer.
    std::memcpy(element, &(*descriptor)->el, size_t((*descriptor)->el.ehdr.elementSize) * 2);
    std::array<UInt16, 8> words = linkageWords(r);
    // The host counts a linkage's words in its header; the bilingual header
    // keeps the count less one, as stored files have it: append all eight
    // words, then write the stored header.
    std::array<UInt16, 8> appended = words;
    appended[0] = UInt16(LINKAGE_USERDATA | words.size());
    // The old end of the element, in words, is where the new linkage starts. It has to be noted
    // before the append changes the size.
    UInt32 at = element->ehdr.elementSize;
    // When the append fails the element stays in its graphic group but has no linkage, so
    // carriesLinkage will not recognise it.
    if (mdlLinkage_appendRaw(element, reinterpret_cast<const LinkageHeader*>(appended.data())) != SUCCESS)
        return;
    std::memcpy(record.data() + size_t(at) * 2, &words[0], sizeof(UInt16));
    // The replacement goes through the caller's pointer. Callers therefore mark a descriptor first
    // and link it into a chain afterwards.
    mdlElmdscr_replaceElement(descriptor, element);
}

// The element's attribute words.
const UInt16* attributeWords(const MSElement* element, int* count)
{
    // Size and offset both count words. An offset of zero or one at the end gives a count of 0,
    // and the returned pointer must then not be read.
    UInt32 size = element->ehdr.elementSize, offset = element->ehdr.attrOffset;
    *count = offset && offset < size ? int(size - offset) : 0;
    return reinterpret_cast<const UInt16*>(element) + offset;
}

// With a record given, a linkage that is found also fills in its five layout settings; without one
// this is a plain test.
bool carriesLinkage(const MSElement* element, DraftTextSettings* record = nullptr)
{
    int count = 0;
    const UInt16* words = attributeWords(element, &count);
    return count > 0 && draftText_readAttribs(words, count, record) == TLLIB_SUCCESS;
}

// Returns 0 for an element in no group and also for one without the graphic flag, so callers can
// use the result directly as a condition.
UInt32 graphicGroupOf(const MSElement* element)
{
    UInt32 group = 0;
    mdlElement_getProperties(element, nullptr, &group, nullptr, nullptr, nullptr, nullptr);
    return (element->ehdr.flags & ELMFLAG_Graphic) ? group : 0;
}

// ---- walking a pair --------------------------------------------------------------

// Offers each top-level element of the pair at the position to the modify
// function (draftTextHooks): the element alone, or, with `wholeGroup` and a
// graphic group, every element of the model in that group. Positions are
// collected first, so that the function may delete; each deletion counts.
void walkGroup(DgnModelRef* model, UInt32 filePos, bool wholeGroup, MdlModifyFunc func, DraftTextWalk& walk)
{
    MSElementDescr* first = nullptr;
    // An element that cannot be read ends the walk quietly; the function is not called and the
    // caller gets no error.
    if (!mdlElmdscr_read(&first, filePos, model, 0, nullptr) || !first) {
        mdlElmdscr_freeAll(&first);
        return;
    }
    // Taken now because the descriptor is freed before the elements are modified.
    UInt32 group = graphicGroupOf(&first->el);
    std::vector<UInt32> positions;
    // Group 0 means no group. Scanning for it would gather unrelated elements, so the walk falls
    // back to the single element.
    if (!wholeGroup || !group) {
        positions.push_back(filePos);
    } else {
        // Every top-level element of the group, each once.
        ScanCriteriaP scan = mdlScanCriteria_create();
        mdlScanCriteria_setModel(scan, model);
        mdlScanCriteria_setDrawnElements(scan);
        // Lower and upper limit are the same, so just this one group passes the test.
        mdlScanCriteria_setGraphicGroupTest(scan, group, group);
        mdlScanCriteria_setReturnType(scan, MSSCANCRIT_RETURN_FILEPOS, false, false);
        UInt32 buffer[64];
        int count = 0;
        // Positions arrive in batches of up to 64, and the scan is repeated until it reports no
        // more of them.
        while (mdlScanCriteria_scan(scan, buffer, 64, &count, nullptr) == ELEMENTS_RETURNED && count > 0) {
            for (int i = 0; i < count; ++i) {
                MSElementDescr* d = nullptr;
                // The read returns the position of the top-level element. Several hits inside one
                // complex element thus give the same value, and the search below keeps it from
                // being offered twice.
                UInt32 top = mdlElmdscr_read(&d, buffer[i], model, 0, nullptr);
                mdlElmdscr_freeAll(&d);
                if (top && std::find(positions.begin(), positions.end(), top) == positions.end())
                    positions.push_back(top);
            }
        }
        mdlScanCriteria_free(scan);
    }
    mdlElmdscr_freeAll(&first);
    for (UInt32 pos : positions) {
        // The walk record tells the modify function which element it is being offered, so it has
        // to be updated before each call.
        walk.filePos = pos;
        int bits = mdlModify_elementSingle(model, pos, MODIFY_REQUEST_HEADERS, true, func, &walk, nullptr);
        // The sign is tested first, since a negative error code such as -1 has all bits set and
        // would otherwise count as a deletion.
        if (bits > 0 && (bits & MODIFY_STATUS_DELETE) && walk.counter)
            ++*walk.counter;
    }
}

}  // namespace

// These are the types a pair is built from: lines for leader and bar, a shape for the box, texts
// or nodes for the languages and a dimension for the note.
bool draftText_isPairType(int type)
{
    return type == ELMTYPE_Line || type == ELMTYPE_Shape || type == ELMTYPE_TextNode || type == ELMTYPE_Text ||
           type == ELMTYPE_Dimension;
}

namespace {

// ---- reading a pair back ----------------------------------------------------------

double drawingScale()
{
    // A scale that is switched off, zero or negative counts as 1.0, so callers can apply the
    // result without a check.
    double scale = toolsDrawingScale_getEffective();
    return gSettings.UseScale && scale > 0 ? scale : 1.0;
}

// Compares every byte with a zero record, so a single setting that has been filled in makes the
// settings count as present.
bool settingsEmpty(const TLLIB_SYMBOLOGYDIALOG& s)
{
    static const TLLIB_SYMBOLOGYDIALOG zero{};
    return std::memcmp(&s, &zero, sizeof zero) == 0;
}

// A text's anchor: the middle of its box's left edge; of the right edge for
// the right justifications, the centre for the centre ones.
int justificationClass(int just)
{
    // Relies on the host's values for one side being consecutive from top to bottom: a top, middle
    // or bottom right value all become 13, the centre ones 7 and everything else 1.
    if (just >= TXTJUST_RT && just <= TXTJUST_RB)
        return JUST_RIGHT;
    if (just >= TXTJUST_CT && just <= TXTJUST_CB)
        return JUST_CENTRE;
    return JUST_LEFT;
}

void readLanguageText(DraftTextSettings* r, MSElementDescr* d, UInt32 pos, DgnModelRef* model)
{
    // The first text of the element gives the frame, justification and slant.
    MSElementDescr* first = d;
    // A node's header holds no characters; its first component stands in for it. If there is none,
    // the record is left untouched.
    if (mdlElement_getType(&d->el) == ELMTYPE_TextNode)
        first = d->h.firstComponent;
    TextGeometry g;
    if (!first || !readText(&g, &first->el))
        return;
    if (mdlElement_getType(&d->el) == ELMTYPE_TextNode) {
        // The node's own justification, as placed.
        g.params.just = d->el.textNode3d.justification;
        // The header is laid out differently in 2D and 3D models, so the value read through the 3D
        // layout is replaced in a 2D model.
        if (!mdlModelRef_is3D(model))
            g.params.just = d->el.textNode2d.justification;
    }
    // The slant alone decides the language: upright text is read as the first language and text
    // with any slant as the second. A change to the slant of either style therefore changes how
    // existing pairs are read back.
    const bool second = g.params.slant != 0.0;
    const int just = justificationClass(g.params.just);
    Box box = textBox(d, g.rotation);
    // In the text's own frame, a box from 10 to 30 gives 10 for left, 30 for right and 20 for
    // centre justification.
    double anchorX = just == JUST_RIGHT ? box.highX : just == JUST_CENTRE ? (box.lowX + box.highX) / 2 : box.lowX;
    // The depth comes from the text's origin, turned into the same frame as the box; the whole
    // point is then turned back into world coordinates.
    DPoint3d anchor =
        apply(g.rotation, DPoint3d{anchorX, (box.lowY + box.highY) / 2, apply(transposed(g.rotation), g.origin).z});
    // The direction of the text's x axis in the XY plane, in degrees from -180 to 180.
    r->Angle = std::atan2(g.rotation.form3d[1][0], g.rotation.form3d[0][0]) * 180.0 / M_PI;

    // The language's settings, when still empty, from the element.
    TLLIB_SYMBOLOGYDIALOG& settings = second ? r->settings2 : r->settings1;
    // The first element read for a language supplies its settings; later texts of the same
    // language do not overwrite them.
    if (settingsEmpty(settings)) {
        ELEMENT_SYMBOLOGY symbology{};
        if (tlSymb_readFromElement(d, &d->el, pos, model, &symbology) == TLLIB_SUCCESS) {
            if (gSettings.UseScale)
                tlSymb_applyDrawingScale(&symbology, drawingScale(), false, false, true);
            // The justification toggle set next records that the justification came from an
            // element. draftText_replaceWithBilingualText checks it to decide whether to carry
            // that justification over to the new pair.
            featureDefine_dialogFromSymbology(&settings, &symbology);
            settings.textJustificationToggle = 1;
            // Reading thus has a side effect: the settings of the text that was read are made
            // active, without a further scale.
            featureSettings_setActive(&settings, false, 1.0);
        }
    }

    // The text: the node's lines joined, markers removed.
    Text joined;
    StringList* strings = nullptr;
    // A count of zero or less skips the loop and leaves an empty text.
    const int count = mdlText_extractStringsFromDscr(&strings, d);
    for (int i = 0; i < count; ++i) {
        const WChar* line = nullptr;
        mdlStringList_getMember(&line, nullptr, strings, i);
        // A null line still adds an empty line, so the lines after it keep their numbers and stay
        // beside those of the other language.
        joined += (i ? u"\n" : u"") + Text(line ? reinterpret_cast<const char16_t*>(line) : u"");
    }
    if (strings)
        mdlStringList_destroy(strings);
    // The markers are removed in place, which needs a writable, terminated array; the text can
    // only become shorter.
    std::vector<TChar> buffer(joined.begin(), joined.end());
    buffer.push_back(0);
    draftText_stripUntranslated(buffer.data(), int(buffer.size()));
    std::string text = tlConv_toNarrow(Text(buffer.data()));
    char* target = second ? r->String2 : r->String1;
    // A text too long for the record is cut to the space there is, and the terminator is kept.
    std::snprintf(target, DRAFTTEXT_STRING_SIZE, "%s", text.c_str());

    // The points: the anchor moved back to where the pair was placed.
    const double width = g.size.size.width;
    // The direction in which the text runs, in world coordinates; the gap is taken back along it,
    // so this works for turned texts too.
    DPoint3d along = apply(g.rotation, DPoint3d{1, 0, 0});
    auto placedFrom = [&](const DPoint3d& a) {
        if (r->PlaceOpt != 0)
            return a;
        // Undoes the gap PairBuild::leaderAndGap adds before the texts. With a width of 2, left
        // text placed from x = 10 stands at 11 and goes back by 1; right text stands at 8.5 and
        // goes forward by 1.5. Centred text has no gap.
        double by = just == JUST_RIGHT ? 0.75 * width : just == JUST_LEFT ? -0.5 * width : 0.0;
        return DPoint3d{a.x + along.x * by, a.y + along.y * by, a.z + along.z * by};
    };
    static const DPoint3d none{0, 0, 0};
    // A point counts as not yet read while all three coordinates are exactly zero.
    auto unset = [](const DPoint3d& p) { return p.x == none.x && p.y == none.y && p.z == none.z; };
    const bool node = mdlElement_getType(&d->el) == ELMTYPE_TextNode;
    // A node of the second language does not move points that another element of the pair has
    // already supplied.
    if (second && node && !(unset(r->pointsSA1) && unset(r->pointsSA2)))
        return;
    if (!second) {
        // With a dimension, points 1 and 2 belong to the dimension itself, so the text's anchor
        // goes into the third.
        if (r->DimToggle) {
            r->NumPoints = 2;
            r->pointsSA3 = anchor;
        } else {
            r->NumPoints = 1;
            r->pointsSA1 = placedFrom(anchor);
        }
    } else if (r->PlaceOpt == 1) {
        // Beside the first text, the second language's anchor is the next point after those
        // already in use: the third with a dimension, the second without.
        if (r->DimToggle) {
            r->NumPoints = 2;
            r->pointsSA3 = anchor;
        } else {
            r->NumPoints = 1;
            r->pointsSA2 = anchor;
        }
    } else if (!r->DimToggle && r->NumPoints == 0 && unset(r->pointsSA1)) {
        // In the layout with one text below the other, the second language gives the point just
        // when nothing has supplied one yet, for instance when it is the only text there.
        r->NumPoints = 1;
        r->pointsSA1 = placedFrom(anchor);
    }
}

// ---- filling and markers -------------------------------------------------------------

bool hasAsciiLetter(const std::string& line)
{
    // Decides whether a line needs translating. A line of digits or symbols alone has no ASCII
    // letter and is taken over unchanged.
    return std::any_of(line.begin(), line.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// Makes a placeholder about as long as the text it stands for, so the layout keeps its width. The
// blanks are split evenly and rounded down, so an odd remainder makes it one character shorter.
std::string marker(size_t length)
{
    // Signed, so that the subtractions below cannot wrap around for short lines.
    const int l = int(length);
    if (l > LONG_MARKER_LENGTH) {
        // For a line of 24 characters this gives (24 - 18) / 2 = 3 blanks on either side and a
        // marker of exactly 24.
        std::string blanks(size_t((l - LONG_MARKER_LENGTH) / 2), ' ');
        return "[" + blanks + LONG_MARKER + blanks + "]";
    }
    // A length of 9 gives 2 blanks on each side; at 5 or less there are none and "[TBT]" may be
    // longer than the line it replaces.
    std::string blanks(l > SHORT_MARKER_LENGTH ? size_t((l - SHORT_MARKER_LENGTH) / 2) : 0, ' ');
    return "[" + blanks + SHORT_MARKER + blanks + "]";
}

// A word of more than `length` ASCII letters in the text.
bool hasLongWord(const char* text, int length)
{
    // Counts the characters since the last separator, whether or not they are letters; onlyLetters
    // then tells if the run qualifies as a word.
    int run = 0;
    bool onlyLetters = true;
    for (const char* p = text;; ++p) {
        char c = *p;
        // The terminator is treated as a separator, so the last word is checked as well. With a
        // length of 3, "a wxyz" has a long word, while "abc-defg" has none because the hyphen
        // spoils the whole run.
        if (c == 0 || c == '\n' || c == ' ' || c == '\t' || c == '\r' || c == '\\') {
            if (onlyLetters && run > length)
                return true;
            run = 0;
            onlyLetters = true;
            if (!c)
                return false;
            continue;
        }
        ++run;
        onlyLetters = onlyLetters && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    }
}

// The target must be one of the record's text arrays, as the size is fixed; longer text is cut and
// still terminated.
void copyInto(char* target, const std::string& text)
{
    std::snprintf(target, DRAFTTEXT_STRING_SIZE, "%s", text.c_str());
}

DgnModelRef* orActive(DgnModelRef* model) { return model ? model : mdlModelRef_getActive(); }

}  // namespace

void draftText_readElement(DraftTextSettings* r, MSElementDescr* d, UInt32 pos, DgnModelRef* model)
{
    // The linkage is read before the type is looked at, because the layout it stores takes
    // precedence. The cases below guess the layout from the element's type when there is no
    // linkage.
    const bool linked = carriesLinkage(&d->el, r);
    switch (mdlElement_getType(&d->el)) {
    case ELMTYPE_Line: {
        DPoint3d* points = nullptr;
        int count = 0;
        if (mdlElmdscr_stroke(&points, &count, d, 0.0) == SUCCESS && count >= 2) {
            // A line whose ends differ in y is taken for the bar beside the texts. A level one is
            // the leader, and its first point is where the pair was placed.
            if (points[0].y != points[count - 1].y) {
                if (!linked)
                    r->FrameOpt = 1;
            } else {
                if (!linked)
                    r->LeaderToggle = 1;
                r->NumPoints = 1;
                r->pointsSA1 = points[0];
            }
        }
        // Stands outside the test so that the stroked points are released whatever kind of line
        // was found.
        dlmSystem_mdlFree(points);
        break;
    }
    case ELMTYPE_Shape:
        if (!linked)
            r->FrameOpt = 2;
        break;
    case ELMTYPE_Dimension: {
        const ElmDimension& dim = reinterpret_cast<const ElmDimension&>(d->el);
        const bool is3D = mdlModelRef_is3D(model);
        // The points are copied out by byte offset, because a 2D model stores two coordinates for
        // each and a 3D model three; the step between points differs accordingly.
        const uint8_t* at = reinterpret_cast<const uint8_t*>(&d->el) + ELMOFF_DimPoints;
        auto point = [&](int i) {
            if (is3D) {
                DPoint3d p;
                std::memcpy(&p, at + i * sizeof(DPoint3d), sizeof p);
                return p;
            }
            DPoint2d p;
            std::memcpy(&p, at + i * sizeof(DPoint2d), sizeof p);
            return DPoint3d{p.x, p.y, 0};
        };
        // Two points describe the note; further ones are ignored, as the third point of the record
        // is kept for a text.
        int count = std::min<int>(dim.numPoints, 2);
        if (count >= 1)
            r->pointsSA1 = point(0);
        if (count >= 2)
            r->pointsSA2 = point(1);
        r->NumPoints = count;
        if (count > 0 && !linked)
            r->DimToggle = 1;
        break;
    }
    case ELMTYPE_Text:
    case ELMTYPE_TextNode: readLanguageText(r, d, pos, model); break;
    default: break;
    }
}

// ==== the markers and the linkage =====================================================

std::string draftText_fillMissingLines(const std::string& a, const std::string& b)
{
    // An empty text has to become no lines at all. splitLines would give one empty line for it.
    std::vector<std::string> own = a.empty() ? std::vector<std::string>{} : splitLines(a);
    std::vector<std::string> other = splitLines(b);
    std::string out;
    size_t walked = 0;
    for (; walked < other.size(); ++walked) {
        const std::string& line = other[walked];
        std::string piece;
        // A line of one's own wins as long as it is not empty. With "One" against "Un\nDeux\n12"
        // the result is "One\n[TBT]\n12": the second line is missing and has letters, the third
        // has none and is copied.
        if (walked < own.size() && !own[walked].empty())
            piece = own[walked];
        else if (hasAsciiLetter(line))
            piece = marker(characters(line));
        else
            piece = line;
        std::string next = out + (walked ? "\n" : "") + piece;
        // A line goes in whole or not at all, and the first that does not fit ends the text. The
        // comparison with >= keeps a byte free for the terminator.
        if (next.size() >= size_t(DRAFTTEXT_STRING_SIZE))
            return out;
        out = next;
    }
    // Lines beyond those of the other language are kept. The loop above has handled at least one
    // line by now, so the leading line break is right.
    for (size_t i = walked; i < own.size(); ++i) {
        std::string next = out + "\n" + own[i];
        if (next.size() >= size_t(DRAFTTEXT_STRING_SIZE))
            break;
        out = next;
    }
    return out;
}

bool draftText_isUntranslated(const TChar* line)
{
    if (!line)
        return false;
    const TChar* p = line;
    // Opening brackets and blanks are skipped before the limit applies, so the wide padding of a
    // long marker does not use it up.
    while (*p == u'[' || *p == u' ')
        ++p;
    Text rest;
    // Stops at the end of the line, so a pointer into a text of several lines tests just the line
    // it points to.
    for (; *p && *p != u'\n' && *p != u'\r' && rest.size() < MARKER_MAX; ++p)
        rest += *p;
    // Removes the padding and bracket at the end, which turns "[  TBT  ]" into "TBT". The
    // comparison that follows respects case and needs the whole remainder to match.
    while (!rest.empty() && (rest.back() == u' ' || rest.back() == u']'))
        rest.pop_back();
    return rest == u"TBT" || rest == u"TO BE TRANSLATED";
}

int draftText_stripUntranslated(TChar* text, int size)
{
    if (!text || size <= 0)
        return TLLIB_ERROR;
    Text all(text);
    Text out;
    size_t start = 0;
    bool any = false;
    // The limit includes the length itself, so that the empty line after a final line break is
    // handled as a line too.
    while (start <= all.size()) {
        size_t end = all.find(u'\n', start);
        Text line = all.substr(start, end == Text::npos ? Text::npos : end - start);
        if (!draftText_isUntranslated(line.c_str())) {
            // The line break depends on whether a line has been kept, not on whether the output is
            // empty; a kept empty first line would otherwise vanish. "One\n[TBT]\nDrei" becomes
            // "One\nDrei".
            out += (any ? u"\n" : u"") + line;
            any = true;
        }
        if (end == Text::npos)
            break;
        start = end + 1;
    }
    // The kept lines are part of the text: they fit whole.
    (void)tlConv_copyN(text, static_cast<size_t>(size), out);
    return TLLIB_SUCCESS;
}

int draftText_readAttribs(const UInt16* words, int count, DraftTextSettings* record)
{
    // Identification takes four words: header, id, sub-type and tag.
    if (!words || count < 4)
        return TLLIB_ERROR;
    int i = 0;
    while (i < count) {
        if (i + 3 < count && words[i + 1] == DRAFTTEXT_LINKAGE_ID && words[i + 2] == DRAFTTEXT_LINKAGE_SUBTYPE &&
            words[i + 3] == DRAFTTEXT_LINKAGE_TAG) {
            // The last setting is byte 12, which lies in the seventh word. A linkage cut short
            // before it is still recognised, but leaves the record as it was.
            if (record && i + 6 < count) {
                const uint8_t* bytes = reinterpret_cast<const uint8_t*>(words + i);
                record->GraphicGroup = bytes[8];
                record->DimToggle = bytes[9];
                record->LeaderToggle = bytes[10];
                record->FrameOpt = bytes[11];
                record->PlaceOpt = bytes[12];
            }
            return TLLIB_SUCCESS;
        }
        // The low byte of a header gives the words that follow it, so a value of 7 moves on by 8.
        // A header with a low byte of zero is stepped over as four words.
        int low = words[i] & 0xFF;
        i += low ? low + 1 : 4;
    }
    return TLLIB_ERROR;
}

// A null element is simply not bilingual, so callers need no check of their own.
bool draftText_isBilingualText(const MSElement* element) { return element && carriesLinkage(element); }

// ==== building and placing ============================================================

namespace {
// One build of a pair: the record, the sizes it is built with and what is
// made so far. The pair is built upright from its origin in the frame of
// its rotation and turned at the end.
struct PairBuild
{
    DraftTextSettings* r;
    // Taken from the active parameters before either language's settings are applied; gaps,
    // margins and leader length all derive from these values.
    double W = 0, H = 0, S = 0;  // active text width, height, line spacing
    DPoint3d start{};            // the origin: point 2 with a dimension, else point 1
    RotMatrix rotation = identity();
    int J = JUST_CENTRE;  // justification of both texts
    // Set to -1 together with right justification; left and centred pairs keep +1.
    int D = 1;            // direction: +1 right, -1 left
    int N1 = 0, N2 = 0;   // lines of each language
    DPoint3d origin{};    // where the next part goes
    // The box of frame() begins at this x, so that the leader meets its edge.
    double leaderEndX = 0;
    // The first is the box of the first language, which secondOrigin must clear; the second holds
    // both texts and is what frame() goes around.
    Box firstBox, boxes;
    // Single descriptors, not linked yet. finish() joins them, and the chain it returns then owns
    // them.
    std::vector<MSElementDescr*> members;

    // Turns a world point back about the start, into the upright frame in which the parts are
    // built. With a rotation of 90 degrees about (0, 0, 0), a point at (0, 5, 0) is handled as (5,
    // 0, 0), and the final turn brings it to its place again.
    DPoint3d local(const DPoint3d& p) const { return plus(start, apply(transposed(rotation), minus(p, start))); }

    void justify()
    {
        // Which point is on the left is judged in the pair's own frame, not in the world, so the
        // choice holds for turned pairs too.
        const DPoint3d p1 = local(r->pointsSA1), p2 = local(r->pointsSA2);
        const int just1 = r->settings1.symbology.textJustification, just2 = r->settings2.symbology.textJustification;
        // Right justification comes first: a dimension running leftwards from point 1 to point 2,
        // or a right setting in either language, puts both texts on the left of the start.
        if ((r->DimToggle && p1.x > p2.x) || just1 == JUST_RIGHT || just2 == JUST_RIGHT) {
            J = JUST_RIGHT;
            D = -1;
        } else if (r->DimToggle || (just1 != TXTJUST_CC && just1 != TXTJUST_CB && just2 != TXTJUST_CT)) {
            // Centre remains just for pairs without a dimension whose settings name one of the
            // centre values tested here.
            J = JUST_LEFT;
        }
        // Changes the host's active justification as well. The texts do not depend on it, since
        // addText passes J explicitly.
        tlParams_setActiveUInteger(UInt32(J), ACTIVEPARAM_TEXTJUST);
        tlParams_setActiveUInteger(UInt32(J), ACTIVEPARAM_NODEJUST);
    }

    // The leader of two text widths, then the gap before the texts.
    void leaderAndGap()
    {
        origin = start;
        // No leader is drawn when both languages are empty, as it would lead to nothing.
        if (r->LeaderToggle && (N1 > 0 || N2 > 0)) {
            const DPoint3d end{origin.x + D * 2 * W, origin.y, origin.z};
            if (MSElementDescr* leader = makeLine(origin, end))
                members.push_back(leader);
            // The origin moves on even if the line could not be made, so the texts stand in the
            // same place either way.
            origin = end;
        }
        leaderEndX = origin.x;
        // With W = 2 and a leader from x = 10, a right pair has the leader end at 6 and the text
        // at 4.5; a left pair has them at 14 and 15. Centred text starts right at the leader's
        // end.
        if (D == -1)
            origin.x -= 0.75 * W;
        if (J == JUST_LEFT)
            origin.x += 0.5 * W;
    }

    // A language's text at the point (its missing lines filled from the
    // other language first); its box is kept.
    Box addText(char* text, const char* other, const DPoint3d& at)
    {
        // Writes the markers into the record itself, which is why the preview passes in a copy.
        // When the other language is empty there is nothing to fill from and the text stays as it
        // is.
        if (other[0])
            copyInto(text, draftText_fillMissingLines(text, other));
        // Size and font are fetched for each text at this moment, so the settings made active just
        // before the call decide how this language looks.
        TextSizeParam size;
        TextParamWide params;
        activeTextParameters(&size, &params, J);
        MSElementDescr* made = text[0] ? makeText(text, at, identity(), size, params) : nullptr;
        // The texts are built unrotated, so the identity frame gives their box; without a text the
        // box is empty.
        Box box = textBox(made, identity());
        if (made) {
            members.push_back(made);
            boxes.add(box);
        }
        return box;
    }

    // The second language below the first, or beside it at the next point
    // but at least two widths beyond the first.
    DPoint3d secondOrigin() const
    {
        DPoint3d second = origin;
        // Below is also the fallback when the layout asks for texts side by side but the point for
        // the second one has not been given yet.
        const bool below =
            r->PlaceOpt == 0 || (r->NumPoints == 0 && !r->DimToggle) || (r->NumPoints == 1 && r->DimToggle);
        if (below) {
            // N1 already counts the longer of the two languages here. With H = 2, S = 1 and three
            // lines the second text starts 9 lower.
            second.y -= (H + S) * N1;
            return second;
        }
        // Just the x of the point is used; the second text stays level with the first.
        second.x = local(r->DimToggle ? r->pointsSA3 : r->pointsSA2).x;
        // The point may push the second text further out but not into the first. With W = 2 and
        // the first box ending at 30, a point at 31 gives 34 and one at 50 stays 50. A pair
        // running left does the same with the signs reversed.
        if (D == -1)
            second.x = std::min(second.x, (firstBox.empty ? origin.x : firstBox.lowX) - 2 * W);
        else
            second.x = std::max(second.x, (firstBox.empty ? origin.x : firstBox.highX) + 2 * W);
        return second;
    }

    // A bar beside both texts, or a box from the leader's end around them.
    void frame()
    {
        // Without an option, a line or a text box there is nothing to enclose, and the limits of
        // an empty box could not be used.
        if (!r->FrameOpt || (N1 == 0 && N2 == 0) || boxes.empty)
            return;
        const double lowY = boxes.lowY - 0.5 * H, highY = boxes.highY + 0.5 * H;
        MSElementDescr* made = nullptr;
        if (r->FrameOpt == 1) {
            // The bar stands on the side where the texts begin, half a width away: left of a left
            // pair and right of a right one.
            const double x = D == -1 ? boxes.highX + 0.5 * W : boxes.lowX - 0.5 * W;
            made = makeLine(DPoint3d{x, lowY, start.z}, DPoint3d{x, highY, start.z});
        } else if (r->FrameOpt == 2) {
            // The box reaches from the leader's end to half a width past the far side. For a right
            // pair the far side has the smaller x, hence the min and max below.
            const double far = D == -1 ? boxes.lowX - 0.5 * W : boxes.highX + 0.5 * W;
            made = makeBox(std::min(leaderEndX, far), lowY, std::max(leaderEndX, far), highY, start.z);
        }
        if (made)
            members.push_back(made);
    }

    // Every member marked and turned; the dimension leader added last.
    MSElementDescr* finish()
    {
        // The next group number is used here without being claimed. draftText_placeBilingualText
        // updates the host's group after placing, so previews leave it alone.
        const UInt32 group = mdlSystem_getGraphicGroup() + 1;
        MSElementDescr* chain = nullptr;
        for (MSElementDescr* member : members) {
            // Marking can replace the descriptor, so it comes before the member is linked into the
            // chain.
            markMember(&member, group, *r);
            if (!chain)
                chain = member;
            else
                mdlElmdscr_addToChain(chain, member);
        }
        // Must come before the dimension is added, as that is built from world points and would
        // otherwise be turned a second time.
        if (chain)
            rotateChain(chain, rotation, start);
        if (!r->DimToggle)
            return chain;
        const DPoint3d points[2] = {r->pointsSA1, r->pointsSA2};
        MSElementDescr* dim = nullptr;
        // A dimension that cannot be made is left out and the texts are returned without it. The
        // chain may be null if there are no members either.
        if (mdlDim_createFromActive(&dim, DIMTYPE_Note, points, 2, 0.0, mdlModelRef_getActive()) == SUCCESS && dim) {
            mdlElmdscr_validate(dim, mdlModelRef_getActive());
            markMember(&dim, group, *r);
            if (!chain)
                chain = dim;
            else
                mdlElmdscr_addToChain(chain, dim);
        }
        return chain;
    }
};
}  // namespace

int draftText_buildTextElmDSP(MSElementDescr** out, DraftTextSettings* r, int view, bool useViewRotation)
{
    if (!out || !r)
        return TLLIB_ERROR;
    *out = nullptr;
    // The dimension needs a point to start from, so nothing is built before the first one is
    // given.
    if (r->DimToggle && r->NumPoints == 0)
        return TLLIB_ERROR;
    PairBuild b{r};
    // The steps from here on depend on their order: justify() needs the start and the rotation,
    // the gap needs the justification, and the second text needs the box of the first.
    tlParams_getActiveDouble(&b.W, ACTIVEPARAM_TEXTWIDTH);
    tlParams_getActiveDouble(&b.H, ACTIVEPARAM_TEXTHEIGHT);
    tlParams_getActiveDouble(&b.S, ACTIVEPARAM_LINESPACING);
    b.start = r->DimToggle && r->NumPoints >= 1 ? r->pointsSA2 : r->pointsSA1;
    b.rotation = placementRotation(view, useViewRotation, r->Angle);
    b.justify();
    // Counted before any filling, so that these are the lines really entered; they decide whether
    // a leader is drawn.
    b.N1 = lineCount(r->String1);
    b.N2 = lineCount(r->String2);
    const double scale = drawingScale();
    // A language without a configured key-in is drawn with whatever settings are active. For the
    // second language those may be the ones just set for the first.
    if (gSettings.config.sBilingualKeyin1[0])
        featureSettings_setActive(&r->settings1, gSettings.UseScale, scale);
    b.leaderAndGap();
    // The first text is filled up to the length of the second, so the space below it has to be
    // reckoned with the larger count.
    b.N1 = std::max(b.N1, b.N2);
    b.firstBox = b.addText(r->String1, r->String2, b.origin);
    if (gSettings.config.sBilingualKeyin2[0])
        featureSettings_setActive(&r->settings2, gSettings.UseScale, scale);
    b.N2 = std::max(b.N2, b.N1);
    // By now String1 includes its own markers. Where it received one, String2 already has a line,
    // so markers do not breed further markers.
    b.addText(r->String2, r->String1, b.secondOrigin());
    b.frame();
    *out = b.finish();
    // Success does not promise elements: without texts and dimension the chain is null, and
    // callers have to allow for that.
    return TLLIB_SUCCESS;
}

namespace {
// Adds each descriptor of the chain to the active model after displaying
// it; the position of the first one added.
UInt32 addChain(MSElementDescr* chain)
{
    UInt32 first = 0;
    for (MSElementDescr* d = chain; d;) {
        MSElementDescr* next = d->h.next;
        // Cut off from its followers while it is displayed and added, so that each call handles a
        // single descriptor. The link is restored afterwards and the caller can still free the
        // whole chain.
        d->h.next = nullptr;
        mdlElmdscr_display(d, mdlModelRef_getActive(), DRAW_MODE_Normal);
        UInt32 pos = mdlElmdscr_add(d);
        // Position 0 counts as none, so the result is the first position that is not zero.
        if (!first)
            first = pos;
        d->h.next = next;
        d = next;
    }
    return first;
}
}  // namespace

int draftText_placeBilingualText(DraftTextSettings* record, int view, bool useViewRotation, UInt32* filePos)
{
    MSElementDescr* chain = nullptr;
    int status = draftText_buildTextElmDSP(&chain, record, view, useViewRotation);
    // A failed build leaves the point count and the host's counters as they were.
    if (status != TLLIB_SUCCESS)
        return status;
    UInt32 first = addChain(chain);
    // The elements are in the model now; the descriptors in memory still belong to this function.
    mdlElmdscr_freeAll(&chain);
    if (filePos)
        *filePos = first;
    // The next point given starts a new pair.
    record->NumPoints = 0;
    ++tcb->textNodeCounter;
    mdlSystem_updateGraphicGroup();
    return TLLIB_SUCCESS;
}

// ==== reading, deleting, replacing ===================================================

int draftText_readAllElms(DraftTextSettings* record, UInt32 filePos, DgnModelRef* model)
{
    if (!record)
        return TLLIB_SUCCESS;
    // The texts survive the reset below, so they remain if the elements supply none for a
    // language.
    std::string first = record->String1, second = record->String2;
    *record = DraftTextSettings{};
    copyInto(record->String1, first);
    copyInto(record->String2, second);
    model = orActive(model);
    record->ulFilePos = int32_t(filePos);
    record->model = model;
    MSElementDescr* d = nullptr;
    bool group = false;
    // Both are needed: a graphic group alone could hold unrelated elements, and a linkage without
    // a group leads to no partners. Otherwise just the element itself is read.
    if (mdlElmdscr_read(&d, filePos, model, 0, nullptr) && d)
        group = graphicGroupOf(&d->el) && carriesLinkage(&d->el);
    mdlElmdscr_freeAll(&d);
    DraftTextWalk walk{record, 0, nullptr};
    walkGroup(model, filePos, group, draftTextHooks_readExisting, walk);
    return TLLIB_SUCCESS;
}

int draftText_deleteAll(DgnModelRef* model, UInt32 filePos, int* counter, bool bilingualOnly, bool skipTest)
{
    // Position 0 stands for no element and is an error, whereas an element that no longer exists
    // counts as already deleted and gives success.
    if (!filePos)
        return TLLIB_ERROR;
    model = orActive(model);
    MSElementDescr* d = nullptr;
    if (!mdlElmdscr_read(&d, filePos, model, 0, nullptr) || !d) {
        mdlElmdscr_freeAll(&d);
        return TLLIB_SUCCESS;
    }
    // Settled before anything is deleted, since the element could not be examined afterwards.
    const bool pair = graphicGroupOf(&d->el) && carriesLinkage(&d->el);
    mdlElmdscr_freeAll(&d);
    // The counter is increased by the deletions and not reset, so a caller can add up several
    // calls.
    DraftTextWalk walk{nullptr, 0, counter};
    // This choice always walks the whole group and leaves the selection to its modify function.
    // The other one takes the group for a pair, or when skipTest asks for it; a plain text in a
    // group is otherwise deleted alone.
    if (bilingualOnly)
        walkGroup(model, filePos, true, draftTextHooks_deleteBilingual, walk);
    else
        walkGroup(model, filePos, pair || skipTest, draftTextHooks_deleteAll, walk);
    return TLLIB_SUCCESS;
}

bool draftText_qualifiesForBilingualText(DraftTextSettings* record, UInt32 filePos, DgnModelRef* model, bool longWord,
                                         int wordLength)
{
    if (!record)
        return false;
    // The test overwrites the record with what it reads, which draftText_replaceWithBilingualText
    // then goes on to use.
    draftText_readAllElms(record, filePos, model);
    // The first language is examined if it has text, else the second; they are not both searched.
    if (longWord)
        return hasLongWord(record->String1[0] ? record->String1 : record->String2, wordLength);
    return record->String1[0] || record->String2[0];
}

int draftText_replaceWithBilingualText(DraftTextSettings* record, UInt32 filePos, DgnModelRef* model,
                                       const TLLIB_SYMBOLOGYDIALOG* feature, bool longWord, int wordLength)
{
    if (!draftText_qualifiesForBilingualText(record, filePos, model, longWord, wordLength))
        return TLLIB_ERROR;
    if (feature)
        featureSettings_setActive(feature, gSettings.UseScale, drawingScale());
    // Saved before the key-ins below rewrite the settings, because the old text's justification is
    // to outlive the new style.
    const bool switch1 = record->settings1.textJustificationToggle, switch2 = record->settings2.textJustificationToggle;
    // The first language's justification goes before the second's. Centre is just a default and is
    // not written back unless one of them was read from an element.
    const int just = switch1   ? record->settings1.symbology.textJustification
                     : switch2 ? record->settings2.symbology.textJustification
                               : JUST_CENTRE;
    if (gSettings.config.sBilingualKeyin1[0])
        featureDefine_dialogFromKeyin(&record->settings1, gSettings.config.sBilingualKeyin1, FEATURE_TYPE_TEXT,
                                      gSettings.config.bCheckShapesAsLinear != 0);
    if (gSettings.config.sBilingualKeyin2[0])
        featureDefine_dialogFromKeyin(&record->settings2, gSettings.config.sBilingualKeyin2, FEATURE_TYPE_TEXT,
                                      gSettings.config.bCheckShapesAsLinear != 0);
    if (switch1 || switch2)
        record->settings1.symbology.textJustification = record->settings2.symbology.textJustification = just;
    // The new pair first: the old text goes only once its replacement stands.
    mdlUndo_startGroup();
    // No view rotation, because the record already holds the angle read from the old text.
    int status = draftText_placeBilingualText(record, tcb->currentView, false);
    if (status == TLLIB_SUCCESS)
        draftText_deleteAll(model, filePos, nullptr, false, false);
    // Closed on failure too, so the undo group does not stay open.
    mdlUndo_endGroup();
    return status;
}

// ==== settings and selection ============================================================

int draftText_initialiseSettings()
{
    // Copies the general active symbology and text size to the active dimension settings. The note
    // built by mdlDim_createFromActive in PairBuild::finish takes its look from there.
    UInt32 level = 0, colour = 0, weight = 0;
    Int32 style = 0;
    double width = 0, height = 0;
    tlParams_getActiveUInteger(&level, ACTIVEPARAM_LEVEL);
    tlParams_getActiveUInteger(&colour, ACTIVEPARAM_COLOR);
    tlParams_getActiveUInteger(&weight, ACTIVEPARAM_WEIGHT);
    tlParams_getActiveInteger(&style, ACTIVEPARAM_LINESTYLE);
    tlParams_getActiveDouble(&width, ACTIVEPARAM_TEXTWIDTH);
    tlParams_getActiveDouble(&height, ACTIVEPARAM_TEXTHEIGHT);
    tlDim_setActiveDimColour(colour, true);
    tlDim_setActiveExtColour(colour, true);
    tlDim_setActiveTermColour(colour, true);
    tlDim_setActiveDimWeight(weight, true);
    tlDim_setActiveExtWeight(weight, true);
    tlDim_setActiveTermWeight(weight, true);
    tlDim_setActiveDimLineStyle(style, true);
    tlDim_setActiveExtStyle(style, true);
    tlDim_setActiveTermStyle(style, true);
    tlDim_setActiveDimLevel(level, true);
    tlDim_setActiveTextWidth(width, true, true);
    tlDim_setActiveTextHeight(height, true, true);
    return TLLIB_SUCCESS;
}

void* draftText_selectAllText(DgnModelRef* model, bool monolingual, bool bilingual)
{
    model = orActive(model);
    draftText_initialiseSettings();
    // Sent after the settings are initialised, so the configured key-in has the last word.
    if (gSettings.config.sBilingualInitialKeyin[0])
        mdlInput_sendSynchronizedKeyin(gSettings.config.sBilingualInitialKeyin, 0, INPUTQ_EOQ, nullptr);
    auto feature = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    feature->settings.featureType = FEATURE_TYPE_TEXT;
    featureDefaults_setElmTypeMask(&feature->settings, FEATURE_TYPE_TEXT, gSettings.config.bCheckShapesAsLinear != 0);
    UInt32 position = 0, found = 0;
    ConformFindOptions options{};
    if (conformFind_byFeature(feature.get(), false, model, &position, &options, comSymb_getGlobalErrorUors(),
                              tools_getErrorScale(model), nullptr, nullptr, &found) == 0 ||
        !found)
        return nullptr;
    MSElementDescr* d = nullptr;
    if (mdlElmdscr_read(&d, found, model, 0, nullptr) && d &&
        tlSymb_elmIsSupported(&d->el, false, found, model, false)) {
        const int type = mdlElement_getType(&d->el);
        // The same test as for reading and deleting: group and linkage together make an element
        // part of a pair.
        const bool pair = graphicGroupOf(&d->el) && carriesLinkage(&d->el);
        // A member of a pair is selected whatever its type, while outside a pair just texts and
        // text nodes qualify.
        if ((pair && bilingual) || (!pair && monolingual && (type == ELMTYPE_Text || type == ELMTYPE_TextNode)))
            mdlSelect_addElement(found, model, true);
    }
    mdlElmdscr_freeAll(&d);
    return nullptr;
}

// ==== single texts ====================================================================

int draftText_addPoint(DraftTextSettings* record, const DPoint3d* point)
{
    if (!record || !point)
        return TLLIB_SUCCESS;
    // The slot follows from the number of points already fixed, and that number is not changed
    // here. Cursor movements can thus overwrite the same slot again and again until a data point
    // raises the count; from two upwards it is the third slot.
    DPoint3d& slot = record->NumPoints == 0   ? record->pointsSA1
                     : record->NumPoints == 1 ? record->pointsSA2
                                              : record->pointsSA3;
    slot = *point;
    return TLLIB_SUCCESS;
}

int draftText_buildNormalTextElmDSP(MSElementDescr** out, DraftTextSettings* record, int view, bool useViewRotation,
                                    const TextSizeParam* size, const TextParamWide* params)
{
    if (!out || !record)
        return TLLIB_ERROR;
    *out = nullptr;
    TextSizeParam activeSize;
    TextParamWide activeParams;
    // The -1 keeps the active justification, unlike the pair, which prescribes its own.
    activeTextParameters(&activeSize, &activeParams, -1);
    const RotMatrix rotation = placementRotation(view, useViewRotation, record->Angle);
    *out = makeText(record->String1, record->pointsSA1, rotation, size ? *size : activeSize,
                    params ? *params : activeParams);
    return *out ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int draftText_placePredefinedText(DraftTextSettings* record, int view, bool useViewRotation)
{
    MSElementDescr* text = nullptr;
    // Null for size and parameters selects the active ones.
    int status = draftText_buildNormalTextElmDSP(&text, record, view, useViewRotation, nullptr, nullptr);
    if (status != TLLIB_SUCCESS)
        return status;
    // The position is not needed here. The text belongs to no pair, so it gets neither a linkage
    // nor a new graphic group.
    addChain(text);
    mdlElmdscr_freeAll(&text);
    record->NumPoints = 0;
    ++tcb->textNodeCounter;
    return TLLIB_SUCCESS;
}

// ==== the bilingual text dialog ========================================================

namespace {
// The one record shared by the data point, reset, preview and pick functions. Points, texts and
// the position of an edited pair live in it from one call to the next.
DraftTextSettings& working() { return gSettings.draftText; }

// The two language texts of the tool settings into the record; false when
// the tool settings are not open.
bool readItems(DraftTextSettings* r)
{
    // With the tool settings closed the record keeps the texts it has.
    MSDialog* dialog = tlDialog_getToolSettings();
    if (!dialog)
        return false;
    tlDialog_getMLTextA(dialog, DRAFTTEXT_FIRST_TEXT_ID, r->String1, DRAFTTEXT_STRING_SIZE);
    tlDialog_getMLTextA(dialog, DRAFTTEXT_SECOND_TEXT_ID, r->String2, DRAFTTEXT_STRING_SIZE);
    return true;
}

void setItem(int itemId, const char* text)
{
    if (MSDialog* dialog = tlDialog_getToolSettings())
        tlDialog_setMLTextA(dialog, itemId, text);
}

void fillItems(const DraftTextSettings& r)
{
    setItem(DRAFTTEXT_FIRST_TEXT_ID, r.String1);
    setItem(DRAFTTEXT_SECOND_TEXT_ID, r.String2);
}

// Without a dimension one point is enough, or two when the texts stand side by side; a dimension
// needs one more in each case.
bool pointsComplete(const DraftTextSettings& r, int n)
{
    if (!r.DimToggle)
        return r.PlaceOpt ? n >= 2 : n >= 1;
    return r.PlaceOpt ? n >= 3 : n >= 2;
}

double activeAngle()
{
    double angle = 0;
    tlParams_getActiveDouble(&angle, ACTIVEPARAM_ANGLE);
    return angle;
}

// The text of the predefined-text placement: dialog 83's lines in its
// multi-line mode, else the text-entry text.
void takePredefinedText(DraftTextSettings* r)
{
    // If the dialog is not open, String1 is left as it was.
    MSDialog* dialog = mdlDialog_find(DRAFTTEXT_PREDEFINED_DIALOG_ID, nullptr);
    if (!dialog)
        return;
    if (gSettings.chooseTextMode)
        tlDialog_getMLTextA(dialog, DRAFTTEXT_PREDEFINED_TEXT_ID, r->String1, DRAFTTEXT_STRING_SIZE);
    else
        copyInto(r->String1, gSettings.dialog.chooseText.cTextA);
}
}  // namespace

void draftText_clearDialog()
{
    // Empties the fields on the screen; the working record follows when the items are next read.
    setItem(DRAFTTEXT_FIRST_TEXT_ID, "");
    setItem(DRAFTTEXT_SECOND_TEXT_ID, "");
}

void draftText_updateBilingualTextDialog(MSDialog* dialog, bool editing)
{
    DraftTextSettings& r = working();
    // Comes before the dialog test, so the record drops the leader even when no dialog is open.
    if (!r.DimToggle)
        r.LeaderToggle = 0;
    if (!dialog)
        return;
    tlDialog_itemEnable(dialog, DRAFTTEXT_LEADER_TOGGLE_ID, DITEM_ToggleButton, r.DimToggle != 0);
    // Replacing makes sense just while an existing pair is being edited.
    tlDialog_itemEnable(dialog, DRAFTTEXT_REPLACE_BUTTON_ID, DITEM_PushButton, editing);
    mdlDialog_itemsSynch(dialog);
}

// ==== the bilingual placement's functions =============================================

void draftText_bilingualDataPoint(const DPoint3d* point, int view)
{
    DraftTextSettings& r = working();
    draftText_addPoint(&r, point);
    // Raised after the point is stored, because draftText_addPoint picks the slot by the old
    // count.
    ++r.NumPoints;
    if (!pointsComplete(r, r.NumPoints))
        return;
    // The texts are read once all points are there, so changes typed between the points are
    // included.
    readItems(&r);
    // Kept in locals, as the record's own values are cleared once the old pair is gone.
    const UInt32 old = UInt32(r.ulFilePos);
    DgnModelRef* oldModel = r.model;
    // An edited pair is replaced: the old one goes only once the new one
    // stands, in the same undo step.
    mdlUndo_startGroup();
    // A new pair follows the view; an edited one keeps the angle that was read from it.
    int status = draftText_placeBilingualText(&r, view, old == 0);
    if (status == TLLIB_SUCCESS && old) {
        draftText_deleteAll(oldModel, old, nullptr, false, false);
        r.ulFilePos = 0;
        r.model = nullptr;
        draftText_updateBilingualTextDialog(tlDialog_getToolSettings(), false);
    }
    mdlUndo_endGroup();
    if (status != TLLIB_SUCCESS)
        return;
    mdlSystem_fileDesign();
    mdlState_restartCurrentCommand();
}

void draftText_bilingualReset()
{
    DraftTextSettings& r = working();
    // With a dimension under way, a reset takes back the points but keeps the texts. Otherwise it
    // clears everything and queues the placement command afresh.
    if (r.NumPoints > 0 && r.DimToggle) {
        r.NumPoints = 0;
        fillItems(r);
    } else {
        draftText_clearDialog();
        r.pointsSA1 = r.pointsSA2 = r.pointsSA3 = DPoint3d{0, 0, 0};
        r.NumPoints = 0;
        mdlDialog_cmdNumberQueue(false, DRAFTTEXT_CMD_PLACE_BILINGUAL, nullptr, 0);
    }
    // Either way the link to an edited pair is dropped, so the next placement adds a pair and
    // deletes none.
    r.ulFilePos = 0;
}

void draftText_bilingualDynamics(const DPoint3d* point, int view, int drawMode)
{
    DraftTextSettings& r = working();
    // While a pair is being edited its own angle has to stay, so the active angle is taken for new
    // pairs alone.
    if (r.ulFilePos == 0)
        r.Angle = activeAngle();
    // The cursor's position fills the next slot provisionally; the point count is unchanged, and
    // the layout sees just the points really given.
    draftText_addPoint(&r, point);
    readItems(&r);
    // The preview works on a copy: the markers it fills in are not typed text.
    auto preview = std::make_unique<DraftTextSettings>(r);
    MSElementDescr* chain = nullptr;
    // A build that has no point for its dimension yet fails here, and then nothing is shown.
    if (draftText_buildTextElmDSP(&chain, preview.get(), view, r.ulFilePos == 0) == TLLIB_SUCCESS && chain)
        mdlElmdscr_display(chain, mdlModelRef_getActive(), drawMode);
    mdlElmdscr_freeAll(&chain);
}

void draftText_pickAccepted(const DPoint3d*, int)
{
    UInt32 pos = 0;
    DgnModelRef* model = nullptr;
    if (mdlLocate_getCurrentElement(&pos, &model) != SUCCESS)
        return;
    DraftTextSettings& r = working();
    // Fills the working record from the picked element, including its position. That position is
    // what makes the next completed placement replace the picked text.
    draftText_readAllElms(&r, pos, model);
    fillItems(r);
    draftText_updateBilingualTextDialog(tlDialog_getToolSettings(), r.ulFilePos != 0);
    mdlDialog_cmdNumberQueue(false, DRAFTTEXT_CMD_PICK, nullptr, 0);
}

// ==== the predefined-text placement's functions ========================================

void draftText_predefinedDataPoint(const DPoint3d* point, int view)
{
    DraftTextSettings& r = working();
    if (r.ulFilePos == 0)
        r.Angle = activeAngle();
    draftText_addPoint(&r, point);
    ++r.NumPoints;
    takePredefinedText(&r);
    // On failure the dialog stays open and neither the return function nor the restart is reached.
    if (draftText_placePredefinedText(&r, view, true) != TLLIB_SUCCESS)
        return;
    // When a return function is set it takes over after the placement; without one the command
    // starts again for the next text.
    void (*done)() = draftCmd_getPrimitiveReturnFuncP();
    tlDialog_close(DRAFTTEXT_PREDEFINED_DIALOG_ID);
    if (done)
        done();
    else
        mdlState_restartCurrentCommand();
}

void draftText_predefinedReset()
{
    DraftTextSettings& r = working();
    if (r.NumPoints > 0)
        r.NumPoints = 0;
    // Closes the dialog as well as ending the command, whether or not a point had been given.
    tlDialog_close(DRAFTTEXT_PREDEFINED_DIALOG_ID);
    mdlState_startDefaultCommand();
}

void draftText_predefinedDynamics(const DPoint3d* point, int view, int drawMode)
{
    DraftTextSettings& r = working();
    if (r.ulFilePos == 0)
        r.Angle = activeAngle();
    draftText_addPoint(&r, point);
    // The preview can write straight into the working record here, since a single text gets no
    // markers filled in.
    takePredefinedText(&r);
    MSElementDescr* text = nullptr;
    if (draftText_buildNormalTextElmDSP(&text, &r, view, r.ulFilePos == 0, nullptr, nullptr) == TLLIB_SUCCESS)
        mdlElmdscr_display(text, mdlModelRef_getActive(), drawMode);
    // Display leaves the descriptor with this function, so each preview frees its own.
    mdlElmdscr_freeAll(&text);
}

void draftText_predefinedCleanup() { tlDialog_close(DRAFTTEXT_PREDEFINED_DIALOG_ID); }
