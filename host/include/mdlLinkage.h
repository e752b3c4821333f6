// Attribute linkages: records appended to an element after its body, from
// the attribute offset to the element's size. A linkage is a two-word
// header (LinkageHeader: the user-data bit 0x1000 and the length, the id)
// followed by its data; the length counts 16-bit words, header included.
#pragma once
#include "msElement.h"

// The linkage's length in words as its header holds it (0 for null).
int mdlLinkage_getWords(const LinkageHeader* header);
// Stores a length (0 to LINKAGE_MAX_WORDS) in the header, keeping its other
// bits; ERROR for null or a length out of range.
StatusInt mdlLinkage_setWords(LinkageHeader* header, int words);
// Appends a linkage: the header's id, the user-data bit and a length of
// 2 + (bytes + 1) / 2 words, then the data (padded to a whole word). The
// element's attribute offset is set when it had no linkages. ERROR when the
// element would grow beyond MAX_ELEMENT_WORDS or for null arguments.
StatusInt mdlLinkage_append(MSElementP element, UInt16 linkageId, const void* data, int bytes);
// Appends a prepared linkage (header and data, header's length in words).
StatusInt mdlLinkage_appendRaw(MSElementP element, const LinkageHeader* linkage);
// Calls the callback for each linkage of the element (id, header, and the
// user argument); a callback that returns nonzero has the linkage removed.
// Returns the number removed; -1 for a null element.
typedef int (*LinkageDeleteFunc)(UInt16 linkageId, const LinkageHeader* linkage, void* userArg);
int mdlLinkage_deleteFromElement(MSElementP element, LinkageDeleteFunc callback, void* userArg);
// Removes every linkage with the id; the number removed.
int mdlLinkage_deleteById(MSElementP element, UInt16 linkageId);
// The first linkage with the id (null when none); *words its length.
const LinkageHeader* mdlLinkage_find(MSElementCP element, UInt16 linkageId, int* words);
// Removes the element's bit-mask linkages with the id (the linkages of
// mdlBitMask_appendToElement); the number removed, -1 for a null element.
int mdlLinkage_deleteBitMask(MSElementP element, UInt16 linkageId);
