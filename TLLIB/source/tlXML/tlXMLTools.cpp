// tlXMLTools: SQL descriptors from XML, type maps, key/value lists (see
// tlXMLTools.h).
#include "tlXMLTools.h"

#include <cstring>
#include <vector>

#include "dlmSystem.h"
#include "hostStrings.h"
#include "mdlXMLDomElement.h"
#include "mdlXMLDomNode.h"
#include "tlConv.h"
#include "tlMisc.h"
#include "tlTChar.h"
#include "tlXMLDomElement.h"

namespace {

// Returned by tlXMLTools_fillSQLDataFromNode for unusable arguments, failed allocation and a row
// without matching columns alike.
constexpr int kNoRow = 1;
constexpr int kMaxName = 256;

// Null becomes an empty heap text, so the result can be owned and freed like any other copy.
WChar* copyText(const WChar* text) { return dlmSystem_wcsdup(text ? text : u""); }

// Adds an entry with a wide key; the value is copied when given.
int addEntry(TLLIB_XMLKeyValues* list, const WChar* key, const WChar* value)
{
    if (!list || !key)
        return TLLIB_ERROR;
    size_t n = static_cast<size_t>(list->count);
    // The texts are copied before the arrays are touched, so running out of memory here leaves the
    // list as it was.
    WChar* k = dlmSystem_wcsdup(key);
    WChar* v = value ? dlmSystem_wcsdup(value) : nullptr;
    // A null value is legal and is stored as null; only a copy that was asked for and failed
    // counts as an error.
    if (!k || (value && !v)) {
        dlmSystem_mdlFree(k);
        dlmSystem_mdlFree(v);
        return TLLIB_ERROR;
    }
    // Each array grows on its own; the count moves only when all three have
    // room, so a failure leaves a consistent list.
    auto* types = static_cast<Int32*>(dlmSystem_mdlRealloc(list->types, (n + 1) * sizeof(Int32)));
    // Growing may move the block and end the old pointer's life, so each new pointer is stored at
    // once. Waiting until all three had grown would leave the list with a dead pointer if a later
    // one failed.
    if (types)
        list->types = types;
    auto* keys = types ? static_cast<WChar**>(dlmSystem_mdlRealloc(list->keys, (n + 1) * sizeof(WChar*))) : nullptr;
    if (keys)
        list->keys = keys;
    auto* values = keys ? static_cast<WChar**>(dlmSystem_mdlRealloc(list->values, (n + 1) * sizeof(WChar*))) : nullptr;
    if (values)
        list->values = values;
    if (!values) {
        dlmSystem_mdlFree(k);
        dlmSystem_mdlFree(v);
        return TLLIB_ERROR;
    }
    // Values reach the list as text, numbers included, so each entry gets the wide text type.
    // Export later passes this type along with the value.
    list->types[n] = XMLDATATYPE_WideString;
    list->keys[n] = k;
    list->values[n] = v;
    list->count = static_cast<Int64>(n + 1);
    return TLLIB_SUCCESS;
}

int addNarrowKey(TLLIB_XMLKeyValues* list, const char* name, const WChar* value)
{
    if (!list || !name)
        return TLLIB_ERROR;
    return addEntry(list, tlConv_fromNarrow(name).c_str(), value);
}

// Reads a name into a fixed buffer. The flag tells a failed read from an empty name, as both
// return an empty string.
WString nodeName(CXmlNode* node, bool& ok)
{
    WChar name[kMaxName + 1];
    int size = kMaxName + 1;
    ok = mdlXMLDomNode_getName(node, name, &size) == SUCCESS;
    return ok ? WString(name) : WString();
}

// The node's value: read into 1,024 characters, or into the reported length
// plus one when longer.
bool nodeValue(CXmlNode* node, WString& value)
{
    std::vector<WChar> buffer(1024);
    int size = 1024;
    int length = 0;
    if (mdlXMLDomNode_getValue(node, nullptr, &length) != SUCCESS)
        return false;
    // A length of 1023 still fits the first buffer with its terminator; 1024 does not, and the
    // buffer grows to 1025.
    if (length >= 1024) {
        buffer.resize(static_cast<size_t>(length) + 1);
        size = length + 1;
    }
    if (mdlXMLDomNode_getValue(node, buffer.data(), &size) != SUCCESS)
        return false;
    // The second read has turned size from the capacity into the length read, which sets how much
    // is taken over.
    value.assign(buffer.data(), static_cast<size_t>(size));
    return true;
}

bool hasChildElements(CXmlNode* node)
{
    CXmlNodeList* children = nullptr;
    if (mdlXMLDomNode_getChildNodes(&children, node) != SUCCESS)
        return false;
    bool found = false;
    for (int i = 0; i < mdlXMLDomNodeList_getCount(children) && !found; ++i) {
        CXmlNode* c = nullptr;
        // Text and comment nodes do not count, so an element holding just text is reported as
        // having no child elements.
        if (mdlXMLDomNodeList_getNode(&c, children, i) == SUCCESS)
            found = mdlXMLDomNode_getNodeType(c) == XMLNODE_Element;
        mdlXMLDomNode_free(c);
    }
    mdlXMLDomNodeList_free(children);
    return found;
}

// Adds the attributes of an element; true when it has any.
bool addAttributes(TLLIB_XMLKeyValues* list, CXmlNode* element)
{
    CXmlNodeList* attributes = nullptr;
    if (mdlXMLDomNode_getAttributes(&attributes, element) != SUCCESS)
        return false;
    int count = mdlXMLDomNodeList_getCount(attributes);
    for (int i = 0; i < count; ++i) {
        CXmlNode* a = nullptr;
        if (mdlXMLDomNodeList_getNode(&a, attributes, i) != SUCCESS)
            continue;
        bool ok = false;
        WString key = nodeName(a, ok);
        WString value;
        if (ok && nodeValue(a, value))
            addEntry(list, key.c_str(), value.c_str());
        mdlXMLDomNode_free(a);
    }
    mdlXMLDomNodeList_free(attributes);
    // The number of attributes decides, not the number of entries added. An element whose
    // attributes could not be read still returns true, and the import then does not take its text
    // instead.
    return count > 0;
}

}  // namespace

