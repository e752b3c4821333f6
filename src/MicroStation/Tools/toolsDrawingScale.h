// toolsDrawingScale: the active drawing scale of the active model and the
// list of allowed scales (the multi-scale list).
//
// Sizes in the feature tables are given at drawing scale 1; a design drawn at
// another scale is conformed and drafted with them multiplied by the active
// drawing scale. The scale comes, in this order of precedence, from the
// record saved in the design file (source 0), the attached border-sheet
// references (2), border cells (3, never filled) or the model's annotation
// scale (1). The state lives in gSettings (UseScale, ActiveScale,
// ScaleFrom*, MultiScales*, ...) and is published as the configuration
// variable TRELVAMOND_DRAWING_SCALE.
//
// The multi-scale texts are the settings record's narrow texts of 256 bytes
// (255 characters, the code page); a list cut to that length is cut after
// its last whole member (dgnData_cutScaleList). The configured values come
// from the configuration block (gSettings.config): the allowed values, the
// border sheets, the use-default switch and the free-value switch
// bUseDefaultScale (any scale may be typed). Results are 0 or 0x8000 unless
// said.
#pragma once
#include "commandNumbers.h"
#include "dialogIds.h"
#include "tlTypes.h"

struct DgnModelRef;
struct DICTIONARY_SETTINGS;
struct DialogItemMessage;
struct MSDialog;
class ListModel;
class ListRow;

constexpr int TOOLSDRAWINGSCALE_SOURCE_DGN = 0;
constexpr int TOOLSDRAWINGSCALE_SOURCE_ANNOTATION = 1;
constexpr int TOOLSDRAWINGSCALE_SOURCE_REF = 2;
constexpr int TOOLSDRAWINGSCALE_SOURCE_CELL = 3;

constexpr int TOOLSDRAWINGSCALE_HOOK = 41200;
constexpr int TOOLSDRAWINGSCALE_LIST_SIZE = 256;  // a multi-scale list: 255 characters and the terminator
constexpr int TOOLSDRAWINGSCALE_TEXT_SIZE = 64;   // cActiveScale, cCurrentScale

// ---- determining the scale ------------------------------------------------------------
// Determines the scale and the multi-scale list of the model. *scale holds
// the fallback on entry (1 when not above 0) and receives the result;
// multiScales (TOOLSDRAWINGSCALE_LIST_SIZE bytes, may be null) the list.
// With warn, a border-sheet list, UseScale and no
// _TRELVAMOND_DRAWINGSCALE_ALLOW_NONE, a missing source is said in a box.
// 0 when a source gave a scale, 0x8000 when none did.
int toolsDrawingScale_get(double* scale, char* multiScales, const TChar* borderSheets, bool warn, DgnModelRef* model);
// Chooses the starting scale when no source gives one and publishes it.
int toolsDrawingScale_init();
// Makes the scale active (texts at the host's decimals + 2 when any scale is
// allowed, else at the working precision; ActiveScale read back from the
// text), publishes it and, with sendCommand, sends
// _TRELVAMOND_DRAWINGSCALE_COMMAND. 0x8000 when the scale is not above 0,
// not finite or too long for the scale text (it would read back as another
// value).
int toolsDrawingScale_setScale(double scale, bool sendCommand);
// Defines TRELVAMOND_DRAWING_SCALE as "%.5lf" of the scale at level User. 0.
int toolsDrawingScale_publishDrawingScale(double scale);
// ActiveScale when UseScale is set, else 1.
double toolsDrawingScale_getEffective();

// ---- the design file's records ----------------------------------------------------------
// Saves the scale in the design file and makes it the active scale from
// source 0. 0x8000, with nothing stored, for a scale setScale refuses.
int toolsDrawingScale_save(double scale);
// Saves the list in the design file and makes it the active list from
// source 0. 0x8000, with nothing stored, for a null or empty list or one
// with a member ("," separated) that is not wholly such a scale.
int toolsDrawingScale_saveMultiScale(const TChar* list);
int toolsDrawingScale_deleteScale();
int toolsDrawingscale_deleteMultiscale();
// The model's multi-scale record (at most 255 characters); 1 when not
// empty, else 0.
int toolsDrawingScale_getMultiScaleFromDgn(char* list, DgnModelRef* model);

// ---- other sources --------------------------------------------------------------------------
// The model's annotation scale; 0 when it is not 0, else 0x8000.
int toolsDrawingScale_getAnnotationScale(double* scale, DgnModelRef* model);
// Visits the model and its references three levels deep; each border sheet
// gives its scale (a reference its scale parameter, the model itself 1):
// the last one found goes to *scale, and all are listed in list ("%.*lf" at
// the host's decimals + 2, separated by ", ") unless at most one was found
// (the list is then empty). The number of border sheets found; 0 when
// borderSheets is empty.
int toolsDrawingScale_readBorderRef(double* scale, char* list, const TChar* borderSheets, DgnModelRef* model);
// The model's display name matches the border-sheet list (wildcard level 3).
bool toolsDrawingScale_isBorderRefByModel(DgnModelRef* model, const TChar* borderSheets);

