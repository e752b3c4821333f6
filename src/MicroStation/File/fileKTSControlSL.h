// fileKTSControl (street lights): the KTS decorative street-light
// definition and validation files.
//
// The definition file lists the colours ("START_COLOURS") and the part
// cells ("START_DM": poles, brackets, luminaires, one entry per colour
// variant); the validation file lists the allowed pole, bracket and
// luminaire combinations ("POLE =", "BRACKET =", "LUMINAIRE =" or
// "LUMINARE =" with an optional "ADDID=") and the text and cell standards.
// Every line that begins with ":" is a comment in both files.
//
// The files used are the ones picked this session
// (gSettings.dialog.draft.kts.cDecSLDefFileA, cDecSLValidFileA) when picked,
// else those named by KTS_STREETLIGHTS_DEF_FILE and
// KTS_STREETLIGHTS_VALID_FILE.
#pragma once
#include "ktsStreetLightTypes.h"
#include "msElement.h"
#include "msRotMatrix.h"
#include "tlTypes.h"

// Reads the definition file, then the validation file (even when the first
// cannot be opened), appending to the record. 0 when the record then holds
// colours, part cells and combinations; 0x8000 otherwise or for a null
// argument.
int fileKTSControl_readURDSLDecFile(KTS_DECSL_Defs* defs, const TChar* definitionPath, const TChar* validationPath);
// Empties the record.
void fileKTSControl_freeURDSLDec(KTS_DECSL_Defs* defs);
const KTS_DECSL_Colours* fileKTSControl_getColourByCode(const KTS_DECSL_Defs* defs, int code);
const KTS_DECSL_PBL* fileKTSControl_getPBLFromIDs(const KTS_DECSL_Defs* defs, int pole, int bracket, int luminaire);
// Index of the first part cell with the name; 0 when none or for null.
int fileKTSControl_getCellIndexByName(const KTS_DECSL_Defs* defs, const TChar* name);
// The first part cell with the part's name and the colour code, or null.
const KTS_DECSL_Cell* fileKTSControl_getCellVariant(const KTS_DECSL_Defs* defs, const KTS_DECSL_Cell* part,
                                                    int colourCode);
// The definition (validation false) or validation file in effect into the
// buffer; 0, or 0x8000 when neither a pick nor the variable names one, or
// when the pick does not fit the buffer (it then holds the pick's beginning).

int fileKTSControl_getDecSLPath(bool validation, TChar* path, int size);
// Appends the two files' names, revisions and dates (six members) to a
// dynamic list string; 0x8000 when a file is not named or has no revision
// line (members appended before stay).
int fileKTSControl_getDecSLDescription(TChar** list);
// The picker key-ins: a logged-in user picks the file, which then takes
// the place of the variable's for this session and empties the loaded
// definitions; the tool settings are synchronised and the street-light
// placement (0x0C020100) is queued in every case.
int cmd_ktsce_decstreetlight_importdefinitions(const TChar* unparsed);
int cmd_ktsce_decstreetlight_importvalidation(const TChar* unparsed);

// The street-light definitions loaded for placement (empty at start).
KTS_DECSL_Defs& fileKTSControl_loadedDecSL();

// The parts selected for a street light (gSettings.dialog.draft.kts).
struct KTS_DECSL_Selection
{
    int pole, poleColour, bracket, bracketColour, luminaire, luminaireColour;
};
// The selection of the settings record.
KTS_DECSL_Selection fileKTSControl_getSelection();
// The part cell of an index, or null when the index lies outside the part
// cells (-1, no bracket, included).
const KTS_DECSL_Cell* fileKTSControl_getPart(const KTS_DECSL_Defs* defs, int index);
// The rotation of a cell placed in the view: the view's rotation inverted,
// turned about its Z axis by the angle (radians).
RotMatrix fileKTSControl_placementRotation(int view, double angle);
// A bracket that adds a cell fragment, KTS ID and label: a valid index
// whose KTS ID is below 999999.
bool fileKTSControl_bracketCounts(const KTS_DECSL_Defs* defs, int index);
// Builds the street-light cell from the host's cell libraries: its name
// from the selected parts' fragments, rotated by the view and the angle
// (from the first point to the second when a second point is given, else
// the active angle), at the first point; colour, the cell standard's weight
// and style, the luminaire's (or the cell standard's) level on every
// component. The cell's name into name (512 units, may be null). 0; 0x8000
// when the selection is invalid or the cell is not found (then, unless
// quiet, the message-centre texts of a missing cell).
int fileKTSControl_createDecSLCell(MSElementDescr** out, const KTS_DECSL_Defs* defs, const DPoint3d* first,
                                   const DPoint3d* second, int view, bool quiet, TChar* name);
