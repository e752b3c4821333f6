// reportXml: the XML report documents, one per report kind, and their slots.
#include "reportXml.h"

#include <cstring>
#include <vector>

#include "disciplineFile.h"
#include "dlmSystem.h"
#include "mainSettings.h"
#include "mdlXMLDom.h"
#include "mdlXMLDomElement.h"
#include "mdlXMLDomNode.h"
#include "mdlXMLDomNodeList.h"
#include "report.h"
#include "tlConv.h"
#include "tlFile.h"
#include "tlTChar.h"
#include "tlXMLDom.h"
#include "tlXMLDomElement.h"

namespace {

// One slot holds the live handles of one kind's document. All three are owned here:
// reportXml_initDomRefAndRootNode fills them and reportXMl_destroyDomRefAndRootNode frees them and
// sets them back to null, so a null handle means there is nothing to free.
struct Slot
{
    CXmlDom* dom = nullptr;
    CXmlNode* root = nullptr;
    CXmlNode* allRows = nullptr;
};

// The slots are indexed by report_kindIndex(kind), not by the kind bit itself; a negative index
// must be turned away before the array is touched.
struct State
{
    Slot slots[REPORT_KIND_COUNT];
};

State& state()
{
    // Built at the first call and kept until the program ends, so slot addresses handed out by
    // reportXml_getDomRefAndRootNode stay valid while the handles inside them change.
    static State s;
    return s;
}

bool databaseStorage() { return gSettings.dialog.report.iType == StorageMode_Database; }

std::u16string nodeName(CXmlNode* node)
{
    // The name is read in two calls: the first, without a buffer, gives the length, the second
    // fills a buffer one character longer. The buffer starts zeroed, so the text is terminated in
    // any case.
    int size = 0;
    if (mdlXMLDomNode_getName(node, nullptr, &size) != SUCCESS)
        return {};
    std::vector<WChar> buffer(static_cast<size_t>(size) + 1);
    int capacity = size + 1;
    mdlXMLDomNode_getName(node, buffer.data(), &capacity);
    return std::u16string(buffer.data());
}

// Calls visit(child) for each element child in order; stops when it
// answers false. The handles are freed after the visit.
template <class Visit>
void forEachElement(CXmlNode* parent, Visit visit)
{
    CXmlNodeList* list = nullptr;
    // A null parent counts as one without children, so callers can pass on the result of a failed
    // lookup unchecked.
    if (!parent || mdlXMLDomNode_getChildNodes(&list, parent) != SUCCESS)
        return;
    int count = mdlXMLDomNodeList_getCount(list);
    for (int i = 0; i < count; ++i) {
        CXmlNode* child = nullptr;
        if (mdlXMLDomNodeList_getNode(&child, list, i) != SUCCESS)
            continue;
        bool goOn = true;
        // Text and other non-element nodes are passed over without a visit, but their handles are
        // still freed below.
        if (mdlXMLDomNode_getNodeType(child) == XMLNODE_Element)
            goOn = visit(child);
        // The handle dies here, before goOn is looked at, so an early stop leaks nothing and a
        // visitor must not keep the child.
        mdlXMLDomNode_free(child);
        if (!goOn)
            break;
    }
    mdlXMLDomNodeList_free(list);
}

void freeHandle(CXmlNode*& node)
{
    // The handle comes in by reference and is nulled, so a second call on the same variable does
    // nothing.
    if (node)
        mdlXMLDomNode_free(node);
    node = nullptr;
}

// Loads the file into a new document: 0 and the document; the status
// otherwise (nothing kept).
int loadDocument(CXmlDom** dom, const TChar* path)
{
    *dom = nullptr;
    // The new document stays in a local until the load has succeeded; the caller's pointer is null
    // on every failing path, and the half-made document is freed here.
    CXmlDom* created = nullptr;
    int status = mdlXMLDom_create(&created);
    if (status != SUCCESS)
        return status;
    status = mdlXMLDom_load(created, XMLFILETYPE_Path, path);
    if (status != SUCCESS) {
        mdlXMLDom_free(created);
        return status;
    }
    *dom = created;
    return SUCCESS;
}

}  // namespace

