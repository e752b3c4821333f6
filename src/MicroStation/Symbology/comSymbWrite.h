// comSymbWrite: writing a feature's symbology and tags to an element.
#pragma once
#include "featureTypes.h"
#include "symbologyTypes.h"
#include "tlTypes.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "mdlModify.h"
#include "msElement.h"

struct DgnModelRef;

// *status of comSymbWrite_applyTagsToHeader when the user stopped the change.
constexpr int COMSYMBWRITE_STATUS_ABORT = 2;

// Makes the tags of the element at the position agree with the feature
// (comSymbWriteTags.cpp): with _TRELVAMOND_CHECK_ATTACHED_TAGS and a tag
// switch on, the tag-set count, the required sets and the required tags are
// checked in that order and the first that fails puts its reason into
// message (1,024 units, may be null) with *status 0x8000; for a cell
// feature without them, the tags of a replaced cell are kept, taken from
// the library or deleted by the feature's tag option (asked when
// interactive; Cancel gives COMSYMBWRITE_STATUS_ABORT). *status (may be
// null): 0 otherwise. Returns the header's position; 0 when it cannot be
// read (*status 0x8000). Then the tags must be able to take the symbology
// of the feature's tag feature (by full name in the loaded tables), and,
// with the tag-value switch, their values are compared with the feature's
// and shown in the "Edit Tag Values" list until they match (taken without
// the list when acceptWithoutRed is set and no field needs the user);
// Cancel gives COMSYMBWRITE_STATUS_ABORT ("Tag modification aborted." with
// acceptWithoutRed). Matching values are written to the tag elements in
// their places (kind, value, display), with the tag feature's symbology
// when the tag-symbology switch is on.
UInt32 comSymbWrite_applyTagsToHeader(UInt32 filePos, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* settings,
                                      const ELEMENT_SYMBOLOGY* symbology, int* status, bool acceptWithoutRed,
                                      bool interactive, TChar* message);

// What comSymbWrite_setTagValueCallback carries from one tag element to
// the next: the tag feature whose symbology the tags take (null: none), the
// accepted tag-value text (entries separated by ";", each "kind`value`
// display"), the position of the next entry in it and the file position of
// the tag element offered.
struct ComSymbWriteTagValues
{
    const TLLIB_SYMBOLOGYFEATURE* tagFeature;
    std::u16string values;
    size_t at;
    UInt32 filePos;
};
// Callbacks of the element walk over tag elements (tlElm_modifyElementDescr);
// both answer 0 and pass over elements that are not tags (type 37).
// A library definition's tag made again on the header (the MSElement*
// argument), added to the model.
int comSymbWrite_copyTagCallback(MSElement* tagElement, void* header, DgnModelRef* model, MSElementDescr* descriptor);
// The next entry of the tag-value text given to the tag (kind 0 text, 1
// integer, 2 real; display "0" hidden, "1" shown, missing: the tag's own);
// a definition of another type takes the new type with the value as its
// default; the tag is made again with the tag feature's symbology and
// rewritten at its position.
int comSymbWrite_setTagValueCallback(MSElement* tagElement, void* context, DgnModelRef* model,
                                     MSElementDescr* descriptor);

// ---- choosing from a feature's ranges --------------------------------------------------
// Where a feature's size is a range, the writer has the user choose the
// value: through the Conform area's by-ranges dialog, which registers its
// chooser when the plug-in is loaded (conformDialog_getDraftByRangesSettings:
// 0 when the user chose, the settings then holding the choice).
// comSymbWrite_chooseFromRanges asks the registered chooser; without one
// nothing is chosen (0x8000).
typedef int (*ComSymbWrite_RangeChooser)(TLLIB_SYMBOLOGYDIALOG* settings);
void comSymbWrite_setRangeChooser(ComSymbWrite_RangeChooser chooser);
int comSymbWrite_chooseFromRanges(TLLIB_SYMBOLOGYDIALOG* settings);

// ---- writing a feature's symbology to an element ----------------------------------------
// The writer answers with the host's element-modify status bits
// (mdlModify.h). A property could not be written: the host stops and writes nothing.
constexpr int MODIFY_STATUS_FAILED = MODIFY_STATUS_FAIL | MODIFY_STATUS_ABORT;

// The parameter record every caller of the writer fills (zeroed first); one
// record serves all components of one rewrite, and what outlives one
// element (the level prompt, the chosen cell, the answers) lives here.
struct SYMBOLOGY_WRITE_PARAMS
{
    const TLLIB_SYMBOLOGYDIALOG* feature;       // scaled by the caller where asked
    const ELEMENT_SYMBOLOGY* elementSymbology;  // read from the element before the walk
    UInt32 filePos;
    uint8_t written;      // 1 while nothing failed
    uint8_t interactive;  // boxes and prompts may be shown
    uint8_t cancelled;
    uint8_t warned;
    UInt32 mode;  // 1: only what differs; else every switched-on property
    uint8_t changed;
    uint8_t cellChosen;
    uint8_t messageShown;
    uint8_t reuseAnswers;  // neither ask nor add to the file
    int32_t* changeCounter;
    UInt64 elementId;
    uint8_t matchElementId;  // write only the element whose id is elementId
    UInt32 componentTotal;
    UInt32 componentIndex;
    bool levelPrompt[4];  // "Do not show me again." of the level-creation prompt
    FILE* log;
};

