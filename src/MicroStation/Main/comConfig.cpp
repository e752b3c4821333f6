// The configuration block.
#include "comConfig.h"

#include "mainSettings.h"
#include "mdlSystemCfg.h"
#include "tlConfig.h"

namespace
{
// A switch keeps its field when the variable is not set.
void readSwitch(const TChar* name, uint8_t* field)
{
    bool value = false;
    if (tlConfig_getBoolean(name, &value) == 0)
        *field = value ? 1 : 0;
}

// A text, blanks and double quotes trimmed, keeps its field when not set.
void readText(const TChar* name, TChar* field)
{
    TChar value[256] = {};
    if (tlConfig_getStringExt(name, value, 255, u"\"") == 0)
        for (int i = 0; i < 256; ++i)
            if (!(field[i] = value[i]))
                break;
}
}  // namespace

int comConfig_getVariables(DICTIONARY_SETTINGS* settings)
{
    if (!settings)
        return TLLIB_ERROR;
    CONFIG_SETTINGS& config = settings->config;
    tlConfig_getString(u"TRELVAMOND_STANDARDS_DIR", settings->sStandardsDir, 256);
    tlConfig_getString(u"_TRELVAMOND_DISCIPLINES_DIR", config.sDisciplinesDir, 256);
    config.bAutoLoginUserDefined = 1;
    config.bAutoLoginDefaultValue = 1;
    const struct
    {
        const TChar* name;
        uint8_t* field;
    } switches[] = {
        {u"_TRELVAMOND_TOOLS_REORDERALLWINDOWS", &config.bToolsReorderAllWindows},
        {u"_TRELVAMOND_PROMPT_REF_ATTACHED", &config.bPromptRefAttached},
        {u"_TRELVAMOND_PROMPT_REF_DETACHED", &config.bPromptRefDetached},
        {u"_TRELVAMOND_PROMPT_REF_MODIFIED", &config.bPromptRefModified},
        {u"_TRELVAMOND_USERS_ALLOW_GROUPS", &config.bUsersAllowGroups},
        {u"_TRELVAMOND_AUTOLOGIN_USERDEFINED", &config.bAutoLoginUserDefined},
        {u"_TRELVAMOND_AUTOLOGIN_DEFAULTVALUE", &config.bAutoLoginDefaultValue},
    };
    for (const auto& s : switches)
        readSwitch(s.name, s.field);
    readText(u"TRELVAMOND_LOCK_STANDARD_NAME", config.sLockStandardName);
    readText(u"TRELVAMOND_LOCK_DISCIPLINE_NAME", config.sLockDisciplineName);
    readText(u"_TRELVAMOND_USERS_CURRENT_GROUP", config.sUsersCurrentGroup);
    return TLLIB_SUCCESS;
}

int comConfig_freeVariables(DICTIONARY_SETTINGS*) { return TLLIB_SUCCESS; }

int comConfig_undefineVariables()
{
    mdlSystem_deleteCfgVar(u"TRELVAMOND_DRAWING_SCALE");
    return TLLIB_SUCCESS;
}
