// adminCommands: the administration, clear and tool-box key-ins (each
// answers 0, as the host's command handlers do). Most
// check the login and a right, build a command line and queue one of the
// plug-in's program-start key-ins so that the host runs it afterwards.
#pragma once
#include "tlTypes.h"

class MSDialog;
struct DialogMessage;

constexpr int ADMINCOMMANDS_TOOLBOX_HOOK = 41241;

// 0x03210000: the administration dialog 23 (after the login).
int cmd_trelvamond_administration(const TChar* unparsed);
// 0x03210100 (administrator): Kestrup with DEFAULT:, CURRENT: (the global
// configuration file) and USER: (the full name), queued as 0x030d0000.
int cmd_trelvamond_administration_editdefaultsettings(const TChar* unparsed);
// 0x03210200 (administrator): the global configuration file opened as text.
int cmd_trelvamond_administration_editdefaultconfig(const TChar* unparsed);
// 0x03210300: the product's variables written to a temporary file and
// shown in Kestrup; 0x03210400: the same file opened as text.
int cmd_trelvamond_administration_viewcurrentsettings(const TChar* unparsed);
int cmd_trelvamond_administration_viewcurrentconfig(const TChar* unparsed);
// 0x03210604, 0x03210606: the release notes and the web site.
int cmd_trelvamond_administration_help_releasenotes(const TChar* unparsed);
int cmd_trelvamond_administration_help_website(const TChar* unparsed);
// 0x03210501: the offer to create a discipline's configuration file
// switched on or off.
int cmd_trelvamond_administration_prompt_disablecreatenewdisciplinecfg(const TChar* unparsed);
// 0x03210601: the about box (41) with its login line
// (adminCommands_setAboutLoginLine).
int cmd_trelvamond_administration_help_about(const TChar* unparsed);
// How the about box shows the login line, once the key-in has opened it.
// The about box's area registers it (about.cpp: about_updateLoginText, when
// the plug-in is loaded); without one the line stays as it is.
typedef void (*AdminCommands_AboutLoginLine)(MSDialog* dialog);
void adminCommands_setAboutLoginLine(AdminCommands_AboutLoginLine show);
// 0x03210602, 0x03210603: the manual and the quick help from the cache.
int cmd_trelvamond_administration_help_manual(const TChar* unparsed);
int cmd_trelvamond_administration_help_quick(const TChar* unparsed);
// 0x03210605: the support web site, or the advanced support tools
// (configuration values, the debug log, the logging options, the steps
// recorder).
int cmd_trelvamond_administration_help_techsupport(const TChar* unparsed);
// 0x03130800 (login, configure): the menu file edited and reloaded.
int cmd_trelvamond_profile_editmenufile(const TChar* unparsed);
// The shell's menu file, which that key-in edits: its path and its
// template's (menu_getPath) and loading it again (menu_loadMenu); the
// shell's menu registers them when the plug-in is loaded. Without them the
// key-in opens an empty path and reloads nothing.
struct AdminCommands_MenuFile
{
    int (*getPath)(TChar* menuPath, TChar* templatePath, const TChar* variableName);
    int (*load)();
};
void adminCommands_setMenuFile(const AdminCommands_MenuFile* menuFile);
// 0x03131100: the current configuration in Kestrup or as text.
int cmd_trelvamond_profile_viewconfigfile(const TChar* unparsed);
// 0x03220100: the user's settings file deleted, its save at unload blocked
// (also when the delete failed).
int cmd_trelvamond_clear_settings(const TChar* unparsed);
// 0x03220200: every cached dictionary file deleted.
int cmd_trelvamond_clear_cache(const TChar* unparsed);
// 0x03140800 (administrator): the data-source administrator Dsnvolt, or
// the discipline manager's File DSN key-in.
int cmd_trelvamond_database_edit(const TChar* unparsed);
// 0x03150a01 (login, administrator): the configuration file of the
// discipline selected in the discipline manager (created through
// disciplineFile_promptForNewConfig when missing and wanted) shown in
// Kestrup (DEFAULT: the file, USER: the full name), queued as 0x03060000.
// Nothing without a selected discipline.
int cmd_trelvamond_disciplines_edit_config(const TChar* unparsed);
// 0x031a0100: the tool box of the user's rights: "0" off, "1" on, no
// argument toggles, any other argument keeps the state (the login's "-1").
int cmd_trelvamond_dialog_toolbox(const TChar* unparsed);
// The tool box's dialog id for a privilege word (200 to 242).
int adminCommands_toolboxId(UInt32 privileges);
// Hook 41241 of the tool boxes.
void loginHooks_toolboxDialog(DialogMessage* message);
