// ftePick: the option dialogs' field pickers and the list-box row key-ins.
#include "ftePick.h"

#include <cstring>
#include <string>
#include <vector>

#include "comSymb.h"
#include "conformCellSettings.h"
#include "dialog.h"
#include "dialogIds.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "fteHooksPickers.h"
#include "fteItemType.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlFileDialog.h"
#include "mdlLevelAccess.h"
#include "mdlModelRef.h"
#include "mdlTextFontList.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msValueDescr.h"
#include "server.h"
#include "tlConv.h"
#include "tlDialogMsgBox.h"
#include "tlDialogMsgBoxItemIds.h"
#include "tlFile.h"
#include "tlListModel.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "tools.h"
#include "toolsEnterText.h"
#include "toolsFeature.h"
#include "toolsLocate.h"
#include "usersTypes.h"

namespace {

// The feature record's texts live in fixed-size fields: a longer text is
// stored up to its last whole character (tlConv_toNarrowN), as the field can
// hold no more.
constexpr UInt32 CHOOSE_ATTRIBUTES = 1876748;
constexpr int STYLE_WIDTHS[] = {180};
constexpr int FONT_WIDTHS[] = {48, 210};
constexpr int NAME_COLUMN_OF_FONTS = 1;
constexpr int ROW_ENTRY_SIZE = 512;

ELEMENT_SYMBOLOGY& edited() { return symbologyDialog.symbology; }

MSDialog* changeCriteriaDialog() { return mdlDialog_find(CONFORMCHANGECRITERIA_DIALOG, nullptr); }

// A picker works on an open option dialog of the editor or on dialog 96.
bool pickerAllowed() { return changeCriteriaDialog() || fteDialog_getFeatureOptions(nullptr); }

// Dialog 96 only shows the change; otherwise the selected feature takes it.
void commit(bool rebuildKeyins)
{
    if (MSDialog* criteria = changeCriteriaDialog()) {
        mdlDialog_itemsSynch(criteria);
        return;
    }
    if (rebuildKeyins)
        featureTable_commitChange(gSettings.featureTableRoot);
    else
        fteDialog_saveChanges();
}

// ---- features picked in the selector ----
// The full name of the one feature picked in the selector (among the
// feature types of the mask, null: all), as the name's readers expect it;
// empty when nothing was picked. The selector's marks are cleared again.
std::u16string pickFeatureName(const TChar* title, const int32_t* featureTypes, bool escaped)
{
    ToolsFeatureSelection selection;
    selection.title = title;
    selection.featureTypes = featureTypes;
    std::u16string name;
    if (toolsFeature_selectFeature(gSettings.featureTableRoot, selection) != TLLIB_SUCCESS)
        return name;
    if (TLLIB_SYMBOLOGYFEATURE* picked = toolsFeature_getNextSelected(nullptr, gSettings.featureTableRoot, nullptr)) {
        TChar* full = nullptr;
        feature_buildFullPathNameExt(&full, picked, true, escaped);
        name = full ? full : u"";
        tlStringDynamic_free(&full);
    }
    featureListBox_clearSelections(gSettings.featureTableRoot);
    return name;
}

// ---- range pickers ----
typedef int (*RangeDialog)(TChar* text, int value, DgnModelRef* model, int length);

// The range dialog over the field; the feature's level's id lets "ByLevel"
// values resolve.
int pickRange(char* field, RangeDialog chooser)
{
    if (!pickerAllowed())
        return 0;
    DgnModelRef* model = mdlModelRef_getActive();
    LevelId level = 0;
    const std::u16string levelName = tlConv_fromNarrow(edited().levelName);
    const bool found = !levelName.empty() && mdlLevel_getIdFromName(&level, model, levelName.c_str()) == SUCCESS;
    // The chooser edits the list in place; its 512 units hold any stored
    // list (the field is of 256 bytes).
    TChar text[512] = {};
    tlConv_fromNarrowN(text, std::size(text), field);
    if (chooser(text, found ? static_cast<int>(level) : 0, model, FTEPICK_LIST_LIMIT) != TLLIB_SUCCESS)
        return 0;
    tlConv_toNarrowN(field, 256, text);
    commit(false);
    return 0;
}

// ---- selection boxes ----
struct Selection
{
    const TChar* title;
    const TChar* columnTitles;
    const int* widths;
    int keyColumn;
};

// Runs the selection box over the model preselected with the field's list
// and stores the chosen names, cut to whole members.
void chooseInto(char* field, ListModel* model, const Selection& box)
{
    TChar* selection = nullptr;
    tlStringDynamic_add(&selection, tlConv_fromNarrow(field).c_str());
    const int answer = tlDialogMsgBox_listBoxSelectOKCancel(
        &selection, u",", u"\"", model, nullptr, nullptr, box.title, nullptr, box.columnTitles, nullptr,
        CHOOSE_ATTRIBUTES, false, box.widths, box.keyColumn, TLDIALOG_MSGBOX_ICON_QUESTION);
    if (answer == ACTIONBUTTON_OK) {
        tlConv_toNarrowN(field, 256,
                         ftePick_cutToWholeMembers(selection ? selection : u"", u',', FTEPICK_LIST_LIMIT).c_str());
        commit(false);
    }
    tlStringDynamic_free(&selection);
    if (model)
        mdlListModel_destroy(model, true);
}

// The fonts as rows of number and name.
ListModel* fontList()
{
    ListModel* hostList = mdlListModel_create(1);
    ListModel* model = mdlListModel_create(2);
    if (mdlText_getFontNameListModel(hostList, 0, nullptr, 1) == SUCCESS) {
        for (int row = 0; row < mdlListModel_getRowCount(hostList); ++row) {
            ListCell* font = mdlListModel_getCellAtIndexes(hostList, row, 0);
            const WChar* name = nullptr;
            mdlListCell_getDisplayText(font, &name);
            MSValueDescr number;
            mdlListCell_getValue(font, number);
            TChar text[16];
            tlTChar_snprintf(text, 15, u"%d", static_cast<int>(number.GetLong()));
            ListRow* added = mdlListRow_create(model);
            mdlListModel_addRow(model, added);
            const int last = mdlListModel_getRowCount(model) - 1;
            mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(model, last, 0), text, true);
            mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(model, last, 1), name ? name : u"", true);
        }
    }
    mdlListModel_destroy(hostList, true);
    return model;
}

