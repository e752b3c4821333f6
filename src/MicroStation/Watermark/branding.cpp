// branding: following a design's branding record, and the rename rules.
#include "branding.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dgnData.h"
#include "disciplineFile.h"
#include "disciplines.h"
#include "errorMsg.h"
#include "featureTableInfo.h"
#include "ftm.h"
#include "generalLog.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msModel.h"
#include "standard.h"
#include "standardKeyin.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlFile.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "usersLogin.h"

namespace {

bool hasPrivilege(UserPrivilege privilege) { return (gSettings.userProfile.privileges & privilege) != 0; }

bool sameNoCase(const std::string& a, const std::string& b)
{
    return tlStringMatch_cmpNoCaseA(a.c_str(), b.c_str()) == 0;
}

// The branding record of the active model, owning the reader's strings.
struct BrandingRecord
{
    bool branded = false;
    // 0 makes the database the branded source and 1 the discipline; -1 stands until the reader has
    // set a value.
    int kind = -1;
    TChar* standard = nullptr;
    TChar* discipline = nullptr;
    TChar* database = nullptr;
    TChar* tables = nullptr;
    TChar* versions = nullptr;
    TChar* modified = nullptr;
    TChar* checksums = nullptr;

    // The model is read once, here. The strings therefore keep the branding as it was at
    // construction, even after the model's discipline data is deleted and stored anew;
    // branding_renameTables depends on this.
    BrandingRecord()
    {
        branded = dgnData_readDisciplineFromDGN(nullptr, &standard, &discipline, &database, &tables, &versions,
                                                &modified, &checksums, &kind) == TLLIB_SUCCESS;
    }
    ~BrandingRecord()
    {
        for (TChar** text : {&standard, &discipline, &database, &tables, &versions, &modified, &checksums})
            tlStringDynamic_free(text);
    }
    // The destructor frees the strings, so a copy would free the same pointers a second time.
    BrandingRecord(const BrandingRecord&) = delete;
    BrandingRecord& operator=(const BrandingRecord&) = delete;
};

// The user's standard lock applies to a branded standard as to a login.
bool standardAllowed(const std::string& standard)
{
    const UserProfile& p = gSettings.userProfile;
    // The group privilege overrides the lock, and a lock with an empty list restricts nothing.
    // Only a user with the lock, a list and no group privilege is held to the listed standards.
    if ((p.privileges & USERPRIV_GROUP) || !(p.privileges & USERPRIV_LOCK_STANDARD) || !p.lockedStandards[0])
        return true;
    return tlStringAsList_isMemberA(p.lockedStandards, standard.c_str(), ",;", " ", true);
}

// What the branding names and what could be followed.
struct Switch
{
    // A Change flag says that the branding names something other than the present login, an
    // Available flag that the named thing was reached or was already current. Only Change without
    // Available counts as a failure, so both false means that nothing was asked for.
    bool standardChange = false, standardAvailable = false;
    bool disciplineChange = false, disciplineAvailable = false;
    bool databaseChange = false, databaseAvailable = false;
    std::string standard, discipline, database;
};

void switchStandard(Switch& s)
{
    // No standard or the current one needs no switch. Unlike the discipline and database
    // comparisons, this one is case-sensitive.
    if (s.standard.empty() || s.standard == gSettings.cStandardA) {
        s.standardAvailable = true;
        return;
    }
    s.standardChange = true;
    // The order matters: standard_setActive changes the session, so it comes last and runs only
    // when the name is plain, permitted to this user and known to exist.
    if (branding_isPlainName(s.standard.c_str(), false) && standardAllowed(s.standard) &&
        standard_exists(s.standard.c_str()) && standard_setActive(s.standard.c_str()) == TLLIB_SUCCESS)
        s.standardAvailable = true;
}

// Loads a branded discipline folder for the login; the load's result.
int loadDiscipline(const std::string& name, Switch& s)
{
    // A missing folder or unusable name returns success with disciplineAvailable still false. The
    // flag reports the absence, while the status is kept for a load that was tried and failed; the
    // caller can then still try the database.
    if (!branding_isPlainName(name.c_str(), false) || !disciplineFile_dirExists(name.c_str()))
        return TLLIB_SUCCESS;
    int status = disciplines_load(name.c_str(), &gSettings.userProfile);
    // The login's discipline is changed only after the load succeeded, so a failed load leaves the
    // name and the login kind as they were.
    if (status == TLLIB_SUCCESS) {
        tlString_copyNA(gSettings.Discipline, name.c_str(), 127);
        gSettings.biDisciplineLogin = 1;
        s.disciplineAvailable = true;
    }
    return status;
}

// Tries the branded database name first as the current login, then as a file data source and last
// as a discipline folder. Success as status does not mean that the database was reached; the flags
// in s tell that.
int switchDatabase(Switch& s, const std::string& currentDatabase, const std::string& currentDiscipline)
{
    if (sameNoCase(s.database, currentDatabase) || sameNoCase(s.database, currentDiscipline)) {
        s.databaseAvailable = true;
        return TLLIB_SUCCESS;
    }
    // Marked as a change that stays unavailable, so the caller reports the name without it ever
    // reaching the data source search.
    if (!branding_isPlainName(s.database.c_str(), true)) {
        s.databaseChange = true;
        return TLLIB_SUCCESS;
    }
    std::u16string name = tlConv_fromNarrow(s.database);
    const TChar* folders = gSettings.config.lists.pFileDsnDir ? gSettings.config.lists.pFileDsnDir : u"";
    if (tlDB_findFileDSN(nullptr, name.c_str(), folders) != TLLIB_SUCCESS) {
        // Not a data source: the name is a discipline folder's.
        s.disciplineChange = true;
        // The name is moved to the discipline, so that a missing folder is reported as a
        // discipline. For a branded database "Roads" without a data source, the Roads folder is
        // loaded if it exists; databaseChange stays false.
        s.discipline = s.database;
        return loadDiscipline(s.database, s);
    }
    s.databaseChange = true;
    int status = tlDB_attachDatabase(name.c_str(), folders);
    if (status == TLLIB_SUCCESS) {
        // The login now rests on a database, and branding_applyRenameRule reads this flag to
        // choose between the discipline and the database name when it stores branding.
        gSettings.biDisciplineLogin = 0;
        s.databaseAvailable = true;
        tlString_copyNA(gSettings.cDatabaseNameA, s.database.c_str(), 255);
    }
    return status;
}

// Reports one missing item at most, in the order standard, discipline, database. A missing
// standard hides the other two, as they are described relative to the current standard.
void reportNotAvailable(const Switch& s)
{
    char line[512] = {};
    if (s.standardChange && !s.standardAvailable)
        std::snprintf(line, sizeof line,
                      "This model was branded with a standard named '%s'.\nThis standard is not available.",
                      s.standard.c_str());
    else if (s.disciplineChange && !s.disciplineAvailable && !s.discipline.empty())
        std::snprintf(line, sizeof line,
                      "This model was branded with a discipline named '%s'.\nThis discipline is not available in the "
                      "current standard.",
                      s.discipline.c_str());
    else if (s.databaseChange && !s.databaseAvailable && !s.database.empty())
        std::snprintf(line, sizeof line,
                      "This model was branded with a database named '%s'.\nThis database is not available in the "
                      "current standard.",
                      s.database.c_str());
    // Still empty when nothing that the branding asked for is missing; no message is shown then.
    if (!line[0])
        return;
    std::string text = std::string(line) + "\n\nPlease check you are in the correct Standard and Discipline for this "
                                           "model.";
    if (hasPrivilege(USERPRIV_MODIFY_BRANDING))
        text += "\n\nYou may wish to either unbrand or rebrand this model with a different set of tables.";
    bool administrator = hasPrivilege(USERPRIV_ADMINISTRATOR);
    if (administrator)
        text += "\n\nAs an administrator, you can also remap branding from one standard to another when a standard, "
                "discipline or table name has changed. See the configuration variable "
                "'_TRELVAMOND_BRANDING_RENAME_TABLES' for more information.\n\n";
    // The finished text is passed as an argument of "%s" and not as the format, because a branded
    // name may contain a percent sign.
    std::u16string message = tlConv_fromNarrow(text);
    errorMsg_logMessageV(administrator ? MSGBOX_ERROR : MSGBOX_INFO, MSGBOX_ICON_Warning, ACTIONBUTTON_OK, u"%s",
                         message.c_str());
}

}  // namespace

