/*
 * Splits a zero-terminated text at its line feeds into a new string list that the caller receives.
 */
#include "mdlTextBuffer.h"

#include "hostStrings.h"
#include "mdlStringList.h"

StringList* mdlTextBuffer_toStringList(const WChar* buffer)
{
    if (!buffer)
        return nullptr;
    StringList* list = mdlStringList_create(0, 0);
    auto append = [list](const WString& member) {
        int index = -1;
        if (mdlStringList_insertMember(&index, list, -1, 1) == SUCCESS)
            mdlStringList_setMember(list, index, member.c_str(), nullptr);
    };
    const WChar* start = buffer;
    for (const WChar* p = buffer;; ++p) {
        if (*p != u'\n' && *p != 0)
            continue;
        // An empty line is kept as a lone line feed, except at the very start: "A\n" gives "A" and
        // "\n", but "\nA" gives only "A".
        if (p > start)
            append(WString(start, static_cast<size_t>(p - start)));
        else if (start != buffer)
            append(u"\n");
        if (*p == 0)
            break;
        start = p + 1;
    }
    return list;
}
