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
int tlConfig_getCurrentMSWorkspace(TChar* user, TChar* workset, TChar* userInterface, bool fullPath,
                                   int size = 256);

void tlConfig_free(TChar* text);
