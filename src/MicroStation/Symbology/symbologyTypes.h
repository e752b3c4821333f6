// The symbology record of one element (ELEMENT_SYMBOLOGY) and the records
// that a comparison of a feature with an element fills (MATCH_SCORE,
// SYMBOLOGY_DIFFERENCES).
//
// ELEMENT_SYMBOLOGY is a storage format as much as a memory layout: it is
// the tail of every feature's settings body, and old feature dictionaries
// hold raw copies of feature records. Its size (12968 bytes) and the offsets
// of the named fields below are fixed; the bytes between named fields are
// kept as opaque reserved runs, which are copied and stored with the record
// like every other byte. Text fields are narrow (the active code page),
// NUL-terminated and zero-padded. Little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

#include "msTypes.h"

// A terminator symbol of a dimension (524 bytes).
struct DIM_TERMINATOR_SYMBOL
{
    int32_t symbolType;      // 0 default, 1 symbol, 2 cell
    uint8_t symbolChar;      // symbol character
    uint8_t reserved1[3];
    uint32_t symbolFont;     // font number of the symbol
    char symbolCell[512];    // cell name of a cell terminator
};
static_assert(sizeof(DIM_TERMINATOR_SYMBOL) == 524, "DIM_TERMINATOR_SYMBOL layout");

// Element-flag bits of ELEMENT_SYMBOLOGY::elementFlags.
constexpr uint32_t ELMSYMB_FLAG_SHARED_CELL = 0x2;
constexpr uint32_t ELMSYMB_FLAG_ORPHAN_CELL = 0x4;
constexpr uint32_t ELMSYMB_FLAG_PLACEMENT_MASK = 0x30;
constexpr uint32_t ELMSYMB_FLAG_MARKER = 0x100;
constexpr uint32_t ELMSYMB_FLAG_WATERMARK = 0x200;
constexpr uint32_t ELMSYMB_FLAG_NOTE = 0x400;
constexpr uint32_t ELMSYMB_FLAG_3D_OBJECT = 0x800;
constexpr uint32_t ELMSYMB_FLAG_ANNOTATION_CELL = 0x1000;
constexpr uint32_t ELMSYMB_FLAG_DWG_HATCH = 0x4000;

