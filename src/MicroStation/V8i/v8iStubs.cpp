/*
 * Answers the item-type calls of V8i with fixed results, ignoring the arguments except for one
 * null test on the model, and keeps no state.
 */
#include "v8iStubs.h"

int v8iStubs_readItemTypes(ELEMENT_SYMBOLOGY* /*symbology*/, UInt32 /*filePos*/, DgnModelRef* /*model*/)
{
    return TLLIB_ERROR;
}

StringList* v8iStubs_getItemTypeLibraries(DgnModelRef* /*model*/) { return nullptr; }

int v8iStubs_buildItemTypeRequirement(TChar* /*text*/, ListModel* /*requirements*/, DgnModelRef* model)
{
    return model ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int v8iStubs_comboBoxColourStep(const MSValueDescr* /*colourValue*/, void* /*colourDefinitions*/)
{
    return TLLIB_ERROR;
}
