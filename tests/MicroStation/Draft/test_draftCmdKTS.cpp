// Street-light placement by data points: the cell from its parts, its KTS
// IDs (counted by the URD report of the same model), the rotation point,
// the labels and the failures.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "draftCmdKTS.h"
#include "fileKTSControlSL.h"
#include "ktsDraftHooks.h"
#include "ktsDraftReport.h"
#include "mainSettings.h"
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlElmdscrDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlLocate.h"
#include "mdlLocateDriver.h"
#include "mdlModelRef.h"
#include "mdlParamsActive.h"
#include "mdlParamsActiveDriver.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "mdlSystemCfg.h"
#include "mdlText.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "msResource.h"
#include "tlCell.h"
#include "tlDialog.h"
#include "tlList.h"
#include "usersTypes.h"

namespace {

using testSupport::readFile;
using testSupport::wide;

// The tests name parts by their position in this list, counted from 0: POLE-A is 0, ARM-2 is 1,
// LUM-1 is 2, NOARM is 3 and POLE-B is 4. Moving or inserting a row therefore changes every
// select() call and every expected option value. The fifth fields join into the cell name, so PA_,
// B2_ and L1 give PA_B2_L1, and the fourth field begins the label, as in PA(01).
const char* const DEFINITIONS = "REVISION = 1, 2024-01-01\n"
                                "START_COLOURS\nBlack, 1, 0\nGreen, 2, 3\n"
                                "START_DM\n"
                                "POLE-A, 1, Pole A, PA, PA_, , 0, 10, 0\n"
                                "ARM-2, 1, Double arm, BR, B2_, P2, 0, 20, 0\n"
                                "LUM-1, 1, Lantern, LU, L1, , 0, 40, 0\n"
                                "NOARM, 1, No arm, NA, XX_, , 0, 999999, 0\n"
                                "POLE-B, 1, Pole B, PB, PB_, , 0, 12, 0\n";
// The parts that may be combined. POLE-A takes ARM-2 or NOARM, POLE-B stands without a bracket,
// and each of these pairs offers LUM-1. Only the pair of POLE-A and ARM-2 carries an additional
// ID, 7, which the report shows as D-EXTRA.
const char* const VALIDATION = "REVISION = 2, 2024-01-02\n"
                               "CELL_STANDARD LV=0, WT=2, LC=0\n"
                               "POLE = POLE-A\nBRACKET = ARM-2\nLUMINAIRE = LUM-1, ADDID=7\n"
                               "BRACKET = NOARM\nLUMINAIRE = LUM-1\n"
                               "POLE = POLE-B\nBRACKET = NONE\nLUMINAIRE = LUM-1\n";
// The first field is the number that the eighth field of a definition, or ADDID, refers to, and
// the last is the name the report prints. So 10 on POLE-A is reported as A-POLE. The number 999999
// of NOARM has no row here.
const char* const CUID = "10,,0,0,A-POLE\n20,,0,0,B-BRACKET\n40,,0,0,C-LUMINAIRE\n7,,0,0,D-EXTRA\n";

// Each test runs in its own temporary folder with a design file, a cell library and three control
// files that are found through configuration variables. The settings, the loaded definitions and
// the host's state outlive a test, so SetUp() brings them to a known start and TearDown() restores
// the saved settings and clears the rest.
class KTSStreetLightPlacement : public ::testing::Test
{
protected:
    // Must stay declared before dir, because members are initialised in order of declaration and
    // dir takes its path from it.
    testSupport::TempDir temp{"ktsPlace"};
    std::string dir = temp.str();
    static inline RscFileHandle s_rsc = nullptr;
    // The resource file is opened once for the whole suite and shared by its tests through the
    // static handle. TearDownTestSuite() closes it.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(SUCCESS, mdlResource_openFile(&s_rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(),
                                                RSC_READONLY));
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(s_rsc);
        s_rsc = nullptr;
    }
    TLLIB_LINKEDLISTNODE* savedInfo = nullptr;
    // GoogleTest builds a new fixture object for each test, so this initialiser captures the
    // profile before the test body or logIn() can change it.
    UserProfile savedProfile = gSettings.userProfile;
    DRAFT_KTS_SETTINGS savedKts{};
    void SetUp() override
    {
        savedKts = gSettings.dialog.draft.kts;
        savedInfo = gSettings.featureTableInfoList;
        // The list is only set aside for the test. The pointer kept in savedInfo goes back in
        // TearDown().
        gSettings.featureTableInfoList = nullptr;
        // One master unit is 1000 sub units of one UOR each, so a key-in of XY=1,3 arrives at
        // 1000,3000 in the coordinates the tests compare.
        std::ofstream(dir + "/model.dgn.txt")
            << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=1\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\nend\n";
        ASSERT_EQ(SUCCESS, dgnhost_openDesignFile(wide(dir + "/model.dgn.txt").c_str(), nullptr, false))
            << testSupport::utf8(dgnhost_lastFileError());
        writeLibrary();
        // The library is attached by its bare name below, so the file must already be written and
        // MS_CELL must already point to its folder.
        mdlSystem_defineCfgVar(u"MS_CELL", wide(dir + "/").c_str(), CFGLEVEL_Application);
        ASSERT_EQ(0, tlCell_attachLibrary(nullptr, u"parts", nullptr, false, false));
        std::ofstream(dir + "/def.ctl") << DEFINITIONS;
        std::ofstream(dir + "/valid.ctl") << VALIDATION;
        std::ofstream(dir + "/cuid.ctl") << CUID;
        mdlSystem_defineCfgVar(u"KTS_STREETLIGHTS_DEF_FILE", wide(dir + "/def.ctl").c_str(), CFGLEVEL_Application);
        mdlSystem_defineCfgVar(u"KTS_STREETLIGHTS_VALID_FILE", wide(dir + "/valid.ctl").c_str(), CFGLEVEL_Application);
        mdlSystem_defineCfgVar(u"KTS_CUID_FILE", wide(dir + "/cuid.ctl").c_str(), CFGLEVEL_Application);
        draftCmd_freeURDSLDec();
        // Drops a rotation point that an earlier test left awaited. With nothing awaited this call
        // starts the default command, which the host counts, so it has to come before
        // dgnhost_resetState() for the tests to count from 0.
        draftCmd_rotateDSLCellReset();
        dgnhost_resetState();
        dgnhost_resetDisplayLog();
        dgnhost_clearInput();
        dgnhost_clearCommandQueue();
        dgnhost_resetOutput();
        dgnhost_clearMessageBoxes();
        dgnhost_resetActiveStrings();  // no active cell left by an earlier test
        // The default choice is Pole A, Double arm and Lantern, all in Black. It makes the cell
        // PA_B2_L1, and its double bracket asks for a rotation point.
        select(0, 1, 1, 1, 2, 1);
        // Zero stands for no type letter, so texts() finds no letter unless a test sets a type.
        gSettings.dialog.draft.kts.iType = 0;
    }
    // This also runs after a failed ASSERT has left the test body early, so the login and the
    // privileges that logIn() sets are undone here and not in each test.
    void TearDown() override
    {
        for (const char16_t* v :
             {u"MS_CELL", u"KTS_STREETLIGHTS_DEF_FILE", u"KTS_STREETLIGHTS_VALID_FILE", u"KTS_CUID_FILE"})
            mdlSystem_deleteCfgVar(v);
        draftCmd_freeURDSLDec();
        dgnhost_resetState();
        dgnhost_resetLocate();
        gSettings.userProfile = savedProfile;
        gSettings.biDatabaseLogin = 0;
        dgnhost_resetCellLibraries();
        dgnhost_resetActiveModel();
        dgnhost_clearCommandQueue();
        dgnhost_resetOutput();
        dgnhost_clearMessageBoxes();
        gSettings.dialog.draft.kts = savedKts;
        gSettings.featureTableInfoList = savedInfo;
        dgnhost_resetDialogs();
    }
    // Writes the library as text and converts it to the container format that is attached. It
    // holds the cells PA_B2_L1 and PA_L1 but no PB_L1, which the test of a missing cell relies on.
    void writeLibrary()
    {
        std::string text = "dgnhost design file 1\nfile kind=cell\nmodel 0 \"Default\" type=design 3d=1\n\n";
        // Model 0 is the library's default model, so the cells are numbered from 1.
        int id = 1;
        // Each cell is one line from its origin to 1000,0,0. That length fixes the lower right
        // corner at which the type letter is expected.
        for (const char* name : {"PA_B2_L1", "PA_L1"})
            text += "model " + std::to_string(id++) + " \"" + name +
                    "\" type=cell 3d=1\n\nel type=line lv=64 co=3 start=0,0,0 end=1000,0,0\n";
        text += "end\n";
        std::ofstream(dir + "/parts.cel.txt", std::ios::binary) << text;
        ASSERT_EQ(SUCCESS, dgnhost_convertDesignFile(wide(dir + "/parts.cel.txt").c_str(),
                                                     wide(dir + "/parts.cel").c_str(), DGNFILE_FORMAT_Container))
            << testSupport::utf8(dgnhost_lastFileError());
    }
    // The part numbers are positions in DEFINITIONS, and a bracket of -1 means none. The colour
    // numbers are those of START_COLOURS, where Black is 1. Nothing is checked here, so a test can
    // pass 99 to get an unknown part.
    static void select(int pole, int poleColour, int bracket, int bracketColour, int luminaire, int luminaireColour)
    {
        DRAFT_KTS_SETTINGS& k = gSettings.dialog.draft.kts;
        k.iPoleId = pole;
        k.iPoleColourId = poleColour;
        k.iBracketId = bracket;
        k.iBracketColourId = bracketColour;
        k.iLuminaireId = luminaire;
        k.iLuminaireColourId = luminaireColour;
    }
    // A logged-in user with the drafting privilege.
    static void logIn()
    {
        gSettings.biDatabaseLogin = 1;
        gSettings.userProfile.privileges = USERPRIV_DRAFTING;
    }
    // The text and origin of every text element of the active model.
    static std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        MSElement element;
        // Positions that cannot be read are passed over, so gaps do not end the search. Elements
        // beyond position 63 would not be seen, which is ample for the few that a test places.
        for (UInt32 pos = 1; pos < 64; ++pos) {
            if (mdlElement_read(&element, mdlModelRef_getActive(), pos) != SUCCESS || element.ehdr.type != ELMTYPE_Text)
                continue;
            // One place more than the 15 characters asked for, which keeps a terminating zero
            // behind the longest text.
            WChar text[16] = {0};
            DPoint3d origin{};
            mdlText_extract(text, 15, &origin, nullptr, nullptr, nullptr, nullptr, &element);
            char at[64];
            // The origin is given in UORs, so a label placed with XY=1,3 reads "PA(01) at
            // 1000,3000".
            std::snprintf(at, sizeof at, " at %g,%g", origin.x, origin.y);
            out.push_back(testSupport::utf8(text) + at);
        }
        return out;
    }
    // Each key-in through the host's input queue; the result of the last.
    static int keyin(std::initializer_list<const char16_t*> keyins)
    {
        // All key-ins are queued before any is processed. Only the record of the last is returned,
        // so a key-in whose own result matters needs a call of its own or the last place in the
        // list.
        for (const char16_t* k : keyins)
            mdlInput_sendKeyin(k, 0, INPUTQ_EOQ, nullptr);
        dgnhost_processInputQueue();
        return dgnhost_getInputRecord(-1)->result;
    }
    // The URD rows (CSV) of the active model: CU - ID and quantity.
    std::vector<std::string> report()
    {
        std::string out = dir + "/report.csv";
        ktsDraft_exportASCIIFile(wide(out).c_str(), nullptr, true);
        std::vector<std::string> rows;
        std::string text = readFile(out), line;
        // A row is kept when its line feed arrives, so text after the last line feed would be
        // dropped.
        for (char c : text)
            if (c == '\n') {
                rows.push_back(line);
                line.clear();
            } else
                line += c;
        // Removes the heading, which the export is expected to write even when nothing is placed.
        // An empty result therefore means that no street light was counted.
        rows.erase(rows.begin());
        // "URCAB",KVA,BUSH,"CU - ID",...,QUANT,DESCRIPTION: the fourth and the tenth field.
        for (std::string& r : rows) {
            // Quotes are dropped and every comma splits, so the fields up to the quantity must not
            // contain commas themselves.
            std::vector<std::string> f(1);
            for (char c : r)
                if (c == ',')
                    f.emplace_back();
                else if (c != '"')
                    f.back() += c;
            // Leaves, for example, "C-LUMINAIRE=2". A row with fewer than ten fields stays whole,
            // so a failed comparison shows it as it was written.
            r = f.size() > 9 ? f[3] + "=" + f[9] : r;
        }
        return rows;
    }
};

