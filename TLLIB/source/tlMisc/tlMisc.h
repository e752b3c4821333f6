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