// ---- SQL descriptors ------------------------------------------------------------------

int tlXMLTools_allocateSQLDataT(MS_sqlda* d)
{
    if (!d || d->numColumns <= 0)
        return TLLIB_ERROR;
    size_t n = static_cast<size_t>(d->numColumns);
    void* arrays[7];
    bool ok = true;
    for (void*& a : arrays) {
        // Eight bytes per column are enough for a pointer as well as for an Int16, so one size
        // serves all seven arrays: 3 columns give blocks of 24 bytes. The zeros make names and
        // values null until they are filled.
        a = dlmSystem_mdlCalloc(n, 8);
        ok = ok && a;
    }
    // It is all or nothing: the descriptor's pointers are set only once every array exists, and a
    // failure releases those already made.
    if (!ok) {
        for (void* a : arrays)
            dlmSystem_mdlFree(a);
        return TLLIB_ERROR;
    }
    d->name = static_cast<WChar**>(arrays[0]);
    d->value = static_cast<WChar**>(arrays[1]);
    d->type = static_cast<Int16*>(arrays[2]);
    d->length = static_cast<Int16*>(arrays[3]);
    d->scale = static_cast<Int16*>(arrays[4]);
    d->precision = static_cast<Int16*>(arrays[5]);
    d->nullable = static_cast<Int16*>(arrays[6]);
    return TLLIB_SUCCESS;
}

int tlXMLTools_freeSQLDataT(MS_sqlda* d)
{
    if (!d)
        return TLLIB_ERROR;
    // The texts go first, while the arrays that point to them still exist. The column count must
    // still be the one the arrays were made with.
    for (int i = 0; i < d->numColumns; ++i) {
        if (d->name)
            dlmSystem_mdlFree(d->name[i]);
        if (d->value)
            dlmSystem_mdlFree(d->value[i]);
    }
    dlmSystem_mdlFree(d->name);
    dlmSystem_mdlFree(d->value);
    dlmSystem_mdlFree(d->type);
    dlmSystem_mdlFree(d->length);
    dlmSystem_mdlFree(d->scale);
    dlmSystem_mdlFree(d->precision);
    dlmSystem_mdlFree(d->nullable);
    // Clearing the count and the pointers keeps a second call from freeing the same blocks again.
    std::memset(static_cast<void*>(d), 0, sizeof *d);
    return TLLIB_SUCCESS;
}

