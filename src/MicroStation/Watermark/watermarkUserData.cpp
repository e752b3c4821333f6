// watermarkUserData: the linkages of watermark and marker cells, the tamper
// digest and the cell hash (conventions in the header).
#include "watermarkUserData.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include "dlmSystem.h"
#include "errorMsg.h"
#include "generalLog.h"
#include "mdlCnv.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFileDialog.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"
#include "msOutput.h"
#include "tlCell.h"
#include "tlConv.h"
#include "tlData.h"
#include "tlElm.h"
#include "tlLinkage.h"
#include "tlString.h"
#include "tlTChar.h"
#include "tlTime.h"
#include "watermarkInfo.h"

namespace {

// Four 16-bit words. Readers of current linkages begin their fields here, while readLegacy moves
// the offset back to 6 because its head has only three words.
constexpr UInt32 LINKAGE_HEAD_BYTES = 8;  // header word, id, sub-type, version
// The work buffer of a cell's attributes: 65,535 characters, and room for
// the largest element the host holds.
constexpr int ATTRIBUTE_BUFFER_UNITS = std::max<int>(65535, sizeof(MSElement) / sizeof(TChar));
constexpr int CELL_NAME_UNITS = 512;
// The first number is the version found, the second the highest one accepted. Both refusal paths
// pass their arguments in this order.
constexpr const TChar* VERSION_REFUSED =
    u"ERROR: Unsupported watermark type version: %d.\n\nThe current maximum version is: %d";

// ---- writing ---------------------------------------------------------------------------

// One linkage under construction: the head is written by start, the header
// word and the padding by finish.
struct Block
{
    // Both pointers refer to the caller's variables, so the finished block belongs to the caller.
    // Each insert gets the address of the pointer, so *block has to be read afresh after an insert
    // and not kept in a local.
    byte** block;
    UInt32* length;

    // Frees whatever *block still holds before starting over, so the caller must pass either null
    // or a block from the dlmSystem allocator, never an uninitialised pointer.
    void start(UInt16 id, UInt16 subType, UInt16 version)
    {
        if (*block) {
            dlmSystem_mdlFree(*block);
            *block = nullptr;
        }
        *length = 0;
        // The header word depends on the final length, which is not known yet. Two zero bytes keep
        // its place until finish overwrites them.
        UInt16 placeholder = 0;
        tlData_insertUnsignedShort(block, length, &placeholder);
        tlData_insertUnsignedShort(block, length, &id);
        tlData_insertUnsignedShort(block, length, &subType);
        tlData_insertUnsignedShort(block, length, &version);
    }
    void u8(int value) { tlData_insertByte(block, length, value); }
    void u16(UInt16 value) { tlData_insertUnsignedShort(block, length, &value); }
    void u32(UInt32 value)
    {
        // Same 32 bits through the signed insert: 0xFFFFFFFF goes out as -1 and Reader::u32 casts
        // it back.
        Int32 v = static_cast<Int32>(value);
        tlData_insertLongInt(block, length, &v);
    }
    void i32(Int32 value) { tlData_insertLongInt(block, length, &value); }
    void bytes(const byte* data, UInt32 count)
    {
        if (data && count)
            tlData_insertByteArray(block, length, data, count);
    }
    // The linkage's text slots have a fixed size: a longer text is cut.
    void text(const TChar* value, size_t limit)
    {
        // The limit excludes the terminator, which is why each limit in the builders is one below
        // the buffer size in the matching reader, such as 63 here and 64 there. A null text is
        // stored as an empty one, so the fields after it keep their order.
        tlData_insertString(block, length, tlConv_cutAt(value ? value : u"", limit).c_str());
    }
    // Sets the header from the length, then pads to a whole word.
    int finish()
    {
        // Still null here means that the inserts produced no block, and the copies below would
        // have nothing to work on.
        if (!*block)
            return TLLIB_ERROR;
        LinkageHeader header{};
        UInt16 id = 0;
        // The id is taken back from byte 2, where start wrote it, so finish works for any linkage
        // without being told which one it closes.
        std::memcpy(&id, *block + 2, 2);
        // The first four bytes, header word and id, are left out of the size. The pad byte is not
        // yet counted either: with 21 bytes written this passes 17, and the block then grows to
        // 22.
        tlLinkage_setHeader(&header, id, static_cast<int>(*length) - 4);
        std::memcpy(*block, &header.info, 2);
        // Linkages are measured in 16-bit words, so an odd byte count cannot be expressed. Readers
        // must therefore accept one stray zero byte at the end.
        if (*length % 2)
            u8(0);
        // Tested again because the pad insert may have changed the pointer since the check at the
        // top.
        return *block ? TLLIB_SUCCESS : TLLIB_ERROR;
    }
};

bool validArgs(byte** block, UInt32* length) { return block && length; }

// ---- reading ---------------------------------------------------------------------------

// One linkage being read: its bytes, its own length and the read offset.
struct Reader
{
    // Borrowed from the linkage and not copied, so the linkage must outlive the reader.
    const byte* bytes;
    // Taken from the linkage's own word count and passed to every decode call as the bound, so
    // that a field cannot be read out of the next linkage.
    UInt32 length;
    UInt32 offset = LINKAGE_HEAD_BYTES;
    // Stays false once a read has failed. Later reads are then skipped and give zero or an empty
    // text, so a caller can read a whole row of fields and test this once at the end.
    bool ok = true;

    explicit Reader(const LinkageHeader* linkage)
        : bytes(reinterpret_cast<const byte*>(linkage)), length(static_cast<UInt32>(mdlLinkage_getWords(linkage)) * 2)
    {}
    // The index counts 16-bit words: 0 is the header word, 1 the id, 2 the sub-type, 3 the
    // version. A word beyond the linkage gives 0; index 3, for example, needs at least 8 bytes.
    UInt16 head(int index) const
    {
        UInt16 v = 0;
        if (length >= 2u * (index + 1))
            std::memcpy(&v, bytes + 2 * index, 2);
        return v;
    }
    UInt16 subType() const { return head(2); }
    UInt16 version() const { return head(3); }
    bool atEnd() const { return offset >= length; }
    // The test comes first because the subtraction is unsigned: an offset past the end would
    // otherwise turn into a huge remainder.
    UInt32 left() const { return atEnd() ? 0 : length - offset; }

