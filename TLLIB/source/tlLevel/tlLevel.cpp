// tlLevel: level look-ups, level display, level masks and the line-style
// text of a level.
#include "tlLevel.h"

#include <functional>

#include "mdlBitMask.h"
#include "mdlLevel.h"
#include "mdlLevelAccess.h"
#include "mdlLevelCache.h"
#include "mdlLevelTable.h"
#include "mdlModelRef.h"
#include "mdlModelRefIterator.h"
#include "mdlView.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlLevelPrivate.h"
#include "tlLineStyle.h"
#include "tlStringMatch.h"
#include "tlTChar.h"

// ---- shared with the level selections (tlLevelPrivate.h) ------------------------

// The attached models' walk: every reference below the model, nested ones
// included (kind 6, no depth limit).
static constexpr int ATTACHED_MODELS = MRITERATE_PrimaryChildRefs | MRITERATE_ChildRefs;

// Runs visit on the references below model until one call returns true, and returns whether that
// happened. This lets a look-up pass a lambda that fills its result and reports a match, while a
// lambda that returns false throughout sees every attached model. A null model or a failed
// iterator gives false, the same as no match.
bool tlLevel_forAttached(DgnModelRef* model, const std::function<bool(DgnModelRef*)>& visit)
{
    ModelRefIterator* it = nullptr;
    if (!model || mdlModelRefIterator_create(&it, model, ATTACHED_MODELS, -1) != SUCCESS)
        return false;
    bool done = false;
    // References that yield no model are skipped, so visit can rely on a reference with a model
    // behind it. The step to the next reference runs before done is tested, so the matching
    // reference has to be captured inside visit.
    for (DgnModelRef* ref = mdlModelRefIterator_getFirst(it); ref && !done; ref = mdlModelRefIterator_getNext(it))
        if (mdlModelRef_getDgnModel(ref))
            done = visit(ref);
    // Reached after an early match as well as after a full walk, so the iterator is released on
    // both paths.
    mdlModelRefIterator_free(&it);
    return done;
}

// Flags of 0 keep a cache search out of the level libraries; the walks over attached models pass 0
// for that reason.
int tlLevel_libraryFlags(bool libs) { return libs ? LEVELCACHE_SEARCH_Libraries : 0; }

namespace {

// Gives the name and description look-ups one failing return that also leaves readable text: for
// id 70 the buffer holds "70" and the caller gets TLLIB_ERROR.
int failWithNumber(TChar* buffer, UInt32 number)
{
    tlTChar_sprintf(buffer, u"%d", number);
    return TLLIB_ERROR;
}

// The level's name in the owning model, or its description; false for an
// empty text.
bool readName(TChar* name, DgnModelRef* owner, UInt32 id)
{
    return mdlLevel_getName(name, LEVEL_NAME_MAX, owner, id) == SUCCESS && name[0];
}

bool readDescription(TChar* text, DgnModelRef* owner, UInt32 id)
{
    return mdlLevel_getDescription(text, LEVEL_NAME_MAX, owner, id) == SUCCESS && text[0];
}

}  // namespace

// ---- look-ups ----------------------------------------------------------------------

int tlLevel_getIdFromName(UInt32* id, const TChar* name, DgnModelRef* model, bool libs, bool refs)
{
    // Search order is the model with its libraries if asked, then the attached models, then the
    // fixed id of the default level. A null model skips both searches, so "Default" still resolves
    // without one.
    if (!id || !name || !name[0])
        return TLLIB_ERROR;
    if (model && mdlLevelCache_findByName(id, nullptr, model, name, tlLevel_libraryFlags(libs)) == SUCCESS)
        return TLLIB_SUCCESS;
    if (refs && model && tlLevel_forAttached(model, [&](DgnModelRef* ref) {
            return mdlLevelCache_findByName(id, nullptr, ref, name, 0) == SUCCESS;
        }))
        return TLLIB_SUCCESS;
    // Every design has its default level, also a model whose table was
    // written without it.
    if (tlLevel_isDefaultName(name)) {
        *id = TLLEVEL_DEFAULT_ID;
        // Comes last so that a level really named "Default" in a searched model supplies its own
        // id first.
        return TLLIB_SUCCESS;
    }
    return TLLIB_ERROR;
}

