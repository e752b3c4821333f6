// Outside files read without the design-file store: compound files with their property sets, colour tables.
#include "msapiFile.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "hostStrings.h"
#include "mdlCnv.h"
#include "winFile.h"

// The bytes stand in the order the stream stores them, because parsing copies them out raw and
// operator== compares them with memcmp.
const msapiFile_FmtId MSAPIFILE_FMTID_SummaryInformation = {
    {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10, 0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};
const msapiFile_FmtId MSAPIFILE_FMTID_DocSummaryInformation = {
    {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10, 0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE}};
const msapiFile_FmtId MSAPIFILE_FMTID_UserDefinedProperties = {
    {0x05, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10, 0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE}};

bool msapiFile_FmtId::operator==(const msapiFile_FmtId& o) const { return std::memcmp(bytes, o.bytes, 16) == 0; }

struct msapiFile_Storage
{
    // Holds one reference to the root; msapiFile_closeStorage releases it.
    GsfInfile* root;
};

namespace {

// 16 MiB: the stream size comes from the file and decides an allocation in
// msapiFile_readPropertySet.
constexpr size_t maxStreamBytes = 16u << 20;

// Windows-1252 at 0x80-0x9F; 0 where the code page has no character.
const char16_t cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void initGsf()
{
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

// Bounded little-endian reader over a byte range.
struct Reader
{
    // Only a reference: the string must outlive the reader. u16 and u32 do not check the range, so
    // has must have passed for the same span first.
    const std::string& s;
    size_t begin, end;  // [begin, end) of the range

    // Compares by subtraction, since off + n could wrap. The first test keeps end - begin - off
    // from going below zero. In a range of 100 bytes, off 96 takes n up to 4, and off 101 takes
    // nothing, not even n 0.
    bool has(size_t off, size_t n) const { return off <= end - begin && n <= end - begin - off; }
    UInt16 u16(size_t off) const
    {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data() + begin + off);
        return static_cast<UInt16>(p[0] | (p[1] << 8));
    }
    UInt32 u32(size_t off) const
    {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data() + begin + off);
        return static_cast<UInt32>(p[0]) | (static_cast<UInt32>(p[1]) << 8) | (static_cast<UInt32>(p[2]) << 16) |
               (static_cast<UInt32>(p[3]) << 24);
    }
    std::string bytes(size_t off, size_t n) const { return s.substr(begin + off, n); }
};

std::u16string decodeCodePage(const std::string& bytes, UInt16 codePage)
{
    std::u16string out;
    if (codePage == 1200) {
        // Two bytes per unit, low byte first, up to a zero unit; an odd last byte is left over. 41
        // 00 42 00 00 00 gives AB.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            char16_t c = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                               (static_cast<unsigned char>(bytes[i + 1]) << 8));
            if (!c)
                break;
            out += c;
        }
        return out;
    }
    std::string text = bytes.substr(0, bytes.find('\0'));
    if (codePage == 65001) {
        WString w;
        BeStringUtilities::Utf8ToWChar(w, text.c_str());
        return w;
    }
    for (unsigned char c : text) {
        // 0x80-0x9F are the bytes where Windows-1252 and ISO 8859-1 (28591) differ: 0x80 becomes
        // U+20AC under the first and stays U+0080 under the second. Outside that range a byte is
        // its own code point.
        if (c >= 0x80 && c < 0xA0 && codePage != 28591)
            out += cp1252High[c - 0x80] ? cp1252High[c - 0x80] : u'\uFFFD';
        else
            out += static_cast<char16_t>(c);
    }
    return out;
}

