// draftText: the bilingual text pair (one label written in two languages and
// placed as one graphic group) and the single texts of drafting: building,
// placing, reading back, replacing and deleting a pair, its markers for
// untranslated lines, and the interactive commands that place pairs and
// predefined text point by point.
//
// Conventions, stated once:
// - A pair is described by a DraftTextSettings record (draftTypes.h):
//   gSettings.draftText is the drafting commands' working copy; batch runs
//   pass records of their own. The functions below touch only the record
//   they are given (and the host's active settings), never gSettings.draftText
//   unless they are the interactive commands.
// - Every element of a placed pair carries the same graphic group and the
//   bilingual linkage: 16 bytes, the header word 0x1007 (its low byte + 1 is
//   the length in words), the plug-in's id 20223, the sub-type 17, the tag
//   500, then one byte each of GraphicGroup, DimToggle, LeaderToggle,
//   FrameOpt and PlaceOpt; the three bytes after them are written as 0.
// - A language's lines are separated by "\n"; a line with no counterpart in
//   the other language is filled with a marker ("[", blanks, "TO BE
//   TRANSLATED" or "TBT", blanks, "]").
// - Functions return 0, or 0x8000 (TLLIB_ERROR) where they refuse.
#pragma once
#include <string>

#include "commandNumbers.h"
#include "dialogIds.h"
#include "draftItemIds.h"
#include "draftTypes.h"
#include "mdlText.h"
#include "msElement.h"
#include "tlTypes.h"

struct DgnModelRef;
class MSDialog;

// ---- the linkage --------------------------------------------------------------------
constexpr UInt16 DRAFTTEXT_LINKAGE_HEADER = 0x1007;
constexpr UInt16 DRAFTTEXT_LINKAGE_ID = 20223;
constexpr UInt16 DRAFTTEXT_LINKAGE_SUBTYPE = 17;
constexpr UInt16 DRAFTTEXT_LINKAGE_TAG = 500;
constexpr int DRAFTTEXT_LINKAGE_BYTES = 16;

// Tool-settings items of the bilingual text dialog: draftItemIds.h.
// The predefined-text dialog and its multi-line text.
constexpr int DRAFTTEXT_PREDEFINED_TEXT_ID = 40424;

// ---- building and placing a pair ----------------------------------------------------
// The whole group of the pair as a chain of descriptors (not added to any
// file; free it with mdlElmdscr_freeAll): the leader, the first language's
// text or text node, the second's, the frame and the dimension leader, as
// the record asks. The record's texts get their markers for missing lines.
// The host's active text justification becomes the pair's. 0x8000 for a
// null argument, or for DimToggle on without a point (nothing is built).
int draftText_buildTextElmDSP(MSElementDescr** out, DraftTextSettings* record, int view, bool useViewRotation);
// Builds the pair, displays it and adds it to the active model; then
// NumPoints is 0 and the host's text-node counter and graphic group have
// advanced by one. The build's error unchanged. *filePos (may be null)
// gets the position of the group's first element.
int draftText_placeBilingualText(DraftTextSettings* record, int view, bool useViewRotation, UInt32* filePos = nullptr);

// ---- reading, deleting, replacing ---------------------------------------------------
// The parameters the pair's modify walk hands to each draftTextHooks
// function: the record being read back (may be null when deleting), the
// position of the element offered, the deletion counter (may be null).
struct DraftTextWalk
{
    DraftTextSettings* record;
    UInt32 filePos;
    int* counter;
};
// True for the element types a pair is made of: 3, 6, 7, 17 and 33.
bool draftText_isPairType(int type);
// Reads one element of a pair (at the position) into the record: the
// linkage's values, leader, frame, dimension points, or a language's text,
// settings and points.
void draftText_readElement(DraftTextSettings* record, MSElementDescr* descriptor, UInt32 filePos, DgnModelRef* model);
// Reads the pair (or the single text, line, shape or dimension) at the
// position into the record: layout values, texts, points and each
// language's text settings; ulFilePos and model take the position and
// model. Always 0.
int draftText_readAllElms(DraftTextSettings* record, UInt32 filePos, DgnModelRef* model);
// Deletes the element at the position and, when it is bilingual text in a
// graphic group (or skipTest), every member of its group of the types 3, 6,
// 7, 17 and 33; with bilingualOnly only the group's members that carry the
// linkage. Each deletion adds 1 to *counter (may be null). 0x8000 for
// position 0; 0 otherwise (also when the element cannot be read).
int draftText_deleteAll(DgnModelRef* model, UInt32 filePos, int* counter, bool bilingualOnly, bool skipTest);
// Replaces the text at the position by a bilingual pair of its texts made
// with the feature's settings (and each language's key-in settings), in the
// current view without view rotation. With longWord the text must hold a
// word of more than wordLength ASCII letters; otherwise it must not be
// empty. The new pair is placed first; the old text is deleted only once it
// stands. 0x8000 (nothing changed) when the text does not qualify or the
// pair cannot be placed.
int draftText_replaceWithBilingualText(DraftTextSettings* record, UInt32 filePos, DgnModelRef* model,
                                       const TLLIB_SYMBOLOGYDIALOG* feature, bool longWord, int wordLength);