// ---- list rows ----
// The open box's list, when the user may edit it: logged in (New asks for
// nothing; the others open the connect dialog first) with the right.
RawItemHdr* editableList(bool connect)
{
    if (!loginDialog_loggedIn() && (!connect || server_openConnectDialog() != 0 || !loginDialog_loggedIn()))
        return nullptr;
    MSDialog* box = mdlDialog_find(TLDIALOG_MSGBOX_LISTEDIT, nullptr);
    DialogItem* item = box ? mdlDialog_itemGetByTypeAndId(box, DITEM_ListBox, TLDIALOG_MSGBOX_ITEM_LIST, 0) : nullptr;
    if (!item || !mdlDialog_listBoxGetListModelP(item->rawItemP))
        return nullptr;
    if (!(gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR)) {
        errorMsg_noPrivilege(u"Administrator");
        return nullptr;
    }
    return item->rawItemP;
}

int selectedRow(RawItemHdr* list)
{
    bool found = false;
    int row = -1, column = -1;
    mdlDialog_listBoxGetNextSelection(&found, &row, &column, list);
    return found ? row : -1;
}

// The editable list with its selected row, for the commands that act on
// that row (Delete and Modify): null when either is missing.
RawItemHdr* selectedEditableRow(int* row)
{
    RawItemHdr* list = editableList(true);
    *row = list ? selectedRow(list) : -1;
    return *row >= 0 ? list : nullptr;
}

const WChar* rowText(ListModel* model, int row)
{
    const WChar* text = nullptr;
    if (row >= 0)
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, 0), &text);
    return text;
}

// The text box "String", preset; false when cancelled.
bool askText(TChar* entry, const WChar* preset)
{
    // The field has a fixed size: a longer text is cut at a whole character.
    (void)tlConv_copyN(entry, ROW_ENTRY_SIZE, preset ? preset : u"");
    return tlDialogMsgBox_textOKCancel(entry, nullptr, u"Allowed String Patterns", nullptr, u"String", nullptr, nullptr,
                                       nullptr, nullptr, nullptr, 0) == ACTIONBUTTON_OK;
}

