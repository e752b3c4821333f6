// menu: the main menu file and the start-up variables of auto-start.
#include "menu.h"

#include "mdlDialogMenu.h"
#include "msDialog.h"
#include "msResource.h"

#include <cstdio>
#include <string>
#include <vector>

#include "adminCommands.h"
#include "errorMsg.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlInput.h"
#include "msCfgVar.h"
#include "server.h"
#include "serverConfig.h"
#include "tlConfig.h"
#include "tlFile.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlTChar.h"
#include "usersTypes.h"
#include "watermarkDialog.h"

namespace {
// Item ids of the three check items. They stay 0 until menu_buildMainMenu copies them from its
// rows, and setMark uses them afterwards to find the items again.
struct MenuState
{
    int autoStartId = 0;
    int autoLoginId = 0;
    int watermarkToolboxId = 0;
};

// A function-local static is created on first use, so the state is ready even for a call made
// while other files' static objects are still being initialised.
MenuState& state()
{
    static MenuState s;
    return s;
}

// Looks the menu up again by MENUID_APPLICATION_PULLDOWN on each call instead of keeping a
// pointer. A null result is how dialogMenu_updateZORMainMenu recognises that there is no menu to
// update.
DialogMenu* mainMenu()
{
    return mdlDialog_menuBarFindMenu(mdlDialog_menuBarGetCmdWinP(), DITEM_PulldownMenu, MENUID_APPLICATION_PULLDOWN);
}

// An unchecked item gets MENUMARK_Off rather than MENUMARK_None, so it remains a check item
// without its tick. The enabled state is written on each call as well, so a caller has to pass the
// right value even when only the mark changes.
void setMark(int itemId, bool checked, bool enabled)
{
    DialogMenuItem* item = mdlDialog_menuFindItem(mainMenu(), itemId);
    mdlDialog_menuItemSetMark(item, checked ? MENUMARK_Checked : MENUMARK_Off);
    mdlDialog_menuItemSetEnabled(item, enabled);
}

// The ";"-separated members of a start-up list, without blanks or quotes
// around them; empty members are dropped.
std::vector<std::u16string> startupMembers(const TChar* value)
{
    std::vector<std::u16string> members;
    std::u16string all(value);
    // The bound is "<=" because a list ending in ";" leaves start equal to the size, where substr
    // still returns an empty string. For "A; ;\"B\";" the pieces are A, a blank, "B" in quotes and
    // an empty one, and the result is A and B.
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(u';', start);
        std::u16string member = all.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        size_t first = member.find_first_not_of(u" \t\"");
        size_t last = member.find_last_not_of(u" \t\"");
        // A piece made up of blanks and quotes alone has no first character to keep. The test
        // drops it and also keeps npos out of the length calculation below.
        if (first != std::u16string::npos)
            members.push_back(member.substr(first, last - first + 1));
        if (end == std::u16string::npos)
            break;
        start = end + 1;
    }
    return members;
}

// The host keeps start-up lists of at most this many characters.
constexpr size_t STARTUP_VALUE_MAXIMUM = 512;

// Rewrites one start-up list without this application, at the Application level. An undefined
// variable, or a list above the maximum length, is left as it was.
void removeFromStartupVariable(const TChar* name)
{
    TChar* value = tlConfig_getExpandedCfgVar(name);
    if (!value)
        return;
    if (tlTChar_strlen(value) > STARTUP_VALUE_MAXIMUM) {
        tlConfig_free(value);
        return;
    }
    std::u16string rebuilt;
    for (const std::u16string& member : startupMembers(value)) {
        // Ignoring case makes this match the "TRELVAMOND" that switchAutoStartOn appends as well
        // as a hand-written spelling. Each duplicate is dropped too.
        if (tlTChar_strcmpi(member.c_str(), u"Trelvamond") == 0)
            continue;
        // Each kept member is followed by a separator, so "A;Trelvamond;B" becomes "A;B;". The
        // trailing ";" does no harm to startupMembers, which drops empty members.
        rebuilt += member;
        rebuilt += u";";
    }
    // The members were copied into strings of their own, so the host's value can be released
    // before the variable is redefined.
    tlConfig_free(value);
    tlConfig_defineCfgVar(name, rebuilt.c_str(), CFGLEVEL_Application);
}

