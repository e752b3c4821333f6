// fteHooksPickers: the symbology pickers by level.
#include "fteHooksPickers.h"

#include <cstring>
#include <string>

#include "comSymb.h"
#include "comSymbPickers.h"
#include "dialog.h"
#include "fteDialog.h"
#include "fteItemIds.h"
#include "mainSettings.h"
#include "mdlLevelAccess.h"
#include "mdlLevelList.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlComboBox.h"
#include "tlConv.h"
#include "tlLevel.h"
#include "tlTChar.h"

namespace {
// One picker and the value in symbologyDialog that says it is by level.
struct Picker
{
    int item;
    int kind;
    // The entries are lambdas without captures, so the tables hold plain function pointers. Each
    // call reads symbologyDialog afresh, so the answer follows the dialog's present values.
    bool (*byLevel)();
};

// -1 as UInt32 is 0xFFFFFFFF. The weight and fill pickers use this test too, as their by-level
// value is the same.
bool colourByLevel(UInt32 colour) { return colour == UInt32(-1); }
bool styleByLevel(const char* style) { return comSymb_isByLevel(tlConv_fromNarrow(style).c_str()); }

// Returns a reference and not a copy, so the table lambdas see every later change of the dialog's
// symbology.
const ELEMENT_SYMBOLOGY& y() { return symbologyDialog.symbology; }

// The item ids here occur in kOptionPickers as well. What tells the pickers apart is the dialog
// that followLevel searches.
const Picker kEditorPickers[] = {
    {FTEITEM_COLOUR, TLCOMBOBOX_KIND_Colours, [] { return colourByLevel(y().colour); }},
    {FTEITEM_STYLE, TLCOMBOBOX_KIND_LineStyles, [] { return styleByLevel(y().lineStyle); }},
    {FTEITEM_WEIGHT, TLCOMBOBOX_KIND_Weights, [] { return colourByLevel(y().weight); }},
};

// The option dialogs' pickers in the order they are rebuilt: the element,
// hatch, extension-line, text override, terminator and dimension-text
// colours, the fill colour, the element, terminator and extension-line
// styles, the element, terminator, dimension-text and extension-line weights.
const Picker kOptionPickers[] = {
    {FTEITEM_COLOUR, TLCOMBOBOX_KIND_Colours, [] { return colourByLevel(y().colour); }},
    {FTEITEM_HATCH_COLOUR, TLCOMBOBOX_KIND_Colours, [] { return colourByLevel(y().hatchColour); }},
    {FTEITEM_EXTENSION_COLOUR, TLCOMBOBOX_KIND_Colours, [] { return colourByLevel(y().dimExtLineColour); }},
    {FTEITEM_TEXT_COLOUR, TLCOMBOBOX_KIND_Colours, [] { return colourByLevel(y().textColour); }},
    {FTEITEM_TERMINATOR_COLOUR, TLCOMBOBOX_KIND_Colours, [] { return colourByLevel(y().dimTermColour); }},
    {FTEITEM_DIM_TEXT_COLOUR, TLCOMBOBOX_KIND_Colours, [] { return colourByLevel(y().dimTextColour); }},
    {FTEITEM_FILL_COLOUR, TLCOMBOBOX_KIND_Fills, [] { return colourByLevel(y().fillColour); }},
    {FTEITEM_STYLE, TLCOMBOBOX_KIND_LineStyles, [] { return styleByLevel(y().lineStyle); }},
    {FTEITEM_TERMINATOR_STYLE, TLCOMBOBOX_KIND_LineStyles, [] { return styleByLevel(y().dimTermStyle); }},
    {FTEITEM_EXTENSION_STYLE, TLCOMBOBOX_KIND_LineStyles, [] { return styleByLevel(y().dimExtLineStyle); }},
    {FTEITEM_WEIGHT, TLCOMBOBOX_KIND_Weights, [] { return colourByLevel(y().weight); }},
    {FTEITEM_TERMINATOR_WEIGHT, TLCOMBOBOX_KIND_Weights, [] { return colourByLevel(y().dimTermWeight); }},
    {FTEITEM_DIM_TEXT_WEIGHT, TLCOMBOBOX_KIND_Weights, [] { return colourByLevel(y().dimTextWeight); }},
    {FTEITEM_EXTENSION_WEIGHT, TLCOMBOBOX_KIND_Weights, [] { return colourByLevel(y().dimExtLineWeight); }},
};

// N is deduced from the table, so the tables of 3 and 14 pickers share one loop and an added entry
// needs no count changed.
template <size_t N>
void followLevel(MSDialog* dialog, const Picker (&pickers)[N], DgnModelRef* model, UInt32 levelId, bool rebuild)
{
    for (const Picker& picker : pickers) {
        RawItemHdr* combo = dialog_findItem(dialog, DITEM_ComboBox, picker.item);
        // A dialog need not have every picker of its table; a missing one is passed over and the
        // rest still follow.
        if (!combo)
            continue;
        // A rebuild refills each picker found, whatever its value. Otherwise a picker with a value
        // of its own, such as colour 3, is left as it is.
        if (rebuild)
            fteHooks_buildV8SymbologyPickers(dialog, picker.item, combo, model, picker.kind, true, 1, &levelId);
        else if (picker.byLevel())
            tlComboBox_synchroniseByLevel(dialog, combo, model, picker.kind, &levelId);
    }
}
}  // namespace

