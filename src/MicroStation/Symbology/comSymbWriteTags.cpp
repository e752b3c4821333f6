// comSymbWriteTags: user data and tags settled on a rewritten header.
#include "comSymbWriteTags.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "comSymb.h"
#include "comSymbMatch.h"
#include "comSymbMatchTags.h"
#include "comSymbWriteDescr.h"
#include "feature.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "mdlTag.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tagValues.h"
#include "tlCell.h"
#include "tlConv.h"
#include "tlDialogMsgBox.h"
#include "tlElm.h"
#include "tlLinkage.h"
#include "tlMath.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"
#include "tlSymb.h"
#include "tlTChar.h"

namespace {

// Size in characters of every message buffer here. setMessage copies at most one less, so a
// caller's message pointer must be null or point to at least this many TChar units.
constexpr int MESSAGE_SIZE = 1024;
// Longest list of missing tags put into the message, in characters. checkTags shortens a longer
// one, at a line end where it finds one.
constexpr size_t MISSING_TAGS_LIMIT = 256;
// Capacity of the position arrays handed to mdlTag_getElementTags. The callers also clamp the
// returned count to it, so tags beyond the 64th of one header are not handled.
constexpr int TAG_LIST_LIMIT = 64;
constexpr const TChar* ADD_OR_REMOVE = u"Missing or extra tag sets need to be added or removed manually, as required.";

struct TagWriteState
{
    // Uses the same numbers as the feature's own setting: 0 left open, 1 library tags, 2 instance
    // tags, 3 delete. It starts at 0, so a run that does not ask changes no tags until an answer
    // has been stored.
    int option = 0;  // the last answer to the cell-tag question
};

TagWriteState& state()
{
    // One instance for the life of the module, so an answer given for one element is still there
    // for the next call.
    static TagWriteState s;
    return s;
}

void setMessage(TChar* message, const std::u16string& text)
{
    // A null message is accepted, so the checks can be run for their result alone.
    if (message)
        tlString_copyN(message, text.c_str(), MESSAGE_SIZE - 1);
}

std::u16string format(const TChar* pattern, ...)
{
    // The buffer starts zeroed and the print is given one unit less than its size, so the last
    // unit stays a terminator. Longer text is cut.
    TChar out[MESSAGE_SIZE] = {};
    va_list args;
    va_start(args, pattern);
    tlTChar_vsnprintf(out, MESSAGE_SIZE - 1, pattern, args);
    va_end(args);
    return out;
}

// The members of a comma list (double quotes around a member with a comma).
std::vector<std::u16string> members(const char* list)
{
    // Empty members are dropped, so the result can be shorter than the list. The walk ends at the
    // first index for which the token reader reports no success.
    std::vector<std::u16string> out;
    char member[512];
    for (int i = 0; tlStringAsList_getEntryTokenA(member, list, ",", "\"", i) == TLLIB_SUCCESS; ++i)
        if (member[0])
            out.push_back(tlConv_fromNarrow(member));
    return out;
}

// ---- the checks of the tags ------------------------------------------------------------
bool checkCount(const TLLIB_SYMBOLOGYDIALOG* f, const ELEMENT_SYMBOLOGY* e, TChar* message)
{
    // A feature that does not ask for a tag count accepts any number of tag sets.
    if (!f->tagCountToggle)
        return true;
    // The counts are held as doubles. Rounding first keeps the cast below from truncating, so
    // 2.9999 becomes 3 and not 2.
    double required = std::round(f->symbology.tagCount), attached = std::round(e->tagCount);
    auto op = static_cast<TLMATH_LOGIC_Operator>(f->symbology.tagCountOperator);
    // The attached count is the left operand and the required count the right one. Swapping them
    // would reverse every inequality operator.
    if (tlMath_matchIntByOperator(static_cast<int>(attached), op, static_cast<int>(required)))
        return true;
    TChar opText[8] = {};
    // For plain equality the operator text stays empty, so the message shows just the number.
    if (op != TLMATH_LOGIC_Equal)
        tagValues_getOperatorString(opText, op);
    setMessage(message, format(u"This feature requires: %s %.0lf tag set(s).\nThere are %.0lf tag set(s) currently "
                               u"attached to this element.\n\n",
                               opText, required, attached) +
                            ADD_OR_REMOVE);
    return false;
}

// Fails only when a required set is missing. Extra sets on the element are accepted, even though
// the first comparison does not match for them.
bool checkSets(const TLLIB_SYMBOLOGYDIALOG* f, const ELEMENT_SYMBOLOGY* e, TChar* message)
{
    if (!f->tagSetsToggle)
        return true;
    std::u16string required = tlConv_fromNarrow(f->symbology.tagSets), attached = tlConv_fromNarrow(e->tagSets);
    if (tlStringAsList_match(required.c_str(), attached.c_str(), u",", u" ", false, true))
        return true;
    // What remains after taking the attached sets from the required ones. With "A,B" required and
    // "A,C" attached it is "B" and the check fails; with "A" required and "A,B" attached nothing
    // remains and the check passes.
    TChar* missing = nullptr;
    tlStringAsList_subtractLists(&missing, required.c_str(), attached.c_str(), u",", u"\"", u" ", false, true);
    bool extraOnly = !missing || !missing[0];
    if (!extraOnly)
        setMessage(message, format(u"This feature is missing the following required tag sets:\n'%s'.\n\n", missing) +
                                ADD_OR_REMOVE);
    // The list is allocated by the subtraction and has to be freed here, after the message has
    // copied its text.
    tlStringDynamic_free(&missing);
    return extraOnly;
}

// Looks up each tag the feature demands among the element's sets and definitions and collects
// those not found, one per line, so that a single message names them together.
bool checkTags(const TLLIB_SYMBOLOGYDIALOG* f, const ELEMENT_SYMBOLOGY* e, DgnModelRef* model, TChar* message)
{
    if (!f->tagDefinitionsToggle)
        return true;
    std::u16string definitions = tlConv_fromNarrow(f->symbology.tagDefinitions);
    // With this marker the feature demands no particular tags, so there is nothing to look up.
    if (definitions == u"<NONE>")
        return true;
    std::u16string sets = tlConv_fromNarrow(e->tagSets), tags = tlConv_fromNarrow(e->tagDefinitions), missing;
    auto need = [&](const std::u16string& set, const std::u16string& tag) {
        // An index of zero or more means that the element carries this tag of this set. A negative
        // one adds the pair to the missing list.
        if (tagValues_getTagIndex(set.c_str(), tag.c_str(), sets.c_str(), tags.c_str(), model) >= 0)
            return;
        if (!missing.empty())
            missing += u"\n";
        missing += format(u"%s: '%s', %s: '%s'", u"Set", set.c_str(), u"Tag", tag.c_str());
    };
    // Here the demanded tags are not listed by the feature. They are read from the definitions
    // that the model holds for each of the feature's sets.
    if (definitions == u"<ALL>") {
        for (const std::u16string& set : members(f->symbology.tagSets)) {
            DgnTagDefinition* defs = nullptr;
            int count = 0;
            if (mdlTag_getSetDef(&defs, &count, set.c_str(), model) != SUCCESS)
                continue;  // a set the file does not define is passed over
            for (int i = 0; i < count; ++i)
                need(set, tlConv_cutAt(defs[i].name, 32));
            // The definitions are allocated by mdlTag_getSetDef for each set, so they are released
            // before the next one is read.
            mdlTag_freeSetDef(&defs);
        }
    } else {
        // The list alternates set and tag: "S1,T1,S2,T2" gives the pairs S1/T1 and S2/T2. The loop
        // bound leaves out a last member without a partner.
        std::vector<std::u16string> pairs = members(f->symbology.tagDefinitions);
        for (size_t i = 0; i + 1 < pairs.size(); i += 2)
            need(pairs[i], pairs[i + 1]);
    }
    if (missing.empty())
        return true;
    if (missing.size() > MISSING_TAGS_LIMIT) {
        // Cuts at the last line break at or before position 256, so that no entry is shown half.
        // With three lines of 100 characters the breaks are at 100 and 201, the text is cut at 201
        // and two whole lines remain. A first line longer than the limit is cut hard.
        size_t cut = missing.rfind(u'\n', MISSING_TAGS_LIMIT);
        missing.resize(cut == std::u16string::npos ? MISSING_TAGS_LIMIT : cut);
    }
    setMessage(message, format(u"This feature is missing the following required tags:\n'%s'.\n\n", missing.c_str()) +
                            ADD_OR_REMOVE);
    return false;
}

// ---- the tags of a replaced cell -------------------------------------------------------
// The tag option asked when the feature leaves it open; -1 when cancelled.
int askTagOption(bool libraryTags, bool instanceTags)
{
    // Both start values count as no choice: the answer is a cancel until the dialog returns
    // something else.
    int chosen = 0, answer = ACTIONBUTTON_CANCEL;
    std::vector<int> options;
    if (libraryTags && instanceTags) {
        // Maps the position of a radio button to the option number, so the order must follow the
        // button texts below. The numbers are those of the feature's cell flags.
        options = {1, 2, 3};
        answer = tlDialogMsgBox_radioOKCancel(
            &chosen, nullptr, u"Tag Options",
            u"There are tags attached to both the instance of the cell to replace and also the original cell library "
            u"definition. Which tags do you wish to retain for the replaced cell?",
            u"Retain original cell library tags", u"Retain existing cell instance tags", u"Delete existing tags",
            nullptr, nullptr, TLDIALOG_MSGBOX_ICON_WARNING);
    } else if (libraryTags) {
        // With library tags only there is no instance choice, so the second button (chosen = 1)
        // gives option 3, not 2.
        options = {1, 3};
        answer = tlDialogMsgBox_radioOKCancel(
            &chosen, nullptr, u"Tag Options",
            u"There are tags attached to the original cell library definition of the cell to replace. Do you wish to "
            u"retain these tags for the replaced cell?",
            u"Retain original cell library tags", u"Delete existing tags", nullptr, nullptr, nullptr,
            TLDIALOG_MSGBOX_ICON_WARNING);
    } else {
        // Reached when there are no library tags. settleCellTags asks only if one of the two kinds
        // exists, so here it is the instance tags.
        options = {2, 3};
        answer = tlDialogMsgBox_radioOKCancel(
            &chosen, nullptr, u"Tag Options",
            u"There are tags attached to the existing cell to replace. Do you wish to retain these tags for the "
            u"replaced cell?",
            u"Retain existing cell instance tags", u"Delete existing tags", nullptr, nullptr, nullptr,
            TLDIALOG_MSGBOX_ICON_WARNING);
    }
    // Everything but OK with an index inside the list counts as cancelled, so the lookup below
    // cannot go out of range.
    if (answer != ACTIONBUTTON_OK || chosen < 0 || chosen >= static_cast<int>(options.size()))
        return -1;
    return options[static_cast<size_t>(chosen)];
}

// Deletes the header's tag elements; true when there were some.
bool deleteInstanceTags(const MSElement& header, DgnModelRef* model)
{
    UInt32 positions[TAG_LIST_LIMIT] = {};
    // The positions are collected before the first deletion, so the loop does not search the
    // element again while its tags disappear. The clamp keeps the loop inside the array when more
    // tags are reported than fit.
    int count = std::min(mdlTag_getElementTags(positions, TAG_LIST_LIMIT, &header, model), TAG_LIST_LIMIT);
    for (int i = 0; i < count; ++i) {
        MSElementDescr* tag = nullptr;
        if (mdlElmdscr_read(&tag, positions[i], model, 0, nullptr))
            mdlElmdscr_undoableDelete(tag, positions[i], false);
        mdlElmdscr_freeAll(&tag);
    }
    return count > 0;
}

// The library definition's tags, made again on the header.
void copyLibraryTags(MSElementDescr* tags, MSElement& header, DgnModelRef* model)
{
    // The header travels as the callback's context pointer. The callback makes a new tag for each
    // tag element it is given and leaves the source descriptor as it is.
    tlElm_modifyElementDescr(&tags, model, 0, comSymbWrite_copyTagCallback, &header);
}

// Decides what happens to tags when a cell has been replaced: the feature's option is taken first,
// then the user's answer, then the remembered one. The header itself is not rewritten, so the
// position comes back unchanged on every path.
UInt32 settleCellTags(UInt32 filePos, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* f, const ELEMENT_SYMBOLOGY* e,
                      int* status, bool interactive, TChar* message)
{
    MSElement header{};
    // Other features have no library definition to take tags from, so they leave at once and
    // without an error.
    if (f->featureType != FEATURE_TYPE_CELL || mdlElement_read(&header, model, filePos) != SUCCESS)
        return filePos;
    int type = mdlElement_getType(&header);
    if (type != ELMTYPE_CellHeader && type != ELMTYPE_SharedCell)
        return filePos;
    TChar name[TLCELL_NAME_SIZE] = {};
    tlCell_extractName(name, &header);
    MSElementDescr* cell = nullptr;
    MSElementDescr* libraryTags = nullptr;
    // A cell without a name cannot be looked up in a library. Both pointers then stay null and
    // only instance tags count.
    if (name[0])
        tlCell_getElmDscrWithTags(&cell, &libraryTags, name, nullptr, nullptr, nullptr, 0, 0, false,
                                  tlCell_getActiveTrueScaleLock(), model, false);
    // Only the tags of the definition are needed from here on, so the cell descriptor fetched with
    // them is released right away.
    mdlElmdscr_freeAll(&cell);
    bool instanceTags = e->tagCount > 0;
    // The option sits in bits 6 and 7 of the flags. For example 0x80 gives (128 >> 6) & 3 = 2,
    // which keeps the instance tags; 0 leaves the choice open.
    int option = static_cast<int>((f->symbology.cellFlags >> 6) & 3);
    if (option == 0 && (libraryTags || instanceTags)) {
        if (interactive) {
            int answer = askTagOption(libraryTags != nullptr, instanceTags);
            // A cancel leaves before anything has been deleted or copied, so the element's tags
            // are untouched and the earlier remembered answer stays.
            if (answer < 0) {
                mdlElmdscr_freeAll(&libraryTags);
                setMessage(message, u"Updating of the tags on the current cell was cancelled.");
                if (status)
                    *status = COMSYMBWRITE_STATUS_ABORT;
                return filePos;
            }
            // Stored so that later calls that are not interactive can follow the same answer.
            state().option = answer;
        }
        option = state().option;
    }
    // The deletion has to come before the copy. The other way round, the fresh library tags would
    // be found on the header and deleted too. Option 2 passes both steps and keeps the tags as
    // they are.
    if (instanceTags && (option == 1 || option == 3))
        deleteInstanceTags(header, model);
    if (option == 1 && libraryTags)
        copyLibraryTags(libraryTags, header, model);
    mdlElmdscr_freeAll(&libraryTags);
    return filePos;
}

// ---- tag symbology and tag values -------------------------------------------------------
constexpr int EDIT_COLUMNS = 5;
// Outcomes of editTagValues. The caller turns a cancel into the abort status and a failure into an
// error, so the two must stay distinct.
constexpr int EDIT_MATCHED = 0, EDIT_CANCELLED = 1, EDIT_FAILED = 2;
constexpr int INTERNAL_LIST_CREATE = 655, INTERNAL_TAG_NOT_FOUND = 603;
// Longest tag-value text, in characters, taken back from the edit dialog. A longer one is
// shortened at an entry separator where possible.
constexpr size_t TAG_VALUES_LIMIT = 511;
// One width per column, in the order of the titles built in editTagValues. A new column needs a
// change here, in EDIT_COLUMNS and in the titles.
const int kEditColumnWidths[EDIT_COLUMNS] = {102, 120, 72, 180, 84};

// Puts the cause and a code into the message only. The caller still has to return its own failure
// value.
void internalError(TChar* message, const std::u16string& cause, int code)
{
    setMessage(message, format(u"Internal error in Trelvamond caused by:\n%s\n\nError code: %d. Please report this "
                               u"to Kelvra Software.",
                               cause.c_str(), code));
}

// The feature's full name as its tags must look; null when it is not loaded.
const TLLIB_SYMBOLOGYFEATURE* tagFeatureOf(const TLLIB_SYMBOLOGYDIALOG* f)
{
    std::u16string name = tlConv_fromNarrow(f->symbology.tagFeature);
    return feature_getByFullName(gSettings.featureTableRoot, name.c_str(), true, false);
}

// Common opening of the tag symbology messages. It ends with a blank line so that a reason can be
// appended.
std::u16string cannotConformTags(const TLLIB_SYMBOLOGYDIALOG* f)
{
    return format(u"Cannot conform tags to match symbology of feature:\n '%s'.\n\n",
                  tlConv_fromNarrow(f->symbology.tagFeature).c_str());
}

// Whether every tag element of the header could take the tag feature's
// symbology; the tags are rewritten only in memory here.
// A tag rewrite in memory failed when the writer refused a property.
bool tagRewriteSucceeded(int status) { return status >= 0 && !(status & MODIFY_STATUS_FAIL); }

// Tries the tag feature on each tag of the header and reports whether all could take it. An
// element without tags passes, even if the tag feature is not loaded, because the feature is
// looked up after the tags are counted.
bool checkTagSymbology(const TLLIB_SYMBOLOGYDIALOG* f, UInt32 filePos, DgnModelRef* model, TChar* message)
{
    if (!f->tagSymbologyToggle)
        return true;
    MSElement header{};
    if (mdlElement_read(&header, model, filePos) != SUCCESS)
        return true;
    UInt32 positions[TAG_LIST_LIMIT] = {};
    int count = std::min(mdlTag_getElementTags(positions, TAG_LIST_LIMIT, &header, model), TAG_LIST_LIMIT);
    if (count <= 0)
        return true;
    const TLLIB_SYMBOLOGYFEATURE* tagFeature = tagFeatureOf(f);
    if (!tagFeature) {
        setMessage(message, cannotConformTags(f) + u"The feature could not be found in the currently loaded feature "
                                                   u"tables.");
        return false;
    }
    bool conformed = true;
    for (int i = 0; i < count; ++i) {
        MSElementDescr* tag = nullptr;
        if (!mdlElmdscr_read(&tag, positions[i], model, 0, nullptr))
            continue;
        ELEMENT_SYMBOLOGY symbology{};
        tlSymb_readFromElement(tag, nullptr, positions[i], model, &symbology);
        // Compares first, with the active scale and the model's tolerance, because a tag that
        // already matches needs no trial rewrite.
        bool same = comSymb_match(&tagFeature->settings, &symbology, comSymb_getActiveScale(),
                                  comSymb_getGlobalErrorUors(), tools_getErrorScale(model), nullptr, nullptr,
                                  gSettings.dialog.conform.scanType.iAllowRanges != 0, nullptr, true, nullptr, model);
        // Rewritten in memory only, to learn whether the tag can conform.
        ToolsSetDescrOptions options;
        // Hands over the symbology just read from this tag. The options hold a pointer to the
        // local record, so it must outlive the call below.
        options.symbology = &symbology;
        if (!same && !tagRewriteSucceeded(toolsSet_setElmdscrByFeature(&tag, model, &tagFeature->settings,
                                                                       gSettings.UseScale != 0, gSettings.ActiveScale,
                                                                       false, nullptr, options)))
            conformed = false;
        // Frees the changed copy without writing it to the file. The loop goes on after a failure,
        // and one message is set for all tags at the end.
        mdlElmdscr_freeAll(&tag);
    }
    if (!conformed)
        setMessage(message, cannotConformTags(f));
    return conformed;
}

// The labels and texts of the first mismatch for the prompt; false when the
// feature holds no entry at the mismatch's row and column.
bool describeMismatch(const TLLIB_SYMBOLOGYDIALOG* f, int row, int column, const std::u16string& actual,
                      std::u16string& requiredLabel, std::u16string& required, std::u16string& actualLabel,
                      std::u16string& actualText)
{
    // The tag values are rows separated by ";" with items separated by a backtick: type, value,
    // display. In "1`12`1;2`0.5`0" row 1 is "2`0.5`0" and its column 1 is "0.5".
    std::vector<std::u16string> rows;
    std::u16string entry, values = tlConv_fromNarrow(f->symbology.tagValues);
    // The bound includes the end of the text, so a trailing ";" yields one more, empty row. An
    // empty text yields no row at all, which then fails the range check.
    for (size_t at = 0, next; at <= values.size() && !values.empty(); at = next + 1) {
        next = values.find(u';', at);
        if (next == std::u16string::npos)
            next = values.size();
        rows.push_back(values.substr(at, next - at));
    }
    if (row < 0 || size_t(row) >= rows.size())
        return false;
    std::vector<std::u16string> items;
    // Runs at least once, so even an empty row gives one item and items[0] exists.
    for (size_t at = 0, next;; at = next + 1) {
        next = rows[size_t(row)].find(u'`', at);
        items.push_back(rows[size_t(row)].substr(at, next == std::u16string::npos ? next : next - at));
        if (next == std::u16string::npos)
            break;
    }
    // A short row may lack its later items. This check also covers items[1] and items[2] in the
    // cases below, since the column asked for is the index used.
    if (column < 0 || size_t(column) >= items.size())
        return false;
    TChar name[32] = {};
    switch (column) {
    case COMSYMBMATCH_TAG_TYPE:
        requiredLabel = u"Required Type", actualLabel = u"Actual Type";
        // Types are kept as numbers in the text. Both sides are turned into names so that the
        // prompt shows words; values further down are shown as they stand.
        fteDialog_getTagValueFieldTypeName(name, tlTChar_atoi(items[0].c_str()));
        required = name;
        fteDialog_getTagValueFieldTypeName(name, tlTChar_atoi(actual.c_str()));
        actualText = name;
        break;
    case COMSYMBMATCH_TAG_VALUE:
        requiredLabel = u"Required Value", actualLabel = u"Actual Value";
        required = items[1];
        actualText = actual;
        break;
    default:
        requiredLabel = u"Required Display", actualLabel = u"Actual Display";
        fteDialog_getTagValueFieldDisplayName(name, tlTChar_atoi(items[2].c_str()));
        required = name;
        fteDialog_getTagValueFieldDisplayName(name, tlTChar_atoi(actual.c_str()));
        actualText = name;
        break;
    }
    return true;
}

// The element's item of its tag-value entry at the index.
std::u16string elementItem(const ELEMENT_SYMBOLOGY* e, int index, int item)
{
    std::u16string values = tlConv_fromNarrow(e->tagValues);
    size_t at = 0;
    // Steps over one ";" per entry. For index 1 in "1`12`1;2`0.5`0" the separator is at 6, so the
    // entry starts at 7. If the entries run out, the result is empty.
    for (int i = 0; i < index && at != std::u16string::npos; ++i)
        at = values.find(u';', at) == std::u16string::npos ? std::u16string::npos : values.find(u';', at) + 1;
    if (at == std::u16string::npos)
        return {};
    std::u16string entry = values.substr(
        at, values.find(u';', at) == std::u16string::npos ? std::u16string::npos : values.find(u';', at) - at);
    // Drops one leading item per round. For item 1, "2`0.5`0" becomes "0.5`0", and the cut at the
    // next backtick returns "0.5".
    for (int i = 0; i < item; ++i) {
        size_t tick = entry.find(u'`');
        if (tick == std::u16string::npos)
            return {};
        entry = entry.substr(tick + 1);
    }
    return entry.substr(0, entry.find(u'`'));
}

// Compares the element's tag values with the feature's and lets the user
// edit them until they match; the element record's tag-value text takes
// every accepted edit.
int editTagValues(const TLLIB_SYMBOLOGYDIALOG* f, ELEMENT_SYMBOLOGY* e, DgnModelRef* model, bool acceptWithoutRed,
                  TChar* message)
{
    // The feature's tags in the comparison's order: its pairs, else every
    // tag its sets define.
    std::u16string featureDefinitions = tlConv_fromNarrow(f->symbology.tagDefinitions);
    // Without a usable list of pairs the comparison falls back to every tag of the feature's sets,
    // so the dialog rows still have definitions to be built from.
    if (!f->tagDefinitionsToggle || featureDefinitions == u"<NONE>" || featureDefinitions.empty())
        featureDefinitions = u"<ALL>";
    // Each round compares, shows the list and takes the edits into the record, then compares
    // again. The loop is left by a match, a cancel or an internal failure, so an accepted but
    // still wrong value brings the dialog back.
    for (;;) {
        int index = -1, kind = 0, checked = -1;
        TChar setName[COMSYMBMATCH_TAG_NAME_SIZE] = {}, tagName[COMSYMBMATCH_TAG_NAME_SIZE] = {};
        TChar value[COMSYMBMATCH_TAG_VALUE_SIZE] = {};
        // The comparison fills these locals through the pointers: where the first mismatch lies,
        // its kind, and the set and tag names used in the prompt.
        COMSYMBMATCH_TAG_FAILURE failure{&index, &kind, &checked, setName, tagName, value, nullptr};
        if (comSymbMatch_tagValues(f, e, nullptr, nullptr, true, model, &failure, nullptr))
            return EDIT_MATCHED;
        // The list is built anew each round from the current record, and every way out after this
        // point has to destroy it.
        ListModel* list = mdlListModel_create(EDIT_COLUMNS);
        if (!list) {
            internalError(message, u"ListModel create", INTERNAL_LIST_CREATE);
            return EDIT_FAILED;
        }
        int toChange = 0, changed = 0;
        std::u16string sets = tlConv_fromNarrow(e->tagSets), definitions = tlConv_fromNarrow(e->tagDefinitions),
                       values = tlConv_fromNarrow(e->tagValues);
        std::u16string featureSets = tlConv_fromNarrow(f->symbology.tagSets),
                       featureValues = tlConv_fromNarrow(f->symbology.tagValues);
        // Set before the rows are filled, so that the data attached to them is released together
        // with the list.
        mdlListModel_setRowDestroyFunction(list, tagValues_freeRowData);
        tagValues_parseDefinition(list, sets.c_str(), definitions.c_str(), values.c_str(), featureSets.c_str(),
                                  featureDefinitions.c_str(), featureValues.c_str(), &changed, &toChange, model,
                                  TLSTRING_WILDCARD_Level(f->tagRegex));
        std::u16string requiredLabel, required, actualLabel, actual;
        // The mismatch is named by the feature's row for the required text and by the element's
        // own index for the actual text, since the two lists can be ordered differently.
        if (!describeMismatch(f, checked, kind, elementItem(e, index, kind), requiredLabel, required, actualLabel,
                              actual)) {
            mdlListModel_destroy(list, true);
            internalError(message, format(u"Mismatched Tag Not Found for row %d, col %d", checked, kind),
                          INTERNAL_TAG_NOT_FOUND);
            return EDIT_FAILED;
        }
        std::u16string prompt =
            std::u16string(u"Enter the tag type, value and display status information below.\nRed fields represent "
                           u"values that require changing to meet the required standard.\nGreen fields represent "
                           u"fields that were automatically changed to the template value.") +
            u"\n\n" + u"The first error is shown below:" +
            format(u"\n\n%s: %s\n%s: %s\n%s: %s\n%s: %s", u"Tag Set", setName, u"Tag", tagName, requiredLabel.c_str(),
                   required.c_str(), actualLabel.c_str(), actual.c_str());
        std::u16string titles =
            format(u"%s, %s, %s, %s, %s", u"Tag Set", u"Tag", u"Type", u"Match Tag Value", u"Display");
        int answer = ACTIONBUTTON_OK;
        // When the caller accepts lists without red fields and nothing is left to change, the
        // dialog is skipped. The answer keeps its preset OK and the automatic values are taken.
        if (!acceptWithoutRed || toChange > 0)
            answer = tlDialogMsgBox_listBoxSelectOKCancel(nullptr, nullptr, nullptr, list, nullptr, prompt.c_str(),
                                                          u"Edit Tag Values", nullptr, titles.c_str(), nullptr, 0,
                                                          false, kEditColumnWidths, -1, TLDIALOG_MSGBOX_ICON_WARNING);
        if (answer != ACTIONBUTTON_OK) {
            mdlListModel_destroy(list, true);
            // The message is set just for this mode. Otherwise the cancel is reported by the
            // return value alone.
            if (acceptWithoutRed)
                setMessage(message, u"Tag modification aborted.");
            return EDIT_CANCELLED;
        }
        TChar* rebuilt = nullptr;
        // If the list cannot be turned back into text, the record keeps its old values and the
        // next round compares those again.
        if (tagValues_formatDefinition(list, &rebuilt) == TLLIB_SUCCESS) {
            std::u16string text = rebuilt;
            if (text.size() > TAG_VALUES_LIMIT) {
                // Looks for the last ";" at or before the limit, so that whole entries are kept. A
                // single entry longer than the limit is cut at the limit itself.
                size_t cut = text.rfind(u';', TAG_VALUES_LIMIT);
                text.resize(cut == std::u16string::npos ? TAG_VALUES_LIMIT : cut);
            }
            // The record's tag-value field has a fixed size: a longer list
            // is cut at a whole character.
            tlConv_toNarrowN(e->tagValues, sizeof(e->tagValues), text.c_str());
        }
        tlStringDynamic_free(&rebuilt);
        mdlListModel_destroy(list, true);
    }
}

// The tag's value as a definition's default (integers and reals in decimal).
void defaultValueOf(WChar* out, const TagInfo& info)
{
    // Fifteen significant digits keep a double readable: 0.1 is written as "0.1", without the
    // trailing digits of its binary form.
    if (info.valueKind == TAGVALUE_String)
        tlTChar_snprintf(out, TAG_VALUE_SIZE, u"%s", info.stringValue);
    else if (info.valueKind == TAGVALUE_Double)
        tlTChar_snprintf(out, TAG_VALUE_SIZE, u"%.15g", info.doubleValue);
    else
        tlTChar_snprintf(out, TAG_VALUE_SIZE, u"%ld", static_cast<long>(info.longValue));
}

// A tag whose definition holds another type of value has its definition
// take the new value's type, with the value as its default.
void retypeDefinition(const TagInfo& info, DgnModelRef* model)
{
    DgnTagDefinition definition{};
    // Without a definition in the model there is nothing to retype.
    if (mdlTag_getTagDef(&definition, info.setName, info.tagName, model) != SUCCESS)
        return;
    // A whole-number value fits both the short and the long type, so a short definition is left
    // alone. Strings and doubles must match exactly.
    bool differs = info.valueKind == TAGVALUE_String ? definition.type != TAGVALUE_String
                   : info.valueKind == TAGVALUE_Long
                       ? definition.type != TAGVALUE_Short && definition.type != TAGVALUE_Long
                       : definition.type != TAGVALUE_Double;
    if (!differs)
        return;
    // The definition belongs to the tag set and not to one element, so this change reaches beyond
    // the tag being written.
    definition.type = info.valueKind;
    defaultValueOf(definition.defaultValue, info);
    mdlTag_setTagDef(&definition, info.setName, model);
}

// The token of the text at the position (ending at the separator, the
// double quote as quote character, at most 511 characters kept); the
// position moves past it.
std::u16string nextTagValueToken(const std::u16string& text, size_t& at, const TChar* separator)
{
    // At the end of the text the token is empty. The callers rely on this for entries that lack
    // their later items.
    if (at >= text.size())
        return {};
    // A zeroed buffer of full size. The reader is given one unit less, so a terminator remains and
    // the length can be measured afterwards.
    std::u16string token(size_t(TAG_VALUE_SIZE), u'\0');
    int consumed = tlStringToken_getTTokenExtN(token.data(), text.c_str() + at, nullptr, nullptr, nullptr, separator,
                                               nullptr, u"\"", TAG_VALUE_SIZE - 1);
    // A negative result must not be added, since the conversion to an unsigned size would throw
    // the position far past the text.
    at += size_t(consumed > 0 ? consumed : 0);
    token.resize(tlTChar_strlen(token.c_str()));
    return token;
}

// The next entry of the tag-value text: up to a ";" outside double quotes.
// An entry quoted whole (as one holding a ";" is written) is unquoted; any
// other keeps its quoted items as they stand, for the items' own reading.
std::u16string nextTagValueEntry(const std::u16string& text, size_t& at)
{
    // An opening quote means that the whole entry was quoted, so the token reader removes the
    // quotes and finds the end.
    if (at < text.size() && text[at] == u'"')
        return nextTagValueToken(text, at, u";");
    size_t end = at;
    // Each quote flips the state, and a ";" counts only outside quotes. In 3`"a;b"`1;1`5`0 the
    // first ";" is passed over and the entry ends at the second.
    for (bool quoted = false; end < text.size() && (quoted || text[end] != u';'); ++end)
        if (text[end] == u'"')
            quoted = !quoted;
    std::u16string entry = text.substr(at, std::min(end - at, size_t(TAG_VALUE_SIZE - 1)));
    // Moves on by the full length of the entry, even if the returned text was shortened, so the
    // next call starts at the next entry. The limit keeps the position inside the text for the
    // last one.
    at = std::min(end + 1, text.size());
    return entry;
}

// The header's tag elements take the accepted values entry by entry (kind,
// value, display), in file order, each rewritten in its place; the tag
// feature's symbology is applied to them when the feature asks for it.
void rewriteTagValues(const TLLIB_SYMBOLOGYDIALOG* f, UInt32 filePos, DgnModelRef* model, const char* tagValues)
{
    MSElement header{};
    if (mdlElement_read(&header, model, filePos) != SUCCESS)
        return;
    UInt32 positions[TAG_LIST_LIMIT] = {};
    int count = std::min(mdlTag_getElementTags(positions, TAG_LIST_LIMIT, &header, model), TAG_LIST_LIMIT);
    // Carries the state from tag to tag: the feature to apply or null, the accepted text and the
    // reading position, which the callback advances.
    ComSymbWriteTagValues walk{f->tagSymbologyToggle ? tagFeatureOf(f) : nullptr, tlConv_fromNarrow(tagValues), 0, 0};
    // Stops when either the tags or the entries run out. Tags without an entry keep their values.
    for (int i = 0; i < count && walk.at < walk.values.size(); ++i) {
        MSElementDescr* tag = nullptr;
        if (mdlElmdscr_read(&tag, positions[i], model, 0, nullptr)) {
            // Must be set before the callback runs, because the callback rewrites the tag at this
            // position.
            walk.filePos = positions[i];
            tlElm_modifyElementDescr(&tag, model, 0, comSymbWrite_setTagValueCallback, &walk);
        }
        mdlElmdscr_freeAll(&tag);
    }
}

}  // namespace

