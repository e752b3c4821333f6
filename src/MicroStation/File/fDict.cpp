// fDict: feature dictionary files and their cache copies.
#include "fDict.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "feature.h"
#include "featureTable.h"
#include "tlFile.h"
#include "tlString.h"

namespace
{
// One parsed file header, filled by readHeader and used both by the query for file details and by
// the loader. The meaning of columnsOrRecordSize depends on format: formats 2 and 3 use it as the
// byte size of a stored record, format 4 as a column count that shifts the position of later
// header lines.
struct Header
{
    std::string line1;
    int format = 0;
    std::vector<std::string> lines;   // header text lines
    int checksum = 0;
    int32_t columnsOrRecordSize = 0;
    int32_t rowCount = 0;
};

// Characters beyond the limit are dropped but still consumed, so the next call starts on the next
// line. A last line without a newline counts as read; false means that nothing was left.
bool readLine(FILE* file, std::string& line, size_t limit)
{
    line.clear();
    int c;
    while ((c = std::fgetc(file)) != EOF)
    {
        if (c == '\n')
            break;
        if (line.size() < limit)
            line.push_back(char(c));
    }
    if (c == EOF && line.empty())
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// Leaves the file positioned on the first row, so the loader can go on reading from the same
// handle. A first line ending in "V3;5" gives format 3 and five further lines: four are kept as
// text and the fifth becomes the checksum.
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
    size_t semicolon = header.line1.rfind(';');
    if (semicolon == std::string::npos)
        return false;
    int count = std::atoi(header.line1.c_str() + semicolon + 1);
    std::string line;
    for (int i = 0; i < count; ++i)
    {
        if (!readLine(file, line, 4096))
            return false;
        if (i + 1 < count)
            header.lines.push_back(line);
        else
            header.checksum = std::atoi(line.c_str());
    }
    if (header.format >= 2 && header.format <= 4)
    {
        // Two little-endian 32-bit values follow the text directly: bytes 2C 01 00 00 give 300.
        // The top byte is widened to unsigned first so that its shift cannot run into the sign bit
        // of an int.
        unsigned char raw[8];
        if (std::fread(raw, 1, 8, file) != 8)
            return false;
        header.columnsOrRecordSize = int32_t(raw[0] | raw[1] << 8 | raw[2] << 16 | uint32_t(raw[3]) << 24);
        header.rowCount = int32_t(raw[4] | raw[5] << 8 | raw[6] << 16 | uint32_t(raw[7]) << 24);
        if (header.columnsOrRecordSize > int32_t(sizeof(TLLIB_SYMBOLOGYFEATURE)))
            return false;
    }
    return true;
}

// A null destination means the caller does not want the value; a line the header lacks gives an
// empty string.
void copyOut(char* out, const std::vector<std::string>& lines, size_t index, int size)
{
    if (out)
        tlString_copyNA(out, index < lines.size() ? lines[index].c_str() : "", size - 1);
}
}  // namespace

