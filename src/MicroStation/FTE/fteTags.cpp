// fteTags: the editor's tag commands.
#include "fteTags.h"

#include <cstring>
#include <string>
#include <vector>

#include "fteDialog.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "mdlTag.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tagValues.h"
#include "tlConv.h"
#include "tlDialogMsgBox.h"
#include "tlListModel.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"
#include "tlStringTruncate.h"
#include "tlTChar.h"
#include "tools.h"

namespace {
// List attributes of the selection boxes: the choosing lists and the edit list.
constexpr UInt32 CHOOSE_ATTRIBUTES = 1876748;
constexpr UInt32 EDIT_ATTRIBUTES = 471638800;
// The widths go with the columns of the model: one here, two for the pairs, five for the edit
// list. Adding a column means changing the model, its widths and its titles together.
constexpr int SET_COLUMN_WIDTHS[] = {210};
constexpr int PAIR_COLUMN_WIDTHS[] = {120, 120};
constexpr int EDIT_COLUMN_WIDTHS[] = {102, 120, 72, 180, 84};
// Must equal the number of entries in EDIT_COLUMN_WIDTHS and of titles in fte_editTagValuesKeyin.
constexpr int EDIT_COLUMNS = 5;
// Passed as the key column where the selection is not taken from a single column, in contrast to
// the 0 used for the list of sets.
constexpr int WHOLE_ROWS = -1;
constexpr int SET_MEMBER_LIMIT = 32;  // characters of a set name read from the list
// Used as the index at which a name is ended, so it is also the greatest length that remains.
constexpr int HOST_SET_NAME_LIMIT = 31;

// A reference into the shared symbologyDialog: what is stored through it changes the edited
// settings at once, and fteDialog_saveChanges then has to follow.
ELEMENT_SYMBOLOGY& edited() { return symbologyDialog.symbology; }

void warn(int box, const TChar* text) { mdlDialog_openMessageBox(box, text, MSGBOX_ICON_Warning); }

// Shortens a list to limit characters at its separator ("..." marking the
// cut) and stores it, narrow, into the field.
void storeShortened(char* field, size_t size, const TChar* text, TChar separator, int limit)
{
    // Works on a copy because the shortening changes its text in place. A null text counts as
    // empty, and the extra element holds the terminator.
    std::vector<TChar> shortened(tlTChar_strlen(text ? text : u"") + 1, 0);
    if (text)
        tlTChar_strcpy(shortened.data(), text);
    // The vector is one longer than the text, so 10 characters give a size of 11 and 10 is
    // compared with the limit. This limit counts characters, while the field size further down
    // counts narrow bytes.
    if (int(shortened.size()) - 1 > limit)
        tlStringTruncate_atRightSeparator(shortened.data(), separator, limit);
    // The field is of fixed size: what the limit left is cut further, at its
    // last whole character, when its narrow form is still too long.
    std::memset(field, 0, size);
    tlConv_toNarrowN(field, size, shortened.data());
}

// The names of a set list, each read up to 32 characters and cut to the
// host's 31.
std::vector<std::u16string> setNames(const TChar* list)
{
    // An empty list yields an empty result, as the tokenizer then returns 0 at once.
    std::vector<std::u16string> out;
    TChar name[SET_MEMBER_LIMIT + 1];
    // The return value is the distance to move on, and 0 ends the loop. Quotes let a name contain
    // the comma or spaces that would otherwise separate it.
    for (const TChar* p = list;
         int n = tlStringToken_getTTokenExtN(name, p, u" ", u" ", nullptr, u",", nullptr, u"\"", SET_MEMBER_LIMIT);
         p += n) {
        // A name read at the full 32 characters loses its last one; for a shorter name this writes
        // behind its end and changes nothing.
        name[HOST_SET_NAME_LIMIT] = 0;
        out.push_back(name);
    }
    return out;
}

// Runs the selection box over the model (preselected with the list) and,
// on OK, stores the selection into the field.
void chooseInto(char* field, size_t size, ListModel* model, const TChar* title, const TChar* columnTitles,
                const int* widths, int keyColumn, const std::u16string& preselected)
{
    // The box receives the address because it hands its result back through the same string. The
    // string is owned here and freed below for either answer.
    TChar* selection = nullptr;
    tlStringDynamic_add(&selection, preselected.c_str());
    int answer = tlDialogMsgBox_listBoxSelectOKCancel(&selection, u",", u"\"", model, nullptr, nullptr, title, nullptr,
                                                      columnTitles, nullptr, CHOOSE_ATTRIBUTES, false, widths,
                                                      keyColumn, TLDIALOG_MSGBOX_ICON_QUESTION);
    // Any other answer leaves the field as it was and saves nothing.
    if (answer == ACTIONBUTTON_OK) {
        // The field is stored first, since saving works from the edited settings.
        storeShortened(field, size, selection, u',', FTETAGS_LIST_LIMIT);
        fteDialog_saveChanges();
    }
    tlStringDynamic_free(&selection);
}
}  // namespace

