// disciplinesUpdateThread: the discipline update's worker, polling, offer
// dialog and installation.
#include "disciplinesUpdateThread.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "disciplines.h"
#include "disciplinesUpdate.h"
#include "mainSettings.h"
#include "mdlSystemRun.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msWindow.h"
#include "tlDialogMsgBox.h"
#include "tlTChar.h"
#include "tlTCharPath.h"
#include "usersItemIds.h"

namespace {
// With a poll every 3 ticks and a limit of 50 polls, a transfer is given about 150 ticks before
// the timer gives up on it.
constexpr int POLL_TICKS = 3;
constexpr UInt32 POLL_LIMIT = 50;
// Column 0 holds only the check icon, so fillList needs COLUMNS - 1 texts for each row. Raising
// this number means extending both its title table and its text array.
constexpr int COLUMNS = 6;
constexpr const TChar* TITLE = u"Update Disciplines";

// What the worker and the host's thread share.
struct DisciplineUpdateProgress
{
    // Set before the thread starts and copied by the worker as its first act. The url stays here
    // after the transfer because the installation compares its scheme with that of each package.
    std::u16string url, target;
    int timer = 0;
    std::thread worker;
    // 1 while no transfer runs, 0 from just before the worker starts until it has stored its
    // result. No lock guards the plain strings here; this flag orders the access to them.
    std::atomic<int> done{1};
    std::u16string error;
    std::atomic<bool> success{false};
    // Timer calls that found the current transfer unfinished; compared with POLL_LIMIT.
    std::atomic<UInt32> calls{0};
};

// The installation's state, on the host's thread.
struct InstallState
{
    std::u16string folder;
    std::vector<DisciplineUpdateEntry> entries;
    // Index of the entry the next install step handles; equal to entries.size() when all are done.
    size_t next = 0;
    // Finished report lines, one for each handled entry, which disciplines_updateFinish joins into
    // a single message.
    std::vector<std::u16string> installed, errors;
    TrackBarControl control;
};

// Everything that outlives a single callback: the timer, the dialog hook and the install steps get
// no context of their own and find their data here.
struct UpdateState
{
    DisciplineUpdateProgress progress;
    InstallState install;
    std::vector<DisciplineUpdateEntry> offers;  // the rows of dialog 97
    // Made by fillList and destroyed when the list item gets its DESTROY message; null while no
    // list is shown.
    ListModel* rows = nullptr;
};

// Built on first use and kept until the program ends. Destroying a std::thread that is still
// joinable terminates the process, so disciplines_updateShutdown has to join the worker before
// that.
UpdateState& state()
{
    static UpdateState s;
    return s;
}

// Blocks until the worker has returned. Calling it again, or with no worker started, does nothing,
// since join is allowed only on a joinable thread.
void joinWorker()
{
    DisciplineUpdateProgress& p = state().progress;
    if (p.worker.joinable())
        p.worker.join();
}

// The join has to come first: an abandoned worker may still be about to store its error, success
// and done, which would overwrite the fresh values. It also empties the thread object, and
// assigning a new thread to one still joinable would terminate the process.
void resetProgress()
{
    joinWorker();
    DisciplineUpdateProgress& p = state().progress;
    p.done.store(1);
    p.success.store(false);
    p.calls.store(0);
    p.error.clear();
    p.url.clear();
    p.target.clear();
    p.timer = 0;
}

// Strips blanks, tabs and double quotes from both ends and keeps those inside. For the six
// characters blank, quote, a, b, quote, blank, the first kept index is 2 and the last is 3, so
// substr(2, 2) gives "ab". Null, or text made of nothing else, gives an empty string.
std::u16string trimBlanksAndQuotes(const TChar* text)
{
    std::u16string value = text ? text : u"";
    size_t first = value.find_first_not_of(u" \t\"");
    if (first == std::u16string::npos)
        return {};
    return value.substr(first, value.find_last_not_of(u" \t\"") - first + 1);
}

// Ends in a separator so that a discipline's name can be appended directly. An empty result stays
// empty, as adding a slash would turn it into the root folder.
std::u16string disciplinesFolder()
{
    TChar folder[512] = {};
    disciplines_getDefaultDir(folder, gSettings.cStandardA);
    std::u16string path = folder;
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\')
        path += u'/';
    return path;
}

bool isHttps(const std::u16string& url)
{
    return url.size() >= 8 && (url.compare(0, 8, u"https://") == 0 || url.compare(0, 8, u"HTTPS://") == 0);
}

}  // namespace

