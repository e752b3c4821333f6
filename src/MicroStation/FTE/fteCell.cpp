// fteCell: the cell selector for the edited feature's cell or pattern cell,
// and the pick of a placed cell.
#include "fteCell.h"

#include <cstring>
#include <string>

#include "comSymb.h"
#include "dialog.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLocate.h"
#include "mdlModelRef.h"
#include "mdlState.h"
#include "msDialog.h"
#include "tlCell.h"
#include "tlConv.h"
#include "tlTChar.h"
#include "tools.h"

namespace {

// The feature record's texts live in fixed-size fields: a longer text is
// stored up to its last whole character (tlConv_toNarrowN), as the field can
// hold no more.
constexpr size_t PATTERN_CELL_SIZE = sizeof(ELEMENT_SYMBOLOGY::patternCell);
constexpr size_t CELL_NAME_SIZE = sizeof(ELEMENT_SYMBOLOGY::cellName);
constexpr size_t CELL_LIBRARY_SIZE = sizeof(ELEMENT_SYMBOLOGY::cellLibrary);

struct PickState
{
    FTECELL_AcceptFunc accept = nullptr;
};

PickState& state()
{
    static PickState s;
    return s;
}

ELEMENT_SYMBOLOGY& edited() { return symbologyDialog.symbology; }

// The selector over a name (and a library); any cell may be chosen, the
// library only when allowLibrary. The selector's status.
int chooseCell(TChar* name, const std::u16string& library, bool allowLibrary)
{
    TChar description[256] = {};
    bool trueScale = false, scaleLock = false;
    return dialog_getCellFromSelector(name, description, true, allowLibrary, library.c_str(), nullptr, &trueScale,
                                      &scaleLock, 2, nullptr, false, false, false, u"", u"", u"", 0, 0, nullptr,
                                      mdlModelRef_getActive());
}

int browsePatternCell()
{
    // The chooser edits the name in place; a cell name's buffer holds any
    // stored name (fewer units than its bytes).
    TChar name[TLCELL_NAME_SIZE] = {};
    tlConv_fromNarrowN(name, TLCELL_NAME_SIZE, edited().patternCell);
    const int status = chooseCell(name, u"", true);
    if (status != TLLIB_SUCCESS)
        return status;
    tlConv_toNarrowN(edited().patternCell, PATTERN_CELL_SIZE, name);
    featureTable_commitChange(gSettings.featureTableRoot);
    return TLLIB_SUCCESS;
}

// The feature's library attached when it checks one; a failure is told by
// the attach and leaves the library to the selector.
bool attachFeatureLibrary()
{
    if (!symbologyDialog.cellLibraryToggle || !edited().cellLibrary[0])
        return false;
    return tlCell_attachLibrary(nullptr, tlConv_fromNarrow(edited().cellLibrary).c_str(), nullptr, true, false) ==
           TLLIB_SUCCESS;
}

// The library the selector left attached, in its shortest form along
// MS_CELL (the full path when it lies outside).
void storeChosenLibrary()
{
    TChar path[TLCELL_PATH_SIZE] = {};
    if (tlCell_getActiveLibrary(path) != TLLIB_SUCCESS)
        return;
    TChar shortName[TLCELL_PATH_SIZE] = {};
    comSymb_getCellLibAttachName(shortName, path);
    tlConv_toNarrowN(edited().cellLibrary, CELL_LIBRARY_SIZE, shortName[0] ? shortName : path);
}

int browseFeatureCell(MSDialog* draftOptions)
{
    const bool attached = attachFeatureLibrary();
    TChar name[TLCELL_NAME_SIZE] = {};
    tlConv_fromNarrowN(name, TLCELL_NAME_SIZE, edited().cellName);

    const int status = chooseCell(name, tlConv_fromNarrow(edited().cellLibrary), !attached);
    if (status != TLLIB_SUCCESS)
        return status;
    symbologyDialog.cellNameRegex = TLSTRING_WILDCARD_LEVEL_NONE;
    tlConv_toNarrowN(edited().cellName, CELL_NAME_SIZE, name);
    if (!attached)
        storeChosenLibrary();
    if (draftOptions)
        mdlDialog_itemsSynch(draftOptions);
    else
        featureTable_commitChange(gSettings.featureTableRoot);
    return TLLIB_SUCCESS;
}

// A data point on a located cell: its position and model go to the accept.
void acceptPicked(const DPoint3d*, int)
{
    UInt32 filePos = 0;
    DgnModelRef* model = nullptr;
    if (state().accept && mdlLocate_getCurrentElement(&filePos, &model) == SUCCESS)
        state().accept(filePos, model);
}

void pickAgain() { fteCell_startPick(state().accept); }
}  // namespace

int fteDialog_browseCell(const TChar*)
{
    MSDialog* draftOptions = mdlDialog_find(CONFORMCHANGECRITERIA_DIALOG, nullptr);
    MSDialog* hatchOptions = mdlDialog_find(FTECELL_HATCH_OPTIONS, nullptr);
    if (!tools_allowFeatureEdit() && !draftOptions)
        return TLLIB_ERROR;
    if (!draftOptions && hatchOptions)
        return browsePatternCell();
    return browseFeatureCell(draftOptions);
}

void fteCell_startPick(FTECELL_AcceptFunc accept)
{
    state().accept = accept;
    mdlLocate_init();
    mdlState_startModifyCommand(pickAgain, acceptPicked, nullptr, nullptr, 0, FTECELL_PICK_PROMPT, 1);
    mdlLocate_normal();
    const int cellsOnly[] = {ELMTYPE_CellHeader};
    mdlLocate_setElemSearchMask(1, cellsOnly);
    mdlLocate_setPreLocateFunction(fteCell_pickFilter);
}

int fteCell_pickFilter(int action, MSElementCP element, UInt32 filePos, DgnModelRef* model)
{
    if (action != LOCATE_ACTION_Plain || !element)
        return LOCATE_FILTER_Reject;
    MSElement read;
    if (mdlElement_read(&read, model, filePos) != SUCCESS)
        return LOCATE_FILTER_Reject;
    return mdlElement_getType(&read) == ELMTYPE_CellHeader ? LOCATE_FILTER_Neutral : LOCATE_FILTER_Reject;
}
