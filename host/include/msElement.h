// The stand-in host's element record (MSElement), its descriptors
// (MSElementDescr) and the element-reference handle (ElementRef).
//
// An element is one record of at most MAX_ELEMENT_SIZE bytes, little-endian,
// laid out as host/README.md ("Element records") describes:
//   bytes 0-31    the element header (Elm_hdr), every element
//   bytes 32-103  the display header (Disp_hdr), graphic elements (flag 0x1000)
//   from 104      the type's own body (from 32 for non-graphic elements)
//   then          attribute linkages, from the attribute offset to the size
// Sizes and the attribute offset count 16-bit words from the element start.
#pragma once
#include <cstddef>

#include "msTypes.h"

// ---- sizes ---------------------------------------------------------------------
constexpr int MAX_ELEMENT_WORDS = 65536;
constexpr int MAX_ELEMENT_SIZE = 2 * MAX_ELEMENT_WORDS;  // bytes
constexpr int ELM_HEADER_SIZE = 32;                      // bytes of Elm_hdr
constexpr int DISP_HEADER_END = 104;                     // Elm_hdr + Disp_hdr
constexpr int MIN_ELEMENT_WORDS = ELM_HEADER_SIZE / 2;

// ---- element types (host numbers) ------------------------------------------
enum MSElementTypes : int
{
    ELMTYPE_LibraryCell = 1,  // cell of a version-7 cell library
    ELMTYPE_CellHeader = 2,
    ELMTYPE_Line = 3,
    ELMTYPE_LineString = 4,
    ELMTYPE_GroupData = 5,
    ELMTYPE_Shape = 6,
    ELMTYPE_TextNode = 7,
    ELMTYPE_DigitizerSetup = 8,
    ELMTYPE_FileHeader = 9,
    ELMTYPE_LevelSymbology = 10,
    ELMTYPE_Curve = 11,
    ELMTYPE_ComplexChain = 12,
    ELMTYPE_Conic = 13,
    ELMTYPE_ComplexShape = 14,
    ELMTYPE_Ellipse = 15,
    ELMTYPE_Arc = 16,
    ELMTYPE_Text = 17,
    ELMTYPE_Surface = 18,
    ELMTYPE_Solid = 19,
    ELMTYPE_BsplinePole = 21,
    ELMTYPE_PointString = 22,
    ELMTYPE_Cone = 23,
    ELMTYPE_BsplineSurface = 24,
    ELMTYPE_BsplineBoundary = 25,
    ELMTYPE_BsplineKnot = 26,
    ELMTYPE_BsplineCurve = 27,
    ELMTYPE_BsplineWeight = 28,
    ELMTYPE_Dimension = 33,
    ELMTYPE_SharedCellDef = 34,
    ELMTYPE_SharedCell = 35,
    ELMTYPE_MultiLine = 36,
    ELMTYPE_Tag = 37,
    ELMTYPE_Reserved44 = 44,       // not created by the stand-in; the checksum hashes its headers only
    ELMTYPE_ApplicationData = 66,  // non-graphic application element
    ELMTYPE_RasterHeader = 87,
    ELMTYPE_RasterComponent = 88,
    ELMTYPE_Raster = 90,  // first of the raster types 90 to 94
    ELMTYPE_LevelTable = 96,
    ELMTYPE_ReferenceAttachment = 100,
    ELMTYPE_Object3d = 105,  // the two further 3-D object types
    ELMTYPE_Object3dOther = 106,
};

// ---- header flag word (bytes 2-3) --------------------------------------------
constexpr UInt16 ELMFLAG_Locked = 0x0800;     // bit 11
constexpr UInt16 ELMFLAG_Graphic = 0x1000;    // bit 12: a display header follows
constexpr UInt16 ELMFLAG_Complex = 0x2000;    // bit 13: header of a complex element
constexpr UInt16 ELMFLAG_Component = 0x4000;  // bit 14: component of a complex element
constexpr UInt16 ELMFLAG_Deleted = 0x8000;    // bit 15