// Goes through the two-point placement without the command around it. The first point only fixes
// the position, which is why the report is still empty after it, and the second supplies the
// rotation and places the cell.
TEST_F(KTSStreetLightPlacement, DoubleBracketTakesTheRotationPointAndCountsTwice)
{
    ASSERT_EQ(0, draftCmd_loadDecSL());
    DPoint3d first{1000, 1000, 0}, second{2000, 1000, 0};
    EXPECT_EQ(0, draftCmd_placeDSLCellAccept(&first, 0));
    EXPECT_TRUE(draftCmd_awaitingDSLRotation());
    EXPECT_EQ(u"Define rotation or reset for no rotation", dgnhost_getMessageField(MSG_FIELD_Prompt));
    EXPECT_TRUE(report().empty());
    EXPECT_EQ(0, draftCmd_placeDSLCellAccept(&second, 0));
    EXPECT_FALSE(draftCmd_awaitingDSLRotation());
    // Pole, bracket, the luminaire twice, the combination's ID twice.
    EXPECT_EQ((std::vector<std::string>{"A-POLE=1", "B-BRACKET=1", "C-LUMINAIRE=2", "D-EXTRA=2"}), report());
}

// NOARM is a real entry of the list, yet its fragment XX_ is left out of the cell name, its label
// is empty and it adds no row to the report. One point is enough here, since no rotation is asked
// for.
TEST_F(KTSStreetLightPlacement, BracketWithoutIdAddsNoFragmentIdOrLabel)
{
    select(0, 1, 3, 1, 2, 1);
    ASSERT_EQ(0, draftCmd_loadDecSL());
    DPoint3d at{0, 0, 0};
    EXPECT_EQ(0, draftCmd_placeDSLCellAccept(&at, 0));  // the cell "PA_L1"
    EXPECT_EQ((std::vector<std::string>{"A-POLE=1", "C-LUMINAIRE=1"}), report());
    TChar pole[256], bracket[256], luminaire[256];
    ktsDraft_buildDSLLabels(pole, bracket, luminaire);
    EXPECT_EQ(u"PA(01)", std::u16string(pole));
    EXPECT_EQ(u"", std::u16string(bracket));
    EXPECT_EQ(u"LU(01)", std::u16string(luminaire));
}

