// ftmVersion: the platform-version table "RVM_Version".
#include "ftmVersion.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "disciplineFile.h"
#include "errorMsg.h"
#include "mainSettings.h"
#include "mdlXMLDom.h"
#include "mdlXMLDomElement.h"
#include "mdlXMLDomNode.h"
#include "mdlXMLDomNodeList.h"
#include "msDialog.h"
#include "msOutput.h"
#include "msXml.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBUtils.h"
#include "tlDialog.h"
#include "tlMisc.h"
#include "tlTChar.h"
#include "tlTCharPath.h"
#include "tlXMLDomElement.h"

namespace {
// One row on its way to either store: currentRow fills it, and insertRow or addRow writes it. The
// installed version has no field here, because both writers take it straight from
// FTMVERSION_INSTALLED.
struct RowValues
{
    int number;
    std::string userName;
    std::string actionDate;
    std::string hostVersion;
};

struct Version
{
    // The zeros stand for parts the text doesn't have, so "10.2" compares like "10.2.0".
    long major = 0, minor = 0, release = 0;
};

// Cuts the text at its dots and converts up to three parts: "10.2.7" gives 10, 2 and 7. A fourth
// part is ignored, and a part that doesn't start with a number becomes 0 through atol.
Version parseVersion(const std::string& text)
{
    Version v;
    long* parts[] = {&v.major, &v.minor, &v.release};
    size_t start = 0;
    for (long* part : parts) {
        size_t dot = text.find('.', start);
        *part = std::atol(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start).c_str());
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return v;
}

std::string hostVersionText()
{
    VersionNumber v{};
    tlMisc_getVersionNumbers(&v);
    return "v" + std::to_string(v.release) + "." + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
           std::to_string(v.subMinor);
}

// Appends one "Row" with its five attributes in their order.
bool addRow(CXmlDom* dom, CXmlNode* root, const RowValues& row)
{
    CXmlNode* element = nullptr;
    if (mdlXMLDom_createElement(&element, dom, u"Row") != SUCCESS)
        return false;
    // The attribute call gets an address and the type Int32, so the number goes through a variable
    // of exactly that type.
    Int32 number = row.number;
    bool ok =
        tlXMLDomElement_addAttribute(element, XMLDATATYPE_Int32, "Report_Number", &number) == SUCCESS &&
        tlXMLDomElement_addAttribute(element, XMLDATATYPE_NarrowString, "User_Name", row.userName.c_str()) == SUCCESS &&
        tlXMLDomElement_addAttribute(element, XMLDATATYPE_NarrowString, "Action_Date", row.actionDate.c_str()) ==
            SUCCESS &&
        tlXMLDomElement_addAttribute(element, XMLDATATYPE_NarrowString, "Installed_Version", FTMVERSION_INSTALLED) ==
            SUCCESS &&
        tlXMLDomElement_addAttribute(element, XMLDATATYPE_NarrowString, "MS_Version", row.hostVersion.c_str()) ==
            SUCCESS &&
        mdlXMLDomElement_appendChild(root, element) == SUCCESS;
    // The handle is released whether or not the append worked; an appended element remains part of
    // the tree that save writes afterwards.
    mdlXMLDomNode_free(element);
    return ok;
}

int save(CXmlDom* dom, const TChar* path)
{
    return mdlXMLDom_save(dom, XMLFILETYPE_Path, path, nullptr, nullptr, u"UTF-8", false, true, true) == SUCCESS
               ? TLLIB_SUCCESS
               : TLLIB_ERROR;
}

// Builds a document whose root holds the first row. It is saved only when each step succeeded, so
// a failure while building it writes no file.
int createFile(const TChar* path, const RowValues& first)
{
    CXmlDom* dom = nullptr;
    CXmlNode* root = nullptr;
    int result = TLLIB_ERROR;
    if (mdlXMLDom_create(&dom) == SUCCESS && mdlXMLDom_createElement(&root, dom, u"PlatformVersions") == SUCCESS &&
        mdlXMLDom_setRootElement(dom, root) == SUCCESS && addRow(dom, root, first))
        result = save(dom, path);
    if (root)
        mdlXMLDomNode_free(root);
    if (dom)
        mdlXMLDom_free(dom);
    return result;
}

// The last row's number and installed version, in document order.
void readLastRow(CXmlNode* root, int& number, std::string& installed)
{
    CXmlNodeList* rows = nullptr;
    if (mdlXMLDomNode_getChildNodes(&rows, root) != SUCCESS)
        return;
    // Document order decides, not the highest number: each later row overwrites what an earlier
    // one gave. A failed attribute read keeps the earlier value, so number and version can come
    // from different rows. Without any row the caller's initial values stay.
    for (int i = 0; i < mdlXMLDomNodeList_getCount(rows); ++i) {
        CXmlNode* row = nullptr;
        if (mdlXMLDomNodeList_getNode(&row, rows, i) != SUCCESS)
            continue;
        WChar name[16] = {};
        // Set anew for each node, since the call takes the size by address.
        int size = 16;
        // The root can have other children, such as text between the elements; only "Row" elements
        // count.
        if (mdlXMLDomNode_getName(row, name, &size) == SUCCESS && std::u16string(name) == u"Row") {
            Int32 value = 0;
            if (tlXMLDomElement_getAttribExt(&value, sizeof value, row, "Report_Number", XMLDATATYPE_Int32) == SUCCESS)
                number = value;
            char text[256] = {};
            int length = 256;
            if (tlXMLDomElement_getAttribCharString(text, &length, row, u"Installed_Version") == SUCCESS)
                installed = text;
        }
        mdlXMLDomNode_free(row);
    }
    mdlXMLDomNodeList_free(rows);
}

// The installed version seen against the last stored one. Upgrade and Revision mean that the
// installed one is higher; in the two Newer values it is the stored one that is higher.
enum class Change
{
    None,
    Upgrade,
    Revision,
    NewerMajor,
    NewerMinor
};

// With "10.2.3" stored, an installed "10.3.0" is an Upgrade and "10.2.5" a Revision; with "11.0.0"
// stored, an installed "10.9.0" gives NewerMajor. Empty text, which the readers leave when they
// find no version, gives None.
Change compare(const std::string& last)
{
    if (last.empty() || strcasecmp(last.c_str(), FTMVERSION_INSTALLED) == 0)
        return Change::None;
    Version was = parseVersion(last), now = parseVersion(FTMVERSION_INSTALLED);
    // The minor part counts only when the major parts are equal, otherwise 11.0 after 10.9 would
    // not be an upgrade.
    if (now.major > was.major || (now.major == was.major && now.minor > was.minor))
        return Change::Upgrade;
    if (now.major == was.major && now.minor == was.minor && now.release > was.release)
        return Change::Revision;
    if (now.major < was.major)
        return Change::NewerMajor;
    if (now.major == was.major && now.minor < was.minor)
        return Change::NewerMinor;
    // Reached when only the release part is lower than the stored one, or when different texts
    // have equal parts, such as "10.2" and "10.2.0". Neither warns nor adds a row.
    return Change::None;
}

// The administrator's confirmation of an upgrade, or the note of a revision.
bool confirmUpgrade(Change change, const std::string& last)
{
    std::u16string now = tlConv_fromNarrow(FTMVERSION_INSTALLED), was = tlConv_fromNarrow(last);
    // The answer only decides whether a row is added. After Cancel the stored version stays as it
    // was, so an administrator's next run asks again; the callers don't report it as a failure.
    if (change == Change::Upgrade)
        return tlDialog_openMessageBoxV(MSGBOX_INPUT_OKCANCEL, MSGBOX_ICON_Information,
                                        u"A new version of Trelvamond has been detected.\n\nNew version: v%s\nOld "
                                        u"version: v%s\n\nExisting tables will be upgraded to the new database format "
                                        u"if necessary.\nPlease backup the database before pressing 'OK'.\n\nDo you "
                                        u"wish to proceed with the upgrade?",
                                        now.c_str(), was.c_str()) == ACTIONBUTTON_OK;
    // A revision needs no consent: it puts a note in the message center and always lets the row be
    // added.
    TChar brief[256] = {}, detail[512] = {};
    tlTChar_snprintf(brief, 255, u"Trelvamond has updated the current database to version %s", now.c_str());
    tlTChar_snprintf(detail, 511,
                     u"A new revision of Trelvamond has been detected.\nNew version: v%s\nOld version: v%s\nNo "
                     u"changes to the database are required.",
                     now.c_str(), was.c_str());
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Warning, brief, detail, 2);
    return true;
}

