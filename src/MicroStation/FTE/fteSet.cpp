/*
 * Edits the symbology of the selected features together through one modal dialog.
 * fteSet_multiSetSymbology loads the first plain selected feature into the shared symbologyDialog,
 * marks in a record what differs, and has fteSet_getSymbology place that record in a static state
 * and run the dialog. While it is open, the hooks carry changed items into symbologyDialog, set
 * their changed flags and repaint; the hidden choices live in the draft under gSettings instead.
 * After OK the record comes back and its changed flags decide what is written to the features. The
 * selected flags on the tree must be set before any of this.
 */
#include "fteSet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "comSymb.h"
#include "comSymbMatch.h"
#include "feature.h"
#include "featureKeyin.h"
#include "featureListBox.h"
#include "featureSym.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "fteItemIds.h"
#include "mainSettings.h"
#include "mdlDialogColour.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlTChar.h"

#include "tlTypes.h"

namespace {
// The setter's copy of its caller's record, published to its items.
struct SetterState
{
    // The hooks receive nothing but a message, so this is how they reach the record. It is filled
    // before the dialog opens and copied back after OK.
    FTESET_SWITCHES record{};
};
SetterState& state()
{
    // One instance serves every opening, so what it holds between two openings is left over from
    // the last one.
    static SetterState s;
    return s;
}

// What an item of the setter shows.
enum class Value
{
    // The four checks are reached through checkField as integers, the next four travel as combo
    // box text, and Bound is skipped by both showValue and takeValue.
    LevelCheck,
    ColourCheck,
    WeightCheck,
    StyleCheck,
    Level,
    Colour,
    Weight,
    Style,
    Bound,  // bound to the hidden choices by its access string
};

// The two flags are the same in every row but the drop-down's: it is painted by the hidden-state
// flag while a change to it sets FTESET_DROPDOWN. Changing the hide toggle therefore does not take
// the drop-down's mark away.
struct SetterItem
{
    int type;
    int id;
    int differs;  // the flag that paints the item
    int changed;  // the flag the user's change sets
    Value value;
};

// Every item the setter paints and keeps; the flags index the record's groups.
const SetterItem ITEMS[] = {
    {DITEM_ToggleButton, FTEITEM_LEVEL_TOGGLE, FTESET_LEVEL_CHECK, FTESET_LEVEL_CHECK, Value::LevelCheck},
    {DITEM_ToggleButton, FTEITEM_COLOUR_TOGGLE, FTESET_COLOUR_CHECK, FTESET_COLOUR_CHECK, Value::ColourCheck},
    {DITEM_ToggleButton, FTEITEM_WEIGHT_TOGGLE, FTESET_WEIGHT_CHECK, FTESET_WEIGHT_CHECK, Value::WeightCheck},
    {DITEM_ToggleButton, FTEITEM_STYLE_TOGGLE, FTESET_STYLE_CHECK, FTESET_STYLE_CHECK, Value::StyleCheck},
    {DITEM_ToggleButton, FTEITEM_HIDE, FTESET_HIDDEN, FTESET_HIDDEN, Value::Bound},
    {DITEM_ToggleButton, FTEITEM_DROPDOWN, FTESET_HIDDEN, FTESET_DROPDOWN, Value::Bound},
    {DITEM_ComboBox, FTEITEM_LEVEL, FTESET_LEVEL, FTESET_LEVEL, Value::Level},
    {DITEM_ComboBox, FTEITEM_COLOUR, FTESET_COLOUR, FTESET_COLOUR, Value::Colour},
    {DITEM_ComboBox, FTEITEM_STYLE, FTESET_STYLE, FTESET_STYLE, Value::Style},
    {DITEM_ComboBox, FTEITEM_WEIGHT, FTESET_WEIGHT, FTESET_WEIGHT, Value::Weight},
    {DITEM_OptionButton, FTEITEM_HIDDEN_MODE, FTESET_HIDDEN_MODE, FTESET_HIDDEN_MODE, Value::Bound},
};

// The value switch that a changed check switch forces to be copied with it.
int valueOfCheck(int check) { return check + FTESET_LEVEL - FTESET_LEVEL_CHECK; }

// Looks up by id alone, so ids in the table must stay unique across item types. Null means an item
// the setter does not keep.
const SetterItem* setterItem(int id)
{
    for (const SetterItem& item : ITEMS)
        if (item.id == id)
            return &item;
    return nullptr;
}

// Null when the dialog lacks the item, so results must be tested before use; showItem does that
// itself.
RawItemHdr* findItem(MSDialog* dialog, int type, int id)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, type, id, 0);
    return item ? item->rawItemP : nullptr;
}

