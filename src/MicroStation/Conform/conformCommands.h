// conformCommands: the key-ins of the conform group that act on the run's
// current error or on the failed global check, sent by the conform dialog's
// buttons and menus. Each handler takes the key-in's text and returns 0.
#pragma once
#include "commandNumbers.h"
#include "dialogIds.h"
#include "tlTypes.h"

// Continues the run from resumeFilePos: the conform view's display set
// cleared (selection kept, no redraw), the zoom mode from the zoom switch,
// the next error looked for (shown unless the candidate list is being
// refilled) and the dialog refreshed.
void conformCommands_findNext();

// CONFORM SINGLE [position]: opens the conform dialog for a logged-in user
// with the conform privilege (the connect dialog without a login; the
// missing privilege reported otherwise), the run reset to resume from the
// optional decimal position.
int cmd_trelvamond_conform_single(const TChar* unparsed);
// CONFORM BATCH: does nothing.
int cmd_trelvamond_conform_batch(const TChar* unparsed);
// CONFORM NEXT: continues the run; a fix applied to a global check is
// forgotten.
int cmd_trelvamond_conform_next(const TChar* unparsed);
// CONFORM IGNORE: passes over the current error (counted as ignored) or the
// first failed global check, and continues; before any run it starts one.
int cmd_trelvamond_conform_ignore(const TChar* unparsed);
// CONFORM IGNOREALL: as IGNORE, and every element like the current one is
// ignored for the rest of the run through the run's "Ignore List" group.
int cmd_trelvamond_conform_ignoreall(const TChar* unparsed);
// CONFORM DELETE: deletes the current element; a component of a complex
// element offers to drop the complex element instead.
int cmd_trelvamond_conform_delete(const TChar* unparsed);
// CONFORM DELETEALL: after a confirmation, deletes every element the run
// stops at whose symbology is exactly that of the current error (complex
// components refused), stepping silently from error to error; the run's
// position is put back and the count shown.
int cmd_trelvamond_conform_deleteall(const TChar* unparsed);
// CONFORM DROP: drops the current cell to its components, or the current
// shared cell to a normal cell or to its components: while
// dialog.prompts.enabled.iDropCell is on the radio box "Drop Shared Cell?"
// asks which (Cancel stops; the choice is kept in
// dialog.conform.change.iDefaultDropCellAction, 0 normal cell, 1
// components; "Do not show me again." switches the question off), else the
// kept choice is used. Other types nothing.
int cmd_trelvamond_conform_drop(const TChar* unparsed);
// CONFORM DROPALL: as DELETEALL for the cells like the current one, up to
// the end the file had before (the components are appended after it).
int cmd_trelvamond_conform_dropall(const TChar* unparsed);
// CONFORM SELECT: selects the current element (a complex component after a
// question) and says so in the message centre.
int cmd_trelvamond_conform_select(const TChar* unparsed);
// CONFORM SELECTALL: selects every element of the model like the current
// one (its symbology scaled to the drawing scale, within the run's area);
// selected complex components are counted in the message centre.
int cmd_trelvamond_conform_selectall(const TChar* unparsed);
// CONFORM ZOOM: toggles zooming to each error.
// CONFORM MATCH: with the conform dialog open and an element error
// pending, starts a modify command ("Identify element") that locates any
// element of the scan's supported types (orphan cells too); each accepted
// pick chooses the feature the element matches in the candidate list
// (conformMatch_acceptCallback) and the command locates again. Otherwise
// the default command starts.
int cmd_trelvamond_conform_match(const TChar* unparsed);
// CONFORM SHOWDIFFS: opens the differences window (the pictures and
// descriptions of the element and of the chosen candidate in a window of
// their own), or brings it to the front when it is open. 0.
int cmd_trelvamond_conform_showdiffs(const TChar* unparsed);
int cmd_trelvamond_conform_zoom(const TChar* unparsed);
// The switches of the conform dialog's menus, each toggled (and the dialog
// refreshed where it shows them).
int cmd_trelvamond_conform_mldimrepair(const TChar* unparsed);
int cmd_trelvamond_conform_autofixtagvalues(const TChar* unparsed);
int cmd_trelvamond_conform_prompt_cellsettings(const TChar* unparsed);
int cmd_trelvamond_conform_prompt_colourtable(const TChar* unparsed);
int cmd_trelvamond_conform_prompt_duplicatecells(const TChar* unparsed);
int cmd_trelvamond_conform_prompt_dropcell(const TChar* unparsed);
int cmd_trelvamond_dialog_displaypreview(const TChar* unparsed);
// TOOLS SELECTINSIDEPERIOD and SELECTOUTSIDEPERIOD: the active model's
// elements last modified inside (or outside) the conform options' scan
// period are added to the selection (every element is inside while no
// period is active).
int cmd_trelvamond_tools_selectinsideperiod(const TChar* unparsed);
int cmd_trelvamond_tools_selectoutsideperiod(const TChar* unparsed);