    uint8_t u8()
    {
        byte b = 0;
        ok = ok && tlData_decodeByteArray(&b, &offset, bytes, 1, length) == TLLIB_SUCCESS;
        return b;
    }
    UInt16 u16()
    {
        UInt16 v = 0;
        ok = ok && tlData_decodeUnsignedShort(&v, bytes, &offset, length) == TLLIB_SUCCESS;
        return v;
    }
    Int32 i32()
    {
        Int32 v = 0;
        ok = ok && tlData_decodeLongInt(&v, bytes, &offset, length) == TLLIB_SUCCESS;
        return v;
    }
    UInt32 u32() { return static_cast<UInt32>(i32()); }
    void raw(byte* out, UInt32 count)
    {
        // A count of zero leaves the state alone and does not touch the target, which may be the
        // null data pointer of an empty vector.
        if (count)
            ok = ok && tlData_decodeByteArray(out, &offset, bytes, count, length) == TLLIB_SUCCESS;
    }
    // A narrow text into `size` units (terminator included); one that runs
    // to the linkage's end without a terminator stops there.
    void text(TChar* out, int size)
    {
        // Emptied before anything can fail, so after a failed read the field holds an empty text
        // and not what was there before.
        out[0] = 0;
        if (!ok)
            return;
        // No bytes left at all means the field is missing, which is an error. A text that has
        // begun but lacks its terminator is accepted further down.
        if (atEnd()) {
            ok = false;
            return;
        }
        // A terminator inside the linkage means the normal decode can run, and it moves the offset
        // on to the next field.
        if (std::memchr(bytes + offset, 0, length - offset)) {
            ok = tlData_decodeString(out, bytes, &offset, size, length) > 0;
            return;
        }
        // The decoder gets a private copy with a zero added, since the linkage itself must not be
        // written to or read past its end. For the bytes 'A' 'B' at the end, the copy is 'A' 'B' 0
        // and the text "AB".
        std::vector<byte> rest(bytes + offset, bytes + length);
        rest.push_back(0);
        UInt32 at = 0;
        tlData_decodeString(out, rest.data(), &at, size, static_cast<UInt32>(rest.size()));
        // The text used up everything, so a further field read from this linkage fails.
        offset = length;
    }
    // A wide text (legacy layout) into `capacity` units.
    void wideText(TChar* out, int capacity)
    {
        out[0] = 0;
        ok = ok && tlData_decodeWideCharString(out, bytes, &offset, length, capacity) >= 0;
    }
};

// How a reader reports a version it does not take.
enum class Refusal
{
    // The way of refusing depends on the linkage: a box for the main data, dictionary versions,
    // digest, hash and both level lists; the message centre for ignored reference files and the
    // clear-modify list; silence for markers and the extra block.
    Box,
    MessageCentre,
    Silent
};

// Gives TLLIB_ERROR whatever the way of reporting, so that a reader can return this call directly.
int refuseVersion(int version, int maximum, Refusal how)
{
    if (how == Refusal::Box) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1, VERSION_REFUSED, version, maximum);
    } else if (how == Refusal::MessageCentre) {
        TChar text[512] = {};
        tlTChar_snprintf(text, 511, VERSION_REFUSED, version, maximum);
        mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Error, text, text, OUTPUTMESSAGE_ALERT_None);
    }
    return TLLIB_ERROR;
}

// The fields of WatermarkInfo have a fixed size: a longer stored text is cut.
void copyText(TChar* out, size_t capacity, const TChar* text) { (void)tlConv_copyN(out, capacity, text ? text : u""); }

// Appends plain decimal digits without a separator: 12 followed by 3 becomes "123". The digest
// text is built from such pieces, so a change of format here would change every digest computed
// from that text.
void appendNumber(std::string& text, Int32 value)
{
    char buffer[32] = {};
    tlTChar_sprintfToA(buffer, u"%d", value);
    text += buffer;
}

void logBytes(const byte* bytes, int count)
{
    for (int i = 0; i < count; ++i)
        generalLog_write(false, 2, u"%02x ", bytes[i]);
}

}  // namespace

// ---- builders ----------------------------------------------------------------------------

int watermarkUserData_build(byte** block, UInt32* length, const WatermarkInfo* info)
{
    if (!validArgs(block, length) || !info)
        return TLLIB_ERROR;
    Block b{block, length};
    // readMainInfo takes the fields back purely by position. Order, widths and text limits have to
    // change in both places together, and under a new version number.
    b.start(WATERMARK_LINKAGE_ID, WATERMARK_SUBTYPE_MAIN, WATERMARK_VERSION_MAIN);
    b.i32(info->masterElementCount);
    b.u32(info->masterChecksum);
    b.u32(info->certifiedTime);
    b.text(info->userFullName, 63);
    b.text(info->featureTables, 255);
    b.u16(info->validity);
    b.u16(info->kind);
    b.u16(info->modelCount);
    b.i32(info->referenceElementTotal);
    b.text(info->computerName, 31);
    b.u32(info->expiryTime);
    b.u32(info->referenceChecksumTotal);
    b.text(info->excludedCells, 254);
    return b.finish();
}

int watermarkUserData_buildDictVersion(byte** block, UInt32* length, const TChar* versions)
{
    if (!validArgs(block, length))
        return TLLIB_ERROR;
    Block b{block, length};
    b.start(WATERMARK_LINKAGE_ID, WATERMARK_SUBTYPE_DICTVERSION, WATERMARK_VERSION_DICTVERSION);
    b.text(versions, 255);
    return b.finish();
}

int watermarkUserData_buildEncryption(byte** block, UInt32* length, const WatermarkInfo* info)
{
    if (!validArgs(block, length) || !info)
        return TLLIB_ERROR;
    Block b{block, length};
    // Writes the digest as the record holds it and computes nothing. watermarkUserData_holdDigest
    // has to run first, after the last change to a digested field.
    b.start(WATERMARK_LINKAGE_ID, WATERMARK_SUBTYPE_DIGEST, WATERMARK_VERSION_DIGEST);
    b.u8(info->digestKind);
    b.u8(info->digestLength);
    // A record whose digest block could not be kept carries the length and
    // zero bytes in its place.
    std::vector<byte> digest(info->digestLength, 0);
    // digestBytes must point to at least digestLength bytes, since that many are copied whatever
    // the buffer's real size.
    if (info->digestBytes)
        std::memcpy(digest.data(), info->digestBytes, digest.size());
    b.bytes(digest.data(), static_cast<UInt32>(digest.size()));
    return b.finish();
}

int watermarkUserData_buildExtra(byte** block, UInt32* length, const WatermarkInfo* info)
{
    if (!validArgs(block, length) || !info)
        return TLLIB_ERROR;
    Block b{block, length};
    // readExtra tells older cells from newer ones by how many bytes remain after a field. New
    // fields can therefore only go at the end, and the existing ones must keep their place and
    // width.
    b.start(WATERMARK_LINKAGE_ID, WATERMARK_SUBTYPE_EXTRA, WATERMARK_VERSION_EXTRA);
    b.u32(info->statusTime);
    b.u32(info->scanPeriodStart);
    b.u32(info->scanPeriodEnd);
    b.u8(info->oldScanMode);
    b.u32(info->secondFlags);
    b.text(info->programVersion, 31);
    b.i32(info->referenceNestingDepth);
    b.bytes(info->scanSwitches, WMSCAN_COUNT);
    b.u16(info->hostVersion.release);
    b.u16(info->hostVersion.major);
    b.u16(info->hostVersion.minor);
    b.u16(info->hostVersion.subMinor);
    b.u32(WATERMARK_EXTRA_CONSTANT);
    b.text(info->hostProductName, 31);
    return b.finish();
}

