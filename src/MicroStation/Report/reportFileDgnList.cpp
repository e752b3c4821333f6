// reportFile (design-file list): master and reference rows of the report's
// design-file list, adding files and folders, counting, removing and
// renumbering rows, and the missing-references text.
#include "reportFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dialog.h"
#include "dlmSystem.h"
#include "errorMsg.h"
#include "mainSettings.h"
#include "mdlColorPal.h"
#include "mdlModelItem.h"
#include "mdlModelRef.h"
#include "mdlRefFile.h"
#include "mdlStringList.h"
#include "mdlWorkDgn.h"
#include "msListModel.h"
#include "report.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlListModel.h"
#include "tlListObject.h"
#include "tlRefFile.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlTCharPath.h"
#include "toolsDrawingScale.h"

namespace {

using Text = std::u16string;

// Numbers of the info fields. They are kept on the first member of a row (2k); the second member
// (2k + 1) carries only the level string.
constexpr int kIcon = 2, kColour = 1, kIndent = 3, kMaster = 4, kId = 5, kId2 = 6;

// Lives for the whole process, because the missing references arrive one call at a time and each
// call has to know which parent the previous one named.
struct State
{
    Text lastParent;  // the last parent named in a missing-references text
};
State& state()
{
    static State s;
    return s;
}

// Takes a row and turns it into the row's first member. The value starts as 0, so that is what the
// caller gets when the read stores nothing.
Int64 field(StringList* list, int row, int index)
{
    Int64 value = 0;
    mdlStringList_getInfoFieldInt64(&value, list, 2 * row, index);
    return value;
}

void setField(StringList* list, int row, int index, Int64 value)
{
    mdlStringList_setInfoFieldInt64(list, 2 * row, index, value);
}

// A member's text in the list (not copied: the rows are compared often), ""
// when there is none.
const WChar* member(StringList* list, int index)
{
    // Unlike field(), this takes a member index: 2k for the display name, 2k + 1 for the level
    // string. The pointer leads into the list, so it must be used before the list is changed.
    const WChar* text = nullptr;
    Int64* info = nullptr;
    if (mdlStringList_getMember(&text, &info, list, index) != SUCCESS || !text)
        return u"";
    return text;
}

// The icon alone tells master rows from reference rows. A row just inserted counts as a reference
// until its icon is set.
bool isMaster(StringList* list, int row) { return field(list, row, kIcon) == REPORTLIST_MASTER_ICON; }

// Inserts an empty row before row position (at the end for the row count).
int insertRow(StringList* list, int position)
{
    int index = 0;
    // Both members go in with one call, which keeps the rule that row k is the members 2k and 2k +
    // 1. Rows from the position on move down by one, and the master indexes stored in kMaster are
    // not adjusted here; reportFile_fixStringListRows does that.
    if (mdlStringList_insertMember(&index, list, 2 * position, 2) != SUCCESS)
        return -1;
    return position;
}

// Later rows move up by one, so loops that delete run from the last row to the first, and the
// stored master indexes need renumbering afterwards.
void deleteRow(StringList* list, int row) { mdlStringList_deleteMember(list, 2 * row, 2); }

// The level string of a new row: the conform settings' levels by their
// default mode for the active model (the levels as they stand when that
// fails).
Text defaultLevels(int length)
{
    const CONFORM_DIALOG_SETTINGS& conform = gSettings.dialog.conform;
    Text levels = tlConv_fromNarrowField(conform.cLevelDescrA, sizeof conform.cLevelDescrA);
    // length does not count the terminator, hence the extra unit.
    std::vector<TChar> out(static_cast<size_t>(length) + 1);
    // Works on the active model. During a search for references that is the master just opened, so
    // the design must be open before a row's levels are built.
    if (dialog_levelStringSetByMode(mdlModelRef_getActive(), out.data(), conform.iDefaultLevelMode, levels.c_str(),
                                    length, nullptr, nullptr) == TLLIB_SUCCESS)
        return Text(out.data());
    return Text(levels.data());
}

// The colour field stores the address of a palette descriptor as an integer, so it means something
// only while that palette keeps the descriptor. It is 0 without a palette or entry.
Int64 paletteEntry(int index)
{
    ColorDescr* descr = nullptr;
    if (gSettings.colourPalette && mdlColorPal_getColorDescr(&descr, gSettings.colourPalette, index) == SUCCESS)
        return reinterpret_cast<Int64>(descr);
    return 0;
}

// A buffer for the display name "file, model" of a listed design: paths
// have no length limit here.
std::vector<TChar> displayNameBuffer(const TChar* file, const TChar* model)
{
    // The eight extra units cover the ", " and the terminator: 20 units of file and 7 of model
    // need 30 and get 35.
    return std::vector<TChar>(tlTChar_strlen(file) + (model ? tlTChar_strlen(model) : 0) + 8, 0);
}

bool isCadFile(const TChar* path, int* kind, int* version)
{
    bool is3D = false;
    return tlFile_getCADFileType(path, kind, version, &is3D) == TLLIB_SUCCESS;
}

// The format must hold exactly one %s, for the file.
void logFileWarning(const TChar* format, const TChar* file)
{
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, 1, format, file);
}

