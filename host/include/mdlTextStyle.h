// Text styles of a model's text-style table, held by name with their
// properties ("height", "width", "font", ...).
#pragma once
#include "msTypes.h"

struct DgnModelRef;
struct DgnTextStyle;
struct TextParamWide;
struct TextSizeParam;
class StringList;
typedef DgnModelRef* DgnModelRefP;

// A new text style held by the caller (free it with mdlTextStyle_free).
DgnTextStyle* mdlTextStyle_create(const WChar* name);
void mdlTextStyle_free(DgnTextStyle* style);
// Sets one property (text); ERROR for null arguments.
StatusInt mdlTextStyle_setProperty(DgnTextStyle* style, const char* key, const WChar* value);
// A property's text ("height", "width" in UORs, "font", "color",
// "colorflag", ...); null when the style does not hold it or for null.
const WChar* mdlTextStyle_getProperty(const DgnTextStyle* style, const char* key);
// The style's name; "" for null.
const WChar* mdlTextStyle_getName(const DgnTextStyle* style);
// Adds the style to the model's table under the name (the style's own name
// when null), with the next free id, which goes to newId (may be null).
// ERROR for a null style or model, an empty name or a name already used.
StatusInt mdlTextStyle_addToFile(UInt32* newId, const DgnTextStyle* style, const WChar* name, DgnModelRefP model);
// A copy of the model's style of that name (free it); null when none. With
// fromLibraries a name the model's file does not hold is looked for in the
// text-style libraries, the DGN libraries that MS_DGNLIBLIST lists (every
// model of each, in list order); such a copy carries the library's id.
DgnTextStyle* mdlTextStyle_getByName(const WChar* name, DgnModelRefP model, bool fromLibraries = false);
// The style's id in the table it was read from (0 for a style made by
// mdlTextStyle_create, and for null).
UInt32 mdlTextStyle_getId(const DgnTextStyle* style);
// A copy of the model's style with that id (free it); null when none.
DgnTextStyle* mdlTextStyle_getById(UInt32 id, DgnModelRefP model);

// The text parameters and size of the model's text style with the id, from
// its properties: "font" (number), "just", "linespacing" (UORs; "0" for a
// text that is no node), "linespacingtype" (0-3, flags bits 23-24),
// "slant" (degrees), "underline", "overline", "bold", "italics",
// "fixedspacing" ("1": the flag bit), "flags2", "width" and "height"
// (UORs). The parameters' style id is the id and their flags carry
// TEXTFLAG2_HasTextStyle in flags2. overrides (may be null) receives the style's three
// override-flag words, property "overrides" ("w1,w2,w3", each decimal or
// 0x hexadecimal; all 0 when none). ERROR for a null out or model or an id
// the model does not hold.
StatusInt mdlTextStyle_getTextParamWideFromStyle(TextParamWide* params, TextSizeParam* size, UInt16 overrides[3],
                                                 UInt32 styleId, DgnModelRefP model, bool textNode);

// Options of mdlTextStyle_getNameList: a first member "(none)" with id 0.
constexpr int TEXTSTYLE_LIST_WithNone = 0x2;
// A new string list (the caller's, mdlStringList_destroy) of the names of the
// model's text styles in table order, each with one info field: the style's
// id. Null for a null model (or a model reference without a model).
StringList* mdlTextStyle_getNameList(DgnModelRefP model, int options);

// ---- enumeration (the V8i configuration's text-style walk) -------------------------
// Called with each style's name and the user argument; a nonzero result
// stops the walk.
typedef int (*TextStyleEnumFunc)(const WChar* name, void* userArg);
// Calls func for each text style of the model in table order. The first
// nonzero result, else 0; ERROR for a null model (or a model reference
// without a model) or function.
int mdlTextStyle_enumerate(DgnModelRefP model, TextStyleEnumFunc func, void* userArg);
