// comSymbMatchCell: cell tests and the cell-library cache.
#include "comSymbMatchCell.h"
#include "comSymbMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "comSymbRead.h"
#include "dlmSystem.h"
#include "featureCache.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlCellLibrary.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFile.h"
#include "mdlModelItem.h"
#include "mdlModelIterator.h"
#include "mdlText.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlMath.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"
#include "tlStringTruncate.h"
#include "tlTChar.h"
#include "tlTCharPath.h"

namespace fs = std::filesystem;

namespace {
constexpr int LOG_LEVEL = 2;
// The last argument of the token calls that read a library entry or a cell name. The buffers
// passed along are sized one unit larger, so raising a limit needs no other change as long as each
// buffer is built from its constant.
constexpr int LIBRARY_ENTRY_LIMIT = 255;
constexpr int CACHE_NAME_LIMIT = 511;
constexpr size_t CACHE_BASE_LIMIT = 252;
// Cell count from which a build shows a completion bar: a library of 50 cells is built without
// one, a library of 51 with one.
constexpr int PROGRESS_FROM = 51;
constexpr UInt32 FLAGS_WITHOUT_HEADER = 1328;    // what caches without ChecksumFlags were built with
constexpr UInt32 CLEAR_BY_ATTRIBUTE_ID = 22224;  // the default linkage that marks watermark dependents
const TChar* const CACHE_EXTENSION = u"CELCache";

// Folds A to Z only and leaves other letters as they are. Paths and file names are compared
// through it, so two spellings of a path that differ in the case of an accented letter count as
// different paths.
std::u16string lower(std::u16string text)
{
    for (TChar& c : text)
        if (c >= u'A' && c <= u'Z')
            c = TChar(c + 32);
    return text;
}

// Turns the flag structure into one number, so that the options can be compared at once and
// written to the header as ChecksumFlags. The bit layout of the structure is thereby part of the
// cache format: moving a flag changes the meaning of caches already on disk.
UInt32 flagsWord(const TLLIB_CHECKSUMFLAGS& flags)
{
    UInt32 word = 0;
    std::memcpy(&word, &flags, sizeof(word));
    return word;
}

// The cell checksum options of a cache: tags left out, data-field lengths
// counted for a request that counts data fields.
TLLIB_CHECKSUMOPTIONS cellChecksumOptions(bool dataFields)
{
    TLLIB_CHECKSUMOPTIONS options;
    comSymb_getCellChecksumOptions(&options, true, dataFields);
    return options;
}

// Writes the ids as decimal numbers joined by "-", for example "22224-17", the form optionsOf
// parses back. A comma could not serve as the joint because it separates the header's items. Both
// directions stop at an id of 0, so a 0 inside the array ends the list.
std::u16string attributeIdsText(const TLLIB_CHECKSUMOPTIONS& options)
{
    std::u16string text;
    for (UInt32 i = 0; i < options.numAttributeIds && options.attributeIds[i]; ++i) {
        if (!text.empty())
            text += u'-';
        text += tlConv_fromNarrow(std::to_string(options.attributeIds[i]).c_str());
    }
    return text;
}

// The values a cache line holds for one cell.
struct CellValues
{
    // The member order matters: readCache fills the structure from a braced list in the order
    // geometry, levels, time, texts, components, which is also the order of the values in a cache
    // line. lastModified is in milliseconds, as timeText divides it by 1000 to get seconds.
    UInt32 geometry = 0;
    UInt32 levels = 0;
    double lastModified = 0.0;
    UInt32 fieldTexts = 0;
    UInt32 components = 0;
};

// Counts text elements that hold at least one data field, not the fields themselves: a text with
// three fields adds 1. It adds to the caller's count without clearing it, which lets the recursion
// share one counter; the caller has to start it at 0.
void countDataFieldTexts(MSElementDescr* descriptor, UInt32* count)
{
    for (MSElementDescr* d = descriptor; d; d = d->h.next) {
        if (mdlElement_getType(&d->el) == ELMTYPE_Text) {
            TextEDParam ed{};
            if (mdlText_extract(nullptr, 0, nullptr, nullptr, nullptr, nullptr, &ed, &d->el) == SUCCESS &&
                ed.numEDFields > 0)
                ++*count;
            // The extraction may hand back a field array, which belongs to this code from then on.
            // The release stands outside the test above so that the array is also freed when the
            // extraction fails or reports no fields.
            if (ed.edField)
                dlmSystem_mdlFree(ed.edField);
        }
        // Nested headers carry their elements below firstComponent, so the walk goes down one
        // level before it moves on to the next sibling.
        if (d->h.isHeader)
            countDataFieldTexts(d->h.firstComponent, count);
    }
}

// The checksums and counts of a library cell that a cache line holds: the
// level and geometry checksums under the options, the header's
// last-modified time and component count, the texts with fields.
CellValues cellValuesOf(MSElementDescr* cell, const TLLIB_CHECKSUMOPTIONS& options, DgnModelRef* model,
                        FILE* levelLog = nullptr, FILE* geometryLog = nullptr)
{
    CellValues values;
    comSymb_getCellChecksums(&values.levels, &values.geometry, cell, model, options, true, levelLog, geometryLog);
    values.lastModified = cell->el.ehdr.lastModified;
    values.components = cell->el.complexHdr.numComponents;
    // The count starts at the first component rather than at the cell itself, since the walk
    // follows the next pointers and would otherwise also run through whatever is chained behind
    // the cell.
    countDataFieldTexts(cell->h.firstComponent, &values.fieldTexts);
    return values;
}

constexpr size_t HASH_NAME_WIDTH = 35;
constexpr size_t HASH_NAME_LIMIT = 128;

// A hash log of the cache build at log level 2: "<prefix>_<cell>.log", the
// name made safe for a file name and cut, or "<prefix>.log" for an empty or
// very long name.
FILE* openHashLog(const char16_t* prefix, const std::u16string& cellName)
{
    // Prefix and cell name are cut together, so a longer prefix leaves less room for the name, and
    // cells whose names begin alike can end up with the same log name. The replacement of
    // characters also runs over the prefix, which holds none of them.
    std::u16string name(prefix);
    if (!cellName.empty() && cellName.size() < HASH_NAME_LIMIT) {
        name += u"_" + cellName;
        for (TChar& c : name)
            if (std::u16string(u"\\/:*?\"<>| ").find(c) != std::u16string::npos)
                c = u'_';
        name = tlConv_cutAt(name, HASH_NAME_WIDTH);
    }
    name += u".log";
    return generalLog_openFile(LOG_LEVEL, name.c_str());
}

// The library's file-information values (the packed date and time and the
// size); false when the file cannot be found.
struct FileStamp
{
    UInt32 date = 0;
    UInt32 time = 0;
    UInt64 size = 0;
};
bool stampOf(const std::u16string& path, FileStamp* stamp)
{
    // On failure the stamp keeps its former values, so callers have to test the result before they
    // use it.
    findfileinfo info{};
    if (!tlFile_getInfo(path.c_str(), &info))
        return false;
    stamp->date = info.date;
    stamp->time = info.time;
    stamp->size = info.size;
    return true;
}

// A cell name as a cache item: quoted when it holds a comma, a quote or
// blanks at either end.
std::u16string nameItem(const std::u16string& name)
{
    bool force =
        name.find(u'"') != std::u16string::npos || (!name.empty() && (name.front() == u' ' || name.back() == u' '));
    // Room for the worst case: each character doubled, two enclosing quotes and the terminator. A
    // name of 3 characters gets 3 x 2 + 3 = 9 units. The text is then shortened to the length
    // really written.
    std::u16string out(name.size() * 2 + 3, u'\0');
    tlStringToken_formatCSV(out.data(), name.c_str(), u",", nullptr, u"\"", force, int(out.size() - 1));
    out.resize(tlTChar_strlen(out.c_str()));
    return out;
}

// What one look-up asks for, handed unchanged through reading and building. cellName is a wildcard
// pattern judged at level; countFields and stripWatermark have to agree with the header of a cache
// before it is used; without rebuildAllowed no cache file is written.
struct Request
{
    std::u16string cellName;
    TLSTRING_WILDCARD_Level level;
    bool countFields;
    bool stripWatermark;
    bool rebuildAllowed;
};

// The outcome of the search, kept apart from the status codes: a look-up can succeed without
// finding the cell, and a build can find the cell and still fail to write its file.
struct Found
{
    bool found = false;
    CellValues values;
};

// The requested name is the pattern and the library's name the text, so the arguments cannot be
// swapped. An error of the matcher counts as no match here, whereas the name test of the
// comparison lets the element pass in that case.
bool nameMatches(const Request& request, const std::u16string& name)
{
    if (name.empty())
        return false;
    bool matched = false;
    if (tlStringMatch_withWildcards(&matched, request.cellName.c_str(), name.c_str(), request.level, false) !=
        TLLIB_SUCCESS)
        return false;
    return matched;
}

// ---- reading a cache ------------------------------------------------------------------

enum class CacheState
{
    OtherLibrary,  // built for another library path
    // Belongs to this library, or cannot be read well enough to tell, and has to be built anew
    // under the same file name.
    Stale,
    // The cache can be relied on for the answer, which may also be that the library has no such
    // cell; Found tells the two apart.
    Valid,
};

// The name=value items of a cache's first line in file order. Keys are compared with their case,
// the first of two equal keys wins, and a missing key gives null, which lets readCache tell an
// absent value from a 0.
struct Header
{
    std::vector<std::pair<std::u16string, std::u16string>> items;
    const std::u16string* get(const char16_t* key) const
    {
        for (const auto& item : items)
            if (item.first == key)
                return &item.second;
        return nullptr;
    }
};

Header readHeader(const std::u16string& line)
{
    Header header;
    std::u16string member(line.size() + 1, u'\0');
    // The token call returns how many units it used, which moves p on; a return of 0 ends the
    // loop. The buffer is as long as the whole line, so a single item filling the line still fits.
    for (const TChar* p = line.c_str();
         int n = tlStringToken_getTTokenExtN(member.data(), p, nullptr, u"\r\n", nullptr, u",", nullptr, u"\"", 0);
         p += n) {
        std::u16string item(member.c_str());
        // The split is made at the first "=", so a value may itself contain "=", as a library path
        // can. An item without "=" is passed over and does not spoil the rest of the header.
        size_t equals = item.find(u'=');
        if (equals == std::u16string::npos)
            continue;
        std::u16string value = item.substr(equals + 1);
        if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
            value = value.substr(1, value.size() - 2);
        header.items.emplace_back(item.substr(0, equals), value);
    }
    return header;
}

bool readLine(std::FILE* file, std::u16string* line)
{
    char buffer[1024];
    if (!std::fgets(buffer, sizeof(buffer), file))
        return false;
    *line = tlConv_fromNarrow(buffer);
    // Both line-end characters are removed, so a cache with CR LF endings reads the same. Without
    // this the last header value would carry the line end along and the length test on cell lines
    // would be off.
    while (!line->empty() && (line->back() == u'\n' || line->back() == u'\r'))
        line->pop_back();
    return true;
}

// A missing item and a text that is no number both give 0. Where 0 must not pass for a real value,
// as with the library's date, time and size, readCache therefore also asks whether the item is
// there.
UInt64 number(const std::u16string* text)
{
    return text ? std::strtoull(tlConv_toNarrow(*text).c_str(), nullptr, 10) : 0;
}

// The header's checksum options as they were when the cache was built.
TLLIB_CHECKSUMOPTIONS optionsOf(const Header& header, bool dataFields)
{
    TLLIB_CHECKSUMOPTIONS options;
    std::memset(&options, 0, sizeof(options));
    // A header without ChecksumFlags is judged by the fixed word 1328, to which a request that
    // counts data fields adds bit 9: 1328 + 512 = 1840. A ChecksumFlags item replaces the word
    // altogether and the request then has no influence on it.
    UInt32 word = FLAGS_WITHOUT_HEADER;
    if (const std::u16string* flags = header.get(u"ChecksumFlags"))
        word = UInt32(number(flags));
    else if (dataFields)
        word |= 1u << 9;  // biMatchEDFCount
    std::memcpy(&options.flags, &word, sizeof(word));
    if (const std::u16string* ids = header.get(u"ClearModifyOnAttrib")) {
        std::string text = tlConv_toNarrow(*ids);
        // Reads one id, then jumps behind the next dash: "22224-17" gives the two ids 22224 and
        // 17. The loop ends at an id of 0, which is also what a text that is no number yields, at
        // the last id, or when the array is full.
        for (size_t start = 0; start < text.size() && options.numAttributeIds < TLLIB_CHECKSUM_MAXATTRIBUTEIDS;) {
            UInt32 id = UInt32(std::strtoul(text.c_str() + start, nullptr, 10));
            if (id == 0)
                break;
            options.attributeIds[options.numAttributeIds++] = id;
            size_t dash = text.find('-', start);
            if (dash == std::string::npos)
                break;
            start = dash + 1;
        }
    }
    return options;
}

bool sameOptions(const TLLIB_CHECKSUMOPTIONS& a, const TLLIB_CHECKSUMOPTIONS& b)
{
    // The counts are compared before the ids, so the array comparison below runs over the same
    // length on both sides. The ids have to stand in the same order; the same set in another order
    // counts as different options.
    if (flagsWord(a.flags) != flagsWord(b.flags) || a.numAttributeIds != b.numAttributeIds)
        return false;
    return std::equal(a.attributeIds, a.attributeIds + a.numAttributeIds, b.attributeIds);
}

CacheState readCache(const std::u16string& cachePath, const std::u16string& libraryPath, const FileStamp& library,
                     const Request& request, Found* found)
{
    // Decides in steps whether the cache can be used: file present, header readable, same library
    // path, not older than the library, same settings. Only then are the cell lines searched. The
    // order matters, since OtherLibrary makes the caller try the next file, while Stale makes it
    // overwrite this one.
    FileStamp cache;
    if (!stampOf(cachePath, &cache))
        return CacheState::Stale;
    // Equal times count as out of date, because a library saved in the same time unit as the cache
    // may have changed after it was read. The verdict is only stored here and used after the path
    // check, so that an old cache of another library is passed over instead of being replaced.
    bool outOfDate = cache.date < library.date || (cache.date == library.date && library.time >= cache.time);
    std::FILE* file = std::fopen(tlConv_toNarrow(cachePath).c_str(), "r");
    if (!file)
        return CacheState::Stale;
    std::u16string line;
    if (!readLine(file, &line)) {
        std::fclose(file);
        return CacheState::Stale;
    }
    Header header = readHeader(line);
    const std::u16string* libPath = header.get(u"LibPath");
    // Without a usable path the cache cannot be assigned to any library. It is reported as stale,
    // so the look-up takes over its file name rather than leaving it behind.
    if (!libPath || libPath->size() < 9) {
        std::fclose(file);
        return CacheState::Stale;
    }
    if (lower(*libPath) != lower(libraryPath)) {
        generalLog_write(true, LOG_LEVEL, u"Cache '%s' rejected due to lib path/name differing: '%s' vs '%s'\n",
                         cachePath.c_str(), libPath->c_str(), libraryPath.c_str());
        std::fclose(file);
        return CacheState::OtherLibrary;
    }
    if (outOfDate) {
        generalLog_write(true, LOG_LEVEL, u"Cell lib '%s' updated since cache was made. ", libraryPath.c_str());
        std::fclose(file);
        return CacheState::Stale;
    }
    const std::u16string* sdk = header.get(u"SDKVersion");
    // The settings the cache was built with have to equal those of this request, since checksums
    // made under other options cannot be compared. The library's date, time and size must be
    // exactly those recorded, which also catches a library replaced by an older copy. A missing
    // StripWM reads as 0, that is, as not stripped.
    bool valid = number(header.get(u"StripWM")) == (request.stripWatermark ? 1u : 0u) && header.get(u"LibDate") &&
                 number(header.get(u"LibDate")) == library.date && header.get(u"LibTime") &&
                 number(header.get(u"LibTime")) == library.time && header.get(u"LibSize") &&
                 number(header.get(u"LibSize")) == library.size &&
                 number(header.get(u"Version")) == UInt64(COMSYMBMATCH_CACHE_VERSION) &&
                 (!request.countFields || header.get(u"EDFCount")) && header.get(u"HiddenCells") &&
                 number(header.get(u"HiddenCells")) == (gSettings.config.bCheckHiddenCells ? 1u : 0u) &&
                 sameOptions(optionsOf(header, request.countFields), cellChecksumOptions(request.countFields)) && sdk &&
                 *sdk == COMSYMBMATCH_HOST_VERSION;
    if (!valid) {
        generalLog_write(true, LOG_LEVEL, u"Couldn't use cache file: '%s'. Bad version or settings.",
                         cachePath.c_str());
        std::fclose(file);
        return CacheState::Stale;
    }
    UInt64 lines = 0;
    std::u16string name(CACHE_NAME_LIMIT + 1, u'\0');
    while (readLine(file, &line)) {
        // Counts the cell lines whether they match or not; the sum is held against CellCount when
        // the search runs to the end.
        ++lines;
        // In this call the comma stays unread, so n is the position of the separator behind the
        // name. The check below relies on that: a line that does not have a comma exactly there is
        // no cell line and is skipped.
        int n = tlStringToken_getTTokenExtN(name.data(), line.c_str(), nullptr, nullptr, nullptr, nullptr, u",", u"\"",
                                            CACHE_NAME_LIMIT);
        std::u16string cell(name.c_str());
        if (size_t(n) >= line.size() || line[size_t(n)] != u',' || !nameMatches(request, cell))
            continue;
        std::string rest = tlConv_toNarrow(line.substr(size_t(n) + 1));
        unsigned long geometry = 0, levels = 0, fields = 0, components = 0;
        double modified = 0;
        // The two checksums are hexadecimal, the time a decimal number and the counts unsigned. A
        // matching line that does not yield all five values is ignored and the search goes on with
        // the next one.
        if (std::sscanf(rest.c_str(), " %lX, %lX, %lf, %lu, %lu", &geometry, &levels, &modified, &fields,
                        &components) == 5) {
            found->found = true;
            found->values = {UInt32(geometry), UInt32(levels), modified, UInt32(fields), UInt32(components)};
            std::fclose(file);
            return CacheState::Valid;
        }
    }
    std::fclose(file);
    // Reached only when no line matched. A cache with lines missing could hide the very cell that
    // is wanted, so "not found" is believed only if the number of lines equals CellCount. For
    // example, 118 lines against a CellCount of 120 make the cache stale.
    UInt64 expected = number(header.get(u"CellCount"));
    if (lines != expected) {
        generalLog_write(true, LOG_LEVEL,
                         u"BSIERROR: !!!! Cell library count %d does not match cache cell count %d for cell '%s'.",
                         int(expected), int(lines), request.cellName.c_str());
        generalLog_write(true, LOG_LEVEL, u"Cell lib '%s' returned error reading cache settings\n",
                         libraryPath.c_str());
        return CacheState::Stale;
    }
    return CacheState::Valid;
}

// ---- building a cache -------------------------------------------------------------------

int buildCache(const std::u16string& cachePath, const std::u16string& libraryPath, const FileStamp& stamp,
               const Request& request, Found* found)
{
    // Reads the cells of the library one after the other, answers the request on the way and
    // writes the cache last. Found is thus filled without reading the new file back, and it stays
    // filled when writing the file fails, although the status is then an error.
    DgnFileP library = mdlCell_getLibraryObject(libraryPath.c_str());
    if (!library)
        return TLLIB_ERROR;
    const bool hidden = gSettings.config.bCheckHiddenCells != 0;
    const int total = mdlCell_getLibraryCellCount(library, hidden);
    const bool progress = total >= PROGRESS_FROM;
    if (progress) {
        TChar message[512] = {};
        tlTChar_snprintf(message, 511, u"Creating local cache for cell library '%s'", libraryPath.c_str());
        tlDialog_statusOpenCompletionBar(message);
    }
    TLLIB_CHECKSUMOPTIONS options = cellChecksumOptions(request.countFields);
    DgnModelRef* model = tlDgnFile_getActiveModel();
    // The cell lines are collected in memory because the header stands before them in the file and
    // contains their number, which is known only after the last cell.
    std::string lines;
    UInt32 count = 0;
    int done = 0, shown = 0;
    ModelIterator* iterator = nullptr;
    int status =
        mdlModelIterator_create(&iterator, library, MODELITERATE_CellsOnly) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
    while (ModelIndexItem* item = iterator ? mdlModelIterator_getNext(iterator) : nullptr) {
        // With bCheckHiddenCells off, hidden cells stay out of the cache. The setting is recorded
        // in the header as HiddenCells, so switching it makes existing caches stale.
        if (!hidden && mdlCell_isHiddenCell(item))
            continue;
        std::u16string name(mdlModelItem_getName(item));
        MSElementDescrP cell = nullptr;
        if (mdlCell_getElmDscrExtended(&cell, nullptr, nullptr, nullptr, false, nullptr, 0, 0, name.c_str(), library,
                                       model) == SUCCESS &&
            cell) {
            // The log files are opened for one cell and closed again before the next, so a large
            // library does not pile up open files.
            FILE* levelLog = openHashLog(u"Hash_CacheCellLibLevels", name);
            FILE* geometryLog = openHashLog(u"Hash_CacheCellLibGeom", name);
            CellValues values = cellValuesOf(cell, options, model, levelLog, geometryLog);
            generalLog_closeFile(&levelLog);
            generalLog_closeFile(&geometryLog);
            // The descriptor belongs to this loop and is released once its values have been taken.
            // The name and the values used below are copies and do not depend on it.
            mdlElmdscr_freeAll(&cell);
            // The first cell that matches the pattern wins and later matches do not replace it.
            // The search in a cache file also takes the first match, so building and reading agree
            // when the pattern fits several cells.
            if (!found->found && nameMatches(request, name)) {
                found->found = true;
                found->values = values;
            }
            if (!name.empty()) {
                char line[1024];
                std::snprintf(line, sizeof(line), "%s, %lX, %lX, %.0lf, %lu, %lu\n",
                              tlConv_toNarrow(nameItem(name)).c_str(), (unsigned long)values.geometry,
                              (unsigned long)values.levels, values.lastModified, (unsigned long)values.fieldTexts,
                              (unsigned long)values.components);
                lines += line;
                // Counts written lines, not cells of the library: a cell that could not be read or
                // has no name gets no line and must not be counted, or the check against CellCount
                // in readCache would reject the finished cache.
                ++count;
            }
        }
        ++done;
        // Integer division, so the bar is redrawn only when a whole percent is gained: of 200
        // cells the first gives 0 and changes nothing, the second gives 1. Cells that could not be
        // read also move the bar on.
        int percent = total > 0 ? done * 100 / total : 100;
        if (progress && percent > shown) {
            shown = percent;
            tlDialog_statusUpdateCompletionBar(nullptr, percent);
        }
    }
    mdlModelIterator_free(&iterator);
    if (progress)
        tlDialog_statusCloseCompletionBar();

    char header[2048];
    // The keys are the ones readCache looks up, so a renamed key or a changed value format has to
    // be changed there as well. LibPath is quoted because a path may contain commas. EDFCount
    // tells that the lines carry the number of texts with fields, which is so whatever the request
    // asked for.
    std::snprintf(header, sizeof(header),
                  "EDF=%d,StripWM=%d,LibDate=%d,LibTime=%d,LibSize=%d,ChecksumFlags=%d,EDFCount=1,Version=%d,"
                  "CellCount=%lu,LibPath=\"%s\",HiddenCells=%d,SDKVersion=%s,ClearModifyOnAttrib=%s\n",
                  request.countFields ? 1 : 0, request.stripWatermark ? 1 : 0, int(stamp.date), int(stamp.time),
                  int(stamp.size), int(flagsWord(options.flags)), COMSYMBMATCH_CACHE_VERSION, (unsigned long)count,
                  tlConv_toNarrow(libraryPath).c_str(), hidden ? 1 : 0,
                  tlConv_toNarrow(COMSYMBMATCH_HOST_VERSION).c_str(),
                  tlConv_toNarrow(attributeIdsText(options)).c_str());
    // Built beside the cache under another extension, then renamed over it:
    // an interrupted build never leaves a cut cache behind.
    std::string target = tlConv_toNarrow(cachePath);
    std::string temporary = target + ".building";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return TLLIB_ERROR;
    bool written = std::fputs(header, file) >= 0 && std::fputs(lines.c_str(), file) >= 0;
    // The file is closed first and the earlier result joined afterwards: with the operands the
    // other way round a failed write would skip the close. The result of the close counts too,
    // since buffered text may reach the disk only then.
    written = std::fclose(file) == 0 && written;
    std::error_code error;
    if (written)
        fs::rename(temporary, target, error);
    // A failed write or rename removes the temporary file and leaves a cache that was there before
    // as it was. The error code is reused by the removal, whose own failure is not reported.
    if (!written || error) {
        fs::remove(temporary, error);
        return TLLIB_ERROR;
    }
    return status;
}

// ---- choosing the cache file --------------------------------------------------------------

std::u16string cacheFolder()
{
    TChar folder[512] = {};
    fDict_getCachePath(folder, tlConv_fromNarrow(gSettings.cStandardA).c_str(),
                       tlConv_fromNarrow(gSettings.cDatabaseNameA).c_str(),
                       tlConv_fromNarrow(gSettings.Discipline).c_str(), gSettings.storageMode, nullptr, nullptr, true);
    return folder;
}

// Files of the folder named "<base>.CELCache", "<base>.<anything>.CELCache"
// or "<base>_<n>.CELCache" (n from 1), by name.
std::vector<fs::path> candidates(const fs::path& folder, const std::u16string& base)
{
    // An unreadable folder sets the error code and gives an empty list, which the look-up treats
    // like a folder without caches.
    std::vector<fs::path> out;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::u16string name = tlTCharPath_toText(entry.path().filename());
        std::u16string extension = u"." + std::u16string(CACHE_EXTENSION);
        if (name.size() <= extension.size() || lower(name.substr(name.size() - extension.size())) != lower(extension))
            continue;
        std::u16string stem = name.substr(0, name.size() - extension.size());
        // Compares without regard to case, and a stem shorter than the base simply fails the
        // comparison because substr returns what there is.
        if (lower(stem.substr(0, base.size())) != lower(base))
            continue;
        std::u16string rest = stem.substr(base.size());
        // Accepts "_" followed by digits alone. For the base "walls", "walls_2.CELCache" is taken
        // and "walls_old.CELCache" is not. The former may also be the plain cache of a library
        // called "walls_2"; the name cannot settle that, the LibPath check in readCache does.
        bool numbered = rest.size() > 1 && rest[0] == u'_' &&
                        rest.find_first_not_of(u"0123456789", 1) == std::u16string::npos && rest != u"_0";
        if (rest.empty() || rest[0] == u'.' || numbered)
            out.push_back(entry.path());
    }
    // The order in which a folder is listed is not fixed. Sorting makes the look-up try the files
    // in the same order each time, so that it settles on the same cache again.
    std::sort(out.begin(), out.end());
    return out;
}