void setRowText(ListModel* model, int row, const TChar* text)
{
    mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(model, row, 0), text, true);
}

// The list box shows the changed rows with the row selected and in view.
void showRow(RawItemHdr* list, int row)
{
    mdlDialog_listBoxNRowsChanged(list);
    if (row < 0)
        return;
    mdlDialog_listBoxSelectCells(list, 0, -1, 0, 0, false, false);
    mdlDialog_listBoxSelectCells(list, row, row, 0, 0, true, false);
    mdlDialog_listBoxSetTopRowRedraw(list, row, true);
}
}  // namespace

std::u16string ftePick_cutToWholeMembers(const std::u16string& list, char16_t separator, size_t limit)
{
    if (list.size() <= limit)
        return list;
    // The last separator outside quotes at or before the limit.
    size_t cut = 0;
    bool quoted = false;
    for (size_t i = 0; i <= limit && i < list.size(); ++i) {
        if (list[i] == u'"')
            quoted = !quoted;
        else if (list[i] == separator && !quoted)
            cut = i;
    }
    return list.substr(0, cut);
}

int fte_showTextStyleComponentsKeyin(const TChar*)
{
    if (changeCriteriaDialog() ||
        (!mdlDialog_find(DIALOGID_TEXT_OPTIONS, nullptr) && !mdlDialog_find(FTEDIM_NOTE_DIALOG_ID, nullptr)))
        return 0;
    MSDialog* window = mdlDialog_find(DIALOGID_TEXT_STYLE_COMPONENTS, nullptr);
    if (!window)
        window = mdlDialog_open(nullptr, DIALOGID_TEXT_STYLE_COMPONENTS);
    if (!window)
        return 0;
    TChar title[600] = {};
    tlTChar_snprintf(title, 599, u"Components of Text Style: '%s'", tlConv_fromNarrow(edited().textStyle).c_str());
    mdlWindow_titleSet(window, title);
    return 0;
}

int fte_levelNamesKeyin(const TChar*)
{
    if (!pickerAllowed())
        return 0;
    DgnModelRef* model = mdlModelRef_getActive();
    TChar* levels = nullptr;
    tlStringDynamic_add(&levels, tlConv_fromNarrow(symbologyDialog.levelRange).c_str());
    if (dialog_getLevelNames(&levels, model, 0, 0, 0, 0, nullptr, nullptr) == TLLIB_SUCCESS) {
        const std::u16string chosen = levels ? levels : u"";
        std::string narrow = tlConv_toNarrow(chosen);
        // Level names may not fit: the user may keep numbers instead or
        // give up, and only an OK stores the text.
        if (comSymb_levelStringClipToSize(narrow.data(), model, FTEPICK_LIST_LIMIT, true, true, false) ==
            ACTIONBUTTON_OK) {
            tlConv_toNarrowN(symbologyDialog.levelRange, sizeof symbologyDialog.levelRange,
                             tlConv_fromNarrow(narrow.data()).c_str());
            commit(false);
        }
    }
    tlStringDynamic_free(&levels);
    return 0;
}

int fte_colourRangesKeyin(const TChar*) { return pickRange(symbologyDialog.colourRange, dialog_getColourRanges); }

int fte_weightRangesKeyin(const TChar*) { return pickRange(symbologyDialog.weightRange, dialog_getWeightRanges); }

int fte_styleRangesKeyin(const TChar*) { return pickRange(symbologyDialog.lineStyleRange, dialog_getStyleRanges); }

int fte_selectTextStylesKeyin(const TChar*)
{
    if (!pickerAllowed())
        return 0;
    ListModel* model = mdlListModel_create(1);
    tlListModel_getTextStyles(model, mdlModelRef_getActive(), false, nullptr);
    chooseInto(symbologyDialog.textStyleRange, model, {u"Select Text Styles", u"Text Styles", STYLE_WIDTHS, 0});
    return 0;
}

