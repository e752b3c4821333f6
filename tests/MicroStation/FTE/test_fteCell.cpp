// The edited feature's cell chosen in the cell selector, and the enter-data
// fields read from a cell: by its name and library, or from a placed cell
// picked in a view.
#include "testFteFixture.h"

#include <fstream>

#include "conformCellSettings.h"
#include "conformCellSettingsHooks.h"
#include "dialog.h"
#include "fteCell.h"
#include "fteEDF.h"
#include "fteItems.h"
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "mdlCommandQueueDriver.h"
#include "mdlCommandTable.h"
#include "mdlElement.h"
#include "mdlLocate.h"
#include "mdlModelRef.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModelDriver.h"
#include "tlCell.h"
#include "tlDialogMsgBox.h"
#include "tlString.h"

namespace {
using testSupport::utf8;

// The list of the box that shows the fields of a cell, one row per field, with the field's outline
// in column 0 and its required text in column 1.
constexpr int BOX_LIST = 59800;
constexpr int BOX_OK = 60000;
constexpr int REQUIRED_EDITOR = 36414;  // the box's text item over a Match String cell
// The tab page list of the dialog opened as CONFORMCHANGECRITERIA_DIALOG. Its page 0 holds the
// cell name and library texts.
constexpr int PAGES_96 = 42324;

// The design: a line (1), a text (2), a placed cell SIGN (3) whose text (4)
// holds two enter-data fields, and a placed cell DOOR (5). The library
// "signs.cel" in the folder that MS_CELL names holds SIGN and ARROW.
struct CellChoice : FteEditorFixture
{
    // Destroyed with the fixture object, which is after TearDown, so the libraries in this folder
    // are detached before it goes.
    testSupport::TempDir temp{"fteCell"};

