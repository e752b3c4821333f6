// fileKTSControl (CU-ID): the CU-ID file and the URD report's rows.
#include "fileKTSControlCUID.h"

#include "fileKTSControlSL.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "feature.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlFile.h"
#include "tlList.h"
#include "tlMisc.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

#include "tlTextFile.h"

namespace {

using U16 = std::u16string;

// The limit for one read of a control file, whose buffers add one unit for the terminator, and
// also the size of the path and setting buffers below.
constexpr int LINE_LENGTH = 512;
// readEntry indexes columns 0 to 19 directly, so this must not fall below 20.
constexpr int CUID_COLUMNS = 20;
// In the order of FIXED_ROW's fields: urcab, kva, bush, cuId, pole, volts, phase, cond, lamp,
// quantity.
constexpr int DEFAULT_WIDTHS[KTS_REPORT_FIELD_COUNT] = {8, 4, 3, 13, 1, 5, 3, 16, 9, 9};

// Each "*" takes an int width ahead of its value, so the arguments go in as width and value pairs.
// A width is only a minimum: a longer value is printed whole and pushes the rest of the row to the
// right. Texts are left-aligned, numbers right-aligned.
const TChar* const FIXED_ROW = u"%-*s%*d%*d %-*s%-*s%*d%*d %-*s%*d%*d    ;%s\n";
const TChar* const CSV_ROW = u"\"%s\",%d,%d,\"%s\",\"%s\",%d,%d,\"%s\",%d,%d,%s\n";
// The titles stand in the order of CSV_ROW's values; a column added to one must be added to the
// other and to the call in fileKTSControl_exportReportPairs.
const TChar* const CSV_HEADER = u"\"URCAB\",\"KVA\",\"BUSH\",\"CU - "
                                u"ID\",\"POLE\",\"VOLTS\",\"PHASE\",\"COND\",\"LAMP\",\"QUANT\",\"DESCRIPTION\"\n";
const TChar* const TABLE_LINE = u"; %-24s Version: %-12s Date: %-12s\n";

bool blank(TChar c) { return c == u' ' || c == u'\t'; }

// Text of blanks only gives an empty string, because the first loop stops at e and the second then
// has nothing left to cut.
U16 trim(const U16& text)
{
    size_t b = 0, e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

// Folds only a to z. A text shorter than the prefix fails at its own terminator, so nothing behind
// it is read.
bool beginsNoCase(const TChar* text, const TChar* prefix)
{
    for (; *prefix; ++text, ++prefix) {
        TChar a = *text, b = *prefix;
        if (a >= u'a' && a <= u'z')
            a = TChar(a - 32);
        if (b >= u'a' && b <= u'z')
            b = TChar(b - 32);
        if (a != b)
            return false;
    }
    return true;
}

// Reads the leading decimal digits and ignores what follows: "12ab" gives 12, an empty or
// non-numeric column gives 0. A missing number therefore can't be told from a written 0.
int number(const U16& text) { return static_cast<int>(std::strtol(tlConv_toNarrow(text).c_str(), nullptr, 10)); }

// Formats a wide format into narrow text (the project's formatter).
std::string formatA(const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    // Measuring uses up an argument list, so it works on a copy and leaves args fresh for the real
    // formatting below.
    va_list copy;
    va_copy(copy, args);
    int length = tlTChar_vscprintf(format, copy);
    va_end(copy);
    std::string out;
    // An empty result or a negative length from the formatter falls through to an empty string.
    if (length > 0) {
        U16 wide(static_cast<size_t>(length) + 1, u'\0');
        tlTChar_vsprintf(wide.data(), format, args);
        out = tlConv_toNarrow(wide.c_str());
    }
    va_end(args);
    return out;
}

// A reduced line of the CU-ID file that is no comment; false to skip it.
// Every line that begins with ":" is a comment here (":{" would otherwise
// be read as an entry).
bool contentLine(TChar* line)
{
    // Reduces the caller's buffer in place, so after a true result the caller parses the line
    // without its trailing comment.
    fileKTSControl_reduceLine(line);
    return line[0] && line[0] != u':';
}

std::vector<U16> splitColumns(const TChar* line, int count)
{
    // The result has count elements however short the line is, so callers may index it without a
    // check. Columns missing at the end stay empty and surplus ones are ignored: "7, A,,3" gives
    // "7", "A", "", "3" and then empty texts.
    std::vector<U16> columns(static_cast<size_t>(count));
    U16 rest(line);
    size_t start = 0;
    // start may equal the size after a trailing comma; substr accepts that position and gives an
    // empty column.
    for (int i = 0; i < count && start <= rest.size(); ++i) {
        size_t comma = rest.find(u',', start);
        columns[i] = trim(rest.substr(start, comma == U16::npos ? U16::npos : comma - start));
        if (comma == U16::npos)
            break;
        start = comma + 1;
    }
    return columns;
}

// "n*m": the ID n and the multiplier m (0 without "*").
void readComponent(const U16& column, int32_t& id, int32_t& multiplier)
{
    // "120*3" gives ID 120 and multiplier 3; "120" gives 120 and 0. Without a star, substr
    // receives npos and takes the whole column.
    size_t star = column.find(u'*');
    id = number(column.substr(0, star));
    multiplier = star == U16::npos ? 0 : number(column.substr(star + 1));
}

KTS_URD_CUID_Entry readEntry(const TChar* line)
{
    std::vector<U16> c = splitColumns(line, CUID_COLUMNS);
    // The entry's fields are of fixed size: a longer text is cut at its last
    // whole character.
    KTS_URD_CUID_Entry e{};
    // A first column that doesn't start with a number becomes 0, which makes
    // fileKTSControl_readCUIDFile drop the line.
    e.ktsId = number(c[0]);

    // The size passed with each text must match the array size of that field in
    // KTS_URD_CUID_Entry.
    tlConv_copyN(e.urcab, 12, c[1]);
    e.kva = number(c[2]);
    e.bush = number(c[3]);
    tlConv_copyN(e.cuId, 32, c[4]);
    tlConv_copyN(e.pole, 32, c[5]);
    e.volts = number(c[6]);
    e.phase = number(c[7]);
    tlConv_copyN(e.cond, 32, c[8]);
    for (int k = 0; k < 3; ++k)
        readComponent(c[9 + k], e.component[k], e.multiplier[k]);
    e.value13 = number(c[12]);
    e.lamp = number(c[13]);
    for (int k = 0; k < 4; ++k)
        e.value15to18[k] = number(c[14 + k]);
    e.divisor = number(c[18]);
    tlConv_copyN(e.description, 64, c[19]);
    return e;
}

// The row's quantity: a measured length divided by the divisor and rounded
// up (divisor 1 or more), truncated; a counted pair's count.
int quantity(const KST_REPORT_CUID_Pair& pair)
{
    // For a linear pair of length 250.5, divisor 100 gives 2.505 and so 3, while divisor 0 skips
    // the division and the cast gives 250.
    if (!pair.linear)
        return pair.count;
    double length = pair.length;
    if (pair.entry->divisor >= 1)
        length = std::ceil(length / pair.entry->divisor);
    return static_cast<int>(length);
}

// Assemblies (an entry with a component multiplier of 1 or more) are left
// out of the fixed-width file, except a measured one whose only multiplier
// is that of component 1.
bool fixedWidthRow(const KST_REPORT_CUID_Pair& pair)
{
    const KTS_URD_CUID_Entry& e = *pair.entry;
    // For a linear pair, multipliers 2, 0, 0 keep the row and 2, 1, 0 drop it; a counted pair is
    // dropped in both cases. The CSV export doesn't ask this function.
    bool any = e.multiplier[0] >= 1 || e.multiplier[1] >= 1 || e.multiplier[2] >= 1;
    if (!any)
        return true;
    return pair.linear && e.multiplier[0] >= 1 && e.multiplier[1] < 1 && e.multiplier[2] < 1;
}

const TChar* urcabText(const KTS_URD_CUID_Entry& e) { return e.urcab[0] ? e.urcab : u"0"; }

// One header line for a control file that has a revision line.
void controlFileLine(FILE* out, const TChar* path)
{
    // fileKTSControl_getRevision takes no sizes and writes up to 64 and 32 units, so these buffers
    // must not be smaller.
    TChar revision[64] = {0}, date[32] = {0};
    if (fileKTSControl_getRevision(path, revision, date) != 0)
        return;
    TChar name[256] = {0}, extension[64] = {0};
    tlFile_parseName(path, nullptr, nullptr, name, extension);
    // Adds a dot only when the parsed extension comes without one, and nothing when there is no
    // extension.
    U16 file = U16(name) + (extension[0] ? (extension[0] == u'.' ? U16() : U16(u".")) + extension : U16());
    std::fputs(formatA(TABLE_LINE, file.c_str(), revision, date).c_str(), out);
}

}  // namespace

// ==== lines and revisions ===================================================================

TChar* fileKTSControl_reduceLine(TChar* line)
{
    if (!line)
        return line;
    U16 text(line);
    size_t cut = text.find_first_of(u";|");
    // The cut comes before the trim so that blanks in front of the ";" go too: "12, A  ; note"
    // becomes "12, A".
    text = trim(cut == U16::npos ? text : text.substr(0, cut));
    // The result is never longer than the input, so it fits the caller's buffer. copy writes no
    // terminator; the next line adds it.
    text.copy(line, text.size());
    line[text.size()] = 0;
    return line;
}

bool fileKTSControl_readRevisionLine(const TChar* line, TChar* revision, int revisionSize, TChar* date, int dateSize)
{
    if (!line || !beginsNoCase(line, u"REVISION ="))
        return false;
    // 10 is the length of "REVISION =", so the two must change together. The prefix needs exactly
    // one blank before the equals sign.
    U16 rest = trim(U16(line + 10));
    // Splits at the first separator only: "REVISION = 4.2, May, draft" gives "4.2" and "May,
    // draft". Without a separator the whole rest is the revision and the date is empty.
    size_t split = rest.find_first_of(u",\t");
    U16 first = trim(rest.substr(0, split));
    U16 second = split == U16::npos ? U16() : trim(rest.substr(split + 1));
    if (revision)
        tlConv_copyN(revision, static_cast<size_t>(revisionSize), first);
    if (date)
        tlConv_copyN(date, static_cast<size_t>(dateSize), second);
    return true;
}

int fileKTSControl_getRevision(const TChar* path, TChar* revision, TChar* date)
{
    if (!path || !revision || !date)
        return TLLIB_ERROR;
    TLTextFile file{};
    if (tlTextFile_open(&file, path, TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    TChar line[LINE_LENGTH + 1];
    int status = TLLIB_ERROR;
    // Stops at the first revision line. Reducing first lets an indented line match, since the
    // prefix is compared from the first character.
    while (status != TLLIB_SUCCESS && tlTextFile_getTString(line, LINE_LENGTH + 1, &file, 0) == TLLIB_SUCCESS)
        if (fileKTSControl_readRevisionLine(fileKTSControl_reduceLine(line), revision, 64, date, 32))
            status = TLLIB_SUCCESS;
    tlTextFile_close(&file);
    return status;
}

// ==== the CU-ID file ==========================================================================

int fileKTSControl_readCUIDFile(const TChar* path, KTS_URD_CUID_File* cuid)
{
    if (!path || !cuid)
        return TLLIB_ERROR;
    TLTextFile file{};
    if (tlTextFile_open(&file, path, TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    TChar line[LINE_LENGTH + 1];
    // Entries are appended to what the record already holds, so success is judged by growth during
    // this call and not by the total.
    size_t before = cuid->entries.size();
    int lineNumber = 0;
    int status = TLLIB_SUCCESS;
    while (tlTextFile_getTString(line, LINE_LENGTH + 1, &file, 0) == TLLIB_SUCCESS) {
        ++lineNumber;
        if (!contentLine(line))
            continue;
        // Must come before readEntry, which would take the line for an entry. If the file has
        // several revision lines, the last one stays in the record.
        if (fileKTSControl_readRevisionLine(line, cuid->revision, 64, cuid->date, 32))
            continue;
        KTS_URD_CUID_Entry entry = readEntry(line);
        // Drops lines without a positive KTS ID, such as column titles. Duplicate IDs are kept,
        // but fileKTSControl_findCUID returns the first.
        if (entry.ktsId <= 0)
            continue;
        try {
            cuid->entries.push_back(entry);
        } catch (const std::bad_alloc&) {
            TChar message[128] = {0};
            tlTChar_sprintf(message, u"ERROR: Out of memory reading line %d. Import aborted.", lineNumber);
            mdlDialog_openMessageBox(MSGBOX_INFO, message, MSGBOX_ICON_Critical);
            status = TLLIB_ERROR;
            break;
        }
    }
    tlTextFile_close(&file);
    // After an abort the entries already read stay in the record although the result is an error.
    if (status != TLLIB_SUCCESS || cuid->entries.size() == before)
        return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}

const KTS_URD_CUID_Entry* fileKTSControl_findCUID(const KTS_URD_CUID_File* file, int ktsId)
{
    if (!file)
        return nullptr;
    for (const KTS_URD_CUID_Entry& e : file->entries)
        if (e.ktsId == ktsId)
            return &e;
    return nullptr;
}

int fileKTSControl_getCUIDDescription(TChar** list)
{
    TChar path[LINE_LENGTH] = {0};
    TChar revision[64] = {0}, date[32] = {0};
    // The order matters: the configuration call fills path before the revision is read from it.
    // Nothing is appended to the list unless both succeed.
    if (!list || tlConfig_getString(u"KTS_CUID_FILE", path, LINE_LENGTH) != 0 ||
        fileKTSControl_getRevision(path, revision, date) != 0)
        return TLLIB_ERROR;
    TChar name[256] = {0}, extension[64] = {0};
    tlFile_parseName(path, nullptr, nullptr, name, extension);
    U16 file = U16(name) + (extension[0] ? (extension[0] == u'.' ? U16() : U16(u".")) + extension : U16());
    tlStringDynamic_listAppendV(list, u"%s", file.c_str());
    tlStringDynamic_listAppendV(list, u"%s", revision);
    tlStringDynamic_listAppendV(list, u"%s", date);
    return TLLIB_SUCCESS;
}

// ==== report items and pairs ======================================================================

void fileKTSControl_addReportQuantity(KTS_URD_CUID_Report* report, int ktsId, bool linear, double length)
{
    if (!report)
        return;
    KTS_URD_CUID_Item* item = nullptr;
    // An ID is appended only when this search fails, so at most one item matches.
    for (KTS_URD_CUID_Item& i : *report)
        if (i.ktsId == ktsId)
            item = &i;
    if (!item) {
        report->push_back(KTS_URD_CUID_Item{ktsId, 0, 0, 0, 0.0});
        // Taken after push_back, because growing the vector can move its items.
        item = &report->back();
    }
    // The latest element decides the flag. An ID met as a line of 40.0 and then as a cell holds
    // length 40.0 and count 1, and is reported as counted.
    item->linear = linear ? 1 : 0;
    if (linear)
        item->length += length;
    else
        item->count += 1;
}

int fileKTSControl_addReportPair(KST_REPORT_CUID_AllPairs* pairs, const KTS_URD_CUID_File* file, int ktsId,
                                 const KTS_URD_CUID_Item& item, int multiplier)
{
    const KTS_URD_CUID_Entry* entry = fileKTSControl_findCUID(file, ktsId);
    if (!pairs || !entry)
        return TLLIB_ERROR;
    // Multiplier 0 means the column had no "*", so the count is taken once instead of becoming 0.
    // With count 4, multiplier 3 gives 12. The length is never multiplied.
    int count = multiplier ? item.count * multiplier : item.count;
    // An existing pair keeps the linear flag and multiplier of the item that created it; only its
    // quantities grow.
    if (KST_REPORT_CUID_Pair* pair = fileKTSControl_findReportPair(pairs, entry)) {
        pair->length += item.length;
        pair->count += count;
        return TLLIB_SUCCESS;
    }
    // The pair stores a pointer into the file's entries vector. Reading more entries into that
    // record or freeing it leaves the pointer dangling, so finish with the pairs first.
    pairs->push_back(KST_REPORT_CUID_Pair{ktsId, item.linear, multiplier, count, item.length, entry});
    return TLLIB_SUCCESS;
}

KST_REPORT_CUID_Pair* fileKTSControl_findReportPair(KST_REPORT_CUID_AllPairs* pairs, const KTS_URD_CUID_Entry* entry)
{
    if (!pairs || !entry)
        return nullptr;
    for (KST_REPORT_CUID_Pair& pair : *pairs)
        if (pair.entry && pair.entry->ktsId == entry->ktsId)
            return &pair;
    return nullptr;
}

int fileKTSControl_freeCUIDFile(KTS_URD_CUID_File* file)
{
    // Swapping with an empty temporary gives the memory back, which clear() need not do. Pairs
    // built from this file must not be used afterwards.
    if (file)
        std::vector<KTS_URD_CUID_Entry>().swap(file->entries);
    return TLLIB_ERROR;
}

void fileKTSControl_freeReport(KTS_URD_CUID_Report* report)
{
    if (report)
        KTS_URD_CUID_Report().swap(*report);
}

void fileKTSControl_freeReportPairs(KST_REPORT_CUID_AllPairs* pairs)
{
    if (pairs)
        KST_REPORT_CUID_AllPairs().swap(*pairs);
}

int fileKTSControl_writeURDReport(KST_REPORT_CUID_AllPairs* pairs, const KTS_URD_CUID_Report* report,
                                  const KTS_URD_CUID_File* file)
{
    if (!pairs || !report || report->empty())
        return TLLIB_ERROR;
    int status = TLLIB_ERROR;
    for (const KTS_URD_CUID_Item& item : *report) {
        const KTS_URD_CUID_Entry* entry = fileKTSControl_findCUID(file, item.ktsId);
        if (!entry)
            continue;
        // The first zero component ends the loop, so components must fill their columns from the
        // left. Only one level is resolved: a component's own components are not added.
        for (int k = 0; k < 3 && entry->component[k]; ++k)
            status = fileKTSControl_addReportPair(pairs, file, entry->component[k], item, entry->multiplier[k]);
        // The entry's own row comes after its components. An item with count 5 whose entry lists
        // "120*2" adds 10 under 120 and 5 under its own ID.
        status = fileKTSControl_addReportPair(pairs, file, item.ktsId, item, item.multiplier);
    }
    // Success as soon as one item has an entry, since its own pair is added last and that entry
    // was just found; a component without an entry doesn't show here. If no item has an entry, the
    // initial error remains.
    return status;
}

void fileKTSControl_sortReportPairs(KST_REPORT_CUID_AllPairs* pairs)
{
    if (!pairs || pairs->size() < 2)
        return;
    // Neighbour swaps until a pass swaps nothing: equal CU - IDs keep their order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        // Compares by code unit, not by numeric value, so "A10" sorts before "A9". The strict
        // comparison also lets the loop end when neighbours are equal.
        for (size_t i = 0; i + 1 < pairs->size(); ++i)
            if (U16((*pairs)[i].entry->cuId) > U16((*pairs)[i + 1].entry->cuId)) {
                std::swap((*pairs)[i], (*pairs)[i + 1]);
                swapped = true;
            }
    }
}

void fileKTSControl_getReportWidths(int widths[KTS_REPORT_FIELD_COUNT])
{
    // The defaults go in first, so every early return below leaves a complete set of widths.
    std::memcpy(widths, DEFAULT_WIDTHS, sizeof DEFAULT_WIDTHS);
    TChar value[LINE_LENGTH] = {0};
    if (tlConfig_getStringExt(u"KTS_REPORT_FIELD_WIDTHS", value, LINE_LENGTH, u"\"") != 0)
        return;
    std::vector<U16> parts;
    U16 text(value);
    for (size_t start = 0;;) {
        size_t comma = text.find(u',', start);
        // A trailing comma adds an empty part, so ten numbers followed by a comma count as eleven
        // and the defaults stay.
        parts.push_back(trim(text.substr(start, comma == U16::npos ? U16::npos : comma - start)));
        if (comma == U16::npos)
            break;
        start = comma + 1;
    }
    if (parts.size() != KTS_REPORT_FIELD_COUNT)
        return;
    // Collected apart from widths, so that one bad part discards the whole setting instead of
    // mixing it with the defaults.
    int read[KTS_REPORT_FIELD_COUNT];
    for (int i = 0; i < KTS_REPORT_FIELD_COUNT; ++i) {
        // Accepts digits only: a sign, a decimal point or a blank inside a part rejects the list.
        if (parts[i].empty() || parts[i].find_first_not_of(u"0123456789") != U16::npos)
            return;
        read[i] = number(parts[i]);
    }
    std::memcpy(widths, read, sizeof read);
}

int fileKTSControl_exportReportPairs(FILE* out, const KST_REPORT_CUID_AllPairs* pairs, bool csv)
{
    if (!out || !pairs || pairs->empty())
        return TLLIB_ERROR;
    int w[KTS_REPORT_FIELD_COUNT];
    fileKTSControl_getReportWidths(w);
    for (const KST_REPORT_CUID_Pair& pair : *pairs) {
        // Dereferenced without a check, so the CU-ID record the pairs were built from must still
        // be alive and unchanged.
        const KTS_URD_CUID_Entry& e = *pair.entry;
        if (csv)
            std::fputs(formatA(CSV_ROW, urcabText(e), e.kva, e.bush, e.cuId, e.pole, e.volts, e.phase, e.cond, e.lamp,
                               quantity(pair), e.description)
                           .c_str(),
                       out);
        else if (fixedWidthRow(pair))
            std::fputs(formatA(FIXED_ROW, w[0], urcabText(e), w[1], e.kva, w[2], e.bush, w[3], e.cuId, w[4], e.pole,
                               w[5], e.volts, w[6], e.phase, w[7], e.cond, w[8], e.lamp, w[9], quantity(pair),
                               e.description)
                           .c_str(),
                       out);
    }
    return TLLIB_SUCCESS;
}

void fileKTSControl_writeReportHeader(FILE* out, bool csv)
{
    if (!out)
        return;
    if (csv) {
        std::fputs(formatA(u"%s", CSV_HEADER).c_str(), out);
        return;
    }
    // The header lines begin with ";", which fileKTSControl_reduceLine would reduce to nothing, as
    // it would the description that FIXED_ROW puts behind its ";".
    std::fputs(";\n", out);
    std::fprintf(out, "; This file was produced: %s\n", tlMisc_getAsciiTimeA());
    std::fputs(formatA(u"; Using Trelvamond v%d.%d.%d.%d for Dunmarra Grid\n", TRELVAMOND_VERSION_MAJOR,
                       TRELVAMOND_VERSION_MINOR, TRELVAMOND_VERSION_PATCH, TRELVAMOND_VERSION_BUILD)
                   .c_str(),
               out);
    std::fputs("; The following feature tables and Control files were active:\n", out);
    int count = tlList_getSize(gSettings.featureTableInfoList);
    // The list is indexed from 1 up to and including its size.
    for (int i = 1; i <= count; ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, i));
        if (!info)
            continue;
        std::fputs(formatA(TABLE_LINE, tlConv_fromNarrow(info->cShortNameA).c_str(),
                           tlConv_fromNarrow(info->cVersionA).c_str(), tlConv_fromNarrow(info->cModifiedA).c_str())
                       .c_str(),
                   out);
    }
    // The street-light files in effect (picked, else named by their
    // variables) and the CU-ID file.
    TChar path[LINE_LENGTH] = {0};
    // One buffer serves all three lookups, and it is used only after a lookup returned 0, so a
    // path left from an earlier one isn't listed again.
    for (bool validation : {false, true})
        if (fileKTSControl_getDecSLPath(validation, path, LINE_LENGTH) == 0)
            controlFileLine(out, path);
    if (tlConfig_getString(u"KTS_CUID_FILE", path, LINE_LENGTH) == 0)
        controlFileLine(out, path);
    std::fputs(";\n;\n", out);
}