fs::path newCacheName(const fs::path& folder, const std::u16string& base)
{
    // Gives the first free name: the plain one, then "_1", "_2" and so on up to "_99999". Numbers
    // are needed when libraries of the same name lie in different folders and share the cache
    // folder. An empty path means that no name was free. The file itself is not created here.
    fs::path plain = folder / tlTCharPath_fromText(base + u"." + CACHE_EXTENSION);
    if (!fs::exists(plain))
        return plain;
    for (int n = 1; n < 100000; ++n) {
        fs::path numbered =
            folder / tlTCharPath_fromText(base + u"_" + tlConv_fromNarrow(std::to_string(n)) + u"." + CACHE_EXTENSION);
        if (!fs::exists(numbered))
            return numbered;
    }
    return fs::path();
}

// The look-up in one library file: its cache read or (re)built. The
// status of the read or build; cachePath receives the cache used.
int lookUpInLibrary(const std::u16string& libraryPath, const Request& request, Found* found, std::u16string* cachePath)
{
    // The library is stamped once, before any cache is read or built, and the same stamp goes into
    // the new header. A library changed during the build therefore no longer agrees with its cache
    // and is read again at the next look-up.
    FileStamp stamp;
    if (!stampOf(libraryPath, &stamp))
        return TLLIB_ERROR;
    TChar name[256] = {};
    tlFile_parseName(libraryPath.c_str(), nullptr, nullptr, name, nullptr);
    std::u16string base(name);
    if (base.size() > CACHE_BASE_LIMIT)
        return TLLIB_ERROR;
    fs::path folder = tlTCharPath_fromText(cacheFolder());
    for (const fs::path& candidate : candidates(folder, base)) {
        // The first candidate that is not another library's decides the look-up: it is either used
        // or rebuilt in place, and the candidates after it are not opened. Rebuilding under the
        // same name keeps a library from gathering a new numbered file after each change.
        CacheState state = readCache(tlTCharPath_toText(candidate), libraryPath, stamp, request, found);
        if (state == CacheState::OtherLibrary)
            continue;
        *cachePath = tlTCharPath_toText(candidate);
        if (state == CacheState::Valid)
            return TLLIB_SUCCESS;
        if (!request.rebuildAllowed)
            return TLLIB_ERROR;
        *found = Found();
        return buildCache(*cachePath, libraryPath, stamp, request, found);
    }
    if (!request.rebuildAllowed)
        return TLLIB_ERROR;
    // Reached when the folder holds no cache for this library, be it that there is no candidate or
    // that the candidates belong to other libraries of the same name.
    fs::path fresh = newCacheName(folder, base);
    if (fresh.empty())
        return TLLIB_ERROR;
    *cachePath = tlTCharPath_toText(fresh);
    return buildCache(*cachePath, libraryPath, stamp, request, found);
}

