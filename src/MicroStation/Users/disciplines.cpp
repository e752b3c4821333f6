// disciplines: the standards' disciplines and their folders.
#include "disciplines.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "disciplineFile.h"
#include "errorMsg.h"
#include "mainSettings.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msDialog.h"

#include "tlConfig.h"
#include "tlFile.h"
#include "tlTChar.h"

int disciplines_getActiveDir(TChar* out, const TChar* disciplinesDir, const TChar* disciplineName)
{
    if (!out)
        return TLLIB_ERROR;
    TChar dictDir[256] = {};
    if (tlConfig_getString(u"_TRELVAMOND_DISCIPLINE_DICT_DIR", dictDir, 255) == 0 && dictDir[0])
    {
        tlTChar_copyN(out, dictDir, 255);
        return TLLIB_SUCCESS;
    }
    if (!disciplinesDir || !disciplinesDir[0] || !disciplineName || !disciplineName[0])
        return TLLIB_ERROR;
    return tlFile_appendPaths(out, disciplinesDir, disciplineName, false, 256) == 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int disciplines_getStorageTypeFromName(const TChar* typeName)
{
    return typeName && tlTChar_strcmp(typeName, u"Database") == 0 ? StorageMode_Database : StorageMode_Native;
}

namespace
{
// Membership in a list separated by "," or ";", ignoring case.
bool isMember(const char* list, const char* name)
{
    std::string all = list;
    size_t start = 0;
    for (;;) {
        size_t end = all.find_first_of(",;", start);
        std::string entry = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (strcasecmp(entry.c_str(), name) == 0)
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

std::u16string wide(const char* text)
{
    std::u16string out(std::strlen(text) + 1, u'\0');
    size_t n = tlTChar_frommbs(out.data(), text, out.size());
    out.resize(n == static_cast<size_t>(-1) ? 0 : n);
    return out;
}
}  // namespace

bool disciplines_isAllowed(const char* disciplineName, const UserProfile* user)
{
    return !(user->privileges & USERPRIV_LOCK_DISCIPLINES) || !user->lockedDisciplines[0] ||
           isMember(user->lockedDisciplines, disciplineName);
}

int disciplines_load(const char* disciplineName, const UserProfile* user)
{
    if (!disciplineName || !user || std::strcmp(disciplineName, "[No Discipline]") == 0)
        return TLLIB_ERROR;
    std::u16string name = wide(disciplineName);
    if (!disciplines_isAllowed(disciplineName, user)) {
        std::u16string allowed = wide(user->lockedDisciplines);
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"ERROR: The discipline '%s' is not available for the current user.\n\nThe allowed "
                             u"disciplines are: '%s'",
                             name.c_str(), allowed.c_str());
        return TLLIB_ERROR;
    }
    mdlSystem_defineCfgVar(u"TRELVAMOND_CURRENT_DISCIPLINE", name.c_str(), CFGLEVEL_User);
    std::strncpy(gSettings.Discipline, disciplineName, sizeof gSettings.Discipline - 1);
    disciplineFile_processCfgFile();
    return TLLIB_SUCCESS;
}

namespace
{
DisciplinesUpdateRequest& updateRequest()
{
    static DisciplinesUpdateRequest request;
    return request;
}
}  // namespace

int disciplines_updateHttpStart(const TChar* url, const TChar* proxy)
{
    DisciplinesUpdateRequest& r = updateRequest();
    ++r.count;
    r.url = url ? url : u"";
    r.proxy = proxy ? proxy : u"";
    return TLLIB_SUCCESS;
}

const DisciplinesUpdateRequest& disciplines_getUpdateRequest() { return updateRequest(); }
