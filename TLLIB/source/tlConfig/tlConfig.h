// tlConfig: the library's door to the host's configuration variables:
// reading a variable's expanded value as text, number, boolean or with a
// default, defining variables, expanding macro references ($(NAME) and
// ${NAME}) inside texts, and the process environment.
//
// Texts are wide unless the name ends in A (narrow, the locale's code page).
// Results are 0 or 0x8000 unless a host status is passed through; a null
// required argument gives 0x8000 (or null, or false) before anything else.
// Sizes are buffer capacities: at most size - 1 characters are copied.
// Heap strings handed out come from the host allocator and are freed with
// tlConfig_free.
#pragma once
#include "msCfgVar.h"
#include "tlTypes.h"

// ---- reading -----------------------------------------------------------------
// Heap copy of the expanded value. A text that holds a macro is expanded as a
// macro expression; any other text is a variable name. Null when the
// variable is not defined or the expansion fails.
TChar* tlConfig_getExpandedCfgVar(const TChar* name);
// 0 and the expanded value (buffer may be null); 0x8000 when unset, the
// buffer untouched.
int tlConfig_getString(const TChar* name, TChar* buffer, int size);
int tlConfig_getStringW(const WChar* name, WChar* buffer, int size);
int tlConfig_getStringA(const char* name, char* buffer, int size);
// tlConfig_getString, then blanks and tabs are trimmed at both ends and one
// pair of the given quote characters removed (the quote-aware tokenizer).
int tlConfig_getStringExt(const TChar* name, TChar* buffer, int size, const TChar* quotes);
// Appends the host's value of the variable (no macro-expression handling)
// to a heap-grown string; the host's status or the append's.
int tlConfig_getStringDynamicP(TChar** string, const TChar* name);
// The host's value with its macros expanded into out (tlConfig_expandN);
// 0x8000 when unset.
int tlConfig_getAndExpand(TChar* out, const TChar* name, int size);
// The host's value copied with truncation; the host's status.
int tlConfig_getCfgVar(TChar* out, const TChar* name, int size);
int tlConfig_getEnv(TChar* out, const TChar* name, int size);
// The value in the process environment, not to be freed; null when absent.
const TChar* tlConfig_getEnvP(const TChar* name);
bool tlConfig_exists(const TChar* name);
// True unless the expanded value begins with "0" ("" reads as true).
int tlConfig_getBoolean(const TChar* name, bool* value);
// atol of the value; a value in double quotes is read inside them (at most
// 63 characters).
int tlConfig_getInteger(const TChar* name, int* value);
// atof of the value; when unset the default is stored and 0x8000 returned.
int tlConfig_getDoubleWithDefault(const TChar* name, double* value, double defaultValue);
// The expanded value; when unset: with no default, warn (box -97) when asked
// and 0x8000; otherwise the default, defined at the level when asked (and
// then rewritten into the configuration file when asked), expanded into out.
// Returns 0, or the status of the define / rewrite step.
int tlConfig_getExpandedWithDefault(TChar* out, const TChar* name, const TChar* defaultValue, const TChar* cfgFile,
                                    ConfigurationVariableLevel level, bool define, bool rewrite, bool warn, int size);
int tlConfig_getExpandedWithDefaultA(char* out, const char* name, const char* defaultValue, const char* cfgFile,
                                     ConfigurationVariableLevel level, bool define, bool rewrite, bool warn, int size);
// Heap copy of the text with its macros expanded when it holds one (null
// when that fails), else of the text itself.
TChar* tlConfig_getSafeExpandedCfgVar(const TChar* text);
// Copies the path into out (may be the same buffer) and expands its
// references (tlConfig_extExpandCfgVarNoFmt, parentheses too); size is the
// capacity of out (512 unless the caller says otherwise).
int tlConfig_getSingleExpandedPath(TChar* out, const TChar* path, int size = 512);

// ---- expanding -----------------------------------------------------------------
// The host's expansion of a macro expression: *out a heap copy, or null on
// failure; the host's status.
int tlConfig_expand(TChar** out, const TChar* text);
// The same into a buffer (emptied on failure).
int tlConfig_expandN(TChar* out, const TChar* text, int size);
int tlConfig_expandNA(char* out, const char* text, int size);
// The text, or its expansion when it holds a macro; 0x8000 for a zero size or
// a failed expansion.
int tlConfig_expandIfMacroN(TChar* out, const TChar* text, int size);
// Heap copy of the text with its variable references expanded: by the host,
// or, when the host refuses the text, by hand (${NAME}, and $(NAME) with the
// flag), leaving unknown references as they stand. A reference inside the
// value of the same variable is not expanded again. Null only for null.
TChar* tlConfig_extExpandCfgVarNoFmt(const TChar* text, bool alsoParentheses);
// True when some "$" is followed by "(" with a ")" after it, or by "{" with a
// "}" after it.
bool tlConfig_stringHasMacro(const TChar* text);

// ---- defining ------------------------------------------------------------------------
int tlConfig_defineCfgVar(const TChar* name, const TChar* value, ConfigurationVariableLevel level);
int tlConfig_defineCfgVarW(const WChar* name, const WChar* value, ConfigurationVariableLevel level);
// The level the variable is defined at (stored only on success).
int tlConfig_getCfgVarLevel(ConfigurationVariableLevel* level, const TChar* name);
// Display name of a level in a static buffer that each call overwrites.
const TChar* tlConfig_getConfigLevelName(int level);
int tlConfig_rewriteCfgVarFile(const TChar* cfgFile, const TChar* name, const TChar* value);
// Puts "NAME=value" (the variable's value, at most 511 characters; at most
// 1,599 bytes in all) into the process environment.
int tlConfig_setEnvDir(const TChar* name);

