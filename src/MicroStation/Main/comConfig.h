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
};

// Copies the configuration variables into the block. The full set of
// variables comes with the configuration block; until then the folders the
// start-up and the login read: TRELVAMOND_STANDARDS_DIR into
// gSettings.sStandardsDir and _TRELVAMOND_DISCIPLINES_DIR.
// seam: until the configuration block lands
int comConfig_getVariables(CONFIG_SETTINGS* settings);
// Frees the block's heap texts and file lists; 0.
// seam: until the configuration block lands
int comConfig_freeVariables(CONFIG_SETTINGS* settings);
// A switch or a text of the standard's configuration read from the host's
// table: false or empty when not set.
// seam: until the configuration block lands (callers read its fields then)
bool comConfig_readSwitch(const TChar* name);
void comConfig_readText(const TChar* name, TChar* out, int size);
// Deletes the configuration variable TRELVAMOND_DRAWING_SCALE that the
// plug-in defined; 0.
int comConfig_undefineVariables();
