// disciplinesUpdate: the discipline update's protocol and formats.
#include "disciplinesUpdate.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "mdlXMLDom.h"
#include "mdlXMLDomNode.h"
#include "mdlXMLDomNodeList.h"
#include "msDialog.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlFile.h"
#include "tlTChar.h"
#include "tlTCharPath.h"

namespace {
// Downloads update data, reads the offered disciplines from XML, compares them with the installed
// ones and keeps the user's choice. One manager, created on first request and kept until freed,
// holds the proxy, the cancel flag, the offers and the chosen rows. Offers have to be read into it
// before they are listed, because both the comparison and the later lookup of chosen entries work
// on that stored set. The installed side is read again from the manifests each time offers are
// listed.
std::unique_ptr<DisciplineUpdateManager>& managerSlot()
{
    static std::unique_ptr<DisciplineUpdateManager> manager;
    return manager;
}

// Only blanks and tabs count. Text made up of nothing else gives an empty result, and the early
// return keeps the missing position out of the substr below.
std::u16string trimBlanks(const std::u16string& text)
{
    size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(u" \t") - first + 1);
}

// Changes A to Z only, independent of the locale; other letters stay as they are.
std::u16string lower(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

// Keeps empty parts and returns at least one: "a;b;" gives "a", "b" and "", and empty text gives
// one empty part. Callers that allow a trailing separator have to drop that last part themselves.
std::vector<std::u16string> split(const std::u16string& text, char16_t separator)
{
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::u16string::npos ? std::u16string::npos : at - start));
        if (at == std::u16string::npos)
            return parts;
        start = at + 1;
    }
}

// "key = value" with the expected key (trimmed, ignoring case).
bool keyValue(const std::u16string& part, const char16_t* key, std::u16string& value)
{
    // The key has to be passed in lower case, since only the text is lowered. "UserName = bob"
    // gives "bob", while a value that itself contains "=" makes three pieces and is refused.
    std::vector<std::u16string> pieces = split(part, u'=');
    if (pieces.size() != 2 || lower(trimBlanks(pieces[0])) != key)
        return false;
    value = trimBlanks(pieces[1]);
    return true;
}

// ---- the host's XML documents -------------------------------------------------------

// A loaded document, freed with the object.
struct XmlFile
{
    // Stays null when the document could not be created or loaded. selectNode tests it, so callers
    // can go on and simply find no nodes.
    CXmlDom* dom = nullptr;
    explicit XmlFile(const std::u16string& path)
    {
        if (mdlXMLDom_create(&dom) != SUCCESS)
            dom = nullptr;
        else if (mdlXMLDom_load(dom, XMLFILETYPE_Path, path.c_str()) != SUCCESS) {
            mdlXMLDom_free(dom);
            dom = nullptr;
        }
    }
    ~XmlFile()
    {
        if (dom)
            mdlXMLDom_free(dom);
    }
    // A copy would free the same document twice.
    XmlFile(const XmlFile&) = delete;
    XmlFile& operator=(const XmlFile&) = delete;
};

// A node handle, freed with the object.
struct XmlNode
{
    CXmlNode* node = nullptr;
    XmlNode() = default;
    explicit XmlNode(CXmlNode* n) : node(n) {}
    ~XmlNode()
    {
        if (node)
            mdlXMLDomNode_free(node);
    }
    // Takes the handle and empties the source, so just one object frees it. childElements needs
    // this to move nodes into its vector.
    XmlNode(XmlNode&& other) noexcept : node(other.node) { other.node = nullptr; }
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;
};

// An unloaded document, a failed query and a missing node all come back as an empty XmlNode.
XmlNode selectNode(const XmlFile& file, const char16_t* path)
{
    CXmlNode* node = nullptr;
    if (!file.dom || mdlXMLDom_selectSingleNode(&node, file.dom, path) != SUCCESS)
        return XmlNode();
    return XmlNode(node);
}

