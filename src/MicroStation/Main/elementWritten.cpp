// elementWritten: the drafting check and the watermark invalidation of the
// element-written hook.
#include "elementWritten.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "comConfig.h"
#include "comSymb.h"
#include "comSymbMatch.h"
#include "comSymbWriteTags.h"
#include "feature.h"
#include "featureDraft.h"
#include "featureSettings.h"
#include "generalLog.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "mdlSystemHooks.h"
#include "mdlUndo.h"
#include "msDialog.h"
#include "msOutput.h"
#include "newHisto.h"
#include "tlCell.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlLevel.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tools.h"
#include "watermark.h"
#include "watermarkActive.h"

namespace {

// Reacts to an element being appended, replaced or deleted: it checks drafted elements, starts a
// pending post-place action and invalidates watermarks. elementWritten_process fills one Hook and
// passes it through checkDrafted, runWaitCommand and invalidateWatermarks in that order. The steps
// share the hook's output descriptor and result, which starts as unchanged. The drafting check may
// turn it into "use output", and the watermark step comes last so that a cancel overrides this.
// The active feature id and the check and wait flags live in gSettings and carry over from one
// call to the next.
constexpr int TRACE_LEVEL = 2;
constexpr UInt16 LINKAGEID_DEPENDENCY = 10000;
constexpr int WATERMARK_REJECT_BY_CHANGE = 2;
// The cell usage of the customer scheme's typed cells ("kts place
// cellwithtype"): their labels are placed as text under the cell feature.
constexpr int32_t CELL_USAGE_KTS_TYPED = 5;

// One call of the hook.
struct Hook
{
    int kind;
    DgnModelRef* model;
    UInt32 filePos;
    MSElementDescr* added;    // the new descriptor (append, replace)
    MSElementDescr* removed;  // the old one (delete, replace)
    // Points to the caller's slot or to a local one, so the pointer itself is not null. What it
    // points to stays null until duplicateInto makes a copy.
    MSElementDescr** out;
    FILE* log = nullptr;
    int result = ELMWRITE_Unchanged;

    // The arguments go on to a printf-like function, so they must match the format exactly.
    // Strings have to be passed as c_str(), not as string objects.
    template <typename... Args>
    void trace(const TChar* format, Args... args)
    {
        generalLog_printToFile(log, TRACE_LEVEL, format, args...);
    }
    // The result may be null, so callers test it before use.
    MSElementDescr* element() const { return kind == ELMWRITE_Delete ? removed : added; }
};

int levelOf(const MSElementDescr* d)
{
    // A cell header is judged by its first component: a header on level 0 whose first component is
    // on level 12 gives 12. A cell without components falls back to the header's own level.
    const MSElementDescr* first = d->h.firstComponent;
    return static_cast<int>(mdlElement_getType(&d->el) == ELMTYPE_CellHeader && first ? first->el.ehdr.level
                                                                                      : d->el.ehdr.level);
}

void traceEvent(Hook& h)
{
    MSElementDescr* d = h.element();
    // Leaving here also saves looking up the model's display name when there is no log to write
    // to.
    if (!d || !h.log)
        return;
    const TChar* what = h.kind == ELMWRITE_Append   ? u"appended to"
                        : h.kind == ELMWRITE_Delete ? u"deleted from"
                                                    : u"replaced in";
    TChar name[1024] = {};
    tlDgnFile_getDisplayName(name, std::size(name), h.model, false, false);
    int type = mdlElement_getType(&d->el);
    if (type == ELMTYPE_CellHeader)
        h.trace(u"Element %s model: '%s' at filepos: %d. Element is a normal cell (type 2) on level: %d\n", what, name,
                static_cast<int>(h.filePos), levelOf(d));
    else
        h.trace(u"Element %s model: '%s' at filepos: %d. Element is type: %d on level: %d\n", what, name,
                static_cast<int>(h.filePos), type, static_cast<int>(d->el.ehdr.level));
}

bool isText(const MSElementDescr* d)
{
    int type = mdlElement_getType(&d->el);
    return type == ELMTYPE_Text || type == ELMTYPE_TextNode;
}

// A typed-cell feature of the customer scheme places its label as text,
// which is not held against the cell feature.
bool ktsTypedCellText(const TLLIB_SYMBOLOGYDIALOG& f, const MSElementDescr* d)
{
    return f.featureType == FEATURE_TYPE_CELL && f.cellUsage == CELL_USAGE_KTS_TYPED && isText(d);
}

bool carriesAttributes(const TLLIB_SYMBOLOGYDIALOG& f) { return f.userDataToggle && f.userDataContentToggle; }

bool setsPlacedCell(const TLLIB_SYMBOLOGYDIALOG& f)
{
    // One of the four toggles is enough. checkDrafted clears the same four in its copy of the
    // feature, so the two lists must be kept in step.
    return f.levelToggle || f.colourToggle || f.weightToggle || f.lineStyleToggle;
}

// This text and the next are used as formats with exactly two strings, the feature name and then
// the differences.
constexpr const TChar* ELEMENT_DIFFERS =
    u"Drafting of feature '%s' cancelled due to differences between the added element symbology and the required "
    u"symbology of this feature. The differences are:\n%s";
constexpr const TChar* ACTIVE_DIFFERS =
    u"Drafting of feature '%s' cancelled due to differences between the active symbology and the required symbology "
    u"for this feature. The differences are:\n%s";

void cancelDrafting(const std::u16string& name, const TChar* detailFormat, const TChar* differences)
{
    // The buffers start zeroed and the limits are one below their sizes, so a text that is cut off
    // still ends in a zero.
    TChar brief[512] = {}, detail[2048] = {};
    tlTChar_snprintf(brief, 511, u"Drafting of feature '%s' cancelled", name.c_str());
    tlTChar_snprintf(detail, 2047, detailFormat, name.c_str(), differences ? differences : u"");
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Warning, brief, detail, OUTPUTMESSAGE_ALERT_None);
}

