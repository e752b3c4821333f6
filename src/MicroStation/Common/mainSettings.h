// The plug-in's global state record gSettings (DICTIONARY_SETTINGS) and the
// published settings body symbologyDialog.
//
// gSettings is plain data: one static instance, zero-filled before the
// defaults are set (main_setDefaultSettings), so that any test may reset it
// with memset. Its dialog sections are what dialog items reach through
// access strings ("gSettings.dialog.conform.bHighlight"); the field table
// (settingsTable.h) gives every field's default, its reset after the
// settings file is read and its place in that file.
//
// Kinds: uint8_t is a flag (0 or 1), int32_t an int, uint32_t an unsigned,
// int16_t a short, int64_t an int64, char[N] a narrow text of N bytes with
// its terminator, TChar[N] a wide text of N characters, DPoint3d a point,
// Point2d a 2-D point, a char* a heap text (owner named at the member).
// Handles of dialogs, icons, palettes and lists belong to the host or to the
// code that set them and are only remembered here.
#pragma once
#include <cstdint>
#include <cstdio>

#include "byRangesTypes.h"
#include "comConfig.h"
#include "draftTypes.h"
#include "featureTypes.h"
#include "fileCSVTypes.h"
#include "mdlColorPal.h"
#include "mdlVersion.h"
#include "msTypes.h"
#include "msWindow.h"
#include "scanTypes.h"
#include "tlList.h"
#include "tlTypes.h"
#include "usersTypes.h"

class MSDialog;
struct RawItemHdr;
struct DgnModelRef;

// A dialog's string filter of its feature list ("...stringFilter.").
struct STRING_FILTER_SETTINGS
{
    char cStringFilterA[64];     // the filter text (up to 63 characters are copied in)
    int32_t iFilterMode;         // the fields it is matched on (FEATURE_FILTER_*); 0: off
    int32_t iFeatureTypes;       // bit n shows features of type n; 0 shows all
    int32_t iRestoreLastString;  // the text is kept when the dialog closes
};

// The string filter of a cell chooser.
struct CELL_FILTER_SETTINGS
{
    char cStringFilterA[64];
    int32_t iFilterMode;
    int32_t iMatchMode;  // conform chooser only
};

// ---- dialog.feature --------------------------------------------------------------

struct FEATURE_FIND_SETTINGS
{
    char cFeatureNameA[256];
    char cFeatureDescriptionA[256];
    char cFeatureGroupsA[256];
    char cDisplayStringA[256];
    int32_t iCurrentFeatureCount;
    int32_t iTotalFeatureCount;
    uint8_t biExpanded;
};

struct FEATURE_KEYIN_SETTINGS
{
    uint8_t bGetCoords;
    int32_t iKeyinTools;
    int32_t iPlacement;
    double dAtLine;
};

struct FEATURE_DIALOG_SETTINGS
{
    int32_t iLocateMode;
    int32_t iSettingsMode;
    int32_t iFenceMode;
    double dDefaultScale;
    int32_t iMoveDirection;
    char cLastShortNameListA[512];
    int32_t iTextSizeLock;
    int32_t iCellScaleLock;
    int32_t iLevel;
    FEATURE_FIND_SETTINGS find;
    FEATURE_KEYIN_SETTINGS keyin;
    struct
    {
        int32_t iAllowRanges;
    } scanType;
};

// ---- dialog.ftm --------------------------------------------------------------------

struct FTM_SYNC_SETTINGS
{
    char cSourceDatabaseA[256];
    char cDestDatabaseA[256];
};

struct FTM_DIALOG_SETTINGS
{
    FEATURE_TABLE_INFO selected;  // the manager's selected table
    int32_t iNumTables;
    int32_t iNumSelected;
    char cSelectedDictsA[1024];
    char cDatabaseStringA[256];
    char cBrandedTablesStringA[256];
    uint8_t biAutoBrand;
    int32_t iAutoIncrementRevision;
    int32_t orderBy;
    FTM_SYNC_SETTINGS sync;
};

// ---- dialog.fte --------------------------------------------------------------------

struct FTE_SIZE_SETTINGS
{
    double dHeightUORs;
    double dWidthUORs;
};

struct FTE_DIALOG_SETTINGS
{
    int32_t iClipboardMode;  // 2: the clipboard holds a cut (run time)
    struct
    {
        int32_t iFontModel;
    } combos;
    struct
    {
        int32_t iHide;
        int32_t iHiddenMode;
        int32_t iSeparateMenu;
    } draft;
    struct
    {
        int32_t iSortMethod;
        int32_t iSelectedOnly;
    } sort;
    struct
    {
        char cModifyDateA[128];
        char cDataFieldA[256];
    } cells;
    struct
    {
        int32_t iUserDataEntryType;
        char cUserDataAsciiA[256];
        char cUserDataHexA[256];
    } props;
    FTE_SIZE_SETTINGS text;
    struct
    {
        FTE_SIZE_SETTINGS text;
    } dim;
    int32_t iLastWinWidth;
    int32_t iLastWinHeight;
    int32_t iLastCellTabPage;
    int32_t iLastLinearTabPage;
    int32_t iLastShapeTabPage;
    int32_t iLastHatchTabPage;
    int32_t iLastTextTabPage;
    int32_t iLastDimTabPage;
    int32_t iLastLeaderTabPage;
    int32_t iLastSolidTabPage;
    int32_t iLastAllTypesTabPage;
    STRING_FILTER_SETTINGS stringFilter;  // the editor's feature list filter
    struct
    {
        char cMatchValueSummaryA[256];
        char cSetMatchValueA[256];
        char cTemplateValueA[256];
        int32_t iDisplayed;
        int32_t iFormatType;
    } tags;
    struct
    {
        int16_t sListRowMode;
    } balloon;
};

