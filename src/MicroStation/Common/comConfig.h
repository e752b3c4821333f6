// The configuration block: the values of the standard's configuration
// variables (the _TRELVAMOND_* family and a few TRELVAMOND_* site and user
// variables), copied into gSettings.config each time a global or discipline
// configuration file has been processed. Every other subsystem reads the
// variables from here, never from the host's table.
//
// Each field is named after the variable that fills it (its comment names
// the variable). Flags are one byte, 0 or 1. Fixed texts are wide, their
// capacity includes the terminator. The heap texts and file lists are owned
// by the block: comConfig_getVariables nulls them before filling them, so
// its caller frees the previous ones first with comConfig_freeVariables.
//
// Beside the block stands the prompt that offers to create a level missing
// from the active model (comConfig_checkLevelExists), which the drafting
// key-ins and the symbology writers share.
#pragma once
#include <cstdint>

#include "symbologyTypes.h"
#include "tlTypes.h"

struct DgnModelRef;
struct DICTIONARY_SETTINGS;
struct PERIOD_DATE;
struct SCAN_PERIOD_SETTINGS;

constexpr int CONFIG_CLEAR_BYATTRIB_MAX = 64;
constexpr int CONFIG_CLEAR_BYATTRIB_DEFAULT = 22224;

// The heap texts of the block (expanded, blanks, tabs and double quotes
// trimmed unless said otherwise; null when the variable is not set).
struct CONFIG_HEAP_TEXTS
{
    TChar* pDrawingScaleValues;         // _TRELVAMOND_DRAWINGSCALE_VALUES (the text inside "[...]" when bracketed)
    TChar* pConventionModelName;        // _TRELVAMOND_CONVENTION_MODELNAME
    TChar* pConventionFileName;         // _TRELVAMOND_CONVENTION_FILENAME
    TChar* pConventionModelNameDescr;   // _TRELVAMOND_CONVENTION_MODELNAME_DESCR
    TChar* pConventionFileNameDescr;    // _TRELVAMOND_CONVENTION_FILENAME_DESCR
    TChar* pConventionModelNameHelp;    // _TRELVAMOND_CONVENTION_MODELNAME_HELP_STRING (";" made line ends)
    TChar* pConventionFileNameHelp;     // _TRELVAMOND_CONVENTION_FILENAME_HELP_STRING (";" made line ends)
    TChar* pWatermarkCellExclusions;    // _TRELVAMOND_WATERMARK_CELL_EXCLUSIONS
    TChar* pWatermarkLevelExclusions;   // _TRELVAMOND_WATERMARK_LEVEL_EXCLUSIONS
    TChar* pWatermarkCross;             // _TRELVAMOND_WATERMARK_CROSS
    TChar* pCertifyPreWatermarkKeyin;   // _TRELVAMOND_CERTIFY_PREWATERMARK_KEYIN
    TChar* pCertifyPostWatermarkKeyin;  // _TRELVAMOND_CERTIFY_POSTWATERMARK_KEYIN
    TChar* pCheckIgnoredLevels;         // _TRELVAMOND_CHECK_IGNORED_LEVELS
    TChar* pReportCustomCommands;       // _TRELVAMOND_REPORT_CUSTOM_COMMANDS
    TChar* pReportCustomMvba;           // _TRELVAMOND_REPORT_CUSTOM_MVBA
    TChar* pAllowedTableNames;          // _TRELVAMOND_ALLOWED_TABLE_NAMES
    TChar* pDisallowedTableNames;       // _TRELVAMOND_DISALLOWED_TABLE_NAMES
    TChar* pSignatureCellCells;         // _TRELVAMOND_SIGNATURECELL_CELLS
    TChar* pTitleBlockCells;            // _TRELVAMOND_TITLEBLOCK_CELLS
    TChar* pPlaceBorderKeyin;           // _TRELVAMOND_PLACE_BORDER_KEYIN
    TChar* pBorderSheetsPlotShape;      // _TRELVAMOND_BORDERSHEETS_PLOT_SHAPE
    TChar* pBrandingRenameTables;       // _TRELVAMOND_BRANDING_RENAME_TABLES (not trimmed)
};

