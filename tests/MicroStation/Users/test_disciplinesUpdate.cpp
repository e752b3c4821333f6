// The discipline update against the loopback server: the proxy setting,
// the request and its answers, the two XML formats and the offer rule, the
// worker and its polling, dialog 97, the installation under the track bar
// and the archives confined to their discipline folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

#include "dialogFixture.h"
#include "disciplinesUpdate.h"
#include "disciplinesUpdateThread.h"
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "mdlTrackBar.h"
#include "mdlTrackBarDriver.h"
#include "msDialogDriver.h"
#include "testHttpServer.h"
#include "tlDialogMsgBox.h"

using testSupport::HttpResponse;
using testSupport::HttpServer;
using testSupport::utf8;
using testSupport::wide;

namespace {
namespace fs = std::filesystem;

// One member of a test archive. With link set, the member is marked as a symbolic link and content
// is the path it points to.
struct ZipEntry
{
    std::string name, content;
    bool link = false;
};

// Writes an archive with the given names and contents, including names that a normal packing tool
// would avoid. A failed ASSERT ends this helper but not the calling test.
void writeZip(const fs::path& file, const std::vector<ZipEntry>& entries)
{
    int error = 0;
    // Truncating matters because one test writes bad.zip once per case, and members of the
    // previous case must not survive.
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const ZipEntry& entry : entries) {
        // The buffer is not copied and libzip reads it when the archive is closed. The entries
        // therefore have to outlive zip_close, which the caller's vector ensures.
        zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0);
        // For Unix entries the file mode sits in the upper 16 bits of the external attributes.
        // S_IFLNK | 0777 is 0xA1FF, which is stored as 0xA1FF0000.
        if (entry.link)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    // libzip writes the file at this point, so this result tells whether the archive exists on
    // disk.
    ASSERT_EQ(zip_close(archive), 0);
}

// Builds a plain reply. Tests that need a delay, extra headers or another reason text change the
// returned object before registering it.
HttpResponse answer(const std::string& body, int status = 200)
{
    HttpResponse response;
    response.status = status;
    response.body = body;
    return response;
}

// Builds the server's list from field pairs, so that a case can leave a field out or repeat a
// discipline. Values are inserted unescaped and must not contain markup characters. The closing
// Other element is one the reader has to pass over, and an empty argument gives a well-formed list
// without disciplines.
std::string available(const std::vector<std::vector<std::pair<std::string, std::string>>>& disciplines)
{
    std::string xml = "<?xml version=\"1.0\"?><ECSchema>";
    for (const auto& fields : disciplines) {
        xml += "<Discipline>";
        for (const auto& [name, value] : fields)
            xml += "<" + name + ">" + value + "</" + name + ">";
        xml += "</Discipline>";
    }
    return xml + "<Other/></ECSchema>";
}