// ---- dialog.conform ----------------------------------------------------------------

struct PERIOD_DATE
{
    int32_t iSec;
    int32_t iMin;
    int32_t iHour;
    int32_t iDay;
    int32_t iMonth;
    int32_t iYear;
};

// The scan period ("gSettings.dialog.conform.period.").
struct SCAN_PERIOD_SETTINGS
{
    uint8_t bAllow;
    uint8_t bActiveDate1;
    uint8_t bActiveDate2;
    int32_t iMode1;
    int32_t iMode2;
    int32_t iSegment1;
    int32_t iSegment2;
    int32_t iOperator;
    int32_t iOrSelector;
    PERIOD_DATE date1;
    PERIOD_DATE date2;
};

struct CONFORM_DISPLAY_SETTINGS
{
    int32_t iScoreMethod;
    int32_t iPromptCellSettings;
    uint8_t iDisplayPreview;
    uint8_t biPromptDuplicateCellLibs;
    int32_t iLastTabPage;
    int32_t iTabOptions;
};

struct CONFORM_SCAN_TYPES
{
    int32_t iLinear;
    int32_t iShape;
    int32_t iText;
    int32_t iCells;
    int32_t iDim;
    int32_t iTags;
    int32_t iHatch;
    int32_t iLeader;
    int32_t iSolid;
    int32_t iAllowRanges;
    int32_t iFixRangesMode;
    int32_t iToggleAll;
};

struct CONFORM_CELL_PRESETS
{
    int32_t iAnnotationScaleMode;
    int32_t iDrawingScaleMode;
    int32_t iAllowAnyLib;
    int32_t iAllowAnyCell;
    int32_t iAllowXScale;
    int32_t iAllowYScale;
    int32_t iAllowZScale;
    char cXScaleRangeA[256];
    char cYScaleRangeA[256];
    char cZScaleRangeA[256];
    DPoint3d defaultScaleS;
    char cellPattern[256];   // run time
    int32_t iWildcardLevel;  // run time
};

struct CONFORM_CHOOSE_CELL
{
    char cCellNameA[255];
    char cCellLibraryA[256];
    char cCellDescrA[255];
    CELL_FILTER_SETTINGS stringFilter;
    DPoint3d scaleS;
    DPoint3d angleS;
    int32_t iRelative;
    int32_t iTrueScale;
    int32_t iApplyDrawingScale;
    CONFORM_CELL_PRESETS presets;
};

struct CONFORM_DIALOG_SETTINGS
{
    uint8_t bHighlight;
    uint8_t bSelect;
    uint8_t bZoom;
    uint8_t bFlash;
    int32_t iDisplayMode;
    int32_t iWindow;
    double dZoomFactor;
    double dMinimumRange;
    char cGroupNameA[255];
    char cDescrNameA[255];
    char cFullFeatureNameA[1024];
    char cDifferenceA[255];
    int32_t iTimerHandle;
    char cLevelDescrA[768];  // CONFORM LEVELS stores up to 767 characters
    int32_t iClipFence;
    uint8_t biClipFenceCleared;
    int32_t iSelectionSet;
    int32_t iSelectionSetInvert;
    int32_t iRestrictSort;
    int32_t iSortMatches;
    int32_t iLastWinWidth;
    int32_t iLastWinHeight;
    int32_t iSashMinHeight;
    int32_t iSashMaxHeight;
    int32_t iSashLastHeight;
    int32_t iDefaultLevelMode;
    int32_t iHideMode;
    int32_t iZoomMode;
    int32_t iAttemptMultiLineDimRepair;
    int32_t iAutoFixTagValues;
    int32_t ulByRangesFeatureId;
    SCAN_PERIOD_SETTINGS period;
    CONFORM_DISPLAY_SETTINGS display;
    struct
    {
        int32_t iShowFeatures;
        uint8_t biOn;
    } filter;
    STRING_FILTER_SETTINGS stringFilter;
    CONFORM_SCAN_TYPES scanType;
    CONFORM_CHOOSE_CELL chooseCell;
    struct
    {
        int32_t iLastWinWidth;
        int32_t iLastWinHeight;
    } diffs;
    struct
    {
        int16_t sListRowMode;
        int16_t sPreviewMode;
        int64_t lastShowTime;
    } balloon;
    BYRANGES_SETTINGS byRanges;
    struct
    {
        int32_t iDefaultDropCellAction;
    } change;
    TLLIB_LINKEDLISTNODE* levelSummary;  // run time: the conform dialog's level list
};

