// command: the top-level key-ins of the shell.
//
// Handlers take the key-in's unparsed argument text; numbers in it are
// decimal. Warnings go through the message service (errorMsg).
#pragma once
#include <string>

#include "tlTypes.h"

struct DialogItemMessage;

// Hooks 41064 (an item that answers its create and destroy messages) and
// 41084 (the string-filter items).
constexpr long COMMAND_HOOK_ACCEPT_ITEM = 41064;
constexpr long COMMAND_HOOK_FILTER_TEXT = 41084;

// 0x03010000: queues the host's unload command with this task's id: the
// plug-in unloads.
int cmd_trelvamond_unload(const TChar* unparsed);
// 0x030b0000, queued when the fence changes: with a fence the status
// field is cleared; without one, while the conform scan is clipped by the
// fence, it shows "WARNING: the clipping fence has been cleared."; the
// conform engine is initialised again. (The fence items of the conform,
// report and tools dialogs are updated by those dialogs when they come.)
int cmd_trelvamond_setfencetoggle(const TChar* unparsed);

// 0x03050000: finds the script along _TRELVAMOND_SCRIPTS_DIR and hands it to
// the host's "DOS" key-in as one quoted argument. Not found: "WARNING:
// Could not find script file: ..." (box -119). A path holding a double quote
// cannot be quoted and is refused with "WARNING: Command:\n '%s'\nfailed to
// start.". 0.
int cmd_trelvamond_runscript(const TChar* unparsed);
// 0x03060000 and 0x030e0000: runs the argument as a program line through
// the program starter, without waiting and waiting. The starter's warning
// (program missing, start failed) goes to box -97. 0.
int cmd_trelvamond_runprogram(const TChar* unparsed);
// What 0x03060000 runs: the command line (a quoted file opens with its
// program), without waiting. 0.
int command_runProgram(const TChar* unparsed);
int cmd_trelvamond_runprogramwait(const TChar* unparsed);
// 0x03070000: starts the argument as an external program
// (externalProgram_start). 0.
int command_startExternalProgram(const TChar* unparsed);
// 0x030a0000: the argument is a feature id; a feature of that id in the
// loaded tables sends its key-ins and applies its settings that are not
// key-ins. Nothing for 0 or an unknown id. 0.
int cmd_trelvamond_featurekeyin(const TChar* unparsed);
// 0x03200200: the argument is a file position. The first of the active
// model and its references that holds an element there gets it added to
// the selection set, and the conform view is windowed to it (whole
// descriptor for 0x03200300). 0x03200100 does the same by element id.
// Nothing for an empty argument or an element no model holds. 0.
int cmd_trelvamond_select_filepos(const TChar* unparsed);
int cmd_trelvamond_select_fileposdescr(const TChar* unparsed);
int cmd_trelvamond_select_id(const TChar* unparsed);
// 0x03190600 and 0x03190700: closes (opens) every group of the loaded
// feature tree and refreshes the feature lists. 0.
int cmd_trelvamond_settings_closefolders(const TChar* unparsed);
int cmd_trelvamond_settings_openfolders(const TChar* unparsed);
// Opens the file the configuration variable names with its program
// (externalProgram_runFileFromConfig, its result); folder is kept for
// callers and has no effect.
int command_runFileFromConfig(const TChar* variableName, bool warn, bool folder);
// 0x030d0000: starts a program from a local copy. The argument is expanded
// and split into words at blanks (double quotes group); the first must name
// an existing file, else "WARNING: Couldn't run program:\n '%s'\n\nThe file
// path could not be found." (box -97). The copy lives in the folder "Launch"
// (owner-only) of the login's cache folder and is taken again when the
// program is newer than the copy or of another size, and their bytes
// differ. Queues 0x03060000 with the quoted copy
// and each further word quoted, so a quoted argument holding a blank stays
// one argument. 0.
int cmd_trelvamond_launchprogram(const TChar* unparsed);

// 0x03080000: the host's current command goes back to its first step. 0.
int cmd_trelvamond_restartcommand(const TChar* unparsed);
// 0x03030000: looks the named level up in the active model and asks the
// host whether the view of the display tools (dialog.conform.iWindow)
// shows it; nothing visible follows. 0.
int cmd_trelvamond_leveldisplayed(const TChar* unparsed);
// The answer of the level key-in: false for an unknown level or no model.
bool command_isLevelDisplayed(const TChar* levelName);
// 0x031a0700: clears the string filter of the dialog whose filter was used
// last (hook 41084): the editor's, the selector's (its list refilled), the
// conform dialog's, or a drafting dialog's (its lists refreshed). Nothing
// before any filter was used or when that dialog is closed. 0.
int cmd_trelvamond_dialog_clearfilter(const TChar* unparsed);
// The dialog id the filter hook remembered; 0 before any.
int command_lastFilterDialogId();
// 0x031a0a01 to 0x031a0a03: select all, none or the inverse of the rows of
// the open level chooser's list. 0.
int cmd_trelvamond_dialog_levellist_all(const TChar* unparsed);
int cmd_trelvamond_dialog_levellist_none(const TChar* unparsed);
int cmd_trelvamond_dialog_levellist_invert(const TChar* unparsed);
// 0x031a0a04: the levels that the host's current view shows of the active
// model become the level-map chooser's levels (a "," list of names) and
// dialog 33 is synchronised. 0.
int cmd_trelvamond_dialog_levellist_displayed(const TChar* unparsed);
// 0x03240100: writes the configuration variables whose names match the
// argument ("*" when empty) into a file the user names ("Export Current
// Configuration"; Cancel stops) and opens it with its program (0x03060000).
// 0.
int cmd_trelvamond_config_export(const TChar* unparsed);
// The command line that starts the host with the user's workspace
// switches (below), without "-debug"; empty when _ROOTDIR is not set.
std::u16string command_debugLaunchLine();
// 0x03240300: shows that line for editing ("MicroStation Launch
// Parameters"); on OK appends "-debug" and runs it, waiting; then offers to
// open "$(MS_TEMP)\msdebug.txt" (0x03070000). 0.
int cmd_trelvamond_config_debuglaunch(const TChar* unparsed);
// Hook 41064: answers the create and destroy messages as handled.
void dialogHooks_acceptItem(DialogItemMessage* message);
// Hook 41084: the string-filter items: a change or press remembers the
// dialog as the one whose filter was used last.
void dialogHooks_filterText(DialogItemMessage* message);