// The library files of one list entry: a path (wildcards allowed) or a name
// along MS_CELL.
std::vector<std::u16string> libraryFiles(const std::u16string& entry)
{
    std::vector<std::u16string> files;
    // A slash or backslash marks a path. The search returns bare file names, so the device and
    // directory of the entry are put in front of each one. An entry without either goes through
    // the MS_CELL search with the extension ".cel" and gives one file at most.
    if (entry.find_first_of(u"\\/") != std::u16string::npos) {
        TChar device[256] = {}, directory[256] = {};
        tlFile_parseName(entry.c_str(), device, directory, nullptr, nullptr);
        findfileinfo* records = nullptr;
        int count = 0;
        if (tlFile_findFiles(&records, &count, entry.c_str(), 0) == TLLIB_SUCCESS)
            for (int i = 0; i < count; ++i) {
                TChar path[512] = {};
                tlFile_buildName(path, device, directory, records[i].name, nullptr);
                files.push_back(path);
            }
        // The record array is released even if the search reported an error, as it may have been
        // allocated by then.
        if (records)
            dlmSystem_mdlFree(records);
    } else {
        TChar path[512] = {};
        if (tlFile_find(path, entry.c_str(), u"MS_CELL", u".cel") == TLLIB_SUCCESS)
            files.push_back(path);
    }
    return files;
}

