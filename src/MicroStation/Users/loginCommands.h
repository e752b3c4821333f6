// loginCommands: the login key-ins the start-up sequence and the workspace
// hook queue.
#pragma once
#include "tlTypes.h"

// 0x03140900: logs the remembered user in without a dialog (below).
int cmd_trelvamond_database_autologin(const TChar* unparsed);
// 0x03140100: the connect dialog (server_openConnectDialog).
int cmd_trelvamond_database_connect(const TChar* unparsed);
// 0x03140200: ends the login (server_disconnectDatabase).
int cmd_trelvamond_database_disconnect(const TChar* unparsed);
// 0x03140500: the user manager; 0x03250600: the empty-standard question.
// Neither dialog is built yet: the key-ins are recorded by the host and do
// nothing else.
// seam: until the user manager and the standards dialogs land
int cmd_trelvamond_database_users(const TChar* unparsed);
int cmd_trelvamond_standard_empty(const TChar* unparsed);

// Logs the remembered user in to the remembered standard and discipline
// folder: the user is User, or, when User is empty, the only profile the
// users harness handed over (nobody else). The standard's and the
// discipline's folders must exist. The discipline's configuration file is
// processed, the profile copied into the login block, Type set to 1,
// storage native and the discipline login flag set. 0, or 0x8000 when
// nobody could be logged in.
// seam: until the login subsystem lands
int loginCommands_loginRemembered();