// ---- dialog.report -----------------------------------------------------------------

struct REPORT_FILE_SETTINGS
{
    char cCSVDirA[256];
    char cTXTDirA[256];
    char cXMLDirA[256];
    int32_t iOutputText;
    int32_t iOutputCSV;
    int32_t iOutputXML;
    int32_t iOutputColumnNames;
};

struct REPORT_DB_COLUMNS
{
    char cAllErrorsA[256];
    char cErrorSummaryA[256];
    char cFeatureSummaryA[256];
    char cWatermarksA[256];
};

// The query each of the report's queries starts with and returns to.
constexpr char REPORT_DEFAULT_SQL[] = "SELECT * FROM <TABLE>;";

struct REPORT_SQL_QUERIES
{
    char cInfoA[512];
    char cDesignA[512];
    char cAllErrorsA[512];
    char cErrorSummaryA[512];
    char cFeatureSummaryA[512];
    char cWatermarksA[512];
    char cSearchReplaceA[512];
    char cMatchListA[512];
    char cMatchSummaryA[512];
};

struct REPORT_WATERMARK_OPTIONS
{
    int32_t iCertifyRefFiles;
    int32_t iCertifyMetaData;
    int32_t iCertifyRasterRefs;
    int32_t iReplaceWaterMark;
};

struct REPORT_DESIGN_COLUMNS
{
    int32_t iMSLevel;
    int32_t iMasterUnits;
    int32_t iSubUnits;
    int32_t iMasterUnitsLabel;
    int32_t iSubUnitsLabel;
    int32_t iGlobalOrg;
    int32_t iRefScale;
    int32_t iDgnScale;
    int32_t iActiveDiscipline;
    int32_t iActiveFeatureTables;
    int32_t iBrandedDiscipline;
    int32_t iBrandedFeatureTables;
    int32_t iNumElmsPassed;
    int32_t iNumElmsFailed;
    int32_t iMissingRefFiles;
    int32_t iValidFileName;
    int32_t iValidModelName;
    int32_t iNumDesignModels;
    int32_t iNumSheetModels;
    int32_t iCorrectBorder;
    int32_t iNothingOutsideBorder;
    int32_t iValidColourTable;
    int32_t iNumCustomCmds;  // entries of customCommands in use
};

struct REPORT_GROUP_BY
{
    int32_t iType;
    double dErrorPerc;
};

struct REPORT_ERROR_SUMMARY
{
    int32_t iFeatureType;
    int32_t iElementType;
    int32_t iElementLevel;
    int32_t iTextSize;
    int32_t iCellName;
    int32_t iTextHeight;
    int32_t iTextFont;
    int32_t iTextStyle;
    int32_t iDimStyle;
    int32_t iDimScale;
    int32_t iLineStyle;
    int32_t iLineColour;
    int32_t iLineWeight;
    int32_t iSymbologyDescription;
    int32_t iFullDescription;
    int32_t iPartialDescription;
    int32_t iComponentCount;
    REPORT_GROUP_BY groupBy;
};

struct REPORT_FEATURE_SUMMARY
{
    int32_t iFeatureName;
    int32_t iFeatureDescr;
    int32_t iFeatureType;
    int32_t iElementType;
    int32_t iElementLevel;
    int32_t iTextSize;
    int32_t iCellName;
    int32_t iTextHeight;
    int32_t iTextFont;
    int32_t iTextStyle;
    int32_t iDimStyle;
    int32_t iDimScale;
    int32_t iLineStyle;
    int32_t iLineColour;
    int32_t iLineWeight;
    int32_t iSymbologyDescription;
    int32_t iFullDescription;
    int32_t iPartialDescription;
    int32_t iFullPath;
    int32_t iComponentCount;
    REPORT_GROUP_BY groupBy;
};

struct REPORT_ERROR_DETAIL
{
    int32_t iFeatureType;
    int32_t iElementType;
    int32_t iElementLevel;
    int32_t iLineColour;
    int32_t iLineWeight;
    int32_t iLineStyle;
    int32_t iTextSize;
    int32_t iCellName;
    int32_t iTextStyle;
    int32_t iDimStyle;
    int32_t iDimScale;
    int32_t iTextHeight;
    int32_t iTextFont;
    int32_t iSymbologyDescription;
    int32_t iFullDescription;
    int32_t iPartialDescription;
    int32_t iXCoord;
    int32_t iYCoord;
    int32_t iFilePos;
    int32_t iElementID;
    int32_t iComponentCount;
};

struct REPORT_CACHE_TIMES
{
    int64_t lastModelChange;
    int64_t lastErrorListReport;
    int64_t lastErrorSummaryReport;
    int64_t lastFeatureListReport;
};

