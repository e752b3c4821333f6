// standardKeyin: the standards key-ins.
#include "standardKeyin.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "commandNumbers.h"
#include "dialogIds.h"
#include "disciplineDialog.h"
#include "disciplineFile.h"
#include "disciplineKeyin.h"
#include "disciplines.h"
#include "errorMsg.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandTable.h"
#include "mdlFile.h"
#include "mdlFileDialog.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "mdlSystemDgnFile.h"
#include "msDialog.h"
#include "msListModel.h"
#include "standard.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlDialogMsgBoxItemIds.h"
#include "tlString.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "usersFunc.h"

namespace {

// The command is posted, not called: nothing comes back, so the functions below return their own
// status and cannot report how the connect, disconnect or new command went.
void queue(UInt64 command) { mdlDialog_cmdNumberQueue(false, mdlCommandNumber(command), nullptr, CMDQUEUE_ALL_TASKS); }

// The login is tested first, so the privilege bits of the profile are read only for a logged-in
// user. The bit test accepts a profile that has other privileges besides the administrator's.
bool allowed() { return loginDialog_loggedIn() && (gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR); }

// The standards folder as the settings hold it, and a standard's folder.
std::u16string standardsText() { return gSettings.sStandardsDir; }

// An empty result stands for both an empty text and a text that cannot be resolved. Callers must
// test empty() before they join anything to it.
std::filesystem::path systemPath(const std::u16string& text)
{
    std::string system;
    if (text.empty() || mdlFile_resolveSystemPath(system, text.c_str()) != SUCCESS)
        return {};
    return system;
}

// The setting is resolved anew at each call, so a changed standards folder takes effect without
// any cached path to reset.
std::filesystem::path standardsFolder() { return systemPath(standardsText()); }

std::filesystem::path standardFolder(const std::string& name)
{
    std::filesystem::path root = standardsFolder();
    // The root is tested before the join: an empty root joined with "ACME" would give the relative
    // path "ACME", and the create, rename and delete functions would then work in the current
    // directory.
    return root.empty() ? root : root / name;
}

// Case is ignored, so "acme" is the active standard when the setting holds "ACME". A null name is
// never active.
bool isActive(const char* name) { return name && tlStringMatch_cmpNoCaseA(name, gSettings.cStandardA) == 0; }

// Counts the regular files at every depth; sub-folders do not add to the count. The error-code
// overloads keep a missing folder from throwing: the loop then ends at once and the count is 0,
// which standard_delete takes as nothing to ask about.
int fileCount(const std::filesystem::path& folder)
{
    int count = 0;
    std::error_code ec;
    // An error while stepping ends the walk, and the count then covers the entries visited up to
    // there.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        count += it->is_regular_file(ec) ? 1 : 0;
    return count;
}

// Returns the button pressed, not a bool: callers compare it with ACTIONBUTTON_OK to go round
// again, and any other answer gives up.
int retryBox(const std::string& text)
{
    return mdlDialog_openMessageBox(MSGBOX_OKCANCEL, tlConv_fromNarrow(text).c_str(), MSGBOX_ICON_Critical);
}

// The name of the row selected in the open standards list; empty when none.
std::string selectedStandard()
{
    // The list is non-modal, so it may be closed by the time a command runs. It is therefore
    // looked up by its id each time and no pointer to it is kept.
    MSDialog* list = mdlDialog_find(TLDIALOG_MSGBOX_LISTNONMODAL, nullptr);
    DialogItem* item = list ? mdlDialog_itemGetByTypeAndId(list, DITEM_ListBox, TLDIALOG_MSGBOX_ITEM_LIST, 0) : nullptr;
    if (!item)
        return {};
    bool found = false;
    // Starting from row and column -1 asks for the first selected cell.
    int row = -1, column = -1;
    if (mdlDialog_listBoxGetNextSelection(&found, &row, &column, item->rawItemP) != SUCCESS || !found)
        return {};
    ListModel* model = mdlDialog_listBoxGetListModelP(item->rawItemP);
    const WChar* text = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, 0), &text);
    // The name is returned as a string of its own, so it stays valid when refreshList later
    // destroys the model the text came from.
    return tlConv_toNarrow(text);
}

