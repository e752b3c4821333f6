// fileCSV: feature tables as CSV and fixed-width text files.
//
// The format's vocabulary: the field codes and their column names, the
// setting texts of separators, text qualifiers and comment symbols, and the
// value-and-range cell ("value [range]"); the CSV settings file
// "CSV_Import_Settings" with its two key-ins; and the CSV export.
//
// The format's settings are gSettings.dialog.importDialog (fileCSVTypes.h),
// the export's switches gSettings.dialog.exportDialog. Setting texts are
// narrow; cells and paths are wide. Results are TLLIB_SUCCESS /
// TLLIB_ERROR unless stated.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "commandNumbers.h"
#include "dialogIds.h"
#include "featureTypes.h"
#include "fileCSVTypes.h"
#include "tlTextFile.h"
#include "tlTypes.h"

class MSDialog;
class ListModel;
struct RawItemHdr;

// ---- field codes ------------------------------------------------------------------------------
constexpr int FILECSV_FIELD_IGNORE = 0;  // the column is skipped
constexpr int FILECSV_FIELD_NONE = 1;    // not a valid code
constexpr int FILECSV_FIELD_PARENT_ID = 25;
constexpr int FILECSV_FIELD_LIST_HIERARCHY = 26;
constexpr int FILECSV_FIELD_CASCADE = 34;
constexpr int FILECSV_FIELD_LAST = 42;

// Longest column name with its terminator.
constexpr int FILECSV_FIELD_NAME_SIZE = 32;
// The value-and-range cell's limit, quotes included.
constexpr int FILECSV_VALUE_RANGE_LIMIT = 256;
// The cascade code's buffer, in units with the terminator.
constexpr int FILECSV_CASCADE_SIZE = 256;

// The column name of a code into out (FILECSV_FIELD_NAME_SIZE units): code
// 0 the empty name. 0x8000 for a null out, code 1 or a code outside 0-42
// (out is then untouched).
int fileCSV_getFieldName(TChar* out, int code);

// ---- setting texts ------------------------------------------------------------------------------
// Separator setting to separator: "{Comma}" ",", "{Space}" " ",
// "{Semi-colon}" ";", "{Colon}" ":", "{Tab}" a tab, "{Fixed Width}" the empty
// string, any other text itself. And back: the empty separator gives
// "{Fixed Width}". out holds 256 bytes.
int fileCSV_getSeparator(char* out, const char* setting);
int fileCSV_setSeparator(char* setting, const char* separator);
// Text qualifier setting: "{none}" no qualifier, any other text itself;
// back: the empty qualifier gives "{none}". out holds 32 bytes.
int fileCSV_getTextQualifier(char* out, const char* setting);
int fileCSV_setTextQualifier(char* setting, const char* qualifier);
// Comment symbol setting: "{Colon}" ":", "{Semi-colon}" ";", "{none}" none,
// any other text itself. out holds 32 bytes.
int fileCSV_getCommentSymbols(char* out, const char* setting);

// ---- the value-and-range cell ---------------------------------------------------------------------
// True when the cell, blanks (and the qualifier, may be null) around it
// removed, holds a "[" and after it a "]". The separator is not used.
bool fileCSV_isValueAndRangeString(const TChar* cell, const TChar* separator, const TChar* qualifier);
// The value (text before "[", trimmed) and the range (after "[" up to the
// next "]"); a cell without brackets is the value alone. Outputs may be null
// and hold the cell's length + 1 units; *found is 1 when brackets were
// found, else 0. 0x8000 for a null or blank cell, or a cell without
// brackets and no value buffer.
int fileCSV_readValueAndRangeString(const TChar* cell, TChar* value, TChar* range, int* found, const TChar* separator,
                                    const TChar* qualifier);
// "value [range]" (the range only withRange and not empty), else the value,
// into out (size + 1 units). With a separator the cell is enclosed in the
// quote, inner quotes doubled, when it holds the separator's first character
// or the quote; with the empty separator (fixed width) it never is. The
// value, then the range, is shortened until the whole cell, quotes
// included, holds at most size characters, so that a cut never splits a
// doubled quote or drops the closing "]" or quote.
int fileCSV_writeValueAndRangeString(TChar* out, const TChar* value, const TChar* range, bool withRange,
                                     const TChar* separator, const TChar* quote, int size);