std::u16string expandedCellList()
{
    // The text is copied before the variable's buffer is released. A variable that is not defined
    // gives an empty list, so the caller searches no library.
    TChar* list = tlConfig_getExpandedCfgVar(u"MS_CELLLIST");
    std::u16string out = list ? list : u"";
    tlStringDynamic_free(&list);
    return out;
}
}  // namespace

int comSymbMatch_findCellInLibraryCached(const TChar* libraries, const TChar* cellName, TLSTRING_WILDCARD_Level level,
                                         const COMSYMBMATCH_CELL_INFO* info, bool dataFields, bool stripWatermark,
                                         bool rebuildAllowed, bool fallBackToCellList)
{
    // Goes through the libraries in list order and stops at the first that holds the cell. The
    // status is that of the last library looked into, and an error if none was reached; success
    // alone does not mean that the cell exists, so callers also have to read info->found.
    Request request{cellName ? cellName : u"", level, dataFields, stripWatermark, rebuildAllowed};
    std::u16string list = libraries ? libraries : u"";
    // Tells whether the result comes from the libraries the caller named. It is cleared when the
    // configured list takes their place and when a file turns out not to be a valid design file.
    int named = list.empty() ? 0 : 1;
    if (list.empty())
        list = expandedCellList();
    else if (fallBackToCellList && list.find(u';') == std::u16string::npos &&
             tlFile_find(nullptr, list.c_str(), u"MS_CELL", u".cel") != TLLIB_SUCCESS) {
        list = expandedCellList();
        named = 0;
    }
    generalLog_begin(u"CellCache", LOG_LEVEL);
    int status = TLLIB_ERROR;
    Found found;
    std::u16string cachePath;
    std::u16string entry(LIBRARY_ENTRY_LIMIT + 1, u'\0');
    for (const TChar* p = list.c_str(); !found.found;) {
        int n = tlStringToken_getTTokenExtN(entry.data(), p, u" ", u" ", nullptr, u";", nullptr, u"\"",
                                            LIBRARY_ENTRY_LIMIT);
        if (n == 0)
            break;
        p += n;
        std::u16string name(entry.c_str());
        // An entry that is empty is skipped, not taken as the end of the list; the end is the
        // token call returning 0. p has already been moved on at this point, otherwise the loop
        // would stand still.
        if (name.empty())
            continue;
        for (const std::u16string& file : libraryFiles(name)) {
            if (!tlFile_exists(file.c_str()))
                continue;
            if (!mdlFile_validDesignFile(file.c_str())) {
                named = 0;
                continue;
            }
            status = lookUpInLibrary(file, request, &found, &cachePath);
            if (found.found)
                break;
        }
    }
    generalLog_end(u"CellCache", LOG_LEVEL);
    // Each output is optional. The found and named flags are written in either case, the cell's
    // values only when it was found, so a caller that does not check the flag sees whatever its
    // variables held before.
    if (info) {
        if (info->found)
            *info->found = found.found ? 1 : 0;
        if (info->namedLibraryUsed)
            *info->namedLibraryUsed = named;
        if (found.found) {
            if (info->geometryChecksum)
                *info->geometryChecksum = found.values.geometry;
            if (info->levelChecksum)
                *info->levelChecksum = found.values.levels;
            if (info->lastModified)
                *info->lastModified = found.values.lastModified;
            if (info->dataFieldCount)
                *info->dataFieldCount = found.values.fieldTexts;
            if (info->componentCount)
                *info->componentCount = found.values.components;
        }
        if (info->cachePath && !cachePath.empty())
            tlTChar_copyN(info->cachePath, cachePath.c_str(), 511);
    }
    return status;
}

