// command: the top-level key-ins of the shell.
#include "command.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "conform.h"
#include "dialog.h"
#include "draft.h"
#include "errorMsg.h"
#include "fDict.h"
#include "feature.h"
#include "featureFunc.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFence.h"
#include "mdlInput.h"
#include "mdlModelRef.h"
#include "mdlModelRefIterator.h"
#include "msOutput.h"
#include "mdlSystemTask.h"
#include "tlConfig.h"
#include "tlDgnFile.h"
#include "tlDgnModel.h"
#include "tlFile.h"
#include "tlMisc.h"
#include "tlSelect.h"
#include "tlTChar.h"
#include "tlView.h"
#include "elementRef.h"
#include "toolsDisplay.h"

namespace {
constexpr UInt32 CMD_RUNPROGRAM = 0x03060000;

const TChar* const START_FAILED = u"WARNING: Command:\n '%s'\nfailed to start.";

// Decimal number of the argument; false for an empty or non-numeric text.
bool parseNumber(const TChar* text, UInt64* value)
{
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
    mdlModelRefIterator_free(&iterator);
}

// Selects the element and windows the conform view to it (the element or
// its whole descriptor).
void selectAndWindow(UInt32 filePos, DgnModelRef* model, bool wholeDescriptor)
{
    tlSelect_addElement(filePos, model, true);
    const CONFORM_DIALOG_SETTINGS& conform = gSettings.dialog.conform;
    double margin = toolsDisplay_getZoomFactor(conform.dZoomFactor);
    if (wholeDescriptor) {
        MSElementDescr* descriptor = nullptr;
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
    forEachModel([&](DgnModelRef* model) {
        MSElement element;
        if (mdlElement_read(&element, model, UInt32(position)) != SUCCESS)
            return false;
        selectAndWindow(UInt32(position), model, wholeDescriptor);
        return true;
    });
    return 0;
}

int setAllFolders(bool open)
{
    TLLIB_SYMBOLOGYFEATURE* root = gSettings.featureTableRoot;
    if (!root)
        return 0;
    // Closing starts below a lone root so that its tables stay visible.
    TLLIB_SYMBOLOGYFEATURE* first = !open && !root->next && root->firstChild ? root->firstChild : root;
    featureTable_modifyFeaturesByFlag(first, featureFunc_setFolderOpen, open ? 1 : 0, false, FEATURE_FLAG_GROUP);
    dialog_refreshAllFeatureListBoxes();
    return 0;
}

// Words at blanks, double quotes grouping (and dropped).
std::vector<std::u16string> splitWords(const std::u16string& text)
{
    std::vector<std::u16string> words;
    std::u16string word;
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
    if (any)
        words.push_back(word);
    return words;
}

std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::u16string narrowToWide(const char* text)
{
    TChar out[512] = {};
    tlTChar_frommbs(out, text, 511);
    return out;
}

// The program's local copy in the login's "Launch" folder, taken again when
// its bytes differ from the program's; empty when it cannot be made.
std::filesystem::path localCopy(const std::filesystem::path& program)
{
    TChar cache[512] = {};
    fDict_getCachePath(cache, narrowToWide(gSettings.cStandardA).c_str(), narrowToWide(gSettings.cDatabaseNameA).c_str(),
                       narrowToWide(gSettings.Discipline).c_str(), gSettings.Type, nullptr, nullptr, true);
    if (!cache[0])
        return {};
    std::filesystem::path folder = std::filesystem::path(std::u16string(cache)) / "Launch";
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    std::filesystem::path copy = folder / program.filename();
    if (std::filesystem::exists(copy, error) && fileBytes(copy) == fileBytes(program))
        return copy;
    if (!std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing, error))
        return {};
    return copy;
}

int runProgram(const TChar* unparsed, bool wait)
{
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
    conform_initialise(nullptr);
    return 0;
}

int cmd_trelvamond_runscript(const TChar* unparsed)
{
    TChar found[1024] = {};
    if (!unparsed || tlFile_find(found, unparsed, u"_TRELVAMOND_SCRIPTS_DIR", nullptr) != 0) {
        errorMsg_logInfoV(u"WARNING: Could not find script file:\n '%s' to launch.\n\nCheck that the configuration "
                          u"variable 'Trelvamond_SCRIPTS' has been set correctly, and that the file exists in this "
                          u"directory.",
                          unparsed ? unparsed : u"");
        return 0;
    }
    // One quoted argument: a path that holds a quote cannot be passed whole.
    if (std::u16string(found).find(u'"') != std::u16string::npos) {
        errorMsg_logInfoV(START_FAILED, found);
        return 0;
    }
    TChar keyin[1100] = {};
    tlTChar_snprintf(keyin, 1099, u"DOS \"%s\"", found);
    mdlInput_sendKeyin(keyin, 1, INPUTQ_EOQ, nullptr);
    return 0;
}

int cmd_trelvamond_runprogram(const TChar* unparsed) { return runProgram(unparsed, false); }

int cmd_trelvamond_runprogramwait(const TChar* unparsed) { return runProgram(unparsed, true); }

int command_startExternalProgram(const TChar* unparsed)
{
    if (!unparsed || !unparsed[0])
        return 0;
    TChar expanded[1024] = {};
    if (tlConfig_expandN(expanded, unparsed, 1023) != 0 || !expanded[0])
        return 0;
    if (tlMisc_startExternalApplication(expanded, nullptr, false, false, false) != 0) {
        TChar text[1200] = {};
        tlTChar_snprintf(text, 1199, START_FAILED, expanded);
        errorMsg_logInfoSmall(text);
    }
    return 0;
}

int cmd_trelvamond_featurekeyin(const TChar* unparsed)
{
    UInt64 id = 0;
    if (!parseNumber(unparsed, &id) || id == 0 || id > 0x7fffffff)
        return 0;
    TLLIB_SYMBOLOGYFEATURE* feature = feature_getById(gSettings.featureTableRoot, int(id));
    if (!feature)
        return 0;
    std::vector<TChar> keyin(sizeof(feature->settings.keyin) + 1);
    tlTChar_frommbs(keyin.data(), feature->settings.keyin, keyin.size());
    draft_callFeatureKeyin(keyin.data(), int(id));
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
    TChar path[1024] = {};
    if (!variableName || tlConfig_getString(variableName, path, 1023) != 0) {
        if (warn)
            errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                                 u"WARNING: The required configuration variable: '%s' has not been defined.\n\nCheck "
                                 u"that Trelvamond has been installed correctly. You may need to reinstall the "
                                 u"application.",
                                 variableName ? variableName : u"");
        return TLLIB_ERROR;
    }
    if (!tlFile_exists(path)) {
        if (warn)
            errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                                 u"WARNING: Couldn't find file:\n '%s'\ndefined by configuration variable: "
                                 u"'%s'.\n\nCheck that this path is correct and that the file has not been moved "
                                 u"or deleted.",
                                 path, variableName);
        return TLLIB_ERROR;
    }
    for (const TChar* name : {u"TRELVAMOND_INSTALL_DIR", u"_TRELVAMOND_DICT_DIR", u"_TRELVAMOND_SCRIPTS_DIR",
                              u"_TRELVAMOND_DOWNLOAD_DICT_FILE"})
        tlConfig_setEnvDir(name);
    std::u16string quoted = u"\"" + std::u16string(path) + u"\"";
    mdlDialog_cmdNumberQueue(false, CMD_RUNPROGRAM, quoted.c_str(), CMDQUEUE_ALL_TASKS);
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_launchprogram(const TChar* unparsed)
{
    if (!unparsed || !unparsed[0])
        return 0;
    TChar expanded[1024] = {};
    if (tlConfig_expandN(expanded, unparsed, 1023) != 0)
        tlTChar_snprintf(expanded, 1023, u"%s", unparsed);
    std::vector<std::u16string> words = splitWords(expanded);
    if (words.empty() || !tlFile_exists(words[0].c_str())) {
        TChar text[1200] = {};
        tlTChar_snprintf(text, 1199, u"WARNING: Couldn't run program:\n '%s'\n\nThe file path could not be found.",
                         words.empty() ? expanded : words[0].c_str());
        errorMsg_logInfoSmall(text);
        return 0;
    }
    std::filesystem::path copy = localCopy(std::filesystem::path(words[0]));
    if (copy.empty())
        return 0;
    std::u16string line = u"\"" + copy.u16string() + u"\"";
    for (size_t i = 1; i < words.size(); ++i)
        line += u" \"" + words[i] + u"\"";
    mdlDialog_cmdNumberQueue(false, CMD_RUNPROGRAM, line.c_str(), CMDQUEUE_ALL_TASKS);
    return 0;
}
