#include "mdlColor.h"

#include <cstring>

#include "dgnStore.h"
#include "mdlModelRef.h"
#include "mdlViewPrivate.h"

namespace {

struct ColorState
{
    RgbColorDef background{0, 0, 0};  // without a window
};

ColorState& state()
{
    static ColorState s;
    return s;
}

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

void tableOfModel(byte* t, const DgnModel* m)
{
    if (m && m->hasColorTable)
        std::memcpy(t, m->colorTable, 768);
    else
        defaultTable(t);
}

void tableOf(byte* t, DgnModelRefP model)
{
    tableOfModel(t, mdlModelRef_getDgnModel(model ? model : mdlModelRef_getActive()));
}

bool isTrueColor(UInt32 color) { return (color & COLOR_TRUECOLOR_MASK) == COLOR_TRUECOLOR_FLAG; }

UInt32 trueColor(const RgbColorDef& rgb)
{
    return COLOR_TRUECOLOR_FLAG | (UInt32(rgb.red) << 16) | (UInt32(rgb.green) << 8) | rgb.blue;
}

RgbColorDef rgbOfTrueColor(UInt32 color)
{
    return {static_cast<byte>(color >> 16), static_cast<byte>(color >> 8), static_cast<byte>(color)};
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
    if (isTrueColor(rawColor)) {
        *rgb = rgbOfTrueColor(rawColor);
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
    *rawColor = trueColor(*rgb);
    return SUCCESS;
}

int mdlColor_convertRGBtoIndex(int red, int green, int blue, DgnModelRefP model)
{
    byte t[768];
    tableOf(t, model);
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        long dr = t[3 * i] - red, dg = t[3 * i + 1] - green, db = t[3 * i + 2] - blue;
        long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

StatusInt mdlColor_attachColorTable(const byte* table768, const WChar* tableName)
{
    (void)tableName;
    if (!table768)
        return ERROR;
    return mdlColor_setColorTable(mdlModelRef_getActive(), table768);
}

// ---- colour maps -------------------------------------------------------------------

DgnColorMap DgnColorMap::GetForDisplay(DgnModelRefP model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    return DgnColorMap(m && m->file ? m : nullptr);
}

StatusInt DgnColorMap::GetTableColor(RgbColorDef* rgb, int index) const
{
    if (!rgb || !m_model || index < 0 || index > 255)
        return ERROR;
    byte t[768];
    tableOfModel(t, m_model);
    *rgb = {t[3 * index], t[3 * index + 1], t[3 * index + 2]};
    return SUCCESS;
}

UInt32 DgnColorMap::CreateElementColor(const RgbColorDef& rgb, const WChar* bookName, const WChar*) const
{
    if (!m_model || (bookName && bookName[0]))
        return INVALID_COLOR;
    return trueColor(rgb);
}

StatusInt DgnColorMap::ExtractElementColorInfo(ElementColorInfo* info, UInt32 elementColor) const
{
    if (!info || !m_model)
        return ERROR;
    if (elementColor <= 255) {
        GetTableColor(&info->rgb, static_cast<int>(elementColor));
        info->index = static_cast<int>(elementColor);
        info->isIndexColor = true;
    } else if (isTrueColor(elementColor)) {
        info->rgb = rgbOfTrueColor(elementColor);
        info->index = -1;
        info->isIndexColor = false;
    } else {
        return ERROR;
    }
    info->bookName.clear();
    info->colorName.clear();
    return SUCCESS;
}

// ---- window colours ----------------------------------------------------------------

StatusInt mdlColor_getWindowColorDef(RgbColorDef* rgb, MSWindow* window, int mode)
{
    if (!rgb || mode != COLORMODE_Background)
        return ERROR;
    if (!viewPrivate_windowBackground(window, rgb))
        *rgb = state().background;
    return SUCCESS;
}

void dgnhost_setBackgroundColor(const RgbColorDef& rgb) { state().background = rgb; }
