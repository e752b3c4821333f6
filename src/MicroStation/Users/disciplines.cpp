// disciplines: the standards' disciplines and their folders.
#include "disciplines.h"
#include "usersFunc.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "comConfig.h"
#include "disciplineFile.h"
#include "errorMsg.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlFile.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msListModel.h"
#include "standard.h"
#include "tlConv.h"
#include "tlListModel.h"
#include "tlStringDynamic.h"

#include "tlConfig.h"
#include "tlTChar.h"

// Decides which disciplines a user may enter, makes one active, and builds the two-column list
// that offers them. The list is filled in stages on one model: native folders first, then File DSN
// rows copied in behind them, then the choice of the active row. The text written into column 1 is
// later read back as the storage type, where "Database" alone gives database and other text, or
// null, gives native. Folder and File DSN settings are shared through gSettings, so a reread of
// the variables replaces what later callers see.
int disciplines_getStorageTypeFromName(const TChar* typeName)
{
    return typeName && tlTChar_strcmp(typeName, u"Database") == 0 ? StorageMode_Database : StorageMode_Native;
}

namespace {
// Membership in a list separated by "," or ";", ignoring case.
bool isMember(const char* list, const char* name)
{
    // Entries are compared whole and untrimmed: "Roads;Rail" gives "Roads" and "Rail", but "Roads,
    // Rail" gives " Rail" with its blank, which does not match "Rail".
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

}  // namespace

// The lock takes effect only when the privilege bit is set and the list has text, so a set bit
// with an empty list still admits every discipline. The user must not be null; disciplines_load
// checks that before it calls.
bool disciplines_isAllowed(const char* disciplineName, const UserProfile* user)
{
    return !(user->privileges & USERPRIV_LOCK_DISCIPLINES) || !user->lockedDisciplines[0] ||
           isMember(user->lockedDisciplines, disciplineName);
}

int disciplines_load(const char* disciplineName, const UserProfile* user)
{
    // The refusals come before anything is changed, so a rejected name leaves the variable, the
    // settings and the configuration as they were.
    if (!disciplineName || !user || std::strcmp(disciplineName, "[No Discipline]") == 0)
        return TLLIB_ERROR;
    std::u16string name = tlConv_fromNarrow(disciplineName);
    if (!disciplines_isAllowed(disciplineName, user)) {
        std::u16string allowed = tlConv_fromNarrow(user->lockedDisciplines);
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"ERROR: The discipline '%s' is not available for the current user.\n\nThe allowed "
                             u"disciplines are: '%s'",
                             name.c_str(), allowed.c_str());
        return TLLIB_ERROR;
    }
    // disciplineFile_processCfgFile takes no argument, so the new name has to be in the variable
    // and in the settings before it runs. Keep these three steps in this order.
    mdlSystem_defineCfgVar(u"TRELVAMOND_CURRENT_DISCIPLINE", name.c_str(), CFGLEVEL_User);
    // The settings' field has a fixed size: a longer name is cut, as it always was.
    (void)tlConv_copyNarrowN(gSettings.Discipline, sizeof gSettings.Discipline, disciplineName);
    disciplineFile_processCfgFile();
    return TLLIB_SUCCESS;
}

// ---- the discipline list --------------------------------------------------------------

