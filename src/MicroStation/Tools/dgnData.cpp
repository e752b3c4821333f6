// dgnData: the branding, drawing-scale and multi-scale records of design files.
#include "dgnData.h"

#include "dlmSystem.h"
#include "tlData.h"
#include "tlTChar.h"

namespace {

constexpr UInt16 DOUBLE_LENGTH = 8;

bool isGiven(const TChar* text) { return text != nullptr; }

// One item's head: its tag and its length field. False when the block ends
// before the head does.
bool readItemHead(int* tag, UInt16* length, const byte* block, UInt32* offset, UInt32 blockLength)
{
    byte tagByte = 0;
    // The head is read through a local offset, and the caller's offset moves only once both parts
    // are in. A block that ends inside the head leaves *offset where it was.
    UInt32 at = *offset;
    if (tlData_decodeByteArray(&tagByte, &at, block, 1, blockLength) != TLLIB_SUCCESS)
        return false;
    if (tlData_decodeUnsignedShort(length, block, &at, blockLength) != TLLIB_SUCCESS)
        return false;
    *tag = tagByte;
    *offset = at;
    return true;
}

// Clears the holder as well as freeing it, so that the old pointer cannot be read or freed a
// second time through it.
void freeText(TChar** text)
{
    dlmSystem_mdlFree(*text);
    *text = nullptr;
}

// The model's block of the id, read whole; null when there is none.
byte* readBlock(UInt32* length, int id, DgnModelRef* model)
{
    *length = 0;
    return tlData_ConstructRawDataFromFile(length, id, model);
}

}  // namespace

// ---- building ------------------------------------------------------------------------

void dgnData_appendTextItem(byte** block, UInt32* length, const TChar* text, int tag)
{
    if (!block || !length || !text)
        return;
    // The converted text first, so that the length field holds its bytes.
    byte* converted = nullptr;
    UInt32 convertedLength = 0;
    tlData_insertString(&converted, &convertedLength, text);
    if (!converted)
        return;
    // A text the length field cannot count is left out whole rather than
    // written with a length that would misplace every item after it.
    if (convertedLength == 0 || convertedLength - 1 > 0xFFFF) {
        // Nothing has been added to the block yet, so leaving here puts no head without a value
        // into the record. The longest text that passes converts to 65,536 bytes with its NUL.
        dlmSystem_mdlFree(converted);
        return;
    }
    // The converted length counts the closing NUL, the length field does not. Single-byte "abc"
    // converts to 4 bytes: the field says 3, the value takes 3 + 1 bytes, and the whole item 1 + 2
    // + 4 = 7.
    UInt16 bytes = static_cast<UInt16>(convertedLength - 1);
    tlData_insertByte(block, length, tag);
    tlData_insertUnsignedShort(block, length, &bytes);
    if (*block)
        tlData_insertByteArray(block, length, converted, static_cast<UInt32>(bytes) + 1);
    dlmSystem_mdlFree(converted);
}

void dgnData_buildScaleRecord(const double* scale, const TChar* list, byte** block, UInt32* length)
{
    if (!block || !length)
        return;
    // A scale item takes 1 + 2 + 8 = 11 bytes. With neither a scale nor a list the block stays as
    // it came in, which storeScaleRecord relies on to tell that there is nothing to store.
    if (scale) {
        const UInt16 eight = DOUBLE_LENGTH;
        tlData_insertByte(block, length, DGNDATA_TAG_SCALE);
        tlData_insertUnsignedShort(block, length, &eight);
        tlData_insertDouble(block, length, scale);
    }
    if (list)
        dgnData_appendTextItem(block, length, list, DGNDATA_TAG_MULTI_SCALE);
}

void dgnData_buildDisciplineRecord(const TChar* standard, const TChar* discipline, const TChar* database,
                                   const TChar* tableNames, const TChar* dictVersions, const TChar* modified,
                                   const TChar* checksums, byte** block, UInt32* length)
{
    // The order of this array is the order of the items in the record, tags 3 to 9. The standard
    // is the first parameter but has the highest tag, so it comes last.
    const struct
    {
        int tag;
        const TChar* text;
    } items[] = {
        {DGNDATA_TAG_DISCIPLINE, discipline},  {DGNDATA_TAG_DATABASE, database},
        {DGNDATA_TAG_TABLE_NAMES, tableNames}, {DGNDATA_TAG_DICT_VERSIONS, dictVersions},
        {DGNDATA_TAG_MODIFIED, modified},      {DGNDATA_TAG_CHECKSUMS, checksums},
        {DGNDATA_TAG_STANDARD, standard},
    };
    for (const auto& item : items)
        if (isGiven(item.text))
            dgnData_appendTextItem(block, length, item.text, item.tag);
}

// ---- reading -------------------------------------------------------------------------

