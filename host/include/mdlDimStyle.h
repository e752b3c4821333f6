// The dimension styles of a model as a list model for list boxes and combo
// boxes.
#pragma once
#include "msTypes.h"

class ListModel;
class DimensionStyle;
struct DgnTextStyle;
enum DimStyleProp : int;
struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// Options: a first row "(none)" (value 0).
constexpr int DIMSTYLE_LIST_WithNone = 0x2;
// Contents: one column for each bit set, in this order (none set: the name).
constexpr int DIMSTYLE_LIST_Name = 0x2;
constexpr int DIMSTYLE_LIST_Description = 0x10;

// A new list model (the caller's, mdlListModel_destroy) of the model's
// dimension styles in table order: the name as display text and the style's
// id as value (32-bit) in column 0, the description in the next column when
// asked for. Null for a null model (or a model reference without a model).
ListModel* mdlDimStyle_createListModel(DgnModelRefP model, int options, int contents);

// ---- a style's name and text style (the V8i configuration's calls) ---------------
// The style's name: at most maxChars - 1 characters and the terminator into
// name. SUCCESS; ERROR (name untouched) for a null name or style or maxChars
// below 1.
StatusInt mdlDimStyle_getName(WChar* name, int maxChars, const DimensionStyle* style);
// Sets a text-style property of the style (its name and properties) from the
// text style (DimensionStyle::SetTextStyleProp): SUCCESS; ERROR for a null
// style or text style, an unknown property or one of another kind.
StatusInt mdlDimStyle_setTextStyleProp(DimensionStyle* style, const DgnTextStyle* textStyle, DimStyleProp prop);
