// ftmClose: closing the loaded tables, with what becomes of their changes:
// the File group's close key-in, the editor's close and new table, and the
// drafting dialogs' reload all close through here, under the File group's
// name (file_fileClose), which the editor below File calls as well.
#pragma once

// Closes the loaded tables (reloadMode as featureTable_flush takes it when
// they are reloaded from their stores). Modified tables are exported (Yes),
// restored from the editor's undo copy or reloaded (No) or kept (Cancel,
// false); a user without the right to edit features loses the changes
// without a question. The undo copy is freed in every case. True when the
// tables were closed.
bool file_fileClose(int reloadMode);
