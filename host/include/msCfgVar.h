// The stand-in host's configuration variables.
//
// A variable has a name (case-sensitive), a value as defined, a level and a
// locked state. Values may refer to other variables with $(NAME) or ${NAME};
// the host expands those references when the variable is read
// (mdlSystem_getCfgVar) and when a macro expression is expanded
// (msMacro_expandMacroExpression). The configuration-file loader here is a
// simple one (see msCfgVar_loadFile); the host's full configuration-file
// grammar (%include, %if, %lock, the operators = > < + :) is processed
// elsewhere.
//
// The mdlSystem_* functions over the store are in mdlSystemCfg.h, macro
// expansion in msMacro.h.
#pragma once
#include <cstdio>

#include "hostStrings.h"
#include "msTypes.h"

// Configuration levels.
typedef int ConfigurationVariableLevel;
constexpr ConfigurationVariableLevel CFGLEVEL_Predefined = -2;
constexpr ConfigurationVariableLevel CFGLEVEL_SysEnv = -1;  // the process environment
constexpr ConfigurationVariableLevel CFGLEVEL_System = 0;
constexpr ConfigurationVariableLevel CFGLEVEL_Application = 1;
constexpr ConfigurationVariableLevel CFGLEVEL_Organization = 2;
constexpr ConfigurationVariableLevel CFGLEVEL_WorkSpace = 3;
constexpr ConfigurationVariableLevel CFGLEVEL_WorkSet = 4;
constexpr ConfigurationVariableLevel CFGLEVEL_Role = 5;
constexpr ConfigurationVariableLevel CFGLEVEL_User = 6;

// The level's display name: "Predefined", "System Environment", "System",
// "Application", "Organisation", "WorkSpace", "WorkSet", "Role", "User";
// "Unknown" for any other value.
const WChar* msCfgVar_levelName(ConfigurationVariableLevel level);

// ---- the store ------------------------------------------------------------------
// A name is valid when it is not empty and holds no blank, tab, line end,
// "$", "(", ")", "{", "}", "=" or "#".
bool msCfgVar_isValidName(const WChar* name);
// The variable as defined (references not expanded); each out may be null.
// ERROR when it is not defined.
StatusInt msCfgVar_getRaw(const WChar* name, WString* value, ConfigurationVariableLevel* level, bool* locked);
// Defines the variable (value as given, references kept); replaces its value
// and level. ERROR for an invalid name, a null value, a level outside -2..6
// or a locked variable.
StatusInt msCfgVar_define(const WChar* name, const WChar* value, ConfigurationVariableLevel level);
// Removes a variable; ERROR when it is not defined or locked.
StatusInt msCfgVar_undefine(const WChar* name);
// Locks a defined variable: later definitions and removals are refused.
StatusInt msCfgVar_lock(const WChar* name);
bool msCfgVar_isLocked(const WChar* name);
// Forgets every variable (locked ones too).
void msCfgVar_reset();

// ---- initial variables ------------------------------------------------------------
// Defines every variable of the process environment at CFGLEVEL_SysEnv
// (a variable already defined at a higher level keeps its value); names that
// are not valid are passed over. Returns the number defined.
int msCfgVar_loadEnvironment();
// Loads a simple configuration file: one "NAME = value" a line (blanks
// around name and value are removed); empty lines and lines whose first
// non-blank character is "#" are skipped. ${NAME} references in a value are
// expanded when the line is read (an undefined one stays as written);
// $(NAME) references are kept and expand when the variable is read. Every
// other line, a bad name or a refused definition is an error: the line is
// skipped, the first such line number goes to *badLine (may be null) and the
// result is ERROR; the other lines are still loaded. ERROR also when the
// file cannot be read (badLine 0).
StatusInt msCfgVar_loadFile(const char* path, ConfigurationVariableLevel level, int* badLine);
// What dgnhost calls at start-up: the environment, then the file named by
// cfgFile (when not null or empty) or else by the environment variable
// DGNHOST_CFGFILE, at CFGLEVEL_System. The file's status (SUCCESS without
// a file).
StatusInt msCfgVar_initialize(const char* cfgFile);

// ---- the process environment ---------------------------------------------------------
// The wide value of an environment variable (converted from the locale's
// code page); null when absent. The text stays valid for the life of the
// process.
const WChar* msCfgVar_getEnv(const WChar* name);
// Puts "NAME=value" (narrow, locale code page) into the process
// environment; an empty value removes the variable. ERROR for a null text,
// no "=" or an empty name.
StatusInt msCfgVar_putEnv(const char* assignment);

// ---- iteration, listing ---------------------------------------------------------------
class IConfigVariableIteratorDelegate
{
public:
    virtual ~IConfigVariableIteratorDelegate() = default;
    // Called once per variable, in name order, with the value as defined.
    virtual void OnVariable(const WChar* name, const WChar* value, ConfigurationVariableLevel level, bool locked) = 0;
};

struct ConfigurationManager
{
    // Calls the delegate for every variable; ERROR for a null delegate.
    static StatusInt IterateThroughVariables(IConfigVariableIteratorDelegate* delegate);
};

// Writes "NAME = value" lines (expanded values, with level names) to a
// file, for dgnhost's listing.
void msCfgVar_dump(FILE* file);

// ---- workspace ----------------------------------------------------------------------
// The active workspace and work set are named by the variables
// _USTN_WORKSPACENAME and _USTN_WORKSETNAME.
class MSWorkSpaceManager
{
public:
    static MSWorkSpaceManager& GetManager();
    // Empty when no workspace / work set is active.
    WString GetActiveWorkSpaceName() const;
    WString GetActiveWorkSetName() const;
};
