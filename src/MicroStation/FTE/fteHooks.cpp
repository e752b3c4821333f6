// fteHooks: the feature table editor's hooks and shared pickers.
#include "fteHooks.h"

#include <string>

#include "mdlDimStyle.h"
#include "mdlLevelIterator.h"
#include "mdlStringList.h"
#include "mdlTextFontList.h"
#include "mdlTextStyle.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlLevel.h"
#include "tlSymb.h"
#include "tlTChar.h"

namespace
{
void addRow(ListModel* model, const std::u16string& text, const std::u16string& second = std::u16string())
{
    ListRow* row = mdlListRow_create(model);
    mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), text.c_str(), true);
    if (!second.empty() && mdlListModel_getColumnCount(model) > 1)
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 1), second.c_str(), true);
    mdlListModel_addRow(model, row);
}

std::u16string number(int value)
{
    TChar text[16] = {};
    tlTChar_snprintf(text, 15, u"%d", value);
    return text;
}

// The ByLevel and ByCell rows of a colour, weight or style picker.
void addByLevelRows(ListModel* model, int kind, DgnModelRef* dgnModel, UInt32 levelId)
{
    TChar text[256] = {};
    if (kind == 2)
        tlSymb_getColourAsStringExt(text, UInt32(-1), nullptr, true, dgnModel, levelId);
    else if (kind == 4)
        tlSymb_getWeightAsStringExt(text, UInt32(-1), true, dgnModel, levelId);
    else
        tlSymb_getStyleAsStringExt(text, u"ByLevel", true, dgnModel, levelId);
    addRow(model, text);
    addRow(model, u"ByCell");
}

void fillLevels(ListModel* model, DgnModelRef* dgnModel)
{
    LevelIterator* it = nullptr;
    if (mdlLevelIterator_create(&it, dgnModel) != SUCCESS)
        return;
    for (LevelId id = mdlLevelIterator_getFirst(it); id != LEVEL_NULL_ID; id = mdlLevelIterator_getNext(it))
    {
        TChar name[512] = {};
        if (tlLevel_getNameFromId(name, id, dgnModel, false, false) == TLLIB_SUCCESS)
            addRow(model, name);
    }
    mdlLevelIterator_free(&it);
}

void copyRows(ListModel* model, ListModel* from)
{
    for (int i = 0; from && i < mdlListModel_getRowCount(from); ++i)
    {
        ListCell* cell = mdlListModel_getCellAtIndexes(from, i, 0);
        const WChar* text = nullptr;
        if (cell && mdlListCell_getDisplayText(cell, &text) == SUCCESS && text)
            addRow(model, text);
    }
}
}  // namespace

// seam: until the feature table editor's hooks land. Contract: as the
// header says; the model's custom line-style names are not listed yet.
int fteHooks_buildV8SymbologyPickers(RawItemHdr* combo, int kind, DgnModelRef* dgnModel, UInt32 levelId, int /*option*/,
                                     bool fill)
{
    if (!combo)
        return TLLIB_ERROR;
    if (ListModel* old = mdlDialog_comboBoxGetListModelP(combo))
    {
        mdlDialog_comboBoxSetListModelP(combo, nullptr);
        mdlListModel_destroy(old, true);
    }
    if (!fill)
        return TLLIB_SUCCESS;
    ListModel* model = mdlListModel_create(kind == 64 ? 2 : 1);
    switch (kind)
    {
    case 1: fillLevels(model, dgnModel); break;
    case 2:
        addByLevelRows(model, kind, dgnModel, levelId);
        for (int c = 0; c < 256; ++c)
            addRow(model, number(c));
        break;
    case 4:
        addByLevelRows(model, kind, dgnModel, levelId);
        for (int w = 0; w < 32; ++w)
            addRow(model, number(w));
        break;
    case 8:
        addByLevelRows(model, kind, dgnModel, levelId);
        for (int s = 0; s < 8; ++s)
            addRow(model, number(s));
        break;
    case 32:
        if (StringList* names = mdlTextStyle_getNameList(dgnModel, 0))
        {
            for (int i = 0; i < mdlStringList_size(names); ++i)
            {
                const WChar* text = nullptr;
                if (mdlStringList_getMember(&text, nullptr, names, i) == SUCCESS && text)
                    addRow(model, text);
            }
            mdlStringList_destroy(names);
        }
        break;
    case 64:
    {
        ListModel* fonts = mdlListModel_create(1);
        mdlText_getFontNameListModel(fonts, 0, nullptr, 1);
        for (int i = 0; i < mdlListModel_getRowCount(fonts); ++i)
        {
            ListCell* cell = mdlListModel_getCellAtIndexes(fonts, i, 0);
            const WChar* text = nullptr;
            MSValueDescr value;
            if (cell && mdlListCell_getDisplayText(cell, &text) == SUCCESS && text)
                addRow(model, number(int(mdlListCell_getValue(cell, value) == SUCCESS ? value.GetLong() : 0)), text);
        }
        mdlListModel_destroy(fonts, true);
        break;
    }
    case 128:
    {
        ListModel* styles = mdlDimStyle_createListModel(dgnModel, 0, 0);
        copyRows(model, styles);
        if (styles)
            mdlListModel_destroy(styles, true);
        break;
    }
    default: mdlListModel_destroy(model, true); return TLLIB_ERROR;
    }
    return mdlDialog_comboBoxSetListModelP(combo, model) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}
