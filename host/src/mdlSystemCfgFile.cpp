// mdlSystem_processCfgVarFile: the host's configuration-file processor.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "mdlSystemCfg.h"
#include "msMacro.h"

namespace {

// Bounds the nesting of %include: the main file has depth 0, and an include met at depth 32 counts
// as failed.
constexpr int MAX_INCLUDE_DEPTH = 32;

enum class Kind
{
    Assign,
    Lock,
    Level
};

// One checked statement, applied once the whole file has passed.
struct Statement
{
    Kind kind;
    WString name;
    char op = '=';
    WString value;
    int level = 0;
};

// What one run gathers. The main file and its includes append to the same list in reading order,
// and that is the order in which the statements later take effect.
struct Reading
{
    std::vector<Statement> statements;
    std::set<std::string> open;  // files being read (no recursion)
};

// The open "%if" blocks of one file: whether each one's lines count.
struct Conditions
{
    std::vector<bool> blocks;
    // A true block inside a false one stays off, since one false entry is enough. With no open
    // block the lines count.
    bool active() const
    {
        for (bool on : blocks)
            if (!on)
                return false;
        return true;
    }
};

std::string trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string slashes(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// "NAME op value"; false when the line is none.
bool parseAssignment(const std::string& line, Statement& out)
{
    // The first operator character splits the line: "A > b=c" gives the name A, the operator > and
    // the value "b=c". The value may be empty.
    size_t at = line.find_first_of("=+:<>");
    if (at == std::string::npos)
        return false;
    WString name(trimmed(line.substr(0, at)).c_str());
    if (!msCfgVar_isValidName(name.c_str()))
        return false;
    out = Statement{Kind::Assign, name, line[at], WString(trimmed(line.substr(at + 1)).c_str()), 0};
    return true;
}

int readFile(const std::string& path, Reading& reading, int depth);

// "%if exists (path)", "%if defined (NAME)" and "%if !defined (NAME)": the
// condition's value, or false in *valid when the line is none of them. A
// name counts as defined when it is defined now or assigned earlier in the
// files being read.
bool condition(const std::string& rest, const Reading& reading, bool& valid)
{
    std::string text = trimmed(rest);
    bool negate = !text.empty() && text[0] == '!';
    if (negate)
        text = trimmed(text.substr(1));
    // Taking the first opening and the last closing parenthesis lets a path hold parentheses
    // itself: "exists (a(1).cfg)" gives "a(1).cfg". Text after the closing one makes the condition
    // invalid.
    size_t open = text.find('('), close = text.rfind(')');
    valid = open != std::string::npos && close != std::string::npos && close > open &&
            trimmed(text.substr(close + 1)).empty();
    if (!valid)
        return false;
    std::string word = trimmed(text.substr(0, open));
    std::string argument = trimmed(text.substr(open + 1, close - open - 1));
    bool value = false;
    if (word == "exists") {
        WString expanded;
        if (msMacro_expandMacroExpression(expanded, WString(argument.c_str()).c_str(), true, true) != SUCCESS)
            expanded = WString(argument.c_str());
        std::error_code ec;
        value = std::filesystem::exists(slashes(AString(expanded.c_str()).c_str()), ec);
    } else if (word == "defined") {
        WString name(argument.c_str());
        WString current;
        value = msCfgVar_getRaw(name.c_str(), &current, nullptr, nullptr) == SUCCESS;
        // Statements read so far are not applied yet, so msCfgVar_getRaw alone would miss a name
        // assigned a few lines earlier.
        for (const Statement& s : reading.statements)
            value = value || (s.kind == Kind::Assign && s.name == name);
    } else {
        valid = false;
    }
    return negate ? !value : value;
}

// A "%" directive; false when it is not one of the grammar's.
bool parseDirective(const std::string& line, const std::string& folder, Reading& reading, int depth, bool& failed)
{
    size_t space = line.find_first_of(" \t");
    std::string word = line.substr(0, space);
    std::string rest = space == std::string::npos ? std::string() : trimmed(line.substr(space));
    if (word == "%include" && !rest.empty()) {
        WString expanded;
        if (msMacro_expandMacroExpression(expanded, WString(rest.c_str()).c_str(), true, true) != SUCCESS)
            expanded = WString(rest.c_str());
        std::string file = slashes(AString(expanded.c_str()).c_str());
        if (!file.empty() && file[0] != '/')
            file = folder + "/" + file;
        // An include that cannot be read, nests too deep or holds a bad line makes the %include
        // line itself the bad one. The number handed up at the end therefore refers to the main
        // file.
        failed = depth >= MAX_INCLUDE_DEPTH || readFile(file, reading, depth + 1) != 0;
        return true;
    }
    // Takes one digit from 0 to 6 and turns the character '4' into the number 4. The level also
    // holds after the end of an included file, since the statements form one flat list.
    if (word == "%level" && rest.size() == 1 && rest[0] >= '0' && rest[0] <= '6') {
        reading.statements.push_back(Statement{Kind::Level, {}, '=', {}, rest[0] - '0'});
        return true;
    }
    if (word == "%lock" && msCfgVar_isValidName(WString(rest.c_str()).c_str())) {
        reading.statements.push_back(Statement{Kind::Lock, WString(rest.c_str()), '=', {}, 0});
        return true;
    }
    return false;
}

// 0, the first bad line, or -1 when the file cannot be read.
int readFile(const std::string& path, Reading& reading, int depth)
{
    std::error_code ec;
    // The canonical path makes two spellings such as a/../b.cfg and b.cfg count as one file. A
    // file that is still being read is passed over with 0, which ends a cycle of includes without
    // an error.
    std::string canonical = std::filesystem::weakly_canonical(path, ec).string();
    if (reading.open.count(canonical))
        return 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return -1;
    reading.open.insert(canonical);
    std::string folder = std::filesystem::path(path).parent_path().string();
    std::string raw;
    int number = 0, bad = 0;
    Conditions conditions;
    while (!bad && std::getline(in, raw)) {
        ++number;
        // A # starts a comment even inside a value. Trimming also takes off the CR that getline
        // leaves from a CR LF ending.
        std::string line = trimmed(raw.substr(0, raw.find('#')));
        if (line.empty())
            continue;
        // Handled before the test for inactive lines, because a nested %if needs its own %endif
        // even in a block that is off. A malformed condition is an error there too.
        if (line.rfind("%if", 0) == 0 && (line.size() == 3 || line[3] == ' ' || line[3] == '\t')) {
            bool valid = false;
            bool on = condition(line.substr(3), reading, valid);
            if (!valid)
                bad = number;
            conditions.blocks.push_back(on);
            continue;
        }
        if (line == "%endif") {
            if (conditions.blocks.empty())
                bad = number;
            else
                conditions.blocks.pop_back();
            continue;
        }
        if (!conditions.active())
            continue;
        bool failed = false;
        Statement assignment;
        if (line[0] == '%') {
            if (!parseDirective(line, folder, reading, depth, failed) || failed)
                bad = number;
        } else if (parseAssignment(line, assignment)) {
            reading.statements.push_back(assignment);
        } else {
            bad = number;
        }
    }
    if (!bad && !conditions.blocks.empty())
        bad = number;  // an "%if" without its "%endif"
    // The mark goes once the file is done, so the same file may be included twice in a row.
    reading.open.erase(canonical);
    return bad;
}

// Runs while the statements are being applied, so the macros in the value and the variable's
// current value already reflect the statements before this one.
WString combined(const Statement& s)
{
    WString value;
    if (msMacro_expandMacroExpression(value, s.value.c_str(), false, true) != SUCCESS)
        value = s.value;
    WString current;
    bool defined = msCfgVar_getRaw(s.name.c_str(), &current, nullptr, nullptr) == SUCCESS;
    // With the current value "x" and the new value "y", + and : give "x y", > gives "x;y", < gives
    // "y;x" and = gives "y". An undefined or empty current value adds no separator.
    switch (s.op) {
    case '+': return defined && !current.empty() ? current + u" " + value : value;
    case ':': return defined && !current.empty() ? current + u" " + value : value;
    case '>': return defined && !current.empty() ? current + u";" + value : value;
    case '<': return defined && !current.empty() ? value + u";" + current : value;
    default: return value;
    }
}

}  // namespace

// Returns 0, the number of the bad line, or -1 for a null name or an unreadable file. Reading is
// complete before the first statement is applied, so a bad line leaves variables and locks
// unchanged.
int mdlSystem_processCfgVarFile(const WChar* cfgFile, ConfigurationVariableLevel level)
{
    if (!cfgFile)
        return -1;
    Reading reading;
    int bad = readFile(slashes(AString(cfgFile).c_str()), reading, 0);
    if (bad != 0)
        return bad;
    for (const Statement& s : reading.statements) {
        // The caller's level holds until the first %level statement replaces it for the
        // assignments that follow.
        if (s.kind == Kind::Level)
            level = s.level;
        else if (s.kind == Kind::Lock)
            msCfgVar_lock(s.name.c_str());
        else
            msCfgVar_define(s.name.c_str(), combined(s).c_str(), level);
    }
    return 0;
}
