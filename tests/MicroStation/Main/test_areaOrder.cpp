// The plug-in's areas in their order: an area's sources include headers of
// their own area and of the areas below it only. The order is the numbered
// list of docs/layout.md ("The areas in order"), read from there so that the
// document and this check cannot differ. No include goes against it: where a
// lower area must start something of a higher one, the higher area registers
// a callback when the plug-in loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kPluginDir = fs::path(PROJECT_SOURCE_DIR) / "src" / "MicroStation";

// The areas bottom to top, from the numbered list under the heading
// "The areas in order" of docs/layout.md ("1. `Common`: ...").
std::vector<std::string> documentedOrder()
{
    std::ifstream in(fs::path(PROJECT_SOURCE_DIR) / "docs" / "layout.md");
    EXPECT_TRUE(in.good());
    const std::regex item(R"re(^\d+\. `([A-Za-z0-9]+)`)re");
    std::vector<std::string> order;
    bool inSection = false;
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (line.rfind("#", 0) == 0)
            inSection = line.find("The areas in order") != std::string::npos;
        else if (inSection && std::regex_search(line, m, item))
            order.push_back(m[1].str());
    }
    return order;
}

std::vector<std::string> areaFolders()
{
    std::vector<std::string> areas;
    for (const fs::directory_entry& e : fs::directory_iterator(kPluginDir))
        if (e.is_directory())
            areas.push_back(e.path().filename().string());
    std::sort(areas.begin(), areas.end());
    return areas;
}

// Every header of the plug-in by its file name (the areas' folders are all
// on the include path, so an include names a header by its file name).
std::map<std::string, std::string> headerAreas()
{
    std::map<std::string, std::string> areas;
    for (const std::string& area : areaFolders())
        for (const fs::directory_entry& e : fs::directory_iterator(kPluginDir / area))
            if (e.path().extension() == ".h")
                areas[e.path().filename().string()] = area;
    return areas;
}

// "Area/file.cpp -> header.h" for each include of a higher area's header.
std::set<std::string> upwardIncludes(const std::vector<std::string>& order)
{
    std::map<std::string, size_t> level;
    for (size_t i = 0; i < order.size(); ++i)
        level[order[i]] = i;
    const std::map<std::string, std::string> headers = headerAreas();
    const std::regex include(R"re(^\s*#\s*include\s*[<"]([^">]+)[">])re");
    std::set<std::string> upward;
    for (const std::string& area : areaFolders())
        for (const fs::directory_entry& e : fs::directory_iterator(kPluginDir / area)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h")
                continue;
            std::ifstream in(e.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, m, include))
                    continue;
                const std::string name = fs::path(m[1].str()).filename().string();
                auto found = headers.find(name);
                if (found != headers.end() && level.at(found->second) > level.at(area))
                    upward.insert(area + "/" + e.path().filename().string() + " -> " + name);
            }
        }
    return upward;
}

}  // namespace

// Each area folder has one place in the order, and the order names no
// folder that does not exist.
TEST(AreaOrder, EveryAreaHasOnePlace)
{
    std::vector<std::string> order = documentedOrder();
    ASSERT_FALSE(order.empty());
    std::vector<std::string> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) << "an area is named twice";
    EXPECT_EQ(sorted, areaFolders());
}

TEST(AreaOrder, NoIncludeReachesUp)
{
    std::vector<std::string> order = documentedOrder();
    ASSERT_EQ(order.size(), areaFolders().size());
    for (const std::string& u : upwardIncludes(order))
        ADD_FAILURE() << u << " includes a header of a higher area";
}

// The check itself: the bottom area may include nothing of the top one, so
// reversing the order turns the top area's includes of lower areas upward.
TEST(AreaOrder, ReversedOrderTurnsTheShellsIncludesUpward)
{
    std::vector<std::string> order = documentedOrder();
    ASSERT_FALSE(order.empty());
    std::reverse(order.begin(), order.end());
    const std::set<std::string> upward = upwardIncludes(order);
    EXPECT_TRUE(upward.count("Main/main.cpp -> mainSettings.h"));
}