constexpr const TChar* STARTUP_FILE_LINE =
    u"# The presence of this file indicates that Auto-Start of Trelvamond has been disabled for this user.";

// The per-user start-up file whose presence disables auto-start; empty when
// it cannot be named.
std::u16string startupFilePath()
{
    TChar path[512] = {};
    // A non-empty TRELVAMOND_STARTUP_FILE takes precedence over the default path. The limit of 511
    // keeps the last element of the zeroed buffer as terminator.
    if (tlConfig_getString(u"TRELVAMOND_STARTUP_FILE", path, 511) == 0 && path[0])
        return path;
    TChar pattern[512] = {};
    // Only the platform variable's name is filled in here, giving
    // "$(TRELVAMOND_CLIENT_DIR)Config\$(TRELVAMOND_CURRENT_CAD_PLATFORM) Startup.cfg". The values
    // of both variables come in with the expansion below.
    tlTChar_snprintf(pattern, 511, u"$(TRELVAMOND_CLIENT_DIR)Config\\$(%s) Startup.cfg",
                     u"TRELVAMOND_CURRENT_CAD_PLATFORM");
    if (tlConfig_expandN(path, pattern, 511) != 0)
        return u"";
    return path;
}

// The file's presence is what counts. Its single line is a note for whoever opens it, and mode "w"
// replaces earlier content.
bool writeStartupFile(const std::u16string& path)
{
    FILE* file = tlFile_openCreate(path.c_str(), u"w");
    if (!file)
        return false;
    tlFile_writeString(STARTUP_FILE_LINE, file, true);
    tlFile_fclose(file);
    return true;
}

int askYesNo(const TChar* text) { return errorMsg_logMessage(text, MSGBOX_YESNO, MSGBOX_ICON_Question, 0); }

// Quiet leaves out both the question and the closing message; the start-up file, the mark and the
// variables are changed either way. Any answer but Yes leaves everything untouched.
void switchAutoStartOff(const std::u16string& startupFile, bool quiet)
{
    if (!quiet && askYesNo(u"Trelvamond is currently set to start automatically.\nDo you wish to turn Auto-Start "
                           u"off ?") != ACTIONBUTTON_YES)
        return;
    writeStartupFile(startupFile);
    setMark(state().autoStartId, false, true);
    menu_removeStartupVars();
    if (!quiet)
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Information, 1,
                             u"Trelvamond will now require manual loading via keyin:\n\nMDL LOAD %s\n\nor through "
                             u"the 'Utilities > MDL Applications' dialog box.",
                             mdlSystem_getCurrTaskID());
}

// Takes no quiet flag, so the question is asked on every call. Undoes switchAutoStartOff: the
// start-up file goes, the mark is set, and the application is added to _USTN_FIRSTDGNFILE, though
// not to _USTN_NEWDGNFILE.
void switchAutoStartOn(const std::u16string& startupFile)
{
    if (askYesNo(u"Trelvamond is currently set to start manually.\nDo you wish to turn Auto-Start on ?") !=
        ACTIONBUTTON_YES)
        return;
    tlFile_remove(startupFile.c_str(), 0, false, nullptr, nullptr);
    setMark(state().autoStartId, true, true);
    errorMsg_logMessage(u"Trelvamond will now start automatically in every workspace.", MSGBOX_INFO,
                        MSGBOX_ICON_Information, 1);
    // A list longer than the host keeps is left alone rather than cut.
    TChar* value = tlConfig_getExpandedCfgVar(u"_USTN_FIRSTDGNFILE");
    if (value && tlTChar_strlen(value) <= STARTUP_VALUE_MAXIMUM - 1) {
        std::u16string extended = std::u16string(value) + u";TRELVAMOND";
        tlConfig_defineCfgVar(u"_USTN_FIRSTDGNFILE", extended.c_str(), CFGLEVEL_Application);
    }
    tlConfig_free(value);
}

