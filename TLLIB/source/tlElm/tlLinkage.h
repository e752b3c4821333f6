// tlLinkage: the header of the user-data linkages that the product writes
// into elements. The header is the host's LinkageHeader (msElement.h): the
// first word holds the user-data bit and the length in 16-bit words, header
// included, the second the linkage id; the length goes through the host
// (mdlLinkage_setWords), which keeps the bits it owns.
#pragma once
#include "tlTypes.h"

struct LinkageHeader;

// Clears both words, sets the user-data bit and the id, and the length for
// dataSize bytes of data ((dataSize + 5) / 2 words, the header and a last
// odd byte included). The host's status; 0x8000 for a null header.
int tlLinkage_setHeader(LinkageHeader* header, UInt16 linkageId, int dataSize);
// The length alone, by the same rule; the header's other bits stay.
int tlLinkage_setLinkageSize(LinkageHeader* header, int dataSize);