namespace {
int buildList(byte** block, UInt32* length, UInt16 subType, UInt16 version, const TChar* text)
{
    Block b{block, length};
    b.start(WATERMARK_LINKAGE_ID, subType, version);
    // 511 characters and a terminator fill the 512 units that readList decodes into.
    b.text(text, 511);
    return b.finish();
}
}  // namespace

int watermarkUserData_buildExclusionLevels(byte** block, UInt32* length, const WatermarkInfo* info)
{
    if (!validArgs(block, length) || !info)
        return TLLIB_ERROR;
    return buildList(block, length, WATERMARK_SUBTYPE_EXCLUSIONLEVELS, WATERMARK_VERSION_EXCLUSIONLEVELS,
                     info->exclusionLevels);
}

int watermarkUserData_buildIgnoredLevels(byte** block, UInt32* length, const WatermarkInfo* info)
{
    if (!validArgs(block, length) || !info)
        return TLLIB_ERROR;
    return buildList(block, length, WATERMARK_SUBTYPE_IGNOREDLEVELS, WATERMARK_VERSION_IGNOREDLEVELS,
                     info->ignoredLevels);
}

int watermarkUserData_buildIgnoredRefFiles(byte** block, UInt32* length, const WatermarkInfo* info)
{
    if (!validArgs(block, length) || !info)
        return TLLIB_ERROR;
    return buildList(block, length, WATERMARK_SUBTYPE_IGNOREDREFFILES, WATERMARK_VERSION_IGNOREDREFFILES,
                     info->ignoredRefFiles);
}

int watermarkUserData_buildClearModifyAttribs(byte** block, UInt32* length, const WatermarkInfo* info)
{
    if (!validArgs(block, length) || !info)
        return TLLIB_ERROR;
    Block b{block, length};
    b.start(WATERMARK_LINKAGE_ID, WATERMARK_SUBTYPE_CLEARMODIFY, WATERMARK_VERSION_CLEARMODIFY);
    // A negative count writes no ids and a large one is cut to the written maximum, so a bad count
    // cannot run past the id array.
    int count = std::clamp(info->clearModifyCount, 0, WATERMARK_CLEARMODIFY_WRITTEN);
    for (int i = 0; i < count; ++i)
        b.u32(info->clearModifyIds[i]);
    // The number of ids is not stored; this zero ends the list. The ids 5 and 9 go out as 5, 9, 0,
    // and an id of 0 would cut the list short when it is read.
    b.u32(0);
    return b.finish();
}

int watermarkUserData_buildWMElmDHash(byte** block, UInt32* length, MSElementDescr* cell, DgnModelRef* model,
                                      int hashKind, const TLLIB_CHECKSUMOPTIONS* options)
{
    if (!validArgs(block, length))
        return TLLIB_ERROR;
    byte hash[4] = {};
    uint8_t hashLength = 0;
    MSElementDescr* copy = nullptr;
    // For another hash kind, a missing cell or a failed copy, the linkage is still written, with
    // length 0 and no hash bytes. The sum runs over a duplicate, so the caller's cell is left
    // alone.
    if (hashKind == WATERMARK_HASH_KIND_CRC32 && cell && mdlElmdscr_duplicate(&copy, cell) == SUCCESS && copy) {
        FILE* log = generalLog_openFile(2, u"Hash_BuildWatermarkElm.log");
        UInt32 crc = 0;
        // watermarkUserData_checkWMHash strips the watermark linkages and the lock and builds its
        // options from the record before it sums. The two sums agree only if the cell comes in
        // here in that same state and with equal options.
        tlMath_addCheckSumForElmDescr(copy, model, true, &crc, options, TLMATH_CHECKSUM_CRC32, log);
        generalLog_closeFile(&log);
        mdlElmdscr_freeAll(&copy);
        // Low byte first, as in the check: a CRC of 0x12345678 is stored as 78 56 34 12.
        for (int i = 0; i < 4; ++i)
            hash[i] = static_cast<byte>(crc >> (8 * i));
        hashLength = 4;
    }
    Block b{block, length};
    b.start(WATERMARK_LINKAGE_ID, WATERMARK_SUBTYPE_HASH, WATERMARK_VERSION_HASH);
    b.u8(hashKind);
    b.u8(hashLength);
    b.bytes(hash, hashLength);
    return b.finish();
}

int marker_buildUserLinkage(byte** block, UInt32* length, const MarkerInfo* marker)
{
    // Missing arguments count as success here and leave *block untouched, so a caller cannot take
    // success alone as proof that a linkage was built.
    if (!validArgs(block, length) || !marker)
        return TLLIB_SUCCESS;
    Block b{block, length};
    b.start(WATERMARK_LINKAGE_ID, WATERMARK_SUBTYPE_MARKER, WATERMARK_VERSION_MARKER);
    // The limits 31, 63, 127 and 63 pair with the buffers of 32, 64, 128 and 64 units in
    // watermarkUserData_readMarker, which reads the same five fields in this order.
    b.text(marker->watermarkCellName, 31);
    b.text(marker->userFullName, 63);
    b.text(marker->thirdText, 127);
    b.text(marker->fourthText, 63);
    b.u16(marker->flags);
    return b.finish();
}

// ---- the tamper digest ---------------------------------------------------------------

void watermarkInfo_copyToV420(byte image[WATERMARK_V420_IMAGE_SIZE], const WatermarkInfo* info)
{
    // The image is the input of the SHA-1 for records of version WATERMARK_VERSION_DIGESTED.
    // Moving a field by a single byte would make the digests already stored in such cells fail
    // their check.
    if (!image)
        return;
    // The gaps between the fields, such as bytes 2 to 3, 370 to 371 and 517 to 535, and the unused
    // tail of each text slot are hashed too, so they must have a fixed value.
    std::memset(image, 0, WATERMARK_V420_IMAGE_SIZE);
    if (!info)
        return;
    auto put16 = [&](int at, UInt16 v) { std::memcpy(image + at, &v, 2); };
    auto put32 = [&](int at, UInt32 v) {
        for (int i = 0; i < 4; ++i)
            image[at + i] = static_cast<byte>(v >> (8 * i));
    };
    // A UTF-16LE text cut to `limit` characters, terminated inside its slot.
    auto putText = [&](int at, const TChar* text, size_t limit) {
        // The limit leaves two zero bytes as terminator. Slot sizes follow from it: 63 characters
        // at 16 take 126 bytes plus 2 and end at 144, where the next text starts; 109 characters
        // at 144 take 218 plus 2 and end at 364, the validity field.
        std::u16string s = tlConv_cutAt(text ? text : u"", limit);
        for (size_t i = 0; i < s.size(); ++i) {
            image[at + 2 * i] = static_cast<byte>(s[i]);
            image[at + 2 * i + 1] = static_cast<byte>(s[i] >> 8);
        }
    };
    put16(0, info->version);
    put32(4, static_cast<UInt32>(info->masterElementCount));
    put32(8, info->masterChecksum);
    put32(12, info->certifiedTime);
    putText(16, info->userFullName, 63);
    putText(144, info->featureTables, 109);
    put16(364, info->validity);
    put16(366, info->kind);
    put16(368, info->modelCount);
    put32(372, static_cast<UInt32>(info->referenceElementTotal));
    putText(376, info->computerName, 31);
    putText(440, info->excludedCells, 31);
    put32(504, info->expiryTime);
    put32(508, info->referenceChecksumTotal);
    put32(512, info->storedCheckValue);
    // The digest's length is part of what is hashed, so it has to be set before the image is made.
    // The digest kind enters only the text form used for later versions.
    image[516] = info->digestLength;
    putText(536, info->dictionaryVersions, 139);
}

