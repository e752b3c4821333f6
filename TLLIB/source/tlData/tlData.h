// tlData: byte blocks stored under a 16-bit id in a model as non-graphic
// application elements (type 66, level 20, signature 20223), their disk
// copies, and the little-endian encoders and decoders of the values inside
// such blocks.
//
// A block of n bytes is kept as ceil(n / 65,535) chunk elements; chunk i
// holds bytes i x 65,535 onward:
//   0 type 66 | 2 flags 0 | 4 size in words (chunk length + 43) / 2 |
//   8 attribute offset = size | 12 level 20 | 16..31 zero |
//   32 signature 20223 | 34 zero | 36 block id | 38 chunk index from 0 |
//   40 chunk length (1 to 65,535) | 42 the chunk's bytes (one zero byte of
//   padding when the length is odd).
// A block reads back by joining its chunks in the order of their chunk
// index; the indices must run 0 to n - 1, each once, or the block does not
// read (it still exists for tlData_doesDataExist).
//
// The disk copy of a block: the id (32 bits), the length n (32 bits), the n
// bytes; little-endian; nothing else.
//
// Heap blocks come from the host allocator and are freed with
// dlmSystem_mdlFree.
#pragma once
#include "tlTypes.h"

struct DgnModelRef;
union MSElement;

constexpr int TLDATA_CHUNK_LEVEL = 20;
constexpr int TLDATA_CHUNK_SIGNATURE = 20223;
constexpr UInt32 TLDATA_CHUNK_MAX = 65535;

// ---- blocks in design files ------------------------------------------------------
// Stores the block in the active model: existing chunk elements of the id
// are rewritten in place (in the order the model holds them), further
// chunks are added, chunk elements left over are deleted undoably. A zero
// length (or null bytes) stores nothing.
void tlData_StoreDataInDesignFile(int id, const byte* bytes, UInt32 length);
// The block of the id in the model (null: the active model): a heap buffer
// with the chunks' bytes joined in chunk-index order; their total length is
// added to *length (callers set it to 0 first). Null when the model holds
// no chunk of the id, when the chunk indices do not run 0 to n - 1, when
// length is null or memory runs out.
byte* tlData_ConstructRawDataFromFile(UInt32* length, int id, DgnModelRef* model);
// 1 when the model (null: the active model) holds a chunk element of the
// id, else 0.
int tlData_doesDataExist(int id, DgnModelRef* model);
// Deletes every chunk element of the id from the active model, undoably.
void tlData_detachAllData(int id);
// Removes every attribute linkage with the linkage id from the element;
// 0 (also for a null element), 0x8000 when the host refuses.
int tlData_stripAttributesBySignature(MSElement* element, int linkageId);

// ---- disk copies ---------------------------------------------------------------------
// Writes the disk copy of a block to the path; without a path the user is
// asked for one (file dialog in save mode with the title, filter and dialog
// value). 0 when everything was written; 0x8000 for a cancelled dialog, a
// file that cannot be written or a short write.
int tlData_saveRawDataToFile(const byte* bytes, UInt32 length, int id, const TChar* title, const TChar* filter,
                             const TChar* path, int dialogValue);
// Reads a disk copy: *buffer receives a heap buffer of the bytes, *length
// their number, *id the id read. 0 when every byte was read; 0x8000 (and
// *buffer null) for a cancelled dialog, a file that cannot be opened or a
// short read. The id is not checked against anything.
int tlData_loadRawDataFromFile(byte** buffer, UInt32* length, int* id, const TChar* title, const TChar* filter,
                               const TChar* path, int dialogValue);

// ---- encoders: append to a heap block (*block, *length) --------------------------------
// Nothing is done when block, length or the value pointer is null. When
// memory runs out the block is freed, *block becomes null and *length stays.
void tlData_insertByte(byte** block, UInt32* length, int value);  // the low byte
void tlData_insertUnsignedShort(byte** block, UInt32* length, const UInt16* value);
void tlData_insertInt(byte** block, UInt32* length, const int* value);
void tlData_insertLongInt(byte** block, UInt32* length, const Int32* value);
void tlData_insertDouble(byte** block, UInt32* length, const double* value);  // host file format
// The text in the locale's code page and one zero byte.
void tlData_insertString(byte** block, UInt32* length, const TChar* text);
// The UTF-16 units and a zero unit (2 x units + 2 bytes).
void tlData_insertWideCharString(byte** block, UInt32* length, const TChar* text);
// The bytes as they are; 0, or 0x8000 for a null argument, a zero count or
// no memory.
int tlData_insertByteArray(byte** block, UInt32* length, const byte* bytes, UInt32 count);

// ---- decoders: read at *offset of a block of `length` bytes and advance ---------------
// Every decoder checks that what it reads lies inside the block's length; on
// a short read (or a null argument) nothing is written, the offset stays and
// the result is the failure named.
//
// 2, 4, 4 and 8 bytes (the double from the host file format); 0 or 0x8000.
int tlData_decodeUnsignedShort(UInt16* value, const byte* block, UInt32* offset, UInt32 length);
int tlData_decodeInt(int* value, const byte* block, UInt32* offset, UInt32 length);
int tlData_decodeLongInt(Int32* value, const byte* block, UInt32* offset, UInt32 length);
int tlData_decodeDouble(double* value, const byte* block, UInt32* offset, UInt32 length);
// The zero-terminated narrow text at the offset: at most size of its bytes
// (terminator included) are copied and converted to wide text in the buffer
// of size units (always terminated); the offset moves past the whole text
// and its terminator. Returns the number of bytes copied; 0 for a null
// argument, a zero size or a text without terminator inside the block.
int tlData_decodeString(TChar* buffer, const byte* block, UInt32* offset, int size, UInt32 length);
// The zero-terminated UTF-16 text at the offset into the buffer of capacity
// units (always terminated, cut to capacity - 1 units); the offset moves
// past the whole text and its terminator. Returns the units of the whole
// text; -1 for a null argument, a zero capacity or a text without
// terminator inside the block.
int tlData_decodeWideCharString(TChar* buffer, const byte* block, UInt32* offset, UInt32 length, int capacity);
// Copies count bytes at the offset; 0, or 0x8000 for a null argument, a
// zero count or a short read.
int tlData_decodeByteArray(byte* bytes, UInt32* offset, const byte* block, UInt32 count, UInt32 length);

// ---- arrays of doubles ----------------------------------------------------------------
// count doubles to 8 x count bytes in the host file format, and back.
void tlData_convertDoublesToRawFormat(byte* bytes, const double* doubles, int count);
void tlData_convertRawFormatToDoubles(double* doubles, const byte* bytes, int count);