namespace {
constexpr const TChar* BUILD_SECTION = u"Trelvamond Build Disciplines";

// The numbered lines of the build's log section.
struct BuildLog
{
    int step = 0;
    template <typename... Args>
    void line(const TChar* format, Args... args)
    {
        // The message is formatted by itself first, cut at 2047 characters, and then passed on as
        // plain text behind its number. The counter is raised before use, so the first line of a
        // build is number 1.
        TChar text[2048] = {};
        tlTChar_snprintf(text, 2047, format, args...);
        generalLog_write(true, 2, u"%d) %s", ++step, text);
    }
};

// Membership in a "," list, ignoring case (the build's lock filter).
bool inCommaList(const char* list, const TChar* name)
{
    // Only a comma separates here, unlike in isMember: "Roads;Rail" stays one entry and matches
    // neither name. Blanks around an entry count as part of it.
    std::string entryName = tlConv_toNarrow(name);
    std::string all = list;
    size_t start = 0;
    for (;;) {
        size_t end = all.find(',', start);
        std::string entry = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (strcasecmp(entry.c_str(), entryName.c_str()) == 0)
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

// The result stays null when the call sets no text, so callers test it before they compare or
// copy.
const TChar* cellText(ListModel* model, int row, int column)
{
    const TChar* text = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, column), &text);
    return text;
}

// Removes the rows whose name is not in the lock list.
void keepLockedRows(ListModel* model, const char* lockList)
{
    // Runs from the last row to the first, because removing a row moves the later ones up. Going
    // forward, the row after each removed one would be skipped.
    for (int row = mdlListModel_getRowCount(model) - 1; row >= 0; --row) {
        const TChar* name = cellText(model, row, 0);
        if (!name || !inCommaList(lockList, name))
            mdlListModel_removeRowAtIndex(model, row, true);
    }
}

// Icon and type of each row; true when the active name is among them.
bool markRows(ListModel* model, int icon, const TChar* typeName, const std::u16string& active, BuildLog& log,
              void (*found)(BuildLog&, const TChar*, int, void*), void* data)
{
    // The callback is a plain function pointer, so the lambdas given to it capture nothing and get
    // their state through data. It runs for each row that matches, and an empty active name
    // matches none.
    bool matched = false;
    for (int row = 0; row < mdlListModel_getRowCount(model); ++row) {
        mdlListCell_setIcon(mdlListModel_getCellAtIndexes(model, row, 0), RTYPE_Icon, icon, nullptr);
        mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(model, row, 1), typeName, true);
        const TChar* name = cellText(model, row, 0);
        if (!active.empty() && name && tlTChar_strcmpi(name, active.c_str()) == 0) {
            log.line(u"Found active discipline '%s' at row %d.", name, row);
            matched = true;
            found(log, name, row, data);
        }
    }
    return matched;
}

// What the two list parts share: the caller's storage type pointer, which may be null, and whether
// a native row already took the active name. The native part must run first, since the database
// part reads that flag.
struct BuildState
{
    int* storageType = nullptr;
    bool nativeMatched = false;
};

// Lists the native folders into the caller's model, filters them by the lock list and marks what
// is left. True means the folder could be listed, even when the filter left no row.
bool nativeRows(ListModel*& list, const char* folder, const char* lockList, const std::u16string& active, BuildLog& log,
                BuildState& state)
{
    // The pattern with "*" is made for the log line only; the listing below gets the folder as it
    // was given.
    std::u16string pattern = tlConv_fromNarrow(folder);
    if (!pattern.empty() && pattern.back() != u'/' && pattern.back() != u'\\')
        pattern += u"/";
    pattern += u"*";
    log.line(u"Native disciplines are enabled with search path: '%s'", pattern.c_str());
    if (standard_listSubFolders(&list, tlConv_fromNarrow(folder).c_str(), 2) != TLLIB_SUCCESS)
        return false;
    // With no folder found, the whole lock text becomes the name of one row. The filter below then
    // decides on it: "Roads" is a member of its own list and stays, while "Roads,Rail" equals
    // neither entry and is removed again.
    if (mdlListModel_getRowCount(list) == 0 && lockList[0]) {
        ListRow* row = mdlListRow_create(list);
        std::u16string lock = tlConv_fromNarrow(lockList);
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), lock.c_str(), true);
        mdlListModel_addRow(list, row);
    }
    log.line(u"ListModel created successfully.");
    if (lockList[0]) {
        std::u16string lock = tlConv_fromNarrow(lockList);
        log.line(u"Locking enabled, deleting disciplines that aren't in list: '%s'.", lock.c_str());
        keepLockedRows(list, lockList);
    }
    log.line(u"Discipline ListModel row count: %d", mdlListModel_getRowCount(list));
    state.nativeMatched = markRows(
        list, DISCIPLINES_ICON_NATIVE, u"Native", active, log,
        [](BuildLog&, const TChar*, int, void* data) {
            auto* s = static_cast<BuildState*>(data);
            if (s->storageType)
                *s->storageType = StorageMode_Native;
        },
        &state);
    return true;
}