int comSymbWrite_copyTagCallback(MSElement* tagElement, void* header, DgnModelRef* model, MSElementDescr*)
{
    MSElement* h = static_cast<MSElement*>(header);
    // The walk can hand over elements of other kinds. They are passed over, and 0 is returned on
    // every path.
    if (!tagElement || !h || mdlElement_getType(tagElement) != ELMTYPE_Tag)
        return 0;
    TagInfo info{};
    if (mdlTag_extract(&info, tagElement) != SUCCESS)
        return 0;
    // This ties the new tag to the replaced cell. The other data, such as set, name and value,
    // come from the library tag.
    info.targetId = mdlElement_getID(h);
    MSElement made{};
    if (mdlTag_create(&made, &info, tagElement->ehdr.level, model) != SUCCESS)
        return 0;
    // The new element needs a descriptor to be added to the model. The descriptor is freed here
    // afterwards.
    MSElementDescr* added = nullptr;
    if (mdlElmdscr_new(&added, nullptr, &made) == SUCCESS) {
        mdlElmdscr_addByModelRef(added, model);
        mdlElmdscr_freeAll(&added);
    }
    return 0;
}

int comSymbWrite_setTagValueCallback(MSElement* tagElement, void* context, DgnModelRef* model, MSElementDescr*)
{
    ComSymbWriteTagValues* walk = static_cast<ComSymbWriteTagValues*>(context);
    if (!tagElement || !walk || mdlElement_getType(tagElement) != ELMTYPE_Tag || walk->at >= walk->values.size())
        return 0;
    // The entries and their items are quoted where they hold a separator,
    // a quote or a comma: the tag takes the value as it was read.
    std::u16string entry = nextTagValueEntry(walk->values, walk->at);
    // The entry has been taken by now, so a tag that cannot be extracted still uses up its own and
    // the following tags stay in step.
    TagInfo info{};
    if (mdlTag_extract(&info, tagElement) != SUCCESS)
        return 0;
    // Items are read in the order kind, value, display. The entry "2`0.5`1" gives a double of 0.5
    // that is displayed.
    size_t at = 0;
    int kind = tlTChar_atoi(nextTagValueToken(entry, at, u"`").c_str());
    std::u16string value = nextTagValueToken(entry, at, u"`");
    std::u16string display = nextTagValueToken(entry, at, u"`");
    // Kinds 1 and 2 are numbers. Anything else, also an entry without a readable kind, is treated
    // as a string.
    info.valueKind = kind == 1 ? TAGVALUE_Long : kind == 2 ? TAGVALUE_Double : TAGVALUE_String;
    // Clears the old text first, so that no rest of a longer value stays behind a shorter one. The
    // text is filled for numbers as well.
    std::memset(info.stringValue, 0, sizeof info.stringValue);
    tlString_copyN(info.stringValue, value.c_str(), TAG_VALUE_SIZE - 1);
    info.longValue = kind == 1 ? tlTChar_atoi(value.c_str()) : 0;
    info.doubleValue = kind == 2 ? tlTChar_atof(value.c_str()) : 0.0;
    // An entry without a display item leaves the tag's visibility as it was.
    if (!display.empty())
        info.displayed = display == u"1";
    // Comes before the tag is made, so that the definition already has the type of the new value.
    retypeDefinition(info, model);
    MSElement made{};
    if (mdlTag_create(&made, &info, tagElement->ehdr.level, model) != SUCCESS)
        return 0;
    MSElementDescr* remade = nullptr;
    if (mdlElmdscr_new(&remade, nullptr, &made) == SUCCESS) {
        // The symbology is applied to the descriptor before the rewrite, so value and appearance
        // reach the file in one write.
        if (walk->tagFeature)
            toolsSet_setElmdscrByFeature(&remade, model, &walk->tagFeature->settings, gSettings.UseScale != 0,
                                         gSettings.ActiveScale, false);
        mdlElmdscr_rewriteByModelRef(remade, walk->filePos, model);
        mdlElmdscr_freeAll(&remade);
    }
    return 0;
}

