// viewRepRows: reading the report viewer's rows and acting on the elements
// behind them. A row names one element that failed the check (its file
// position or element id) or a group of failures (an error-summary row:
// neither), with its design file, model, feature and symbology. The walk
// leads from the selected rows back to their elements, opening the design
// files and models the rows name, and conforms them to a feature the user
// chooses, deletes them, or drops them when they are cells.
//
// Columns are read by title without regard to case. Results are 0 and
// 0x8000 unless said otherwise.
#pragma once
#include <string>
#include <vector>

#include "featureTypes.h"
#include "tlTypes.h"

class MSDialog;
struct RawItemHdr;
struct ListModel;
struct MSElementDescr;
struct DgnModelRef;

// What reading one row hands back.
struct ViewRepRow
{
    TLLIB_SYMBOLOGYFEATURE* feature = nullptr;    // the loaded feature its "Feature"/"Full_Name" names; null: none
    TLLIB_SYMBOLOGYFEATURE settings{};            // the settings built from the row (cleared for every row)
    UInt32 filePos = 0;                           // "FilePos"; 0 none
    UInt64 elementId = 0;                         // "Element_ID" (64 bits); 0 none
    std::u16string symbology;                     // "Symbology", "New_Symbology", else "Original_Symbology"
    std::u16string designFile;                    // "Design_File" (possibly "file, model")
    std::u16string model;                         // "Model_Name"
    std::u16string reference;                     // "Reference_Logical_Name"
    std::u16string description;                   // "Full_Description" and "Brief_Description"
    std::vector<std::u16string> attributeTitles;  // the attribute columns read, with their values
    std::vector<std::u16string> attributeValues;
    bool builtFromRow = false;  // the settings come from the row, not a feature
    bool attributes = false;    // attribute columns were read
};

// Reads one row of the list into the record: the feature it names (null
// when none; "***UNKNOWN***" is not looked up).
TLLIB_SYMBOLOGYFEATURE* viewRep_findFeatureFromRow(MSDialog* dialog, RawItemHdr* listBox, ListModel* listModel, int row,
                                                   ViewRepRow* out);
// Reads the next selected row after *rowIndex (-1 for the first), else the
// row under the last right-click or double click; *rowIndex gets it. 0 when
// the row names a loaded feature or settings could be built from it;
// 0x8000 otherwise, when no row is selected ("No report entry selected.",
// box -97) or the viewer is closed.
int viewRep_getSelectedFromReport(ViewRepRow* out, int* rowIndex);

struct ConformFindReportRow;
// The selected row (else the row under the last click) as the find tools
// hand it to the conform find: its feature, else the settings built from
// it; its file without the model part and its model. What the record
// points into is kept here until the next call. 0; 0x8000 when there is no
// row to read. The tools reach it through the viewer they are given
// (tools_getReportFindRow).
int viewRep_getFindRow(ConformFindReportRow* out);

// ---- the walk ---------------------------------------------------------------------------------
// One walk over the selected rows: what the action callbacks share.
struct ViewRepWalk
{
    int selectedRows = 0;
    bool firstCall = true;
    bool chosen = false;                     // a feature was chosen (conform)
    TLLIB_SYMBOLOGYFEATURE chosenFeature{};  // the copy the walk rewrites to
    std::u16string rowDescription;           // the current row's settings as text, one item per line
    bool summaryRow = false;                 // the current row acts on every matching element
    int changed = 0, nested = 0, headers = 0, deleted = 0, dropped = 0, skippedComplex = 0, errors = 0;
    UInt32 lastHeaderPos = 0;
};
// Confirm callbacks see the first element of each row; non-zero stops.
typedef int (*ViewRepConfirmFunc)(ViewRepWalk* walk, const ViewRepRow& row, MSElementDescr* element, UInt32 filePos,
                                  UInt64 elementId, UInt32 componentOffset, DgnModelRef* model);
// Action callbacks act on each further element of a summary row; 0 or a
// failure.
typedef int (*ViewRepActionFunc)(ViewRepWalk* walk, UInt32 filePos, UInt64 elementId, UInt32 componentOffset,
                                 DgnModelRef* model);
// The walk over the selected rows: 0 when it ran; 0x8000 without the viewer
// or an action, or when a row cannot be handled.
int viewRep_processSelectedRows(ViewRepConfirmFunc confirm, ViewRepActionFunc action, ViewRepWalk* walk);

int viewRep_confirmConform(ViewRepWalk* walk, const ViewRepRow& row, MSElementDescr* element, UInt32 filePos,
                           UInt64 elementId, UInt32 componentOffset, DgnModelRef* model);
int viewRep_confirmDelete(ViewRepWalk* walk, const ViewRepRow& row, MSElementDescr* element, UInt32 filePos,
                          UInt64 elementId, UInt32 componentOffset, DgnModelRef* model);
int viewRep_confirmDrop(ViewRepWalk* walk, const ViewRepRow& row, MSElementDescr* element, UInt32 filePos,
                        UInt64 elementId, UInt32 componentOffset, DgnModelRef* model);
int viewRep_conformSelected(ViewRepWalk* walk, UInt32 filePos, UInt64 elementId, UInt32 componentOffset,
                            DgnModelRef* model);
int viewRep_deleteSelected(ViewRepWalk* walk, UInt32 filePos, UInt64 elementId, UInt32 componentOffset,
                           DgnModelRef* model);
int viewRep_dropSelected(ViewRepWalk* walk, UInt32 filePos, UInt64 elementId, UInt32 componentOffset,
                         DgnModelRef* model);

// The three actions with their message-centre reports (priority 15,
// alert 2); nothing when no row is selected or the walk fails.
int viewRep_conformSelectedRows();
int viewRep_deleteSelectedRows();
int viewRep_dropSelectedRows();

// Turns the feature's exact sizes (a cell's scales, the text width and
// height of texts, notes and dimensions) whose check is on into ranges of
// percent of the value around it ("%lf-%lf"). 0x8000 without a feature.
int viewRep_addFeatureScaleRange(TLLIB_SYMBOLOGYFEATURE* feature, double percent);
