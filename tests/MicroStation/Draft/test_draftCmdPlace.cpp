// The drafting placement commands: predefined text of a feature, cells at
// the ends of the element just placed, a text point at it, and lines.
#include "draftTestSupport.h"

#include <cmath>

#include "ActiveParams.h"
#include "ActiveParamsDriver.h"
#include "dialog.h"
#include "dlmSystem.h"
#include "draftCmdPlace.h"
#include "draftText.h"
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLine.h"
#include "mdlParamsActive.h"
#include "mdlRefFile.h"
#include "mdlScanCriteria.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "mdlSystemCfg.h"
#include "mdlText.h"
#include "msDialogDriver.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "tlCell.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlParams.h"
#include "tlString.h"

namespace {
using draftTest::DraftSession;
using testSupport::utf8;
using testSupport::wide;

// Runs the drafting placement commands against an emulated host and checks what they leave in the
// active model. A typical test makes a feature active, adds a line through placeLine, starts a
// command and sends it data points, then reads the result back with elements or placedTexts. The
// commands find their input in gSettings and the active parameters, so a test fills these before
// it starts the command. Host state and cell libraries are shared by the whole process, which is
// why SetUp and TearDown reset them around each test.
class DraftPlacement : public DraftSession
{
protected:
    // The order counts: the session comes first, then the host is reset, and only then are the
    // text size and the cell library set, since a later reset would undo them. A failed ASSERT
    // here ends SetUp, and the test body is then skipped.
    void SetUp() override
    {
        DraftSession::SetUp();
        dgnhost_resetActiveParams();
        dgnhost_resetOutput();
        dgnhost_resetState();
        dgnhost_resetCellLibraries();
        tlParams_setActiveDouble(1.0, ACTIVEPARAM_TEXTWIDTH);
        tlParams_setActiveDouble(1.0, ACTIVEPARAM_TEXTHEIGHT);
        // The library is written as text and converted below. Its cell ARROW is a single line from
        // 0,0,0 to 1,0,0, so an unrotated cell points along +x and the first term of its transform
        // shows which way it was turned.
        std::string text = "dgnhost design file 1\nfile kind=cell\nmodel 0 \"Default\" type=design 3d=1\n\n"
                           "model 1 \"ARROW\" type=cell 3d=1\n\nel type=line lv=64 co=3 start=0,0,0 end=1,0,0\nend\n";
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before the conversion opens the file.
        std::ofstream(temp.str() + "/marks.cel.txt", std::ios::binary) << text;
        ASSERT_EQ(SUCCESS,
                  dgnhost_convertDesignFile(wide(temp.str() + "/marks.cel.txt").c_str(),
                                            wide(temp.str() + "/marks.cel").c_str(), DGNFILE_FORMAT_Container));
        // The library is attached below by the bare name "marks", without directory or extension,
        // so the search path has to be defined first.
        mdlSystem_defineCfgVar(u"MS_CELL", wide(temp.str() + "/").c_str(), CFGLEVEL_Application);
        ASSERT_EQ(0, tlCell_attachLibrary(nullptr, u"marks", nullptr, false, false));
    }
    void TearDown() override
    {
        // The configuration variable points into this test's temporary directory, so it must not
        // outlive the test.
        mdlSystem_deleteCfgVar(u"MS_CELL");
        dgnhost_resetCellLibraries();
        dgnhost_resetState();
        DraftSession::TearDown();
    }