struct REPORT_DIALOG_SETTINGS
{
    TChar cWindowTitleA[64];
    char cReportNameA[256];
    char cUserReportNameA[256];
    char cDatabaseNameA[256];
    int32_t iType;
    int32_t iClipReference;
    int32_t iScaleReference;
    int32_t iAllowDuplicates;
    int32_t iFeatureSummary;
    int32_t iAllErrors;
    int32_t iErrorSummary;
    int32_t iWaterMarks;
    int32_t iReportType;
    char cSqlQueryA[256];
    uint8_t bResetCounter;
    uint8_t bGenerating;
    int32_t iNumEntries;
    int32_t iCertify;
    int32_t iLastDialogWidth;
    int32_t iLastDialogHeight;
    int32_t iLastTabPage;
    int32_t iAddAllModels;
    int32_t iAddUndisplayedRefs;
    uint8_t biBrandingOverride;
    uint8_t biAbortReport;
    uint8_t biLockActiveFile;
    int32_t iAutoAddAllRefsToggle;
    int32_t iDesignFileNameOpt;
    struct
    {
        uint8_t biDisplayIcons;
    } options;
    REPORT_FILE_SETTINGS file;
    REPORT_DB_COLUMNS dbColumns;
    REPORT_SQL_QUERIES sqlQuery;
    REPORT_WATERMARK_OPTIONS watermarkOpts;
    REPORT_DESIGN_COLUMNS design;
    struct
    {
        REPORT_ERROR_SUMMARY error;
        REPORT_FEATURE_SUMMARY feature;
    } summary;
    struct
    {
        REPORT_ERROR_DETAIL error;
    } detail;
    struct
    {
        int32_t iLastDialogWidth;
        int32_t iLastDialogHeight;
    } substitutions;
    struct
    {
        REPORT_CACHE_TIMES time;
        uint8_t biModelModified;
    } cache;
};

// ---- dialog.viewReport, dialog.batchProcess ---------------------------------------

struct VIEW_REPORT_SETTINGS
{
    int32_t iLastDialogWidth;
    int32_t iLastDialogHeight;
    int32_t iLastReportType;
    int32_t iViewSQLQuery;
    uint8_t biDontShowConformingElms;
    int32_t iModifiedRows;
    STRING_FILTER_SETTINGS stringFilter;  // only its text is stored
    Point2d lastMousePtS;                 // run time
};

struct BATCH_SUBSTITUTION_SETTINGS
{
    char cSearchTextA[255];
    char cReplaceTextA[255];
    int32_t iWildcards;
    uint8_t biFileChanged;
    char cSummaryA[256];
    int32_t iTextCaseSensitive;
    int32_t iEnabled;
};

struct BATCH_COMMAND_SETTINGS
{
    int32_t iSearchForAction;
    int32_t iSearchForMatch;
    char cSearchFeatureNameA[255];
    int32_t iReplaceWithAction;
    int32_t iReplaceWithMatch;
    char cReplaceFeatureNameA[255];
    char cInputFileA[256];
    char cOutputFileA[256];
    char cCommandFileA[256];
    char cOutputDirA[256];
    char cKeyinA[512];
    int32_t iCommandType;
    int32_t iSubstitutions;
    int32_t iFileType;
    int32_t iWholeWordsOnly;
    int32_t iProcessReferenceFiles;
    BATCH_SUBSTITUTION_SETTINGS substitutions;
};

struct BATCH_PROCESS_SETTINGS
{
    int32_t iLastTabPage;
    uint8_t biPreview;
    BATCH_COMMAND_SETTINGS commands;
    struct
    {
        int32_t iDummy;
    } conform;
};

// ---- dialog.draft (the drafting dialogs' own records are draftTypes.h's) ----------

struct DRAFT_CHOOSE_CELL
{
    char cCellNameA[255];
    char cCellLibraryA[256];
    char cCellDescrA[255];
    CELL_FILTER_SETTINGS stringFilter;
    DPoint3d scaleS;
    DPoint3d angleS;
    int32_t iRelative;
    int32_t iTrueScale;
    int32_t iApplyDrawingScale;
    int32_t iLastWinWidth;
    int32_t iLastWinHeight;
    int32_t iLastFilterDialogId;
    int32_t iSashMinX;
    int32_t iSashMaxX;
    int32_t iSashLastX;
    int32_t iCellSelectorMode;
    int32_t iScrollBarXPos;
    int32_t iScrollBarYPos;
    int32_t iUserCellSize;
    int32_t iUserGapSize;
    Point2d cellPixSizeS;
    int32_t iNumCells;
    int32_t iSaveSettingsUnique;
    int32_t iShowFilter;
    int32_t iShowCellLib;
    int32_t iCellNameLocationMode;
    int32_t iViewNum;
    char cSelectedCellA[255];       // the cell chosen last
    int32_t iShowCellName;          // the pictures show their cells' names
    uint8_t biCellNameOverPreview;  // the names are drawn inside the pictures' room
    struct
    {
        int32_t iDrawingScaleMode;
        int32_t iAllowAnyLib;
        int32_t iAllowAnyCell;
        int32_t iWildcardLevel;
    } presets;
};

