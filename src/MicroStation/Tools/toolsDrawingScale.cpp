// toolsDrawingScale: the active drawing scale, its sources and the multi-scale list.
#include "toolsDrawingScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "comSymb.h"
#include "dgnData.h"
#include "dialogIds.h"
#include "dlmSystem.h"
#include "draftRecords.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlInput.h"
#include "mdlModelRef.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msListModel.h"
#include "ScaleCollection.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlListModel.h"
#include "tlRefFile.h"
#include "tlStringAsList.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlTextFile.h"
#include "tools.h"
#include "toolsItemIds.h"

namespace {

using Text = std::u16string;

// The floor of the precision: toolsDrawingScale_getPrecision starts its maximum here, so a list of
// whole numbers still works with 5 decimals.
constexpr int DEFAULT_PRECISION = 5;
// The cap applies when a multi-scale text is formatted; saving and measuring the precision read
// the whole list.
constexpr int MAX_MEMBERS = 32;
constexpr size_t MAX_FORMATTED = 511;
// Counts the characters of a whole member, digits before the point and the point included, not its
// decimals alone.
constexpr int MAX_DECIMAL_MEMBER = 15;
constexpr int REFPARAM_SCALE = 23;
constexpr int BORDER_WALK_DEPTH = 2;  // the model and two levels of references below it

constexpr int TEXTATTR_SAVED = 4;  // the multi-scale text as saved in the design file

// Dialog 39's sizes in dialog units.
constexpr int DIALOG_WIDTH = 378;
constexpr int DIALOG_HEIGHT_EXPANDED = 282;
constexpr int DIALOG_HEIGHT_SHRUNK = 99;

// The one settings record that the functions here share. A value stored by one function steers the
// next, so the order of assignments and dialog refreshes matters.
DICTIONARY_SETTINGS& s() { return gSettings; }
const CONFIG_SETTINGS& config() { return gSettings.config; }

bool isEmpty(const TChar* text) { return !text || !*text; }

// Rounds to the given decimals and keeps trailing zeros: 2.5 with 5 decimals gives "2.50000".
Text formatScale(double value, int decimals)
{
    TChar buffer[128];
    tlTChar_snprintf(buffer, 127, u"%.*lf", decimals, value);
    return buffer;
}

// The size includes the terminator, so at most size - 1 characters are asked for. A null source
// counts as empty text and a null destination is skipped.
void copyText(TChar* dest, int size, const TChar* text)
{
    if (dest)
        tlTChar_copyN(dest, text ? text : u"", size - 1);
}

bool isEmpty(const char* text) { return !text || !*text; }

// The settings keep the drawing-scale texts narrow, in the code page, in
// fixed-size fields; the work is done on wide text. A list is first cut
// after its last whole member; should a text still not fit, the field keeps
// it up to its last whole character (it can hold no more), so the result of
// tlConv_toNarrowN is not needed.

// A multi-scale text: cut after its last whole member.
void putList(char* dest, Text text)
{
    // The cut is made inside the string's own buffer, which is why the parameter is taken by
    // value. The string's size() does not follow the cut, so the next line must read it through
    // c_str().
    dgnData_cutScaleList(text.data(), TOOLSDRAWINGSCALE_LIST_SIZE - 1);
    tlConv_toNarrowN(dest, TOOLSDRAWINGSCALE_LIST_SIZE, text.c_str());
}

// This flag has three effects: isAllowed accepts each value, the scale combo box may be typed
// into, and the active scale's decimals come from the design file instead of the scale lists.
bool allowAnyScale() { return gSettings.config.bUseDefaultScale != 0; }
const TChar* allowedValues() { return gSettings.config.heap.pDrawingScaleValues; }
const TChar* borderSheets() { return gSettings.config.lists.pBorderSheets; }

// Strips blanks and tabs at both ends; a text made of nothing else becomes empty, which members
// uses to drop it.
Text trimmed(const Text& text)
{
    const size_t first = text.find_first_not_of(u" \t");
    if (first == Text::npos)
        return {};
    const size_t last = text.find_last_not_of(u" \t");
    return text.substr(first, last - first + 1);
}

// The non-empty members of a "," list, blanks trimmed, at most max of them.
std::vector<Text> members(const TChar* list, size_t max)
{
    std::vector<Text> out;
    if (isEmpty(list))
        return out;
    Text all = list;
    size_t start = 0;
    // The start may equal the size after a trailing comma; substr accepts that and yields an empty
    // member, which is dropped. "10, ,20," therefore gives "10" and "20", and the dropped members
    // do not count towards max.
    while (start <= all.size() && out.size() < max) {
        size_t end = all.find(u',', start);
        Text member = trimmed(all.substr(start, end == Text::npos ? Text::npos : end - start));
        if (!member.empty())
            out.push_back(member);
        if (end == Text::npos)
            break;
        start = end + 1;
    }
    return out;
}

// Counts the characters after the first point, trailing zeros included: "2.50" has 2, "10" has 0.
int decimalsOf(const Text& member)
{
    const size_t dot = member.find(u'.');
    return dot == Text::npos ? 0 : static_cast<int>(member.size() - dot - 1);
}

// The decimals of a scale printed with "%lf", trailing zeros trimmed.
int decimalsOfScale(double scale)
{
    // The zeros are stripped up to the point at most, so those of the whole part survive: 2.5
    // becomes "2.5" with 1 decimal, 10 becomes "10." with 0. Decimals beyond the sixth are not
    // seen.
    Text text = formatScale(scale, 6);
    while (!text.empty() && text.back() == u'0')
        text.pop_back();
    return decimalsOf(text);
}

// One unit in the last decimal: a precision of 5 gives 0.00001. Below 1 decimal the tolerance is a
// fixed 0.01.
double toleranceOf(int precision) { return precision < 1 ? 0.01 : std::pow(10.0, -precision); }

// An empty list holds nothing. Callers for whom an empty list means no restriction have to test
// for that first, as isAllowed does.
bool listHolds(const TChar* list, double value, double tolerance)
{
    return !isEmpty(list) && tlStringAsList_findDouble(value, list, u",", tolerance) >= 0;
}

// A null model counts as a list without the value, so a caller that wants to accept values without
// a list must test the pointer itself.
bool listModelHolds(ListModel* model, double value, double tolerance)
{
    return model && tlListModel_findDoubleAsString(model, value, 0, 1, -1, 1, tolerance) != nullptr;
}

void warnNoBorderSheets()
{
    tlDialog_openMessageBox(MSGBOX_INFO,
                            u"WARNING: No standard border sheets are attached to the current design file. Please set "
                            u"the active drawing scale manually and save it to the design file.",
                            MSGBOX_ICON_Warning);
}

// Two decimals more than the design file's own setting: a file with 2 places gives 4.
int hostDecimals() { return tlDgnFile_getNumDecPlaces() + 2; }

// The result is not cached. With iDrawingScaleUseDefault set, each call opens and reads the custom
// scale definitions again, so take it once before a loop.
int workingPrecision() { return toolsDrawingScale_getPrecision(&gSettings); }

// The decimals of the active scale's text.
int activeScaleDecimals() { return allowAnyScale() ? hostDecimals() : workingPrecision(); }

// A drawing scale is a finite number above 0 whose text at the decimals
// fits the scale text, so that the value read back from it is the scale
// itself: an infinite or huge value would become another scale.
bool isUsableScale(double value, int decimals)
{
    // The finite test comes first so that infinity and NaN are never formatted. The strict
    // comparison leaves one character of the field for the terminator.
    return std::isfinite(value) && value > 0.0 &&
           formatScale(value, decimals).size() < size_t(TOOLSDRAWINGSCALE_TEXT_SIZE);
}

// A member of a typed multi-scale list is a scale when its whole text is a
// number and that number is a usable scale.
bool isScaleMember(const Text& member)
{
    const std::string narrow = tlConv_toNarrow(member);
    char* end = nullptr;
    const double value = std::strtod(narrow.c_str(), &end);
    // strtod must have stopped at the terminator: "50" passes, while "1:50" stops at the colon and
    // fails. The test for an empty text is needed because strtod also ends at the terminator
    // there.
    return !narrow.empty() && end && *end == 0 && isUsableScale(value, workingPrecision());
}

// The list of scales the user may pick from for the tests: the open
// dialog's list, else the custom definitions themselves.
struct ScaleList
{
    ListModel* model = nullptr;
    // True when the model was built from the definitions file for this object. A model taken from
    // a dialog belongs to its combo box and must not be destroyed here.
    bool owned = false;
    ScaleList()
    {
        model = toolsDrawingScale_getScaleListModel();
        // Without a dialog the definitions are read from the file; that can fail too, and the
        // model then stays null and matches no value.
        if (!model) {
            model = toolsDrawingScale_readFromUnitsFile();
            owned = model != nullptr;
        }
    }
    ~ScaleList()
    {
        if (owned)
            mdlListModel_destroy(model, true);
    }
    // A copy would hold the same owned model, and both destructors would destroy it.
    ScaleList(const ScaleList&) = delete;
    ScaleList& operator=(const ScaleList&) = delete;
};

// Decides in a fixed order: any scale allowed, then the custom definitions, then the "," list.
// With the custom definitions in use the "," list is ignored, and if those definitions cannot be
// had nothing is allowed. An empty "," list, in contrast, allows everything.
bool isAllowed(double value, const TChar* allowedValues, double tolerance)
{
    if (allowAnyScale())
        return true;
    if (config().iDrawingScaleUseDefault != 0) {
        ScaleList list;
        return listModelHolds(list.model, value, tolerance);
    }
    return isEmpty(allowedValues) || listHolds(allowedValues, value, tolerance);
}

// ---- border sheets -------------------------------------------------------------------------

struct BorderWalk
{
    // Borrowed from the caller of the walk; it has to stay valid until the walk returns.
    const TChar* borderSheets;
    int found;
    // Overwritten by each matching sheet, so after the walk it is the scale of the one visited
    // last.
    double last;
    // The scales of the matching sheets in the order of the walk, repeated values included,
    // separated by ", ".
    Text list;
};

// Called for the models of the reference walk, with the BorderWalk pointer as the further
// argument. A model that matches no border-sheet name leaves the walk's record unchanged.
int visitBorderSheet(DgnModelRef* model, va_list args)
{
    BorderWalk* walk = va_arg(args, BorderWalk*);
    if (!toolsDrawingScale_isBorderRefByModel(model, walk->borderSheets))
        return 0;
    double scale = 1.0;
    // A matching model that is not a reference has scale 1. The value is set to 1 again after a
    // failed read because the call was given the variable to write into.
    if (tlDgnFile_isRefModel(model) && tlRefFile_getDoubleParams(&scale, REFPARAM_SCALE, model) != TLLIB_SUCCESS)
        scale = 1.0;
    walk->last = scale;
    // Tests the count before raising it, so the first sheet gets no separator: sheets at 50 and
    // 100 with 4 decimals give "50.0000, 100.0000".
    if (walk->found++)
        walk->list += u", ";
    walk->list += formatScale(scale, hostDecimals());
    return 0;
}

// ---- the dialog's items ----------------------------------------------------------------------

struct DialogView
{
    // These flags are taken once per update, after the settings have been brought up to date, so
    // that the item rules judge the same state.
    bool useScale;
    bool multi;
    // True as well in the dialogs other than the scale settings dialog, which have no shrunk form.
    bool expanded;
    bool savedScale;  // ScaleFromDgn above 0
    bool savedList;   // MultiScalesFromDgn not empty
    bool listGiven;   // MultiScales not empty
    // Says that border-sheet names are configured, not that such a sheet is attached; the rules
    // test ScaleFromRef for that.
    bool bordersDefined;
    // The scale's source is the design file, which is also the source when no scale was found
    // anywhere. That lets a newly chosen scale be saved.
    bool source0;
    bool multiSource0;
};

bool always(const DialogView&) { return true; }
bool whenExpanded(const DialogView& v) { return v.expanded; }

// One row per controlled item, with separate rules for enabled and visible. A saved scale must be
// deleted before another is saved: once ScaleFromDgn is above 0 the save button goes off, the
// delete button comes on, and the annotation and reference choices are locked. The multi-scale
// rows follow the same pattern with the saved list. An item without a row, such as the use toggle,
// keeps its state.
const struct
{
    int id;
    int type;
    bool (*enabled)(const DialogView&);
    bool (*visible)(const DialogView&);
} kItems[] = {
    {TOOLSDRAWINGSCALE_ITEM_SAVE_SCALE, DITEM_PushButton,
     [](const DialogView& v) { return v.useScale && s().ActiveScale > 0.0 && v.source0 && !v.savedScale; }, always},
    {TOOLSDRAWINGSCALE_ITEM_DELETE_SCALE, DITEM_PushButton,
     [](const DialogView& v) { return v.useScale && v.savedScale && v.source0; }, always},
    {TOOLSDRAWINGSCALE_ITEM_SAVE_MULTI, DITEM_PushButton,
     [](const DialogView& v) { return v.multiSource0 && v.multi && v.listGiven && !v.savedList; }, whenExpanded},
    {TOOLSDRAWINGSCALE_ITEM_DELETE_MULTI, DITEM_PushButton,
     [](const DialogView& v) { return v.multiSource0 && v.multi && v.savedList; }, whenExpanded},
    {TOOLSDRAWINGSCALE_ITEM_MULTI_TEXT, DITEM_Text, [](const DialogView& v) { return v.multi; },
     [](const DialogView& v) { return v.expanded && v.multi; }},
    {TOOLSDRAWINGSCALE_ITEM_FROM_DGN, DITEM_RadioButton, [](const DialogView& v) { return v.useScale; }, always},
    {TOOLSDRAWINGSCALE_ITEM_FROM_ANNS, DITEM_RadioButton,
     [](const DialogView& v) { return v.useScale && s().ScaleFromAnnS > 0.0 && !v.savedScale; }, always},
    {TOOLSDRAWINGSCALE_ITEM_FROM_REF, DITEM_RadioButton,
     [](const DialogView& v) { return s().ScaleFromRef > 0.0 && v.useScale && v.bordersDefined && !v.savedScale; },
     always},
    {TOOLSDRAWINGSCALE_ITEM_MULTI_FROM_DGN, DITEM_RadioButton, [](const DialogView& v) { return v.multi; },
     whenExpanded},
    {TOOLSDRAWINGSCALE_ITEM_MULTI_FROM_REF, DITEM_RadioButton,
     [](const DialogView& v) { return s().ScaleFromRef > 0.0 && v.multi && v.bordersDefined && !v.savedList; },
     whenExpanded},
    {TOOLSDRAWINGSCALE_ITEM_SCALE_COMBO, DITEM_ComboBox, [](const DialogView& v) { return v.useScale; },
     [](const DialogView& v) { return v.useScale; }},
    {TOOLSDRAWINGSCALE_ITEM_SHRINK, DITEM_PushButton, [](const DialogView& v) { return !v.multi || !v.listGiven; },
     always},
    {TOOLSDRAWINGSCALE_ITEM_EXPAND, DITEM_PushButton, always, [](const DialogView& v) { return !v.expanded; }},
    {TOOLSDRAWINGSCALE_ITEM_MULTI_GROUP, DITEM_GroupBox, always, whenExpanded},
    {TOOLSDRAWINGSCALE_ITEM_MULTI_TOGGLE, DITEM_ToggleButton, always, whenExpanded},
};

// Null when the dialog does not have the item. Callers rely on this, since the same update runs on
// several dialogs with different items.
RawItemHdr* rawItem(MSDialog* dialog, int type, int id)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, type, id, 0);
    return item ? item->rawItemP : nullptr;
}

