// comSymbWriteCell: replacing a cell by a feature's cell, and its data fields.
#include "comSymbWriteCell.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "comConfig.h"
#include "comSymb.h"
#include "comSymbMatch.h"
#include "dialog.h"
#include "dlmSystem.h"
#include "errorMsg.h"
#include "feature.h"
#include "mainSettings.h"
#include "mdlCell.h"
#include "mdlCellLibrary.h"
#include "mdlCommandQueue.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLevel.h"
#include "mdlModelRef.h"
#include "mdlSharedCell.h"
#include "mdlText.h"
#include "mdlUndo.h"
#include "tlCell.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlElm.h"
#include "tlElmdscr.h"
#include "tlLevel.h"
#include "tlParams.h"
#include "tlString.h"
#include "tlStringToken.h"
#include "tlTChar.h"
#include "tlText.h"
#include "tlTextNode.h"

namespace {

// The symbology record's texts live in fixed-size fields: a longer text is
// stored up to its last whole character (tlConv_toNarrowN), as the field can
// hold no more.

constexpr double PI = 3.14159265358979323846;
// Set or cleared by finish in the new header's own cellFlags. It is separate from
// CELL_FLAG_ANNOTATION, which is tested in the flags of the symbology records.
constexpr UInt16 CELL_HEADER_ANNOTATION = 0x1;
// Longest pattern or "n=value" item in characters; the buffers sized from it add one more unit for
// the terminator.
constexpr int TEXT_LIMIT = 511;
// Limit for one member of an allowed-value list. The field number and the equals sign count
// towards it, so "12=" leaves 60 characters for the pattern.
constexpr int DATA_FIELD_TOKEN = 63;

// Shown before the prompt: OK leads on to the cell selector, anything else cancels the change. Its
// one argument is the cell name.
constexpr const TChar* CELL_NOT_FOUND_ANYWHERE =
    u"WARNING: Couldn't find cell '%s' in any standard cell libraries.\n\nPress 'OK' to browse for it manually or "
    u"'Cancel' to choose another feature.";
// Shown when there is no further way to get the cell, so it offers no choice. Its one argument is
// the cell name.
constexpr const TChar* CELL_NOT_FOUND =
    u"ERROR: Couldn't find cell '%s'.\n\nCheck that the Workspace configuration variable $(MS_CELLLIST) has been "
    u"defined correctly, and that this cell exists in one of the defined search libraries.";

// ---- matrices ------------------------------------------------------------------------
using Matrix = double[3][3];

// The product a times b for column vectors, so b acts first.
void multiply(Matrix out, const Matrix a, const Matrix b)
{
    // Summing into a local matrix lets out be the same array as a or b; writing straight to out
    // would spoil factors still to be read.
    Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += a[i][k] * b[k][j];
    std::memcpy(out, r, sizeof r);
}

// Inverse by cofactors over the determinant. It answers false and leaves out untouched when the
// matrix cannot be inverted, so the result must be tested before out is used.
bool invert(Matrix out, const Matrix m)
{
    double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                 m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // The limit catches little more than an exact zero. Very small scales still pass: 1e-6 on each
    // axis gives a determinant near 1e-18.
    if (std::fabs(det) < 1e-300)
        return false;
    Matrix r;
    r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    std::memcpy(out, r, sizeof r);
    return true;
}

// An exact test of all nine values. A rotation matrix cannot be all zeros, so chooseRotation takes
// such a record as holding no rotation.
bool isZero(const RotMatrix& r)
{
    for (const auto& row : r.form3d)
        for (double v : row)
            if (v != 0.0)
                return false;
    return true;
}

// The cell's placement matrix: its rotation times its scale per axis (a
// scale of 0, the Z of a 2-D cell, counts as 1).
void placement(Matrix out, const RotMatrix& rotation, const double scale[3])
{
    // Scale j multiplies column j, so the cell is scaled along its own axes first and turned
    // afterwards. Multiplying rows instead would scale along the model's axes and distort a turned
    // cell.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = rotation.form3d[i][j] * (scale[j] == 0.0 ? 1.0 : scale[j]);
}

// Applies the matrix about the point to the whole descriptor.
int transformAbout(MSElementDescr** descriptor, const Matrix m, const DPoint3d& about)
{
    Transform t{};
    const double p[3] = {about.x, about.y, about.z};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            t.form3d[i][j] = m[i][j];
        // The shift p - M*p keeps the point where it is. Doubling about x = 10 gives a shift of 10
        // - 20 = -10, and 2 * 10 - 10 is 10 again.
        t.form3d[i][3] = p[i] - (m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2]);
    }
    return tlElm_transform(descriptor, &t);
}

// ---- data fields -----------------------------------------------------------------------
// A text element's string (in a buffer that may run past its end) and its
// enter-data fields; false for any other element or a text that cannot be
// read. The caller frees ed.edField.
bool extractTextFields(MSElement* element, std::u16string& text, TextEDParam& ed)
{
    if (mdlElement_getType(element) != ELMTYPE_Text)
        return false;
    // At least two units are reserved, so the buffer is never empty even when the length query
    // answers 0 or less.
    int size = std::max(tlText_getStringMinBufLenFromElm(element), 2);
    text.assign(static_cast<size_t>(size), u'\0');
    return mdlText_extract(reinterpret_cast<WChar*>(text.data()), size, nullptr, nullptr, nullptr, nullptr, &ed,
                           element) == SUCCESS;
}

// Carries the target list through the walk's untyped argument. The list is borrowed;
// comSymb_getDataFieldList hands it to its caller.
struct CollectContext
{
    COMSYMB_DATAFIELD_LIST* list;
};

// Walk callback that adds one record for each text with enter-data fields. It answers 0 for the
// elements it passes over too, and changes none of them.
int collectFields(MSElement* element, void* arg, DgnModelRef*, MSElementDescr*)
{
    std::u16string text;
    TextEDParam ed{};
    if (!extractTextFields(element, text, ed))
        return 0;
    // Cuts the buffer back to the string's real end, so that the bounds checks in fieldText work
    // on the text's true length.
    text.resize(tlTChar_strlen(text.c_str()));
    COMSYMB_DATAFIELD_RECORD record{text, {}};
    // Fields beyond COMSYMB_DATAFIELD_MAX are not recorded, so the counts compared later and the
    // copying leave them out.
    for (int i = 0; i < ed.numEDFields && i < COMSYMB_DATAFIELD_MAX; ++i)
        record.fields.push_back(ed.edField[i]);
    // The record holds its own copies of the fields, so the array can go back to the host here,
    // also when it had no fields.
    dlmSystem_mdlFree(ed.edField);
    // Texts without fields get no record. copyFields advances its record index by the same rule,
    // which is what pairs the nth record with the nth text that has fields.
    if (!record.fields.empty())
        static_cast<CollectContext*>(arg)->list->records.push_back(std::move(record));
    return 0;
}

// The text a field holds in its record (start from 1, within the text).
std::u16string fieldText(const COMSYMB_DATAFIELD_RECORD& record, const TextEDField& field, size_t length)
{
    // Turns the start counted from 1 into an index from 0; a start of 0 is read as the first
    // character.
    size_t start = field.start > 0 ? field.start - 1u : 0u;
    if (start >= record.text.size())
        return {};
    return record.text.substr(start, std::min(length, record.text.size() - start));
}

// Takes off blanks at the end only. Field values are padded with spaces to the field's width, so
// this gives back the value itself, and a blank field becomes empty.
std::u16string trimEnd(std::u16string text)
{
    while (!text.empty() &&
           (text.back() == u' ' || text.back() == u'\t' || text.back() == u'\r' || text.back() == u'\n'))
        text.pop_back();
    return text;
}

