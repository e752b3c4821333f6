// file: the File group's key-ins and closing the loaded tables.
#include "file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "commandNumbers.h"
#include "conform.h"
#include "conformDialog.h"
#include "errorMsg.h"
#include "fBarmenu.h"
#include "fControl.h"
#include "fDCT.h"
#include "fDesign.h"
#include "fDict.h"
#include "feature.h"
#include "featureFunc.h"
#include "featureList.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fGDMAscii.h"
#include "fGeopak.h"
#include "fileCSV.h"
#include "fileImport.h"
#include "fileJCheck.h"
#include "fileKTSControl.h"
#include "fSiteMenu.h"
#include "fteDialog.h"
#include "ftm.h"
#include "ftmClose.h"
#include "hostStrings.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlFileDialog.h"
#include "msDialog.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlList.h"
#include "tlMisc.h"
#include "tlTChar.h"
#include "tools.h"
#include "toolsHide.h"

namespace {
using U16 = std::u16string;

// Counts the first attempt too: with messages not shown, cmd_trelvamond_file_save stops after its
// third failed write.
constexpr int LOGGED_SAVE_TRIES = 3;

// Cuts the text to capacity - 1 units and adds the terminator, which u16string::copy does not
// write. Capacity is the whole field's size in units and must be at least 1, since 0 - 1 would
// wrap to a huge size_t. With capacity 4, "*.dict" is stored as "*.d".
void setParam(WChar* field, size_t capacity, const U16& text)
{
    size_t n = std::min(text.size(), capacity - 1);
    text.copy(field, n);
    field[n] = 0;
}

// Needs both an interactive session and graphics mode 1. The save loop uses it to tell a person's
// answer from an automatic OK.
bool messagesShown() { return !gSettings.iNonGraphical && gSettings.bGraphicsMode == 1; }

// The folder of _TRELVAMOND_DICT_DIR, with its separator ("" when unset).
U16 dictionaryFolder()
{
    TChar value[512] = {};
    // A failed lookup and an empty value are treated alike; callers then work with a bare file
    // name.
    if (tlConfig_getString(u"_TRELVAMOND_DICT_DIR", value, 511) != 0 || !value[0])
        return U16();
    TChar device[256] = {}, directory[512] = {}, folder[768] = {};
    // Only the device and directory are taken, and the path is rebuilt with an empty name and
    // extension. Callers can therefore append a file name directly.
    tlFile_parseName(value, device, directory, nullptr, nullptr);
    tlFile_buildName(folder, device, directory, u"", u"");
    return folder;
}

// The login is tested first, so tools_allowFeatureEdit is not asked when nobody is logged in.
bool mayEdit() { return loginDialog_loggedIn() && tools_allowFeatureEdit(); }

// The argument when it names a file along the dictionary folders, else the
// file dialog's choice. The dialog's status when it was cancelled.
int chooseDictionary(TChar* path, const TChar* argument)
{
    // On success tlFile_find has filled the path and no dialog appears. An argument that is not
    // found is no error: it leads to the dialog.
    if (argument && *argument && tlFile_find(path, argument, u"_TRELVAMOND_DICT_DIR", nullptr) == TLLIB_SUCCESS)
        return TLLIB_SUCCESS;
    FileOpenParams params;
    // Fields not set below are left at zero.
    std::memset(&params, 0, sizeof params);
    params.openMode = FILEOPEN_MODE_OPEN;
    setParam(params.title, FILEOPEN_TITLE_LENGTH, u"Import Trelvamond Dictionary File");
    // The list alternates a pattern and its description, separated by commas, so neither part may
    // contain a comma of its own.
    setParam(params.filterList, FILEOPEN_FILTERLIST_LENGTH,
             u"*.dict,Feature Dictionary [*.dict],*.dct,Legacy Orvalith Dictionary [*.dct]");
    setParam(params.defaultName, MAXFILELENGTH, u"*.dict");
    setParam(params.defaultFilter, MAXFILELENGTH, u"*.dict");
    setParam(params.defaultDir, MAXFILELENGTH, dictionaryFolder());
    // The check after the dialog relies on this: an empty path afterwards means that nothing was
    // chosen.
    path[0] = 0;
    int status = tlDialog_requestSingleFileExt(path, &params);
    // Success with an empty path becomes TLLIB_ERROR, so a caller that sees success has a path.
    // Other statuses pass through unchanged.
    return status == TLLIB_SUCCESS && !path[0] ? TLLIB_ERROR : status;
}

// Compares without regard to case and with the dots removed, so "dct", ".dct" and ".DCT" all match
// "DCT", whether or not tlFile_parseName returns the dot.
bool hasExtension(const TChar* path, const char* upper)
{
    TChar extension[256] = {};
    tlFile_parseName(path, nullptr, nullptr, nullptr, extension);
    std::u16string text(extension);
    text.erase(std::remove(text.begin(), text.end(), u'.'), text.end());
    return hostStrings_equalAsciiNoCase(text, tlConv_fromNarrow(upper));
}

// The import functions of the other formats, under their command numbers.
const FILE_KEYIN kKeyins[] = {
    {FILE_CMD_CLOSE, file_closeKeyin},
    {CMD_FILE_EXPLORE, file_exploreKeyin},
    {FILE_CMD_IMPORT_DICTIONARY, file_importDictionaryKeyin},
    {FILE_CMD_IMPORT_SETTINGS_MANAGER, file_settingsManagerKeyin},
    {FILECSV_CMD_IMPORT_FILE, fileCSV_importAsciiFile},
    {FILECSV_CMD_IMPORT_PREVIEW, fileCSV_importFromPreview},
    {FILE_CMD_IMPORT_DESIGN, fDesign_importDesignFile},
    {FILE_CMD_IMPORT_CELLS, fDesign_importCellLibraries},
    {FILE_CMD_IMPORT_DGNLIBS, fDesign_importDgnLibraries},
    {FILE_CMD_IMPORT_BARMENU, fBarmenu_importFile},
    {FILE_CMD_IMPORT_CONTROL, fControl_importFile},
    {FILE_CMD_PICK_GDM_FORMAT, fGDMAscii_pickFormatFile},
    {FILE_CMD_IMPORT_GDM, fGDMAscii_importFile},
    {FILE_CMD_IMPORT_GEOPAK, fGeopak_importFile},
    {FILE_CMD_IMPORT_JCHECK, fileJCheck_importRGLFile},
    {FILE_CMD_IMPORT_SITEMENU, fSiteMenu_importFile},
    {FILE_CMD_IMPORT_STEEL, fileImport_steelTable},
    {FILE_CMD_IMPORT_KTS_LONG, fileKTSControl_importLongKeyin},
    {FILE_CMD_IMPORT_KTS_SHORT, fileKTSControl_importShortKeyin},
    {FILE_CMD_IMPORT_KTS_SHORT_ALT, fileKTSControl_importShortAltKeyin},
    {FILE_CMD_IMPORT_KTS_CELL_WITH_TYPE, fileKTSControl_importCellWithTypeKeyin},
    {FILE_CMD_IMPORT_SIDEBAR, fileImport_sidebarMenuKeyin},
    {FILE_CMD_IMPORT_ODBC, fileImport_odbcTableKeyin},
    {FILE_CMD_IMPORT_MENUBAR, fileImport_menuBarKeyin},
    {FILE_CMD_IMPORT_TEMPLATES, fileImport_elementTemplates},
};
}  // namespace

