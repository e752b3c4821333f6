// toolsEnterText: constrained text entry.
#include "toolsEnterText.h"

#include <string>

#include "commandNumbers.h"
#include "dialog.h"
#include "errorMsg.h"
#include "mdlCommandQueue.h"
#include "mdlCommandTable.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlListModel.h"
#include "tlStringArray.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlStringTruncate.h"
#include "tlTChar.h"

namespace {
using Text = std::u16string;

constexpr int ICON_NEW = 39360;
constexpr int ICON_MODIFY = 39361;
constexpr int ICON_DELETE = 38813;
constexpr UInt32 ICON_TYPE_COMMAND = 0x6943546E;  // "iCTn"
constexpr int TEMPLATES_BOX = -120;
// Passed both when a list is split and when it is joined again, so the two directions use the same
// quoting.
constexpr TChar QUOTE[] = u"\"";

// The list joined with the separator, cut at its last separators until it
// holds at most the limit: whole patterns are dropped, never cut.
Text cutToWholePatterns(const Text& joined, TChar separator)
{
    Text text = joined;
    // Each pass drops the last pattern together with the separator before it. For 300 characters
    // with separators at 120, 250 and 280, the first pass leaves 280 and the second 250, which
    // fits, so the loop stops.
    while (int(text.size()) > TOOLSENTERTEXT_LIST_LIMIT) {
        size_t at = text.rfind(separator);
        if (at == Text::npos)
            break;  // one pattern alone: the caller's field cuts it
        text.resize(at);
    }
    return text;
}
}  // namespace

// Loads the list into a model, lets the box work on that model and, on OK, reads the rows back
// into the caller's string. Until OK the caller's list is only read.
int toolsEnterText_editAllowedPatterns(TChar** list, TChar separator, int)
{
    if (!list)
        return TLLIB_ERROR;
    // The list functions take the separators as a zero-terminated string, so the single character
    // gets a terminator.
    const TChar separators[2] = {separator, 0};
    // A list pointer that holds null is a valid start and is edited as an empty list; only a null
    // list argument is an error.
    ListModel* model = tlListModel_createFromStringAsList(*list ? *list : u"", nullptr, nullptr, nullptr, separators,
                                                          QUOTE, 1, nullptr);
    if (!model)
        return TLLIB_ERROR;
    // The three buttons carry command numbers and no code of their own. The rows change in the
    // model while the box is open, which is why the result is later read from the model.
    TLLIB_DIALOG_PushButton buttons[3];
    tlDialogMsgBox_initPushButton(&buttons[0], u"New", mdlCommandNumber(TOOLSENTERTEXT_CMD_NEW), nullptr, 0,
                                  ICON_TYPE_COMMAND, ICON_NEW, nullptr);
    tlDialogMsgBox_initPushButton(&buttons[1], u"Modify", mdlCommandNumber(TOOLSENTERTEXT_CMD_MODIFY), nullptr, 0,
                                  ICON_TYPE_COMMAND, ICON_MODIFY, nullptr);
    tlDialogMsgBox_initPushButton(&buttons[2], u"Delete", mdlCommandNumber(TOOLSENTERTEXT_CMD_DELETE), nullptr, 0,
                                  ICON_TYPE_COMMAND, ICON_DELETE, nullptr);
    TChar* selection = nullptr;
    int answer = tlDialogMsgBox_listBoxModifyOKCancel(
        &selection, nullptr, nullptr, model, nullptr, nullptr, u"Allowed String Patterns", &buttons[0], &buttons[1],
        &buttons[2], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, false, nullptr, 0, 0);
    // The selection is of no interest, but the box may have allocated it, so it is freed whatever
    // the answer was.
    tlStringDynamic_free(&selection);
    int result = TLLIB_ERROR;
    // Any other answer keeps the error result and leaves the caller's string alone.
    if (answer == ACTIONBUTTON_OK) {
        TChar* joined = nullptr;
        tlListModel_getColumnAsString(&joined, model, 0, separators, QUOTE, nullptr);
        // The cut text is a copy of its own, so the joined string can be freed right after it.
        Text cut = cutToWholePatterns(joined ? joined : u"", separator);
        tlStringDynamic_free(&joined);
        // The old text is released before the new one is stored. The caller goes on owning the
        // string behind the list pointer.
        tlStringDynamic_free(list);
        tlStringDynamic_add(list, cut.c_str());
        result = TLLIB_SUCCESS;
    }
    // The model was made here and is destroyed here, after OK as well as after a cancel, and only
    // once its rows have been read.
    if (model)
        mdlListModel_destroy(model, true);
    return result;
}

