// tlDgnFile: the product library's view of the host's design files and
// models: the active model and other models, display names "file, model"
// and the name lists of the standard's settings, units of resolution (UORs)
// and master units, linear accuracy, annotation scale, scan periods, and
// walks over the models of a file, the references of a model, the cells of
// a cell library and the DGN libraries. The library keeps no state.
//
// Text buffers: file names 256 units, model names and descriptions 511 (512
// for the parsed model name), unit labels 32, host display names 864.
#pragma once
#include <string>

#include "tlTypes.h"

#include "tlStringMatch.h"

struct DgnFile;
struct DgnModelRef;
struct ModelIndexItem;

constexpr int TLDGNFILE_UNITNAME_SIZE = 32;  // unit labels: 31 units and the terminator
constexpr int TLDGNFILE_FILENAME_SIZE = 256;
constexpr int TLDGNFILE_MODELNAME_SIZE = 511;
constexpr int TLDGNFILE_DISPLAYNAME_SIZE = 864;
constexpr int TLDGNFILE_PREFIX_SIZE = 21;

// Walk types of tlDgnFile_processRefModels.
constexpr int TLDGNFILE_REFWALK_RootOnly = 1;       // host flags 1
constexpr int TLDGNFILE_REFWALK_RootAndDirect = 2;  // host flags 3
constexpr int TLDGNFILE_REFWALK_DirectOnly = 3;     // host flags 2
constexpr int TLDGNFILE_REFWALK_All = 5;            // host flags 7
// any other type: host flags 6 (direct and nested references, no root)

// Callbacks of the walks: 0 goes on, anything else stops the walk and is
// returned. The walk's variable arguments come as one argument block (a
// fresh copy for every call).
typedef int (*TLDGNFILE_ModelCallback)(ModelIndexItem* item, DgnModelRef* model, va_list args);
typedef int (*TLDGNFILE_ModelIndexCallback)(ModelIndexItem* item, int index, va_list args);
typedef int (*TLDGNFILE_RefModelCallback)(DgnModelRef* model, va_list args);
typedef int (*TLDGNFILE_CellCallback)(const TChar* fileName, DgnFile* file, ModelIndexItem* item, int count,
                                      va_list args);
typedef int (*TLDGNFILE_DgnLibCallback)(DgnFile* file, const TChar* fileName, void* argument);
typedef int (*TLDGNFILE_DgnLibCallbackV)(DgnFile* file, const TChar* fileName, va_list args);

// ---- active model, models and files ------------------------------------------------
// The host's active model; null when no design file is active.
DgnModelRef* tlDgnFile_getActiveModel();
bool tlDgnFile_is3D(DgnModelRef* model);
bool tlDgnFile_isActiveModel(DgnModelRef* model);
bool tlDgnFile_isRefModel(DgnModelRef* model);
bool tlDgnFile_isSheetModel(DgnModelRef* model);
// The model pointer is not null.
bool tlDgnFile_isValid(DgnModelRef* model);
bool tlDgnFile_modelsAreSame(DgnModelRef* a, DgnModelRef* b);
// The host's model id (-1 without a model).
int tlDgnFile_getModelID(DgnModelRef* model);
// 1 for the active model and for a reference whose display switch (boolean
// parameter 1) is on and whose boolean parameter 6 (display turned off) is
// not set; 0 otherwise.
int tlDgnFile_isModelDisplayed(DgnModelRef* model);
// The model's description (511 units); the buffer is emptied first. The
// host's status; 0x8000 for a null buffer.
int tlDgnFile_getModelDescription(TChar* buffer, DgnModelRef* model);
// The model's end-of-file position.
UInt32 tlDgnFile_getEOF(DgnModelRef* model);
// The first graphic position and the end position of the model's graphic
// elements (each out optional); always 0.
int tlDgnFile_getGraphicElmPos(DgnModelRef* model, UInt32* firstPos, UInt32* endPos);
// (position - start) x 100 / (end - start) in unsigned 32-bit arithmetic;
// 100 above the end, 0 below the start or when start >= end.
int tlDgnFile_getFilePercProgress(UInt32 position, UInt32 start, UInt32 end);
// The root model of the model's file that the host marks as default; null
// when none.
DgnModelRef* tlDgnFile_getDefaultModel(DgnModelRef* model);
// The model lies in the master file and its id is the default model's id.
bool tlDgnFile_isDefaultModel(DgnModelRef* model);
// The name of the file's default model, found by walking its models without
// making it the master file; the buffer (511) stays empty when none. Always 0.
int tlDgnFile_getDefaultModelName(const TChar* fileName, TChar* buffer);
// The file's model index entry of that id; null for a null file.
ModelIndexItem* tlDgnFile_getModelItemById(DgnFile* file, int modelId);
// The name is not empty and equals the active model's name exactly.
bool tlDgnFile_isModelActive(const TChar* modelName);
// The file (and the model, when given and not empty) is the active one; see
// the module's source for the comparison rules.
bool tlDgnFile_isActive(const TChar* fileName, const TChar* modelName);
// Activates and displays the model of that name of the active file through
// a working model; 0x8000 when the name or the file is missing.
int tlDgnFile_activateModelByName(const TChar* modelName);
// Opens the file (unless active) and activates the model (when named and
// not active); the status of the last step.
int tlDgnFile_openDesignAndModel(const TChar* fileName, const TChar* modelName);
// Saves the model's file under the name in the format (host status).
int tlDgnFile_saveAs(const TChar* newFileName, DgnModelRef* model, int format);
// Advances the host's graphic group; 0.
int tlDgnFile_storeGraphicGroup();
// The active design file's full path, or its name and extension only. 0, or
// 0x8000 for a null buffer or no active file.
int tlDgnFile_getActiveDgnName(TChar* buffer, bool fullPath);

