// fteDialog: which items of the open option dialog apply to the feature it
// shows (shown, enabled), the switches that cannot stand without their
// check, and the values the option dialog derives for its items.
#include "fteDialog.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "comSymb.h"
#include "featureTypes.h"
#include "fteHooks.h"
#include "ftePick.h"
#include "fteUserData.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlSymb.h"
#include "tlTChar.h"

namespace
{
constexpr double EQUAL_TOLERANCE = 0.001;
constexpr int CELL_OPTIONS = 2;
constexpr int TEXT_OPTIONS = 3;
constexpr int SHAPE_OPTIONS = 5;
constexpr int NOTE_OPTIONS = 6;
constexpr int HATCH_OPTIONS = 10;
constexpr int LINEAR_SHAPE_OPTIONS = 8;
constexpr int ANY_OPTIONS = 11;
constexpr int HATCH_SPACING_TOGGLE = 35652;
constexpr int TEXT_STYLE_COMPONENTS = 15;
constexpr uint8_t TEXT_PLACE_OWN_DIALOG = 2;   // the drafting text dialog that knows strings, case and origins
constexpr uint8_t TEXT_PLACE_USER_COMMAND = 3;
constexpr int CELL_PLACE_COMPOUND = 4;         // the compound-cell command chooses its own cell
constexpr uint32_t CELL_PLACED_ABSOLUTE = 0x10;

TLLIB_SYMBOLOGYDIALOG& s() { return symbologyDialog; }

void show(MSDialog* dialog, int id, bool shown)
{
    RawItemHdr* item = fteHooks_findItem(dialog, 0, id);
    if (!item)
        return;
    if (shown)
        mdlDialog_itemShow(item->ownerDialog, item->itemIndex);
    else
        mdlDialog_itemHide(item->ownerDialog, item->itemIndex, true);
}

void enable(MSDialog* dialog, int id, bool enabled)
{
    if (RawItemHdr* item = fteHooks_findItem(dialog, 0, id))
        mdlDialog_rItemEnabledStateSet(item, enabled, false);
}

// A range switch only stands with its check: its toggle is enabled by the
// check, the switch cleared without it, its list and picker shown with it.
struct RangeRule
{
    int toggle;
    int32_t TLLIB_SYMBOLOGYDIALOG::*check;
    int32_t TLLIB_SYMBOLOGYDIALOG::*range;
    int list;
    int picker;   // 0: none
};

void applyRanges(MSDialog* dialog, const RangeRule* rules, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const RangeRule& r = rules[i];
        bool checked = s().*(r.check) != 0;
        enable(dialog, r.toggle, checked);
        if (!checked)
            s().*(r.range) = 0;
        bool on = s().*(r.range) != 0;
        show(dialog, r.list, on);
        if (r.picker)
            show(dialog, r.picker, on);
    }
}

const RangeRule kCommonRanges[] = {
    {35122, &TLLIB_SYMBOLOGYDIALOG::levelToggle, &TLLIB_SYMBOLOGYDIALOG::levelRangeToggle, 36262, 34060},
    {35123, &TLLIB_SYMBOLOGYDIALOG::colourToggle, &TLLIB_SYMBOLOGYDIALOG::colourRangeToggle, 36263, 34061},
    {35124, &TLLIB_SYMBOLOGYDIALOG::weightToggle, &TLLIB_SYMBOLOGYDIALOG::weightRangeToggle, 36264, 34062},
    {35125, &TLLIB_SYMBOLOGYDIALOG::lineStyleToggle, &TLLIB_SYMBOLOGYDIALOG::lineStyleRangeToggle, 36265, 34063},
};

