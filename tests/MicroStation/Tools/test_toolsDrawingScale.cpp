// The active drawing scale: its sources and their precedence, the
// multi-scale list, the design file's records, the custom scale
// definitions, the settings dialog and its key-ins, and the error scale.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "comSymb.h"
#include "dgnData.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "msResource.h"
#include "msWindow.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tools.h"
#include "toolsDrawingScale.h"

namespace {

using testSupport::utf8;
using testSupport::wide;

// One reference line for openMaster to write. The default file is the sheet that SetUp creates and
// configures, so {100} is a matching border sheet, while {400, "other.dgn.txt"} is a reference
// that the configured list does not match.
struct Ref
{
    double scale;
    const char* file = "border.dgn.txt";
};

// Every test works on the global gSettings, so the fixture puts it into a known state before each
// one and restores it afterwards. The helpers configure it through allow and sheets, build a
// master file with openMaster and run the scale search with determine.
struct DrawingScale : ::testing::Test
{
    testSupport::TempDir temp{"drawingScale"};
    // Byte copy of the whole of gSettings, pointers included. It is copied back at the end, so
    // that gSettings no longer points into strings this fixture owns once the fixture is gone.
    DICTIONARY_SETTINGS saved;
    // One handle for the whole suite; static because the suite functions that open and close it
    // are static and run outside any single test.
    static inline RscFileHandle rsc = nullptr;

    // Runs once before the first test. A failing ASSERT_EQ leaves the function, so the hooks are
    // published only when the resource file could be opened.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(
            mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
        toolsDrawingScaleHooks_publish();
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(rsc);
        rsc = nullptr;
    }
    void SetUp() override
    {
        // Must stay the first step: a copy taken after any of the assignments below would make
        // TearDown restore test values.
        std::memcpy(&saved, &gSettings, sizeof(gSettings));
        gSettings.UseScale = 1;
        gSettings.ActiveScale = 1.0;
        gSettings.MultiScale = 0;
        gSettings.MultiScales[0] = 0;
        gSettings.ExpandedMenu = 0;
        gSettings.DrawingScaleSource = 0;
        gSettings.MultiScaleSource = 0;

        gSettings.config.dGlobalErrorUors = 0.0;
        // Clears all configured values and list pointers at once. The calls to allow and sheets
        // have to come after it, or the pointers they set would be wiped again.
        std::memset(&gSettings.config, 0, sizeof(gSettings.config));
        allow(u"", 0, true);
        sheets(u"border.dgn.txt");
        // Starts each test without custom scale definitions, even when the variable was defined
        // before the test.
        mdlSystem_deleteCfgVar(u"MS_CUSTOMSCALEDEF");
        dgnhost_clearMessageBoxes();
        dgnhost_clearCommandQueue();
        dgnhost_clearInput();
        // The model name "Sheet" has to match the one openMaster writes into its reference lines.
        // The stream is a temporary, so the file is complete and closed at the end of this
        // statement.
        std::ofstream(temp / "border.dgn.txt") << "dgnhost design file 1\n"
                                                  "model 0 \"Sheet\" type=design 3d=0\n"
                                                  "end\n";
    }
    // Clears the host state a test can leave behind, such as dialogs, the active model, boxes,
    // unused answers and queued commands. The settings are restored last, so the dialogs are reset
    // while the strings and values of the test are still in place.
    void TearDown() override
    {
        dgnhost_resetDialogs();
        dgnhost_resetActiveModel();
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearCommandQueue();
        dgnhost_clearInput();
        mdlSystem_deleteCfgVar(u"MS_CUSTOMSCALEDEF");
        // Determining a scale publishes it in this variable, so it would otherwise still be
        // defined when the next test starts.
        mdlSystem_deleteCfgVar(u"TRELVAMOND_DRAWING_SCALE");
        std::memcpy(&gSettings, &saved, sizeof(gSettings));
    }
    // Fills a fixed field and cuts the text to N - 1 characters, so the terminating zero always
    // fits: for N = 4, "abcde" becomes "abc" and a zero. N is deduced from the array, so a plain
    // pointer is not accepted. Characters after the zero keep their old values.
    template <size_t N>
    static void setText(TChar (&field)[N], const char16_t* text)
    {
        std::u16string t = text;
        t.resize(std::min(t.size(), N - 1));
        // The + 1 copies the terminator that c_str() supplies; the size is in bytes, hence the
        // factor.
        std::memcpy(field, t.c_str(), (t.size() + 1) * sizeof(TChar));
    }
    // The same for narrow fields, where one character is one byte.
    template <size_t N>
    static void setText(char (&field)[N], const char* text)
    {
        std::string t = text;
        t.resize(std::min(t.size(), N - 1));
        std::memcpy(field, t.c_str(), t.size() + 1);
    }
    // The configured allowed values (as the configuration block keeps them:
    // brackets removed), the use-default switch and the free-value switch.
    std::u16string allowedText, sheetsText;
    // Sets the three values that decide which scales are allowed. The configuration keeps a bare
    // pointer into allowedText, so the string has to be a member, and the pointer holds only until
    // the next call. With anyScale true, values outside the list are accepted as well.
    void allow(const char16_t* values, int useDefault, bool anyScale)
    {
        allowedText = values;
        // An empty list is passed as a null pointer, which is how these tests express "nothing
        // configured".
        gSettings.config.heap.pDrawingScaleValues = allowedText.empty() ? nullptr : allowedText.data();
        gSettings.config.iDrawingScaleUseDefault = useDefault;
        gSettings.config.bUseDefaultScale = anyScale ? 1 : 0;
    }
    // Sets the border sheet file names in the same way: the configuration points into sheetsText,
    // and an empty list becomes a null pointer. SetUp configures border.dgn.txt, so a test that
    // wants no border sheets has to call this with an empty text.
    void sheets(const char16_t* list)
    {
        sheetsText = list;
        gSettings.config.lists.pBorderSheets = sheetsText.empty() ? nullptr : sheetsText.data();
    }
    // Opens a master file "Plan" (metres) with its annotation scale and its
    // references to border sheets.
    void openMaster(const std::vector<Ref>& refs, double annotationScale = 1.0, const char* master = "m")
    {
        // The host's text form of a design file. With uorpersub=1 and subpermaster=1000 a master
        // unit has 1000 UORs, which the error scale test relies on. std::to_string writes six
        // decimals, so an annotation scale of 0.0 becomes "0.000000" and counts as no source.
        std::string text = "dgnhost design file 1\n"
                           "model 0 \"Plan\" type=design 3d=0\n"
                           "info master=\"" +
                           std::string(master) +
                           "\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0 annscale=" +
                           std::to_string(annotationScale) +
                           "\n"
                           "flags 38=1\n";
        // References are numbered from 1 in the order of the vector. That order matters, because
        // the last matching border sheet gives the scale.
        int number = 1;
        for (const Ref& r : refs)
            text += "ref number=" + std::to_string(number++) + " file=\"" + r.file +
                    "\" model=\"Sheet\" depth=1 scale=" + std::to_string(r.scale) + "\n";
        text += "end\n";
        // Each call overwrites main.dgn.txt and opens it again, so a test can switch to other
        // references halfway. The temporary stream is closed before the file is opened.
        std::ofstream(temp / "main.dgn.txt") << text;
        // ASSERT_EQ needs a function returning void, which is why this helper returns nothing. On
        // failure it leaves only the helper; the test itself goes on.
        ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
    }
    // Runs the whole search for a scale as the program would, with gSettings receiving the
    // results. It returns 0 when a source gave a scale and 0x8000 when none did.
    int determine(double fallback = 1.0, bool warn = false)
    {
        // The same variable is input and output: it holds the fallback going in and the scale
        // found coming out. Overwriting it first shows that a later value was really determined
        // and is not left from an earlier call.
        gSettings.ActiveScale = fallback;
        return toolsDrawingScale_get(&gSettings.ActiveScale, gSettings.MultiScales,
                                     gSettings.config.lists.pBorderSheets, warn, tlDgnFile_getActiveModel());
    }
    // Returns a marker for an undefined variable, so that a failing check can be told from one
    // that is defined but empty.
    static std::string cfg(const char16_t* name)
    {
        WString value;
        return mdlSystem_getCfgVar(&value, name) == SUCCESS ? utf8(value.c_str()) : "<undefined>";
    }
    // Copies the command numbers in queue order without removing them, so the expected list grows
    // with every command sent during a test.
    std::vector<UInt64> queuedCommands()
    {
        std::vector<UInt64> out;
        for (int i = 0; i < dgnhost_commandQueueCount(); ++i)
            out.push_back(dgnhost_getQueuedCommand(i)->commandNumber);
        return out;
    }
};

