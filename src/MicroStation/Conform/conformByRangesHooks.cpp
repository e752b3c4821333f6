// conformByRangesHooks: the conform-by-ranges dialog.
#include "conformByRangesHooks.h"

#include <cmath>
#include <cstring>
#include <string>

#include "comSymb.h"
#include "comSymbMatch.h"
#include "comSymbPickers.h"
#include "comSymbWrite.h"
#include "conformDialog.h"
#include "conformTypes.h"
#include "dialog.h"
#include "draftTypes.h"
#include "feature.h"
#include "featureSym.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "mdlParams.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlComboBox.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlLevel.h"
#include "tlMath.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tools.h"

namespace {

using Text = std::u16string;

// Decides two questions: whether an element's third cell scale counts as zero, and whether two
// drawing scales count as the same. The difference is absolute and not relative, so 50.005 matches
// 50 while 50.02 does not.
constexpr double SCALE_TOLERANCE = 0.01;
// Handed to the range scaler as its limit. It equals the 255 characters copied from a feature's
// range before scaling; the buffers hold 512 and start zeroed, so the copied text stays
// terminated.
constexpr int HINT_LIMIT = 255;
// Used in the message boxes, where each alternative of a range goes on its own line. The hints
// beside the fields keep the comma form.
constexpr TChar RANGE_SEPARATOR[] = u" or\n ";

// What the dialog's separate callbacks must share between calls. The asked pointer is borrowed: it
// is set while conformDialog_getDraftByRangesSettings runs the dialog modally and is null
// otherwise, and nothing here frees it.
struct ByRangesState
{
    // The scale in which the size fields are expressed now.
    double sizesScale = 1.0;
    // The settings asked about by conformDialog_getDraftByRangesSettings.
    const TLLIB_SYMBOLOGYDIALOG* asked = nullptr;
};

// The instance is built on first use, so it does not depend on the order in which static objects
// are initialized.
ByRangesState& state()
{
    static ByRangesState s;
    return s;
}

// Both accessors return references into the global settings, so a write through them outlives the
// callback. The items follow such a write when mdlDialog_itemsSynch is called, which is why the
// handlers end with it.
BYRANGES_SETTINGS& ranges() { return gSettings.dialog.conform.byRanges; }
CONFORM_CHOOSE_CELL& chooseCell() { return gSettings.dialog.conform.chooseCell; }

// The record's name fields are as long as the host's names, so a cut only
// shortens a name the host could not hold either (intended).
void copyField(char* out, size_t capacity, const char* text)
{
    // Clearing the whole field first removes the tail of a longer earlier name. The capacity must
    // be at least 1, because one place is kept for the terminator; null text leaves the field
    // empty.
    std::memset(out, 0, capacity);
    tlString_copyNA(out, text ? text : "", int(capacity) - 1);
}

void replaceAll(Text& text, const Text& what, const Text& with)
{
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // searched text is not replaced again. The searched text must not be empty: an empty string is
    // found at every position and the loop would not end.
    for (size_t at = text.find(what); at != Text::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

Text formatted(const TChar* pattern, double value)
{
    // The pattern must take exactly one double. A longer result is cut to fit the buffer, whose
    // last place stays zero.
    TChar out[128] = {};
    tlTChar_snprintf(out, 127, pattern, value);
    return out;
}

// The dialog is looked up at each use and no pointer is kept, so null means it is not open.
// Closing, initializing and rebuilding all test for that and do nothing without it.
MSDialog* dialog65() { return tlDialog_find(CONFORMBYRANGES_DIALOG); }

DgnModelRef* activeModel() { return mdlModelRef_getActive(); }

// Features hold text sizes in master units while the dialog holds them in UORs, and this factor
// converts between them. Falling back to 1.0 keeps sizes from collapsing to zero and keeps
// deriveCurrentScale from dividing by zero.
double uorsPerMaster()
{
    double uors = mdlModelRef_getUorPerMaster(activeModel());
    return uors > 0 ? uors : 1.0;
}

bool is3D() { return mdlModelRef_is3D(activeModel()); }

// The scale is never zero when it comes from activeScale, so callers divide by it without a test.
// An empty multiScales tells them to work with the single scale, and they pass null for the list
// to the matching calls.
struct ActiveScale
{
    double scale = 1.0;
    Text multiScales;  // empty: none
};

ActiveScale activeScale()
{
    ActiveScale a;
    const char* list = nullptr;
    comSymb_getActiveScale(&a.scale, &list);
    if (a.scale == 0.0)
        a.scale = 1.0;
    // Both conditions count: a list that is present but not switched on is ignored, and a
    // switched-on but empty list acts like none.
    if (gSettings.MultiScale && list && list[0])
        a.multiScales = tlConv_fromNarrow(list);
    return a;
}

// The feature type, with "any element" taken from the element.
int featureTypeOf(const TLLIB_SYMBOLOGYFEATURE& f)
{
    // The answer can depend on the current element: a feature for any element may act as text for
    // one element and as a cell for the next. A feature with a type of its own is returned
    // unchanged without looking at the element.
    int type = f.settings.featureType;
    if (type == FEATURE_TYPE_ANY)
        type = feature_getFeatureTypeBySym(&gSettings.errorSymbology);
    return type;
}

bool textLike(int type)
{
    return type == FEATURE_TYPE_TEXT || type == FEATURE_TYPE_DIMENSION || type == FEATURE_TYPE_NOTE;
}

// A note acts as text for a text element, as a dimension for a dimension.
int actingType(int type)
{
    // For a note feature, element type 33 gives the dimension type and element types 7 and 17 give
    // the text type. With another element it stays a note; arrangeItems then shows no size fields
    // and checkTextSize checks nothing.
    if (type != FEATURE_TYPE_NOTE)
        return type;
    UInt32 element = gSettings.errorSymbology.elmType;
    if (element == 7 || element == 17)
        return FEATURE_TYPE_TEXT;
    if (element == 33)
        return FEATURE_TYPE_DIMENSION;
    return FEATURE_TYPE_NOTE;
}

// File position 0 stands for no current element. The dialog then keeps the values it already has,
// and no candidate is taken from the conform dialog.
bool elementShown() { return gSettings.errorFilePos != 0; }

int cellCheckMode(const TLLIB_SYMBOLOGYFEATURE& f) { return f.settings.symbology.cellCheckScaleMode; }

// ---- items ----

void setItem(MSDialog* dialog, int type, int id, bool shown, bool enabled)
{
    // Visibility and enabling are set together, so nothing is left over from the feature arranged
    // before.
    tlDialog_itemVisible(dialog, id, type, shown);
    tlDialog_itemEnable(dialog, id, type, enabled);
}

int itemIdOf(const DialogItemMessage* m) { return m->dialogItemP ? m->dialogItemP->id : 0; }

// What the combo box holds (through its access string when it has one).
Text comboText(RawItemHdr* combo)
{
    // A missing combo box and a failed read both give empty text, so callers need no separate
    // error path.
    TChar text[1024] = {};
    if (!combo || tlDialog_itemGetValueChar(text, 1023, combo->ownerDialog, combo->id, DITEM_ComboBox) != TLLIB_SUCCESS)
        return Text();
    return text;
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
    // The colour and weight pickers are not in this list because their fields are numbers;
    // pickValue converts the text for those two.
    comSymbPickers_keepPickedText(gSettings.dialog.conform.byRanges,
                                  {CONFORMBYRANGES_LEVEL, CONFORMBYRANGES_STYLE, CONFORMBYRANGES_DIMSTYLE,
                                   CONFORMBYRANGES_TEXTSTYLE, CONFORMBYRANGES_FONT},
                                  itemId, combo);
}

// ---- filling the dialog ----

// Takes the element's values (sizes at the active scale).
void takeElementValues(const ActiveScale& a)
{
    // First of two steps: all fields are filled from the element here, then takeFeatureValues
    // overwrites those that fail the feature. In the other order the element would hide the
    // corrections.
    BYRANGES_SETTINGS& r = ranges();
    const ELEMENT_SYMBOLOGY& e = gSettings.errorSymbology;
    bool dimension = e.elmType == ELMTYPE_Dimension;
    copyField(r.cLevelNameA, sizeof r.cLevelNameA, e.levelName);
    copyField(r.cDisplayLevelNameA, sizeof r.cDisplayLevelNameA, e.levelName);
    r.iColour = static_cast<int32_t>(e.colour);
    char style[COMSYMB_STYLE_TEXT_SIZE] = {};
    UInt32 levelId = 0;
    Text level = tlConv_fromNarrow(e.levelName);
    // The level is looked up before the style text is made, because comSymb_getStyleAsMSString
    // takes the level's id along with the style.
    tlLevel_getIdFromName(&levelId, level.c_str(), activeModel(), false, false);
    Text lineStyle = tlConv_fromNarrow(e.lineStyle);
    comSymb_getStyleAsMSString(style, lineStyle.c_str(), static_cast<int>(levelId), activeModel());
    copyField(r.cLineStyleNameA, sizeof r.cLineStyleNameA, style);
    r.iWeight = static_cast<int32_t>(e.weight);
    copyField(r.cDimStyleNameA, sizeof r.cDimStyleNameA, e.dimStyle);
    copyField(r.cTextStyleNameA, sizeof r.cTextStyleNameA, e.textStyle);
    // A dimension element carries its text font and sizes in fields of its own, so these three
    // values come from a different place than for text.
    copyField(r.cTextFontNameA, sizeof r.cTextFontNameA, dimension ? e.dimFont : e.fontName);
    double u = uorsPerMaster();
    // Converts master units to UORs and takes out the active scale. A text width of 125 master
    // units with 1000 UORs per master unit at scale 50 gives 125 * 1000 / 50 = 2500.
    r.dTextWidth = (dimension ? e.dimTextWidth : e.textWidth) * u / a.scale;
    r.dTextHeight = (dimension ? e.dimTextHeight : e.textHeight) * u / a.scale;
    r.cellScaleX = e.cellScale[0] / a.scale;
    r.cellScaleY = e.cellScale[1] / a.scale;
    // A third scale near zero is replaced by the first one before the active scale is taken out.
    // Element scales of 50, 50, 0 at scale 50 thus become 1, 1, 1 and not 1, 1, 0.
    r.cellScaleZ = (std::fabs(e.cellScale[2]) < SCALE_TOLERANCE ? e.cellScale[0] : e.cellScale[2]) / a.scale;
}

bool failed(const SYMBOLOGY_DIFFERENCES& d, size_t flag) { return d.flags[flag] != 0; }

// Where the element fails the feature, the feature's own value.
void takeFeatureValues(const TLLIB_SYMBOLOGYFEATURE& f, const SYMBOLOGY_DIFFERENCES& d, bool& sizeFailed,
                       bool& cellFailed)
{
    // Expects takeElementValues to have run, since fields that pass are left as they are. An
    // attribute has one flag for its fixed value and one for its range; either one set counts as a
    // failure.
    BYRANGES_SETTINGS& r = ranges();
    const ELEMENT_SYMBOLOGY& s = f.settings.symbology;
    double u = uorsPerMaster();
    bool dimension = f.settings.featureType == FEATURE_TYPE_DIMENSION;
    bool lock = failed(d, COMSYMBMATCH_FLAG(scaleLock));
    if (failed(d, COMSYMBMATCH_FLAG(levelToggle)) || failed(d, COMSYMBMATCH_FLAG(levelRangeToggle))) {
        copyField(r.cLevelNameA, sizeof r.cLevelNameA, s.levelName);
        copyField(r.cDisplayLevelNameA, sizeof r.cDisplayLevelNameA, s.levelName);
    }
    if (failed(d, COMSYMBMATCH_FLAG(colourToggle)) || failed(d, COMSYMBMATCH_FLAG(colourRangeToggle)))
        r.iColour = static_cast<int32_t>(s.colour);
    if (failed(d, COMSYMBMATCH_FLAG(lineStyleToggle)) || failed(d, COMSYMBMATCH_FLAG(lineStyleRangeToggle)))
        copyField(r.cLineStyleNameA, sizeof r.cLineStyleNameA, s.lineStyle);
    if (failed(d, COMSYMBMATCH_FLAG(weightToggle)) || failed(d, COMSYMBMATCH_FLAG(weightRangeToggle)))
        r.iWeight = static_cast<int32_t>(s.weight);
    if (failed(d, COMSYMBMATCH_FLAG(dimStyleToggle)) || failed(d, COMSYMBMATCH_FLAG(dimStyleRangeToggle)))
        copyField(r.cDimStyleNameA, sizeof r.cDimStyleNameA, s.dimStyle);
    if (failed(d, COMSYMBMATCH_FLAG(textStyleToggle)) || failed(d, COMSYMBMATCH_FLAG(textStyleRangeToggle)))
        copyField(r.cTextStyleNameA, sizeof r.cTextStyleNameA, s.textStyle);
    if (failed(d, COMSYMBMATCH_FLAG(fontToggle)) || failed(d, COMSYMBMATCH_FLAG(fontRangeToggle)))
        copyField(r.cTextFontNameA, sizeof r.cTextFontNameA, dimension ? s.dimFont : s.fontName);
    // The feature's sizes are only converted to UORs. They are already free of the drawing scale,
    // which matches the element sizes that takeElementValues divided by it.
    double height = (dimension ? s.dimTextHeight : s.textHeight) * u;
    double width = (dimension ? s.dimTextWidth : s.textWidth) * u;
    bool heightFailed = failed(d, COMSYMBMATCH_FLAG(textHeightToggle)) ||
                        failed(d, COMSYMBMATCH_FLAG(textHeightRangeToggle)) ||
                        (dimension && failed(d, COMSYMBMATCH_FLAG(dimTextHeightToggle)));
    bool widthFailed = failed(d, COMSYMBMATCH_FLAG(textWidthToggle)) ||
                       failed(d, COMSYMBMATCH_FLAG(textWidthRangeToggle)) ||
                       (dimension && failed(d, COMSYMBMATCH_FLAG(dimTextWidthToggle)));
    // Height is settled before width, because under the lock the width is read back from the
    // height field. With the lock failed and a required height of 3 at 1000 UORs per master unit,
    // both fields become 3000.
    if (heightFailed) {
        r.dTextHeight = height;
        if (lock)
            r.dTextWidth = height;
    }
    if (widthFailed)
        r.dTextWidth = lock ? r.dTextHeight : width;
    // A failed lock counts as a failed size even when height and width pass. That keeps
    // deriveCurrentScale from working out a scale from these text sizes.
    sizeFailed = heightFailed || widthFailed || lock;
    double* scales[3] = {&r.cellScaleX, &r.cellScaleY, &r.cellScaleZ};
    const size_t axisFlags[3] = {COMSYMBMATCH_FLAG(cellScaleXToggle), COMSYMBMATCH_FLAG(cellScaleYToggle),
                                 COMSYMBMATCH_FLAG(cellScaleZToggle)};
    const size_t rangeFlags[3] = {COMSYMBMATCH_FLAG(cellScaleXRangeToggle), COMSYMBMATCH_FLAG(cellScaleYRangeToggle),
                                  COMSYMBMATCH_FLAG(cellScaleZRangeToggle)};
    cellFailed = false;
    // Without the lock only the failing axis is replaced. With it, a failing axis sets all three
    // scales, so if the first and third both fail, the third one's value remains.
    for (int axis = 0; axis < 3; ++axis)
        if (failed(d, axisFlags[axis]) || failed(d, rangeFlags[axis])) {
            cellFailed = true;
            if (lock)
                r.cellScaleX = r.cellScaleY = r.cellScaleZ = s.cellScale[axis];
            else
                *scales[axis] = s.cellScale[axis];
        }
}

// Which items the feature shows and enables.
void arrangeItems(MSDialog* dialog, const TLLIB_SYMBOLOGYFEATURE& f, bool sizeLockFailed)
{
    // Besides the items, this writes shared settings: the apply-drawing-scale and actual-size
    // choices for cells, and the annotation scale lock. Calling it is therefore more than a change
    // of display.
    const TLLIB_SYMBOLOGYDIALOG& s = f.settings;
    int type = actingType(featureTypeOf(f));
    bool text = type == FEATURE_TYPE_TEXT, dimension = type == FEATURE_TYPE_DIMENSION, cell = type == FEATURE_TYPE_CELL;
    bool sizes = text || dimension;
    // The four general pickers stay visible for all feature types but can be used only when the
    // feature gives a range to choose from. With a single required value there is nothing to pick.
    setItem(dialog, DITEM_ComboBox, CONFORMBYRANGES_LEVEL, true, s.levelRangeToggle);
    setItem(dialog, DITEM_ComboBox, CONFORMBYRANGES_COLOUR, true, s.colourRangeToggle);
    setItem(dialog, DITEM_ComboBox, CONFORMBYRANGES_STYLE, true, s.lineStyleRangeToggle);
    setItem(dialog, DITEM_ComboBox, CONFORMBYRANGES_WEIGHT, true, s.weightRangeToggle);
    setItem(dialog, DITEM_ComboBox, CONFORMBYRANGES_DIMSTYLE, dimension, s.dimStyleRangeToggle);
    setItem(dialog, DITEM_ComboBox, CONFORMBYRANGES_TEXTSTYLE, sizes, s.textStyleRangeToggle);
    setItem(dialog, DITEM_ComboBox, CONFORMBYRANGES_FONT, sizes, s.fontRangeToggle);
    // The size fields also open when a locked size failed, even without a range, so that the user
    // can enter a new value.
    setItem(dialog, DITEM_Text, CONFORMBYRANGES_TEXT_HEIGHT, sizes, s.textHeightRangeToggle || sizeLockFailed);
    setItem(dialog, DITEM_Text, CONFORMBYRANGES_TEXT_WIDTH, sizes, s.textWidthRangeToggle || sizeLockFailed);
    setItem(dialog, DITEM_Text, CONFORMBYRANGES_HEIGHT_HINT, sizes && s.textHeightRangeToggle, true);
    setItem(dialog, DITEM_Text, CONFORMBYRANGES_WIDTH_HINT, sizes && s.textWidthRangeToggle, true);
    const int32_t cellRanges[3] = {s.cellScaleXRangeToggle, s.cellScaleYRangeToggle, s.cellScaleZRangeToggle};
    for (int axis = 0; axis < 3; ++axis) {
        // The third axis is shown only in a 3D model. Adding the axis to the first id relies on
        // the ids for X, Y and Z following one another, for the fields and for their hints.
        bool shown = cell && (axis < 2 || is3D());
        setItem(dialog, DITEM_Text, CONFORMBYRANGES_CELL_X + axis, shown, cellRanges[axis] || sizeLockFailed);
        setItem(dialog, DITEM_Text, CONFORMBYRANGES_CELL_X_HINT + axis, shown && cellRanges[axis], true);
    }
    bool scaleList = sizes;
    bool actualEnabled = true;
    if (cell) {
        // Mode 1 switches the drawing scale off and takes the scale list away, mode 2 leaves the
        // choice to the toggle, and other modes switch it on. The toggle itself is shown in mode 2
        // only, the one mode where the user decides.
        int mode = cellCheckMode(f);
        if (mode == 1) {
            actualEnabled = false;
            chooseCell().iApplyDrawingScale = 0;
            scaleList = false;
        } else if (mode == 2) {
            scaleList = chooseCell().iApplyDrawingScale != 0;
            // Without a drawing scale there is no actual size to show, so that choice is dropped
            // along with the scale list.
            if (!scaleList)
                ranges().iShowActualSize = 0;
        } else {
            chooseCell().iApplyDrawingScale = 1;
            scaleList = true;
        }
        setItem(dialog, DITEM_ToggleButton, CONFORMBYRANGES_APPLY_DRAWING_SCALE, mode == 2, true);
    } else {
        setItem(dialog, DITEM_ToggleButton, CONFORMBYRANGES_APPLY_DRAWING_SCALE, false, false);
    }
    setItem(dialog, DITEM_ComboBox, CONFORMBYRANGES_SCALE_LIST, scaleList, true);
    tlDialog_itemEnable(dialog, CONFORMBYRANGES_ACTUAL_SIZE, DITEM_ToggleButton, actualEnabled);
    // When the feature demands the lock itself, the user may not change it. The annotation toggle
    // below follows the same rule and also needs a text-like type.
    tlDialog_itemEnable(dialog, CONFORMBYRANGES_SCALE_LOCK, DITEM_Generic, !s.scaleLock);
    tlDialog_itemEnable(dialog, CONFORMBYRANGES_ANNOTATION_LOCK, DITEM_ToggleButton,
                        textLike(type) && !s.annotationScaleToggle);
    // A feature that checks the annotation scale imposes it: any value other than 0.0 turns the
    // lock on and 0.0 turns it off. Features that do not check it leave the user's lock alone.
    if (textLike(featureTypeOf(f)) && s.annotationScaleToggle)
        mdlParams_setLock(LOCK_AnnotationScale, s.symbology.annotationScale != 0.0);
}

// The current scale from the element's size against the feature's.
void deriveCurrentScale(const TLLIB_SYMBOLOGYFEATURE& f, bool sizeFailed, bool cellFailed, const ActiveScale& a)
{
    // The fields hold element sizes with the active scale taken out, so it is multiplied back in.
    // Feature height 2.5 with 1000 UORs per master unit, active scale 50 and element height 250:
    // the field holds 5000, and 5000 / 2500 * 50 gives 100.
    BYRANGES_SETTINGS& r = ranges();
    const ELEMENT_SYMBOLOGY& s = f.settings.symbology;
    bool dimension = featureTypeOf(f) == FEATURE_TYPE_DIMENSION;
    double u = uorsPerMaster();
    double height = dimension ? s.dimTextHeight : s.textHeight, width = dimension ? s.dimTextWidth : s.textWidth;
    // A failed size now holds the feature's own value, and comparing that with the feature would
    // say nothing about the element. The earlier dCurrentScale stays in such a case.
    if (!sizeFailed && textLike(featureTypeOf(f))) {
        if (height != 0.0)
            r.dCurrentScale = r.dTextHeight / (height * u) * a.scale;
        else if (width != 0.0)
            r.dCurrentScale = r.dTextWidth / (width * u) * a.scale;
    }
    if (!cellFailed && featureTypeOf(f) == FEATURE_TYPE_CELL) {
        const double element[3] = {r.cellScaleX, r.cellScaleY, r.cellScaleZ};
        // The first axis with a nonzero feature scale decides; a zero one would be a division by
        // zero.
        for (int axis = 0; axis < 3; ++axis)
            if (s.cellScale[axis] != 0.0) {
                r.dCurrentScale = element[axis] / s.cellScale[axis] * a.scale;
                break;
            }
    }
    // With no list of allowed scales the active scale overrides whatever was worked out above.
    if (a.multiScales.empty()) {
        r.dCurrentScale = a.scale;
        return;
    }
    // A derived scale is accepted only when it is in the list. With "50, 100" and active scale 50,
    // a derived 100 is kept and actual size is switched on because it differs from the active
    // scale; a derived 73 falls back to 50.
    bool found = false;
    int count = static_cast<int>(tlStringAsList_getCount(a.multiScales.c_str(), u",", u"\"", false));
    for (int i = 0; i < count && !found; ++i) {
        TChar member[64] = {};
        tlStringAsList_getEntryToken(member, a.multiScales.c_str(), u",", u"\"", i);
        found = std::fabs(tlTChar_atof(member) - r.dCurrentScale) <= SCALE_TOLERANCE;
    }
    if (!found)
        r.dCurrentScale = a.scale;
    else if (std::fabs(r.dCurrentScale - a.scale) > SCALE_TOLERANCE)
        r.iShowActualSize = 1;
}

// ---- typed sizes ----

Text fromUors(double uors)
{
    TChar text[128] = {};
    tlString_fromUors(text, uors, false, 1);
    return text;
}

// The range list with each member scaled, ", " made the range separator.
Text scaledRange(const char* range, double scale, bool workingUnits)
{
    // The range is scaled in a local copy, so the feature's own text stays unscaled for the next
    // check.
    char buffer[512] = {};
    std::strncpy(buffer, range, 255);
    tlStringAsList_fixedScaleDoubleRangeA(buffer, HINT_LIMIT, scale, workingUnits);
    Text out = tlConv_fromNarrow(buffer);
    replaceAll(out, u", ", RANGE_SEPARATOR);
    return out;
}

// Selects which of the paired height and width fields checkTextSize works on, so that one function
// serves both; the name appears in its messages.
struct SizeItem
{
    bool height;
    const TChar* name;  // "height" or "width"
};

void checkTextSize(const TLLIB_SYMBOLOGYFEATURE& f, const SizeItem& item, double d)
{
    // Checks a typed size against the feature at scale d, where 1.0 means that sizes are shown
    // unscaled. The typed value is in UORs and the required one in master units, hence the factor
    // u wherever the two meet.
    BYRANGES_SETTINGS& r = ranges();
    const TLLIB_SYMBOLOGYDIALOG& s = f.settings;
    int type = featureTypeOf(f);
    bool dimension = type == FEATURE_TYPE_DIMENSION;
    // A note on a linear element checks no text size.
    if (type == FEATURE_TYPE_NOTE && actingType(type) == FEATURE_TYPE_NOTE)
        return;
    // A size the feature does not check is accepted as typed, and the function ends before the
    // lock is applied.
    bool checked = dimension ? (item.height ? s.dimTextHeightToggle : s.dimTextWidthToggle)
                             : (item.height ? s.textHeightToggle : s.textWidthToggle);
    if (!checked)
        return;
    double& value = item.height ? r.dTextHeight : r.dTextWidth;
    double& other = item.height ? r.dTextWidth : r.dTextHeight;
    double required = dimension ? (item.height ? s.symbology.dimTextHeight : s.symbology.dimTextWidth)
                                : (item.height ? s.symbology.textHeight : s.symbology.textWidth);
    bool rangeOn = item.height ? s.textHeightRangeToggle : s.textWidthRangeToggle;
    const char* range = item.height ? s.textHeightRange : s.textWidthRange;
    ActiveScale a = activeScale();
    double u = uorsPerMaster();
    Text rangeText = rangeOn ? tlConv_fromNarrow(range) : Text();
    DgnModelRef* model = activeModel();
    if (!comSymb_matchTwoDoublesInRangeWithMultiScale(value, required * u, rangeOn ? rangeText.c_str() : nullptr, d,
                                                      a.multiScales.empty() ? nullptr : a.multiScales.c_str(),
                                                      comSymb_getGlobalErrorUors(), tools_getErrorScale(model), nullptr,
                                                      true, nullptr, model)) {
        Text typed = fromUors(value), name = item.name;
        // The range in the message is scaled by d, so its figures are on the same scale as the
        // value the user typed.
        if (rangeOn) {
            Text message = u"The text " + name + u" '" + typed + u"' is not within the allowed range of:\n " +
                           scaledRange(range, d, true);
            if (!a.multiScales.empty() && r.iShowActualSize)
                message += formatted(u"\nat the current scale of %.3lf", r.dCurrentScale);
            tlDialog_openMessageBox(MSGBOX_ERROR, message.c_str(), MSGBOX_ICON_Warning);
        } else {
            Text message = u"The entered text " + name + u" '" + typed + u"' does not match the required " + name +
                           u" of '" + fromUors(required * u) + u"'";
            message += a.multiScales.empty() ? u"." : u" at any of the allowed scales:\n " + a.multiScales;
            tlDialog_openMessageBox(MSGBOX_INFO, message.c_str(), MSGBOX_ICON_Warning);
        }
        // A rejected entry is replaced by the feature's size at the scale shown, also when a range
        // was allowed. A required 2.5 with 1000 UORs per master unit and d = 50 gives 125000.
        value = required * u * d;
    }
    // Comes after the reset, so under the lock both fields receive the final value and not the
    // rejected one.
    if (r.iScaleLock)
        other = value;
}

void checkCellScale(const TLLIB_SYMBOLOGYFEATURE& f, int axis, double d)
{
    // The axis must be 0, 1 or 2, as it indexes the arrays below. Cell scales are plain ratios, so
    // unlike the text sizes they need no conversion to UORs.
    const TLLIB_SYMBOLOGYDIALOG& s = f.settings;
    const int32_t checks[3] = {s.cellScaleXToggle, s.cellScaleYToggle, s.cellScaleZToggle};
    const int32_t rangeOn[3] = {s.cellScaleXRangeToggle, s.cellScaleYRangeToggle, s.cellScaleZRangeToggle};
    const char* const rangeList[3] = {s.cellScaleXRange, s.cellScaleYRange, s.cellScaleZRange};
    static const TChar* const LETTERS[3] = {u"X", u"Y", u"Z"};
    // In a 2D model the third scale is not checked, in keeping with arrangeItems, which hides its
    // field there.
    if (!checks[axis] || (axis == 2 && !is3D()))
        return;
    BYRANGES_SETTINGS& r = ranges();
    double* scales[3] = {&r.cellScaleX, &r.cellScaleY, &r.cellScaleZ};
    double& scale = *scales[axis];
    double required = s.symbology.cellScale[axis];
    ActiveScale a = activeScale();
    Text range = rangeOn[axis] ? tlConv_fromNarrow(rangeList[axis]) : Text();
    DgnModelRef* model = activeModel();
    if (!comSymb_matchTwoDoublesInRangeWithMultiScale(scale, required, rangeOn[axis] ? range.c_str() : nullptr, d,
                                                      a.multiScales.empty() ? nullptr : a.multiScales.c_str(),
                                                      comSymb_getGlobalErrorUors(), tools_getErrorScale(model), nullptr,
                                                      false, nullptr, model)) {
        Text allowed = rangeOn[axis] ? scaledRange(rangeList[axis], d, false) : formatted(u"%.3lf", required);
        replaceAll(allowed, u", ", RANGE_SEPARATOR);
        TChar text[1200] = {};
        tlTChar_snprintf(text, 1199, u"The cell %s scale '%lf' is not within the allowed range of '%s'.", LETTERS[axis],
                         scale, allowed.c_str());
        Text message = text;
        if (axis == 0 && !a.multiScales.empty() && r.iShowActualSize)
            message += formatted(u"\nat the current scale of %.3lf", r.dCurrentScale);
        if (axis > 0 && !a.multiScales.empty())
            message += u"\nat allowed scales of: " + a.multiScales;
        tlDialog_openMessageBox(MSGBOX_INFO, message.c_str(), MSGBOX_ICON_Warning);
        // The required scale is brought to the scale shown: a required 2 with d = 50 becomes 100.
        // The lock below then copies the result to all three axes.
        scale = required * d;
    }
    if (r.iScaleLock)
        r.cellScaleX = r.cellScaleY = r.cellScaleZ = scale;
}

// Multiplies the two text sizes and the three cell scales.
void multiplySizes(double factor)
{
    // All five sizes move together, whatever the feature's type, because a single sizesScale in
    // the state describes them all. Callers record the new scale there after the call.
    BYRANGES_SETTINGS& r = ranges();
    r.dTextWidth *= factor;
    r.dTextHeight *= factor;
    r.cellScaleX *= factor;
    r.cellScaleY *= factor;
    r.cellScaleZ *= factor;
}

bool cellWithoutDrawingScale(const TLLIB_SYMBOLOGYFEATURE& f)
{
    // Such a cell is measured as placed, so the actual-size toggle has no meaning for it and
    // rescale disables that item.
    return featureTypeOf(f) == FEATURE_TYPE_CELL && !chooseCell().iApplyDrawingScale;
}

// ---- pickers ----

struct Picker
{
    // Ties a dialog item to the kind of picker it needs. The scale list is not in the table: it
    // has a list model of its own, and pickerOf returns null for it.
    int itemId;
    int kind;
};
const Picker PICKERS[] = {
    {CONFORMBYRANGES_DIMSTYLE, COMSYMBPICKER_DIMSTYLE}, {CONFORMBYRANGES_TEXTSTYLE, COMSYMBPICKER_TEXTSTYLE},
    {CONFORMBYRANGES_FONT, COMSYMBPICKER_FONT},         {CONFORMBYRANGES_LEVEL, COMSYMBPICKER_LEVEL},
    {CONFORMBYRANGES_COLOUR, COMSYMBPICKER_COLOUR},     {CONFORMBYRANGES_STYLE, COMSYMBPICKER_STYLE},
    {CONFORMBYRANGES_WEIGHT, COMSYMBPICKER_WEIGHT},
};

const Picker* pickerOf(int itemId)
{
    for (const Picker& p : PICKERS)
        if (p.itemId == itemId)
            return &p;
    return nullptr;
}

// The level of cLevelNameA and the model that holds it.
bool findLevel(UInt32* id, DgnModelRef** owner)
{
    Text name = tlConv_fromNarrow(ranges().cLevelNameA);
    *owner = activeModel();
    // The owner starts as the active model and the lookup may replace it with another model that
    // holds the level. Both pointers must be valid; the return value tells whether the level was
    // found.
    return tlLevel_getIdFromNameExt(id, name.c_str(), activeModel(), owner, true, true) == TLLIB_SUCCESS;
}

void buildPicker(MSDialog* dialog, const Picker& p, const TLLIB_SYMBOLOGYFEATURE& f)
{
    UInt32 levelId = 0;
    DgnModelRef* owner = nullptr;
    // The list is built for the model that holds the current level, then filtered to what the
    // feature allows. The filter works on the finished list, so it has to come second.
    bool found = findLevel(&levelId, &owner);
    fteHooks_buildV8SymbologyPickers(dialog, p.itemId, nullptr, owner ? owner : activeModel(), p.kind, true,
                                     p.kind == COMSYMBPICKER_FONT ? 2 : 1, found ? &levelId : nullptr);
    draftByRangesHooks_filterV8SymbologyPickers(dialog, p.itemId, p.kind, &f, ranges().cLevelNameA);
}

ListModel* buildScaleList()
{
    // The caller receives a new list model and must see to its release; the combo box hook does so
    // when the item is destroyed. Building the list also resets the current scale to the active
    // one, the value deriveCurrentScale keeps when it cannot work out a scale.
    ActiveScale a = activeScale();
    ListModel* model = mdlListModel_create(1);
    if (a.multiScales.empty()) {
        draftByRanges_insertMultiscaleStringToListModel(model, formatted(u"%.5lf", a.scale).c_str(), 0, 0);
    } else {
        Text members = a.multiScales;
        int row = 0;
        // Splits at comma and space, stepping two characters past each separator. For "50, 100,
        // 200" the members start at 0, 4 and 9 and give three rows; the last one finds no
        // separator and ends the loop.
        for (size_t start = 0; start <= members.size();) {
            size_t end = members.find(u", ", start);
            Text member = members.substr(start, end == Text::npos ? Text::npos : end - start);
            draftByRanges_insertMultiscaleStringToListModel(model, member.c_str(), row++, 0);
            if (end == Text::npos)
                break;
            start = end + 2;
        }
    }
    ranges().dCurrentScale = a.scale;
    state().sizesScale = a.scale;
    return model;
}

void pickLevel(RawItemHdr* item, const TLLIB_SYMBOLOGYFEATURE& f)
{
    char name[512] = {};
    std::string display = tlConv_toNarrow(pickedText(item));
    // The list shows display names while the lookup needs the level's own name, so the pick is
    // translated first. The other pickers are rebuilt only if that level is found.
    comSymb_setLevelNameFromDisplayName(item, name, display.c_str());
    copyField(ranges().cLevelNameA, sizeof ranges().cLevelNameA, name);
    UInt32 id = 0;
    DgnModelRef* owner = nullptr;
    if (findLevel(&id, &owner))
        conformByRangesHooks_rebuildV8SymbologyByLevel(owner ? owner : activeModel(), id, ranges().cLevelNameA, &f);
}

void pickValue(int itemId, RawItemHdr* item)
{
    BYRANGES_SETTINGS& r = ranges();
    Text text = pickedText(item);
    UInt32 value = 0;
    // Text that cannot be read as a colour or a weight leaves the previous value in place. Other
    // item ids pass through without effect, as their names were stored by keepPickedText.
    if (itemId == CONFORMBYRANGES_COLOUR && tlSymb_getColourFromString(&value, nullptr, text.c_str()) == TLLIB_SUCCESS)
        r.iColour = static_cast<int32_t>(value);
    if (itemId == CONFORMBYRANGES_WEIGHT && tlSymb_getWeightFromString(&value, text.c_str()) == TLLIB_SUCCESS)
        r.iWeight = static_cast<int32_t>(value);
}

// A pick in the scale list or of the apply-drawing-scale toggle moves the
// sizes to the new scale.
void rescale(MSDialog* dialog, const TLLIB_SYMBOLOGYFEATURE& f, int itemId)
{
    BYRANGES_SETTINGS& r = ranges();
    bool cell = featureTypeOf(f) == FEATURE_TYPE_CELL;
    if (itemId == CONFORMBYRANGES_APPLY_DRAWING_SCALE && cell && !chooseCell().iApplyDrawingScale) {
        r.iShowActualSize = 0;
        state().sizesScale = 1.0;
        tlDialog_itemVisible(dialog, CONFORMBYRANGES_SCALE_LIST, DITEM_ComboBox, false);
    } else {
        tlDialog_itemVisible(dialog, CONFORMBYRANGES_SCALE_LIST, DITEM_ComboBox, true);
    }
    // The scale the sizes are to have from now on: the current scale while actual size is shown,
    // otherwise 1.0.
    double e = r.iShowActualSize ? r.dCurrentScale : 1.0;
    bool toggleEnabled = !cellWithoutDrawingScale(f);
    tlDialog_itemEnable(dialog, CONFORMBYRANGES_ACTUAL_SIZE, DITEM_ToggleButton, toggleEnabled);
    if (r.iShowActualSize && toggleEnabled && state().sizesScale != 0.0) {
        // The factor is the new scale over the old one. Going from 50 to 100 doubles the sizes, so
        // a height of 125000 becomes 250000. The zero test above protects this division.
        multiplySizes(e / state().sizesScale);
        conformByRanges_updateHintsByScale(&f, r.dCurrentScale);
    } else {
        conformByRanges_updateHintsByScale(&f, 1.0);
    }
    // Recorded after the multiplication, which still needs the old value; the next pick divides by
    // this one.
    state().sizesScale = e;
    mdlDialog_itemsSynch(dialog);
}

bool activeFeature(TLLIB_SYMBOLOGYFEATURE& f) { return conformByRangesHooks_getActiveFeature(&f) == TLLIB_SUCCESS; }

// A heap copy of the feature (the record is large).
struct FeatureCopy
{
    // Zeroed memory matters because some sources fill in only the settings, and the remaining
    // fields must not hold leftovers. The destructor frees the block, so an instance must not be
    // copied. A failed allocation makes load return false.
    TLLIB_SYMBOLOGYFEATURE* f = static_cast<TLLIB_SYMBOLOGYFEATURE*>(std::calloc(1, sizeof(TLLIB_SYMBOLOGYFEATURE)));
    ~FeatureCopy() { std::free(f); }
    bool load() { return f && activeFeature(*f); }
};

}  // namespace

int conformByRangesHooks_getActiveFeature(TLLIB_SYMBOLOGYFEATURE* out)
{
    if (!out)
        return TLLIB_ERROR;
    // Three sources in a fixed order: the settings being asked about, then the conform dialog's
    // chosen candidate, then the feature stored by id. The first must win, because during the
    // modal question the others may describe a different feature.
    if (state().asked) {
        out->settings = *state().asked;
        return TLLIB_SUCCESS;
    }
    if (MSDialog* conform = conformDialog_get()) {
        FlatFeatureEntry* candidate = elementShown() ? conformDialog_getChosenCandidate(conform) : nullptr;
        // With the conform dialog open but no element or candidate, the call fails and does not
        // fall back to the stored id.
        if (!candidate)
            return TLLIB_ERROR;
        out->settings = candidate->settings;
        out->id = candidate->id;
        return TLLIB_SUCCESS;
    }
    TLLIB_SYMBOLOGYFEATURE* feature =
        feature_getById(gSettings.featureTableRoot, gSettings.dialog.conform.ulByRangesFeatureId);
    if (!feature)
        return TLLIB_ERROR;
    *out = *feature;
    return TLLIB_SUCCESS;
}

bool conformByRangesHooks_isFeatureConformByRanges(const TLLIB_SYMBOLOGYDIALOG* candidate)
{
    // Needs both the general configuration switch and the feature's own toggle; a null candidate
    // gives false.
    return gSettings.config.bDraftByRanges && candidate && candidate->draftByRangesToggle;
}

void conformByRangesHooks_close()
{
    if (MSDialog* dialog = dialog65())
        mdlDialog_close(dialog);
}

void conformByRangesHooks_initializeFeature()
{
    // Needs the dialog open and an active feature, otherwise nothing changes. Without a current
    // element the fields keep their values, and only the items, hints and pickers are fitted to
    // the feature.
    MSDialog* dialog = dialog65();
    FeatureCopy copy;
    if (!dialog || !copy.load())
        return;
    const TLLIB_SYMBOLOGYFEATURE& f = *copy.f;
    BYRANGES_SETTINGS& r = ranges();
    ActiveScale a = activeScale();
    bool sizeFailed = false, cellFailed = false;
    if (elementShown()) {
        // Switched off first because takeElementValues delivers unscaled sizes. deriveCurrentScale
        // may switch it on again at the end.
        r.iShowActualSize = 0;
        takeElementValues(a);
        // The element scaled back by the active scale, against the feature.
        ELEMENT_SYMBOLOGY element = gSettings.errorSymbology;
        SYMBOLOGY_DIFFERENCES differences{};
        // Ranges take part in the comparison only if the scan allows them and its fix mode is 1.
        bool ranged =
            gSettings.dialog.conform.scanType.iAllowRanges && gSettings.dialog.conform.scanType.iFixRangesMode == 1;
        comSymb_match(&f.settings, &element, a.scale, comSymb_getGlobalErrorUors(), tools_getErrorScale(activeModel()),
                      a.multiScales.empty() ? nullptr : a.multiScales.c_str(), nullptr, ranged, &differences, false,
                      nullptr, activeModel());
        takeFeatureValues(f, differences, sizeFailed, cellFailed);
        sizeFailed = sizeFailed || differences.flags[COMSYMBMATCH_FLAG(scaleLock)];
    }
    arrangeItems(dialog, f, sizeFailed && f.settings.scaleLock);
    conformByRanges_updateHintsByScale(&f, 1.0);
    UInt32 levelId = 0;
    DgnModelRef* owner = nullptr;
    findLevel(&levelId, &owner);
    conformByRangesHooks_rebuildV8SymbologyByLevel(owner ? owner : activeModel(), levelId, r.cLevelNameA, &f);
    // Runs after the comparison, whose failure flags say which fields still hold the element's own
    // sizes.
    if (elementShown())
        deriveCurrentScale(f, sizeFailed, cellFailed, a);
    mdlDialog_itemsSynch(dialog);
}

int conformByRangesHooks_rebuildV8SymbologyByLevel(DgnModelRef* model, UInt32 levelId, const char* levelName,
                                                   const TLLIB_SYMBOLOGYFEATURE* feature)
{
    // The level picker is rebuilt on each call, the colour, style and weight pickers only when the
    // feature uses a by-level value. The result is the status of the last picker built, so an
    // earlier failure can be followed by success.
    MSDialog* dialog = dialog65();
    if (!dialog || !feature)
        return TLLIB_ERROR;
    const TLLIB_SYMBOLOGYDIALOG& s = feature->settings;
    int status = fteHooks_buildV8SymbologyPickers(dialog, CONFORMBYRANGES_LEVEL, nullptr, activeModel(),
                                                  COMSYMBPICKER_LEVEL, true, 1, &levelId);
    draftByRangesHooks_filterV8SymbologyPickers(dialog, CONFORMBYRANGES_LEVEL, COMSYMBPICKER_LEVEL, feature, levelName);
    // Finds the word anywhere in the list, so "3, ByLevel" counts as well; upper and lower case
    // must match.
    auto byLevel = [](const char* range) { return std::strstr(range, "ByLevel") != nullptr; };
    struct Rebuild
    {
        int itemId, kind;
        bool rebuild;
    } rebuilds[] = {
        {CONFORMBYRANGES_COLOUR, COMSYMBPICKER_COLOUR, s.symbology.colour == UInt32(-1) || byLevel(s.colourRange)},
        {CONFORMBYRANGES_STYLE, COMSYMBPICKER_STYLE,
         comSymb_isByLevel(tlConv_fromNarrow(s.symbology.lineStyle).c_str()) || byLevel(s.lineStyleRange)},
        {CONFORMBYRANGES_WEIGHT, COMSYMBPICKER_WEIGHT, s.symbology.weight == UInt32(-1) || byLevel(s.weightRange)},
    };
    for (const Rebuild& b : rebuilds)
        if (b.rebuild) {
            // These lists are built for the model passed in, the one holding the level, since what
            // by-level means depends on that level. The level list above uses the active model.
            status = fteHooks_buildV8SymbologyPickers(dialog, b.itemId, nullptr, model, b.kind, true, 1, &levelId);
            draftByRangesHooks_filterV8SymbologyPickers(dialog, b.itemId, b.kind, feature, levelName);
            tlDialog_itemRedraw(dialog, b.itemId, DITEM_ComboBox);
        }
    return status;
}

void conformByRanges_updateHintsByScale(const TLLIB_SYMBOLOGYFEATURE* f, double scale)
{
    if (!f)
        return;
    BYRANGES_SETTINGS& r = ranges();
    const TLLIB_SYMBOLOGYDIALOG& s = f->settings;
    struct Hint
    {
        char* out;
        size_t capacity;
        const char* range;
        bool rangeOn, workingUnits;
    } hints[] = {
        {r.cCellScaleXHintA, sizeof r.cCellScaleXHintA, s.cellScaleXRange, s.cellScaleXRangeToggle != 0, false},
        {r.cCellScaleYHintA, sizeof r.cCellScaleYHintA, s.cellScaleYRange, s.cellScaleYRangeToggle != 0, false},
        {r.cCellScaleZHintA, sizeof r.cCellScaleZHintA, s.cellScaleZRange, s.cellScaleZRangeToggle != 0, false},
        {r.cTextWidthHintA, sizeof r.cTextWidthHintA, s.textWidthRange, s.textWidthRangeToggle != 0, true},
        {r.cTextHeightHintA, sizeof r.cTextHeightHintA, s.textHeightRange, s.textHeightRangeToggle != 0, true},
    };
    // Each call starts again from the feature's unscaled range, so repeated scale changes do not
    // add up. The hint is cleared before the tests, which leaves it blank when the range is off or
    // empty.
    for (const Hint& h : hints) {
        h.out[0] = 0;
        if (!h.rangeOn || !h.range[0])
            continue;
        char buffer[512] = {};
        std::strncpy(buffer, h.range, 255);
        tlStringAsList_fixedScaleDoubleRangeA(buffer, HINT_LIMIT, scale, h.workingUnits);
        std::string hint = std::string("(") + buffer + ")";
        copyField(h.out, h.capacity, hint.c_str());
    }
}

int conformDialog_getDraftByRangesSettings(TLLIB_SYMBOLOGYDIALOG* settings)
{
    if (!settings)
        return TLLIB_ERROR;
    // The settings are both input and output: they describe the feature to the dialog and receive
    // the chosen symbology. On cancel or a failed open the call returns an error before writing to
    // them.
    dialog_closeIfOpen(DRAFT_BYRANGES_DIALOG_ID);
    // While this is set, the dialog's hooks get their feature from these settings through
    // getActiveFeature. It must be cleared right after the modal run, on failure too, because the
    // pointer belongs to the caller.
    state().asked = settings;
    int action = ACTIONBUTTON_CANCEL;
    bool ok = mdlDialog_openModal(&action, nullptr, CONFORMBYRANGES_DIALOG) == SUCCESS && action == ACTIONBUTTON_OK;
    state().asked = nullptr;
    if (!ok)
        return TLLIB_ERROR;
    // Works on a copy, so the fields added for the conversion do not get into the dialog's own
    // settings.
    BYRANGES_SETTINGS r = ranges();
    // The dialog's sizes are UORs; its cell scales are kept apart.
    r.dTextWidthUORs = r.dTextWidth;
    r.dTextHeightUORs = r.dTextHeight;
    r.cellScalePtS = {r.cellScaleX, r.cellScaleY, r.cellScaleZ};
    featureSym_getSymbologyByRanges(&settings->symbology, &r);
    conformByRangesHooks_close();
    return TLLIB_SUCCESS;
}

// The symbology writer has the user choose from a feature's ranges here.
[[maybe_unused]] const bool rangeChooserRegistered =
    (comSymbWrite_setRangeChooser(conformDialog_getDraftByRangesSettings), true);

void conformByRangesHooks_comboBox(DialogItemMessage* m)
{
    MSDialog* dialog = m->db;
    int itemId = itemIdOf(m);
    RawItemHdr* item = m->dialogItemP ? m->dialogItemP->rawItemP : nullptr;
    FeatureCopy copy;
    // The feature is fetched anew for each message, since the chosen candidate can change between
    // messages. The scale list is created even without a feature; the pickers are not.
    bool haveFeature = copy.load();
    switch (m->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (itemId == CONFORMBYRANGES_SCALE_LIST)
            mdlDialog_comboBoxSetListModelP(item, buildScaleList());
        else if (const Picker* p = pickerOf(itemId); p && haveFeature)
            buildPicker(dialog, *p, *copy.f);
        break;
    case DITEM_MESSAGE_DESTROY:
        if (itemId == CONFORMBYRANGES_SCALE_LIST) {
            // The list is detached from the combo box before it is destroyed, so that the item
            // does not point at freed memory.
            ListModel* model = mdlDialog_comboBoxGetListModelP(item);
            mdlDialog_comboBoxSetListModelP(item, nullptr);
            if (model)
                mdlListModel_destroy(model, true);
        } else if (const Picker* p = pickerOf(itemId)) {
            tlComboBox_setListModel(dialog, item, nullptr, p->kind, false, 1, nullptr);
        }
        break;
    case DITEM_MESSAGE_ALLCREATED:
        // The message reaches the combo boxes one by one, so a single item is picked to start the
        // initialization; otherwise it would run once per combo box. By then the items it arranges
        // exist.
        if (itemId == CONFORMBYRANGES_LEVEL) {
            conformByRangesHooks_initializeFeature();
            state().sizesScale = ranges().dCurrentScale;
        }
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (!m->u.stateChanged.changed || !haveFeature)
            break;
        mdlDialog_itemSetState(nullptr, dialog, m->itemIndex);
        // Stores the plain text before the branches below, so pickLevel can afterwards set the
        // level's own name in place of the displayed one.
        keepPickedText(itemId, item);
        if (itemId == CONFORMBYRANGES_SCALE_LIST) {
            ranges().dCurrentScale = tlTChar_atof(comboText(item).c_str());
            rescale(dialog, *copy.f, itemId);
        } else if (itemId == CONFORMBYRANGES_APPLY_DRAWING_SCALE) {
            rescale(dialog, *copy.f, itemId);
        } else if (itemId == CONFORMBYRANGES_LEVEL) {
            pickLevel(item, *copy.f);
        } else {
            pickValue(itemId, item);
        }
        break;
    default: m->msgUnderstood = false; break;
    }
}

void conformByRangesHooks_general(DialogItemMessage* m)
{
    if (m->messageType != DITEM_MESSAGE_STATECHANGED || !m->u.stateChanged.changed) {
        m->msgUnderstood = false;
        return;
    }
    FeatureCopy copy;
    if (!copy.load())
        return;
    const TLLIB_SYMBOLOGYFEATURE& f = *copy.f;
    BYRANGES_SETTINGS& r = ranges();
    // The scale at which typed values are read: the current one while actual size is shown,
    // otherwise 1.0. Zero is turned into 1.0 so that a reset in the checks does not wipe out the
    // size.
    double d = r.iShowActualSize ? r.dCurrentScale : 1.0;
    if (d == 0.0)
        d = 1.0;
    switch (itemIdOf(m)) {
    case CONFORMBYRANGES_ACTUAL_SIZE: {
        // The toggle already has its new state here. At scale 50, switching on turns 2500 into
        // 125000, and switching off multiplies by 1 / 50 and gives 2500 again.
        double e = r.iShowActualSize ? d : 1.0 / (r.dCurrentScale != 0.0 ? r.dCurrentScale : 1.0);
        if (cellWithoutDrawingScale(f))
            e = 1.0 / (r.dCurrentScale != 0.0 ? r.dCurrentScale : 1.0);
        multiplySizes(e);
        conformByRanges_updateHintsByScale(&f, d);
        state().sizesScale = d;
        break;
    }
    case CONFORMBYRANGES_TEXT_HEIGHT: checkTextSize(f, SizeItem{true, u"height"}, d); break;
    case CONFORMBYRANGES_TEXT_WIDTH: checkTextSize(f, SizeItem{false, u"width"}, d); break;
    case CONFORMBYRANGES_CELL_X: checkCellScale(f, 0, d); break;
    case CONFORMBYRANGES_CELL_X + 1: checkCellScale(f, 1, d); break;
    case CONFORMBYRANGES_CELL_X + 2: checkCellScale(f, 2, d); break;
    default: break;
    }
    // The checks may have replaced a typed value or copied it to a locked field, and this brings
    // the result to the screen.
    mdlDialog_itemsSynch(m->db);
}