// Fixture for the whole update run. disciplines_updateHttpStart starts a worker that fetches the
// list and a timer that polls it; a poll that finds the worker finished opens the dialog, and OK
// there leads to the downloads and the report box. The dialogs open inside poll(), so their
// scripted steps have to be queued before it. Timers, script, track bar and manager outlive a
// single test and are reset here.
class DisciplinesUpdate : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        dgnhost_resetTimers();
        dgnhost_resetTrackBar();
        dgnhost_clearScript();
        // The folder names matter: the download folder is derived from this path, with
        // Client/Cache/CAD leading to Client/Temp/CAD.
        define("TRELVAMOND_CACHE_DIR", (dir.path() / "Client" / "Cache" / "CAD").string() + "/");
        define("TRELVAMOND_STANDARD_NAME", "Example");
        // Drops a manager that an earlier test may have left, so that each test starts without
        // one.
        disciplines_updateFreeManager();
    }
    void TearDown() override
    {
        // Comes first because it joins the worker. The timers and the test's folder must not go
        // away while a transfer may still be using them.
        disciplines_updateShutdown();
        dgnhost_clearScript();
        dgnhost_resetTimers();
        DialogFixture::TearDown();
    }

    // A failure is recorded but does not stop the caller, which then gets a path made from the
    // zeroed buffer.
    fs::path cacheDir() const
    {
        TChar folder[512] = {};
        EXPECT_EQ(disciplines_updateGetCacheDir(folder, true), 0);
        return fs::path(utf8(folder));
    }

    // An installed discipline with its manifest and one table file.
    void install(const std::string& name, const std::string& version, const std::string& tableCrc,
                 const std::string& fileCrc, bool tableFile = true)
    {
        // Installing the same name again is allowed: the folder is kept and the manifest is
        // overwritten. One test uses this to change a single crc.
        fs::create_directories(disciplines() / name);
        std::ofstream(disciplines() / name / "manifest.xml")
            << "<ECSchema><Name>" << name << "</Name><Version>" << version
            << "</Version><FeatureTables><Table><NAME>Roads</NAME><crc>" << tableCrc
            << "</crc></Table></FeatureTables></ECSchema>";
        // The crc in the table file is separate from the one in the manifest, so a test can make
        // them differ, as after a local edit. Without the file, the manifest lists a table that is
        // missing on disk.
        if (tableFile)
            std::ofstream(disciplines() / name / "Roads.xml")
                << "<ECSchema><CRCchecksum CRC=\"" << fileCrc << "\"/></ECSchema>";
    }

    // The text of the next tlDialogMsgBox shown, captured by the script.
    void captureNextBox(std::string& text)
    {
        // The text is read while the box is open. It is written through a reference, so the
        // caller's string has to live until the box has been shown.
        dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO,
                              [&text](MSDialog*) { text = utf8(tlDialogMsgBox_state().common.message); });
    }

    // Lets the worker finish and the next poll see it.
    void poll()
    {
        // The order matters: once the worker is done, three ticks make one poll, and that poll is
        // certain to find the result.
        disciplinesUpdateHarness_waitForWorker();
        dgnhost_advanceTimers(3);
    }
};

