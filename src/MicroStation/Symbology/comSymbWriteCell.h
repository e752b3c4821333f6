// comSymbWriteCell: replacing a cell by a feature's cell (or re-scaling and
// re-rotating it in place), and the enter-data fields of a cell's texts that
// are kept, copied or dropped on the way.
//
// Statuses are TLLIB_SUCCESS / TLLIB_ERROR unless a function says otherwise;
// the writer's own results are the host's element-modify status bits of
// comSymbWrite.h.
#pragma once
#include "comSymbWrite.h"
#include "mdlText.h"
#include "msRotMatrix.h"
#include "tlStringMatch.h"

#include <memory>
#include <string>
#include <vector>

// At most this many fields of one text are recorded.
constexpr int COMSYMB_DATAFIELD_MAX = 20;

// One text of a cell that holds enter-data fields: its text and the fields
// (start from 1, length in characters, justification).
struct COMSYMB_DATAFIELD_RECORD
{
    std::u16string text;
    std::vector<TextEDField> fields;
};
// The records in the order the cell's texts are walked; owned by the caller
// of comSymb_getDataFieldList and released with comSymb_freeDataFieldList.
struct COMSYMB_DATAFIELD_LIST
{
    std::vector<COMSYMB_DATAFIELD_RECORD> records;
};

// The cell's data-field list: a new list (made even when the descriptor holds
// no field) in *list. TLLIB_ERROR for a null argument.
int comSymb_getDataFieldList(MSElementDescr* descriptor, DgnModelRef* model, COMSYMB_DATAFIELD_LIST** list);
// Frees the list and nulls it; TLLIB_ERROR for a null argument.
int comSymb_freeDataFieldList(COMSYMB_DATAFIELD_LIST** list);
// The allowed value of field n in a list of "n=pattern" members (commas,
// double quotes around members or around the whole list), at most maxLength
// characters. TLLIB_ERROR when the list gives field n no value: the search
// stops at a member without "=" and at a greater number (the list is in
// ascending order).
int comSymb_getDataFieldValue(TChar* out, const TChar* list, int n, int maxLength);
// The list's non-blank fields as "n=text" CSV members (numbered from 1 over
// every field of the cell, trailing blanks trimmed) into text. Its status is
// always TLLIB_ERROR, as callers have always ignored it.
int comSymb_formatDataFieldList(const COMSYMB_DATAFIELD_LIST* list, std::u16string* text);
// Writes the old cell's field texts into the new cell's fields, record by
// record and field by field (the shorter length, blank-filled). With
// allowedValues a text that does not match its field's allowed pattern is
// asked for ("Enter String for Data Field: %d"); Cancel gives TLLIB_ERROR.
int comSymb_copyDataFields(MSElementDescr** newDescriptor, DgnModelRef* model, const COMSYMB_DATAFIELD_LIST* newList,
                           const COMSYMB_DATAFIELD_LIST* oldList, const TChar* allowedValues,
                           TLSTRING_WILDCARD_Level wildcardLevel);
// Adds every text of the old cell whose fields are not all blank to the
// model as a free element.
int comSymb_dropDataFields(MSElementDescr* oldDescriptor, DgnModelRef* model);

// Results of comSymb_replaceCell besides TLLIB_SUCCESS.
constexpr int COMSYMB_REPLACE_NOT_FOUND = -1;
constexpr int COMSYMB_REPLACE_DELETE = -2;
constexpr int COMSYMB_REPLACE_TOLD = 1;  // a level or data-field step failed after the user was told
constexpr int COMSYMB_REPLACE_LEVEL_REFUSED = 12;

// Builds the replacement of the old cell into *newDescriptor: the named cell
// from the libraries at the element's origin with the scale and rotation,
// or, without a name, the old cell itself re-scaled and re-rotated (a null
// scale or rotation keeps the element's). Then the level (with its
// components, relative when levelMode is 2) and the data fields.
int comSymb_replaceCell(MSElementDescr** newDescriptor, MSElementDescr* oldDescriptor, SYMBOLOGY_WRITE_PARAMS* params,
                        const TChar* cellName, const TChar* levelName, const ELEMENT_SYMBOLOGY* elementSymbology,
                        const DPoint3d* scale, const RotMatrix* rotation, bool sharedCell, DgnModelRef* model,
                        bool trueScale, int levelMode, bool levelSwitch, TLSTRING_WILDCARD_Level dataFieldWildcardLevel,
                        TLSTRING_WILDCARD_Level cellWildcardLevel);

// The rotation identity turned about X, then Y, then Z (degrees): the order
// in which the symbology reader splits a rotation into its angles.
RotMatrix comSymb_rotationFromAngles(double xDegrees, double yDegrees, double zDegrees);
