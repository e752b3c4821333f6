// fDict: feature dictionary files and their cache copies.
#include "fDict.h"
#include "featureCache.h"
#include "hostStrings.h"

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <strings.h>
#include <vector>

#include "dlmSystem.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureKeyin.h"
#include "featureTable.h"
#include "ftmIO.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlFile.h"
#include "tlMath.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

// Reads and writes feature dictionary files and moves their rows between disk and the feature
// tree. A save writes a checksummed text header, two raw counts, the rows and a trailing checksum
// into a replacement file, and commits that only when nothing failed. A load parses the header,
// checks version and format, builds a temporary tree and pastes its features into the target, so a
// refused or declined file leaves the target alone. Cache files take the same two paths under a
// location built from the settings. Saves share one writer record; loads carry their state in
// local structs.
const char* const fDict_productBanner = "Trelvamond : Version 8.01.77 MicroStation   (English)";

namespace {
// The writer's state: one dictionary is written at a time, on the host's
// thread.
struct WriterState
{
    FILE* output = nullptr;    // the file fDict_writeColumn writes to; null between writes
    UInt32 runningCrc = 0;     // CRC-32 of the header lines and the row lines written so far
    bool writeFailed = false;  // a write failed: the file is not put in place
};

// The record outlives a save, so fDict_saveDictionary assigns a fresh one before its first write.
// Without that, a failed write or checksum of the previous save would carry over into the next
// file.
WriterState& writer()
{
    static WriterState state;
    return state;
}

// A file opened through tlFile, closed on every way out.
struct FileClose
{
    // unique_ptr does not call its deleter for a null pointer, so a failed open can be held in a
    // FilePtr and simply tested.
    void operator()(FILE* file) const { tlFile_fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileClose>;

// Reads one line (the line feed dropped, a carriage return before it too);
// false at the end of the file. limit 0: whole.
bool readLine(FILE* file, std::string& line, size_t limit, std::string* raw = nullptr)
{
    line.clear();
    if (raw)
        raw->clear();
    // Kept as int because EOF must stay distinct from the byte 0xFF, which a narrow text may
    // contain.
    int c;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        // The raw copy keeps the line feed, a carriage return and bytes beyond the limit.
        // readLineRows hashes this copy and looks at its last byte to tell a complete line from
        // one cut off by the end of the file.
        if (raw)
            raw->push_back(char(c));
        if (c == '\n')
            break;
        // Bytes over the limit are still consumed, only not stored: of a 300 byte line with limit
        // 256, 256 are kept and the next call starts at the following line.
        if (!limit || line.size() < limit)
            line.push_back(char(c));
    }
    // Only a call that got no byte at all reports the end. An empty line gives true with empty
    // text, and so does a last line without a line feed.
    if (!any)
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// The parsed start of a dictionary. After readHeader the file stands at the first row byte, so the
// row readers must run on the same open file with nothing read in between.
struct Header
{
    std::string line1;
    int format = 0;
    std::vector<std::string> lines;  // header text lines
    int checksum = 0;
    // Two meanings, chosen by the format: in format 4 the number of columns, and so of lines per
    // row; in formats 2 and 3 the size in bytes of one raw record.
    int32_t columnsOrRecordSize = 0;
    int32_t rowCount = 0;
    std::string version;
    std::string vornex = "VORNEX=False";
    std::string codepage;
    std::string decimal;
};

// Accepts the bare word as well as the full flag text, in either case. The second comparison
// covers 11 characters, so text after the value does not matter.
bool isVornexTrue(const std::string& flag)
{
    return strcasecmp(flag.c_str(), "TRUE") == 0 || strncasecmp(flag.c_str(), "VORNEX=TRUE", 11) == 0;
}

bool readHeader(FILE* file, Header& header)
{
    if (!readLine(file, header.line1, 256))
        return false;
    const char* rest = nullptr;
    for (const char* prefix : {"Trelvamond V", "Orvalith V"})
        if (header.line1.compare(0, std::strlen(prefix), prefix) == 0)
            rest = header.line1.c_str() + std::strlen(prefix);
    if (!rest)
        return false;
    header.format = std::atoi(rest);
    // The last semicolon is taken, so one inside the banner text does no harm. With ";21" at the
    // end, 21 lines follow: 20 text lines and the checksum.
    size_t semicolon = header.line1.rfind(';');
    if (semicolon == std::string::npos)
        return false;
    int count = std::atoi(header.line1.c_str() + semicolon + 1);
    std::string line;
    for (int i = 0; i < count; ++i) {
        if (!readLine(file, line, 0))
            return false;
        if (i + 1 < count)
            header.lines.push_back(line);
        else
            header.checksum = std::atoi(line.c_str());
    }
    if (header.format >= 2 && header.format <= 4) {
        unsigned char raw[8];
        if (std::fread(raw, 1, 8, file) != 8)
            return false;
        // The bytes are least significant first, as writeRaw32 puts them, whatever the machine's
        // own order. The top byte is widened to unsigned before its shift, as a value of 128 or
        // more would not fit a signed int.
        header.columnsOrRecordSize = int32_t(raw[0] | raw[1] << 8 | raw[2] << 16 | uint32_t(raw[3]) << 24);
        header.rowCount = int32_t(raw[4] | raw[5] << 8 | raw[6] << 16 | uint32_t(raw[7]) << 24);
        // readRawRecords reads this many bytes into a single record, so a larger size has to be
        // refused before any row is read. A column count passes the same limit.
        if (header.columnsOrRecordSize > int32_t(sizeof(TLLIB_SYMBOLOGYFEATURE)))
            return false;
    }
    // The version line stands after four fixed lines (description, created, modified, company) and
    // the column names. With 14 columns that is index 18, and the flags line is index 19.
    size_t at = size_t(header.columnsOrRecordSize > 0 ? header.columnsOrRecordSize : 0) + 4;
    if (header.lines.size() > at) {
        // Both start at -1 because fDict_splitDictVersion leaves a number it does not find
        // untouched. "2.5" is taken as the version, while "2" leaves minor at -1 and the version
        // empty.
        int major = -1, minor = -1;
        fDict_splitDictVersion(header.lines[at].c_str(), &major, &minor);
        if (major >= 0 && minor >= 0)
            header.version = header.lines[at];
        if (header.lines.size() > at + 1) {
            std::string flags = header.lines[at + 1];
            size_t start = 0;
            // At most three items are looked at. Code page and decimal separator are recognised in
            // any of the three places, the flag only in the first; an item that is missing keeps
            // the default set in Header.
            for (int item = 0; item < 3 && start <= flags.size(); ++item) {
                size_t end = flags.find(';', start);
                std::string text = flags.substr(start, end == std::string::npos ? std::string::npos : end - start);
                if (strncasecmp(text.c_str(), "codepage=", 9) == 0)
                    header.codepage = text.substr(9, 64);
                else if (strncasecmp(text.c_str(), "decimal=", 8) == 0)
                    header.decimal =
                        tlConv_cutNarrowAt(std::string_view(text).substr(8), 64);  // fixed field: whole characters
                else if (item == 0)
                    header.vornex = isVornexTrue(text.substr(0, 13)) ? text.substr(0, 13) : "VORNEX=False";
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
        }
    }
    return true;
}

// size is the full size of the caller's buffer, and one place less is passed on to leave room for
// the terminator. The public readers give these sizes as literals, so a caller's buffers must be
// at least that large. A null buffer means the value is not wanted.
void copyOut(char* out, const std::string& text, size_t size)
{
    if (out)
        tlString_copyNA(out, text.c_str(), int(size - 1));
}

// A header with fewer lines than index gives an empty text, so the caller does not go on showing
// what its buffer held before.
void copyLine(char* out, const std::vector<std::string>& lines, size_t index, size_t size)
{
    copyOut(out, index < lines.size() ? lines[index] : std::string(), size);
}

// The product version of line 1: the numbers after "Version ".
bool productVersion(const std::string& line1, int version[3])
{
    // Zeroed first so that parts the line does not give compare as 0 in the version checks.
    version[0] = version[1] = version[2] = 0;
    const char* at = strcasestr(line1.c_str(), "Version ");
    if (!at)
        return false;
    at += 8;
    for (int i = 0; i < 3; ++i) {
        // Skips the blanks and dots between the parts. "Version 8.01.77" gives 8, 1 and 77: the
        // base is fixed at 10, so the leading zero does not make 01 octal, and strtol itself moves
        // the position past each number.
        while (*at == ' ' || *at == '.')
            ++at;
        if (*at < '0' || *at > '9')
            break;
        version[i] = int(std::strtol(at, const_cast<char**>(&at), 10));
    }
    return true;
}

// The locale's character-type name (a composite LC_ALL name holds ";").
std::string ctypeLocaleName()
{
    // A null name only asks for the current setting. The answer is copied at once because a later
    // setlocale call may overwrite the returned text; 63 characters fit the 64 byte code page
    // fields.
    const char* name = std::setlocale(LC_CTYPE, nullptr);
    return name ? std::string(name).substr(0, 63) : std::string("C");
}

// Callback of the counting pass in fDict_saveDictionary; counter carries the address of an int.
// The test has to pick the same features the export writes, because the count goes into the file
// ahead of the rows and is compared with the exported number afterwards.
int countRows(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t counter)
{
    if (!(entry->flags & FEATURE_FLAG_FLAGGED) && entry->settings.featureType >= 0 && entry->settings.featureType <= 10)
        ++*reinterpret_cast<int*>(counter);
    return 0;
}

// Writes the least significant byte first, as readHeader expects: 14 becomes 0E 00 00 00. These
// bytes do not enter the running checksum, and a failure is only noted for finishFile to report.
void writeRaw32(FILE* file, int32_t value)
{
    unsigned char raw[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(uint32_t(value) >> 24)};
    if (std::fwrite(raw, 1, 4, file) != 4)
        writer().writeFailed = true;
}

std::string dictionaryName(const TChar* path)
{
    TChar name[256] = {};
    tlFile_parseName(path, nullptr, nullptr, name, nullptr);
    return tlConv_toNarrow(name);
}
}  // namespace

// ---- writing ------------------------------------------------------------------------------------
int fDict_writeColumn(const char* text, char** collect)
{
    WriterState& w = writer();
    // Outside a save there is no file, so a stray call is refused here.
    if (!w.output)
        return TLLIB_ERROR;
    // A null text still produces an empty line. The reader counts lines to find its columns, so
    // leaving one out would shift all later values by one column.
    std::string line = text ? text : "";
    line.push_back('\n');
    // A short write is only remembered and the call still returns success; finishFile turns the
    // flag into the failure of the whole save.
    if (std::fwrite(line.data(), 1, line.size(), w.output) != line.size())
        w.writeFailed = true;
    w.runningCrc = tlMath_calcCRC32(w.runningCrc, line.data(), line.size());
    // Only writeHeader needs the text back: it collects the header lines here to compute their
    // checksum.
    if (collect)
        tlStringDynamic_addA(collect, line.c_str());
    return TLLIB_SUCCESS;
}

namespace {
// Lines 1 to 21 through fDict_writeColumn, then their CRC-32 as line 22;
// the running checksum starts from it.
void writeHeader(FILE* file, const FEATURE_TABLE_INFO* info, const char* company, int format)
{
    char* header = nullptr;
    // Line breaks are taken out of the text first. A description holding one would become two
    // lines, and the reader, which finds header lines by position, would take the wrong ones for
    // the dates, columns and version.
    auto headerLine = [&header](const std::string& text) {
        std::string cut;
        for (char c : text)
            if (c != '\r' && c != '\n')
                cut.push_back(c);
        fDict_writeColumn(cut.c_str(), &header);
    };
    char line1[512];
    // The 21 counts the lines after this one: four fixed texts, 14 column names, version, flags
    // and the checksum. It has to change together with the column table, or readHeader stops at
    // the wrong place.
    std::snprintf(line1, sizeof line1, "Trelvamond V%d %s;%d", format, fDict_productBanner, 21);
    headerLine(line1);
    headerLine(info->cDescrA);
    headerLine(info->cCreatedA);
    headerLine(info->cModifiedA);
    headerLine(company ? company : "");
    for (const char* column : ftmIO_columnNames)
        headerLine(column);
    // The version is taken apart and rebuilt instead of copied, so the file holds a plain
    // "major.minor". A text without numbers is written as "0.0".
    char version[64] = {};
    int major = 0, minor = 0;
    fDict_splitDictVersion(info->cVersionA, &major, &minor);
    fDict_buildDictVersion(version, major, minor);
    headerLine(version);
    std::string flags = isVornexTrue(info->cIsVORNEXA) ? "VORNEX=True" : "VORNEX=False";
    flags += ";codepage=" + ctypeLocaleName() + ";decimal=.";
    headerLine(flags);
    UInt32 crc = tlMath_calcCRC32(0, header, header ? std::strlen(header) : 0);
    tlStringDynamic_freeA(&header);
    // Stored as a signed decimal, which checkHeader compares after the same cast: a CRC of
    // FFFFFFFF is written as "-1". The line goes out by fwrite and not through fDict_writeColumn,
    // since it must not enter the checksum it states.
    std::string checksum = std::to_string(int32_t(crc)) + "\n";
    if (std::fwrite(checksum.data(), 1, checksum.size(), file) != checksum.size())
        writer().writeFailed = true;
    // The row lines continue from the header's value, so the trailer covers header and rows
    // together. checkHeader sets the same starting value on the reading side.
    writer().runningCrc = crc;
}

// The trailing checksum; then the file is closed. False when any write,
// the flush or the close failed.
bool finishFile(FILE* file)
{
    WriterState& w = writer();
    char trailer[16];
    // Written in hexadecimal without a line feed, as the last bytes of the file; checkTrailer
    // reads it back in base 16.
    std::snprintf(trailer, sizeof trailer, "%x", unsigned(w.runningCrc));
    if (std::fwrite(trailer, 1, std::strlen(trailer), file) != std::strlen(trailer))
        w.writeFailed = true;
    // Cleared before the close so that a later fDict_writeColumn gets an error and does not write
    // to a closed file.
    w.output = nullptr;
    // Buffered data may reach the disk only now, so a full disk can first show at the flush or the
    // close. A failure does not end the function early, as the file has to be closed in any case.
    if (std::fflush(file) != 0)
        w.writeFailed = true;
    if (tlFile_fclose(file) != 0)
        w.writeFailed = true;
    return !w.writeFailed;
}

}  // namespace

// Counts the rows, writes header, counts and rows, and finishes the file before the replacement is
// committed. There is no return between opening and finishFile, so the file is closed on each path
// and the writer holds no stale handle. On a failure the file already at path stays as it was.
int fDict_saveDictionary(const FEATURE_TABLE_INFO* info, const TChar* path, const char* company, int format)
{
    if (!info || !path || !path[0])
        return TLLIB_ERROR;
    // The dictionary folder is shared: the temporary file is a new one under
    // a name no one can guess, never an existing file or a link.
    TLFILE_Replacement temporary;
    FILE* file = tlFile_openReplacement(temporary, path);
    if (!file)
        return TLLIB_ERROR;
    ftmIO_isDBWrite(2);
    // Must precede the first write: fDict_writeColumn finds its file only through this record, and
    // the export below is given no file either.
    writer() = WriterState{file, 0, false};

    // A table without features keeps 0 here and is still saved, as a header followed by no rows.
    int rows = 0;
    if (info->root && info->root->firstChild)
        featureTable_modifyFeatureList(info->root->firstChild, countRows, reinterpret_cast<intptr_t>(&rows));
    writeHeader(file, info, company, format);
    // The number of columns, from which the reader derives the lines per row and the place of the
    // version line. It must match the column names written by writeHeader.
    writeRaw32(file, 14);
    writeRaw32(file, rows);
    // Tells the export the expected number. Its own count is read back after the export, and a
    // difference drops the file, because the count already written would then promise the wrong
    // number of rows.
    ftmIO_resetRowCount(rows);
    if (info->root && info->root->firstChild)
        ftmIO_exportFeatureList(info->root, nullptr);
    // A temporary file that is not committed goes with its object.
    if (!finishFile(file) || ftmIO_getRowCount() != rows)
        return TLLIB_ERROR;
    return tlFile_commitReplacement(temporary, TLFILE_MODES_SHARED);
}

// ---- reading ------------------------------------------------------------------------------------
int fDict_readDictHeader(FILE* file, char* line1, int* format, int* columns, int* rows, char** headerText,
                         int* headerLines, char* version, char* vornexFlag, char* codepage, char* decimal,
                         int* headerChecksum)
{
    // Set before the first check so that this output has a value even when the header cannot be
    // read; the other outputs are left untouched then.
    copyOut(vornexFlag, "VORNEX=False", 64);
    if (!file)
        return TLLIB_ERROR;
    Header header;
    if (!readHeader(file, header))
        return TLLIB_ERROR;
    copyOut(line1, header.line1, 256);
    if (format)
        *format = header.format;
    if (columns)
        *columns = header.columnsOrRecordSize;
    if (rows)
        *rows = header.rowCount;
    if (headerText) {
        std::string text;
        for (const std::string& line : header.lines)
            text += line + "\n";
        *headerText = strdup(text.c_str());
    }
    if (headerLines)
        *headerLines = int(header.lines.size());
    copyOut(version, header.version, 64);
    copyOut(vornexFlag, header.vornex, 64);
    copyOut(codepage, header.codepage, 64);
    copyOut(decimal, header.decimal, 64);
    if (headerChecksum)
        *headerChecksum = header.checksum;
    return TLLIB_SUCCESS;
}

// Reads only the header and closes the file before filling the outputs. Success needs a readable
// header and at least one of description, created and modified asked for; a call that wants only
// other values gets them but returns an error. The decimal buffer is 8 bytes here, against 64 in
// fDict_readDictHeader.
int fDict_getFileInfo(const TChar* path, char* description, char* created, char* modified, char* line1, int* format,
                      int* headerLines, int* rowCount, char* version, char* vornexFlag, char* codepage, char* decimal,
                      int* headerChecksum)
{
    copyOut(vornexFlag, "VORNEX=False", 64);
    FilePtr file(path ? tlFile_fopen(path, u"rb") : nullptr);
    Header header;
    if (!file || !readHeader(file.get(), header))
        return TLLIB_ERROR;
    file.reset();
    copyLine(description, header.lines, 0, 256);
    copyLine(created, header.lines, 1, 128);
    copyLine(modified, header.lines, 2, 128);
    copyOut(line1, header.line1, 256);
    if (format)
        *format = header.format;
    if (headerLines)
        *headerLines = int(header.lines.size());
    if (rowCount)
        *rowCount = header.rowCount;
    if (headerChecksum)
        *headerChecksum = header.checksum;
    copyOut(version, header.version, 64);
    copyOut(vornexFlag, header.vornex, 64);
    copyOut(codepage, header.codepage, 64);
    copyOut(decimal, header.decimal, 8);
    return (description || created || modified) ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Fills the dialog's selected entry from a table's file. A file that is not found or not readable
// also returns success, with the short name already replaced and the other fields left as they
// were, so the result does not tell whether the details are fresh.
int fDict_getSingleFileInfo(DICTIONARY_SETTINGS* settings, const TChar* tableName, bool skipTexts)
{
    if (!settings || !tableName || !tableName[0])
        return TLLIB_SUCCESS;
    FEATURE_TABLE_INFO& selected = settings->dialog.ftm.selected;
    copyOut(selected.cShortNameA, tlConv_toNarrow(tableName), 64);
    TChar dictDir[256] = {};
    bool haveFolder = tlConfig_getString(u"_TRELVAMOND_DICT_DIR", dictDir, 255) == 0 && dictDir[0];
    TChar path[1024] = {};
    // The folder variable is named in the search only when it is configured and not empty.
    if (tlFile_find(path, tableName, haveFolder ? u"_TRELVAMOND_DICT_DIR" : nullptr, u".dict") != TLLIB_SUCCESS)
        return TLLIB_SUCCESS;
    char description[256] = {}, created[128] = {}, modified[128] = {};
    char version[64] = {}, vornex[64] = {}, codepage[64] = {}, decimal[8] = {};
    int rows = 0;
    if (fDict_getFileInfo(path, description, created, modified, nullptr, nullptr, nullptr, &rows, version, vornex,
                          codepage, decimal, nullptr) != TLLIB_SUCCESS)
        return TLLIB_SUCCESS;
    // With skipTexts the description and the two dates stay as they are, while version, flag, code
    // page, separator and row count are still updated.
    if (!skipTexts) {
        copyOut(selected.cDescrA, description, 256);
        copyOut(selected.cCreatedA, created, 128);
        copyOut(selected.cModifiedA, modified, 128);
    }
    selected.cCacheCreatedA[0] = 0;
    copyOut(selected.cVersionA, version, 64);
    copyOut(selected.cIsVORNEXA, vornex, 64);
    copyOut(selected.cCodePageA, codepage, 64);
    copyOut(selected.cDecimalA, decimal, 8);
    // Added, not assigned: two calls for tables of 10 and 5 rows give 15. Whoever wants the number
    // for one table has to reset the field first.
    selected.iNumFeatures += rows;
    return TLLIB_SUCCESS;
}

int fDict_loadDictionary(TLLIB_SYMBOLOGYFEATURE* target, int pasteId, const TChar* path, int minMajor, int minMinor,
                         int minBuild)
{
    return fDict_loadDictionaryEx(target, pasteId, path, minMajor, minMinor, minBuild, nullptr);
}

namespace {
// Restores the process locale on every way out of a load.
struct LocaleGuard
{
    // Taken when the guard is made, so the guard must exist before the locale is changed for the
    // file.
    std::string saved = ctypeLocaleName();
    bool changed = false;
    void use(const std::string& name)
    {
        // A file without a code page, or with the one in force, needs no switch. When the system
        // does not know the name, setlocale changes nothing, changed stays false and the load runs
        // in the current locale.
        if (name.empty() || name == saved)
            return;
        if (std::setlocale(LC_CTYPE, name.c_str()))
            changed = true;
    }
    ~LocaleGuard()
    {
        if (changed)
            std::setlocale(LC_CTYPE, saved.c_str());
    }
};

// The temporary tree of a load, destroyed with whatever is still in it.
struct TreeDestroy
{
    // The destroy function wants the address of a pointer; the deleter gives it that of its own
    // copy.
    void operator()(TLLIB_SYMBOLOGYFEATURE* tree) const { featureTable_destroyList(&tree); }
};
using TreePtr = std::unique_ptr<TLLIB_SYMBOLOGYFEATURE, TreeDestroy>;

constexpr const TChar* QUESTION = u"Are you sure you wish to import this invalidated file?";

// What the header of a load tells the row readers.
struct LoadContext
{
    const TChar* path = nullptr;
    bool trailerRequired = false;
    std::u16string modified;  // the modification text, quoted by the trailer messages
    UInt32 runningCrc = 0;    // from the header checksum, continued over every row line
    // Both separators when the file's differs from the process's, else null.
    const TChar* storeDecimal = nullptr;
    // Both pointers are borrowed from strings held by readDictionary and its caller, so a
    // LoadContext must not outlive the read.
    const TChar* processDecimal = nullptr;
};

// How the rows ended: the user may decline an invalidated or short file
// (nothing is pasted), and a load that asked is partial.
struct LoadOutcome
{
    // False still ends the load with success; fDict_loadDictionaryEx then skips the paste.
    bool keep = true;
    bool partial = false;
};

// Lower than the minimum product version, compared major, minor, build.
bool isBelowMinimum(const int version[3], const int minimum[3])
{
    if (!minimum[0] && !minimum[1] && !minimum[2])
        return false;
    // The first part that differs decides. Against a minimum of 8.1.36, 8.1.30 is below because of
    // its build, while 8.2.0 is not, although its build is smaller.
    return std::lexicographical_compare(version, version + 3, minimum, minimum + 3);
}

// Files written after 4.0.16 end in a trailer.
bool requiresTrailer(const int version[3])
{
    // So 4.0.16 needs no trailer, while 4.0.17, 4.1.0 and 8.1.77 do.
    return version[0] > 4 || (version[0] == 4 && version[1] > 0) ||
           (version[0] == 4 && version[1] == 0 && version[2] > 16);
}

// The product version, the trailer rule, the modification text and the
// header checksum of a header with its text lines. False when the file is
// refused: silently below the minimum version, with the message when the
// header was changed.
bool checkHeader(const Header& header, const int minimum[3], LoadContext& load)
{
    if (header.lines.size() <= 3)
        return true;
    int version[3];
    productVersion(header.line1, version);
    if (isBelowMinimum(version, minimum))
        return false;
    load.trailerRequired = requiresTrailer(version);
    load.modified = tlConv_fromNarrow(header.lines[2]);
    if (header.checksum == 0)
        return true;
    std::string text = header.line1 + "\n";
    for (const std::string& line : header.lines)
        text += line + "\n";
    load.runningCrc = tlMath_calcCRC32(0, text.data(), text.size());
    if (int32_t(load.runningCrc) == header.checksum)
        return true;
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                         u"ERROR: The dictionary file:\n\n'%s'\n\nhas been tampered with since it was last "
                         u"exported.\n\nThis file can not be loaded.",
                         load.path);
    return false;
}

void reportUnknownFormat(const Header& header)
{
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, 1,
                         u"WARNING: Unknown file format for Trelvamond v%d file revision v%d. This file can "
                         u"not be loaded.\nPlease contact support@kelvra-software.example for assistance.",
                         header.format, header.columnsOrRecordSize);
}

// The sizes of the raw records of older writers. Their layouts are taken as
// the leading part of this build's record: read into a zeroed record, the
// fields they do not reach (the flags and the parent id among them) are 0.
constexpr int32_t OLDER_RECORD_SIZES[] = {1968, 1976, 2232};

bool isOlderRecordSize(int32_t size)
{
    return std::find(std::begin(OLDER_RECORD_SIZES), std::end(OLDER_RECORD_SIZES), size) !=
           std::end(OLDER_RECORD_SIZES);
}

// Formats 2 to 4 are read; raw records of this build's layout or of an older
// one (announced as converted). False (reported) otherwise.
bool checkFormat(const Header& header, const TChar* path)
{
    if (header.format < 2 || header.format > 4) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                             u"ERROR: File:\n '%s'\nwas created with Trelvamond version %d. This version of "
                             u"Trelvamond only supports up to version %d files.",
                             path, header.format, FDICT_FORMAT);
        return false;
    }
    // In format 4 the number is a column count, so it is not judged as a record size. For formats
    // 2 and 3 the current record size passes without a message.
    if (header.format == 4 || header.columnsOrRecordSize == int32_t(sizeof(TLLIB_SYMBOLOGYFEATURE)))
        return true;
    if (!isOlderRecordSize(header.columnsOrRecordSize)) {
        reportUnknownFormat(header);
        return false;
    }
    // Only informs; the load goes on, and readRawRecords fills what the shorter records lack with
    // zeros.
    errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Information, 1,
                         u"Importing Trelvamond v%d dictionary file. This file will be converted to v%d when "
                         u"re-exported.",
                         header.format, FDICT_FORMAT);
    return true;
}

