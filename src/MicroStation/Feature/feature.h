// feature: one feature record and its place in a feature tree.
//
// - predicates on a single record (group, drop-down, hidden) and its
//   element-type mask;
// - creating records and linking them into a tree, pasting chains, moving,
//   detaching, deleting by id, copying subtrees;
// - finding entries by id and by dotted full name, and building and
//   splitting full names;
// - feature types: from host element types, elements, symbology records and
//   type phrases; display names, icons, type masks and compatibility; the
//   entry points that match a feature against an element's symbology.
//
// Full names join the names of an entry and its ancestors, outermost first,
// with "."; an empty name contributes nothing. In escaped form a "." inside
// a name is written "..". Whether the table root's name is included is the
// caller's choice (withRoot).
//
// A "list" is the first record of a chain of table roots (the joined list);
// walks over a list also walk its siblings. Every function accepts null
// arguments and then does nothing and reports the failure given.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <memory>

#include "featureItemIds.h"
#include "featureTypes.h"
#include "msElement.h"
#include "tlTypes.h"

struct DgnModelRef;
class MSDialog;

// Paste flags: only these two bits are read.
constexpr int FEATURE_PASTE_BEFORE = 1;      // before the anchor, or first child
constexpr int FEATURE_PASTE_AS_SIBLING = 2;  // beside a group anchor, not inside it
// Mode of feature_addNewExt that adds under (or after) the anchor.
constexpr int FEATURE_ADD_MODE_UNDER = 12;

// ---- the record allocator ----------------------------------------------------------
// Every feature record - table roots, entries of a tree and the work records
// of the readers - comes zero-filled from feature_allocRecord and goes back
// through feature_freeRecord, and through nothing else. Null when the
// allocation fails.
TLLIB_SYMBOLOGYFEATURE* feature_allocRecord();
// Frees one record (not its children or siblings); null is ignored.
void feature_freeRecord(TLLIB_SYMBOLOGYFEATURE* record);
// A record owned by the scope that allocated it (a reader's work record).
struct FeatureRecordFree
{
    void operator()(TLLIB_SYMBOLOGYFEATURE* record) const { feature_freeRecord(record); }
};
using FeatureRecordPtr = std::unique_ptr<TLLIB_SYMBOLOGYFEATURE, FeatureRecordFree>;

// ---- single records ----------------------------------------------------------------
bool feature_isGroup(const TLLIB_SYMBOLOGYFEATURE* record);
// Both FEATURE_FLAG_DROPDOWN and FEATURE_FLAG_GROUP.
bool feature_isDropdown(const TLLIB_SYMBOLOGYFEATURE* record);
// Any of the three hidden bits.
bool feature_isHidden(const TLLIB_SYMBOLOGYFEATURE* record);
// The drafting menus' hidden rule, under the drafting names (Draft); the
// feature list boxes read it too.
// True when the record carries FEATURE_FLAG_HIDDEN_ALT or
// FEATURE_FLAG_HIDDEN_BY_USER, or, with includeDraftHidden,
// FEATURE_FLAG_HIDDEN (hidden in drafting menus); false for null. The
// drafting menus and lists leave such features out.
bool draft_isFeatureHidden(const TLLIB_SYMBOLOGYFEATURE* record, bool includeDraftHidden);
// True when features hidden in drafting menus are left out: the active
// drafting menu type (gSettings.dialog.draft.iActiveMenuType) is 0.
bool draft_getHideDraftHidden();
// Fills the defaults of a record that is created, imported or reset. With
// resetToggles the toggle block is cleared; with rebuildKeyins the key-in
// text is emptied and rebuilt at the end; keyinOrder always becomes -1. A
// group keeps everything else. A feature gets its default element type when
// it has none, the level of code 0 when it names none, its empty range lists
// filled from its values, its dimension scale, and per type the toggles
// that reset (and, with valueToggles, its values) call for, its placement
// tool and, with typeWord, the type word as its element-type label (and its
// name when it is named from its symbology). takeActiveSettings reads the
// host's active settings into it; elementMask marks its type's element
// types. 0; 0x8000 for a null record.
int feature_setDefaultOptions(TLLIB_SYMBOLOGYFEATURE* record, bool valueToggles, bool typeWord, bool resetToggles,
                              bool rebuildKeyins, bool takeActiveSettings, bool elementMask);
