// tlComboBox: the combo boxes of the product's dialogs over the host's combo
// boxes (msDialog.h): their lists filled with a model's levels, colours,
// fills, line styles, weights, text styles, fonts or dimension styles; the
// value of a colour combo box as an element colour with its RGB; the texts
// of the current entry; and string lists remembered in a resource file.
//
// A combo box's pop-up list is a list model, a tree model or a string list,
// tried in that order. The current entry is the one the host's combo box
// marks current (mdlDialog_comboBoxGetCurrentIndex): a row of the list
// model, a display row of the tree model, or a member index of the string
// list (for a list of rows, the row's first member: the column is added).
//
// Colour combo boxes hold element colours: 0 to 255 colour-table indexes,
// -1 "ByLevel", -2 "ByCell"; an extended colour is an entry whose display
// text is "(%d,%d,%d)" (red, green, blue) and whose value is a number above
// 255.
//
// Texts are copied into buffers of TLCOMBOBOX_TEXT_SIZE units (longer texts
// are cut). Results are 0, 0x8000 for a missing argument, combo box, list or
// entry, or the host's status.
#pragma once
#include "mdlColor.h"
#include "tlTypes.h"

class MSDialog;
struct RawItemHdr;
struct DgnModelRef;

constexpr int TLCOMBOBOX_TEXT_SIZE = 512;

// Kinds of model list for tlComboBox_setListModel and
// tlComboBox_synchroniseByLevel (bits; the first one set wins, in the order
// levels, colours, fills, line styles, weights, text styles, fonts,
// dimension styles).
constexpr int TLCOMBOBOX_KIND_LevelNames = 0x1;
constexpr int TLCOMBOBOX_KIND_Colours = 0x2;
constexpr int TLCOMBOBOX_KIND_Weights = 0x4;
constexpr int TLCOMBOBOX_KIND_LineStyles = 0x8;
constexpr int TLCOMBOBOX_KIND_Fills = 0x10;
constexpr int TLCOMBOBOX_KIND_TextStyles = 0x20;
constexpr int TLCOMBOBOX_KIND_FontNames = 0x40;
constexpr int TLCOMBOBOX_KIND_DimStyles = 0x80;

// ---- colour combo boxes ------------------------------------------------------------
// The combo value of an element colour: 0 to 255, -1 and -2 are their own
// value (0 with a value out, 0x8000 without; the RGB is not written); an
// extended colour is looked up in the model's colour map (an index colour
// by its table entry) and its "(r,g,b)" entry gives the value; the RGB out
// (may be null) gets its RGB. 0x8000 for a missing model or combo box, a
// model without a file, or when the colour or its entry cannot be found.
int tlComboBox_getColourByElementColour(int* comboValue, RgbColorDef* rgb, UInt32 elementColour, RawItemHdr* combo,
                                        DgnModelRef* model);
// The element colour and RGB of the combo box's value (either out may be
// null): -1 gives -1 and the RGB of the level's colour, -2 gives -2 and
// leaves the RGB, 0 to 255 the colour and its table entry, a value above
// 255 the extended colour of its entry's RGB. 0 when an out was given (for
// the RGB of -1 alone, once the level's colour was found); 0x8000 without
// one, for a missing model or combo box, a model without a file, or an
// entry above 255 that cannot be read.
int tlComboBox_getSelectedColour(UInt32* elementColour, RgbColorDef* rgb, RawItemHdr* combo, UInt32 levelId,
                                 DgnModelRef* model);
// The value of the first cell of the row whose text is "(r,g,b)" of the
// RGB. 0x8000 when the combo box has no list model or no such entry. The
// model is not used.
int tlComboBox_getValueOfRGBEntry(int* value, const RgbColorDef* rgb, RawItemHdr* combo, DgnModelRef* model);
// The RGB of the entry with that value: red after its "(", green after the
// first ",", blue after the next ",", when its display text begins with "("
// and ends with ")"; an entry of another form gives 0 and leaves the RGB.
// 0x8000 when no entry has the value. The model is not used.
int tlComboBox_getRGBOfValue(RgbColorDef* rgb, int value, RawItemHdr* combo, DgnModelRef* model);