struct DRAFT_DOCKING_SETTINGS
{
    int32_t iToggle;
    uint8_t biShowMenu;
    uint8_t biShowToolBox;
    uint8_t biShowPreview;
    uint8_t biShowListBox;
    uint8_t biPromptShowAgain;
};

struct DRAFT_DROPDOWN_SETTINGS
{
    int32_t iOptionsA[8];
    struct
    {
        int32_t iOptionsA[8][32];
    } lastChoices;
};

struct DRAFT_KTS_SETTINGS
{
    int32_t iPoleId;
    int32_t iPoleColourId;
    int32_t iBracketId;
    int32_t iBracketColourId;
    int32_t iLuminaireId;
    int32_t iLuminaireColourId;
    int32_t iRemoveIDMode;
    int32_t iType;
    // ---- not saved: the street-light control files picked this session ----
    char cDecSLDefFileA[256];
    char cDecSLValidFileA[256];
};

// "gSettings.dialog.draft."
struct DRAFT_SETTINGS
{
    DRAFT_DIALOG_SETTINGS dialog[DRAFT_DIALOG_COUNT];
    int32_t iActivateIcon;
    char cActiveFeatureNameA[256];
    char cActiveKeyinA[8192];
    int32_t iActiveCmdType;
    int32_t iActiveFeatureID;
    int32_t iActiveArrayIndex;  // record of the current drafting dialog
    int32_t iActiveMenuType;    // 0: features hidden in drafting (0x40) are left out
    int32_t iActiveMenuPlacement;
    int32_t iActiveDockHeight;
    int32_t iActiveFeatureHide;
    int32_t iActiveFeatureSeparateMenu;
    int32_t biSingleClickActivate;
    uint8_t biShowSingleClickHelp;
    struct
    {
        int32_t iAllGroupsOpen;
    } toggles;
    DRAFT_CHOOSE_CELL chooseCell;
    DRAFT_DOCKING_SETTINGS docking;
    DRAFT_DROPDOWN_SETTINGS dropDown;
    BYRANGES_SETTINGS byRanges;
    DRAFT_KTS_SETTINGS kts;
    // ---- not saved ----
    int32_t currentDialogId;  // the current drafting dialog (0: none)
    // The string filter that the filter items of the drafting dialog being
    // created are bound to (copied from its record).
    struct
    {
        char cStringFilterA[64];
        int32_t iFilterMode;
        int32_t iFeatureTypes;
        int32_t iRestoreLastString;
    } stringFilter;
    double dByRangesDisplayScale;  // the factor the draft-by-ranges sizes stand at
};

// ---- the other dialog sections ------------------------------------------------------

struct CHOOSE_TEXT_SETTINGS
{
    char cTextA[255];
    char* cPreviousUserEntriesP;  // heap, entries separated by line feeds (tlStringDynamic_addA/freeA)
};

struct HISTO_SETTINGS
{
    int32_t iXMajorInterval;
    int32_t iXMinorInterval;
    int32_t iYInterval;
    int32_t iChartType;
    char cCreationDateA[256];
    char cModifyDateA[256];
    char cFirstElmCreateDateA[256];
    char cLastElmModifyDateA[256];
    int32_t iTotalElmCount;
    int32_t iTotalElmsInScanRange;
    int32_t iXWinSize;
    int32_t iYWinSize;
    int32_t iShowWatermarks;
    int32_t iShowScanPeriod;
    char cElmsNotWrittenA[256];
    // Set by the chart's items, not saved: every model of the file, and the
    // references of each charted model at every nesting level.
    int32_t iAllModels;
    int32_t iIncludeReferences;
};

// A prompt whose "disabled" field is set is not shown again.
struct PROMPT_SETTINGS
{
    struct
    {
        int32_t iOverwriteWatermarks;
        int32_t iMultipleMarkers;
        int32_t iMultipleWatermarks;
        int32_t iOverwriteExistReport;
        int32_t iBatchCommandPrompt;
        int32_t iDifferingWMSettings;
        int32_t iDifferingNestingLevel;
        int32_t iDifferingFeatureTables;
        int32_t iViewReportConformTo;
        int32_t iViewReportDrop;
        int32_t iViewReportDelete;
        int32_t iDisplayConformingElms;
        int32_t iGeoreferencedModels;
        int32_t iCheckCellLevels;
        int32_t iDebugCrash;
        int32_t iMaxLoggableErrors;
        int32_t iExceeded255Refs;
        int32_t iExportMergeDictionaries;
        int32_t iScanPeriodDefined;
        int32_t iConnectDGNLIBPrompt;
        int32_t iCreateNewDisciplineConfig;
    } disabled;
    struct
    {
        int32_t iColourTableChanged;
        int32_t iLocalStyleDef;
        int32_t iDropCell;
    } enabled;
};