// Adds a row's record to the tree: under the feature of its parent id, or
// after the previous feature when that shares the parent and is no group.
TLLIB_SYMBOLOGYFEATURE* addRowRecord(TLLIB_SYMBOLOGYFEATURE* tree, const TLLIB_SYMBOLOGYFEATURE* record, int parentId,
                                     TLLIB_SYMBOLOGYFEATURE* previous)
{
    TLLIB_SYMBOLOGYFEATURE* added;
    if (!previous || parentId != previous->parentId || (previous->flags & FEATURE_FLAG_GROUP))
        added = feature_addNew(tree, &record->settings, parentId, record->flags);
    else
        added = feature_addNewUnderFeature(tree, &record->settings, previous, record->flags);
    // The stored id replaces the one given at creation because later rows name their parent by it.
    // The parent id is set for the comparison above, which decides where the next row goes.
    if (added) {
        added->id = record->id;
        added->parentId = parentId;
    }
    return added;
}

// Format 4: per row one line per column, each continuing the running
// checksum, read by the row reader into the tree. False, reported as a
// corrupt file, when the file ends inside a row or promises rows without
// columns. Column arrays that cannot be made are the critical error "Out of
// memory" (which ends the process); nothing is loaded.
bool readLineRows(FILE* file, const Header& header, LoadContext& load, TLLIB_SYMBOLOGYFEATURE* tree)
{
    int columns = header.columnsOrRecordSize;
    std::vector<std::u16string> names;
    // Column names start at the fifth text line, so column 0 is named by index 4. A header that is
    // too short gives empty names.
    for (int i = 0; i < columns; ++i)
        names.push_back(size_t(i) + 4 < header.lines.size() ? tlConv_fromNarrow(header.lines[size_t(i) + 4]) : u"");
    // names and values own the texts; the row descriptor only points into them. Both must stay
    // alive, and names must not grow, while the row is in use.
    std::vector<std::u16string> values(size_t(columns > 0 ? columns : 0));
    MS_sqlda row{};
    if (columns > 0 && fDict_allocSqlData(&row, columns) != TLLIB_SUCCESS) {
        mainUtility_criticalError(u"Out of memory");
        return false;
    }
    TLLIB_SYMBOLOGYFEATURE* previous = nullptr;
    FeatureRecordPtr record(feature_allocRecord());
    // Every row takes at least one line: rows promised without columns are
    // data the file does not hold.
    bool corrupt = !record || (header.rowCount > 0 && columns <= 0);
    for (int r = 0; r < header.rowCount && !corrupt; ++r) {
        for (int c = 0; c < columns; ++c) {
            std::string line, raw;
            // Even the last line of a row must end in a line feed, so a file cut off in the middle
            // of a value counts as corrupt and its shortened value is not loaded.
            if (!readLine(file, line, 0, &raw) || raw.empty() || raw.back() != '\n') {
                corrupt = true;
                break;
            }
            // The bytes are hashed as they stand in the file, line end included, before any
            // conversion. That matches the writer, which hashes each line together with its line
            // feed.
            load.runningCrc = tlMath_calcCRC32(load.runningCrc, raw.data(), raw.size());
            // Assigning a new text may move its storage, so the pointer in the descriptor is set
            // again for each row and only after the assignment.
            values[size_t(c)] = tlConv_fromNarrow(line);
            fDict_setSqlString(&row, names[size_t(c)].c_str(), values[size_t(c)].c_str(), c);
        }
        if (corrupt)
            break;
        int parentId = 0;
        // A row that the reader refuses is skipped without ending the load. Its lines are already
        // in the checksum, so the trailer still matches, and previous stays at the last feature
        // added.
        if (ftmIO_copyFeatureFromDB(record.get(), &row, &parentId, load.storeDecimal, load.processDecimal) !=
            TLLIB_SUCCESS)
            continue;
        if (TLLIB_SYMBOLOGYFEATURE* added = addRowRecord(tree, record.get(), parentId, previous))
            previous = added;
    }
    // The strings belong to the vectors, so only the descriptor's arrays are released.
    fDict_freeSqlData(&row, false);
    if (corrupt)
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, 1,
                             u"WARNING: File\n'%s'\nappears to be corrupt. It contains less data than expected.",
                             load.path);
    return !corrupt;
}