TEST_F(KTSStreetLightPlacement, MissingCellAndInvalidPartsPlaceNothing)
{
    ASSERT_EQ(0, draftCmd_loadDecSL());
    // PB_ and L1 give PB_L1, a valid combination whose cell the library lacks. The failure is
    // reported once, with the part names in the detail.
    select(4, 1, -1, 0, 2, 1);
    DPoint3d at{0, 0, 0};
    EXPECT_EQ(0x8000, draftCmd_placeDSLCellAccept(&at, 0));
    ASSERT_EQ(1, dgnhost_messageCenterCount());
    EXPECT_EQ(u"Cell 'PB_L1' could not be found.", dgnhost_getMessageCenterEntry(0)->brief);
    EXPECT_EQ(u"A definition for cell named 'PB_L1' (Pole: 'POLE-B', Bracket: '(NO BRACKET)', Luminaire: 'LUM-1') "
              u"could not be found in any standard cell libraries. Ensure you are in the correct workset and the "
              u"Dunmarra Grid cell libraries are up to date.",
              dgnhost_getMessageCenterEntry(0)->detail);

    // Position 99 lies outside the five definitions, so the placement fails without a second
    // message: the count stays at 1.
    select(99, 1, -1, 0, 2, 1);
    EXPECT_EQ(0x8000, draftCmd_placeDSLCellAccept(&at, 0));
    EXPECT_EQ(1, dgnhost_messageCenterCount());
    EXPECT_TRUE(report().empty());
}