// Collects the File DSNs in a model of their own, filters and marks them there, and then appends
// them to the native rows. The separate model keeps the icon and type of the native rows from
// being overwritten by markRows.
bool databaseRows(ListModel*& list, const TChar* fileDsnList, const char* lockList, const std::u16string& active,
                  BuildLog& log, BuildState& state)
{
    log.line(u"Searching for File DSNs in path: '%s'.", fileDsnList);
    if (!fileDsnList[0])
        return false;
    ListModel* dsns = nullptr;
    // A failed search also empties the database name in the settings, while rows the native part
    // has already put in the list remain.
    if (tlListModel_createFromPath(&dsns, fileDsnList, u"", 0, true, 2, 0) != TLLIB_SUCCESS || !dsns) {
        log.line(u"File DSNs search failed for path: '%s'.", fileDsnList);
        gSettings.cDatabaseNameA[0] = 0;
        return false;
    }
    if (lockList[0]) {
        std::u16string lock = tlConv_fromNarrow(lockList);
        log.line(u"Deleting File DSNs that don't match locked discipline: '%s'.", lock.c_str());
        keepLockedRows(dsns, lockList);
    }
    log.line(u"FileDSN ListModel row count:%d", mdlListModel_getRowCount(dsns));
    markRows(
        dsns, DISCIPLINES_ICON_DATABASE, u"Database", active, log,
        [](BuildLog& log, const TChar* name, int row, void* data) {
            auto* s = static_cast<BuildState*>(data);
            // A native row of the same name has already set the storage type to native, and this
            // keeps the database row from changing it.
            if (s->nativeMatched)
                return;
            log.line(u"setting active discipline '%s' at row %d to DB type.", name, row);
            if (s->storageType)
                *s->storageType = StorageMode_Database;
        },
        &state);
    // The list is still null when the native part was switched off, had no folder, or could not
    // create one.
    if (!list)
        list = mdlListModel_create(2);
    // Rows are copied for the target list because the File DSN model is destroyed right after.
    for (int row = 0; row < mdlListModel_getRowCount(dsns); ++row)
        mdlListModel_addRow(list, mdlListRow_copy(mdlListModel_getRowAtIndex(dsns, row), list));
    mdlListModel_destroy(dsns, true);
    return true;
}

// The first row becomes active when the active name is not listed or the
// list has exactly one row.
void chooseActiveRow(ListModel* list, char* activeName, int* storageType, const std::u16string& active)
{
    // With rows "Roads" and "Rail", the active name "rail" is kept as listed, while "Water" is
    // replaced by "Roads". A single row is taken even when it is already listed, so "roads" then
    // gets the spelling of the row, "Roads".
    int rows = mdlListModel_getRowCount(list);
    if (rows == 0 || !activeName)
        return;
    bool listed = false;
    for (int row = 0; row < rows && !listed; ++row) {
        const TChar* name = cellText(list, row, 0);
        listed = name && !active.empty() && tlTChar_strcmpi(name, active.c_str()) == 0;
    }
    if (rows != 1 && listed)
        return;
    const TChar* first = cellText(list, 0, 0);
    if (!first || !first[0])
        return;
    // The caller's buffer holds 256 bytes: a longer name is cut at a whole
    // character.
    tlConv_toNarrowN(activeName, 256, first);
    // Read from the row itself, so it replaces what the marking steps stored for the earlier
    // active name.
    if (storageType)
        *storageType = disciplines_getStorageTypeFromListModelRow(list, 0);
}
}  // namespace

// Runs the native part before the database part and then picks the active row from the combined
// rows. Once the log section is begun there is no early return, so a new exit in between would
// have to end the section too.
int disciplines_buildListModel(ListModel** model, const char* disciplinesDir, const char* lockList, char* activeName,
                               int* storageType, void*, const TChar* fileDsnList)
{
    if (!model)
        return TLLIB_ERROR;
    generalLog_begin(BUILD_SECTION, 2);
    // The old model goes first, and the null pointer then tells databaseRows whether the native
    // part has created a list.
    if (*model)
        mdlListModel_destroy(*model, true);
    *model = nullptr;
    const char* lock = lockList ? lockList : "";
    std::u16string active = activeName ? tlConv_fromNarrow(activeName) : std::u16string();
    std::u16string lockW = tlConv_fromNarrow(lock);
    BuildLog log;
    log.line(u"Build discipline ListModel with locked discipline: '%s', active: '%s'", lockW.c_str(), active.c_str());
    BuildState state;
    state.storageType = storageType;
    bool produced = false;
    bool nativeOn = gSettings.config.bDisciplinesEnabled != 0;
    bool databaseOn = gSettings.config.bDatabasesEnabled != 0;
    if (!nativeOn && !databaseOn) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                             u"Both disciplines and databases have been disabled in the active configuration. At "
                             u"least one of the following variables should be set to '1':\n%s\n%s\n\nPlease check "
                             u"your global configuration file and restart MicroStion.",
                             u"_TRELVAMOND_DISCIPLINES_ENABLED", u"_TRELVAMOND_DATABASES_ENABLED");
    } else {
        if (nativeOn && disciplinesDir)
            produced = nativeRows(*model, disciplinesDir, lock, active, log, state);
        // The call stands before the "||" on purpose: the other way round, a successful native
        // part would keep the File DSNs from being searched.
        if (databaseOn && fileDsnList)
            produced = databaseRows(*model, fileDsnList, lock, active, log, state) || produced;
    }
    // The caller gets a model even when the result is an error, possibly one without rows.
    if (!*model)
        *model = mdlListModel_create(2);
    log.line(u"Combined ListModel row count:%d", mdlListModel_getRowCount(*model));
    chooseActiveRow(*model, activeName, storageType, active);
    generalLog_end(BUILD_SECTION, 2);
    return produced ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Empty text is caught here because disciplines_getStorageTypeFromName would turn it into native;