// Compared as a whole in two tests, as determining a scale with the warning on and the scale
// prompt both show this text.
constexpr char kNoBorderSheets[] =
    "WARNING: No standard border sheets are attached to the current design file. Please set the active drawing "
    "scale manually and save it to the design file.";

}  // namespace

// The saved 50 wins over the sheet's 100, yet ScaleFromRef is filled too: the search records what
// the other sources offer and does not stop at the winner. The result is also published as a
// configuration variable with five decimals.
TEST_F(DrawingScale, TheSavedScaleComesBeforeTheBorderSheet)
{
    openMaster({{100}});
    // Has to follow openMaster, which writes main.dgn.txt anew and would replace a record saved
    // earlier.
    ASSERT_EQ(dgnData_storeDrawingScaleInDGN(50.0), 0);
    EXPECT_EQ(determine(), 0);
    EXPECT_EQ(gSettings.ActiveScale, 50.0);
    EXPECT_EQ(gSettings.DrawingScaleSource, TOOLSDRAWINGSCALE_SOURCE_DGN);
    EXPECT_EQ(gSettings.ScaleFromDgn, 50.0);
    EXPECT_EQ(gSettings.ScaleFromRef, 100.0);
    EXPECT_EQ(cfg(u"TRELVAMOND_DRAWING_SCALE"), "50.00000");
    // Starts at another level than the expected one, so the check below proves that the call wrote
    // the value.
    ConfigurationVariableLevel level = CFGLEVEL_System;
    EXPECT_EQ(mdlSystem_getCfgVarLevel(&level, u"TRELVAMOND_DRAWING_SCALE"), SUCCESS);
    EXPECT_EQ(level, CFGLEVEL_User);
}

// Both sources are present at first and the sheet's 100 wins, while 20 is still recorded as the
// annotation scale. Taking the sheet list away then lets the same file fall through to 20.
TEST_F(DrawingScale, TheBorderSheetComesBeforeTheAnnotationScale)
{
    openMaster({{100}}, 20.0);
    EXPECT_EQ(determine(), 0);
    EXPECT_EQ(gSettings.ActiveScale, 100.0);
    EXPECT_EQ(gSettings.DrawingScaleSource, TOOLSDRAWINGSCALE_SOURCE_REF);
    EXPECT_EQ(gSettings.ScaleFromAnnS, 20.0);

    // Without border sheets configured the annotation scale decides.
    sheets(u"");
    EXPECT_EQ(determine(), 0);
    EXPECT_EQ(gSettings.ActiveScale, 20.0);
    EXPECT_EQ(gSettings.DrawingScaleSource, TOOLSDRAWINGSCALE_SOURCE_ANNOTATION);
}

