#include "fteDim.h"

#include <cmath>
#include <cstdint>

#include "featureTypes.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlTypes.h"

namespace
{
// Two sizes count as equal within this tolerance (master units).
constexpr double SIZE_TOLERANCE = 0.001;

constexpr int ITEM_SIZE_LOCK = 40660;
constexpr int ITEM_PLACEMENT_KEYIN = 36410;
constexpr int ITEM_UNIFORM_CELL_SCALE = 35390;

// Every item of the dialog and its tab pages, in order.
template <typename Visit>
void forEachItem(MSDialog* dialog, Visit&& visit)
{
    for (DialogItem* item : dialog->items)
    {
        RawItemHdr* raw = item ? item->rawItemP : nullptr;
        if (!raw)
            continue;
        visit(dialog, raw);
        for (auto& page : raw->tabPages)
            forEachItem(page.get(), visit);
    }
}

void showItems(MSDialog* dialog, int type, int id, bool shown)
{
    forEachItem(dialog, [&](MSDialog* owner, RawItemHdr* item) {
        if (item->itemType != type || item->id != id)
            return;
        if (shown)
            mdlDialog_itemShow(owner, item->itemIndex);
        else
            mdlDialog_itemHide(owner, item->itemIndex, true);
    });
}

void enableItems(MSDialog* dialog, int type, int id, bool enabled)
{
    forEachItem(dialog, [&](MSDialog* owner, RawItemHdr* item) {
        if (item->itemType == type && item->id == id)
            mdlDialog_itemSetEnabledState(owner, item->itemIndex, enabled, false);
    });
}

void redrawItems(MSDialog* dialog, int type, int id)
{
    forEachItem(dialog, [&](MSDialog* owner, RawItemHdr* item) {
        if (item->itemType == type && item->id == id)
            mdlDialog_itemDraw(owner, item->itemIndex);
    });
}

// A range switch, its toggle and whether it may be on.
struct RangeRule
{
    int32_t TLLIB_SYMBOLOGYDIALOG::*range;
    int toggle;
    bool allowed;
};

void keepRange(MSDialog* dialog, TLLIB_SYMBOLOGYDIALOG& s, const RangeRule& rule)
{
    if (!rule.allowed)
        s.*rule.range = 0;
    enableItems(dialog, DITEM_ToggleButton, rule.toggle, rule.allowed);
}

void keepRangeSwitches(MSDialog* dialog, TLLIB_SYMBOLOGYDIALOG& s)
{
    const bool dimension = s.featureType == FEATURE_TYPE_DIMENSION;
    const bool note = s.featureType == FEATURE_TYPE_NOTE;
    keepRange(dialog, s, {&TLLIB_SYMBOLOGYDIALOG::dimStyleRangeToggle, 35346, s.dimStyleToggle != 0});
    if (dimension)
    {
        const bool locked = s.scaleLock != 0;
        keepRange(dialog, s, {&TLLIB_SYMBOLOGYDIALOG::textStyleRangeToggle, 35344, s.textStyleToggle != 0});
        keepRange(dialog, s, {&TLLIB_SYMBOLOGYDIALOG::fontRangeToggle, 35345, s.dimFontToggle != 0});
        keepRange(dialog, s,
                  {&TLLIB_SYMBOLOGYDIALOG::textWidthRangeToggle, 35274,
                   s.dimTextWidthToggle || (locked && s.dimTextHeightToggle)});
        keepRange(dialog, s,
                  {&TLLIB_SYMBOLOGYDIALOG::textHeightRangeToggle, 35275,
                   s.dimTextHeightToggle || (locked && s.dimTextWidthToggle)});
    }
    if (note)
        keepRange(dialog, s,
                  {&TLLIB_SYMBOLOGYDIALOG::textHeightRangeToggle, 35275, s.textHeightToggle || s.scaleLock});
}

// The range items shown with their switches.
struct RangeItem
{
    int type;
    int id;
    int32_t TLLIB_SYMBOLOGYDIALOG::*range;
};
const RangeItem RANGE_ITEMS[] = {
    {DITEM_Text, 36656, &TLLIB_SYMBOLOGYDIALOG::dimStyleRangeToggle},
    {DITEM_PushButton, 34152, &TLLIB_SYMBOLOGYDIALOG::dimStyleRangeToggle},
    {DITEM_Text, 36654, &TLLIB_SYMBOLOGYDIALOG::textStyleRangeToggle},
    {DITEM_PushButton, 34151, &TLLIB_SYMBOLOGYDIALOG::textStyleRangeToggle},
    {DITEM_Text, 36655, &TLLIB_SYMBOLOGYDIALOG::fontRangeToggle},
    {DITEM_Text, 36308, &TLLIB_SYMBOLOGYDIALOG::textWidthRangeToggle},
    {DITEM_Text, 36309, &TLLIB_SYMBOLOGYDIALOG::textHeightRangeToggle},
};

bool sameSize(double a, double b)
{
    return std::fabs(a - b) < SIZE_TOLERANCE;
}

int textSizeLock(const TLLIB_SYMBOLOGYDIALOG& s)
{
    const ELEMENT_SYMBOLOGY& v = s.symbology;
    if (s.featureType == FEATURE_TYPE_NOTE && s.textWidthToggle && s.textHeightToggle)
        return sameSize(v.textWidth, v.textHeight) ? 1 : 0;
    if (s.featureType == FEATURE_TYPE_DIMENSION && s.dimTextWidthToggle && s.dimTextHeightToggle)
        return sameSize(v.dimTextWidth, v.dimTextHeight) ? 1 : 0;
    return 0;
}

// The check toggles that are always usable on these pages.
const int ALWAYS_ENABLED[] = {35245, 35013, 35010, 35012, 35011, 35246, 35247, 35222, 35223, 35224,
                              35249, 35250, 35251, 35252, 35253, 35254, 35255, 35302, 35303, 35234,
                              35235, 35236, 35238, 35239, 35248, 35230, 35232, 35233};

// A value item and the check switch that shows it.
struct ValueItem
{
    int type;
    int id;
    int32_t TLLIB_SYMBOLOGYDIALOG::*check;
};
const ValueItem VALUE_ITEMS[] = {
    {DITEM_Text, 36283, &TLLIB_SYMBOLOGYDIALOG::stackOffsetToggle},
    {DITEM_ComboBox, 38007, &TLLIB_SYMBOLOGYDIALOG::levelToggle},
    {DITEM_ComboBox, 38008, &TLLIB_SYMBOLOGYDIALOG::colourToggle},
    {DITEM_ComboBox, 38010, &TLLIB_SYMBOLOGYDIALOG::lineStyleToggle},
    {DITEM_ComboBox, 38009, &TLLIB_SYMBOLOGYDIALOG::weightToggle},
    {DITEM_OptionButton, 37180, &TLLIB_SYMBOLOGYDIALOG::extensionLinesToggle},
    {DITEM_Text, 36284, &TLLIB_SYMBOLOGYDIALOG::extensionOffsetToggle},
    {DITEM_Text, 36285, &TLLIB_SYMBOLOGYDIALOG::extensionExtensionToggle},
    {DITEM_ComboBox, 38021, &TLLIB_SYMBOLOGYDIALOG::extensionStyleToggle},
    {DITEM_ComboBox, 38019, &TLLIB_SYMBOLOGYDIALOG::extensionColourToggle},
    {DITEM_ComboBox, 38020, &TLLIB_SYMBOLOGYDIALOG::extensionWeightToggle},
    {DITEM_OptionButton, 37027, &TLLIB_SYMBOLOGYDIALOG::terminatorFitToggle},
    {DITEM_OptionButton, 37028, &TLLIB_SYMBOLOGYDIALOG::arrowHeadToggle},
    {DITEM_Text, 36289, &TLLIB_SYMBOLOGYDIALOG::terminatorWidthToggle},
    {DITEM_Text, 36290, &TLLIB_SYMBOLOGYDIALOG::terminatorHeightToggle},
    {DITEM_Text, 36291, &TLLIB_SYMBOLOGYDIALOG::minimumLeaderToggle},
    {DITEM_ComboBox, 38022, &TLLIB_SYMBOLOGYDIALOG::terminatorColourToggle},
    {DITEM_ComboBox, 38023, &TLLIB_SYMBOLOGYDIALOG::terminatorWeightToggle},
    {DITEM_ComboBox, 38024, &TLLIB_SYMBOLOGYDIALOG::terminatorStyleToggle},
    {DITEM_OptionButton, 37031, &TLLIB_SYMBOLOGYDIALOG::textOrientationToggle},
    {DITEM_OptionButton, 37112, &TLLIB_SYMBOLOGYDIALOG::textLocationToggle},
    {DITEM_OptionButton, 37032, &TLLIB_SYMBOLOGYDIALOG::dimJustificationToggle},
    {DITEM_OptionButton, 37033, &TLLIB_SYMBOLOGYDIALOG::textFrameToggle},
    {DITEM_OptionButton, 37024, &TLLIB_SYMBOLOGYDIALOG::notesTextFrameToggle},
    {DITEM_Text, 36381, &TLLIB_SYMBOLOGYDIALOG::leftMarginToggle},
    {DITEM_Text, 36382, &TLLIB_SYMBOLOGYDIALOG::lowerMarginToggle},
    {DITEM_ComboBox, 38017, &TLLIB_SYMBOLOGYDIALOG::dimFontToggle},
    {DITEM_Text, 36296, &TLLIB_SYMBOLOGYDIALOG::dimTextHeightToggle},
    {DITEM_Text, 36297, &TLLIB_SYMBOLOGYDIALOG::dimTextWidthToggle},
    {DITEM_ComboBox, 38025, &TLLIB_SYMBOLOGYDIALOG::dimTextColourToggle},
    {DITEM_ComboBox, 38026, &TLLIB_SYMBOLOGYDIALOG::dimTextWeightToggle},
    {DITEM_ComboBox, 38013, &TLLIB_SYMBOLOGYDIALOG::dimStyleToggle},
    {DITEM_ComboBox, 38012, &TLLIB_SYMBOLOGYDIALOG::textStyleToggle},
    {DITEM_OptionButton, 37193, &TLLIB_SYMBOLOGYDIALOG::annotationScaleOverrideToggle},
};

// The five terminators: the option button of the kind shown with the
// switch, the symbol's two items while the mode is symbol (1), the cell's
// item while it is cell (2).
struct Terminator
{
    int32_t TLLIB_SYMBOLOGYDIALOG::*check;
    DIM_TERMINATOR_SYMBOL ELEMENT_SYMBOLOGY::*symbol;
    int kindItem;
    int firstText;
};
const Terminator TERMINATORS[] = {
    {&TLLIB_SYMBOLOGYDIALOG::arrowSymbolToggle, &ELEMENT_SYMBOLOGY::dimArrow, 37181, 36670},
    {&TLLIB_SYMBOLOGYDIALOG::strokeSymbolToggle, &ELEMENT_SYMBOLOGY::dimStroke, 37182, 36673},
    {&TLLIB_SYMBOLOGYDIALOG::originSymbolToggle, &ELEMENT_SYMBOLOGY::dimOrigin, 37183, 36676},
    {&TLLIB_SYMBOLOGYDIALOG::dotSymbolToggle, &ELEMENT_SYMBOLOGY::dimDot, 37184, 36679},
    {&TLLIB_SYMBOLOGYDIALOG::noteSymbolToggle, &ELEMENT_SYMBOLOGY::dimNote, 37185, 36682},
};
constexpr int TERMINATOR_SYMBOL = 1;
constexpr int TERMINATOR_CELL = 2;

// Shows the terminators' items; true when one of them is a cell.
bool showTerminators(MSDialog* dialog, const TLLIB_SYMBOLOGYDIALOG& s)
{
    bool anyCell = false;
    for (const Terminator& t : TERMINATORS)
    {
        const bool on = s.*t.check != 0;
        const int mode = (s.symbology.*t.symbol).symbolType;
        showItems(dialog, DITEM_OptionButton, t.kindItem, on);
        showItems(dialog, DITEM_Text, t.firstText, on && mode == TERMINATOR_SYMBOL);
        showItems(dialog, DITEM_Text, t.firstText + 1, on && mode == TERMINATOR_SYMBOL);
        showItems(dialog, DITEM_Text, t.firstText + 2, on && mode == TERMINATOR_CELL);
        anyCell = anyCell || (on && mode == TERMINATOR_CELL);
    }
    return anyCell;
}

bool placementToolOn(const TLLIB_SYMBOLOGYDIALOG& s)
{
    return (s.featureType == FEATURE_TYPE_NOTE ? s.notePlaceTool : s.dimensionPlaceTool) != 0;
}
}  // namespace

