// command: the top-level key-ins of the shell.
#include "command.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commandNumbers.h"
#include "conform.h"
#include "conformDialog.h"
#include "dialog.h"
#include "draft.h"
#include "draftTypes.h"
#include "elementRef.h"
#include "errorMsg.h"
#include "externalProgram.h"
#include "feature.h"
#include "featureCache.h"
#include "featureFunc.h"
#include "featureListBox.h"
#include "featureSettings.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFence.h"
#include "mdlFile.h"
#include "mdlFileDialog.h"
#include "mdlInput.h"
#include "mdlModelRef.h"
#include "mdlModelRefIterator.h"
#include "mdlState.h"
#include "mdlSystemTask.h"
#include "mdlView.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msOutput.h"
#include "msTcb.h"
#include "msValueDescr.h"
#include "serverSetup.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDgnModel.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlLevel.h"
#include "tlLevelSelection.h"
#include "tlListBox.h"
#include "tlMisc.h"
#include "tlSelect.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlTCharPath.h"
#include "tlView.h"
#include "toolsDisplay.h"
#include "toolsFeature.h"

namespace {

// Decimal number of the argument; false for an empty or non-numeric text.
bool parseNumber(const TChar* text, UInt64* value)
{
    // Leading blanks and tabs are skipped and reading stops at the first character that is not a
    // digit: "  42 x" gives 42, while "-5" and "x42" give false. On false *value keeps what it
    // held, so callers must test the result first.
    if (!text)
        return false;
    while (*text == u' ' || *text == u'\t')
        ++text;
    if (*text < u'0' || *text > u'9')
        return false;
    UInt64 number = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text)
        number = number * 10 + UInt64(*text - u'0');
    *value = number;
    return true;
}

// The active model and its references in walking order.
template <typename Visit>
void forEachModel(Visit visit)
{
    // The visitor returns true to end the walk and false to go on to the next model. With no
    // active model, or when the iterator cannot be created, it is not called at all.
    DgnModelRef* active = tlDgnFile_getActiveModel();
    if (!active)
        return;
    ModelRefIterator* iterator = nullptr;
    if (mdlModelRefIterator_create(&iterator, active, MRITERATE_Root | MRITERATE_PrimaryChildRefs | MRITERATE_ChildRefs,
                                   -1) != SUCCESS)
        return;
    for (DgnModelRef* model = mdlModelRefIterator_getFirst(iterator); model;
         model = mdlModelRefIterator_getNext(iterator))
        if (visit(model))
            break;
    // The break above leaves just the loop, so the iterator is freed after an early stop as well.
    mdlModelRefIterator_free(&iterator);
}

// Selects the element and windows the conform view to it (the element or
// its whole descriptor).
void selectAndWindow(UInt32 filePos, DgnModelRef* model, bool wholeDescriptor)
{
    // The element joins the selection before it is read for windowing, so a failed read leaves it
    // selected with the view unmoved.
    tlSelect_addElement(filePos, model, true);
    const CONFORM_DIALOG_SETTINGS& conform = gSettings.dialog.conform;
    double margin = toolsDisplay_getZoomFactor(conform.dZoomFactor);
    if (wholeDescriptor) {
        MSElementDescr* descriptor = nullptr;
        // The two reads report differently: this one succeeds with a non-zero result,
        // mdlElement_read below with SUCCESS. The descriptor chain is allocated by the read and
        // has to be freed here once the view is set.
        if (mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr)) {
            tlView_windowElmDescrP(descriptor, margin, conform.dMinimumRange, conform.iWindow, model);
            mdlElmdscr_freeAll(&descriptor);
        }
        return;
    }
    MSElement element;
    if (mdlElement_read(&element, model, filePos) == SUCCESS)
        tlView_windowElement(&element, margin, conform.dMinimumRange, conform.iWindow);
}

int selectByFilePos(const TChar* unparsed, bool wholeDescriptor)
{
    UInt64 position = 0;
    if (!parseNumber(unparsed, &position))
        return 0;
    // The walk ends at the first model where the read succeeds. A file position can be in use in
    // several models, so the walking order decides which element is selected.
    forEachModel([&](DgnModelRef* model) {
        MSElement element;
        if (mdlElement_read(&element, model, UInt32(position)) != SUCCESS)
            return false;
        selectAndWindow(UInt32(position), model, wholeDescriptor);
        return true;
    });
    return 0;
}