// Two of the three references match the configured name, so the count is 2 and the scale is 250,
// the last match. The 400 of other.dgn.txt is skipped although it comes last in the file.
TEST_F(DrawingScale, BorderSheetsGiveTheLastScaleAndAListOfAllOfThemFromTwoOn)
{
    // The third sheet really exists, so only its name keeps it out of the result, not a file that
    // cannot be found.
    std::ofstream(temp / "other.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Sheet\" type=design 3d=0\nend\n";
    openMaster({{100}, {250}, {400, "other.dgn.txt"}});
    double scale = 0.0;
    // Starts with old text to show that the list is replaced, not appended to.
    char list[TOOLSDRAWINGSCALE_LIST_SIZE] = "old";
    EXPECT_EQ(toolsDrawingScale_readBorderRef(&scale, list, u"border.dgn.txt", tlDgnFile_getActiveModel()), 2);
    EXPECT_EQ(scale, 250.0);
    EXPECT_EQ(std::string(list), "100.00000, 250.00000");  // the host's 3 decimals + 2

    EXPECT_EQ(determine(), 0);
    EXPECT_EQ(gSettings.ScaleFromRef, 250.0);
    EXPECT_EQ(std::string(gSettings.MultiScalesFromRef), "100.00000, 250.00000");
    EXPECT_EQ(gSettings.MultiScaleSource, TOOLSDRAWINGSCALE_SOURCE_REF);
    EXPECT_EQ(gSettings.MultiScale, 1);
    EXPECT_EQ(std::string(gSettings.MultiScales), "100.00000, 250.00000");

    openMaster({{100}});
    EXPECT_EQ(toolsDrawingScale_readBorderRef(&scale, list, u"border.dgn.txt", tlDgnFile_getActiveModel()), 1);
    EXPECT_EQ(scale, 100.0);
    // A single sheet gives a count of 1 but an empty list. The multi-scale list below then holds
    // just the active scale, "100.00000".
    EXPECT_EQ(std::string(list), "");
    // An empty name list matches no reference.
    EXPECT_EQ(toolsDrawingScale_readBorderRef(&scale, list, u"", tlDgnFile_getActiveModel()), 0);
    EXPECT_EQ(determine(), 0);
    // The switch was 1 after the two-sheet file, so determining the scale also has to turn it off
    // again.
    EXPECT_EQ(gSettings.MultiScale, 0);
    EXPECT_EQ(std::string(gSettings.MultiScales), "100.00000");
}

// The file has no references and an annotation scale of 0, so no source remains. The warning box
// needs the warn argument, configured border sheets and bDrawingScaleAllowNone at 0; the second
// half shows that changing either the first or the last is enough to suppress it.
TEST_F(DrawingScale, NoSourceWarnsWhenBorderSheetsAreDefinedAndStartsFromTheFirstAllowedValue)
{
    openMaster({}, 0.0);
    allow(u"25, 50", 0, false);
    // The fallback of 7 does not survive: only 25 and 50 are allowed, so the first of them becomes
    // the active scale. The source is still set to the design file, where a scale chosen by hand
    // can be saved.
    EXPECT_EQ(determine(7.0, true), 0x8000);
    EXPECT_EQ(gSettings.DrawingScaleSource, TOOLSDRAWINGSCALE_SOURCE_DGN);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_INFO);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Warning);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()), kNoBorderSheets);
    // The starting scale: the first allowed value, as no default is set.
    EXPECT_EQ(gSettings.ActiveScale, 25.0);
    EXPECT_EQ(std::string(gSettings.cCurrentScale), "25.00000");

    // Allowed to have none, or not warned: no box.
    dgnhost_clearMessageBoxes();
    gSettings.config.bDrawingScaleAllowNone = 1;
    EXPECT_EQ(determine(7.0, true), 0x8000);
    gSettings.config.bDrawingScaleAllowNone = 0;
    EXPECT_EQ(determine(7.0, false), 0x8000);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

// Follows the choice of a starting scale from the configuration alone. With "10,20" and a default
// of 15, the result is 15 when any scale is allowed, but 10 when only the list is, since 15 is not
// in it.
TEST_F(DrawingScale, TheStartingScaleTakesTheDefaultWhereItIsAllowed)
{
    openMaster({}, 0.0);
    struct Case
    {
        const char16_t* values;
        int useDefault;
        bool anyScale;
        const char16_t* defaultValue;
        double expected;
    } cases[] = {
        {u"", 0, true, u"", 1.0},           // nothing configured
        {u"10,20", 0, true, u"15", 15.0},   // any scale allowed: the default
        {u"10,20", 0, false, u"15", 10.0},  // not in the list: the first member
        {u"10,20", 0, false, u"", 10.0},
        {u"", 1, false, u"40", 40.0},  // custom definitions, no list open: the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.values));
        allow(c.values, c.useDefault, c.anyScale);
        setText(gSettings.config.sDrawingScaleDefault, c.defaultValue);
        // A scale left over from the file would count as a source, so all four are cleared before
        // each row.
        gSettings.ScaleFromDgn = gSettings.ScaleFromRef = gSettings.ScaleFromCell = gSettings.ScaleFromAnnS = 0.0;
        EXPECT_EQ(toolsDrawingScale_init(), 0);
        EXPECT_EQ(gSettings.ActiveScale, c.expected);
    }
}

// The formatter rewrites the list in place: the active scale is added, equal members are merged,
// the rest is sorted upwards and printed with one common number of decimals. "200, 100, 100.0"
// with 50 active gives 50, 100 and 200. Zero, negative and blank members are dropped, and with
// multi false only the active scale remains.
TEST_F(DrawingScale, FormattingAMultiScaleList)
{
    struct Case
    {
        const char* list;
        double active;
        bool multi;
        const char16_t* values;  // the configured allowed values
        const char* expected;
    } cases[] = {
        {"200, 100, 100.0", 50, true, u"", "50.00000, 100.00000, 200.00000"},
        {"200, 100", 50, false, u"", "50.00000"},
        {"200,100,0,-5, ,", 100, true, u"", "100.00000, 200.00000"},
        // Members not allowed go; the active scale is always kept.
        {"200, 100, 300", 50, true, u"100,300", "50.00000, 100.00000, 300.00000"},
        // The longest decimals of a member raise the precision.
        {"12.1234567, 20", 20, true, u"", "12.1234567, 20.0000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // A row without a list of values allows any scale; a row with one is limited to it.
        allow(c.values, 0, *c.values == 0);
        // Has the full list size because the result is written back here and can be longer than
        // the input: "200, 100" grows to three members with five decimals each.
        char list[TOOLSDRAWINGSCALE_LIST_SIZE];
        setText(list, c.list);
        toolsDrawingScale_formatMultiscales(list, c.active, c.multi, gSettings.config.heap.pDrawingScaleValues);
        EXPECT_EQ(std::string(list), c.expected);
    }
    // At most 32 members are read; the list is cut after its last whole member.
    std::string many;
    // Forty members from 1000 to 40000, more than can be read or printed, to reach both limits.
    for (int i = 1; i <= 40; ++i)
        many += (i > 1 ? ", " : "") + std::to_string(i * 1000);
    char list[TOOLSDRAWINGSCALE_LIST_SIZE];
    setText(list, many.c_str());
    allow(u"", 0, true);
    toolsDrawingScale_formatMultiscales(list, 1000, true, u"");
    const std::string text = list;
    EXPECT_EQ(text.substr(0, 22), "1000.00000, 2000.00000");
    EXPECT_LE(text.size(), 255u);
    // The nine members up to 9000 take 10 characters each and the eleven up to 20000 take 11, so
    // with 19 separators of two the text has 90 + 121 + 38 = 249 characters. One more member would
    // need 13 and pass 255, so it is left out whole instead of being cut inside a number.
    EXPECT_EQ(text.substr(text.size() - 11), "20000.00000");  // 20 members: 249 characters
}

// The host's 3 decimals + 2 give a minimum of 5. The seven decimals of 12.1234567 raise it to 7,
// while the one decimal of 2.5 changes nothing.
TEST_F(DrawingScale, TheWorkingPrecisionFollowsTheAllowedValues)
{
    allow(u"1, 2.5, 12.1234567", 0, false);
    EXPECT_EQ(toolsDrawingScale_getPrecision(&gSettings), 7);
    allow(u"1, 2.5", 0, false);
    EXPECT_EQ(toolsDrawingScale_getPrecision(&gSettings), 5);
    // The value is raised, not set: it goes in as 2 and comes out as 3 because 1.125 has three
    // decimals. Spaces around the members do not count as digits.
    int longest = 2;
    int* holder = &longest;
    EXPECT_EQ(toolsDrawingScale_getLongestDecimal(u" 1.125 , 7.5", 0, &holder), 0);
    EXPECT_EQ(longest, 3);
    EXPECT_EQ(toolsDrawingScale_getLongestDecimal(nullptr, 0, &holder), -1);
}

// The active scale is read back from its printed text, so with five decimals 12.3456789 becomes
// exactly 12.34568 and text and number agree. The second argument decides whether the configured
// key-in is sent.
TEST_F(DrawingScale, SettingTheScaleUsesThePrecisionAndSendsTheConfiguredKeyin)
{
    allow(u"10,20", 0, true);
    setText(gSettings.config.sDrawingScaleCommand, u"dimension scale 2");
    EXPECT_EQ(toolsDrawingScale_setScale(12.3456789, true), 0);
    EXPECT_EQ(std::string(gSettings.cActiveScale), "12.34568");  // the host's 3 decimals + 2
    EXPECT_EQ(gSettings.ActiveScale, 12.34568);
    ASSERT_EQ(dgnhost_inputRecordCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getInputRecord(0)->keyin.c_str()), "dimension scale 2");

    allow(u"10, 20.1234567", 0, false);  // fixed values: the working precision
    // The value is not a member of the list and is accepted all the same; here the list only
    // supplies the seven decimals of 20.1234567. With false no key-in follows, so the input count
    // stays at 1.
    EXPECT_EQ(toolsDrawingScale_setScale(12.3456789, false), 0);
    EXPECT_EQ(std::string(gSettings.cActiveScale), "12.3456789");
    EXPECT_EQ(dgnhost_inputRecordCount(), 1);
    // Zero and negative scales are refused, and the last valid scale stays active.
    EXPECT_EQ(toolsDrawingScale_setScale(0.0, false), 0x8000);
    EXPECT_EQ(toolsDrawingScale_setScale(-2.0, false), 0x8000);
    EXPECT_EQ(gSettings.ActiveScale, 12.3456789);
}