// The file lists of the block: expanded ";"-separated lists of file names
// (tlConfig_getExpandedCfgVarFileList), null when the variable is not set.
struct CONFIG_FILE_LISTS
{
    TChar* pColourTables;           // _TRELVAMOND_COLOURTABLES
    TChar* pReportIgnoredRefFiles;  // _TRELVAMOND_REPORT_IGNORED_REFFILES
    TChar* pReportFileDsnDir;       // _TRELVAMOND_REPORT_FILEDSN_DIR (a copy of pFileDsnDir when not set)
    TChar* pSignatureCellCellLibs;  // _TRELVAMOND_SIGNATURECELL_CELLLIBS
    TChar* pTitleBlockCellLibs;     // _TRELVAMOND_TITLEBLOCK_CELLLIBS
    TChar* pBorderSheets;           // _TRELVAMOND_BORDERSHEETS
    TChar* pFileDsnDir;             // _TRELVAMOND_FILEDSN_DIR
};

struct CONFIG_SETTINGS
{
    // ---- check and report switches ----
    uint8_t bReportTracking;                // _TRELVAMOND_REPORT_TRACKING
    uint8_t bReportPromptMaxLog;            // _TRELVAMOND_REPORT_PROMPTMAXLOG
    uint8_t bCheckCells;                    // _TRELVAMOND_CHECK_CELLS
    uint8_t bCheckText;                     // _TRELVAMOND_CHECK_TEXT
    uint8_t bCheckTags;                     // _TRELVAMOND_CHECK_TAGS
    uint8_t bCheckShapesAsLinear;           // _TRELVAMOND_CHECK_SHAPESASLINEAR
    uint8_t bAllowUnknownConformingCells;   // _TRELVAMOND_ALLOW_UNKNOWN_CONFORMING_CELLS
    uint8_t bCheckSharedCellDef;            // _TRELVAMOND_CHECK_SHAREDCELLDEF
    uint8_t bCheckCellComponents;           // _TRELVAMOND_CHECK_CELLCOMPONENTS
    uint8_t bCheckComplexComponents;        // _TRELVAMOND_CHECK_COMPLEXCOMPONENTS
    uint8_t bWatermarksInstantInvalidate;   // _TRELVAMOND_WATERMARKS_INSTANTINVALIDATE
    uint8_t bDraftByRanges;                 // _TRELVAMOND_DRAFT_BY_RANGES
    uint8_t bCopyDataFields;                // _TRELVAMOND_COPY_DATA_FIELDS
    uint8_t bCheckDimensionEditing;         // _TRELVAMOND_CHECK_DIMENSIONEDITING
    uint8_t bSupportVornex;                 // _TRELVAMOND_SUPPORT_VORNEX
    uint8_t bDraftMenusOrderByDescription;  // _TRELVAMOND_DRAFT_MENUS_ORDERBYDESCRIPTION
    uint8_t bTextForceColourOverrideMatch;  // _TRELVAMOND_TEXT_FORCECOLOUROVERRIDEMATCH
    uint8_t bCheckUserAttributes;           // _TRELVAMOND_CHECK_USERATTRIBUTES
    uint8_t bReportAutoGetRefs;             // _TRELVAMOND_REPORT_AUTOGETREFS
    uint8_t bReportRefsScaleIndependent;    // _TRELVAMOND_REPORT_REFS_SCALEINDEPENDENT
    uint8_t bCheckGeopak;                   // _TRELVAMOND_CHECK_GEOPAK
    uint8_t bCheckInroads;                  // _TRELVAMOND_CHECK_INROADS
    uint8_t bCheckTriforma;                 // _TRELVAMOND_CHECK_TRIFORMA
    uint8_t bToolsReorderAllWindows;        // _TRELVAMOND_TOOLS_REORDERALLWINDOWS
    int32_t iReportMaxLoggable;             // _TRELVAMOND_REPORT_MAXLOGGABLE
    int32_t iReportRefsNestLevel;           // _TRELVAMOND_REPORT_REFS_NESTLEVEL
    int32_t iTableBackupMax;                // _TRELVAMOND_TABLE_BACKUP_MAX

