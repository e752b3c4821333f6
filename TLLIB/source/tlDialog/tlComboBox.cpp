/*
 * Fills combo boxes with a model's levels, colours, styles, weights or fonts, reads and changes
 * their current entry, and keeps string lists in resource files. A table of fill functions picks
 * one by the first kind bit set, and the finished list is then handed to the combo box. The colour
 * look-ups lean on that list: colours outside the index table are matched by the "(r,g,b)" text
 * and the value of its rows, so it must be filled first. The one shared state is the function for
 * level style texts, which has to be set before line styles are filled.
 */
#include "tlComboBox.h"

#include <string>

#include "mdlLevel.h"
#include "mdlLevelAccess.h"
#include "mdlLevelList.h"
#include "mdlLineStyle.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "msElement.h"
#include "msListModel.h"
#include "msResource.h"
#include "tlConv.h"
#include "tlListCell.h"
#include "tlListModel.h"
#include "tlMSWChar.h"
#include "tlString.h"
#include "tlTChar.h"
#include "tlTreeCell.h"

namespace {

struct ComboBoxState
{
    TLCOMBOBOX_LevelStyleTextFunc levelStyleText = nullptr;
};

ComboBoxState& state()
{
    // Made on the first call, so the state is ready even when other static objects use it while
    // the program starts.
    static ComboBoxState s;
    return s;
}

bool isComboBox(const RawItemHdr* combo) { return combo && combo->itemType == DITEM_ComboBox; }

int copyText(TChar* out, const TChar* text)
{
    if (!text)
        return TLLIB_ERROR;
    // The limit leaves one unit for the terminator; the buffers handed to the text readers
    // therefore need TLCOMBOBOX_TEXT_SIZE units.
    tlString_copyN(out, text, TLCOMBOBOX_TEXT_SIZE - 1);
    return TLLIB_SUCCESS;
}

// ---- colours ---------------------------------------------------------------------------------

constexpr UInt32 LAST_INDEX_COLOUR = 255;

// The RGB that a colour stands for in the map: an index colour's table
// entry, another colour's own RGB.
bool rgbOfColour(RgbColorDef* rgb, const DgnColorMap& map, UInt32 colour)
{
    ElementColorInfo info;
    if (map.ExtractElementColorInfo(&info, colour) != SUCCESS)
        return false;
    // An index colour has no fixed RGB: the same index can give another colour with another
    // model's table.
    if (info.isIndexColor)
        return map.GetTableColor(rgb, info.index) == SUCCESS;
    *rgb = info.rgb;
    return true;
}

// A combo box's value as a 32-bit number; 0 when it cannot be read.
int comboValue(RawItemHdr* combo)
{
    MSValueDescr value;
    if (mdlDialog_itemGetValue(value, VALUEFMT_Int32, combo->ownerDialog, combo->itemIndex) != SUCCESS)
        return 0;
    return value.GetLong();
}

// The number that begins at position at of the text, as a colour byte.
byte numberAt(const std::u16string& text, size_t at) { return static_cast<byte>(tlTChar_atoi(text.c_str() + at)); }

// ---- the current entry -------------------------------------------------------------------------

// The cell of the current entry in the column (a list model's or a tree
// row's); null when the combo box shows neither or no entry is current.
ListCell* currentCell(RawItemHdr* combo, int column, bool* isTree)
{
    int index = mdlDialog_comboBoxGetCurrentIndex(combo);
    *isTree = false;
    if (index < 0)
        return nullptr;
    // The list model is asked first, and a tree only when there is none. isTree tells the caller
    // which kind of reader the cell needs.
    if (ListModel* model = mdlDialog_comboBoxGetListModelP(combo))
        return mdlListModel_getCellAtIndexes(model, index, column);
    if (TreeModel* tree = mdlDialog_comboBoxGetTreeModelP(combo)) {
        *isTree = true;
        // For a tree the index counts the rows as displayed, not the nodes of the whole tree.
        return mdlTreeNode_getCellAtIndex(mdlTreeModel_getDisplayRowAtIndex(tree, index), column);
    }
    return nullptr;
}

// The string list's member of the current entry and the column; -1 when
// the combo box shows no string list or no entry is current.
int currentMember(RawItemHdr* combo, int column, StringList** list)
{
    *list = mdlDialog_comboBoxGetStrListP(combo);
    int index = mdlDialog_comboBoxGetCurrentIndex(combo);
    if (!*list || index < 0 || column < 0)
        return -1;
    return index + column;
}

// Reads a text of the current entry: the cell's text through the reader of
// its kind, or the string list's member.
template <typename ListRead, typename TreeRead>
int readCurrent(RawItemHdr* combo, TChar* text, int column, ListRead listRead, TreeRead treeRead)
{
    if (!isComboBox(combo) || !text)
        return TLLIB_ERROR;
    bool isTree = false;
    if (ListCell* cell = currentCell(combo, column, &isTree))
        return isTree ? treeRead(cell, text) : listRead(cell, text);
    // Reached when there is no cell. A combo box that has a list model or a tree fails here; only
    // one with neither goes on to its string list.
    if (mdlDialog_comboBoxGetListModelP(combo) || mdlDialog_comboBoxGetTreeModelP(combo))
        return TLLIB_ERROR;
    StringList* list = nullptr;
    int member = currentMember(combo, column, &list);
    const TChar* memberText = nullptr;
    if (member < 0 || mdlStringList_getMember(&memberText, nullptr, list, member) != SUCCESS)
        return TLLIB_ERROR;
    return copyText(text, memberText);
}

// This reader and the three after it share one signature, so that readCurrent can take a list
// reader and a tree reader as a pair. Each copies the text out, and a failed read's status goes
// back unchanged with the buffer untouched.
int listDisplayText(ListCell* cell, TChar* out)
{
    const TChar* text = nullptr;
    int status = tlListCell_getDisplayText(cell, &text);
    return status == TLLIB_SUCCESS ? copyText(out, text) : status;
}

int treeDisplayText(ListCell* cell, TChar* out)
{
    const TChar* text = nullptr;
    int status = tlTreeCell_getDisplayText(cell, &text);
    return status == TLLIB_SUCCESS ? copyText(out, text) : status;
}

int listStringValue(ListCell* cell, TChar* out)
{
    const TChar* text = nullptr;
    int status = tlListCell_getStringValue(cell, &text);
    return status == TLLIB_SUCCESS ? copyText(out, text) : status;
}

int treeValueText(ListCell* cell, TChar* out)
{
    MSValueDescr value;
    int status = tlTreeCell_getValue(cell, &value);
    if (status != TLLIB_SUCCESS)
        return status;
    WString text;
    // A tree cell's value need not be text; it is converted here, and a value that has no text
    // form is an error.
    if (!value.GetAsText(text))
        return TLLIB_ERROR;
    return copyText(out, text.c_str());
}

// ---- lists of a model ----------------------------------------------------------------------------

// What the filling of one kind is given.
struct FillContext
{
    MSDialog* dialog;
    DgnModelRef* model;
    LevelId level;  // LEVEL_NULL_ID: none
    // Also the number of columns the list was created with in tlComboBox_setListModel; of the fill
    // functions only the font names use it.
    int columns;
};

// Host options of the symbology lists the combo boxes take.
constexpr int LEVELNAMES_OPTIONS = LEVELLIST_OPTION_SortByName | LEVELLIST_OPTION_Descriptions;
// Shared by the colour and the fill lists.
constexpr int COLOURS_OPTIONS = LEVELLIST_OPTION_ColorBooks | LEVELLIST_OPTION_ByLevel | LEVELLIST_OPTION_ByCell;
constexpr int STYLES_OPTIONS = LEVELLIST_OPTION_StandardStyles | LEVELLIST_OPTION_FileStyles;
constexpr int WEIGHTS_OPTIONS = LEVELLIST_OPTION_ByLevel | LEVELLIST_OPTION_ByCell;
constexpr Int32 LAST_STANDARD_STYLE = 7;
constexpr int LEVEL_STYLE_TEXT_SIZE = 64;

// Inserts a row at the position showing the text, with the value when one
// is given.
int insertTextRow(ListModel* list, int position, const TChar* text, const Int32* value)
{
    ListRow* row = mdlListRow_create(list);
    ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
    // The row is not in the list yet, so nothing else would free it.
    if (!cell) {
        mdlListRow_destroy(row);
        return TLLIB_ERROR;
    }
    if (value)
        mdlListCell_setValue(cell, MSValueDescr(*value), false);
    mdlListCell_setStringValue(cell, text, true);
    int index = 0;
    int status = mdlListModel_insertRow(list, row, &index, position);
    // Only a successful insertion hands the row to the list; a refused one must still be destroyed
    // here.
    if (status != SUCCESS)
        mdlListRow_destroy(row);
    return status;
}

// The "ByLevel" entry of a line-style list: the level's style text from the
// symbology layer, "ByLevel" without a level or without that layer.
std::u16string levelStyleEntry(const FillContext& c)
{
    TLCOMBOBOX_LevelStyleTextFunc function = state().levelStyleText;
    if (c.level == LEVEL_NULL_ID || !function)
        return u"ByLevel";
    // The buffer starts with a valid text in case the function reports success without writing.
    // The function is not told the size, so its text must fit with the terminator in
    // LEVEL_STYLE_TEXT_SIZE bytes.
    char text[LEVEL_STYLE_TEXT_SIZE] = "ByLevel";
    if (function(text, u"ByLevel", static_cast<int>(c.level), c.model) != TLLIB_SUCCESS)
        return u"ByLevel";
    return tlConv_fromNarrow(text);
}

int fillLevelNames(ListModel* list, const FillContext& c)
{
    return mdlLevelList_getLevelNameListModel(list, c.model, LEVELNAMES_OPTIONS);
}

int fillColours(ListModel* list, const FillContext& c)
{
    return mdlLevelList_getColorListModel(list, c.dialog, c.model, c.level, COLOURS_OPTIONS);
}

int fillFills(ListModel* list, const FillContext& c)
{
    return mdlLevelList_getFillListModel(list, c.dialog, c.model, c.level, COLOURS_OPTIONS);
}

int fillLineStyles(ListModel* list, const FillContext& c)
{
    std::u16string byLevel = levelStyleEntry(c);
    int status = mdlLevelList_getStyleListModel(list, c.model, STYLES_OPTIONS);
    if (status != SUCCESS)
        return status;
    // When the host's list has no first cell, the extra entries are left out too and the list
    // stays as the host made it.
    if (ListCell* first = mdlListModel_getCellAtIndexes(list, 0, 0)) {
        Int32 style = 0;
        if (c.level != LEVEL_NULL_ID)
            mdlLevel_getElementStyle(&style, c.model, c.level);
        if (style <= LAST_STANDARD_STYLE)
            mdlListCell_setIcon(first, RTYPE_Icon, style - 3, nullptr);
        const Int32 byCell = LINESTYLE_BYCELL;
        const Int32 byLevelValue = LINESTYLE_BYLEVEL;
        // Both entries go in at 0, the later one pushing the earlier down, so the order of these
        // calls matters. The rows end up as ByLevel at 0, ByCell at 1, the separator at 2 and the
        // host's styles from 3 on.
        insertTextRow(list, 0, u"ByCell", &byCell);
        insertTextRow(list, 0, byLevel.c_str(), &byLevelValue);
        insertTextRow(list, 2, u"-", nullptr);
    }
    return status;
}

int fillWeights(ListModel* list, const FillContext& c)
{
    return mdlLevelList_getWeightListModel(list, c.model, c.level, WEIGHTS_OPTIONS);
}

int fillTextStyles(ListModel* list, const FillContext& c)
{
    // These two rows must go in before the styles are added: the entry for no style at the top,
    // then the separator at the end of what is there so far.
    insertTextRow(list, 0, u"Style (none)", nullptr);
    insertTextRow(list, -1, u"-", nullptr);
    return tlListModel_getTextStyles(list, c.model, false, c.dialog);
}

int fillFontNames(ListModel* list, const FillContext& c)
{
    return tlListModel_getFontNames(list, 0, c.dialog, c.columns);
}

// The dimension-style list replaces the model it is given.
int fillDimStyles(ListModel*& list, const FillContext& c)
{
    // The caller's own pointer is updated, so tlComboBox_setListModel goes on with the new list,
    // be it to show or to destroy it.
    return tlListModel_getDimStyles(&list, c.model, false, c.dialog);
}

// The list comes as a plain pointer, so a function of this type cannot exchange it; that is why
// dimension styles are not in the table.
typedef int (*FillFunction)(ListModel* list, const FillContext& c);

// The kinds in the order in which the first bit set wins (dimension styles,
// which replace the list, are taken last).
const struct
{
    int kind;
    FillFunction fill;
} FILLS[] = {
    {TLCOMBOBOX_KIND_LevelNames, fillLevelNames}, {TLCOMBOBOX_KIND_Colours, fillColours},
    {TLCOMBOBOX_KIND_Fills, fillFills},           {TLCOMBOBOX_KIND_LineStyles, fillLineStyles},
    {TLCOMBOBOX_KIND_Weights, fillWeights},       {TLCOMBOBOX_KIND_TextStyles, fillTextStyles},
    {TLCOMBOBOX_KIND_FontNames, fillFontNames},
};

// Fills the list for the first kind set; 0x8000 when none is.
int fillList(ListModel*& list, int kinds, const FillContext& c)
{
    // Kinds are not combined: with the bits for colours and weights both set, the colours come
    // first in the table and the weights are ignored.
    for (const auto& f : FILLS)
        if (kinds & f.kind)
            return f.fill(list, c);
    if (kinds & TLCOMBOBOX_KIND_DimStyles)
        return fillDimStyles(list, c);
    return TLLIB_ERROR;
}

// ---- remembered string lists -------------------------------------------------------------------

constexpr int REMEMBERED_KEEP_FIRST = 19;
constexpr int REMEMBERED_MAXIMUM = 20;

// Keeps the first nineteen members and the last of a longer list.
void keepFirstAndLast(StringList* list)
{
    int size = mdlStringList_size(list);
    // With 25 members, 5 are deleted from index 19 on, that is 19 to 23. Members 0 to 18 and the
    // last one, 24, remain, which makes 20.
    if (size > REMEMBERED_MAXIMUM)
        mdlStringList_deleteMember(list, REMEMBERED_KEEP_FIRST, size - REMEMBERED_MAXIMUM);
}

// Removes every empty member, from the last one back so that neighbours
// are all seen.
void removeEmptyMembers(StringList* list)
{
    for (int index = mdlStringList_size(list) - 1; index >= 0; --index) {
        const TChar* text = nullptr;
        // A member that cannot be read counts as empty and goes as well.
        if (mdlStringList_getMember(&text, nullptr, list, index) != SUCCESS || !text || !text[0])
            mdlStringList_deleteMember(list, index, 1);
    }
}

// True when a member of the list holds text, that is when a save would
// write something.
bool hasText(StringList* list)
{
    for (int index = 0; index < mdlStringList_size(list); ++index) {
        const TChar* text = nullptr;
        if (mdlStringList_getMember(&text, nullptr, list, index) == SUCCESS && text && text[0])
            return true;
    }
    return false;
}

// The resource file opened for writing, null when it cannot be. A file that
// does not exist yet is made first when there is text to keep, so that the
// first list saved is not lost; an existing file is never made again.
RscFileHandle openForSaving(const TChar* rscFileName, StringList* list)
{
    RscFileHandle file = nullptr;
    StatusInt status = mdlResource_openFile(&file, rscFileName, RSC_READWRITE);
    // Only the status ERROR leads to a new file; after another failure the result is null and
    // nothing is created. The second open is needed because creating gives no handle.
    if (status == ERROR && list && hasText(list) && mdlResource_createFile(rscFileName) == SUCCESS)
        status = mdlResource_openFile(&file, rscFileName, RSC_READWRITE);
    return status == SUCCESS ? file : nullptr;
}

}  // namespace