int fte_selectTagSetsKeyin(const TChar*)
{
    if (!tools_allowFeatureEdit())
        return TLLIB_SUCCESS;
    ListModel* model = mdlListModel_create(1);
    // A failed query and an empty result end in the same warning.
    if (tlListModel_getTagSets(model, mdlModelRef_getActive(), 0) != TLLIB_SUCCESS ||
        mdlListModel_getRowCount(model) < 1) {
        warn(MSGBOX_INFO, u"WARNING: No tag sets have been defined or imported into the current model.");
        // This early exit has to release the model itself, as it does not reach the call at the
        // end.
        mdlListModel_destroy(model, true);
        return TLLIB_SUCCESS;
    }
    // The current list is preselected and the answer replaces it whole, so sets the user deselects
    // drop out.
    chooseInto(edited().tagSets, sizeof edited().tagSets, model, u"Select Tag Sets", u"Tag Sets", SET_COLUMN_WIDTHS, 0,
               tlConv_fromNarrow(edited().tagSets));
    mdlListModel_destroy(model, true);
    return TLLIB_SUCCESS;
}

namespace {
// One row (set, tag) per definition of every listed set; the sets the
// model does not define go to missing, one per line.
void addPairRows(ListModel* model, const std::vector<std::u16string>& sets, DgnModelRef* modelRef,
                 std::u16string& missing)
{
    // Carries on after an unknown set, so that one message can name all the missing ones.
    for (const std::u16string& set : sets) {
        DgnTagDefinition* defs = nullptr;
        int count = 0;
        if (mdlTag_getSetDef(&defs, &count, set.c_str(), modelRef) != SUCCESS) {
            // The line break is added here because the text goes into the warning as it is.
            missing += set + u"\n";
            continue;
        }
        // A set without definitions adds no row. If that holds for every set, the caller finds the
        // model empty and says so.
        for (int i = 0; i < count; ++i) {
            ListRow* row = mdlListRow_create(model);
            // The set is repeated in each row, which keeps tags of the same name in different sets
            // apart.
            mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), set.c_str(), true);
            mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 1), defs[i].name, true);
            mdlListModel_addRow(model, row);
        }
        // Released after the rows are built, because the loop above still reads the names from
        // this array.
        mdlTag_freeSetDef(&defs);
    }
}
}  // namespace

int fte_selectAllowedTagsKeyin(const TChar*)
{
    if (!tools_allowFeatureEdit())
        return TLLIB_SUCCESS;
    // Both are needed: a list left in the field does not count while its toggle is off.
    if (!symbologyDialog.tagSetsToggle || !edited().tagSets[0]) {
        warn(MSGBOX_INFO, u"WARNING: No allowed tag sets have been defined.");
        return TLLIB_SUCCESS;
    }
    ListModel* model = mdlListModel_create(2);
    std::u16string missing;
    // The converted text is a temporary whose pointer is valid until the end of this statement, by
    // which time setNames has copied the names out.
    addPairRows(model, setNames(tlConv_fromNarrow(edited().tagSets).c_str()), mdlModelRef_getActive(), missing);
    // One missing set is enough to stop the choice, even when rows for the others were found.
    if (!missing.empty()) {
        TChar* text = nullptr;
        tlStringDynamic_addV(&text,
                             u"WARNING: Couldn't find one or more Tag Set definitions.\n\nTag sets must be loaded or "
                             u"defined by the active model before they can be edited. The following Tag Sets could "
                             u"not be found:\n\n%s",
                             missing.c_str());
        warn(MSGBOX_WARNING, text);
        tlStringDynamic_free(&text);
    } else if (mdlListModel_getRowCount(model) < 1)
        warn(MSGBOX_INFO, u"WARNING: No tag definitions have been defined in the currently chosen tag sets.");
    else {
        TChar* titles = nullptr;
        tlStringDynamic_addV(&titles, u"%s, %s", u"Tag Set", u"Tag");
        // With the toggle off the box opens with nothing chosen, though the field may still hold
        // an earlier list.
        std::u16string preselected =
            symbologyDialog.tagDefinitionsToggle ? tlConv_fromNarrow(edited().tagDefinitions) : u"";
        // A chosen entry is a set together with its tag, so whole rows are taken rather than one
        // column.
        chooseInto(edited().tagDefinitions, sizeof edited().tagDefinitions, model, u"Select Allowed Tags", titles,
                   PAIR_COLUMN_WIDTHS, WHOLE_ROWS, preselected);
        tlStringDynamic_free(&titles);
    }
    // All three branches meet here, so the model is released in one place.
    mdlListModel_destroy(model, true);
    return TLLIB_SUCCESS;
}