// Goes through saving and deleting in one file, so the steps build on each other. A refused save
// stores nothing, a valid one updates the file, the active scale and ScaleFromDgn together, and
// deleting clears ScaleFromDgn.
TEST_F(DrawingScale, SaveAndDeleteKeyins)
{
    openMaster({});
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_savescale(u"0"), 0x8000);
    double stored = 0.0;
    EXPECT_EQ(dgnData_readDrawingScaleFromDGN(&stored, nullptr), 0x8000);

    // Both values are set to the opposite of what is expected, so the checks prove that saving
    // turns the scale on and makes the design file its source.
    gSettings.UseScale = 0;
    gSettings.DrawingScaleSource = TOOLSDRAWINGSCALE_SOURCE_REF;
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_savescale(u"75"), 0);
    EXPECT_EQ(dgnData_readDrawingScaleFromDGN(&stored, nullptr), 0);
    EXPECT_EQ(stored, 75.0);
    EXPECT_EQ(gSettings.ActiveScale, 75.0);
    EXPECT_EQ(gSettings.ScaleFromDgn, 75.0);
    EXPECT_EQ(gSettings.UseScale, 1);
    EXPECT_EQ(gSettings.DrawingScaleSource, TOOLSDRAWINGSCALE_SOURCE_DGN);

    gSettings.ActiveScale = 40.0;  // no argument: the active scale
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_savescale(nullptr), 0);
    EXPECT_EQ(dgnData_readDrawingScaleFromDGN(&stored, nullptr), 0);
    EXPECT_EQ(stored, 40.0);

    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_deletescale(nullptr), 0);
    EXPECT_EQ(dgnData_readDrawingScaleFromDGN(&stored, nullptr), 0x8000);
    EXPECT_EQ(gSettings.ScaleFromDgn, 0.0);

    // With no argument the current list would be saved; as that is empty too, there is nothing to
    // store and the key-in is refused.
    setText(gSettings.MultiScales, "");
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_savemultiscale(nullptr), 0x8000);
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_savemultiscale(u"50, 100"), 0);
    // The list is kept as it was typed, without the five decimals the formatter would add.
    EXPECT_EQ(std::string(gSettings.MultiScalesFromDgn), "50, 100");
    EXPECT_EQ(std::string(gSettings.MultiScales), "50, 100");
    EXPECT_EQ(gSettings.MultiScale, 1);
    char list[TOOLSDRAWINGSCALE_LIST_SIZE] = {};
    // The return value tells whether a list is stored: 1 here, 0 after it has been deleted.
    EXPECT_EQ(toolsDrawingScale_getMultiScaleFromDgn(list, nullptr), 1);
    EXPECT_EQ(std::string(list), "50, 100");
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_deletemultiscale(nullptr), 0);
    EXPECT_EQ(toolsDrawingScale_getMultiScaleFromDgn(list, nullptr), 0);
    EXPECT_EQ(std::string(gSettings.MultiScalesFromDgn), "");
}