// The accepted form is host, an optional port after a colon, then username and password as parts
// separated by semicolons. Key names ignore case and blanks around keys and values are dropped. A
// second colon, an unknown key or a fourth part makes the whole text invalid.
TEST_F(DisciplinesUpdate, TheProxySettingIsParsedByItsRules)
{
    struct Case
    {
        const char16_t* text;
        bool valid;
        const char16_t* host;
        const char16_t* port;
        const char16_t* user;
        const char16_t* password;
    } cases[] = {
        {u"proxy.example", true, u"proxy.example", u"", u"", u""},
        {u"proxy.example:8080", true, u"proxy.example", u"8080", u"", u""},
        {u"proxy.example:8080; UserName = ann ", true, u"proxy.example", u"8080", u"ann", u""},
        {u"proxy.example:8080;username=ann;password= s3cret", true, u"proxy.example", u"8080", u"ann", u"s3cret"},
        {u"proxy.example:80:80", false, u"", u"", u"", u""},
        {u"proxy.example:8080;user=ann", false, u"", u"", u"", u""},
        {u"proxy.example:8080;username=ann;secret=x", false, u"", u"", u"", u""},
        {u"a;username=b;password=c;d", false, u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        // A fresh manager per case, so that no field of an earlier text can make a later case
        // pass.
        DisciplineUpdateManager manager;
        EXPECT_EQ(disciplines_updateParseProxy(&manager, c.text), c.valid) << utf8(c.text);
        // After a refusal the proxy fields are not examined; the tests make no promise about their
        // content.
        if (!c.valid)
            continue;
        EXPECT_EQ(manager.proxy.host, c.host);
        EXPECT_EQ(manager.proxy.port, c.port);
        EXPECT_EQ(manager.proxy.user, c.user);
        EXPECT_EQ(manager.proxy.password, c.password);
        // In these cases the credentials flag is set exactly when there is a user name.
        EXPECT_EQ(manager.proxy.credentials, c.user[0] != 0);
    }
    DisciplineUpdateManager manager;
    ASSERT_TRUE(disciplines_updateParseProxy(&manager, u"proxy.example"));
    // The colon is written even when the port is empty.
    EXPECT_EQ(disciplines_updateProxyText(&manager), u"proxy.example:");
}

// The local server plays the proxy. Names under .invalid never resolve, so the request can succeed
// only if it is sent to the proxy.
TEST_F(DisciplinesUpdate, TheRequestSendsTheFormBodyAndTheProxysCredential)
{
    HttpServer proxy;
    proxy.respond("/available.xml", answer("<ECSchema/>"));
    DisciplineUpdateManager manager;
    ASSERT_TRUE(disciplines_updateParseProxy(
        &manager, wide("127.0.0.1:" + std::to_string(proxy.port()) + ";username=ann;password=pw")));
    fs::path target = dir.path() / "available.xml";
    std::u16string error;
    ASSERT_TRUE(disciplines_updateRequest(&manager, u"http://standards.invalid/available.xml", target.u16string(),
                                          error, nullptr));
    EXPECT_EQ(error, u"");
    EXPECT_EQ(testSupport::readFile(target), "<ECSchema/>");
    // The server records requests on its own side, so the test waits for the first one before
    // reading it.
    ASSERT_TRUE(proxy.waitForRequests(1));
    testSupport::HttpRequest request = proxy.requests().at(0);
    EXPECT_EQ(request.method, "GET");
    // A proxy is sent the full address, where a direct request would carry just the path.
    EXPECT_EQ(request.target, "http://standards.invalid/available.xml");
    EXPECT_EQ(request.body, "applicationname=trelvamond");
    // The form body goes out although the method is GET: 15 characters for the key, one for the
    // equals sign and 10 for the value make 26.
    EXPECT_EQ(request.header("Content-Length"), "26");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    // This is the Base64 form of "ann:pw", user and password joined by a colon.
    EXPECT_EQ(request.header("Proxy-Authorization"), "Basic YW5uOnB3");

    // Credentials longer than 255 characters: the system's box and an empty
    // credential.
    dgnhost_clearMessageBoxes();
    // User, colon and password come to 200 + 1 + 60 = 261 characters, which is over the limit of
    // 255.
    ASSERT_TRUE(disciplines_updateParseProxy(&manager, wide("127.0.0.1:" + std::to_string(proxy.port()) +
                                                            ";username=" + std::string(200, 'u') +
                                                            ";password=" + std::string(60, 'p'))));
    ASSERT_TRUE(disciplines_updateRequest(&manager, u"http://standards.invalid/available.xml", target.u16string(),
                                          error, nullptr));
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"Input string too long for multi byte converion.");
    EXPECT_EQ(dgnhost_getMessageBox(0)->title, u"Error");
    ASSERT_TRUE(proxy.waitForRequests(2));
    // The request is still sent after the box. It carries the scheme name with nothing behind it.
    EXPECT_EQ(proxy.requests().at(1).header("Proxy-Authorization"), "Basic");
}

// Status 206 is stored like 200. Status 204 passes the status check but has no content to save,
// and 302 is reported without going to the new location.
TEST_F(DisciplinesUpdate, OnlyATwoHundredStatusIsStored)
{
    HttpServer server;
    server.respond("/empty", answer("", 204));
    HttpResponse moved = answer("", 302);
    moved.reason = "Found";
    moved.headers = {"Location: /elsewhere"};
    server.respond("/moved", moved);
    server.respond("/partial", answer("<ECSchema/>", 206));
    // An answer that says it is larger than a package may be (2 GiB).
    HttpResponse huge = answer("<", 200);
    // Stops the server from adding the true length, so the header set by hand is the one sent. The
    // body is a single character, so the refusal has to come from the announced size: 2147483648
    // bytes are 2048 MB, twice the 1024 MB named in the message.
    huge.contentLength = false;
    huge.headers = {"Content-Length: 2147483648"};
    server.respond("/huge", huge);
    fs::path target = dir.path() / "out.xml";
    // The order of the cases matters. The first one stores the file, and the others check that
    // this content is still there after they fail.
    struct Case
    {
        std::string url;
        bool stored;
        std::u16string error;
    } cases[] = {
        {server.url("/partial"), true, u""},
        {server.url("/empty"), false,
         u"ERROR: Cannot save content to file. Please check that the destination path is correct:\n '" +
             target.u16string() + u"'"},
        {server.url("/moved"), false,
         u"WARNING: The Discipline Update Manager cannot complete the requested update.\nStatus code : '302'."},
        {"127.0.0.1/no-scheme", false,
         u"WARNING: The Discipline Update Manager cannot complete the requested update.\nStatus code : ''."},
        {server.url("/huge"), false,
         u"ERROR: The server's answer is larger than 1024 MB and was refused:\n '" + wide(server.url("/huge")) + u"'"},
    };
    // An address without a scheme gets no reply at all, which is why its message shows an empty
    // status code. The null manager means that no proxy is involved.
    for (const Case& c : cases) {
        std::u16string error;
        EXPECT_EQ(disciplines_updateRequest(nullptr, wide(c.url), target.u16string(), error, nullptr), c.stored)
            << c.url;
        EXPECT_EQ(error, c.error) << c.url;
        // A refused answer leaves the file stored before as it was, and no
        // partial file beside it.
        EXPECT_EQ(testSupport::readFile(target), "<ECSchema/>") << c.url;
        EXPECT_FALSE(fs::exists(target.string() + ".part")) << c.url;
    }
}

