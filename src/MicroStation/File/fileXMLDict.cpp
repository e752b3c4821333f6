// fileXMLDict: writing and reading XML feature dictionaries.
#include "fileXMLDict.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "comSymbMatchTypes.h"
#include "fDict.h"
#include "feature.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "featureTableInfo.h"
#include "fteDialog.h"
#include "ftm.h"
#include "ftmIO.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlFileDialog.h"
#include "mdlXMLDom.h"
#include "mdlXMLDomElement.h"
#include "mdlXMLDomNode.h"
#include "mdlXMLDomNodeList.h"
#include "msDialog.h"
#include "tagValuesText.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDBWin.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlMath.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "tlText.h"
#include "tlXMLDomElement.h"
#include "tools.h"
#include "xmlTools.h"

namespace {

typedef std::u16string U16;

// The module's state: one document is written or imported at a time.
struct XmlDictState
{
    // The document being written (the elements are created in it).
    CXmlDom* dom = nullptr;
    // Progress of a table being written: rows written, rows to write and
    // the last percentage shown on the completion bar the caller opened.
    int rowsWritten = 0;
    int rowsTotal = 0;
    int lastPercent = 0;
    // Progress of an import: records read, the header's NumberOfFeatures
    // and the last percentage shown; the bar is open only while importBar
    // is set.
    bool importBar = false;
    int importRead = 0;
    int importTotal = 0;
    int importPercent = 0;
};

// One instance serves export and import. Its dom is borrowed from fileXMLDict_export, which sets
// it while elements are being created and clears it before the document is freed.
XmlDictState& state()
{
    static XmlDictState s;
    return s;
}

// Called once for each row that countRows counted, so the percentage ends at 100.
void advanceWriteProgress()
{
    XmlDictState& s = state();
    ++s.rowsWritten;
    // With a single row there is no progress to show, and a total of 0 must not reach the division
    // below.
    if (s.rowsTotal < 2)
        return;
    // Whole-number division rounds down: with 300 rows, rows 1 and 2 give 0 and row 3 gives 1. The
    // bar is touched only when the figure grows, so at most a hundred times per table.
    int percent = s.rowsWritten * 100 / s.rowsTotal;
    if (percent > s.lastPercent) {
        s.lastPercent = percent;
        tlDialog_statusUpdateCompletionBar(nullptr, percent);
    }
}

void advanceImportProgress()
{
    XmlDictState& s = state();
    ++s.importRead;
    // The record is counted before this test, so importRead is right even without a bar. The test
    // on the total also guards the division.
    if (!s.importBar || s.importTotal <= 0)
        return;
    // The total comes from the file's header and may be lower than the number of records that
    // follow, so the figure is held at 100.
    int percent = std::min(100, s.importRead * 100 / s.importTotal);
    if (percent > s.importPercent) {
        s.importPercent = percent;
        tlDialog_statusUpdateCompletionBar(nullptr, percent);
    }
}

// The import's messages are the operating system's boxes, with their
// titles, shown also when the host's boxes are not.
void systemBox(const TChar* title, const TChar* text, int icon) { mdlDialog_openSystemMessageBox(title, text, icon); }

// Counts all descendants but not root itself: a root with two children, one of which has three of
// its own, gives 5. A null root gives 0. Flagged records are included, unlike in countRows.
int countRecords(TLLIB_SYMBOLOGYFEATURE* root)
{
    int n = 0;
    for (TLLIB_SYMBOLOGYFEATURE* c = root ? root->firstChild : nullptr; c; c = c->next)
        n += 1 + countRecords(c);
    return n;
}

// The records below root that give a row (all but the flagged ones).
int countRows(TLLIB_SYMBOLOGYFEATURE* root)
{
    int n = 0;
    // A flagged record adds nothing itself but its children are still visited, just as
    // fileXMLDict_writeNode goes on to the children of a record it writes no data for.
    for (TLLIB_SYMBOLOGYFEATURE* c = root ? root->firstChild : nullptr; c; c = c->next)
        n += ((c->flags & FEATURE_FLAG_FLAGGED) ? 0 : 1) + countRows(c);
    return n;
}

// A name that cannot be read comes back empty. fileXMLDict_readNode then passes the element over,
// and fileXMLDict_readFeatureNode treats it as an unknown column.
U16 nodeName(CXmlNode* node)
{
    WChar name[256] = {0};
    int size = 256;
    if (mdlXMLDomNode_getName(node, name, &size) != SUCCESS)
        return U16();
    return name;
}

// Asks twice: the call without a buffer gives the length, the second fills a buffer of that size.
// The value is left untouched on failure, so callers can rely on what they put there before.
bool attributeText(CXmlNode* element, const WChar* name, U16& value)
{
    int size = 0;
    if (mdlXMLDomElement_getAttribute(element, name, XMLDATATYPE_WideString, nullptr, &size) != SUCCESS)
        return false;
    // One unit more than the reported length leaves room for the terminator; the resize below then
    // sets the string to the size the second call reports.
    U16 buffer(size + 1, u'\0');
    size += 1;
    if (mdlXMLDomElement_getAttribute(element, name, XMLDATATYPE_WideString, buffer.data(), &size) != SUCCESS)
        return false;
    buffer.resize(size);
    value = buffer;
    return true;
}

// The CRC-32 of the ECSchema element's XML text as UTF-16 code units.
bool schemaCrc(CXmlDom* dom, UInt32& crc)
{
    CXmlNode* schema = nullptr;
    if (mdlXMLDom_selectSingleNode(&schema, dom, u"//ECSchema") != SUCCESS)
        return false;
    WString text;
    // The text is a copy, so the node can be freed before the checksum is calculated, and it is
    // freed whether or not the text was obtained.
    bool ok = xmlToolsGetNodeXmlTextSafe(&schema, text);
    mdlXMLDomNode_free(schema);
    if (!ok)
        return false;
    // The length is in bytes, hence the factor, and leaves the terminator out. Export and import
    // must both come through here, or their checksums would not be comparable.
    crc = tlMath_calcCRC32(0, text.c_str(), text.size() * sizeof(WChar));
    return true;
}

// Both saves of an export use these same options, so the file is written alike before and after
// the checksum element is added.
bool save(CXmlDom* dom, const TChar* path)
{
    return mdlXMLDom_save(dom, XMLFILETYPE_Path, path, nullptr, nullptr, u"UTF-8", false, true, true) == SUCCESS;
}

void freeRow(MS_sqlda& row) { tlDBWin_freeSQLDADescriptorW(&row); }

// Adds a record read from a row to the tree: under its ParentId, or after
// the previous record of the same parent.
TLLIB_SYMBOLOGYFEATURE* addRow(TLLIB_SYMBOLOGYFEATURE* tree, MS_sqlda& row, TLLIB_SYMBOLOGYFEATURE* parent)
{
    // A temporary holder for the row's values: the tree receives its own entry through the
    // feature_addNew calls, and this record is released on return.
    FeatureRecordPtr record(feature_allocRecord());
    if (!record)
        return nullptr;
    int parentId = 0;
    TLLIB_SYMBOLOGYFEATURE* added = nullptr;
    // The place in the tree is decided by the parent argument; the parentId filled here is not
    // consulted. A row that cannot be converted adds nothing and gives null.
    if (ftmIO_copyFeatureFromDB(record.get(), &row, &parentId, nullptr, nullptr) == TLLIB_SUCCESS) {
        TLLIB_SYMBOLOGYFEATURE* previous = nullptr;
        // Walks to the last child, so that new records follow it and the order of the file is
        // kept.
        for (TLLIB_SYMBOLOGYFEATURE* c = parent->firstChild; c; c = c->next)
            previous = c;
        // With no child yet, or a group as the last one, the record is added by the parent's id.
        // Otherwise it is placed relative to the previous feature.
        if (!previous || (previous->flags & FEATURE_FLAG_GROUP))
            added = feature_addNew(tree, &record->settings, parent->id, record->flags);
        else
            added = feature_addNewUnderFeature(tree, &record->settings, previous, record->flags);
        // Run after every added record, before a later row can pass the id of this one as its
        // parent's.
        featureTable_addListIds(tree);
    }
    return added;
}

void setColumn(MS_sqlda& row, int i, const U16& name, const U16& value)
{
    auto copy = [](const U16& t) {
        // The zeroed extra unit is the terminator. The row takes over the copies, and freeRow
        // releases them with the descriptor.
        WChar* p = static_cast<WChar*>(std::calloc(t.size() + 1, sizeof(WChar)));
        if (p)
            std::memcpy(p, t.data(), t.size() * sizeof(WChar));
        return p;
    };
    row.name[i] = copy(name);
    row.value[i] = copy(value);
    row.type[i] = 12;
}

}  // namespace

