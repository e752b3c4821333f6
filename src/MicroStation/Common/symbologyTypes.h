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

#include "mdlLineStyle.h"
#include "mdlText.h"
#include "msRotMatrix.h"
#include "msTypes.h"

// A terminator symbol of a dimension (524 bytes).
struct DIM_TERMINATOR_SYMBOL
{
    int32_t symbolType;  // 0 default, 1 symbol, 2 cell
    uint8_t symbolChar;  // symbol character
    uint8_t reserved1[3];
    uint32_t symbolFont;   // font number of the symbol
    char symbolCell[512];  // cell name of a cell terminator
};
static_assert(sizeof(DIM_TERMINATOR_SYMBOL) == 524, "DIM_TERMINATOR_SYMBOL layout");

// Cell kind bits of ELEMENT_SYMBOLOGY::cellFlags.
constexpr uint32_t CELL_FLAG_SHARED = 0x2;
constexpr uint32_t CELL_FLAG_ORPHAN = 0x4;           // a cell without a name
constexpr uint32_t CELL_FLAG_PLACEMENT_MASK = 0x30;  // a feature cell's placement type, (flags >> 4) & 3
constexpr uint32_t CELL_FLAG_MARKER = 0x100;
constexpr uint32_t CELL_FLAG_WATERMARK = 0x200;
constexpr uint32_t CELL_FLAG_NOTE = 0x400;
constexpr uint32_t CELL_FLAG_3D = 0x800;           // a solid, smart sheet or smart solid
constexpr uint32_t CELL_FLAG_ANNOTATION = 0x1000;  // the low bit of the cell header's flag word
constexpr uint32_t CELL_FLAG_ASSOC_REGION = 0x4000;