// A scale is kept as text of 64 bytes ("%.*lf", here at the host's 3
// decimals + 2) and the active scale is read back from that text: a scale
// that is not a finite number above 0, or whose text needs more than 63
// characters, is refused like 0 and nothing is stored. 1e56 prints as 57
// digits and ".00000" (63 characters), 1e57 as 64.
TEST_F(DrawingScale, SaveKeyinsRefuseWhatIsNoScale)
{
    openMaster({});
    // These values fail for different reasons: no number, not finite, not above 0, or too long as
    // text. 1e308 is a finite number but prints with 309 digits before the point.
    for (const char16_t* typed : {u"0", u"-5", u"abc", u"nan", u"inf", u"1e308", u"1e57"}) {
        SCOPED_TRACE(utf8(typed));
        // Set again for each value, so that every refusal is shown to leave the active scale
        // alone.
        gSettings.ActiveScale = 40.0;
        EXPECT_EQ(cmd_trelvamond_tools_drawingscale_savescale(typed), 0x8000);
        double stored = 0.0;
        EXPECT_EQ(dgnData_readDrawingScaleFromDGN(&stored, nullptr), 0x8000);
        EXPECT_EQ(gSettings.ActiveScale, 40.0);
    }
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_savescale(u"1e56"), 0);
    double stored = 0.0;
    EXPECT_EQ(dgnData_readDrawingScaleFromDGN(&stored, nullptr), 0);
    EXPECT_EQ(stored, 1e56);
    EXPECT_EQ(gSettings.ActiveScale, 1e56);

    // A multi-scale list is a "," list of such scales, each member wholly a
    // number.
    setText(gSettings.MultiScales, "30");
    // One bad member refuses the whole list: in "50, x" the valid 50 is not stored either. A ";"
    // does not separate members, and "100m" fails because text follows the number.
    for (const char16_t* typed : {u"1;50;x;-3;", u"50, x", u"50, -3", u"50, inf", u"50, 1e57", u"50, 100m"}) {
        SCOPED_TRACE(utf8(typed));
        EXPECT_EQ(cmd_trelvamond_tools_drawingscale_savemultiscale(typed), 0x8000);
        char list[TOOLSDRAWINGSCALE_LIST_SIZE] = {};
        EXPECT_EQ(toolsDrawingScale_getMultiScaleFromDgn(list, nullptr), 0);
        EXPECT_EQ(std::string(gSettings.MultiScales), "30");
    }
    // Spaces around a member and an exponent are fine, and the text is stored unchanged.
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_savemultiscale(u" 50 ,1e2"), 0);
    EXPECT_EQ(std::string(gSettings.MultiScalesFromDgn), " 50 ,1e2");
}

// The file offers three different scales, 30 saved, 100 and 250 from the sheets and 20 as
// annotation scale, so each value read shows which source a key-in used. Where checked, the key-in
// also makes that source the current one.
TEST_F(DrawingScale, SourceKeyinsReadTheirSource)
{
    openMaster({{100}, {250}}, 20.0);
    ASSERT_EQ(dgnData_storeDrawingScaleInDGN(30.0), 0);
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_fromdgn(nullptr), 0);
    EXPECT_EQ(gSettings.ScaleFromDgn, 30.0);
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_fromanns(nullptr), 0);
    EXPECT_EQ(gSettings.ScaleFromAnnS, 20.0);
    EXPECT_EQ(gSettings.DrawingScaleSource, TOOLSDRAWINGSCALE_SOURCE_ANNOTATION);
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_fromref(nullptr), 0);
    EXPECT_EQ(gSettings.ScaleFromRef, 250.0);
    EXPECT_EQ(gSettings.DrawingScaleSource, TOOLSDRAWINGSCALE_SOURCE_REF);
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_multifromref(nullptr), 0);
    EXPECT_EQ(std::string(gSettings.MultiScalesFromRef), "100.00000, 250.00000");
    EXPECT_EQ(gSettings.MultiScaleSource, TOOLSDRAWINGSCALE_SOURCE_REF);

    ASSERT_EQ(dgnData_storeMultiScaleInDGN(u"30, 60"), 0);
    // Set to the other source first, so the change made by the key-in can be seen.
    gSettings.MultiScaleSource = TOOLSDRAWINGSCALE_SOURCE_REF;
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_multifromdgn(nullptr), 0);
    EXPECT_EQ(std::string(gSettings.MultiScalesFromDgn), "30, 60");
    EXPECT_EQ(gSettings.MultiScaleSource, TOOLSDRAWINGSCALE_SOURCE_DGN);
    // The from-cell key-ins have nothing to read.
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_fromcell(nullptr), 0);
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_multifromcell(nullptr), 0);
    EXPECT_EQ(gSettings.MultiScaleSource, TOOLSDRAWINGSCALE_SOURCE_DGN);

    // One border sheet: its scale alone becomes the list.
    openMaster({{100}});
    // Reading one sheet directly gives an empty list, so this key-in puts the sheet's scale in its
    // place.
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_multifromref(nullptr), 0);
    EXPECT_EQ(std::string(gSettings.MultiScalesFromRef), "100.00000");

    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_expanddown(nullptr), 0);
    EXPECT_EQ(gSettings.ExpandedMenu, 1);
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_shrinkup(nullptr), 0);
    EXPECT_EQ(gSettings.ExpandedMenu, 0);
}

// The two functions are inverses: one builds the display name, the other takes file and model out
// of it again. The model part is left out when its name is empty, and the prefix is recognised
// whatever its case.
TEST_F(DrawingScale, BorderSheetDisplayNamesBothWays)
{
    TChar text[600];
    TChar file[256], model[512];
    ASSERT_EQ(toolsDrawingScale_getRefDisplayName(text, u"border A1.dgn", u"Sheet 1"), 0);
    EXPECT_EQ(utf8(text), "Attach Ref: 'border A1.dgn', Model: 'Sheet 1'");
    EXPECT_EQ(toolsDrawingScale_setByRefDisplayName(text, file, model), 0);
    EXPECT_EQ(utf8(file), "border A1.dgn");
    EXPECT_EQ(utf8(model), "Sheet 1");

    ASSERT_EQ(toolsDrawingScale_getRefDisplayName(text, u"border.dgn", u""), 0);
    EXPECT_EQ(utf8(text), "Attach Ref: 'border.dgn'");
    EXPECT_EQ(toolsDrawingScale_setByRefDisplayName(u"attach ref: 'border.dgn'", file, model), 0);
    EXPECT_EQ(utf8(file), "border.dgn");
    EXPECT_EQ(utf8(model), "");

    // Text of another form is no error, but it clears the outputs, as file still holds
    // "border.dgn" here. Only a null text returns 0x8000.
    EXPECT_EQ(toolsDrawingScale_setByRefDisplayName(u"Place Border Command", file, model), 0);
    EXPECT_EQ(utf8(file), "");
    EXPECT_EQ(utf8(model), "");
    EXPECT_EQ(toolsDrawingScale_setByRefDisplayName(nullptr, file, model), 0x8000);
    EXPECT_EQ(toolsDrawingScale_getRefDisplayName(text, nullptr, u"x"), 0x8000);
}