std::string encodeCodePage(const std::u16string& text, UInt16 codePage)
{
    std::string out;
    if (codePage == 1200) {
        for (char16_t c : text) {
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>(c >> 8);
        }
        // Each of the three routes appends a terminator, and the callers count it in the lengths
        // they write.
        out += std::string(2, '\0');
        return out;
    }
    if (codePage == 65001) {
        Utf8String u;
        BeStringUtilities::WCharToUtf8(u, text.c_str());
        return u + std::string(1, '\0');
    }
    for (char16_t c : text) {
        // The question mark remains for a character without a byte in the page. In the loop c is
        // at least 0x80, so the 0 slots of the table never match. U+2013 sits at index 22 and
        // becomes 0x96.
        char b = '?';
        if (c < 0x80 || (c >= 0xA0 && c < 0x100))
            b = static_cast<char>(c);
        else
            for (int i = 0; i < 32; ++i)
                if (cp1252High[i] == c && codePage != 28591)
                    b = static_cast<char>(0x80 + i);
        out += b;
    }
    return out + std::string(1, '\0');
}

// Reads one typed value at off (relative to the section); false when it does
// not fit.
bool readValue(const Reader& r, size_t off, UInt16 codePage, msapiFile_Value& v)
{
    // A value starts with a 16-bit type and two more bytes that are skipped, so its data begins at
    // off + 4.
    if (!r.has(off, 4))
        return false;
    v.type = r.u16(off);
    size_t p = off + 4;
    if (v.type & (MSAPIFILE_VT_VECTOR | MSAPIFILE_VT_ARRAY | MSAPIFILE_VT_BYREF))
        return true;  // kept as a type only
    switch (v.type) {
    case MSAPIFILE_VT_EMPTY:
    case MSAPIFILE_VT_NULL: return true;
    case MSAPIFILE_VT_I2:
        if (!r.has(p, 2))
            return false;
        v.integer = static_cast<Int16>(r.u16(p));
        return true;
    case MSAPIFILE_VT_BOOL:
        if (!r.has(p, 2))
            return false;
        v.integer = r.u16(p) != 0;
        return true;
    case MSAPIFILE_VT_I4:
        if (!r.has(p, 4))
            return false;
        v.integer = static_cast<Int32>(r.u32(p));
        return true;
    case MSAPIFILE_VT_UI4:
        if (!r.has(p, 4))
            return false;
        v.integer = r.u32(p);
        return true;
    case MSAPIFILE_VT_R4: {
        if (!r.has(p, 4))
            return false;
        UInt32 bits = r.u32(p);
        float f;
        std::memcpy(&f, &bits, 4);
        v.real = f;
        return true;
    }
    case MSAPIFILE_VT_R8: {
        if (!r.has(p, 8))
            return false;
        UInt64 bits = r.u32(p) | (static_cast<UInt64>(r.u32(p + 4)) << 32);
        std::memcpy(&v.real, &bits, 8);
        return true;
    }
    case MSAPIFILE_VT_FILETIME:
        if (!r.has(p, 8))
            return false;
        v.fileTime = r.u32(p) | (static_cast<UInt64>(r.u32(p + 4)) << 32);
        return true;
    case MSAPIFILE_VT_LPSTR:
    case MSAPIFILE_VT_BSTR: {
        if (!r.has(p, 4))
            return false;
        // n is a byte count, even with code page 1200; decodeCodePage drops a terminator inside
        // it.
        UInt32 n = r.u32(p);
        if (!r.has(p + 4, n))
            return false;
        v.text = decodeCodePage(r.bytes(p + 4, n), codePage);
        return true;
    }
    case MSAPIFILE_VT_LPWSTR: {
        if (!r.has(p, 4))
            return false;
        UInt32 n = r.u32(p);
        // n counts 16-bit units. Testing it against half the range first keeps n * 2 from wrapping
        // where size_t has 32 bits.
        if (n > (r.end - r.begin) / 2 || !r.has(p + 4, static_cast<size_t>(n) * 2))
            return false;
        v.text = decodeCodePage(r.bytes(p + 4, static_cast<size_t>(n) * 2), 1200);
        return true;
    }
    case MSAPIFILE_VT_BLOB:
    case MSAPIFILE_VT_CF: {
        if (!r.has(p, 4))
            return false;
        UInt32 n = r.u32(p);
        if (!r.has(p + 4, n))
            return false;
        v.data = r.bytes(p + 4, n);
        return true;
    }
    default: return true;  // another type: kept as a type only
    }
}