namespace {
// The edit box's prompt: how to fill the rows, with the hints of the
// wildcard level; none when the level has no hints.
std::u16string editPrompt(TLSTRING_WILDCARD_Level level)
{
    // Null or empty hints leave prompt empty, and the caller then passes the box a null prompt.
    TChar* hints = nullptr;
    tlStringMatch_buildWildcardHints(&hints, level);
    std::u16string prompt;
    if (hints && hints[0]) {
        TChar* text = nullptr;
        tlStringDynamic_addV(
            &text,
            u"Enter the required tag type, value and display status. Leave the 'Match Tag Value' blank if it does "
            u"not require a value to match on.\nFor tag integer and real types, the value can either be a "
            u"comma-separated list of values (1,2,3,5) or a range of values (0.9-3.1,5.0).\nFor character types "
            u"you can specify an exact string to match, or use regular expressions as shown below:\n\n%s",
            hints);
        prompt = text;
        tlStringDynamic_free(&text);
    }
    tlStringDynamic_free(&hints);
    return prompt;
}

// Stores the edited rows as the feature's tag-value text; a text over the
// limit is reported and shortened at ";".
void storeTagValues(ListModel* model)
{
    TChar* text = nullptr;
    // If the rows cannot be turned into text, the stored definition stays as it was.
    if (tagValues_formatDefinition(model, &text) == TLLIB_SUCCESS && text) {
        if (tlTChar_strlen(text) > FTETAGS_VALUES_LIMIT) {
            TChar* message = nullptr;
            tlStringDynamic_addV(
                &message,
                u"WARNING: The tag value definitions currently defined exceed the maximum limit of %d "
                u"characters.\n\nYou will need to either break up the tag checking definitions over multiple "
                u"similar features, or use regular expressions to reduce the character length below the maximum "
                u"length.",
                FTETAGS_VALUES_LIMIT + 1);
            mdlDialog_openMessageBox(MSGBOX_ERROR, message, MSGBOX_ICON_Warning);
            tlStringDynamic_free(&message);
        }
        // Runs after the warning too: a text that is too long is still stored, cut at a ";" so
        // that the definitions kept are whole ones as far as the limit goes.
        storeShortened(edited().tagValues, sizeof edited().tagValues, text, u';', FTETAGS_VALUES_LIMIT);
        fteDialog_saveChanges();
    }
    tlStringDynamic_free(&text);
}
}  // namespace

int fte_editTagValuesKeyin(const TChar*)
{
    // Leaves without a message, unlike the choice of allowed tags, which warns when no sets are
    // given.
    if (!tools_allowFeatureEdit() || !symbologyDialog.tagSetsToggle || !edited().tagSets[0])
        return TLLIB_SUCCESS;
    ListModel* model = mdlListModel_create(EDIT_COLUMNS);
    // Set before the parser adds rows, so that the data hanging on a row is freed with it.
    mdlListModel_setRowDestroyFunction(model, tagValues_freeRowData);
    std::u16string sets = tlConv_fromNarrow(edited().tagSets);
    std::u16string tags = tlConv_fromNarrow(edited().tagDefinitions);
    // "<ALL>" and "<NONE>" are words, not lists of set and tag pairs. For them, as with the toggle
    // off, the parser gets a null list.
    bool pairs = symbologyDialog.tagDefinitionsToggle && tags != u"<ALL>" && tags != u"<NONE>";
    std::u16string values = tlConv_fromNarrow(edited().tagValues);
    auto level = TLSTRING_WILDCARD_Level(symbologyDialog.tagRegex);
    // Fills the model from the stored text. The same wildcard level also picks the hints in the
    // prompt.
    tagValues_parseDefinition(model, sets.c_str(), pairs ? tags.c_str() : nullptr, values.c_str(), nullptr, nullptr,
                              nullptr, nullptr, nullptr, mdlModelRef_getActive(), level);
    std::u16string prompt = editPrompt(level);
    TChar* titles = nullptr;
    tlStringDynamic_addV(&titles, u"%s, %s, %s, %s, %s", u"Tag Set", u"Tag", u"Type", u"Match Tag Value", u"Display");
    // No selection string is passed, because the result is the edited rows themselves, which stay
    // in the model.
    int answer = tlDialogMsgBox_listBoxSelectOKCancel(
        nullptr, u"`", u"\"", model, nullptr, prompt.empty() ? nullptr : prompt.c_str(), u"Edit Tag Values", nullptr,
        titles, nullptr, EDIT_ATTRIBUTES, false, EDIT_COLUMN_WIDTHS, WHOLE_ROWS, TLDIALOG_MSGBOX_ICON_QUESTION);
    tlStringDynamic_free(&titles);
    // After Cancel the edits vanish with the model.
    if (answer == ACTIONBUTTON_OK)
        storeTagValues(model);
    // This model's rows carry data of their own, so it is released through the tag-value code and
    // not by mdlListModel_destroy as in the other two commands.
    tagValues_destroyListModel(model);
    return TLLIB_SUCCESS;
}
