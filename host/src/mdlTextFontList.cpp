// The fonts of the active model as a list model.
#include "mdlTextFontList.h"

#include "DgnFontManager.h"
#include "DgnFontNumMap.h"
#include "dgnStore.h"
#include "mdlModelRef.h"
#include "msListModel.h"

namespace {

// Pairs a font type with the text shown for it; typeName searches the table in order.
struct FontTypeName
{
    DgnFontType type;
    const WChar* name;
};
const FontTypeName FONT_TYPE_NAMES[] = {
    {DGNFONT_TYPE_Rsc, u"Resource"}, {DGNFONT_TYPE_Shx, u"SHX"}, {DGNFONT_TYPE_TrueType, u"TrueType"}};

// A type that the table lacks gives an empty string, so its row is still listed.
const WChar* typeName(DgnFontType type)
{
    for (const FontTypeName& t : FONT_TYPE_NAMES)
        if (t.type == type)
            return t.name;
    return u"";
}

}  // namespace

// Adds one row for each font of the active model that passes the filter. ERROR covers a missing
// list or model as well as the case where no row was added, so callers can't tell these apart by
// the result.
StatusInt mdlText_getFontNameListModel(ListModel* list, int filter, MSDialog*, int columns)
{
    DgnModelRefP active = mdlModelRef_getActive();
    DgnModel* m = mdlModelRef_getDgnModel(active);
    if (!list || !m)
        return ERROR;
    bool listed = false;
    for (const ControlEntry& font : m->fonts) {
        DgnFontType type = 0;
        DgnFontManager::GetFontType(&type, static_cast<UInt32>(font.number), active);
        // A filter of 0 lets every font through without asking for a type match.
        if (filter != 0 && !dgnFont_typeMatches(type, filter))
            continue;
        ListRow* row = mdlListRow_create(list);
        ListCell* first = mdlListRow_getCellAtIndex(row, 0);
        mdlListCell_setDisplayText(first, font.name.c_str());
        // The cell shows the name but carries the font number, so a chosen row can be traced back
        // to its font.
        mdlListCell_setValue(first, MSValueDescr(static_cast<Int32>(font.number)), false);
        if (columns >= 2)
            mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 1), typeName(type));
        if (mdlListModel_addRow(list, row) == SUCCESS)
            listed = true;
    }
    return listed ? SUCCESS : ERROR;
}