// ---- helpers shared by the report modules ------------------------------------------

int reportXml_createDocument(CXmlDom** dom, CXmlNode** root)
{
    *dom = nullptr;
    *root = nullptr;
    CXmlDom* created = nullptr;
    int status = mdlXMLDom_create(&created);
    if (status != SUCCESS)
        return status;
    CXmlNode* element = nullptr;
    status = mdlXMLDom_createElement(&element, created, u"ECSchema");
    if (status == SUCCESS) {
        mdlXMLDomElement_addAttribute(element, u"schemaName", XMLDATATYPE_WideString, u"Trelvamond XML Report");
        mdlXMLDomElement_addAttribute(element, u"nameSpacePrefix", XMLDATATYPE_WideString, u"QJ");
        mdlXMLDomElement_addAttribute(element, u"version", XMLDATATYPE_WideString, u"1.0");
        status = mdlXMLDom_setRootElement(created, element);
    }
    // Reached when either the root element could not be made or it could not be set as root.
    // freeHandle accepts the null element of the first case, and the element goes before its
    // document.
    if (status != SUCCESS) {
        freeHandle(element);
        mdlXMLDom_free(created);
        return status;
    }
    *dom = created;
    *root = element;
    return SUCCESS;
}

CXmlNode* reportXml_findChild(CXmlNode* parent, const TChar* name)
{
    // Stays null for a null parent or name, which lets callers chain this after
    // mdlXMLDom_getRootElement without a check of their own.
    CXmlNode* found = nullptr;
    if (parent && name)
        tlXMLDomElement_getChildByName(&found, name, parent);
    return found;
}

int reportXml_countElements(CXmlNode* node)
{
    int count = 0;
    // Counting through forEachElement leaves out white space and comments between the elements,
    // and gives 0 for a null node.
    forEachElement(node, [&](CXmlNode*) {
        ++count;
        return true;
    });
    return count;
}

std::u16string reportXml_text(CXmlNode* element)
{
    // The getter hands over an allocated string: it is copied and then released with
    // dlmSystem_mdlFree, the host's own allocator.
    MSWChar* value = nullptr;
    tlXMLDomElement_getValueMSWCharP(&value, element);
    if (!value)
        return {};
    std::u16string text(value);
    dlmSystem_mdlFree(value);
    return text;
}

int reportXml_save(CXmlDom* dom, const TChar* path)
{
    return tlXMLDom_save(dom, XMLFILETYPE_Path, path, nullptr, nullptr, u"UTF-8", false, true, true, u"Reporting");
}

// ---- slots -----------------------------------------------------------------------------

int reportXml_getDomRefAndRootNode(int kind, CXmlDom*** dom, CXmlNode*** root, CXmlNode*** allRows)
{
    int index = report_kindIndex(kind);
    if (index < 0 || !dom || !root || !allRows)
        return TLLIB_ERROR;
    // The caller gets the addresses of the handles, not copies, so it sees later changes to the
    // slot and can also write to it.
    Slot& slot = state().slots[index];
    *dom = &slot.dom;
    *root = &slot.root;
    *allRows = &slot.allRows;
    return TLLIB_SUCCESS;
}

namespace {
// The path of the kind's document file (in database storage the temporary
// one).
std::u16string documentPath(const TChar* table)
{
    TChar path[512] = {};
    disciplineFile_buildReportFileName(path, table, u"xml", databaseStorage());
    return path;
}

// A new document with its "AllRows" element in the slot.
int newDocument(Slot& slot)
{
    int status = reportXml_createDocument(&slot.dom, &slot.root);
    if (status != SUCCESS)
        return status;
    // The element is created but not appended to the root. Whoever adds the first row has to
    // attach it, otherwise its rows are missing from the saved file.
    return mdlXMLDom_createElement(&slot.allRows, slot.dom, u"AllRows");
}
}  // namespace