// Rebuilds the open standards list with the name selected.
void refreshList(const std::string& selected)
{
    MSDialog* list = mdlDialog_find(TLDIALOG_MSGBOX_LISTNONMODAL, nullptr);
    DialogItem* item = list ? mdlDialog_itemGetByTypeAndId(list, DITEM_ListBox, TLDIALOG_MSGBOX_ITEM_LIST, 0) : nullptr;
    // With no list open there is nothing to rebuild, so the commands can call this without
    // checking first.
    if (!item)
        return;
    ListModel* model = nullptr;
    char name[256] = {};
    // The model builder may overwrite the name it is given with the first row's name. It works on
    // this copy, and the unchanged parameter is what the row search below compares with.
    tlString_copyNA(name, selected.c_str(), 255);
    // The new model is built before the old one is touched, so a failed build leaves the list box
    // with a valid model.
    if (standard_buildListModel(&model, gSettings.sStandardsDir, nullptr, name, nullptr) != TLLIB_SUCCESS)
        return;
    // The old model is fetched first, replaced next and destroyed last. Destroying it earlier
    // would leave the list box pointing at freed rows.
    ListModel* old = mdlDialog_listBoxGetListModelP(item->rawItemP);
    mdlDialog_listBoxSetListModelP(item->rawItemP, model, 1);
    if (old)
        mdlListModel_destroy(old, true);
    // Finds the row by name, ignoring case, then selects it and scrolls it to the top. After a
    // delete the name passed in is empty, so no folder's row matches and nothing is selected.
    for (int row = 0; row < mdlListModel_getRowCount(model); ++row) {
        const WChar* text = nullptr;
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, 0), &text);
        if (tlStringMatch_cmpNoCaseA(tlConv_toNarrow(text).c_str(), selected.c_str()) == 0) {
            mdlDialog_listBoxSelectCells(item->rawItemP, row, row, 0, 0, true, false);
            mdlDialog_listBoxSetTopRowRedraw(item->rawItemP, row, false);
        }
    }
}

void activate(const char* name)
{
    // The status is not looked at: the callers come here after a create or rename succeeded, and
    // both of those refuse a null or empty name, the one case standard_setActive rejects.
    standard_setActive(name);
    discipline_rereadConfigVariables();
}

std::u16string withSeparator(std::u16string folder)
{
    // Either slash counts as a separator: "D:/Data" becomes "D:/Data/", while "D:\Data\" stays as
    // it is. An empty folder stays empty, since a lone "/" would name the root directory.
    if (!folder.empty() && folder.back() != u'/' && folder.back() != u'\\')
        folder += u'/';
    return folder;
}

// The example dataset of the server copied into the server folder, its
// design copied to the user's design folder and opened when asked.
int importExampleDataset()
{
    TChar server[256] = {};
    // The limit of 255 leaves the last unit of the zeroed buffer as the terminator.
    tlConfig_getCfgVar(server, u"TRELVAMOND_SERVER_DIR", 255);
    std::u16string serverText = withSeparator(server);
    std::filesystem::path serverFolder = systemPath(serverText);
    std::u16string sampleText = serverText + u"Samples/Standards";
    std::filesystem::path samples = systemPath(sampleText);
    std::error_code ec;
    // The server folder is tested as well as the samples: without a server variable the sample
    // text would be the relative "Samples/Standards", which might exist by chance under the
    // current directory.
    if (serverFolder.empty() || samples.empty() || !std::filesystem::is_directory(samples, ec)) {
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"Trelvamond could not locate the sample dataset in location:\n '%s'\n\nCheck that "
                             u"Trelvamond has been correctly installed.",
                             sampleText.c_str());
        return TLLIB_ERROR;
    }
    // This counts the files of the source before the copy, so that an empty sample folder can be
    // treated as a failure below, although copying it raises no error.
    int copied = fileCount(samples);
    // The copy merges into an existing "Standards" folder: files of the same name are overwritten,
    // and other standards already there are left alone.
    std::filesystem::copy(samples, serverFolder / "Standards",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          ec);
    if (ec || copied == 0)
        return TLLIB_ERROR;
    int open = 1;
    // The answer is not tested, because the dataset is already in place and Cancel undoes nothing.
    // The box matters for its check box, which starts ticked and comes back in open.
    tlDialogMsgBox_promptOKCancel(&open, u"Trelvamond Example Dataset",
                                  u"The example dataset has been successfully imported.",
                                  u"Open the example design file", nullptr, nullptr, TLDIALOG_MSGBOX_ICON_INFORMATION);
    // The standard, the discipline and the configuration variable are set before the connect is
    // queued, so that the connect finds the new names.
    std::strcpy(gSettings.cStandardA, "Kelvra Software");
    std::strcpy(gSettings.Discipline, "Trelvamond Demo");
    mdlSystem_defineCfgVar(u"TRELVAMOND_STANDARD_NAME", u"Kelvra Software", CFGLEVEL_Application);
    queue(CMD_DATABASE_CONNECT);
    // The demo design goes to the user's design folder when both exist.
    std::filesystem::path demo = serverFolder / "Samples" / "Trelvamond Demo.dgn";
    TChar designs[256] = {};
    tlConfig_getCfgVar(designs, u"MS_DEF", 255);
    std::filesystem::path target = systemPath(designs);
    // The order of the conditions matters. The demo design is copied, over an earlier copy if
    // there is one, even when the user cleared the check box; open comes last and decides only
    // whether the copy is opened.
    if (std::filesystem::exists(demo, ec) && !target.empty() && std::filesystem::is_directory(target, ec) &&
        std::filesystem::copy_file(demo, target / demo.filename(), std::filesystem::copy_options::overwrite_existing,
                                   ec) &&
        open)
        mdlSystem_newDesignFile(withSeparator(designs).append(u"Trelvamond Demo.dgn").c_str());
    // A missing demo design or design folder does not count as a failure, since the standards
    // themselves were imported.
    return TLLIB_SUCCESS;
}

