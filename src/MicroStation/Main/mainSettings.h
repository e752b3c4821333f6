// The plug-in's global state record gSettings (DICTIONARY_SETTINGS) and the
// published settings body symbologyDialog.
//
// This is the part of the record that the feature model and its neighbours
// use so far: the login state, the loaded feature tables, the manager's,
// the editor's and the drafting dialogs' sections (the feature-list filters
// among them), the drawing-scale state and the values read from
// the standard's configuration variables. The shell's settings file and its
// defaults fill the rest of the record.
#pragma once
#include <cstdint>

#include "comConfig.h"
#include "draftTypes.h"
#include "fileCSVTypes.h"
#include "featureTypes.h"
#include "tlList.h"
#include "tlTypes.h"
#include "usersTypes.h"

struct RawItemHdr;

// "gSettings.dialog.ftm."
struct FTM_DIALOG_SETTINGS
{
    FEATURE_TABLE_INFO selected;     // the manager's selected table
    int32_t iAutoIncrementRevision;
};

// A dialog's string filter of its feature list ("...stringFilter.").
struct STRING_FILTER_SETTINGS
{
    char cStringFilterA[64];         // the filter text
    int32_t iFilterMode;             // the fields it is matched on (FEATURE_FILTER_*); 0: off
    int32_t iFeatureTypes;           // bit n shows features of type n; 0 shows all
    int32_t iRestoreLastString;      // the text is kept when the dialog closes
};

// "gSettings.dialog.fte."
struct FTE_DIALOG_SETTINGS
{
    int32_t iClipboardMode;          // 2: the clipboard holds a cut
    STRING_FILTER_SETTINGS stringFilter;   // the editor's feature list filter
};

// "gSettings.dialog.report." (the fields the start-up and hooks use)
struct REPORT_DIALOG_SETTINGS
{
    int32_t iCertify;                // certification asked for ("-icertify")
    uint8_t bGenerating;             // a report is being generated
};

// "gSettings.dialog.conform." (the fields the start-up and hooks use)
struct CONFORM_DIALOG_SETTINGS
{
    int32_t iClipFence;              // restrict the scan area by the fence
};

// "gSettings.dialog.feature." (the fields the start-up and hooks use)
struct FEATURE_DIALOG_SETTINGS
{
    int32_t iFenceMode;              // the host's fence mode as the dialogs show it
};

struct DICTIONARY_DIALOG_SETTINGS
{
    REPORT_DIALOG_SETTINGS report;
    CONFORM_DIALOG_SETTINGS conform;
    FEATURE_DIALOG_SETTINGS feature;
    FTM_DIALOG_SETTINGS ftm;
    FTE_DIALOG_SETTINGS fte;
    DRAFT_SETTINGS draft;
    IMPORT_DIALOG_SETTINGS importDialog;
    EXPORT_DIALOG_SETTINGS exportDialog;
    IMPORT_CSV_WINDOW_SETTINGS importCSV;
};

struct DICTIONARY_SETTINGS
{
    // ---- login ----
    char User[32];
    char cDatabaseNameA[256];        // the data source connected to
    char Discipline[256];            // the discipline logged in to
    char cStandardA[256];            // the standard
    int32_t Type;
    uint8_t biDatabaseLogin;
    uint8_t biDisciplineLogin;
    StorageMode storageMode;         // where the feature tables are stored
    UserProfile userProfile;         // the logged-in user's copy
    TChar sStandardsDir[256];        // the standards folder
    uint8_t bGraphicsMode;           // messages are shown in message boxes
    int32_t iNonGraphical;           // started with "MS_INITAPPS": messages are logged

    DICTIONARY_DIALOG_SETTINGS dialog;

    // ---- tools ----
    RawItemHdr* lastToolItem;        // feature list box or tree of the last active tool dialog
    int32_t lastToolIndex;           // its drafting dialog index (-2 the editor)
    uint8_t bTrackChanges;           // the host's change tracking is on

    // ---- drawing scale ----
    uint8_t UseScale;                // drawing scales in use
    double ActiveScale;              // the effective drawing scale
    int32_t MultiScale;              // the multi-scale switch
    TChar MultiScales[256];          // the multi-scale list
    double dErrorScale;              // error scale of size tolerances
    double dGlobalErrorUors;         // global size tolerance in UORs
    int32_t DrawingScaleSource;      // where ActiveScale came from: 0 design file, 1 annotation scale, 2 border sheet, 3 cell
    double ScaleFromDgn;             // the scale saved in the design file (0 when none)

    // ---- loaded feature tables ----
    TLLIB_SYMBOLOGYFEATURE* featureTableRoot;       // first root of the joined list
    TLLIB_SYMBOLOGYFEATURE* featureTableUndoCopy;   // the editor's undo copy
    char* cLoadedTablesP;                           // loaded table names, "," list

    CONFIG_SETTINGS config;

    TLLIB_LINKEDLISTNODE* featureTableInfoList;     // FEATURE_TABLE_INFO members

    // ---- dictionaries ----
    TChar sLastDictionaryPath[256];                 // the last dictionary file imported

    // ---- start-up, hooks and unload ----
    char cStartupJobFile[512];       // "-ij": the job run after the automatic login
    char cLogFileArgument[512];      // "-il": the general log's path
    uint8_t AutoLogin;               // log in automatically at start-up
    uint8_t bSettingsInitialised;    // the defaults filled the record: the settings file may be saved
    uint8_t bUnloading;              // the unload sequence runs
    int32_t iFteClipboardFormat;     // the clipboard format "Trelvamond FTE Listbox"
    TChar cProductName[64];          // the product's name in messages
    TLLIB_LINKEDLISTNODE* userList;  // the users (UserProfile members)
    TChar cWorkspaceName[256];       // the workspace and work set seen last
    TChar cWorksetName[256];
    // Change tracking: the last added and modified element, in all and per
    // feature type (cell, linear, text), and the model they belong to.
    uint32_t lastAddedFilePos, lastAddedCellFilePos, lastAddedLinearFilePos, lastAddedTextFilePos;
    uint32_t lastModifiedFilePos, lastModifiedCellFilePos, lastModifiedLinearFilePos, lastModifiedTextFilePos;
    void* lastChangedModel;
};

extern DICTIONARY_SETTINGS gSettings;
// The marker scale published to the dialogs.
extern double main_markerScale;
// The settings body that the define, editor and drafting dialogs edit.
extern TLLIB_SYMBOLOGYDIALOG symbologyDialog;

// Fills the record at start-up: zeroes it, sets the defaults and loads the
// settings file; every start-up line takes the step number at *step. 0.
// seam: until the settings record's defaults land
int main_setDefaultSettings(const char* pluginPath, int* step);
// Reads the settings file into the record (step null: nothing is logged).
// 0 when the file was read, 0x8000 otherwise.
// seam: until the settings file lands
int main_loadSettingsFile(int* step);
// Writes the record to the settings file. 0, or 0x8000 when the path
// cannot be built or saving is blocked.
// seam: until the settings file lands
int main_saveSettingsFile();
