// marker: marker-cell records, the library lookup and the placement
// switches (see the header).
#include "marker.h"

#include <algorithm>
#include <string>

#include <cmath>
#include <cstring>
#include <memory>

#include "ActiveParams.h"
#include "certify.h"
#include "comConfig.h"
#include "conform.h"
#include "dialog.h"
#include "dlmSystem.h"
#include "errorMsg.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlInput.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"
#include "mdlParams.h"
#include "mdlRMatrix.h"
#include "mdlState.h"
#include "msModel.h"
#include "msOutput.h"
#include "server.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlTChar.h"
#include "toolsDrawingScale.h"
#include "usersTypes.h"
#include "watermark.h"
#include "watermarkRead.h"
#include "watermarkUserData.h"

namespace {
// Both switches are off until set and last as long as the process. waitForDataPoint decides how a
// placement ends: with it on, a resume is sent to the input queue after the data point instead of
// starting the default command.
struct State
{
    bool testForMarkerCell = false;
    bool waitForDataPoint = false;
};
State& state()
{
    static State s;
    return s;
}

// Null text is written as an empty string. The length kept is the smallest of the text's own
// length, limit and capacity - 1, so the terminating zero always has room: 40 units into a 32-unit
// field with limit 31 keep 31 and put the zero at index 31. A capacity of 0 is not allowed,
// because capacity - 1 would wrap round.
void copyText(TChar* out, size_t capacity, const TChar* text, size_t limit)
{
    std::u16string s = text ? text : u"";
    s.resize(std::min({s.size(), limit, capacity - 1}));
    std::copy(s.begin(), s.end(), out);
    out[s.size()] = 0;
}

// Sets and reads with one call: 0 clears the flag, 1 sets it, and any other value, such as the -1
// the placement code passes, leaves it alone. The return value is the flag after the call.
bool triState(bool& flag, int value)
{
    if (value == 0 || value == 1)
        flag = value == 1;
    return flag;
}
}  // namespace

// Fills the record that marker_buildUserLinkage later turns into linkage data. Only the four texts
// and the flag bits named below are written, so a caller must have initialised the rest of the
// record beforehand.
void marker_buildInfo(MarkerInfo* marker, const TChar* watermarkCellName, const TChar* userFullName,
                      const TChar* thirdText, const TChar* fourthText, bool signature, bool transient, bool trueScale)
{
    if (!marker)
        return;
    // The four bits decided here are cleared first and the others carried over. Without the
    // clearing, a record used a second time would keep, for example, its signature bit when
    // signature is now false.
    UInt16 kept =
        marker->flags & ~(MARKER_FLAG_ALWAYS | MARKER_FLAG_SIGNATURE | MARKER_FLAG_BIT4 | MARKER_FLAG_TRUE_SCALE);
    copyText(marker->watermarkCellName, 32, watermarkCellName, 31);
    copyText(marker->userFullName, 64, userFullName, 63);
    copyText(marker->thirdText, 128, thirdText, 127);
    copyText(marker->fourthText, 64, fourthText, 63);
    marker->flags = kept | MARKER_FLAG_ALWAYS;
    if (signature)
        marker->flags |= MARKER_FLAG_SIGNATURE;
    if (transient)
        marker->flags |= MARKER_FLAG_BIT4;
    if (trueScale)
        marker->flags |= MARKER_FLAG_TRUE_SCALE;
}

