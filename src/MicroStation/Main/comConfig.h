// The configuration block: the values of the standard's configuration
// variables (the _TRELVAMOND_* family and a few TRELVAMOND_* site and user
// variables), copied into gSettings.config each time a global or discipline
// configuration file has been processed. Every other subsystem reads the
// variables from here, never from the host's table.
#pragma once
#include <cstdint>

#include "tlTypes.h"

// drawing scale
// The heap texts and file lists of the block (null when the variable is not
// set).
struct CONFIG_HEAP_TEXTS
{
    TChar* pDrawingScaleValues;            // _TRELVAMOND_DRAWINGSCALE_VALUES (the text inside "[...]" when bracketed)
    // conform
    TChar* pCheckIgnoredLevels;            // _TRELVAMOND_CHECK_IGNORED_LEVELS
    TChar* pBorderSheetsPlotShape;         // _TRELVAMOND_BORDERSHEETS_PLOT_SHAPE
};

struct CONFIG_FILE_LISTS
{
    TChar* pBorderSheets;                  // _TRELVAMOND_BORDERSHEETS
};

struct CONFIG_SETTINGS
{
    uint8_t bCheckShapesAsLinear;    // _TRELVAMOND_CHECK_SHAPESASLINEAR
    uint8_t bCheckPatterns;          // _TRELVAMOND_CHECK_PATTERNS
    uint8_t bCheckUserAttributes;    // _TRELVAMOND_CHECK_USERATTRIBUTES
    uint8_t bFeaturesShowHidden;     // _TRELVAMOND_FEATURES_SHOWHIDDEN
    int32_t iTableBackupMax;         // _TRELVAMOND_TABLE_BACKUP_MAX
    int32_t iLogFileDebugLevel;      // _TRELVAMOND_LOG_FILE_DEBUGLEVEL (0 when not set)
    TChar sDisciplinesDir[256];      // _TRELVAMOND_DISCIPLINES_DIR
    double dGlobalErrorUors;         // _TRELVAMOND_MAX_ERROR_UORS: the global size tolerance in UORs

    // ---- the general log and the batch error log ----
    TChar sLogFileDir[256];          // TRELVAMOND_LOG_FILE_DIR: the log folder
    TChar sLogFile[256];             // TRELVAMOND_LOG_FILE: the general log's path
    int64_t iLogFileMaxSize;         // TRELVAMOND_LOG_FILE_MAXSIZE in bytes (0 while not read)

    // ---- start values set with the defaults ----
    uint8_t bReportPromptMaxLog;           // _TRELVAMOND_REPORT_PROMPTMAXLOG
    uint8_t bCheckCells;                   // _TRELVAMOND_CHECK_CELLS
    uint8_t bCheckText;                    // _TRELVAMOND_CHECK_TEXT
    uint8_t bDraftByRanges;                // _TRELVAMOND_DRAFT_BY_RANGES
    uint8_t bCopyDataFields;               // _TRELVAMOND_COPY_DATA_FIELDS
    int32_t iReportMaxLoggable;            // _TRELVAMOND_REPORT_MAXLOGGABLE
    TChar sDrawingScaleDefault[32];        // _TRELVAMOND_DRAWINGSCALE_DEFAULT_VALUE
    TChar sBilingualLanguage1[64];         // _TRELVAMOND_BILINGUAL_TEXT_LANGUAGE_1
    TChar sBilingualLanguage2[64];         // _TRELVAMOND_BILINGUAL_TEXT_LANGUAGE_2

    // drawing scale
    CONFIG_HEAP_TEXTS heap;
    CONFIG_FILE_LISTS lists;
    int32_t iDrawingScaleUseDefault;       // _TRELVAMOND_DRAWINGSCALE_USE_DEFAULT
    uint8_t bUseDefaultScale;              // "use default scale", from _TRELVAMOND_DRAWINGSCALE_USE_DEFAULT and _VALUES
    uint8_t bDrawingScaleAllowNone;        // _TRELVAMOND_DRAWINGSCALE_ALLOW_NONE
    uint8_t bDrawingScaleAnnoLock;         // _TRELVAMOND_DRAWINGSCALE_ANNO_LOCK
    TChar sDrawingScaleCommand[256];       // _TRELVAMOND_DRAWINGSCALE_COMMAND (unexpanded, quotes removed)
    uint8_t bPromptDrawingScales;          // _TRELVAMOND_PROMPT_DRAWINGSCALES
    double dMaxErrorScale;                 // _TRELVAMOND_MAX_ERRORSCALE (0 when not set)
    double dMinMUErrorScale;               // _TRELVAMOND_MIN_MU_ERRORSCALE (read only without the maximum)

    // conform
    uint8_t bReportTracking;               // _TRELVAMOND_REPORT_TRACKING
    uint8_t bCheckTags;                    // _TRELVAMOND_CHECK_TAGS
    uint8_t bAllowUnknownConformingCells;  // _TRELVAMOND_ALLOW_UNKNOWN_CONFORMING_CELLS
    uint8_t bCheckSharedCellDef;           // _TRELVAMOND_CHECK_SHAREDCELLDEF
    uint8_t bCheckCellComponents;          // _TRELVAMOND_CHECK_CELLCOMPONENTS
    uint8_t bCheckComplexComponents;       // _TRELVAMOND_CHECK_COMPLEXCOMPONENTS
    uint8_t bCheck3dObjects;               // _TRELVAMOND_CHECK_3D_OBJECTS
    int32_t iWildcardType;                 // _TRELVAMOND_WILDCARD_TYPE
    uint8_t weightCellName;                // _TRELVAMOND_WEIGHTING_CELL_NAME
    uint8_t weightLevelName;               // _TRELVAMOND_WEIGHTING_LEVEL_NAME
    uint8_t weightColour;                  // _TRELVAMOND_WEIGHTING_COLOUR
    uint8_t weightWeight;                  // _TRELVAMOND_WEIGHTING_WEIGHT
    uint8_t weightStyle;                   // _TRELVAMOND_WEIGHTING_STYLE
    uint8_t weightTextStyle;               // _TRELVAMOND_WEIGHTING_TEXTSTYLE
    uint8_t weightTextHeight;              // _TRELVAMOND_WEIGHTING_TEXTHEIGHT
    uint8_t weightDimensionStyle;          // _TRELVAMOND_WEIGHTING_DIMENSIONSTYLE
    uint8_t bBorderSheetsPlotShapeExists;  // _TRELVAMOND_BORDERSHEETS_PLOTSHAPE_EXISTS
    uint8_t bBorderSheetsIgnoreOutside;    // _TRELVAMOND_BORDERSHEETS_IGNORE_OUTSIDE
    uint8_t bBorderSheetsDisallowOutside;  // _TRELVAMOND_BORDERSHEETS_DISALLOW_OUTSIDE
};

// conform
struct DgnModelRef;
struct PERIOD_DATE;
// The time ranges of a scan period in milliseconds since 1970: the first
// from segment 1, mode 1 and date 1, the second (only when date2Active)
// from the second part. Every output may be null. With operator 2 and all
// four outputs given the period runs from start 1 to end 2 (*until 1).
// Always 0.
//
// Only the given-date mode (0) is resolved here; the relative modes leave
// their range from 0 until now.
// seam: until the scan period range lands
int comConfig_getScanPeriodRange(double* start1, double* end1, double* start2, double* end2, DgnModelRef* model,
                                 int segment1, int segment2, int mode1, int mode2, int op, int orSelector,
                                 PERIOD_DATE* date1, PERIOD_DATE* date2, bool date2Active, bool* until);
