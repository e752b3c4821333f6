// The undo journal of element changes in open design files.
//
// Every change of an element (added, rewritten, deleted; the components of
// a complex element with it) is journalled with what it replaced. Outside a
// group each change the host makes for a call (one add, one rewrite, one
// delete) is one undo step; between mdlUndo_startGroup and mdlUndo_endGroup
// (nested groups count as one) all changes are one step. A mark remembers
// a point of the journal that mdlUndo_undoToMark goes back to. Undoing puts
// the elements back as they were (added elements become deleted) and fires
// the undo hook (SYSTEMHOOK_UndoRedo). Closing a design file clears the
// journal; changes made while a file is being read are not journalled.
#pragma once
#include "msTypes.h"

// The host's command that undoes the last step; an application queues it
// to take back a change it refused or replaced.
constexpr UInt32 HOSTCMD_Undo = 0x010B0000;

void mdlUndo_startGroup();
void mdlUndo_endGroup();
// Sets a mark after the steps made so far.
void mdlUndo_setMark();
// Undoes the last step. ERROR when there is none.
StatusInt mdlUndo_undo();
// Undoes every step after the last mark and removes the mark (all steps
// when there is no mark). ERROR when there is nothing to undo.
StatusInt mdlUndo_undoToMark();