// Reads the host's active settings into the feature (featureSettings.cpp):
// with readSymbology the level, colour, weight and line style too (those of
// the active dimension style for elementType 33), then class, graphic
// group, text (sizes in master units), cell values by the feature's cell
// usage, fill, the active dimension style's settings (the terminator
// colour, weight and style toggles and dimJustificationToggle end off, the
// extension-line ones on), sizes divided by the drawing scale when it is
// on, the key-in text (and a name from the symbology) rebuilt, and the
// hatch and pattern values of its pattern kind. A group is left as it is
// (0). The status of reading the fill colour; 0x8000 for a null record.
int feature_getActiveSettings(TLLIB_SYMBOLOGYFEATURE* record, bool readSymbology, int elementType);
// Marks the element type of the body's symbology in elmTypeMask when it is
// 0 to 110; nothing otherwise. 0.
int feature_setElmTypeMask(TLLIB_SYMBOLOGYDIALOG* body);

// ---- creating and linking -------------------------------------------------------------
// A new record linked into the list at the anchor: mode 12 makes it the
// last child of a group anchor or the next sibling of a feature anchor (no
// renumbering, provisional id); any other mode the first child of a group
// anchor or the previous sibling of a feature anchor (renumbered). Without
// a body the record gets its default options. Without anchor the list's
// first record is the anchor; with neither, the bare record is returned.
// Null when the allocation fails.
TLLIB_SYMBOLOGYFEATURE* feature_addNewExt(TLLIB_SYMBOLOGYFEATURE* list, const TLLIB_SYMBOLOGYDIALOG* body,
                                          TLLIB_SYMBOLOGYFEATURE* anchor, int mode, uint32_t flags);
// feature_addNewExt in mode 12 under the entry with that id; null for a null list.
TLLIB_SYMBOLOGYFEATURE* feature_addNew(TLLIB_SYMBOLOGYFEATURE* list, const TLLIB_SYMBOLOGYDIALOG* body, int parentId,
                                       uint32_t flags);
TLLIB_SYMBOLOGYFEATURE* feature_addNewUnderFeature(TLLIB_SYMBOLOGYFEATURE* list, const TLLIB_SYMBOLOGYDIALOG* body,
                                                   TLLIB_SYMBOLOGYFEATURE* anchor, uint32_t flags);
// Links a detached chain at the anchor (paste flags above; without anchor
// after the list's last top-level record). 0; 0x8000 for a null list; a
// null chain does nothing.
int feature_pasteChainByFeature(TLLIB_SYMBOLOGYFEATURE* list, TLLIB_SYMBOLOGYFEATURE* chain,
                                TLLIB_SYMBOLOGYFEATURE* anchor, int pasteFlags, bool renumber);
int feature_pasteChainById(TLLIB_SYMBOLOGYFEATURE* list, TLLIB_SYMBOLOGYFEATURE* chain, int anchorId, int pasteFlags,
                           bool renumber);
// Unlinks the record from its siblings and parent; it keeps its subtree.
int feature_detachFeature(TLLIB_SYMBOLOGYFEATURE* record);
// Detaches the record and pastes it at the anchor, renumbering. 0x8000 when
// an argument is null, record and anchor are the same, or the anchor lies
// inside the record's own subtree (the tree is then unchanged).
int feature_moveFeature(TLLIB_SYMBOLOGYFEATURE* list, TLLIB_SYMBOLOGYFEATURE* record, TLLIB_SYMBOLOGYFEATURE* anchor,
                        int pasteFlags);

