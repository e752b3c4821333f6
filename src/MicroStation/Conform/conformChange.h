// conformChange: CONFORM CHANGE, rewriting the run's current element to the
// feature chosen in the conform dialog.
//
// The writes themselves are the set tool's (toolsSet.h: the write record,
// the single-element rewrite, the component write of CHANGE ALL and the
// validation of a written complex element).
#pragma once
#include "featureTypes.h"
#include "msElement.h"
#include "tlTypes.h"
#include "toolsSet.h"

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
