// disciplineKeyin: the discipline key-ins.
#include "disciplineKeyin.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "commandNumbers.h"
#include "disciplineConvert.h"
#include "disciplineDialog.h"
#include "disciplineFile.h"
#include "disciplines.h"
#include "errorMsg.h"
#include "featureTable.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandTable.h"
#include "mdlFile.h"
#include "mdlFileDialog.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "msWindow.h"
#include "server.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlString.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "usersFunc.h"

namespace {

namespace fs = std::filesystem;

// Brings a path text into the system's form. An empty result stands both for an empty text and for
// a path that mdlFile_resolveSystemPath does not accept, so test empty() before appending to it:
// an empty path joined with "Plant" is simply the relative path "Plant".
fs::path resolved(const std::u16string& text)
{
    std::string system;
    if (text.empty() || mdlFile_resolveSystemPath(system, text.c_str()) != SUCCESS)
        return {};
    return system;
}

// Hands the command to the host's queue instead of calling it directly, so callers must not count
// on its effect in the lines that follow. The argument may be left out, as for the database
// connect and disconnect.
void queue(UInt64 command, const TChar* argument = nullptr)
{
    mdlDialog_cmdNumberQueue(false, mdlCommandNumber(command), argument, CMDQUEUE_ALL_TASKS);
}

// The login and the administrator, the connect dialog first when needed.
bool administrator()
{
    // With no login the connect dialog gets one chance; when it fails the key-in ends here without
    // a further message. The privilege is tested afterwards, so it is the profile as it stands
    // after the connect that counts.
    if (!loginDialog_loggedIn() && server_openConnectDialog() != TLLIB_SUCCESS)
        return false;
    // One bit of a mask is tested; whatever other privileges the user holds make no difference.
    if (gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR)
        return true;
    errorMsg_noPrivilege(u"Administrator");
    return false;
}

// The same test as administrator() but without its side effects: no connect dialog is opened and
// no message is shown. A caller that gets false has to report it itself or return quietly.
bool silentAdministrator()
{
    return loginDialog_loggedIn() && (gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR);
}

// Looks the list box up afresh on each call, so no pointer into a closed dialog is kept. Null when
// the manager is not open or the item is not found.
RawItemHdr* managerList()
{
    MSDialog* dialog = disciplineDialog_getManagerDialogP();
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, DISCIPLINEDIALOG_LIST, 0) : nullptr;
    return item ? item->rawItemP : nullptr;
}

// The list model is rebuilt before the dialog is updated, so that the update works on the new
// rows. Used after a discipline was created, deleted or renamed.
void rebuildManager()
{
    disciplineDialog_rebuildListModel(managerList());
    disciplineDialog_updateMgr(disciplineDialog_getManagerDialogP());
}

// The disciplines folder with a separator at its end, so that callers can append "<name>.cfg"
// directly. An empty setting stays empty: adding "/" to it would turn "not configured" into the
// root of the file system, and the empty test in importFolder would no longer catch it.
std::u16string disciplinesRoot()
{
    std::u16string root = gSettings.config.sDisciplinesDir;
    if (!root.empty() && root.back() != u'/' && root.back() != u'\\')
        root += u'/';
    return root;
}