// A new standard named by the user and made active; false when refused.
bool newActiveStandard()
{
    char name[256] = {};
    // Cancel at the prompt stops before anything is created, and a failed create stops before the
    // name becomes active, so the active standard changes only once its folder exists.
    if (standard_promptForName(name, nullptr) != ACTIONBUTTON_OK || standard_create(name) != TLLIB_SUCCESS)
        return false;
    activate(name);
    return true;
}

// Option 2: a new standard filled from File DSNs, Access databases or
// dictionaries of an older installation.
int importOlderStandard()
{
    // The standard comes first, so it is already active when the later steps ask for folders and
    // import files. Cancelling one of the later boxes leaves the new standard in place and active.
    if (!newActiveStandard())
        return TLLIB_ERROR;
    // kind is the number of the radio button, 0 for DSNs, 1 for Access databases and 2 for
    // dictionaries. It also indexes the table below. The upgrade choice has no effect on
    // dictionaries.
    int kind = 0, upgrade = 1;
    if (tlDialogMsgBox_radioOKCancel(
            &kind, &upgrade, u"Trelvamond Standards",
            u"Select the type of files to import from Trelvamond v8.0 or earlier.",
            u"Import existing File DSNs (*.dsn)", u"Import existing Microsoft Access database files (*.mdb / *.accdb)",
            u"Import existing Trelvamond Dictionary files (*.dict)", nullptr,
            u"Automatically upgrade to Native File format", TLDIALOG_MSGBOX_ICON_QUESTION) != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    std::u16string server = disciplineKeyin_serverDir();
    // A dictionary import needs a discipline to go into, so one is asked for and made current
    // before the files are chosen. For the other kinds the discipline is taken from the first file
    // afterwards.
    if (kind == 2) {
        char discipline[256] = {};
        TChar global[512] = {};
        disciplineFile_getGlobalConfigFile(global);
        if (disciplineFile_promptForNew(discipline, nullptr, nullptr, global, gSettings.config.sDisciplinesDir, 0) !=
            TLLIB_SUCCESS)
            return TLLIB_ERROR;
        tlString_copyNA(gSettings.Discipline, discipline, 255);
    }
    // One row per radio button, in the same order, because kind is used as the index. For example,
    // kind 1 picks the "*.mdb;*.accdb" filter and the "Database/Feature Tables/" folder under the
    // server folder. A new kind needs a row here, a button above and an importer below.
    const struct
    {
        const TChar* title;
        const TChar* label;
        const TChar* filter;
        const TChar* folder;
    } lists[] = {
        {u"Import existing File DSNs (*.dsn)", u"Existing File DSNs import:", u"*.dsn", u"File DSN/Feature Tables/"},
        {u"Import Existing Access Database", u"Microsoft Access databases to import:", u"*.mdb;*.accdb",
         u"Database/Feature Tables/"},
        {u"Import Existing Dictionaries", u"Existing DICT Files:", u"*.dict", u"Dictionary Files/"}};
    StringList* files = disciplineKeyin_chooseFiles(lists[kind].title, lists[kind].label, lists[kind].filter,
                                                    server + lists[kind].folder, 287);
    if (!files)
        return TLLIB_ERROR;
    int status = kind == 0   ? disciplineFile_importDSNStringList(files, upgrade != 0)
                 : kind == 1 ? disciplineFile_importMDBStringList(files, upgrade != 0)
                             : disciplineFile_importDICTStringList(files);
    const WChar* first = nullptr;
    // The first file imported names the current discipline. With "Roads.mdb" the stem is "Roads":
    // upgraded, the discipline "Roads" uses native storage and an empty database name; not
    // upgraded, it uses database storage with the database name "Roads".
    if (kind < 2 && mdlStringList_size(files) > 0 && mdlStringList_getMember(&first, nullptr, files, 0) == SUCCESS &&
        first) {
        std::string stem = systemPath(first).stem().string();
        tlString_copyNA(gSettings.Discipline, stem.c_str(), 255);
        gSettings.storageMode = upgrade ? StorageMode_Native : StorageMode_Database;
        tlString_copyNA(gSettings.cDatabaseNameA, upgrade ? "" : stem.c_str(), 255);
    }
    // The list belongs to this function once it is chosen. It is released only here, after the
    // first member's text has been read and copied.
    mdlStringList_destroy(files);
    return status;
}

// A standard folder copied into the standards folder and reported.
int importStandardFolder(const std::filesystem::path& folder)
{
    // The standard keeps its folder's own name: "D:/Old/ACME" goes to "ACME" in the standards
    // folder. If that exists already, the two are merged and files of the same name are replaced.
    std::filesystem::path target = standardsFolder() / folder.filename();
    int files = 0, folders = 0, failed = 0;
    std::error_code ec;
    // The top folder is made before the walk, since files directly inside the source need it and
    // the walk does not visit the source folder itself.
    std::filesystem::create_directories(target, ec);
    // The walk visits a directory before its contents, so the target sub-folder has been dealt
    // with by the time its files are copied.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The path below the source is carried over to the target: "D:/Old/ACME/Reports/a.txt"
        // gives "Reports/a.txt", which is then placed under the target.
        std::filesystem::path to = target / std::filesystem::relative(it->path(), folder, ec);
        // Only directories that had to be made are counted, as create_directories returns false
        // for one that exists. For a file, the conditional picks the counter to raise. A failed
        // copy does not end the walk, because the next increment sets the error code afresh.
        if (it->is_directory(ec))
            folders += std::filesystem::create_directories(to, ec) ? 1 : 0;
        else
            (std::filesystem::copy_file(it->path(), to, std::filesystem::copy_options::overwrite_existing, ec)
                 ? files
                 : failed)++;
    }
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Information, ACTIONBUTTON_OK,
                         u"Trelvamond successfully imported standard:\n '%s'.\n\nImported files: %d\nCreated "
                         u"directories: %d\nFailed import files: %d.",
                         tlConv_fromNarrow(folder.string()).c_str(), files, folders, failed);
    // Single files that failed are reported in the box above and not in the status.
    return TLLIB_SUCCESS;
}

