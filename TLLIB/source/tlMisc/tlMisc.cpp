// tlMisc: the numeric locale, time texts, host values as text, memory and hex bytes, host information, programs.
#include "tlMisc.h"

#include "tlConv.h"
#include "tlTChar.h"

#include <clocale>
#include <cstring>
#include <ctime>
#include <langinfo.h>

// ---- numeric locale ----

int tlMisc_getLocaleDecimalSeparator(TChar* out)
{
    if (!out)
        return TLLIB_ERROR;
    // The answer follows the LC_NUMERIC category in force, so a call made after
    // tlMisc_setNumericLocale gives the separator of the locale set there.
    const char* radix = nl_langinfo(RADIXCHAR);
    // The caller's buffer holds 4 units: a separator is one character, which
    // fits whole, or else nothing is kept and the point is used.
    if (!radix || tlConv_fromNarrowN(out, 4, radix) != TLLIB_SUCCESS || !out[0]) {
        out[0] = u'.';
        out[1] = 0;
    }
    return TLLIB_SUCCESS;
}

// Hands out the current name first and only then switches, so that tlMisc_restoreNumericLocale can
// go back to it. The buffer for the name must hold 32 characters. Either argument may be null:
// without a locale the call only reports, without a buffer it only switches.
void tlMisc_setNumericLocale(const char* locale, char* savedName)
{
    if (savedName) {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        savedName[0] = 0;
        if (current) {
            // The name is copied because a later setlocale call may overwrite the string that this
            // one returned.
            std::strncpy(savedName, current, 31);
            savedName[31] = 0;
        }
    }
    if (locale)
        std::setlocale(LC_NUMERIC, locale);
}

void tlMisc_restoreNumericLocale(const char* savedName)
{
    // An empty name means that none could be saved. Passing it on would make setlocale choose the
    // locale of the environment instead.
    if (savedName && *savedName)
        std::setlocale(LC_NUMERIC, savedName);
}

// ---- time texts ----

namespace {

// Copies the ctime text of now without its line feed; false when the time
// cannot be had.
bool currentTimeText(TChar* out /* 26 units */)
{
    Int64 now = static_cast<Int64>(std::time(nullptr));
    const TChar* text = tlTChar_ctime(&now);
    // Terminated before the check, so callers that ignore the result still get a valid, empty
    // text.
    out[0] = 0;
    if (!text)
        return false;
    int n = 0;
    // At most 25 units are copied, which leaves the last of the 26 for the terminator.
    for (; n < 25 && text[n] && text[n] != u'\n'; ++n)
        out[n] = text[n];
    out[n] = 0;
    return true;
}

}  // namespace

TChar* tlMisc_getAsciiTime()
{
    // The caller gets a pointer to this static buffer: it must not be freed, and the next call
    // overwrites its text.
    static TChar buffer[26];
    currentTimeText(buffer);
    return buffer;
}

char* tlMisc_getAsciiTimeA()
{
    static char buffer[32];
    // A local wide buffer is used, so the text last returned by tlMisc_getAsciiTime stays as it
    // was. The narrow result has its own static buffer, overwritten by the next call.
    TChar wide[26];
    currentTimeText(wide);
    tlConv_toNarrowN(buffer, sizeof buffer, wide);  // the time's 24 ASCII characters fit
    return buffer;
}

// ---- text of a host value ----

#include "msValueDescr.h"