// Fills one descriptor from the current row and moves the cursor on. The caller's row handle is
// freed and replaced by the next row element, or null at the end. A row without matches returns 1
// with the cursor already moved, so the end of the rows shows in the null handle and not in the
// result. The early returns leave the row where it was.
int tlXMLTools_fillSQLDataFromNode(MS_sqlda* out, const MS_sqlda* columns, CXmlNode** row, CXmlNodeList* rows)
{
    if (!rows || !out || !columns || !row || !*row)
        return kNoRow;
    if (!columns->name)
        return kNoRow;
    // The old contents are cleared without being freed, so the descriptor must not own anything
    // when it is passed in.
    std::memset(static_cast<void*>(out), 0, sizeof *out);
    out->numColumns = columns->numColumns;
    if (tlXMLTools_allocateSQLDataT(out) != TLLIB_SUCCESS) {
        std::memset(static_cast<void*>(out), 0, sizeof *out);
        return kNoRow;
    }
    int filled = 0;
    CXmlNodeList* children = nullptr;
    if (mdlXMLDomNode_getChildNodes(&children, *row) == SUCCESS) {
        int count = mdlXMLDomNodeList_getCount(children);
        for (int c = 0; c < count; ++c) {
            CXmlNode* child = nullptr;
            if (mdlXMLDomNodeList_getNode(&child, children, c) != SUCCESS)
                continue;
            bool ok = false;
            WString name = nodeName(child, ok);
            if (ok && mdlXMLDomNode_getNodeType(child) == XMLNODE_Element) {
                for (int j = 0; j < columns->numColumns; ++j) {
                    // Names are compared with case, and columns without a name are passed over.
                    // Since the search stops at the first match, a second column of the same name
                    // stays unfilled.
                    if (!columns->name[j] || name != columns->name[j])
                        continue;
                    MSWChar* value = nullptr;
                    tlXMLDomElement_getValueMSWCharP(&value, child);
                    // An empty or unreadable value becomes an empty text, which keeps it apart
                    // from a column the row did not have, whose value stays null.
                    if (!value)
                        value = copyText(u"");
                    // A repeated child replaces the earlier one's value.
                    dlmSystem_mdlFree(out->name[j]);
                    dlmSystem_mdlFree(out->value[j]);
                    out->name[j] = copyText(columns->name[j]);
                    out->value[j] = value;
                    out->type[j] = columns->type ? columns->type[j] : 0;
                    out->scale[j] = 0;
                    out->precision[j] = 0;
                    out->nullable[j] = 0;
                    // Repeated children are counted again, which does no harm because the count is
                    // only tested for zero.
                    ++filled;
                    break;
                }
            }
            mdlXMLDomNode_free(child);
        }
        mdlXMLDomNodeList_free(children);
    }
    // Move on to the next row element of the list.
    mdlXMLDomNode_free(*row);
    *row = nullptr;
    CXmlNode* next = nullptr;
    // The list holds the position, so the first row must come from the same walk over this list.
    // Nodes that are not elements, such as white space between rows, are freed and skipped.
    while (mdlXMLDomNodeList_getNextNode(&next, rows) == SUCCESS) {
        if (mdlXMLDomNode_getNodeType(next) == XMLNODE_Element) {
            *row = next;
            break;
        }
        mdlXMLDomNode_free(next);
    }
    if (filled == 0) {
        // Frees the empty arrays and clears the descriptor, so the caller has nothing to release
        // for this row.
        tlXMLTools_freeSQLDataT(out);
        return kNoRow;
    }
    return TLLIB_SUCCESS;
}

// ---- type codes --------------------------------------------------------------------

