// v8iExports: the functions that only the V8i configuration exports, with
// narrow text (UTF-8, the locale's code page here) at their interfaces, and
// the other names under which that configuration exports functions of the
// utility library. Statuses TLLIB_SUCCESS and TLLIB_ERROR; host statuses are
// passed through unchanged.
#pragma once
#include "DimensionStyle.h"
#include "mdlClipList.h"
#include "msListModel.h"
#include "tlDimElement.h"
#include "tlTypes.h"

constexpr int V8I_NAME_SIZE = 512;  // narrow names of dimension styles, list cells

// The style's name (the host's, at most 511 characters) as narrow text into
// name (V8I_NAME_SIZE bytes) when the host gives it; the host's status.
// TLLIB_ERROR for a null name or style.
int tlDimStyle_getName(char* name, DimensionStyle* style);
// Sets the text-style property prop of the style from the text style; the
// host's status. TLLIB_ERROR without a style.
int tlDimStyle_setTextStyleProp(DimensionStyle* style, DgnTextStyle* textStyle, DimStyleProp prop);
// The model reference that holds the level table of model: the host's
// level-library model reference of it, else model itself.
DgnModelRef* tlLevel_getLevelTableModelRef(DgnModelRef* model);
// Replaces every wide text (VALUEFMT_WString) of column in the rows from
// firstRow up to, not including, the larger of endRow and the model's row
// count (-1: all rows) by the same text as narrow text (VALUEFMT_String,
// UTF-8, at most 511 bytes, never half a character); other cells stay.
// TLLIB_SUCCESS; TLLIB_ERROR without a model.
int tlListModel_wideCharToMono(ListModel* model, int column, int firstRow, int endRow);
// Appends one shape per record of the clip list to *out (set to null
// first): a range becomes the closed rectangle low, (high x, low y), high,
// (low x, high y), low; a polygon its points (closed by its first point
// when it does not end there); every point at z 0. Records of other kinds
// are passed over. The status of the last append; TLLIB_ERROR when no shape
// was made or for a null out.
int tlClip_toElement(MSElementDescr** out, const ClipListRecord* clips);
// msapiDgnFile_getProjectionName, the sixth of these exports, lives with
// the utility library's projection name (tlDgnFile.h), which calls it.

// tlDim_getFontNameAndType under its V8i export name.
int tlDim_getFont(const MSElement* element, DgnModelRef* model, TChar* fontName, DgnFontType* fontType);
