// conformColourTable: the colour-table check of a conform run.
#include "conformColourTable.h"

#include <cstring>
#include <string>
#include <vector>

#include "comSymbMatch.h"
#include "conformGlobal.h"
#include "mainSettings.h"
#include "msElement.h"
#include "scan.h"
#include "tlColour.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

#include "mdlColor.h"
#include "mdlDgnFileObj.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFile.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "msListModel.h"

namespace {

constexpr int SUMMARY_SIZE = 1024;
constexpr int PATH_SIZE = 1024;
// The remap choice of _TRELVAMOND_PROMPT_COLOURTABLE_REMAP.
constexpr int REMAP_KEEP_INDEXES = 0;
// A setting other than REMAP_KEEP_INDEXES and REMAP_ASK remaps without asking.
constexpr int REMAP_ASK = 2;
// The background's colour index: a sheet model shows its own background, so
// the check leaves that entry alone there.
constexpr int BACKGROUND_ENTRY = COLOURTABLE_ENTRIES - 1;
bool skipsBackground() { return tlDgnFile_isSheetModel(tlDgnFile_getActiveModel()); }

// The flag is raised while conform_attachColourTable swaps the active model, so that code running
// during the swap can tell it from a switch made by the user.
struct ColourTableState
{
    bool switchingModel = false;
};

ColourTableState& state()
{
    static ColourTableState s;
    return s;
}

bool readActiveTable(ColourTableRGB table)
{
    return mdlColor_getColorTable(&table[0][0], tlDgnFile_getActiveModel()) == SUCCESS;
}

// Reads a listed table file; false when it cannot be found or read.
bool readTableFile(ColourTableRGB table, const TChar* name)
{
    TChar path[PATH_SIZE] = {};
    if (conformColourTable_findFile(path, PATH_SIZE, name) != TLLIB_SUCCESS)
        return false;
    return tlFile_readColourTableToRGBArray(&table[0][0], path) == TLLIB_SUCCESS;
}

// The table the user picks among the listed ones: the only one, or a row of
// the list box; empty when cancelled.
std::u16string chooseTable(const std::vector<std::u16string>& tables)
{
    // A single listed table leaves nothing to choose, so it is returned without showing the list
    // box. The caller must pass at least one table.
    if (tables.size() == 1)
        return tables.front();
    ListModel* model = mdlListModel_create(1);
    for (const std::u16string& table : tables) {
        ListRow* row = mdlListRow_create(model);
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), table.c_str(), true);
        mdlListModel_addRow(model, row);
    }
    TChar* selection = nullptr;
    std::u16string chosen;
    if (tlDialogMsgBox_listBoxSelectOKCancel(&selection, u";", u"\"", model, nullptr,
                                             u"The active colour table is incorrect. Please choose a standard colour "
                                             u"table to replace it with.",
                                             u"Select the new colour table", nullptr, nullptr, nullptr, 0, false,
                                             nullptr, 0, 0) == ACTIONBUTTON_OK &&
        selection) {
        // The selection comes back as one delimited string; it is split like the configured list
        // and only its first member is used.
        std::vector<std::u16string> picked = conformGlobal_listMembers(selection);
        if (!picked.empty())
            chosen = picked.front();
    }
    // The model is released only after the dialog has closed, as the list box shows its rows.
    if (model)
        mdlListModel_destroy(model, true);
    tlStringDynamic_free(&selection);
    return chosen;
}

// Whether the indexes are remapped: false to keep them; cancelled set when
// the user said no to the attach.
bool remapChosen(bool* cancelled)
{
    *cancelled = false;
    int choice = gSettings.config.iPromptColourTableRemap;
    if (choice == REMAP_KEEP_INDEXES)
        return false;
    if (choice != REMAP_ASK)
        return true;
    int chosen = 0;
    // Cancel and the first choice both return false, but they differ for the caller: Cancel sets
    // cancelled and stops the attach, while keeping the indexes lets it go ahead. Choice 0 keeps
    // the indexes, choice 1 remaps them.
    int answer = tlDialogMsgBox_radioOKCancel(
        &chosen, nullptr, u"Attach Correct Colour Table?",
        u"The colour table for the current design file is not correct. Press 'OK' to attach the correct colour "
        u"table, or cancel to abort.\n\nNote that attaching the correct colour table may change the colour of "
        u"existing elements. How do you wish to resolve this?",
        u"Keep the element colour indexes the same (colours may change)",
        u"Remap the element colours to the closest matching colour index", nullptr, nullptr, nullptr,
        TLDIALOG_MSGBOX_ICON_WARNING);
    if (answer != ACTIONBUTTON_OK) {
        *cancelled = true;
        return false;
    }
    return chosen == 1;
}