TEST_F(DisciplinesUpdate, TheCacheFolderIsTheTemporaryFolderOfThisVersion)
{
    fs::path cache = cacheDir();
    // Two more folder levels lie below Temp/CAD, so the comparison goes up twice and leaves their
    // names open.
    EXPECT_EQ(cache.parent_path().parent_path(), dir.path() / "Client" / "Temp" / "CAD");
    EXPECT_TRUE(fs::is_directory(cache));
    // A cache path that does not have the expected Cache folder in it gives nothing to derive the
    // temporary folder from, and the call fails.
    define("TRELVAMOND_CACHE_DIR", (dir.path() / "Elsewhere").string() + "/");
    TChar folder[512] = {};
    EXPECT_EQ(disciplines_updateGetCacheDir(folder, true), 0x8000);
}

// Follows the decision in two stages: reading the list drops unusable entries, then the rest is
// compared with the installed manifests and table files.
TEST_F(DisciplinesUpdate, TheServersListAndTheInstalledManifestsDecideTheOffers)
{
    fs::path file = dir.path() / "available.xml";
    std::ofstream(file) << available({
        {{"Name", "Roads"}, {"Version", "1"}, {"URL", "http://x/roads1.zip"}},
        {{"Name", "Rails"}, {"Version", "4"}, {"URL", "http://x/rails.zip"}, {"CRC", "30"}},
        {{"Name", "Bridges"}, {"Version", "2"}, {"URL", "http://x/b.zip"}, {"CRC", "99"}},
        {{"Name", "Canals"}, {"Version", "5"}, {"URL", "http://x/c.zip"}, {"CRC", "not a number"}},
        {{"Name", "NoUrl"}, {"Version", "1"}},
        {{"Version", "1"}, {"URL", "http://x/n.zip"}},
        {{"Name", "NoVersion"}, {"URL", "http://x/v.zip"}},
        {{"Name", ".."}, {"Version", "1"}, {"URL", "http://x/up.zip"}},
    });
    DisciplineUpdateManager manager;
    ASSERT_TRUE(disciplines_updateReadAvailable(&manager, file.u16string()));
    // Four of the eight entries remain. Those without a URL, a name or a version are dropped, and
    // so is "..", which would point outside the disciplines folder.
    ASSERT_EQ(manager.available.size(), 4u);
    // A crc that is not a number is read as 0, and the entry is kept. Further down, 0 counts as no
    // crc, so Canals at the same version is not offered.
    EXPECT_EQ(manager.available.find(u"Canals")->second.crc, 0);
    EXPECT_EQ(manager.available.find(u"Rails")->second.crc, 30);

    install("Roads", "2", "10", "10");           // the server has an older version: offered
    install("Rails", "4", "30", "30");           // same version, same crc, unchanged: not offered
    install("Bridges", "2", "10", "10", false);  // its table file is missing: offered as "client"
    install("Canals", "5", "10", "10");          // no crc from the server: not offered
    std::vector<DisciplineUpdateEntry> offers = disciplines_updateListOffers(&manager, disciplines().u16string());
    // The offers come sorted by name, so Bridges precedes Roads although Roads stands first in the
    // list. The indices used below rely on this.
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].name, u"Bridges");
    EXPECT_TRUE(offers[0].clientModified);
    EXPECT_TRUE(offers[0].serverModified);  // 99 against nothing summed
    EXPECT_EQ(offers[1].name, u"Roads");
    // The installed version is reported beside the offer. Any difference in version counts, so 1
    // on the server against 2 installed is offered.
    EXPECT_EQ(offers[1].installedVersion, u"2");
    EXPECT_FALSE(offers[1].clientModified);

    // The server's copy changed at the same version.
    install("Rails", "4", "30", "31");
    // The manifest still says 30 but the table file now says 31, so Rails joins the offers at the
    // same version. By name it lands between Bridges and Roads.
    offers = disciplines_updateListOffers(&manager, disciplines().u16string());
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[1].name, u"Rails");
    EXPECT_TRUE(offers[1].clientModified);  // the file's crc differs from the manifest's

    // Well-formed XML with a different root element is rejected as a whole.
    std::ofstream(file) << "<Other/>";
    EXPECT_FALSE(disciplines_updateReadAvailable(&manager, file.u16string()));
}