bool duplicateInto(Hook& h)
{
    // An existing copy is reused, so attributes and symbology end up on the same descriptor. A
    // fresh duplicate would replace the copy that already carries the attributes.
    if (*h.out)
        return true;
    if (mdlElmdscr_duplicate(h.out, h.added) != SUCCESS || !*h.out)
        return false;
    h.trace(u"Element duplicated successfully\n");
    return true;
}

void addAttributes(Hook& h, const TLLIB_SYMBOLOGYDIALOG& f)
{
    h.trace(u"Active feature has required attribute data\n");
    h.trace(u"Attempting to add attributes to element\n");
    if (!duplicateInto(h))
        return;
    bool notCellHeader = mdlElement_getType(&(*h.out)->el) != ELMTYPE_CellHeader;
    // On failure the copy remains in the output slot but the result stays unchanged, and
    // elementWritten_process frees it at the end.
    if (comSymb_writeAttribsToElmDSP(&f, h.out, notCellHeader) != TLLIB_SUCCESS)
        return;
    h.result = ELMWRITE_UseOutput;
    h.trace(u"Attributes added successfully\n");
    // The check is used up by one successful placement unless bDraftCheckKeep holds it on for the
    // next element.
    if (!gSettings.bDraftCheckKeep)
        gSettings.bDraftCheckNext = 0;
}

void resymbolise(Hook& h, const TLLIB_SYMBOLOGYDIALOG& f)
{
    h.trace(u"Attempting resymbolising of added element\n");
    // The values are copied into locals because tlElm_setSymbology takes addresses. A property
    // whose toggle is off is passed as null.
    UInt32 level = 0, colour = f.symbology.colour, weight = f.symbology.weight;
    Int32 style = static_cast<Int32>(std::strtol(f.symbology.lineStyle, nullptr, 10));
    // This becomes true only if the level name is found in the model. An unknown name drops the
    // level but does not stop colour, weight or style.
    bool hasLevel = false;
    if (f.levelToggle) {
        std::u16string name = tlConv_fromNarrow(f.symbology.levelName);
        hasLevel = tlLevel_getIdFromName(&level, name.c_str(), h.model, true, false) == TLLIB_SUCCESS;
    }
    // The duplicate is made last in this test, so an element with nothing to set is not copied.
    if (!(hasLevel || f.colourToggle || f.weightToggle || f.lineStyleToggle) || !duplicateInto(h))
        return;
    // From here on the copy is handed back whatever the symbology call returns; its status just
    // decides whether the success line is traced.
    h.result = ELMWRITE_UseOutput;
    if (tlElm_setSymbology(h.out, nullptr, f.colourToggle ? &colour : nullptr, f.weightToggle ? &weight : nullptr,
                           f.lineStyleToggle ? &style : nullptr, hasLevel ? &level : nullptr, nullptr,
                           nullptr) == TLLIB_SUCCESS)
        h.trace(u"Symbology changed successfully\n");
}