// Travels through the model traversal as its user argument: the mode goes in, the chosen names
// come out in the order of the file's model index.
struct ModelChoice
{
    int mode;
    std::vector<Text> names;
};

// The traversal modes: which models of the index a mode adds. Types 0, 1 and
// 3 are supported, 2 never.
int chooseModel(ModelIndexItem* item, DgnFile*, void* userArg)
{
    ModelChoice& choice = *static_cast<ModelChoice*>(userArg);
    int type = mdlModelItem_getType(item);
    bool supported = type >= 0 && type != REPORTLIST_UNSUPPORTED_MODEL_TYPE && type <= 3;
    // Modes 1 and 5 choose alike here; the border sheet condition of mode 5 is applied later, in
    // insertCadFile. Mode 4 takes types 1 and 3. A mode not listed, such as 0 or 2, chooses
    // nothing. Cells are turned away afterwards, whatever their type.
    bool wanted =
        supported && (choice.mode == 1 || choice.mode == 5 || (choice.mode == 3 && type == 0) ||
                      (choice.mode == 4 && type != 0) || (choice.mode == 7 && mdlModelItem_getTraversalFlag(item)));
    if (wanted && !mdlModelItem_isCell(item))
        choice.names.push_back(mdlModelItem_getName(item));
    return 0;
}

// "Default" means the first supported model in index order that is no cell, found by traversing
// with mode 1. The result is empty when there is none.
Text defaultModelName(const TChar* file)
{
    ModelChoice all{1, {}};
    mdlWorkDgn_traverseModels(file, chooseModel, &all);
    return all.names.empty() ? Text() : all.names.front();
}

Text cellString(ListModel* models, int row, int column)
{
    const WChar* text = nullptr;
    ListCell* cell = mdlListModel_getCellAtIndexes(models, row, column);
    if (!cell)
        return {};
    // A cell can give a string value successfully and still be empty, so the display text is tried
    // in that case as well as after a failed read.
    if ((mdlListCell_getStringValue(cell, &text) != SUCCESS || !text || !*text) &&
        mdlListCell_getDisplayText(cell, &text) != SUCCESS)
        return {};
    return text ? Text(text) : Text();
}

// A model name of the selection text: without surrounding blanks and
// quotes.
Text trimmedName(Text name)
{
    // Handles the pieces of the models box's selection, which still carry their quotes: "Model A"
    // with quotes gives Model A. A piece of blanks and quotes alone gives an empty name, which the
    // caller drops.
    size_t start = name.find_first_not_of(u" \"");
    size_t end = name.find_last_not_of(u" \"");
    return start == Text::npos ? Text() : name.substr(start, end - start + 1);
}

// The icon the list of a file's models gives design models (type 0); every
// other type has another icon.
constexpr int kDesignModelIcon = -78;

// Whether the models box proposes a row, by _TRELVAMOND_REPORT_AUTOGETMODELS
// (its sign only says whether it also sets the mode): 1 every model, 2 the
// active model, 3 the design models, 4 the models of any other type, else
// the default model (the first row).
bool proposedModel(ListModel* models, int row, int proposal, const Text& name, const TChar* active)
{
    int icon = 0;
    UInt32 iconType = 0;
    ListCell* typeCell = mdlListModel_getCellAtIndexes(models, row, 0);
    // A missing cell or unreadable icon counts as not a design model, so choice 4 proposes such a
    // row and choice 3 does not.
    bool design = typeCell && mdlListCell_getIcon(typeCell, &iconType, &icon) == SUCCESS && icon == kDesignModelIcon;
    switch (std::abs(proposal)) {
    case 1: return true;
    case 2: return name == active;
    case 3: return design;
    case 4: return !design;
    default: return row == 0;
    }
}

