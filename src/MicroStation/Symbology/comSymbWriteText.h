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
#include "tlText.h"

// Flags-word bits the writer sets or clears.
constexpr UInt32 TEXTFLAG_OverridesStyle = 0x40000;  // bit 18
constexpr UInt32 TEXTFLAG_Mirrored = 0x06000000;     // bits 25 and 26

// Where a run of a text node lies among the node's lines.
constexpr int COMSYMB_LINE_FIRST = 0;
constexpr int COMSYMB_LINE_BETWEEN = 1;
constexpr int COMSYMB_LINE_LAST = 2;

// Rebuilds a text node with the new parameters, size and line spacing (UORs;
// its ratio to the height for the pitch of the lines, as
// comSymb_offsetByLineSpacing takes them) into *newDescriptor. The host's
// text node number is the node's while the node element is made, so the
// node keeps its number; the node keeps its own element data (id, display
// header, maximum length, linkages) and takes the new placement: the
// rotation (null: the node's own), the size, the parameters' font,
// justification and the line spacing.
//
// The runs keep their lines: the first run starts at the node origin (at its
// own origin for the justifications 1, 2, 7, 8, 13, 14, 16, 20 and 24) plus
// its first-line indentation and white space; a later run starts a new line
// when its white space holds a line feed or carriage return or when it lay
// one or more line pitches below the run before it, moving down by that
// many lines (the line-spacing type of the parameters) from the next line's
// start that comSymb_getJustificationPoint gives; otherwise it follows the
// run before it at the new size, after its white space (the first run's
// indentation linkage, else the node's, gives the tab stops). A line start
// that neither an indentation linkage nor white space lays out keeps its
// distance from the node origin along the baseline. Each run takes the new
// parameters but keeps its own justification and its flag bits 0x11A00000,
// and keeps its linkages; a node with a dependency linkage (10009) keeps
// its runs' places and rotations. styleParams (may be null) are the text
// style's: with both mirroring bits set there, the runs lose theirs.
// componentCounter (may be null) counts the runs.
int comSymb_rebuildTextNode(MSElementDescr* nodeDescriptor, MSElementDescr** newDescriptor,
                            const TextParamWide* textParams, const RotMatrix* rotation, const TextSizeParam* textSize,
                            double lineSpacing, double lineSpacingRatio, const TextParamWide* styleParams,
                            DgnModelRef* model, int* componentCounter);
// The point of the text's box (at the new size, made positive, in the text's
// own rotation) that the justification names: corners, side middles or the
// centre by the groups {0,3} {1,4} {2,5,16} {6} {7} {8,20} {9,12} {10,13}
// {14,24}; any other code gives the text's origin. For a run of a node that
// is not on the last line (linePosition COMSYMB_LINE_FIRST or _BETWEEN),
// nextLineOut (may be null) takes the start of the following line before it
// moves down: the left side of the node's shape (nodeShape: its four
// corners from the lower left, counter-clockwise) at the text's baseline,
// moved along the baseline by the paragraph indentation of the indentation
// linkage (may be null).
int comSymb_getJustificationPoint(const MSElement* textElement, const TextSizeParam* textSize, int justification,
                                  DPoint3d* pointOut, int linePosition, DPoint3d* nextLineOut,
                                  const DPoint3d* nodeShape, const TLLIB_MS_TEXT_INDENTATION_LINKAGE* indentation,
                                  DgnModelRef* model);
// origin moved down by lineCount line spacings (tlText_getLineSpacingOffset
// of the type, spacing, ratio and size) turned by the rotation (null: none);
// lineCount 0 copies the origin.
void comSymb_offsetByLineSpacing(DPoint3d* point, const DPoint3d* origin, int lineCount, const RotMatrix* rotation,
                                 int lineSpacingType, double lineSpacing, double lineSpacingRatio,
                                 const TextSizeParam* textSize);
// 0 when both blocks have the same font and the same flags outside the mask
// 0xBFF7807F; 0x8000 otherwise or for a null argument.
int comSymb_textParamsEqual(const TextParamWide* a, const TextParamWide* b);