int toolsEnterText_showTemplates(const TChar*)
{
    // The chooser state is read only while its dialog is open; otherwise the key-in does nothing
    // and still reports success.
    if (!mdlDialog_find(DIALOGID_TEXT_INPUT, nullptr))
        return TLLIB_SUCCESS;
    const DIALOG_TEXT_CHOOSER& chooser = dialog_getChooserState()->text;
    // A help document takes precedence: when one is set, the templates are not shown, not even
    // when it is refused.
    if (chooser.helpFile[0]) {
        const Text help = chooser.helpFile;
        // The path is about to be wrapped in double quotes. One inside it would end the argument
        // early and turn the rest into further arguments, so it is logged and not started.
        if (help.find(u'"') != Text::npos) {
            errorMsg_logInfoV(u"WARNING: Command:\n '%s'\nfailed to start.", help.c_str());
            return TLLIB_SUCCESS;
        }
        // The quotes keep a path with blanks together as one argument.
        const Text argument = u"\"" + help + u"\"";
        mdlDialog_cmdNumberQueue(false, mdlCommandNumber(CMD_RUNPROGRAM), argument.c_str(), 0);
        return TLLIB_SUCCESS;
    }
    if (!chooser.patterns[0])
        return TLLIB_SUCCESS;
    // Works on a copy, so the templates in the chooser state keep their grave accents, which the
    // matching still needs to split them.
    Text lines = chooser.patterns;
    for (TChar& c : lines)
        if (c == u'`')
            c = u'\n';
    Text message = u"The user defined string must match one of the templates below: \n\n" + lines;
    TChar* hints = nullptr;
    // The hints are an extra: when they cannot be built, the message is shown without them. The
    // string is freed in either case.
    if (tlStringMatch_buildWildcardHints(&hints, TLSTRING_WILDCARD_Level(chooser.wildcardLevel)) == TLLIB_SUCCESS &&
        hints)
        message += u"\n\n" + Text(hints);
    tlStringDynamic_free(&hints);
    mdlDialog_openMessageBox(TEMPLATES_BOX, message.c_str(), MSGBOX_ICON_Information);
    return TLLIB_SUCCESS;
}

// ==== the text entry's combo box and OK ===================================================

namespace {
// The members of a list as texts; none for a null or empty list.
std::vector<Text> members(const TChar* list, const TChar* separator)
{
    std::vector<Text> out;
    // Stays 0 for a null or empty list, so the loop is skipped and the null array is never read.
    int count = 0;
    TChar** array = list && list[0]
                        ? tlStringArray_fromStringAsList(list, &count, nullptr, nullptr, separator, QUOTE, false)
                        : nullptr;
    for (int i = 0; i < count; ++i)
        if (array[i])
            out.emplace_back(array[i]);
    // The texts were copied into the result above, so the array can go.
    tlStringArray_free(&array, count);
    return out;
}

// The text against the templates: 0 and *matched, or the matcher's error.
int matchTemplates(bool* matched, const TChar* text, const std::vector<Text>& templates, int level, bool caseSensitive)
{
    // Holds borrowed pointers into the templates, which must stay unchanged until the matcher has
    // returned.
    std::vector<const TChar*> patterns;
    for (const Text& t : templates)
        patterns.push_back(t.c_str());
    // The matcher also reports which template matched; that is not passed on.
    int index = -1;
    *matched = false;
    return tlStringArray_matchWithWildcards(matched, &index, text, const_cast<TChar* const*>(patterns.data()),
                                            int(patterns.size()), TLSTRING_WILDCARD_Level(level), caseSensitive);
}
}  // namespace

// Filters the earlier entries through the templates and then appends the templates themselves.
// With the entries "A1" and "B2" and the templates "A*" and "C*", where only "A1" matches, the
// rows are "A1", "-", "A*" and "C*".
std::vector<std::u16string> toolsEnterText_comboRows(const TChar* previousEntries, const TChar* templates,
                                                     int wildcardLevel, bool caseSensitive)
{
    const std::vector<Text> patterns = members(templates, u"`");
    const std::vector<Text> entries = members(previousEntries, u"\n");
    std::vector<Text> rows;
    for (const Text& entry : entries) {
        // Starts as true for the case without templates, where the matcher is not called and every
        // entry is kept. An entry is also dropped when the matcher reports an error, unlike in
        // toolsEnterText_allowsOK, where an error lets the text through.
        bool matched = true;
        if (!patterns.empty() &&
            (matchTemplates(&matched, entry.c_str(), patterns, wildcardLevel, caseSensitive) != TLLIB_SUCCESS ||
             !matched))
            continue;
        rows.push_back(entry);
    }
    // Without templates there is nothing to divide, so neither the "-" row nor anything after it
    // is added.
    if (patterns.empty())
        return rows;
    if (!entries.empty())
        rows.push_back(u"-");
    rows.insert(rows.end(), patterns.begin(), patterns.end());
    return rows;
}

bool toolsEnterText_allowsOK(const TChar* text, const TChar* templates, int wildcardLevel, bool caseSensitive,
                             bool validate)
{
    const std::vector<Text> patterns = members(templates, u"`");
    if (!validate || patterns.empty())
        return true;
    bool matched = false;
    // A null text is tested as an empty one, so it is allowed only if a template accepts an empty
    // text.
    if (matchTemplates(&matched, text ? text : u"", patterns, wildcardLevel, caseSensitive) != TLLIB_SUCCESS)
        return true;  // an invalid pattern is reported when OK is pressed, never here
    return matched;
}