// The models box: the models that the user chooses among the file's models,
// the proposed ones selected; a file with one model gives it without a box.
// *findRefs: the box's "Find all reference models" toggle.
std::vector<Text> chooseInModelsBox(const TChar* file, bool* findRefs)
{
    // The list has three columns: type icon, model name and description. An empty result means no
    // model was found or the box was cancelled; insertCadFile then adds no row and still succeeds.
    std::vector<Text> chosen;
    ListModel* models = tlListObject_create(3, 0);
    tlListModel_getModelsFromDgn(models, file);
    int rows = mdlListModel_getRowCount(models);
    if (rows == 1)
        chosen.push_back(cellString(models, 0, 1));
    if (rows > 1) {
        int proposal = 0;
        tlConfig_getInteger(u"_TRELVAMOND_REPORT_AUTOGETMODELS", &proposal);
        TChar active[512] = {};
        mdlModelRef_getModelName(mdlModelRef_getActive(), active, 512);
        TChar* selection = nullptr;
        for (int row = 0; row < rows; ++row) {
            Text name = cellString(models, row, 1);
            // Builds the preselection as "A","B", the same form in which the box returns the
            // choice. The quotes keep a comma inside a model name from splitting it.
            if (proposedModel(models, row, proposal, name, active))
                tlStringDynamic_addV(&selection, selection ? u",\"%s\"" : u"\"%s\"", name.c_str());
        }
        // When references are found automatically the toggle is not offered, and *findRefs becomes
        // false, so insertCadFile does not search for them itself.
        bool autoRefs = gSettings.config.bReportAutoGetRefs != 0;
        int toggle = gSettings.dialog.report.iAutoAddAllRefsToggle;
        const int widths[] = {30, 120, 240};
        int answer = tlDialogMsgBox_listBoxSelectOKCancel(
            &selection, u",", u"\"", models, autoRefs ? nullptr : &toggle,
            u"Select the required master models to report on.\n\nNote: multiple items can be selected by holding "
            u"<SHIFT> or <CTRL>.",
            u"Reporting: Models", nullptr, u"Type,Model Name,Description",
            autoRefs ? nullptr : u"Find all reference models", LISTATTR_EXTENDEDSELECT, false, widths, 1, 0);
        // Stored before the answer is looked at, so the toggle is remembered after a cancel too.
        gSettings.dialog.report.iAutoAddAllRefsToggle = toggle;
        *findRefs = !autoRefs && toggle;
        if (answer == ACTIONBUTTON_OK && selection) {
            Text list = selection;
            Text name;
            bool quoted = false;
            // The comma appended to the list ends the last name, which has none of its own. Commas
            // inside quotes belong to the name: "A,1","B" gives A,1 and B.
            for (TChar c : list + u",") {
                if (c == u'"')
                    quoted = !quoted;
                if (c == u',' && !quoted) {
                    if (!trimmedName(name).empty())
                        chosen.push_back(trimmedName(name));
                    name.clear();
                } else
                    name += c;
            }
        }
        tlStringDynamic_free(&selection);
    }
    // The names were copied as texts, so the list can be destroyed before they are returned.
    mdlListModel_destroy(models, true);
    return chosen;
}

// Inserts the rows of a CAD file whose kind and version were read (each read
// opens the file, so callers that checked it pass what they read).
int insertCadFile(StringList* list, const TChar* file, const TChar* model, const TChar* levels, int mode, int* counter,
                  TChar** missingOut, int kind, int version)
{
    // blocked is true only when this call switched the prompts off. A block that was already on is
    // left alone here and at the end, so calls inside a wider block do not lift it early.
    bool blocked = !report_blockMSPrompts(2) && (report_blockMSPrompts(1), true);
    // Reset at the end of the function together with the prompt block. A return added in between
    // would leave both switched on.
    gSettings.dialog.report.bGenerating = 1;
    int status = TLLIB_SUCCESS;
    // The version 7 cases come first because their kind 1 would also match the general branch
    // below. Such a file gets one master row with its first supported model, whatever the mode.
    if (version == 7 && kind == 4)
        logFileWarning(u"WARNING: MicroStation Version 7 cell libraries are not supported by this tool. The following "
                       u"file will be skipped:\n\n '%s'",
                       file);
    else if (version == 7 && kind == 1)
        status =
            reportFile_insertDgnFileByDgnAndModel(list, file, defaultModelName(file).c_str(), levels, nullptr, counter);
    else if (kind >= 1 && kind <= 3) {
        ModelChoice choice{mode, {}};
        // These modes choose by traversing the model index. The others take the models box, the
        // given model or the default one.
        bool traversal = mode == 1 || mode == 3 || mode == 4 || mode == 5 || mode == 7;
        bool findRefs = false;
        if (traversal)
            mdlWorkDgn_traverseModels(file, chooseModel, &choice);
        // Fixed before the fallback below can add names. When mode 5 finds no model of its own,
        // the models chosen instead are inserted as ordinary masters without the border sheet
        // condition.
        bool borderSheetsOnly = mode == 5 && !choice.names.empty();
        // Also the fallback of a traversal that chose nothing. Mode 3 on a file without design
        // models opens the box with graphics; in batch it takes the given model or, without one,
        // the first supported model of the file.
        if ((traversal && choice.names.empty()) || ((mode == 0 || mode == 6) && gSettings.bGraphicsMode)) {
            // The models box, also when a traversal mode found no model.
            if (gSettings.bGraphicsMode)
                choice.names = chooseInModelsBox(file, &findRefs);
            else
                choice.names.push_back(model && *model ? Text(model) : defaultModelName(file));
        } else if (!traversal) {
            // Modes 0 and 6 reach this branch only in batch. The error is logged, yet the file
            // still gets its named or default model. Mode 2 and unknown modes take the same model
            // without a message.
            if ((mode == 0 || mode == 6) && !gSettings.bGraphicsMode)
                errorMsg_logMessageV(
                    MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                    u"ERROR: The setting for 'AddAllModels' can not be set to %d when running in Batch "
                    u"mode. This option requires user input, which is not available when run in "
                    u"Batch. Please choose a different setting for this variable in the Report Job "
                    u"File before continuing.",
                    mode);
            choice.names.push_back(model && *model ? Text(model) : defaultModelName(file));
        }
        // Without a caller's text the references missing from this file
        // are shown at once; with one they are collected for one warning.
        TChar* ownMissing = nullptr;
        TChar** missing = missingOut ? missingOut : &ownMissing;
        for (const Text& name : choice.names) {
            int row = -1;
            // Inserting a listed design succeeds without adding a row, so only a grown row count
            // shows that the master is new. The border sheet check below depends on this: without
            // it, a master that was already in the list could be removed.
            int before = reportFile_rowCount(list);
            status = reportFile_insertDgnFileByDgnAndModel(list, file, name.c_str(), levels, &row, counter);
            if (status != TLLIB_SUCCESS)
                break;
            // The insertion has already counted the row, so the count is taken back when the check
            // removes it. status keeps the success of the insertion, and the loop goes on to the
            // next model.
            if (borderSheetsOnly && reportFile_rowCount(list) > before) {
                // The model stays only when one of its references is a
                // border sheet: its references are found at once.
                if (reportFile_keepBorderSheetMaster(list, row, gSettings.config.iReportRefsNestLevel, missing) !=
                        TLLIB_SUCCESS &&
                    counter)
                    --*counter;
            } else if (findRefs) {
                // No counter is passed, because the caller's counts master rows. The search then
                // counts from 0 and places the references directly under the master.
                reportFile_getRefsByDgnAndModel(list, file, name.c_str(), row, gSettings.config.iReportRefsNestLevel,
                                                nullptr, nullptr, missing);
            }
        }
        // When the caller collects the missing references, ownMissing stays null and both calls
        // have nothing to do.
        reportFile_showMissingReferences(ownMissing);
        tlStringDynamic_free(&ownMissing);
    } else
        logFileWarning(u"WARNING: Unknown file format. This file will be skipped:\n\n '%s'", file);
    if (blocked)
        report_blockMSPrompts(0);
    gSettings.dialog.report.bGenerating = 0;
    return status;
}

