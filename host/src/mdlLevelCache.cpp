// Level-cache look-ups of a model, with the level libraries.
#include "mdlLevelCache.h"

#include <functional>

#include "dgnStore.h"
#include "hostStrings.h"
#include "mdlDgnLib.h"
#include "mdlLevelPrivate.h"
#include "mdlModelRef.h"

namespace {

typedef std::function<bool(const ControlEntry&)> LevelTest;

// The test sees only levels with an id in range, so the callers may narrow the number of the level
// they get back.
const ControlEntry* findIn(DgnModel* model, const LevelTest& test)
{
    if (!model)
        return nullptr;
    for (const ControlEntry& level : model->levels)
        if (mdlLevel_hasValidId(level) && test(level))
            return &level;
    return nullptr;
}

// Carries the test into the library walk and the result out of it. The test is borrowed: it lives
// in the caller's frame, which outlasts the walk.
struct LibrarySearch
{
    const LevelTest* test;
    const ControlEntry* found = nullptr;
    DgnModelRef* owner = nullptr;
};

int searchLibrary(DgnFile* file, const WChar*, void* userArg)
{
    LibrarySearch* search = static_cast<LibrarySearch*>(userArg);
    DgnModel* model = mdlLevel_libraryModel(file);
    const ControlEntry* level = findIn(model, *search->test);
    // A match counts only if the model has a root reference, since the caller needs an owner to go
    // with the level.
    if (!level || !model->root)
        return 0;
    // A library found holding a level stays open for the session, so that
    // its model reference stays valid. The mark lives in the file, so a
    // library closed by a reset of the store is held again when found again.
    if (!file->heldAsLevelLibrary) {
        // Marking the file stops later searches from holding it again for each level found in it.
        file->heldAsLevelLibrary = true;
        dgnStore_holdFile(file);
    }
    search->found = level;
    search->owner = model->root.get();
    return 1;
}

// Looks in the model itself first and in the libraries only if that fails and the flag asks for
// it, so a model's own level hides a library level that also matches. The owner is then the
// caller's reference or the library model's root reference; when nothing is found it is not
// written. Without a valid model the libraries are not searched either.
const ControlEntry* find(DgnModelRefP* owner, DgnModelRefP model, int flags, const LevelTest& test)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m)
        return nullptr;
    if (const ControlEntry* level = findIn(m, test)) {
        if (owner)
            *owner = model;
        return level;
    }
    if (!(flags & LEVELCACHE_SEARCH_Libraries))
        return nullptr;
    LibrarySearch search{&test};
    mdlDgnLib_iterate(DGNLIB_ITERATE_General, searchLibrary, &search);
    if (search.found && owner)
        *owner = search.owner;
    return search.found;
}

}  // namespace

// Both outputs are optional. An id alone does not say which table it belongs to, so a caller that
// searches libraries needs the owner as well.
StatusInt mdlLevelCache_findByName(LevelId* id, DgnModelRefP* owner, DgnModelRefP model, const WChar* name,
                                   int searchFlags)
{
    if (!name || !name[0])
        return ERROR;
    WString wanted(name);
    const ControlEntry* level =
        find(owner, model, searchFlags, [&](const ControlEntry& l) { return hostStrings_equalNoCase(l.name, wanted); });
    if (!level)
        return ERROR;
    if (id)
        *id = static_cast<LevelId>(level->number);
    return SUCCESS;
}

// A status without an owner is enough for a mere existence check, which is how mdlLevel_setActive
// uses it.
StatusInt mdlLevelCache_findById(DgnModelRefP* owner, DgnModelRefP model, LevelId id, int searchFlags)
{
    const ControlEntry* level =
        find(owner, model, searchFlags, [&](const ControlEntry& l) { return l.number == static_cast<Int64>(id); });
    return level ? SUCCESS : ERROR;
}

StatusInt mdlLevelCache_findByCode(LevelId* id, DgnModelRefP* owner, DgnModelRefP model, LevelCode code,
                                   int searchFlags)
{
    const ControlEntry* level = find(owner, model, searchFlags, [&](const ControlEntry& l) {
        LevelCode c;
        // Levels with a missing or malformed code never match; c is read only after it was parsed.
        return mdlLevel_codeOf(l, &c) && c == code;
    });
    if (!level)
        return ERROR;
    if (id)
        *id = static_cast<LevelId>(level->number);
    return SUCCESS;
}

StatusInt mdlLevelCache_getHighestUsedCode(LevelCode* code, DgnModelRefP model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!code || !m)
        return ERROR;
    // 0 is a valid code, so top alone cannot tell "no code yet" from "highest is 0". With codes 3,
    // 0 and 12 the result is 12; with only code 0 it is 0; with no readable code it is ERROR and
    // *code stays unchanged.
    bool any = false;
    LevelCode top = 0;
    for (const ControlEntry& level : m->levels) {
        LevelCode c;
        if (mdlLevel_hasValidId(level) && mdlLevel_codeOf(level, &c) && (!any || c > top)) {
            top = c;
            any = true;
        }
    }
    if (any)
        *code = top;
    return any ? SUCCESS : ERROR;
}

StatusInt mdlLevelCache_getHighestUsedId(LevelId* id, DgnModelRefP model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!id || !m)
        return ERROR;
    // The same guard as for codes: a table whose only level is number 0 must give 0 and SUCCESS,
    // while an empty one gives ERROR.
    bool any = false;
    LevelId top = 0;
    for (const ControlEntry& level : m->levels) {
        if (mdlLevel_hasValidId(level) && (!any || static_cast<LevelId>(level.number) > top)) {
            top = static_cast<LevelId>(level.number);
            any = true;
        }
    }
    if (any)
        *id = top;
    return any ? SUCCESS : ERROR;
}