    // Element numbers in the design below are the positions the tests hand to dgnhost_pickElement,
    // so renumbering an element means changing the picks too.
    void SetUp() override
    {
        // Has to come first: it zeroes gSettings and symbologyDialog, loads its own small design
        // and opens the editor. Anything set before it would be lost.
        FteEditorFixture::SetUp();
        // Dialog 96's cell fields show symbologyDialog.
        ASSERT_EQ(fteItems_describeSettingsBody(), 0);
        // Publishes the variable under the type name that the call above describes, so the two
        // steps keep this order.
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "symbologyDialog", "TLLIB_SYMBOLOGYDIALOG", &symbologyDialog),
                  SUCCESS);
        // The folder must exist before writeLibrary, since an ofstream creates a file but not its
        // parent folders.
        std::filesystem::create_directories(temp / "cells");
        // The two libraries have the same contents and differ only in place: signs.cel lies in the
        // MS_CELL folder, elsewhere.cel outside it. The short and the whole stored path are told
        // apart by this.
        writeLibrary(temp / "cells" / "signs.cel");
        writeLibrary(temp / "elsewhere.cel");
        mdlSystem_defineCfgVar(u"MS_CELL", (temp.u16() + u"/cells/").c_str(), CFGLEVEL_User);
        // Replaces the design loaded by the base fixture. Each edf entry begins with the field's
        // first character, counted from 1, and its length: in "MH 12   DEPTH 3.5 " the entry 4,2
        // covers "12" and 15,4 covers "3.5 " with its trailing blank.
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "file kind=design\n"
                                         "model 0 \"Default\" type=design 3d=0\n"
                                         "level 64 \"Default\" code=0\n"
                                         "el 1 type=line lv=64 start=0,0,0 end=1000,0,0\n"
                                         "el 2 type=text lv=64 font=1 origin=0,500,0 text=\"ABC\"\n"
                                         "el 3 type=cell lv=64 name=\"SIGN\" origin=5000,5000,0\n"
                                         "  el 4 type=text lv=64 font=1 origin=5000,5000,0 "
                                         "text=\"MH 12   DEPTH 3.5 \" edf=4,2,0;15,4,0\n"
                                         "el 5 type=cell lv=64 name=\"DOOR\" origin=9000,9000,0\n"
                                         "  el 6 type=line lv=64 start=9000,9000,0 end=9500,9000,0\n"
                                         "end\n",
                                         nullptr),
                  0);
        gSettings.dialog.conform.chooseCell = {};
        // Row 2 is Lane, which the base fixture creates as a linear feature. The type has to
        // change before openOptions, because the option dialog that opens goes by it.
        feature(2)->settings.featureType = FEATURE_TYPE_CELL;
    }
    // Undoes this fixture's own state first and leaves the base for last, as the base closes the
    // editor and zeroes gSettings.
    void TearDown() override
    {
        tlCell_detachLibrary();
        dgnhost_resetCellLibraries();
        dgnhost_resetState();
        // Both variables are deleted so that no later test finds them. MS_CELLLIST is defined by
        // one test only, but is removed here whichever test ran.
        mdlSystem_deleteCfgVar(u"MS_CELL");
        mdlSystem_deleteCfgVar(u"MS_CELLLIST");
        FteEditorFixture::TearDown();
    }
    // Writes the library as design text beside its target, for example signs.cel.txt for
    // signs.cel, and converts that into a container file at path. A failed conversion ends only
    // this helper, not the calling SetUp, though the test is still marked as failed.
    void writeLibrary(const std::filesystem::path& path)
    {
        std::filesystem::path text = path;
        text += ".txt";
        // The stream is a temporary, so it is closed at the end of this statement. The conversion
        // below relies on that to read a complete file.
        std::ofstream(text) << "dgnhost design file 1\nfile kind=cell\n"
                            << "model 0 \"Default\" type=design 3d=0\n"
                            << "model 1 \"SIGN\" type=cell 3d=0\n"
                            << "el type=text font=1 origin=0,0,0 text=\"MH 12   DEPTH 3.5 \" edf=4,2,0;15,4,0\n"
                            << "model 2 \"ARROW\" type=cell 3d=0\n"
                            << "el type=line lv=64 start=0,0,0 end=1000,0,0\n"
                            << "end\n";
        ASSERT_EQ(
            dgnhost_convertDesignFile(text.u16string().c_str(), path.u16string().c_str(), DGNFILE_FORMAT_Container),
            SUCCESS);
    }
    // The user's choice in the cell selector: a library of its combo box
    // (when given), then a cell of its list, then OK. seen gets the cell
    // names the list offered.
    void chooseInSelector(const std::string& cell, int libraryEntry = -1, std::vector<std::string>* seen = nullptr)
    {
        // Must be called before the code that opens the selector, since it only scripts the steps.
        // The lambda holds its own copy of the cell name, but seen is copied as a pointer, so the
        // caller's vector has to live until the selector has run.
        dgnhost_scriptInspect(CONFORMCELLSETTINGS_DIALOG, [=](MSDialog* box) {
            // With the default of -1 the combo box is left alone and the list shows whatever
            // library is already attached.
            if (libraryEntry >= 0) {
                ASSERT_EQ(dgnhost_pickComboBoxEntry(box, CONFORMCELLSETTINGS_LIBRARY, libraryEntry), SUCCESS);
            }
            RawItemHdr* list = dgnhost_findItem(box, DITEM_ListBox, CONFORMCELLSETTINGS_CELL_LIST);
            StringList* strings = mdlDialog_listBoxGetStrListP(list);
            int row = -1;
            // The string list holds two strings per list row and the name is the first of them,
            // hence the step of 2: a name found at index 2 is row 1.
            for (int i = 0; strings && i < mdlStringList_size(strings); i += 2) {
                const WChar* name = nullptr;
                mdlStringList_getMember(&name, nullptr, strings, i);
                if (seen)
                    seen->push_back(utf8(name));
                if (utf8(name) == cell)
                    row = i / 2;
            }
            // A name that is not offered fails here with that name, instead of confirming some
            // other row.
            ASSERT_GE(row, 0) << cell;
            ASSERT_EQ(dgnhost_selectListRows(box, CONFORMCELLSETTINGS_CELL_LIST, {row}), SUCCESS);
        });
        // Scripted after the inspection, so that OK is pressed with the row already selected.
        dgnhost_scriptPressButton(CONFORMCELLSETTINGS_DIALOG, DITEM_PushButton, CONFORMCELLSETTINGS_OK);
    }
    // Gives one row as "column 0|column 1". A cell without display text leaves its pointer null
    // and counts as empty, so a missing required text reads as "...|".
    static std::string boxRow(ListModel* model, int row)
    {
        const WChar* a = nullptr;
        const WChar* b = nullptr;
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, 0), &a);
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, 1), &b);
        return utf8(a ? a : u"") + "|" + utf8(b ? b : u"");
    }
    // What the requirements box shows, then OK.
    void readRequirementsBox(std::vector<std::string>& rows)
    {
        // Only scripts the reading, so call it before the code that shows the box. rows is held by
        // reference and is appended to, not cleared: a caller that reuses the vector clears it
        // first.
        dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTSELECT, [&rows](MSDialog* box) {
            ListModel* model = mdlDialog_listBoxGetListModelP(dgnhost_findItem(box, DITEM_ListBox, BOX_LIST));
            for (int r = 0; r < mdlListModel_getRowCount(model); ++r)
                rows.push_back(boxRow(model, r));
        });
        dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, BOX_OK);
    }
};

