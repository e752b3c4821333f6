// loginDialog: the login dialog (20) and the login state the commands check.
#include "loginDialog.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "comConfig.h"
#include "commandNumbers.h"
#include "disciplines.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msListModel.h"
#include "server.h"
#include "standard.h"
#include "standardKeyin.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlTChar.h"
#include "users.h"
#include "usersDialog.h"
#include "usersItemIds.h"

namespace {
// The login dialog's OK and Disconnect buttons.
constexpr int ITEM_OK = -3;
constexpr int ITEM_DISCONNECT = -8;

constexpr int ICON_NEW = 39360;
constexpr int ICON_EDIT = 38814;

constexpr const char* NO_DISCIPLINE = "[No Discipline]";
// These rows act as commands, not names: the change handlers compare the combo's value with them.
// The insertTopRow calls write the same texts as UTF-16 literals, so both spellings must be
// changed together.
constexpr const char* ROW_NEW = "[New...]";
constexpr const char* ROW_EDIT = "[Edit...]";

// Holds the lists the combos point to, which must live as long as a combo shows them and are
// released through freeListOf. The previous discipline is what the combo returns to after
// "[Edit...]" is picked.
struct LoginDialogState
{
    ListModel* standards = nullptr;
    ListModel* disciplines = nullptr;
    StringList* groups = nullptr;
    StringList* databases = nullptr;
    std::string previousDiscipline;
    std::string previousStandard;
};

// One static instance serves the whole process, so two login dialogs open at once would share and
// overwrite these lists.
LoginDialogState& state()
{
    static LoginDialogState s;
    return s;
}

// The settings' texts are fields of a fixed size: tlConv_copyNarrowN cuts a
// longer text at a whole character, an intended cut.

void queue(UInt64 command, const TChar* argument = nullptr)
{
    // The command is put in the queue instead of being called from within an item hook, where it
    // could open another dialog while this one is still handling its message.
    mdlDialog_cmdNumberQueue(false, command, argument, CMDQUEUE_ALL_TASKS);
}

// Gives null when the dialog has no such item, which lets enable skip items that a dialog lacks.
RawItemHdr* findItem(MSDialog* dialog, int type, int id)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, type, id, 0);
    return item ? item->rawItemP : nullptr;
}

void enable(MSDialog* dialog, int type, int id, bool enabled)
{
    if (RawItemHdr* item = findItem(dialog, type, id))
        mdlDialog_rItemEnabledStateSet(item, enabled, false);
}

// Showing and hiding go by the item's index in the dialog, so this needs the DialogItem itself and
// not the raw item that findItem returns.
void show(MSDialog* dialog, int type, int id, bool visible)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, type, id, 0);
    if (!item)
        return;
    if (visible)
        mdlDialog_itemShow(dialog, item->itemIndex);
    else
        mdlDialog_itemHide(dialog, item->itemIndex, true);
}

// The first entry of a "," or ";" list.
std::string firstEntry(const char* list)
{
    // Without a separator find_first_of gives npos and substr returns the whole text. "ISO;DIN"
    // gives "ISO", and a list that begins with a separator gives an empty text.
    std::string all = list;
    return all.substr(0, all.find_first_of(",;"));
}

