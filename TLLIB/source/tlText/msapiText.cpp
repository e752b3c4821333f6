// msapiText: fonts and active text settings.
#include "msapiText.h"

#include "DgnFontManager.h"
#include "DgnFontNumMap.h"
#include "tlText.h"

int msapiText_getFontNameFromNumAndModel(TChar* name, int number, DgnModelRef* model)
{
    if (!name)
        return TLLIB_ERROR;
    name[0] = 0;
    // Testing first leaves name empty for a missing font or a null model, where
    // tlText_getFontNameFromNum would write the number as digits.
    if (!tlText_fontExists(static_cast<UInt32>(number), model))
        return TLLIB_ERROR;
    return DgnFontManager::GetFontName(name, TLTEXT_FONTNAME_SIZE, static_cast<UInt32>(number), model) == SUCCESS
               ? TLLIB_SUCCESS
               : TLLIB_ERROR;
}

int msapiText_getFontNumFromNameAndModel(UInt32* number, const TChar* name, DgnModelRef* model)
{
    return DgnFontNumMap::FindFontNumber(number, name, DGNFONT_FILTER_Any, model) == SUCCESS ? TLLIB_SUCCESS
                                                                                             : TLLIB_ERROR;
}

int msapiText_getFontNumFromOtherModel(int* out, int number, DgnModelRef* from, DgnModelRef* to)
{
    if (!out)
        return TLLIB_ERROR;
    TChar name[TLTEXT_FONTNAME_SIZE];
    int type = 0;
    // A font number has meaning only within one model's table, so the name and type, both read
    // from the source model, carry the font across.
    if (DgnFontManager::GetFontName(name, TLTEXT_FONTNAME_SIZE, static_cast<UInt32>(number), from) != SUCCESS ||
        DgnFontManager::GetFontType(&type, static_cast<UInt32>(number), from) != SUCCESS)
        return TLLIB_ERROR;
    UInt32 found = 0;
    // The last argument lets the host add the font to the target's table, so this call can change
    // that file. On failure *out keeps its old value.
    int status = DgnFontNumMap::GetFontNumber(&found, name, type, to, true);
    if (status == SUCCESS)
        *out = static_cast<int>(found);
    return status;
}

UInt32 msapiText_getActiveLineSpacingType() { return static_cast<UInt32>(tlText_getActiveLineSpaceType()); }

int msapiText_setActiveLineSpacingType(UInt32 type)
{
    // Fails with TLLIB_ERROR, before the host is asked, when no text style is active.
    return tlText_setActiveLineSpaceType(static_cast<DgnLineSpacingType>(type));
}