// Accepts a name only as a single path component: "Roads" can pass, while "Std/Roads", ".." and an
// empty or null name fail. Callers use it before a name read from the model goes into a folder or
// data source look-up.
bool branding_isPlainName(const char* name, bool dataSource)
{
    if (!name || !name[0] || !std::strcmp(name, ".") || !std::strcmp(name, "..") || std::strpbrk(name, "/\\"))
        return false;
    // These characters separate, assign and group values in ODBC connection strings, so a data
    // source name may not contain them, though a discipline name may.
    if (dataSource && std::strpbrk(name, ";={}"))
        return false;
    std::u16string text = tlConv_fromNarrow(name);
    return tlFile_containsIllegalChars(text.c_str()) == nullptr;
}

// Works on the active model; the first two arguments are not used. The order is: apply renames,
// read the branding, connect if needed, then switch standard, discipline and, failing that,
// database. A false applyRenames keeps branding_renameTables, which calls back here, from starting
// the renames again.
int branding_loadFromModel(DgnModelRef*, uint8_t, bool applyRenames, bool showMessages, bool* notAvailable)
{
    bool unavailable = false;
    bool loggedIn = loginDialog_loggedIn();
    std::string currentDiscipline = gSettings.Discipline;
    if (loggedIn) {
        const TChar* rules = gSettings.config.heap.pBrandingRenameTables;
        if (applyRenames && rules && rules[0])
            branding_renameTables(rules, gSettings.Discipline);
        // The discipline and the database name stand in for each other when one is empty, so the
        // comparisons below have a current name if either is set.
        if (!gSettings.cDatabaseNameA[0])
            tlString_copyNA(gSettings.cDatabaseNameA, gSettings.Discipline, 255);
        currentDiscipline = gSettings.Discipline[0] ? gSettings.Discipline : gSettings.cDatabaseNameA;
    }
    std::string currentDatabase = gSettings.cDatabaseNameA;
    // Must be read after the renames above, since they may have rewritten the model's branding.
    BrandingRecord record;
    Switch s;
    // Without branding the present login fills the three names, which gives the connection step
    // below a source to attach.
    s.standard = record.branded ? tlConv_toNarrow(record.standard) : std::string(gSettings.cStandardA);
    s.discipline = record.branded ? tlConv_toNarrow(record.discipline) : currentDiscipline;
    s.database = record.branded ? tlConv_toNarrow(record.database) : currentDatabase;

    // A database login without a connection is attached here, ahead of the autoload test, so it
    // also happens for unbranded models and with autoload disabled. The database name is preferred
    // and the discipline used when that is empty.
    if (loggedIn && !gSettings.biDisciplineLogin && !tlDB_isConnected()) {
        const std::string& source = s.database.empty() ? s.discipline : s.database;
        if (branding_isPlainName(source.c_str(), true)) {
            std::u16string name = tlConv_fromNarrow(source);
            tlDB_attachDatabase(name.c_str(), gSettings.config.lists.pFileDsnDir);
        }
    }
    bool disableAutoload = false;
    tlConfig_getBoolean(u"_TRELVAMOND_BRANDING_DISABLE_AUTOLOAD", &disableAutoload);
    if (!record.branded || disableAutoload) {
        if (notAvailable)
            *notAvailable = false;
        return TLLIB_SUCCESS;
    }

    int status = TLLIB_SUCCESS;
    // The standard comes first, because the discipline and database are then looked up with the
    // new standard active. This step does not depend on a login.
    switchStandard(s);
    if (!s.discipline.empty()) {
        if (sameNoCase(s.discipline, currentDiscipline))
            s.disciplineAvailable = true;
        else {
            s.disciplineChange = true;
            status = loadDiscipline(s.discipline, s);
        }
    }
    // The database is only a fallback for a discipline that is absent or could not be reached.
    if (loggedIn && !s.disciplineAvailable && !s.database.empty()) {
        int databaseStatus = switchDatabase(s, currentDatabase, currentDiscipline);
        // An error from the discipline load is kept. A discipline without a folder gave success,
        // so the database's status takes its place.
        if (status == TLLIB_SUCCESS)
            status = databaseStatus;
    }
    // Separate from the returned status: a branded discipline without a folder can give
    // TLLIB_SUCCESS while this is true.
    unavailable = (s.standardChange && !s.standardAvailable) || (s.disciplineChange && !s.disciplineAvailable) ||
                  (s.databaseChange && !s.databaseAvailable);
    if (showMessages && loggedIn)
        reportNotAvailable(s);
    if (notAvailable)
        *notAvailable = unavailable;
    return status;
}

