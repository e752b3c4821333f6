// fteHooks: the item hook of the editor's and option dialogs' items (hook
// 41002): the lock icons and their pairs of values, the rules that run when
// an item's value changed, and storing the change into the feature.
#include "fteHooks.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "ActiveParams.h"
#include "comSymb.h"
#include "conformByRangesHooks.h"
#include "conformCellSettingsHooks.h"
#include "dialogIds.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureItemIds.h"
#include "featureKeyin.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "fteItemIds.h"
#include "fteOptsHook.h"
#include "fteSet.h"
#include "fteUserData.h"
#include "mainSettings.h"
#include "mdlLevel.h"
#include "mdlLevelAccess.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "mdlTextStyleActive.h"
#include "msDialog.h"
#include "msListModel.h"
#include "symbologyItemIds.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlDialogMsgBoxItemIds.h"
#include "tlLevel.h"
#include "tlParams.h"
#include "tlString.h"
#include "tlStringFixed.h"
#include "tlTChar.h"
#include "tlText.h"
#include "tools.h"

namespace {
constexpr double LOCK_TOLERANCE = 0.001;

const char* const TEXT_RANGE_MESSAGE =
    "The current text size (%.3lf) is not contained in the text size range you have entered. It will now be "
    "automatically added.";
const char* const DIMENSION_RANGE_MESSAGE =
    "The current dimension text size (%.3lf) is not contained in the text size range you have entered. It will "
    "now be automatically added.";
const char* const CELL_SCALE_RANGE_MESSAGE =
    "The current cell scale (%.3lf) is not contained in the scale range you have entered. It will now be "
    "automatically added.";
const TChar* const RELATIVE_CELL_WARNING =
    u"WARNING: In MicroStation v8 and above it is not recommended that graphic cells are placed 'relative'; as "
    u"some components may be placed on levels that don't exist.";

// The fields the user was in last (pressing a lock takes the focus from
// them) and the hatch locks, which live only while the editor runs.
struct ItemsState
{
    int sizeField = FTEITEM_TEXT_HEIGHT;
    int dimSizeField = FTEITEM_DIM_TEXT_HEIGHT;
    int cellScaleField = FTEITEM_CELL_SCALE_X;
    int spacingField = FTEITEM_HATCH_SPACING_1;
    int angleField = FTEITEM_HATCH_ANGLE_1;
    bool spacingLock = false;
    bool angleLock = false;
};

ItemsState& state()
{
    static ItemsState s;
    return s;
}

ELEMENT_SYMBOLOGY& y() { return symbologyDialog.symbology; }

double uorsPerMaster()
{
    DgnModelRef* model = mdlModelRef_getActive();
    double uors = model ? mdlModelRef_getUorPerMaster(model) : 0.0;
    return uors > 0 ? uors : 1.0;
}

double normalisedAngle(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    return a < 0 ? a + 360.0 : a;
}

TLLIB_SYMBOLOGYFEATURE* selectedFeature()
{
    RawItemHdr* list = fteDialog_getListBoxP();
    return list ? featureListBox_getSelectedFeature(list, 0) : nullptr;
}

// The sizes the text items show in units of resolution.
void refreshUors()
{
    double u = uorsPerMaster();
    gSettings.dialog.fte.text.dWidthUORs = y().textWidth * u;
    gSettings.dialog.fte.text.dHeightUORs = y().textHeight * u;
    gSettings.dialog.fte.dim.text.dWidthUORs = y().dimTextWidth * u;
    gSettings.dialog.fte.dim.text.dHeightUORs = y().dimTextHeight * u;
}

// ---- the lock icons ---------------------------------------------------------------------------
int checkedScales()
{
    return (symbologyDialog.cellScaleXToggle != 0) + (symbologyDialog.cellScaleYToggle != 0) +
           (symbologyDialog.cellScaleZToggle != 0);
}

// ---- the locks of the by-ranges dialogs and the cell chooser --------------------------------

bool rangesDialog(int dialogId) { return dialogId == CONFORMBYRANGES_DIALOG || dialogId == DRAFT_BYRANGES_DIALOG_ID; }

// The feature whose values the by-ranges dialog (or, for the cell chooser,
// conform's by-ranges choice) picks: whether there is one and whether its
// sizes keep their proportion.
struct PickedFeature
{
    bool found = false;
    bool scaleLock = false;
};

PickedFeature pickedFeature(int dialogId)
{
    PickedFeature picked;
    if (dialogId == DRAFT_BYRANGES_DIALOG_ID) {
        const TLLIB_SYMBOLOGYFEATURE* f =
            feature_getById(gSettings.featureTableRoot, gSettings.dialog.draft.iActiveFeatureID);
        picked.found = f != nullptr;
        picked.scaleLock = f && f->settings.scaleLock;
        return picked;
    }
    auto f = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    picked.found = conformByRangesHooks_getActiveFeature(f.get()) == TLLIB_SUCCESS;
    picked.scaleLock = picked.found && f->settings.scaleLock;
    return picked;
}

// The scale lock of a by-ranges dialog and the text sizes it keeps equal.
struct RangesLock
{
    int32_t& lock;
    double& height;
    double& width;
    int widthItem;
};

RangesLock rangesLock(int dialogId)
{
    BYRANGES_SETTINGS& r =
        dialogId == CONFORMBYRANGES_DIALOG ? gSettings.dialog.conform.byRanges : gSettings.dialog.draft.byRanges;
    return {r.iScaleLock, r.dTextHeight, r.dTextWidth,
            dialogId == CONFORMBYRANGES_DIALOG ? CONFORMBYRANGES_TEXT_WIDTH : 36613};
}

bool chooserAxisAllowed()
{
    const auto& presets = gSettings.dialog.conform.chooseCell.presets;
    return presets.iAllowXScale || presets.iAllowYScale || presets.iAllowZScale;
}

// The id of the item that has the dialog's focus; 0 for none.
int focusedItem(MSDialog* dialog)
{
    DialogItem* item =
        dialog && dialog->focusItemIndex >= 0 ? mdlDialog_itemGetByIndex(dialog, dialog->focusItemIndex) : nullptr;
    return item && item->rawItemP ? item->rawItemP->id : 0;
}

// The by-ranges dialogs take the picked feature's proportion into their
// lock; the cell chooser's lock is usable only with an axis to scale.
void createRangesLock(RawItemHdr* item, int dialogId)
{
    PickedFeature picked = pickedFeature(dialogId);
    if (item->id == FTEITEM_SIZE_LOCK && rangesDialog(dialogId) && picked.scaleLock)
        rangesLock(dialogId).lock = 1;
    if (item->id != FTEITEM_CELL_CHOOSER_LOCK)
        return;
    int& lock = gSettings.dialog.feature.iCellScaleLock;
    if (picked.scaleLock)
        lock = 1;
    if (!chooserAxisAllowed())
        lock = 0;
    mdlDialog_rItemEnabledStateSet(item, chooserAxisAllowed() && !picked.scaleLock, false);
}

// A new lock copies the focused size to its partner(s).
void flipRangesLock(MSDialog* dialog, int dialogId)
{
    RangesLock r = rangesLock(dialogId);
    r.lock = r.lock ? 0 : 1;
    if (!r.lock)
        return;
    if (focusedItem(dialog) == r.widthItem)
        r.height = r.width;
    else
        r.width = r.height;
}

void flipChooserLock(MSDialog* dialog)
{
    int& lock = gSettings.dialog.feature.iCellScaleLock;
    lock = lock ? 0 : 1;
    if (!lock)
        return;
    DPoint3d& scale = gSettings.dialog.conform.chooseCell.scaleS;
    int focused = focusedItem(dialog);
    double value = focused == CONFORMCELLSETTINGS_SCALE_Y   ? scale.y
                   : focused == CONFORMCELLSETTINGS_SCALE_Z ? scale.z
                                                            : scale.x;
    scale = {value, value, value};
    conformCellSettingsHooks_giveResult();
}

// Whether the lock is locked; usable (may be null) whether the values it
// locks are checked.
bool lockState(int item, int dialogId, bool* usable)
{
    bool use = true, locked = false;
    switch (item) {
    case FTEITEM_SIZE_LOCK:
        if (rangesDialog(dialogId)) {
            locked = rangesLock(dialogId).lock != 0;
            use = pickedFeature(dialogId).found;
            break;
        }
        locked = gSettings.dialog.feature.iTextSizeLock != 0;
        use = dialogId == FTEDIM_DIALOG_ID || dialogId == CONFORMCHANGECRITERIA_DIALOG
                  ? symbologyDialog.dimTextWidthToggle && symbologyDialog.dimTextHeightToggle
                  : symbologyDialog.textWidthToggle && symbologyDialog.textHeightToggle;
        break;
    case FTEITEM_CELL_SCALE_LOCK:
        locked = gSettings.dialog.feature.iCellScaleLock != 0;
        use = checkedScales() >= 2;
        break;
    case FTEITEM_CELL_CHOOSER_LOCK: locked = gSettings.dialog.feature.iCellScaleLock != 0; break;
    case FTEITEM_HATCH_SPACING_PICTURE:
        locked = state().spacingLock;
        use = symbologyDialog.hatchSpacingToggle != 0;
        break;
    case FTEITEM_HATCH_ANGLE_PICTURE:
        locked = state().angleLock;
        use = symbologyDialog.hatchAngleToggle != 0;
        break;
    default: break;
    }
    if (usable)
        *usable = use;
    return locked;
}

// The key-in line, class, graphic group, user-data row, tag count and
// user-data length spin boxes.
bool isSynchronisedSpin(int item)
{
    for (int spin : {FTEITEM_KEYIN_AT_LINE, FTEITEM_CLASS_SPIN, FTEITEM_GRAPHIC_GROUP_SPIN, FTEUSERDATA_ROW_ITEM,
                     FTEITEM_TAG_COUNT, FTEUSERDATA_LENGTH_ITEM})
        if (item == spin)
            return true;
    return false;
}

bool isLock(int item)
{
    return item == FTEITEM_SIZE_LOCK || item == FTEITEM_CELL_SCALE_LOCK || item == FTEITEM_CELL_CHOOSER_LOCK ||
           item == FTEITEM_HATCH_SPACING_PICTURE || item == FTEITEM_HATCH_ANGLE_PICTURE;
}

// What the lock shows: its value is 1 while locked.
void drawLock(RawItemHdr* item, int dialogId)
{
    bool locked = lockState(item->id, dialogId, nullptr);
    mdlDialog_rItemValueSet(nullptr, item, MSValueDescr(Int32(locked ? 1 : 0)));
}

// The lock items lose the host's default attribute; the hatch locks start
// from the values they lock.
void createLock(RawItemHdr* item, int dialogId)
{
    item->attributes &= ~1u;
    if (rangesDialog(dialogId) || dialogId == CONFORMCELLSETTINGS_DIALOG)
        return createRangesLock(item, dialogId);
    if (item->id == FTEITEM_HATCH_SPACING_PICTURE)
        state().spacingLock = std::fabs(y().patternSpacing1 - y().patternSpacing2) < LOCK_TOLERANCE;
    else if (item->id == FTEITEM_HATCH_ANGLE_PICTURE)
        state().angleLock = std::fabs(y().patternAngle2 - (y().patternAngle1 + 90.0)) < LOCK_TOLERANCE;
}

void copyTextSize(int dialogId)
{
    if (dialogId == FTEDIM_DIALOG_ID || dialogId == CONFORMCHANGECRITERIA_DIALOG) {
        if (state().dimSizeField == FTEITEM_DIM_TEXT_WIDTH)
            y().dimTextHeight = y().dimTextWidth;
        else
            y().dimTextWidth = y().dimTextHeight;
        return;
    }
    if (state().sizeField == FTEITEM_TEXT_WIDTH)
        y().textHeight = y().textWidth;
    else
        y().textWidth = y().textHeight;
}

// Flips the lock; a new lock copies the focused value to its partners.
void flipLock(int item, int dialogId)
{
    ItemsState& s = state();
    switch (item) {
    case FTEITEM_SIZE_LOCK: {
        int& lock = gSettings.dialog.feature.iTextSizeLock;
        lock = lock ? 0 : 1;
        if (lock)
            copyTextSize(dialogId);
        break;
    }
    case FTEITEM_CELL_SCALE_LOCK:
    case FTEITEM_CELL_CHOOSER_LOCK: {
        int& lock = gSettings.dialog.feature.iCellScaleLock;
        lock = lock ? 0 : 1;
        double scale = y().cellScale[s.cellScaleField - FTEITEM_CELL_SCALE_X];
        if (lock)
            for (double& other : y().cellScale)
                other = scale;
        break;
    }
    case FTEITEM_HATCH_SPACING_PICTURE:
        s.spacingLock = !s.spacingLock;
        if (s.spacingLock && s.spacingField == FTEITEM_HATCH_SPACING_2)
            y().patternSpacing1 = y().patternSpacing2;
        else if (s.spacingLock)
            y().patternSpacing2 = y().patternSpacing1;
        break;
    case FTEITEM_HATCH_ANGLE_PICTURE:
        s.angleLock = !s.angleLock;
        if (s.angleLock && s.angleField == FTEITEM_HATCH_ANGLE_2)
            y().patternAngle1 = normalisedAngle(y().patternAngle2 - 90.0);
        else if (s.angleLock)
            y().patternAngle2 = normalisedAngle(y().patternAngle1 + 90.0);
        break;
    default: break;
    }
}

// The by-ranges dialogs and the cell chooser hold their own values, not
// the feature's: nothing is stored into the feature.
void rangesLockReleased(DialogItemMessage* message, RawItemHdr* item)
{
    if (!pickedFeature(message->dialogId).scaleLock) {
        if (item->id == FTEITEM_CELL_CHOOSER_LOCK)
            flipChooserLock(message->db);
        else
            flipRangesLock(message->db, message->dialogId);
        mdlDialog_itemsSynch(message->db);
    }
    drawLock(item, message->dialogId);
}

void lockReleased(DialogItemMessage* message, RawItemHdr* item)
{
    if (rangesDialog(message->dialogId) || message->dialogId == CONFORMCELLSETTINGS_DIALOG)
        return rangesLockReleased(message, item);
    // The feature's proportions hold every lock.
    if (!symbologyDialog.scaleLock) {
        flipLock(item->id, message->dialogId);
        refreshUors();
        mdlDialog_itemsSynch(message->db);
        if (message->dialogId != FTESET_DIALOG_ID && message->dialogId != CONFORMCHANGECRITERIA_DIALOG)
            fteHooks_storeChange(message->db);
    }
    drawLock(item, message->dialogId);
}

void focusIn(DialogItemMessage* message, int item)
{
    ItemsState& s = state();
    // The word chosen last shows in its own field.
    if (item >= FTEUSERDATA_FIRST_WORD_ITEM && item < FTEUSERDATA_FIRST_WORD_ITEM + FTEUSERDATA_WORDS) {
        fteUserData_setColumn(item - FTEUSERDATA_FIRST_WORD_ITEM);
        fteUserData_show(message->db);
    }
    if (item == FTEITEM_TEXT_WIDTH || item == FTEITEM_TEXT_HEIGHT)
        s.sizeField = item;
    else if (item == FTEITEM_DIM_TEXT_WIDTH || item == FTEITEM_DIM_TEXT_HEIGHT)
        s.dimSizeField = item;
    else if (item >= FTEITEM_CELL_SCALE_X && item <= FTEITEM_CELL_SCALE_X + 2)
        s.cellScaleField = item;
    else if (item == FTEITEM_HATCH_SPACING_1 || item == FTEITEM_HATCH_SPACING_2)
        s.spacingField = item;
    else if (item == FTEITEM_HATCH_ANGLE_1 || item == FTEITEM_HATCH_ANGLE_2)
        s.angleField = item;
}

// ---- rules when a value changed ------------------------------------------------------------------
// Whether the value lies in a member of the range list (numbers and
// "low-high" ranges).
bool inDoubleRange(double value, const char* range)
{
    std::u16string text = tlConv_fromNarrow(range);
    const TChar* p = text.c_str();
    double low = 0, high = 0;
    while (int used = tlStringFixed_listReadDoubleRange(p, &low, &high, false, nullptr)) {
        if (value >= low && value <= high)
            return true;
        p += used;
    }
    return false;
}

// A size or scale range list normalised; a current value outside it is
// appended (after the user is told) and the list normalised again.
void addCurrentToRange(char* range, double current, const char* message, const char* appendFormat)
{
    tlStringFixed_listFormatDoubleRangeA(range, false);
    if (!range[0] || inDoubleRange(current, range))
        return;
    TChar text[512];
    tlTChar_snprintf(text, 512, tlConv_fromNarrow(message).c_str(), current);
    mdlDialog_openMessageBox(MSGBOX_INFO, text, MSGBOX_ICON_Warning);
    size_t used = std::strlen(range);
    std::snprintf(range + used, FEATURE_RANGE_SIZE - used, appendFormat, current);
    tlStringFixed_listFormatDoubleRangeA(range, false);
}

bool dimensionDialog(const DialogItemMessage* m) { return m->dialogId == FTEDIM_DIALOG_ID; }

void textWidthRange(DialogItemMessage* m)
{
    bool dim = dimensionDialog(m);
    addCurrentToRange(symbologyDialog.textWidthRange, dim ? y().dimTextWidth : y().textWidth,
                      dim ? DIMENSION_RANGE_MESSAGE : TEXT_RANGE_MESSAGE, ",%g");
}

void textHeightRange(DialogItemMessage* m)
{
    bool dim = dimensionDialog(m);
    addCurrentToRange(symbologyDialog.textHeightRange, dim ? y().dimTextHeight : y().textHeight,
                      dim ? DIMENSION_RANGE_MESSAGE : TEXT_RANGE_MESSAGE, ",%g");
}

void cellScaleRange(DialogItemMessage* m)
{
    char* ranges[] = {symbologyDialog.cellScaleXRange, symbologyDialog.cellScaleYRange,
                      symbologyDialog.cellScaleZRange};
    int axis = m->dialogItemP->rawItemP->id - FTEITEM_CELL_SCALE_X_RANGE;
    addCurrentToRange(ranges[axis], y().cellScale[axis], CELL_SCALE_RANGE_MESSAGE, ",%lf");
}

void levelRange(DialogItemMessage*)
{
    char copy[FEATURE_RANGE_SIZE];
    std::memcpy(copy, symbologyDialog.levelRange, sizeof copy);
    // Only a valid numeric list is rewritten.
    if (tlStringFixed_listFormatNumericRangeA(copy, 0, 0) == TLLIB_SUCCESS && copy[0])
        std::memcpy(symbologyDialog.levelRange, copy, sizeof copy);
}

// Colour, weight and line-style lists hold numbers within their bounds and
// names; text style, font and dimension style lists names and numbers of any size.
void alphaNumericRange(DialogItemMessage* m)
{
    struct Bounds
    {
        int item;
        char* list;
        int low;
        int high;
    };
    const Bounds bounds[] = {
        {FTEITEM_COLOUR_RANGE, symbologyDialog.colourRange, 0, 256},
        {FTEITEM_WEIGHT_RANGE, symbologyDialog.weightRange, 0, 31},
        {FTEITEM_STYLE_RANGE, symbologyDialog.lineStyleRange, 0, 7},
        {FTEITEM_TEXT_STYLE_RANGE, symbologyDialog.textStyleRange, 0, std::numeric_limits<int>::max()},
        {FTEITEM_FONT_RANGE, symbologyDialog.fontRange, 0, std::numeric_limits<int>::max()},
        {FTEITEM_DIM_STYLE_RANGE, symbologyDialog.dimStyleRange, 0, std::numeric_limits<int>::max()},
    };
    for (const Bounds& b : bounds)
        if (b.item == m->dialogItemP->rawItemP->id)
            tlStringFixed_listFormatAlphaNumericRangeA(b.list, b.low, b.high, true, false, FEATURE_RANGE_SIZE - 1);
}

// Sizes typed in units of resolution are kept in master units; a locked
// partner follows.
void textSizeInUors(DialogItemMessage* m)
{
    double u = uorsPerMaster();
    int item = m->dialogItemP->rawItemP->id;
    bool lock = gSettings.dialog.feature.iTextSizeLock == 1;
    if (item == FTEITEM_TEXT_WIDTH || item == FTEITEM_TEXT_HEIGHT) {
        y().textWidth = gSettings.dialog.fte.text.dWidthUORs / u;
        y().textHeight = gSettings.dialog.fte.text.dHeightUORs / u;
        if (lock && item == FTEITEM_TEXT_WIDTH)
            y().textHeight = y().textWidth;
        else if (lock)
            y().textWidth = y().textHeight;
    } else {
        y().dimTextWidth = gSettings.dialog.fte.dim.text.dWidthUORs / u;
        y().dimTextHeight = gSettings.dialog.fte.dim.text.dHeightUORs / u;
        if (lock && item == FTEITEM_DIM_TEXT_WIDTH)
            y().dimTextHeight = y().dimTextWidth;
        else if (lock)
            y().dimTextWidth = y().dimTextHeight;
    }
    refreshUors();
}

void cellScaleChanged(DialogItemMessage* m)
{
    if (gSettings.dialog.feature.iCellScaleLock != 1)
        return;
    double scale = y().cellScale[m->dialogItemP->rawItemP->id - FTEITEM_CELL_SCALE_X];
    for (double& other : y().cellScale)
        other = scale;
}

void angleChanged(DialogItemMessage* m)
{
    double* angles[] = {&y().angleX, &y().angleY, &y().angleZ};
    double& angle = *angles[m->dialogItemP->rawItemP->id - FTEITEM_ANGLE_X];
    angle = normalisedAngle(angle);
}

void spacingChanged(DialogItemMessage* m)
{
    if (!state().spacingLock)
        return;
    if (m->dialogItemP->rawItemP->id == FTEITEM_HATCH_SPACING_1)
        y().patternSpacing2 = y().patternSpacing1;
    else
        y().patternSpacing1 = y().patternSpacing2;
}

void hatchAngleChanged(DialogItemMessage* m)
{
    bool first = m->dialogItemP->rawItemP->id == FTEITEM_HATCH_ANGLE_1;
    double& angle = first ? y().patternAngle1 : y().patternAngle2;
    angle = normalisedAngle(angle);
    if (state().angleLock && first)
        y().patternAngle2 = normalisedAngle(angle + 90.0);
    else if (state().angleLock)
        y().patternAngle1 = normalisedAngle(angle - 90.0);
}

// The hatch mode and the pattern code follow each other.
void hatchModeChanged(DialogItemMessage*)
{
    const uint8_t codes[] = {1, 9, 17, 25};
    if (y().patternKind < 4)
        symbologyDialog.hatchPlaceTool = codes[y().patternKind];
}

void patternCodeChanged(DialogItemMessage*)
{
    int code = symbologyDialog.hatchPlaceTool;
    y().patternKind = uint8_t(code <= 8 ? 0 : code <= 16 ? 1 : code <= 25 ? 2 : 3);
}

// A check switched on takes the active value when its own is empty.
void levelChecked(DialogItemMessage* m)
{
    if (m->dialogId == FTESET_DIALOG_ID || !symbologyDialog.levelToggle || y().levelName[0])
        return;
    DgnModelRef* model = mdlModelRef_getActive();
    LevelId active = 0;
    TChar name[512] = {};
    if (model && mdlLevel_getActive(&active) == SUCCESS &&
        tlLevel_getNameFromId(name, active, model, false, false) == TLLIB_SUCCESS)
        // The symbology's names are fixed-size fields: a longer one is cut at
        // its last whole character.
        tlConv_toNarrowN(y().levelName, sizeof y().levelName, name);
}

void textSizeChecked(DialogItemMessage* m)
{
    bool height = m->dialogItemP->rawItemP->id == FTEITEM_TEXT_HEIGHT_TOGGLE;
    double& size = height ? y().textHeight : y().textWidth;
    int32_t checked = height ? symbologyDialog.textHeightToggle : symbologyDialog.textWidthToggle;
    double active = 0;
    if (checked && size == 0 &&
        tlParams_getActiveDouble(&active, height ? ACTIVEPARAM_TEXTHEIGHT : ACTIVEPARAM_TEXTWIDTH) == TLLIB_SUCCESS)
        size = active / uorsPerMaster();
    refreshUors();
}

void textStyleChecked(DialogItemMessage*)
{
    if (!symbologyDialog.textStyleToggle || y().textStyle[0])
        return;
    const WChar* active = mdlTextStyle_getActiveId() ? mdlTextStyle_getActiveName() : nullptr;
    if (active && active[0])
        tlConv_toNarrowN(y().textStyle, sizeof y().textStyle, active);
    else
        std::strcpy(y().textStyle, "Style (none)");
}

// The active font's name into an empty name; nothing when the host has
// no name for the active font.
void takeActiveFontName(char* name, size_t size)
{
    UInt32 font = 0;
    char active[TLTEXT_FONTNAME_SIZE] = {};
    if (name[0] || tlParams_getActiveUInteger(&font, ACTIVEPARAM_FONT) != TLLIB_SUCCESS ||
        tlText_getFontNameFromNumA(active, int(font), mdlModelRef_getActive()) != TLLIB_SUCCESS)
        return;
    std::strncpy(name, active, size - 1);
    name[size - 1] = 0;
}

void fontChecked(DialogItemMessage*)
{
    if (symbologyDialog.fontToggle)
        takeActiveFontName(y().fontName, sizeof y().fontName);
}

void dimFontChecked(DialogItemMessage*)
{
    if (symbologyDialog.dimFontToggle)
        takeActiveFontName(y().dimFont, sizeof y().dimFont);
}

void lineSpacingChecked(DialogItemMessage*)
{
    double active = 0;
    if (symbologyDialog.lineSpacingToggle && y().lineSpacing == 0 &&
        tlParams_getActiveDouble(&active, ACTIVEPARAM_LINESPACING) == TLLIB_SUCCESS)
        y().lineSpacing = active / uorsPerMaster();
}

// A justification of 0 means none: the check starts from the centre.
void dimJustificationChecked(DialogItemMessage*)
{
    constexpr uint32_t CENTRE = 2;
    if (symbologyDialog.dimJustificationToggle && y().dimTextJustification == 0)
        y().dimTextJustification = CENTRE;
}

// The shared-cell toggle sets the entry of the shared-cell definition (34);
// the shared cell itself (35) follows it, so a cell feature matches the
// shared instances of its cell too.
void sharedCellChecked(DialogItemMessage*)
{
    symbologyDialog.elmTypeMask[ELMTYPE_SharedCell] = symbologyDialog.elmTypeMask[ELMTYPE_SharedCellDef];
}

void cellSelectorChecked(DialogItemMessage*)
{
    if (!symbologyDialog.chooseCellFromFile || symbologyDialog.cellSelectorFile[0])
        return;
    std::strncpy(symbologyDialog.cellSelectorFile, y().cellLibrary, sizeof symbologyDialog.cellSelectorFile - 1);
    symbologyDialog.cellSelectorFile[sizeof symbologyDialog.cellSelectorFile - 1] = 0;
}

void designModelChecked(DialogItemMessage*)
{
    TChar name[512] = {};
    if (!y().modelName[0] &&
        tlDgnFile_getDisplayName(name, std::size(name), mdlModelRef_getActive(), false, false) == TLLIB_SUCCESS)
        tlConv_toNarrowN(y().modelName, sizeof y().modelName, name);
}

// The feature's scale lock keeps its sizes in proportion.
void scaleLockChanged(DialogItemMessage*)
{
    if (!symbologyDialog.scaleLock)
        return;
    switch (symbologyDialog.featureType) {
    case FEATURE_TYPE_TEXT:
        y().textWidth = y().textHeight;
        gSettings.dialog.feature.iTextSizeLock = 1;
        break;
    case FEATURE_TYPE_CELL:
        y().cellScale[1] = y().cellScale[2] = y().cellScale[0];
        gSettings.dialog.feature.iCellScaleLock = 1;
        break;
    case FEATURE_TYPE_DIMENSION:
    case FEATURE_TYPE_NOTE:
        y().dimTextWidth = y().dimTextHeight;
        gSettings.dialog.feature.iTextSizeLock = 1;
        break;
    default: break;
    }
    refreshUors();
}

void renamed(DialogItemMessage*)
{
    if (TLLIB_SYMBOLOGYFEATURE* feature = selectedFeature())
        feature->flags &= ~FEATURE_FLAG_NAME_FROM_SYMBOLOGY;
}

// Turning the wait command off clears its also-on-reset switch; turning
// that on clears the separate reset command.
void waitSwitches(DialogItemMessage* m)
{
    if (m->dialogItemP->rawItemP->id == FTEITEM_WAIT_TOGGLE && !symbologyDialog.postPlaceToggle)
        symbologyDialog.postPlaceOnReset = 0;
    else if (m->dialogItemP->rawItemP->id == FTEITEM_WAIT_ON_RESET && symbologyDialog.postPlaceOnReset)
        symbologyDialog.resetToggle = 0;
}

void placementChanged(DialogItemMessage* m)
{
    auto& keyin = gSettings.dialog.feature.keyin;
    switch (keyin.iPlacement) {
    case 0:
        symbologyDialog.keyinOrder = 0;
        keyin.dAtLine = 0;
        break;
    case 2: {
        int count = 0;
        for (const char* p = symbologyDialog.keyin; *p; ++p)
            count += *p == ';';
        symbologyDialog.keyinOrder = -1;
        keyin.dAtLine = count;
        break;
    }
    default:
        symbologyDialog.keyinOrder = 1;
        keyin.dAtLine = 1;
        if (RawItemHdr* spin = fteHooks_findItem(m->db, DITEM_SpinBox, FTEITEM_KEYIN_AT_LINE))
            mdlDialog_itemSynch(spin->ownerDialog, spin->itemIndex);
        break;
    }
}

void atLineChanged(DialogItemMessage*) { symbologyDialog.keyinOrder = int32_t(gSettings.dialog.feature.keyin.dAtLine); }

void relativePlacement(DialogItemMessage*)
{
    if ((y().cellFlags & CELL_FLAG_PLACEMENT_MASK) == 0x20)
        mdlDialog_openMessageBox(MSGBOX_ERROR, RELATIVE_CELL_WARNING, MSGBOX_ICON_Warning);
}

void userDataIdChanged(DialogItemMessage*)
{
    symbologyDialog.userDataType = comSymb_getUserDataTypeFromSig(y().userDataSignature);
}

void userDataTypeChanged(DialogItemMessage*)
{
    y().userDataSignature = comSymb_getUserDataSigFromType(symbologyDialog.userDataType);
    y().thirdPartyType = uint32_t(comSymb_getThirdPartyType(y().userDataSignature));
}

// ---- user data ---------------------------------------------------------------------------------
// The text an item shows (narrow); empty when it has none.
std::string itemText(RawItemHdr* item)
{
    MSValueDescr value;
    if (mdlDialog_itemGetValue(value, VALUEFMT_WString, item->ownerDialog, item->itemIndex) != SUCCESS)
        return std::string();
    return tlConv_toNarrow(value.GetWString());
}

int itemNumber(RawItemHdr* item)
{
    MSValueDescr value;
    if (mdlDialog_itemGetValue(value, VALUEFMT_Double, item->ownerDialog, item->itemIndex) != SUCCESS)
        return 0;
    return int(std::lround(value.GetDouble()));
}

// The text box holds the printable text in text entry and the
// hexadecimal bytes in hexadecimal entry: what is typed there is read as such.
void userDataTextChanged(DialogItemMessage* m)
{
    int entry = gSettings.dialog.fte.props.iUserDataEntryType;
    std::string typed = itemText(m->dialogItemP->rawItemP);
    if (entry == FTEUSERDATA_ENTRY_TEXT)
        fteUserData_takeText(typed.c_str());
    else if (entry == FTEUSERDATA_ENTRY_HEX)
        fteUserData_takeHex(typed.c_str());
}

void userDataHexChanged(DialogItemMessage* m) { fteUserData_takeHex(itemText(m->dialogItemP->rawItemP).c_str()); }

void userDataWordChanged(DialogItemMessage* m)
{
    RawItemHdr* item = m->dialogItemP->rawItemP;
    int column =
        item->id == FTEUSERDATA_CHOSEN_WORD_ITEM ? fteUserData_column() : item->id - FTEUSERDATA_FIRST_WORD_ITEM;
    MSValueDescr value;
    if (mdlDialog_itemGetValue(value, VALUEFMT_WString, item->ownerDialog, item->itemIndex) == SUCCESS)
        fteUserData_takeWord(column, value.GetWString());
}

void userDataRowChanged(DialogItemMessage* m) { fteUserData_setRow(itemNumber(m->dialogItemP->rawItemP)); }

void userDataLengthChanged(DialogItemMessage* m) { fteUserData_takeLength(itemNumber(m->dialogItemP->rawItemP)); }

// The editor's drafting switches go to the selected features' flags.
void hiddenChanged(DialogItemMessage* m)
{
    TLLIB_SYMBOLOGYFEATURE* feature = fteDialog_isFTEDBP(m->db) ? selectedFeature() : nullptr;
    if (feature)
        featureTable_setHidden(feature, gSettings.dialog.fte.draft.iHide != 0, gSettings.dialog.fte.draft.iHiddenMode,
                               true);
}

void separateMenuChanged(DialogItemMessage* m)
{
    TLLIB_SYMBOLOGYFEATURE* feature = fteDialog_isFTEDBP(m->db) ? selectedFeature() : nullptr;
    if (!feature)
        return;
    if (gSettings.dialog.fte.draft.iSeparateMenu)
        feature->flags |= FEATURE_FLAG_EXPANDED;
    else
        feature->flags &= ~FEATURE_FLAG_EXPANDED;
}

void dropdownChanged(DialogItemMessage* m)
{
    RawItemHdr* list = fteDialog_isFTEDBP(m->db) ? fteDialog_getListBoxP() : nullptr;
    if (!list)
        return;
    bool on = m->dialogItemP->rawItemP->value.GetLong() != 0;
    int count = 0;
    for (int row = -1; featureListBox_getNextSelectedId(list, nullptr, nullptr, &row) >= 0;)
        if (TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(list, row)) {
            featureTable_setDropdown(feature, on, false);
            featureTable_setModifiedByFeature(gSettings.featureTableInfoList, feature, true);
            ++count;
        }
    TLLIB_SYMBOLOGYFEATURE* single = count == 1 ? selectedFeature() : nullptr;
    dialog_refreshAllFeatureListBoxes();
    if (single)
        featureListBox_selectRowByFeature(gSettings.featureTableRoot, single, false, true, true, true);
}

// The feature type changed: the selected feature takes it (a separator's
// name becomes one blank) with the type's default options.
void featureTypeChanged(DialogItemMessage*)
{
    TLLIB_SYMBOLOGYFEATURE* feature = selectedFeature();
    if (!feature || !tools_allowFeatureEdit())
        return;
    feature->settings.featureType = symbologyDialog.featureType;
    if (symbologyDialog.featureType == FEATURE_TYPE_SEPARATOR)
        std::strcpy(feature->settings.name, " ");
    feature->settings.placeKeyin[0] = 0;
    featureDefaults_setElmTypeMask(&feature->settings, symbologyDialog.featureType, false);
    feature->settings.symbology.elmType = featureDefaults_getElmTypeFromFeatureType(symbologyDialog.featureType);
    feature_setDefaultOptions(feature, true, false, true, false, false, false);
    std::memcpy(&symbologyDialog, &feature->settings, sizeof(symbologyDialog));
}

// The key-in text typed: its key-ins are read into the settings and, when
// it differs from the feature's, it becomes the feature's key-in text.
void keyinTextChanged(DialogItemMessage* m)
{
    RawItemHdr* item = m->dialogItemP->rawItemP;
    MSValueDescr value;
    if (mdlDialog_itemGetValue(value, VALUEFMT_WString, item->ownerDialog, item->itemIndex) != SUCCESS)
        return;
    WString text = value.GetWString();
    bool closedAsLinear = false;
    if (tlConfig_getBoolean(u"_TRELVAMOND_CHECK_SHAPESASLINEAR", &closedAsLinear) != TLLIB_SUCCESS)
        closedAsLinear = false;
    featureKeyin_getDialogFromKeyin(&symbologyDialog, text.c_str(), closedAsLinear, false, false, nullptr, nullptr);
    // The key-in text is a fixed-size field: a longer text is cut at its last
    // whole character.
    char narrow[FEATURE_KEYIN_SIZE] = {};
    tlConv_toNarrowN(narrow, sizeof narrow, text.c_str());
    if (std::strcmp(narrow, symbologyDialog.keyin) != 0)
        std::memcpy(symbologyDialog.keyin, narrow, sizeof narrow);
}

// ---- the in-place editors of the tag-value and data-field lists -----------------------------------
// The items that edit a cell of the list box 59800 of their box: the text
// items 36414 (a data field's required text) and 36708 (a tag's required
// value; 55220 the same in a box that compares with a required value),
// the option buttons 37195 (a tag's type) and 37196 or 37197 (its display).
// When the cell editor opens they take the cell's text (a tag's value
// editor also the row's required value, shown by 36709), when their value
// changes it goes back into the cell. The box stores the rows into the
// feature on OK.
constexpr int TAG_TYPE_COLUMN = 2;
constexpr size_t CELL_TEXT_LIMIT = 127;

enum class CellEditor
{
    None,
    Text,
    Type,
    Display
};

CellEditor cellEditorOf(int item)
{
    switch (item) {
    case FTEITEM_LIST_DATA_FIELD_EDITOR:
    case FTEITEM_LIST_TAG_VALUE_EDITOR:
    case FTEITEM_LIST_TAG_VALUE_COMPARED_EDITOR: return CellEditor::Text;
    case FTEITEM_LIST_TAG_TYPE_EDITOR: return CellEditor::Type;
    case FTEITEM_LIST_TAG_DISPLAY_EDITOR:
    case FTEITEM_LIST_TAG_DISPLAY_COMPARED_EDITOR: return CellEditor::Display;
    default: return CellEditor::None;
    }
}

bool isCellEditor(int item) { return cellEditorOf(item) != CellEditor::None; }

char* cellEditorField(int item)
{
    return item == FTEITEM_LIST_DATA_FIELD_EDITOR ? gSettings.dialog.fte.cells.cDataFieldA
                                                  : gSettings.dialog.fte.tags.cSetMatchValueA;
}

RawItemHdr* editedList(MSDialog* dialog) { return fteHooks_findItem(dialog, DITEM_ListBox, TLDIALOG_MSGBOX_ITEM_LIST); }

// The required value a compared row carries (none without a comparison).
// The box lists a copy of its caller's rows, in their order, and the
// rows' data stays with the caller's.
void takeRequiredValue(MSDialog* box, RawItemHdr* list)
{
    const TChar* required = nullptr;
    for (ListModel* model : {mdlDialog_listBoxGetListModelP(list), tlDialogMsgBox_state().list.model})
        if (ListRow* row = required ? nullptr : mdlListModel_getRowAtIndex(model, list->editRow))
            required = static_cast<const TChar*>(mdlListRow_getAppData(row));
    auto& tags = gSettings.dialog.fte.tags;
    std::memset(tags.cTemplateValueA, 0, sizeof tags.cTemplateValueA);
    // The template's field holds 256 bytes: a longer value is cut at its last
    // whole character.
    tlConv_toNarrowN(tags.cTemplateValueA, sizeof tags.cTemplateValueA, required);
    if (RawItemHdr* shown = fteHooks_findItem(box, DITEM_Text, FTEITEM_LIST_TAG_TEMPLATE_TEXT))
        mdlDialog_itemSynch(shown->ownerDialog, shown->itemIndex);
}

void takeEditedCell(DialogItemMessage* m, RawItemHdr* item)
{
    RawItemHdr* list = editedList(m->db);
    ListCell* cell = list ? mdlDialog_listBoxGetEditCell(list) : nullptr;
    if (!cell)
        return;
    const WChar* text = nullptr;
    mdlListCell_getDisplayText(cell, &text);
    switch (cellEditorOf(item->id)) {
    case CellEditor::Type: gSettings.dialog.fte.tags.iFormatType = fteDialog_getTagValueFieldTypeInt(text); break;
    case CellEditor::Display: gSettings.dialog.fte.tags.iDisplayed = fteDialog_getTagValueFieldDisplayInt(text); break;
    default: {
        char* field = cellEditorField(item->id);
        std::memset(field, 0, CELL_TEXT_LIMIT + 1);
        // The cell's field holds CELL_TEXT_LIMIT bytes: a longer text is cut at
        // its last whole character.
        tlConv_toNarrowN(field, CELL_TEXT_LIMIT + 1, text);
        if (item->id != FTEITEM_LIST_DATA_FIELD_EDITOR)
            takeRequiredValue(m->db, list);
        break;
    }
    }
    mdlDialog_itemSynch(item->ownerDialog, item->itemIndex);
}

// A list of numbers only (with ranges) is normalised; names and patterns
// are left as typed.
bool numbersOnly(const char* list, bool decimals)
{
    for (const char* p = list; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)) && !std::strchr(" ,-+", *p) &&
            !(decimals && std::strchr(".eE", *p)))
            return false;
    return list[0] != 0;
}