// Gets the node's name or its value, and empty text for a null node or a failed call. The first
// call passes no buffer and only asks for the size; the second fills the buffer.
std::u16string nodeText(CXmlNode* node, bool name)
{
    if (!node)
        return {};
    int size = 0;
    if ((name ? mdlXMLDomNode_getName(node, nullptr, &size) : mdlXMLDomNode_getValue(node, nullptr, &size)) != SUCCESS)
        return {};
    // One unit more than reported is reserved for the terminator, and the resize below cuts at the
    // first null, so the result is right whether or not the size counted it.
    std::u16string text(static_cast<size_t>(size) + 1, u'\0');
    ++size;
    if (name)
        mdlXMLDomNode_getName(node, text.data(), &size);
    else
        mdlXMLDomNode_getValue(node, text.data(), &size);
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

// The element children of a node, each with its name.
std::vector<std::pair<std::u16string, XmlNode>> childElements(CXmlNode* node)
{
    std::vector<std::pair<std::u16string, XmlNode>> children;
    CXmlNodeList* list = nullptr;
    if (!node || mdlXMLDomNode_getChildNodes(&list, node) != SUCCESS)
        return children;
    for (int i = 0; i < mdlXMLDomNodeList_getCount(list); ++i) {
        CXmlNode* child = nullptr;
        if (mdlXMLDomNodeList_getNode(&child, list, i) != SUCCESS)
            continue;
        // Owned at once, so a child that is no element, such as white space text, is freed at the
        // end of the turn, while an element's handle moves into the result.
        XmlNode owned(child);
        if (mdlXMLDomNode_getNodeType(child) == XMLNODE_Element)
            children.emplace_back(nodeText(child, true), std::move(owned));
    }
    mdlXMLDomNodeList_free(list);
    return children;
}

// Zero stands for empty, unreadable and a real zero alike: " 42 " gives 42, "42a" gives 0.
// disciplines_updateListOffers therefore treats an offered CRC of 0 as not given.
Int64 decimal(const std::u16string& text)
{
    std::string narrow = tlConv_toUTF8(trimBlanks(text));
    if (narrow.empty())
        return 0;
    char* end = nullptr;
    long long value = std::strtoll(narrow.c_str(), &end, 10);
    return end && *end == '\0' ? value : 0;
}

// The CRC attribute of a feature dictionary's //ECSchema/CRCchecksum.
std::u16string tableCrc(const std::u16string& tableFile)
{
    // A file that is missing or does not load, a missing checksum node and a missing attribute all
    // give empty text, which differs from any CRC stated in a manifest.
    XmlFile file(tableFile);
    XmlNode checksum = selectNode(file, u"//ECSchema/CRCchecksum");
    if (!checksum.node)
        return {};
    CXmlNodeList* attributes = nullptr;
    std::u16string crc;
    if (mdlXMLDomNode_getAttributes(&attributes, checksum.node) != SUCCESS)
        return {};
    for (int i = 0; i < mdlXMLDomNodeList_getCount(attributes); ++i) {
        CXmlNode* attribute = nullptr;
        if (mdlXMLDomNodeList_getNode(&attribute, attributes, i) != SUCCESS)
            continue;
        XmlNode owned(attribute);
        if (nodeText(attribute, true) == u"CRC")
            crc = nodeText(attribute, false);
    }
    mdlXMLDomNodeList_free(attributes);
    return crc;
}

// Empty text stays empty, because adding a separator would turn it into the root folder.
std::u16string withSeparator(std::u16string folder)
{
    if (!folder.empty() && folder.back() != u'/' && folder.back() != u'\\')
        folder += u'/';
    return folder;
}
}  // namespace

// The slot keeps ownership. Callers must not delete the pointer, nor use it after
// disciplines_updateFreeManager.
DisciplineUpdateManager* disciplines_updateManager()
{
    if (!managerSlot())
        managerSlot() = std::make_unique<DisciplineUpdateManager>();
    return managerSlot().get();
}

// Lets a caller ask without creating the manager, which disciplines_updateManager would do.
bool disciplines_updateHasManager() { return managerSlot() != nullptr; }

void disciplines_updateFreeManager() { managerSlot().reset(); }

// Guards names that come from XML before they are joined to a folder: "..", separators and a colon
// could lead the path elsewhere. An embedded null is refused as well, since the check below reads
// only up to the first null.
bool disciplines_updateIsPlainName(const std::u16string& name)
{
    if (name.empty() || name == u"." || name == u".." || name.find_first_of(u"/\\:") != std::u16string::npos ||
        name.find(u'\0') != std::u16string::npos)
        return false;
    return tlFile_containsIllegalChars(name.c_str()) == nullptr;
}

