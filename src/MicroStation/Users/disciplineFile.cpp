// disciplineFile: files of the active discipline's folder.
#include "disciplineFile.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "comConfig.h"
#include "errorMsg.h"
#include "mainSettings.h"
#include "msCfgVar.h"
#include "tlFile.h"
#include "tlTChar.h"
#include "mdlCommandQueue.h"
#include "mdlFile.h"
#include "mdlInput.h"
#include "mdlSystemCfg.h"
#include "serverSetup.h"
#include "tlConfig.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlStringMatch.h"

int disciplineFile_buildFileName(TChar* out, const TChar* name, const TChar* extension)
{
    if (!out || !name)
        return TLLIB_ERROR;
    const char* discipline = gSettings.Discipline;
    size_t length = 0;
    while (length < sizeof(gSettings.Discipline) && discipline[length])
        ++length;
    std::vector<TChar> disciplineW(length + 1);
    tlTChar_frommbs(disciplineW.data(), discipline, disciplineW.size());
    TChar folder[512] = {};
    tlFile_appendPaths(folder, gSettings.config.sDisciplinesDir, disciplineW.data(), false, 511);
    int status = TLLIB_SUCCESS;
    if (!tlFile_pathIsDirectory(folder) && tlFile_mkdir(folder) != TLLIB_SUCCESS)
    {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                             u"ERROR: Couldn't create %s folder at location:\n '%s'\n\nPlease check that you have the "
                             u"necessary privileges to create folders in this location.",
                             u"Discipline", folder);
        status = TLLIB_ERROR;
    }
    tlFile_buildName(out, nullptr, folder, name, extension);
    return status;
}