// ---- colour combo boxes ------------------------------------------------------------------------

int tlComboBox_getColourByElementColour(int* comboValueOut, RgbColorDef* rgb, UInt32 elementColour, RawItemHdr* combo,
                                        DgnModelRef* model)
{
    if (!model || !combo)
        return TLLIB_ERROR;
    DgnColorMap map = DgnColorMap::GetForDisplay(model);
    if (!map.IsValid())
        return TLLIB_ERROR;
    // These colours are their own combo box values, so neither the list nor rgb is touched for
    // them.
    if (elementColour <= LAST_INDEX_COLOUR || elementColour == COLOR_BYLEVEL || elementColour == COLOR_BYCELL) {
        if (!comboValueOut)
            return TLLIB_ERROR;
        *comboValueOut = static_cast<int>(elementColour);
        return TLLIB_SUCCESS;
    }
    RgbColorDef found{0, 0, 0};
    if (!rgbOfColour(&found, map, elementColour))
        return TLLIB_ERROR;
    // The colour must already have a row in the combo box; nothing is added for a missing one. rgb
    // is written only after this has succeeded.
    if (tlComboBox_getValueOfRGBEntry(comboValueOut, &found, combo, model) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    if (rgb)
        *rgb = found;
    return TLLIB_SUCCESS;
}

int tlComboBox_getSelectedColour(UInt32* elementColour, RgbColorDef* rgb, RawItemHdr* combo, UInt32 levelId,
                                 DgnModelRef* model)
{
    if (!model || !combo)
        return TLLIB_ERROR;
    DgnColorMap map = DgnColorMap::GetForDisplay(model);
    if (!map.IsValid())
        return TLLIB_ERROR;
    UInt32 value = static_cast<UInt32>(comboValue(combo));
    // With neither output given the result is an error from the start.
    int result = elementColour || rgb ? TLLIB_SUCCESS : TLLIB_ERROR;
    // ByLevel and ByCell are tested before the range check below, which would otherwise take them
    // for entries with an RGB of their own.
    if (value == COLOR_BYLEVEL) {
        if (elementColour)
            *elementColour = COLOR_BYLEVEL;
        UInt32 levelColour = 0;
        if (rgb) {
            bool found = mdlLevel_getSymbology(&levelColour, nullptr, nullptr, model, levelId) == SUCCESS &&
                         rgbOfColour(rgb, map, levelColour);
            // A level colour that cannot be resolved is an error only when rgb was all the caller
            // wanted; with elementColour given, ByLevel is already a full answer.
            if (!found && !elementColour)
                result = TLLIB_ERROR;
        }
    } else if (value == COLOR_BYCELL) {
        // A cell's colour is not known here, so rgb keeps what the caller had in it.
        if (elementColour)
            *elementColour = COLOR_BYCELL;
    } else if (value > LAST_INDEX_COLOUR) {
        // tlComboBox_getRGBOfValue can succeed without writing, when the row shows some other text
        // than "(r,g,b)". The entry therefore starts from the caller's rgb, or from black without
        // one, and is never undefined.
        RgbColorDef entry = rgb ? *rgb : RgbColorDef{0, 0, 0};
        if (tlComboBox_getRGBOfValue(&entry, static_cast<int>(value), combo, model) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
        if (elementColour)
            *elementColour = map.CreateElementColor(entry, nullptr, nullptr);
        if (rgb)
            *rgb = entry;
    } else {
        if (elementColour)
            *elementColour = value;
        // Values from 0 to 255 are indexes into the model's colour table.
        if (rgb)
            map.GetTableColor(rgb, static_cast<int>(value));
    }
    return result;
}

int tlComboBox_getValueOfRGBEntry(int* value, const RgbColorDef* rgb, RawItemHdr* combo, DgnModelRef* /*model*/)
{
    if (!value || !rgb || !isComboBox(combo))
        return TLLIB_ERROR;
    ListModel* list = mdlDialog_comboBoxGetListModelP(combo);
    TChar text[32];
    // Rows are found by their shown text, so the list must write colours in just this form,
    // without spaces: red 255, green 128, blue 0 is "(255,128,0)". The longest text,
    // "(255,255,255)", has 13 characters and fits easily.
    tlTChar_snprintf(text, 31, u"(%d,%d,%d)", rgb->red, rgb->green, rgb->blue);
    int row = -1;
    if (!list || tlListModel_search(list, text, nullptr, 0, 0, -1, 0, -1, true, &row, nullptr) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    MSValueDescr cellValue;
    // The search gives only the row; the combo box value is held by its first cell.
    int status = tlListCell_getValue(mdlListModel_getCellAtIndexes(list, row, 0), &cellValue);
    if (status != TLLIB_SUCCESS)
        return status;
    *value = cellValue.GetLong();
    return TLLIB_SUCCESS;
}

int tlComboBox_getRGBOfValue(RgbColorDef* rgb, int value, RawItemHdr* combo, DgnModelRef* /*model*/)
{
    if (!rgb || !isComboBox(combo))
        return TLLIB_ERROR;
    ListModel* list = mdlDialog_comboBoxGetListModelP(combo);
    int row = -1;
    // The reverse of tlComboBox_getValueOfRGBEntry: the row is found by its value and the colour
    // is then read from its text.
    if (!list || mdlListModel_search(&row, list, MSValueDescr(static_cast<Int32>(value)), 0, 0) != SUCCESS)
        return TLLIB_ERROR;
    const TChar* shown = nullptr;
    // The row exists, so from here on the result is success. A text that is no "(r,g,b)" leaves
    // rgb as it was, and callers must give it a start value.
    if (tlListCell_getDisplayText(mdlListModel_getCellAtIndexes(list, row, 0), &shown) != TLLIB_SUCCESS || !shown)
        return TLLIB_SUCCESS;
    std::u16string text(shown);
    if (text.size() < 2 || text.front() != u'(' || text.back() != u')')
        return TLLIB_SUCCESS;
    size_t firstComma = text.find(u',');
    // Without a first comma the "not found" result is passed on, so the one test below covers both
    // commas.
    size_t secondComma = firstComma == std::u16string::npos ? firstComma : text.find(u',', firstComma + 1);
    if (secondComma == std::u16string::npos)
        return TLLIB_SUCCESS;
    // In "(12,200,7)" the commas are at 3 and 7, so the numbers begin at 1, 4 and 8. Each
    // conversion stops at the comma or bracket that follows.
    rgb->red = numberAt(text, 1);
    rgb->green = numberAt(text, firstComma + 1);
    rgb->blue = numberAt(text, secondComma + 1);
    return TLLIB_SUCCESS;
}

// ---- the current entry ---------------------------------------------------------------------------

int tlComboBox_getDisplayText(RawItemHdr* combo, TChar* text, int column)
{
    return readCurrent(combo, text, column, listDisplayText, treeDisplayText);
}

int tlComboBox_getStringValue(RawItemHdr* combo, TChar* text, int column)
{
    // The two kinds differ here: a list cell gives its string value, a tree cell its value
    // converted to text.
    return readCurrent(combo, text, column, listStringValue, treeValueText);
}

int tlComboBox_setDisplayText(RawItemHdr* combo, const TChar* text, int column)
{
    if (!isComboBox(combo) || !text)
        return TLLIB_ERROR;
    bool isTree = false;
    // List and tree cells are of the same type and are set by the same call, so isTree is not
    // looked at.
    if (ListCell* cell = currentCell(combo, column, &isTree))
        return mdlListCell_setDisplayText(cell, text);
    if (mdlDialog_comboBoxGetListModelP(combo) || mdlDialog_comboBoxGetTreeModelP(combo))
        return TLLIB_ERROR;
    StringList* list = nullptr;
    int member = currentMember(combo, column, &list);
    if (member < 0)
        return TLLIB_ERROR;
    // Changes the string list's own member, which tlComboBox_saveStringListToRscFile would then
    // write. No redraw is asked for here.
    return mdlStringList_setMember(list, member, text, nullptr);
}

// ---- lists of a model ------------------------------------------------------------------------------

int tlComboBox_setListModel(MSDialog* dialog, RawItemHdr* combo, DgnModelRef* model, int kinds, bool fill, int columns,
                            const UInt32* levelId)
{
    if (!dialog || !isComboBox(combo))
        return TLLIB_ERROR;
    int status = TLLIB_ERROR;
    if (ListModel* old = mdlDialog_comboBoxGetListModelP(combo)) {
        // The list is detached before it is destroyed, so that the combo box never points at a
        // freed one.
        mdlDialog_comboBoxSetListModelP(combo, nullptr);
        mdlListModel_destroy(old, true);
        status = TLLIB_SUCCESS;
    }
    // When only emptying, success means that a list was removed and 0x8000 that there was none.
    if (!fill)
        return status;
    FillContext context{dialog, model, LEVEL_NULL_ID, columns};
    // A level the model does not have is treated like no level at all.
    if (levelId && mdlLevel_exists(model, *levelId))
        context.level = *levelId;
    ListModel* list = mdlListModel_create(columns);
    if (!list)
        return TLLIB_ERROR;
    status = fillList(list, kinds, context);
    if (status != TLLIB_SUCCESS) {
        // The list still belongs to this function, and for dimension styles it may be the
        // replacement. The old list is already gone, so after a failure the combo box has no list
        // model.
        mdlListModel_destroy(list, true);
        return status;
    }
    status = mdlDialog_comboBoxSetListModelP(combo, list);
    // The combo box takes the list over only when the host accepts it.
    if (status != SUCCESS)
        mdlListModel_destroy(list, true);
    return status;
}

int tlComboBox_synchroniseByLevel(MSDialog* dialog, RawItemHdr* combo, DgnModelRef* model, int kinds,
                                  const UInt32* levelId)
{
    if (!dialog || !isComboBox(combo) || !model)
        return TLLIB_ERROR;
    ListModel* list = mdlDialog_comboBoxGetListModelP(combo);
    if (!list)
        return TLLIB_ERROR;
    int status = tlListModel_synchroniseByLevel(dialog, list, model, kinds, levelId);
    // Drawn whatever the status is, so rows changed before a failure are shown too.
    mdlDialog_itemDraw(combo->ownerDialog, combo->itemIndex);
    return status;
}

// The function is looked up at each filling of line styles: lists already filled keep their text,
// and null brings back plain "ByLevel".
void tlComboBox_setLevelStyleTextFunction(TLCOMBOBOX_LevelStyleTextFunc function) { state().levelStyleText = function; }

// ---- remembered string lists -----------------------------------------------------------------------

int tlComboBox_loadStringListFromRscFile(const TChar* rscFileName, RawItemHdr* combo, long rscId)
{
    if (!rscFileName || !isComboBox(combo))
        return TLLIB_ERROR;
    RscFileHandle file = nullptr;
    StringList* list = nullptr;
    // A file that cannot be opened is no error: the combo box then starts with a new list.
    if (mdlResource_openFile(&file, rscFileName, RSC_READONLY) == SUCCESS) {
        list = mdlStringList_loadResource(file, rscId);
        // The file can be closed at once, because the loaded list stays in memory.
        mdlResource_closeFile(file);
    }
    if (!list)
        list = mdlStringList_create(0, 1);
    // Puts one new member without a text at the top. Saving removes empty members, so they do not
    // pile up over repeated loading and saving.
    mdlStringList_insertMember(nullptr, list, 0, 1);
    return mdlDialog_comboBoxSetStrListP(combo, list);
}

int tlComboBox_saveStringListToRscFile(const TChar* rscFileName, RawItemHdr* combo, long rscId)
{
    if (!rscFileName || !isComboBox(combo))
        return TLLIB_ERROR;
    StringList* list = mdlDialog_comboBoxGetStrListP(combo);
    // Opened before the list is changed, so that a failure leaves the combo box and its list as
    // they were.
    RscFileHandle file = openForSaving(rscFileName, list);
    if (!file)
        return TLLIB_ERROR;
    int status = TLLIB_SUCCESS;
    if (list) {
        // The list is cut before empty members go, so these count towards the limit: an empty
        // first member and 20 texts make 21, one text is dropped, and 19 are saved.
        keepFirstAndLast(list);
        removeEmptyMembers(list);
        // An empty list is not written, so what the resource held before stays there.
        if (mdlStringList_size(list) > 0)
            status = mdlStringList_writeResource(list, file, rscId);
        // The combo box gives up its list even when writing failed; it must be loaded again before
        // further use.
        mdlDialog_comboBoxSetStrListP(combo, nullptr);
        mdlStringList_destroy(list);
    }
    mdlResource_closeFile(file);
    return status;
}