void setRadio(MSDialog* dialog, int id, bool on)
{
    tlDialog_itemSetValueInt(on ? 1 : 0, dialog, id, DITEM_RadioButton);
}

// The current source's scale again, without the key-in.
void reapplySource()
{
    // This runs inside toolsDrawingScale_updateDialog, so nothing called from here may refresh the
    // dialog, or the two would call each other without end.
    switch (s().DrawingScaleSource) {
    case TOOLSDRAWINGSCALE_SOURCE_ANNOTATION:
        // The annotation scale is read from the model again because it can have changed since the
        // last toolsDrawingScale_get; the other sources use the values stored by then. If it is 0,
        // toolsDrawingScale_setScale refuses it and the active scale stays.
        toolsDrawingScale_getAnnotationScale(&s().ScaleFromAnnS, tlDgnFile_getActiveModel());
        toolsDrawingScale_setScale(s().ScaleFromAnnS, false);
        break;
    case TOOLSDRAWINGSCALE_SOURCE_REF: toolsDrawingScale_setScale(s().ScaleFromRef, false); break;
    case TOOLSDRAWINGSCALE_SOURCE_DGN:
        // Without a saved scale the active one is set again, which brings its text to the decimals
        // now in force.
        toolsDrawingScale_setScale(s().ScaleFromDgn > 0.0 ? s().ScaleFromDgn : s().ActiveScale, false);
        break;
    default: break;
    }
    // The multi-scale source's list, when it has one, becomes the active list.
    const char* sourceList = s().MultiScaleSource == TOOLSDRAWINGSCALE_SOURCE_DGN   ? s().MultiScalesFromDgn
                             : s().MultiScaleSource == TOOLSDRAWINGSCALE_SOURCE_REF ? s().MultiScalesFromRef
                                                                                    : nullptr;
    // An empty source list leaves the active list alone, so a list typed but not yet saved
    // survives the refresh.
    if (!isEmpty(sourceList))
        putList(s().MultiScales, tlConv_fromNarrow(sourceList));
    // Has to follow the switch above, because the active scale set there is merged into the list.
    if (s().MultiScale && !isEmpty(s().MultiScales))
        toolsDrawingScale_formatMultiscales(s().MultiScales, s().ActiveScale, true, allowedValues());
}