struct ELEMENT_SYMBOLOGY
{
    char levelName[1024];             //     0 level name(s)
    uint32_t colour;                  //  1024 -1 by level, -2 by cell, above 255 RGB
    uint8_t colourRgb[4];             //  1028 red, green, blue, spare
    uint32_t weight;                  //  1032
    char lineStyle[68];               //  1036 "ByLevel", "ByCell", "0".."7" or a custom style name
    uint32_t elmType;                 //  1104 host element type number
    char elmTypeName[64];             //  1108
    uint8_t isOpen;                   //  1172 open (linear) element
    uint8_t reserved1173[1];
    uint8_t isHatched;                //  1174 the element carries a pattern
    uint8_t reserved1175[9];
    char cellName[512];               //  1184
    char cellLibrary[256];            //  1696
    uint32_t elementFlags;            //  1952 ELMSYMB_FLAG_*
    uint32_t graphicCell;             //  1956 0 point cell, else graphic
    int32_t cellLevelMode;            //  1960 0, 1 or 2
    int32_t cellSymbologyMode;        //  1964 0, 1 or 2
    uint32_t cellChecksum;            //  1968 the "Library Checksum"
    uint8_t reserved1972[12];
    uint64_t cellChecksumExtra;       //  1984 cleared together with cellChecksum
    uint32_t levelChecksum;           //  1992
    char dataFields[1024];            //  1996 enter-data-field text
    uint32_t dataFieldCount;          //  3020
    int32_t componentCount;           //  3024
    uint8_t reserved3028[4];
    char fontName[256];               //  3032
    int32_t fontGroup;                //  3288
    int32_t textJustification;        //  3292
    double textWidth;                 //  3296 master units
    double textHeight;                //  3304
    double lineSpacing;               //  3312
    double slant;                     //  3320 degrees
    uint32_t lineSpacingType;         //  3328 0 exact, 1 automatic, 2 from line top, 3 at least
    uint8_t reserved3332[1];
    char textStyleName[512];          //  3333
    uint8_t reserved3845[3];
    uint32_t textStyleOverrides;      //  3848
    uint8_t reserved3852[8];
    uint32_t textColour;              //  3860
    uint8_t reserved3864[3];
    char textString[256];             //  3867 text string pattern
    uint8_t reserved4123[5];
    char dimStyleName[128];           //  4128
    double stackOffset;               //  4256 UORs
    uint8_t extensionLinesOn;         //  4264
    uint8_t reserved4265[7];
    double extensionOffset;           //  4272
    double extensionExtension;        //  4280
    uint32_t extensionColour;         //  4288
    uint8_t reserved4292[4];
    uint32_t extensionWeight;         //  4296
    char extensionStyle[128];         //  4300
    uint8_t reserved4428[4];
    uint32_t terminatorFit;           //  4432 0-7
    uint32_t arrowHead;               //  4436 0 open, 1 closed, 2 filled
    double terminatorWidth;           //  4440
    double terminatorHeight;          //  4448
    double minimumLeader;             //  4456
    uint32_t terminatorColour;        //  4464
    uint8_t reserved4468[4];
    uint32_t terminatorWeight;        //  4472
    char terminatorStyle[128];        //  4476
    uint8_t reserved4604[4];
    DIM_TERMINATOR_SYMBOL arrowSymbol;   // 4608
    DIM_TERMINATOR_SYMBOL strokeSymbol;  // 5132
    DIM_TERMINATOR_SYMBOL originSymbol;  // 5656
    DIM_TERMINATOR_SYMBOL dotSymbol;     // 6180
    DIM_TERMINATOR_SYMBOL noteSymbol;    // 6704
    uint8_t reserved7228[4];
    uint32_t textOrientation;         //  7232 0 in line, 1 above, 2 horizontal
    uint32_t dimJustification;        //  7236
    uint32_t textFrame;               //  7240 0 none, 1 box, 2 capsule
    uint32_t notesTextFrame;          //  7244
    double leftMargin;                //  7248
    double lowerMargin;               //  7256
    uint32_t dimTextColour;           //  7264
    uint8_t reserved7268[4];
    uint32_t dimTextWeight;           //  7272
    char dimFontName[256];            //  7276
    uint8_t reserved7532[4];
    double dimTextHeight;             //  7536 master units
    double dimTextWidth;              //  7544
    uint32_t textLocation;            //  7552
    uint8_t reserved7556[116];
    double dimScale;                  //  7672
    uint8_t annotationScaleOverrideOn; // 7680
    uint8_t reserved7681[7];
    double annotationScaleOverride;   //  7688
    uint32_t fillColour;              //  7696
    int32_t filled;                   //  7700 non-zero: filled
    uint8_t reserved7704[8];
    uint8_t hatchKind;                //  7712 0 hatch, 1 cross hatch, 2 area pattern, 3 linear pattern
    uint8_t reserved7713[7];
    double hatchSpacing[2];           //  7720
    double hatchAngle[2];             //  7736 degrees
    char patternCell[256];            //  7752
    double patternScale;              //  8008
    uint32_t hatchColour;             //  8016
    uint8_t reserved8020[4];
    uint32_t hatchWeight;             //  8024
    char hatchStyle[64];              //  8028
    uint8_t reserved8092[196];
    int32_t graphicGroup;             //  8288
    int32_t elementClass;             //  8292
    uint8_t reserved8296[8];
    uint32_t userDataId;              //  8304
    int32_t linkageIds[8];            //  8308 ends at the first 0
    int32_t userDataMatchMode;        //  8340
    uint32_t userDataLength;          //  8344
    uint8_t userData[260];            //  8348
    double lineStyleScale;            //  8608
    uint8_t reserved8616[16];
    char modelName[512];              //  8632
    double sizeMemory;                //  9144 kilobytes
    double sizeComponents;            //  9152
    uint32_t annotationScaleOn;       //  9160
    uint8_t reserved9164[36];
    int32_t tagCountOperator;         //  9200
    uint8_t reserved9204[4];
    double tagCountValue;             //  9208
    char tagSets[256];                //  9216
    char tagDefinitions[256];         //  9472
    char tagMacro[256];               //  9728
    char tagSymbology[256];           //  9984
    char tagValues[512];              // 10240
    char tagSymbologyList[512];       // 10752
    uint8_t reserved11264[24];
    char itemTypeValues[768];         // 11288
    uint8_t reserved12056[736];
    double cellScale[3];              // 12792 X, Y, Z
    uint8_t reserved12816[24];
    double rotation[3];               // 12840 X, Y and the 2D angle, degrees
    uint8_t reserved12864[96];
    int32_t externalAppType;          // 12960 owner application of the user data
    uint8_t reserved12964[4];
};

