// fteAdd: the editor's commands that add rows to the tree (a feature, a
// group) and the one that gives many features a template's options.
#pragma once
#include "tlTypes.h"

// The editor's name text, which takes the focus after an add.
constexpr int FTEADD_NAME_ITEM = 36207;

// Key-in 0x03100100: adds a feature at the first selected row: inside a
// selected group (opened; the new feature has its type's defaults and the
// host's active settings, named from its symbology), else after the row as
// a copy of the edited settings (named from its symbology when the row is).
// Its table is marked modified, the new row is selected and the name text
// takes the focus. Needs the right to edit and a selection. 0.
int fte_addFeatureKeyin(const TChar* argument);
// Key-in 0x03100200: as fte_addFeatureKeyin, but the new row is always a
// group made from the edited settings ("Untitled Group"). 0.
int fte_addGroupKeyin(const TChar* argument);
// Key-in 0x03101b00: with two or more rows selected and the user's
// confirmation, copies the options of a template feature the user picks
// into every selected feature of a compatible type (the template itself
// excepted), marks their tables modified and keeps the selection. 0.
int fte_applyTemplateKeyin(const TChar* argument);