// Works only while fileXMLDict_export has set the shared document; otherwise it gives null. The
// returned node must be freed by the caller, while the element itself stays in the document.
CXmlNode* fileXMLDict_addElement(CXmlNode* parent, const char* name, const char* value)
{
    CXmlDom* dom = state().dom;
    if (!parent || !name || !dom)
        return nullptr;
    return tlXMLDomElement_addElementCharP(name, value ? value : "", parent, dom);
}

// Needs no shared document, unlike fileXMLDict_addElement. A null value is written as an empty
// text.
int fileXMLDict_addAttribute(CXmlNode* element, const char* name, const char* value)
{
    if (!element || !name)
        return TLLIB_ERROR;
    return tlXMLDomElement_addAttribute(element, XMLDATATYPE_NarrowString, name, value ? value : "") == SUCCESS
               ? TLLIB_SUCCESS
               : TLLIB_ERROR;
}

// For leaf elements that need no further work: the node is freed at once. An element that cannot
// be created is left out without a report, so the callers carry on with the next one.
static void addText(CXmlNode* parent, const char* name, const std::string& value)
{
    CXmlNode* e = fileXMLDict_addElement(parent, name, value.c_str());
    if (e)
        mdlXMLDomNode_free(e);
}

int fileXMLDict_writeHeader(CXmlNode* schema, const FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* root)
{
    if (!schema || !info)
        return TLLIB_ERROR;
    CXmlNode* header = fileXMLDict_addElement(schema, "Header", nullptr);
    if (!header)
        return TLLIB_ERROR;
    char type[512];
    std::snprintf(type, sizeof type, "Trelvamond V%d %s;", FDICT_FORMAT, fDict_productBanner);
    addText(header, "Type", type);
    // Counts flagged records too, although no data is written for them. The import uses this
    // number as the total of its completion bar and to decide whether to open one.
    addText(header, "NumberOfFeatures", std::to_string(countRecords(root)));
    // Agrees with the full form in fileXMLDict_writeFeature: ten texts from Feature to Extra_Info
    // plus the four UserKeyin elements. XMLExtraInfo is not counted.
    addText(header, "NumberOfDBColumns", "14");
    addText(header, "Description", info->cDescrA);
    addText(header, "Created", info->cCreatedA);
    addText(header, "Modified", info->cModifiedA);
    addText(header, "CompanyName", gSettings.cCompanyA);
    addText(header, "DictVersion", info->cVersionA);
    addText(header, "AdditionalFlags", info->iIsVORNEX ? "VORNEX=True" : "VORNEX=False");
    mdlXMLDomNode_free(header);
    return TLLIB_SUCCESS;
}