int fte_selectDimStylesKeyin(const TChar*)
{
    if (!pickerAllowed())
        return 0;
    ListModel* model = mdlListModel_create(1);
    tlListModel_getDimStyles(&model, mdlModelRef_getActive(), false, nullptr);
    chooseInto(symbologyDialog.dimStyleRange, model,
               {u"Select Dimension Styles", u"Dimension Styles", STYLE_WIDTHS, 0});
    return 0;
}

int fte_selectFontsKeyin(const TChar*)
{
    if (!pickerAllowed())
        return 0;
    TChar* titles = nullptr;
    tlStringDynamic_addV(&titles, u"%s,%s", u"Num", u"Font Name");
    chooseInto(symbologyDialog.fontRange, fontList(), {u"Select Fonts", titles, FONT_WIDTHS, NAME_COLUMN_OF_FONTS});
    tlStringDynamic_free(&titles);
    return 0;
}

int fte_selectFeatureToMatchKeyin(const TChar*)
{
    if (!tools_allowFeatureEdit() || !pickerAllowed())
        return 0;
    const int32_t textFeatures = 1 << FEATURE_TYPE_TEXT;
    // The conform engine looks the feature up by its plain full name.
    const std::u16string name = pickFeatureName(u"Select Feature To Match", &textFeatures, false);
    if (name.empty())
        return 0;
    tlConv_toNarrowN(edited().tagFeature, sizeof edited().tagFeature, name.c_str());
    commit(false);
    return 0;
}

int fte_selectVBAProjectKeyin(const TChar*)
{
    if (!tools_allowFeatureEdit() || !pickerAllowed())
        return 0;
    TChar chosen[MAXFILELENGTH] = {};
    if (dialog_browseForAnyFile(chosen, u"*.mvba", u"Select MicroStation VBA macro project file", nullptr,
                                FILEOPEN_MODE_OPEN, 0) != TLLIB_SUCCESS)
        return 0;
    // The name alone when the host's project folders find it; the full
    // path otherwise (tlFile_getShortestPath leaves it in that case).
    TChar shortest[MAXFILELENGTH] = {};
    tlFile_getShortestPath(shortest, chosen, u"$(MS_VBASEARCHDIRECTORIES)");
    tlConv_toNarrowN(edited().tagMacro, sizeof edited().tagMacro, shortest);
    commit(false);
    return 0;
}

int fte_selectChainFeatureKeyin(const TChar*)
{
    MSDialog* options = fteDialog_getFeatureOptions(nullptr);
    if (!tools_allowFeatureEdit() || !options)
        return 0;
    // The focus is read before the selector takes it.
    RawItemHdr* button = fteHooks_findItem(options, DITEM_PushButton, FTEPICK_CHAIN_BUTTON);
    const bool afterPlacement = button && button->hasFocus;
    // Drafting finds the chained feature by its escaped full name.
    const std::u16string name = pickFeatureName(u"Select a Feature", nullptr, true);
    if (name.empty())
        return 0;
    if (afterPlacement)
        tlConv_toNarrowN(symbologyDialog.postPlaceText, sizeof symbologyDialog.postPlaceText, name.c_str());
    else
        tlConv_toNarrowN(symbologyDialog.resetText, sizeof symbologyDialog.resetText, name.c_str());
    commit(true);
    return 0;
}

int fte_editAllowedStringsKeyin(const TChar*)
{
    if (!pickerAllowed())
        return 0;
    TChar* list = nullptr;
    tlStringDynamic_add(&list, tlConv_fromNarrow(edited().textString).c_str());
    if (toolsEnterText_editAllowedPatterns(&list, u'`', 0) == TLLIB_SUCCESS) {
        tlConv_toNarrowN(edited().textString, sizeof edited().textString,
                         ftePick_cutToWholeMembers(list ? list : u"", u'`', FTEPICK_LIST_LIMIT).c_str());
        if (MSDialog* criteria = changeCriteriaDialog())
            mdlDialog_itemsSynch(criteria);
        else
            featureTable_commitChange(gSettings.featureTableRoot);
    }
    tlStringDynamic_free(&list);
    return 0;
}