// The summary box after an attach, while its prompt is on and a colour
// differs; checking its box switches it off.
void showSummary(int differing, int remapped, int models)
{
    if (!gSettings.bGraphicsMode || !gSettings.dialog.prompts.enabled.iColourTableChanged || differing < 1)
        return;
    TChar text[SUMMARY_SIZE];
    conformColourTable_formatSummary(text, SUMMARY_SIZE, differing, remapped, models);
    int toggle = 0;
    tlDialogMsgBox_promptOKCancel(&toggle, u"New Colour Table Attached", text,
                                  u"Do not show this message in the future.", nullptr, nullptr,
                                  TLDIALOG_MSGBOX_ICON_INFORMATION);
    if (toggle)
        gSettings.dialog.prompts.enabled.iColourTableChanged = 0;
}

// Scan callback of conformColourTable_remapModel. It takes the remap table and then the counter
// from the argument list, in the order that function passes them. An element is written back only
// when one of its colours changed, and it counts once however many of its components did.
int remapOneElement(MSElementDescr** descriptor, UInt32 filePos, UInt64, DgnModelRef* model, bool, UInt32,
                    va_list* args)
{
    const uint8_t* remapTable = va_arg(*args, const uint8_t*);
    int* remapped = va_arg(*args, int*);
    if (!conformColourTable_remapElement(*descriptor, remapTable))
        return 0;
    // A rewrite that returns 0 is not counted, so the total covers elements actually written.
    if (mdlElmdscr_rewriteByModelRef(*descriptor, filePos, model))
        ++*remapped;
    return 0;
}

int everyElement(ScanCriteria* criteria, DgnModelRef*) { return scan_setAllElementsExceptRaster(criteria); }

// Carries the tables into the per-model callback and adds up the results, so the element count
// covers every model processed.
struct RemapRun
{
    const uint8_t* remapTable;
    const uint8_t* newTable;
    int remapped;
    int models;
};

int remapEachModel(ModelIndexItem*, DgnModelRef* model, va_list args)
{
    RemapRun* run = va_arg(args, RemapRun*);
    // Each model is given the new table as well as the remapped indexes; the indexes in remapTable
    // refer to positions in the new table.
    mdlColor_setColorTable(model, run->newTable);
    ++run->models;
    conformColourTable_remapModel(model, run->remapTable, &run->remapped);
    return 0;
}

}  // namespace

bool conformColourTable_isSwitchingModel() { return state().switchingModel; }

void conformColourTable_setSwitchingModel(bool switching) { state().switchingModel = switching; }

// Compares entry by entry on the three colour bytes and returns true when no difference was found.
// The score is summed only when averageScore is given. If either table is null, no entry is
// compared.
bool conformColourTable_compare(const ColourTableRGB table, const ColourTableRGB other, int count, int* differing,
                                double* averageScore, bool stopAtFirst)
{
    int differ = 0;
    double total = 0;
    bool skipBackground = skipsBackground();
    // The upper bound holds at the table size even if count is larger, so an oversized count
    // cannot read past the arrays.
    for (int i = 0; table && other && i < count && i < COLOURTABLE_ENTRIES; ++i) {
        if (i == BACKGROUND_ENTRY && skipBackground)
            continue;
        const uint8_t* mine = tlColour_tableEntry(&table[0][0], UInt32(i));
        const uint8_t* theirs = tlColour_tableEntry(&other[0][0], UInt32(i));
        if (averageScore)
            total += comSymbMatch_getRGBColourScore(mine, theirs);
        if (std::memcmp(mine, theirs, 3) != 0) {
            ++differ;
            // Stopping early leaves differ at 1 and the score partial, so callers wanting a count
            // or an average pass false.
            if (stopAtFirst)
                break;
        }
    }
    if (differing)
        *differing = differ;
    // The divisor is at least 1, which keeps a zero or negative count from dividing by zero.
    if (averageScore)
        *averageScore = total / (count < 1 ? 1 : count);
    return differ == 0;
}