// Accepts a null item, which lets callers pass the result of findItem straight on.
void showItem(MSDialog* dialog, RawItemHdr* item, bool shown)
{
    if (!item)
        return;
    if (shown)
        mdlDialog_itemShow(dialog, item->itemIndex);
    else
        mdlDialog_itemHide(dialog, item->itemIndex, true);
}

// The null for other values doubles as the test for "is this a check switch" in showValue and
// takeValue. applyTo dereferences the result directly because it passes nothing but the four
// checks.
int32_t* checkField(TLLIB_SYMBOLOGYDIALOG& settings, Value value)
{
    switch (value) {
    case Value::LevelCheck: return &settings.levelToggle;
    case Value::ColourCheck: return &settings.colourToggle;
    case Value::WeightCheck: return &settings.weightToggle;
    case Value::StyleCheck: return &settings.lineStyleToggle;
    default: return nullptr;
    }
}

// The text a combo box of the setter shows for the settings.
std::u16string shownText(RawItemHdr* combo, const TLLIB_SYMBOLOGYDIALOG& settings, Value value)
{
    // text starts zeroed, so a value without a case here gives an empty string.
    const ELEMENT_SYMBOLOGY& s = settings.symbology;
    char text[1024] = {};
    switch (value) {
    case Value::Level: comSymb_setDisplayNameFromLevelName(combo, text, s.levelName); break;
    // Shown as a signed number: a stored 4294967295 appears as -1, and takeValue turns a typed -1
    // back into 4294967295.
    case Value::Colour: std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(s.colour)); break;
    case Value::Weight: std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(s.weight)); break;
    case Value::Style: std::snprintf(text, sizeof text, "%s", s.lineStyle); break;
    default: break;
    }
    return tlConv_fromNarrow(text);
}

void showValue(MSDialog* dialog, RawItemHdr* item, const TLLIB_SYMBOLOGYDIALOG& settings, Value value)
{
    // Bound items get their value from their access string when the dialog is synchronised, so
    // nothing is set here.
    if (value == Value::Bound)
        return;
    // The const is cast away just because checkField hands out writable pointers; the value is
    // only read.
    TLLIB_SYMBOLOGYDIALOG& shown = const_cast<TLLIB_SYMBOLOGYDIALOG&>(settings);
    if (int32_t* check = checkField(shown, value)) {
        mdlDialog_itemSetValue(dialog, item->itemIndex, MSValueDescr(static_cast<Int32>(*check ? 1 : 0)));
        return;
    }
    mdlDialog_itemSetValue(dialog, item->itemIndex, MSValueDescr(shownText(item, settings, value).c_str()));
}