void showValues(MSDialog* dialog, const DialogView& view)
{
    tlDialog_itemSetValueInt(s().UseScale ? 1 : 0, dialog, TOOLSDRAWINGSCALE_ITEM_USE_TOGGLE, DITEM_ToggleButton);
    tlDialog_itemSetValueInt(s().MultiScale ? 1 : 0, dialog, TOOLSDRAWINGSCALE_ITEM_MULTI_TOGGLE, DITEM_ToggleButton);
    tlDialog_itemSetValueAChar(s().MultiScales, dialog, TOOLSDRAWINGSCALE_ITEM_MULTI_TEXT, DITEM_Text);
    tlDialog_itemSetValueAChar(s().cActiveScale, dialog, TOOLSDRAWINGSCALE_ITEM_SCALE_COMBO, DITEM_ComboBox);
    const int source = s().DrawingScaleSource;
    setRadio(dialog, TOOLSDRAWINGSCALE_ITEM_FROM_DGN, source == TOOLSDRAWINGSCALE_SOURCE_DGN);
    setRadio(dialog, TOOLSDRAWINGSCALE_ITEM_FROM_ANNS, source == TOOLSDRAWINGSCALE_SOURCE_ANNOTATION);
    setRadio(dialog, TOOLSDRAWINGSCALE_ITEM_FROM_REF, source == TOOLSDRAWINGSCALE_SOURCE_REF);
    setRadio(dialog, TOOLSDRAWINGSCALE_ITEM_FROM_CELL, source == TOOLSDRAWINGSCALE_SOURCE_CELL);
    const int multiSource = s().MultiScaleSource;
    setRadio(dialog, TOOLSDRAWINGSCALE_ITEM_MULTI_FROM_DGN, multiSource == TOOLSDRAWINGSCALE_SOURCE_DGN);
    setRadio(dialog, TOOLSDRAWINGSCALE_ITEM_MULTI_FROM_REF, multiSource == TOOLSDRAWINGSCALE_SOURCE_REF);
    setRadio(dialog, TOOLSDRAWINGSCALE_ITEM_MULTI_FROM_CELL, multiSource == TOOLSDRAWINGSCALE_SOURCE_CELL);
    if (RawItemHdr* text = rawItem(dialog, DITEM_Text, TOOLSDRAWINGSCALE_ITEM_MULTI_TEXT))
        text->textAttributes = view.savedList ? TEXTATTR_SAVED : 0;
    if (RawItemHdr* combo = rawItem(dialog, DITEM_ComboBox, TOOLSDRAWINGSCALE_ITEM_SCALE_COMBO)) {
        // Typing is possible when any scale is allowed, scales are in use, the source is the
        // design file and nothing is saved there. Otherwise the combo box can still be picked from
        // but not typed into.
        const bool typing = allowAnyScale() && view.useScale && view.source0 && !view.savedScale;
        // Changes the read-only bit alone and keeps the item's other attributes.
        const UInt32 attributes =
            typing ? combo->attributes & ~COMBOATTR_READONLY : combo->attributes | COMBOATTR_READONLY;
        mdlDialog_comboBoxSetInfo(combo, nullptr, nullptr, static_cast<int>(attributes), 0, false);
    }
}

}  // namespace