// ---- data fields ------------------------------------------------------------------------

namespace {
constexpr int DATA_FIELD_ITEM_LIMIT = 511;

struct DataField
{
    long number;
    std::u16string text;
};

// "n=text" items of a CSV list; items without "=" are left out.
std::vector<DataField> dataFieldsOf(const std::u16string& list)
{
    // The text is split at the first "=", so a field's content may contain more of them: "4=A=B"
    // gives field 4 with "A=B". The order of the list is kept, which the comparison relies on for
    // the element's fields.
    std::vector<DataField> fields;
    std::u16string item(DATA_FIELD_ITEM_LIMIT + 1, u'\0');
    for (const TChar* p = list.c_str();
         int n = tlStringToken_getTTokenExtN(item.data(), p, nullptr, nullptr, nullptr, u",", nullptr, u"\"",
                                             DATA_FIELD_ITEM_LIMIT);
         p += n) {
        std::u16string text(item.c_str());
        size_t equals = text.find(u'=');
        if (equals == std::u16string::npos)
            continue;
        fields.push_back({long(tlTChar_atoi(text.substr(0, equals).c_str())), text.substr(equals + 1)});
    }
    return fields;
}

bool fieldMatches(const std::u16string& pattern, const std::u16string& text, TLSTRING_WILDCARD_Level level)
{
    bool matched = false;
    return tlStringMatch_withWildcards(&matched, pattern.c_str(), text.c_str(), level, true) == TLLIB_SUCCESS &&
           matched;
}
}  // namespace

bool comSymbMatch_cellDataFields(const char* featureFields, const char* elementFields, TChar* failing, bool stopAtFirst,
                                 TLSTRING_WILDCARD_Level level)
{
    // The failing list is emptied before the arguments are checked. A false result with an empty
    // list thus means that one of the two texts was null and nothing was compared.
    if (failing)
        failing[0] = 0;
    if (!featureFields || !elementFields)
        return false;
    std::u16string featureText = tlConv_fromNarrow(featureFields);
    if (featureText.size() >= 2 && featureText.front() == u'"' && featureText.back() == u'"')
        featureText = featureText.substr(1, featureText.size() - 2);
    std::vector<DataField> element = dataFieldsOf(tlConv_fromNarrow(elementFields));
    bool result = true;
    for (const DataField& wanted : dataFieldsOf(featureText)) {
        const DataField* present = nullptr;
        for (const DataField& field : element) {
            // The element's fields have to be in ascending order of their numbers, as the search
            // gives up at the first larger one. With fields 1, 3 and 7, a search for 4 stops at 7
            // and reports the field as absent. The feature's fields may come in any order.
            if (field.number > wanted.number)
                break;
            if (field.number == wanted.number) {
                present = &field;
                break;
            }
        }
        // A field the element lacks is compared as blanks of the same length as the wanted text.
        // Wanting "   " or nothing at all is therefore met by an absent field, while wanting "AB"
        // is held against two blanks and fails.
        bool matches = present ? fieldMatches(wanted.text, present->text, level)
                               : fieldMatches(wanted.text, std::u16string(wanted.text.size(), u' '), level);
        if (matches)
            continue;
        result = false;
        if (failing) {
            // The list is rebuilt from the buffer for each failing number and grows to the form
            // "2,5,9". fieldContents counts the commas to learn how many fields failed, so the
            // separator has to stay the same in both places.
            std::u16string list(failing);
            TChar item[64] = {};
            tlStringToken_formatCSV(item, tlConv_fromNarrow(std::to_string(wanted.number).c_str()).c_str(), u",",
                                    nullptr, u"\"", false, 63);
            if (!list.empty())
                list += u',';
            list += item;
            tlTChar_copyN(failing, list.c_str(), 511);
        }
        if (stopAtFirst)
            break;
    }
    return result;
}

// ---- the cell tests -----------------------------------------------------------------------