std::string watermarkUserData_digestText(const WatermarkInfo* info)
{
    std::string text;
    if (!info)
        return text;
    // Order, signedness and the lack of separators all shape the hashed bytes. Writer and checker
    // both come through here, so an edit keeps them in step with each other but not with cells
    // already stored.
    appendNumber(text, info->version);
    appendNumber(text, info->masterElementCount);
    // The unsigned values go through a signed cast before they are printed: a checksum of
    // 0xFFFFFFFE adds "-2", not "4294967294".
    appendNumber(text, static_cast<Int32>(info->masterChecksum));
    appendNumber(text, static_cast<Int32>(info->certifiedTime));
    text += tlConv_toNarrow(info->userFullName);
    text += tlConv_toNarrow(info->featureTables);
    // Printed as a signed 16-bit number, so 0xFFFF adds "-1". The model count below is treated the
    // same way.
    appendNumber(text, static_cast<int16_t>(info->validity));
    appendNumber(text, info->kind);
    appendNumber(text, static_cast<int16_t>(info->modelCount));
    appendNumber(text, info->referenceElementTotal);
    text += tlConv_toNarrow(info->computerName);
    text += tlConv_toNarrow(info->excludedCells);
    appendNumber(text, static_cast<Int32>(info->expiryTime));
    appendNumber(text, static_cast<Int32>(info->referenceChecksumTotal));
    appendNumber(text, static_cast<Int32>(info->storedCheckValue));
    appendNumber(text, info->digestKind);
    appendNumber(text, info->digestLength);
    // The dictionary versions come from a linkage of their own. When a cell is checked, that
    // linkage must have been read before the digest one, or an empty text is hashed in its place.
    text += tlConv_toNarrow(info->dictionaryVersions);
    return text;
}

namespace {
// The standard SHA-1 of the bytes as five big-endian words; false when the
// digest could not be computed.
bool sha1Words(UInt32 words[5], const void* bytes, size_t count)
{
    unsigned char digest[EVP_MAX_MD_SIZE] = {};
    unsigned int size = 0;
    // EVP_Digest returns 1 on success. The size is checked too, because the loop below relies on
    // exactly five words of four bytes.
    if (EVP_Digest(bytes, count, digest, &size, EVP_sha1(), nullptr) != 1 || size != 20)
        return false;
    for (int i = 0; i < 5; ++i)
        words[i] = (UInt32(digest[4 * i]) << 24) | (UInt32(digest[4 * i + 1]) << 16) |
                   (UInt32(digest[4 * i + 2]) << 8) | UInt32(digest[4 * i + 3]);
    return true;
}

void wordsToBytes(byte out[WATERMARK_DIGEST_LENGTH], const UInt32 words[5])
{
    // Each word is written low byte first, while sha1Words read it high byte first. The stored
    // digest is therefore the SHA-1 with every group of four bytes reversed: 01 02 03 04 becomes
    // 04 03 02 01. Stored cells depend on this order.
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b)
            out[4 * i + b] = static_cast<byte>(words[i] >> (8 * b));
}

const TChar* activeDesignName()
{
    // One buffer serves all calls, so the returned pointer shows the latest name only and must be
    // used before the next call.
    static TChar name[MAXFILELENGTH] = {};
    name[0] = 0;
    mdlModelRef_getFileName(mdlModelRef_getActive(), name, MAXFILELENGTH);
    return name;
}
}  // namespace