// Both folder key-ins end here. With one root that has children, closing starts at its first child
// and the root stays open; with two roots side by side it starts at the first root. Opening starts
// at the root in either case.
int setAllFolders(bool open)
{
    TLLIB_SYMBOLOGYFEATURE* root = gSettings.featureTableRoot;
    if (!root)
        return 0;
    // Closing starts below a lone root so that its tables stay visible.
    TLLIB_SYMBOLOGYFEATURE* first = !open && !root->next && root->firstChild ? root->firstChild : root;
    // The callback receives 1 to open and 0 to close. The lists are refreshed afterwards so that
    // they show the new state.
    featureTable_modifyFeaturesByFlag(first, featureFunc_setFolderOpen, open ? 1 : 0, false, FEATURE_FLAG_GROUP);
    dialog_refreshAllFeatureListBoxes();
    return 0;
}

// Words at blanks, double quotes grouping (and dropped).
std::vector<std::u16string> splitWords(const std::u16string& text)
{
    std::vector<std::u16string> words;
    std::u16string word;
    // "any" records that a word has begun, even if it has no characters yet. That keeps an empty
    // quoted argument: a "b c" "" gives three words, a, b c and an empty one, while a run of
    // blanks adds none.
    bool quoted = false, any = false;
    for (char16_t c : text) {
        if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if ((c == u' ' || c == u'\t') && !quoted) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    // The last word has no blank after it to close it, so it is added here; an unclosed quote thus
    // runs to the end of the text.
    if (any)
        words.push_back(word);
    return words;
}

std::string fileBytes(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are on the disk, which a byte comparison needs. A file
    // that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The program's local copy in the login's "Launch" folder, taken again when
// the program is newer or of another size (serverSetup_compareFileInfo) and
// its bytes differ; empty when it cannot be made.
std::filesystem::path localCopy(const std::filesystem::path& program)
{
    // The buffer starts zeroed so that an empty first character below means that no cache path was
    // delivered.
    TChar cache[512] = {};
    fDict_getCachePath(cache, tlConv_fromNarrow(gSettings.cStandardA).c_str(),
                       tlConv_fromNarrow(gSettings.cDatabaseNameA).c_str(),
                       tlConv_fromNarrow(gSettings.Discipline).c_str(), gSettings.Type, nullptr, nullptr, true);
    // The folder's text may use "\" as its separator: the folders on the
    // disk are those of its system path.
    std::string system;
    if (!cache[0] || mdlFile_getSystemPath(system, cache) != SUCCESS)
        return {};
    std::filesystem::path folder = std::filesystem::path(system) / "Launch";
    // The calls that take this error code report through it instead of throwing. A folder that
    // could not be made is not tested for here; it shows up when the copy below fails.
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    std::filesystem::path copy = folder / program.filename();
    // The copy stays unless the program is newer or of another size, and
    // then only when its bytes are not the same.
    findfileinfo programInfo{}, copyInfo{};
    // The tests run from cheap to costly: both files must have file information, and their bytes
    // are read just when that information calls for a new copy. A missing copy fails the second
    // test and goes straight to copying.
    if (tlFile_getInfo(program.u16string().c_str(), &programInfo) &&
        tlFile_getInfo(copy.u16string().c_str(), &copyInfo) &&
        (!serverSetup_compareFileInfo(&programInfo, &copyInfo) || fileBytes(copy) == fileBytes(program)))
        return copy;
    // An outdated copy may already be there under the same name; without overwrite_existing the
    // call would fail on it.
    if (!std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing, error))
        return {};
    return copy;
}

int runProgram(const TChar* unparsed, bool wait)
{
    // A failure is reported just when the starter also filled in a text, so an empty box does not
    // appear. The key-in's result is 0 either way.
    TChar message[512] = {};
    if (tlMisc_runProgram(unparsed, wait, message) != 0 && message[0])
        errorMsg_logInfoSmall(message);
    return 0;
}
}  // namespace