// ---- browsing -----------------------------------------------------------------------------

TEST_F(CellChoice, WithTheHatchOptionsOpenAndTheDraftingOptionsClosedBrowsingSetsThePatternCell)
{
    // A hatch feature has two cell names in its symbology. "KEEP" marks the one that browsing must
    // leave alone, while the choice goes to patternCell.
    feature(2)->settings.featureType = FEATURE_TYPE_HATCH;
    std::strcpy(feature(2)->settings.symbology.cellName, "KEEP");
    // Attached beforehand because the choice below names no library entry, so the list has to come
    // from the attached library.
    ASSERT_EQ(tlCell_attachLibrary(nullptr, u"signs", nullptr, false, false), 0);
    MSDialog* options = openOptions(2);
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->dialogId, FTECELL_HATCH_OPTIONS);
    std::vector<std::string> offered;
    chooseInSelector("ARROW", -1, &offered);
    EXPECT_EQ(fteDialog_browseCell(u""), 0);
    // The library file defines SIGN before ARROW, so this also checks that the selector lists the
    // names in alphabetical order.
    EXPECT_EQ(offered, (std::vector<std::string>{"ARROW", "SIGN"}));
    EXPECT_EQ(std::string(feature(2)->settings.symbology.patternCell), "ARROW");
    EXPECT_EQ(std::string(feature(2)->settings.symbology.cellName), "KEEP");

    // Cancel leaves the pattern cell.
    dgnhost_scriptPressButton(CONFORMCELLSETTINGS_DIALOG, DITEM_PushButton, 49014);
    // Cancelling is reported as an error to the caller, unlike a confirmed choice, which gives 0.
    EXPECT_EQ(fteDialog_browseCell(u""), TLLIB_ERROR);
    EXPECT_EQ(std::string(feature(2)->settings.symbology.patternCell), "ARROW");
}