// The drafted element against the active drafting feature; the feature
// (null when none is active or the element is not checked).
TLLIB_SYMBOLOGYFEATURE* checkDrafted(Hook& h)
{
    MSElementDescr* d = h.added;
    int type = mdlElement_getType(&d->el);
    bool cell = (type == ELMTYPE_CellHeader || type == ELMTYPE_SharedCellDef) && d->h.firstComponent;
    if (cell)
        h.trace(u"Append cell is type %d, level %d.\n", type, levelOf(d));
    int id = gSettings.dialog.draft.iActiveFeatureID;
    // With no active feature or an unsupported element, the drafting state is left as it is for
    // the next append.
    if (id < 1 || !tlSymb_elmIsSupported(&d->el, false, h.filePos, h.model, false))
        return nullptr;
    h.trace(u"Append element type %d, active drafting feature %d.\n", type, id);
    TLLIB_SYMBOLOGYFEATURE* feature = feature_getById(gSettings.featureTableRoot, id);
    if (!feature)
        return nullptr;
    const TLLIB_SYMBOLOGYDIALOG& f = feature->settings;
    std::u16string name = tlConv_fromNarrow(f.name);
    h.trace(u"Append element type %d, active drafting feature name '%s'\n", type, name.c_str());
    // Returning before the comparison keeps the feature active even though the text does not match
    // it.
    if (ktsTypedCellText(f, d))
        return feature;
    // Covers a placed cell with components whose feature is of cell or any type and prescribes at
    // least one of level, colour, weight and style.
    bool resymbolising =
        cell && (f.featureType == FEATURE_TYPE_CELL || f.featureType == FEATURE_TYPE_ANY) && setsPlacedCell(f);
    // A cell to be resymbolised is checked on each placement, even when bDraftCheckNext is off.
    if (!gSettings.bDraftCheckNext && !resymbolising)
        return feature;
    ELEMENT_SYMBOLOGY symbology{};
    tlSymb_readFromElement(d, nullptr, h.filePos, h.model, &symbology);
    TChar* mismatch = nullptr;
    // The active settings are compared first, and the element itself only if they match. A wrong
    // active setting is therefore reported as such and not as a fault of the element.
    bool activeMatches = featureSettings_matchActive(feature, d, h.filePos, h.model, false, nullptr, &mismatch);
    bool elementMatches = false;
    if (activeMatches) {
        h.trace(u"Active settings match active feature\n");
        // What is resymbolised below does not count as a difference.
        auto copy = std::make_unique<TLLIB_SYMBOLOGYFEATURE>(*feature);
        // Suppose the feature prescribes colour 3 and the cell was drawn in colour 0. With the
        // toggles cleared in the copy, the colour is not compared, and resymbolise then sets 3
        // from the original feature, whose toggles are untouched.
        if (resymbolising)
            copy->settings.levelToggle = copy->settings.colourToggle = copy->settings.weightToggle =
                copy->settings.lineStyleToggle = 0;
        std::u16string multi = tlConv_fromNarrow(gSettings.MultiScales);
        TChar* differences = nullptr;
        elementMatches = feature_matchElementBySymbology(
            copy.get(), &symbology, false, gSettings.UseScale != 0, gSettings.ActiveScale, comSymb_getGlobalErrorUors(),
            tools_getErrorScale(h.model), gSettings.MultiScale != 0, multi.c_str(), &differences, 0, h.model);
        if (elementMatches) {
            h.trace(u"Active feature matches added element\n");
        } else {
            cancelDrafting(name, ELEMENT_DIFFERS, differences);
            h.trace(u"Active feature does not match added element\n");
        }
        tlStringDynamic_free(&differences);
    } else if (carriesAttributes(f) || resymbolising) {
        // The user is told only when attributes or resymbolising were due. In other cases the
        // mismatch just switches the feature off below.
        h.trace(u"Active settings does not match active feature\n");
        cancelDrafting(name, ACTIVE_DIFFERS, mismatch);
    }
    tlStringDynamic_free(&mismatch);
    if (activeMatches && elementMatches) {
        // Both steps may apply to one element; they work in turn on the same copy.
        if (carriesAttributes(f))
            addAttributes(h, f);
        if (resymbolising)
            resymbolise(h, f);
    } else {
        // The feature is still returned after this, so runWaitCommand works with it although the
        // active id is now 0.
        gSettings.dialog.draft.iActiveFeatureID = 0;
        gSettings.bDraftCheckNext = 0;
        h.trace(u"Disabling active feature\n");
    }
    return feature;
}

