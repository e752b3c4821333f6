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
// 0x03250600: the empty-standard question. The standards dialogs are not
// built yet: the key-in is recorded by the host when queued and does
// nothing else.
// seam: until the standards key-ins land
int cmd_trelvamond_standard_empty(const TChar* unparsed);