// ---- file and model names -----------------------------------------------------------
// The model's file name (256): the host's file name for a model that is no
// reference; for a reference its text parameter 7, else 40, else 41. The
// buffer is emptied first; 0x8000 for a null buffer or model or no name.
int tlDgnFile_getFileNameFromModel(TChar* buffer, DgnModelRef* model);
// The file name (as above) and the model's name (511; a reference whose
// model cannot be read: text parameter 31). Either buffer may be null.
int tlDgnFile_getFileNameAndModelName(TChar* fileBuffer, TChar* modelBuffer, DgnModelRef* model);
// The file object's name (255 units); 0x8000 for a null argument.
int tlDgnFile_getFileNameFromDgnFileObjP(TChar* buffer, DgnFile* file);
// "file, model" or "prefix, file, model" (separator ", " when null, at most
// 7 units); the file part in full or its name and extension only. buffer
// holds size units: a name that does not fit is not cut (it would name
// another file): the buffer is emptied and the result is 0x8000. 0 when it
// fits, and for a null buffer or file name (nothing written).
int tlDgnFile_buildDisplayName(TChar* buffer, size_t size, const TChar* fileName, const TChar* modelName,
                               const TChar* prefix, const TChar* separator, bool fullPath);
// The display name of a model into a buffer of size units; with the flag a
// reference's logical name is the prefix. 0, the file-name status, or
// 0x8000 when the name does not fit (the buffer emptied).
int tlDgnFile_getDisplayName(TChar* buffer, size_t size, DgnModelRef* model, bool fullPath, bool withLogicalName);
// Splits "file", "file, model" or "prefix, file, model" (each output may be
// null, emptied first). 0x8000 when there is no first token.
int tlDgnFile_parseDisplayName(const TChar* text, TChar* file, TChar* model, TChar* prefix);
// The same without cutting any part: for a path that must stay whole.
int tlDgnFile_parseDisplayNameWhole(const TChar* text, std::u16string* file, std::u16string* model,
                                    std::u16string* prefix);
// Splits at the first ","; 0x8000 for a null text.
int tlDgnFile_splitFileNameModelName(const TChar* text, TChar* file, TChar* model);
// The name ("file" or "file, model") matches an entry of the ";" list.
bool tlDgnFile_isFileNameModelNameInList(const TChar* name, const TChar* list, TLSTRING_WILDCARD_Level level);
// "the master model", or "reference model '%s'" with the reference's host
// display name; 0x8000 for a null model or buffer.
int tlDgnFile_getModelNameBySlot(TChar* buffer, DgnModelRef* model);
// The reference below the root (null: the active model) whose host display
// name equals the name (no case) and whose attachment number equals the
// number (each only when given); null when none or neither is given.
DgnModelRef* tlDgnFile_findModel(DgnModelRef* root, const TChar* displayName, int attachNumber);

// ---- units and coordinates ---------------------------------------------------------
// UORs per master unit of the active model.
double tlDgnFile_getUors();
// The same for a model; 0 for a null model.
double tlDgnFile_getUorsByModelRef(DgnModelRef* model);
// Units of the model. Every output may be null. The labels (32 units each)
// start empty and both factors at 1.0; the sub-unit (label, sub-units per
// master) is filled when it can be read, then the master unit (label, UORs
// per sub-unit). 0, or the host's non-zero status when the master unit cannot
// be read. The sixth argument is not used.
int tlDgnFile_getUnits(TChar* masterLabel, TChar* subLabel, double* uorPerSub, double* subPerMaster, DgnModelRef* model,
                       DgnModelRef* unused);