// Format 4: the trailing checksum. A file that needs one and has none, or
// whose checksum differs, asks the user; Cancel declines it.
void checkTrailer(FILE* file, const LoadContext& load, LoadOutcome& outcome)
{
    // Whatever follows the last row line is the trailer, so this must run after readLineRows has
    // consumed exactly the promised rows.
    std::string trailer;
    bool present = readLine(file, trailer, 0) && !trailer.empty();
    if (!load.trailerRequired)
        return;
    int answer = ACTIONBUTTON_OK;
    if (!present) {
        answer = errorMsg_logMessageV(MSGBOX_INPUT_OKCANCEL, MSGBOX_ICON_Critical, 1,
                                      u"WARNING: The dictionary file:\n\n'%s'\n\nhas not been certified since it "
                                      u"was exported:\n\n%s.\n\nand may have been manually altered since this "
                                      u"time.\n\n%s",
                                      load.path, load.modified.c_str(), QUESTION);
        // Set whatever the user answers: a file accepted with OK is pasted, but the caller still
        // learns that it was not complete.
        outcome.partial = true;
    } else {
        unsigned long stored = std::strtoul(trailer.c_str(), nullptr, 16);
        if (stored != 0 && UInt32(stored) != load.runningCrc) {
            answer = errorMsg_logMessageV(MSGBOX_INPUT_OKCANCEL, MSGBOX_ICON_Critical, 1,
                                          u"WARNING: The dictionary file:\n\n'%s'\n\nhas been tampered with since "
                                          u"it was last properly exported:\n\n%s\n\n%s",
                                          load.path, load.modified.c_str(), QUESTION);
            outcome.partial = true;
        }
    }
    // answer starts as OK, so a file that raised no question is kept; only Cancel drops the tree.
    if (answer == ACTIONBUTTON_CANCEL)
        outcome.keep = false;
}