// ---- display property word (bytes 40-41) --------------------------------------
constexpr UInt16 DISPPROP_ClassMask = 0x000F;        // bits 0-3: element class
constexpr UInt16 DISPPROP_Invisible = 0x0080;        // bit 7: not displayed, left out of scans
constexpr UInt16 DISPPROP_New = 0x0100;              // bit 8: new since the file was opened
constexpr UInt16 DISPPROP_Modified = 0x0200;         // bit 9: modified since the file was opened
constexpr UInt16 DISPPROP_ViewIndependent = 0x0400;  // bit 10
constexpr UInt16 DISPPROP_3d = 0x0800;               // bit 11
constexpr UInt16 DISPPROP_Hole = 0x8000;             // bit 15: solid (clear) or hole (set)

// ---- symbology values ----------------------------------------------------------
constexpr UInt32 COLOR_BYLEVEL = 0xFFFFFFFF;  // -1
constexpr UInt32 COLOR_BYCELL = 0xFFFFFFFE;   // -2
constexpr UInt32 WEIGHT_BYLEVEL = 0xFFFFFFFF;
constexpr UInt32 WEIGHT_BYCELL = 0xFFFFFFFE;
constexpr Int32 STYLE_BYLEVEL = 0x7FFFFFFF;
constexpr Int32 STYLE_BYCELL = 0x7FFFFFFE;

// ---- linkages ---------------------------------------------------------------------
// A linkage begins with two 16-bit words: word 0 holds the user-data bit
// (0x1000) and the length in words (bits 0-11 the low 12 bits, bits 13-15
// bits 12-14 of the length); word 1 is the linkage id.
constexpr UInt16 LINKAGE_USERDATA = 0x1000;
constexpr int LINKAGE_MAX_WORDS = 0x7FFF;
// Linkage ids the stand-in host uses for its own data on elements.
constexpr UInt16 LINKAGEID_RegionParams = 21001;  // parameters of an associative region
constexpr UInt16 LINKAGEID_Fill = 21003;          // fill of a closed element (FillLinkage)

// ---- cell header flag word (bytes 110-111 of a cell header) -----------------
constexpr UInt16 CELLFLAG_Annotation = 0x0001;   // annotation cell
constexpr UInt16 CELLFLAG_AssocRegion = 0x0002;  // associative region (with its parameter linkage)
constexpr UInt16 CELLFLAG_SolidBody = 0x0004;    // a solid
constexpr UInt16 CELLFLAG_SheetBody = 0x0008;    // a sheet body (SmartSheet)
constexpr UInt16 CELLFLAG_PointCell = 0x0010;    // point cell

// ---- B-spline curve flag word (bytes 106-107 of type 27) -----------------------
constexpr UInt16 BSPLINEFLAG_Closed = 0x0100;  // bit 8

// ---- the records ---------------------------------------------------------------------
// Each record states its layout in static_asserts beside it: the byte
// offsets that stored files, the text form and the checksum rely on.
#pragma pack(push, 1)

struct Elm_hdr  // bytes 0-31
{
    UInt16 type;          // 0: element type (high byte 0)
    UInt16 flags;         // 2: ELMFLAG_* and host bookkeeping bits 0-9
    UInt32 elementSize;   // 4: size in 16-bit words
    UInt32 attrOffset;    // 8: first attribute linkage, in words; 0 none
    UInt32 level;         // 12: level id
    UInt64 uniqueId;      // 16: element id
    double lastModified;  // 24: milliseconds since 1970
};
static_assert(sizeof(Elm_hdr) == ELM_HEADER_SIZE);
static_assert(offsetof(Elm_hdr, flags) == 2 && offsetof(Elm_hdr, elementSize) == 4 &&
              offsetof(Elm_hdr, attrOffset) == 8 && offsetof(Elm_hdr, level) == 12 &&
              offsetof(Elm_hdr, uniqueId) == 16 && offsetof(Elm_hdr, lastModified) == 24);