TEST_F(KTSStreetLightPlacement, OptionWalkOffersEachPartOnceAndFallsBack)
{
    ASSERT_EQ(0, draftCmd_loadDecSL());
    const KTS_DECSL_Defs& defs = fileKTSControl_loadedDecSL();
    // Turns entries into text such as "Pole A=0,Pole B=4", where the number is the part's position
    // in the definitions and not its place in the option list.
    auto labels = [](const std::vector<KTS_DECSL_Options::Entry>& entries) {
        std::string out;
        for (const KTS_DECSL_Options::Entry& e : entries)
            out += (out.empty() ? "" : ",") + testSupport::utf8(e.label) + "=" + std::to_string(e.value);
        return out;
    };
    // A pole index outside the part cells places nothing; the walk takes
    // the first pole.
    select(99, 1, 3, 1, 2, 1);
    DPoint3d at{0, 0, 0};
    EXPECT_EQ(0x8000, draftCmd_placeDSLCellAccept(&at, 0));
    EXPECT_TRUE(report().empty());
    // The walk does more than list the options: it also writes a valid choice back into the
    // settings, here changing pole 99 to 0.
    KTS_DECSL_Options o = draftCmd_walkDecSLOptions(defs);
    EXPECT_EQ(0, gSettings.dialog.draft.kts.iPoleId);
    EXPECT_EQ("Pole A=0,Pole B=4", labels(o.poles));

    // With pole 0 now selected, its own options are checked. Green is defined as well but is not
    // offered for this pole.
    o = draftCmd_walkDecSLOptions(defs);
    EXPECT_EQ("Black=1", labels(o.poleColours));
    EXPECT_EQ("Double arm=1,No arm=3", labels(o.brackets));
    EXPECT_EQ("Lantern=2", labels(o.luminaires));

    // A bracket the pole does not offer: the first offered bracket.
    select(0, 1, -1, 0, 2, 1);
    draftCmd_walkDecSLOptions(defs);
    EXPECT_EQ(1, gSettings.dialog.draft.kts.iBracketId);
    // A luminaire the pair does not offer: the first offered luminaire.
    select(0, 1, 1, 1, 99, 1);
    draftCmd_walkDecSLOptions(defs);
    EXPECT_EQ(2, gSettings.dialog.draft.kts.iLuminaireId);
    // POLE-B offers "(NO BRACKET)".
    select(4, 1, -1, 0, 2, 1);
    o = draftCmd_walkDecSLOptions(defs);
    EXPECT_EQ("(NO BRACKET)=-1", labels(o.brackets));
    EXPECT_EQ(-1, gSettings.dialog.draft.kts.iBracketId);
}