    // A feature of the type made the active drafting feature.
    TLLIB_SYMBOLOGYFEATURE* activeFeature(int type)
    {
        // Only the id goes into gSettings. Tests go on changing the settings through the returned
        // pointer, and must do so before they start the command.
        TLLIB_SYMBOLOGYFEATURE* f = add(nullptr, "Marks", 0, type);
        gSettings.dialog.draft.iActiveFeatureID = f->id;
        return f;
    }
    // A line added to the model, remembered as the last placed linear element.
    static UInt32 placeLine(DPoint3d a, DPoint3d b)
    {
        // The element is wrapped in a descriptor because that is what gets added to the model. The
        // descriptor still belongs to this function after the add and is freed here; only the file
        // position is handed on.
        MSElement element;
        const DPoint3d points[2] = {a, b};
        mdlLine_create(&element, nullptr, points);
        MSElementDescr* d = nullptr;
        mdlElmdscr_new(&d, nullptr, &element);
        UInt32 pos = mdlElmdscr_add(d);
        mdlElmdscr_freeAll(&d);
        // These fields stand in for a real placement: the position says which element was placed
        // last, and the model says where that position is valid. A test that changes one of them
        // has to change the other to match.
        gSettings.lastAddedFilePos = gSettings.lastAddedLinearFilePos = pos;
        gSettings.lastChangedModel = mdlModelRef_getActive();
        return pos;
    }
    // The top-level elements of the type: their element records.
    static std::vector<std::vector<uint8_t>> elements(int type)
    {
        // Works in two passes: the scan gathers file positions, then each position is read into a
        // descriptor and its record copied out. The copies stay valid after the descriptors are
        // freed. Records come in scan order, which callers use when they take the first or the
        // last one.
        std::vector<std::vector<uint8_t>> out;
        ScanCriteriaP scan = mdlScanCriteria_create();
        mdlScanCriteria_setModel(scan, mdlModelRef_getActive());
        mdlScanCriteria_setReturnType(scan, MSSCANCRIT_RETURN_FILEPOS, false, false);
        UInt32 buffer[64];
        int count = 0;
        std::vector<UInt32> positions;
        // The scan hands out at most 64 positions a call, so it is repeated until it reports
        // something other than returned elements or an empty batch.
        while (mdlScanCriteria_scan(scan, buffer, 64, &count, nullptr) == ELEMENTS_RETURNED && count > 0)
            positions.insert(positions.end(), buffer, buffer + count);
        mdlScanCriteria_free(scan);
        for (UInt32 pos : positions) {
            MSElementDescr* d = nullptr;
            // The component flag filters out parts of complex elements. Without it the line inside
            // a placed ARROW would count as a line of its own.
            if (mdlElmdscr_read(&d, pos, mdlModelRef_getActive(), 0, nullptr) == pos && d &&
                mdlElement_getType(&d->el) == type && !(d->el.ehdr.flags & ELMFLAG_Component)) {
                const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&d->el);
                // The element size is counted in 16-bit words, hence the factor 2 to get bytes.
                // Only the element's own record is copied, not the children of a cell.
                out.emplace_back(bytes, bytes + d->el.ehdr.elementSize * 2);
            }
            mdlElmdscr_freeAll(&d);
        }
        return out;
    }
    static std::vector<std::string> placedTexts()
    {
        std::vector<std::string> out;
        for (const auto& record : elements(ELMTYPE_Text)) {
            // The buffer is zeroed and one longer than the limit passed on, so the text stays
            // terminated even at full length.
            WChar text[256] = {};
            mdlText_extract(text, 255, nullptr, nullptr, nullptr, nullptr, nullptr,
                            reinterpret_cast<const MSElement*>(record.data()));
            out.push_back(utf8(reinterpret_cast<const char16_t*>(text)));
        }
        return out;
    }
};

// ---- cells at the ends of the element just placed ------------------------------------

TEST_F(DraftPlacement, BothEndCellsStandAtTheEndsTheEndOneTurnedAgainstTheStart)
{
    // Mode 3 asks for a cell at both ends. The cell comes from the active cell name, the positions
    // from the remembered line.
    activeFeature(FEATURE_TYPE_CELL);
    ASSERT_EQ(SUCCESS, mdlParams_setActiveString(u"ARROW", ACTIVEPARAM_CELLNAME));
    placeLine({0, 0, 0}, {10, 0, 0});
    ASSERT_EQ(TLLIB_SUCCESS, draftCmd_placeCellsAtLastElement(u"3"));
    EXPECT_EQ(u"Place End Cell", dgnhost_getMessageField(MSG_FIELD_Command));
    // Starting the command places nothing yet; the cells are added only when a data point arrives.
    EXPECT_TRUE(elements(ELMTYPE_CellHeader).empty());
    ASSERT_EQ(SUCCESS, dgnhost_dataPoint(DPoint3d{50, 50, 0}, 1));  // the point itself is not used
    std::vector<std::vector<uint8_t>> cells = elements(ELMTYPE_CellHeader);
    // The start cell is added before the end cell, and the casts below rely on that order.
    ASSERT_EQ(2u, cells.size());
    const ElmCell3d& start = *reinterpret_cast<const ElmCell3d*>(cells[0].data());
    const ElmCell3d& end = *reinterpret_cast<const ElmCell3d*>(cells[1].data());
    EXPECT_DOUBLE_EQ(0, start.origin.x);
    EXPECT_DOUBLE_EQ(10, end.origin.x);
    // The start cell points back along the line, the end cell onward.
    EXPECT_NEAR(-1, start.transform[0], 1e-9);
    // The line runs along +x, so the end cell keeps angle 0 (cos 0 = 1) while the start cell is
    // turned by 180 degrees (cos 180 = -1).
    EXPECT_NEAR(1, end.transform[0], 1e-9);
    EXPECT_FALSE(dgnhost_currentCommand().hasDynamics);
}

