/*
 * Looks up one document property of a compound file by name and writes its value as text into the
 * caller's buffer. The two sets with fixed name lists are tried first, then the user-defined set,
 * whose names are stored with its properties. The first fixed set that opens and lists the name
 * ends the search, even if the property itself is absent. Values pass through valueText, then
 * write, which applies the length limit. The storage stays open across all three lookups and is
 * closed once.
 */
#include "histo.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <string>

#include "kvConv.h"
#include "msapiFile.h"

namespace {

constexpr size_t textLimit = 1023;

// Position decides the property id: entry 0 is id 2, so "Title" is 2 and "Doc Security", entry 17,
// is 19. Reordering or inserting names shifts the ids, and the counts passed in histo_getV8Prop
// must match the array lengths.
const char* const summaryNames[] = {"Title",     "Subject",     "Author",          "Keywords",   "Comments",
                                    "Template",  "Last Author", "Revision Number", "Edit Time",  "Last Printed",
                                    "Created",   "Last Saved",  "Page Count",      "Word Count", "Char Count",
                                    "Thumpnail", "AppName",     "Doc Security"};
const char* const docSummaryNames[] = {"Category",      "Presentation Target",
                                       "Bytes",         "Lines",
                                       "Paragraphs",    "Slides",
                                       "Notes",         "Hidden Slides",
                                       "MMClips",       "Scale Crop",
                                       "Heading Pairs", "Titles of Parts",
                                       "Manager",       "Company",
                                       "LinksUpToDate"};

std::string valueText(const msapiFile_Value& v)
{
    char buf[64];
    // The flags are tested before the switch because it compares the whole type: an array of VT_I4
    // would match no case there.
    if (v.type & MSAPIFILE_VT_ARRAY)
        return "(Array)";
    if (v.type & MSAPIFILE_VT_BYREF)
        return "(ByRef)";
    switch (v.type) {
    case MSAPIFILE_VT_EMPTY:
    case MSAPIFILE_VT_NULL: return std::string();
    case MSAPIFILE_VT_I2:
    case MSAPIFILE_VT_I4: std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v.integer)); return buf;
    case MSAPIFILE_VT_R4:
    case MSAPIFILE_VT_R8: {
        // The longest "%lf" of a double (sign, 309 digits, point, 6
        // decimals) fits, so the text is never cut before the limit.
        char real[330];
        std::snprintf(real, sizeof real, "%lf", v.real);
        return std::string(real).substr(0, textLimit);
    }
    case MSAPIFILE_VT_BSTR:
    case MSAPIFILE_VT_LPWSTR: {
        std::string s;
        // One character that the code page lacks makes the whole text empty, whereas the VT_LPSTR
        // case below keeps the text with a substitute character.
        return kvConv_toNarrowExact(v.text, s) ? s : std::string();
    }
    case MSAPIFILE_VT_BOOL: return v.integer ? "TRUE" : "FALSE";
    case MSAPIFILE_VT_LPSTR: return kvConv_toNarrow(v.text);
    case MSAPIFILE_VT_FILETIME: {
        // 100-ns intervals since 1601 to local time.
        const UInt64 perSecond = 10000000ULL, epochDifference = 11644473600ULL;
        // Both operands are signed so that times before 1970 come out negative. A fileTime of
        // 116444736000000000 gives 0 seconds; a remainder of 1234567 gives 123 milliseconds.
        Int64 seconds = static_cast<Int64>(v.fileTime / perSecond) - static_cast<Int64>(epochDifference);
        int milliseconds = static_cast<int>((v.fileTime % perSecond) / 10000);
        std::time_t t = static_cast<std::time_t>(seconds);
        struct tm local = {};
        if (!localtime_r(&t, &local))
            return std::string();
        std::snprintf(buf, sizeof buf, "%d:%d:%d:%d %d/%d/%d", local.tm_hour, local.tm_min, local.tm_sec, milliseconds,
                      local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
        return buf;
    }
    case MSAPIFILE_VT_BLOB: return "(VT_BLOB)";
    case MSAPIFILE_VT_CF: return "(Clipboard format)";
    default:
        std::snprintf(buf, sizeof buf, "(Unhandled type: 0x%08lx)", static_cast<unsigned long>(v.type));
        return buf;
    }
}

// The caller's buffer holds textLimit bytes and the terminator: longer texts
// are cut there at a whole character, as the function promises.
void write(char* out, const std::string& text) { kvConv_copyNarrowN(out, textLimit + 1, text); }

// Looks the name up in a set with a fixed name list (ids from 2 on).
bool fromNamedSet(msapiFile_Storage* storage, const msapiFile_FmtId& fmtid, const char* const* names, int count,
                  const char* name, char* out)
{
    int index = -1;
    for (int i = 0; i < count; ++i)
        if (std::strcmp(names[i], name) == 0)
            index = i;
    msapiFile_PropertySet set;
    if (msapiFile_readPropertySet(storage, fmtid, &set) != 0)
        return false;  // the set does not open: passed over
    if (index < 0)
        return false;
    // The id is unique to a list position, but the loop below does not stop at a match, so a
    // repeated id leaves the last value.
    UInt32 id = static_cast<UInt32>(index + 2);
    out[0] = 0;
    for (const msapiFile_Property& p : set.properties)
        if (p.id == id)
            write(out, valueText(p.value));
    // True even if no property had the id: the name belongs to this set, so the later sets are not
    // searched and out stays empty.
    return true;
}

}  // namespace

int histo_getV8Prop(const char* path, const char* name, char* out)
{
    if (!out)
        return 0;
    // Cleared before the other checks, so each early return below leaves an empty text.
    out[0] = 0;
    if (!name)
        return 0;
    if (!path) {
        std::printf("File not found.\n");
        return 0;
    }
    // Paths of up to 1,023 characters.
    if (kvConv_fromNarrow(path).size() > 1023)
        return 0;

    msapiFile_Storage* storage = nullptr;
    UInt32 status = msapiFile_openStorage(path, &storage);
    if (status != 0) {
        if (status == MSAPIFILE_E_FILENOTFOUND)
            std::printf("File not found.\n");
        else if (status == MSAPIFILE_E_NOTCOMPOUNDFILE)
            std::printf("Not a compound file.\n");
        else
            std::printf("StgOpenStorage() failed w/error %08lx\n", static_cast<unsigned long>(status));
        std::fflush(stdout);
        return 0;
    }
    int found = 0;
    // The || skips the second set once the first has claimed the name.
    if (fromNamedSet(storage, MSAPIFILE_FMTID_SummaryInformation, summaryNames, 18, name, out) ||
        fromNamedSet(storage, MSAPIFILE_FMTID_DocSummaryInformation, docSummaryNames, 15, name, out)) {
        found = 1;
    } else {
        msapiFile_PropertySet set;
        if (msapiFile_readPropertySet(storage, MSAPIFILE_FMTID_UserDefinedProperties, &set) == 0) {
            for (const msapiFile_Property& p : set.properties) {
                // Unnamed properties are skipped, as are names without an exact narrow form;
                // otherwise a substituted "?" could match a different name. With duplicate names
                // the last one wins.
                std::string stored;
                if (p.name.empty() || !kvConv_toNarrowExact(p.name, stored) || stored != name)
                    continue;
                write(out, valueText(p.value));
                found = 1;
            }
        }
    }
    msapiFile_closeStorage(storage);
    if (!found)
        out[0] = 0;
    return found;
}
