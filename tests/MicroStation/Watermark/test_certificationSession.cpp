// The trust road run as a user runs it: the built dgnhost with the plug-in
// on a copy of the example server, the certification design converted to
// the container form and a session script. Bob logs in (a wrong password
// first) and is refused what only a certifier may do; ann logs in and
// places the certify marker with the example cell library, certifies the
// design through the report run and changes a certified line, which
// invalidates the watermark. The record of the session holds the boxes,
// the certification row and the watermark dialog's texts in the order they
// came and the design after each stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exampleEnvironment.h"
#include "testSupport.h"

namespace {

const std::string EXAMPLES = std::string(PROJECT_SOURCE_DIR) + "/examples";

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

std::string refused(const std::string& privilege)
{
    return "box\t-119\t4\t3\tWARNING: You do not currently have the required '" + privilege +
           "' privilege.\\n\\nContact your Trelvamond Server Administrator to be granted this privilege.";
}

}  // namespace

TEST(CertificationSession, BobIsRefusedAnnCertifiesAndAChangeInvalidatesTheWatermark)
{
    testSupport::TempDir dir("certificationSession");
    std::filesystem::copy(EXAMPLES + "/server", dir / "server", std::filesystem::copy_options::recursive);
    testSupport::ExampleEnvironment environment(dir);
    std::string design = (dir / "Certify.dgn").string();
    ASSERT_EQ(testSupport::runDgnhost({"--convert", EXAMPLES + "/designs/Certify.dgn.txt", design}).exitCode, 0);
    // The example configuration without its workspace group, so the
    // automatic login finds no remembered user and asks who logs in.
    std::string cfg = (dir / "session.cfg").string();
    std::ofstream(cfg) << testSupport::readFile(EXAMPLES + "/dgnhost.cfg") << "\n_TRELVAMOND_USERS_ALLOW_GROUPS = 0\n";
    std::string script = (dir / "session.script").string();
    std::ofstream(script) << "# bob: a wrong password, then his own\n"
                             "set 20 Text 36211 bob\n"
                             "set 20 Text 36212 wrong\n"
                             "press 20 PBtn -3\n"
                             "set 20 Text 36211 bob\n"
                             "set 20 Text 36212 bob-example\n"
                             "press 20 PBtn -3\n"
                             "keyin trelvamond database connect\n"
                             "keyin trelvamond report certify SILENT\n"
                             "keyin trelvamond watermark placecertifymarker\n"
                             "keyin trelvamond watermark sign\n"
                             "keyin trelvamond database users\n"
                             "design\n"
                             "# ann places the marker: OK in the cell selector, one data point\n"
                             "keyin trelvamond database disconnect\n"
                             "set 20 Text 36211 ann\n"
                             "set 20 Text 36212 ann-example\n"
                             "press 20 PBtn -3\n"
                             "keyin trelvamond database connect\n"
                             "press 49 PBtn 49013\n"
                             "keyin trelvamond watermark placecertifymarker\n"
                             "point 60,20\n"
                             "design\n"
                             "# the report job names the report and its storage; certify silently\n"
                             "keyin trelvamond report file open " +
                                 EXAMPLES +
                                 "/jobs/SiteReport.repjob\n"
                                 "keyin trelvamond report certify SILENT\n"
                                 "keyin trelvamond tools findvalidwatermarks\n"
                                 "# the watermark dialog on the new watermark: its status and stamp\n"
                                 "keyin trelvamond watermark findfirst\n"
                                 "show 40:Labl:40401\n"
                                 "show 40:Labl:40409\n"
                                 "# the first kerb line gets another colour: the hook asks, OK\n"
                                 "box OK\n"
                                 "colour 1 4\n"
                                 "keyin trelvamond watermark findfirst\n"
                                 "show 40:Labl:40401\n"
                                 "show 40:MLTx:40406\n"
                                 "design\n";
    std::string record = (dir / "session.record").string();
    testSupport::DgnhostRun run = testSupport::runDgnhost(
        {"--plugin", PLUGIN_PATH, "--cfg", cfg, "--echo-commands", "--record", record, "--script", script, design});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("dgnhost: script line"), std::string::npos) << run.output;

    // Logged in as each of them in turn, in the example discipline.
    size_t bob = run.output.find("[message] Bob Example logged into discipline: 'Roadways'\n");
    size_t ann = run.output.find("[message] Ann Example logged into discipline: 'Roadways'\n");
    ASSERT_NE(bob, std::string::npos) << run.output;
    ASSERT_NE(ann, std::string::npos) << run.output;
    EXPECT_LT(bob, ann);
    // Bob's certify key-in queued no report run: its refusal comes next;
    // ann's queued it.
    size_t bobCertify = run.output.find("[key-in] trelvamond report certify SILENT\n");
    ASSERT_NE(bobCertify, std::string::npos);
    EXPECT_EQ(run.output.substr(bobCertify, run.output.find("[key-in]", bobCertify + 1) - bobCertify),
              "[key-in] trelvamond report certify SILENT\n[command] 0x03160300 SILENT\n\n[Error -119]\n"
              "WARNING: You do not currently have the required 'Certify' privilege.\n\nContact your Trelvamond "
              "Server Administrator to be granted this privilege.\n[OK]\n");
    size_t annCertify = run.output.find("[key-in] trelvamond report certify SILENT\n", bobCertify + 1);
    ASSERT_NE(annCertify, std::string::npos);
    EXPECT_EQ(run.output.find("[command] 0x03160100 SILENT\n"),
              annCertify +
                  std::string("[key-in] trelvamond report certify SILENT\n[command] 0x03160300 SILENT\n").size());

    std::vector<std::string> lines = linesOf(testSupport::readFile(record));
    ASSERT_EQ(lines.size(), 16u) << testSupport::readFile(record);
    EXPECT_EQ(lines[0], "box\t-97\t1\t3\tThe Trelvamond Server could not log you on.\\n\\nPlease check your login name "
                        "and password, or contact your System Administrator if this message recurs.");
    EXPECT_EQ(lines[1], refused("Certify"));
    EXPECT_EQ(lines[2], refused("Place Marker Cells"));
    EXPECT_EQ(lines[3], refused("Sign Drawing"));
    EXPECT_EQ(lines[4], refused("View User Manager"));
    // Nothing of bob's added to the design.
    ASSERT_EQ(lines[5].rfind("design\t", 0), 0u);
    EXPECT_EQ(lines[5].find("type=cell"), std::string::npos) << lines[5];
    // Ann's marker: the example library's CERTMARK at the data point,
    // locked, its marker record naming the watermark cell and ann, flags 1
    // (bit 0 set, bit 3 clear).
    ASSERT_EQ(lines[6].rfind("design\t", 0), 0u);
    EXPECT_NE(lines[6].find("\\nel 6 type=cell id=6 fl=0x3800 lv=64 "), std::string::npos) << lines[6];
    EXPECT_NE(lines[6].find(" origin=60000,20000 xf=1,0,0,1 name=\"CERTMARK\" "
                            "lk=20223:1000a50143455254574d00416e6e204578616d706c65000000010000 "),
              std::string::npos)
        << lines[6];
    EXPECT_NE(lines[6].find(" text=\"CERTIFY HERE\""), std::string::npos) << lines[6];

    // The job opened, its table question left at its default; the
    // certification row of the clean master model with ann's watermark.
    EXPECT_EQ(lines[7], "box\t-119\t1\t3\tOpening report job: '" + EXAMPLES + "/jobs/SiteReport.repjob'");
    EXPECT_EQ(lines[8], "box\t-121\t2\t7\tThis job uses feature table:\\n'Roads'\\n\\nLoad it now?");
    EXPECT_EQ(lines[9].rfind("certification\t1\t" + design + ", Default\t", 0), 0u) << lines[9];
    EXPECT_NE(lines[9].find("\tAnn Example\tRoads\tCERTIFIED"), std::string::npos) << lines[9];
    EXPECT_EQ(lines[9].size() - lines[9].find("\tAnn Example"), std::string("\tAnn Example\tRoads\tCERTIFIED").size());
    // The watermark dialog on the new watermark: valid, stamped by this
    // program.
    EXPECT_EQ(lines[10], "item\t40:40401\tOK");
    EXPECT_EQ(lines[11], "item\t40:40409\tCertification Stamp from Trelvamond v8.01.77");
    // The change asks before it invalidates the watermarks.
    EXPECT_EQ(lines[12], "box\t-13\t3\t3\tWARNING: This operation will invalidate the watermarks currently in "
                         "this design file.\\n\\nDo you wish to continue with this modification?");
    // The dialog again: the watermark is invalidated by the change, with the
    // time it happened.
    EXPECT_EQ(lines[13], "item\t40:40401\tFILE MODIFIED");
    ASSERT_EQ(lines[14].rfind("item\t40:40406\t", 0), 0u) << lines[14];
    const std::string invalidated = "\\nThis watermark was invalidated by design file changes on: ";
    size_t on = lines[14].find(invalidated);
    ASSERT_NE(on, std::string::npos) << lines[14];
    std::string when = lines[14].substr(on + invalidated.size());
    EXPECT_EQ(when.size(), std::string("Thu Dec 17 14:18:05 2026\\n").size()) << when;
    EXPECT_EQ(when.substr(when.size() - 2), "\\n");
    // At the end: the marker deleted, the watermark cell at its origin with
    // its texts replaced, no longer locked, its validity word 2 (after the
    // user's name and the tables in its main record) and a cross line on the
    // cross level (Kerbs) in the cross colour and weight; the changed line
    // yellow.
    const std::string& end = lines[15];
    ASSERT_EQ(end.rfind("design\t", 0), 0u);
    EXPECT_NE(end.find("\\nel 6 type=cell id=6 fl=0xb800 "), std::string::npos) << end;
    size_t watermark = end.find(" origin=60000,20000 xf=1,0,0,1 name=\"CERTWM\" lk=20223:0d00");
    ASSERT_NE(watermark, std::string::npos) << end;
    size_t header = end.rfind("\\nel ", watermark);
    EXPECT_NE(end.substr(header, watermark - header).find(" type=cell "), std::string::npos);
    EXPECT_NE(end.substr(header, watermark - header).find(" fl=0x3000 "), std::string::npos)
        << end.substr(header, watermark - header);
    EXPECT_EQ(end.find("416e6e204578616d706c6500526f616473000200", watermark), end.find(" lk=", watermark) + 42)
        << end.substr(watermark, 200);
    size_t cellEnd = end.find("\\nel ", watermark);
    std::string components = end.substr(watermark, cellEnd - watermark);
    EXPECT_NE(components.find(" text=\"CERTIFIED\""), std::string::npos);
    EXPECT_NE(components.find(" text=\"8.01.77\""), std::string::npos);
    EXPECT_NE(components.find(" type=line "), std::string::npos) << components;
    EXPECT_NE(components.find(" lv=65 "), std::string::npos) << components;
    EXPECT_NE(components.find(" st=0 wt=2 co=1 rg=60000,20000,0,80000,28000,0 start=60000,20000 end=80000,28000 "),
              std::string::npos)
        << components;
    EXPECT_NE(end.find(" st=0 wt=2 co=4 rg=0,0,0,50000,0,0 start=0,0 end=50000,0 "), std::string::npos) << end;
}
