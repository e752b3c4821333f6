// dgnhost's design-file commands, run as a user runs them.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testSupport::readFile;

namespace {

// Couples the exit status with the printed text; the -1 is replaced as soon as run() builds its
// result.
struct Outcome
{
    int exitCode = -1;
    std::string out;  // standard output and standard error
};

Outcome run(const std::vector<std::string>& args)
{
    testSupport::DgnhostRun r = testSupport::runDgnhost(args);
    return {r.exitCode, r.output};
}

}  // namespace

TEST(DgnhostCommands, ConvertListDumpAndRefuse)
{
    // With no built binary at this path the test is skipped rather than failed. GTEST_SKIP returns
    // from the test, so nothing below runs.
    if (!fs::exists(DGNHOST_PATH))
        GTEST_SKIP() << "dgnhost is not built";
    testSupport::TempDir temp("dgncmd");
    const fs::path& dir = temp.path();
    fs::path text = dir / "main.dgn.txt";
    // Works on a copy, so the commands read and write inside the temporary directory and the
    // source tree stays as it is.
    fs::copy_file(fs::path(TEST_SOURCE_DIR) / "dgn_main.dgn.txt", text);
    std::string original = readFile(text);

    Outcome convert = run({"--convert", text.string(), (dir / "main.dgn").string()});
    EXPECT_EQ(convert.exitCode, 0) << convert.out;
    // A successful conversion is silent. Both output streams are captured, so a stray warning on
    // either one fails here.
    EXPECT_EQ(convert.out, "");

    Outcome list = run({"--list", (dir / "main.dgn").string()});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, "model 0 \"Default\" design 3-D default: 9 elements (8 graphic, 0 deleted), 1 references\n"
                        "model 1 \"Plan\" sheet 2-D: 1 elements (1 graphic, 0 deleted), 0 references\n");

    Outcome dump = run({"--dump", (dir / "main.dgn").string()});
    Outcome dumpText = run({"--dump", text.string()});
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_EQ(dump.out, dumpText.out);
    // rfind with start position 0 can match only at the beginning, so the result 0 means "starts
    // with".
    EXPECT_EQ(dump.out.rfind("dgnhost design file 1\nfile kind=design created=1700000000000 saved=1700000100000", 0),
              0u);

    // Back to the text form: the dump again.
    EXPECT_EQ(run({"--convert", (dir / "main.dgn").string(), (dir / "back.txt").string()}).exitCode, 0);
    // Compared with the dump and not with the original, because the text that --convert writes is
    // the dump form, with the left-out values filled in.
    EXPECT_EQ(readFile(dir / "back.txt"), dump.out);
    EXPECT_EQ(readFile(text), original);

    // The unnamed stream closes at the end of the statement, so the bytes are on disk before
    // dgnhost starts.
    std::ofstream(dir / "junk.dgn") << "junk";
    Outcome refused = run({"--dump", (dir / "junk.dgn").string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "dgnhost: cannot read '" + (dir / "junk.dgn").string() + "': '" +
                               (dir / "junk.dgn").string() + "' is not a design file of this host.\n");
}

TEST(DgnhostCommands, VersionReportsHostAndPluginWithoutStartingIt)
{
    // The plug-in is not entered: its start-up line ("Compiled Version ...")
    // does not appear.
    Outcome version = run({"--plugin", PLUGIN_PATH, "--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "dgnhost 1.0.0\nTrelvamond 8.0.1.77\n");

    Outcome missing = run({"--plugin", "/nonexistent/Trelvamond.so", "--version"});
    // Exit code 2 marks a plug-in that cannot be loaded, against 1 for a refused design file
    // above. The version line is still printed first.
    EXPECT_EQ(missing.exitCode, 2);
    // Only the beginning is compared, because the loader's own reason follows the last colon and
    // differs between systems.
    EXPECT_EQ(missing.out.rfind("dgnhost 1.0.0\ndgnhost: cannot load plug-in '/nonexistent/Trelvamond.so': ", 0), 0u)
        << missing.out;
}
