#include "tlWin32.h"

#include <cstring>
#include <string>

#include "tlConv.h"
#include "tlTypes.h"
#include "winError.h"
#include "winFile.h"

int tlWin32_getShortPathName(const char* longPath, char* shortPath)
{
    if (!longPath || !shortPath)
        return TLLIB_ERROR;
    shortPath[0] = 0;
    // Through wide text, as the Windows call takes it.
    std::string back = tlConv_toNarrow(tlConv_fromNarrow(longPath));
    std::string result;
    UInt32 error = winFile_getShortPathName(back.c_str(), result);
    if (error)
        return static_cast<int>(error);
    // The Windows call's buffer: 259 wide units and the terminator, and the
    // caller's 260 bytes.
    if (tlConv_fromNarrow(result).size() > 258 || result.size() > 259)
        return static_cast<int>(WINERROR_INSUFFICIENT_BUFFER);
    std::memcpy(shortPath, result.c_str(), result.size() + 1);
    return 0;
}
