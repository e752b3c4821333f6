// tlDimStyle: dimension-style objects: their properties by kind, the active
// style as a whole, look-ups by name, the style data of dimension elements,
// the note settings of a style, the effective text size and the style walk.
//
// Property accessors: each takes the style, the value (an output for the
// readers), any extra argument and the property, and returns the status of
// the host's accessor of that kind: 0 when the value was read or written,
// otherwise the host's non-zero status. A null style gives 0x8000 without
// touching the output; the readers marked "output required" do the same for
// a null output, the others read and discard the value.
//
// Names copied into callers' buffers (style names, text-style names) take at
// most 511 characters and a terminator: callers pass at least 512.
#pragma once
#include <memory>

#include "DimensionStyle.h"
#include "tlTypes.h"

struct DgnTextStyle;
struct TextSizeParam;
union MSElement;

// Unsigned 8-bit; output required.
int tlDimStyle_getAccuracyProp(const DimensionStyle* style, byte* value, DimStyleProp prop);
// Bool; output required.
int tlDimStyle_getBoolIntProp(const DimensionStyle* style, bool* value, DimStyleProp prop);
// 16-bit character code.
int tlDimStyle_getCharProp(const DimensionStyle* style, UInt16* value, DimStyleProp prop);
// Unsigned 32-bit colour.
int tlDimStyle_getColorProp(const DimensionStyle* style, UInt32* value, DimStyleProp prop);
// Double in the units of the model (null: the host's master units); output
// required.
int tlDimStyle_getDistanceProp(const DimensionStyle* style, double* value, const DgnModel* model, DimStyleProp prop);
// Double; output required.
int tlDimStyle_getDoubleProp(const DimensionStyle* style, double* value, DimStyleProp prop);
// Unsigned 32-bit font number.
int tlDimStyle_getFontProp(const DimensionStyle* style, UInt32* value, DimStyleProp prop);
// Signed 32-bit; output required.
int tlDimStyle_getIntegerProp(const DimensionStyle* style, int* value, DimStyleProp prop);
// Unsigned 32-bit level id.
int tlDimStyle_getLevelProp(const DimensionStyle* style, UInt32* value, DimStyleProp prop);
// Signed 32-bit line-style number.
int tlDimStyle_getLineStyleProp(const DimensionStyle* style, Int32* value, DimStyleProp prop);
// Unsigned 16-bit template flags of a dimension type.
int tlDimStyle_getTemplateFlagProp(const DimensionStyle* style, UInt16* value, DimensionType dimensionType,
                                   DimStyleProp prop);
// Unsigned 32-bit weight.
int tlDimStyle_getWeightProp(const DimensionStyle* style, UInt32* value, DimStyleProp prop);
// Wide text: on success at most maxLength characters are copied and
// terminated (the buffer holds maxLength + 1); on failure the buffer is
// untouched.
int tlDimStyle_getMSWCharProp(const DimensionStyle* style, TChar* buffer, int maxLength, DimStyleProp prop);
// The text style of a text-style property, refilled into the caller's object.
int tlDimStyle_getTextStyleProp(const DimensionStyle* style, DgnTextStyle* value, DimStyleProp prop);
// The master and sub-unit of the dimension values; both outputs required.
int tlDimStyle_getUnitsProp(const DimensionStyle* style, UnitDefinition* master, UnitDefinition* sub);

// ---- writers by kind: the host's status, 0x8000 for a null style --------------------
int tlDimStyle_setAccuracyProp(DimensionStyle* style, byte value, DimStyleProp prop);
int tlDimStyle_setBoolIntProp(DimensionStyle* style, bool value, DimStyleProp prop);
int tlDimStyle_setCharProp(DimensionStyle* style, UInt16 value, DimStyleProp prop);
int tlDimStyle_setColorProp(DimensionStyle* style, UInt32 value, DimStyleProp prop);
// In the units of the model (null: master units).
int tlDimStyle_setDistanceProp(DimensionStyle* style, double value, const DgnModel* model, DimStyleProp prop);
int tlDimStyle_setDoubleProp(DimensionStyle* style, double value, DimStyleProp prop);
int tlDimStyle_setFontProp(DimensionStyle* style, UInt32 value, DimStyleProp prop);
int tlDimStyle_setIntegerProp(DimensionStyle* style, int value, DimStyleProp prop);
int tlDimStyle_setLevelProp(DimensionStyle* style, UInt32 value, DimStyleProp prop);
int tlDimStyle_setLineStyleProp(DimensionStyle* style, Int32 value, DimStyleProp prop);
// A null text writes "".
int tlDimStyle_setMSWCharProp(DimensionStyle* style, const TChar* value, DimStyleProp prop);
int tlDimStyle_setTemplateFlagProp(DimensionStyle* style, UInt16 value, DimensionType dimensionType, DimStyleProp prop);
// 0x8000 also for a null text style.
int tlDimStyle_setTextStyleProp(DimensionStyle* style, const DgnTextStyle* value, DimStyleProp prop);
int tlDimStyle_setWeightProp(DimensionStyle* style, UInt32 value, DimStyleProp prop);
// 0x8000 also for a null unit.
int tlDimStyle_setUnitsProp(DimensionStyle* style, const UnitDefinition* master, const UnitDefinition* sub);

