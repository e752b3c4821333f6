// externalProgram: starting external programs and files the configuration names.
#include "externalProgram.h"

#include <string>

#include "commandNumbers.h"
#include "errorMsg.h"
#include "mdlCommandQueue.h"
#include "msDialog.h"
#include "tlConfig.h"
#include "tlFile.h"
#include "tlMisc.h"
#include "tlTChar.h"

// Starts programs in two ways: directly from a command text, or by queueing the host's run command
// for a file that a configuration variable names. Both expand or look up their text through
// tlConfig first and report problems through the message service. The direct way returns 0
// whatever happens, while the queued way tells the caller about a missing variable or file.
int externalProgram_start(const TChar* command)
{
    if (!command || !command[0])
        return 0;
    TChar expanded[1024] = {};
    if (tlConfig_expandN(expanded, command, 1023) != 0 || !expanded[0])
        return 0;
    if (tlMisc_startExternalApplication(expanded, nullptr, false, false, false) != 0) {
        // Holds the longest expanded command, 1023 characters, together with the wording of the
        // warning.
        TChar text[1200] = {};
        tlTChar_snprintf(text, 1199, EXTERNALPROGRAM_START_FAILED, expanded);
        errorMsg_logInfoSmall(text);
    }
    return 0;
}

int externalProgram_runFileFromConfig(const TChar* variableName, bool warn)
{
    TChar path[1024] = {};
    // The null test must come first, as it keeps a null name from reaching the lookup.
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
    // Exported before the command is queued, so the folders are already set when it runs.
    for (const TChar* name : {u"TRELVAMOND_INSTALL_DIR", u"_TRELVAMOND_DICT_DIR", u"_TRELVAMOND_SCRIPTS_DIR",
                              u"_TRELVAMOND_DOWNLOAD_DICT_FILE"})
        tlConfig_setEnvDir(name);
    // The quotes keep a path with blanks, such as C:\Help Files\a.htm, together as one argument.
    std::u16string quoted = u"\"" + std::u16string(path) + u"\"";
    mdlDialog_cmdNumberQueue(false, CMD_RUNPROGRAM, quoted.c_str(), CMDQUEUE_ALL_TASKS);
    // Success means the command was queued, not that the program has started.
    return TLLIB_SUCCESS;
}
