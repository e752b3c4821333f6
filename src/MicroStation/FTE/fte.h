// fte: the feature table editor's key-ins that open it and change its tree.
#pragma once
#include <vector>

#include "featureTypes.h"
#include "tlTypes.h"

struct RawItemHdr;

// Key-in 0x03120300: opens the editor over the loaded tables (argument
// beginning with "1": read-only). Logs in first when nobody is; without the
// rights to edit or view feature tables the no-privilege message is shown.
// An open editor is brought forward when its read-only state is the one
// asked for, else closed. Without loaded tables the manager's load flow
// runs first ("Feature Table Manager: Edit Table" or "... View Tables");
// when it fails the editor stays closed. Without the right to edit, the
// editing menus are removed. In every case a new undo copy of the joined
// tree is taken. 0.
int fte_openEditorKeyin(const TChar* argument);

// The features of the selected rows of a feature list box, in row order;
// none for a null list box.
std::vector<TLLIB_SYMBOLOGYFEATURE*> fte_selectedFeatures(RawItemHdr* list);

// The tree commands of the editor. Each needs the right to edit (and, where
// it works on rows, the editor's list box with a selection); otherwise it
// does nothing. They empty the filter first, refresh the lists and the
// editor's items after and return 0.
//
// 0x03100800 / 0x03100700: flag the selected rows (a group with everything
// below it) as the clipboard, in copy (1) or cut (2) mode; the walk of a cut
// ends at the table root row, a copy takes it too. The rows are deselected.
int fte_copyRowsKeyin(const TChar* argument);
int fte_cutRowsKeyin(const TChar* argument);
// 0x03100900: pastes copies of the flagged features at the first selected
// row (into a group, else after it). A cut is refused into a row of its own
// selection ("WARNING: You cannot cut and paste a selection into itself.",
// box -97); otherwise its sources are deleted after the paste and every
// chained post-place or reset action that named a moved feature is pointed
// at its new place (asked per calling feature, "Do this for all currently
// loaded features"); the chains that lead nowhere are listed (box -120).
// The flags are cleared in every case; the target (or its first child) is
// selected.
int fte_pasteRowsKeyin(const TChar* argument);
// 0x03100b00, 0x03100c00, 0x03100d00, 0x03100e00: move the selected rows up,
// down, to the top or to the bottom of their group (table roots never
// move); the selection stays.
int fte_moveUpKeyin(const TChar* argument);
int fte_moveDownKeyin(const TChar* argument);
int fte_moveTopKeyin(const TChar* argument);
int fte_moveBottomKeyin(const TChar* argument);
// 0x03102a00: after the question (box -13) restores the tree taken when the
// editor opened, relinks every table record to its root and takes a new
// copy. Needs a modified table.
int fte_undoAllKeyin(const TChar* argument);
// 0x03102900, 0x03102b00, 0x03102c00: numbers of the editor's key-in tree
// kept answering, so a key-in or menu entry bound to them runs and does
// nothing.
int fte_noOperationKeyin(const TChar* argument);
// 0x03120700: empties the single loaded table after the close question;
// with several tables loaded only says why not (box -119).
int fte_deleteAllRowsKeyin(const TChar* argument);
// 0x03100300: deletes the selected rows in row order (the walk ends at the
// table root row, which is never deleted; groups go without asking). A
// feature that a chained post-place or reset action names asks how to go on
// (keep it, delete it and remove the chain, abort); an abort keeps what was
// deleted before. One summary (box -97) counts the skipped features, the
// removed chains and the deleted features, each line only when above 0 (the
// deleted line also after an abort).
int fte_deleteRowsKeyin(const TChar* argument);
// 0x030f0400: compares every feature with every other one: equal names and
// symbology are flagged silently, the other likenesses ask (Yes flags, No
// goes on, Cancel stops the walk, after which "Proceed with changes made so
// far ?" decides whether anything is deleted). The flagged features are
// deleted and their tables marked modified.
int fte_removeDuplicatesKeyin(const TChar* argument);
// 0x03120900: the modal sort dialog 52, then on OK the whole tree (every
// table marked modified) or only the selected groups (the whole tree when
// the root row is selected) sorted by the chosen key.
int fte_sortKeyin(const TChar* argument);
