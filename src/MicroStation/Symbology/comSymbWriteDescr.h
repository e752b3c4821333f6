// comSymbWriteDescr: a descriptor in memory rewritten so that it takes a
// feature's settings, by the symbology writer or, for pictures, by a simple
// value writer; and what a rewrite in the file shares with them: the
// feature's level shown in the conform view and the warning of a refused
// rewrite. The writers keep the set tool's names (toolsSet_applyFeatureValues,
// toolsSet_setElmdscrByFeature, and the writer's record and single-element
// rewrite that the set tool and the conform change share,
// toolsSet_writeParams and toolsSet_modifySingle), which their callers and
// tests use.
//
// The simple value writer (toolsSet_applyFeatureValues) is for pictures:
// the values it writes are those whose switches are on in the feature: the
// level (the first name of the feature's level text, found in the model,
// its libraries and its references), the colour, the weight, a line style
// 0 to 7 (or by level, by cell), and on texts and text nodes the text
// width and height unless the feature's text style fixes the size (master
// units, drawn at the effective drawing scale when drawing scales are in
// use); a header passes them to each of its components, by the rules of
// tlElm_setSymbology (cell headers keep their level). A whole element also
// takes the fill (added or stripped, with the fill colour when its switch
// is on). The font, justification, dimension and cell values are left as
// the element has them.
#pragma once
#include "comSymbWrite.h"
#include "featureTypes.h"
#include "msElement.h"
#include "symbologyTypes.h"
#include "tlTypes.h"

struct DgnModelRef;

// The value writer of pictures that only show a feature (the conform
// replacement picture, the found-cell preview), where the symbology writer
// would put a shared-cell definition or a new level into the file: the descriptor in memory takes the values above (the
// element with the id, 0: the descriptor's own element, and its
// components). useScale and scale are the drawing-scale state. 0; 0x8000
// for a null argument, an id the descriptor does not hold, or a level the
// model does not know (nothing changed).
int toolsSet_applyFeatureValues(MSElementDescr** descriptor, UInt64 elementId, DgnModelRef* model,
                                const TLLIB_SYMBOLOGYDIALOG* settings, bool useScale, double scale);

// What else toolsSet_setElmdscrByFeature is told.
struct ToolsSetDescrOptions
{
    UInt64 elementId = 0;                          // only this element of the descriptor (0: the descriptor's own)
    const ELEMENT_SYMBOLOGY* symbology = nullptr;  // the element's symbology as read (null: read it here)
    bool reuseAnswers = false;                     // neither ask nor add anything to the file (pictures)
};

// Rewrites the descriptor in memory to the feature with the symbology
// writer (tlSymb_writeToElement through the host's descriptor walk, in the
// write mode of the conform ranges switches). With applyScale the feature's
// symbology is taken at the drawing scale for this call only; the caller's
// settings are not changed. warn: prompts may be shown, and a rewrite the
// writer refuses or stops (status bit 0x8, or 0x4 without a new
// descriptor) shows box -97 "WARNING: The element could not be rewritten.
// Please ensure that the active design file is not opened as read-only.".
// Otherwise, when the element changed, a feature that checks its level has
// that level switched on in view dialog.conform.iWindow and *changed (may
// be null) is set. Result: the host's modify status bits (-1 for a null
// argument; 0 when the id is not in the descriptor).
int toolsSet_setElmdscrByFeature(MSElementDescr** descriptor, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* settings,
                                 bool applyScale, double scale, bool warn, bool* changed = nullptr,
                                 const ToolsSetDescrOptions& options = {});

// The symbology writer's record for one element: the feature, the
// element's symbology as read, its position and id, whether the writer may
// ask, and the write mode of the conform ranges switches (the fix-ranges
// mode while ranges are allowed, else 2).
SYMBOLOGY_WRITE_PARAMS toolsSet_writeParams(const TLLIB_SYMBOLOGYDIALOG* feature, const ELEMENT_SYMBOLOGY* symbology,
                                            UInt32 filePos, UInt64 elementId, bool interactive);
// Rewrites the element at the position with the writer and the record
// through the host's single-element modify walk (mdlModify_elementSingle,
// the element itself offered, locked elements too): in place for
// MODIFY_STATUS_REPLACE, by the new descriptor for MODIFY_STATUS_REPLACEDSCR,
// nothing when the result holds MODIFY_STATUS_FAIL. The writer's result, or
// -1 when the element cannot be read or the rewrite is refused. newFilePos
// (may be null) gets the element's position afterwards.
int toolsSet_modifySingle(UInt32 filePos, DgnModelRef* model, SYMBOLOGY_WRITE_PARAMS* params,
                          UInt32* newFilePos = nullptr);

// A feature that checks its level (the first name of its level text) has
// that level switched on in view dialog.conform.iWindow of the model.
void comSymbWriteDescr_showFeatureLevel(const TLLIB_SYMBOLOGYDIALOG* settings, DgnModelRef* model);
// Box -97 "WARNING: The element could not be rewritten. Please ensure that
// the active design file is not opened as read-only.".
void comSymbWriteDescr_warnNotRewritten();