// The tag value is normalised by the type of its row: an integer list into
// runs, a real list into sorted ranges.
void normaliseTagValue(RawItemHdr* list, char* value)
{
    ListModel* model = mdlDialog_listBoxGetListModelP(list);
    const WChar* typeName = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, list->editRow, TAG_TYPE_COLUMN), &typeName);
    int type = fteDialog_getTagValueFieldTypeInt(typeName);
    constexpr int INTEGER = 1, REAL = 2;
    char copy[256] = {};
    tlString_copyNA(copy, value, int(CELL_TEXT_LIMIT));
    // The cell holds CELL_TEXT_LIMIT characters: a longer normalised list is
    // cut to it, as typing into the cell would be.
    if (type == INTEGER && numbersOnly(copy, false) &&
        tlStringFixed_listFormatNumericRangeA(copy, 0, 0) == TLLIB_SUCCESS && copy[0])
        tlString_copyNA(value, copy, int(CELL_TEXT_LIMIT));
    else if (type == REAL && numbersOnly(copy, true) &&
             tlStringFixed_listFormatDoubleRangeA(copy, false) == TLLIB_SUCCESS)
        tlString_copyNA(value, copy, int(CELL_TEXT_LIMIT));
}

void cellEdited(DialogItemMessage* m, RawItemHdr* item)
{
    RawItemHdr* list = editedList(m->db);
    ListCell* cell = list ? mdlDialog_listBoxGetEditCell(list) : nullptr;
    if (!cell)
        return;
    TChar text[CELL_TEXT_LIMIT + 1] = {};
    switch (cellEditorOf(item->id)) {
    case CellEditor::Type: fteDialog_getTagValueFieldTypeName(text, gSettings.dialog.fte.tags.iFormatType); break;
    case CellEditor::Display: fteDialog_getTagValueFieldDisplayName(text, gSettings.dialog.fte.tags.iDisplayed); break;
    default: {
        char* field = cellEditorField(item->id);
        if (item->id != FTEITEM_LIST_DATA_FIELD_EDITOR)
            normaliseTagValue(list, field);
        // As many units as the field has bytes: the field's text always fits.
        tlConv_fromNarrowN(text, std::size(text), field);
        break;
    }
    }
    mdlListCell_setStringValue(cell, text, true);
    mdlDialog_listBoxNRowsChanged(list);
    mdlDialog_itemSynch(item->ownerDialog, item->itemIndex);
    // A value editor in a box of its own ends that box.
    if (item->id == FTEITEM_LIST_TAG_VALUE_EDITOR && m->dialogId != TLDIALOG_MSGBOX_LISTSELECT) {
        mdlDialog_lastActionTypeSet(m->db, ACTIONBUTTON_OK);
        mdlDialog_closeCommandQueue(m->db);
    }
}