// Changes the element (in place, or into *newDescriptor, set null first) so
// that it carries the feature's symbology; the result is a set of
// MODIFY_STATUS_* bits: 0 no change (also for a null argument or another
// element's id), 1 written in place, 12 a property failed (params->written
// cleared), 16/20 the new descriptor replaces the element.
int tlSymb_writeToElement(MSElement* element, SYMBOLOGY_WRITE_PARAMS* params, DgnModelRef* model,
                          MSElementDescr* descriptor, MSElementDescr** newDescriptor);
// A B-spline curve (27) is duplicated alone into *newDescriptor (*replaced
// set): 16. Anything else, a failed duplicate or a null argument: 1.
int comSymb_writeLinear(MSElementDescr** newDescriptor, MSElementDescr* descriptor, bool* replaced, int elementType);
// The pattern of a closed element (cell, shape, complex shape, ellipse, a
// closed B-spline curve) by the feature's pattern switches: spacings (times
// the units per master unit), angles (degrees to radians), the pattern cell
// and the scale only where the pattern has them, colour, weight and style
// always. When anything was set the pattern goes on again in a copy that
// becomes *newDescriptor (*replaced set): result MODIFY_STATUS_REPLACEDSCR |
// MODIFY_STATUS_ABORT. Otherwise (no pattern, nothing set, another element,
// a failure) MODIFY_STATUS_REPLACE.
int comSymb_writeHatch(MSElementDescr** newDescriptor, MSElementDescr* descriptor, bool* replaced, int elementType,
                       const TLLIB_SYMBOLOGYDIALOG* feature, DgnModelRef* model, SYMBOLOGY_WRITE_PARAMS* params);
// A note's component by its type: linear ones as comSymb_writeLinear, text
// through comSymb_writeText, a dimension through comSymb_writeDimByDimStyle
// (20 when it replaced the descriptor); anything else 0.
int comSymb_writeNote(MSElement* element, MSElementDescr* descriptor, MSElementDescr** newDescriptor, bool* replaced,
                      const TLLIB_SYMBOLOGYDIALOG* feature, DgnModelRef* model, SYMBOLOGY_WRITE_PARAMS* params,
                      bool writeDimension, bool writeTextWidth, bool writeTextHeight, bool writeColour,
                      bool* colourDone, int elementType);
// Puts a double quote at the start and the end of the text, in place (the
// buffer must hold two more characters).
void comSymb_quoteString(TChar* text);

// The cell writer (comSymbWriteCell.cpp): the cell replaced by the feature's
// or the chosen cell, or re-scaled and re-rotated: 20 the new descriptor
// replaces it, 6 delete, 4 nothing replaced, 12 failed.
int comSymb_writeCell(MSElement* element, MSElementDescr* descriptor, MSElementDescr** newDescriptor, bool* replaced,
                      SYMBOLOGY_WRITE_PARAMS* params, DgnModelRef* model, bool writeLevel, bool writeScale,
                      bool writeName, bool differsFromLibrary);
// The text writer (comSymbWriteText.cpp): a text (17) or tag (37) rewritten
// in place (1), a text node rebuilt into *newDescriptor (20), 12 after a
// refusal or a missing style or font, 0 when nothing applied. differences
// (may be null) is the comparison's record: with it the rotation, the size
// and the font, spacing and colour are written only when a value they
// follow differs, and a style font the model lacks (the file's default
// TrueType font standing in) sets its font flag when the feature checks
// the font.
int comSymb_writeText(MSElement* element, MSElementDescr* descriptor, MSElementDescr** newDescriptor, bool* replaced,
                      SYMBOLOGY_WRITE_PARAMS* params, DgnModelRef* model, bool writeWidth, bool writeHeight,
                      bool writeColour, bool* colourDone, int elementType, SYMBOLOGY_DIFFERENCES* differences);
// The dimension writer (comSymbWriteDim.cpp): 20 and *replaced when the
// dimension was rebuilt through its style; 0 when it failed.
int comSymb_writeDimension(MSElement* element, MSElementDescr* descriptor, MSElementDescr** newDescriptor,
                           bool* replaced, SYMBOLOGY_WRITE_PARAMS* params, DgnModelRef* model, bool writeDimension);
// The new descriptor made from the element with the feature's values applied
// through a dimension style: 0, or 0x8000 (params->written cleared, the
// reason shown when interactive).
int comSymb_writeDimByDimStyle(MSElement* element, MSElementDescr* descriptor, MSElementDescr** newDescriptor,
                               bool* replaced, SYMBOLOGY_WRITE_PARAMS* params, DgnModelRef* model);