// True when every text field of a stored settings body ends inside its
// field. A raw record is taken as it stands, and every reader of its texts
// relies on their terminators: a text that runs to the end of its field was
// not written in this layout.
bool textFieldsEnd(const TLLIB_SYMBOLOGYDIALOG& s)
{
    const ELEMENT_SYMBOLOGY& y = s.symbology;
    const std::span<const char> fields[] = {s.name,
                                            s.description,
                                            s.keyin,
                                            s.placeKeyin,
                                            s.levelRange,
                                            s.colourRange,
                                            s.weightRange,
                                            s.lineStyleRange,
                                            s.cellScaleXRange,
                                            s.cellScaleYRange,
                                            s.cellScaleZRange,
                                            s.fontRange,
                                            s.textWidthRange,
                                            s.textHeightRange,
                                            s.textStyleRange,
                                            s.dimStyleRange,
                                            s.cellSelectorFile,
                                            s.textFavourite,
                                            s.postPlaceText,
                                            s.resetText,
                                            y.levelName,
                                            y.lineStyle,
                                            y.elmTypeName,
                                            y.cellName,
                                            y.cellLibrary,
                                            y.cellDataFields,
                                            y.fontName,
                                            y.textStyle,
                                            y.textString,
                                            y.dimStyle,
                                            y.dimExtLineStyle,
                                            y.dimTermStyle,
                                            y.dimArrow.symbolCell,
                                            y.dimStroke.symbolCell,
                                            y.dimOrigin.symbolCell,
                                            y.dimDot.symbolCell,
                                            y.dimNote.symbolCell,
                                            y.dimFont,
                                            y.patternCell,
                                            y.hatchStyle,
                                            y.modelName,
                                            y.tagSets,
                                            y.tagDefinitions,
                                            y.tagMacro,
                                            y.tagFeature,
                                            y.tagValues,
                                            y.tagSymbology,
                                            y.itemProperties};
    // Each span carries the size of its array, so the search for a zero byte stays inside the
    // field. An empty text passes with its zero in the first place. A text field added to the
    // record has to be added to the list too, or its terminator goes unchecked.
    for (std::span<const char> field : fields)
        if (!std::memchr(field.data(), 0, field.size()))
            return false;
    return true;
}

