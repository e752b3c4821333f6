// Level names, descriptions, symbology, creation, the table's rewrite and
// display mask, level error texts.
#include "mdlLevelAccess.h"

#include <string>

#include "dgnStore.h"
#include "mdlLevelPrivate.h"
#include "mdlModelRef.h"
#include "mdlView.h"

namespace {

// Compares as 64-bit numbers, so a table number outside the id range cannot match through
// truncation. The result points into the model's table and must not be kept across a change to
// that table.
ControlEntry* findLevel(DgnModelRefP model, LevelId id)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m)
        return nullptr;
    for (ControlEntry& level : m->levels)
        if (level.number == static_cast<Int64>(id))
            return &level;
    return nullptr;
}

// Cuts the text to maxChars and then adds the terminator, so the buffer needs maxChars + 1
// characters. With maxChars 4, "Walls" is stored as "Wall" and the zero goes to out[4]. Callers
// must rule out a negative maxChars first, as the cast would turn it into a huge size.
StatusInt copyOut(WChar* out, int maxChars, const WString& text)
{
    size_t n = text.size() < static_cast<size_t>(maxChars) ? text.size() : static_cast<size_t>(maxChars);
    text.copy(out, n);
    out[n] = 0;
    return SUCCESS;
}

WString numberText(Int64 v) { return dgnStore_fromUtf8(std::to_string(v)); }

// A property read as a signed 32-bit number (0 when missing or not a number).
Int64 numberProp(const ControlEntry& level, const char* key)
{
    const WString* text = propertyBag_find(level.props, key);
    if (!text || text->empty())
        return 0;
    try {
        // Base 0 lets the prefix choose the base: "31" and "0x1F" both give 31, while "010" is
        // octal and gives 8. Text that is no number or is too large throws, and then counts as 0.
        return std::stoll(dgnStore_toUtf8(*text), nullptr, 0);
    } catch (...) {
        return 0;
    }
}

}  // namespace

StatusInt mdlLevel_getName(WChar* name, int maxChars, DgnModelRefP model, LevelId id)
{
    if (!name || maxChars < 0)
        return ERROR;
    // Cleared before the look-up, so that a caller who ignores the status of an unknown level
    // reads an empty name.
    name[0] = 0;
    const ControlEntry* level = findLevel(model, id);
    return level ? copyOut(name, maxChars, level->name) : ERROR;
}

StatusInt mdlLevel_getDescription(WChar* text, int maxChars, DgnModelRefP model, LevelId id)
{
    if (!text || maxChars < 0)
        return ERROR;
    text[0] = 0;
    const ControlEntry* level = findLevel(model, id);
    if (!level)
        return ERROR;
    // A level without a description is not an error: the caller gets SUCCESS and empty text.
    const WString* desc = propertyBag_find(level->props, "desc");
    return copyOut(text, maxChars, desc ? *desc : WString());
}

StatusInt mdlLevel_setDescription(DgnModelRefP model, LevelId id, const WChar* text)
{
    ControlEntry* level = findLevel(model, id);
    if (!level)
        return ERROR;
    // Null text stores an empty description; the property itself is not removed.
    propertyBag_set(level->props, "desc", text ? WString(text) : WString());
    return SUCCESS;
}

StatusInt mdlLevel_getIdFromName(LevelId* id, DgnModelRefP model, const WChar* name)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!id || !m || !name || !name[0])
        return ERROR;
    // The match ignores case and skips levels whose number is outside the id range.
    const ControlEntry* level = mdlLevel_findByName(*m, WString(name));
    if (!level)
        return ERROR;
    *id = static_cast<LevelId>(level->number);
    return SUCCESS;
}

StatusInt mdlLevel_getElementStyle(Int32* style, DgnModelRefP model, LevelId id)
{
    // Shares the reading of the property with mdlLevel_getSymbology, which skips null outputs. A
    // level without a style therefore gives 0 and SUCCESS.
    return mdlLevel_getSymbology(nullptr, style, nullptr, model, id);
}

StatusInt mdlLevel_setElementStyle(DgnModelRefP model, LevelId id, Int32 style)
{
    ControlEntry* level = findLevel(model, id);
    if (!level)
        return ERROR;
    propertyBag_set(level->props, "style", numberText(style));
    return SUCCESS;
}

StatusInt mdlLevel_getSymbology(UInt32* color, Int32* style, UInt32* weight, DgnModelRefP model, LevelId id)
{
    const ControlEntry* level = findLevel(model, id);
    if (!level)
        return ERROR;
    // Each output may be null. The level is looked up first, so the outputs are left untouched
    // when it does not exist.
    if (color)
        *color = static_cast<UInt32>(numberProp(*level, "color"));
    if (style)
        *style = static_cast<Int32>(numberProp(*level, "style"));
    if (weight)
        *weight = static_cast<UInt32>(numberProp(*level, "weight"));
    return SUCCESS;
}

StatusInt mdlLevel_setSymbology(DgnModelRefP model, LevelId id, UInt32 color, Int32 style, UInt32 weight)
{
    ControlEntry* level = findLevel(model, id);
    if (!level)
        return ERROR;
    // Colour and weight are written as signed numbers: 0xFFFFFFFF is stored as "-1", and the cast
    // back to unsigned in mdlLevel_getSymbology restores 0xFFFFFFFF.
    propertyBag_set(level->props, "color", numberText(static_cast<Int32>(color)));
    propertyBag_set(level->props, "style", numberText(style));
    propertyBag_set(level->props, "weight", numberText(static_cast<Int32>(weight)));
    return SUCCESS;
}

