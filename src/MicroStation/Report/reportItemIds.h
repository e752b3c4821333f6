// reportItemIds: the item ids of the Report area's dialogs, one name each: the
// report generator (dialog 32 in resources/report.rsc, with its tab pages'
// items and the entries of its Options and Prompts pull-down menus, item
// lists 30592 and 30593), the substitutions dialog (63), the report options
// dialog (34 in resources/reportOpts.rsc, with its tab pages' items) and the
// report viewer (36 in resources/viewReport.rsc, with its Report menu, item
// list 30575). The report dialog 104 repeats the options' query fields under
// the same ids; they are named once, on the options dialog's rows. The
// options' items that the scan criteria of the Conform area set are named in
// its table (conformItemIds.h: REPORTITEM_DEFAULT_SCALE).
#pragma once
#include "commonItemIds.h"

// X(name, item id, dialog id): the dialog holds the item; the item-id test
// checks each row against the resources.
#define REPORTITEMIDS_TABLE(X)                                           \
    X(REPORTDIALOG_MENUBAR_ID, 30403, 32)                                \
    X(REPORTDIALOG_TABS_ID, 42321, 32)                                   \
    X(REPORTDIALOG_PAGE_REPORT, 42450, 32)                               \
    X(REPORTDIALOG_PAGE_TOOLS, 42451, 32)                                \
    X(REPORTDIALOG_PAGE_CERTIFY, 42453, 32)                              \
    X(REPORTDIALOG_PAGE_SEARCH, 42454, 32)                               \
    X(REPORTITEM_TABLES_TEXT, 36395, 32)                                 \
    X(REPORTITEM_TABLES_ICON, 39383, 32)                                 \
    X(REPORTITEM_BRANDING_OVERRIDE, 35087, 32)                           \
    X(REPORTITEM_ADD_FILES, 39056, 32)                                   \
    X(REPORTITEM_ADD_ACTIVE_MODEL, 39057, 32)                            \
    X(REPORTITEM_REMOVE, 39060, 32)                                      \
    X(REPORTITEM_LEVELS, 39061, 32)                                      \
    X(REPORTITEM_REPORT_GROUP, 40300, 32)                                \
    X(REPORTITEM_OPTIONS, 39190, 32)                                     \
    X(REPORTITEM_DELETE_REPORT, 39193, 32)                               \
    X(REPORTHOOKS_LIST_ID, 36804, 32)                                    \
    X(REPORTHOOKS_NAMES_COMBO, 38004, 32)                                \
    X(REPORTHOOKS_DATASOURCE_COMBO, 38005, 32)                           \
    X(REPORTHOOKS_OUTPUT_COMBO, 38006, 32)                               \
    X(REPORTITEM_ALL_ERRORS, 35073, 32)                                  \
    X(REPORTITEM_ERROR_SUMMARY, 35074, 32)                               \
    X(REPORTITEM_FEATURE_SUMMARY, 35078, 32)                             \
    X(REPORTITEM_WATERMARKS, 35079, 32)                                  \
    X(REPORTITEM_COMMAND_TYPE, 38075, 32)                                \
    X(REPORTITEM_COMMAND_BROWSE, 34116, 32)                              \
    X(REPORTITEM_COMMAND_VALUE, 36390, 32)                               \
    X(REPORTITEM_PROCESS_REFERENCES, 35380, 32)                          \
    X(REPORTITEM_PROCESS, 34118, 32)                                     \
    X(REPORTITEM_CERTIFY_MODE, 37094, 32)                                \
    X(REPORTITEM_CELL_LIBRARY_BROWSE, 34117, 32)                         \
    X(REPORTITEM_CELL_LIBRARY, 36393, 32)                                \
    X(REPORTITEM_SEARCH_FOR, 37090, 32)                                  \
    X(REPORTITEM_SEARCH_FOR_MATCH, 37092, 32)                            \
    X(REPORTITEM_REPLACE_WITH, 37091, 32)                                \
    X(REPORTITEM_REPLACE_WITH_MATCH, 37093, 32)                          \
    X(REPORTITEM_SUBSTITUTIONS_BUTTON, 34113, 32)                        \
    X(REPORTITEM_OUTPUT_FILE, 36388, 32)                                 \
    X(REPORTITEM_INPUT_FILE, 36389, 32)                                  \
    X(REPORTITEM_SUBSTITUTIONS, 35382, 32)                               \
    X(REPORTITEM_SUBSTITUTIONS_BILINGUAL, 35381, 32)                     \
    X(REPORTITEM_SUBSTITUTIONS_SUMMARY, 36394, 32)                       \
    X(REPORTITEM_PREVIEW, 34119, 32)                                     \
    X(REPORTITEM_REPORT, 34030, 32)                                      \
    X(REPORTITEM_CERTIFY, 34047, 32)                                     \
    X(REPORTITEM_CANCEL, 34037, 32)                                      \
    X(REPORTITEM_MENU_CLIP_TO_REFERENCES, 32810, 30592)                  \
    X(REPORTITEM_MENU_PROMPT_CONTINUE, 32721, 30593)                     \
    X(REPORTITEM_MENU_PROMPT_OVERWRITE_WATERMARKS, 32722, 30593)         \
    X(REPORTITEM_MENU_PROMPT_OVERWRITE_REPORT, 32723, 30593)             \
    X(REPORTITEM_MENU_PROMPT_MULTIPLE_MARKERS, 32724, 30593)             \
    X(REPORTITEM_MENU_PROMPT_MULTIPLE_WATERMARKS, 32725, 30593)          \
    X(REPORTITEM_MENU_PROMPT_DIFFERING_WATERMARK_SETTINGS, 32726, 30593) \
    X(REPORTITEM_MENU_PROMPT_DIFFERING_FEATURE_TABLES, 32727, 30593)     \
    X(REPORTITEM_MENU_PROMPT_GEOREFERENCED_MODELS, 32728, 30593)         \
    X(REPORTITEM_MENU_PROMPT_DIFFERING_REFERENCE_NESTING, 32729, 30593)  \
    X(REPORTITEM_MENU_PROMPT_MAXIMUM_LOGGABLE_ERRORS, 32730, 30593)      \
    X(REPORTITEM_MENU_PROMPT_REFERENCE_LIMIT, 32731, 30593)              \
    X(REPORTITEM_MENU_PROMPT_SCAN_PERIOD_DEFINED, 32735, 30593)          \
    X(SUBSTDIALOG_LIST_ID, 36816, 63)                                    \
    X(REPORTITEM_SUBST_INSERT, 34114, 63)                                \
    X(REPORTITEM_SUBST_DELETE, 34115, 63)                                \
    X(REPORTITEM_SUBST_ENABLED, 35384, 63)                               \
    X(REPORTITEM_SUBST_CASE_SENSITIVE, 35383, 63)                        \
    X(REPORTITEM_SUBST_SEARCH, 36391, 63)                                \
    X(REPORTITEM_SUBST_REPLACE, 36392, 63)                               \
    X(REPORTITEM_SUBST_WILDCARDS, 37095, 63)                             \
    X(REPORTITEM_SUBST_TEST, 34208, 63)                                  \
    X(REPORTITEM_SUBST_HINTS, 40423, 63)                                 \
    X(VIEWREP_MENU_BAR_ID, 30405, 36)                                    \
    X(REPORTITEM_VIEW_INFO, 40113, 36)                                   \
    X(REPORTITEM_VIEW_DESIGN, 40111, 36)                                 \
    X(REPORTITEM_VIEW_ALL_ERRORS, 40112, 36)                             \
    X(REPORTITEM_VIEW_ERROR_SUMMARY, 40114, 36)                          \
    X(REPORTITEM_VIEW_FEATURE_SUMMARY, 40118, 36)                        \
    X(REPORTITEM_VIEW_SEARCH_REPLACE, 40115, 36)                         \
    X(REPORTITEM_VIEW_MATCH_LIST, 40116, 36)                             \
    X(REPORTITEM_VIEW_MATCH_SUMMARY, 40117, 36)                          \
    X(VIEWREP_QUERY_GROUP_ID, 40303, 36)                                 \
    X(VIEWREP_QUERY_ID, 36241, 36)                                       \
    X(VIEWREP_SUBMIT_ID, 34040, 36)                                      \
    X(REPORTITEM_VIEW_MENU_PROMPT_CONFORM_TO, 32800, 30575)              \
    X(REPORTITEM_VIEW_MENU_PROMPT_DROP, 32801, 30575)                    \
    X(REPORTITEM_VIEW_MENU_PROMPT_DELETE, 32802, 30575)                  \
    X(REPORTITEM_VIEW_MENU_PROMPT_CONFORMING, 32803, 30575)              \
    X(REPORTITEM_VIEW_MENU_SKIP_CONFORMING, 32804, 30575)                \
    X(REPORTITEM_VIEW_MENU_ICONS, 32805, 30575)                          \
    X(REPORTOPTS_TAB_PAGES, 42330, 34)                                   \
    X(REPORTOPTS_CUSTOM_COMMANDS, 36825, 34)                             \
    X(REPORTITEM_OUTPUT_TEXT, 35082, 34)                                 \
    X(REPORTITEM_OUTPUT_TEXT_FOLDER, 36317, 34)                          \
    X(REPORTITEM_OUTPUT_TEXT_BROWSE, 34084, 34)                          \
    X(REPORTITEM_OUTPUT_CSV, 35083, 34)                                  \
    X(REPORTITEM_OUTPUT_CSV_FOLDER, 36318, 34)                           \
    X(REPORTITEM_OUTPUT_CSV_BROWSE, 34085, 34)                           \
    X(REPORTITEM_OUTPUT_XML, 35084, 34)                                  \
    X(REPORTITEM_OUTPUT_XML_FOLDER, 36319, 34)                           \
    X(REPORTITEM_OUTPUT_XML_BROWSE, 34086, 34)                           \
    X(REPORTITEM_COLUMN_NAMES_FIRST_LINE, 35633, 34)                     \
    X(REPORTITEM_QUERY_INFO, 36326, 34)                                  \
    X(REPORTITEM_QUERY_DESIGN, 36320, 34)                                \
    X(REPORTITEM_QUERY_DESIGN_DEFAULT, 34087, 34)                        \
    X(REPORTITEM_QUERY_ALL_ERRORS, 36321, 34)                            \
    X(REPORTITEM_QUERY_ALL_ERRORS_DEFAULT, 34088, 34)                    \
    X(REPORTITEM_QUERY_ERROR_SUMMARY, 36322, 34)                         \
    X(REPORTITEM_QUERY_ERROR_SUMMARY_DEFAULT, 34089, 34)                 \
    X(REPORTITEM_QUERY_FEATURE_SUMMARY, 36323, 34)                       \
    X(REPORTITEM_QUERY_FEATURE_SUMMARY_DEFAULT, 34090, 34)               \
    X(REPORTITEM_QUERY_WATERMARKS, 36324, 34)                            \
    X(REPORTITEM_QUERY_WATERMARKS_DEFAULT, 34091, 34)                    \
    X(REPORTITEM_SQL_QUERIES, 34497, 34)                                 \
    X(REPORTITEM_ALLOW_DUPLICATE_DESIGN_FILES, 35070, 34)                \
    X(REPORTITEM_USE_REFERENCE_CLIPPING, 35071, 34)                      \
    X(REPORTITEM_SCALE_REFERENCE_ELEMENTS, 35072, 34)                    \
    X(REPORTITEM_ADD_UNDISPLAYED_REFERENCES, 35085, 34)                  \
    X(REPORTITEM_ADD_MODELS, 37288, 34)                                  \
    X(REPORTITEM_DESIGN_FILE_NAME, 37289, 34)                            \
    X(REPORTITEM_OVERWRITE_WATERMARKS, 35076, 34)                        \
    X(REPORTITEM_WATERMARKS_CHECK_REFERENCES, 35080, 34)                 \
    X(REPORTITEM_WATERMARKS_CHECK_DESIGN_SETTINGS, 35081, 34)            \
    X(REPORTITEM_WATERMARKS_CHECK_RASTERS, 35086, 34)                    \
    X(REPORTITEM_ERROR_SUMMARY_GROUP_BY, 40162, 34)                      \
    X(REPORTITEM_FEATURE_SUMMARY_GROUP_BY, 40163, 34)                    \
    X(REPORTITEM_ERROR_MATCH_PERCENT, 36730, 34)                         \
    X(REPORTITEM_DESIGN_LEVELS_CHECKED, 35501, 34)                       \
    X(REPORTITEM_DESIGN_MASTER_UNIT_RESOLUTION, 35502, 34)               \
    X(REPORTITEM_DESIGN_SUB_UNIT_RESOLUTION, 35503, 34)                  \
    X(REPORTITEM_DESIGN_MASTER_UNIT_NAME, 35504, 34)                     \
    X(REPORTITEM_DESIGN_SUB_UNIT_NAME, 35505, 34)                        \
    X(REPORTITEM_DESIGN_GLOBAL_ORIGIN, 35506, 34)                        \
    X(REPORTITEM_DESIGN_REFERENCE_SCALE, 35507, 34)                      \
    X(REPORTITEM_DESIGN_DRAWING_SCALE, 35508, 34)                        \
    X(REPORTITEM_DESIGN_FEATURE_DISCIPLINE, 35509, 34)                   \
    X(REPORTITEM_DESIGN_FEATURE_TABLES, 35510, 34)                       \
    X(REPORTITEM_DESIGN_BRANDED_DISCIPLINE, 35511, 34)                   \
    X(REPORTITEM_DESIGN_BRANDED_TABLES, 35512, 34)                       \
    X(REPORTITEM_DESIGN_ELEMENTS_PASSED, 35513, 34)                      \
    X(REPORTITEM_DESIGN_ELEMENTS_FAILED, 35514, 34)                      \
    X(REPORTITEM_DESIGN_MISSING_REFERENCES, 35515, 34)                   \
    X(REPORTITEM_DESIGN_VALID_FILE_NAME, 35516, 34)                      \
    X(REPORTITEM_DESIGN_VALID_MODEL_NAME, 35517, 34)                     \
    X(REPORTITEM_DESIGN_SHEET_MODELS, 35518, 34)                         \
    X(REPORTITEM_DESIGN_DESIGN_MODELS, 35519, 34)                        \
    X(REPORTITEM_DESIGN_BORDER_SHEET, 35520, 34)                         \
    X(REPORTITEM_DESIGN_NOTHING_OUTSIDE_BORDER, 35521, 34)               \
    X(REPORTITEM_DESIGN_VALID_COLOUR_TABLE, 35523, 34)                   \
    X(REPORTITEM_ELEMENT_FEATURE_TYPE, 35600, 34)                        \
    X(REPORTITEM_ELEMENT_ELEMENT_TYPE, 35601, 34)                        \
    X(REPORTITEM_ELEMENT_LEVEL, 35602, 34)                               \
    X(REPORTITEM_ELEMENT_TEXT_SIZE, 35604, 34)                           \
    X(REPORTITEM_ELEMENT_TEXT_HEIGHT, 35605, 34)                         \
    X(REPORTITEM_ELEMENT_TEXT_FONT, 35606, 34)                           \
    X(REPORTITEM_ELEMENT_TEXT_STYLE, 35607, 34)                          \
    X(REPORTITEM_ELEMENT_DIMENSION_STYLE, 35608, 34)                     \
    X(REPORTITEM_ELEMENT_DIMENSION_SCALE, 35609, 34)                     \
    X(REPORTITEM_ELEMENT_LINE_STYLE, 35610, 34)                          \
    X(REPORTITEM_ELEMENT_COLOUR, 35611, 34)                              \
    X(REPORTITEM_ELEMENT_WEIGHT, 35612, 34)                              \
    X(REPORTITEM_ELEMENT_SYMBOLOGY, 35613, 34)                           \
    X(REPORTITEM_ELEMENT_FULL_DESCRIPTION, 35614, 34)                    \
    X(REPORTITEM_ELEMENT_BRIEF_DESCRIPTION, 35615, 34)                   \
    X(REPORTITEM_ELEMENT_X_COORDINATE, 35616, 34)                        \
    X(REPORTITEM_ELEMENT_Y_COORDINATE, 35617, 34)                        \
    X(REPORTITEM_ELEMENT_FILE_POSITION, 35618, 34)                       \
    X(REPORTITEM_ELEMENT_ELEMENT_ID, 35619, 34)                          \
    X(REPORTITEM_ELEMENT_COMPONENTS, 35620, 34)                          \
    X(REPORTITEM_ELEMENT_CELL_NAME, 35621, 34)                           \
    X(REPORTITEM_ELEMENT_FEATURE_NAME, 35630, 34)                        \
    X(REPORTITEM_ELEMENT_FEATURE_DESCRIPTION, 35631, 34)                 \
    X(REPORTITEM_ELEMENT_FULL_FEATURE_PATH, 35632, 34)

// Turns one table row into one constant: X(REPORTITEM_REMOVE, 39060, 32) becomes constexpr int
// REPORTITEM_REMOVE = 39060;. The dialog id is accepted but not used here; it is in the row for
// other expansions of the table. The semicolon belongs to this macro, which is why the rows and
// the line below have none. Being constexpr, the names can serve as case labels, as the item hooks
// use them, and they have internal linkage, so several source files can include this header
// without clashing definitions.
#define REPORTITEMIDS_CONSTANT(name, id, dialog) constexpr int name = id;
// Expands the whole table, so a new item needs only a new row. Every row but the last must end in
// a backslash, with nothing after it; without it the table stops there and the remaining rows
// become stray code. A // comment inside the table would swallow the rows after it, because the
// lines are joined before comments are removed. A repeated name fails to compile, but a repeated
// id under two names does not, unless both end up as cases of one switch. The table macro itself
// stays defined after this line, while the helper is removed.
REPORTITEMIDS_TABLE(REPORTITEMIDS_CONSTANT)
#undef REPORTITEMIDS_CONSTANT

// The viewer's list (VIEWREP_LIST_ID) is the list box the shared dialog
// functions fit when given none; its row stands in their table
// (commonItemIds.h).
