// draftItemIds: the item ids of the Draft area's dialogs in
// resources/draft.rsc, resources/draftChooseCell.rsc and resources/kts.rsc,
// one name each: the drafting dialogs' items (item list 56006, laid out by
// the code), the entries of their Tools menu (item list 30543) and its
// View, Interface, Tool Bar and Menus sub-menus (30558, 30537, 30559,
// 30560) and of the feature list's pop-up menu (31052), the draft-by-ranges
// dialog (101), the drop-down dialog (103), the cell chooser (100) with its
// pop-up menus (31056 to 31059, 55001, 55002) and the items it makes at run
// time (56001, 56002), the bilingual text's tool settings (56007) and the
// KTS tool settings (10510, 10512). Items a pop-up menu repeats under the
// dialog's own ids (the chooser's browse and clear-cache) are named once, on
// the dialog's row. The drop-down's level k is the option button
// DROPDOWN_FIRST_BUTTON + k.
#pragma once

// X(name, item id, dialog id): the dialog holds the item; the item-id test
// checks each row against the resources.
#define DRAFTITEMIDS_TABLE(X)                                \
    X(DRAFT_MENUBAR_ID, 30404, 56006)                        \
    X(DRAFTITEM_LOCATE, 38821, 56006)                        \
    X(DRAFTITEM_FILTER, 38820, 56006)                        \
    X(DRAFTITEM_FILTER_ON, 38852, 56006)                     \
    X(DRAFTITEM_LOCATE_MODE, 55003, 56006)                   \
    X(DRAFTITEM_ACTIVATE, 39104, 56006)                      \
    X(DRAFTITEM_TYPES_GROUP, 40341, 56006)                   \
    X(DRAFTITEM_CELLS, 39150, 56006)                         \
    X(DRAFTITEM_CELLS_OFF, 39160, 56006)                     \
    X(DRAFTITEM_LINEAR, 39151, 56006)                        \
    X(DRAFTITEM_LINEAR_OFF, 39161, 56006)                    \
    X(DRAFTITEM_TEXT, 39154, 56006)                          \
    X(DRAFTITEM_TEXT_OFF, 39164, 56006)                      \
    X(DRAFTITEM_DIMENSIONS, 39153, 56006)                    \
    X(DRAFTITEM_DIMENSIONS_OFF, 39163, 56006)                \
    X(DRAFTITEM_GROUPS_GROUP, 40320, 56006)                  \
    X(DRAFTITEM_TEAR_OFF, 39116, 56006)                      \
    X(DRAFTITEM_RETURN, 39129, 56006)                        \
    X(DRAFTITEM_HIDE, 39117, 56006)                          \
    X(DRAFTITEM_SHOW, 39130, 56006)                          \
    X(DRAFTITEM_FIT, 39118, 56006)                           \
    X(DRAFTITEM_INTERFACE_GROUP, 40312, 56006)               \
    X(DRAFTITEM_LIST, 39108, 56006)                          \
    X(DRAFTITEM_LIST_OFF, 39123, 56006)                      \
    X(DRAFTITEM_TOOLS, 39109, 56006)                         \
    X(DRAFTITEM_TOOLS_OFF, 39124, 56006)                     \
    X(DRAFTITEM_MENU, 39110, 56006)                          \
    X(DRAFTITEM_MENU_OFF, 39125, 56006)                      \
    X(DRAFTITEM_TOOLS_MENU, 39113, 56006)                    \
    X(DRAFTITEM_TOOLS_MENU_OFF, 39128, 56006)                \
    X(DRAFTITEM_MENUS_GROUP, 40316, 56006)                   \
    X(DRAFTITEM_ALL, 39111, 56006)                           \
    X(DRAFTITEM_VISIBLE, 39126, 56006)                       \
    X(DRAFTITEM_ACROSS, 39112, 56006)                        \
    X(DRAFTITEM_DOWN, 39127, 56006)                          \
    X(DRAFTITEM_OPEN_ALL, 39114, 56006)                      \
    X(DRAFTITEM_FILTER_GROUP, 40342, 56006)                  \
    X(DRAFTITEM_FILTER_MODE, 55000, 56006)                   \
    X(DRAFT_STRING_FILTER_ID, 36657, 56006)                  \
    X(DRAFT_FILTER_HISTORY_ID, 38302, 56006)                 \
    X(DRAFTITEM_FILTER_CLEAR, 39167, 56006)                  \
    X(DRAFTITEM_SHORT_TOOL_BAR, 39119, 56006)                \
    X(DRAFTITEM_LONG_TOOL_BAR, 39120, 56006)                 \
    X(DRAFT_LISTBOX_ID, 36807, 56006)                        \
    X(DRAFT_TREE_ID, 57001, 56006)                           \
    X(DRAFTITEM_MENU_TEAR_OFF_GROUP, 31006, 30543)           \
    X(DRAFTITEM_MENU_HIDE_FEATURE, 31007, 30543)             \
    X(DRAFTITEM_MENU_CONVERT_TO_DROPDOWN, 31033, 30543)      \
    X(DRAFTITEM_MENU_DOCKING_PROMPT, 32757, 30543)           \
    X(DRAFTITEM_MENU_SAVE_SETTINGS, 31020, 30543)            \
    X(DRAFTITEM_MENU_VIEW_MENU_BAR, 32662, 30558)            \
    X(DRAFTITEM_MENU_VIEW_TOOL_BAR, 32661, 30558)            \
    X(DRAFTITEM_MENU_VIEW_SYMBOLOGY, 32663, 30558)           \
    X(DRAFTITEM_MENU_VIEW_LIST_BOX, 32660, 30558)            \
    X(DRAFTITEM_MENU_VIEW_TOOLS_MENU, 32670, 30558)          \
    X(DRAFTITEM_MENU_VIEW_EMPTY_GROUPS, 32754, 30558)        \
    X(DRAFTITEM_MENU_VIEW_HIDE_CELLS, 32760, 30558)          \
    X(DRAFTITEM_MENU_VIEW_HIDE_LINEAR, 32761, 30558)         \
    X(DRAFTITEM_MENU_VIEW_HIDE_TEXT, 32763, 30558)           \
    X(DRAFTITEM_MENU_VIEW_HIDE_DIMENSIONS, 32764, 30558)     \
    X(DRAFTITEM_MENU_DOCK_TOP, 32664, 30537)                 \
    X(DRAFTITEM_MENU_DOCK_BOTTOM, 32665, 30537)              \
    X(DRAFTITEM_MENU_DOCKED_HEIGHT, 32666, 30537)            \
    X(DRAFTITEM_MENU_FIT_WIDTH, 31004, 30537)                \
    X(DRAFTITEM_MENU_NET_DOCKABLE, 32671, 30537)             \
    X(DRAFTITEM_MENU_TABS, 32672, 30537)                     \
    X(DRAFTITEM_MENU_TREE, 32673, 30537)                     \
    X(DRAFTITEM_MENU_TOOLS_FEATURE_TYPES, 32753, 30559)      \
    X(DRAFTITEM_MENU_TOOLS_LOCATE, 32750, 30559)             \
    X(DRAFTITEM_MENU_TOOLS_MENU_SIZE, 32751, 30559)          \
    X(DRAFTITEM_MENU_TOOLS_TEAR_OFF_HIDE, 32752, 30559)      \
    X(DRAFTITEM_MENU_TOOLS_INTERFACE, 32755, 30559)          \
    X(DRAFTITEM_MENU_TOOLS_STRING_FILTER, 32756, 30559)      \
    X(DRAFTITEM_MENU_DESCRIBE_FEATURES, 32770, 30560)        \
    X(DRAFTITEM_MENU_DESCRIBE_GROUPS, 32771, 30560)          \
    X(DRAFTITEM_MENU_ACROSS, 31005, 30560)                   \
    X(DRAFTITEM_MENU_SHOW_HIDDEN, 31008, 30560)              \
    X(DRAFTITEM_MENU_DROPDOWN, 31032, 31052)                 \
    X(DRAFTITEM_BYRANGES_LEVEL, 38101, 101)                  \
    X(DRAFTITEM_BYRANGES_COLOUR, 38103, 101)                 \
    X(DRAFTITEM_BYRANGES_STYLE, 38104, 101)                  \
    X(DRAFTITEM_BYRANGES_WEIGHT, 38105, 101)                 \
    X(DRAFTITEM_BYRANGES_DIMSTYLE, 38107, 101)               \
    X(DRAFTITEM_BYRANGES_TEXTSTYLE, 38108, 101)              \
    X(DRAFTITEM_BYRANGES_FONT, 38109, 101)                   \
    X(DRAFTITEM_BYRANGES_TEXT_HEIGHT, 36612, 101)            \
    X(DRAFTITEM_BYRANGES_TEXT_HEIGHT_HINT, 36615, 101)       \
    X(DRAFTITEM_BYRANGES_TEXT_WIDTH, 36613, 101)             \
    X(DRAFTITEM_BYRANGES_TEXT_WIDTH_HINT, 36614, 101)        \
    X(DRAFTITEM_BYRANGES_CELL_X, 36616, 101)                 \
    X(DRAFTITEM_BYRANGES_CELL_X_HINT, 36620, 101)            \
    X(DRAFTITEM_BYRANGES_CELL_Y, 36617, 101)                 \
    X(DRAFTITEM_BYRANGES_CELL_Y_HINT, 36621, 101)            \
    X(DRAFTITEM_BYRANGES_CELL_Z, 36618, 101)                 \
    X(DRAFTITEM_BYRANGES_CELL_Z_HINT, 36622, 101)            \
    X(DRAFTITEM_BYRANGES_SCALE_LOCK, 40660, 101)             \
    X(DRAFTITEM_BYRANGES_SCALE_LIST, 38110, 101)             \
    X(DRAFTITEM_BYRANGES_ACTUAL_SIZE, 35591, 101)            \
    X(DRAFTITEM_BYRANGES_APPLY_DRAWING_SCALE, 59002, 101)    \
    X(DRAFTITEM_BYRANGES_ANNOTATION_SCALE, -13601, 101)      \
    X(DROPDOWN_FIRST_BUTTON, 37290, 103)                     \
    X(DROPDOWN_DRAFT_BUTTON, 39395, 103)                     \
    X(DROPDOWN_CLOSE_BUTTON, 39396, 103)                     \
    X(DRAFTCHOOSECELL_ITEM_LIST, 36815, 100)                 \
    X(DRAFTCHOOSECELL_ITEM_LIBRARY, 38043, 100)              \
    X(DRAFTCHOOSECELL_ITEM_BROWSE, 34402, 100)               \
    X(DRAFTCHOOSECELL_ITEM_FILTER, 36383, 100)               \
    X(DRAFTCHOOSECELL_ITEM_FILTEROPTIONS, 39145, 100)        \
    X(DRAFTCHOOSECELL_ITEM_FILTERPOPUP, 55001, 100)          \
    X(DRAFTCHOOSECELL_ITEM_LIBRARYPOPUP, 55002, 100)         \
    X(DRAFTCHOOSECELL_ITEM_DRAWINGSCALE, 59000, 100)         \
    X(DRAFTCHOOSECELL_ITEM_SASH, 54101, 100)                 \
    X(DRAFTCHOOSECELL_ITEM_PREVIEWBOX, 40340, 100)           \
    X(DRAFTCHOOSECELL_ITEM_PREVIEW, 40664, 100)              \
    X(DRAFTCHOOSECELL_ITEM_NAMETEXT, 36384, 100)             \
    X(DRAFTCHOOSECELL_ITEM_DESCRTEXT, 36385, 100)            \
    X(DRAFTCHOOSECELL_ITEM_CLEARCACHE, 34403, 100)           \
    X(DRAFTCHOOSECELL_ITEM_SCALE, 40552, 100)                \
    X(DRAFTCHOOSECELL_ITEM_SHOWFILTER, 35801, 100)           \
    X(DRAFTCHOOSECELL_ITEM_SHOWLIBRARY, 35802, 100)          \
    X(DRAFTCHOOSECELL_ITEM_REMEMBERED, 38056, 100)           \
    X(DRAFTCHOOSECELL_ITEM_PICTURE, 40672, 56001)            \
    X(DRAFTCHOOSECELL_ITEM_SCROLLBAR, 58000, 56002)          \
    X(DRAFTCHOOSECELL_ITEM_PREVIEWMODE, 31011, 31056)        \
    X(DRAFTCHOOSECELL_ITEM_MENUSHOWLIBRARY, 40161, 31056)    \
    X(DRAFTCHOOSECELL_ITEM_MENUSHOWFILTER, 40160, 31056)     \
    X(DRAFTCHOOSECELL_ITEM_SHOWNAMES, 35803, 31056)          \
    X(DRAFTCHOOSECELL_ITEM_NAMESABOVE, 40180, 31057)         \
    X(DRAFTCHOOSECELL_ITEM_NAMESCENTRED, 40181, 31057)       \
    X(DRAFTCHOOSECELL_ITEM_NAMESBELOW, 40182, 31057)         \
    X(DRAFTCHOOSECELL_ITEM_NAMESINSIDE, 40183, 31057)        \
    X(DRAFTCHOOSECELL_ITEM_NAMESOUTSIDE, 40184, 31057)       \
    X(DRAFTCHOOSECELL_ITEM_PICTURESIZE, 31010, 31058)        \
    X(DRAFTCHOOSECELL_ITEM_GAPSIZE, 40553, 31059)            \
    X(DRAFTCHOOSECELL_ITEM_FILTERNAMES, 35804, 55001)        \
    X(DRAFTCHOOSECELL_ITEM_FILTERDESCRIPTIONS, 35805, 55001) \
    X(DRAFTCHOOSECELL_ITEM_KEEPPERLIBRARY, 35806, 55002)     \
    X(DRAFTTEXT_FIRST_TEXT_ID, 40409, 56007)                 \
    X(DRAFTTEXT_SECOND_TEXT_ID, 40410, 56007)                \
    X(DRAFTTEXT_DIMENSION_TOGGLE_ID, 35313, 56007)           \
    X(DRAFTTEXT_LEADER_TOGGLE_ID, 35314, 56007)              \
    X(DRAFTTEXT_PLACE_TOGGLE_ID, 37111, 56007)               \
    X(DRAFTTEXT_FRAME_ID, 37112, 56007)                      \
    X(DRAFTTEXT_REPLACE_BUTTON_ID, 34127, 56007)             \
    X(KTS_ITEM_POLE, 37220, 10510)                           \
    X(KTS_ITEM_BRACKET, 37221, 10510)                        \
    X(KTS_ITEM_LUMINAIRE, 37222, 10510)                      \
    X(KTS_ITEM_POLE_COLOUR, 37223, 10510)                    \
    X(KTS_ITEM_BRACKET_COLOUR, 37224, 10510)                 \
    X(KTS_ITEM_LUMINAIRE_COLOUR, 37225, 10510)               \
    X(KTS_ITEM_TYPE, 37726, 10510)                           \
    X(KTS_ITEM_REMOVE_LOCATED, 40173, 10512)                 \
    X(KTS_ITEM_REMOVE_MODEL, 40176, 10512)

