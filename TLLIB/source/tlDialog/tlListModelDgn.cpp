// List models of a design file's tables: dimension styles, fonts, tag sets, text styles, models and text favourites.
#include "tlListModel.h"

#include <string>

#include "mdlDgnLib.h"
#include "mdlDimStyle.h"
#include "mdlModelItem.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"
#include "mdlTag.h"
#include "mdlTextFontList.h"
#include "mdlTextStyle.h"
#include "msResource.h"
#include "TextFavorites.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlListObject.h"
#include "tlMSWChar.h"

namespace {

constexpr int ICON_TextStyle = -6306;  // a text style; a text favourite
constexpr int ICON_FavouriteCategory = -6802;
constexpr int ICON_Model = -78;       // a model of type 0
constexpr int ICON_OtherModel = -79;  // a model of any other type
constexpr int FAVOURITE_INDENT = 16;  // pixels a tree level

// Appends a row and gives its cell 0 the text, the icon (0: none) and the
// indent; the new row, null when it cannot be added.
ListRow* appendRow(ListModel* model, const WChar* text, int iconId, void* iconOwner, int indent)
{
    // The row is created and filled first and goes into the model last, so a step that fails here
    // leaves no half-filled row in the list.
    ListRow* row = mdlListRow_create(model);
    ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
    if (!cell) {
        // The row has not been added to the model yet, so it has to be released here.
        mdlListRow_destroy(row);
        return nullptr;
    }
    mdlListCell_setDisplayText(cell, text);
    // With icon 0 the cell's icon is not touched. The text style functions use this and set the
    // icon themselves after the call.
    if (iconId)
        mdlListCell_setIcon(cell, RTYPE_Icon, iconId, iconOwner);
    mdlListCell_setPixelIndent(cell, indent);
    if (mdlListModel_addRow(model, row) != SUCCESS) {
        mdlListRow_destroy(row);
        return nullptr;
    }
    return row;
}

}  // namespace

