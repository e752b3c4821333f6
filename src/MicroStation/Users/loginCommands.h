// loginCommands: the database key-ins of the login (connect, disconnect,
// automatic login) and the user manager's key-in.
#pragma once
#include "tlTypes.h"

// 0x03140900: the automatic login of the remembered user with the
// remembered login key; on failure the connect dialog is queued (graphics
// mode) or what is missing is reported (non-graphical mode).
int cmd_trelvamond_database_autologin(const TChar* unparsed);
// The start-up jobs a batch run goes on with after the automatic login: a
// report job ("repjob") and a key-in file ("cmd", "keyin"), each given its
// path. The report's area registers them (batchJob.cpp, when the plug-in is
// loaded); without them the run goes on with nothing.
struct LoginCommands_StartupJobs
{
    int (*runReportJob)(const char* jobPath);
    int (*runKeyinFile)(const char* keyinFile);
};
void loginCommands_setStartupJobs(const LoginCommands_StartupJobs* jobs);
// 0x03140100: the connect dialog (server_openConnectDialog).
int cmd_trelvamond_database_connect(const TChar* unparsed);
// 0x03140200: ends the login (server_disconnectDatabase).
int cmd_trelvamond_database_disconnect(const TChar* unparsed);
