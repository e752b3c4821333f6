// usersManager: the user manager's rules that do not need its dialog.
#include "usersManager.h"

#include <cstring>
#include <string>

#include "errorMsg.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlTChar.h"
#include "usersFunc.h"

namespace {
// Builds a new user or group profile and checks a whole list of profiles before it is written. The
// check walks the list row by row and hands each profile to one chain of rules, which shows a
// message for the first rule broken and stops the walk. So one call reports at most one problem,
// and the caller runs the check again after each correction. The check is not read-only: a failed
// password confirmation empties the password fields of the profile in the list.
constexpr UserPrivilege FIRST_ADMINISTRATOR = 0x151F;

// Fills the pattern through a fixed buffer of 1024 characters. The length passed is 1023 and the
// buffer starts zeroed, so the last element stays a terminator. The arguments must match the
// pattern's %s and %d, because nothing checks them here.
template <typename... Args>
std::u16string format(const TChar* pattern, Args... args)
{
    TChar buffer[1024] = {};
    tlTChar_snprintf(buffer, 1023, pattern, args...);
    return buffer;
}

// The first rule the profile breaks, shown; false when it breaks none.
bool refuse(UserProfile& p, int row, TLLIB_LINKEDLISTNODE* list)
{
    // The messages take wide text, so the login is converted once. The string must outlive name,
    // which points into it.
    std::u16string login = tlConv_fromNarrow(p.login);
    const TChar* name = login.c_str();
    bool user = !(p.privileges & USERPRIV_GROUP);
    bool certify = p.privileges & USERPRIV_PLACE_CERTIFY_MARKERS;
    bool signature = p.privileges & USERPRIV_PLACE_SIGNATURE_MARKERS;
    // The order of the chain matters. An empty login comes first because the later messages name
    // the user by login, and the rules for apostrophe, password and confirmation are skipped for
    // groups.
    if (!p.login[0])
        errorMsg_logInfo(format(u"WARNING: There is no user login defined for user number %d.\n\nPlease enter a user "
                                u"login for this person.",
                                row)
                             .c_str());
    else if (std::strchr(p.login, ';'))
        errorMsg_logMessage(
            format(u"WARNING: The user name '%s' contains an invalid character: '%s'.", name, u";").c_str(),
            MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK);
    else if (user && (std::strchr(p.login, '\'') || std::strchr(p.fullName, '\'')))
        errorMsg_logInfo(format(u"WARNING: User name:\n %s\ncontains an apostrophe character. Please remove it before "
                                u"continuing",
                                name)
                             .c_str());
    else if (user && p.passwordHash == 0 && !p.passwordCheck[0])  // the setting may leave only the key check
        errorMsg_logInfo(format(u"WARNING: There is no password set for user '%s'.\n\nPlease enter a user password "
                                u"for this person.",
                                name)
                             .c_str());
    else if ((p.privileges & USERPRIV_LOCK_FEATURE_TABLES) && !p.lockedFeatureTables[0])
        errorMsg_logInfo(format(u"WARNING: No Feature Tables have been set for user '%s'.\n\nPlease enter at least "
                                u"one Feature Table to lock in for this person, or disable the 'Lock Feature Tables' "
                                u"privilege.",
                                name)
                             .c_str());
    else if (!(p.privileges & USERPRIV_TOOL_PRIVILEGES))
        errorMsg_logInfo(format(u"WARNING: User '%s' has no tool privileges.\n\nPlease select at least one tool "
                                u"privilege toggle for this person.",
                                name)
                             .c_str());
    else if ((p.privileges & USERPRIV_ADMINISTRATOR) && !(p.privileges & USERPRIV_USER_MANAGER))
        errorMsg_logMessage(format(u"WARNING: Administrator '%s' must have the User Manager privilege. Please ensure "
                                   u"this toggle is ticked in the 'Tools' tab page.",
                                   name)
                                .c_str(),
                            MSGBOX_ERROR, MSGBOX_ICON_Critical, ACTIONBUTTON_OK);
    else if ((certify && !p.certifyCellLibrary[0]) || (signature && !p.signatureCellLibrary[0]))
        errorMsg_logInfo(
            format(u"WARNING: User '%s' does not have the watermarking cell library defined.", name).c_str());
    else if ((certify && (!p.certifyMarkerCell[0] || !p.certifyWatermarkCell[0])) ||
             (signature && (!p.signatureMarkerCell[0] || !p.signatureCell[0])))
        errorMsg_logInfo(format(u"WARNING: User '%s' does not have both a Marker cell and a Watermark cell defined."
                                u"\n\nThese cell names are required for both the 'Certify' and the 'Place Certify "
                                u"Markers' tools to function correctly.\n\n(For more information, see the 'Report "
                                u"Generator' chapter in the Trelvamond Server Reference Guide).",
                                name)
                             .c_str());
    else if (user && p.confirmHash != p.passwordHash) {
        errorMsg_logInfo(format(u"WARNING: The password for user '%s' does not match the confirmed password.\n\n"
                                u"Please type the passwords again",
                                name)
                             .c_str());
        // Both hashes, the length and the key check go together. With only the hashes emptied, an
        // old key check would still satisfy the password rule above; now the next run stops at "no
        // password set" until one is typed.
        p.passwordHash = p.confirmHash = 0;
        p.passwordLength = 0;
        p.passwordCheck[0] = 0;
    } else {
        // The uniqueness rule runs last, over the whole list. The profile is itself a member of
        // that list, so a count of 1 is the normal case; two rows with the login "admin" give 2
        // and the first of them is refused.
        UsersLoginCount count{p.login, 0};
        tlList_processMembers(list, usersFunc_countNumLoginMatches, &count);
        if (count.count <= 1)
            return false;
        errorMsg_logMessage(format(u"WARNING: There are %d instances of User login '%s'. The login field must be "
                                   u"unique.",
                                   count.count, name)
                                .c_str(),
                            MSGBOX_INFO, MSGBOX_ICON_Warning, ACTIONBUTTON_OK);
    }
    return true;
}
}  // namespace