void warnNewerVersion(Change change, const std::string& last)
{
    bool major = change == Change::NewerMajor;
    // Major and minor warnings have separate settings, and each silences only its own kind.
    if (major ? !gSettings.config.bWarnMajorUpgrade : !gSettings.config.bWarnMinorUpgrade)
        return;
    std::u16string now = tlConv_fromNarrow(FTMVERSION_INSTALLED), was = tlConv_fromNarrow(last);
    // The stored version is passed first here, the reverse of confirmUpgrade, because these texts
    // name the newer version first.
    tlDialog_openMessageBoxV(MSGBOX_INFO, MSGBOX_ICON_Information,
                             major ? u"WARNING: A newer major version of Trelvamond (v%s) than the current one (v%s) "
                                     u"has been used with this database. Some features may not work correctly.\n\nIt "
                                     u"is strongly recommended that all users upgrade to the same version of "
                                     u"Trelvamond."
                                   : u"WARNING: A newer minor version of Trelvamond (v%s) than the current one (v%s) "
                                     u"has been used with this database. Some features may not work correctly.\n\nIt "
                                     u"is strongly recommended that all users upgrade to the same version of "
                                     u"Trelvamond.",
                             was.c_str(), now.c_str());
}

// The number 1 is right for a new store; the update functions replace it with the last number plus
// one when rows may exist. A null time becomes empty text, since a std::string can't be built from
// a null pointer.
RowValues currentRow(const UserProfile* user)
{
    char* time = tlMisc_getAsciiTimeA();
    return RowValues{1, user->fullName, time ? time : "", hostVersionText()};
}