struct DRange3dRec
{
    double lowX, lowY, lowZ, highX, highY, highZ;
};

struct Disp_hdr  // bytes 32-103
{
    UInt32 graphicGroup;  // 32: display header word 1
    UInt32 priority;      // 36: display header word 2 (display priority)
    UInt16 props;         // 40: DISPPROP_*
    UInt16 reserved;      // 42
    Int32 style;          // 44: line style number
    UInt32 weight;        // 48
    UInt32 color;         // 52
    DRange3dRec range;    // 56: range in UORs
};
static_assert(sizeof(Disp_hdr) == DISP_HEADER_END - ELM_HEADER_SIZE);

struct MSElementHeaders
{
    Elm_hdr ehdr;
    Disp_hdr dhdr;
};
static_assert(sizeof(MSElementHeaders) == DISP_HEADER_END);

// ---- byte offsets --------------------------------------------------------------------
// Code that works on an element's bytes rather than through the records (the
// text form, the checksum's working copy) takes its offsets from the records:
// ELM_OFFSET(ElmText3d, font), or, for a record with a 3-D and a 2-D form
// (Elm<Name>3d / Elm<Name>2d), ELM_OFFSET_3D2D(is3D, ElmText, origin).
#define ELM_OFFSET(record, field) static_cast<int>(offsetof(record, field))
#define ELM_OFFSET_3D2D(is3D, record, field) ((is3D) ? ELM_OFFSET(record##3d, field) : ELM_OFFSET(record##2d, field))

// The header words, every element.
constexpr int ELMOFF_Flags = ELM_OFFSET(Elm_hdr, flags);
constexpr int ELMOFF_Size = ELM_OFFSET(Elm_hdr, elementSize);
constexpr int ELMOFF_AttrOffset = ELM_OFFSET(Elm_hdr, attrOffset);
constexpr int ELMOFF_Level = ELM_OFFSET(Elm_hdr, level);
constexpr int ELMOFF_UniqueId = ELM_OFFSET(Elm_hdr, uniqueId);
constexpr int ELMOFF_LastModified = ELM_OFFSET(Elm_hdr, lastModified);
// The display header, graphic elements.
constexpr int ELMOFF_GraphicGroup = ELM_OFFSET(MSElementHeaders, dhdr.graphicGroup);
constexpr int ELMOFF_Priority = ELM_OFFSET(MSElementHeaders, dhdr.priority);
constexpr int ELMOFF_Props = ELM_OFFSET(MSElementHeaders, dhdr.props);
constexpr int ELMOFF_DispReserved = ELM_OFFSET(MSElementHeaders, dhdr.reserved);
constexpr int ELMOFF_Style = ELM_OFFSET(MSElementHeaders, dhdr.style);
constexpr int ELMOFF_Weight = ELM_OFFSET(MSElementHeaders, dhdr.weight);
constexpr int ELMOFF_Color = ELM_OFFSET(MSElementHeaders, dhdr.color);
constexpr int ELMOFF_Range = ELM_OFFSET(MSElementHeaders, dhdr.range);
static_assert(ELMOFF_GraphicGroup == 32 && ELMOFF_Priority == 36 && ELMOFF_Props == 40 && ELMOFF_DispReserved == 42 &&
              ELMOFF_Style == 44 && ELMOFF_Weight == 48 && ELMOFF_Color == 52 && ELMOFF_Range == 56);

// Line (3): 3-D 152 bytes, 2-D 136.
struct ElmLine3d
{
    MSElementHeaders h;
    DPoint3d start, end;
};
struct ElmLine2d
{
    MSElementHeaders h;
    DPoint2d start, end;
};
static_assert(sizeof(ElmLine3d) == 152 && sizeof(ElmLine2d) == 136);
static_assert(offsetof(ElmLine3d, start) == 104 && offsetof(ElmLine3d, end) == 128 && offsetof(ElmLine2d, end) == 120);