// Fills an element that fileXMLDict_writeNode has created, in one of three forms: attributes for
// the root and groups, three texts for a separator, and the full set of columns for other
// features. The reading functions expect these same forms.
int fileXMLDict_writeFeature(CXmlNode* element, TLLIB_SYMBOLOGYFEATURE* record)
{
    if (!element || !record)
        return TLLIB_ERROR;
    // Reported as success so that the children are still written. The element stays without data:
    // on import a FolderNode without attributes is not made into a group, and its children go to
    // the parent.
    if (record->flags & FEATURE_FLAG_FLAGGED)
        return TLLIB_SUCCESS;
    const TLLIB_SYMBOLOGYDIALOG& s = record->settings;
    std::string id = std::to_string(record->id);
    // The root has no parent and writes 0.
    std::string parentId = std::to_string(record->parent ? record->parent->id : 0);
    // Groups use attributes because their child elements are the nested records;
    // fileXMLDict_readFolderNode requires all six.
    if (!record->parent || (record->flags & FEATURE_FLAG_GROUP)) {
        fileXMLDict_addAttribute(element, "Feature", s.name);
        fileXMLDict_addAttribute(element, "Description", s.description);
        fileXMLDict_addAttribute(element, "Flags", std::to_string(record->flags).c_str());
        fileXMLDict_addAttribute(element, "Type", "0");
        fileXMLDict_addAttribute(element, "Id", id.c_str());
        fileXMLDict_addAttribute(element, "ParentId", parentId.c_str());
        return TLLIB_SUCCESS;
    }
    int type = s.featureType;
    if (type == FEATURE_TYPE_SEPARATOR) {
        addText(element, "Type", "-5");
        addText(element, "Id", id);
        addText(element, "ParentId", parentId);
        return TLLIB_SUCCESS;
    }
    // These five kinds write the type of their element; the others write their feature type
    // negated, so the sign tells the two apart. A feature type of 7 outside the five would be
    // written as -7.
    bool ownElementType = type == FEATURE_TYPE_CELL || type == FEATURE_TYPE_LINEAR || type == FEATURE_TYPE_SHAPE ||
                          type == FEATURE_TYPE_TEXT || type == FEATURE_TYPE_DIMENSION;
    long elementType = ownElementType ? long(s.symbology.elmType) : -long(type);
    TChar matchTypes[512] = {0};
    comSymb_buildMatchTypesString(matchTypes, &s);
    // Start as null because the two builders below allocate the texts; both are freed at the end
    // of the function.
    TChar* elmTypeInfo = nullptr;
    TChar* extraInfo = nullptr;
    ftmIO_buildElmTypeInfo(&elmTypeInfo, record);
    ftmIO_buildExtraInfo(&extraInfo, record);
    std::string keyin;
    // Line breaks are dropped so that the key-in becomes one line: "ab", a line break and "cd"
    // give "abcd". It is then divided among the four UserKeyin columns.
    for (const char* c = s.keyin; *c && c < s.keyin + sizeof s.keyin; ++c)
        if (*c != '\r' && *c != '\n')
            keyin += *c;
    char* pieces[4] = {nullptr, nullptr, nullptr, nullptr};
    ftmIO_buildUserKeyinColumns(keyin.c_str(), &pieces[0], &pieces[1], &pieces[2], &pieces[3]);
    addText(element, "Feature", s.name);
    addText(element, "Description", s.description);
    addText(element, "Flags", std::to_string(record->flags));
    addText(element, "Type", std::to_string(elementType));
    addText(element, "Id", id);
    addText(element, "ParentId", parentId);
    addText(element, "Match_Types", tlConv_toNarrow(matchTypes));
    // The cast through 32 bits fixes the sign whatever the size of long: flags with the top bit
    // set are written as a negative number, 0x80000000 as -2147483648.
    addText(element, "Special_Flags", std::to_string(long(int32_t(ftmIO_buildSpecialFlags(&s)))));
    addText(element, "ElmType_Info", tlConv_toNarrow(elmTypeInfo));
    addText(element, "Extra_Info", tlConv_toNarrow(extraInfo));
    // The result is not used, so a feature whose extra information cannot be created is still
    // written with its columns.
    fileXMLDict_writeExtraInfo(element, record);
    const char* names[4] = {"UserKeyin1", "UserKeyin2", "UserKeyin3", "UserKeyin4"};
    for (int i = 0; i < 4; ++i) {
        // An absent piece is written as an empty element, so all four columns appear in every full
        // feature.
        addText(element, names[i], pieces[i] ? pieces[i] : "");
        tlStringDynamic_freeA(&pieces[i]);
    }
    tlStringDynamic_free(&elmTypeInfo);
    tlStringDynamic_free(&extraInfo);
    return TLLIB_SUCCESS;
}