// Picks the union member by the value's format type and prints it. The output is emptied before
// the value is checked, so a null value or an unlisted type leaves an empty text along with the
// error.
int tlMisc_getStringFromValueDescr(TChar* out, size_t size, const ValueDescr* value)
{
    if (!out || size == 0)
        return TLLIB_ERROR;
    out[0] = 0;
    if (!value)
        return TLLIB_ERROR;
    // One unit is held back for the terminator.
    size_t limit = size - 1;
    const auto& v = value->value;
    int type = value->formatType;
    // A negative type is reported as an array: the text describes the type, yet the result is
    // TLLIB_ERROR because no value was formatted. Callers can therefore find text in the buffer
    // after a failure.
    if (type < 0) {
        tlTChar_snprintf(out, limit, u"Array of type %d (%0X)", type, type);
        return TLLIB_ERROR;
    }
    switch (type) {
    case VALUEFMT_Int16: tlTChar_snprintf(out, limit, u"%hd", static_cast<int>(v.sShortFormat)); break;
    case VALUEFMT_Int32: tlTChar_snprintf(out, limit, u"%ld", static_cast<long>(v.sLongFormat)); break;
    case VALUEFMT_Double:
    case VALUEFMT_Double8: tlTChar_snprintf(out, limit, u"%lf", v.doubleFormat); break;
    case VALUEFMT_Char:
        // Going through unsigned char keeps the code of a character above 127 positive: 0xE9 is
        // passed as 233, not as -23.
        tlTChar_snprintf(out, limit, u"%c", static_cast<int>(static_cast<unsigned char>(v.charFormat)));
        break;
    case VALUEFMT_UInt16: tlTChar_snprintf(out, limit, u"%hu", static_cast<unsigned>(v.uShortFormat)); break;
    case VALUEFMT_UInt32: tlTChar_snprintf(out, limit, u"%lu", static_cast<unsigned long>(v.uLongFormat)); break;
    case VALUEFMT_Int64: tlTChar_snprintf(out, limit, u"%lld", static_cast<long long>(v.int64Format)); break;
    case VALUEFMT_Pointer: tlTChar_snprintf(out, limit, u"%p", v.voidPFormat); break;
    case VALUEFMT_WString: tlTChar_snprintf(out, limit, u"%s", v.stringFormat); break;
    case VALUEFMT_UInt64: tlTChar_snprintf(out, limit, u"%llu", static_cast<unsigned long long>(v.uint64Format)); break;
    default: return TLLIB_ERROR;
    }
    return TLLIB_SUCCESS;
}

// ---- memory blocks, bytes, host information and external programs ----
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "mdlFile.h"
#include "mdlInput.h"
#include "mdlSystem.h"
#include "mdlSystemRun.h"
#include "mdlVersion.h"
#include "msDialog.h"
#include "msProcess.h"
#include "msTcb.h"
#include "tlConfig.h"
#include "tlDialog.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"

namespace {

constexpr size_t kReserveSize = 64 * 1024;

// Algorithm of the shrinking allocations: halves the size until the attempt
// succeeds, holding a reserve block meanwhile.
template <typename Attempt>
void* shrinkingAllocation(size_t wanted, size_t* obtained, Attempt attempt)
{
    size_t size = wanted;
    if (obtained)
        *obtained = 0;
    if (wanted == 0)
        return nullptr;
    // Taken before the attempts and given back after them, so that a large block cannot use up the
    // last memory of a shared heap. If even this reserve cannot be had, no attempt is made.
    void* reserve = std::malloc(kReserveSize);
    if (!reserve)
        return nullptr;
    void* block = attempt(size);
    // The last attempt is made with one byte: a request for 10 tries 10, 5, 2 and 1. The caller
    // must read the obtained size, since a block that is not null may be far smaller than the
    // wanted one.
    while (!block && size >= 2) {
        size /= 2;
        block = attempt(size);
    }
    std::free(reserve);
    if (obtained)
        *obtained = block ? size : 0;
    return block;
}

int hexDigit(TChar c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    // Anything else, the terminator included, gives -1, so callers only need to test the sign.
    return -1;
}

// Byte offset row * 16 + column * 2 when a 16-bit value there lies within
// the length; -1 otherwise.
long long shortOffset(size_t length, int column, int row)
{
    // Widened before multiplying, so that large rows do not overflow an int. Row 2, column 3 gives
    // offset 38 and needs a length of at least 40. Only the sum is tested: row 1 with column -1
    // gives 14 and is accepted.
    long long offset = static_cast<long long>(row) * 16 + static_cast<long long>(column) * 2;
    if (offset < 0 || static_cast<unsigned long long>(offset) + 2 > length)
        return -1;
    return offset;
}

bool equalsNoCase(const TChar* a, const TChar* b) { return tlStringMatch_cmpNoCase(a, b) == 0; }

// A configuration variable whose value is an integer from 0 to 65535.
bool readVersionPart(const TChar* name, UInt16* part)
{
    TChar value[64];
    if (tlConfig_getString(name, value, 64) != TLLIB_SUCCESS)
        return false;
    const TChar* p = value;
    while (*p == u' ' || *p == u'\t')
        ++p;
    if (*p == u'+')
        ++p;
    long number = 0;
    int digits = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        number = number * 10 + (*p - u'0');
        // Checked at each digit, so the number never grows past 655359 and a long run of digits
        // cannot overflow it.
        if (number > 65535)
            return false;
        ++digits;
    }
    while (*p == u' ' || *p == u'\t')
        ++p;
    // At least one digit is required and nothing but blanks may follow: " +12 " is read as 12,
    // while "12a" and "-1" are refused. The output is written only on success.
    if (digits == 0 || *p)
        return false;
    *part = static_cast<UInt16>(number);
    return true;
}

