// draftChooseCell: the cell chooser's file of settings per cell library:
// "settings.xml" in the picture folder beside the library's cell-cache file
// (the cache file's path without its extension), one element
// "Cell_Selector_Settings" whose attributes keep the chooser's state
// (gSettings.dialog.draft.chooseCell) for that library.
#pragma once
#include <string>

#include "tlTypes.h"

constexpr int DRAFTCHOOSECELL_DIALOG_ID = 100;    // the cell chooser
constexpr int DRAFTCHOOSECELL_PATH_SIZE = 512;    // units of a settings path, terminator included

// The path of the library's chooser file: the library's cell cache is
// looked up with the cell (it exists only for a library that holds the
// cell). The cache's error, 0x8000 for a null path or library or a cell
// the library does not hold.
int draftChooseCell_getSettingsPath(TChar* path, const TChar* library, const TChar* cellName, int wildcardLevel);
// Reads the chooser file into the chooser's settings: every attribute
// present into its field (text cut to the field); "CellLibrary" only with
// presets.iAllowAnyLib, "CellName" (into cSelectedCellA) only with
// presets.iAllowAnyCell, the window size only while the chooser is not
// docked. 0x8000 when the file cannot be located or does not exist, the
// DOM's error when it cannot be read; else 0.
int draftChooseCell_loadSettings(const TChar* library, const TChar* cellName, int wildcardLevel);
// Writes the chooser file: the thirteen attributes in their order,
// "CellLibrary" and "CellName" from the arguments; UTF-8. 0x8000 when it
// cannot be located or no DOM can be made, else the save's result.
int draftChooseCell_saveSettings(const TChar* library, const TChar* cellName, int wildcardLevel);

// ---- the grid of pictures ---------------------------------------------------------------
// The layout of the preview grid in a rectangle (dialog units): pictures of
// cellSize with gap between them, a label of labelHeight added to each row
// when the names are drawn outside the pictures.
struct DraftChooseCellGrid
{
    int columns;
    int rows;          // rows of cells
    int pitch;         // from one row to the next
    int shown;         // rows shown
    int firstRow;      // the first row shown
    bool scrollBar;    // the walk of the rows does not fit: the scroll bar is needed
    int largestFirst;  // the scroll bar's largest first row
};
DraftChooseCellGrid draftChooseCell_layoutGrid(int width, int height, int cellSize, int gap, int labelHeight,
                                               bool namesOutside, int cellCount, int scrollRow);
// The tooltip of a picture: "Cell Name: <name>\nDescription: <description>",
// and, when only matching cells are allowed and the active drafting
// feature checks the cell name (or the picture is enabled) and the name does
// not match its pattern, the two lines that say so.
std::u16string draftChooseCell_balloonText(const TChar* cellName, const TChar* description, bool enabled);