void reportWorkspaceSetting(bool locked, int level)
{
    if (locked)
        errorMsg_logMessage(u"Auto-Start has been locked by the active workspace.\nTo change this setting, you will "
                            u"need to edit the variable: '_USTN_FIRSTDGNFILE' in your workspace configuration files.",
                            MSGBOX_INFO, MSGBOX_ICON_Information, 1);
    else
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Information, 1,
                             u"Auto-Start has been set by the active workspace at the %s level.\nTo change this "
                             u"setting, you will need to edit the variable: '_USTN_FIRSTDGNFILE' in your workspace "
                             u"configuration files.",
                             tlConfig_getConfigLevelName(level));
}
}  // namespace

// Fills in the menu file's path and, in the same folder, the template's path. Both buffers are
// required. menuPath needs room for 512 characters, the size passed when the variable is read.
int menu_getPath(TChar* menuPath, TChar* templatePath, const TChar* variableName)
{
    if (!menuPath || !templatePath)
        return TLLIB_ERROR;
    TChar folder[512] = {};
    tlConfig_expandN(folder, u"$(TRELVAMOND_SERVER_DIR)Menus/", 511);
    tlFile_buildName(menuPath, nullptr, folder, tlMisc_getMSFormatString(false), u"menu");
    // Read into the same buffer after the default has been built, so a named variable can replace
    // the default. A null name keeps the default.
    if (variableName)
        tlConfig_getString(variableName, menuPath, 512);
    // The folder is taken from the final menu path, so the template follows the menu file when the
    // variable points elsewhere.
    TChar device[16] = {}, directory[512] = {};
    tlFile_parseName(menuPath, device, directory, nullptr, nullptr);
    tlFile_buildName(templatePath, device, directory, u"Bentley_Platforms_Template", u"menu");
    return TLLIB_SUCCESS;
}

// Clears both lists, although menu_checkIfAutoStart looks at the first alone; otherwise an entry
// in the second would survive switching auto-start off.
void menu_removeStartupVars()
{
    removeFromStartupVariable(u"_USTN_FIRSTDGNFILE");
    removeFromStartupVariable(u"_USTN_NEWDGNFILE");
}

// Tells whether this task is a member of _USTN_FIRSTDGNFILE. Either output may be null. When the
// variable is not defined the function returns before writing them, so callers set their own
// defaults first.
bool menu_checkIfAutoStart(bool* locked, int* level)
{
    TChar* value = tlConfig_getExpandedCfgVar(u"_USTN_FIRSTDGNFILE");
    if (!value)
        return false;
    if (locked)
        *locked = msCfgVar_isLocked(u"_USTN_FIRSTDGNFILE");
    // The lookup needs a variable of the enumeration's type, while callers hold an int. If the
    // lookup fails, *level keeps the caller's value.
    ConfigurationVariableLevel found = CFGLEVEL_User;
    if (level && tlConfig_getCfgVarLevel(&found, u"_USTN_FIRSTDGNFILE") == 0)
        *level = found;
    bool member = false;
    for (const std::u16string& entry : startupMembers(value))
        member = member || tlTChar_strcmpi(entry.c_str(), mdlSystem_getCurrTaskID()) == 0;
    tlConfig_free(value);
    return member;
}

// Queues the ";"-separated key-ins of a menu item and returns how many the host accepted. Unlike
// startupMembers it trims nothing, so blanks within a part reach the host. Empty parts are
// skipped: "A;;B" sends two key-ins.
int menu_sendItemKeyins(const TChar* text)
{
    if (!text)
        return 0;
    std::u16string all(text);
    int sent = 0;
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(u';', start);
        std::u16string part = all.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        if (!part.empty()) {
            // "x,..." parts carry the host's own key-in abbreviations.
            bool literal = !(part.size() > 1 && part[1] == u',');
            // Queuing at the end keeps the parts in their written order. For "A;x,B" the first
            // part goes out with 1 as its literal argument and the second with 0.
            if (mdlInput_sendKeyin(part.c_str(), literal ? 1 : 0, INPUTQ_EOQ, nullptr) == SUCCESS)
                ++sent;
        }
        if (end == std::u16string::npos)
            break;
        start = end + 1;
    }
    return sent;
}