// The report source reaches the path only as a single folder name.
int disciplineFile_buildReportFileName(TChar* out, const TChar* name, const TChar* extension, bool temporary)
{
    if (!out || !name)
        return TLLIB_ERROR;
    TChar source[256] = {};
    tlTChar_frommbs(source, gSettings.dialog.report.cDatabaseNameA, 256);
    std::u16string_view sourceView(source);
    if (sourceView == u"." || sourceView == u".." || sourceView.find_first_of(u"/\\") != std::u16string_view::npos)
        return TLLIB_ERROR;
    TChar root[512] = {};
    if (temporary)
    {
        if (tlFile_getTempFolder(root, nullptr, u"Kelvra Software/Reports", false) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
    }
    else
        tlTChar_strncpy(root, gSettings.config.sReportDisciplinesDir, 511);
    TChar folder[512] = {};
    tlFile_appendPaths(folder, root, source, false, 511);
    tlFile_buildName(out, nullptr, folder, name, extension);
    return TLLIB_SUCCESS;
}

// seam: until the disciplines subsystem lands with its unique-name check and
// retry prompts, an existing folder of that name fails.
int disciplineFile_createNewEmpty(const TChar* name, const TChar* /*sourceFile*/, const TChar* /*sourceExtension*/,
                                  const TChar* parent)
{
    if (!name || !parent || !*name)
        return TLLIB_ERROR;
    TChar folder[512] = {};
    tlFile_appendPaths(folder, parent, name, false, 511);
    if (tlFile_pathIsDirectory(folder))
        return TLLIB_ERROR;
    return tlFile_ensurePathExists(folder, true) == TLLIB_SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}
namespace
{
// "<disciplines folder>/<name><suffix>" as a path text (the folder as the
// settings write it, perhaps with "\").
std::u16string disciplinePath(const char* name, const char* suffix)
{
    std::u16string path = gSettings.config.sDisciplinesDir;
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\')
        path += u'/';
    std::string tail = std::string(name) + suffix;
    std::u16string wide(tail.size() + 1, u'\0');
    tlTChar_fromUTF8(wide.data(), tail.c_str(), static_cast<int>(wide.size()));
    wide.resize(tlTChar_strlen(wide.c_str()));
    return path + wide;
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
    if (!disciplineName || !*disciplineName || !gSettings.config.sDisciplinesDir[0])
        return false;
    std::error_code ec;
    std::string path = systemPath(disciplinePath(disciplineName, ""));
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

namespace
{
constexpr UInt64 CMD_RUNPROGRAM = 0x03060000;
constexpr const char* CONFIG_EXCLUSIONS = "[_TRELVAMOND_*_VERSION,_TRELVAMOND_WORKSPACE_SETTINGS_READ,_TRELVAMOND_DISCIPLINES_DIR]";

std::u16string wideOf(const std::string& text)
{
    std::u16string out(text.size() + 1, u'\0');
    tlTChar_fromUTF8(out.data(), text.c_str(), static_cast<int>(out.size()));
    out.resize(tlTChar_strlen(out.c_str()));
    return out;
}

// The standards server's global configuration file (expanded).
std::u16string globalConfigFile()
{
    TChar value[512] = {}, expanded[512] = {};
    if (tlConfig_getString(u"_TRELVAMOND_CONFIG_FILE", value, 511) != TLLIB_SUCCESS || !value[0])
        serverSetup_getDefaultServerConfigFile(value, u"TRELVAMOND_SERVER_DIR", nullptr, u"Global Configuration");
    if (tlConfig_expandN(expanded, value, 511) != TLLIB_SUCCESS)
        tlTChar_copyN(expanded, value, 511);
    return expanded;
}

// The review of a new configuration file in the server's editor.
void reviewNewConfig(const std::u16string& path, bool synchronous)
{
    TChar editor[768] = {};
    if (tlConfig_expandN(editor, u"$(TRELVAMOND_SERVER_DIR)bin/Kestrup.exe", 767) != TLLIB_SUCCESS)
        return;
    std::u16string fullName(sizeof gSettings.userProfile.fullName, u'\0');
    tlTChar_frommbs(fullName.data(), gSettings.userProfile.fullName, fullName.size());
    fullName.resize(tlTChar_strlen(fullName.c_str()));
    TChar line[2048] = {};
    tlTChar_snprintf(line, 2047, u"\"%s\" \"CURRENT:%s\" \"USER:%s\"", editor, path.c_str(), fullName.c_str());
    if (synchronous)
        mdlInput_sendSynchronizedKeyin((std::u16string(u"TRELVAMOND RUNPROGRAM ") + line).c_str(), 0, 0,
                                       mdlSystem_getCurrTaskID());
    else
        mdlDialog_cmdNumberQueue(false, CMD_RUNPROGRAM, line, CMDQUEUE_ALL_TASKS);
}

bool isAdministrator() { return gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR; }
}  // namespace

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
    if (choice == 0) {
        std::u16string exclusions = wideOf(CONFIG_EXCLUSIONS);
        result = tlConfig_outputSubset(path, u"_TRELVAMOND_*", exclusions.c_str(), TLSTRING_WILDCARD_LEVEL_EXTENDED,
                                       false, false, false);
    } else if (choice == 1) {
        TChar chosen[TLDIALOG_PATH_LENGTH] = {};
        if (tlDialog_requestSingleFile(chosen, global.c_str(), u"*.cfg", u"Trelvamond Discipline Configuration File",
                                       true, -28041) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
        result = tlFile_copy(path, chosen, 0, false);
    } else {
        result = tlFile_copy(path, global.c_str(), 0, false);
    }
    if (review && result == TLLIB_SUCCESS && tlFile_exists(path))
        reviewNewConfig(path, synchronous);
    return result;
}

int disciplineFile_processCfgFile()
{
    if (!gSettings.Discipline[0] || !gSettings.config.sDisciplinesDir[0])
        return TLLIB_ERROR;
    std::u16string shown = disciplinePath(gSettings.Discipline, ".cfg");
    std::string path = systemPath(shown);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        // Administrators are offered a file of their own for the discipline.
        std::u16string global = globalConfigFile();
        if (!isAdministrator() || gSettings.dialog.prompts.disabled.iCreateNewDisciplineConfig ||
            !tlFile_exists(global.c_str()))
            return TLLIB_ERROR;
        std::u16string discipline = wideOf(gSettings.Discipline);
        TChar text[2048] = {};
        tlTChar_snprintf(text, 2047,
                         u"WARNING: The discipline '%s' does not have a configuration file to load.\n\nAs of v8.1, "
                         u"Trelvamond can automatically load a configuration file specific for each discipline. "
                         u"This allows the user to load different discipline-specific settings without having to "
                         u"switch workspaces.\n\nDo you wish to automatically create one now?",
                         discipline.c_str());
        int notAgain = gSettings.dialog.prompts.disabled.iCreateNewDisciplineConfig;
        int answer = tlDialogMsgBox_promptOKCancel(&notAgain, u"Trelvamond Discipline", text,
                                                   u"Do not show me again.", nullptr, nullptr,
                                                   TLDIALOG_MSGBOX_ICON_WARNING);
        gSettings.dialog.prompts.disabled.iCreateNewDisciplineConfig = notAgain;
        if (answer != ACTIONBUTTON_OK)
            return TLLIB_ERROR;
        return disciplineFile_promptForNewConfig(gSettings.config.sDisciplinesDir, discipline.c_str(), shown.c_str(),
                                                 false);
    }
    int result = mdlSystem_processCfgVarFile(shown.c_str(), CFGLEVEL_Application);
    if (result != 0) {
        // The settings stay as they were.
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"WARNING: Error parsing %s file:\n '%s'\n\nPlease check the syntax of the file to "
                             u"ensure that there are no formatting errors.\n\nUsing default settings.",
                             u"Discipline", shown.c_str());
        return result;
    }
    comConfig_freeVariables(&gSettings);
    comConfig_getVariables(&gSettings);
    return TLLIB_SUCCESS;
}
