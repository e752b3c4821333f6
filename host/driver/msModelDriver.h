// The driver of the design files and models (msModel.h): the dgnhost_*
// functions with which tests, the dgnhost program, the benchmarks and the fuzz
// harnesses set up, act as the user on and read back this part of the host. The
// plug-in uses msModel.h only and cannot see this header (host/CMakeLists.txt:
// the target hostDriver).
#pragma once
#include "msModel.h"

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
StatusInt dgnhost_setActiveModelUnits(double uorPerSub, double subPerMaster, const WChar* masterLabel,
                                      const WChar* subLabel);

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