// A section is its size, a property count and a table of 8-byte (id, offset) pairs, followed by
// the values; offsets count from the section's start. On false, set may be partly filled, and
// msapiFile_parsePropertySetStream drops it.
bool parseSection(const std::string& stream, size_t offset, msapiFile_PropertySet& set)
{
    Reader whole{stream, 0, stream.size()};
    if (!whole.has(offset, 8))
        return false;
    UInt32 size = whole.u32(offset);
    if (size < 8 || !whole.has(offset, size))
        return false;
    Reader r{stream, offset, offset + size};
    UInt32 count = r.u32(4);
    // Dividing avoids an overflow of 8 * count: a size of 48 allows 5 entries. After this the
    // table reads below need no check of their own.
    if (count > (size - 8) / 8)
        return false;
    // The code page first: the dictionary and the narrow texts depend on it.
    set.codePage = 1252;
    for (UInt32 i = 0; i < count; ++i) {
        if (r.u32(8 + 8 * i) == 1) {
            msapiFile_Value v;
            if (!readValue(r, r.u32(12 + 8 * i), 1252, v))
                return false;
            // The page is stored as a signed 16-bit number: 65001 reads as -535, and the cast
            // brings 65001 back.
            if (v.type == MSAPIFILE_VT_I2)
                set.codePage = static_cast<UInt16>(v.integer);
        }
    }
    std::vector<std::pair<UInt32, std::u16string>> names;
    for (UInt32 i = 0; i < count; ++i) {
        UInt32 id = r.u32(8 + 8 * i), off = r.u32(12 + 8 * i);
        // Kept in set.codePage alone; buildSection writes the property from there, so listing it
        // as well would store it twice.
        if (id == 1)
            continue;
        if (id == 0) {
            // Dictionary: count, then (id, length, name) entries.
            if (!r.has(off, 4))
                return false;
            UInt32 entries = r.u32(off);
            size_t p = off + 4;
            // entries has no bound of its own, but each round needs 8 more bytes in range, so the
            // loop stops at the section's end at the latest.
            for (UInt32 e = 0; e < entries; ++e) {
                if (!r.has(p, 8))
                    return false;
                UInt32 pid = r.u32(p), len = r.u32(p + 4);
                size_t bytes = set.codePage == 1200 ? static_cast<size_t>(len) * 2 : len;
                if (len > size || !r.has(p + 8, bytes))
                    return false;
                names.emplace_back(pid, decodeCodePage(r.bytes(p + 8, bytes), set.codePage));
                p += 8 + bytes;
                // UTF-16 names are padded to 4 bytes from the section's start: p 22 moves to 24,
                // and 24 stays.
                if (set.codePage == 1200)
                    p = (p + 3) & ~static_cast<size_t>(3);
            }
            continue;
        }
        msapiFile_Property prop;
        prop.id = id;
        if (!readValue(r, off, set.codePage, prop.value))
            return false;
        set.properties.push_back(prop);
    }
    // Names are joined last because the dictionary may follow the properties in the table. A
    // property without an entry keeps an empty name; with two entries for one id, the later wins.
    for (msapiFile_Property& prop : set.properties)
        for (const auto& n : names)
            if (n.first == prop.id)
                prop.name = n.second;
    return true;
}