TEST_F(DraftPlacement, OneEndCellByMode)
{
    // The line runs along y from 0 to 8, so the y of the cell's origin tells which end was used:
    // mode 2 gives the end at 8, mode 4 the start at 0.
    activeFeature(FEATURE_TYPE_CELL);
    mdlParams_setActiveString(u"ARROW", ACTIVEPARAM_CELLNAME);
    placeLine({0, 0, 0}, {0, 8, 0});
    const struct
    {
        const char16_t* mode;
        double y;
    } cases[] = {{u"2", 8}, {u"4", 0}};
    // Cells pile up over the passes, so the last record is the one just placed. The second pass
    // also shows that the line is still found after a cell has been added.
    for (const auto& c : cases) {
        ASSERT_EQ(TLLIB_SUCCESS, draftCmd_placeCellsAtLastElement(c.mode));
        dgnhost_dataPoint(DPoint3d{0, 0, 0}, 1);
        std::vector<std::vector<uint8_t>> cells = elements(ELMTYPE_CellHeader);
        ASSERT_FALSE(cells.empty());
        EXPECT_DOUBLE_EQ(c.y, reinterpret_cast<const ElmCell3d*>(cells.back().data())->origin.y) << utf8(c.mode);
    }
    // One cell for each of the two modes; a mode that placed both ends would give more.
    EXPECT_EQ(2u, elements(ELMTYPE_CellHeader).size());
}

// Each refusal is recognised by the current command still being the default one. The cases share
// state and build on each other, so their order matters.
TEST_F(DraftPlacement, EndCellsNeedACellFeatureAModeAndAnElementOfTheActiveModel)
{
    mdlParams_setActiveString(u"ARROW", ACTIVEPARAM_CELLNAME);
    placeLine({0, 0, 0}, {10, 0, 0});
    // A feature of another type is no error: the call returns success and simply starts nothing.
    activeFeature(FEATURE_TYPE_LINEAR);
    EXPECT_EQ(TLLIB_SUCCESS, draftCmd_placeCellsAtLastElement(u"3"));
    EXPECT_EQ(STATECMD_Default, dgnhost_currentCommand().kind);
    activeFeature(FEATURE_TYPE_CELL);
    for (const char16_t* argument : {u"", u"0", u"5"}) {
        draftCmd_placeCellsAtLastElement(argument);
        EXPECT_EQ(STATECMD_Default, dgnhost_currentCommand().kind) << utf8(argument);
    }
    // Mode 1 finds the centroid and places nothing.
    draftCmd_placeCellsAtLastElement(u"1");
    EXPECT_EQ(STATECMD_Default, dgnhost_currentCommand().kind);

    // The last linear element lies in a reference.
    std::string survey = temp.str() + "/Survey.dgn.txt";
    // The temporary stream closes at the end of the statement, so the file is complete when it is
    // attached as a reference.
    std::ofstream(survey) << "dgnhost design file 1\nmodel 0 \"Survey\" type=design 3d=1\n"
                             "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                             "level 64 \"Default\" code=0\n\nel type=line lv=64 start=0,0,0 end=5,0,0\nend\n";
    DgnModelRefP reference = nullptr;
    ASSERT_EQ(SUCCESS, mdlRefFile_attach(&reference, mdlModelRef_getActive(), wide(survey).c_str(), nullptr, nullptr,
                                         nullptr, 0));
    UInt32 first = 0, end = 0;
    tlDgnFile_getGraphicElmPos(reference, &first, &end);
    // The position is a real line and the cell feature and mode 3 are valid, so the model being a
    // reference is the only thing left to stop the command.
    gSettings.lastAddedLinearFilePos = first;
    gSettings.lastChangedModel = reference;
    draftCmd_placeCellsAtLastElement(u"3");
    EXPECT_EQ(STATECMD_Default, dgnhost_currentCommand().kind);
    EXPECT_TRUE(elements(ELMTYPE_CellHeader).empty());
}

