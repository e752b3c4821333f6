// conformGlobal: the file-level global checks that a conform run passes
// before its first element (the model name, the file name, the colour table,
// signature cells, title blocks, border sheets, scan borders, elements
// outside the border), held by the eight stage flags of gSettings.
#pragma once

// Clears the ten conform bytes (conformRunStarted, conformFixApplied and the
// eight stage flags).
void conform_clearGlobalSettings();
// Sets (or clears) all ten conform bytes: every check counts as passed.
void conform_setGlobalSettings(bool passed);
// Runs the checks whose stage flag is clear, in order; 0 when none failed
// (also when the names cannot be read: the two name checks are passed over
// with their flags clear), 0x8000 when one failed: its text is in the
// conform dialog and its flag stays clear. The model name is matched with
// regard to case, the file name (without folder) without, against the
// convention's ";" list at the configured wildcard level; an invalid
// pattern is reported as such.
//
// Only the two name checks are built: the later checks pass.
// seam: until the colour-table, cell, border-sheet and scan-border checks land
int conform_checkGlobalSettings();
// Sets the first clear stage flag, in the order of the checks; false when
// all eight were set already.
bool conform_setFirstClearStageFlag();