// Booleans are single bytes (0 or 1). Sizes are in master units unless a
// field says otherwise; angles in degrees; colours 0-255 an index, -1
// ByLevel, -2 ByCell, above 255 a true colour or colour-book entry.
struct ELEMENT_SYMBOLOGY
{
    // ---- level, colour, weight and line style
    char levelName[1024];  //     0 level name, or a feature's list or range of levels
    uint32_t colour;       //  1024
    uint8_t colourRgb[4];  //  1028 red, green, blue, spare (0 for ByLevel and ByCell)
    uint32_t weight;       //  1032 0-31, -1 ByLevel, -2 ByCell
    char lineStyle[68];    //  1036 "ByLevel", "ByCell", "0".."7" or a custom style name
    // ---- element type
    uint32_t elmType;      //  1104 host element type number
    char elmTypeName[64];  //  1108 the type's name, or the cell, text or dimension kind
    uint8_t isOpen;        //  1172 an open B-spline curve rather than a closed shape
    uint8_t reserved1173[1];
    uint8_t isHatched;  //  1174 pattern values were read
    uint8_t reserved1175[1];
    double annotationScale;  //  1176 the element's annotation scale; 0 when none
    // ---- cell
    char cellName[512];             //  1184 cell name; of a shared cell its shared-cell name
    char cellLibrary[256];          //  1696 a feature cell's library
    uint32_t cellFlags;             //  1952 CELL_FLAG_*
    uint32_t isGraphicCell;         //  1956 1 graphic cell, 0 point cell
    int32_t cellDraftScaleMode;     //  1960 0 by the drawing scale, 2 when the caller allows it
    int32_t cellCheckScaleMode;     //  1964 the same codes for checking
    uint32_t cellGeometryChecksum;  //  1968 the "Library Checksum"
    uint8_t reserved1972[12];
    uint64_t cellChecksumExtra;   //  1984 cleared together with cellGeometryChecksum
    uint32_t cellLevelChecksum;   //  1992
    char cellDataFields[1024];    //  1996 enter-data fields, "%d=%s" items
    uint32_t cellDataFieldCount;  //  3020 texts of the cell that hold enter-data fields
    uint32_t cellComponentCount;  //  3024 component count held in the cell header
    uint8_t reserved3028[4];
    // ---- text
    char fontName[256];         //  3032
    int32_t fontType;           //  3288 the host's font type of the font number
    int32_t textJustification;  //  3292
    double textWidth;           //  3296
    double textHeight;          //  3304
    double lineSpacing;         //  3312 of a text node; 0 is stored as 1
    double textSlant;           //  3320 degrees
    uint32_t lineSpacingType;   //  3328 0 exact, 1 automatic, 2 from line top, 3 at least
    uint8_t isTextNode;         //  3332
    char textStyle[512];        //  3333 "Style (none)" when the text has none
    uint8_t reserved3845[3];
    uint32_t styleOverrides;     //  3848 0x1 font, 0x2 size, 0x4 spacing, 0x8 colour, 0x10 slant,
                                 //       0x20 character spacing, 0x40 justification, 0x80 line
                                 //       length, 0x100 other, 0x200 line-spacing type
    uint32_t noteColourDiffers;  //  3852 in a note, 1 when the leader's colour is not the text's
    uint8_t reserved3856[4];
    uint32_t textColour;  //  3860
    uint8_t reserved3864[3];
    char textString[256];  //  3867 of a text, text node or tag
    uint8_t reserved4123[5];
    // ---- dimension
    char dimStyle[128];        //  4128 "Style (none)" when none
    double dimStackOffset;     //  4256
    uint8_t dimExtLinesShown;  //  4264
    uint8_t dimUseMinLeader;   //  4265
    uint8_t reserved4266[6];
    double dimExtLineOffset;    //  4272
    double dimExtLineExtend;    //  4280
    uint32_t dimExtLineColour;  //  4288
    uint8_t reserved4292[4];
    uint32_t dimExtLineWeight;  //  4296
    char dimExtLineStyle[128];  //  4300
    uint8_t reserved4428[4];
    uint32_t dimFitOption;   //  4432 0-7
    uint32_t dimArrowhead;   //  4436 0 open, 1 closed, 2 filled
    double dimTermWidth;     //  4440
    double dimTermHeight;    //  4448
    double dimMinLeader;     //  4456
    uint32_t dimTermColour;  //  4464
    uint8_t reserved4468[4];
    uint32_t dimTermWeight;    //  4472
    char dimTermStyle[128];    //  4476
    uint8_t dimTermCellScale;  //  4604 terminator cells scaled uniformly (features only)
    uint8_t reserved4605[3];
    DIM_TERMINATOR_SYMBOL dimArrow;   //  4608
    DIM_TERMINATOR_SYMBOL dimStroke;  //  5132
    DIM_TERMINATOR_SYMBOL dimOrigin;  //  5656
    DIM_TERMINATOR_SYMBOL dimDot;     //  6180
    DIM_TERMINATOR_SYMBOL dimNote;    //  6704
    uint8_t reserved7228[4];
    uint32_t dimTextHorizontal;     //  7232 read as 0 or 2 (horizontal); features may hold 1 (above)
    uint32_t dimTextJustification;  //  7236
    uint32_t dimTextFrame;          //  7240 0 none, 1 box, 2 capsule
    uint32_t dimNoteFrame;          //  7244 multi-line note frame
    double dimTextMarginH;          //  7248
    double dimTextMarginV;          //  7256
    uint32_t dimTextColour;         //  7264
    uint8_t reserved7268[4];
    uint32_t dimTextWeight;  //  7272
    char dimFont[256];       //  7276 font name, or "%d" for a number without one
    uint8_t reserved7532[4];
    double dimTextHeight;      //  7536 effective height
    double dimTextWidth;       //  7544
    uint32_t dimTextLocation;  //  7552
    uint8_t reserved7556[116];
    double dimScale;                     //  7672
    uint8_t dimUseStyleAnnotationScale;  // 7680
    uint8_t reserved7681[7];
    double dimAnnotationScale;  //  7688
    // ---- fill and pattern
    uint32_t fillColour;  //  7696 -1 when not filled
    int32_t isFilled;     //  7700 1 filled, 0 not
    uint8_t reserved7704[8];
    uint8_t patternKind;  //  7712 0 hatch, 1 cross-hatch, 2 area pattern with a cell
    uint8_t reserved7713[3];
    uint32_t patternModifiers;  //  7716 the host's pattern modifier bits (PATTERNMOD_*)
    double patternSpacing1;     //  7720
    double patternSpacing2;     //  7728
    double patternAngle1;       //  7736 degrees
    double patternAngle2;       //  7744
    char patternCell[256];      //  7752
    double patternScale;        //  8008
    uint32_t hatchColour;       //  8016
    uint8_t reserved8020[4];
    uint32_t hatchWeight;  //  8024
    char hatchStyle[64];   //  8028
    uint8_t reserved8092[196];
    // ---- element properties and user data
    int32_t graphicGroup;           //  8288
    int32_t elmClass;               //  8292 0 Primary .. 6 Construction Rule
    uint8_t isLocked;               //  8296
    uint8_t isNew;                  //  8297
    uint8_t isModified;             //  8298
    uint8_t isViewIndependent;      //  8299
    int32_t solidHole;              //  8300
    uint32_t userDataSignature;     //  8304 id of the first user-defined linkage; 0 when none
    int32_t linkageIds[8];          //  8308 the first eight linkage ids; ends at the first 0
    int32_t userDataMatchMode;      //  8340 a feature's user-data comparison (0 equal, 1 contains,
                                    //       2 starts with, 3 ends with)
    uint32_t userDataLength;        //  8344
    uint8_t userData[260];          //  8348 the linkage's bytes after its header (256 read)
    double lineStyleScale;          //  8608 1 when the style carries no scale or 0
    int32_t lineStyleScaleByScale;  //  8616 a feature's: scale by the drawing scale
    uint8_t reserved8620[4];
    double lastModified;          //  8624 from the element header
    char modelName[512];          //  8632
    double elementSizeKb;         //  9144 of a cell: descriptor size / 1024, rounded down
    double componentCount;        //  9152 of a cell
    uint32_t hasAnnotationScale;  //  9160 1 when the host gives an annotation scale
    int32_t useAnnotationScale;   //  9164 a feature's drafting lock
    uint8_t elmHeader[32];        //  9168 the element's first 32 bytes
    // ---- tags and item types
    int32_t tagCountOperator;  //  9200 a TLMATH_LOGIC_Operator; 2 (equal) when read
    uint8_t reserved9204[4];
    double tagCount;           //  9208 distinct tag sets
    char tagSets[256];         //  9216 comma list of set names
    char tagDefinitions[256];  //  9472 comma list of set and tag names
    char tagMacro[256];        //  9728 a feature's tag macro
    char tagFeature[256];      //  9984 text feature whose symbology a feature's tags have
    char tagValues[512];       // 10240 kind`value`displayed entries, ";" separated
    char tagSymbology[512];    // 10752 name of the first displayed tag's symbology
    int16_t tagMismatchIndex;  // 11264 first tag unlike the first; -1 none
    uint8_t reserved11266[6];
    double itemPropertyCount;  // 11272
    uint8_t reserved11280[8];
    char itemProperties[768];  // 11288 "label,1,0,value" entries, ";" separated
    // ---- placement
    TextParamWide textParams;         // 12056
    TextSizeParam textSize;           // 12096 storage units
    LineStyleParams lineStyleParams;  // 12128
    RotMatrix rotation;               // 12184 of a cell, shared cell or text
    uint8_t reserved12256[536];
    double cellScale[3];      // 12792 X, Y, Z (Z 0 for a 2D element)
    DPoint3d origin;          // 12816 of a cell or text, else the range's centre
    double angleX;            // 12840 degrees
    double angleY;            // 12848
    double angleZ;            // 12856
    DPoint3d userOrigin;      // 12864
    DPoint3d rangeLow;        // 12888
    DPoint3d rangeHigh;       // 12912
    uint8_t dimStringEdited;  // 12936
    uint8_t dimStringEmpty;   // 12937 no segment carries override text
    uint8_t reserved12938[2];
    int32_t dimType;  // 12940 the dimension's command number
    uint8_t reserved12944[16];
    uint32_t thirdPartyType;  // 12960 20299, 20343 or 22185; else 0
    uint8_t reserved12964[4];
};