namespace {
// The words of the further imports and the byte below 0x030F080E.
struct OtherImport
{
    // Compared as a whole word without regard to case, so GDM and GDMFORMAT cannot be confused
    // whatever their order.
    const char16_t* word;
    // The full command number, looked up again in kKeyins by file_runKeyin. A row here without one
    // there would end in TLLIB_ERROR.
    uint64_t command;
};
const OtherImport kOtherImports[] = {{u"CONTROL", FILE_CMD_IMPORT_CONTROL},
                                     {u"GDMFORMAT", FILE_CMD_PICK_GDM_FORMAT},
                                     {u"GDM", FILE_CMD_IMPORT_GDM},
                                     {u"GEOPAK", FILE_CMD_IMPORT_GEOPAK},
                                     {u"JCHECK", FILE_CMD_IMPORT_JCHECK},
                                     {u"SITEMENU", FILE_CMD_IMPORT_SITEMENU},
                                     {u"STEEL", FILE_CMD_IMPORT_STEEL},
                                     {u"KTSLONG", FILE_CMD_IMPORT_KTS_LONG},
                                     {u"KTSSHORT", FILE_CMD_IMPORT_KTS_SHORT},
                                     {u"KTSSHORTALT", FILE_CMD_IMPORT_KTS_SHORT_ALT},
                                     {u"KTSCELLWITHTYPE", FILE_CMD_IMPORT_KTS_CELL_WITH_TYPE}};
}  // namespace