    // ---- tolerances ----
    double dGlobalErrorUors;          // _TRELVAMOND_MAX_ERROR_UORS: the global size tolerance in UORs
    double dMaxReprojectedErrorUors;  // _TRELVAMOND_MAX_REPROJECTED_ERROR_UORS
    double dMaxErrorScale;            // _TRELVAMOND_MAX_ERRORSCALE, read as text (0 when not set)
    double dMinMUErrorScale;          // _TRELVAMOND_MIN_MU_ERRORSCALE (read only without the maximum)

    // ---- folders and locks ----
    TChar sDisciplinesDir[256];        // _TRELVAMOND_DISCIPLINES_DIR
    TChar sReportDisciplinesDir[256];  // _TRELVAMOND_REPORT_DISCIPLINES_DIR
    // (TRELVAMOND_STANDARDS_DIR fills gSettings.sStandardsDir)
    TChar sLockStandardName[256];    // TRELVAMOND_LOCK_STANDARD_NAME
    TChar sLockDisciplineName[256];  // TRELVAMOND_LOCK_DISCIPLINE_NAME

    // ---- drawing scale ----
    TChar sDrawingScaleDefault[32];   // _TRELVAMOND_DRAWINGSCALE_DEFAULT_VALUE
    uint8_t bDrawingScaleAllowNone;   // _TRELVAMOND_DRAWINGSCALE_ALLOW_NONE
    uint8_t bUseDefaultScale;         // "use default scale", from _TRELVAMOND_DRAWINGSCALE_USE_DEFAULT and _VALUES
    uint8_t bDrawingScaleAnnoLock;    // _TRELVAMOND_DRAWINGSCALE_ANNO_LOCK
    uint8_t bPromptDrawingScales;     // _TRELVAMOND_PROMPT_DRAWINGSCALES
    int32_t iDrawingScaleUseDefault;  // _TRELVAMOND_DRAWINGSCALE_USE_DEFAULT
    TChar sDrawingScaleCommand[256];  // _TRELVAMOND_DRAWINGSCALE_COMMAND (unexpanded, quotes removed)

    // ---- bilingual text ----
    TChar sBilingualLanguage1[64];      // _TRELVAMOND_BILINGUAL_TEXT_LANGUAGE_1 ("French:" when empty)
    TChar sBilingualLanguage2[64];      // _TRELVAMOND_BILINGUAL_TEXT_LANGUAGE_2 ("English:" when empty)
    TChar sBilingualKeyin1[256];        // _TRELVAMOND_BILINGUAL_TEXT_KEYIN_1
    TChar sBilingualKeyin2[256];        // _TRELVAMOND_BILINGUAL_TEXT_KEYIN_2
    TChar sBilingualInitialKeyin[256];  // _TRELVAMOND_BILINGUAL_TEXT_INITIAL_KEYIN
    TChar sBilingualTemplateFile[512];  // _TRELVAMOND_BILINGUAL_TEXT_TEMPLATE_FILE

    // ---- naming conventions ----
    uint8_t bConventionFileNamePrompt;        // _TRELVAMOND_CONVENTION_FILENAME_PROMPT
    uint8_t bConventionModelNamePrompt;       // _TRELVAMOND_CONVENTION_MODELNAME_PROMPT
    TChar sConventionModelNameHelpFile[256];  // _TRELVAMOND_CONVENTION_MODELNAME_HELP_FILE
    TChar sConventionFileNameHelpFile[256];   // _TRELVAMOND_CONVENTION_FILENAME_HELP_FILE

