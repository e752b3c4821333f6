// draftByRangesHooks: the draft-by-ranges dialog and its size entry.
#include "draftByRangesHooks.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "commandNumbers.h"
#include "comSymb.h"
#include "comSymbMatch.h"
#include "comSymbPickers.h"
#include "dialog.h"
#include "draft.h"
#include "draftTypes.h"
#include "feature.h"
#include "featureKeyin.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlLevel.h"
#include "mdlModelRef.h"
#include "mdlTextStyleActive.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlComboBox.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlDimActive.h"
#include "tlDimStyle.h"
#include "tlLevel.h"
#include "tlLineStyle.h"
#include "tlMath.h"
#include "tlParams.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlText.h"
#include "tlTextStyle.h"
#include "tools.h"

namespace {
constexpr int HINT_LIMIT = 56;
constexpr int ACTIVE_PARAM_FONT = 7;
constexpr int CELL_SCALE_DECIMALS = 5;
// Replaces each ", " of a range list in a message, so that the members stand on lines of their
// own: "1, 2, 3" is shown as "1 or", "2 or" and "3".
constexpr TChar RANGE_SEPARATOR[] = u" or\n ";

using Text = std::u16string;

DRAFT_SETTINGS& draft() { return gSettings.dialog.draft; }
BYRANGES_SETTINGS& ranges() { return gSettings.dialog.draft.byRanges; }

// Looked up by id on each call instead of being held as a pointer between messages. The result may
// be null when the id is not in the tree, so callers test it before they read any settings.
TLLIB_SYMBOLOGYFEATURE* activeFeature()
{
    return feature_getById(gSettings.featureTableRoot, draft().iActiveFeatureID);
}

// Master units to UORs. A model that reports zero or less counts as 1.0, because the callers
// divide by this value as well as multiply by it.
double uorsPerMaster()
{
    double uors = mdlModelRef_getUorPerMaster(mdlModelRef_getActive());
    return uors > 0 ? uors : 1.0;
}

Text format(const TChar* text, double value)
{
    TChar out[128] = {};
    tlTChar_snprintf(out, 127, text, value);
    return out;
}

Text format2(const TChar* text, double a, double b)
{
    TChar out[256] = {};
    tlTChar_snprintf(out, 255, text, a, b);
    return out;
}

// The search resumes behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again and the loop ends.
void replaceAll(Text& text, const Text& what, const Text& with)
{
    for (size_t at = text.find(what); at != Text::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

bool isTextLike(int type)
{
    return type == FEATURE_TYPE_TEXT || type == FEATURE_TYPE_DIMENSION || type == FEATURE_TYPE_NOTE;
}
// How the drawing scale acts on a cell, as the code below applies it: mode 0 switches the scale
// on, mode 1 switches both it and the actual-size display off, and mode 2 leaves it to the
// apply-drawing-scale toggle.
int cellScaleMode(const TLLIB_SYMBOLOGYFEATURE* f) { return f->settings.symbology.cellDraftScaleMode; }

// ---- size entry -----------------------------------------------------------------------------

// The factors of a size entry: f for the key-in, g for a text check, h the
// divisor of a typed text size, e for restored values and range texts.
struct SizeFactors
{
    double f, g, h, e;
    double activeScale;
    const char* multiScales;
};

// Example with feature height 0.25 and both scales 10. At actual size the field shows 2.5, h = 1
// keeps it as 2.5 for the check and f = 1/10 sends 0.25. Otherwise the field shows 0.25, h = 1/10
// raises it to 2.5 for the check and f = 10/10 sends 0.25. Both displays must lead to the same
// checked and sent size, so change the two branches together.
SizeFactors sizeFactors(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    SizeFactors k{};
    double a = 1.0;
    const char* list = nullptr;
    comSymb_getActiveScale(&a, &list);
    if (a == 0.0)
        a = 1.0;
    // The scale picked in the dialog's list, which can differ from the active scale a. A scale of
    // zero counts as 1 for both, since both end up in a divisor.
    double c = ranges().dCurrentScale != 0.0 ? ranges().dCurrentScale : 1.0;
    int type = feature->settings.featureType;
    int mode = cellScaleMode(feature);
    // Decides whether the drawing scale acts on the feature at all: it does for text-like types,
    // for mode 0 cells, and for mode 2 cells while the toggle is on.
    bool scaled = isTextLike(type) ||
                  (type == FEATURE_TYPE_CELL && (mode == 0 || (mode == 2 && draft().chooseCell.iApplyDrawingScale)));
    if (ranges().iShowActualSize)
        k = {scaled ? 1.0 / a : 1.0, c, 1.0, c, a, list};
    else
        k = {c / a, c, 1.0 / c, 1.0, a, list};
    k.activeScale = a;
    // An empty list becomes null here, so that the callers need a single test to know whether
    // several scales are allowed.
    k.multiScales = list && list[0] ? list : nullptr;
    return k;
}

// One text size (height or width) of the entry.
struct TextSize
{
    // Pointers to members let enterTextSize serve height and width with one body; other is the
    // field that the scale lock overwrites with the same value.
    double BYRANGES_SETTINGS::*value;
    double BYRANGES_SETTINGS::*other;
    const char* name;              // "height" or "width"
    const TChar* single;           // "th=%lf"
    const TChar* dimensionSingle;  // "dimension text height %lf"
};
// featureSize recognises the height by the address of this object. Pass HEIGHT itself by
// reference; a copy of it would be taken for the width.
const TextSize HEIGHT{&BYRANGES_SETTINGS::dTextHeight, &BYRANGES_SETTINGS::dTextWidth, "height", u"th=%lf",
                      u"dimension text height %lf"};
const TextSize WIDTH{&BYRANGES_SETTINGS::dTextWidth, &BYRANGES_SETTINGS::dTextHeight, "width", u"tw=%lf",
                     u"dimension text width %lf"};

struct TextFeatureSize
{
    double value;
    bool checked;
    bool rangeOn;
    const char* range;
};

// Collects the values one size is checked against. Dimensions have their own size and check
// toggle, while the range toggle and range list are the same fields for every type.
TextFeatureSize featureSize(const TLLIB_SYMBOLOGYFEATURE* f, const TextSize& size)
{
    const TLLIB_SYMBOLOGYDIALOG& s = f->settings;
    bool height = &size == &HEIGHT;
    bool dimension = s.featureType == FEATURE_TYPE_DIMENSION;
    TextFeatureSize out{};
    if (dimension) {
        out.value = height ? s.symbology.dimTextHeight : s.symbology.dimTextWidth;
        out.checked = height ? s.dimTextHeightToggle : s.dimTextWidthToggle;
    } else {
        out.value = height ? s.symbology.textHeight : s.symbology.textWidth;
        out.checked = height ? s.textHeightToggle : s.textWidthToggle;
    }
    out.rangeOn = height ? s.textHeightRangeToggle : s.textWidthRangeToggle;
    out.range = height ? s.textHeightRange : s.textWidthRange;
    return out;
}

Text fromUors(double uors)
{
    TChar text[128] = {};
    tlString_fromUors(text, uors, false, 1);
    return text;
}

// The range list with its members scaled by e, as working units, each
// ", " made into the range separator.
Text scaledRangeText(const char* range, double e, bool workingUnits)
{
    TChar buffer[512] = {};
    // At most 255 units are copied into the zeroed buffer, which keeps the text terminated and
    // leaves the upper half free for members that grow when they are scaled.
    Text list = tlConv_fromNarrow(range);
    list.copy(buffer, std::min<size_t>(list.size(), 255));
    tlStringAsList_fixedScaleDoubleRange(buffer, 255, e, workingUnits);
    Text out = buffer;
    replaceAll(out, u", ", RANGE_SEPARATOR);
    return out;
}

// Tells the user why a size was refused; it changes no field, as enterTextSize does that
// afterwards. typed and fs.value are in master units and are turned into UORs for display. A
// feature with a range lists its members multiplied by k.e, the factor of the current display, and
// one without a range names the single required size.
void rejectTextSize(const TLLIB_SYMBOLOGYFEATURE* f, const TextSize& size, const TextFeatureSize& fs, double typed,
                    const SizeFactors& k)
{
    double u = uorsPerMaster();
    Text typedText = fromUors(typed * u);
    Text name = tlConv_fromNarrow(size.name);
    Text message;
    int box = MSGBOX_INFO;
    if (fs.rangeOn) {
        message = u"The text " + name + u" '" + typedText + u"' is not within the allowed range of:\n " +
                  scaledRangeText(fs.range, k.e, true);
        if (k.multiScales)
            message += u"\nat allowed scales of: " + tlConv_fromNarrow(k.multiScales);
        // The range list and the scale list can both be long, so this message is cut to 511 units
        // before it is shown.
        message = tlConv_cutAt(message, 511);
        box = MSGBOX_ERROR;
    } else if (k.multiScales)
        message = u"The entered text " + name + u" '" + typedText + u"' does not match the required " + name +
                  u" of '" + fromUors(fs.value * u) + u"' at any of the allowed scales:\n " +
                  tlConv_fromNarrow(k.multiScales);
    else
        message = u"The entered text " + name + u" '" + typedText + u"' does not match the required " + name +
                  u" of '" + fromUors(fs.value * u) + u"'.";
    tlDialog_openMessageBox(box, message.c_str(), MSGBOX_ICON_Warning);
}

// Handles a typed height or width: check it, put the feature's own size back if it fails, then
// send the result to the host. A size whose check toggle is off is left alone and nothing is sent.
// The field is in UORs and multiplied by the display scale, so it has to be reduced before it can
// be compared.
void enterTextSize(const TLLIB_SYMBOLOGYFEATURE* f, const TextSize& size)
{
    TextFeatureSize fs = featureSize(f, size);
    if (!fs.checked)
        return;
    SizeFactors k = sizeFactors(f);
    double u = uorsPerMaster();
    BYRANGES_SETTINGS& r = ranges();
    // Brings the field to master units at full scale. With 1000 UORs per master unit and a current
    // scale of 10, a field of 250 gives 250 / 1000 / 0.1 = 2.5 when actual size is off, and a
    // field of 2500 gives 2500 / 1000 / 1 = 2.5 when it is on.
    double typed = r.*size.value / u / k.h;
    Text range = fs.rangeOn ? tlConv_fromNarrow(fs.range) : Text();
    Text multi = k.multiScales ? tlConv_fromNarrow(k.multiScales) : Text();
    DgnModelRef* model = mdlModelRef_getActive();
    // Sizes are compared in UORs, as the range list is read.
    if (!comSymb_matchTwoDoublesInRangeWithMultiScale(
            typed * u, fs.value * u, fs.rangeOn ? range.c_str() : nullptr, k.g, k.multiScales ? multi.c_str() : nullptr,
            comSymb_getGlobalErrorUors(), tools_getErrorScale(model), nullptr, true, nullptr, model)) {
        rejectTextSize(f, size, fs, typed, k);
        // The feature's size replaces the refused one, multiplied by k.e so that it suits the
        // current display. The code then runs on, so a refused entry still sends a key-in, now
        // with the restored size.
        r.*size.value = u * fs.value * k.e;
    }
    // Computed after the check, so that it carries the accepted or the restored size. A field of
    // 2500 at actual size with 1000 UORs per master unit and an active scale of 10 gives 2500 *
    // 0.1 / 1000 = 0.25.
    double v = r.*size.value * k.f / u;
    bool dimension = f->settings.featureType == FEATURE_TYPE_DIMENSION;
    Text keyin;
    // With the lock on, both fields take the same size and both go out in one key-in text, split
    // at the ";". With it off, just the size that was typed is sent.
    if (r.iScaleLock) {
        r.*size.other = r.*size.value;
        keyin = format2(dimension ? u"dimension text width %lf;dimension text height %lf" : u"tw=%lf;th=%lf", v, v);
    } else
        keyin = format(dimension ? size.dimensionSingle : size.single, v);
    draft_callFeatureKeyin(keyin.c_str(), f->id);
}

// One cell scale axis of the entry.
struct CellAxis
{
    int axis;
    const char* letter;
};

// The counterpart of enterTextSize for one cell axis (0 = X, 1 = Y, 2 = Z). Cell scales are plain
// ratios, so no UOR conversion takes place, and the check uses k.e, the factor by which the
// displayed value was multiplied. An axis whose check toggle is off is ignored.
void enterCellScale(const TLLIB_SYMBOLOGYFEATURE* f, int axis)
{
    const TLLIB_SYMBOLOGYDIALOG& s = f->settings;
    const int32_t checks[3] = {s.cellScaleXToggle, s.cellScaleYToggle, s.cellScaleZToggle};
    const int32_t rangeOn[3] = {s.cellScaleXRangeToggle, s.cellScaleYRangeToggle, s.cellScaleZRangeToggle};
    const char* const rangeList[3] = {s.cellScaleXRange, s.cellScaleYRange, s.cellScaleZRange};
    static const TChar* const LETTERS[3] = {u"X", u"Y", u"Z"};
    if (!checks[axis])
        return;
    SizeFactors k = sizeFactors(f);
    BYRANGES_SETTINGS& r = ranges();
    // Steps from x to y or z by the axis number, which requires DPoint3d to hold the three as
    // consecutive doubles.
    double* scale = &r.cellScalePtS.x + axis;
    double featureScale = s.symbology.cellScale[axis];
    Text range = rangeOn[axis] ? tlConv_fromNarrow(rangeList[axis]) : Text();
    Text multi = k.multiScales ? tlConv_fromNarrow(k.multiScales) : Text();
    DgnModelRef* model = mdlModelRef_getActive();
    if (!comSymb_matchTwoDoublesInRangeWithMultiScale(
            *scale, featureScale, rangeOn[axis] ? range.c_str() : nullptr, k.e, k.multiScales ? multi.c_str() : nullptr,
            comSymb_getGlobalErrorUors(), tools_getErrorScale(model), nullptr, false, nullptr, model)) {
        // A feature without a range for this axis has one permitted value, which is shown in place
        // of the list.
        Text allowed = rangeOn[axis] ? scaledRangeText(rangeList[axis], k.e, false) : format(u"%.3lf", featureScale);
        replaceAll(allowed, u", ", RANGE_SEPARATOR);
        TChar text[1200] = {};
        tlTChar_snprintf(text, 1199, u"The cell %s scale '%lf' is not within the allowed range of '%s'.", LETTERS[axis],
                         *scale, allowed.c_str());
        Text message = text;
        if (k.multiScales && r.iShowActualSize)
            message += u"\n" + format(u"at the current scale of %.3lf", r.dCurrentScale);
        tlDialog_openMessageBox(MSGBOX_INFO, message.c_str(), MSGBOX_ICON_Warning);
        *scale = k.e * featureScale;
    }
    // The lock spreads the scale after the check, so a refused entry spreads the restored value to
    // the other axes and not the typed one.
    if (r.iScaleLock)
        r.cellScalePtS.x = r.cellScalePtS.y = r.cellScalePtS.z = *scale;
    TChar keyin[1024] = {};
    const double values[3] = {r.cellScalePtS.x, r.cellScalePtS.y, r.cellScalePtS.z};
    // The values of all three axes are handed over together with their check toggles, even when
    // one axis was typed. k.f takes the displayed scales to those the host is to use.
    featureKeyin_getActiveCellScaleKeyin(keyin, s.cellUsage, values, CELL_SCALE_DECIMALS, s.cellScaleXToggle != 0,
                                         s.cellScaleYToggle != 0, s.cellScaleZToggle != 0, k.f);
    draft_callFeatureKeyin(keyin, f->id);
}

int itemIdOf(const DialogItemMessage* m) { return m->dialogItemP ? m->dialogItemP->id : 0; }

}  // namespace

// ---- the dialog -------------------------------------------------------------------------------

int draftByRangesHooks_close() { return dialog_closeIfOpen(DRAFT_BYRANGES_DIALOG_ID); }

// Needs both the global switch and the feature's own toggle. With the switch off the feature is
// not looked up, and without an active feature the answer is false.
bool draftByRangesHooks_isFeatureDraftByRanges()
{
    if (!gSettings.config.bDraftByRanges)
        return false;
    TLLIB_SYMBOLOGYFEATURE* feature = activeFeature();
    return feature && feature->settings.draftByRangesToggle;
}

// Builds the bracketed hint beside a size field. A null or empty range gives an empty hint. The
// scaling call reports in cut whether members were dropped to keep within HINT_LIMIT, and the
// dropped part is marked: "1, 2" with a positive cut becomes "(1, 2...)".
void draftByRanges_buildHint(char* hint, size_t capacity, const char* range, double scale, bool workingUnits)
{
    if (!hint || capacity == 0)
        return;
    hint[0] = '\0';
    if (!range || !range[0])
        return;
    // A range field holds at most 255 units of digits and separators (a cut
    // never splits a character); the rest of the buffer is the room the
    // scaled range may grow into.
    char buffer[512] = {};
    tlString_copyNA(buffer, range, 255);
    int cut = tlStringAsList_fixedScaleDoubleRangeA(buffer, HINT_LIMIT, scale, workingUnits);
    std::string text = std::string("(") + buffer + (cut > 0 ? "..." : "") + ")";
    draft_copyField(hint, capacity, text.c_str());
}

// scale must be the factor the size fields are currently multiplied by, otherwise the hints and
// the values beside them would be at different scales. Cell ranges are ratios, hence false; text
// sizes are lengths, hence true for working units.
void draftByRanges_updateHintsByScale(const TLLIB_SYMBOLOGYFEATURE* f, double scale)
{
    if (!f)
        return;
    BYRANGES_SETTINGS& r = ranges();
    const TLLIB_SYMBOLOGYDIALOG& s = f->settings;
    draftByRanges_buildHint(r.cCellScaleXHintA, sizeof(r.cCellScaleXHintA), s.cellScaleXRange, scale, false);
    draftByRanges_buildHint(r.cCellScaleYHintA, sizeof(r.cCellScaleYHintA), s.cellScaleYRange, scale, false);
    draftByRanges_buildHint(r.cCellScaleZHintA, sizeof(r.cCellScaleZHintA), s.cellScaleZRange, scale, false);
    draftByRanges_buildHint(r.cTextHeightHintA, sizeof(r.cTextHeightHintA), s.textHeightRange, scale, true);
    draftByRanges_buildHint(r.cTextWidthHintA, sizeof(r.cTextWidthHintA), s.textWidthRange, scale, true);
}

// Expects the height in master units and already free of the display scale, since it goes into the
// key-in as it is. The active feature's id decides which rules draft_callFeatureKeyin applies.
int draftByRanges_sendTextHeightCmd(double height, bool dimension)
{
    Text keyin = format(dimension ? u"dimension text height %lf" : u"th=%lf", height);
    return draft_callFeatureKeyin(keyin.c_str(), draft().iActiveFeatureID);
}

int draftByRanges_sendTextWidthCmd(double width, bool dimension)
{
    Text keyin = format(dimension ? u"dimension text width %lf" : u"tw=%lf", width);
    return draft_callFeatureKeyin(keyin.c_str(), draft().iActiveFeatureID);
}

// Sends the dialog's font and text sizes to the host again, for use after something else may have
// set them. An empty font name leaves the active font alone. Without a feature, or for one of type
// FEATURE_TYPE_ANY, the font is all that is set.
int draftByRangesHooks_resetActive(const TLLIB_SYMBOLOGYFEATURE* f)
{
    BYRANGES_SETTINGS& r = ranges();
    Text font = tlConv_fromNarrow(r.cTextFontNameA);
    if (!font.empty())
        tlParams_setActiveUInteger(UInt32(tlText_getFontNumFromName(font.c_str())), ACTIVE_PARAM_FONT);
    if (!f || f->settings.featureType == FEATURE_TYPE_ANY)
        return TLLIB_SUCCESS;
    bool dimension = f->settings.featureType == FEATURE_TYPE_DIMENSION;
    double divisor = uorsPerMaster();
    // At actual size the fields are multiplied by the scale, which has to come out again: 2500
    // with 1000 UORs per master unit and an active scale of 10 gives 2500 / 10000 = 0.25.
    if (r.iShowActualSize)
        divisor *= comSymb_getActiveScale() != 0.0 ? comSymb_getActiveScale() : 1.0;
    draftByRanges_sendTextHeightCmd(r.dTextHeight / divisor, dimension);
    draftByRanges_sendTextWidthCmd(r.dTextWidth / divisor, dimension);
    return TLLIB_SUCCESS;
}

// Fits the dialog to the items arrangeItems shows for the type. A mode 1 cell gets the lower
// height of 156, as its scale list and actual-size toggle are hidden. Sizes are in dialog units
// and converted to pixels; the origin stays, so the window changes at its right and bottom edges.
void draftByRangesHooks_resize(MSDialog* dialog, const TLLIB_SYMBOLOGYFEATURE* f)
{
    if (!dialog || !f)
        return;
    int type = f->settings.featureType;
    int width = 222, height = 90;
    if (isTextLike(type))
        width = height = 240;
    else if (type == FEATURE_TYPE_CELL) {
        width = 240;
        height = cellScaleMode(f) == 1 ? 156 : 204;
    }
    BSIRect extent = dialog->extent;
    extent.corner.x = extent.origin.x + mdlDialog_toPixels(dialog, width);
    extent.corner.y = extent.origin.y + mdlDialog_toPixels(dialog, height);
    mdlWindow_extentSet(dialog, &extent);
}

// Item function of the typed size fields. Messages other than a state change are handed back as
// not understood, so that the host can treat them itself.
void draftByRangesHooks_general(DialogItemMessage* m)
{
    if (!m)
        return;
    if (m->messageType != DITEM_MESSAGE_STATECHANGED) {
        m->msgUnderstood = false;
        return;
    }
    m->msgUnderstood = true;
    // Leaving a field without changing it ends here, so no check runs and no key-in is sent.
    if (!m->u.stateChanged.changed)
        return;
    if (TLLIB_SYMBOLOGYFEATURE* f = activeFeature())
        switch (itemIdOf(m)) {
        case DRAFTITEM_BYRANGES_TEXT_HEIGHT: enterTextSize(f, HEIGHT); break;
        case DRAFTITEM_BYRANGES_TEXT_WIDTH: enterTextSize(f, WIDTH); break;
        case DRAFTITEM_BYRANGES_CELL_X: enterCellScale(f, 0); break;
        case DRAFTITEM_BYRANGES_CELL_Y: enterCellScale(f, 1); break;
        case DRAFTITEM_BYRANGES_CELL_Z: enterCellScale(f, 2); break;
        default: break;
        }
    // Redraws the items from their fields, because an entry may have restored a refused value or,
    // with the lock on, changed its neighbours.
    mdlDialog_itemsSynch(m->db);
}

namespace {
// One item of the dialog shown or hidden, enabled or disabled.
void setItem(MSDialog* dialog, int itemId, bool shown, bool enabled)
{
    for (DialogItem* item : dialog->items)
        if (item->id == itemId) {
            if (shown)
                mdlDialog_itemShow(dialog, item->itemIndex);
            else
                mdlDialog_itemHide(dialog, item->itemIndex, false);
            mdlDialog_itemSetEnabledState(dialog, item->itemIndex, enabled, false);
            return;
        }
}

void enableItem(MSDialog* dialog, int itemId, bool enabled)
{
    for (DialogItem* item : dialog->items)
        if (item->id == itemId) {
            mdlDialog_itemSetEnabledState(dialog, item->itemIndex, enabled, false);
            return;
        }
}

// Moves an item vertically and keeps its height: an item from 100 to 120 moved to row 150 ends at
// 170. If its extent cannot be read, it stays where it is.
void moveToRow(MSDialog* dialog, int itemId, int row)
{
    for (DialogItem* item : dialog->items)
        if (item->id == itemId) {
            BSIRect extent{};
            if (mdlDialog_itemGetExtent(&extent, dialog, item->itemIndex) != SUCCESS)
                return;
            int height = extent.corner.y - extent.origin.y;
            extent.origin.y = row;
            extent.corner.y = row + height;
            mdlDialog_itemSetExtent(dialog, item->itemIndex, &extent);
            return;
        }
}

// Which items the feature's type and switches show and enable.
void arrangeItems(MSDialog* dialog, const TLLIB_SYMBOLOGYFEATURE* f)
{
    const TLLIB_SYMBOLOGYDIALOG& s = f->settings;
    int type = s.featureType;
    bool textLike = isTextLike(type);
    bool cell = type == FEATURE_TYPE_CELL;
    int mode = cellScaleMode(f);
    bool apply = draft().chooseCell.iApplyDrawingScale != 0;
    bool lock = s.scaleLock != 0;
    // These four pickers are shown for every type, but are usable only where the feature gives a
    // range to choose from; otherwise they just display the feature's value.
    setItem(dialog, DRAFTITEM_BYRANGES_LEVEL, true, s.levelRangeToggle);
    setItem(dialog, DRAFTITEM_BYRANGES_COLOUR, true, s.colourRangeToggle);
    setItem(dialog, DRAFTITEM_BYRANGES_STYLE, true, s.lineStyleRangeToggle);
    setItem(dialog, DRAFTITEM_BYRANGES_WEIGHT, true, s.weightRangeToggle);
    setItem(dialog, DRAFTITEM_BYRANGES_DIMSTYLE, type == FEATURE_TYPE_DIMENSION || type == FEATURE_TYPE_NOTE,
            s.dimStyleRangeToggle);
    setItem(dialog, DRAFTITEM_BYRANGES_TEXTSTYLE, textLike, s.textStyleRangeToggle);
    // The font picker is for texts whose font is their own. A dimension, or a feature with
    // dimFontToggle set, takes its font from the dimension settings, as
    // draftByRangesHooks_initialiseFeature does when it fills the name.
    bool dimensionFont = type == FEATURE_TYPE_DIMENSION || s.dimFontToggle;
    setItem(dialog, DRAFTITEM_BYRANGES_FONT, !dimensionFont && type == FEATURE_TYPE_TEXT, s.fontRangeToggle);
    setItem(dialog, DRAFTITEM_BYRANGES_TEXT_HEIGHT, textLike, s.textHeightRangeToggle || lock);
    setItem(dialog, DRAFTITEM_BYRANGES_TEXT_WIDTH, textLike, s.textWidthRangeToggle || lock);
    setItem(dialog, DRAFTITEM_BYRANGES_TEXT_HEIGHT_HINT, textLike && s.textHeightRangeToggle, true);
    setItem(dialog, DRAFTITEM_BYRANGES_TEXT_WIDTH_HINT, textLike && s.textWidthRangeToggle, true);
    const int32_t cellRanges[3] = {s.cellScaleXRangeToggle, s.cellScaleYRangeToggle, s.cellScaleZRangeToggle};
    for (int axis = 0; axis < 3; ++axis) {
        // Reaches the Y and Z items by adding the axis to the X id, so the three field ids, and
        // likewise the three hint ids, must stay consecutive and in that order.
        setItem(dialog, DRAFTITEM_BYRANGES_CELL_X + axis, cell, cellRanges[axis] || lock);
        setItem(dialog, DRAFTITEM_BYRANGES_CELL_X_HINT + axis, cell && cellRanges[axis], true);
    }
    // Whether the scale list and the actual-size toggle appear. A mode 1 cell has neither. A mode
    // 2 cell without the drawing scale applied loses the list and keeps the toggle greyed.
    // Text-like features have both, and of the remaining types only FEATURE_TYPE_ANY can have the
    // list.
    bool list = true, toggleShown = true, toggleEnabled = true;
    if (cell) {
        if (mode == 1)
            list = toggleShown = false;
        else if (mode != 0 && !apply)
            list = toggleEnabled = false;
    } else if (!textLike)
        list = type == FEATURE_TYPE_ANY && mode != 1;
    setItem(dialog, DRAFTITEM_BYRANGES_SCALE_LIST, list, true);
    setItem(dialog, DRAFTITEM_BYRANGES_ACTUAL_SIZE, toggleShown, toggleEnabled);
    if (cell) {
        moveToRow(dialog, DRAFTITEM_BYRANGES_ACTUAL_SIZE, 150);
        moveToRow(dialog, DRAFTITEM_BYRANGES_APPLY_DRAWING_SCALE, 174);
        moveToRow(dialog, DRAFTITEM_BYRANGES_ANNOTATION_SCALE, 174);
        moveToRow(dialog, DRAFTITEM_BYRANGES_SCALE_LIST, 177);
        moveToRow(dialog, DRAFTITEM_BYRANGES_SCALE_LOCK, 99);
    }
    bool sized = cell || textLike;
    // A lock demanded by the feature greys the toggle, so the user cannot change it here. The
    // annotation scale toggle follows its own lock in the same way.
    setItem(dialog, DRAFTITEM_BYRANGES_SCALE_LOCK, sized, !lock);
    setItem(dialog, DRAFTITEM_BYRANGES_ANNOTATION_SCALE, sized, !s.annotationScaleLockToggle);
    setItem(dialog, DRAFTITEM_BYRANGES_APPLY_DRAWING_SCALE, cell && mode != 0 && mode != 1, cell && mode == 2);
}
}  // namespace

// Loads the active feature into the dialog: the scale switches first, then the fields, the items
// and hints, and last the pickers. Each stage reads what the one before it set. Returns
// TLLIB_ERROR when the dialog is not open or there is no active feature; an open dialog is still
// redrawn in that case.
int draftByRangesHooks_initialiseFeature()
{
    MSDialog* dialog = mdlDialog_find(DRAFT_BYRANGES_DIALOG_ID, nullptr);
    TLLIB_SYMBOLOGYFEATURE* f = dialog ? activeFeature() : nullptr;
    if (!f) {
        if (dialog)
            mdlDialog_itemsSynch(dialog);
        return TLLIB_ERROR;
    }
    BYRANGES_SETTINGS& r = ranges();
    const TLLIB_SYMBOLOGYDIALOG& s = f->settings;
    const ELEMENT_SYMBOLOGY& y = s.symbology;
    int type = s.featureType;
    // The switches are settled before factor is computed, because a mode that does not scale the
    // cell also turns the actual-size display off and so makes the factor 1.
    if (type == FEATURE_TYPE_CELL || type == FEATURE_TYPE_ANY) {
        int mode = cellScaleMode(f);
        if (mode == 1)
            draft().chooseCell.iApplyDrawingScale = r.iShowActualSize = 0;
        else if (mode == 0)
            draft().chooseCell.iApplyDrawingScale = 1;
        else if (!draft().chooseCell.iApplyDrawingScale)
            r.iShowActualSize = 0;
    }
    double factor = r.iShowActualSize ? r.dCurrentScale : 1.0;
    if (factor == 0.0)
        factor = 1.0;
    draft_copyField(r.cLevelNameA, sizeof(r.cLevelNameA), y.levelName);
    draft_copyField(r.cDisplayLevelNameA, sizeof(r.cDisplayLevelNameA), y.levelName);
    // The signed form matters: draftByRangesHooks_rebuildV8SymbologyByLevel compares colour and
    // weight with -1 to see whether they follow the level.
    r.iColour = int32_t(y.colour);
    r.iWeight = int32_t(y.weight);
    draft_copyField(r.cLineStyleNameA, sizeof(r.cLineStyleNameA), y.lineStyle);
    draft_copyField(r.cDimStyleNameA, sizeof(r.cDimStyleNameA), y.dimStyle);
    draft_copyField(r.cTextStyleNameA, sizeof(r.cTextStyleNameA), y.textStyle);
    bool dimensionFont = type == FEATURE_TYPE_DIMENSION || s.dimFontToggle;
    draft_copyField(r.cTextFontNameA, sizeof(r.cTextFontNameA), dimensionFont ? y.dimFont : y.fontName);
    double u = uorsPerMaster();
    if (type == FEATURE_TYPE_TEXT) {
        // The fields hold UORs at the display scale: height 0.25 with 1000 UORs per master unit
        // gives 250, or 2500 at actual size with a current scale of 10.
        r.dTextHeight = u * y.textHeight * factor;
        r.dTextWidth = u * y.textWidth * factor;
    } else if (type == FEATURE_TYPE_DIMENSION || type == FEATURE_TYPE_NOTE) {
        r.dTextHeight = u * y.dimTextHeight * factor;
        r.dTextWidth = u * y.dimTextWidth * factor;
    }
    r.cellScalePtS = DPoint3d{y.cellScale[0] * factor, y.cellScale[1] * factor, y.cellScale[2] * factor};
    // Records the factor now contained in the size fields. rescale divides by it to get from one
    // scale to another, so any code that multiplies the fields must update it as well.
    draft().dByRangesDisplayScale = factor;
    arrangeItems(dialog, f);
    draftByRanges_updateHintsByScale(f, factor);
    UInt32 levelId = 0;
    DgnModelRef* owner = nullptr;
    Text levelName = tlConv_fromNarrow(r.cLevelNameA);
    // If the level is not found, owner may still be null; the rebuild then uses the active model
    // for the pickers that depend on the level.
    tlLevel_getIdFromNameExt(&levelId, levelName.c_str(), mdlModelRef_getActive(), &owner, true, true);
    // Has to follow the filling of the fields, since the rebuild looks at the colour, line style
    // and weight in them to decide which pickers to build again.
    draftByRangesHooks_rebuildV8SymbologyByLevel(mdlModelRef_getActive(), owner, &levelId, r.cLevelNameA);
    draftByRangesHooks_resize(dialog, f);
    mdlDialog_itemsSynch(dialog);
    return TLLIB_SUCCESS;
}

void draftByRangesHooks_dialog(DialogMessage* m)
{
    if (!m)
        return;
    switch (m->messageType) {
    case DIALOG_MESSAGE_CREATE:
        m->msgUnderstood = true;
        draftByRangesHooks_resize(m->db, activeFeature());
        break;
    case DIALOG_MESSAGE_INIT: m->msgUnderstood = true; break;
    default: m->msgUnderstood = false; break;
    }
}

// ---- the scale list and the pickers ------------------------------------------------------------

namespace {
constexpr int ACTIVE_PARAM_COLOUR = 1;
constexpr int ACTIVE_PARAM_STYLE = 3;
constexpr int ACTIVE_PARAM_WEIGHT = 4;
constexpr int ACTIVE_PARAM_STYLE_NAME = 44;
constexpr int ACTIVE_PARAM_TEXTSTYLE = 73;

struct Picker
{
    int itemId;
    int kind;
    bool activeModel;  // filled for the active model, else for the model that holds the level
};
// Ties each picker item to its kind. Items not listed here, such as the scale list and the
// toggles, get null from pickerOf and are handled separately in draftByRangesHooks_comboBox.
const Picker PICKERS[] = {
    {DRAFTITEM_BYRANGES_LEVEL, COMSYMBPICKER_LEVEL, true},
    {DRAFTITEM_BYRANGES_COLOUR, COMSYMBPICKER_COLOUR, false},
    {DRAFTITEM_BYRANGES_STYLE, COMSYMBPICKER_STYLE, false},
    {DRAFTITEM_BYRANGES_WEIGHT, COMSYMBPICKER_WEIGHT, false},
    {DRAFTITEM_BYRANGES_DIMSTYLE, COMSYMBPICKER_DIMSTYLE, false},
    {DRAFTITEM_BYRANGES_TEXTSTYLE, COMSYMBPICKER_TEXTSTYLE, true},
    {DRAFTITEM_BYRANGES_FONT, COMSYMBPICKER_FONT, false},
};

const Picker* pickerOf(int itemId)
{
    for (const Picker& p : PICKERS)
        if (p.itemId == itemId)
            return &p;
    return nullptr;
}

// The level of cLevelNameA: its id and the model that holds it.
bool findLevel(UInt32* id, DgnModelRef** owner)
{
    Text name = tlConv_fromNarrow(ranges().cLevelNameA);
    *owner = mdlModelRef_getActive();
    return tlLevel_getIdFromNameExt(id, name.c_str(), mdlModelRef_getActive(), owner, true, true) == TLLIB_SUCCESS;
}

// Fills one picker and then filters it by the feature. The order matters, as the filter works on
// the entries just built. When the level of cLevelNameA is not found, null is passed for the level
// id instead of a zero that could be read as an id.
int buildPicker(MSDialog* dialog, const Picker& p, const TLLIB_SYMBOLOGYFEATURE* f)
{
    UInt32 levelId = 0;
    DgnModelRef* owner = nullptr;
    bool found = findLevel(&levelId, &owner);
    DgnModelRef* model = p.activeModel || !owner ? mdlModelRef_getActive() : owner;
    int status = fteHooks_buildV8SymbologyPickers(dialog, p.itemId, nullptr, model, p.kind, true,
                                                  p.kind == COMSYMBPICKER_FONT ? 2 : 1, found ? &levelId : nullptr);
    draftByRangesHooks_filterV8SymbologyPickers(dialog, p.itemId, p.kind, f, ranges().cLevelNameA);
    return status;
}

bool containsByLevel(const char* list) { return list && std::strstr(list, "ByLevel"); }

Text comboText(RawItemHdr* combo)
{
    WString text;
    if (!combo || !combo->value.GetAsText(text))
        return Text();
    return Text(text.c_str());
}

// The text of the entry the user picked: the picker's current entry as it
// is shown (a host list gives the combo box the entry's number as its
// value), else what the combo box holds.
Text pickedText(RawItemHdr* combo)
{
    TChar text[1024] = {};
    if (combo && mdlDialog_comboBoxGetCurrentIndex(combo) >= 0 &&
        tlComboBox_getDisplayText(combo, text, 0) == TLLIB_SUCCESS)
        return text;
    return comboText(combo);
}

// The pickers whose access string names a text: a pick leaves there the
// entry's text.
void keepPickedText(int itemId, RawItemHdr* combo)
{
    comSymbPickers_keepPickedText(ranges(),
                                  {DRAFTITEM_BYRANGES_LEVEL, DRAFTITEM_BYRANGES_STYLE, DRAFTITEM_BYRANGES_DIMSTYLE,
                                   DRAFTITEM_BYRANGES_TEXTSTYLE, DRAFTITEM_BYRANGES_FONT},
                                  itemId, combo);
}

// The pick in the scale list or the apply-drawing-scale toggle: the sizes
// move to the new scale and go to the host again.
void rescale(MSDialog* dialog, const TLLIB_SYMBOLOGYFEATURE* f, int itemId, int actualBefore)
{
    BYRANGES_SETTINGS& r = ranges();
    double& display = draft().dByRangesDisplayScale;
    double a = comSymb_getActiveScale();
    if (a == 0.0)
        a = 1.0;
    double c = r.dCurrentScale != 0.0 ? r.dCurrentScale : 1.0;
    bool cell = f->settings.featureType == FEATURE_TYPE_CELL;
    bool applyToggle = itemId == DRAFTITEM_BYRANGES_APPLY_DRAWING_SCALE && cell;
    if (applyToggle && !draft().chooseCell.iApplyDrawingScale) {
        r.iShowActualSize = 0;
        if (DialogItem* list = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ComboBox, DRAFTITEM_BYRANGES_SCALE_LIST, 0))
            mdlDialog_itemHide(dialog, list->itemIndex, false);
        // Without the drawing scale the cell's own scales are to be sent unchanged. This choice of
        // a makes the factor in the cell key-in below 1 in both cases: 1 / 1 if actual size was
        // on, c / c if it was off.
        a = actualBefore ? 1.0 : c;
        if (!actualBefore)
            display = 1.0;
    } else if (!applyToggle && !r.iShowActualSize)
        display = 1.0;
    double n = r.iShowActualSize ? c : 1.0;
    // Takes the old display scale out of the fields and puts the new one in, in a single step. A
    // recorded scale of zero is treated as 1.
    double factor = display != 0.0 ? n / display : n;
    r.dTextWidth *= factor;
    r.dTextHeight *= factor;
    r.cellScalePtS.x *= factor;
    r.cellScalePtS.y *= factor;
    r.cellScalePtS.z *= factor;
    draftByRanges_updateHintsByScale(f, n);
    display = n;
    // A cell's sizes can be shown at actual size only while the drawing
    // scale is applied to it.
    if (cell)
        enableItem(dialog, DRAFTITEM_BYRANGES_ACTUAL_SIZE, draft().chooseCell.iApplyDrawingScale != 0);
    // Takes the displayed sizes to those sent. At actual size c is already in the fields, so only
    // the active scale is divided out; otherwise c has to be added: 0.25 * 20 / 10 = 0.5.
    double e = r.iShowActualSize ? 1.0 / a : c / a;
    double u = uorsPerMaster();
    int type = f->settings.featureType;
    if (type == FEATURE_TYPE_TEXT || type == FEATURE_TYPE_NOTE || type == FEATURE_TYPE_DIMENSION) {
        Text keyin = format2(type == FEATURE_TYPE_DIMENSION ? u"dimension text width %lf;dimension text height %lf"
                                                            : u"tw=%lf;th=%lf",
                             e * r.dTextWidth / u, e * r.dTextHeight / u);
        draft_callFeatureKeyin(keyin.c_str(), f->id);
    } else if (cell) {
        TChar keyin[1024] = {};
        const double values[3] = {r.cellScalePtS.x, r.cellScalePtS.y, r.cellScalePtS.z};
        featureKeyin_getActiveCellScaleKeyin(keyin, f->settings.cellUsage, values, CELL_SCALE_DECIMALS,
                                             f->settings.cellScaleXToggle != 0, f->settings.cellScaleYToggle != 0,
                                             f->settings.cellScaleZToggle != 0, (actualBefore ? 1.0 : c) / a);
        draft_callFeatureKeyin(keyin, f->id);
    }
    mdlDialog_itemsSynch(dialog);
}

// Switches the fields between the two displays: with a scale of 10, 0.25 becomes 2.5 and back. No
// key-in is sent, because only the way the size is shown changes. It multiplies without looking at
// the recorded scale, so it must run once for each change of the toggle.
void showActualSize(MSDialog* dialog, const TLLIB_SYMBOLOGYFEATURE* f)
{
    BYRANGES_SETTINGS& r = ranges();
    double c = r.dCurrentScale != 0.0 ? r.dCurrentScale : 1.0;
    double factor = r.iShowActualSize ? c : 1.0 / c;
    r.dTextWidth *= factor;
    r.dTextHeight *= factor;
    r.cellScalePtS.x *= factor;
    r.cellScalePtS.y *= factor;
    r.cellScalePtS.z *= factor;
    draft().dByRangesDisplayScale = r.iShowActualSize ? c : 1.0;
    draftByRanges_updateHintsByScale(f, draft().dByRangesDisplayScale);
    mdlDialog_itemsSynch(dialog);
}

// The level: active, and the dimension level for dimensions and notes.
void pickLevel(RawItemHdr* item, const TLLIB_SYMBOLOGYFEATURE* f)
{
    BYRANGES_SETTINGS& r = ranges();
    int type = f->settings.featureType;
    bool dimension = type == FEATURE_TYPE_DIMENSION;
    char name[512] = {};
    std::string display = tlConv_toNarrow(pickedText(item));
    comSymb_setLevelNameFromDisplayName(item, name, display.c_str());
    draft_copyField(r.cLevelNameA, sizeof(r.cLevelNameA), name);
    UInt32 id = 0;
    DgnModelRef* owner = nullptr;
    if (!findLevel(&id, &owner))
        return;
    mdlLevel_setActive(id);
    if (dimension || type == FEATURE_TYPE_NOTE)
        tlDim_setActiveDimLevel(id, false);
    // Entries that stand for the level's own colour, style or weight depend on the level, so those
    // pickers must follow the new one.
    draftByRangesHooks_rebuildV8SymbologyByLevel(mdlModelRef_getActive(), owner, &id, r.cLevelNameA);
}

// The colour: active, the text colour for texts and notes, the dimension colour.
void pickColour(RawItemHdr* item, const TLLIB_SYMBOLOGYFEATURE* f)
{
    BYRANGES_SETTINGS& r = ranges();
    int type = f->settings.featureType;
    bool dimension = type == FEATURE_TYPE_DIMENSION;
    UInt32 colour = 0;
    Text text = pickedText(item);
    // A text that is not a colour ends the pick here, before the field or any active setting is
    // touched.
    if (tlSymb_getColourFromString(&colour, nullptr, text.c_str()) != TLLIB_SUCCESS)
        return;
    r.iColour = int32_t(colour);
    tlParams_setActiveUInteger(colour, ACTIVE_PARAM_COLOUR);
    if (type == FEATURE_TYPE_TEXT || type == FEATURE_TYPE_NOTE)
        mdlDialog_cmdNumberQueue(false, CMD_TEXT_COLOUR, format(u"%.0lf", double(int32_t(colour))).c_str(), 0);
    if (dimension)
        tlDim_setActiveDimColour(colour, true);
}

// The line style: a custom style by name, else by number (and for dimensions).
void pickStyle(RawItemHdr* item, const TLLIB_SYMBOLOGYFEATURE* f)
{
    BYRANGES_SETTINGS& r = ranges();
    bool dimension = f->settings.featureType == FEATURE_TYPE_DIMENSION;
    Text text = pickedText(item);
    std::string narrow = tlConv_toNarrow(text);
    draft_copyField(r.cLineStyleNameA, sizeof(r.cLineStyleNameA), narrow.c_str());
    if (tlSymb_isCustomLineStyle(narrow.c_str()))
        tlParams_setActiveChar(narrow.c_str(), ACTIVE_PARAM_STYLE_NAME);
    else {
        int number = tlLineStyle_getNumberFromName(text.c_str(), mdlModelRef_getActive(), false);
        tlParams_setActiveInteger(number, ACTIVE_PARAM_STYLE);
        if (dimension)
            tlDim_setActiveDimLineStyle(number, true);
    }
}

// The weight: active, and the dimension weight for dimensions.
void pickWeight(RawItemHdr* item, const TLLIB_SYMBOLOGYFEATURE* f)
{
    BYRANGES_SETTINGS& r = ranges();
    bool dimension = f->settings.featureType == FEATURE_TYPE_DIMENSION;
    UInt32 weight = 0;
    Text text = pickedText(item);
    if (tlSymb_getWeightFromString(&weight, text.c_str()) != TLLIB_SUCCESS)
        return;
    r.iWeight = int32_t(weight);
    tlParams_setActiveUInteger(weight, ACTIVE_PARAM_WEIGHT);
    if (dimension)
        tlDim_setActiveDimWeight(weight, true);
}

// The dimension style by name.
void pickDimStyle()
{
    BYRANGES_SETTINGS& r = ranges();
    Text name = tlConv_fromNarrow(r.cDimStyleNameA);
    tlDim_setDimStyleByName(name.c_str());
}

// The text style (placing only), then the rest of the feature's key-in after its
// "textstyle active" command.
void pickTextStyle(const TLLIB_SYMBOLOGYFEATURE* f)
{
    BYRANGES_SETTINGS& r = ranges();
    bool dimension = f->settings.featureType == FEATURE_TYPE_DIMENSION;
    // Anything but DRAFT_CMD_PLACE stops here, so conforming elements does not change the active
    // text style.
    if (draft().iActiveCmdType != 0)
        return;
    Text name = tlConv_fromNarrow(r.cTextStyleNameA);
    if (dimension)
        tlDimStyle_setActiveTextStyle(name.c_str(), mdlModelRef_getActive(), true);
    else {
        TextStyleOverrideFlags flags{f->settings.symbology.styleOverrides};
        tlTextStyle_setActiveByName(name.c_str(), &flags, mdlModelRef_getActive(), true);
        tlParams_setActiveChar(r.cTextStyleNameA, ACTIVE_PARAM_TEXTSTYLE);
    }
    std::string keyin = f->settings.keyin;
    // Only the copy used for searching is lowered. It is changed byte by byte and keeps its
    // length, so a position found in it also holds in keyin, whose own case is what gets sent.
    std::string lower = keyin;
    for (char& ch : lower)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    // Finds what follows the style command: "textstyle active A;th=1;tw=2" leaves "th=1;tw=2". A
    // key-in without the command, or with nothing after it, sends nothing.
    size_t at = lower.find("textstyle active ");
    size_t next = at == std::string::npos ? std::string::npos : keyin.find(';', at);
    if (next != std::string::npos) {
        size_t from = next + 1;
        // Key-in texts may break the line after a ";"; that one newline is not part of the next
        // command.
        if (from < keyin.size() && keyin[from] == '\n')
            ++from;
        Text rest = tlConv_fromNarrow(keyin.substr(from).c_str());
        if (!rest.empty())
            draft_callFeatureKeyin(rest.c_str(), f->id);
    }
    // Comes last, so that the font and sizes shown in the dialog take effect over those set by the
    // style and by the rest of the key-in.
    draftByRangesHooks_resetActive(f);
}

// The font by its number.
void pickFont()
{
    BYRANGES_SETTINGS& r = ranges();
    Text font = tlConv_fromNarrow(r.cTextFontNameA);
    tlParams_setActiveUInteger(UInt32(tlText_getFontNumFromName(font.c_str())), ACTIVE_PARAM_FONT);
}

// Applies a pick, already in its field, to the host's active settings.
void applyPick(int itemId, RawItemHdr* item, const TLLIB_SYMBOLOGYFEATURE* f)
{
    switch (itemId) {
    case DRAFTITEM_BYRANGES_LEVEL: pickLevel(item, f); break;
    case DRAFTITEM_BYRANGES_COLOUR: pickColour(item, f); break;
    case DRAFTITEM_BYRANGES_STYLE: pickStyle(item, f); break;
    case DRAFTITEM_BYRANGES_WEIGHT: pickWeight(item, f); break;
    case DRAFTITEM_BYRANGES_DIMSTYLE: pickDimStyle(); break;
    case DRAFTITEM_BYRANGES_TEXTSTYLE: pickTextStyle(f); break;
    case DRAFTITEM_BYRANGES_FONT: pickFont(); break;
    default: break;
    }
}
}  // namespace

// Builds the rows of the scale list and, as a side effect, resets the current and the display
// scale to the active one. The caller gives the model to the combo box and must destroy it when
// the item goes, as draftByRangesHooks_comboBox does.
ListModel* draftByRanges_buildScaleList()
{
    double active = 1.0;
    const char* list = nullptr;
    comSymb_getActiveScale(&active, &list);
    ranges().dCurrentScale = active;
    draft().dByRangesDisplayScale = active;
    ListModel* model = mdlListModel_create(1);
    if (list && list[0]) {
        std::string members = list;
        int row = 0;
        for (size_t start = 0; start <= members.size();) {
            // Splits the list at ", " into one row per member: "1, 2.5, 10" gives rows 0 to 2. The
            // step of 2 is the length of the separator.
            size_t end = members.find(", ", start);
            std::string member = members.substr(start, end == std::string::npos ? std::string::npos : end - start);
            Text wide = tlConv_fromNarrow(member.c_str());
            draftByRanges_insertMultiscaleStringToListModel(model, wide.c_str(), row++, 0);
            if (end == std::string::npos)
                break;
            start = end + 2;
        }
    } else
        draftByRanges_insertMultiscaleStringToListModel(model, format(u"%.5lf", active).c_str(), 0, 0);
    return model;
}

// Rebuilds the level picker, then those of colour, line style and weight that can follow the
// level. The level picker is filled for activeModel, the others for the model that holds the
// level, or activeModel when levelModel is null. The status returned is that of the last picker
// built, so an earlier failure does not show in it.
int draftByRangesHooks_rebuildV8SymbologyByLevel(DgnModelRef* activeModel, DgnModelRef* levelModel, UInt32* levelId,
                                                 const char* levelName)
{
    MSDialog* dialog = mdlDialog_find(DRAFT_BYRANGES_DIALOG_ID, nullptr);
    TLLIB_SYMBOLOGYFEATURE* f = activeFeature();
    if (!dialog || !f)
        return TLLIB_ERROR;
    BYRANGES_SETTINGS& r = ranges();
    const TLLIB_SYMBOLOGYDIALOG& s = f->settings;
    int status = fteHooks_buildV8SymbologyPickers(dialog, DRAFTITEM_BYRANGES_LEVEL, nullptr, activeModel,
                                                  COMSYMBPICKER_LEVEL, true, 1, levelId);
    draftByRangesHooks_filterV8SymbologyPickers(dialog, DRAFTITEM_BYRANGES_LEVEL, COMSYMBPICKER_LEVEL, f, levelName);
    DgnModelRef* model = levelModel ? levelModel : activeModel;
    // A picker is rebuilt when its current value follows the level or its range offers "ByLevel";
    // otherwise its entries do not depend on the level and are kept.
    struct ByLevel
    {
        int itemId, kind;
        bool rebuild;
    } byLevel[] = {
        {DRAFTITEM_BYRANGES_COLOUR, COMSYMBPICKER_COLOUR,
         r.iColour == -1 || (s.colourRangeToggle && containsByLevel(s.colourRange))},
        {DRAFTITEM_BYRANGES_STYLE, COMSYMBPICKER_STYLE,
         comSymb_isByLevel(tlConv_fromNarrow(r.cLineStyleNameA).c_str()) || containsByLevel(s.lineStyleRange)},
        {DRAFTITEM_BYRANGES_WEIGHT, COMSYMBPICKER_WEIGHT, r.iWeight == -1 || containsByLevel(s.weightRange)},
    };
    for (const ByLevel& b : byLevel)
        if (b.rebuild) {
            status = fteHooks_buildV8SymbologyPickers(dialog, b.itemId, nullptr, model, b.kind, true, 1, levelId);
            draftByRangesHooks_filterV8SymbologyPickers(dialog, b.itemId, b.kind, f, levelName);
        }
    return status;
}

// Item function of the pickers, the scale list and the two scale toggles. It fills them on
// creation, frees their lists on destruction, loads the feature once all items exist, and sends a
// changed state on to the matching handler.
void draftByRangesHooks_comboBox(DialogItemMessage* m)
{
    if (!m)
        return;
    m->msgUnderstood = true;
    MSDialog* dialog = m->db;
    int itemId = itemIdOf(m);
    RawItemHdr* item = m->dialogItemP ? m->dialogItemP->rawItemP : nullptr;
    TLLIB_SYMBOLOGYFEATURE* f = activeFeature();
    switch (m->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (itemId == DRAFTITEM_BYRANGES_SCALE_LIST)
            mdlDialog_comboBoxSetListModelP(item, draftByRanges_buildScaleList());
        else if (const Picker* p = pickerOf(itemId); p && f)
            buildPicker(dialog, *p, f);
        break;
    case DITEM_MESSAGE_DESTROY:
        if (itemId == DRAFTITEM_BYRANGES_SCALE_LIST) {
            ListModel* model = mdlDialog_comboBoxGetListModelP(item);
            // The list is taken off the combo box before it is destroyed, so that the item is not
            // left pointing at freed memory.
            mdlDialog_comboBoxSetListModelP(item, nullptr);
            if (model)
                mdlListModel_destroy(model, true);
        } else if (pickerOf(itemId))
            tlComboBox_setListModel(dialog, item, nullptr, pickerOf(itemId)->kind, false, 1, nullptr);
        break;
    case DITEM_MESSAGE_ALLCREATED:
        // The message comes for each item; tying the work to the level item makes it run once,
        // when all the items it shows, hides and moves exist.
        if (itemId == DRAFTITEM_BYRANGES_LEVEL) {
            draftByRangesHooks_initialiseFeature();
            // draftByRanges_buildScaleList left the active scale here. This sets the factor that
            // fits the actual-size switch, also when there was no feature and the initialisation
            // returned early.
            draft().dByRangesDisplayScale = ranges().iShowActualSize ? ranges().dCurrentScale : 1.0;
        }
        break;
    case DITEM_MESSAGE_STATECHANGED: {
        if (!m->u.stateChanged.changed || !f)
            break;
        // Read before mdlDialog_itemSetState stores the new state, because rescale needs the
        // switch as it was while the present sizes were shown.
        int actualBefore = ranges().iShowActualSize;
        mdlDialog_itemSetState(nullptr, dialog, m->itemIndex);
        // Must come before applyPick: the handlers for dimension style, text style and font read
        // the pick from its field and not from the item.
        keepPickedText(itemId, item);
        if (itemId == DRAFTITEM_BYRANGES_SCALE_LIST) {
            // A result of zero does no harm to the arithmetic that follows, since rescale,
            // showActualSize and sizeFactors each take a current scale of zero as 1.
            ranges().dCurrentScale = tlTChar_atof(comboText(item).c_str());
            rescale(dialog, f, itemId, actualBefore);
        } else if (itemId == DRAFTITEM_BYRANGES_APPLY_DRAWING_SCALE)
            rescale(dialog, f, itemId, actualBefore);
        else if (itemId == DRAFTITEM_BYRANGES_ACTUAL_SIZE)
            showActualSize(dialog, f);
        else
            applyPick(itemId, item, f);
        break;
    }
    default: m->msgUnderstood = false; break;
    }
}