// ---- determining the scale ----------------------------------------------------------------

int toolsDrawingScale_get(double* scale, char* multiScales, const TChar* borderSheets, bool warn, DgnModelRef* model)
{
    // Tested before the settings are reset, so a call without a scale changes nothing.
    if (!scale)
        return TLLIB_ERROR;
    // The caller's value serves as the fallback when no source has a scale; a value of 0 or less
    // becomes 1.
    const double fallback = *scale > 0.0 ? *scale : 1.0;
    DICTIONARY_SETTINGS& g = s();
    // The stored sources are cleared first because a reader that finds nothing may leave its
    // output untouched, and the scale of the model read before would remain.
    g.ScaleFromDgn = 0.0;
    g.ScaleFromRef = 0.0;
    g.ScaleFromCell = 0.0;
    g.MultiScalesFromDgn[0] = 0;
    g.MultiScalesFromRef[0] = 0;
    g.MultiScalesFromCell[0] = 0;

    dgnData_readDrawingScaleFromDGN(&g.ScaleFromDgn, model);
    toolsDrawingScale_getMultiScaleFromDgn(g.MultiScalesFromDgn, model);
    toolsDrawingScale_readBorderRef(&g.ScaleFromRef, g.MultiScalesFromRef, borderSheets, model);
    g.ScaleFromAnnS = 0.0;
    toolsDrawingScale_getAnnotationScale(&g.ScaleFromAnnS, model);

    // The order of the rows is the priority. With nothing saved, a border sheet at 50 and an
    // annotation scale of 100, the result is 50 with the reference as the source.
    const struct
    {
        double value;
        int source;
    } sources[] = {{g.ScaleFromDgn, TOOLSDRAWINGSCALE_SOURCE_DGN},
                   {g.ScaleFromRef, TOOLSDRAWINGSCALE_SOURCE_REF},
                   {g.ScaleFromCell, TOOLSDRAWINGSCALE_SOURCE_CELL},
                   {g.ScaleFromAnnS, TOOLSDRAWINGSCALE_SOURCE_ANNOTATION}};
    int result = TLLIB_ERROR;
    double chosen = fallback;
    // The design file stays the source when no row has a scale, so that the dialog lets the user
    // enter and save one.
    g.DrawingScaleSource = TOOLSDRAWINGSCALE_SOURCE_DGN;
    for (const auto& source : sources)
        if (source.value > 0.0) {
            chosen = source.value;
            g.DrawingScaleSource = source.source;
            result = TLLIB_SUCCESS;
            break;
        }
    *scale = chosen;
    toolsDrawingScale_publishDrawingScale(chosen);

    // Without a list to fill, MultiScale and MultiScaleSource keep their values, although the
    // lists of the sources have been read again.
    if (multiScales) {
        const struct
        {
            const char* list;
            int source;
        } lists[] = {{g.MultiScalesFromDgn, TOOLSDRAWINGSCALE_SOURCE_DGN},
                     {g.MultiScalesFromRef, TOOLSDRAWINGSCALE_SOURCE_REF},
                     {g.MultiScalesFromCell, TOOLSDRAWINGSCALE_SOURCE_CELL}};
        bool listed = false;
        for (const auto& list : lists)
            if (!isEmpty(list.list)) {
                // The formatter rewrites its list in place, so it works on a local copy and the
                // source's own list stays as it was read.
                char formatted[TOOLSDRAWINGSCALE_LIST_SIZE];
                putList(formatted, tlConv_fromNarrow(list.list));
                toolsDrawingScale_formatMultiscales(formatted, chosen, true, allowedValues());
                putList(multiScales, tlConv_fromNarrow(formatted));
                g.MultiScaleSource = list.source;
                g.MultiScale = 1;
                listed = true;
                break;
            }
        if (!listed) {
            // No source has a list: the text becomes the chosen scale alone and multi-scale is
            // switched off.
            putList(multiScales, formatScale(chosen, workingPrecision()));
            g.MultiScaleSource = TOOLSDRAWINGSCALE_SOURCE_DGN;
            g.MultiScale = 0;
        }
    }

    if (result != TLLIB_SUCCESS) {
        // The warning needs all four: the caller wants it, border sheets are configured, scales
        // are in use, and the configuration does not accept having none.
        if (warn && !isEmpty(borderSheets) && g.UseScale && !config().bDrawingScaleAllowNone)
            warnNoBorderSheets();
        // Chooses the active scale from the configured defaults. It stores that in the settings,
        // not through the scale pointer, which already has the fallback.
        toolsDrawingScale_init();
    }
    toolsDrawingScale_refreshDialog();
    return result;
}