// The drafting chain's pending post-place action.
void runWaitCommand(Hook& h, TLLIB_SYMBOLOGYFEATURE* feature)
{
    MSElementDescr* d = h.element();
    int type = d ? mdlElement_getType(&d->el) : 0;
    int level = d ? static_cast<int>(d->el.ehdr.level) : 0;
    // Level tables and shared cell definitions are not drafted elements, so they must not set off
    // the waiting action.
    bool oldIsTable = h.removed && (mdlElement_getType(&h.removed->el) == ELMTYPE_LevelTable ||
                                    mdlElement_getType(&h.removed->el) == ELMTYPE_SharedCellDef);
    bool addedIsTable = h.kind == ELMWRITE_Append && (type == ELMTYPE_LevelTable || type == ELMTYPE_SharedCellDef);
    if (!oldIsTable && !addedIsTable && gSettings.bDraftWait && h.kind == ELMWRITE_Append && d) {
        h.trace(u"Trelvamond Drafting wait command is active\n");
        // checkDrafted returns null when it did not check the element, so the active feature is
        // looked up again here.
        if (!feature)
            feature = feature_getById(gSettings.featureTableRoot, gSettings.dialog.draft.iActiveFeatureID);
        if (!feature || !feature->settings.postPlaceToggle)
            return;
        // The wait flag stays set on this exit, so an element placed later can still start the
        // action.
        if (!tlSymb_elmIsSupported(&d->el, false, h.filePos, h.model, false)) {
            h.trace(u"Ignoring wait command for appended element of unspported type: %d, level: %d.\n", type, level);
            return;
        }
        if (featureSettings_matchActive(feature, d, h.filePos, h.model, false, nullptr, nullptr)) {
            std::u16string name = tlConv_fromNarrow(feature->settings.name);
            h.trace(u"Running wait command for feature '%s'. First chain has ID of %d.\n", name.c_str(),
                    gSettings.iDraftFirstChainId);
            // Cleared before the action runs: an element appended meanwhile does not start it
            // again, and a wait set by the action itself is not wiped out.
            gSettings.bDraftWait = 0;
            featureDraft_runPostPlaceAction(feature, gSettings.featureTableRoot, gSettings.iDraftFirstChainId);
        } else if (ktsTypedCellText(feature->settings, d)) {
            // Neither the active feature nor the wait flag is touched here, so the label text does
            // not end the wait for the cell.
            h.trace(u"KTS Type text is ignored even though active settings are incorrect\n");
        } else {
            gSettings.dialog.draft.iActiveFeatureID = 0;
            h.trace(u"Disabling wait command, active settings are no longer active\n");
        }
        return;
    }
    // Reached when no wait applies, and does nothing but trace. Each of the three formats takes
    // the same two numbers.
    const TChar* format = h.kind == ELMWRITE_Append    ? u"Ignoring append of element type %d on level %d\n"
                          : h.kind == ELMWRITE_Replace ? u"Ignoring replace of element type %d on level %d\n"
                                                       : u"Ignoring delete of element type %d on level %d\n";
    h.trace(format, type, level);
}

