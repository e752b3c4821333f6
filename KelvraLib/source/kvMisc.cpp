/*
 * Reports the Windows version, writes dates and times as text, and manages C heap blocks. The
 * zeroing and the resizing allocation share one routine that halves the request until an attempt
 * succeeds, and both kinds of block are released with the free call here. The current-time texts
 * come from one formatter and live in static buffers, so a caller copies them before asking again.
 */
#include "kvMisc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "winSystem.h"

namespace {

constexpr size_t reserveBytes = 64 * 1024;

// The current local time as the Windows C runtime's ctime writes it, without
// the line feed.
void asciiTime(char out[32])
{
    std::time_t now = std::time(nullptr);
    struct tm t;
    // Leaves an empty text when the local time cannot be had.
    out[0] = 0;
    if (!localtime_r(&now, &t))
        return;
    // Fixed English names, because strftime would take them from the locale.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::snprintf(out, 32, "%s %s %02d %02d:%02d:%02d %04d", days[t.tm_wday % 7], months[t.tm_mon % 12], t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
}

// Calls attempt with the requested size, then with half of the last size, until it returns a
// block: 5 bytes are tried as 5, 2 and 1. attempt must return null on failure and leave things as
// they were.
template <typename Attempt>
void* shrinking(size_t requested, size_t* obtained, Attempt attempt)
{
    if (obtained)
        *obtained = 0;
    // A size of 0 ends here, so the realloc form leaves the caller's block untouched.
    if (requested == 0)
        return nullptr;
    // Held during the attempts and freed after them, so that a block that takes nearly all memory
    // still leaves this much for the rest of the program.
    void* reserve = std::malloc(reserveBytes);
    if (!reserve)
        return nullptr;
    size_t size = requested;
    void* block = attempt(size);
    // The last size tried is 1; a size of 0 never reaches attempt.
    while (!block && size >= 2) {
        size /= 2;
        block = attempt(size);
    }
    std::free(reserve);
    if (obtained)
        *obtained = block ? size : 0;
    return block;
}

}  // namespace

int kvMisc_getWindowsVersion(UInt32* major, UInt32* minor, UInt32* build)
{
    struct Release
    {
        UInt32 major, minor, outMajor, outMinor, outBuild;
    };
    // Newest first, since the search stops at the first release that is met.
    static const Release releases[] = {
        {6, 3, 8, 1, 9600}, {6, 2, 8, 0, 9200}, {6, 1, 7, 0, 7601}, {6, 0, 6, 0, 6002}, {5, 1, 5, 1, 2600}};
    UInt32 v[3] = {0, 0, 0};
    bool readable = true;
    if (winSystem_isReleaseAtLeast(10, 0, 0)) {
        readable = winSystem_getSystemFileVersion(&v[0], &v[1], &v[2]);
        // Clears whatever a failed read may have left.
        if (!readable)
            v[0] = v[1] = v[2] = 0;
    } else {
        const Release* met = nullptr;
        for (const Release& r : releases) {
            if (winSystem_isReleaseAtLeast(r.major, r.minor, 0)) {
                met = &r;
                break;
            }
        }
        if (!met)
            return ERROR;
        v[0] = met->outMajor;
        v[1] = met->outMinor;
        v[2] = met->outBuild;
    }
    if (major)
        *major = v[0];
    if (minor)
        *minor = v[1];
    if (build)
        *build = v[2];
    // With no outputs the call only asks whether the version can be read.
    if (!major && !minor && !build && !readable)
        return ERROR;
    return SUCCESS;
}

int kvMisc_buildTimeString(char* out, int month, int year)
{
    if (!out)
        return ERROR;
    out[0] = 0;
    if (month < 1 || month > 12)
        return ERROR;
    struct tm t = {};
    // Day 0 would not be a valid date.
    t.tm_mday = 1;
    t.tm_mon = month - 1;
    t.tm_year = year - 1900;
    // strftime returns 0 when the text does not fit and then leaves the buffer undefined, so it is
    // emptied.
    if (std::strftime(out, 256, "%B %Y", &t) == 0) {
        out[0] = 0;
        return ERROR;
    }
    return SUCCESS;
}

char* kvMisc_getAsciiTimeA()
{
    static char text[256];
    asciiTime(text);
    return text;
}

WChar* kvMisc_getAsciiTimeW()
{
    // Apart from the narrow form's buffer, so a call of one form leaves the other's text alone.
    static WChar text[256];
    char narrow[32];
    asciiTime(narrow);
    size_t i = 0;
    for (; narrow[i]; ++i)
        text[i] = static_cast<unsigned char>(narrow[i]);
    text[i] = 0;
    return text;
}

void* kvMisc_callocBuffer(size_t requested, size_t* obtained)
{
    return shrinking(requested, obtained, [](size_t size) { return std::calloc(1, size); });
}

// A failed realloc keeps the old block, so the next smaller size can be tried on it. The block
// returned may be smaller than the old one; the caller checks *obtained before using its contents,
// and drops the old pointer.
void* kvMisc_reallocBuffer(void* block, size_t requested, size_t* obtained)
{
    return shrinking(requested, obtained, [block](size_t size) { return std::realloc(block, size); });
}

int kvMisc_freeBuffer(void** block)
{
    if (!block || !*block)
        return ERROR;
    std::free(*block);
    *block = nullptr;
    return SUCCESS;
}

int kvMisc_isDataNull(const void* data, size_t count)
{
    if (!data || count == 0)
        return 1;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < count; ++i)
        if (p[i])
            return 0;
    return 1;
}