// The same call is refused or allowed depending on whether the drafting options are open. When
// allowed, the choice goes to symbologyDialog and its shown fields, and the feature itself stays
// unchanged.
TEST_F(CellChoice, AReadOnlyEditorBrowsesOnlyWithTheDraftingOptionsOpenAndThenFillsTheirCellFields)
{
    select(2);
    fteDialog_setOpenedReadOnly(true);
    // Library check on, library "signs" and the pattern "S*": the start values that the exact
    // choice of SIGN has to replace.
    symbologyDialog.cellLibraryToggle = 1;
    symbologyDialog.cellNameRegex = TLSTRING_WILDCARD_LEVEL_FILENAME;
    std::strcpy(symbologyDialog.symbology.cellLibrary, "signs");
    std::strcpy(symbologyDialog.symbology.cellName, "S*");

    // Without dialog 96 nothing opens.
    EXPECT_EQ(fteDialog_browseCell(u""), TLLIB_ERROR);
    EXPECT_EQ(mdlDialog_find(CONFORMCELLSETTINGS_DIALOG, nullptr), nullptr);

    MSDialog* drafting = mdlDialog_open(rsc, CONFORMCHANGECRITERIA_DIALOG);
    ASSERT_NE(drafting, nullptr);
    MSDialog* page = mdlDialog_tabPageListGetPageByIndex(dgnhost_findItem(drafting, DITEM_TabPageList, PAGES_96), 0);
    ASSERT_NE(page, nullptr);
    // Starts as true so that the EXPECT_FALSE below can pass only if the scripted inspection
    // really ran and found the combo box disabled.
    bool libraryChoosable = true;
    // Scripted ahead of chooseInSelector, whose OK closes the selector, so the combo box is looked
    // at while it is still there.
    dgnhost_scriptInspect(CONFORMCELLSETTINGS_DIALOG, [&](MSDialog* box) {
        libraryChoosable = dgnhost_findItem(box, DITEM_ComboBox, CONFORMCELLSETTINGS_LIBRARY)->enabled;
    });
    chooseInSelector("SIGN");
    EXPECT_EQ(fteDialog_browseCell(u""), 0);
    EXPECT_FALSE(libraryChoosable);  // the feature's library was attached
    EXPECT_EQ(utf8(dgnhost_itemShownText(page, DITEM_Text, 36266)), "SIGN");
    EXPECT_EQ(utf8(dgnhost_itemShownText(page, DITEM_Text, 36303)), "signs");
    // The feature started with a wildcard level for "S*". Choosing an exact name has to switch it
    // off along with replacing the name.
    EXPECT_EQ(symbologyDialog.cellNameRegex, TLSTRING_WILDCARD_LEVEL_NONE);
    EXPECT_EQ(std::string(feature(2)->settings.symbology.cellName), "");  // the feature is left
}

// Each case chooses SIGN from the first entry of the library combo box and compares the library
// text stored in the feature. A library under the MS_CELL folder is cut to its file name,
// signs.cel; one elsewhere keeps its whole path.
TEST_F(CellChoice, ALibraryChosenInTheSelectorIsStoredInItsShortFormAlongMsCell)
{
    struct Case
    {
        std::u16string libraryList;  // the selector's library combo box
        bool libraryCheck;           // the feature checks its library "gone", which cannot be attached
        std::string stored;
        std::string told;
    };
    const std::string outside = (temp / "elsewhere.cel").string();
    const Case cases[] = {
        {u"signs", false, "signs.cel", ""},
        {testSupport::wide(outside), false, outside, ""},  // outside MS_CELL: the whole path
        {u"signs", true, "signs.cel",
         "WARNING: Could not attach cell library in path:\n 'gone'\n\nPlease ensure the path to the cell library is "
         "defined correctly."},
    };
    for (const Case& c : cases) {
        dgnhost_clearMessageBoxes();
        // Supplies the entries of the selector's library combo box, which is why entry 0 below is
        // the case's own library.
        mdlSystem_defineCfgVar(u"MS_CELLLIST", c.libraryList.c_str(), CFGLEVEL_User);
        // Without this the library attached by the previous case would still be there, and the
        // combo box would not be choosable.
        tlCell_detachLibrary();
        openOptions(2);
        // Set after openOptions, so that nothing the opening puts into symbologyDialog can replace
        // the case's values.
        symbologyDialog.cellLibraryToggle = c.libraryCheck;
        std::strcpy(symbologyDialog.symbology.cellLibrary, "gone");
        bool libraryChoosable = false;
        dgnhost_scriptInspect(CONFORMCELLSETTINGS_DIALOG, [&](MSDialog* box) {
            libraryChoosable = dgnhost_findItem(box, DITEM_ComboBox, CONFORMCELLSETTINGS_LIBRARY)->enabled;
        });
        chooseInSelector("SIGN", 0);
        // Also 0 in the third case: a feature library that cannot be attached brings a warning,
        // but the user can still choose another one.
        EXPECT_EQ(fteDialog_browseCell(u""), 0);
        EXPECT_TRUE(libraryChoosable);
        EXPECT_EQ(std::string(feature(2)->settings.symbology.cellName), "SIGN");
        EXPECT_EQ(std::string(feature(2)->settings.symbology.cellLibrary), c.stored);
        if (c.told.empty()) {
            EXPECT_EQ(dgnhost_messageBoxCount(), 0);
        } else {
            ASSERT_EQ(dgnhost_messageBoxCount(), 1);
            EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_ERROR);
            EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text), c.told);
        }
    }
}