TEST_F(DrawingScale, CustomScaleDefinitionsOfTheModelsUnitSystem)
{
    // The third field holds the digits of the unit systems a row applies to: "123" covers 1, 2 and
    // 3, and "02" includes 2. The [SYSTEM] row with 100 shows up under the name 1:100, while the
    // one with 333 does not appear in the result. Spaces around a scale are ignored.
    std::ofstream(temp / "scales.def") << "# name;scale;unit systems\n"
                                          "Site plan;500:1;2\n"
                                          "_[SYSTEM]_;100:1;123\n"
                                          "_[SYSTEM]_;333:1;2\n"
                                          "Imperial only;96:1;1\n"
                                          "Detail; 5 :1;02\n";
    ASSERT_EQ(mdlSystem_defineCfgVar(u"MS_CUSTOMSCALEDEF", (temp / "scales.def").u16string().c_str(), CFGLEVEL_User),
              SUCCESS);
    // Turns a list model into "name=scale" strings from columns 0 and 1. A null model gives an
    // empty list instead of a crash, so the comparison reports the failure.
    const auto rows = [](ListModel* model) {
        std::vector<std::string> out;
        for (int r = 0; model && r < mdlListModel_getRowCount(model); ++r) {
            const WChar *name = nullptr, *scale = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, r, 0), &name);
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, r, 1), &scale);
            out.push_back(utf8(name) + "=" + utf8(scale));
        }
        return out;
    };
    openMaster({});  // metres: unit system 2
    ListModel* metric = toolsDrawingScale_readFromUnitsFile();
    EXPECT_EQ(rows(metric), (std::vector<std::string>{"Site plan=500", "1:100=100", "Detail=5"}));
    // The caller owns the list that was returned and has to destroy it.
    mdlListModel_destroy(metric, true);

    openMaster({}, 1.0, "ft");  // feet: unit system 1
    ListModel* english = toolsDrawingScale_readFromUnitsFile();
    EXPECT_EQ(rows(english), (std::vector<std::string>{"Imperial only=96"}));
    mdlListModel_destroy(english, true);

    // Restricted to the custom definitions: other members of a list go.
    openMaster({});
    // No list of values, the default switch on and free values off: this combination limits the
    // scales to the custom definitions.
    allow(u"", 1, false);
    char list[TOOLSDRAWINGSCALE_LIST_SIZE];
    setText(list, "200, 100, 500");
    // 200 is no definition for metres and goes, 100 and 500 are and stay, and the active 5 is
    // added in front.
    toolsDrawingScale_formatMultiscales(list, 5, true, u"");
    EXPECT_EQ(std::string(list), "5.00000, 100.00000, 500.00000");

    // With the custom definitions in use, their decimals set the precision.
    gSettings.config.iDrawingScaleUseDefault = 1;
    std::ofstream(temp / "scales.def") << "Fine;2.125:1;2\n";
    openMaster({});
    EXPECT_EQ(toolsDrawingScale_getPrecision(&gSettings), 5);
    // The file changes without being opened again as a master, and the precision still goes from 5
    // to 7, so the definitions are read anew on each call.
    std::ofstream(temp / "scales.def") << "Fine;2.1234567:1;2\n";
    EXPECT_EQ(toolsDrawingScale_getPrecision(&gSettings), 7);

    mdlSystem_deleteCfgVar(u"MS_CUSTOMSCALEDEF");
    // Without the variable the result is null, not an empty list, so callers have to check for it.
    EXPECT_EQ(toolsDrawingScale_readFromUnitsFile(), nullptr);
}

// Works on the settings alone, so no design file is opened. With the prompt switch, graphics mode
// and a user name set and no scale found, the settings command is queued and the warning shown.
TEST_F(DrawingScale, TheScalePromptAsksForAScaleWhenNoSourceGaveOne)
{
    gSettings.bGraphicsMode = 1;
    std::strcpy(gSettings.User, "ann");
    gSettings.config.bPromptDrawingScales = 1;
    gSettings.ScaleFromDgn = gSettings.ScaleFromRef = gSettings.ScaleFromCell = 0.0;
    EXPECT_EQ(toolsDrawingScale_checkForScalePrompt(), 0);
    EXPECT_EQ(queuedCommands(), std::vector<UInt64>{TOOLSDRAWINGSCALE_CMD_SETTINGS});
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()), kNoBorderSheets);

    // One scale from any of the sources checked here is reason enough not to ask; an empty user
    // name, tested next, is another.
    gSettings.ScaleFromRef = 100.0;
    EXPECT_EQ(toolsDrawingScale_checkForScalePrompt(), 0x8000);
    gSettings.ScaleFromRef = 0.0;
    gSettings.User[0] = 0;
    EXPECT_EQ(toolsDrawingScale_checkForScalePrompt(), 0x8000);
    // Still the one command from the first call, so neither refused call queued anything.
    EXPECT_EQ(dgnhost_commandQueueCount(), 1);
}

// Both the scale and the list differ from the border sheets and are not saved, so there are two
// questions. OK on the first queues the save command and keeps 50; Cancel on the second replaces
// the list with that of the sheets.
TEST_F(DrawingScale, LeavingTheDialogAsksToSaveWhatDiffersFromTheBorderSheets)
{
    gSettings.DrawingScaleSource = TOOLSDRAWINGSCALE_SOURCE_DGN;
    gSettings.ScaleFromDgn = 0.0;
    gSettings.ScaleFromRef = 100.0;
    gSettings.ActiveScale = 50.0;
    gSettings.MultiScaleSource = TOOLSDRAWINGSCALE_SOURCE_DGN;
    gSettings.MultiScalesFromDgn[0] = 0;
    setText(gSettings.MultiScalesFromRef, "100.00000, 250.00000");
    setText(gSettings.MultiScales, "50.00000");
    // The answers are used in the order of the boxes, so OK belongs to the scale and Cancel to the
    // list.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    toolsDrawingScale_promptSaveChanges();
    ASSERT_EQ(dgnhost_messageBoxCount(), 2);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_OKCANCEL);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()),
              "Do you wish to save your changes to the active drawing scale?\n\nIf you choose 'Cancel', then the "
              "drawing scale will default to the border sheet scale of 100.000000.\n\nSave the changes?");
    EXPECT_EQ(utf8(dgnhost_getMessageBox(1)->text.c_str()),
              "Do you wish to save your changes to the active multi-scales?\n\nIf you choose 'Cancel', then the "
              "multi-scales will default to the allowed border sheet scales of '100.00000, 250.00000'.\n\nSave the "
              "changes?");
    EXPECT_EQ(queuedCommands(), std::vector<UInt64>{TOOLSDRAWINGSCALE_CMD_SAVESCALE});
    EXPECT_EQ(std::string(gSettings.MultiScales), "100.00000, 250.00000");
    EXPECT_EQ(gSettings.ActiveScale, 50.0);
}

