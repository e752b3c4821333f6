// comSymbPickers: the symbology pickers the dialogs share.
#include "comSymbPickers.h"

#include <cwctype>
#include <string>

#include "comSymb.h"
#include "dialog.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlComboBox.h"
#include "tlConv.h"
#include "tlLevel.h"
#include "tlMath.h"
#include "tlStringAsList.h"
#include "tlSymb.h"
#include "tlTChar.h"

namespace {
constexpr int SCALE_ICON = 39115;
constexpr int ACTIVE_FONT_INDEX = 3;

using Text = std::u16string;

// The buffer starts zeroed and the print is limited to 127 of its 128 units, so the result is
// terminated even when the text is cut.
Text format(const TChar* text, double value)
{
    TChar out[128] = {};
    tlTChar_snprintf(out, 127, text, value);
    return out;
}

// A null row, a cell that is absent and a failed or null text all come back as an empty string,
// which rowStays takes as a reason to drop the row.
Text displayText(ListRow* row, int column)
{
    ListCell* cell = row ? mdlListRow_getCellAtIndex(row, column) : nullptr;
    const WChar* text = nullptr;
    if (!cell || mdlListCell_getDisplayText(cell, &text) != SUCCESS || !text)
        return Text();
    return Text(text);
}

// A null or empty range matches nothing. An unset range therefore keeps no row by itself, and the
// callers must find another reason, such as equality with the feature's own value.
bool inRange(const char* range, const Text& text, int wildcard)
{
    if (!range || !range[0])
        return false;
    Text list = tlConv_fromNarrow(range);
    return tlStringAsList_matchStringInAlphaNumericRange(list.c_str(), text.c_str(),
                                                         static_cast<TLSTRING_WILDCARD_Level>(wildcard), u" ", u" ",
                                                         nullptr, u",", u"\"", nullptr, nullptr, nullptr, false);
}

// Lengths are compared first, so the loop can index both texts with one counter. Case is folded
// one UTF-16 unit at a time.
bool equalNoCase(const Text& a, const char* b)
{
    Text w = tlConv_fromNarrow(b);
    if (a.size() != w.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(w[i]))
            return false;
    return true;
}

// The picker shows display names while the feature stores level names, so the shown text is
// translated first. The row stays if that name is the feature's level; otherwise the level range
// decides, by level code when it is a numeric range and by name when it is not.
bool levelStays(const TLLIB_SYMBOLOGYDIALOG& s, const Text& display)
{
    char levelName[512] = {};
    comSymb_setLevelNameFromDisplayName(nullptr, levelName, tlConv_toNarrow(display).c_str());
    if (equalNoCase(tlConv_fromNarrow(levelName), s.symbology.levelName))
        return true;
    Text list = tlConv_fromNarrow(s.levelRange);
    if (tlStringAsList_isValidNumericRange(list.c_str(), nullptr, nullptr)) {
        UInt32 id = 0;
        Text name = tlConv_fromNarrow(levelName);
        // The level is looked up in the active model, whatever model filled the picker. A level
        // without an id or a code there cannot be tested against numbers, so its row goes.
        if (tlLevel_getIdFromName(&id, name.c_str(), mdlModelRef_getActive(), false, false) != TLLIB_SUCCESS)
            return false;
        UInt32 code = 0;
        if (tlLevel_getCodeFromId(&code, mdlModelRef_getActive(), id) != TLLIB_SUCCESS)
            return false;
        // The code is turned into plain digits because the range matcher works on texts: level
        // code 12 becomes "12", which can then be tested against a range such as "10-15".
        return inRange(s.levelRange, format(u"%.0lf", double(code)), s.rangeRegex);
    }
    return inRange(s.levelRange, tlConv_fromNarrow(levelName), s.rangeRegex);
}

// Tries the feature's colour as a number first, then the by-level entry, and the colour range
// last. The first test that agrees keeps the row.
bool colourStays(const TLLIB_SYMBOLOGYDIALOG& s, const Text& display)
{
    UInt32 colour = 0;
    if (tlSymb_getColourFromString(&colour, nullptr, display.c_str()) == TLLIB_SUCCESS && colour == s.symbology.colour)
        return true;
    // The by-level colour is stored as -1, so the entry's wording has to be recognised separately
    // from the numeric comparison above.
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
    // A by-level row also stays when the range itself is written as by-level, even if the range
    // matcher did not pair the two texts.
    Text list = tlConv_fromNarrow(s.weightRange);
    return comSymb_isByLevel(display.c_str()) && comSymb_isByLevel(list.c_str());
}

// The feature's style is first converted to the text the host shows for it on the given level,
// since the rows carry that form. Rows are compared with this text, then as by-level entries, then
// with the style range.
bool styleStays(const TLLIB_SYMBOLOGYDIALOG& s, const Text& display, const char* levelName)
{
    UInt32 levelId = 0;
    Text level = tlConv_fromNarrow(levelName);
    tlLevel_getIdFromName(&levelId, level.c_str(), mdlModelRef_getActive(), false, false);
    char shown[256] = {};
    Text style = tlConv_fromNarrow(s.symbology.lineStyle);
    comSymb_getStyleAsMSString(shown, style.c_str(), int(levelId), mdlModelRef_getActive());
    if (equalNoCase(display, shown))
        return true;
    Text shownWide = tlConv_fromNarrow(shown);
    if (comSymb_isByLevel(display.c_str()) && comSymb_isByLevel(shownWide.c_str()))
        return true;
    if (inRange(s.lineStyleRange, display, s.rangeRegex))
        return true;
    Text list = tlConv_fromNarrow(s.lineStyleRange);
    return comSymb_isByLevel(display.c_str()) && comSymb_isByLevel(list.c_str());
}

// Picks the test for the picker's kind, using the text of the row's first column. An empty text
// drops the row for every kind; the font case makes that check itself. The level name matters only
// to line styles.
bool rowStays(int kind, const TLLIB_SYMBOLOGYDIALOG& s, ListRow* row, const char* levelName)
{
    Text display = displayText(row, 0);
    if (kind != COMSYMBPICKER_FONT && display.empty())
        return false;
    switch (kind) {
    case COMSYMBPICKER_LEVEL: return levelStays(s, display);
    case COMSYMBPICKER_COLOUR: return colourStays(s, display);
    case COMSYMBPICKER_WEIGHT: return weightStays(s, display);
    case COMSYMBPICKER_STYLE: return styleStays(s, display, levelName);
    case COMSYMBPICKER_TEXTSTYLE:
        return equalNoCase(display, s.symbology.textStyle) || inRange(s.textStyleRange, display, s.rangeRegex);
    case COMSYMBPICKER_FONT: {
        // The host's font list names the font in its first column (its
        // type in the second).
        Text font = display;
        // Font names, like dimension styles below, must equal the feature's name exactly, case
        // included, whereas text styles above are compared without regard to case.
        return !font.empty() &&
               (font == tlConv_fromNarrow(s.symbology.fontName) || inRange(s.fontRange, font, s.rangeRegex));
    }
    case COMSYMBPICKER_DIMSTYLE:
        return display == tlConv_fromNarrow(s.symbology.dimStyle) || inRange(s.dimStyleRange, display, s.rangeRegex);
    default: return false;
    }
}
}  // namespace