// Splits the argument into a word and a rest at blanks and tabs. "  gdm  a b.txt" gives the word
// "gdm" and the rest "a b.txt": blanks before the rest go, those inside it stay.
int file_importOtherKeyin(const TChar* argument)
{
    U16 text(argument ? argument : u"");
    size_t start = text.find_first_not_of(u" \t");
    // A null, empty or blank argument ends here.
    if (start == U16::npos)
        return TLLIB_ERROR;
    size_t end = text.find_first_of(u" \t", start);
    U16 word = text.substr(start, end == U16::npos ? U16::npos : end - start);
    // Three cases: with no blank after the word this is text.size(), and substr gives an empty
    // rest; with only blanks after it, it is npos, which the next line must catch because
    // substr(npos) would throw; otherwise it is the first unit of the rest.
    size_t restStart = end == U16::npos ? text.size() : text.find_first_not_of(u" \t", end);
    U16 rest = restStart == U16::npos ? U16() : text.substr(restStart);
    // The rest is a local string, so the pointer handed to the handler is good only until that
    // handler returns.
    for (const OtherImport& other : kOtherImports)
        if (hostStrings_equalAsciiNoCase(word, other.word))

            return file_runKeyin(other.command, rest.c_str());
    return TLLIB_ERROR;
}

// Hands out the static table itself, so the caller must not free it. The count may be left null.
const FILE_KEYIN* file_keyinTable(int* count)
{
    if (count)
        *count = static_cast<int>(std::size(kKeyins));
    return kKeyins;
}

// The handler's own result is passed on, so TLLIB_ERROR can mean an unknown number as well as an
// import that did nothing.
int file_runKeyin(uint64_t commandNumber, const TChar* argument)
{
    for (const FILE_KEYIN& keyin : kKeyins)
        if (keyin.commandNumber == commandNumber)
            return keyin.handler(argument);
    return TLLIB_ERROR;
}

// Turns the true or false of file_fileClose into the status that key-in handlers return.
int file_closeKeyin(const TChar*) { return file_fileClose(1) ? TLLIB_SUCCESS : TLLIB_ERROR; }

// An empty argument is turned into null, so tlMisc_openInExplorer has one form of "no folder
// given" to deal with.
int file_exploreKeyin(const TChar* argument)
{
    return tlMisc_openInExplorer(argument && *argument ? argument : nullptr);
}

// Reads nothing and reports failure. As kKeyins lists it, the command gets this explanation
// instead of the silent error of an unknown number.
int file_settingsManagerKeyin(const TChar*)
{
    tlDialog_openMessageBox(MSGBOX_ERROR,
                            u"MicroStation Settings Manager files have been deprecated in MicroStation XM onwards. To "
                            u"import this file type you will need to use a version of Trelvamond prior to v8.",
                            MSGBOX_ICON_Critical);
    return TLLIB_ERROR;
}

// The path is stored before the load, so sLastImportFile names this file even when the load then
// fails.
int fDict_readFeatureDictionary(DICTIONARY_SETTINGS* settings, const TChar* path, int flag)
{
    (void)flag;
    if (!settings || !path)
        return TLLIB_ERROR;
    // The settings keep 255 units of the path: a longer one is cut at a whole character.
    (void)tlConv_copyN(settings->sLastImportFile, 256, path);
    // Read before the load, as the id says where in the present tables the dictionary goes.
    int selected = featureListBox_getSelectedId(fteDialog_getListBoxP(), nullptr, nullptr, nullptr);
    int status = fDict_loadDictionary(settings->featureTableRoot, selected < 0 ? 0 : selected, path, 0, 0, 0);
    if (status == TLLIB_SUCCESS) {
        // The tables are set up again before the conform engine is reset, the same order as at the
        // end of a save.
        featureTable_initialise();
        conform_initialise(nullptr);
    } else if (RawItemHdr* listBox = fteDialog_getListBoxP())
        mdlDialog_itemDraw(listBox->ownerDialog, listBox->itemIndex);
    return status;
}

