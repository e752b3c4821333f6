// tlLevelSelection: level selections held as text, and the level list.
//
// Feature settings and dialogs keep a level selection as text: a comma list
// of level names with wildcards ("ROAD*,Walls"), a numeric range list of
// level codes or level ids ("1-5,7"), or one of the tokens "<ALL>" and
// "<NONE>". These functions turn such text into level masks and back,
// convert range lists between codes and ids, count which reading of a list
// fits a model, write the summary that dialogs show and fill the list model
// of level pickers. Masks, look-ups and the terms (code mask: bit n for code
// n; id mask: bit n for id n + 1; "libs" and "refs") are those of tlLevel.h.
//
// Range lists are read member by member: members end at ",", blanks are
// dropped, empty members are passed over. A member "a-b" stands for a to b
// inclusive ("4-4" is 4, "9-3" nothing); any other member for its leading
// number. A number above TLLEVEL_RANGE_MAX is refused, whole ranges with it
// (see each function), so that text from users, settings files and
// dictionaries never makes a mask of a billion bits.
//
// "<ALL>" and "<NONE>" are recognised as they stand (case and blanks count).
// Dynamic strings (TChar**) are those of tlStringDynamic.h: the caller frees
// them. Results: 0 success, 0x8000 failure.
#pragma once
#include <cstddef>

#include "tlStringMatch.h"
#include "tlTypes.h"

struct BitMask;
struct DgnModelRef;
class ListModel;

// The largest level number a range list may name.
constexpr UInt32 TLLEVEL_RANGE_MAX = 1048575;

// ---- masks from text ---------------------------------------------------------------
// "<ALL>" sets every bit, "<NONE>" clears every bit (the status of that).
// Otherwise the mask is cleared and each member sets bits number - offset: a
// number below the offset sets none. A number above TLLEVEL_RANGE_MAX stops
// the reading at once with 0x8000 (the bits of the members before it stay
// set; the mask is not grown for it). 0x8000 for a null text or mask.
int tlLevel_buildMaskFromRangeString(const TChar* text, BitMask* mask, int offset);
// Masks from a list of level names ("<ALL>" and "<NONE>" as above). The mask
// is cleared; members (blanks trimmed, at most 511 characters) are taken in
// turn: a member holding a wildcard of the level sets every level whose name
// matches; else a level name sets that level; else the member is tried as a
// plain name by the wildcard setter, and then, when it is all digits and a
// level code (id) of the model (libraries and attached models), that number.
// Other members are ignored. The status is that of the last member (0x8000
// for an ignored one); 0x8000 for a null list or mask.
int tlLevel_buildCodeMaskFromNames(const TChar* names, BitMask* mask, DgnModelRef* model,
                                   TLSTRING_WILDCARD_Level level);
int tlLevel_buildIDMaskFromNames(const TChar* names, BitMask* mask, DgnModelRef* model, TLSTRING_WILDCARD_Level level);
// Sets the codes of the levels a name pattern selects. With a wildcard of the
// level every level of the model (and of the libraries with libs) whose name
// (libs and refs) matches, without regard to case, sets its code; a level
// without a code is passed over. Without a wildcard the pattern is a level
// name (libs and refs); "Default" sets code 0 also when no level has the
// name. 0 when a bit was set, else 0x8000.
int tlLevel_setLevelCodesFromWildcardName(BitMask* mask, const TChar* pattern, DgnModelRef* model, bool libs, bool refs,
                                          TLSTRING_WILDCARD_Level level);
// The same for an id mask: names are looked up with libraries and attached
// models, a "[" also counts as a wildcard, and "Default" sets bit 63 (the
// Default level's id 64) when no level has the name.
int tlLevel_setLevelIdsFromWildcardName(BitMask* mask, const TChar* pattern, DgnModelRef* model, bool libs, bool refs,
                                        TLSTRING_WILDCARD_Level level);