// Compares whole entries, ignoring case and without trimming: "din" is found in "ISO,DIN", but
// "DI" is not, nor is "DIN" in "ISO, DIN", where the entry starts with a blank.
bool inList(const char* list, const char* name)
{
    std::string all = list;
    size_t start = 0;
    for (;;) {
        size_t end = all.find_first_of(",;", start);
        if (strcasecmp(all.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str(), name) ==
            0)
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

bool groupsAllowed() { return gSettings.config.bUsersAllowGroups != 0; }

// The member of the user list whose login equals the typed one exactly.
UserProfile* typedMember()
{
    // The list counts its members from 1, and a null list is treated as empty. The returned
    // profile still belongs to the list, so it must not be freed or kept past a reload of the
    // list.
    TLLIB_LINKEDLISTNODE* list = gSettings.userList;
    int count = list ? tlList_getSize(list) : 0;
    for (int i = 1; i <= count; ++i) {
        auto* member = static_cast<UserProfile*>(tlList_getMemberByIndex(list, i));
        if (std::strcmp(member->login, gSettings.User) == 0)
            return member;
    }
    return nullptr;
}

// An unset variable and an empty one both give an empty text, which callers read as "no lock" or
// "no folder". The limit of 255 leaves room for the terminator.
std::string configText(const TChar* name)
{
    TChar value[256] = {};
    if (tlConfig_getString(name, value, 255) != TLLIB_SUCCESS)
        return {};
    return tlConv_toNarrow(value);
}

// The name shown in a combo is the text of column 0; a cell without text counts as an empty name.
std::string rowText(ListModel* model, int row)
{
    const TChar* text = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, 0), &text);
    return text ? tlConv_toNarrow(text) : std::string();
}

// The row of the model whose name is the combo's value.
int chosenRow(RawItemHdr* combo, ListModel* model, const char* value)
{
    // The combo's index is trusted only if its row carries the expected name. Otherwise the rows
    // are searched, since the setting may have been changed from code without the selection
    // following. The result is -1 when no row matches.
    int index = mdlDialog_comboBoxGetCurrentIndex(combo);
    if (index >= 0 && rowText(model, index) == value)
        return index;
    for (int row = 0; model && row < mdlListModel_getRowCount(model); ++row)
        if (rowText(model, row) == value)
            return row;
    return -1;
}

// The row goes in at index 0 and pushes the others down, so of two calls the later one ends up on
// top.
void insertTopRow(ListModel* model, const TChar* text, int icon)
{
    ListRow* row = mdlListRow_create(model);
    ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
    mdlListCell_setStringValue(cell, text, true);
    mdlListCell_setIcon(cell, RTYPE_Icon, icon, nullptr);
    int index = 0;
    mdlListModel_insertRow(model, row, &index, 0);
}

// The typed login's entry in the user list counts beside the current profile, so the extra rows
// can appear before the login is made.
bool isAdministrator()
{
    if (gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR)
        return true;
    const UserProfile* member = typedMember();
    return member && (member->privileges & USERPRIV_ADMINISTRATOR);
}

// The dialog shows asterisks in place of the password. Clearing the whole buffer first removes the
// tail of a longer earlier mask, and the limit of size minus 1 keeps the last byte as terminator.
void setPasswordMask()
{
    size_t length = std::strlen(gSettings.cPasswordA);
    std::memset(gSettings.DummyPassword, 0, sizeof gSettings.DummyPassword);
    std::memset(gSettings.DummyPassword, '*', std::min(length, sizeof gSettings.DummyPassword - 1));
}

// Both buffers are cleared together; clearing just the password would leave asterisks for text
// that no longer exists.
void clearTypedPassword()
{
    std::memset(gSettings.cPasswordA, 0, sizeof gSettings.cPasswordA);
    std::memset(gSettings.DummyPassword, 0, sizeof gSettings.DummyPassword);
}

// Where groups are allowed the button is enabled without a password, even before a member is
// known. loginDialog_update is stricter and asks for a typed member with USERPRIV_GROUP.
void enableOk(MSDialog* dialog)
{
    enable(dialog, DITEM_PushButton, ITEM_OK, !loginDialog_loggedIn() && (groupsAllowed() || gSettings.cPasswordA[0]));
}