TEST_F(KTSStreetLightPlacement, ResetWhileAwaitingRotationStartsAfresh)
{
    ASSERT_EQ(0, draftCmd_loadDecSL());
    DPoint3d first{0, 0, 0};
    draftCmd_placeDSLCellAccept(&first, 0);
    ASSERT_TRUE(draftCmd_awaitingDSLRotation());
    draftCmd_rotateDSLCellReset();
    EXPECT_FALSE(draftCmd_awaitingDSLRotation());
    // Giving up an awaited rotation must not start the default command. Only a reset with nothing
    // awaited does so, as the count of 1 at the end shows.
    EXPECT_EQ(0, dgnhost_defaultCommandCount());
    // The same point is taken as a new first point and not as the rotation of the abandoned light,
    // so a rotation is awaited again and nothing is placed.
    draftCmd_placeDSLCellAccept(&first, 0);
    EXPECT_TRUE(draftCmd_awaitingDSLRotation());  // a new street light
    EXPECT_TRUE(report().empty());
    draftCmd_rotateDSLCellReset();
    draftCmd_rotateDSLCellReset();  // nothing awaited: the default command
    EXPECT_EQ(1, dgnhost_defaultCommandCount());
}

TEST_F(KTSStreetLightPlacement, PlacementKeyinNeedsTheDraftingPrivilege)
{
    UserProfile savedProfile = gSettings.userProfile;
    gSettings.bGraphicsMode = 1;
    gSettings.biDatabaseLogin = 1;
    gSettings.userProfile.privileges = 0;
    // The privilege is checked before the definitions are loaded, so the refusal leaves their list
    // empty.
    EXPECT_EQ(0x8000, cmd_ktsce_decstreetlight_place(u""));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_NE(std::u16string::npos, std::u16string(dgnhost_getMessageBox(0)->text).find(u"'Draft' privilege"));
    EXPECT_TRUE(fileKTSControl_loadedDecSL().cells.empty());

    gSettings.userProfile.privileges = USERPRIV_DRAFTING;
    EXPECT_EQ(0, cmd_ktsce_decstreetlight_place(u""));
    EXPECT_EQ(u"Define start point", dgnhost_getMessageField(MSG_FIELD_Prompt));
    // One entry for each row of DEFINITIONS, NOARM included.
    EXPECT_EQ(5u, fileKTSControl_loadedDecSL().cells.size());
    gSettings.userProfile = savedProfile;
    gSettings.biDatabaseLogin = 0;
    gSettings.bGraphicsMode = 0;
}

TEST_F(KTSStreetLightPlacement, UndefinedVariablesAreNamed)
{
    // Only one of the two variables is removed. The message names both and quotes their current
    // values, so the missing one appears as an empty pair of quotes.
    mdlSystem_deleteCfgVar(u"KTS_STREETLIGHTS_VALID_FILE");
    EXPECT_EQ(0x8000, draftCmd_loadDecSL());
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_ERROR, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(u"ERROR: The path to the KTS Control files have not properly been defined.\nPlease ensure the variables "
              u"'KTS_STREETLIGHTS_DEF_FILE' and 'KTS_STREETLIGHTS_VALID_FILE' have been set for the current "
              u"workspace.\n\nCurrent settings:\nKTS_STREETLIGHTS_DEF_FILE = '" +
                  wide(dir + "/def.ctl") + u"'\nKTS_STREETLIGHTS_VALID_FILE = ''",
              dgnhost_getMessageBox(0)->text);
    DPoint3d at{0, 0, 0};
    // The failed load leaves no definitions, so even the default choice cannot be placed.
    EXPECT_EQ(0x8000, draftCmd_placeDSLCellAccept(&at, 0));
}

// ---- driven by scripted data points through the host's command states -------------------------

