// disciplineFile: files of the active discipline's folder.
#include "disciplineFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "comConfig.h"
#include "commandNumbers.h"
#include "dialogIds.h"
#include "disciplineConvert.h"
#include "disciplines.h"
#include "errorMsg.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlFile.h"
#include "mdlInput.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msPublish.h"
#include "serverSetup.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBWin.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlList.h"
#include "tlString.h"
#include "tlStringMatch.h"
#include "tlTChar.h"

// Builds, finds, creates, copies, renames, deletes and imports the folders, .cfg files and File
// DSNs that make up disciplines. Paths start from the folders in the shared gSettings; most steps
// turn them into file system paths through resolved or systemPath, where an empty result means the
// path can't be used. File steps that may fail for lack of rights go through retry, which asks the
// user before each new attempt. The three import functions share one course: pathsOf reads the
// list, each file is copied or converted, and reportImport shows the outcome from a static text
// buffer. Results are mostly TLLIB_SUCCESS or TLLIB_ERROR, with message boxes opened on the way.
int disciplineFile_buildFileName(TChar* out, const TChar* name, const TChar* extension)
{
    // Checked before anything is written, so on this error out keeps its old content.
    if (!out || !name)
        return TLLIB_ERROR;
    std::u16string disciplineW = tlConv_fromNarrowField(gSettings.Discipline, sizeof gSettings.Discipline);
    TChar folder[512] = {};
    // The limit of 511 leaves one unit of the 512 for the terminator; the other path buffers here
    // follow the same pattern.
    tlFile_appendPaths(folder, gSettings.config.sDisciplinesDir, disciplineW.c_str(), false, 511);
    int status = TLLIB_SUCCESS;
    // The folder is made on first use, so asking for a file name is enough to create the
    // discipline's folder on disk.
    if (!tlFile_pathIsDirectory(folder) && tlFile_mkdir(folder) != TLLIB_SUCCESS) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                             u"ERROR: Couldn't create %s folder at location:\n '%s'\n\nPlease check that you have the "
                             u"necessary privileges to create folders in this location.",
                             u"Discipline", folder);
        status = TLLIB_ERROR;
    }
    // Runs even when the folder couldn't be made: out then holds the intended path while the
    // status reports the error, so a caller has to test the status before writing to that path.
    tlFile_buildName(out, nullptr, folder, name, extension);
    return status;
}

// Goes through disciplineFile_buildFileName, so a search also creates the discipline's folder if
// it is absent. A folder that can't be made counts as "not found", after that function has logged
// its error.
bool disciplineFile_find(const TChar* name, const TChar* extension)
{
    TChar path[512] = {};
    return disciplineFile_buildFileName(path, name, extension) == TLLIB_SUCCESS && tlFile_exists(path);
}

