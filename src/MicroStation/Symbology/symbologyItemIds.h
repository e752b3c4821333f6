// symbologyItemIds: the item ids the Symbology area sets in a dialog it
// does not own, one name each: the in-place cell editors that the tag-value
// edit list (tagValues) gives its cells, which the editor's cell-editor hook
// (41002, in fteHooksItems) runs in the library's list selection box (59003
// in resources/tlDialogMsgBox.rsc). The names keep the editor's spelling;
// the box's other editors are the editor's own table's (fteItemIds.h).
#pragma once

// X(name, item id, dialog id): the dialog holds the item; the item-id test
// checks each row against the resources.
#define SYMBOLOGYITEMIDS_TABLE(X)                           \
    X(FTEITEM_LIST_TAG_VALUE_EDITOR, 36708, 59003)          \
    X(FTEITEM_LIST_TAG_VALUE_COMPARED_EDITOR, 55220, 59003) \
    X(FTEITEM_LIST_TAG_TYPE_EDITOR, 37195, 59003)           \
    X(FTEITEM_LIST_TAG_DISPLAY_EDITOR, 37196, 59003)        \
    X(FTEITEM_LIST_TAG_DISPLAY_COMPARED_EDITOR, 37197, 59003)

#define SYMBOLOGYITEMIDS_CONSTANT(name, id, dialog) constexpr int name = id;
SYMBOLOGYITEMIDS_TABLE(SYMBOLOGYITEMIDS_CONSTANT)
#undef SYMBOLOGYITEMIDS_CONSTANT
