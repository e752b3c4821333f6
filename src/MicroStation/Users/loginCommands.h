// loginCommands: the database key-ins of the login (connect, disconnect,
// automatic login) and the user manager's key-in.
#pragma once
#include "tlTypes.h"

// 0x03140900: the automatic login of the remembered user with the
// remembered login key; on failure the connect dialog is queued (graphics
// mode) or what is missing is reported (non-graphical mode).
int cmd_trelvamond_database_autologin(const TChar* unparsed);
// 0x03140100: the connect dialog (server_openConnectDialog).
int cmd_trelvamond_database_connect(const TChar* unparsed);
// 0x03140200: ends the login (server_disconnectDatabase).
int cmd_trelvamond_database_disconnect(const TChar* unparsed);
// 0x03250600: the empty-installation wizard: the locked-standard warning,
// the question, the choice of a new standard, the example dataset or an
// import. The example dataset is copied from the server's samples, made
// the active standard and logged in to. Creating a new standard and the
// two imports are not built here: they come with the standards
// administration (its standard_create and discipline imports).
int cmd_trelvamond_standard_empty(const TChar* unparsed);
