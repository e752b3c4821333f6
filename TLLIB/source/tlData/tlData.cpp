// tlData: byte blocks in design files and on disk, and their encoders.
#include "tlData.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "dlmSystem.h"
#include "mdlBitMask.h"
#include "mdlElement.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"
#include "mdlScanCriteria.h"
#include "msElement.h"
#include "tlConv.h"
#include "tlFile.h"
#include "tlTChar.h"

namespace {

// Offset in bytes of the data inside a chunk element, behind the header and the four appData
// fields. The 43 in buildChunk is this value plus one, so the two must change together.
constexpr int CHUNK_DATA_OFFSET = 42;

// ---- the host's file format for doubles ----
// The stand-in host keeps doubles in its files as IEEE 754 binary64,
// little-endian.
void doubleToFileFormat(byte out[8], double value)
{
    // The bits go through an integer because shifts work on its value, so the bytes come out in
    // the same order on any processor. 1.0 has the bits 0x3FF0000000000000 and is written as 00 00
    // 00 00 00 00 F0 3F.
    UInt64 bits;
    std::memcpy(&bits, &value, 8);
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<byte>(bits >> (8 * i));
}

double doubleFromFileFormat(const byte in[8])
{
    UInt64 bits = 0;
    // The cast comes before the shift: a byte would otherwise be promoted to int, which is too
    // narrow for shifts up to 56.
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<UInt64>(in[i]) << (8 * i);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

UInt16 get16(const byte* p) { return static_cast<UInt16>(p[0] | p[1] << 8); }
// Lowest byte first: 05 01 00 00 reads as 261. The casts keep a top byte of 0x80 or more from
// being shifted into the sign bit of an int.
UInt32 get32(const byte* p)
{
    return static_cast<UInt32>(p[0]) | static_cast<UInt32>(p[1]) << 8 | static_cast<UInt32>(p[2]) << 16 |
           static_cast<UInt32>(p[3]) << 24;
}
// Writes the low 16 bits of v; higher bits are dropped.
void put16(byte* p, UInt32 v)
{
    p[0] = static_cast<byte>(v);
    p[1] = static_cast<byte>(v >> 8);
}
void put32(byte* p, UInt32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<byte>(v >> (8 * i));
}

// ---- finding chunk elements ----
struct Chunk
{
    // Position in the model that was scanned; it has to be read back with the same model.
    UInt32 filePos;
    // Place of the chunk in its block, counted from 0.
    UInt16 index;
    // Data bytes in the chunk, without the padding byte that an odd length gets.
    UInt16 length;
};

// The chunk elements of the id in the model (null: active), in scan order.
// False when there is none.
bool findChunks(int id, DgnModelRef* model, std::vector<Chunk>& chunks, std::vector<byte>* element = nullptr)
{
    chunks.clear();
    if (!model)
        model = mdlModelRef_getActive();
    // The block id is a 16-bit field in the element, so an id outside 0 to 0xFFFF cannot match a
    // chunk.
    if (!model || id < 0 || id > 0xFFFF)
        return false;
    ScanCriteriaP scan = mdlScanCriteria_create();
    if (!scan)
        return false;
    BitMaskP levelMask = nullptr;
    mdlBitMask_create(&levelMask, false);
    // Bits of the mask count from 0 and levels from 1, hence the minus one.
    mdlBitMask_setBit(levelMask, TLDATA_CHUNK_LEVEL - 1, true);
    mdlScanCriteria_setModel(scan, model);
    mdlScanCriteria_setLevelTest(scan, levelMask, true);
    mdlScanCriteria_addSingleElementTypeTest(scan, ELMTYPE_ApplicationData);
    mdlScanCriteria_setReturnType(scan, MSSCANCRIT_RETURN_FILEPOS, true, false);
    // Every chunk element: the scan hands over one position a call while
    // any is left; an element that cannot be read is passed over.
    std::vector<UInt32> positions;
    UInt32 resume = 0;
    for (;;) {
        UInt32 pos = 0;
        int count = 0;
        int status = mdlScanCriteria_scan(scan, &pos, 1, &count, &resume);
        if (status == ELEMENT_UNREADABLE) {
            ++resume;
            continue;
        }
        if (status != ELEMENTS_RETURNED || count != 1)
            break;
        positions.push_back(pos);
    }
    mdlScanCriteria_free(scan);

    std::vector<byte> local;
    // A caller that passes its own vector gets it back at MAX_ELEMENT_SIZE bytes, and goes on
    // using it to build or read elements. Its contents are then just the last element read.
    std::vector<byte>& buffer = element ? *element : local;
    buffer.assign(MAX_ELEMENT_SIZE, 0);
    MSElement* el = reinterpret_cast<MSElement*>(buffer.data());
    for (UInt32 pos : positions) {
        // The size is tested before the appData fields are looked at: in a shorter element they
        // would be bytes left over from the element read before it.
        if (mdlElement_read(el, model, pos) != SUCCESS || mdlElement_size(el) < CHUNK_DATA_OFFSET)
            continue;
        // The level and type tests of the scan also let through application data of other kinds
        // and other blocks, so signature and id decide here.
        if (el->appData.signature != TLDATA_CHUNK_SIGNATURE || el->appData.blockId != id)
            continue;
        chunks.push_back({pos, el->appData.chunkIndex, el->appData.chunkLength});
    }
    return !chunks.empty();
}

// A chunk element of the block (Data model of the chunk element).
void buildChunk(MSElement* el, int id, UInt16 index, const byte* bytes, UInt32 length)
{
    // Element sizes count 16-bit words, so 42 header bytes plus the data are rounded up to whole
    // words. 5 data bytes give 48 / 2 = 24 words, which is 48 bytes with one for padding; 4 give
    // 47 / 2 = 23 words, exactly 46 bytes.
    UInt32 words = (length + 43) / 2;
    // Clears the padding byte and the header fields not set below; the buffer may still hold an
    // element read earlier, whose bytes would otherwise be stored too.
    std::memset(el->bytes, 0, 2 * words);
    el->ehdr.type = ELMTYPE_ApplicationData;
    el->ehdr.flags = 0;
    el->ehdr.elementSize = words;
    // The attribute offset equals the element size, so the chunk carries no attribute linkages
    // behind its data.
    el->ehdr.attrOffset = words;
    el->ehdr.level = TLDATA_CHUNK_LEVEL;
    el->appData.signature = TLDATA_CHUNK_SIGNATURE;
    el->appData.blockId = static_cast<UInt16>(id);
    el->appData.chunkIndex = index;
    // The field has 16 bits. The caller keeps the length within TLDATA_CHUNK_MAX.
    el->appData.chunkLength = static_cast<UInt16>(length);
    std::memcpy(el->bytes + CHUNK_DATA_OFFSET, bytes, length);
}

// ---- heap blocks ----
// Grows the block by n bytes and returns where they go; null (block freed,
// *block null, *length unchanged) when memory runs out.
byte* grow(byte** block, UInt32* length, UInt32 n)
{
    // The sum is made in size_t, so that where size_t has 64 bits it does not wrap at 32.
    byte* bigger = static_cast<byte*>(dlmSystem_mdlRealloc(*block, static_cast<size_t>(*length) + n));
    if (!bigger) {
        dlmSystem_mdlFree(*block);
        *block = nullptr;
        return nullptr;
    }
    *block = bigger;
    // Taken before the length grows: the old length is where the new bytes begin. Callers fill all
    // n bytes, as they are not cleared here.
    byte* at = bigger + *length;
    *length += n;
    return at;
}

void append(byte** block, UInt32* length, const void* bytes, UInt32 n)
{
    byte* at = grow(block, length, n);
    // After a failed grow nothing is copied; the caller can tell by the null *block.
    if (at && n)
        std::memcpy(at, bytes, n);
}

// The file dialog of the host, asked for a single file. The stand-in host
// has no file dialog: the request is always cancelled.
int requestSingleFile(TChar* /*path*/, const TChar* /*defaultName*/, const TChar* /*filter*/, const TChar* /*title*/,
                      bool /*save*/, int /*dialogValue*/)
{
    return TLLIB_ERROR;
}

// True when n bytes can be read at the offset of a block of length bytes.
bool fits(const UInt32* offset, UInt32 n, UInt32 length) { return *offset <= length && n <= length - *offset; }

struct StripArgs
{
    UInt16 id;
};

int stripCallback(UInt16 linkageId, const LinkageHeader*, void* arg)
{
    // 1 asks for the linkage to be deleted, 0 keeps it.
    return linkageId == static_cast<StripArgs*>(arg)->id ? 1 : 0;
}

}  // namespace

// ---- blocks in design files ---------------------------------------------------------
void tlData_StoreDataInDesignFile(int id, const byte* bytes, UInt32 length)
{
    // Empty data is ignored and does not clear a block stored earlier; tlData_detachAllData
    // removes one.
    if (length == 0 || !bytes || id < 0 || id > 0xFFFF)
        return;
    std::vector<Chunk> existing;
    std::vector<byte> buffer;
    // For a first store the list stays empty, and the loop below adds all chunks as new elements.
    findChunks(id, nullptr, existing, &buffer);
    MSElement* el = reinterpret_cast<MSElement*>(buffer.data());
    size_t reused = 0;
    // Rounded up: TLDATA_CHUNK_MAX + 1 bytes need two chunks, the second holding a single byte.
    UInt32 chunks = (length + TLDATA_CHUNK_MAX - 1) / TLDATA_CHUNK_MAX;
    for (UInt32 i = 0; i < chunks; ++i) {
        UInt32 from = i * TLDATA_CHUNK_MAX;
        UInt32 n = length - from < TLDATA_CHUNK_MAX ? length - from : TLDATA_CHUNK_MAX;
        buildChunk(el, id, static_cast<UInt16>(i), bytes + from, n);
        // Old elements are overwritten in scan order, whatever index they had. That is enough
        // because the new index is stored in the element and readers join by index.
        if (reused < existing.size())
            mdlElement_rewrite(el, nullptr, existing[reused++].filePos);
        else
            mdlElement_add(el);
    }
    // When the block shrank, the elements left over must go. If three chunks became one, old
    // chunks with indexes 1 and 2 would still pass the reader's check and their bytes would be
    // joined to the new data.
    for (; reused < existing.size(); ++reused)
        mdlElement_undoableDelete(el, existing[reused].filePos, true);
}

byte* tlData_ConstructRawDataFromFile(UInt32* length, int id, DgnModelRef* model)
{
    if (!length)
        return nullptr;
    // Resolved here and not left to findChunks, because the chunks are read again below from the
    // same model.
    if (!model)
        model = mdlModelRef_getActive();
    std::vector<Chunk> chunks;
    std::vector<byte> buffer;
    if (!findChunks(id, model, chunks, &buffer))
        return nullptr;
    // Chunk i must be there exactly once for every i below the count, and the
    // chunks are joined by their index, not by where the model holds them: a
    // block with a chunk missing or twice (elements copied in from another
    // model) would otherwise read as other bytes, which the block's readers
    // take for a wrong drawing scale or branding. Such a block reads as missing.
    std::vector<const Chunk*> byIndex(chunks.size(), nullptr);
    UInt32 total = 0;
    for (const Chunk& c : chunks) {
        // With as many chunks as slots, and no index too high or used twice, every slot is filled.
        // The loop below can therefore use the pointers without a null test.
        if (c.index >= chunks.size() || byIndex[c.index])
            return nullptr;
        byIndex[c.index] = &c;
        total += c.length;
    }
    // A total of 0 still asks for one byte, so that an empty block differs from the null that
    // means missing.
    byte* out = static_cast<byte*>(dlmSystem_mdlMalloc(total ? total : 1));
    if (!out)
        return nullptr;
    MSElement* el = reinterpret_cast<MSElement*>(buffer.data());
    UInt32 at = 0;
    for (const Chunk* c : byIndex) {
        // The shared buffer holds one element at a time, so each chunk is read again. Its stored
        // length is checked against the real element size before the copy, which would otherwise
        // take in bytes beyond the element.
        if (mdlElement_read(el, model, c->filePos) != SUCCESS ||
            CHUNK_DATA_OFFSET + static_cast<int>(c->length) > mdlElement_size(el)) {
            dlmSystem_mdlFree(out);
            return nullptr;
        }
        std::memcpy(out + at, el->bytes + CHUNK_DATA_OFFSET, c->length);
        at += c->length;
    }
    *length += total;
    return out;
}

int tlData_doesDataExist(int id, DgnModelRef* model)
{
    std::vector<Chunk> chunks;
    // Tells that at least one chunk is there, not that the block is complete:
    // tlData_ConstructRawDataFromFile can still return null for it.
    return findChunks(id, model, chunks) ? 1 : 0;
}

void tlData_detachAllData(int id)
{
    std::vector<Chunk> chunks;
    // Looks in the active model; blocks of the same id in other models stay.
    if (!findChunks(id, nullptr, chunks))
        return;
    for (const Chunk& c : chunks)
        mdlElement_undoableDelete(nullptr, c.filePos, true);
}

int tlData_stripAttributesBySignature(MSElement* element, int linkageId)
{
    if (!element)
        return TLLIB_SUCCESS;
    StripArgs args{static_cast<UInt16>(linkageId)};
    // Without this test an id such as 0x10005 would be cut to 5 by the cast above and strip the
    // wrong linkages. As with a null element, there is nothing to strip, which counts as success.
    if (linkageId < 0 || linkageId > 0xFFFF)
        return TLLIB_SUCCESS;
    return mdlLinkage_deleteFromElement(element, stripCallback, &args) < 0 ? TLLIB_ERROR : TLLIB_SUCCESS;
}

// ---- disk copies ---------------------------------------------------------------------
int tlData_saveRawDataToFile(const byte* bytes, UInt32 length, int id, const TChar* title, const TChar* filter,
                             const TChar* path, int dialogValue)
{
    TChar chosen[1024] = {};
    if (!path || !path[0]) {
        // Without a path the call ends here with TLLIB_ERROR, since the request is always
        // cancelled.
        if (requestSingleFile(chosen, nullptr, filter, title, true, dialogValue) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
        path = chosen;
    }
    // Null bytes are accepted with a length of 0; the file is then just the 8-byte head.
    if (!bytes && length)
        return TLLIB_ERROR;
    FILE* file = tlFile_fopen(path, u"wb");
    if (!file)
        return TLLIB_ERROR;
    byte head[8];
    // The head is the id and then the data length, low byte first. Id 5 with 3 bytes of data gives
    // 05 00 00 00 03 00 00 00 and the data, 11 bytes in all.
    put32(head, static_cast<UInt32>(id));
    put32(head + 4, length);
    bool ok = std::fwrite(head, 1, 8, file) == 8;
    if (ok && length)
        ok = std::fwrite(bytes, 1, length, file) == length;
    // Buffered bytes may reach the disk only on closing, so a failure here counts as a failed
    // save.
    if (std::fclose(file) != 0)
        ok = false;
    return ok ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlData_loadRawDataFromFile(byte** buffer, UInt32* length, int* id, const TChar* title, const TChar* filter,
                               const TChar* path, int dialogValue)
{
    if (buffer)
        *buffer = nullptr;
    // From here on a failure leaves *buffer null and *length untouched, but *id is already changed
    // once the first four bytes were read.
    if (!buffer || !length || !id)
        return TLLIB_ERROR;
    TChar chosen[1024] = {};
    if (!path || !path[0]) {
        if (requestSingleFile(chosen, nullptr, filter, title, false, dialogValue) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
        path = chosen;
    }
    FILE* file = tlFile_fopen(path, u"rb");
    if (!file)
        return TLLIB_ERROR;
    byte head[4];
    int result = TLLIB_ERROR;
    if (std::fread(head, 1, 4, file) == 4) {
        *id = static_cast<int>(get32(head));
        if (std::fread(head, 1, 4, file) == 4) {
            UInt32 n = get32(head);
            // The length must not promise more than the file holds.
            long here = std::ftell(file);
            // Stays -1 when the seek fails, which makes the size test below fail as well.
            long end = -1;
            if (here >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
                end = std::ftell(file);
                std::fseek(file, here, SEEK_SET);
            }
            // Checked before allocating, so a damaged length cannot ask for up to 4 GB. Bytes
            // beyond the promised length are tolerated and not read.
            if (end >= here && static_cast<UInt64>(end - here) >= n) {
                // A length of 0 gives a one-byte block, so success comes with a buffer that is not
                // null and that the caller has to free.
                byte* data = static_cast<byte*>(dlmSystem_mdlMalloc(n ? n : 1));
                if (data && std::fread(data, 1, n, file) == n) {
                    *buffer = data;
                    *length = n;
                    result = TLLIB_SUCCESS;
                } else {
                    dlmSystem_mdlFree(data);
                }
            }
        }
    }
    std::fclose(file);
    return result;
}

// ---- encoders ------------------------------------------------------------------------------
void tlData_insertByte(byte** block, UInt32* length, int value)
{
    if (!block || !length)
        return;
    // Keeps the low 8 bits: 261 is stored as 5, -1 as 0xFF.
    byte b = static_cast<byte>(value);
    append(block, length, &b, 1);
}

void tlData_insertUnsignedShort(byte** block, UInt32* length, const UInt16* value)
{
    if (!block || !length || !value)
        return;
    byte b[2];
    put16(b, *value);
    append(block, length, b, 2);
}

void tlData_insertInt(byte** block, UInt32* length, const int* value)
{
    if (!block || !length || !value)
        return;
    byte b[4];
    // Four bytes in two's complement, the same form as tlData_insertLongInt writes; -2 becomes FE
    // FF FF FF.
    put32(b, static_cast<UInt32>(*value));
    append(block, length, b, 4);
}

void tlData_insertLongInt(byte** block, UInt32* length, const Int32* value)
{
    if (!block || !length || !value)
        return;
    byte b[4];
    put32(b, static_cast<UInt32>(*value));
    append(block, length, b, 4);
}

void tlData_insertDouble(byte** block, UInt32* length, const double* value)
{
    if (!block || !length || !value)
        return;
    byte b[8];
    doubleToFileFormat(b, *value);
    append(block, length, b, 8);
}

void tlData_insertString(byte** block, UInt32* length, const TChar* text)
{
    if (!block || !length || !text)
        return;
    std::string narrow = tlConv_toNarrow(text);
    // The terminator is stored too, because tlData_decodeString finds the end of the text by it.
    // An empty text takes one byte.
    append(block, length, narrow.c_str(), static_cast<UInt32>(narrow.size() + 1));
}

void tlData_insertWideCharString(byte** block, UInt32* length, const TChar* text)
{
    if (!block || !length || !text)
        return;
    size_t units = tlTChar_strlen(text);
    // Two bytes a unit plus two for the terminator: "ab" takes 6 bytes.
    byte* at = grow(block, length, static_cast<UInt32>(2 * units + 2));
    if (!at)
        return;
    // Runs up to and including units, so the terminator is written as well.
    for (size_t i = 0; i <= units; ++i)
        put16(at + 2 * i, text[i]);
}

int tlData_insertByteArray(byte** block, UInt32* length, const byte* bytes, UInt32 count)
{
    // The count is not stored with the bytes; the decoding side must know it. Zero bytes are an
    // error here, as in tlData_decodeByteArray.
    if (!block || !length || !bytes || count == 0)
        return TLLIB_ERROR;
    append(block, length, bytes, count);
    // append reports nothing itself; a null block is the sign that memory ran out.
    return *block ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// ---- decoders ------------------------------------------------------------------------------
int tlData_decodeUnsignedShort(UInt16* value, const byte* block, UInt32* offset, UInt32 length)
{
    // The range is tested before anything is written, so a failed decode leaves value and offset
    // as they were. The other number decoders work the same way.
    if (!value || !block || !offset || !fits(offset, 2, length))
        return TLLIB_ERROR;
    *value = get16(block + *offset);
    *offset += 2;
    return TLLIB_SUCCESS;
}

int tlData_decodeInt(int* value, const byte* block, UInt32* offset, UInt32 length)
{
    if (!value || !block || !offset || !fits(offset, 4, length))
        return TLLIB_ERROR;
    *value = static_cast<int>(get32(block + *offset));
    *offset += 4;
    return TLLIB_SUCCESS;
}

int tlData_decodeLongInt(Int32* value, const byte* block, UInt32* offset, UInt32 length)
{
    if (!value || !block || !offset || !fits(offset, 4, length))
        return TLLIB_ERROR;
    *value = static_cast<Int32>(get32(block + *offset));
    *offset += 4;
    return TLLIB_SUCCESS;
}

int tlData_decodeDouble(double* value, const byte* block, UInt32* offset, UInt32 length)
{
    if (!value || !block || !offset || !fits(offset, 8, length))
        return TLLIB_ERROR;
    *value = doubleFromFileFormat(block + *offset);
    *offset += 8;
    return TLLIB_SUCCESS;
}

int tlData_decodeString(TChar* buffer, const byte* block, UInt32* offset, int size, UInt32 length)
{
    if (!buffer || !block || !offset || size <= 0 || *offset >= length)
        return 0;
    const byte* start = block + *offset;
    // The search stops at the end of the block; a text without a terminator inside it is refused
    // and the offset stays.
    const void* end = std::memchr(start, 0, length - *offset);
    if (!end)
        return 0;
    UInt32 whole = static_cast<UInt32>(static_cast<const byte*>(end) - start) + 1;  // with the terminator
    // With "hello" and a size of 4, whole is 6 and copied is 4: the function returns 4, yet the
    // offset moves on by 6, so the next field is read from its proper place even when the text was
    // cut.
    UInt32 copied = whole < static_cast<UInt32>(size) ? whole : static_cast<UInt32>(size);
    // The bytes copied, without a character cut short at their end; their
    // units fit the buffer (one unit a byte at most).
    std::string_view narrow(reinterpret_cast<const char*>(start), copied);
    narrow = narrow.substr(0, tlConv_wholeNarrow(narrow, copied));
    tlConv_copyN(buffer, static_cast<size_t>(size), tlConv_fromNarrow(narrow));
    *offset += whole;
    return static_cast<int>(copied);
}

int tlData_decodeWideCharString(TChar* buffer, const byte* block, UInt32* offset, UInt32 length, int capacity)
{
    if (!buffer || !block || !offset || capacity <= 0 || *offset >= length)
        return -1;
    UInt32 at = *offset;
    UInt32 units = 0;
    for (;; ++units) {
        // Tests the text so far plus one more unit, so a missing terminator ends in -1 before a
        // read beyond the block.
        if (!fits(&at, 2 * units + 2, length))
            return -1;
        if (get16(block + at + 2 * units) == 0)
            break;
    }
    // The capacity counts the terminator. "abcd" with a capacity of 3 leaves "ab" in the buffer.
    UInt32 keep = units < static_cast<UInt32>(capacity - 1) ? units : static_cast<UInt32>(capacity - 1);
    for (UInt32 i = 0; i < keep; ++i)
        buffer[i] = static_cast<TChar>(get16(block + at + 2 * i));
    buffer[keep] = 0;
    *offset += 2 * units + 2;
    // The full length of the stored text, not the part kept: a result of capacity or more means
    // that it was cut. The offset has passed the whole text either way.
    return static_cast<int>(units);
}

int tlData_decodeByteArray(byte* bytes, UInt32* offset, const byte* block, UInt32 count, UInt32 length)
{
    if (!bytes || !offset || !block || count == 0 || !fits(offset, count, length))
        return TLLIB_ERROR;
    std::memcpy(bytes, block + *offset, count);
    *offset += count;
    return TLLIB_SUCCESS;
}

// ---- arrays of doubles ----------------------------------------------------------------------
void tlData_convertDoublesToRawFormat(byte* bytes, const double* doubles, int count)
{
    // The raw side must hold 8 bytes for each double; a count of 0 or less does nothing. The same
    // holds for the way back below.
    if (!bytes || !doubles)
        return;
    for (int i = 0; i < count; ++i)
        doubleToFileFormat(bytes + 8 * i, doubles[i]);
}

void tlData_convertRawFormatToDoubles(double* doubles, const byte* bytes, int count)
{
    if (!bytes || !doubles)
        return;
    for (int i = 0; i < count; ++i)
        doubles[i] = doubleFromFileFormat(bytes + 8 * i);
}