// Turns one table row into a typed constant, so DRAFTITEM_LOCATE with 38821 and 56006 becomes
// "constexpr int DRAFTITEM_LOCATE = 38821;". The dialog id is accepted because each row passes
// three arguments, but it is dropped here: a constant alone does not tell which dialog holds the
// item. The semicolon belongs in the macro, since the rows follow one another without a separator.
// The type must stay signed, because DRAFTITEM_BYRANGES_ANNOTATION_SCALE is -13601. A constexpr at
// namespace scope has internal linkage, so several source files can include this header without
// duplicate definitions, and the names can serve as case labels.
#define DRAFTITEMIDS_CONSTANT(name, id, dialog) constexpr int name = id;
// Expands the whole table into one global constant per row. No constant is computed from another,
// so the order of the rows has no effect on the values. A name used twice stops the compilation as
// a redefinition, whereas an id used twice under different names compiles here and only clashes
// when both names are case labels of the same switch. A row appended at the end needs a backslash
// on the row before it, or the table ends early. Only the helper macro is undefined afterwards;
// DRAFTITEMIDS_TABLE stays available, so an including file can expand the same rows with its own
// three-argument macro and use the dialog id too.
DRAFTITEMIDS_TABLE(DRAFTITEMIDS_CONSTANT)
#undef DRAFTITEMIDS_CONSTANT
