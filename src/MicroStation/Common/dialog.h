// dialog: the dialog functions every area shares: file pickers, closing
// groups of windows, multi-line texts, the modal choosers, the validated
// text input, level strings, the feature list boxes of the editor and of
// the drafting dialogs, list-box sizes and the plug-in's colour palette.
//
// What these functions need of the editor (FTE), of the drafting dialogs
// (Draft) and of the cell rules (Symbology) those areas register when the
// plug-in is loaded (dialog_setEditorOwner, dialog_setDraftingOwner,
// dialog_setCellLibraryNamer); an owner not registered finds nothing.
//
// The modal choosers pass their input and output through the chooser state
// (dialog_getChooserState), which their dialogs' hooks read and write while
// the dialog runs. Results are 0 (OK, chosen) or 0x8000 (Cancel, null
// arguments) unless said otherwise. Texts are wide unless the name says A.
#pragma once
#include <cstdint>

#include "commonItemIds.h"
#include "dialogIds.h"
#include "featureTypes.h"
#include "msTypes.h"
#include "tlStringMatch.h"
#include "tlTypes.h"

class MSDialog;
struct DgnModelRef;
struct MSElementDescr;
struct RawItemHdr;

// ---- the choosers' state ----------------------------------------------------------
struct DIALOG_CELL_CHOOSER
{
    TChar cellName[512];
    TChar description[256];
    TChar library[512];
    bool displayFlag1;
    bool displayFlag2;
    bool trueScale;
    bool scaleLock;
    int drawingScaleMode;
    DPoint3d scale;
    bool allowX, allowY, allowZ;
    TChar text1[256], text2[256], text3[256];
    int value1, value2;
    MSElementDescr* element;
    DgnModelRef* model;
};

// The colour, style and weight ranges (dialogs 72, 73, 74) and the level
// map (dialog 33).
struct DIALOG_RANGE_CHOOSER
{
    TChar text[512];
    int value;
    DgnModelRef* model;
};

struct DIALOG_LEVEL_NAMES_CHOOSER
{
    TChar* levels;  // the level string edited (heap, the chooser's)
    DgnModelRef* model;
    int display[4];
    int count1, count2;  // the counts the dialog reports
};

struct DIALOG_FEATURE_TABLES_CHOOSER
{
    TChar* tables;  // the chosen table list (heap, the chooser's)
    void* database;
    int mode;  // 1 the loaded tables, 0 the database's
    const void* filter;
    void* extra;
};

struct DIALOG_TEXT_CHOOSER
{
    TChar text[256];        // the text edited
    TChar templates[1024];  // the templates shown, alternatives joined by "; "
    TChar patterns[1024];   // the templates as given, alternatives separated by "`"
    bool check;             // the text must match a template
    TChar helpFile[256];
    TChar helpText[512];
    TChar prompt[256];
    TChar trimBefore[32], trimAfter[32], split[32], separators[32], quotes[32];
    int wildcardLevel;
    bool caseSensitive;
    MSElementDescr* element;
    DgnModelRef* model;
};

struct DIALOG_CHOOSER_STATE
{
    DIALOG_CELL_CHOOSER cell;
    DIALOG_RANGE_CHOOSER range;
    DIALOG_RANGE_CHOOSER levelMap;
    DIALOG_LEVEL_NAMES_CHOOSER levelNames;
    DIALOG_FEATURE_TABLES_CHOOSER featureTables;
    DIALOG_TEXT_CHOOSER text;
};

// The state every modal chooser shares with its dialog's hooks.
DIALOG_CHOOSER_STATE* dialog_getChooserState();

// ---- file pickers (tlDialog_requestSingleFileExt) --------------------------------------
// out: MAXFILELENGTH units. openMode and fileListId are the host's open
// mode and settings id.
int dialog_browseForAnyFile(TChar* out, const TChar* filter, const TChar* title, const TChar* defaultDir, int openMode,
                            int fileListId);
// "Find Cell Library" over "*.cel" in the folders of MS_CELL, from the
// given path (expanded) when not empty; with attachName the chosen path
// becomes the library's attach name.
int dialog_browseForCellLibrary(TChar* path, bool attachName);
// "Find Design File" over "*.dgn" and "*.dwg", from the given path, else the
// search path; with shortName a file found on the search path comes back as
// its bare name.
int dialog_browseForDGNFile(TChar* path, const TChar* searchPath, bool shortName);
int dialog_browseForTextOrCSVFile(TChar* out, const TChar* title, int openMode, int fileListId);

// ---- windows and texts -------------------------------------------------------------
// Closes the dialog of the id when it is open: the close status, 0 when it
// was not open.
int dialog_closeIfOpen(int dialogId);
// The item of the type (0: any type) with the id in the dialog or in one of
// its tab pages; null when there is none.
RawItemHdr* dialog_findItem(MSDialog* dialog, int itemType, int itemId);
// Closes the option windows, the history chart, the generic message boxes
// and dialogs 82, 38, 39, 41, 46, 40; with mainDialogs also 1, 30, 32, 34,
// 21, 23, 58; with drafting every drafting dialog.
void dialog_closeAllWindows(bool mainDialogs, bool drafting);
// Closes the open option windows; with keep the windows that apply to the
// feature selected in the editor stay (synchronised), and when any other
// was closed the feature's options are shown again.
void dialog_closeOptionWindows(bool keep);
void dialog_displayMLText(MSDialog* dialog, int itemId, const TChar* text);
void dialog_displayFocusMLText(MSDialog* dialog, const TChar* text);
// True when the editor, the conform or the report dialog is open.
bool dialog_findMainWindows();
// The editors are never read-only: false.
bool dialog_checkIfReadOnly();
// "Please select a listbox row%s before continuing." in box -97; the answer.
int dialog_noListBoxRow(const TChar* text);

