// conformFunc: match-list rows, fix scores and the key-ins' element callbacks.
#include "conformFunc.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "conformColourTable.h"
#include "elementRef.h"
#include "feature.h"
#include "flatList.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlConv.h"
#include "tlElm.h"
#include "tlSelect.h"
#include "tlStringAsList.h"
#include "tlSymb.h"
#include "tlTChar.h"

namespace {

constexpr int PALETTE_HIDDEN = 5;     // rows of hidden features shown on request
constexpr int PALETTE_TEMPORARY = 4;  // rows of this run's temporary and flagged features
// Size of the score buffers in characters. conformFunc_formatScore writes with this limit without
// being told the real size, so its callers must provide at least this much.
constexpr int SCORE_TEXT_SIZE = 32;

// Folds only A to Z; other letters stay as they are, so accented or non-Latin text is still
// compared with case.
std::u16string lower(std::u16string text)
{
    for (auto& ch : text)
        if (ch >= u'A' && ch <= u'Z')
            ch = static_cast<char16_t>(ch - u'A' + u'a');
    return text;
}

bool contains(const std::u16string& text, const std::u16string& sought)
{
    return lower(text).find(lower(sought)) != std::u16string::npos;
}

// The filter counts as on only with the switch set, a text to look for and at least one field
// chosen. With any of these lacking, everything passes.
bool filterOn()
{
    const CONFORM_DIALOG_SETTINGS& d = gSettings.dialog.conform;
    return d.filter.biOn && d.stringFilter.cStringFilterA[0] && d.stringFilter.iFilterMode;
}

// The string filter against a candidate: its name, description, level names
// and parent group's name, by the mode's bits in that order.
bool entryPassesFilter(const FlatFeatureEntry* entry)
{
    if (!filterOn())
        return true;
    const STRING_FILTER_SETTINGS& filter = gSettings.dialog.conform.stringFilter;
    std::u16string sought = tlConv_fromNarrow(filter.cStringFilterA);
    const TLLIB_SYMBOLOGYDIALOG& s = entry->settings;
    // The level name and the level range are joined with a comma so that one search covers both. A
    // feature without a parent gets an empty text, which cannot match because filterOn has ensured
    // that the sought text is not empty.
    const struct
    {
        int bit;
        std::u16string text;
    } fields[] = {
        {FEATURE_FILTER_NAME, tlConv_fromNarrow(s.name)},
        {FEATURE_FILTER_DESCRIPTION, tlConv_fromNarrow(s.description)},
        {FEATURE_FILTER_LEVEL, tlConv_fromNarrow(s.symbology.levelName) + u"," + tlConv_fromNarrow(s.levelRange)},
        {FEATURE_FILTER_PARENT_NAME, entry->parent ? tlConv_fromNarrow(entry->parent->name) : u""}};
    // One matching field is enough. Fields whose bit is not set in the mode are not searched.
    for (const auto& field : fields)
        if ((filter.iFilterMode & field.bit) && contains(field.text, sought))
            return true;
    return false;
}

// Creates and fills a row but does not add it; the caller does that after setting icon or colour.
// The score is written only if the list has a second column, so lists with a single column can
// share this function.
ListRow* newRow(ListModel* listModel, const TChar* name, const TChar* scoreText)
{
    ListRow* row = mdlListRow_create(listModel);
    if (!row)
        return nullptr;
    mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), name, true);
    if (scoreText && mdlListRow_getColumnCount(row) > 1)
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 1), scoreText, true);
    return row;
}

bool supported(MSElementDescr* descriptor, UInt32 filePos, DgnModelRef* model)
{
    return descriptor && tlSymb_elmIsSupported(&descriptor->el, true, filePos, model, false);
}

ConformElementStep* stepOf(va_list* args)
{
    // Reads from a copy so that the caller's list is not advanced and the same argument can be
    // read again for the next element. The first variable argument must be a ConformElementStep
    // pointer; it may be null.
    va_list copy;
    va_copy(copy, *args);
    auto* step = va_arg(copy, ConformElementStep*);
    va_end(copy);
    return step;
}

// Returns 1 once an element has been selected and 0 when it was passed over. The position is
// stored in the step, if there is one, so that the caller can continue after it.
int selectElement(MSElementDescr** descriptor, UInt32 filePos, DgnModelRef* model, ConformElementStep* step)
{
    if (!supported(*descriptor, filePos, model))
        return 0;
    tlSelect_addElement(filePos, model, true);
    if (step)
        step->foundPos = filePos;
    return 1;
}