int tlLevel_getIdFromNameExt(UInt32* id, const TChar* name, DgnModelRef* model, DgnModelRef** owner, bool libs,
                             bool refs)
{
    // Unlike tlLevel_getIdFromName this has no fallback for "Default": a caller that wants the
    // default level to count must test the name itself, as tlLevel_isValidLevelName does.
    if (!id || !name || !name[0] || !model)
        return TLLIB_ERROR;
    DgnModelRef* found = nullptr;
    // The cache search reports the holder in found, which may differ from model when libraries are
    // searched.
    if (mdlLevelCache_findByName(id, &found, model, name, tlLevel_libraryFlags(libs)) != SUCCESS) {
        if (!refs || !tlLevel_forAttached(model, [&](DgnModelRef* ref) {
                if (!mdlModelRef_isReference(ref))
                    return false;
                // Set before the search because the walk stops at the match, which leaves found on
                // the model that holds the level. After a walk without a match the function
                // returns before found is used.
                found = ref;
                return mdlLevelCache_findByName(id, nullptr, ref, name, 0) == SUCCESS;
            }))
            return TLLIB_ERROR;
    }
    // Written only on success, so a failed look-up leaves the caller's owner as it was.
    if (owner)
        *owner = found;
    return TLLIB_SUCCESS;
}

int tlLevel_getLevelCodeFromName(UInt32* code, const TChar* name, DgnModelRef* model, bool libs, bool refs)
{
    // A numeric name first puts its own number in *code, any other name puts 0. With "12" and no
    // level of that name the result is TLLIB_ERROR but *code is 12, so a caller can still take the
    // text as a level code.
    if (!code || !name)
        return TLLIB_ERROR;
    *code =
        name[0] && tlStringMatch_isNumeric(name, true, false, false) ? static_cast<UInt32>(tlTChar_atoi64(name)) : 0;
    UInt32 id = 0;
    DgnModelRef* owner = nullptr;
    // The code is read from owner, not model, since the level may have been found in a library or
    // an attached model.
    if (tlLevel_getIdFromNameExt(&id, name, model, &owner, libs, refs) == TLLIB_SUCCESS)
        return mdlLevel_getCode(code, owner, id) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
    // Reached only when no searched model has a level of that name; the default level then gets
    // its fixed code.
    if (tlLevel_isDefaultName(name)) {
        *code = TLLEVEL_DEFAULT_CODE;
        return TLLIB_SUCCESS;
    }
    return TLLIB_ERROR;
}