// Formats 2 and 3: raw records of the stored size (checkFormat), each read
// into a zeroed record of this build's size. Only the body, the flags and
// the parent id of a stored record are taken (its links and id are the
// writer's). A file that ends early asks whether to keep the
// records read so far. False (reported as an unknown format) for a record
// whose texts do not end inside their fields.
bool readRawRecords(FILE* file, const Header& header, const TChar* path, TLLIB_SYMBOLOGYFEATURE* tree,
                    LoadOutcome& outcome)
{
    FeatureRecordPtr stored(feature_allocRecord());
    // No larger than the record: readHeader limits it and checkFormat admits only the current size
    // or a known older one, which also rules out zero and negative values.
    const size_t recordSize = size_t(header.columnsOrRecordSize);
    for (int i = 0; stored && i < header.rowCount; ++i) {
        // Cleared for each record, because an older, shorter one would otherwise keep the tail of
        // the record before it.
        std::memset(stored.get(), 0, sizeof(TLLIB_SYMBOLOGYFEATURE));
        if (std::fread(stored.get(), 1, recordSize, file) != recordSize) {
            outcome.partial = true;
            int answer = errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Warning, 1,
                                              u"WARNING: File\n'%s'\nappears to be corrupt. It contains less data "
                                              u"than expected.\n\nContinue loading ?",
                                              path);
            if (answer == ACTIONBUTTON_CANCEL)
                outcome.keep = false;
            // True even after Cancel: the question has been asked, and keep tells the caller not
            // to paste. False would stand for a file that cannot be read at all.
            return true;
        }
        // Has to come before the two calls below, which are the first to use the record's texts.
        if (!textFieldsEnd(stored->settings)) {
            reportUnknownFormat(header);
            return false;
        }
        featureKeyin_getKeyinFromDialog(&stored->settings, stored->settings.keyin);
        feature_addNew(tree, &stored->settings, stored->parentId, stored->flags);
        // Renumbered after each record and not once at the end, since the stored ids are not taken
        // and the next record is placed by a parent id.
        featureTable_addListIds(tree);
    }
    return true;
}