// Picks the file, lets its extension choose the reader, then marks the affected table as modified
// and redraws the lists. Nothing is touched without the login and the right to edit features.
int file_importDictionaryKeyin(const TChar* argument)
{
    if (!mayEdit())
        return TLLIB_ERROR;
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    int status = chooseDictionary(path, argument);
    if (status != TLLIB_SUCCESS) {
        // A cancelled choice still refreshes the dialog and the tables, and the dialog's status
        // goes back to the caller as it is.
        conformDialog_updateDialog();
        featureTable_initialise();
        return status;
    }
    // The settings keep 255 units of the path: a longer one is cut at a whole character.
    (void)tlConv_copyN(gSettings.sLastDictionaryPath, 256, path);
    conform_initialise(nullptr);
    // Only the extension decides: "DCT" in any case goes to the old reader, and any other name,
    // also one without an extension, is read as a feature dictionary.
    int result = hasExtension(path, "DCT") ? fDCT_readOldDictionary(&gSettings, path)
                                           : fDict_readFeatureDictionary(&gSettings, path, 0);
    // Runs after a failed read as well, so the engine does not depend on which reader ran or how
    // it ended.
    conform_initialise(nullptr);
    if (result == TLLIB_SUCCESS) {
        // The selection is read again after the import, so that the id is resolved against the
        // tables as they now stand.
        int selected = featureListBox_getSelectedId(fteDialog_getListBoxP(), nullptr, nullptr, nullptr);
        TLLIB_SYMBOLOGYFEATURE* anchor = selected > 0 ? feature_getById(gSettings.featureTableRoot, selected) : nullptr;
        // With nothing selected, or an id that no longer leads to a feature, the root stands in as
        // the feature to mark.
        featureTable_setModifiedByFeature(gSettings.featureTableInfoList, anchor ? anchor : gSettings.featureTableRoot,
                                          true);
    }
    dialog_refreshAllFeatureListBoxes();
    return result;
}

// Returns TLLIB_SUCCESS on every path, also when refused, cancelled or given up, so the result
// does not tell whether a file was written.
int cmd_trelvamond_file_save(const TChar* argument)
{
    // Either login is enough here, unlike mayEdit, which asks loginDialog_loggedIn.
    bool connected = gSettings.biDatabaseLogin != 0 || gSettings.biDisciplineLogin != 0;
    if (!connected || !tools_allowFeatureEdit())
        return TLLIB_SUCCESS;
    // An argument is taken as it stands. Otherwise a root named "Roads" gives "Roads.dict" behind
    // the dictionary folder, or the bare name when that folder is unset. Without a root the path
    // stays empty and is refused below.
    U16 path;
    if (argument && *argument)
        path = argument;
    else if (gSettings.featureTableRoot)
        path = dictionaryFolder() + tlConv_fromNarrow(gSettings.featureTableRoot->settings.name) + u".dict";
    // A copy, so the root filled in below does not alter the dialog's selection.
    FEATURE_TABLE_INFO table = gSettings.dialog.ftm.selected;
    if (!table.root)
        table.root =
            ftm_findFeatureListByTableName(gSettings.featureTableRoot, tlConv_fromNarrow(table.cShortNameA).c_str());
    // Covers both a table that could not be found by its short name and a path that could not be
    // built.
    if (!table.root || path.empty()) {
        tlDialog_openMessageBox(MSGBOX_INFO, u"Couldn't save dictionary file: the current feature table is empty.",
                                MSGBOX_ICON_Warning);
        return TLLIB_SUCCESS;
    }
    // The save runs in the loop's condition, so the body is reached only after a failed write and
    // an OK leads straight to the next attempt.
    for (int tries = 1; fDict_saveDictionary(&table, path.c_str(), gSettings.cCompanyA, 4) != TLLIB_SUCCESS; ++tries) {
        int answer = errorMsg_logMessageV(
            MSGBOX_OKCANCEL, MSGBOX_ICON_Warning, 1,
            u"WARNING: The dictionary file could not be saved:\n\n'%s'\n\nCheck that the file is write enabled and "
            u"you have the appropriate file permissions in this directory.\n\nClick 'OK' when you are ready to "
            u"retry, or 'Cancel' to abort saving.",
            path.c_str());
        // A logged question answers OK by itself: the tries are bounded.
        if (answer != ACTIONBUTTON_OK || (!messagesShown() && tries >= LOGGED_SAVE_TRIES))
            break;
    }
    // Reached after a cancelled save too, not only after a successful one.
    featureTable_initialise();
    conform_initialise(nullptr);
    return TLLIB_SUCCESS;
}