// One token of a command line: its text (quotes removed), whether it was
// quoted, and where the line goes on after it.
struct CommandToken
{
    std::u16string text;
    bool quoted = false;
    const TChar* rest = nullptr;
};

// Skips leading blanks and takes one token; false at the end of the line or when the tokenizer
// consumes nothing. A limit of 0 means that the token may be as long as the line.
bool nextCommandToken(const TChar* line, CommandToken& token, int limit = 0)
{
    while (*line == u' ' || *line == u'\t')
        ++line;
    if (!*line)
        return false;
    size_t n = tlTChar_strlen(line);
    // Without a limit the buffer has the size of the remaining line plus a terminator, so whatever
    // the token's length, it fits.
    std::u16string out((limit > 0 ? static_cast<size_t>(limit) : n) + 1, u'\0');
    int consumed =
        tlStringToken_getTTokenExtN(out.data(), line, u" \t", u" \t", nullptr, u" \t", nullptr, u"\"", limit);
    if (consumed <= 0)
        return false;
    // Assigned through c_str so that the unused zeros at the end of the buffer do not become part
    // of the text.
    token.text = out.c_str();
    // Only the first character after the blanks decides this; a quote further inside the token
    // does not count.
    token.quoted = *line == u'"';
    // Points into the caller's line, which must outlive the token.
    token.rest = line + consumed;
    return true;
}

// Copies text into a message buffer of 512 units, cut to 511 characters.
void putMessage(TChar* message, const TChar* format, const TChar* text)
{
    if (message)
        tlTChar_snprintf(message, 511, format, text);
}

}  // namespace

// ---- memory blocks ----

void* tlMisc_callocBuffer(size_t wanted, size_t* obtained)
{
    return shrinkingAllocation(wanted, obtained, [](size_t size) { return dlmSystem_mdlCalloc(1, size); });
}

void* tlMisc_reallocBuffer(void* block, size_t wanted, size_t* obtained)
{
    // Each attempt passes the same old block, so the retries rely on a failed reallocation leaving
    // that block in place. When the size had to be halved, the result may be smaller than the old
    // block, and its tail is then lost. A wanted size of 0 gives null without touching the block.
    return shrinkingAllocation(wanted, obtained, [block](size_t size) { return dlmSystem_mdlRealloc(block, size); });
}

int tlMisc_freeBuffer(void** block)
{
    // The caller's pointer is cleared after the release, so a second call with it ends here with
    // an error instead of freeing the block twice.
    if (!block || !*block)
        return TLLIB_ERROR;
    dlmSystem_mdlFree(*block);
    *block = nullptr;
    return TLLIB_SUCCESS;
}

// ---- bytes and hex text ----