// ---- the worker ------------------------------------------------------------------------

int disciplines_updateThread()
{
    // Runs on the worker thread and opens no dialog itself; it leaves its outcome in the shared
    // progress, where the timer picks it up on the host's thread.
    DisciplineUpdateProgress& p = state().progress;
    std::u16string url = p.url, target = p.target;
    std::u16string error;
    if (disciplines_updateRequest(disciplines_updateManager(), url, target, error, nullptr))
        p.success.store(true, std::memory_order_relaxed);
    else if (!error.empty())
        p.error = error;
    // Must stay the last store. Its release pairs with the acquire in the timer, so a host that
    // reads 1 here also sees the success flag and error written before, which is why success can
    // be relaxed.
    p.done.store(1, std::memory_order_release);
    return 0;
}

// ---- starting and polling --------------------------------------------------------------

bool disciplines_updateHttpStart(const TChar* urlText, const TChar* proxyText)
{
    // True means only that the transfer was started; its result arrives later through
    // disciplines_updateTimer. On each false return no new worker is running.
    TChar cache[512] = {};
    if (disciplines_updateGetCacheDir(cache, true) != TLLIB_SUCCESS)
        return false;
    std::u16string url = trimBlanksAndQuotes(urlText), proxy = trimBlanksAndQuotes(proxyText);
    // An empty proxy text is not an error: parsing is skipped and the manager's proxy settings
    // stay as they are.
    if (!proxy.empty() && !disciplines_updateParseProxy(disciplines_updateManager(), proxy)) {
        tlDialogMsgBox_promptOKCancel(nullptr, u"", u"Invalid proxy string", nullptr, nullptr, nullptr,
                                      TLDIALOG_MSGBOX_ICON_QUESTION);
        return false;
    }
    resetProgress();
    DisciplineUpdateProgress& p = state().progress;
    p.url = url;
    p.target = std::u16string(cache) + u"available.xml";
    // The timer is set before the thread is made, so a failure here can return without a worker
    // that nobody polls.
    if (mdlSystem_setTimerFunction(&p.timer, POLL_TICKS, disciplines_updateTimer, nullptr, true) != SUCCESS)
        return false;
    // Cleared only after resetProgress has joined the previous worker; clearing it earlier could
    // let an abandoned transfer carry on.
    disciplines_updateManager()->cancel.store(false);
    // Set before the thread exists: done afterwards, it could overwrite the 1 of a worker that
    // finished quickly, and the timer would wait for nothing.
    p.done.store(0);
    try {
        p.worker = std::thread(disciplines_updateThread);
    } catch (const std::system_error&) {
        // The std::thread constructor throws when the system cannot provide a thread. Setting done
        // back to 1 keeps a waiter from waiting for a worker that never ran.
        p.done.store(1);
        mdlSystem_cancelTimer(p.timer);
        return false;
    }
    return true;
}

