// tlDimStyle: reading dimension-style properties by kind. Each reader takes
// the style, the output, any extra argument and the property, and returns
// the status of the host's reader of that kind: 0 when the value was read,
// otherwise the host's non-zero status. A null style gives 0x8000 without
// touching the output; the readers marked "output required" do the same for
// a null output, the others read and discard the value.
#pragma once
#include "DimensionStyle.h"
#include "tlTypes.h"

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