int fte_itemTypePropertiesKeyin(const TChar*)
{
    if (!tools_allowFeatureEdit())
        return 0;
    TChar* requirements = nullptr;
    tlStringDynamic_add(&requirements, tlConv_fromNarrow(edited().itemProperties).c_str());
    if (fteItemType_editRequirements(&requirements, mdlModelRef_getActive()) == ACTIONBUTTON_OK) {
        tlConv_toNarrowN(edited().itemProperties, sizeof edited().itemProperties, requirements ? requirements : u"");
        featureTable_commitChange(gSettings.featureTableRoot);
    }
    tlStringDynamic_free(&requirements);
    return 0;
}

int fte_readTagsKeyin(const TChar*) { return tools_allowFeatureEdit() ? toolsLocate_readTags(&symbologyDialog) : 0; }

int fte_readItemTypesKeyin(const TChar*)
{
    return tools_allowFeatureEdit() ? toolsLocate_readItemTypes(&symbologyDialog) : 0;
}

int fte_readUserDataKeyin(const TChar*)
{
    return tools_allowFeatureEdit() ? toolsLocate_readUserDataAttribute(&symbologyDialog) : 0;
}

int fte_browseCellLibraryKeyin(const TChar*)
{
    MSDialog* selector = conformCellSettings_findSelectorDialog();
    MSDialog* criteria = changeCriteriaDialog();
    if (!tools_allowFeatureEdit() && !selector && !criteria) {
        errorMsg_noPrivilege(u"Feature Table Editor");
        return 0;
    }
    // The browser edits the path in place; its buffer holds any stored path
    // (fewer units than its bytes).
    TChar library[MAXFILELENGTH] = {};
    tlConv_fromNarrowN(library, std::size(library), edited().cellLibrary);

    if (dialog_browseForCellLibrary(library, true) != TLLIB_SUCCESS)
        return 0;
    if (selector && mdlDialog_itemGetByTypeAndId(selector, DITEM_ComboBox, CONFORMCELLSETTINGS_LIBRARY, 0)) {
        char* field = gSettings.dialog.conform.chooseCell.cCellLibraryA;
        tlConv_toNarrowN(field, sizeof gSettings.dialog.conform.chooseCell.cCellLibraryA, library);
        conformCellSettings_listLibraryCells(selector, library);
        mdlDialog_itemsSynch(selector);
        return 0;
    }
    if (criteria) {
        tlConv_toNarrowN(edited().cellLibrary, sizeof edited().cellLibrary, library);
        mdlDialog_itemsSynch(criteria);
    } else if (fteDialog_getListBoxP()) {
        tlConv_toNarrowN(edited().cellLibrary, sizeof edited().cellLibrary, library);
        featureTable_commitChange(gSettings.featureTableRoot);
    }
    return 0;
}

int fte_toggleCheckCellLevelsKeyin(const TChar*)
{
    int32_t& check = gSettings.dialog.prompts.disabled.iCheckCellLevels;
    check = !check;
    fteDialog_updateMenuBar(fteDialog_getDBP());
    return 0;
}

int fte_listRowNewKeyin(const TChar*)
{
    RawItemHdr* list = editableList(false);
    if (!list)
        return 0;
    ListModel* model = mdlDialog_listBoxGetListModelP(list);
    TChar entry[ROW_ENTRY_SIZE];
    if (!askText(entry, rowText(model, selectedRow(list))))
        return 0;
    mdlListModel_addRow(model, mdlListRow_create(model));
    const int added = mdlListModel_getRowCount(model) - 1;
    setRowText(model, added, entry);
    showRow(list, added);
    return 0;
}

int fte_listRowDeleteKeyin(const TChar*)
{
    int row = -1;
    RawItemHdr* list = selectedEditableRow(&row);
    if (!list)
        return 0;
    ListModel* model = mdlDialog_listBoxGetListModelP(list);
    mdlListModel_removeRowAtIndex(model, row, true);
    const int count = mdlListModel_getRowCount(model);
    showRow(list, row < count ? row : count - 1);
    return 0;
}

int fte_listRowModifyKeyin(const TChar*)
{
    int row = -1;
    RawItemHdr* list = selectedEditableRow(&row);
    if (!list)
        return 0;
    ListModel* model = mdlDialog_listBoxGetListModelP(list);
    TChar entry[ROW_ENTRY_SIZE];
    if (!askText(entry, rowText(model, row)))
        return 0;
    setRowText(model, row, entry);
    showRow(list, row);
    return 0;
}