const RangeRule kTextRanges[] = {
    {35344, &TLLIB_SYMBOLOGYDIALOG::textStyleToggle, &TLLIB_SYMBOLOGYDIALOG::textStyleRangeToggle, 36654, 34151},
    {35345, &TLLIB_SYMBOLOGYDIALOG::fontToggle, &TLLIB_SYMBOLOGYDIALOG::fontRangeToggle, 36655, 34153},
    {35274, &TLLIB_SYMBOLOGYDIALOG::textWidthToggle, &TLLIB_SYMBOLOGYDIALOG::textWidthRangeToggle, 36308, 0},
    {35275, &TLLIB_SYMBOLOGYDIALOG::textHeightToggle, &TLLIB_SYMBOLOGYDIALOG::textHeightRangeToggle, 36309, 0},
};

// The X, Y and Z angle texts follow their angle switches.
void angleItems(MSDialog* dialog)
{
    show(dialog, 36700, s().rotationXToggle != 0);
    show(dialog, 36701, s().rotationYToggle != 0);
    show(dialog, 36702, s().angleToggle != 0);
}

// A text string, a case or a fixed origin can only be honoured by the
// drafting tool's own text dialog, so they force that placement method;
// only the user-defined method has a placement key-in of its own.
void textStringItems(MSDialog* dialog)
{
    bool string = s().textStringToggle != 0;
    for (int id : {37120, 36405, 34508, 37021})
    {
        show(dialog, id, string);
        enable(dialog, id, string);
    }
    if (s().textStringOrigin == 0)
        s().textStringOffsetToggle = 0;
    bool offset = s().textStringOffsetToggle != 0;
    show(dialog, 36780, offset);
    show(dialog, 36781, offset);
    show(dialog, 37022, s().textStringCaseToggle != 0);
    bool cased = s().textStringCaseToggle != 0 && s().textStringCase != 0;
    if (offset || s().textStringOrigin != 0 || string || cased)
        s().textPlaceTool = TEXT_PLACE_OWN_DIALOG;
    enable(dialog, 36410, s().textPlaceTool == TEXT_PLACE_USER_COMMAND);
}

// Fonts, sizes, spacing, slant and colour as the text style allows them.
void textItems(MSDialog* dialog)
{
    bool font = comSymb_allowTextFont(&s()), size = comSymb_allowTextSize(&s());
    bool spacing = comSymb_allowTextSpacing(&s()), colour = comSymb_allowColourOverride(&s());
    struct Follow { int item; bool shown; bool enabled; };
    const Follow items[] = {
        {36204, s().fontToggle != 0, font},         {38001, s().fontToggle != 0, font},
        {36261, s().textWidthToggle != 0, size},    {36205, s().textHeightToggle != 0, size},
        {36255, s().lineSpacingToggle != 0, spacing}, {37007, s().lineSpacingToggle != 0, spacing},
        {36411, s().slantToggle != 0, true},        {38012, s().textStyleToggle != 0, true},
        {38014, s().textColourToggle != 0, colour},
    };
    for (const Follow& f : items)
    {
        show(dialog, f.item, f.shown);
        enable(dialog, f.item, f.enabled);
    }
    for (int id : {35016, 35015, 37124})
        enable(dialog, id, size);
    enable(dialog, 35103, spacing);
    applyRanges(dialog, kTextRanges, sizeof kTextRanges / sizeof *kTextRanges);
    angleItems(dialog);
    textStringItems(dialog);
    if (s().textWidthToggle && s().textHeightToggle &&
        std::fabs(s().symbology.textWidth - s().symbology.textHeight) < EQUAL_TOLERANCE)
        gSettings.dialog.feature.iTextSizeLock = 1;
}

// Only the placement-cell method may place relative; the others place
// absolute. The compound-cell command offers its own cell choice (entry 4)
// in place of the host's selector and library dialog (entries 1 and 3).
void cellPlacementItems(MSDialog* dialog)
{
    int method = s().cellUsage;
    enable(dialog, 37015, method == 0);
    if (method != 0)
        s().symbology.cellFlags = (s().symbology.cellFlags & ~CELL_FLAG_PLACEMENT_MASK) | CELL_PLACED_ABSOLUTE;
    bool compound = method == CELL_PLACE_COMPOUND;
    auto offered = [compound](int entry) { return entry == 4 ? compound : !(compound && (entry == 1 || entry == 3)); };
    if (RawItemHdr* choice = fteHooks_findItem(dialog, DITEM_OptionButton, 37016))
        for (int entry : {1, 3, 4})
            mdlDialog_optionButtonSetEnabled(choice, entry, offered(entry));
    if (!offered(s().chooseCellMode))
        s().chooseCellMode = 0;
}