void put16(std::string& s, UInt32 v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& s, UInt32 v)
{
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

void pad4(std::string& s)
{
    // Aligns to the string's own length, which is enough because the pieces it is used on start at
    // a multiple of 4.
    while (s.size() % 4)
        s += '\0';
}

std::string buildValue(const msapiFile_Value& v, UInt16 codePage)
{
    std::string s;
    UInt16 type = v.type;
    switch (type) {
    case MSAPIFILE_VT_EMPTY:
    case MSAPIFILE_VT_NULL:
    case MSAPIFILE_VT_I2:
    case MSAPIFILE_VT_BOOL:
    case MSAPIFILE_VT_I4:
    case MSAPIFILE_VT_UI4:
    case MSAPIFILE_VT_R4:
    case MSAPIFILE_VT_R8:
    case MSAPIFILE_VT_FILETIME:
    case MSAPIFILE_VT_LPSTR:
    case MSAPIFILE_VT_BSTR:
    case MSAPIFILE_VT_LPWSTR:
    case MSAPIFILE_VT_BLOB:
    case MSAPIFILE_VT_CF: break;
    // Types that readValue keeps without data are written as empty, so no type word stands in the
    // stream without its value.
    default: type = MSAPIFILE_VT_EMPTY;
    }
    put16(s, type);
    put16(s, 0);
    switch (type) {
    case MSAPIFILE_VT_I2: put16(s, static_cast<UInt32>(v.integer) & 0xFFFF); break;
    // True is stored with all 16 bits set, not as 1.
    case MSAPIFILE_VT_BOOL: put16(s, v.integer ? 0xFFFF : 0); break;
    case MSAPIFILE_VT_I4:
    case MSAPIFILE_VT_UI4: put32(s, static_cast<UInt32>(v.integer)); break;
    case MSAPIFILE_VT_R4: {
        float f = static_cast<float>(v.real);
        UInt32 bits;
        std::memcpy(&bits, &f, 4);
        put32(s, bits);
        break;
    }
    case MSAPIFILE_VT_R8: {
        UInt64 bits;
        std::memcpy(&bits, &v.real, 8);
        put32(s, static_cast<UInt32>(bits));
        put32(s, static_cast<UInt32>(bits >> 32));
        break;
    }
    case MSAPIFILE_VT_FILETIME:
        put32(s, static_cast<UInt32>(v.fileTime));
        put32(s, static_cast<UInt32>(v.fileTime >> 32));
        break;
    case MSAPIFILE_VT_LPSTR:
    case MSAPIFILE_VT_BSTR: {
        std::string b = encodeCodePage(v.text, codePage);
        put32(s, static_cast<UInt32>(b.size()));
        s += b;
        break;
    }
    case MSAPIFILE_VT_LPWSTR: {
        std::string b = encodeCodePage(v.text, 1200);
        // Units, terminator included: abc takes 8 bytes and counts 4, where a narrow text in
        // Windows-1252 counts its 4 bytes.
        put32(s, static_cast<UInt32>(b.size() / 2));
        s += b;
        break;
    }
    case MSAPIFILE_VT_BLOB:
    case MSAPIFILE_VT_CF:
        put32(s, static_cast<UInt32>(v.data.size()));
        s += v.data;
        break;
    default: break;
    }
    pad4(s);
    return s;
}

// Writes what parseSection reads. Ids 0 (dictionary) and 1 (code page) are made here from the
// names and set.codePage, so set.properties must not hold them.
std::string buildSection(const msapiFile_PropertySet& set)
{
    std::vector<std::pair<UInt32, std::string>> items;
    msapiFile_Value cp;
    cp.type = MSAPIFILE_VT_I2;
    cp.integer = static_cast<Int16>(set.codePage);
    items.emplace_back(1, buildValue(cp, set.codePage));
    std::string dict;
    UInt32 named = 0;
    for (const msapiFile_Property& p : set.properties) {
        if (p.name.empty())
            continue;
        ++named;
        std::string n = encodeCodePage(p.name, set.codePage);
        put32(dict, p.id);
        put32(dict, static_cast<UInt32>(set.codePage == 1200 ? n.size() / 2 : n.size()));
        dict += n;
        // UTF-16 entries are padded one by one, as parseSection expects; other names follow each
        // other directly, and the dictionary is padded once at its end.
        if (set.codePage == 1200)
            pad4(dict);
    }
    if (named) {
        std::string d;
        put32(d, named);
        d += dict;
        pad4(d);
        items.emplace(items.begin(), 0, d);
    }
    for (const msapiFile_Property& p : set.properties)
        items.emplace_back(p.id, buildValue(p.value, set.codePage));
    std::string head, body;
    // items must be complete by now, since its count fixes where the values start. Three items put
    // the first at 8 + 24 = 32; a code page value takes 8 bytes, so the next starts at 40.
    size_t offset = 8 + 8 * items.size();
    for (const auto& item : items) {
        put32(head, item.first);
        put32(head, static_cast<UInt32>(offset + body.size()));
        body += item.second;
    }
    std::string section;
    put32(section, static_cast<UInt32>(8 + head.size() + body.size()));
    put32(section, static_cast<UInt32>(items.size()));
    return section + head + body;
}

}  // namespace