int cmd_trelvamond_unload(const TChar*)
{
    mdlDialog_cmdNumberQueue(false, HOSTCMD_UnloadApplication, mdlSystem_getCurrTaskID(), CMDQUEUE_ALL_TASKS);
    return 0;
}

int cmd_trelvamond_setfencetoggle(const TChar*)
{
    if (mdlFence_isDefined())
        mdlOutput_printf(MSG_FIELD_Status, u" ");
    else if (gSettings.dialog.conform.iClipFence)
        mdlOutput_printf(MSG_FIELD_Status, u"WARNING: the clipping fence has been cleared.");
    // The engine is initialised again whether or not a fence exists and whether or not a message
    // was shown.
    conform_initialise(nullptr);
    return 0;
}

int cmd_trelvamond_runscript(const TChar* unparsed)
{
    TChar found[1024] = {};
    // The null test comes first, so the search is not started without a name. A non-zero result of
    // the search means not found.
    if (!unparsed || tlFile_find(found, unparsed, u"_TRELVAMOND_SCRIPTS_DIR", nullptr) != 0) {
        errorMsg_logInfoV(u"WARNING: Could not find script file:\n '%s' to launch.\n\nCheck that the configuration "
                          u"variable 'Trelvamond_SCRIPTS' has been set correctly, and that the file exists in this "
                          u"directory.",
                          unparsed ? unparsed : u"");
        return 0;
    }
    // One quoted argument: a path that holds a quote cannot be passed whole.
    if (std::u16string(found).find(u'"') != std::u16string::npos) {
        errorMsg_logInfoV(EXTERNALPROGRAM_START_FAILED, found);
        return 0;
    }
    TChar keyin[1100] = {};
    // The longest path that fits in found has 1023 characters; with DOS, a blank and two quotes
    // that makes 1029, which fits the key-in buffer.
    tlTChar_snprintf(keyin, 1099, u"DOS \"%s\"", found);
    mdlInput_sendKeyin(keyin, 1, INPUTQ_EOQ, nullptr);
    return 0;
}

int command_runProgram(const TChar* unparsed) { return runProgram(unparsed, false); }

int cmd_trelvamond_runprogram(const TChar* unparsed) { return command_runProgram(unparsed); }

int cmd_trelvamond_runprogramwait(const TChar* unparsed) { return runProgram(unparsed, true); }

int command_startExternalProgram(const TChar* unparsed) { return externalProgram_start(unparsed); }

int cmd_trelvamond_featurekeyin(const TChar* unparsed)
{
    UInt64 id = 0;
    // The lookup takes an int, so the id must lie between 1 and 0x7fffffff before it is cast; a
    // larger number would change its value in the cast.
    if (!parseNumber(unparsed, &id) || id == 0 || id > 0x7fffffff)
        return 0;
    TLLIB_SYMBOLOGYFEATURE* feature = feature_getById(gSettings.featureTableRoot, int(id));
    if (!feature)
        return 0;
    // The key-in text sits in a fixed-size field, so the field's size goes along to bound the
    // conversion. sizeof gives that size just as long as the member is an array and not a pointer.
    std::u16string keyin = tlConv_fromNarrowField(feature->settings.keyin, sizeof feature->settings.keyin);
    // The key-ins are sent first and the remaining settings of the same feature applied after
    // them.
    draft_callFeatureKeyin(keyin.c_str(), int(id));
    draft_setNonKeyinSettings(&feature->settings);
    return 0;
}

int cmd_trelvamond_select_filepos(const TChar* unparsed) { return selectByFilePos(unparsed, false); }

int cmd_trelvamond_select_fileposdescr(const TChar* unparsed) { return selectByFilePos(unparsed, true); }