// Picks the first text it can get: a scale left by the sources, then the custom definitions, then
// the allowed values, and finally "1". The configured default is considered beside one of the two
// lists and must be in it unless any scale is allowed. The text is then the base of the number,
// the two text fields and the published variable.
int toolsDrawingScale_init()
{
    DICTIONARY_SETTINGS& g = s();
    const int precision = workingPrecision();
    const double tolerance = toleranceOf(precision);
    const TChar* defaultValue = config().sDrawingScaleDefault;
    const TChar* values = allowedValues();

    Text text;
    // The same priority as in toolsDrawingScale_get, using the values its last run stored.
    for (double value : {g.ScaleFromDgn, g.ScaleFromRef, g.ScaleFromCell, g.ScaleFromAnnS})
        if (value > 0.0) {
            text = formatScale(value, precision);
            break;
        }
    if (!text.empty()) {
    } else if (config().iDrawingScaleUseDefault != 0) {
        // Takes the list of an open dialog; the definitions file is not read here for a list.
        ListModel* list = toolsDrawingScale_getScaleListModel();
        const TChar* first = nullptr;
        // The second cell of the first row holds the scale text; it is the choice when the default
        // below does not qualify.
        if (list && mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(list, 0, 1), &first) == SUCCESS && first)
            text = first;
        // The default replaces the first row when there is no list to check it against, when any
        // scale is allowed, or when the list holds it.
        if (!isEmpty(defaultValue) &&
            (!list || allowAnyScale() || listModelHolds(list, tlTChar_atof(defaultValue), tolerance)))
            text = defaultValue;
    } else if (!isEmpty(values)) {
        // This value is the tolerance for finding the default among the allowed values, in place
        // of the tolerance from the precision.
        const double errorScale = tools_getErrorScale(tlDgnFile_getActiveModel());
        if (!isEmpty(defaultValue) && (allowAnyScale() || listHolds(values, tlTChar_atof(defaultValue), errorScale)))
            text = defaultValue;
        else
            text = members(values, 1).empty() ? Text() : members(values, 1)[0];
    }
    // Without any of them (or an empty list) the scale is 1.
    if (text.empty() || tlTChar_atof(text.c_str()) <= 0.0)
        text = u"1";

    // The active text is kept as it was found, so "50" from a list stays "50", while the current
    // text is written with 5 decimals as "50.00000".
    tlConv_toNarrowN(g.cActiveScale, TOOLSDRAWINGSCALE_TEXT_SIZE, text.c_str());
    g.ActiveScale = tlTChar_atof(text.c_str());
    tlConv_toNarrowN(g.cCurrentScale, TOOLSDRAWINGSCALE_TEXT_SIZE, formatScale(g.ActiveScale, 5).c_str());
    toolsDrawingScale_refreshDialog();
    // Published after the refresh, because the refresh can set the active scale again from its
    // source.
    return toolsDrawingScale_publishDrawingScale(g.ActiveScale);
}

// Sets the active scale without refreshing the scale dialog, since the refresh itself calls this
// through reapplySource. The scale is rounded to its text: 33.3333333 with 5 decimals becomes
// 33.33333. An unusable value is refused before a setting changes.
int toolsDrawingScale_setScale(double scale, bool sendCommand)
{
    if (!isUsableScale(scale, activeScaleDecimals()))
        return TLLIB_ERROR;
    DICTIONARY_SETTINGS& g = s();
    const Text text = formatScale(scale, activeScaleDecimals());
    tlConv_toNarrowN(g.cActiveScale, TOOLSDRAWINGSCALE_TEXT_SIZE, text.c_str());
    tlConv_toNarrowN(g.cCurrentScale, TOOLSDRAWINGSCALE_TEXT_SIZE, text.c_str());
    // The number is read back from the text so that the two agree exactly.
    g.ActiveScale = tlTChar_atof(text.c_str());
    toolsDrawingScale_publishDrawingScale(g.ActiveScale);
    // The configured key-in is sent when the caller asks for it. The dialog refresh passes false,
    // as it would otherwise send the key-in on each update.
    if (sendCommand && !isEmpty(config().sDrawingScaleCommand))
        mdlInput_sendKeyin(config().sDrawingScaleCommand, 0, INPUTQ_EOQ, nullptr);
    // The conform dialog shows the scale too.
    if (MSDialog* conform = mdlDialog_find(CONFORMDIALOG_ID, nullptr))
        mdlDialog_itemsSynch(conform);
    return TLLIB_SUCCESS;
}

int toolsDrawingScale_publishDrawingScale(double scale)
{
    // Written with 5 decimals whatever the working precision is, so 50 is published as "50.00000".
    mdlSystem_defineCfgVar(u"TRELVAMOND_DRAWING_SCALE", formatScale(scale, 5).c_str(), CFGLEVEL_User);
    return TLLIB_SUCCESS;
}

// With scales switched off the result is the neutral factor 1, while the active scale stays stored
// for when they are switched on again.
double toolsDrawingScale_getEffective() { return s().UseScale ? s().ActiveScale : 1.0; }

// ---- the design file's records --------------------------------------------------------------

int toolsDrawingScale_save(double scale)
{
    // Checked before the record is written, so a value that toolsDrawingScale_setScale would
    // refuse does not reach the design file.
    if (!isUsableScale(scale, activeScaleDecimals()))
        return TLLIB_ERROR;
    dgnData_storeDrawingScaleInDGN(scale);
    // The source and its scale must be stored before the refresh below: reapplySource takes the
    // scale from them and would otherwise bring back that of the former source.
    s().DrawingScaleSource = TOOLSDRAWINGSCALE_SOURCE_DGN;
    s().ScaleFromDgn = scale;
    s().UseScale = 1;
    toolsDrawingScale_setScale(scale, true);
    toolsDrawingScale_refreshDialog();
    return TLLIB_SUCCESS;
}

int toolsDrawingScale_saveMultiScale(const TChar* list)
{
    // The record holds a list of scales: a list with a member that is no
    // scale is not stored.
    if (isEmpty(list))
        return TLLIB_ERROR;
    // Read without a cap on the members, so a wrong one after the thirty-second is found as well.
    const std::vector<Text> given = members(list, SIZE_MAX);
    // A text such as " , " has no members, and all_of is true for an empty range, so emptiness
    // needs its own test.
    if (given.empty() || !std::all_of(given.begin(), given.end(), isScaleMember))
        return TLLIB_ERROR;
    // The record gets the text as it was given; sorting and adding the active scale happen to the
    // active list during the refresh.
    dgnData_storeMultiScaleInDGN(list);
    s().MultiScale = 1;
    s().MultiScaleSource = TOOLSDRAWINGSCALE_SOURCE_DGN;
    putList(s().MultiScalesFromDgn, list);
    if (std::strcmp(s().MultiScales, s().MultiScalesFromDgn) != 0)
        std::strcpy(s().MultiScales, s().MultiScalesFromDgn);
    toolsDrawingScale_refreshDialog();
    return TLLIB_SUCCESS;
}

// Removes the saved scale but leaves the active one in force. With ScaleFromDgn at 0 the refresh
// lets the user save again and choose another source.
int toolsDrawingScale_deleteScale()
{
    dgnData_deleteDrawingScaleInDGN();
    s().ScaleFromDgn = 0.0;
    toolsDrawingScale_refreshDialog();
    return TLLIB_SUCCESS;
}