    // ---- prompts ----
    uint8_t bPromptRefAttached;            // _TRELVAMOND_PROMPT_REF_ATTACHED
    uint8_t bPromptRefDetached;            // _TRELVAMOND_PROMPT_REF_DETACHED
    uint8_t bPromptRefModified;            // _TRELVAMOND_PROMPT_REF_MODIFIED
    uint8_t bPromptColourTableOnFileOpen;  // _TRELVAMOND_PROMPT_COLOURTABLE_ON_FILE_OPEN
    int32_t iPromptColourTableRemap;       // _TRELVAMOND_PROMPT_COLOURTABLE_REMAP

    // ---- certification and watermarks ----
    int32_t iCertifyCheckReferenceWatermarks;   // _TRELVAMOND_CERTIFY_CHECK_REFERENCE_WATERMARKS
    uint8_t bCertifyNoDifferingStgs;            // _TRELVAMOND_CERTIFY_NO_DIFFERING_STGS
    uint8_t bCertifyCheckReferenceMarkerCells;  // _TRELVAMOND_CERTIFY_CHECK_REFERENCE_MARKERCELLS
    uint8_t bWatermarksConform;                 // _TRELVAMOND_WATERMARKS_CONFORM
    uint8_t bWatermarksCheckFontNums;           // _TRELVAMOND_WATERMARKS_CHECK_FONTNUMS
    uint8_t bWatermarksCheckFontNames;          // _TRELVAMOND_WATERMARKS_CHECK_FONTNAMES
    uint8_t bWatermarksCheckClippedRefElms;     // _TRELVAMOND_WATERMARKS_CHECK_CLIPPEDREFELMS
    uint8_t bWatermarksCheckExtractedModels;    // _TRELVAMOND_WATERMARKS_CHECK_EXTRACTEDMODELS
    uint8_t bWatermarksCheckHiddenModels;       // _TRELVAMOND_WATERMARKS_CHECK_HIDDENMODELS
    uint8_t bWatermarksRecursiveRefs;           // _TRELVAMOND_WATERMARKS_RECURSIVEREFS
    uint8_t bWatermarksAllowInvalidMarkers;     // _TRELVAMOND_WATERMARKS_ALLOW_INVALID_MARKERS
    int32_t iWatermarksCheckRaster;             // _TRELVAMOND_WATERMARKS_CHECK_RASTER
    int32_t iWatermarksCheckMetadata;           // _TRELVAMOND_WATERMARKS_CHECK_METADATA
    int32_t iWatermarksOverwrite;               // _TRELVAMOND_WATERMARKS_OVERWRITE
    // _TRELVAMOND_WATERMARKS_CLEAR_BYATTRIB: the attribute ids, iClearByAttribCount of them
    int32_t iClearByAttrib[CONFIG_CLEAR_BYATTRIB_MAX];
    int32_t iClearByAttribCount;
    ELEMENT_SYMBOLOGY watermarkCross;  // built from pWatermarkCross

    // ---- element kinds ----
    uint8_t bCheckV7Elements;        // _TRELVAMOND_CHECK_V7_ELEMENTS
    uint8_t bCheckV8Elements;        // _TRELVAMOND_CHECK_V8_ELEMENTS
    uint8_t bCheckDwgElements;       // _TRELVAMOND_CHECK_DWG_ELEMENTS
    uint8_t bCellCaching;            // _TRELVAMOND_CELL_CACHING
    uint8_t bCheckPatterns;          // _TRELVAMOND_CHECK_PATTERNS
    uint8_t bCheckHiddenCells;       // _TRELVAMOND_CHECK_HIDDEN_CELLS
    uint8_t bCheckMultilineDims;     // _TRELVAMOND_CHECK_MULTILINE_DIMS
    uint8_t bCheckAttachedTags;      // _TRELVAMOND_CHECK_ATTACHED_TAGS
    uint8_t bCheckItemTypes;         // _TRELVAMOND_CHECK_ITEMTYPES
    uint8_t bCheck3dObjects;         // _TRELVAMOND_CHECK_3D_OBJECTS
    uint8_t bAllowNegativeTextSize;  // _TRELVAMOND_ALLOW_NEGATIVE_TEXTSIZE
    uint8_t bCheckContinuousIsZero;  // _TRELVAMOND_CHECK_CONTINUOUSISZERO
    uint8_t bCheckRgbColourMatch;    // _TRELVAMOND_CHECK_RGB_COLOUR_MATCH

