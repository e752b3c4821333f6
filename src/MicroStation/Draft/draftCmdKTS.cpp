// draftCmd (KTS): placing decorative street lights and typed cells.
#include "draftCmdKTS.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "ActiveParams.h"
#include "draftCmd.h"
#include "draftCmdPlace.h"
#include "draftText.h"
#include "fileKTSControl.h"
#include "fileKTSControlSL.h"
#include "ktsDraft.h"
#include "ktsDraftHooks.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"
#include "mdlParamsActive.h"
#include "mdlState.h"
#include "msDialog.h"
#include "msOutput.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlLinkage.h"
#include "tlParams.h"
#include "tlTChar.h"
#if TRELVAMOND_V8I
#include "v8iGlue.h"
#endif

namespace {

constexpr int PATH_LENGTH = 512;
constexpr int TYPE_FONT = 27;
// Text height and width in master units; draftCmd_buildCellTypeText multiplies it by the file's
// units of resolution, so at 1000 units the letter is 2500 high and wide.
constexpr double TYPE_SIZE = 2.5;
constexpr int JUSTIFICATION_LABELS = 7;

// The command-name and prompt numbers of the placements (the texts are in
// the resource file's message lists).
constexpr int MSG_COMMAND_STREETLIGHT = 20;
constexpr int MSG_COMMAND_CELLWITHTYPE = 21;
constexpr int MSG_PROMPT_START = 108;
constexpr int MSG_PROMPT_ROTATION = 109;
constexpr int MSG_PROMPT_BRACKET_LABEL = 110;
constexpr int MSG_PROMPT_LUMINAIRE_LABEL = 111;
constexpr int MSG_PROMPT_POLE_LABEL = 112;

// What has to survive between the separate callbacks of one placement: the accept, dynamics and
// reset functions and the label callbacks share the single instance that state() returns.
// firstPoint has a meaning only while awaitingRotation is true.
struct PlacementState
{
    bool awaitingRotation = false;
    DPoint3d firstPoint{};
    // The labels that follow a placed street light, placed one after the other.
    std::u16string labels[3];
};
PlacementState& state()
{
    static PlacementState s;
    return s;
}

// Filter for mdlLinkage_deleteFromElement: 1 deletes the linkage and 0 keeps it, so user data of
// other kinds stays on the cell.
int deleteKTS(UInt16, const LinkageHeader* linkage, void*)
{
    return fileKTSControl_isKTSLinkage(reinterpret_cast<const UInt16*>(linkage), mdlLinkage_getWords(linkage)) ? 1 : 0;
}

bool appendKTSId(MSElement& element, int ktsId)
{
    uint8_t data[KTS_ID_DATA_SIZE];
    fileKTSControl_setAttributeData(data, ktsId, false);
    return mdlLinkage_append(&element, KTS_LINKAGE_ID, data, KTS_ID_DATA_SIZE) == SUCCESS;
}

// A double bracket: the selected bracket's rotation is "P2".
bool doubleBracket(const KTS_DECSL_Defs& defs, const KTS_DECSL_Selection& sel)
{
    // A selection without a bracket part gives null here and counts as a single bracket, so the
    // placement then needs only one point.
    const KTS_DECSL_Cell* bracket = fileKTSControl_getPart(&defs, sel.bracket);
    return bracket && std::u16string(bracket->rotation) == u"P2";
}

// The variant of a part cell with the colour code; in the V8i configuration
// through its look-up of a placed cell definition (number and name).
const KTS_DECSL_Cell* cellVariant(const KTS_DECSL_Defs& defs, const KTS_DECSL_Cell* part, int colourCode)
{
#if TRELVAMOND_V8I
    return part ? v8iGlue_findCellDefinition(&defs, colourCode, part->name) : nullptr;
#else
    return fileKTSControl_getCellVariant(&defs, part, colourCode);
#endif
}

// The KTS IDs of the placed cell, in the order they are written.
std::vector<int> cellKTSIds(const KTS_DECSL_Defs& defs, const KTS_DECSL_Selection& sel)
{
    // With a pole, a "P2" bracket, a luminaire and a combination that has an additional ID, the
    // list is pole, bracket, luminaire, luminaire, additional, additional. With a single bracket
    // the last two kinds appear once. A part without a variant in the chosen colour adds nothing.
    std::vector<int> ids;
    const KTS_DECSL_Cell* pole = fileKTSControl_getPart(&defs, sel.pole);
    if (const KTS_DECSL_Cell* v = cellVariant(defs, pole, sel.poleColour))
        ids.push_back(v->ktsId);
    bool twice = false;
    if (fileKTSControl_bracketCounts(&defs, sel.bracket))
        if (const KTS_DECSL_Cell* v =
                cellVariant(defs, fileKTSControl_getPart(&defs, sel.bracket), sel.bracketColour)) {
            // IDs from KTS_BRACKET_WITHOUT_ID upwards are not written, but such a bracket still
            // decides below whether the luminaire counts twice.
            if (v->ktsId < KTS_BRACKET_WITHOUT_ID)
                ids.push_back(v->ktsId);
            twice = std::u16string(v->rotation) == u"P2";
        }
    const KTS_DECSL_Cell* luminaire = fileKTSControl_getPart(&defs, sel.luminaire);
    if (const KTS_DECSL_Cell* v = cellVariant(defs, luminaire, sel.luminaireColour))
        for (int n = twice ? 2 : 1; n > 0; --n)
            ids.push_back(v->ktsId);
    const KTS_DECSL_PBL* combination = fileKTSControl_getPBLFromIDs(&defs, sel.pole, sel.bracket, sel.luminaire);
    if (combination && combination->addId != 0)
        for (int n = twice ? 2 : 1; n > 0; --n)
            ids.push_back(combination->addId);
    return ids;
}

// The cell's KTS ID linkages: the old ones deleted, the parts' appended.
void setCellKTSIds(MSElementDescr** cell, const KTS_DECSL_Defs& defs, const KTS_DECSL_Selection& sel)
{
    // The header is edited in a full-size buffer because the appended linkages can make the
    // element longer than the memory it has in the descriptor.
    std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
    MSElement& element = *reinterpret_cast<MSElement*>(buffer.data());
    // elementSize counts 16-bit words, hence the factor 2 for the byte count.
    std::memcpy(&element, &(*cell)->el, static_cast<size_t>((*cell)->el.ehdr.elementSize) * 2);
    // Deleting comes before appending; the other way round the filter would also remove the IDs
    // just written.
    mdlLinkage_deleteFromElement(&element, deleteKTS, nullptr);
    for (int id : cellKTSIds(defs, sel))
        appendKTSId(element, id);
    // The descriptor still holds the old element until this call, which takes the address of the
    // pointer so that the caller's cell refers to the result.
    mdlElmdscr_replaceElement(cell, &element);
}

// Makes the definition file's text settings the active ones, so that the labels placed afterwards
// take them. Heights and widths are converted from master units to units of resolution. The
// previous active settings are not put back.
void setLabelParameters(const KTS_DECSL_Defs& defs)
{
    double uors = tlDgnFile_getUors();
    tlParams_setActiveUInteger(defs.textLevel, ACTIVEPARAM_LEVEL);
    tlParams_setActiveUInteger(static_cast<UInt32>(defs.textColour), ACTIVEPARAM_COLOR);
    tlParams_setActiveUInteger(static_cast<UInt32>(defs.textWeight), ACTIVEPARAM_WEIGHT);
    tlParams_setActiveUInteger(static_cast<UInt32>(defs.textFont), ACTIVEPARAM_FONT);
    tlParams_setActiveInteger(defs.textStyle, ACTIVEPARAM_LINESTYLE);
    tlParams_setActiveDouble(defs.textHeight * uors, ACTIVEPARAM_TEXTHEIGHT);
    tlParams_setActiveDouble(defs.textWidth * uors, ACTIVEPARAM_TEXTWIDTH);
    tlParams_setActiveDouble(defs.textAngle, ACTIVEPARAM_ANGLE);
    tlParams_setActiveUInteger(JUSTIFICATION_LABELS, ACTIVEPARAM_TEXTJUST);
    tlParams_setActiveUInteger(JUSTIFICATION_LABELS, ACTIVEPARAM_NODEJUST);
}

void placeAccept(const DPoint3d* point, int view) { draftCmd_placeDSLCellAccept(point, view); }

// Adds the cell and what is chained after it (its type letter) to the
// active model and displays them.
void addChain(MSElementDescr* chain)
{
    // Each descriptor is cut from its successor while it is added and displayed, so that one pass
    // handles just that element. The link is restored before the loop moves on, as both the loop
    // and the caller's mdlElmdscr_freeAll need the whole chain. The descriptors still belong to
    // the caller.
    for (MSElementDescr* d = chain; d; d = d->h.next) {
        MSElementDescr* next = d->h.next;
        d->h.next = nullptr;
        mdlElmdscr_add(d);
        mdlElmdscr_display(d, mdlModelRef_getActive(), DRAW_MODE_Normal);
        d->h.next = next;
    }
}

// The street-light primitive with its dynamics; the reset and prompt given.
void startStreetLightPrimitive(StateFunc_Reset reset, int prompt)
{
    // The dynamics function is set after the primitive has started, because starting a primitive
    // clears the state functions set before it.
    mdlState_startPrimitive(placeAccept, reset, MSG_COMMAND_STREETLIGHT, prompt);
    mdlState_setFunction(STATE_DYNAMICS, draftCmd_placeDSLCellUpdate);
}

// The labels in the order placed, with their prompts.
constexpr int LABEL_PROMPTS[3] = {MSG_PROMPT_POLE_LABEL, MSG_PROMPT_BRACKET_LABEL, MSG_PROMPT_LUMINAIRE_LABEL};
// Declared ahead because the callbacks below and placeNextLabel refer to each other: each label's
// placement calls back to start the next.
void placeNextLabel(int index);
void afterPoleLabel() { placeNextLabel(1); }
void afterBracketLabel() { placeNextLabel(2); }
void afterLuminaireLabel() { placeNextLabel(3); }
// The callbacks take no argument, so the index to continue with is fixed in a function of its own
// for each label. The entry at an index continues with the next index, and the last one passes 3,
// which ends the sequence.
constexpr void (*AFTER_LABEL[3])() = {afterPoleLabel, afterBracketLabel, afterLuminaireLabel};

// Places label `index` (an empty bracket or luminaire label is passed
// over); after the last one, or when a label cannot be placed, the
// street-light placement starts again.
void placeNextLabel(int index)
{
    const std::u16string* labels = state().labels;
    // With labels "P(01)", "" and "L(02)", the callback of the pole label arrives with 1 and moves
    // on to 2. The callback and the prompt below are then taken from the new index. Index 0 is not
    // passed over, so the pole label is tried even when it is empty.
    while (index > 0 && index < 3 && labels[index].empty())
        ++index;
    if (index < 3 && draftCmd_placePredefinedText(labels[index].c_str(), nullptr, nullptr, nullptr, nullptr,
                                                  AFTER_LABEL[index], 0, LABEL_PROMPTS[index], false) == TLLIB_SUCCESS)
        return;
    // The command is queued and not called directly, so the label callback that may be running
    // here returns before the street-light primitive starts again.
    mdlDialog_cmdNumberQueue(false, KTS_CMD_STREETLIGHT_PLACE, nullptr, CMDQUEUE_ALL_TASKS);
}

// The prefix followed by the colour code with at least two digits: prefix "AB" and code 3 give
// "AB(03)". Without a part the text is empty, which placeNextLabel relies on to pass over a
// bracket or luminaire.
void label(TChar out[256], const KTS_DECSL_Cell* part, int colourCode)
{
    out[0] = 0;
    if (part)
        tlTChar_sprintf(out, u"%s(%02d)", part->textPrefix, colourCode);
}

}  // namespace