// ---- removing ------------------------------------------------------------------------
// featureFunc_delete of the entry with the id; 0x8000 when there is none.
int feature_deleteById(TLLIB_SYMBOLOGYFEATURE* list, int id);
// With set: stores the value (1: deleting a non-empty group asks first) and
// returns 0. Without: returns the stored value (0 at load).
int feature_promptMultiDeleteFlag(int value, bool set);

// ---- copying ---------------------------------------------------------------------------
// A new table root named like the record holding a copy of the record and
// its subtree, with the source's ids; null on failure.
TLLIB_SYMBOLOGYFEATURE* feature_copyChain(const TLLIB_SYMBOLOGYFEATURE* record);
// A new table root named like the first record holding copies of the chain
// (the record and its next siblings) with their subtrees, numbered from 0.
// The source chain is first renumbered from 1 and keeps those ids.
TLLIB_SYMBOLOGYFEATURE* feature_copyChainWithSiblings(TLLIB_SYMBOLOGYFEATURE* first);

// ---- finding ----------------------------------------------------------------------------
// The first entry in pre-order with the id; null for a null list or id -1.
TLLIB_SYMBOLOGYFEATURE* feature_getById(TLLIB_SYMBOLOGYFEATURE* list, int id);
// The first entry in pre-order whose full name is the given one: the last
// component compared exactly, the whole name without regard to case.
// Logged in the general log's section "Get Feature '%s' by name" (level 2).
TLLIB_SYMBOLOGYFEATURE* feature_getByFullName(TLLIB_SYMBOLOGYFEATURE* list, const TChar* fullName, bool withRoot,
                                              bool escaped);
// The first entry whose full name equals the given one without regard to
// case and whose settings match the symbology.
TLLIB_SYMBOLOGYFEATURE* feature_getByFullNameMatchingSym(TLLIB_SYMBOLOGYFEATURE* list, const TChar* fullName,
                                                         bool withRoot, bool escaped,
                                                         const ELEMENT_SYMBOLOGY* symbology, bool useRanges);
TLLIB_SYMBOLOGYFEATURE* feature_getFirstSibling(TLLIB_SYMBOLOGYFEATURE* record);
TLLIB_SYMBOLOGYFEATURE* feature_getLastSibling(TLLIB_SYMBOLOGYFEATURE* record);
// The outermost ancestor (the table root), or the record itself.
TLLIB_SYMBOLOGYFEATURE* feature_getTopParent(TLLIB_SYMBOLOGYFEATURE* record);
// The last entry in pre-order of the chain starting at the record.
TLLIB_SYMBOLOGYFEATURE* feature_getLastChild(TLLIB_SYMBOLOGYFEATURE* record);

// ---- full names ---------------------------------------------------------------------------
// Appends one name component to a dynamic string (a "." first unless the
// string is empty; dots doubled when escaped).
int feature_appendPathName(TChar** string, const char* name, bool escaped);
int feature_appendPathNameA(char** string, const char* name, bool escaped);
// Appends the record's full name to a dynamic string; 0, or 0x8000 for a
// null argument.
int feature_buildFullPathNameExt(TChar** string, const TLLIB_SYMBOLOGYFEATURE* record, bool withRoot, bool escaped);
int feature_buildFullPathNameAExt(char** string, const TLLIB_SYMBOLOGYFEATURE* record, bool withRoot, bool escaped);
// The full name into a buffer of maximum + 1 units, cut at a "." boundary
// with "..." marking the cut.
int feature_buildFullPathNameN(TChar* buffer, const TLLIB_SYMBOLOGYFEATURE* record, bool withRoot, bool escaped,
                               int maximum);
int feature_buildFullPathNameAN(char* buffer, const TLLIB_SYMBOLOGYFEATURE* record, bool withRoot, bool escaped,
                                int maximum);