    // ---- colour tables ----
    uint8_t bAllowAnyColourTable;  // _TRELVAMOND_ALLOW_ANY_COLOURTABLE

    // ---- reports ----
    uint8_t bReportDoubleCrossOnFail;     // _TRELVAMOND_REPORT_DOUBLECROSS_ON_FAIL
    uint8_t bReportCustomCommandsLocked;  // _TRELVAMOND_REPORT_CUSTOM_COMMANDS_LOCKED
    uint8_t bReportRefsLegacyNesting;     // _TRELVAMOND_REPORT_REFS_LEGACY_NESTING
    TChar sReportNaming[256];             // _TRELVAMOND_REPORT_NAMING
    TChar sSqlLongString[128];            // _TRELVAMOND_SQL_LONG_STRING
    int32_t iReportUseRefClipping;        // _TRELVAMOND_REPORT_USEREFCLIPPING
    int32_t iReportRefUnscaleDims;        // _TRELVAMOND_REPORT_REF_UNSCALE_DIMS
    TChar sReportOutputDefaultName[256];  // _TRELVAMOND_REPORT_OUTPUT_DEFAULT_NAME (unquoted)
    TChar sReportTemplateAceDsnXls[512];  // _TRELVAMOND_REPORT_TEMPLATE_ACE_DSN_XLS
    TChar sReportTemplateJetDsnXls[512];  // _TRELVAMOND_REPORT_TEMPLATE_JET_DSN_XLS (or _TEMPLATE_DSN_XLS)

    // ---- feature lists, upgrades, menu ----
    uint8_t bFeaturesShowHidden;     // _TRELVAMOND_FEATURES_SHOWHIDDEN
    uint8_t bFeaturesShowSuggested;  // _TRELVAMOND_FEATURES_SHOWSUGGESTED
    uint8_t bWarnMajorUpgrade;       // _TRELVAMOND_WARN_MAJOR_UPGRADE
    uint8_t bWarnMinorUpgrade;       // _TRELVAMOND_WARN_MINOR_UPGRADE
    TChar sMenuName[64];             // _TRELVAMOND_MENU_NAME

    // ---- the general log and the batch error log ----
    TChar sLogFileDir[256];      // TRELVAMOND_LOG_FILE_DIR: the log folder
    TChar sLogFile[256];         // TRELVAMOND_LOG_FILE: the general log's path
    int64_t iLogFileMaxSize;     // TRELVAMOND_LOG_FILE_MAXSIZE in bytes (0 while not read)
    int32_t iLogFileDebugLevel;  // _TRELVAMOND_LOG_FILE_DEBUGLEVEL (0 when not set)

    // ---- users ----
    uint8_t bUsersAllowGroups;       // _TRELVAMOND_USERS_ALLOW_GROUPS
    uint8_t bAutoLoginUserDefined;   // _TRELVAMOND_AUTOLOGIN_USERDEFINED
    uint8_t bAutoLoginDefaultValue;  // _TRELVAMOND_AUTOLOGIN_DEFAULTVALUE
    TChar sUsersCurrentGroup[256];   // _TRELVAMOND_USERS_CURRENT_GROUP
    int32_t iWindowsAuthentication;  // _TRELVAMOND_WINDOWS_AUTHENTICATION

    // ---- matching ----
    int32_t iWildcardType;         // _TRELVAMOND_WILDCARD_TYPE
    uint8_t weightCellName;        // _TRELVAMOND_WEIGHTING_CELL_NAME
    uint8_t weightLevelName;       // _TRELVAMOND_WEIGHTING_LEVEL_NAME
    uint8_t weightColour;          // _TRELVAMOND_WEIGHTING_COLOUR
    uint8_t weightWeight;          // _TRELVAMOND_WEIGHTING_WEIGHT
    uint8_t weightStyle;           // _TRELVAMOND_WEIGHTING_STYLE
    uint8_t weightTextStyle;       // _TRELVAMOND_WEIGHTING_TEXTSTYLE
    uint8_t weightTextHeight;      // _TRELVAMOND_WEIGHTING_TEXTHEIGHT
    uint8_t weightDimensionStyle;  // _TRELVAMOND_WEIGHTING_DIMENSIONSTYLE

