// toolsDialog: the tools' dialogs.
#include "toolsDialog.h"

#include <algorithm>
#include <cstdio>

#include "comSymb.h"
#include "feature.h"
#include "featureText.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCell.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlState.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msWindow.h"
#include "tlClip.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlDialogMsgBoxItemIds.h"
#include "tlElm.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tools.h"
#include "toolsDisplay.h"
#include "toolsMessagesDialog.h"

namespace {

// The name as text for the element's type number, converted from the narrow form that
// comSymb_readElmTypeName fills in.
std::u16string typeName(const MSElement* element)
{
    char name[64] = {};
    comSymb_readElmTypeName(name, mdlElement_getType(element));
    return tlConv_fromNarrow(name);
}

// "component of <type>" for an element inside a complex one: the complex
// element's type, with a cell's name in quotes.
std::u16string componentOf(const MSElementDescr* whole)
{
    std::u16string text = u" component of " + typeName(&whole->el);
    TChar name[512] = {};
    // Only a cell header with a non-empty name adds the quoted part; an unnamed cell shows its
    // type alone.
    if (mdlElement_getType(&whole->el) == ELMTYPE_CellHeader && mdlCell_extractName(name, 511, &whole->el) == SUCCESS &&
        name[0])
        text += u" '" + std::u16string(name) + u"'";
    return text;
}

void setFindFields(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    FEATURE_FIND_SETTINGS& find = gSettings.dialog.feature.find;
    // Cleared before anything else, so a null feature, or one without a parent, does not leave the
    // texts of the element shown before.
    find.cFeatureNameA[0] = find.cFeatureDescriptionA[0] = find.cFeatureGroupsA[0] = 0;
    if (!feature)
        return;
    std::snprintf(find.cFeatureNameA, sizeof find.cFeatureNameA, "%s", feature->settings.name);
    std::snprintf(find.cFeatureDescriptionA, sizeof find.cFeatureDescriptionA, "%s", feature->settings.description);
    // The path is built from the parent, so the groups field does not repeat the feature's own
    // name.
    if (feature->parent)
        feature_buildFullPathNameAN(find.cFeatureGroupsA, feature->parent, true, false, 255);
}

// The text is allocated by featureText_getFullDescription and freed here after copying, so callers
// own a plain string. A null feature, or no text, gives an empty one.
std::u16string fullDescription(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    if (!feature)
        return u"";
    TChar* text = nullptr;
    featureText_getFullDescription(&text, &feature->settings, u"\n", 0, false, true, 0, false, false, false);
    std::u16string out = text ? text : u"";
    tlStringDynamic_free(&text);
    return out;
}

// Goes through the items by index until none is left and does not stop at the first hit, so items
// of different types that share the id are all switched.
void enableItem(MSDialog* dialog, int itemId, bool enable)
{
    for (int i = 0;; ++i) {
        DialogItem* item = mdlDialog_itemGetByIndex(dialog, i);
        if (!item)
            return;
        if (item->id == itemId)
            mdlDialog_itemSetEnabledState(dialog, i, enable, false);
    }
}

// As in enableItem, each item with the id is treated, not just the first.
void showItem(MSDialog* dialog, int itemId, bool show)
{
    for (int i = 0;; ++i) {
        DialogItem* item = mdlDialog_itemGetByIndex(dialog, i);
        if (!item)
            return;
        if (item->id != itemId)
            continue;
        if (show)
            mdlDialog_itemShow(dialog, i);
        else
            mdlDialog_itemHide(dialog, i, true);
    }
}

MSDialog* regexDialog() { return mdlDialog_find(TOOLSDIALOG_REGEX_ID, nullptr); }

// Hints for the current WildcardMode, with a negative mode taken as level 0. Without hints the
// field is emptied, so those of the previous level do not stay.
void showWildcardHints(MSDialog* dialog)
{
    TChar* hints = nullptr;
    tlStringMatch_buildWildcardHints(&hints, static_cast<TLSTRING_WILDCARD_Level>(std::max(0, gSettings.WildcardMode)));
    tlDialog_setMLText(dialog, TOOLSDIALOG_REGEX_HINTS, hints ? hints : u"");
    tlStringDynamic_free(&hints);
}

// The cell the user is editing in the list-edit box, when that box is open.
ListCell* listEditCell()
{
    // Each step can come back null: the box is closed, it has no such list, or no cell is being
    // edited. The callers then leave both the cell and WildcardMode alone.
    MSDialog* box = mdlDialog_find(TLDIALOG_MSGBOX_LISTEDIT, nullptr);
    DialogItem* list = box ? mdlDialog_itemGetByTypeAndId(box, DITEM_ListBox, TLDIALOG_MSGBOX_ITEM_LIST, 0) : nullptr;
    return list ? mdlDialog_listBoxGetEditCell(list->rawItemP) : nullptr;
}

// The mode item opens on the level the edited cell holds (a level 0 to 5).
void takeModeFromEditCell()
{
    ListCell* cell = listEditCell();
    const WChar* text = nullptr;
    if (!cell || mdlListCell_getDisplayText(cell, &text) != SUCCESS || !text || !text[0])
        return;
    int level = tlTChar_atoi(text);
    // A number outside the known levels is ignored: "4" sets the mode to 4, while "9" leaves it as
    // it was.
    if (level >= TLSTRING_WILDCARD_LEVEL_NONE && level <= TLSTRING_WILDCARD_LEVEL_POSIX)
        gSettings.WildcardMode = level;
}

// A level chosen in the mode item goes into the edited cell.
void giveModeToEditCell()
{
    ListCell* cell = listEditCell();
    if (!cell)
        return;
    TChar text[16] = {};
    // Written as a plain decimal number, the form takeModeFromEditCell reads back.
    tlTChar_snprintf(text, 15, u"%d", gSettings.WildcardMode);
    mdlListCell_setStringValue(cell, text, true);
}
}  // namespace

