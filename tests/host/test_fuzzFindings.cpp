// Design files the fuzz harness of design files found faults with
// (tests/fuzz/corpus/designFile/crash-*): each is refused with its reason,
// and neither the active design file nor the file on disk changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mdlFile.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "testSupport.h"

namespace fs = std::filesystem;

// Under AddressSanitizer: libgsf and GLib are built without frame pointers,
// so only the slow unwinder records the libgsf frame that tests/lsan.supp
// names for the leak of a damaged container (as the fuzz harnesses do).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif
#endif

namespace {

const fs::path CORPUS = fs::path(PROJECT_SOURCE_DIR) / "tests/fuzz/corpus/designFile";

struct Finding
{
    const char* seed;
    const char* reason;
};

}  // namespace

TEST(DesignFileFindings, DamagedContainersAreRefusedAndChangeNothing)
{
    // A compound file whose root entry has sibling links: libgsf reads it
    // (and leaks the siblings, see tests/lsan.supp); it holds no
    // "Dgn-Md" storage, so it is no design file of this host.
    const Finding findings[] = {
        {"crash-container-root-siblings", "is a compound file that cannot be read as a design file of this host"},
    };
    testSupport::TempDir dir("fuzzfindings");
    dgnhost_resetActiveModel();
    ASSERT_EQ(dgnhost_loadDesignText(
                  "dgnhost design file 1\nmodel 0 \"Kept\"\nel type=line lv=1 start=0,0,0 end=5,0,0\nend\n", nullptr),
              SUCCESS)
        << testSupport::utf8(dgnhost_lastFileError());
    const std::u16string before = dgnhost_dumpMasterFile();
    for (const Finding& f : findings) {
        fs::path copy = dir / f.seed;
        fs::copy_file(CORPUS / f.seed, copy);
        const std::string bytes = testSupport::readFile(copy);
        ASSERT_FALSE(bytes.empty()) << f.seed;
        WString path = mdlFile_fromSystemPath(copy.string().c_str());

        WString text;
        EXPECT_EQ(dgnhost_dumpDesignFile(&text, path.c_str()), ERROR) << f.seed;
        EXPECT_NE(testSupport::utf8(dgnhost_lastFileError()).find(f.reason), std::string::npos)
            << f.seed << ": " << testSupport::utf8(dgnhost_lastFileError());
        EXPECT_EQ(dgnhost_listDesignFile(&text, path.c_str()), ERROR) << f.seed;
        EXPECT_EQ(dgnhost_openDesignFile(path.c_str(), nullptr, true), ERROR) << f.seed;

        EXPECT_EQ(testSupport::readFile(copy), bytes) << f.seed;
        EXPECT_EQ(dgnhost_dumpMasterFile(), before) << f.seed;
    }
    dgnhost_resetActiveModel();
}
