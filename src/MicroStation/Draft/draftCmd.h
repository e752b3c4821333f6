// draftCmd: the drafting key-ins: opening the drafting menu (0x03040000),
// the key-ins of the drafting dialogs' menus, tool bars and pop-up menus
// (main tree group 0x1b), and the placement commands.
//
// The dialog key-ins act on the current drafting dialog (draftDialog_get
// without search) and its record; without one they do nothing. Each
// receives the unparsed argument text and returns 0, or TLLIB_ERROR where
// it refused or failed.
#pragma once
#include "commandNumbers.h"
#include "tlTypes.h"

int draftCmd_openDraftingMenu(const TChar* unparsed);
int draftCmd_toggleMenuBar(const TChar* unparsed);
int draftCmd_reinitialise(const TChar* unparsed);
int draftCmd_reinitialise2(const TChar* unparsed);
int draftCmd_reinitialise3(const TChar* unparsed);
int draftCmd_toggleToolBar(const TChar* unparsed);
int draftCmd_toggleSymbology(const TChar* unparsed);
int draftCmd_noAction(const TChar* unparsed);
int draftCmd_saveTableSettings(const TChar* unparsed);
int draftCmd_toggleMenusAcross(const TChar* unparsed);
int draftCmd_fitWidth(const TChar* unparsed);
int draftCmd_toggleHiddenInDrafting(const TChar* unparsed);
int draftCmd_toggleAllGroupsOpen(const TChar* unparsed);
int draftCmd_toggleGroupTearOff(const TChar* unparsed);
int draftCmd_toggleMenuType(const TChar* unparsed);
int draftCmd_toggleDockingPrompt(const TChar* unparsed);
int draftCmd_longToolBar(const TChar* unparsed);
int draftCmd_shortToolBar(const TChar* unparsed);
int draftCmd_toggleDockable(const TChar* unparsed);
int draftCmd_toggleTabs(const TChar* unparsed);
int draftCmd_toggleTree(const TChar* unparsed);
int draftCmd_toggleListBox(const TChar* unparsed);
int draftCmd_toggleDockTop(const TChar* unparsed);
int draftCmd_toggleDockBottom(const TChar* unparsed);
int draftCmd_applyActiveDockHeight(const TChar* unparsed);
int draftCmd_toggleToolsMenu(const TChar* unparsed);
int draftCmd_toggleLocateFilterTools(const TChar* unparsed);
int draftCmd_toggleMenuSizeTools(const TChar* unparsed);
int draftCmd_toggleTearOffHideTools(const TChar* unparsed);
int draftCmd_toggleFeatureTypeFilterTools(const TChar* unparsed);
int draftCmd_toggleShowEmptyGroups(const TChar* unparsed);
int draftCmd_toggleInterfaceTools(const TChar* unparsed);
int draftCmd_toggleStringFilterTools(const TChar* unparsed);
int draftCmd_filterCells(const TChar* unparsed);
int draftCmd_filterLinear(const TChar* unparsed);
int draftCmd_filterShapes(const TChar* unparsed);
int draftCmd_filterDimensions(const TChar* unparsed);
int draftCmd_filterText(const TChar* unparsed);
int draftCmd_filterOtherElements(const TChar* unparsed);
int draftCmd_toggleAppendToFeature(const TChar* unparsed);
int draftCmd_toggleAppendToGroup(const TChar* unparsed);
int draftCmd_setDropDown(const TChar* unparsed);
int draftCmd_clearDropDown(const TChar* unparsed);
int draftCmd_toggleDropDown(const TChar* unparsed);
int draftCmd_draftDropDownChoice(const TChar* unparsed);
int draftCmd_clearDropDownGroup(const TChar* unparsed);
