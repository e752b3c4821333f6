// The active text style.
#include "mdlTextStyleActive.h"
#include "mdlTextStyleActiveDriver.h"

#include <string>

#include "dgnStore.h"
#include "mdlModelRef.h"
#include "mdlTextStyle.h"

namespace {

// A null model means that no style is active. The style is remembered by model and name, not by a
// pointer into the table.
struct Active
{
    DgnModel* model = nullptr;
    WString name;
    UInt32 id = 0;
    TextStyleOverrideFlags overrides{0};
};

Active& active()
{
    static Active a;
    return a;
}

// Looks the style up anew on each call, so a style since removed or renamed counts as not active,
// and callers get a pointer fit for immediate use only.
ControlEntry* activeEntry()
{
    Active& a = active();
    if (!a.model)
        return nullptr;
    for (ControlEntry& style : a.model->textStyles)
        if (style.name == a.name)
            return &style;
    return nullptr;
}

}  // namespace

// A null style with id 0 clears the active style; a null style with another id is an error. For a
// real style the id argument isn't used: the model must hold an entry of the same name, and the id
// comes from that entry. On ERROR the previous active style stays.
StatusInt mdlTextStyle_setTextStyleInTCBEx(const DgnTextStyle* style, UInt32 styleId, DgnModelRefP model,
                                           const TextStyleOverrideFlags* flags)
{
    if (!style) {
        if (styleId != 0)
            return ERROR;
        active() = Active{};
        return SUCCESS;
    }
    // Without a model the active one is used.
    DgnModel* m = mdlModelRef_getDgnModel(model ? model : mdlModelRef_getActive());
    if (!m)
        return ERROR;
    WString name(mdlTextStyle_getName(style));
    for (const ControlEntry& entry : m->textStyles)
        if (entry.name == name) {
            Active& a = active();
            a.model = m;
            a.name = name;
            a.id = static_cast<UInt32>(entry.number);
            a.overrides = flags ? *flags : TextStyleOverrideFlags{0};
            return SUCCESS;
        }
    return ERROR;
}

StatusInt mdlTextStyle_setTextStyleInTCB(const DgnTextStyle* style, UInt32 styleId, DgnModelRefP model)
{
    return mdlTextStyle_setTextStyleInTCBEx(style, styleId, model, nullptr);
}

// Checks that the entry still exists before trusting the stored id.
UInt32 mdlTextStyle_getActiveId() { return activeEntry() ? active().id : 0; }

const WChar* mdlTextStyle_getActiveName() { return activeEntry() ? active().name.c_str() : u""; }

// Reads the stored flags without looking the style up; they are zero after a reset.
TextStyleOverrideFlags mdlTextStyle_getActiveOverrides() { return active().overrides; }

// Numbered properties live under "p" plus the number, so property 12 is read from "p12". A
// property that isn't set gives 0 with SUCCESS; ERROR means no active style or no place for the
// value.
StatusInt mdlTextStyle_getActiveProperty(UInt32* value, int property)
{
    ControlEntry* entry = activeEntry();
    if (!value || !entry)
        return ERROR;
    const WString* text = propertyBag_find(entry->props, "p" + std::to_string(property));
    *value = 0;
    if (text)
        for (WChar c : *text) {
            // Stops at the first character that isn't a digit: "120" builds up 1, 12, 120, while
            // "12x" gives 12.
            if (c < u'0' || c > u'9')
                break;
            *value = *value * 10 + static_cast<UInt32>(c - u'0');
        }
    return SUCCESS;
}

// Writes into the model's own table entry, not into a copy, as decimal text that
// mdlTextStyle_getActiveProperty can read back.
StatusInt mdlTextStyle_setActiveProperty(int property, UInt32 value)
{
    ControlEntry* entry = activeEntry();
    if (!entry)
        return ERROR;
    std::string v = std::to_string(value);
    propertyBag_set(entry->props, "p" + std::to_string(property), WString(v.begin(), v.end()));
    return SUCCESS;
}

DgnTextStyle* mdlTextStyle_getByIndex(int index, DgnModelRefP model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m || index < 0 || static_cast<size_t>(index) >= m->textStyles.size())
        return nullptr;
    return mdlTextStyle_getByName(m->textStyles[static_cast<size_t>(index)].name.c_str(), model);
}

void dgnhost_resetActiveTextStyle() { active() = Active{}; }