// ---- the cell pick --------------------------------------------------------------------------

TEST_F(CellChoice, TheCellPickRefusesALineOrATextAndTakesACell)
{
    openOptions(2);
    fte_readDataFieldsFromCellKeyin(u"");
    StateCommandInfo command = dgnhost_currentCommand();
    EXPECT_EQ(command.kind, STATECMD_Modify);
    EXPECT_EQ(command.promptMessage, FTECELL_PICK_PROMPT);
    // A refusal by the filter comes back as ERROR and shows no box, so the user can simply go on
    // picking.
    EXPECT_EQ(dgnhost_pickElement(1, 1), ERROR);  // the line
    EXPECT_EQ(dgnhost_pickElement(2, 1), ERROR);  // the text
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);

    // The filter alone, whatever the search mask: only cell headers pass.
    struct Case
    {
        int action;
        UInt32 filePos;
        int answer;
    };
    DgnModelRef* model = mdlModelRef_getActive();
    // Position 99 has no element in the design, so it stands for an element that cannot be read.
    // The last case passes the good cell with another action and is still rejected. An accepted
    // cell gives Neutral, which leaves the decision to the other locate rules.
    for (const Case& c :
         {Case{LOCATE_ACTION_Plain, 1, LOCATE_FILTER_Reject}, Case{LOCATE_ACTION_Plain, 2, LOCATE_FILTER_Reject},
          Case{LOCATE_ACTION_Plain, 3, LOCATE_FILTER_Neutral}, Case{LOCATE_ACTION_Plain, 99, LOCATE_FILTER_Reject},
          Case{1, 3, LOCATE_FILTER_Reject}}) {
        // Zeroed for each case, so a failed read leaves an empty element and not the one from the
        // case before.
        MSElement element{};
        mdlElement_read(&element, model, c.filePos);
        EXPECT_EQ(fteCell_pickFilter(c.action, &element, c.filePos, model), c.answer) << c.filePos;
    }
    EXPECT_EQ(fteCell_pickFilter(LOCATE_ACTION_Plain, nullptr, 3, model), LOCATE_FILTER_Reject);

    // A reset with nothing picked starts the pick again; the cell is taken
    // (its data-field check is off: no box).
    EXPECT_EQ(dgnhost_reset(), SUCCESS);
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Modify);
    EXPECT_EQ(dgnhost_pickElement(3, 1), SUCCESS);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

