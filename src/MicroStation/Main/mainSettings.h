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
    int32_t orderBy;                 // 1: tables listed by description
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

// seam: until the record's conform, report and choose-text sections land
// (only the members the configuration block and the shared dialogs use)
struct CONFORM_SCAN_TYPE_SETTINGS
{
    int32_t iText;
    int32_t iCells;
    int32_t iTags;
    int32_t iSolid;
};
struct CONFORM_DIALOG_SETTINGS
{
    SCAN_PERIOD_SETTINGS period;
    CONFORM_SCAN_TYPE_SETTINGS scanType;
};
struct REPORT_DIALOG_SETTINGS
{
    int32_t iAddAllModels;
};
struct CHOOSE_TEXT_SETTINGS
{
    char* cPreviousUserEntriesP;     // accepted text inputs, one a line, newest first
};

struct DICTIONARY_DIALOG_SETTINGS
{
    FTM_DIALOG_SETTINGS ftm;
    FTE_DIALOG_SETTINGS fte;
    DRAFT_SETTINGS draft;
    IMPORT_DIALOG_SETTINGS importDialog;
    EXPORT_DIALOG_SETTINGS exportDialog;
    IMPORT_CSV_WINDOW_SETTINGS importCSV;
    CONFORM_DIALOG_SETTINGS conform;         // seam: see above
    REPORT_DIALOG_SETTINGS report;           // seam: see above
    CHOOSE_TEXT_SETTINGS chooseText;         // seam: see above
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
    int32_t WildcardMode;            // seam: the regular-expression tool's wildcard level
    int32_t locateElementTypes[22];  // seam: the element types a scan supports, 0 ends

    // ---- drawing scale ----
    uint8_t UseScale;                // drawing scales in use
    double ActiveScale;              // the effective drawing scale
    int32_t MultiScale;              // the multi-scale switch
    TChar MultiScales[256];          // the multi-scale list
    double dErrorScale;              // error scale of size tolerances
    double dGlobalErrorUors;         // global size tolerance in UORs

    // ---- loaded feature tables ----
    TLLIB_SYMBOLOGYFEATURE* featureTableRoot;       // first root of the joined list
    TLLIB_SYMBOLOGYFEATURE* featureTableUndoCopy;   // the editor's undo copy
    char* cLoadedTablesP;                           // loaded table names, "," list

    CONFIG_SETTINGS config;

    TLLIB_LINKEDLISTNODE* featureTableInfoList;     // FEATURE_TABLE_INFO members

    // ---- dictionaries ----
    TChar sLastDictionaryPath[256];                 // the last dictionary file imported
};

extern DICTIONARY_SETTINGS gSettings;
// The settings body that the define, editor and drafting dialogs edit.
extern TLLIB_SYMBOLOGYDIALOG symbologyDialog;
