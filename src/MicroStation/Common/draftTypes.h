// The drafting dialogs' settings records (DRAFT_DIALOG_SETTINGS); the draft
// section of gSettings that holds them (DRAFT_SETTINGS) is mainSettings.h's.
//
// Up to DRAFT_DIALOG_COUNT drafting dialogs are open at once, with the host
// dialog ids DRAFT_DIALOG_FIRST_ID and up; record k belongs to the k-th
// drafting dialog created since the menus were last opened, whatever its id.
#pragma once
#include <cstdint>

#include "dialogIds.h"
#include "featureTypes.h"

constexpr int DRAFT_DIALOG_COUNT = 30;
constexpr int DRAFT_DIALOG_FIRST_ID = 400;
// Menus of the menu bar and the pop-up menus.
constexpr int DRAFT_TOOLS_MENU_ID = 30543;
constexpr int DRAFT_POPUP_LIST_ID = 31052;
constexpr int DRAFT_POPUP_TOOLS_ID = 31053;
constexpr int DRAFT_POPUP_OTHER_ID = 31054;
// Hook ids of the drafting dialogs and their items.
constexpr long DRAFT_HOOK_PULLDOWN = 41023;
constexpr long DRAFT_HOOK_LISTBOX = 41024;
constexpr long DRAFT_HOOK_DIALOG = 41025;
constexpr long DRAFT_HOOK_BYRANGES_GENERAL = 41053;
constexpr long DRAFT_HOOK_BYRANGES_COMBO = 41054;
constexpr long DRAFT_HOOK_ENTER_TEXT = 41068;
constexpr long DRAFT_HOOK_TEXT = 41083;
constexpr long DRAFT_HOOK_BYRANGES_DIALOG = 41085;
constexpr long DRAFT_HOOK_DROPDOWN_ITEM = 41261;
constexpr long DRAFT_HOOK_DROPDOWN_DIALOG = 41270;
constexpr long DRAFT_HOOK_TREE = 41284;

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

// ---- the bilingual text pair ------------------------------------------------------
// The record of one bilingual text pair: its layout choices, its two texts
// and the points it is placed through (gSettings.draftText is the working
// copy of the drafting commands; the batch runs fill records of their own).
// The fields from LastWindowWidthInPixels to ulFilePos are saved in the
// settings file ("Tools/DraftTextSettings"); the model and the two text
// settings blocks live for the session only.
struct DgnModelRef;
constexpr int DRAFTTEXT_STRING_SIZE = 1024;  // bytes of String1 and String2, terminator included
struct DraftTextSettings
{
    int32_t LastWindowWidthInPixels;
    int32_t LastWindowHeightInPixels;
    int32_t GraphicGroup;                 // a graphic group to look for
    int32_t DimToggle;                    // 1: a dimension leader from point 1 to point 2; the texts start at point 2
    int32_t LeaderToggle;                 // 1: a horizontal leader of two text widths before the texts
    int32_t FrameOpt;                     // 0 none, 1 a vertical bar beside both texts, 2 a box around both
    int32_t PlaceOpt;                     // 0 the second text below the first, 1 beside it at the next point's x
    double Angle;                         // degrees about the pair's origin
    char String1[DRAFTTEXT_STRING_SIZE];  // first language (UTF-8), lines separated by "\n"
    char String2[DRAFTTEXT_STRING_SIZE];  // second language
    DPoint3d pointsSA1;
    DPoint3d pointsSA2;
    DPoint3d pointsSA3;
    int32_t NumPoints;
    int32_t ulFilePos;                // position of the pair being edited; 0 for new text
    DgnModelRef* model;               // the model of that pair
    TLLIB_SYMBOLOGYDIALOG settings1;  // text settings of the first language
    TLLIB_SYMBOLOGYDIALOG settings2;  // text settings of the second language
};