// "gSettings.dialog."
struct DICTIONARY_DIALOG_SETTINGS
{
    FEATURE_DIALOG_SETTINGS feature;
    FTM_DIALOG_SETTINGS ftm;
    FTE_DIALOG_SETTINGS fte;
    CONFORM_DIALOG_SETTINGS conform;
    REPORT_DIALOG_SETTINGS report;
    BATCH_PROCESS_SETTINGS batchProcess;
    VIEW_REPORT_SETTINGS viewReport;
    DRAFT_SETTINGS draft;
    EXPORT_DIALOG_SETTINGS exportDialog;
    IMPORT_DIALOG_SETTINGS importDialog;
    IMPORT_CSV_WINDOW_SETTINGS importCSV;
    CHOOSE_TEXT_SETTINGS chooseText;
    HISTO_SETTINGS histo;
    PROMPT_SETTINGS prompts;
    struct
    {
        int32_t iLastTabPage;
    } admin;
};

// One custom design-file command of the report (its column in the design-file table).
struct ReportCustomCommand
{
    int32_t enabled;
    char name[256];
    char keyin[256];
    int32_t columnType;  // 0 pass/fail, 1 whole number, 2 real number, else text
    char result[256];
    char templates[256];
    char message[256];
};
constexpr int REPORT_CUSTOM_COMMAND_COUNT = 32;
constexpr int LOCATE_ELEMENT_TYPE_COUNT = 22;

// Bits of the login flags word.
constexpr uint32_t LOGINFLAG_KEEP_PASSWORD = 0x200;  // the password is kept at unload
constexpr uint32_t LOGINFLAG_STARTED = 0x400;        // set by the start-up defaults

struct DICTIONARY_SETTINGS
{
    // ---- login ----
    char User[32];
    char cPasswordA[32];          // typed in the login dialog; never stored
    char cWatermarkReasonA[256];  // the reason typed in the signing dialog (57); never stored
    char DummyPassword[32];       // one "*" per character of the password
    char LoginKey[64];            // the remembered login key (Base64), see usersPassword.h
    char cDatabaseNameA[256];     // the data source connected to
    char Discipline[256];         // the discipline logged in to
    char cStandardA[256];         // the standard
    char cCompanyA[64];           // the company name written into dictionary headers
    int32_t Type;                 // the kind of login (storage mode)
    uint8_t biDatabaseLogin;
    uint8_t biDisciplineLogin;
    int32_t StorePassword;
    int32_t AutoLogin;
    int32_t AutoStart;
    int32_t WatermarkToolbox;
    StorageMode storageMode;   // where the feature tables are stored
    UserProfile userProfile;   // the logged-in user's copy
    TChar sStandardsDir[256];  // the standards folder

    // ---- modes (start-up) ----
    uint8_t bGraphicsMode;  // messages are shown in message boxes
    int32_t iNonGraphical;  // started with "MS_INITAPPS": messages are logged

    // ---- tools ----
    int32_t iDraftOnIdentify;
    int32_t iTrelvamondToolbox;
    uint8_t UseScale;    // drawing scales in use
    double ActiveScale;  // the effective drawing scale
    uint8_t ExpandedMenu;
    int32_t MultiScale;     // the multi-scale switch
    char MultiScales[256];  // the multi-scale list
    int32_t DrawingScaleSource;
    int32_t MultiScaleSource;
    double ScaleFromDgn;
    double ScaleFromAnnS;
    double ScaleFromRef;
    double ScaleFromCell;
    char MultiScalesFromDgn[256];
    char MultiScalesFromRef[256];
    char MultiScalesFromCell[256];
    char cActiveScale[64];
    char cCurrentScale[64];
    int32_t FlashTimes;
    int32_t MaxFlashTimes;
    int32_t HideUnusedFeatures;
    int32_t FilterRefFiles;
    int32_t displayToolMode;    // what the display key-in does with the matches (TOOLSDISPLAY_MODE_*)
    uint8_t displayToolActive;  // the display tool is open
    int32_t chooseTextMode;     // the choose-text dialog: 0 one line from the list, 1 several lines
    int32_t SearchRefFiles;
    uint8_t biInMultiFind;
    uint8_t OnlyOneSelection;
    uint8_t AllowGroups;
    uint8_t AllowFeatures;
    int32_t HideOption;
    TChar WindowTitle[256];
    uint8_t ShowTearOffs;
    uint8_t ShowEmptyGroup;
    int32_t NoPromptOnLogin;
    uint8_t InboxModified;
    uint8_t SentModified;
    uint8_t DraftModified;
    int32_t Mailbox;
    uint8_t Compose;
    DraftTextSettings draftText;  // the bilingual text pair of the drafting commands
    int32_t LastDialogWidth;
    int32_t LastDialogHeight;
    uint8_t SummariseLevels;
    uint8_t KeepUnmappedLevelCodes;
    uint8_t ShowRefLevels;
    uint8_t ShowDGNLIBLevels;
    uint8_t BoldActive;
    TChar cLevelDescrA[512];
    char ColourRange[512];
    char WeightsRange[512];
    char StylesRange[512];
    char StyleRange[512];
    char FontRange[512];
    int32_t WildcardMode;
    char Result[256];
    int32_t SuggestedFeatures;
    int32_t LockedTables;
    int32_t HTMLMergeCSS;
    int32_t BetaWarning;
    int32_t MultiTableDelete;
    int32_t ConfirmFeatureTables;
    // run time
    RawItemHdr* lastToolItem;  // feature list box or tree of the last active tool dialog
    int32_t lastToolIndex;     // its drafting dialog index (-2 the editor)
    uint8_t bTrackChanges;     // the host's change tracking is on