int activeCount()
{
    int count = 0;
    // A file position of 0 marks an entry that is no longer active; invalidateWatermarks sets it
    // after a rejection. Each comparison adds 0 or 1.
    for (const WATERMARK_ACTIVE& w : watermark_activeList())
        count += w.filePos != 0;
    return count;
}

bool sameRecord(const MSElement& a, const MSElement& b)
{
    // The element size counts 16-bit words, hence the factor 2: a size of 150 compares 300 bytes.
    // Testing the sizes first keeps the comparison within both records.
    return a.ehdr.elementSize == b.ehdr.elementSize &&
           std::memcmp(&a, &b, static_cast<size_t>(a.ehdr.elementSize) * 2) == 0;
}

// Whether a change of a certifiable element concerns the watermark
// (ignored: false) and whether it can be cancelled.
bool certifiedChange(Hook& h, int i, const WATERMARK_ACTIVE& w, const MSElement& element, bool& cancellable)
{
    // The cancellable flag is cleared here but not set, so the caller has to start it as true.
    int type = mdlElement_getType(&element);
    h.trace(u"%d) Element is certifiable\n", i);
    // A replaced dimension is the one change that may be ignored. Either its record is identical
    // to the old one, or it has kept its size, carries a dependency linkage and the watermark
    // ignores dependencies.
    if (type == ELMTYPE_Dimension && h.kind == ELMWRITE_Replace && h.removed) {
        const MSElement& old = h.removed->el;
        if (sameRecord(old, element)) {
            h.trace(u"%d) Replaced element is a dimension identical to original element, change ignored.\n", i);
            return false;
        }
        if (old.ehdr.elementSize == element.ehdr.elementSize &&
            mdlLinkage_find(&element, LINKAGEID_DEPENDENCY, nullptr)) {
            if (w.ignoresDependencies) {
                h.trace(u"%d) Replaced element is a dimension with dependencies, change ignored.\n", i);
                return false;
            }
            h.trace(u"%d) Replaced element is a dimension with dependencies, but watermark doesn't ignore "
                    u"dependencies.\n",
                    i);
        } else {
            h.trace(u"%d) Replaced element is a dimension with no dependencies.\n", i);
        }
    }
    // The range is inclusive and covers five consecutive type numbers starting at ELMTYPE_Raster.
    if (type >= ELMTYPE_Raster && type <= ELMTYPE_Raster + 4) {
        h.trace(u"%d) Element is raster, change cannot be blocked.\n", i);
        cancellable = false;
    } else if (type == ELMTYPE_ReferenceAttachment) {
        h.trace(u"%d) Element is reference attachment, change cannot be blocked.\n", i);
        cancellable = false;
    } else if (type == ELMTYPE_LevelTable) {
        // The level of a table element tells the tables apart, but here it changes just the trace
        // text; none of them can be cancelled.
        if (element.ehdr.level == 1)
            h.trace(u"%d) Element is level table, change cannot be blocked.\n", i);
        else
            h.trace(u"%d) Element is table element un level: %lu, change cannot be blocked.\n", i,
                    static_cast<unsigned long>(element.ehdr.level));
        cancellable = false;
    }
    return true;
}

// The logged-in user's name for the traces (empty without a login).
std::u16string userName() { return loginDialog_loggedIn() ? tlConv_fromNarrow(gSettings.userProfile.login) : u""; }

// The logged-in user's marker and watermark cells of the watermark's kind
// (signing or certifying); both empty without a login.
struct UserCells
{
    std::u16string marker, watermark;
};
UserCells userCellsFor(const WATERMARK_ACTIVE& w)
{
    if (!loginDialog_loggedIn())
        return {};
    const UserProfile& user = gSettings.userProfile;
    // The kind of the watermark chooses the pair of cells, so this has to be called for each
    // watermark and not once per hook.
    if (watermark_isDigitalSignature(&w.info))
        return {tlConv_fromNarrow(user.signatureMarkerCell), tlConv_fromNarrow(user.signatureCell)};
    return {tlConv_fromNarrow(user.certifyMarkerCell), tlConv_fromNarrow(user.certifyWatermarkCell)};
}