struct ItemRule
{
    int first;
    int last;  // the rule serves the items first to last
    void (*changed)(DialogItemMessage*);
};

const ItemRule kStateRules[] = {
    {FTEITEM_LEVEL_TOGGLE, FTEITEM_LEVEL_TOGGLE, levelChecked},
    {FTEITEM_FONT_TOGGLE, FTEITEM_FONT_TOGGLE, fontChecked},
    {FTEITEM_TEXT_HEIGHT_TOGGLE, FTEITEM_TEXT_WIDTH_TOGGLE, textSizeChecked},
    {FTEITEM_SHARED_CELLS, FTEITEM_SHARED_CELLS, sharedCellChecked},
    {FTEITEM_LINE_SPACING_TOGGLE, FTEITEM_LINE_SPACING_TOGGLE, lineSpacingChecked},
    {FTEITEM_TEXT_STYLE_TOGGLE, FTEITEM_TEXT_STYLE_TOGGLE, textStyleChecked},
    {FTEITEM_DIM_FONT_TOGGLE, FTEITEM_DIM_FONT_TOGGLE, dimFontChecked},
    {FTEITEM_DIM_JUSTIFICATION_TOGGLE, FTEITEM_DIM_JUSTIFICATION_TOGGLE, dimJustificationChecked},
    {FTEITEM_DESIGN_MODEL_TOGGLE, FTEITEM_DESIGN_MODEL_TOGGLE, designModelChecked},
    {FTEITEM_CELL_SELECTOR, FTEITEM_CELL_SELECTOR, cellSelectorChecked},
    {FTEITEM_HIDE, FTEITEM_HIDE, hiddenChanged},
    {FTEITEM_HIDDEN_MODE, FTEITEM_HIDDEN_MODE, hiddenChanged},
    {FTEITEM_DROPDOWN, FTEITEM_DROPDOWN, dropdownChanged},
    {FTEITEM_SEPARATE_MENU, FTEITEM_SEPARATE_MENU, separateMenuChanged},
    {FTEITEM_WAIT_TOGGLE, FTEITEM_WAIT_TOGGLE, waitSwitches},
    {FTEITEM_WAIT_ON_RESET, FTEITEM_WAIT_ON_RESET, waitSwitches},
    {FTEITEM_SCALE_LOCK_TOGGLE, FTEITEM_SCALE_LOCK_TOGGLE, scaleLockChanged},
    {FTEITEM_TEXT_HEIGHT, FTEITEM_TEXT_HEIGHT, textSizeInUors},
    {FTEITEM_TEXT_WIDTH, FTEITEM_TEXT_WIDTH, textSizeInUors},
    {FTEITEM_DIM_TEXT_HEIGHT, FTEITEM_DIM_TEXT_WIDTH, textSizeInUors},
    {FTEITEM_NAME, FTEITEM_NAME, renamed},
    {FTEITEM_LEVEL_RANGE, FTEITEM_LEVEL_RANGE, levelRange},
    {FTEITEM_COLOUR_RANGE, FTEITEM_STYLE_RANGE, alphaNumericRange},
    {FTEITEM_TEXT_STYLE_RANGE, FTEITEM_DIM_STYLE_RANGE, alphaNumericRange},
    {FTEITEM_CELL_SCALE_X, FTEITEM_CELL_SCALE_Z, cellScaleChanged},
    {FTEITEM_TEXT_WIDTH_RANGE, FTEITEM_TEXT_WIDTH_RANGE, textWidthRange},
    {FTEITEM_TEXT_HEIGHT_RANGE, FTEITEM_TEXT_HEIGHT_RANGE, textHeightRange},
    {FTEITEM_CELL_SCALE_X_RANGE, FTEITEM_CELL_SCALE_Z_RANGE, cellScaleRange},
    {FTEITEM_ANGLE_X, FTEITEM_ANGLE_Z, angleChanged},
    {FTEITEM_HATCH_SPACING_1, FTEITEM_HATCH_SPACING_2, spacingChanged},
    {FTEITEM_HATCH_ANGLE_1, FTEITEM_HATCH_ANGLE_2, hatchAngleChanged},
    {FTEITEM_USER_DATA_ID, FTEITEM_USER_DATA_ID, userDataIdChanged},
    {FTEITEM_CELL_PLACED, FTEITEM_CELL_PLACED, relativePlacement},
    {FTEITEM_KEYIN_PLACEMENT, FTEITEM_KEYIN_PLACEMENT, placementChanged},
    {FTEITEM_USER_DATA_TYPE, FTEITEM_USER_DATA_TYPE, userDataTypeChanged},
    {FTEITEM_TYPE, FTEITEM_TYPE, featureTypeChanged},
    {FTEITEM_HATCH_MODE, FTEITEM_HATCH_MODE, hatchModeChanged},
    {FTEITEM_HATCH_PATTERN, FTEITEM_HATCH_PATTERN, patternCodeChanged},
    {FTEITEM_KEYIN_AT_LINE, FTEITEM_KEYIN_AT_LINE, atLineChanged},
    {FEATURE_MLTEXT_ITEM_ID, FEATURE_MLTEXT_ITEM_ID, keyinTextChanged},
    {FTEUSERDATA_TEXT_ITEM, FTEUSERDATA_TEXT_ITEM, userDataTextChanged},
    {FTEUSERDATA_HEX_ITEM, FTEUSERDATA_HEX_ITEM, userDataHexChanged},
    {FTEUSERDATA_FIRST_WORD_ITEM, FTEUSERDATA_FIRST_WORD_ITEM + FTEUSERDATA_WORDS - 1, userDataWordChanged},
    {FTEUSERDATA_CHOSEN_WORD_ITEM, FTEUSERDATA_CHOSEN_WORD_ITEM, userDataWordChanged},
    {FTEUSERDATA_ROW_ITEM, FTEUSERDATA_ROW_ITEM, userDataRowChanged},
    {FTEUSERDATA_LENGTH_ITEM, FTEUSERDATA_LENGTH_ITEM, userDataLengthChanged},
};

