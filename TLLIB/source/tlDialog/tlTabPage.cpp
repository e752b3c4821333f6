/*
 * Finds tab pages and the items on them by their ids, switches the active page, and changes items
 * that lie up to three tab page lists deep. A lookup goes from a container to its list, from the
 * list to a page, and from the page to an item; a page can be the container of the next list, so
 * the same steps serve the nested levels. The nested calls share the walk in
 * tlTabPage_findNestedItem, and both ways of activating a page end in setActive. No state is kept
 * between calls, so ids are looked up anew.
 */
#include "tlTabPage.h"

#include "tlDialog.h"

namespace {

RawItemHdr* listItem(MSDialog* container, int listId)
{
    if (!container)
        return nullptr;
    DialogItem* item = mdlDialog_itemGetByTypeAndId(container, DITEM_TabPageList, listId, 0);
    return item ? item->rawItemP : nullptr;
}

// The index of the list's page of that id; -1 when none.
int pageIndex(RawItemHdr* list, int pageId)
{
    // An id says nothing about the position, so the pages are tried in order, and the first with
    // the id wins.
    for (int i = 0; i < mdlDialog_tabPageListGetNPages(list); ++i)
        if (mdlDialog_tabPageListGetPageByIndex(list, i)->dialogId == pageId)
            return i;
    return -1;
}

// The page of that id in the container's list of that id; null when either
// is missing.
MSTabPage* pageIn(MSDialog* container, int listId, int pageId)
{
    RawItemHdr* list = listItem(container, listId);
    // Nothing is tested here: a missing list or page reaches the host call as a null list or an
    // index of -1, and the null result rests on that call.
    return mdlDialog_tabPageListGetPageByIndex(list, pageIndex(list, pageId));
}

// Guards the GetLong call in tlTabPage_getActiveTabPageIndex, where the host chooses the format of
// the value.
bool isInteger(const MSValueDescr& value)
{
    switch (value.GetFormatType()) {
    case VALUEFMT_Int16:
    case VALUEFMT_Int32:
    case VALUEFMT_UInt16:
    case VALUEFMT_UInt32:
    case VALUEFMT_Int64:
    case VALUEFMT_UInt64: return true;
    default: return false;
    }
}

MSTabPage* activePage(MSDialog* dialog, int listId)
{
    return mdlDialog_tabPageListGetPageByIndex(listItem(dialog, listId),
                                               tlTabPage_getActiveTabPageIndex(dialog, listId));
}

int setActive(MSDialog* dialog, RawItemHdr* list, int index)
{
    // Stays an error when the list has no page at the index; the list's value is then left
    // untouched.
    int status = TLLIB_ERROR;
    if (mdlDialog_tabPageListGetPageByIndex(list, index)) {
        // The value goes in before the state call, which is given no value of its own. The status
        // returned is that of the state call.
        mdlDialog_rItemValueSet(nullptr, list, MSValueDescr(static_cast<Int32>(index)));
        status = mdlDialog_rItemStateSet(nullptr, list);
    }
    // Runs after a failure too, so the dialog's items are synchronized either way.
    if (dialog)
        mdlDialog_itemsSynch(dialog);
    return status;
}

RawItemHdr* nestedItem(MSDialog* dialog, int listId, int pageId, int listId2, int pageId2, int listId3, int pageId3,
                       int itemId, int itemType)
{
    DialogItem* item =
        tlTabPage_findNestedItem(dialog, listId, pageId, listId2, pageId2, listId3, pageId3, itemId, itemType);
    return item ? item->rawItemP : nullptr;
}

}  // namespace

int tlTabPage_getActiveTabPageIndex(MSDialog* dialog, int listId)
{
    RawItemHdr* list = listItem(dialog, listId);
    MSValueDescr value;
    // The order matters: the list is tested before its itemIndex is read, and the format after the
    // value has been fetched.
    if (!list || mdlDialog_itemGetValue(value, VALUEFMT_None, dialog, list->itemIndex) != SUCCESS || !isInteger(value))
        return -1;
    return value.GetLong();
}

int tlTabPage_getActiveTabPageId(MSDialog* dialog, int listId)
{
    MSTabPage* page = activePage(dialog, listId);
    // 0 stands for no active page, so a page whose id is 0 cannot be told from none by this
    // result.
    return page ? page->dialogId : 0;
}