// ---- the multi-scale list -------------------------------------------------------------------
// Rewrites list (TOOLSDRAWINGSCALE_LIST_SIZE bytes): without multi the
// active scale alone at the working precision; with multi the allowed
// members (at most 32) and the active scale, sorted, without duplicates
// within the tolerance, at the list's precision.
void toolsDrawingScale_formatMultiscales(char* list, double activeScale, bool multi, const TChar* allowedValues);
// The working precision: 5, or the longest number of decimals among the
// allowed scales when that is greater.
int toolsDrawingScale_getPrecision(const DICTIONARY_SETTINGS* settings);
// Raises **longest to the decimals of the member (read up to "," with blanks
// trimmed, at most 15 characters). 0; -1 for null arguments.
int toolsDrawingScale_getLongestDecimal(const TChar* member, int index, int** longest);
// The same for column 1 of a list-model row.
int toolsDrawingScale_longestDecimalInRow(ListRow* row, int* longest);

// ---- the custom scale definitions ---------------------------------------------------------
// A new two-column list model (name, scale) of the definitions of the file
// named by MS_CUSTOMSCALEDEF for the active model's unit system; null when
// there is no file. The caller destroys it.
ListModel* toolsDrawingScale_readFromUnitsFile();

// ---- border-sheet display names -------------------------------------------------------------
// "Attach Ref: '<file>'" and, with a model name, ", Model: '<model>'" (at
// most 512 characters). 0x8000 for a null text or file name.
int toolsDrawingScale_getRefDisplayName(TChar* text, const TChar* fileName, const TChar* modelName);
// The reverse (file name at most 255 characters, model name 511); both
// start empty. 0x8000 for a null text or file name, else 0.
int toolsDrawingScale_setByRefDisplayName(const TChar* text, TChar* fileName, TChar* modelName);

// ---- the dialogs ----------------------------------------------------------------------------
// The dialog that holds the drawing-scale items: dialog 39, else the first
// open of dialogs 30, 32 and 1, else the drafting dialog (draftDialog_get);
// null when none is open.
MSDialog* toolsDrawingScale_getDialog();
// The list model of combo box 38054 of dialog 39, else of dialog 30.
ListModel* toolsDrawingScale_getScaleListModel();
// Re-applies the scale of the current source, then enables and shows the
// dialog's items.
void toolsDrawingScale_updateDialog(MSDialog* dialog);
// Refreshes the drawing-scale dialog when one is open.
void toolsDrawingScale_refreshDialog();
// Asks whether to save a scale or list that differs from the border
// sheets' before the dialog goes.
void toolsDrawingScale_promptSaveChanges();
// When no source gave a scale and prompting is on: warns about missing
// border sheets and queues the settings command. 0 when it was queued.
int toolsDrawingScale_checkForScalePrompt();

// ---- the dialog's hook (toolsDrawingScaleHooks.cpp) ----------------------------------------
// Fills a row of a scale list: column 0 "1 : <scale>", column 1 the scale;
// raises *count.
int toolsHooks_insertDrawingScaleRow(ListModel* model, const TChar* scale, int row, int* count);
// Registers the items' hook (TOOLSDRAWINGSCALE_HOOK) with the host.
void toolsDrawingScaleHooks_publish();
// The items' hook itself, a row of the plug-in's dialog-hook table.
void toolsDrawingScaleHooks_itemHook(DialogItemMessage* message);

// ---- the key-ins (toolsDrawingScaleKeyin.cpp) ----------------------------------------------
// Handlers of the TOOLSDRAWINGSCALE_CMD_* command numbers; the argument text
// may be null. The source key-ins read their source, make it the current one
// (the from-cell ones have nothing to read) and refresh the dialog.
int cmd_trelvamond_settings_drawingscale(const TChar* unparsed);
int cmd_trelvamond_tools_drawingscale_savescale(const TChar* unparsed);
int cmd_trelvamond_tools_drawingscale_deletescale(const TChar* unparsed);
int cmd_trelvamond_tools_drawingscale_savemultiscale(const TChar* unparsed);
int cmd_trelvamond_tools_drawingscale_deletemultiscale(const TChar* unparsed);
int cmd_trelvamond_tools_drawingscale_fromdgn(const TChar* unparsed);
int cmd_trelvamond_tools_drawingscale_fromanns(const TChar* unparsed);
int cmd_trelvamond_tools_drawingscale_fromref(const TChar* unparsed);
int cmd_trelvamond_tools_drawingscale_fromcell(const TChar* unparsed);
int cmd_trelvamond_tools_drawingscale_multifromdgn(const TChar* unparsed);
int cmd_trelvamond_tools_drawingscale_multifromref(const TChar* unparsed);
int cmd_trelvamond_tools_drawingscale_multifromcell(const TChar* unparsed);
int cmd_trelvamond_tools_drawingscale_expanddown(const TChar* unparsed);
int cmd_trelvamond_tools_drawingscale_shrinkup(const TChar* unparsed);
