// dgnData: the three records the system keeps in a design file's data
// blocks (tlData): the branding record (data id 18), the drawing-scale
// record (data id 10) and the multi-scale record (data id 12).
//
// A record is a run of items with no header and no count:
//   tag (1 byte) | length (2 bytes, little-endian) | value
// A number is tag 1 with length 8 and the double in the host's file format.
// A text's length is the number of bytes of its text converted to the active
// code page (the characters, for single-byte text); its value takes exactly
// length + 1 bytes, ended by a NUL.
//
// The readers are bounded by the block: an item that runs past its end, a
// text without its NUL or a tag the reader does not know ends the walk, and
// what was not read counts as missing. An item met twice yields the later
// value. Records travel inside the design files users exchange, so the
// layout is fixed.
//
// Text arguments are wide text; texts handed out come from the host's
// allocator and are freed with dlmSystem_mdlFree. Results are 0 or 0x8000.
#pragma once
#include "tlTypes.h"

struct DgnModelRef;

constexpr int DGNDATA_ID_DRAWING_SCALE = 10;
constexpr int DGNDATA_ID_MULTI_SCALE = 12;
constexpr int DGNDATA_ID_DISCIPLINE = 18;

// Item tags.
constexpr int DGNDATA_TAG_SCALE = 1;
constexpr int DGNDATA_TAG_MULTI_SCALE = 2;
constexpr int DGNDATA_TAG_DISCIPLINE = 3;
constexpr int DGNDATA_TAG_DATABASE = 4;
constexpr int DGNDATA_TAG_TABLE_NAMES = 5;
constexpr int DGNDATA_TAG_DICT_VERSIONS = 6;
constexpr int DGNDATA_TAG_MODIFIED = 7;
constexpr int DGNDATA_TAG_CHECKSUMS = 8;
constexpr int DGNDATA_TAG_STANDARD = 9;

// A multi-scale list buffer: 255 characters and the terminator.
constexpr int DGNDATA_MULTISCALE_SIZE = 256;

// ---- the branding record ---------------------------------------------------------
// Builds the record from the texts that are not null (in tag order) and
// stores it in the active model in place of the one before. 0x8000, nothing
// stored, when all seven are null or the block cannot be built.
int dgnData_storeDisciplineInDGN(const TChar* standard, const TChar* discipline, const TChar* database,
                                 const TChar* tableNames, const TChar* dictVersions, const TChar* modified,
                                 const TChar* checksums);
// Reads the record of the model (null: the active model). Each output that
// is not null receives a new copy of its item's text and is left untouched
// when the record lacks it. isDiscipline (when not null and at least one
// text was asked for) becomes 1 when the discipline was asked for and is
// not empty, else 0 when the database was asked for and is not empty, else
// stays. 0x8000 without a record; 0 when no text was asked for; otherwise 0
// when at least one item was read, else 0x8000.
int dgnData_readDisciplineFromDGN(DgnModelRef* model, TChar** standard, TChar** discipline, TChar** database,
                                  TChar** tableNames, TChar** dictVersions, TChar** modified, TChar** checksums,
                                  int* isDiscipline);
// Deletes every chunk of the record from the active model. 0.
int dgnData_deleteAllDisciplineDataInDGN();

// ---- the drawing-scale and multi-scale records -----------------------------------
// Stores the scale (tag 1) in the active model. 0; 0x8000 when the block
// cannot be built.
int dgnData_storeDrawingScaleInDGN(double scale);
// 0 when a tag-1 item was read into *scale (untouched otherwise); 0x8000
// when the model (null: the active one) has no record or it holds none.
int dgnData_readDrawingScaleFromDGN(double* scale, DgnModelRef* model);
int dgnData_deleteDrawingScaleInDGN();
// Stores the list (tag 2) in the active model. 0; 0x8000 for a null list.
int dgnData_storeMultiScaleInDGN(const TChar* list);
// Reads the list into a buffer of DGNDATA_MULTISCALE_SIZE units, cut after
// its last whole member (dgnData_cutScaleList). 0 when a tag-2 item was
// read, 0x8000 otherwise (the buffer untouched).
int dgnData_readMultiScaleFromDGN(TChar* list, DgnModelRef* model);
int dgnData_deleteMultiScaleInDGN();

// ---- building blocks ---------------------------------------------------------------
// Appends a tag-1 item when scale is given, then a tag-2 item when list is.
void dgnData_buildScaleRecord(const double* scale, const TChar* list, byte** block, UInt32* length);
// Appends the items of the texts that are not null, in tag order.
void dgnData_buildDisciplineRecord(const TChar* standard, const TChar* discipline, const TChar* database,
                                   const TChar* tableNames, const TChar* dictVersions, const TChar* modified,
                                   const TChar* checksums, byte** block, UInt32* length);
// Appends one text item; a text of more than 65,535 bytes is left out.
void dgnData_appendTextItem(byte** block, UInt32* length, const TChar* text, int tag);
// Walks a scale record: tag 1 into *scale, tag 2 into list (a buffer of
// DGNDATA_MULTISCALE_SIZE units, cut after its last whole member); either
// may be null. Sets *found bits 1 (scale) and 2 (list) for what was read.
void dgnData_readScaleItems(double* scale, TChar* list, const byte* block, UInt32 length, int* found);
// Walks a branding record: outputs[tag - 3] (7 entries, each may be null)
// receive new copies of the items of tags 3 to 9. The number of items read.
int dgnData_readDisciplineItems(TChar** outputs[7], const byte* block, UInt32 length);
// The text item whose value starts at *offset and is length bytes long: a
// new buffer of length + 1 units holding at most length characters; the
// offset moves past the text's NUL (which another system may have put
// beyond the length). Null, the offset kept, for a text without its NUL.
TChar* dgnData_readTextItem(const byte* block, UInt32* offset, UInt32 blockLength, UInt16 length);

// Cuts a ","-separated list that is longer than maxChars after its last
// whole member that ends within maxChars (blanks before the cut removed),
// never inside a number. A list that fits is left alone.
void dgnData_cutScaleList(TChar* list, int maxChars);