int toolsDrawingscale_deleteMultiscale()
{
    dgnData_deleteMultiScaleInDGN();
    // The active list is not emptied. With the saved list gone, the refresh has nothing to replace
    // it with and it can be edited and saved anew.
    s().MultiScalesFromDgn[0] = 0;
    toolsDrawingScale_refreshDialog();
    return TLLIB_SUCCESS;
}

int toolsDrawingScale_getMultiScaleFromDgn(char* list, DgnModelRef* model)
{
    if (!list)
        return 0;
    // Zeroed first, so a read that stores nothing yields an empty list.
    TChar read[DGNDATA_MULTISCALE_SIZE] = {};
    dgnData_readMultiScaleFromDGN(read, model);
    putList(list, read);
    // The result tells whether there is a list, 1 or 0; it is not one of the TLLIB codes.
    return list[0] ? 1 : 0;
}

// ---- other sources -----------------------------------------------------------------------------

int toolsDrawingScale_getAnnotationScale(double* scale, DgnModelRef* model)
{
    if (!scale)
        return TLLIB_ERROR;
    *scale = tlDgnFile_getAnnotationScale(model, !config().bDrawingScaleAnnoLock);
    // A scale of 0 means none. It has been written to the output by then, so the caller's former
    // value is gone even on failure.
    return *scale != 0.0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int toolsDrawingScale_readBorderRef(double* scale, char* list, const TChar* borderSheets, DgnModelRef* model)
{
    // The outputs are left untouched here, so the caller has to clear them beforehand, as
    // toolsDrawingScale_get does.
    if (isEmpty(borderSheets))
        return 0;
    BorderWalk walk{borderSheets, 0, 0.0, {}};
    // The address of the walk record travels as the variadic argument that visitBorderSheet takes
    // out again, so its type must match there.
    tlDgnFile_processRefModelsExt(visitBorderSheet, model, TLDGNFILE_REFWALK_All, BORDER_WALK_DEPTH, &walk);
    // With several border sheets the last one visited gives the scale.
    if (walk.found > 0 && scale)
        *scale = walk.last;
    // One sheet gives an empty list, so a single border scale does not switch multi-scale on; two
    // or more give the joined scales.
    if (list)
        putList(list, walk.found > 1 ? walk.list : Text());
    return walk.found;
}

// Compares the model's display name with the configured names, wildcards included. A model whose
// name cannot be had is not a border sheet.
bool toolsDrawingScale_isBorderRefByModel(DgnModelRef* model, const TChar* borderSheets)
{
    if (!model || isEmpty(borderSheets))
        return false;
    TChar name[TLDGNFILE_DISPLAYNAME_SIZE] = {};
    if (tlDgnFile_getDisplayName(name, std::size(name), model, false, false) != TLLIB_SUCCESS)
        return false;
    return tlDgnFile_isFileNameModelNameInList(name, borderSheets, TLSTRING_WILDCARD_LEVEL_EXTENDED);
}

// ---- the multi-scale list ---------------------------------------------------------------------

void toolsDrawingScale_formatMultiscales(char* list, double activeScale, bool multi, const TChar* allowedValues)
{
    if (!list)
        return;
    // In single mode the former content of the list is dropped and replaced by the active scale.
    if (!multi) {
        putList(list, formatScale(activeScale, workingPrecision()));
        return;
    }
    const std::vector<Text> given = members(tlConv_fromNarrow(list).c_str(), MAX_MEMBERS);
    // Uses the most decimals that the working precision, the active scale or a member needs, so no
    // member is rounded: with a working precision of 5 and a member "12.1234567" the list is
    // written with 7.
    int precision = std::max(workingPrecision(), decimalsOfScale(activeScale));
    for (const Text& member : given)
        precision = std::max(precision, decimalsOf(member));
    // One decimal finer than the text, so scales that differ in their last printed digit stay
    // apart: with a precision of 5 the tolerance is 0.000001, and 10.00001 and 10.00002 are both
    // kept.
    const double tolerance = precision < 1 ? 0.01 : std::pow(10.0, -(precision + 1));

    std::vector<double> kept;
    for (const Text& member : given) {
        // A member that does not read as a number gives 0 and is dropped by the next test.
        const double value = tlTChar_atof(member.c_str());
        if (value > 0.0 && isAllowed(value, allowedValues, tolerance))
            kept.push_back(value);
    }
    const auto near = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
    // The active scale is added when missing, without asking isAllowed, so the list also covers a
    // scale that the configured values do not name.
    if (std::none_of(kept.begin(), kept.end(), [&](double v) { return near(v, activeScale); }))
        kept.push_back(activeScale);
    // Sorting has to come before std::unique, which compares neighbours alone. "100, 50, 50" with
    // an active scale of 20 becomes "20.00000, 50.00000, 100.00000".
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end(), near), kept.end());

    Text text;
    for (double value : kept) {
        // The separator is part of the next piece, so the length test below counts it too.
        const Text next = (text.empty() ? Text() : Text(u", ")) + formatScale(value, precision);
        // Stops before a member that would not fit whole. As the list is ascending, the largest
        // scales are the ones left out.
        if (text.size() + next.size() > MAX_FORMATTED)
            break;
        text += next;
    }
    putList(list, text);
}

// Gives the longest decimal part among the scales on offer, at least DEFAULT_PRECISION: "0.125,
// 2.1234567" gives 7. With the custom definitions in use the allowed values are not looked at,
// even when the file cannot be read.
int toolsDrawingScale_getPrecision(const DICTIONARY_SETTINGS* settings)
{
    int longest = DEFAULT_PRECISION;
    if (!settings)
        return longest;
    if (settings->config.iDrawingScaleUseDefault != 0) {
        if (ListModel* list = toolsDrawingScale_readFromUnitsFile()) {
            for (int row = 0; row < mdlListModel_getRowCount(list); ++row)
                toolsDrawingScale_longestDecimalInRow(mdlListModel_getRowAtIndex(list, row), &longest);
            // The model was created for this measurement and belongs to this function.
            mdlListModel_destroy(list, true);
        }
        return longest;
    }
    // toolsDrawingScale_getLongestDecimal takes a pointer to the pointer, so the address of a
    // local pointer is passed; the maximum itself gathers in longest.
    int* holder = &longest;
    int index = 0;
    for (const Text& member : members(settings->config.heap.pDrawingScaleValues, SIZE_MAX))
        toolsDrawingScale_getLongestDecimal(member.c_str(), index++, &holder);
    return longest;
}

// Raises the maximum and does not lower it, so it can be called for one member after another.
int toolsDrawingScale_getLongestDecimal(const TChar* member, int /*index*/, int** longest)
{
    if (!member || !longest || !*longest)
        return -1;
    Text text = member;
    // Looks at the text up to the first comma, so a pointer into a longer list works as well as a
    // single member.
    text = trimmed(text.substr(0, text.find(u',')));
    // Cut before counting: "1.1234567890123456" keeps 15 characters and counts 13 decimals.
    if (text.size() > MAX_DECIMAL_MEMBER)
        text.resize(MAX_DECIMAL_MEMBER);
    **longest = std::max(**longest, decimalsOf(text));
    return 0;
}