int cmd_trelvamond_select_id(const TChar* unparsed)
{
    UInt64 id = 0;
    if (!parseNumber(unparsed, &id))
        return 0;
    // Ids are looked up model by model; a reference without a loaded DgnModel is passed over like
    // one that lacks the element. The element found is turned into its file position, so that
    // selecting and windowing work as for the file position key-ins.
    forEachModel([&](DgnModelRef* model) {
        DgnModel* dgnModel = mdlModelRef_getDgnModel(model);
        ElementRef ref = dgnModel ? tlDgnModel_findElemByID(dgnModel, id) : nullptr;
        if (!ref)
            return false;
        selectAndWindow(elementRef_getFilePos(ref), model, false);
        return true;
    });
    return 0;
}

int cmd_trelvamond_settings_closefolders(const TChar*) { return setAllFolders(false); }

int cmd_trelvamond_settings_openfolders(const TChar*) { return setAllFolders(true); }

int command_runFileFromConfig(const TChar* variableName, bool warn, bool /*folder*/)
{
    return externalProgram_runFileFromConfig(variableName, warn);
}

int cmd_trelvamond_launchprogram(const TChar* unparsed)
{
    if (!unparsed || !unparsed[0])
        return 0;
    TChar expanded[1024] = {};
    // When the expansion fails, the argument is used as typed, so a plain path still works.
    if (tlConfig_expandN(expanded, unparsed, 1023) != 0)
        tlTChar_snprintf(expanded, 1023, u"%s", unparsed);
    std::vector<std::u16string> words = splitWords(expanded);
    // Just the first word has to be an existing file; the words after it are passed on unchecked.
    // An argument of blanks alone gives no words, and the warning then shows the expanded text.
    if (words.empty() || !tlFile_exists(words[0].c_str())) {
        TChar text[1200] = {};
        tlTChar_snprintf(text, 1199, u"WARNING: Couldn't run program:\n '%s'\n\nThe file path could not be found.",
                         words.empty() ? expanded : words[0].c_str());
        errorMsg_logInfoSmall(text);
        return 0;
    }
    std::filesystem::path copy = localCopy(tlTCharPath_fromText(words[0]));
    // Without a local copy nothing is started; the program is not run from its original place
    // instead.
    if (copy.empty())
        return 0;
    std::u16string line = u"\"" + tlTCharPath_toText(copy) + u"\"";
    // Word 0 is the original program and has been replaced by the copy, so the arguments start at
    // 1. They are quoted again because splitWords dropped their quotes: x.exe one "two three"
    // becomes the quoted copy, "one" and "two three".
    for (size_t i = 1; i < words.size(); ++i)
        line += u" \"" + words[i] + u"\"";
    mdlDialog_cmdNumberQueue(false, CMD_RUNPROGRAM, line.c_str(), CMDQUEUE_ALL_TASKS);
    return 0;
}

// ---- restart, levels, filters ----

namespace {

// Written by dialogHooks_filterText and read by the clear-filter key-in, this links the two across
// separate host calls.
struct CommandState
{
    int lastFilterDialogId = 0;
};

CommandState& commandState()
{
    static CommandState s;
    return s;
}

// An id of 0, the state before a filter was used, fails the first test and is not searched for.
bool isOpenDialog(int dialogId) { return dialogId > 0 && mdlDialog_find(dialogId, nullptr); }

void clearSelectorFilter(MSDialog* dialog)
{
    // The shared filter text is emptied before the item and the list are updated, since the
    // refresh has to work with the new text. The clear button comes last and stays enabled while a
    // filter mode is still set.
    toolsFeature_filterText()[0] = 0;
    tlDialog_itemSetValueChar(u"", dialog, TOOLSFEATURE_FILTER_TEXT, DITEM_Text);
    mdlDialog_itemsSynch(dialog);
    toolsFeature_refreshList(dialog);
    tlDialog_itemEnable(dialog, TOOLSFEATURE_CLEAR_FILTER, DITEM_PushButton,
                        gSettings.dialog.fte.stringFilter.iFilterMode != 0);
}

void clearDraftFilter(MSDialog* dialog)
{
    // The index goes straight into the settings array, so a dialog that is not a drafting dialog
    // has to be turned away here.
    int index = draftDialog_getIndex(dialog);
    if (index < 0 || index >= DRAFT_DIALOG_COUNT)
        return;
    gSettings.dialog.draft.dialog[index].cStringFilterA[0] = 0;
    tlDialog_itemSetValueChar(u"", dialog, TOOLSFEATURE_FILTER_MODE, DITEM_Text);
    dialog_refreshAllFeatureListBoxes();
}
}  // namespace