// The group combo's names: the workspace's groups, else the list's groups.
StringList* groupNames()
{
    std::string names = tlConv_toNarrow(gSettings.config.sUsersCurrentGroup);
    // The user list is read only when the workspace names no groups, so a workspace setting
    // replaces the list's groups and is not merged with them.
    if (names.empty()) {
        int count = gSettings.userList ? tlList_getSize(gSettings.userList) : 0;
        for (int i = 1; i <= count; ++i)
            users_buildGroupStringAsList(tlList_getMemberByIndex(gSettings.userList, i), &names);
    }
    StringList* list = mdlStringList_create(0, 0);
    size_t start = 0;
    while (!names.empty() && start <= names.size()) {
        size_t end = names.find(';', start);
        std::string name = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty entries are skipped, so "A;;B;" gives two rows and no blank one.
        if (!name.empty()) {
            int index = -1;
            mdlStringList_insertMember(&index, list, -1, 1);
            mdlStringList_setMember(list, index, tlConv_fromNarrow(name.c_str()).c_str(), nullptr);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // The caller takes over the list; loginHooks_items keeps it in the shared state until the
    // combo goes.
    return list;
}

// The list an item's pop-up shows, freed with the item.
void freeListOf(int id)
{
    LoginDialogState& s = state();
    if (id == USERSITEM_LOGIN_STANDARD && s.standards)
        mdlListModel_destroy(s.standards, true), s.standards = nullptr;
    else if (id == USERSITEM_LOGIN_DISCIPLINE && s.disciplines)
        mdlListModel_destroy(s.disciplines, true), s.disciplines = nullptr;
    else if (id == USERSITEM_LOGIN_USER_COMBO && s.groups)
        mdlStringList_destroy(s.groups), s.groups = nullptr;
    else if (id == USERSITEM_LOGIN_DATABASE && s.databases)
        mdlStringList_destroy(s.databases), s.databases = nullptr;
}

// The data sources of the File DSN folders (blank- or tab-separated), with
// the current database name when none is found.
void createDatabaseCombo(RawItemHdr* combo)
{
    LoginDialogState& s = state();
    // The old list must go first, because the loop below hands the same pointer to
    // server_createDSNStringList for one folder after another.
    freeListOf(USERSITEM_LOGIN_DATABASE);
    std::u16string folders = tlConv_fromNarrow(configText(u"_TRELVAMOND_FILEDSN_DIR").c_str());
    std::u16string current = tlConv_fromNarrow(gSettings.cDatabaseNameA);
    for (size_t start = 0; start < folders.size();) {
        size_t end = folders.find_first_of(u" \t", start);
        std::u16string folder = folders.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        start = end == std::u16string::npos ? folders.size() : end + 1;
        if (folder.empty())
            continue;
        if (folder.back() != u'/' && folder.back() != u'\\')
            folder += u'/';
        server_createDSNStringList(&s.databases, (folder + u"*.dsn").c_str(), current.c_str());
    }
    mdlDialog_comboBoxSetStrListP(combo, s.databases);
}

// The signing dialog's reason, kept as narrow text for the signing.
void storeSigningComment(MSDialog* dialog, DialogItem* item)
{
    MSValueDescr value;
    mdlDialog_itemGetValue(value, VALUEFMT_WString, dialog, item->itemIndex);
    std::string text = tlConv_toNarrow(value.GetWString() ? value.GetWString() : u"");
    (void)tlConv_copyNarrowN(gSettings.cWatermarkReasonA, sizeof gSettings.cWatermarkReasonA, text);
}

bool isNewOrEdit(const char* standard) { return !std::strcmp(standard, ROW_NEW) || !std::strcmp(standard, ROW_EDIT); }

void createStandardCombo(MSDialog* dialog)
{
    // A lock from the configuration overrides the remembered standard before the list is built, so
    // that the combo opens on the locked name.
    std::string lock = configText(u"TRELVAMOND_LOCK_STANDARD_NAME");
    if (!lock.empty())
        (void)tlConv_copyNarrowN(gSettings.cStandardA, sizeof gSettings.cStandardA, lock);
    int rows = 0;
    bool administrator = isAdministrator();
    // Under a lock even an administrator gets no "[New...]" or "[Edit...]" row.
    loginDialog_buildStandardsCombo(dialog, lock.c_str(), administrator && lock.empty(), administrator && lock.empty(),
                                    &rows);
    // The count leaves out the two command rows, so zero means that there is no real standard, or
    // that the combo could not be built. Nothing is published as the current standard then.
    if (rows == 0) {
        queue(CMD_STANDARD_EMPTY);
        return;
    }
    // The configuration variable must hold a real standard, so the placeholder "(Unnamed)" and the
    // command rows are kept out of it.
    if (std::strcmp(gSettings.cStandardA, "(Unnamed)") && !isNewOrEdit(gSettings.cStandardA))
        mdlSystem_defineCfgVar(u"TRELVAMOND_STANDARD_NAME", tlConv_fromNarrow(gSettings.cStandardA).c_str(),
                               CFGLEVEL_Application);
    state().previousStandard = gSettings.cStandardA;
}

void createDisciplineCombo(MSDialog* dialog)
{
    std::string lock = configText(u"TRELVAMOND_LOCK_DISCIPLINE_NAME");
    if (!lock.empty())
        (void)tlConv_copyNarrowN(gSettings.Discipline, sizeof gSettings.Discipline, lock);
    // Stays 0 if the combo cannot be built, so that case also queues the command for a first
    // discipline.
    int rows = 0;
    loginDialog_buildDisciplineCombo(dialog, lock.c_str(), &rows);
    if (rows == 0)
        queue(CMD_DISCIPLINES_FIRST, u"1");
    state().previousDiscipline = gSettings.Discipline;
}

void disciplineChanged(MSDialog* dialog, RawItemHdr* combo)
{
    LoginDialogState& s = state();
    int row = chosenRow(combo, s.disciplines, gSettings.Discipline);
    if (row < 0)
        return;
    // "[Edit...]" is no discipline, so the previous name is put back before the manager is queued.
    // Leaving early also avoids reading a storage type from this row.
    if (!std::strcmp(gSettings.Discipline, ROW_EDIT)) {
        if (!s.previousDiscipline.empty())
            (void)tlConv_copyNarrowN(gSettings.Discipline, sizeof gSettings.Discipline, s.previousDiscipline);
        queue(CMD_DISCIPLINES_MANAGER);
        return;
    }
    // Column 1 of a discipline row holds the name of its storage type; column 0 holds the
    // discipline itself.
    const TChar* type = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(s.disciplines, row, 1), &type);
    gSettings.Type = disciplines_getStorageTypeFromName(type);
    // For database storage the discipline's name is also the database's name, so both settings
    // must move together.
    if (gSettings.Type == StorageMode_Database)
        (void)tlConv_copyNarrowN(gSettings.cDatabaseNameA, sizeof gSettings.cDatabaseNameA, gSettings.Discipline);
    s.previousDiscipline = gSettings.Discipline;
}

void standardChanged(MSDialog* dialog, RawItemHdr* combo)
{
    LoginDialogState& s = state();
    // The standard is made active before the disciplines are listed, because the discipline folder
    // is read again from configuration variables that can depend on it.
    standard_setActive(gSettings.cStandardA);
    loginDialog_buildDisciplineCombo(dialog, "", nullptr);
    int row = chosenRow(combo, s.standards, gSettings.cStandardA);
    if (row >= 0 && !std::strcmp(gSettings.cStandardA, ROW_NEW))
        queue(CMD_STANDARD_NEW);
    else if (row >= 0 && !std::strcmp(gSettings.cStandardA, ROW_EDIT))
        queue(CMD_STANDARD_EDIT);
    if (!isNewOrEdit(gSettings.cStandardA))
        s.previousStandard = gSettings.cStandardA;
}

// A typed password belongs to the login it was typed for, so a new login starts with an empty one.
// The update then applies the new member's locks and privileges to the dialog.
void userChanged(MSDialog* dialog)
{
    clearTypedPassword();
    loginDialog_update(dialog, true, true);
}

// loginDialog_update hides the password field for a group and disables it after a login; the focus
// is then left where it is.
void focusPassword(MSDialog* dialog)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_Text, USERSITEM_LOGIN_PASSWORD, 0);
    if (item && item->rawItemP->enabled && item->rawItemP->visible)
        mdlDialog_focusItemIndexSet(dialog, item->itemIndex, true);
}
}  // namespace

