// comSymbText: text parameters of the host against a text style, group by
// group, and the text-parameter helpers that the text matcher, the text
// writer and the draft-by-ranges dialog share.
//
// Each comparer takes the style's parameters, the element's, the tolerance
// (UORs), the error scale, the model and the override-aware flag, and is
// true when the group's properties agree: distances within the tolerance or
// error scale (comSymb_matchTwoDoublesByModel), flags and numbers exactly.
// The stand-in host's parameter blocks carry no per-property override flags
// of an element, so the override-aware mode compares every property of the
// group, as the plain mode does.
//
// The three 16-bit override words of a text style (host property
// "overrides") hold one bit per property: word 0 0x1 font, 0x2 width, 0x4
// height, 0x8 line spacing, 0x10 line-spacing type, 0x20 justification,
// 0x40 slant, 0x80 bold, 0x100 italics, 0x200 underline, 0x400 overline,
// 0x800 character spacing, 0x1000 colour; word 1 0x1 the other properties.
#pragma once
#include "tlTypes.h"

struct DgnModelRef;
struct ELEMENT_SYMBOLOGY;
struct TextParamWide;
struct TextSizeParam;

// A group comparer, as described above.
using ComSymbTextGroupMatch = bool(const TextParamWide* style, const TextParamWide* element, double tolerance,
                                   double errorScale, DgnModelRef* model, bool overrideAware);
ComSymbTextGroupMatch comSymbText_matchUnderline;
ComSymbTextGroupMatch comSymbText_matchOverline;
ComSymbTextGroupMatch comSymbText_matchJustification;
ComSymbTextGroupMatch comSymbText_matchCharSpacing;
ComSymbTextGroupMatch comSymbText_matchSlant;
ComSymbTextGroupMatch comSymbText_matchBold;
ComSymbTextGroupMatch comSymbText_matchFontStyle;
ComSymbTextGroupMatch comSymbText_matchLineSpacing;
ComSymbTextGroupMatch comSymbText_matchLineSpacingType;
// The element's colour against the colour of the style (its "color").
bool comSymbText_matchColour(const TextParamWide* style, const TextParamWide* element, UInt32 elementColour,
                             double tolerance, double errorScale, DgnModelRef* model, bool overrideAware);
ComSymbTextGroupMatch comSymbText_matchFont;
ComSymbTextGroupMatch comSymbText_matchMisc;

// The groups (styleOverrides bits) in which the element's text agrees with
// its style's parameters and size (master units): underline and overline
// together, justification, character spacing, slant with bold and font
// style, line spacing and its type (for a text node only), width and
// height, colour, font, the other properties. *bits receives them; 0 when
// at least one group agrees, else 0x8000 (also for a null argument).
int comSymb_getTextStyleMatchFlags(UInt32* bits, const ELEMENT_SYMBOLOGY* element, const TextParamWide* style,
                                   double styleWidth, double styleHeight, double errorScale, double tolerance,
                                   DgnModelRef* model, bool overrideAware);

// The parameters and size of a text style (mdlTextStyle_getTextParamWideFromStyle);
// a width or height of 0 becomes the model's UORs per master unit; with
// toMaster the size (and the line spacing unless its type is 3) is in
// master units. 0x8000 for style id 0, else the host's status.
int comSymb_getTextStyleParams(TextParamWide* params, TextSizeParam* size, UInt32 styleId, bool textNode, bool toMaster,
                               DgnModelRef* model);
// Clears the three override words and sets, for each group of the bits
// (the styleOverrides groups), that group's override bits when value is 1.
void comSymb_buildTextStyleOverrideFlags(UInt16 words[3], UInt32 groups, int value);
// Copies the style's values of each group of the bits into the parameters
// and size.
void comSymb_applyTextStyleProperties(TextParamWide* params, TextSizeParam* size, UInt32 groups,
                                      const TextParamWide* style, const TextSizeParam* styleSize);
// Sets the parameters' style id and their "has style" flag (TEXTFLAG2_HasTextStyle of the
// second flags word, which the reader takes as the mark of a styled text). 0x8000 for a
// null record or id 0.
int comSymb_setTextStyleId(TextParamWide* params, UInt32 styleId);
// The justification a text turned by half a turn takes at the same point:
// 0 <-> 14, 1 <-> 13, 2 <-> 12, 6 <-> 8, 16 <-> 24, 20 -> 6; any other
// unchanged.
int comSymb_getRotatedJustification(int justification);
// Multiplies, for a scale above 0 and not 1, the size and the line spacing
// (unless its type is 3).
void comSymb_scaleTextParams(TextParamWide* params, TextSizeParam* size, double scale);
// The text parameters and size (UORs) of the text style with the id, or for
// id 0 of the host's active text settings (font, justification, width,
// height and, for a text node, line spacing), as for a text node when the
// element type is 7, multiplied by the active model's annotation scale when
// the model has annotation scaling on (model flag 38). The parameters'
// flag bits 0x7F80 keep the value they had. The status of the style
// look-up; 0x8000 for a null out.
int comSymb_getActiveTextParams(TextParamWide* params, TextSizeParam* size, int elementType, UInt32 styleId);