// Looks up the marker cell, then the watermark cell, and returns the result of the last lookup
// made. A missing marker cell ends the search at once. An empty watermark name leaves the marker's
// result standing, and with both names empty the answer is false without a warning.
bool marker_findLibCells(const TChar* markerCell, const TChar* watermarkCell, const TChar* library, bool warn)
{
    TChar expandedLibrary[512] = {};
    if (library && *library) {
        tlConfig_expandN(expandedLibrary, library, 512);
        tlCell_attachLibrary(nullptr, expandedLibrary, nullptr, warn, false);
    }
    bool found = false;
    if (markerCell && *markerCell) {
        // The marker name may hold wildcards, so it is a pattern here. The matched name and model
        // id are dropped: the caller learns only that some cell fits and goes on using its own
        // name.
        TChar pattern[1024] = {}, matched[512] = {};
        tlConfig_expandN(pattern, markerCell, 1024);
        int modelId = 0;
        found =
            tlCell_findCellWithWildcards(matched, &modelId, pattern, nullptr, nullptr, true, true,
                                         static_cast<TLSTRING_WILDCARD_Level>(gSettings.WildcardMode)) == TLLIB_SUCCESS;
        if (!found) {
            if (warn)
                errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, 1,
                                     u"WARNING: The marker cell '%s' could not be found in any of the cell libraries "
                                     u"defined by 'MS_CELLLIST'.",
                                     pattern);
            return false;
        }
    }
    if (!watermarkCell || !*watermarkCell)
        return found;
    // Attached again after the wildcard search, so that the given library is the last one attached
    // when the watermark cell is looked up.
    if (expandedLibrary[0])
        tlCell_attachLibrary(nullptr, expandedLibrary, nullptr, warn, false);
    TChar name[1024] = {};
    tlConfig_expandN(name, watermarkCell, 1024);
    found = tlCell_findCell(name, nullptr, 0) == TLLIB_SUCCESS;
    if (!found && warn)
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, 1,
                             u"WARNING: The watermark cell '%s' could not be found in any of the cell libraries "
                             u"defined by 'MS_CELLLIST'.\n\nNo watermark will be placed.",
                             name);
    return found;
}

bool marker_testForMarkerCell(int value) { return triState(state().testForMarkerCell, value); }
bool marker_waitForDataPoint(int value) { return triState(state().waitForDataPoint, value); }

// ---- the marker key-ins and the placement command ------------------------------------

namespace {
// The marker being placed: saved when the placement starts, read at each
// data point.
struct Placement
{
    TChar cellName[1024] = {};
    bool signature = false;
    bool transient = false;
    bool trueScale = false;
    // Owned here: freed when the command is cleaned up and before a new placement loads its own.
    // It is used for the moving preview only; marker_placeAccept loads the cell afresh.
    MSElementDescr* descriptor = nullptr;  // for dynamics
};
Placement& placement()
{
    static Placement p;
    return p;
}

// The texts of one kind of marker.
struct MarkerKind
{
    UserPrivilege placeRight;
    const TChar* privilegeName;
    UserPrivilege transientRight;
    UserPrivilege trueScaleRight;
    const TChar* markerFound;  // "... cell '%s'"
    const TChar* cellFound;
    // The first %s takes the finished markerFound or cellFound text, the second the model name, so
    // a changed wording must keep both in this order.
    const TChar* question;
    bool signature;
};
constexpr MarkerKind CERTIFY_MARKER = {
    USERPRIV_PLACE_CERTIFY_MARKERS,
    u"Place Marker Cells",
    USERPRIV_TRANSIENT_WATERMARK,
    USERPRIV_CERTIFY_MARKER_TRUE_SCALE,
    u"Certify Marker cell '%s'",
    u"Certify Marker cell '%s'",
    u"A %s already exists in %s.\n\nAre you sure you wish to place another Certify Marker cell?",
    false};
constexpr MarkerKind SIGNATURE_MARKER = {
    USERPRIV_PLACE_SIGNATURE_MARKERS,
    u"Place Signature Marker Cells",
    USERPRIV_TRANSIENT_SIGNATURE,
    USERPRIV_SIGNATURE_MARKER_TRUE_SCALE,
    u"Signature Marker cell '%s'",
    u"Signature cell '%s'",
    u"A %s already exists in %s.\n\nAre you sure you wish to place another Signature Marker cell?",
    true};

// The existing marker (or watermark-named cell) is shown like an unmatched
// element.
void presentExisting(UInt32 filePos, DgnModelRef* model)
{
    MSElementDescr* cell = nullptr;
    if (mdlElmdscr_read(&cell, filePos, model, 0, nullptr) == 0 || !cell)
        return;
    const CONFORM_DIALOG_SETTINGS& d = gSettings.dialog.conform;
    conform_showUnmatched(mdlElement_getID(&cell->el), model, nullptr, d.bZoom, d.dZoomFactor, d.dMinimumRange,
                          d.iWindow, d.bSelect, d.bHighlight, 0, nullptr, filePos, 0);
    mdlElmdscr_freeAll(&cell);
}

// True when no marker of the kind exists, or the user wants another one.
bool confirmAnother(const MarkerKind& kind, const std::u16string& markerCell, const std::u16string& otherCell)
{
    UInt32 markerPos = 0, otherPos = 0;
    DgnModelRef *markerModel = nullptr, *otherModel = nullptr;
    if (!marker_checkForMarkerCell(markerCell.c_str(), otherCell.c_str(), &markerPos, &markerModel, &otherPos,
                                   &otherModel, gSettings.config.bCertifyCheckReferenceMarkerCells))
        return true;
    // When both a marker and the other cell were found, the marker is the one named in the
    // question and shown on refusal.
    bool marker = markerModel != nullptr;
    TChar what[1100] = {}, expanded[1024] = {};
    tlConfig_expandN(expanded, marker ? markerCell.c_str() : otherCell.c_str(), 1024);
    tlTChar_snprintf(what, 1099, marker ? kind.markerFound : kind.cellFound, expanded);
    TChar modelName[TLDGNFILE_MODELNAME_SIZE + 1] = {};
    DgnModelRef* found = marker ? markerModel : otherModel;
    // A failed lookup or an empty name falls back to a fixed text, so the question never shows a
    // blank model name.
    if (tlDgnFile_getModelNameBySlot(modelName, found) != TLLIB_SUCCESS || !modelName[0])
        tlTChar_strcpy(modelName, u"the master model");
    int answer = errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Question, 1, kind.question, what[0] ? what : u"cell",
                                      modelName);
    if (answer == ACTIONBUTTON_OK)
        return true;
    presentExisting(marker ? markerPos : otherPos, found);
    return false;
}