// Every check comes before the table is touched, so a refused call adds nothing and leaves *id as
// it was. The order of the checks decides which error is reported when several apply: model,
// read-only, name, duplicate name, parent, then code.
StatusInt mdlLevel_create(LevelId* id, DgnModelRefP model, const WChar* name, LevelCode code, LevelId parent)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m)
        return LEVEL_ERROR_BadModel;
    if (m->file && m->file->readOnly)
        return LEVEL_ERROR_ReadOnly;
    if (!name || !name[0])
        return LEVEL_ERROR_BadName;
    WString text(name);
    if (text.size() > static_cast<size_t>(LEVEL_NAME_MAX))
        return LEVEL_ERROR_BadName;
    for (WChar c : text)
        if (c < 0x20)
            return LEVEL_ERROR_BadName;
    LevelId existing;
    // Because this look-up ignores case, "walls" is refused when "Walls" exists.
    if (mdlLevel_getIdFromName(&existing, model, name) == SUCCESS)
        return LEVEL_ERROR_NameExists;
    if (parent != LEVEL_NULL_ID && !mdlLevel_exists(model, parent))
        return LEVEL_ERROR_BadParent;
    // New ids start above 64, the id that mdlLevel_getActive uses for "Default". The loop moves
    // nextId past the highest number in the table: levels 3, 64 and 70 lead to 71. Codes work the
    // same way from 1, so codes 1 and 5 lead to 6.
    LevelId nextId = 65;
    LevelCode nextCode = 1;
    for (const ControlEntry& level : m->levels) {
        // The upper bound keeps number + 1 within 32 bits.
        if (level.number >= static_cast<Int64>(nextId) && level.number < 0xFFFFFFFFll)
            nextId = static_cast<LevelId>(level.number + 1);
        LevelCode c;
        if (level.number >= 0 && mdlLevel_getCode(&c, model, static_cast<LevelId>(level.number)) == SUCCESS) {
            // Only a code given by the caller can clash; a generated one is already above the
            // codes it was compared with.
            if (code != LEVEL_NULL_CODE && c == code)
                return LEVEL_ERROR_CodeExists;
            if (c >= nextCode && c < 0xFFFFFFFEu)
                nextCode = c + 1;
        }
    }
    ControlEntry level;
    level.number = nextId;
    level.name = text;
    // Code and parent are kept as decimal text, the form that mdlLevel_codeOf and the level
    // iterator parse.
    propertyBag_set(level.props, "code", numberText(code == LEVEL_NULL_CODE ? nextCode : code));
    if (parent != LEVEL_NULL_ID)
        propertyBag_set(level.props, "parent", numberText(parent));
    m->levels.push_back(level);
    if (id)
        *id = nextId;
    return SUCCESS;
}

StatusInt mdlLevelTable_rewrite(DgnModelRefP model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m)
        return ERROR;
    if (m->file) {
        if (m->file->readOnly)
            return LEVEL_ERROR_ReadOnly;
        // The setters and mdlLevel_create change the table in memory without touching this mark,
        // so it is this call that flags the file as changed. A model without a file has nothing to
        // mark and still succeeds.
        m->file->modified = true;
    }
    return SUCCESS;
}

BitMaskCP mdlLevelTable_getDisplayMask(DgnModelRefP model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m)
        return nullptr;
    // The mask is made on first use, belongs to the model and is refilled by each call. A caller
    // must not free it, and a pointer kept from an earlier call shows the newer contents.
    if (!m->displayMask) {
        BitMaskP made = nullptr;
        mdlBitMask_create(&made, false);
        m->displayMask.reset(made);
    }
    BitMaskP mask = m->displayMask.get();
    // Needed because the mask is reused: without it, levels switched off or removed since the last
    // call would keep their bits.
    mdlBitMask_clearAll(mask);
    // Level n uses bit n - 1, so level 64 sets bit 63. Level 0 would give bit -1 and is left out,
    // as are levels beyond the mask's capacity.
    for (const ControlEntry& level : m->levels)
        if (level.number > 0 && level.number <= static_cast<Int64>(BITMASK_MAX_BITS) &&
            mdlView_getLevelDisplay(model, 0, static_cast<LevelId>(level.number), 1))
            mdlBitMask_setBit(mask, static_cast<UInt32>(level.number - 1), true);
    return mask;
}

StatusInt mdlLevelError_getMessage(WChar* text, int maxChars, StatusInt error)
{
    if (!text || maxChars < 0)
        return ERROR;
    // An error code without a text of its own keeps this message, and the call still returns
    // SUCCESS.
    const char* message = "Unknown level error.";
    switch (error) {
    case LEVEL_ERROR_BadName: message = "The level name is empty, too long or holds a control character."; break;
    case LEVEL_ERROR_NameExists: message = "A level of that name already exists."; break;
    case LEVEL_ERROR_CodeExists: message = "A level of that code already exists."; break;
    case LEVEL_ERROR_BadModel: message = "There is no model to hold the level."; break;
    case LEVEL_ERROR_ReadOnly: message = "The design file is read-only."; break;
    case LEVEL_ERROR_BadParent: message = "The parent level does not exist."; break;
    default: break;
    }
    return copyOut(text, maxChars, dgnStore_fromUtf8(message));
}
