// tlMisc: locale and time services of the product library.
#pragma once
#include "tlTypes.h"

// ---- numeric locale ----
// The decimal separator of the C runtime's numeric locale (the user's locale
// set at start-up), at most 3 units and the terminator, so out holds 4 units;
// "." when the locale does not say. 0; 0x8000 for a null out.
int tlMisc_getLocaleDecimalSeparator(TChar* out);
// Saves the current numeric locale name into savedName (at least 32 bytes; at
// most 31 characters kept; may be null) and sets the numeric category to the
// given locale (null: only saves).
void tlMisc_setNumericLocale(const char* locale, char* savedName);
// Sets the numeric category back to the saved name (null: nothing).
void tlMisc_restoreNumericLocale(const char* savedName);

// ---- time texts ----
// The current local time in the fixed 24-character form
// "Wed Jan 02 02:03:55 1980" (no line feed), in a static buffer that the next
// call of the same function overwrites.
TChar* tlMisc_getAsciiTime();
char* tlMisc_getAsciiTimeA();

// ---- text of a host value ----
struct ValueDescr;
// The host value record as text in out (capacity size units): by its format
// type 2 "%hd", 3 "%ld", 4 and 16 "%lf", 5 "%c" (one byte), 10 "%hu",
// 11 "%lu", 17 64-bit "%lld", 18 "%p", 19 the wide text, 20 "%llu"; 0. An
// array (negative type) gives "Array of type %d (%0X)" and 0x8000; any other
// type, a null out or value or a size of 0 gives 0x8000 (out emptied when
// there is room).
int tlMisc_getStringFromValueDescr(TChar* out, size_t size, const ValueDescr* value);

// ---- memory blocks (host allocator) ----
// A zero-filled block of the wanted size, or, when that cannot be had, of
// the largest size reached by halving it (down to 1 byte); the size obtained
// goes to *obtained (may be null). A reserve of 64 KB is held while trying so
// that a little memory stays free. Null for a size of 0 or when nothing could
// be had.
void* tlMisc_callocBuffer(size_t wanted, size_t* obtained);
// The same for a reallocation of block (may be null); when null is returned
// the block is left as it was.
void* tlMisc_reallocBuffer(void* block, size_t wanted, size_t* obtained);
// Frees the block and clears the pointer; 0x8000 when the pointer is null.
int tlMisc_freeBuffer(void** block);

// ---- bytes and hex text ----
// True when the pattern's bytes occur consecutively in the buffer; also true,
// without a search, when either is null or empty or the pattern is longer
// than the buffer.
bool tlMisc_findInBuffer(const void* buffer, const void* pattern, size_t bufferLength, size_t patternLength);
// True when every byte is zero, and for a null block or a length of 0.
bool tlMisc_isDataNull(const void* block, size_t length);
// Each byte that the C runtime's locale counts as printable becomes the
// character of that code, any other byte the replacement; out holds length + 1
// units. 0; 0x8000 for a null argument.
int tlMisc_formatMemAsPrint(TChar* out, const byte* bytes, TChar replacement, size_t length);
int tlMisc_formatMemAsPrintA(char* out, const byte* bytes, char replacement, size_t length);
// Two lower-case hex digits a byte ("%02x"); out holds 2 * length + 1 units.
// 0; 0x8000 for a null argument.
int tlMisc_writeHexString(TChar* out, const byte* bytes, size_t length);
// Reads hex text two characters a byte (either case; a single last character
// is a byte of its own) into out, which holds (length + 1) / 2 bytes; the
// byte count goes to *count (may be null). 0; 0x8000 for a null argument or
// when a pair does not begin with a hex digit (count: the bytes read before).
int tlMisc_readHexString(byte* out, const TChar* hex, int* count);
// The little-endian 16-bit value at byte offset row * 16 + column * 2 when
// both of its bytes lie within the length; otherwise value is untouched.
void tlMisc_getShortFromByteArrayByOffset(Int16* value, const byte* bytes, size_t length, int column, int row);
// Writes the low 16 bits of value there, on the same condition.
void tlMisc_setByteArrayByOffset(byte* bytes, size_t length, int value, int column, int row);

