// Lists of a model's level names, colours, fills, line styles and weights, and their "ByLevel" rows.
#include "mdlLevelList.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "dgnStore.h"
#include "mdlColor.h"
#include "mdlLevelAccess.h"
#include "mdlLevelPrivate.h"
#include "mdlLineStyle.h"
#include "mdlModelRef.h"
#include "msElement.h"
#include "msListModel.h"

namespace {

// The symbology a list offers: its "ByLevel" and "ByCell" values and how a
// level's own value is read and shown.
enum class Kind
{
    Color,
    Fill,
    Style,
    Weight
};

// The byLevel value is both written into the "ByLevel" row and used by synchronize to find that
// row again, so the two must come from the same rule.
struct KindRule
{
    Kind kind;
    Int32 byLevel;
    Int32 byCell;
};

const KindRule KIND_RULES[] = {
    {Kind::Color, static_cast<Int32>(COLOR_BYLEVEL), static_cast<Int32>(COLOR_BYCELL)},
    {Kind::Fill, static_cast<Int32>(COLOR_BYLEVEL), static_cast<Int32>(COLOR_BYCELL)},
    {Kind::Style, LINESTYLE_BYLEVEL, LINESTYLE_BYCELL},
    {Kind::Weight, static_cast<Int32>(WEIGHT_BYLEVEL), static_cast<Int32>(WEIGHT_BYCELL)},
};

const KindRule& ruleOf(Kind kind)
{
    for (const KindRule& r : KIND_RULES)
        if (r.kind == kind)
            return r;
    // Each of the four kinds has a row, so this is not reached now; a new kind added without one
    // would silently get the colour values.
    return KIND_RULES[0];
}

// Compares character by character in lower case, as the current C locale defines it. A name that
// is the start of another sorts first, and names that differ only in case count as equal.
bool lessNoCase(const WString& a, const WString& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](WChar x, WChar y) {
        return std::towlower(static_cast<wint_t>(x)) < std::towlower(static_cast<wint_t>(y));
    });
}

WString decimal(Int64 value) { return dgnStore_fromUtf8(std::to_string(value)); }

const ControlEntry* levelEntry(DgnModelRefP model, LevelId id)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    // LEVEL_NULL_ID means "no level" here even if the table holds an entry with that number.
    if (!m || id == LEVEL_NULL_ID)
        return nullptr;
    for (const ControlEntry& level : m->levels)
        if (mdlLevel_hasValidId(level) && static_cast<LevelId>(level.number) == id)
            return &level;
    return nullptr;
}

// Packs the colour as 0xRRGGBB: red 255, green 128 and blue 0 give 0xFF8000. A colour that cannot
// be resolved gives 0, the same as black.
UInt32 rgbOf(UInt32 color, DgnModelRefP model)
{
    RgbColorDef rgb{0, 0, 0};
    if (mdlColor_rgbColorFromRawColor(&rgb, color, model) != SUCCESS)
        return 0;
    return (UInt32(rgb.red) << 16) | (UInt32(rgb.green) << 8) | rgb.blue;
}

// The level's own value for the kind; false for no level of the model.
bool levelValue(Int32* value, Kind kind, DgnModelRefP model, LevelId id)
{
    const ControlEntry* level = levelEntry(model, id);
    if (!level)
        return false;
    UInt32 color = 0;
    Int32 style = 0;
    UInt32 weight = 0;
    // The status can be ignored, as the level was just found; properties it lacks read as 0.
    mdlLevel_getSymbology(&color, &style, &weight, model, id);
    switch (kind) {
    case Kind::Color: *value = static_cast<Int32>(color); break;
    case Kind::Fill: {
        // A level may carry a fill of its own. Without one, or when its text is no number, the
        // fill falls back to the level's colour, which is stored first for that reason.
        const WString* fill = propertyBag_find(level->props, "fill");
        *value = static_cast<Int32>(color);
        if (fill && !fill->empty()) {
            try {
                *value = static_cast<Int32>(std::stoll(dgnStore_toUtf8(*fill), nullptr, 0));
            } catch (...) {
            }
        }
        break;
    }
    case Kind::Style: *value = style; break;
    case Kind::Weight: *value = static_cast<Int32>(weight); break;
    }
    return true;
}

WString valueText(Kind kind, Int32 value, DgnModelRefP model)
{
    // Styles are shown by name when one is known for the number; otherwise, as for the other
    // kinds, the number itself is shown.
    if (kind == Kind::Style) {
        WChar name[LINESTYLE_NAME_MAX];
        if (mdlLineStyle_nameFromNumber(name, LINESTYLE_NAME_MAX, value, model) == SUCCESS)
            return WString(name);
    }
    return decimal(value);
}

