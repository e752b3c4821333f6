/*
 * Colour numbers are turned into RGB values and back here, using a 768-byte table of 256 RGB
 * triples, packed true colours and a small colour book. A model supplies the table if it has its
 * own; otherwise the default is built on demand, so lookups work on a local copy. Setting a table
 * marks the model's file as modified and then announces the change. Name lookup is separate and
 * reads fixed lists, while window colours fall back to one shared background value.
 */
#include "mdlColor.h"
#include "mdlColorDriver.h"

#include "mdlSystemHooks.h"
#include "mdlSystemHooksDriver.h"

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

// The stand-in's one colour book.
struct BookColor
{
    const WChar* name;
    byte red, green, blue;
};
constexpr const WChar* kBookName = u"Stand-in Book";
// A book colour stores its position in this array in its low 24 bits, so reordering or inserting
// rows changes what existing element colours mean. New rows belong at the end.
constexpr BookColor kBookColors[] = {
    {u"Signal Red", 155, 17, 30},
    {u"Traffic Blue", 0, 89, 143},
    {u"Moss Green", 46, 85, 52},
};
constexpr UInt32 kBookColorCount = sizeof kBookColors / sizeof kBookColors[0];

// Both the flag and the range must fit: with three rows, COLOR_BOOK_FLAG | 2 passes and
// COLOR_BOOK_FLAG | 3 does not. Callers rely on this before they index kBookColors.
bool isBookColor(UInt32 color)
{
    return (color & COLOR_TRUECOLOR_MASK) == COLOR_BOOK_FLAG && (color & 0xFFFFFF) < kBookColorCount;
}

void defaultTable(byte* t)
{
    static const byte first[8][3] = {{255, 255, 255}, {0, 0, 255},   {0, 255, 0},   {255, 0, 0},
                                     {255, 255, 0},   {255, 0, 255}, {255, 127, 0}, {0, 255, 255}};
    std::memcpy(t, first, sizeof first);
    // Entries 8 to 247 form a grid of 6 red by 8 green by 5 blue steps, 240 in all, with blue
    // changing fastest. For i = 100, k is 92, which gives red 2 * 51 = 102, green (18 % 8) * 36 =
    // 72 and blue 2 * 63 = 126.
    for (int i = 8; i < 248; ++i) {
        int k = i - 8;
        t[3 * i] = static_cast<byte>((k / 40) * 51);
        t[3 * i + 1] = static_cast<byte>(((k / 5) % 8) * 36);
        t[3 * i + 2] = static_cast<byte>((k % 5) * 63);
    }
    // Seven greys from 32 (entry 248) to 224 (entry 254); the last entry is then set to black.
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

// A null model means the active one here. If that yields no model either, tableOfModel falls back
// to the default table, so the buffer is filled in every case.
void tableOf(byte* t, DgnModelRefP model)
{
    tableOfModel(t, mdlModelRef_getDgnModel(model ? model : mdlModelRef_getActive()));
}

bool isTrueColor(UInt32 color) { return (color & COLOR_TRUECOLOR_MASK) == COLOR_TRUECOLOR_FLAG; }

// Red goes in bits 16 to 23, green in 8 to 15, blue in 0 to 7: (165, 42, 42) becomes the flag plus
// 0xA52A2A. rgbOfTrueColor undoes this by letting the byte casts drop the higher bits.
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
    // Unlike the reading functions, this does not replace a null model with the active one;
    // mdlColor_attachColorTable passes the active model itself.
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m || !table768)
        return ERROR;
    std::memcpy(m->colorTable, table768, 768);
    m->hasColorTable = true;
    if (m->file)
        m->file->modified = true;
    // Announced last, so that whatever reacts to the change already reads the new table.
    dgnhost_fireColorMapChanged();
    return SUCCESS;
}

