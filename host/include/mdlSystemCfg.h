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
// Processes a configuration file at the level, in the host's grammar: one
// statement a line, "#" starts a comment; "NAME op value" with op one of
//   =  the value replaces the variable's,
//   +  appended after a blank,
//   :  set when the variable is empty or undefined, else appended after a blank,
//   >  appended after ";",   <  put before ";";
// "${NAME}" references in a value are expanded when the line is applied,
// "$(NAME)" ones kept. "%include file" processes that file too (a relative
// name is resolved against the including file's folder; "$(...)" in the name
// is expanded; a file being read is not read again; includes nest 32 deep),
// "%level n" (0 to 6) sets the level of the assignments that follow,
// "%lock NAME" locks the variable; "%if exists (path)", "%if defined (NAME)"
// and "%if !defined (NAME)" up to "%endif" keep their lines only when the
// condition holds (a name assigned earlier in the files read counts as
// defined; blocks nest; an unknown condition, a stray "%endif" or a missing
// one is a bad line). The whole file (its includes too) is
// checked before anything is defined: a line that is none of these (or an
// include that cannot be read) leaves every variable as it was. 0 when the
// file was processed; otherwise the number of the first bad line (the line
// of the include in the file given), or -1 for a file that cannot be read
// or a null path. "\" in paths is read as "/".
int mdlSystem_processCfgVarFile(const WChar* cfgFile, ConfigurationVariableLevel level);