int tlListModel_getDimStyles(ListModel** model, DgnModelRef* modelRef, bool withNone, MSDialog* /*unused*/)
{
    if (!model || !*model)
        return TLLIB_ERROR;
    // The old model is destroyed before the new one is built. When building fails, *model is null
    // and the old rows are gone, and any other pointer kept to the old model is dangling either
    // way.
    mdlListModel_destroy(*model, true);
    *model = mdlDimStyle_createListModel(modelRef, withNone ? DIMSTYLE_LIST_WithNone : 0,
                                         DIMSTYLE_LIST_Name | DIMSTYLE_LIST_Description);
    return *model ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlListModel_getFontNames(ListModel* model, int filter, MSDialog* dialog, int value)
{
    if (!model)
        return TLLIB_ERROR;
    return mdlText_getFontNameListModel(model, filter, dialog, value);
}

int tlListModel_getTagSets(ListModel* model, DgnModelRef* modelRef, int start)
{
    if (!model)
        return TLLIB_ERROR;
    StringList* names = nullptr;
    int status = mdlTag_getSetNames(&names, modelRef);
    // The end of -1 stands for the list's size, so five names and a start of 2 give rows for
    // members 2, 3 and 4.
    if (status == SUCCESS)
        status = tlListModel_fromStringList(model, names, -1, 1, start, 0, 0);
    // The list is released whatever the status, as it may have been set even when a call failed.
    if (names)
        mdlStringList_destroy(names);
    return status;
}

#if TRELVAMOND_V8I
int tlListModel_addTextStyleRow(const WChar* name, void* userArg)
{
    auto* rows = static_cast<TLLISTMODEL_TextStyleRows*>(userArg);
    if (!name || !rows || !rows->model)
        return TLLIB_ERROR;
    // The list shows at most 63 characters of a style's name; a longer name
    // is cut there, at a whole character.
    constexpr int NAME_SIZE = 64;
    TChar text[NAME_SIZE];
    // The cut comes before the search because the rows hold cut names. Two names that agree in
    // their first 63 characters of narrow text therefore share one row. A name of 40 two-byte
    // characters is cut to 31 of them, 62 bytes, since half of the next one would not count as a
    // character.
    tlConv_copyN(text, NAME_SIZE, name);
    // The last column of -1 extends the search to every column, and a result of 0 or more is a
    // hit. A name already listed counts as success, not as an error.
    if (tlListObject_searchForString(rows->model, text, 0, -1, 0, false) >= 0)
        return TLLIB_SUCCESS;
    void* owner = rows->dialog ? mdlResource_findDialogFile(rows->dialog->dialogId) : nullptr;
    if (ListRow* row = appendRow(rows->model, text, 0, nullptr, 0)) {
        ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
        mdlListCell_setStringValue(cell, text, true);
        mdlListCell_setIcon(cell, RTYPE_Icon, ICON_TextStyle, owner);
    }
    return TLLIB_SUCCESS;
}

// The V8i configuration walks the host's text styles with the row callback
// above.
int tlListModel_getTextStyles(ListModel* model, DgnModelRef* /*unused*/, bool withNone, MSDialog* dialog)
{
    if (!model)
        return TLLIB_ERROR;
    // This lives on the stack and serves both the direct call for "(none)" and the walk, so the
    // callback must not keep its address.
    TLLISTMODEL_TextStyleRows rows{model, dialog};
    // The callback also returns 0 for a duplicate, so only the row count tells whether anything
    // was added. An empty model in a file without styles still gives 0 with withNone, because
    // "(none)" raises the count from 0 to 1.
    int before = mdlListModel_getRowCount(model);
    if (withNone)
        tlListModel_addTextStyleRow(u"(none)", &rows);
    if (mdlTextStyle_enumerate(mdlModelRef_getActive(), tlListModel_addTextStyleRow, &rows) != SUCCESS)
        return TLLIB_ERROR;
    return mdlListModel_getRowCount(model) > before ? TLLIB_SUCCESS : TLLIB_ERROR;
}
#else
int tlListModel_getTextStyles(ListModel* model, DgnModelRef* /*unused*/, bool withNone, MSDialog* dialog)
{
    StringList* styles = mdlTextStyle_getNameList(mdlModelRef_getActive(), withNone ? TEXTSTYLE_LIST_WithNone : 0);
    // The name list is fetched before the model is checked, so this exit has to release it when
    // only the model is null.
    if (!model || !styles) {
        if (styles)
            mdlStringList_destroy(styles);
        return TLLIB_ERROR;
    }
    void* owner = dialog ? mdlResource_findDialogFile(dialog->dialogId) : nullptr;
    // This result stands when every name is skipped as unreadable or already listed.
    int status = TLLIB_ERROR;
    for (int i = 0; i < mdlStringList_size(styles); ++i) {
        const WChar* name = nullptr;
        if (mdlStringList_getMember(&name, nullptr, styles, i) != SUCCESS ||
            tlListObject_searchForString(model, name, 0, 0, 0, false) >= 0)
            continue;
        // Icon 0 is passed so that the icon can be set below, where its status becomes the
        // function's result.
        ListRow* row = appendRow(model, name, 0, nullptr, 0);
        ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
        if (!cell)
            continue;
        mdlListCell_setStringValue(cell, name, true);
        status = mdlListCell_setIcon(cell, RTYPE_Icon, ICON_TextStyle, owner);
    }
    mdlStringList_destroy(styles);
    return status;
}
#endif

int tlListModel_getModelsFromDgn(ListModel* model, const TChar* path)
{
    if (!model || !path)
        return TLLIB_ERROR;
    int status = tlDgnFile_openDesignAndModel(path, nullptr);
    if (status != TLLIB_SUCCESS)
        return status;
    // The model travels as a variable argument and is read back as ListModel*, so the type passed
    // here must stay the same as the one in the callback.
    return tlDgnFile_processModels(tlListModel_getModelNamesFunc, mdlModelRef_getActive(), model);
}

int tlListModel_getModelNamesFunc(ModelIndexItem* item, DgnModelRef* modelRef, va_list args)
{
    ListModel* model = va_arg(args, ListModel*);
    int columns = mdlListModel_getColumnCount(model);
    // A model with fewer than two columns has no room for name and description. It gets no rows,
    // yet the walk goes on.
    if (!model || !item || columns < 2)
        return TLLIB_SUCCESS;
    TChar name[TLDGNFILE_MODELNAME_SIZE + 1] = {};
    tlDgnFile_getFileNameAndModelName(nullptr, name, modelRef);
    ListRow* row = mdlListRow_create(model);
    // This is the column of the name, with the description right after it. It moves from 0 to 1
    // when an icon takes column 0, and columns after the description stay unset.
    int first = 0;
    if (columns > 2) {
        int icon = mdlModelItem_getType(item) != 0 ? ICON_OtherModel : ICON_Model;
        mdlListCell_setIcon(mdlListRow_getCellAtIndex(row, 0), RTYPE_Icon, icon, nullptr);
        first = 1;
    }
    mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, first), name);
    mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, first + 1), mdlModelItem_getDescription(item));
    // A row that was not added still belongs to this function.
    if (mdlListModel_addRow(model, row) != SUCCESS)
        mdlListRow_destroy(row);
    return TLLIB_SUCCESS;
}