// What an administrator's login does with the last row's version: true
// when a row is to be added.
bool decideRow(const UserProfile* user, const std::string& installed)
{
    // Other users get neither question nor warning, and their runs add no row to an existing
    // store.
    if (!(user->privileges & USERPRIV_ADMINISTRATOR))
        return false;
    Change change = compare(installed);
    if (change == Change::Upgrade || change == Change::Revision)
        return confirmUpgrade(change, installed);
    // A newer stored version only warns. Adding a row here would make the older installed version
    // the last one, and later runs would compare against that.
    if (change == Change::NewerMajor || change == Change::NewerMinor)
        warnNewerVersion(change, installed);
    return false;
}

// ---- the database form ---------------------------------------------------------------------

constexpr const TChar* COLUMNS = u"Report_Number, User_Name, Action_Date, Installed_Version, MS_Version";

// Prepares text for the quoted literals of insertRow. The limit of 1023 leaves the last element of
// the zeroed buffer as terminator.
std::u16string sqlText(const std::string& text)
{
    TChar out[1024] = {};
    tlDBUtils_convertStringN(out, tlConv_fromNarrow(text).c_str(), 1023);
    return out;
}

int insertRow(const TChar* table, const RowValues& row)
{
    TChar sql[2048] = {};
    // The values must stay in the order of COLUMNS. The temporary strings behind the c_str()
    // pointers live until this call has returned.
    tlTChar_snprintf(sql, 2047, u"INSERT INTO %s (%s) VALUES (%d, '%s', '%s', '%s', '%s')", table, COLUMNS, row.number,
                     sqlText(row.userName).c_str(), sqlText(row.actionDate).c_str(),
                     tlConv_fromNarrow(FTMVERSION_INSTALLED).c_str(), sqlText(row.hostVersion).c_str());
    int status = tlDB_processSQL(sql);
    if (status != TLLIB_SUCCESS) {
        TChar text[2560] = {};
        tlTChar_snprintf(text, 2559, u"ERROR: Couldn't insert into table '%s' using SQL statement:\n'%s'.", table, sql);
        errorMsg_logDBError(text, status);
    }
    return status;
}

// Tables of older versions gain the host version's column.
void addHostVersionColumn(const TChar* table)
{
    MS_sqlda columns{};
    // The column is added only when the table can be described and lacks it. A failed ALTER is
    // logged and not returned; a later insertRow, which names the column, then reports its own
    // status.
    if (tlDB_describeTable(&columns, table) == TLLIB_SUCCESS && !tlDBUtils_findSqlColumnName(&columns, u"MS_Version")) {
        TChar sql[512] = {};
        tlTChar_snprintf(sql, 511, u"ALTER TABLE %s ADD MS_Version VARCHAR(255)", table);
        int status = tlDB_processSQL(sql);
        if (status != TLLIB_SUCCESS) {
            TChar text[512] = {};
            tlTChar_snprintf(text, 511, u"ERROR: Couldn't insert column %s into table '%s'", u"MS_Version", table);
            errorMsg_logDBError(text, status);
        }
    }
    tlDB_freeSQLDADescriptor(&columns);
}