// Line string, shape, curve, point string (4, 6, 11, 22): a vertex count and
// the vertices from byte 112. The sizes (one vertex) are the host's memory sizes.
struct ElmPointList3d
{
    MSElementHeaders h;
    UInt32 numVerts;
    UInt32 reserved;
    DPoint3d vertex[1];
};
struct ElmPointList2d
{
    MSElementHeaders h;
    UInt32 numVerts;
    UInt32 reserved;
    DPoint2d vertex[1];
};
static_assert(sizeof(ElmPointList3d) == 136 && sizeof(ElmPointList2d) == 128);
static_assert(offsetof(ElmPointList3d, numVerts) == 104 && offsetof(ElmPointList3d, vertex) == 112 &&
              offsetof(ElmPointList2d, vertex) == 112);

// Header of a complex element (cell 2, text node 7, chain 12, shape 14):
// the words of all its components and their count.
struct ElmComplexHeader
{
    MSElementHeaders h;
    UInt32 componentWords;
    UInt16 numComponents;
    UInt16 flags;
};
static_assert(sizeof(ElmComplexHeader) == 112);
static_assert(offsetof(ElmComplexHeader, componentWords) == 104 && offsetof(ElmComplexHeader, numComponents) == 108 &&
              offsetof(ElmComplexHeader, flags) == 110);

// Cell header (2): 3-D 256 bytes, 2-D 192, then the name (nameLength
// UTF-16 units) at the fixed size.
struct ElmCell3d
{
    MSElementHeaders h;
    UInt32 componentWords;  // 104
    UInt16 numComponents;   // 108
    UInt16 cellFlags;       // 110: CELLFLAG_*
    UInt16 classMap[8];     // 112
    DPoint3d origin;        // 128
    double transform[9];    // 152: rows of the 3x3 matrix (scale and rotation)
    UInt16 nameLength;      // 224
    UInt16 reserved[15];    // 226
};
struct ElmCell2d
{
    MSElementHeaders h;
    UInt32 componentWords;  // 104
    UInt16 numComponents;   // 108
    UInt16 cellFlags;       // 110
    UInt16 classMap[8];     // 112
    DPoint2d origin;        // 128
    double transform[4];    // 144
    UInt16 nameLength;      // 176
    UInt16 reserved[7];     // 178
};
static_assert(sizeof(ElmCell3d) == 256 && sizeof(ElmCell2d) == 192);
static_assert(offsetof(ElmCell3d, cellFlags) == 110 && offsetof(ElmCell2d, cellFlags) == 110 &&
              offsetof(ElmCell3d, classMap) == 112 && offsetof(ElmCell3d, origin) == 128 &&
              offsetof(ElmCell2d, origin) == 128 && offsetof(ElmCell3d, transform) == 152 &&
              offsetof(ElmCell2d, transform) == 144 && offsetof(ElmCell3d, nameLength) == 224 &&
              offsetof(ElmCell2d, nameLength) == 176);

// Text node (7): 3-D 200 bytes, 2-D 168.
struct ElmTextNode3d
{
    MSElementHeaders h;
    UInt32 componentWords;  // 104
    UInt16 numComponents;   // 108
    UInt16 nodeNumber;      // 110
    UInt32 font;            // 112
    UInt16 maxLength;       // 116
    UInt16 justification;   // 118
    double lineSpacing;     // 120
    double lengthMult;      // 128
    double heightMult;      // 136
    double quat[4];         // 144
    DPoint3d origin;        // 176
};
struct ElmTextNode2d
{
    MSElementHeaders h;
    UInt32 componentWords;
    UInt16 numComponents;
    UInt16 nodeNumber;
    UInt32 font;  // 112
    UInt16 maxLength;
    UInt16 justification;
    double lineSpacing;  // 120
    double lengthMult;   // 128
    double heightMult;   // 136
    double rotation;     // 144: degrees
    DPoint2d origin;     // 152
};
static_assert(sizeof(ElmTextNode3d) == 200 && sizeof(ElmTextNode2d) == 168);
static_assert(offsetof(ElmTextNode3d, font) == 112 && offsetof(ElmTextNode2d, font) == 112 &&
              offsetof(ElmTextNode3d, lineSpacing) == 120 && offsetof(ElmTextNode3d, lengthMult) == 128 &&
              offsetof(ElmTextNode2d, lengthMult) == 128 && offsetof(ElmTextNode3d, origin) == 176 &&
              offsetof(ElmTextNode2d, origin) == 152);

