// The host's workspace: the stand-in variables that name its configuration
// places (the application folder, site, project and user configuration
// files, the design folder) and the configuration files it reads from them
// when a session starts.
//
// Every place lies below MSDIR. A session that is not given MSDIR (in its
// configuration file or the environment) gets a folder of its own below the
// temporary folder, created at start and removed when the process ends, so
// a session never reads or writes the real user's configuration. A variable
// already defined keeps its value.
#pragma once
#include "hostStrings.h"

// Defines, at the System level and only where undefined:
//   MSDIR               the session's own folder (see above), with "/"
//   _USTN_APPL          $(MSDIR)config/appl/
//   _USTN_SITE          $(MSDIR)workspace/standards/
//   _USTN_PROJECTCFG    $(MSDIR)workspace/projects/untitled.pcf
//   _USTN_WORKSPACECFG  $(_USTN_PROJECTCFG)
//   _USTN_USERCFG       $(MSDIR)workspace/users/untitled.ucf
//   MS_DEF              $(MSDIR)workspace/projects/untitled/dgn/
// Nothing is created but the session's own folder.
void dgnhost_defineWorkspaceVariables();

// Reads the session's configuration files with the full processor, each
// one that exists in this order: every "*.cfg" of _USTN_APPL in name order
// (Application level), "$(_USTN_SITE)standards.cfg" (Organization), the
// file of _USTN_PROJECTCFG (WorkSpace), the file of _USTN_USERCFG (User).
// A file with a bad line defines nothing; its name and line number are
// reported on standard error. Answers how many files were read.
int dgnhost_processWorkspaceFiles();

// The session's own folder made by dgnhost_defineWorkspaceVariables (empty
// when MSDIR was given).
std::string dgnhost_sessionFolder();