bool loginDialog_loggedIn() { return main_loggedIn(); }

// Returns TLLIB_ERROR without touching rowCount when the dialog or its combo is missing, so
// callers set the count beforehand. With a lock the rows are removed from the last to the first,
// since a removal shifts the indexes of the rows after it.
int loginDialog_buildStandardsCombo(MSDialog* dialog, const char* lockedStandard, bool addNew, bool addEdit,
                                    int* rowCount)
{
    RawItemHdr* combo = dialog ? findItem(dialog, DITEM_ComboBox, USERSITEM_LOGIN_STANDARD) : nullptr;
    if (!combo)
        return TLLIB_ERROR;
    LoginDialogState& s = state();
    if (!gSettings.cStandardA[0])
        (void)tlConv_copyNarrowN(gSettings.cStandardA, sizeof gSettings.cStandardA, "(Unnamed)");
    std::string exclusions;
    int rows = 0;
    // If the standards cannot be read, an empty model with one column stands in, so the combo
    // still works and can show the command rows.
    if (standard_buildListModel(&s.standards, gSettings.sStandardsDir, exclusions.c_str(), gSettings.cStandardA,
                                &rows) != TLLIB_SUCCESS)
        s.standards = mdlListModel_create(1);
    if (!s.standards)
        return TLLIB_ERROR;
    // A locked standard leaves only itself.
    if (lockedStandard && lockedStandard[0])
        for (int row = mdlListModel_getRowCount(s.standards) - 1; row >= 0; --row)
            if (strcasecmp(rowText(s.standards, row).c_str(), lockedStandard) != 0)
                mdlListModel_removeRowAtIndex(s.standards, row, true), --rows;
    // "[New...]" goes in first and "[Edit...]" after it, which puts "[Edit...]" at the top.
    // Neither is added to rows.
    if (addNew)
        insertTopRow(s.standards, u"[New...]", ICON_NEW);
    if (addEdit)
        insertTopRow(s.standards, u"[Edit...]", ICON_EDIT);
    mdlDialog_comboBoxSetListModelP(combo, s.standards);
    if (rowCount)
        *rowCount = rows;
    return TLLIB_SUCCESS;
}