// Key-in that toggles auto-start; an argument beginning with Q or q asks for quiet. It returns 0
// on every path, so the result does not tell whether anything changed.
int cmd_trelvamond_autostart(const TChar* unparsed)
{
    bool quiet = unparsed && (unparsed[0] == u'Q' || unparsed[0] == u'q');
    bool locked = false;
    // Stays in force when menu_checkIfAutoStart finds no variable, which is why the test below
    // also asks whether the variable is defined.
    int level = CFGLEVEL_User;
    bool on = menu_checkIfAutoStart(&locked, &level);
    // Only a variable the workspace defined above the Application level (or
    // locked) is out of the user's reach; one that is not set at all is not.
    bool defined = tlConfig_exists(u"_USTN_FIRSTDGNFILE");
    // TRELVAMOND_CLIENT_DIR has to exist because the default start-up file's path is built from
    // it.
    if (locked || (defined && level > CFGLEVEL_Application) || !tlConfig_exists(u"TRELVAMOND_CLIENT_DIR")) {
        if (!quiet)
            reportWorkspaceSetting(locked, level);
        return 0;
    }
    std::u16string startupFile = startupFilePath();
    if (startupFile.empty())
        return 0;
    if (on)
        switchAutoStartOff(startupFile, quiet);
    else
        switchAutoStartOn(startupFile);
    return 0;
}

// Key-in that toggles auto-login. It requires a login first, then the workspace's permission, and
// then the user's Yes.
int cmd_trelvamond_autologin(const TChar*)
{
    // The login state is asked again after the dialog because a return of 0 is not taken as proof
    // that the user logged in. The dialog is not opened for a user who already is.
    if (!loginDialog_loggedIn() && (server_openConnectDialog() != 0 || !loginDialog_loggedIn()))
        return 0;
    if (!gSettings.config.bAutoLoginUserDefined) {
        std::u16string text = u"The Auto-Login toggle has been disabled in the current workspace.";
        // Administrators are also told which variable to change; other users get just the first
        // sentence.
        if (gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR) {
            TChar more[256] = {};
            tlTChar_snprintf(more, 255, u"Modify the workspace variable '%s' to enable this option.",
                             u"_TRELVAMOND_AUTOLOGIN_USERDEFINED");
            text += u"\n\n";
            text += more;
        }
        errorMsg_logMessage(text.c_str(), MSGBOX_INFO, MSGBOX_ICON_Critical, 1);
        return 0;
    }
    if (gSettings.AutoLogin == 1) {
        if (askYesNo(u"Trelvamond is currently set to login to the database automatically.\nDo you wish to turn "
                     u"Auto-Login 'OFF' ?") == ACTIONBUTTON_YES)
            gSettings.AutoLogin = 0;
    } else if (askYesNo(u"Trelvamond is currently set for manual login.\nDo you wish to turn Auto-Login 'ON' so that "
                        u"the database is connected to automatically ?") == ACTIONBUTTON_YES) {
        gSettings.AutoLogin = 1;
    }
    // Set after either answer, so the tick agrees with gSettings even if the user declined. The
    // item can be enabled here because bAutoLoginUserDefined was tested above.
    setMark(state().autoLoginId, gSettings.AutoLogin != 0, true);
    return 0;
}

// ---- menu builders ----

