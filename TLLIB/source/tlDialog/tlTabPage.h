// tlTabPage: tab pages, reached through their tab-page list item (type
// DITEM_TabPageList): the active page by index or id, items of a page, and
// items inside up to three nested tab-page lists.
//
// A list's value is the index of its active page. Pages are MSTabPage (a
// page holds its items as a dialog does). A null dialog, page or missing item
// is answered with 0x8000 (or null, -1, 0 or false as stated) without a host
// call.
#pragma once
#include "msDialog.h"
#include "tlTypes.h"

// The list's value when it is an integer (a 16-, 32- or 64-bit one); -1 when
// it is not or the list is missing.
int tlTabPage_getActiveTabPageIndex(MSDialog* dialog, int listId);
// The id of the page at the active index; 0 when there is none.
int tlTabPage_getActiveTabPageId(MSDialog* dialog, int listId);
// Whether the page of that id is the active one.
bool tlTabPage_isActive(MSDialog* dialog, int listId, int pageId);
// The page at an index of a list item; null outside its pages.
MSTabPage* tlTabPage_listGetPageByIndex(RawItemHdr* list, int index);
// An item of a page (type before id, as the host takes them); null when missing.
DialogItem* tlTabPage_itemGetByTypeAndId(MSTabPage* page, int itemType, int itemId);
// Makes the page of that id (or at that index) the active one: the list's
// value and what it shows become the page's index. The dialog's items are
// synchronised in any case. 0, or 0x8000 when the list or page is missing.
int tlTabPage_setActiveTabPageById(MSDialog* dialog, int listId, int pageId);
int tlTabPage_setActiveTabPageByIndex(MSDialog* dialog, int listId, int index);
// Puts the text into the page's multi-line text item, draws it and
// synchronises the items of the page's dialog (also when the item is
// missing); 0x8000 for a null page or text or a missing item, otherwise the
// host's status.
int tlTabPage_setMLText(MSTabPage* page, int itemId, const TChar* text);
// As tlDialog_itemMoveAndResize on an item of the page (the text-item offset
// follows the font of the page's dialog).
int tlTabPage_itemMoveAndResize(MSTabPage* page, int itemId, int itemType, const short* x, const short* y,
                                const short* width, const short* height);
// The item inside nested tab pages: the dialog's list listId gives the page
// pageId; when listId2 is not 0 that page's list listId2 gives pageId2, and
// when listId3 is not 0 as well one level deeper; the item is looked up in
// the last page. Null when any step is missing.
DialogItem* tlTabPage_findNestedItem(MSDialog* dialog, int listId, int pageId, int listId2, int pageId2, int listId3,
                                     int pageId3, int itemId, int itemType);
// Enable, synchronise, or hide / show and draw the nested item; 0x8000 when
// it is not found, otherwise the host's status.
int tlTabPage_nestedItemEnable(MSDialog* dialog, int listId, int pageId, int listId2, int pageId2, int listId3,
                               int pageId3, int itemId, int itemType, bool enable);
int tlTabPage_nestedItemSync(MSDialog* dialog, int listId, int pageId, int listId2, int pageId2, int listId3,
                             int pageId3, int itemId, int itemType);
int tlTabPage_nestedItemVisible(MSDialog* dialog, int listId, int pageId, int listId2, int pageId2, int listId3,
                                int pageId3, int itemId, int itemType, bool visible);