// UORs per sub-unit x sub-units per master unit of the model; 0.0 when the
// master unit cannot be read.
double tlDgnFile_getUnitsByModel(DgnModelRef* model);
// The integer part of log10 of tlDgnFile_getUors (1000 gives 3); 0 when there
// are no units.
int tlDgnFile_getNumDecPlaces();
// Linear display accuracy of the active model in decimals; 4 when there is
// no active model or no model information.
int tlDgnFile_getUnitsAccuracy();
// Decimal linear precision with 0 to 7 places for the active model; other
// values, no active model or no model information change nothing.
void tlDgnFile_setUnitsAccuracy(int places);
// The model's global origin; 0x8000 for a null point (or no origin).
int tlDgnFile_getGlobalOrigin(DPoint3d* origin, DgnModelRef* model, DgnModelRef* unused);
// Active model: (in - origin) / UORs per master, in x UORs per master +
// origin; always 0.
int tlDgnFile_UORToMasterPoint(DPoint3d* out, const DPoint3d* in);
int tlDgnFile_masterToUORPoint(DPoint3d* out, const DPoint3d* in);
// The same for a model (tlDgnFile_getUnitsByModel, tlDgnFile_getGlobalOrigin).
int tlDgnFile_UORToMasterByModel(DPoint3d* out, const DPoint3d* in, DgnModelRef* model);
int tlDgnFile_masterToUORByModel(DPoint3d* out, const DPoint3d* in, DgnModelRef* model);

// ---- annotation scale --------------------------------------------------------------
// 0 for a null model; 1 when the model's annotation flag (38) is below 1,
// else its effective annotation scale. Without keepLock, while the host's
// lock 520 is off, the lock is switched on for the call and off again.
double tlDgnFile_getAnnotationScale(DgnModelRef* model, bool keepLock);
// Sends "annotationscale add %f" and "annotationscale change %f"; 0.
int tlDgnFile_setAnnotationScale(DgnModelRef* model, double scale);
// Sends "annotationscale remove"; 0.
int tlDgnFile_removeAnnotationScale(DgnModelRef* model);

// ---- scan period ----------------------------------------------------------------------
// Operator 0 "or", 1 "and", 2 "until"; or-selector 0 "whichever is first",
// other "whichever is last".
bool tlDgnFile_isWithinScanPeriod(double elementTime, double start1, double end1, double start2, double end2,
                                  bool secondDefined, bool firstOnly, int op, int orSelector);

// ---- walks ---------------------------------------------------------------------------
// A flag just before "..." is an int (0 or not), never a bool: va_start needs
// the last named parameter to be of a promoted type.
// Every model of the model's file: (index entry, working model, arguments).
// 0x8000 for a null callback or model or a model without a file, or when no
// callback was made.
int tlDgnFile_processModels(TLDGNFILE_ModelCallback callback, DgnModelRef* model, ...);
// Every model of the master file (or its cells only): (index entry, running
// number from 0, arguments).
int tlDgnFile_processModelsByActiveDgn(TLDGNFILE_ModelIndexCallback callback, int cellsOnly, ...);
// The models of the walk type: (model, arguments).
int tlDgnFile_processRefModels(TLDGNFILE_RefModelCallback callback, DgnModelRef* root, int walkType, ...);
int tlDgnFile_processRefModelsExt(TLDGNFILE_RefModelCallback callback, DgnModelRef* root, int walkType, int depth, ...);
// Every model of a cell library opened read-only: (file name, file, entry,
// callbacks made so far, arguments). With skipNonCells an entry that is no
// cell is passed over and the result becomes 0. A result other than 0 with
// showMessage shows box -97 "%s:\n\n '%s'".
int tlDgnFile_processCells(TLDGNFILE_CellCallback callback, const TChar* fileName, bool showMessage, int skipNonCells,
                           ...);
// Counts the entries with a name, a model id above 0 that are cells; the
// walk's status.
int tlDgnFile_countCells(int* count, const TChar* fileName, bool skipNonCells);
// The host's DGN-library walk with flags 1 (the first argument is ignored).
int tlDgnFile_iterateDgnLibs(int ignored, TLDGNFILE_DgnLibCallback callback, void* argument);
// The host's DGN-library walk with the caller's flags and argument block.
int tlDgnFile_iterateDgnLibsV(TLDGNFILE_DgnLibCallbackV callback, int flags, ...);
// A DGN library's file name and extension equal the text exactly.
bool tlDgnFile_existsInDgnLibs(const TChar* fileName);

// ---- references --------------------------------------------------------------------
// Integer parameter 73 of a reference; 0 otherwise.
int tlDgnFile_getRefAttachmentMethod(DgnModelRef* model);
// Always 0 in these hosts.
int tlDgnFile_getRefDisplayType(DgnModelRef* model);
// Always 0x8000 in these hosts; in the V8i configuration the display name of
// the model's geographic coordinate system (256 units), 0x8000 without one.
int tlDgnFile_getProjectionName(TChar* buffer, DgnModelRef* model, bool flag);
#if TRELVAMOND_V8I
constexpr int TLDGNFILE_PROJECTION_NAME_SIZE = 256;
// One of the V8i configuration's own exports: the display name of the
// model's geographic coordinate system (at most 255 characters) as narrow
// text (UTF-8) into name (TLDGNFILE_PROJECTION_NAME_SIZE bytes); the flag
// goes to the host's look-up. 0; 0x8000 for a null name or a model without
// a coordinate system, and for a name whose UTF-8 does not fit (then cut at
// a whole character).
int msapiDgnFile_getProjectionName(char* name, DgnModelRef* model, int flag);
#endif
