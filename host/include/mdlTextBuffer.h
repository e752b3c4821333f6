// The host's conversion of a text buffer into a string array, as the V8i
// configuration's text-node builder and bilingual text replacement use it.
#pragma once
#include "msTypes.h"

class StringList;

// The lines of the buffer (separated by "\n") as a new string list (the
// caller's, mdlStringList_destroy; no info fields): every non-empty line a
// member, an empty line after a line break the member "\n", an empty first
// line skipped. Null for a null buffer.
StringList* mdlTextBuffer_toStringList(const WChar* buffer);