// State that copyFields carries from one text element to the next during a single walk. The lists
// and the pattern text are borrowed and must outlive the walk.
struct CopyContext
{
    const COMSYMB_DATAFIELD_LIST* newList;
    const COMSYMB_DATAFIELD_LIST* oldList;
    // The allowed-value list "1=pattern,2=pattern"; null or empty means no value is checked and no
    // prompt appears.
    const TChar* allowed;
    TLSTRING_WILDCARD_Level level;
    // Index of the next text with fields, counted in the new cell and used for both lists.
    size_t record = 0;
    int fieldNumber = 0;  // running over every field of the cell, from 1
    bool cancelled = false;
};

// The old text for one field, asked for when it does not match the field's
// allowed pattern; false when the prompt was cancelled.
bool allowedText(std::u16string& text, CopyContext& c)
{
    if (!c.allowed || !c.allowed[0])
        return true;
    TChar pattern[TEXT_LIMIT + 1] = {};
    // A field without an entry in the list has no restriction, so its old value passes unchanged.
    if (comSymb_getDataFieldValue(pattern, c.allowed, c.fieldNumber, TEXT_LIMIT) != TLLIB_SUCCESS)
        return true;
    // A failed comparison leaves this false and is handled like a mismatch: the user is asked.
    bool matched = false;
    if (tlStringMatch_withWildcards(&matched, pattern, text.c_str(), c.level, true) == TLLIB_SUCCESS && matched)
        return true;
    TChar title[64] = {};
    tlTChar_snprintf(title, 63, u"Enter String for Data Field: %d", c.fieldNumber);
    TChar answer[256] = {};
    // The old value is offered as the starting text together with the pattern; any result but
    // success counts as a cancel.
    if (dialog_getTextModal(answer, pattern, nullptr, text.c_str(), nullptr, title, c.level, true, nullptr, nullptr,
                            nullptr, u";", nullptr, true, nullptr, nullptr) != TLLIB_SUCCESS)
        return false;
    // The answer may be of any length here; copyFields then cuts or pads it to the field's width.
    text = answer;
    return true;
}

// Walk callback that fills the fields of the new cell's text from the old cell's record with the
// same index, then makes the text element again in place. Placement, size and parameters are
// extracted along with the string because tlText_create needs them to rebuild the text as it was.
int copyFields(MSElement* element, void* arg, DgnModelRef* model, MSElementDescr*)
{
    auto& c = *static_cast<CopyContext*>(arg);
    if (mdlElement_getType(element) != ELMTYPE_Text)
        return 0;
    int size = std::max(tlText_getStringMinBufLenFromElm(element), 2);
    std::u16string text(static_cast<size_t>(size), u'\0');
    DPoint3d origin{};
    RotMatrix rotation{};
    TextSizeParam textSize{};
    TextParamWide params{};
    TextEDParam ed{};
    if (mdlText_extract(reinterpret_cast<WChar*>(text.data()), size, &origin, &rotation, &textSize, &params, &ed,
                        element) != SUCCESS)
        return 0;
    text.resize(tlTChar_strlen(text.c_str()));
    if (ed.numEDFields <= 0) {
        dlmSystem_mdlFree(ed.edField);
        return 0;
    }
    // Advanced only after the checks above, so texts without fields or unreadable ones take no
    // index, just as they got no record in collectFields.
    size_t at = c.record++;
    // When the old cell has fewer texts with fields, the surplus texts of the new cell stay as the
    // library made them.
    if (at >= c.newList->records.size() || at >= c.oldList->records.size()) {
        dlmSystem_mdlFree(ed.edField);
        return 0;
    }
    const COMSYMB_DATAFIELD_RECORD& oldRecord = c.oldList->records[at];
    const COMSYMB_DATAFIELD_RECORD& newRecord = c.newList->records[at];
    for (size_t i = 0; i < newRecord.fields.size(); ++i) {
        // Counts fields without an old counterpart too, because the allowed-value list numbers
        // every field of the cell. After a first text with two fields, the next text's first field
        // is number 3.
        ++c.fieldNumber;
        const TextEDField& field = newRecord.fields[i];
        // Stays empty when the old record has no field at this place. The field is then checked
        // against its pattern like any other and, if nothing is entered, filled with blanks.
        std::u16string value;
        if (i < oldRecord.fields.size())
            value = trimEnd(
                fieldText(oldRecord, oldRecord.fields[i], std::min<size_t>(oldRecord.fields[i].len, field.len)));
        if (!allowedText(value, c)) {
            c.cancelled = true;
            dlmSystem_mdlFree(ed.edField);
            return TLLIB_ERROR;
        }
        // Brings the value to exactly the field's width. "AB12" from an old field of 8 becomes
        // "AB12" plus one space in a field of 5. The string's length thus never changes, and the
        // starts of the later fields stay right.
        value.resize(field.len, u' ');
        size_t start = field.start > 0 ? field.start - 1u : 0u;
        // A field that would reach past the end of the string is left alone, since replacing it
        // would lengthen the text.
        if (start + field.len <= text.size())
            text.replace(start, field.len, value);
    }
    MSElement rebuilt{};
    // The element is overwritten in its own storage, so a rebuilt one is taken only when it is no
    // larger; otherwise the text keeps its old content. elementSize counts 16-bit words, hence the
    // factor 2 for bytes.
    if (tlText_create(&rebuilt, element, text.c_str(), &origin, &rotation, &textSize, &params, &ed, model) ==
            TLLIB_SUCCESS &&
        rebuilt.ehdr.elementSize <= element->ehdr.elementSize)
        std::memcpy(element, &rebuilt, static_cast<size_t>(rebuilt.ehdr.elementSize) * 2);
    dlmSystem_mdlFree(ed.edField);
    return 0;
}

// Walk callback that adds a copy of each text with non-blank fields to the model as an element of
// its own. The text inside the cell is not touched.
int dropFields(MSElement* element, void*, DgnModelRef* model, MSElementDescr*)
{
    std::u16string text;
    TextEDParam ed{};
    if (!extractTextFields(element, text, ed))
        return 0;
    // The answer is needed before the field array is freed, so it is kept in a variable.
    bool blank = tlTextNode_areEDFieldsBlank(text.c_str(), ed.edField, ed.numEDFields);
    dlmSystem_mdlFree(ed.edField);
    if (blank)
        return 0;
    MSElement copy{};
    // Only the used part of the element is copied: elementSize is in 16-bit words, so twice that
    // in bytes.
    std::memcpy(&copy, element, static_cast<size_t>(element->ehdr.elementSize) * 2);
    // The text was a component of the cell. As a free-standing element it must not carry the
    // complex flag, which marks it as part of a larger one.
    tlElm_clearComplexFlag(&copy);
    MSElementDescr* free = nullptr;
    if (mdlElmdscr_new(&free, nullptr, &copy) == SUCCESS) {
        mdlElmdscr_addByModelRef(free, model);
        // The descriptor was only the vehicle for the add and belongs to this function, so it is
        // freed whatever the add answered.
        mdlElmdscr_freeAll(&free);
    }
    return 0;
}

}  // namespace

// ---- data-field lists ------------------------------------------------------------------
int comSymb_getDataFieldList(MSElementDescr* descriptor, DgnModelRef* model, COMSYMB_DATAFIELD_LIST** list)
{
    if (!list)
        return TLLIB_ERROR;
    *list = new COMSYMB_DATAFIELD_LIST;
    // The list has been created by now, so even on this error the caller receives an empty list
    // that it must free.
    if (!descriptor)
        return TLLIB_ERROR;
    CollectContext c{*list};
    // The walk gets the address of the local pointer, so the caller's descriptor pointer stays as
    // it was.
    tlElm_modifyElementDescr(&descriptor, model, 0, collectFields, &c);
    return TLLIB_SUCCESS;
}