RawItemHdr* fteHooks_findItem(MSDialog* dialog, int itemType, int itemId)
{
    return dialog_findItem(dialog, itemType, itemId);
}

int fteHooks_syncV8SymbologyByLevel(DgnModelRef* model, UInt32 levelId, bool rebuild)
{
    MSDialog* editor = fteDialog_getDBP();
    MSDialog* options = fteDialog_getFeatureOptions(nullptr);
    // One open dialog is enough. Only when both are closed is there nothing to bring in step.
    if (!editor && !options)
        return TLLIB_ERROR;
    if (editor) {
        // The level list is filled from the active model, while the pickers after it use the model
        // passed in; the two may differ.
        if (rebuild)
            fteHooks_buildV8SymbologyPickers(editor, FTEITEM_LEVEL, nullptr, mdlModelRef_getActive(),
                                             TLCOMBOBOX_KIND_LevelNames, true, 1, &levelId);
        followLevel(editor, kEditorPickers, model, levelId, rebuild);
    }
    if (options)
        followLevel(options, kOptionPickers, model, levelId, rebuild);
    // Success says that a dialog was open. Pickers that were not found do not change it.
    return TLLIB_SUCCESS;
}

int fteHooks_synchLineStyleByLevel(RawItemHdr* rawItem, char* lineStyle, const char* levelName, DgnModelRef* model)
{
    // A null item gives a null list, so the one test of the list below covers both, and rawItem
    // may be dereferenced after it.
    ListModel* list = rawItem ? mdlDialog_comboBoxGetListModelP(rawItem) : nullptr;
    if (!list || !lineStyle || !levelName || !model)
        return TLLIB_ERROR;
    std::u16string level = tlConv_fromNarrow(levelName);
    LevelId id = 0;
    // An unknown level name only skips the refresh of the list. The style text below is still
    // handled, since that step goes by name and not by id.
    if (mdlLevel_getIdFromName(&id, model, level.c_str()) == SUCCESS) {
        mdlLevelList_synchronizeStyleListModel(list, rawItem->ownerDialog, model, id);
        mdlDialog_itemDraw(rawItem->ownerDialog, rawItem->itemIndex);
    }
    // lineStyle is input and output: it must be tested before tlLevel_getStyleByLevelName writes
    // over it. A style that is not by level leaves both the text and the selection alone.
    if (styleByLevel(lineStyle)) {
        mdlDialog_comboBoxSetCurrentIndex(rawItem, 0);
        tlLevel_getStyleByLevelName(lineStyle, u"ByLevel", level.c_str(), 64, model);
    }
    return TLLIB_SUCCESS;
}

