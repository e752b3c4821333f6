// fteDialog: which items of the open option dialog apply to the feature it
// shows (shown, enabled), the switches that cannot stand without their
// check, and the values the option dialog derives for its items.
#include "fteDialog.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "comSymb.h"
#include "dialogIds.h"
#include "feature.h"
#include "featureTypes.h"
#include "fteHooks.h"
#include "fteItemIds.h"
#include "ftePick.h"
#include "fteUserData.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlSymb.h"
#include "tlTChar.h"

namespace {
constexpr double EQUAL_TOLERANCE = 0.001;
constexpr uint8_t TEXT_PLACE_OWN_DIALOG = 2;  // the drafting text dialog that knows strings, case and origins
constexpr uint8_t TEXT_PLACE_USER_COMMAND = 3;
constexpr int CELL_PLACE_COMPOUND = 4;  // the compound-cell command chooses its own cell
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
    int picker;  // 0: none
};

void applyRanges(MSDialog* dialog, const RangeRule* rules, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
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
    {FTEITEM_LEVEL_RANGE_TOGGLE, &TLLIB_SYMBOLOGYDIALOG::levelToggle, &TLLIB_SYMBOLOGYDIALOG::levelRangeToggle,
     FTEITEM_LEVEL_RANGE, FTEITEM_LEVEL_RANGE_PICK},
    {FTEITEM_COLOUR_RANGE_TOGGLE, &TLLIB_SYMBOLOGYDIALOG::colourToggle, &TLLIB_SYMBOLOGYDIALOG::colourRangeToggle,
     FTEITEM_COLOUR_RANGE, FTEITEM_COLOUR_RANGE_PICK},
    {FTEITEM_WEIGHT_RANGE_TOGGLE, &TLLIB_SYMBOLOGYDIALOG::weightToggle, &TLLIB_SYMBOLOGYDIALOG::weightRangeToggle,
     FTEITEM_WEIGHT_RANGE, FTEITEM_WEIGHT_RANGE_PICK},
    {FTEITEM_STYLE_RANGE_TOGGLE, &TLLIB_SYMBOLOGYDIALOG::lineStyleToggle, &TLLIB_SYMBOLOGYDIALOG::lineStyleRangeToggle,
     FTEITEM_STYLE_RANGE, FTEITEM_STYLE_RANGE_PICK},
};

const RangeRule kTextRanges[] = {
    {FTEITEM_TEXT_STYLE_RANGE_TOGGLE, &TLLIB_SYMBOLOGYDIALOG::textStyleToggle,
     &TLLIB_SYMBOLOGYDIALOG::textStyleRangeToggle, FTEITEM_TEXT_STYLE_RANGE, FTEITEM_TEXT_STYLE_RANGE_PICK},
    // The font range is typed: no dialog holds a picker for it.
    {FTEITEM_FONT_RANGE_TOGGLE, &TLLIB_SYMBOLOGYDIALOG::fontToggle, &TLLIB_SYMBOLOGYDIALOG::fontRangeToggle,
     FTEITEM_FONT_RANGE, 0},
    {FTEITEM_TEXT_WIDTH_RANGE_TOGGLE, &TLLIB_SYMBOLOGYDIALOG::textWidthToggle,
     &TLLIB_SYMBOLOGYDIALOG::textWidthRangeToggle, FTEITEM_TEXT_WIDTH_RANGE, 0},
    {FTEITEM_TEXT_HEIGHT_RANGE_TOGGLE, &TLLIB_SYMBOLOGYDIALOG::textHeightToggle,
     &TLLIB_SYMBOLOGYDIALOG::textHeightRangeToggle, FTEITEM_TEXT_HEIGHT_RANGE, 0},
};

// The X, Y and Z angle texts follow their angle switches.
void angleItems(MSDialog* dialog)
{
    show(dialog, FTEITEM_ANGLE_X, s().rotationXToggle != 0);
    show(dialog, FTEITEM_ANGLE_Y, s().rotationYToggle != 0);
    show(dialog, FTEITEM_ANGLE_Z, s().angleToggle != 0);
}