// ---- host information and control ----
struct VersionNumber;
struct MdlDesc;
// The host's product name from the configuration variable _ENGINENAME:
// "DerazOvuri" (any case) stays as it is, "PowerCivil", "PowerMap" and
// "PowerSurvey" become "DerazOvuri", anything else (also no value)
// "MicroStation"; then " v10" with the flag, else " CONNECT". A static buffer
// that the next call overwrites.
const TChar* tlMisc_getMSFormatString(bool flag);
// The host's version; replaced by the configuration variables
// _USTN_PRODUCT_VERSION_GENERATION, _MAJOR, _MINOR and _BUILD (in that
// order) when all four are integers from 0 to 65535. Nothing for null.
void tlMisc_getVersionNumbers(VersionNumber* version);
// The version the application reported to the host (its four numbers in the
// order reported); all zero when it reported none. Nothing for a null out.
void tlMisc_getMdlAppVersionNumber(MdlDesc* application, VersionNumber* version);
// Shows (clears the host state bits 0x100 and 0x200) or hides (sets them)
// the host's prompt and command fields.
void tlMisc_displayMSPrompts(bool show);
// The corners of the design plane (each out may be null); z is 0 in a 2-D
// design. When both are asked for and the first lies beyond the second in x
// and in y, they are swapped.
void tlMisc_getDesignPlane(DPoint3d* first, DPoint3d* second);
// Value kind of a host EC primitive type: 0x101 and 0x201 -> 0, 0x301 -> 1,
// 0x401 -> 2, 0x501 and 0x601 -> 3, 0x701 and 0x801 -> 4, 0x901 -> 5,
// anything else -> 6.
int tlMisc_convertECPrimitiveType(int primitiveType);
// False when the host reports no abort request. Otherwise the question is
// asked (box -121, question icon) when ask is set, else the answer counts as
// Yes: Yes gives true (stop); any other answer turns the host's abort check
// on again and gives false.
bool tlMisc_handleUserAbort(const TChar* question, bool ask);
// Sends the host a resume for all input queues; 0.
int tlMisc_waitForEOQ();
// Does nothing; 0.
int tlMisc_waitForResume(const TChar* text, bool flag);

// ---- external programs ----
// Programs are started with an argument vector, never through a shell: the
// command and the arguments (joined with a blank) form a command line that
// the quote-aware tokenizer splits; a leading cmd "start" with its quoted
// window title and "/" options is dropped ("/WAIT" means wait). With the
// key-in flag the host gets the key-in "DOS <command line>" (synchronised
// when waiting) and the result is 0. Otherwise the first argument is started
// with the rest (msProcess_start; an existing document or folder in its place
// opens with the configured opener, msProcess_openDocument): 0 when started,
// else the system's error number (ENOENT: no such program); 0x8000 for a
// null command or nothing to start. The last flag has no effect.
int tlMisc_startExternalApplication(const TChar* command, const TChar* arguments, bool wait, bool useKeyin, bool shell);
// tlMisc_startExternalApplication of the program and the arguments.
int tlMisc_runExecutable(const TChar* program, const TChar* arguments, bool wait);
// Expands the configuration macros of the command line, finds its first
// (blank-separated, quoted) token as a file (the host's finder, also in the
// current folder), a folder, or, for a bare name, a program along PATH, and
// starts the line with tlMisc_startExternalApplication. message (may be
// null; at least 512 units, texts cut to 511 characters) receives
// "WARNING: Couldn't run program:\n '%s'\n\nThe file path could not be found."
// when the program is missing (the result is the find status) or
// "WARNING: Command:\n '%s'\nfailed to start." when the start fails. 0x8000
// for an empty line or a failed expansion.
int tlMisc_runProgram(const TChar* commandLine, bool wait, TChar* message);
// Opens a folder in the file manager (the configured opener): the folder
// itself, the folder holding a file, or the user's home folder for no path.
int tlMisc_openInExplorer(const TChar* path);