void disciplines_updateTimer(void*, int timer)
{
    DisciplineUpdateProgress& p = state().progress;
    if (p.done.load(std::memory_order_acquire) == 0) {
        // fetch_add returns the old count, so adding 1 gives the number of this call: calls 1 to
        // 49 just return, and the 50th gives up.
        if (p.calls.fetch_add(1) + 1 >= POLL_LIMIT) {
            // Abandoned: the transfer is told to stop; the worker is joined
            // (and the manager freed) at the next start or at unload.
            mdlSystem_cancelTimer(timer);
            if (disciplines_updateHasManager())
                disciplines_updateManager()->cancel.store(true);
        }
        return;
    }
    // Stopped before anything else, so that no further poll arrives while the modal offer dialog
    // is open.
    mdlSystem_cancelTimer(timer);
    // Short wait, as the worker returns right after storing done.
    joinWorker();
    if (p.success.load(std::memory_order_relaxed))
        disciplines_updateOpenDialog(p.target);
    else
        disciplines_updateFreeManager();
}

void disciplines_updateShutdown()
{
    // Cancel comes before the join, which would otherwise last until the transfer ended by itself.
    // The check avoids making a manager just to cancel it.
    if (disciplines_updateHasManager())
        disciplines_updateManager()->cancel.store(true);
    joinWorker();
    DisciplineUpdateProgress& p = state().progress;
    if (p.timer)
        mdlSystem_cancelTimer(p.timer);
    p.timer = 0;
    // Freed only after the join, because the worker uses the manager throughout its request.
    disciplines_updateFreeManager();
    state().offers.clear();
}

// ---- the offer -----------------------------------------------------------------------------

namespace {
// Makes the icons in column 0 follow the list's selection, which is the real record of what is
// chosen. For each row the selection is walked again from the start (-1, -1) until that row turns
// up.
void refreshCheckIcons(RawItemHdr* list)
{
    ListModel* model = mdlDialog_listBoxGetListModelP(list);
    for (int row = 0; model && row < mdlListModel_getRowCount(model); ++row) {
        bool found = false;
        int selectedRow = -1, column = -1;
        bool selected = false;
        while (mdlDialog_listBoxGetNextSelection(&found, &selectedRow, &column, list) == SUCCESS && found)
            if (selectedRow == row) {
                selected = true;
                break;
            }
        mdlListCell_setIcon(mdlListModel_getCellAtIndexes(model, row, 0), RTYPE_Icon,
                            selected ? DISCIPLINESUPDATE_ICON_CHECKED : DISCIPLINESUPDATE_ICON_UNCHECKED, nullptr);
    }
}

void fillList(RawItemHdr* list)
{
    UpdateState& s = state();
    static const struct
    {
        int width;
        const TChar* title;
    } COLUMN_TITLES[COLUMNS] = {{12, u""},        {80, u"Discipline Name"},   {120, u"Description"},
                                {50, u"Version"}, {60, u"Installed Version"}, {50, u"Modified"}};
    // Adds only the columns still lacking, so a list that already has six is left alone and just
    // gets its widths and titles set.
    while (mdlDialog_listBoxGetNColumns(list) < COLUMNS)
        mdlDialog_listBoxInsertColumn(list, mdlDialog_listBoxGetNColumns(list), 10, u"");
    for (int column = 0; column < COLUMNS; ++column)
        mdlDialog_listBoxSetColInfo(list, column, COLUMN_TITLES[column].width, COLUMN_TITLES[column].title, false);
    if (s.rows)
        mdlListModel_destroy(s.rows, true);
    s.rows = mdlListModel_create(COLUMNS);
    for (const DisciplineUpdateEntry& offer : s.offers) {
        ListRow* row = mdlListRow_create(s.rows);
        mdlListCell_setIcon(mdlListRow_getCellAtIndex(row, 0), RTYPE_Icon, DISCIPLINESUPDATE_ICON_UNCHECKED, nullptr);
        // A server change takes precedence: an entry with both flags set shows "server".
        const std::u16string modified = offer.serverModified ? u"server" : (offer.clientModified ? u"client" : u"");
        // In column order but without the icon column, hence texts[column - 1]: column 3 shows
        // texts[2], the version. selectedPairs reads name and version back from columns 1 and 3,
        // so the order must match there too.
        const std::u16string* texts[] = {&offer.name, &offer.description, &offer.version, &offer.installedVersion,
                                         &modified};
        for (int column = 1; column < COLUMNS; ++column)
            mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, column), texts[column - 1]->c_str(), true);
        mdlListModel_addRow(s.rows, row);
    }
    mdlDialog_listBoxSetListModelP(list, s.rows, COLUMNS);
}

