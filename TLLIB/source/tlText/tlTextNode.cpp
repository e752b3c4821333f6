// tlTextNode: text nodes and enter-data fields.
#include "tlTextNode.h"
#if TRELVAMOND_V8I
#include <string>

#include "mdlTextBuffer.h"
#endif

#include <cstdlib>
#include <cstring>
#include <vector>

#include "dlmSystem.h"
#include "mdlElmdscr.h"
#include "mdlStringList.h"
#include "tlDgnFile.h"
#include "tlTChar.h"
#include "tlText.h"

namespace {

// The length is in TChar units without the terminator, so the source can be a slice of a longer
// buffer. Null means memory ran out, which the callers turn into an error.
TChar* heapCopy(const TChar* text, size_t length)
{
    TChar* copy = static_cast<TChar*>(malloc((length + 1) * sizeof(TChar)));
    if (copy) {
        std::memcpy(copy, text, length * sizeof(TChar));
        copy[length] = 0;
    }
    return copy;
}

}  // namespace

#if TRELVAMOND_V8I
// The lines of a buffer as heap copies, through the host's conversion of a
// text buffer into a string array (not exported): 0 when at least one was
// stored.
static int tlTextNode_splitBufferToStrings(const TChar* buffer, std::vector<TChar*>& lines)
{
    StringList* members = mdlTextBuffer_toStringList(buffer);
    if (!members)
        return TLLIB_ERROR;
    for (int i = 0; i < mdlStringList_size(members); ++i) {
        const WChar* member = nullptr;
        mdlStringList_getMember(&member, nullptr, members, i);
        // The copy outlives the list, which is destroyed before returning. A null member counts as
        // a failure, just like a failed copy.
        TChar* line = member ? heapCopy(member, std::char_traits<TChar>::length(member)) : nullptr;
        if (!line) {
            mdlStringList_destroy(members);
            return TLLIB_ERROR;
        }
        lines.push_back(line);
    }
    mdlStringList_destroy(members);
    return lines.empty() ? TLLIB_ERROR : TLLIB_SUCCESS;
}
#else
// The lines of a buffer as heap copies (not exported): 0 when at least one
// was stored.
static int tlTextNode_splitBufferToStrings(const TChar* buffer, std::vector<TChar*>& lines)
{
    if (!buffer)
        return TLLIB_ERROR;
    const TChar* start = buffer;
    bool first = true;
    // The loop has no end condition because the terminating 0 must still close a line before the
    // scan stops. "\nA\n\nB" gives "A", "\n" and "B"; "A\n" gives "A" and "\n", since the empty
    // stretch before the terminator counts as a line too.
    for (const TChar* p = buffer;; ++p) {
        if (*p != u'\n' && *p != 0)
            continue;
        size_t length = static_cast<size_t>(p - start);
        TChar* line = nullptr;
        // An empty line is stored as "\n" and not as an empty text because
        // tlTextNode_createWithStringsWide stops at the first empty string and would drop the
        // lines after it.
        if (length > 0)
            line = heapCopy(start, length);
        else if (!first)
            line = heapCopy(u"\n", 1);
        if (length > 0 || !first) {
            // Lines stored so far stay in the vector; tlTextNode_buildFromBuffer frees them.
            if (!line)
                return TLLIB_ERROR;
            lines.push_back(line);
        }
        first = false;
        if (*p == 0)
            break;
        start = p + 1;
    }
    return lines.empty() ? TLLIB_ERROR : TLLIB_SUCCESS;
}
#endif

// Splits the buffer, converts the lines to MSWideChar strings and passes these to
// tlTextNode_createWithStringsWide. Both string arrays are released here whatever the outcome.
int tlTextNode_buildFromBuffer(MSElementDescr** out, const MSElement* templateEl, const TChar* buffer, int* lineCount,
                               const DPoint3d* origin, const RotMatrix* rotation, const TextSizeParam* size,
                               const TextParamWide* params, const TextEDParam* ed)
{
    std::vector<TChar*> lines;
    int status = tlTextNode_splitBufferToStrings(buffer, lines);
    // Set before the status is tested, so after a failed split it holds the number of lines stored
    // up to then.
    if (lineCount)
        *lineCount = static_cast<int>(lines.size());
    if (status != TLLIB_SUCCESS) {
        tlText_freeStringArray(lines.data(), static_cast<int>(lines.size()));
        return status;
    }
    int count = static_cast<int>(lines.size());
    MSWideChar** wide = nullptr;
    status = tlText_createWideStringArray(const_cast<const TChar**>(lines.data()), &wide, count);
    if (status == TLLIB_SUCCESS) {
        status = tlTextNode_createWithStringsWide(out, templateEl, const_cast<const MSWideChar**>(wide), count, origin,
                                                  rotation, size, params, ed);
        if (status == SUCCESS && out && *out) {
            // Changes the element's bytes directly, in the descriptor's first element only; the
            // validation has to come after this change.
            std::memset((*out)->el.bytes + ELMOFF_Color, 0, 4);
            mdlElmdscr_validate(*out, tlDgnFile_getActiveModel());
        }
    }
    if (wide)
        tlText_destroyWideStringArray(&wide, count);
    tlText_freeStringArray(lines.data(), count);
    return status;
}

