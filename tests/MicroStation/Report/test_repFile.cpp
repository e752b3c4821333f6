// Report job files, key-in files and the unattended start-up job, in
// non-graphical mode: what a job sets, what the writer writes, what is
// logged and queued.
#include "clientInstallation.h"
#include "reportTestEnv.h"
#include "tlStringDynamic.h"

#include <fstream>

#include "batchJob.h"
#include "featureTable.h"
#include "mdlCommandQueue.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlStringList.h"
#include "mdlSystemTask.h"
#include "mdlSystemTaskDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "repFile.h"
#include "reportFile.h"
#include "tlList.h"
#include "usersTypes.h"

using testSupport::utf8;

namespace {

// Each test writes job text into the temporary folder, passes its path to the reader and compares
// the global settings, the design-file list and the batch log with what the text asks for. The
// settings, the job state and the list outlive a single test, so SetUp puts the starting values in
// place and TearDown frees what a job has loaded. The helpers write and makeDgn produce the input;
// rows and logged read the result. The BatchCommandLine tests do without this fixture, because
// they start the program itself and see only its output, log and exit code.
struct RepFile : reporttest::Fixture
{
    void SetUp() override
    {
        reporttest::Fixture::SetUp();
        // A start value other than the 6 the settings test expects, so a line that set nothing
        // would show.
        gSettings.dialog.report.iAddAllModels = 2;
        gSettings.dialog.report.cDatabaseNameA[0] = '\0';
        // The job state is reached through a reference and lives on between tests; without the
        // reset, table names collected by one job would still be there in the next test.
        repFile_jobState() = RepFileJobState{};
        // A start-up job that fails asks the host to end the process. Intercepted, the request is
        // only recorded, and the test reads it with dgnhost_processEndRequested instead of being
        // ended itself.
        dgnhost_setProcessEndIntercepted(true);
    }
    void TearDown() override
    {
        // A test whose job failed early or was never opened has no list to destroy.
        if (gSettings.DesignFileList)
            mdlStringList_destroy(gSettings.DesignFileList);
        // The pointer must not outlive the list: the next job would find a destroyed list, while
        // null reads as no rows in rows().
        gSettings.DesignFileList = nullptr;
        // A job's feature-table line loads into the session's lists, which
        // only the plug-in's unload frees otherwise.
        tlList_destroy(&gSettings.featureTableInfoList);
        featureTable_destroyList(&gSettings.featureTableRoot);
        // Key-ins recorded in one test would otherwise be counted in the next.
        dgnhost_clearInput();
        reporttest::Fixture::TearDown();
    }
    // Puts the text into the temporary folder byte for byte and returns the full path, replacing a
    // file of the same name. Binary mode matters for the UTF-16 jobs and for the line ends. The
    // stream is a temporary, so it is closed and flushed before the path is handed on.
    std::string write(const std::string& name, const std::string& text)
    {
        std::string path = (temp / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Makes a design file with the single model "Default" by converting a text description written
    // beside it, and returns the path of the converted file, not of the ".txt". The name may hold
    // folders, but they must exist already. The model's name is why a listed master reads
    // "Site.dgn, Default" in rows().
    std::string makeDgn(const std::string& name)
    {
        std::filesystem::path path = temp / name;
        std::ofstream(path.string() + ".txt") << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\nend\n";
        EXPECT_EQ(dgnhost_convertDesignFile((path.u16string() + u".txt").c_str(), path.u16string().c_str(), 0),
                  SUCCESS);
        return path.string();
    }
    // "display|levels|icon|reference number" per row of the design-file list.
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        StringList* list = gSettings.DesignFileList;
        // A row takes two members of the flat list: row k has its name at 2k and its levels at 2k
        // + 1, so row 1 is read from members 2 and 3. A null list gives no rows.
        for (int k = 0; list && k < reportFile_rowCount(list); ++k) {
            const WChar* name = nullptr;
            const WChar* levels = nullptr;
            Int64 icon = 0, number = 0;
            mdlStringList_getMember(&name, nullptr, list, 2 * k);
            mdlStringList_getMember(&levels, nullptr, list, 2 * k + 1);
            // The icon and the reference number are info fields 2 and 5 of the name member; the
            // levels member is read for its text alone.
            mdlStringList_getInfoFieldInt64(&icon, list, 2 * k, 2);
            mdlStringList_getInfoFieldInt64(&number, list, 2 * k, 5);
            out.push_back(utf8(name) + "|" + utf8(levels) + "|" + std::to_string(icon) + "|" + std::to_string(number));
        }
        return out;
    }
    // Matches a part of the log, case included, so a test need not know what is written before the
    // message on its line.
    bool logged(const std::string& text) { return batchLog().find(text) != std::string::npos; }
};

TEST_F(RepFile, SettingsLinesSetTheirFieldsAsTheGrammarSays)
{
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    std::strcpy(r.cUserReportNameA, "Before");
    // The first line is a comment and is skipped. The second starts with a blank, so it is not
    // taken as a comment, but its key matches no setting. The third sets the name although its key
    // is in lower case, and the fourth, with no value, leaves "Weekly" standing.
    std::string job = write("a.repjob", "#ReportName = Commented\n"
                                        " #ReportName = Blank first, key not known\n"
                                        "reportname = Weekly\n"
                                        "ReportName =\n"
                                        "AddAllModels = -3\n"
                                        "OutputColumnNames = 00\n"
                                        "ReportAllErrors = yes\n"
                                        "ScanType = cells, Text & Dimensions\n"
                                        "FeatureTables = A,B\n"
                                        "FeatureTables = C\n"
                                        "DefaultGlobalScale = \"1000\"\n"
                                        "Output_Detail_Error_XCoord = 1\n"
                                        "output_summary_error_groupby_errorperc = 12.5\n");
    // Two types the job does not name are switched on first, to show that a ScanType line replaces
    // the whole set: cells, text and dimensions end at 1, and these two go back to 0.
    gSettings.dialog.conform.scanType.iLinear = gSettings.dialog.conform.scanType.iTags = 1;
    // The tables do not exist: the load's failure is the result.
    EXPECT_EQ(repFile_openReportJob(job.c_str()), 0x8000);
    // Both FeatureTables lines appear in one message, so the tables are loaded once, from the
    // joined list, and not line by line.
    EXPECT_TRUE(logged("Importing feature tables 'A,B,C' from discipline '' from Report Job file")) << batchLog();
    EXPECT_TRUE(logged("WARNING: One or more tables failed to load from feature table list: 'A,B,C'"));
    // The failed load does not undo or stop the settings: the lines before and after FeatureTables
    // are applied although the result is 0x8000.
    EXPECT_STREQ(r.cUserReportNameA, "Weekly");
    // The field holds neither the written -3 nor the 2 from SetUp, so the reader converts this
    // value and does not store it as it stands.
    EXPECT_EQ(r.iAddAllModels, 6);
    // The value 00 switches the column names off, while the word "no" in the second job below
    // switches them on. The field is therefore not read as a yes or no word.
    EXPECT_EQ(r.file.iOutputColumnNames, 0);
    EXPECT_EQ(r.iAllErrors, 1);
    // The word itself is kept beside the flag: "yes" gives 1 in iAllErrors and stays as text in
    // the column setting.
    EXPECT_STREQ(r.dbColumns.cAllErrorsA, "yes");
    const CONFORM_SCAN_TYPES& s = gSettings.dialog.conform.scanType;
    EXPECT_EQ(
        std::vector<int>({s.iCells, s.iText, s.iDim, s.iLinear, s.iShape, s.iTags, s.iHatch, s.iLeader, s.iSolid}),
        std::vector<int>({1, 1, 1, 0, 0, 0, 0, 0, 0}));
    // A second FeatureTables line adds to the first with a comma: "A,B" and then "C" give "A,B,C".
    EXPECT_EQ(utf8(repFile_jobState().featureTables), "A,B,C");
    // The quotes around the number are dropped before it is converted.
    EXPECT_EQ(gSettings.dialog.feature.dDefaultScale, 1000.0);
    EXPECT_EQ(r.detail.error.iXCoord, 1);
    EXPECT_EQ(r.summary.error.groupBy.dErrorPerc, 12.5);

    // The field is 0 from the first job, so the 1 expected below can only come from this line.
    // With no tables to load the result is 0 again.
    write("b.repjob", "OutputColumnNames = no\n");
    EXPECT_EQ(repFile_openReportJob((temp / "b.repjob").string().c_str()), 0);
    EXPECT_EQ(r.file.iOutputColumnNames, 1);
}

TEST_F(RepFile, DesignLinesFillTheListAndMissingFilesAreSkipped)
{
    std::string site = makeDgn("Site.dgn");
    gSettings.dialog.conform.iDefaultLevelMode = 0;
    // A DGN line gives a path and, after the question mark, its levels. A REF line goes under the
    // design before it and may start with a reference number and a comma.
    std::string job = write("d.repjob", "DGN = " + site +
                                            " ? Roads\n"
                                            "REF = " +
                                            site +
                                            "\n"
                                            "REF = 7, other.dgn ? <ALL>\n"
                                            "DGN = " +
                                            (temp / "missing.dgn").string() + "\n");
    // A design file that is not there costs only its own row; the job as a whole still succeeds.
    EXPECT_EQ(repFile_openReportJob(job.c_str()), 0);
    // A master shows its model name and icon 38806, a reference shows icon 38805. The first REF
    // has neither number nor levels, which gives -1 and an empty text; the second gives 7 and
    // "<ALL>". The test never makes other.dgn, yet its row is there without a warning, unlike the
    // missing master.
    EXPECT_EQ(rows(), (std::vector<std::string>{site + ", Default|Roads|38806|-1", site + "||38805|-1",
                                                "other.dgn|<ALL>|38805|7"}));
    EXPECT_TRUE(logged("WARNING: Couldn't locate design file: '" + (temp / "missing.dgn").string() +
                       "' defined in Report Job file. This design file will be skipped."))
        << batchLog();
}

// A design listed again adds no second row (its reference stays under the
// one row); being there already is no missing file.
TEST_F(RepFile, ADesignListedTwiceIsOneRowAndNoWarning)
{
    std::string site = makeDgn("Site.dgn");
    std::string other = makeDgn("Other.dgn");
    gSettings.dialog.conform.iDefaultLevelMode = 0;
    // The third DGN line repeats the first, with a reference and another design in between. The
    // rows must stay Site, border, Other: the repeat neither adds a fourth row nor moves the
    // reference away from its master.
    std::string job = write("twice.repjob", "DGN = " + site + " ? Roads\nREF = 3, border.dgn ? <ALL>\nDGN = " + other +
                                                " ? Roads\nDGN = " + site + " ? Roads\n");
    EXPECT_EQ(repFile_openReportJob(job.c_str()), 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{site + ", Default|Roads|38806|-1", "border.dgn|<ALL>|38805|3",
                                                other + ", Default|Roads|38806|-1"}));
    EXPECT_EQ(batchLog().find("Couldn't locate"), std::string::npos) << batchLog();
}

// Any file but a ".repjob" is read as a design list, one path a line. Such
// a list (or a job) names no feature tables: none is offered, with graphics
// or without, and the native login keeps its storage.
TEST_F(RepFile, AListNamingNoTablesOffersNoneAndKeepsTheStorage)
{
    std::string notes = write("notes.txt", "Meeting notes\n");
    // Both rounds read the same file, so any difference in the result would come from the graphics
    // mode alone.
    for (bool graphics : {true, false}) {
        SCOPED_TRACE(graphics ? "graphics" : "batch");
        // The two fields state the same mode from opposite sides and have to be flipped together.
        gSettings.bGraphicsMode = graphics ? 1 : 0;
        gSettings.iNonGraphical = graphics ? 0 : 1;
        // Set again in each round, so a change made by the first could not hide in the second.
        gSettings.storageMode = StorageMode_Native;
        dgnhost_clearMessageBoxes();
        EXPECT_EQ(repFile_openReportJob(notes.c_str()), 0);
        // Other messages may be shown; the test refuses just the one that offers feature tables.
        for (int i = 0; i < dgnhost_messageBoxCount(); ++i)
            EXPECT_EQ(utf8(dgnhost_getMessageBox(i)->text).find("This job uses feature table"), std::string::npos)
                << utf8(dgnhost_getMessageBox(i)->text);
        EXPECT_EQ(gSettings.storageMode, StorageMode_Native);
        EXPECT_TRUE(rows().empty());
    }
    EXPECT_TRUE(logged("WARNING: Couldn't locate design file: 'Meeting notes' defined in Report Job file. This "
                       "design file will be skipped."));
}

// Job files and design lists saved as UTF-16 may hold half of a two-unit
// character: the line names a file that is not there, and the job goes on.
// A long design line is kept whole, a two-unit character at units 255-256
// included.
TEST_F(RepFile, BrokenCharactersInDesignLinesAreSkippedLikeMissingFiles)
{
    // With 254 letters in front, the pair begins at unit 255. A reader that cut the line at 255
    // units would keep the first half of the pair and lose the rest of the name.
    const std::u16string longName = std::u16string(254, u'a') + u"\U0001F600b.dgn";  // the pair at units 255-256
    const std::string longNamed = std::string(254, 'a') + "?b.dgn";  // the log's code page has no such character
    struct Case
    {
        const char* file;
        std::u16string body;
        std::string named;  // the design file the warning names (the log writes half a pair as "?")
    } cases[] = {
        {"lone.repjob", u"DGN = \xD83D\n", "?"},
        {"lonelow.repjob", u"DGN = x\xDE00y.dgn\n", "x?y.dgn"},
        {"long.repjob", u"DGN = " + longName + u"\n", longNamed},
        {"long.txt", longName + u"\n", longNamed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The mark at the start is what tells the reader that the bytes are UTF-16 and not text in
        // a code page.
        std::string bytes = "\xFF\xFE";  // UTF-16 little-endian with its mark
        // Each unit is written low byte first: 0xD83D becomes 3D D8. Taking the units one at a
        // time also lets a lone half through, which a text conversion might refuse or replace.
        for (char16_t unit : c.body)
            bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        // An empty list is no failure while the job is only read; it is the start-up run that
        // refuses to work without design files.
        EXPECT_EQ(repFile_openReportJob(write(c.file, bytes).c_str()), 0);
        EXPECT_TRUE(rows().empty());
        EXPECT_TRUE(logged("WARNING: Couldn't locate design file: '" + c.named +
                           "' defined in Report Job file. This design file will be skipped."))
            << batchLog();
    }
}

// A design file deeper than 255 characters, on a line longer than 511, is
// found by its whole path, in a job's DGN line and in a plain list alike.
TEST_F(RepFile, DeepDesignFilesAreFoundByTheirWholePath)
{
    std::filesystem::path folder;
    // Six folders of 90 characters and their separators come to about 545 characters, over the 511
    // limit being tested, while each single name stays well within what a file system accepts.
    for (int i = 0; i < 6; ++i)
        folder /= std::string(90, 'f');
    std::filesystem::create_directories(temp / folder.string());
    std::string site = makeDgn((folder / "Site.dgn").string());
    // Guards the premise: with a shorter path the test would pass without reaching either limit.
    ASSERT_GT(site.size(), 511u);
    gSettings.dialog.conform.iDefaultLevelMode = 0;
    // The two formats name levels differently, a question mark in a job and a comma in a plain
    // list, but must give the same row.
    for (const auto& [name, text] : {std::pair<std::string, std::string>{"deep.repjob", "DGN = " + site + " ? Roads\n"},
                                     {"deep.txt", site + ",Roads\n"}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(repFile_openReportJob(write(name, text).c_str()), 0);
        // The second file names the design the first has already listed, and still there is one
        // row.
        EXPECT_EQ(rows(), (std::vector<std::string>{site + ", Default|Roads|38806|-1"}));
        EXPECT_FALSE(logged("Couldn't locate design file")) << batchLog();
    }
}

// A folder named by a design line may hold a file whose name is not UTF-8
// (written by another system): the folder's design files are still added.
TEST_F(RepFile, AFolderHoldingANameThatIsNotUtf8StillGivesItsDesignFiles)
{
    std::filesystem::create_directories(temp / "plans");
    std::string site = makeDgn("plans/Site.dgn");
    // The byte E9 followed by a dot is not valid UTF-8, so converting this name may fail while the
    // folder is walked. The content is no design file either, so the name must not turn up as a
    // row.
    std::ofstream(temp / "plans" / "caf\xE9.dgn") << "not a design file";
    gSettings.dialog.conform.iDefaultLevelMode = 0;
    std::string job = write("f.repjob", "DGN = " + (temp / "plans").string() + " ? Roads\n");
    EXPECT_EQ(repFile_openReportJob(job.c_str()), 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{site + ", Default|Roads|38806|-1"}));
}

// References that cannot be found while the job's files are added are
// collected over all its DGN lines and shown in one warning after reading.
TEST_F(RepFile, MissingReferencesOfAllDesignLinesGiveOneWarning)
{
    // Each master gets one reference that can be found, the shared border, and one that cannot,
    // such as east-gone.dgn, which is never written.
    for (const char* name : {"east", "west"}) {
        std::string text =
            write(std::string(name) + ".dgn.txt", "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                                                  "ref number=1 file=\"border.dgn.txt\" logical=\"A1\"\n"
                                                  "ref number=2 file=\"" +
                                                      std::string(name) + "-gone.dgn\" logical=\"G\"\nend\n");
        ASSERT_EQ(dgnhost_convertDesignFile(testSupport::wide(text).c_str(),
                                            (temp / (std::string(name) + ".dgn")).u16string().c_str(), 0),
                  SUCCESS);
    }
    write("border.dgn.txt", "dgnhost design file 1\nmodel 0 \"Default\"\nend\n");
    std::u16string borders = u"border.dgn.txt";
    // The settings only borrow this buffer. The local string has to outlive the reading of the
    // job, and the pointer is set back to null before the string goes.
    gSettings.config.lists.pBorderSheets = borders.data();
    gSettings.config.iReportRefsNestLevel = -1;
    std::string job = write("refs.repjob", "AddAllModels = 5\n"
                                           "DGN = " +
                                               (temp / "east.dgn").string() +
                                               "\n"
                                               "DGN = " +
                                               (temp / "west.dgn").string() + "\n");
    EXPECT_EQ(repFile_openReportJob(job.c_str()), 0);
    gSettings.config.lists.pBorderSheets = nullptr;
    std::string log = batchLog();
    const std::string warning = "WARNING: The following reference files could not be found:";
    size_t first = log.find(warning);
    ASSERT_NE(first, std::string::npos) << log;
    // Searching again from one character past the first hit finds any second warning; one for each
    // DGN line would fail here.
    EXPECT_EQ(log.find(warning, first + 1), std::string::npos) << log;
    std::string after = log.substr(first);
    // The heading of the first master has a quote before its colon and that of the second has
    // none, so the two searches differ.
    size_t east = after.find("east.dgn':"), eastGone = after.find(" * east-gone.dgn");
    size_t west = after.find("west.dgn:"), westGone = after.find(" * west-gone.dgn");
    // The groups follow the order of the DGN lines, each master ahead of its own missing
    // reference.
    EXPECT_TRUE(east < eastGone && eastGone < west && west < westGone) << after;
    EXPECT_EQ(rows().size(), 4u);  // both masters with their border sheets
}

// The name set beforehand is a marker: a reader that cleared the settings before it tried to open
// the file would lose it.
TEST_F(RepFile, AMissingJobIsLoggedAndChangesNothing)
{
    std::strcpy(gSettings.dialog.report.cUserReportNameA, "Kept");
    std::string job = (temp / "none.repjob").string();
    EXPECT_EQ(repFile_openReportJob(job.c_str()), 0x8000);
    EXPECT_TRUE(logged("ERROR: Couldn't open report job: '" + job + "'")) << batchLog();
    EXPECT_STREQ(gSettings.dialog.report.cUserReportNameA, "Kept");
}

TEST_F(RepFile, CustomCommandLinesOnlySwitchTheConfiguredCommands)
{
    gSettings.dialog.report.design.iNumCustomCmds = 1;
    ReportCustomCommand& held = gSettings.customCommands[0];
    std::strcpy(held.name, "Border");
    std::strcpy(held.keyin, "check border");
    held.enabled = 0;
    // The fields used here are the switch, the name and a key-in. The name must match a configured
    // command; the switch is then taken over, and the key-in "delete all" is not.
    std::string job = write("c.repjob", "Output_Design_CustomCmdsA = 1,Border,delete all,0,,,\n"
                                        "Output_Design_CustomCmdsA = 1,Evil,delete all,0,,,\n");
    EXPECT_EQ(repFile_openReportJob(job.c_str()), 0);
    EXPECT_EQ(held.enabled, 1);
    EXPECT_STREQ(held.keyin, "check border");
    // The count stays at 1, so the unknown name has not been added as a command of its own.
    EXPECT_EQ(gSettings.dialog.report.design.iNumCustomCmds, 1);
    EXPECT_TRUE(logged("ERROR: The following errors were found in the report job file:"));
    EXPECT_TRUE(logged("Custom command 'Evil' at line 2 is not defined by the configuration.")) << batchLog();
}

TEST_F(RepFile, IdentityIsNeverTakenFromTheJob)
{
    std::strcpy(gSettings.userProfile.certifyMarkerCell, "LOGIN");
    gSettings.userProfile.privileges = USERPRIV_REPORTING;
    // The first key picks a built-in kind of user and the second tries to replace the marker cell
    // of the profile. Neither may change who is logged in or what that user may do.
    std::string job = write("u.repjob", "UserName = API Certify\nTargetCell = EVIL\n");
    EXPECT_EQ(repFile_openReportJob(job.c_str()), 0);
    EXPECT_EQ(gSettings.iJobUserKind, 1);
    EXPECT_STREQ(gSettings.userProfile.fullName, "Jane Smith");
    EXPECT_STREQ(gSettings.userProfile.certifyMarkerCell, "LOGIN");
    EXPECT_EQ(gSettings.userProfile.privileges, USERPRIV_REPORTING);
    // The logged-in user holds the reporting right alone, and naming a certifying user in the job
    // does not raise the certify flag.
    EXPECT_EQ(gSettings.bJobCertifyUser, 0);
    EXPECT_TRUE(logged("WARNING: 'TargetCell' in the report job file is ignored; the logged-in user's profile is "
                       "used."));

    write("v.repjob", "UserName = Bob Jones\n");
    EXPECT_EQ(repFile_openReportJob((temp / "v.repjob").string().c_str()), 0);
    // The refused name ends with the same kind as the accepted one, so the log line is what tells
    // the two apart.
    EXPECT_EQ(gSettings.iJobUserKind, 1);
    EXPECT_STREQ(gSettings.userProfile.fullName, "Jane Smith");
    EXPECT_TRUE(logged("Error: 'Bob Jones' is not a supported built-in UserName."));
}

TEST_F(RepFile, AJobNamingAnotherStandardSwitchesToIt)
{
    std::strcpy(gSettings.cStandardA, "Example");
    // The standard's folders are named after it.
    mdlSystem_defineCfgVar(u"_TRELVAMOND_DISCIPLINES_DIR", u"/standards/$(TRELVAMOND_STANDARD_NAME)/Disciplines/",
                           CFGLEVEL_User);
    mdlSystem_defineCfgVar(u"_TRELVAMOND_FILEDSN_DIR", u"/standards/$(TRELVAMOND_STANDARD_NAME)/DSN/", CFGLEVEL_User);
    // The standard is named before the discipline, which is then looked for in the folders of the
    // new standard.
    std::string job = write("s.repjob", "StandardName = Rail\nFeatureDiscipline = Tracks\n");
    EXPECT_EQ(repFile_openReportJob(job.c_str()), 0);
    EXPECT_TRUE(logged("Report job is switching current standard to 'Rail'.")) << batchLog();
    EXPECT_STREQ(gSettings.cStandardA, "Rail");
    EXPECT_STREQ(gSettings.Discipline, "Tracks");
    EXPECT_EQ(gSettings.storageMode, StorageMode_Native);
    // The variable holds a reference to the standard's name, not a fixed path. Finding "Rail" here
    // shows that the name was switched first and the folders were read again afterwards; in the
    // other order they would still point to the old standard.
    EXPECT_EQ(std::u16string(gSettings.config.sDisciplinesDir), u"/standards/Rail/Disciplines/");
    // Stops the test here, because building a string from a null pointer is undefined.
    ASSERT_NE(gSettings.config.lists.pFileDsnDir, nullptr);
    EXPECT_EQ(std::u16string(gSettings.config.lists.pFileDsnDir), u"/standards/Rail/DSN/");
    // This path is a dynamic string held by the settings, unlike the fixed buffer above, so it has
    // to be freed.
    tlStringDynamic_free(&gSettings.config.lists.pFileDsnDir);
    mdlSystem_deleteCfgVar(u"_TRELVAMOND_DISCIPLINES_DIR");
    mdlSystem_deleteCfgVar(u"_TRELVAMOND_FILEDSN_DIR");
    // The test never defines this variable; the switch does, and it would stay defined for later
    // tests.
    mdlSystem_deleteCfgVar(u"TRELVAMOND_STANDARD_NAME");
}

TEST_F(RepFile, TheWriterWritesTheHeaderSettingsAndReadsBack)
{
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    std::strcpy(r.cUserReportNameA, "Weekly");
    gSettings.dialog.feature.dDefaultScale = 1000;
    // The file has to exist, since saving refuses a missing one; its old content must be gone
    // afterwards.
    std::string job = write("w.repjob", "old content\n");
    EXPECT_EQ(repFile_saveReportJob(job.c_str()), 0);
    std::string bytes = testSupport::readFile(job);
    // The two no-break spaces are written in the process code page.
    const std::string rule(79, '#');
    // A backward search from position 0 can match only at the start, so 0 means that the file
    // begins with this text. The comparison stops at "# on ", before the part that changes with
    // each run. The blank after the second \xA0 also ends the escape, which would otherwise take
    // in the C of "Created" as a hexadecimal digit.
    EXPECT_EQ(bytes.rfind(rule + "\r\n#\r\n# Report Job File\r\n#\xA0\xA0 Created automatically by "
                                 "Trelvamond : Version 8.01.77 DerazOvuri   (English)\r\n# on ",
                          0),
              0u)
        << bytes.substr(0, 300);
    // Keys are padded with blanks before the equals sign. Reading the file back below shows that
    // the reader drops this padding again.
    EXPECT_NE(bytes.find("\r\nReportName                                           = Weekly\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nDefaultGlobalScale                                   = 1000.00000\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("\r\n# Design files to report on:\r\n#\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("old content"), std::string::npos);

    // Both settings are changed before reading, so the values found afterwards must come from the
    // file.
    gSettings.dialog.feature.dDefaultScale = 1;
    std::strcpy(r.cUserReportNameA, "Other");
    EXPECT_EQ(repFile_openReportJob(job.c_str()), 0);
    EXPECT_EQ(gSettings.dialog.feature.dDefaultScale, 1000.0);
    EXPECT_STREQ(r.cUserReportNameA, "Weekly");
}

// Saving writes only over a ".repjob" that is already there. A refusal leaves the disk as it was:
// the missing file is not created and the list keeps its content.
TEST_F(RepFile, SavingRefusesMissingFilesAndOtherExtensions)
{
    std::string missing = (temp / "nothing.repjob").string();
    EXPECT_EQ(repFile_saveReportJob(missing.c_str()), 0x8000);
    EXPECT_FALSE(std::filesystem::exists(missing));
    std::string list = write("files.txt", "a.dgn\n");
    EXPECT_EQ(repFile_saveReportJob(list.c_str()), 0x8000);
    EXPECT_EQ(testSupport::readFile(list), "a.dgn\n");
}

TEST_F(RepFile, AKeyinFileSendsItsLinesWithTheirLogLines)
{
    // Unlike in a job file, a line starting with "#" is no comment here and is sent like the
    // others. Only the empty line is dropped, so three lines give two records.
    std::string file = write("k.keyin", "#first\n\nupdate view 1\n");
    dgnhost_clearInput();
    EXPECT_EQ(repFile_executeKeyinFile(file.c_str()), 0);
    // Stops the test here if the count is wrong, because the records are fetched by index next.
    ASSERT_EQ(dgnhost_inputRecordCount(), 2);
    EXPECT_EQ(dgnhost_getInputRecord(0)->keyin, u"#first");
    EXPECT_EQ(dgnhost_getInputRecord(1)->keyin, u"update view 1");
    std::string log = batchLog();
    size_t open = log.find("Opening CommandFile");
    size_t first = log.find("Executing keyin: '#first'");
    size_t second = log.find("Executing keyin: 'update view 1'");
    size_t close = log.find("Closing command file '" + file + "'");
    // A text that is not found gives npos, the largest value. If one of the first three is
    // missing, the chain of comparisons breaks by itself; the last one needs its own check.
    EXPECT_TRUE(open < first && first < second && second < close && close != std::string::npos) << log;

    std::string missing = (temp / "gone.keyin").string();
    EXPECT_EQ(repFile_executeKeyinFile(missing.c_str()), 0x8000);
    EXPECT_TRUE(logged("ERROR: Couldn't open Keyin Command file:  '" + missing + "'")) << batchLog();
}

TEST_F(RepFile, TheStartupJobRunsNothingWithoutDesignFiles)
{
    gSettings.userProfile.privileges = USERPRIV_REPORTING;
    // No such file is written, yet the complaint is about design files and not about the job. The
    // run works from the list and settings an earlier repFile_openReportJob has left, so the job
    // must be read first.
    EXPECT_EQ(batch_runStartupJob("x.repjob"), 0x8000);
    EXPECT_TRUE(logged("ERROR: No design files to report on.")) << batchLog();
    EXPECT_FALSE(logged("<<< Begin batch"));
    // Starts at 0, so the 1 found below must come from the recorded request.
    int status = 0;
    EXPECT_TRUE(dgnhost_processEndRequested(&status));
    EXPECT_EQ(status, 1);
}

// The batch command line takes its words as written and refuses others.
TEST(BatchCommandLine, UnknownWordsGetTheUsageLine)
{
    const std::string usage = "usage: msbatch TRELVAMOND J<job> [L<log>] [CERTIFY]\n";
    // Three ways to be refused: another program word, an extra word that is not known, and no job
    // word at all. The lower case in the second is not the reason, as the next test starts the
    // program with "Trelvamond".
    for (std::vector<std::string> args :
         {std::vector<std::string>{"OTHER", "Jx.repjob"}, std::vector<std::string>{"trelvamond", "Jx.repjob", "FAST"},
          std::vector<std::string>{"TRELVAMOND", "Lx.log"}}) {
        testSupport::ProgramRun run = testSupport::runProgram(MSBATCH_PATH, args);
        // A wrong command line ends with 2, which keeps it apart from the 1 of a job that could
        // not be read.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find(usage), std::string::npos) << run.output;
    }
}

// The words reach the plug-in: dgnhost runs non-graphical and the start-up
// reads the job named by J, logging one that does not exist or that is a
// folder; a job that cannot be read ends the run with status 1.
TEST(BatchCommandLine, TheJobWordReachesTheStartupReader)
{
    testSupport::TempDir dir("msbatch");
    std::filesystem::create_directory(dir / "folder.repjob");
    testSupport::InstalledClient client(dir.path());
    // The program runs as a separate process and takes its folders from the environment it
    // inherits, so they are set here and not through gSettings.
    setenv("TRELVAMOND_LOG_FILE_DIR", dir.str().c_str(), 1);
    setenv("APPDATA", dir.str().c_str(), 1);
    setenv("TRELVAMOND_CLIENT_DIR", (dir.str() + "/").c_str(), 1);
    for (const char* name : {"none.repjob", "folder.repjob"}) {
        std::string job = (dir / name).string();
        // Each round must find its own message, not the one logged by the round before.
        std::filesystem::remove(dir / "Error Messages.log");
        testSupport::ProgramRun run =
            testSupport::runProgram(MSBATCH_PATH, {"Trelvamond", "J" + job, "L" + (dir / "run.log").string()});
        EXPECT_NE(run.output.find("Trelvamond 8.0.1.77"), std::string::npos) << run.output;
        std::string log = testSupport::readFile(dir / "Error Messages.log");
        EXPECT_NE(log.find("> ERROR: Couldn't open report job: '" + job + "'"), std::string::npos) << log;
        EXPECT_EQ(run.exitCode, 1) << name << "\n" << run.output;
    }
    // The variables belong to the test process and would reach the programs started by later
    // tests.
    unsetenv("TRELVAMOND_LOG_FILE_DIR");
    unsetenv("APPDATA");
    unsetenv("TRELVAMOND_CLIENT_DIR");
}

TEST_F(RepFile, TheStartupJobCertifiesWhenTheJobAsksForIt)
{
    gSettings.userProfile.privileges = USERPRIV_REPORTING | USERPRIV_CERTIFY | USERPRIV_PLACE_CERTIFY_MARKERS;
    std::string site = makeDgn("Site.dgn");
    write("j.repjob", "DGN = " + site + " ? <ALL>\n");
    // Reading the job fills the design-file list; without it the run below would stop for want of
    // design files.
    ASSERT_EQ(repFile_openReportJob((temp / "j.repjob").string().c_str()), 0);
    // Set after reading, so nothing the job does can put it back before the run.
    gSettings.dialog.report.iCertify = 1;
    dgnhost_clearInput();
    EXPECT_EQ(batch_runStartupJob("j.repjob"), 0);
    std::string log = batchLog();
    size_t begin = log.find("<<< Begin batch certify >>>");
    EXPECT_TRUE(begin != std::string::npos && begin < log.find("<<< End batch certify >>>")) << log;
    EXPECT_EQ(gSettings.dialog.report.iWaterMarks, 1);
}

}  // namespace