// Writes the readable form of the settings as nested groups: Range, Properties, and, when they
// apply, CustomKeyinOrder and Tags. fileXMLDict_readFeatureNode passes this element over, so the
// import takes its values from the plain columns.
int fileXMLDict_writeExtraInfo(CXmlNode* element, TLLIB_SYMBOLOGYFEATURE* record)
{
    if (!element || !record)
        return TLLIB_ERROR;
    CXmlNode* extra = fileXMLDict_addElement(element, "XMLExtraInfo", nullptr);
    if (!extra)
        return TLLIB_ERROR;
    const TLLIB_SYMBOLOGYDIALOG& s = record->settings;
    const ELEMENT_SYMBOLOGY& y = s.symbology;
    // Stops at the field's size, so a text that fills its array without a terminator is not read
    // beyond it.
    auto field = [](const char* f, size_t size) { return std::string(f, strnlen(f, size)); };
    int type = s.featureType;
    bool textLike = type == FEATURE_TYPE_TEXT || type == FEATURE_TYPE_DIMENSION || type == FEATURE_TYPE_NOTE;

    // May be null when the element cannot be created; every use below tests for that, and the
    // other groups are still written.
    CXmlNode* range = fileXMLDict_addElement(extra, "Range", nullptr);
    // A range is written only when its toggle is on, so an element that is absent means "not
    // restricted", while an empty one means the toggle is on without a text.
    auto rangeText = [&](bool on, const char* name, const char* value) {
        if (on && range)
            addText(range, name, field(value, FEATURE_RANGE_SIZE));
    };
    rangeText(s.levelRangeToggle, "lv", s.levelRange);
    rangeText(s.colourRangeToggle, "co", s.colourRange);
    rangeText(s.weightRangeToggle, "wt", s.weightRange);
    rangeText(s.lineStyleRangeToggle, "lc", s.lineStyleRange);
    // These five ranges apply to text, dimension and note features. For other types their toggles
    // are ignored, even when set.
    if (textLike) {
        rangeText(s.textStyleRangeToggle, "st", s.textStyleRange);
        rangeText(s.fontRangeToggle, "ft", s.fontRange);
        rangeText(s.dimStyleRangeToggle, "sd", s.dimStyleRange);
        rangeText(s.textWidthRangeToggle, "tw", s.textWidthRange);
        rangeText(s.textHeightRangeToggle, "th", s.textHeightRange);
    }
    if ((type == FEATURE_TYPE_CELL || textLike) && s.scaleLock && range)
        addText(range, "scalelock", "1");
    // The scale ranges depend on their toggles alone, not on the feature type.
    rangeText(s.cellScaleXRangeToggle, "cx", s.cellScaleXRange);
    rangeText(s.cellScaleYRangeToggle, "cy", s.cellScaleYRange);
    rangeText(s.cellScaleZRangeToggle, "cz", s.cellScaleZRange);
    if (s.draftByRangesToggle && range)
        addText(range, "DraftByRanges", "1");
    if (range) {
        // Written even when no range is on, so a Range element is never without its regex entry.
        addText(range, "regex", std::to_string(s.rangeRegex));
        mdlXMLDomNode_free(range);
    }

    CXmlNode* props = fileXMLDict_addElement(extra, "Properties", nullptr);
    if (props) {
        std::string font = field(y.fontName, sizeof(y.fontName));
        // The name depends on the toggle, but the group below is written whenever a font name is
        // present and can be resolved.
        if (s.fontToggle)
            addText(props, "ft", font);
        if (!font.empty()) {
            // The font's group when the active model knows the font.
            int number = -1, group = -1;
            if (tlText_getFontNumFromNameAndModel(&number, tlConv_fromNarrow(font.c_str()).c_str(), -1,
                                                  tlDgnFile_getActiveModel(), false, false) == TLLIB_SUCCESS &&
                tlText_getFontGroupByNumber(&group, number) == TLLIB_SUCCESS)
                addText(props, "ftgp", std::to_string(group));
        }
        if (s.sizeLimitToggle) {
            char number[64];
            // The flag selects both the value and the element's name: a memory limit goes out as
            // maxsize, a component limit as maxcomps. The format rounds to a whole number, so 12.6
            // is written as 13.
            std::snprintf(number, sizeof number, "%.0lf", s.sizeLimitIsMemory ? y.elementSizeKb : y.componentCount);
            addText(props, s.sizeLimitIsMemory ? "maxsize" : "maxcomps", number);
        }
        mdlXMLDomNode_free(props);
    }

    // A negative order means that none is set. 0 is a valid order and is written.
    if (s.keyinOrder >= 0) {
        CXmlNode* order = fileXMLDict_addElement(extra, "CustomKeyinOrder", nullptr);
        if (order) {
            addText(order, "cko", std::to_string(s.keyinOrder));
            mdlXMLDomNode_free(order);
        }
    }

    // The Tags element is made only when at least one tag toggle is on; tagRegex alone does not
    // bring it about, but is written whenever the element exists.
    if (s.tagCountToggle || s.tagSetsToggle || s.tagDefinitionsToggle || s.tagSymbologyToggle || s.tagMacroToggle ||
        s.tagValuesToggle) {
        CXmlNode* tags = fileXMLDict_addElement(extra, "Tags", nullptr);
        if (tags) {
            if (s.tagCountToggle) {
                TChar comparison[128] = {0};
                tagValues_formatComparison(comparison, y.tagCountOperator, y.tagCount);
                addText(tags, "num", tlConv_toNarrow(comparison));
            }
            if (s.tagSetsToggle)
                addText(tags, "set", field(y.tagSets, sizeof(y.tagSets)));
            if (s.tagDefinitionsToggle)
                addText(tags, "def", field(y.tagDefinitions, sizeof(y.tagDefinitions)));
            if (s.tagSymbologyToggle)
                addText(tags, "sym", field(y.tagFeature, sizeof(y.tagFeature)));
            if (s.tagMacroToggle)
                addText(tags, "macro", field(y.tagMacro, sizeof(y.tagMacro)));
            if (s.tagValuesToggle)
                addText(tags, "values", field(y.tagValues, sizeof(y.tagValues)));
            addText(tags, "regex", std::to_string(s.tagRegex));
            mdlXMLDomNode_free(tags);
        }
    }
    mdlXMLDomNode_free(extra);
    return TLLIB_SUCCESS;
}

// Writes a record and, by recursion, its whole subtree, nesting each child's element in that of
// its parent. The first failure stops the remaining siblings and is passed up through all levels.
int fileXMLDict_writeNode(CXmlNode* parent, TLLIB_SYMBOLOGYFEATURE* record)
{
    if (!parent || !record)
        return TLLIB_ERROR;
    // The same tests, in the same order, as in fileXMLDict_writeFeature. The names must agree with
    // those that fileXMLDict_importFile and fileXMLDict_readNode look for.
    const char* name = !record->parent                        ? "FeatureTable"
                       : (record->flags & FEATURE_FLAG_GROUP) ? "FolderNode"
                                                              : "FeatureNode";
    CXmlNode* element = fileXMLDict_addElement(parent, name, nullptr);
    if (!element)
        return TLLIB_ERROR;
    int status = fileXMLDict_writeFeature(element, record);
    // The conditions mirror countRows: the root and flagged records are not rows, so the written
    // count can reach the total exactly.
    if (status == TLLIB_SUCCESS && record->parent && !(record->flags & FEATURE_FLAG_FLAGGED))
        advanceWriteProgress();
    for (TLLIB_SYMBOLOGYFEATURE* c = record->firstChild; c && status == TLLIB_SUCCESS; c = c->next)
        status = fileXMLDict_writeNode(element, c);
    // Freed after the loop because the children are attached through it.
    mdlXMLDomNode_free(element);
    return status;
}

