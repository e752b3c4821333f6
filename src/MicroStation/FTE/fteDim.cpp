/*
 * Brings a dialog's items in step with the shared symbologyDialog settings: what is shown, what is
 * enabled and which switches may stay on. The single entry point first clears range switches whose
 * conditions fail, then shows or hides items from tables that pair an item type and id with a
 * settings field. The helpers search the dialog and its nested tab pages for matching items, so a
 * table row whose item is absent from a dialog simply has no effect. Data also flows back: range
 * switches, the text-size lock and the cell scale flag are written as well as read.
 */
#include "fteDim.h"

#include <cmath>
#include <cstdint>

#include "featureTypes.h"
#include "fteItemIds.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlTypes.h"

namespace {
// Two sizes count as equal within this tolerance (master units).
constexpr double SIZE_TOLERANCE = 0.001;

// Every item of the dialog and its tab pages, in order.
template <typename Visit>
void forEachItem(MSDialog* dialog, Visit&& visit)
{
    // Depth-first walk: an item is visited before the items on its own tab pages. Entries that are
    // null or have no raw item are skipped together with their pages.
    for (DialogItem* item : dialog->items) {
        RawItemHdr* raw = item ? item->rawItemP : nullptr;
        if (!raw)
            continue;
        // The visitor gets the dialog that directly holds the item, which for a tab page is the
        // page and not the outer dialog. Item indexes must be used with that owner.
        visit(dialog, raw);
        // The visitor is passed on as an lvalue and not forwarded, because the same callable is
        // used again for the following items and pages.
        for (auto& page : raw->tabPages)
            forEachItem(page.get(), visit);
    }
}

void showItems(MSDialog* dialog, int type, int id, bool shown)
{
    // The walk doesn't stop at the first match, so an item repeated on several pages is changed on
    // each of them. Type and id must both match.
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
    // Pointer to the settings field, so that keepRange can read the rule and clear any switch
    // without a case for each.
    int32_t TLLIB_SYMBOLOGYDIALOG::*range;
    int toggle;
    bool allowed;
};

// Works in one direction: a forbidden switch is cleared and its toggle disabled, while an allowed
// one keeps its value and only has its toggle enabled. Allowing a range again therefore doesn't
// bring back a switch cleared earlier.
void keepRange(MSDialog* dialog, TLLIB_SYMBOLOGYDIALOG& s, const RangeRule& rule)
{
    if (!rule.allowed)
        s.*rule.range = 0;
    enableItems(dialog, DITEM_ToggleButton, rule.toggle, rule.allowed);
}

// Must run before the range items are shown, since their visibility is read from the switches
// cleared here. The dimension style rule applies to every feature type; the others apply only to
// dimensions or notes, and for other types those switches are left as they are.
void keepRangeSwitches(MSDialog* dialog, TLLIB_SYMBOLOGYDIALOG& s)
{
    const bool dimension = s.featureType == FEATURE_TYPE_DIMENSION;
    const bool note = s.featureType == FEATURE_TYPE_NOTE;
    keepRange(dialog, s,
              {&TLLIB_SYMBOLOGYDIALOG::dimStyleRangeToggle, FTEITEM_DIM_STYLE_RANGE_TOGGLE, s.dimStyleToggle != 0});
    if (dimension) {
        // With the scale lock on, checking either text size allows a range on both. For example,
        // scaleLock 1, height checked and width unchecked gives width 0 || (1 && 1), so the width
        // range is allowed too; with scaleLock 0 it would be cleared.
        const bool locked = s.scaleLock != 0;
        keepRange(
            dialog, s,
            {&TLLIB_SYMBOLOGYDIALOG::textStyleRangeToggle, FTEITEM_TEXT_STYLE_RANGE_TOGGLE, s.textStyleToggle != 0});
        keepRange(dialog, s,
                  {&TLLIB_SYMBOLOGYDIALOG::fontRangeToggle, FTEITEM_FONT_RANGE_TOGGLE, s.dimFontToggle != 0});
        keepRange(dialog, s,
                  {&TLLIB_SYMBOLOGYDIALOG::textWidthRangeToggle, FTEITEM_TEXT_WIDTH_RANGE_TOGGLE,
                   s.dimTextWidthToggle || (locked && s.dimTextHeightToggle)});
        keepRange(dialog, s,
                  {&TLLIB_SYMBOLOGYDIALOG::textHeightRangeToggle, FTEITEM_TEXT_HEIGHT_RANGE_TOGGLE,
                   s.dimTextHeightToggle || (locked && s.dimTextWidthToggle)});
    }
    // Notes use their own height check, and here the scale lock alone is enough to allow the
    // height range.
    if (note)
        keepRange(dialog, s,
                  {&TLLIB_SYMBOLOGYDIALOG::textHeightRangeToggle, FTEITEM_TEXT_HEIGHT_RANGE_TOGGLE,
                   s.textHeightToggle || s.scaleLock});
}

// The range items shown with their switches.
struct RangeItem
{
    int type;
    int id;
    int32_t TLLIB_SYMBOLOGYDIALOG::*range;
};
// Rows may share a switch: a text item and its pick button appear and disappear together.
const RangeItem RANGE_ITEMS[] = {
    {DITEM_Text, FTEITEM_DIM_STYLE_RANGE, &TLLIB_SYMBOLOGYDIALOG::dimStyleRangeToggle},
    {DITEM_PushButton, FTEITEM_DIM_STYLE_RANGE_PICK, &TLLIB_SYMBOLOGYDIALOG::dimStyleRangeToggle},
    {DITEM_Text, FTEITEM_TEXT_STYLE_RANGE, &TLLIB_SYMBOLOGYDIALOG::textStyleRangeToggle},
    {DITEM_PushButton, FTEITEM_TEXT_STYLE_RANGE_PICK, &TLLIB_SYMBOLOGYDIALOG::textStyleRangeToggle},
    {DITEM_Text, FTEITEM_FONT_RANGE, &TLLIB_SYMBOLOGYDIALOG::fontRangeToggle},
    {DITEM_Text, FTEITEM_TEXT_WIDTH_RANGE, &TLLIB_SYMBOLOGYDIALOG::textWidthRangeToggle},
    {DITEM_Text, FTEITEM_TEXT_HEIGHT_RANGE, &TLLIB_SYMBOLOGYDIALOG::textHeightRangeToggle},
};

// The comparison is strict and absolute: 2.5 and 2.5005 count as equal, 2.5 and 2.502 don't.
bool sameSize(double a, double b) { return std::fabs(a - b) < SIZE_TOLERANCE; }

// Gives 1 only when both text sizes of the current feature type are checked and equal within the
// tolerance. An unchecked size or another feature type gives 0, whatever the stored sizes are.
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
const int ALWAYS_ENABLED[] = {FTEITEM_DIM_STYLE_TOGGLE,
                              FTEITEM_LEVEL_TOGGLE,
                              FTEITEM_COLOUR_TOGGLE,
                              FTEITEM_STYLE_TOGGLE,
                              FTEITEM_WEIGHT_TOGGLE,
                              FTEITEM_DIM_TEXT_STYLE_TOGGLE,
                              FTEITEM_STACK_OFFSET_TOGGLE,
                              FTEITEM_EXTENSION_LINES_TOGGLE,
                              FTEITEM_EXTENSION_OFFSET_TOGGLE,
                              FTEITEM_EXTENSION_EXTENSION_TOGGLE,
                              FTEITEM_EXTENSION_STYLE_TOGGLE,
                              FTEITEM_EXTENSION_COLOUR_TOGGLE,
                              FTEITEM_EXTENSION_WEIGHT_TOGGLE,
                              FTEITEM_TERMINATOR_ORIENTATION_TOGGLE,
                              FTEITEM_ARROW_HEAD_TOGGLE,
                              FTEITEM_DIM_JUSTIFICATION_TOGGLE,
                              FTEITEM_DIM_FRAME_TOGGLE,
                              FTEITEM_TERMINATOR_WIDTH_TOGGLE,
                              FTEITEM_TERMINATOR_HEIGHT_TOGGLE,
                              FTEITEM_MINIMUM_LEADER_TOGGLE,
                              FTEITEM_DIM_TEXT_ORIENTATION_TOGGLE,
                              FTEITEM_DIM_FONT_TOGGLE,
                              FTEITEM_DIM_TEXT_WIDTH_TOGGLE,
                              FTEITEM_DIM_TEXT_HEIGHT_TOGGLE,
                              FTEITEM_DIM_TEXT_COLOUR_TOGGLE,
                              FTEITEM_LEFT_MARGIN_TOGGLE,
                              FTEITEM_LOWER_MARGIN_TOGGLE,
                              FTEITEM_DIM_TEXT_WEIGHT_TOGGLE};

// A value item and the check switch that shows it.
struct ValueItem
{
    int type;
    int id;
    int32_t TLLIB_SYMBOLOGYDIALOG::*check;
};
// Each row depends on a single switch. An item that needs more than one condition can't be
// expressed here and is handled in fteDim_updateDialog.
const ValueItem VALUE_ITEMS[] = {
    {DITEM_Text, FTEITEM_STACK_OFFSET, &TLLIB_SYMBOLOGYDIALOG::stackOffsetToggle},
    {DITEM_ComboBox, FTEITEM_LEVEL, &TLLIB_SYMBOLOGYDIALOG::levelToggle},
    {DITEM_ComboBox, FTEITEM_COLOUR, &TLLIB_SYMBOLOGYDIALOG::colourToggle},
    {DITEM_ComboBox, FTEITEM_STYLE, &TLLIB_SYMBOLOGYDIALOG::lineStyleToggle},
    {DITEM_ComboBox, FTEITEM_WEIGHT, &TLLIB_SYMBOLOGYDIALOG::weightToggle},
    {DITEM_OptionButton, FTEITEM_EXTENSION_LINES, &TLLIB_SYMBOLOGYDIALOG::extensionLinesToggle},
    {DITEM_Text, FTEITEM_EXTENSION_OFFSET, &TLLIB_SYMBOLOGYDIALOG::extensionOffsetToggle},
    {DITEM_Text, FTEITEM_EXTENSION_EXTENSION, &TLLIB_SYMBOLOGYDIALOG::extensionExtensionToggle},
    {DITEM_ComboBox, FTEITEM_EXTENSION_STYLE, &TLLIB_SYMBOLOGYDIALOG::extensionStyleToggle},
    {DITEM_ComboBox, FTEITEM_EXTENSION_COLOUR, &TLLIB_SYMBOLOGYDIALOG::extensionColourToggle},
    {DITEM_ComboBox, FTEITEM_EXTENSION_WEIGHT, &TLLIB_SYMBOLOGYDIALOG::extensionWeightToggle},
    {DITEM_OptionButton, FTEITEM_TERMINATOR_ORIENTATION, &TLLIB_SYMBOLOGYDIALOG::terminatorFitToggle},
    {DITEM_OptionButton, FTEITEM_ARROW_HEAD, &TLLIB_SYMBOLOGYDIALOG::arrowHeadToggle},
    {DITEM_Text, FTEITEM_TERMINATOR_WIDTH, &TLLIB_SYMBOLOGYDIALOG::terminatorWidthToggle},
    {DITEM_Text, FTEITEM_TERMINATOR_HEIGHT, &TLLIB_SYMBOLOGYDIALOG::terminatorHeightToggle},
    {DITEM_Text, FTEITEM_MINIMUM_LEADER, &TLLIB_SYMBOLOGYDIALOG::minimumLeaderToggle},
    {DITEM_ComboBox, FTEITEM_TERMINATOR_COLOUR, &TLLIB_SYMBOLOGYDIALOG::terminatorColourToggle},
    {DITEM_ComboBox, FTEITEM_TERMINATOR_WEIGHT, &TLLIB_SYMBOLOGYDIALOG::terminatorWeightToggle},
    {DITEM_ComboBox, FTEITEM_TERMINATOR_STYLE, &TLLIB_SYMBOLOGYDIALOG::terminatorStyleToggle},
    {DITEM_OptionButton, FTEITEM_DIM_TEXT_ORIENTATION, &TLLIB_SYMBOLOGYDIALOG::textOrientationToggle},
    {DITEM_OptionButton, FTEITEM_DIM_TEXT_LOCATION, &TLLIB_SYMBOLOGYDIALOG::textLocationToggle},
    {DITEM_OptionButton, FTEITEM_DIM_JUSTIFICATION, &TLLIB_SYMBOLOGYDIALOG::dimJustificationToggle},
    {DITEM_OptionButton, FTEITEM_DIM_FRAME, &TLLIB_SYMBOLOGYDIALOG::textFrameToggle},
    {DITEM_OptionButton, FTEITEM_NOTE_FRAME, &TLLIB_SYMBOLOGYDIALOG::notesTextFrameToggle},
    {DITEM_Text, FTEITEM_LEFT_MARGIN, &TLLIB_SYMBOLOGYDIALOG::leftMarginToggle},
    {DITEM_Text, FTEITEM_LOWER_MARGIN, &TLLIB_SYMBOLOGYDIALOG::lowerMarginToggle},
    {DITEM_ComboBox, FTEITEM_DIM_FONT, &TLLIB_SYMBOLOGYDIALOG::dimFontToggle},
    {DITEM_Text, FTEITEM_DIM_TEXT_HEIGHT, &TLLIB_SYMBOLOGYDIALOG::dimTextHeightToggle},
    {DITEM_Text, FTEITEM_DIM_TEXT_WIDTH, &TLLIB_SYMBOLOGYDIALOG::dimTextWidthToggle},
    {DITEM_ComboBox, FTEITEM_DIM_TEXT_COLOUR, &TLLIB_SYMBOLOGYDIALOG::dimTextColourToggle},
    {DITEM_ComboBox, FTEITEM_DIM_TEXT_WEIGHT, &TLLIB_SYMBOLOGYDIALOG::dimTextWeightToggle},
    {DITEM_ComboBox, FTEITEM_DIM_STYLE, &TLLIB_SYMBOLOGYDIALOG::dimStyleToggle},
    {DITEM_ComboBox, FTEITEM_TEXT_STYLE, &TLLIB_SYMBOLOGYDIALOG::textStyleToggle},
    {DITEM_OptionButton, FTEITEM_ANNOTATION_SCALE_OVERRIDE, &TLLIB_SYMBOLOGYDIALOG::annotationScaleOverrideToggle},
};

// The five terminators: the option button of the kind shown with the
// switch, the symbol's two items while the mode is symbol (1), the cell's
// item while it is cell (2).
struct Terminator
{
    int32_t TLLIB_SYMBOLOGYDIALOG::*check;
    DIM_TERMINATOR_SYMBOL ELEMENT_SYMBOLOGY::*symbol;
    int kindItem;
    // First of three consecutive text item ids: this one and the next belong to symbol mode, the
    // third to cell mode. The ids must stay adjacent, because showTerminators reaches the others
    // by adding 1 and 2.
    int firstText;
};
const Terminator TERMINATORS[] = {
    {&TLLIB_SYMBOLOGYDIALOG::arrowSymbolToggle, &ELEMENT_SYMBOLOGY::dimArrow, FTEITEM_ARROW_TYPE, FTEITEM_ARROW_CHAR},
    {&TLLIB_SYMBOLOGYDIALOG::strokeSymbolToggle, &ELEMENT_SYMBOLOGY::dimStroke, FTEITEM_STROKE_TYPE,
     FTEITEM_STROKE_CHAR},
    {&TLLIB_SYMBOLOGYDIALOG::originSymbolToggle, &ELEMENT_SYMBOLOGY::dimOrigin, FTEITEM_ORIGIN_TYPE,
     FTEITEM_ORIGIN_CHAR},
    {&TLLIB_SYMBOLOGYDIALOG::dotSymbolToggle, &ELEMENT_SYMBOLOGY::dimDot, FTEITEM_DOT_TYPE, FTEITEM_DOT_CHAR},
    {&TLLIB_SYMBOLOGYDIALOG::noteSymbolToggle, &ELEMENT_SYMBOLOGY::dimNote, FTEITEM_NOTE_TYPE, FTEITEM_NOTE_CHAR},
};
constexpr int TERMINATOR_SYMBOL = 1;
constexpr int TERMINATOR_CELL = 2;

// Shows the terminators' items; true when one of them is a cell.
bool showTerminators(MSDialog* dialog, const TLLIB_SYMBOLOGYDIALOG& s)
{
    bool anyCell = false;
    for (const Terminator& t : TERMINATORS) {
        const bool on = s.*t.check != 0;
        // The parentheses are needed because .* binds less tightly than the member access that
        // follows it.
        const int mode = (s.symbology.*t.symbol).symbolType;
        showItems(dialog, DITEM_OptionButton, t.kindItem, on);
        showItems(dialog, DITEM_Text, t.firstText, on && mode == TERMINATOR_SYMBOL);
        showItems(dialog, DITEM_Text, t.firstText + 1, on && mode == TERMINATOR_SYMBOL);
        showItems(dialog, DITEM_Text, t.firstText + 2, on && mode == TERMINATOR_CELL);
        // A terminator left in cell mode counts only while its check is on, so an unchecked one
        // doesn't keep the uniform scale toggle enabled.
        anyCell = anyCell || (on && mode == TERMINATOR_CELL);
    }
    return anyCell;
}

// Notes have their own tool setting; every other feature type falls back to the dimension one.
bool placementToolOn(const TLLIB_SYMBOLOGYDIALOG& s)
{
    return (s.featureType == FEATURE_TYPE_NOTE ? s.notePlaceTool : s.dimensionPlaceTool) != 0;
}
}  // namespace