// ---- the rename rules ------------------------------------------------------------------------

namespace {

// The members of a rule list: "," or ";" separated, double quotes grouping.
std::vector<std::u16string> ruleMembers(const TChar* rules)
{
    // The quotes themselves are dropped: the list a:b; "c,d":e gives the two members a:b and
    // c,d:e, as the quoted comma does not separate.
    std::vector<std::u16string> out;
    std::u16string current;
    bool quoted = false;
    for (const TChar* c = rules; c && *c; ++c) {
        if (*c == u'"')
            quoted = !quoted;
        else if (!quoted && (*c == u',' || *c == u';')) {
            out.push_back(current);
            current.clear();
        } else
            current += *c;
    }
    // The last member has no separator after it and is added here. An empty list thus yields one
    // empty member, which branding_renameTables skips.
    out.push_back(current);
    for (std::u16string& member : out) {
        // Trimming happens after the quotes are gone, so blanks at the outer ends of a member are
        // lost even if they were quoted.
        size_t first = member.find_first_not_of(u" \t");
        size_t last = member.find_last_not_of(u" \t");
        member = first == std::u16string::npos ? u"" : member.substr(first, last - first + 1);
    }
    return out;
}

// A side of a rule: standard, discipline and table, right-aligned.
struct RuleSide
{
    std::u16string standard, discipline, table;
};

// Counts from the right: "Kerbs" is a table, "Roads.Kerbs" a discipline and table,
// "Std.Roads.Kerbs" all three. Parts further left than the standard are ignored.
RuleSide splitSide(const std::u16string& side)
{
    std::vector<std::u16string> parts;
    size_t start = 0;
    // At least one part is always added, even for an empty side, so parts[n - 1] below exists. A
    // trailing dot, as in "Roads.", gives an empty table.
    for (;;) {
        size_t dot = side.find(u'.', start);
        parts.push_back(side.substr(start, dot == std::u16string::npos ? std::u16string::npos : dot - start));
        if (dot == std::u16string::npos)
            break;
        start = dot + 1;
    }
    RuleSide out;
    size_t n = parts.size();
    out.table = parts[n - 1];
    if (n >= 2)
        out.discipline = parts[n - 2];
    if (n >= 3)
        out.standard = parts[n - 3];
    return out;
}

// Parts left out of a rule arrive empty from splitSide, so a rule naming only tables applies to
// every standard and discipline.
bool matchesAny(const std::u16string& pattern) { return pattern.empty() || pattern == u"*"; }

bool wildcardMatch(const std::u16string& pattern, const TChar* text)
{
    bool matched = false;
    // A failed comparison counts as no match, and a null text is compared as an empty one.
    return tlStringMatch_withWildcards(&matched, pattern.c_str(), text ? text : u"", TLSTRING_WILDCARD_Level(1),
                                       false) == TLLIB_SUCCESS &&
           matched;
}

// Whether the login already stands where the branding points.
bool loginMatchesBranding(const BrandingRecord& record, const char* currentDiscipline)
{
    // A branded database is compared with the discipline name passed by the caller; a null name is
    // treated as empty.
    if (record.kind == 0)
        return sameNoCase(tlConv_toNarrow(record.database), currentDiscipline ? currentDiscipline : "");
    if (record.kind == 1) {
        std::string branded = tlConv_toNarrow(record.discipline);
        // A branded discipline whose folder does not exist counts as a match, since loadDiscipline
        // could not follow it anyway.
        return !(disciplineFile_dirExists(branded.c_str()) && !sameNoCase(branded, gSettings.Discipline));
    }
    return true;
}

// The named log of one rule, every line after the time.
struct RenameLog
{
    FILE* file = generalLog_openFile(0, u"Branding Renamed.log");
    ~RenameLog() { generalLog_closeFile(&file); }
    // The time is always the first argument, so every format must begin with a "%s" for it,
    // followed by one conversion for each further argument. Without an open file the line is
    // dropped.
    template <typename... Args>
    void line(int level, const TChar* format, Args... args)
    {
        if (file)
            generalLog_printToFile(file, level, format, tlMisc_getAsciiTime(), args...);
    }
};

}  // namespace

