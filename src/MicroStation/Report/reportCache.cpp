// reportCache: the report cache file and its row-state masks.
#include "reportCache.h"

#include <ctime>
#include <string>
#include <vector>

#include "featureCache.h"
#include "mainSettings.h"
#include "mdlBitMask.h"
#include "mdlXMLDom.h"
#include "mdlXMLDomElement.h"
#include "mdlXMLDomNode.h"
#include "reportXml.h"
#include "tlBitMask.h"
#include "tlConv.h"
#include "tlFile.h"
#include "tlTChar.h"

namespace {

// Keeps an XML record of which rows of a report's three summaries were conformed, dropped or
// deleted. reportCache_create writes the skeleton with empty row attributes and puts fresh bit
// masks into gSettings.reportCacheMasks; reportCache_destroy loads the file again, replaces the
// attributes with the masks' text and frees them. Both calls find the file through cachePath, so
// they need the same report name and storage settings. The order of these names is fixed: an index
// here is also the index into reportCacheMasks.
const TChar* const kSummaries[3] = {u"ErrorList", u"ErrorSummary", u"FeatureSummary"};

// The cache path of the report: the report discipline in native storage,
// the given database otherwise.
int cachePath(TChar* out, const TChar* reportName, const TChar* databaseName)
{
    if (!reportName)
        return TLLIB_ERROR;
    const REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    std::u16string discipline = tlConv_fromNarrow(report.cDatabaseNameA);
    bool native = report.iType == StorageMode_Native;
    // At most one source is passed: native storage ignores databaseName and uses the discipline
    // from the settings, database storage passes no discipline.
    fDict_getCachePath(out, nullptr, native ? nullptr : databaseName, native ? discipline.c_str() : nullptr,
                       native ? StorageMode_Native : StorageMode_Database, reportName, u"report.xml", true);
    // Failure is recognised by an empty buffer, which is why the callers zero theirs first.
    return out[0] ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Takes the pointer by reference so that the settings entry itself becomes null and a second call
// does nothing.
void freeMask(BitMask*& mask)
{
    if (mask)
        mdlBitMask_free(&mask);
    mask = nullptr;
}

void setText(CXmlNode* element, const TChar* name, const TChar* value)
{
    mdlXMLDomElement_addAttribute(element, name, XMLDATATYPE_WideString, value);
}

}  // namespace

int reportCache_create(const TChar* reportName, const TChar* databaseName, const TChar* userName)
{
    TChar path[512] = {};
    if (cachePath(path, reportName, databaseName) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // The old file goes before the new document is built, so a later failure leaves no cache file
    // at all.
    if (tlFile_exists(path))
        tlFile_remove(path, 0, false, nullptr, nullptr);
    CXmlDom* dom = nullptr;
    if (mdlXMLDom_create(&dom) != SUCCESS)
        return TLLIB_ERROR;
    CXmlNode* root = nullptr;
    if (mdlXMLDom_createElement(&root, dom, u"Report_Cache") != SUCCESS) {
        mdlXMLDom_free(dom);
        return TLLIB_ERROR;
    }
    // One clock reading serves the attribute and the four times in the settings, so they agree
    // exactly.
    Int64 now = static_cast<Int64>(std::time(nullptr));
    setText(root, u"ReportName", reportName);
    setText(root, u"DatabaseName", databaseName ? databaseName : u"");
    setText(root, u"UserName", userName ? userName : u"");
    mdlXMLDomElement_addAttribute(root, u"ReportCreated", XMLDATATYPE_Int64, &now);
    mdlXMLDom_setRootElement(dom, root);

    REPORT_CACHE_TIMES& times = gSettings.dialog.report.cache.time;
    times.lastModelChange = times.lastErrorListReport = times.lastErrorSummaryReport = times.lastFeatureListReport =
        now;
    for (auto& masks : gSettings.reportCacheMasks)
        for (BitMask** mask : {&masks.dropped, &masks.conformed, &masks.deleted}) {
            // Masks left from an earlier run are released first, since mdlBitMask_create
            // overwrites the pointer.
            freeMask(*mask);
            mdlBitMask_create(mask, false);
        }
    gSettings.dialog.report.cache.biModelModified = 0;

    for (const TChar* name : kSummaries) {
        CXmlNode* child = nullptr;
        if (mdlXMLDom_createElement(&child, dom, name) != SUCCESS)
            continue;
        for (const TChar* attribute : {u"RowsConformed", u"RowsDropped", u"RowsDeleted"})
            setText(child, attribute, u"");
        mdlXMLDomElement_appendChild(root, child);
        // Releases only the local node; the appended element stays in the tree and is saved below.
        mdlXMLDomNode_free(child);
    }
    int status = reportXml_save(dom, path);
    mdlXMLDomNode_free(root);
    mdlXMLDom_free(dom);
    return status;
}

int reportCache_destroy(const TChar* reportName, const TChar* databaseName, const TChar* /*userName*/)
{
    TChar path[512] = {};
    if (cachePath(path, reportName, databaseName) != TLLIB_SUCCESS || !tlFile_exists(path))
        return TLLIB_ERROR;
    CXmlDom* dom = nullptr;
    if (mdlXMLDom_create(&dom) != SUCCESS)
        return TLLIB_ERROR;
    // On a load failure the masks are left untouched in the settings.
    int status = mdlXMLDom_load(dom, XMLFILETYPE_Path, path);
    if (status != SUCCESS) {
        mdlXMLDom_free(dom);
        return status;
    }
    CXmlNode* root = nullptr;
    mdlXMLDom_getRootElement(&root, dom);
    for (int i = 0; i < 3; ++i) {
        CXmlNode* child = reportXml_findChild(root, kSummaries[i]);
        auto& masks = gSettings.reportCacheMasks[i];
        const struct
        {
            const TChar* attribute;
            BitMask** mask;
        } rows[] = {
            {u"RowsDropped", &masks.dropped}, {u"RowsConformed", &masks.conformed}, {u"RowsDeleted", &masks.deleted}};
        for (const auto& row : rows) {
            // The buffer starts zeroed and one unit less than its size is offered, so the text
            // stays terminated.
            std::vector<TChar> text(2048);
            // Only a mask whose text was obtained is written and freed. Otherwise the attribute
            // keeps its value and the mask stays until the next reportCache_create.
            if (child && *row.mask && tlBitMask_getAsString(text.data(), 2047, *row.mask, 0) == SUCCESS) {
                // reportCache_create already gave the element an attribute of this name, so it is
                // taken out before the new one is added.
                mdlXMLDomElement_removeAttribute(child, row.attribute);
                setText(child, row.attribute, text.data());
                freeMask(*row.mask);
            }
        }
        if (child)
            mdlXMLDomNode_free(child);
    }
    reportXml_save(dom, path);
    if (root)
        mdlXMLDomNode_free(root);
    mdlXMLDom_free(dom);
    return TLLIB_SUCCESS;
}