// The N forms with 1023.
int feature_buildFullPathName(TChar* buffer, const TLLIB_SYMBOLOGYFEATURE* record, bool withRoot, bool escaped);
int feature_buildFullPathNameA(char* buffer, const TLLIB_SYMBOLOGYFEATURE* record, bool withRoot, bool escaped);
// Splits at the last separator; with escaped ".." is no separator and
// becomes "." in both parts. Outputs may be null (not both) and must hold
// the full name's length. 0, or 0x8000.
int feature_splitNameAndPath(TChar* name, TChar* path, const TChar* fullName, bool escaped);
// A new dynamic string: the path, a "." unless it ends with one (nothing
// for an empty path), then the name (escaped: dots doubled, at most 254
// characters); without escaped every ".." is then removed.
int feature_buildNameAndPath(TChar** string, const TChar* name, const TChar* path, bool escaped);
// The escaped full name without its last component (out may be in).
// 0x8000 when no separator is left or an argument is null.
int feature_cutLastNameComponent(TChar* out, const TChar* fullName);

// ---- feature types ----------------------------------------------------------------------------
// The feature type of a host element type (closed shapes count as linear
// by _TRELVAMOND_CHECK_SHAPESASLINEAR).
int feature_getFeatureType(int elementType, bool open);
// The feature type of an element; 4 for a null descriptor.
int feature_getFeatureTypeByElm(MSElementDescr* descriptor, ElementId elementId, DgnModelRef* model);
// The feature type of a symbology record; 4 for null.
int feature_getFeatureTypeBySym(const ELEMENT_SYMBOLOGY* symbology);
// Writes the type a phrase names into body->featureType; 0.
int feature_getFeatureTypeByName(TLLIB_SYMBOLOGYDIALOG* body, const TChar* phrase, int unused);
// The display name ("Unknown" for 4, 5 and others) in one static buffer
// that the next call overwrites.
const TChar* feature_getFeatureTypeName(int featureType);
int feature_getIconByType(uint32_t flags, int featureType, bool filled, bool noParent);
uint32_t feature_buildFeatureTypeMask(int featureType);
// Whether a feature of type a may stand for something of type b.
bool feature_typesAreCompatible(int a, int b, bool closedAsLinear);
bool feature_allowElmTypeByFeatureType(int elementType, int featureType, bool open, bool closedAsLinear);
// Field bits of feature_matchFilterString.
constexpr int FEATURE_FILTER_NAME = 0x1;
constexpr int FEATURE_FILTER_DESCRIPTION = 0x2;
constexpr int FEATURE_FILTER_LEVEL = 0x4;
constexpr int FEATURE_FILTER_PARENT_NAME = 0x10;
bool feature_matchFilterString(const TLLIB_SYMBOLOGYFEATURE* record, const char* text, int fields);

// ---- features and design-file elements ------------------------------------------------------
// The size of the message buffers of these functions, terminator included.
constexpr int FEATURE_MESSAGE_SIZE = 1024;

// True when the feature may be placed in the model: a null record, the
// switch modelNameToggle off, a model whose display name cannot be read, or
// a display name ("file, model") that matches the feature's template of
// model names. Otherwise false, and message (null, or
// FEATURE_MESSAGE_SIZE units) gets the warning naming both.
bool feature_isAllowedInModel(const TLLIB_SYMBOLOGYFEATURE* record, DgnModelRef* model, TChar* message);
// How a preview takes the feature's values, which the Tools area, above
// this one, registers when the plug-in is loaded (toolsSet.cpp): a built
// element through the symbology writer, which for a picture neither asks
// nor adds a level, a text style or anything else to the design file; a
// found cell (foundCell), already the feature's, by the simple value writer
// without the writer's cell replacement. Returns the descriptor that shows
// the feature. Without one a preview keeps the values it was built with.
typedef MSElementDescr* (*Feature_PreviewPainter)(MSElementDescr* descriptor, const TLLIB_SYMBOLOGYDIALOG* settings,
                                                  DgnModelRef* model, bool foundCell);