// Works on a copy, so the template is left as it was. The caller has to add the result to the
// list.
UserProfile users_newProfile(const UserProfile* templ, bool group, bool listEmpty, const char* database)
{
    UserProfile p = templ ? *templ : UserProfile{};
    // The full name is the one field never taken over from the template. It stays empty for a
    // group and for the first user.
    std::memset(p.fullName, 0, sizeof p.fullName);
    // A group returns before listEmpty is looked at, so a group made in an empty list gets neither
    // the "admin" login nor the first administrator's rights.
    if (group) {
        std::strcpy(p.login, "New Group");
        p.privileges &= ~(USERPRIV_ADMINISTRATOR | USERPRIV_MODIFY_STANDARD);
        p.privileges |= USERPRIV_GROUP;
        return p;
    }
    if (listEmpty) {
        std::strcpy(p.login, "admin");
        // The profile's fields have a fixed size: a longer name is cut.
        (void)tlConv_copyNarrowN(p.lockedDisciplines, sizeof p.lockedDisciplines, database ? database : "");
        (void)tlConv_copyNarrowN(p.lockedReportDatabase, sizeof p.lockedReportDatabase, database ? database : "");
        // The rights are added to those of the template, not put in their place.
        p.privileges |= FIRST_ADMINISTRATOR;
    } else {
        std::strcpy(p.login, "NewUser");
        std::strcpy(p.fullName, "First Last");
    }
    // The template may itself be a group. Without this step a user copied from it would keep the
    // group bit and escape the password rules of the check.
    p.privileges &= ~USERPRIV_GROUP;
    return p;
}

// Stops at the first refused row, so the rows after it are still unchecked when 0 is returned.
int users_verifyAllUserSettings(TLLIB_LINKEDLISTNODE* list, int* offendingRow)
{
    // Set before anything else, so the caller reads 0 both for an empty list and when every row
    // passes. The return value tells the two apart.
    if (offendingRow)
        *offendingRow = 0;
    if (!list || tlList_getSize(list) == 0) {
        errorMsg_logDBError(u"WARNING: There are no users defined for this database.\n\nThere must be at least one "
                            u"user defined in order to log on.\n\nUse the 'New' button to add users.",
                            0);
        return 0;
    }
    // Rows count from 1 up to and including the size, and the same number is shown to the user and
    // returned as the offending row.
    for (int row = 1; row <= tlList_getSize(list); ++row) {
        auto* p = static_cast<UserProfile*>(tlList_getMemberByIndex(list, row));
        if (refuse(*p, row, list)) {
            if (offendingRow)
                *offendingRow = row;
            return 0;
        }
    }
    return 1;
}
