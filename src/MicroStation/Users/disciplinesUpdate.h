// disciplinesUpdate: the exchange with a standards web server that publishes
// ready-made disciplines: the proxy setting, the request, the cache folder,
// the server's list ("available.xml"), the installed disciplines' manifests
// and the rule that decides which disciplines are offered.
//
// Ownership: the manager is one object made on first use
// (disciplines_updateManager) and freed by disciplines_updateFreeManager;
// the worker thread of the update (disciplinesUpdateThread) and the host's
// thread share it, the host freeing it only after the worker was joined.
// Names from the server or from manifests are checked before they become
// paths (disciplines_updateIsPlainName).
#pragma once
#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tlTypes.h"
#include "winHttpClient.h"

class CXmlNode;

struct DisciplineUpdateEntry
{
    std::u16string name, description, version, company, url;
    bool modifiedLocally = false;
    Int64 crc = 0;
    std::u16string installedVersion;
    bool clientModified = false, serverModified = false;
};

struct DisciplineUpdateProxy
{
    bool set = false;
    std::u16string host, port;
    bool credentials = false;
    std::u16string user, password;  // kept in memory only, never logged
};

struct DisciplineUpdateManager
{
    std::multimap<std::u16string, DisciplineUpdateEntry> available;
    std::vector<std::pair<std::u16string, std::u16string>> chosen;  // (name, version)
    DisciplineUpdateProxy proxy;
    std::atomic<bool> cancel{false};  // obeyed by the transfers' progress checks
};

// The one manager (made when there is none) and its release.
DisciplineUpdateManager* disciplines_updateManager();
bool disciplines_updateHasManager();
void disciplines_updateFreeManager();

// {host}[:{port}][;username={name}][;password={password}]: true when valid;
// fills the manager's proxy settings.
bool disciplines_updateParseProxy(DisciplineUpdateManager* manager, const std::u16string& text);
// The proxy as given to the HTTP client: host, ":" and port (the colon
// stays when the port is empty); empty when no proxy is set.
std::u16string disciplines_updateProxyText(const DisciplineUpdateManager* manager);
// The update's cache folder (TRELVAMOND_CACHE_DIR with "Cache" turned into
// "Temp", then "<major>.<minor>/"), 512 units; created with its parents when
// asked. 0, or 0x8000.
int disciplines_updateGetCacheDir(TChar* out, bool create);
// Asks the server (GET with the form body, redirects off) and writes a 2xx
// answer's body to the target file. False with the error text (empty when
// the request could not be sent); an answer larger than the client's
// stream limit (WINHTTP_STREAM_LIMIT_BYTES) is refused, early when its
// Content-Length says so, with "ERROR: The server's answer is larger than
// <limit> MB and was refused:" and the URL.
bool disciplines_updateRequest(DisciplineUpdateManager* manager, const std::u16string& url,
                               const std::u16string& targetFile, std::u16string& error,
                               WinHttpClient::ProgressCallback progress);
// Reads available.xml into the manager (its entries replaced). True when
// the file loaded and has //ECSchema, even without entries.
bool disciplines_updateReadAvailable(DisciplineUpdateManager* manager, const std::u16string& path);
// One <Discipline> element of available.xml into *entry (its Name,
// Description, Version, Company, URL and CRC children; a CRC that is not a
// decimal number gives 0). True when Name (a plain folder name), Version
// and URL are all set.
bool disciplines_updateReadEntry(DisciplineUpdateManager* manager, CXmlNode* discipline, DisciplineUpdateEntry* entry);
// The installed disciplines of a disciplines folder, from their manifests.
std::vector<DisciplineUpdateEntry> disciplines_updateCheckManifest(const std::u16string& disciplinesDir);
// The entries to offer against the disciplines installed in the folder.
std::vector<DisciplineUpdateEntry> disciplines_updateListOffers(DisciplineUpdateManager* manager,
                                                                const std::u16string& disciplinesDir);
// The chosen (name, version) pairs from the selected rows (name in column
// 1, version in column 3). False with the message when one name was chosen
// twice.
bool disciplines_updateCollectChosen(DisciplineUpdateManager* manager,
                                     const std::vector<std::pair<std::u16string, std::u16string>>& selectedRows,
                                     std::u16string& message);
// Every available entry of each chosen pair.
std::vector<DisciplineUpdateEntry> disciplines_updateChosenEntries(const DisciplineUpdateManager* manager);
// Standard Base64 (with "=") of the zero-terminated bytes.
std::u16string disciplines_base64Encode(const char* bytes);
// A name that may become one path component: not empty, ".", "..", and
// without "/", "\", ":" or a character file names refuse.
bool disciplines_updateIsPlainName(const std::u16string& name);