// Copies a discipline folder (and its configuration file beside it) into
// the disciplines folder and reports the counts.
int importFolder(const fs::path& folder, bool showCfgErrors)
{
    // An unresolved disciplines folder is the one case that returns TLLIB_ERROR. Files that fail
    // to copy are only counted and shown in the message, and the result is still TLLIB_SUCCESS.
    fs::path target = resolved(disciplinesRoot());
    if (target.empty())
        return TLLIB_ERROR;
    // The folder's own name becomes the discipline's name. Both callers pass it through
    // disciplineFile_isValidName first.
    std::string name = folder.filename().string();
    int files = 0, folders = 0, failed = 0, configs = 0;
    std::error_code ec;
    // The error code is shared by the whole loop. A failed copy sets it, but increment() clears it
    // again when it succeeds, so one bad file is counted and the walk goes on; an error of the
    // iterator itself ends the walk.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Keeps the layout below the source folder. For the folder "D:/old/Plant" the entry
        // "D:/old/Plant/Valves/a.dict" has the relative path "Valves/a.dict" and goes to
        // "<disciplines folder>/Plant/Valves/a.dict".
        fs::path to = target / name / fs::relative(it->path(), folder, ec);
        if (it->is_directory(ec))
            folders += fs::create_directories(to, ec) ? 1 : 0;
        else {
            // Files lying directly in the source folder have no directory entry ahead of them, so
            // the parent is made here. The conditional then picks which counter is raised: files
            // after a successful copy, failed otherwise. A file already at the destination is
            // overwritten.
            fs::create_directories(to.parent_path(), ec);
            (fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, ec) ? files : failed)++;
        }
    }
    // An empty source folder gives the loop nothing to visit, so the discipline's folder is
    // created here. create_directories returns false when the folder exists already, which keeps
    // it out of the count.
    if (fs::create_directories(target / name, ec))
        ++folders;
    // The configuration file lies beside the folder, not in it: for "D:/old/Plant" it is
    // "D:/old/Plant.cfg". A discipline without one is imported all the same, and the message then
    // shows 0 configuration files.
    fs::path cfg = folder.parent_path() / (name + ".cfg");
    if (fs::exists(cfg, ec)) {
        // An existing configuration file of the same name is replaced. When the copy fails it is
        // added to the failed files only if the caller asked for that; otherwise the sole sign is
        // the configuration count of 0.
        if (fs::copy_file(cfg, target / (name + ".cfg"), fs::copy_options::overwrite_existing, ec))
            ++configs;
        else if (showCfgErrors)
            ++failed;
    }
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Information, ACTIONBUTTON_OK,
                         u"Trelvamond successfully imported discipline:\n '%s'.\n\nImported dictionary files: %d\n"
                         u"Imported configuration files: %d\nCreated directories: %d\nFailed import files: %d.",
                         tlConv_fromNarrow(folder.string()).c_str(), files, configs, folders, failed);
    return TLLIB_SUCCESS;
}

// Tells whether the path's text begins with the folder's text, ignoring case; the folder itself
// therefore counts as inside. Both texts must be in the system's form, so callers resolve the
// folder before passing it.
bool inside(const fs::path& path, const std::u16string& folderText)
{
    std::string folder = tlConv_toNarrow(folderText.c_str());
    std::string chosen = path.string();
    // The empty test comes first because a comparison over zero characters would match whatever
    // path was chosen.
    return !folder.empty() && tlStringMatch_cmpNoCaseNA(chosen.c_str(), folder.c_str(), int(folder.size())) == 0;
}

// Asks before converting a File DSN discipline to the native format. It returns nothing: the
// outcome is told to the user by a message, and the caller does not learn of it.
void offerConversion(const std::string& name)
{
    TChar target[256] = {};
    disciplines_getActiveDir(target, gSettings.config.sDisciplinesDir, tlConv_fromNarrow(name).c_str());
    std::u16string source = tlConv_fromNarrow(name);
    if (errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Question, ACTIONBUTTON_OK,
                             u"This will convert from the ODBC database '%s' to a Trelvamond Native Data Store located "
                             u"at path:\n '%s'\n\nDo you wish to continue?",
                             source.c_str(), target) != ACTIONBUTTON_OK)
        return;
    // The question shows the target folder without a closing separator; the converter is given the
    // same folder with "/" added.
    std::u16string targetText = std::u16string(target) + u"/";
    if (disciplineConvert_fromDatabase(source.c_str(), gSettings.config.lists.pFileDsnDir, targetText.c_str()) ==
        TLLIB_ERROR)
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"Unable to complete conversion of ODBC database '%s'", source.c_str());
    else
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Information, ACTIONBUTTON_OK,
                             u"Conversion of ODBC database '%s' to Trelvamond Native format complete", source.c_str());
}

// The demo discipline copied into the disciplines folder.
int importDemo()
{
    std::u16string server = disciplineKeyin_serverDir();
    std::u16string sourceText = server + u"Samples/Standards/Kelvra Software/Disciplines/";
    fs::path source = resolved(sourceText), target = resolved(disciplinesRoot());
    std::error_code ec;
    // The sample folder is checked before anything is written. The message shows the unresolved
    // text, because the resolved path may be empty at this point.
    if (source.empty() || !fs::is_directory(source, ec)) {
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"Trelvamond could not locate the sample dataset in location:\n '%s'\n\nCheck that "
                             u"Trelvamond has been correctly installed.",
                             sourceText.c_str());
        return TLLIB_ERROR;
    }
    // The regular files are counted before the copy, because fs::copy does not report how many it
    // handled. Without the count a sample folder holding no files would pass as a successful
    // import.
    int copied = 0;
    for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        copied += it->is_regular_file(ec) ? 1 : 0;
    // Copies the contents of the sample folder, not the folder itself, into the disciplines
    // folder, so each discipline in it lands directly there. Existing files of the same name are
    // overwritten.
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec || copied == 0)
        return TLLIB_ERROR;
    int open = 1;
    tlDialogMsgBox_promptOKCancel(&open, u"Trelvamond Example Dataset",
                                  u"The example dataset has been successfully imported.",
                                  u"Open the example design file", nullptr, nullptr, TLDIALOG_MSGBOX_ICON_INFORMATION);
    // The demo becomes the current discipline only after the copy has succeeded; on the error
    // returns above the setting keeps its old value.
    std::strcpy(gSettings.Discipline, "Trelvamond Demo");
    // Copying the example design is an extra: it is skipped when the design is missing or MS_DEF
    // does not lead to an existing folder, and a failed copy does not change the result.
    fs::path demo = resolved(server + u"Samples/Trelvamond Demo.dgn");
    TChar designs[256] = {};
    tlConfig_getCfgVar(designs, u"MS_DEF", 255);
    fs::path designFolder = resolved(designs);
    if (fs::exists(demo, ec) && !designFolder.empty() && fs::is_directory(designFolder, ec))
        fs::copy_file(demo, designFolder / demo.filename(), fs::copy_options::overwrite_existing, ec);
    return TLLIB_SUCCESS;
}

}  // namespace

