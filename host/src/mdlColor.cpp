#include "mdlColor.h"

#include <cstring>

#include "dgnStore.h"
#include "mdlModelRef.h"

namespace {

void defaultTable(byte* t)
{
    static const byte first[8][3] = {{255, 255, 255}, {0, 0, 255},   {0, 255, 0},   {255, 0, 0},
                                     {255, 255, 0},   {255, 0, 255}, {255, 127, 0}, {0, 255, 255}};
    std::memcpy(t, first, sizeof first);
    for (int i = 8; i < 248; ++i) {
        int k = i - 8;
        t[3 * i] = static_cast<byte>((k / 40) * 51);
        t[3 * i + 1] = static_cast<byte>(((k / 5) % 8) * 36);
        t[3 * i + 2] = static_cast<byte>((k % 5) * 63);
    }
    for (int i = 248; i < 255; ++i)
        t[3 * i] = t[3 * i + 1] = t[3 * i + 2] = static_cast<byte>(32 * (i - 247));
    t[765] = t[766] = t[767] = 0;
}

void tableOf(byte* t, DgnModelRefP model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model ? model : mdlModelRef_getActive());
    if (m && m->hasColorTable)
        std::memcpy(t, m->colorTable, 768);
    else
        defaultTable(t);
}

}  // namespace

StatusInt mdlColor_getColorTable(byte* table768, DgnModelRefP model)
{
    if (!table768)
        return ERROR;
    tableOf(table768, model);
    return SUCCESS;
}

StatusInt mdlColor_setColorTable(DgnModelRefP model, const byte* table768)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m || !table768)
        return ERROR;
    std::memcpy(m->colorTable, table768, 768);
    m->hasColorTable = true;
    if (m->file)
        m->file->modified = true;
    return SUCCESS;
}

StatusInt mdlColor_rgbColorFromRawColor(RgbColorDef* rgb, UInt32 rawColor, DgnModelRefP model)
{
    if (!rgb)
        return ERROR;
    if (rawColor <= 255) {
        byte t[768];
        tableOf(t, model);
        *rgb = {t[3 * rawColor], t[3 * rawColor + 1], t[3 * rawColor + 2]};
        return SUCCESS;
    }
    if ((rawColor & COLOR_TRUECOLOR_MASK) == COLOR_TRUECOLOR_FLAG) {
        *rgb = {static_cast<byte>(rawColor >> 16), static_cast<byte>(rawColor >> 8), static_cast<byte>(rawColor)};
        return SUCCESS;
    }
    return ERROR;
}

StatusInt mdlColor_rawColorFromRGBColor(UInt32* rawColor, const RgbColorDef* rgb, DgnModelRefP model)
{
    if (!rawColor || !rgb)
        return ERROR;
    byte t[768];
    tableOf(t, model);
    for (UInt32 i = 0; i < 256; ++i)
        if (t[3 * i] == rgb->red && t[3 * i + 1] == rgb->green && t[3 * i + 2] == rgb->blue) {
            *rawColor = i;
            return SUCCESS;
        }
    *rawColor = COLOR_TRUECOLOR_FLAG | (UInt32(rgb->red) << 16) | (UInt32(rgb->green) << 8) | rgb->blue;
    return SUCCESS;
}

StatusInt mdlColor_attachColorTable(const byte* table768, const WChar* tableName)
{
    (void)tableName;
    if (!table768)
        return ERROR;
    return mdlColor_setColorTable(mdlModelRef_getActive(), table768);
}