// Takes the address of the pointer so that it can be cleared, which makes a second call harmless;
// a pointer that is already null is accepted.
int comSymb_freeDataFieldList(COMSYMB_DATAFIELD_LIST** list)
{
    if (!list)
        return TLLIB_ERROR;
    delete *list;
    *list = nullptr;
    return TLLIB_SUCCESS;
}

// Finds the entry for field n in a list such as "1=A*,3=B*" and puts the part after the equals
// sign into out, cut to maxLength. The entries must be in rising order of number. Any error leaves
// out empty, except for a null argument.
int comSymb_getDataFieldValue(TChar* out, const TChar* list, int n, int maxLength)
{
    if (!out || !list)
        return TLLIB_ERROR;
    out[0] = 0;
    std::u16string text = list;
    // A list quoted as a whole loses its outer quotes first; otherwise its commas would count as
    // quoted text and the list would read as one member.
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
        text = text.substr(1, text.size() - 2);
    TChar token[DATA_FIELD_TOKEN + 1] = {};
    // Each call reports how many characters it used, and 0 ends the loop.
    for (const TChar* p = text.c_str(); int used = tlStringToken_getTTokenExtN(token, p, nullptr, nullptr, nullptr,
                                                                               u",", nullptr, u"\"", DATA_FIELD_TOKEN);
         p += used) {
        std::u16string member = token;
        // An empty member, as between two commas, is passed over instead of ending the search.
        if (member.empty())
            continue;
        // A member without an equals sign stops the search with an error, even if a later one
        // would match.
        size_t equals = member.find(u'=');
        if (equals == std::u16string::npos)
            return TLLIB_ERROR;
        int number = tlTChar_atoi(member.substr(0, equals).c_str());
        // The numbers rise, so passing n means it has no entry. In "1=A*,3=B*", field 2 is given
        // up at the 3.
        if (number > n)
            return TLLIB_ERROR;
        if (number == n) {
            tlString_copyN(out, member.substr(equals + 1).c_str(), maxLength);
            return TLLIB_SUCCESS;
        }
    }
    return TLLIB_ERROR;
}

// Writes the fields as "number=value" items separated by commas, the form
// comSymb_getDataFieldValue reads.
int comSymb_formatDataFieldList(const COMSYMB_DATAFIELD_LIST* list, std::u16string* text)
{
    if (!list || !text)
        return TLLIB_ERROR;
    text->clear();
    int number = 0;
    for (const COMSYMB_DATAFIELD_RECORD& record : list->records) {
        for (const TextEDField& field : record.fields) {
            // Blank fields are counted though they are not written. The values "A", blank and "C"
            // give "1=A,3=C", so the numbers agree with those copyFields uses.
            ++number;
            std::u16string value = trimEnd(fieldText(record, field, field.len));
            if (value.empty())
                continue;
            TChar item[TEXT_LIMIT + 1] = {};
            tlTChar_snprintf(item, TEXT_LIMIT, u"%d=%s", number, value.c_str());
            // Leaves room for twice the item's length, two quotes and the terminator.
            TChar quoted[2 * TEXT_LIMIT + 3] = {};
            // An item may itself contain a comma or a quote, so it is formatted for CSV before it
            // is joined to the others.
            tlStringToken_formatCSV(quoted, item, u",", nullptr, u"\"", false, 2 * TEXT_LIMIT + 2);
            if (!text->empty())
                *text += u",";
            *text += quoted;
        }
    }
    return TLLIB_ERROR;
}

// Copies old field values into the new cell, pairing texts and fields by their order. A null or
// empty allowedValues means nothing is asked. An error after a cancelled prompt does not restore
// texts that were already rewritten.
int comSymb_copyDataFields(MSElementDescr** newDescriptor, DgnModelRef* model, const COMSYMB_DATAFIELD_LIST* newList,
                           const COMSYMB_DATAFIELD_LIST* oldList, const TChar* allowedValues,
                           TLSTRING_WILDCARD_Level wildcardLevel)
{
    if (!newDescriptor || !*newDescriptor || !newList || !oldList)
        return TLLIB_ERROR;
    CopyContext c{newList, oldList, allowedValues, wildcardLevel};
    tlElm_modifyElementDescr(newDescriptor, model, 0, copyFields, &c);
    return c.cancelled ? TLLIB_ERROR : TLLIB_SUCCESS;
}

// Places the non-blank fields of the old cell in the model as separate texts, so their values
// survive the loss of the cell. The old descriptor itself is left for the caller.
int comSymb_dropDataFields(MSElementDescr* oldDescriptor, DgnModelRef* model)
{
    if (!oldDescriptor)
        return TLLIB_ERROR;
    tlElm_modifyElementDescr(&oldDescriptor, model, 0, dropFields, nullptr);
    return TLLIB_SUCCESS;
}

// Builds Rz * Ry * Rx, so a point is turned about X first, then Y, then Z. With 0, 0, 90 the X
// axis (1,0,0) becomes (0,1,0). Another order gives another result as soon as two angles are not
// zero.
RotMatrix comSymb_rotationFromAngles(double xDegrees, double yDegrees, double zDegrees)
{
    double x = xDegrees * PI / 180.0, y = yDegrees * PI / 180.0, z = zDegrees * PI / 180.0;
    Matrix rx = {{1, 0, 0}, {0, std::cos(x), -std::sin(x)}, {0, std::sin(x), std::cos(x)}};
    Matrix ry = {{std::cos(y), 0, std::sin(y)}, {0, 1, 0}, {-std::sin(y), 0, std::cos(y)}};
    Matrix rz = {{std::cos(z), -std::sin(z), 0}, {std::sin(z), std::cos(z), 0}, {0, 0, 1}};
    RotMatrix out{};
    Matrix zy;
    multiply(zy, rz, ry);
    multiply(out.form3d, zy, rx);
    return out;
}