std::string msapiFile_propertySetStreamName(const msapiFile_FmtId& fmtid)
{
    // The control byte 5 belongs to the name. Three octal digits end the escape, where a hex
    // escape would swallow the D of Document below.
    if (fmtid == MSAPIFILE_FMTID_SummaryInformation)
        return "\005SummaryInformation";
    // Both sets live in one stream, so a reader picks its own by FMTID afterwards. Other ids get
    // an empty name, which msapiFile_readPropertySet reports as not found.
    if (fmtid == MSAPIFILE_FMTID_DocSummaryInformation || fmtid == MSAPIFILE_FMTID_UserDefinedProperties)
        return "\005DocumentSummaryInformation";
    return std::string();
}

UInt32 msapiFile_parsePropertySetStream(const std::string& stream, std::vector<msapiFile_PropertySet>& sets)
{
    sets.clear();
    Reader r{stream, 0, stream.size()};
    // The header takes 28 bytes, with the byte-order mark at 0 and the set count at 24. A 20-byte
    // entry per set follows: 16 for the FMTID, 4 for the section's offset from the stream's start.
    // The second entry starts at 48, its offset at 64.
    if (!r.has(0, 28) || r.u16(0) != 0xFFFE)
        return MSAPIFILE_E_INVALIDHEADER;
    UInt32 count = r.u32(24);
    if (count < 1 || count > 2 || !r.has(28, 20 * count))
        return MSAPIFILE_E_INVALIDHEADER;
    for (UInt32 i = 0; i < count; ++i) {
        msapiFile_PropertySet set;
        std::memcpy(set.fmtid.bytes, stream.data() + 28 + 20 * i, 16);
        if (!parseSection(stream, r.u32(28 + 20 * i + 16), set)) {
            // One bad section empties the result, so a caller gets all sets or none.
            sets.clear();
            return MSAPIFILE_E_INVALIDHEADER;
        }
        sets.push_back(set);
    }
    return 0;
}

std::string msapiFile_buildPropertySetStream(const std::vector<msapiFile_PropertySet>& sets)
{
    std::string head;
    put16(head, 0xFFFE);
    put16(head, 0);
    put32(head, 0x00020006);  // system identifier
    head += std::string(16, '\0');
    put32(head, static_cast<UInt32>(sets.size()));
    std::string body;
    // Sections follow the header and the table: with two sets the first starts at 28 + 40 = 68.
    // body.size() is the next section's distance from there, so it is read before the section is
    // appended.
    size_t offset = head.size() + 20 * sets.size();
    std::string table;
    for (const msapiFile_PropertySet& set : sets) {
        table.append(reinterpret_cast<const char*>(set.fmtid.bytes), 16);
        put32(table, static_cast<UInt32>(offset + body.size()));
        body += buildSection(set);
    }
    return head + table + body;
}

UInt32 msapiFile_openStorage(const char* path, msapiFile_Storage** storage)
{
    // Cleared first, so a caller that passed a pointer finds null after every failure.
    if (storage)
        *storage = nullptr;
    if (!path || !*path || !storage)
        return MSAPIFILE_E_FILENOTFOUND;
    std::string p = winFile_nativePath(path);
    struct stat st;
    // stat runs before libgsf because errno tells a missing file from a bad directory part, while
    // a failed open below gives a single code.
    if (stat(p.c_str(), &st) != 0)
        return errno == ENOTDIR  ? MSAPIFILE_E_PATHNOTFOUND
               : errno == ENOENT ? MSAPIFILE_E_FILENOTFOUND
                                 : MSAPIFILE_E_ACCESSDENIED;
    if (!S_ISREG(st.st_mode))
        return MSAPIFILE_E_ACCESSDENIED;
    initGsf();
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(p.c_str(), &error);
    if (!input) {
        if (error)
            g_error_free(error);
        return MSAPIFILE_E_ACCESSDENIED;
    }
    GsfInfile* root = gsf_infile_msole_new(input, &error);
    // The infile holds its own reference to the input, so this one is dropped whether or not the
    // open worked.
    g_object_unref(input);
    if (!root) {
        if (error)
            g_error_free(error);
        return MSAPIFILE_E_NOTCOMPOUNDFILE;
    }
    *storage = new msapiFile_Storage{root};
    return 0;
}