int comSymbWriteTags_rememberedOption() { return state().option; }
// Replaces the answer that settleCellTags follows when the feature leaves the option open and the
// user is not asked.
void comSymbWriteTags_setRememberedOption(int option) { state().option = option; }

int comSymb_writeAttribsToElmDSP(const TLLIB_SYMBOLOGYDIALOG* feature, MSElementDescr** descriptor,
                                 bool /*notCellHeader*/)
{
    if (!feature || !descriptor || !*descriptor)
        return TLLIB_ERROR;
    const ELEMENT_SYMBOLOGY& s = feature->symbology;
    // Linkage ids have 16 bits, so higher bits of the signature are dropped.
    auto id = static_cast<UInt16>(s.userDataSignature);
    // A stored length larger than the data field is limited to the field's size, so the append
    // does not read past it.
    int bytes = static_cast<int>(std::min<UInt32>(s.userDataLength, sizeof(s.userData)));
    LinkageHeader header{};
    // Only the status is used. Checking id and length before the deletion below leaves the
    // element's old linkage in place when they are refused.
    int status = tlLinkage_setHeader(&header, id, bytes);
    if (status != TLLIB_SUCCESS)
        return status;
    // Removes linkage with the same id first. Without this, each run would add another copy beside
    // the old one.
    mdlLinkage_deleteById(&(*descriptor)->el, id);
    return mdlLinkage_append(&(*descriptor)->el, id, s.userData, bytes) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Attaches the feature's user data to the element and rewrites it. The rewrite can move the
// element, so a caller must go on with the returned position.
UInt32 comSymb_writeApplyAttribsToHeader(UInt32 filePos, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* settings,
                                         int* status, TChar* message)
{
    if (message)
        message[0] = 0;
    if (status)
        *status = TLLIB_SUCCESS;
    if (!settings || !filePos || !settings->userDataToggle)
        return filePos;
    // Shared exit for features that cannot supply the data. It sets message and status and returns
    // the position unchanged, before the element is read.
    auto refuse = [&](const TChar* text) {
        setMessage(message, text);
        if (status)
            *status = TLLIB_ERROR;
        return filePos;
    };
    if (!settings->userDataContentToggle)
        return refuse(u"ERROR: Can't add element linkage, no user data defined.\n\nTrelvamond can not fix this "
                      u"element, you will need to use the original tool to place it again.");
    if (settings->userDataType != 0)
        return refuse(u"ERROR: Can't add element linkage, this feature does not have the linkage fully "
                      u"defined.\n\nTrelvamond can not fix this element, you will need to use the original tool to "
                      u"place it again.");
    MSElementDescr* descriptor = nullptr;
    if (!mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr))
        return filePos;
    bool notCellHeader = mdlElement_getType(&descriptor->el) != ELMTYPE_CellHeader;
    int attached = comSymb_writeAttribsToElmDSP(settings, &descriptor, notCellHeader);
    UInt32 position = filePos;
    if (attached != TLLIB_SUCCESS) {
        setMessage(message, format(u"ERROR: Couldn't attach element linkage data, error code: %d", TLLIB_ERROR));
        if (status)
            *status = TLLIB_ERROR;
    } else if (UInt32 written = mdlElmdscr_rewriteByModelRef(descriptor, filePos, model)) {
        // The rewrite returns the new file position, and zero when it failed. In the failing case
        // the old position is returned.
        position = written;
    } else {
        setMessage(message, u"WARNING: The element could not be rewritten. Please ensure that the active design file "
                            u"is not opened as read-only.");
        if (status)
            *status = TLLIB_ERROR;
    }
    mdlElmdscr_freeAll(&descriptor);
    return position;
}