int cmd_trelvamond_restartcommand(const TChar*)
{
    mdlState_restartCurrentCommand();
    return 0;
}

bool command_isLevelDisplayed(const TChar* levelName)
{
    DgnModelRef* model = tlDgnFile_getActiveModel();
    UInt32 id = 0;
    // The tests run in this order so that the level lookup is reached just with a model and a
    // name; id counts as valid after TLLIB_SUCCESS alone.
    if (!model || !levelName || tlLevel_getIdFromName(&id, levelName, model, false, false) != TLLIB_SUCCESS)
        return false;
    return mdlView_getLevelDisplay(model, gSettings.dialog.conform.iWindow, id, 1);
}

int cmd_trelvamond_leveldisplayed(const TChar* unparsed)
{
    command_isLevelDisplayed(unparsed);
    return 0;
}

int command_lastFilterDialogId() { return commandState().lastFilterDialogId; }

int cmd_trelvamond_dialog_clearfilter(const TChar*)
{
    int dialogId = commandState().lastFilterDialogId;
    // The remembered dialog may have been closed since its filter was used, so it is looked up
    // anew each time and no pointer to it is kept.
    if (!isOpenDialog(dialogId))
        return 0;
    MSDialog* dialog = mdlDialog_find(dialogId, nullptr);
    // An id that is none of the three named here is taken for a drafting dialog; clearDraftFilter
    // does nothing if it is not one.
    if (dialogId == FTEDIALOG_ID)
        fteDialog_clearFilter();
    else if (dialogId == TOOLSFEATURE_DIALOG_ID)
        clearSelectorFilter(dialog);
    else if (dialogId == CONFORMDIALOG_ID)
        conformDialog_clearStringFilter(true);
    else
        clearDraftFilter(dialog);
    return 0;
}

int cmd_trelvamond_dialog_levellist_all(const TChar*)
{
    tlListBox_selectAll(dialog_getListBoxFromLevelList());
    return 0;
}

int cmd_trelvamond_dialog_levellist_none(const TChar*)
{
    tlListBox_selectNone(dialog_getListBoxFromLevelList());
    return 0;
}

int cmd_trelvamond_dialog_levellist_invert(const TChar*)
{
    tlListBox_selectInvert(dialog_getListBoxFromLevelList());
    return 0;
}

int cmd_trelvamond_dialog_levellist_displayed(const TChar*)
{
    // A missing model and a list that could not be created end in the same return, which leaves
    // the chooser's text as it was.
    DgnModelRef* model = tlDgnFile_getActiveModel();
    ListModel* levels = model ? tlLevel_createLevelList(model, 1, false, false, false, nullptr) : nullptr;
    if (!levels)
        return 0;
    std::u16string names;
    for (int row = 0; row < mdlListModel_getRowCount(levels); ++row) {
        ListCell* cell = mdlListModel_getCellAtIndexes(levels, row, 0);
        const WChar* name = nullptr;
        mdlListCell_getDisplayText(cell, &name);
        UInt32 id = 0;
        // Rows without a text, or whose text is not a level name in this model, are skipped.
        if (!name || tlLevel_getIdFromName(&id, name, model, false, false) != TLLIB_SUCCESS)
            continue;
        // This asks about the host's current view, unlike command_isLevelDisplayed, which uses the
        // conform window. The comma goes before every name but the first: A and B give "A,B".
        if (mdlView_getLevelDisplay(model, tcb->currentView, id, 1))
            names += (names.empty() ? u"" : u",") + std::u16string(name);
    }
    // The names were copied into a string of their own, so the list can be destroyed before they
    // are stored.
    mdlListModel_destroy(levels, true);
    tlTChar_copyN(dialog_getChooserState()->levelMap.text, names.c_str(), 511);
    // The text is stored even when the level map dialog is closed; an open one has to be
    // synchronised to show it.
    if (MSDialog* map = mdlDialog_find(DIALOGID_LEVEL_MAP, nullptr))
        mdlDialog_itemsSynch(map);
    return 0;
}

