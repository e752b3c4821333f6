// tlText: font look-ups in a model.
//
// The stand-in host does not yet give the plug-in its font tables: no font
// name or number is known.
#pragma once
#include "tlTypes.h"

struct DgnModelRef;

// The number of the font of that name in the model's font table (type
// filter by type; with systemFonts also the system fonts). 0 and the number
// when found; 0x8000 otherwise.
int tlText_getFontNumFromNameAndModel(int* number, const TChar* name, int type, DgnModelRef* model,
                                      bool systemFonts, bool addToFile);
// The font's name (buffer of 256 units); when there is no such font the
// number as text ("%d") and 0x8000.
int tlText_getFontNameFromNum(TChar* name, int number, DgnModelRef* model);
