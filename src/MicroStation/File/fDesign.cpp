// fDesign: features from design files, cell libraries and DGN libraries.
#include "fDesign.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "comSymb.h"
#include "conform.h"
#include "conformDialog.h"
#include "dialog.h"
#include "dialogIds.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureDefine.h"
#include "featureKeyin.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fileImport.h"
#include "fteDialog.h"
#include "mainSettings.h"
#include "mdlElmdscr.h"
#include "mdlFileDialog.h"
#include "mdlLevelIterator.h"
#include "mdlModelItem.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"
#include "mdlWorkDgn.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlLevel.h"
#include "tlMisc.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlWorkDgn.h"
#include "tools.h"

namespace {
using U16 = std::u16string;

constexpr UInt32 FIRST_POSITION = 1;  // element positions count from 1 in a model

// Cuts at a byte count and always terminates. Where a multi-byte character must not be split, the
// caller shortens the text with tlConv_cutNarrowAt first. The capacity must be at least 1.
void copyText(char* field, size_t capacity, const std::string& text)
{
    size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

// The name without folder or extension; libraryNameForFeature puts the extension back itself.
U16 fileName(const TChar* path)
{
    TChar name[256] = {};
    tlFile_parseName(path, nullptr, nullptr, name, nullptr);
    return name;
}

// ---- matching against the loaded tables ------------------------------------------------------
// The first feature of the loaded tables that matches the symbology under
// the conform engine's drawing scale and tolerances; null when none does.
// Each table is searched below its root: a root stands for no symbology.
TLLIB_SYMBOLOGYFEATURE* findMatchingFeature(TLLIB_SYMBOLOGYFEATURE* tree, const ELEMENT_SYMBOLOGY* symbology,
                                            DgnModelRef* model)
{
    // Tables are searched in list order and the first match ends the search, so a match in an
    // earlier table hides those in later ones.
    for (TLLIB_SYMBOLOGYFEATURE* table = tree; table; table = table->next)
        if (TLLIB_SYMBOLOGYFEATURE* found = tlSymb_findMatchingFeatureExt(
                table->firstChild, symbology, true, gSettings.UseScale != 0, gSettings.ActiveScale,
                comSymb_getGlobalErrorUors(), tools_getErrorScale(model), false, nullptr, model))
            return found;
    return nullptr;
}

// A new feature's symbology goes back to its size before the drawing scale.
void unscale(ELEMENT_SYMBOLOGY* symbology)
{
    // With a drawing scale of 50 the symbology is scaled by 1 / 50 = 0.02. The test for 0 keeps
    // the division valid. Callers do this only after findMatchingFeature, which is given the
    // symbology as drawn together with the scale.
    if (gSettings.UseScale && gSettings.ActiveScale != 0)
        tlSymb_applyDrawingScale(symbology, 1.0 / gSettings.ActiveScale, true, false, 0);
}

// Returns the added feature, which the DGN library import needs as the parent for its levels; the
// other callers ignore it.
TLLIB_SYMBOLOGYFEATURE* addBelow(DICTIONARY_SETTINGS* settings, int parentId, TLLIB_SYMBOLOGYFEATURE* record,
                                 uint32_t flags)
{
    TLLIB_SYMBOLOGYFEATURE* added = feature_addNew(settings->featureTableRoot, &record->settings, parentId, flags);
    featureTable_addListIds(settings->featureTableRoot);
    return added;
}

// Rebuilds the tables first, then selects the row again and scrolls to it. A row of -1, as
// selectedRow gives without a selection, or a missing list box skips the second part.
void redrawEditor(int row)
{
    featureTable_initialise();
    if (RawItemHdr* listBox = fteDialog_getListBoxP(); listBox && row >= 0) {
        mdlDialog_listBoxSelectCells(listBox, row, row, 0, 0, true, false);
        mdlDialog_listBoxSetTopRowRedraw(listBox, row, true);
    }
}

int selectedRow()
{
    // Preset so that -1 remains when no row is reported.
    int row = -1;
    featureListBox_getSelectedId(fteDialog_getListBoxP(), nullptr, nullptr, &row);
    return row;
}

// The library's name along $(MS_CELL), at most 255 characters.
std::string libraryAttachName(const TChar* path)
{
    TChar name[1024] = {};
    // The empty name is an answer in itself: libraryNameForFeature takes it to mean that the
    // library lies outside the search path.
    if (comSymb_getCellLibAttachName(name, path) != TLLIB_SUCCESS)
        return std::string();
    // The attachment's name field holds 255 bytes; a longer name is cut at
    // its last whole character.
    char narrow[256] = {};
    (void)tlConv_toNarrowN(narrow, sizeof narrow, name);
    return narrow;
}

// Only a successful import marks the table as modified, but the conform engine and the list boxes
// are refreshed either way.
void afterImport(int status, int selected)
{
    if (status == TLLIB_SUCCESS)
        fileImport_setModifiedBySelection(selected);
    conform_initialise(nullptr);
    dialog_refreshAllFeatureListBoxes();
}
}  // namespace

// ---- design files --------------------------------------------------------------------------------
int fDesign_readDesignFile(DICTIONARY_SETTINGS* settings, const TChar* path)
{
    if (!settings || !path)
        return TLLIB_SUCCESS;
    DgnModelRef* model = nullptr;
    int format = 0;
    if (tlWorkDgn_openFile(&model, &format, nullptr, nullptr, path, nullptr, true) != TLLIB_SUCCESS || !model) {
        tlDialog_openMessageBoxV(MSGBOX_INFO, MSGBOX_ICON_Warning,
                                 u"ERROR: '%s' is not a valid MicroStation design file.", path);
        return TLLIB_ERROR;
    }
    // The selection and its row are taken before anything is added, since the additions and the
    // redraw may move them.
    int selected = fileImport_selectedId();
    int row = selectedRow();
    UInt32 next = 0;
    // Each read reports in next where the following element starts, and the loop goes on from
    // there.
    for (UInt32 position = FIRST_POSITION;; position = next) {
        MSElementDescr* descriptor = nullptr;
        if (tlWorkDgn_read(&descriptor, position, nullptr, model, &next) <= 0 || !descriptor)
            break;
        ELEMENT_SYMBOLOGY symbology;
        std::memset(&symbology, 0, sizeof symbology);
        // An element becomes a feature only if it is supported, its symbology can be read, and no
        // loaded feature matches it. New features join the tables being searched, so a later
        // element with the same symbology can match the one just added instead of producing a
        // duplicate.
        if (tlSymb_elmIsSupported(&descriptor->el, false, position, model, false) &&
            tlSymb_readFromElement(descriptor, &descriptor->el, position, model, &symbology) == TLLIB_SUCCESS &&
            !findMatchingFeature(settings->featureTableRoot, &symbology, model)) {
            // Has to follow the match above, which compares at the drawing's scale; the feature
            // itself keeps the unscaled sizes.
            unscale(&symbology);
            FeatureRecordPtr record(feature_allocRecord());
            featureDefine_featureFromSymbology(record.get(), &symbology);
            addBelow(settings, selected, record.get(), 0);
        }
        // Each descriptor is freed in its own pass, whether or not it led to a feature, and before
        // the loop can end below.
        mdlElmdscr_freeAll(&descriptor);
        // A position that does not advance would repeat the same element for ever.
        if (next <= position)
            break;
    }
    redrawEditor(row);
    tlWorkDgn_closeFile(nullptr, model);
    return TLLIB_SUCCESS;
}

int fDesign_importDesignFile(const TChar* argument)
{
    if (!fileImport_mayImport())
        return TLLIB_ERROR;
    TChar active[1024] = {}, folder[1024] = {};
    // The active design's folder serves twice: as the second place to look for the argument and as
    // the dialog's starting folder.
    mdlModelRef_getFileName(mdlModelRef_getActive(), active, 1024);
    tlFile_getParentDir(folder, active, true);
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    U16 inFolder = argument && *argument ? U16(folder) + argument : U16();
    // The argument is tried as given first, then in the active design's folder. The dialog opens
    // only when both fail or there is no argument.
    bool found = argument && *argument &&
                 (tlFile_find(path, argument, nullptr, nullptr) == TLLIB_SUCCESS ||
                  tlFile_find(path, inFolder.c_str(), nullptr, nullptr) == TLLIB_SUCCESS);
    if (!found) {
        FileOpenParams params;
        std::memset(&params, 0, sizeof params);
        params.openMode = FILEOPEN_MODE_OPEN;
        U16 title = u"Import CAD File";
        U16 filter = u"*.DWG,AutoCAD Drawing File [*.DWG],*.DXF,AutoCAD DXF File [*.DXF],*.dgn,MicroStation Design "
                     u"File [*.dgn],";
        // U16's copy writes no terminator; the zeros from the memset above end these strings. For
        // the same reason the folder is held to MAXFILELENGTH - 1 characters.
        title.copy(params.title, title.size());
        filter.copy(params.filterList, filter.size());
        U16(u"*.dgn").copy(params.defaultName, 5);
        U16(u"*.dgn").copy(params.defaultFilter, 5);
        U16(folder).copy(params.defaultDir, std::min<size_t>(tlTChar_strlen(folder), MAXFILELENGTH - 1));
        if (tlDialog_requestSingleFileExt(path, &params) != TLLIB_SUCCESS || !path[0]) {
            conformDialog_updateDialog();
            featureTable_initialise();
            return TLLIB_ERROR;
        }
    }
    fileImport_setLastImportFile(path);
    // Taken before reading, so that afterImport marks the table that received the features even if
    // the redraw changes the selection.
    int selected = fileImport_selectedId();
    int status = fDesign_readDesignFile(&gSettings, path);
    afterImport(status, selected);
    return status;
}

// ---- cell libraries ------------------------------------------------------------------------------
namespace {
// Everything addCellModel needs, since the traversal hands on a single pointer. The first six
// members are input; count and flags are written by the callback. fDesign_readCellModels fills it
// by position, so a change in the order of members must be made there too.
struct CellModelArgs
{
    DICTIONARY_SETTINGS* settings;
    int parentId;
    bool matchLibrary;
    std::string library;
    int naming;
    bool matchDefinition;
    int count;
    // Starts at 0 and gains the name-from-symbology flag with the first cell under default naming.
    // It then stays set, which holds because the naming is the same for the whole library.
    uint32_t flags;
};

// Called for each model of the library and adds one feature per cell model. It returns 0 whether
// or not the model was a cell; the caller judges success by the count.
int addCellModel(ModelIndexItem* item, DgnFile*, void* userArg)
{
    auto& a = *static_cast<CellModelArgs*>(userArg);
    if (!mdlModelItem_isCell(item))
        return 0;
    FeatureRecordPtr record(feature_allocRecord());
    TLLIB_SYMBOLOGYDIALOG& s = record->settings;
    ELEMENT_SYMBOLOGY& y = s.symbology;
    s.featureType = FEATURE_TYPE_CELL;
    y.isGraphicCell = mdlModelItem_getCellType(item) == 7 ? 0 : 1;
    s.cellTypeToggle = 1;
    y.elmType = ELMTYPE_CellHeader;
    // The feature's name field holds 254 bytes: cut at a whole character.
    std::string name = tlConv_cutNarrowAt(tlConv_toNarrow(mdlModelItem_getName(item)), 254);
    std::string description = tlConv_toNarrow(mdlModelItem_getDescription(item));
    copyText(y.cellName, sizeof y.cellName, name);
    // A cell without a name leaves the name check off, rather than asking for an empty name.
    if (!name.empty()) {
        s.cellNameToggle = 1;
        s.cellNameRegex = 0;
    }
    copyText(s.description, sizeof s.description, description);
    if (a.matchLibrary) {
        s.cellLibraryToggle = 1;
        copyText(y.cellLibrary, sizeof y.cellLibrary, a.library);
    }
    if (a.matchDefinition)
        s.cellChecksumToggle = s.ignoreItemTypes = 1;
    feature_setDefaultOptions(record.get(), false, false, false, true, false, true);
    // The default name is made from the record, so this has to come after its settings are filled.
    // The flag records that the name was derived; names taken from the cell do not get it.
    if (a.naming == FDESIGN_NAME_DEFAULT) {
        featureDefaults_getNameA(record.get(), s.name, false);
        a.flags |= FEATURE_FLAG_NAME_FROM_SYMBOLOGY;
    } else if (a.naming == FDESIGN_NAME_CELL_DESCRIPTION && !description.empty())
        copyText(s.name, sizeof s.name, name + ": " + description);
    else
        copyText(s.name, sizeof s.name, name);
    addBelow(a.settings, a.parentId, record.get(), a.flags);
    ++a.count;
    return 0;
}

// The cells of an older library: elements of type 1.
int readOldLibrary(DICTIONARY_SETTINGS* settings, DgnModelRef* model, int parentId, bool matchLibrary,
                   const std::string& library)
{
    // Walks the file in the same way as fDesign_readDesignFile, but does not look for matching
    // features: each readable cell is added even if a loaded feature already stands for it.
    int count = 0;
    UInt32 next = 0;
    for (UInt32 position = FIRST_POSITION;; position = next) {
        MSElementDescr* descriptor = nullptr;
        if (tlWorkDgn_read(&descriptor, position, nullptr, model, &next) <= 0 || !descriptor)
            break;
        ELEMENT_SYMBOLOGY symbology;
        std::memset(&symbology, 0, sizeof symbology);
        if (descriptor->el.ehdr.type == ELMTYPE_LibraryCell &&
            tlSymb_readFromElement(descriptor, &descriptor->el, position, model, &symbology) == TLLIB_SUCCESS) {
            // The library's own cell type is replaced by the cell header type, the one
            // addCellModel gives its features too.
            symbology.elmType = ELMTYPE_CellHeader;
            FeatureRecordPtr record(feature_allocRecord());
            featureDefine_featureFromSymbology(record.get(), &symbology);
            if (matchLibrary) {
                record->settings.cellLibraryToggle = 1;
                copyText(record->settings.symbology.cellLibrary, sizeof record->settings.symbology.cellLibrary,
                         library);
            }
            // Comes after the library name is set, so that the key-in is built from the complete
            // settings.
            featureKeyin_getKeyinFromDialog(&record->settings, record->settings.keyin);
            addBelow(settings, parentId, record.get(), FEATURE_FLAG_NAME_FROM_SYMBOLOGY);
            ++count;
        }
        mdlElmdscr_freeAll(&descriptor);
        if (next <= position)
            break;
    }
    // A library that opens but yields no cell counts as a failure.
    return count > 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}
}  // namespace

int fDesign_readCellModels(DgnModelRef* model, TLLIB_SYMBOLOGYFEATURE* tree, int parentId, bool matchLibrary,
                           const TChar* path, int naming, bool matchDefinition)
{
    (void)model;
    (void)tree;
    // Works from the path and the global settings, not from the model and tree passed in. The two
    // zeros start the count and the flags.
    CellModelArgs args{&gSettings, parentId, matchLibrary, libraryAttachName(path), naming, matchDefinition, 0, 0};
    // The models are visited one after another during this call, so args may live on the stack,
    // and its count is final on return.
    mdlWorkDgn_traverseModels(path, addCellModel, &args);
    return args.count > 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int fDesign_readCellLibrary(DICTIONARY_SETTINGS* settings, const TChar* path, int parentId, int listRow,
                            bool matchLibrary, int naming, bool matchDefinition)
{
    if (!settings || !path || !*path)
        return TLLIB_ERROR;
    DgnModelRef* model = nullptr;
    int format = 0;
    if (tlWorkDgn_openFile(&model, &format, nullptr, nullptr, path, nullptr, true) != TLLIB_SUCCESS || !model) {
        tlDialog_openMessageBoxV(MSGBOX_INFO, MSGBOX_ICON_Warning,
                                 u"This file is not a valid %s cell library:\n\n '%s'", tlMisc_getMSFormatString(false),
                                 path);
        return TLLIB_ERROR;
    }
    // Formats 2 and 3 hold each cell as a model of its own; other files are scanned element by
    // element. The naming and the definition match apply only to the first kind, while the library
    // match applies to both.
    int status = format == 2 || format == 3
                     ? fDesign_readCellModels(model, settings->featureTableRoot, parentId, matchLibrary, path, naming,
                                              matchDefinition)
                     : readOldLibrary(settings, model, parentId, matchLibrary, libraryAttachName(path));
    // The row comes from the caller, which noted it before the import, so the editor returns to
    // the same place after each library.
    redrawEditor(listRow);
    tlWorkDgn_closeFile(nullptr, model);
    return status;
}

namespace {
// The answer to the question about a library outside $(MS_CELL) that "Do not
// show me again." keeps for the rest of one import.
struct LibraryNameAnswer
{
    bool remembered = false;
    // Means something only while remembered is true.
    bool fullPath = false;
};

// Whether a library outside $(MS_CELL) keeps its full path: the answer
// remembered in this import, else the user's. False when the list is to stop.
bool askFullPath(const TChar* path, const std::string& full, LibraryNameAnswer* answer, bool* fullPath)
{
    if (answer->remembered) {
        *fullPath = answer->fullPath;
        return true;
    }
    int chosen = 0, notAgain = 0;
    // Room for the path plus 800 characters, ample for the fixed text of the question and its
    // terminator.
    std::vector<TChar> message(full.size() + 800);
    tlTChar_sprintf(message.data(),
                    u"The cell library '%s' was not found in the current cell search path defined by $(MS_CELL).\n\n"
                    u"Do you wish to import this cell with the shortened name, assuming these cell libraries will be "
                    u"made available in this workspace (or a different one) later on, or do you wish to save the full "
                    u"path to the cell library as it was imported, so it can work from any machine that can see this "
                    u"full path? ",
                    path);
    // Cancelling returns before anything is remembered and ends the whole list, not just this
    // library.
    if (tlDialogMsgBox_radioOKCancel(&chosen, &notAgain, u"Cell Library Import", message.data(),
                                     u"Import the shortened cell library name only",
                                     u"Import the cell library with the full path", nullptr, nullptr,
                                     u"Do not show me again.", 0) != ACTIONBUTTON_OK)
        return false;
    *fullPath = chosen == 1;
    // Kept only when the box is ticked; otherwise the next library outside the path asks again.
    if (notAgain)
        *answer = {true, *fullPath};
    return true;
}

// The library's name as the feature keeps it: relative to $(MS_CELL), or,
// outside that search path, the shortened or the full path as the user
// chooses. False when the list is to stop; an empty name skips the library.
bool libraryNameForFeature(const TChar* path, LibraryNameAnswer* answer, std::string* name)
{
    *name = libraryAttachName(path);
    std::string full = tlConv_toNarrow(path);
    // A path that comes back unchanged was not shortened against the search path, so it counts as
    // outside, just like a failed lookup.
    bool outside = name->empty() || *name == full;
    if (!outside)
        return true;
    bool fullPath = false;
    // For "D:/lib/trees.cel" the shortened answer gives "trees.cel", the base name with its
    // extension put back, and the other answer keeps the whole path.
    if (!askFullPath(path, full, answer, &fullPath))
        return false;
    *name = fullPath ? full : tlConv_toNarrow(fileName(path)) + std::filesystem::path(full).extension().string();
    return true;
}

// One feature standing for a whole library. False when the list is to stop.
bool addLibraryFeature(const TChar* path, int parentId, bool matchLibrary, int naming, bool matchDefinition,
                       LibraryNameAnswer* answer)
{
    std::string library;
    if (!libraryNameForFeature(path, answer, &library))
        return false;
    if (library.empty())
        return true;
    FeatureRecordPtr record(feature_allocRecord());
    TLLIB_SYMBOLOGYDIALOG& s = record->settings;
    s.featureType = FEATURE_TYPE_CELL;
    uint32_t flags = 0;
    feature_setDefaultOptions(record.get(), false, false, false, true, false, true);
    // The library name is stored below in any case; this toggle alone decides whether it is
    // checked.
    if (matchLibrary)
        s.cellLibraryToggle = 1;
    if (matchDefinition)
        s.cellChecksumToggle = s.ignoreItemTypes = 1;
    s.chooseCellMode = 2;
    copyText(s.symbology.cellLibrary, sizeof s.symbology.cellLibrary, library);
    // Only the library's base name is used here. Otherwise the name is made from the record, which
    // is why the library is stored in it first.
    if (naming == FDESIGN_NAME_CELL)
        copyText(s.name, sizeof s.name, tlConv_toNarrow(fileName(path)));
    else {
        featureDefaults_getNameA(record.get(), s.name, false);
        flags = FEATURE_FLAG_NAME_FROM_SYMBOLOGY;
    }
    featureKeyin_getKeyinFromDialog(&s, s.keyin);
    addBelow(&gSettings, parentId, record.get(), flags);
    fileImport_setModifiedBySelection(parentId);
    return true;
}

// Falls back from MS_CELL to the folder of the active cell library, and to an empty string when
// neither is available.
U16 cellLibraryFolder()
{
    TChar folder[1024] = {};
    if (tlConfig_getString(u"MS_CELL", folder, 1023) == 0 && folder[0])
        return folder;
    TChar active[1024] = {};
    if (tlCell_getActiveLibrary(active) == TLLIB_SUCCESS)
        tlFile_getParentDir(folder, active, true);
    return folder;
}

// The capacity is in characters, not bytes. Longer text is cut so that the terminator still fits.
void setParam(WChar* field, size_t capacity, const U16& text)
{
    size_t n = std::min(text.size(), capacity - 1);
    text.copy(field, n);
    field[n] = 0;
}

// A null list gives an empty result. The strings are copied, so the result outlives the list,
// which chooseFiles destroys straight afterwards.
std::vector<U16> members(StringList* list)
{
    std::vector<U16> out;
    for (int i = 0; list && i < mdlStringList_size(list); ++i) {
        const WChar* text = nullptr;
        if (mdlStringList_getMember(&text, nullptr, list, i) == SUCCESS && text)
            out.emplace_back(text);
    }
    return out;
}

// The libraries chosen in the host's multiple-file dialog; empty after a cancel.
std::vector<U16> chooseFiles(const U16& title, const U16& listTitle, const U16& filter, const U16& folder)
{
    FileOpenParams params;
    std::memset(&params, 0, sizeof params);
    params.openMode = FILEOPEN_MODE_OPEN;
    setParam(params.title, FILEOPEN_TITLE_LENGTH, title);
    setParam(params.filterList, FILEOPEN_FILTERLIST_LENGTH, filter);
    // The default is the filter's first pattern: "*.dgnlib,MicroStation ..." gives "*.dgnlib".
    // "*.cel" has no comma, so find returns npos and the whole text is taken.
    setParam(params.defaultFilter, MAXFILELENGTH, filter.substr(0, filter.find(u',')));
    setParam(params.defaultDir, MAXFILELENGTH, folder);
    int action = 0;
    StringList* files = nullptr;
    std::vector<U16> chosen;
    if (mdlDialog_fileOpenMultiple(&action, &files, &params, listTitle.c_str()) == SUCCESS && action == ACTIONBUTTON_OK)
        chosen = members(files);
    // The list may exist even after a cancel, so it is released whatever the action was.
    if (files)
        mdlStringList_destroy(files);
    return chosen;
}
}  // namespace

int fDesign_importCellLibraries(const TChar* argument)
{
    if (!fileImport_mayImport() || dialog_checkIfReadOnly())
        return TLLIB_ERROR;
    int selected = fileImport_selectedId();
    int row = selectedRow();
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    // A library named by the argument is read without any questions: one feature per cell, default
    // names, no match on the library. If it is not found or yields no cell, the dialogs below take
    // over.
    if (argument && *argument && tlFile_find(path, argument, nullptr, nullptr) == TLLIB_SUCCESS &&
        fDesign_readCellLibrary(&gSettings, path, selected, row, false, FDESIGN_NAME_DEFAULT, false) == TLLIB_SUCCESS) {
        fileImport_setLastImportFile(path);
        afterImport(TLLIB_SUCCESS, selected);
        return TLLIB_SUCCESS;
    }
    std::vector<U16> libraries =
        chooseFiles(u"Import MicroStation Cell Library", u"Cell Libraries", u"*.cel", cellLibraryFolder());
    if (libraries.empty())
        return TLLIB_ERROR;
    // perLibrary counts the choices from 0, so 1 is "One feature per library"; matchLibrary
    // belongs to the tick box.
    int perLibrary = 1, matchLibrary = 1;
    if (tlDialogMsgBox_radioOKCancel(&perLibrary, &matchLibrary, u"Cell Import Options",
                                     u"Cells libraries can be imported either one feature for each cell, or one "
                                     u"feature for each library.\n\nPlease choose your preferred method.",
                                     u"One feature per cell", u"One feature per library", nullptr, nullptr,
                                     u"Match on library name", 0) != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    // The chosen button's index is passed on as the FDESIGN_NAME_ value, so the order of the
    // buttons in both questions has to agree with those constants.
    int naming = 0, matchDefinition = 0;
    bool byLibrary = perLibrary == 1;
    int namingAnswer = byLibrary ? tlDialogMsgBox_radioOKCancel(
                                       &naming, &matchDefinition, u"Feature Naming Options",
                                       u"Feature names for each cell library can use the default naming convention, "
                                       u"or just the cell library name. Please choose your preferred naming method:",
                                       u"Default Naming Convention", u"Cell Library Name Only", nullptr, nullptr,
                                       u"Match on Cell Library Definition", 0)
                                 : tlDialogMsgBox_radioOKCancel(
                                       &naming, &matchDefinition, u"Feature Naming Options",
                                       u"Feature names for each cell can use the default naming convention, the cell "
                                       u"name, or a combination of the cell name and description. Please choose your "
                                       u"preferred naming method:",
                                       u"Default Naming Convention", u"Cell Name Only", u"Cell Name : Cell Description",
                                       nullptr, u"Match on Cell Library Definition", 0);
    if (namingAnswer != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    // Becomes success as soon as one library has been imported; a later failure does not take that
    // back.
    int status = TLLIB_ERROR;
    // Shared by all the libraries of this call, so a remembered answer lasts for this import and
    // is forgotten with it.
    LibraryNameAnswer answer;
    for (const U16& library : libraries) {
        fileImport_setLastImportFile(library.c_str());
        if (byLibrary) {
            // A cancelled question stops the remaining libraries, but features already added stay.
            // In the other mode, a library that cannot be read is passed over and the loop goes
            // on.
            if (!addLibraryFeature(library.c_str(), selected, matchLibrary != 0, naming, matchDefinition != 0, &answer))
                break;
            status = TLLIB_SUCCESS;
        } else if (fDesign_readCellLibrary(&gSettings, library.c_str(), selected, row, matchLibrary != 0, naming,
                                           matchDefinition != 0) == TLLIB_SUCCESS)
            status = TLLIB_SUCCESS;
    }
    afterImport(status, selected);
    return status;
}

// ---- DGN libraries ------------------------------------------------------------------------------------
namespace {
// One level's settings into the record (cleared first); false when its name
// cannot be read.
bool readLevel(TLLIB_SYMBOLOGYFEATURE* record, LevelId id, DgnModelRef* model, const IMPORT_DIALOG_SETTINGS& options,
               uint32_t* flags)
{
    TLLIB_SYMBOLOGYDIALOG& s = record->settings;
    // The caller uses one record for all the levels, so without this a level would inherit
    // toggles, names or descriptions from the one before it.
    std::memset(&s, 0, sizeof s);
    TChar name[512] = {}, description[512] = {};
    if (tlLevel_getNameFromId(name, id, model, false, false) != TLLIB_SUCCESS || !name[0])
        return false;
    copyText(s.symbology.levelName, sizeof s.symbology.levelName, tlConv_toNarrow(name));
    s.levelToggle = 1;
    s.featureType = options.dgnlib.iDefaultFeatureType;
    // The level stands for elements of its feature's default element type,
    // so that a feature already made for it (whose type mask holds that
    // type) matches it.
    s.symbology.elmType = static_cast<uint32_t>(featureDefaults_getElmTypeFromFeatureType(s.featureType));
    *flags = FEATURE_FLAG_SELECTED | (options.dgnlib.iDefaultFeatureName ? 0 : FEATURE_FLAG_NAME_FROM_SYMBOLOGY);
    // iDefaultFeatureName decides the name: 0 leaves it empty to be derived from the symbology, 1
    // takes the level's name, and 2 prefers the description.
    if (options.dgnlib.iDefaultFeatureName)
        copyText(s.name, sizeof s.name, tlConv_toNarrow(name));
    tlLevel_getDescriptionFromId(description, id, model, false, false);
    // Level "A-WALL" described as "Walls" is named "A-WALL" with the description "Walls" under
    // setting 1, and named "Walls" without a description under setting 2. A description that is
    // empty or equals the name is ignored, so under 2 the level's name stays.
    bool describedName =
        options.dgnlib.iDefaultFeatureName == 2 && description[0] && tlTChar_strcmp(description, name) != 0;
    if (describedName)
        copyText(s.name, sizeof s.name, tlConv_toNarrow(description));
    else if (description[0] && tlTChar_strcmp(description, name) != 0)
        copyText(s.description, sizeof s.description, tlConv_toNarrow(description));
    // A ByLevel colour, like the weight below, is stored with all bits set. When an option is off,
    // its toggle stays 0 from the clearing above, and the feature does not check that property.
    if (options.dgnlib.biByLevelColour) {
        s.symbology.colour = static_cast<uint32_t>(-1);
        s.colourToggle = 1;
    }
    if (options.dgnlib.biByLevelStyle) {
        TChar style[128] = {};
        tlSymb_getStyleAsStringExt(style, u"ByLevel", true, model, id);
        copyText(s.symbology.lineStyle, sizeof s.symbology.lineStyle, tlConv_toNarrow(style));
        s.lineStyleToggle = 1;
    }
    if (options.dgnlib.biByLevelWeight) {
        s.symbology.weight = static_cast<uint32_t>(-1);
        s.weightToggle = 1;
    }
    return true;
}
}  // namespace

int fDesign_readDgnLibraryLevels(const TChar*, const TChar* path, int, va_list arguments)
{
    // The extra arguments must come in exactly this order and with these types: settings, parent
    // id, options. Nothing checks this, so any change here has to be made in the callers too.
    // Reading from a copy leaves the caller's own list unconsumed.
    va_list args;
    va_copy(args, arguments);
    auto* settings = va_arg(args, DICTIONARY_SETTINGS*);
    int parentId = va_arg(args, int);
    auto* options = va_arg(args, IMPORT_DIALOG_SETTINGS*);
    va_end(args);
    if (!settings || !options || !path)
        return TLLIB_ERROR;
    DgnModelRef* model = nullptr;
    int status = tlWorkDgn_openFile(&model, nullptr, nullptr, nullptr, path, nullptr, true);
    // An error from opening is passed on unchanged; success without a model becomes TLLIB_ERROR.
    if (status != TLLIB_SUCCESS || !model)
        return status != TLLIB_SUCCESS ? status : TLLIB_ERROR;
    FeatureRecordPtr groupRecord(feature_allocRecord());
    // The group's name field holds 254 bytes: cut at a whole character.
    copyText(groupRecord->settings.name, 255, tlConv_cutNarrowAt(tlConv_toNarrow(fileName(path)), 254));
    // Each library gets its own open group below the parent, named after the file. It is added
    // before the levels are looked at, so it remains even when none of them is new.
    TLLIB_SYMBOLOGYFEATURE* group =
        addBelow(settings, parentId, groupRecord.get(), FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN);
    LevelIterator* iterator = nullptr;
    mdlLevelIterator_create(&iterator, model);
    // One record serves all the levels; readLevel clears its settings each time.
    FeatureRecordPtr record(feature_allocRecord());
    // Testing the group here rather than returning early means that the iterator and the file are
    // still closed when the group could not be added.
    for (LevelId id = mdlLevelIterator_getFirst(iterator); group && id != LEVEL_NULL_ID;
         id = mdlLevelIterator_getNext(iterator)) {
        uint32_t flags = 0;
        // Levels without a readable name and levels that a loaded feature already covers are
        // passed over. Both tests come before unscale, since the match expects the symbology at
        // the drawing's scale.
        if (!readLevel(record.get(), id, model, *options, &flags) ||
            findMatchingFeature(settings->featureTableRoot, &record->settings.symbology, model))
            continue;
        unscale(&record->settings.symbology);
        feature_setDefaultOptions(record.get(), false, false, false, true, false, true);
        feature_addNewUnderFeature(settings->featureTableRoot, &record->settings, group, flags);
        featureTable_addListIds(settings->featureTableRoot);
    }
    mdlLevelIterator_free(&iterator);
    tlWorkDgn_closeFile(nullptr, model);
    return TLLIB_SUCCESS;
}

// Turns a plain argument list into the va_list that fDesign_readDgnLibraryLevels takes; the
// arguments after memberIndex are those it expects.
int fDesign_readDgnLibraryLevelsV(const TChar* ignored, const TChar* path, int memberIndex, ...)
{
    va_list args;
    va_start(args, memberIndex);
    int status = fDesign_readDgnLibraryLevels(ignored, path, memberIndex, args);
    va_end(args);
    return status;
}

namespace {
// The members of MS_DGNLIBLIST that exist.
std::vector<U16> activeDgnLibraries()
{
    TChar value[4096] = {};
    std::vector<U16> out;
    if (tlConfig_getString(u"MS_DGNLIBLIST", value, 4095) != 0)
        return out;
    U16 list(value);
    // The condition allows start to equal the size, so a list ending in ";" yields one last empty
    // member, which the test below drops.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find_first_of(u";", start);
        U16 member = list.substr(start, end == U16::npos ? U16::npos : end - start);
        std::error_code error;
        // With the error code, exists does not throw for a path it cannot examine; such a member
        // is simply left out.
        if (!member.empty() && std::filesystem::exists(tlConv_toNarrow(member), error))
            out.push_back(member);
        if (end == U16::npos)
            break;
        start = end + 1;
    }
    return out;
}

// The DGN libraries to import; empty after a cancel.
std::vector<U16> chooseDgnLibraries(const TChar* argument)
{
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    // An argument that can be found skips all the questions.
    if (argument && *argument && tlFile_find(path, argument, nullptr, nullptr) == TLLIB_SUCCESS)
        return {path};
    // The index of the chosen button: 0 browses for one file, 1 for several, and 2 picks from the
    // active libraries.
    int how = 0;
    if (tlDialogMsgBox_radioOKCancel(
            &how, nullptr, u"Import DGNLIB File Options", u"Select how you wish to define the DGNLIB files to import",
            u"Browse for one DGNLIB file", u"Select multiple DGNLIB files",
            u"Select one or more of the active DGNLIB files", nullptr, nullptr, 0) != ACTIONBUTTON_OK)
        return {};
    std::vector<U16> active = activeDgnLibraries();
    U16 folder;
    // The dialogs start in the folder of the first active library; without one the folder stays
    // empty.
    if (!active.empty()) {
        TChar parent[1024] = {};
        tlFile_getParentDir(parent, active.front().c_str(), true);
        folder = parent;
    }
    const U16 filter = u"*.dgnlib,MicroStation DGN Library File [*.dgnlib],*.dgn,MicroStation Design File [*.dgn],";
    if (how == 1)
        return chooseFiles(u"Import DGNLIB Files", u"DGNLIB Files", filter, folder);
    if (how == 2) {
        TChar* selection = nullptr;
        ListModel* model = mdlListModel_create(1);
        for (const U16& member : active) {
            ListRow* row = mdlListRow_create(model);
            mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), member.c_str(), true);
            mdlListModel_addRow(model, row);
        }
        std::vector<U16> chosen;
        if (tlDialogMsgBox_listBoxSelectOKCancel(&selection, u";", u"\"", model, nullptr,
                                                 u"Select the DGNLIB files you wish to import\n\nNote: multiple items "
                                                 u"can be selected by holding <SHIFT> or <CTRL>.",
                                                 u"Select DGNLIB Files", nullptr, u"Full Path", nullptr, 0, false,
                                                 nullptr, 0, 0) == ACTIONBUTTON_OK &&
            selection) {
            U16 text(selection);
            // The selection comes back as one text with ";" between the entries and quotes around
            // them. "a.dgnlib";"b.dgnlib" is split at the semicolon, and the quotes are removed
            // from each part.
            for (size_t start = 0; start <= text.size();) {
                size_t end = text.find(u';', start);
                U16 member = text.substr(start, end == U16::npos ? U16::npos : end - start);
                member.erase(std::remove(member.begin(), member.end(), u'"'), member.end());
                if (!member.empty())
                    chosen.push_back(member);
                if (end == U16::npos)
                    break;
                start = end + 1;
            }
        }
        // The list model and the returned text are released after a cancel as well as after a
        // choice.
        if (model)
            mdlListModel_destroy(model, true);
        tlStringDynamic_free(&selection);
        return chosen;
    }
    FileOpenParams params;
    std::memset(&params, 0, sizeof params);
    params.openMode = FILEOPEN_MODE_OPEN;
    setParam(params.title, FILEOPEN_TITLE_LENGTH, u"Import DGNLIB File");
    setParam(params.filterList, FILEOPEN_FILTERLIST_LENGTH, filter);
    setParam(params.defaultFilter, MAXFILELENGTH, u"*.dgnlib");
    // Proposes the first active library as the file, or the bare pattern when there is none.
    setParam(params.defaultName, MAXFILELENGTH, active.empty() ? U16(u"*.dgnlib") : active.front());
    setParam(params.defaultDir, MAXFILELENGTH, folder);
    if (tlDialog_requestSingleFileExt(path, &params) != TLLIB_SUCCESS || !path[0])
        return {};
    return {path};
}
}  // namespace

int fDesign_importDgnLibraries(const TChar* argument)
{
    if (!fileImport_mayImport() || dialog_checkIfReadOnly())
        return TLLIB_ERROR;
    std::vector<U16> libraries = chooseDgnLibraries(argument);
    if (libraries.empty())
        return TLLIB_ERROR;
    int action = 0;
    // Opened after the files are chosen and before anything is read: the import options are taken
    // from gSettings.dialog.importDialog in the loop below, and a cancel here leaves the tables
    // untouched.
    if (mdlDialog_openModal(&action, nullptr, FILEHOOKS_DGNLIB_DIALOG) != SUCCESS || action != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    // Read once, so that the groups of all the libraries go under the same parent.
    int selected = fileImport_selectedId();
    int status = TLLIB_SUCCESS;
    // Stops at the first library that fails, unlike the loop over cell libraries; groups added
    // before it stay.
    for (size_t i = 0; i < libraries.size() && status == TLLIB_SUCCESS; ++i) {
        fileImport_setLastImportFile(libraries[i].c_str());
        // The last three arguments are read back through the va_list, so their order and exact
        // types matter: the settings pointer, an int and the options pointer.
        status = fDesign_readDgnLibraryLevelsV(nullptr, libraries[i].c_str(), static_cast<int>(i), &gSettings, selected,
                                               &gSettings.dialog.importDialog);
    }
    // readLevel flags each new feature as selected; the selection is cleared once all the
    // libraries have been read.
    if (status == TLLIB_SUCCESS)
        featureListBox_clearSelections(gSettings.featureTableRoot);
    afterImport(status, selected);
    return status;
}