// Declared ahead because addOne and addFolder call each other.
int addFolder(StringList* list, const std::filesystem::path& folder, const TChar* levels,
              std::set<std::pair<dev_t, ino_t>>& visited, TChar** missing);

int addOne(StringList* list, const std::filesystem::path& path, const TChar* levels,
           std::set<std::pair<dev_t, ino_t>>& visited, TChar** missing)
{
    std::error_code error;
    // The matches of a pattern can be folders, which are walked like a folder given directly. With
    // the error code, a path that cannot be examined counts as not a folder instead of throwing.
    if (std::filesystem::is_directory(path, error))
        return addFolder(list, path, levels, visited, missing);
    Text file = tlTCharPath_toText(path);
    int kind = 0, version = 0;
    if (!isCadFile(file.c_str(), &kind, &version))
        return TLLIB_SUCCESS;  // not a CAD file: passed over silently
    // A found file's path is taken whole (a ", " in its name is no model).
    return insertCadFile(list, file.c_str(), nullptr, levels, gSettings.dialog.report.iAddAllModels, nullptr, missing,
                         kind, version);
}

int addFolder(StringList* list, const std::filesystem::path& folder, const TChar* levels,
              std::set<std::pair<dev_t, ino_t>>& visited, TChar** missing)
{
    struct stat info;
    // Device and inode identify a folder under whatever path it was reached, and they are recorded
    // before going deeper. A link in a sub-folder that leads back to its parent finds the parent's
    // pair already there and ends the recursion. A folder that stat cannot read is passed over as
    // well.
    if (::stat(folder.c_str(), &info) != 0 || !visited.insert({info.st_dev, info.st_ino}).second)
        return TLLIB_SUCCESS;  // a folder met again through a link is not walked twice
    std::vector<std::filesystem::path> folders, files;
    std::error_code error;
    // An unreadable folder gives an iterator already at its end, so nothing is added for it and
    // the walk goes on.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        (entry.is_directory(error) ? folders : files).push_back(entry.path());
    // The file system gives entries in no particular order; sorting makes the rows come out the
    // same way each time, with the sub-folders' files before the folder's own.
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    // The results of single entries are not kept: one failing file does not stop the rest.
    for (const auto& sub : folders)
        addFolder(list, sub, levels, visited, missing);
    for (const auto& file : files)
        addOne(list, file, levels, visited, missing);
    return TLLIB_SUCCESS;
}

}  // namespace

StringList* reportFile_createDesignFileList() { return mdlStringList_create(0, REPORTLIST_INFO_FIELDS); }

// The pointer is cleared after the list is destroyed, so a second call finds nothing to do.
void reportFile_destroyDesignFileList()
{
    if (gSettings.DesignFileList)
        mdlStringList_destroy(gSettings.DesignFileList);
    gSettings.DesignFileList = nullptr;
}

// The 0 for a null list lets the loops over rows run through without a test of their own.
int reportFile_rowCount(StringList* list) { return list ? mdlStringList_size(list) / 2 : 0; }