// Builds a row with the text and value in its first cell and adds it to the list. The optional
// cell pointer lets the caller refine the row afterwards, and should be used only when the status
// is SUCCESS.
StatusInt appendRow(ListModel* list, const WString& text, Int32 value, ListCell** made = nullptr)
{
    ListRow* row = mdlListRow_create(list);
    ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
    if (!cell) {
        // The row is not in the list yet, so it has to be destroyed here or it would leak.
        mdlListRow_destroy(row);
        return ERROR;
    }
    mdlListCell_setDisplayText(cell, text.c_str());
    mdlListCell_setValue(cell, MSValueDescr(value), false);
    if (made)
        *made = cell;
    return mdlListModel_addRow(list, row);
}

// Shows the level (or none) in the "ByLevel" cell.
void showLevel(ListCell* cell, Kind kind, DgnModelRefP model, LevelId id)
{
    Int32 value = 0;
    bool known = levelValue(&value, kind, model, id);
    WString text = u"ByLevel";
    // A level with weight 3 reads "ByLevel (3)"; with no known level the text stays "ByLevel".
    if (known)
        text += u" (" + valueText(kind, value, model) + u")";
    mdlListCell_setDisplayText(cell, text.c_str());
    // Colour lists keep the RGB value in info field 0 of the cell. It is set to 0 for an unknown
    // level, so that no colour remains from the level shown before.
    if (kind == Kind::Color || kind == Kind::Fill)
        mdlListCell_setInfoFieldInt64(cell, 0, known ? rgbOf(static_cast<UInt32>(value), model) : 0);
}

// The rows every symbology list begins with: "ByLevel" and "ByCell".
StatusInt appendByRows(ListModel* list, Kind kind, DgnModelRefP model, LevelId level, int options)
{
    const KindRule& rule = ruleOf(kind);
    StatusInt status = SUCCESS;
    if (options & LEVELLIST_OPTION_ByLevel) {
        ListCell* cell = nullptr;
        // The row is added with plain text and then rewritten by showLevel, the same routine
        // synchronize uses, so a new list and an updated one look alike.
        status = appendRow(list, u"ByLevel", rule.byLevel, &cell);
        if (status == SUCCESS)
            showLevel(cell, kind, model, level);
    }
    // Skipped when the "ByLevel" row failed, so that the first error is the one returned.
    if (status == SUCCESS && (options & LEVELLIST_OPTION_ByCell))
        status = appendRow(list, u"ByCell", rule.byCell);
    return status;
}

StatusInt appendColors(ListModel* list, Kind kind, DgnModelRefP model, LevelId level, int options)
{
    if (!list)
        return ERROR;
    StatusInt status = appendByRows(list, kind, model, level, options);
    // Adds one row for each colour number from 0 to 255, after the "By" rows. The loop ends at the
    // first failure, and rows added before it stay in the list.
    for (Int32 c = 0; c <= 255 && status == SUCCESS; ++c) {
        ListCell* cell = nullptr;
        status = appendRow(list, decimal(c), c, &cell);
        if (status == SUCCESS)
            mdlListCell_setInfoFieldInt64(cell, 0, rgbOf(static_cast<UInt32>(c), model));
    }
    return status;
}

StatusInt synchronize(ListModel* list, Kind kind, DgnModelRefP model, LevelId level)
{
    const KindRule& rule = ruleOf(kind);
    int rows = mdlListModel_getRowCount(list);
    // The row is found by its value and not by its text or position, since the text changes with
    // the level and the row is optional. A list built without it gives ERROR and is left
    // unchanged.
    for (int r = 0; r < rows; ++r) {
        ListCell* cell = mdlListModel_getCellAtIndexes(list, r, 0);
        MSValueDescr value;
        // The value is tested for being numeric before it is read as a number, so rows holding
        // other values are passed over.
        if (mdlListCell_getValue(cell, value) == SUCCESS && value.IsNumeric() && value.GetLong() == rule.byLevel) {
            showLevel(cell, kind, model, level);
            return SUCCESS;
        }
    }
    return ERROR;
}

}  // namespace