int deleteElement(MSElementDescr** descriptor, UInt32 filePos, DgnModelRef* model, ConformElementStep* step)
{
    if (!supported(*descriptor, filePos, model))
        return 0;
    // Deletes through the undoable call, using the file position the element was read at. The
    // support test comes first, so unsupported elements are left in place.
    mdlElmdscr_undoableDelete(*descriptor, filePos, true);
    if (step)
        step->foundPos = filePos;
    return 1;
}

}  // namespace

// ---- cells -----------------------------------------------------------------------------------

int conformFunc_matchCellComponent(MSElement* element, void* blockArg, DgnModelRef* model, MSElementDescr* descriptor)
{
    auto* block = static_cast<ConformCellMatch*>(blockArg);
    if (!element || !block)
        return 0;
    // Without a descriptor the component stays null and the position 0; the symbology read below
    // is given the bare element as well.
    MSElementDescr* component = descriptor ? tlElm_findDescrFromElm(descriptor, element) : nullptr;
    UInt32 position = component ? elementRef_getFilePos(component->h.elementRef) : 0;
    bool invisible = (element->ehdr.flags & ELMFLAG_Graphic) && (element->hdr.dhdr.props & DISPPROP_Invisible);
    // Invisible and unsupported components pass, so they cannot make a cell fail.
    if (invisible || !tlSymb_elmIsSupported(element, true, position, model, false))
        return 0;
    ELEMENT_SYMBOLOGY symbology;
    std::memset(&symbology, 0, sizeof(symbology));
    tlSymb_readFromElement(component, element, position, model, &symbology);
    const CONFIG_SETTINGS& config = gSettings.config;
    TLLIB_SYMBOLOGYFEATURE* match = tlSymb_findMatchingFeatureExt(
        block->featureRoot, &symbology, block->allowRanges, block->scale.useScale, block->scale.activeScale,
        block->errorUors, block->errorScale, block->scale.multiScale, block->scale.multiScales, model);
    int type = mdlElement_getType(element);
    if (match) {
        // A match in the ignore group counts both as ignored and as unmatched, yet the component
        // still passes. A negative group id means there is no such group.
        if (block->stats && gSettings.ignoreListGroupId >= 0 && match->parent &&
            match->parent->id == gSettings.ignoreListGroupId) {
            ++block->stats->ignored;
            ++block->stats->unmatched;
        }
        return type == ELMTYPE_CellHeader && !config.bCheckCellComponents ? 1 : 0;
    }
    // A nested cell that matches nothing passes when it is an orphan or when
    // the switches have its own components checked; any other component
    // decides the cell.
    if (type == ELMTYPE_CellHeader &&
        (tlElm_isOrphanCell(element) || config.bAllowUnknownConformingCells || config.bCheckCellComponents))
        return 0;
    // Records which component failed; the other return paths leave unmatchedId as it was.
    block->unmatchedId = mdlElement_getID(element);
    return TLLIB_ERROR;
}

// ---- rows -------------------------------------------------------------------------------------

void conformFunc_formatScore(TChar* out, const MATCH_SCORE* score, int method)
{
    // At least 1, so a score without any tests does not divide by zero.
    int tests = std::max(score->passed + score->failed, 1);
    // With 3 tests passed, 1 failed and 350 points, method 1 gives 75%, method 2 gives 87% because
    // 350 / 4 is cut to a whole number, and any other method gives the plain count 03.
    if (method == 1)
        tlTChar_snprintf(out, SCORE_TEXT_SIZE, u"%02.0lf%%", score->passed * 100.0 / tests);
    else if (method == 2)
        tlTChar_snprintf(out, SCORE_TEXT_SIZE, u"%3d%%", score->points / tests);
    else
        tlTChar_snprintf(out, SCORE_TEXT_SIZE, u"%02d", score->passed);
}

// For rows that are plain text: the filter text is sought in the row text itself and the chosen
// fields do not matter. A null text counts as empty and is filtered out while the filter is on.
bool conformFunc_filteredOut(const TChar* text)
{
    if (!filterOn())
        return false;
    return !contains(text ? text : u"", tlConv_fromNarrow(gSettings.dialog.conform.stringFilter.cStringFilterA));
}