TEST_F(KTSStreetLightPlacement, ScriptedDoubleBracketPlacementWithDynamics)
{
    logIn();
    ASSERT_EQ(0, cmd_ktsce_decstreetlight_place(u""));
    StateCommandInfo command = dgnhost_currentCommand();
    EXPECT_EQ(STATECMD_Primitive, command.kind);
    EXPECT_TRUE(command.hasDynamics);
    EXPECT_EQ(u"Place Street Light", dgnhost_getMessageField(MSG_FIELD_Command));
    EXPECT_EQ(u"Define start point", dgnhost_getMessageField(MSG_FIELD_Prompt));

    // The cursor draws the street light in the draw mode given.
    EXPECT_EQ(SUCCESS, keyin({u"CURSOR 1,1", u"CURSOR 1,1 MODE 0"}));
    ASSERT_GE(dgnhost_displayRecordCount(), 2);
    EXPECT_EQ(DRAW_MODE_TempDraw, dgnhost_getDisplayRecord(0)->drawMode);
    EXPECT_EQ(ELMTYPE_CellHeader, dgnhost_getDisplayRecord(0)->type);
    EXPECT_EQ(DRAW_MODE_Normal, dgnhost_getDisplayRecord(dgnhost_displayRecordCount() - 1)->drawMode);
    // Dynamics only draw; the model stays empty until the data points are accepted.
    EXPECT_EQ(0, mdlModelRef_getElementCount(mdlModelRef_getActive()));

    // The double bracket asks for the rotation with prompt 109; the second
    // point places the cell with its KTS IDs.
    EXPECT_EQ(SUCCESS, keyin({u"XY=1,1"}));
    EXPECT_EQ(109, dgnhost_currentCommand().promptMessage);
    EXPECT_EQ(u"Define rotation or reset for no rotation", dgnhost_getMessageField(MSG_FIELD_Prompt));
    EXPECT_TRUE(dgnhost_currentCommand().hasDynamics);
    EXPECT_EQ(SUCCESS, keyin({u"XY=2,1"}));

    // The labels follow, one a data point: pole, bracket, luminaire; then
    // the placement key-in is queued again.
    EXPECT_EQ(u"Place Predefined Text", dgnhost_getMessageField(MSG_FIELD_Command));
    EXPECT_EQ(u"Place the pole label", dgnhost_getMessageField(MSG_FIELD_Prompt));
    EXPECT_EQ(SUCCESS, keyin({u"XY=1,3"}));
    EXPECT_EQ(u"Place the bracket label", dgnhost_getMessageField(MSG_FIELD_Prompt));
    EXPECT_EQ(SUCCESS, keyin({u"XY=1,4"}));
    EXPECT_EQ(u"Place the luminaire label", dgnhost_getMessageField(MSG_FIELD_Prompt));
    // The key-in must not be queued while a label is still to be placed. It appears after the
    // third label point.
    EXPECT_EQ(0, dgnhost_commandQueueCount());
    EXPECT_EQ(SUCCESS, keyin({u"XY=1,5"}));
    EXPECT_EQ((std::vector<std::string>{"PA(01) at 1000,3000", "BR(01) at 1000,4000", "LU(01) at 1000,5000"}), texts());
    ASSERT_EQ(1, dgnhost_commandQueueCount());
    EXPECT_EQ(static_cast<UInt64>(KTS_CMD_STREETLIGHT_PLACE), dgnhost_getQueuedCommand(0)->commandNumber);
    // The URD report of the model counts the street light's KTS IDs.
    EXPECT_EQ((std::vector<std::string>{"A-POLE=1", "B-BRACKET=1", "C-LUMINAIRE=2", "D-EXTRA=2"}), report());
}

TEST_F(KTSStreetLightPlacement, ScriptedResetWhileAwaitingRotationKeepsTheCommand)
{
    logIn();
    ASSERT_EQ(0, cmd_ktsce_decstreetlight_place(u""));
    // The reset takes back the first point but leaves the command running, so the user can go on
    // with the next street light at once.
    EXPECT_EQ(SUCCESS, keyin({u"XY=0,0", u"RESET"}));
    EXPECT_EQ(STATECMD_Primitive, dgnhost_currentCommand().kind);
    EXPECT_EQ(0, dgnhost_defaultCommandCount());
    // The next data point starts a new street light.
    EXPECT_EQ(SUCCESS, keyin({u"XY=5,5"}));
    EXPECT_TRUE(draftCmd_awaitingDSLRotation());
    EXPECT_TRUE(report().empty());
    // A reset forgets the awaited rotation; one with nothing awaited ends
    // the command.
    EXPECT_EQ(SUCCESS, keyin({u"RESET", u"RESET"}));
    EXPECT_EQ(STATECMD_Default, dgnhost_currentCommand().kind);
    EXPECT_EQ(1, dgnhost_defaultCommandCount());
}

TEST_F(KTSStreetLightPlacement, ScriptedPlacementWithoutDefinitionsBuildsNothing)
{
    logIn();
    mdlSystem_deleteCfgVar(u"KTS_STREETLIGHTS_DEF_FILE");
    EXPECT_EQ(0x8000, cmd_ktsce_decstreetlight_place(u""));
    EXPECT_EQ(1, dgnhost_messageBoxCount());
    // The key-in returns a failure, yet the command has been started, only without dynamics. That
    // is why the cursor key-in gives ERROR while the data point is still accepted and places
    // nothing.
    EXPECT_EQ(STATECMD_Primitive, dgnhost_currentCommand().kind);
    EXPECT_FALSE(dgnhost_currentCommand().hasDynamics);
    EXPECT_EQ(ERROR, keyin({u"CURSOR 1,1"}));
    EXPECT_EQ(SUCCESS, keyin({u"XY=1,1"}));
    EXPECT_EQ(0, mdlModelRef_getElementCount(mdlModelRef_getActive()));
}