void cellItems(MSDialog* dialog)
{
    for (int id : {36266, 37021, 34208, 39144})
        show(dialog, id, s().cellNameToggle != 0);
    show(dialog, 36412, s().cellModifiedToggle != 0);
    show(dialog, 36303, s().cellLibraryToggle != 0);
    show(dialog, 39105, s().cellLibraryToggle != 0);
    show(dialog, 37014, s().cellTypeToggle != 0);
    angleItems(dialog);
    cellPlacementItems(dialog);
    const int32_t TLLIB_SYMBOLOGYDIALOG::*checks[] = {&TLLIB_SYMBOLOGYDIALOG::cellScaleXToggle,
                                                     &TLLIB_SYMBOLOGYDIALOG::cellScaleYToggle,
                                                     &TLLIB_SYMBOLOGYDIALOG::cellScaleZToggle};
    const int32_t TLLIB_SYMBOLOGYDIALOG::*ranges[] = {&TLLIB_SYMBOLOGYDIALOG::cellScaleXRangeToggle,
                                                     &TLLIB_SYMBOLOGYDIALOG::cellScaleYRangeToggle,
                                                     &TLLIB_SYMBOLOGYDIALOG::cellScaleZRangeToggle};
    for (int axis = 0; axis < 3; ++axis)
    {
        bool checked = s().*checks[axis] != 0;
        show(dialog, 36267 + axis, checked);
        bool ranged = s().*ranges[axis] != 0;
        show(dialog, 36609 + axis, ranged);
        show(dialog, 51003 + axis, ranged);
        enable(dialog, 35325 + axis, checked || s().cellModifiedToggle);
    }
    // The checksum of a cell's library is only kept for an absolute
    // placement of a cell that may be graphic.
    bool absolute = (s().symbology.cellFlags & CELL_FLAG_PLACEMENT_MASK) == 0x10;
    bool pointCell = s().cellTypeToggle && s().symbology.isGraphicCell == 0;
    bool checksum = absolute && !pointCell;
    enable(dialog, 35271, checksum);
    if (!checksum)
        s().levelChecksumToggle = 0;
    const double* scale = s().symbology.cellScale;
    if (std::fabs(scale[0] - scale[1]) < EQUAL_TOLERANCE && std::fabs(scale[1] - scale[2]) < EQUAL_TOLERANCE)
        gSettings.dialog.feature.iCellScaleLock = 1;
}

// The hatch dialog's items by the hatch mode: hatch and cross hatch space
// their lines, an area pattern its cells in rows and columns, a linear
// pattern has no spacing.
void hatchItems(MSDialog* dialog)
{
    int mode = s().symbology.patternKind;
    bool linear = mode == 3;
    show(dialog, 35652, !linear);
    show(dialog, 35654, !linear);
    for (int id : {35656, 35657, 35661, 35750, 37215})
        show(dialog, id, mode >= 2);
    if (RawItemHdr* spacing = fteHooks_findItem(dialog, DITEM_ToggleButton, HATCH_SPACING_TOGGLE))
        mdlDialog_itemSetLabel(spacing->ownerDialog, spacing->itemIndex,
                               mode == 2 ? u"Row / Column Spacing" : u"Hatch Spacing");
    struct Follow { int item; bool on; };
    const Follow items[] = {
        {36710, s().hatchSpacingToggle != 0}, {36711, s().hatchSpacingToggle != 0},
        {40675, s().hatchSpacingToggle != 0}, {36712, s().hatchAngleToggle != 0},
        {36713, s().hatchAngleToggle != 0},   {40676, s().hatchAngleToggle != 0},
        {36714, s().patternCellToggle != 0},  {39144, s().patternCellToggle != 0},
        {36715, s().patternScaleToggle != 0}, {38123, s().hatchColourToggle != 0},
        {38010, s().hatchStyleToggle != 0},   {38009, s().hatchWeightToggle != 0},
    };
    for (const Follow& f : items)
        show(dialog, f.item, f.on);
    for (int id : {35010, 35012, 35011, 40355})
        show(dialog, id, !linear);
}