bool tlMisc_findInBuffer(const void* buffer, const void* pattern, size_t bufferLength, size_t patternLength)
{
    // True is also the answer when no search can be made: null pointers, empty lengths or a
    // pattern longer than the buffer. False therefore means that a search ran and found nothing.
    if (!buffer || !pattern || bufferLength == 0 || patternLength == 0 || patternLength > bufferLength)
        return true;
    const byte* b = static_cast<const byte*>(buffer);
    const byte* p = static_cast<const byte*>(pattern);
    // The last start still has the whole pattern inside the buffer: with 10 bytes and a pattern of
    // 4, starts 0 to 6 are compared.
    for (size_t i = 0; i + patternLength <= bufferLength; ++i)
        if (std::memcmp(b + i, p, patternLength) == 0)
            return true;
    return false;
}

bool tlMisc_isDataNull(const void* block, size_t length)
{
    // No data counts as null data, so a null block or a length of 0 gives true.
    if (!block || length == 0)
        return true;
    const byte* b = static_cast<const byte*>(block);
    for (size_t i = 0; i < length; ++i)
        if (b[i])
            return false;
    return true;
}

// Writes one unit for each byte and then a terminator, so the output needs length + 1 units. What
// counts as printable follows the C locale's character category. A zero byte is replaced like
// other unprintable ones and does not cut the text short.
int tlMisc_formatMemAsPrint(TChar* out, const byte* bytes, TChar replacement, size_t length)
{
    if (!out || !bytes)
        return TLLIB_ERROR;
    for (size_t i = 0; i < length; ++i)
        out[i] = std::isprint(bytes[i]) ? static_cast<TChar>(bytes[i]) : replacement;
    out[length] = 0;
    return TLLIB_SUCCESS;
}

// The narrow twin of tlMisc_formatMemAsPrint, with the same need for length + 1 characters.
int tlMisc_formatMemAsPrintA(char* out, const byte* bytes, char replacement, size_t length)
{
    if (!out || !bytes)
        return TLLIB_ERROR;
    for (size_t i = 0; i < length; ++i)
        out[i] = std::isprint(bytes[i]) ? static_cast<char>(bytes[i]) : replacement;
    out[length] = 0;
    return TLLIB_SUCCESS;
}

// The output needs 2 * length + 1 units. The high half of a byte comes first: 0x3F becomes "3f".
int tlMisc_writeHexString(TChar* out, const byte* bytes, size_t length)
{
    if (!out || !bytes)
        return TLLIB_ERROR;
    static const char16_t digits[] = u"0123456789abcdef";
    for (size_t i = 0; i < length; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 0xF];
    }
    out[2 * length] = 0;
    return TLLIB_SUCCESS;
}

// Decodes until the terminator. The output has no size argument, so the caller must provide one
// byte for every two characters, rounded up. An empty text succeeds with a count of 0.
int tlMisc_readHexString(byte* out, const TChar* hex, int* count)
{
    if (count)
        *count = 0;
    if (!out || !hex)
        return TLLIB_ERROR;
    int n = 0;
    for (const TChar* p = hex; *p;) {
        // Up to two hex digits a byte, as "%2x" reads them.
        int high = hexDigit(p[0]);
        // The bytes decoded so far stay in the output, and the count tells how many there are.
        if (high < 0) {
            if (count)
                *count = n;
            return TLLIB_ERROR;
        }
        int value = high;
        int low = p[1] ? hexDigit(p[1]) : -1;
        if (low >= 0)
            value = high * 16 + low;
        out[n++] = static_cast<byte>(value);
        // At a lone last digit the step is one, so that the terminator is not jumped over: "abc"
        // gives the bytes 0xAB and 0x0C.
        p += p[1] ? 2 : 1;
    }
    if (count)
        *count = n;
    return TLLIB_SUCCESS;
}

void tlMisc_getShortFromByteArrayByOffset(Int16* value, const byte* bytes, size_t length, int column, int row)
{
    if (!value || !bytes)
        return;
    long long offset = shortOffset(length, column, row);
    // The low byte comes first, so 34 12 is read as 0x1234. When the position lies outside the
    // array the value keeps what it had.
    if (offset >= 0)
        *value = static_cast<Int16>(bytes[offset] | (bytes[offset + 1] << 8));
}