std::u16string cellText(ListModel* model, int row, int column)
{
    const WChar* text = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, column), &text);
    return text ? text : u"";
}

// The (name, version) of every selected row.
std::vector<std::pair<std::u16string, std::u16string>> selectedPairs(RawItemHdr* list)
{
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    ListModel* model = mdlDialog_listBoxGetListModelP(list);
    bool found = false;
    int row = -1, column = -1;
    // Row and column carry the position from one call to the next, so they must not be reset
    // inside the loop.
    while (model && mdlDialog_listBoxGetNextSelection(&found, &row, &column, list) == SUCCESS && found)
        pairs.emplace_back(cellText(model, row, 1), cellText(model, row, 3));
    return pairs;
}

void selectRows(RawItemHdr* list, int button)
{
    int count = mdlDialog_listBoxGetNRows(list);
    if (button == USERSITEM_UPDATE_INVERT) {
        // The old selection is recorded completely before any row is changed, since changing it
        // during the walk would disturb the walk. With 4 rows and rows 0 and 2 selected, rows 1
        // and 3 end up selected.
        std::vector<bool> selected(static_cast<size_t>(count), false);
        bool found = false;
        int row = -1, column = -1;
        while (mdlDialog_listBoxGetNextSelection(&found, &row, &column, list) == SUCCESS && found)
            selected[static_cast<size_t>(row)] = true;
        for (int r = 0; r < count; ++r)
            mdlDialog_listBoxSelectCells(list, r, r, 0, -1, !selected[static_cast<size_t>(r)], false);
    } else if (count > 0) {
        // One call covers the whole list; the comparison selects for the All button and deselects
        // for None.
        mdlDialog_listBoxSelectCells(list, 0, -1, 0, -1, button == USERSITEM_UPDATE_ALL, false);
    }
}

RawItemHdr* listOf(MSDialog* dialog)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, USERSITEM_UPDATE_LIST, 0);
    return item ? item->rawItemP : nullptr;
}

void pressed(MSDialog* dialog, int itemId)
{
    RawItemHdr* list = listOf(dialog);
    switch (itemId) {
    case USERSITEM_UPDATE_OK: {
        std::u16string message;
        // Stores the chosen pairs in the manager, where disciplines_updateOpenDialog finds them
        // after the dialog has closed. If one name was picked in two versions, the message is
        // shown and the dialog stays open for a correction.
        if (disciplines_updateCollectChosen(disciplines_updateManager(), selectedPairs(list), message)) {
            // This action is what the modal call hands back; without it the caller would not see
            // OK and would install nothing.
            mdlDialog_lastActionTypeSet(dialog, ACTIONBUTTON_OK);
            mdlDialog_closeCommandQueue(dialog);
        } else {
            tlDialogMsgBox_promptOKCancel(nullptr, u"", message.c_str(), nullptr, nullptr, nullptr,
                                          TLDIALOG_MSGBOX_ICON_WARNING);
        }
        break;
    }
    case USERSITEM_UPDATE_CANCEL:
        mdlDialog_lastActionTypeSet(dialog, ACTIONBUTTON_CANCEL);
        mdlDialog_closeCommandQueue(dialog);
        break;
    case USERSITEM_UPDATE_ALL:
    case USERSITEM_UPDATE_NONE:
    case USERSITEM_UPDATE_INVERT:
        selectRows(list, itemId);
        refreshCheckIcons(list);
        break;
    case USERSITEM_UPDATE_LIST: refreshCheckIcons(list); break;
    default: break;
    }
}
}  // namespace