// Option 3: standards directories, or discipline folders into a new standard.
int importNewerStandard()
{
    int kind = 0;
    if (tlDialogMsgBox_radioOKCancel(&kind, nullptr, u"Trelvamond Standards", u"Select the type of standard to import:",
                                     u"Import one or more disciplines into a new standard",
                                     u"Import one or more standards directories", nullptr, nullptr, nullptr,
                                     TLDIALOG_MSGBOX_ICON_QUESTION) != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    // The status starts as an error, so a run in which no folder is chosen or imported does not
    // report success.
    int status = TLLIB_ERROR;
    if (kind == 0) {
        if (!newActiveStandard())
            return TLLIB_ERROR;
        TChar title[512] = {};
        // The title can name the target from the settings, because newActiveStandard has just
        // stored the new name there.
        tlTChar_snprintf(title, 511, u"Import existing disciplines into standard '%s'",
                         tlConv_fromNarrow(gSettings.cStandardA).c_str());
        status = disciplineKeyin_importFolders(title);
    } else {
        StringList* folders =
            disciplineKeyin_chooseFiles(u"Import one or more standards directories", u"Existing standard to import:",
                                        nullptr, gSettings.sStandardsDir, 155);
        // The test of the list inside the condition makes a null list simply give no rounds.
        for (int i = 0; folders && i < mdlStringList_size(folders); ++i) {
            const WChar* text = nullptr;
            mdlStringList_getMember(&text, nullptr, folders, i);
            std::filesystem::path folder = systemPath(text ? text : u"");
            std::string root = standardsFolder().string();
            if (folder.empty())
                continue;
            // Compares as many leading characters as the standards folder's path has. With the
            // root "D:/Std", the folder "D:/Std/ACME" is refused: its target would be the folder
            // itself.
            if (tlStringMatch_cmpNoCaseNA(folder.string().c_str(), root.c_str(), int(root.size())) == 0) {
                // OK skips this folder and goes on with the next one; Cancel ends the import,
                // keeping the folders already copied.
                if (errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                                         u"ERROR: Cannot import Discipline from:\n '%s'\ninto destination:\n '%s'\n\n"
                                         u"The source discipline cannot already be inside the destination path.",
                                         text, gSettings.sStandardsDir) != ACTIONBUTTON_OK)
                    break;
                continue;
            }
            status = importStandardFolder(folder);
        }
        mdlStringList_destroy(folders);
    }
    // Reached by both kinds of import, also when nothing was imported. Only a cancelled first box
    // or a refused new standard returns earlier.
    disciplineDialog_refreshManager();
    queue(CMD_DATABASE_CONNECT);
    return status;
}

}  // namespace