// ---- workspace -------------------------------------------------------------------------
// The active workspace / work set name (out's capacity size, 256 unless
// given); 0x8000 with an empty out when there is none.
int tlConfig_getWorkspaceName(TChar* out, int size = 256);
int tlConfig_getWorkSetName(TChar* out, int size = 256);
// User, work set and user interface (each may be null) from _USTN_USERNAME,
// _USTN_WORKSETNAME and _USTN_USERINTNAME, prefixed with the folders
// _USTN_USER, _USTN_WORKSETROOT and _USTN_USERINT with fullPath. A missing
// output is emptied and makes the result 0x8000.
int tlConfig_getCurrentMSWorkspace(TChar* user, TChar* workset, TChar* userInterface, bool fullPath, int size = 256);

void tlConfig_free(TChar* text);

// ---- configuration files, file lists and dumps ---------------------------------------
#include <cstdio>

#include "tlStringMatch.h"

// The variable dump: the host calls it once per variable, and it writes one
// line for each variable that passes its filters (see tlConfig_outputSubset).
class tlConfig_iterateClass : public IConfigVariableIteratorDelegate
{
public:
    // The filters are not owned (the exclusion filter may be null or empty:
    // none); the file is not owned.
    tlConfig_iterateClass(FILE* file, const TChar* nameFilter, const TChar* exclusionFilter,
                          TLSTRING_WILDCARD_Level level, bool number, bool showLevel, bool showLocked, bool showValue);
    void OnVariable(const WChar* name, const WChar* value, ConfigurationVariableLevel level, bool locked) override;
    // Replaces the settings whose arguments are given (not null).
    void SetOptions(FILE* file, const TChar* nameFilter, const TChar* exclusionFilter,
                    const TLSTRING_WILDCARD_Level* level, const bool* number, const bool* showLevel,
                    const bool* showLocked, const bool* showValue);
    // Lines numbered so far.
    int GetCount() const { return m_count; }

private:
    const TChar* m_nameFilter;
    const TChar* m_exclusionFilter;
    TLSTRING_WILDCARD_Level m_level;
    bool m_number;
    bool m_showLevel;
    bool m_showLocked;
    bool m_showValue;
    FILE* m_file;
    int m_count;
};

// tlConfig_getExpandedWithDefault, then a check of the folder: the value's
// device and folder with isFilePath, else the value itself, looked for as a
// folder (tlFile_findFiles, mask 2) whose status is the result; when nothing
// is found and create is set, the folder (a file path's parent folder) is
// created with its missing parents and that is the result.
int tlConfig_getExpandedWithDefaultExt(TChar* out, const TChar* name, const TChar* defaultValue, const TChar* cfgFile,
                                       ConfigurationVariableLevel level, bool define, bool rewrite, bool warn, int size,
                                       bool isFilePath, bool create);
// Heap list (free with tlConfig_free) of the files a variable names, members
// separated by ";". The value: a macro text expanded, a plain name looked up
// (mdlSystem_getCfgVar). Without expandFiles the value is the one member.
// With it, each member of the value (";"-separated, may be quoted) is looked
// up as a file pattern: each file found whose information can be read
// gives its full name (the member's device and folder with the file's name),
// any other the member itself; a member that finds nothing stays as it is.
// Null when the variable is not set.
TChar* tlConfig_getExpandedCfgVarFileList(const TChar* nameOrMacro, bool expandFiles);
// Reads the host's configuration files to find where the variable is
// assigned. The file pattern (default "$(MSDIR)config\mslocal.cfg") is
// expanded (511 characters) with every "/" made "\"; one with wildcards
// reads every file it matches (last first). Lines are cut at "#", trimmed;
// "%include file" (with followIncludes) reads that file too, a relative name
// resolved against the including file's folder (the current folder is not
// changed; a file already being read is not read again, and includes nest 32
// deep at most); "%level n" sets *currentLevel; "%lock NAME" locks the
// variable. An assignment "NAME op value" (op one of : + = < >; value with
// its ${} references expanded) counts when *currentLevel >= *foundLevel: the
// result becomes 0, op goes to *op (may be null), the file's path to
// filePath (may be null; 512 units, 511 characters at most), the value is
// combined into *value ("=" replaces, "+" appends after a blank, ":" sets
// when empty else appends after a blank, ">" appends after ";", "<"
// prepends before ";") and *foundLevel becomes *currentLevel. 0x8000 when
// nothing counted or a required argument is null.
int tlConfig_findVariable(const TChar* name, TChar** value, TChar* op, TChar* filePath, int* currentLevel,
                          int* foundLevel, bool* locked, bool followIncludes, const TChar* fileSpec);
// Writes every variable whose name matches the name filter (at the wildcard
// level, case ignored) and not the exclusion filter (may be null) into a new
// text file, one line each:
//   ["%5d)  " number] "%-50s " name [": %-19s" level name]
//   ["%-10s" "<Locked>" or ""] "= %s" value, and a line end.
// 0 when the file could be written; 0x8000 when it could not be opened.
int tlConfig_outputSubset(const TChar* outputPath, const TChar* nameFilter, const TChar* exclusionFilter,
                          TLSTRING_WILDCARD_Level level, bool number, bool showLevel, bool showLocked);
