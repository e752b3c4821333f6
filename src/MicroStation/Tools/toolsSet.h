// toolsSet: rewriting elements so that they take a feature's settings.
//
// The descriptors rewritten in memory (toolsSet_applyFeatureValues,
// toolsSet_setElmdscrByFeature) and the writer's record and single-element
// rewrite that the conform change shares (toolsSet_writeParams,
// toolsSet_modifySingle) are the symbology writer's (comSymbWriteDescr.h).
#pragma once
#include "comSymbWrite.h"
#include "comSymbWriteDescr.h"
#include "featureTypes.h"
#include "msElement.h"
#include "tlTypes.h"

struct DgnModelRef;

// Rewrites the element at the position of the model to the feature with the
// symbology writer (tlSymb_writeToElement through the host's single-element
// modify walk, as CONFORM CHANGE writes): a text's string, a cell's name
// and library, every property the feature switches on. elementId (0: any)
// is the element expected there: when the position now holds another, the
// element of that id is found in the model and rewritten. With useScale the
// feature is taken at the drawing scale (a copy; the caller's settings
// stay). componentId names a component of the complex element at the
// position: the components whose symbology is `symbology` are rewritten
// through their header (conform_writeSymOnMatch), so a component's like
// siblings change with it. A level the model and its libraries do not
// know is created in the active model as the writer does: asked first
// with warnReadOnly ("Do you wish to create it now?"; No writes nothing),
// without a question otherwise; where the host forbids level creation
// nothing is written. The conform run's error position (gSettings.error*)
// is the same after the call as before it, so that a run paused at an
// error keeps its place. Counts in gSettings.conformStats: a complex
// element counts complexChanged once and componentsChanged and changed for
// each component written; a simple element counts changed. With
// warnReadOnly, a rewrite the host or the writer refuses shows box -97
// "WARNING: The element could not be rewritten. Please ensure that the
// active design file is not opened as read-only." (unless the writer showed
// its own reason) and counts nothing. continuing: this element follows
// others of one change (the writer's answers are kept); trackChanges,
// option, message and lastOfChange are the callers' and not used here.
// *rewriteFailed (may be null) is set when the rewrite was refused, cleared
// otherwise; *newFilePos (may be null) gets the element's position after
// the rewrite. A rewritten cell takes the feature's annotation-scale rule
// (toolsSet_applyCellAnnotationScale, annotation cells the feature does not
// check left alone) unless keepAnnotationScale is set. Nonzero when the
// element was written.
int toolsSet_setElementByFeature(const TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology,
                                 bool useScale, double scale, DgnModelRef* model, UInt32 filePos, UInt64 componentId,
                                 bool continuing, bool trackChanges, bool* rewriteFailed, bool option, TChar* message,
                                 bool lastOfChange, UInt32* newFilePos, bool warnReadOnly = false,
                                 bool keepAnnotationScale = false, UInt64 elementId = 0);

// The annotation-scale rule of a rewritten cell (type 2 or 35) at the
// position: when the feature checks the annotation scale
// (annotationScaleToggle), a feature without one
// (symbology.hasAnnotationScale 0) removes the cell's, and a feature with
// one gives a cell that has one the model's annotation scale
// (tlDgnFile_getAnnotationScale with the inverted
// _TRELVAMOND_DRAWINGSCALE_ANNO_LOCK). With annotationCellsToo (the conform
// change) the model's scale is set also on a cell without one, and on any
// annotation cell whether the feature checks the scale or not. The cell's
// position afterwards (the one given when nothing changed or it is no
// cell); 0 when the host refused the change.
UInt32 toolsSet_applyCellAnnotationScale(UInt32 filePos, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* settings,
                                         bool annotationCellsToo);

// ---- the writes the conform change shares -----------------------------------------
// CONFORM CHANGE and CHANGE ALL rewrite the run's elements with these, as
// the set tool does. conform_writeSymOnMatch and conform_validateWrittenElm
// keep the names that their callers and tests use.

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
// CHANGE ALL's walk: conform_writeSymOnMatch over the components of the
// complex element at the context's header position (the host's
// single-element modify, components offered, locked elements too), the
// completion bar closed when the walk opened it. The host's status.
int toolsSet_writeMatchingComponents(ConformComponentWrite* context, DgnModelRef* model);
// After a write: a complex element (or a component, by its header) at the
// header position of the model (null: the active model) is read again, its
// copy's validation state reset and validated by the host (flags, counts,
// the header's range from its components; a cell's range recomputed) and
// written in its place. 0, or 0x8000 for a simple element, no header
// position or a failed read or write.
int conform_validateWrittenElm(const MSElement* element, UInt32 headerFilePos, DgnModelRef* model = nullptr);