// Applies one rule to the active model. A rule that does not match returns TLLIB_ERROR before the
// model is touched. The branded arguments are the values read earlier, not the model's present
// ones, and available is only lent by the caller.
int branding_applyRenameRule(const TChar* fromStandard, const TChar* fromDiscipline, const TChar* fromTable,
                             const TChar* toStandard, const TChar* toDiscipline, const TChar* toTable,
                             TLLIB_LINKEDLISTNODE* available, const TChar* brandedStandard,
                             const TChar* brandedDiscipline, const TChar* brandedTables)
{
    RenameLog log;
    // Null becomes an empty text, because matchesAny builds a string from the pointer and must not
    // be given null.
    auto text = [](const TChar* t) { return t ? t : u""; };
    log.line(1, u"%s> Search for '%s.%s.%s' and replace with '%s.%s.%s'.\n", text(fromStandard), text(fromDiscipline),
             text(fromTable), text(toStandard), text(toDiscipline), text(toTable));
    if (!matchesAny(text(fromStandard)) && !wildcardMatch(text(fromStandard), brandedStandard)) {
        log.line(2, u"%s> Branding rename not for standard: '%s'\n", text(fromStandard));
        return TLLIB_ERROR;
    }
    log.line(2, u"%s> Match standard '%s' with branded standard '%s'.\n", text(fromStandard),
             brandedStandard && brandedStandard[0] ? brandedStandard : u"<No Std>");
    if (!matchesAny(text(fromDiscipline)) && !wildcardMatch(text(fromDiscipline), brandedDiscipline)) {
        log.line(2, u"%s> Branding rename not for discipline/database: '%s'\n", text(fromDiscipline));
        return TLLIB_ERROR;
    }
    log.line(2, u"%s> Match discipline/database for '%s' with '%s'.\n", text(fromDiscipline), text(brandedDiscipline));

    TChar* tables = nullptr;
    if (!matchesAny(text(fromTable))) {
        TChar* remaining = nullptr;
        // With "Kerbs,Signs" branded, the rule Kerbs:Edges leaves "Signs" and then appends the new
        // table, giving "Signs,Edges".
        int matched = tlStringAsList_removeMembersWithWildcards(&remaining, text(brandedTables), fromTable, u",", u"\"",
                                                                u" ", true, TLSTRING_WILDCARD_Level(1));
        // No table matched, so the rule does not apply. The list is freed here because tables has
        // not taken it over yet.
        if (matched <= 0) {
            tlStringDynamic_free(&remaining);
            return TLLIB_ERROR;
        }
        log.line(2, u"%s> Match tables for '%s' with '%s'.\n", fromTable, text(brandedTables));
        log.line(2, u"%s> Remove table: '%s' from '%s'.\n", fromTable, text(brandedTables));
        log.line(2, u"%s> Resulting tables: '%s'.\n", remaining ? remaining : u"");
        // From here tables owns the list, and the common clean-up at the end frees it through that
        // pointer alone.
        tables = remaining;
        tlStringDynamic_listAppendExt(&tables, u",", nullptr, false, text(toTable));
        log.line(2, u"%s> After adding table: '%s' Result: '%s'.\n", text(toTable), tables ? tables : u"");
    } else {
        log.line(2, u"%s> Match all tables with '%s'.\n", text(brandedTables));
        // A rule for all tables keeps the branded list; it is copied so that the clean-up can free
        // it in the same way as a changed one.
        tlStringDynamic_listAppendExt(&tables, u",", nullptr, false, text(brandedTables));
    }

    TChar *names = nullptr, *versions = nullptr, *modified = nullptr, *checksums = nullptr;
    // Built before the old branding is deleted, so tables that cannot be resolved against
    // available leave the model's branding as it was.
    int status =
        featureTableInfo_buildTableStringsFromList(available, tables, &names, &versions, &modified, &checksums);
    if (status == TLLIB_SUCCESS) {
        dgnData_deleteAllDisciplineDataInDGN();
        // The stored standard and source come from the present login; the rule's right-hand
        // standard and discipline appear only in the log.
        std::u16string standard =
            tlConv_fromNarrow(login_getActiveStandardNameP() ? login_getActiveStandardNameP() : "");
        std::u16string source =
            tlConv_fromNarrow(gSettings.biDisciplineLogin ? gSettings.Discipline : gSettings.cDatabaseNameA);
        // Exactly one of discipline and database is stored and the other passed as null, according
        // to the kind of login.
        status = gSettings.biDisciplineLogin ? dgnData_storeDisciplineInDGN(standard.c_str(), source.c_str(), nullptr,
                                                                            names, versions, modified, checksums)
                                             : dgnData_storeDisciplineInDGN(standard.c_str(), nullptr, source.c_str(),
                                                                            names, versions, modified, checksums);
        if (status == TLLIB_SUCCESS) {
            WChar model[256] = {};
            mdlModelRef_getDisplayName(mdlModelRef_getActive(), model, 255);
            log.line(0, u"%s> Rebranded model: '%s' with standard: '%s', discipline: '%s', tables: '%s'.\n", model,
                     standard.c_str(), source.c_str(), names ? names : u"");
        }
    } else
        status = TLLIB_ERROR;
    for (TChar** t : {&tables, &names, &versions, &modified, &checksums})
        tlStringDynamic_free(t);
    return status;
}