int tlTextNode_createWithStringsWide(MSElementDescr** out, const MSElement* templateEl, const MSWideChar** strings,
                                     int count, const DPoint3d* origin, const RotMatrix* rotation,
                                     const TextSizeParam* size, const TextParamWide* params, const TextEDParam* ed)
{
    if (!out || !strings)
        return TLLIB_ERROR;
    // {"A", "B", "", "C"} with count 4 gives used 2. The count is tested first so that nothing
    // past the array is read.
    int used = 0;
    while (used < count && strings[used] && strings[used][0])
        ++used;
    StringList* list = mdlStringList_create(used, 0);
    if (!list)
        return TLLIB_ERROR;
    for (int i = 0; i < used; ++i)
        mdlStringList_setMember(list, i, strings[i], nullptr);
    int status = mdlTextNode_createWithStrings(out, templateEl, list, origin, rotation, size, params, ed,
                                               tlDgnFile_getActiveModel());
    mdlStringList_destroy(list);
    return status;
}

bool tlTextNode_areEDFieldsBlank(const TChar* text, const TextEDField* fields, int count)
{
    if (!fields || count < 1)
        return true;
    if (!text)
        return true;
    size_t length = tlTChar_strlen(text);
    TChar fill = mdlText_getEDFillChar();
    for (int f = 0; f < count; ++f) {
        // Starts count from 1. A start of 0 is skipped because the unsigned subtraction below
        // would wrap to a huge index.
        if (fields[f].start < 1)
            continue;
        // Start 3 and len 2 cover text[2] and text[3]. The part of a field beyond the end of the
        // text is not examined and so counts as blank.
        for (size_t i = fields[f].start - 1u; i < fields[f].start - 1u + fields[f].len && i < length; ++i)
            if (text[i] != fill && text[i] != u' ' && text[i] != 0)
                return false;
    }
    return true;
}

int tlTextNode_countEDFields(const TextEDParam* params, int count)
{
    int sum = 0;
    for (int i = 0; params && i < count; ++i)
        if (params[i].edField && params[i].numEDFields > 0)
            sum += params[i].numEDFields;
    return sum;
}

namespace {

// State of one descriptor walk: entries has room for count items and next is the index to fill
// next, never above count.
struct EDWalk
{
    TextEDParam* entries;
    int count;
    int next;
};

int collectFields(MSElementDescr* d, void* arg)
{
    EDWalk* walk = static_cast<EDWalk*>(arg);
    if (d->el.buf[0] != ELMTYPE_Text) {
        // Headers of nodes are walked through; anything else stops the walk.
        return d->el.buf[0] == ELMTYPE_TextNode ? 0 : TLLIB_ERROR;
    }
    if (walk->next >= walk->count)
        return TLLIB_ERROR;
    TextEDParam ed{0, nullptr};
    if (mdlText_extract(nullptr, -1, nullptr, nullptr, nullptr, nullptr, &ed, &d->el) != SUCCESS)
        return TLLIB_ERROR;
    // A slot is taken only after a successful extraction, and a text without fields takes one too,
    // so entry i belongs to the i-th text element visited.
    TextEDParam& entry = walk->entries[walk->next++];
    entry.numEDFields = ed.numEDFields;
    entry.edField = nullptr;
    if (ed.numEDFields > 0) {
        // The fields move into malloc memory because tlTextNode_freeEDFields releases them with
        // free, while the extracted array goes back through dlmSystem_mdlFree.
        entry.edField = static_cast<TextEDField*>(malloc(sizeof(TextEDField) * static_cast<size_t>(ed.numEDFields)));
        if (entry.edField)
            std::memcpy(entry.edField, ed.edField, 3 * static_cast<size_t>(ed.numEDFields));
    }
    dlmSystem_mdlFree(ed.edField);
    return 0;
}

}  // namespace

int tlTextNode_extractEDFields(MSElementDescr* descriptor, TextEDParam** out, int count)
{
    if (!descriptor || !out || count < 1)
        return TLLIB_ERROR;
    // Zeroed memory leaves edField null in entries the walk does not reach. The array is handed
    // out before the walk and is not freed when the walk fails, so the caller must free it in that
    // case too.
    TextEDParam* entries = static_cast<TextEDParam*>(calloc(static_cast<size_t>(count), sizeof(TextEDParam)));
    if (!entries)
        return TLLIB_ERROR;
    *out = entries;
    EDWalk walk{entries, count, 0};
    return mdlElmdscr_operation(descriptor, collectFields, &walk, ELMDSCR_OP_Headers | ELMDSCR_OP_Components) == 0
               ? TLLIB_SUCCESS
               : TLLIB_ERROR;
}

int tlTextNode_freeEDFields(TextEDParam** params, int count)
{
    if (!params || !*params)
        return TLLIB_ERROR;
    // The count must not exceed the one given to tlTextNode_extractEDFields; free accepts the null
    // pointers of entries without fields.
    for (int i = 0; i < count; ++i)
        free((*params)[i].edField);
    free(*params);
    *params = nullptr;
    return TLLIB_SUCCESS;
}