// A feature whose type names a standard placement tool is drafted with
// that tool's key-in, which replaces the user's own placement key-ins: the
// placement key-in is only typed while the type's tool byte is "none".
bool placementToolOn()
{
    switch (s().featureType)
    {
    case FEATURE_TYPE_LINEAR: return s().linearPlaceTool != 0;
    case FEATURE_TYPE_SHAPE: return s().shapePlaceTool != 0;
    case FEATURE_TYPE_HATCH: return s().hatchPlaceTool != 0;
    default: return false;
    }
}

void fillItems(MSDialog* dialog)
{
    show(dialog, 38011, s().fillColourToggle != 0);
    show(dialog, 38003, s().fillToggle != 0);
    enable(dialog, 35045, s().symbology.isFilled == 1);
    enable(dialog, 36410, !placementToolOn());
}

// Linear features checked together with shapes: the shape-only switches
// apply only to a filled type.
void linearShapeItems(MSDialog* dialog)
{
    bool filled = s().symbology.isFilled == 1;
    for (int id : {35017, 35018, 35019, 35020, 35022})
        enable(dialog, id, filled);
    fillItems(dialog);
}

bool draftByRangesConfigured()
{
    bool on = false;
    return tlConfig_getBoolean(u"_TRELVAMOND_DRAFT_BY_RANGES", &on) == TLLIB_SUCCESS && on;
}

// Drafting by ranges needs a range to draft by; a line-style scale only
// means something for a custom style.
void draftingItems(MSDialog* dialog)
{
    show(dialog, 35305, fteDialog_getDBP() != nullptr && draftByRangesConfigured());
    bool ranges = fteDialog_anyRangesOn(&s());
    enable(dialog, 35305, ranges);
    if (!ranges)
        s().draftByRangesToggle = 0;
    enable(dialog, 35258, tlSymb_isCustomLineStyle(s().symbology.lineStyle));
}

// User data: its id and type with the user-data check; its content by the
// entry type - the text or hexadecimal box, or the eight words of the row
// shown (with the row, its label and the chosen word), a word enabled only
// inside the data. The hexadecimal text shows with the content in every
// entry type.
void userDataItems(MSDialog* dialog)
{
    bool data = s().userDataToggle != 0;
    bool content = data;
    int entry = gSettings.dialog.fte.props.iUserDataEntryType;
    bool words = content && (entry == FTEUSERDATA_ENTRY_WORDS_HEX || entry == FTEUSERDATA_ENTRY_WORDS_DECIMAL);
    for (int id : {39149, 36421, 37113, 37114})
        show(dialog, id, data);
    for (int id : {FTEUSERDATA_LENGTH_ITEM, 37216, FTEUSERDATA_HEX_ITEM})
        show(dialog, id, content);
    show(dialog, FTEUSERDATA_TEXT_ITEM, content && !words);
    for (int id : {FTEUSERDATA_ROW_ITEM, 36423, FTEUSERDATA_CHOSEN_WORD_ITEM, 37066})
        show(dialog, id, words);
    int firstByte = fteUserData_row() * FTEUSERDATA_WORDS * 2;
    for (int word = 0; word < FTEUSERDATA_WORDS; ++word)
    {
        show(dialog, FTEUSERDATA_FIRST_WORD_ITEM + word, words);
        enable(dialog, FTEUSERDATA_FIRST_WORD_ITEM + word,
               uint32_t(firstByte + word * 2) < s().symbology.userDataLength);
    }
    enable(dialog, FTEUSERDATA_CHOSEN_WORD_ITEM,
           uint32_t(firstByte + fteUserData_column() * 2) < s().symbology.userDataLength);
}