void standard_editListCallback(DialogItemMessage* message, void*)
{
    if (!message || !message->db)
        return;
    // Stays false when the list box is not found, which leaves Rename and Delete disabled.
    bool selected = false;
    int row = -1, column = -1;
    if (DialogItem* item = mdlDialog_itemGetByTypeAndId(message->db, DITEM_ListBox, TLDIALOG_MSGBOX_ITEM_LIST, 0))
        mdlDialog_listBoxGetNextSelection(&selected, &row, &column, item->rawItemP);
    // The three buttons have consecutive ids, and i follows the order in which
    // cmd_trelvamond_standard_edit fills them: 0 New, 1 Rename, 2 Delete. Changing that order
    // there means changing the condition here.
    for (int i = 0; i < 3; ++i)
        if (DialogItem* button =
                mdlDialog_itemGetByTypeAndId(message->db, DITEM_PushButton, TLDIALOG_MSGBOX_ITEM_BUTTON + i, 0))
            mdlDialog_itemSetEnabledState(message->db, button->itemIndex, i == 0 || selected, false);
}

bool standard_isValidName(const char* name, char* message)
{
    // A null name is treated as an empty one, which passes the character loop and is refused below
    // for having no letter or digit.
    std::string text = name ? name : "";
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast matters: isalnum is undefined for negative values, which a plain char can hold
        // for characters beyond ASCII.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != ' ' && c != '\'' && c != ',' && c != '.') {
            // The position is counted from 1, so "A/B" is reported at character 2. Cutting the
            // name to 200 characters keeps the whole message within its 512 bytes.
            std::snprintf(message, 512,
                          "Invalid standard name: '%.200s' at character %d.\n\nPlease ensure the standard name "
                          "consists only of letters, numbers, spaces or punctuation.",
                          text.c_str(), int(i + 1));
            return false;
        }
    }
    bool letterOrDigit = false;
    for (unsigned char c : text)
        letterOrDigit = letterOrDigit || std::isalnum(c);
    // The order protects back(), which is undefined on an empty string: a name with a letter or
    // digit has at least one character. So "..." gets the first reason and "Acme Co." the second.
    const char* reason = !letterOrDigit ? "Please ensure the standard name consists of at least one letter or number."
                         : text.back() == '.' ? "Please ensure the standard name does not end in a '.' character."
                                              : nullptr;
    if (!reason)
        return true;
    std::snprintf(message, 512, "Invalid standard name: '%.200s'\n\n%s", text.c_str(), reason);
    return false;
}