int loginDialog_buildDisciplineCombo(MSDialog* dialog, const char* lockedDiscipline, int* rowCount)
{
    RawItemHdr* combo = dialog ? findItem(dialog, DITEM_ComboBox, USERSITEM_LOGIN_DISCIPLINE) : nullptr;
    if (!combo)
        return TLLIB_ERROR;
    // The chosen standard is published before discipline_rereadConfigVariables runs, so that the
    // folder read below is the one for this standard. In the other order the combo could list the
    // previous standard's disciplines.
    if (!isNewOrEdit(gSettings.cStandardA) && gSettings.cStandardA[0])
        mdlSystem_defineCfgVar(u"TRELVAMOND_STANDARD_NAME", tlConv_fromNarrow(gSettings.cStandardA).c_str(),
                               CFGLEVEL_Application);
    discipline_rereadConfigVariables();
    std::string folder = tlConv_toNarrow(gSettings.config.sDisciplinesDir);
    LoginDialogState& s = state();
    // Passed in as the current storage type and possibly changed by the list builder. The setting
    // is written back only after a model exists, so a failed build leaves it alone.
    int storage = gSettings.Type;
    disciplines_buildListModel(&s.disciplines, folder.empty() ? nullptr : folder.c_str(),
                               lockedDiscipline ? lockedDiscipline : "", gSettings.Discipline, &storage, nullptr,
                               gSettings.config.lists.pFileDsnDir);
    if (!s.disciplines)
        return TLLIB_ERROR;
    gSettings.Type = storage;
    if (storage == StorageMode_Database)
        (void)tlConv_copyNarrowN(gSettings.cDatabaseNameA, sizeof gSettings.cDatabaseNameA, gSettings.Discipline);
    // Counted before "[Edit...]" is added, so that a list with nothing but that row still reports
    // 0 to createDisciplineCombo.
    int rows = mdlListModel_getRowCount(s.disciplines);
    if (isAdministrator())
        insertTopRow(s.disciplines, u"[Edit...]", ICON_EDIT);
    mdlDialog_comboBoxSetListModelP(combo, s.disciplines);
    if (rowCount)
        *rowCount = rows;
    return TLLIB_SUCCESS;
}

