/*
 * Thin layer over the host's selection set, reached by two routes: file positions go through the
 * mdlSelect calls, element references through the SelectionSetManager singleton. Nothing is stored
 * here, so the selection state lives in the host alone.
 */
#include "tlSelect.h"

#include "mdlSelect.h"
#include "SelectionSetManager.h"

int tlSelect_addElement(UInt32 filePos, DgnModelRef* model, bool display)
{
    return mdlSelect_addElement(filePos, model, display);
}

int tlSelect_removeElement(UInt32 filePos, DgnModelRef* model, bool display)
{
    return mdlSelect_removeElement(filePos, model, display);
}

bool tlSelect_isElementSelected(UInt32 filePos, DgnModelRef* model)
{
    return mdlSelect_isElementSelected(filePos, model);
}

int tlSelect_addByElementRef(ElementRef element, DgnModelRef* model, bool /*ignored*/)
{
    return SelectionSetManager::GetManager().AddElement(element, model);
}

int tlSelect_removeByElementRef(ElementRef element, DgnModelRef* model, bool /*ignored*/)
{
    return SelectionSetManager::GetManager().RemoveElement(element, model);
}

bool tlSelect_isElementRefSelected(ElementRef element, DgnModelRef* model)
{
    SelectionSetManager& set = SelectionSetManager::GetManager();
    // IsActive is asked first, so an inactive set answers false without a lookup.
    return set.IsActive() && set.IsSelected(element, model);
}

int tlSelect_setElements(const UInt32* filePositions, DgnModelRef* const* models, int count, bool add)
{
    if (!filePositions || !models || count < 1)
        return TLLIB_ERROR;
    // Both arrays are walked in step, models[i] being the model of filePositions[i], so each needs
    // at least count entries.
    for (int i = 0; i < count; ++i) {
        if (add)
            mdlSelect_addElement(filePositions[i], models[i], false);
        else
            mdlSelect_removeElement(filePositions[i], models[i], false);
    }
    return TLLIB_SUCCESS;
}