void disciplineUpdateHooks_dialog(DialogItemMessage* message)
{
    // Claimed in advance for all handled messages; the default case takes it back.
    message->msgUnderstood = true;
    int itemId = message->dialogItemP ? message->dialogItemP->id : 0;
    switch (message->messageType) {
    case DITEM_MESSAGE_ALLCREATED:
        if (itemId == USERSITEM_UPDATE_LIST)
            fillList(message->dialogItemP->rawItemP);
        mdlWindow_titleSet(message->db, TITLE);
        break;
    case DITEM_MESSAGE_CREATE:
        if (itemId != USERSITEM_UPDATE_LIST)
            mdlWindow_titleSet(message->db, TITLE);
        break;
    case DITEM_MESSAGE_DESTROY:
        if (itemId == USERSITEM_UPDATE_LIST) {
            // The model is detached before it is destroyed, so the list never refers to freed
            // rows. Clearing the pointer afterwards keeps the next fillList from destroying it a
            // second time.
            mdlDialog_listBoxSetListModelP(message->dialogItemP->rawItemP, nullptr, COLUMNS);
            if (state().rows)
                mdlListModel_destroy(state().rows, true);
            state().rows = nullptr;
        }
        break;
    case DITEM_MESSAGE_BUTTON:
    case DITEM_MESSAGE_ROWBUTTON:
        // Acts on the release only, so that one click, which is a press and a release, counts
        // once.
        if (message->u.button.buttonTrans == BUTTONTRANS_UP)
            pressed(message->db, itemId);
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (itemId == USERSITEM_UPDATE_LIST)
            refreshCheckIcons(message->dialogItemP->rawItemP);
        break;
    default: message->msgUnderstood = false; break;
    }
}

bool disciplines_updateOpenDialog(const std::u16string& availableFile)
{
    UpdateState& s = state();
    DisciplineUpdateManager* manager = disciplines_updateManager();
    if (!disciplines_updateReadAvailable(manager, availableFile))
        return false;
    // Needed before the dialog opens, because fillList builds the rows from these offers while the
    // dialog is being created.
    s.offers = disciplines_updateListOffers(manager, disciplinesFolder());
    // Starts as Cancel, so a dialog that closes without setting an action installs nothing.
    int action = ACTIONBUTTON_CANCEL;
    if (mdlDialog_openModal(&action, nullptr, DISCIPLINESUPDATE_DIALOG_ID) != SUCCESS || action != ACTIONBUTTON_OK)
        return false;
    std::vector<DisciplineUpdateEntry> chosen = disciplines_updateChosenEntries(manager);
    if (chosen.empty())
        return false;
    // Drops the index, report lines and control of an earlier installation; a leftover index would
    // skip entries.
    s.install = InstallState();
    s.install.folder = disciplinesFolder();
    s.install.entries = chosen;
    // The control is passed by address and used after this function returns, so it lives in the
    // static state, not on the stack.
    mdlDialog_trackBarStartProcessing(disciplines_updateInstallStep, disciplines_updateFinish, disciplines_updateCancel,
                                      u"Are you sure that you want to cancel processing ?", &s.install.control,
                                      u"Updating Disciplines", nullptr);
    return false;
}

// ---- installing ------------------------------------------------------------------------------

