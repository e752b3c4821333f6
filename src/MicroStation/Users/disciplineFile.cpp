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
// "<disciplines folder>/<name><suffix>", UTF-8.
std::string disciplinePath(const char* name, const char* suffix)
{
    char folder[1024] = {};
    tlTChar_toUTF8(folder, gSettings.config.sDisciplinesDir, sizeof(folder));
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + name + suffix;
}
}  // namespace

bool disciplineFile_dirExists(const char* disciplineName)
{
    if (!disciplineName || !*disciplineName || !gSettings.config.sDisciplinesDir[0])
        return false;
    std::error_code ec;
    return std::filesystem::is_directory(disciplinePath(disciplineName, ""), ec);
}

int disciplineFile_processCfgFile()
{
    if (!gSettings.Discipline[0] || !gSettings.config.sDisciplinesDir[0])
        return TLLIB_ERROR;
    std::string path = disciplinePath(gSettings.Discipline, ".cfg");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return TLLIB_ERROR;
    if (msCfgVar_loadFile(path.c_str(), CFGLEVEL_WorkSet, nullptr) != SUCCESS) {
        // The settings stay as they were.
        std::u16string shown(path.size() + 1, u'\0');
        tlTChar_fromUTF8(shown.data(), path.c_str(), static_cast<int>(shown.size()));
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"WARNING: Error parsing %s file:\n '%s'\n\nPlease check the syntax of the file to "
                             u"ensure that there are no formatting errors.\n\nUsing default settings.",
                             u"Discipline", shown.c_str());
        return TLLIB_ERROR;
    }
    comConfig_freeVariables(&gSettings);
    comConfig_getVariables(&gSettings);
    return TLLIB_SUCCESS;
}