// Looks for a master row of the same display name and appends one when there is none. For a listed
// design *row is still set, but the counter does not move and the row keeps its earlier level
// string.
int reportFile_insertDgnFileByDgnAndModel(StringList* list, const TChar* file, const TChar* model, const TChar* levels,
                                          int* row, int* counter)
{
    if (!list || !file)
        return TLLIB_ERROR;
    std::vector<TChar> name = displayNameBuffer(file, model);
    int status =
        tlDgnFile_buildDisplayName(name.data(), name.size(), file, model ? model : u"", nullptr, nullptr, true);
    if (status != TLLIB_SUCCESS)
        return status;
    const TChar* display = name.data();
    Text levelText = levels ? Text(levels) : defaultLevels(511);
    for (int k = 0; k < reportFile_rowCount(list); ++k) {
        // Reference rows are left out of the comparison, so a design that is attached somewhere
        // can still be added as a master.
        if (isMaster(list, k) && tlStringMatch_cmpNoCase(member(list, 2 * k), display) == 0) {
            if (row)
                *row = k;
            return TLLIB_SUCCESS;
        }
    }
    // Masters are appended at the end, so no other row moves and the stored master indexes stay
    // right.
    int k = insertRow(list, reportFile_rowCount(list));
    if (k < 0)
        return TLLIB_ERROR;
    mdlStringList_setMember(list, 2 * k, display, nullptr);
    mdlStringList_setMember(list, 2 * k + 1, levelText.c_str(), nullptr);
    setField(list, k, kIcon, REPORTLIST_MASTER_ICON);
    // No row has the index -1, so a master never passes for a reference of another row.
    setField(list, k, kMaster, -1);
    setField(list, k, kId, -1);
    if (row)
        *row = k;
    if (counter)
        ++*counter;
    return TLLIB_SUCCESS;
}

// Inserts one reference below its master. References must lie directly under the master with their
// kMaster up to date, because the search for duplicates depends on it.
int reportFile_insertRefFile(StringList* list, int masterRow, int* counter, bool flagColour, const TChar* levels,
                             Int64 identifier, int nestingLevel, const TChar* displayName)
{
    if (!list || !displayName || masterRow < 0 || masterRow >= reportFile_rowCount(list))
        return TLLIB_ERROR;
    Text levelText = levels ? Text(levels) : defaultLevels(511);
    int rows = reportFile_rowCount(list);
    // Ends at the first row that belongs to another master. A master row ends it too, since its
    // field holds -1 and masterRow is at least 0.
    for (int k = masterRow + 1; k < rows && field(list, k, kMaster) == masterRow; ++k) {
        bool same = field(list, k, kId) == identifier &&
                    tlStringMatch_cmpNoCase(member(list, 2 * k + 1), levelText.c_str()) == 0;
        // A repeat that is passed over does not raise the counter, so the next reference takes the
        // place this one would have had.
        if (same && !gSettings.dialog.report.iClipReference)
            return TLLIB_SUCCESS;
    }
    int added = counter ? *counter : 0;
    // With the master in row 3 and two references added in this pass, the new one becomes row 6,
    // after rows 4 and 5. Without a counter each call inserts right under the master, which would
    // reverse the order. The row count bounds the position, so a counter that is too large appends
    // at the end.
    int k = insertRow(list, std::min(masterRow + 1 + added, rows));
    if (k < 0)
        return TLLIB_ERROR;
    mdlStringList_setMember(list, 2 * k, displayName, nullptr);
    mdlStringList_setMember(list, 2 * k + 1, levelText.c_str(), nullptr);
    setField(list, k, kColour, paletteEntry(flagColour ? 4 : 1));
    setField(list, k, kIcon, REPORTLIST_REFERENCE_ICON);
    // Under a master with indent 0, a direct attachment gets 20 and one at nesting level 2 gets 0
    // + 20 + 40 = 60. reportFile_removeSelectedRows reads the nesting back from these indents.
    setField(list, k, kIndent, field(list, masterRow, kIndent) + 20 + 20 * nestingLevel);
    setField(list, k, kMaster, masterRow);
    setField(list, k, kId, identifier);
    setField(list, k, kId2, identifier);
    if (counter)
        ++*counter;
    return TLLIB_SUCCESS;
}

// firstMember is a member index and is halved to a row. The count runs to the end of the list and
// is not stopped by other masters.
int reportFile_countRefsByMasterRow(StringList* list, int firstMember, int masterRow)
{
    int count = 0;
    // The test for master rows matters when masterRow is -1: masters hold that value as well as
    // references that have no master above them.
    for (int k = firstMember / 2; k < reportFile_rowCount(list); ++k)
        if (!isMaster(list, k) && field(list, k, kMaster) == masterRow)
            ++count;
    return count;
}

int reportFile_removeRefsByMasterRow(StringList* list, int masterRow)
{
    if (!list)
        return TLLIB_ERROR;
    // Runs backwards so that a deletion moves only rows already examined. Masters further down
    // move up, and their references keep the old index until reportFile_fixStringListRows is
    // called.
    for (int k = reportFile_rowCount(list) - 1; k >= 0; --k)
        if (!isMaster(list, k) && field(list, k, kMaster) == masterRow)
            deleteRow(list, k);
    return TLLIB_SUCCESS;
}

// Derives each index from the order of the rows alone, without reading the stored ones. For
// master, reference, reference, master, reference it stores 0, 0 and 3. References above the first
// master get -1.
int reportFile_fixStringListRows(StringList* list)
{
    if (!list)
        return TLLIB_ERROR;
    int master = -1;
    for (int k = 0; k < reportFile_rowCount(list); ++k) {
        if (isMaster(list, k))
            master = k;
        else
            setField(list, k, kMaster, master);
    }
    return TLLIB_SUCCESS;
}

