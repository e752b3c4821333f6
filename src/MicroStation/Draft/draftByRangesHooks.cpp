// draftByRangesHooks: the draft-by-ranges dialog and its size entry.
#include "draftByRangesHooks.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "comSymb.h"
#include "comSymbMatch.h"
#include "draft.h"
#include "draftTypes.h"
#include "feature.h"
#include "featureKeyin.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlDialog.h"
#include "tlLevel.h"
#include "tlMath.h"
#include "tlParams.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlText.h"
#include "tools.h"

namespace
{
constexpr int HINT_LIMIT = 56;
constexpr int ITEM_TEXT_HEIGHT = 36612;
constexpr int ITEM_TEXT_WIDTH = 36613;
constexpr int ITEM_CELL_X = 36616;
constexpr int ITEM_CELL_Y = 36617;
constexpr int ITEM_CELL_Z = 36618;
constexpr int ACTIVE_PARAM_FONT = 7;
constexpr int CELL_SCALE_DECIMALS = 5;
constexpr TChar RANGE_SEPARATOR[] = u" or\n ";

using Text = std::u16string;

DRAFT_SETTINGS& draft() { return gSettings.dialog.draft; }
BYRANGES_SETTINGS& ranges() { return gSettings.dialog.draft.byRanges; }

TLLIB_SYMBOLOGYFEATURE* activeFeature()
{
    return feature_getById(gSettings.featureTableRoot, draft().iActiveFeatureID);
}

Text wideOf(const char* narrow)
{
    if (!narrow || !narrow[0])
        return Text();
    std::vector<TChar> out(std::strlen(narrow) + 1);
    tlTChar_frommbs(out.data(), narrow, out.size());
    return Text(out.data());
}

std::string narrowOf(const Text& wide)
{
    std::vector<char> out(wide.size() * 4 + 1);
    tlTChar_tombs(out.data(), wide.c_str(), out.size());
    return std::string(out.data());
}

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

void replaceAll(Text& text, const Text& what, const Text& with)
{
    for (size_t at = text.find(what); at != Text::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

bool isTextLike(int type)
{
    return type == FEATURE_TYPE_TEXT || type == FEATURE_TYPE_DIMENSION || type == FEATURE_TYPE_NOTE;
}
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

SizeFactors sizeFactors(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    SizeFactors k{};
    double a = 1.0;
    const char* list = nullptr;
    comSymb_getActiveScale(&a, &list);
    if (a == 0.0)
        a = 1.0;
    double c = ranges().dCurrentScale != 0.0 ? ranges().dCurrentScale : 1.0;
    int type = feature->settings.featureType;
    int mode = cellScaleMode(feature);
    bool scaled = isTextLike(type) ||
                  (type == FEATURE_TYPE_CELL &&
                   (mode == 0 || (mode == 2 && draft().chooseCell.iApplyDrawingScale)));
    if (ranges().iShowActualSize)
        k = {scaled ? 1.0 / a : 1.0, c, 1.0, c, a, list};
    else
        k = {c / a, c, 1.0 / c, 1.0, a, list};
    k.activeScale = a;
    k.multiScales = list && list[0] ? list : nullptr;
    return k;
}

// One text size (height or width) of the entry.
struct TextSize
{
    double BYRANGES_SETTINGS::*value;
    double BYRANGES_SETTINGS::*other;
    const char* name;                    // "height" or "width"
    const TChar* single;                 // "th=%lf"
    const TChar* dimensionSingle;        // "dimension text height %lf"
};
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

TextFeatureSize featureSize(const TLLIB_SYMBOLOGYFEATURE* f, const TextSize& size)
{
    const TLLIB_SYMBOLOGYDIALOG& s = f->settings;
    bool height = &size == &HEIGHT;
    bool dimension = s.featureType == FEATURE_TYPE_DIMENSION;
    TextFeatureSize out{};
    if (dimension)
    {
        out.value = height ? s.symbology.dimTextHeight : s.symbology.dimTextWidth;
        out.checked = height ? s.dimTextHeightToggle : s.dimTextWidthToggle;
    }
    else
    {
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
    Text list = wideOf(range);
    list.copy(buffer, std::min<size_t>(list.size(), 255));
    tlStringAsList_fixedScaleDoubleRange(buffer, 255, e, workingUnits);
    Text out = buffer;
    replaceAll(out, u", ", RANGE_SEPARATOR);
    return out;
}

void rejectTextSize(const TLLIB_SYMBOLOGYFEATURE* f, const TextSize& size, const TextFeatureSize& fs,
                    double typed, const SizeFactors& k)
{
    double u = uorsPerMaster();
    Text typedText = fromUors(typed * u);
    Text name = wideOf(size.name);
    Text message;
    int box = MSGBOX_INFO;
    if (fs.rangeOn)
    {
        message = u"The text " + name + u" '" + typedText + u"' is not within the allowed range of:\n " +
                  scaledRangeText(fs.range, k.e, true);
        if (k.multiScales)
            message += u"\nat allowed scales of: " + wideOf(k.multiScales);
        if (message.size() > 511)
            message.resize(511);
        box = MSGBOX_ERROR;
    }
    else if (k.multiScales)
        message = u"The entered text " + name + u" '" + typedText + u"' does not match the required " + name +
                  u" of '" + fromUors(fs.value * u) + u"' at any of the allowed scales:\n " + wideOf(k.multiScales);
    else
        message = u"The entered text " + name + u" '" + typedText + u"' does not match the required " + name +
                  u" of '" + fromUors(fs.value * u) + u"'.";
    tlDialog_openMessageBox(box, message.c_str(), MSGBOX_ICON_Warning);
}

void enterTextSize(const TLLIB_SYMBOLOGYFEATURE* f, const TextSize& size)
{
    TextFeatureSize fs = featureSize(f, size);
    if (!fs.checked)
        return;
    SizeFactors k = sizeFactors(f);
    double u = uorsPerMaster();
    BYRANGES_SETTINGS& r = ranges();
    double typed = r.*size.value / u / k.h;
    Text range = fs.rangeOn ? wideOf(fs.range) : Text();
    Text multi = k.multiScales ? wideOf(k.multiScales) : Text();
    DgnModelRef* model = mdlModelRef_getActive();
    if (!comSymb_matchTwoDoublesInRangeWithMultiScale(typed, fs.value, fs.rangeOn ? range.c_str() : nullptr, k.g,
                                                      k.multiScales ? multi.c_str() : nullptr,
                                                      comSymb_getGlobalErrorUors(), tools_getErrorScale(model),
                                                      nullptr, true, nullptr, model))
    {
        rejectTextSize(f, size, fs, typed, k);
        r.*size.value = u * fs.value * k.e;
    }
    double v = r.*size.value * k.f / u;
    bool dimension = f->settings.featureType == FEATURE_TYPE_DIMENSION;
    Text keyin;
    if (r.iScaleLock)
    {
        r.*size.other = r.*size.value;
        keyin = format2(dimension ? u"dimension text width %lf;dimension text height %lf" : u"tw=%lf;th=%lf", v, v);
    }
    else
        keyin = format(dimension ? size.dimensionSingle : size.single, v);
    draft_callFeatureKeyin(keyin.c_str(), f->id);
}

// One cell scale axis of the entry.
struct CellAxis
{
    int axis;
    const char* letter;
};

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
    double* scale = &r.cellScalePtS.x + axis;
    double featureScale = s.symbology.cellScale[axis];
    Text range = rangeOn[axis] ? wideOf(rangeList[axis]) : Text();
    Text multi = k.multiScales ? wideOf(k.multiScales) : Text();
    DgnModelRef* model = mdlModelRef_getActive();
    if (!comSymb_matchTwoDoublesInRangeWithMultiScale(*scale, featureScale, rangeOn[axis] ? range.c_str() : nullptr,
                                                      k.e, k.multiScales ? multi.c_str() : nullptr,
                                                      comSymb_getGlobalErrorUors(), tools_getErrorScale(model),
                                                      nullptr, false, nullptr, model))
    {
        Text allowed = rangeOn[axis] ? scaledRangeText(rangeList[axis], k.e, false) : format(u"%.3lf", featureScale);
        replaceAll(allowed, u", ", RANGE_SEPARATOR);
        TChar text[1200] = {};
        tlTChar_snprintf(text, 1199, u"The cell %s scale '%lf' is not within the allowed range of '%s'.",
                         LETTERS[axis], *scale, allowed.c_str());
        Text message = text;
        if (k.multiScales && r.iShowActualSize)
            message += u"\n" + format(u"at the current scale of %.3lf", r.dCurrentScale);
        tlDialog_openMessageBox(MSGBOX_INFO, message.c_str(), MSGBOX_ICON_Warning);
        *scale = k.e * featureScale;
    }
    if (r.iScaleLock)
        r.cellScalePtS.x = r.cellScalePtS.y = r.cellScalePtS.z = *scale;
    TChar keyin[1024] = {};
    const double values[3] = {r.cellScalePtS.x, r.cellScalePtS.y, r.cellScalePtS.z};
    featureKeyin_getActiveCellScaleKeyin(keyin, s.cellUsage, values, CELL_SCALE_DECIMALS, s.cellScaleXToggle != 0,
                                         s.cellScaleYToggle != 0, s.cellScaleZToggle != 0, k.f);
    draft_callFeatureKeyin(keyin, f->id);
}

int itemIdOf(const DialogItemMessage* m) { return m->dialogItemP ? m->dialogItemP->id : 0; }

// ---- pickers --------------------------------------------------------------------------------

Text displayText(ListRow* row, int column)
{
    ListCell* cell = row ? mdlListRow_getCellAtIndex(row, column) : nullptr;
    const WChar* text = nullptr;
    if (!cell || mdlListCell_getDisplayText(cell, &text) != SUCCESS || !text)
        return Text();
    return Text(text);
}

bool inRange(const char* range, const Text& text, int wildcard)
{
    if (!range || !range[0])
        return false;
    Text list = wideOf(range);
    return tlStringAsList_matchStringInAlphaNumericRange(list.c_str(), text.c_str(),
                                                         static_cast<TLSTRING_WILDCARD_Level>(wildcard), u" ", u" ",
                                                         nullptr, u",", u"\"", nullptr, nullptr, nullptr, false);
}

bool equalNoCase(const Text& a, const char* b)
{
    Text w = wideOf(b);
    if (a.size() != w.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(w[i]))
            return false;
    return true;
}

bool levelStays(const TLLIB_SYMBOLOGYDIALOG& s, const Text& display)
{
    char levelName[512] = {};
    comSymb_setLevelNameFromDisplayName(nullptr, levelName, narrowOf(display).c_str());
    if (equalNoCase(wideOf(levelName), s.symbology.levelName))
        return true;
    Text list = wideOf(s.levelRange);
    if (tlStringAsList_isValidNumericRange(list.c_str(), nullptr, nullptr))
    {
        UInt32 id = 0;
        Text name = wideOf(levelName);
        if (tlLevel_getIdFromName(&id, name.c_str(), mdlModelRef_getActive(), false, false) != TLLIB_SUCCESS)
            return false;
        UInt32 code = 0;
        if (tlLevel_getCodeFromId(&code, mdlModelRef_getActive(), id) != TLLIB_SUCCESS)
            return false;
        return inRange(s.levelRange, format(u"%.0lf", double(code)), s.rangeRegex);
    }
    return inRange(s.levelRange, wideOf(levelName), s.rangeRegex);
}

bool colourStays(const TLLIB_SYMBOLOGYDIALOG& s, const Text& display)
{
    UInt32 colour = 0;
    if (tlSymb_getColourFromString(&colour, nullptr, display.c_str()) == TLLIB_SUCCESS &&
        colour == s.symbology.colour)
        return true;
    if (comSymb_isByLevel(display.c_str()) && s.symbology.colour == UInt32(-1))
        return true;
    return inRange(s.colourRange, display, s.rangeRegex);
}

bool weightStays(const TLLIB_SYMBOLOGYDIALOG& s, const Text& display)
{
    UInt32 weight = 0;
    if (!display.empty() && tlSymb_getWeightFromString(&weight, display.c_str()) == TLLIB_SUCCESS &&
        weight == s.symbology.weight)
        return true;
    if (inRange(s.weightRange, display, s.rangeRegex))
        return true;
    Text list = wideOf(s.weightRange);
    return comSymb_isByLevel(display.c_str()) && comSymb_isByLevel(list.c_str());
}

bool styleStays(const TLLIB_SYMBOLOGYDIALOG& s, const Text& display, const char* levelName)
{
    UInt32 levelId = 0;
    Text level = wideOf(levelName);
    tlLevel_getIdFromName(&levelId, level.c_str(), mdlModelRef_getActive(), false, false);
    char shown[256] = {};
    Text style = wideOf(s.symbology.lineStyle);
    comSymb_getStyleAsMSString(shown, style.c_str(), int(levelId), mdlModelRef_getActive());
    if (equalNoCase(display, shown))
        return true;
    Text shownWide = wideOf(shown);
    if (comSymb_isByLevel(display.c_str()) && comSymb_isByLevel(shownWide.c_str()))
        return true;
    if (inRange(s.lineStyleRange, display, s.rangeRegex))
        return true;
    Text list = wideOf(s.lineStyleRange);
    return comSymb_isByLevel(display.c_str()) && comSymb_isByLevel(list.c_str());
}

bool rowStays(int kind, const TLLIB_SYMBOLOGYDIALOG& s, ListRow* row, const char* levelName)
{
    Text display = displayText(row, 0);
    if (kind != DRAFT_PICKER_FONT && display.empty())
        return false;
    switch (kind)
    {
    case DRAFT_PICKER_LEVEL: return levelStays(s, display);
    case DRAFT_PICKER_COLOUR: return colourStays(s, display);
    case DRAFT_PICKER_WEIGHT: return weightStays(s, display);
    case DRAFT_PICKER_STYLE: return styleStays(s, display, levelName);
    case DRAFT_PICKER_TEXTSTYLE:
        return equalNoCase(display, s.symbology.textStyle) || inRange(s.textStyleRange, display, s.rangeRegex);
    case DRAFT_PICKER_FONT:
    {
        Text font = displayText(row, 1);
        return !font.empty() && (font == wideOf(s.symbology.fontName) || inRange(s.fontRange, font, s.rangeRegex));
    }
    case DRAFT_PICKER_DIMSTYLE:
        return display == wideOf(s.symbology.dimStyle) || inRange(s.dimStyleRange, display, s.rangeRegex);
    default: return false;
    }
}
}  // namespace

// ---- the dialog -------------------------------------------------------------------------------

int draftByRangesHooks_close()
{
    MSDialog* dialog = mdlDialog_find(DRAFT_BYRANGES_DIALOG_ID, nullptr);
    return dialog ? mdlDialog_close(dialog) : TLLIB_SUCCESS;
}

bool draftByRangesHooks_isFeatureDraftByRanges()
{
    if (!gSettings.config.bDraftByRanges)
        return false;
    TLLIB_SYMBOLOGYFEATURE* feature = activeFeature();
    return feature && feature->settings.draftByRangesToggle;
}

int draftByRangesHooks_filterV8SymbologyPickers(MSDialog* dialog, int comboId, int kind,
                                                const TLLIB_SYMBOLOGYFEATURE* feature, const char* levelName)
{
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_ComboBox, comboId, 0) : nullptr;
    ListModel* model = item ? mdlDialog_comboBoxGetListModelP(item->rawItemP) : nullptr;
    if (!model || !feature || mdlListModel_getRowCount(model) == 0)
        return TLLIB_SUCCESS;
    bool known = kind == DRAFT_PICKER_LEVEL || kind == DRAFT_PICKER_COLOUR || kind == DRAFT_PICKER_WEIGHT ||
                 kind == DRAFT_PICKER_STYLE || kind == DRAFT_PICKER_TEXTSTYLE || kind == DRAFT_PICKER_FONT ||
                 kind == DRAFT_PICKER_DIMSTYLE;
    for (int row = mdlListModel_getRowCount(model) - 1; row >= 0; --row)
        if (!known || !rowStays(kind, feature->settings, mdlListModel_getRowAtIndex(model, row), levelName))
            mdlListModel_removeRowAtIndex(model, row, true);
    return known ? TLLIB_SUCCESS : TLLIB_ERROR;
}

void draftByRanges_buildHint(char* hint, size_t capacity, const char* range, double scale, bool workingUnits)
{
    if (!hint || capacity == 0)
        return;
    hint[0] = '\0';
    if (!range || !range[0])
        return;
    char buffer[512] = {};
    std::strncpy(buffer, range, 255);
    int cut = tlStringAsList_fixedScaleDoubleRangeA(buffer, HINT_LIMIT, scale, workingUnits);
    std::string text = std::string("(") + buffer + (cut > 0 ? "..." : "") + ")";
    draft_copyField(hint, capacity, text.c_str());
}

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

int draftByRangesHooks_resetActive(const TLLIB_SYMBOLOGYFEATURE* f)
{
    BYRANGES_SETTINGS& r = ranges();
    Text font = wideOf(r.cTextFontNameA);
    if (!font.empty())
        tlParams_setActiveUInteger(UInt32(tlText_getFontNumFromName(font.c_str())), ACTIVE_PARAM_FONT);
    if (!f || f->settings.featureType == FEATURE_TYPE_ANY)
        return TLLIB_SUCCESS;
    bool dimension = f->settings.featureType == FEATURE_TYPE_DIMENSION;
    double divisor = uorsPerMaster();
    if (r.iShowActualSize)
        divisor *= comSymb_getActiveScale() != 0.0 ? comSymb_getActiveScale() : 1.0;
    draftByRanges_sendTextHeightCmd(r.dTextHeight / divisor, dimension);
    draftByRanges_sendTextWidthCmd(r.dTextWidth / divisor, dimension);
    return TLLIB_SUCCESS;
}

void draftByRangesHooks_resize(MSDialog* dialog, const TLLIB_SYMBOLOGYFEATURE* f)
{
    if (!dialog || !f)
        return;
    int type = f->settings.featureType;
    int width = 222, height = 90;
    if (isTextLike(type))
        width = height = 240;
    else if (type == FEATURE_TYPE_CELL)
    {
        width = 240;
        height = cellScaleMode(f) == 1 ? 156 : 204;
    }
    BSIRect extent = dialog->extent;
    extent.corner.x = extent.origin.x + mdlDialog_toPixels(dialog, width);
    extent.corner.y = extent.origin.y + mdlDialog_toPixels(dialog, height);
    mdlWindow_extentSet(dialog, &extent);
}

void draftByRangesHooks_general(DialogItemMessage* m)
{
    if (!m)
        return;
    if (m->messageType != DITEM_MESSAGE_STATECHANGED)
    {
        m->msgUnderstood = false;
        return;
    }
    m->msgUnderstood = true;
    if (!m->u.stateChanged.changed)
        return;
    if (TLLIB_SYMBOLOGYFEATURE* f = activeFeature())
        switch (itemIdOf(m))
        {
        case ITEM_TEXT_HEIGHT: enterTextSize(f, HEIGHT); break;
        case ITEM_TEXT_WIDTH: enterTextSize(f, WIDTH); break;
        case ITEM_CELL_X: enterCellScale(f, 0); break;
        case ITEM_CELL_Y: enterCellScale(f, 1); break;
        case ITEM_CELL_Z: enterCellScale(f, 2); break;
        default: break;
        }
    mdlDialog_itemsSynch(m->db);
}

int draftByRangesHooks_initialiseFeature()
{
    MSDialog* dialog = mdlDialog_find(DRAFT_BYRANGES_DIALOG_ID, nullptr);
    TLLIB_SYMBOLOGYFEATURE* f = dialog ? activeFeature() : nullptr;
    if (!f)
    {
        if (dialog)
            mdlDialog_itemsSynch(dialog);
        return TLLIB_ERROR;
    }
    BYRANGES_SETTINGS& r = ranges();
    const TLLIB_SYMBOLOGYDIALOG& s = f->settings;
    const ELEMENT_SYMBOLOGY& y = s.symbology;
    int type = s.featureType;
    if (type == FEATURE_TYPE_CELL || type == FEATURE_TYPE_ANY)
    {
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
    r.iColour = int32_t(y.colour);
    r.iWeight = int32_t(y.weight);
    draft_copyField(r.cLineStyleNameA, sizeof(r.cLineStyleNameA), y.lineStyle);
    draft_copyField(r.cDimStyleNameA, sizeof(r.cDimStyleNameA), y.dimStyle);
    draft_copyField(r.cTextStyleNameA, sizeof(r.cTextStyleNameA), y.textStyle);
    bool dimensionFont = type == FEATURE_TYPE_DIMENSION || s.dimFontToggle;
    draft_copyField(r.cTextFontNameA, sizeof(r.cTextFontNameA), dimensionFont ? y.dimFont : y.fontName);
    double u = uorsPerMaster();
    if (type == FEATURE_TYPE_TEXT)
    {
        r.dTextHeight = u * y.textHeight * factor;
        r.dTextWidth = u * y.textWidth * factor;
    }
    else if (type == FEATURE_TYPE_DIMENSION || type == FEATURE_TYPE_NOTE)
    {
        r.dTextHeight = u * y.dimTextHeight * factor;
        r.dTextWidth = u * y.dimTextWidth * factor;
    }
    r.cellScalePtS = DPoint3d{y.cellScale[0] * factor, y.cellScale[1] * factor, y.cellScale[2] * factor};
    draft().dByRangesDisplayScale = factor;
    draftByRanges_updateHintsByScale(f, factor);
    draftByRangesHooks_resize(dialog, f);
    mdlDialog_itemsSynch(dialog);
    return TLLIB_SUCCESS;
}

void draftByRangesHooks_dialog(DialogMessage* m)
{
    if (!m)
        return;
    switch (m->messageType)
    {
    case DIALOG_MESSAGE_CREATE:
        m->msgUnderstood = true;
        draftByRangesHooks_resize(m->db, activeFeature());
        break;
    case DIALOG_MESSAGE_INIT: m->msgUnderstood = true; break;
    default: m->msgUnderstood = false; break;
    }
}