// A text string, a case or a fixed origin can only be honoured by the
// drafting tool's own text dialog, so they force that placement method;
// only the user-defined method has a placement key-in of its own.
void textStringItems(MSDialog* dialog)
{
    bool string = s().textStringToggle != 0;
    for (int id :
         {FTEITEM_TEXT_STRING_MATCH, FTEITEM_TEXT_STRING, FTEITEM_TEXT_STRING_PICK, FTEITEM_TEXT_STRING_REGEX}) {
        show(dialog, id, string);
        enable(dialog, id, string);
    }
    if (s().textStringOrigin == 0)
        s().textStringOffsetToggle = 0;
    bool offset = s().textStringOffsetToggle != 0;
    show(dialog, FTEITEM_TEXT_OFFSET_X, offset);
    show(dialog, FTEITEM_TEXT_OFFSET_Y, offset);
    show(dialog, FTEITEM_TEXT_CASE, s().textStringCaseToggle != 0);
    bool cased = s().textStringCaseToggle != 0 && s().textStringCase != 0;
    if (offset || s().textStringOrigin != 0 || string || cased)
        s().textPlaceTool = TEXT_PLACE_OWN_DIALOG;
    enable(dialog, FTEITEM_PLACEMENT_KEYIN, s().textPlaceTool == TEXT_PLACE_USER_COMMAND);
}

// Fonts, sizes, spacing, slant and colour as the text style allows them.
void textItems(MSDialog* dialog)
{
    bool font = comSymb_allowTextFont(&s()), size = comSymb_allowTextSize(&s());
    bool spacing = comSymb_allowTextSpacing(&s()), colour = comSymb_allowColourOverride(&s());
    struct Follow
    {
        int item;
        bool shown;
        bool enabled;
    };
    const Follow items[] = {
        {FTEITEM_FONT, s().fontToggle != 0, font},
        {FTEITEM_FONT_COMBO, s().fontToggle != 0, font},
        {FTEITEM_TEXT_WIDTH, s().textWidthToggle != 0, size},
        {FTEITEM_TEXT_HEIGHT, s().textHeightToggle != 0, size},
        {FTEITEM_LINE_SPACING, s().lineSpacingToggle != 0, spacing},
        {FTEITEM_LINE_SPACING_TYPE, s().lineSpacingToggle != 0, spacing},
        {FTEITEM_SLANT, s().slantToggle != 0, true},
        {FTEITEM_TEXT_STYLE, s().textStyleToggle != 0, true},
        {FTEITEM_TEXT_COLOUR, s().textColourToggle != 0, colour},
    };
    for (const Follow& f : items) {
        show(dialog, f.item, f.shown);
        enable(dialog, f.item, f.enabled);
    }
    for (int id : {FTEITEM_TEXT_WIDTH_TOGGLE, FTEITEM_TEXT_HEIGHT_TOGGLE, 37124})
        enable(dialog, id, size);
    enable(dialog, FTEITEM_LINE_SPACING_TOGGLE, spacing);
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
    enable(dialog, FTEITEM_CELL_PLACED, method == 0);
    if (method != 0)
        s().symbology.cellFlags = (s().symbology.cellFlags & ~CELL_FLAG_PLACEMENT_MASK) | CELL_PLACED_ABSOLUTE;
    bool compound = method == CELL_PLACE_COMPOUND;
    auto offered = [compound](int entry) { return entry == 4 ? compound : !(compound && (entry == 1 || entry == 3)); };
    if (RawItemHdr* choice = fteHooks_findItem(dialog, DITEM_OptionButton, FTEITEM_CELL_CHOICE))
        for (int entry : {1, 3, 4})
            mdlDialog_optionButtonSetEnabled(choice, entry, offered(entry));
    if (!offered(s().chooseCellMode))
        s().chooseCellMode = 0;
}