namespace {
constexpr uint32_t CELL_ANNOTATION = CELL_FLAG_ANNOTATION;
// The feature's tag treatment of a cell (its cell flag word): tags required,
// tags not allowed.
constexpr uint32_t CELL_TAGS_REQUIRED = 0x40;
constexpr uint32_t CELL_TAGS_FORBIDDEN = 0x80;
// Widths to which the library name and the list of failing fields are shortened, so that one
// message does not crowd out the others in the difference list.
constexpr int LIBRARY_NAME_WIDTH = 20;
constexpr int DATA_FIELD_LIST_WIDTH = 32;

// Holds the inputs of one comparison and the test record that its methods share. A test method
// returns whether the comparison goes on, not whether the test passed: after a failure it still
// returns true unless stopAtFirst is set, and the verdict is kept in test.result. The references
// and pointers are borrowed, so the object must not outlive the arguments of comSymbMatch_cell.
struct CellComparison
{
    const TLLIB_SYMBOLOGYDIALOG& feature;
    const ELEMENT_SYMBOLOGY& f;
    const ELEMENT_SYMBOLOGY& e;
    double drawingScale, tolerance, errorScale;
    const TChar* multiScaleList;
    bool useRanges;
    DgnModelRef* model;
    COMSYMBMATCH_TEST& test;

    // A yes/no test of a switch; false when the comparison ends.
    template <typename... Args>
    bool same(bool on, size_t flag, bool equal, const TChar* format, Args... args)
    {
        // A switch that is off leaves the score alone, so the score reflects only what the feature
        // really asks for. Tests made through this method have weight 0.
        if (!on)
            return true;
        if (equal) {
            test.pass();
            return true;
        }
        return test.fail(flag, 0, comSymbMatch_noSimilarity, format, args...);
    }

    bool name(int weight)
    {
        if (!feature.cellNameToggle)
            return true;
        bool matched = false;
        if (tlStringMatch_withWildcardsA(&matched, f.cellName, e.cellName,
                                         TLSTRING_WILDCARD_Level(feature.cellNameRegex), false) != TLLIB_SUCCESS)
            return true;  // the matcher itself failed: passed without score
        if (matched) {
            test.pass(weight);
            return true;
        }
        return test.fail(
            COMSYMBMATCH_FLAG(cellNameToggle), weight,
            [&] { return comSymbMatch_getStringScoreA(f.cellName, e.cellName, true); }, u"cell name (%s)",
            tlConv_fromNarrow(f.cellName).c_str());
    }

    // The expected scale and multi-scale list of the feature's cell-scale mode.
    void scaleMode(double* scale, std::u16string* list) const
    {
        // Mode 0 expects the drawing scale or a scale of the list. Mode 2 accepts 1.0 as well by
        // adding it to the list, and puts the drawing scale in when there is no list: 50 gives
        // "50.000000,1.000000", and "20,50" gives "20,50,1.000000". In the other modes the scale
        // is 1.0 and the list empty, so the drawing scale plays no part.
        switch (f.cellCheckScaleMode) {
        case 0:
            *scale = drawingScale;
            *list = multiScaleList ? multiScaleList : u"";
            break;
        case 2: {
            *scale = drawingScale;
            TChar number[64] = {};
            if (multiScaleList && *multiScaleList)
                *list = multiScaleList;
            else {
                tlTChar_sprintf(number, u"%lf", drawingScale);
                *list = number;
            }
            tlTChar_sprintf(number, u"%lf", 1.0);
            *list += u",";
            *list += number;
            break;
        }
        default: *scale = 1.0; list->clear();
        }
    }

    bool scales()
    {
        struct Axis
        {
            int32_t on;
            int32_t rangeOn;
            const char* range;
            const TChar* text;
        } axes[3] = {
            {feature.cellScaleXToggle, feature.cellScaleXRangeToggle, feature.cellScaleXRange, u"X scale (%.2f)"},
            {feature.cellScaleYToggle, feature.cellScaleYRangeToggle, feature.cellScaleYRange, u"Y scale (%.2f)"},
            {feature.cellScaleZToggle, feature.cellScaleZRangeToggle, feature.cellScaleZRange, u"Z scale (%.2f)"},
        };
        const size_t flags[3] = {COMSYMBMATCH_FLAG(cellScaleXToggle), COMSYMBMATCH_FLAG(cellScaleYToggle),
                                 COMSYMBMATCH_FLAG(cellScaleZToggle)};
        double scale = 1.0;
        std::u16string list;
        scaleMode(&scale, &list);
        // Sums are kept locally because the final count depends on how the axes agree. For the
        // same reason failures are recorded step by step here instead of through test.fail, which
        // would count each axis at once.
        int tested = 0, passed = 0, failed = 0, points = 0;
        for (int i = 0; i < 3; ++i) {
            if (!axes[i].on)
                continue;
            // Z is left out for a 2D model and for an element whose Z scale is 0, as there is
            // nothing meaningful to compare; the axis then counts neither as passed nor as failed.
            if (i == 2 && (e.cellScale[2] == 0.0 || !tlDgnFile_is3D(model)))
                continue;
            std::u16string range = tlConv_fromNarrow(axes[i].range);
            int similarity = 0;
            bool ok = comSymb_matchTwoDoublesInRangeWithMultiScale(
                e.cellScale[i], f.cellScale[i], useRanges && axes[i].rangeOn ? range.c_str() : nullptr, scale,
                list.c_str(), tolerance, errorScale, nullptr, false, &similarity, model);
            ++tested;
            if (ok) {
                ++passed;
                points += 100;
                continue;
            }
            test.result = false;
            test.setFlag(flags[i]);
            test.appendDifference(axes[i].text, f.cellScale[i]);
            // Ends before the sums reach the score, so with stopAtFirst a failing axis also leaves
            // the axes that passed before it uncounted.
            if (test.stopAtFirst)
                return false;
            ++failed;
            points += similarity;
        }
        // Axes that agree with each other count as one test.
        if (tested && (passed == tested || failed == tested)) {
            passed /= tested;
            failed /= tested;
            points /= tested;
        }
        if (test.score) {
            test.score->passed += passed;
            test.score->failed += failed;
            test.score->points += points;
        }
        return true;
    }

    bool proportional()
    {
        if (!feature.specialFlag16)
            return true;
        // Compares the element with itself: its X scale against its Y scale, with the feature
        // supplying only the switch. Z is not looked at. A failure keeps a third of the
        // similarity, so scales that are 90 alike still earn just 30 points.
        int similarity = 0;
        if (comSymb_matchTwoDoublesByModel(e.cellScale[0], e.cellScale[1], tolerance, errorScale, model, nullptr,
                                           &similarity, false)) {
            test.pass();
            return true;
        }
        return test.fail(
            COMSYMBMATCH_FLAG(specialFlag16), 0, [&] { return similarity / 3; },
            u"Non-proportional scale (%.2lf x %.2lf)", e.cellScale[0], e.cellScale[1]);
    }

    struct LibraryDefinition
    {
        int found = 0;
        int namedLibraryUsed = 0;
        bool attached = false;
        CellValues values;
    };

    // The definition read from the libraries without the cache: the named
    // library attached (and "used" when it could be), the cell looked for
    // by the name, its values read at the element's placement.
    LibraryDefinition readWithoutCache(const std::u16string& name, const std::u16string& library, bool wantValues)
    {
        LibraryDefinition definition;
        if (!library.empty()) {
            TChar full[TLCELL_PATH_SIZE] = {};
            definition.attached = tlCell_attachLibrary(full, library.c_str(), nullptr, false, false) == TLLIB_SUCCESS;
            definition.namedLibraryUsed = definition.attached ? 1 : 0;
        }
        DgnFileP holder = nullptr;
        definition.found = mdlCell_findCell(&holder, name.c_str(), library.empty() ? 1 : 0) == SUCCESS ? 1 : 0;
        // The values are expensive to read, so they are skipped when no test needs them. The
        // definition then holds zeros, which is harmless to the checksum tests because their
        // switches are off.
        if (!definition.found || !wantValues)
            return definition;
        const DPoint3d scale{e.cellScale[0], e.cellScale[1], e.cellScale[2]};
        const bool countFields = feature.dataFieldCountToggle != 0;
        CellValues& v = definition.values;
        comSymb_readCellInfoFromLib(&v.geometry, &v.levels, &v.lastModified, countFields ? &v.fieldTexts : nullptr,
                                    &v.components, tlConv_toNarrow(name).c_str(), &e.origin, &scale, &e.rotation, model,
                                    e.graphicGroup, 0, true, countFields, false, feature.cellNameRegex);
        return definition;
    }

