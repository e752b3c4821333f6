/*
 * Turns text holding ";"-separated file patterns into members of the host's string list. One
 * function leaves the search to the host; the other cuts the text into patterns, searches for each
 * and rebuilds every found name from the parts asked for. Both add to a list the caller may
 * already have filled.
 */
#include "tlFileList.h"

#include <string>

#include "dlmSystem.h"
#include "mdlFileList.h"
#include "mdlStringList.h"
#include "tlFile.h"
#include "tlStringToken.h"
#include "tlTChar.h"

int tlFileList_fromString(StringList** list, const TChar* text)
{
    if (!list || !text || !text[0])
        return -1;
    // The host call gets a private copy, so the caller's const text is out of its reach; the copy
    // is freed whatever the status.
    TChar* copy = tlTChar_strdup(text);
    if (!copy)
        return -1;
    int status = mdlFileList_fromString(list, copy);
    dlmSystem_mdlFree(copy);
    return status;
}

int tlFileList_fromStringExt(StringList** list, const TChar* specs, int attributes, bool keepFolder, bool keepExtension)
{
    if (!list || !specs || !specs[0])
        return -1;
    int added = 0;
    // As long as the whole text, so any single pattern fits with its terminator.
    std::u16string spec(tlTChar_strlen(specs) + 1, u'\0');
    const TChar* rest = specs;
    int consumed;
    while ((consumed =
                tlStringToken_getTTokenExtN(spec.data(), rest, u" \t", u" \t", nullptr, u";", nullptr, u"\"", 0)) > 0) {
        rest += consumed;
        // Tested after rest has moved on, so an empty pattern as in "a;;b" cannot stall the loop.
        if (!spec[0])
            continue;
        findfileinfo* records = nullptr;
        int count = 0;
        if (tlFile_findFiles(&records, &count, spec.c_str(), attributes) == TLLIB_SUCCESS && records) {
            TChar device[256], directory[256];
            tlFile_parseName(spec.c_str(), device, directory, nullptr, nullptr);
            for (int i = 0; i < count; ++i) {
                const TChar* entry = records[i].name;
                if (!entry[0] || tlTChar_strcmp(entry, u".") == 0 || tlTChar_strcmp(entry, u"..") == 0)
                    continue;
                TChar name[256], extension[256], member[1024];
                tlFile_parseName(entry, nullptr, nullptr, name, extension);
                tlFile_buildName(member, keepFolder ? device : nullptr, keepFolder ? directory : nullptr, name,
                                 keepExtension ? extension : nullptr);
                // The break leaves only the loop over this pattern's records, which are still
                // freed below.
                if (!*list && !(*list = mdlStringList_create(0, 6)))
                    break;
                int index = -1;
                if (mdlStringList_insertMember(&index, *list, -1, 1) == SUCCESS &&
                    mdlStringList_setMember(*list, index, member, nullptr) == SUCCESS)
                    ++added;
            }
        }
        dlmSystem_mdlFree(records);
    }
    return added;
}
