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

#include "fileKTSControlSL.h"
#include "msElement.h"
#include "tlTypes.h"

// Loads the street-light files in effect when no definitions are loaded;
// without both files named, the error box naming the two variables. 0 when
// definitions are loaded (dynamics may run), else 0x8000.
int draftCmd_loadDecSL();
// The data point of the street-light placement (see the header comment):
// with a double bracket the first point is kept and the prompt asks for
// the rotation; otherwise the cell is built, given its KTS IDs and type
// letter, added to the model, the label parameters set and the labels
// started. 0 when a cell was added (or the rotation point is now awaited);
// 0x8000 when nothing was placed.
int draftCmd_placeDSLCellAccept(const DPoint3d* point, int view);
// Reset while the rotation point is awaited: the next data point starts a
// new street light; otherwise the host's default command starts.
void draftCmd_rotateDSLCellReset();
// Whether the rotation point is awaited.
bool draftCmd_awaitingDSLRotation();
// The type letter "A" + iType - 1 at the cell's range corner of highest X
// and lowest Y, at the point's Z; iType outside 1 to 26 gives no letter
// (0x8000). With definitions the text standard's level, font, size and
// angle, else font 27 and 2.5 master units. The status of the text builder.
int draftCmd_buildCellTypeText(MSElementDescr** out, MSElementDescr* cell, const DPoint3d* point, int view, int type,
                               bool withDefinitions);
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

// The street-light placement key-in (0x0C020100): a logged-in user with
// the drafting privilege; any rotation point awaited is forgotten; the
// definitions are loaded (or the variables' message shown) and, when they
// are, the prompt "Define start point". 0 when ready for data points, else
// 0x8000. (The host has no primitive commands yet, so the data points reach
// draftCmd_placeDSLCellAccept only by a direct call.)
int cmd_ktsce_decstreetlight_place(const TChar* unparsed);