// Brings the dialog in line with the typed login and the login state. The locks and field states
// inside the member block are left as they are when the login matches nobody; the buttons and
// visibility after it are set either way.
int loginDialog_update(MSDialog* dialog, bool clearPassword, bool rebuildDisciplineCombo)
{
    // Another dialog's messages can arrive here through the shared text hook, so a different
    // dialog id is ignored and counts as success.
    if (!dialog || dialog->dialogId != LOGINDIALOG_ID)
        return TLLIB_SUCCESS;
    bool loggedIn = loginDialog_loggedIn();
    const UserProfile* member = typedMember();
    bool groupMode = groupsAllowed() && member && (member->privileges & USERPRIV_GROUP);
    if (member) {
        bool lockedDisciplines = (member->privileges & USERPRIV_LOCK_DISCIPLINES) && member->lockedDisciplines[0];
        if (lockedDisciplines) {
            (void)tlConv_copyNarrowN(gSettings.Discipline, sizeof gSettings.Discipline, member->lockedDisciplines);
            (void)tlConv_copyNarrowN(gSettings.cDatabaseNameA, sizeof gSettings.cDatabaseNameA,
                                     member->lockedDisciplines);
        }
        // A standard the member may use is kept, otherwise the first allowed one is taken: with
        // the lock "ISO;DIN" the choice "din" stays, while "ANSI" becomes "ISO".
        if ((member->privileges & USERPRIV_LOCK_STANDARD) && member->lockedStandards[0] &&
            !inList(member->lockedStandards, gSettings.cStandardA))
            (void)tlConv_copyNarrowN(gSettings.cStandardA, sizeof gSettings.cStandardA,
                                     firstEntry(member->lockedStandards));
        enable(dialog, DITEM_ComboBox, USERSITEM_LOGIN_STANDARD, !loggedIn);
        std::string chosen;
        if (lockedDisciplines)
            chosen = inList(member->lockedDisciplines, gSettings.Discipline) ? std::string(gSettings.Discipline)
                                                                             : firstEntry(member->lockedDisciplines);
        else
            chosen = configText(u"TRELVAMOND_LOCK_DISCIPLINE_NAME");
        // An empty name means that no lock applies, and the current discipline stays. Otherwise
        // the name goes into both the discipline and the database setting.
        if (!chosen.empty()) {
            (void)tlConv_copyNarrowN(gSettings.Discipline, sizeof gSettings.Discipline, chosen);
            (void)tlConv_copyNarrowN(gSettings.cDatabaseNameA, sizeof gSettings.cDatabaseNameA, chosen);
            if (rebuildDisciplineCombo)
                loginDialog_buildDisciplineCombo(dialog, chosen.c_str(), nullptr);
        }
        // The login fields are open until the login and closed after it; changing the password and
        // configuring work the other way round and need a login.
        enable(dialog, DITEM_ComboBox, USERSITEM_LOGIN_DISCIPLINE, !loggedIn);
        enable(dialog, DITEM_Text, USERSITEM_LOGIN_USER, !loggedIn);
        enable(dialog, DITEM_ComboBox, USERSITEM_LOGIN_USER_COMBO, !loggedIn);
        enable(dialog, DITEM_Text, USERSITEM_LOGIN_PASSWORD, !loggedIn);
        enable(dialog, DITEM_PushButton, USERSITEM_LOGIN_CHANGE_PASSWORD, loggedIn);
        enable(dialog, DITEM_PushButton, USERSITEM_LOGIN_CONFIGURE,
               loggedIn && (gSettings.userProfile.privileges & USERPRIV_CONFIGURE));
        // Without the retain privilege the store option is switched off here, which also makes the
        // clearing below possible for this member.
        bool retain = member->privileges & USERPRIV_RETAIN_PASSWORD;
        if (!retain)
            gSettings.StorePassword = 0;
        // Clearing needs the caller's request as well. The text hook passes false, since otherwise
        // typing a character would erase the password being typed.
        if (!gSettings.StorePassword && clearPassword) {
            clearTypedPassword();
            gSettings.userProfile.passwordHash = 0;
        }
        enable(dialog, DITEM_ToggleButton, USERSITEM_LOGIN_STORE_PASSWORD, retain && !loggedIn);
    }
    // The Enter key follows the state: it disconnects when logged in and logs in otherwise.
    if (RawItemHdr* ok = findItem(dialog, DITEM_PushButton, loggedIn ? ITEM_DISCONNECT : ITEM_OK))
        mdlDialog_pushButtonSetDefault(ok, true);
    // A member who is a group needs no password, so OK is available at once; otherwise it waits
    // for a typed password.
    enable(dialog, DITEM_PushButton, ITEM_OK, !loggedIn && (groupMode || gSettings.cPasswordA[0]));
    enable(dialog, DITEM_PushButton, ITEM_DISCONNECT, loggedIn);
    show(dialog, DITEM_ToggleButton, USERSITEM_LOGIN_STORE_PASSWORD, !groupMode);
    show(dialog, DITEM_Text, USERSITEM_LOGIN_PASSWORD, !groupMode);
    show(dialog, DITEM_PushButton, USERSITEM_LOGIN_CHANGE_PASSWORD, !groupMode);
    // The typed name and the group combo stand for the same setting, and exactly one of them is
    // shown, depending on whether groups are allowed.
    show(dialog, DITEM_Text, USERSITEM_LOGIN_USER, !groupsAllowed());
    show(dialog, DITEM_ComboBox, USERSITEM_LOGIN_USER_COMBO, groupsAllowed());
    // Comes last so that the items redraw from settings that the locks and the clearing above may
    // have changed.
    mdlDialog_itemsSynch(dialog);
    return TLLIB_SUCCESS;
}