// ---- choosers ------------------------------------------------------------------------
int dialog_getCellFromSelector(TChar* cellName, TChar* description, bool displayFlag1, bool displayFlag2,
                               const TChar* library, const TChar* descriptionIn, bool* trueScale, bool* scaleLock,
                               int drawingScaleMode, DPoint3d* scale, bool allowX, bool allowY, bool allowZ,
                               const TChar* text1, const TChar* text2, const TChar* text3, int value1, int value2,
                               MSElementDescr* element, DgnModelRef* model);
// The range text in and out; the caller's length (characters) for colours
// and weights, 511 for styles.
int dialog_getColourRanges(TChar* text, int value, DgnModelRef* model, int length);
int dialog_getStyleRanges(TChar* text, int value, DgnModelRef* model, int length);
int dialog_getWeightRanges(TChar* text, int value, DgnModelRef* model, int length);
// Dialog 33 over a 511-character text.
int dialog_getLevelMap(TChar* text, int unused, int value);
// A numeric range list is turned into level names first (by ids when the
// model's levels take it as ids, else by codes); then dialog 71. levels is
// a heap text of the host's allocator, replaced on OK.
int dialog_getLevelNames(TChar** levels, DgnModelRef* model, int display1, int display2, int display3, int display4,
                         int* count1, int* count2);
// Mode 1 the loaded tables, mode 0 the database's (attached first when not
// the active one; its error is returned); other modes free the list and
// give 0x8000. tables is a heap text of the host's allocator.
int dialog_browseForFeatureTables(TChar** tables, const TChar* database, int mode, const void* filter, void* extra);
// The validated text input (dialog 66): the templates are alternatives
// separated by "`"; with check the entry must match one of them (wildcard
// level, case) or the dialog opens again. The accepted text (255) goes to
// out and to the head of the history unless it is already a line of it.
int dialog_getTextModal(TChar* out, const TChar* templates, const TChar* helpFile, const TChar* initial,
                        const TChar* helpText, const TChar* prompt, TLSTRING_WILDCARD_Level wildcardLevel, bool check,
                        const TChar* trimBefore, const TChar* trimAfter, const TChar* split, const TChar* separators,
                        const TChar* quotes, bool caseSensitive, MSElementDescr* element, DgnModelRef* model);

// ---- level strings and list boxes ---------------------------------------------------
// Mode 1: every level of the model as an id range string ("<ALL>" when all
// are set); mode 0: the levels displayed in the current view; mode 2: the
// given text. out holds length characters; *selected the levels named,
// *total the model's levels (each may be null). 0x8000 for another mode or
// when no mask can be made.
int dialog_levelStringSetByMode(DgnModelRef* model, TChar* out, int mode, const TChar* levels, int length,
                                int* selected, int* total);
// The level list of the open level chooser (33, 71, 72, 74, 73, 59003); null.
RawItemHdr* dialog_getListBoxFromLevelList();

// The feature list box or tree of the last active tool dialog: the tool
// dialogs record themselves in gSettings.lastToolIndex (-2 the editor, n the
// drafting record n) when they become active. That tool's list while it is
// open (a drafting dialog's tree 57001 when it uses one, else its list box
// 36807), else the editor's list, else the current drafting dialog's;
// *index the tool's index. Null (*index -1) when none. index may be null.
RawItemHdr* dialog_getLastToolRawItemP(int* index);

// Reads a text file into a list box (tlListBox_importFromTextFile); its
// status, 0x8000 when the file cannot be opened.
int dialog_listBoxImportTextFile(const TChar* file, RawItemHdr* listBox, const TChar* separators,
                                 const int* columnWidths, bool displayText);
// Fits the list box (VIEWREP_LIST_ID when null) to the dialog's new size: the
// item's width to the dialog's less its left edge and 12, its rows to the
// height below it, its columns to their contents. 0x8000 for a null dialog
// or a missing item.
int dialog_resizeListBox(MSDialog* dialog, RawItemHdr* listBox, int width, int height);
// The drafting trees keep their size: 0x8000.
int dialog_resizeTreeBox(MSDialog* dialog, RawItemHdr* tree, int width, int height);

// ---- what the areas above register -----------------------------------------------------
// The editor (FTE): its feature list box (null while it is closed), whether
// a feature that is no group is selected in that list, and showing the
// selected feature's option windows (fteDialog_showOptions).
struct DIALOG_EDITOR_OWNER
{
    RawItemHdr* (*featureList)();
    bool (*featureSelected)();
    void (*showOptions)();
};
// The drafting dialogs (Draft): the feature list of a drafting record's open
// dialog (its tree when it uses one, else its list box; null when the record
// has no open dialog or is out of range), the record of the current drafting
// dialog (-1 when none is open) and the open cell chooser (null when closed).
struct DIALOG_DRAFTING_OWNER
{
    RawItemHdr* (*featureList)(int record);
    int (*currentRecord)();
    MSDialog* (*cellChooser)();
};
void dialog_setEditorOwner(const DIALOG_EDITOR_OWNER* owner);
void dialog_setDraftingOwner(const DIALOG_DRAFTING_OWNER* owner);
// The attach name of a cell library (comSymb_getCellLibAttachName): 0 and
// out written, else 0x8000.
using DIALOG_CellLibraryNamer = int (*)(TChar* out, const TChar* libraryPath);
void dialog_setCellLibraryNamer(DIALOG_CellLibraryNamer namer);

// The plug-in's colour palette: the window colour of each of its 256
// entries. Entries 0 to 16 are the host's menu colours of those numbers and
// the others the colours of the active colour table's entries, which in
// the stand-in's window palette are the window colours of the same numbers.
const int* dialog_getColourPalette();
