/*
 * Loads and saves single integers and narrow strings as resources of the user's settings file.
 * Each function opens the file through a scoped object, for reading or for writing, makes its
 * resource calls and lets the object close it. The saving functions close explicitly, because a
 * failed close has to reach the caller too.
 */
#include "tlUserPref.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "mdlFileDialog.h"

namespace {

// The settings file, closed when the object goes (status: the close's).
class PrefsFile
{
public:
    explicit PrefsFile(bool forWriting) : m_file(mdlUserPrefs_openFile(forWriting)) {}
    ~PrefsFile() { close(); }
    // Not copyable: two owners would close the same handle twice.
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;
    UserPrefsFile* get() const { return m_file; }
    int close()
    {
        // The handle is cleared after closing, so the destructor does nothing more after an
        // explicit close. A second call answers TLLIB_ERROR.
        int status = m_file ? mdlUserPrefs_closeFile(m_file) : TLLIB_ERROR;
        m_file = nullptr;
        return status;
    }

private:
    UserPrefsFile* m_file;
};

constexpr int INT_RESOURCE_SIZE = 4;

}  // namespace

int tlUserPref_LoadIntUserPrefResource(int* value, int resourceId)
{
    if (!value)
        return TLLIB_ERROR;
    PrefsFile prefs(false);
    // A resource shorter than 4 bytes is refused, so *value is not filled in part.
    if (mdlUserPrefs_resourceSize(prefs.get(), RTYPE_UserPrefInt, resourceId) < INT_RESOURCE_SIZE)
        return TLLIB_ERROR;
    return mdlUserPrefs_readResource(value, INT_RESOURCE_SIZE, nullptr, prefs.get(), RTYPE_UserPrefInt, resourceId);
}

int tlUserPref_SaveIntUserPrefResource(int value, int resourceId)
{
    PrefsFile prefs(true);
    if (!prefs.get())
        return TLLIB_ERROR;
    int status = mdlUserPrefs_writeResource(prefs.get(), RTYPE_UserPrefInt, resourceId, &value, INT_RESOURCE_SIZE);
    int closed = prefs.close();
    // A write error takes precedence over the close's status.
    return status != SUCCESS ? status : closed;
}

int tlUserPref_LoadStringUserPrefResource(char* buffer, int size, int resourceId)
{
    if (!buffer || size < 1)
        return TLLIB_ERROR;
    PrefsFile prefs(false);
    int copied = 0;
    int status = mdlUserPrefs_readResource(buffer, size, &copied, prefs.get(), RTYPE_UserPrefText, resourceId);
    if (status != SUCCESS)
        return status;
    // With size 8, 5 copied bytes are ended at index 5; 8 copied bytes lose the last one to the
    // terminator at index 7.
    buffer[std::min(copied, size - 1)] = 0;
    buffer[size - 1] = 0;
    return TLLIB_SUCCESS;
}

int tlUserPref_SaveStringUserPrefResource(const char* text, int size, int resourceId)
{
    if (!text || size < 0)
        return TLLIB_ERROR;
    PrefsFile prefs(true);
    if (!prefs.get())
        return TLLIB_ERROR;
    // "abcdef" with size 4 stores "abcd" without a terminator; loading adds its own.
    size_t stored = std::min(std::strlen(text) + 1, static_cast<size_t>(size));
    // An existing resource keeps its size unless the text needs more; a new
    // one has the caller's size, zeros after the text.
    int existing = mdlUserPrefs_resourceSize(prefs.get(), RTYPE_UserPrefText, resourceId);
    std::vector<char> bytes(existing >= 0 ? static_cast<size_t>(existing) : static_cast<size_t>(size), 0);
    // The old bytes are read first so that those behind the new text survive: "ab" over 10 bytes
    // replaces 3 and keeps 7.
    if (existing > 0)
        mdlUserPrefs_readResource(bytes.data(), existing, nullptr, prefs.get(), RTYPE_UserPrefText, resourceId);
    if (bytes.size() < stored)
        bytes.resize(stored, 0);
    std::copy(text, text + stored, bytes.begin());
    int status = mdlUserPrefs_writeResource(prefs.get(), RTYPE_UserPrefText, resourceId, bytes.data(),
                                            static_cast<int>(bytes.size()));
    int closed = prefs.close();
    return status != SUCCESS ? status : closed;
}