TEST_F(KTSStreetLightPlacement, CellWithTypePlacesTheActiveCellAtEachPoint)
{
    logIn();
    ASSERT_EQ(0, cmd_ktsce_place_cellwithtype(u""));
    EXPECT_EQ(u"Place Cell With Type", dgnhost_getMessageField(MSG_FIELD_Command));
    EXPECT_EQ(u"Define start point", dgnhost_getMessageField(MSG_FIELD_Prompt));
    // No active cell: the dynamics report it only in draw mode 0, the data
    // point always; nothing is placed.
    EXPECT_EQ(SUCCESS, keyin({u"CURSOR 1,1", u"CURSOR 1,1"}));
    EXPECT_EQ(0, dgnhost_messageCenterCount());
    EXPECT_EQ(SUCCESS, keyin({u"CURSOR 1,1 MODE 0"}));
    ASSERT_EQ(1, dgnhost_messageCenterCount());
    EXPECT_EQ(u"Cell '' could not be found.", dgnhost_getMessageCenterEntry(0)->brief);
    EXPECT_EQ(SUCCESS, keyin({u"XY=1,1"}));
    EXPECT_EQ(2, dgnhost_messageCenterCount());
    EXPECT_EQ(0, mdlModelRef_getElementCount(mdlModelRef_getActive()));

    ASSERT_EQ(SUCCESS, mdlParams_setActiveString(u"PA_L1", ACTIVEPARAM_CELLNAME));
    EXPECT_EQ(SUCCESS, keyin({u"XY=1,1", u"XY=3,1"}));
    // A placed cell counts as one element although it contains a line, so two points give 2. The
    // message count below stays at the 2 of the earlier failures.
    EXPECT_EQ(2, mdlModelRef_getElementCount(mdlModelRef_getActive()));
    EXPECT_EQ(2, dgnhost_messageCenterCount());
    // The reset of the placements ends the command.
    EXPECT_EQ(SUCCESS, keyin({u"RESET"}));
    EXPECT_EQ(STATECMD_Default, dgnhost_currentCommand().kind);
}

TEST_F(KTSStreetLightPlacement, CommandsWithoutTheDraftingPrivilegeStartNothing)
{
    gSettings.bGraphicsMode = 1;
    gSettings.biDatabaseLogin = 1;
    gSettings.userProfile.privileges = 0;
    EXPECT_EQ(0x8000, cmd_ktsce_place_cellwithtype(u""));
    EXPECT_EQ(0x8000, cmd_ktsce_decstreetlight_place(u""));
    EXPECT_EQ(2, dgnhost_messageBoxCount());
    // Each refusal shows its own message box and returns before any command state is set.
    EXPECT_EQ(0, dgnhost_currentCommand().started);
    gSettings.bGraphicsMode = 0;
}

// ---- the tool settings' option buttons ----------------------------------------------------------

TEST_F(KTSStreetLightPlacement, ToolSettingsOfferTheWalkAndTakeTheChosenValue)
{
    const DialogHookInfo hook{KTSDRAFT_HOOK_URDTOOLS, reinterpret_cast<void*>(ktsDraftHooks_urdTools)};
    // The hook is published before the tool settings are opened, so that their items can find it
    // when they are created.
    mdlDialog_hookPublish(1, &hook);
    // The street light's tool settings as the plug-in's resources lay them
    // out.
    gSettings.dialog.draft.kts.iType = 3;
    MSDialog* tools = ktsDraftHooks_openToolSettings(KTS_TOOLS_STREETLIGHT);
    ASSERT_NE(nullptr, tools);
    ASSERT_EQ(tools, tlDialog_getToolSettings());
    EXPECT_EQ(u"Place Street Light", std::u16string(tools->title));
    std::vector<std::string> layout;
    // The loop ends at the first index without an item, so the layout is compared in full, order
    // included.
    for (int i = 0; DialogItem* item = mdlDialog_itemGetByIndex(tools, i); ++i)
        layout.push_back(std::to_string(item->rawItemP->id) + " " + testSupport::utf8(item->rawItemP->label));
    EXPECT_EQ((std::vector<std::string>{"37220 Pole:", "37223 Colour:", "37221 Bracket:", "37224 Colour:",
                                        "37222 Luminaire:", "37225 Colour:", "37726 Type:"}),
              layout);
    // The entries of a button (label=value) and the entry it shows.
    auto button = [&](int id) {
        RawItemHdr* item = dgnhost_findItem(tools, DITEM_OptionButton, id);
        std::string out;
        for (const OptionButtonEntry& e : item->options)
            out += (out.empty() ? "" : ",") + testSupport::utf8(e.label) + "=" + std::to_string(e.value);
        return out + " @" + std::to_string(item->value.GetLong());
    };
    // Without definitions only the type letters are filled.
    EXPECT_EQ(" @0", button(37220));
    std::string letters = "<NONE>=0";
    // The letters have the values 1 to 26 after <NONE> with 0, so value and position agree on this
    // button and type 3 shows as @3, the letter C.
    for (char c = 'A'; c <= 'Z'; ++c)
        letters += std::string(",") + c + "=" + std::to_string(c - 'A' + 1);
    EXPECT_EQ(letters + " @3", button(37726));

    ASSERT_EQ(0, draftCmd_loadDecSL());
    // Loading the definitions does not fill an open window by itself; this call brings the options
    // and the shown entries up to date.
    draftCmd_updateDecSLDialog();
    EXPECT_EQ("Pole A=0,Pole B=4 @0", button(37220));
    EXPECT_EQ("Double arm=1,No arm=3 @0", button(37221));
    EXPECT_EQ("Lantern=2 @0", button(37222));
    EXPECT_EQ("Black=1 @0", button(37223));

    // Choosing Pole B: its value is taken, and the buttons offer its
    // bracket (none) and luminaire.
    ASSERT_EQ(SUCCESS, dgnhost_setItemValue(tools, DITEM_OptionButton, 37220, u"1"));
    EXPECT_EQ(4, gSettings.dialog.draft.kts.iPoleId);
    EXPECT_EQ("Pole A=0,Pole B=4 @1", button(37220));
    EXPECT_EQ("(NO BRACKET)=-1 @0", button(37221));
    // Choosing the bracket takes -1.
    ASSERT_EQ(SUCCESS, dgnhost_setItemValue(tools, DITEM_OptionButton, 37221, u"0"));
    EXPECT_EQ(-1, gSettings.dialog.draft.kts.iBracketId);
    EXPECT_EQ("Lantern=2 @0", button(37222));
    // The type letter's button sets iType.
    ASSERT_EQ(SUCCESS, dgnhost_setItemValue(tools, DITEM_OptionButton, 37726, u"0"));
    EXPECT_EQ(0, gSettings.dialog.draft.kts.iType);
    mdlDialog_close(tools);
    dgnhost_resetDialogs();
}