// Opens, checks and reads the dictionary into a new tree named after the
// file; null (reported, unless below the minimum version) when it is not
// read. The file is closed when this returns.
TreePtr readDictionary(const TChar* path, const int minimum[3], const TChar* processDecimal, LocaleGuard& locale,
                       LoadOutcome& outcome)
{
    FilePtr file(tlFile_fopen(path, u"rb"));
    if (!file) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1, u"ERROR: Couldn't find Feature Dictionary:\n '%s'",
                             path);
        return nullptr;
    }
    Header header;
    if (!readHeader(file.get(), header)) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                             u"ERROR: File:\n '%s'\nis not a valid Trelvamond dictionary file.", path);
        return nullptr;
    }
    // The file's code page is put in force before its texts are converted. The guard belongs to
    // the caller, so the setting also lasts through the paste.
    locale.use(header.codepage);
    LoadContext load;
    load.path = path;
    std::u16string storeDecimal = tlConv_fromNarrow(header.decimal);
    // Only the first characters are compared. A file with "," in a process with "." sets both
    // pointers; equal or unknown separators leave them null, and the row reader gets no pair to
    // convert between.
    if (!storeDecimal.empty() && processDecimal[0] && storeDecimal[0] != processDecimal[0]) {
        load.storeDecimal = storeDecimal.c_str();
        load.processDecimal = processDecimal;
    }
    // The header check comes first, so a file below the minimum version is refused silently,
    // without a format message.
    if (!checkHeader(header, minimum, load) || !checkFormat(header, path))
        return nullptr;

    std::u16string tableName = tlConv_fromNarrow(dictionaryName(path));
    TreePtr tree(featureTable_createList(tableName.c_str()));
    if (!tree)
        return nullptr;
    if (header.format == 4) {
        if (!readLineRows(file.get(), header, load, tree.get()))
            return nullptr;
        checkTrailer(file.get(), load, outcome);
    } else if (!readRawRecords(file.get(), header, path, tree.get(), outcome))
        return nullptr;
    return tree;
}

// Renumbers the tree and pastes its top-level features into the target.
int pasteTree(TLLIB_SYMBOLOGYFEATURE* target, TreePtr tree, int pasteId)
{
    featureTable_addListIds(tree.get());
    TLLIB_SYMBOLOGYFEATURE* chain = tree->firstChild;
    // Detached so that the temporary tree, destroyed when this function returns, takes only its
    // root with it and not the features being pasted.
    tree->firstChild = nullptr;
    // The top-level features still point at the temporary root, which is about to be destroyed.
    for (TLLIB_SYMBOLOGYFEATURE* entry = chain; entry; entry = entry->next)
        entry->parent = nullptr;
    // An empty dictionary has nothing to paste and counts as loaded.
    int status = chain ? feature_pasteChainById(target, chain, pasteId, 12, false) : TLLIB_SUCCESS;
    return status == TLLIB_SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}
}  // namespace

// Loads in two stages, reading into a temporary tree and then pasting, so the target is untouched
// until the whole file has been accepted. A declined load returns success with nothing pasted;
// declinedOrPartial is how the caller tells it from a complete one.
int fDict_loadDictionaryEx(TLLIB_SYMBOLOGYFEATURE* target, int pasteId, const TChar* path, int minMajor, int minMinor,
                           int minBuild, bool* declinedOrPartial)
{
    if (declinedOrPartial)
        *declinedOrPartial = false;
    if (!target || !path)
        return TLLIB_ERROR;
    // Made before the file is opened and destroyed after the paste, so the caller's locale is back
    // on each return.
    LocaleGuard locale;
    TChar processDecimal[8] = {};
    tlMisc_getLocaleDecimalSeparator(processDecimal);
    const int minimum[3] = {minMajor, minMinor, minBuild};
    LoadOutcome outcome;
    TreePtr tree = readDictionary(path, minimum, processDecimal, locale, outcome);
    if (!tree)
        return TLLIB_ERROR;
    if (declinedOrPartial)
        *declinedOrPartial = outcome.partial || !outcome.keep;
    if (!outcome.keep)
        return TLLIB_SUCCESS;
    return pasteTree(target, std::move(tree), pasteId);
}

// ---- the cache ------------------------------------------------------------------------------------
namespace {
// The returned pointer is that of holder's text, so holder must outlive its use and stay
// unchanged.
const TChar* currentDiscipline(std::u16string& holder)
{
    holder = tlConv_fromNarrow(gSettings.Discipline);
    return holder.c_str();
}
}  // namespace