// Text (17): 3-D 208 bytes, 2-D 176 (fixed part); the text (numBytes bytes
// of UTF-16) follows the enter-data count, then the enter-data fields
// (3 bytes each: start, length, justification).
struct ElmText3d
{
    MSElementHeaders h;
    UInt32 font;           // 104
    UInt16 justification;  // 108
    UInt16 numBytes;       // 110: bytes of text
    double lengthMult;     // 112
    double heightMult;     // 120
    double quat[4];        // 128
    DPoint3d origin;       // 160
    UInt32 textFlags;      // 184
    UInt32 textFlags2;     // 188
    double slant;          // 192
    UInt16 edfCount;       // 200
    uint8_t text[6];       // 202
};
struct ElmText2d
{
    MSElementHeaders h;
    UInt32 font;           // 104
    UInt16 justification;  // 108
    UInt16 numBytes;       // 110
    double lengthMult;     // 112
    double heightMult;     // 120
    double rotation;       // 128: degrees
    DPoint2d origin;       // 136
    UInt32 textFlags;      // 152
    UInt32 textFlags2;     // 156
    double slant;          // 160
    UInt16 edfCount;       // 168
    uint8_t text[6];       // 170
};
static_assert(sizeof(ElmText3d) == 208 && sizeof(ElmText2d) == 176);
static_assert(offsetof(ElmText3d, font) == 104 && offsetof(ElmText2d, font) == 104 &&
              offsetof(ElmText3d, numBytes) == 110 && offsetof(ElmText2d, numBytes) == 110 &&
              offsetof(ElmText3d, lengthMult) == 112 && offsetof(ElmText2d, lengthMult) == 112 &&
              offsetof(ElmText3d, origin) == 160 && offsetof(ElmText2d, origin) == 136 &&
              offsetof(ElmText3d, edfCount) == 200 && offsetof(ElmText2d, edfCount) == 168 &&
              offsetof(ElmText3d, text) == 202 && offsetof(ElmText2d, text) == 170);

// Ellipse (15): 3-D 176, 2-D 144.
struct ElmEllipse3d
{
    MSElementHeaders h;
    double primary, secondary;
    double quat[4];
    DPoint3d origin;
};
struct ElmEllipse2d
{
    MSElementHeaders h;
    double primary, secondary;
    double rotation;
    DPoint2d origin;
};
static_assert(sizeof(ElmEllipse3d) == 176 && sizeof(ElmEllipse2d) == 144);
static_assert(offsetof(ElmEllipse3d, origin) == 152 && offsetof(ElmEllipse2d, origin) == 128);
// Arc (16): 3-D 192, 2-D 160.
struct ElmArc3d
{
    MSElementHeaders h;
    double startAngle, sweepAngle, primary, secondary;
    double quat[4];
    DPoint3d origin;
};
struct ElmArc2d
{
    MSElementHeaders h;
    double startAngle, sweepAngle, primary, secondary;
    double rotation;
    DPoint2d origin;
};
static_assert(sizeof(ElmArc3d) == 192 && sizeof(ElmArc2d) == 160);
static_assert(offsetof(ElmArc3d, primary) == 120 && offsetof(ElmArc3d, origin) == 168 &&
              offsetof(ElmArc2d, origin) == 144);