// Works in two passes: the document is built and saved, then loaded again to calculate the
// checksum, which is appended before a second save. True means that both passes succeeded.
bool fileXMLDict_export(const FEATURE_TABLE_INFO* info, const TChar* path)
{
    if (!info || !info->root || !path)
        return false;
    CXmlDom* dom = nullptr;
    if (mdlXMLDom_create(&dom) != SUCCESS)
        return false;
    XmlDictState& s = state();
    // From here on fileXMLDict_addElement can create elements; the counters are set back because
    // the state survives from one export to the next.
    s.dom = dom;
    s.rowsWritten = 0;
    s.rowsTotal = countRows(info->root);
    s.lastPercent = 0;
    CXmlNode* schema = nullptr;
    bool ok = mdlXMLDom_createElement(&schema, dom, u"ECSchema") == SUCCESS;
    if (ok) {
        fileXMLDict_addAttribute(schema, "schemaName", "Trelvamond XML Dictionary");
        fileXMLDict_addAttribute(schema, "nameSpacePrefix", "QJ");
        fileXMLDict_addAttribute(schema, "version", "1.0");
        // The steps run left to right and stop at the first failure, so the file is written only
        // when the header and the whole tree are complete.
        ok = mdlXMLDom_setRootElement(dom, schema) == SUCCESS &&
             fileXMLDict_writeHeader(schema, info, info->root) == TLLIB_SUCCESS &&
             fileXMLDict_writeNode(schema, info->root) == TLLIB_SUCCESS && save(dom, path);
    }
    if (schema)
        mdlXMLDomNode_free(schema);
    // Cleared before the document is freed, so that the shared state never refers to a released
    // document.
    s.dom = nullptr;
    mdlXMLDom_free(dom);
    if (!ok)
        return false;

    // The checksum is taken over the text the DOM gives for the saved file.
    dom = nullptr;
    if (mdlXMLDom_create(&dom) != SUCCESS)
        return false;
    UInt32 crc = 0;
    // Taken before the CRCchecksum element is added; the import removes that element before it
    // compares, so both sides see the same content.
    ok = mdlXMLDom_load(dom, XMLFILETYPE_Path, path) == SUCCESS && schemaCrc(dom, crc);
    CXmlNode* root = nullptr;
    if (ok)
        ok = mdlXMLDom_getRootElement(&root, dom) == SUCCESS;
    if (ok) {
        // Set for this single call, since the new element belongs to the reloaded document.
        s.dom = dom;
        CXmlNode* element = fileXMLDict_addElement(root, "CRCchecksum", nullptr);
        s.dom = nullptr;
        // The largest 32-bit value, 4294967295, has ten digits, so 16 characters leave room to
        // spare.
        char text[16];
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(crc));
        ok = element && fileXMLDict_addAttribute(element, "CRC", text) == TLLIB_SUCCESS && save(dom, path);
        if (element)
            mdlXMLDomNode_free(element);
    }
    if (root)
        mdlXMLDomNode_free(root);
    mdlXMLDom_free(dom);
    return ok;
}

// The count serves the completion bar alone: without a readable number the result is 0, no bar is
// opened, and the import goes on.
int fileXMLDict_readHeader(CXmlNode* header)
{
    CXmlNode* count = nullptr;
    if (!header || tlXMLDomElement_getChildByName(&count, u"NumberOfFeatures", header) != SUCCESS || !count)
        return 0;
    WString text;
    int n = xmlToolsGetNodeValueSafe(&count, text) ? tlTChar_atoi(text.c_str()) : 0;
    mdlXMLDomNode_free(count);
    return n;
}

// Turns the attributes back into a database row, so that groups and features enter the tree by the
// same way, through addRow. A single missing attribute gives null, and the caller then reads the
// children into the parent.
TLLIB_SYMBOLOGYFEATURE* fileXMLDict_readFolderNode(CXmlNode* element, TLLIB_SYMBOLOGYFEATURE* tree,
                                                   TLLIB_SYMBOLOGYFEATURE* parent)
{
    const WChar* names[6] = {u"Feature", u"Description", u"Flags", u"Type", u"Id", u"ParentId"};
    U16 values[6];
    for (int i = 0; i < 6; ++i)
        if (!attributeText(element, names[i], values[i]))
            return nullptr;
    MS_sqlda row;
    std::memset(&row, 0, sizeof row);
    // The column count must be set before the allocation, which is given nothing but the row to
    // work from. The row is zeroed first so that no stray pointers are left in it.
    row.numColumns = 6;
    if (!tlDBWin_allocateSQLDW(&row))
        return nullptr;
    for (int i = 0; i < 6; ++i)
        setColumn(row, i, names[i], values[i]);
    TLLIB_SYMBOLOGYFEATURE* added = addRow(tree, row, parent);
    // Can be released at once, whether or not the record was added, since the tree does not use
    // the row.
    freeRow(row);
    return added;
}

