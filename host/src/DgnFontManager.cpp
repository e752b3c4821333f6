// Font look-ups in a model's font table.
#include "DgnFontManager.h"

#include "dgnStore.h"

namespace {

// Returns the first entry with that number, or null. The pointer goes into the model's table, so
// it must not be kept across a change to that table.
const ControlEntry* findFont(UInt32 number, DgnModelRefP model)
{
    if (!model || !model->model)
        return nullptr;
    for (const ControlEntry& f : model->model->fonts)
        if (f.number == static_cast<Int64>(number))
            return &f;
    return nullptr;
}

}  // namespace

StatusInt DgnFontManager::GetFontName(WChar* name, int size, UInt32 fontNumber, DgnModelRefP model)
{
    if (!name || size < 1)
        return ERROR;
    // Emptied before the look-up, so a caller that ignores ERROR still has a terminated string.
    name[0] = 0;
    const ControlEntry* f = findFont(fontNumber, model);
    if (!f)
        return ERROR;
    // Long names are cut to fit with the terminator: with size 4, "Arial" becomes "Ari".
    size_t n = f->name.size() < static_cast<size_t>(size - 1) ? f->name.size() : static_cast<size_t>(size - 1);
    for (size_t i = 0; i < n; ++i)
        name[i] = f->name[i];
    name[n] = 0;
    return SUCCESS;
}

StatusInt DgnFontManager::GetFontType(int* type, UInt32 fontNumber, DgnModelRefP model)
{
    const ControlEntry* f = findFont(fontNumber, model);
    if (!type || !f)
        return ERROR;
    *type = 0;
    // Takes the leading digits of the property, so "3" gives 3. Without the property, or without a
    // leading digit, the type is 0.
    if (const WString* t = propertyBag_find(f->props, "type")) {
        int v = 0;
        for (WChar c : *t) {
            if (c < u'0' || c > u'9')
                break;
            v = v * 10 + (c - u'0');
        }
        *type = v;
    }
    return SUCCESS;
}
