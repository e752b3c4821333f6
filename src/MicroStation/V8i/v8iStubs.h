// v8iStubs: what the V8i configuration has in place of the item-type and EC
// steps, which the V8i hosts do not offer. Each answers at once and changes
// nothing; the callers go on as with an element, model or item that has no
// item types.
#pragma once
#include "tlTypes.h"

struct ELEMENT_SYMBOLOGY;
struct DgnModelRef;
class ListModel;
class StringList;
class MSValueDescr;

// The symbology reader's item-type (EC instance) step: reads nothing, so the
// item-type fields of the record stay empty. TLLIB_ERROR.
int v8iStubs_readItemTypes(ELEMENT_SYMBOLOGY* symbology, UInt32 filePos, DgnModelRef* model);
// The item-type libraries of the model, for the editor's item-type property
// requirements key-in: none (null), so the key-in shows nothing.
StringList* v8iStubs_getItemTypeLibraries(DgnModelRef* model);
// The requirement text of library, item type and property from the
// requirements list model: writes nothing into text. TLLIB_SUCCESS for a
// model, TLLIB_ERROR without one.
int v8iStubs_buildItemTypeRequirement(TChar* text, ListModel* requirements, DgnModelRef* model);
// The editor combo-box hook's step on the colour item's value and the
// colour-definition records before the items are synchronised: changes
// nothing; TLLIB_ERROR, and the hook goes on.
int v8iStubs_comboBoxColourStep(const MSValueDescr* colourValue, void* colourDefinitions);