int tlLevel_getIdFromCode(UInt32* id, DgnModelRef* model, UInt32 code, bool libs, bool refs)
{
    // Tries the model itself, the libraries, the attached models and finally the active model,
    // stopping at the first hit. The same code can occur in several models, so this order decides
    // which level's id is returned.
    if (!id)
        return TLLIB_ERROR;
    if (mdlLevel_getIdFromCode(id, model, code) == SUCCESS)
        return TLLIB_SUCCESS;
    if (libs && model && mdlLevelCache_findByCode(id, nullptr, model, code, LEVELCACHE_SEARCH_Libraries) == SUCCESS)
        return TLLIB_SUCCESS;
    if (refs &&
        tlLevel_forAttached(model, [&](DgnModelRef* ref) { return mdlLevel_getIdFromCode(id, ref, code) == SUCCESS; }))
        return TLLIB_SUCCESS;
    // The active model is tried whatever libs and refs say, so a success does not prove that the
    // level belongs to the model passed in.
    return mdlLevel_getIdFromCode(id, tlDgnFile_getActiveModel(), code) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlLevel_getCodeFromIdExt(UInt32* code, DgnModelRef* model, UInt32 id, bool libs, bool refs)
{
    if (!code)
        return TLLIB_ERROR;
    if (mdlLevel_getCode(code, model, id) == SUCCESS)
        return TLLIB_SUCCESS;
    DgnModelRef* owner = nullptr;
    // Two steps are needed here: the cache only tells which library model holds the id, and the
    // code is then read from that owner. If the second step fails, the attached models are still
    // tried.
    if (libs && model && mdlLevelCache_findById(&owner, model, id, LEVELCACHE_SEARCH_Libraries) == SUCCESS &&
        mdlLevel_getCode(code, owner, id) == SUCCESS)
        return TLLIB_SUCCESS;
    if (refs &&
        tlLevel_forAttached(model, [&](DgnModelRef* ref) { return mdlLevel_getCode(code, ref, id) == SUCCESS; }))
        return TLLIB_SUCCESS;
    return TLLIB_ERROR;
}

int tlLevel_getCodeFromId(UInt32* code, DgnModelRef* model, UInt32 id)
{
    // Searches everywhere: the model, the libraries and the attached models.
    return tlLevel_getCodeFromIdExt(code, model, id, true, true);
}

int tlLevel_getNameFromId(TChar* name, UInt32 id, DgnModelRef* model, bool libs, bool refs)
{
    if (!name)
        return TLLIB_ERROR;
    // Answered without touching a model, so id 64 reads "Default" even when model is null.
    if (id == TLLEVEL_DEFAULT_ID) {
        tlLevel_setDefaultName(name);
        return TLLIB_SUCCESS;
    }
    // Emptied first so that the later tests of name[0] see only what a look-up wrote.
    name[0] = 0;
    DgnModelRef* owner = nullptr;
    // Finding the id settles the search: a level found here without a name gives its number and
    // TLLIB_ERROR, and the attached models are not asked.
    if (model && mdlLevelCache_findById(&owner, model, id, tlLevel_libraryFlags(libs)) == SUCCESS)
        return readName(name, owner, id) ? TLLIB_SUCCESS : failWithNumber(name, id);
    if (refs && tlLevel_forAttached(model, [&](DgnModelRef* ref) {
            return mdlLevel_getName(name, LEVEL_NAME_MAX, ref, id) == SUCCESS;
        }))
        return name[0] ? TLLIB_SUCCESS : failWithNumber(name, id);
    return failWithNumber(name, id);
}

int tlLevel_getNameFromLevelCode(TChar* name, UInt32 code, DgnModelRef* model, bool libs, bool refs)
{
    if (!name)
        return TLLIB_ERROR;
    if (code == TLLEVEL_DEFAULT_CODE) {
        tlLevel_setDefaultName(name);
        return TLLIB_SUCCESS;
    }
    name[0] = 0;
    UInt32 id = 0;
    DgnModelRef* owner = nullptr;
    // Here a level without a name does not end the search, in contrast to tlLevel_getNameFromId:
    // the name read is part of the condition, so the attached models are tried next, and among
    // them the walk passes over unnamed levels too.
    if (model && mdlLevelCache_findByCode(&id, &owner, model, code, tlLevel_libraryFlags(libs)) == SUCCESS &&
        readName(name, owner, id))
        return TLLIB_SUCCESS;
    if (refs && tlLevel_forAttached(model, [&](DgnModelRef* ref) {
            return mdlLevelCache_findByCode(&id, nullptr, ref, code, 0) == SUCCESS && readName(name, ref, id);
        }))
        return TLLIB_SUCCESS;
    return failWithNumber(name, code);
}

int tlLevel_getDescriptionFromId(TChar* text, UInt32 id, DgnModelRef* model, bool libs, bool refs)
{
    if (!text)
        return TLLIB_ERROR;
    text[0] = 0;
    DgnModelRef* owner = nullptr;
    // Follows the pattern of tlLevel_getNameFromId, but without a special case for the default id:
    // a level found with an empty description gives its number and TLLIB_ERROR.
    if (model && mdlLevelCache_findById(&owner, model, id, tlLevel_libraryFlags(libs)) == SUCCESS)
        return readDescription(text, owner, id) ? TLLIB_SUCCESS : failWithNumber(text, id);
    if (refs && tlLevel_forAttached(model, [&](DgnModelRef* ref) {
            return mdlLevel_getDescription(text, LEVEL_NAME_MAX, ref, id) == SUCCESS;
        }))
        return text[0] ? TLLIB_SUCCESS : failWithNumber(text, id);
    return failWithNumber(text, id);
}

int tlLevel_getModelRefFromLevelId(UInt32 id, DgnModelRef* model, DgnModelRef** owner, bool refs, bool libs)
{
    if (!model)
        return TLLIB_ERROR;
    DgnModelRef* found = nullptr;
    // The model's own levels are searched before the libraries, and those before the attached
    // models, so the nearest holder wins. Note that refs comes before libs in this signature, the
    // reverse of the other look-ups.
    if (mdlLevelCache_findById(&found, model, id, 0) != SUCCESS &&
        !(libs && mdlLevelCache_findById(&found, model, id, LEVELCACHE_SEARCH_Libraries) == SUCCESS) &&
        !(refs && tlLevel_forAttached(model, [&](DgnModelRef* ref) {
              found = ref;
              return mdlLevelCache_findById(nullptr, ref, id, 0) == SUCCESS;
          })))
        return TLLIB_ERROR;
    if (owner)
        *owner = found;
    return TLLIB_SUCCESS;
}

int tlLevel_getNameFromIdA(char* name, UInt32 id, DgnModelRef* model, bool libs, bool refs)
{
    if (!name)
        return TLLIB_ERROR;
    TChar wide[TLLEVEL_NAME_SIZE];
    int status = tlLevel_getNameFromId(wide, id, model, libs, refs);
    // On failure the number text stays in the local wide buffer and name is not written.
    if (status != TLLIB_SUCCESS)
        return status;
    return tlConv_toNarrowN(name, TLLEVEL_NAME_SIZE, wide);
}

int tlLevel_getNameFromLevelCodeA(char* name, UInt32 code, DgnModelRef* model, bool libs, bool refs)
{
    if (!name)
        return TLLIB_ERROR;
    TChar wide[TLLEVEL_NAME_SIZE];
    int status = tlLevel_getNameFromLevelCode(wide, code, model, libs, refs);
    // As in tlLevel_getNameFromIdA, only a successful look-up reaches the conversion that writes
    // name.
    if (status != TLLIB_SUCCESS)
        return status;
    return tlConv_toNarrowN(name, TLLEVEL_NAME_SIZE, wide);
}

// ---- tests -------------------------------------------------------------------------

bool tlLevel_isDefaultName(const TChar* name) { return name && tlStringMatch_cmpNoCase(name, u"Default") == 0; }

void tlLevel_setDefaultName(TChar* name)
{
    if (name)
        tlTChar_strcpy(name, u"Default");
}

bool tlLevel_nameExists(const TChar* name, DgnModelRef* model, DgnModelRef** owner)
{
    if (!name || !name[0])
        return false;
    // The default level counts as existing before model is looked at, so a null model still gives
    // true for "Default", in any letter case.
    if (tlLevel_isDefaultName(name)) {
        if (owner)
            *owner = tlDgnFile_getActiveModel();
        return true;
    }
    if (!model || mdlLevelCache_findByName(nullptr, nullptr, model, name, LEVELCACHE_SEARCH_Libraries) != SUCCESS)
        return false;
    // The model passed in is reported even when the level was found in a library;
    // tlLevel_getIdFromNameExt gives the actual holder.
    if (owner)
        *owner = model;
    return true;
}

bool tlLevel_isValidLevelName(const TChar* name, DgnModelRef* model)
{
    if (!name || !name[0])
        return false;
    UInt32 id;
    // The second test covers a default level missing from the searched models, and a null model,
    // for which the look-up fails at once.
    return tlLevel_getIdFromNameExt(&id, name, model, nullptr, true, true) == TLLIB_SUCCESS ||
           tlLevel_isDefaultName(name);
}

bool tlLevel_isValidLevelCode(UInt32 code, DgnModelRef* model, bool libs, bool refs)
{
    UInt32 id;
    // Inherits the last step of tlLevel_getIdFromCode, so a code known only to the active model is
    // valid here too.
    return tlLevel_getIdFromCode(&id, model, code, libs, refs) == TLLIB_SUCCESS;
}

bool tlLevel_isLevelDisplayed(DgnModelRef* model, int view, UInt32 id)
{
    return mdlView_getLevelDisplay(model, view, id, 1);
}

bool tlLevel_isNamedLevelDisplayed(DgnModelRef* model, int view, const TChar* name)
{
    UInt32 id;
    // A name that cannot be resolved counts as not displayed. "Default" resolves to id 64 at the
    // latest, so the view is then asked about that id.
    if (tlLevel_getIdFromName(&id, name, model, true, true) != TLLIB_SUCCESS)
        return false;
    return tlLevel_isLevelDisplayed(model, view, id);
}

int tlLevel_setLevelDisplayed(DgnModelRef* model, int view, UInt32 id, bool on)
{
    return mdlView_setLevelDisplay(model, view, id, on);
}

// The level's symbology from the host (not exported).
static int tlLevel_getSymbology(UInt32* color, Int32* style, UInt32* weight, DgnModelRef* model, UInt32 id)
{
    return mdlLevel_getSymbology(color, style, weight, model, id);
}

// ---- masks -------------------------------------------------------------------------

int tlLevel_setLevelMask(UInt32 value, BitMask* mask, int operation)
{
    if (!mask)
        return TLLIB_ERROR;
    // Only the four operations on a single bit use value; those on the whole mask ignore it and
    // keep the mask's size.
    if (operation >= TLLEVEL_MASK_SET && operation <= TLLEVEL_MASK_TEST && mdlBitMask_getNumBits(mask) < value)
        mdlBitMask_ensureCapacity(mask, value);
    switch (operation) {
    case TLLEVEL_MASK_SETALL: return mdlBitMask_setAll(mask, true);
    case TLLEVEL_MASK_CLEARALL: mdlBitMask_setAll(mask, false); return TLLIB_SUCCESS;
    case TLLEVEL_MASK_SET: mdlBitMask_setBit(mask, value, true); return TLLIB_SUCCESS;
    case TLLEVEL_MASK_CLEAR: mdlBitMask_setBit(mask, value, false); return TLLIB_SUCCESS;
    // Reads the bit and writes back its opposite: a set bit becomes clear and a clear one set.
    case TLLEVEL_MASK_INVERT: mdlBitMask_setBit(mask, value, !mdlBitMask_testBit(mask, value)); return TLLIB_SUCCESS;
    case TLLEVEL_MASK_TEST: return mdlBitMask_testBit(mask, value) ? TLLIB_SUCCESS : TLLIB_ERROR;
    case TLLEVEL_MASK_INVERTALL: mdlBitMask_invertAll(mask); return TLLIB_SUCCESS;
    case TLLEVEL_MASK_ANY: return mdlBitMask_getNumBitsSet(mask) > 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
    default: return TLLIB_SUCCESS;
    }
}

namespace {

// Builds both kinds of mask; codes chooses whether the size comes from level codes or level ids.
// The caller owns the result and frees it with tlLevel_destroyLevelMask.
BitMask* createMask(DgnModelRef* model, bool initial, bool refs, bool codes)
{
    auto highestOf = [codes](DgnModelRef* m) {
        UInt32 top = 0;
        // A model whose table gives no highest value counts as 1, so the mask still gets a usable
        // size.
        if ((codes ? mdlLevelTable_getHighestLevelCode(&top, m) : mdlLevelTable_getHighestLevelId(&top, m)) != SUCCESS)
            top = 1;
        return top;
    };
    UInt32 highest = highestOf(model);
    UInt32 used = 0;
    // The highest value in use can exceed the one in the level table, so the larger of the two
    // counts.
    if ((codes ? mdlLevelCache_getHighestUsedCode(&used, model) : mdlLevelCache_getHighestUsedId(&used, model)) ==
            SUCCESS &&
        used > highest)
        highest = used;
    if (refs)
        tlLevel_forAttached(model, [&](DgnModelRef* ref) {
            UInt32 top = highestOf(ref);
            if (top > highest)
                highest = top;
            // Returning false keeps the walk going, since every attached model has to be compared.
            return false;
        });
    BitMask* mask = nullptr;
    // The clone of the display mask serves only as a new mask to start from; its bits are
    // overwritten below.
    if (mdlBitMask_clone(&mask, mdlLevelTable_getDisplayMask(model)) != SUCCESS)
        return nullptr;
    // Bits count from 0, so reaching bit n takes n + 1 of them: with 70 in the table, 90 in use
    // and 120 in an attached model, the mask gets room for 121 bits, 0 to 120.
    mdlBitMask_ensureCapacity(mask, highest + 1);
    // Must follow the growth, so that the added bits take the initial value as well.
    mdlBitMask_setAll(mask, initial);
    return mask;
}

}  // namespace

BitMask* tlLevel_createLevelCodeMask(DgnModelRef* model, bool initial, bool, bool refs)
{
    // The unnamed third parameter has no effect; only refs widens the search for the highest code.
    return createMask(model, initial, refs, true);
}

BitMask* tlLevel_createLevelIDMask(DgnModelRef* model, bool initial, bool, bool refs)
{
    return createMask(model, initial, refs, false);
}

int tlLevel_destroyLevelMask(BitMask** mask)
{
    if (!mask || !*mask)
        return TLLIB_ERROR;
    // Nulling the caller's pointer afterwards makes a second call return TLLIB_ERROR instead of
    // freeing the mask twice.
    mdlBitMask_free(mask);
    *mask = nullptr;
    return TLLIB_SUCCESS;
}

// ---- line style of a level --------------------------------------------------------

int tlLevel_getStyleByLevelName(char* out, const TChar* suffix, const TChar* levelName, int size, DgnModelRef* model)
{
    if (!out || size < 1)
        return TLLIB_ERROR;
    Int32 style = 0;
    UInt32 id = 0;
    // A null or unknown level name, or a failed symbology read, is not an error: the style becomes
    // 0 and the text starts with "(0) ".
    if (!levelName || mdlLevel_getIdFromName(&id, model, levelName) != SUCCESS ||
        tlLevel_getSymbology(nullptr, &style, nullptr, model, id) != SUCCESS)
        style = 0;
    TChar text[TLLEVEL_NAME_SIZE * 2];
    // The unsigned comparison sends negative styles to the name look-up too: -1 becomes
    // 4294967295, which is above 7. Style 3 with the suffix "Wall" takes the other branch and
    // gives "(3) Wall".
    if (static_cast<UInt32>(style) > 7) {
        TChar name[TLLEVEL_NAME_SIZE];
        int status = tlLineStyle_getNameFromNumber(name, style, model);
        // Returns before anything is written to out.
        if (status != TLLIB_SUCCESS)
            return status;
        tlTChar_snprintf(text, TLLEVEL_NAME_SIZE * 2 - 1, u"%s  %s", name, suffix ? suffix : u"");
    } else {
        tlTChar_snprintf(text, TLLEVEL_NAME_SIZE * 2 - 1, u"(%d) %s", style, suffix ? suffix : u"");
    }
    return tlConv_toNarrowN(out, static_cast<size_t>(size), text);
}

// ---- hierarchical names ---------------------------------------------------------

int tlLevel_getNearestExistingParent(TChar* out, const TChar* name, TChar separator, DgnModelRef* model)
{
    if (!name)
        return TLLIB_ERROR;
    TChar copy[TLLEVEL_NAME_SIZE];
    // Works on a copy because the loop shortens the text in place, and name belongs to the caller.
    tlTChar_snprintf(copy, TLLEVEL_NAME_SIZE - 1, u"%s", name);
    UInt32 id;
    // With "A-B-C" and the separator "-", the loop tries "A-B-C", "A-B" and "A" and stops at the
    // first that exists. The full name is tried first, so an existing level is its own answer.
    // Each failed pass shortens the text, so the loop ends, and an empty name or a null model ends
    // in TLLIB_ERROR.
    while (tlLevel_getIdFromNameExt(&id, copy, model, nullptr, true, true) != TLLIB_SUCCESS) {
        TChar* cut = nullptr;
        // Scans to the end and keeps the last hit, so one level of the hierarchy is removed per
        // pass.
        for (TChar* p = copy; *p; ++p)
            if (*p == separator)
                cut = p;
        if (!cut)
            return TLLIB_ERROR;
        *cut = 0;
    }
    if (out)
        tlTChar_strcpy(out, copy);
    return TLLIB_SUCCESS;
}

int tlLevel_createLevel(UInt32* id, const TChar* name, DgnModelRef* model)
{
    LevelId newId = 0;
    // The null code and null id leave both numbers to the host; the id it chose comes back in
    // newId.
    StatusInt status = mdlLevel_create(&newId, model, name, LEVEL_NULL_CODE, LEVEL_NULL_ID);
    if (status != SUCCESS)
        return status;
    status = mdlLevelTable_rewrite(model);
    if (status != SUCCESS)
        return status;
    // The id is handed out only after the level has been created and the table rewritten, so on
    // any error *id keeps its old value.
    if (id)
        *id = newId;
    return TLLIB_SUCCESS;
}
