// comSymbWriteText: a text, a text node or a tag's text changed to a text
// (or note) feature: text style, font, size, line spacing, slant, colour,
// rotation and string, the node rebuilt line by line.
//
// The writer works on the host's parameter block (TextParamWide) and size
// (TextSizeParam, UORs). The stand-in's parameter block has no per-property
// override words and no colour of its own: an override of the text style is
// marked by flags bit 18 alone, and the colour a text takes is its
// element's colour. Statuses are TLLIB_SUCCESS / TLLIB_ERROR.
#pragma once
#include "comSymbWrite.h"
#include "mdlText.h"
#include "msRotMatrix.h"

// Flags-word bits the writer sets or clears.
constexpr UInt32 TEXTFLAG_OverridesStyle = 0x40000;  // bit 18
constexpr UInt32 TEXTFLAG_Mirrored = 0x06000000;     // bits 25 and 26

// Rebuilds the node's lines with the new parameters, size and line spacing
// (UORs) into *newDescriptor: each line keeps its place in the node (its
// line number and its indentation along the node's baseline), the lines
// taking the new height and spacing; a component keeps its own
// justification. A null rotation keeps the node's. componentCounter (may be
// null) counts the lines.
int comSymb_rebuildTextNode(MSElementDescr* nodeDescriptor, MSElementDescr** newDescriptor,
                            const TextParamWide* textParams, const RotMatrix* rotation, const TextSizeParam* textSize,
                            double lineSpacing, DgnModelRef* model, int* componentCounter);
// The point of the text's box (at the new size, made positive) that the
// justification names: corners, side middles or the centre by the groups
// {0,3} {1,4} {2,5,16} {6} {7} {8,20} {9,12} {10,13} {14,24}; any other
// code gives the text's origin.
int comSymb_getJustificationPoint(const MSElement* textElement, const TextSizeParam* textSize, int justification,
                                  DPoint3d* pointOut, DgnModelRef* model);
// origin moved down by lineCount line pitches (height plus spacing; with
// spacing type 3 "at least" the larger of the two) turned by the rotation
// (null: none); lineCount 0 copies the origin.
void comSymb_offsetByLineSpacing(DPoint3d* point, const DPoint3d* origin, int lineCount, const RotMatrix* rotation,
                                 int lineSpacingType, double lineSpacing, const TextSizeParam* textSize);
// 0 when both blocks have the same font and the same flags outside the mask
// 0xBFF7807F; 0x8000 otherwise or for a null argument.
int comSymb_textParamsEqual(const TextParamWide* a, const TextParamWide* b);