MSDialog* toolsDialog_getDialogP() { return mdlDialog_find(TOOLSDIALOG_ID, nullptr); }

int cmd_trelvamond_dialog_tools(const TChar*)
{
    if (MSDialog* dialog = toolsDialog_getDialogP())
        mdlWindow_toFront(dialog);
    else
        mdlDialog_open(nullptr, TOOLSDIALOG_ID);
    return 0;
}

int cmd_trelvamond_dialog_messages(const TChar*)
{
    // Without a login nothing opens, and the key-in still returns 0.
    if (loginDialog_loggedIn())
        toolsMessagesDialog_show();
    return 0;
}

// ---- element information ----

std::u16string toolsDialog_elementInfoText(const ZOR_Clip_Entry_Struct* entry)
{
    // Done before the null check, so a null entry empties the find fields too.
    setFindFields(entry ? entry->feature : nullptr);
    if (!entry)
        return u"";
    MSElementDescr* whole = nullptr;
    // When the element cannot be read the text is empty, but the find fields already hold the
    // entry's feature.
    if (!mdlElmdscr_read(&whole, entry->filePos, entry->model, 0, nullptr))
        return u"";
    // The entry's file position leads to the whole complex element, and its id picks the component
    // inside it. With id 0, or an id that is not found, the whole element is described.
    const MSElementDescr* element = entry->elementId ? tlElm_findByIDInElmDescr(whole, entry->elementId) : whole;
    if (!element)
        element = whole;
    TChar model[1024] = {};
    tlDgnFile_getDisplayName(model, std::size(model), entry->model, false, true);
    TChar line[256] = {};
    tlTChar_snprintf(line, 255, u"Element ID: %I64u", mdlElement_getID(&element->el));
    bool invisible = false;
    mdlElement_getProperties(&element->el, nullptr, nullptr, nullptr, nullptr, &invisible, nullptr);
    TChar found[1024] = {};
    // The strings behind the c_str() calls are temporaries that live until this call ends, so they
    // must not be moved into pointers kept beyond it.
    tlTChar_snprintf(found, 1023, u"%s %s%s%s", u"Found", invisible ? u"invisible " : u"",
                     typeName(&element->el).c_str(), element != whole ? componentOf(whole).c_str() : u"");
    std::u16string text = u"Model: " + std::u16string(model) + u"\n" + line + u"\n" + found;
    std::u16string description = fullDescription(entry->feature);
    if (!description.empty())
        text += u"\n" + description;
    // Comes after the last use of element, which is either whole itself or a descriptor found
    // within it.
    mdlElmdscr_freeAll(&whole);
    return text;
}

void toolsDialog_layoutElementInfo(MSDialog* dialog)
{
    if (!dialog)
        return;
    const FEATURE_FIND_SETTINGS& find = gSettings.dialog.feature.find;
    bool expanded = find.biExpanded != 0;
    tlDialog_setSize(dialog, mdlDialog_toPixels(dialog, TOOLSDIALOG_ELEMENTINFO_WIDTH),
                     mdlDialog_toPixels(dialog, expanded ? TOOLSDIALOG_ELEMENTINFO_HEIGHT_EXPANDED
                                                         : TOOLSDIALOG_ELEMENTINFO_HEIGHT));
    showItem(dialog, TOOLSDIALOG_ELEMENTINFO_SHRINK, expanded);
    showItem(dialog, TOOLSDIALOG_ELEMENTINFO_EXPAND, !expanded);
    // Positions count from 0. With three shapes, position 0 enables only next and last, position 1
    // all four and position 2 only first and previous; a single shape enables none.
    bool notFirst = find.iCurrentFeatureCount > 0;
    bool notLast = find.iCurrentFeatureCount < find.iTotalFeatureCount - 1;
    enableItem(dialog, TOOLSDIALOG_ELEMENTINFO_FIRST, notFirst);
    enableItem(dialog, TOOLSDIALOG_ELEMENTINFO_PREVIOUS, notFirst);
    enableItem(dialog, TOOLSDIALOG_ELEMENTINFO_NEXT, notLast);
    enableItem(dialog, TOOLSDIALOG_ELEMENTINFO_LAST, notLast);
}