// ---- text favourites ----------------------------------------------------------------------------

int tlListModel_getTextFavourites(ListModel* model, bool withLibraries)
{
    // The result is ignored because it is 0x8000 whether or not rows were added. The active file's
    // rows come before those of the libraries.
    tlListModel_addTextFavouritesOfFile(model, mdlModelRef_getDgnFile(mdlModelRef_getActive()));
    if (!withLibraries)
        return TLLIB_ERROR;
    return tlDgnFile_iterateDgnLibsV(tlListModel_addTextFavouritesOfLibrary,
                                     DGNLIB_ITERATE_General | DGNLIB_ITERATE_TextFavorites, model);
}

int tlListModel_addTextFavouritesOfFile(ListModel* model, DgnFile* file)
{
    if (!model || !file)
        return TLLIB_ERROR;
    // A category's result is not looked at, so an empty top category does not keep the next ones
    // from being listed.
    for (const auto& category : BuildCategoryTreeFromFile(file))
        tlListModel_addTextFavouriteCategory(model, category.get(), 0);
    return TLLIB_ERROR;
}

int tlListModel_addTextFavouritesOfLibrary(DgnFile* file, const TChar* /*fileName*/, va_list args)
{
    tlListModel_addTextFavouritesOfFile(va_arg(args, ListModel*), file);
    return TLLIB_SUCCESS;
}

int tlListModel_addTextFavouriteCategory(ListModel* model, const TextFavoriteCategory* category, int depth)
{
    if (!model || !category)
        return TLLIB_ERROR;
    // At depth 2 the heading is indented by 32 pixels and its favourites by 48. The rows
    // themselves are flat, so only their order and indent show the tree.
    int indent = FAVOURITE_INDENT * depth;
    ListRow* heading = appendRow(model, category->name.c_str(), ICON_FavouriteCategory, nullptr, indent);
    // The heading flag makes tlListModel_getFirstDisplayText pass over this row.
    mdlListRow_setStatus(heading, LISTSTATUS_Heading);
    int result = TLLIB_ERROR;
    for (const WString& favourite : category->favorites)
        if (appendRow(model, favourite.c_str(), ICON_TextStyle, nullptr, indent + FAVOURITE_INDENT))
            result = TLLIB_SUCCESS;
    for (const auto& sub : category->subCategories) {
        // The sub-category's result replaces the one from this category's own favourites, so the
        // last sub-category visited decides what the caller gets.
        result = tlListModel_addTextFavouriteCategory(model, sub.get(), depth + 1);
        if (result != TLLIB_SUCCESS)
            break;
    }
    return result;
}