// ---- the set tool ----
// dialog.feature.iSettingsMode: what the set tool moves.
enum ToolsSetMode
{
    TOOLSSET_ACTIVE_FROM_FEATURE = 0,   // the host's active settings from the selected feature
    TOOLSSET_FEATURES_FROM_ACTIVE = 1,  // the selected features from the active settings
    TOOLSSET_FEATURES_FROM_ELEMENT = 2,
    TOOLSSET_ELEMENTS_TO_FEATURE = 3,
};
// 0x03110800: starts the set tool of the current mode. The conform
// presentation stops; without the feature-table editor open the default
// command starts. Modes 1 and 2 need the right to edit features
// (tools_allowFeatureEdit): without it the mode becomes 0. Modes 0 and 1
// start a primitive command whose data point runs their handler (only
// while a feature is selected); modes 2 and 3 a locate command that runs
// toolsSet_byElement on the picked element or the selection set. 0.
int cmd_trelvamond_tools_set(const TChar* unparsed);
// 0x03110900 to 0x03110c00: set mode 0 to 3 and queue the set key-in. 0.
int cmd_trelvamond_tools_set_activefromfeature(const TChar* unparsed);
int cmd_trelvamond_tools_set_featurefromactive(const TChar* unparsed);
int cmd_trelvamond_tools_set_featurefromelement(const TChar* unparsed);
int cmd_trelvamond_tools_set_elementfromfeature(const TChar* unparsed);
// Mode 0 on the editor's selected feature: a group is refused (box -97
// "The selected item is a group. Please select a feature."); a feature's
// settings become the host's active settings (drawing scale applied when
// in use), the message centre shows "Active Settings set for '%s'" with its
// full name, and the default command starts. 0; 0x8000 for no selection
// or a group.
int toolsSet_activeFromFeature();
// Mode 1 on the editor's selected rows: with more than one, box -13 asks
// "Apply Active Settings to selected features (%d) ?" and only OK goes on;
// each group is refused (box -97 "The selected item '%s' is a group.
// Please select a feature."), each feature takes the active settings and
// its table is marked modified. The feature lists are redrawn and the
// default command starts. 0; 0x8000 when nothing is selected or the user
// cancelled.
int toolsSet_featuresFromActive();
// Modes 2 and 3 on one element: the element's symbology goes into each
// selected feature (mode 2; asks "Apply element symbology to (%d) selected
// features ?" for two or more) or the element is rewritten to each
// selected feature (mode 3; a group stops the tool). Groups are refused
// with "The currently selected feature is a group. Groups can not be used
// with the 'Set' tools.". True when the tool must stop.
bool toolsSet_byElement(UInt32 filePos, DgnModelRef* model, bool interactive);

// ---- a feature written to elements -----------------------------------------------
// The writes that start from the feature model (the report viewer's change,
// the drafting dialog's "set by selection"). They keep the feature_ names
// that their callers and tests use.
// Rewrites the element at the position of the model (or its component with
// the id; 0: the element itself, as it is when it holds no such component)
// so that it takes the feature's settings, when the feature's type may
// stand for the element's (closed shapes as linear by
// _TRELVAMOND_CHECK_SHAPESASLINEAR). continuing and lastOfChange: this
// element follows others of one change. message: null, or
// FEATURE_MESSAGE_SIZE units. 0 when rewritten; 1 when the host refused the
// rewrite; 0x8000 when the element cannot be read, its type does not fit or
// the feature's values cannot be written.
int feature_writeToElement(const TLLIB_SYMBOLOGYDIALOG* settings, UInt32 filePos, UInt64 componentId,
                           DgnModelRef* model, bool continuing, bool lastOfChange, bool option, TChar* message);
// Rewrites every element of the host's selection set that lies in the active
// model, in the order selected, taking each out of the set. The user may
// stop the loop ("Abort Processing?", asked in graphics mode); a rewrite
// whose user data or tags lose the element or produce a message shows it
// (box -119; Cancel stops). The result line goes to the message centre:
// "%d elements changed to '%s'." and its forms for one, for some failed and
// for none. 0; 0x8000 without an active selection set.
int feature_setBySelection(const TLLIB_SYMBOLOGYDIALOG* settings);
