/*
 * Keeps a model's coordinate system display name as one entry in the model's property bag. The
 * setter replaces or removes that entry, and the getter copies it into the caller's buffer.
 */
#include "mdlGeoCoord.h"
#include "mdlGeoCoordDriver.h"

#include <algorithm>

#include "dgnStore.h"
#include "mdlModelRef.h"

namespace {

// The model property that holds the display name (text form "p.gcsname").
const std::string GCS_NAME_KEY = "gcsname";

}  // namespace

StatusInt mdlGeoCoord_getDisplayName(WChar* name, int maxChars, DgnModelRefP model, int /*flags*/)
{
    DgnModel* m = model ? mdlModelRef_getDgnModel(model) : nullptr;
    if (!name || maxChars < 1 || !m)
        return ERROR;
    const WString* stored = propertyBag_find(m->props, GCS_NAME_KEY);
    if (!stored || stored->empty())
        return ERROR;
    // One place is kept for the terminator, so a longer name is cut and still returns SUCCESS:
    // maxChars 8 yields at most 7 characters.
    size_t n = std::min<size_t>(stored->size(), static_cast<size_t>(maxChars - 1));
    std::copy(stored->begin(), stored->begin() + static_cast<long>(n), name);
    name[n] = 0;
    return SUCCESS;
}

StatusInt dgnhost_setGeoCoordName(DgnModelRefP model, const WChar* name)
{
    DgnModel* m = model ? mdlModelRef_getDgnModel(model) : nullptr;
    if (!m)
        return ERROR;
    PropertyBag& props = m->props;
    // Erasing first means a null or empty name leaves no entry, which the getter reports as ERROR.
    props.erase(std::remove_if(props.begin(), props.end(), [](const auto& kv) { return kv.first == GCS_NAME_KEY; }),
                props.end());
    if (name && *name)
        propertyBag_set(props, GCS_NAME_KEY, WString(name));
    return SUCCESS;
}
