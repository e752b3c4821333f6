// The boundary between the host's API and its test driver: the plug-in's
// sources (src/, TrelvamondLib/, TLLIB/, KelvraLib/) include no driver header
// (host/driver/) and name no dgnhost_* function, and the API headers
// (host/include/) declare none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path ROOT = PROJECT_SOURCE_DIR;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> driverHeaders()
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(ROOT / "host/driver"))
        if (e.path().extension() == ".h")
            names.insert(e.path().filename().string());
    return names;
}

// The lines of a plug-in source that reach into the driver: an include of a
// driver header (by name, whatever folder is written before it) or a
// dgnhost_ name, in code or in a comment.
std::vector<std::string> driverUses(const std::string& text, const std::set<std::string>& headers)
{
    static const std::regex include(R"re(^\s*#\s*include\s*[<"]([^">]+)[">])re");
    static const std::regex driverName(R"re(\bdgnhost_\w+)re");
    std::vector<std::string> found;
    std::istringstream in(text);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        // The patterns only on the lines that may hold them: std::regex is slow.
        bool uses = line.find("dgnhost_") != std::string::npos && std::regex_search(line, driverName);
        if (line.find("include") != std::string::npos && std::regex_search(line, m, include))
            uses = uses || headers.count(fs::path(m[1].str()).filename().string()) > 0;
        if (uses)
            found.push_back(line);
    }
    return found;
}

// The lines of an API header that declare a dgnhost_ function; a comment
// that names one explains the API and is not counted.
std::vector<std::string> driverDeclarations(const std::string& text)
{
    static const std::regex declaration(R"re(\bdgnhost_\w+\s*\()re");
    std::vector<std::string> found;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (std::regex_search(line.substr(0, line.find("//")), declaration))
            found.push_back(line);
    return found;
}

bool isSource(const fs::path& path)
{
    static const std::set<std::string> extensions{".c", ".cpp", ".h", ".hpp", ".inl"};
    return extensions.count(path.extension().string()) > 0;
}

}  // namespace

TEST(DriverBoundary, TheChecksFindIncludesAndNamesOfTheDriver)
{
    const std::set<std::string> headers{"msDialogDriver.h", "hostWorkspace.h"};
    struct Case
    {
        const char* line;
        bool found;
    };
    const Case cases[] = {
        {"#include \"msDialogDriver.h\"", true},
        {"#include \"../../host/driver/hostWorkspace.h\"", true},
        {"  # include <msDialogDriver.h>", true},
        {"    dgnhost_selectListRows(dialog, 1, {0});", true},
        {"// dgnhost_resetDialogs puts it back", true},
        {"#include \"msDialog.h\"", false},
        {"    mdlDialog_listBoxSelectCells(listBox, 0, 0, -1, -1, true, false);", false},
        {"// as dgnhost does", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(driverUses(c.line, headers).size(), c.found ? 1u : 0u) << c.line;
    EXPECT_EQ(driverDeclarations("void dgnhost_resetDialogs();\n// dgnhost_resetDialogs() empties it\n").size(), 1u);
}

TEST(DriverBoundary, ThePluginUsesTheHostApiOnly)
{
    const std::set<std::string> headers = driverHeaders();
    ASSERT_TRUE(headers.count("msDialogDriver.h"));
    int sources = 0;
    for (const char* folder : {"src", "TrelvamondLib", "TLLIB", "KelvraLib"}) {
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(ROOT / folder)) {
            if (!e.is_regular_file() || !isSource(e.path()))
                continue;
            ++sources;
            for (const std::string& line : driverUses(readFile(e.path()), headers))
                ADD_FAILURE() << fs::relative(e.path(), ROOT).string() << ": " << line;
        }
    }
    EXPECT_GT(sources, 100);
}

TEST(DriverBoundary, TheApiHeadersDeclareNoDriverFunction)
{
    int headers = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(ROOT / "host/include")) {
        if (e.path().extension() != ".h")
            continue;
        ++headers;
        for (const std::string& line : driverDeclarations(readFile(e.path())))
            ADD_FAILURE() << fs::relative(e.path(), ROOT).string() << ": " << line;
    }
    EXPECT_GT(headers, 100);
}