// -1 keeps "unknown" apart from both real types.
int disciplines_getStorageTypeFromListModelRow(ListModel* model, int row)
{
    if (!model)
        return -1;
    const TChar* text = nullptr;
    ListCell* cell = mdlListModel_getCellAtIndexes(model, row, 1);
    if (!cell || mdlListCell_getDisplayText(cell, &text) != SUCCESS || !text || !text[0])
        return -1;
    return disciplines_getStorageTypeFromName(text);
}

// ---- folders ---------------------------------------------------------------------------

namespace {
// The variable's value without double quotes, expanded (255 characters);
// false when it is not defined.
bool unquotedFolder(TChar* out, const TChar* name)
{
    // The out buffer must hold 256 units. When expansion fails, the unexpanded value is copied
    // instead and still counts as found.
    TChar value[256] = {};
    if (tlConfig_getStringExt(name, value, 255, u"\"") != TLLIB_SUCCESS)
        return false;
    if (tlConfig_expandN(out, value, 255) != TLLIB_SUCCESS)
        tlTChar_copyN(out, value, 255);
    return true;
}
}  // namespace

int disciplines_getDefaultDir(TChar* out, const char* standardName)
{
    if (!out)
        return TLLIB_ERROR;
    // A defined variable wins for every standard, and the name given is then not used at all.
    if (unquotedFolder(out, u"_TRELVAMOND_DISCIPLINES_DIR"))
        return TLLIB_SUCCESS;
    // For a standard "Metro" this gives "$(TRELVAMOND_SERVER_DIR)/Standards/Metro/Disciplines/". A
    // null name leaves that part of the path empty.
    std::u16string pattern =
        u"$(TRELVAMOND_SERVER_DIR)/Standards/" + tlConv_fromNarrow(standardName ? standardName : "") + u"/Disciplines/";
    if (tlConfig_expandN(out, pattern.c_str(), 255) != TLLIB_SUCCESS)
        tlTChar_copyN(out, pattern.c_str(), 255);
    return TLLIB_SUCCESS;
}

void discipline_rereadConfigVariables()
{
    TChar folder[256] = {};
    // When the variable is not defined, the folder read earlier stays in the settings.
    if (unquotedFolder(folder, u"_TRELVAMOND_DISCIPLINES_DIR"))
        tlTChar_copyN(gSettings.config.sDisciplinesDir, folder, 255);
    CONFIG_FILE_LISTS& lists = gSettings.config.lists;
    // Both lists are freed before the pointers are replaced, so a pointer taken from the settings
    // earlier must not be used after this call.
    tlStringDynamic_free(&lists.pFileDsnDir);
    tlStringDynamic_free(&lists.pReportFileDsnDir);
    lists.pFileDsnDir = tlConfig_getExpandedCfgVarFileList(u"_TRELVAMOND_FILEDSN_DIR", true);
    lists.pReportFileDsnDir = tlConfig_getExpandedCfgVarFileList(u"_TRELVAMOND_REPORT_FILEDSN_DIR", true);
    // Without a reporting list, the feature list is added to the empty one instead of sharing its
    // pointer, because the next reread frees the two separately.
    if (!lists.pReportFileDsnDir && lists.pFileDsnDir)
        tlStringDynamic_add(&lists.pReportFileDsnDir, lists.pFileDsnDir);
}