int fteHooks_buildV8SymbologyPickers(MSDialog* dialog, int itemId, RawItemHdr* rawItem, DgnModelRef* model, int kind,
                                     bool /*special*/, int columns, const UInt32* levelId)
{
    // An item passed in by the caller wins over the id, which is used only for the search when
    // rawItem is null.
    RawItemHdr* combo = rawItem ? rawItem : dialog_findItem(dialog, DITEM_ComboBox, itemId);
    if (!dialog || !combo)
        return TLLIB_ERROR;
    return tlComboBox_setListModel(dialog, combo, model, kind, true, columns, levelId);
}

int draftByRangesHooks_filterV8SymbologyPickers(MSDialog* dialog, int comboId, int kind,
                                                const TLLIB_SYMBOLOGYFEATURE* feature, const char* levelName)
{
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_ComboBox, comboId, 0) : nullptr;
    ListModel* model = item ? mdlDialog_comboBoxGetListModelP(item->rawItemP) : nullptr;
    // With nothing to filter the call counts as done, so callers need not check beforehand whether
    // the picker exists or has been filled.
    if (!model || !feature || mdlListModel_getRowCount(model) == 0)
        return TLLIB_SUCCESS;
    bool known = kind == COMSYMBPICKER_LEVEL || kind == COMSYMBPICKER_COLOUR || kind == COMSYMBPICKER_WEIGHT ||
                 kind == COMSYMBPICKER_STYLE || kind == COMSYMBPICKER_TEXTSTYLE || kind == COMSYMBPICKER_FONT ||
                 kind == COMSYMBPICKER_DIMSTYLE;
    // Rows are removed from the last to the first because a removal shifts the rows behind it.
    // With rows 0 to 4, removing row 3 moves row 4 into its place, but row 4 has already been
    // tested, so none is skipped.
    for (int row = mdlListModel_getRowCount(model) - 1; row >= 0; --row)
        if (!known || !rowStays(kind, feature->settings, mdlListModel_getRowAtIndex(model, row), levelName))
            mdlListModel_removeRowAtIndex(model, row, true);
    return known ? TLLIB_SUCCESS : TLLIB_ERROR;
}

