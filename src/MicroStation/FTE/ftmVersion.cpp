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
#include "tlDialog.h"
#include "tlMisc.h"
#include "tlTChar.h"
#include "tlXMLDomElement.h"

namespace
{
// The values of a row that vary. The installed version is not among them, because addRow writes it
// from FTMVERSION_INSTALLED.
struct RowValues
{
    int number;
    std::string userName;
    std::string actionDate;
    std::string hostVersion;
};

// Parts missing from the parsed text keep their zero.
struct Version
{
    long major = 0, minor = 0, release = 0;
};

// Splits at the dots and reads at most three parts: "8.11.9" gives 8, 11 and 9, "8.11" leaves
// release at 0, and a fourth part is ignored. Text that does not start with a number reads as 0,
// so "v8.11" would give major 0.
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

std::u16string wide(const std::string& text)
{
    // One element more than the byte count leaves room for the terminator, which the resize below
    // cuts off again. A failed conversion returns -1 and yields an empty string.
    std::u16string out(text.size() + 1, u'\0');
    size_t n = tlTChar_frommbs(out.data(), text.c_str(), out.size());
    out.resize(n == static_cast<size_t>(-1) ? 0 : n);
    return out;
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
    Int32 number = row.number;
    // The chain stops at the first failure, and appending comes last, so a row with a missing
    // attribute never enters the tree.
    bool ok = tlXMLDomElement_addAttribute(element, XMLDATATYPE_Int32, "Report_Number", &number) == SUCCESS &&
              tlXMLDomElement_addAttribute(element, XMLDATATYPE_NarrowString, "User_Name", row.userName.c_str()) ==
                  SUCCESS &&
              tlXMLDomElement_addAttribute(element, XMLDATATYPE_NarrowString, "Action_Date", row.actionDate.c_str()) ==
                  SUCCESS &&
              tlXMLDomElement_addAttribute(element, XMLDATATYPE_NarrowString, "Installed_Version",
                                           FTMVERSION_INSTALLED) == SUCCESS &&
              tlXMLDomElement_addAttribute(element, XMLDATATYPE_NarrowString, "MS_Version", row.hostVersion.c_str()) ==
                  SUCCESS &&
              mdlXMLDomElement_appendChild(root, element) == SUCCESS;
    // Freed whether or not the element was appended. The later save relies on an appended row
    // staying in the document after this.
    mdlXMLDomNode_free(element);
    return ok;
}

int save(CXmlDom* dom, const TChar* path)
{
    return mdlXMLDom_save(dom, XMLFILETYPE_Path, path, nullptr, nullptr, u"UTF-8", false, true, true) == SUCCESS
               ? TLLIB_SUCCESS
               : TLLIB_ERROR;
}

int createFile(const TChar* path, const RowValues& first)
{
    CXmlDom* dom = nullptr;
    CXmlNode* root = nullptr;
    int result = TLLIB_ERROR;
    // Saving is reached only when the root is set and the first row is in. A failure before that
    // leaves TLLIB_ERROR and writes no file.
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
    // On failure both outputs keep what the caller put in them, which is 0 and an empty string in
    // updateNative.
    if (mdlXMLDomNode_getChildNodes(&rows, root) != SUCCESS)
        return;
    // Later rows overwrite earlier ones, so the last one wins. The two values are set
    // independently: if the last row lacks one attribute, the value from an earlier row stands.
    for (int i = 0; i < mdlXMLDomNodeList_getCount(rows); ++i) {
        CXmlNode* row = nullptr;
        if (mdlXMLDomNodeList_getNode(&row, rows, i) != SUCCESS)
            continue;
        WChar name[16] = {};
        // Passed by address, so it is set afresh for each node instead of carrying over what the
        // previous call left in it.
        int size = 16;
        if (mdlXMLDomNode_getName(row, name, &size) == SUCCESS && std::u16string(name) == u"Row") {
            Int32 value = 0;
            if (tlXMLDomElement_getAttribExt(&value, sizeof value, row, "Report_Number", XMLDATATYPE_Int32) == SUCCESS)
                number = value;
            char text[256] = {};
            int length = 256;
            if (tlXMLDomElement_getAttribCharString(text, &length, row, u"Installed_Version") == SUCCESS)
                installed = text;
        }
        // Nodes that are not a "Row" are freed here as well, since each one fetched belongs to
        // this loop.
        mdlXMLDomNode_free(row);
    }
    mdlXMLDomNodeList_free(rows);
}

// Seen from the running installation: Upgrade and Revision mean it is newer than the last row,
// NewerMajor and NewerMinor that the last row is newer.
enum class Change { None, Upgrade, Revision, NewerMajor, NewerMinor };

Change compare(const std::string& last)
{
    // An empty text means no installed version was read from the rows. It counts as no change, so
    // such a file is left as it is.
    if (last.empty() || strcasecmp(last.c_str(), FTMVERSION_INSTALLED) == 0)
        return Change::None;
    Version was = parseVersion(last), now = parseVersion(FTMVERSION_INSTALLED);
    // The minor part matters only when the majors are equal. From "8.5.2" to "9.0.0" is an Upgrade
    // although the minor drops from 5 to 0, while "8.5.2" to "8.5.4" falls through to Revision.
    if (now.major > was.major || (now.major == was.major && now.minor > was.minor))
        return Change::Upgrade;
    if (now.major == was.major && now.minor == was.minor && now.release > was.release)
        return Change::Revision;
    if (now.major < was.major)
        return Change::NewerMajor;
    if (now.major == was.major && now.minor < was.minor)
        return Change::NewerMinor;
    // Reached when the parts are equal or when only the release in the file is higher. An
    // installation behind by a release alone thus gives no warning.
    return Change::None;
}

// The administrator's confirmation of an upgrade, or the note of a revision.
bool confirmUpgrade(Change change, const std::string& last)
{
    std::u16string now = wide(FTMVERSION_INSTALLED), was = wide(last);
    // Any answer but OK returns false, and the caller then adds no row. As the last row stays the
    // old one, the same question comes up at the next call.
    if (change == Change::Upgrade)
        return tlDialog_openMessageBoxV(MSGBOX_INPUT_OKCANCEL, MSGBOX_ICON_Information,
                                        u"A new version of Trelvamond has been detected.\n\nNew version: v%s\nOld "
                                        u"version: v%s\n\nExisting tables will be upgraded to the new database format "
                                        u"if necessary.\nPlease backup the database before pressing 'OK'.\n\nDo you "
                                        u"wish to proceed with the upgrade?",
                                        now.c_str(), was.c_str()) == ACTIONBUTTON_OK;
    // A revision asks nothing: it is announced in the message centre and the function returns
    // true, so the row is written. The limits of 255 and 511 leave the zeroed last element as
    // terminator.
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
    // The two kinds of warning are switched separately, and the setting tested is the one matching
    // the change.
    if (major ? !gSettings.config.bWarnMajorUpgrade : !gSettings.config.bWarnMinorUpgrade)
        return;
    std::u16string now = wide(FTMVERSION_INSTALLED), was = wide(last);
    // The texts name the newer version first, which is the one from the file, so the arguments run
    // was, now. In confirmUpgrade the order is the reverse.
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

int updateNative(const TChar* path, const UserProfile* user)
{
    char* time = tlMisc_getAsciiTimeA();
    // Number 1 suits a file that is about to be created; for an existing file it is replaced
    // below. The time can be null, which a std::string must not be built from, hence the empty
    // text.
    RowValues row{1, user->fullName, time ? time : "", hostVersionText()};
    std::error_code ec;
    // With the error code this overload does not throw. A path that cannot be examined counts as
    // not existing and goes to createFile, which happens before the user's privileges are looked
    // at.
    if (!std::filesystem::exists(std::filesystem::path(std::u16string(path)), ec))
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
        // Numbering continues from the last row: after 3 comes 4, and a file without rows gives 1.
        row.number = last + 1;
        Change change = compare(installed);
        // From here on the file has been read, and having nothing to write is no error. An
        // unchanged version, a declined upgrade or a user without the administrator right all
        // return success; only a failed row or save turns it back.
        result = TLLIB_SUCCESS;
        if (user->privileges & USERPRIV_ADMINISTRATOR) {
            // The confirmation is evaluated last, so the user is asked only for these two changes.
            // When it is declined the else branch is tried, but its test cannot match the same
            // change.
            if ((change == Change::Upgrade || change == Change::Revision) && confirmUpgrade(change, installed))
                result = addRow(dom, root, row) ? save(dom, path) : TLLIB_ERROR;
            else if (change == Change::NewerMajor || change == Change::NewerMinor)
                warnNewerVersion(change, installed);
        }
        // The root is released before the document it came from, the same order as in createFile.
        mdlXMLDomNode_free(root);
    }
    mdlXMLDom_free(dom);
    return result;
}
}  // namespace

int ftm_updateRVMVersionTable(const TChar* tableName, const UserProfile* user)
{
    // The version table is kept as an XML file of the discipline, so without a discipline login
    // there is no file to update and the call fails before a path is built.
    if (!tableName || !user || !gSettings.biDisciplineLogin)
        return TLLIB_ERROR;
    TChar path[512] = {};
    disciplineFile_buildFileName(path, tableName, u"xml");
    return updateNative(path, user);
}
