// usersCSV: the user list's CSV exchange files.
#include "usersCSV.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <vector>

#include "errorMsg.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlDialogMsgBox.h"
#include "tlStringToken.h"
#include "tlTChar.h"
#include "users.h"

namespace {
// Writes user profiles as comma-separated text and turns such text back into new profiles, both in
// a layout the user picks from a radio box. An export formats one line per list member. An import
// asks for the layout and the password option, then takes each non-blank line through splitting, a
// length test of the names, filling a copy of a template profile and appending that copy to the
// list. The layout number decides at every step which field index means what, so the formatting
// and the reading switches have to change together. Nothing is kept between calls.
enum PasswordForm
{
    // The values are the radio button positions that the dialog writes into option, so they follow
    // the order of the button texts in users_importCSV.
    PLAIN = 0,
    HASHED = 1
};
enum DefaultPassword
{
    // Shares the int option with PasswordForm: layout 1 reads it with these values, the other
    // layouts with PLAIN and HASHED. The order is that of the default password buttons.
    LOGIN_NAME = 0,
    FIRST_NAME = 1,
    BLANK = 2
};

std::string filePath(const TChar* path) { return tlConv_toNarrow(path); }

// The field as written: quoted when it holds the separator or a quote.
std::string cell(const char* value)
{
    std::u16string in = tlConv_fromNarrow(value);
    // Worst case for n characters is n doubled quotes, two enclosing quotes and the terminator.
    // For a"b, n is 3 and the result "a""b" takes 6 units, well inside the 9 reserved.
    std::vector<TChar> out(2 * in.size() + 3, 0);
    tlStringToken_formatCSV(out.data(), in.c_str(), u",", u"\"", u"\"", false, static_cast<int>(out.size()) - 1);
    return tlConv_toNarrow(out.data());
}

// The hash is written as a signed number, so 4294967295 appears as -1. readNumber accepts the
// minus sign and gets the same 32 bits back.
std::string number(UInt32 value) { return std::to_string(static_cast<int>(value)); }

// Up to four fields of a line, trimmed, quoted ones unquoted, 255 characters each.
std::vector<std::string> readFields(const std::string& line)
{
    // A line is read up to 511 bytes: cut at a whole character so none turns into a stray one.
    std::u16string text = tlConv_fromNarrow(tlConv_cutNarrowAt(line, 511));
    std::vector<std::string> fields;
    size_t at = 0;
    while (fields.size() < 4 && at < text.size()) {
        TChar out[256] = {};
        // Blanks around the field are trimmed and a comma ends it. The limit of 255 leaves the
        // last unit of out for the terminator.
        int used =
            tlStringToken_getTTokenExtN(out, text.c_str() + at, u" \t", u" \t", nullptr, u",", nullptr, u"\"", 255);
        // Without this exit a call that consumes nothing would leave at unchanged and the loop
        // would not end.
        if (used <= 0)
            break;
        fields.push_back(tlConv_toNarrow(out));
        at += static_cast<size_t>(used);
    }
    // Missing fields become empty texts, so the callers can index f[0] to f[3] without asking for
    // the size. A line holding just a login therefore gives an empty password or full name.
    while (fields.size() < 4)
        fields.emplace_back();
    return fields;
}

// Reads leading digits and stops at the first other character: "12x" gives 12, an empty text 0.
// The arithmetic is unsigned, so a minus sign wraps: "-1" becomes 0 - 1, which is 4294967295, the
// inverse of number().
UInt32 readNumber(const std::string& text)
{
    size_t i = 0;
    bool minus = !text.empty() && text[0] == '-';
    UInt32 value = 0;
    for (i = minus ? 1 : 0; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = value * 10 + static_cast<UInt32>(text[i] - '0');
    return minus ? 0u - value : value;
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Plain passwords get their hash, length and key check; the hash form only
// the numbers it gives (no key check: the password is not known).
bool setPlainPassword(UserProfile& p, const std::string& password, int iterations)
{
    return users_setPassword(&p, password.c_str(), iterations) == TLLIB_SUCCESS;
}

void setHashedPassword(UserProfile& p, const std::string& hash, const std::string& length)
{
    // Hash and confirmation get the same value, since the file gives no separate confirmation.
    p.passwordHash = p.confirmHash = readNumber(hash);
    p.passwordLength = readNumber(length);
    p.passwordCheck[0] = 0;
}

// Whether the line's login and full name fit the profile's fields. A cut
// login would be another user's name, so such a line is refused, as the
// users-file reader refuses one.
bool namesFit(const std::vector<std::string>& f, int layout)
{
    // The strict comparison leaves a byte for the terminator. In layout 0 the second field is a
    // password, so its length says nothing about a full name.
    return f[0].size() < sizeof UserProfile::login && (layout == 0 || f[1].size() < sizeof UserProfile::fullName);
}

// The line's refusal, named by its number (from 1) and its login as written.
void reportTooLong(const TChar* path, int lineNumber, const std::string& login)
{
    std::u16string name = tlConv_fromNarrow(login);
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                         u"WARNING: Line %d of the file:\n '%s'\nholds a login name longer than %d characters or a "
                         u"full name longer than %d characters.\n\nThe user with login name '%s' has not been "
                         u"imported.",
                         lineNumber, path, static_cast<int>(sizeof UserProfile::login) - 1,
                         static_cast<int>(sizeof UserProfile::fullName) - 1, name.c_str());
}

// The names fit (namesFit): they are copied whole.
bool fillProfile(UserProfile& p, const std::vector<std::string>& f, int layout, int option, int iterations)
{
    (void)tlConv_copyNarrowN(p.login, sizeof p.login, f[0]);
    // In layout 0 the second field is the password; copying it here would show it as the full
    // name.
    if (layout != 0)
        (void)tlConv_copyNarrowN(p.fullName, sizeof p.fullName, f[1]);
    // The password stands at index 1 in layout 0 and at index 2 in layout 2, with the length of a
    // hashed one right behind it. Layout 1 has none, and option then chooses how to make one.
    switch (layout) {
    case 0:
        if (option == HASHED) {
            setHashedPassword(p, f[1], f[2]);
            return true;
        }
        return setPlainPassword(p, f[1], iterations);
    case 1: {
        if (option == BLANK)
            return setPlainPassword(p, "", iterations);
        TChar first[65] = {};
        usersFunc_getFirstName(first, tlConv_fromNarrow(p.fullName).c_str());
        // The login name as a password is lowered first: login JSmith gets the password jsmith.
        return setPlainPassword(p, lower(option == LOGIN_NAME ? std::string(p.login) : tlConv_toNarrow(first)),
                                iterations);
    }
    default:
        if (option == HASHED) {
            setHashedPassword(p, f[2], f[3]);
            return true;
        }
        return setPlainPassword(p, lower(f[2]), iterations);
    }
}
}  // namespace

// For login jdoe, hash 1234 and length 8, layout 0 gives "jdoe, 1234, 8". Layouts 0 and 2 can be
// imported again with the hashed option; layout 1 carries no password data.
std::string users_formatCSVLine(const UserProfile& p, int layout)
{
    switch (layout) {
    case 0: return cell(p.login) + ", " + number(p.passwordHash) + ", " + number(static_cast<UInt32>(p.passwordLength));
    case 1: return cell(p.login) + ", " + cell(p.fullName);
    default:
        return cell(p.login) + ", " + cell(p.fullName) + ", " + number(p.passwordHash) + ", " +
               number(static_cast<UInt32>(p.passwordLength));
    }
}

int users_writeCSVLine(void* profile, void* file)
{
    UsersCSVFile* f = static_cast<UsersCSVFile*>(file);
    if (profile && f && f->out)
        *f->out << users_formatCSVLine(*static_cast<const UserProfile*>(profile), f->layout) << "\n";
    return 0;
}

int users_exportCSV(const TChar* path, TLLIB_LINKEDLISTNODE* list)
{
    if (!path || !list)
        return TLLIB_ERROR;
    int layout = 0;
    // The question comes before the file is opened, because opening truncates it: a cancelled
    // export leaves an existing file as it was.
    if (tlDialogMsgBox_radioOKCancel(&layout, nullptr, u"Export Users CSV File",
                                     u"Please choose the format of the CSV file to export:",
                                     u"Login Name, Password Hash, Num Hash Char's", u"Login Name, Full Name",
                                     u"Login Name, Full Name, Password Hash, Num Hash Char's", nullptr, nullptr,
                                     TLDIALOG_MSGBOX_ICON_QUESTION) != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    std::ofstream out(filePath(path), std::ios::binary | std::ios::trunc);
    if (!out) {
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"WARNING: Couldn't open output file '%s'", path);
        return TLLIB_ERROR;
    }
    UsersCSVFile file{&out, layout};
    // List members are counted from 1.
    for (int i = 1; i <= tlList_getSize(list); ++i)
        users_writeCSVLine(tlList_getMemberByIndex(list, i), &file);
    return out ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int users_importCSV(const TChar* path, TLLIB_LINKEDLISTNODE* list, const UserProfile* selected, int iterations)
{
    if (!path || !list)
        return TLLIB_ERROR;
    int layout = 0;
    int copy = 1;
    if (tlDialogMsgBox_radioOKCancel(&layout, &copy, u"Import Users CSV File",
                                     u"Please choose the format of the CSV file to import:", u"Login Name, Password",
                                     u"Login Name, Full Name", u"Login Name, Full Name, Password", nullptr,
                                     u"Copy all other settings from the currently selected user",
                                     TLDIALOG_MSGBOX_ICON_QUESTION) != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    int option = 0;
    int answer = layout == 1
                     ? tlDialogMsgBox_radioOKCancel(&option, nullptr, u"Default Password Options",
                                                    u"Please choose the default password to set for each user:",
                                                    u"The default password is their Login Name (lower case)",
                                                    u"The default password is their First Name (lower case)",
                                                    u"The default password is blank", nullptr, nullptr,
                                                    TLDIALOG_MSGBOX_ICON_QUESTION)
                     : tlDialogMsgBox_radioOKCancel(
                           &option, nullptr, u"Password Format Options",
                           u"Please choose the format of the password for each user:", u"The password is in plain text",
                           u"The password is the hashed value, followed by the number of characters", nullptr, nullptr,
                           nullptr, TLDIALOG_MSGBOX_ICON_QUESTION);
    // Copying needs a source profile. The test stands before the file is opened and before templ
    // is read from selected.
    if (copy && !selected) {
        errorMsg_logMessage(u"WARNING: No user is currently selected in the List Box", MSGBOX_INFO,
                            MSGBOX_ICON_Critical, ACTIONBUTTON_OK);
        return TLLIB_ERROR;
    }
    if (answer != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    std::ifstream in(filePath(path), std::ios::binary);
    if (!in)
        return TLLIB_ERROR;
    UserProfile templ{};
    if (copy)
        templ = *selected;
    // Names and password data belong to one user and must not travel with the copied settings. In
    // layout 0 no full name is read, so the selected user's name would otherwise stay in the new
    // profiles.
    templ.login[0] = templ.fullName[0] = 0;
    templ.passwordHash = templ.confirmHash = 0;
    templ.passwordCheck[0] = 0;
    std::string line;
    // The number is raised in the loop header, so skipped blank lines and refused lines count too,
    // and a warning names the line as an editor shows it.
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        // The file is opened in binary mode, so a line ended by CR LF still has its CR here; it
        // would become part of the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        std::vector<std::string> fields = readFields(line);
        if (!namesFit(fields, layout)) {
            reportTooLong(path, lineNumber, fields[0]);
            continue;
        }
        UserProfile p = templ;
        if (!fillProfile(p, fields, layout, option, iterations))
            return TLLIB_ERROR;
        tlList_insertAfterMemberIndex(list, -1, 1, &p);
    }
    return TLLIB_SUCCESS;
}
