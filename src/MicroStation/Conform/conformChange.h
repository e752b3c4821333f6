// conformChange: CONFORM CHANGE, rewriting the run's current element to the
// feature chosen in the conform dialog.
#pragma once
#include "featureTypes.h"
#include "msElement.h"
#include "tlTypes.h"

struct DgnModelRef;
struct SYMBOLOGY_WRITE_PARAMS;

// Key-in CONFORM CHANGE (0x03180700): with an element error pending and a
// candidate selected, the element is rewritten to the candidate (after the
// element-type question when the candidate lacks the element's type, and,
// for a by-ranges candidate while the run allows ranges, after the values
// are chosen in the by-ranges dialog: Cancel writes nothing), the
// change is counted and shown, and the run waits for NEXT. A whole element
// written then takes the cell annotation-scale rule
// (toolsSet_applyCellAnnotationScale, annotation cells included) and the
// feature's user data and tags on its header; a rewritten cell that kept
// its place moves the run past it. A failed write or step shows its text
// (or the read-only warning) and counts nothing. 0.
int cmd_trelvamond_conform_change(const TChar* unparsed);
// Key-in CONFORM CHANGEALL (0x03180800): every element of the active model
// whose symbology matches the current error's exactly (from the error on)
// is rewritten to the selected candidate (a by-ranges candidate's values
// chosen once first, as CHANGE does); an element that also matches the
// candidate is passed over, one found again more than 10 times in a row is
// asked about ("Yes" passes over it), a failed write asks whether to go on.
// Shows "%d features changed to: '%s'" (or the one-feature text) with
// "Press <Next> to continue."; the run resumes where it stood, the
// unmatched counter standing at its value before plus the count minus one.
// A component is rewritten through its complex header with every other
// component like it (conform_writeSymOnMatch); the components of a header
// that matches a loaded feature are passed over (a conforming cell with
// the rest of its components). 0.
int cmd_trelvamond_conform_changeall(const TChar* unparsed);
// What conform_writeSymOnMatch works with: the feature sought (the current
// error's symbology), the replacement feature, the complex element's
// position, and the number of components written.
struct ConformComponentWrite
{
    const TLLIB_SYMBOLOGYFEATURE* search;
    const TLLIB_SYMBOLOGYDIALOG* replacement;
    UInt32 headerFilePos;
    int changed;
    int componentTotal = 0;  // components of the complex element
    int componentIndex = 0;  // components offered so far
};
// Element-modify function of CHANGE ALL over the components of a complex
// element: a component whose symbology matches the search feature exactly
// is written with the replacement (tlSymb_writeToElement); each written one
// counts in the context and in ScanStats counter 2. Headers, and any
// component while no element error is pending, are left alone. With more
// than 100 components (componentTotal) the completion bar "Processing large
// complex element..." shows the share offered; the caller closes it.
int conform_writeSymOnMatch(MSElement* element, void* context, DgnModelRef* model, MSElementDescr* descriptor,
                            MSElementDescr** newDescriptor);
// Rewrites the element at the position with the writer and the record
// through the host's single-element modify walk (mdlModify_elementSingle,
// the element itself offered, locked elements too): in place for
// MODIFY_STATUS_REPLACE, by the new descriptor for MODIFY_STATUS_REPLACEDSCR,
// nothing when the result holds MODIFY_STATUS_FAIL. The writer's result, or
// -1 when the element cannot be read or the rewrite is refused. newFilePos
// (may be null) gets the element's position afterwards.
int conformChange_modifySingle(UInt32 filePos, DgnModelRef* model, SYMBOLOGY_WRITE_PARAMS* params,
                               UInt32* newFilePos = nullptr);
