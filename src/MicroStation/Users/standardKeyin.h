// standardKeyin: the standards key-ins (group 0x0325): naming, creating,
// renaming and deleting standards (folders of the standards folder), the
// standards list and the wizard of an empty installation.
#pragma once
#include "tlTypes.h"

struct DialogItemMessage;

// Icons of the standards list's buttons.
constexpr int STANDARDKEYIN_ICON_NEW = 39360;
constexpr int STANDARDKEYIN_ICON_RENAME = 39361;
constexpr int STANDARDKEYIN_ICON_DELETE = 38813;

// True for a usable standard name: letters, digits, blanks, "'", "," and
// "."; at least one letter or digit; not ending with ".". Otherwise the
// message (512 bytes): "Invalid standard name: '%s' at character %d.\n\n..."
// for the first other character, or the head "Invalid standard name: '%s'"
// with the missing letter or the final "." explained.
bool standard_isValidName(const char* name, char* message);
// The row callback of the standards list box: New always enabled, Rename
// and Delete only while a row is selected.
void standard_editListCallback(DialogItemMessage* message, void* data);
// Asks for a name ("Trelvamond Standard", field "Standard Name:", preset
// with the proposal) until it is valid (messages in box -97) or cancelled.
// The valid name goes to out (256 bytes). The box's answer (3 for OK).
int standard_promptForName(char* out, const char* proposal);
// Makes the standard's folder in the standards folder. An existing one:
// "ERROR: Couldn't create a new Standard:\n '%s'\n\nA standard with this
// name already exists." (box -119) and 0x8000; a folder that cannot be made
// asks to retry (box -112). 0 when made.
int standard_create(const char* name);
// Makes the standard active: the login's standard name,
// TRELVAMOND_STANDARD_NAME at the application level (not for "(Unnamed)",
// "[New...]" or "[Edit...]") and the disciplines folder and File DSN lists
// read again. 0, or 0x8000 for a null or empty name.
int standard_setActive(const char* standardName);
// Deletes the standard's folder with everything in it, after the question
// naming the number of files when there are any (box -112). The active
// standard deleted queues the disconnect key-in. 0 when deleted.
int standard_delete(const char* name);
// Renames the standard's folder. An existing folder of the new name (also
// the standard's own): "WARNING: Couldn't rename Standard to:\n '%s'\n\nA
// standard with this name already exists." (box -119) and 0x8000. The
// active standard renamed queues the disconnect key-in, becomes the new
// name and queues the connect key-in. 0 when renamed.
int standard_rename(const char* oldName, const char* newName);

// 0x03250100: asks for a name (the argument proposed) and creates the
// standard; the open standards list gains its row, an open login dialog
// takes it as the active standard. Needs a login and the administrator.
int cmd_trelvamond_standard_new(const TChar* unparsed);
// 0x03250200 / 0x03250500: deletes / renames the standard selected in the
// open standards list. Need a login and the administrator.
int cmd_trelvamond_standard_delete(const TChar* unparsed);
int cmd_trelvamond_standard_rename(const TChar* unparsed);
// 0x03250300: the non-modal standards list "CAD Standards" with its New,
// Rename and Delete buttons; without a standards folder the question to
// create one. Needs a login and the administrator.
int cmd_trelvamond_standard_edit(const TChar* unparsed);
// 0x03250400: queues the discipline manager key-in (0x03150100).
int cmd_trelvamond_standard_dialog(const TChar* unparsed);
// 0x03250600: the wizard of an empty installation: refused for a workspace
// locked into a standard; then a new empty standard (option 0) or the
// example dataset (option 1, which makes "Kelvra Software" and "Trelvamond
// Demo" the standard and discipline), or the import of an existing
// standard (option 2: version 8.0 or earlier; option 3: 8.1 or later).
int cmd_trelvamond_standard_empty(const TChar* unparsed);
