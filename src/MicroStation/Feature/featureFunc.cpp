// featureFunc: the visitors of the feature-tree walks.
#include "featureFunc.h"

#include <cstring>
#include <string>
#include <vector>

#include "comSymbValues.h"
#include "feature.h"
#include "featureCopy.h"
#include "featureKeyin.h"
#include "mainSettings.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlLevel.h"
#include "tlLineStyle.h"
#include "tlString.h"
#include "tlStringArray.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlText.h"

namespace {

// Takes the library's allocated text into a string and frees it, so callers have nothing to
// release. A missing text becomes an empty string.
std::u16string fullName(const TLLIB_SYMBOLOGYFEATURE* entry, bool withRoot, bool escaped)
{
    TChar* text = nullptr;
    feature_buildFullPathNameExt(&text, entry, withRoot, escaped);
    std::u16string result(text ? text : u"");
    tlStringDynamic_free(&text);
    return result;
}

// A single dot separates the components of a path, so a dot within a name is doubled: "A.1"
// becomes "A..1".
std::u16string escapedName(const char* name)
{
    std::u16string result;
    for (TChar c : tlConv_fromNarrow(name)) {
        result.push_back(c);
        if (c == u'.')
            result.push_back(u'.');
    }
    return result;
}

// The text of a chain to another feature: the post-place text when that
// action chains, else the reset text when that one does; null otherwise.
char* chainText(TLLIB_SYMBOLOGYFEATURE* entry)
{
    // The result points into the record itself, so a write through it changes the feature;
    // featureFunc_remapChain relies on that.
    TLLIB_SYMBOLOGYDIALOG& s = entry->settings;
    if (s.postPlaceToggle && s.postPlaceMode == 2)
        return s.postPlaceText;
    if (s.resetToggle && s.resetMode == 2)
        return s.resetText;
    return nullptr;
}

// Tests the two actions in the same order as chainText, so what is cleared is the text that
// chainText returned. One call clears one action.
void clearChain(TLLIB_SYMBOLOGYFEATURE* entry)
{
    TLLIB_SYMBOLOGYDIALOG& s = entry->settings;
    if (s.postPlaceToggle && s.postPlaceMode == 2) {
        s.postPlaceText[0] = 0;
        s.postPlaceToggle = 0;
    } else if (s.resetToggle && s.resetMode == 2) {
        s.resetText[0] = 0;
        s.resetToggle = 0;
    }
}

// Compares whole lines, so "Wall" is not found in a list that holds "Walls". A newline at the end
// of the list does not produce an empty last member, because the loop ends once start reaches the
// size.
bool containsLine(const TChar* lines, const std::u16string& line, bool ignoreCase)
{
    if (!lines)
        return false;
    std::u16string all(lines);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(u'\n', start);
        std::u16string member = all.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        if (ignoreCase ? tlStringMatch_cmpNoCase(member.c_str(), line.c_str()) == 0 : member == line)
            return true;
        if (end == std::u16string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// Adds a line to a growing newline-separated text unless it is there already, so the count rises
// once per distinct name. The count is optional, the text is not.
void addMissing(TChar** names, int* count, const std::u16string& line, bool ignoreCase)
{
    if (!names || containsLine(*names, line, ignoreCase))
        return;
    tlStringDynamic_add(names, line.c_str());
    tlStringDynamic_add(names, u"\n");
    if (count)
        ++*count;
}

void setOrClear(TLLIB_SYMBOLOGYFEATURE* entry, uint32_t bits, bool on)
{
    if (on)
        entry->flags |= bits;
    else
        entry->flags &= ~bits;
}

// Climbs the parent links, and the node counts as being within itself. A null record is within
// nothing.
bool isWithin(const TLLIB_SYMBOLOGYFEATURE* record, const TLLIB_SYMBOLOGYFEATURE* node)
{
    for (const TLLIB_SYMBOLOGYFEATURE* p = record; p; p = p->parent)
        if (p == node)
            return true;
    return false;
}

// The names from the cut entry `top` down to `last` (inclusive), each
// preceded by "." and escaped: where `last` lies relative to the moved
// subtree.
std::u16string relativePath(const TLLIB_SYMBOLOGYFEATURE* top, const TLLIB_SYMBOLOGYFEATURE* last)
{
    // Built from the bottom up by inserting at the front. With top "A.1" and last its child "B",
    // the first round gives ".B" and the second ".A..1.B". With last equal to top the result is
    // ".A..1", and with last outside the subtree it is empty.
    std::u16string result;
    for (const TLLIB_SYMBOLOGYFEATURE* p = last; p && isWithin(p, top); p = p->parent) {
        result.insert(0, escapedName(p->settings.name));
        result.insert(0, u".");
        if (p == top)
            break;
    }
    return result;
}

// Fills two parallel arrays in which the same index holds a group path before and after the move.
// The old paths are read from the tree as it stands, so this must run while the subtree is still
// in its old place; target is the new parent.
int collectPaths(TLLIB_SYMBOLOGYFEATURE* entry, const TLLIB_SYMBOLOGYFEATURE* top, TChar*** oldNames, TChar*** newNames,
                 const TLLIB_SYMBOLOGYFEATURE* target, int* oldCount, int* newCount)
{
    std::u16string oldName;
    std::u16string newName = fullName(target, true, true);
    if (feature_isGroup(entry)) {
        for (TLLIB_SYMBOLOGYFEATURE* child = entry->firstChild; child; child = child->next)
            if (collectPaths(child, top, oldNames, newNames, target, oldCount, newCount) != 0)
                return TLLIB_ERROR;
        // A group records its own path. With group G going from Root.X to Root.Y, the pair is
        // "Root.X.G" and "Root.Y.G".
        oldName = fullName(entry, true, true);
        newName += relativePath(top, entry);
    } else {
        oldName = fullName(entry, true, true);
        std::vector<TChar> path(oldName.size() + 1, 0);
        // A feature records the path of the group that holds it, so its last component is cut off.
        // If there is nothing to cut, the entry is passed over without an error.
        if (feature_cutLastNameComponent(path.data(), oldName.c_str()) != TLLIB_SUCCESS)
            return TLLIB_SUCCESS;
        oldName = path.data();
        // When the moved entry is itself a feature, its new group is the target and nothing is
        // appended. Deeper features append the groups from top down to their own parent.
        if (entry != top)
            newName += relativePath(top, entry->parent);
    }
    // Several features of one group, and then the group itself, give the same old path. Only the
    // first is stored, and skipping both additions together keeps the two arrays in step.
    if (tlStringArray_findString(nullptr, oldName.c_str(), *oldNames, *oldCount, true))
        return TLLIB_SUCCESS;
    if (tlStringArray_addString(oldName.c_str(), oldNames, oldCount) != TLLIB_SUCCESS ||
        tlStringArray_addString(newName.c_str(), newNames, newCount) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}
}  // namespace

// ---- flags ----

int featureFunc_checkFlag(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t flags)
{
    // One shared bit is enough for a match, not the whole mask. The mask arrives as intptr_t, the
    // common argument type of these visitors, and is cut to the 32 bits of the flags field.
    return entry && (entry->flags & uint32_t(flags)) ? 1 : 0;
}

int featureFunc_setFlag(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t flags)
{
    if (entry)
        entry->flags |= uint32_t(flags);
    return 0;
}

// Also serves featureFunc_pasteFeature, which sends it through a group's contents before they are
// copied.
int featureFunc_clearFlag(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t flags)
{
    if (entry)
        entry->flags &= ~uint32_t(flags);
    return 0;
}

int featureFunc_toggleFlag(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t flags)
{
    if (entry)
        entry->flags ^= uint32_t(flags);
    return 0;
}

// This is the bit with which featureFunc_mergeComparison marks duplicates. An entry that still
// carries it from earlier is left out of that comparison, so old marks have to be cleared before a
// new run.
int featureFunc_setFlagged(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t on)
{
    if (entry)
        setOrClear(entry, FEATURE_FLAG_FLAGGED, on != 0);
    return 0;
}

int featureFunc_setFolderOpen(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t on)
{
    if (entry)
        setOrClear(entry, FEATURE_FLAG_FOLDER_OPEN, on != 0);
    return 0;
}

// featureFunc_moveFeature reads this bit to step over selected siblings and clears it on each
// entry it moves.
int featureFunc_setSelected(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t on)
{
    if (entry)
        setOrClear(entry, FEATURE_FLAG_SELECTED, on != 0);
    return 0;
}

int featureFunc_setSpecialOps(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t on)
{
    if (entry)
        setOrClear(entry, FEATURE_FLAG_SPECIAL_OPS, on != 0);
    return 0;
}

int featureFunc_setTemporary(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t on)
{
    if (entry)
        setOrClear(entry, FEATURE_FLAG_TEMPORARY, on != 0);
    return 0;
}

int featureFunc_setNotFound(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t on)
{
    if (entry)
        setOrClear(entry, FEATURE_FLAG_NOT_FOUND, on != 0);
    return 0;
}

// Follows the next links, not the parent links: the groups among the entry and its later siblings
// are changed. Earlier siblings and whatever lies below the groups keep their state.
int featureFunc_setAllParentFoldersOpen(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t on)
{
    for (TLLIB_SYMBOLOGYFEATURE* e = entry; e; e = e->next)
        if (feature_isGroup(e))
            setOrClear(e, FEATURE_FLAG_FOLDER_OPEN, on != 0);
    return 0;
}

// The hidden flag alone does not decide: showHidden overrides it, and so does the privilege to
// modify standards. Without an entry or a user nothing counts as hidden.
bool featureFunc_isFeatureHiddenByUser(const TLLIB_SYMBOLOGYFEATURE* entry, const UserProfile* user, bool showHidden)
{
    if (!entry || !user)
        return false;
    return (entry->flags & FEATURE_FLAG_HIDDEN_BY_USER) && !showHidden &&
           !(user->privileges & USERPRIV_MODIFY_STANDARD);
}

// ---- numbering and counting ----

int featureFunc_addId(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t counter)
{
    // The counter is raised before it is used, so a counter that starts at 0 gives the first entry
    // id 1. The parent's id is read from the parent record, so a parent must be numbered before
    // its children or they take over its old id.
    auto* count = reinterpret_cast<int*>(counter);
    if (!entry || !count)
        return 0;
    entry->id = ++*count;
    if (entry->parent)
        entry->parentId = entry->parent->id;
    return 0;
}

// Takes the same counter address as featureFunc_addId but leaves the entry unchanged, which gives
// the number of entries without renumbering them.
int featureFunc_countId(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t counter)
{
    auto* count = reinterpret_cast<int*>(counter);
    if (entry && count)
        ++*count;
    return 0;
}

int featureFunc_countFlag(TLLIB_SYMBOLOGYFEATURE* entry, va_list args)
{
    // The arguments must be passed in exactly this order and type, as va_arg cannot check them.
    // Either counter may be null.
    int* flagged = va_arg(args, int*);
    int* total = va_arg(args, int*);
    uint32_t bits = va_arg(args, uint32_t);
    if (!entry || entry->settings.featureType == FEATURE_TYPE_SEPARATOR)
        return 0;
    if (total)
        ++*total;
    // Separators have been left out of both counts by now. Any one of the bits makes an entry
    // count as flagged.
    if ((entry->flags & bits) && flagged)
        ++*flagged;
    return 0;
}

// ---- matching ----

int featureFunc_matchFeature(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t record)
{
    return entry && entry == reinterpret_cast<TLLIB_SYMBOLOGYFEATURE*>(record) ? 1 : 0;
}

// The id is passed by address, not by value; a null address matches nothing.
int featureFunc_matchFeatureId(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t id)
{
    auto* wanted = reinterpret_cast<const int*>(id);
    return entry && wanted && entry->id == *wanted ? 1 : 0;
}

int featureFunc_matchFullName(TLLIB_SYMBOLOGYFEATURE* entry, va_list args)
{
    const TChar* name = va_arg(args, const TChar*);
    // A bool passed through a variable argument list is promoted to int, so it has to be read back
    // as int.
    bool withRoot = va_arg(args, int) != 0;
    bool escaped = va_arg(args, int) != 0;
    // A missing name gives -1, which keeps a bad call apart from 0, an entry that does not match.
    if (!name)
        return -1;
    if (!entry)
        return 0;
    std::vector<TChar> last(tlTChar_strlen(name) + 1, 0);
    feature_splitNameAndPath(last.data(), nullptr, name, escaped);
    // Comparing the entry's own name first spares building the full path when it differs. This
    // test is case-sensitive, while the path comparison after it ignores case.
    if (tlConv_fromNarrow(entry->settings.name) != last.data())
        return 0;
    return tlStringMatch_cmpNoCase(fullName(entry, withRoot, escaped).c_str(), name) == 0 ? 1 : 0;
}

int featureFunc_matchFullNameAndSymbology(TLLIB_SYMBOLOGYFEATURE* entry, va_list args)
{
    const TChar* name = va_arg(args, const TChar*);
    bool withRoot = va_arg(args, int) != 0;
    bool escaped = va_arg(args, int) != 0;
    const ELEMENT_SYMBOLOGY* symbology = va_arg(args, const ELEMENT_SYMBOLOGY*);
    bool useRanges = va_arg(args, int) != 0;
    if (!name)
        return -1;
    if (!entry || tlStringMatch_cmpNoCase(fullName(entry, withRoot, escaped).c_str(), name) != 0)
        return 0;
    // The settings keep the list as narrow text.
    std::u16string multiScales = tlConv_fromNarrow(gSettings.MultiScales);
    // The scale settings in force take part in this match, unlike in featureFunc_mergeComparison,
    // which passes no scale. The wide copy of the scale list has to live until the call returns.
    return feature_matchBySymbology(entry, symbology, useRanges, gSettings.UseScale != 0, gSettings.ActiveScale,
                                    comSymb_getGlobalErrorUors(), tools_getErrorScale(tlDgnFile_getActiveModel()),
                                    gSettings.MultiScale != 0, multiScales.c_str(), nullptr, nullptr,
                                    tlDgnFile_getActiveModel())
               ? 1
               : 0;
}

// Adapts a visitor with one argument to a walk that passes an argument list: the callback comes
// first, its value second, and its result is returned unchanged.
int featureFunc_modifyProcessOneArg(TLLIB_SYMBOLOGYFEATURE* entry, va_list args)
{
    FEATURE_VisitFunc callback = va_arg(args, FEATURE_VisitFunc);
    intptr_t userValue = va_arg(args, intptr_t);
    if (!callback)
        return TLLIB_ERROR;
    return callback(entry, userValue);
}

// ---- copying and editing ----

int featureFunc_copyFeature(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t destination)
{
    auto* list = reinterpret_cast<TLLIB_SYMBOLOGYFEATURE*>(destination);
    if (!entry)
        return 0;
    // The parent is given by its id, so it must already be in the destination under that id.
    // Parents therefore have to be copied before their children; an entry without a parent passes
    // 0.
    TLLIB_SYMBOLOGYFEATURE* copy =
        feature_addNew(list, &entry->settings, entry->parent ? entry->parent->id : 0, entry->flags);
    if (!copy)
        return TLLIB_ERROR;
    // The copy takes over the source's ids, so that children copied later can name it as their
    // parent.
    copy->id = entry->id;
    copy->parentId = entry->parentId;
    return 0;
}

int featureFunc_copyFeatureBetweenTables(TLLIB_SYMBOLOGYFEATURE* entry, va_list args)
{
    TLLIB_SYMBOLOGYFEATURE* destination = va_arg(args, TLLIB_SYMBOLOGYFEATURE*);
    TLLIB_SYMBOLOGYFEATURE* anchor = va_arg(args, TLLIB_SYMBOLOGYFEATURE*);
    int mode = va_arg(args, int);
    if (!entry)
        return 0;
    // With an anchor, the place of the copy follows from anchor and mode; without one it follows
    // from the parent's id, as in featureFunc_copyFeature. The source's id is not written to the
    // copy here.
    TLLIB_SYMBOLOGYFEATURE* copy =
        anchor ? feature_addNewExt(destination, &entry->settings, anchor, mode, entry->flags)
               : feature_addNew(destination, &entry->settings, entry->parent ? entry->parent->id : 0, entry->flags);
    featureTable_addListIds(destination);
    return copy ? 0 : TLLIB_ERROR;
}

int featureFunc_copyFeatureOptions(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t source)
{
    auto* from = reinterpret_cast<const TLLIB_SYMBOLOGYDIALOG*>(source);
    if (!entry || !from)
        return 0;
    bool closedAsLinear = gSettings.config.bCheckShapesAsLinear != 0;
    // Incompatible types are passed over with 0, so options can be applied to a mixed set of
    // features without an error.
    if (!feature_typesAreCompatible(entry->settings.featureType, from->featureType, closedAsLinear))
        return 0;
    TLLIB_SYMBOLOGYDIALOG& to = entry->settings;
    size_t used = std::strlen(to.keyin);
    // The other key-in is appended as far as the field holds (intended cut).
    if (used < sizeof(to.keyin) - 1)
        tlString_copyNA(to.keyin + used, from->keyin, int(sizeof(to.keyin) - 1 - used));
    to.symbology.cellFlags = from->symbology.cellFlags;
    to.symbology.isGraphicCell = from->symbology.isGraphicCell;
    to.symbology.cellDraftScaleMode = from->symbology.cellDraftScaleMode;
    to.symbology.cellCheckScaleMode = from->symbology.cellCheckScaleMode;
    to.symbology.hasAnnotationScale = from->symbology.hasAnnotationScale;
    // The mask is replaced as a whole, not merged with the entry's own marks.
    std::memcpy(to.elmTypeMask, from->elmTypeMask, sizeof(to.elmTypeMask));
    to.cellTypeToggle = from->cellTypeToggle;
    to.cellChecksumToggle = from->cellChecksumToggle;
    to.ignoreItemTypes = from->ignoreItemTypes;
    to.dataFieldCountToggle = from->dataFieldCountToggle;
    featureCopy_rangesText(&to, from);
    featureCopy_rangesToggles(&to, from);
    std::u16string keyin = tlConv_fromNarrow(to.keyin);
    // The joined key-in is read into the settings after the direct copies, and the text is then
    // rebuilt from the result, so field values and key-in agree. The wide copy is needed because
    // the last call writes to.keyin anew.
    featureKeyin_getDialogFromKeyin(&to, keyin.c_str(), closedAsLinear, false, false, nullptr, nullptr);
    featureKeyin_getKeyinFromDialog(&to, to.keyin);
    return 0;
}

int featureFunc_setModifiedTable(TLLIB_SYMBOLOGYFEATURE* entry, va_list args)
{
    TLLIB_LINKEDLISTNODE* infoList = va_arg(args, TLLIB_LINKEDLISTNODE*);
    int value = va_arg(args, int);
    if (!entry)
        return 0;
    // A missing entry is harmless and gives 0, but without the table list there is nothing to
    // mark, which is an error.
    if (!infoList)
        return TLLIB_ERROR;
    return featureTable_setModifiedByFeature(infoList, entry, value != 0);
}

int featureFunc_delete(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t unused)
{
    if (!entry)
        return 0;
    // The question is put only for a group that has contents, and only while the stored prompt
    // flag reads 1. Features and empty groups are deleted without asking.
    if (feature_isGroup(entry) && entry->firstChild && feature_promptMultiDeleteFlag(0, false) == 1) {
        std::u16string name = tlConv_fromNarrow(entry->settings.name);
        TChar* text = nullptr;
        tlStringDynamic_addV(&text,
                             u"WARNING: Group:\n'%s'\nis not empty. Do you wish to delete all features and "
                             u"sub-groups within this group?",
                             name.c_str());
        int toggle = 0;
        int answer =
            tlDialogMsgBox_promptOKCancel(&toggle, u"Trelvamond Delete Operation", text, u"Do not show me again.",
                                          nullptr, nullptr, TLDIALOG_MSGBOX_ICON_WARNING);
        tlStringDynamic_free(&text);
        // Declining leaves before anything is touched and before the tick box is looked at, so "Do
        // not show me again" counts only together with OK.
        if (answer != ACTIONBUTTON_OK)
            return TLLIB_ERROR;
        if (toggle)
            feature_promptMultiDeleteFlag(0, true);
    }
    // The user agreed to delete everything below the group: the subtree goes
    // without further questions.
    feature_detachFeature(entry);
    // The entry was detached first, so its neighbours and parent no longer link to it when it is
    // destroyed. Only this function's copy of the pointer is passed on; the caller's own pointer
    // is not reset and must not be used afterwards.
    featureTable_destroyList(&entry);
    return 0;
}

int featureFunc_moveFeature(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t direction)
{
    // The direction comes by address. Each case picks an anchor sibling and the paste flags; when
    // a case finds no anchor, the entry stays where it is. Entries without a parent can't be
    // moved.
    auto* code = reinterpret_cast<const int*>(direction);
    if (!entry || !code)
        return 0;
    TLLIB_SYMBOLOGYFEATURE* parent = entry->parent;
    TLLIB_SYMBOLOGYFEATURE* anchor = nullptr;
    int pasteFlags = 0;
    switch (*code) {
    case FEATURE_MOVE_TOP:
        // For an entry that is already first, the anchor is the entry itself, which the check
        // after the switch sorts out.
        if (parent) {
            anchor = parent->firstChild;
            pasteFlags = FEATURE_PASTE_BEFORE | FEATURE_PASTE_AS_SIBLING;
        }
        break;
    case FEATURE_MOVE_UP:
        if (entry->prev && parent) {
            anchor = entry->prev;
            pasteFlags = FEATURE_PASTE_BEFORE | FEATURE_PASTE_AS_SIBLING;
        }
        break;
    case FEATURE_MOVE_DOWN:
        if (entry->next && parent) {
            anchor = entry->next;
            // Selected siblings are stepped over, so that entries selected together do not just
            // trade places. In the order A, B, C with A and B selected, A gets C as its anchor
            // rather than B. If all the later siblings are selected, the anchor ends as null and
            // nothing moves.
            while (anchor && (anchor->flags & FEATURE_FLAG_SELECTED))
                anchor = anchor->next;
            pasteFlags = FEATURE_PASTE_AS_SIBLING;
        }
        break;
    case FEATURE_MOVE_BOTTOM:
        if (entry->next && parent) {
            anchor = feature_getLastSibling(entry);
            pasteFlags = FEATURE_PASTE_AS_SIBLING;
        }
        break;
    default: break;
    }
    if (!anchor || anchor == entry)
        return 0;
    feature_moveFeature(gSettings.featureTableRoot, entry, anchor, pasteFlags);
    // Only entries that did move get here: they lose their selection and gain the
    // special-operations mark. Those that could not move keep both flags as they were.
    entry->flags &= ~FEATURE_FLAG_SELECTED;
    entry->flags |= FEATURE_FLAG_SPECIAL_OPS;
    return 0;
}

int featureFunc_pasteFeature(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t cursorAddress)
{
    // The cursor is passed by address because a paste can change it, so the next entry of the same
    // run is placed relative to the copy.
    auto** cursor = reinterpret_cast<TLLIB_SYMBOLOGYFEATURE**>(cursorAddress);
    if (!entry || !cursor || !*cursor)
        return 0;
    if (feature_isGroup(*cursor))
        (*cursor)->flags |= FEATURE_FLAG_FOLDER_OPEN;
    if (gSettings.dialog.fte.iClipboardMode == 2)
        featureTable_setModifiedByFeature(gSettings.featureTableInfoList, entry, true);
    // Marks inside a group are cleared on the source so that they are not copied along. The
    // source's own mark stays; it is taken off the copy's top further down.
    if (feature_isGroup(entry))
        featureTable_modifyFeatureList(entry->firstChild, featureFunc_clearFlag, FEATURE_FLAG_FLAGGED);

    // The copy comes back below a holder record, and the wanted entry is the holder's first child.
    // Without that child there is nothing to paste and the holder is released.
    TLLIB_SYMBOLOGYFEATURE* root = feature_copyChain(entry);
    if (!root || !root->firstChild) {
        featureTable_destroyList(&root);
        return TLLIB_ERROR;
    }
    TLLIB_SYMBOLOGYFEATURE* copy = root->firstChild;
    // The copy is unhooked from the holder, otherwise destroying the holder at the end would take
    // the pasted entries with it.
    root->firstChild = nullptr;
    copy->flags &= ~FEATURE_FLAG_FLAGGED;

    TLLIB_SYMBOLOGYFEATURE* joined = gSettings.featureTableRoot;
    int status;
    // The paste flags depend on whether the cursor entry has no child, exactly one or several.
    // While it has children, it remains the cursor for the next paste.
    if ((*cursor)->firstChild)
        status = feature_pasteChainByFeature(joined, copy, *cursor, (*cursor)->firstChild->next ? 12 : 9, false);
    else {
        // An entry without children is the target just once; the copy then becomes the cursor.
        status = feature_pasteChainByFeature(joined, copy, *cursor, 12, false);
        *cursor = copy;
    }
    featureTable_destroyList(&root);
    featureTable_addListIds(joined);
    return status;
}

// ---- chains after cut and paste, and before a delete ----

int featureFunc_collectMovedPaths(TLLIB_SYMBOLOGYFEATURE* entry, va_list args)
{
    // The argument order is old names, new names, new parent, old count, new count. A null among
    // them gives 0 with nothing collected.
    TChar*** oldNames = va_arg(args, TChar***);
    TChar*** newNames = va_arg(args, TChar***);
    TLLIB_SYMBOLOGYFEATURE* target = va_arg(args, TLLIB_SYMBOLOGYFEATURE*);
    int* oldCount = va_arg(args, int*);
    int* newCount = va_arg(args, int*);
    if (!entry || !oldNames || !newNames || !target || !oldCount || !newCount)
        return 0;
    // The entry is passed twice: as the point where the recursion starts and as the fixed top from
    // which the new relative paths are measured.
    return collectPaths(entry, entry, oldNames, newNames, target, oldCount, newCount);
}

int featureFunc_remapChain(TLLIB_SYMBOLOGYFEATURE* entry, va_list args)
{
    // The two arrays are the pairs that featureFunc_collectMovedPaths gathered, so this runs after
    // the move, when the new locations can be looked up.
    TChar** oldNames = va_arg(args, TChar**);
    TChar** newNames = va_arg(args, TChar**);
    int oldCount = va_arg(args, int);
    int newCount = va_arg(args, int);
    int* forAll = va_arg(args, int*);
    TChar*** unresolved = va_arg(args, TChar***);
    int* unresolvedCount = va_arg(args, int*);
    if (!entry || feature_isGroup(entry))
        return 0;
    char* chain = chainText(entry);
    if (!chain || !chain[0])
        return 0;
    TLLIB_SYMBOLOGYFEATURE* list = gSettings.featureTableRoot;
    std::u16string original = tlConv_fromNarrow(chain);
    // A chain that still finds its feature, with or without the root in its name, needs no change.
    if (feature_getByFullName(list, original.c_str(), true, true) ||
        feature_getByFullName(list, original.c_str(), false, true))
        return 0;

    std::u16string name = original;
    std::u16string tail;  // the components cut off so far, escaped, each after a "."
    // Looks for the longest leading part of the old name that was moved. Take "Root.X.G.H.F" with
    // only "Root.X.G" listed, now "Root.Y.G". The first round finds no "Root.X.G.H" and cuts,
    // leaving tail ".F". The second splits off "H", finds "Root.X.G" and builds "Root.Y.G.H" plus
    // ".F".
    for (;;) {
        std::vector<TChar> last(name.size() + 1, 0), path(name.size() + 1, 0);
        feature_splitNameAndPath(last.data(), path.data(), name.c_str(), true);
        int index = -1;
        // The index is also checked against newCount, as the matching new path is read from the
        // second array.
        if (path[0] && tlStringArray_findString(&index, path.data(), oldNames, oldCount, true) && index >= 0 &&
            index < newCount) {
            TChar* candidate = nullptr;
            feature_buildNameAndPath(&candidate, last.data(), newNames[index], true);
            if (candidate)
                tlStringDynamic_add(&candidate, tail.c_str());
            // A candidate counts only if a feature exists under that name, so the user is never
            // offered a target that can't be found. Otherwise the search goes on with a shorter
            // path.
            if (candidate && feature_getByFullName(list, candidate, true, true)) {
                // The question is skipped once forAll holds a nonzero value, which carries over
                // between visits. Without a forAll address, each chain is asked about.
                if (!forAll || !*forAll) {
                    std::u16string chaining = fullName(entry, true, true);
                    TChar* text = nullptr;
                    tlStringDynamic_addV(
                        &text,
                        u"The chained feature:\n '%s'\nis now located at:\n '%s'\n\nDo you wish to automatically "
                        u"update "
                        u"feature:\n '%s'\n with the new location?\n\nNote: If the location is not automatically "
                        u"remapped now, then you will need to manually update it feature from the 'Drafting "
                        u"Settings' tab of the Feature Options dialog.",
                        original.c_str(), candidate, chaining.c_str());
                    int toggle = 0;
                    int answer = tlDialogMsgBox_promptOKCancel(&toggle, u"Trelvamond", text,
                                                               u"Do this for all currently loaded features", u"Yes",
                                                               u"No", TLDIALOG_MSGBOX_ICON_INFORMATION);
                    tlStringDynamic_free(&text);
                    // Answering No returns an error with the chain still holding its old name; the
                    // changes all come after this point.
                    if (answer != ACTIONBUTTON_OK) {
                        tlStringDynamic_free(&candidate);
                        return TLLIB_ERROR;
                    }
                    if (toggle && forAll)
                        *forAll = 1;
                }
                featureTable_setModifiedByFeature(gSettings.featureTableInfoList, entry, true);
                // The whole field is zeroed first, so no remains of a longer old name follow the
                // new one.
                std::memset(chain, 0, FEATURE_ACTION_TEXT_SIZE);
                // The action's text is a fixed-size field: a longer key-in is cut
                // at its last whole character.
                tlConv_toNarrowN(chain, FEATURE_ACTION_TEXT_SIZE, candidate);

                // The key-in text is rebuilt from the settings so that it agrees with the changed
                // action text.
                featureKeyin_getKeyinFromDialog(&entry->settings, entry->settings.keyin);
                tlStringDynamic_free(&candidate);
                return 0;
            }
            tlStringDynamic_free(&candidate);
        }
        std::vector<TChar> shorter(name.size() + 1, 0);
        // Nothing is left to cut, so no moved path fits. The chain text stays as it is, the
        // chaining feature is put on the list of unresolved ones if there is one, and 0 is
        // returned.
        if (feature_cutLastNameComponent(shorter.data(), name.c_str()) != TLLIB_SUCCESS) {
            if (unresolved && unresolvedCount)
                tlStringArray_addString(fullName(entry, true, true).c_str(), unresolved, unresolvedCount);
            return 0;
        }
        // The tail has to be taken before name is replaced, as it is the difference between the
        // two. It keeps its leading dot and doubled dots, so it can be appended to a path
        // unchanged.
        tail = name.substr(tlTChar_strlen(shorter.data())) + tail;
        name = shorter.data();
    }
}

int featureFunc_checkChainReference(TLLIB_SYMBOLOGYFEATURE* entry, va_list args)
{
    // forAll and choice are shared between visits: once forAll is set, the last choice is applied
    // to later references without a dialog. Both are required, while the counters and the name
    // list are optional.
    TLLIB_SYMBOLOGYFEATURE* list = va_arg(args, TLLIB_SYMBOLOGYFEATURE*);
    int* forAll = va_arg(args, int*);
    int* choice = va_arg(args, int*);
    int* kept = va_arg(args, int*);
    int* removed = va_arg(args, int*);
    TChar*** chaining = va_arg(args, TChar***);
    int* chainingCount = va_arg(args, int*);
    const TChar* deleted = va_arg(args, const TChar*);
    (void)list;
    if (!entry || !deleted || !forAll || !choice)
        return 0;
    char* chain = chainText(entry);
    // The stored text is compared exactly, including case and escapes, so the deleted name must be
    // passed in the form in which chains are stored.
    if (!chain || tlConv_fromNarrow(chain) != deleted)
        return 0;
    // The chaining feature is listed before the question, so it appears there whatever the answer
    // is.
    if (chaining && chainingCount)
        tlStringArray_addString(fullName(entry, true, true).c_str(), chaining, chainingCount);
    if (!*forAll) {
        std::u16string name = tlConv_fromNarrow(entry->settings.name);
        TChar* text = nullptr;
        tlStringDynamic_addV(&text,
                             u"WARNING: The deleted feature:\n '%s'\nis part of a feature chain called by the "
                             u"feature:\n %s\nHow do you wish to continue?",
                             deleted, name.c_str());
        int answer = tlDialogMsgBox_radioOKCancel(
            choice, forAll, u"Trelvamond Delete Feature", text, u"Don't delete this feature",
            u"Delete the feature and remove the feature chain from all features that call it",
            u"Don't delete anything, abort the current delete operation", nullptr, u"Do this for all deleted features",
            TLDIALOG_MSGBOX_ICON_QUESTION);
        tlStringDynamic_free(&text);
        // Cancelling the dialog changes no chain and raises no counter.
        if (answer != ACTIONBUTTON_OK)
            return 0;
    }
    // No feature is deleted here. Keeping is only counted for the caller, removing also clears the
    // chain of this entry, and aborting returns an error.
    switch (*choice) {
    case FEATURE_CHAIN_KEEP_FEATURE:
        if (kept)
            ++*kept;
        return 0;
    case FEATURE_CHAIN_REMOVE_CHAIN:
        if (removed)
            ++*removed;
        clearChain(entry);
        return 0;
    case FEATURE_CHAIN_ABORT: return TLLIB_ERROR;
    default: return 0;
    }
}

// Passes the argument list on unread, so callers must follow the argument order of
// featureFunc_collectMovedPaths.
int featureFunc_collectChainNames(TLLIB_SYMBOLOGYFEATURE* entry, va_list args)
{
    return featureFunc_collectMovedPaths(entry, args);
}

// Takes the same eight arguments in the same order as featureFunc_checkChainReference.
int featureFunc_checkChainOnDelete(TLLIB_SYMBOLOGYFEATURE* entry, va_list args)
{
    return featureFunc_checkChainReference(entry, args);
}

// ---- duplicates ----

int featureFunc_compareSymbology(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t settings)
{
    auto* s = reinterpret_cast<DICTIONARY_SETTINGS*>(settings);
    if (!entry || !s || feature_isGroup(entry) || entry->settings.featureType == FEATURE_TYPE_SEPARATOR)
        return 0;
    // Runs a second walk over the whole table for this entry, so the work grows with the square of
    // the table size. Each pair comes up in both orders: A against B, later B against A. A mark
    // set the first time ends the second comparison early.
    return featureTable_modifyFeatureList(s->featureTableRoot, featureFunc_mergeComparison,
                                          reinterpret_cast<intptr_t>(entry))
               ? 1
               : 0;
}

int featureFunc_mergeComparison(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t comparedValue)
{
    auto* compared = reinterpret_cast<TLLIB_SYMBOLOGYFEATURE*>(comparedValue);
    // The id test keeps an entry from being compared with itself, so ids must be unique. Skipping
    // pairs with a marked member ensures that only one of two duplicates is marked.
    if (!entry || !compared || feature_isGroup(entry) || entry->id == compared->id ||
        (entry->flags & FEATURE_FLAG_FLAGGED) || (compared->flags & FEATURE_FLAG_FLAGGED))
        return 0;
    std::u16string entryName = fullName(entry, true, true);
    std::u16string comparedName = fullName(compared, true, true);
    bool sameName = tlStringMatch_cmpNoCase(entryName.c_str(), comparedName.c_str()) == 0;
    bool eitherElement =
        entry->settings.featureType == FEATURE_TYPE_ELEMENT || compared->settings.featureType == FEATURE_TYPE_ELEMENT;
    int answer;
    // Ranges are used but scaling is off, with a factor of 1.0, so the result does not depend on
    // the active scale settings.
    if (feature_matchBySymbology(compared, &entry->settings.symbology, true, false, 1.0, comSymb_getGlobalErrorUors(),
                                 tools_getErrorScale(tlDgnFile_getActiveModel()), false, nullptr, nullptr, nullptr,
                                 tlDgnFile_getActiveModel())) {
        // Same name and matching symbology make a plain duplicate, which is marked without asking.
        if (sameName) {
            entry->flags |= FEATURE_FLAG_FLAGGED;
            return 0;
        }
        // A match under another name is no reason to ask when either side has the element type.
        if (eitherElement)
            return 0;
        answer = tlDialog_openMessageBoxV(
            MSGBOX_YESNOCANCEL, MSGBOX_ICON_Question,
            u"Feature:\n'%s'\nmatches the symbology of feature:\n'%s'.\n\nDo you wish to remove feature:\n '%s' ?",
            entryName.c_str(), comparedName.c_str(), entryName.c_str());
    } else {
        if (!sameName)
            return 0;
        // With the element type on either side, the same name alone is enough to mark the entry,
        // though the symbology differs.
        if (eitherElement) {
            entry->flags |= FEATURE_FLAG_FLAGGED;
            return 0;
        }
        answer = tlDialog_openMessageBoxV(MSGBOX_YESNOCANCEL, MSGBOX_ICON_Question,
                                          u"There are two features named:\n'%s'\n\nDo you wish to delete one of them?",
                                          entryName.c_str());
    }
    // Yes only sets the mark and deletes nothing. No leaves the entry unmarked and returns 0;
    // Cancel returns 1, which featureFunc_compareSymbology passes up from its inner walk.
    if (answer == ACTIONBUTTON_YES)
        entry->flags |= FEATURE_FLAG_FLAGGED;
    return answer == ACTIONBUTTON_CANCEL ? 1 : 0;
}

// ---- resources missing from the active model ----

int featureFunc_checkLevelName(TLLIB_SYMBOLOGYFEATURE* entry, va_list args)
{
    TChar** names = va_arg(args, TChar**);
    int* count = va_arg(args, int*);
    // The toggle must be exactly 1; a level name stored under any other toggle value is not
    // checked.
    if (!entry || entry->settings.levelToggle != 1 || !entry->settings.symbology.levelName[0])
        return 0;
    std::u16string level = tlConv_fromNarrow(entry->settings.symbology.levelName);
    UInt32 id = 0;
    // Only the status matters here, the id is discarded. A level that can't be found is added
    // once, with case ignored.
    if (tlLevel_getIdFromName(&id, level.c_str(), tlDgnFile_getActiveModel(), false, false) != TLLIB_SUCCESS)
        addMissing(names, count, level, true);
    return 0;
}

int featureFunc_checkFontMapped(TLLIB_SYMBOLOGYFEATURE* entry, va_list args)
{
    TChar** names = va_arg(args, TChar**);
    int* count = va_arg(args, int*);
    if (!entry || entry->settings.fontToggle != 1 || !entry->settings.symbology.fontName[0])
        return 0;
    int type = entry->settings.featureType;
    // Only text and dimension features are checked for fonts, even if another type has the toggle
    // set.
    if (type != FEATURE_TYPE_TEXT && type != FEATURE_TYPE_DIMENSION)
        return 0;
    std::u16string font = tlConv_fromNarrow(entry->settings.symbology.fontName);
    int number = 0;
    // The lookup uses name and font type together. The list, unlike those for levels and line
    // styles, tells names apart by case.
    if (tlText_getFontNumFromNameAndModel(&number, font.c_str(), entry->settings.symbology.fontType,
                                          tlDgnFile_getActiveModel(), false, false) != TLLIB_SUCCESS)
        addMissing(names, count, font, false);
    return 0;
}

int featureFunc_checkUDLMapped(TLLIB_SYMBOLOGYFEATURE* entry, va_list args)
{
    TChar** names = va_arg(args, TChar**);
    int* count = va_arg(args, int*);
    if (!entry || entry->settings.lineStyleToggle != 1)
        return 0;
    const char* style = entry->settings.symbology.lineStyle;
    // A style that starts with a digit is taken as a number and not looked up by name, so "3" is
    // passed over.
    if (!style[0] || (style[0] >= '0' && style[0] <= '9'))
        return 0;
    std::u16string name = tlConv_fromNarrow(style);
    // The by-level and by-cell words are no style names, so looking them up would report them as
    // missing.
    if (comSymb_isByLevel(name.c_str()) || comSymb_isByCell(name.c_str()))
        return 0;
    // The quotes are part of the stored line, so the search for an earlier entry compares quoted
    // text with quoted text.
    if (tlLineStyle_nameQuery(nullptr, name.c_str(), tlDgnFile_getActiveModel(), 0) != TLLIB_SUCCESS)
        addMissing(names, count, u"'" + name + u"'", true);
    return 0;
}

int featureFunc_debugFeature(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t unused) { return 0; }