void loginHooks_items(DialogItemMessage* message)
{
    // Set in advance for the handled messages; the default branch takes it back so that the dialog
    // manager does its own handling.
    message->msgUnderstood = true;
    MSDialog* dialog = message->db;
    RawItemHdr* item = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    int id = message->dialogItemP ? message->dialogItemP->id : 0;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (id == USERSITEM_LOGIN_STANDARD)
            createStandardCombo(dialog);
        else if (id == USERSITEM_LOGIN_DISCIPLINE)
            createDisciplineCombo(dialog);
        else if (id == USERSITEM_LOGIN_DATABASE)
            createDatabaseCombo(item);
        else if (id == USERSITEM_LOGIN_USER_COMBO && groupsAllowed()) {
            // A list left from an earlier creation is released before its pointer is overwritten,
            // as nothing else refers to it.
            if (state().groups)
                mdlStringList_destroy(state().groups);
            state().groups = groupNames();
            mdlDialog_comboBoxSetStrListP(item, state().groups);
        }
        break;
    case DITEM_MESSAGE_DESTROY:
        if (id == USERSITEM_LOGIN_STANDARD || id == USERSITEM_LOGIN_DISCIPLINE || id == USERSITEM_LOGIN_USER_COMBO ||
            id == USERSITEM_LOGIN_DATABASE) {
            // The combo lets go of its model and its string list before freeListOf destroys them;
            // otherwise it would point to freed memory while being torn down. Both are reset
            // because this branch serves combos of either kind.
            if (item && item->itemType == DITEM_ComboBox) {
                mdlDialog_comboBoxSetListModelP(item, nullptr);
                mdlDialog_comboBoxSetStrListP(item, nullptr);
            }
            freeListOf(id);
        }
        break;
    case DITEM_MESSAGE_ALLCREATED:
        // Tied to a single item so that the full update runs once per opening and not for each
        // item. By this message the other items exist and can be found.
        if (id == USERSITEM_LOGIN_USER)
            loginDialog_update(dialog, true, true);
        break;
    case DITEM_MESSAGE_FOCUSOUT:
        if (id == USERSITEM_LOGIN_USER || id == USERSITEM_LOGIN_USER_COMBO)
            focusPassword(dialog);
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (id == USERSITEM_LOGIN_USER || id == USERSITEM_LOGIN_USER_COMBO)
            userChanged(dialog);
        else if (id == USERSITEM_LOGIN_DISCIPLINE)
            disciplineChanged(dialog, item);
        else if (id == USERSITEM_LOGIN_STANDARD)
            standardChanged(dialog, item);
        else if (id == USERSITEM_SIGNING_REASON) {
            // The reason is stored in the settings, and the break leaves out the synchronisation
            // at the end of this case.
            storeSigningComment(dialog, message->dialogItemP);
            break;
        }
        mdlDialog_itemsSynch(dialog);
        break;
    default: message->msgUnderstood = false; break;
    }
}