int fteDim_updateDialog(MSDialog* dialog)
{
    if (!dialog)
        return TLLIB_ERROR;
    TLLIB_SYMBOLOGYDIALOG& s = symbologyDialog;
    keepRangeSwitches(dialog, s);
    for (const RangeItem& item : RANGE_ITEMS)
        showItems(dialog, item.type, item.id, s.*item.range != 0);

    gSettings.dialog.feature.iTextSizeLock = textSizeLock(s);
    redrawItems(dialog, DITEM_Generic, ITEM_SIZE_LOCK);
    mdlDialog_itemsSynch(dialog);

    for (int id : ALWAYS_ENABLED)
        enableItems(dialog, DITEM_ToggleButton, id, true);
    enableItems(dialog, DITEM_Text, ITEM_PLACEMENT_KEYIN, !placementToolOn(s));
    for (const ValueItem& item : VALUE_ITEMS)
        showItems(dialog, item.type, item.id, s.*item.check != 0);
    showItems(dialog, DITEM_Text, 36685, s.annotationScaleOverrideToggle && s.annotationScaleToggle);

    const bool anyCell = showTerminators(dialog, s);
    if (!anyCell)
        s.symbology.dimTermCellScale = 0;
    enableItems(dialog, DITEM_ToggleButton, ITEM_UNIFORM_CELL_SCALE, anyCell);
    return TLLIB_ERROR;
}
