// settingsCommands: the client and server settings key-ins (group 0x0319):
// writing, opening and editing the client configuration file, browsing for
// the client and server folders, the server settings dialog and the
// upgrades of the client and server versions. Each answers 0.
#pragma once
#include "dialogIds.h"
#include "tlTypes.h"

// 0x03190100 (login, configure): the client configuration, silent with "1".
int cmd_trelvamond_settings_client(const TChar* unparsed);
// 0x03190200 (login, administrator): the client file opened as text after
// the question.
int cmd_trelvamond_settings_clientcfg(const TChar* unparsed);
// 0x03190b01 (login, configure): the client file's folder made, the file
// opened as text.
int cmd_trelvamond_settings_edit_client(const TChar* unparsed);
// 0x03190400 (login, dialog 47 open) and 0x03190500 (dialog 47 open): a
// folder chosen as client or server folder.
int cmd_trelvamond_settings_browseclient(const TChar* unparsed);
int cmd_trelvamond_settings_browseserver(const TChar* unparsed);
// 0x03190a00 (login, administrator): the versions read, dialog 24 opened.
int cmd_trelvamond_settings_server(const TChar* unparsed);
// 0x03190800 (login): dialog 91, then the new client version put into the
// file that defines the variable, by its level.
int cmd_trelvamond_settings_upgradeclientversion(const TChar* unparsed);
// 0x03190900 (login, administrator): dialog 90, then the server version
// upgrade ("1": with the restart box).
int cmd_trelvamond_settings_upgradeserverversion(const TChar* unparsed);