// The user's value of an item into symbologyDialog.
void takeValue(MSDialog* dialog, RawItemHdr* item, Value value)
{
    // Writes to the shared settings at once, not on OK. Cancel is harmless to the features because
    // they are written by applyTo alone.
    ELEMENT_SYMBOLOGY& s = symbologyDialog.symbology;
    if (int32_t* check = checkField(symbologyDialog, value)) {
        MSValueDescr v;
        // If the item cannot be read, the old switch stays.
        if (mdlDialog_itemGetValue(v, VALUEFMT_Int32, dialog, item->itemIndex) == SUCCESS)
            *check = v.GetLong() ? 1 : 0;
        return;
    }
    MSValueDescr v;
    if (value == Value::Bound || mdlDialog_itemGetValue(v, VALUEFMT_WString, dialog, item->itemIndex) != SUCCESS)
        return;
    std::string typed = tlConv_toNarrow(v.GetWString());
    const char* text = typed.c_str();
    switch (value) {
    // The inverse of the display name made in shownText, with the combo box taking part in both
    // directions.
    case Value::Level: comSymb_setLevelNameFromDisplayName(item, s.levelName, text); break;
    // atoi gives 0 for text that does not begin with a number, so a cleared box stores 0, here and
    // for the weight.
    case Value::Colour: s.colour = static_cast<uint32_t>(std::atoi(text)); break;
    case Value::Weight: s.weight = static_cast<uint32_t>(std::atoi(text)); break;
    case Value::Style:
        // Clearing first removes the tail of a longer old name and supplies the terminator, since
        // the copy stops one byte short of the field.
        std::memset(s.lineStyle, 0, sizeof s.lineStyle);
        std::memcpy(s.lineStyle, text, std::min(std::strlen(text), sizeof s.lineStyle - 1));

        break;
    default: break;
    }
}

// An entry without a parent, a table's root, counts as a group too. Such entries can take the
// hidden state, but their symbology is neither compared nor written.
bool isGroupOrSeparator(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    return (feature->flags & FEATURE_FLAG_GROUP) || !feature->parent ||
           feature->settings.featureType == FEATURE_TYPE_SEPARATOR;
}

// Calls visit on every entry of the tree that carries the selected flag.
template <typename Visit>
void forSelected(TLLIB_SYMBOLOGYFEATURE* list, Visit&& visit)
{
    // Visits a node before its children and also descends below unselected nodes. f->next is read
    // after the visit, so visit must not unlink or free the entry.
    for (TLLIB_SYMBOLOGYFEATURE* f = list; f; f = f->next) {
        if (f->flags & FEATURE_FLAG_SELECTED)
            visit(f);
        forSelected(f->firstChild, visit);
    }
}

// Modes 0 and 1 have their own flags; any other number falls to the last one.
uint32_t hiddenFlagOfMode(int mode)
{
    return mode == 0 ? FEATURE_FLAG_HIDDEN : mode == 1 ? FEATURE_FLAG_HIDDEN_ALT : FEATURE_FLAG_HIDDEN_BY_USER;
}

bool stylesMatch(const char* a, const char* b)
{
    return comSymbMatch_matchStyles(tlConv_fromNarrow(a).c_str(), tlConv_fromNarrow(b).c_str());
}

// Marks what differs between one selected feature and the values shown.
void markDiffers(const TLLIB_SYMBOLOGYFEATURE* feature, uint8_t* differs)
{
    // Flags are set here and not cleared, so over a run through the selection a single deviating
    // feature is enough to mark a value.
    const auto& draft = gSettings.dialog.fte.draft;
    if (feature_isHidden(feature) != (draft.iHide != 0))
        differs[FTESET_HIDDEN] = 1;
    if (!(feature->flags & hiddenFlagOfMode(draft.iHiddenMode)))
        differs[FTESET_HIDDEN_MODE] = 1;
    // Groups and separators have been compared for their hidden state above and take no part in
    // the rest.
    if (isGroupOrSeparator(feature))
        return;
    const TLLIB_SYMBOLOGYDIALOG& f = feature->settings;
    const TLLIB_SYMBOLOGYDIALOG& shown = symbologyDialog;
    // The or keeps a mark made by an earlier feature, where a plain assignment would let the last
    // feature decide.
    differs[FTESET_LEVEL_CHECK] |= f.levelToggle != shown.levelToggle;
    differs[FTESET_COLOUR_CHECK] |= f.colourToggle != shown.colourToggle;
    differs[FTESET_WEIGHT_CHECK] |= f.weightToggle != shown.weightToggle;
    differs[FTESET_STYLE_CHECK] |= f.lineStyleToggle != shown.lineStyleToggle;
    differs[FTESET_LEVEL] |= std::strcmp(f.symbology.levelName, shown.symbology.levelName) != 0;
    differs[FTESET_COLOUR] |= f.symbology.colour != shown.symbology.colour;
    differs[FTESET_WEIGHT] |= f.symbology.weight != shown.symbology.weight;
    // Level names must be identical byte for byte, whereas styles are left to the matcher to call
    // equal.
    differs[FTESET_STYLE] |= !stylesMatch(f.symbology.lineStyle, shown.symbology.lineStyle);
}

