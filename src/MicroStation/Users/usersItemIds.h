// usersItemIds: the item ids of the Users area's dialogs in resources/users.rsc,
// one name each: the login (dialog 20), change password (69), the user
// manager (21), the administration dialog (23), the client configuration
// (47) and its version dialogs (90, 91), update disciplines (97), and the
// mailbox (81), suggest a feature (79 in resources/conformWindows.rsc),
// review suggestions (80 in resources/disciplines.rsc), manage disciplines
// (58), discipline settings (59) and new discipline (98), with the reason of the drawing-signing dialog
// (57 in resources/watermark.rsc) that the login hook reads. Items these
// dialogs share (the user's buttons, the help area, Save) are named once, on
// the row of the first dialog that holds them.
#pragma once

// X(name, item id, dialog id): the dialog holds the item; the item-id test
// checks each row against the resources.
#define USERSITEMIDS_TABLE(X)                                  \
    X(USERSITEM_LOGIN_STANDARD, 38040, 20)                     \
    X(USERSITEM_LOGIN_DISCIPLINE, 38039, 20)                   \
    X(USERSITEM_LOGIN_USER, 36211, 20)                         \
    X(USERSITEM_LOGIN_USER_COMBO, 38076, 20)                   \
    X(USERSITEM_LOGIN_DATABASE, 38016, 20)                     \
    X(USERSITEM_LOGIN_PASSWORD, 36212, 20)                     \
    X(USERSITEM_LOGIN_STORE_PASSWORD, 35211, 20)               \
    X(USERSITEM_LOGIN_CHANGE_PASSWORD, 39143, 20)              \
    X(USERSITEM_LOGIN_CONFIGURE, 34072, 20)                    \
    X(USERSITEM_SIGNING_REASON, 40408, 57)                     \
    X(USERSITEM_PASSWORD_NEW, 36251, 69)                       \
    X(USERSITEM_PASSWORD_CONFIRM, 36252, 69)                   \
    X(USERSITEM_LIST, 36801, 21)                               \
    X(USERSITEM_BUTTON_NEW, 34005, 21)                         \
    X(USERSITEM_BUTTON_CANCEL, 34006, 21)                      \
    X(USERSITEM_BUTTON_DELETE, 34007, 21)                      \
    X(USERSITEM_BUTTON_SAVE, 34008, 21)                        \
    X(USERSITEM_BUTTON_GROUP, 34154, 21)                       \
    X(USERSITEM_TABS, 42319, 21)                               \
    X(USERSITEM_PAGE_TOOLS, 42420, 21)                         \
    X(USERSITEM_PAGE_LOCKED, 42421, 21)                        \
    X(USERSITEM_PAGE_CERTIFICATION, 42422, 21)                 \
    X(USERSITEM_PAGE_PRIVILEGES, 42423, 21)                    \
    X(USERSITEM_PAGE_SIGNATURES, 42424, 21)                    \
    X(USERSITEM_PAGE_TASKS, 42426, 21)                         \
    X(USERSITEM_PAGE_LOGIN, 42427, 21)                         \
    X(USERSITEM_TEXT_LOGIN, 36213, 21)                         \
    X(USERSITEM_TEXT_FULL_NAME, 36214, 21)                     \
    X(USERSITEM_TEXT_PASSWORD, 36215, 21)                      \
    X(USERSITEM_TEXT_CONFIRM, 36216, 21)                       \
    X(USERSITEM_TOGGLE_MODIFY_STANDARD, 35046, 21)             \
    X(USERSITEM_TOGGLE_SUGGEST_FEATURES, 35047, 21)            \
    X(USERSITEM_TOGGLE_CONFORM, 35048, 21)                     \
    X(USERSITEM_TOGGLE_REPORTING, 35050, 21)                   \
    X(USERSITEM_TOGGLE_ADMINISTRATOR, 35051, 21)               \
    X(USERSITEM_TOGGLE_LOCK_REPORT_DATABASE, 35053, 21)        \
    X(USERSITEM_TOGGLE_DRAFTING, 35105, 21)                    \
    X(USERSITEM_TOGGLE_RETAIN_PASSWORD, 35212, 21)             \
    X(USERSITEM_TOGGLE_CONFIGURE, 35268, 21)                   \
    X(USERSITEM_TOGGLE_CERTIFY, 35270, 21)                     \
    X(USERSITEM_TOGGLE_VIEW_STANDARD, 35276, 21)               \
    X(USERSITEM_TOGGLE_LOCK_FEATURE_TABLES, 35280, 21)         \
    X(USERSITEM_TOGGLE_USER_MANAGER, 35324, 21)                \
    X(USERSITEM_TOGGLE_PLACE_CERTIFY_MARKERS, 35350, 21)       \
    X(USERSITEM_TOGGLE_START_DRAFTING_MENU, 35351, 21)         \
    X(USERSITEM_TOGGLE_ALLOW_OTHER_TABLES, 35352, 21)          \
    X(USERSITEM_TOGGLE_PLACE_SIGNATURE_MARKERS, 35353, 21)     \
    X(USERSITEM_TOGGLE_SIGN, 35354, 21)                        \
    X(USERSITEM_TOGGLE_LOCK_DISCIPLINES, 35355, 21)            \
    X(USERSITEM_TOGGLE_TRANSIENT_WATERMARKS, 35356, 21)        \
    X(USERSITEM_TOGGLE_TRANSIENT_SIGNATURES, 35357, 21)        \
    X(USERSITEM_TOGGLE_BRAND, 35358, 21)                       \
    X(USERSITEM_TOGGLE_MODIFY_BRANDING, 35359, 21)             \
    X(USERSITEM_TOGGLE_LOCK_STANDARD, 35360, 21)               \
    X(USERSITEM_COMBO_STANDARD, 38031, 21)                     \
    X(USERSITEM_COMBO_DISCIPLINE, 38029, 21)                   \
    X(USERSITEM_COMBO_REPORTS, 38030, 21)                      \
    X(USERSITEM_TEXT_DISCIPLINES, 36727, 21)                   \
    X(USERSITEM_BROWSE_DISCIPLINES, 34138, 21)                 \
    X(USERSITEM_TEXT_TABLES, 36722, 21)                        \
    X(USERSITEM_BROWSE_TABLES, 34081, 21)                      \
    X(USERSITEM_TEXT_CERTIFY_LIBRARY, 36723, 21)               \
    X(USERSITEM_BROWSE_CERTIFY_LIBRARY, 34108, 21)             \
    X(USERSITEM_TEXT_MARKER_CELL, 36720, 21)                   \
    X(USERSITEM_BROWSE_MARKER_CELL, 39132, 21)                 \
    X(USERSITEM_TEXT_WATERMARK_CELL, 36721, 21)                \
    X(USERSITEM_BROWSE_WATERMARK_CELL, 39133, 21)              \
    X(USERSITEM_TEXT_SIGNATURE_LIBRARY, 36724, 21)             \
    X(USERSITEM_BROWSE_SIGNATURE_LIBRARY, 34109, 21)           \
    X(USERSITEM_TEXT_SIGNATURE_MARKER, 36725, 21)              \
    X(USERSITEM_BROWSE_SIGNATURE_MARKER, 39140, 21)            \
    X(USERSITEM_TEXT_SIGNATURE_CELL, 36726, 21)                \
    X(USERSITEM_BROWSE_SIGNATURE_CELL, 39141, 21)              \
    X(USERSITEM_TEXT_INBOX, 36728, 21)                         \
    X(USERSITEM_BUTTON_INBOX, 34180, 21)                       \
    X(USERSITEM_BUTTON_CLEAR_CACHE, 34181, 21)                 \
    X(USERSITEM_BUTTON_CLEAR_SETTINGS, 34182, 21)              \
    X(USERSITEM_BUTTON_CONFIGURATION, 34183, 21)               \
    X(USERSITEM_BUTTON_MENU_FILE, 34082, 21)                   \
    X(USERSITEM_BUTTON_DATABASES, 34137, 21)                   \
    X(USERSITEM_BUTTON_STANDARDS, 34609, 21)                   \
    X(USERSITEM_BUTTON_DISCIPLINES, 34610, 21)                 \
    X(USERSITEM_HELP, 40425, 21)                               \
    X(USERSITEM_ADMIN_MESSAGE_LINE, 36729, 23)                 \
    X(USERSITEM_ADMIN_VARIABLE, 36730, 23)                     \
    X(USERSITEM_ADMIN_CHANGE_PASSWORD, 34188, 23)              \
    X(USERSITEM_ADMIN_LOCAL_CONFIGURATION, 34184, 23)          \
    X(USERSITEM_ADMIN_USERS, 34191, 23)                        \
    X(USERSITEM_ADMIN_MENU_FILE, 34606, 23)                    \
    X(USERSITEM_ADMIN_NEW_DISCIPLINE_CONFIG, 34604, 23)        \
    X(USERSITEM_ADMIN_NEW_DISCIPLINE_TEXT, 34605, 23)          \
    X(USERSITEM_ADMIN_DEFAULT_VARIABLES, 34193, 23)            \
    X(USERSITEM_ADMIN_DEFAULT_CONFIG_TEXT, 34083, 23)          \
    X(USERSITEM_ADMIN_SERVER_VERSION, 34611, 23)               \
    X(USERSITEM_ADMIN_DEPLOY_VERSION, 34450, 23)               \
    X(USERSITEM_ADMIN_QUICK_HELP, 34600, 23)                   \
    X(USERSITEM_ADMIN_REFERENCE_MANUAL, 34601, 23)             \
    X(USERSITEM_SAVE, 34453, 23)                               \
    X(USERSITEM_ADMIN_CANCEL, 34454, 23)                       \
    X(TOOLSMESSAGESDIALOG_SELECTOR, 37176, 81)                 \
    X(TOOLSMESSAGESDIALOG_LIST, 36824, 81)                     \
    X(TOOLSMESSAGESDIALOG_TO, 40415, 81)                       \
    X(TOOLSMESSAGESDIALOG_TEXT, 40414, 81)                     \
    X(TOOLSMESSAGESDIALOG_NEW, 34163, 81)                      \
    X(TOOLSMESSAGESDIALOG_DELETE, 34164, 81)                   \
    X(TOOLSMESSAGESDIALOG_SEND, 34165, 81)                     \
    X(TOOLSMESSAGESDIALOG_DISCARD, 34166, 81)                  \
    X(TOOLSMESSAGESDIALOG_RECIPIENTS, 34167, 81)               \
    X(USERSITEM_SUGGEST_NAME, 36659, 79)                       \
    X(USERSITEM_SUGGEST_DESCRIPTION, 36660, 79)                \
    X(USERSITEM_SUGGEST_LOCATION, 36661, 79)                   \
    X(USERSITEM_SUGGEST_SELECT_GROUP, 34155, 79)               \
    X(USERSITEM_SUGGEST_SYMBOLOGY_TEXT, 40413, 79)             \
    X(USERSITEM_SUGGEST_SYMBOLOGY, 34159, 79)                  \
    X(TOOLSSUGGEST_LIST, 36823, 80)                            \
    X(USERSITEM_SUGGEST_PREVIEW, 40673, 80)                    \
    X(USERSITEM_SUGGEST_ACCEPT, 34156, 80)                     \
    X(USERSITEM_SUGGEST_REJECT, 34157, 80)                     \
    X(USERSITEM_SUGGEST_UNDECIDED, 34158, 80)                  \
    X(DISCIPLINEDIALOG_LIST, 36811, 58)                        \
    X(USERSITEM_DISCIPLINES_FEATURE, 40169, 58)                \
    X(USERSITEM_DISCIPLINES_REPORTING, 40170, 58)              \
    X(USERSITEM_DISCIPLINES_NEW, 34486, 58)                    \
    X(USERSITEM_DISCIPLINES_DELETE, 34487, 58)                 \
    X(USERSITEM_DISCIPLINES_RENAME, 34489, 58)                 \
    X(USERSITEM_DISCIPLINES_SETTINGS, 34496, 58)               \
    X(USERSITEM_DISCIPLINES_HELP, 40400, 58)                   \
    X(USERSITEM_DISCIPLINES_MENU_PROMPT, 32808, 30598)         \
    X(USERSITEM_DISCIPLINE_CONFIG_FILE, 36756, 59)             \
    X(USERSITEM_DISCIPLINE_STORAGE_DATABASE, 40155, 59)        \
    X(USERSITEM_DISCIPLINE_STORAGE_NATIVE, 40156, 59)          \
    X(USERSITEM_DISCIPLINE_STORAGE_NATIVE_READONLY, 40157, 59) \
    X(USERSITEM_DISCIPLINE_FILE_DSN_LOCATION, 34456, 59)       \
    X(USERSITEM_DISCIPLINE_FEATURE_TABLES, 34457, 59)          \
    X(USERSITEM_DISCIPLINE_BORDER_FILE, 36366, 59)             \
    X(USERSITEM_DISCIPLINE_BORDER_MODEL, 38038, 59)            \
    X(USERSITEM_DISCIPLINE_MASTER_UNIT, 38041, 59)             \
    X(USERSITEM_DISCIPLINE_MASTER_LABEL, 36369, 59)            \
    X(USERSITEM_DISCIPLINE_SUB_UNIT, 38042, 59)                \
    X(USERSITEM_DISCIPLINE_SUB_LABEL, 36371, 59)               \
    X(USERSITEM_DISCIPLINE_BORDERS, 36812, 59)                 \
    X(USERSITEM_DISCIPLINE_UNITS, 36813, 59)                   \
    X(DISCIPLINEDIALOG_SAVE, 34454, 59)                        \
    X(DISCIPLINEDIALOG_DISCARD, 34455, 59)                     \
    X(USERSITEM_NEW_DISCIPLINE_COPY_FROM, 38130, 98)           \
    X(USERSITEM_UPDATE_LIST, 36832, 97)                        \
    X(USERSITEM_UPDATE_ALL, 34475, 97)                         \
    X(USERSITEM_UPDATE_NONE, 34476, 97)                        \
    X(USERSITEM_UPDATE_INVERT, 34477, 97)                      \
    X(USERSITEM_UPDATE_OK, 34473, 97)                          \
    X(USERSITEM_UPDATE_CANCEL, 34474, 97)                      \
    X(USERSITEM_CLIENT_DIR, 36437, 47)                         \
    X(USERSITEM_SERVER_DIR, 36439, 47)                         \
    X(USERSITEM_SERVER_VERSIONS, 38057, 47)                    \
    X(USERSITEM_CLIENT_VERSION, 36438, 47)                     \
    X(USERSITEM_CLIENT_VERSIONS, 38058, 47)                    \
    X(USERSITEM_CLIENT_VERSION_PICK, 34451, 47)                \
    X(USERSITEM_CLIENT_AUTO_UPDATE, 35586, 47)                 \
    X(USERSITEM_CLIENT_SERVER_UPDATES, 35587, 47)              \
    X(USERSITEM_CLIENT_AUTO_START, 35588, 47)                  \
    X(USERSITEM_CLIENT_COPY_LOCALLY, 35589, 47)                \
    X(USERSITEM_NEW_SERVER_VERSION, 36440, 90)                 \
    X(USERSITEM_NEW_CLIENT_VERSION, 36441, 91)

// Turns a table row into one constant: the row with 38040 and 20 becomes constexpr int
// USERSITEM_LOGIN_STANDARD = 38040. The dialog id is accepted but dropped, so the constant does
// not tell which dialog holds the item. That matters because an id may recur: 34454 is
// USERSITEM_ADMIN_CANCEL in dialog 23 and DISCIPLINEDIALOG_SAVE in dialog 59, so code that serves
// both has to check the dialog as well, and one switch cannot have both names as cases. The
// constants have internal linkage, so several source files can include this header.
#define USERSITEMIDS_CONSTANT(name, id, dialog) constexpr int name = id;
// Expands to one definition per row; the semicolons come from the helper macro, so none follows
// here. Names must be unique, as a repeated one would be a redefinition, and they land in the
// global scope of every file that includes this header. The table macro stays defined afterwards,
// so other code can expand it with its own X and use the dialog column too. In the table each row
// but the last needs its closing backslash, and a // comment inside it would swallow all the rows
// below, because lines are joined before comments are removed.
USERSITEMIDS_TABLE(USERSITEMIDS_CONSTANT)
#undef USERSITEMIDS_CONSTANT