void cellItems(MSDialog* dialog)
{
    for (int id : {FTEITEM_CELL_NAME, FTEITEM_TEXT_STRING_REGEX, FTEITEM_CELL_NAME_READ, FTEITEM_CELL_BROWSE})
        show(dialog, id, s().cellNameToggle != 0);
    show(dialog, FTEITEM_CELL_MODIFIED, s().cellModifiedToggle != 0);
    show(dialog, FTEITEM_CELL_LIBRARY, s().cellLibraryToggle != 0);
    show(dialog, 39105, s().cellLibraryToggle != 0);
    show(dialog, FTEITEM_CELL_TYPE, s().cellTypeToggle != 0);
    angleItems(dialog);
    cellPlacementItems(dialog);
    const int32_t TLLIB_SYMBOLOGYDIALOG::*checks[] = {&TLLIB_SYMBOLOGYDIALOG::cellScaleXToggle,
                                                      &TLLIB_SYMBOLOGYDIALOG::cellScaleYToggle,
                                                      &TLLIB_SYMBOLOGYDIALOG::cellScaleZToggle};
    const int32_t TLLIB_SYMBOLOGYDIALOG::*ranges[] = {&TLLIB_SYMBOLOGYDIALOG::cellScaleXRangeToggle,
                                                      &TLLIB_SYMBOLOGYDIALOG::cellScaleYRangeToggle,
                                                      &TLLIB_SYMBOLOGYDIALOG::cellScaleZRangeToggle};
    for (int axis = 0; axis < 3; ++axis) {
        bool checked = s().*checks[axis] != 0;
        show(dialog, FTEITEM_CELL_SCALE_X + axis, checked);
        bool ranged = s().*ranges[axis] != 0;
        show(dialog, FTEITEM_CELL_SCALE_X_RANGE + axis, ranged);
        show(dialog, 51003 + axis, ranged);
        enable(dialog, FTEITEM_CELL_SCALE_X_RANGE_TOGGLE + axis, checked || s().cellModifiedToggle);
    }
    // The checksum of a cell's library is only kept for an absolute
    // placement of a cell that may be graphic.
    bool absolute = (s().symbology.cellFlags & CELL_FLAG_PLACEMENT_MASK) == 0x10;
    bool pointCell = s().cellTypeToggle && s().symbology.isGraphicCell == 0;
    bool checksum = absolute && !pointCell;
    enable(dialog, FTEITEM_CELL_CHECKSUM, checksum);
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
    show(dialog, FTEITEM_HATCH_SPACING_TOGGLE, !linear);
    show(dialog, FTEITEM_HATCH_ANGLE_TOGGLE, !linear);
    for (int id : {FTEITEM_HATCH_CELL_TOGGLE, FTEITEM_HATCH_SCALE_TOGGLE, FTEITEM_HATCH_MULTILINE, FTEITEM_HATCH_LINEAR,
                   FTEITEM_HATCH_TOLERANCE})
        show(dialog, id, mode >= 2);
    if (RawItemHdr* spacing = fteHooks_findItem(dialog, DITEM_ToggleButton, FTEITEM_HATCH_SPACING_TOGGLE))
        mdlDialog_itemSetLabel(spacing->ownerDialog, spacing->itemIndex,
                               mode == 2 ? u"Row / Column Spacing" : u"Hatch Spacing");
    struct Follow
    {
        int item;
        bool on;
    };
    const Follow items[] = {
        {FTEITEM_HATCH_SPACING_1, s().hatchSpacingToggle != 0},
        {FTEITEM_HATCH_SPACING_2, s().hatchSpacingToggle != 0},
        {FTEITEM_HATCH_SPACING_PICTURE, s().hatchSpacingToggle != 0},
        {FTEITEM_HATCH_ANGLE_1, s().hatchAngleToggle != 0},
        {FTEITEM_HATCH_ANGLE_2, s().hatchAngleToggle != 0},
        {FTEITEM_HATCH_ANGLE_PICTURE, s().hatchAngleToggle != 0},
        {FTEITEM_HATCH_CELL, s().patternCellToggle != 0},
        {FTEITEM_CELL_BROWSE, s().patternCellToggle != 0},
        {FTEITEM_HATCH_SCALE, s().patternScaleToggle != 0},
        {FTEITEM_HATCH_COLOUR, s().hatchColourToggle != 0},
        {FTEITEM_STYLE, s().hatchStyleToggle != 0},
        {FTEITEM_WEIGHT, s().hatchWeightToggle != 0},
    };
    for (const Follow& f : items)
        show(dialog, f.item, f.on);
    for (int id : {FTEITEM_COLOUR_TOGGLE, FTEITEM_STYLE_TOGGLE, FTEITEM_WEIGHT_TOGGLE, 40355})
        show(dialog, id, !linear);
}

// A feature whose type names a standard placement tool is drafted with
// that tool's key-in, which replaces the user's own placement key-ins: the
// placement key-in is only typed while the type's tool byte is "none".
bool placementToolOn()
{
    switch (s().featureType) {
    case FEATURE_TYPE_LINEAR: return s().linearPlaceTool != 0;
    case FEATURE_TYPE_SHAPE: return s().shapePlaceTool != 0;
    case FEATURE_TYPE_HATCH: return s().hatchPlaceTool != 0;
    default: return false;
    }
}