// Reads the street-light definitions once and keeps them for later calls. They count as loaded
// only when both colours and cells are present; otherwise each call tries the files again.
int draftCmd_loadDecSL()
{
    KTS_DECSL_Defs& defs = fileKTSControl_loadedDecSL();
    if (!defs.colours.empty() && !defs.cells.empty())
        return TLLIB_SUCCESS;
    // Clears what an incomplete earlier load may have left, so that its entries do not mix with
    // the new ones.
    defs = KTS_DECSL_Defs{};
    TChar definition[PATH_LENGTH] = {0}, validation[PATH_LENGTH] = {0};
    // Both paths are fetched before either result is tested, so that the message can show the
    // current value of both variables.
    bool haveDefinition = fileKTSControl_getDecSLPath(false, definition, PATH_LENGTH) == TLLIB_SUCCESS;
    bool haveValidation = fileKTSControl_getDecSLPath(true, validation, PATH_LENGTH) == TLLIB_SUCCESS;
    if (!haveDefinition || !haveValidation) {
        TChar message[4 * PATH_LENGTH] = {0};
        tlTChar_sprintf(message,
                        u"ERROR: The path to the KTS Control files have not properly been defined.\nPlease ensure the "
                        u"variables '%s' and '%s' have been set for the current workspace.\n\nCurrent settings:\n%s = "
                        u"'%s'\n%s = '%s'",
                        u"KTS_STREETLIGHTS_DEF_FILE", u"KTS_STREETLIGHTS_VALID_FILE", u"KTS_STREETLIGHTS_DEF_FILE",
                        definition, u"KTS_STREETLIGHTS_VALID_FILE", validation);
        mdlDialog_openMessageBox(MSGBOX_ERROR, message, MSGBOX_ICON_Critical);
        return TLLIB_ERROR;
    }
    fileKTSControl_readURDSLDecFile(&defs, definition, validation);
    // Success is judged by what was read: a file that yields no colours or no cells counts as a
    // failed load.
    return !defs.colours.empty() && !defs.cells.empty() ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Data point of the street-light placement. A single bracket is placed with one point; a double
// bracket takes two, the first kept as the position and the second giving the rotation. The
// finished cell gets its KTS IDs and type letter and is added to the model, and then the placement
// of its labels begins.
int draftCmd_placeDSLCellAccept(const DPoint3d* point, int view)
{
    const KTS_DECSL_Defs& defs = fileKTSControl_loadedDecSL();
    if (!point || defs.cells.empty())
        return TLLIB_ERROR;
    KTS_DECSL_Selection sel = fileKTSControl_getSelection();
    PlacementState& s = state();
    if (doubleBracket(defs, sel) && !s.awaitingRotation) {
        s.firstPoint = *point;
        s.awaitingRotation = true;
        // Starts the primitive anew with the reset function and prompt of the rotation step; the
        // accept function stays the same and tells the steps apart by awaitingRotation.
        startStreetLightPrimitive(draftCmd_rotateDSLCellReset, MSG_PROMPT_ROTATION);
        mdlOutput_prompt(u"Define rotation or reset for no rotation");
        return TLLIB_SUCCESS;
    }
    MSElementDescr* cell = nullptr;
    // In the rotation step the cell stands at the stored point and the current point gives the
    // direction. Otherwise the current point is the position and the null second point means no
    // rotation was given.
    const DPoint3d* first = s.awaitingRotation ? &s.firstPoint : point;
    const DPoint3d* second = s.awaitingRotation ? point : nullptr;
    // A failure leaves awaitingRotation as it was, so in the rotation step the next data point is
    // again taken as the rotation.
    if (fileKTSControl_createDecSLCell(&cell, &defs, first, second, view, false, nullptr) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // The IDs go on while the cell is still alone; the type letter is chained behind it afterwards
    // and gets none.
    setCellKTSIds(&cell, defs, sel);
    int type = gSettings.dialog.draft.kts.iType;
    MSElementDescr* letter = nullptr;
    if (type > 0 && draftCmd_buildCellTypeText(&letter, cell, point, view, type, true) == TLLIB_SUCCESS && letter)
        tlElm_addElmDescrToElmDescr(&cell, letter);
    addChain(cell);
    // Adding to the model does not hand over the descriptors, so the cell and the chained letter
    // are freed here.
    mdlElmdscr_freeAll(&cell);
    s.awaitingRotation = false;
    // Must follow the type letter, because draftCmd_buildCellTypeText also changes the active text
    // settings.
    setLabelParameters(defs);
    TChar pole[256], bracket[256], luminaire[256];
    ktsDraft_buildDSLLabels(pole, bracket, luminaire);
    ktsDraft_placeDSLLabels(pole, bracket, luminaire);
    return TLLIB_SUCCESS;
}

// Builds the cell and its letter afresh for each cursor movement, only displays them and frees
// them again. The points are chosen as in draftCmd_placeDSLCellAccept, so the preview shows the
// same step; KTS IDs are left out because nothing is stored.
void draftCmd_placeDSLCellUpdate(const DPoint3d* point, int view, int drawMode)
{
    const KTS_DECSL_Defs& defs = fileKTSControl_loadedDecSL();
    PlacementState& s = state();
    if (!point || defs.cells.empty())
        return;
    MSElementDescr* cell = nullptr;
    const DPoint3d* first = s.awaitingRotation ? &s.firstPoint : point;
    const DPoint3d* second = s.awaitingRotation ? point : nullptr;
    if (fileKTSControl_createDecSLCell(&cell, &defs, first, second, view, true, nullptr) != TLLIB_SUCCESS)
        return;
    MSElementDescr* letter = nullptr;
    if (gSettings.dialog.draft.kts.iType > 0 &&
        draftCmd_buildCellTypeText(&letter, cell, point, view, gSettings.dialog.draft.kts.iType, true) ==
            TLLIB_SUCCESS &&
        letter)
        tlElm_addElmDescrToElmDescr(&cell, letter);
    mdlElmdscr_display(cell, mdlModelRef_getActive(), drawMode);
    mdlElmdscr_freeAll(&cell);
}

void draftCmd_placeCellReset() { mdlState_startDefaultCommand(); }

// A reset in the rotation step drops the stored first point, and the next data point is taken as a
// new position. A reset with no rotation pending leaves the command.
void draftCmd_rotateDSLCellReset()
{
    if (!state().awaitingRotation)
        mdlState_startDefaultCommand();
    state().awaitingRotation = false;
}

// Copies the three texts into the shared state, since the labels are placed by callbacks that run
// after the caller's buffers are gone. A null text is stored as an empty one.
void ktsDraft_placeDSLLabels(const TChar* pole, const TChar* bracket, const TChar* luminaire)
{
    std::u16string* labels = state().labels;
    labels[0] = pole ? pole : u"";
    labels[1] = bracket ? bracket : u"";
    labels[2] = luminaire ? luminaire : u"";
    placeNextLabel(0);
}

bool draftCmd_awaitingDSLRotation() { return state().awaitingRotation; }

// Builds the type letter as a text at the lower right corner of the cell's range. The letter is
// taken from iType in the settings. The active text settings changed here stay changed, so callers
// that need others must set them afterwards.
int draftCmd_buildCellTypeText(MSElementDescr** out, MSElementDescr* cell, const DPoint3d* point, int view, int type,
                               bool withDefinitions)
{
    (void)type;
    int iType = gSettings.dialog.draft.kts.iType;
    // Only 1 to 26 have a letter; 0 is the "<NONE>" entry of the tool settings and ends here.
    if (!out || !cell || !point || iType < 1 || iType > 26)
        return TLLIB_ERROR;
    DRange3d range;
    if (tlElm_getRange(cell, &range, nullptr, 0) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // For a range from (0, 0) to (5, 8) the corner is (5, 0); the height comes from the data point
    // and not from the range.
    DPoint3d corner{range.high.x, range.low.y, point->z};
    double uors = tlDgnFile_getUors();
    const KTS_DECSL_Defs& defs = fileKTSControl_loadedDecSL();
    // A street light's letter takes level, font, size and angle from the definitions. A typed
    // cell's letter gets only the fixed font and size and keeps the user's active level and angle.
    if (withDefinitions) {
        tlParams_setActiveUInteger(defs.textLevel, ACTIVEPARAM_LEVEL);
        tlParams_setActiveUInteger(static_cast<UInt32>(defs.textFont), ACTIVEPARAM_FONT);
        tlParams_setActiveDouble(defs.textHeight * uors, ACTIVEPARAM_TEXTHEIGHT);
        tlParams_setActiveDouble(defs.textWidth * uors, ACTIVEPARAM_TEXTWIDTH);
        tlParams_setActiveDouble(defs.textAngle, ACTIVEPARAM_ANGLE);
    } else {
        tlParams_setActiveUInteger(TYPE_FONT, ACTIVEPARAM_FONT);
        tlParams_setActiveDouble(TYPE_SIZE * uors, ACTIVEPARAM_TEXTHEIGHT);
        tlParams_setActiveDouble(TYPE_SIZE * uors, ACTIVEPARAM_TEXTWIDTH);
    }
    // The letter as a single text at the corner, turned by the active angle.
    auto record = std::make_unique<DraftTextSettings>();
    // iType 1 gives 'A', 3 gives 'C' and 26 gives 'Z'.
    record->String1[0] = static_cast<char>('A' + iType - 1);
    record->pointsSA1 = corner;
    // Read after the settings above, so with definitions this is their text angle and without them
    // the user's active angle.
    tlParams_getActiveDouble(&record->Angle, ACTIVEPARAM_ANGLE);
    return draftText_buildNormalTextElmDSP(out, record.get(), view, false, nullptr, nullptr);
}

// ==== the cell with type ===========================================================================

namespace {

// The host's active cell at the point (the view's rotation and the active
// angle) with the type letter of iType chained to it; null when the cell is
// not found (reported in the message centre when `report`).
MSElementDescr* buildCellWithType(const DPoint3d* point, int view, bool report)
{
    TChar name[512] = {0};
    mdlParams_getActiveString(name, 512, ACTIVEPARAM_CELLNAME);
    MSElementDescr* cell = nullptr;
    if (draftCmd_buildCellAtPoint(&cell, name, point, view, !report) != TLLIB_SUCCESS)
        return nullptr;
    int type = gSettings.dialog.draft.kts.iType;
    MSElementDescr* letter = nullptr;
    if (type > 0 && draftCmd_buildCellTypeText(&letter, cell, point, view, type, false) == TLLIB_SUCCESS && letter)
        tlElm_addElmDescrToElmDescr(&cell, letter);
    return cell;
}

}  // namespace

// Unlike the street light, a typed cell is finished with one point: it gets no KTS IDs and no
// labels, and the primitive stays active for the next point.
void draftCmd_cellWithTypeData(const DPoint3d* point, int view)
{
    MSElementDescr* cell = buildCellWithType(point, view, true);
    if (!cell)
        return;
    addChain(cell);
    mdlElmdscr_freeAll(&cell);
}

void draftCmd_cellWithTypeDynamics(const DPoint3d* point, int view, int drawMode)
{
    // A missing cell is reported only in normal draw mode; otherwise the message could be repeated
    // with each movement of the cursor.
    MSElementDescr* cell = buildCellWithType(point, view, drawMode == DRAW_MODE_Normal);
    if (!cell)
        return;
    mdlElmdscr_display(cell, mdlModelRef_getActive(), drawMode);
    mdlElmdscr_freeAll(&cell);
}

void draftCmd_placeCellWithTypeAccept(const DPoint3d* point, int view) { draftCmd_cellWithTypeData(point, view); }

void draftCmd_placeCellWithTypeUpdate(const DPoint3d* point, int view, int drawMode)
{
    draftCmd_cellWithTypeDynamics(point, view, drawMode);
}

int cmd_ktsce_place_cellwithtype(const TChar*)
{
    if (!ktsDraft_allowDrafting())
        return TLLIB_ERROR;
    mdlState_startPrimitive(draftCmd_cellWithTypeData, draftCmd_placeCellReset, MSG_COMMAND_CELLWITHTYPE,
                            MSG_PROMPT_START);
    ktsDraftHooks_openToolSettings(KTS_TOOLS_CELLWITHTYPE);
    mdlState_setFunction(STATE_DYNAMICS, draftCmd_cellWithTypeDynamics);
    mdlOutput_prompt(u"Define start point");
    return TLLIB_SUCCESS;
}

void draftCmd_freeURDSLDec() { fileKTSControl_freeURDSLDec(&fileKTSControl_loadedDecSL()); }

// Builds the texts for the current selection. A bracket that does not count is passed on as null,
// so its label is empty and placeNextLabel leaves it out.
void ktsDraft_buildDSLLabels(TChar pole[256], TChar bracket[256], TChar luminaire[256])
{
    const KTS_DECSL_Defs& defs = fileKTSControl_loadedDecSL();
    KTS_DECSL_Selection sel = fileKTSControl_getSelection();
    label(pole, fileKTSControl_getPart(&defs, sel.pole), sel.poleColour);
    label(bracket,
          fileKTSControl_bracketCounts(&defs, sel.bracket) ? fileKTSControl_getPart(&defs, sel.bracket) : nullptr,
          sel.bracketColour);
    label(luminaire, fileKTSControl_getPart(&defs, sel.luminaire), sel.luminaireColour);
}

// ==== the tool settings' option walk ===============================================================

namespace {

using Entries = std::vector<KTS_DECSL_Options::Entry>;

bool offered(const Entries& entries, int value)
{
    for (const KTS_DECSL_Options::Entry& e : entries)
        if (e.value == value)
            return true;
    return false;
}

// The value alone decides what is a duplicate, and the first label offered for it is kept. Many
// combinations share a pole, but it appears once in the list.
void offer(Entries& entries, const std::u16string& label, int value)
{
    if (!offered(entries, value))
        entries.push_back({label, value});
}

// The colour variants of a part (every part cell with its name) whose
// colour code is defined.
void offerColours(Entries& entries, const KTS_DECSL_Defs& defs, const KTS_DECSL_Cell* part)
{
    if (!part)
        return;
    for (const KTS_DECSL_Cell& c : defs.cells)
        if (std::u16string(c.name) == part->name)
            if (const KTS_DECSL_Colours* colour = fileKTSControl_getColourByCode(&defs, c.colourCode))
                offer(entries, colour->name, c.colourCode);
}

std::u16string partLabel(const KTS_DECSL_Defs& defs, int index)
{
    // Tested before the look-up because KTS_NO_BRACKET is a choice of its own and has no part cell
    // to take a label from.
    if (index == KTS_NO_BRACKET)
        return u"(NO BRACKET)";
    const KTS_DECSL_Cell* part = fileKTSControl_getPart(&defs, index);
    return part ? part->label : u"";
}

}  // namespace

// Narrows the combinations step by step: poles from all of them, brackets from those with the
// chosen pole, luminaires from those with the chosen pole and bracket. Combinations whose part is
// not defined are passed over. It also writes to the settings when a choice is no longer offered.
KTS_DECSL_Options draftCmd_walkDecSLOptions(const KTS_DECSL_Defs& defs)
{
    KTS_DECSL_Options o;
    DRAFT_KTS_SETTINGS& k = gSettings.dialog.draft.kts;
    // The first usable part of each kind in file order, or -1 while none is found; -1 is never
    // written to the settings.
    int fallbackPole = -1, fallbackBracket = -1, fallbackLuminaire = -1;
    for (const KTS_DECSL_PBL& c : defs.combinations) {
        if (!fileKTSControl_getPart(&defs, c.pole))
            continue;
        if (fallbackPole < 0)
            fallbackPole = c.pole;
        offer(o.poles, partLabel(defs, c.pole), c.pole);
    }
    offerColours(o.poleColours, defs, fileKTSControl_getPart(&defs, k.iPoleId));
    for (const KTS_DECSL_PBL& c : defs.combinations) {
        if (c.pole != k.iPoleId || (c.bracket != KTS_NO_BRACKET && !fileKTSControl_getPart(&defs, c.bracket)))
            continue;
        // "No bracket" is offered in the list but is not taken as the replacement for an invalid
        // bracket.
        if (fallbackBracket < 0 && c.bracket != KTS_NO_BRACKET)
            fallbackBracket = c.bracket;
        offer(o.brackets, partLabel(defs, c.bracket), c.bracket);
    }
    offerColours(o.bracketColours, defs, fileKTSControl_getPart(&defs, k.iBracketId));
    for (const KTS_DECSL_PBL& c : defs.combinations) {
        if (c.pole != k.iPoleId || c.bracket != k.iBracketId || !fileKTSControl_getPart(&defs, c.luminaire))
            continue;
        if (fallbackLuminaire < 0)
            fallbackLuminaire = c.luminaire;
        offer(o.luminaires, partLabel(defs, c.luminaire), c.luminaire);
    }
    offerColours(o.luminaireColours, defs, fileKTSControl_getPart(&defs, k.iLuminaireId));
    // One level is corrected per call, from the pole down, because the lists below depend on the
    // choice above. With combinations (1,5,7), (1,6,8) and (2,5,9) and the selection 1, 6, 7, pole
    // and bracket are offered but luminaire 7 is not, so it becomes 8.
    if (!offered(o.poles, k.iPoleId)) {
        if (fallbackPole >= 0)
            k.iPoleId = fallbackPole;
    } else if (offered(o.brackets, k.iBracketId)) {
        if (!offered(o.luminaires, k.iLuminaireId) && fallbackLuminaire >= 0)
            k.iLuminaireId = fallbackLuminaire;
    } else if (fallbackBracket >= 0)
        k.iBracketId = fallbackBracket;
    return o;
}

// ==== the tool settings ============================================================================

namespace {

// The option buttons of the tool settings and the settings they choose.
struct ToolSettingsButton
{
    int itemId;
    int DRAFT_KTS_SETTINGS::*setting;
    std::vector<KTS_DECSL_Options::Entry> KTS_DECSL_Options::*entries;  // null: the type letter
};
const ToolSettingsButton TOOL_SETTINGS_BUTTONS[] = {
    {KTS_ITEM_POLE, &DRAFT_KTS_SETTINGS::iPoleId, &KTS_DECSL_Options::poles},
    {KTS_ITEM_BRACKET, &DRAFT_KTS_SETTINGS::iBracketId, &KTS_DECSL_Options::brackets},
    {KTS_ITEM_LUMINAIRE, &DRAFT_KTS_SETTINGS::iLuminaireId, &KTS_DECSL_Options::luminaires},
    {KTS_ITEM_POLE_COLOUR, &DRAFT_KTS_SETTINGS::iPoleColourId, &KTS_DECSL_Options::poleColours},
    {KTS_ITEM_BRACKET_COLOUR, &DRAFT_KTS_SETTINGS::iBracketColourId, &KTS_DECSL_Options::bracketColours},
    {KTS_ITEM_LUMINAIRE_COLOUR, &DRAFT_KTS_SETTINGS::iLuminaireColourId, &KTS_DECSL_Options::luminaireColours},
    {KTS_ITEM_TYPE, &DRAFT_KTS_SETTINGS::iType, nullptr},
};

RawItemHdr* optionButton(MSDialog* dialog, int itemId)
{
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_OptionButton, itemId, 0) : nullptr;
    return item ? item->rawItemP : nullptr;
}

// The button's entries replaced; the entry of the setting's value shown
// (the first entry when none has it).
void fillButton(RawItemHdr* item, const std::vector<KTS_DECSL_Options::Entry>& entries, int value)
{
    // The button's own value is the position in this list, not the setting's value; each entry
    // carries the setting's value beside its label. With no match, or an empty list, position 0 is
    // set.
    item->options.clear();
    int shown = 0;
    for (const KTS_DECSL_Options::Entry& e : entries) {
        if (e.value == value)
            shown = static_cast<int>(item->options.size());
        item->options.push_back(OptionButtonEntry{e.label, true, e.value});
    }
    bool changed = false;
    mdlDialog_rItemValueSet(&changed, item, MSValueDescr(Int32(shown)));
    // Also stored in the raw item, where draftCmd_toolSettingsChosen reads the position.
    item->value = MSValueDescr(Int32(shown));
}

std::vector<KTS_DECSL_Options::Entry> typeLetters()
{
    // "<NONE>" comes first with value 0, so in this list position and value agree: position 2 is
    // 'B' with value 2.
    std::vector<KTS_DECSL_Options::Entry> letters{{u"<NONE>", 0}};
    for (int i = 1; i <= 26; ++i)
        letters.push_back({std::u16string(1, static_cast<char16_t>(u'A' + i - 1)), i});
    return letters;
}

}  // namespace

// Kept apart from the street-light buttons because the type letter needs no definitions and can be
// filled when they are not loaded.
void draftCmd_updateTypeOption()
{
    if (RawItemHdr* type = optionButton(tlDialog_getToolSettings(), KTS_ITEM_TYPE)) {
        fillButton(type, typeLetters(), gSettings.dialog.draft.kts.iType);
        tlDialog_syncToolSettings();
    }
}

void draftCmd_updateDecSLDialog()
{
    MSDialog* dialog = tlDialog_getToolSettings();
    if (!dialog)
        return;
    DRAFT_KTS_SETTINGS& k = gSettings.dialog.draft.kts;
    draftCmd_updateTypeOption();
    const KTS_DECSL_Defs& defs = fileKTSControl_loadedDecSL();
    bool allItems = true;
    // The part and colour buttons are filled only when the dialog has every button of the table,
    // so the calls to fillButton below never receive null.
    for (const ToolSettingsButton& b : TOOL_SETTINGS_BUTTONS)
        allItems = allItems && optionButton(dialog, b.itemId);
    if (defs.combinations.empty() || !allItems)
        return;
    // The walk comes before the buttons are filled because it may replace a pole, bracket or
    // luminaire setting, and the loop must show the value after that.
    KTS_DECSL_Options options = draftCmd_walkDecSLOptions(defs);
    // The type button has no list in the options and was already filled above.
    for (const ToolSettingsButton& b : TOOL_SETTINGS_BUTTONS)
        if (b.entries)
            fillButton(optionButton(dialog, b.itemId), options.*b.entries, k.*b.setting);
    tlDialog_syncToolSettings();
}

void draftCmd_toolSettingsChosen(MSDialog* dialog, int itemId)
{
    RawItemHdr* item = optionButton(dialog, itemId);
    if (!item)
        return;
    int index = item->value.GetLong();
    // Translates the chosen position into the entry's value. A position outside the list leaves
    // the setting alone, though the dialog is still refreshed.
    for (const ToolSettingsButton& b : TOOL_SETTINGS_BUTTONS)
        if (b.itemId == itemId && index >= 0 && index < static_cast<int>(item->options.size()))
            gSettings.dialog.draft.kts.*b.setting = static_cast<int>(item->options[static_cast<size_t>(index)].value);
    // A new pole or bracket changes what the other buttons may offer, so all the lists are built
    // again.
    draftCmd_updateDecSLDialog();
}

// Starts the street-light placement, both from the key-in and again after the last label through
// the command queue. The primitive and its tool settings are started even when the definitions
// could not be loaded, and the error is returned afterwards.
int cmd_ktsce_decstreetlight_place(const TChar*)
{
    if (!ktsDraft_allowDrafting())
        return TLLIB_ERROR;
    bool loaded = draftCmd_loadDecSL() == TLLIB_SUCCESS;
    // A rotation step left unfinished by another command would otherwise make the first data point
    // count as a rotation about the old position.
    state().awaitingRotation = false;
    startStreetLightPrimitive(draftCmd_placeCellReset, MSG_PROMPT_START);
    ktsDraftHooks_openToolSettings(KTS_TOOLS_STREETLIGHT);
    if (!loaded) {
        // Without definitions the command runs without dynamics and its
        // data points build nothing.
        mdlState_clearFunction(STATE_DYNAMICS);
        return TLLIB_ERROR;
    }
    mdlOutput_prompt(u"Define start point");
    return TLLIB_SUCCESS;
}