// Writes what the user changed into one selected feature.
void applyTo(TLLIB_SYMBOLOGYFEATURE* feature, const FTESET_SWITCHES& record)
{
    const auto& draft = gSettings.dialog.fte.draft;
    const uint8_t* changed = record.changed;
    // Stands before the group test so that hiding reaches selected groups as well. The mode is
    // passed along with the switch.
    if (changed[FTESET_HIDDEN])
        featureTable_setHidden(feature, draft.iHide != 0, draft.iHiddenMode, false);
    if (isGroupOrSeparator(feature))
        return;
    TLLIB_SYMBOLOGYDIALOG& f = feature->settings;
    const TLLIB_SYMBOLOGYDIALOG& shown = symbologyDialog;
    bool copy[12] = {};
    for (int check = FTESET_LEVEL_CHECK; check <= FTESET_STYLE_CHECK; ++check) {
        // A changed check also carries its value over. For the level, valueOfCheck(0) is 0 + 7 - 0
        // = 7, which is FTESET_LEVEL, so switching the level check on gives every feature the
        // level shown and not whatever it held before.
        copy[valueOfCheck(check)] = changed[valueOfCheck(check)] || changed[check];
        if (!changed[check])
            continue;
        // The order must follow the flags 0 to 3, because check is used as the index.
        static const Value checks[] = {Value::LevelCheck, Value::ColourCheck, Value::WeightCheck, Value::StyleCheck};
        *checkField(f, checks[check]) = *checkField(const_cast<TLLIB_SYMBOLOGYDIALOG&>(shown), checks[check]);
    }
    if (copy[FTESET_LEVEL])
        std::memcpy(f.symbology.levelName, shown.symbology.levelName, sizeof f.symbology.levelName);
    // The colour number and its RGB bytes are copied together so that they keep describing the
    // same colour.
    if (copy[FTESET_COLOUR]) {
        f.symbology.colour = shown.symbology.colour;
        std::memcpy(f.symbology.colourRgb, shown.symbology.colourRgb, sizeof f.symbology.colourRgb);
    }
    if (copy[FTESET_WEIGHT])
        f.symbology.weight = shown.symbology.weight;
    if (copy[FTESET_STYLE])
        std::memcpy(f.symbology.lineStyle, shown.symbology.lineStyle, sizeof f.symbology.lineStyle);
    // The key-in is derived from the settings, so it is rebuilt after the last field has been
    // copied.
    featureKeyin_getKeyinFromDialog(&f, f.keyin);
    // Features that take their name from their symbology are renamed to suit the new values. If no
    // default name can be made, the old one stays.
    if (feature->flags & FEATURE_FLAG_NAME_FROM_SYMBOLOGY) {
        TChar name[FEATURE_NAME_SIZE] = {};
        if (featureSym_getDefaultName(&f, name, true, FEATURE_NAME_SIZE - 1) == TLLIB_SUCCESS)
            // The feature's name is a fixed-size field: a longer name is cut at
            // its last whole character.
            tlConv_toNarrowN(f.name, sizeof f.name, name);
    }
}

// The first selected feature that is neither a group nor a separator.
TLLIB_SYMBOLOGYFEATURE* firstPlainSelected(TLLIB_SYMBOLOGYFEATURE* list)
{
    // forSelected has no early exit, so the test of found is what keeps the first match from being
    // replaced by later ones.
    TLLIB_SYMBOLOGYFEATURE* found = nullptr;
    forSelected(list, [&](TLLIB_SYMBOLOGYFEATURE* f) {
        if (!found && !isGroupOrSeparator(f))
            found = f;
    });
    return found;
}