// Values up to 255 are table entries and depend on the model; true and book colours carry their
// own meaning and ignore it. A value of none of these kinds gives ERROR and leaves rgb untouched.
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
    if (isBookColor(rawColor)) {
        const BookColor& c = kBookColors[rawColor & 0xFFFFFF];
        *rgb = {c.red, c.green, c.blue};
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
    // The lowest matching index wins. In the default table black is found at entry 8, the first of
    // the grid, and not at 255. A colour with no exact match becomes a true colour, so the result
    // is exact either way.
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
        // A negative bestDistance means nothing has been compared yet, and the strict comparison
        // keeps the lower index on a tie. With the default table (250, 250, 250) gives 247, whose
        // (255, 252, 252) is at distance 33, ahead of white at 75.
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

// ---- colour names ------------------------------------------------------------------

namespace {
struct NamedColor
{
    const WChar* name;
    byte red, green, blue;
    // Position in the default table, or -1 for a colour given only as RGB. A model with its own
    // table may hold another colour at that index.
    int index;
    const WChar* description;
};
constexpr NamedColor kNamedColors[] = {
    {u"White", 255, 255, 255, 0, u"Colour table entry 0"}, {u"Blue", 0, 0, 255, 1, u"Colour table entry 1"},
    {u"Green", 0, 255, 0, 2, u"Colour table entry 2"},     {u"Red", 255, 0, 0, 3, u"Colour table entry 3"},
    {u"Yellow", 255, 255, 0, 4, u"Colour table entry 4"},  {u"Magenta", 255, 0, 255, 5, u"Colour table entry 5"},
    {u"Orange", 255, 127, 0, 6, u"Colour table entry 6"},  {u"Cyan", 0, 255, 255, 7, u"Colour table entry 7"},
    {u"Black", 0, 0, 0, -1, u"True colour black"},         {u"Grey", 128, 128, 128, -1, u"True colour grey"},
    {u"Brown", 165, 42, 42, -1, u"True colour brown"},     {u"Pink", 255, 192, 203, -1, u"True colour pink"},
    {u"Purple", 128, 0, 128, -1, u"True colour purple"},   {u"Navy", 0, 0, 128, -1, u"True colour navy"},
    {u"Olive", 128, 128, 0, -1, u"True colour olive"},     {u"Teal", 0, 128, 128, -1, u"True colour teal"},
    {u"Maroon", 128, 0, 0, -1, u"True colour maroon"},
};

// Only the letters a to z are folded; other characters must match exactly. The loop stops at the
// end of the shorter name, so the last comparison is what tells "Red" from "Redder".
bool sameNameNoCase(const WChar* a, const WChar* b)
{
    for (; *a && *b; ++a, ++b) {
        WChar x = (*a >= u'a' && *a <= u'z') ? WChar(*a - 32) : *a;
        WChar y = (*b >= u'a' && *b <= u'z') ? WChar(*b - 32) : *b;
        if (x != y)
            return false;
    }
    return *a == *b;
}

// The size counts the terminator and must be at least 1. Longer text is cut: a size of 32 keeps 31
// units.
void copyUnits(WChar* out, const WChar* text, size_t size)
{
    size_t i = 0;
    for (; text[i] && i + 1 < size; ++i)
        out[i] = text[i];
    out[i] = 0;
}
}  // namespace

StatusInt mdlColor_getColorDescriptionByName(ColorDescription* out, const WChar* name)
{
    if (!out || !name)
        return ERROR;
    for (const NamedColor& c : kNamedColors)
        if (sameNameNoCase(c.name, name)) {
            out->rgb = RgbColorDef{c.red, c.green, c.blue};
            out->index = c.index;
            copyUnits(out->name, c.name, 32);
            copyUnits(out->description, c.description, 64);
            return SUCCESS;
        }
    return ERROR;
}

// ---- colour maps -------------------------------------------------------------------

DgnColorMap DgnColorMap::GetForDisplay(DgnModelRefP model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    // A model that belongs to no file gives an empty map, whose lookups then return ERROR or
    // INVALID_COLOR.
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

UInt32 DgnColorMap::CreateElementColor(const RgbColorDef& rgb, const WChar* bookName, const WChar* colorName) const
{
    if (!m_model)
        return INVALID_COLOR;
    if (!bookName || !bookName[0])
        return trueColor(rgb);
    if (!colorName || !sameNameNoCase(bookName, kBookName))
        return INVALID_COLOR;
    for (UInt32 i = 0; i < kBookColorCount; ++i)
        if (sameNameNoCase(colorName, kBookColors[i].name))
            return COLOR_BOOK_FLAG | i;
    return INVALID_COLOR;
}

StatusInt DgnColorMap::ExtractElementColorInfo(ElementColorInfo* info, UInt32 elementColor) const
{
    if (!info || !m_model)
        return ERROR;
    if (elementColor <= 255) {
        // The result needs no check, since the model and the range have been tested above.
        GetTableColor(&info->rgb, static_cast<int>(elementColor));
        info->index = static_cast<int>(elementColor);
        info->isIndexColor = true;
    } else if (isTrueColor(elementColor)) {
        info->rgb = rgbOfTrueColor(elementColor);
        info->index = -1;
        info->isIndexColor = false;
    } else if (isBookColor(elementColor)) {
        const BookColor& c = kBookColors[elementColor & 0xFFFFFF];
        info->rgb = {c.red, c.green, c.blue};
        info->index = -1;
        info->isIndexColor = false;
        info->bookName = kBookName;
        info->colorName = c.name;
        // Returns early because the shared ending below clears the two names just set. The other
        // kinds need that clearing, as the caller's info may still hold names from an earlier
        // call.
        return SUCCESS;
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
    // The view's own background comes first; the shared value set by dgnhost_setBackgroundColor is
    // used when the view reports none.
    if (!viewPrivate_windowBackground(window, rgb))
        *rgb = state().background;
    return SUCCESS;
}

void dgnhost_setBackgroundColor(const RgbColorDef& rgb) { state().background = rgb; }