// Dimension (33): the dimension-style id at 104 (16-bit words 52 and 53),
// then the points (3-D 24 bytes each, 2-D 16) from byte 120, the end of the
// record (ELMOFF_DimPoints).
struct ElmDimension
{
    MSElementHeaders h;
    UInt32 dimStyleId;  // 104
    UInt16 tool;        // 108: dimension type
    UInt16 numPoints;   // 110
    UInt32 font;        // 112
    UInt32 reserved;    // 116
};
constexpr int ELMOFF_DimPoints = static_cast<int>(sizeof(ElmDimension));
static_assert(ELMOFF_DimPoints == 120);
static_assert(offsetof(ElmDimension, dimStyleId) == 104 && offsetof(ElmDimension, tool) == 108 &&
              offsetof(ElmDimension, numPoints) == 110 && offsetof(ElmDimension, font) == 112);

// B-spline curve (27): 120 bytes.
struct ElmBsplineCurve
{
    MSElementHeaders h;
    UInt16 order;       // 104
    UInt16 curveFlags;  // 106: BSPLINEFLAG_*
    UInt16 numPoles;    // 108
    UInt16 numKnots;    // 110
    UInt32 curveType;   // 112
    UInt32 reserved;    // 116
};
static_assert(sizeof(ElmBsplineCurve) == 120);
static_assert(offsetof(ElmBsplineCurve, curveFlags) == 106 && offsetof(ElmBsplineCurve, curveType) == 112);

// Multi-line (36): 544 bytes, then the points (3-D 24 bytes each, 2-D 16)
// from ELMOFF_MlinePoints. Each line of the multi-line is a profile (its
// offset from the work line and its own symbology); the caps are the start,
// end and joint (middle) caps.
constexpr int MLINE_MAX_LINES = 16;
constexpr int MLINE_CAP_Start = 0;
constexpr int MLINE_CAP_End = 1;
constexpr int MLINE_CAP_Joint = 2;
constexpr int MLINE_NUM_CAPS = 3;
// Flags of MlineSymbology: which values override the element's own.
constexpr UInt32 MLSYMB_UseColor = 0x1;
constexpr UInt32 MLSYMB_UseWeight = 0x2;
constexpr UInt32 MLSYMB_UseStyle = 0x4;
struct MlineSymbology
{
    UInt32 color;
    UInt32 weight;
    Int32 style;
    UInt32 flags;  // MLSYMB_*
};
struct MlineProfile
{
    double offset;  // from the work line, in UORs
    MlineSymbology symb;
};
static_assert(sizeof(MlineSymbology) == 16 && sizeof(MlineProfile) == 24);
struct ElmMultiLine
{
    MSElementHeaders h;
    UInt16 numLines;                      // 104
    UInt16 numPoints;                     // 106
    UInt32 reserved;                      // 108
    MlineProfile lines[MLINE_MAX_LINES];  // 112
    MlineSymbology caps[MLINE_NUM_CAPS];  // 496
};
constexpr int ELMOFF_MlinePoints = static_cast<int>(sizeof(ElmMultiLine));
static_assert(ELMOFF_MlinePoints == 544);
static_assert(offsetof(ElmMultiLine, numLines) == 104 && offsetof(ElmMultiLine, numPoints) == 106 &&
              offsetof(ElmMultiLine, lines) == 112 && offsetof(ElmMultiLine, caps) == 496);

// Fill linkage (LINKAGEID_Fill) of a closed element: the data after the
// linkage header.
constexpr UInt32 FILL_Opaque = 1;
struct FillLinkage
{
    UInt32 fillType;  // FILL_Opaque
    UInt32 color;     // the fill colour (COLOR_BYLEVEL for the level's colour)
};
static_assert(sizeof(FillLinkage) == 8);