TChar* dgnData_readTextItem(const byte* block, UInt32* offset, UInt32 blockLength, UInt16 length)
{
    if (!block || !offset)
        return nullptr;
    // Widened to int before the addition: a length field of 65,535 gives 65,536 units, which 16
    // bits could not hold.
    const int size = static_cast<int>(length) + 1;
    TChar* text = static_cast<TChar*>(dlmSystem_mdlCalloc(static_cast<size_t>(size), sizeof(TChar)));
    if (!text)
        return nullptr;
    // A result of 0 means that no text could be decoded. The buffer is released here, and both
    // walkers end at the null they get.
    if (tlData_decodeString(text, block, offset, size, blockLength) == 0) {
        dlmSystem_mdlFree(text);
        return nullptr;
    }
    return text;
}

void dgnData_cutScaleList(TChar* list, int maxChars)
{
    if (!list || maxChars < 0)
        return;
    const int n = static_cast<int>(tlTChar_strlen(list));
    if (n <= maxChars)
        return;
    // The last separator at or before the limit ends the last whole member.
    int cut = maxChars;
    // The list is longer than maxChars, so list[maxChars] is still a character of it, and a
    // separator exactly there keeps the member before it whole. "1,20,300" with a limit of 6 goes
    // back from index 6 to the comma at 4 and leaves "1,20"; a limit of 4 gives the same. Without
    // a separator the cut reaches 0 and the list becomes empty.
    while (cut > 0 && list[cut] != u',')
        --cut;
    while (cut > 0 && (list[cut - 1] == u' ' || list[cut - 1] == u'\t'))
        --cut;
    list[cut] = 0;
}

void dgnData_readScaleItems(double* scale, TChar* list, const byte* block, UInt32 length, int* found)
{
    // Collects the bits for *found. A break further down ends the walk but keeps the bits and
    // values of the items before it, so a damaged tail does not lose what was already read.
    int read = 0;
    UInt32 offset = 0;
    int tag = 0;
    UInt16 itemLength = 0;
    while (block && offset < length && readItemHead(&tag, &itemLength, block, &offset, length)) {
        if (tag == DGNDATA_TAG_SCALE) {
            // Decoded into a local first, so that *scale changes only for a complete number. Bit 1
            // is set even when the caller passed no scale pointer.
            double value = 0.0;
            if (tlData_decodeDouble(&value, block, &offset, length) != TLLIB_SUCCESS)
                break;
            if (scale)
                *scale = value;
            read |= 1;
        } else if (tag == DGNDATA_TAG_MULTI_SCALE) {
            TChar* text = dgnData_readTextItem(block, &offset, length, itemLength);
            if (!text)
                break;
            if (list) {
                // The cut must come before the copy: the copy's limit of 255 characters alone
                // could split a number and leave a different, valid-looking scale at the end.
                dgnData_cutScaleList(text, DGNDATA_MULTISCALE_SIZE - 1);
                tlTChar_copyN(list, text, DGNDATA_MULTISCALE_SIZE - 1);
            }
            dlmSystem_mdlFree(text);
            read |= 2;
        } else {
            break;  // not an item of this record
        }
    }
    if (found)
        *found = read;
}

int dgnData_readDisciplineItems(TChar** outputs[7], const byte* block, UInt32 length)
{
    int read = 0;
    // Marks the outputs this walk has filled. Only those are freed when an item repeats, so a
    // pointer the caller left in its holder is never released here.
    bool seen[7] = {};
    UInt32 offset = 0;
    int tag = 0;
    UInt16 itemLength = 0;
    while (block && offset < length && readItemHead(&tag, &itemLength, block, &offset, length)) {
        if (tag < DGNDATA_TAG_DISCIPLINE || tag > DGNDATA_TAG_STANDARD)
            break;
        TChar* text = dgnData_readTextItem(block, &offset, length, itemLength);
        if (!text)
            break;
        // Tags 3 to 9 map to indexes 0 to 6; the range test above keeps the index within both
        // arrays.
        const int index = tag - DGNDATA_TAG_DISCIPLINE;
        TChar** out = outputs ? outputs[index] : nullptr;
        if (out) {
            // A repeated item: the later value wins.
            if (seen[index])
                freeText(out);
            *out = text;
            seen[index] = true;
        } else {
            // An item nobody asked for is still decoded, because that is what moves the offset to
            // the next item, and it still counts in the result.
            dlmSystem_mdlFree(text);
        }
        ++read;
    }
    return read;
}

// ---- the branding record -------------------------------------------------------------

int dgnData_storeDisciplineInDGN(const TChar* standard, const TChar* discipline, const TChar* database,
                                 const TChar* tableNames, const TChar* dictVersions, const TChar* modified,
                                 const TChar* checksums)
{
    byte* block = nullptr;
    UInt32 length = 0;
    dgnData_buildDisciplineRecord(standard, discipline, database, tableNames, dictVersions, modified, checksums, &block,
                                  &length);
    // No block means that all seven texts were null or that none of them could be added. The
    // record already in the model is then left alone.
    if (!block || length == 0) {
        dlmSystem_mdlFree(block);
        return TLLIB_ERROR;
    }
    tlData_StoreDataInDesignFile(DGNDATA_ID_DISCIPLINE, block, length);
    dlmSystem_mdlFree(block);
    return TLLIB_SUCCESS;
}