// Marks all rows first and deletes them afterwards, because the counting relies on master indexes
// that any deletion would make stale. selected may be shorter than the list; the rows beyond it
// count as not selected.
int reportFile_removeSelectedRows(StringList* list, const std::vector<bool>& selected)
{
    int rows = reportFile_rowCount(list);
    std::vector<bool> remove(static_cast<size_t>(rows), false);
    for (int k = 0; k < rows && k < static_cast<int>(selected.size()); ++k) {
        if (!selected[k])
            continue;
        remove[k] = true;
        if (isMaster(list, k)) {
            // Counts from the row below the master, whose first member is 2(k + 1), and marks that
            // many rows in sequence. This needs the references to lie directly under their master.
            int refs = reportFile_countRefsByMasterRow(list, 2 * (k + 1), k);
            for (int r = 1; r <= refs && k + r < rows; ++r)
                remove[k + r] = true;
            continue;
        }
        // Nested references follow the one that attaches them with a greater indent. With indents
        // 20, 40, 60, 20, selecting the first row takes the next two along and stops at the second
        // 20.
        Int64 indent = field(list, k, kIndent);
        for (int r = k + 1; r < rows && !isMaster(list, r) && field(list, r, kIndent) > indent; ++r)
            remove[r] = true;
    }
    int removed = 0;
    for (int k = rows - 1; k >= 0; --k)
        if (remove[k]) {
            deleteRow(list, k);
            ++removed;
        }
    // Needed after the deletions, since masters below a removed row now have a smaller index than
    // their references have stored.
    reportFile_fixStringListRows(list);
    return removed;
}

// Groups attachments under their parent by comparing with the previous call only. Two files of
// parent A and then one of B give two headings; a later file of A starts a new heading for A. A
// null text is accepted and records nothing, as in a search whose caller collects no missing
// references.
void reportFile_addMissingReference(TChar** text, const TChar* parent, const TChar* attachedFile)
{
    if (!text || !parent || !attachedFile)
        return;
    Text& last = state().lastParent;
    // An empty text starts a new collection. Without forgetting the parent here, its first
    // attachment could appear without a heading.
    if (!*text || !**text)
        last.clear();
    if (last.empty())
        tlStringDynamic_addV(text, u"%s '%s':\n", u"Referenced by file", parent);
    else if (last != parent)
        tlStringDynamic_addV(text, u"\n%s %s:\n", u"Referenced by file", parent);
    last = tlConv_cutAt(parent, 511);
    tlStringDynamic_addV(text, u" * %s\n", attachedFile);
}

void reportFile_showMissingReferences(const TChar* text)
{
    if (!text || !*text)
        return;
    Text message = u"WARNING: The following reference files could not be found:\n\n" + Text(text);
    // The length is that of the collected text without the heading; exactly 200 characters still
    // take the first box.
    int box = tlTChar_strlen(text) <= 200 ? MSGBOX_ERROR : MSGBOX_WARNING;
    errorMsg_logMessage(message.c_str(), box, MSGBOX_ICON_Warning, 1);
}

int reportFile_insertDgnFile(StringList* list, const TChar* file, const TChar* model, const TChar* levels, int mode,
                             int* counter, TChar** missingOut)
{
    if (!list || !file)
        return TLLIB_ERROR;
    int kind = 0, version = 0;
    // A file that cannot be read is reported but returns success, so a caller that adds several
    // files can go on. reportFile_addFileOrDirToStringList passes over such files without a
    // message.
    if (!isCadFile(file, &kind, &version)) {
        logFileWarning(u"WARNING: The file:\n '%s'\ncould not be opened for reading as a standard CAD file.", file);
        return TLLIB_SUCCESS;
    }
    return insertCadFile(list, file, model, levels, mode, counter, missingOut, kind, version);
}