// Runs its checks from login to privilege, cell lookup and duplicate question, and stops at the
// first that fails. Only then is the placement command started, so a refused request leaves the
// current Placement untouched.
int placeMarker(const MarkerKind& kind)
{
    // Success from the connect dialog is not enough by itself; the login state is asked again
    // before going on.
    if (!loginDialog_loggedIn() && (server_openConnectDialog() != TLLIB_SUCCESS || !loginDialog_loggedIn()))
        return TLLIB_ERROR;
    double drawingScale = 1.0;
    toolsDrawingScale_get(&drawingScale, nullptr, nullptr, false, mdlModelRef_getActive());
    const UserProfile& user = gSettings.userProfile;
    if (!(user.privileges & kind.placeRight)) {
        errorMsg_noPrivilege(kind.privilegeName);
        return TLLIB_ERROR;
    }
    std::u16string markerCell = tlConv_fromNarrow(kind.signature ? user.signatureMarkerCell : user.certifyMarkerCell);
    std::u16string otherCell = tlConv_fromNarrow(kind.signature ? user.signatureCell : user.certifyWatermarkCell);
    std::u16string library = tlConv_fromNarrow(kind.signature ? user.signatureCellLibrary : user.certifyCellLibrary);
    // A missing cell is reported by the lookup itself because warn is true. An empty cell name in
    // the profile also ends here, but without a message.
    if (!marker_findLibCells(markerCell.c_str(), nullptr, library.c_str(), true))
        return TLLIB_ERROR;
    if (!confirmAnother(kind, markerCell, otherCell))
        return TLLIB_ERROR;
    return marker_placeCell1(markerCell.c_str(), library.c_str(), gSettings.UseScale, kind.signature,
                             (user.privileges & kind.transientRight) != 0, (user.privileges & kind.trueScaleRight) != 0,
                             drawingScale);
}