// Lets the user choose several discipline folders and imports them one after the other. The result
// is that of the last folder handed to importFolder, and stays TLLIB_ERROR when none got that far,
// for example when all were refused.
int disciplineKeyin_importFolders(const TChar* title)
{
    StringList* folders =
        disciplineKeyin_chooseFiles(title, u"Existing disciplines to import:", nullptr, gSettings.sStandardsDir, 155);
    if (!folders)
        return TLLIB_ERROR;
    std::u16string standards = gSettings.sStandardsDir;
    // The standards folder is resolved as the chosen folders are, since inside() compares plain
    // text and an unresolved path would not match.
    std::u16string standardsSystem = tlConv_fromNarrow(resolved(standards).string());
    int status = TLLIB_ERROR;
    for (int i = 0; i < mdlStringList_size(folders); ++i) {
        const WChar* text = nullptr;
        mdlStringList_getMember(&text, nullptr, folders, i);
        fs::path folder = resolved(text ? text : u"");
        if (folder.empty())
            continue;
        // A source below the standards folder could be copied onto itself, so it is refused. OK in
        // the box skips this folder and goes on with the next; Cancel leaves the loop, and the
        // folders already imported remain.
        if (inside(folder, standardsSystem)) {
            if (errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                                     u"ERROR: Cannot import Discipline from:\n '%s'\ninto destination:\n '%s'\n\nThe "
                                     u"source discipline cannot already be inside the destination path.",
                                     text, standards.c_str()) != ACTIONBUTTON_OK)
                break;
            continue;
        }
        // The name check shows its own warning, so an invalid name is passed over here without
        // another message and leaves status unchanged.
        if (disciplineFile_isValidName(folder.filename().string().c_str(), true))
            status = importFolder(folder, false);
    }
    // Reached after Cancel as well, so the list is released and the manager refreshed on both ways
    // out of the loop.
    mdlStringList_destroy(folders);
    disciplineDialog_refreshManager();
    return status;
}

