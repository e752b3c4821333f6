// viewRepRows: reading the report viewer's rows and acting on their elements.
#include "viewRepRows.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "comSymb.h"
#include "comSymbMatchCell.h"
#include "comSymbRead.h"
#include "conform.h"
#include "conformByRangesHooks.h"
#include "conformFind.h"
#include "dialog.h"
#include "elementRef.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureText.h"
#include "mainSettings.h"
#include "mdlDgnFileObj.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlState.h"
#include "mdlUndo.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msOutput.h"
#include "tlCell.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlElm.h"
#include "tlFile.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlTCharPath.h"
#include "tlText.h"
#include "tools.h"
#include "toolsFeature.h"
#include "toolsSet.h"
#include "viewRep.h"

namespace {

// A row's values go to fixed-size fields of the symbology record: a longer
// value is stored up to its last whole character (tlConv_toNarrowN), as the
// field can hold no more.

using Text = std::u16string;

// A report's feature column may hold this text in place of a name. featureNamed treats it as no
// feature, so the row's own columns are used instead.
constexpr const TChar* UNKNOWN_FEATURE = u"***UNKNOWN***";
constexpr int PRIMITIVE_DELETE = 5;
constexpr int PRIMITIVE_DROP = 7;
// Palette colours of rows acted on, by dialog.viewReport.iModifiedRows.
constexpr int MODIFIED_ROWS_REMOVE = 0;
constexpr int MODIFIED_ROWS_COLOUR_A = 2;
constexpr int MODIFIED_ROWS_COLOUR_B = 3;

VIEW_REPORT_SETTINGS& viewer() { return gSettings.dialog.viewReport; }

bool titleIs(const Text& title, const TChar* name) { return tlTChar_strcmpi(title.c_str(), name) == 0; }

// ---- attribute columns ---------------------------------------------------------------------

// Each attribute column sets its check and value in the row's settings.
void setFeatureType(TLLIB_SYMBOLOGYDIALOG& s, const Text& value)
{
    // The mask is emptied before the name is looked up, so no types from the "any type" mask set
    // by viewRep_findFeatureFromRow remain beside the named one.
    std::fill(std::begin(s.elmTypeMask), std::end(s.elmTypeMask), 0);
    feature_getFeatureTypeByName(&s, value.c_str(), 0);
    featureDefaults_setElmTypeMask(&s, s.featureType, false);
}

// The column may hold a number or a name. All digits, such as "17", are taken as the element type:
// the feature type follows from it and the mask is left with entry 17 alone. Any other text is
// kept as the type name and looked up as a feature type.
void setElementType(TLLIB_SYMBOLOGYDIALOG& s, const Text& value)
{
    std::string narrow = tlConv_toNarrow(value);
    if (!narrow.empty() && std::all_of(narrow.begin(), narrow.end(), ::isdigit)) {
        s.symbology.elmType = static_cast<uint32_t>(std::atoi(narrow.c_str()));
        s.featureType = feature_getFeatureType(static_cast<int>(s.symbology.elmType), false);
        std::fill(std::begin(s.elmTypeMask), std::end(s.elmTypeMask), 0);
        // The number comes from report text and may lie beyond the mask, so it is checked before
        // it is used as an index. An out-of-range type leaves the mask empty.
        if (s.symbology.elmType < std::size(s.elmTypeMask))
            s.elmTypeMask[s.symbology.elmType] = 1;
    } else {
        tlConv_toNarrowN(s.symbology.elmTypeName, sizeof s.symbology.elmTypeName, value.c_str());
        setFeatureType(s, value);
    }
}

// The value reads as width, x, height: "2.5x3" gives width 2.5 and height 3, each converted to
// units of resolution. Without an x nothing is set and both checks stay as they were. The
// dimension text fields get the same sizes, so the values are there whichever feature type is
// compared.
void setTextSize(TLLIB_SYMBOLOGYDIALOG& s, const Text& value)
{
    size_t x = value.find(u'x');
    if (x == Text::npos)
        return;
    double width = 0, height = 0;
    tlString_toUors(&width, value.substr(0, x).c_str(), true);
    tlString_toUors(&height, value.substr(x + 1).c_str(), true);
    s.textWidthToggle = s.textHeightToggle = 1;
    s.symbology.textWidth = s.symbology.dimTextWidth = width;
    s.symbology.textHeight = s.symbology.dimTextHeight = height;
}

void setTextHeight(TLLIB_SYMBOLOGYDIALOG& s, const Text& value)
{
    // The cell may list several heights or a size; the text before the first separator counts.
    // "3;5" gives 3, and a value with no separator is taken whole, as find_first_of then returns
    // npos.
    Text first = value.substr(0, value.find_first_of(u";,x\r\n"));
    double height = 0;
    tlString_toUors(&height, first.c_str(), true);
    s.textHeightToggle = 1;
    s.symbology.textHeight = s.symbology.dimTextHeight = height;
}

// The font by its name, with the type of the active model's font of that
// name.
void setTextFont(TLLIB_SYMBOLOGYDIALOG& s, const Text& value)
{
    s.fontToggle = 1;
    tlConv_toNarrowN(s.symbology.fontName, sizeof s.symbology.fontName, value.c_str());
    // The font number belongs to the active model and is used just to reach the font's type. If
    // the model has no font of that name, the name is still checked and the type stays as it was.
    int number = 0;
    DgnModelRef* model = tlDgnFile_getActiveModel();
    if (tlText_getFontNumFromNameAndModel(&number, value.c_str(), -1, model, false, false) == TLLIB_SUCCESS)
        s.symbology.fontType = tlText_getFontTypeFromNum(static_cast<UInt32>(number), model);
}

// Pairs a column title with the function that writes its value into the row's settings. A new
// attribute column needs just an entry in the table below; the row reader finds it by title,
// ignoring case.
struct AttributeColumn
{
    const TChar* title;
    void (*apply)(TLLIB_SYMBOLOGYDIALOG& s, const Text& value);
};
const AttributeColumn ATTRIBUTE_COLUMNS[] = {
    {u"Feature_Type", setFeatureType},
    {u"Element_Type", setElementType},
    {u"MSLevel",
     [](TLLIB_SYMBOLOGYDIALOG& s, const Text& v) {
         s.levelToggle = 1;
         tlConv_toNarrowN(s.symbology.levelName, 512, v.c_str());
     }},
    {u"Line_Style",
     [](TLLIB_SYMBOLOGYDIALOG& s, const Text& v) {
         s.lineStyleToggle = 1;
         tlSymb_getStyleAsStringA(s.symbology.lineStyle, v.c_str());
     }},
    {u"Line_Colour",
     [](TLLIB_SYMBOLOGYDIALOG& s, const Text& v) {
         s.colourToggle = 1;
         tlSymb_getColourFromString(&s.symbology.colour, s.symbology.colourRgb, v.c_str());
     }},
    {u"Line_Weight",
     [](TLLIB_SYMBOLOGYDIALOG& s, const Text& v) {
         s.weightToggle = 1;
         tlSymb_getWeightFromString(&s.symbology.weight, v.c_str());
     }},
    {u"Cell_Name",
     [](TLLIB_SYMBOLOGYDIALOG& s, const Text& v) {
         s.cellNameToggle = 1;
         tlConv_toNarrowN(s.symbology.cellName, 512, v.c_str());
     }},
    {u"Text_Size", setTextSize},
    {u"Text_Height", setTextHeight},
    {u"Text_Font", setTextFont},
    {u"Text_Style",
     [](TLLIB_SYMBOLOGYDIALOG& s, const Text& v) {
         s.textStyleToggle = 1;
         tlConv_toNarrowN(s.symbology.textStyle, 512, v.c_str());
     }},
    {u"Dim_Style",
     [](TLLIB_SYMBOLOGYDIALOG& s, const Text& v) {
         s.dimStyleToggle = 1;
         tlConv_toNarrowN(s.symbology.dimStyle, 128, v.c_str());
     }},
    {u"Dim_Scale",
     [](TLLIB_SYMBOLOGYDIALOG& s, const Text& v) {
         s.dimScaleToggle = 1;
         s.symbology.dimScale = tlTChar_atof(v.c_str());
     }},
    {u"Components",
     [](TLLIB_SYMBOLOGYDIALOG& s, const Text& v) {
         // Unlike most of its neighbours this column sets a value without turning on a check.
         s.symbology.cellComponentCount = static_cast<uint32_t>(tlTChar_atol(v.c_str()));
     }},
};

const AttributeColumn* attributeColumn(const Text& title)
{
    for (const AttributeColumn& column : ATTRIBUTE_COLUMNS)
        if (titleIs(title, column.title))
            return &column;
    return nullptr;
}

// ---- reading a row -------------------------------------------------------------------------

Text cellText(ListModel* model, int row, int column)
{
    // The cell's string value is preferred and the displayed text is the fallback. A missing cell,
    // or one with neither text, gives an empty string, so callers need no null test.
    ListCell* cell = mdlListModel_getCellAtIndexes(model, row, column);
    const WChar* text = nullptr;
    if (cell && mdlListCell_getStringValue(cell, &text) == SUCCESS && text)
        return text;
    if (cell && mdlListCell_getDisplayText(cell, &text) == SUCCESS && text)
        return text;
    return Text();
}

// Reads decimal digits up to the first other character. An empty cell or one without leading
// digits gives 0, which the rest of the code takes as "no id" or "no position".
UInt64 elementIdOf(const Text& value)
{
    std::string narrow = tlConv_toNarrow(value);
    return narrow.empty() ? 0 : std::strtoull(narrow.c_str(), nullptr, 10);
}

TLLIB_SYMBOLOGYFEATURE* featureNamed(const Text& name)
{
    // Null here is an ordinary result: the caller then builds settings from the row's other
    // columns. It covers an empty name, the unknown marker and the case where no feature table is
    // loaded.
    if (name.empty() || name == UNKNOWN_FEATURE || !gSettings.featureTableRoot)
        return nullptr;
    // The result points into the loaded feature table and is not a copy, so it must not be changed
    // or freed through the row.
    return feature_getByFullName(gSettings.featureTableRoot, name.c_str(), true, false);
}

// The row under the point of the last right-click or double click in the
// list: -1 when there is none.
int rowUnderLastClick(RawItemHdr* list)
{
    // The point is the one the dialog and list hooks stored at the last click. A coordinate of
    // zero or less counts as no click, which also covers a setting never written.
    const Point2d& point = viewer().lastMousePtS;
    int row = -1, column = -1;
    if (point.x <= 0 || point.y <= 0 || mdlDialog_listBoxGetCellAtPoint(&row, &column, list, point) != SUCCESS)
        return -1;
    return row;
}

// The settings when the row names no loaded feature: 0 built; 0x8000 not.
int buildSettingsFromRow(ViewRepRow* out)
{
    TLLIB_SYMBOLOGYDIALOG& s = out->settings.settings;
    // Sources are tried from richest to poorest: the full description, then the symbology as a
    // feature name, then the attribute columns alone. A description is used only together with at
    // least one attribute column; without one the row is refused, even if it has a symbology.
    if (!out->description.empty()) {
        if (!out->attributes)
            return TLLIB_ERROR;
        // The description is read over settings that the attribute columns have already filled,
        // its items separated by semicolons. The name is derived afterwards, so that it reflects
        // both.
        featureText_getFeatureByFullDescription(&s, out->description.c_str(), u";", 0, true, false);
        featureDefaults_getNameA(&out->settings, s.name, false);
        out->symbology = out->description;
    } else if (!out->symbology.empty()) {
        if (featureDefaults_getByName(&out->settings, out->symbology.c_str(), true, true) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
    } else if (out->attributes) {
        featureDefaults_getNameA(&out->settings, s.name, false);
    } else {
        return TLLIB_ERROR;
    }
    // walkRow and viewRep_getFindRow rely on this flag: it tells that out->settings is complete
    // enough to stand in for a loaded feature.
    out->builtFromRow = true;
    return TLLIB_SUCCESS;
}

// ---- the walk ------------------------------------------------------------------------------

bool isActiveModel(const Text& path, const Text& model)
{
    DgnModelRef* active = tlDgnFile_getActiveModel();
    if (!active)
        return false;
    TChar activeFile[512] = {};
    tlDgnFile_getFileNameFromModel(activeFile, active);
    std::error_code error;
    // The two paths are compared as files on disk, so different spellings of one file count as
    // equal. If either cannot be examined, the answer is no and the caller opens the file.
    if (!std::filesystem::equivalent(tlTCharPath_fromText(activeFile), tlTCharPath_fromText(path), error))
        return false;
    // A row that names no model is content with whichever model of the file is active.
    if (model.empty())
        return true;
    WChar activeModel[256] = {};
    mdlModelRef_getModelName(active, activeModel, 256);
    return tlTChar_strcmpi(activeModel, model.c_str()) == 0;
}

// Where the file the row names lies: as named; a shortened path ("...")
// resolved; another path below MS_DEF, then _DGNDIR; a bare name along
// MS_DEF, then _DGNDIR. Empty when it is nowhere.
Text locateDesignFile(const Text& named)
{
    if (tlFile_exists(named.c_str()))
        return named;
    TChar found[1024] = {};
    // A path with "..." cannot be searched for along a variable, so this branch gives the final
    // answer, found or empty.
    if (named.find(u"...") != Text::npos)
        return tlFile_findByCompactedPath(found, named.c_str()) == TLLIB_SUCCESS && tlFile_exists(found) ? found
                                                                                                         : Text();
    bool hasFolder = named.find_first_of(u"\\/") != Text::npos;
    for (const TChar* variable : {u"MS_DEF", u"_DGNDIR"}) {
        TChar folder[1024] = {};
        // A name with a folder part is resolved relative to the variable's folders, a bare name is
        // searched for in them. "sub\plan.dgn" takes the first way, "plan.dgn" the second. MS_DEF
        // is tried fully before _DGNDIR.
        int status = hasFolder ? tlFile_resolveRelativePathByVariable(found, folder, named.c_str(), variable)
                               : tlFile_find(found, named.c_str(), variable, nullptr);
        if (status == TLLIB_SUCCESS && found[0] && tlFile_exists(found))
            return found;
    }
    return Text();
}

// Splits a display name "file, model".
void splitDisplayName(const Text& display, Text* file, Text* model)
{
    // The last ", " divides the name, so a comma in the file name survives: "a, b.dgn, Plan" gives
    // file "a, b.dgn" and model "Plan". Without the separator the whole text is the file and the
    // model is empty.
    size_t comma = display.rfind(u", ");
    *file = comma == Text::npos ? display : display.substr(0, comma);
    *model = comma == Text::npos ? Text() : display.substr(comma + 2);
}

// Opens the row's design file and model: 0; 0x8000 ends the walk.
int openRowDesignFile(const ViewRepRow& row)
{
    Text file, model;
    splitDisplayName(row.designFile, &file, &model);
    // A model column of its own is more exact than the model in the display name and overrides it.
    if (!row.model.empty())
        model = row.model;
    Text path = locateDesignFile(file);
    if (path.empty()) {
        errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Warning, 1,
                             u"WARNING: Can't locate design file from shortened path:\n '%s'.\n\nYou will need to "
                             u"manually open the design file.",
                             row.designFile.c_str());
        return TLLIB_ERROR;
    }
    // Reopening is avoided when the right file and model are already active.
    if (isActiveModel(path, model))
        return TLLIB_SUCCESS;
    if (tlDgnFile_openDesignAndModel(path.c_str(), model.empty() ? nullptr : model.c_str()) != TLLIB_SUCCESS) {
        TChar text[1200];
        tlTChar_snprintf(text, 1200, u"WARNING: '%s is not a valid design file. This file will be skipped.",
                         path.c_str());
        errorMsg_logInfo(text);
        return TLLIB_ERROR;
    }
    return TLLIB_SUCCESS;
}

// The one place that decides what a row stands for: the loaded feature if its name was found, else
// the settings built from the row. The result belongs to the row or to the feature table, so it
// must not outlive either.
const TLLIB_SYMBOLOGYFEATURE* featureToMatch(const ViewRepRow& row)
{
    return row.feature ? row.feature : &row.settings;
}

void reportNotFound(const ViewRepRow& row)
{
    Text name = row.symbology;
    // The row's own symbology text is preferred, but a loaded feature or a row without that text
    // is named by its full path instead.
    if (row.feature || name.empty()) {
        char full[1024] = {};
        feature_buildFullPathNameAN(full, featureToMatch(row), false, false, sizeof full - 1);
        name = tlConv_fromNarrow(full);
    }
    TChar detail[2048];
    tlTChar_snprintf(detail, 2048,
                     u"A non-conforming feature of type:\n '%s'\n was not found in the current design file.\n\nCheck "
                     u"the Info and Design File Reports to make sure that:\na) The correct Feature Tables are "
                     u"loaded\nb) The active Drawing Scale matches the reported scale\nc) The report is up to "
                     u"date.\nd) The 'Allow Ranges' option is appropriately set.",
                     name.c_str());
    mdlOutput_messageCenter(15, u"Matching feature not found", detail, 2);
}

// Result of a search. An id of 0 means nothing was found and is the test callers make; the
// defaults therefore describe "not found", and also "no previous element" when passed to findNext.
struct Found
{
    UInt64 id = 0;
    UInt32 position = 0;  // the outermost element's position
    UInt32 offset = 0;    // the component offset (0: the element itself)
};

ConformFindOptions findOptions()
{
    ConformFindOptions options{};
    options.allowRanges = gSettings.dialog.conform.scanType.iAllowRanges != 0;
    options.clipFence = gSettings.dialog.conform.iClipFence != 0;
    return options;
}

// The next element after `last` that matches, from the position; with
// ranges the feature's range texts count whatever the conform dialog says.
Found findNext(const TLLIB_SYMBOLOGYFEATURE* feature, DgnModelRef* model, UInt32 from, const Found& last,
               bool ranges = false)
{
    ConformFindOptions options = findOptions();
    options.allowRanges = options.allowRanges || ranges;
    // The position, id and offset go to the search as copies, because it updates them. The
    // caller's previous result stays intact, and the updated offset is returned in the new one.
    // The id and offset let the search go on within a complex element that holds several matches
    // at one position.
    UInt32 position = from;
    UInt64 lastId = last.id;
    UInt32 lastOffset = last.offset;
    Found found;
    found.id =
        conformFind_byFeature(feature, options.allowRanges, model, &position, &options, comSymb_getGlobalErrorUors(),
                              tools_getErrorScale(model), &lastId, &lastOffset, &found.position);
    found.offset = lastOffset;
    return found;
}

// The element the row pinpoints by its position or id: found when the
// model holds it.
Found pinpointed(const ViewRepRow& row, DgnModelRef* model)
{
    Found found;
    // A file position takes precedence over an id, since it can be read directly. The descriptor
    // is read to learn whether the element exists and, if the row has no id, to get one; it is
    // freed again here.
    if (row.filePos) {
        MSElementDescr* descriptor = nullptr;
        if (mdlElmdscr_read(&descriptor, row.filePos, model, 0, nullptr)) {
            found.position = row.filePos;
            found.id = row.elementId ? row.elementId : mdlElement_getID(&descriptor->el);
            mdlElmdscr_freeAll(&descriptor);
        }
        return found;
    }
    DgnModel* dgnModel = mdlModelRef_getDgnModel(model);
    // The id is looked up only when the model is available and the row has an id; otherwise the
    // empty result goes back and the caller reports the row as not found.
    if (ElementRef ref = dgnModel && row.elementId ? dgnModel_findElementByID(dgnModel, row.elementId) : nullptr) {
        found.position = elementRef_getFilePos(ref);
        found.id = row.elementId;
    }
    return found;
}

void colourRow(ListModel* model, int row, int paletteEntry)
{
    for (int c = 0; c < mdlListModel_getColumnCount(model); ++c)
        if (ListCell* cell = mdlListModel_getCellAtIndexes(model, row, c))
            mdlListCell_setTextColor(cell, dialog_getColourPalette()[paletteEntry]);
}

void removeSelectedRows(RawItemHdr* list, ListModel* model)
{
    // The selection is copied first, because the next call clears it in the list item.
    std::vector<int> rows = list->selectedRows;
    int top = list->listTopRow;
    mdlDialog_listBoxSelectCells(list, 0, -1, 0, -1, false, false);
    // Rows go from the last to the first, so that each removal leaves the smaller indexes valid.
    // With rows 2 and 5, removing 2 first would turn row 5 into row 4. This relies on the
    // selection being in ascending order.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        mdlListModel_removeRowAtIndex(model, *it, true);
    int last = mdlListModel_getRowCount(model) - 1;
    // If the old top row no longer exists, the list scrolls back by about the height shown. With
    // top 40, last shown 49 and last row 35, the new top is 2 * 40 - 49 = 31. The result is kept
    // between 0 and the last row.
    if (top > last) {
        int firstShown = 0, lastShown = 0;
        mdlDialog_listBoxGetDisplayRange(&firstShown, &lastShown, list);
        top = std::max(0, 2 * top - lastShown);
    }
    mdlDialog_listBoxSetTopRowRedraw(list, std::min(top, std::max(last, 0)), true);
    mdlDialog_listBoxNRowsChanged(list);
}

enum class RowResult
{
    Next,
    Stop,
};

// Acts on every element a summary row matches after the first.
RowResult actOnSummaryRow(ViewRepActionFunc action, ViewRepWalk* walk, const TLLIB_SYMBOLOGYFEATURE* feature,
                          DgnModelRef* model, Found current, bool ranges)
{
    bool openedBar = false;
    // A completion bar that is already open belongs to someone else; it is used as it is and not
    // closed here.
    if (!tlDialog_statusGetCompletionBarDBSP()) {
        tlDialog_statusOpenCompletionBar(u"Conforming...");
        openedBar = true;
    }
    RowResult result = RowResult::Next;
    for (;;) {
        Found next = findNext(feature, model, current.position, current, ranges);
        if (!next.id)
            break;
        if (action(walk, next.position, next.id, next.offset, model) != TLLIB_SUCCESS) {
            walk->errors += 1;
            // Without a position there is nowhere to continue the search from, so the loop ends.
            if (next.position == 0)
                break;
        }
        if (mainUtility_handleUserAbort(u"Abort Report - Change All?", gSettings.bGraphicsMode != 0)) {
            result = RowResult::Stop;
            break;
        }
        // The next search starts after this element. If it kept the old starting point, it would
        // find the same match again.
        current = next;
    }
    if (openedBar)
        tlDialog_statusCloseCompletionBar();
    return result;
}

// Handles one row: opens its design file, finds the first element, and lets the confirm callback
// both ask and act on it. A row with a position or id stands for that single element and ends
// there. Other rows go on to actOnSummaryRow for the remaining matches. Stop ends the whole walk,
// Next moves to the following row.
RowResult walkRow(ViewRepConfirmFunc confirm, ViewRepActionFunc action, ViewRepWalk* walk, const ViewRepRow& row)
{
    if (!row.designFile.empty() && openRowDesignFile(row) != TLLIB_SUCCESS)
        return RowResult::Stop;
    // The active model is fetched after the design file is opened, as opening may have changed it.
    DgnModelRef* model = tlDgnFile_getActiveModel();
    const TLLIB_SYMBOLOGYFEATURE* feature = featureToMatch(row);
    bool single = row.filePos != 0 || row.elementId != 0;
    // An error-summary row grouped sizes within the summary's percentage:
    // its sizes match as ranges of that percentage.
    bool summary = !single && row.builtFromRow;
    std::unique_ptr<TLLIB_SYMBOLOGYFEATURE> grouped;
    if (summary) {
        // The ranges are added to a copy, so the row keeps its exact sizes for the texts that
        // confirm callbacks build from it. The copy is declared outside the block because feature
        // points to it until the row is done.
        grouped = std::make_unique<TLLIB_SYMBOLOGYFEATURE>(*feature);
        viewRep_addFeatureScaleRange(grouped.get(), gSettings.dialog.report.summary.error.groupBy.dErrorPerc);
        feature = grouped.get();
    }
    Found found = single ? pinpointed(row, model) : Found{};
    if (!single) {
        // The search starts at the model's first graphic element, with an empty previous result.
        UInt32 graphicStart = 0;
        tlDgnFile_getGraphicElmPos(model, &graphicStart, nullptr);
        found = findNext(feature, model, graphicStart, Found{}, summary);
    }
    // A row without a match is reported but does not end the walk.
    if (!found.id) {
        reportNotFound(row);
        return RowResult::Next;
    }
    walk->summaryRow = !single;
    MSElementDescr* element = nullptr;
    // The descriptor is only lent to the confirm callback and freed right after it. It stays null
    // if the read fails, so callbacks must allow for that.
    mdlElmdscr_read(&element, found.position, model, 0, nullptr);
    int answer = confirm(walk, row, element, found.position, found.id, found.offset, model);
    if (element)
        mdlElmdscr_freeAll(&element);
    // Cleared after the callback, so the first element confirmed in the walk sees it set and later
    // rows do not. Rows not found leave it set, since nothing has been asked yet.
    walk->firstCall = false;
    if (answer != TLLIB_SUCCESS)
        return RowResult::Stop;
    if (single)
        return RowResult::Next;
    return actOnSummaryRow(action, walk, feature, model, found, summary);
}

// The row's settings as text, one item per line.
Text describe(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    TChar* description = nullptr;
    featureText_getFullDescription(&description, &feature->settings, u"\n", 0, false, true, 0, false, false, false);
    Text text = description ? description : u"";
    // The text is copied before the dynamic buffer is released; the caller owns its copy.
    tlStringDynamic_free(&description);
    return text;
}

// ---- asking ----------------------------------------------------------------------------------

bool askOKCancel(int32_t* notAgain, const TChar* title, const Text& message)
{
    // A prompt the user has switched off counts as answered with OK.
    if (*notAgain)
        return true;
    int toggle = 0;
    int answer = tlDialogMsgBox_promptOKCancel(&toggle, title, message.c_str(), u"Do not show me again.", nullptr,
                                               nullptr, TLDIALOG_MSGBOX_ICON_QUESTION);
    if (answer != ACTIONBUTTON_OK)
        return false;
    // The tick is stored only with OK. Kept after a Cancel, it would make later calls go ahead
    // without asking.
    if (toggle)
        *notAgain = 1;
    return true;
}

// Yes/No: Yes ends the walk.
bool askAbort(const TChar* failure, const TChar* question)
{
    return errorMsg_logMessageV(MSGBOX_YESNO, MSGBOX_ICON_Question, ACTIONBUTTON_NO, u"%s\n%s", failure, question) ==
           ACTIONBUTTON_YES;
}

void startAction(int primitive)
{
    // The primitive command is started before the undo mark is set, and both come before the first
    // element is changed, so the walk's changes lie after the mark.
    mdlState_startPrimitive(nullptr, nullptr, primitive, 0);
    mdlUndo_setMark();
}

void messageCentre(const Text& text)
{
    if (!text.empty())
        mdlOutput_messageCenter(15, text.c_str(), text.c_str(), 2);
}

Text countLine(int count, const TChar* one, const TChar* many)
{
    // Zero gives an empty text, which joinLines leaves out and messageCentre does not show. A walk
    // that changed nothing thus reports nothing. The text for many must contain one %d for the
    // count.
    if (count == 0)
        return Text();
    if (count == 1)
        return one;
    TChar text[256];
    tlTChar_snprintf(text, 256, many, count);
    return text;
}

Text joinLines(std::initializer_list<Text> lines)
{
    Text joined;
    // The line break goes in front of a line only when something precedes it, so empty parts leave
    // no blank lines: "a", "", "b" gives two lines.
    for (const Text& line : lines)
        if (!line.empty())
            joined += (joined.empty() ? u"" : u"\n") + line;
    return joined;
}

// ---- conform -----------------------------------------------------------------------------

bool chooseFeature(ViewRepWalk* walk, MSElementDescr* element, UInt64 elementId, DgnModelRef* model)
{
    // Only features of the types the element may stand for.
    int32_t types =
        static_cast<int32_t>(feature_buildFeatureTypeMask(feature_getFeatureTypeByElm(element, elementId, model)));
    TChar filter[256] = {};
    tlConv_fromNarrowN(filter, 256, viewer().stringFilter.cStringFilterA);
    ToolsFeatureSelection selection;
    selection.title = u"Select feature to conform to";
    selection.onlyOne = true;
    selection.featureTypes = &types;
    selection.filterText = filter;
    // The selection holds pointers to types, filter and restore, so these locals must live until
    // the dialog returns. The filter buffer starts with the last filter used and is stored again
    // only after a feature was really chosen.
    int restore = 1;
    selection.restoreLast = &restore;
    if (toolsFeature_selectFeature(gSettings.featureTableRoot, selection) != TLLIB_SUCCESS)
        return false;
    TLLIB_SYMBOLOGYFEATURE* chosen = toolsFeature_getNextSelected(nullptr, gSettings.featureTableRoot, nullptr);
    if (!chosen)
        return false;
    // The setting holds 64 bytes: a longer filter is cut at a whole character.
    tlConv_toNarrowN(viewer().stringFilter.cStringFilterA, sizeof viewer().stringFilter.cStringFilterA, filter);
    // The feature is copied into the walk, because completeCellFromLibrary and the range dialog
    // change it later and the loaded feature table must stay as it is.
    walk->chosenFeature = *chosen;
    walk->chosen = true;
    return true;
}

Text fullNameOf(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    char full[1024] = {};
    feature_buildFullPathNameAN(full, feature, true, false, sizeof full - 1);
    return tlConv_fromNarrow(full);
}

bool confirmSummaryConform(ViewRepWalk* walk, const ViewRepRow& row)
{
    Text settings = describe(&walk->chosenFeature);
    Text name = fullNameOf(&walk->chosenFeature);
    TChar* message = nullptr;
    if (walk->selectedRows == 1)
        tlStringDynamic_addV(&message, u"Conform all elements matching:\n%s\n\nto feature '%s' with settings:\n%s?",
                             describe(featureToMatch(row)).c_str(), name.c_str(), settings.c_str());
    else
        tlStringDynamic_addV(&message,
                             u"Conform all elements matching the %d selected rows to feature '%s' with settings:\n%s?",
                             walk->selectedRows, name.c_str(), settings.c_str());
    // The message pointer may still be null if no text was built, hence the empty fallback; the
    // buffer is freed once the prompt has returned.
    bool ok = askOKCancel(&gSettings.dialog.prompts.disabled.iViewReportConformTo, u"Conform to Feature",
                          message ? message : u"");
    tlStringDynamic_free(&message);
    return ok;
}

// A cell feature's copy is completed from the cell library before the
// first rewrite, so that the rewrite compares the element with the cell as
// the library holds it: the row's cell (else the feature's), in the
// feature's library or else the first library that holds it. Only a cell
// the cached look-up can find is read when cell caching is on, unless the
// feature names no library and the row checks its cell name (the row then
// stands for the cell as drawn). A cell found in no library cannot be
// compared with its definition: the copy's two checks against it go off.
void completeCellFromLibrary(TLLIB_SYMBOLOGYFEATURE* copy, const ViewRepRow& row)
{
    TLLIB_SYMBOLOGYDIALOG& f = copy->settings;
    if (f.featureType != FEATURE_TYPE_CELL)
        return;
    // The row's cell name takes precedence over the chosen feature's. Either may be empty; if both
    // are, there is no cell to look up and the copy is left alone.
    const TLLIB_SYMBOLOGYDIALOG& fromRow = featureToMatch(row)->settings;
    std::string cellName = fromRow.symbology.cellName[0] ? fromRow.symbology.cellName : f.symbology.cellName;
    if (cellName.empty())
        return;
    Text name = tlConv_fromNarrow(cellName.c_str());
    Text library = tlConv_fromNarrow(f.symbology.cellLibrary);
    // A library named by the feature is taken without a search. Otherwise the cell is searched
    // for, and the file that holds it supplies the library path.
    bool found = !library.empty();
    if (!found) {
        DgnFileP holder = nullptr;
        WChar path[TLCELL_PATH_SIZE] = {};
        found = tlCell_findCell(name.c_str(), &holder, 1) == SUCCESS && holder &&
                mdlDgnFileObj_getName(holder, path, TLCELL_PATH_SIZE) == SUCCESS;
        library = path;
    }
    if (!found || tlCell_attachLibrary(nullptr, library.c_str(), nullptr, false, false) != TLLIB_SUCCESS) {
        f.cellChecksumToggle = 0;
        f.cellModifiedToggle = 0;
        return;
    }
    // With caching off the library is read directly. With caching on, a feature without a library
    // whose row checks the cell name is also read directly; in the remaining cases the cached
    // look-up must both succeed and report the cell as found.
    bool read = !gSettings.config.bCellCaching || (!f.symbology.cellLibrary[0] && fromRow.cellNameToggle);
    if (!read) {
        int cached = 0;
        COMSYMBMATCH_CELL_INFO info{};
        info.found = &cached;
        read = comSymbMatch_findCellInLibraryCached(library.c_str(), name.c_str(),
                                                    TLSTRING_WILDCARD_Level(f.cellNameRegex), &info, false, false, true,
                                                    true) == TLLIB_SUCCESS &&
               cached;
    }
    // This writes the checksums and the counts into the copy, replacing what the chosen feature
    // held, so that they describe the cell in the attached library.
    if (read)
        comSymb_readCellInfoFromLib(&f.symbology.cellGeometryChecksum, &f.symbology.cellLevelChecksum, nullptr,
                                    &f.symbology.cellDataFieldCount, &f.symbology.cellComponentCount, cellName.c_str(),
                                    nullptr, nullptr, nullptr, mdlModelRef_getActive(), 0, 0, false, false, false,
                                    f.cellNameRegex);
}

// Rewrites the element to the chosen feature: 0, or 0x8000 when the walk
// ends.
int rewrite(ViewRepWalk* walk, UInt32 filePos, UInt64 elementId, UInt32 offset, DgnModelRef* model, bool ask)
{
    // The element id is passed only for a component inside a complex element; 0 means the element
    // at the position itself. The firstCall flag is turned round, so later writes are told that
    // they are not the first.
    int status = feature_writeToElement(&walk->chosenFeature.settings, filePos, offset ? elementId : 0, model,
                                        !walk->firstCall, false, false, nullptr);
    if (status == TLLIB_SUCCESS) {
        walk->changed += 1;
        if (offset) {
            walk->nested += 1;
            // Components of one complex element arrive one after another with the same position,
            // so a change of position marks a new header. Positions 100, 100, 250 count as three
            // nested elements in two headers.
            if (filePos != walk->lastHeaderPos)
                walk->headers += 1;
            walk->lastHeaderPos = filePos;
        }
        return TLLIB_SUCCESS;
    }
    // Status 1 ends the attempt without a count or a question here, unlike other failures.
    if (status == 1)
        return TLLIB_ERROR;
    walk->errors += 1;
    if (!ask)
        return TLLIB_ERROR;
    int answer = errorMsg_logMessageV(MSGBOX_QUESTION_OKCANCEL, MSGBOX_ICON_Question, ACTIONBUTTON_CANCEL, u"%s %s",
                                      u"Failed to write element changes.", u"Abort Change-All operation?");
    // The question is whether to abort, so OK returns the error that ends the walk, and Cancel
    // returns success so that the walk goes on past the failed element.
    return answer == ACTIONBUTTON_OK ? TLLIB_ERROR : TLLIB_SUCCESS;
}

Text conformReport(const ViewRepWalk& walk, const Text& name)
{
    TChar one[512], many[512];
    tlTChar_snprintf(one, 512, u"One element was changed to '%s'.", name.c_str());
    tlTChar_snprintf(many, 512, u"%%d elements changed to '%s'.", name.c_str());
    Text nested;
    // Exactly one of the nested lines is used: one element, several in one header, or several in
    // several headers. With no nested element the line stays empty and joinLines drops it.
    if (walk.nested == 1)
        nested = u"One element was changed that was nested inside a complex header.";
    else if (walk.nested > 1 && walk.headers <= 1)
        nested = countLine(walk.nested, u"", u"%d elements were changed that were nested inside a complex header.");
    else if (walk.nested > 1) {
        TChar text[256];
        tlTChar_snprintf(text, 256, u"%d elements were changed that were nested inside %d individual complex headers.",
                         walk.nested, walk.headers);
        nested = text;
    }
    return joinLines({countLine(walk.changed, one, many), nested,
                      countLine(walk.errors, u"One error was encountered when rewriting an element.",
                                u"%d errors were encountered trying to rewrite elements.")});
}

// ---- delete and drop ---------------------------------------------------------------------------

int deleteElement(ViewRepWalk* walk, MSElementDescr* element, UInt32 filePos, UInt32 offset, bool ask)
{
    // A match inside a complex element is not deleted on its own; it is counted as skipped and the
    // element stays whole.
    if (offset) {
        walk->skippedComplex += 1;
        return TLLIB_SUCCESS;
    }
    if (element && mdlElmdscr_undoableDelete(element, filePos, true) == SUCCESS) {
        walk->deleted += 1;
        return TLLIB_SUCCESS;
    }
    // A null descriptor and a refused delete both end here. With asking on, Yes to the abort
    // question returns the error that ends the walk and No lets it continue. With asking off, the
    // error goes back to actOnSummaryRow, which carries on.
    walk->errors += 1;
    if (ask && askAbort(u"The first matching element could not be deleted.", u"Abort Delete-All operation?"))
        return TLLIB_ERROR;
    return ask ? TLLIB_SUCCESS : TLLIB_ERROR;
}

bool isCell(MSElementDescr* element)
{
    // A null descriptor gives type 0, which is neither kind of cell, so callers may pass a failed
    // read.
    int type = element ? mdlElement_getType(&element->el) : 0;
    return type == ELMTYPE_CellHeader || type == ELMTYPE_SharedCell;
}

int dropElement(ViewRepWalk* walk, MSElementDescr** element, UInt32 filePos, bool ask)
{
    // The type is tested before dropping, so elements other than cells are not touched. The
    // descriptor is passed by address because the drop may replace it; callers test and free what
    // they hold afterwards.
    if (isCell(*element) && tlElm_dropComplex(element, filePos) == TLLIB_SUCCESS) {
        walk->dropped += 1;
        return TLLIB_SUCCESS;
    }
    walk->errors += 1;
    if (ask && askAbort(u"The first matching element is not a cell.", u"Abort Drop-All operation?"))
        return TLLIB_ERROR;
    return ask ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// The actions take this count before the walk starts and use it for the wording of their prompts.
// It is 0 when the viewer's list cannot be reached.
int selectedRowCount()
{
    RawItemHdr* list = nullptr;
    int count = 0;
    if (viewRep_getDialogItems(nullptr, &list, nullptr) == TLLIB_SUCCESS)
        mdlDialog_listBoxGetSelections(&count, list);
    return count;
}

}  // namespace

// ---- reading rows ---------------------------------------------------------------------------

TLLIB_SYMBOLOGYFEATURE* viewRep_findFeatureFromRow(MSDialog*, RawItemHdr* listBox, ListModel* listModel, int row,
                                                   ViewRepRow* out)
{
    if (!listBox || !listModel || !out)
        return nullptr;
    TLLIB_SYMBOLOGYDIALOG& s = out->settings.settings;
    // Without a type column the row's settings stand for elements of any type.
    featureDefaults_setElmTypeMask(&s, FEATURE_TYPE_ANY, false);
    Text featureName;
    for (int c = 0; c < mdlDialog_listBoxGetNColumns(listBox); ++c) {
        const WChar* titleText = nullptr;
        mdlDialog_listBoxGetColInfo(nullptr, &titleText, listBox, c);
        // A column without a title matches none of the names and is passed over.
        Text title = titleText ? titleText : u"";
        Text value = cellText(listModel, row, c);
        if (titleIs(title, u"FilePos"))
            out->filePos = static_cast<UInt32>(elementIdOf(value));
        else if (titleIs(title, u"Element_ID"))
            out->elementId = elementIdOf(value);
        else if (titleIs(title, u"Feature") || titleIs(title, u"Full_Name"))
            featureName = value;
        else if (titleIs(title, u"Symbology") || titleIs(title, u"New_Symbology"))
            out->symbology = value;
        else if (titleIs(title, u"Original_Symbology")) {
            // The original symbology only fills a gap. A current or new symbology column replaces
            // it if it comes later and blocks it if it came earlier, so column order does not
            // matter.
            if (out->symbology.empty())
                out->symbology = value;
        } else if (titleIs(title, u"Design_File"))
            out->designFile = value;
        else if (titleIs(title, u"Model_Name"))
            out->model = value;
        else if (titleIs(title, u"Reference_Logical_Name"))
            out->reference = value;
        else if (titleIs(title, u"Full_Description") || titleIs(title, u"Brief_Description"))
            out->description += value;
        else if (const AttributeColumn* attribute = attributeColumn(title)) {
            // An empty cell sets no check, so it does not limit the match. Its title and value are
            // still recorded, keeping the two lists in step, and the row still counts as having
            // attributes.
            if (!value.empty())
                attribute->apply(s, value);
            out->attributeTitles.push_back(title);
            out->attributeValues.push_back(value);
            out->attributes = true;
        }
    }
    out->feature = featureNamed(featureName);
    return out->feature;
}

// Steps through the selection: rowIndex goes in as the last row read, -1 for the first call, and
// comes out as the row just read. The index stays unchanged when there is no further row. It is
// already updated if the row was found but gave no usable settings.
int viewRep_getSelectedFromReport(ViewRepRow* out, int* rowIndex)
{
    if (!out || !rowIndex)
        return TLLIB_ERROR;
    *out = ViewRepRow{};
    MSDialog* dialog = nullptr;
    RawItemHdr* list = nullptr;
    ListModel* model = nullptr;
    if (viewRep_getDialogItems(&dialog, &list, &model) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    bool found = false;
    int row = *rowIndex, column = -1;
    mdlDialog_listBoxGetNextSelection(&found, &row, &column, list);
    if (!found) {
        // The clicked row replaces a missing selection on the first call only. On later calls the
        // end of the selection is the normal end of the walk, so it returns without a message.
        row = *rowIndex < 0 ? rowUnderLastClick(list) : -1;
        if (row < 0) {
            if (*rowIndex < 0)
                errorMsg_logMessage(u"No report entry selected.", MSGBOX_INFO, MSGBOX_ICON_Warning, 1);
            return TLLIB_ERROR;
        }
    }
    *rowIndex = row;
    // A loaded feature is enough on its own; the row's other columns are then not needed for the
    // match.
    if (viewRep_findFeatureFromRow(dialog, list, model, row, out))
        return TLLIB_SUCCESS;
    return buildSettingsFromRow(out);
}

namespace {
// The row the find read last, which its record points into.
struct FindRowState
{
    std::unique_ptr<ViewRepRow> row;
};

FindRowState& findRowState()
{
    static FindRowState s;
    return s;
}
}  // namespace

int viewRep_getFindRow(ConformFindReportRow* out)
{
    if (!out)
        return TLLIB_ERROR;
    // The record handed out may point to settings inside the row, so the row is kept in static
    // storage after this returns. The next call replaces it, and pointers from the previous record
    // are then no longer valid.
    std::unique_ptr<ViewRepRow>& kept = findRowState().row;
    kept = std::make_unique<ViewRepRow>();
    ViewRepRow* row = kept.get();
    std::memset(out, 0, sizeof *out);
    int rowIndex = -1;
    // A row that gives no settings is still useful for a find if it pinpoints an element, so
    // failure counts only when feature, position and id are all missing.
    if (viewRep_getSelectedFromReport(row, &rowIndex) != TLLIB_SUCCESS && !row->feature && !row->filePos &&
        !row->elementId)
        return TLLIB_ERROR;
    // The feature stays null for a row known just by position or id, so the caller must not expect
    // one.
    out->feature = row->feature ? row->feature : row->builtFromRow ? &row->settings : nullptr;
    Text file, model;
    splitDisplayName(row->designFile, &file, &model);
    if (!row->model.empty())
        model = row->model;
    // The selection's fields hold 511 and 255 units: longer names are cut at
    // a whole character.
    (void)tlConv_copyN(out->designFile, 512, file);
    (void)tlConv_copyN(out->modelName, 256, model);
    out->filePos = row->filePos;
    out->elementId = row->elementId;
    tlConv_toNarrowN(out->errorText, sizeof out->errorText, row->symbology.c_str());
    return TLLIB_SUCCESS;
}

// Drives the three row actions. For each selected row walkRow finds the first match and calls
// confirm, which asks and acts on it; action then takes the other matches of a summary row. The
// shared walk record carries the counts and the chosen feature from row to row. Returns an error
// when there is nothing to start with or a row stopped the walk.
int viewRep_processSelectedRows(ViewRepConfirmFunc confirm, ViewRepActionFunc action, ViewRepWalk* walk)
{
    MSDialog* dialog = nullptr;
    RawItemHdr* list = nullptr;
    ListModel* model = nullptr;
    if (!confirm || !action || !walk || viewRep_getDialogItems(&dialog, &list, &model) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // A conform run still in progress is stopped and its statistics cleared before this walk makes
    // its own changes.
    conform_stop(true);
    std::memset(&gSettings.conformStats, 0, sizeof gSettings.conformStats);
    std::vector<int> handled;
    int rowIndex = -1;
    auto row = std::make_unique<ViewRepRow>();
    if (viewRep_getSelectedFromReport(row.get(), &rowIndex) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    bool aborted = false;
    for (;;) {
        RowResult result = walkRow(confirm, action, walk, *row);
        handled.push_back(rowIndex);
        // Rows are coloured as the walk proceeds, but removed only after it. Removing them here
        // would shift the indexes that the step to the next row depends on.
        if (viewer().iModifiedRows == MODIFIED_ROWS_COLOUR_A)
            colourRow(model, rowIndex, 4);
        else if (viewer().iModifiedRows == MODIFIED_ROWS_COLOUR_B)
            colourRow(model, rowIndex, 10);
        if (result == RowResult::Stop) {
            aborted = true;
            break;
        }
        int previous = rowIndex;
        // The index must grow with each step; a list that returned the same or an earlier row
        // would otherwise keep the loop running.
        if (viewRep_getSelectedFromReport(row.get(), &rowIndex) != TLLIB_SUCCESS || rowIndex <= previous)
            break;
    }
    // The file and model of the last row stay open: the viewer keeps the
    // rows of the others.
    if (viewRep_getDialogItems(&dialog, &list, &model) != TLLIB_SUCCESS)
        return TLLIB_SUCCESS;
    if (viewer().iModifiedRows == MODIFIED_ROWS_REMOVE && !aborted)
        removeSelectedRows(list, model);
    else
        mdlDialog_listBoxNRowsChanged(list);
    return aborted ? TLLIB_ERROR : TLLIB_SUCCESS;
}

// ---- the callbacks ----------------------------------------------------------------------------

int viewRep_confirmConform(ViewRepWalk* walk, const ViewRepRow& row, MSElementDescr* element, UInt32 filePos,
                           UInt64 elementId, UInt32 componentOffset, DgnModelRef* model)
{
    // The feature is chosen once, at the first element, and then serves all selected rows.
    // Cancelling the choice or the range values ends the walk before anything is rewritten.
    if (walk->firstCall || !walk->chosen) {
        if (!chooseFeature(walk, element, elementId, model))
            return TLLIB_ERROR;
        // The cell data is completed before the ranges are asked for and before the first rewrite,
        // both of which use the same copy.
        completeCellFromLibrary(&walk->chosenFeature, row);
        // A feature drafted by ranges: the user picks the values within them.
        TLLIB_SYMBOLOGYDIALOG& chosen = walk->chosenFeature.settings;
        if (conformByRangesHooks_isFeatureConformByRanges(&chosen) &&
            conformDialog_getDraftByRangesSettings(&chosen) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
    }
    // Summary rows are confirmed one by one, as each may stand for many elements. A row for a
    // single element is rewritten without this question.
    if (walk->summaryRow && !confirmSummaryConform(walk, row))
        return TLLIB_ERROR;
    return rewrite(walk, filePos, elementId, componentOffset, model, true);
}

int viewRep_conformSelected(ViewRepWalk* walk, UInt32 filePos, UInt64 elementId, UInt32 componentOffset,
                            DgnModelRef* model)
{
    return rewrite(walk, filePos, elementId, componentOffset, model, false);
}

int viewRep_confirmDelete(ViewRepWalk* walk, const ViewRepRow& row, MSElementDescr* element, UInt32 filePos, UInt64,
                          UInt32 componentOffset, DgnModelRef*)
{
    // The question is asked once for the whole walk; later rows go straight to the delete.
    if (walk->firstCall) {
        Text message;
        if (walk->selectedRows == 1)
            message = u"Do you wish to delete all elements matching symbology:\n" + describe(featureToMatch(row));
        else
            message = countLine(walk->selectedRows, u"", u"Delete all elements matching the %d selected rows?");
        if (!askOKCancel(&gSettings.dialog.prompts.disabled.iViewReportDelete, u"Delete All Elements", message))
            return TLLIB_ERROR;
        startAction(PRIMITIVE_DELETE);
    }
    return deleteElement(walk, element, filePos, componentOffset, true);
}

int viewRep_deleteSelected(ViewRepWalk* walk, UInt32 filePos, UInt64, UInt32 componentOffset, DgnModelRef* model)
{
    // The search supplies only a position, so the descriptor is read here. A failed read leaves it
    // null, which deleteElement treats as a delete that failed.
    MSElementDescr* element = nullptr;
    mdlElmdscr_read(&element, filePos, model, 0, nullptr);
    int status = deleteElement(walk, element, filePos, componentOffset, false);
    if (element)
        mdlElmdscr_freeAll(&element);
    return componentOffset ? TLLIB_ERROR : status;
}

int viewRep_confirmDrop(ViewRepWalk* walk, const ViewRepRow& row, MSElementDescr* element, UInt32 filePos, UInt64,
                        UInt32, DgnModelRef* model)
{
    if (walk->firstCall) {
        Text message;
        if (walk->selectedRows == 1)
            message = u"Do you wish to drop all elements matching symbology:\n" + describe(featureToMatch(row));
        else
            message = countLine(walk->selectedRows, u"", u"Drop all elements matching the %d selected rows?");
        if (!askOKCancel(&gSettings.dialog.prompts.disabled.iViewReportDrop, u"Drop All Elements", message))
            return TLLIB_ERROR;
        startAction(PRIMITIVE_DROP);
    }
    // The drop takes the element with its components from the file.
    MSElementDescr* whole = nullptr;
    // The drop works on its own descriptor, not on the one lent by walkRow. It may replace what
    // the pointer holds, and walkRow still has to free its own.
    mdlElmdscr_read(&whole, filePos, model, 0, nullptr);
    int status = dropElement(walk, &whole, filePos, true);
    if (whole)
        mdlElmdscr_freeAll(&whole);
    (void)element;
    return status;
}

int viewRep_dropSelected(ViewRepWalk* walk, UInt32 filePos, UInt64, UInt32, DgnModelRef* model)
{
    MSElementDescr* element = nullptr;
    mdlElmdscr_read(&element, filePos, model, 0, nullptr);
    int status = dropElement(walk, &element, filePos, false);
    if (element)
        mdlElmdscr_freeAll(&element);
    return status;
}

// ---- the actions ------------------------------------------------------------------------------

int viewRep_conformSelectedRows()
{
    auto walk = std::make_unique<ViewRepWalk>();
    walk->selectedRows = selectedRowCount();
    int status = viewRep_processSelectedRows(viewRep_confirmConform, viewRep_conformSelected, walk.get());
    // Without a chosen feature nothing was changed and there is no name to report. A cancelled
    // walk with a chosen feature but no changes gives an empty text, which is not shown.
    if (walk->chosen)
        messageCentre(conformReport(*walk, tlConv_fromNarrow(walk->chosenFeature.settings.name)));
    return status;
}

int viewRep_deleteSelectedRows()
{
    auto walk = std::make_unique<ViewRepWalk>();
    walk->selectedRows = selectedRowCount();
    int status = viewRep_processSelectedRows(viewRep_confirmDelete, viewRep_deleteSelected, walk.get());
    // The report is built whatever the status, so a walk that was stopped part way still tells
    // what it had deleted.
    messageCentre(joinLines(
        {countLine(walk->deleted, u"One element deleted.", u"%d elements deleted."),
         countLine(walk->skippedComplex, u"One complex element was skipped.", u"%d complex elements were skipped."),
         countLine(walk->errors, u"1 elements skipped.", u"%d elements skipped.")}));
    return status;
}

int viewRep_dropSelectedRows()
{
    auto walk = std::make_unique<ViewRepWalk>();
    walk->selectedRows = selectedRowCount();
    int status = viewRep_processSelectedRows(viewRep_confirmDrop, viewRep_dropSelected, walk.get());
    messageCentre(joinLines({countLine(walk->dropped, u"One cell dropped.", u"%d cells dropped."),
                             countLine(walk->errors, u"1 elements skipped.", u"%d elements skipped.")}));
    return status;
}

// ---- size ranges ------------------------------------------------------------------------------

int viewRep_addFeatureScaleRange(TLLIB_SYMBOLOGYFEATURE* feature, double percent)
{
    if (!feature)
        return TLLIB_ERROR;
    TLLIB_SYMBOLOGYDIALOG& s = feature->settings;
    // Only a checked size without a range of its own is widened, so ranges set in the feature are
    // kept. A value of 50 with 10 percent has a spread of 5 and becomes "45.000000-55.000000";
    // with 0 percent both ends equal the value.
    auto toRange = [percent](int32_t check, int32_t& rangeFlag, char* rangeText, double value) {
        if (!check || rangeFlag)
            return;
        rangeFlag = 1;
        double spread = value * percent / 100.0;
        std::snprintf(rangeText, 256, "%lf-%lf", value - spread, value + spread);
    };
    switch (s.featureType) {
    case FEATURE_TYPE_CELL:
        toRange(s.cellScaleXToggle, s.cellScaleXRangeToggle, s.cellScaleXRange, s.symbology.cellScale[0]);
        toRange(s.cellScaleYToggle, s.cellScaleYRangeToggle, s.cellScaleYRange, s.symbology.cellScale[1]);
        toRange(s.cellScaleZToggle, s.cellScaleZRangeToggle, s.cellScaleZRange, s.symbology.cellScale[2]);
        break;
    case FEATURE_TYPE_TEXT:
    case FEATURE_TYPE_NOTE:
        toRange(s.textWidthToggle, s.textWidthRangeToggle, s.textWidthRange, s.symbology.textWidth);
        toRange(s.textHeightToggle, s.textHeightRangeToggle, s.textHeightRange, s.symbology.textHeight);
        break;
    case FEATURE_TYPE_DIMENSION:
        // Dimensions have their own checks and sizes but share the range flags and texts of
        // ordinary text, so those are the ones set here.
        toRange(s.dimTextWidthToggle, s.textWidthRangeToggle, s.textWidthRange, s.symbology.dimTextWidth);
        toRange(s.dimTextHeightToggle, s.textHeightRangeToggle, s.textHeightRange, s.symbology.dimTextHeight);
        break;
    // Other feature types have no sizes to widen; they are left unchanged and the call still
    // succeeds.
    default: break;
    }
    return TLLIB_SUCCESS;
}