int standard_promptForName(char* out, const char* proposal)
{
    // The prompt's text holds 512 units: a longer proposal is cut at a whole
    // character.
    TChar entry[512] = {};
    tlConv_fromNarrowN(entry, std::size(entry), proposal);
    // The loop ends with a valid name or a cancelled box. The entry buffer lives outside it, so
    // after a refusal the user finds the typed text again and can correct it.
    for (;;) {
        int answer = tlDialogMsgBox_textOKCancel(
            entry, nullptr, u"Trelvamond Standard",
            u"Enter a name for the new CAD standard.\n\nThis could be one of:\n * the name of your company or "
            u"organisation\n * the name of the standard you will use, such as 'National CAD Standard'\n * the name "
            u"of the company whose standard you will follow.",
            u"Standard Name:", nullptr, nullptr, nullptr, nullptr, nullptr, TLDIALOG_MSGBOX_ICON_QUESTION);
        // On this path out is not written, so callers must test the answer before they use the
        // name.
        if (answer != ACTIONBUTTON_OK)
            return answer;
        std::string name = tlConv_toNarrow(entry);
        char message[512] = {};
        if (standard_isValidName(name.c_str(), message)) {
            // The limit of 255 fits the callers' 256-byte buffers, which start zeroed.
            if (out)
                tlString_copyNA(out, name.c_str(), 255);
            return answer;
        }
        tlDialog_openMessageBox(MSGBOX_INFO, tlConv_fromNarrow(message).c_str(), MSGBOX_ICON_Warning);
    }
}

int standard_create(const char* name)
{
    if (!name || !name[0])
        return TLLIB_ERROR;
    std::filesystem::path folder = standardFolder(name);
    std::error_code ec;
    if (folder.empty())
        return TLLIB_ERROR;
    // An existing folder is refused here, so the loop below can read a false from
    // create_directories as a failure and not as "already there".
    if (std::filesystem::exists(folder, ec)) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                             u"ERROR: Couldn't create a new Standard:\n '%s'\n\nA standard with this name already "
                             u"exists.",
                             tlConv_fromNarrow(folder.string()).c_str());
        return TLLIB_ERROR;
    }
    // Missing parents are made too, so the first standard also brings the standards folder into
    // being. Each OK in the box tries again; any other answer gives up.
    while (!std::filesystem::create_directories(folder, ec))
        if (retryBox("ERROR: Couldn't create Standards directory:\n '" + folder.string() +
                     "'\n\nYou may not have the required file privileges.\nRetry?") != ACTIONBUTTON_OK)
            return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}

int standard_setActive(const char* standardName)
{
    if (!standardName || !standardName[0])
        return TLLIB_ERROR;
    // Compares addresses, not texts: a caller may pass the setting itself, and copying the buffer
    // onto itself is then skipped.
    if (standardName != gSettings.cStandardA)
        // The setting holds 256 bytes: a longer name is cut at a whole
        // character.
        tlConv_copyNarrowN(gSettings.cStandardA, sizeof gSettings.cStandardA, standardName);
    // These three texts are entries of a list and not standards. They are stored in the setting
    // like any other name, but the configuration variable keeps its earlier value.
    if (std::strcmp(standardName, "(Unnamed)") && std::strcmp(standardName, "[New...]") &&
        std::strcmp(standardName, "[Edit...]")) {
        mdlSystem_defineCfgVar(u"TRELVAMOND_STANDARD_NAME", tlConv_fromNarrow(standardName).c_str(),
                               CFGLEVEL_Application);
    }
    // Comes after the setting and the variable are written, so that the values read again belong
    // to the new standard.
    discipline_rereadConfigVariables();
    return TLLIB_SUCCESS;
}