int watermarkUserData_encodeWatermarkInfo(UInt32 words[5], const WatermarkInfo* info, int version)
{
    // Records older than WATERMARK_VERSION_DIGESTED have no digest form. They are turned away here
    // with the words left as they were, so callers set them to zero beforehand.
    if (!words || !info || version < WATERMARK_VERSION_DIGESTED)
        return TLLIB_ERROR;
    std::memset(words, 0, 5 * sizeof(UInt32));
    std::string text;
    // Exactly this version hashes the fixed binary image; every later one hashes the text form.
    if (version == WATERMARK_VERSION_DIGESTED) {
        byte image[WATERMARK_V420_IMAGE_SIZE];
        watermarkInfo_copyToV420(image, info);
        // The size is given explicitly because the image is full of zero bytes, and a plain string
        // assignment would stop at the first.
        text.assign(reinterpret_cast<const char*>(image), sizeof image);
    } else {
        text = watermarkUserData_digestText(info);
    }
    bool done = sha1Words(words, text.data(), text.size());
    generalLog_begin(u"Watermark tamper", 2);
    generalLog_write(true, 2, u"Watermark tamper encoding on design '%s'", activeDesignName());
    // For the log only, after the hash has been taken. Zero bytes become spaces, since %s would
    // end at the first of them and hide the rest of the image.
    std::u16string shown(text.size(), u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        shown[i] = text[i] ? static_cast<unsigned char>(text[i]) : u' ';
    generalLog_write(false, 2, u"\tDigest is %d bytes: '%s'\n", static_cast<int>(text.size()), shown.c_str());
    generalLog_write(false, 2, u"\n\tCalculated hash: ");
    byte bytes[WATERMARK_DIGEST_LENGTH];
    wordsToBytes(bytes, words);
    logBytes(bytes, WATERMARK_DIGEST_LENGTH);
    generalLog_end(u"Watermark tamper", 2);
    // Returned only after logging, so a failed computation also leaves a trace, with a hash of all
    // zeros.
    return done ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int watermarkUserData_holdDigest(WatermarkInfo* info)
{
    if (!info)
        return TLLIB_ERROR;
    UInt32 words[5] = {};
    watermarkUserData_encodeWatermarkInfo(words, info, info->version);
    // The buffer is not allocated here: the caller must already have set digestBytes and a
    // digestLength of WATERMARK_DIGEST_LENGTH. The length, and for later versions the kind, are
    // hashed as well, so they have to be final before this call.
    if (!info->digestBytes || info->digestLength != WATERMARK_DIGEST_LENGTH)
        return TLLIB_ERROR;
    wordsToBytes(info->digestBytes, words);
    return TLLIB_SUCCESS;
}

// ---- per-linkage readers --------------------------------------------------------------

namespace {
int readLegacy(WatermarkInfo* info, Reader& r)
{
    // Legacy linkages keep the version where current ones keep the sub-type.
    UInt16 version = r.head(2);
    if (version > WATERMARK_VERSION_MAIN)
        return refuseVersion(version, WATERMARK_VERSION_MAIN, Refusal::Box);
    info->version = version;
    // The legacy head is header word, id and version, 6 bytes in all, so the fields begin two
    // bytes earlier than the reader's default.
    r.offset = 6;
    TChar date[256] = {};
    if (version <= 300) {
        // These old versions store 32-bit values as two words with the high one first: 1 and 2
        // give 65538. Separate declarators keep the two reads in order; inside one expression
        // their order would not be fixed.
        UInt32 countHigh = r.u16(), countLow = r.u16();
        UInt32 sumHigh = r.u16(), sumLow = r.u16();
        info->masterElementCount = static_cast<Int32>((countHigh << 16) | countLow);
        info->masterChecksum = (sumHigh << 16) | sumLow;
        // The date is not kept, but it has to be read to bring the offset to the user name.
        r.wideText(date, 31);
        r.wideText(info->userFullName, 64);
        r.wideText(info->featureTables, 256);
        info->validity = r.u16();
    } else {
        info->masterElementCount = r.i32();
        info->masterChecksum = r.u32();
        r.text(date, 256);
        r.text(info->userFullName, 64);
        r.text(info->featureTables, 256);
        info->validity = r.u16();
        info->kind = r.u16();
        // Stored in four bytes here, against two in the current layout. Reading only two would
        // shift all the fields that follow.
        info->modelCount = static_cast<UInt16>(r.i32());
        info->referenceElementTotal = r.i32();
        info->referenceChecksumTotal = r.u32();
        info->storedCheckValue = r.u32();
    }
    return r.ok ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// A level or file list of sub-types 21 to 23.
int readList(TChar* out, const LinkageHeader* linkage, UInt16 version, Refusal how)
{
    Reader r(linkage);
    if (r.version() != version)
        return refuseVersion(r.version(), version, how);
    // Decoded into a local first, so that the record's list changes only if the whole read
    // succeeds.
    TChar text[512] = {};
    r.text(text, 512);
    if (!r.ok)
        return TLLIB_ERROR;
    copyText(out, 512, text);
    return TLLIB_SUCCESS;
}
}  // namespace

int watermarkUserData_readMainInfo(WatermarkInfo* info, const LinkageHeader* linkage)
{
    if (!info || !linkage)
        return TLLIB_ERROR;
    Reader r(linkage);
    if (linkage->primaryID == WATERMARK_LEGACY_LINKAGE_ID)
        return readLegacy(info, r);
    // Only newer versions are refused. Older ones share this layout up to the reference checksum
    // total and are read by the same code.
    if (r.version() > WATERMARK_VERSION_MAIN)
        return refuseVersion(r.version(), WATERMARK_VERSION_MAIN, Refusal::Box);
    info->version = r.version();
    info->masterElementCount = r.i32();
    info->masterChecksum = r.u32();
    info->certifiedTime = r.u32();
    r.text(info->userFullName, 64);
    r.text(info->featureTables, 256);
    info->validity = r.u16();
    info->kind = r.u16();
    info->modelCount = r.u16();
    info->referenceElementTotal = r.i32();
    r.text(info->computerName, 32);
    info->expiryTime = r.u32();
    info->referenceChecksumTotal = r.u32();
    // Only the current version ends with this text. In an older cell the linkage is used up at
    // this point, and trying to read it would turn a good cell into an error.
    if (info->version == WATERMARK_VERSION_MAIN)
        r.text(info->excludedCells, 255);
    // One test covers all the reads above. On an error the record may be partly filled: fields
    // before the failure hold stored values, those after it zero or empty text.
    return r.ok ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int watermarkUserData_readDictVersion(WatermarkInfo* info, const LinkageHeader* linkage)
{
    if (!info || !linkage)
        return TLLIB_ERROR;
    Reader r(linkage);
    if (r.version() != WATERMARK_VERSION_DICTVERSION)
        return refuseVersion(r.version(), WATERMARK_VERSION_DICTVERSION, Refusal::Box);
    TChar text[256] = {};
    r.text(text, 256);
    if (!r.ok)
        return TLLIB_ERROR;
    copyText(info->dictionaryVersions, 256, text);
    return TLLIB_SUCCESS;
}

int watermarkUserData_checkEncryption(WatermarkInfo* info, const LinkageHeader* linkage)
{
    if (!info || !linkage)
        return TLLIB_ERROR;
    Reader r(linkage);
    if (r.version() != WATERMARK_VERSION_DIGEST)
        return refuseVersion(r.version(), WATERMARK_VERSION_DIGEST, Refusal::Box);
    uint8_t kind = r.u8();
    uint8_t count = r.u8();
    std::vector<byte> stored(count, 0);
    r.raw(stored.data(), count);
    if (!r.ok)
        return TLLIB_ERROR;
    // Releases a digest block left by an earlier digest linkage of the same cell, since the
    // pointer is replaced below.
    watermarkUserData_free(info);
    // Kind and length go into the record before the digest is recomputed, because the text form
    // includes both.
    info->digestKind = kind;
    info->digestLength = count;

    UInt32 words[5] = {};
    // Hashes the record as read so far. The main and dictionary linkages must therefore come
    // before this one in the element.
    bool computed = watermarkUserData_encodeWatermarkInfo(words, info, info->version) == TLLIB_SUCCESS;
    byte calculated[WATERMARK_DIGEST_LENGTH] = {};
    wordsToBytes(calculated, words);
    if (count)
        info->digestBytes = static_cast<uint8_t*>(dlmSystem_mdlCalloc(count, 1));
    if (info->digestBytes)
        std::memcpy(info->digestBytes, stored.data(), count);
    // Only a digest of the kind and length the writer writes can match: a
    // shorter one would otherwise be checked on its few bytes alone.
    bool matches = computed && info->digestBytes && kind == WATERMARK_DIGEST_KIND && count == WATERMARK_DIGEST_LENGTH &&
                   std::memcmp(stored.data(), calculated, count) == 0;
    if (matches)
        return TLLIB_SUCCESS;

    generalLog_begin(u"Watermark tamper verification", 2);
    generalLog_write(false, 2, u"\tVerification failed in file '%s' for cell '%s' at filePos %d\n", activeDesignName(),
                     info->cellName, static_cast<int>(info->filePos));
    generalLog_write(false, 2, u"\tComparing %d bytes: watermark value:  ", static_cast<int>(count));
    logBytes(stored.data(), count);
    generalLog_write(false, 2, u"\n\tComparing %d bytes: calculated value: ", static_cast<int>(count));
    // The stored count can be up to 255, but the calculated buffer holds only
    // WATERMARK_DIGEST_LENGTH bytes.
    logBytes(calculated, std::min<int>(count, WATERMARK_DIGEST_LENGTH));
    generalLog_end(u"Watermark tamper verification", 2);
    info->tampered = true;
    info->dataChanged = true;
    // A mismatch is a finding, not a read error. The walk goes on and counts the digest as read,
    // so callers learn of the mismatch from info->tampered and not from the result.
    return TLLIB_SUCCESS;
}

int watermarkUserData_readMarker(MarkerInfo* marker, const LinkageHeader* linkage)
{
    if (!marker || !linkage)
        return TLLIB_ERROR;
    Reader r(linkage);
    if (r.version() > WATERMARK_VERSION_MARKER)
        return refuseVersion(r.version(), WATERMARK_VERSION_MARKER, Refusal::Silent);
    r.text(marker->watermarkCellName, 32);
    r.text(marker->userFullName, 64);
    r.text(marker->thirdText, 128);
    r.text(marker->fourthText, 64);
    marker->flags = r.u16();
    return r.ok ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int watermarkUserData_readWMHash(WatermarkInfo* info, const LinkageHeader* linkage, byte** bytes, int* count, int* kind)
{
    // The outputs are cleared before any check, so a caller can look at them after every outcome.
    // A non-null *bytes belongs to the caller and goes back through dlmSystem_mdlFree.
    if (bytes)
        *bytes = nullptr;
    if (count)
        *count = 0;
    if (!info || !linkage)
        return TLLIB_ERROR;
    Reader r(linkage);
    if (r.version() != WATERMARK_VERSION_HASH)
        return refuseVersion(r.version(), WATERMARK_VERSION_HASH, Refusal::Box);
    // Set as soon as the version is accepted, so a hash linkage whose body is cut short still
    // counts as present.
    info->hashPresent = true;
    uint8_t hashKind = r.u8();
    uint8_t hashLength = r.u8();
    std::vector<byte> stored(hashLength, 0);
    r.raw(stored.data(), hashLength);
    if (!r.ok)
        return TLLIB_ERROR;
    if (kind)
        *kind = hashKind;
    // With a length of zero the pointer stays null and the call still succeeds;
    // watermarkUserData_checkWMHash then has nothing to compare.
    if (bytes && hashLength) {
        *bytes = static_cast<byte*>(dlmSystem_mdlMalloc(hashLength));
        if (!*bytes)
            return TLLIB_ERROR;
        std::memcpy(*bytes, stored.data(), hashLength);
    }
    if (count)
        *count = hashLength;
    return TLLIB_SUCCESS;
}

int watermarkUserData_readExtra(WatermarkInfo* info, const LinkageHeader* linkage)
{
    if (!info || !linkage)
        return TLLIB_ERROR;
    Reader r(linkage);
    if (r.version() > WATERMARK_VERSION_EXTRA)
        return refuseVersion(r.version(), WATERMARK_VERSION_EXTRA, Refusal::Silent);
    // Replaces the time that watermarkUserData_readElement took from the element's modification
    // date, so the stored time wins when this linkage exists.
    info->statusTime = r.u32();
    info->scanPeriodStart = r.u32();
    info->scanPeriodEnd = r.u32();
    info->oldScanMode = r.u8();
    info->secondFlags = r.u32();
    r.text(info->programVersion, 32);
    // Tested before the optional part, because from here on the remaining length decides what
    // exists, and it says nothing useful once a read has failed.
    if (!r.ok)
        return TLLIB_ERROR;
    // Older cells end early: after the program version there is no depth,
    // after the depth the switches come from the old scan mode, after the
    // switches the host identification is missing. A pad byte alone is the
    // linkage's end.
    if (r.left() < 4) {
        // Fewer than four bytes cannot hold the 32-bit depth; -1 marks it as unknown, as distinct
        // from a real depth of 0.
        info->referenceNestingDepth = -1;
        return TLLIB_SUCCESS;
    }
    info->referenceNestingDepth = r.i32();
    if (r.left() <= 6) {
        // The conversion works on the record, so the old scan mode read above must already be in
        // it.
        watermarkInfo_convertFromOldScanMode(info);
        return r.ok ? TLLIB_SUCCESS : TLLIB_ERROR;
    }
    r.raw(info->scanSwitches, WMSCAN_COUNT);
    // The host part needs 8 bytes of version numbers and 4 for the constant before its text
    // begins, so 10 bytes or fewer cannot contain it.
    if (r.left() <= 10)
        return r.ok ? TLLIB_SUCCESS : TLLIB_ERROR;
    info->hostVersion.release = r.u16();
    info->hostVersion.major = r.u16();
    info->hostVersion.minor = r.u16();
    info->hostVersion.subMinor = r.u16();
    info->extraConstant = r.u32();
    r.text(info->hostProductName, 32);
    return r.ok ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int watermarkUserData_readExclusionLevels(WatermarkInfo* info, const LinkageHeader* linkage)
{
    if (!info || !linkage)
        return TLLIB_ERROR;
    return readList(info->exclusionLevels, linkage, WATERMARK_VERSION_EXCLUSIONLEVELS, Refusal::Box);
}

int watermarkUserData_readIgnoredLevels(WatermarkInfo* info, const LinkageHeader* linkage)
{
    if (!info || !linkage)
        return TLLIB_ERROR;
    return readList(info->ignoredLevels, linkage, WATERMARK_VERSION_IGNOREDLEVELS, Refusal::Box);
}

int watermarkUserData_readIgnoredRefFiles(WatermarkInfo* info, const LinkageHeader* linkage)
{
    if (!info || !linkage)
        return TLLIB_ERROR;
    return readList(info->ignoredRefFiles, linkage, WATERMARK_VERSION_IGNOREDREFFILES, Refusal::MessageCentre);
}

int watermarkUserData_readClearModifyOnAttribute(WatermarkInfo* info, const LinkageHeader* linkage)
{
    if (!info || !linkage)
        return TLLIB_ERROR;
    Reader r(linkage);
    if (r.version() != WATERMARK_VERSION_CLEARMODIFY)
        return refuseVersion(r.version(), WATERMARK_VERSION_CLEARMODIFY, Refusal::MessageCentre);
    // Starts from zero, so a second linkage of this kind replaces the ids and does not add to
    // them.
    info->clearModifyCount = 0;
    // Three things end the list: a full array, a zero id, or fewer than four bytes left, as with a
    // lone pad byte. Ids beyond the maximum are dropped without an error.
    while (info->clearModifyCount < WATERMARK_CLEARMODIFY_MAX && r.left() >= 4) {
        UInt32 id = r.u32();
        if (id == 0)
            break;
        info->clearModifyIds[info->clearModifyCount++] = id;
    }
    return TLLIB_SUCCESS;
}

// ---- the cell hash ----------------------------------------------------------------------

void watermarkUserData_removeAll(MSElementDescr* descriptor)
{
    if (!descriptor)
        return;
    // Works on the descriptor's own element, the cell header when a cell is passed. Linkages on
    // its components stay, and nothing is written to the file here.
    mdlLinkage_deleteById(&descriptor->el, WATERMARK_LEGACY_LINKAGE_ID);
    mdlLinkage_deleteById(&descriptor->el, WATERMARK_LINKAGE_ID);
}

int watermarkUserData_checkWMHash(WatermarkInfo* info, const byte* stored, int count, int kind, UInt32 filePos,
                                  DgnModelRef* model)
{
    // Nothing to compare counts as success, so cells without a stored hash pass.
    if (!info || !stored || count <= 0)
        return TLLIB_SUCCESS;
    MSElementDescr* cell = nullptr;
    // The walk works on a single element, but the hash covers the whole cell, so the full
    // descriptor is read again from its file position.
    if (mdlElmdscr_read(&cell, filePos, model, 0, nullptr) == 0 || !cell)
        return TLLIB_SUCCESS;
    bool matches = false;
    MSElementDescr* copy = nullptr;
    if (kind == WATERMARK_HASH_KIND_CRC32) {
        // The stored hash sits in one of these linkages and cannot cover itself, so they are
        // removed from the copy in memory before the sum is taken.
        watermarkUserData_removeAll(cell);
        bool unlocked = false;
        // Clears only the lock and leaves the other properties alone, so locking or unlocking a
        // cell does not change its hash.
        mdlElement_setProperties(&cell->el, nullptr, nullptr, nullptr, &unlocked, nullptr, nullptr);
        if (mdlElmdscr_duplicate(&copy, cell) == SUCCESS && copy) {
            TLLIB_CHECKSUMOPTIONS options{};
            // Built from the record as filled so far by the walk, so linkages that come later in
            // the element have no influence on the options.
            watermarkInfo_hashChecksumOptions(&options, info);
            FILE* log = generalLog_openFile(2, u"Hash_CheckWatermarkElm.log");
            UInt32 crc = 0;
            tlMath_addCheckSumForElmDescr(copy, model, true, &crc, &options, TLMATH_CHECKSUM_CRC32, log);
            generalLog_closeFile(&log);
            mdlElmdscr_freeAll(&copy);
            byte computed[4];
            for (int i = 0; i < 4; ++i)
                computed[i] = static_cast<byte>(crc >> (8 * i));
            matches = count <= 4 && std::memcmp(stored, computed, count) == 0;
        }
    }
    mdlElmdscr_freeAll(&cell);
    if (matches)
        return TLLIB_SUCCESS;
    // Also reached for an unknown hash kind or when the copy failed. Unlike the digest check, this
    // one reports the mismatch in its result as well.
    info->tampered = true;
    return TLLIB_ERROR;
}

// ---- reading a cell ---------------------------------------------------------------------

namespace {
// What the walk over one cell's linkages has read.
enum ReadBit : unsigned
{
    READ_MAIN = 1u << 0,
    READ_DICT = 1u << 1,
    READ_DIGEST = 1u << 2,
    READ_EXTRA = 1u << 3,
    READ_EXCLUSION = 1u << 4,
    READ_IGNOREDLEVELS = 1u << 5,
    READ_IGNOREDFILES = 1u << 6,
    READ_HASH = 1u << 7,
    READ_CLEARMODIFY = 1u << 8,
    // The nine bits above, 0 to 8, added together. A new bit has to be added here too, or the test
    // for the end of the walk no longer fits.
    READ_EVERYTHING = 0x1FF,
};

struct Walk
{
    WatermarkInfo* info;
    MarkerInfo* marker;
    UInt32 filePos;
    DgnModelRef* model;
    // Borrowed: it points to an empty literal or to the name buffer in
    // watermarkUserData_readElement, which lives as long as the walk.
    const TChar* cellName;
    DPoint3d origin;
    DPoint3d scale;
    unsigned read = 0;
    bool legacy = false;
    // Main data and marker start as errors, so a cell without them is reported as not read. The
    // hash starts as success, because a cell without one has nothing to fail.
    int mainResult = TLLIB_ERROR;
    int markerResult = TLLIB_ERROR;
    int hashResult = TLLIB_SUCCESS;
};

// Reads one linkage into the walk; nonzero ends the walk.
int dispatch(Walk& w, const LinkageHeader* linkage)
{
    // Without a record the walk ends at its first linkage, also when a marker was asked for.
    if (!w.info)
        return 1;
    auto note = [&](int result, unsigned bit) {
        if (result == TLLIB_SUCCESS)
            w.read |= bit;
    };
    if (linkage->primaryID == WATERMARK_LEGACY_LINKAGE_ID) {
        w.legacy = true;
        return watermarkUserData_readMainInfo(w.info, linkage) == TLLIB_SUCCESS ? 0 : 1;
    }
    // Foreign linkages, and those too short to hold the full head, are skipped without ending the
    // walk. The length test guards the sub-type read below.
    if (linkage->primaryID != WATERMARK_LINKAGE_ID || mdlLinkage_getWords(linkage) * 2 < int(LINKAGE_HEAD_BYTES))
        return 0;
    UInt16 subType = Reader(linkage).subType();
    switch (subType) {
    case WATERMARK_SUBTYPE_MAIN:
        w.mainResult = watermarkUserData_readMainInfo(w.info, linkage);
        note(w.mainResult, READ_MAIN);
        break;
    case WATERMARK_SUBTYPE_DICTVERSION: note(watermarkUserData_readDictVersion(w.info, linkage), READ_DICT); break;
    case WATERMARK_SUBTYPE_DIGEST: note(watermarkUserData_checkEncryption(w.info, linkage), READ_DIGEST); break;
    case WATERMARK_SUBTYPE_MARKER:
        if (w.marker) {
            *w.marker = MarkerInfo{};
            // The marker has just been reset, so its cell name, position and model must be filled
            // in afterwards. That happens even when this read fails, so a refused marker can still
            // be located.
            w.markerResult = watermarkUserData_readMarker(w.marker, linkage);
            watermarkInfo_markerSetAsRead(w.marker, w.cellName, w.filePos, w.model, &w.origin, &w.scale);
        } else {
            // With no marker to fill, the mere presence of the linkage is reported.
            w.markerResult = TLLIB_SUCCESS;
        }
        break;
    case WATERMARK_SUBTYPE_HASH: {
        byte* stored = nullptr;
        int count = 0, kind = 0;
        if (watermarkUserData_readWMHash(w.info, linkage, &stored, &count, &kind) == TLLIB_SUCCESS) {
            w.hashResult = watermarkUserData_checkWMHash(w.info, stored, count, kind, w.filePos, w.model);
            // Says that a hash was read, not that it matched; the match is kept in hashResult.
            w.read |= READ_HASH;
        }
        dlmSystem_mdlFree(stored);
        break;
    }
    case WATERMARK_SUBTYPE_EXTRA: note(watermarkUserData_readExtra(w.info, linkage), READ_EXTRA); break;
    case WATERMARK_SUBTYPE_EXCLUSIONLEVELS:
        note(watermarkUserData_readExclusionLevels(w.info, linkage), READ_EXCLUSION);
        break;
    case WATERMARK_SUBTYPE_IGNOREDLEVELS:
        note(watermarkUserData_readIgnoredLevels(w.info, linkage), READ_IGNOREDLEVELS);
        break;
    case WATERMARK_SUBTYPE_IGNOREDREFFILES:
        note(watermarkUserData_readIgnoredRefFiles(w.info, linkage), READ_IGNOREDFILES);
        break;
    case WATERMARK_SUBTYPE_CLEARMODIFY:
        note(watermarkUserData_readClearModifyOnAttribute(w.info, linkage), READ_CLEARMODIFY);
        break;
    default: break;
    }
    // Ends the walk early once all nine kinds have been read. The marker has no bit of its own and
    // does not hold the walk open.
    return w.read == READ_EVERYTHING ? 1 : 0;
}

int linkageCallback(LinkageHeader* linkage, int, va_list args)
{
    // Must name exactly the type passed as the last argument to tlElm_iterateLinkages, since a
    // variable argument list carries no type to check.
    Walk* walk = va_arg(args, Walk*);
    return dispatch(*walk, linkage);
}
}  // namespace

int watermarkUserData_readElement(const MSElement* element, UInt32 filePos, WatermarkInfo* info, MarkerInfo* marker,
                                  int* markerResult, DgnModelRef* model, int* hashResult)
{
    // The old pointer is dropped without being freed, because a caller may pass a record that was
    // never initialised. To reuse a filled one, call watermarkUserData_free first.
    if (info)
        info->digestBytes = nullptr;
    Walk w{info, marker, filePos, model, u"", {}, {}};
    int result = TLLIB_ERROR;
    // An offset of zero, or one at or beyond the element's end, means there are no attributes; the
    // result then stays an error and the record is not reset.
    if (element && element->ehdr.attrOffset && element->ehdr.attrOffset < element->ehdr.elementSize) {
        // The work copy of the element whose attributes are walked.
        std::unique_ptr<TChar[]> buffer(new (std::nothrow) TChar[ATTRIBUTE_BUFFER_UNITS]);
        if (!buffer)
            mainUtility_criticalError(u"Not enough available memory to continue.");
        // The element's own size only: a descriptor holds it at that size.
        size_t bytes = std::min<size_t>(static_cast<size_t>(element->ehdr.elementSize) * 2,
                                        ATTRIBUTE_BUFFER_UNITS * sizeof(TChar));
        std::memset(buffer.get(), 0, ATTRIBUTE_BUFFER_UNITS * sizeof(TChar));
        std::memcpy(buffer.get(), element, bytes);
        MSElement* copy = reinterpret_cast<MSElement*>(buffer.get());

        TChar name[CELL_NAME_UNITS] = {};
        if (info || marker)
            tlCell_extract(&w.origin, nullptr, nullptr, &w.scale, name, CELL_NAME_UNITS, copy);
        w.cellName = name;
        if (info) {
            *info = WatermarkInfo{};
            // Runs after the record was reset, which would otherwise wipe the name, position and
            // scale set here.
            watermarkInfo_setAsRead(info, u"", name, filePos, model, &w.origin, &w.scale);
            double modified = 0.0;
            tlElm_getModifiedFromElm(copy, &modified, model, nullptr);
            // A default taken from the element itself; an extra linkage met during the walk
            // overwrites it.
            info->statusTime = tlTime_getFromDouble(modified);
        }
        int count = 0;
        tlElm_iterateLinkages(copy, linkageCallback, &count, &w);
        if (info && !w.legacy) {
            result = w.mainResult;
            // Versions after WATERMARK_VERSION_DIGESTED need main data, dictionary versions and
            // digest together. Main and digest without the dictionary give an error even though
            // the main data was read well.
            bool complete = (w.read & (READ_MAIN | READ_DICT | READ_DIGEST)) == (READ_MAIN | READ_DICT | READ_DIGEST);
            if (info->version > WATERMARK_VERSION_DIGESTED && !complete)
                result = TLLIB_ERROR;
        }
    }
    if (markerResult)
        *markerResult = w.markerResult;
    if (hashResult)
        *hashResult = w.hashResult;
    return result;
}

int watermarkUserData_readLinkages(UInt32 filePos, WatermarkInfo* info, MarkerInfo* marker, int* markerResult,
                                   DgnModelRef* model, int* hashResult)
{
    MSElement element{};
    if (mdlElement_read(&element, model, filePos) != SUCCESS) {
        // Leaves the outputs as they would be for an element without attributes. With the pointer
        // null, the caller may still pass the record to watermarkUserData_free.
        if (info)
            info->digestBytes = nullptr;
        if (markerResult)
            *markerResult = TLLIB_ERROR;
        if (hashResult)
            *hashResult = TLLIB_SUCCESS;
        return TLLIB_ERROR;
    }
    return watermarkUserData_readElement(&element, filePos, info, marker, markerResult, model, hashResult);
}

// ---- records ----------------------------------------------------------------------------

int watermarkUserData_free(WatermarkInfo* info)
{
    // Releases the digest block but not the record, which stays with its owner. Setting the
    // pointer to null makes a second call harmless.
    if (info && info->digestBytes) {
        dlmSystem_mdlFree(info->digestBytes);
        info->digestBytes = nullptr;
    }
    return TLLIB_SUCCESS;
}

int watermarkInfo_setAsRead(WatermarkInfo* info, const TChar* secondName, const TChar* cellName, UInt32 filePos,
                            DgnModelRef* model, const DPoint3d* origin, const DPoint3d* scale)
{
    if (!info)
        return TLLIB_ERROR;
    // Cleared first, so a null name, origin or scale leaves an empty or zero value and not one
    // from an earlier cell.
    info->secondName[0] = info->cellName[0] = 0;
    info->origin = info->scale = DPoint3d{};
    if (secondName)
        copyText(info->secondName, 255, secondName);
    if (cellName)
        copyText(info->cellName, 255, cellName);
    info->filePos = filePos;
    // Only the pointer is kept, so the record must not be used with this model after the model is
    // gone.
    info->model = model;
    if (origin)
        info->origin = *origin;
    if (scale)
        info->scale = *scale;
    return TLLIB_SUCCESS;
}

int watermarkInfo_markerSetAsRead(MarkerInfo* marker, const TChar* cellName, UInt32 filePos, DgnModelRef* model,
                                  const DPoint3d* origin, const DPoint3d* scale)
{
    if (!marker)
        return TLLIB_ERROR;
    // Same pattern as for the record: optional fields are emptied first and filled only from
    // arguments that were given.
    marker->cellName[0] = 0;
    marker->origin = marker->scale = DPoint3d{};
    // The marker's name field takes 64 units, against the 255 allowed for the record's, so long
    // cell names are cut earlier here.
    if (cellName)
        copyText(marker->cellName, 64, cellName);
    marker->filePos = filePos;
    marker->model = model;
    if (origin)
        marker->origin = *origin;
    if (scale)
        marker->scale = *scale;
    return TLLIB_SUCCESS;
}