void msapiFile_closeStorage(msapiFile_Storage* storage)
{
    if (!storage)
        return;
    g_object_unref(storage->root);
    delete storage;
}

bool msapiFile_hasTopLevelStorage(msapiFile_Storage* storage, const char* name)
{
    if (!storage || !name)
        return false;
    int n = gsf_infile_num_children(storage->root);
    for (int i = 0; i < n; ++i) {
        const char* childName = gsf_infile_name_by_index(storage->root, i);
        if (!childName || std::strcmp(childName, name) != 0)
            continue;
        GsfInput* child = gsf_infile_child_by_index(storage->root, i);
        if (!child)
            continue;
        // libgsf gives the streams of a compound file the infile class too, and a child count of
        // -1 tells them apart; an empty storage has 0 and counts.
        bool isStorage = GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0;
        g_object_unref(child);
        if (isStorage)
            return true;
    }
    return false;
}

UInt32 msapiFile_readPropertySet(msapiFile_Storage* storage, const msapiFile_FmtId& fmtid, msapiFile_PropertySet* set)
{
    if (!storage || !set)
        return MSAPIFILE_E_FILENOTFOUND;
    std::string name = msapiFile_propertySetStreamName(fmtid);
    if (name.empty())
        return MSAPIFILE_E_FILENOTFOUND;
    GsfInput* input = gsf_infile_child_by_name(storage->root, name.c_str());
    if (!input)
        return MSAPIFILE_E_FILENOTFOUND;
    if (GSF_IS_INFILE(input) && gsf_infile_num_children(GSF_INFILE(input)) >= 0) {
        g_object_unref(input);
        return MSAPIFILE_E_FILENOTFOUND;  // a storage of that name, not a stream
    }
    gsf_off_t size = gsf_input_size(input);
    if (size < 0 || static_cast<UInt64>(size) > maxStreamBytes) {
        g_object_unref(input);
        return MSAPIFILE_E_INVALIDHEADER;
    }
    std::string stream(static_cast<size_t>(size), '\0');
    // An empty stream skips the read and then fails in the parse as an invalid header.
    bool ok = size == 0 || gsf_input_read(input, static_cast<size_t>(size), reinterpret_cast<guint8*>(&stream[0]));
    g_object_unref(input);
    if (!ok)
        return MSAPIFILE_E_INVALIDHEADER;
    std::vector<msapiFile_PropertySet> sets;
    if (UInt32 e = msapiFile_parsePropertySetStream(stream, sets))
        return e;
    // A well-formed stream may lack the wanted set, such as a document summary without
    // user-defined properties; *set is written only on a match.
    for (const msapiFile_PropertySet& s : sets) {
        if (s.fmtid == fmtid) {
            *set = s;
            return 0;
        }
    }
    return MSAPIFILE_E_FILENOTFOUND;
}

int msapiFile_readColourTableToRGBArray(byte* rgb, const char* path)
{
    if (!rgb || !path)
        return ERROR;
    // At most 256 characters: converted into room for 257 and a terminator.
    WChar wide[258];
    int units = mdlCnv_convertMultibyteToUnicode(path, -1, wide, 258);
    if (units < 1 || units - 1 > 256)
        return ERROR;
    FILE* f = std::fopen(winFile_nativePath(path).c_str(), "rb");
    if (!f)
        return ERROR;
    int result = SUCCESS;
    for (int entry = 0; entry < 256; ++entry) {
        // rgb needs room for 256 * 3 = 768 bytes. When the data runs out before an entry the
        // result is ERROR, with the entries read so far already in rgb.
        if (std::fread(rgb + 3 * entry, 1, 3, f) == 0) {
            result = ERROR;
            break;
        }
    }
    std::fclose(f);
    return result;
}