int fteDim_updateDialog(MSDialog* dialog)
{
    if (!dialog)
        return TLLIB_ERROR;
    // A reference to the shared settings, not a copy, so switches cleared below stay cleared for
    // other code that reads them.
    TLLIB_SYMBOLOGYDIALOG& s = symbologyDialog;
    keepRangeSwitches(dialog, s);
    for (const RangeItem& item : RANGE_ITEMS)
        showItems(dialog, item.type, item.id, s.*item.range != 0);

    // Set before the redraw of the generic lock item, so that the new value is in place when the
    // item is drawn.
    gSettings.dialog.feature.iTextSizeLock = textSizeLock(s);
    redrawItems(dialog, DITEM_Generic, FTEITEM_SIZE_LOCK);
    // Comes after keepRangeSwitches so that the items are refreshed from the corrected switches
    // and not from the ones just ruled out.
    mdlDialog_itemsSynch(dialog);

    for (int id : ALWAYS_ENABLED)
        enableItems(dialog, DITEM_ToggleButton, id, true);
    // The key-in is usable only while the placement tool setting for the feature type is zero.
    enableItems(dialog, DITEM_Text, FTEITEM_PLACEMENT_KEYIN, !placementToolOn(s));
    for (const ValueItem& item : VALUE_ITEMS)
        showItems(dialog, item.type, item.id, s.*item.check != 0);
    // Needs both switches: with the override on but the annotation scale off, the option button
    // from the table is shown and this text item stays hidden.
    showItems(dialog, DITEM_Text, FTEITEM_ANNOTATION_SCALE, s.annotationScaleOverrideToggle && s.annotationScaleToggle);

    const bool anyCell = showTerminators(dialog, s);
    // Without a checked cell terminator the flag is dropped from the settings, and choosing a cell
    // again later doesn't restore it.
    if (!anyCell)
        s.symbology.dimTermCellScale = 0;
    enableItems(dialog, DITEM_ToggleButton, FTEITEM_UNIFORM_CELL_SCALE, anyCell);
    return TLLIB_ERROR;
}