void tlMisc_setByteArrayByOffset(byte* bytes, size_t length, int value, int column, int row)
{
    if (!bytes)
        return;
    long long offset = shortOffset(length, column, row);
    // Mirrors the reading function: only the low 16 bits of the value are stored, low byte first,
    // so -2 becomes FE FF. A position outside the array changes nothing.
    if (offset >= 0) {
        bytes[offset] = static_cast<byte>(value & 0xFF);
        bytes[offset + 1] = static_cast<byte>((value >> 8) & 0xFF);
    }
}

// ---- host information and control ----

const TChar* tlMisc_getMSFormatString(bool flag)
{
    // The returned text lives in this static buffer and is overwritten by the next call.
    static TChar name[256 + 16];
    name[0] = 0;
    if (tlConfig_getString(u"_ENGINENAME", name, 256) != TLLIB_SUCCESS)
        name[0] = 0;
    // After this chain the buffer holds one of two base names. The first is kept in the letter
    // case the variable had, three others are replaced by it, and anything else, an unset variable
    // included, gives the second. The suffix is then added.
    if (equalsNoCase(name, u"DerazOvuri")) {
        // kept as it is
    } else if (equalsNoCase(name, u"PowerCivil") || equalsNoCase(name, u"PowerMap") ||
               equalsNoCase(name, u"PowerSurvey")) {
        tlTChar_strcpy(name, u"DerazOvuri");
    } else {
        tlTChar_strcpy(name, u"MicroStation");
    }
    tlTChar_strcat(name, flag ? u" v10" : u" CONNECT");
    return name;
}

void tlMisc_getVersionNumbers(VersionNumber* version)
{
    if (!version)
        return;
    *version = VersionNumber{0, 0, 0, 0};
    // The host's numbers are the fallback. The four variables replace them only when all can be
    // read; collecting them in a separate array first keeps a partly valid set from mixing with
    // the host's numbers.
    mdlVersion_getVersionNumbers(version);
    UInt16 parts[4];
    if (readVersionPart(u"_USTN_PRODUCT_VERSION_GENERATION", &parts[0]) &&
        readVersionPart(u"_USTN_PRODUCT_VERSION_MAJOR", &parts[1]) &&
        readVersionPart(u"_USTN_PRODUCT_VERSION_MINOR", &parts[2]) &&
        readVersionPart(u"_USTN_PRODUCT_VERSION_BUILD", &parts[3]))
        *version = VersionNumber{parts[0], parts[1], parts[2], parts[3]};
}

void tlMisc_getMdlAppVersionNumber(MdlDesc* application, VersionNumber* version)
{
    if (!version)
        return;
    *version = VersionNumber{0, 0, 0, 0};
    mdlSystem_getMdlAppVersionNumber(&version->release, &version->major, &version->minor, &version->subMinor);
}

void tlMisc_displayMSPrompts(bool show)
{
    const UInt32 bits = TCB_CONTROL_PROMPT_HIDDEN | TCB_CONTROL_COMMAND_HIDDEN;
    // The bits mean hidden, so showing clears them and hiding sets them; the other control flags
    // are kept.
    if (show)
        tcb->controlFlags &= ~bits;
    else
        tcb->controlFlags |= bits;
}

void tlMisc_getDesignPlane(DPoint3d* first, DPoint3d* second)
{
    DPoint3d low = tcb->designPlaneLow, high = tcb->designPlaneHigh;
    // With two dimensions the z values carry no meaning for the caller and are returned as 0.
    if (tcb->ndices == 2)
        low.z = high.z = 0.0;
    // The corners change places only when both are asked for and both x and y are reversed: (5,5)
    // and (1,1) are swapped, (5,1) and (1,5) are not. The z values move along without being
    // tested.
    if (first && second && low.x > high.x && low.y > high.y)
        std::swap(low, high);
    if (first)
        *first = low;
    if (second)
        *second = high;
}