StatusInt mdlLevelList_getLevelNameListModel(ListModel* list, DgnModelRefP model, int options)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!list || !m)
        return ERROR;
    // Holds pointers, so sorting changes the order of the list and not that of the model's table.
    std::vector<const ControlEntry*> levels;
    for (const ControlEntry& level : m->levels)
        if (mdlLevel_hasValidId(level))
            levels.push_back(&level);
    if (options & LEVELLIST_OPTION_SortByName) {
        // A stable sort keeps names that differ only in case in table order.
        std::stable_sort(levels.begin(), levels.end(),
                         [](const ControlEntry* a, const ControlEntry* b) { return lessNoCase(a->name, b->name); });
    }
    StatusInt status = SUCCESS;
    for (const ControlEntry* level : levels) {
        ListCell* cell = nullptr;
        // The id is stored as a signed 32-bit value, so ids above 2147483647 appear negative and
        // must be cast back to unsigned when read.
        status = appendRow(list, level->name, static_cast<Int32>(level->number), &cell);
        if (status != SUCCESS)
            return status;
        const WString* description = propertyBag_find(level->props, "desc");
        if ((options & LEVELLIST_OPTION_Descriptions) && description) {
            // The description belongs in column 1 of the row just added, which is found as the
            // last one; this relies on new rows going to the end.
            int last = mdlListModel_getRowCount(list) - 1;
            mdlListCell_setDisplayText(mdlListModel_getCellAtIndexes(list, last, 1), description->c_str());
        }
    }
    return status;
}

StatusInt mdlLevelList_getColorListModel(ListModel* list, MSDialog*, DgnModelRefP model, LevelId level, int options)
{
    return appendColors(list, Kind::Color, model, level, options);
}

StatusInt mdlLevelList_getFillListModel(ListModel* list, MSDialog*, DgnModelRefP model, LevelId level, int options)
{
    // Differs from the colour list only in the "ByLevel" row, which shows the level's fill instead
    // of its colour.
    return appendColors(list, Kind::Fill, model, level, options);
}

StatusInt mdlLevelList_getStyleListModel(ListModel* list, DgnModelRefP model, int options)
{
    if (!list)
        return ERROR;
    // The caller gives no level, so the row reads plain "ByLevel" until
    // mdlLevelList_synchronizeStyleListModel fills one in.
    StatusInt status = appendByRows(list, Kind::Style, model, LEVEL_NULL_ID, options);
    // The standard styles are the numbers 0 to 7, listed by number.
    if (options & LEVELLIST_OPTION_StandardStyles)
        for (Int32 s = 0; s <= 7 && status == SUCCESS; ++s)
            status = appendRow(list, decimal(s), s);
    DgnModel* m = mdlModelRef_getDgnModel(model);
    // The model's own styles follow by name, with their number as the value. Having no model is
    // not an error here; these rows are then left out.
    if (m && (options & LEVELLIST_OPTION_FileStyles))
        for (const ControlEntry& style : m->lineStyles)
            if (status == SUCCESS)
                status = appendRow(list, style.name, static_cast<Int32>(style.number));
    return status;
}

StatusInt mdlLevelList_getWeightListModel(ListModel* list, DgnModelRefP model, LevelId level, int options)
{
    if (!list)
        return ERROR;
    StatusInt status = appendByRows(list, Kind::Weight, model, level, options);
    // Weights run from 0 to 31, which gives 32 rows after the "By" rows.
    for (Int32 w = 0; w <= 31 && status == SUCCESS; ++w)
        status = appendRow(list, decimal(w), w);
    return status;
}

// Updates the "ByLevel" row for another level without rebuilding the list, so the other rows stay
// as they are.
StatusInt mdlLevelList_synchronizeColorListModel(ListModel* list, MSDialog*, DgnModelRefP model, LevelId level)
{
    return synchronize(list, Kind::Color, model, level);
}

StatusInt mdlLevelList_synchronizeFillListModel(ListModel* list, MSDialog*, DgnModelRefP model, LevelId level)
{
    return synchronize(list, Kind::Fill, model, level);
}

// This is the step that puts a level's style into a style list, as the list is built without a
// level.
StatusInt mdlLevelList_synchronizeStyleListModel(ListModel* list, MSDialog*, DgnModelRefP model, LevelId level)
{
    return synchronize(list, Kind::Style, model, level);
}

// Rewrites only the text of the row; unlike the colour and fill lists, a weight list has no RGB
// value to refresh.
StatusInt mdlLevelList_synchronizeWeightListModel(ListModel* list, MSDialog*, DgnModelRefP model, LevelId level)
{
    return synchronize(list, Kind::Weight, model, level);
}