// ---- the configuration ----

int cmd_trelvamond_config_export(const TChar* unparsed)
{
    TChar filter[256] = u"*";
    if (unparsed && unparsed[0])
        tlTChar_copyN(filter, unparsed, 255);
    TChar path[MAXFILELENGTH] = {};
    // Cancel and an empty path both stop here, before anything is written.
    if (dialog_browseForAnyFile(path, u"*.cfg,Configuration File [*.cfg]", u"Export Current Configuration", nullptr,
                                FILEOPEN_MODE_CREATE, 0) != TLLIB_SUCCESS ||
        !path[0])
        return 0;
    // Non-zero means the export failed, and then no file is opened.
    if (tlConfig_outputSubset(path, filter, nullptr, TLSTRING_WILDCARD_LEVEL_EXTENDED, true, true, true) != 0)
        return 0;
    // The quotes keep a path with blanks together as one word of the command line.
    std::u16string quoted = u"\"" + std::u16string(path) + u"\"";
    mdlDialog_cmdNumberQueue(false, CMD_RUNPROGRAM, quoted.c_str(), CMDQUEUE_ALL_TASKS);
    return 0;
}

namespace {
// A variable of at most 257 characters; empty when not set.
std::u16string variable(const TChar* name)
{
    // An unset variable and one set to nothing both come back empty; callers that must tell them
    // apart ask isSet.
    TChar value[258] = {};
    if (tlConfig_getString(name, value, 257) != 0)
        return u"";
    return value;
}

bool isSet(const TChar* name) { return tlConfig_exists(name); }

bool beginsWith(const std::u16string& text, const std::u16string& start)
{
    // An empty start counts as no match, although each text begins with it. The comparison is
    // case-sensitive.
    return !start.empty() && text.compare(0, start.size(), start) == 0;
}

void addSwitch(std::u16string* line, const TChar* name, const std::u16string& value)
{
    *line += std::u16string(name) + u" \"" + value + u"\" ";
}
}  // namespace

std::u16string command_debugLaunchLine()
{
    if (!isSet(u"_ROOTDIR"))
        return u"";
    std::u16string program;
    // The product's own file name wins. Otherwise draft.exe is chosen just when _MSDRAFT is set
    // and _MICROSTATION is not; with both or neither set it is ustation.exe.
    if (isSet(u"_USTN_PRODUCT_FILEBASENAME"))
        program = variable(u"_USTN_PRODUCT_FILEBASENAME") + u".exe";
    else if (isSet(u"_MICROSTATION") || !isSet(u"_MSDRAFT"))
        program = u"ustation.exe";
    else
        program = u"draft.exe";
    // Folder and program name are joined without a separator, so the value of _ROOTDIR has to end
    // with one.
    std::u16string line = u"\"" + variable(u"_ROOTDIR") + program + u"\" ";

    // These flags keep the switches from competing: -wc rules out -wr, and either of them rules
    // out the -wp that names a project configuration file. The -wp with a project name is still
    // added beside them.
    bool configSwitch = false, rootSwitch = false;
    std::u16string config = variable(u"MS_CONFIG");
    if (!config.empty()) {
        addSwitch(&line, u"-wc", config);
        configSwitch = true;
    }
    if (isSet(u"_USTN_WORKSPACEROOT")) {
        std::u16string root = variable(u"_USTN_WORKSPACEROOT");
        // The root is passed just when it differs from the installed one; an equal root needs no
        // switch.
        if (isSet(u"_USTN_INSTALLED_WORKSPACEROOT") && variable(u"_USTN_INSTALLED_WORKSPACEROOT") != root &&
            !configSwitch) {
            addSwitch(&line, u"-wr", root);
            rootSwitch = true;
        }
        if (isSet(u"_USTN_PROJECTSROOT")) {
            std::u16string projects = variable(u"_USTN_PROJECTSROOT");
            if (!beginsWith(projects, root) && !configSwitch && !rootSwitch && isSet(u"_USTN_PROJECTCFG"))
                addSwitch(&line, u"-wp", variable(u"_USTN_PROJECTCFG"));
            else if (isSet(u"_USTN_PROJECTNAME"))
                addSwitch(&line, u"-wp", variable(u"_USTN_PROJECTNAME"));
        }
    }
    if (isSet(u"_USTN_USER") && isSet(u"_USTN_USERCFG")) {
        std::u16string userConfig = variable(u"_USTN_USERCFG");
        // The same choice for the user: a configuration file outside the user folder is passed by
        // its path, one inside it by the user name.
        if (!beginsWith(userConfig, variable(u"_USTN_USER")))
            addSwitch(&line, u"-wu", userConfig);
        else if (isSet(u"_USTN_USERNAME"))
            addSwitch(&line, u"-wu", variable(u"_USTN_USERNAME"));
    }
    // The cut matches the 511 characters that the edit box's buffer in
    // cmd_trelvamond_config_debuglaunch can take.
    return tlConv_cutAt(line, 511);
}

