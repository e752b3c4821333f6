/*
 * Translates errno values into Win32 error numbers and turns such numbers into English UTF-16
 * text. Both are plain lookups without mutable state: one function is a switch, the other searches
 * a constant table. Each number the switch can return has a row in that table, so a translated
 * errno can be shown as text.
 */
#include "winError.h"

#include <cerrno>

namespace {

struct Text
{
    UInt32 code;
    const char16_t* text;
};

const Text texts[] = {
    {0, u"The operation completed successfully."},
    {2, u"The system cannot find the file specified."},
    {3, u"The system cannot find the path specified."},
    {5, u"Access is denied."},
    {8, u"Not enough memory resources are available to process this command."},
    {19, u"The media is write protected."},
    {31, u"A device attached to the system is not functioning."},
    {32, u"The process cannot access the file because it is being used by another process."},
    {87, u"The parameter is incorrect."},
    {112, u"There is not enough space on the disk."},
    {122, u"The data area passed to a system call is too small."},
    {183, u"Cannot create a file when that file already exists."},
    {193, u"The file is not a valid application."},
    {206, u"The filename or extension is too long."},
    {234, u"More data is available."},
    {1155, u"No application is associated with the specified file for this operation."},
    {1223, u"The operation was canceled by the user."},
    {1332, u"No mapping between account names and security IDs was done."},
    {2221, u"The user name could not be found."},
    {2351, u"The computer name is invalid."},
};

}  // namespace

// An errno without a case of its own becomes 31, so a nonzero input never comes back as 0.
UInt32 winError_fromErrno(int e)
{
    switch (e) {
    case 0: return 0;
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM: return 5;
    case ENOMEM: return 8;
    case EROFS: return 19;
    case EBUSY: return 32;
    case EINVAL: return 87;
    case ENOSPC: return 112;
    case EEXIST: return 183;
    case ENOEXEC: return 193;
    case ENAMETOOLONG: return 206;
    default: return 31;
    }
}

int winError_formatMessage(UInt32 code, WChar* out, int capacity)
{
    if (!out || capacity < 1)
        return 0;
    for (const Text& t : texts) {
        if (t.code != code)
            continue;
        int n = 0;
        // Stops one unit early to keep room for the zero: code 5 with capacity 5 stores "Acce" and
        // returns 4.
        while (t.text[n] && n < capacity - 1) {
            out[n] = t.text[n];
            ++n;
        }
        out[n] = 0;
        return n;
    }
    // An unknown code leaves out untouched and unterminated, so test the result before reading it.
    return 0;
}