static_assert(sizeof(ELEMENT_SYMBOLOGY) == 12968, "ELEMENT_SYMBOLOGY size");
static_assert(offsetof(ELEMENT_SYMBOLOGY, colour) == 1024);
static_assert(offsetof(ELEMENT_SYMBOLOGY, colourRgb) == 1028);
static_assert(offsetof(ELEMENT_SYMBOLOGY, weight) == 1032);
static_assert(offsetof(ELEMENT_SYMBOLOGY, lineStyle) == 1036);
static_assert(offsetof(ELEMENT_SYMBOLOGY, elmType) == 1104);
static_assert(offsetof(ELEMENT_SYMBOLOGY, elmTypeName) == 1108);
static_assert(offsetof(ELEMENT_SYMBOLOGY, isOpen) == 1172);
static_assert(offsetof(ELEMENT_SYMBOLOGY, isHatched) == 1174);
static_assert(offsetof(ELEMENT_SYMBOLOGY, cellName) == 1184);
static_assert(offsetof(ELEMENT_SYMBOLOGY, cellLibrary) == 1696);
static_assert(offsetof(ELEMENT_SYMBOLOGY, elementFlags) == 1952);
static_assert(offsetof(ELEMENT_SYMBOLOGY, graphicCell) == 1956);
static_assert(offsetof(ELEMENT_SYMBOLOGY, cellLevelMode) == 1960);
static_assert(offsetof(ELEMENT_SYMBOLOGY, cellSymbologyMode) == 1964);
static_assert(offsetof(ELEMENT_SYMBOLOGY, cellChecksum) == 1968);
static_assert(offsetof(ELEMENT_SYMBOLOGY, cellChecksumExtra) == 1984);
static_assert(offsetof(ELEMENT_SYMBOLOGY, levelChecksum) == 1992);
static_assert(offsetof(ELEMENT_SYMBOLOGY, dataFields) == 1996);
static_assert(offsetof(ELEMENT_SYMBOLOGY, dataFieldCount) == 3020);
static_assert(offsetof(ELEMENT_SYMBOLOGY, componentCount) == 3024);
static_assert(offsetof(ELEMENT_SYMBOLOGY, fontName) == 3032);
static_assert(offsetof(ELEMENT_SYMBOLOGY, fontGroup) == 3288);
static_assert(offsetof(ELEMENT_SYMBOLOGY, textJustification) == 3292);
static_assert(offsetof(ELEMENT_SYMBOLOGY, textWidth) == 3296);
static_assert(offsetof(ELEMENT_SYMBOLOGY, textHeight) == 3304);
static_assert(offsetof(ELEMENT_SYMBOLOGY, lineSpacing) == 3312);
static_assert(offsetof(ELEMENT_SYMBOLOGY, slant) == 3320);
static_assert(offsetof(ELEMENT_SYMBOLOGY, lineSpacingType) == 3328);
static_assert(offsetof(ELEMENT_SYMBOLOGY, textStyleName) == 3333);
static_assert(offsetof(ELEMENT_SYMBOLOGY, textStyleOverrides) == 3848);
static_assert(offsetof(ELEMENT_SYMBOLOGY, textColour) == 3860);
static_assert(offsetof(ELEMENT_SYMBOLOGY, textString) == 3867);
static_assert(offsetof(ELEMENT_SYMBOLOGY, dimStyleName) == 4128);
static_assert(offsetof(ELEMENT_SYMBOLOGY, stackOffset) == 4256);
static_assert(offsetof(ELEMENT_SYMBOLOGY, extensionLinesOn) == 4264);
static_assert(offsetof(ELEMENT_SYMBOLOGY, extensionOffset) == 4272);
static_assert(offsetof(ELEMENT_SYMBOLOGY, extensionExtension) == 4280);
static_assert(offsetof(ELEMENT_SYMBOLOGY, extensionColour) == 4288);
static_assert(offsetof(ELEMENT_SYMBOLOGY, extensionWeight) == 4296);
static_assert(offsetof(ELEMENT_SYMBOLOGY, extensionStyle) == 4300);
static_assert(offsetof(ELEMENT_SYMBOLOGY, terminatorFit) == 4432);
static_assert(offsetof(ELEMENT_SYMBOLOGY, arrowHead) == 4436);
static_assert(offsetof(ELEMENT_SYMBOLOGY, terminatorWidth) == 4440);
static_assert(offsetof(ELEMENT_SYMBOLOGY, terminatorHeight) == 4448);
static_assert(offsetof(ELEMENT_SYMBOLOGY, minimumLeader) == 4456);
static_assert(offsetof(ELEMENT_SYMBOLOGY, terminatorColour) == 4464);
static_assert(offsetof(ELEMENT_SYMBOLOGY, terminatorWeight) == 4472);
static_assert(offsetof(ELEMENT_SYMBOLOGY, terminatorStyle) == 4476);
static_assert(offsetof(ELEMENT_SYMBOLOGY, arrowSymbol) == 4608);
static_assert(offsetof(ELEMENT_SYMBOLOGY, strokeSymbol) == 5132);
static_assert(offsetof(ELEMENT_SYMBOLOGY, originSymbol) == 5656);
static_assert(offsetof(ELEMENT_SYMBOLOGY, dotSymbol) == 6180);
static_assert(offsetof(ELEMENT_SYMBOLOGY, noteSymbol) == 6704);
static_assert(offsetof(ELEMENT_SYMBOLOGY, textOrientation) == 7232);
static_assert(offsetof(ELEMENT_SYMBOLOGY, dimJustification) == 7236);
static_assert(offsetof(ELEMENT_SYMBOLOGY, textFrame) == 7240);
static_assert(offsetof(ELEMENT_SYMBOLOGY, notesTextFrame) == 7244);
static_assert(offsetof(ELEMENT_SYMBOLOGY, leftMargin) == 7248);
static_assert(offsetof(ELEMENT_SYMBOLOGY, lowerMargin) == 7256);
static_assert(offsetof(ELEMENT_SYMBOLOGY, dimTextColour) == 7264);
static_assert(offsetof(ELEMENT_SYMBOLOGY, dimTextWeight) == 7272);
static_assert(offsetof(ELEMENT_SYMBOLOGY, dimFontName) == 7276);
static_assert(offsetof(ELEMENT_SYMBOLOGY, dimTextHeight) == 7536);
static_assert(offsetof(ELEMENT_SYMBOLOGY, dimTextWidth) == 7544);
static_assert(offsetof(ELEMENT_SYMBOLOGY, textLocation) == 7552);
static_assert(offsetof(ELEMENT_SYMBOLOGY, dimScale) == 7672);
static_assert(offsetof(ELEMENT_SYMBOLOGY, annotationScaleOverrideOn) == 7680);
static_assert(offsetof(ELEMENT_SYMBOLOGY, annotationScaleOverride) == 7688);
static_assert(offsetof(ELEMENT_SYMBOLOGY, fillColour) == 7696);
static_assert(offsetof(ELEMENT_SYMBOLOGY, filled) == 7700);
static_assert(offsetof(ELEMENT_SYMBOLOGY, hatchKind) == 7712);
static_assert(offsetof(ELEMENT_SYMBOLOGY, hatchSpacing) == 7720);
static_assert(offsetof(ELEMENT_SYMBOLOGY, hatchAngle) == 7736);
static_assert(offsetof(ELEMENT_SYMBOLOGY, patternCell) == 7752);
static_assert(offsetof(ELEMENT_SYMBOLOGY, patternScale) == 8008);
static_assert(offsetof(ELEMENT_SYMBOLOGY, hatchColour) == 8016);
static_assert(offsetof(ELEMENT_SYMBOLOGY, hatchWeight) == 8024);
static_assert(offsetof(ELEMENT_SYMBOLOGY, hatchStyle) == 8028);
static_assert(offsetof(ELEMENT_SYMBOLOGY, graphicGroup) == 8288);
static_assert(offsetof(ELEMENT_SYMBOLOGY, elementClass) == 8292);
static_assert(offsetof(ELEMENT_SYMBOLOGY, userDataId) == 8304);
static_assert(offsetof(ELEMENT_SYMBOLOGY, linkageIds) == 8308);
static_assert(offsetof(ELEMENT_SYMBOLOGY, userDataMatchMode) == 8340);
static_assert(offsetof(ELEMENT_SYMBOLOGY, userDataLength) == 8344);
static_assert(offsetof(ELEMENT_SYMBOLOGY, userData) == 8348);
static_assert(offsetof(ELEMENT_SYMBOLOGY, lineStyleScale) == 8608);
static_assert(offsetof(ELEMENT_SYMBOLOGY, modelName) == 8632);
static_assert(offsetof(ELEMENT_SYMBOLOGY, sizeMemory) == 9144);
static_assert(offsetof(ELEMENT_SYMBOLOGY, sizeComponents) == 9152);
static_assert(offsetof(ELEMENT_SYMBOLOGY, annotationScaleOn) == 9160);
static_assert(offsetof(ELEMENT_SYMBOLOGY, tagCountOperator) == 9200);
static_assert(offsetof(ELEMENT_SYMBOLOGY, tagCountValue) == 9208);
static_assert(offsetof(ELEMENT_SYMBOLOGY, tagSets) == 9216);
static_assert(offsetof(ELEMENT_SYMBOLOGY, tagDefinitions) == 9472);
static_assert(offsetof(ELEMENT_SYMBOLOGY, tagMacro) == 9728);
static_assert(offsetof(ELEMENT_SYMBOLOGY, tagSymbology) == 9984);
static_assert(offsetof(ELEMENT_SYMBOLOGY, tagValues) == 10240);
static_assert(offsetof(ELEMENT_SYMBOLOGY, tagSymbologyList) == 10752);
static_assert(offsetof(ELEMENT_SYMBOLOGY, itemTypeValues) == 11288);
static_assert(offsetof(ELEMENT_SYMBOLOGY, cellScale) == 12792);
static_assert(offsetof(ELEMENT_SYMBOLOGY, rotation) == 12840);
static_assert(offsetof(ELEMENT_SYMBOLOGY, externalAppType) == 12960);

// The three counters of a comparison.
struct MATCH_SCORE
{
    int32_t passed;   // weighted number of tests passed
    int32_t failed;   // weighted number of tests failed
    int32_t points;   // sum of the points of all tests
};

// One flag per check switch of a feature: the same 872 bytes, in the same
// places, as the toggle block of the feature's settings body (a flag sits
// where its switch sits). Filled by the comparison; the caller zero-fills it.
struct SYMBOLOGY_DIFFERENCES
{
    uint8_t flags[872];
};