void feature_setPreviewPainter(Feature_PreviewPainter painter);
// A new element descriptor that shows the feature (the caller frees it),
// built for the active model and not added to it: a cell (the feature's
// cell, or the upper-case text "CELL 'NAME'" and "NOT FOUND" when it
// cannot be found), a line, a rectangle, a dimension, a note leader with
// its text, a text node, a cone. designAndModel ("file, model", may be
// null) is where a cell is searched when the feature names no library;
// text (may be null) is the text shown for texts and notes. Null for the
// types 4 and 5, a null record and when nothing can be built.
MSElementDescr* feature_getPreviewElmDSP(const TLLIB_SYMBOLOGYFEATURE* record, const TChar* designAndModel,
                                         const TChar* text);
// Puts the text into the dialog's multi-line text item FEATURE_MLTEXT_ITEM_ID (when it has
// one) with the cursor at its end, then synchronises the dialog. Nothing
// for a null argument.
void feature_setMLText(MSDialog* dialog, const TChar* text);

// ---- matching ------------------------------------------------------------------------------------
// The comparison of a feature's settings with an element's symbology, with
// the arguments and result of comSymb_match, which the Symbology area, above
// this one, registers when the plug-in is loaded. feature_matchSettings
// calls the registered comparison; without one nothing matches.
typedef bool (*Feature_Matcher)(const TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology,
                                double drawingScale, double tolerance, double errorScale, const TChar* multiScaleList,
                                TChar** mismatch, bool useRanges, SYMBOLOGY_DIFFERENCES* differences, bool stopAtFirst,
                                MATCH_SCORE* score, DgnModelRef* model);
void feature_setMatcher(Feature_Matcher matcher);
bool feature_matchSettings(const TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology,
                           double drawingScale, double tolerance, double errorScale, const TChar* multiScaleList,
                           TChar** mismatch, bool useRanges, SYMBOLOGY_DIFFERENCES* differences, bool stopAtFirst,
                           MATCH_SCORE* score, DgnModelRef* model);
// Whether the record can match an element at all: not a group, an other
// element or a separator feature.
bool feature_canMatchElements(const TLLIB_SYMBOLOGYFEATURE* record);
bool feature_matchBySymbology(const TLLIB_SYMBOLOGYFEATURE* record, const ELEMENT_SYMBOLOGY* symbology, bool useRanges,
                              bool applyScale, double scale, double tolerance, double errorScale, bool multiScaleOn,
                              const TChar* multiScaleList, SYMBOLOGY_DIFFERENCES* differences, MATCH_SCORE* score,
                              DgnModelRef* model);
// Visitor form: the block holds (const ELEMENT_SYMBOLOGY*, bool useRanges,
// bool applyScale, double scale, double tolerance, double errorScale, bool
// multiScaleOn, const TChar* multiScaleList, SYMBOLOGY_DIFFERENCES*,
// DgnModelRef*); bools are passed as int. 0x8000 when it matches, else 0.
int feature_matchBySymbologyVAList(TLLIB_SYMBOLOGYFEATURE* record, va_list args);
// True for an element that is a graphic cell: a cell library header, cell,
// shared-cell definition or shared cell (types 1, 2, 34, 35) whose graphic
// flag is 1. False for null.
bool feature_isGfxCell(const ELEMENT_SYMBOLOGY* element);
bool feature_matchElementBySymbology(const TLLIB_SYMBOLOGYFEATURE* record, const ELEMENT_SYMBOLOGY* symbology,
                                     bool useRanges, bool applyScale, double scale, double tolerance, double errorScale,
                                     bool multiScaleOn, const TChar* multiScaleList, TChar** mismatch, int stopAtFirst,
                                     DgnModelRef* model);

// Whether the settings body of a feature has a range switch on that drafting by ranges
// can use: level, colour, weight or line style for every type; the cell
// scales for a cell; font, text width, height or style for text; text
// width, height, style or dimension style for dimensions and notes. False
// for null.
bool fteDialog_anyRangesOn(const TLLIB_SYMBOLOGYDIALOG* settings);
