// The configuration block: the values of the standard's configuration
// variables (the _TRELVAMOND_* family and a few TRELVAMOND_* site and user
// variables), copied into gSettings.config each time a global or discipline
// configuration file has been processed. Every other subsystem reads the
// variables from here, never from the host's table.
#pragma once
#include <cstdint>

#include "tlTypes.h"

struct CONFIG_SETTINGS
{
    uint8_t bCheckShapesAsLinear;    // _TRELVAMOND_CHECK_SHAPESASLINEAR
    uint8_t bCheckPatterns;          // _TRELVAMOND_CHECK_PATTERNS
    uint8_t bCheckUserAttributes;    // _TRELVAMOND_CHECK_USERATTRIBUTES
    uint8_t bFeaturesShowHidden;     // _TRELVAMOND_FEATURES_SHOWHIDDEN
    int32_t iTableBackupMax;         // _TRELVAMOND_TABLE_BACKUP_MAX
    int32_t iLogFileDebugLevel;      // _TRELVAMOND_LOG_FILE_DEBUGLEVEL (0 when not set)
    TChar sDisciplinesDir[256];      // _TRELVAMOND_DISCIPLINES_DIR

    // ---- the general log and the batch error log ----
    TChar sLogFileDir[256];          // TRELVAMOND_LOG_FILE_DIR: the log folder
    TChar sLogFile[256];             // TRELVAMOND_LOG_FILE: the general log's path
    int64_t iLogFileMaxSize;         // TRELVAMOND_LOG_FILE_MAXSIZE in bytes (0 while not read)

    // drawing scale
    TChar sDrawingScaleValues[512];    // _TRELVAMOND_DRAWINGSCALE_VALUES (brackets removed)
    int32_t iDrawingScaleUseDefault;   // _TRELVAMOND_DRAWINGSCALE_USE_DEFAULT
    TChar sDrawingScaleDefault[32];    // _TRELVAMOND_DRAWINGSCALE_DEFAULT_VALUE
    uint8_t bDrawingScaleAllowNone;    // _TRELVAMOND_DRAWINGSCALE_ALLOW_NONE
    uint8_t bDrawingScaleAnnoLock;     // _TRELVAMOND_DRAWINGSCALE_ANNO_LOCK
    TChar sDrawingScaleCommand[256];   // _TRELVAMOND_DRAWINGSCALE_COMMAND (quotes removed)
    TChar sBorderSheets[1024];         // _TRELVAMOND_BORDERSHEETS
    uint8_t bPromptDrawingScales;      // _TRELVAMOND_PROMPT_DRAWINGSCALES
    double dMaxErrorScale;             // _TRELVAMOND_MAX_ERRORSCALE (0 when not set)
    double dMinMUErrorScale;           // _TRELVAMOND_MIN_MU_ERRORSCALE
};