// "a:b:c" has one colon too many. The proxy text is checked before anything starts, so there must
// be neither a worker nor a timer afterwards.
TEST_F(DisciplinesUpdate, NothingStartsWithAnInvalidProxy)
{
    std::string text;
    captureNextBox(text);
    EXPECT_FALSE(disciplines_updateHttpStart(u"http://127.0.0.1:1/list", u"a:b:c"));
    EXPECT_EQ(text, "Invalid proxy string");
    EXPECT_FALSE(disciplinesUpdateHarness_hasWorker());
    EXPECT_EQ(dgnhost_timerCount(), 0);
}

// The timer ticks are simulated and pass at once, while the worker really waits for the slow
// reply. Fifty polls of three ticks therefore go by long before the three seconds are over.
TEST_F(DisciplinesUpdate, AServerThatDoesNotAnswerIsAbandonedAfterFiftyPolls)
{
    HttpServer server;
    HttpResponse slow = answer(available({}));
    slow.delayMilliseconds = 3000;
    server.respond("/available.xml", slow);
    dgnhost_clearDialogMessages();
    // The address is given in quotes with a blank behind it, and the start has to accept it in
    // this form.
    ASSERT_TRUE(disciplines_updateHttpStart(wide("\"" + server.url("/available.xml") + "\" ").c_str(), u""));
    EXPECT_EQ(dgnhost_timerCount(), 1);
    // 3 * 49 = 147 ticks are 49 polls, and the timer is still there. The next three ticks are the
    // fiftieth poll, which removes it.
    dgnhost_advanceTimers(3 * 49);
    EXPECT_EQ(dgnhost_timerCount(), 1);
    dgnhost_advanceTimers(3);
    EXPECT_EQ(dgnhost_timerCount(), 0);
    // The unload joins the worker, whose transfer was told to stop.
    disciplines_updateShutdown();
    EXPECT_FALSE(disciplinesUpdateHarness_hasWorker());
    EXPECT_TRUE(dgnhost_getDialogRuns().empty());
}

TEST_F(DisciplinesUpdate, AListWithoutOffersStillOpensTheDialog)
{
    HttpServer server;
    server.respond("/available.xml", answer(available({})));
    // Starts at -1 so that a dialog that never opened can be told from a list with no rows.
    int rows = -1;
    dgnhost_scriptInspect(DISCIPLINESUPDATE_DIALOG_ID, [&rows](MSDialog* dialog) {
        rows = mdlDialog_listBoxGetNRows(mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, 36832, 0)->rawItemP);
    });
    // Queued after the inspection, so the rows are counted before Cancel closes the dialog.
    dgnhost_scriptPressButton(DISCIPLINESUPDATE_DIALOG_ID, DITEM_PushButton, 34474);
    ASSERT_TRUE(disciplines_updateHttpStart(wide(server.url("/available.xml")).c_str(), u""));
    poll();
    EXPECT_EQ(rows, 0);
    ASSERT_FALSE(dgnhost_getDialogRuns().empty());
    EXPECT_EQ(dgnhost_getDialogRuns().back().dialogId, DISCIPLINESUPDATE_DIALOG_ID);
    EXPECT_EQ(dgnhost_getDialogRuns().back().lastAction, ACTIONBUTTON_CANCEL);
    // No track bar was shown, which means that no download was begun.
    EXPECT_TRUE(dgnhost_trackBarRuns().empty());
}