void toolsDialog_showElementInfo(const ZOR_Clip_Entry_Struct* entry)
{
    // Built before the dialog is looked up, so the find fields are set even when it is closed. It
    // must also precede mdlDialog_itemsSynch, which brings the items in line with those fields.
    std::u16string text = toolsDialog_elementInfoText(entry);
    MSDialog* dialog = mdlDialog_find(TOOLSDIALOG_ELEMENTINFO_ID, nullptr);
    if (!dialog)
        return;
    tlDialog_setMLText(dialog, TOOLSDIALOG_ELEMENTINFO_TEXT, text.c_str());
    toolsDialog_layoutElementInfo(dialog);
    mdlDialog_itemsSynch(dialog);
    // An entry without an element id still shows its text, but there is no element to present.
    if (!entry || !entry->elementId)
        return;
    tools_presentElement(entry->elementId, entry->model, entry->filePos, TOOLSDIALOG_ELEMENTINFO_ID);
}

namespace {
// biExpanded changes only while the dialog is open; with it closed the key-ins leave the setting
// alone.
int setExpanded(bool expanded)
{
    MSDialog* dialog = mdlDialog_find(TOOLSDIALOG_ELEMENTINFO_ID, nullptr);
    if (!dialog)
        return 0;
    gSettings.dialog.feature.find.biExpanded = expanded;
    toolsDialog_layoutElementInfo(dialog);
    return 0;
}
}  // namespace

int cmd_trelvamond_tools_elementinfo_expand(const TChar*) { return setExpanded(true); }

int cmd_trelvamond_tools_elementinfo_shrink(const TChar*) { return setExpanded(false); }

// ---- the expression test ----

bool tools_matchRegex(MSDialog* dialog)
{
    // The key-in passes null and so uses the test dialog if it is open. With no dialog at all, the
    // test runs on two empty strings and still sets Result.
    if (!dialog)
        dialog = regexDialog();
    TChar* pattern = nullptr;
    TChar* text = nullptr;
    if (dialog) {
        tlDialog_getMLTextDynamic(dialog, TOOLSDIALOG_REGEX_PATTERN, &pattern);
        tlDialog_getMLTextDynamic(dialog, TOOLSDIALOG_REGEX_TEXT, &text);
    }
    bool matched = tools_matchRegexText(pattern ? pattern : u"", text ? text : u"");
    tlStringDynamic_free(&pattern);
    tlStringDynamic_free(&text);
    // Shows the new Result, which tools_matchRegexText has just written.
    if (dialog)
        mdlDialog_itemsSynch(dialog);
    return matched;
}

namespace {
// Declared ahead because the two functions refer to each other.
void restRegex();
void restRegexAccept(const DPoint3d*, int) { restRegex(); }
// Registers itself as the restart function and restRegexAccept for a data point, so either event
// starts the command anew and it lasts until another command replaces it.
void restRegex() { mdlState_startModifyCommand(restRegex, restRegexAccept, nullptr, nullptr, 0, 0, 1); }
}  // namespace

int cmd_trelvamond_tools_regex(const TChar*)
{
    restRegex();
    return 0;
}

int cmd_trelvamond_tools_regex_test(const TChar*)
{
    gSettings.Result[0] = 0;
    tools_matchRegex(nullptr);
    return 0;
}

void toolsDialog_regexHook(DialogItemMessage* message)
{
    // Messages can come without an item; id 0 then matches none of the cases below.
    int itemId = message->dialogItemP ? message->dialogItemP->id : 0;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (itemId == TOOLSDIALOG_REGEX_MODE) {
            // The mode is taken from the cell first, because the hints are built from
            // WildcardMode.
            takeModeFromEditCell();
            showWildcardHints(message->db);
        }
        break;
    case DITEM_MESSAGE_STATECHANGED:
        // A change to any item makes the last verdict out of date, so it is cleared here and the
        // dialog synchronised below.
        gSettings.Result[0] = 0;
        if (itemId == TOOLSDIALOG_REGEX_MODE) {
            giveModeToEditCell();
            showWildcardHints(message->db);
        }
        mdlDialog_itemsSynch(message->db);
        break;
    case DITEM_MESSAGE_BUTTON:
        // Only the release counts; a click also reports the press and would otherwise run the test
        // twice.
        if (itemId == TOOLSDIALOG_REGEX_TEST && message->u.button.buttonTrans == BUTTONTRANS_UP)
            tools_matchRegex(message->db);
        break;
    // Marks the message as not handled, which leaves it to the dialog manager.
    default: message->msgUnderstood = false; break;
    }
}