// Reads the second cell, where toolsDrawingScale_readFromUnitsFile puts the scale. A row without
// text there returns -1 and leaves the maximum as it was.
int toolsDrawingScale_longestDecimalInRow(ListRow* row, int* longest)
{
    const TChar* text = nullptr;
    if (!row || !longest || mdlListCell_getDisplayText(mdlListRow_getCellAtIndex(row, 1), &text) != SUCCESS || !text)
        return -1;
    return toolsDrawingScale_getLongestDecimal(text, 0, &longest);
}

// ---- the custom scale definitions ---------------------------------------------------------------

ListModel* toolsDrawingScale_readFromUnitsFile()
{
    // Null means no definitions file is configured or it cannot be opened; a file without a
    // fitting line gives an empty model. The caller owns the model and must destroy it.
    WString path;
    if (mdlSystem_getCfgVar(&path, u"MS_CUSTOMSCALEDEF") != SUCCESS || path.empty())
        return nullptr;
    TLTextFile file{};
    if (tlTextFile_open(&file, path.c_str(), TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS)
        return nullptr;
    const UnitSystem system = mdlModelRef_getUnitSystem(tlDgnFile_getActiveModel());
    // The unit system as a single character, which is looked for in a line's third field. This
    // works for system values from 0 to 9.
    const TChar digit = static_cast<TChar>(u'0' + static_cast<int>(system));
    const ScaleCollection collection(system);
    ListModel* model = mdlListModel_create(2);

    TChar* line = nullptr;
    while (tlTextFile_getTStringP(&file, &line) == TLLIB_SUCCESS) {
        // The line is copied and freed at once, so the skips below need no cleanup.
        Text text = line ? line : u"";
        tlTextFile_freeTString(&line);
        // A comment line has the # as its very first character; a blank before it makes it an
        // ordinary line.
        if (text.empty() || text.front() == u'#')
            continue;
        // "name;scale:...;systems"
        const size_t first = text.find(u';');
        if (first == Text::npos)
            continue;
        const size_t second = text.find(u';', first + 1);
        Text name = text.substr(0, first);
        Text scaleField = text.substr(first + 1, second == Text::npos ? Text::npos : second - first - 1);
        // Keeps the part before the colon. "Double;2:1;13" gives the name "Double", the scale "2"
        // and the systems "13", so the line is used for systems 1 and 3.
        Text scale = trimmed(scaleField.substr(0, scaleField.find(u':')));
        Text systems = second == Text::npos ? Text() : text.substr(second + 1);
        systems = systems.substr(0, systems.find(u';'));
        // A line without the third field has no systems and is dropped here too.
        if (systems.find(digit) == Text::npos)
            continue;
        // This placeholder asks for the name that the collection of the current unit system gives
        // to the factor; a factor it does not have drops the line. The name is not trimmed, so the
        // placeholder must match exactly.
        if (name == u"_[SYSTEM]_") {
            const ScaleDefinition* definition = collection.FindByFactor(tlTChar_atof(scale.c_str()));
            if (!definition)
                continue;
            name = definition->name;
        }
        // Created after the last test that can skip the line, so that no row is left outside the
        // model.
        ListRow* row = mdlListRow_create(model);
        mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 0), name.c_str());
        mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 1), scale.c_str());
        mdlListModel_addRow(model, row);
    }
    tlTextFile_close(&file);
    return model;
}

// ---- border-sheet display names -----------------------------------------------------------------

int toolsDrawingScale_getRefDisplayName(TChar* text, const TChar* fileName, const TChar* modelName)
{
    if (!text || !fileName)
        return TLLIB_ERROR;
    // The caller's buffer must have room for this many characters, as its size is not passed in.
    constexpr size_t LIMIT = 512;
    tlTChar_snprintf(text, LIMIT, u"%s '%s'", u"Attach Ref:", fileName);
    if (!isEmpty(modelName)) {
        // The model part is appended within what is left of the limit, giving for example "Attach
        // Ref: 'border.dgn', Model: 'Sheet'".
        const size_t used = tlTChar_strlen(text);
        tlTChar_snprintf(text + used, LIMIT - used, u", %s '%s'", u"Model:", modelName);
    }
    return TLLIB_SUCCESS;
}

int toolsDrawingScale_setByRefDisplayName(const TChar* text, TChar* fileName, TChar* modelName)
{
    if (!text || !fileName)
        return TLLIB_ERROR;
    // The names are emptied first. A text without the prefix still returns success, so the caller
    // recognises it by the empty file name.
    fileName[0] = 0;
    if (modelName)
        modelName[0] = 0;
    const Text prefix = u"Attach Ref:";
    const Text all = text;
    // The prefix is compared without regard to case, but "Model:" further down must be written
    // exactly so.
    if (all.size() < prefix.size() || tlStringMatch_cmpNoCase(all.substr(0, prefix.size()).c_str(), prefix.c_str()))
        return TLLIB_SUCCESS;
    // Removes each quote in the token, not just the enclosing pair, so an apostrophe within a file
    // name is lost.
    const auto unquoted = [](Text token) {
        token.erase(std::remove(token.begin(), token.end(), u'\''), token.end());
        return trimmed(token);
    };
    // This is the colon of the prefix, so a drive letter's colon later on stays part of the file
    // name. The file name ends at the first comma after it.
    const size_t colon = all.find(u':');
    const size_t comma = all.find(u',', colon);
    // The caller's file name buffer must hold 256 characters.
    copyText(fileName, 256,
             unquoted(all.substr(colon + 1, comma == Text::npos ? Text::npos : comma - colon - 1)).c_str());
    // Without a comma the search starts at the end of the text and finds nothing, so "Model:"
    // inside a file name is not taken for the model part.
    const size_t model = all.find(u"Model:", comma == Text::npos ? all.size() : comma);
    if (modelName && model != Text::npos) {
        const size_t open = all.find(u'\'', model);
        const size_t close = open == Text::npos ? Text::npos : all.find(u'\'', open + 1);
        // Without a closing quote the model name stays empty; otherwise the text between the
        // quotes is taken unchanged, blanks included.
        if (close != Text::npos)
            copyText(modelName, TLDGNFILE_MODELNAME_SIZE, all.substr(open + 1, close - open - 1).c_str());
    }
    return TLLIB_SUCCESS;
}

// ---- the dialogs --------------------------------------------------------------------------------