namespace {
// The main menu's items: label, key-in text; a check item names the
// search id it keeps in the module state.
struct MainMenuRow
{
    int itemId;
    const TChar* label;
    const TChar* keyin;
    // Pointer to the MenuState field that receives itemId; null for rows without a mark. A new
    // check item therefore needs a field in MenuState as well as a row.
    int MenuState::*checkId;
};

// Rows are inserted in this order, each with position -1. The separators carry ids too, since
// dialogMenu_insertMenuItem rejects an id of 0.
constexpr MainMenuRow MAIN_MENU_ROWS[] = {
    {1, u"~Conform...", u"TRELVAMOND CONFORM START", nullptr},
    {2, u"~Tools...", u"TRELVAMOND DIALOG TOOLS", nullptr},
    {3, u"~Display Features...", u"TRELVAMOND TOOLS DISPLAYOPEN", nullptr},
    {4, u"~Element Information...", u"TRELVAMOND TOOLS ELEMENTINFO FIRST", nullptr},
    {5, u"-", nullptr, nullptr},
    {6, u"~Messages...", u"TRELVAMOND DIALOG MESSAGES", nullptr},
    {7, u"-", nullptr, nullptr},
    {8, u"Auto-~Start", u"TRELVAMOND AUTOSTART", &MenuState::autoStartId},
    {9, u"Auto-~Login", u"TRELVAMOND AUTOLOGIN", &MenuState::autoLoginId},
    // The watermarking tool box's item runs no key-in: its mark shows
    // whether the tool box is open (gSettings.WatermarkToolbox).
    {10, u"~Watermark Toolbox", nullptr, &MenuState::watermarkToolboxId},
    {11, u"-", nullptr, nullptr},
    {12, u"~Unload", u"TRELVAMOND UNLOAD", nullptr},
};

}  // namespace

// Inserts one item or separator. Menu, id and label are required; key-in, command number, mark and
// icon are optional and are passed as null or 0 when not wanted.
int dialogMenu_insertMenuItem(DialogMenu* menu, int itemId, int position, const TChar* label, const TChar* keyin,
                              UInt64 commandNumber, int mark, int iconId, UInt32 iconType)
{
    if (!menu || !itemId || !label)
        return TLLIB_ERROR;
    // A label that starts with "-" makes a separator and returns here, so the key-in, mark and
    // icon arguments have no effect on it.
    if (label[0] == u'-')
        return mdlDialog_menuInsertSeparatorAt(menu, itemId, position) ? TLLIB_SUCCESS : TLLIB_ERROR;
    DialogMenuItem* item = mdlDialog_menuInsertItemAt(menu, itemId, label, mark > 0 ? mark : MENUMARK_None, position);
    if (!item)
        return TLLIB_ERROR;
    item->taskId = mdlSystem_getCurrTaskID();
    // menuHooks_pulldownButton reads this field when the item is chosen and sends its text.
    if (keyin)
        item->unparsed = keyin;
    if (commandNumber)
        item->commandNumber = commandNumber;
    // An icon id without a type falls back to RTYPE_Icon, whereas dialog_insertSubMenu sets an
    // icon only if both are given.
    if (iconId > 0)
        mdlDialog_menuItemSetIcon(item, iconType ? iconType : RTYPE_Icon, iconId);
    return TLLIB_SUCCESS;
}

DialogMenu* dialog_insertMainMenu(DialogMenuBar* bar, int menuId, const TChar* title, int position)
{
    return mdlDialog_menuBarInsertMenuAt(bar, DITEM_PulldownMenu, menuId, title, position);
}

int dialog_insertSubMenu(DialogMenu* menu, int itemId, int position, const TChar* label, int subMenuId, int iconId,
                         UInt32 iconType)
{
    if (!menu || !label)
        return TLLIB_ERROR;
    DialogMenuItem* item = mdlDialog_menuInsertItemAt(menu, itemId, label, MENUMARK_None, position);
    if (!item)
        return TLLIB_ERROR;
    // The cascade id ties the item to the menu it opens.
    item->cascadeId = subMenuId;
    if (iconId && iconType)
        mdlDialog_menuItemSetIcon(item, iconType, iconId);
    return TLLIB_SUCCESS;
}

// With five menus on the bar the position is 4, ahead of the last one; an empty bar gives -1. The
// title is passed as null because menu_buildMainMenu sets it afterwards.
DialogMenu* menu_insertMainMenu(int menuId)
{
    DialogMenuBar* bar = mdlDialog_menuBarGetCmdWinP();
    if (!bar)
        return nullptr;
    int count = mdlDialog_menuBarGetNMenus(bar);
    return dialog_insertMainMenu(bar, menuId, nullptr, count > 0 ? count - 1 : -1);
}

