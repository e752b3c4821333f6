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

#include "featureTypes.h"
#include "fileCSVTypes.h"
#include "tlTextFile.h"
#include "tlTypes.h"

// Command numbers of the key-ins (the File group 0x030F).
constexpr int FILECSV_CMD_EXPORT = 0x030F0902;          // fileCSV_exportFeatureTables
constexpr int FILECSV_CMD_LOAD_SETTINGS = 0x030F0A01;   // fileCSV_loadSettings
constexpr int FILECSV_CMD_SAVE_SETTINGS = 0x030F0B01;   // fileCSV_saveSettings

// ---- field codes ------------------------------------------------------------------------------
constexpr int FILECSV_FIELD_IGNORE = 0;          // the column is skipped
constexpr int FILECSV_FIELD_NONE = 1;            // not a valid code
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
int fileCSV_readValueAndRangeString(const TChar* cell, TChar* value, TChar* range, int* found,
                                    const TChar* separator, const TChar* qualifier);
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
// The CSV import preview (dialog 111) for a file, with or without detecting
// its layout. 0; 0x8000 when the file cannot be read.
int fileCSV_importCSV(const TChar* path, bool detect);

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