int cmd_trelvamond_config_debuglaunch(const TChar*)
{
    std::u16string line = command_debugLaunchLine();
    if (line.empty())
        return 0;
    // The buffer serves both ways: it brings the proposed line into the box and holds the user's
    // text after OK.
    TChar entry[512] = {};
    tlTChar_copyN(entry, line.c_str(), 511);
    if (tlDialogMsgBox_textOKCancel(entry, nullptr, u"MicroStation Launch Parameters",
                                    u"Please ensure that the path to MicroStation is correct below, and that the "
                                    u"command line arguments match the same ones you use to launch MicroStation from "
                                    u"your desktop or Start Menu shortcut.",
                                    u"Target:", nullptr, nullptr, nullptr, nullptr, nullptr,
                                    TLDIALOG_MSGBOX_ICON_WARNING) != ACTIONBUTTON_OK)
        return 0;
    std::u16string command = entry;
    // The proposed line ends with a blank, but the user may have edited it away; without one,
    // -debug would run into the last argument.
    if (command.empty() || command.back() != u' ')
        command += u' ';
    command += u"-debug";
    if (tlMisc_runProgram(command.c_str(), true, nullptr) != TLLIB_SUCCESS)
        return 0;
    if (errorMsg_logMessage(u"The MicroStation debug log is currently being created. When the process is finished:\n"
                            u"1) Press any key to close the output window.\n2) Once the output is closed, click 'OK' "
                            u"to open the debug log in your default text editor, or click 'Cancel' to skip viewing "
                            u"the output file.",
                            MSGBOX_OKCANCEL, MSGBOX_ICON_Information, 1) != ACTIONBUTTON_OK)
        return 0;
    TChar log[MAXFILELENGTH] = {};
    // The log is looked for after the waiting run has ended and the user has pressed OK. If the
    // path cannot be expanded or the file is not there, nothing is opened.
    if (tlConfig_expandN(log, u"$(MS_TEMP)\\msdebug.txt", MAXFILELENGTH - 1) == 0 && tlFile_exists(log)) {
        std::u16string quoted = u"\"" + std::u16string(log) + u"\"";
        mdlDialog_cmdNumberQueue(false, CMD_STARTEXTERNALPROGRAM, quoted.c_str(), CMDQUEUE_ALL_TASKS);
    }
    return 0;
}

// ---- generic hooks ----

void dialogHooks_acceptItem(DialogItemMessage* message)
{
    // The flag is written for every message, so other types are expressly left as not understood.
    message->msgUnderstood =
        message->messageType == DITEM_MESSAGE_CREATE || message->messageType == DITEM_MESSAGE_DESTROY;
}

void dialogHooks_filterText(DialogItemMessage* message)
{
    // A button counts when it is released, not when it goes down.
    bool used = message->messageType == DITEM_MESSAGE_STATECHANGED ||
                (message->messageType == DITEM_MESSAGE_BUTTON && message->u.button.buttonTrans == BUTTONTRANS_UP);
    // Without a dialog the remembered id stays as it was, yet the message is still marked as
    // understood.
    if (used && message->db)
        commandState().lastFilterDialogId = message->db->dialogId;
    message->msgUnderstood = used;
}
