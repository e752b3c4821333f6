#include "tlWin32.h"

#include <cstring>
#include <string>

#include "mdlCnv.h"
#include "tlTypes.h"
#include "winError.h"
#include "winFile.h"

int tlWin32_getShortPathName(const char* longPath, char* shortPath)
{
    if (!longPath || !shortPath)
        return TLLIB_ERROR;
    shortPath[0] = 0;
    // Through wide text, as the Windows call takes it.
    std::u16string wide(std::strlen(longPath) + 1, u'\0');
    int units = mdlCnv_convertMultibyteToUnicode(longPath, -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(units > 0 ? static_cast<size_t>(units - 1) : 0);
    std::string back(wide.size() * 4 + 1, '\0');
    mdlCnv_convertUnicodeToMultibyte(wide.c_str(), static_cast<int>(wide.size()), &back[0],
                                     static_cast<int>(back.size()));
    std::string result;
    UInt32 error = winFile_getShortPathName(back.c_str(), result);
    if (error)
        return static_cast<int>(error);
    WChar check[260];
    int shortUnits = mdlCnv_convertMultibyteToUnicode(result.c_str(), -1, check, 260);
    if (shortUnits - 1 > 258 || result.size() > 259)
        return static_cast<int>(WINERROR_INSUFFICIENT_BUFFER);
    std::memcpy(shortPath, result.c_str(), result.size() + 1);
    return 0;
}