void fillItems(MSDialog* dialog)
{
    show(dialog, FTEITEM_FILL_COLOUR, s().fillColourToggle != 0);
    show(dialog, FTEITEM_FILL_TYPE, s().fillToggle != 0);
    enable(dialog, FTEITEM_FILL_COLOUR_TOGGLE, s().symbology.isFilled == 1);
    enable(dialog, FTEITEM_PLACEMENT_KEYIN, !placementToolOn());
}

// Linear features checked together with shapes: the shape-only switches
// apply only to a filled type.
void linearShapeItems(MSDialog* dialog)
{
    bool filled = s().symbology.isFilled == 1;
    for (int id : {FTEITEM_SHAPE_CLOSED, FTEITEM_FILL_TYPE_TOGGLE, FTEITEM_SHAPE_HOLES, FTEITEM_SHAPE_FILL,
                   FTEITEM_SHAPE_FILL_COLOUR})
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
    show(dialog, FTEITEM_DRAFT_BY_RANGES, fteDialog_getDBP() != nullptr && draftByRangesConfigured());
    bool ranges = fteDialog_anyRangesOn(&s());
    enable(dialog, FTEITEM_DRAFT_BY_RANGES, ranges);
    if (!ranges)
        s().draftByRangesToggle = 0;
    enable(dialog, FTEITEM_CUSTOM_STYLE_SCALE, tlSymb_isCustomLineStyle(s().symbology.lineStyle));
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
    for (int id : {39149, FTEITEM_USER_DATA_ID, FTEITEM_USER_DATA_TYPE, FTEITEM_USER_DATA_MATCH})
        show(dialog, id, data);
    for (int id : {FTEUSERDATA_LENGTH_ITEM, FTEITEM_USER_DATA_ENTRY, FTEUSERDATA_HEX_ITEM})
        show(dialog, id, content);
    show(dialog, FTEUSERDATA_TEXT_ITEM, content && !words);
    for (int id : {FTEUSERDATA_ROW_ITEM, 36423, FTEUSERDATA_CHOSEN_WORD_ITEM, 37066})
        show(dialog, id, words);
    int firstByte = fteUserData_row() * FTEUSERDATA_WORDS * 2;
    for (int word = 0; word < FTEUSERDATA_WORDS; ++word) {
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
    enable(dialog, FTEITEM_TAGS_TOGGLE, sets);
    enable(dialog, FTEITEM_TAG_VALUES_TOGGLE, sets);
    struct Follow
    {
        uint8_t TLLIB_SYMBOLOGYDIALOG::*check;
        int items[3];
    };
    const Follow follows[] = {
        {&TLLIB_SYMBOLOGYDIALOG::tagCountToggle, {FTEITEM_TAG_COUNT, 0, 0}},
        {&TLLIB_SYMBOLOGYDIALOG::tagSetsToggle, {FTEITEM_TAG_SETS, FTEITEM_TAG_SETS_PICK, FTEITEM_TAGS_READ}},
        {&TLLIB_SYMBOLOGYDIALOG::tagDefinitionsToggle, {FTEITEM_TAGS, FTEITEM_TAGS_PICK, 0}},
        {&TLLIB_SYMBOLOGYDIALOG::tagValuesToggle, {FTEITEM_TAG_VALUES, FTEITEM_TAG_VALUES_EDIT, 0}},
        {&TLLIB_SYMBOLOGYDIALOG::tagSymbologyToggle, {FTEITEM_TAG_FEATURE, FTEITEM_TAG_FEATURE_PICK, 0}},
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
    show(dialog, FTEITEM_MODEL_NAME, s().modelNameToggle != 0);
    show(dialog, FTEITEM_GRAPHIC_GROUP, s().graphicGroupToggle != 0);
    show(dialog, FTEITEM_STYLE_SCALE, s().lineStyleScaleToggle != 0);
    for (int id : {FTEITEM_GRAPHIC_GROUP_SPIN, FTEITEM_CLASS_SPIN, FTEITEM_CLASS})
        show(dialog, id, s().classToggle != 0);
    bool sizeLimit = s().sizeLimitToggle != 0;
    show(dialog, FTEITEM_SIZE_LIMIT_KIND, sizeLimit);
    show(dialog, FTEITEM_SIZE_LIMIT_KILOBYTES, sizeLimit && s().sizeLimitIsMemory);
    show(dialog, FTEITEM_SIZE_LIMIT_COMPONENTS, sizeLimit && !s().sizeLimitIsMemory);
    tagItems(dialog);
    for (int id : {34211, 39284, 36784, 36785, 34212, 34213, 35765})
        show(dialog, id, s().itemTypesToggle != 0);
}

// The wait command (after a placement) and the reset command: their items
// follow their switches; the text names a key-in to send (mode 1, the only
// mode whose text is typed) or the chained feature to draft next (mode 2,
// picked with the chain button). The chain button shows which command
// chains: the wait command first, else the reset command.
enum
{
    CHAIN_STATE_WAIT = 0,
    CHAIN_STATE_RESET = 1
};
constexpr int32_t COMMAND_MODE_KEYIN = 1;
constexpr int32_t COMMAND_MODE_CHAIN = 2;

struct CommandItems
{
    int32_t TLLIB_SYMBOLOGYDIALOG::*on;
    int32_t TLLIB_SYMBOLOGYDIALOG::*mode;
    std::initializer_list<int> items;  // shown with the switch
    int text;                          // labelled and enabled by the mode
};

void waitAndResetItems(MSDialog* dialog)
{
    const CommandItems commands[] = {
        {&TLLIB_SYMBOLOGYDIALOG::postPlaceToggle,
         &TLLIB_SYMBOLOGYDIALOG::postPlaceMode,
         {FTEITEM_WAIT_TYPE, FTEITEM_WAIT_ON_RESET, FTEITEM_WAIT_COMMAND, FTEITEM_WAIT_TEXT},
         FTEITEM_WAIT_TEXT},
        {&TLLIB_SYMBOLOGYDIALOG::resetToggle,
         &TLLIB_SYMBOLOGYDIALOG::resetMode,
         {FTEITEM_RESET_COMMAND, FTEITEM_RESET_TEXT},
         FTEITEM_RESET_TEXT},
    };
    for (const CommandItems& c : commands) {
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

void commonItems(MSDialog* dialog)
{
    draftingItems(dialog);
    userDataItems(dialog);
    propertyItems(dialog);
    applyRanges(dialog, kCommonRanges, sizeof kCommonRanges / sizeof *kCommonRanges);
    show(dialog, FTEITEM_KEYIN_AT_LINE, gSettings.dialog.feature.keyin.iPlacement == 1);
    waitAndResetItems(dialog);
    for (int id : {40328, FTEITEM_CELL_TAGS, FTEITEM_CELL_TAG_REQUIREMENT, FTEITEM_CELL_TAG_SOURCE})
        show(dialog, id, s().featureType == FEATURE_TYPE_CELL);
}
// The text style's components window names the checked style; without a
// checked style it has nothing to show and closes.
void textStyleComponents()
{
    MSDialog* window = mdlDialog_find(DIALOGID_TEXT_STYLE_COMPONENTS, nullptr);
    if (!window)
        return;
    if (!s().textStyleToggle) {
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
    switch (options->dialogId) {
    case DIALOGID_TEXT_OPTIONS:
    case FTEDIM_NOTE_DIALOG_ID:
        textItems(options);
        textStyleComponents();
        break;
    case DIALOGID_ANY_ELEMENT_OPTIONS:
        textItems(options);
        cellItems(options);
        break;
    case FTEEDF_CELL_DIALOG_ID: cellItems(options); break;
    case DIALOGID_SHAPE_OPTIONS: fillItems(options); break;
    case DIALOGID_LINEAR_AND_SHAPES_OPTIONS: linearShapeItems(options); break;
    case FTECELL_HATCH_OPTIONS:
        fillItems(options);
        hatchItems(options);
        break;
    default: break;
    }
    commonItems(options);
}

bool fteDialog_isCommandCombo(int itemId) { return itemId >= FTEITEM_WAIT_COMMAND && itemId <= FTEITEM_RESET_COMMAND; }

void fteDialog_fillCommandCombo(RawItemHdr* combo)
{
    if (!combo || !fteDialog_isCommandCombo(combo->id) || mdlDialog_comboBoxGetListModelP(combo))
        return;
    const bool types = combo->id == FTEITEM_WAIT_TYPE;
    const char16_t* const* names = types ? kWaitTypes : kCommandModes;
    const size_t count = types ? std::size(kWaitTypes) : std::size(kCommandModes);
    ListModel* model = mdlListModel_create(1);
    for (size_t code = 0; code < count; ++code) {
        ListRow* row = mdlListRow_create(model);
        ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
        mdlListCell_setValue(cell, MSValueDescr(static_cast<Int32>(code)), false);
        mdlListCell_setDisplayText(cell, names[code]);
        mdlListModel_addRow(model, row);
    }
    mdlDialog_comboBoxSetListModelP(combo, model);
}