// A failure is shown in a message box and also returned, so that updateDatabase stops before
// inserting.
int createTable(const TChar* table)
{
    TChar sql[512] = {};
    tlTChar_snprintf(sql, 511,
                     u"CREATE TABLE %s (Report_Number INTEGER, User_Name VARCHAR(255), Action_Date VARCHAR(255), "
                     u"Installed_Version VARCHAR(255), MS_Version VARCHAR(255))",
                     table);
    int status = tlDB_processSQL(sql);
    if (status != TLLIB_SUCCESS) {
        TChar caller[768] = {}, text[768] = {};
        tlTChar_snprintf(caller, 767, u"ERROR: Couldn't create table '%s' using SQL:\n'%s'", table, sql);
        tlDB_getErrorText(text, caller, 767, status);
        tlDialog_openMessageBox(MSGBOX_ERROR, text, MSGBOX_ICON_Critical);
    }
    return status;
}

// The last row's number and installed version, in Report_Number order.
void readLastDatabaseRow(const TChar* table, int& number, std::string& installed)
{
    TChar select[256] = {};
    tlTChar_snprintf(select, 255, u"SELECT * FROM %s ORDER BY Report_Number ASC", table);
    UInt16 cursor = 0;
    if (tlDB_openCursorWithID(&cursor, select) != TLLIB_SUCCESS)
        return;
    MS_sqlda row{};
    // Ascending order makes the final fetch the row with the highest number; each fetch overwrites
    // both results. A failing cursor or an empty table leaves the caller's 0 and empty text.
    while (tlDB_fetchRowByID(&row, cursor) == 0) {
        number = tlDBUtils_getSqlColumnInt(&row, u"Report_Number");
        TChar version[256] = {};
        tlDBUtils_getSqlColumnString(&row, u"Installed_Version", version);
        installed = tlConv_toNarrow(version);
    }
    tlDB_freeSQLDADescriptor(&row);
    tlDB_closeCursorByID(cursor);
}

// A new table gets row 1 whatever the user's privileges. Reading it back finds the installed
// version, so decideRow adds no second row and the status of the first insert is returned.
int updateDatabase(const TChar* table, const UserProfile* user)
{
    RowValues row = currentRow(user);
    int status = TLLIB_SUCCESS;
    if (tlDB_findTable(table)) {
        // Must come before insertRow, whose statement names MS_Version.
        addHostVersionColumn(table);
    } else {
        if ((status = createTable(table)) != TLLIB_SUCCESS)
            return status;
        status = insertRow(table, row);
    }
    int last = 0;
    std::string installed;
    readLastDatabaseRow(table, last, installed);
    // With 3 as the last number, the new row gets 4.
    row.number = last + 1;
    if (decideRow(user, installed))
        status = insertRow(table, row);
    return status;
}

// ---- the native form ------------------------------------------------------------------------

int updateNative(const TChar* path, const UserProfile* user)
{
    RowValues row = currentRow(user);
    std::error_code ec;
    // A new file is written with row 1 for any user, without decideRow.
    if (!std::filesystem::exists(tlTCharPath_fromText(path), ec))
        return createFile(path, row);
    CXmlDom* dom = nullptr;
    CXmlNode* root = nullptr;
    int result = TLLIB_ERROR;
    if (mdlXMLDom_create(&dom) != SUCCESS)
        return result;
    if (mdlXMLDom_load(dom, XMLFILETYPE_Path, path) == SUCCESS && mdlXMLDom_getRootElement(&root, dom) == SUCCESS) {
        int last = 0;
        std::string installed;
        readLastRow(root, last, installed);
        row.number = last + 1;
        // Loading and reading suffice for success; the file is saved again only when a row was
        // added.
        result = TLLIB_SUCCESS;
        if (decideRow(user, installed))
            result = addRow(dom, root, row) ? save(dom, path) : TLLIB_ERROR;
        // The root is released before the document it belongs to, as in createFile.
        mdlXMLDomNode_free(root);
    }
    mdlXMLDom_free(dom);
    return result;
}
}  // namespace

// A database login takes precedence over a discipline login, and with neither the result is an
// error. For a discipline the table name becomes the name of an xml file.
int ftm_updateRVMVersionTable(const TChar* tableName, const UserProfile* user)
{
    if (!tableName || !user)
        return TLLIB_ERROR;
    if (gSettings.biDatabaseLogin)
        return updateDatabase(tableName, user);
    if (!gSettings.biDisciplineLogin)
        return TLLIB_ERROR;
    TChar path[512] = {};
    disciplineFile_buildFileName(path, tableName, u"xml");
    return updateNative(path, user);
}