// Runs either the tag checks or the settling of cell tags, never both in one call. The checks go
// from cheap to costly, and the file is written only after all of them and the edit have passed.
UInt32 comSymbWrite_applyTagsToHeader(UInt32 filePos, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* settings,
                                      const ELEMENT_SYMBOLOGY* symbology, int* status, bool acceptWithoutRed,
                                      bool interactive, TChar* message)
{
    // Cleared at the start because a text found here after the symbology check is later taken as
    // the sign of a failure.
    if (message)
        message[0] = 0;
    if (status)
        *status = TLLIB_SUCCESS;
    if (!settings || !filePos)
        return filePos;
    const TLLIB_SYMBOLOGYDIALOG* f = settings;
    bool anyTagSwitch =
        f->tagCountToggle || f->tagSetsToggle || f->tagDefinitionsToggle || f->tagSymbologyToggle || f->tagValuesToggle;
    MSElementDescr* descriptor = nullptr;
    // Makes sure that the element exists before anything else. This is the one path that returns 0
    // instead of the given position.
    if (!mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr)) {
        if (status)
            *status = TLLIB_ERROR;
        return 0;
    }
    mdlElmdscr_freeAll(&descriptor);
    ELEMENT_SYMBOLOGY read{};
    const ELEMENT_SYMBOLOGY* e = symbology;
    // A caller that has already read the symbology passes it in. Otherwise it is read here into a
    // local record that lives until the return.
    if (!e) {
        MSElementDescr* d = nullptr;
        mdlElmdscr_read(&d, filePos, model, 0, nullptr);
        tlSymb_readFromElement(d, nullptr, filePos, model, &read);
        mdlElmdscr_freeAll(&d);
        e = &read;
    }
    // With checking switched off, or no tag setting in the feature, there is nothing to compare
    // and only the tags of a replaced cell remain to be settled.
    if (!gSettings.config.bCheckAttachedTags || !anyTagSwitch)
        return settleCellTags(filePos, model, f, e, status, interactive, message);
    // The order matters: evaluation stops at the first failing check, so the message describes
    // that one and is not overwritten by a later check.
    bool passed = checkCount(f, e, message) && checkSets(f, e, message) && checkTags(f, e, model, message);
    if (!passed) {
        if (status)
            *status = TLLIB_ERROR;
        return filePos;
    }
    if (!checkTagSymbology(f, filePos, model, message) || !f->tagValuesToggle) {
        if (message && message[0] && status)
            *status = TLLIB_ERROR;
        return filePos;
    }
    // The edit changes the tag-value text, so it works on a copy and the caller's record stays as
    // it was.
    ELEMENT_SYMBOLOGY edited = *e;
    int outcome = editTagValues(f, &edited, model, acceptWithoutRed, message);
    if (outcome != EDIT_MATCHED) {
        if (status)
            *status = outcome == EDIT_CANCELLED ? COMSYMBWRITE_STATUS_ABORT : TLLIB_ERROR;
        return filePos;
    }
    // Reached only when the edited values match the feature, so a cancelled or failed edit leaves
    // the tags in the file unchanged.
    rewriteTagValues(f, filePos, model, edited.tagValues);
    return filePos;
}
