// tlValueDescr: reading and setting the host's value descriptors that
// dialog hooks receive.
#pragma once
#include "tlTypes.h"

class MSValueDescr;

// The descriptor's text (empty for a value that is no text) into text,
// which must hold it; 0, or 0x8000 for a null descriptor or out.
int tlValueDescr_getTString(const MSValueDescr* descriptor, TChar* text);
// The value as a 32-bit integer; 0, or 0x8000 when either is null.
int tlValueDescr_getInt32(const MSValueDescr* descriptor, int* value);
// The pointer held; null for a null descriptor or a value that is none.
void* tlValueDescr_getVoidPtr(const MSValueDescr* descriptor);
// Sets an integer; nothing for a null descriptor.
void tlValueDescr_setInt32(MSValueDescr* descriptor, int value);
// Stores the pointer; nothing when either is null.
void tlValueDescr_setVoidPtr(MSValueDescr* descriptor, void* pointer);