// The list offers Roads in versions 2 and 3. Choosing both must bring a warning and return to the
// dialog, not start a download.
TEST_F(DisciplinesUpdate, OneVersionOfEachDisciplineMayBeChosen)
{
    HttpServer server;
    server.respond("/available.xml", answer(available({
                                         {{"Name", "Roads"}, {"Version", "2"}, {"URL", "http://x/r2.zip"}},
                                         {{"Name", "Roads"}, {"Version", "3"}, {"URL", "http://x/r3.zip"}},
                                     })));
    std::string warning;
    std::vector<std::u16string> shown;
    // Reads column 3 of the list, which holds the version, before any button is pressed.
    dgnhost_scriptInspect(DISCIPLINESUPDATE_DIALOG_ID, [&shown](MSDialog* dialog) {
        shown = rowNames(
            mdlDialog_listBoxGetListModelP(mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, 36832, 0)->rawItemP), 3);
    });
    dgnhost_scriptPressButton(DISCIPLINESUPDATE_DIALOG_ID, DITEM_PushButton, 34475);  // all
    dgnhost_scriptPressButton(DISCIPLINESUPDATE_DIALOG_ID, DITEM_PushButton, 34473);  // OK
    // Sits between OK and the next dialog step because the warning appears while OK is being
    // handled.
    captureNextBox(warning);
    // Turns true only if the dialog takes another step after the warning, which it could not do if
    // OK had closed it.
    bool stillOpen = false;
    dgnhost_scriptInspect(DISCIPLINESUPDATE_DIALOG_ID, [&stillOpen](MSDialog*) { stillOpen = true; });
    dgnhost_scriptPressButton(DISCIPLINESUPDATE_DIALOG_ID, DITEM_PushButton, 34474);  // Cancel
    ASSERT_TRUE(disciplines_updateHttpStart(wide(server.url("/available.xml")).c_str(), u""));
    poll();
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"2", u"3"}));
    EXPECT_EQ(warning, "WARNING: Only one version of each discipline can be chosen.");
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(dgnhost_trackBarRuns().empty());
}