// The full path of a successful pick: the cell passes the name check, the box offers one row per
// field, and OK writes the texts to the feature.
TEST_F(CellChoice, APickedCellWithOneTextOfTwoFieldsGivesTwoRowsAndOkStoresTheirContents)
{
    openOptions(2);
    symbologyDialog.cellNameToggle = 1;
    symbologyDialog.dataFieldsToggle = 1;
    std::strcpy(symbologyDialog.symbology.cellName, "sign");  // the name compares without case
    std::vector<std::string> rows;
    // Scripted before the pick, because the box opens within dgnhost_pickElement.
    readRequirementsBox(rows);
    fte_readDataFieldsFromCellKeyin(u"");
    ASSERT_EQ(dgnhost_pickElement(3, 1), SUCCESS);
    // A row shows the text before the field and an underscore for each of its characters. Field 1
    // is "MH " and two underscores; field 2 is "   DEPTH " and four. The content "3.5 " is offered
    // without its trailing blank.
    EXPECT_EQ(rows, (std::vector<std::string>{"1-1) MH __|12", "1-2)    DEPTH ____|3.5"}));
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Default);
    EXPECT_EQ(std::string(feature(2)->settings.symbology.cellDataFields), "1=12,2=3.5");
    // An accepted cell queues no new pick; a refused one does, as the next test shows.
    EXPECT_TRUE(queuedCommands().empty());
    // The cell options count the new requirements.
    MSDialog* options = mdlDialog_find(FTEEDF_CELL_DIALOG_ID, nullptr);
    ASSERT_NE(options, nullptr);
    MSDialog* page = mdlDialog_tabPageListGetPageByIndex(dgnhost_findItem(options, DITEM_TabPageList, 42300), 0);
    EXPECT_EQ(utf8(dgnhost_findItem(page, DITEM_Label, FTEEDF_LABEL)->label), "2 Mandatory Data Fields");
}

// In both cases the cell DOOR passes the locate filter and is refused afterwards. The first
// compares names; the second has the name check off and fails because signs.cel defines only SIGN
// and ARROW.
TEST_F(CellChoice, AWrongCellIsRefusedWithAWarningAndANewPick)
{
    struct Case
    {
        bool nameCheck, libraryCheck;
        const char* featureCell;
        UInt32 picked;
        std::string warning;
    };
    const Case cases[] = {
        {true, false, "SIGN", 5,
         "WARNING: The current feature is defined with the cell name 'SIGN', but you have chosen a cell with name "
         "'DOOR'.\n\nYou need to choose a cell with the correct name in order to read the Enter Data Fields "
         "correctly."},
        {false, true, "SIGN", 5,
         "WARNING: The cell you have chosen: 'DOOR' is not defined in the cell library 'signs'.\n\nYou need to "
         "choose a cell that matches the the current feature in order to read the Enter Data Fields correctly."},
    };
    for (const Case& c : cases) {
        dgnhost_clearMessageBoxes();
        // The previous case leaves its queued pick behind, and the comparison below expects
        // exactly one.
        dgnhost_clearCommandQueue();
        openOptions(2);
        symbologyDialog.cellNameToggle = c.nameCheck;
        symbologyDialog.cellLibraryToggle = c.libraryCheck;
        symbologyDialog.dataFieldsToggle = 1;
        std::strcpy(symbologyDialog.symbology.cellName, c.featureCell);
        std::strcpy(symbologyDialog.symbology.cellLibrary, "signs");
        std::strcpy(symbologyDialog.symbology.cellDataFields, "1=MH");
        fte_readDataFieldsFromCellKeyin(u"");
        // SUCCESS means only that the element was accepted by the filter. The refusal shows in the
        // message box and the queued command.
        ASSERT_EQ(dgnhost_pickElement(c.picked, 1), SUCCESS);
        ASSERT_EQ(dgnhost_messageBoxCount(), 1);
        const MessageBoxRecord* box = dgnhost_getMessageBox(0);
        EXPECT_EQ(box->boxId, MSGBOX_ERROR);
        EXPECT_EQ(box->icon, MSGBOX_ICON_Warning);
        EXPECT_EQ(utf8(box->text), c.warning);
        EXPECT_EQ(queuedCommands(), (std::vector<UInt64>{mdlCommandNumber(FTEEDF_CMD_PICK)}));
        // The requirement set beforehand has to survive a refused cell.
        EXPECT_EQ(std::string(symbologyDialog.symbology.cellDataFields), "1=MH");
    }
}

// ---- the requirements of the feature's cell ------------------------------------------------