// ---- the active style as a whole ------------------------------------------------------
// The host's active style (the caller does not own it; valid while that
// style stays active); null when no design file is active.
DimensionStyle* tlDimStyle_getActive();
// Makes the active design file's own settings, without a style name, the
// active style, so that no named style is active. The host's status; 0x8000
// when no design file is active.
int mdlDimStyle_setActiveNone();
// Finds the named style, searching the model's table and the DGN libraries
// when a and b are both true, the model's table when only a is, the
// libraries otherwise, and copies its values into out (out's name stays).
// 0x8000 for a null name or out, or no style of that name. The model is not
// consulted: the active model's table is searched.
int tlDimStyle_getByName(DimensionStyle* out, const TChar* name, DgnModelRef* model, bool a, bool b);
// Sets the active style's text style (828) to the id of the model's text
// style of that name. The host's status; 0x8000 for a null name, a name the
// model has no style of, or no active style.
int tlDimStyle_setActiveTextStyle(const TChar* name, DgnModelRef* model, bool fromLibraries);

// ---- style data of dimension elements ---------------------------------------------------
// Zeroes the dimension-style id (16-bit words 52 and 53) of a dimension
// element; 0x8000, the element unchanged, for any other element or null.
int tlDimStyle_removeStyleFromElm(MSElement* element);
// The same on the active model's element with that id, rewritten in place
// when the style was removed; 0x8000 when there is no such element or it is
// not a dimension.
int tlDimStyle_removeStyleFromElmByID(UInt64 elementId);
// Copies the values of the element's own dimension style into the style;
// 0x8000 for a null style or element, or an element without a style.
int tlDimStyle_setFromDimension(std::shared_ptr<DimensionStyle> style, MSElement* element, DgnModelRef* model);
// Applies the active style to the dimension at the file position: selects it
// alone, sends "CHANGE DIMENSION;SELVIEW %d;xy=0.0,0.0" with the view of the
// host's state record, and empties the selection set again. 0; 0x8000 for
// position 0, a null model or an element that cannot be selected.
int tlDimStyle_addActiveToExistingElm(UInt32 filePos, DgnModelRef* model);

// ---- note settings of a style (a null style does nothing) ------------------------------
void tlDim_setNoteLeaderType(DimensionStyle* style, bool leaderType);
void tlDim_setNoteTextFrame(DimensionStyle* style, int frameType);
void tlDim_setNoteTextRotation(DimensionStyle* style, int rotation);

// ---- effective text size ------------------------------------------------------------------
// The height (width) that text placed with the style gets: 1.0 without a
// style or when its height (width) override cannot be read; the given value
// when the override is off; with it on, the height (width) of size when
// given, else the style's 809 (826) in the model's units; a result of 0.0
// is replaced by the host's active parameter 10 (11). The element and the
// scale are not consulted.
double tlDimStyle_getEffectiveTextHeight(const DimensionStyle* style, double value, const TextSizeParam* size,
                                         const MSElement* element, const DgnModel* model, double scale);
double tlDimStyle_getEffectiveTextWidth(const DimensionStyle* style, double value, const TextSizeParam* size,
                                        const MSElement* element, const DgnModel* model, double scale);

// ---- the style walk ---------------------------------------------------------------------
// Called with the style (by address), the model, the count of calls so far
// and the walk's further arguments; a nonzero result stops the walk.
typedef int (*TlDimStyleFunc)(DimensionStyle** style, DgnModelRef* model, UInt32 index, va_list args);
// Calls the function for every style of the model's table in table order
// when fileStyles is true, then for every style of the host's style list
// when listA or listC is true (the model's table and the DGN libraries with
// both, the table with listA only, the libraries with listC only). The last
// result; 0x8000 without a function or when no call was made.
int tlDimStyle_processStyles(TlDimStyleFunc func, DgnModelRef* model, bool listA, bool fileStyles, bool listC, ...);
