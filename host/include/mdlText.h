// Text elements (type 17) and their placement data: size, parameters,
// enter-data fields. See host/README.md for the record (font at 104,
// justification at 108, text length in bytes at 110, the UTF-16 text after
// the enter-data count, then the fields of 3 bytes: start from 1, length,
// justification).
#pragma once
#include <cstdint>

#include "msElement.h"
#include "msRotMatrix.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

class StringList;

// Justifications of text (TextElementJustification).
typedef int TextElementJustification;
constexpr TextElementJustification TXTJUST_LT = 0, TXTJUST_LC = 1, TXTJUST_LB = 2, TXTJUST_LMT = 3, TXTJUST_LMC = 4,
                                   TXTJUST_LMB = 5, TXTJUST_CT = 6, TXTJUST_CC = 7, TXTJUST_CB = 8, TXTJUST_RMT = 9,
                                   TXTJUST_RMC = 10, TXTJUST_RMB = 11, TXTJUST_RT = 12, TXTJUST_RC = 13,
                                   TXTJUST_RB = 14, TXTJUST_LD = 16, TXTJUST_LMD = 18, TXTJUST_CD = 20,
                                   TXTJUST_RMD = 22, TXTJUST_RD = 24;

typedef int DgnLineSpacingType;  // 0 exact, 1 automatic, 2 from line top, 3 at least

struct mstextsize
{
    double width;  // UORs
    double height;
};

struct TextSizeParam
{
    int mode;  // 1: width and height given
    mstextsize size;
    double aspectRatio;
};

// Text parameters (wide form).
constexpr UInt32 TEXTFLAG_LineSpacingTypeMask = 0x01800000;  // bits 23-24
// Bits of the flags word that text styles set (underline, overline, bold,
// italics, fixed character spacing), the text's own colour, and the bit of
// the second flags word that marks parameters that follow a text style.
constexpr UInt32 TEXTFLAG_Underline = 0x1;
constexpr UInt32 TEXTFLAG_Overline = 0x2;
constexpr UInt32 TEXTFLAG_Bold = 0x4;
constexpr UInt32 TEXTFLAG_Italics = 0x8;
constexpr UInt32 TEXTFLAG_FixedSpacing = 0x10;
constexpr UInt32 TEXTFLAG_ColourOverride = 0x200000;
constexpr UInt32 TEXTFLAG2_HasTextStyle = 0x8000;
struct TextParamWide
{
    UInt32 font;
    int just;            // TextElementJustification
    double lineSpacing;  // UORs between lines of a node
    UInt32 flags;        // bits of the text flags word
    UInt32 flags2;
    double slant;  // degrees
    UInt32 textStyleId;
};

#pragma pack(push, 1)
struct TextEDField
{
    uint8_t start;  // from 1
    uint8_t len;
    uint8_t just;
};
#pragma pack(pop)

struct TextEDParam
{
    int numEDFields;
    TextEDField* edField;  // host memory (dlmSystem_mdlFree) when the host fills it
};

// A text element: the text (UTF-16, at most 32,767 units) at the origin
// (UORs) with the rotation (null: none), size (null: 1 x 1), parameters
// (null: font 0, justification LT) and enter-data fields (null: none); 3-D
// or 2-D as the model (null: the active model). A template (may be null)
// gives the level and the display header. ERROR for a null out or text, or
// a text too long.
StatusInt mdlText_create(MSElement* out, const MSElement* templateEl, const WChar* text, const DPoint3d* origin,
                         const RotMatrix* rotation, const TextSizeParam* size, const TextParamWide* params,
                         const TextEDParam* ed, DgnModelRefP model);
// Reads a text element back: the text (at most maxChars units), origin,
// rotation, size, parameters and enter-data fields (allocated with
// dlmSystem_mdlMalloc; free them); each output may be null. ERROR for an
// element that is not a text.
StatusInt mdlText_extract(WChar* text, int maxChars, DPoint3d* origin, RotMatrix* rotation, TextSizeParam* size,
                          TextParamWide* params, TextEDParam* ed, const MSElement* element);
// The element's text, at most maxChars units. ERROR for a non-text element.
StatusInt mdlText_extractString(WChar* text, int maxChars, const MSElement* element, DgnModelRefP model);
// The texts of a descriptor's text elements (a text or a node's components),
// one member each of a new host string list (*strings; destroy it); the
// number of texts.
int mdlText_extractStringsFromDscr(StringList** strings, MSElementDescrP descriptor);
// The corners of the text's box (origin, and origin plus length x height in
// the text's rotation). ERROR for a non-text element.
StatusInt mdlText_extractShape(DPoint3d* low, DPoint3d* high, const MSElement* element, DgnModelRefP model, int option);

// A text node (type 7) with one text element a member of the list (in
// order), each line below the one before by height + line spacing. The
// template's level and symbology go to every element. ERROR for a null out,
// a null or empty list, or a text that cannot be made.
StatusInt mdlTextNode_createWithStrings(MSElementDescrP* out, const MSElement* templateEl, StringList* strings,
                                        const DPoint3d* origin, const RotMatrix* rotation, const TextSizeParam* size,
                                        const TextParamWide* params, const TextEDParam* ed, DgnModelRefP model);

// A text node element alone, without components (a descriptor's chain takes
// them): at the origin with the rotation (null: none), size (null: 1 x 1;
// the multipliers) and parameters (null: font 0, justification LT, no line
// spacing); 3-D or 2-D as the model (null: the active model). A template
// gives the level and symbology. It takes the text node counter's number and
// the counter advances. ERROR for a null out.
StatusInt mdlTextNode_createWide(MSElement* out, const MSElement* templateEl, const DPoint3d* origin,
                                 const RotMatrix* rotation, const TextSizeParam* size, const TextParamWide* params,
                                 DgnModelRefP model);
// Reads a text node's placement back: origin, rotation (from the 3-D
// quaternion or the 2-D angle), size (its multipliers) and the parameters
// its record holds (font, justification, line spacing; the record keeps no
// text flags, slant or style, which read 0); each output may be null. ERROR
// for an element that is not a text node.
StatusInt mdlTextNode_extractWide(DPoint3d* origin, RotMatrix* rotation, TextSizeParam* size, TextParamWide* params,
                                  const MSElement* element);

// The character that fills an empty enter-data field ('_' unless a driver
// changed it).
WChar mdlText_getEDFillChar();