bool disciplines_updateInstallStep()
{
    // Handles one entry per call and returns true when none is left. A failed entry adds a line to
    // errors and the next call goes on with the following one.
    InstallState& install = state().install;
    TChar cache[512] = {};
    // The index check also protects the percentage below from dividing by zero when there are no
    // entries.
    if (disciplines_updateGetCacheDir(cache, true) != TLLIB_SUCCESS || install.next >= install.entries.size())
        return true;
    const DisciplineUpdateEntry& entry = install.entries[install.next];
    std::u16string label = entry.name + u" " + entry.version + u" : ";
    // The part after the last slash or backslash names the zip file: "a/b/pack.zip" gives
    // "pack.zip". A URL ending in a slash gives an empty name, which the plain name check below
    // refuses.
    size_t slash = entry.url.find_last_of(u"/\\");
    std::u16string fileName = slash == std::u16string::npos ? entry.url : entry.url.substr(slash + 1);
    std::u16string zipFile = std::u16string(cache) + fileName;

    std::u16string shown = u"Downloading " + entry.url;
    tlTChar_copyN(install.control.message, shown.c_str(), 255);
    // Progress before this entry is handled: three entries show 0, 33 and 66.
    install.control.percent = static_cast<int>(install.next * 100 / install.entries.size());
    install.control.flags = 15;
    mdlDialog_trackBarUpdateControlParms(&install.control);

    std::u16string error;
    // A list fetched over https may not lead to a package over an unencrypted connection. A list
    // fetched without https sets no such condition.
    if (isHttps(state().progress.url) && !isHttps(entry.url)) {
        install.errors.push_back(label + u"ERROR: Refused discipline package URL:\n '" + entry.url + u"'");
    } else if (!disciplines_updateIsPlainName(fileName)) {
        install.errors.push_back(label +
                                 u"ERROR: Cannot save content to file. Please check that the destination path is "
                                 u"correct:\n '" +
                                 zipFile + u"'");
    } else if (disciplines_updateRequest(disciplines_updateManager(), entry.url, zipFile, error, nullptr)) {
        std::u16string folder = install.folder + entry.name;
        std::error_code code;
        std::filesystem::path native = tlTCharPath_fromText(folder);
        std::filesystem::create_directories(native, code);
        // The folder's actual state decides, not the result of creating it, so a folder from an
        // earlier installation is accepted. The link test is separate because is_directory follows
        // links, and unpacking through one would write outside the disciplines folder.
        if (!std::filesystem::is_directory(native, code) || std::filesystem::is_symlink(native, code))
            install.errors.push_back(label + u"Missing directory");
        else if (disciplines_updateUnzip(zipFile, folder))
            install.installed.push_back(entry.name + u" " + entry.version);
        else
            install.errors.push_back(label + u"error unzipping file : " + zipFile);
    } else {
        install.errors.push_back(label + error);
    }
    // True comes already with the last entry, not one call later.
    if (++install.next >= install.entries.size())
        return true;
    return false;
}

// Ends through the normal finish, so the report still lists what was installed before the user
// stopped.
void disciplines_updateCancel()
{
    state().install.errors.push_back(u"User canceled.");
    disciplines_updateFinish(&state().install.control, nullptr);
}

void disciplines_updateFinish(TrackBarControl*, void*)
{
    mdlDialog_trackBarStopProcessing();
    InstallState& install = state().install;
    std::u16string report;
    if (!install.installed.empty()) {
        report += u"The following disciplines were successfully installed:\n";
        for (const std::u16string& text : install.installed)
            report += text + u"\r\n";
    }
    if (!install.errors.empty()) {
        report += u"\r\nThe following errors have occurred: \n";
        for (const std::u16string& text : install.errors)
            report += text + u"\r\n";
    }
    tlDialogMsgBox_promptOKCancel(nullptr, u"", report.c_str(), nullptr, nullptr, nullptr,
                                  TLDIALOG_MSGBOX_ICON_INFORMATION);
    // Comes last, after the steps that send their requests through the manager; its proxy
    // settings, password included, go with it.
    disciplines_updateFreeManager();
}

// ---- test harness ----------------------------------------------------------------------------

void disciplinesUpdateHarness_waitForWorker()
{
    // Returns at once when no transfer is running, since done is then 1. It does not join the
    // worker.
    while (state().progress.done.load(std::memory_order_acquire) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Stays true after the worker has finished, until something joins it.
bool disciplinesUpdateHarness_hasWorker() { return state().progress.worker.joinable(); }