int fDict_getFileInfo(const TChar* path, char* description, char* created, char* modified, char* line1,
                      int* format, int* headerLines, int* rowCount, char* version, char* vornexFlag,
                      char* codepage, char* decimal, int* headerChecksum)
{
    // Set before the file is opened, so the caller has a definite answer even when the call fails.
    if (vornexFlag)
        tlString_copyNA(vornexFlag, "VORNEX=False", 63);
    FILE* file = path ? tlFile_fopen(path, u"rb") : nullptr;
    if (!file)
        return TLLIB_ERROR;
    Header header;
    bool read = readHeader(file, header);
    tlFile_fclose(file);
    if (!read)
        return TLLIB_ERROR;
    copyOut(description, header.lines, 0, 256);
    copyOut(created, header.lines, 1, 128);
    copyOut(modified, header.lines, 2, 128);
    if (line1)
        tlString_copyNA(line1, header.line1.c_str(), 255);
    if (format)
        *format = header.format;
    if (headerLines)
        *headerLines = int(header.lines.size());
    if (rowCount)
        *rowCount = header.rowCount;
    if (headerChecksum)
        *headerChecksum = header.checksum;
    // The fixed lines come after one line per column plus four others. With 10 columns the version
    // is at index 14 and the flags at 15, so at least 15 lines are needed here and 16 below.
    if (header.format == 4 && header.lines.size() > size_t(header.columnsOrRecordSize) + 4)
    {
        copyOut(version, header.lines, size_t(header.columnsOrRecordSize) + 4, 64);
        if (header.lines.size() > size_t(header.columnsOrRecordSize) + 5)
        {
            std::string flags = header.lines[size_t(header.columnsOrRecordSize) + 5];
            std::string flag = flags.substr(0, flags.find(';'));
            if (vornexFlag && (strcasecmp(flag.c_str(), "TRUE") == 0 || strncasecmp(flag.c_str(), "VORNEX=TRUE", 11) == 0))
                tlString_copyNA(vornexFlag, flag.c_str(), 13);
            // In "TRUE;codepage=1252;decimal=," the key is found at 5, the value starts at 14 and
            // the next semicolon is at 18, giving length 18 - 5 - 9 = 4. Without a closing
            // semicolon the length becomes huge and substr stops at the end of the line.
            size_t at = flags.find("codepage=");
            if (codepage && at != std::string::npos)
                tlString_copyNA(codepage, flags.substr(at + 9, flags.find(';', at) - at - 9).c_str(), 63);
            at = flags.find("decimal=");
            if (decimal && at != std::string::npos)
                tlString_copyNA(decimal, flags.substr(at + 8, flags.find(';', at) - at - 8).c_str(), 7);
        }
    }
    return (description || created || modified) ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Rows are first gathered in a temporary list and then pasted below pasteId in one step, so the
// target is untouched until reading has ended.
int fDict_loadDictionary(TLLIB_SYMBOLOGYFEATURE* target, int pasteId, const TChar* path, int minMajor,
                         int minMinor, int minBuild)
{
    if (!target || !path)
        return TLLIB_ERROR;
    FILE* file = tlFile_fopen(path, u"rb");
    if (!file)
        return TLLIB_ERROR;
    Header header;
    if (!readHeader(file, header) || header.format < 2 || header.format > 4)
    {
        tlFile_fclose(file);
        return TLLIB_ERROR;
    }
    if (header.format == 4)
    {
        // The text rows of format 4 are not read yet: only an empty table loads.
        tlFile_fclose(file);
        return header.rowCount == 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
    }
    TChar name[256] = {};
    tlFile_parseName(path, nullptr, nullptr, name, nullptr);
    TLLIB_SYMBOLOGYFEATURE* tree = featureTable_createList(name);
    if (!tree)
    {
        tlFile_fclose(file);
        return TLLIB_ERROR;
    }
    std::vector<unsigned char> buffer(size_t(header.columnsOrRecordSize > 0 ? header.columnsOrRecordSize : 0));
    for (int i = 0; i < header.rowCount && header.columnsOrRecordSize > 0; ++i)
    {
        // A file cut short ends the loop without an error; the rows read so far are still pasted.
        if (std::fread(buffer.data(), 1, buffer.size(), file) != buffer.size())
            break;
        // The bytes are copied over a whole struct, so only a record of exactly that size will do.
        if (buffer.size() != sizeof(TLLIB_SYMBOLOGYFEATURE))
            continue;
        TLLIB_SYMBOLOGYFEATURE stored;
        std::memcpy(&stored, buffer.data(), sizeof(stored));
        // The stored links and id are the writer's: only the body, the flags
        // and the parent id are taken.
        feature_addNew(tree, &stored.settings, stored.parentId, stored.flags);
        // Ids are renewed after every row, before the next row is added by its parent id.
        featureTable_addListIds(tree);
    }
    tlFile_fclose(file);
    featureTable_addListIds(tree);
    TLLIB_SYMBOLOGYFEATURE* chain = tree->firstChild;
    // The chain is detached first, so destroying the temporary list cannot reach the features
    // handed to the paste.
    tree->firstChild = nullptr;
    int status = feature_pasteChainById(target, chain, pasteId, 12, false);
    featureTable_destroyList(&tree);
    return status;
}

int fDict_getCachePath(TChar* out, const TChar* standard, const TChar* database, const TChar* discipline,
                       int storage, const TChar* tableName, const TChar* extension, bool createFolders)
{
    return TLLIB_ERROR;
}

int fDict_loadCacheFile(TLLIB_SYMBOLOGYFEATURE* target, const TChar* database, const TChar* tableName)
{
    return TLLIB_ERROR;
}

int fDict_saveCacheFile(const FEATURE_TABLE_INFO* info, const TChar* database)
{
    return TLLIB_ERROR;
}