// Each KTS command opens its own tool settings: the street light's key-in
// shows the offered parts (its pole repaired to the first offered), the
// cell with type replaces them with its type letter alone.
TEST_F(KTSStreetLightPlacement, TheCommandsOpenTheirToolSettings)
{
    const DialogHookInfo hook{KTSDRAFT_HOOK_URDTOOLS, reinterpret_cast<void*>(ktsDraftHooks_urdTools)};
    mdlDialog_hookPublish(1, &hook);
    logIn();
    // Pole 99 does not exist, so the key-in has to repair the choice when it fills the tool
    // settings.
    select(99, 1, 3, 1, 2, 1);
    ASSERT_EQ(0, cmd_ktsce_decstreetlight_place(u""));
    MSDialog* tools = tlDialog_getToolSettings();
    ASSERT_NE(nullptr, tools);
    EXPECT_EQ(u"Place Street Light", std::u16string(tools->title));
    EXPECT_EQ(0, gSettings.dialog.draft.kts.iPoleId);
    RawItemHdr* pole = dgnhost_findItem(tools, DITEM_OptionButton, 37220);
    ASSERT_NE(nullptr, pole);
    EXPECT_EQ(2u, pole->options.size());
    // Started again, the open window is kept.
    ASSERT_EQ(0, cmd_ktsce_decstreetlight_place(u""));
    // The same pointer shows that the second start did not close and reopen the window.
    EXPECT_EQ(tools, tlDialog_getToolSettings());

    ASSERT_EQ(0, cmd_ktsce_place_cellwithtype(u""));
    tools = tlDialog_getToolSettings();
    ASSERT_NE(nullptr, tools);
    EXPECT_EQ(u"Place Cell With Type", std::u16string(tools->title));
    EXPECT_EQ(nullptr, dgnhost_findItem(tools, DITEM_OptionButton, 37220));
    RawItemHdr* type = dgnhost_findItem(tools, DITEM_OptionButton, 37726);
    ASSERT_NE(nullptr, type);
    // The 26 letters and <NONE>.
    EXPECT_EQ(27u, type->options.size());
    mdlDialog_close(tools);
    dgnhost_resetDialogs();
}

// ---- the type letter -----------------------------------------------------------------------------

TEST_F(KTSStreetLightPlacement, TypeLetterAtTheCellsLowerRightCorner)
{
    logIn();
    select(0, 1, 3, 1, 2, 1);  // the cell PA_L1: a line of 1 master unit from its origin
    gSettings.dialog.draft.kts.iType = 3;
    ASSERT_EQ(0, cmd_ktsce_decstreetlight_place(u""));
    EXPECT_EQ(SUCCESS, keyin({u"XY=5,2"}));
    // The cell starts at 5000,2000 and its line is 1000 long, so its lower right corner is at
    // 6000,2000. Type 3 is the letter C. The labels are missing because their data points have not
    // been given.
    EXPECT_EQ((std::vector<std::string>{"C at 6000,2000"}), texts());
    // A type outside 1 to 26 counts as none (the labels' placement is
    // ended first).
    gSettings.dialog.draft.kts.iType = 30;
    ASSERT_EQ(0, cmd_ktsce_decstreetlight_place(u""));
    EXPECT_EQ(SUCCESS, keyin({u"XY=9,2"}));
    EXPECT_EQ((std::vector<std::string>{"C at 6000,2000"}), texts());
    // The type outside the range suppresses only the letter. The second street light is placed and
    // counted like the first, which makes each quantity 2.
    EXPECT_EQ((std::vector<std::string>{"A-POLE=2", "C-LUMINAIRE=2"}), report());
}

}  // namespace