// The watermark's cell and the user's cells of its kind.
void traceUserCells(Hook& h, int i, const WATERMARK_ACTIVE& w, const UserCells& user)
{
    if (!loginDialog_loggedIn()) {
        h.trace(u"%d) Active watermark found but user not logged in.\n", i);
        return;
    }
    // Starts zeroed, so if the watermark's element cannot be read the trace shows an empty name.
    TChar cell[512] = {};
    MSElement element;
    if (mdlElement_read(&element, h.model, w.filePos) == SUCCESS)
        tlCell_extractName(cell, &element);
    if (watermark_isDigitalSignature(&w.info))
        h.trace(u"%d) Digital signature cell '%s' found. User Marker cell: '%s', User Watermark cell: '%s'.\n", i, cell,
                user.marker.c_str(), user.watermark.c_str());
    else
        h.trace(u"%d) Certification watermark cell '%s' found. User Marker cell: '%s', User Watermark cell: '%s'.\n", i,
                cell, user.marker.c_str(), user.watermark.c_str());
}

// The question asked once per call: ACTIONBUTTON_OK or _CANCEL.
int askOnce(Hook& h, int i, bool cancellable)
{
    // A change that cannot be blocked is announced rather than asked about. The answer is OK in
    // that case, so the caller goes on to reject the watermark.
    if (!cancellable) {
        tlDialog_openMessageBoxV(
            -119, MSGBOX_ICON_Warning, u"%s",
            u"WARNING: The changes made will invalidate the existing watermarks in this model. You may be able to "
            u"cancel these changes and revalidate the watermark by using the MicroStation 'Undo' command.\n\nTo "
            u"avoid invalidating watermarks in this model in future, you may wish to either open the design file as "
            u"read-only, or turn off the 'Automatically Save Design Changes' toggle in the 'Operation' category of "
            u"the Workspace Preferences dialog box.");
        h.trace(u"%d) File modification / watermark invalidation could not be cancelled by user '%s'.\n", i,
                userName().c_str());
        return ACTIONBUTTON_OK;
    }
    int answer = tlDialog_openMessageBoxV(-13, MSGBOX_ICON_Warning, u"%s",
                                          u"WARNING: This operation will invalidate the watermarks currently in this "
                                          u"design file.\n\nDo you wish to continue with this modification?");
    h.trace(u"%d) File modification / watermark invalidation was %s by user '%s'.\n", i,
            answer == ACTIONBUTTON_OK ? u"approved" : u"blocked", userName().c_str());
    // Everything other than OK counts as a cancel, so closing the box in another way also blocks
    // the change.
    return answer == ACTIONBUTTON_OK ? ACTIONBUTTON_OK : ACTIONBUTTON_CANCEL;
}