// Called with one candidate feature at a time. It returns 0 whether or not a row was added, so a
// skipped candidate does not show in the result.
int conformFunc_copyMatchesToListModel(void* member, void* listModelArg)
{
    auto* entry = static_cast<FlatFeatureEntry*>(member);
    auto* listModel = static_cast<ListModel*>(listModelArg);
    if (!entry || !listModel)
        return 0;
    // Compared with the type of the element last found, whose symbology conformFind_bySelection
    // leaves in errorSymbology.
    int errorType = feature_getFeatureTypeBySym(&gSettings.errorSymbology);
    if (!feature_typesAreCompatible(entry->settings.featureType, errorType, gSettings.config.bCheckShapesAsLinear != 0))
        return 0;
    if (!entryPassesFilter(entry))
        return 0;
    // Features hidden by the user stay out even when hidden ones are requested; iShowFeatures
    // affects only the two flags tested next.
    if (entry->flags & FEATURE_FLAG_HIDDEN_BY_USER)
        return 0;
    bool hidden = (entry->flags & (FEATURE_FLAG_HIDDEN | FEATURE_FLAG_HIDDEN_ALT)) != 0;
    if (hidden && !gSettings.dialog.conform.filter.iShowFeatures)
        return 0;
    TChar score[SCORE_TEXT_SIZE];
    conformFunc_formatScore(score, &entry->score, gSettings.dialog.conform.display.iScoreMethod);
    std::u16string name = tlConv_fromNarrow(entry->settings.name);
    ListRow* row = newRow(listModel, name.c_str(), score);
    if (!row)
        return 0;
    ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
    // The feature's id travels with the row, since the displayed name alone need not identify it.
    mdlListCell_setInfoField(cell, 0, entry->id);
    mdlListCell_setIcon(cell, RTYPE_Icon,
                        feature_getIconByType(entry->flags, entry->settings.featureType,
                                              entry->settings.symbology.isFilled != 0, entry->parent == nullptr),
                        nullptr);
    // The hidden colour wins when a feature is both hidden and temporary or flagged.
    if (hidden)
        mdlListCell_setTextColor(cell, PALETTE_HIDDEN);
    else if (entry->flags & (FEATURE_FLAG_TEMPORARY | FEATURE_FLAG_FLAGGED))
        mdlListCell_setTextColor(cell, PALETTE_TEMPORARY);
    mdlListModel_addRow(listModel, row);
    return 0;
}

// Adds the text without consulting the string filter, unlike the functions that take a score or a
// file name.
int conformFunc_copyOneStringToListModel(const TChar* text, ListModel* listModel)
{
    ListRow* row = listModel ? newRow(listModel, text, nullptr) : nullptr;
    return row && mdlListModel_addRow(listModel, row) == SUCCESS ? 0 : TLLIB_ERROR;
}

int conformFunc_copyStringToListModel(const TChar* text, int score, ListModel* listModel)
{
    // A filtered text returns the same TLLIB_ERROR as a failed row, so callers cannot tell the two
    // apart from the result.
    if (!listModel || conformFunc_filteredOut(text))
        return TLLIB_ERROR;
    TChar scoreText[SCORE_TEXT_SIZE];
    tlTChar_snprintf(scoreText, SCORE_TEXT_SIZE, u"%d%%", score);
    ListRow* row = newRow(listModel, text, scoreText);
    return row && mdlListModel_addRow(listModel, row) == SUCCESS ? 0 : TLLIB_ERROR;
}

int conformFunc_copyFormattedStringToListModel(const TChar* format, const TChar* text, int score, ListModel* listModel)
{
    TChar formatted[512];
    // The text is the only argument supplied, so the format may hold one string placeholder at
    // most. The result is limited to 512 characters, and the filter is later applied to the
    // formatted text, not to the bare one.
    tlTChar_snprintf(formatted, 512, format ? format : u"%s", text ? text : u"");
    return conformFunc_copyStringToListModel(formatted, score, listModel);
}

int conformFunc_copyRefFileToListModel(const TChar* fileName, ListModel* listModel)
{
    if (!listModel || conformFunc_filteredOut(fileName))
        return TLLIB_ERROR;
    // No score is passed, so a second column, if the list has one, is left unset.
    ListRow* row = newRow(listModel, fileName, nullptr);
    return row && mdlListModel_addRow(listModel, row) == SUCCESS ? 0 : TLLIB_ERROR;
}

int conformFunc_addMessageRow(const TChar* text, ListModel* listModel)
{
    ListRow* row = listModel ? newRow(listModel, text, nullptr) : nullptr;
    if (!row)
        return TLLIB_ERROR;
    // Every cell is disabled, so the row reads as a message and not as a choice. The filter is not
    // applied, so the message appears even while one is on.
    for (int column = 0; column < mdlListRow_getColumnCount(row); ++column)
        mdlListCell_setEnabled(mdlListRow_getCellAtIndex(row, column), false);
    return mdlListModel_addRow(listModel, row) == SUCCESS ? 0 : TLLIB_ERROR;
}

// ---- scores of fixes ------------------------------------------------------------------------------

