// tlTextNode: text nodes from multi-line buffers and string arrays, and the
// enter-data fields of text elements and nodes.
#pragma once
#include "mdlText.h"
#include "tlTypes.h"

// A text node from a buffer of lines separated by "\n": every non-empty line
// a text element, an empty line after a line break the one-character text
// "\n", an empty first line skipped; *lineCount the number of lines (may be
// null). The creation status.
int tlTextNode_buildFromBuffer(MSElementDescr** out, const MSElement* templateEl, const TChar* buffer, int* lineCount,
                               const DPoint3d* origin, const RotMatrix* rotation, const TextSizeParam* size,
                               const TextParamWide* params, const TextEDParam* ed);
// A text node of the strings up to the first null or empty one.
int tlTextNode_createWithStringsWide(MSElementDescr** out, const MSElement* templateEl, const MSWideChar** strings,
                                     int count, const DPoint3d* origin, const RotMatrix* rotation,
                                     const TextSizeParam* size, const TextParamWide* params, const TextEDParam* ed);
// True when no fields are given or every character of every field is the
// enter-data fill character, a blank or 0.
bool tlTextNode_areEDFieldsBlank(const TChar* text, const TextEDField* fields, int count);
// The sum of the field counts of the entries that have fields.
int tlTextNode_countEDFields(const TextEDParam* params, int count);
// One entry per text element of the descriptor (count entries allocated);
// 0x8000 for any other element or more than count texts.
int tlTextNode_extractEDFields(MSElementDescr* descriptor, TextEDParam** out, int count);
// Frees every entry's fields and the array and nulls the pointer.
int tlTextNode_freeEDFields(TextEDParam** params, int count);
