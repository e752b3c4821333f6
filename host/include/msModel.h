// The stand-in host's design files and models: the model information record
// (units, global origin, linear precision), the handles of files, models and
// model references. The driver functions that tests and dgnhost use to
// make, open, save and inspect design files are in msModelDriver.h.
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
    double uorPerSub = 1.0;        // UORs per sub-unit
    double subPerMaster = 1000.0;  // sub-units per master unit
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
constexpr int DGNMODEL_TYPE_Extraction = 3;  // an extracted (hidden-line or rendered) model; text form "extraction"

// Model flags (mdlModelRef_getModelFlag).
constexpr int MODELFLAG_AnnotationScaleOn = 38;  // annotation scale applies in the model
constexpr int MODELFLAG_TraversalMark = 40;      // the flag a model traversal passes with the model

#include "mdlModelRef.h"