// ---- the CSV settings file -------------------------------------------------------------------------
// Key-in handlers (save 0x030F0B01, load 0x030F0A01). Nothing happens unless
// a user is logged in and may edit features. The file is the argument when
// it names an existing file, else the file dialog asks; a cancel ends the
// key-in. Saving writes the import section's format settings and the
// first dNumColumns columns (clamped to 0-40) as UTF-8 XML; loading reads
// every attribute present (missing ones leave their setting) and at most
// NumColumns (clamped to 0-40) "Column" elements, then reopens an open CSV
// import preview. 0; 0x8000 when nothing was saved or loaded.
int fileCSV_saveSettings(const TChar* argument);
int fileCSV_loadSettings(const TChar* argument);
// The settings file at a path, without the guards and the file choice.
int fileCSV_saveSettingsFile(const TChar* path);
int fileCSV_loadSettingsFile(const TChar* path);

// dNumColumns as a column count: its whole part within 0 to CSV_MAX_COLUMNS.
int fileCSV_getNumColumns(double numColumns);

// ---- the CSV import ------------------------------------------------------------------------------------

// Key-in handler 0x030F0803: the guard (a login and the right to edit
// features), the file (the argument when it is found, else the file
// dialog), the test open with its message, the settings preset by the
// file's extension and the preview opened with detection. 0; 0x8000 when
// nothing was opened.
int fileCSV_importAsciiFile(const TChar* argument);
// Key-in handler 0x030F0804: imports the file (the argument, or the last
// imported file) with the import settings while the preview is open, then
// closes the preview. Needs a login and the right to edit features. The
// reader's result; 0x8000 without the preview.
int fileCSV_importFromPreview(const TChar* argument);

// What one row of an import carries from cell to cell (the reader's state
// beside the settings being filled).
struct FILECSV_IMPORT_ROW
{
    char cascadePrefix[FILECSV_CASCADE_SIZE];  // code of the current cascade group
    TLLIB_SYMBOLOGYFEATURE* currentGroup;      // where rows without ids are added
    uint32_t flags;                            // the row's feature flags
    bool noTypeColumn;                         // neither "Feature Type" nor "Element Type" column
    int rowId;                                 // "Feature ID" (or the first part of "List Hierarchy")
    int parentId;                              // "Parent ID"
    bool elementTypeFree;                      // no type cell has set an element type yet
    int wildcardLevel;                         // the import's wildcard level
    // No range column for: level, colour, weight, line style, text style,
    // dimension style, font.
    bool noLevelRange, noColourRange, noWeightRange, noStyleRange, noTextStyleRange, noDimStyleRange, noFontRange;
};
// Applies one cell (narrow text) to the settings by its field code. 1 when
// the cell set a symbology attribute (the cell counts), else 0.
int fileCSV_importReadAttribute(TLLIB_SYMBOLOGYDIALOG* settings, int code, const char* cell, FILECSV_IMPORT_ROW* row);
// Reads a CSV or fixed-width file into a temporary table and pastes its
// entries into tree below the feature selected in the editor (after it, or
// as the last children of a group or table root; the first table when
// nothing is selected). Setting texts narrow (null or empty: none), skip
// characters dropped from every cell, widths may be null, flags given to
// every entry, encoding "UTF-8" reads a file without byte-order mark as
// UTF-8. 0; 0x8000 for a missing path or a file that cannot be opened
// ("Couldn't find CSV file:\n '%s'").
int fileCSV_importReadCSVFile(TLLIB_SYMBOLOGYFEATURE* tree, const TChar* path, int count, const char* separator,
                              const char* qualifier, const char* skipCharacters, const char* comment, double skipLines,
                              const int32_t* codes, const int32_t* widths, uint32_t flags, int wildcardLevel,
                              const char* encoding);

// The cells of one line as the importer reads them: separator and
// qualifier as text (the empty separator: fixed width by widths, each
// column's width less one character from the sum of the earlier widths),
// the comment cut outside qualified text, skip characters dropped, cells
// trimmed of blanks and tabs when trim. At most count cells; reading stops
// where the line's text ends.
std::vector<std::u16string> fileCSV_splitLine(const std::u16string& line, const std::u16string& separator,
                                              const std::u16string& qualifier, const std::u16string& comment,
                                              const std::u16string& skipCharacters, const int32_t* widths, int count,
                                              bool trim);

