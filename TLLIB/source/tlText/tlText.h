// tlText: text elements from strings, what they hold, fonts by number, name
// and type, justification names, the active text settings (line spacing,
// slant) and the placing of white space by the indentation linkage.
// Results: 0 success, 0x8000 failure.
#pragma once
#include "mdlText.h"
#include "tlTypes.h"

struct DgnModelRef;
struct StringList;
struct TextStyleInfo;

constexpr int TLTEXT_FONTNAME_SIZE = 256;  // units of a font name buffer
constexpr int TLTEXT_STRING_MAX = 255;     // characters copied by the string readers
constexpr UInt16 TLTEXT_INDENTATION_LINKAGE_ID = 22544;
constexpr UInt16 TLTEXT_WHITESPACE_LINKAGE_ID = 6;
constexpr int TLTEXT_MAX_TABSTOPS = 64;

#pragma pack(push, 1)
// The indentation data stored on text elements (linkage 22544): a stored
// format.
struct TLLIB_MS_TEXT_INDENTATION_LINKAGE
{
    uint8_t header[8];                     // 0: linkage header
    double firstLineIndent;                // 8: model units
    double paragraphIndent;                // 16
    UInt32 numTabStops;                    // 24
    UInt32 padding;                        // 28
    double tabStops[TLTEXT_MAX_TABSTOPS];  // 32: increasing
};
#pragma pack(pop)

// ---- creating text ----------------------------------------------------------------
// mdlText_create; on success a template's colour, weight and style go to the
// new element. 0x8000 without an output element.
int tlText_create(MSElement* out, const MSElement* templateEl, const TChar* text, const DPoint3d* origin,
                  const RotMatrix* rotation, const TextSizeParam* size, const TextParamWide* params,
                  const TextEDParam* ed, DgnModelRef* model);
// Heap copies of the strings in an array of count entries (null strings give
// null entries); 0 when at least one was copied.
int tlText_createWideStringArray(const TChar** strings, MSWideChar*** out, int count);
int tlText_destroyWideStringArray(MSWideChar*** array, int count);
int tlText_freeStringArray(TChar** array, int count);
// The number of "\n" plus one; 0 for null.
int tlText_countBufferStrings(const TChar* text);

// ---- reading text ------------------------------------------------------------------
int tlText_extract(DPoint3d* origin, DPoint3d* userOrigin, int* edFieldCount, TextEDField* edFields, TChar* text,
                   RotMatrix* rotation, TextStyleInfo* ignored, int* justification, mstextsize* fontSize,
                   mstextsize* textSize, const MSElement* element);
int tlText_extractWide(TChar* text, DPoint3d* origin, DPoint3d* userOrigin, RotMatrix* rotation, TextSizeParam* size,
                       TextParamWide* params, TextEDParam* ed, const MSElement* element);
int tlText_extractString(TChar* text, const MSElement* element, DgnModelRef* model);
int tlText_extractStringsFromDscr(TChar* text, int size, MSElementDescr* descriptor);
int tlText_extractStringsFromDscrA(char* text, int size, MSElementDescr* descriptor);
int tlText_extractShape(DPoint3d* low, DPoint3d* high, const MSElement* element, DgnModelRef* model, int option);
// The buffer length a text element's string needs: the character count
// raised to 64 and limited to 65535, times two plus two; 0 for other
// elements.
int tlText_getStringMinBufLenFromElm(const MSElement* element);
// The white space of the element's bit-mask linkage 6 as characters (tab,
// CR, LF), terminated; at most size - 1 characters.
int tlText_extractWhiteSpaceLinkage(TChar* out, const MSElement* element, size_t size);

// ---- fonts -------------------------------------------------------------------------
// The font's name (buffer of TLTEXT_FONTNAME_SIZE units); when there is no
// such font the number as text ("%d") and 0x8000. The narrow forms write
// into TLTEXT_FONTNAME_SIZE bytes: a name that does not fit is cut at a
// whole character and gives 0x8000.
int tlText_getFontNameFromNum(TChar* name, int number, DgnModelRef* model);
int tlText_getFontNameFromNumA(char* name, int number, DgnModelRef* model);
int tlText_getFontNameFromNumAndModel(TChar* name, int number, int type, DgnModelRef* model);
int tlText_getFontNameFromNumExt(char* nameInOut, int* numberInOut, DgnModelRef* model);
// The number of the font of that name in the model's table (type filter by
// type; with systemFonts also the system fonts, added to the file with
// addToFile). 0 and the number when found; 0x8000 otherwise.
int tlText_getFontNumFromNameAndModel(int* number, const TChar* name, int type, DgnModelRef* model, bool systemFonts,
                                      bool addToFile);
int tlText_getFontNumFromName(const TChar* name);
int tlText_getFontNumFromNameExt(const TChar* name, int type);
int tlText_getFontTypeFromNum(UInt32 number, DgnModelRef* model);
int tlText_getFontTypeFromDgnFontType(int hostType);
int tlText_getFontGroupByNumber(int* group, int number);
bool tlText_fontExists(UInt32 number, DgnModelRef* model);
int tlText_resolveFontNumFromNumAndModel(int number, DgnModelRef* from, DgnModelRef* to);
int tlText_setFont(MSElementDescr* descriptor, UInt32 font);

// ---- justification names ---------------------------------------------------------
int tlText_setStringByJust(TChar* out, TextElementJustification just);
TextElementJustification tlText_getJustFromString(const TChar* name);

// ---- active text settings --------------------------------------------------------
DgnLineSpacingType tlText_getActiveLineSpaceType();
int tlText_setActiveLineSpaceType(DgnLineSpacingType type);
int tlText_getActiveSlant(double* angle);
int tlText_setActiveSlant(double angle);

// ---- indentation and white space --------------------------------------------------
int tlText_getIndentOffset(DPoint3d* point, const TLLIB_MS_TEXT_INDENTATION_LINKAGE* linkage, bool firstLine);
double tlText_getLineSpacingOffset(DgnLineSpacingType type, double spacing, double factor, const mstextsize* size);
int tlText_getWhitespaceOffset(DPoint3d* point, double x, const TChar* white,
                               const TLLIB_MS_TEXT_INDENTATION_LINKAGE* linkage, DgnLineSpacingType type,
                               double spacing, double factor, const mstextsize* size, int* lineCounter);
