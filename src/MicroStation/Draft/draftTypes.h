// The drafting dialogs' settings records (DRAFT_DIALOG_SETTINGS); the draft
// section of gSettings that holds them (DRAFT_SETTINGS) is mainSettings.h's.
//
// Up to DRAFT_DIALOG_COUNT drafting dialogs are open at once, with the host
// dialog ids DRAFT_DIALOG_FIRST_ID and up; record k belongs to the k-th
// drafting dialog created since the menus were last opened, whatever its id.
#pragma once
#include <cstdint>

#include "featureTypes.h"

constexpr int DRAFT_DIALOG_COUNT = 30;
constexpr int DRAFT_DIALOG_FIRST_ID = 400;
// Items of a drafting dialog: its feature list box and its feature tree.
constexpr int DRAFT_LISTBOX_ID = 36807;
constexpr int DRAFT_TREE_ID = 57001;

// One drafting dialog slot ("gSettings.dialog.draft.dialog[i].").
struct DRAFT_DIALOG_SETTINGS
{
    // ---- saved in the settings file, in this order ----
    int32_t iMenuBar;    // 1: the menu bar is shown
    int32_t iToolsMenu;  // the menu bar ends with the "Tools" menu
    int32_t iListBox;    // 1: the feature list is shown
    int32_t iToolBox;    // 1: the tool box row is shown
    int32_t iSymbology;
    int32_t iMenusAcross;  // groups below a root become menus across the bar
    int32_t iDockHeight;
    int32_t iWinWidth;
    int32_t iWinHeight;
    int32_t iMenuBarWidth;
    int32_t iShortToolBar;
    uint32_t ulFeatureFlagMask;  // flag mask of the list filter (all bits: every feature)
    int32_t iShowEmptyGroups;    // groups stay listed while the filter is active
    int32_t iLocateFilterTools;
    int32_t iInterfaceTools;
    int32_t iTearOffHideTools;
    int32_t iMenuSizeTools;
    int32_t iFeatureTypeFilterTools;
    int32_t iStringFilterTools;
    int32_t iMenuAppendToFeature;
    int32_t iMenuAppendToGroup;
    char cStringFilterA[64];  // the string filter
    int32_t iFilterMode;      // the fields the string filter searches
    int32_t iFeatureTypes;    // bit n shows features of type n; 0 shows all
    int32_t iRestoreLastString;
    int32_t iNETDockable;
    int32_t iUseTabs;
    int32_t iUseTree;  // the feature list is the tree DRAFT_TREE_ID
    // ---- not saved ----
    int32_t dialogId;                      // the dialog that uses the record (0: none)
    TLLIB_SYMBOLOGYFEATURE* firstFeature;  // first entry the dialog shows (null: the loaded tree)
};