    bool library(int weight)
    {
        const bool libraryOn = feature.cellLibraryToggle != 0;
        const bool geometryOn = feature.cellChecksumToggle != 0;
        const bool levelsOn = feature.levelChecksumToggle != 0;
        const bool newerOn = feature.cellModifiedToggle != 0;
        const bool countOn = feature.dataFieldCountToggle != 0;
        if (!libraryOn && !geometryOn && !levelsOn && !newerOn && !countOn)
            return true;
        std::u16string libraryName = tlConv_fromNarrow(f.cellLibrary);
        TChar shortName[64] = {};
        tlStringTruncate_right(shortName, libraryName.c_str(), nullptr, LIBRARY_NAME_WIDTH);
        // Without a cell name there is nothing to look up, so the enabled tests fail together with
        // one message. The score gets one failure for the library plus one for each further
        // switch: with geometry and levels on that is 1 + 1 + 1 = 3, without any points.
        if (!e.cellName[0]) {
            setLibraryFlags(libraryOn, geometryOn, levelsOn, newerOn, countOn);
            test.result = false;
            test.appendDifference(u"not in library '%s'", static_cast<const TChar*>(shortName));
            if (test.stopAtFirst)
                return false;
            if (test.score)
                test.score->failed += 1 + int(geometryOn) + int(levelsOn) + int(newerOn) + int(countOn);
            return true;
        }
        // With the name test on, the feature's name is looked up, which may be a pattern;
        // otherwise the element's own name is used. An empty library text stands for the
        // configured libraries.
        std::u16string name = tlConv_fromNarrow(feature.cellNameToggle ? f.cellName : e.cellName);
        std::u16string libraries = libraryOn ? libraryName : std::u16string();
        LibraryDefinition definition;
        bool searched = false;
        if (gSettings.config.bCellCaching) {
            COMSYMBMATCH_CELL_INFO info{nullptr,
                                        &definition.namedLibraryUsed,
                                        &definition.found,
                                        &definition.values.geometry,
                                        &definition.values.levels,
                                        &definition.values.lastModified,
                                        countOn ? &definition.values.fieldTexts : nullptr,
                                        &definition.values.components};
            // The cache is asked without counting data fields in the checksums, yet the number of
            // texts with fields is still available, since each cache line carries it. The fallback
            // to the configured list is allowed only for a full comparison: the missing library is
            // then reported, and the remaining tests can still be made against a definition found
            // elsewhere.
            searched = comSymbMatch_findCellInLibraryCached(libraries.c_str(), name.c_str(),
                                                            TLSTRING_WILDCARD_Level(feature.cellNameRegex), &info,
                                                            false, false, true, !test.stopAtFirst) == TLLIB_SUCCESS &&
                       definition.found;
            definition.attached = definition.namedLibraryUsed != 0;
        }
        // Also runs when the cache was used but failed or did not hold the cell. The whole
        // definition is replaced, so nothing from the cache search is mixed with the values read
        // directly.
        if (!searched)
            definition = readWithoutCache(name, libraries, geometryOn || levelsOn || newerOn || countOn);
        if (!definition.found) {
            setLibraryFlags(libraryOn, geometryOn, levelsOn, newerOn, false);
            test.result = false;
            // The wording separates three cases: no library was named, the named one was reached
            // but lacks the cell, or it could not be reached at all. The directory is dropped from
            // the name to keep the message short.
            TChar fileName[256] = {};
            tlFile_parseName(libraryName.c_str(), nullptr, nullptr, fileName, nullptr);
            if (!libraryOn)
                test.appendDifference(u"Not in standard cell libraries");
            else if (definition.attached)
                test.appendDifference(u"not in library '%s'", static_cast<const TChar*>(fileName));
            else
                test.appendDifference(u"library not found: '%s'", static_cast<const TChar*>(fileName));
            if (test.stopAtFirst)
                return false;
            if (test.score)
                test.score->failed += int(libraryOn) + int(geometryOn) + int(levelsOn) + int(newerOn);
            return true;
        }
        return foundTests(definition, libraryOn, geometryOn, levelsOn, newerOn, countOn, weight, libraryName);
    }

    void setLibraryFlags(bool libraryOn, bool geometryOn, bool levelsOn, bool newerOn, bool countOn)
    {
        if (libraryOn)
            test.setFlag(COMSYMBMATCH_FLAG(cellLibraryToggle));
        if (geometryOn)
            test.setFlag(COMSYMBMATCH_FLAG(cellChecksumToggle));
        if (levelsOn)
            test.setFlag(COMSYMBMATCH_FLAG(levelChecksumToggle));
        if (newerOn)
            test.setFlag(COMSYMBMATCH_FLAG(cellModifiedToggle));
        if (countOn)
            test.setFlag(COMSYMBMATCH_FLAG(dataFieldCountToggle));
    }

    bool foundTests(const LibraryDefinition& d, bool libraryOn, bool geometryOn, bool levelsOn, bool newerOn,
                    bool countOn, int weight, const std::u16string& libraryName)
    {
        if (libraryOn) {
            // The cell was found, but not in the library the feature names. The test fails, and
            // unless stopAtFirst is set the comparison goes on with the definition that was found.
            if (!d.namedLibraryUsed) {
                TChar fileName[256] = {};
                tlFile_parseName(libraryName.c_str(), nullptr, nullptr, fileName, nullptr);
                if (!test.fail(COMSYMBMATCH_FLAG(cellLibraryToggle), 0, comSymbMatch_noSimilarity,
                               u"library not found: '%s'", static_cast<const TChar*>(fileName)))
                    return false;
            } else if (feature.cellNameToggle)
                test.pass();
            else
                test.pass(weight + 1);  // the library stands in for the name
        }
        // For shared cells the checksum, date and field tests are left out, neither passed nor
        // failed. The component comparison below still applies to them.
        if (e.elmType != ELMTYPE_SharedCell) {
            if (!same(geometryOn, COMSYMBMATCH_FLAG(cellChecksumToggle), d.values.geometry == e.cellGeometryChecksum,
                      u"Cell differs from library definition"))
                return false;
            if (!same(levelsOn, COMSYMBMATCH_FLAG(levelChecksumToggle), d.values.levels == e.cellLevelChecksum,
                      u"Cell levels are not correct"))
                return false;
            if (newerOn && !newer(d))
                return false;
            if (countOn) {
                if (d.values.fieldTexts == e.cellDataFieldCount)
                    test.pass();
                else {
                    // The larger count serves as the range of the score. It cannot be 0 here
                    // because the two counts differ. With 3 fields in the element and 4 in the
                    // library the score is (4 - 1) x 100 / 4 = 75.
                    UInt32 larger = std::max(d.values.fieldTexts, e.cellDataFieldCount);
                    if (!test.fail(
                            COMSYMBMATCH_FLAG(dataFieldCountToggle), 0,
                            [&] {
                                return comSymbMatch_getUIntScore(e.cellDataFieldCount, d.values.fieldTexts, larger);
                            },
                            u"%d data fields (expected %d)", int(e.cellDataFieldCount), int(d.values.fieldTexts)))
                        return false;
                }
            }
        }
        components(d);
        return true;
    }

    bool newer(const LibraryDefinition& d)
    {
        // Equal times pass: only a library definition modified after the element makes the test
        // fail.
        if (d.values.lastModified <= e.lastModified) {
            test.pass();
            return true;
        }
        TChar when[64] = {};
        timeText(when, e.lastModified, d.values.lastModified);
        return test.fail(COMSYMBMATCH_FLAG(cellModifiedToggle), 0, comSymbMatch_noSimilarity,
                         u"Cell lib definition is newer (%s)", static_cast<const TChar*>(when));
    }

