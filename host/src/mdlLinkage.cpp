/*
 * Reads, adds and removes linkages, the variable-length blocks that fill an element from its
 * attribute offset to its end, measured in 16-bit words. Searching and deleting share one walk
 * over the blocks, while additions go to the end of the element. Found linkages are pointers into
 * the element itself, so a deletion can move other data beneath them.
 */
#include "mdlLinkage.h"

#include <cstring>
#include <vector>

namespace {

// Visits each linkage from the attribute offset to the element's end
// (length 0 steps over 4 words); stops at a linkage that runs past the end.
template <typename F>
void walk(MSElementCP el, F f)
{
    UInt32 size = el->ehdr.elementSize;
    UInt32 at = el->ehdr.attrOffset;
    // An offset of 0, or one at or past the end, means no linkages. A size above the maximum would
    // lead the walk outside the buffer.
    if (at == 0 || at >= size || size > static_cast<UInt32>(MAX_ELEMENT_WORDS))
        return;
    while (at + 2 <= size) {
        const LinkageHeader* h = reinterpret_cast<const LinkageHeader*>(el->buf + at);
        UInt32 words = static_cast<UInt32>(mdlLinkage_getWords(h));
        if (words == 0)
            words = 4;
        if (at + words > size)
            return;
        // The visitor ends the walk by returning false.
        if (!f(h, at, words))
            return;
        at += words;
    }
}

}  // namespace

int mdlLinkage_getWords(const LinkageHeader* header)
{
    if (!header)
        return 0;
    // The length has 15 bits: the low 12 in bits 0 to 11 and the high 3 in bits 13 to 15, with bit
    // 12 left out. For info 0x3005 that is 5 + (1 << 12) = 4101 words.
    return (header->info & 0x0FFF) | (((header->info >> 13) & 0x7) << 12);
}

StatusInt mdlLinkage_setWords(LinkageHeader* header, int words)
{
    if (!header || words < 0 || words > LINKAGE_MAX_WORDS)
        return ERROR;
    // The user-data bit is kept and the length bits are replaced.
    header->info =
        static_cast<UInt16>((header->info & LINKAGE_USERDATA) | (words & 0x0FFF) | (((words >> 12) & 0x7) << 13));
    return SUCCESS;
}

StatusInt mdlLinkage_appendRaw(MSElementP element, const LinkageHeader* linkage)
{
    if (!element || !linkage)
        return ERROR;
    int words = mdlLinkage_getWords(linkage);
    // Length 0 is copied as 4 words, matching how walk steps over it, and length 1 is raised to
    // the 2 words of a header.
    if (words < 2)
        words = words == 0 ? 4 : 2;
    UInt32 size = element->ehdr.elementSize;
    if (size < static_cast<UInt32>(MIN_ELEMENT_WORDS) || size + words > static_cast<UInt32>(MAX_ELEMENT_WORDS))
        return ERROR;
    // The first linkage starts where the element ended so far.
    if (element->ehdr.attrOffset == 0 || element->ehdr.attrOffset > size)
        element->ehdr.attrOffset = size;
    // Unlike memcpy, memmove also permits a source that lies in this element.
    std::memmove(element->buf + size, linkage, static_cast<size_t>(words) * 2);
    element->ehdr.elementSize = size + words;
    return SUCCESS;
}

StatusInt mdlLinkage_append(MSElementP element, UInt16 linkageId, const void* data, int bytes)
{
    if (!element || bytes < 0 || (bytes > 0 && !data))
        return ERROR;
    // Two header words plus the data rounded up to whole words: 5 bytes give 2 + 3 = 5 words, and
    // the zeroed buffer makes the spare byte 0.
    int words = 2 + (bytes + 1) / 2;
    if (words > LINKAGE_MAX_WORDS)
        return ERROR;
    std::vector<UInt16> buf(static_cast<size_t>(words), 0);
    LinkageHeader* h = reinterpret_cast<LinkageHeader*>(buf.data());
    h->info = LINKAGE_USERDATA;
    h->primaryID = linkageId;
    mdlLinkage_setWords(h, words);
    if (bytes)
        std::memcpy(buf.data() + 2, data, static_cast<size_t>(bytes));
    return mdlLinkage_appendRaw(element, h);
}

// Returns the number removed, or -1 for a null element. Without a callback nothing is removed.
int mdlLinkage_deleteFromElement(MSElementP element, LinkageDeleteFunc callback, void* userArg)
{
    if (!element)
        return -1;
    // The walk just notes what to keep; moving words during it would shift the linkages still to
    // be visited.
    std::vector<std::pair<UInt32, UInt32>> keep;  // (start, words)
    int removed = 0;
    UInt32 end = element->ehdr.attrOffset;
    walk(element, [&](const LinkageHeader* h, UInt32 at, UInt32 words) {
        if (callback && callback(h->primaryID, h, userArg))
            ++removed;
        else
            keep.emplace_back(at, words);
        end = at + words;
        return true;
    });
    if (!removed)
        return 0;
    UInt32 size = element->ehdr.elementSize;
    std::vector<UInt16> tail;
    // The kept words are gathered in a separate buffer before being written back. With linkages of
    // 8, 6 and 6 words from offset 20, removing the first leaves 12 words and a new size of 32.
    for (auto& k : keep)
        tail.insert(tail.end(), element->buf + k.first, element->buf + k.first + k.second);
    // Words after the last whole linkage stay behind the kept ones.
    tail.insert(tail.end(), element->buf + end, element->buf + size);
    UInt32 start = element->ehdr.attrOffset;
    if (!tail.empty())
        std::memcpy(element->buf + start, tail.data(), tail.size() * 2);
    // When nothing is left the offset equals the size, which walk reads as no linkages and
    // mdlLinkage_appendRaw can extend.
    element->ehdr.elementSize = start + static_cast<UInt32>(tail.size());
    return removed;
}

int mdlLinkage_deleteById(MSElementP element, UInt16 linkageId)
{
    return mdlLinkage_deleteFromElement(
        element, [](UInt16 id, const LinkageHeader*, void* arg) { return id == *static_cast<UInt16*>(arg) ? 1 : 0; },
        &linkageId);
}

// Returns the first linkage with the id. The word count is the walk's, so a stored length of 0 is
// reported as 4; it is left untouched when nothing is found.
const LinkageHeader* mdlLinkage_find(MSElementCP element, UInt16 linkageId, int* words)
{
    const LinkageHeader* found = nullptr;
    if (!element)
        return nullptr;
    walk(element, [&](const LinkageHeader* h, UInt32, UInt32 w) {
        if (h->primaryID != linkageId)
            return true;
        found = h;
        if (words)
            *words = static_cast<int>(w);
        return false;
    });
    return found;
}

int mdlLinkage_deleteBitMask(MSElementP element, UInt16 linkageId) { return mdlLinkage_deleteById(element, linkageId); }
