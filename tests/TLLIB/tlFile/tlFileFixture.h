// Shared fixture of the tlFile tests: a fresh temporary folder, the
// configuration store and the recorded message boxes reset after each test.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "msCfgVar.h"
#include "msDialog.h"
#include "tlFile.h"

namespace fs = std::filesystem;

inline std::string u8(const char16_t* s)
{
    std::string out;
    for (; s && *s; ++s) {
        char32_t c = *s;
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
inline std::string u8(const std::u16string& s) { return u8(s.c_str()); }

// ASCII (and UTF-8 only where the test needs it) to wide.
inline std::u16string w(const std::string& s)
{
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += c;
            ++i;
        } else if ((c & 0xE0) == 0xC0) {
            out += static_cast<char16_t>(((c & 0x1F) << 6) | (s[i + 1] & 0x3F));
            i += 2;
        } else {
            out += static_cast<char16_t>(((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
            i += 3;
        }
    }
    return out;
}

struct TlFileTest : ::testing::Test {
    fs::path dir;
    fs::path oldCwd;
    void SetUp() override
    {
        char tmpl[] = "/tmp/tlFileXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        oldCwd = fs::current_path();
        dgnhost_resetDialogs();
    }
    void TearDown() override
    {
        fs::current_path(oldCwd);
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
        msCfgVar_reset();
        dgnhost_resetDialogs();
    }
    // The wide path of a file below the folder.
    std::u16string p(const std::string& rel = "") const { return w((dir / rel).string()); }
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
        msCfgVar_define(name, w(value).c_str(), CFGLEVEL_User);
    }
    static std::string lastBox()
    {
        const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
        return box ? u8(box->text) : std::string("<no box>");
    }
};
