// reportFunc: callbacks of report and certification walks.
#include "reportFunc.h"

#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "tlTime.h"

namespace {
// One pointer for the whole program run, kept in a function-local static and handed out by
// reference so that the same call serves reading and writing. It is null until the first set, and
// only the pointer is held, not what it points to.
void*& rememberedSettings()
{
    static void* settings = nullptr;
    return settings;
}
}  // namespace

// For "a,b",c the quoted comma is passed over and the text becomes "a,b" with its quotes. A text
// without an unquoted comma succeeds unchanged, as does one whose quote is never closed.
int reportFunc_filterModelsFromPath(TChar* text)
{
    if (!text || !text[0])
        return TLLIB_ERROR;
    bool quoted = false;
    for (TChar* c = text; *c; ++c) {
        if (*c == u'"')
            quoted = !quoted;
        else if (*c == u',' && !quoted) {
            if (c == text)
                return TLLIB_ERROR;  // no token before the comma
            *c = 0;
            return TLLIB_SUCCESS;
        }
    }
    return TLLIB_SUCCESS;
}

void reportFunc_getOrSetGlobalSettings(void** slot, bool set)
{
    if (!slot)
        return;
    if (set)
        rememberedSettings() = *slot;
    else
        *slot = rememberedSettings();
}

int reportFunc_tallyAdditions(UInt32 filePos, DgnModelRef* model, ReportTallyAdditions* context)
{
    // The comparison is strict: with position 100, an element at 100 is not counted.
    if (context && model == context->model && filePos > context->position)
        ++context->count;
    return 0;
}

int reportFunc_tallyMatchingModel(DgnModelRef* model, UInt32 filePos, ReportTallyModel* context)
{
    if (!context || model != context->model)
        return 0;
    ++context->count;
    // The count is already raised here, so leaving out either slot drops only the times.
    if (!context->earliest || !context->latest)
        return 0;
    MSElementDescr* descriptor = nullptr;
    if (mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr) > 0 && descriptor) {
        int64_t seconds = tlTime_getFromDouble(descriptor->el.ehdr.lastModified);
        // Zero means no time yet, so the caller starts both slots at 0. Times 50 and then 30 leave
        // earliest 30 and latest 50.
        if (*context->earliest == 0 || seconds < *context->earliest)
            *context->earliest = seconds;
        if (seconds > *context->latest)
            *context->latest = seconds;
        mdlElmdscr_freeAll(&descriptor);
    }
    return 0;
}