TEST_F(DraftPlacement, AMissingCellIsReportedUnlessQuiet)
{
    // The last argument is the quiet flag: the return value is an error both times, but only the
    // call with false leaves an entry in the message centre.
    MSElementDescr* cell = nullptr;
    const DPoint3d origin{0, 0, 0};
    EXPECT_EQ(TLLIB_ERROR, draftCmd_buildCellAtPoint(&cell, u"NOSUCH", &origin, 1, true));
    EXPECT_EQ(0, dgnhost_messageCenterCount());
    EXPECT_EQ(TLLIB_ERROR, draftCmd_buildCellAtPoint(&cell, u"NOSUCH", &origin, 1, false));
    ASSERT_EQ(1, dgnhost_messageCenterCount());
    EXPECT_EQ(u"Cell 'NOSUCH' could not be found.", dgnhost_getMessageCenterEntry(0)->brief);
    EXPECT_EQ(OUTPUTMESSAGE_PRIORITY_Warning, dgnhost_getMessageCenterEntry(0)->priority);
    EXPECT_EQ(OUTPUTMESSAGE_ALERT_Balloon, dgnhost_getMessageCenterEntry(0)->alertType);
    // The built cell takes the given point as its origin. It is returned as a descriptor that the
    // caller has to free, and it is not added to the model here.
    DPoint3d at{3, 4, 0};
    ASSERT_EQ(TLLIB_SUCCESS, draftCmd_buildCellAtPoint(&cell, u"ARROW", &at, 1, false));
    ASSERT_NE(nullptr, cell);
    EXPECT_DOUBLE_EQ(3, cell->el.cell3d.origin.x);
    mdlElmdscr_freeAll(&cell);
    // Without a place to return the descriptor the call fails, even though the cell exists.
    EXPECT_EQ(TLLIB_ERROR, draftCmd_buildCellAtPoint(nullptr, u"ARROW", &at, 1, false));
}

// ---- a text point at the element just placed -------------------------------------------

TEST_F(DraftPlacement, TheTextPointTakesTheEndsWithTheFeaturesOffsets)
{
    // The point is the chosen end plus the offsets 1 and 2. Mode 2 takes the end, 10 + 1 = 11, and
    // mode 4 the start, 0 + 1 = 1; y is 0 + 2 = 2 for both.
    TLLIB_SYMBOLOGYFEATURE* f = activeFeature(FEATURE_TYPE_TEXT);
    f->settings.textStringOffsetToggle = 1;
    f->settings.textStringOffsetX = 1;
    f->settings.textStringOffsetY = 2;
    placeLine({0, 0, 0}, {10, 0, 0});
    const struct
    {
        const char16_t* mode;
        bool set;
        double x;
    } cases[] = {{u"2", true, 11}, {u"4", true, 1}, {u"3", false, 0}, {u"", false, 0}};
    for (const auto& c : cases) {
        // Both fields are set back for every case. The -5 can't come from the line or the offsets,
        // so it proves that modes 3 and empty leave the stored point alone, although they too
        // return success.
        gSettings.draftText.NumPoints = 0;
        gSettings.draftText.pointsSA1 = DPoint3d{-5, -5, 0};
        EXPECT_EQ(TLLIB_SUCCESS, draftCmd_addTextPointAtLastElement(c.mode));
        EXPECT_EQ(c.set ? 1 : 0, gSettings.draftText.NumPoints) << utf8(c.mode);
        EXPECT_DOUBLE_EQ(c.set ? c.x : -5, gSettings.draftText.pointsSA1.x) << utf8(c.mode);
        EXPECT_DOUBLE_EQ(c.set ? 2 : -5, gSettings.draftText.pointsSA1.y) << utf8(c.mode);
    }
}

// ---- predefined text -----------------------------------------------------------------

