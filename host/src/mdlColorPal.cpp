// Colour palettes.
#include "mdlColorPal.h"
#include "mdlColorPalDriver.h"

#include <vector>

struct ColorPalette
{
    // The size is fixed at creation and no function here changes it, which keeps the entry
    // pointers handed out by mdlColorPal_getColorDescr valid until the palette is freed.
    std::vector<ColorDescr> entries;
};

namespace {
struct PaletteState
{
    bool failNextCreate = false;
};

PaletteState& state()
{
    static PaletteState s;
    return s;
}

// The stand-in's menu colours, by number.
constexpr RgbColorDef kMenuColors[] = {
    {192, 192, 192},  // 0 dialog background
    {0, 0, 0},        // 1 text
    {255, 255, 255},  // 2 top shadow
    {128, 128, 128},  // 3 bottom shadow
    {0, 0, 128},      // 4 selection
    {255, 255, 255},  // 5 selected text
    {128, 128, 128},  // 6 disabled text
    {0, 0, 0},        // 7 focus
    {255, 255, 255},  // 8 window background
    {0, 0, 0},        // 9 window text
    {212, 208, 200},  // 10 menu background
    {0, 0, 0},        // 11 menu text
    {49, 106, 197},   // 12 highlight
    {255, 255, 225},  // 13 tool tip
    {0, 0, 0},        // 14 tool tip text
    {64, 64, 64},     // 15 border
    {160, 160, 160},  // 16 grid
};
constexpr int kMenuColorCount = static_cast<int>(sizeof kMenuColors / sizeof kMenuColors[0]);
}  // namespace

ColorPalette* mdlColorPal_create(int numColors)
{
    // The forced failure works once: the flag is cleared before returning, so the next call
    // creates a palette as usual.
    if (state().failNextCreate) {
        state().failNextCreate = false;
        return nullptr;
    }
    if (numColors < 1 || numColors > 256)
        return nullptr;
    auto* palette = new ColorPalette;
    // Entries start black with menu colour -1, the mark for an RGB value not taken from a menu
    // colour.
    palette->entries.assign(static_cast<size_t>(numColors), ColorDescr{{0, 0, 0}, -1});
    return palette;
}

// Takes the address of the caller's pointer so that it can be nulled after the delete; a second
// call with the same variable then does nothing.
void mdlColorPal_free(ColorPalette** palette)
{
    if (!palette)
        return;
    delete *palette;
    *palette = nullptr;
}

int mdlColorPal_getNumColors(const ColorPalette* palette)
{
    return palette ? static_cast<int>(palette->entries.size()) : 0;
}

StatusInt mdlColorPal_setPaletteFromColortable(ColorPalette* palette, const byte* table768)
{
    if (!palette || !table768)
        return ERROR;
    // A palette shorter than the table takes its first entries: 16 colours read only the first 48
    // bytes. Each entry is replaced whole, so an earlier menu colour number is lost.
    for (size_t i = 0; i < palette->entries.size() && i < 256; ++i)
        palette->entries[i] = ColorDescr{{table768[3 * i], table768[3 * i + 1], table768[3 * i + 2]}, -1};
    return SUCCESS;
}

// Hands out a pointer into the palette, not a copy, so changes made through it change the palette.
// The palette keeps ownership.
StatusInt mdlColorPal_getColorDescr(ColorDescr** descr, ColorPalette* palette, int index)
{
    if (!descr || !palette || index < 0 || index >= static_cast<int>(palette->entries.size()))
        return ERROR;
    *descr = &palette->entries[static_cast<size_t>(index)];
    return SUCCESS;
}

// Stores the number along with its RGB value: 12 gives (49, 106, 197) and menuColor 12. A number
// out of range leaves the entry as it was.
StatusInt mdlColorDescr_setByMenuColor(ColorDescr* descr, int menuColor)
{
    if (!descr || menuColor < 0 || menuColor >= kMenuColorCount)
        return ERROR;
    descr->rgb = kMenuColors[menuColor];
    descr->menuColor = menuColor;
    return SUCCESS;
}

void dgnhost_failNextColorPaletteCreate() { state().failNextCreate = true; }
