// fileItemIds: the item ids of the File area's dialogs, one name each: the
// CSV preview (dialog 111 in resources/fileImport.rsc), the export columns
// (110), the database table import (112), the GDM import options (113), the
// DGN-library import (115) and its feature-type keywords (116), with the KTS
// project dialogs (105 and 106 in resources/kts.rsc). An item several of
// these dialogs repeat is named once, on the row of the first dialog that
// holds it.
#pragma once

// X(name, item id, dialog id): the dialog holds the item; the item-id test
// checks each row against the resources.
#define FILEITEMIDS_TABLE(X)                            \
    X(FILEITEM_PREVIEW_QUALIFIER, 38047, 111)           \
    X(FILEHOOKS_FIELD_EDITOR, 38120, 111)               \
    X(FILEITEM_PREVIEW_WIDTH_SPIN, 38670, 111)          \
    X(FILEHOOKS_WIDTH_EDITOR_FIRST, 36549, 111)         \
    X(FILEHOOKS_PREVIEW_LIST, 36808, 111)               \
    X(FILEITEM_PREVIEW_IMPORT, 34051, 111)              \
    X(FILEHOOKS_COLUMN_SPIN, 38652, 110)                \
    X(FILEHOOKS_COLUMN_LIST, 36830, 110)                \
    X(FILEITEM_ODBC_DATABASE, 38034, 112)               \
    X(FILEITEM_ODBC_TABLE, 38035, 112)                  \
    X(FILEITEM_ODBC_COLUMN, 38036, 112)                 \
    X(FILEITEM_ODBC_FIELD, 38037, 112)                  \
    X(FILEITEM_GDM_FORMAT_FILE, 36313, 113)             \
    X(FILEITEM_GDM_FORMAT_BROWSE, 34080, 113)           \
    X(FILEITEM_DGNLIB_IMPORT_LEVELS, 35685, 115)        \
    X(FILEITEM_DGNLIB_GUESS_TYPES, 35686, 115)          \
    X(FILEITEM_DGNLIB_KEYWORDS, 34509, 115)             \
    X(FILEITEM_DGNLIB_DEFAULT_FEATURE_TYPE, 38140, 115) \
    X(FILEITEM_DGNLIB_DEFAULT_FEATURE_NAME, 38141, 115) \
    X(FILEITEM_DGNLIB_COLOUR_BY_LEVEL, 35680, 115)      \
    X(FILEITEM_DGNLIB_WEIGHT_BY_LEVEL, 35682, 115)      \
    X(FILEITEM_KEYWORDS_CELL_TEXT, 36770, 116)          \
    X(FILEITEM_KEYWORDS_CELL_EDIT, 34510, 116)          \
    X(FILEITEM_KEYWORDS_LINEAR_TEXT, 36771, 116)        \
    X(FILEITEM_KEYWORDS_LINEAR_EDIT, 34511, 116)        \
    X(FILEITEM_KEYWORDS_TEXT_TEXT, 36772, 116)          \
    X(FILEITEM_KEYWORDS_TEXT_EDIT, 34512, 116)          \
    X(FILEITEM_KEYWORDS_DIMENSION_TEXT, 36773, 116)     \
    X(FILEITEM_KEYWORDS_DIMENSION_EDIT, 34513, 116)     \
    X(FILEITEM_KEYWORDS_HATCH_TEXT, 36774, 116)         \
    X(FILEITEM_KEYWORDS_HATCH_EDIT, 34514, 116)         \
    X(FILEITEM_KEYWORDS_NOTE_TEXT, 36776, 116)          \
    X(FILEITEM_KEYWORDS_NOTE_EDIT, 34516, 116)          \
    X(FILEITEM_KEYWORDS_3D_OBJECT_TEXT, 36777, 116)     \
    X(FILEITEM_KEYWORDS_3D_OBJECT_EDIT, 34517, 116)     \
    X(FILEITEM_KEYWORDS_ANY_TYPE_TEXT, 36778, 116)      \
    X(FILEITEM_KEYWORDS_ANY_TYPE_EDIT, 34518, 116)      \
    X(KTS_ITEM_PATH, 34501, 105)                        \
    X(KTS_ITEM_BROWSE_PROJECT, 34502, 105)              \
    X(KTS_ITEM_CREATE_PROJECT, 34504, 105)              \
    X(KTS_ITEM_SELECT_REPORT, 34503, 106)               \
    X(KTS_ITEM_VIEW_REPORT, 34505, 106)                 \
    X(KTS_ITEM_CREATE_REPORT, 34506, 106)               \
    X(KTS_ITEM_FORMAT_TEXT, 40171, 106)                 \
    X(KTS_ITEM_FORMAT_CSV, 40172, 106)

#define FILEITEMIDS_CONSTANT(name, id, dialog) constexpr int name = id;
FILEITEMIDS_TABLE(FILEITEMIDS_CONSTANT)
#undef FILEITEMIDS_CONSTANT
