// fileKTSControl: the KTS customer scheme's control files and KTS IDs.
//
// - the KTS ID linkage: an attribute linkage with the id 31575 whose 12
//   data bytes are six little-endian 16-bit words (8, 0, the KTS ID, 0, the
//   linear flag, 0); a stored and exchanged format;
// - the import of a control file into the loaded feature tables (four
//   key-ins: two column layouts, two cell placement modes), pasted next to
//   the feature selected in the editor, and the chain pass that links the
//   placement of one feature to the next by KTS ID.
//
// Control-file lines are reduced first (blanks and tabs trimmed, everything
// from the first ";" or "|" dropped). Lines ":{" and ":}" open and close a
// group as "{" and "}" do; every other line that begins with ":" is a
// comment, so no line that begins with ":" gives a blank feature.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "featureTypes.h"
#include "tlTypes.h"

struct DICTIONARY_SETTINGS;
union MSElement;

constexpr UInt16 KTS_LINKAGE_ID = 31575;  // 0x7B57
constexpr int KTS_ID_DATA_SIZE = 12;      // bytes of the linkage's data
constexpr int KTS_ID_MAX = 9998;          // the largest KTS ID the import writes

// The import modes of the four key-ins.
constexpr int KTS_IMPORT_LONG = 0;            // 27 columns, normal cell placement
constexpr int KTS_IMPORT_SHORT = 1;           // 18 columns
constexpr int KTS_IMPORT_SHORT_ALT = 2;       // as 1
constexpr int KTS_IMPORT_CELL_WITH_TYPE = 3;  // 27 columns, cells placed as cells with type

// Fills the 12 data bytes of a KTS ID linkage; 0, or 0x8000 for a null
// buffer.
int fileKTSControl_setAttributeData(uint8_t* data, int ktsId, bool linear);
// Whether an attribute linkage (its header and data, `words` 16-bit words in
// all) is a KTS ID linkage: more than 6 words, the id 31575 in its second
// word and 8 in its first data word.
bool fileKTSControl_isKTSLinkage(const UInt16* words, int wordCount);
// Whether one of the element's attribute linkages is a KTS ID linkage; with
// ktsId (may be null) the KTS ID of the first one.
bool fileKTSControl_elementHasKTSId(MSElement* element, int* ktsId);

// The visitor that finds a feature by KTS ID (user value: a pointer to an
// int32_t KTS ID): 0x8000 (stop) for a cell or linear feature that is no
// group, expects user data with its content, has at least 12 user-data
// bytes and the KTS ID in word 2; else 0.
int fileKTSControl_matchKTSIdCallback(TLLIB_SYMBOLOGYFEATURE* feature, intptr_t ktsId);
// The chain pass's visitor (variable arguments: the first loaded feature,
// the pair array (const KTS_CHAIN_PAIR*), the pair count (int)); always 0.
int fileKTSControl_linkChainCallback(TLLIB_SYMBOLOGYFEATURE* feature, va_list args);

// One (KTS ID, next KTS ID) pair of a feature line.
struct KTS_CHAIN_PAIR
{
    int32_t ktsId;
    int32_t nextKtsId;
};

// Parses the control file into features, pastes them after (or into) the
// editor's selected feature, links the chains over every loaded table and
// re-initialises the tables. Always 0x8000, which callers ignore.
int fileKTSControl_importControlFile(DICTIONARY_SETTINGS* settings, const TChar* path, int mode,
                                     bool matchCellAngleZero, bool matchTextAngleZero, bool matchCellDefinition);
// The key-in entry of the four imports: login and feature-edit right, the
// file picker, the options box, the import. 0x8000 when refused or the
// options box is cancelled; otherwise the picker's status.
int fileKTSControl_importKeyin(int mode);
// The four key-ins (0x030F080E with 0x09 to 0x0C): modes 0 to 3; the text
// is not used.
int fileKTSControl_importLongKeyin(const TChar* unparsed);
int fileKTSControl_importShortKeyin(const TChar* unparsed);
int fileKTSControl_importShortAltKeyin(const TChar* unparsed);
int fileKTSControl_importCellWithTypeKeyin(const TChar* unparsed);
