/*
 * Resolves the level library that a model names in its properties to another model of the same
 * file, giving null when the name is missing or unknown or leads back to the model itself.
 */
#include "mdlLevelLibrary.h"

#include "dgnStore.h"
#include "mdlModelRef.h"

DgnModelRefP mdlLevelLibrary_getModelRef(DgnModelRefP model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m || !m->file)
        return nullptr;
    const WString* name = propertyBag_find(m->props, "levellibrary");
    if (!name || name->empty())
        return nullptr;
    DgnModel* library = dgnStore_findModelByName(m->file, *name);
    return library && library != m ? library->root.get() : nullptr;
}