int dgnData_readDisciplineFromDGN(DgnModelRef* model, TChar** standard, TChar** discipline, TChar** database,
                                  TChar** tableNames, TChar** dictVersions, TChar** modified, TChar** checksums,
                                  int* isDiscipline)
{
    UInt32 length = 0;
    byte* block = readBlock(&length, DGNDATA_ID_DISCIPLINE, model);
    if (!block)
        return TLLIB_ERROR;
    // Must stay in tag order, discipline (3) to standard (9), since dgnData_readDisciplineItems
    // indexes it by tag - 3.
    TChar** outputs[7] = {discipline, database, tableNames, dictVersions, modified, checksums, standard};
    bool asked = false;
    for (TChar** out : outputs)
        asked = asked || out != nullptr;
    // With no text asked for, the call only tests whether the record exists; isDiscipline is not
    // touched.
    if (!asked) {
        dlmSystem_mdlFree(block);
        return TLLIB_SUCCESS;
    }
    // The items land in fresh holders, so that an output the record lacks
    // stays as the caller left it.
    TChar* texts[7] = {};
    TChar** holders[7];
    for (int i = 0; i < 7; ++i)
        holders[i] = outputs[i] ? &texts[i] : nullptr;
    const int read = dgnData_readDisciplineItems(holders, block, length);
    dlmSystem_mdlFree(block);
    // Ownership of each text passes to the caller. The pointer an output held before is
    // overwritten, not freed.
    for (int i = 0; i < 7; ++i)
        if (outputs[i] && texts[i])
            *outputs[i] = texts[i];

    // Looks at the outputs, not at the record: an output the record lacks still holds the caller's
    // own pointer, which is dereferenced here. Callers therefore start their pointers at null or
    // at a valid text.
    if (isDiscipline) {
        if (discipline && *discipline && **discipline)
            *isDiscipline = 1;
        else if (database && *database && **database)
            *isDiscipline = 0;
    }
    // Counts every item read, so the result can be 0 although none of the texts asked for was in
    // the record.
    return read > 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int dgnData_deleteAllDisciplineDataInDGN()
{
    tlData_detachAllData(DGNDATA_ID_DISCIPLINE);
    return TLLIB_SUCCESS;
}

// ---- the drawing-scale and multi-scale records -----------------------------------------

namespace {

// Shared by both scale records, which differ in their id and in which of scale and list is given.
// A list too long for its length field adds no item, so the block stays empty and the call fails
// with nothing stored.
int storeScaleRecord(int id, const double* scale, const TChar* list)
{
    byte* block = nullptr;
    UInt32 length = 0;
    dgnData_buildScaleRecord(scale, list, &block, &length);
    if (!block || length == 0) {
        dlmSystem_mdlFree(block);
        return TLLIB_ERROR;
    }
    tlData_StoreDataInDesignFile(id, block, length);
    dlmSystem_mdlFree(block);
    return TLLIB_SUCCESS;
}

// Reads the scale record of the id; the bits of what was found.
int readScaleRecord(int id, double* scale, TChar* list, DgnModelRef* model)
{
    UInt32 length = 0;
    byte* block = readBlock(&length, id, model);
    if (!block)
        return 0;
    int found = 0;
    dgnData_readScaleItems(scale, list, block, length, &found);
    dlmSystem_mdlFree(block);
    return found;
}

}  // namespace

int dgnData_storeDrawingScaleInDGN(double scale) { return storeScaleRecord(DGNDATA_ID_DRAWING_SCALE, &scale, nullptr); }

int dgnData_readDrawingScaleFromDGN(double* scale, DgnModelRef* model)
{
    if (!scale)
        return TLLIB_ERROR;
    // The local keeps the caller's *scale unchanged unless bit 1 reports a scale item.
    double value = 0.0;
    if ((readScaleRecord(DGNDATA_ID_DRAWING_SCALE, &value, nullptr, model) & 1) == 0)
        return TLLIB_ERROR;
    *scale = value;
    return TLLIB_SUCCESS;
}

int dgnData_deleteDrawingScaleInDGN()
{
    tlData_detachAllData(DGNDATA_ID_DRAWING_SCALE);
    return TLLIB_SUCCESS;
}

int dgnData_storeMultiScaleInDGN(const TChar* list)
{
    if (!list)
        return TLLIB_ERROR;
    return storeScaleRecord(DGNDATA_ID_MULTI_SCALE, nullptr, list);
}

int dgnData_readMultiScaleFromDGN(TChar* list, DgnModelRef* model)
{
    if (!list)
        return TLLIB_ERROR;
    // Read into a local so that the caller's buffer stays untouched without a list item. The value
    // arrives already cut to 255 characters, so the copy below shortens nothing.
    TChar value[DGNDATA_MULTISCALE_SIZE] = {};
    if ((readScaleRecord(DGNDATA_ID_MULTI_SCALE, nullptr, value, model) & 2) == 0)
        return TLLIB_ERROR;
    tlTChar_copyN(list, value, DGNDATA_MULTISCALE_SIZE - 1);
    return TLLIB_SUCCESS;
}

int dgnData_deleteMultiScaleInDGN()
{
    tlData_detachAllData(DGNDATA_ID_MULTI_SCALE);
    return TLLIB_SUCCESS;
}