void comSymbPickers_keepPickedText(BYRANGES_SETTINGS& settings, const ComSymbPickersTextItems& ids, int itemId,
                                   RawItemHdr* combo)
{
    // Ties each picker's item id to the settings field it fills, with the field's own size as the
    // limit for the copy. The ids come from the caller, so one table serves dialogs that number
    // their items differently.
    struct Field
    {
        int itemId;
        char* text;
        size_t size;
    } fields[] = {
        {ids.level, settings.cDisplayLevelNameA, sizeof settings.cDisplayLevelNameA},
        {ids.lineStyle, settings.cLineStyleNameA, sizeof settings.cLineStyleNameA},
        {ids.dimStyle, settings.cDimStyleNameA, sizeof settings.cDimStyleNameA},
        {ids.textStyle, settings.cTextStyleNameA, sizeof settings.cTextStyleNameA},
        {ids.font, settings.cTextFontNameA, sizeof settings.cTextFontNameA},
    };
    TChar text[1024] = {};
    // Everything that can fail is checked before a field is written, so an early return leaves the
    // previous pick intact.
    if (!combo || mdlDialog_comboBoxGetCurrentIndex(combo) < 0 ||
        tlComboBox_getDisplayText(combo, text, 0) != TLLIB_SUCCESS)
        return;
    for (const Field& f : fields)
        if (f.itemId == itemId)
            // The settings' names are fixed-size fields: a longer one is cut at
            // its last whole character.
            tlConv_toNarrowN(f.text, f.size, text);
}

int draftByRanges_insertMultiscaleStringToListModel(ListModel* model, const TChar* member, int row, int column)
{
    if (!model || !member)
        return TLLIB_ERROR;
    // Rows are added until the index exists: with 2 rows and row 4 requested, three are added.
    // Rows created on the way stay without a value until they are filled by their own call.
    while (mdlListModel_getRowCount(model) <= row)
        mdlListModel_addRow(model, mdlListRow_create(model));
    ListCell* cell = mdlListModel_getCellAtIndexes(model, row, column);
    if (!cell)
        return TLLIB_ERROR;
    double value = tlTChar_atof(member);
    double active = comSymb_getActiveScale();
    // The value is set apart from the shown text, so the "Active" suffix added below never becomes
    // part of the number.
    mdlListCell_setValue(cell, MSValueDescr(value), false);
    if (tlMath_compareDoubles(value, active, 0.001)) {
        TChar text[256] = {};
        // The member is shown as it was written rather than reformatted from the number: for an
        // active scale of 50, the member "50.0" reads "50.0 (Active)".
        tlTChar_snprintf(text, 255, u"%s (%s)", member, u"Active");
        mdlListCell_setDisplayText(cell, text);
        mdlListCell_setFontIndex(cell, ACTIVE_FONT_INDEX);
    } else
        mdlListCell_setDisplayText(cell, member);
    mdlListCell_setIcon(cell, RTYPE_Icon, SCALE_ICON, nullptr);
    return TLLIB_SUCCESS;
}
