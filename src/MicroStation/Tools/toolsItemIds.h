// toolsItemIds: the item ids of the Tools area's dialogs, one name each: the
// drawing-scale settings (dialog 39 in resources/toolsDrawingScale.rsc), the
// element information (82), the expression test (84), the feature selector
// (64, whose filter items the string-filter hooks serve), the choose-text
// dialog (83) and the display tool (46, whose use-fence toggle the shell's
// fence hooks serve) in resources/tools.rsc, with the text-entry dialog (66) and the
// feature-table chooser (78) of resources/choosers.rsc.
#pragma once

// X(name, item id, dialog id): the dialog holds the item; the item-id test
// checks each row against the resources.
#define TOOLSITEMIDS_TABLE(X)                            \
    X(TOOLSDRAWINGSCALE_ITEM_USE_TOGGLE, 35371, 39)      \
    X(TOOLSDRAWINGSCALE_ITEM_SCALE_COMBO, 38054, 39)     \
    X(TOOLSDRAWINGSCALE_ITEM_SAVE_SCALE, 34073, 39)      \
    X(TOOLSDRAWINGSCALE_ITEM_DELETE_SCALE, 34075, 39)    \
    X(TOOLSDRAWINGSCALE_ITEM_FROM_DGN, 40127, 39)        \
    X(TOOLSDRAWINGSCALE_ITEM_FROM_ANNS, 40128, 39)       \
    X(TOOLSDRAWINGSCALE_ITEM_FROM_REF, 40129, 39)        \
    X(TOOLSDRAWINGSCALE_ITEM_FROM_CELL, 40130, 39)       \
    X(TOOLSDRAWINGSCALE_ITEM_SHRINK, 39121, 39)          \
    X(TOOLSDRAWINGSCALE_ITEM_EXPAND, 39122, 39)          \
    X(TOOLSDRAWINGSCALE_ITEM_MULTI_GROUP, 40330, 39)     \
    X(TOOLSDRAWINGSCALE_ITEM_MULTI_TOGGLE, 35269, 39)    \
    X(TOOLSDRAWINGSCALE_ITEM_MULTI_TEXT, 36305, 39)      \
    X(TOOLSDRAWINGSCALE_ITEM_MULTI_FROM_DGN, 40131, 39)  \
    X(TOOLSDRAWINGSCALE_ITEM_MULTI_FROM_REF, 40132, 39)  \
    X(TOOLSDRAWINGSCALE_ITEM_MULTI_FROM_CELL, 40133, 39) \
    X(TOOLSDRAWINGSCALE_ITEM_SAVE_MULTI, 34074, 39)      \
    X(TOOLSDRAWINGSCALE_ITEM_DELETE_MULTI, 34076, 39)    \
    X(TOOLSDIALOG_ELEMENTINFO_TEXT, 40420, 82)           \
    X(TOOLSDIALOG_ELEMENTINFO_EXPAND, 34400, 82)         \
    X(TOOLSDIALOG_ELEMENTINFO_SHRINK, 34401, 82)         \
    X(TOOLSDIALOG_ELEMENTINFO_FIRST, 42103, 82)          \
    X(TOOLSDIALOG_ELEMENTINFO_PREVIOUS, 42104, 82)       \
    X(TOOLSDIALOG_ELEMENTINFO_NEXT, 42105, 82)           \
    X(TOOLSDIALOG_ELEMENTINFO_LAST, 42106, 82)           \
    X(TOOLSDIALOG_REGEX_PATTERN, 40421, 84)              \
    X(TOOLSDIALOG_REGEX_TEXT, 40422, 84)                 \
    X(TOOLSDIALOG_REGEX_HINTS, 40423, 84)                \
    X(TOOLSDIALOG_REGEX_MODE, 37177, 84)                 \
    X(TOOLSDIALOG_REGEX_TEST, 34173, 84)                 \
    X(TOOLSFEATURE_LIST, 36817, 64)                      \
    X(TOOLSFEATURE_FILTER_TEXT, 36667, 64)               \
    X(TOOLSFEATURE_HISTORY, 38305, 64)                   \
    X(TOOLSFEATURE_CLEAR_FILTER, 39167, 64)              \
    X(TOOLSFILTER_BUTTON_ALLTYPES, 34640, 64)            \
    X(TOOLSFILTER_BUTTON_NOTYPES, 34641, 64)             \
    X(TOOLSFILTER_BUTTON_INVERT, 34642, 64)              \
    X(TOOLSHOOKS_CHOOSE_TEXT_LINES, 40424, 83)           \
    X(TOOLSHOOKS_CHOOSE_TEXT_COMBO, 38053, 83)           \
    X(TOOLSHOOKS_CHOOSE_TEXT_GROUP, 42104, 83)           \
    X(TOOLSENTERTEXT_ITEM_TEXT, 38053, 66)               \
    X(TOOLSENTERTEXT_ITEM_MUSTMATCH, 36406, 66)          \
    X(TOOLSENTERTEXT_ITEM_TEMPLATES, 36652, 66)          \
    X(TOOLSENTERTEXT_ITEM_WILDCARDS, 36420, 66)          \
    X(TOOLSENTERTEXT_ITEM_EXPLAIN, 34140, 66)            \
    X(TOOLSENTERTEXT_ITEM_PICTURE, 40671, 66)            \
    X(TOOLSENTERTEXT_ITEM_PICTUREBOX, 40354, 66)         \
    X(TOOLSENTERTEXT_ITEM_MESSAGE, 40427, 66)            \
    X(TOOLSHOOKS_TABLE_LIST, 36810, 78)                  \
    X(TOOLSDISPLAY_ITEM_USE_FENCE, 35361, 46)

#define TOOLSITEMIDS_CONSTANT(name, id, dialog) constexpr int name = id;
TOOLSITEMIDS_TABLE(TOOLSITEMIDS_CONSTANT)
#undef TOOLSITEMIDS_CONSTANT