// The report source reaches the path only as a single folder name.
int disciplineFile_buildReportFileName(TChar* out, const TChar* name, const TChar* extension, bool temporary)
{
    if (!out || !name)
        return TLLIB_ERROR;
    std::u16string source = tlConv_fromNarrow(gSettings.dialog.report.cDatabaseNameA);
    std::u16string_view sourceView(source);
    // A source such as "Bridges" passes; "..", "a/b" or "a\b" returns an error before out is
    // touched. Without the test such a text would lead the joined path out of the report root or
    // into a deeper folder.
    if (sourceView == u"." || sourceView == u".." || sourceView.find_first_of(u"/\\") != std::u16string_view::npos)
        return TLLIB_ERROR;
    TChar root[512] = {};
    if (temporary) {
        if (tlFile_getTempFolder(root, nullptr, u"Kelvra Software/Reports", false) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
    } else
        // The field has a fixed size: a longer text is cut at a whole character.
        (void)tlConv_copyN(root, 512, gSettings.config.sReportDisciplinesDir);
    TChar folder[512] = {};
    // The source folder is only joined to the path here. Unlike disciplineFile_buildFileName, no
    // step checks for it or creates it, so a caller that writes the file must see to the folder
    // first.
    tlFile_appendPaths(folder, root, source.c_str(), false, 511);
    tlFile_buildName(out, nullptr, folder, name, extension);
    return TLLIB_SUCCESS;
}

namespace {
// "<disciplines folder>/<name><suffix>" as a path text (the folder as the
// settings write it, perhaps with "\").
std::u16string disciplinePath(const char* name, const char* suffix)
{
    std::u16string path = gSettings.config.sDisciplinesDir;
    // A separator is added only when the folder lacks one: "D:/std" and "D:/std/" both give
    // "D:/std/Roads.cfg" for the name "Roads" and the suffix ".cfg". An empty folder gets no
    // separator, since "/Roads.cfg" would point to the root of the drive.
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\')
        path += u'/';
    std::string tail = std::string(name) + suffix;
    return path + tlConv_fromNarrow(tail);
}

// The file system's name of a path text, through the host's path
// conversion; empty when it has none.
std::string systemPath(const std::u16string& path)
{
    std::string system;
    return mdlFile_resolveSystemPath(system, path.c_str()) == SUCCESS ? system : std::string();
}
}  // namespace

bool disciplineFile_dirExists(const char* disciplineName)
{
    // With an empty name the path would be the disciplines folder itself, and with no folder set
    // it would be relative to the current directory. Either could exist and give a wrong yes.
    if (!disciplineName || !*disciplineName || !gSettings.config.sDisciplinesDir[0])
        return false;
    std::error_code ec;
    std::string path = systemPath(disciplinePath(disciplineName, ""));
    // The overload with an error code doesn't throw, so a path that can't be read is answered with
    // false.
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

namespace {
// Patterns of variables held back when the active configuration is written to a new file: the
// version variables, the mark that the workspace settings were read, and the disciplines folder.
// The wildcard in the first one relies on the extended matching level passed to
// tlConfig_outputSubset.
constexpr const char* CONFIG_EXCLUSIONS =
    "[_TRELVAMOND_*_VERSION,_TRELVAMOND_WORKSPACE_SETTINGS_READ,_TRELVAMOND_DISCIPLINES_DIR]";

// The standards server's global configuration file (expanded).
std::u16string globalConfigFile()
{
    TChar value[512] = {}, expanded[512] = {};
    // The configuration variable wins when it is set and not empty; otherwise the default file of
    // the server folder is used. Either text may still contain variables, hence the expansion that
    // follows.
    if (tlConfig_getString(u"_TRELVAMOND_CONFIG_FILE", value, 511) != TLLIB_SUCCESS || !value[0])
        serverSetup_getDefaultServerConfigFile(value, u"TRELVAMOND_SERVER_DIR", nullptr, u"Global Configuration");
    // If the expansion fails, the raw text is returned, so a caller may get a path that doesn't
    // exist. disciplineFile_processCfgFile therefore tests the file before it offers to create one
    // from it.
    if (tlConfig_expandN(expanded, value, 511) != TLLIB_SUCCESS)
        tlTChar_copyN(expanded, value, 511);
    return expanded;
}

// The review of a new configuration file in the server's editor.
void reviewNewConfig(const std::u16string& path, bool synchronous)
{
    TChar editor[768] = {};
    // The review is an extra: if the editor's path can't be expanded, it is dropped without a
    // message and the new configuration file stays as created.
    if (tlConfig_expandN(editor, u"$(TRELVAMOND_SERVER_DIR)bin/Kestrup.exe", 767) != TLLIB_SUCCESS)
        return;
    std::u16string fullName = tlConv_fromNarrow(gSettings.userProfile.fullName);
    TChar line[2048] = {};
    // Each argument has its own quotes, so a path or a user name with spaces still arrives as one
    // argument.
    tlTChar_snprintf(line, 2047, u"\"%s\" \"CURRENT:%s\" \"USER:%s\"", editor, path.c_str(), fullName.c_str());
    // Both branches start the same program with the same line. The synchronized key-in is sent for
    // the current task, while the other branch puts the command number in the queue.
    if (synchronous)
        mdlInput_sendSynchronizedKeyin((std::u16string(u"TRELVAMOND RUNPROGRAM ") + line).c_str(), 0, 0,
                                       mdlSystem_getCurrTaskID());
    else
        mdlDialog_cmdNumberQueue(false, CMD_RUNPROGRAM, line, CMDQUEUE_ALL_TASKS);
}

// Tests one bit of the privileges, so other rights the user holds at the same time don't change
// the answer.
bool isAdministrator() { return gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR; }
}  // namespace

// Asks how the new .cfg is to be made, writes it to path, and opens it for review on request.
// Cancelling either dialog returns TLLIB_ERROR with nothing written. The new file isn't loaded
// here; that takes a later call of disciplineFile_processCfgFile.
int disciplineFile_promptForNewConfig(const TChar* disciplinesDir, const TChar* name, const TChar* path,
                                      bool synchronous)
{
    if (!disciplinesDir || !name || !path)
        return TLLIB_ERROR;
    int choice = 0, review = 0;
    if (tlDialogMsgBox_radioOKCancel(
            &choice, &review, u"Discipline Configuration File Creation",
            u"The configuration file for this discipline can either be created from the Trelvamond default "
            u"configuration file, an existing configuration file for a different discipline, or using the active "
            u"MicroStation configuration.\n\nWhich method would you like to use to create the new discipline "
            u"configuration file?",
            u"Use the active configuration", u"Use an existing discipline configuration file",
            u"Use the default discipline configuration file", nullptr, u"Review the resulting Configuration file",
            TLDIALOG_MSGBOX_ICON_WARNING) != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    std::u16string global = globalConfigFile();
    int result = TLLIB_ERROR;
    // The choice counts the options in the order of the texts above: 0 is the active
    // configuration, 1 an existing file, and any other value the default file. Reordering those
    // texts means reordering these branches.
    if (choice == 0) {
        std::u16string exclusions = tlConv_fromNarrow(CONFIG_EXCLUSIONS);
        result = tlConfig_outputSubset(path, u"_TRELVAMOND_*", exclusions.c_str(), TLSTRING_WILDCARD_LEVEL_EXTENDED,
                                       false, false, false);
    } else if (choice == 1) {
        TChar chosen[TLDIALOG_PATH_LENGTH] = {};
        // The file dialog is given the global configuration file as its starting value, so the
        // user browses from there.
        if (tlDialog_requestSingleFile(chosen, global.c_str(), u"*.cfg", u"Trelvamond Discipline Configuration File",
                                       true, -28041) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
        result = tlFile_copy(path, chosen, 0, false);
    } else {
        result = tlFile_copy(path, global.c_str(), 0, false);
    }
    // The file is tested as well as the result, so the editor isn't opened on a path where nothing
    // was written.
    if (review && result == TLLIB_SUCCESS && tlFile_exists(path))
        reviewNewConfig(path, synchronous);
    return result;
}

// Loads the active discipline's .cfg on top of the running configuration and refreshes gSettings
// from it. If the file is missing, an administrator may create one, and the result is then that of
// the creation: success there means the file was written, not that its settings are in force.
int disciplineFile_processCfgFile()
{
    if (!gSettings.Discipline[0] || !gSettings.config.sDisciplinesDir[0])
        return TLLIB_ERROR;
    std::u16string shown = disciplinePath(gSettings.Discipline, ".cfg");
    std::string path = systemPath(shown);
    std::error_code ec;
    // A folder that happens to be named like the .cfg counts as missing too, because only a
    // regular file will do.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        // Administrators are offered a file of their own for the discipline.
        std::u16string global = globalConfigFile();
        // The prompt needs three things: administrator rights, a prompt that hasn't been switched
        // off, and a global configuration file to copy from. If one is lacking, the function ends
        // with an error and no message.
        if (!isAdministrator() || gSettings.dialog.prompts.disabled.iCreateNewDisciplineConfig ||
            !tlFile_exists(global.c_str()))
            return TLLIB_ERROR;
        std::u16string discipline = tlConv_fromNarrow(gSettings.Discipline);
        TChar text[2048] = {};
        tlTChar_snprintf(text, 2047,
                         u"WARNING: The discipline '%s' does not have a configuration file to load.\n\nAs of v8.1, "
                         u"Trelvamond can automatically load a configuration file specific for each discipline. "
                         u"This allows the user to load different discipline-specific settings without having to "
                         u"switch workspaces.\n\nDo you wish to automatically create one now?",
                         discipline.c_str());
        int notAgain = gSettings.dialog.prompts.disabled.iCreateNewDisciplineConfig;
        int answer = tlDialogMsgBox_promptOKCancel(&notAgain, u"Trelvamond Discipline", text, u"Do not show me again.",
                                                   nullptr, nullptr, TLDIALOG_MSGBOX_ICON_WARNING);
        // Stored before the answer is looked at, so "Do not show me again" also holds when the
        // user ticks it and then cancels.
        gSettings.dialog.prompts.disabled.iCreateNewDisciplineConfig = notAgain;
        if (answer != ACTIONBUTTON_OK)
            return TLLIB_ERROR;
        return disciplineFile_promptForNewConfig(gSettings.config.sDisciplinesDir, discipline.c_str(), shown.c_str(),
                                                 false);
    }
    // The variables are set at application level. A result other than 0 is handed back unchanged,
    // so callers should compare with TLLIB_SUCCESS and not with TLLIB_ERROR.
    int result = mdlSystem_processCfgVarFile(shown.c_str(), CFGLEVEL_Application);
    if (result != 0) {
        // The settings stay as they were.
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"WARNING: Error parsing %s file:\n '%s'\n\nPlease check the syntax of the file to "
                             u"ensure that there are no formatting errors.\n\nUsing default settings.",
                             u"Discipline", shown.c_str());
        return result;
    }
    // The old values are freed before the new ones are read. In the reverse order the freshly read
    // values would be the ones released.
    comConfig_freeVariables(&gSettings);
    comConfig_getVariables(&gSettings);
    return TLLIB_SUCCESS;
}

// ---- discipline file operations --------------------------------------------------------

namespace {

namespace fs = std::filesystem;

// Gives an empty path for a null or empty text and for one the host can't convert. Callers test
// for empty, because joining a name to an empty path would give one relative to the current
// directory.
fs::path resolved(const TChar* text)
{
    std::string system;
    if (!text || !text[0] || mdlFile_resolveSystemPath(system, text) != SUCCESS)
        return {};
    return system;
}

// Only mode 1 selects the report disciplines; any other value falls to the normal disciplines
// folder.
fs::path rootOf(int mode)
{
    return resolved(mode == 1 ? gSettings.config.sReportDisciplinesDir : gSettings.config.sDisciplinesDir);
}

// An empty path, and one whose state can't be read, both count as absent. "Not present" is thus no
// proof that a later write will succeed.
bool present(const fs::path& path)
{
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

// Returns the button pressed. The calls that offer a choice compare it with ACTIONBUTTON_OK, so
// closing or cancelling such a box means no.
int box(int id, MessageBoxIconType icon, const std::string& text)
{
    return mdlDialog_openMessageBox(id, tlConv_fromNarrow(text).c_str(), icon);
}

std::string alreadyExists(const std::string& what)
{
    return "WARNING: A discipline named '" + what +
           "' already exists. Discipline names must be unique.\n\nPlease enter a new name for the discipline.";
}

std::string notFound(const std::string& what)
{
    return "WARNING: The discipline named '" + what + "' could not be found.";
}

// Repeats the step while it fails and the user answers OK to the question.
template <typename Step>
int retry(Step step, int boxId, const std::string& question)
{
    for (;;) {
        if (step())
            return TLLIB_SUCCESS;
        if (box(boxId, MSGBOX_ICON_Critical, question) != ACTIONBUTTON_OK)
            return TLLIB_ERROR;
    }
}

// Replaces an existing target without asking. Callers that must not overwrite test the target
// first, as disciplineFile_createNewEmpty does, or ask, as disciplineFile_copyByPaths does for the
// .cfg. The imports rely on the replacement.
bool copyFile(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

std::string copyQuestion(const fs::path& from, const fs::path& to)
{
    return "ERROR: Couldn't copy discipline:\n '" + from.string() + "' as\n '" + to.string() +
           "'.\n\nYou may not have the required file privileges.\nRetry?";
}

std::string renameQuestion(const fs::path& path, bool file)
{
    return std::string(file ? "WARNING: Couldn't rename the file '"
                            : "WARNING: Couldn't rename the discipline path '") +
           path.string() +
           "'.\n\nPlease check that you have write-permission to this path and that the file is not locked by another "
           "application.\n\nRetry?";
}

// fs::rename may replace a file that already has the new name, which is why renameOnce checks the
// target before it gets here.
bool renamePath(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

// The File DSN of the discipline along the mode's File DSN list.
fs::path fileDsn(const char* name, int mode)
{
    const TChar* folders = mode == 1 ? gSettings.config.lists.pReportFileDsnDir : gSettings.config.lists.pFileDsnDir;
    TChar path[256] = {};
    if (!folders || tlDB_findFileDSN(path, tlConv_fromNarrow(name).c_str(), folders) != TLLIB_SUCCESS)
        return {};
    return resolved(path);
}

// One rename attempt; again is set when another name is to be asked for.
int renameOnce(const std::string& oldName, const std::string& newName, int mode, int storage, bool& again)
{
    again = false;
    if (storage == 0) {
        fs::path from = fileDsn(oldName.c_str(), mode);
        if (from.empty())
            return TLLIB_ERROR;
        // The new file stays in the folder where the old one was found: "C:/dsn/Old.dsn" with the
        // name "New" becomes "C:/dsn/New.dsn".
        fs::path to = from.parent_path() / (newName + ".dsn");
        if (present(to)) {
            box(MSGBOX_ERROR, MSGBOX_ICON_Warning,
                "WARNING: File DSN '" + to.string() + "' already exists. Please enter a unique name for the File DSN.");
            again = true;
            return TLLIB_ERROR;
        }
        return retry([&] { return renamePath(from, to); }, MSGBOX_QUESTION_OKCANCEL, renameQuestion(from, true));
    }
    fs::path root = rootOf(mode), from = root / oldName, to = root / newName;
    if (!present(from)) {
        box(MSGBOX_INFO, MSGBOX_ICON_Warning,
            "WARNING: Couldn't locate discipline directory for renaming:\n '" + from.string() + "'\n");
        return TLLIB_ERROR;
    }
    if (present(to)) {
        // Here the user decides: OK asks for another name, Cancel gives up. The File DSN branch
        // above offers no such choice and sets again by itself.
        again = box(MSGBOX_OKCANCEL, MSGBOX_ICON_Warning, alreadyExists(to.string())) == ACTIONBUTTON_OK;
        return TLLIB_ERROR;
    }
    int status = retry([&] { return renamePath(from, to); }, MSGBOX_QUESTION_OKCANCEL, renameQuestion(from, false));
    // Only normal disciplines keep a .cfg beside their folder, so a report discipline is finished
    // once the folder is renamed.
    if (status != TLLIB_SUCCESS || mode != 0)
        return status;
    // The ending is appended to the whole name and not swapped in with replace_extension, so a
    // name with a dot survives: "Rev1.2" gives "Rev1.2.cfg", where a swap would give "Rev1.cfg".
    fs::path oldCfg = root / (oldName + ".cfg"), newCfg = root / (newName + ".cfg");
    if (!present(oldCfg))
        return TLLIB_SUCCESS;
    // The folder has its new name by now. A .cfg that already holds the new name is reported and
    // left alone, the old .cfg stays too, and the rename still counts as done.
    if (present(newCfg)) {
        box(MSGBOX_OKCANCEL, MSGBOX_ICON_Warning, alreadyExists(newCfg.string()));
        return TLLIB_SUCCESS;
    }
    return retry([&] { return renamePath(oldCfg, newCfg); }, MSGBOX_QUESTION_OKCANCEL, renameQuestion(oldCfg, false));
}

// Holds the text shown by the import result dialogs. Its address is published, so it must not move
// or go away while the dialogs can read it.
struct ImportState
{
    TChar text[4096] = {};
    bool published = false;
};

ImportState& importState()
{
    // One instance for the whole run: the publication stays valid between imports, and the
    // published flag is remembered.
    static ImportState s;
    return s;
}

// The import report: the short box when all of fewer than five came, else
// the long one.
int reportImport(const std::string& head, const char* what, const std::vector<std::string>& done,
                 const std::vector<std::string>& failed)
{
    // Leaves before the text is rebuilt, so disciplineFile_lastImportText still returns the report
    // of an earlier import.
    if (done.empty()) {
        box(MSGBOX_INFO, MSGBOX_ICON_Information, "Trelvamond did not import anything.");
        return TLLIB_ERROR;
    }
    std::string text = head + "\n\n" + what + "\n";
    for (const std::string& name : done)
        text += "\"" + name + "\"\n";
    if (!failed.empty()) {
        std::string names;
        for (const std::string& name : failed)
            names += "\"" + name + "\"\n";
        text += std::string("\n\n") + "Trelvamond failed to import the following " +
                (std::string(what) == "Imported files:" ? "files" : "disciplines") + ":\n" + names + ".";
    }
    ImportState& s = importState();
    // A long report is cut to 4095 units, which leaves room for the terminator in the published
    // buffer of 4096.
    tlTChar_copyN(s.text, tlConv_fromNarrow(text).c_str(), 4095);
    // Published once; if it fails, the flag stays false and the next import tries again.
    if (!s.published)
        s.published = msPublish_variable("disciplineFile_importText", PUBKIND_WideText, s.text, 4096) == SUCCESS;
    int action = 0;
    mdlDialog_openModal(&action, nullptr,
                        failed.empty() && done.size() < 5 ? DIALOGID_IMPORT_RESULTS_SHORT
                                                          : DIALOGID_IMPORT_RESULTS_LONG);
    return TLLIB_SUCCESS;
}

// A null list gives an empty result. A member that can't be resolved is kept as an empty path, so
// it still counts in the total that the report shows.
std::vector<fs::path> pathsOf(StringList* files)
{
    std::vector<fs::path> out;
    for (int i = 0; files && i < mdlStringList_size(files); ++i) {
        const WChar* text = nullptr;
        if (mdlStringList_getMember(&text, nullptr, files, i) == SUCCESS && text)
            out.push_back(resolved(text));
    }
    return out;
}

}  // namespace

// Accepts a name only if it can stand as one folder name. "." and ".." are refused by hand because
// they would name the root or its parent, and a null pointer is treated as an empty, invalid name.
// With tell the user sees why; without it the refusal is silent.
bool disciplineFile_isValidName(const char* name, bool tell)
{
    std::string text = name ? name : "";
    bool valid = !text.empty() && text != "." && text != ".." && text.find_first_of("/\\") == std::string::npos &&
                 tlFile_containsIllegalChars(tlConv_fromNarrow(text).c_str()) == nullptr;
    if (!valid && tell)
        box(MSGBOX_INFO, MSGBOX_ICON_Warning, "WARNING: '" + text + "' is not a valid discipline name.");
    return valid;
}

int disciplineFile_createNewEmpty(const TChar* name, const TChar* sourceFile, const TChar* sourceExtension,
                                  const TChar* parent)
{
    if (!name || !parent || !*name || !disciplineFile_isValidName(tlConv_toNarrow(name).c_str(), true))
        return TLLIB_ERROR;
    fs::path root = resolved(parent), folder = root / tlConv_toNarrow(name);
    if (root.empty())
        return TLLIB_ERROR;
    if (present(folder)) {
        box(MSGBOX_ERROR, MSGBOX_ICON_Warning, alreadyExists(tlConv_toNarrow(name)));
        return TLLIB_ERROR;
    }
    // Everything that can be refused is tested before the first write, so an existing folder, a
    // missing source or a taken .cfg leaves the disk as it was.
    if (sourceFile && sourceFile[0]) {
        fs::path source =
            root / (tlConv_toNarrow(sourceFile) + "." + tlConv_toNarrow(sourceExtension ? sourceExtension : u"cfg"));
        fs::path cfg = root / (tlConv_toNarrow(name) + ".cfg");
        if (!present(source)) {
            box(MSGBOX_ERROR, MSGBOX_ICON_Warning, notFound(source.string()));
            return TLLIB_ERROR;
        }
        if (present(cfg)) {
            box(MSGBOX_ERROR, MSGBOX_ICON_Warning, alreadyExists(cfg.string()));
            return TLLIB_ERROR;
        }
        if (retry([&] { return copyFile(source, cfg); }, MSGBOX_OKCANCEL, copyQuestion(source, cfg)) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
    }
    return retry(
        [&] {
            std::error_code ec;
            fs::create_directories(folder, ec);
            // Judged by the folder being there and not by the return value of create_directories,
            // which is false when the folder already exists.
            return fs::is_directory(folder, ec);
        },
        MSGBOX_OKCANCEL,
        "ERROR: Couldn't create discipline directory:\n '" + folder.string() +
            "'\n\nYou may not have the required file privileges.\nRetry?");
}

// Copies a discipline from full paths. A null sourceFolder means that an empty folder is created
// instead, and the .cfg is handled only when both of its paths are given. An existing destination
// folder is refused, whereas an existing .cfg may be overwritten after a question.
int disciplineFile_copyByPaths(const TChar* destinationFolder, const TChar* sourceFolder, const TChar* destinationCfg,
                               const TChar* sourceCfg)
{
    fs::path to = resolved(destinationFolder), from = resolved(sourceFolder);
    if (to.empty())
        return TLLIB_ERROR;
    if (sourceFolder && !present(from)) {
        // A source that couldn't be resolved has no path to show, so the message falls back to the
        // text as it was passed in.
        box(MSGBOX_ERROR, MSGBOX_ICON_Warning, notFound(from.empty() ? tlConv_toNarrow(sourceFolder) : from.string()));
        return TLLIB_ERROR;
    }
    if (present(to)) {
        box(MSGBOX_ERROR, MSGBOX_ICON_Warning, alreadyExists(to.string()));
        return TLLIB_ERROR;
    }
    if (destinationCfg && sourceCfg) {
        fs::path cfgTo = resolved(destinationCfg), cfgFrom = resolved(sourceCfg);
        if (!present(cfgFrom)) {
            box(MSGBOX_INFO, MSGBOX_ICON_Warning,
                notFound(cfgFrom.empty() ? tlConv_toNarrow(sourceCfg) : cfgFrom.string()));
            return TLLIB_ERROR;
        }
        if (present(cfgTo) &&
            box(MSGBOX_QUESTION_OKCANCEL, MSGBOX_ICON_Warning,
                "WARNING: The discipline configuation file '" + cfgTo.string() +
                    "' already exists. Continuing will overwite this confioguration file.\n\nDo you wish to overwrite "
                    "this file?") != ACTIONBUTTON_OK)
            return TLLIB_ERROR;
        // The .cfg is copied before the folder, so giving up at this point ends the call with no
        // destination folder made.
        if (retry([&] { return copyFile(cfgFrom, cfgTo); }, MSGBOX_INPUT_OKCANCEL, copyQuestion(cfgFrom, cfgTo)) !=
            TLLIB_SUCCESS)
            return TLLIB_ERROR;
    }
    if (sourceFolder)
        return retry(
            [&] {
                std::error_code ec;
                fs::copy(from, to, fs::copy_options::recursive, ec);
                return !ec;
            },
            MSGBOX_OKCANCEL, copyQuestion(from, to));
    return retry(
        [&] {
            std::error_code ec;
            fs::create_directories(to, ec);
            return fs::is_directory(to, ec);
        },
        MSGBOX_OKCANCEL,
        "WARNING: Couldn't create discipline folder '" + to.string() +
            "'.\nCheck that this folder is writeable before continuing.\n\nRetry?");
}

// Turns two names into the four paths for disciplineFile_copyByPaths, all in the normal
// disciplines folder. Only newName is checked; a sourceName that doesn't exist is reported there.
// With the root "D:/std", copying "Roads" to "Rail" reads D:/std/Roads and Roads.cfg and writes
// D:/std/Rail/ and Rail.cfg.
int disciplineFile_copy(const char* newName, const char* sourceName)
{
    if (!newName || !sourceName || !disciplineFile_isValidName(newName, true))
        return TLLIB_ERROR;
    std::u16string root = gSettings.config.sDisciplinesDir;
    if (!root.empty() && root.back() != u'/' && root.back() != u'\\')
        root += u'/';
    std::u16string to = root + tlConv_fromNarrow(newName) + u"/", from = root + tlConv_fromNarrow(sourceName);
    std::u16string toCfg = root + tlConv_fromNarrow(newName) + u".cfg",
                   fromCfg = root + tlConv_fromNarrow(sourceName) + u".cfg";
    return disciplineFile_copyByPaths(to.c_str(), from.c_str(), toCfg.c_str(), fromCfg.c_str());
}

// Asks for a new name until the rename works or the user gives up. name supplies the first text of
// the prompt and receives the new name on success; oldName decides what is renamed.
int disciplineFile_rename(char* name, const char* oldName, int mode, int storage)
{
    if (!name || !oldName)
        return TLLIB_ERROR;
    int result = TLLIB_SUCCESS;
    // The prompt's text holds 512 units: a longer name is cut at a whole
    // character.
    TChar entry[512] = {};
    tlConv_fromNarrowN(entry, std::size(entry), name);
    for (;;) {
        if (tlDialogMsgBox_textOKCancel(entry, nullptr, u"Trelvamond Discipline",
                                        u"Enter a New Name for the discipline:", u"Discipline Name:", nullptr, nullptr,
                                        nullptr, nullptr, nullptr, TLDIALOG_MSGBOX_ICON_WARNING) != ACTIONBUTTON_OK)
            return result;
        std::string newName = tlConv_toNarrow(entry);
        // An invalid name brings the prompt back with the user's text still in entry, ready to be
        // corrected.
        if (!disciplineFile_isValidName(newName.c_str(), true))
            continue;
        if (newName == oldName)
            return TLLIB_SUCCESS;
        bool again = false;
        result = renameOnce(oldName, newName, mode, storage, again);
        if (result == TLLIB_SUCCESS) {
            // Up to 255 characters are written, so the caller's buffer needs room for them and the
            // terminator.
            tlString_copyNA(name, newName.c_str(), 255);
            return TLLIB_SUCCESS;
        }
        // A folder failure that another name can't cure ends the loop. For File DSNs the prompt
        // returns after a failure of either kind, until the user cancels.
        if (!again && storage == 1)
            return result;
    }
}

// Removes a discipline's folder (storage 1) or retires its File DSN (storage 0), and in mode 0 its
// .cfg as well. standard only appears in the questions, and confirm false skips them.
int disciplineFile_delete(const char* standard, const char* name, int mode, int storage, bool confirm)
{
    // The name check matters most here: with ".." the folder below would be the parent of the
    // root, and remove_all would take everything in it. tell is false, so a bad name fails without
    // a box.
    if (!name || !name[0] || !disciplineFile_isValidName(name, false))
        return TLLIB_ERROR;
    std::string std = standard ? standard : "";
    fs::path root = rootOf(mode);
    fs::path cfg = root / (std::string(name) + ".cfg");
    // Set only in mode 0, so deleting a report discipline never touches a .cfg.
    bool hadCfg = mode == 0 && present(cfg);
    int status = TLLIB_ERROR;
    if (storage == 1) {
        fs::path folder = root / name;
        if (!present(folder)) {
            box(MSGBOX_INFO, MSGBOX_ICON_Warning, notFound(folder.string()));
        } else {
            std::string question =
                mode == 1 ? "This will remove the Discipline: '" + std::string(name) +
                                "' from the list of available reporting disciplines for the Standard '" + std +
                                "'. The directory and all existing reports for this discipline will be removed.\n\nDo "
                                "you wish to continue?"
                          : "This will remove the Discipline: '" + std::string(name) +
                                "' from the list of available disciplines for the Standard '" + std +
                                "'. The directory and all existing feature tables for this discipline will be "
                                "removed.\n\nDo you wish to continue?";
            if (confirm && box(MSGBOX_QUESTION_OKCANCEL, MSGBOX_ICON_Question, question) != ACTIONBUTTON_OK)
                return TLLIB_ERROR;
            int files = 0, folders = 0;
            std::error_code ec;
            // Counted before the removal, since afterwards there is nothing left to count. Three
            // files and a subfolder with two more give 5 files and 1 folder, and the increment
            // after the loop adds the discipline's own folder, making 2.
            for (auto it = fs::recursive_directory_iterator(folder, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
                (it->is_directory(ec) ? folders : files)++;
            ++folders;
            // remove_all clears ec when it succeeds, so an error left over from counting doesn't
            // affect the status.
            fs::remove_all(folder, ec);
            status = ec ? TLLIB_ERROR : TLLIB_SUCCESS;
            if (status == TLLIB_SUCCESS)
                box(MSGBOX_INFO, MSGBOX_ICON_Information,
                    "Removed " + std::to_string(files) + " files in " + std::to_string(folders) +
                        " folders in discipline '" + name + "'.");
        }
    } else if (storage == 0) {
        fs::path dsn = fileDsn(name, mode);
        if (dsn.empty())
            return TLLIB_ERROR;
        std::string question =
            mode == 1 ? "This will remove the Report File DSN: '" + std::string(name) +
                            "' from the list of available reporting disciplines for the Standard '" + std +
                            "'. The database pointed to by this File DSN and all reports it contains will be left "
                            "intact.\n\nDo you wish to continue?"
                      : "This will remove the File DSN: '" + std::string(name) +
                            "' from the list of available disciplines for the Standard '" + std +
                            "'. The database pointed to by this File DSN and all feature tables it contains will be "
                            "left intact.\n\nDo you wish to continue?";
        if (confirm && box(MSGBOX_QUESTION_OKCANCEL, MSGBOX_ICON_Question, question) != ACTIONBUTTON_OK)
            return TLLIB_ERROR;
        // The DSN file isn't erased: "Roads.dsn" becomes "Roads.renamed" in the same folder, so
        // its content can be brought back by renaming it.
        fs::path renamed = dsn;
        renamed.replace_extension(".renamed");
        status = retry([&] { return renamePath(dsn, renamed); }, MSGBOX_QUESTION_OKCANCEL, renameQuestion(dsn, true));
    } else
        return TLLIB_ERROR;
    if (hadCfg && present(cfg)) {
        std::error_code ec;
        return fs::remove(cfg, ec) ? TLLIB_SUCCESS : TLLIB_ERROR;
    }
    return status;
}

// Copies dictionary files into the active discipline's folder under their own names, replacing
// files of the same name. One failed copy doesn't stop the rest; it is listed in the report.
// Success means that at least one file came through.
int disciplineFile_importDICTStringList(StringList* files)
{
    std::vector<fs::path> paths = pathsOf(files);
    if (paths.empty())
        return TLLIB_ERROR;
    discipline_rereadConfigVariables();
    TChar target[256] = {};
    disciplines_getActiveDir(target, gSettings.config.sDisciplinesDir, tlConv_fromNarrow(gSettings.Discipline).c_str());
    fs::path folder = resolved(target);
    std::vector<std::string> done, failed;
    for (const fs::path& path : paths) {
        std::error_code ec;
        // Makes the folder if needed; its error isn't looked at because the copy would then fail
        // and put the file in the failed list.
        fs::create_directories(folder, ec);
        (copyFile(path, folder / path.filename()) ? done : failed).push_back(path.string());
    }
    std::string head = "Trelvamond successfully imported: " + std::to_string(done.size()) + " of " +
                       std::to_string(paths.size()) + " files \ninto the Discipline: '" + gSettings.Discipline + "'.";
    return reportImport(head, "Imported files:", done, failed);
}

// Brings in File DSNs in one of two ways: with convert, each one's database is turned into a
// discipline folder; without it, the DSN file is copied to the first folder of the File DSN list.
// The file name without its extension becomes the discipline's name.
int disciplineFile_importDSNStringList(StringList* files, bool convert)
{
    std::vector<fs::path> paths = pathsOf(files);
    if (paths.empty())
        return TLLIB_ERROR;
    discipline_rereadConfigVariables();
    std::string list = tlConv_toNarrow(gSettings.config.lists.pFileDsnDir);
    // Takes the first entry of a list separated by semicolons and drops its quotes:
    // "C:/dsn";"D:/dsn" gives C:/dsn. Without a semicolon, find returns npos and substr keeps the
    // whole list.
    std::string first = list.substr(0, list.find(';'));
    first.erase(std::remove(first.begin(), first.end(), '"'), first.end());
    fs::path dsnFolder = resolved(tlConv_fromNarrow(first).c_str());
    if (!dsnFolder.empty() && !fs::is_directory(dsnFolder))
        dsnFolder = dsnFolder.parent_path();
    std::vector<std::string> done, failed;
    int last = TLLIB_SUCCESS;
    for (const fs::path& path : paths) {
        std::string stem = path.stem().string();
        if (convert) {
            // For a file Roads.dsn the target is the disciplines folder followed by "/Roads/".
            std::u16string target =
                std::u16string(gSettings.config.sDisciplinesDir) + u"/" + tlConv_fromNarrow(stem) + u"/";
            last = disciplineConvert_fromDatabase(tlConv_fromNarrow(stem).c_str(),
                                                  tlConv_fromNarrow(path.string()).c_str(), target.c_str());
        } else
            last = !dsnFolder.empty() && copyFile(path, dsnFolder / (stem + ".dsn")) ? TLLIB_SUCCESS : TLLIB_ERROR;
        (last == TLLIB_SUCCESS ? done : failed).push_back(stem);
    }
    std::string head = "Trelvamond successfully imported: " + std::to_string(done.size()) + " of " +
                       std::to_string(paths.size()) + " disciplines \ninto the Standard: '" + gSettings.cStandardA +
                       "'.";
    // One imported discipline is enough for success. If none came, the result is the code of the
    // last attempt, which keeps a conversion's own error for the caller.
    return reportImport(head, "Imported disciplines:", done, failed) == TLLIB_SUCCESS ? TLLIB_SUCCESS : last;
}

// Converts each Access database into a discipline folder named after the file. The database is
// attached through ODBC first, and the conversion then reads from the active database.
int disciplineFile_importMDBStringList(StringList* files, bool)
{
    std::vector<fs::path> paths = pathsOf(files);
    if (paths.empty())
        return TLLIB_ERROR;
    discipline_rereadConfigVariables();
    std::vector<std::string> done, failed;
    int last = TLLIB_SUCCESS;
    for (const fs::path& path : paths) {
        // The connection text names the driver and the file directly, so no DSN has to be set up
        // for the database.
        std::u16string connect =
            u"Driver={Microsoft Access Driver (*.mdb, *.accdb)};Dbq=" + tlConv_fromNarrow(path.string()) + u";";
        if (tlDBWin_attachDatabaseW(connect.c_str()) != 0)
            continue;
        std::string stem = path.stem().string();
        TChar active[256] = {}, target[256] = {};
        // Asked for after the attach, since the conversion takes the name of the active database
        // and gets no connection text of its own.
        tlDB_getActiveDatabase(active);
        disciplines_getActiveDir(target, gSettings.config.sDisciplinesDir, tlConv_fromNarrow(stem).c_str());
        last = disciplineConvert_fromDatabase(active, nullptr, (std::u16string(target) + u"/").c_str());
        (last == TLLIB_SUCCESS ? done : failed).push_back(stem);
    }
    std::string head = "Trelvamond successfully imported: " + std::to_string(done.size()) + " of " +
                       std::to_string(paths.size()) + " disciplines \ninto the Standard: '" + gSettings.cStandardA +
                       "'.";
    return reportImport(head, "Imported disciplines:", done, failed) == TLLIB_SUCCESS ? TLLIB_SUCCESS : last;
}

// True means that the name is already in the list. The members are read as narrow strings and
// counted from 1, so the loop runs up to and including the size. A null name or list gives false.
bool disciplineFile_getUnique(const char* name, TLLIB_LINKEDLISTNODE* list)
{
    if (!name || !list)
        return false;
    for (int i = 1; i <= tlList_getSize(list); ++i)
        if (disciplineFile_matchName(static_cast<const char*>(tlList_getMemberByIndex(list, i)), name))
            return true;
    return false;
}

// Returns 1 for equal and 0 for different, the reverse of strcmp. Case matters, so "Roads" and
// "roads" differ, and a null on either side never matches.
int disciplineFile_matchName(const char* member, const char* name)
{
    return member && name && std::strcmp(member, name) == 0 ? 1 : 0;
}

// Points into the static buffer: the caller must not free it, and the next import that reports
// something overwrites it. Before the first such import it is an empty text.
const TChar* disciplineFile_lastImportText() { return importState().text; }

// Copies up to 511 units, so out should have room for 512. Success only says that a path was
// written; whether the file exists is for the caller to test.
int disciplineFile_getGlobalConfigFile(TChar* out)
{
    if (!out)
        return TLLIB_ERROR;
    tlTChar_copyN(out, globalConfigFile().c_str(), 511);
    return TLLIB_SUCCESS;
}
