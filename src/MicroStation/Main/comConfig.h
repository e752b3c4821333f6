// The configuration block: the values of the standard's configuration
// variables (the _TRELVAMOND_* family and a few TRELVAMOND_* site and user
// variables), copied into gSettings.config each time a global or discipline
// configuration file has been processed. Every other subsystem reads the
// variables from here, never from the host's table.
#pragma once
#include <cstdint>

#include "tlTypes.h"

struct DICTIONARY_SETTINGS;

// drawing scale
// The heap texts and file lists of the block (null when the variable is not
// set).
struct CONFIG_HEAP_TEXTS
{
    TChar* pDrawingScaleValues;            // _TRELVAMOND_DRAWINGSCALE_VALUES (the text inside "[...]" when bracketed)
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

    // ---- read by the start-up, the login and the event hooks ----
    // (TRELVAMOND_STANDARDS_DIR fills gSettings.sStandardsDir)
    uint8_t bToolsReorderAllWindows;       // _TRELVAMOND_TOOLS_REORDERALLWINDOWS
    TChar sLockStandardName[256];          // TRELVAMOND_LOCK_STANDARD_NAME
    TChar sLockDisciplineName[256];        // TRELVAMOND_LOCK_DISCIPLINE_NAME
    uint8_t bPromptRefAttached;            // _TRELVAMOND_PROMPT_REF_ATTACHED
    uint8_t bPromptRefDetached;            // _TRELVAMOND_PROMPT_REF_DETACHED
    uint8_t bPromptRefModified;            // _TRELVAMOND_PROMPT_REF_MODIFIED
    uint8_t bUsersAllowGroups;             // _TRELVAMOND_USERS_ALLOW_GROUPS
    uint8_t bAutoLoginUserDefined;         // _TRELVAMOND_AUTOLOGIN_USERDEFINED
    uint8_t bAutoLoginDefaultValue;        // _TRELVAMOND_AUTOLOGIN_DEFAULTVALUE
    TChar sUsersCurrentGroup[256];         // _TRELVAMOND_USERS_CURRENT_GROUP
};

// Fills the block of the settings record from the configuration variables.
// The full set comes with the configuration block; until then the folders
// (TRELVAMOND_STANDARDS_DIR into settings->sStandardsDir,
// _TRELVAMOND_DISCIPLINES_DIR) and the fields the start-up, the login and
// the event hooks read (above; the automatic-login switches default to on,
// texts trimmed of blanks and double quotes). A variable that is not set
// keeps its field unless a default is listed. 0.
// seam: until the configuration block lands
int comConfig_getVariables(DICTIONARY_SETTINGS* settings);
// Frees the block's heap texts and file lists; 0.
// seam: until the configuration block lands
int comConfig_freeVariables(DICTIONARY_SETTINGS* settings);
// Deletes the configuration variable TRELVAMOND_DRAWING_SCALE that the
// plug-in defined; 0.
int comConfig_undefineVariables();
