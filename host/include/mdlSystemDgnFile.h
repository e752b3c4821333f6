// The host's design-file session services: opening a design file as the
// master file, saving it, and the active graphic group.
#pragma once
#include "msTypes.h"

// Opens the design file as the master file with its default model active
// (the previous master file is closed; it is not saved). ERROR for a
// missing, foreign or damaged file: the message centre gets the reason and
// the previous master file stays.
StatusInt mdlSystem_newDesignFile(const WChar* fileName);
// The same with the named model active (null or empty: the default model);
// ERROR also when the file has no model of that name.
StatusInt mdlSystem_newDesignFileAndModel(const WChar* fileName, const WChar* modelName);
// Saves the master file in its own format at its own path.
StatusInt mdlSystem_fileDesign();
// Saves the master file under a new name in a format
// (DGNFILE_FORMAT_Container or DGNFILE_FORMAT_Text; 0 keeps the file's own
// format); the master file then has that name. ERROR for another format.
StatusInt mdlSystem_saveDesignFileAs(const WChar* fileName, int format);
// Advances the master file's graphic group and returns the new one.
UInt32 mdlSystem_updateGraphicGroup();
// The master file's current graphic group.
UInt32 mdlSystem_getGraphicGroup();