int branding_renameTables(const TChar* rules, const char* currentDiscipline)
{
    // Both branding privileges are needed. A rule list that begins with "0" turns the renames off.
    if (!loginDialog_loggedIn() || !hasPrivilege(USERPRIV_BRAND) || !hasPrivilege(USERPRIV_MODIFY_BRANDING) || !rules ||
        !rules[0] || rules[0] == u'0')
        return TLLIB_ERROR;
    BrandingRecord record;
    if (!record.branded)
        return TLLIB_ERROR;
    if (record.standard && record.standard[0])
        standard_exists(tlConv_toNarrow(record.standard).c_str());
    // Brings the login to where the branding points, because the table list and the stored names
    // below are taken from the login. Renames are off in this call to prevent endless recursion.
    if (!loginMatchesBranding(record, currentDiscipline))
        branding_loadFromModel(nullptr, 0, false, false, nullptr);

    // Read once after the switch above and shared by all rules, then destroyed after the loop.
    TLLIB_LINKEDLISTNODE* available = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    int count = 0;
    std::string disallowed = tlConv_toNarrow(gSettings.config.heap.pDisallowedTableNames);
    std::string folders = tlConv_toNarrow(gSettings.config.lists.pFileDsnDir);
    ftm_readFeatureTableList(available, &count, gSettings.userProfile.lockedFeatureTables, gSettings.cDatabaseNameA,
                             folders.c_str(), gSettings.Discipline, disallowed.c_str());
    // Every rule starts from the branding as read, so the last match stands.
    const TChar* brandedSource = record.kind == 0 ? record.database : record.discipline;
    bool any = false;
    int status = TLLIB_ERROR;
    for (const std::u16string& member : ruleMembers(rules)) {
        size_t colon = member.find(u':');
        // Members without a colon, or with nothing on one side of the first colon, are skipped and
        // leave status unchanged.
        if (member.empty() || colon == std::u16string::npos || colon == 0 || colon + 1 == member.size())
            continue;
        RuleSide from = splitSide(member.substr(0, colon));
        RuleSide to = splitSide(member.substr(colon + 1));
        status = branding_applyRenameRule(from.standard.c_str(), from.discipline.c_str(), from.table.c_str(),
                                          to.standard.c_str(), to.discipline.c_str(), to.table.c_str(), available,
                                          record.standard, brandedSource, record.tables);
        any = any || status == TLLIB_SUCCESS;
    }
    tlList_destroy(&available);
    // One applied rule is enough for success, even if later ones did not match. Otherwise the last
    // tried rule's status is returned, or TLLIB_ERROR when no member was usable.
    return any ? TLLIB_SUCCESS : status;
}