TEST_F(CellChoice, TheFeaturesCellFoundByItsPatternShowsItsFieldsWithTheRequirements)
{
    openOptions(2);
    symbologyDialog.cellNameToggle = 1;
    symbologyDialog.cellLibraryToggle = 1;
    symbologyDialog.dataFieldsToggle = 1;
    // The level makes "SI*" a pattern. In signs.cel it fits SIGN but not ARROW, so the cell is
    // found without opening the selector.
    symbologyDialog.cellNameRegex = TLSTRING_WILDCARD_LEVEL_FILENAME;
    std::strcpy(symbologyDialog.symbology.cellName, "SI*");
    std::strcpy(symbologyDialog.symbology.cellLibrary, "signs");
    std::strcpy(symbologyDialog.symbology.cellDataFields, "2=3.?");

    std::vector<std::string> rows;
    readRequirementsBox(rows);
    EXPECT_EQ(fte_editDataFieldsKeyin(u""), 0);
    // Field 1 has no stored requirement and is shown as "*". The check below proves that
    // confirming such a row does not add "1=*" to the stored text.
    EXPECT_EQ(rows, (std::vector<std::string>{"1-1) MH __|*", "1-2)    DEPTH ____|3.?"}));
    EXPECT_EQ(std::string(feature(2)->settings.symbology.cellDataFields), "2=3.?");
    EXPECT_EQ(std::string(feature(2)->settings.symbology.cellName), "SI*");  // found, not chosen

    // From the cell: its own contents are offered.
    rows.clear();
    // The earlier script was used up by the first box, so the second one needs its own.
    readRequirementsBox(rows);
    EXPECT_EQ(fte_editDataFieldsFromCellKeyin(u""), 0);
    EXPECT_EQ(rows, (std::vector<std::string>{"1-1) MH __|12", "1-2)    DEPTH ____|3.5"}));
    EXPECT_EQ(std::string(feature(2)->settings.symbology.cellDataFields), "1=12,2=3.5");
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

// With the name check off the cell name is not used for a search: the selector opens first, and
// the box follows only after a choice.
TEST_F(CellChoice, WithoutANameCheckTheCellIsChosenAndWithoutAChoiceTheUserIsTold)
{
    ASSERT_EQ(tlCell_attachLibrary(nullptr, u"signs", nullptr, false, false), 0);
    openOptions(2);
    symbologyDialog.dataFieldsToggle = 1;
    std::strcpy(symbologyDialog.symbology.cellDataFields, "2=D*");
    std::vector<std::string> rows;
    // Two dialogs are scripted in the order they appear: the selector, then the requirements box.
    chooseInSelector("SIGN");
    readRequirementsBox(rows);
    EXPECT_EQ(fte_editDataFieldsKeyin(u""), 0);
    EXPECT_EQ(std::string(feature(2)->settings.symbology.cellName), "SIGN");
    EXPECT_EQ(rows, (std::vector<std::string>{"1-1) MH __|*", "1-2)    DEPTH ____|D*"}));

    dgnhost_scriptPressButton(CONFORMCELLSETTINGS_DIALOG, DITEM_PushButton, 49014);  // Cancel
    // Returns 0 even though the user cancelled, so the message box is the only sign of it, unlike
    // fteDialog_browseCell, which gives TLLIB_ERROR.
    EXPECT_EQ(fte_editDataFieldsKeyin(u""), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_INFO);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Warning);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text),
              "A cell must be selected before you can define the required Data Fields.");
    EXPECT_EQ(std::string(feature(2)->settings.symbology.cellDataFields), "2=D*");
}