void stateChanged(DialogItemMessage* message, RawItemHdr* item)
{
    if (isCellEditor(item->id)) {
        cellEdited(message, item);
        return;
    }
    for (const ItemRule& rule : kStateRules)
        if (item->id >= rule.first && item->id <= rule.last)
            rule.changed(message);
    // Locks drawn from the values that changed.
    for (int lock : {FTEITEM_SIZE_LOCK, FTEITEM_HATCH_SPACING_PICTURE, FTEITEM_HATCH_ANGLE_PICTURE})
        if (RawItemHdr* icon = fteHooks_findItem(message->db, DITEM_Generic, lock))
            drawLock(icon, message->dialogId);
    mdlDialog_itemsSynch(message->db);
    fteHooks_storeChange(message->db);
    // Options whose help text follows their value explain the new value.
    const int EXPLAINED[] = {FTEITEM_WAIT_TEXT,
                             FTEITEM_RESET_TEXT,
                             FTEITEM_CELL_CHOICE,
                             FTEITEM_TEXT_STRING_REGEX,
                             FTEITEM_USER_DATA_MATCH,
                             FTEITEM_CELL_CHECK_SCALE_MODE,
                             FTEITEM_CELL_DRAFT_SCALE_MODE,
                             FTEITEM_CELL_TAG_REQUIREMENT,
                             FTEITEM_CELL_TAG_SOURCE,
                             FTEITEM_TEXT_PLACEMENT,
                             FTEITEM_TEXT_ORIGIN,
                             FTEITEM_CELL_PLACEMENT,
                             FTEITEM_ANNOTATION_SCALE_LOCK,
                             FTEITEM_ANNOTATION_SCALE_DEFAULT,
                             FTEITEM_ANNOTATION_CELL,
                             37191,
                             37218};
    for (int id : EXPLAINED)
        if (item->id == id)
            fteOptsHook_showFocusHelp(message->db, item->itemType, item->id);
}
}  // namespace