// ---- the current entry ---------------------------------------------------------------
// The display text of the current entry in the column: the list model's
// cell, the tree row's cell, or the string list's member (index + column).
// 0x8000 when the combo box has no list, no entry is current or the cell or
// member is missing.
int tlComboBox_getDisplayText(RawItemHdr* combo, TChar* text, int column);
// The same with the list cell's string value, the tree cell's value as
// text, or the string list's member.
int tlComboBox_getStringValue(RawItemHdr* combo, TChar* text, int column);
// Sets the display text of the current entry's cell (the string list's
// member index + column).
int tlComboBox_setDisplayText(RawItemHdr* combo, const TChar* text, int column);

// ---- lists of a model ------------------------------------------------------------------
// Destroys the combo box's list model (its reference is cleared); without
// fill that is all: 0, or 0x8000 when it had none. With fill, a new list
// model of columns columns is filled for the first kind of the bits that is
// set (with the level, when given and valid in the model, shown in the
// "ByLevel" entries) and given to the combo box: the host's status; when
// the filling failed its status, and the combo box holds no list model.
//   levels        the host's level names (sorted by name, with descriptions)
//   colours/fills the host's colour or fill list with "ByLevel" and "ByCell"
//   line styles   "ByLevel" (with a level, the level's style text), "ByCell",
//                 "-", then the standard and the file's styles; the first
//                 style's cell gets the host icon (level's style - 3) when
//                 the level's style (0 without a level) is 7 or less
//   weights       the host's weights with "ByLevel" and "ByCell"
//   text styles   "Style (none)", "-", then the model's text styles
//   fonts         the active model's fonts, in the given columns
//   dim. styles   the model's dimension styles
int tlComboBox_setListModel(MSDialog* dialog, RawItemHdr* combo, DgnModelRef* model, int kinds, bool fill, int columns,
                            const UInt32* levelId);
// Shows the level in the "ByLevel" entries of the combo box's list model
// (tlListModel_synchroniseByLevel) and draws the combo box. 0x8000 for a
// missing dialog, combo box, model or list model.
int tlComboBox_synchroniseByLevel(MSDialog* dialog, RawItemHdr* combo, DgnModelRef* model, int kinds,
                                  const UInt32* levelId);

// The text of a level's line style for the "ByLevel" entry of a line-style
// list (narrow, a buffer of 64 bytes): the style text "ByLevel" resolved
// through the level of the model, 0 when it was. The symbology layer above
// this library has that function and registers it at start-up; until one is
// registered the entry shows "ByLevel".
typedef int (*TLCOMBOBOX_LevelStyleTextFunc)(char* text, const TChar* styleText, int levelId, DgnModelRef* model);
void tlComboBox_setLevelStyleTextFunction(TLCOMBOBOX_LevelStyleTextFunc function);

// ---- remembered string lists ---------------------------------------------------------------
// Gives the combo box the string list resource of the id from the resource
// file (an empty list of one info field when the file cannot be opened or
// holds no such list) with an empty member inserted at index 0. The host's
// status of handing the list over.
int tlComboBox_loadStringListFromRscFile(const TChar* rscFileName, RawItemHdr* combo, long rscId);
// Belongs to the combo box's destruction: the combo box's string list keeps
// its first nineteen members and its last (when it has more than twenty),
// loses every empty member and, when members are left, is written to the
// resource file as the resource of the id; then the list is destroyed and
// the combo box holds none. A resource file that does not exist yet is made
// (empty, then written) when the list holds any text, so a remembered list
// survives its first save. 0x8000 when the file cannot be opened for
// writing nor made (the list stays); otherwise the status of the write (0
// when nothing was to be written).
int tlComboBox_saveStringListToRscFile(const TChar* rscFileName, RawItemHdr* combo, long rscId);