// The tag requirements: each list and its picker with its check. Tags and
// their values are only chosen among the allowed tag sets, so without the
// tag-set check they cannot be checked either.
void tagItems(MSDialog* dialog)
{
    bool sets = s().tagSetsToggle != 0;
    if (!sets)
        s().tagDefinitionsToggle = s().tagValuesToggle = 0;
    enable(dialog, 35545, sets);
    enable(dialog, 36706, sets);
    struct Follow { uint8_t TLLIB_SYMBOLOGYDIALOG::*check; int items[3]; };
    const Follow follows[] = {
        {&TLLIB_SYMBOLOGYDIALOG::tagCountToggle, {38663, 0, 0}},
        {&TLLIB_SYMBOLOGYDIALOG::tagSetsToggle, {36704, 34203, 34205}},
        {&TLLIB_SYMBOLOGYDIALOG::tagDefinitionsToggle, {36705, 34204, 0}},
        {&TLLIB_SYMBOLOGYDIALOG::tagValuesToggle, {36703, 34207, 0}},
        {&TLLIB_SYMBOLOGYDIALOG::tagSymbologyToggle, {36707, 34206, 0}},
    };
    for (const Follow& f : follows)
        for (int id : f.items)
            if (id)
                show(dialog, id, s().*(f.check) != 0);
}

// Design/model, graphic group, line-style scale, class, the size limit with
// its kind, tags and item types follow their checks.
void propertyItems(MSDialog* dialog)
{
    show(dialog, 38111, s().modelNameToggle != 0);
    show(dialog, 36302, s().graphicGroupToggle != 0);
    show(dialog, 36300, s().lineStyleScaleToggle != 0);
    for (int id : {38661, 38660, 37115})
        show(dialog, id, s().classToggle != 0);
    bool sizeLimit = s().sizeLimitToggle != 0;
    show(dialog, 37051, sizeLimit);
    show(dialog, 36299, sizeLimit && s().sizeLimitIsMemory);
    show(dialog, 36298, sizeLimit && !s().sizeLimitIsMemory);
    tagItems(dialog);
    for (int id : {34211, 39284, 36784, 36785, 34212, 34213, 35765})
        show(dialog, id, s().itemTypesToggle != 0);
}

// The wait command (after a placement) and the reset command: their items
// follow their switches; the text names a key-in to send (mode 1, the only
// mode whose text is typed) or the chained feature to draft next (mode 2,
// picked with the chain button). The chain button shows which command
// chains: the wait command first, else the reset command.
enum { CHAIN_STATE_WAIT = 0, CHAIN_STATE_RESET = 1 };
constexpr int32_t COMMAND_MODE_KEYIN = 1;
constexpr int32_t COMMAND_MODE_CHAIN = 2;

struct CommandItems
{
    int32_t TLLIB_SYMBOLOGYDIALOG::*on;
    int32_t TLLIB_SYMBOLOGYDIALOG::*mode;
    std::initializer_list<int> items;   // shown with the switch
    int text;                           // labelled and enabled by the mode
};

void waitAndResetItems(MSDialog* dialog)
{
    const CommandItems commands[] = {
        {&TLLIB_SYMBOLOGYDIALOG::postPlaceToggle, &TLLIB_SYMBOLOGYDIALOG::postPlaceMode, {38126, 35671, 38125, 36718}, 36718},
        {&TLLIB_SYMBOLOGYDIALOG::resetToggle, &TLLIB_SYMBOLOGYDIALOG::resetMode, {38127, 36719}, 36719},
    };
    for (const CommandItems& c : commands)
    {
        for (int id : c.items)
            show(dialog, id, s().*(c.on) != 0);
        const int32_t mode = s().*(c.mode);
        enable(dialog, c.text, mode == COMMAND_MODE_KEYIN);
        if (RawItemHdr* text = fteHooks_findItem(dialog, DITEM_Text, c.text))
            mdlDialog_itemSetLabel(text->ownerDialog, text->itemIndex,
                                   mode == COMMAND_MODE_CHAIN ? u"Feature: " : u"Keyin: ");
    }
    const bool waitChain = s().postPlaceToggle && s().postPlaceMode == COMMAND_MODE_CHAIN;
    const bool resetChain = s().resetToggle && s().resetMode == COMMAND_MODE_CHAIN;
    if (RawItemHdr* chain = fteHooks_findItem(dialog, DITEM_PushButton, FTEPICK_CHAIN_BUTTON))
        mdlDialog_pushButtonSetState(chain, resetChain && !waitChain ? CHAIN_STATE_RESET : CHAIN_STATE_WAIT);
}

