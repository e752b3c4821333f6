// Certification on the bundled example: the example configuration and cell
// library, the certification design converted to the container form; a
// certify marker placed with a data point, the design certified at it, a
// certified line rewritten through the element-written hook (which
// invalidates the watermark with the configured cross), and the watermark
// dialog's status before and after.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "certify.h"
#include "comConfig.h"
#include "dlmSystem.h"
#include "elementWritten.h"
#include "exampleEnvironment.h"
#include "mainSettings.h"
#include "mdlCell.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "mdlSystemCfg.h"
#include "mdlSystemHooks.h"
#include "mdlText.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "pluginResources.h"
#include "tlDgnFile.h"
#include "tlLevel.h"
#include "usersTypes.h"
#include "watermark.h"
#include "watermarkDialog.h"
#include "watermarkRead.h"

namespace {
using testSupport::utf8;

// Root of the bundled example, taken from the PROJECT_SOURCE_DIR macro. The tests copy its server
// tree into a temporary directory but read dgnhost.cfg and the design texts in place.
const std::string EXAMPLES = std::string(PROJECT_SOURCE_DIR) + "/examples";
// Dialog id that the scripted button press is aimed at. It must be the id of the dialog the marker
// key-in opens, or the press finds no target.
constexpr int CELL_SELECTOR = 49;
constexpr int SELECTOR_OK = 49013;

// Fixture for a full certification run on a private copy of the example. SetUp builds the
// configuration, the open design and the user profile in that order, and TearDown undoes the
// global state they leave, because gSettings and the configuration variables outlive a single
// test.
struct ExampleCertification : ::testing::Test
{
    // Holds both the copied server tree and the converted design, so the bundled example is not
    // written to.
    testSupport::TempDir temp{"exampleCertification"};
    // The snapshot is taken while the fixture is constructed, which is before SetUp loads the
    // configuration into gSettings. TearDown assigns it back and deletes it.
    DICTIONARY_SETTINGS* saved = new DICTIONARY_SETTINGS(gSettings);
    DgnModelRef* model = nullptr;

    // The resources are opened once for the whole suite, since the key-ins under test open dialogs
    // that need them.
    static void SetUpTestSuite() { testSupport::PluginResources::open(); }
    static void TearDownTestSuite() { testSupport::PluginResources::close(); }