// The refresh comes before the selection is restored from the tree, so that the restored rows are
// the ones left on show.
void refreshEditor(TLLIB_SYMBOLOGYFEATURE* list, RawItemHdr* listBox)
{
    dialog_refreshAllFeatureListBoxes();
    featureListBox_setSelections(list, listBox, true);
    fteDialog_updateItems(fteDialog_getDBP(), true);
}
}  // namespace

// Asks the dialog manager every time instead of keeping a pointer, so a closed setter is not
// mistaken for an open one.
MSDialog* fteSet_getDialog() { return mdlDialog_find(FTESET_DIALOG_ID, nullptr); }

// The null test matters: with no setter open, a null dialog would otherwise compare equal to the
// null returned.
bool fteSet_isDialog(MSDialog* dialog) { return dialog && dialog == fteSet_getDialog(); }

int fteSet_getSymbology(TLLIB_SYMBOLOGYDIALOG* settings, FTESET_SWITCHES* switches)
{
    if (!settings || !switches)
        return TLLIB_ERROR;
    // Must precede the opening, as the init message already paints the items from this record.
    state().record = *switches;
    // Preset to Cancel, so a dialog that ends without reporting a button does not pass for OK.
    int action = ACTIONBUTTON_CANCEL;
    if (mdlDialog_openModal(&action, nullptr, FTESET_DIALOG_ID) != SUCCESS || action != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    std::memcpy(settings, &symbologyDialog, sizeof *settings);
    *switches = state().record;
    return TLLIB_SUCCESS;
}

int fteSet_multiSetSymbology(TLLIB_SYMBOLOGYFEATURE* first, const FTESET_SWITCHES* switches)
{
    RawItemHdr* listBox = fteDialog_getListBoxP();
    int row = -1;
    if (!first || !switches || !listBox || featureListBox_getNextSelectedId(listBox, nullptr, nullptr, &row) < 0)
        return TLLIB_ERROR;
    // Carries the list box's selection over to the selected flags in the tree, which
    // firstPlainSelected and forSelected read below.
    featureListBox_getSelections(first, listBox, true, false);
    // If the selection holds nothing but groups and separators, symbologyDialog keeps its present
    // content.
    if (TLLIB_SYMBOLOGYFEATURE* shown = firstPlainSelected(first)) {
        std::memcpy(&symbologyDialog, &shown->settings, sizeof symbologyDialog);
        MSDialog* editor = fteDialog_getDBP();
        if (RawItemHdr* level = editor ? findItem(editor, DITEM_ComboBox, FTEITEM_LEVEL) : nullptr) {
            char display[1024] = {};
            comSymb_setDisplayNameFromLevelName(level, display, symbologyDialog.symbology.levelName);
            mdlDialog_itemSetValue(editor, level->itemIndex, MSValueDescr(tlConv_fromNarrow(display).c_str()));
        }
    }
    // A copy, so the caller's record stays as it was.
    FTESET_SWITCHES record = *switches;
    // Has to follow the loading of symbologyDialog, since that is what each feature is compared
    // with.
    forSelected(first, [&](TLLIB_SYMBOLOGYFEATURE* f) { markDiffers(f, record.differs); });

    // Needed for the call, but not read afterwards: applyTo takes the values from symbologyDialog.
    TLLIB_SYMBOLOGYDIALOG edited;
    int status = fteSet_getSymbology(&edited, &record);
    if (status == TLLIB_SUCCESS)
        forSelected(first, [&](TLLIB_SYMBOLOGYFEATURE* f) {
            applyTo(f, record);
            featureTable_setModifiedByFeature(gSettings.featureTableInfoList, f, true);
        });
    // Also reached on Cancel, which is why the status is kept and returned last.
    refreshEditor(first, listBox);
    return status;
}

int fteSet_updateItems(MSDialog* dialog, const TLLIB_SYMBOLOGYDIALOG* settings, const FTESET_SWITCHES* switches)
{
    if (!dialog || !settings || !switches)
        return TLLIB_ERROR;
    const uint8_t* show = switches->show;
    for (const SetterItem& entry : ITEMS) {
        RawItemHdr* item = findItem(dialog, entry.type, entry.id);
        if (!item)
            continue;
        // A value the user has touched is the same for all features after OK, so its mark goes
        // away at the first change.
        bool differs = switches->differs[entry.differs] && !switches->changed[entry.changed];
        mdlDialog_rItemBackgroundColourSet(item, differs ? FTESET_COLOUR_DIFFERS : FTESET_COLOUR_PLAIN);
        showValue(dialog, item, *settings, entry.value);
    }
    // The three arrays run in parallel, and their index is also the show flag: i = 1 means the
    // colour toggle, the colour box and show[1].
    const int checks[] = {FTEITEM_LEVEL_TOGGLE, FTEITEM_COLOUR_TOGGLE, FTEITEM_WEIGHT_TOGGLE, FTEITEM_STYLE_TOGGLE};
    const int values[] = {FTEITEM_LEVEL, FTEITEM_COLOUR, FTEITEM_WEIGHT, FTEITEM_STYLE};
    const int32_t on[] = {settings->levelToggle, settings->colourToggle, settings->weightToggle,
                          settings->lineStyleToggle};
    for (int i = 0; i < 4; ++i) {
        showItem(dialog, findItem(dialog, DITEM_ToggleButton, checks[i]), show[i] != 0);
        showItem(dialog, findItem(dialog, DITEM_ComboBox, values[i]), show[i] && on[i]);
    }
    // The frame stays as long as at least one of the two items inside it is shown.
    showItem(dialog, findItem(dialog, DITEM_GroupBox, FTEITEM_DRAFTING_GROUP),
             show[FTESET_HIDDEN] || show[FTESET_HIDDEN_MODE_SHOWN]);
    showItem(dialog, findItem(dialog, DITEM_ToggleButton, FTEITEM_HIDE), show[FTESET_HIDDEN] != 0);
    RawItemHdr* mode = findItem(dialog, DITEM_OptionButton, FTEITEM_HIDDEN_MODE);
    showItem(dialog, mode, show[FTESET_HIDDEN_MODE_SHOWN] != 0);
    if (mode)
        mdlDialog_itemSetEnabledState(dialog, mode->itemIndex, gSettings.dialog.fte.draft.iHide != 0, false);
    // Comes last so that the bound items pick up the draft's values after showing and enabling are
    // settled.
    mdlDialog_itemsSynch(dialog);
    return TLLIB_SUCCESS;
}

void fteSet_dialogHook(DialogMessage* message)
{
    // Claimed in advance and taken back in the default case, so messages not listed here are left
    // to the dialog manager.
    message->msgUnderstood = true;
    switch (message->messageType) {
    case DIALOG_MESSAGE_INIT: fteSet_updateItems(message->db, &symbologyDialog, &state().record); break;
    case DIALOG_MESSAGE_DESTROY: break;
    default: message->msgUnderstood = false; break;
    }
}

bool fteSet_itemHook(DialogItemMessage* message)
{
    // False leaves the message to the other item hooks; from here on the setter answers true, even
    // for an item it does not keep.
    if (!message || !fteSet_isDialog(message->db) || message->messageType != DITEM_MESSAGE_STATECHANGED)
        return false;
    message->msgUnderstood = true;
    RawItemHdr* item = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    const SetterItem* entry = item ? setterItem(item->id) : nullptr;
    if (!entry || !message->u.stateChanged.changed)
        return true;
    // The order of these three steps counts. The update rewrites the items from symbologyDialog,
    // so a value not yet taken would be overwritten by the old one, and a flag not yet set would
    // leave the item painted as differing.
    takeValue(message->db, item, entry->value);
    state().record.changed[entry->changed] = 1;
    fteSet_updateItems(message->db, &symbologyDialog, &state().record);
    return true;
}

int fte_setSymbologyKeyin(const TChar*)
{
    FTESET_SWITCHES record{};
    // Sets show[0] to show[5], the range in use. The differs and changed groups stay zero and are
    // filled during the run.
    for (int i = FTESET_LEVEL_CHECK; i <= FTESET_HIDDEN_MODE_SHOWN; ++i)
        record.show[i] = 1;
    return fteSet_multiSetSymbology(gSettings.featureTableRoot, &record);
}