int menu_loadMenu() { return TLLIB_ERROR; }

void menu_removeMainMenu() {}

DialogMenu* menu_buildMainMenu()
{
    DialogMenu* menu = menu_insertMainMenu(MENUID_APPLICATION_PULLDOWN);
    if (!menu)
        return nullptr;
    // An empty configured name falls back to the built-in title.
    menu->title = gSettings.config.sMenuName[0] ? gSettings.config.sMenuName : u"~Trelvamond";
    // Ties the menu to the hook id for its selection messages; the key-ins themselves go out
    // through menuHooks_pulldownButton.
    mdlDialog_menuSetHook(menu, MENU_HOOK_PULLDOWN);
    for (const MainMenuRow& row : MAIN_MENU_ROWS) {
        dialogMenu_insertMenuItem(menu, row.itemId, -1, row.label, row.keyin, 0,
                                  row.checkId ? MENUMARK_Off : MENUMARK_None, 0, 0);
        // Writes through the member pointer: row 8 puts 8 into autoStartId.
        if (row.checkId)
            state().*row.checkId = row.itemId;
    }
    // Has to come after the loop, because it finds the check items by the ids stored there. Until
    // then their marks are all Off.
    dialogMenu_updateZORMainMenu();
    return menu;
}

// This and the two functions below return 0 until menu_buildMainMenu has run.
int menu_getAutoStartSearchId() { return state().autoStartId; }

int menu_getAutoLoginSearchId() { return state().autoLoginId; }

int menu_getWatermarkToolboxSearchId() { return state().watermarkToolboxId; }

// Brings the three marks into line with the configuration and gSettings. Other subsystems can call
// it through the registered updater at a time when the menu is not there, hence the early return.
void dialogMenu_updateZORMainMenu()
{
    if (!mainMenu())
        return;
    bool locked = false;
    int level = CFGLEVEL_User;
    bool autoStart = menu_checkIfAutoStart(&locked, &level);
    // Greyed out when the workspace locks the variable or defines it above the Application level.
    setMark(state().autoStartId, autoStart, !locked && level <= CFGLEVEL_Application);
    setMark(state().autoLoginId, gSettings.AutoLogin != 0, gSettings.config.bAutoLoginUserDefined != 0);
    setMark(state().watermarkToolboxId, gSettings.WatermarkToolbox != 0, true);
}

namespace {
// The watermarking toolbox's key-in and the toolbox's closing bring the
// check items up to date.
[[maybe_unused]] const bool menuUpdaterRegistered =
    (watermarkDialog_setMenuUpdater(dialogMenu_updateZORMainMenu), true);
// The administrator's key-in edits and reloads the menu file.
const AdminCommands_MenuFile menuFile = {menu_getPath, menu_loadMenu};
// The comma expression makes the registration run during static initialisation; the bool exists
// just to carry it. The address of menuFile is handed over, so that structure must have static
// storage.
[[maybe_unused]] const bool menuFileRegistered = (adminCommands_setMenuFile(&menuFile), true);
// The client configuration reads and writes the auto-start state.
[[maybe_unused]] const bool autoStartRegistered = (serverConfig_setAutoStartReader(menu_checkIfAutoStart), true);
}  // namespace

// Handles menu selections alone and marks other messages as not understood, leaving them to the
// host.
void menuHooks_pulldownButton(DialogItemMessage* message)
{
    if (message->messageType != DITEM_MESSAGE_MENUSELECTION) {
        message->msgUnderstood = false;
        return;
    }
    DialogMenuItem* item = mdlDialog_menuBarGetChosenItem(mdlDialog_menuBarGetCmdWinP());
    // Items without a key-in, such as the watermark tool box's, have an empty text and nothing is
    // sent for them.
    if (item && !item->unparsed.empty())
        menu_sendItemKeyins(item->unparsed.c_str());
}