void loginHooks_text(DialogItemMessage* message)
{
    message->msgUnderstood = true;
    MSDialog* dialog = message->db;
    int id = message->dialogItemP ? message->dialogItemP->id : 0;
    switch (message->messageType) {
    case DITEM_MESSAGE_STATECHANGED:
        // These two fields belong to the password change, so their text goes to
        // usersDialog_setPasswordText and leaves the login password and its mask untouched.
        if (id == USERSITEM_PASSWORD_NEW || id == USERSITEM_PASSWORD_CONFIRM) {
            MSValueDescr value;
            mdlDialog_itemGetValue(value, VALUEFMT_WString, dialog, message->dialogItemP->itemIndex);
            usersDialog_setPasswordText(id == USERSITEM_PASSWORD_CONFIRM,
                                        tlConv_toNarrow(value.GetWString() ? value.GetWString() : u"").c_str());
            break;
        }
        setPasswordMask();
        // OK is set here as well as in loginDialog_update, which returns early for a dialog with
        // another id.
        enable(dialog, DITEM_PushButton, ITEM_OK, !loginDialog_loggedIn() && gSettings.cPasswordA[0]);
        // Neither clears the password nor rebuilds the discipline combo, as this runs while the
        // user is typing.
        loginDialog_update(dialog, false, false);
        break;
    case DITEM_MESSAGE_ALLCREATED:
        if (id != USERSITEM_LOGIN_PASSWORD)
            break;
        // With a remembered login the password is the next thing to enter, so the focus skips the
        // name.
        if (gSettings.User[0])
            focusPassword(dialog);
        enableOk(dialog);
        // Matches the mask to a password already in the settings, so the field does not open blank
        // while one is held.
        setPasswordMask();
        break;
    default: message->msgUnderstood = false; break;
    }
}

// Returns the settings buffer itself, not a copy, so the text changes with the next edit of the
// reason.
const char* loginDialog_signingComment() { return gSettings.cWatermarkReasonA; }