    DICTIONARY_DIALOG_SETTINGS dialog;

    // ---- run time, between the dialog sections ----
    MSDialog* lastFocusedDialog;
    char* cLoadedTablesP;  // loaded table names, "," list (heap, tlStringDynamic)
    void* hEditorIcon1;    // icon resource -4902 ('Icon')
    void* hEditorIcon2;    // icon resource -4901
    TLLIB_LINKEDLISTNODE* tableChoiceList;
    MSDialog* toolTargetDialog;
    void* pSelectorTitleA;
    void* pSelectorResult;
    void* pSelectorTypeMask;
    void* pSelectorOption;
    STRING_FILTER_SETTINGS selectorStringFilter;
    TLLIB_SYMBOLOGYFEATURE* featureTableUndoCopy;  // the editor's undo copy
    void* hDictLoadProgress;
    void* hReportProgress;
    void* modelStringList;
    char scanBorderDescription[256];
    int32_t iJobUserKind;  // 0 report, 1 certify, 2 signing
    ReportCustomCommand customCommands[REPORT_CUSTOM_COMMAND_COUNT];
    class StringList* DesignFileList;  // the report's design-file list (list box 36804)
    // The report cache's row-state masks of the error list, the error
    // summary and the feature summary, in that order (not saved).
    struct
    {
        struct BitMask* dropped;
        struct BitMask* conformed;
        struct BitMask* deleted;
    } reportCacheMasks[3];
    uint8_t biSuspendTableLoad;  // no feature-table load while design files open
    STRING_FILTER_SETTINGS reportSelectorStringFilter;
    void* substListModel;
    uint32_t watermarkFilePos;
    DgnModelRef* watermarkModelRef;
    MSDialog* hActiveDraftDialog;
    void* cellPreviewImages;
    int32_t iShowPreviews;
    uint8_t biPreviewDocked;
    char cClientPathA[256];
    char cServerPathA[256];
    int32_t iServerUpdateMode;
    uint8_t updateSwitches[4];       // server updates, client updates, two further switches
    TChar sLastDictionaryPath[256];  // the last dictionary file imported
    TChar sLastImportFile[256];      // the last file the CSV import was started on

    // ---- logs (the general log's section state and the batch error log) ----
    FILE* generalLogFile;
    int32_t iGeneralLogNesting;  // sections opened while the log was already open
    FILE* batchErrorLogFile;     // "Error Messages.log", open until unload

    // ---- loaded feature tables ----
    TLLIB_SYMBOLOGYFEATURE* featureTableRoot;  // first root of the joined list

    // ---- identity ----
    TChar cTaskId[64];
    TChar cProductName[64];
    VersionNumber appVersion;
    VersionNumber hostVersion;
    int32_t locateElementTypes[LOCATE_ELEMENT_TYPE_COUNT];
    uint8_t bWin8OrLater;
    uint8_t bWin10OrLater;
    uint8_t bWin11OrLater;
    ColorPalette* colourPalette;  // null when it could not be made
    uint8_t colourTable[256][3];  // the active colour table at start-up (read by tlColour_tableEntry)
    TChar cAppPath[256];
    TChar cAppDir[256];
    uint8_t bJobReportUser;
    uint8_t bJobCertifyUser;
    uint8_t bJobSigningUser;

    // ---- login data kept here ----
    uint32_t PasswordHash;
    uint32_t ulLoginFlags;  // LOGINFLAG_*
    uint8_t bLoggedInOnce;  // a login succeeded since the plug-in was loaded

    // ---- conform run ----
    ScanStats conformStats;        // counters of the run, cleared by conform_start
    uint8_t conformFeaturesAdded;  // a feature was filed from the conform dialog (suggestions)
    uint32_t errorFilePos;
    uint64_t errorElementId;
    uint64_t lastErrorElementId;
    uint32_t errorComponentOffset;
    DgnModelRef* errorModelRef;
    uint32_t resumeFilePos;
    uint32_t errorHeaderFilePos;
    ELEMENT_SYMBOLOGY errorSymbology;  // read from the current unmatched element
    TLLIB_LINKEDLISTNODE* matchCandidates;
    uint8_t matchListRefreshing;
    int32_t ignoreListGroupId;
    TChar trackingTableName[256];
    int32_t flashDialogId;
    uint8_t conformRunStarted;
    uint8_t conformFixApplied;
    uint8_t modelNameChecked;
    uint8_t fileNameChecked;
    uint8_t colourTableChecked;
    uint8_t signatureCellChecked;
    uint8_t titleBlockChecked;
    uint8_t borderSheetChecked;
    uint8_t scanBorderChecked;
    uint8_t outsideBorderChecked;