// One good and one broken package in the same run: the failure of Rails must not keep Roads from
// being installed.
TEST_F(DisciplinesUpdate, TheChosenDisciplinesAreDownloadedAndInstalled)
{
    HttpServer server;
    fs::path package = dir.path() / "package.zip";
    // The paths in the package start below the discipline, without a Roads folder of their own.
    // Tables/Roads.xml checks that subfolders are created too.
    writeZip(package, {{"manifest.xml", "<ECSchema><Name>Roads</Name></ECSchema>"},
                       {"Tables/Roads.xml", "<ECSchema/>"},
                       {"Roads.cfg", "ROADS = 1\n"}});
    HttpResponse zip = answer(testSupport::readFile(package));
    server.respond("/pkg/roads.zip", zip);
    // The download itself succeeds with status 200, so the error arises when the file is unpacked.
    server.respond("/pkg/broken.zip", answer("not a zip"));
    server.respond("/available.xml", answer(available({
                                         {{"Name", "Roads"}, {"Version", "3"}, {"URL", server.url("/pkg/roads.zip")}},
                                         {{"Name", "Rails"}, {"Version", "1"}, {"URL", server.url("/pkg/broken.zip")}},
                                     })));
    std::string report;
    // Row 0 is Rails and row 1 is Roads, because the rows are sorted by name and not in the
    // server's order.
    dgnhost_scriptSelectRows(DISCIPLINESUPDATE_DIALOG_ID, 36832, {0, 1});
    dgnhost_scriptPressButton(DISCIPLINESUPDATE_DIALOG_ID, DITEM_PushButton, 34473);
    captureNextBox(report);
    ASSERT_TRUE(disciplines_updateHttpStart(wide(server.url("/available.xml")).c_str(), u""));
    poll();
    fs::path cache = cacheDir();
    // The successes come first and the errors after a blank line. The text mixes single and double
    // line-end characters, and the comparison is exact.
    EXPECT_EQ(report, "The following disciplines were successfully installed:\nRoads 3\r\n\r\n"
                      "The following errors have occurred: \nRails 1 : error unzipping file : " +
                          (cache / "broken.zip").string() + "\r\n");
    // The package is stored under the last part of its address and stays in the cache folder after
    // the installation.
    EXPECT_TRUE(fs::exists(cache / "roads.zip"));
    EXPECT_EQ(testSupport::readFile(disciplines() / "Roads" / "Roads.cfg"), "ROADS = 1\n");
    EXPECT_EQ(testSupport::readFile(disciplines() / "Roads" / "Tables" / "Roads.xml"), "<ECSchema/>");
    EXPECT_FALSE(fs::exists(disciplines() / "Rails" / "manifest.xml"));
    ASSERT_EQ(dgnhost_trackBarRuns().size(), 1u);
    const TrackBarShown& bar = dgnhost_trackBarRuns()[0];
    EXPECT_EQ(bar.title, u"Updating Disciplines");
    ASSERT_EQ(bar.messages.size(), 2u);
    // The rows come by name: Rails, then Roads.
    EXPECT_EQ(bar.messages[0], std::make_pair(u"Downloading " + wide(server.url("/pkg/broken.zip")), 0));
    // The percentage is the share finished before a download starts: 0 of 2 gives 0 and 1 of 2
    // gives 50.
    EXPECT_EQ(bar.messages[1], std::make_pair(u"Downloading " + wide(server.url("/pkg/roads.zip")), 50));
    // The manager is released once the run is over, so the next start begins with a new one.
    EXPECT_FALSE(disciplines_updateHasManager());
}

// A cancel between two packages keeps what is already installed and reports it together with the
// cancellation.
TEST_F(DisciplinesUpdate, CancellingReportsWhatWasInstalledBefore)
{
    HttpServer server;
    fs::path package = dir.path() / "package.zip";
    writeZip(package, {{"Roads.cfg", "ROADS = 1\n"}});
    server.respond("/pkg/roads.zip", answer(testSupport::readFile(package)));
    // The server has no reply registered for walls.zip. Trying to fetch it would add another error
    // line, so the exact report also shows that it was not attempted.
    server.respond("/available.xml", answer(available({
                                         {{"Name", "Roads"}, {"Version", "3"}, {"URL", server.url("/pkg/roads.zip")}},
                                         {{"Name", "Walls"}, {"Version", "1"}, {"URL", server.url("/pkg/walls.zip")}},
                                     })));
    std::string report;
    // Selecting all and then inverting leaves no row chosen. The rows are then picked one by one,
    // so the result depends on that last selection.
    dgnhost_scriptPressButton(DISCIPLINESUPDATE_DIALOG_ID, DITEM_PushButton, 34475);
    dgnhost_scriptPressButton(DISCIPLINESUPDATE_DIALOG_ID, DITEM_PushButton, 34477);  // invert: none
    dgnhost_scriptSelectRows(DISCIPLINESUPDATE_DIALOG_ID, 36832, {0, 1});
    dgnhost_scriptPressButton(DISCIPLINESUPDATE_DIALOG_ID, DITEM_PushButton, 34473);
    captureNextBox(report);
    // Steps count from 0: Roads is step 0 and is completed, and the cancel arrives before Walls,
    // which is step 1.
    dgnhost_trackBarCancelBeforeStep(1);
    ASSERT_TRUE(disciplines_updateHttpStart(wide(server.url("/available.xml")).c_str(), u""));
    poll();
    EXPECT_EQ(report, "The following disciplines were successfully installed:\nRoads 3\r\n\r\n"
                      "The following errors have occurred: \nUser canceled.\r\n");
    ASSERT_EQ(dgnhost_trackBarRuns().size(), 1u);
    EXPECT_TRUE(dgnhost_trackBarRuns()[0].cancelled);
}