int fDict_loadCacheFile(TLLIB_SYMBOLOGYFEATURE* target, const TChar* database, const TChar* tableName)
{
    if (!target || !tableName)
        return TLLIB_ERROR;
    std::u16string discipline;
    std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA);
    TChar path[512] = {};
    if (fDict_getCachePath(path, standard.c_str(), database, currentDiscipline(discipline), gSettings.storageMode,
                           tableName, u"DICT", false) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // The minimum is 8.1.36: a cache file from an earlier product version gives an error without a
    // message. This build writes 8.01.77, read as 8.1.77, which passes.
    return fDict_loadDictionary(target, 0, path, 8, 1, 36);
}

int fDict_saveCacheFile(const FEATURE_TABLE_INFO* info, const TChar* database)
{
    if (!info)
        return TLLIB_ERROR;
    // Only the struct is copied. Its root pointer still leads to the live tree, so changes made
    // through it below are changes to that tree.
    FEATURE_TABLE_INFO copy = *info;
    std::u16string name = tlConv_fromNarrow(info->cShortNameA);
    // Without a root of its own, the table is looked up by its short name in the loaded tables.
    if (!copy.root && gSettings.featureTableRoot)
        copy.root = featureTable_findByTableName(gSettings.featureTableRoot, name.c_str(), false);
    if (!copy.root) {
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, 1, u"%s", u"WARNING: No feature table data to save.");
        return TLLIB_ERROR;
    }
    std::u16string discipline;
    std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA);
    TChar path[512] = {};
    fDict_getCachePath(path, standard.c_str(), database, currentDiscipline(discipline), gSettings.storageMode,
                       name.c_str(), u"DICT", true);
    // The path itself shows whether one could be built: it was zeroed above and stays empty when
    // nothing was put into it.
    if (!path[0])
        return TLLIB_ERROR;
    // The copy is of the table alone: its following tables are detached for
    // the write.
    TLLIB_SYMBOLOGYFEATURE* next = copy.root->next;
    copy.root->next = nullptr;
    int status = fDict_saveDictionary(&copy, path, gSettings.cCompanyA, FDICT_FORMAT);
    // Put back before the status is returned, for a failed save as well; otherwise the tables
    // after this one would be lost from the live list.
    copy.root->next = next;
    return status;
}