// ---- the import dialogs ----------------------------------------------------------------------------
// Opens the CSV import preview (dialog 111) for the file, titled "Preview
// of file: '%s'"; with detect the file's separator and qualifier are
// detected first and written to the settings. The import itself runs from
// fileCSV_importFromPreview. 0x8000 in every case.
int fileCSV_importCSV(const TChar* path, bool detect);
// Fills the preview list box 36808 of the dialog: the three header rows
// (field names in colour 8, widths, a divider) and up to previewLines data
// lines after skipLines, the column codes cleaned (a code repeated by a
// later column, and the codes of columns no shown line reaches, become 0).
// 0x8000.
int fileCSV_importPreview(MSDialog* dialog, const TChar* path, const char* separator, const char* qualifier,
                          const char* skipCharacters, const char* comment, double skipLines, int32_t* codes,
                          int32_t* widths, int wildcardLevel, const char* encoding);
// The preview's three header rows in the model: the field names (text
// colour 8, edited by the combo box 38120), the widths (fixed width: edited
// by the text items 36549 + column) and a divider "-".
int fileCSV_previewAddHeaderRows(MSDialog* dialog, ListModel* model, RawItemHdr* listBox, const int32_t* codes,
                                 int count, const char* separator, const int32_t* widths);
// Fixed width: the qualifier becomes "{none}" and its box 38047 disabled;
// one width spin box 38670.. per column shown.
void fileCSV_importPreviewUpdateDialog(MSDialog* dialog);
// Detects the file's separator (read and written), qualifier and, from the
// best header line (score 2 or more), the column codes. 0 when a header line
// was found, else 0x8000 (the codes unchanged).
int fileCSV_guessFileLayout(const TChar* path, char* separator, char* qualifier, const char* skipCharacters,
                            const char* comment, int32_t* codes, int32_t* widths);

// ---- the CSV export ------------------------------------------------------------------------------------
// Key-in handler 0x030F0902 (the argument is not used): the output file, the
// column dialog 110 and the options dialog 114, then fileCSV_exportFile of
// the loaded tables with the settings.
int fileCSV_exportFeatureTables(const TChar* argument);

// Writes the tree from root (its table only unless allTables) to path:
// separator and quote narrow (an empty separator with widths: fixed width),
// count columns of field codes and widths (widths may be null), a header
// line when header is non-zero, options the export switches. An output file
// that cannot be opened is retried when the user answers OK to the message
// box (three tries when messages are logged). 0x8000 for a missing argument,
// a file never opened or a row that failed.
int fileCSV_exportFile(const TChar* path, TLLIB_SYMBOLOGYFEATURE* root, bool allTables, const char* separator,
                       const char* quote, const int32_t* codes, const int32_t* widths, int count, int header,
                       const EXPORT_DIALOG_SETTINGS* options);
// One line for the entry (nothing for the entries the switches leave out):
// separator and quote wide, colourTable the active model's 768 bytes (may be
// null). 0x8000 when the feature, file, quote or codes are missing.
int fileCSV_writeFeatureRow(const TLLIB_SYMBOLOGYFEATURE* feature, TLTextFile* file, const TChar* separator,
                            const TChar* quote, const int32_t* codes, const int32_t* widths, int count,
                            const EXPORT_DIALOG_SETTINGS* options, const uint8_t* colourTable);
// The walk's visitor: one argument, the export's FILECSV_EXPORT_ARGS*.
struct FILECSV_EXPORT_ARGS
{
    TLTextFile* file;
    const TChar* separator;
    const TChar* quote;
    const int32_t* codes;
    const int32_t* widths;
    int count;
    const EXPORT_DIALOG_SETTINGS* options;
    const uint8_t* colourTable;
};
int fileCSV_exportFeatureFunc(TLLIB_SYMBOLOGYFEATURE* feature, va_list arguments);
// Appends the entry's cascade code to out (FILECSV_CASCADE_SIZE units): the
// ids from the table root down to the entry, each "%d", followed by "." for
// a group ("0.3.7" for feature 7 in group 3 of root 0; "0.3." for the group).
int fileCSV_buildCascadeCode(TChar* out, const TLLIB_SYMBOLOGYFEATURE* feature);