int reportXml_dropDocument(int kind, const TChar* table)
{
    if (report_kindIndex(kind) < 0 || !table)
        return TLLIB_ERROR;
    // The loaded document is let go before its file is deleted. The arguments were checked above,
    // so a bad kind or a null name leaves both slot and file alone.
    reportXMl_destroyDomRefAndRootNode(kind);
    std::u16string path = documentPath(table);
    if (tlFile_exists(path.c_str()))
        tlFile_remove(path.c_str(), 0, false, nullptr, nullptr);
    return TLLIB_SUCCESS;
}

int reportXml_initDomRefAndRootNode(int kind, const TChar* table, bool removeExisting)
{
    int index = report_kindIndex(kind);
    if (index < 0 || !table)
        return TLLIB_ERROR;
    // Dropping the document also empties the slot, so newDocument starts from null handles.
    if (removeExisting)
        return reportXml_dropDocument(kind, table) == TLLIB_SUCCESS ? newDocument(state().slots[index]) : TLLIB_ERROR;
    reportXMl_destroyDomRefAndRootNode(kind);
    Slot& slot = state().slots[index];
    std::u16string path = documentPath(table);
    if (tlFile_exists(path.c_str())) {
        if (loadDocument(&slot.dom, path.c_str()) == SUCCESS) {
            if (mdlXMLDom_getRootElement(&slot.root, slot.dom) == SUCCESS) {
                slot.allRows = reportXml_findChild(slot.root, u"AllRows");
                // A loaded file without "AllRows" gets a detached one, the same state that
                // newDocument leaves behind.
                if (!slot.allRows)
                    mdlXMLDom_createElement(&slot.allRows, slot.dom, u"AllRows");
                return TLLIB_SUCCESS;
            }
            // The file loaded but gave no root. The document is freed and the handle nulled so
            // that newDocument below does not overwrite a live one.
            mdlXMLDom_free(slot.dom);
            slot.dom = nullptr;
        }
    }
    // Reached when the file is missing, does not load or has no root; the file itself is not
    // touched here.
    return newDocument(slot);
}

int reportXMl_destroyDomRefAndRootNode(int kind)
{
    int index = report_kindIndex(kind);
    if (index < 0)
        return TLLIB_ERROR;
    Slot& slot = state().slots[index];
    // An empty slot gives SUCCESS. Otherwise the result is the status of the last handle freed.
    int status = SUCCESS;
    // The element handles are freed before the document they belong to. Each is checked on its own
    // because a slot can be partly filled when an earlier step failed.
    if (slot.allRows)
        status = mdlXMLDomNode_free(slot.allRows);
    if (slot.root)
        status = mdlXMLDomNode_free(slot.root);
    if (slot.dom)
        status = mdlXMLDom_free(slot.dom);
    // Assigning a fresh Slot nulls all three handles in place, which makes a repeated call
    // harmless.
    slot = Slot();
    return status;
}

int reportXml_exportFile(const TChar* table, CXmlDom* dom, bool temporary)
{
    if (!table || !dom)
        return TLLIB_ERROR;
    TChar path[512] = {};
    int status = disciplineFile_buildReportFileName(path, table, u"xml", temporary);
    if (status != TLLIB_SUCCESS)
        return status;
    return reportXml_save(dom, path);
}

// ---- the information row and column templates -------------------------------------------