TLLIB_SYMBOLOGYFEATURE* fileXMLDict_readFeatureNode(CXmlNode* element, TLLIB_SYMBOLOGYFEATURE* tree,
                                                    TLLIB_SYMBOLOGYFEATURE* parent)
{
    CXmlNodeList* list = nullptr;
    if (mdlXMLDomNode_getChildNodes(&list, element) != SUCCESS)
        return nullptr;
    // Keeps the columns in file order and takes as many as there are: a separator brings three, a
    // full feature fourteen.
    std::vector<std::pair<U16, U16>> columns;
    bool valid = true;
    int count = mdlXMLDomNodeList_getCount(list);
    for (int i = 0; i < count && valid; ++i) {
        CXmlNode* child = nullptr;
        if (mdlXMLDomNodeList_getNode(&child, list, i) != SUCCESS)
            continue;
        // Nodes of other kinds, such as white space between the elements or comments, are passed
        // over without making the feature invalid.
        if (mdlXMLDomNode_getNodeType(child) == XMLNODE_Element) {
            U16 name = nodeName(child);
            bool known = false;
            for (const char* column : ftmIO_columnNames)
                if (tlConv_fromNarrow(column) == name)
                    known = true;
            // Accepted but not read; without this case it would count as an unknown column and the
            // feature would be refused.
            if (name == u"XMLExtraInfo") {
            } else if (!known) {
                valid = false;
            } else {
                WString value;
                // An element without a value still gives a column, with an empty text.
                if (!xmlToolsGetNodeValueSafe(&child, value))
                    value.clear();
                columns.emplace_back(name, U16(value));
            }
        }
        // Also reached for a refused element, since the loop tests valid only before the next
        // round, so no node is left unfreed.
        mdlXMLDomNode_free(child);
    }
    mdlXMLDomNodeList_free(list);
    // An element other than a column ends the branch; an empty node would
    // come back as a blank feature.
    if (!valid || columns.empty())
        return nullptr;
    MS_sqlda row;
    std::memset(&row, 0, sizeof row);
    row.numColumns = static_cast<Int16>(columns.size());
    if (!tlDBWin_allocateSQLDW(&row))
        return nullptr;
    for (size_t i = 0; i < columns.size(); ++i)
        setColumn(row, int(i), columns[i].first, columns[i].second);
    TLLIB_SYMBOLOGYFEATURE* added = addRow(tree, row, parent);
    freeRow(row);
    return added;
}

// Adds the records below an element to the tree and returns how many were added, nested ones
// included. It goes deeper only into FolderNode elements; those with other names are passed over,
// FeatureNode being read as a leaf.
int fileXMLDict_readNode(CXmlNode* element, TLLIB_SYMBOLOGYFEATURE* tree, TLLIB_SYMBOLOGYFEATURE* parent)
{
    CXmlNodeList* list = nullptr;
    if (mdlXMLDomNode_getChildNodes(&list, element) != SUCCESS)
        return 0;
    int read = 0;
    int count = mdlXMLDomNodeList_getCount(list);
    for (int i = 0; i < count; ++i) {
        CXmlNode* child = nullptr;
        if (mdlXMLDomNodeList_getNode(&child, list, i) != SUCCESS)
            continue;
        U16 name = nodeName(child);
        if (name == u"FolderNode") {
            TLLIB_SYMBOLOGYFEATURE* group = fileXMLDict_readFolderNode(child, tree, parent);
            if (group) {
                ++read;
                // Called before the group's children are read, so the bar moves in the order of
                // the file.
                advanceImportProgress();
            }
            // A group that could not be made: its children are read into its parent.
            read += fileXMLDict_readNode(child, tree, group ? group : parent);
        } else if (name == u"FeatureNode") {
            if (fileXMLDict_readFeatureNode(child, tree, parent)) {
                ++read;
                advanceImportProgress();
            }
        }
        mdlXMLDomNode_free(child);
    }
    mdlXMLDomNodeList_free(list);
    return read;
}