// Several codes share a result, such as 0x501 and 0x601, which both give 3, so the mapping cannot
// be reversed. Codes not listed give 6.
int tlMisc_convertECPrimitiveType(int primitiveType)
{
    switch (primitiveType) {
    case 0x101:
    case 0x201: return 0;
    case 0x301: return 1;
    case 0x401: return 2;
    case 0x501:
    case 0x601: return 3;
    case 0x701:
    case 0x801: return 4;
    case 0x901: return 5;
    default: return 6;
    }
}

// True tells the caller to stop. The question is shown only if an abort was requested and asking
// is wanted; without asking, the request itself counts as a yes.
bool tlMisc_handleUserAbort(const TChar* question, bool ask)
{
    if (!mdlSystem_extendedAbortRequested())
        return false;
    int answer = ask ? tlDialog_openMessageBox(MSGBOX_YESNO, question, MSGBOX_ICON_Question) : ACTIONBUTTON_YES;
    if (answer == ACTIONBUTTON_YES)
        return true;
    // The user chose to go on, so the host's abort handling is enabled again before the caller
    // continues.
    mdlSystem_extendedAbortEnable(true);
    return false;
}

int tlMisc_waitForEOQ()
{
    mdlInput_sendResume(-1);
    return TLLIB_SUCCESS;
}

int tlMisc_waitForResume(const TChar* text, bool flag) { return TLLIB_SUCCESS; }

// ---- external programs ----

namespace {

// Splits a command line with the quote-aware tokenizer.
void splitCommandLine(const TChar* line, std::vector<WString>& args, std::vector<bool>& quoted)
{
    // Both lists are filled in step, so quoted[i] belongs to args[i]. Earlier contents are
    // dropped.
    args.clear();
    quoted.clear();
    CommandToken token;
    while (nextCommandToken(line, token)) {
        args.push_back(WString(token.text));
        quoted.push_back(token.quoted);
        line = token.rest;
    }
}

bool isFolder(const TChar* path)
{
    UInt32 attributes = 0;
    // The attributes are looked at only if they could be read, so a path that does not exist is no
    // folder.
    return mdlFile_getAttributes(&attributes, path) == SUCCESS && (attributes & FILEATTR_DIRECTORY);
}

}  // namespace

// Joins command and arguments into one line and then takes one of three ways: a key-in for the
// host, opening a document or folder, or starting a program. Because the line is split again
// afterwards, a path with blanks must arrive already quoted.
int tlMisc_startExternalApplication(const TChar* command, const TChar* arguments, bool wait, bool useKeyin, bool shell)
{
    if (!command)
        return TLLIB_ERROR;
    std::u16string line = command;
    if (arguments && arguments[0])
        line += u" " + std::u16string(arguments);

    if (useKeyin) {
        // The host runs the line itself, the same way (split, never a shell).
        std::u16string keyin = u"DOS " + line;
        if (wait)
            mdlInput_sendSynchronizedKeyin(keyin.c_str(), 0, INPUTQ_EOQ, nullptr);
        else
            mdlInput_sendKeyin(keyin.c_str(), 0, INPUTQ_EOQ, nullptr);
        // Success here only means that the key-in was handed over; how the program fared is not
        // reported.
        return TLLIB_SUCCESS;
    }

    std::vector<WString> args;
    std::vector<bool> quoted;
    splitCommandLine(line.c_str(), args, quoted);
    // A start prefix in the line can turn waiting on even when the caller did not ask for it.
    if (msProcess_dropStartPrefix(args, quoted))
        wait = true;
    // Guards the uses of args[0] below: a blank line yields no arguments at all.
    if (args.empty() || args[0].empty())
        return TLLIB_ERROR;
    int exitCode = 0;
    UInt32 attributes = 0;
    // The program test comes first, so an existing file that is a program is started rather than
    // opened. A name that is neither a program nor an existing path goes on to msProcess_start,
    // whose status then tells the caller. The exit code stays local in both cases.
    if (!msProcess_isProgram(args[0].c_str()) && mdlFile_getAttributes(&attributes, args[0].c_str()) == SUCCESS)
        return msProcess_openDocument(args[0].c_str(), wait, &exitCode);  // a document or folder
    return msProcess_start(args, wait, &exitCode);
}

