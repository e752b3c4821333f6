// Reference attachments: a model of another (or the same) design file
// attached to a model, with its parameters by number. A reference's own
// references are loaded below it down to its nest depth.
#pragma once
#include "msTypes.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// Parameter kinds.
constexpr int REFPARAMTYPE_Text = 1;
constexpr int REFPARAMTYPE_Integer = 2;
constexpr int REFPARAMTYPE_Int64 = 3;
constexpr int REFPARAMTYPE_Double = 4;
constexpr int REFPARAMTYPE_Boolean = 5;

// Parameter numbers the host knows (any other number may be stored too).
constexpr int REFPARAM_Display = 1;         // boolean: displayed (default on)
constexpr int REFPARAM_Snap = 2;            // boolean: snappable (default on)
constexpr int REFPARAM_Locate = 3;          // boolean: locatable (default on)
constexpr int REFPARAM_FileNotFound = 6;    // boolean: the attached file was not found (answered for a reference
                                            // unless a value was set)
constexpr int REFPARAM_FileName = 7;        // text: the file name as attached
constexpr int REFPARAM_FileSpec = 13;       // text: the attached file as written, the text of REFPARAM_FileName
constexpr int REFPARAM_LogicalName = 9;     // text
constexpr int REFPARAM_Description = 10;    // text
constexpr int REFPARAM_Scale = 23;          // double: master units of the reference per master unit (default 1)
constexpr int REFPARAM_NestDepth = 25;      // integer: levels of its own references loaded (default 0)
constexpr int REFPARAM_AttachNumber = 28;   // integer: the attachment's number
constexpr int REFPARAM_AttachmentId = 29;   // 64-bit: the attachment's identifier, the same while its parent's file
                                            // stays open, never given to another attachment (answered for a reference)
constexpr int REFPARAM_ModelName = 31;      // text: the attached model's name
constexpr int REFPARAM_FoundFileName = 40;  // text: the path the file was found at (answered for a loaded reference)
constexpr int REFPARAM_PortableName = 41;   // text: the file name relative to the parent's folder
constexpr int REFPARAM_AttachMethod = 73;   // integer: how it was attached (0 coincident, 31 reprojected, ...)
constexpr int REFPARAM_ClipPoints = 90;     // text: the clip boundary, "x,y;x,y;..." in the parent's UORs
// ---- where the attachment sits ----
constexpr int REFPARAM_OffsetX = 91;  // double: the attachment's displacement in the parent's UORs (default 0)
constexpr int REFPARAM_OffsetY = 92;
constexpr int REFPARAM_OffsetZ = 93;

// Reads a parameter of a reference attachment. ERROR when the model is no
// reference, the parameter is not set or is of another kind (for a text:
// also a null buffer or size < 1; the text is cut to size - 1 units).
// Defaults apply to REFPARAM_Display, _Snap, _Locate, _Scale and _NestDepth.
StatusInt mdlRefFile_getStringParameters(WChar* buffer, int size, int param, DgnModelRefP model);
StatusInt mdlRefFile_getIntegerParameters(int* value, int param, DgnModelRefP model);
StatusInt mdlRefFile_getInt64Parameters(Int64* value, int param, DgnModelRefP model);
StatusInt mdlRefFile_getDoubleParameters(double* value, int param, DgnModelRefP model);
StatusInt mdlRefFile_getBooleanParameters(bool* value, int param, DgnModelRefP model);
// Sets a parameter (of any kind) on a reference attachment; ERROR when the
// model is no reference.
StatusInt mdlRefFile_setStringParameters(const WChar* value, int param, DgnModelRefP model);
StatusInt mdlRefFile_setIntegerParameters(int value, int param, DgnModelRefP model);
StatusInt mdlRefFile_setDoubleParameters(double value, int param, DgnModelRefP model);
StatusInt mdlRefFile_setBooleanParameters(bool value, int param, DgnModelRefP model);

// The transform that takes a reference's coordinates (UORs of its model)
// into the master's: at each attachment up the chain, the reference's master
// units become its parent's master units divided by the scale (REFPARAM_Scale
// reference master units make one master unit of the parent), then the
// attachment's displacement (REFPARAM_OffsetX, _Y, _Z) is added; a model
// without model information counts as the same units. The identity for a
// model that is no reference. ERROR for a null out.
struct Transform;
StatusInt mdlRefFile_getTransformToMaster(Transform* out, DgnModelRefP model);

// What the host keeps of a loaded reference.
struct RefFileInfo
{
    int attachNumber;
    int nestLevel;    // 1 for a direct attachment
    bool fileFound;   // the attached file was opened
    bool modelFound;  // the attached model exists in it
};
// SUCCESS and the information for a reference; ERROR for anything else.
StatusInt mdlRefFile_getInfo(RefFileInfo* info, DgnModelRefP model);
// The model reference a reference is attached to; null for a model that is
// no reference.
DgnModelRefP mdlRefFile_getParent(DgnModelRefP model);

// Attaches a model of a file to a model of the master file (or to a working
// model): file name as given (found relative to the parent's folder or as a
// path), model name (null or empty: the file's default model), logical name
// and description (may be null), nest depth. The attachment gets the next
// attachment number of the parent, and is loaded. ERROR for a null parent,
// a reference as parent, or an empty file name.
StatusInt mdlRefFile_attach(DgnModelRefP* out, DgnModelRefP parent, const WChar* fileName, const WChar* modelName,
                            const WChar* logicalName, const WChar* description, int nestDepth);
// Removes an attachment from its parent's model; ERROR for a model that is
// no direct reference.
StatusInt mdlRefFile_detach(DgnModelRefP model);