// Reads the file into a temporary tree and then moves its records into the loaded feature tables
// at pasteId. An unreadable document, a missing header or a missing table ends the import, while a
// missing or wrong checksum only brings a message.
int fileXMLDict_importFile(const TChar* path, int pasteId)
{
    if (!path)
        return TLLIB_ERROR;
    CXmlDom* dom = nullptr;
    if (mdlXMLDom_create(&dom) != SUCCESS)
        return TLLIB_ERROR;
    if (mdlXMLDom_load(dom, XMLFILETYPE_Path, path) != SUCCESS) {
        systemBox(u"Error", u"Selected file is not valid dictionary xml file.", MSGBOX_ICON_Warning);
        mdlXMLDom_free(dom);
        return TLLIB_ERROR;
    }
    CXmlNode* crcNode = nullptr;
    if (mdlXMLDom_selectSingleNode(&crcNode, dom, u"//ECSchema/CRCchecksum") != SUCCESS) {
        systemBox(u"Loading Xml Dictionary.", u"Missing CRC.", MSGBOX_ICON_Warning);
    } else {
        U16 text;
        // When the attribute is missing the text stays empty and the stored value becomes 0.
        attributeText(crcNode, u"CRC", text);
        // Base 0 accepts decimal and, with a 0x prefix, hexadecimal numbers: "31" and "0x1F" both
        // give 31. The export writes decimal.
        UInt32 stored = static_cast<UInt32>(tlTChar_strtoul(text.c_str(), nullptr, 0));
        // Must happen before schemaCrc: the export calculated the checksum while this element was
        // not yet in the document.
        mdlXMLDom_removeChild(dom, crcNode);
        mdlXMLDomNode_free(crcNode);
        UInt32 crc = 0;
        // A checksum that cannot be calculated is reported like one that differs, and the import
        // continues in both cases.
        if (!schemaCrc(dom, crc) || crc != stored)
            systemBox(u"Loading Xml Dictionary.", u"CRC checksum mismatch.", MSGBOX_ICON_Warning);
    }
    CXmlNode* header = nullptr;
    CXmlNode* table = nullptr;
    if (mdlXMLDom_selectSingleNode(&header, dom, u"//ECSchema/Header") != SUCCESS) {
        systemBox(u"Error", u"Missing header information in dictionary xml file.", MSGBOX_ICON_Warning);
        mdlXMLDom_free(dom);
        return TLLIB_ERROR;
    }
    if (mdlXMLDom_selectSingleNode(&table, dom, u"//ECSchema/FeatureTable") != SUCCESS) {
        systemBox(u"Error", u"Missing feature table node in dictionary xml file.", MSGBOX_ICON_Warning);
        mdlXMLDomNode_free(header);
        mdlXMLDom_free(dom);
        return TLLIB_ERROR;
    }
    int features = fileXMLDict_readHeader(header);
    mdlXMLDomNode_free(header);
    XmlDictState& s = state();
    // Set back for each import, since the state is shared and keeps the figures of the one before.
    s.importRead = 0;
    s.importTotal = features;
    s.importPercent = 0;
    // Small files get no bar: 50 features open none, 51 do, and then only in graphics mode.
    s.importBar = gSettings.bGraphicsMode && features > 50;
    if (s.importBar) {
        TChar name[256] = {0};
        tlFile_parseName(path, nullptr, nullptr, name, nullptr);
        TChar message[512] = {0};
        tlTChar_sprintf(message, u"Importing Feature Table '%s'", name);
        tlDialog_statusOpenCompletionBar(message);
    }
    TLLIB_SYMBOLOGYFEATURE* tree = featureTable_createList(u"XML");
    // The temporary tree is both the list and the first parent, so top-level records become its
    // direct children.
    int read = tree ? fileXMLDict_readNode(table, tree, tree) : 0;
    // The records no longer need the document once they are in the tree, so it is released before
    // they are moved.
    mdlXMLDomNode_free(table);
    mdlXMLDom_free(dom);
    if (!tree) {
        if (s.importBar)
            tlDialog_statusCloseCompletionBar();
        s.importBar = false;
        return TLLIB_ERROR;
    }
    // When no record was read, or no tables are loaded, the temporary tree is simply destroyed and
    // the import still reports success.
    if (read > 0 && gSettings.featureTableRoot) {
        featureTable_addListIds(tree);
        TLLIB_SYMBOLOGYFEATURE* chain = tree->firstChild;
        // Detaches the records from the temporary tree. Otherwise featureTable_destroyList below
        // would destroy them although they now belong to the loaded tables.
        tree->firstChild = nullptr;
        // The top-level records still point to the temporary root, which is about to be destroyed,
        // so their parent is cleared before they are pasted.
        for (TLLIB_SYMBOLOGYFEATURE* entry = chain; entry; entry = entry->next)
            entry->parent = nullptr;
        feature_pasteChainById(gSettings.featureTableRoot, chain, pasteId, 12, true);
        featureTable_initialise();
        // The first imported record stands for all of them here. It is used after the paste, when
        // it already has its place in the loaded tree.
        TLLIB_SYMBOLOGYFEATURE* anchor = chain;
        featureTable_setModifiedByFeature(gSettings.featureTableInfoList, anchor, true);
    }
    featureTable_destroyList(&tree);
    if (s.importBar)
        tlDialog_statusCloseCompletionBar();
    // Cleared on every way out after the bar was opened, so that later progress calls do not touch
    // a closed bar.
    s.importBar = false;
    return TLLIB_SUCCESS;
}

// ==== key-in handlers ================================================================

namespace {

// The folder of a path, with its separator ("" when it has none).
U16 folderOf(const TChar* path)
{
    if (!path || !*path)
        return U16();
    TChar device[256] = {0}, directory[256] = {0}, folder[512] = {0};
    // Takes only the device and directory, then builds a path with an empty name, so whatever
    // follows the last separator is left out.
    tlFile_parseName(path, device, directory, nullptr, nullptr);
    tlFile_buildName(folder, device, directory, u"", u"");
    return U16(folder);
}

// The folder of _TRELVAMOND_DICT_DIR ("" when it is not set).
U16 dictionaryFolder()
{
    TChar value[256] = {0};
    if (tlConfig_getString(u"_TRELVAMOND_DICT_DIR", value, 255) != 0)
        return U16();
    return folderOf(value);
}

// Copies at most capacity - 1 units and adds the terminator, which copy does not write: with a
// capacity of 4, "abcde" becomes "abc". The capacity must be at least 1, as 0 would wrap around in
// the subtraction.
void setField(WChar* field, size_t capacity, const U16& text)
{
    size_t n = std::min(text.size(), capacity - 1);
    text.copy(field, n);
    field[n] = 0;
}

// A table name that can be a file name: no separators, not "." or "..".
bool usableFileName(const U16& name)
{
    return !name.empty() && name != u"." && name != u".." && name.find_first_of(u"/\\") == U16::npos;
}

// Writes the table's document to path, offering a retry while it cannot be
// written. 1 written, 0 passed over (no tree), -1 cancelled.
int writeTable(const FEATURE_TABLE_INFO* info, const TChar* path)
{
    // Works on a copy, so the root found below is used for this export without being entered in
    // the caller's record.
    FEATURE_TABLE_INFO table = *info;
    if (!table.root)
        table.root =
            ftm_findFeatureListByTableName(gSettings.featureTableRoot, tlConv_fromNarrow(info->cShortNameA).c_str());
    if (!table.root) {
        tlDialog_openMessageBox(MSGBOX_INFO, u"Couldn't save dictionary file: the current feature table is empty.",
                                MSGBOX_ICON_Warning);
        return 0;
    }
    // Each retry runs the complete export again, so the file is rebuilt from the start and not
    // continued.
    while (!fileXMLDict_export(&table, path)) {
        int answer = tlDialog_openMessageBoxV(
            MSGBOX_OKCANCEL, MSGBOX_ICON_Warning,
            u"WARNING: The dictionary file could not be saved:\n\n'%s'\n\nCheck that the file is write enabled and "
            u"you have the appropriate file permissions in this directory.\n\nClick 'OK' when you are ready to "
            u"retry, or 'Cancel' to abort saving.",
            path);
        if (answer != ACTIONBUTTON_OK)
            return -1;
    }
    return 1;
}

}  // namespace