TEST_F(DraftPlacement, OneAllowedTextWithThePromptIsPlacedAtOnce)
{
    // The feature holds exactly one text and also asks for it, so there is nothing to choose and
    // the command starts without a dialog. Case mode 2 turns "north" into "NORTH".
    TLLIB_SYMBOLOGYFEATURE* f = activeFeature(FEATURE_TYPE_TEXT);
    f->settings.textStringToggle = 1;
    f->settings.textStringMatch = 1;
    std::strcpy(f->settings.symbology.textString, "north");
    f->settings.textStringCaseToggle = 1;
    f->settings.textStringCase = 2;
    ASSERT_EQ(TLLIB_SUCCESS, draftCmd_placeFeatureText(u""));
    EXPECT_EQ(nullptr, mdlDialog_find(DRAFTTEXT_PREDEFINED_DIALOG_ID, nullptr));
    EXPECT_TRUE(dgnhost_getDialogRuns().empty());
    EXPECT_EQ(u"Place Predefined Text", dgnhost_getMessageField(MSG_FIELD_Command));
    ASSERT_EQ(SUCCESS, dgnhost_dataPoint(DPoint3d{2, 3, 0}, 1));
    EXPECT_EQ(std::vector<std::string>{"NORTH"}, placedTexts());
}

TEST_F(DraftPlacement, TheCaseModeAppliesToWhateverWasTyped)
{
    // With no predefined text switched on, the text has to be typed into a modal dialog. The
    // command runs that dialog before it returns, so both scripted answers must be in place before
    // the call.
    TLLIB_SYMBOLOGYFEATURE* f = activeFeature(FEATURE_TYPE_TEXT);
    f->settings.textStringMatch = 1;  // asked for
    f->settings.textStringCaseToggle = 1;
    f->settings.textStringCase = 2;
    dgnhost_scriptInspect(DIALOGID_TEXT_INPUT,
                          [](MSDialog*) { tlString_copyN(dialog_getChooserState()->text.text, u"Main Street", 255); });
    dgnhost_scriptPressButton(DIALOGID_TEXT_INPUT, DITEM_PushButton, -3);
    ASSERT_EQ(TLLIB_SUCCESS, draftCmd_placeFeatureText(u""));
    ASSERT_EQ(SUCCESS, dgnhost_dataPoint(DPoint3d{2, 3, 0}, 1));
    EXPECT_EQ(std::vector<std::string>{"MAIN STREET"}, placedTexts());
}

TEST_F(DraftPlacement, WithoutAPromptDialog83ShowsTheText)
{
    // The backquote separates the allowed texts, so "Main*`Side*" holds two patterns and the
    // dialog starts with the first, "Main*". This dialog stays open after the call returns, unlike
    // the scripted one above.
    TLLIB_SYMBOLOGYFEATURE* f = activeFeature(FEATURE_TYPE_TEXT);
    f->settings.textStringToggle = 1;
    f->settings.textStringRegex = 1;
    std::strcpy(f->settings.symbology.textString, "Main*`Side*");
    ASSERT_EQ(TLLIB_SUCCESS, draftCmd_placeFeatureText(u""));
    MSDialog* dialog = mdlDialog_find(DRAFTTEXT_PREDEFINED_DIALOG_ID, nullptr);
    ASSERT_NE(nullptr, dialog);
    char shown[64] = {};
    tlDialog_getMLTextA(dialog, DRAFTTEXT_PREDEFINED_TEXT_ID, shown, sizeof shown);
    EXPECT_STREQ("Main*", shown);
    // A reset closes it and ends the command.
    ASSERT_EQ(SUCCESS, dgnhost_reset());
    EXPECT_EQ(nullptr, mdlDialog_find(DRAFTTEXT_PREDEFINED_DIALOG_ID, nullptr));
    EXPECT_EQ(STATECMD_Default, dgnhost_currentCommand().kind);
}

TEST_F(DraftPlacement, TheFeaturesTextPlacementKeyinPlacesItsPredefinedText)
{
    // The key-in a text feature's placement command 2 writes.
    ASSERT_EQ(SUCCESS, mdlParse_loadCommandTable(s_rsc, "TRELVAMOND"));
    WString argument;
    // The whole key-in is matched by the command table, so the argument left over is empty.
    EXPECT_EQ(0x031d0100u, dgnhost_findKeyinCommand(u"trelvamond draftcmd placetext", &argument));
    EXPECT_EQ(u"", argument);
}