// The fixed entries of the wait and reset command combo boxes, by the code
// each stores.
const char16_t* const kWaitTypes[] = {u"Wait for Element Create", u"Wait for Element Delete",
                                      u"Wait for Element Modify", u"Wait for Selection Set",
                                      u"Wait for Datapoint",      u"Wait for Reset"};
const char16_t* const kCommandModes[] = {u"Start the Default Command", u"Queue as User Keyin",
                                         u"Queue Next Feature to Draft", u"Restart Feature Chain Queue"};
constexpr int WAIT_TYPE_COMBO = 38126;

void commonItems(MSDialog* dialog)
{
    draftingItems(dialog);
    userDataItems(dialog);
    propertyItems(dialog);
    applyRanges(dialog, kCommonRanges, sizeof kCommonRanges / sizeof *kCommonRanges);
    show(dialog, 38659, gSettings.dialog.feature.keyin.iPlacement == 1);
    waitAndResetItems(dialog);
    for (int id : {40328, 35025, 37118, 37119})
        show(dialog, id, s().featureType == FEATURE_TYPE_CELL);
}
// The text style's components window names the checked style; without a
// checked style it has nothing to show and closes.
void textStyleComponents()
{
    MSDialog* window = mdlDialog_find(TEXT_STYLE_COMPONENTS, nullptr);
    if (!window)
        return;
    if (!s().textStyleToggle)
    {
        mdlDialog_close(window);
        return;
    }
    std::u16string style = tlConv_fromNarrow(s().symbology.textStyle);
    TChar title[600] = {};
    tlTChar_snprintf(title, 600, u"Components of Text Style: '%s'", style.c_str());

    mdlWindow_titleSet(window, title);
}
}  // namespace

void fteDialog_updateOptionItems(MSDialog* options)
{
    if (!options)
        return;
    switch (options->dialogId)
    {
    case TEXT_OPTIONS:
    case NOTE_OPTIONS:
        textItems(options);
        textStyleComponents();
        break;
    case ANY_OPTIONS:
        textItems(options);
        cellItems(options);
        break;
    case CELL_OPTIONS: cellItems(options); break;
    case SHAPE_OPTIONS: fillItems(options); break;
    case LINEAR_SHAPE_OPTIONS: linearShapeItems(options); break;
    case HATCH_OPTIONS:
        fillItems(options);
        hatchItems(options);
        break;
    default: break;
    }
    commonItems(options);
}

bool fteDialog_isCommandCombo(int itemId) { return itemId >= 38125 && itemId <= 38127; }

void fteDialog_fillCommandCombo(RawItemHdr* combo)
{
    if (!combo || !fteDialog_isCommandCombo(combo->id) || mdlDialog_comboBoxGetListModelP(combo))
        return;
    const bool types = combo->id == WAIT_TYPE_COMBO;
    const char16_t* const* names = types ? kWaitTypes : kCommandModes;
    const size_t count = types ? std::size(kWaitTypes) : std::size(kCommandModes);
    ListModel* model = mdlListModel_create(1);
    for (size_t code = 0; code < count; ++code)
    {
        ListRow* row = mdlListRow_create(model);
        ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
        mdlListCell_setValue(cell, MSValueDescr(static_cast<Int32>(code)), false);
        mdlListCell_setDisplayText(cell, names[code]);
        mdlListModel_addRow(model, row);
    }
    mdlDialog_comboBoxSetListModelP(combo, model);
}
