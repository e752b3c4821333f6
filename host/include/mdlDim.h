// Dimension elements (type 33): the record of msElement.h (dimension-style
// id at byte 104, the 16-bit words 52 and 53; the dimension type at 108; the
// point count at 110; the font at 112; the points from 120), the texts of
// their segments and their own dimension-style data.
//
// - Segments: segment i measures from point i to point i + 1 (a note leader,
//   type 53, has one segment from its first point to its second).
// - The element's dimension style is the style of the model's table whose id
//   the record holds (0: none) with the element's overrides applied. Which
//   properties it overrides is kept in bit-mask linkages (mdlBitMask.h), one
//   per hundred of property numbers: id 100 + the hundred (101 ball and chain
//   to 110 values; the ids 100 to 133 are kept for style data); the values
//   are kept as pairs of key and value (the dimension-style text form's
//   keys; an empty value: not set) in the linkage DIMLINKAGE_OverrideValues,
//   read only for the bits set. An element with neither a style id nor an
//   override bit has no style.
// - The texts of a segment are kept in the linkage DIMLINKAGE_Strings by slot
//   and index (DimStrings).
#pragma once
#include <map>
#include <memory>
#include <utility>

#include "DimensionStyle.h"
#include "msElement.h"

typedef DgnModelRef* DgnModelRefP;

constexpr UInt16 DIMLINKAGE_StyleDataFirst = 100;
constexpr UInt16 DIMLINKAGE_StyleDataLast = 133;
constexpr UInt16 DIMLINKAGE_OverrideValues = 22245;
constexpr UInt16 DIMLINKAGE_Strings = 22246;
constexpr UInt16 DIMLINKAGE_ExtensionLines = 22247;

// The bit-mask linkage id that holds a property's override bit (bit: the
// number within its hundred).
UInt16 mdlDim_overrideLinkageId(DimStyleProp prop);

// ---- parameters and segments -------------------------------------------------------
// Parameters of a dimension element, each one or two values:
constexpr int DIMPARAM_Font = 1;  // the font number; not readable when the font word is DIMFONT_FromStyle
constexpr int DIMPARAM_Kind = 7;  // the number of points and the dimension type
// A font word that makes the text take the font of the dimension's style.
constexpr UInt32 DIMFONT_FromStyle = 0xFFFFFFFF;
// The parameter's values (a second value only where the parameter has one).
// ERROR for a null argument, an element that is not a dimension or a
// parameter it cannot give.
StatusInt mdlDim_getParam(int values[2], MSElementCP element, int param);
// The command number of the dimension: the tool it was placed with (1 to
// 19 the linear, angular and radial tools, 50 to 53 the label, note and
// axis tools; the record's tool byte). 0 for null, an element that is not
// a dimension, or one placed by no known tool.
int mdlDim_getCommandNumber(MSElementCP element);
// Number of segments; 0 for null or an element that is not a dimension.
int mdlDim_getNumberOfSegments(MSElementCP element);

// ---- the texts of a segment ---------------------------------------------------------
// Slots 0 to 7, each with the indexes 0 (primary) and 1 (secondary).
constexpr int DIMSTRING_Slots = 8;
constexpr int DIMSTRING_Value = 3;  // the value as edited; "" or "*" stands for the measured value
constexpr int DIMSTRING_Below = 4;  // a text below the value
class DimStrings
{
public:
    // The text; "" for a slot never set or out of range.
    const WChar* GetString(int slot, int index) const;
    // ERROR for a slot or index out of range.
    StatusInt SetString(int slot, int index, const WChar* text);
    const std::map<std::pair<int, int>, WString>& All() const { return m_texts; }

private:
    std::map<std::pair<int, int>, WString> m_texts;
};
// The texts of a segment. ERROR for a null element, an element that is not
// a dimension or a segment out of range.
StatusInt mdlDim_getStrings(DimStrings& strings, MSElementCP element, int segment);
// Replaces the texts of a segment; ERROR as above, or when the element would
// grow beyond its largest size.
StatusInt mdlDim_setStrings(MSElementP element, int segment, const DimStrings& strings);

