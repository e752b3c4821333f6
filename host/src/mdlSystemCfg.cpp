/*
 * Reads, defines and deletes configuration variables through the msCfgVar and msMacro calls, and
 * rewrites one assignment in a configuration file on disk. The two halves are separate: the
 * rewrite changes the file's text and does not touch the variables in memory. It builds the new
 * text line by line from the old one and puts it in place through a temporary file.
 */
#include "mdlSystemCfg.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "msMacro.h"

namespace {

std::string trimmed(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The variable name of an assignment line "NAME op value" and its operator
// (one of : + = < >); false for comments, directives and other lines.
bool assignmentName(const std::string& line, std::string& name, char& op)
{
    std::string text = trimmed(line);
    if (text.empty() || text[0] == '#' || text[0] == '%')
        return false;
    size_t p = text.find_first_of(":+=<>");
    if (p == std::string::npos)
        return false;
    name = trimmed(text.substr(0, p));
    op = text[p];
    return !name.empty();
}

}  // namespace

StatusInt mdlSystem_getCfgVar(WString* value, const WChar* name)
{
    if (!name)
        return ERROR;
    // Expanded into a local first, so a failure leaves the caller's value as it was. With a null
    // value the call just tells whether the variable can be expanded.
    WString expanded;
    if (msMacro_expandVariable(expanded, name) != SUCCESS)
        return ERROR;
    if (value)
        *value = expanded;
    return SUCCESS;
}

StatusInt mdlSystem_defineCfgVar(const WChar* name, const WChar* value, ConfigurationVariableLevel level)
{
    return msCfgVar_define(name, value, level);
}

StatusInt mdlSystem_deleteCfgVar(const WChar* name) { return msCfgVar_undefine(name); }

StatusInt mdlSystem_getCfgVarLevel(ConfigurationVariableLevel* level, const WChar* name)
{
    ConfigurationVariableLevel found;
    if (msCfgVar_getRaw(name, nullptr, &found, nullptr) != SUCCESS)
        return ERROR;
    if (level)
        *level = found;
    return SUCCESS;
}

StatusInt mdlSystem_rewriteCfgVarFile(const WChar* cfgFile, const WChar* name, const WChar* value)
{
    if (!cfgFile || !*cfgFile || !value || !msCfgVar_isValidName(name))
        return ERROR;
    std::string path = AString(cfgFile);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    std::string narrowName = AString(name);
    std::string assignment = narrowName + " = " + std::string(AString(value));

    std::string content;
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream all;
            all << in.rdbuf();
            content = all.str();
        }
    }
    std::string eol = "\r\n";
    // The first line feed decides the ending of an added line; a text without one gets CR LF.
    size_t firstLf = content.find('\n');
    if (firstLf != std::string::npos)
        eol = firstLf > 0 && content[firstLf - 1] == '\r' ? "\r\n" : "\n";

    std::string out;
    bool replaced = false;
    size_t pos = 0;
    while (pos < content.size()) {
        size_t lf = content.find('\n', pos);
        size_t end = lf == std::string::npos ? content.size() : lf + 1;
        std::string line = content.substr(pos, end - pos);
        std::string body = line;
        std::string ending;
        while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) {
            ending.insert(ending.begin(), body.back());
            body.pop_back();
        }
        std::string lineName;
        char op = 0;
        // A repeated assignment of the name is replaced each time, and the line keeps its own
        // ending. Lines with another operator, comments and directives are copied unchanged.
        if (assignmentName(body, lineName, op) && op == '=' && lineName == narrowName) {
            out += assignment + ending;
            replaced = true;
        } else {
            out += line;
        }
        pos = end;
    }
    if (!replaced) {
        // A last line without a line end must be closed first, or "A = 1" and the new line would
        // run together as "A = 1B = 2".
        if (!out.empty() && out.back() != '\n')
            out += eol;
        out += assignment + eol;
    }

    // Written beside the target, so the rename stays within one folder and a failed write leaves
    // the old file as it was.
    std::string temporary = path + ".tmp~";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return ERROR;
    bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts,
    // because buffered bytes may fail to reach the disk only at this point.
    ok = std::fclose(file) == 0 && ok;
    struct stat original;
    // Carries the old file's permission bits over, since the rename puts the temporary file in its
    // place.
    if (ok && stat(path.c_str(), &original) == 0)
        chmod(temporary.c_str(), original.st_mode & 07777);
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return ERROR;
    }
    return SUCCESS;
}