int tlXMLTools_getDBTypeFromXmlType(int xmlType)
{
    // Several codes share one result, so a round trip may not restore the code. 5 gives 2 and
    // comes back as 5, but 8 gives 4 and comes back as 3.
    switch (xmlType) {
    case 3:
    case 4:
    case 6:
    case 8:
    case 9: return 4;
    case 5: return 2;
    case 7: return 3;
    default: return 1;
    }
}

int tlXMLTools_getXmlTypeFromDBType(int dbType)
{
    switch (dbType) {
    case 1: return 2;
    case 2: return 5;
    case 3: return 7;
    case 4: return 3;
    // This code has no counterpart in the other direction: 6 stays 6 here, while
    // tlXMLTools_getDBTypeFromXmlType turns 6 into 4.
    case 6: return 6;
    default: return 1;
    }
}

// ---- key/value lists --------------------------------------------------------------------

int tlXMLTools_initKeyValues(TLLIB_XMLKeyValues* list)
{
    if (!list)
        return TLLIB_ERROR;
    // A list needs this before its first entry, because adding reads the count and grows the
    // arrays from the pointers found there. On a filled list it would drop the entries without
    // freeing them.
    std::memset(static_cast<void*>(list), 0, sizeof *list);
    return TLLIB_SUCCESS;
}

int tlXMLTools_addKeyValueWcsString(TLLIB_XMLKeyValues* list, const char* name, const WChar* value)
{
    // A null value is kept as null, and the export leaves such an entry out.
    return addNarrowKey(list, name, value);
}

int tlXMLTools_addKeyValueTLTCharString(TLLIB_XMLKeyValues* list, const char* name, const TChar* value)
{
    // Here null becomes an empty text, so the entry is exported with an empty value, unlike in the
    // other two text variants.
    return addNarrowKey(list, name, value ? value : u"");
}

int tlXMLTools_addKeyValueMbsString(TLLIB_XMLKeyValues* list, const char* name, const char* value)
{
    // Null is passed on before the conversion, which needs a text.
    if (!value)
        return addNarrowKey(list, name, nullptr);
    return addNarrowKey(list, name, tlConv_fromNarrow(value).c_str());
}

int tlXMLTools_addKeyValueInt32(TLLIB_XMLKeyValues* list, const char* name, Int32 value)
{
    TChar text[32];
    tlTChar_snprintf(text, 31, u"%d", value);
    return addNarrowKey(list, name, text);
}

int tlXMLTools_addKeyValueInt64(TLLIB_XMLKeyValues* list, const char* name, Int64 value)
{
    // The longest 64-bit value has 20 characters with its sign, so the buffer holds any of them.
    TChar text[32];
    tlTChar_snprintf(text, 31, u"%lld", static_cast<long long>(value));
    return addNarrowKey(list, name, text);
}

int tlXMLTools_addKeyValueDouble(TLLIB_XMLKeyValues* list, const char* name, double value)
{
    TChar text[512];
    char savedLocale[32];
    tlMisc_setNumericLocale("C", savedLocale);
    // Five decimals, one fewer than tlXMLDomElement_addElementDouble writes: 1.234567 becomes
    // "1.23457". The "C" locale makes the decimal sign a point.
    int n = tlTChar_snprintf(text, 511, u"%.5lf", value);
    tlMisc_restoreNumericLocale(savedLocale);
    if (n < 0)
        return TLLIB_ERROR;
    return addNarrowKey(list, name, text);
}

int tlXMLTools_destroyKeyValues(TLLIB_XMLKeyValues* list)
{
    if (!list)
        return TLLIB_ERROR;
    // Keys and values belong to the list as copies made by addEntry, so they are freed before the
    // arrays that hold them.
    for (Int64 i = 0; i < list->count; ++i) {
        if (list->keys)
            dlmSystem_mdlFree(list->keys[i]);
        if (list->values)
            dlmSystem_mdlFree(list->values[i]);
    }
    dlmSystem_mdlFree(list->types);
    dlmSystem_mdlFree(list->keys);
    dlmSystem_mdlFree(list->values);
    std::memset(static_cast<void*>(list), 0, sizeof *list);
    return TLLIB_SUCCESS;
}

