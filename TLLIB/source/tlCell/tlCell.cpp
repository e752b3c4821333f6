// tlCell: attaching cell libraries, finding cells (by name, by wildcards, in the standard libraries), building cells.
#include "tlCell.h"

#include <cstring>
#include <string>

#include "dlmSystem.h"
#include "mdlCell.h"
#include "mdlCellLibrary.h"
#include "mdlCnv.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelItem.h"
#include "mdlModelIterator.h"
#include "mdlModelRef.h"
#include "mdlParams.h"
#include "mdlParamsActive.h"
#include "mdlSharedCell.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlMisc.h"
#include "tlMSWChar.h"
#include "tlParams.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"
#include "tlSystem.h"
#include "tlTChar.h"

namespace {

// Both limits count characters without the terminator. They go to the copy and token calls, while
// the buffers are declared one unit larger.
constexpr int NAME_LIMIT = TLCELL_NAME_SIZE - 1;  // 511
constexpr int PATH_LIMIT = TLCELL_PATH_SIZE - 1;  // 255

// The wide form of a narrow argument, null for a null one.
struct WideCopy
{
    // Must stay declared before text: members are initialised in this order, and text takes its
    // pointer from wide. That pointer into the object's own string is also why copying is deleted,
    // since a copy would point into the source object.
    std::u16string wide;
    const MSWChar* text;  // null for a null narrow text
    explicit WideCopy(const char* narrow) : wide(tlConv_fromNarrow(narrow)), text(narrow ? wide.c_str() : nullptr) {}
    WideCopy(const WideCopy&) = delete;
    WideCopy& operator=(const WideCopy&) = delete;
};

// Builds the warning in two parts. The second part depends on whether the library can be found
// along MS_CELL with the default extension .CEL: a file that is found must be of the wrong kind,
// otherwise the path is blamed.
void warnAttachFailed(const TChar* libraryName)
{
    TChar* text = nullptr;
    tlStringDynamic_addV(&text, u"WARNING: Could not attach cell library in path:\n '%s'\n\n", libraryName);
    if (tlFile_find(nullptr, libraryName, u"MS_CELL", u".CEL") == TLLIB_SUCCESS)
        tlStringDynamic_addV(&text, u"Please ensure this is a valid %s cell library.", tlMisc_getMSFormatString(false));
    else
        tlStringDynamic_add(&text, u"Please ensure the path to the cell library is defined correctly.");
    // text is still null if no part could be added, so an empty message stands in for it.
    tlDialog_openMessageBox(MSGBOX_ERROR, text ? text : u"", MSGBOX_ICON_Warning);
    tlStringDynamic_free(&text);
}

// The library found (or not) and whether it matched.
int searchLibrary(TChar* matchedName, int* modelId, const TChar* pattern, DgnFileP library, DgnFileP* libraryOut,
                  bool cellsOnly, TLSTRING_WILDCARD_Level level)
{
    int status = tlCell_findCellWithWildcardsByDgnFileObj(matchedName, modelId, pattern, library, cellsOnly, level);
    // libraryOut is written on a match only, so a failed search leaves the caller's value alone
    // and the next library can be tried with the same arguments.
    if (status == TLLIB_SUCCESS && libraryOut)
        *libraryOut = library;
    return status;
}

// The members of the joined configuration lists, and the library files each
// names, searched in order; 0 at the first match.
int searchLists(TChar* matchedName, int* modelId, const TChar* pattern, DgnFileP* libraryOut, bool cellsOnly,
                TLSTRING_WILDCARD_Level level, int status)
{
    // Both variables are joined into one list, MS_CELLLIST first, so its members are searched
    // before those of MS_BLOCKLIST.
    TChar* list = nullptr;
    const TChar* names[] = {u"MS_CELLLIST", u"MS_BLOCKLIST"};
    for (const TChar* name : names) {
        TChar* value = tlSystem_getExpandedCfgVar(name);
        if (value && value[0])
            tlStringDynamic_listAppendExt(&list, u";", u"\"", false, value);
        tlConfig_free(value);
    }
    // Without a list the caller's status is handed back, which keeps the result of the searches
    // made before this one. The same holds when the list names no library that can be opened.
    if (!list)
        return status;
    const TChar* at = list;
    TChar member[PATH_LIMIT + 1];
    for (;;) {
        // The result is the number of units consumed, which moves the read position on; 0 or less
        // ends the list. Quotation marks are passed as well, so that a quoted member may contain
        // the separator.
        int used = tlStringToken_getTTokenExtN(member, at, u" \t", u" \t", nullptr, u";", nullptr, u"\"", PATH_LIMIT);
        if (used <= 0)
            break;
        at += used;
        // An empty member, as between two separators in a row, is passed over and does not end the
        // search.
        if (!member[0])
            continue;
        findfileinfo* records = nullptr;
        TChar** origins = nullptr;
        int count = 0;
        // A member with a folder is a path with wildcards; a bare name is
        // looked for along MS_CELL.
        bool hasFolder = tlTChar_strchr(member, u'\\') || tlTChar_strchr(member, u'/');
        if (hasFolder)
            tlFile_findFiles(&records, &count, member, 0);
        else
            tlFile_findFilesExt(&records, &origins, &count, member, u"$(MS_CELL)", 0);
        bool found = false;
        for (int i = 0; i < count && !found; ++i) {
            TChar device[PATH_LIMIT + 1], folder[PATH_LIMIT + 1], path[PATH_LIMIT + 1];
            // A record supplies the file name only, so the folder comes from the path that led to
            // it: the origin for a search along MS_CELL, otherwise the member itself. Member
            // d:\cells\*.cel with record a.cel gives d:\cells\a.cel.
            const TChar* from = (origins && origins[i]) ? origins[i] : member;
            tlFile_parseName(from, device, folder, nullptr, nullptr);
            tlFile_buildName(path, device, folder, records[i].name, nullptr);
            findfileinfo info;
            // A wildcard may also catch files that are no design files; these are left out before
            // the host is asked to open a library.
            if (!tlFile_getInfo(path, &info) || !tlFile_validDesignFile(path, nullptr, 0))
                continue;
            DgnFileP library = tlCell_getLibraryObject(path);
            if (!library)
                continue;
            // Each library searched overwrites status, so after a search without a match the
            // result is that of the last library, not of the first.
            status = searchLibrary(matchedName, modelId, pattern, library, libraryOut, cellsOnly, level);
            found = status == TLLIB_SUCCESS;
        }
        // The records and origins belong to this member and are released before found is tested,
        // so leaving the loop on a match does not leak them.
        if (records)
            dlmSystem_mdlFree(records);
        if (origins)
            tlStringDynamic_arrayFree(&origins);
        if (found)
            break;
    }
    tlStringDynamic_free(&list);
    return status;
}

// Adds the cell model's global origin, in the active model's units, to the
// origin; the working model is made (and freed) when none is given.
void correctOrigin(DPoint3d& origin, const TChar* cellName, DgnFileP library, DgnModelRefP cellModel)
{
    DgnModelRefP working = nullptr;
    // Only a model opened here is kept in working and freed at the end. A model passed in by the
    // caller stays open.
    if (!cellModel) {
        // The correction is optional: when the cell's model cannot be opened, the origin stays as
        // it was and the cell is still built.
        if (!library || mdlModelRef_createWorkingByName(&working, library, cellName, false, false) != SUCCESS)
            return;
        cellModel = working;
    }
    DPoint3d go;
    if (mdlModelRef_getGlobalOrigin(cellModel, &go) == SUCCESS) {
        DgnModelRefP active = mdlModelRef_getActive();
        // The two models may have different resolutions, so each coordinate goes through master
        // units. With 1000 units of resolution per master unit in the cell model and 10000 in the
        // active one, a global origin of 5000 is 5 master units and adds 50000.
        DPoint3d add{mdlCnv_masterUnitsToUors(mdlCnv_uorsToMasterUnits(go.x, cellModel), active),
                     mdlCnv_masterUnitsToUors(mdlCnv_uorsToMasterUnits(go.y, cellModel), active),
                     mdlCnv_masterUnitsToUors(mdlCnv_uorsToMasterUnits(go.z, cellModel), active)};
        origin = {origin.x + add.x, origin.y + add.y, origin.z + add.z};
    }
    if (working)
        mdlModelRef_freeWorking(working);
}

// Selects the variant that buildCell runs. Plain looks in libraries only and returns the cell as
// it is; Ext can also find shared cells and can turn the result into a shared-cell instance;
// WithTags does the same as Ext, but uses the extended host call and can hand the second
// descriptor to the caller.
enum class Build
{
    Plain,
    Ext,
    WithTags
};

// Common builder behind the three tlCell_getElmDscr functions. It finds the cell, corrects the
// origin if asked, has the host build the descriptor and, except for Plain, replaces it by a
// shared-cell instance when sharedCellValue is not 0. *out is written only on success, and the
// caller then owns the descriptor.
int buildCell(Build kind, MSElementDescrP* out, MSElementDescrP* tagsOut, const TChar* cellName, const DPoint3d* origin,
              const DPoint3d* scale, const RotMatrix* rotation, int hostInt, int sharedCellValue, bool originCorrection,
              bool trueScale, bool sharedCellSearch)
{
    // Cleared before the first check, so the caller finds null and not an old pointer after an
    // early error.
    if (tagsOut)
        *tagsOut = nullptr;
    if (!out || !cellName)
        return TLLIB_ERROR;
    DgnFileP library = nullptr;
    DgnModelRefP sharedModel = nullptr;
    ElementId sharedId = 0;
    // Either library or sharedModel is filled, depending on where the cell was found. Both start
    // as null because tlCell_findCellExt leaves the outputs of the other case untouched.
    int status = kind == Build::Plain
                     ? tlCell_findCell(cellName, &library, 1)
                     : tlCell_findCellExt(cellName, &library, 1, sharedCellSearch, &sharedId, &sharedModel, 0);
    if (status != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    DPoint3d at = origin ? *origin : DPoint3d{0.0, 0.0, 0.0};
    if (originCorrection) {
        // A shared-cell definition found by name is the cell's model; a cell
        // of a library is opened there as a working model.
        bool useShared = kind != Build::Plain && sharedCellValue != 0 && sharedModel;
        // With a null model, correctOrigin opens the cell from library. If the cell was found as a
        // shared cell but sharedCellValue is 0, both are null and the origin is not corrected.
        correctOrigin(at, cellName, library, useShared ? sharedModel : nullptr);
    }
    MSElementDescrP cell = nullptr;
    MSElementDescrP second = nullptr;
    if (kind == Build::WithTags)
        status = mdlCell_getElmDscrExtended(&cell, &second, &at, scale, trueScale, rotation, hostInt, sharedCellValue,
                                            cellName, library, nullptr);
    else
        status = mdlCell_getElmDscr(&cell, &second, &at, scale, trueScale, rotation, hostInt, sharedCellValue, cellName,
                                    library);
    if (status != SUCCESS)
        return status;
    // The second descriptor has exactly one owner: the caller if it asked for tags, otherwise it
    // is freed here.
    if (kind == Build::WithTags && tagsOut)
        *tagsOut = second;
    else if (second)
        mdlElmdscr_freeAll(&second);
    if (kind != Build::Plain && sharedCellValue != 0) {
        // An element buffer of the full size is taken from the heap and needed only until
        // mdlElmdscr_new has made a descriptor from it.
        MSElement* instance = static_cast<MSElement*>(dlmSystem_mdlMalloc(MAX_ELEMENT_SIZE));
        MSElementDescrP replaced = nullptr;
        // The order matters. The instance is made from the cell's header, the definition is then
        // ensured from the complete descriptor, and only after that may the descriptor be freed.
        // Each step runs only if the one before it succeeded.
        status = instance ? mdlSharedCell_fromCellHeader(instance, &cell->el, rotation) : TLLIB_ERROR;
        if (status == SUCCESS)
            status = mdlSharedCell_makeSureDefExists(cell, nullptr);
        if (status == SUCCESS)
            status = mdlElmdscr_new(&replaced, nullptr, instance);
        if (instance)
            dlmSystem_mdlFree(instance);
        // The original descriptor is no longer needed, whether the conversion worked or not: on
        // success the instance takes its place.
        mdlElmdscr_freeAll(&cell);
        if (status != SUCCESS) {
            // Tags already handed over are taken back on failure, so the caller has nothing to
            // free after an error.
            if (tagsOut && *tagsOut)
                mdlElmdscr_freeAll(tagsOut);
            return status;
        }
        cell = replaced;
    }
    *out = cell;
    return TLLIB_SUCCESS;
}

// Callback of tlCell_usesLevel; arg points to the level looked for. A result other than 0 reports
// a hit to the traversal.
int levelOfElement(MSElementDescrP d, void* arg)
{
    UInt32 level = *static_cast<UInt32*>(arg);
    return d->el.ehdr.level == level ? 1 : 0;
}

}  // namespace

// ---- libraries -------------------------------------------------------------------------

int tlCell_attachLibrary(TChar* fullPath, const TChar* libraryName, const TChar* hostText, bool warn, bool extended)
{
    if (!libraryName)
        return TLLIB_ERROR;
    int status = TLLIB_ERROR;
    // A library that fails this test is never passed to the host. status keeps TLLIB_ERROR, so the
    // warning below appears for this case too.
    if (tlFile_canAttachCellLibrary(libraryName)) {
        if (extended) {
            status = tlCell_attachLibraryEx(fullPath, libraryName, hostText, 1, 2);
        } else {
            // The host fills a buffer of its own path size; the caller's copy is cut to 255
            // characters and made only on success.
            WChar full[CELLLIB_PATH_SIZE] = u"";
            status = mdlCell_attachLibrary(full, libraryName, hostText, false);
            if (status == SUCCESS && fullPath)
                tlString_copyN(fullPath, full, PATH_LIMIT);
        }
    }
    if (status != TLLIB_SUCCESS && warn)
        warnAttachFailed(libraryName);
    return status;
}

int tlCell_attachLibraryA(char* fullPath, const char* libraryName, const char* hostText, bool warn, bool extended)
{
    if (!libraryName)
        return TLLIB_ERROR;
    WideCopy name(libraryName), text(hostText);
    if (!name.text)
        return TLLIB_ERROR;
    TChar full[TLCELL_PATH_SIZE] = u"";
    int status = tlCell_attachLibrary(full, name.text, text.text, warn, extended);
    // The library is attached by now. The result of the conversion is returned in place of the
    // attach status.
    if (status == TLLIB_SUCCESS && fullPath)
        return tlConv_toNarrowN(fullPath, TLCELL_PATH_SIZE, full);
    return status;
}

int tlCell_attachLibraryEx(TChar* fullPath, const TChar* libraryName, const TChar* hostText, int option1, int option2)
{
    WChar open[CELLLIB_PATH_SIZE] = u"";
    // Attaching this way needs an open design file: without a file name for the active model the
    // function stops before it calls the host.
    if (mdlModelRef_getFileName(mdlModelRef_getActive(), open, CELLLIB_PATH_SIZE) != SUCCESS || !open[0])
        return TLLIB_ERROR;
    WChar full[CELLLIB_PATH_SIZE] = u"";
    int status = mdlCell_attachLibraryEx(full, libraryName, hostText, option1, option2);
    if (status == SUCCESS && fullPath)
        tlString_copyN(fullPath, full, PATH_LIMIT);
    return status;
}

// Detaching uses the same host call as attaching, with null for the library name.
int tlCell_detachLibrary() { return mdlCell_attachLibrary(nullptr, nullptr, nullptr, false); }

int tlCell_getActiveLibrary(TChar* buffer)
{
    WChar name[ACTIVEPARAM_STRING_SIZE] = u"";
    // An empty name counts as no library attached. With a null buffer the function serves as a
    // plain test for an attached library.
    if (mdlParams_getActiveString(name, ACTIVEPARAM_STRING_SIZE, ACTIVEPARAM_CELLLIB) != SUCCESS || !name[0])
        return TLLIB_ERROR;
    if (buffer)
        tlString_copyN(buffer, name, PATH_LIMIT);
    return TLLIB_SUCCESS;
}

int tlCell_getActiveLibraryA(char* buffer)
{
    TChar name[TLCELL_PATH_SIZE];
    int status = tlCell_getActiveLibrary(name);
    // name is not initialised and holds text only after success, so the status has to be tested
    // before the conversion.
    if (status == TLLIB_SUCCESS && buffer)
        return tlConv_toNarrowN(buffer, TLCELL_PATH_SIZE, name);
    return status;
}

DgnFileP tlCell_getLibraryObject(const TChar* libraryPath)
{
    return libraryPath ? mdlCell_getLibraryObject(libraryPath) : nullptr;
}

// ---- finding ---------------------------------------------------------------------------

bool tlCell_existsInLibrary(const TChar* cellName)
{
    return cellName && cellName[0] && mdlCell_existsInLibrary(cellName);
}

int tlCell_findCell(const TChar* cellName, DgnFileP* library, int searchSwitch)
{
    DgnFileP found = nullptr;
    int status = cellName ? mdlCell_findCell(&found, cellName, searchSwitch) : TLLIB_ERROR;
    // Unlike tlCell_findCellExt, this sets the output to null on failure, so a caller need not
    // clear it first.
    if (library)
        *library = status == SUCCESS ? found : nullptr;
    return status;
}

int tlCell_findCellExt(const TChar* cellName, DgnFileP* library, int searchSwitch, bool sharedCells,
                       ElementId* sharedCellId, DgnModelRefP* sharedCellModel, int hostSwitch)
{
    (void)hostSwitch;
    if (!cellName)
        return TLLIB_ERROR;
    DgnFileP found = nullptr;
    int status = mdlCell_findCell(&found, cellName, searchSwitch);
    // A library cell wins over a shared cell of the same name. In this case the shared-cell
    // outputs are not touched, so callers should clear all outputs beforehand to see which kind
    // was found.
    if (status == SUCCESS) {
        if (library)
            *library = found;
        return status;
    }
    if (!sharedCells)
        return status;
    ElementId id = 0;
    DgnModelRefP model = nullptr;
    // The library search has failed here, so its status is replaced by that of the shared-cell
    // search and library stays unwritten.
    status = mdlSharedCell_find(&id, &model, cellName, nullptr);
    if (status == SUCCESS) {
        if (sharedCellId)
            *sharedCellId = id;
        if (sharedCellModel)
            *sharedCellModel = model;
    }
    return status;
}

int tlCell_findCellInLibraryList(TChar* libraryPath, const TChar* cellName, const TChar* libraryList)
{
    if (!cellName || !libraryList)
        return TLLIB_ERROR;
    const TChar* at = libraryList;
    TChar member[PATH_LIMIT + 1];
    for (;;) {
        int used = tlStringToken_getWTokenN(member, at, u" \t", u" \t", nullptr, u";", nullptr, PATH_LIMIT);
        if (used <= 0)
            break;
        at += used;
        // Members that cannot be found along MS_CELL are dropped before an attach is tried. The
        // search goes on with the next member.
        if (!member[0] || tlFile_find(nullptr, member, u"MS_CELL", u".CEL") != TLLIB_SUCCESS)
            continue;
        TChar full[TLCELL_PATH_SIZE] = u"";
        // The existence test has no library argument and works on the attached library, so each
        // candidate is attached first, without a warning. Nothing is restored afterwards: the last
        // library attached stays attached, whether it holds the cell or not.
        if (tlCell_attachLibrary(full, member, nullptr, false, false) != TLLIB_SUCCESS ||
            !tlCell_existsInLibrary(cellName))
            continue;
        if (libraryPath)
            tlString_copyN(libraryPath, full, PATH_LIMIT);
        return TLLIB_SUCCESS;
    }
    return TLLIB_ERROR;
}

int tlCell_findCellInStdLibs(TChar* libraryPath, const TChar* cellName)
{
    if (!cellName)
        return TLLIB_ERROR;
    // Only MS_CELLLIST is read here, while the wildcard search also covers MS_BLOCKLIST. The
    // expanded value is owned by this function and freed after the search.
    TChar* list = tlSystem_getExpandedCfgVar(u"MS_CELLLIST");
    if (!list)
        return TLLIB_ERROR;
    int status = tlCell_findCellInLibraryList(libraryPath, cellName, list);
    tlConfig_free(list);
    return status;
}

int tlCell_findCellWithWildcardsByDgnFileObj(TChar* matchedName, int* modelId, const TChar* pattern, DgnFileP library,
                                             bool cellsOnly, TLSTRING_WILDCARD_Level level)
{
    if (!pattern || !library)
        return TLLIB_ERROR;
    ModelIterator* it = nullptr;
    if (mdlModelIterator_create(&it, library, cellsOnly ? MODELITERATE_CellsOnly : MODELITERATE_All) != SUCCESS)
        return TLLIB_ERROR;
    int status = TLLIB_ERROR;
    while (ModelIndexItem* item = mdlModelIterator_getNext(it)) {
        TChar name[TLCELL_NAME_SIZE];
        // The name is cut to 511 characters before matching, so the pattern is compared with the
        // same text the caller receives.
        tlString_copyN(name, mdlModelItem_getName(item), NAME_LIMIT);
        bool matched = false;
        status = tlStringMatch_withWildcards(&matched, pattern, name, level, false);
        // If the matcher itself fails, its status is kept while the loop goes on. It becomes the
        // result when no later model is compared successfully.
        if (status != TLLIB_SUCCESS)
            continue;
        if (matched) {
            if (matchedName)
                tlString_copyN(matchedName, name, NAME_LIMIT);
            if (modelId)
                *modelId = mdlModelItem_getModelId(item);
            break;
        }
        // Comparing without a match leaves status at success, so it is reset here. Otherwise
        // running out of models would be reported as a find.
        status = TLLIB_ERROR;
    }
    // The match leaves the loop by break, not by return, so that the iterator is freed on both
    // ways out.
    mdlModelIterator_free(&it);
    return status;
}

int tlCell_findCellWithWildcards(TChar* matchedName, int* modelId, const TChar* pattern, DgnFileP* library,
                                 DgnFileP firstLibrary, bool searchLists, bool cellsOnly, TLSTRING_WILDCARD_Level level)
{
    if (!pattern)
        return TLLIB_ERROR;
    int status = TLLIB_ERROR;
    // The search order is the given library, the attached library, then the configured lists. The
    // first match ends it, and a failure is only returned after the last stage.
    if (firstLibrary) {
        status = searchLibrary(matchedName, modelId, pattern, firstLibrary, library, cellsOnly, level);
        if (status == TLLIB_SUCCESS)
            return status;
    }
    TChar active[TLCELL_PATH_SIZE];
    if (tlCell_getActiveLibrary(active) == TLLIB_SUCCESS) {
        DgnFileP attached = tlCell_getLibraryObject(active);
        // The attached library is skipped if it is the one already searched above.
        if (attached && attached != firstLibrary) {
            status = searchLibrary(matchedName, modelId, pattern, attached, library, cellsOnly, level);
            if (status == TLLIB_SUCCESS)
                return status;
        }
    }
    // The scope operator is needed because the bool parameter searchLists hides the function of
    // the same name.
    if (searchLists)
        status = ::searchLists(matchedName, modelId, pattern, library, cellsOnly, level, status);
    return status;
}

int tlCell_findCellWithWildcardsA(char* matchedName, int* modelId, const char* pattern, DgnFileP* library,
                                  DgnFileP firstLibrary, bool searchLists, bool cellsOnly,
                                  TLSTRING_WILDCARD_Level level)
{
    if (!pattern)
        return TLLIB_ERROR;
    WideCopy wide(pattern);
    if (!wide.text)
        return TLLIB_ERROR;
    TChar name[TLCELL_NAME_SIZE] = u"";
    int status =
        tlCell_findCellWithWildcards(name, modelId, wide.text, library, firstLibrary, searchLists, cellsOnly, level);
    // modelId and library have been written by the wide search already; only the name still needs
    // converting, and the result of that conversion is returned.
    if (status == TLLIB_SUCCESS && matchedName)
        return tlConv_toNarrowN(matchedName, TLCELL_NAME_SIZE, name);
    return status;
}

// ---- building and reading --------------------------------------------------------------

int tlCell_getElmDscr(MSElementDescrP* out, const TChar* cellName, const DPoint3d* origin, const DPoint3d* scale,
                      const RotMatrix* rotation, int hostInt, int sharedCellValue, bool originCorrection,
                      bool trueScale)
{
    // Plain ignores the last argument, as it never searches the shared cells, and returns no tags.
    return buildCell(Build::Plain, out, nullptr, cellName, origin, scale, rotation, hostInt, sharedCellValue,
                     originCorrection, trueScale, false);
}

int tlCell_getElmDscrExt(MSElementDescrP* out, const TChar* cellName, const DPoint3d* origin, const DPoint3d* scale,
                         const RotMatrix* rotation, int hostInt, int sharedCellValue, bool originCorrection,
                         bool trueScale, DgnModelRefP model, bool sharedCellSearch)
{
    (void)model;
    // The null for tagsOut makes buildCell free the second descriptor itself.
    return buildCell(Build::Ext, out, nullptr, cellName, origin, scale, rotation, hostInt, sharedCellValue,
                     originCorrection, trueScale, sharedCellSearch);
}

int tlCell_getElmDscrWithTags(MSElementDescrP* out, MSElementDescrP* tagsOut, const TChar* cellName,
                              const DPoint3d* origin, const DPoint3d* scale, const RotMatrix* rotation, int hostInt,
                              int sharedCellValue, bool originCorrection, bool trueScale, DgnModelRefP model,
                              bool sharedCellSearch)
{
    (void)model;
    return buildCell(Build::WithTags, out, tagsOut, cellName, origin, scale, rotation, hostInt, sharedCellValue,
                     originCorrection, trueScale, sharedCellSearch);
}

int tlCell_extract(DPoint3d* origin, DPoint3d* shape, RotMatrix* rotation, DPoint3d* scale, TChar* name, int nameSize,
                   MSElementCP cellHeader)
{
    if (!cellHeader)
        return TLLIB_ERROR;
    // The host takes the matrix as a flat array of doubles, so the address of its first element is
    // passed. The null test comes first because a null rotation must not be dereferenced.
    return mdlCell_extract(origin, shape, rotation ? &rotation->form3d[0][0] : nullptr, scale, name, nameSize,
                           cellHeader);
}

int tlCell_extractName(TChar* name, MSElementCP cellHeader)
{
    if (!name || !cellHeader)
        return TLLIB_ERROR;
    int status = mdlCell_extractName(name, TLCELL_NAME_SIZE, cellHeader);
    // On failure the name is made empty, so the caller can read the buffer whatever the status.
    // The narrow form below keeps the same rule.
    if (status != SUCCESS)
        name[0] = 0;
    return status;
}

int tlCell_extractNameA(char* name, MSElementCP cellHeader)
{
    if (!name || !cellHeader)
        return TLLIB_ERROR;
    TChar wide[TLCELL_NAME_SIZE];
    int status = tlCell_extractName(wide, cellHeader);
    if (status == SUCCESS)
        return tlConv_toNarrowN(name, TLCELL_NAME_SIZE, wide);
    name[0] = 0;
    return status;
}

bool tlCell_isAnnotationCell(MSElementCP cellHeader)
{
    // Type and size are checked before the flags are read, because cell3d is a view of the element
    // that fits cell headers only.
    if (!cellHeader || mdlElement_getType(cellHeader) != ELMTYPE_CellHeader || mdlElement_size(cellHeader) < 112)
        return false;
    return (cellHeader->cell3d.cellFlags & CELLFLAG_Annotation) != 0;
}

int tlCell_setRange(MSElementDescrP cell, DgnModelRefP model)
{
    // A null cell is accepted and changes nothing; the result is success in both cases.
    if (cell)
        mdlCell_setRange(cell, model);
    return TLLIB_SUCCESS;
}

int tlCell_getActiveCellW(WChar* buffer)
{
    if (!buffer)
        return TLLIB_ERROR;
    // The host is told that the buffer holds TLCELL_NAME_SIZE units, which is 512 with the
    // terminator, so the caller must supply that many.
    return mdlParams_getActiveString(buffer, TLCELL_NAME_SIZE, ACTIVEPARAM_CELLNAME);
}

// The copy's limit counts characters without the terminator: the buffer's
// units less one.
int tlCell_getActiveCellT(TChar* buffer)
{
    return tlParams_getActiveTChar(buffer, TLCELL_NAME_SIZE - 1, ACTIVEPARAM_CELLNAME);
}

int tlCell_getActiveCellA(char* buffer)
{
    if (!buffer)
        return TLLIB_ERROR;
    WChar name[TLCELL_NAME_SIZE];
    int status = mdlParams_getActiveString(name, TLCELL_NAME_SIZE, ACTIVEPARAM_CELLNAME);
    // The narrow buffer must hold TLCELL_NAME_SIZE chars. It stays unwritten when the parameter
    // cannot be read.
    if (status == SUCCESS)
        return tlConv_toNarrowN(buffer, TLCELL_NAME_SIZE, name);
    return status;
}

bool tlCell_getActiveTrueScaleLock() { return mdlParams_getLock(LOCK_CellTrueScale) != 0; }

// The lock is stored as a number, so on is mapped to 1 or 0, and the getter above takes every
// value other than 0 as on.
void tlCell_setActiveTrueScaleLock(bool on) { mdlParams_setLock(LOCK_CellTrueScale, on ? 1 : 0); }

int tlCell_fixv7LevelMask(MSElementDescrP cell, DgnModelRefP model, int flag)
{
    (void)cell;
    (void)model;
    (void)flag;
    return TLLIB_ERROR;
}

bool tlCell_usesLevel(MSElementDescrP cell, UInt32 level)
{
    // Level 0 is answered with false without a search, even if an element carries that number.
    if (!cell || level == 0)
        return false;
    // Headers and components are both visited, so a level used only by a nested element counts as
    // well. The callback gets the address of the local parameter, which lives until the traversal
    // returns.
    return mdlElmdscr_operation(cell, levelOfElement, &level, ELMDSCR_OP_Headers | ELMDSCR_OP_Components) != 0;
}