TEST_F(DraftPlacement, TheBilingualWordsOfAFeaturesKeyinReachThePairsPlacement)
{
    // A text feature's placement command 4 writes "place bilingualtext".
    ASSERT_EQ(SUCCESS, mdlParse_loadCommandTable(s_rsc, "TRELVAMOND"));
    // The argument starts as "?" so that the empty string below shows it was really written.
    WString argument = u"?";
    EXPECT_EQ(0x08010000u, dgnhost_findKeyinCommand(u"place bilingualtext", &argument));
    EXPECT_EQ(u"", argument);
    EXPECT_EQ(0x08010000u, dgnhost_findKeyinCommand(u"PLACE BilingualText", nullptr));
    // The words lead to the same command in any letter case, and with or without the application's
    // name in front.
    EXPECT_EQ(0x08010000u, dgnhost_findKeyinCommand(u"trelvamond place bilingualtext", nullptr));
    // Other "place" key-ins stay the host's.
    EXPECT_EQ(0u, dgnhost_findKeyinCommand(u"place cell icon", nullptr));
}

TEST_F(DraftPlacement, TheFeatureIdMinusOnePlacesNothing)
{
    // A text feature is active beforehand, so a command would start if the argument were ignored.
    // Instead -1 replaces the active id, and the call still returns success.
    activeFeature(FEATURE_TYPE_TEXT);
    EXPECT_EQ(TLLIB_SUCCESS, draftCmd_placeFeatureText(u"-1"));
    EXPECT_EQ(-1, gSettings.dialog.draft.iActiveFeatureID);
    EXPECT_EQ(STATECMD_Default, dgnhost_currentCommand().kind);
}

TEST_F(DraftPlacement, TheKeyinTextIsPlacedAndTheReturnFunctionFollows)
{
    // Static because a lambda passed as a plain function pointer can't capture a local variable.
    // It is set to 0 again in case the test runs more than once in a process.
    static int returned = 0;
    returned = 0;
    ASSERT_EQ(TLLIB_SUCCESS, draftCmd_placeTextFromKeyin(u"Gate 4"));
    EXPECT_EQ(u"Enter text point", dgnhost_getMessageField(MSG_FIELD_Prompt));
    ASSERT_EQ(SUCCESS, dgnhost_dataPoint(DPoint3d{1, 1, 0}, 1));
    EXPECT_EQ(std::vector<std::string>{"Gate 4"}, placedTexts());
    EXPECT_EQ(STATECMD_Primitive, dgnhost_currentCommand().kind);  // restarted for the next one
    // Replaces the command still waiting for "Gate 4". The data point places "Gate 5" and then
    // calls the return function once.
    draftCmd_placePredefinedText(
        u"Gate 5", nullptr, nullptr, nullptr, nullptr, [] { ++returned; }, 0, 0, false);
    ASSERT_EQ(SUCCESS, dgnhost_dataPoint(DPoint3d{1, 5, 0}, 1));
    EXPECT_EQ(1, returned);
    EXPECT_EQ(2u, placedTexts().size());
}

// ---- lines ---------------------------------------------------------------------------

TEST_F(DraftPlacement, LinesArePlacedPointByPoint)
{
    // Two data points make one line. The first adds nothing to the model, and after the second the
    // prompt asks for a new start point rather than carrying on from the last end.
    ASSERT_EQ(TLLIB_SUCCESS, draftCmd_placeLines(u""));
    EXPECT_EQ(u"Place Lines", dgnhost_getMessageField(MSG_FIELD_Command));
    EXPECT_EQ(u"Define start point", dgnhost_getMessageField(MSG_FIELD_Prompt));
    dgnhost_dataPoint(DPoint3d{0, 0, 0}, 1);
    EXPECT_EQ(u"Define end point", dgnhost_getMessageField(MSG_FIELD_Prompt));
    EXPECT_TRUE(elements(ELMTYPE_Line).empty());
    dgnhost_dataPoint(DPoint3d{4, 0, 0}, 1);
    EXPECT_EQ(1u, elements(ELMTYPE_Line).size());
    EXPECT_EQ(u"Define start point", dgnhost_getMessageField(MSG_FIELD_Prompt));
}

}  // namespace
