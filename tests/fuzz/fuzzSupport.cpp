// What every fuzz harness shares (see fuzzSupport.h).
#include "fuzzSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "featureTable.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"

namespace fuzz {

namespace {

// Supplies the harnesses with a per-process folder, input decoding and a reset of shared host
// state. The folder lives in a function-local static, so the first call to scratch creates it, and
// the file writers build their paths from it. wide and Input turn raw bytes into text, options and
// fields, while ImportScope brackets one run around the global gSettings.
struct ScratchFolder
{
    std::string path;
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "trelvamond_fuzz_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern + "/";
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& scratch()
{
    static ScratchFolder folder;
    return folder.path;
}

std::string writeFile(std::string_view name, std::string_view bytes)
{
    std::string path = scratch() + std::string(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string writeFile(std::string_view name, const uint8_t* data, size_t size)
{
    return writeFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

std::u16string wide(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char lead = static_cast<unsigned char>(bytes[i]);
        size_t extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : 0;
        // The test for 0xE0 and above also catches these bytes, which start no sequence.
        if (lead >= 0xF5)
            extra = 0;
        char32_t cp = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : lead & 0x1F;
        bool shaped = extra > 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        for (size_t k = 1; shaped && k <= extra; ++k) {
            if (i + k >= bytes.size() || (static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                shaped = false;
            else
                cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        // Only the lead is consumed here, so the bytes after it are tried again as leads. F4 90 80
        // 80 is well shaped but gives 0x110000, so it ends up here too.
        if (!shaped || cp > 0x10FFFF) {
            out.push_back(static_cast<char16_t>(lead));
            ++i;
            continue;
        }
        // U+1F600 leaves 0xF600, which splits into D83D and DE00.
        if (cp > 0xFFFF) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += extra + 1;
    }
    return out;
}

uint8_t Input::byte()
{
    if (m_rest.empty())
        return 0;
    uint8_t b = static_cast<uint8_t>(m_rest.front());
    m_rest.remove_prefix(1);
    return b;
}

std::string_view Input::field()
{
    size_t end = m_rest.find('\0');
    std::string_view f = m_rest.substr(0, end);
    // Without a NUL everything is taken; npos + 1 would wrap to 0 and remove nothing.
    m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
    return f;
}

void initProcess()
{
    setenv("LANG", "en_US.UTF-8", 1);
    // LC_ALL would take precedence over LANG.
    unsetenv("LC_ALL");
    dgnhost_setInteractive(false);
    // Creating the folder now makes a failure abort at start-up, not during an input.
    scratch();
}

void clearHostMessages()
{
    dgnhost_clearMessageBoxes();
    dgnhost_clearMessageBoxAnswers();
}

void workInScratchWithPlan()
{
    if (chdir(scratch().c_str()) != 0)
        std::abort();
    writeFile("Plan.dgn.txt", "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\n"
                              "model 1 \"Sheet\" type=sheet 3d=0\nend\n");
    if (dgnhost_convertDesignFile(u"Plan.dgn.txt", u"Plan.dgn", 0) != SUCCESS)
        std::abort();
}

bool mayNameOutsideScratch(std::string_view input)
{
    if (input.find_first_of("/\\$~") != std::string_view::npos)
        return true;
    bool dot = false;
    for (char c : input) {
        if (c == '.' && dot)
            return true;
        // A NUL leaves the flag alone, so the UTF-16 bytes 2E 00 2E 00 count as two adjacent dots,
        // while "a.b." does not.
        if (c != '\0')
            dot = c == '.';
    }
    return false;
}

ImportScope::ImportScope()
{
    // Must come before the list is created, or it would wipe the root pointer.
    std::memset(&gSettings, 0, sizeof gSettings);
    gSettings.featureTableRoot = featureTable_createList(u"Fuzz");
}

ImportScope::~ImportScope()
{
    // The list goes first, because clearing the record loses the pointer to it.
    featureTable_destroyList(&gSettings.featureTableRoot);
    std::memset(&gSettings, 0, sizeof gSettings);
    clearHostMessages();
}

WString importFile(std::string_view name, std::string_view bytes)
{
    return mdlFile_fromSystemPath(writeFile(name, bytes).c_str());
}

WString importFile(std::string_view name, const uint8_t* data, size_t size)
{
    return mdlFile_fromSystemPath(writeFile(name, data, size).c_str());
}

}  // namespace fuzz