int standard_delete(const char* name)
{
    if (!name || !name[0])
        return TLLIB_ERROR;
    std::filesystem::path folder = standardFolder(name);
    // A standard without files, even one with empty sub-folders, gives 0 and is deleted without a
    // question.
    int files = folder.empty() ? 0 : fileCount(folder);
    if (files > 0) {
        char text[1024] = {};
        std::snprintf(text, sizeof text,
                      "WARNING: This will delete the Standard named '%.255s' and all Disciplines, Feature Tables, "
                      "Reports and Messages associated with this standard (a total of %d files).\n\nDo you wish to "
                      "continue?",
                      name, files);
        if (mdlDialog_openMessageBox(MSGBOX_OKCANCEL, tlConv_fromNarrow(text).c_str(), MSGBOX_ICON_Warning) !=
            ACTIONBUTTON_OK)
            return TLLIB_ERROR;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    // Removing a folder that does not exist is no error for remove_all, so deleting a missing
    // standard succeeds. The second test turns a name without a resolvable folder into an error.
    if (ec || folder.empty())
        return TLLIB_ERROR;
    // Reached only after the removal succeeded, so a refused or failed delete leaves the
    // connection alone.
    if (isActive(name))
        queue(CMD_DATABASE_DISCONNECT);
    return TLLIB_SUCCESS;
}

int standard_rename(const char* oldName, const char* newName)
{
    if (!oldName || !newName || !oldName[0] || !newName[0])
        return TLLIB_ERROR;
    std::filesystem::path from = standardFolder(oldName), to = standardFolder(newName);
    std::error_code ec;
    if (std::filesystem::exists(to, ec)) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                             u"WARNING: Couldn't rename Standard to:\n '%s'\n\nA standard with this name already "
                             u"exists.",
                             tlConv_fromNarrow(to.string()).c_str());
        return TLLIB_ERROR;
    }
    // rename returns no value, so the error code alone tells whether it worked; it is set anew on
    // each try. The user can close whatever holds the folder and press OK to try again.
    for (;;) {
        std::filesystem::rename(from, to, ec);
        if (!ec)
            break;
        if (retryBox("ERROR: Couldn't rename Standards directory:\n '" + from.string() + "'\nto:\n '" + to.string() +
                     "'\n\nYou may not have the required file privileges, or the folder may be open in another "
                     "application (e.g. Windows Explorer).\nRetry?") != ACTIONBUTTON_OK)
            return TLLIB_ERROR;
    }
    // The old name must be tested before activate overwrites the setting. The new name is set at
    // once while the disconnect and the connect wait in the queue, with the connect behind the
    // disconnect, so the reconnection uses the new name.
    if (isActive(oldName)) {
        queue(CMD_DATABASE_DISCONNECT);
        activate(newName);
        queue(CMD_DATABASE_CONNECT);
    }
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_standard_new(const TChar* unparsed)
{
    if (!allowed())
        return TLLIB_ERROR;
    char name[256] = {};
    // The conditions run from left to right: the folder is created only when the prompt ended with
    // OK and a valid name.
    if (standard_promptForName(name, tlConv_toNarrow(unparsed).c_str()) != ACTIONBUTTON_OK ||
        standard_create(name) != 0)
        return TLLIB_ERROR;
    refreshList(name);
    // The new standard is made current only when the login dialog is open. The setting is written
    // before the combo box is rebuilt, so that the rebuild sees the new name.
    if (mdlDialog_find(LOGINDIALOG_ID, nullptr)) {
        tlString_copyNA(gSettings.cStandardA, name, 255);
        loginDialog_buildStandardsCombo(mdlDialog_find(LOGINDIALOG_ID, nullptr), nullptr, true, true, nullptr);
    }
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_standard_delete(const TChar*)
{
    // A user without the right gets an empty name, so a missing right and a missing selection end
    // in the same error, before anything is deleted.
    std::string name = allowed() ? selectedStandard() : std::string();
    if (name.empty() || standard_delete(name.c_str()) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    refreshList(std::string());
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_standard_rename(const TChar*)
{
    std::string old = allowed() ? selectedStandard() : std::string();
    char name[256] = {};
    // The old name is proposed for editing. The folder is renamed only after a valid answer, and
    // the list is refreshed only after the rename worked.
    if (old.empty() || standard_promptForName(name, old.c_str()) != ACTIONBUTTON_OK ||
        standard_rename(old.c_str(), name) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    refreshList(name);
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_standard_edit(const TChar*)
{
    if (!allowed())
        return TLLIB_ERROR;
    std::error_code ec;
    // An unresolved standards folder gives an empty path, which is no directory, so it leads to
    // the same question as a missing one. The result is success whether or not the user accepts,
    // as the creation itself is only queued.
    if (!std::filesystem::is_directory(standardsFolder(), ec)) {
        if (mdlDialog_openMessageBox(
                MSGBOX_OKCANCEL, u"No CAD Standards have been defined.\n\nDo you wish to create a new standard now?",
                MSGBOX_ICON_Question) == ACTIONBUTTON_OK)
            queue(CMD_STANDARD_NEW);
        return TLLIB_SUCCESS;
    }
    ListModel* model = nullptr;
    char selected[256] = {};
    // The builder gets a copy because it may replace the name with the first row's; the active
    // standard in the settings must not change just by opening the list.
    tlString_copyNA(selected, gSettings.cStandardA, 255);
    if (standard_buildListModel(&model, gSettings.sStandardsDir, nullptr, selected, nullptr) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    TLLIB_DIALOG_PushButton buttons[3] = {};
    // The order of the rows is the order of the buttons, and standard_editListCallback relies on
    // it: row 0 is the button that stays enabled without a selection.
    const struct
    {
        const TChar* label;
        UInt64 command;
        int icon;
    } rows[] = {{u"New", CMD_STANDARD_NEW, STANDARDKEYIN_ICON_NEW},
                {u"Rename", CMD_STANDARD_RENAME, STANDARDKEYIN_ICON_RENAME},
                {u"Delete", CMD_STANDARD_DELETE, STANDARDKEYIN_ICON_DELETE}};
    for (int i = 0; i < 3; ++i) {
        buttons[i].label = rows[i].label;
        buttons[i].commandNumber = mdlCommandNumber(rows[i].command);
        buttons[i].iconType = RTYPE_Icon;
        buttons[i].iconId = rows[i].icon;
    }
    TChar* selection = nullptr;
    MSDialog* dialog = tlDialogMsgBox_listBoxModify(
        &selection, nullptr, nullptr, model, nullptr, u"CAD Standards", &buttons[0], &buttons[1], &buttons[2], nullptr,
        standard_editListCallback, nullptr, nullptr, 0, false, nullptr, 0, TLDIALOG_MSGBOX_ICON_INFORMATION);
    mdlListModel_destroy(model, true);
    return dialog ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int cmd_trelvamond_standard_dialog(const TChar*)
{
    queue(CMD_DISCIPLINES_MANAGER);
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_standard_empty(const TChar*)
{
    TChar lock[256] = {};
    // The lock counts only when the variable can be read and is not empty, so defining it as empty
    // leaves the wizard available.
    if (tlConfig_getCfgVar(lock, u"TRELVAMOND_LOCK_STANDARD_NAME", 255) == TLLIB_SUCCESS && lock[0]) {
        errorMsg_logMessageV(
            MSGBOX_WARNING, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
            u"WARNING: The current workspace has been locked into the Standard named '%s'.\n\nThis Standard is not "
            u"defined in the current Standards path:\n '%s'.\n\nMake sure you have opened the correct workspace for "
            u"Trelvamond.\n\nIf you wish to define a new standard, then you will need to disable the locked Standard "
            u"name in the relevant configuration file before logging in to Trelvamond.",
            lock, gSettings.sStandardsDir);
        return TLLIB_ERROR;
    }
    if (mdlDialog_openMessageBox(MSGBOX_QUESTION_OKCANCEL,
                                 u"No CAD Standards have been defined.\n\nDo you wish to create a new standard now?",
                                 MSGBOX_ICON_Question) != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    // The choice is the number of the radio button, 0 to 3 from top to bottom, and the branches
    // below depend on that order.
    int choice = 0;
    if (tlDialogMsgBox_radioOKCancel(
            &choice, nullptr, u"Trelvamond Standards",
            u"No CAD Standards have been defined.\n\nDo you wish to create a new empty standard, trial the software "
            u"with the Trelvamond example Standard, or import an existing Trelvamond standard?",
            u"Create a new Trelvamond Standard", u"Import the Trelvamond Demo dataset",
            u"Import an existing Standard from Trelvamond v8.0 or earlier",
            u"Import an existing Standard from Trelvamond v8.1 or later", nullptr,
            TLDIALOG_MSGBOX_ICON_QUESTION) != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    // Remains an error when the name prompt is cancelled or the folder cannot be made; the other
    // branches replace it with their own result.
    int status = TLLIB_ERROR;
    if (choice == 0) {
        char name[256] = {};
        if (standard_promptForName(name, nullptr) == ACTIONBUTTON_OK && standard_create(name) == TLLIB_SUCCESS) {
            activate(name);
            status = TLLIB_SUCCESS;
        }
    } else if (choice == 1)
        status = importExampleDataset();
    else if (choice == 2)
        status = importOlderStandard();
    else if (choice == 3)
        status = importNewerStandard();
    // Needed after the branches as well: the example dataset writes the standard and discipline
    // directly without rereading, and the older import changes the discipline after its standard
    // was activated.
    discipline_rereadConfigVariables();
    return status;
}
