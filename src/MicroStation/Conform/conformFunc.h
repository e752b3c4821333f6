// conformFunc: the rows of the conform dialog's match list (the candidates
// and the rows of the global-check fixes), their scores, and the small
// element callbacks that the conform key-ins share.
#pragma once
#include "conform.h"
#include "conformTypes.h"
#include "msElement.h"
#include "scanTypes.h"
#include "tlList.h"
#include "tlTypes.h"

class ListModel;
struct DgnModelRef;

// ---- cells -------------------------------------------------------------------------------
// The block of conform_matchCellComponents' component walk.
struct ConformCellMatch
{
    DgnModelRef* model;
    TLLIB_SYMBOLOGYFEATURE* featureRoot;
    bool allowRanges;
    double errorUors;
    double errorScale;
    ConformScaleSettings scale;
    ScanStats* stats;    // may be null
    UInt64 unmatchedId;  // out: the first component that matches nothing
};
// The element modifier's step over a cell's components (the block as user
// argument): unsupported and invisible components pass (0); a match passes
// (1 for a cell component while _TRELVAMOND_CHECK_CELLCOMPONENTS is off,
// which skips its components) and counts as ignored and unmatched when its
// feature lies in the ignore-list group; a nested cell that matches nothing
// passes when it is an orphan or with _TRELVAMOND_ALLOW_UNKNOWN_CONFORMING_CELLS
// or _TRELVAMOND_CHECK_CELLCOMPONENTS on; any other unmatched component's id
// goes to the block and the step returns 0x8000.
int conformFunc_matchCellComponent(MSElement* element, void* block, DgnModelRef* model, MSElementDescr* descriptor);

// ---- match-list rows ------------------------------------------------------------------------
// The score text of an entry by the score method: 0 passed as "%02d"; 1
// passed / max(passed + failed, 1) x 100 as "%02.0lf%%"; 2 points /
// max(passed + failed, 1) as "%3d%%". out holds 32 characters.
void conformFunc_formatScore(TChar* out, const MATCH_SCORE* score, int method);
// One candidate row (list callback; the list model as user data): left out
// for an incompatible type, a string filter that does not find it, a hidden
// entry (0x2000), or (unless filter.iShowFeatures) entries flagged 0x40 or
// 0x200. The name with the feature id as info value, its icon and colour
// (palette 5 for 0x40 and 0x200, palette 4 for 0x800 and 0x20), and the
// score text. 0.
int conformFunc_copyMatchesToListModel(void* entry, void* listModel);
// Rows of plain texts: one without filter, one with its score (the score
// text "%d%%"), one through a format ("Add cell '%s'"), one for a reference
// file's name. The last three honour the string filter. 0 added; 0x8000
// left out.
int conformFunc_copyOneStringToListModel(const TChar* text, ListModel* listModel);
int conformFunc_copyStringToListModel(const TChar* text, int score, ListModel* listModel);
int conformFunc_copyFormattedStringToListModel(const TChar* format, const TChar* text, int score, ListModel* listModel);
int conformFunc_copyRefFileToListModel(const TChar* fileName, ListModel* listModel);
// A message row ("<No Features Are Currently Loaded>" and the like), added
// disabled.
int conformFunc_addMessageRow(const TChar* text, ListModel* listModel);
// True when the string filter is on (filter.biOn, a filter text and a
// filter mode) and does not find the text (without regard to case).
bool conformFunc_filteredOut(const TChar* text);

// ---- scores of the global-check fixes ---------------------------------------------------------
// One score (0 to 100) per member of the list (separators between members)
// against the text: the share of the member's characters that the text
// holds in order (case by the flag). scores holds one int per member. The
// number of members.
int conformFunc_getStringMatchScores(const TChar* list, const TChar* text, const TChar* separators, int* scores,
                                     bool caseSensitive);
int conformFunc_stringMatchScore(const TChar* member, const TChar* text, bool caseSensitive);
// One score per listed colour table: the average colour score of its
// entries against the active table (conformColourTable_matchFile).
int conformFunc_getColourTableMatchScores(const TChar* list, const uint8_t (*activeTable)[3], const TChar* separators,
                                          int* scores);

// ---- element callbacks of the key-ins -----------------------------------------------------------
// The counting context of conformFunc_checkCellCountIsOne.
struct ConformCellCount
{
    bool oneAllowed;  // stop at a third instance (the same position twice in a row counts once)
    int count;
    UInt32 lastPos;
};
// The cell-count callback of conform_processCells: counts instances; in the
// one-allowed mode stops the walk (0x8000) at a further one. 0 otherwise.
int conformFunc_checkCellCountIsOne(UInt32 filePos, ConformCellCount* count);
// The state of the select and delete callbacks.
struct ConformElementStep
{
    UInt32 afterPos;  // the next-element forms: the remembered position
    UInt32 foundPos;  // out: the element selected or deleted
};
// scan_processAllElements callbacks: select (selection set) or delete the
// first supported element of the walk, or the first after afterPos, and stop
// the walk there (1); 0 to go on. The variadic argument is the
// ConformElementStep.
int conformFunc_selectFirstElm(MSElementDescr** descriptor, UInt32 filePos, UInt64 elementId, DgnModelRef* model,
                               bool inside, UInt32 headerFilePos, va_list* args);
int conformFunc_selectNextElm(MSElementDescr** descriptor, UInt32 filePos, UInt64 elementId, DgnModelRef* model,
                              bool inside, UInt32 headerFilePos, va_list* args);
int conformFunc_deleteFirstElm(MSElementDescr** descriptor, UInt32 filePos, UInt64 elementId, DgnModelRef* model,
                               bool inside, UInt32 headerFilePos, va_list* args);
int conformFunc_deleteNextElm(MSElementDescr** descriptor, UInt32 filePos, UInt64 elementId, DgnModelRef* model,
                              bool inside, UInt32 headerFilePos, va_list* args);
