// The tables of dialog ids against the dialogs the host loads
// (resources/*.rsc): every named id is a dialog of the resources with the
// title its row gives, no dialog has two names, and the plug-in's sources
// hand the host's dialog calls (and compare dialog ids with) the tables'
// names only: no bare number of a named dialog, no name of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dialogIds.h"
#include "tlDialogMsgBox.h"

namespace {

struct DialogRow
{
    std::string name;
    int id;
    std::string title;
};

#define DIALOGIDS_ROW(name, id, title) {#name, name, title},

std::vector<DialogRow> rows() { return {DIALOGIDS_TABLE(DIALOGIDS_ROW) TLDIALOGMSGBOX_DIALOGS_TABLE(DIALOGIDS_ROW)}; }

// The title of every dialog of the resource files, by its id.
std::map<int, std::string> resourceDialogs()
{
    const std::regex dialog(R"re(^dialog (-?[0-9]+) title="([^"]*)".*)re");
    std::map<int, std::string> titles;
    for (const auto& entry : std::filesystem::directory_iterator(PROJECT_SOURCE_DIR "/resources")) {
        if (entry.path().extension() != ".rsc")
            continue;
        std::ifstream in(entry.path());
        std::smatch m;
        for (std::string line; std::getline(in, line);)
            if (std::regex_match(line, m, dialog))
                titles[std::stoi(m[1].str())] = m[2].str();
    }
    return titles;
}

// A source without its comments and string literals (their places kept as
// blanks, lines kept).
std::string codeOf(const std::string& text)
{
    std::string out(text.size(), ' ');
    enum
    {
        Code,
        Line,
        Block,
        String,
        Char
    } at = Code;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '\n') {
            out[i] = '\n';
            if (at == Line)
                at = Code;
            continue;
        }
        switch (at) {
        case Code:
            if (c == '/' && next == '/')
                at = Line;
            else if (c == '/' && next == '*')
                at = Block;
            else if (c == '"')
                at = String;
            else if (c == '\'')
                at = Char;
            else
                out[i] = c;
            break;
        case Block:
            if (c == '*' && next == '/') {
                at = Code;
                ++i;
            }
            break;
        case String:
        case Char:
            if (c == '\\')
                ++i;
            else if (c == (at == String ? '"' : '\''))
                at = Code;
            break;
        case Line: break;
        }
    }
    return out;
}

// The argument at `index` of the call whose "(" is at `open`; empty when
// the call has fewer.
std::string argumentOf(const std::string& code, size_t open, int index)
{
    int depth = 0;
    int argument = 0;
    std::string text;
    for (size_t i = open + 1; i < code.size(); ++i) {
        char c = code[i];
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        if ((c == ')' || c == ']' || c == '}') && depth-- == 0)
            break;
        if (c == ',' && depth == 0) {
            if (argument++ == index)
                break;
            continue;
        }
        if (argument == index)
            text += c;
    }
    size_t first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

struct Use
{
    std::string where;
    std::string argument;
};

// The plug-in's sources, each without its comments and strings, by file name.
std::map<std::string, std::string> pluginSources()
{
    std::map<std::string, std::string> sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PROJECT_SOURCE_DIR "/src/MicroStation")) {
        std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        sources[entry.path().filename().string()] = codeOf(text.str());
    }
    return sources;
}

bool wordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The places of the word in the code: not part of a longer word.
std::vector<size_t> wordsAt(const std::string& code, const std::string& word)
{
    std::vector<size_t> at;
    for (size_t i = code.find(word); i != std::string::npos; i = code.find(word, i + 1)) {
        size_t end = i + word.size();
        if ((i == 0 || !wordCharacter(code[i - 1])) && (end == code.size() || !wordCharacter(code[end])))
            at.push_back(i);
    }
    return at;
}