    void SetUp() override
    {
        std::filesystem::copy(EXAMPLES + "/server", temp / "server", std::filesystem::copy_options::recursive);
        // The trailing slash matters: the cell library path set further down joins "Standards/..."
        // directly to this variable.
        std::string server = (temp / "server").string() + "/";
        // Defined before the configuration file is processed and before gSettings is filled from
        // the variables, so both steps see the temporary server directory.
        mdlSystem_defineCfgVar(u"TRELVAMOND_SERVER_DIR", testSupport::wide(server).c_str(), CFGLEVEL_User);
        // A failed assertion here ends SetUp, and the test body is then skipped while TearDown
        // still runs.
        ASSERT_EQ(mdlSystem_processCfgVarFile(testSupport::wide(EXAMPLES + "/dgnhost.cfg").c_str(), CFGLEVEL_User),
                  SUCCESS);
        // What this loads into gSettings is given back by comConfig_freeVariables in TearDown.
        comConfig_getVariables(&gSettings);
        // the container form, which the walk's design-file format rule expects
        ASSERT_EQ(dgnhost_convertDesignFile(testSupport::wide(EXAMPLES + "/designs/Certify.dgn.txt").c_str(),
                                            (temp / "Certify.dgn").u16string().c_str(), DGNFILE_FORMAT_Container),
                  SUCCESS);
        ASSERT_EQ(dgnhost_openDesignFile((temp / "Certify.dgn").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        // Can be asked for only once the design is open; cellsNamed and the test body use this
        // model throughout.
        model = tlDgnFile_getActiveModel();

        // A reference into gSettings, so the assignments below change the live profile. It is
        // reset first, which drops whatever the configuration step put there, and must therefore
        // follow that step.
        UserProfile& ann = gSettings.userProfile;
        ann = UserProfile{};
        std::strcpy(ann.login, "ann");
        std::strcpy(ann.fullName, "Ann Example");
        std::strcpy(ann.certifyMarkerCell, "CERTMARK");
        std::strcpy(ann.certifyWatermarkCell, "CERTWM");
        // The variable is left unexpanded in the stored path, so the run also covers its expansion
        // when the library is looked up.
        std::strcpy(ann.certifyCellLibrary, "$(TRELVAMOND_SERVER_DIR)Standards/Example/Cells/Certify.cel");
        // The marker key-in needs the placing privilege and certifying needs its own; the profile
        // is given both at once because the test does one after the other.
        ann.privileges = USERPRIV_CERTIFY | USERPRIV_PLACE_CERTIFY_MARKERS | USERPRIV_REPORTING;
        gSettings.biDatabaseLogin = 1;
        gSettings.bGraphicsMode = 1;
        gSettings.iNonGraphical = 0;
        gSettings.UseScale = 0;
        // Message boxes are counted from here on; the test expects the count still to be zero
        // after certifying.
        dgnhost_clearMessageBoxes();
    }
    void TearDown() override
    {
        // Must run on the values SetUp loaded, so it comes before the snapshot overwrites them.
        comConfig_freeVariables(&gSettings);
        gSettings = *saved;
        delete saved;
        // Configuration variables live outside gSettings, so assigning the snapshot back does not
        // remove them. They are deleted by name to keep them from reaching later tests.
        for (const char16_t* name :
             {u"TRELVAMOND_SERVER_DIR", u"MS_CELLLIST", u"_TRELVAMOND_REPLACETEXT_APP_VERSION_STRING",
              u"_TRELVAMOND_REPLACETEXT_DATE_STRING", u"_TRELVAMOND_REPLACETEXT_DATE_FORMAT",
              u"_TRELVAMOND_WATERMARK_CROSS", u"_TRELVAMOND_WATERMARKS_INSTANTINVALIDATE",
              u"TRELVAMOND_LOCK_STANDARD_NAME", u"TRELVAMOND_LOCK_DISCIPLINE_NAME",
              u"_TRELVAMOND_AUTOLOGIN_USERDEFINED", u"_TRELVAMOND_AUTOLOGIN_DEFAULTVALUE",
              u"_TRELVAMOND_USERS_ALLOW_GROUPS", u"_TRELVAMOND_USERS_CURRENT_GROUP", u"MS_DGNLIBLIST"})
            mdlSystem_deleteCfgVar(name);
        certify_reset();
        watermarkRead_closeDialog();
        dgnhost_clearScript();
        dgnhost_clearMessageBoxes();
        dgnhost_resetState();
    }
    // The cells named so, by position.
    std::vector<UInt32> cellsNamed(const char16_t* name)
    {
        std::vector<UInt32> out;
        UInt32 first = 0, end = 0;
        // Gives a half-open range: first is read, end is not.
        tlDgnFile_getGraphicElmPos(model, &first, &end);
        // The loop header has no step. A failed read moves on by one position, a good one jumps to
        // the position after the element.
        for (UInt32 pos = first; pos < end;) {
            MSElementDescr* d = nullptr;
            UInt32 next = 0;
            // A next position that does not lie beyond pos counts as a failed read too, since
            // following it would repeat the same element for ever.
            if (mdlElmdscr_read(&d, pos, model, 0, &next) == 0 || !d || next <= pos) {
                mdlElmdscr_freeAll(&d);
                ++pos;
                continue;
            }
            TChar cell[256] = {};
            // Type 2 is a cell header, and the name is extracted only after that test. The
            // comparison is exact, without wildcards or case folding, and looks at the top element
            // of the descriptor, not at cells nested in it.
            if (d->el.ehdr.type == 2 && mdlCell_extractName(cell, 256, &d->el) == SUCCESS &&
                std::u16string(cell) == name)
                out.push_back(pos);
            mdlElmdscr_freeAll(&d);
            pos = next;
        }
        return out;
    }
};
}  // namespace

// One long sequence in which each stage needs the one before: the marker is placed, certifying
// turns it into a watermark, and the hook then invalidates that watermark. The asserts stop the
// test where a later stage would have nothing to work on.
TEST_F(ExampleCertification, PlaceMarkerCertifyChangeAndSeeTheWatermarkInvalidated)
{
    // The configuration: the cross of the example design.
    EXPECT_STREQ(gSettings.config.watermarkCross.levelName, "Kerbs");
    // Colour 1 and weight 2 are looked for again at the end, on the cross line that is really
    // drawn.
    EXPECT_EQ(gSettings.config.watermarkCross.colour, 1u);
    EXPECT_EQ(gSettings.config.watermarkCross.weight, 2u);
    // With this switch on, the change made below invalidates the watermark at once, inside the
    // hook.
    EXPECT_EQ(gSettings.config.bWatermarksInstantInvalidate, 1);

    // The certify marker, OK in the cell selector and one data point.
    dgnhost_scriptPressButton(CELL_SELECTOR, DITEM_PushButton, SELECTOR_OK);
    // The button press is scripted beforehand because the selector opens and waits inside this
    // call. On success the placement command is left waiting for a data point.
    ASSERT_EQ(cmd_trelvamond_watermark_placecertifymarker(u""), TLLIB_SUCCESS);
    ASSERT_EQ(dgnhost_dataPoint(DPoint3d{60, 20, 0}, 1), SUCCESS);
    std::vector<UInt32> markers = cellsNamed(u"CERTMARK");
    ASSERT_EQ(markers.size(), 1u);
    // The reader fills a watermark record and a marker record in one call. This one is needed as
    // an argument and is freed afterwards, though the test looks only at the marker.
    WatermarkInfo scratch{};
    MarkerInfo marker{};
    // Starts as an error, so a reader that leaves it untouched fails the check below.
    int markerResult = TLLIB_ERROR;
    watermarkUserData_readLinkages(markers[0], &scratch, &marker, &markerResult, model, nullptr);
    watermarkUserData_free(&scratch);
    EXPECT_EQ(markerResult, TLLIB_SUCCESS);
    // Masks two bits and expects just the first of them: always set, signature clear. Other flag
    // bits may have either value.
    EXPECT_EQ(marker.flags & (MARKER_FLAG_ALWAYS | MARKER_FLAG_SIGNATURE), MARKER_FLAG_ALWAYS);

    // Certify as the report run does for the clean master row.
    TChar display[TLDGNFILE_DISPLAYNAME_SIZE] = {};
    // The row and the master share this one buffer, so both names are equal, as they must be for
    // the master row, and it has to outlive the certify call.
    tlDgnFile_getDisplayName(display, std::size(display), model, true, false);
    CertifyRequest request{};
    request.rowDisplayName = request.masterDisplayName = display;
    request.certify = request.clean = request.masterRow = true;
    request.profile = &gSettings.userProfile;
    // The defaults are filled in first and the nesting depth is changed afterwards; in the other
    // order the defaults could overwrite it.
    certify_defaultOptions(&request.options);
    request.options.nestingDepth = -1;
    CertifyResult result{};
    ASSERT_EQ(certify_certifyModel(&request, &result), TLLIB_SUCCESS);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    // Certifying replaces the marker: no marker cell is left, and exactly one watermark cell has
    // taken its place.
    EXPECT_TRUE(cellsNamed(u"CERTMARK").empty());
    std::vector<UInt32> watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);
    MSElementDescr* cell = nullptr;
    ASSERT_NE(mdlElmdscr_read(&cell, watermarks[0], model, 0, nullptr), 0u);
    EXPECT_TRUE(cell->el.ehdr.flags & ELMFLAG_Locked);
    std::vector<std::u16string> texts;
    int lines = 0;
    // Follows the sibling chain of the cell's direct components. Text is collected and lines (type
    // 3) are counted, the count serving as the baseline for the cross line added later.
    for (MSElementDescr* c = cell->h.firstComponent; c; c = c->h.next) {
        // One element more than the length passed to the extraction, so there is room for the
        // terminator.
        TChar text[256] = {};
        if (mdlText_extractString(text, 255, &c->el, model) == SUCCESS)
            texts.push_back(text);
        lines += c->el.ehdr.type == 3 ? 1 : 0;
    }
    // The texts were copied into strings, so they survive this. The pointer is used again for a
    // second read near the end.
    mdlElmdscr_freeAll(&cell);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], u"CERTIFIED");
    EXPECT_EQ(texts[1], u"8.01.77");
    // The date depends on when the test runs, so the check is just that the library cell's own
    // text no longer stands there.
    EXPECT_NE(texts[2], u"CERT_DATE");

    // The scan period's reading of the model's watermarks: the one valid
    // watermark, certified when its record says.
    WatermarkInfo certified{};
    ASSERT_EQ(watermarkUserData_readLinkages(watermarks[0], &certified, nullptr, nullptr, model, nullptr),
              TLLIB_SUCCESS);
    // The time is a plain value in the record and is still compared below, after the record's own
    // memory has been released.
    watermarkUserData_free(&certified);
    // Room for the largest number of records. The entries belong to the caller until
    // watermarkRead_freeArray, and the array is filled a second time after the invalidation.
    WatermarkInfo* records[WATERMARK_MAX_RECORDS] = {};
    int recordCount = 0;
    ASSERT_EQ(watermarkRead_array(records, &recordCount, model, false), TLLIB_SUCCESS);
    // Fatal on purpose, because records[0] is used next.
    ASSERT_EQ(recordCount, 1);
    EXPECT_EQ(records[0]->certifiedTime, certified.certifiedTime);
    EXPECT_TRUE(watermarkInfo_isSetValid(records[0]));
    EXPECT_FALSE(watermark_isDigitalSignature(records[0]));
    watermarkRead_freeArray(records, recordCount);

    // The search comes first and fills the list; the second command then shows its first entry in
    // the dialog, whose record is checked.
    cmd_trelvamond_tools_findvalidwatermarks(u"");
    cmd_trelvamond_watermark_findfirst(u"");
    EXPECT_EQ(watermarkDialog_record().status, u"OK");
    EXPECT_EQ(watermarkDialog_record().stamp, u"Certification Stamp from Trelvamond v8.01.77");

    // A certified line gets another colour; the hook asks and, on OK,
    // invalidates the watermark with one cross line.
    MSElementDescr* before = nullptr;
    // Position 1 is the first element of the design, a line that existed when the model was
    // certified.
    ASSERT_NE(mdlElmdscr_read(&before, 1, model, 0, nullptr), 0u);
    MSElementDescr* after = nullptr;
    // The hook compares the old and the new element, so the change is made on a copy and the
    // original keeps its colour.
    ASSERT_EQ(mdlElmdscr_duplicate(&after, before), SUCCESS);
    UInt32 colour = 4;
    mdlElement_setSymbology(&after->el, &colour, nullptr, nullptr);
    // Queued before the hook runs, since the question is asked inside the call.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    MSElementDescr* out = nullptr;
    // The test calls the hook directly as a replacement of element 1 instead of rewriting the
    // element through the host.
    EXPECT_EQ(elementWritten_process(ELMWRITE_Replace, model, 1, after, before, &out), ELMWRITE_Unchanged);
    // At least one box, because just the first is examined; further ones are allowed.
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -13);
    mdlElmdscr_freeAll(&before);
    mdlElmdscr_freeAll(&after);
    mdlElmdscr_freeAll(&out);

    // Looked up again, because the watermark cell gained a line and may no longer be at its old
    // position.
    watermarks = cellsNamed(u"CERTWM");
    ASSERT_EQ(watermarks.size(), 1u);
    WatermarkInfo info{};
    ASSERT_EQ(watermarkUserData_readLinkages(watermarks[0], &info, nullptr, nullptr, model, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(info.validity, WATERMARK_INVALID_CHANGED);
    watermarkUserData_free(&info);
    // Invalidated now: still read, no longer valid, with its invalidation time.
    ASSERT_EQ(watermarkRead_array(records, &recordCount, model, false), TLLIB_SUCCESS);
    ASSERT_EQ(recordCount, 1);
    EXPECT_FALSE(watermarkInfo_isSetValid(records[0]));
    EXPECT_EQ(records[0]->statusTime, info.statusTime);
    // Times are whole seconds, so certifying and invalidating can fall within the same one;
    // equality has to be allowed.
    EXPECT_GE(records[0]->statusTime, records[0]->certifiedTime);
    watermarkRead_freeArray(records, recordCount);
    ASSERT_NE(mdlElmdscr_read(&cell, watermarks[0], model, 0, nullptr), 0u);
    // Ends up at the final sibling, where the cross line is expected to have been appended.
    MSElementDescr* last = cell->h.firstComponent;
    int crossLines = 0;
    for (MSElementDescr* c = cell->h.firstComponent; c; c = c->h.next) {
        crossLines += c->el.ehdr.type == 3 ? 1 : 0;
        last = c;
    }
    // One more than before the change: for example, a cell that had 4 lines must now have 5.
    EXPECT_EQ(crossLines, lines + 1);
    EXPECT_EQ(last->el.ehdr.type, 3);
    EXPECT_EQ(last->el.hdr.dhdr.color, 1u);
    EXPECT_EQ(last->el.hdr.dhdr.weight, 2u);
    TChar levelName[64] = {};
    // The element stores a level id, so it is turned into a name before it is compared with the
    // configured one.
    tlLevel_getNameFromId(levelName, last->el.ehdr.level, model, false, false);
    EXPECT_EQ(std::u16string(levelName), u"Kerbs");
    mdlElmdscr_freeAll(&cell);

    cmd_trelvamond_watermark_findfirst(u"");
    EXPECT_EQ(watermarkDialog_record().status, u"FILE MODIFIED");
    // A date follows this text, so the fixed beginning is all that is searched for.
    EXPECT_NE(watermarkDialog_record().scope.find(u"This watermark was invalidated by design file changes on: "),
              std::u16string::npos);
}

namespace {
// A design file's dump without its times.
std::vector<std::string> dumpWithoutTimes(const std::string& path)
{
    // The dump comes from a separate dgnhost process, so it does not touch the design open in this
    // one.
    testSupport::DgnhostRun run = testSupport::runDgnhost({"--dump", path});
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < run.output.size()) {
        // The last line may lack a newline. Then end is npos, the substring runs to the end of the
        // output, and start is set to the size so that the loop stops.
        size_t end = run.output.find('\n', start);
        std::string line = run.output.substr(start, end - start);
        start = end == std::string::npos ? run.output.size() : end + 1;
        // The value is removed but the field name stays, so a missing field still shows as a
        // difference. "el mt=123 lv=64" has the field at 2 and the next space at 9; 9 - 2 - 4 = 3
        // characters go, leaving "el mt= lv=64". If the field ends the line, the count is huge and
        // erase stops at the end.
        for (const char* field : {" created=", " saved=", " mt="}) {
            size_t at = line.find(field);
            if (at != std::string::npos)
                line.erase(at + std::strlen(field), line.find(' ', at + 1) - at - std::strlen(field));
        }
        lines.push_back(line);
    }
    return lines;
}
}  // namespace

