// tlDgnFile: design files and models as the product sees them: names, units, accuracy, annotation scale, walks.
#include "tlDgnFile.h"
#if TRELVAMOND_V8I
#include "mdlGeoCoord.h"
#include "tlConv.h"
#include "tlMSWChar.h"
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "tlDialog.h"
#include "tlTChar.h"

#include "mdlDgnFileObj.h"
#include "mdlDgnLib.h"
#include "mdlFile.h"
#include "mdlInput.h"
#include "mdlModelItem.h"
#include "mdlModelIterator.h"
#include "mdlModelRefIterator.h"
#include "mdlParams.h"
#include "mdlRefFile.h"
#include "mdlSystemDgnFile.h"
#include "msDialog.h"
#include "msModel.h"

namespace {

// Text of the warning box in processCellsV; the file name follows it in the box.
const TChar CELLLIB_MESSAGE[] = u"This file is not a valid MicroStation v8 cell library";

// Copies at most size - 1 units and terminates; nothing for a null buffer.
void copyN(TChar* out, const TChar* in, int size)
{
    // A size of 4 turns "abcdef" into "abc". Callers pass optional output buffers straight in and
    // rely on the null check here.
    if (!out || size < 1)
        return;
    // A null input leaves n at 0, so the output becomes an empty string instead of staying as it
    // was.
    int n = 0;
    if (in)
        for (; n < size - 1 && in[n]; ++n)
            out[n] = in[n];
    out[n] = 0;
}

bool empty(const TChar* text) { return !text || !text[0]; }

bool isBlank(TChar c) { return c == u' ' || c == u'\t'; }

std::u16string trimBlanks(const std::u16string& s)
{
    // a and b bound the half-open range that is kept. For a text of blanks only, a runs up to b
    // and the result is empty.
    size_t a = 0, b = s.size();
    while (a < b && isBlank(s[a]))
        ++a;
    while (b > a && isBlank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// The name and extension of a path ("" when it has none).
std::u16string nameAndExtension(const TChar* path)
{
    // A path the host cannot parse gives an empty string, the same as a null path, so callers need
    // no separate error check.
    WString name, ext;
    if (!path || mdlFile_parseName(path, nullptr, nullptr, &name, &ext) != SUCCESS)
        return std::u16string();
    // The parts are joined with a dot of our own: "plan" and "dgn" give "plan.dgn". Without an
    // extension no dot is added.
    std::u16string out = name;
    if (!ext.empty())
        out += u"." + ext;
    return out;
}

// Turns the product's walk type into the host's iterator flags. A value without a case of its own
// walks all references below the root and leaves the root itself out.
int hostFlagsOfWalk(int walkType)
{
    switch (walkType) {
    case TLDGNFILE_REFWALK_RootOnly: return MRITERATE_Root;
    case TLDGNFILE_REFWALK_RootAndDirect: return MRITERATE_Root | MRITERATE_PrimaryChildRefs;
    case TLDGNFILE_REFWALK_DirectOnly: return MRITERATE_PrimaryChildRefs;
    case TLDGNFILE_REFWALK_All: return MRITERATE_Root | MRITERATE_PrimaryChildRefs | MRITERATE_ChildRefs;
    default: return MRITERATE_PrimaryChildRefs | MRITERATE_ChildRefs;
    }
}

// Common body of the two reference walks. The first nonzero callback result ends the walk and is
// returned; otherwise the result of the last call is. If the iterator yields no model, the initial
// TLLIB_ERROR stands.
int refWalk(TLDGNFILE_RefModelCallback callback, DgnModelRef* root, int walkType, int depth, va_list args)
{
    if (!callback || !root)
        return TLLIB_ERROR;
    ModelRefIterator* it = nullptr;
    if (mdlModelRefIterator_create(&it, root, hostFlagsOfWalk(walkType), depth) != SUCCESS)
        return TLLIB_ERROR;
    int result = TLLIB_ERROR;
    for (DgnModelRef* model = mdlModelRefIterator_getFirst(it); model; model = mdlModelRefIterator_getNext(it)) {
        // Reading arguments from a va_list uses it up, so each call gets a fresh copy that starts
        // at the first extra argument.
        va_list copy;
        va_copy(copy, args);
        result = callback(model, copy);
        va_end(copy);
        if (result)
            break;
    }
    // The early exit is a break and not a return, so the iterator is freed on that path too.
    mdlModelRefIterator_free(&it);
    return result;
}

// Walks the models of a file that is opened just for this call, and hands each usable index item
// to the callback. The file and the iterator are released before returning, so a callback must not
// keep the file or item pointer.
int processCellsV(TLDGNFILE_CellCallback callback, const TChar* fileName, bool showMessage, bool skipNonCells,
                  va_list args)
{
    if (empty(fileName))
        return TLLIB_ERROR;
    int result = TLLIB_ERROR;
    DgnFile* file = nullptr;
    if (mdlDgnFileObj_open(&file, fileName, true) == SUCCESS) {
        ModelIterator* it = nullptr;
        if (mdlModelIterator_create(&it, file, MODELITERATE_All) == SUCCESS) {
            int count = 0;
            for (ModelIndexItem* item = mdlModelIterator_getNext(it); item; item = mdlModelIterator_getNext(it)) {
                DgnModelRef* model = nullptr;
                // A trial load: a model that cannot be loaded is passed over and leaves the result
                // as it was. The working model is freed at once, because the callback gets only
                // the index item.
                if (mdlModelRef_createWorking(&model, file, mdlModelItem_getModelId(item), true, false) != SUCCESS)
                    continue;
                mdlModelRef_freeWorking(model);
                // Skipping a model that is not a cell counts as success. A file that holds only
                // such models therefore returns TLLIB_SUCCESS without a single callback.
                if (skipNonCells && !mdlModelItem_isCell(item)) {
                    result = TLLIB_SUCCESS;
                    continue;
                }
                // A null callback is noticed only here, at the first model that would be reported.
                // With nothing to report, it does not change the result.
                if (!callback) {
                    result = TLLIB_ERROR;
                    break;
                }
                va_list copy;
                va_copy(copy, args);
                // count numbers the callbacks from 0, not the models: with the second of three
                // models skipped, the callback sees 0 and 1.
                result = callback(fileName, file, item, count++, copy);
                va_end(copy);
                if (result)
                    break;
            }
            mdlModelIterator_free(&it);
        }
        mdlDgnFileObj_release(file);
    }
    // The box depends on the final result alone. A file that did not open brings it up, and so
    // does a callback that stopped the walk with a nonzero code of its own.
    if (result != TLLIB_SUCCESS && showMessage)
        tlDialog_openMessageBoxV(MSGBOX_INFO, MSGBOX_ICON_Warning, u"%s:\n\n '%s'", CELLLIB_MESSAGE, fileName);
    return result;
}

// Callback of tlDgnFile_countCells. The counter arrives as the first extra argument. An item
// counts only with a nonempty name, a model id above 0 and the cell property; returning 0 in every
// case keeps the walk going.
int countCallback(const TChar*, DgnFile*, ModelIndexItem* item, int, va_list args)
{
    int* count = va_arg(args, int*);
    const WChar* name = mdlModelItem_getName(item);
    if (name && name[0] && mdlModelItem_getModelId(item) > 0 && mdlModelItem_isCell(item))
        ++*count;
    return 0;
}

// Carries either kind of library callback through the host's single user pointer. Either plain is
// set, with argument, or withArgs is set, with args; the other pair is null. It lives on the
// caller's stack, so it is valid only while mdlDgnLib_iterate runs.
struct DgnLibContext
{
    TLDGNFILE_DgnLibCallback plain;
    void* argument;
    TLDGNFILE_DgnLibCallbackV withArgs;
    va_list* args;
};

// The one function given to the host for both kinds of walk. A non-null plain selects the simple
// form; otherwise withArgs and args must both be set.
int dgnLibTrampoline(DgnFile* file, const WChar* fileName, void* userArg)
{
    DgnLibContext* ctx = static_cast<DgnLibContext*>(userArg);
    if (ctx->plain)
        return ctx->plain(file, fileName, ctx->argument);
    va_list copy;
    // The caller's list must stay unread for the next library, so each call works on a copy.
    va_copy(copy, *ctx->args);
    int result = ctx->withArgs(file, fileName, copy);
    va_end(copy);
    return result;
}

// Compares name and extension exactly, upper and lower case being different. The wanted text has
// to be a bare name such as "cells.dgnlib"; one with a directory matches no library.
int existsCallback(DgnFile*, const WChar* fileName, void* userArg)
{
    const TChar* wanted = static_cast<const TChar*>(userArg);
    std::u16string own = nameAndExtension(fileName);
    return own == std::u16string(wanted) ? 1 : 0;
}

// Both ends belong to the period, so a period whose start equals its end still contains that one
// moment.
bool within(double t, double start, double end) { return start <= t && t <= end; }

// Splits the list into entries at ";" outside double quotes (the quotes
// removed), blanks trimmed, at most 255 units each.
std::vector<std::u16string> listEntries(const TChar* list)
{
    // The list "a;b";c, with the quotes as shown, gives the two entries a;b and c. A quote that is
    // not closed makes the rest of the list one entry.
    std::vector<std::u16string> out;
    std::u16string cur;
    bool quoted = false;
    for (const TChar* p = list; p && *p; ++p) {
        if (*p == u'"') {
            quoted = !quoted;
            continue;
        }
        if (*p == u';' && !quoted) {
            // Trimming comes before the cut, so leading blanks do not use up any of the 255 units.
            out.push_back(trimBlanks(cur).substr(0, 255));
            cur.clear();
            continue;
        }
        cur.push_back(*p);
    }
    // The last entry has no ";" after it and is added here. An empty or null list thus gives one
    // empty entry, and a trailing ";" gives an empty last one; the caller skips these.
    out.push_back(trimBlanks(cur).substr(0, 255));
    return out;
}

bool matches(const std::u16string& pattern, const std::u16string& text, TLSTRING_WILDCARD_Level level)
{
    // A pattern the matcher rejects with an error counts as no match. The comparison of the status
    // must stay first, since matched is meaningful only after success.
    bool matched = false;
    return tlStringMatch_withWildcards(&matched, pattern.c_str(), text.c_str(), level, false) == TLLIB_SUCCESS &&
           matched;
}

// A full path: a one-letter device, a directory and a name.
bool isFullPath(const std::u16string& path)
{
    WString device, directory, name;
    if (mdlFile_parseName(path.c_str(), &device, &directory, &name, nullptr) != SUCCESS)
        return false;
    return device.size() == 1 && !directory.empty() && !name.empty();
}

}  // namespace

// ---- active model, models and files ----------------------------------------------------
DgnModelRef* tlDgnFile_getActiveModel() { return mdlModelRef_getActive(); }
bool tlDgnFile_is3D(DgnModelRef* model) { return mdlModelRef_is3D(model); }
bool tlDgnFile_isActiveModel(DgnModelRef* model) { return mdlModelRef_isActiveModel(model); }
bool tlDgnFile_isRefModel(DgnModelRef* model) { return mdlModelRef_isReference(model); }
bool tlDgnFile_isSheetModel(DgnModelRef* model) { return mdlModelRef_getModelType(model) == DGNMODEL_TYPE_Sheet; }
// Tests for null only; it does not ask the host whether the model still exists.
bool tlDgnFile_isValid(DgnModelRef* model) { return model != nullptr; }
bool tlDgnFile_modelsAreSame(DgnModelRef* a, DgnModelRef* b) { return mdlModelRef_areSame(a, b); }
int tlDgnFile_getModelID(DgnModelRef* model) { return mdlModelRef_getModelID(model); }

// Boolean parameter of a reference attachment that turns its display off
// while the attachment's display switch (REFPARAM_Display) stays as it is.
constexpr int REFPARAM_DisplayOff = 6;

// The active model counts as displayed, and any other model that is not a reference does not. A
// reference is displayed when its display switch is on and it is not turned off through
// REFPARAM_DisplayOff.
int tlDgnFile_isModelDisplayed(DgnModelRef* model)
{
    if (tlDgnFile_isActiveModel(model))
        return 1;
    if (!tlDgnFile_isRefModel(model))
        return 0;
    bool display = false;
    bool displayOff = false;
    // A display switch that cannot be read counts as off.
    if (mdlRefFile_getBooleanParameters(&display, REFPARAM_Display, model) != SUCCESS || !display)
        return 0;
    // Here the default is the other way round: if this parameter cannot be read, the reference
    // stays displayed.
    if (mdlRefFile_getBooleanParameters(&displayOff, REFPARAM_DisplayOff, model) == SUCCESS && displayOff)
        return 0;
    return 1;
}

int tlDgnFile_getModelDescription(TChar* buffer, DgnModelRef* model)
{
    if (!buffer)
        return TLLIB_ERROR;
    // Cleared first, so the caller has a valid empty string if the host writes nothing. The buffer
    // must hold TLDGNFILE_MODELNAME_SIZE units.
    buffer[0] = 0;
    return mdlModelRef_getModelDescription(model, buffer, TLDGNFILE_MODELNAME_SIZE);
}

UInt32 tlDgnFile_getEOF(DgnModelRef* model) { return mdlModelRef_getEof(model); }

int tlDgnFile_getGraphicElmPos(DgnModelRef* model, UInt32* firstPos, UInt32* endPos)
{
    // The host fills locals, so the caller may pass null for a position it does not need.
    UInt32 first = 0, end = 0;
    mdlModelRef_getSectionPositions(model, MODEL_SECTION_Graphic, &first, &end);
    if (firstPos)
        *firstPos = first;
    if (endPos)
        *endPos = end;
    return TLLIB_SUCCESS;
}

int tlDgnFile_getFilePercProgress(UInt32 position, UInt32 start, UInt32 end)
{
    // This test comes first, so a position past the end gives 100 even when start and end are
    // equal or reversed.
    if (position > end)
        return 100;
    // These cases must leave before the division: start equal to end would divide by zero, and a
    // position before start would wrap round in unsigned arithmetic.
    if (position < start || start >= end)
        return 0;
    return static_cast<int>((position - start) * 100u / (end - start));
}

DgnModelRef* tlDgnFile_getDefaultModel(DgnModelRef* model)
{
    DgnFile* file = mdlModelRef_getDgnFile(model);
    if (!file)
        return nullptr;
    return mdlDgnFileObj_getModelRef(file, mdlDgnFileObj_getDefaultModelId(file));
}

// Only models in the same file as the active model can qualify. The default model of another file,
// such as a referenced one, gives false.
bool tlDgnFile_isDefaultModel(DgnModelRef* model)
{
    DgnFile* file = mdlModelRef_getDgnFile(model);
    DgnModelRef* active = mdlModelRef_getActive();
    if (!file || !active || mdlModelRef_getDgnFile(active) != file)
        return false;
    return mdlModelRef_getModelID(model) == mdlDgnFileObj_getDefaultModelId(file);
}

// Every path returns TLLIB_SUCCESS, also when the file cannot be opened or lists no default model.
// The empty buffer is what tells the caller that no name was found.
int tlDgnFile_getDefaultModelName(const TChar* fileName, TChar* buffer)
{
    if (buffer)
        buffer[0] = 0;
    if (!buffer || empty(fileName))
        return TLLIB_SUCCESS;
    DgnFile* file = nullptr;
    if (mdlDgnFileObj_open(&file, fileName, true) != SUCCESS)
        return TLLIB_SUCCESS;
    int defaultId = mdlDgnFileObj_getDefaultModelId(file);
    ModelIterator* it = nullptr;
    if (mdlModelIterator_create(&it, file, MODELITERATE_All) == SUCCESS) {
        // The index is searched for the id, so the model itself need not be loaded. The name is
        // copied while the iterator and file are still open.
        for (ModelIndexItem* item = mdlModelIterator_getNext(it); item; item = mdlModelIterator_getNext(it))
            if (mdlModelItem_getModelId(item) == defaultId) {
                copyN(buffer, mdlModelItem_getName(item), TLDGNFILE_MODELNAME_SIZE);
                break;
            }
        mdlModelIterator_free(&it);
    }
    mdlDgnFileObj_release(file);
    return TLLIB_SUCCESS;
}

ModelIndexItem* tlDgnFile_getModelItemById(DgnFile* file, int modelId)
{
    return file ? mdlDgnFileObj_getModelItemById(file, modelId) : nullptr;
}

bool tlDgnFile_isModelActive(const TChar* modelName)
{
    if (empty(modelName))
        return false;
    // One unit more than TLDGNFILE_MODELNAME_SIZE, so a name of that full length fits together
    // with its terminator.
    TChar name[TLDGNFILE_MODELNAME_SIZE + 1];
    if (mdlModelRef_getModelName(mdlModelRef_getActive(), name, TLDGNFILE_MODELNAME_SIZE + 1) != SUCCESS)
        return false;
    // An exact comparison, unlike tlDgnFile_isActive, which ignores case.
    return std::u16string(name) == std::u16string(modelName);
}

// Compares the whole path first and a bare file name second, both without regard to case; a model
// name, if given, must match as well.
bool tlDgnFile_isActive(const TChar* fileName, const TChar* modelName)
{
    TChar activeFile[TLDGNFILE_FILENAME_SIZE], activeModel[TLDGNFILE_MODELNAME_SIZE];
    if (!fileName ||
        tlDgnFile_getFileNameAndModelName(activeFile, activeModel, mdlModelRef_getActive()) != TLLIB_SUCCESS)
        return false;
    bool same = tlStringMatch_cmpNoCase(fileName, activeFile) == 0;
    if (!same) {
        WString device, directory, name, ext;
        mdlFile_parseName(fileName, &device, &directory, &name, &ext);
        // Only a text with a name and an extension but no device or directory is compared with the
        // active file's short name. With C:/work/plan.dgn active, "plan.dgn" matches; "plan" and
        // "work/plan.dgn" do not.
        if (device.empty() && directory.empty() && !name.empty() && !ext.empty()) {
            std::u16string own = nameAndExtension(activeFile);
            same = tlStringMatch_cmpNoCase(fileName, own.c_str()) == 0;
        }
    }
    if (!same)
        return false;
    // Without a model name, any model of the active file will do.
    return empty(modelName) || tlStringMatch_cmpNoCase(modelName, activeModel) == 0;
}

// Looks the name up in the file of the active model only. Failures of the host come back as its
// own status codes.
int tlDgnFile_activateModelByName(const TChar* modelName)
{
    DgnFile* file = mdlModelRef_getDgnFile(mdlModelRef_getActive());
    if (empty(modelName) || !file)
        return TLLIB_ERROR;
    DgnModelRef* working = nullptr;
    int status = mdlModelRef_createWorkingByName(&working, file, modelName, true, true);
    if (status != SUCCESS)
        return status;
    status = mdlModelRef_activateAndDisplay(working);
    // Our working reference is given back whether or not the activation succeeded; the activation
    // status is kept for the caller.
    mdlModelRef_freeWorking(working);
    return status;
}

int tlDgnFile_openDesignAndModel(const TChar* fileName, const TChar* modelName)
{
    int status = TLLIB_SUCCESS;
    // The null model name asks about the file alone, so a file that is already active is not
    // opened again just because another of its models is wanted.
    if (!tlDgnFile_isActive(fileName, nullptr)) {
        if (!empty(modelName)) {
            TChar model[TLDGNFILE_MODELNAME_SIZE];
            copyN(model, modelName, TLDGNFILE_MODELNAME_SIZE);
            status = mdlSystem_newDesignFileAndModel(fileName, model);
        } else {
            status = mdlSystem_newDesignFileAndModel(fileName, nullptr);
        }
    }
    // Covers two cases: the file was already active with another model, or it has just been opened
    // and the wanted model is not the active one. After a failed opening nothing is activated, and
    // the failure is returned.
    if (status == TLLIB_SUCCESS && !empty(modelName) && !tlDgnFile_isModelActive(modelName))
        status = tlDgnFile_activateModelByName(modelName);
    return status;
}

int tlDgnFile_saveAs(const TChar* newFileName, DgnModelRef* model, int format)
{
    // A null model stands for the active one.
    DgnFile* file = mdlModelRef_getDgnFile(model ? model : mdlModelRef_getActive());
    DgnFile* master = mdlModelRef_getDgnFile(mdlModelRef_getActive());
    // A model from another file, such as a reference, is saved through its own file object. The
    // active file, or a model without a file, goes through the host's save of the open design.
    if (file && file != master)
        return mdlDgnFileObj_save(file, newFileName, format);
    return mdlSystem_saveDesignFileAs(newFileName, format);
}

int tlDgnFile_storeGraphicGroup()
{
    mdlSystem_updateGraphicGroup();
    return TLLIB_SUCCESS;
}

// The buffer must hold TLDGNFILE_FILENAME_SIZE units in both forms, since that is the limit given
// to copyN even for the short name.
int tlDgnFile_getActiveDgnName(TChar* buffer, bool fullPath)
{
    if (!buffer)
        return TLLIB_ERROR;
    buffer[0] = 0;
    TChar path[TLDGNFILE_FILENAME_SIZE];
    if (mdlModelRef_getFileName(mdlModelRef_getActive(), path, TLDGNFILE_FILENAME_SIZE) != SUCCESS)
        return TLLIB_ERROR;
    if (fullPath)
        copyN(buffer, path, TLDGNFILE_FILENAME_SIZE);
    else
        copyN(buffer, nameAndExtension(path).c_str(), TLDGNFILE_FILENAME_SIZE);
    return TLLIB_SUCCESS;
}

// ---- file and model names -----------------------------------------------------------------
int tlDgnFile_getFileNameFromModel(TChar* buffer, DgnModelRef* model)
{
    if (buffer)
        buffer[0] = 0;
    if (!buffer || !model)
        return TLLIB_ERROR;
    // Any model that is not a reference has its file name straight from the host, and the host's
    // status is returned as it is.
    if (!mdlModelRef_isReference(model))
        return mdlModelRef_getFileName(model, buffer, TLDGNFILE_FILENAME_SIZE);
    // The order matters: the first of the three names that can be read and is not empty wins. If
    // none of them does, the buffer stays empty and the result is an error.
    for (int param : {REFPARAM_FileName, REFPARAM_FoundFileName, REFPARAM_PortableName}) {
        TChar text[TLDGNFILE_FILENAME_SIZE];
        if (mdlRefFile_getStringParameters(text, TLDGNFILE_FILENAME_SIZE, param, model) == SUCCESS && text[0]) {
            copyN(buffer, text, TLDGNFILE_FILENAME_SIZE);
            return TLLIB_SUCCESS;
        }
    }
    return TLLIB_ERROR;
}

// Either buffer may be null. Only a null model is an error; otherwise the result is success and an
// empty buffer shows that the name could not be read.
int tlDgnFile_getFileNameAndModelName(TChar* fileBuffer, TChar* modelBuffer, DgnModelRef* model)
{
    int status = TLLIB_ERROR;
    if (fileBuffer)
        status = tlDgnFile_getFileNameFromModel(fileBuffer, model);
    // Cleared before the null test on the model, so the caller finds a terminated string after an
    // error too.
    if (modelBuffer)
        modelBuffer[0] = 0;
    if (!model)
        return status;
    if (modelBuffer) {
        // Read with one extra unit and then cut to TLDGNFILE_MODELNAME_SIZE. If the host gives no
        // name for a reference, the model name stored with the attachment is used.
        TChar name[TLDGNFILE_MODELNAME_SIZE + 1];
        if (mdlModelRef_getModelName(model, name, TLDGNFILE_MODELNAME_SIZE + 1) == SUCCESS)
            copyN(modelBuffer, name, TLDGNFILE_MODELNAME_SIZE);
        else if (mdlModelRef_isReference(model) && mdlRefFile_getStringParameters(name, TLDGNFILE_MODELNAME_SIZE + 1,
                                                                                  REFPARAM_ModelName, model) == SUCCESS)
            copyN(modelBuffer, name, TLDGNFILE_MODELNAME_SIZE);
    }
    return TLLIB_SUCCESS;
}

int tlDgnFile_getFileNameFromDgnFileObjP(TChar* buffer, DgnFile* file)
{
    if (!buffer || !file)
        return TLLIB_ERROR;
    // Any failure code of the host becomes TLLIB_ERROR, so callers see only two results.
    return mdlDgnFileObj_getName(file, buffer, TLDGNFILE_FILENAME_SIZE - 1) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Joins the parts as prefix, file, model. With the file C:/a/b.dgn, the model M, the prefix P, no
// separator given and fullPath false, the text is "P, b.dgn, M".
int tlDgnFile_buildDisplayName(TChar* buffer, size_t size, const TChar* fileName, const TChar* modelName,
                               const TChar* prefix, const TChar* separator, bool fullPath)
{
    if (!fileName || !buffer)
        return TLLIB_SUCCESS;
    TChar sep[8];
    // A separator longer than 7 units is cut to fit.
    copyN(sep, separator ? separator : u", ", 8);
    std::u16string name = fullPath ? std::u16string(fileName) : nameAndExtension(fileName);
    if (!empty(modelName)) {
        name += sep;
        name += modelName;
        // The prefix goes in only together with a model name. tlDgnFile_parseDisplayNameWhole
        // reads two parts as file and model, so a prefix and a file alone would be read back
        // wrongly.
        if (!empty(prefix))
            name = prefix + (sep + name);
    }
    // The size includes the terminator: "b.dgn, M" has 8 units and needs a size of 9. A text that
    // does not fit is not cut; the buffer is emptied and an error returned.
    if (name.size() >= size) {
        if (size > 0)
            buffer[0] = 0;
        return TLLIB_ERROR;
    }
    std::copy(name.c_str(), name.c_str() + name.size() + 1, buffer);
    return TLLIB_SUCCESS;
}

int tlDgnFile_getDisplayName(TChar* buffer, size_t size, DgnModelRef* model, bool fullPath, bool withLogicalName)
{
    if (!buffer)
        return TLLIB_ERROR;
    if (size > 0)
        buffer[0] = 0;
    TChar file[TLDGNFILE_FILENAME_SIZE], modelName[TLDGNFILE_MODELNAME_SIZE];
    int status = tlDgnFile_getFileNameAndModelName(file, modelName, model);
    if (status != TLLIB_SUCCESS)
        return status;
    // The logical name becomes the prefix for references only. One that cannot be read is treated
    // as empty, so the display name is still built, just without a prefix.
    TChar prefix[TLDGNFILE_FILENAME_SIZE] = {0};
    if (withLogicalName && mdlModelRef_isReference(model) &&
        mdlRefFile_getStringParameters(prefix, TLDGNFILE_FILENAME_SIZE, REFPARAM_LogicalName, model) != SUCCESS)
        prefix[0] = 0;
    return tlDgnFile_buildDisplayName(buffer, size, file, modelName, prefix, nullptr, fullPath);
}

// Splits at every comma, trims the parts and assigns them by their number. The outputs are cleared
// first, so a part that is absent is empty and not left over from an earlier call.
int tlDgnFile_parseDisplayNameWhole(const TChar* text, std::u16string* file, std::u16string* model,
                                    std::u16string* prefix)
{
    for (std::u16string* out : {file, model, prefix})
        if (out)
            out->clear();
    if (!text)
        return TLLIB_ERROR;
    std::vector<std::u16string> tokens;
    std::u16string cur;
    for (const TChar* p = text;; ++p) {
        // The terminator is handled like one more comma, so the last part is stored by the same
        // lines before the loop ends.
        if (!*p || *p == u',') {
            tokens.push_back(trimBlanks(cur));
            cur.clear();
            if (!*p)
                break;
            continue;
        }
        cur.push_back(*p);
    }
    // Text that is empty or all blanks fails here. A lone "," gives two empty parts and passes.
    if (tokens.size() == 1 && tokens[0].empty())
        return TLLIB_ERROR;
    // "P, b.dgn, M" has three parts, so first is 1 and the file is the second part. "b.dgn, M" has
    // two, so first is 0 and there is no prefix. Parts after the model are dropped.
    size_t first = tokens.size() >= 3 ? 1 : 0;
    if (prefix && first == 1)
        *prefix = tokens[0];
    if (file)
        *file = tokens[first];
    if (model && tokens.size() >= first + 2)
        *model = tokens[first + 1];
    return TLLIB_SUCCESS;
}

int tlDgnFile_parseDisplayName(const TChar* text, TChar* file, TChar* model, TChar* prefix)
{
    if (file)
        file[0] = 0;
    if (model)
        model[0] = 0;
    if (prefix)
        prefix[0] = 0;
    std::u16string wholeFile, wholeModel, wholePrefix;
    if (tlDgnFile_parseDisplayNameWhole(text, &wholeFile, &wholeModel, &wholePrefix) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // Parts that are too long are cut to the size of their buffer. The model buffer must hold one
    // unit more than TLDGNFILE_MODELNAME_SIZE, which differs from
    // tlDgnFile_splitFileNameModelName.
    copyN(prefix, wholePrefix.c_str(), TLDGNFILE_PREFIX_SIZE);
    copyN(file, wholeFile.c_str(), TLDGNFILE_FILENAME_SIZE);
    copyN(model, wholeModel.c_str(), TLDGNFILE_MODELNAME_SIZE + 1);
    return TLLIB_SUCCESS;
}

// Only the first comma separates. "a.dgn, M, x" gives the file "a.dgn" and the model "M, x", where
// tlDgnFile_parseDisplayName would take "a.dgn" as a prefix.
int tlDgnFile_splitFileNameModelName(const TChar* text, TChar* file, TChar* model)
{
    if (file)
        file[0] = 0;
    if (model)
        model[0] = 0;
    if (!text)
        return TLLIB_ERROR;
    std::u16string all(text);
    size_t comma = all.find(u',');
    if (comma == std::u16string::npos) {
        copyN(file, trimBlanks(all).c_str(), TLDGNFILE_FILENAME_SIZE);
        return TLLIB_SUCCESS;
    }
    copyN(file, trimBlanks(all.substr(0, comma)).c_str(), TLDGNFILE_FILENAME_SIZE);
    copyN(model, trimBlanks(all.substr(comma + 1)).c_str(), TLDGNFILE_MODELNAME_SIZE);
    return TLLIB_SUCCESS;
}

// Splits the name once and tries the list entries in order; the first match decides. An entry may
// name a file, a file and a model, or, with nothing before its comma, a model in any file.
bool tlDgnFile_isFileNameModelNameInList(const TChar* name, const TChar* list, TLSTRING_WILDCARD_Level level)
{
    if (!name || !list)
        return false;
    TChar fileBuf[TLDGNFILE_FILENAME_SIZE], modelBuf[TLDGNFILE_MODELNAME_SIZE];
    tlDgnFile_splitFileNameModelName(name, fileBuf, modelBuf);
    std::u16string file(fileBuf), model(modelBuf);
    std::u16string fileForPlain = file;
    // A text with a colon that is not a full path is reduced to name and extension, but only for
    // entries without a comma. Entries with a model part are compared with the file as it was
    // given.
    if (!isFullPath(file) && file.find(u':') != std::u16string::npos)
        fileForPlain = nameAndExtension(file.c_str());
    for (const std::u16string& entry : listEntries(list)) {
        if (entry.empty())
            continue;
        size_t comma = entry.find(u',');
        // An entry without a comma is about the file alone, so it matches whatever model the name
        // carries.
        if (comma == std::u16string::npos) {
            if (matches(entry, fileForPlain, level))
                return true;
            continue;
        }
        std::u16string entryFile = trimBlanks(entry.substr(0, comma));
        std::u16string entryModel = trimBlanks(entry.substr(comma + 1));
        if (!model.empty()) {
            // For the name "a.dgn, M", the entry ",M" compares only the model, while "a.dgn,M"
            // needs both parts to match.
            if (entryFile.empty() ? matches(entryModel, model, level)
                                  : matches(entryFile, file, level) && matches(entryModel, model, level))
                return true;
            continue;
        }
        // A name without a model part stands for the file's default model.
        if (!entryFile.empty() && matches(entryFile, file, level) &&
            tlStringMatch_cmpNoCase(entryModel.c_str(), u"Default") == 0)
            return true;
    }
    return false;
}

// The buffer has no size parameter. For a reference it needs room for TLDGNFILE_DISPLAYNAME_SIZE
// units plus the 18 characters of text around the name.
int tlDgnFile_getModelNameBySlot(TChar* buffer, DgnModelRef* model)
{
    if (!buffer || !model)
        return TLLIB_ERROR;
    if (!mdlModelRef_isReference(model)) {
        tlTChar_sprintf(buffer, u"%s", u"the master model");
        return TLLIB_SUCCESS;
    }
    TChar display[TLDGNFILE_DISPLAYNAME_SIZE];
    mdlModelRef_getDisplayName(model, display, TLDGNFILE_DISPLAYNAME_SIZE);
    tlTChar_sprintf(buffer, u"reference model '%s'", display);
    return TLLIB_SUCCESS;
}

// Searches the references below the root, not the root itself, and returns the first that meets
// every criterion given. A null name or a number of 0 means that criterion is not used; with
// neither there is nothing to look for.
DgnModelRef* tlDgnFile_findModel(DgnModelRef* root, const TChar* displayName, int attachNumber)
{
    if (!displayName && attachNumber == 0)
        return nullptr;
    if (!root)
        root = mdlModelRef_getActive();
    ModelRefIterator* it = nullptr;
    if (mdlModelRefIterator_create(&it, root, MRITERATE_PrimaryChildRefs | MRITERATE_ChildRefs, -1) != SUCCESS)
        return nullptr;
    DgnModelRef* found = nullptr;
    for (DgnModelRef* ref = mdlModelRefIterator_getFirst(it); ref && !found; ref = mdlModelRefIterator_getNext(it)) {
        if (displayName) {
            TChar display[TLDGNFILE_DISPLAYNAME_SIZE];
            // A reference whose display name cannot be read is passed over and does not end the
            // search. The attachment number below is handled the same way.
            if (mdlModelRef_getDisplayName(ref, display, TLDGNFILE_DISPLAYNAME_SIZE) != SUCCESS ||
                tlStringMatch_cmpNoCase(display, displayName) != 0)
                continue;
        }
        if (attachNumber) {
            int number = 0;
            if (mdlRefFile_getIntegerParameters(&number, REFPARAM_AttachNumber, ref) != SUCCESS ||
                number != attachNumber)
                continue;
        }
        found = ref;
    }
    mdlModelRefIterator_free(&it);
    return found;
}

// ---- units and coordinates ----------------------------------------------------------------
double tlDgnFile_getUors() { return mdlModelRef_getUorPerMaster(mdlModelRef_getActive()); }

double tlDgnFile_getUorsByModelRef(DgnModelRef* model) { return model ? mdlModelRef_getUorPerMaster(model) : 0.0; }

int tlDgnFile_getNumDecPlaces()
{
    double uors = tlDgnFile_getUors();
    // Written as a negated comparison so that NaN is caught as well; the logarithm then sees only
    // positive, finite values.
    if (!(uors > 0.0) || !std::isfinite(uors))
        return 0;
    // The conversion cuts off the fraction: 2500 units per master unit have a logarithm of about
    // 3.4 and give 3.
    return static_cast<int>(std::log10(uors));
}

// Sets defaults (empty labels, factors of 1.0), then overwrites what the host can supply. Each
// output may be null.
int tlDgnFile_getUnits(TChar* masterLabel, TChar* subLabel, double* uorPerSub, double* subPerMaster, DgnModelRef* model,
                       DgnModelRef* /*unused*/)
{
    if (masterLabel)
        masterLabel[0] = 0;
    if (subLabel)
        subLabel[0] = 0;
    if (uorPerSub)
        *uorPerSub = 1.0;
    if (subPerMaster)
        *subPerMaster = 1.0;

    WChar label[MODELINFO_LABEL_SIZE];
    double factor = 0.0;
    // A model without a readable sub-unit is no error; the empty label and the factor 1.0 remain.
    if (mdlModelRef_getSubUnit(model, label, &factor) == SUCCESS) {
        if (subPerMaster)
            *subPerMaster = factor;
        copyN(subLabel, label, TLDGNFILE_UNITNAME_SIZE);
    }
    // The master unit decides the result. If it cannot be read, the sub-unit values found above
    // stay in the outputs and the host's status is returned.
    StatusInt status = mdlModelRef_getMasterUnit(model, label, &factor);
    if (status != SUCCESS)
        return status;
    if (uorPerSub)
        *uorPerSub = factor;
    copyN(masterLabel, label, TLDGNFILE_UNITNAME_SIZE);
    return TLLIB_SUCCESS;
}

double tlDgnFile_getUnitsByModel(DgnModelRef* model)
{
    double uorPerSub = 1.0, subPerMaster = 1.0;
    if (tlDgnFile_getUnits(nullptr, nullptr, &uorPerSub, &subPerMaster, model, nullptr) != TLLIB_SUCCESS)
        return 0.0;
    // The two factors multiply to units of resolution per master unit: 10 per sub-unit and 1000
    // sub-units per master unit give 10000. The 0.0 returned on failure is what toMaster tests
    // for.
    return uorPerSub * subPerMaster;
}

// Takes the places out of the host's precision code: 102 gives 2, 203 gives 3 and 305 gives 5. A
// code outside these ranges, or a failed read, gives 4.
int tlDgnFile_getUnitsAccuracy()
{
    int p = 0;
    if (mdlModelRef_getLinearPrecision(mdlModelRef_getActive(), &p) != SUCCESS)
        return 4;
    if (p == 100)
        return 0;
    if (p >= 101 && p <= 199)
        return p - 100;
    if (p >= 200 && p <= 299)
        return p - 200;
    if (p >= 300 && p <= 308)
        return p - 300;
    return 4;
}

void tlDgnFile_setUnitsAccuracy(int places)
{
    // Values outside 0 to 7 are ignored without a message. tlDgnFile_getUnitsAccuracy can report
    // more, such as 8 for the code 308, and that value cannot be set again here.
    if (places < 0 || places > 7)
        return;
    DgnModelRef* model = mdlModelRef_getActive();
    // Places are written in the 100 range, so 3 is stored as 103 and read back as 3.
    if (mdlModelRef_getModelInfo(model))
        mdlModelRef_setLinearPrecision(model, 100 + places);
}

int tlDgnFile_getGlobalOrigin(DPoint3d* origin, DgnModelRef* model, DgnModelRef* /*unused*/)
{
    if (!origin)
        return TLLIB_ERROR;
    return mdlModelRef_getGlobalOrigin(model, origin);
}

namespace {

// The origin is taken off before scaling: with 1000 units per master unit and an origin of 500,
// 2500 becomes 2. The new point is complete before it is assigned, so out and in may be the same
// point.
void toMaster(DPoint3d* out, const DPoint3d* in, double uors, const DPoint3d& origin)
{
    if (!out || !in)
        return;
    // A model without units leaves the point unscaled rather than infinite.
    double f = uors > 0.0 ? uors : 1.0;
    *out = {(in->x - origin.x) / f, (in->y - origin.y) / f, (in->z - origin.z) / f};
}

// The inverse of toMaster, scaling first and adding the origin last: 2 with 1000 units and an
// origin of 500 gives 2500 again.
void toUors(DPoint3d* out, const DPoint3d* in, double uors, const DPoint3d& origin)
{
    if (!out || !in)
        return;
    *out = {in->x * uors + origin.x, in->y * uors + origin.y, in->z * uors + origin.z};
}

DPoint3d originOf(DgnModelRef* model)
{
    DPoint3d o{0, 0, 0};
    // If the origin cannot be read, all three coordinates are set to zero again, so a partly
    // written value is not used.
    if (tlDgnFile_getGlobalOrigin(&o, model, nullptr) != TLLIB_SUCCESS)
        o = {0, 0, 0};
    return o;
}

}  // namespace

// Units and origin are both taken from the active model. With a null point nothing is converted,
// yet the result is still success; the other three conversions behave alike.
int tlDgnFile_UORToMasterPoint(DPoint3d* out, const DPoint3d* in)
{
    DgnModelRef* active = mdlModelRef_getActive();
    toMaster(out, in, tlDgnFile_getUors(), originOf(active));
    return TLLIB_SUCCESS;
}

int tlDgnFile_masterToUORPoint(DPoint3d* out, const DPoint3d* in)
{
    DgnModelRef* active = mdlModelRef_getActive();
    toUors(out, in, tlDgnFile_getUors(), originOf(active));
    return TLLIB_SUCCESS;
}

int tlDgnFile_UORToMasterByModel(DPoint3d* out, const DPoint3d* in, DgnModelRef* model)
{
    // The scale comes from the model's sub-unit and master unit factors, where the active-model
    // form asks the host for the whole factor directly.
    toMaster(out, in, tlDgnFile_getUnitsByModel(model), originOf(model));
    return TLLIB_SUCCESS;
}

int tlDgnFile_masterToUORByModel(DPoint3d* out, const DPoint3d* in, DgnModelRef* model)
{
    toUors(out, in, tlDgnFile_getUnitsByModel(model), originOf(model));
    return TLLIB_SUCCESS;
}

// ---- annotation scale -----------------------------------------------------------------------
double tlDgnFile_getAnnotationScale(DgnModelRef* model, bool keepLock)
{
    if (!model)
        return 0.0;
    bool switched = false;
    // The annotation scale lock is turned on while the scale is read, unless the caller asks to
    // keep it as it is. switched remembers that it was off, so that a lock the user had on is not
    // turned off afterwards.
    if (!keepLock && !mdlParams_getLock(LOCK_AnnotationScale)) {
        mdlParams_setLock(LOCK_AnnotationScale, 1);
        switched = true;
    }
    double scale = 1.0;
    // A model whose annotation scale flag is off has the scale 1.0, and so has one whose scale
    // cannot be read. There is no return before the lock is put back.
    if (mdlModelRef_getModelFlag(model, MODELFLAG_AnnotationScaleOn) >= 1 &&
        mdlModelRef_getEffectiveAnnotationScale(model, &scale) != SUCCESS)
        scale = 1.0;
    if (switched)
        mdlParams_setLock(LOCK_AnnotationScale, 0);
    return scale;
}

// Works through two key-ins, add and then change, and ignores the model argument. Success says
// only that they were sent, not that the host carried them out. A scale of 50 is written as
// 50.000000.
int tlDgnFile_setAnnotationScale(DgnModelRef* /*model*/, double scale)
{
    TChar keyin[128];
    tlTChar_sprintf(keyin, u"annotationscale add %f", scale);
    mdlInput_sendKeyin(keyin, 0, INPUTQ_EOQ, nullptr);
    tlTChar_sprintf(keyin, u"annotationscale change %f", scale);
    mdlInput_sendKeyin(keyin, 0, INPUTQ_EOQ, nullptr);
    return TLLIB_SUCCESS;
}

int tlDgnFile_removeAnnotationScale(DgnModelRef* /*model*/)
{
    mdlInput_sendKeyin(u"annotationscale remove", 0, INPUTQ_EOQ, nullptr);
    return TLLIB_SUCCESS;
}

// ---- scan period ------------------------------------------------------------------------------
bool tlDgnFile_isWithinScanPeriod(double elementTime, double start1, double end1, double start2, double end2,
                                  bool secondDefined, bool firstOnly, int op, int orSelector)
{
    // With firstOnly set, the second period, op and orSelector play no part.
    if (firstOnly)
        return within(elementTime, start1, end1);
    bool result = false;
    // Here the two periods act as one span from the first start to the second end. For 10 to 20
    // and 30 to 40, a time of 25 lies inside although neither period contains it.
    if (op == 2)
        result = secondDefined ? within(elementTime, start1, end2) : within(elementTime, start1, end1);
    // Only one of the two periods is tested: the earlier one for an orSelector of 0, the later one
    // otherwise. For 10 to 20 and 30 to 40, a time of 35 gives false with 0 and true with 1.
    if (op == 0) {
        if (!secondDefined)
            return within(elementTime, start1, end1);
        bool first;
        if (orSelector == 0)
            first = start1 < start2 || (start1 == start2 && end1 <= end2);
        else
            first = start1 > start2 || (start1 == start2 && end1 > end2);
        return first ? within(elementTime, start1, end1) : within(elementTime, start2, end2);
    }
    // For any op other than 0 and 2, the time must lie in both periods, and without a second
    // period the answer is false.
    if (secondDefined && within(elementTime, start1, end1) && within(elementTime, start2, end2))
        return true;
    return result;
}

// ---- walks --------------------------------------------------------------------------------------
int tlDgnFile_processModels(TLDGNFILE_ModelCallback callback, DgnModelRef* model, ...)
{
    DgnFile* file = mdlModelRef_getDgnFile(model);
    if (!callback || !model || !file)
        return TLLIB_ERROR;
    // Started only after the argument checks, so no early return can miss the matching va_end.
    va_list args;
    va_start(args, model);
    int result = TLLIB_ERROR;
    ModelIterator* it = nullptr;
    if (mdlModelIterator_create(&it, file, MODELITERATE_All) == SUCCESS) {
        for (ModelIndexItem* item = mdlModelIterator_getNext(it); item; item = mdlModelIterator_getNext(it)) {
            DgnModelRef* working = nullptr;
            // Each model is loaded for its callback and freed right after it, so the callback must
            // not keep the reference. A model that fails to load is passed over.
            if (mdlModelRef_createWorking(&working, file, mdlModelItem_getModelId(item), true, false) != SUCCESS)
                continue;
            va_list copy;
            va_copy(copy, args);
            result = callback(item, working, copy);
            va_end(copy);
            mdlModelRef_freeWorking(working);
            if (result)
                break;
        }
        mdlModelIterator_free(&it);
    }
    va_end(args);
    return result;
}

// Goes through the index of the active file without loading any model, so the callback gets just
// the item and a running number from 0.
int tlDgnFile_processModelsByActiveDgn(TLDGNFILE_ModelIndexCallback callback, int cellsOnly, ...)
{
    DgnFile* file = mdlModelRef_getDgnFile(mdlModelRef_getActive());
    if (!callback || !file)
        return TLLIB_ERROR;
    va_list args;
    va_start(args, cellsOnly);
    int result = TLLIB_ERROR;
    ModelIterator* it = nullptr;
    // The host's iterator does the filtering, so with cellsOnly the numbers count cells and have
    // no gaps.
    if (mdlModelIterator_create(&it, file, cellsOnly ? MODELITERATE_CellsOnly : MODELITERATE_All) == SUCCESS) {
        int index = 0;
        for (ModelIndexItem* item = mdlModelIterator_getNext(it); item; item = mdlModelIterator_getNext(it)) {
            va_list copy;
            va_copy(copy, args);
            result = callback(item, index++, copy);
            va_end(copy);
            if (result)
                break;
        }
        mdlModelIterator_free(&it);
    }
    va_end(args);
    return result;
}

int tlDgnFile_processRefModels(TLDGNFILE_RefModelCallback callback, DgnModelRef* root, int walkType, ...)
{
    va_list args;
    va_start(args, walkType);
    // The depth follows from the walk type: 0 for the root alone and -1 for the others.
    // tlDgnFile_processRefModelsExt lets the caller choose it.
    int result = refWalk(callback, root, walkType, walkType == TLDGNFILE_REFWALK_RootOnly ? 0 : -1, args);
    va_end(args);
    return result;
}

int tlDgnFile_processRefModelsExt(TLDGNFILE_RefModelCallback callback, DgnModelRef* root, int walkType, int depth, ...)
{
    va_list args;
    va_start(args, depth);
    int result = refWalk(callback, root, walkType, depth, args);
    va_end(args);
    return result;
}

// skipNonCells is an int because it is the last named parameter: va_start does not allow a type
// there that default promotion changes, as it does bool.
int tlDgnFile_processCells(TLDGNFILE_CellCallback callback, const TChar* fileName, bool showMessage, int skipNonCells,
                           ...)
{
    va_list args;
    va_start(args, skipNonCells);
    int result = processCellsV(callback, fileName, showMessage, skipNonCells != 0, args);
    va_end(args);
    return result;
}

int tlDgnFile_countCells(int* count, const TChar* fileName, bool skipNonCells)
{
    if (!count)
        return TLLIB_ERROR;
    *count = 0;
    // The counter's address travels as the extra argument that countCallback reads. No message box
    // is shown, and after a failure the count stays at 0.
    return tlDgnFile_processCells(countCallback, fileName, false, skipNonCells, count);
}

int tlDgnFile_iterateDgnLibs(int /*ignored*/, TLDGNFILE_DgnLibCallback callback, void* argument)
{
    if (!callback)
        return TLLIB_ERROR;
    // The empty second pair makes dgnLibTrampoline take the simple form. The first parameter has
    // no effect, as the general library list is walked in every case.
    DgnLibContext ctx{callback, argument, nullptr, nullptr};
    return mdlDgnLib_iterate(DGNLIB_ITERATE_General, dgnLibTrampoline, &ctx);
}

int tlDgnFile_iterateDgnLibsV(TLDGNFILE_DgnLibCallbackV callback, int flags, ...)
{
    if (!callback)
        return TLLIB_ERROR;
    va_list args;
    va_start(args, flags);
    // Holds the address of args, so va_end must wait until the host's walk is over.
    DgnLibContext ctx{nullptr, nullptr, callback, &args};
    int result = mdlDgnLib_iterate(flags, dgnLibTrampoline, &ctx);
    va_end(args);
    return result;
}

bool tlDgnFile_existsInDgnLibs(const TChar* fileName)
{
    if (empty(fileName))
        return false;
    // Only names are compared, so the libraries are walked with the NoOpen flag. The cast is
    // needed for the host's non-const pointer; existsCallback only reads through it, and its 1
    // marks a hit.
    return mdlDgnLib_iterate(DGNLIB_ITERATE_General | DGNLIB_ITERATE_NoOpen, existsCallback,
                             const_cast<TChar*>(fileName)) == 1;
}

// ---- references --------------------------------------------------------------------------------
int tlDgnFile_getRefAttachmentMethod(DgnModelRef* model)
{
    int method = 0;
    // A model that is not a reference and a method that cannot be read both give 0.
    if (!mdlModelRef_isReference(model) ||
        mdlRefFile_getIntegerParameters(&method, REFPARAM_AttachMethod, model) != SUCCESS)
        return 0;
    return method;
}

int tlDgnFile_getRefDisplayType(DgnModelRef* /*model*/) { return 0; }

#if TRELVAMOND_V8I
// Narrow form of the projection name. The buffer must hold TLDGNFILE_PROJECTION_NAME_SIZE bytes,
// which limit the UTF-8 text and not its number of characters.
int msapiDgnFile_getProjectionName(char* name, DgnModelRef* model, int flag)
{
    if (!name)
        return TLLIB_ERROR;
    WChar wide[TLDGNFILE_PROJECTION_NAME_SIZE];
    if (mdlGeoCoord_getDisplayName(wide, TLDGNFILE_PROJECTION_NAME_SIZE, model, flag) != SUCCESS)
        return TLLIB_ERROR;
    return tlConv_toUTF8N(name, TLDGNFILE_PROJECTION_NAME_SIZE, wide);
}

int tlDgnFile_getProjectionName(TChar* buffer, DgnModelRef* model, bool flag)
{
    // The wide name as the host gives it (the narrow export's bytes could
    // not hold every name of 255 characters).
    if (!buffer)
        return TLLIB_ERROR;
    WChar wide[TLDGNFILE_PROJECTION_NAME_SIZE];
    if (mdlGeoCoord_getDisplayName(wide, TLDGNFILE_PROJECTION_NAME_SIZE, model, flag ? 1 : 0) != SUCCESS)
        return TLLIB_ERROR;
    // The caller's buffer must hold TLDGNFILE_PROJECTION_NAME_SIZE units. It is written only after
    // the host has supplied the name, so a failed lookup leaves it as it was.
    return tlConv_copyN(buffer, TLDGNFILE_PROJECTION_NAME_SIZE, wide);
}
#else
// Builds for other hosts have no projection name to give: the call fails and leaves the buffer
// untouched, so callers must check the result before reading it.
int tlDgnFile_getProjectionName(TChar* /*buffer*/, DgnModelRef* /*model*/, bool /*flag*/) { return TLLIB_ERROR; }
#endif