// The inverse of the view's rotation (its transpose) turned about z by the
// active angle (degrees).
RotMatrix placementRotation(int view)
{
    // View numbers start at 1 and the matrix call counts from 0, so view 3 is read as index 2; 0
    // or less falls back to the first view. If the view has no matrix, the identity leaves just
    // the active angle.
    RotMatrix viewRotation{};
    if (mdlRMatrix_fromView(&viewRotation, view > 0 ? view - 1 : 0) != SUCCESS)
        viewRotation = RotMatrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    double angle = 0;
    ActiveParams::GetValue(angle, ACTIVEPARAM_ANGLE);
    double c = std::cos(angle * M_PI / 180.0), s = std::sin(angle * M_PI / 180.0);
    const double turn[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
    RotMatrix out{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                out.form3d[i][j] += viewRotation.form3d[k][i] * turn[k][j];
    return out;
}

// The marker scale, halved and so on by the annotation scale of an
// annotation model while the annotation-scale lock is on.
double placementScale()
{
    double scale = main_markerScale;
    DgnModelRef* model = mdlModelRef_getActive();
    double annotation = 1.0;
    // The annotation scale is read only if the lock and the model flag are both on, and only
    // values above 1 count: a marker scale of 10 becomes 5 at annotation scale 2 and stays 10 at
    // 0.5.
    if (mdlParams_getLock(LOCK_AnnotationScale) && mdlModelRef_getModelFlag(model, MODELFLAG_AnnotationScaleOn) &&
        mdlModelRef_getAnnotationScale(model, &annotation) == SUCCESS && annotation > 1.0)
        scale /= annotation;
    return scale;
}

void nextCommand()
{
    // The -1 reads the switch without changing it.
    if (marker_waitForDataPoint(-1))
        mdlInput_sendResume(-1);
    else
        mdlState_startDefaultCommand();
}
}  // namespace

// Lets the user confirm the cell and scale, stores them in Placement and starts the command.
// Success means that the command is waiting for a point; the cell itself is added in
// marker_placeAccept.
int marker_placeCell1(const TChar* markerCell, const TChar* library, bool useDrawingScale, bool signature,
                      bool transient, bool trueScale, double drawingScale)
{
    main_markerScale = useDrawingScale ? drawingScale : 1.0;
    TChar expandedLibrary[512] = {}, name[1024] = {}, description[1024] = {};
    tlConfig_expandN(expandedLibrary, library ? library : u"", 512);
    tlConfig_expandN(name, markerCell ? markerCell : u"", 1024);
    tlCell_attachLibrary(nullptr, expandedLibrary, nullptr, false, false);
    DPoint3d scale{main_markerScale, main_markerScale, main_markerScale};
    bool scaleLock = false;
    if (dialog_getCellFromSelector(name, description, false, false, expandedLibrary, nullptr, &trueScale, &scaleLock,
                                   gSettings.UseScale ? 0 : 1, &scale, true, false, false, nullptr, nullptr, nullptr, 0,
                                   0, nullptr, mdlModelRef_getActive()) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // The selector received the scale and trueScale by address, so its values replace the ones
    // passed in. Only x is kept, and markers are therefore scaled equally on all axes.
    main_markerScale = scale.x;
    Placement& p = placement();
    // Frees the descriptor of an earlier placement before the pointer is filled again, which would
    // otherwise leak it.
    mdlElmdscr_freeAll(&p.descriptor);
    // The field has a fixed size: a longer text is cut at a whole character.
    (void)tlConv_copyN(p.cellName, 1024, name);
    p.signature = signature;
    p.transient = transient;
    p.trueScale = trueScale;
    // Loaded at the origin, at unit scale and unrotated, so that marker_placeDynamics can apply
    // the whole transform itself at each pointer position.
    DPoint3d origin{0, 0, 0}, unit{1, 1, 1};
    if (tlCell_getElmDscr(&p.descriptor, name, &origin, &unit, nullptr, 0, 0, false, trueScale) != TLLIB_SUCCESS ||
        !p.descriptor) {
        mdlOutput_prompt(u"Couldn't get Marker Cell definition");
        return TLLIB_ERROR;
    }
    mdlState_startPrimitive(marker_placeAccept, marker_placeReset, 0, 0);
    mdlState_setFunction(STATE_DYNAMICS, marker_placeDynamics);
    mdlState_setFunction(STATE_COMMAND_CLEANUP, marker_placeCleanup);
    mdlOutput_prompt(u"Place Marker Cell");
    return TLLIB_SUCCESS;
}

// Adds the cell to the model first, then reads it back and rewrites it in place with the marker
// record attached and the element locked. Whatever the outcome, nextCommand ends the placement
// after this one point.
void marker_placeAccept(const DPoint3d* point, int view)
{
    double scale = placementScale();
    Placement& p = placement();
    if (p.cellName[0] && point) {
        RotMatrix rotation = placementRotation(view);
        // Every path through this block must reach certify_clearInProgress below; an early return
        // added in between would leave the in-progress state set.
        certify_setInProgress();
        DPoint3d scales{scale, scale, scale};
        MSElementDescr* cell = nullptr;
        UInt32 position = 0;
        if (tlCell_getElmDscr(&cell, p.cellName, point, &scales, &rotation, 0, 0, false, p.trueScale) ==
                TLLIB_SUCCESS &&
            cell)
            position = mdlElmdscr_add(cell);
        // This frees the descriptor that was added; the same variable then receives the stored
        // cell. A position of 0 means that nothing was added and leads to the error message.
        mdlElmdscr_freeAll(&cell);
        if (position && mdlElmdscr_read(&cell, position, mdlModelRef_getActive(), 0, nullptr) && cell) {
            // Zeroed because marker_buildInfo keeps the flag bits it does not manage.
            MarkerInfo marker{};
            TChar watermarkCell[1024] = {};
            tlConfig_expandN(watermarkCell, tlConv_fromNarrow(gSettings.userProfile.certifyWatermarkCell).c_str(),
                             1024);
            marker_buildInfo(&marker, watermarkCell, tlConv_fromNarrow(gSettings.userProfile.fullName).c_str(), u"",
                             u"", p.signature, p.transient, p.trueScale);
            byte* block = nullptr;
            UInt32 length = 0;
            std::unique_ptr<MSElement> header(new MSElement{});
            // The header is copied into a full-size MSElement because appending the linkage makes
            // it longer. elementSize counts 16-bit words, hence the doubling: 100 words are 200
            // bytes.
            std::memcpy(header.get(), &cell->el, static_cast<size_t>(cell->el.ehdr.elementSize) * 2);
            bool locked = true;
            // Each step needs the one before it, and the rewrite runs only if all succeed. If one
            // fails, the cell stays in the model as it was first added, without record or lock.
            if (marker_buildUserLinkage(&block, &length, &marker) == TLLIB_SUCCESS &&
                mdlLinkage_appendRaw(header.get(), reinterpret_cast<const LinkageHeader*>(block)) == SUCCESS &&
                mdlElement_setProperties(header.get(), nullptr, nullptr, nullptr, &locked, nullptr, nullptr) ==
                    SUCCESS &&
                mdlElmdscr_replaceElement(&cell, header.get()) == SUCCESS)
                mdlElmdscr_rewrite(cell, nullptr, position);
            dlmSystem_mdlFree(block);
            mdlElmdscr_freeAll(&cell);
        } else {
            mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Error, u"ERROR: Can't place marker cell.", nullptr,
                                    OUTPUTMESSAGE_ALERT_None);
        }
        certify_clearInProgress();
    }
    nextCommand();
}

// Unlike nextCommand, this starts the default command in both cases, after the resume if one is
// due.
void marker_placeReset()
{
    if (marker_waitForDataPoint(-1))
        mdlInput_sendResume(-1);
    mdlState_startDefaultCommand();
}

void marker_placeCleanup() { mdlElmdscr_freeAll(&placement().descriptor); }

void marker_placeDynamics(const DPoint3d* point, int view, int drawMode)
{
    Placement& p = placement();
    // Other draw modes are ignored, so the preview is drawn only as a temporary image.
    if (drawMode != DRAW_MODE_TempDraw || !p.descriptor || !point)
        return;
    // The transform changes a descriptor in place, so each call works on a copy; transforming the
    // stored one would add up the moves from call to call.
    MSElementDescr* copy = nullptr;
    if (mdlElmdscr_duplicate(&copy, p.descriptor) != SUCCESS || !copy)
        return;
    RotMatrix rotation = placementRotation(view);
    Transform transform{};
    const double origin[3] = {point->x, point->y, point->z};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            transform.form3d[i][j] = rotation.form3d[i][j] * main_markerScale;
        // The fourth column is the translation. Unrotated at scale 2 with the pointer at (10, 5,
        // 0), the cell point (1, 1, 0) is drawn at (12, 7, 0).
        transform.form3d[i][3] = origin[i];
    }
    mdlElmdscr_transform(&copy, &transform);
    mdlElmdscr_display(copy, mdlModelRef_getActive(), drawMode);
    mdlElmdscr_freeAll(&copy);
}

int cmd_trelvamond_watermark_placecertifymarker(const TChar*) { return placeMarker(CERTIFY_MARKER); }
int cmd_trelvamond_watermark_placesignaturemarker(const TChar*) { return placeMarker(SIGNATURE_MARKER); }