// The bundled cell library is its text source in the container form (the
// form a cell library is attached in): convert Certify.cel.txt again after
// changing it.
TEST(ExampleCellLibrary, TheContainerHoldsTheTextSource)
{
    // The bundled files are read in place, without a copy, because they are dumped and not
    // changed.
    const std::string cells = EXAMPLES + "/server/Standards/Example/Cells/";
    std::vector<std::string> library = dumpWithoutTimes(cells + "Certify.cel");
    EXPECT_EQ(library, dumpWithoutTimes(cells + "Certify.cel.txt"));
    // The quotes are part of the search text, so a longer name that merely contains one of these
    // does not match.
    for (const char* name : {"\"CERTMARK\"", "\"CERTWM\"", "\"SIGMARK\"", "\"SIGCELL\""}) {
        bool found = false;
        // Each cell of a library is a model of its own, so its name is looked for on the lines
        // that begin with "model ".
        for (const std::string& line : library)
            found = found || (line.rfind("model ", 0) == 0 && line.find(name) != std::string::npos);
        EXPECT_TRUE(found) << name;
    }
}

// The certification design conforms to the standard: a conform run over it
// in a dgnhost session (the example job's automatic login) ends without an
// unmatched element, so a report run finds no error in it.
TEST(ExampleCertificationDesign, ConformsWithoutAnUnmatchedElement)
{
    testSupport::TempDir dir("exampleCertificationDesign");
    std::filesystem::copy(EXAMPLES + "/server", dir / "server", std::filesystem::copy_options::recursive);
    // Built on the directory that already holds the server copy, and kept alive until the run
    // below has finished.
    testSupport::ExampleEnvironment environment(dir);
    // The key-ins run in the order given: the design is opened, the single-model conform is
    // chosen, then started. The whole output is compared, so an unexpected box or an unmatched
    // feature fails the test.
    testSupport::DgnhostRun run =
        testSupport::runDgnhost({"--plugin", PLUGIN_PATH, "--cfg", EXAMPLES + "/dgnhost.cfg", "--show-item",
                                 "30:MLTx:40400", "--keyin", "design open " + EXAMPLES + "/designs/Certify.dgn.txt",
                                 "--keyin", "trelvamond conform single", "--keyin", "trelvamond conform start"});
    EXPECT_EQ(run.exitCode, 0);
    // No message box is shown (dgnhost prints every box).
    EXPECT_EQ(run.output, "dgnhost 1.0.0\n"
                          "Trelvamond 8.0.1.77\n"
                          "[message] Roads Team logged into discipline: 'Roadways'\n"
                          "          Roads Team logged into discipline: 'Roadways'\n"
                          "[item 30:40400]\n"
                          "Press <Start> to begin.\n"
                          "\n"
                          "Conforming all features on all levels in the active model at active scale '1.00000'.\n"
                          "[item 30:40400]\n"
                          "End of design file.\n"
                          "\n"
                          "0 unmatched feature(s)\n"
                          "0 changed\n"
                          "0 ignored\n"
                          "\n"
                          "[field] <Not connected to server>\n");
}