bool tlTabPage_isActive(MSDialog* dialog, int listId, int pageId)
{
    MSTabPage* page = activePage(dialog, listId);
    // Tests the page itself and not the id from tlTabPage_getActiveTabPageId, whose 0 for no page
    // would match a pageId of 0.
    return page && page->dialogId == pageId;
}

MSTabPage* tlTabPage_listGetPageByIndex(RawItemHdr* list, int index)
{
    return mdlDialog_tabPageListGetPageByIndex(list, index);
}

DialogItem* tlTabPage_itemGetByTypeAndId(MSTabPage* page, int itemType, int itemId)
{
    return page ? mdlDialog_itemGetByTypeAndId(page, itemType, itemId, 0) : nullptr;
}

int tlTabPage_setActiveTabPageById(MSDialog* dialog, int listId, int pageId)
{
    RawItemHdr* list = listItem(dialog, listId);
    // An unknown id becomes index -1, for which setActive finds no page to activate.
    return setActive(dialog, list, pageIndex(list, pageId));
}

int tlTabPage_setActiveTabPageByIndex(MSDialog* dialog, int listId, int index)
{
    return setActive(dialog, listItem(dialog, listId), index);
}

int tlTabPage_setMLText(MSTabPage* page, int itemId, const TChar* text)
{
    if (!page || !text)
        return TLLIB_ERROR;
    DialogItem* item = mdlDialog_itemGetByTypeAndId(page, DITEM_MLText, itemId, 0);
    int status = TLLIB_ERROR;
    if (item) {
        status = mdlDialog_itemSetValue(page, item->itemIndex, MSValueDescr(text));
        mdlDialog_itemDraw(page, item->itemIndex);
    }
    // The item is reached through the page, but the synchronizing goes to the dialog that the page
    // belongs to, and also when the item was not found.
    mdlDialog_itemsSynch(page->dialog);
    return status;
}

int tlTabPage_itemMoveAndResize(MSTabPage* page, int itemId, int itemType, const short* x, const short* y,
                                const short* width, const short* height)
{
    return tlDialog_itemMoveAndResize(page, itemId, itemType, x, y, width, height);
}

DialogItem* tlTabPage_findNestedItem(MSDialog* dialog, int listId, int pageId, int listId2, int pageId2, int listId3,
                                     int pageId3, int itemId, int itemType)
{
    MSTabPage* page = pageIn(dialog, listId, pageId);
    // A list id of 0 ends the walk. The third level is looked at inside the second, so with
    // listId2 0 a listId3 of 30 is ignored and the item is sought on the first page.
    if (page && listId2 != 0) {
        page = pageIn(page, listId2, pageId2);
        if (page && listId3 != 0)
            page = pageIn(page, listId3, pageId3);
    }
    // A page missing on the way arrives here as null and gives a null item.
    return tlTabPage_itemGetByTypeAndId(page, itemType, itemId);
}

int tlTabPage_nestedItemEnable(MSDialog* dialog, int listId, int pageId, int listId2, int pageId2, int listId3,
                               int pageId3, int itemId, int itemType, bool enable)
{
    RawItemHdr* item = nestedItem(dialog, listId, pageId, listId2, pageId2, listId3, pageId3, itemId, itemType);
    return item ? mdlDialog_rItemEnabledStateSet(item, enable, false) : TLLIB_ERROR;
}

int tlTabPage_nestedItemSync(MSDialog* dialog, int listId, int pageId, int listId2, int pageId2, int listId3,
                             int pageId3, int itemId, int itemType)
{
    RawItemHdr* item = nestedItem(dialog, listId, pageId, listId2, pageId2, listId3, pageId3, itemId, itemType);
    // The index is used with the item's own owner, not with the dialog passed in, because the item
    // may lie on a nested page.
    return item ? mdlDialog_itemSynch(item->ownerDialog, item->itemIndex) : TLLIB_ERROR;
}

int tlTabPage_nestedItemVisible(MSDialog* dialog, int listId, int pageId, int listId2, int pageId2, int listId3,
                                int pageId3, int itemId, int itemType, bool visible)
{
    RawItemHdr* item = nestedItem(dialog, listId, pageId, listId2, pageId2, listId3, pageId3, itemId, itemType);
    // Here the item is looked up again by id and type, within its owner.
    return item ? tlDialog_itemVisible(item->ownerDialog, itemId, itemType, visible) : TLLIB_ERROR;
}