    CONFIG_SETTINGS config;

    TLLIB_LINKEDLISTNODE* featureTableInfoList;  // FEATURE_TABLE_INFO members
    TLLIB_LINKEDLISTNODE* ftmTableList;          // the tables the login can see, during one load
    uint8_t ftmManageTables;                     // the manager was opened to manage tables
    char ftmDialogTitle[64];                     // the manager dialog's title
    int32_t ftmTotalFeatures;                    // features of the chosen tables
    uint8_t vornexMode;                          // the loaded tables are all VORNEX tables (or none)
    int32_t reviewSuggestionsNotAgain;           // "Do not ask me again." of the suggestion review
    int32_t confirmFeatureTables;                // a loaded set is not taken over silently
    int32_t ftmEditMode;                         // manager: 0 browsing, 1 creating, 2 renaming, -1 rename's create step
    TLLIB_SYMBOLOGYFEATURE* ftmNewTableTree;     // tree read from a dictionary for a table being created
    uint8_t ftmUpdateBlocked;                    // the manager changes its own list selection
    uint8_t ftmForceBrandedTables;               // branded tables stay selected for users without the modify right
    uint8_t ftmForceLockedTables;                // locked tables likewise
    uint8_t ftmOpenReadOnly;                     // the editor opens read-only (copied by the manager's refresh)

    TChar cWorkspaceName[256];
    TChar cWorksetName[256];

    // ---- start-up, hooks and unload (run time) ----
    char cStartupJobFile[512];       // "-ij": the job run after the automatic login
    char cLogFileArgument[512];      // "-il": the general log's path
    uint8_t bSettingsInitialised;    // the defaults filled the record: the settings file may be saved
    uint8_t bUnloading;              // the unload sequence runs
    int32_t iFteClipboardFormat;     // the clipboard format "Trelvamond FTE Listbox"
    TLLIB_LINKEDLISTNODE* userList;  // the users (UserProfile members)
    // Change tracking: the last added and modified element, in all and per
    // feature type (cell, linear, text), and the model they belong to.
    uint32_t lastAddedFilePos, lastAddedCellFilePos, lastAddedLinearFilePos, lastAddedTextFilePos;
    uint32_t lastModifiedFilePos, lastModifiedCellFilePos, lastModifiedLinearFilePos, lastModifiedTextFilePos;
    DgnModelRef* lastChangedModel;
    // The drafting chain: its first feature's id, and the pending "wait"
    // (run the post-place action) and "reset" (run the reset action) bytes.
    int32_t iDraftFirstChainId;
    int32_t iDraftNextChainId;  // the feature the chain goes on to
    uint8_t bDraftWait;
    uint8_t bDraftReset;
    // "Check the next added element" against the active drafting feature,
    // and keep the check after attributes were added to one.
    uint8_t bDraftCheckNext;
    uint8_t bDraftCheckKeep;
};

extern DICTIONARY_SETTINGS gSettings;
// The marker scale published to the dialogs.
extern double main_markerScale;
// The settings body that the define, editor and drafting dialogs edit.
extern TLLIB_SYMBOLOGYDIALOG symbologyDialog;

// Fills gSettings at start-up: zero (the logs' state is kept, so that the
// open start-up section goes on), identity, defaults, the settings file,
// the resets after it. pathName is the plug-in's path as the host passed it
// (the first start-up argument, narrow); every logged line takes the next
// number of *step. Returns 0. The record's type must have been described to
// the dialog manager (settingsTable_register) before gSettings is published.
int main_setDefaultSettings(const char* pathName, int* step);
// Frees what main_setDefaultSettings put on the heap (the colour palette,
// the editor icons, the text entries history a settings file brought) and
// nulls the fields; fields already null are skipped. The unload sequence
// frees them with the rest; a start-up that leaves before the unload hook is
// registered frees them here.
void main_freeDefaultSettingsHeapData();
// Reads the settings file over the record. step may be null (nothing is
// logged then). 0 when the file was read, else 0x8000.
int main_loadSettingsFile(int* step);
// Writes the record to the settings file (clearing the password fields of
// a user who did not keep the password). 0, or 0x8000 when there is no
// path, saving is blocked or the file could not be written.
int main_saveSettingsFile();
// Whether saving the settings file is blocked, asked by main_saveSettingsFile
// before it writes. The users' area registers it (users.cpp:
// users_isSaveSettingsBlocked, when the plug-in is loaded); without one
// saving is never blocked.
typedef bool (*Main_SaveBlockedQuery)();
void main_setSaveBlockedQuery(Main_SaveBlockedQuery query);
// True while the plug-in is connected to a feature-table database or logged
// in to a discipline folder (the record's two login flags).
bool main_loggedIn();
// The path of the settings resource file "Trelvamond.rsc" into path (256
// characters): 0 when it exists, 1 when not, 0x8000 when its folder cannot
// be found or made, or the path does not fit.
int main_locateSettingsRscFile(TChar* path);