// Two ways to end without the requirements box: GHOST is in no library and brings a warning, while
// ARROW is found but holds only a line, so nothing is said. The stored requirement "1=A" stays in
// both.
TEST_F(CellChoice, ACellWithoutADefinitionIsToldAndACellWithoutFieldsShowsNoBox)
{
    struct Case
    {
        const char* cell;
        std::string told;
    };
    const Case cases[] = {
        {"GHOST",
         "A definition for cell 'GHOST' could not be found.\n\nMake sure the cell exists in the appropriate library, "
         "and the correct cell library is defined in your active cell search path."},
        {"ARROW", ""},
    };
    for (const Case& c : cases) {
        dgnhost_clearMessageBoxes();
        openOptions(2);
        symbologyDialog.cellLibraryToggle = 1;
        symbologyDialog.dataFieldsToggle = 1;
        std::strcpy(symbologyDialog.symbology.cellLibrary, "signs");
        std::strcpy(symbologyDialog.symbology.cellName, c.cell);
        std::strcpy(symbologyDialog.symbology.cellDataFields, "1=A");
        // The name check is off: the selector is confirmed with the name.
        dgnhost_scriptInspect(CONFORMCELLSETTINGS_DIALOG, [&c](MSDialog*) {
            // GHOST is not in the selector's list and cannot be picked there, so the name is
            // written straight into the chooser's state before OK is pressed.
            tlString_copyN(dialog_getChooserState()->cell.cellName, testSupport::wide(c.cell).c_str(), 511);
        });
        dgnhost_scriptPressButton(CONFORMCELLSETTINGS_DIALOG, DITEM_PushButton, CONFORMCELLSETTINGS_OK);
        EXPECT_EQ(fte_editDataFieldsKeyin(u""), 0);
        EXPECT_EQ(mdlDialog_find(TLDIALOG_MSGBOX_LISTSELECT, nullptr), nullptr);
        if (c.told.empty()) {
            EXPECT_EQ(dgnhost_messageBoxCount(), 0) << c.cell;
        } else {
            ASSERT_EQ(dgnhost_messageBoxCount(), 1);
            EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_ERROR);
            EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Warning);
            EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text), c.told);
        }
        EXPECT_EQ(std::string(feature(2)->settings.symbology.cellDataFields), "1=A") << c.cell;
    }
}

// Types a requirement for the second field into the open box and follows it into the row shown and
// the text stored.
TEST_F(CellChoice, TheRequiredTextIsEditedInPlaceByItsTextItem)
{
    openOptions(2);
    symbologyDialog.cellNameToggle = 1;
    symbologyDialog.cellLibraryToggle = 1;
    symbologyDialog.dataFieldsToggle = 1;
    std::strcpy(symbologyDialog.symbology.cellName, "SIGN");
    std::strcpy(symbologyDialog.symbology.cellLibrary, "signs");
    std::strcpy(symbologyDialog.symbology.cellDataFields, "1=MH?");
    int editorType = 0, editorId = 0;
    // Both start as ERROR, so the checks after the run fail if the scripted steps were never
    // reached.
    StatusInt opened = ERROR, typed = ERROR;
    std::string shownRow;
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTSELECT, [&](MSDialog* box) {
        RawItemHdr* list = dgnhost_findItem(box, DITEM_ListBox, BOX_LIST);
        // Row 1, column 1 is the required text of the second field, counting from 0. The cell must
        // be in edit before its editor can be asked for or given a value.
        opened = dgnhost_editListCell(box, BOX_LIST, 1, 1);
        mdlListCell_getEditor(mdlDialog_listBoxGetEditCell(list), &editorType, &editorId);
        typed = dgnhost_setItemValue(box, DITEM_Text, REQUIRED_EDITOR, u"3.?");
        // Read while the box is still open, since its list model belongs to the dialog that OK
        // closes.
        shownRow = boxRow(mdlDialog_listBoxGetListModelP(list), 1);
    });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, BOX_OK);
    fte_editDataFieldsKeyin(u"");
    EXPECT_EQ(opened, SUCCESS);
    EXPECT_EQ(editorType, DITEM_Text);
    EXPECT_EQ(editorId, REQUIRED_EDITOR);
    EXPECT_EQ(typed, SUCCESS);
    EXPECT_EQ(shownRow, "1-2)    DEPTH ____|3.?");
    // The untouched first requirement is kept and the typed one is added behind it in field order.
    EXPECT_EQ(std::string(feature(2)->settings.symbology.cellDataFields), "1=MH?,2=3.?");
}
}  // namespace
