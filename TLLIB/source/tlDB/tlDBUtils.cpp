// tlDBUtils: SQL text functions (see tlDBUtils.h).
#include "tlDBUtils.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <locale.h>
#include <string>

#include "dlmSystem.h"
#include "hostStrings.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

namespace {

// Counts units up to the terminator, so a surrogate pair counts as 2. The limits and buffer sizes
// of the wide functions are measured the same way.
size_t wlen(const TChar* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

bool isHighSurrogate(TChar c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(TChar c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Units of the character at text[i]: 2 for a surrogate pair, else 1.
size_t charUnits(const TChar* text, size_t i)
{
    // text[i + 1] is read only after text[i] proved to be a high surrogate, hence not the
    // terminator, so the read reaches the terminator at the furthest. A lone surrogate counts as 1
    // unit and is copied as it is.
    return isHighSurrogate(text[i]) && isLowSurrogate(text[i + 1]) ? 2 : 1;
}

// Bytes of the narrow character at text (the locale's code page); 1 for an
// invalid or incomplete sequence.
size_t narrowCharBytes(const char* text) { return tlConv_narrowCharBytes(std::string_view(text, std::strlen(text))); }

// Numeric category "C" on this thread for the lifetime of the object; the
// other categories stay as they were.
class CNumericLocale
{
public:
    // uselocale acts on the calling thread alone, so other threads keep their decimal sign. The
    // object must therefore end on the thread that made it. When no locale can be made, the
    // thread's own one simply stays in force.
    CNumericLocale()
    {
        locale_t current = uselocale(static_cast<locale_t>(0));
        locale_t base = duplocale(current);
        if (base)
            mine_ = newlocale(LC_NUMERIC_MASK, "C", base);
        // newlocale takes base over when it succeeds and leaves it alone when it fails, so base is
        // freed here only in the failed case. Freeing it after a success would release a locale
        // that mine_ still uses.
        if (!mine_ && base)
            freelocale(base);
        if (mine_)
            previous_ = uselocale(mine_);
    }
    ~CNumericLocale()
    {
        if (mine_) {
            // The previous locale goes back in force first, because a locale must not be freed
            // while a thread is using it.
            uselocale(previous_);
            freelocale(mine_);
        }
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t mine_ = static_cast<locale_t>(0);
    locale_t previous_ = static_cast<locale_t>(0);
};

// True when both texts are given and equal without regard to case.
bool equalNoCase(const TChar* a, const TChar* b)
{
    if (!a || !b)
        return false;
    return tlTChar_strcmpi(a, b) == 0;
}

// Index of the first column with that name, so a later duplicate is not reached. -1 stands for a
// missing row, name list or column; unnamed columns are passed over because equalNoCase refuses
// null.
int findColumn(const MS_sqlda* row, const TChar* column)
{
    if (!row || !column || !row->name || row->numColumns <= 0)
        return -1;
    for (int i = 0; i < row->numColumns; ++i)
        if (equalNoCase(row->name[i], column))
            return i;
    return -1;
}

// ---- value texts of an INSERT -------------------------------------------------------

// Optional sign, digits with an optional decimal point, optional exponent.
bool isNumberLiteral(const TChar* s)
{
    // The decimal sign must be a point, whatever the locale, and only blanks may surround the
    // number. "-1.5e3", ".5" and "5." pass; "1,5", "." and "1e" do not.
    size_t i = 0;
    while (s[i] == u' ')
        ++i;
    if (s[i] == u'+' || s[i] == u'-')
        ++i;
    size_t digits = 0;
    while (s[i] >= u'0' && s[i] <= u'9')
        ++i, ++digits;
    if (s[i] == u'.') {
        ++i;
        while (s[i] >= u'0' && s[i] <= u'9')
            ++i, ++digits;
    }
    // digits counts both sides of the point, so one digit on either side is enough.
    if (digits == 0)
        return false;
    if (s[i] == u'e' || s[i] == u'E') {
        ++i;
        if (s[i] == u'+' || s[i] == u'-')
            ++i;
        size_t exp = 0;
        while (s[i] >= u'0' && s[i] <= u'9')
            ++i, ++exp;
        if (exp == 0)
            return false;
    }
    while (s[i] == u' ')
        ++i;
    return s[i] == 0;
}

// True when every apostrophe of the text stands in a doubled pair.
bool apostrophesDoubled(const TChar* s, size_t begin, size_t end)
{
    // Pairs are consumed from the left: "a''b" passes, while in "a'''b" the third apostrophe is
    // left without a partner and the answer is false. An apostrophe at end - 1 cannot pair with
    // the one at end, which keeps a closing quote out of the count.
    for (size_t i = begin; i < end; ++i) {
        if (s[i] != u'\'')
            continue;
        if (i + 1 < end && s[i + 1] == u'\'')
            ++i;
        else
            return false;
    }
    return true;
}

// A complete SQL string literal: '...' with every inner apostrophe doubled.
bool isStringLiteral(const TChar* s)
{
    // The length test keeps a single apostrophe from serving as both opening and closing quote.
    // For 'a'' the inner range is a', whose apostrophe has no partner inside the range, so the
    // text is not a complete literal.
    size_t n = wlen(s);
    return n >= 2 && s[0] == u'\'' && s[n - 1] == u'\'' && apostrophesDoubled(s, 1, n - 1);
}

// The answer decides what tlDBUtils_getColumnValuesList does with text that is no literal: for
// these types it gives up the whole list, for others it quotes the text.
bool isNumericType(Int16 type) { return (type >= 2 && type <= 8) || type == -5 || type == -6 || type == -7; }

std::u16string doubledApostrophes(const TChar* s)
{
    std::u16string out;
    for (; *s; ++s) {
        out += *s;
        if (*s == u'\'')
            out += u'\'';
    }
    return out;
}

}  // namespace

// ---- quoting -----------------------------------------------------------------------

int tlDBUtils_convertStringN(TChar* out, const TChar* in, int limit)
{
    // A limit of 0 is accepted and gives an empty text; tlDBUtils_convertString relies on that for
    // empty input. out needs limit + 1 units and must not be the same buffer as in, since a
    // doubled apostrophe would overwrite input not yet read.
    if (!out || !in || limit < 0)
        return TLLIB_ERROR;
    size_t max = static_cast<size_t>(limit);
    size_t o = 0;
    // The input's first limit characters are considered, as the product does.
    size_t inLen = 0;
    while (inLen < max && in[inLen])
        ++inLen;
    for (size_t i = 0; i < inLen;) {
        TChar c = in[i];
        if (c == u'\n') {
            ++i;
            continue;
        }
        // The room is checked for the whole output of one character, so neither a doubled
        // apostrophe nor a surrogate pair is split. With limit 4, "it's" becomes "it''": the pair
        // fills units 3 and 4, and the "s" no longer fits.
        size_t units = c == u'\'' ? 2 : charUnits(in, i);
        if (o + units > max)
            break;
        if (c == u'\'') {
            out[o++] = u'\'';
            out[o++] = u'\'';
            ++i;
        } else {
            for (size_t k = 0; k < units; ++k)
                out[o++] = in[i++];
        }
    }
    out[o] = 0;
    return TLLIB_SUCCESS;
}

int tlDBUtils_convertStringNA(char* out, const char* in, int limit)
{
    if (!out || !in || limit < 0)
        return TLLIB_ERROR;
    size_t max = static_cast<size_t>(limit);
    size_t inLen = std::strlen(in);
    if (inLen > max)
        inLen = max;
    size_t o = 0;
    for (size_t i = 0; i < inLen;) {
        char c = in[i];
        if (c == '\n') {
            ++i;
            continue;
        }
        // Characters are stepped over whole, so the later bytes of a multibyte character are not
        // examined as an apostrophe or a line feed.
        size_t bytes = c == '\'' ? 2 : narrowCharBytes(in + i);
        if (c != '\'' && i + bytes > inLen)
            break;  // a character cut by the input limit
        if (o + bytes > max)
            break;
        if (c == '\'') {
            out[o++] = '\'';
            out[o++] = '\'';
            ++i;
        } else {
            for (size_t k = 0; k < bytes; ++k)
                out[o++] = in[i++];
        }
    }
    out[o] = 0;
    return TLLIB_SUCCESS;
}

int tlDBUtils_convertString(TChar* out, const TChar* in)
{
    if (!out || !in)
        return TLLIB_ERROR;
    // The worst case is a text made only of apostrophes, which doubles, so the caller's buffer
    // must hold twice the input's length and a terminator.
    size_t n = wlen(in);
    int limit = n > static_cast<size_t>(INT_MAX / 2) ? INT_MAX : static_cast<int>(2 * n);
    return tlDBUtils_convertStringN(out, in, limit);
}

int tlDBUtils_unconvertStringN(TChar* out, const TChar* in, int limit)
{
    // Turns \" into a plain quotation mark. It does not reverse tlDBUtils_convertStringN: doubled
    // apostrophes stay doubled. The result is built apart from out, so out may be the input
    // buffer, and limit applies to the converted text, not to the input.
    if (!out || !in || limit <= 0)
        return TLLIB_ERROR;
    size_t max = static_cast<size_t>(limit);
    std::u16string result;
    for (size_t i = 0; in[i];) {
        if (in[i] == u'\\' && in[i + 1] == u'"') {
            result += u'"';
            i += 2;
        } else {
            result += in[i++];
        }
    }
    size_t n = result.size();
    if (n > max) {
        n = max;
        // A high surrogate in the last place has lost its partner to the cut, so it goes too and
        // the result is one unit below the limit. n is at least 1 here because limits below 1 were
        // refused.
        if (isHighSurrogate(result[n - 1]))
            --n;
    }
    std::memcpy(out, result.data(), n * sizeof(TChar));
    out[n] = 0;
    return TLLIB_SUCCESS;
}

int tlDBUtils_unconvertStringNA(char* out, const char* in, int limit)
{
    if (!out || !in || limit <= 0)
        return TLLIB_ERROR;
    size_t max = static_cast<size_t>(limit);
    std::string result;
    for (size_t i = 0; in[i];) {
        if (in[i] == '\\' && in[i + 1] == '"') {
            result += '"';
            i += 2;
        } else {
            result += in[i++];
        }
    }
    // Cut at a character boundary.
    size_t n = 0;
    // Whether a byte ends a character cannot be told from that byte alone in a multibyte code
    // page, so the boundary is found by walking from the start.
    while (n < result.size()) {
        size_t b = narrowCharBytes(result.c_str() + n);
        if (n + b > max)
            break;
        n += b;
    }
    std::memcpy(out, result.data(), n);
    out[n] = 0;
    return TLLIB_SUCCESS;
}

int tlDBUtils_unconvertString(TChar* out, const TChar* in)
{
    if (!out || !in)
        return TLLIB_ERROR;
    size_t n = wlen(in);
    // The result is never longer than the input, so nothing is cut. The extra 1 matters for an
    // empty input, whose limit would otherwise be 0 and be refused.
    return tlDBUtils_unconvertStringN(out, in, n >= static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n + 1));
}

// ---- table names -------------------------------------------------------------------

namespace {
// The blank is not in this set because tlString_spaceToUnderscore handles it separately. The
// narrow set below must hold the same characters, or the two forms would clean the same name
// differently.
const TChar kTableNameChars[] = u".*&%(){}!^-+=/\\";
const char kTableNameCharsA[] = ".*&%(){}!^-+=/\\";
constexpr int kWorkSize = 260;
}  // namespace

int tlDBUtils_convertTableName(TChar* name)
{
    if (!name)
        return TLLIB_ERROR;
    TChar work[kWorkSize];
    tlTChar_copyN(work, name, kWorkSize - 1);
    if (tlString_replaceChars(work, work, kTableNameChars, u"#", false) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // A failure here is returned only after the name was still shortened and written back, while a
    // failure of the replacement before it leaves name untouched.
    int status = tlString_replaceChars(work, work, u"'", nullptr, false);
    tlString_spaceToUnderscore(work);
    // A name of exactly 32 characters is kept whole, but one of 33 or more is cut to 31.
    if (wlen(work) > 32)
        work[31] = 0;
    std::memcpy(name, work, (wlen(work) + 1) * sizeof(TChar));
    return status;
}

int tlDBUtils_convertTableNameA(char* name)
{
    if (!name)
        return TLLIB_ERROR;
    char work[kWorkSize];
    std::strncpy(work, name, kWorkSize - 1);
    work[kWorkSize - 1] = 0;
    if (tlString_replaceCharsA(work, work, kTableNameCharsA, "#", false) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    tlString_spaceToUnderscoreA(work);
    if (std::strlen(work) > 32)
        work[31] = 0;
    std::memcpy(name, work, std::strlen(work) + 1);
    return TLLIB_SUCCESS;
}

int tlDBUtils_convertUniqueTableName(TChar* out, const TChar* name)
{
    if (!out || !name)
        return TLLIB_ERROR;
    // Cleaned in a working copy: the result has at most 32 characters, so
    // out may be name or a buffer of 33 units.
    TChar work[kWorkSize];
    tlTChar_copyN(work, name, kWorkSize - 1);
    tlDBUtils_convertTableName(work);
    tlTChar_copyN(out, work, 32);
    // Each try extends the previous one rather than the cleaned name: if "T" and "T_0" both exist,
    // the next name tested is "T_0_1". The loop ends at the first name tlDB_findTable does not
    // find, so the result is unique only at that moment; nothing reserves it.
    for (int i = 0;; ++i) {
        if (!tlDB_findTable(out))
            return TLLIB_SUCCESS;
        if (i == INT_MAX)
            break;
        TChar suffix[16];
        tlTChar_snprintf(suffix, 15, u"_%d", i);
        size_t len = wlen(out);
        size_t slen = wlen(suffix);
        if (len + slen <= 31) {
            std::memcpy(out + len, suffix, (slen + 1) * sizeof(TChar));
        } else {
            // Without room for the suffix, it overwrites the tail so that the name is 31
            // characters long. For a 31-character name and "_7" it goes in at position 29, keeping
            // the first 29 characters.
            std::memcpy(out + (31 - slen), suffix, (slen + 1) * sizeof(TChar));
        }
    }
    return TLLIB_ERROR;
}

// ---- numbers in SQL text -----------------------------------------------------------

double tlDBUtils_atof(const TChar* text)
{
    if (!text)
        return 0.0;
    // Keeps "1.5" reading as 1.5 on a thread whose locale uses a decimal comma.
    CNumericLocale c;
    return tlTChar_atof(text);
}

int tlDBUtils_formatString(TChar* out, int size, const TChar* format, ...)
{
    if (!out || !format || size <= 0)
        return TLLIB_ERROR;
    va_list args;
    va_start(args, format);
    int status = TLLIB_SUCCESS;
    {
        // The inner block ends the "C" locale before the function returns, and it covers the
        // formatting so that %f writes a decimal point, as SQL requires.
        CNumericLocale c;
        // Sizes up to 512 are formatted on the stack, larger ones through a dynamic text. Either
        // way size includes the terminator, so at most size - 1 characters are copied, and out is
        // left unchanged when formatting fails.
        if (size <= 512) {
            TChar work[512];
            va_list copy;
            va_copy(copy, args);
            int n = tlTChar_vsnprintf(work, 511, format, copy);
            va_end(copy);
            if (n < 0)
                status = TLLIB_ERROR;
            else
                tlTChar_copyN(out, work, size - 1);
        } else {
            TChar* text = nullptr;
            va_list copy;
            va_copy(copy, args);
            status = tlStringDynamic_addVList(&text, format, copy);
            va_end(copy);
            if (status == TLLIB_SUCCESS)
                tlTChar_copyN(out, text ? text : u"", size - 1);
            tlStringDynamic_free(&text);
        }
    }
    va_end(args);
    return status;
}

int tlDBUtils_formatStringP(TChar** text, const TChar* format, ...)
{
    if (!text || !format)
        return TLLIB_ERROR;
    va_list args;
    va_start(args, format);
    int status;
    {
        CNumericLocale c;
        // *text is handed on as it stands, so the caller must set it to null or to an existing
        // dynamic text beforehand, and release it with tlStringDynamic_free.
        status = tlStringDynamic_addVList(text, format, args);
    }
    va_end(args);
    return status;
}

// ---- columns -----------------------------------------------------------------------

TChar* tlDBUtils_getSqlColumnDataP(const MS_sqlda* row, const TChar* column)
{
    // The result points into the row itself: it must not be freed by the caller and is only good
    // while the descriptor keeps that value. Null means either no such column or a column without
    // a value; tlDBUtils_findSqlColumnName tells the two apart.
    int i = findColumn(row, column);
    if (i < 0 || !row->value)
        return nullptr;
    return row->value[i];
}

int tlDBUtils_getSqlColumnString(const MS_sqlda* row, const TChar* column, TChar* out)
{
    if (!out)
        return TLLIB_ERROR;
    const TChar* value = tlDBUtils_getSqlColumnDataP(row, column);
    if (!value) {
        // A missing column or value empties out, whereas tlDBUtils_copySqlColumnString leaves out
        // as it was. No size is passed, so the buffer must hold the longest value the column can
        // have.
        out[0] = 0;
        return TLLIB_ERROR;
    }
    std::memcpy(out, value, (wlen(value) + 1) * sizeof(TChar));
    return TLLIB_SUCCESS;
}

int tlDBUtils_getSqlColumnStringA(const MS_sqlda* row, const char* column, char* out)
{
    if (!out)
        return TLLIB_ERROR;
    const TChar* value = nullptr;
    if (column) {
        // The converted name lives only until the end of this statement, which is enough because
        // the pointer returned belongs to the row, not to the name.
        value = tlDBUtils_getSqlColumnDataP(row, tlConv_fromNarrow(column).c_str());
    }
    if (!value) {
        out[0] = 0;
        return TLLIB_ERROR;
    }
    // The caller's buffer holds the whole value, as in the wide form.
    std::string narrow = tlConv_toNarrow(value);
    std::memcpy(out, narrow.c_str(), narrow.size() + 1);
    return TLLIB_SUCCESS;
}

int tlDBUtils_getSqlColumnInt(const MS_sqlda* row, const TChar* column)
{
    const TChar* value = tlDBUtils_getSqlColumnDataP(row, column);
    // A missing value gives the same 0 as a stored zero. Where the difference matters,
    // tlDBUtils_copySqlColumnInt reports it through its status.
    return value ? tlTChar_atoi(value) : 0;
}

double tlDBUtils_getSqlColumnDouble(const MS_sqlda* row, const TChar* column)
{
    const TChar* value = tlDBUtils_getSqlColumnDataP(row, column);
    return value ? tlTChar_atof(value) : 0.0;
}

int tlDBUtils_copySqlColumnString(const MS_sqlda* row, const TChar* column, TChar* out)
{
    const TChar* value = tlDBUtils_getSqlColumnDataP(row, column);
    // An empty value counts as missing here, and out keeps its content, so a caller can put a
    // default there before the call.
    if (!out || !value || !*value)
        return TLLIB_ERROR;
    std::memcpy(out, value, (wlen(value) + 1) * sizeof(TChar));
    return TLLIB_SUCCESS;
}

int tlDBUtils_copySqlColumnInt(const MS_sqlda* row, const TChar* column, int* out)
{
    const TChar* value = tlDBUtils_getSqlColumnDataP(row, column);
    if (!out || !value || !*value)
        return TLLIB_ERROR;
    *out = tlTChar_atoi(value);
    return TLLIB_SUCCESS;
}

int tlDBUtils_copySqlColumnDouble(const MS_sqlda* row, const TChar* column, double* out)
{
    const TChar* value = tlDBUtils_getSqlColumnDataP(row, column);
    if (!out || !value || !*value)
        return TLLIB_ERROR;
    *out = tlTChar_atof(value);
    return TLLIB_SUCCESS;
}

bool tlDBUtils_findSqlColumnName(const MS_sqlda* row, const TChar* column) { return findColumn(row, column) >= 0; }

// ---- INSERT lists --------------------------------------------------------------------

TChar* tlDBUtils_getColumnNamesList(const MS_sqlda* row)
{
    if (!row || !row->name || row->numColumns <= 0)
        return nullptr;
    TChar* list = nullptr;
    for (int i = 0; i < row->numColumns; ++i) {
        const TChar* name = row->name[i];
        // Unnamed columns are skipped here and in tlDBUtils_getColumnValuesList by the same test.
        // The two must stay alike, or names and values of an INSERT would no longer pair up by
        // position.
        if (!name || !*name)
            continue;
        size_t n = wlen(name);
        // Leaves room for a name whose every character is doubled, plus quotes and terminator: 12
        // units for "ID".
        std::u16string quoted(2 * n + 8, u'\0');
        if (tlDBWin_quoteIdentifierW(quoted.data(), quoted.size(), name) != TLLIB_SUCCESS ||
            tlStringDynamic_addV(&list, list ? u", %s" : u"%s", quoted.c_str()) != TLLIB_SUCCESS) {
            // A list missing one column would no longer match the values, so the partial list is
            // dropped and null returned.
            tlStringDynamic_free(&list);
            return nullptr;
        }
    }
    return list;
}

TChar* tlDBUtils_getColumnValuesList(const MS_sqlda* row)
{
    if (!row || !row->name || row->numColumns <= 0)
        return nullptr;
    TChar* list = nullptr;
    for (int i = 0; i < row->numColumns; ++i) {
        if (!row->name[i] || !*row->name[i])
            continue;
        const TChar* value = row->value ? row->value[i] : nullptr;
        Int16 type = row->type ? row->type[i] : 0;
        std::u16string text;
        // Type 1 is always put between apostrophes, even when it looks like a number. O'Neil has a
        // lone apostrophe and becomes 'O''Neil'; O''Neil is taken as already doubled and gives the
        // same text.
        if (type == 1) {
            const TChar* v = value ? value : u"";
            size_t n = wlen(v);
            // The caller quoted the value; a lone apostrophe means it did not.
            text = u"'" + (apostrophesDoubled(v, 0, n) ? std::u16string(v) : doubledApostrophes(v)) + u"'";
        } else if (!value || !*value) {
            // Skipping an empty value would shift the later ones against the column names, so it
            // still takes its place in the list.
            text = u"0";
        } else if (isNumberLiteral(value) || isStringLiteral(value) || equalNoCase(value, u"NULL")) {
            // These go in without added quotes: 12.5, a complete literal such as 'abc', or NULL in
            // upper or lower case.
            text = value;
        } else if (isNumericType(type)) {
            // Text such as "12abc" in a numeric column refuses the whole row instead of entering
            // the statement.
            tlStringDynamic_free(&list);
            return nullptr;
        } else {
            text = u"'" + doubledApostrophes(value) + u"'";
        }
        // text holds at least one character in every branch, so list is set after the first named
        // column and each later one gets its comma.
        int status = tlStringDynamic_add(&list, list ? u", " : u"");
        if (status == TLLIB_SUCCESS)
            status = tlStringDynamic_add(&list, text.c_str());
        if (status != TLLIB_SUCCESS) {
            tlStringDynamic_free(&list);
            return nullptr;
        }
    }
    return list;
}

int tlDBUtils_freeList(TChar** list)
{
    // The list functions return null when there is nothing to list, and passing that here gives
    // TLLIB_ERROR without freeing anything.
    if (!list || !*list)
        return TLLIB_ERROR;
    return tlStringDynamic_free(list);
}