int reportXml_updateInfo(const TChar* number, long errors, long passed, const TChar* actionDate, const TChar* userName)
{
    if (!number)
        return TLLIB_ERROR;
    TChar table[256] = {};
    TChar path[512] = {};
    report_getReportName(table, number, REPORTKIND_INFO);
    disciplineFile_buildReportFileName(path, table, u"xml", databaseStorage());
    if (!tlFile_exists(path))
        return TLLIB_ERROR;
    CXmlDom* dom = nullptr;
    int status = loadDocument(&dom, path);
    if (status != SUCCESS)
        return status;
    // Null texts are compared as empty ones, so they match only rows whose elements are present
    // and empty.
    std::u16string user = userName ? userName : u"";
    std::u16string date = actionDate ? actionDate : u"";
    CXmlNode* root = nullptr;
    mdlXMLDom_getRootElement(&root, dom);
    CXmlNode* allRows = reportXml_findChild(root, u"AllRows");
    // The load status has served its purpose; from here the status stays 0 unless a matching row
    // is found and saved.
    status = SUCCESS;
    forEachElement(allRows, [&](CXmlNode* row) {
        bool matches = true;
        // Counts the elements that agreed, because a row lacking one of them would otherwise pass
        // without a mismatch. A row with a matching User_Name but no Action_Date ends with matched
        // 1 and is skipped.
        int matched = 0;
        forEachElement(row, [&](CXmlNode* child) {
            std::u16string name = nodeName(child);
            const std::u16string* wanted = name == u"User_Name" ? &user : name == u"Action_Date" ? &date : nullptr;
            if (!wanted)
                return true;
            if (reportXml_text(child) != *wanted) {
                matches = false;
                return false;
            }
            ++matched;
            return true;
        });
        if (!matches || matched < 2)
            return true;
        tlXMLDomElement_replaceElementInt32("Num_Errors", static_cast<Int32>(errors), row, dom);
        tlXMLDomElement_replaceElementInt32("Num_Passed", static_cast<Int32>(passed), row, dom);
        status = reportXml_save(dom, path);
        // Stops after the first matching row, so the file is saved at most once per call.
        return false;
    });
    freeHandle(allRows);
    freeHandle(root);
    mdlXMLDom_free(dom);
    return status;
}

int reportXml_buildTemplateSqlDataFromColumnNames(MS_sqlda* columns, const TChar* path)
{
    // Zeroed before the other checks, so a caller that passed a descriptor can free it whatever
    // status comes back.
    if (columns)
        std::memset(columns, 0, sizeof *columns);
    if (!columns || !path || !tlFile_exists(path))
        return TLLIB_ERROR;
    CXmlDom* dom = nullptr;
    int status = loadDocument(&dom, path);
    if (status != SUCCESS)
        return status;
    CXmlNode* root = nullptr;
    mdlXMLDom_getRootElement(&root, dom);
    CXmlNode* names = reportXml_findChild(root, u"ColumnNames");
    int count = reportXml_countElements(names);
    if (count > 0) {
        // The count is set first because the allocation sizes its arrays from the descriptor. If
        // it fails, the count goes back to 0 and the loop below stops at its first child without
        // touching the arrays.
        columns->numColumns = static_cast<Int16>(count);
        if (!tlDBWin_allocateSQLDW(columns))
            columns->numColumns = 0;
    }
    int index = 0;
    forEachElement(names, [&](CXmlNode* child) {
        if (index >= columns->numColumns)
            return false;
        std::u16string name = tlConv_cutAt(nodeName(child), 256);
        // calloc for one extra character supplies the terminator; the copy below moves only the
        // characters of the name. The descriptor owns the buffer.
        columns->name[index] = static_cast<WChar*>(std::calloc(name.size() + 1, sizeof(WChar)));
        if (columns->name[index])
            std::memcpy(columns->name[index], name.c_str(), name.size() * sizeof(WChar));
        // Stays 0 for a column without the "ColumnType" attribute; type is then not written and
        // keeps the descriptor's own value.
        Int32 type = 0;
        int size = sizeof type;
        if (mdlXMLDomElement_getAttribute(child, u"ColumnType", XMLDATATYPE_Int32, &type, &size) == SUCCESS)
            columns->type[index] = static_cast<Int16>(type);
        ++index;
        return true;
    });
    freeHandle(names);
    freeHandle(root);
    mdlXMLDom_free(dom);
    return TLLIB_SUCCESS;
}