void fteHooks_items(DialogItemMessage* message)
{
    if (fteSet_itemHook(message))  // the symbology setter keeps its own values
        return;
    RawItemHdr* item = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    message->msgUnderstood = true;
    if (!item) {
        message->msgUnderstood = false;
        return;
    }
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (isLock(item->id))
            createLock(item, message->dialogId);
        else if (isCellEditor(item->id))
            takeEditedCell(message, item);
        else if (item->id == FTEUSERDATA_LENGTH_ITEM)
            fteUserData_show(message->db);
        break;
    case DITEM_MESSAGE_DRAW:
        if (isLock(item->id))
            drawLock(item, message->dialogId);
        break;
    case DITEM_MESSAGE_FOCUSIN:
        if (isCellEditor(item->id)) {
            takeEditedCell(message, item);
            break;
        }
        focusIn(message, item->id);
        fteOptsHook_showFocusHelp(message->db, item->itemType, item->id);
        break;
    case DITEM_MESSAGE_BUTTON:
        if (isLock(item->id) && message->u.button.buttonTrans == BUTTONTRANS_UP)
            lockReleased(message, item);
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (message->u.stateChanged.changed)
            stateChanged(message, item);
        break;
    case DITEM_MESSAGE_SYNCHRONIZE:
        // The spin boxes show their access expression's value again.
        message->msgUnderstood = item->itemType == DITEM_SpinBox && isSynchronisedSpin(item->id);
        if (message->msgUnderstood)
            tlDialog_spinBoxSync(item);
        break;
    default: message->msgUnderstood = false; break;
    }
}