    // ---- signature cells, title blocks, border sheets ----
    uint8_t bCheckSignatureCell;           // _TRELVAMOND_CHECK_SIGNATURECELL
    uint8_t bSignatureCellAllowOne;        // _TRELVAMOND_SIGNATURECELL_ALLOW_ONE
    uint8_t bSignatureCellDefaultModel;    // _TRELVAMOND_SIGNATURECELL_DEFAULT_MODEL
    uint8_t bCheckTitleBlock;              // _TRELVAMOND_CHECK_TITLEBLOCK
    uint8_t bTitleBlockAllowOne;           // _TRELVAMOND_TITLEBLOCK_ALLOW_ONE
    uint8_t bTitleBlockDefaultModel;       // _TRELVAMOND_TITLEBLOCK_DEFAULT_MODEL
    uint8_t bCheckBorderSheets;            // _TRELVAMOND_CHECK_BORDERSHEETS
    uint8_t bBorderSheetsDefaultModel;     // _TRELVAMOND_BORDERSHEETS_DEFAULT_MODEL
    uint8_t bBorderSheetsPlotShapeExists;  // _TRELVAMOND_BORDERSHEETS_PLOTSHAPE_EXISTS
    uint8_t bBorderSheetsIgnoreOutside;    // _TRELVAMOND_BORDERSHEETS_IGNORE_OUTSIDE
    uint8_t bBorderSheetsDisallowOutside;  // _TRELVAMOND_BORDERSHEETS_DISALLOW_OUTSIDE
    double dBorderSheetsErrorScale;        // _TRELVAMOND_BORDERSHEETS_ERROR_SCALE

    // ---- text replacement ----
    TChar sReplaceDateString[128];         // _TRELVAMOND_REPLACETEXT_DATE_STRING (not trimmed)
    TChar sReplaceDateFormat[64];          // _TRELVAMOND_REPLACETEXT_DATE_FORMAT (not trimmed)
    TChar sReplaceDictVersionString[256];  // _TRELVAMOND_REPLACETEXT_DICTVERSION_STRING (not trimmed)
    TChar sReplaceUserDefinedString[256];  // _TRELVAMOND_REPLACETEXT_USERDEFINED_STRING
    TChar sReplaceAppVersionString[256];   // _TRELVAMOND_REPLACETEXT_APP_VERSION_STRING

    // ---- branding, drafting, storage ----
    uint8_t bBrandingAuto;             // _TRELVAMOND_BRANDING_AUTO
    uint8_t bBrandingOverride;         // _TRELVAMOND_BRANDING_OVERRIDE
    uint8_t bBrandingCertify;          // _TRELVAMOND_BRANDING_CERTIFY
    uint8_t bBrandingDisableAutoload;  // _TRELVAMOND_BRANDING_DISABLE_AUTOLOAD
    uint8_t bDraftIgnoreSubmenuLimit;  // _TRELVAMOND_DRAFT_IGNORE_SUBMENULIMIT
    uint8_t bDisciplinesEnabled;       // _TRELVAMOND_DISCIPLINES_ENABLED
    uint8_t bDatabasesEnabled;         // _TRELVAMOND_DATABASES_ENABLED
    TChar sTechSupportUrl[256];        // _TRELVAMOND_TECHSUPPORT_URL (empty by default)
    TChar sMakerWebAddress[256];       // _TRELVAMOND_MAKER_URL (empty by default)

    // ---- owned heap strings (29 pointers) ----
    CONFIG_HEAP_TEXTS heap;
    CONFIG_FILE_LISTS lists;
};

