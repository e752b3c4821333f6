// Building watermark linkages and stand-in design files with watermark
// cells for the watermark tests.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "markerLibrary.h"
#include "mdlLinkage.h"
#include "msModel.h"
#include "watermarkInfo.h"
#include "watermarkUserData.h"

namespace watermarkFixture {
using Bytes = std::vector<unsigned char>;

using Builder = int (*)(byte**, UInt32*, const WatermarkInfo*);

// The block belongs to this call from here on: it is freed before the return, so the caller's
// pointer must not be used again.
inline Bytes take(byte* block, UInt32 length)
{
    // The copy has to come before the free, because the vector is filled from the block's own
    // memory.
    Bytes out(block, block + length);
    dlmSystem_mdlFree(block);
    return out;
}

inline Bytes build(Builder builder, const WatermarkInfo& info)
{
    // EXPECT_EQ records a failed build but does not stop. The null pointer and zero length then
    // make take() copy an empty range, unless the builder wrote to them.
    byte* block = nullptr;
    UInt32 length = 0;
    EXPECT_EQ(builder(&block, &length, &info), TLLIB_SUCCESS);
    return take(block, length);
}

inline Bytes buildDict(const TChar* text)
{
    byte* block = nullptr;
    UInt32 length = 0;
    EXPECT_EQ(watermarkUserData_buildDictVersion(&block, &length, text), TLLIB_SUCCESS);
    return take(block, length);
}

inline Bytes parseHex(const std::string& hex)
{
    Bytes out;
    // Each step covers two digits and one separator: "0a 1b" is read at 0 and 3 and gives 0x0A,
    // 0x1B. Writing the test as i + 1 < size keeps an empty string from wrapping below zero and
    // drops a single digit left at the end. Text that does not start with a hex digit makes
    // std::stoi throw.
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
        out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string hexOf(const Bytes& bytes, size_t from = 0)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = from; i < bytes.size(); ++i) {
        // High half first: 0x2f gives '2' and then 'f'. The bytes are unsigned, so the shift
        // yields 0 to 15 and stays inside the digit table.
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Reads the header in place, so the block must hold at least a whole LinkageHeader; an empty block
// must not be passed.
inline int words(const Bytes& block)
{
    return mdlLinkage_getWords(reinterpret_cast<const LinkageHeader*>(block.data()));
}

// A certified record of three models, built as certification builds it.
inline WatermarkInfo sampleRecord()
{
    // The two arrays run in parallel and their length is the 3 passed to build1. The second
    // checksum lies near the top of 32 bits, so a 32-bit sum of the three wraps round to 0x1244.
    const Int32 counts[] = {120, 30, 40};
    const UInt32 checksums[] = {0x1234, 0xFFFFFFF0, 0x20};
    // One zeroed record passes through all the steps below, each filling in its part, so what no
    // step writes stays zero.
    WatermarkInfo info{};
    waterMarkInfo_build1(&info, counts, checksums, u"Ann Surveyor", u"Roads.ftb", u"TITLE*", u"Roads: v1.2", nullptr,
                         nullptr, 3, WATERMARK_VALID);
    waterMarkInfo_buildExtraInfo(&info, 1700000000u, 0, nullptr, -1);
    WatermarkBuildSwitches switches{};
    switches.checksumFlags.biMatchLevel = 1;
    switches.checksumFlags.biMatchDependencies = 1;
    switches.checksumFlags.biMatchFontNum = 1;
    switches.checkUndisplayedRefs = true;
    waterMarkInfo_build2(&info, &switches);
    waterMarkInfo_buildLevelExceptions(&info, u"Notes");
    waterMarkInfo_buildIgnoredLevels(&info, u"Scratch");
    waterMarkInfo_buildIgnoredRefFiles(&info, u"survey.dgn");
    const UInt32 ids[] = {22224};
    waterMarkInfo_buildClearModifyAttribs(&info, ids, 1);
    return info;
}

// The linkages of a placed watermark, in their stored order (without the
// cell hash).
inline std::vector<Bytes> linkagesOf(const WatermarkInfo& info)
{
    // A braced list is evaluated left to right, so the builders run in the order written and the
    // result keeps that order.
    return {build(watermarkUserData_build, info),
            buildDict(info.dictionaryVersions),
            build(watermarkUserData_buildEncryption, info),
            build(watermarkUserData_buildExtra, info),
            build(watermarkUserData_buildExclusionLevels, info),
            build(watermarkUserData_buildIgnoredLevels, info),
            build(watermarkUserData_buildIgnoredRefFiles, info),
            build(watermarkUserData_buildClearModifyAttribs, info)};
}

// The `lk=` field of the design file's text form for a built linkage.
inline std::string lk(const Bytes& block)
{
    // The id sits in bytes 2 and 3, low byte first: 0x34, 0x12 give 0x1234, written as 4660. The
    // data after it starts at byte 4, so a block needs at least four bytes.
    UInt16 id = static_cast<UInt16>(block[2] | (block[3] << 8));
    return " lk=" + std::to_string(id) + ":" + hexOf(block, 4);
}

// A design file's text form whose cells (from position 1, each with one
// line component) carry the linkages given for each.
inline std::string designWithCells(const std::vector<std::vector<Bytes>>& cells, const std::string& name = "WMARK")
{
    std::string text = "dgnhost design file 1\n"
                       "model 0 \"Plan\" type=design 3d=1\n"
                       "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                       "level 64 \"Default\" code=0\n";
    // Each cell uses two positions, its own and that of its line, so cells stand at 1, 3, 5 and
    // their lines at 2, 4, 6.
    int position = 1;
    for (const std::vector<Bytes>& linkages : cells) {
        text += "el " + std::to_string(position) + " type=cell name=\"" + name + "\" lv=64";
        for (const Bytes& b : linkages)
            text += lk(b);
        text += "\n  el " + std::to_string(position + 1) + " type=line lv=64 start=0,0,0 end=1000,0,0\n";
        position += 2;
    }
    return text + "end\n";
}

using markerLibrary::writeMarkerLibrary;

}  // namespace watermarkFixture