// ---- replacing a cell ------------------------------------------------------------------
namespace {

// The arguments shared by the steps of one comSymb_replaceCell call. It owns nothing; the
// descriptor built through out goes to the caller.
struct Replacement
{
    MSElementDescr** out;
    MSElementDescr* old;
    SYMBOLOGY_WRITE_PARAMS* params;
    const ELEMENT_SYMBOLOGY* e;
    DgnModelRef* model;
    // A call without a parameter record counts as not interactive, so no box is opened for it.
    bool interactive() const { return params && params->interactive; }
};

// The named cell from the libraries, turned by the rotation about the
// element's origin; COMSYMB_REPLACE_NOT_FOUND when it cannot be got.
int buildNamedCell(Replacement& r, const TChar* name, const DPoint3d* scale, const RotMatrix* rotation, bool shared,
                   bool trueScale)
{
    // The tags that come with the library cell are not used here, but they are handed over and so
    // must be freed on both paths.
    MSElementDescr* tags = nullptr;
    DPoint3d origin = r.e->origin;
    // Success without a descriptor is handled as not found too, so later steps can rely on *r.out.
    if (tlCell_getElmDscrWithTags(r.out, &tags, name, &origin, scale, nullptr, r.e->graphicGroup, shared ? 1 : 0, false,
                                  trueScale, r.model, false) != TLLIB_SUCCESS ||
        !*r.out) {
        mdlElmdscr_freeAll(&tags);
        return COMSYMB_REPLACE_NOT_FOUND;
    }
    mdlElmdscr_freeAll(&tags);
    // The library call gets no rotation, so the turn is applied here, about the origin at which
    // the cell was placed.
    if (rotation)
        transformAbout(r.out, rotation->form3d, origin);
    return TLLIB_SUCCESS;
}

// The old cell alone, its placement undone and the new one applied.
int rebuildOldCell(Replacement& r, const DPoint3d* scale, const RotMatrix* rotation)
{
    // The element is unhooked from its successors while it is duplicated, so that the copy holds
    // this cell alone. The link is restored before the status is looked at, because the old chain
    // must be whole on the failure path too.
    MSElementDescr* next = r.old->h.next;
    r.old->h.next = nullptr;
    int status = mdlElmdscr_duplicate(r.out, r.old);
    r.old->h.next = next;
    if (status != SUCCESS || !*r.out)
        return status != SUCCESS ? status : TLLIB_ERROR;
    const double* oldScale = r.e->cellScale;
    // Without a given scale the element's own is used again, so a change of rotation alone keeps
    // the size.
    double newScale[3] = {oldScale[0], oldScale[1], oldScale[2]};
    if (scale) {
        newScale[0] = scale->x;
        newScale[1] = scale->y;
        newScale[2] = scale->z;
    }
    Matrix before, after, undo, total;
    placement(before, r.e->rotation, oldScale);
    placement(after, rotation ? *rotation : r.e->rotation, newScale);
    // Fails when the recorded rotation is all zeros, since there is then no placement to undo. A
    // zero scale does not cause this, because placement counts it as 1.
    if (!invert(undo, before))
        return TLLIB_ERROR;
    // Undoing the old placement comes first, then the new one. With the same rotation and a scale
    // going from 2 to 3 the components grow by 1.5, not by 3.
    multiply(total, after, undo);
    return transformAbout(r.out, total, r.e->origin) == TLLIB_SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Sets the level on the new cell and fixes its components; the result of
// the level step (0 when it went through or was not needed).
int applyLevel(Replacement& r, const TChar* levelName, const TChar* cellName, bool levelSwitch, bool shared,
               int levelMode)
{
    // Used only in the wording of the warning below.
    const TChar* modeText = levelMode == 2 ? u"relative" : u"absolute";
    UInt32 id = 0;
    DgnModelRef* owner = nullptr;
    bool found = tlLevel_getIdFromNameExt(&id, levelName, r.model, &owner, true, false) == TLLIB_SUCCESS;
    // A missing level matters only when the feature's level is to be written. Without the switch
    // the cell simply keeps its levels.
    if (!found && levelSwitch) {
        DgnModelRef* where = nullptr;
        // The user is asked only when the name exists nowhere the lookup reaches. levelPrompt[0]
        // lets "Do not show me again." last for the whole rewrite.
        if (!tlLevel_nameExists(levelName, r.model, &where) &&
            comConfig_checkLevelExists(levelName, r.interactive(), r.params ? &r.params->levelPrompt[0] : nullptr) !=
                TLLIB_SUCCESS) {
            if (r.params)
                r.params->written = 0;
            return COMSYMB_REPLACE_LEVEL_REFUSED;
        }
        // Looked up again, because the check above may have brought the level into being.
        found = tlLevel_getIdFromNameExt(&id, levelName, r.model, &owner, true, false) == TLLIB_SUCCESS;
    }
    // Still no id is not an error: the cell stays on the levels it was built with.
    if (!found)
        return TLLIB_SUCCESS;
    // The id may belong to another model, so the level is copied and the new id taken. If the copy
    // fails, the id found first is kept.
    if (owner && owner != r.model && !mdlLevel_exists(r.model, id)) {
        LevelId copied = 0;
        if (mdlLevel_copyLevel(&copied, r.model, owner, id) == SUCCESS)
            id = copied;
    }
    // The header alone takes the level: the components follow it below,
    // relative ones by their own levels.
    mdlElement_setProperties(&(*r.out)->el, &id, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (shared)
        mdlSharedCell_setRange(*r.out, r.model);
    // Only a cell header has components to fix here; an element of another type, such as a shared
    // cell instance, is finished once its own level is set.
    if ((*r.out)->el.ehdr.type != ELMTYPE_CellHeader ||
        mdlCell_fixLevels(*r.out, levelMode == 2, id, r.model) == SUCCESS)
        return TLLIB_SUCCESS;
    // Nobody can be asked, so the problem is reported to the caller through the result alone.
    if (!r.interactive())
        return COMSYMB_REPLACE_TOLD;
    int answer = errorMsg_logMessageV(-112, MSGBOX_ICON_Warning, ACTIONBUTTON_YES,
                                      u"WARNING: Could not set %s levels for cell '%s' on base level '%s' (ID = "
                                      u"%d).\n\nThis probably means that one of the component levels does not "
                                      u"exist.\n\n%s",
                                      modeText, cellName ? cellName : u"", levelName, static_cast<int>(id),
                                      u"Do you wish to continue?");
    return answer == ACTIONBUTTON_OK || answer == ACTIONBUTTON_YES ? TLLIB_SUCCESS : COMSYMB_REPLACE_TOLD;
}

// What the user does with the old cell's fields when the counts differ:
// 0 copy, 1 drop, 2 ignore; -1 cancelled.
int askDataFieldChoice(size_t oldCount, size_t newCount)
{
    int chosen = 0;
    int answer;
    // A new cell without fields cannot receive any values, so copying is not offered.
    if (newCount == 0) {
        TChar message[512] = {};
        tlTChar_snprintf(message, 511,
                         u"WARNING: You are replacing a cell with %d Enter Data Fields with a cell that has "
                         u"none.\n\nHow do you wish to handle the existing Enter Data Fields?,",
                         static_cast<int>(oldCount));
        answer = tlDialogMsgBox_radioOKCancel(
            &chosen, nullptr, u"Data Field Options", message, u"Drop the existing Enter Data Fields",
            u"Ignore the existing Enter Data Fields", nullptr, nullptr, nullptr, TLDIALOG_MSGBOX_ICON_WARNING);
        // This box lacks the copy entry, so its indexes are one lower than the result codes:
        // button 0, drop, becomes 1, and button 1, ignore, becomes 2.
        return answer == ACTIONBUTTON_OK ? chosen + 1 : -1;
    }
    TChar message[512] = {};
    tlTChar_snprintf(message, 511,
                     u"WARNING: The cell you are replacing with has a different number of Enter Data Fields (%d) to "
                     u"the original cell (%d).\n\nHow do you wish to handle the existing Enter Data Fields?,",
                     static_cast<int>(newCount), static_cast<int>(oldCount));
    answer = tlDialogMsgBox_radioOKCancel(
        &chosen, nullptr, u"Data Field Options", message, u"Copy as many as possible to the new cell",
        u"Drop the existing Enter Data Fields", u"Ignore the existing Enter Data Fields", nullptr, nullptr,
        TLDIALOG_MSGBOX_ICON_WARNING);
    // With all three entries shown, the button index is already the result code.
    return answer == ACTIONBUTTON_OK ? chosen : -1;
}

// Total number of fields over all texts: two texts with 1 and 3 fields give 4.
size_t fieldCount(const COMSYMB_DATAFIELD_LIST* list)
{
    size_t n = 0;
    for (const auto& record : list->records)
        n += record.fields.size();
    return n;
}

// Decides what becomes of the old cell's values once the new cell is built. With equal counts they
// are copied without a question; otherwise the user chooses, or as many as fit are copied when
// nobody can be asked. A cancel comes back as COMSYMB_REPLACE_TOLD.
int applyDataFields(Replacement& r, const COMSYMB_DATAFIELD_LIST* oldList, TLSTRING_WILDCARD_Level level)
{
    COMSYMB_DATAFIELD_LIST* newList = nullptr;
    comSymb_getDataFieldList(*r.out, r.model, &newList);
    std::unique_ptr<COMSYMB_DATAFIELD_LIST> owned(newList);
    const TLLIB_SYMBOLOGYDIALOG* f = r.params ? r.params->feature : nullptr;
    // A value that breaks its pattern opens a prompt, so the patterns are used only when the
    // feature checks data fields and prompts are allowed.
    std::u16string allowed =
        f && f->dataFieldsToggle && r.interactive() ? tlConv_fromNarrow(f->symbology.cellDataFields) : u"";
    auto copy = [&] {
        return comSymb_copyDataFields(r.out, r.model, newList, oldList, allowed.empty() ? nullptr : allowed.c_str(),
                                      level) == TLLIB_SUCCESS
                   ? TLLIB_SUCCESS
                   : COMSYMB_REPLACE_TOLD;
    };
    size_t oldCount = fieldCount(oldList), newCount = fieldCount(newList);
    if (oldCount == newCount)
        return newCount ? copy() : TLLIB_SUCCESS;
    int choice = r.interactive() ? askDataFieldChoice(oldCount, newCount) : 0;
    switch (choice) {
    case 0: return copy();
    case 1:
        comSymb_dropDataFields(r.old, r.model);
        if (newCount)
            errorMsg_logMessage(u"NOTE: Any non-blank Data Fields from the original cell will now be placed as "
                                u"separate text elements.\n\nThese elements can then be copy/pasted to the new "
                                u"cell's Data Fields as desired.",
                                -119, MSGBOX_ICON_Information, ACTIONBUTTON_OK);
        mdlDialog_cmdNumberQueue(false, HOSTCMD_Undo, nullptr, 0);
        return TLLIB_SUCCESS;
    case 2: return TLLIB_SUCCESS;
    default: return COMSYMB_REPLACE_TOLD;
    }
}

}  // namespace

// Builds the replacement for a cell: from the libraries when a name is given, else from a copy of
// the old cell with its placement exchanged. Then come the level and the data fields.
// *newDescriptor is cleared first and belongs to the caller afterwards; it can be set even when
// the result is not success, so both must be looked at.
int comSymb_replaceCell(MSElementDescr** newDescriptor, MSElementDescr* oldDescriptor, SYMBOLOGY_WRITE_PARAMS* params,
                        const TChar* cellName, const TChar* levelName, const ELEMENT_SYMBOLOGY* elementSymbology,
                        const DPoint3d* scale, const RotMatrix* rotation, bool sharedCell, DgnModelRef* model,
                        bool trueScale, int levelMode, bool levelSwitch, TLSTRING_WILDCARD_Level dataFieldWildcardLevel,
                        TLSTRING_WILDCARD_Level cellWildcardLevel)
{
    if (!newDescriptor || !oldDescriptor || !elementSymbology)
        return TLLIB_ERROR;
    *newDescriptor = nullptr;
    Replacement r{newDescriptor, oldDescriptor, params, elementSymbology, model};
    bool named = cellName && cellName[0];
    TChar found[TLCELL_NAME_SIZE] = {};
    DgnFileP library = nullptr;
    // When the wildcard search finds nothing, the name is tried as it stands, and buildNamedCell
    // then reports whether the cell can be got.
    if (named && tlCell_findCellWithWildcards(found, nullptr, cellName, &library, nullptr, true, true,
                                              cellWildcardLevel) != TLLIB_SUCCESS)
        tlString_copyN(found, cellName, TLCELL_NAME_SIZE - 1);
    COMSYMB_DATAFIELD_LIST* oldList = nullptr;
    bool copyFieldsOn = gSettings.config.bCopyDataFields != 0;
    // The old values are collected before the new cell is built, and only when the setting asks
    // for them.
    if (copyFieldsOn)
        comSymb_getDataFieldList(oldDescriptor, model, &oldList);
    std::unique_ptr<COMSYMB_DATAFIELD_LIST> ownedOld(oldList);
    bool hadFields = oldList && fieldCount(oldList) > 0;

    int result =
        named ? buildNamedCell(r, found, scale, rotation, sharedCell, trueScale) : rebuildOldCell(r, scale, rotation);
    if (result != TLLIB_SUCCESS)
        return result;

    // The point flag is read from the finished cell header, so this test must come after the
    // build.
    bool pointCell = ((*newDescriptor)->el.ehdr.type == ELMTYPE_CellHeader) &&
                     ((*newDescriptor)->el.cell3d.cellFlags & CELLFLAG_PointCell);
    // A point cell takes a given level even when the level switch is off; other cells take it only
    // with the switch on.
    const TChar* level = levelName && levelName[0] && (pointCell || levelSwitch) ? levelName : nullptr;
    if (named && library)
        mdlCell_copyIntoModel(*newDescriptor, library, model);
    if (level) {
        // Only a refused level ends the work here. COMSYMB_REPLACE_TOLD is kept in result while
        // the data fields are still handled.
        result = applyLevel(r, level, named ? found : nullptr, levelSwitch, sharedCell, levelMode);
        if (result == COMSYMB_REPLACE_LEVEL_REFUSED)
            return result;
    }
    if (copyFieldsOn && hadFields) {
        // Only a failure replaces the result, so a successful copy does not hide what the level
        // step reported.
        int fields = applyDataFields(r, oldList, dataFieldWildcardLevel);
        if (fields != TLLIB_SUCCESS)
            result = fields;
    }
    return result;
}

// ---- the writer ------------------------------------------------------------------------
namespace {

// What the choose functions decide before anything is built. Where no prompt is needed, these
// values go straight into the replacement.
struct CellChoice
{
    bool useFeatureCell = false, mustChoose = false, mustAsk = false, severalScales = false, shared = false,
         libraryAttached = false, hasRotation = false;
    std::u16string source;  // the cell-name source of a written name
    DPoint3d scale{1, 1, 1};
    RotMatrix rotation{};
    std::u16string levelName;
};

// The arguments of one comSymb_writeCell call and the choices derived from them. The pointers are
// borrowed, and params and its feature must not be null.
struct CellWrite
{
    MSElement* element;
    MSElementDescr* descriptor;
    MSElementDescr** out;
    bool* replaced;
    SYMBOLOGY_WRITE_PARAMS* params;
    DgnModelRef* model;
    const TLLIB_SYMBOLOGYDIALOG* f;
    const ELEMENT_SYMBOLOGY* e;
    bool writeLevel, writeScale, writeName, differsFromLibrary;
    double annotationScale = 1.0;
    CellChoice c;

    // The remembered answers of the cell prompt. They live in the global settings, not in this
    // record, so they carry over from one element to the next.
    CONFORM_CHOOSE_CELL& chooser() const { return gSettings.dialog.conform.chooseCell; }
    bool interactive() const { return params->interactive != 0; }
    bool anyScaleSwitch() const { return f->cellScaleXToggle || f->cellScaleYToggle || f->cellScaleZToggle; }
    // The placement bits moved down by 4. The value 2 stands for relative levels; applyLevel
    // treats any other as absolute.
    int levelMode() const { return static_cast<int>((f->symbology.cellFlags & CELL_FLAG_PLACEMENT_MASK) >> 4); }

    int replace(const std::u16string& name, const DPoint3d* scale, bool trueScale)
    {
        // Without a chosen rotation null is passed: a library cell then stays unturned, and a
        // rebuilt old cell keeps the element's rotation. The level switch needs both the feature's
        // toggle and the caller's request.
        return comSymb_replaceCell(out, descriptor, params, name.c_str(), c.levelName.c_str(), e, scale,
                                   c.hasRotation ? &c.rotation : nullptr, c.shared, model, trueScale, levelMode(),
                                   f->levelToggle && writeLevel, TLSTRING_WILDCARD_Level(f->dataFieldRegex),
                                   TLSTRING_WILDCARD_Level(f->cellNameRegex));
    }
};

// Settles where the cell comes from. The feature's own cell name goes first; failing that, a name
// to be written comes from the remembered prompt, and if that is empty the user has to choose.
void chooseSource(CellWrite& w)
{
    CellChoice& c = w.c;
    // A comma in the list means more than one scale, as in "1,2", so none can be taken without
    // asking.
    c.severalScales = gSettings.MultiScale && std::strchr(gSettings.MultiScales, ',') != nullptr;
    c.shared = w.f->elmTypeMask[ELMTYPE_CellHeader] != 1;
    if (w.f->cellNameToggle && w.f->symbology.cellName[0]) {
        c.useFeatureCell = true;
    } else if (w.writeName) {
        c.source = tlConv_fromNarrow(w.chooser().cCellNameA);
        c.mustChoose = c.source.empty();
    }
    if (w.f->cellLibraryToggle) {
        std::u16string library = tlConv_fromNarrow(w.f->symbology.cellLibrary);
        // If the library cannot be attached the flag stays false, and openPrompt then leaves the
        // choice of library open.
        c.libraryAttached = tlCell_attachLibrary(nullptr, library.c_str(), nullptr, false, false) == TLLIB_SUCCESS;
    }
}

// Sets the scale to write and whether the user must confirm it. Feature scales are used when they
// are to be written; otherwise the element keeps its own, corrected when its annotation state
// changes.
void chooseScale(CellWrite& w)
{
    const TLLIB_SYMBOLOGYDIALOG* f = w.f;
    CellChoice& c = w.c;
    const double* fs = f->symbology.cellScale;
    const double* es = w.e->cellScale;
    if (w.writeScale && (w.anyScaleSwitch() || f->scaleLock)) {
        // Each axis is chosen by itself, and the scale lock takes all three from the feature. With
        // only X switched on, feature (2,2,2) and element (1,1,1) give (2,1,1).
        c.scale = {f->cellScaleXToggle || f->scaleLock ? fs[0] : es[0],
                   f->cellScaleYToggle || f->scaleLock ? fs[1] : es[1],
                   f->cellScaleZToggle || f->scaleLock ? fs[2] : es[2]};
        bool drawingAsks =
            gSettings.UseScale && ((gSettings.ActiveScale != 1.0 && f->symbology.cellCheckScaleMode == 2) ||
                                   (gSettings.MultiScale && gSettings.MultiScales[0]));
        // A range, this annotation mode or the drawing's scale settings leave more than one
        // possible value, so the scale above is only a proposal.
        c.mustAsk = f->cellScaleXRangeToggle || f->cellScaleYRangeToggle || f->cellScaleZRangeToggle ||
                    f->symbology.hasAnnotationScale == 2 || drawingAsks;
        if (c.severalScales) {
            c.scale = {fs[0], fs[1], fs[2]};
            c.mustAsk = true;
        }
        return;
    }
    // No axis is switched on, but several scales are on offer: the feature's scale becomes the
    // proposal and the user decides.
    if (c.severalScales && w.writeScale) {
        c.scale = {fs[0], fs[1], fs[2]};
        c.mustAsk = true;
        return;
    }
    c.scale = {es[0], es[1], es[2]};
    bool elementAnnotated = (w.e->cellFlags & CELL_FLAG_ANNOTATION) != 0;
    bool featureAnnotated = (f->symbology.cellFlags & CELL_FLAG_ANNOTATION) != 0;
    // An annotative cell carries the annotation scale in its size. When only one side is
    // annotative, the scale is converted so that the size fits the new state.
    if (w.annotationScale > 0 && elementAnnotated != featureAnnotated) {
        // At an annotation scale of 50, an annotative element of scale 50 becomes 1, and a plain
        // one of scale 1 becomes 50.
        double k = elementAnnotated ? 1.0 / w.annotationScale : w.annotationScale;
        c.scale = {c.scale.x * k, c.scale.y * k, c.scale.z * k};
    }
}

void chooseRotation(CellWrite& w)
{
    const TLLIB_SYMBOLOGYDIALOG* f = w.f;
    CellChoice& c = w.c;
    // One switched-on angle is enough to build the whole rotation anew; the angles that are off
    // come from the element, so they are kept.
    if (f->rotationXToggle || f->rotationYToggle || f->angleToggle) {
        double x = f->rotationXToggle ? f->symbology.angleX : w.e->angleX;
        double y = f->rotationYToggle ? f->symbology.angleY : w.e->angleY;
        double z = f->angleToggle ? f->symbology.angleZ : w.e->angleZ;
        c.rotation = comSymb_rotationFromAngles(x, y, z);
        c.hasRotation = true;
    } else if (!isZero(w.e->rotation) && (c.useFeatureCell || f->cellLibraryToggle)) {
        // A cell fetched from a library arrives unturned, so the element's rotation must be handed
        // on, or the replacement would lose it.
        c.rotation = w.e->rotation;
        c.hasRotation = true;
    }
}

// True when something is switched on that the prompt could settle. It is consulted only when the
// user has asked to be prompted for cell settings.
bool promptSettingsAsk(const CellWrite& w)
{
    const TLLIB_SYMBOLOGYDIALOG* f = w.f;
    return w.writeName || w.writeScale || w.differsFromLibrary || f->cellLibraryToggle || f->cellChecksumToggle ||
           f->levelChecksumToggle || f->dataFieldsToggle || f->dataFieldCountToggle || f->tagDefinitionsToggle;
}

// The presets and the drawing-scale rules of the prompt; fills scaleS.
void preparePrompt(CellWrite& w)
{
    const TLLIB_SYMBOLOGYDIALOG* f = w.f;
    CONFORM_CHOOSE_CELL& ch = w.chooser();
    CellChoice& c = w.c;
    ch.presets.iDrawingScaleMode = f->symbology.cellCheckScaleMode;
    ch.presets.iAnnotationScaleMode = static_cast<int32_t>(f->symbology.hasAnnotationScale);
    // An axis may be edited unless the feature fixes it to one value: it is open with several
    // scales, with its switch off, or with a range.
    auto allowed = [&](int32_t on, int32_t range) { return c.severalScales || !on || range ? 1 : 0; };
    ch.presets.iAllowXScale = allowed(f->cellScaleXToggle, f->cellScaleXRangeToggle);
    ch.presets.iAllowYScale = allowed(f->cellScaleYToggle, f->cellScaleYRangeToggle);
    // In a 2-D model the Z scale is never open, whatever the feature says.
    ch.presets.iAllowZScale = mdlModelRef_is3D(w.model) ? allowed(f->cellScaleZToggle, f->cellScaleZRangeToggle) : 0;
    if (ch.presets.iAllowXScale)
        std::strcpy(ch.presets.cXScaleRangeA, f->cellScaleXRange);
    if (ch.presets.iAllowYScale)
        std::strcpy(ch.presets.cYScaleRangeA, f->cellScaleYRange);
    if (ch.presets.iAllowZScale)
        std::strcpy(ch.presets.cZScaleRangeA, f->cellScaleZRange);
    // Stored before the drawing scale is taken out below, so the default and scaleS can differ.
    ch.presets.defaultScaleS = c.scale;
    int mode = ch.presets.iDrawingScaleMode;
    if (mode == 0) {
        ch.iApplyDrawingScale = 1;
    } else {
        if (mode == 1)
            ch.iApplyDrawingScale = 0;
        else if (!w.params->changed && w.params->cellChosen)
            ch.iApplyDrawingScale = gSettings.UseScale;
        // The zero test guards the division. The element's scale already contains the drawing
        // scale, so the latter is divided out: 50 at an active scale of 50 is offered as 1.
        if (!ch.iApplyDrawingScale && gSettings.UseScale && gSettings.ActiveScale != 0) {
            // A scale fixed by the feature and about to be written is not divided, as it does not
            // come from the element.
            if (!w.anyScaleSwitch() || !w.writeScale) {
                double k = gSettings.ActiveScale;
                c.scale = {c.scale.x / k, c.scale.y / k, c.scale.z / k};
            }
            // Keeps runPrompt from taking its path without a dialog.
            c.mustAsk = true;
        }
    }
    ch.scaleS = c.scale;
    // The element's name is only the starting value. Once something was changed in this rewrite,
    // the name chosen before stays.
    if (!w.params->changed)
        std::strcpy(ch.cCellNameA, w.e->cellName);
}

// Opens the cell-settings prompt; ACTIONBUTTON_OK when a cell was chosen,
// 0 when it could not open.
int openPrompt(CellWrite& w)
{
    CONFORM_CHOOSE_CELL& ch = w.chooser();
    const TLLIB_SYMBOLOGYDIALOG* f = w.f;
    // A cell named by the feature is fixed in the dialog; otherwise any cell may be picked.
    if (w.c.useFeatureCell) {
        ch.presets.iAllowAnyCell = 0;
        std::strcpy(ch.cCellNameA, f->symbology.cellName);
    } else {
        ch.presets.iAllowAnyCell = 1;
        if (!w.writeName && ch.cCellNameA[0])
            std::strcpy(ch.cCellNameA, w.e->cellName);
    }
    if (w.c.libraryAttached) {
        ch.presets.iAllowAnyLib = 0;
        std::strcpy(ch.cCellLibraryA, f->symbology.cellLibrary);
    } else {
        ch.presets.iAllowAnyLib = 1;
        TChar path[TLCELL_PATH_SIZE] = {};
        std::u16string name = tlConv_fromNarrow(ch.cCellNameA);
        // The path is taken over only if it is shorter than the field; otherwise the library
        // remembered before remains.
        if (tlCell_findCellInStdLibs(path, name.c_str()) == TLLIB_SUCCESS &&
            tlTChar_strlen(path) < sizeof(ch.cCellLibraryA))
            tlConv_toNarrowN(ch.cCellLibraryA, sizeof(ch.cCellLibraryA), path);
    }
    // The dialog works on local copies, so a cancel leaves the remembered answers as they were.
    TChar name[TLCELL_NAME_SIZE] = {}, description[256] = {};
    tlString_copyN(name, tlConv_fromNarrow(ch.cCellNameA).c_str(), TLCELL_NAME_SIZE - 1);
    bool trueScale = ch.iTrueScale != 0, scaleLock = ch.iApplyDrawingScale != 0;
    DPoint3d scale = ch.scaleS;
    std::u16string library = tlConv_fromNarrow(ch.cCellLibraryA),
                   ranges[3] = {tlConv_fromNarrow(ch.presets.cXScaleRangeA),
                                tlConv_fromNarrow(ch.presets.cYScaleRangeA),
                                tlConv_fromNarrow(ch.presets.cZScaleRangeA)};
    if (dialog_getCellFromSelector(name, description, ch.presets.iAllowAnyCell != 0, ch.presets.iAllowAnyLib != 0,
                                   library.c_str(), nullptr, &trueScale, &scaleLock, ch.presets.iDrawingScaleMode,
                                   &scale, ch.presets.iAllowXScale != 0, ch.presets.iAllowYScale != 0,
                                   ch.presets.iAllowZScale != 0, ranges[0].c_str(), ranges[1].c_str(),
                                   ranges[2].c_str(), 0, 0, w.descriptor, w.model) != TLLIB_SUCCESS)
        return ACTIONBUTTON_CANCEL;
    // Stored only after success. runPrompt reads these values next, and replaceWithoutPrompt may
    // use them again for further components.
    tlConv_toNarrowN(ch.cCellNameA, sizeof(ch.cCellNameA), name);
    ch.iTrueScale = trueScale;
    ch.scaleS = scale;
    return ACTIONBUTTON_OK;
}

// Gets the cell after preparePrompt has filled the chooser: directly when there is nothing left to
// ask, else through the dialog. The replacement's result is turned into modify status bits, with
// params->written kept in step.
int runPrompt(CellWrite& w)
{
    CONFORM_CHOOSE_CELL& ch = w.chooser();
    // The element's cell is still in a library, the feature names none and no value is open, so
    // the dialog would have nothing to decide.
    if (!w.c.useFeatureCell && !w.c.mustAsk && tlCell_existsInLibrary(tlConv_fromNarrow(w.e->cellName).c_str())) {
        std::u16string name = tlConv_fromNarrow(ch.cCellNameA);
        int status = w.replace(name, &ch.scaleS, ch.iTrueScale != 0);
        w.params->written = status == TLLIB_SUCCESS || status == COMSYMB_REPLACE_DELETE;
        return status == TLLIB_SUCCESS            ? MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT
               : status == COMSYMB_REPLACE_DELETE ? MODIFY_STATUS_DELETE | MODIFY_STATUS_ABORT
                                                  : MODIFY_STATUS_ABORT;
    }
    // A cancel is recorded in the parameters, and comSymb_writeCell then returns at once without
    // calling finish.
    if (openPrompt(w) != ACTIONBUTTON_OK) {
        w.params->written = 0;
        w.params->cancelled = 1;
        return MODIFY_STATUS_ABORT;
    }
    // Set before the replacement is tried, so the choice counts as made even if building the cell
    // fails.
    w.params->cellChosen = 1;
    std::u16string name =
        w.c.useFeatureCell ? tlConv_fromNarrow(w.f->symbology.cellName) : tlConv_fromNarrow(ch.cCellNameA);
    int status = w.replace(name, &ch.scaleS, ch.iTrueScale != 0);
    if (status == TLLIB_SUCCESS) {
        w.params->written = 1;
        return MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT;
    }
    if (status == COMSYMB_REPLACE_DELETE) {
        w.params->written = 1;
        return MODIFY_STATUS_DELETE | MODIFY_STATUS_ABORT;
    }
    // Only this failure still needs a message here.
    if (status == COMSYMB_REPLACE_NOT_FOUND)
        tlDialog_openMessageBoxV(-119, MSGBOX_ICON_Warning, CELL_NOT_FOUND, name.c_str());
    return MODIFY_STATUS_ABORT;
}

// The feature's cell without a prompt; a cell in no library offers the
// prompt (interactive) or the remembered library (not).
int replaceWithFeatureCell(CellWrite& w, bool& goOn, bool& prompt)
{
    std::u16string name = tlConv_fromNarrow(w.f->symbology.cellName);
    int status = w.replace(name, &w.c.scale, tlCell_getActiveTrueScaleLock());
    if (status == TLLIB_SUCCESS || status == COMSYMB_REPLACE_DELETE) {
        w.params->written = 1;
        goOn = false;
        return status == TLLIB_SUCCESS ? MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT
                                       : MODIFY_STATUS_DELETE | MODIFY_STATUS_ABORT;
    }
    // Counts as failed until one of the ways below succeeds.
    w.params->written = 0;
    // Only a cell that no library holds has somewhere else to go; any other
    // failure was already told to the user.
    goOn = status == COMSYMB_REPLACE_NOT_FOUND;
    if (!goOn)
        return MODIFY_STATUS_ABORT;
    CONFORM_CHOOSE_CELL& ch = w.chooser();
    // OK asks the caller to open the prompt. Any other answer marks the change as cancelled, which
    // ends the writer before finish.
    if (w.interactive()) {
        int answer = tlDialog_openMessageBoxV(-112, MSGBOX_ICON_Warning, CELL_NOT_FOUND_ANYWHERE, name.c_str());
        if (answer == ACTIONBUTTON_OK)
            prompt = true;
        else
            w.params->cancelled = 1;
        // The user may browse for a library but must keep the feature's cell.
        ch.presets.iAllowAnyLib = 1;
        ch.presets.iAllowAnyCell = 0;
        std::strcpy(ch.cCellNameA, w.f->symbology.cellName);
        return MODIFY_STATUS_ABORT;
    }
    ch.presets.iAllowAnyLib = 1;
    ch.presets.iAllowAnyCell = 0;
    std::strcpy(ch.cCellNameA, w.f->symbology.cellName);
    // Without a user, the library remembered from an earlier choice is attached and the
    // replacement tried once more with the same name and scale.
    if (ch.cCellLibraryA[0] &&
        tlCell_attachLibrary(nullptr, tlConv_fromNarrow(ch.cCellLibraryA).c_str(), nullptr, false, false) ==
            TLLIB_SUCCESS &&
        w.replace(name, &w.c.scale, tlCell_getActiveTrueScaleLock()) == TLLIB_SUCCESS) {
        w.params->written = 1;
        goOn = false;
        return MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT;
    }
    // goOn is still true here, so comSymb_writeCell makes its last attempt through
    // replaceWithoutPrompt.
    return MODIFY_STATUS_ABORT;
}

// Picks the cell name by precedence: a choice already made in this rewrite, the feature's cell,
// the remembered name, and finally the element's own cell when it differs from its library.
int replaceWithoutPrompt(CellWrite& w)
{
    CONFORM_CHOOSE_CELL& ch = w.chooser();
    // If no case below applies the name stays empty, and comSymb_replaceCell then works on a copy
    // of the old cell, giving it the new scale and rotation.
    std::u16string name;
    const DPoint3d* scale = &w.c.scale;
    // Components after the first follow the user's earlier answer, with its scale, so that they
    // all match and nobody is asked twice.
    if (w.params->changed && w.params->cellChosen) {
        name = tlConv_fromNarrow(ch.cCellNameA);
        scale = &ch.scaleS;
    } else if (w.c.useFeatureCell) {
        name = tlConv_fromNarrow(w.f->symbology.cellName);
    } else if (w.writeName) {
        name = tlConv_fromNarrow(ch.cCellNameA);
    } else if (!w.c.source.empty()) {
        name = w.c.source;
    } else if (w.differsFromLibrary) {
        // The same cell is fetched again, which brings the element back in line with its library.
        name = tlConv_fromNarrow(w.e->cellName);
    }
    int status = w.replace(name, scale, ch.iTrueScale != 0);
    if (status == TLLIB_SUCCESS || status == COMSYMB_REPLACE_DELETE) {
        w.params->written = 1;
        return status == TLLIB_SUCCESS ? MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT
                                       : MODIFY_STATUS_DELETE | MODIFY_STATUS_ABORT;
    }
    w.params->written = 0;
    return MODIFY_STATUS_ABORT;
}

// The annotation bit of the new header, or the failure of a cell that
// could not be built.
int finish(CellWrite& w, int result)
{
    if (*w.out) {
        MSElement& header = (*w.out)->el;
        if (header.ehdr.type == ELMTYPE_CellHeader) {
            // The feature decides when its annotation switch is on; otherwise the new cell follows
            // the active annotation scale lock, not the old cell's state.
            bool on = w.f->annotationCellToggle ? (w.f->symbology.cellFlags & CELL_FLAG_ANNOTATION) != 0
                                                : tlParams_getActiveAnnotationScaleLock();
            if (on)
                header.cell3d.cellFlags |= CELL_HEADER_ANNOTATION;
            else
                header.cell3d.cellFlags &= static_cast<UInt16>(~CELL_HEADER_ANNOTATION);
        }
        return result;
    }
    // Shown only while written is still set; a step that cleared it has already dealt with the
    // failure.
    if (w.interactive() && w.params->written)
        tlDialog_openMessageBoxV(-97, MSGBOX_ICON_Warning, CELL_NOT_FOUND,
                                 tlConv_fromNarrow(w.f->symbology.cellName).c_str());
    *w.replaced = false;
    w.params->written = 0;
    return MODIFY_STATUS_FAILED;
}

}  // namespace

// Fills in the choices for source, scale and rotation, then takes one of three ways: the feature's
// cell directly, the prompt, or the replacement without a prompt. The ways that were not cancelled
// end in finish, which sets the annotation bit or reports that no cell was built.
int comSymb_writeCell(MSElement* element, MSElementDescr* descriptor, MSElementDescr** newDescriptor, bool* replaced,
                      SYMBOLOGY_WRITE_PARAMS* params, DgnModelRef* model, bool writeLevel, bool writeScale,
                      bool writeName, bool differsFromLibrary)
{
    if (!element || !descriptor || !newDescriptor || !replaced || !params || !params->feature ||
        !params->elementSymbology)
        return MODIFY_STATUS_ABORT;
    CellWrite w{element,    descriptor, newDescriptor,   replaced,
                params,     model,      params->feature, params->elementSymbology,
                writeLevel, writeScale, writeName,       differsFromLibrary};
    // If the scale cannot be read, 1 is used, which leaves sizes alone in chooseScale.
    if (mdlModelRef_getEffectiveAnnotationScale(model, &w.annotationScale) != SUCCESS)
        w.annotationScale = 1.0;
    *replaced = true;
    // The source comes first because chooseScale needs severalScales and chooseRotation needs
    // useFeatureCell from it.
    chooseSource(w);
    chooseScale(w);
    // Can only add a reason to ask; it never takes back one that chooseScale found.
    if (gSettings.dialog.conform.display.iPromptCellSettings && promptSettingsAsk(w))
        w.c.mustAsk = true;
    chooseRotation(w);
    if (w.f->levelToggle && writeLevel)
        w.c.levelName = tlConv_fromNarrow(w.f->symbology.levelName);

    int result = MODIFY_STATUS_ABORT;
    bool prompt = false, goOn = true;
    if (w.c.useFeatureCell && !w.c.mustAsk) {
        result = replaceWithFeatureCell(w, goOn, prompt);
        if (!goOn)
            return finish(w, result);
        // The user declined to browse for the missing cell, so nothing more is tried or shown.
        if (params->cancelled && !prompt)
            return result;
    } else {
        // Interactively, a missing name or an open value leads to the prompt. Otherwise only a
        // missing name does, and reuseAnswers prevents even that.
        prompt = (params->interactive && (w.c.mustChoose || w.c.mustAsk)) ||
                 (!params->interactive && w.c.mustChoose && !params->reuseAnswers);
    }
    if (prompt) {
        // Must run before runPrompt, which takes the scale and the cell name from the chooser
        // filled here.
        preparePrompt(w);
        result = runPrompt(w);
        if (params->cancelled)
            return result;
    } else if (goOn) {
        result = replaceWithoutPrompt(w);
    }
    return finish(w, result);
}