    // The element's modification time as text, or its date when the time
    // text reads the same as the library's.
    static void timeText(TChar* out, double elementTime, double libraryTime)
    {
        // Formats milliseconds since 1970 in UTC. The fraction of a second is dropped, so two
        // times less than a second apart can give the same text.
        auto format = [](TChar* text, double milliseconds, const char* pattern) {
            time_t seconds = time_t(milliseconds / 1000.0);
            struct tm parts;
            gmtime_r(&seconds, &parts);
            char buffer[64] = {};
            std::strftime(buffer, sizeof(buffer), pattern, &parts);
            tlConv_fromNarrowN(text, 64, buffer);  // a time or date text, far below 64 units
        };
        TChar libraryText[64] = {};
        format(out, elementTime, "%H:%M:%S");
        format(libraryText, libraryTime, "%H:%M:%S");
        // A time of day says nothing when both were saved at the same one on different days. If
        // both read "10:15:00", the message shows the element's date instead.
        if (tlTChar_strcmp(out, libraryText) == 0)
            format(out, elementTime, "%d-%b-%Y");
    }

    // Components differing in number lower the score without failing.
    void components(const LibraryDefinition& d)
    {
        // A count of 0 in the library, or none in the element, means that there is nothing to
        // compare. The element's count is signed and is checked before the conversion, which would
        // turn a negative number into a huge one.
        if (d.values.components == 0 || e.cellComponentCount <= 0)
            return;
        UInt32 count = UInt32(e.cellComponentCount);
        if (count == d.values.components) {
            test.pass();
            return;
        }
        // The text is added although test.result stays as it is, so a comparison that succeeds can
        // still leave an entry in the difference list. With 9 components against 10 the score gets
        // one failure with (10 - 1) x 100 / 10 = 90 points.
        test.appendDifference(u"%d components (expected %d)", int(count), int(d.values.components));
        if (test.score && !test.stopAtFirst) {
            test.score->failed += 1;
            test.score->points +=
                comSymbMatch_getUIntScore(count, d.values.components, std::max(count, d.values.components));
        }
    }

    bool tags()
    {
        // If both bits are set, the requirement wins and a tag is not objected to. A satisfied
        // rule adds nothing to the score, and a failure sets no flag in the differences record.
        bool required = f.cellFlags & CELL_TAGS_REQUIRED;
        bool forbidden = f.cellFlags & CELL_TAGS_FORBIDDEN;
        if (required && e.tagCount == 0.0)
            return test.fail(COMSYMBMATCH_NO_FLAG, 0, comSymbMatch_noSimilarity, u"Tag missing");
        if (forbidden && !required && e.tagCount > 0.0)
            return test.fail(COMSYMBMATCH_NO_FLAG, 0, comSymbMatch_noSimilarity, u"Disallowed tag");
        return true;
    }

    bool fieldContents()
    {
        if (!feature.dataFieldsToggle || !f.cellDataFields[0])
            return true;
        TChar failing[512] = {};
        if (comSymbMatch_cellDataFields(f.cellDataFields, e.cellDataFields, failing, test.stopAtFirst,
                                        TLSTRING_WILDCARD_Level(feature.dataFieldRegex)))
            return true;
        test.result = false;
        test.setFlag(COMSYMBMATCH_FLAG(dataFieldsToggle));
        // No number was reported, so there is no list to show and none to grade. The failure is
        // then recorded by the result and the flag alone.
        if (!failing[0])
            return !test.stopAtFirst;
        // One more than the number of commas: "2,5,9" stands for 3 failing fields.
        int failingCount = 1;
        for (const TChar* p = failing; *p; ++p)
            failingCount += *p == u',' ? 1 : 0;
        TChar shortList[DATA_FIELD_LIST_WIDTH + 1] = {};
        if (tlTChar_strlen(failing) > size_t(DATA_FIELD_LIST_WIDTH)) {
            // Keeps 29 characters, goes back to the last comma and adds "...", so the text stays
            // within 32 and no number is shown cut in half. For the fields 1 to 15 the 29
            // characters end in "12,13"; the 13 is dropped even though it is complete, and the
            // message ends in "12...".
            std::u16string cut(failing, DATA_FIELD_LIST_WIDTH - 3);
            cut = cut.substr(0, cut.rfind(u',') == std::u16string::npos ? cut.size() : cut.rfind(u','));
            cut += u"...";
            tlTChar_copyN(shortList, cut.c_str(), DATA_FIELD_LIST_WIDTH);
        } else
            tlTChar_copyN(shortList, failing, DATA_FIELD_LIST_WIDTH);
        test.appendDifference(u"%s (%s)", u"data fields incorrect", static_cast<const TChar*>(shortList));
        if (test.stopAtFirst)
            return false;
        if (test.score) {
            // The share of fields that are right: 5 fields with 2 failing give (5 - 2) x 100 / 5 =
            // 60 points. If the feature has no field count, the number of failures takes its place
            // and the result is 0. The lower bound of 0 covers a count smaller than the number of
            // failures.
            int n = f.cellDataFieldCount > 0 ? int(f.cellDataFieldCount) : failingCount;
            test.score->failed += 1;
            test.score->points += n > 0 ? std::max(0, (n - failingCount) * 100 / n) : 0;
        }
        return true;
    }
};
}  // namespace

bool comSymbMatch_cell(const TLLIB_SYMBOLOGYDIALOG* feature, const ELEMENT_SYMBOLOGY* element, double drawingScale,
                       double tolerance, double errorScale, const TChar* multiScaleList, TChar** differences,
                       bool useRanges, SYMBOLOGY_DIFFERENCES* flags, bool stopAtFirst, MATCH_SCORE* score,
                       DgnModelRef* model)
{
    // Without a feature or an element there is nothing that could differ, so the answer is true
    // and the outputs are left untouched.
    if (!feature || !element)
        return true;
    COMSYMBMATCH_TEST test;
    test.differences = differences;
    test.flags = flags;
    test.score = score;
    test.stopAtFirst = stopAtFirst;
    const ELEMENT_SYMBOLOGY& f = feature->symbology;
    const ELEMENT_SYMBOLOGY& e = *element;
    CellComparison c{*feature, f, e, drawingScale, tolerance, errorScale, multiScaleList, useRanges, model, test};
    const int weight = comSymbMatch_weight(gSettings.config.weightCellName);
    // The tests run in this order, and the first that returns false ends the chain, which happens
    // only with stopAtFirst. The order therefore decides which difference is reported then, and it
    // puts the cheap comparisons of stored values before the library look-up. The value of the
    // chain is not the verdict: after a failure without stopAtFirst it is still true, so
    // test.result is returned.
    bool goOn = c.name(weight) &&
                c.same(feature->cellTypeToggle, COMSYMBMATCH_FLAG(cellTypeToggle), e.isGraphicCell == f.isGraphicCell,
                       e.isGraphicCell ? u"is a graphic cell" : u"is a point cell") &&
                c.same(feature->annotationCellToggle, COMSYMBMATCH_FLAG(annotationCellToggle),
                       (e.cellFlags & CELL_ANNOTATION) == (f.cellFlags & CELL_ANNOTATION),
                       (e.cellFlags & CELL_ANNOTATION) ? u"is annotation cell" : u"not annotation cell") &&
                c.same(feature->annotationScaleToggle, COMSYMBMATCH_FLAG(annotationScaleToggle),
                       (e.hasAnnotationScale != 0) == (f.hasAnnotationScale != 0),
                       e.hasAnnotationScale ? u"annotation scale is on" : u"annotation scale is off") &&
                c.scales() && c.proportional() && c.library(weight) && c.tags() && c.fieldContents();
    (void)goOn;
    return test.result;
}
