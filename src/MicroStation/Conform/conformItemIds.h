// conformItemIds: the item ids of the Conform area's dialogs, one name
// each: the conform dialog (30 in resources/conform.rsc, with its preview
// tab pages), the scan criteria of its options (38), conform by ranges (65)
// and the conform differences window (85, which repeats the preview pages'
// items under the same ids: they are named once, on the conform dialog's
// rows) in resources/conformWindows.rsc, the cell settings (49 in
// resources/choosers.rsc), the change criteria (96 in
// resources/conformChangeCriteria.rsc) and the fields the add-feature hook
// fills in the suggestion dialog (79 in resources/conformWindows.rsc; the
// dialog's other items are the Users area's). The scan-type toggles are
// CONFORMITEM_SCAN_LINEAR to CONFORMITEM_SCAN_LINEAR + 8, in that order.
#pragma once

// X(name, item id, dialog id): the dialog holds the item; the item-id test
// checks each row against the resources.
#define CONFORMITEMIDS_TABLE(X)                       \
    X(CONFORMDIALOG_INFO_TEXT, 40400, 30)             \
    X(CONFORMDIALOG_MATCH_LIST, 36803, 30)            \
    X(CONFORMDIALOG_SASH, 54100, 30)                  \
    X(CONFORMDIALOG_SCALE_COMBO, 38121, 30)           \
    X(CONFORMDIALOG_LIST_OPTION, 55004, 30)           \
    X(CONFORMDIALOG_RELIST_OPTION, 55005, 30)         \
    X(CONFORMDIALOG_FILTER_TEXT, 36605, 30)           \
    X(CONFORMDIALOG_HISTORY_COMBO, 38300, 30)         \
    X(CONFORMDIALOG_CLEAR_FILTER, 39167, 30)          \
    X(CONFORMDIALOG_DIFFERENCE_TEXT, 40403, 30)       \
    X(CONFORMDIALOG_START, 34014, 30)                 \
    X(CONFORMDIALOG_OPTIONS, 34019, 30)               \
    X(CONFORMDIALOG_NEXT, 34020, 30)                  \
    X(CONFORMDIALOG_IGNORE, 34015, 30)                \
    X(CONFORMDIALOG_IGNORE_ALL, 34044, 30)            \
    X(CONFORMDIALOG_CHANGE, 34016, 30)                \
    X(CONFORMDIALOG_CHANGE_ALL, 34017, 30)            \
    X(CONFORMDIALOG_ADD, 34018, 30)                   \
    X(CONFORMDIALOG_CERTIFY, 34047, 30)               \
    X(CONFORMDIALOG_HIDE, 34050, 30)                  \
    X(CONFORMDIALOG_ZOOM, 34077, 30)                  \
    X(CONFORMDIALOG_TAB_PAGES, 42325, 30)             \
    X(CONFORMITEM_PAGE_PICTURES, 50001, 30)           \
    X(CONFORMITEM_PAGE_DESCRIPTIONS, 50002, 30)       \
    X(CONFORMITEM_PAGE_BOTH, 50003, 30)               \
    X(CONFORMPREVIEW_ELEMENT_FRAME, 40350, 30)        \
    X(CONFORMPREVIEW_ELEMENT_INNER, 40351, 30)        \
    X(CONFORMPREVIEW_REPLACEMENT_FRAME, 40352, 30)    \
    X(CONFORMPREVIEW_REPLACEMENT_INNER, 40353, 30)    \
    X(CONFORMDIALOG_ELEMENT_PICTURE, 40669, 30)       \
    X(CONFORMDIALOG_REPLACEMENT_PICTURE, 40670, 30)   \
    X(CONFORMDIALOG_ELEMENT_TEXT, 40415, 30)          \
    X(CONFORMDIALOG_REPLACEMENT_TEXT, 40416, 30)      \
    X(CONFORMDIALOG_PREVIEW_DIFFERENCE, 40417, 30)    \
    X(CONFORMITEM_SCAN_TYPES_GROUP, 40306, 38)        \
    X(CONFORMITEM_SCAN_LINEAR, 35550, 38)             \
    X(CONFORMITEM_SCAN_SHAPES, 35551, 38)             \
    X(SCANAREAITEM_SCAN_TEXT, 35552, 38)              \
    X(SCANAREAITEM_SCAN_CELLS, 35553, 38)             \
    X(CONFORMITEM_SCAN_DIMENSIONS, 35554, 38)         \
    X(SCANAREAITEM_SCAN_TAGS, 35555, 38)              \
    X(CONFORMITEM_SCAN_LEADERS, 35556, 38)            \
    X(CONFORMITEM_SCAN_HATCHES, 35557, 38)            \
    X(SCANAREAITEM_SCAN_SOLIDS, 35558, 38)            \
    X(CONFORMITEM_TOGGLE_ALL, 35559, 38)              \
    X(CONFORMITEM_ALLOW_RANGES, 35210, 38)            \
    X(SCANAREAITEM_FIX_RANGES, 37077, 38)             \
    X(CONFORMITEM_SCAN_AREA_GROUP, 40307, 38)         \
    X(SCANAREAITEM_DEFAULT_LEVELS, 37073, 38)         \
    X(SCANAREAITEM_LEVEL_SUMMARY, 36244, 38)          \
    X(CONFORMITEM_SET_LEVELS, 34045, 38)              \
    X(SCANAREAITEM_SCAN_BORDER, 36248, 38)            \
    X(SCANAREAITEM_SHOW_BORDER, 34078, 38)            \
    X(CONFORMITEM_SELECTION_SET, 35287, 38)           \
    X(CONFORMITEM_PERIOD_GROUP, 40308, 38)            \
    X(SCANAREAITEM_PERIOD1, 35065, 38)                \
    X(CONFORMITEM_SEGMENT1, 37270, 38)                \
    X(CONFORMITEM_MODE1, 37275, 38)                   \
    X(CONFORMITEM_DAY1, 36741, 38)                    \
    X(CONFORMITEM_MONTH1, 37273, 38)                  \
    X(CONFORMITEM_YEAR1, 36743, 38)                   \
    X(CONFORMITEM_NOW1, 34470, 38)                    \
    X(CONFORMITEM_OPERATOR, 37277, 38)                \
    X(CONFORMITEM_WHICHEVER, 37278, 38)               \
    X(SCANAREAITEM_PERIOD2, 35066, 38)                \
    X(CONFORMITEM_SEGMENT2, 37272, 38)                \
    X(CONFORMITEM_MODE2, 37276, 38)                   \
    X(CONFORMITEM_DAY2, 36742, 38)                    \
    X(CONFORMITEM_MONTH2, 37274, 38)                  \
    X(CONFORMITEM_YEAR2, 36744, 38)                   \
    X(CONFORMITEM_NOW2, 34471, 38)                    \
    X(CONFORMITEM_HISTORY, 34472, 38)                 \
    X(CONFORMBYRANGES_LEVEL, 38093, 65)               \
    X(CONFORMBYRANGES_COLOUR, 38094, 65)              \
    X(CONFORMBYRANGES_STYLE, 38095, 65)               \
    X(CONFORMBYRANGES_WEIGHT, 38096, 65)              \
    X(CONFORMBYRANGES_DIMSTYLE, 38090, 65)            \
    X(CONFORMBYRANGES_TEXTSTYLE, 38091, 65)           \
    X(CONFORMBYRANGES_FONT, 38092, 65)                \
    X(CONFORMBYRANGES_TEXT_HEIGHT, 36632, 65)         \
    X(CONFORMBYRANGES_HEIGHT_HINT, 36635, 65)         \
    X(CONFORMBYRANGES_TEXT_WIDTH, 36633, 65)          \
    X(CONFORMBYRANGES_WIDTH_HINT, 36634, 65)          \
    X(CONFORMBYRANGES_CELL_X, 36636, 65)              \
    X(CONFORMBYRANGES_CELL_X_HINT, 36639, 65)         \
    X(CONFORMBYRANGES_CELL_Y, 36637, 65)              \
    X(CONFORMBYRANGES_CELL_Y_HINT, 36640, 65)         \
    X(CONFORMBYRANGES_CELL_Z, 36638, 65)              \
    X(CONFORMBYRANGES_CELL_Z_HINT, 36641, 65)         \
    X(CONFORMBYRANGES_SCALE_LOCK, 40660, 65)          \
    X(CONFORMBYRANGES_SCALE_LIST, 38097, 65)          \
    X(CONFORMBYRANGES_ACTUAL_SIZE, 35590, 65)         \
    X(CONFORMBYRANGES_APPLY_DRAWING_SCALE, 59001, 65) \
    X(CONFORMBYRANGES_ANNOTATION_LOCK, -13601, 65)    \
    X(CONFORMBYRANGES_OK, 65001, 65)                  \
    X(CONFORMBYRANGES_CANCEL, 65002, 65)              \
    X(CONFORMCELLSETTINGS_LIBRARY, 38033, 49)         \
    X(CONFORMCELLSETTINGS_BROWSE, 39105, 49)          \
    X(CONFORMCELLSETTINGS_FILTER, 36311, 49)          \
    X(CONFORMCELLSETTINGS_CLEAR_FILTER, 39145, 49)    \
    X(CONFORMCELLSETTINGS_CELL_LIST, 36809, 49)       \
    X(CONFORMCELLSETTINGS_PICTURE, 40663, 49)         \
    X(CONFORMCELLSETTINGS_DESCRIPTION, 36312, 49)     \
    X(CONFORMCELLSETTINGS_TRUE_SCALE, 49008, 49)      \
    X(CONFORMCELLSETTINGS_APPLY_SCALE, 35311, 49)     \
    X(CONFORMCELLSETTINGS_APPLY_SCALE_TOO, 59005, 49) \
    X(CONFORMCELLSETTINGS_SCALE_X, 36600, 49)         \
    X(CONFORMCELLSETTINGS_SCALE_Y, 36603, 49)         \
    X(CONFORMCELLSETTINGS_SCALE_Z, 36604, 49)         \
    X(CONFORMCELLSETTINGS_SCALE_LOCK, 40667, 49)      \
    X(CONFORMCELLSETTINGS_OK, 49013, 49)              \
    X(CONFORMCELLSETTINGS_CANCEL, 49014, 49)          \
    X(CONFORMCHANGECRITERIA_MESSAGE, 40426, 96)       \
    X(CONFORMCHANGECRITERIA_PAGES, 42324, 96)         \
    X(CONFORMCHANGECRITERIA_OK, 42325, 96)            \
    X(CONFORMCHANGECRITERIA_CANCEL, 42326, 96)        \
    X(CONFORMITEM_ADD_DESIGN, 37904, 79)              \
    X(CONFORMITEM_ADD_LOGIN, 37905, 79)               \
    X(CONFORMITEM_ADD_USER, 37906, 79)

// The report options' items that the scan criteria set (dialog 34 in
// resources/reportOpts.rsc): the drawing-scale field follows the drawing
// scale switch. The Report area, above this one, names them from here.
#define CONFORMREPORTOPTSITEMIDS_TABLE(X) X(REPORTITEM_DEFAULT_SCALE, 36247, 34)

#define CONFORMITEMIDS_CONSTANT(name, id, dialog) constexpr int name = id;
CONFORMITEMIDS_TABLE(CONFORMITEMIDS_CONSTANT)
CONFORMREPORTOPTSITEMIDS_TABLE(CONFORMITEMIDS_CONSTANT)
#undef CONFORMITEMIDS_CONSTANT