void invalidateWatermarks(Hook& h)
{
    bool instant = gSettings.config.bWatermarksInstantInvalidate != 0;
    int count = activeCount();
    // Leaves when the option is off, when nothing is active or while certifying is in progress, so
    // elements written during certification do not invalidate watermarks.
    if (!instant || count == 0 || certify_isInProgress()) {
        h.trace(u"Instant invalidation is %s. %d watermarks are active. Watermark blocking is %s.\n",
                instant ? u"On" : u"Off", count, certify_isInProgress() ? u"On" : u"Off");
        return;
    }
    h.trace(u"Instant invalidation is ON and %d watermarks are active. Certify blocking is OFF.\n", count);
    MSElementDescr* d = h.element();
    if (d) {
        int type = mdlElement_getType(&d->el);
        if (h.kind == ELMWRITE_Delete)
            h.trace(u"Watermark event: delete element type: %d on level: %d at filepos: %d.\n", type,
                    static_cast<int>(d->el.ehdr.level), static_cast<int>(h.filePos));
        else
            h.trace(u"Watermark event: %s element type: %d on level: %d at filepos: %d.\n",
                    h.kind == ELMWRITE_Append ? u"append" : u"replace", type, static_cast<int>(d->el.ehdr.level),
                    static_cast<int>(h.filePos));
    }
    h.trace(u"Number of active watermarks: %d.\n", count);
    // Zero means that the user has not been asked yet. If three watermarks are concerned, the box
    // appears at the first one and its answer holds for all three.
    int answer = 0;
    int i = 0;
    for (WATERMARK_ACTIVE& w : watermark_activeList()) {
        // Skipped entries do not advance i, so the numbers in the trace count active watermarks
        // and not list positions.
        if (!w.filePos || !d)
            continue;
        UserCells user = userCellsFor(w);
        traceUserCells(h, i, w, user);
        // This test affects the trace alone; whether the change counts is decided by the two calls
        // below.
        if (watermarkRead_isMarkerOrWatermark(h.filePos, h.model))
            h.trace(u"%d) Watermark at filepos: %d is being modified.\n", i, static_cast<int>(h.filePos));
        bool cancellable = true;
        bool certifiable =
            watermarkRead_elmIsCertifiable(&d->el, w, h.model, user.marker.c_str(), user.watermark.c_str());
        // certifiedChange runs only for a certifiable element, and its false means that the change
        // can be ignored for this watermark.
        if (!certifiable || !certifiedChange(h, i, w, d->el, cancellable)) {
            ++i;
            continue;
        }
        if (!answer)
            answer = askOnce(h, i, cancellable);
        if (answer != ACTIONBUTTON_OK) {
            h.result = ELMWRITE_Cancelled;
            // The undo is queued and not run on the spot, because the host is still in the middle
            // of writing the element. As the answer cannot change within one call, no watermark
            // has been rejected before this point.
            mdlDialog_cmdNumberQueue(false, HOSTCMD_Undo, nullptr, 0);
            h.trace(u"%d) Watermark rejection / file modification successfully cancelled by user.\n", i);
            break;
        }
        h.trace(u"%d) Rejecting watermark at filepos: %d by user '%s'.\n", i, static_cast<int>(w.filePos),
                userName().c_str());
        if (watermark_rejectWaterMark(w.filePos, h.model, WATERMARK_REJECT_BY_CHANGE) == TLLIB_SUCCESS) {
            // The entry is changed in the shared list itself, so later calls skip it. After a
            // failed rejection the position stays, and the next change that concerns the watermark
            // tries again.
            w.filePos = 0;
            h.trace(u"%d) Watermark rejected successfully.\n", i);
        } else {
            h.trace(u"%d) Watermark rejection failed.\n", i);
        }
        ++i;
    }
    h.trace(u"Re-reading active watermarks.\n");
    // Also queued after a cancel and when no watermark was concerned, so the list is rebuilt from
    // the file each time the loop has run.
    mdlDialog_cmdNumberQueue(false, ELEMENTWRITTEN_CMD_FIND_WATERMARKS, nullptr, 0);
}

}  // namespace

int elementWritten_process(int kind, DgnModelRef* model, UInt32 filePos, MSElementDescr* newDescriptor,
                           MSElementDescr* oldDescriptor, MSElementDescr** out)
{
    MSElementDescr* ignored = nullptr;
    // The values are matched to the fields by position, so they must follow the order in Hook. The
    // log and the result keep their defaults.
    Hook h{kind, model, filePos, newDescriptor, oldDescriptor, out ? out : &ignored};
    h.log = generalLog_openFile(TRACE_LEVEL, u"mainHooks_elmDSPWritten");
    traceEvent(h);
    TLLIB_SYMBOLOGYFEATURE* feature = nullptr;
    // checkDrafted uses the new descriptor without testing it, so the null test has to be made
    // here.
    if (kind == ELMWRITE_Append && newDescriptor)
        feature = checkDrafted(h);
    // Must follow the drafting check, which may have just switched the active feature off or
    // supplied the feature to use.
    runWaitCommand(h, feature);
    invalidateWatermarks(h);
    // The modification-date chart no longer shows the file as it stands.
    newHisto_closeDialog();
    h.trace(u"Hook processing complete.\n");
    generalLog_closeFile(&h.log);
    // Frees a copy that will not be used, for example when attributes were added but the user then
    // cancelled over a watermark. With "use output" the descriptor is left in the slot.
    if (h.result != ELMWRITE_UseOutput)
        mdlElmdscr_freeAll(h.out);
    return h.result;
}