MSDialog* toolsDrawingScale_getDialog()
{
    // The first open dialog in this order is the one refreshed; the drafting dialog is asked for
    // when none of these is open.
    for (int id : {TOOLSDRAWINGSCALE_DIALOG, CONFORMDIALOG_ID, REPORTDIALOG_ID, FTEDIALOG_ID})
        if (MSDialog* dialog = mdlDialog_find(id, nullptr))
            return dialog;
    return draftDialog_get(true);
}

ListModel* toolsDrawingScale_getScaleListModel()
{
    // A dialog without the combo box passes the search on to the next. The model belongs to the
    // combo box, so callers must not destroy it.
    for (int id : {TOOLSDRAWINGSCALE_DIALOG, CONFORMDIALOG_ID})
        if (MSDialog* dialog = mdlDialog_find(id, nullptr))
            if (RawItemHdr* combo = rawItem(dialog, DITEM_ComboBox, TOOLSDRAWINGSCALE_ITEM_SCALE_COMBO))
                return mdlDialog_comboBoxGetListModelP(combo);
    return nullptr;
}

void toolsDrawingScale_updateDialog(MSDialog* dialog)
{
    if (!dialog)
        return;
    // Must come before the flags are taken, because it can change the active scale and the
    // multi-scale list they depend on.
    reapplySource();
    const DICTIONARY_SETTINGS& g = s();
    DialogView view{};
    view.useScale = g.UseScale != 0;
    view.multi = g.MultiScale != 0;
    view.savedScale = g.ScaleFromDgn > 0.0;
    view.savedList = !isEmpty(g.MultiScalesFromDgn);
    view.listGiven = !isEmpty(g.MultiScales);
    view.bordersDefined = !isEmpty(borderSheets());
    view.source0 = g.DrawingScaleSource == TOOLSDRAWINGSCALE_SOURCE_DGN;
    view.multiSource0 = g.MultiScaleSource == TOOLSDRAWINGSCALE_SOURCE_DGN;
    // The other dialogs share these items but keep their own size, so they count as expanded and
    // are not resized below.
    const bool isSettingsDialog = mdlDialog_find(TOOLSDRAWINGSCALE_DIALOG, nullptr) == dialog;
    // A multi-scale list in use forces the settings dialog open; the shrink button is disabled in
    // the same case.
    view.expanded = !isSettingsDialog || (view.multi && view.listGiven) || g.ExpandedMenu;

    showValues(dialog, view);
    for (const auto& item : kItems) {
        tlDialog_itemEnable(dialog, item.id, item.type, item.enabled(view));
        tlDialog_itemVisible(dialog, item.id, item.type, item.visible(view));
    }
    if (isSettingsDialog)
        tlDialog_setSize(dialog, mdlDialog_toPixels(dialog, DIALOG_WIDTH),
                         mdlDialog_toPixels(dialog, view.expanded ? DIALOG_HEIGHT_EXPANDED : DIALOG_HEIGHT_SHRUNK));
}

// When no dialog is found, toolsDrawingScale_updateDialog returns before applying the source, so
// the settings are not touched either.
void toolsDrawingScale_refreshDialog() { toolsDrawingScale_updateDialog(toolsDrawingScale_getDialog()); }

void toolsDrawingScale_promptSaveChanges()
{
    DICTIONARY_SETTINGS& g = s();
    if (!g.UseScale)
        return;
    // Asks when nothing is saved, a border sheet has a scale and the active scale differs from it.
    // With OK the save is queued as a command and happens later; with Cancel the border sheet's
    // scale is set at once, without the key-in.
    if (g.DrawingScaleSource == TOOLSDRAWINGSCALE_SOURCE_DGN && g.ScaleFromDgn == 0.0 && g.ScaleFromRef > 0.0 &&
        g.ActiveScale != g.ScaleFromRef) {
        if (tlDialog_openMessageBoxV(MSGBOX_OKCANCEL, MSGBOX_ICON_Question,
                                     u"Do you wish to save your changes to the active drawing scale?\n\nIf you choose "
                                     u"'Cancel', then the drawing scale will default to the border sheet scale of "
                                     u"%lf.\n\nSave the changes?",
                                     g.ScaleFromRef) == ACTIONBUTTON_OK)
            mdlDialog_cmdNumberQueue(false, TOOLSDRAWINGSCALE_CMD_SAVESCALE, nullptr, CMDQUEUE_ALL_TASKS);
        else
            toolsDrawingScale_setScale(g.ScaleFromRef, false);
    }
    // The same question for the list. It is compared as text, so a different order or number of
    // decimals counts as a change.
    if (g.MultiScaleSource == TOOLSDRAWINGSCALE_SOURCE_DGN && isEmpty(g.MultiScalesFromDgn) &&
        !isEmpty(g.MultiScalesFromRef) && std::strcmp(g.MultiScales, g.MultiScalesFromRef) != 0) {
        if (tlDialog_openMessageBoxV(MSGBOX_OKCANCEL, MSGBOX_ICON_Question,
                                     u"Do you wish to save your changes to the active multi-scales?\n\nIf you choose "
                                     u"'Cancel', then the multi-scales will default to the allowed border sheet "
                                     u"scales of '%s'.\n\nSave the changes?",
                                     tlConv_fromNarrow(g.MultiScalesFromRef).c_str()) == ACTIONBUTTON_OK)
            mdlDialog_cmdNumberQueue(false, TOOLSDRAWINGSCALE_CMD_SAVEMULTISCALE, nullptr, CMDQUEUE_ALL_TASKS);
        else
            std::strcpy(g.MultiScales, g.MultiScalesFromRef);
    }
}

int toolsDrawingScale_checkForScalePrompt()
{
    const DICTIONARY_SETTINGS& g = s();
    // A user name in the settings is what counts as being logged in.
    const bool loggedIn = g.User[0] != 0;
    if (!g.bGraphicsMode || !loggedIn || !config().bPromptDrawingScales || !g.UseScale)
        return TLLIB_ERROR;
    // One scale from the design file, a border sheet or a cell is enough to skip the prompt. The
    // annotation scale is not considered, so a model with nothing else still prompts.
    if (g.ScaleFromDgn != 0.0 || g.ScaleFromRef != 0.0 || g.ScaleFromCell != 0.0)
        return TLLIB_ERROR;
    if (!config().bDrawingScaleAllowNone && !isEmpty(borderSheets()))
        warnNoBorderSheets();
    // The settings command is queued, not run here, so success means that the prompt is on its
    // way, not that a scale has been chosen.
    mdlDialog_cmdNumberQueue(false, TOOLSDRAWINGSCALE_CMD_SETTINGS, nullptr, CMDQUEUE_ALL_TASKS);
    return TLLIB_SUCCESS;
}
