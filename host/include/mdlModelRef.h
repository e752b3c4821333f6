// Model references: the active model, a model of a file, a reference
// attachment or a working model. Buffers are sized in 16-bit units
// including the terminator; texts are cut to fit.
#pragma once
#include "msTypes.h"

struct DgnFile;
struct DgnModel;
struct DgnModelRef;
struct MSModelInfo;
struct ModelIndexItem;
typedef DgnModelRef* DgnModelRefP;

// The active model; null when no design file is active.
DgnModelRefP mdlModelRef_getActive();

// ---- units ----------------------------------------------------------------------
// UORs per master unit of the model; 0.0 for a null model or one without
// model information.
double mdlModelRef_getUorPerMaster(DgnModelRefP model);
// The model's information record (changes are the model's own); null for a
// null model or a model without model information.
MSModelInfo* mdlModelRef_getModelInfo(DgnModelRefP model);
// The master unit: label (32 units, may be null) and UORs per sub-unit (may
// be null). ERROR for a null model, no model information or a factor <= 0.
StatusInt mdlModelRef_getMasterUnit(DgnModelRefP model, WChar* label, double* uorPerSub);
// The sub-unit: label (32 units, may be null) and sub-units per master unit
// (may be null). ERROR as above.
StatusInt mdlModelRef_getSubUnit(DgnModelRefP model, WChar* label, double* subPerMaster);
// Linear precision code of the model; ERROR without model information.
StatusInt mdlModelRef_getLinearPrecision(DgnModelRefP model, int* precision);
StatusInt mdlModelRef_setLinearPrecision(DgnModelRefP model, int precision);
// The global origin (UORs); ERROR without model information or a null out.
StatusInt mdlModelRef_getGlobalOrigin(DgnModelRefP model, DPoint3d* origin);

// ---- what a model reference is ------------------------------------------------
DgnFile* mdlModelRef_getDgnFile(DgnModelRefP model);
DgnModel* mdlModelRef_getDgnModel(DgnModelRefP model);
// True for a reference attachment.
bool mdlModelRef_isReference(DgnModelRefP model);
// True for the active model itself, or a model reference (not a reference
// attachment) of the active model.
bool mdlModelRef_isActiveModel(DgnModelRefP model);
// Both refer to the same model (or are the same reference).
bool mdlModelRef_areSame(DgnModelRefP a, DgnModelRefP b);
bool mdlModelRef_is3D(DgnModelRefP model);
// DGNMODEL_TYPE_*; -1 for a model reference without a model.
int mdlModelRef_getModelType(DgnModelRefP model);
// The model's id; -1 without a model.
int mdlModelRef_getModelID(DgnModelRefP model);
// The model's index entry; null without a model.
ModelIndexItem* mdlModelRef_getModelItem(DgnModelRefP model);
// The model's name; ERROR (buffer emptied) without a model.
StatusInt mdlModelRef_getModelName(DgnModelRefP model, WChar* name, int size);
StatusInt mdlModelRef_getModelDescription(DgnModelRefP model, WChar* description, int size);
// A valid model name: 1 to 511 characters, not blanks only, without a
// leading or trailing blank and without the characters \ / : * ? " < > |
// or control characters.
bool mdlModelRef_isValidModelName(const WChar* name);
// Renames the model (kept in memory until the file is saved). ERROR for an
// invalid name, a name that another model of its file has (any case), no
// model, or a read-only file.
StatusInt mdlModelRef_setModelName(DgnModelRefP model, const WChar* name);
// The full path of the model's file ("" for an untitled file); ERROR
// without a file.
StatusInt mdlModelRef_getFileName(DgnModelRefP model, WChar* name, int size);
// The host's display name: the file's name and extension and the model's
// name joined by ", ", with a reference's logical name in front when it has
// one ("Logical, file.dgn, Model"). A reference whose file or model is not
// found uses its attachment's file and model parameters. ERROR for null.
StatusInt mdlModelRef_getDisplayName(DgnModelRefP model, WChar* name, int size);
// The file format (DGNFILE_FORMAT_*) the model's file was read in; 0 for
// none.
int mdlModelRef_getOriginalFormat(DgnModelRefP model);

// ---- positions --------------------------------------------------------------------
// The position after the model's last element; 0 without a model.
UInt32 mdlModelRef_getEof(DgnModelRefP model);
// The number of the model's top-level elements that are not deleted,
// control and graphic elements alike; 0 without a model.
int mdlModelRef_getElementCount(DgnModelRefP model);
// Model sections.
constexpr int MODEL_SECTION_Control = 2;  // non-graphic elements
constexpr int MODEL_SECTION_Graphic = 4;  // graphic elements
// The first position of a section's elements and the position where the
// section ends (the end of the model). The graphic section begins at the
// first graphic element (at the end when there is none); the control
// section begins at the first non-graphic element. ERROR without a model or
// for another section.
StatusInt mdlModelRef_getSectionPositions(DgnModelRefP model, int section, UInt32* first, UInt32* end);

// ---- model flags and annotation scale ------------------------------------------
// A model flag's value (0 when never set); MODELFLAG_* numbers.
int mdlModelRef_getModelFlag(DgnModelRefP model, int flag);
StatusInt mdlModelRef_setModelFlag(DgnModelRefP model, int flag, int value);
// The annotation scale that applies to the model: its own scale when its
// annotation-scale flag (38) is on, else 1.0. ERROR without a model.
StatusInt mdlModelRef_getEffectiveAnnotationScale(DgnModelRefP model, double* scale);
// The model's own annotation scale (kept whether the flag is on or not).
StatusInt mdlModelRef_getAnnotationScale(DgnModelRefP model, double* scale);
StatusInt mdlModelRef_setAnnotationScale(DgnModelRefP model, double scale);

// ---- working models ---------------------------------------------------------------
// A working model reference of a model of the file (by id or name); it
// stays valid until mdlModelRef_freeWorking. With loadRefs its references
// are loaded. ERROR (out null) when the file has no such model.
StatusInt mdlModelRef_createWorking(DgnModelRefP* model, DgnFile* file, int modelId, bool fillCache, bool loadRefs);
StatusInt mdlModelRef_createWorkingByName(DgnModelRefP* model, DgnFile* file, const WChar* modelName, bool fillCache,
                                          bool loadRefs);
// Frees a working model reference; ERROR for anything else.
StatusInt mdlModelRef_freeWorking(DgnModelRefP model);

// ---- activating --------------------------------------------------------------------
// Makes the model of the master file that the model reference refers to the
// active model; ERROR when it is no model of the master file.
StatusInt mdlModelRef_activateAndDisplay(DgnModelRefP model);
// Loads (or with load false unloads) the references of the model
// reference, nested to each attachment's nest depth. A reference that is
// not displayed (REFPARAM_Display off) is attached without its model (the
// iterators list it; it has no elements and no references of its own) until
// it is displayed or loaded with its undisplayed references.
StatusInt mdlModelRef_loadReferenceModels(DgnModelRefP model, bool load);
// Loads the references again (with loadCache), the undisplayed ones with
// their models when loadUndisplayed; the stand-in has no raster references.
// ERROR for a null model.
StatusInt mdlModelRef_loadReferenceModels(DgnModelRefP model, bool loadCache, bool loadRasterRefs,
                                          bool loadUndisplayed);
