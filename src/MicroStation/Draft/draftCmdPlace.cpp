// draftCmdPlace: the drafting commands that start a placement.
#include "draftCmdPlace.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ActiveParams.h"
#include "dialog.h"
#include "dlmSystem.h"
#include "draftHooks.h"
#include "draftText.h"
#include "feature.h"
#include "fileKTSControlSL.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlParamsActive.h"
#include "mdlRMatrix.h"
#include "msDialog.h"
#include "msOutput.h"
#include "msTcb.h"
#include "tlCell.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlParams.h"
#include "tlRMatrix.h"
#include "tlStringArray.h"
#include "tlTChar.h"

namespace {
using Text = std::u16string;

// Starts placements in the host: predefined text, cells at the ends of the element last added, a
// text point at that element, and lines. The predefined-text functions all end in
// draftCmd_placePredefinedText, which stores the text in gSettings.draftText and installs the
// functions the host calls for points, resets, dynamics and cleanup. End cells are worked out
// before the user clicks: draftCmd_placeCellsAtLastElement fills the single PlaceState with cell
// name, points and rotations, and the state functions only read it, so it has to run before them.
// Elements and point arrays read along the way are freed here before each function returns.
constexpr int CELL_KIND_PATTERN = 1;
constexpr int CELL_KIND_POINT = 2;
constexpr int CELL_KIND_TERMINATOR = 3;
constexpr int CASE_UPPER = 2;
constexpr int CASE_LOWER = 3;
constexpr int NAME_SIZE = 512;
constexpr int FEATURE_TEXT_SIZE = 512;
constexpr int MISSING_CELL_PRIORITY = OUTPUTMESSAGE_PRIORITY_Warning;
constexpr int MISSING_CELL_ALERT = OUTPUTMESSAGE_ALERT_Balloon;

// The end cells: their name, and a point and rotation for the start, the
// end and a single cell.
enum EndCell
{
    // These values index PlaceState::points and PlaceState::rotations, so they must stay within 0
    // to 2. END_SINGLE holds a copy of one of the other two.
    END_START = 0,
    END_END = 1,
    END_SINGLE = 2,
};

// Lives on after the key-in has returned, because the host later calls the state functions with
// nothing but a point, a view and a draw mode. returnFunc serves the predefined text; the other
// fields serve the end cells.
struct PlaceState
{
    DraftCmdReturnFunc returnFunc = nullptr;
    Text endCellName;
    DPoint3d points[3]{};
    RotMatrix rotations[3]{};
};

PlaceState& state()
{
    // The one instance is built at the first call and kept for the session, so each key-in
    // overwrites what the one before it left.
    static PlaceState s;
    return s;
}

RotMatrix aboutZ(double radians)
{
    // Counterclockwise turn for column vectors. With M_PI the result is, up to rounding, -1, -1, 1
    // on the diagonal, which is a half turn.
    const double c = std::cos(radians), s = std::sin(radians);
    return RotMatrix{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

RotMatrix multiply(const RotMatrix& a, const RotMatrix& b)
{
    // The sums are accumulated in place, so m has to start as all zeros. The order of the factors
    // matters: applied to a column vector, b acts first and a second.
    RotMatrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                m.form3d[i][j] += a.form3d[i][k] * b.form3d[k][j];
    return m;
}

RotMatrix transposed(const RotMatrix& a)
{
    // For a pure rotation the transpose is also the inverse, which is how the end-cell code uses
    // it. The result is a new matrix, so the argument may be overwritten with it.
    RotMatrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.form3d[i][j] = a.form3d[j][i];
    return m;
}

RotMatrix identity() { return RotMatrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

// The active drafting feature of the type, or null.
const TLLIB_SYMBOLOGYFEATURE* activeFeatureOfType(int type)
{
    int id = gSettings.dialog.draft.iActiveFeatureID;
    if (id <= 0)
        return nullptr;
    // The lookup can fail for an id that is no longer in the table, so the pointer is tested
    // before the type is compared.
    const TLLIB_SYMBOLOGYFEATURE* feature = feature_getById(gSettings.featureTableRoot, id);
    return feature && feature->settings.featureType == type ? feature : nullptr;
}

bool hasArgument(const TChar* unparsed)
{
    if (!unparsed)
        return false;
    // Blanks and tabs alone count as no argument: "  " gives false, " 3" gives true.
    for (const TChar* p = unparsed; *p; ++p)
        if (*p != u' ' && *p != u'\t')
            return true;
    return false;
}

// The element just placed (any type, or of a linear feature type), when it
// lies in the active model and can be read.
MSElementDescr* lastPlaced(bool linear)
{
    // A file position only identifies an element within its own model, hence the comparison with
    // the active model. A position of 0 means that nothing was recorded. The caller owns the
    // returned descriptor and has to free it.
    UInt32 pos = linear ? gSettings.lastAddedLinearFilePos : gSettings.lastAddedFilePos;
    DgnModelRef* model = gSettings.lastChangedModel;
    if (!pos || !model || model != mdlModelRef_getActive())
        return nullptr;
    MSElementDescr* d = nullptr;
    if (!mdlElmdscr_read(&d, pos, model, 0, nullptr) || !d) {
        mdlElmdscr_freeAll(&d);
        return nullptr;
    }
    return d;
}

// The stored cell at its point, with the active scale and its rotation;
// null when it cannot be built.
MSElementDescr* storedCell(int which)
{
    PlaceState& s = state();
    if (s.endCellName.empty())
        return nullptr;
    // A scale of zero on all three axes would shrink the cell to nothing, so it is replaced by 1.
    // A zero on a single axis is left alone: 2, 2, 0 stays as it is.
    DPoint3d scale{1, 1, 1};
    tlParams_getActiveDPoint3d(&scale, ACTIVEPARAM_CELLSCALE);
    if (scale.x == 0 && scale.y == 0 && scale.z == 0)
        scale = DPoint3d{1, 1, 1};
    MSElementDescr* cell = nullptr;
    if (tlCell_getElmDscrExt(&cell, s.endCellName.c_str(), &s.points[which], &scale, &s.rotations[which], 0, 0, false,
                             false, mdlModelRef_getActive(), false) != TLLIB_SUCCESS) {
        // A failed build may still have left a partial descriptor, which is released before null
        // is returned.
        mdlElmdscr_freeAll(&cell);
        return nullptr;
    }
    return cell;
}

// Shared by preview and placement; only add decides whether the cell goes into the model. A cell
// that cannot be built is skipped without a message. The descriptor stays ours after the add, so
// it is freed in both cases.
void drawCell(int which, int drawMode, bool add)
{
    MSElementDescr* cell = storedCell(which);
    if (!cell)
        return;
    mdlElmdscr_display(cell, mdlModelRef_getActive(), drawMode);
    if (add)
        mdlElmdscr_add(cell);
    mdlElmdscr_freeAll(&cell);
}

// The cell name of the feature's cell kind.
Text cellNameFor(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    // A cell usage outside the three kinds falls back to the host's active cell name.
    int param = ACTIVEPARAM_CELLNAME;
    switch (feature->settings.cellUsage) {
    case CELL_KIND_PATTERN: param = ACTIVEPARAM_PATTERNCELL; break;
    case CELL_KIND_POINT: param = ACTIVEPARAM_POINTCELL; break;
    case CELL_KIND_TERMINATOR: param = ACTIVEPARAM_TERMINATORCELL; break;
    default: break;
    }
    // The buffer starts empty, so a parameter that yields no text gives an empty name, for which
    // storedCell later returns null and nothing is drawn.
    TChar name[NAME_SIZE] = {};
    tlParams_getActiveTChar(name, NAME_SIZE, param);
    return name;
}

void startEndCells(StateFunc_DataPoint place, StateFunc_Dynamics show)
{
    // The dynamics function is installed after the primitive has started, because starting a
    // primitive clears the state functions of the command before it.
    mdlState_startPrimitive(place, nullptr, DRAFTCMD_MSG_PLACE_END_CELL, DRAFTCMD_MSG_IDENTIFY);
    mdlState_setFunction(STATE_DYNAMICS, show);
}

void applyCase(Text* text, int mode)
{
    // Only the unaccented letters a to z and A to Z are changed, and any mode other than 2 or 3
    // leaves the text as it is. In mode 2 "b1é" becomes "B1é".
    for (TChar& c : *text) {
        if (mode == CASE_UPPER && c >= u'a' && c <= u'z')
            c = TChar(c - u'a' + u'A');
        else if (mode == CASE_LOWER && c >= u'A' && c <= u'Z')
            c = TChar(c - u'A' + u'a');
    }
}
}  // namespace

// ==== predefined text ================================================================

void draftCmd_setPrimitiveReturnFuncP(DraftCmdReturnFunc function) { state().returnFunc = function; }

DraftCmdReturnFunc draftCmd_getPrimitiveReturnFuncP() { return state().returnFunc; }

int draftCmd_placePredefinedText(const TChar* text, StateFunc_DataPoint data, StateFunc_Reset reset,
                                 StateFunc_Dynamics dynamics, StateFunc_Reset cleanup, DraftCmdReturnFunc done,
                                 int commandName, int prompt, bool showDialog)
{
    // The text goes into the shared record because the placement's functions run later, when the
    // caller's pointer may be gone. A null text is stored as an empty one, and a text too long for
    // the field is cut by snprintf.
    DraftTextSettings& r = gSettings.draftText;
    std::snprintf(r.String1, sizeof r.String1, "%s", tlConv_toNarrow(text ? Text(text) : Text()).c_str());
    // Set on each start, null included, so that a return function from an earlier placement is not
    // called for this one.
    draftCmd_setPrimitiveReturnFuncP(done);
    mdlState_startPrimitive(data ? data : draftText_predefinedDataPoint, reset ? reset : draftText_predefinedReset,
                            commandName ? commandName : DRAFTCMD_MSG_PREDEFINED_TEXT,
                            prompt ? prompt : DRAFTCMD_MSG_ENTER_TEXT_POINT);
    mdlState_setFunction(STATE_DYNAMICS, dynamics ? dynamics : draftText_predefinedDynamics);
    mdlState_setFunction(STATE_COMMAND_CLEANUP, cleanup ? cleanup : draftText_predefinedCleanup);
    // The primitive is already running here. An error below therefore means only that the dialog
    // is missing, not that the placement was refused.
    if (!showDialog)
        return TLLIB_SUCCESS;
    // A dialog that is already open is reused and merely gets the new text. It shows String1, so
    // the user sees the text exactly as it was stored, after narrowing and cutting.
    MSDialog* dialog = mdlDialog_find(DRAFTTEXT_PREDEFINED_DIALOG_ID, nullptr);
    if (!dialog)
        dialog = tlDialog_open(DRAFTTEXT_PREDEFINED_DIALOG_ID);
    if (!dialog)
        return TLLIB_ERROR;
    tlDialog_setMLTextA(dialog, DRAFTTEXT_PREDEFINED_TEXT_ID, r.String1);
    return TLLIB_SUCCESS;
}

int draftCmd_placePredefinedTextOfFeature(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    if (!feature)
        return TLLIB_ERROR;
    const TLLIB_SYMBOLOGYDIALOG& f = feature->settings;
    // These three settings steer everything below: whether the feature has a list of allowed
    // texts, whether the user is asked, and the wildcard level for comparing a text with the list.
    // Despite its name, textStringMatch is what decides about asking.
    const bool allowed = f.textStringToggle != 0;
    const bool prompt = f.textStringMatch != 0;
    const int level = f.textStringRegex;
    const Text list = tlConv_fromNarrow(f.symbology.textString);
    Text text;
    // With a wildcard level the members may be patterns, and the first one becomes the starting
    // text. It is copied before the array is freed.
    if (allowed && level != 0) {
        int count = 0;
        TChar** members = tlStringArray_fromStringAsList(list.c_str(), &count, nullptr, nullptr, u"`", u"\"", false);
        if (count > 0 && members[0])
            text = members[0];
        tlStringArray_free(&members, count);
    } else if (allowed) {
        int count = 0;
        TChar** members = tlStringArray_fromStringAsList(list.c_str(), &count, nullptr, nullptr, u"`", u"\"", false);
        // A list with a single member leaves nothing to choose, so even a feature that asks is
        // placed at once, after its case rule. A feature that does not ask goes on to the common
        // end and gets the dialog.
        if (count == 1) {
            text = members[0] ? members[0] : u"";
            tlStringArray_free(&members, count);
            if (prompt) {
                if (f.textStringCaseToggle)
                    applyCase(&text, f.textStringCase);
                return draftCmd_placePredefinedText(text.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0,
                                                    false);
            }
        } else {
            // With several members or none, the text chosen last time is the starting point. If it
            // matches a member, that member is taken in the list's own spelling; otherwise the
            // last text is kept as it is.
            Text last = tlConv_fromNarrow(gSettings.dialog.chooseText.cTextA);
            bool matched = false;
            int index = -1;
            bool caseSensitive = f.textStringCaseToggle && f.textStringCase != 0;
            tlStringArray_matchWithWildcards(&matched, &index, last.c_str(), members, count,
                                             TLSTRING_WILDCARD_Level(level), caseSensitive);
            text = matched && index >= 0 && index < count && members[index] ? Text(members[index]) : last;
            tlStringArray_free(&members, count);
        }
    }
    // The user sees one dialog or the other: the modal question here, or the predefined-text
    // dialog opened with the placement.
    bool showDialog = !prompt;
    if (prompt) {
        TChar answer[FEATURE_TEXT_SIZE] = {};
        Text last = tlConv_fromNarrow(gSettings.dialog.chooseText.cTextA);
        Text title = tlConv_fromNarrow(f.name);
        // Case counts in the dialog only for rule 1, which applyCase leaves untouched. Rules 2 and
        // 3 rewrite the answer's case below, so the case typed does not matter for them.
        bool caseSensitive = f.textStringCaseToggle && f.textStringCase == 1;
        int result = dialog_getTextModal(answer, list.c_str(), nullptr, text.c_str(), last.c_str(), title.c_str(),
                                         TLSTRING_WILDCARD_Level(level), allowed, u" \t", u" \t", nullptr, u";", u"\"",
                                         caseSensitive, nullptr, nullptr);
        // Cancelling leaves before any primitive is started, so the running command and the stored
        // text stay as they were.
        if (result != TLLIB_SUCCESS)
            return result;
        text = answer;
    }
    if (f.textStringCaseToggle)
        applyCase(&text, f.textStringCase);
    return draftCmd_placePredefinedText(text.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, showDialog);
}

int draftCmd_placeFeatureText(const TChar* unparsed)
{
    // An id given as argument stays the active feature for later commands too. Without an argument
    // the current one is used; -1 or an id that is not in the table ends quietly with success.
    DRAFT_SETTINGS& draft = gSettings.dialog.draft;
    if (hasArgument(unparsed))
        draft.iActiveFeatureID = tlTChar_atoi(unparsed);
    if (draft.iActiveFeatureID == -1)
        return TLLIB_SUCCESS;
    const TLLIB_SYMBOLOGYFEATURE* feature = feature_getById(gSettings.featureTableRoot, draft.iActiveFeatureID);
    return feature ? draftCmd_placePredefinedTextOfFeature(feature) : TLLIB_SUCCESS;
}

int draftCmd_placeTextFromKeyin(const TChar* unparsed)
{
    // The argument is taken whole, with any blanks in it, and an empty one starts the placement
    // with an empty text.
    return draftCmd_placePredefinedText(unparsed, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, false);
}

// ==== cells =========================================================================

int draftCmd_buildCellAtPoint(MSElementDescr** out, const TChar* cellName, const DPoint3d* point, int view, bool quiet)
{
    if (!out)
        return TLLIB_ERROR;
    *out = nullptr;
    // The host keeps the active angle in degrees, while the rotation wants radians: 90 becomes
    // about 1.5708.
    double angle = 0;
    tlParams_getActiveDouble(&angle, ACTIVEPARAM_ANGLE);
    RotMatrix rotation = fileKTSControl_placementRotation(view, angle * M_PI / 180.0);
    // The tests run from left to right, so a missing name or point never reaches the cell library
    // and ends in the same failure path as an unknown cell.
    if (cellName && cellName[0] && point &&
        tlCell_getElmDscrExt(out, cellName, point, nullptr, &rotation, 0, 0, false, false, mdlModelRef_getActive(),
                             false) == TLLIB_SUCCESS &&
        *out) {
        // On success the descriptor passes to the caller, who must add or free it.
        tlCell_setRange(*out, mdlModelRef_getActive());
        return TLLIB_SUCCESS;
    }
    mdlElmdscr_freeAll(out);
    if (!quiet) {
        TChar brief[NAME_SIZE + 64] = {};
        tlTChar_sprintf(brief, u"Cell '%s' could not be found.", cellName ? cellName : u"");
        mdlOutput_messageCenter(MISSING_CELL_PRIORITY, brief, nullptr, MISSING_CELL_ALERT);
    }
    return TLLIB_ERROR;
}

void draftCmd_placeEndCell(const DPoint3d*, int)
{
    // The clicked point is ignored, since position and rotation were fixed when the command
    // started; the click only confirms. Dropping the dynamics then stops the preview from being
    // drawn over the placed cell.
    drawCell(END_SINGLE, DRAW_MODE_Normal, true);
    mdlState_clearFunction(STATE_DYNAMICS);
}

void draftCmd_showEndCell(const DPoint3d*, int, int) { drawCell(END_SINGLE, DRAW_MODE_TempDraw, false); }

void draftCmd_placeEndCells(const DPoint3d*, int)
{
    // One click confirms both cells, each built anew from its own stored point and rotation.
    drawCell(END_START, DRAW_MODE_Normal, true);
    drawCell(END_END, DRAW_MODE_Normal, true);
    mdlState_clearFunction(STATE_DYNAMICS);
}

void draftCmd_showEndCells(const DPoint3d*, int, int)
{
    drawCell(END_START, DRAW_MODE_TempDraw, false);
    drawCell(END_END, DRAW_MODE_TempDraw, false);
}

int draftCmd_placeCellsAtLastElement(const TChar* unparsed)
{
    const TLLIB_SYMBOLOGYFEATURE* feature = activeFeatureOfType(FEATURE_TYPE_CELL);
    if (!feature || !hasArgument(unparsed))
        return TLLIB_SUCCESS;
    // The mode is 1 for the centroid, 2 for the end, 3 for both ends and 4 for the start. Text
    // without a number reads as 0 and is turned away by the range test.
    const int mode = tlTChar_atoi(unparsed);
    if (mode < 1 || mode > 4)
        return TLLIB_SUCCESS;
    PlaceState& s = state();
    s.endCellName = cellNameFor(feature);
    // Mode 1 works with any element type; the others need a linear one, which has its own record
    // of the last file position.
    MSElementDescr* element = lastPlaced(mode != 1);
    if (!element)
        return TLLIB_SUCCESS;
    if (mode == 1) {
        // Where a cell at the centroid should go is not settled: the centroid
        // is found and nothing is placed.
        DPoint3d centroid{};
        tlElm_getCentroid(&centroid, element);
        mdlElmdscr_freeAll(&element);
        return TLLIB_SUCCESS;
    }
    DPoint3d* points = nullptr;
    int count = 0;
    mdlElmdscr_stroke(&points, &count, element, 0.0);
    mdlElmdscr_freeAll(&element);
    // A direction needs two points, so an element stroked to fewer gives no end cells.
    if (!points || count < 2) {
        dlmSystem_mdlFree(points);
        return TLLIB_SUCCESS;
    }
    // A key-in brings no view of its own, so the host's current view is used.
    const int view = tcb->currentView;
    RotMatrix start = identity(), end = identity();
    // Both pairs run against the direction of the line. For a line of two points the calls get the
    // very same pair and yield the same matrix; only the half turn below makes the two cells face
    // opposite ways.
    tlRMatrix_from2PtsAndView(&start, &points[1], &points[0], view);
    tlRMatrix_from2PtsAndView(&end, &points[count - 1], &points[count - 2], view);
    start = transposed(start);
    // The half turn is the right-hand factor, so it acts in the cell's own axes before the cell is
    // turned to the line.
    end = multiply(transposed(end), aboutZ(M_PI));
    // The points have to be copied into the state before the stroke array is freed, because the
    // state functions read them much later.
    s.points[END_START] = points[0];
    s.points[END_END] = points[count - 1];
    s.rotations[END_START] = start;
    s.rotations[END_END] = end;
    dlmSystem_mdlFree(points);
    if (mode == 3) {
        startEndCells(draftCmd_placeEndCells, draftCmd_showEndCells);
        return TLLIB_SUCCESS;
    }
    // Only modes 2 and 4 get this far. Copying the chosen end to the single slot lets one pair of
    // state functions serve both.
    const int which = mode == 2 ? END_END : END_START;
    s.points[END_SINGLE] = s.points[which];
    s.rotations[END_SINGLE] = s.rotations[which];
    startEndCells(draftCmd_placeEndCell, draftCmd_showEndCell);
    return TLLIB_SUCCESS;
}

// ==== text points and lines =========================================================

int draftCmd_addTextPointAtLastElement(const TChar* unparsed)
{
    const TLLIB_SYMBOLOGYFEATURE* feature = activeFeatureOfType(FEATURE_TYPE_TEXT);
    if (!feature || !hasArgument(unparsed))
        return TLLIB_SUCCESS;
    const int mode = tlTChar_atoi(unparsed);
    // The modes are those of the end cells without 3, since only one text point can be set.
    if (mode != 1 && mode != 2 && mode != 4)
        return TLLIB_SUCCESS;
    MSElementDescr* element = lastPlaced(mode != 1);
    if (!element)
        return TLLIB_SUCCESS;
    DPoint3d point{};
    bool found = false;
    if (mode == 1) {
        found = tlElm_getCentroid(&point, element) == TLLIB_SUCCESS;
    } else {
        DPoint3d* points = nullptr;
        int count = 0;
        // One point is enough here, because no direction is derived from it. Mode 2 takes the last
        // point and mode 4 the first.
        if (mdlElmdscr_stroke(&points, &count, element, 0.0) == SUCCESS && count >= 1) {
            point = mode == 2 ? points[count - 1] : points[0];
            found = true;
        }
        dlmSystem_mdlFree(points);
    }
    mdlElmdscr_freeAll(&element);
    if (!found)
        return TLLIB_SUCCESS;
    const TLLIB_SYMBOLOGYDIALOG& f = feature->settings;
    // The offset is added along the model's axes and does not turn with the element: 100, 50 with
    // an offset of 2, -1 becomes 102, 49.
    if (f.textStringOffsetToggle) {
        point.x += f.textStringOffsetX;
        point.y += f.textStringOffsetY;
    }
    DraftTextSettings& r = gSettings.draftText;
    // Resetting the count first makes the new point replace any collected before. No placement is
    // started; the point waits in the working record.
    r.NumPoints = 0;
    draftText_addPoint(&r, &point);
    r.NumPoints = 1;
    return TLLIB_SUCCESS;
}

int draftCmd_placeLines(const TChar*)
{
    // The same function also serves as the command's reset, so a new start begins from the state
    // that a reset leaves behind.
    draftHooks_lineReset();
    // The prompt is the start point's, which the command shows again on each restart.
    mdlState_startPrimitive(draftHooks_lineDataPoint, draftHooks_lineReset, DRAFTCMD_MSG_PLACE_LINES,
                            DRAFTCMD_MSG_START_POINT);
    mdlState_setFunction(STATE_DYNAMICS, draftHooks_lineDynamics);
    mdlOutput_prompt(u"Define start point");
    return TLLIB_SUCCESS;
}
