// disciplineKeyin: the discipline key-ins (group 0x0315): the manager, new,
// delete, rename, settings with the conversion offer, the configuration
// file, exploring, the imports and the first-discipline wizard.
#pragma once
#include <string>

#include "tlTypes.h"

class StringList;

// 0x03150100: the manager for feature disciplines, or with the argument
// exactly "REPORT" for reporting ones (an open manager of the other mode is
// closed first); titled "Manage Disciplines for '%s' standard".
int cmd_trelvamond_disciplines_manager(const TChar* unparsed);
// 0x03150300: a new discipline (dialog 98), proposed as "<selected> (2)"
// copied from the selected one.
int cmd_trelvamond_disciplines_new(const TChar* unparsed);
// 0x03150400 / 0x03150500: deletes / renames the selected discipline; the
// login's own discipline logs out and in again.
int cmd_trelvamond_disciplines_delete(const TChar* unparsed);
int cmd_trelvamond_disciplines_rename(const TChar* unparsed);
// 0x03150700: save and close, which never closes (nothing of the settings
// is saved); 0x03150800: close.
int cmd_trelvamond_disciplines_save(const TChar* unparsed);
int cmd_trelvamond_disciplines_close(const TChar* unparsed);
// 0x03150900: the first-discipline wizard of a standard without
// disciplines (nothing when the standard's folder is missing): a new
// discipline, the demo discipline, older File DSNs or Access databases, or
// discipline folders.
int cmd_trelvamond_disciplines_first(const TChar* unparsed);
// 0x03150a00: the settings dialog 59 of the selected discipline; a changed
// storage type saved with 34454 offers the conversion into native files.
int cmd_trelvamond_disciplines_edit(const TChar* unparsed);
// 0x03150a02: the configuration file opened with its program (created from
// the global one after asking when missing).
int cmd_trelvamond_disciplines_edit_configtext(const TChar* unparsed);
// 0x03131400: the discipline of dialog 59 in the server's configuration
// editor, with the global file as its default and the user named; a
// missing file is offered for creation first (then the creation's result).
int cmd_trelvamond_profile_editdisciplineconfig(const TChar* unparsed);
// 0x03150a03 / 0x03150a04: the discipline's folder / File DSN in the
// explorer (the File DSN's fallback tells the variable and opens the
// server's bin folder).
int cmd_trelvamond_disciplines_edit_explore(const TChar* unparsed);
int cmd_trelvamond_disciplines_edit_explorefiledsn(const TChar* unparsed);
// 0x03150f01: imports a discipline folder (not one inside the standards
// folder) with its configuration file. 0x03150f02: imports File DSNs,
// converted when asked.
int cmd_trelvamond_disciplines_import_folder(const TChar* unparsed);
int cmd_trelvamond_disciplines_import_filedsn(const TChar* unparsed);
// 0x03150f03: imports Access databases (always converted into native
// disciplines).
int cmd_trelvamond_disciplines_import_access(const TChar* unparsed);
// Imports the discipline folders chosen in the host's folder list (title
// given, label "Existing disciplines to import:"): one inside the standards
// folder is refused (Cancel ends the list), the others copied with their
// configuration files and reported. The last import's status.
int disciplineKeyin_importFolders(const TChar* title);

// The server folder (TRELVAMOND_SERVER_DIR) ending in a separator; empty
// when it is not defined.
std::u16string disciplineKeyin_serverDir();
// The host's file-list dialog of an import; attributes 287 choose several
// files, 155 several folders. Null unless it ended with OK (the caller
// destroys the list).
StringList* disciplineKeyin_chooseFiles(const TChar* title, const TChar* label, const TChar* filter,
                                        const std::u16string& start, int attributes);