void fteHooks_textStyleAdvanced(DialogItemMessage* message)
{
    message->msgUnderstood = message->messageType == DITEM_MESSAGE_STATECHANGED;
    if (message->msgUnderstood && message->u.stateChanged.changed)
        featureTable_commitChange(gSettings.featureTableRoot);
}

void fteHooks_stateChanged(DialogItemMessage* message)
{
    message->msgUnderstood = true;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE: break;
    case DITEM_MESSAGE_FOCUSIN:
        if (RawItemHdr* item = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr)
            fteOptsHook_showFocusHelp(message->db, item->itemType, item->id);
        break;
    case DITEM_MESSAGE_STATECHANGED: {
        if (!message->u.stateChanged.changed)
            break;
        DgnModelRef* model = mdlModelRef_getActive();
        std::u16string name = tlConv_fromNarrow(y().levelName);
        LevelId level = 0;
        if (model && mdlLevel_getIdFromName(&level, model, name.c_str()) == SUCCESS)

            fteHooks_syncV8SymbologyByLevel(model, level, false);
        fteDialog_updateItems(message->db, true);
        break;
    }
    default: message->msgUnderstood = false; break;
    }
}

void fteHooks_selectButton(DialogItemMessage* message)
{
    RawItemHdr* item = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    message->msgUnderstood = true;
    if (!item || message->messageType != DITEM_MESSAGE_BUTTON || message->u.button.buttonTrans != BUTTONTRANS_UP) {
        message->msgUnderstood = false;
        return;
    }
    if (item->id == 34065)
        mdlSelect_allElements();
    else if (item->id == 34066)
        mdlSelect_freeAll();
}
