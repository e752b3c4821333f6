// watermarkItemIds: the item ids of the Watermark area's dialogs in
// resources/watermark.rsc, one name each: the watermark dialog (40) and the
// element modification history (92).
#pragma once

// X(name, item id, dialog id): the dialog holds the item; the item-id test
// checks each row against the resources.
#define WATERMARKITEMIDS_TABLE(X)            \
    X(WATERMARKDIALOG_STATUS, 40401, 40)     \
    X(WATERMARKDIALOG_STAMP, 40409, 40)      \
    X(WATERMARKDIALOG_USER, 40402, 40)       \
    X(WATERMARKDIALOG_CERTIFIED, 40403, 40)  \
    X(WATERMARKDIALOG_TABLES, 40404, 40)     \
    X(WATERMARKDIALOG_MODEL, 40405, 40)      \
    X(WATERMARKDIALOG_EXPIRES, 40410, 40)    \
    X(WATERMARKDIALOG_SCOPE, 40406, 40)      \
    X(HISTO_ITEM_CHART, 40668, 92)           \
    X(HISTO_ITEM_BAR_CHART, 37283, 92)       \
    X(HISTO_ITEM_CUMULATIVE, 37280, 92)      \
    X(HISTO_ITEM_REDRAW, 37281, 92)          \
    X(HISTO_ITEM_SHOW_WATERMARKS, 35691, 92) \
    X(HISTO_ITEM_SHOW_PERIOD, 35690, 92)     \
    X(HISTO_ITEM_CREATED, 36750, 92)         \
    X(HISTO_ITEM_SAVED, 36752, 92)           \
    X(HISTO_ITEM_FIRST_ELEMENT, 36751, 92)   \
    X(HISTO_ITEM_LAST_ELEMENT, 36753, 92)    \
    X(HISTO_ITEM_REBUILD_BUTTON, 37284, 92)  \
    X(HISTO_ITEM_REBUILD_TOGGLE, 35709, 92)  \
    X(HISTO_ITEM_NOT_WRITTEN, 36754, 92)     \
    X(HISTO_ITEM_ELEMENT_COUNT, 36755, 92)

#define WATERMARKITEMIDS_CONSTANT(name, id, dialog) constexpr int name = id;
WATERMARKITEMIDS_TABLE(WATERMARKITEMIDS_CONSTANT)
#undef WATERMARKITEMIDS_CONSTANT
