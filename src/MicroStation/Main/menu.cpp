// menu: the main menu file and the start-up variables of auto-start.
#include "menu.h"

#include <string>

#include "tlConfig.h"
#include "tlFile.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlTChar.h"

namespace
{
void removeFromStartupVariable(const TChar* name)
{
    TChar value[513] = {};
    if (tlConfig_getString(name, value, 512) != 0)
        return;
    std::u16string rebuilt;
    TChar member[513] = {};
    for (int i = 0; tlStringAsList_getEntryToken(member, value, u";", u"\"", i) == 0; ++i) {
        if (!member[0] || tlTChar_strcmpi(member, u"Trelvamond") == 0)
            continue;
        rebuilt += member;
        rebuilt += u";";
    }
    tlConfig_defineCfgVar(name, rebuilt.c_str(), CFGLEVEL_Application);
}
}  // namespace

int menu_getPath(TChar* menuPath, TChar* templatePath, const TChar* variableName)
{
    if (!menuPath || !templatePath)
        return TLLIB_ERROR;
    TChar folder[512] = {};
    tlConfig_expandN(folder, u"$(TRELVAMOND_SERVER_DIR)Menus/", 511);
    tlFile_buildName(menuPath, nullptr, folder, tlMisc_getMSFormatString(false), u"menu");
    if (variableName)
        tlConfig_getString(variableName, menuPath, 512);
    TChar device[16] = {}, directory[512] = {};
    tlFile_parseName(menuPath, device, directory, nullptr, nullptr);
    tlFile_buildName(templatePath, device, directory, u"Bentley_Platforms_Template", u"menu");
    return TLLIB_SUCCESS;
}

void menu_removeStartupVars()
{
    removeFromStartupVariable(u"_USTN_FIRSTDGNFILE");
    removeFromStartupVariable(u"_USTN_NEWDGNFILE");
}
