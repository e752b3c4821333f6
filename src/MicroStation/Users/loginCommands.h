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
