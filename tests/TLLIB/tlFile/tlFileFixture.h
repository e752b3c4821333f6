// Shared fixture of the tlFile tests: a fresh temporary folder, the
// configuration store and the recorded message boxes reset after each test.
#pragma once
#include <gtest/gtest.h>

#include "testSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "tlFile.h"

namespace fs = std::filesystem;
using testSupport::utf8;
using testSupport::wide;

// ASCII (and UTF-8 only where the test needs it) to wide.

struct TlFileTest : ::testing::Test
{
    testSupport::TempDir temp{"tlFile"};
    fs::path dir;
    fs::path oldCwd;
    void SetUp() override
    {
        dir = temp.path();
        oldCwd = fs::current_path();
        dgnhost_resetDialogs();
    }
    void TearDown() override
    {
        fs::current_path(oldCwd);
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        msCfgVar_reset();
        dgnhost_resetDialogs();
    }
    // The wide path of a file below the folder.
    std::u16string p(const std::string& rel = "") const { return wide((dir / rel).string()); }
    void write(const fs::path& path, const std::string& bytes) const
    {
        fs::path full = path.is_absolute() ? path : dir / path;
        fs::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
    }
    std::string read(const fs::path& path) const
    {
        fs::path full = path.is_absolute() ? path : dir / path;
        std::ifstream in(full, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    bool exists(const std::string& rel) const { return fs::exists(fs::symlink_status(dir / rel)); }
    void define(const char16_t* name, const std::string& value) const
    {
        msCfgVar_define(name, wide(value).c_str(), CFGLEVEL_User);
    }
    static std::string lastBox()
    {
        const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
        return box ? utf8(box->text) : std::string("<no box>");
    }
};