// Cone (23), 3-D only: 208 bytes. The axis runs from the base centre to the
// top centre; the orientation quaternion turns the base plane.
struct ElmCone
{
    MSElementHeaders h;
    UInt16 coneType;      // 104: 0 a plain cone
    UInt16 reserved;      // 106
    UInt32 reserved2;     // 108
    double quat[4];       // 112: orientation (w, x, y, z)
    DPoint3d baseOrigin;  // 144
    double baseRadius;    // 168
    DPoint3d topOrigin;   // 176
    double topRadius;     // 200
};
static_assert(sizeof(ElmCone) == 208);
static_assert(offsetof(ElmCone, quat) == 112 && offsetof(ElmCone, baseOrigin) == 144 &&
              offsetof(ElmCone, baseRadius) == 168 && offsetof(ElmCone, topOrigin) == 176 &&
              offsetof(ElmCone, topRadius) == 200);

// Application data block (66): a non-graphic element.
constexpr UInt16 APPDATA_SIGNATURE = 20223;
struct ElmApplicationData
{
    Elm_hdr ehdr;
    UInt16 signature;    // 32: 20223
    UInt16 reserved;     // 34
    UInt16 blockId;      // 36
    UInt16 chunkIndex;   // 38
    UInt16 chunkLength;  // 40
    uint8_t data[2];     // 42
};
static_assert(offsetof(ElmApplicationData, signature) == 32 && offsetof(ElmApplicationData, blockId) == 36 &&
              offsetof(ElmApplicationData, chunkIndex) == 38 && offsetof(ElmApplicationData, chunkLength) == 40 &&
              offsetof(ElmApplicationData, data) == 42);

struct LinkageHeader
{
    UInt16 info;       // LINKAGE_USERDATA and the length in words
    UInt16 primaryID;  // linkage id
};
static_assert(sizeof(LinkageHeader) == 4);

union MSElement
{
    Elm_hdr ehdr;
    MSElementHeaders hdr;
    ElmLine3d line3d;
    ElmLine2d line2d;
    ElmPointList3d points3d;
    ElmPointList2d points2d;
    ElmComplexHeader complexHdr;
    ElmCell3d cell3d;
    ElmCell2d cell2d;
    ElmTextNode3d textNode3d;
    ElmTextNode2d textNode2d;
    ElmText3d text3d;
    ElmText2d text2d;
    ElmEllipse3d ellipse3d;
    ElmEllipse2d ellipse2d;
    ElmArc3d arc3d;
    ElmArc2d arc2d;
    ElmDimension dim;
    ElmBsplineCurve bspline;
    ElmCone cone;
    ElmMultiLine mline;
    ElmApplicationData appData;
    UInt16 buf[MAX_ELEMENT_WORDS];
    uint8_t bytes[MAX_ELEMENT_SIZE];
};
static_assert(sizeof(MSElement) == MAX_ELEMENT_SIZE);

#pragma pack(pop)

typedef MSElement* MSElementP;
typedef const MSElement* MSElementCP;

// ---- element references and descriptors ----------------------------------
struct DgnModelRef;
struct ElementRefEntry;               // an element held by a model
typedef ElementRefEntry* ElementRef;  // stable while its file is open

// A descriptor: one element record in a chain; a header carries its
// components below it (firstComponent). The descriptor is allocated with
// room for its element's own size only (mdlElmdscr_new); never copy the
// structure by value.
struct MSElementDescr
{
    struct
    {
        MSElementDescr* next;            // next in this chain
        MSElementDescr* previous;        // previous in this chain
        MSElementDescr* owner;           // the header above; a top-level header: itself
        MSElementDescr* firstComponent;  // a header's first component
        DgnModelRef* modelRef;           // the model the element was read from (or null)
        ElementRef elementRef;           // the element in its model (or null)
        int isHeader;                    // the descriptor heads components
        int isValid;                     // the element was validated against its model
    } h;
    MSElement el;
};
typedef MSElementDescr* MSElementDescrP;
