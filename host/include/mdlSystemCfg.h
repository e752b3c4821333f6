// The host's configuration-variable functions (mdlSystem_*) over the store
// of msCfgVar.h.
#pragma once
#include "hostStrings.h"
#include "msCfgVar.h"
#include "msTypes.h"

// The variable's value with its $(NAME) and ${NAME} references expanded
// (see msMacro.h); value may be null to test that it is defined. ERROR when
// it is not defined, name is null or the expansion runs away.
StatusInt mdlSystem_getCfgVar(WString* value, const WChar* name);
// Defines the variable at the level (see msCfgVar_define).
StatusInt mdlSystem_defineCfgVar(const WChar* name, const WChar* value, ConfigurationVariableLevel level);
// Removes the variable; ERROR when it is not defined or locked.
StatusInt mdlSystem_deleteCfgVar(const WChar* name);
// The level the variable is defined at (stored only on success); ERROR when
// it is not defined.
StatusInt mdlSystem_getCfgVarLevel(ConfigurationVariableLevel* level, const WChar* name);
// Rewrites the variable's assignment in a configuration file: every line
// "NAME = ..." (operator "=") of the variable becomes "NAME = value", other
// lines are kept as they are; when the file has no such line (or does not
// exist yet) "NAME = value" is appended. Lines end as the file's first line
// does ("\r\n" for a new file). The file is replaced as a whole (written
// beside it and renamed). "\" in the path is read as "/". ERROR for a null
// argument, an invalid name or a file that cannot be written.
StatusInt mdlSystem_rewriteCfgVarFile(const WChar* cfgFile, const WChar* name, const WChar* value);