// Follows one dialog through its states: scale from the border sheet, an unsaved scale with the
// dialog expanded, a saved scale, and an unsaved list. The steps depend on each other, since each
// starts from the settings the one before it left.
TEST_F(DrawingScale, TheDialogEnablesAndShowsItsItemsAndSendsTheKeyins)
{
    openMaster({{100}});
    gSettings.MultiScale = 0;
    gSettings.ExpandedMenu = 0;
    // Opening the dialog through its key-in also determines the scale, which is why the 100 of the
    // border sheet is active below without a call to determine.
    EXPECT_EQ(cmd_trelvamond_settings_drawingscale(nullptr), 0);
    MSDialog* dialog = mdlDialog_find(TOOLSDRAWINGSCALE_DIALOG, nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(gSettings.ActiveScale, 100.0);
    EXPECT_EQ(gSettings.DrawingScaleSource, TOOLSDRAWINGSCALE_SOURCE_REF);

    // Gives two characters, E for enabled and V for visible, with "-" where it is not: "-V" is
    // shown but greyed. An item that is not in the dialog gives "missing", which no expected state
    // matches.
    const auto state = [&](int type, int id) {
        RawItemHdr* item = dgnhost_findItem(dialog, type, id);
        return item ? std::string(item->enabled ? "E" : "-") + (item->visible ? "V" : "-") : std::string("missing");
    };
    // Source 2 (border sheet), nothing saved, shrunk.
    EXPECT_EQ(state(DITEM_PushButton, 34073), "-V");  // save: only from source 0
    EXPECT_EQ(state(DITEM_PushButton, 34075), "-V");
    EXPECT_EQ(state(DITEM_PushButton, 34074), "--");  // the multi-scale part is hidden
    EXPECT_EQ(state(DITEM_RadioButton, 40129), "EV");
    EXPECT_EQ(state(DITEM_RadioButton, 40128), "EV");
    EXPECT_EQ(state(DITEM_PushButton, 39122), "EV");  // expand, while shrunk
    EXPECT_EQ(state(DITEM_GroupBox, 40330), "E-");
    EXPECT_EQ(utf8(dgnhost_itemShownText(dialog, DITEM_ComboBox, 38054).c_str()), "100.00000");

    // The focus line explains the item.
    dgnhost_resetOutput();
    ASSERT_EQ(dgnhost_focusItem(dialog, DITEM_RadioButton, 40129), SUCCESS);
    EXPECT_EQ(utf8(dgnhost_getMessageField(MSG_FIELD_Status).c_str()),
              "Calculate the drawing scale from the standard border sheets. These are currently defined as reference "
              "files: 'border.dgn.txt'.");
    ASSERT_EQ(dgnhost_focusItem(dialog, DITEM_PushButton, 39122), SUCCESS);
    EXPECT_EQ(utf8(dgnhost_getMessageField(MSG_FIELD_Status).c_str()), "Expand the dialog height.");

    // Back to the design file as the source: the scale may be saved.
    gSettings.DrawingScaleSource = TOOLSDRAWINGSCALE_SOURCE_DGN;
    gSettings.ActiveScale = 60.0;
    // Besides expanding the dialog this refreshes its items; the assignments above do not reach
    // the dialog by themselves.
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_expanddown(nullptr), 0);
    EXPECT_EQ(state(DITEM_PushButton, 34073), "EV");
    EXPECT_EQ(state(DITEM_PushButton, 34075), "-V");
    EXPECT_EQ(state(DITEM_PushButton, 39122), "E-");
    EXPECT_EQ(state(DITEM_GroupBox, 40330), "EV");
    EXPECT_EQ(state(DITEM_Text, 36305), "--");  // multi-scale off

    // The button and the radio button only queue their commands. The test therefore calls the save
    // key-in itself below to reach the saved state.
    ASSERT_EQ(dgnhost_pressButton(dialog, DITEM_PushButton, 34073), SUCCESS);
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_RadioButton, 40129, u"1"), SUCCESS);
    EXPECT_EQ(queuedCommands(), (std::vector<UInt64>{TOOLSDRAWINGSCALE_CMD_SAVESCALE, TOOLSDRAWINGSCALE_CMD_FROMREF}));

    // Saved in the design file: delete enabled, save and typing not.
    EXPECT_EQ(cmd_trelvamond_tools_drawingscale_savescale(u"60"), 0);
    EXPECT_EQ(state(DITEM_PushButton, 34073), "-V");
    EXPECT_EQ(state(DITEM_PushButton, 34075), "EV");
    EXPECT_EQ(state(DITEM_RadioButton, 40129), "-V");  // the saved scale wins over the border sheet
    // With a saved scale the field is disabled, and the host refuses to set a disabled item.
    EXPECT_EQ(dgnhost_setItemValue(dialog, DITEM_ComboBox, 38054, u"70"), ERROR);

    // A multi-scale list not saved yet.
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_ToggleButton, 35269, u"1"), SUCCESS);
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_Text, 36305, u"60, 120"), SUCCESS);
    EXPECT_EQ(gSettings.MultiScale, 1);
    // Typing into the dialog runs the formatter, unlike the save key-in, which keeps the text as
    // typed.
    EXPECT_EQ(std::string(gSettings.MultiScales), "60.00000, 120.00000");
    EXPECT_EQ(state(DITEM_PushButton, 34074), "EV");
    EXPECT_EQ(state(DITEM_PushButton, 34076), "-V");
    EXPECT_EQ(state(DITEM_PushButton, 39121), "-V");  // no shrinking while a list is in use
}

// The dialog is opened directly here, so no scale is determined and the 10 set above stays active.
// Each row holds a label such as "1 : 20" in column 0 and the value as configured, "20", in column
// 1.
TEST_F(DrawingScale, TheComboBoxListsTheAllowedValues)
{
    allow(u"10, 20", 0, false);
    gSettings.ActiveScale = 10.0;
    MSDialog* dialog = mdlDialog_open(nullptr, TOOLSDRAWINGSCALE_DIALOG);
    ASSERT_NE(dialog, nullptr);
    ListModel* list = toolsDrawingScale_getScaleListModel();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(mdlListModel_getRowCount(list), 2);
    const WChar *label = nullptr, *value = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(list, 1, 0), &label);
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(list, 1, 1), &value);
    EXPECT_EQ(utf8(label), "1 : 20");
    EXPECT_EQ(utf8(value), "20");
    // Fixed values: nothing may be typed.
    EXPECT_EQ(dgnhost_setItemValue(dialog, DITEM_ComboBox, 38054, u"15"), ERROR);
}