int conformFunc_stringMatchScore(const TChar* member, const TChar* text, bool caseSensitive)
{
    std::u16string a = member ? member : u"", b = text ? text : u"";
    if (!caseSensitive) {
        a = lower(a);
        b = lower(b);
    }
    // Handled apart because two empty texts would divide by zero; they count as a full match.
    if (a.empty())
        return b.empty() ? 100 : 0;
    // The member's characters met in order in the text.
    size_t at = 0, met = 0;
    for (char16_t ch : a) {
        // Each search starts after the previous hit, so order matters: BA against AB finds B, then
        // no A behind it, and scores 50. A character that is missing leaves the starting point
        // unchanged for the next one.
        size_t found = b.find(ch, at);
        if (found == std::u16string::npos)
            continue;
        ++met;
        at = found + 1;
    }
    // Dividing by the longer length means surplus characters on either side lower the score, so
    // 100 needs texts that are equal after any case folding.
    return static_cast<int>(met * 100 / std::max(a.size(), b.size()));
}

// Scores each list member against the text and returns how many were written. The size of scores
// is not checked: the caller must provide one entry per member, counted with the same separators.
int conformFunc_getStringMatchScores(const TChar* list, const TChar* text, const TChar* separators, int* scores,
                                     bool caseSensitive)
{
    if (!list || !scores)
        return 0;
    int count = static_cast<int>(tlStringAsList_getCount(list, separators, nullptr, true));
    for (int i = 0; i < count; ++i) {
        // Cleared for each member, so a token that is not delivered is scored as empty text and
        // not as the previous member.
        TChar member[512] = {};
        tlStringAsList_getEntryToken(member, list, separators, nullptr, i);
        scores[i] = conformFunc_stringMatchScore(member, text, caseSensitive);
    }
    return count;
}

int conformFunc_getColourTableMatchScores(const TChar* list, const uint8_t (*activeTable)[3], const TChar* separators,
                                          int* scores)
{
    if (!list || !scores)
        return 0;
    int count = static_cast<int>(tlStringAsList_getCount(list, separators, nullptr, true));
    for (int i = 0; i < count; ++i) {
        TChar member[512] = {};
        tlStringAsList_getEntryToken(member, list, separators, nullptr, i);
        // Starts at 0 for each file, so a table that cannot be compared scores 0 if the call
        // leaves the average untouched. The fraction is cut off when stored: 87.9 becomes 87.
        double average = 0;
        conformColourTable_matchFile(member, activeTable, &average);
        scores[i] = static_cast<int>(average);
    }
    return count;
}

// ---- element callbacks ----------------------------------------------------------------------------

int conformFunc_checkCellCountIsOne(UInt32 filePos, ConformCellCount* count)
{
    if (!count)
        return 0;
    // Without oneAllowed this is a plain counter that does not stop the caller.
    if (!count->oneAllowed) {
        ++count->count;
        return 0;
    }
    // Repeated calls for the same position count once, provided they follow each other. The test
    // on count lets the first element through even if its position equals the initial lastPos.
    if (count->count > 0 && filePos == count->lastPos)
        return 0;
    count->lastPos = filePos;
    // Stops at the third distinct position: 100, 100, 200, 300 give counts of 1, 1, 2 and 3, and
    // the last call returns TLLIB_ERROR.
    if (++count->count > 2)
        return TLLIB_ERROR;
    return 0;
}

// Takes the first supported element it is offered, whatever afterPos says, and returns 1 for it.
int conformFunc_selectFirstElm(MSElementDescr** descriptor, UInt32 filePos, UInt64, DgnModelRef* model, bool, UInt32,
                               va_list* args)
{
    return selectElement(descriptor, filePos, model, stepOf(args));
}

int conformFunc_selectNextElm(MSElementDescr** descriptor, UInt32 filePos, UInt64, DgnModelRef* model, bool, UInt32,
                              va_list* args)
{
    ConformElementStep* step = stepOf(args);
    // Positions up to and including afterPos are passed over, so setting it to the previous
    // foundPos moves on by one element. Without a step this acts like conformFunc_selectFirstElm.
    if (step && filePos <= step->afterPos)
        return 0;
    return selectElement(descriptor, filePos, model, step);
}

// Like its selecting counterpart, but the element is deleted; foundPos then holds the position it
// had.
int conformFunc_deleteFirstElm(MSElementDescr** descriptor, UInt32 filePos, UInt64, DgnModelRef* model, bool, UInt32,
                               va_list* args)
{
    return deleteElement(descriptor, filePos, model, stepOf(args));
}

int conformFunc_deleteNextElm(MSElementDescr** descriptor, UInt32 filePos, UInt64, DgnModelRef* model, bool, UInt32,
                              va_list* args)
{
    ConformElementStep* step = stepOf(args);
    // The same rule as for selecting: with afterPos at 500, an element at 500 is skipped and the
    // first supported one beyond it is deleted.
    if (step && filePos <= step->afterPos)
        return 0;
    return deleteElement(descriptor, filePos, model, step);
}