// ---- the proxy setting ----------------------------------------------------------------

bool disciplines_updateParseProxy(DisciplineUpdateManager* manager, const std::u16string& text)
{
    if (!manager)
        return false;
    DisciplineUpdateProxy& proxy = manager->proxy;
    // The old setting is dropped before parsing. A refusal midway may leave a user name behind,
    // but set turns true only at the very end, and the readers of the proxy test it first.
    proxy = DisciplineUpdateProxy();
    std::vector<std::u16string> parts = split(text, u';');
    // One closing ";" is allowed, so "host:8080;" equals "host:8080". Empty text loses its only
    // part here and is refused below.
    if (!parts.empty() && parts.back().empty())
        parts.pop_back();
    if (parts.empty() || parts.size() > 3)
        return false;
    std::vector<std::u16string> address = split(parts[0], u':');
    if (address.size() > 2)
        return false;
    // The order is fixed: address, user name, password. A user name alone is enough for
    // credentials, and the password then stays empty.
    if (parts.size() >= 2) {
        if (!keyValue(parts[1], u"username", proxy.user))
            return false;
        proxy.credentials = true;
    }
    if (parts.size() == 3 && !keyValue(parts[2], u"password", proxy.password))
        return false;
    proxy.host = address[0];
    proxy.port = address.size() == 2 ? address[1] : u"";
    proxy.set = true;
    return true;
}

std::u16string disciplines_updateProxyText(const DisciplineUpdateManager* manager)
{
    if (!manager || !manager->proxy.set)
        return {};
    // The account is left out here; disciplines_updateRequest sends it in a header of its own.
    return manager->proxy.host + u":" + manager->proxy.port;
}