int tlMisc_runExecutable(const TChar* program, const TChar* arguments, bool wait)
{
    return tlMisc_startExternalApplication(program, arguments, wait, false, true);
}

// Expands configuration variables in the line, checks that its first token can be found, then
// starts the whole line. The message is written only when the program is not found or fails to
// start; a null or empty line, a failed expansion or a line without a token returns an error and
// leaves it untouched.
int tlMisc_runProgram(const TChar* commandLine, bool wait, TChar* message)
{
    if (!commandLine || !commandLine[0])
        return TLLIB_ERROR;
    TChar* expanded = nullptr;
    if (tlConfig_expand(&expanded, commandLine) != TLLIB_SUCCESS || !expanded) {
        tlConfig_free(expanded);
        return TLLIB_ERROR;
    }
    int status = TLLIB_ERROR;
    CommandToken program;
    // If no token can be taken, the status keeps its initial TLLIB_ERROR.
    if (nextCommandToken(expanded, program, 257) && !program.text.empty()) {
        // The program as a file (a bare name also in the current folder), an
        // existing folder, or a bare name of a program along PATH.
        const TChar* name = program.text.c_str();
        WString found;
        UInt32 attributes = 0;
        // Only a name without separators or a colon may be looked up as a program; "tools/run"
        // must exist as a path.
        bool bare = program.text.find_first_of(u"\\/:") == std::u16string::npos;
        status = mdlFile_find(&found, name, nullptr, nullptr) == SUCCESS ||
                         mdlFile_getAttributes(&attributes, name) == SUCCESS || (bare && msProcess_isProgram(name))
                     ? TLLIB_SUCCESS
                     : TLLIB_ERROR;
        if (status != TLLIB_SUCCESS) {
            putMessage(message, u"WARNING: Couldn't run program:\n '%s'\n\nThe file path could not be found.", name);
        } else {
            // The full expanded line is passed, not the token, so that arguments and quotes
            // survive; the token served only for the check.
            status = tlMisc_startExternalApplication(expanded, nullptr, wait, false, true);
            if (status != TLLIB_SUCCESS)
                putMessage(message, u"WARNING: Command:\n '%s'\nfailed to start.", expanded);
        }
    }
    // Released after the last use, since the message above still prints the expanded text.
    tlConfig_free(expanded);
    return status;
}

int tlMisc_openInExplorer(const TChar* path)
{
    WString folder;
    // Without a path the home folder is opened, or the root when HOME is unset or empty.
    if (!path || !path[0]) {
        const TChar* home = tlConfig_getEnvP(u"HOME");
        folder = home && home[0] ? home : u"/";
    } else if (isFolder(path)) {
        folder = path;
    } else {
        // The folder holding the file.
        WString device, directory;
        mdlFile_parseName(path, &device, &directory, nullptr, nullptr);
        mdlFile_buildName(&folder, device.c_str(), directory.c_str(), nullptr, nullptr);
        // A trailing separator is dropped, "/home/" becoming "/home", but a lone "/" stays, as it
        // is the root itself.
        if (folder.size() > 1 && (folder.back() == u'\\' || folder.back() == u'/'))
            folder.pop_back();
        // A bare file name has no folder part, so the current folder is used.
        if (folder.empty())
            folder = u".";
    }
    // Quoted for the tokenizer: a quote inside is doubled.
    std::u16string quoted = u"\"";
    for (TChar c : folder) {
        if (c == u'"')
            quoted += u'"';
        quoted += c;
    }
    quoted += u"\"";
    // The quotes keep a folder such as "/my files" together as one argument when the line is
    // split. The call does not wait for the opened window.
    return tlMisc_startExternalApplication(quoted.c_str(), nullptr, false, false, true);
}