// ---- loading the colour pickers ------------------------------------------------------------------
namespace {
struct ColourPicker
{
    int item;
    // Chooses the dialog to search: true for the editor, false for the option dialog.
    bool inEditor;
    // The toggles differ in width, and a member pointer fits one type only, hence two fields. Each
    // entry sets one of them and leaves the other null.
    int32_t TLLIB_SYMBOLOGYDIALOG::*toggle;
    uint8_t TLLIB_SYMBOLOGYDIALOG::*byteToggle;
    uint32_t ELEMENT_SYMBOLOGY::*colour;
};

// The hatch colour is the one entry whose toggle is a byte.
const ColourPicker kColourPickers[] = {
    {FTEITEM_COLOUR, true, &TLLIB_SYMBOLOGYDIALOG::colourToggle, nullptr, &ELEMENT_SYMBOLOGY::colour},
    {FTEITEM_FILL_COLOUR, false, &TLLIB_SYMBOLOGYDIALOG::fillColourToggle, nullptr, &ELEMENT_SYMBOLOGY::fillColour},
    {FTEITEM_TEXT_COLOUR, false, &TLLIB_SYMBOLOGYDIALOG::textColourToggle, nullptr, &ELEMENT_SYMBOLOGY::textColour},
    {FTEITEM_HATCH_COLOUR, false, nullptr, &TLLIB_SYMBOLOGYDIALOG::hatchColourToggle, &ELEMENT_SYMBOLOGY::hatchColour},
    {FTEITEM_TERMINATOR_COLOUR, false, &TLLIB_SYMBOLOGYDIALOG::terminatorColourToggle, nullptr,
     &ELEMENT_SYMBOLOGY::dimTermColour},
    {FTEITEM_EXTENSION_COLOUR, false, &TLLIB_SYMBOLOGYDIALOG::extensionColourToggle, nullptr,
     &ELEMENT_SYMBOLOGY::dimExtLineColour},
    {FTEITEM_DIM_TEXT_COLOUR, false, &TLLIB_SYMBOLOGYDIALOG::dimTextColourToggle, nullptr,
     &ELEMENT_SYMBOLOGY::dimTextColour},
};

bool checked(const ColourPicker& p)
{
    // byteToggle is used only when toggle is null, so an entry with neither set would dereference
    // a null member pointer.
    return p.toggle ? symbologyDialog.*(p.toggle) != 0 : symbologyDialog.*(p.byteToggle) != 0;
}

// Selects the colour's entry; false when the picker has none for it.
bool loadColour(RawItemHdr* combo, UInt32 colour, DgnModelRef* model)
{
    int value = 0;
    // The lookup turns the element's colour into the value that the picker's list uses. When it
    // fails, the picker has not been touched yet and the caller may rebuild it and try again.
    if (tlComboBox_getColourByElementColour(&value, nullptr, colour, combo, model) != TLLIB_SUCCESS)
        return false;
    // The dialog manager shows the item's value again at each synchronise:
    // what the picker shows becomes its value, and its entry the chosen one.
    const MSValueDescr entry{Int32(value)};
    // The same descriptor is set as the item's value and then searched for in the list, so the
    // value and the selected row agree.
    mdlDialog_rItemValueSet(nullptr, combo, entry);
    mdlDialog_rItemStateSet(nullptr, combo);
    int row = -1;
    mdlListModel_search(&row, mdlDialog_comboBoxGetListModelP(combo), entry, 0, 0);
    mdlDialog_comboBoxSetCurrentIndex(combo, row);
    return true;
}

// Palette indexes 0 to 255, ByLevel (-1) and ByCell (-2) are plain. 256 is not, nor is 0xFFFFFFFD.
bool plainColour(UInt32 colour) { return colour <= 255 || colour == UInt32(-1) || colour == UInt32(-2); }
}  // namespace

void fteHooks_loadColourPickers(MSDialog* editor, MSDialog* options, DgnModelRef* model)
{
    std::u16string level = tlConv_fromNarrow(symbologyDialog.symbology.levelName);
    LevelId levelId = 0;
    // A null model ends the test before the lookup. levelId means something only while levelFound
    // is true.
    bool levelFound = model && mdlLevel_getIdFromName(&levelId, model, level.c_str()) == SUCCESS;
    for (const ColourPicker& p : kColourPickers) {
        MSDialog* dialog = p.inEditor ? editor : options;
        RawItemHdr* combo = dialog_findItem(dialog, DITEM_ComboBox, p.item);
        // A colour whose toggle is off is not loaded, and its picker keeps what it shows.
        if (!combo || !checked(p))
            continue;
        UInt32 colour = symbologyDialog.symbology.*(p.colour);
        // Loading comes first, so plainColour decides only after a failure. Colour 7 that cannot
        // be loaded is given up; colour 300 goes on to the rebuild below.
        if (loadColour(combo, colour, model) || plainColour(colour))
            continue;
        // A colour the picker does not list: list the level's colours again.
        int kind = p.item == FTEITEM_FILL_COLOUR ? TLCOMBOBOX_KIND_Fills : TLCOMBOBOX_KIND_Colours;
        // Without a known level the picker is still rebuilt, with a null level pointer. The
        // rebuild must precede the second loadColour, which searches the new list.
        fteHooks_buildV8SymbologyPickers(dialog, p.item, combo, model, kind, true, 1, levelFound ? &levelId : nullptr);
        loadColour(combo, colour, model);
    }
}

int fteHooks_selectFeatureColour(RawItemHdr* combo, DgnModelRef* model)
{
    // Unlike fteHooks_loadColourPickers, this neither looks at the toggles nor rebuilds the list.
    // A null combo matches no entry and ends in the error below.
    for (const ColourPicker& p : kColourPickers)
        if (combo && p.item == combo->id)
            return loadColour(combo, symbologyDialog.symbology.*(p.colour), model) ? TLLIB_SUCCESS : TLLIB_ERROR;
    return TLLIB_ERROR;
}