#define SYMB_AT(field, offset) static_assert(offsetof(ELEMENT_SYMBOLOGY, field) == (offset), #field)
static_assert(sizeof(ELEMENT_SYMBOLOGY) == 12968, "ELEMENT_SYMBOLOGY size");
SYMB_AT(colour, 1024);
SYMB_AT(colourRgb, 1028);
SYMB_AT(weight, 1032);
SYMB_AT(lineStyle, 1036);
SYMB_AT(elmType, 1104);
SYMB_AT(elmTypeName, 1108);
SYMB_AT(isOpen, 1172);
SYMB_AT(isHatched, 1174);
SYMB_AT(annotationScale, 1176);
SYMB_AT(cellName, 1184);
SYMB_AT(cellLibrary, 1696);
SYMB_AT(cellFlags, 1952);
SYMB_AT(isGraphicCell, 1956);
SYMB_AT(cellDraftScaleMode, 1960);
SYMB_AT(cellCheckScaleMode, 1964);
SYMB_AT(cellGeometryChecksum, 1968);
SYMB_AT(cellChecksumExtra, 1984);
SYMB_AT(cellLevelChecksum, 1992);
SYMB_AT(cellDataFields, 1996);
SYMB_AT(cellDataFieldCount, 3020);
SYMB_AT(cellComponentCount, 3024);
SYMB_AT(fontName, 3032);
SYMB_AT(fontType, 3288);
SYMB_AT(textJustification, 3292);
SYMB_AT(textWidth, 3296);
SYMB_AT(textHeight, 3304);
SYMB_AT(lineSpacing, 3312);
SYMB_AT(textSlant, 3320);
SYMB_AT(lineSpacingType, 3328);
SYMB_AT(isTextNode, 3332);
SYMB_AT(textStyle, 3333);
SYMB_AT(styleOverrides, 3848);
SYMB_AT(noteColourDiffers, 3852);
SYMB_AT(textColour, 3860);
SYMB_AT(textString, 3867);
SYMB_AT(dimStyle, 4128);
SYMB_AT(dimStackOffset, 4256);
SYMB_AT(dimExtLinesShown, 4264);
SYMB_AT(dimUseMinLeader, 4265);
SYMB_AT(dimExtLineOffset, 4272);
SYMB_AT(dimExtLineExtend, 4280);
SYMB_AT(dimExtLineColour, 4288);
SYMB_AT(dimExtLineWeight, 4296);
SYMB_AT(dimExtLineStyle, 4300);
SYMB_AT(dimFitOption, 4432);
SYMB_AT(dimArrowhead, 4436);
SYMB_AT(dimTermWidth, 4440);
SYMB_AT(dimTermHeight, 4448);
SYMB_AT(dimMinLeader, 4456);
SYMB_AT(dimTermColour, 4464);
SYMB_AT(dimTermWeight, 4472);
SYMB_AT(dimTermStyle, 4476);
SYMB_AT(dimTermCellScale, 4604);
SYMB_AT(dimArrow, 4608);
SYMB_AT(dimStroke, 5132);
SYMB_AT(dimOrigin, 5656);
SYMB_AT(dimDot, 6180);
SYMB_AT(dimNote, 6704);
SYMB_AT(dimTextHorizontal, 7232);
SYMB_AT(dimTextJustification, 7236);
SYMB_AT(dimTextFrame, 7240);
SYMB_AT(dimNoteFrame, 7244);
SYMB_AT(dimTextMarginH, 7248);
SYMB_AT(dimTextMarginV, 7256);
SYMB_AT(dimTextColour, 7264);
SYMB_AT(dimTextWeight, 7272);
SYMB_AT(dimFont, 7276);
SYMB_AT(dimTextHeight, 7536);
SYMB_AT(dimTextWidth, 7544);
SYMB_AT(dimTextLocation, 7552);
SYMB_AT(dimScale, 7672);
SYMB_AT(dimUseStyleAnnotationScale, 7680);
SYMB_AT(dimAnnotationScale, 7688);
SYMB_AT(fillColour, 7696);
SYMB_AT(isFilled, 7700);
SYMB_AT(patternKind, 7712);
SYMB_AT(patternModifiers, 7716);
SYMB_AT(patternSpacing1, 7720);
SYMB_AT(patternSpacing2, 7728);
SYMB_AT(patternAngle1, 7736);
SYMB_AT(patternAngle2, 7744);
SYMB_AT(patternCell, 7752);
SYMB_AT(patternScale, 8008);
SYMB_AT(hatchColour, 8016);
SYMB_AT(hatchWeight, 8024);
SYMB_AT(hatchStyle, 8028);
SYMB_AT(graphicGroup, 8288);
SYMB_AT(elmClass, 8292);
SYMB_AT(isLocked, 8296);
SYMB_AT(solidHole, 8300);
SYMB_AT(userDataSignature, 8304);
SYMB_AT(linkageIds, 8308);
SYMB_AT(userDataMatchMode, 8340);
SYMB_AT(userDataLength, 8344);
SYMB_AT(userData, 8348);
SYMB_AT(lineStyleScale, 8608);
SYMB_AT(lineStyleScaleByScale, 8616);
SYMB_AT(lastModified, 8624);
SYMB_AT(modelName, 8632);
SYMB_AT(elementSizeKb, 9144);
SYMB_AT(componentCount, 9152);
SYMB_AT(hasAnnotationScale, 9160);
SYMB_AT(useAnnotationScale, 9164);
SYMB_AT(elmHeader, 9168);
SYMB_AT(tagCountOperator, 9200);
SYMB_AT(tagCount, 9208);
SYMB_AT(tagSets, 9216);
SYMB_AT(tagDefinitions, 9472);
SYMB_AT(tagMacro, 9728);
SYMB_AT(tagFeature, 9984);
SYMB_AT(tagValues, 10240);
SYMB_AT(tagSymbology, 10752);
SYMB_AT(tagMismatchIndex, 11264);
SYMB_AT(itemPropertyCount, 11272);
SYMB_AT(itemProperties, 11288);
SYMB_AT(textParams, 12056);
SYMB_AT(rotation, 12184);
SYMB_AT(cellScale, 12792);
SYMB_AT(origin, 12816);
SYMB_AT(angleX, 12840);
SYMB_AT(angleY, 12848);
SYMB_AT(angleZ, 12856);
SYMB_AT(userOrigin, 12864);
SYMB_AT(rangeLow, 12888);
SYMB_AT(rangeHigh, 12912);
SYMB_AT(dimStringEdited, 12936);
SYMB_AT(dimType, 12940);
SYMB_AT(thirdPartyType, 12960);
#undef SYMB_AT

// The three counters of a comparison.
struct MATCH_SCORE
{
    int32_t passed;  // weighted number of tests passed
    int32_t failed;  // weighted number of tests failed
    int32_t points;  // sum of the points of all tests
};

// One flag per check switch of a feature: the same 872 bytes, in the same
// places, as the toggle block of the feature's settings body (a flag sits
// where its switch sits). Filled by the comparison; the caller zero-fills it.
struct SYMBOLOGY_DIFFERENCES
{
    uint8_t flags[872];
};