// Paths of the design-file list are split whole: a cut path names another
// file.
int reportFile_insertDgnFileByDisplayName(StringList* list, const TChar* displayName, const TChar* levels,
                                          TChar** missing)
{
    Text file, model;
    // The null tests stand before the parse so that it never gets a null name. A name without a
    // model leaves model empty, which insertCadFile treats as no model given.
    if (!list || !displayName || tlDgnFile_parseDisplayNameWhole(displayName, &file, &model, nullptr) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    return reportFile_insertDgnFile(list, file.c_str(), model.c_str(), levels, gSettings.dialog.report.iAddAllModels,
                                    nullptr, missing);
}

// Tells apart a folder, a single file and a pattern, in that order. The path may carry a ", model"
// part, so it is split first; the model is used only for a single file.
int reportFile_addFileOrDirToStringList(StringList* list, const TChar* path, const TChar* levels, TChar** missing)
{
    if (!list || !path)
        return TLLIB_ERROR;
    Text wholeFile, wholeModel;
    if (tlDgnFile_parseDisplayNameWhole(path, &wholeFile, &wholeModel, nullptr) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    const TChar* file = wholeFile.c_str();
    const TChar* model = wholeModel.c_str();
    // One set for the whole call, so a folder that several matches of a pattern lead to is walked
    // once.
    std::set<std::pair<dev_t, ino_t>> visited;
    std::filesystem::path target = tlTCharPath_fromText(file);
    std::error_code error;
    if (Text(file).find_first_of(u"*?") == Text::npos && std::filesystem::is_directory(target, error))
        return addFolder(list, target, levels, visited, missing);
    if (Text(file).find_first_of(u"*?") == Text::npos) {
        // A path that names nothing fails, as a pattern that finds nothing
        // does; a file that is there but no CAD file is passed over.
        if (!std::filesystem::exists(target, error))
            return TLLIB_ERROR;
        int kind = 0, version = 0;
        // kind and version read here are handed on, which spares insertCadFile from opening the
        // file again just to find its type.
        if (!isCadFile(file, &kind, &version))
            return TLLIB_SUCCESS;
        return insertCadFile(list, file, model, levels, gSettings.dialog.report.iAddAllModels, nullptr, missing, kind,
                             version);
    }
    findfileinfo* records = nullptr;
    int count = 0;
    if (tlFile_findFiles(&records, &count, file, 0) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // The found names are joined to the folder part of the pattern to give full paths.
    std::filesystem::path folder = target.parent_path();
    for (int i = count - 1; i >= 0; --i)  // from the last found to the first
        addOne(list, folder / tlTCharPath_fromText(records[i].name), levels, visited, missing);
    dlmSystem_mdlFree(records);
    return TLLIB_SUCCESS;
}

namespace {

// Everything one search passes to visitReference. It lives on the stack of
// reportFile_getRefsByDgnAndModel while the walk runs. masterRow stays valid throughout, since
// rows are inserted only below it.
struct RefWalk
{
    StringList* list;
    int masterRow;
    int nestLimit;
    int* counter;
    TChar** missing;
    bool* borderSheetFound;  // null: border sheets are not looked for
};

Text fileNameAndExtension(const Text& path)
{
    // Both separators are accepted, so "refs\a.dgn" and "refs/a.dgn" both give a.dgn.
    size_t slash = path.find_last_of(u"/\\");
    return slash == Text::npos ? path : path.substr(slash + 1);
}

bool isIgnored(DgnModelRef* reference)
{
    const TChar* patterns = gSettings.config.lists.pReportIgnoredRefFiles;
    if (!patterns || !*patterns)
        return false;
    TChar file[512] = {};
    TChar model[512] = {};
    mdlRefFile_getStringParameters(file, 512, REFPARAM_FileName, reference);
    mdlModelRef_getModelName(reference, model, 512);
    Text name = fileNameAndExtension(file) + u", " + model;
    Text list = patterns;
    size_t start = 0;
    // Splits the list at semicolons. Empty pieces, as after a trailing semicolon, are passed over,
    // and one matching pattern is enough.
    while (start <= list.size()) {
        size_t end = list.find(u';', start);
        Text pattern = list.substr(start, end == Text::npos ? Text::npos : end - start);
        bool matched = false;
        // matched counts only when the comparison itself succeeded; a pattern that fails is
        // skipped and the next one tried.
        if (!pattern.empty() &&
            tlStringMatch_withWildcards(&matched, pattern.c_str(), name.c_str(), TLSTRING_WILDCARD_LEVEL_EXTENDED,
                                        false) == TLLIB_SUCCESS &&
            matched)
            return true;
        if (end == Text::npos)
            break;
        start = end + 1;
    }
    return false;
}

// Called for each model of the walk. It filters the attachment, notes a missing file or a border
// sheet, and adds the reference row. It returns 0 in every case, whether or not a row was added.
int visitReference(DgnModelRef* reference, va_list args)
{
    // The type read here must match the pointer that reportFile_getRefsByDgnAndModel passes to the
    // walk, because the compiler cannot check a variable argument.
    RefWalk& walk = *va_arg(args, RefWalk*);
    if (mdlRefFile_getInfo(nullptr, reference) != SUCCESS)
        return 0;  // the root model
    // Cell models and models the host flags are never reported on.
    if (mdlModelRef_getModelType(reference) == REPORTLIST_UNSUPPORTED_MODEL_TYPE ||
        mdlModelRef_getModelFlag(reference, REPORTLIST_SKIPPED_MODEL_FLAG) != 0)
        return 0;
    const REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    // Starts as true, so an attachment whose display setting is not filled in counts as displayed.
    bool displayed = true;
    tlRefFile_getBooleanParams(&displayed, REFPARAM_Display, reference);
    if (!displayed && !report.iAddUndisplayedRefs && !report.watermarkOpts.iCertifyRefFiles)
        return 0;
    bool notFound = false;
    tlRefFile_getBooleanParams(&notFound, REFPARAM_FileNotFound, reference);
    // The place of this test matters. An undisplayed attachment left out above is not reported as
    // missing, but one nested beyond the limit or matching an ignored pattern is, because those
    // tests follow.
    if (notFound) {
        TChar parent[1024] = {};
        TChar attachedFile[512] = {};
        mdlModelRef_getFileName(mdlRefFile_getParent(reference), parent, 1024);
        tlRefFile_getTLTStringParams(attachedFile, 512, REFPARAM_FileSpec, reference);
        reportFile_addMissingReference(walk.missing, parent, attachedFile);
        return 0;
    }
    int level = tlRefFile_getNestLevel(reference);
    // Direct attachments are level 0, so a limit of 1 admits levels 0 and 1. With a negative limit
    // the level is not tested.
    if ((walk.nestLimit >= 0 && level > walk.nestLimit) || isIgnored(reference))
        return 0;
    // Comes after the limit and the ignored patterns, so a border sheet left out by them does not
    // keep a master in mode 5. The flag is only ever set, never cleared, so one border sheet among
    // many attachments is enough.
    if (walk.borderSheetFound && toolsDrawingScale_isBorderRefByModel(reference, gSettings.config.lists.pBorderSheets))
        *walk.borderSheetFound = true;
    Int64 identifier = 0;
    tlRefFile_getInt64Params(&identifier, REFPARAM_AttachmentId, reference);
    TChar display[1024] = {};
    tlDgnFile_getDisplayName(display, std::size(display), reference, true, true);
    // Built from the active model, the opened master, and not from the attachment's own model.
    Text levels = defaultLevels(511);
    reportFile_insertRefFile(walk.list, walk.masterRow, walk.counter, false, levels.c_str(), identifier, level,
                             display);
    return 0;
}

}  // namespace

// Opens the design, then walks its attachments with visitReference. Nothing here returns to the
// design that was active before, so the caller must not count on the active model staying the
// same.
int reportFile_getRefsByDgnAndModel(StringList* list, const TChar* file, const TChar* model, int masterRow,
                                    int nestLimit, int* counter, bool* borderSheetFound, TChar** missing)
{
    if (!list || !file)
        return TLLIB_ERROR;
    // An empty file name is not passed to the open call; it takes the same error path as a design
    // that does not open.
    int status = file[0] ? tlDgnFile_openDesignAndModel(file, model ? model : u"") : TLLIB_ERROR;
    if (status != TLLIB_SUCCESS) {
        const TChar* shownModel = model && model[0] ? model : nullptr;
        // The message names the design as the list does, without a model part when none was given.
        std::vector<TChar> display = displayNameBuffer(file, shownModel);
        tlDgnFile_buildDisplayName(display.data(), display.size(), file, shownModel, nullptr, nullptr, true);
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                             u"WARNING: Design file:\n '%s'\n is corrupt and can not be opened.\n\nMicroStation "
                             u"returned an error code: %d while trying to open this file and model.",
                             display.data(), status);
        return status;
    }
    // Stands in when the caller passes no counter. insertRefFile places each row by this count, so
    // without it the references would come out in reverse order.
    int added = 0;
    RefWalk walk{list, masterRow, nestLimit, counter ? counter : &added, missing, borderSheetFound};
    // Starts at the active model, so it must follow the successful open directly.
    tlDgnFile_processRefModels(visitReference, mdlModelRef_getActive(), TLDGNFILE_REFWALK_All, &walk);
    return TLLIB_SUCCESS;
}

int reportFile_getRefsByDisplayName(StringList* list, const TChar* displayName, int masterRow, int nestLimit,
                                    int* counter, TChar** missing)
{
    if (!list || !displayName)
        return TLLIB_ERROR;
    // The buffers start empty. A name that leaves the file part empty ends in the error path of
    // reportFile_getRefsByDgnAndModel, message included.
    TChar file[1024] = {};
    TChar model[512] = {};
    tlDgnFile_parseDisplayName(displayName, file, model, nullptr);
    return reportFile_getRefsByDgnAndModel(list, file, model, masterRow, nestLimit, counter, nullptr, missing);
}

// Finds the references of a new master and decides by them whether it stays. They are added to the
// list in the process, so a master that is kept already has its reference rows, and one that is
// turned down has to lose them again.
int reportFile_keepBorderSheetMaster(StringList* list, int masterRow, int nestLimit, TChar** missing)
{
    const WChar* display = nullptr;
    Int64* info = nullptr;
    if (!list || mdlStringList_getMember(&display, &info, list, 2 * masterRow) != SUCCESS || !display)
        return TLLIB_ERROR;
    TChar file[1024] = {};
    TChar model[512] = {};
    tlDgnFile_parseDisplayName(Text(display).c_str(), file, model, nullptr);
    bool border = false;
    int status = reportFile_getRefsByDgnAndModel(list, file, model, masterRow, nestLimit, nullptr, &border, missing);
    if (status == TLLIB_SUCCESS && border)
        return TLLIB_SUCCESS;
    // The references go first and then their master. Renumbering must wait until both are gone:
    // done earlier, without the master, its references would pass to the master above.
    reportFile_removeRefsByMasterRow(list, masterRow);
    deleteRow(list, masterRow);
    reportFile_fixStringListRows(list);
    // The result is not 0 whenever the row was removed, even if the design opened without trouble;
    // insertCadFile relies on this to take back its count.
    return status == TLLIB_SUCCESS ? TLLIB_ERROR : status;
}