// ---- text from masks ---------------------------------------------------------------
// *text becomes a new range list of the set bits plus offset, runs of
// neighbouring bits written "first-last" (bits 0, 1, 2, 4 with offset 1:
// "1-3,5"). An empty mask leaves *text null with 0x8000; otherwise the status
// of the last append. 0x8000 for a null text address or mask.
int tlLevel_buildRangeStringFromMask(TChar** text, const BitMask* mask, int offset);
// The range list of a code mask (offset 0) or an id mask (offset 1). With
// useAll a list equal to that of the model's full mask (tlLevel.h; the id
// mask always with the attached models, the code mask with refs) becomes
// "<ALL>". A maxLength other than 0 cuts a longer list at its last "," that
// fits, followed by "...". An empty mask gives 0x8000 and no string.
int tlLevel_buildLevelCodeRangeString(TChar** text, DgnModelRef* model, const BitMask* mask, bool useAll,
                                      size_t maxLength, bool ignored, bool refs);
int tlLevel_buildLevelIDRangeString(TChar** text, DgnModelRef* model, const BitMask* mask, bool useAll,
                                    size_t maxLength, bool ignored, bool refs);
// *names becomes the list (joined by ",") of the names of the levels whose
// bits are set (libraries and attached models), in bit order; a level
// without a name is listed as its number with numbersForUnknown and left out
// otherwise. *names stays null when nothing was listed. 0; 0x8000 for a null
// address or mask.
int tlLevel_buildNamesFromCodeMask(TChar** names, const BitMask* mask, DgnModelRef* model, bool numbersForUnknown);
int tlLevel_buildNamesFromIDMask(TChar** names, const BitMask* mask, DgnModelRef* model, bool numbersForUnknown);
// Appends to *out the range list converted from level codes to level ids
// (toIds) or from ids to codes, in the model with libraries and attached
// models, normalised ("65,66,67" written "65-67"). "<ALL>" and "<NONE>" are
// appended as they stand. A number without a level in the other numbering is
// left out; a range with a number above TLLEVEL_RANGE_MAX is passed over. 0;
// 0x8000 for a null out.
int tlLevel_convertCodeToIDString(TChar** out, const TChar* codes, DgnModelRef* model, TLSTRING_WILDCARD_Level ignored,
                                  bool toIds);
// The text a dialog shows for a level selection, into out of size bytes:
// the selection itself when it is "<ALL>", "<NONE>" or not a numeric range
// list; otherwise "<NONE>" for no level selected, "<ALL>" when all are, and
// "%d of %d selected levels" in between. 0x8000 for a null out or selection,
// or a size of 0.
int tlLevel_getUserSummaryString(char* out, const char* selection, size_t size, int selected, int total);

// ---- checking a level list ---------------------------------------------------------
// Counts how many members of a level list are valid in the model as level
// codes, as level ids and as level names (codes, ids, names and values may
// each be null, one at least given; each given one is zeroed first). Members (blanks trimmed, at most
// 255 characters) are read up to the first empty one. A number or range
// "a-b" (a <= b) counts each of its values that is a code (id) of the model
// (libs), and with refs, while none of the member's values was found in the
// model, each attached model that has the value; a number or range outside 0
// to TLLEVEL_RANGE_MAX counts no value as a code or id. A member counts as a
// name when the model, or with refs the first attached model that has it,
// has a level of that name. values (may be null) receives the values seen:
// each value of a range one, every other member one; with maxValues other
// than 0 reading stops, also inside a range, as soon as more than maxValues
// values were seen. 0; 0x8000 for no output or an empty list.
int tlLevel_checkLevelListString(const TChar* list, DgnModelRef* model, int* codes, int* ids, int* names, bool libs,
                                 bool refs, size_t* values, size_t maxValues);

// ---- the level list ----------------------------------------------------------------
// Column layout and marks of the level list.
constexpr int TLLEVEL_LIST_USED_FONT = 3;    // font index of the cells of a used level
constexpr int TLLEVEL_LIST_USED_ICON = -77;  // icon ('Icon') in column 3 of a used level
// A new list model of columns columns with one row per distinct level name
// of the model (with refs also of every model attached below it), the
// libraries' levels too with libraryLevels. Column 0 the name; with 2
// columns column 1 the description; with 3 or more column 1 the code (as
// text and as a 32-bit value) and column 2 the description; with 4 column 3
// the used mark. With markUsed the cells of a level that an element of its
// model lies on get font index 3, and in a 4-column list column 3 the icon
// -77 and the text " " (a level listed already is marked so too, in a
// 4-column list). count (may be null) receives the number of rows. Null for
// a null model or columns below 1; the caller destroys the model.
ListModel* tlLevel_createLevelList(DgnModelRef* model, int columns, bool libraryLevels, bool refs, bool markUsed,
                                   int* count);