// The dialog ids the plug-in's sources give the host's dialog calls, and
// the values they compare a dialog id with.
std::vector<Use> dialogIdUses(const std::map<std::string, std::string>& sources)
{
    struct Call
    {
        const char* name;
        int index;
    };
    const Call calls[] = {{"mdlDialog_find", 0}, {"tlDialog_find", 0},      {"tlDialog_open", 0},
                          {"tlDialog_close", 0}, {"tlDialog_reopen", 0},    {"dialog_closeIfOpen", 0},
                          {"mdlDialog_open", 1}, {"mdlDialog_openModal", 2}};
    std::vector<Use> uses;
    for (const auto& [file, code] : sources) {
        auto where = [&, &code = code, &file = file](size_t at) {
            return file + ":" +
                   std::to_string(1 + std::count(code.begin(), code.begin() + static_cast<long>(at), '\n'));
        };
        for (const Call& call : calls)
            for (size_t at : wordsAt(code, call.name)) {
                size_t open = code.find_first_not_of(" \t\n", at + std::string(call.name).size());
                if (open != std::string::npos && code[open] == '(')
                    uses.push_back({where(at), argumentOf(code, open, call.index)});
            }
        for (size_t at : wordsAt(code, "dialogId")) {
            size_t op = code.find_first_not_of(" \t\n", at + 8);
            bool compares =
                op != std::string::npos && (code.compare(op, 2, "==") == 0 || code.compare(op, 2, "!=") == 0);
            if (!compares)
                continue;
            size_t first = code.find_first_not_of(" \t\n", op + 2);
            if (first == std::string::npos)
                continue;
            size_t last = first;
            while (last < code.size() && wordCharacter(code[last]))
                ++last;
            uses.push_back({where(at), code.substr(first, last - first)});
        }
    }
    return uses;
}

// The names the plug-in's sources define as integer constants, with their
// values.
std::map<std::string, long> pluginConstants(const std::map<std::string, std::string>& sources)
{
    const std::regex constant(R"re(constexpr\s+\w+\s+([A-Z][A-Z0-9_]*)\s*=\s*(-?[0-9]+)\s*;.*)re");
    std::map<std::string, long> defined;
    for (const auto& [file, code] : sources) {
        std::istringstream lines(code);
        std::smatch m;
        for (std::string line; std::getline(lines, line);)
            if (line.find("constexpr") != std::string::npos && std::regex_search(line, m, constant))
                defined[m[1].str()] = std::stol(m[2].str());
    }
    return defined;
}

}  // namespace

TEST(DialogIds, EveryNamedIdIsADialogOfTheResourcesWithItsTitle)
{
    std::map<int, std::string> resource = resourceDialogs();
    ASSERT_FALSE(resource.empty());
    for (const DialogRow& row : rows()) {
        auto found = resource.find(row.id);
        if (found == resource.end())
            ADD_FAILURE() << row.name << " = " << row.id << " is no dialog of the resources";
        else
            EXPECT_EQ(found->second, row.title) << row.name << " = " << row.id;
    }
}

TEST(DialogIds, NoDialogHasTwoNames)
{
    std::map<int, std::string> named;
    for (const DialogRow& row : rows()) {
        auto [at, added] = named.insert({row.id, row.name});
        EXPECT_TRUE(added) << row.name << " and " << at->second << " name dialog " << row.id;
    }
}

// A bare number is a copy the table does not see; a name of the sources'
// own for a named dialog is its second name.
TEST(DialogIds, TheSourcesNameDialogsByTheTables)
{
    std::set<std::string> names;
    std::set<int> ids;
    for (const DialogRow& row : rows()) {
        names.insert(row.name);
        ids.insert(row.id);
    }
    std::map<std::string, std::string> sources = pluginSources();
    std::map<std::string, long> constants = pluginConstants(sources);
    std::vector<Use> uses = dialogIdUses(sources);
    ASSERT_GT(uses.size(), 100u);
    const std::regex number("[0-9]+");
    const std::regex identifier("[A-Z][A-Z0-9_]*");
    for (const Use& use : uses) {
        if (std::regex_match(use.argument, number)) {
            EXPECT_FALSE(ids.count(std::stoi(use.argument)))
                << use.where << " spells dialog " << use.argument << " as a number";
        } else if (std::regex_match(use.argument, identifier) && !names.count(use.argument)) {
            auto own = constants.find(use.argument);
            EXPECT_TRUE(own == constants.end() || !ids.count(static_cast<int>(own->second)))
                << use.where << " names dialog " << own->second << " " << use.argument;
        }
    }
}
