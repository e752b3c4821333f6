// draftChooseCell: the cell chooser's file of settings per cell library:
// "settings.xml" in the picture folder beside the library's cell-cache file
// (the cache file's path without its extension), one element
// "Cell_Selector_Settings" whose attributes keep the chooser's state
// (gSettings.dialog.draft.chooseCell) for that library.
#pragma once
#include <string>

#include "dialogIds.h"
#include "tlTypes.h"

constexpr int DRAFTCHOOSECELL_PATH_SIZE = 512;  // units of a settings path, terminator included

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

// ---- the pictures -------------------------------------------------------------------------
struct BSIRect;
class MSDialog;
struct RawItemHdr;
// Draws the grid of pictures into the rectangle (dialog units; the list
// box's): picture items (40672, from item list 56001) made or reused, each
// cell's picture taken from the cache in memory, else from its PNG file
// while that is newer than the library, else drawn once (behind the
// completion bar "Creating Initial Image Cache...") and written as PNG;
// the scroll bar (58000, from item list 56002) made or removed. 0; nothing
// for a null dialog or rectangle or while a drawing is under way.
int draftChooseCell_drawMultipleCells(MSDialog* dialog, const BSIRect* rect);
// Draws the named cell (from the cell libraries, at the zero point) into
// the rectangle of the window: in one top view fitted to the rectangle, or,
// with fourViews, in the standard views 1 (top), 7 (isometric), 5 (front)
// and 4 (right) in the quarters top left, top right, bottom left and bottom
// right, each inset by 2 pixels and framed. A view's extent below 1 along
// an axis counts as 1000; with clearBackground the rectangle is first
// filled with the background colour. The drawing's status; 0x8000 for a
// null window, rectangle or name, or the cell look-up's failure.
int draftChooseCell_drawCellDetail(MSDialog* window, const BSIRect* rect, const TChar* cellName, bool fourViews,
                                   bool clearBackground);
// Draws one picture item: its cached picture (in colour when allowed, grey
// when not) with the name when names are shown, framed raised; 0x8000.
// Without a cached picture the cell is drawn straight into the item (its
// status) or, when not allowed, the item cleared (0x8000).
int draftChooseCell_redrawSingleCellIcon(MSDialog* dialog, RawItemHdr* item);
// Frees the pictures in memory (every change of the list does so first).
void draftChooseCell_freeAllImages();
// A picture released under the pointer: the cell becomes the chosen one, the
// picture is framed sunk and placement starts.
void draftChooseCell_pictureClicked(MSDialog* dialog, RawItemHdr* item);
// The grid's scroll limit (largest first row) and page (rows shown) of the
// last drawing.
int draftChooseCell_scrollLimit();
int draftChooseCell_scrollPage();
// Deletes the preview cache of the library: the cell-cache files in the
// cache folder of the current standard that were made for this library
// (their recorded library path), their picture folders with the chooser
// files. 0; 0x8000 for an empty library or no cache folder.
int draftChooseCell_clearPreviewCache(const TChar* library);
// Whether a cell name can be a picture file's name ("/", "\", control
// characters, "." and ".." cannot: such pictures stay in memory).
bool draftChooseCell_isPlainFileName(const TChar* cellName);
