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
// Runs the checks whose stage flag is clear; 0 when all passed, else the
// result of the failed check (its flag stays clear).
//
// The checks themselves are not built yet: with nothing to check every
// stage flag is set and the result is 0.
// seam: until the global checks land
int conform_checkGlobalSettings();
// Sets the first clear stage flag, in the order of the checks; false when
// all eight were set already.
bool conform_setFirstClearStageFlag();