// A name that exists as given wins; otherwise it is searched for through _USTN_PROJECTDATA with
// the extension .tbl. The out buffer is written only on success.
int conformColourTable_findFile(TChar* out, int size, const TChar* name)
{
    if (!out || size < 1 || !name || !name[0])
        return TLLIB_ERROR;
    WString found;
    if (tlFile_exists(name))
        found = name;
    else if (mdlFile_find(&found, name, u"_USTN_PROJECTDATA", u".tbl") != SUCCESS)
        return TLLIB_ERROR;
    // Equal length is refused too, because the terminator needs a place: a buffer of 1024 takes at
    // most 1023 characters.
    if (static_cast<int>(found.size()) >= size)
        return TLLIB_ERROR;
    // The size was checked above: the text fits whole.
    (void)tlConv_copyN(out, static_cast<size_t>(size), found);
    return TLLIB_SUCCESS;
}

// A file that cannot be found or read gives the same error as one that differs, with the score
// left at 0. A caller wanting the score gets it even when the tables differ.
int conformColourTable_matchFile(const TChar* fileName, const ColourTableRGB activeTable, double* averageScore)
{
    if (averageScore)
        *averageScore = 0;
    ColourTableRGB table{};
    if (!activeTable || !readTableFile(table, fileName))
        return TLLIB_ERROR;
    // Without a score to compute, the first difference already settles the answer, so the
    // comparison stops there.
    bool equal = conformColourTable_compare(activeTable, table, COLOURTABLE_ENTRIES, nullptr, averageScore,
                                            averageScore == nullptr);
    return equal ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Builds one sentence per count and joins them with spaces. Only a count of exactly 1 takes the
// singular text: with 3, 1 and 2 it says that 3 colours differ, only one element was remapped and
// 2 models were processed. Zero uses the plural form.
void conformColourTable_formatSummary(TChar* text, int size, int differing, int remapped, int models)
{
    if (!text || size < 1)
        return;
    TChar colours[256], elements[256], modelText[256];
    if (differing == 1)
        tlTChar_snprintf(colours, 256, u"Only one colour differs between the old colour table and the new one.");
    else
        tlTChar_snprintf(colours, 256, u"%d colours differ between the old colour table and the new one.", differing);
    if (remapped == 1)
        tlTChar_snprintf(elements, 256, u"Only one element had its colour remapped to match the new colour table.");
    else
        tlTChar_snprintf(elements, 256, u"%d elements had their colour index remapped to match the new colour table.",
                         remapped);
    if (models == 1)
        tlTChar_snprintf(modelText, 256, u"Only the active model was processed in this file.");
    else
        tlTChar_snprintf(modelText, 256, u"There were %d models processed in this file.", models);
    tlTChar_snprintf(text, static_cast<size_t>(size), u"%s %s %s", colours, elements, modelText);
}

// Remaps the line colour and the fill colour independently, each through the table once. With
// remapTable[5] equal to 12, colour 5 becomes 12, and that 12 is not looked up again. Values at or
// above COLOURTABLE_ENTRIES are not table indexes and stay as they are, which also keeps the
// lookup inside the array.
bool conformColourTable_remapComponent(MSElement* element, const uint8_t* remapTable)
{
    bool changed = false;
    UInt32 colour = 0;
    if (mdlElement_getSymbology(&colour, nullptr, nullptr, element) == SUCCESS && colour < COLOURTABLE_ENTRIES &&
        remapTable[colour] != colour) {
        // The setter takes a pointer to a UInt32 while the table holds bytes, so the entry is
        // widened into a local first.
        UInt32 mapped = remapTable[colour];
        mdlElement_setSymbology(element, &mapped, nullptr, nullptr);
        changed = true;
    }
    UInt32 fill = 0;
    if (mdlElement_getFillColor(&fill, element) == SUCCESS && fill < COLOURTABLE_ENTRIES && remapTable[fill] != fill) {
        mdlElement_setFillColor(element, remapTable[fill]);
        changed = true;
    }
    return changed;
}

// Walks the descriptor recursively: the element itself, then each component and whatever is nested
// in it. The change is made in memory only; remapOneElement writes it to the file.
bool conformColourTable_remapElement(MSElementDescr* descriptor, const uint8_t* remapTable)
{
    if (!descriptor || !remapTable)
        return false;
    bool changed = conformColourTable_remapComponent(&descriptor->el, remapTable);
    // The recursive call stands on the left of the || so that it runs for every component. With
    // changed first, the components after the first changed one would be skipped.
    if (descriptor->h.isHeader)
        for (MSElementDescr* component = descriptor->h.firstComponent; component; component = component->h.next)
            changed = conformColourTable_remapElement(component, remapTable) || changed;
    return changed;
}

// The two arguments at the end of the scan call are read back by remapOneElement through va_arg,
// so their order and types must match there. The counter is added to, not reset, which lets one
// total run across several models.
int conformColourTable_remapModel(DgnModelRef* model, const uint8_t* remapTable, int* remapped)
{
    if (!model || !remapTable || !remapped)
        return TLLIB_ERROR;
    return scan_processAllElements(remapOneElement, nullptr, 0, 0, false, everyElement, model, false, false, nullptr,
                                   nullptr, nullptr, true, nullptr, remapTable, remapped);
}

// Builds a map from old index to new index, then applies it model by model. Conform attaches the
// new table before calling this. The out values stay 0 when the tables are equal.
int conformColourTable_remap(const ColourTableRGB newTable, const ColourTableRGB oldTable, int* differing,
                             int* remapped, int* models, DgnModelRef* model)
{
    int differ = 0;
    RemapRun run{nullptr, &newTable[0][0], 0, 0};
    uint8_t remapTable[COLOURTABLE_ENTRIES];
    if (std::memcmp(newTable, oldTable, sizeof(ColourTableRGB)) != 0) {
        // The loop stops before the last entry, the background, which is mapped to itself below. A
        // difference in the background alone therefore leaves differ at 0 and no model is touched.
        for (int k = 0; k < COLOURTABLE_ENTRIES - 1; ++k) {
            remapTable[k] = static_cast<uint8_t>(k);
            const uint8_t* was = tlColour_tableEntry(&oldTable[0][0], UInt32(k));
            if (std::memcmp(was, tlColour_tableEntry(&newTable[0][0], UInt32(k)), 3) == 0)
                continue;
            // The old colour is looked up to find the index that now shows it best. If old entry 5
            // was red and the lookup returns 3 for red, elements with colour 5 become 3 and stay
            // red.
            remapTable[k] = static_cast<uint8_t>(mdlColor_convertRGBtoIndex(was[0], was[1], was[2], model));
            ++differ;
        }
        remapTable[COLOURTABLE_ENTRIES - 1] = COLOURTABLE_ENTRIES - 1;
        // run.remapTable is set only here, just before the models are processed, so the callback
        // never sees it null.
        if (differ > 0) {
            run.remapTable = remapTable;
            tlDgnFile_processModels(remapEachModel, model, &run);
        }
    }
    if (differing)
        *differing = differ;
    if (remapped)
        *remapped = run.remapped;
    if (models)
        *models = run.models;
    return TLLIB_SUCCESS;
}

// oldTable must be read before the call, since afterwards the active table is already the new one.
// The out values are optional and are left unwritten if the user cancels; otherwise they are
// filled on failure too. The returned status is that of finding and attaching the file.
int conform_attachColourTable(const TChar* tableFile, const ColourTableRGB oldTable, bool* attached, int* differing,
                              int* remapped, int* models)
{
    bool attachedHere = false;
    int differ = 0, remappedHere = 0, modelsHere = 0;
    bool cancelled = false;
    // The question comes before the model switch and the attach, so Cancel leaves the file as it
    // was.
    bool remap = remapChosen(&cancelled);
    if (cancelled)
        return TLLIB_ERROR;
    DgnModelRef* sheet = nullptr;
    // From a sheet, the default model is activated for the attach and the sheet is shown again at
    // the end. The switching flag goes up before the first activation and comes down after the
    // second, covering both.
    if (tlDgnFile_isSheetModel(tlDgnFile_getActiveModel())) {
        sheet = tlDgnFile_getActiveModel();
        conformColourTable_setSwitchingModel(true);
        mdlModelRef_activateAndDisplay(tlDgnFile_getDefaultModel(sheet));
    }
    TChar path[PATH_SIZE] = {};
    int status = conformColourTable_findFile(path, PATH_SIZE, tableFile);
    if (status == TLLIB_SUCCESS)
        status = tlFile_attachColourTable(path);
    if (status != TLLIB_SUCCESS) {
        tlDialog_openMessageBoxV(-119, MSGBOX_ICON_Warning,
                                 u"WARNING: Could not attach standard colour table:\n '%s'\n\nPlease check that your "
                                 u"MicroStation workspaces are correctly installed.",
                                 tableFile ? tableFile : u"");
    } else {
        attachedHere = true;
        ColourTableRGB newTable{};
        // The table is read back from the model, so the comparison and the remap work with what is
        // really in force after the attach.
        readActiveTable(newTable);
        if (remap) {
            conformColourTable_remap(newTable, oldTable, &differ, &remappedHere, &modelsHere,
                                     tlDgnFile_getActiveModel());
        } else {
            // One entry fewer than the table leaves out the background, so the count agrees with
            // the one conformColourTable_remap gives.
            conformColourTable_compare(newTable, oldTable, COLOURTABLE_ENTRIES - 1, &differ, nullptr, false);
            modelsHere = 1;
        }
    }
    // This runs after a failed attach as well; otherwise the user would be left in the default
    // model with the flag still raised.
    if (sheet) {
        mdlModelRef_activateAndDisplay(sheet);
        conformColourTable_setSwitchingModel(false);
    }
    if (attached)
        *attached = attachedHere;
    if (differing)
        *differing = differ;
    if (remapped)
        *remapped = remappedHere;
    if (models)
        *models = modelsHere;
    return status;
}

// Returns success only if the active table already equals a listed one. A newly attached table
// still gives TLLIB_ERROR, and checked is then not written, so the caller has to set it
// beforehand.
int conform_checkColourTable(bool* checked)
{
    DgnModelRef* model = tlDgnFile_getActiveModel();
    const CONFIG_SETTINGS& config = gSettings.config;
    std::vector<std::u16string> tables = conformGlobal_listMembers(config.lists.pColourTables);
    bool readOnly = mdlDgnFileObj_isReadOnly(mdlModelRef_getDgnFile(model));
    // Where the check does not apply, checked is set although the result is an error; that tells
    // this case from a table that failed to match.
    if (readOnly || tlDgnFile_isSheetModel(model) || config.bAllowAnyColourTable || tables.empty()) {
        if (checked)
            *checked = true;
        return TLLIB_ERROR;
    }
    ColourTableRGB active{};
    readActiveTable(active);
    // One equal table among those listed is enough. A listed file that cannot be read counts as
    // not matching, and the loop moves on to the next.
    for (const std::u16string& table : tables)
        if (conformColourTable_matchFile(table.c_str(), active, nullptr) == TLLIB_SUCCESS) {
            if (checked)
                *checked = true;
            return TLLIB_SUCCESS;
        }
    std::u16string chosen = chooseTable(tables);
    if (chosen.empty())
        return TLLIB_ERROR;
    int differing = 0, remapped = 0, models = 0;
    // active was read before the attach and so serves as the old table for counting differences
    // and remapping.
    if (conform_attachColourTable(chosen.c_str(), active, nullptr, &differing, &remapped, &models) == TLLIB_SUCCESS)
        showSummary(differing, remapped, models);
    return TLLIB_ERROR;
}

// The key-in gives 0 whatever the check finds; the outcome reaches the user through the dialogs.
int cmd_trelvamond_conform_checkcolourtable(const TChar*)
{
    conform_checkColourTable(nullptr);
    return 0;
}
