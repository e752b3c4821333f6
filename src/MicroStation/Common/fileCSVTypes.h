// The sections of gSettings that hold the CSV and fixed-width format's
// settings: "gSettings.dialog.importDialog." (every column-based import and
// the CSV settings file) and "gSettings.dialog.exportDialog." (the CSV and
// HTML exports).
//
// The import section is copied as one block by the import dialogs, so its
// members stay in their stored order. Its text buffers are as large as the
// largest copy any import makes into them.
#pragma once
#include <cstdint>

constexpr int CSV_MAX_COLUMNS = 40;  // columns of a CSV or fixed-width file

// Keyword lists that guess a level's feature type from its name.
struct IMPORT_GUESS_STRINGS
{
    char cCellA[256];
    char cLinearA[256];
    char cTextA[256];
    char cDimA[256];
    char cHatchA[256];
    char cNoteA[256];
    char c3DObjectA[256];
    char cAnyTypeA[256];
};

struct IMPORT_GUESS_FEATURE_TYPE
{
    int32_t iLevelMatchOpt;  // keyword matching option
    uint8_t biCell;          // keyword list in use, per feature type
    uint8_t biLinear;
    uint8_t biText;
    uint8_t biDim;
    uint8_t biHatch;
    uint8_t biNote;
    uint8_t bi3DObject;
    uint8_t biAnyType;
    IMPORT_GUESS_STRINGS strings;
};

// DGN-library import options.
struct IMPORT_DGNLIB_SETTINGS
{
    int32_t iDefaultFeatureType;  // feature type of the imported level features
    int32_t iDefaultFeatureName;  // 0 default names, 1 level names, 2 level descriptions
    uint8_t biImportLevels;
    uint8_t biImportTextStyles;
    uint8_t biImportDimensionStyles;
    uint8_t biByLevelColour;
    uint8_t biByLevelStyle;
    uint8_t biByLevelWeight;
};

struct IMPORT_NAMING_SETTINGS
{
    int32_t iStripPrefixChars;
    int32_t iStripSuffixChars;
    char cAddPrefixA[32];
    char cAddSuffixA[32];
};

// "gSettings.dialog.importDialog."
struct IMPORT_DIALOG_SETTINGS
{
    char cSeparatorA[256];                   // separator setting text ("{Comma}", "{Fixed Width}", ...)
    int32_t iFieldTypesA[CSV_MAX_COLUMNS];   // field code of each column
    int32_t iColWidthsA[CSV_MAX_COLUMNS];    // width of each column (fixed width)
    int32_t iColumnIndexA[CSV_MAX_COLUMNS];  // database import: the table column of each import column
    char cCommentSymbolsA[32];               // comment symbol setting text
    char cWhereClauseA[512];                 // database import's where clause; GDM: its format file
    double dSkipLines;                       // lines skipped at the top of the file
    double dNumColumns;                      // number of columns (at most CSV_MAX_COLUMNS)
    double dPreviewLines;                    // data lines shown in the preview
    char cSkipCharsA[32];                    // characters dropped from every cell
    char cTextQualifierA[32];                // text qualifier setting text
    char cDatabaseNameA[64];                 // database of a database import
    char cTableNameA[64];                    // table of a database import
    int32_t iHaveSisterFile;                 // the GDM rules come with a format file
    char cActiveFieldTypeA[128];             // column name last chosen in a column chooser
    int32_t wildcardLevel;                   // the import's wildcard level
    char cCharEncodingA[128];                // the file's character encoding
    uint8_t biGuessFeatureType;              // DGN-library import: guess types from level names
    IMPORT_DGNLIB_SETTINGS dgnlib;
    IMPORT_GUESS_FEATURE_TYPE guessFeatureType;
    IMPORT_NAMING_SETTINGS naming;
    char cFormatFileA[256];  // GDM import: the rules' format file (".hdr")
};

// "gSettings.dialog.exportDialog."
struct EXPORT_DIALOG_SETTINGS
{
    uint8_t iFullNames;
    uint8_t iTableName;
    uint8_t iGroups;
    uint8_t iRanges;
    uint8_t iByLevelValues;
    uint8_t iHiddenInDraft;
    uint8_t iHiddenInAll;
    uint8_t iExcelFormat;
    uint8_t iOpenFile;
    uint8_t iHTMLMergeCSS;
};

// "gSettings.dialog.importCSV.": the CSV import dialog's last size.
struct IMPORT_CSV_WINDOW_SETTINGS
{
    int32_t iLastWinWidth;
    int32_t iLastWinHeight;
};