// Both outputs are first set to a placeholder, which then stands on each error return, so a caller
// may show them without looking at the status. The buffers need 128 bytes.
int fileDict_getCacheDates(char* created, char* modified, const char* database, const char* discipline,
                           const char* tableName)
{
    constexpr const char* NO_CACHE = "[Cache file not found]";
    if (created)
        tlString_copyNA(created, NO_CACHE, 127);
    if (modified)
        tlString_copyNA(modified, NO_CACHE, 127);
    if (!tableName)
        return TLLIB_ERROR;
    std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA);
    std::u16string db = tlConv_fromNarrow(database);
    std::u16string disc = tlConv_fromNarrow(discipline);
    std::u16string table = tlConv_fromNarrow(tableName);
    TChar path[512] = {};
    if (fDict_getCachePath(path, standard.c_str(), db.c_str(), disc.c_str(), gSettings.storageMode, table.c_str(),
                           u"DICT", false) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    char c[128] = {}, m[128] = {};
    if (fDict_getFileInfo(path, nullptr, c, m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    if (created)
        tlString_copyNA(created, c, 127);
    if (modified)
        tlString_copyNA(modified, m, 127);
    return TLLIB_SUCCESS;
}

// ---- row descriptors ---------------------------------------------------------------------------
int fDict_allocSqlData(MS_sqlda* row, int n)
{
    if (!row || n <= 0)
        return TLLIB_ERROR;
    // Zeroed before the allocations, so that when one of them fails the others can be released
    // through the normal free function.
    std::memset(row, 0, sizeof(*row));
    // Stored in 16 bits, so n has to fit there; the index checks of the string setters rely on
    // this value.
    row->numColumns = Int16(n);
    row->name = static_cast<WChar**>(dlmSystem_mdlCalloc(size_t(n), sizeof(WChar*)));
    row->value = static_cast<WChar**>(dlmSystem_mdlCalloc(size_t(n), sizeof(WChar*)));
    row->type = static_cast<Int16*>(dlmSystem_mdlCalloc(size_t(n), sizeof(Int16)));
    row->length = static_cast<Int16*>(dlmSystem_mdlCalloc(size_t(n), sizeof(Int16)));
    row->scale = static_cast<Int16*>(dlmSystem_mdlCalloc(size_t(n), sizeof(Int16)));
    row->precision = static_cast<Int16*>(dlmSystem_mdlCalloc(size_t(n), sizeof(Int16)));
    row->nullable = static_cast<Int16*>(dlmSystem_mdlCalloc(size_t(n), sizeof(Int16)));
    if (!row->name || !row->value || !row->type || !row->length || !row->scale || !row->precision || !row->nullable) {
        fDict_freeSqlData(row, false);
        return TLLIB_ERROR;
    }
    return TLLIB_SUCCESS;
}

// Stores the two pointers without copying. The caller keeps the strings alive while the row is
// used and releases the row with freeStrings false.
int fDict_setSqlString(MS_sqlda* row, const TChar* name, const TChar* value, int i)
{
    if (!row || !row->name || i < 0 || i >= row->numColumns)
        return TLLIB_ERROR;
    row->name[i] = const_cast<WChar*>(name);
    row->value[i] = const_cast<WChar*>(value);
    row->type[i] = 1;  // set
    size_t length = 0;
    while (value && value[length])
        ++length;
    // Counted in characters without the terminator and held at 32767, the most the field can take;
    // a null value counts as 0.
    row->length[i] = Int16(length > 32767 ? 32767 : length);
    return TLLIB_SUCCESS;
}

// The owning counterpart of fDict_setSqlString: the row gets its own copies, released by
// fDict_freeSqlData with freeStrings true. The two setters must not be mixed in one row, since
// this one frees what the slot held, and a borrowed pointer may not be freed.
int fDict_allocSqlString(MS_sqlda* row, const TChar* name, const TChar* value, int i)
{
    auto copy = [](const TChar* text) -> WChar* {
        if (!text)
            return nullptr;
        size_t length = 0;
        while (text[length])
            ++length;
        // calloc provides the terminator through the extra zeroed place, and it pairs with
        // std::free, while the arrays of the row come from the host's allocator.
        WChar* out = static_cast<WChar*>(std::calloc(length + 1, sizeof(WChar)));
        if (out)
            std::memcpy(out, text, length * sizeof(WChar));
        return out;
    };
    // Checked before anything is copied, so a refused call leaves no copies behind.
    if (!row || !row->name || i < 0 || i >= row->numColumns)
        return TLLIB_ERROR;
    std::free(row->name[i]);
    std::free(row->value[i]);
    return fDict_setSqlString(row, copy(name), copy(value), i);
}

int fDict_freeSqlData(MS_sqlda* row, bool freeStrings)
{
    if (!row)
        return TLLIB_ERROR;
    // The strings go first, as their pointers are reached through the arrays released below.
    if (freeStrings)
        for (int i = 0; i < row->numColumns; ++i) {
            if (row->name)
                std::free(row->name[i]);
            if (row->value)
                std::free(row->value[i]);
        }
    dlmSystem_mdlFree(row->name);
    dlmSystem_mdlFree(row->value);
    dlmSystem_mdlFree(row->type);
    dlmSystem_mdlFree(row->length);
    dlmSystem_mdlFree(row->scale);
    dlmSystem_mdlFree(row->precision);
    dlmSystem_mdlFree(row->nullable);
    // Leaves no columns and null arrays, so the string setters refuse the row until it is
    // allocated again.
    std::memset(row, 0, sizeof(*row));
    return TLLIB_SUCCESS;
}

// ---- dictionary versions ----------------------------------------------------------------------
int fDict_buildDictVersion(char* text, int major, int minor)
{
    if (!text)
        return TLLIB_ERROR;
    // The caller's buffer must hold 64 bytes; 3 and 7 give "3.7".
    std::snprintf(text, 64, "%d.%d", major, minor);
    return TLLIB_SUCCESS;
}

// Reads "2.15" as 2 and 15: the minor part is a whole number, not a fraction. A part that is
// missing leaves its output untouched, so callers preset both, with 0 for a default or -1 to
// notice the gap.
int fDict_splitDictVersion(const char* text, int* major, int* minor)
{
    if (!text || !major || !minor)
        return TLLIB_ERROR;
    auto number = [](const char*& p, int& out) {
        while (*p == ' ')
            ++p;
        bool negative = *p == '-';
        if (negative)
            ++p;
        if (*p < '0' || *p > '9')
            return;
        long value = 0;
        while (*p >= '0' && *p <= '9') {
            // Digits are taken only while the value is below a million, so it stays within seven
            // digits and cannot overflow: "12345678" gives 1234567. The remaining digits are still
            // stepped over.
            if (value < 1000000)
                value = value * 10 + (*p - '0');
            ++p;
        }
        out = int(negative ? -value : value);
    };
    const char* p = text;
    number(p, *major);
    const char* dot = std::strchr(text, '.');
    const char* newline = std::strchr(text, '\n');
    // A dot after the first line feed belongs to other text and is not taken as the start of the
    // minor part.
    if (dot && (!newline || dot < newline)) {
        p = dot + 1;
        number(p, *minor);
    }
    return TLLIB_SUCCESS;
}

// ---- the manager's name list ----------------------------------------------------------------
int fileDict_getSingleTableInfoA(FEATURE_TABLE_INFO* info, const char* tableName, const char* disciplineName)
{
    if (!info || !tableName || !disciplineName)
        return TLLIB_ERROR;
    TChar folder[256] = {};
    disciplines_getActiveDir(folder, gSettings.config.sDisciplinesDir, tlConv_fromNarrow(disciplineName).c_str());
    std::u16string name = tlConv_fromNarrow(tableName);
    TChar path[768] = {};
    tlFile_buildName(path, nullptr, folder, name.c_str(), u"dict");
    int rows = 0;
    char vornex[64] = {};
    char decimal[8] = {};
    // The result is not looked at. When the file cannot be read, the row count is 0 and the flag
    // false, while the texts in info stay as the caller passed them.
    fDict_getFileInfo(path, info->cDescrA, info->cCreatedA, info->cModifiedA, nullptr, nullptr, nullptr, &rows,
                      info->cVersionA, vornex, info->cCodePageA, decimal, nullptr);
    tlString_copyNA(info->cDecimalA, decimal, sizeof(info->cDecimalA) - 1);
    info->iNumFeatures = rows;
    if (tlStringMatch_findAStringI(vornex, "TRUE")) {
        info->iIsVORNEX = 1;
        tlString_copyNA(info->cIsVORNEXA, "VORNEX=True", 63);
    } else {
        info->iIsVORNEX = 0;
        tlString_copyNA(info->cIsVORNEXA, "VORNEX=False", 63);
    }
    int major = 0, minor = 0;
    // A version text without numbers leaves the two zeros, so info gets 0 and 0.
    fDict_splitDictVersion(info->cVersionA, &major, &minor);
    info->iMajorVersion = major;
    info->iMinorVersion = minor;
    char created[128] = {};
    char cacheModified[128] = {};
    fileDict_getCacheDates(created, cacheModified, gSettings.cDatabaseNameA, disciplineName, tableName);
    tlString_copyNA(info->cCacheCreatedA, cacheModified, sizeof(info->cCacheCreatedA) - 1);
    return TLLIB_SUCCESS;
}

// Reads the header of both tables for each comparison, and their cache headers too, so sorting a
// long list opens many files. The structs start zeroed: a table without a readable description
// compares as empty and sorts first. The order is by byte value, so case counts.
int fileDict_compareTableDescriptions(const WChar* a, const Int64*, const WChar* b, const Int64*)
{
    if (!a || !b)
        return 0;
    FEATURE_TABLE_INFO first{}, second{};
    std::string nameA = tlConv_toNarrow(a), nameB = tlConv_toNarrow(b);
    fileDict_getSingleTableInfoA(&first, nameA.c_str(), gSettings.Discipline);
    fileDict_getSingleTableInfoA(&second, nameB.c_str(), gSettings.Discipline);
    return std::strcmp(first.cDescrA, second.cDescrA);
}

int fileDict_compareTableNames(const WChar* a, const Int64*, const WChar* b, const Int64*)
{
    if (!a || !b)
        return 0;
    return tlTChar_strcmp(a, b);
}

int fDict_copyFilesToSLP(StringList* list, const char* locked, const char* branded, const char* excluded,
                         bool byDescription, const TChar* disciplinesDir, const TChar* disciplineName)
{
    if (!list)
        return TLLIB_ERROR;
    TChar folder[256] = {};
    // A discipline without a folder is no error; the list just gets no names.
    if (disciplines_getActiveDir(folder, disciplinesDir, disciplineName) != TLLIB_SUCCESS || !folder[0])
        return TLLIB_SUCCESS;
    TChar spec[512] = {};
    tlFile_buildName(spec, nullptr, folder, u"*", u"dict");
    findfileinfo* records = nullptr;
    int found = 0;
    tlFile_findFiles(&records, &found, spec, 0);
    int status = TLLIB_SUCCESS;
    // Stops at the first name that cannot be inserted, and that status is returned with the names
    // added so far left in the list, unsorted.
    for (int i = 0; i < found && status == TLLIB_SUCCESS; ++i) {
        TChar name[256] = {};
        tlFile_parseName(records[i].name, nullptr, nullptr, name, nullptr);
        std::string nameA = tlConv_toNarrow(name);
        if (strcasecmp(nameA.c_str(), "Suggested_Features") == 0)
            continue;
        // The exclusion list may be separated by commas or semicolons.
        if (excluded && tlStringAsList_isMemberA(excluded, nameA.c_str(), ",;", " ", true))
            continue;
        status = ftm_insertTableName(list, name, locked, branded);
    }
    // Released before the status is tested, so the error return frees the search result as well.
    dlmSystem_mdlFree(records);
    if (status != TLLIB_SUCCESS)
        return status;
    if (mdlStringList_size(list) > 1)
        mdlStringList_sortByColumn(list, 1, 0,
                                   byDescription ? fileDict_compareTableDescriptions : fileDict_compareTableNames);
    return TLLIB_SUCCESS;
}