// Whether draftText_replaceWithBilingualText would replace the text at the
// position (the same test, nothing changed): the record gets its texts.
bool draftText_qualifiesForBilingualText(DraftTextSettings* record, UInt32 filePos, DgnModelRef* model, bool longWord,
                                         int wordLength);

// ---- the linkage and the markers ----------------------------------------------------
// The element carries the bilingual linkage (false for null).
bool draftText_isBilingualText(const MSElement* element);
// Looks for the bilingual linkage among the attribute words (from a
// linkage header); its five values go into the record when one is given.
// 0 when found; 0x8000 otherwise or for fewer than 4 words.
int draftText_readAttribs(const UInt16* words, int count, DraftTextSettings* record);
// The line (up to its first line end) is a marker of an untranslated line.
bool draftText_isUntranslated(const TChar* line);
// Removes the marker lines of the text in place (size in units with the
// terminator); the rest joined by "\n". Always 0.
int draftText_stripUntranslated(TChar* text, int size);
// The text a with the lines that b has and a lacks filled in: a's own line
// where it is not empty, else a marker for a line of b with an ASCII letter,
// else b's line; a's further lines after them; at most 1023 bytes.
std::string draftText_fillMissingLines(const std::string& a, const std::string& b);

// ---- settings ----------------------------------------------------------------------
// Copies the active level, colour, line style and weight into the active
// dimension settings and the active text width and height into the
// dimension text width and height. Always 0.
int draftText_initialiseSettings();
// Selects the first element of the model that is a text: bilingual text in
// a graphic group when `bilingual`, a plain text or text node when
// `monolingual`. Always null.
void* draftText_selectAllText(DgnModelRef* model, bool monolingual, bool bilingual);

// ---- single texts (predefined text) -----------------------------------------------
// Stores the point as point 1, 2 or 3 by NumPoints (the caller counts it).
// 0 (also for a null argument).
int draftText_addPoint(DraftTextSettings* record, const DPoint3d* point);
// A text element (one line) or text node (several lines) of String1 at
// pointsSA1, turned about it by the view's rotation (when asked) and Angle;
// size and parameters the given ones or the host's active ones. 0, or
// 0x8000 for a null record or output or a text that cannot be made.
int draftText_buildNormalTextElmDSP(MSElementDescr** out, DraftTextSettings* record, int view, bool useViewRotation,
                                    const TextSizeParam* size, const TextParamWide* params);
// Builds that text, displays it and adds it to the active model; NumPoints
// 0 and the host's text-node counter advanced.
int draftText_placePredefinedText(DraftTextSettings* record, int view, bool useViewRotation);

// ---- the bilingual text dialog (the host's tool settings) --------------------------
// Empties the two language texts when the tool settings are open.
void draftText_clearDialog();
// LeaderToggle off unless DimToggle; the leader toggle enabled only with
// DimToggle, the replace button only while editing; items synchronised.
void draftText_updateBilingualTextDialog(MSDialog* dialog, bool editing);

// ---- the placement commands' functions --------------------------------------------
void draftText_bilingualDataPoint(const DPoint3d* point, int view);
void draftText_bilingualReset();
void draftText_bilingualDynamics(const DPoint3d* point, int view, int drawMode);
void draftText_pickAccepted(const DPoint3d* point, int view);
void draftText_predefinedDataPoint(const DPoint3d* point, int view);
void draftText_predefinedReset();
void draftText_predefinedDynamics(const DPoint3d* point, int view, int drawMode);
void draftText_predefinedCleanup();
