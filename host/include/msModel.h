// The stand-in host's design files and models: the model information record
// (units, global origin, linear precision), the handles of files, models and
// model references, and the driver functions that tests and dgnhost use to
// make, open, save and inspect design files.
//
// A model measures in units of resolution (UORs). Its model information gives
// the master unit (label, UORs per sub-unit) and the sub-unit (label,
// sub-units per master unit), so UORs per master unit = UORs per sub-unit x
// sub-units per master unit, and the linear precision code of the display:
// 100 + n is decimal with n places, 200 + n fractional (1/2^n), 300 + n
// scientific with n places.
//
// The host starts with an untitled active design file holding one 3-D model
// "Default" of 1000 UORs per master unit, master unit "m", sub-unit "mm"
// (1 UOR per mm), precision 104.
//
// The model reference functions (mdlModelRef_*) are declared in
// mdlModelRef.h, which this header includes.
#pragma once
#include "hostStrings.h"
#include "msTypes.h"

struct DgnFile;
struct DgnModel;
struct DgnModelRef;
struct ModelIndexItem;
typedef DgnFile* DgnFileP;
typedef DgnModel* DgnModelP;
typedef DgnModelRef* DgnModelRefP;

constexpr int MODELINFO_LABEL_SIZE = 32;  // labels: 31 units and the terminator

struct MSModelInfo
{
    double uorPerSub = 1.0;         // UORs per sub-unit
    double subPerMaster = 1000.0;   // sub-units per master unit
    WChar masterLabel[MODELINFO_LABEL_SIZE] = u"m";
    WChar subLabel[MODELINFO_LABEL_SIZE] = u"mm";
    int linearPrecision = 104;
    DPoint3d globalOrigin = {0.0, 0.0, 0.0};  // UORs
};

// Kinds of design files (by what they hold; the container is the same).
constexpr int DGNFILE_KIND_Design = 0;
constexpr int DGNFILE_KIND_CellLibrary = 1;
constexpr int DGNFILE_KIND_DgnLibrary = 2;

// File formats a design file is read from and saved in.
constexpr int DGNFILE_FORMAT_Unknown = 0;
constexpr int DGNFILE_FORMAT_V7 = 1;         // version-7 files: recognised, never read
constexpr int DGNFILE_FORMAT_Container = 2;  // the stand-in's compound file ("Dgn-Md")
constexpr int DGNFILE_FORMAT_Text = 3;       // the stand-in's text form
constexpr int DGNFILE_FORMAT_DWG = 4;        // recognised, never read
constexpr int DGNFILE_FORMAT_DXF = 5;        // recognised, never read

// Model types.
constexpr int DGNMODEL_TYPE_Design = 0;
constexpr int DGNMODEL_TYPE_Sheet = 1;
constexpr int DGNMODEL_TYPE_Cell = 2;

// Model flags (mdlModelRef_getModelFlag).
constexpr int MODELFLAG_AnnotationScaleOn = 38;  // annotation scale applies in the model
constexpr int MODELFLAG_TraversalMark = 40;     // the flag a model traversal passes with the model

#include "mdlModelRef.h"

// ---- driver: tests and dgnhost ----------------------------------------------------
// Creates an untitled design file with one model; null info makes a model
// without model information. Returns the model.
DgnModelRefP dgnhost_createModel(const MSModelInfo* info);
// Closes the file of a model made by dgnhost_createModel (the active model
// is deactivated first when it is one of it). The master file is not freed.
void dgnhost_freeModel(DgnModelRefP model);
// Makes the model active; null means no design file is active.
void dgnhost_setActiveModel(DgnModelRefP model);
// Closes every file and starts again with the untitled default design file
// (default units, "Default" model) active.
void dgnhost_resetActiveModel();
// Sets the units of the active model (labels may be null: kept as they are);
// ERROR when there is no active model or it has no model information.
StatusInt dgnhost_setActiveModelUnits(double uorPerSub, double subPerMaster,
                                      const WChar* masterLabel, const WChar* subLabel);

// Opens a design file of either form as the master file (its default model,
// or the named model, becomes active; its references are loaded). The
// previous master file is closed without saving. ERROR, with the reason in
// dgnhost_lastFileError, for a file that is missing, foreign or damaged.
StatusInt dgnhost_openDesignFile(const WChar* path, const WChar* modelName, bool readOnly);
// Saves the master file: in its own form, or, with a path, in the form of
// that path's format (DGNFILE_FORMAT_Container or DGNFILE_FORMAT_Text; 0
// chooses the text form for a ".txt" path and the container otherwise),
// which then becomes the file's path.
StatusInt dgnhost_saveDesignFile(const WChar* path, int format);
// Reads a design file of either form and writes it in the given format,
// without opening it as the master file.
StatusInt dgnhost_convertDesignFile(const WChar* inPath, const WChar* outPath, int format);
// The text form of a design file (without opening it as the master file).
StatusInt dgnhost_dumpDesignFile(WString* text, const WChar* path);
// The text form of the master file as it is now.
WString dgnhost_dumpMasterFile();
// Builds a design file from text form (as the master file, untitled unless
// a path is given).
StatusInt dgnhost_loadDesignText(const char* utf8Text, const WChar* path);
// A listing of a design file's models, one line each: id, quoted name, type,
// 2-D or 3-D, and the numbers of its elements (top-level, and of them
// graphic and deleted) and references.
StatusInt dgnhost_listDesignFile(WString* text, const WChar* path);
// The same listing of the master file as it is now in memory.
WString dgnhost_listMasterFile();
// True for a file the host can take for a design file: the text form, or a
// compound file with a top-level storage "Dgn-Md" (it may still be refused
// when it is opened).
bool dgnhost_isDesignFile(const WChar* path);
// The reason of the last refused open, save or conversion ("" after success).
WString dgnhost_lastFileError();
// Working model references not freed yet.
int dgnhost_workingModelCount();
// Acts on the design-file key-ins "annotationscale add <scale>",
// "annotationscale change <scale>" and "annotationscale remove" for the
// active model: 0 when acted on, nonzero for any other key-in.
int dgnhost_designKeyin(const WChar* keyin);