namespace {

// The older files of choice 2: File DSNs or Access databases.
int importOlderFiles()
{
    // Both values are starting states that the box may change: kind is the chosen radio button, 0
    // for File DSNs and 1 for Access databases, and upgrade is the toggle, on at first.
    int kind = 0, upgrade = 1;
    if (tlDialogMsgBox_radioOKCancel(&kind, &upgrade, u"Trelvamond Standards",
                                     u"Select the type of files to import from Trelvamond v8.0 or earlier.",
                                     u"Import existing File DSNs (*.dsn)",
                                     u"Import existing Microsoft Access database files (*.mdb / *.accdb)", nullptr,
                                     nullptr, u"Automatically upgrade to Native File format",
                                     TLDIALOG_MSGBOX_ICON_WARNING) != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    std::u16string server = disciplineKeyin_serverDir();
    StringList* files =
        kind == 0
            ? disciplineKeyin_chooseFiles(u"Import existing File DSNs (*.dsn)", u"Existing File DSNs import:", u"*.dsn",
                                          server + u"File DSN/Feature Tables/", 287)
            : disciplineKeyin_chooseFiles(u"Import Existing Access Database", u"Microsoft Access databases to import:",
                                          u"*.mdb;*.accdb", server + u"Database/Feature Tables/", 287);
    if (!files)
        return TLLIB_ERROR;
    int status = kind == 0 ? disciplineFile_importDSNStringList(files, upgrade != 0)
                           : disciplineFile_importMDBStringList(files, upgrade != 0);
    const WChar* first = nullptr;
    // The first chosen file names the current discipline. "Plant.dsn" with the toggle on gives the
    // discipline "Plant", native storage and an empty cDatabaseNameA; with it off, database
    // storage and "Plant" in cDatabaseNameA. The list must still exist here, so it is destroyed
    // further down.
    if (mdlStringList_size(files) > 0 && mdlStringList_getMember(&first, nullptr, files, 0) == SUCCESS && first) {
        std::string name = resolved(first).stem().string();
        tlString_copyNA(gSettings.Discipline, name.c_str(), 255);
        gSettings.storageMode = upgrade ? StorageMode_Native : StorageMode_Database;
        tlString_copyNA(gSettings.cDatabaseNameA, upgrade ? "" : name.c_str(), 255);
    }
    mdlStringList_destroy(files);
    return status;
}

}  // namespace

int cmd_trelvamond_disciplines_manager(const TChar* unparsed)
{
    if (!administrator())
        return TLLIB_ERROR;
    // The comparison is exact: "REPORT" in capitals selects the reporting disciplines, and another
    // text or no argument selects mode 0.
    int mode = unparsed && std::u16string(unparsed) == u"REPORT" ? 1 : 0;
    // One manager serves both modes. If it is open in the wanted mode it is only brought forward
    // and refreshed; if it is open in the other mode it is closed and opened anew below.
    if (MSDialog* open = disciplineDialog_getManagerDialogP()) {
        if (disciplineDialog_state().mode == mode) {
            mdlWindow_toFront(open);
            mdlDialog_itemsSynch(open);
            disciplineDialog_updateMgr(open);
            return TLLIB_SUCCESS;
        }
        mdlDialog_close(open);
    }
    // The dialog state is set up for the mode before the dialog opens, so that the dialog starts
    // from the right list.
    disciplineDialog_initManager(mode);
    MSDialog* dialog = mdlDialog_open(nullptr, DISCIPLINEDIALOG_MANAGER);
    if (!dialog)
        return TLLIB_ERROR;
    TChar title[256] = {};
    tlTChar_snprintf(title, 255, u"Manage Disciplines for '%s' standard",
                     tlConv_fromNarrow(gSettings.cStandardA).c_str());
    mdlWindow_titleSet(dialog, title);
    disciplineDialog_updateMgr(dialog);
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_disciplines_new(const TChar*)
{
    if (!administrator())
        return TLLIB_ERROR;
    DisciplineDialogState& s = disciplineDialog_state();
    s.newStorage = 1;
    std::string selected;
    int storage = 1;
    std::string initial;
    // A selected row serves as the model for the new discipline: with "Plant" selected the
    // proposed name is "Plant (2)" and "Plant" is passed on as the initial source. With no
    // selection the source is null and s.name keeps what it held.
    if (disciplineDialog_selectedRow(selected, storage)) {
        tlString_copyNA(s.name, (selected + " (2)").c_str(), 255);
        initial = selected;
    }
    TChar defaultConfig[512] = {};
    disciplineFile_getGlobalConfigFile(defaultConfig);
    int status = disciplineFile_promptForNew(s.name, s.copyFrom, initial.empty() ? nullptr : initial.c_str(),
                                             defaultConfig, s.root.c_str(), s.mode);
    if (status == TLLIB_SUCCESS)
        rebuildManager();
    // Also runs after Cancel or a failure, when the list was not rebuilt, so that the manager's
    // controls match the selection again.
    disciplineDialog_updateMgr(disciplineDialog_getManagerDialogP());
    return status;
}

int cmd_trelvamond_disciplines_delete(const TChar*)
{
    if (!administrator())
        return TLLIB_ERROR;
    std::string name;
    int storage = 1;
    if (!disciplineDialog_selectedRow(name, storage))
        return TLLIB_ERROR;
    // The last argument makes disciplineFile_delete ask first, so this key-in needs no question of
    // its own.
    int status =
        disciplineFile_delete(gSettings.cStandardA, name.c_str(), disciplineDialog_state().mode, storage, true);
    if (status == TLLIB_SUCCESS) {
        rebuildManager();
        // Deleting the current discipline leaves the connection without its data. The name is
        // cleared and a disconnect is queued ahead of a connect; the order of the two commands
        // matters.
        if (name == gSettings.Discipline) {
            queue(CMD_DATABASE_DISCONNECT);
            gSettings.Discipline[0] = '\0';
            queue(CMD_DATABASE_CONNECT);
        }
    }
    disciplineDialog_updateMgr(disciplineDialog_getManagerDialogP());
    return status;
}

int cmd_trelvamond_disciplines_rename(const TChar*)
{
    if (!administrator())
        return TLLIB_ERROR;
    std::string old;
    int storage = 1;
    if (!disciplineDialog_selectedRow(old, storage))
        return TLLIB_ERROR;
    // The buffer starts with the old name and receives the new one from disciplineFile_rename, so
    // it must hold 256 bytes.
    char name[256] = {};
    tlString_copyNA(name, old.c_str(), 255);
    int status = disciplineFile_rename(name, old.c_str(), disciplineDialog_state().mode, storage);
    // Success also covers a name that was left as it was. Comparing the two names tells the cases
    // apart and spares an unchanged name the reread and the reconnect.
    if (status != TLLIB_SUCCESS || old == name)
        return status;
    // The configuration is read again before the manager's state is set up in the same mode, and
    // the list is rebuilt last, so that the new name appears in it.
    discipline_rereadConfigVariables();
    disciplineDialog_initManager(disciplineDialog_state().mode);
    rebuildManager();
    // When the current discipline was renamed, the setting follows the new name between a queued
    // disconnect and a queued connect. A rename of another discipline leaves the session alone.
    if (old == gSettings.Discipline) {
        queue(CMD_DATABASE_DISCONNECT);
        tlString_copyNA(gSettings.Discipline, name, 255);
        queue(CMD_DATABASE_CONNECT);
    }
    return status;
}

int cmd_trelvamond_disciplines_save(const TChar*)
{
    if (!silentAdministrator())
        return TLLIB_ERROR;
    // The manager closes only after a successful save; otherwise it stays open with the user's
    // changes.
    if (disciplineFile_saveChanges() == TLLIB_SUCCESS)
        if (MSDialog* dialog = disciplineDialog_getManagerDialogP())
            mdlDialog_close(dialog);
    return TLLIB_SUCCESS;
}

// Closing a manager that is not open counts as success, so the key-in can be sent at any time.
int cmd_trelvamond_disciplines_close(const TChar*)
{
    if (MSDialog* dialog = disciplineDialog_getManagerDialogP())
        mdlDialog_close(dialog);
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_disciplines_first(const TChar*)
{
    std::u16string standards = gSettings.sStandardsDir;
    fs::path standardsFolder = resolved(standards);
    std::error_code ec;
    // The standard must already have its folder inside the standards folder; without it there is
    // nowhere to put a discipline and no question is asked.
    if (standardsFolder.empty() || !fs::is_directory(standardsFolder / gSettings.cStandardA, ec))
        return TLLIB_ERROR;
    // The number follows the order of the button texts below: 0 a new discipline, 1 the demo, 2
    // older File DSNs or Access databases, 3 discipline folders. Reordering the texts means
    // reordering the branches.
    int choice = 0;
    TChar text[1024] = {};
    tlTChar_snprintf(text, 1023,
                     u"No disciplines for standard '%s' have been defined.\n\nDo you wish to create a new empty "
                     u"discipline, trial the software with the Trelvamond example discipline, or import an existing "
                     u"Trelvamond discipline?",
                     tlConv_fromNarrow(gSettings.cStandardA).c_str());
    if (tlDialogMsgBox_radioOKCancel(&choice, nullptr, u"Trelvamond Standards", text,
                                     u"Create a new Trelvamond discipline", u"Import the Trelvamond Demo discipline",
                                     u"Import an existing discipline from Trelvamond v8.0 or earlier",
                                     u"Import an existing discipline from Trelvamond v8.1 or later", nullptr,
                                     TLDIALOG_MSGBOX_ICON_WARNING) != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    int status = TLLIB_ERROR;
    if (choice == 0) {
        discipline_rereadConfigVariables();
        if (mdlDialog_openMessageBox(
                MSGBOX_INPUT_OKCANCEL,
                u"Enter a name for the first new Discipline within the standard.\n\nA discipline is usually a "
                u"sub-category within your standards, such as 'Plant', 'Roadways', 'Civil', 'P&ID', 'Transmission "
                u"Lines', etc. You can have multiple Disciplines within a standard, or you may wish to just have "
                u"one.\n\nIn previous versions of Trelvamond, this might have been the name of the File DSN "
                u"connection to your Standards database.\n\nHit 'Cancel' if you want to set this up later.",
                MSGBOX_ICON_Information) == ACTIONBUTTON_OK) {
            // Storage 1 asks for a native discipline, and mode 0 for the ordinary list rather than
            // the reporting one.
            disciplineDialog_state().newStorage = 1;
            disciplineDialog_initManager(0);
            TChar defaultConfig[512] = {};
            disciplineFile_getGlobalConfigFile(defaultConfig);
            DisciplineDialogState& s = disciplineDialog_state();
            status = disciplineFile_promptForNew(s.name, nullptr, nullptr, defaultConfig,
                                                 gSettings.config.sDisciplinesDir, 0);
            // The session switches to the new discipline only when it was really created, with the
            // storage mode set to match.
            if (status == TLLIB_SUCCESS) {
                gSettings.storageMode = StorageMode_Native;
                tlString_copyNA(gSettings.Discipline, s.name, 255);
            }
        }
    } else if (choice == 1)
        status = importDemo();
    else if (choice == 2) {
        discipline_rereadConfigVariables();
        status = importOlderFiles();
    } else if (choice == 3) {
        TChar title[512] = {};
        tlTChar_snprintf(title, 511, u"Select existing discipline folder to import into '%s'",
                         tlConv_fromNarrow(gSettings.cStandardA).c_str());
        status = disciplineKeyin_importFolders(title);
    }
    // Whatever the chosen branch returned, the configuration is read once more, as even a partly
    // failed import may have added files.
    discipline_rereadConfigVariables();
    return status;
}

int cmd_trelvamond_disciplines_edit(const TChar*)
{
    // An open settings dialog is only brought forward, before the privilege is tested and before
    // the shared state is touched; writing that state would change the discipline under the user's
    // hands.
    if (MSDialog* open = disciplineDialog_getDialogP()) {
        mdlWindow_toFront(open);
        return TLLIB_SUCCESS;
    }
    if (!administrator())
        return TLLIB_ERROR;
    DisciplineDialogState& s = disciplineDialog_state();
    s.modified = false;
    std::string name;
    int storage = 1;
    // Reporting disciplines, mode 1, have no settings dialog here, so the key-in ends before a row
    // is looked up.
    if (s.mode == 1 || !disciplineDialog_selectedRow(name, storage))
        return TLLIB_ERROR;
    // The dialog works on the shared state, while the local variable storage keeps the value from
    // before. The comparison after the dialog depends on both.
    s.storage = storage;
    tlTChar_snprintf(s.title, 255, u"Settings for Discipline: '%s'", tlConv_fromNarrow(name).c_str());
    tlString_copyNA(s.name, name.c_str(), 255);
    tlString_copyNA(s.configFile,
                    tlConv_toNarrow((disciplinesRoot() + tlConv_fromNarrow(name) + u".cfg").c_str()).c_str(), 511);
    int action = 0;
    if (mdlDialog_openModal(&action, nullptr, DISCIPLINEDIALOG_SETTINGS) != SUCCESS)
        return TLLIB_ERROR;
    // A conversion is offered only when the user saved and changed a File DSN discipline, storage
    // 0, to another storage. A change from 1 to 0 offers nothing.
    if (action == DISCIPLINEDIALOG_SAVE && s.storage != storage && storage == 0)
        offerConversion(name);
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_disciplines_edit_configtext(const TChar*)
{
    if (!administrator())
        return TLLIB_ERROR;
    DisciplineDialogState& s = disciplineDialog_state();
    std::u16string path = disciplinesRoot() + tlConv_fromNarrow(s.name) + u".cfg";
    fs::path file = resolved(path);
    std::error_code ec;
    // Saying OK to the question makes a copy of the global configuration file under the
    // discipline's name. The result of the copy is not looked at here, since the next existence
    // test covers it.
    if (!fs::exists(file, ec) &&
        errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Question, ACTIONBUTTON_OK,
                             u"No existing configuration file has been found for discipline: '%s'\n\nDo you wish to "
                             u"create one now?",
                             tlConv_fromNarrow(s.name).c_str()) == ACTIONBUTTON_OK) {
        TChar global[512] = {};
        disciplineFile_getGlobalConfigFile(global);
        fs::copy_file(resolved(global), file, fs::copy_options::overwrite_existing, ec);
    }
    // This second test catches both a declined question and a failed copy, so no missing file is
    // handed to the run-program command.
    if (!fs::exists(file, ec)) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"WARNING: The config file:\n '%s'\ndoes not exist.", path.c_str());
        return TLLIB_ERROR;
    }
    // The path is put in quotes so that a folder name with spaces stays one argument.
    queue(CMD_RUNPROGRAM, (u"\"" + path + u"\"").c_str());
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_profile_editdisciplineconfig(const TChar*)
{
    if (!administrator())
        return TLLIB_ERROR;
    TChar editor[768] = {};
    if (tlConfig_expandN(editor, u"$(TRELVAMOND_SERVER_DIR)bin/Kestrup.exe", 767) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    DisciplineDialogState& s = disciplineDialog_state();
    std::u16string name = tlConv_fromNarrow(s.name);
    std::u16string path = disciplinesRoot() + name + u".cfg";
    std::error_code ec;
    // A missing file goes to disciplineFile_promptForNewConfig, which can run the editor itself.
    // The key-in therefore returns its result and does not queue the editor a second time.
    if (!fs::exists(resolved(path), ec)) {
        if (errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Question, ACTIONBUTTON_OK,
                                 u"No existing configuration file has been found for discipline: '%s'\n\nDo you "
                                 u"wish to create one now?",
                                 name.c_str()) != ACTIONBUTTON_OK)
            return TLLIB_ERROR;
        return disciplineFile_promptForNewConfig(disciplinesRoot().c_str(), name.c_str(), path.c_str(), true);
    }
    TChar global[512] = {};
    disciplineFile_getGlobalConfigFile(global);
    std::u16string user = tlConv_fromNarrow(gSettings.userProfile.fullName);
    TChar line[2048] = {};
    // The editor gets three labelled arguments after its own path, each in quotes because paths
    // and the user's name may contain spaces: the global file as DEFAULT, the discipline's file as
    // CURRENT and the user's full name as USER.
    tlTChar_snprintf(line, 2047, u"\"%s\" \"DEFAULT:%s\" \"CURRENT:%s\" \"USER:%s\"", editor, global, path.c_str(),
                     user.c_str());
    queue(CMD_RUNPROGRAM, line);
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_disciplines_edit_explore(const TChar*)
{
    // The name and configuration path come from the shared state that the settings dialog works
    // on, so that dialog must be open.
    if (!disciplineDialog_getDialogP())
        return TLLIB_ERROR;
    DisciplineDialogState& s = disciplineDialog_state();
    std::string config = s.configFile;
    size_t slash = config.find_last_of("/\\");
    // The discipline's folder lies beside its configuration file. From
    // "D:/std/Disciplines/Plant.cfg" the last separator is at index 18, so 19 characters are kept
    // and "Plant" is added: "D:/std/Disciplines/Plant". Without a separator only the name remains.
    std::u16string folder = tlConv_fromNarrow(config.substr(0, slash == std::string::npos ? 0 : slash + 1) + s.name);
    std::error_code ec;
    if (fs::is_directory(resolved(folder), ec)) {
        queue(CMD_FILE_EXPLORE, folder.c_str());
        return TLLIB_SUCCESS;
    }
    errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                         u"WARNING: Couldn't find discipline path:\n '%s'.\n\nMake sure Trelvamond has been installed "
                         u"correctly and that the Disciplines folder has been defined in your configuration.",
                         folder.c_str());
    return TLLIB_ERROR;
}

int cmd_trelvamond_disciplines_edit_explorefiledsn(const TChar*)
{
    DisciplineDialogState& s = disciplineDialog_state();
    // Storage 1 looks in the report File DSN list and other storages in the ordinary one. The same
    // flag later picks the variable named in the message, so the two stay in step.
    bool report = s.storage == 1;
    const TChar* list = report ? gSettings.config.lists.pReportFileDsnDir : gSettings.config.lists.pFileDsnDir;
    if (disciplineDialog_getDialogP() && silentAdministrator() && list && list[0]) {
        TChar path[256] = {};
        if (tlDB_findFileDSN(path, tlConv_fromNarrow(s.name).c_str(), list) == TLLIB_SUCCESS) {
            queue(CMD_FILE_EXPLORE, path);
            return TLLIB_SUCCESS;
        }
    }
    // Several cases end here: no settings dialog, no administrator, an empty list or a File DSN
    // that was not found. After the message the server's program folder is opened instead, and the
    // result is still TLLIB_ERROR.
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Information, ACTIONBUTTON_OK,
                         u"There is no data source file (*.DSN) defined by the variable:\n '%s'\n\nTrelvamond has "
                         u"probably not been set up correctly. See your administrator for more information.",
                         report ? u"_TRELVAMOND_REPORT_FILEDSN_DIR" : u"_TRELVAMOND_FILEDSN_DIR");
    TChar bin[256] = {};
    tlConfig_getCfgVar(bin, u"TRELVAMOND_SERVER_BIN_PATH", 255);
    queue(CMD_FILE_EXPLORE, bin);
    return TLLIB_ERROR;
}

int cmd_trelvamond_disciplines_import_folder(const TChar*)
{
    if (!silentAdministrator())
        return TLLIB_ERROR;
    discipline_rereadConfigVariables();
    TChar chosen[TLDIALOG_PATH_LENGTH] = {};
    if (tlDialog_requestSingleDir(chosen, gSettings.sStandardsDir,
                                  u"Choose the directory containing the discipline to import. This should be the "
                                  u"parent directory of the folder containing the *.DICT files.",
                                  -28042) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    fs::path folder = resolved(chosen);
    std::u16string standards = gSettings.sStandardsDir;
    // A folder that cannot be resolved is refused with the same message as one inside the
    // standards folder. The message shows the path as it was chosen, since the resolved one may be
    // empty.
    if (folder.empty() || inside(folder, tlConv_fromNarrow(resolved(standards).string()))) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                             u"ERROR: Cannot import Discipline from:\n '%s'\ninto destination:\n '%s'\n\nThe source "
                             u"path cannot be a subset of the destination path.",
                             chosen, standards.c_str());
        return TLLIB_ERROR;
    }
    if (!disciplineFile_isValidName(folder.filename().string().c_str(), true))
        return TLLIB_ERROR;
    // Unlike the import of several folders, this one counts a configuration file that could not be
    // copied among the failed files.
    int status = importFolder(folder, true);
    disciplineDialog_refreshManager();
    return status;
}

int cmd_trelvamond_disciplines_import_access(const TChar*)
{
    if (!silentAdministrator())
        return TLLIB_ERROR;
    StringList* files =
        disciplineKeyin_chooseFiles(u"Import Existing Access Database", u"Access Database", u"*.accdb;*.mdb",
                                    disciplineKeyin_serverDir() + u"Database/Feature Tables/", 287);
    if (!files)
        return TLLIB_ERROR;
    int answer = mdlDialog_openMessageBox(
        MSGBOX_YESNOCANCEL, u"Convert the imported Access Databases to Native File format?", MSGBOX_ICON_Question);
    // Cancel skips the import and leaves the error status, but still passes the line that destroys
    // the list. The manager is refreshed only when the import reports success.
    int status = TLLIB_ERROR;
    if (answer != ACTIONBUTTON_CANCEL)
        status = disciplineFile_importMDBStringList(files, answer == ACTIONBUTTON_YES);
    mdlStringList_destroy(files);
    if (status == TLLIB_SUCCESS)
        disciplineDialog_refreshManager();
    return status;
}

int cmd_trelvamond_disciplines_import_filedsn(const TChar*)
{
    if (!silentAdministrator())
        return TLLIB_ERROR;
    TChar server[256] = {};
    tlConfig_getCfgVar(server, u"TRELVAMOND_SERVER_DIR", 255);
    std::u16string start = std::u16string(server) + u"File DSN/Feature Tables/";
    StringList* files = disciplineKeyin_chooseFiles(u"Import existing File DSNs (*.dsn)", u"Existing File DSNs import:",
                                                    u"*.dsn", start, 287);
    if (!files)
        return TLLIB_ERROR;
    int answer = mdlDialog_openMessageBox(MSGBOX_YESNOCANCEL, u"Convert the imported File DSNs to Native File format?",
                                          MSGBOX_ICON_Question);
    // Yes and No both import, and the answer becomes the convert flag: with No the File DSNs are
    // copied as they are. Cancel imports nothing and returns TLLIB_ERROR, after the list has been
    // destroyed.
    int status = TLLIB_ERROR;
    if (answer != ACTIONBUTTON_CANCEL)
        status = disciplineFile_importDSNStringList(files, answer == ACTIONBUTTON_YES);
    mdlStringList_destroy(files);
    if (status == TLLIB_SUCCESS)
        disciplineDialog_refreshManager();
    return status;
}

// The server folder with a separator at its end: "C:/Server" becomes "C:/Server/", and
// "C:/Server/" stays as it is. An empty value stays empty, so a missing setting does not turn into
// the root folder.
std::u16string disciplineKeyin_serverDir()
{
    TChar server[256] = {};
    tlConfig_getCfgVar(server, u"TRELVAMOND_SERVER_DIR", 255);
    std::u16string text = server;
    if (!text.empty() && text.back() != u'/' && text.back() != u'\\')
        text += u'/';
    return text;
}

// Runs the host's file list dialog and returns the chosen list, or null after Cancel or an error.
// A returned list belongs to the caller, who must release it with mdlStringList_destroy; otherwise
// it is released here.
StringList* disciplineKeyin_chooseFiles(const TChar* title, const TChar* label, const TChar* filter,
                                        const std::u16string& start, int attributes)
{
    int action = 0;
    StringList* files = nullptr;
    // Both conditions are needed: the status tells whether the dialog ran, and the action whether
    // the user left it with OK.
    if (mdlFileList_edit(&action, &files, title, label, filter, start.c_str(), attributes) != SUCCESS ||
        action != ACTIONBUTTON_OK) {
        mdlStringList_destroy(files);
        return nullptr;
    }
    return files;
}
