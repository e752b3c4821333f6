// draftCmd (KTS): placing decorative street lights and typed cells.
//
// The street light is one cell built from the selected pole, bracket and
// luminaire (fileKTSControlSL.h) and carries the KTS IDs of its parts in
// KTS ID linkages, the luminaire's and the combination's additional ID
// twice for a double bracket (rotation "P2"), which also makes the
// placement take a second point for the rotation.
#pragma once
#include <string>
#include <vector>

#include "commandNumbers.h"
#include "draftItemIds.h"
#include "fileKTSControlSL.h"
#include "msElement.h"
#include "tlTypes.h"

// Loads the street-light files in effect when no definitions are loaded;
// without both files named, the error box naming the two variables. 0 when
// definitions are loaded (dynamics may run), else 0x8000.
int draftCmd_loadDecSL();
// The data point of the street-light placement (see the header comment):
// with a double bracket the first point is kept and the primitive restarts
// with draftCmd_rotateDSLCellReset (prompt 109, the dynamics kept) asking
// for the rotation; otherwise the cell is built, given its KTS IDs and type
// letter, added to the model, the label parameters set and the labels
// started. 0 when a cell was added (or the rotation point is now awaited);
// 0x8000 when nothing was placed.
int draftCmd_placeDSLCellAccept(const DPoint3d* point, int view);
// The dynamics of the street-light placement: the cell built as the data
// point would (quietly: a missing cell shows nothing), with its type
// letter, drawn in the draw mode.
void draftCmd_placeDSLCellUpdate(const DPoint3d* point, int view, int drawMode);
// Reset while the rotation point is awaited: the next data point starts a
// new street light; otherwise the host's default command starts.
void draftCmd_rotateDSLCellReset();
// The reset of the placements: the host's default command.
void draftCmd_placeCellReset();
// Keeps the three label texts (each may be null) and places them with the
// predefined-text placement: the pole label (prompt 112), then the bracket
// label (110) and the luminaire label (111) when not empty; afterwards, or
// when a label cannot be placed, the street-light placement key-in is
// queued again.
void ktsDraft_placeDSLLabels(const TChar* pole, const TChar* bracket, const TChar* luminaire);
// Whether the rotation point is awaited.
bool draftCmd_awaitingDSLRotation();
// The type letter "A" + iType - 1 at the cell's range corner of highest X
// and lowest Y, at the point's Z; iType outside 1 to 26 gives no letter
// (0x8000). With definitions the text standard's level, font, size and
// angle, else font 27 and 2.5 master units. The status of the text builder.
int draftCmd_buildCellTypeText(MSElementDescr** out, MSElementDescr* cell, const DPoint3d* point, int view, int type,
                               bool withDefinitions);
// The cell with type: the data point adds the host's active cell at the
// point (rotated by the view and the active angle) with the type letter of
// iType (without street-light definitions); the dynamics draw the same in
// the draw mode. A missing cell puts "Cell '%s' could not be found." in the
// message centre (from the dynamics only in draw mode 0) and places
// nothing.
void draftCmd_cellWithTypeData(const DPoint3d* point, int view);
void draftCmd_cellWithTypeDynamics(const DPoint3d* point, int view, int drawMode);
// The same two under the names the drafting services give them.
void draftCmd_placeCellWithTypeAccept(const DPoint3d* point, int view);
void draftCmd_placeCellWithTypeUpdate(const DPoint3d* point, int view, int drawMode);
// The cell-with-type key-in (0x0C050100): a logged-in user with the
// drafting privilege; the primitive (command name 21, prompt 108) with the
// two functions above and draftCmd_placeCellReset, and the prompt "Define
// start point". 0, or 0x8000 when refused.
int cmd_ktsce_place_cellwithtype(const TChar* unparsed);
// Empties the loaded street-light definitions.
void draftCmd_freeURDSLDec();

// The labels of a street light: "%s(%02d)" of each selected part's text
// prefix and colour code (the bracket's only when it counts); pole,
// bracket, luminaire, any of them empty.
void ktsDraft_buildDSLLabels(TChar pole[256], TChar bracket[256], TChar luminaire[256]);

// The street-light option walk of the tool settings: what each of the six
// option buttons offers (label, value), each value once in the order first
// met.
struct KTS_DECSL_Options
{
    struct Entry
    {
        std::u16string label;
        int value;
    };
    std::vector<Entry> poles, poleColours, brackets, bracketColours, luminaires, luminaireColours;
};
// Walks the loaded combinations for the selection of the settings record
// and repairs it: a pole that is not offered becomes the first pole
// offered; with the selected pole, a bracket that is not offered becomes
// the first offered bracket other than none; with both, a luminaire that is
// not offered becomes the first luminaire offered. The options offered.
KTS_DECSL_Options draftCmd_walkDecSLOptions(const KTS_DECSL_Defs& defs);

// The option buttons of the tool settings (the street-light parts, their
// colours and the type letter) are named in draftItemIds.h (KTS_ITEM_*).

class MSDialog;
// Refills the option buttons of the open tool settings: the type letter
// ("<NONE>" 0, "A" to "Z" 1 to 26) always; with loaded definitions and all
// six street-light buttons, those from the option walk (which repairs the
// selection first), each entry carrying its part index or colour code as
// its value, and each button showing the entry of its setting. Nothing
// when the tool settings are not open.
void draftCmd_updateDecSLDialog();
// Refills only the type letter's button of the open tool settings.
void draftCmd_updateTypeOption();
// The user chose an entry of one of the seven buttons: its value becomes
// the setting, then the buttons are refilled.
void draftCmd_toolSettingsChosen(MSDialog* dialog, int itemId);

// The street-light placement key-in (0x0C020100): a logged-in user with
// the drafting privilege; any rotation point awaited is forgotten; the
// definitions are loaded (or the variables' message shown); the host
// primitive starts (command name 20, prompt 108) with
// draftCmd_placeDSLCellAccept for data points and draftCmd_placeCellReset,
// and, with definitions, draftCmd_placeDSLCellUpdate as its dynamics and the
// prompt "Define start point". 0 when ready to place, else 0x8000 (without
// definitions the primitive runs without dynamics and places nothing).
int cmd_ktsce_decstreetlight_place(const TChar* unparsed);
