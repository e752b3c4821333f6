// draftChooseCellHooks: the cell chooser (dialog 100): a dockable window
// that lists the cells of one cell library, as a two-column list beside a
// preview pane (list mode) or as a grid of cached pictures (preview mode,
// draftChooseCell.h), and starts the host's cell placement with the cell
// the user picks. Its state is gSettings.dialog.draft.chooseCell; a cell
// feature of the drafting menus presets it (the library, the cell name or
// pattern, the drawing-scale rule).
//
// Functions answer 0 for success and 0x8000 (TLLIB_ERROR) for failure
// unless said otherwise.
#pragma once
#include "commandNumbers.h"
#include "dialogIds.h"
#include "draftItemIds.h"
#include "msDialog.h"
#include "tlTypes.h"

class StringList;
struct TLLIB_SYMBOLOGYFEATURE;

// Hooks of the plug-in's hook table.
constexpr long DRAFTCHOOSECELLHOOKS_COMBOBOX = 41050;  // list box, combo boxes, texts, toggles, buttons
constexpr long DRAFTCHOOSECELLHOOKS_GENERIC = 41051;   // pictures, preview pane, scroll bar
constexpr long DRAFTCHOOSECELLHOOKS_DIALOG = 41071;
constexpr long DRAFTCHOOSECELLHOOKS_ICON = 41072;  // the string-filter options
constexpr long DRAFTCHOOSECELLHOOKS_SASH = 41250;

// Items: draftItemIds.h (DRAFTCHOOSECELL_ITEM_*).
constexpr long DRAFTCHOOSECELL_REMEMBERED_RSC = 12;  // string list resource of that list
constexpr int DRAFTCHOOSECELL_POPUP_MENU = 31056;    // over the list and the pictures
constexpr int DRAFTCHOOSECELL_PICTURE_LIST = 56001;
constexpr int DRAFTCHOOSECELL_SCROLLBAR_LIST = 56002;

// The message-centre note shown when the chooser is docked in list mode.
extern const TChar DRAFTCHOOSECELL_DOCKED_NOTE[];

// Presets the chooser from the feature (null: any cell of any library) and
// opens it or refreshes the open one; 0x8000 when it cannot be made.
int draftChooseCell_openDialog(const TLLIB_SYMBOLOGYFEATURE* feature);
// The open chooser (null when closed) and, when asked, its list.
MSDialog* draftChooseCellHooks_getDialog(StringList** list);
// Fills the list with the library's cells (name, description; sorted by
// name) and keeps the rows the filter keeps: mode bit 1 the name holds the
// filter, bit 2 the description (without case); no bit or no filter keeps
// every row. 0x8000 for a null list, an empty path or a missing library.
int draftChooseCellHooks_buildCells(StringList* list, const TChar* library, const TChar* filter, int filterMode);
// Attaches the library and refills the list; the matching row selected.
int draftChooseCellHooks_updateCellLib(MSDialog* dialog, const TChar* library);
void draftChooseCellHooks_updateListBox(MSDialog* dialog);
// Selects the row matching the cell name at the level; the match found in
// the libraries into chosen (255 bytes), its description into description.
int draftChooseCellHooks_getSelection(MSDialog* dialog, const char* cellName, char* chosen, int wildcardLevel,
                                      char* description, bool anyCell);
// Sends the active-cell and placement key-ins for the feature (-1: none)
// and queues the list's focus; always 0x8000.
int draftChooseCellHooks_startCellPlacement(int featureId);
int draftChooseCellHooks_updateDialog(MSDialog* dialog);
// Lays the items out for a window of that size in pixels.
int draftChooseCellHooks_resize(MSDialog* dialog, int width, int height);
void draftChooseCell_libraryChanged(MSDialog* dialog);
void draftChooseCell_setDisplayedItems(MSDialog* dialog);

// Hooks.
void draftChooseCellHooks_dialog(DialogMessage* message);
void draftChooseCellHooks_comboBox(DialogItemMessage* message);
void draftChooseCellHooks_generic(DialogItemMessage* message);
void draftChooseCellHooks_icon(DialogItemMessage* message);
void draftChooseCellHooks_sash(DialogItemMessage* message);

// Key-ins 0x031d0a01 to 0x031d0a0a.
int draftChooseCell_relayout(const TChar* unparsed);
int draftChooseCell_openForFeature(const TChar* unparsed);
int draftChooseCell_focusList(const TChar* unparsed);
int draftChooseCell_browseLibrary(const TChar* unparsed);
int draftChooseCell_clearStringFilter(const TChar* unparsed);
int draftChooseCell_relayoutShowLibrary(const TChar* unparsed);
int draftChooseCell_relayoutHideLibrary(const TChar* unparsed);
int draftChooseCell_relayoutHideFilter(const TChar* unparsed);
int draftChooseCell_relayoutShowFilter(const TChar* unparsed);
int draftChooseCell_clearPreviewCacheKeyin(const TChar* unparsed);