// Fills the block of the settings record from the configuration variables
// (and the few record fields they steer: the scan period, the scan types,
// the manager's order, the report's model switch, the size tolerances, the
// standards folder). A variable that is not set keeps its field unless a
// default is listed. Always 0.
int comConfig_getVariables(DICTIONARY_SETTINGS* settings);
// What comConfig_getVariables and comConfig_getScanPeriodRange take from
// the areas above: the symbology of a key-in text (the watermark cross;
// featureDefine_symbologyFromKeyin of Feature), the narrowing of the
// supported-type list by the check switches (scan_disableElmSearchTypes of
// Tools) and the time a watermark mode (3 to 10) picks among a model's
// watermarks in milliseconds since 1970, false when none matches
// (watermarkRead_getPeriodTime of Watermark). Each area registers its
// function when the plug-in is loaded; one not registered is skipped (the
// block keeps the field, the period its date).
typedef int (*ComConfig_SymbologyReader)(ELEMENT_SYMBOLOGY* symbology, const TChar* keyin, int featureType,
                                         bool closedAsLinear);
typedef int (*ComConfig_TypeNarrower)(int32_t* list, bool cells, bool text, bool tags, bool sharedCellDefs,
                                      bool objects3d);
typedef bool (*ComConfig_WatermarkTime)(DgnModelRef* model, int mode, double* milliseconds);
void comConfig_setSymbologyReader(ComConfig_SymbologyReader reader);
void comConfig_setTypeNarrower(ComConfig_TypeNarrower narrower);
void comConfig_setWatermarkTime(ComConfig_WatermarkTime reader);
// Frees the block's heap texts and file lists and nulls them; nothing for
// null. 0.
int comConfig_freeVariables(DICTIONARY_SETTINGS* settings);
// Deletes the plug-in's own variable TRELVAMOND_DRAWING_SCALE. 0.
int comConfig_undefineVariables();
// Checks the administrator's period against its ranges: date 1 (segment,
// mode, day, month, year), then with both dates active the second part
// (operator, segment, mode, date, 'Or' selector). A value out of range
// clears the active flags of that part (date 1 clears both), warns once
// (box -119) and gives 0x8000; 0 only when both dates are active and valid.
// The model and the last argument are not read.
int comConfig_validateScanPeriod(SCAN_PERIOD_SETTINGS* period, DgnModelRef* model, void* unused);
// The file named by the variable's expanded value found (tlFile_find) into
// out (512 characters); the find's result. With warn, a file not found and
// a variable not set are reported (the latter followed by extraText when
// given). 0x8000 for a variable not set, a null or empty name or a null
// description.
int comConfig_findFileByConfig(TChar* out, const TChar* variable, const TChar* description, const TChar* extraText,
                               bool warn);
// The display name of a configuration level: "System", "Application",
// "Site", "Project", "User", "Predefined", "System Environment"; any other
// level writes "Unknown" and gives 0x8000. out holds at least 32 characters.
int comConfig_setWSLevelName(TChar* out, int level);

// The time ranges of a scan period in milliseconds since 1970: the first
// from segment 1, mode 1 and date 1, the second (only when date2Active)
// from the second part; relative modes are resolved against now and the
// model, and the resolved moment is written back into the date. Every
// output may be null. With operator 2 and all four outputs given the
// period runs from start 1 to end 2 (*until 1). Always 0.
int comConfig_getScanPeriodRange(double* start1, double* end1, double* start2, double* end2, DgnModelRef* model,
                                 int segment1, int segment2, int mode1, int mode2, int op, int orSelector,
                                 PERIOD_DATE* date1, PERIOD_DATE* date2, bool date2Active, bool* until);

// ---- the level-creation prompt -------------------------------------------------------------
// 0 when a level of that name exists in the active model or was created
// (rewriting the level table). 0x8000 for an empty name, when level
// creation is disabled in the host (interactive: a note is shown) or when
// the user declines; the host's error code when creation fails
// (interactive: a warning with the host's text). doNotShow (may be null) is
// the "Do not show me again." answer of the prompt, kept by the caller.
int comConfig_checkLevelExists(const TChar* name, bool interactive, bool* doNotShow);
