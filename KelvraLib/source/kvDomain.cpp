/*
 * Answers questions about login names and local accounts from the host's account database,
 * returning Windows error numbers. Requests that name a server first pass isLocal, since only this
 * computer's accounts can be read. Single names go into caller buffers; lists go into heap blocks
 * that kvDomain_freeAllUsers releases.
 */
#include "kvDomain.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "hostStrings.h"
#include "winError.h"
#include "winSystem.h"
#include "winUsers.h"

namespace {

constexpr size_t nameLimit = 255;

// Whether the server names this computer.
bool isLocal(const char* server)
{
    if (!server || !*server)
        return true;
    std::string s(server);
    // Leading slashes of either kind are dropped, so "\\PC1" is compared as "PC1"; a name made
    // only of slashes counts as local.
    while (!s.empty() && (s[0] == '\\' || s[0] == '/'))
        s.erase(0, 1);
    std::string host;
    winSystem_getComputerName(host);
    return s.empty() || hostStrings_equalAsciiNoCase(s, host) || hostStrings_equalAsciiNoCase(s, "localhost") ||
           s == ".";
}

// The limit excludes the terminator, so out needs limit + 1 bytes.
void copyCut(char* out, const std::string& text, size_t limit)
{
    size_t n = std::min(text.size(), limit);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

char* heapCopy(const std::string& s)
{
    char* p = static_cast<char*>(std::malloc(s.size() + 1));
    if (p)
        std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

}  // namespace

int kvDomain_getCurrentLoginName(char* out, UInt32 size)
{
    if (!out)
        return 0;
    if (size)
        out[0] = 0;
    winUsers_Account me;
    if (!winUsers_current(&me))
        return static_cast<int>(WINERROR_NONE_MAPPED);
    std::string name = me.fullName;
    if (name.empty()) {
        // No display name: the SAM-compatible "COMPUTER\account" without its domain.
        std::string host;
        winSystem_getComputerName(host);
        std::string qualified = host + "\\" + me.name;
        // The qualified name is what is measured: for host PC1 and account bob the buffer needs 8
        // bytes, although only "bob" is returned.
        if (qualified.size() + 1 > size)
            return static_cast<int>(WINERROR_MORE_DATA);
        // With an empty account name, "PC1\" is trimmed to "PC1", and the computer name becomes
        // the result.
        while (!qualified.empty() && qualified.back() == '\\')
            qualified.pop_back();
        size_t slash = qualified.find_last_of('\\');
        name = slash == std::string::npos ? qualified : qualified.substr(slash + 1);
    }
    if (name.size() + 1 > size)
        return static_cast<int>(WINERROR_MORE_DATA);
    std::memcpy(out, name.c_str(), name.size() + 1);
    return 0;
}

int kvDomain_getUserFullName(const char* server, char* out, const char* user)
{
    if (!out)
        return 0;
    if ((server && std::strlen(server) > nameLimit) || (user && std::strlen(user) > nameLimit))
        return static_cast<int>(WINERROR_INVALID_PARAMETER);
    std::string account;
    if (user) {
        account = user;
    } else {
        winUsers_Account me;
        if (!winUsers_current(&me))
            return static_cast<int>(WINERROR_USER_NOT_FOUND);
        account = me.name;
        // Written before the server and account checks, so the account name remains in out when
        // either of them fails.
        copyCut(out, account, nameLimit);
    }
    if (!isLocal(server))
        return static_cast<int>(WINERROR_INVALID_COMPUTER);
    winUsers_Account found;
    if (!winUsers_find(account.c_str(), &found))
        return static_cast<int>(WINERROR_USER_NOT_FOUND);
    // Without a full name out is left alone: it holds the fall-back for a null user, otherwise
    // whatever the caller had there.
    if (!found.fullName.empty())
        copyCut(out, found.fullName, nameLimit);
    return 0;
}

int kvDomain_getAllUsers(const char* server, char*** names, char*** fullNames, int* count)
{
    if (names)
        *names = nullptr;
    if (fullNames)
        *fullNames = nullptr;
    if (count)
        *count = 0;
    if (!isLocal(server))
        return 0;
    int stored = 0;
    for (const winUsers_Account& a : winUsers_listNormal()) {
        // Grow both arrays by one entry; a failure ends the list.
        char* name = names ? heapCopy(a.name) : nullptr;
        char* full = fullNames ? heapCopy(a.fullName) : nullptr;
        // A successful realloc may have moved the block, so the new pointer is stored at once,
        // even if the other array then fails to grow. The first call starts from null and acts as
        // malloc.
        char** grownNames = names ? static_cast<char**>(std::realloc(*names, sizeof(char*) * (stored + 1))) : nullptr;
        if (names && grownNames)
            *names = grownNames;
        char** grownFull =
            fullNames ? static_cast<char**>(std::realloc(*fullNames, sizeof(char*) * (stored + 1))) : nullptr;
        if (fullNames && grownFull)
            *fullNames = grownFull;
        if ((names && (!name || !grownNames)) || (fullNames && (!full || !grownFull))) {
            // Only this entry's copies are released. Earlier entries stay valid, and a slot
            // already grown lies beyond the count.
            std::free(name);
            std::free(full);
            break;
        }
        if (names)
            (*names)[stored] = name;
        if (fullNames)
            (*fullNames)[stored] = full;
        ++stored;
    }
    if (count)
        *count = stored;
    return 0;
}

void kvDomain_freeAllUsers(char** names, char** fullNames, int count)
{
    // The count must be the one kvDomain_getAllUsers reported, as slots beyond it may be unset.
    for (int i = 0; i < count; ++i) {
        if (names)
            std::free(names[i]);
        if (fullNames)
            std::free(fullNames[i]);
    }
    std::free(names);
    std::free(fullNames);
}