// Encodes up to the first null byte, since the length comes from strlen; null gives empty text.
std::u16string disciplines_base64Encode(const char* bytes)
{
    size_t n = bytes ? std::strlen(bytes) : 0;
    // Four characters for each begun group of three bytes, plus the terminator that
    // EVP_EncodeBlock writes. Five bytes need 4 * 2 + 1 = 9, of which 8 are returned as written,
    // and the resize drops the terminator.
    std::string out(4 * ((n + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes ? bytes : ""), static_cast<int>(n));
    out.resize(static_cast<size_t>(written));
    return tlConv_fromNarrow(out);
}

// ---- the cache folder -----------------------------------------------------------------

int disciplines_updateGetCacheDir(TChar* out, bool create)
{
    if (!out)
        return TLLIB_ERROR;
    TChar platform[128] = {}, fallback[512] = {}, folder[512] = {};
    tlConfig_getString(u"TRELVAMOND_CURRENT_CAD_PLATFORM", platform, 127);
    // The format puts the variable's name between "$(" and ")", so the fallback still holds
    // references that are expanded when it is used.
    tlTChar_snprintf(fallback, 511, u"$(APPDATA)\\Kelvra Software\\Trelvamond Client\\Cache\\$(%s)\\",
                     u"TRELVAMOND_CURRENT_CAD_PLATFORM");
    if (tlConfig_getExpandedWithDefault(folder, u"TRELVAMOND_CACHE_DIR", fallback, nullptr, CFGLEVEL_User, true, false,
                                        false, 511) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    std::u16string path = withSeparator(folder);
    TChar version[32] = {};
    tlTChar_snprintf(version, 31, u"%d.%d/", TRELVAMOND_VERSION_MAJOR, TRELVAMOND_VERSION_MINOR);
    path += version;
    size_t cache = std::u16string::npos;
    // The path may mix both separators, so each combination is searched and the earliest hit is
    // taken. The match respects case, and a path without such a folder is an error.
    for (const char16_t* form : {u"\\Cache\\", u"/Cache/", u"/Cache\\", u"\\Cache/"}) {
        size_t at = path.find(form);
        if (at != std::u16string::npos && at < cache)
            cache = at;
    }
    if (cache == std::u16string::npos)
        return TLLIB_ERROR;
    // Skips the separator and replaces the five letters of "Cache": "C:\Data\Cache\P\" becomes
    // "C:\Data\Temp\P\".
    path.replace(cache + 1, 5, u"Temp");
    std::filesystem::path native(tlConv_toUTF8(path));
    std::error_code error;
    // The error object keeps these calls from throwing. A failed creation shows in the folder test
    // that follows, which also answers for callers that did not ask for creation.
    if (create)
        std::filesystem::create_directories(native, error);
    if (!std::filesystem::is_directory(native, error))
        return TLLIB_ERROR;
    tlTChar_copyN(out, path.c_str(), 511);
    return TLLIB_SUCCESS;
}

// ---- the request ------------------------------------------------------------------------

bool disciplines_updateRequest(DisciplineUpdateManager* manager, const std::u16string& url,
                               const std::u16string& targetFile, std::u16string& error,
                               WinHttpClient::ProgressCallback progress)
{
    error.clear();
    WinHttpClient client(url, progress);
    std::string body = "applicationname=trelvamond";
    client.setRequestBody(body.data(), static_cast<UInt32>(body.size()));
    std::u16string headers = u"Content-Length: " + std::u16string(u"");
    TChar length[32] = {};
    // Taken from the body itself, here 26 bytes, so the header keeps matching when the body is
    // changed.
    tlTChar_snprintf(length, 31, u"%u", static_cast<unsigned>(body.size()));
    headers += length;
    headers += u"\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    if (manager && manager->proxy.set && manager->proxy.credentials) {
        std::u16string account = manager->proxy.user + u":" + manager->proxy.password;
        std::string bytes;
        // An account over 255 units is reported in a box and not encoded; the request still goes
        // out, with nothing behind "Basic".
        if (account.size() > 255) {
            mdlDialog_openSystemMessageBox(u"Error", u"Input string too long for multi byte converion.",
                                           MSGBOX_ICON_Critical);
        } else {
            // The account goes out as at most 511 bytes, cut at a whole
            // character.
            char cut[512] = {};
            tlConv_toUTF8N(cut, sizeof cut, account.c_str());
            bytes = cut;
        }
        headers += u"Proxy-Authorization: Basic " + disciplines_base64Encode(bytes.c_str()) + u"\r\n";
    }
    client.setExtraHeaders(headers);
    if (manager) {
        client.setProxy(disciplines_updateProxyText(manager));
        // The client gets the address of the manager's flag, so the manager must not be freed
        // before the request has returned.
        client.setCancelFlag(&manager->cancel);
    }
    // The body goes straight to a file beside the target, which replaces
    // the target only once the whole answer is in and accepted.
    const std::u16string partial = targetFile + u".part";
    const std::string partialPath = tlConv_toUTF8(partial);
    client.setContentFile(partial);
    const std::u16string cannotSave =
        u"ERROR: Cannot save content to file. Please check that the destination path is correct:\n '" + targetFile +
        u"'";
    bool complete = client.request(u"GET", true);
    std::u16string status = client.statusCode();
    Int64 number = decimal(status);
    // A status that is empty or no number becomes 0 and is not accepted; any value from 200 to 299
    // is.
    bool accepted = !status.empty() && (status == u"200" || (number >= 200 && number <= 299));
    // An empty answer fails too, even with a good status, so an existing target is never replaced
    // by an empty file.
    if (!complete || !accepted || client.rawSize() == 0) {
        std::remove(partialPath.c_str());
        // The order picks the message: a finished request with a bad status names that status,
        // then comes the size limit, then saving. A finished, accepted but empty answer falls
        // through to the saving message.
        if (complete && !accepted) {
            TChar text[256] = {};
            tlTChar_snprintf(text, 255,
                             u"WARNING: The Discipline Update Manager cannot complete the requested update.\n"
                             u"Status code : '%s'.",
                             status.c_str());
            error = text;
        } else if (client.bodyTooLarge()) {
            TChar text[64] = {};
            tlTChar_snprintf(text, 63, u"%u MB", static_cast<unsigned>(WINHTTP_STREAM_LIMIT_BYTES >> 20));
            error = u"ERROR: The server's answer is larger than " + std::u16string(text) + u" and was refused:\n '" +
                    url + u"'";
        } else if (client.contentFileFailed() || complete)
            error = cannotSave;
        return false;
    }
    if (std::rename(partialPath.c_str(), tlConv_toUTF8(targetFile).c_str()) != 0) {
        // Without this a failed rename would leave the partial file beside the target.
        std::remove(partialPath.c_str());
        error = cannotSave;
        return false;
    }
    return true;
}

// ---- the two XML formats ------------------------------------------------------------------

bool disciplines_updateReadAvailable(DisciplineUpdateManager* manager, const std::u16string& path)
{
    if (!manager)
        return false;
    // Cleared before loading, so a file that cannot be read leaves no offers instead of those from
    // an earlier read.
    manager->available.clear();
    XmlFile file(path);
    XmlNode schema = selectNode(file, u"//ECSchema");
    if (!schema.node)
        return false;
    for (auto& [name, discipline] : childElements(schema.node)) {
        DisciplineUpdateEntry entry;
        // Entries without a usable name, version or address are passed over, and the read still
        // succeeds, even when none is left.
        if (name == u"Discipline" && disciplines_updateReadEntry(manager, discipline.node, &entry))
            manager->available.emplace(entry.name, entry);
    }
    return true;
}

bool disciplines_updateReadEntry(DisciplineUpdateManager*, CXmlNode* discipline, DisciplineUpdateEntry* entry)
{
    if (!discipline || !entry)
        return false;
    *entry = DisciplineUpdateEntry{};
    // Read as text first and converted after the loop, so the table can treat every field alike.
    // Unknown elements are ignored, and of a repeated field the last one counts.
    std::u16string crc;
    const struct
    {
        const char16_t* field;
        std::u16string* value;
    } FIELDS[] = {{u"Name", &entry->name},       {u"Description", &entry->description},
                  {u"Version", &entry->version}, {u"Company", &entry->company},
                  {u"URL", &entry->url},         {u"CRC", &crc}};
    for (auto& [fieldName, field] : childElements(discipline))
        for (const auto& row : FIELDS)
            if (fieldName == row.field)
                *row.value = nodeText(field.node, false);
    entry->crc = decimal(crc);
    // A name that could not be a folder name counts as a missing one.
    return !entry->version.empty() && !entry->url.empty() && disciplines_updateIsPlainName(entry->name);
}

// Describes each installed discipline by its manifest: name, version, the sum of its table CRCs,
// and whether a table is missing or differs. A missing disciplines folder gives an empty list.
std::vector<DisciplineUpdateEntry> disciplines_updateCheckManifest(const std::u16string& disciplinesDir)
{
    std::vector<DisciplineUpdateEntry> installed;
    std::u16string folder = withSeparator(disciplinesDir);
    std::error_code error;
    std::filesystem::path native(tlConv_toUTF8(folder));
    if (folder.empty() || !std::filesystem::is_directory(native, error))
        return installed;
    for (const auto& item : std::filesystem::directory_iterator(native, error)) {
        if (!item.is_directory(error))
            continue;
        std::u16string sub = tlTCharPath_toText(item.path().filename());
        // A subfolder without a readable manifest yields empty nodes here and is left out by the
        // test below.
        XmlFile manifest(folder + sub + u"/manifest.xml");
        XmlNode name = selectNode(manifest, u"//ECSchema/Name");
        XmlNode version = selectNode(manifest, u"//ECSchema/Version");
        XmlNode tables = selectNode(manifest, u"//ECSchema/FeatureTables");
        DisciplineUpdateEntry entry;
        entry.name = nodeText(name.node, false);
        entry.version = nodeText(version.node, false);
        if (entry.name.empty() || entry.version.empty() || !tables.node || nodeText(tables.node, false).empty())
            continue;
        for (auto& [tag, table] : childElements(tables.node)) {
            if (tag != u"Table")
                continue;
            std::u16string tableName, crc;
            for (auto& [field, value] : childElements(table.node)) {
                // The field names are taken in any case, whereas the "Table" tag above has to
                // match exactly.
                if (lower(field) == u"name")
                    tableName = nodeText(value.node, false);
                else if (lower(field) == u"crc")
                    crc = nodeText(value.node, false);
            }
            // A table name that is no plain file name counts as a missing file.
            if (!disciplines_updateIsPlainName(entry.name) || !disciplines_updateIsPlainName(tableName)) {
                entry.modifiedLocally = true;
                continue;
            }
            // Tables are looked up under the name given in the manifest, not under the folder the
            // manifest was found in.
            std::u16string tableFile = folder + entry.name + u"/" + tableName + u".xml";
            if (!std::filesystem::exists(std::filesystem::path(tlConv_toUTF8(tableFile)), error)) {
                entry.modifiedLocally = true;
                continue;
            }
            std::u16string fileCrc = tableCrc(tableFile);
            // A table without a CRC in the manifest cannot count as changed, but its file's CRC
            // still goes into the sum.
            if (!crc.empty() && crc != fileCrc)
                entry.modifiedLocally = true;
            // The sum uses what the files say now: tables with 10 and 20 give 30, the figure later
            // compared with the CRC of the offer. Missing tables add nothing.
            entry.crc += decimal(fileCrc);
        }
        installed.push_back(entry);
    }
    return installed;
}

// Offers what is not installed, has another version, or has the same version with changed content.
// The installed version and both change flags are set on a copy, so the manager's own entries stay
// as read.
std::vector<DisciplineUpdateEntry> disciplines_updateListOffers(DisciplineUpdateManager* manager,
                                                                const std::u16string& disciplinesDir)
{
    std::vector<DisciplineUpdateEntry> offers;
    if (!manager)
        return offers;
    std::vector<DisciplineUpdateEntry> installed = disciplines_updateCheckManifest(disciplinesDir);
    for (const auto& [name, available] : manager->available) {
        DisciplineUpdateEntry entry = available;
        const DisciplineUpdateEntry* local = nullptr;
        for (const DisciplineUpdateEntry& candidate : installed)
            if (!local && candidate.name == name)
                local = &candidate;
        if (!local) {
            offers.push_back(entry);
            continue;
        }
        entry.installedVersion = local->version;
        entry.clientModified = local->modifiedLocally;
        // Versions are compared as text for equality only, so an older offered version is listed
        // just as a newer one is.
        bool sameVersion = entry.version == local->version;
        // With equal versions, an offered CRC of 35 against an installed sum of 30 marks a change
        // on the server; 30 against 30 does not. A table edited locally can alter the sum and so
        // set both flags.
        if (sameVersion && entry.crc != 0)
            entry.serverModified = entry.crc != local->crc;
        if (!sameVersion || entry.clientModified || entry.serverModified)
            offers.push_back(entry);
    }
    return offers;
}

// Replaces the earlier choice with the selected rows, each a name with its version. Repeated names
// are stored too, so the caller has to heed a false result before using the choice.
bool disciplines_updateCollectChosen(DisciplineUpdateManager* manager,
                                     const std::vector<std::pair<std::u16string, std::u16string>>& selectedRows,
                                     std::u16string& message)
{
    if (!manager)
        return false;
    manager->chosen.clear();
    message.clear();
    bool once = true;
    for (const auto& row : selectedRows) {
        for (const auto& earlier : manager->chosen)
            if (earlier.first == row.first) {
                message += u"WARNING: Only one version of each discipline can be chosen.";
                once = false;
                // Stops after the first match, so each repeating row adds one warning: three rows
                // of one discipline give two.
                break;
            }
        manager->chosen.push_back(row);
    }
    return once;
}

// Turns the chosen names and versions back into full entries from the stored offers, in the order
// chosen. A row whose version is no longer among them is dropped silently, so the offers must not
// be read anew between choosing and this call.
std::vector<DisciplineUpdateEntry> disciplines_updateChosenEntries(const DisciplineUpdateManager* manager)
{
    std::vector<DisciplineUpdateEntry> entries;
    if (!manager)
        return entries;
    for (const auto& [name, version] : manager->chosen) {
        // One name can be offered in several versions, so the whole range under it is searched for
        // the chosen one.
        auto range = manager->available.equal_range(name);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second.version == version)
                entries.push_back(it->second);
    }
    return entries;
}