int tlXMLTools_exportKeyValueList(const TLLIB_XMLKeyValues* list, const TChar* path)
{
    if (!list || !path || !*path)
        return TLLIB_ERROR;
    CXmlDom* dom = nullptr;
    if (mdlXMLDom_create(&dom) != SUCCESS)
        return TLLIB_ERROR;
    CXmlNode* root = nullptr;
    CXmlNode* rowsNode = nullptr;
    int status = TLLIB_ERROR;
    // The chain stops at the first failing step, and the status stays an error. When it completes,
    // the document is a Report element with one Rows child, which receives each entry as an
    // attribute.
    if (mdlXMLDom_createElement(&root, dom, u"Report") == SUCCESS && mdlXMLDom_setRootElement(dom, root) == SUCCESS &&
        mdlXMLDom_createElement(&rowsNode, dom, u"Rows") == SUCCESS &&
        mdlXMLDomElement_appendChild(root, rowsNode) == SUCCESS) {
        status = TLLIB_SUCCESS;
        for (Int64 i = 0; i < list->count && status == TLLIB_SUCCESS; ++i) {
            const WChar* key = list->keys ? list->keys[i] : nullptr;
            const WChar* value = list->values ? list->values[i] : nullptr;
            // An entry without a value has nothing to write and is skipped, so it does not come
            // back on import.
            if (!key || !value)
                continue;
            int type = list->types ? list->types[i] : XMLDATATYPE_WideString;
            if (mdlXMLDomElement_addAttribute(rowsNode, key, type, value) != SUCCESS)
                status = TLLIB_ERROR;
        }
        // The file is written only when every attribute was accepted, so a failed entry leaves no
        // partial file.
        if (status == TLLIB_SUCCESS)
            status = mdlXMLDom_save(dom, XMLFILETYPE_Path, path, nullptr, nullptr, u"UTF-8", false, true, true);
    }
    // These run after success and failure alike; both nodes start as null for the case that a step
    // was not reached.
    mdlXMLDomNode_free(rowsNode);
    mdlXMLDomNode_free(root);
    mdlXMLDom_free(dom);
    return status;
}

// Appends what it finds to the list and does not clear it first, so the list must be initialised
// and entries already in it stay. Only the children of the root are looked at, not deeper levels.
int tlXMLTools_importKeyValueList(TLLIB_XMLKeyValues* list, const TChar* path)
{
    if (!list || !path || !*path)
        return TLLIB_ERROR;
    CXmlDom* dom = nullptr;
    if (mdlXMLDom_create(&dom) != SUCCESS)
        return TLLIB_ERROR;
    int status = mdlXMLDom_load(dom, XMLFILETYPE_Path, path);
    // The load's own status is returned, and the list has not been changed at this point.
    if (status != SUCCESS) {
        mdlXMLDom_free(dom);
        return status;
    }
    CXmlNode* root = nullptr;
    CXmlNodeList* children = nullptr;
    if (mdlXMLDom_getRootElement(&root, dom) == SUCCESS && mdlXMLDomNode_getChildNodes(&children, root) == SUCCESS) {
        int count = mdlXMLDomNodeList_getCount(children);
        for (int i = 0; i < count; ++i) {
            CXmlNode* child = nullptr;
            if (mdlXMLDomNodeList_getNode(&child, children, i) != SUCCESS)
                continue;
            // The order of the tests matters, as addAttributes already adds entries while
            // answering. A child with attributes gives one entry for each it can read; one with
            // neither attributes nor child elements gives its name and text; one with child
            // elements alone gives nothing. An exported Rows element with A="1" thus returns as
            // key A and value 1.
            if (mdlXMLDomNode_getNodeType(child) == XMLNODE_Element && !addAttributes(list, child) &&
                !hasChildElements(child)) {
                bool ok = false;
                WString key = nodeName(child, ok);
                WString value;
                if (ok && nodeValue(child, value))
                    addEntry(list, key.c_str(), value.c_str());
            }
            mdlXMLDomNode_free(child);
        }
    }
    mdlXMLDomNodeList_free(children);
    mdlXMLDomNode_free(root);
    mdlXMLDom_free(dom);
    // Once the file has loaded, the result is success even if no entry was found, so callers must
    // look at the count.
    return TLLIB_SUCCESS;
}
