// fteUserData: the edited feature's user data (symbologyDialog's userData
// and userDataLength) as the option dialogs show it and take it back: as
// printable text, as hexadecimal bytes, or as rows of eight 16-bit words
// (little endian, two bytes a word) in hexadecimal or decimal.
//
// The entry type is gSettings.dialog.fte.props.iUserDataEntryType (below);
// the hexadecimal and printable views are cUserDataHexA and cUserDataAsciiA
// of the same record, as far as they fit (127 bytes in hexadecimal); the
// items show and take the whole data. The words are only shown, never stored, so they live
// in their items; the row of words shown and the word chosen last are this
// module's state, kept while the plug-in runs (they describe the view, not
// the feature, and are not saved with the settings).
#pragma once
#include <string>

#include "fteItemIds.h"

class MSDialog;

constexpr int FTEUSERDATA_ENTRY_TEXT = 0;
constexpr int FTEUSERDATA_ENTRY_HEX = 1;
constexpr int FTEUSERDATA_ENTRY_WORDS_HEX = 2;      // shown "%04hX", read as "%x"
constexpr int FTEUSERDATA_ENTRY_WORDS_DECIMAL = 3;  // shown "%04hd", read as "%d"
constexpr int FTEUSERDATA_WORDS = 8;                // words a row
constexpr int FTEUSERDATA_LIMIT = 256;              // bytes of user data a feature keeps

// Fills the hexadecimal and printable views from the data, steps the row
// back into the data (a row past the data's last row moves to that row;
// with no data row 0) and, when a dialog is given, shows the views in its
// items: 40429 the printable text (text entry) or the hexadecimal text
// (hexadecimal entry), the words of the row, the row, the length and the
// chosen word.
void fteUserData_show(MSDialog* dialog);

// The user's entries; each changes the data and refreshes the two views.
// Text: its bytes become the data and its length.
void fteUserData_takeText(const char* text);
// Hexadecimal: two digits a byte, blanks between bytes allowed; reading
// stops at the first other character (a single digit left over is a byte
// of its own). False, nothing changed, for a text that holds no byte but
// is not empty.
bool fteUserData_takeHex(const char* text);
// A word of the current row (column 0 to 7) in the entry type's form; only
// bytes inside the data are written. False, nothing changed, for a text
// that is not a number of that form or a word outside the data.
bool fteUserData_takeWord(int column, const char16_t* text);
// The length from its spin box: 0 to 256; bytes past it are cleared.
void fteUserData_takeLength(int length);

// The row of words shown and the word chosen last (the word field that had
// the focus; 0 to 7).
int fteUserData_row();
void fteUserData_setRow(int row);
int fteUserData_column();
void fteUserData_setColumn(int column);

// The word at the index (row times 8 plus column) as the entry type shows
// it: "%04hX" for hexadecimal words, "%04hd" for decimal ones; a word past
// the data is 0.
std::u16string fteUserData_wordText(int index);
