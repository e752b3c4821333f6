// The dimension styles of a model as a list model.
#include "mdlDimStyle.h"

#include <algorithm>

#include "dgnStore.h"
#include "DimensionStyle.h"
#include "mdlModelRef.h"
#include "msListModel.h"

namespace {

// The name is the text of the first cell and the id its value, so a selected row can be traced
// back to its style. A null description leaves the second cell alone, which is needed when the
// list has one column.
void addRow(ListModel* list, const WString& name, Int32 id, const WString* description)
{
    ListRow* row = mdlListRow_create(list);
    ListCell* first = mdlListRow_getCellAtIndex(row, 0);
    mdlListCell_setDisplayText(first, name.c_str());
    mdlListCell_setValue(first, MSValueDescr(id), false);
    if (description)
        mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 1), description->c_str());
    mdlListModel_addRow(list, row);
}

}  // namespace

// Returns null when the reference has no model. The optional "(none)" row comes first and carries
// the value 0, followed by the styles in the order the model holds them.
ListModel* mdlDimStyle_createListModel(DgnModelRefP model, int options, int contents)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m)
        return nullptr;
    bool withDescription = (contents & DIMSTYLE_LIST_Description) != 0;
    ListModel* list = mdlListModel_create(withDescription ? 2 : 1);
    const WString none;
    if (options & DIMSTYLE_LIST_WithNone)
        addRow(list, u"(none)", 0, withDescription ? &none : nullptr);
    const char* descriptionKey = dimStyleProp_getName(DIMSTYLE_PROP_General_DimStyleDescription_MSWCHAR);
    for (const ControlEntry& style : m->dimStyles) {
        // In a two-column list a style without a stored description gets the shared none text, so
        // addRow still fills the second cell.
        const WString* description = withDescription ? propertyBag_find(style.props, descriptionKey) : nullptr;
        addRow(list, style.name, static_cast<Int32>(style.number),
               withDescription && !description ? &none : description);
    }
    return list;
}

// ---- a style's name and text style ---------------------------------------------------

StatusInt mdlDimStyle_getName(WChar* name, int maxChars, const DimensionStyle* style)
{
    if (!name || !style || maxChars < 1)
        return ERROR;
    const WString& stored = style->GetName();
    // maxChars includes the terminator. With maxChars = 5 and a stored name of 8 characters, 4 are
    // copied and the zero goes to name[4]. A shortened name still returns SUCCESS.
    size_t n = std::min<size_t>(stored.size(), static_cast<size_t>(maxChars - 1));
    std::copy(stored.begin(), stored.begin() + static_cast<long>(n), name);
    name[n] = 0;
    return SUCCESS;
}

StatusInt mdlDimStyle_setTextStyleProp(DimensionStyle* style, const DgnTextStyle* textStyle, DimStyleProp prop)
{
    if (!style || !textStyle)
        return ERROR;
    return style->SetTextStyleProp(*textStyle, prop);
}