// A list fetched over HTTPS may not lead to a package over plain HTTP. The package address is
// refused by its scheme, and the error shows that instead of a failed connection.
TEST_F(DisciplinesUpdate, AnHttpsListOnlyLeadsToHttpsPackages)
{
    HttpServer server(HttpServer::Tls::TestCa);
    server.respond("/available.xml",
                   answer(available({{{"Name", "Roads"}, {"Version", "3"}, {"URL", "http://127.0.0.1:1/r.zip"}}})));
    std::string report;
    dgnhost_scriptSelectRows(DISCIPLINESUPDATE_DIALOG_ID, 36832, {0});
    dgnhost_scriptPressButton(DISCIPLINESUPDATE_DIALOG_ID, DITEM_PushButton, 34473);
    captureNextBox(report);
    ASSERT_TRUE(disciplines_updateHttpStart(wide(server.url("/available.xml")).c_str(), u""));
    poll();
    // With nothing installed, the part about successes is missing and the report begins with the
    // line break that would have followed it.
    EXPECT_EQ(report, "\r\nThe following errors have occurred: \nRoads 3 : ERROR: Refused discipline package URL:\n "
                      "'http://127.0.0.1:1/r.zip'\r\n");
}

// Archives are confined to the discipline folder: any entry that could
// leave it, a link or an encrypted entry refuses the whole archive and
// nothing is written.
TEST_F(DisciplinesUpdate, AnArchiveThatCouldLeaveItsFolderIsRefusedWhole)
{
    fs::path folder = disciplines() / "Roads";
    // Each archive has the harmless ok.cfg in front of the bad entry. Its absence afterwards shows
    // that all entries are checked before the first one is written.
    struct Case
    {
        const char* what;
        std::vector<ZipEntry> entries;
    } cases[] = {
        {"parent", {{"ok.cfg", "x"}, {"../x.cfg", "escaped"}}},
        {"backslash parent", {{"ok.cfg", "x"}, {"a\\..\\..\\x.cfg", "escaped"}}},
        {"absolute", {{"ok.cfg", "x"}, {"/tmp/x.cfg", "escaped"}}},
        {"drive", {{"ok.cfg", "x"}, {"C:x.cfg", "escaped"}}},
        {"link", {{"ok.cfg", "x"}, {"link", "/etc/passwd", true}}},
    };
    for (const Case& c : cases) {
        fs::path zip = dir.path() / "bad.zip";
        writeZip(zip, c.entries);
        EXPECT_FALSE(disciplines_updateUnzip(zip.u16string(), folder.u16string())) << c.what;
        EXPECT_FALSE(fs::exists(folder / "ok.cfg")) << c.what;
        // This is where an escape would land: Roads/../x.cfg is x.cfg in the disciplines folder.
        // Roads/a/../../x.cfg gives the same place if backslashes are taken as separators.
        EXPECT_FALSE(fs::exists(disciplines() / "x.cfg")) << c.what;
    }
    // Nothing staged is left beside the disciplines.
    for (const auto& item : fs::directory_iterator(disciplines()))
        EXPECT_NE(item.path().filename().string().rfind(".unpack_", 0), 0u) << item.path();

    // A file of the same path is replaced; a link there is replaced, not
    // followed.
    std::ofstream(folder / "old.cfg") << "old";
    // The link points to a file that does not exist. Writing through the link would create it, so
    // its absence at the end proves that the link itself was replaced.
    fs::create_symlink(dir.path() / "outside.cfg", folder / "linked.cfg");
    fs::path zip = dir.path() / "good.zip";
    writeZip(zip, {{"old.cfg", "new"}, {"linked.cfg", "inside"}});
    EXPECT_TRUE(disciplines_updateUnzip(zip.u16string(), folder.u16string()));
    EXPECT_EQ(testSupport::readFile(folder / "old.cfg"), "new");
    EXPECT_FALSE(fs::is_symlink(folder / "linked.cfg"));
    EXPECT_FALSE(fs::exists(dir.path() / "outside.cfg"));

    // A file of zero bytes is a failure, not an archive with nothing to unpack.
    std::ofstream(dir.path() / "empty.zip") << "";
    EXPECT_FALSE(disciplines_updateUnzip((dir.path() / "empty.zip").u16string(), folder.u16string()));
}
}  // namespace