// The configured maximum is returned directly when it is set. Otherwise the minimum in master
// units counts: 0.001 x 1000 is 1 UOR, so a global error of 2 UORs is above it and gives 0.001,
// while exactly 1 gives 0. Without a minimum the result is 0 however large the error is.
TEST_F(DrawingScale, TheErrorScaleRule)
{
    openMaster({});  // 1000 UORs per master unit
    struct Case
    {
        double maxErrorScale;
        double minMU;
        double globalUors;
        double expected;
    } cases[] = {
        {0.5, 0.001, 0, 0.5},  // the maximum, when set
        {0, 0.001, 2, 0.001},  // 2 UORs are more than 0.001 m
        {0, 0.001, 1, 0.0},    // 1 UOR is not
        {0, 0, 100, 0.0},
    };
    for (const Case& c : cases) {
        gSettings.config.dMaxErrorScale = c.maxErrorScale;
        gSettings.config.dMinMUErrorScale = c.minMU;
        gSettings.config.dGlobalErrorUors = c.globalUors;
        EXPECT_EQ(tools_getErrorScale(tlDgnFile_getActiveModel()), c.expected);
    }
}

// A refresh takes the border sheet and annotation scales again from their sources. For the design
// file, which has no saved scale here, and for the cell source, the 60 typed before stays.
TEST_F(DrawingScale, RefreshingTheDialogReappliesTheCurrentSourceAndSizesIt)
{
    openMaster({{100}}, 20.0);
    // Loads the scales of the sources first, as the dialog is opened directly and not through its
    // key-in.
    EXPECT_EQ(determine(), 0);
    MSDialog* dialog = mdlDialog_open(nullptr, TOOLSDRAWINGSCALE_DIALOG);
    ASSERT_NE(dialog, nullptr);
    const auto height = [&] {
        BSIRect extent;
        mdlWindow_extentGet(&extent, dialog);
        return extent.corner.y - extent.origin.y;
    };
    // The resource gives sizes in dialog units, so the expected height is converted: 99 units when
    // shrunk, 282 when expanded.
    EXPECT_EQ(height(), mdlDialog_toPixels(dialog, 99));

    struct Case
    {
        int source;
        double expected;
    } cases[] = {{TOOLSDRAWINGSCALE_SOURCE_REF, 100.0},
                 {TOOLSDRAWINGSCALE_SOURCE_ANNOTATION, 20.0},
                 {TOOLSDRAWINGSCALE_SOURCE_DGN, 60.0},
                 {TOOLSDRAWINGSCALE_SOURCE_CELL, 60.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        gSettings.DrawingScaleSource = c.source;
        // Set again in each round; otherwise the last two rows would start from the scale the row
        // before them had left.
        gSettings.ActiveScale = 60.0;
        toolsDrawingScale_updateDialog(dialog);
        EXPECT_EQ(gSettings.ActiveScale, c.expected);
    }
    gSettings.ExpandedMenu = 1;
    toolsDrawingScale_updateDialog(dialog);
    EXPECT_EQ(height(), mdlDialog_toPixels(dialog, 282));
}

// Closing runs the same questions as promptSaveChanges. The first close has nothing to ask; in the
// second the design file is the source, 75 is not saved and the sheet gives 100, so one box
// appears.
TEST_F(DrawingScale, ClosingTheDialogAsksOnlyAboutUnsavedChanges)
{
    openMaster({{100}});
    EXPECT_EQ(cmd_trelvamond_settings_drawingscale(nullptr), 0);
    ASSERT_NE(mdlDialog_find(TOOLSDRAWINGSCALE_DIALOG, nullptr), nullptr);
    // The border sheet's scale is active: nothing to ask.
    ASSERT_EQ(tlDialog_close(TOOLSDRAWINGSCALE_DIALOG), 0);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);

    EXPECT_EQ(cmd_trelvamond_settings_drawingscale(nullptr), 0);
    gSettings.DrawingScaleSource = TOOLSDRAWINGSCALE_SOURCE_DGN;
    gSettings.ActiveScale = 75.0;
    // Has to be queued before the close, since the box is answered while the dialog is closing.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    ASSERT_EQ(tlDialog_close(TOOLSDRAWINGSCALE_DIALOG), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(gSettings.ActiveScale, 100.0);  // Cancel: the border sheet's scale
    EXPECT_EQ(dgnhost_commandQueueCount(), 0);
}

// The reference chain is one level longer than the walk. The model itself counts as level one with
// scale 1, then come 2 and 3; the 4 on the reference to level3 is never reached, although that
// name matches as well.
TEST_F(DrawingScale, TheBorderSheetWalkGoesThreeLevelsDeepWithTheModelItselfAsTheFirst)
{
    // main -> level1 (scale 2) -> level2 (scale 3) -> level3 (scale 4)
    const auto sheet = [&](const char* name, const char* child, double scale) {
        std::string text = "dgnhost design file 1\nmodel 0 \"Sheet\" type=design 3d=0\n";
        if (child)
            text += std::string("ref number=1 file=\"") + child +
                    "\" model=\"Sheet\" depth=3 scale=" + std::to_string(scale) + "\n";
        std::ofstream(temp / name) << text << "end\n";
    };
    sheet("level1.dgn.txt", "level2.dgn.txt", 3);
    sheet("level2.dgn.txt", "level3.dgn.txt", 4);
    sheet("level3.dgn.txt", nullptr, 0);
    std::ofstream(temp / "main.dgn.txt") << "dgnhost design file 1\n"
                                            "model 0 \"Plan\" type=design 3d=0\n"
                                            "ref number=1 file=\"level1.dgn.txt\" model=\"Sheet\" depth=3 scale=2\n"
                                            "end\n";
    ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    double scale = 0.0;
    char list[TOOLSDRAWINGSCALE_LIST_SIZE] = {};
    // Several names are separated by ";" and may hold a "*". The scales are those of the single
    // references and are not multiplied along the chain: level2 gives 3, not 2 x 3 = 6.
    EXPECT_EQ(toolsDrawingScale_readBorderRef(&scale, list, u"main.dgn.txt;level*.dgn.txt", tlDgnFile_getActiveModel()),
              3);
    EXPECT_EQ(std::string(list), "1.00000, 2.00000, 3.00000");
    EXPECT_EQ(scale, 3.0);
}
