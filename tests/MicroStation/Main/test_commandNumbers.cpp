// The plug-in's table of command numbers against the key-in table the host
// loads (resources/commands.rsc): every command of the resource has its row
// with the same number and words, and every row is a command of the resource.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "commandNumbers.h"

namespace {

using Command = std::pair<UInt32, std::string>;

std::set<Command> resourceCommands()
{
    std::ifstream in(PROJECT_SOURCE_DIR "/resources/commands.rsc");
    EXPECT_TRUE(in.good());
    const std::regex row(R"re(^command (0x[0-9a-fA-F]{8}) "([^"]+)"\s*$)re");
    std::set<Command> commands;
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_match(line, m, row)) {
            UInt32 number = static_cast<UInt32>(std::stoul(m[1].str(), nullptr, 16));
            commands.insert({number, m[2].str()});
        }
    return commands;
}

std::set<Command> headerCommands(std::map<UInt32, int>* rowsPerNumber)
{
    std::set<Command> commands;
#define ROW(name, number, words)    \
    commands.insert({name, words}); \
    ++(*rowsPerNumber)[name];       \
    static_assert(name == number, #name);
    COMMANDNUMBERS_TABLE(ROW)
#undef ROW
#define ALIAS(name, words) commands.insert({name, words});
    COMMANDNUMBERS_ALIASES(ALIAS)
#undef ALIAS
    return commands;
}

}  // namespace

TEST(CommandNumbers, TableMatchesTheKeyinResource)
{
    std::set<Command> resource = resourceCommands();
    std::map<UInt32, int> rowsPerNumber;
    std::set<Command> header = headerCommands(&rowsPerNumber);
    ASSERT_FALSE(resource.empty());

    for (const Command& c : resource)
        EXPECT_TRUE(header.count(c)) << std::hex << c.first << " \"" << c.second << "\" has no row";
    for (const Command& c : header)
        EXPECT_TRUE(resource.count(c)) << std::hex << c.first << " \"" << c.second << "\" is not in the resource";
    // One name per number: a number has one row, further words are aliases.
    for (const auto& [number, rows] : rowsPerNumber)
        EXPECT_EQ(rows, 1) << std::hex << number;
    std::set<UInt32> numbers;
    for (const Command& c : resource)
        numbers.insert(c.first);
    EXPECT_EQ(rowsPerNumber.size(), numbers.size());
}

// A few names worked out from the resource's words, including the one command
// two sets of words share and the commands the areas named before the table.
TEST(CommandNumbers, NamesCarryTheResourceNumbers)
{
    EXPECT_EQ(CMD_DATABASE_CONNECT, 0x03140100u);
    EXPECT_EQ(CMD_FILE_EXPLORE, 0x030F0700u);
    EXPECT_EQ(CMD_RUNPROGRAM, 0x03060000u);
    EXPECT_EQ(DRAFTTEXT_CMD_PLACE_BILINGUAL, 0x08010000u);
}