// ---- the text of a segment as elements ----------------------------------------------
// What mdlDim_getTextDescr builds.
constexpr int DIMTEXT_Value = 0;  // the value line only
constexpr int DIMTEXT_All = 5;    // the value line and, when not empty, the text below it
// The segment's text as a new descriptor (free it): the value line is the
// edited value with each "*" replaced by the measured length in master units
// (4 decimals), or the length itself; with DIMTEXT_All and a text below, a
// text node of both lines, otherwise one text element. The text takes the
// dimension's level and symbology, the text height and width of its style
// (809, 826; 1 UOR when 0) and its font (the font word, or the style's 307
// for DIMFONT_FromStyle), at the middle of the segment. ERROR for a null
// out, an element that is not a dimension or a segment out of range.
StatusInt mdlDim_getTextDescr(MSElementDescrP* out, MSElementCP element, DgnModelRefP model, int segment, int part);

// ---- dimension style of an element --------------------------------------------------
// The element's style (null: the active model); null when it has none.
// Throws std::runtime_error when an override bit is set for a property the
// values linkage does not hold, or that linkage cannot be read.
std::unique_ptr<DimensionStyle> mdlDim_getDimensionStyle(MSElementCP element, DgnModelRefP model);
// The name of the model's style whose id the element holds (size units with
// the terminator, cut to fit). ERROR, the buffer emptied, for an element that
// is not a dimension or holds no id of a style of the model.
StatusInt mdlDim_getDimStyleName(WChar* name, int size, MSElementCP element, DgnModelRefP model);
// Applies a style to a dimension element (a buffer of MAX_ELEMENT_SIZE
// bytes): the element takes the id of the model's style of the style's name
// (0 when there is none) and, as overrides, every value in which the style
// differs from that named style (every value it holds when there is none);
// with retainOverrides the element also keeps its own overrides of the
// properties in which the style does not differ (without, they are dropped).
// The font word then takes 307 when the font override (808) is on, the
// colour, weight and line style take 303, 318, 309 when their overrides
// (310, 312, 311) are on, the level 502 when 503 is on. ERROR for an element
// that is not a dimension or one that would grow too large (the element is
// then unchanged).
StatusInt mdlDim_applyStyleToElement(MSElementP element, const DimensionStyle& style, bool retainOverrides,
                                     DgnModelRefP model);
// The same on a descriptor's dimension: the descriptor is replaced by the
// edited one (mdlElmdscr_replaceElement).
StatusInt mdlDim_applyDimensionStyle(MSElementDescrP* descriptor, const DimensionStyle& style, bool retainOverrides,
                                     DgnModelRefP model);
// Keeps of the element's own overrides only those whose bits the mask sets
// (null: drops them all, and their values); the element then follows its
// named style in every other property. ERROR for an element that is not a
// dimension or a bit mask that cannot be written back.
class DimStylePropMask;
StatusInt mdlDim_setOverrides(MSElementP element, const DimStylePropMask* mask);
// ---- extension lines ------------------------------------------------------------------
// Whether a point draws its extension line: a flag per point in the linkage
// DIMLINKAGE_ExtensionLines (a 16-bit count, then one byte per point);
// without one a point follows its style's ExtensionLine_ShowAny switch.
// Setting point -1 sets every point. ERROR for an element that is not a
// dimension, a null out or a point it does not have.
StatusInt mdlDim_setExtensionLine(MSElementP element, int pointIndex, bool show);
StatusInt mdlDim_getExtensionLine(bool* show, MSElementCP element, DgnModelRefP model, int pointIndex);
// The C interface's dimension style and its apply: as
// mdlDim_applyDimensionStyle without retaining overrides.
typedef DimensionStyle DgnDimStyle;
StatusInt mdlDim_applyDimStyle(MSElementDescrP* descriptor, const DgnDimStyle* style, DgnModelRefP model);

// ---- new dimensions ------------------------------------------------------------------
// A new dimension of the type (DIMTYPE_Linear or DIMTYPE_Note) through the
// points (at least 2; a note takes its first two) from the active dimension
// style (its differences from its named style as overrides); a text height above 0 (UORs) is set as an
// override of 809 with 817 on. Level, colour, weight and line style come from
// the style's overrides, else level 64 and 0. 3-D or 2-D as the model (null:
// the active model). ERROR for a null out, fewer than 2 points, another type
// or no active style.
StatusInt mdlDim_createFromActive(MSElementDescrP* out, DimensionType type, const DPoint3d* points, int numPoints,
                                  double textHeight, DgnModelRefP model);