// Writes each table to its own file, named after its short name, in the folder of path or, when
// path is null, in the dictionary folder. A file name at the end of path is not used.
int fileXMLDict_exportTables(TLLIB_LINKEDLISTNODE* infoList, const TChar* path)
{
    if (!loginDialog_loggedIn() || !tools_allowFeatureEdit())
        return TLLIB_ERROR;
    U16 folder = path ? folderOf(path) : dictionaryFolder();
    int size = infoList ? tlList_getSize(infoList) : 0;
    // The list's members are numbered from 1, so the last index equals the size.
    for (int i = 1; i <= size; ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(infoList, i));
        if (!info)
            continue;
        U16 name = tlConv_fromNarrow(info->cShortNameA);
        if (!usableFileName(name))
            continue;
        U16 file = folder + name + u".xml";
        int written = writeTable(info, file.c_str());
        // Cancelling one table ends the whole run; files written before it stay, and their tables
        // remain marked as unmodified.
        if (written < 0)
            return TLLIB_ERROR;
        // A table that was passed over for want of a tree keeps its modified mark.
        if (written > 0)
            info->biModified = 0;
    }
    return TLLIB_SUCCESS;
}

// Asks for a folder when several tables are loaded and for a file name when there is one. Besides
// the login and the right to edit, the feature dialog must be open.
int fileXMLDict_exportLoadedTables()
{
    if (!loginDialog_loggedIn() || !tools_allowFeatureEdit() || !fteDialog_getDBP())
        return TLLIB_ERROR;
    TLLIB_LINKEDLISTNODE* list = gSettings.featureTableInfoList;
    int count = list ? tlList_getSize(list) : 0;
    U16 folder = dictionaryFolder();
    if (count == 0) {
        tlDialog_openMessageBox(MSGBOX_INFO, u"No feature tables are currently loaded", MSGBOX_ICON_Warning);
        return TLLIB_ERROR;
    }
    if (count > 1) {
        TChar chosen[TLDIALOG_PATH_LENGTH] = {0};
        if (tlDialog_requestSingleDir(chosen, folder.c_str(), u"Trelvamond Dictionary Output Directory", 0) != 0)
            return TLLIB_ERROR;
        U16 target(chosen);
        // fileXMLDict_exportTables drops what follows the last separator, so without one at the
        // end the chosen folder itself would be lost: "C:/a/b" would write into "C:/a/".
        if (target.back() != u'/' && target.back() != u'\\')
            target.push_back(u'/');
        return fileXMLDict_exportTables(list, target.c_str());
    }
    auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(list, 1));
    if (!info)
        return TLLIB_ERROR;
    U16 name = tlConv_fromNarrow(info->cShortNameA);
    FileOpenParams params;
    std::memset(&params, 0, sizeof params);
    params.openMode = FILEOPEN_MODE_CREATE;
    setField(params.defaultFilter, MAXFILELENGTH, u"*.xml");
    setField(params.filterList, FILEOPEN_FILTERLIST_LENGTH, u"*.xml,XML File [*.xml],");
    setField(params.defaultDir, MAXFILELENGTH, folder);
    setField(params.title, FILEOPEN_TITLE_LENGTH, u"Specify XML file...");
    TChar chosen[TLDIALOG_PATH_LENGTH] = {0};
    U16 proposed = folder + name + u".xml";
    // The strict comparison leaves room for the terminator, which the zeroed buffer supplies. A
    // longer proposal is left out, and the dialog starts with an empty name.
    if (proposed.size() < TLDIALOG_PATH_LENGTH)
        proposed.copy(chosen, proposed.size());
    if (tlDialog_requestSingleFileExt(chosen, &params) != 0)
        return TLLIB_ERROR;
    // Looked up by name once the dialog has closed; if the list no longer holds the table, nothing
    // is written.
    FEATURE_TABLE_INFO* table = ftm_findTableByName(list, name.c_str());
    if (!table)
        return TLLIB_ERROR;
    // A table without a tree (0) and a cancelled retry (-1) both count as an error here, whereas
    // fileXMLDict_exportTables passes over the first.
    return writeTable(table, chosen) > 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int fileXMLDict_import()
{
    if (!loginDialog_loggedIn() || !tools_allowFeatureEdit())
        return TLLIB_ERROR;
    FileOpenParams params;
    std::memset(&params, 0, sizeof params);
    params.openMode = FILEOPEN_MODE_OPEN;
    setField(params.defaultFilter, MAXFILELENGTH, u"*.xml");
    setField(params.filterList, FILEOPEN_FILTERLIST_LENGTH, u"*.xml,Feature Xml Dictionary [*.xml]");
    setField(params.defaultDir, MAXFILELENGTH, dictionaryFolder());
    setField(params.title, FILEOPEN_TITLE_LENGTH, u"Import Trelvamond Dictionary File");
    TChar path[TLDIALOG_PATH_LENGTH] = {0};
    int status = tlDialog_requestSingleFileExt(path, &params);
    // Hands back the dialog's own status, so a caller may see a value other than TLLIB_ERROR when
    // no file was chosen.
    if (status != 0)
        return status;
    // The settings keep 255 units of the path: a longer one is cut at a whole character.
    (void)tlConv_copyN(gSettings.sLastDictionaryPath, 256, path);
    // The selected entry's id decides where the records are pasted; without a selection 0 is
    // passed.
    int selected = featureListBox_getSelectedId(fteDialog_getListBoxP(), nullptr, nullptr, nullptr);
    return fileXMLDict_importFile(path, selected > 0 ? selected : 0);
}
