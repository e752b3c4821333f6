// dialogIds: the plug-in's dialog ids, one name each, with the title that
// the resource files (resources/*.rsc) give each dialog. Every module names
// a dialog by the constant here; the dialog-id test checks each row against
// the resources. Names are DIALOGID_ and the title's words, except where an
// area named the dialog first (its name is kept). The product library's
// message boxes (59000 to 59009) have their names in tlDialogMsgBox.h; the
// tool boxes (200 to 242, by privilege) and the drafting dialogs (from
// DRAFT_DIALOG_FIRST_ID, built at run time) are runs of ids their areas
// count through.
#pragma once

// X(name, dialog id, resource title).
#define DIALOGIDS_TABLE(X)                                                \
    X(FTEDIALOG_ID, 1, "Feature Table Editor")                            \
    X(FTEEDF_CELL_DIALOG_ID, 2, "Cell Options")                           \
    X(DIALOGID_TEXT_OPTIONS, 3, "Text Options")                           \
    X(DIALOGID_LINEAR_OPTIONS, 4, "Linear Options")                       \
    X(DIALOGID_SHAPE_OPTIONS, 5, "Shape Options")                         \
    X(FTEDIM_NOTE_DIALOG_ID, 6, "Note Options")                           \
    X(DIALOGID_3D_OBJECT_OPTIONS, 7, "3D Object Options")                 \
    X(DIALOGID_LINEAR_AND_SHAPES_OPTIONS, 8, "Linear and Shapes Options") \
    X(DIALOGID_ELEMENT_OPTIONS, 9, "Element Options")                     \
    X(FTECELL_HATCH_OPTIONS, 10, "Hatch Options")                         \
    X(DIALOGID_ANY_ELEMENT_OPTIONS, 11, "Any Element Options")            \
    X(DIALOGID_TEXT_STYLE_COMPONENTS, 15, "Components of Text Style")     \
    X(LOGINDIALOG_ID, 20, "Trelvamond Login")                             \
    X(USERSDIALOG_ID, 21, "User Manager")                                 \
    X(FTMDIALOG_ID, 22, "Feature Table Manager")                          \
    X(ADMINDIALOG_ID, 23, "Trelvamond Administration")                    \
    X(SETTINGS_SERVER_DIALOG_ID, 24, "Trelvamond Server Settings")        \
    X(ABOUT_DIALOG_ID, 27, "About Trelvamond")                            \
    X(CONFORMDIALOG_ID, 30, "Conform")                                    \
    X(TOOLSDIALOG_ID, 31, "Trelvamond Tools")                             \
    X(REPORTDIALOG_ID, 32, "Design Files")                                \
    X(DIALOGID_LEVEL_MAP, 33, "Level Map")                                \
    X(REPORTOPTS_DIALOG_ID, 34, "Report Options")                         \
    X(VIEWREP_DIALOG_ID, 36, "Viewing Report")                            \
    X(SCANAREA_DIALOG_ID, 38, "Scan Criteria")                            \
    X(TOOLSDRAWINGSCALE_DIALOG, 39, "Drawing Scale")                      \
    X(WATERMARKDIALOG_ID, 40, "Watermark")                                \
    X(DIALOGID_DISPLAY_TOOL, 46, "Display Features")                      \
    X(SERVERCONFIG_DIALOG_ID, 47, "Trelvamond Client Configuration")      \
    X(FTEDIM_DIALOG_ID, 48, "Dimension Options")                          \
    X(CONFORMCELLSETTINGS_DIALOG, 49, "Select Cell")                      \
    X(FTEDIALOG_SORT, 52, "Sort")                                         \
    X(FTESET_DIALOG_ID, 55, "Set Symbology")                              \
    X(SIGN_DIALOG_ID, 57, "Sign Drawing")                                 \
    X(DISCIPLINEDIALOG_MANAGER, 58, "Manage Disciplines")                 \
    X(DISCIPLINEDIALOG_SETTINGS, 59, "Discipline Settings")               \
    X(DIALOGID_FEATURE_TABLE_VERSION, 60, "Feature Table Version")        \
    X(SUBSTDIALOG_ID, 63, "Substitutions")                                \
    X(TOOLSFEATURE_DIALOG_ID, 64, "Select a Feature")                     \
    X(CONFORMBYRANGES_DIALOG, 65, "Conform By Ranges")                    \
    X(DIALOGID_TEXT_INPUT, 66, "Enter Text")                              \
    X(USERSDIALOG_PASSWORD_ID, 69, "Change Password")                     \
    X(DIALOGID_LEVEL_NAMES, 71, "Select Levels")                          \
    X(DIALOGID_COLOUR_RANGES, 72, "Select Colours")                       \
    X(DIALOGID_STYLE_RANGES, 73, "Select Line Styles")                    \
    X(DIALOGID_WEIGHT_RANGES, 74, "Select Weights")                       \
    X(DIALOGID_FEATURE_TABLES, 78, "Select Feature Tables")               \
    X(CONFORMADD_DIALOG_ID, 79, "Suggest New Feature")                    \
    X(TOOLSSUGGEST_DIALOG, 80, "Review Suggested Features")               \
    X(TOOLSMESSAGESDIALOG_ID, 81, "Trelvamond Messages")                  \
    X(TOOLSDIALOG_ELEMENTINFO_ID, 82, "Element Information")              \
    X(DRAFTTEXT_PREDEFINED_DIALOG_ID, 83, "Choose Text")                  \
    X(TOOLSDIALOG_REGEX_ID, 84, "Test Expression")                        \
    X(CONFORMPREVIEW_DIALOG, 85, "Conform Differences")                   \
    X(SETTINGS_SERVER_VERSION_DIALOG_ID, 90, "Upgrade Server Version")    \
    X(SETTINGS_CLIENT_VERSION_DIALOG_ID, 91, "Upgrade Client Version")    \
    X(HISTO_DIALOG_ID, 92, "Element Modification History")                \
    X(FTMSYNC_DIALOG, 93, "Synchronise Databases")                        \
    X(DRAFTCHOOSECELL_SCRATCH_DIALOG, 95, "Cell Picture")                 \
    X(CONFORMCHANGECRITERIA_DIALOG, 96, "Change Criteria")                \
    X(DISCIPLINESUPDATE_DIALOG_ID, 97, "Update Disciplines")              \
    X(DISCIPLINEDIALOG_NEW, 98, "New Discipline")                         \
    X(DRAFTCHOOSECELL_DIALOG_ID, 100, "Select Cell")                      \
    X(DRAFT_BYRANGES_DIALOG_ID, 101, "Draft By Ranges")                   \
    X(DRAFT_DROPDOWN_DIALOG_ID, 103, "Drop-down")                         \
    X(SQL_QUERIES_DIALOG_ID, 104, "SQL Queries")                          \
    X(KTS_DIALOG_NEW_PROJECT, 105, "New URD Project")                     \
    X(KTS_DIALOG_REPORT, 106, "URD Report")                               \
    X(FILEHOOKS_COLUMNS_DIALOG, 110, "Export CSV Columns")                \
    X(FILECSV_IMPORT_DIALOG, 111, "Preview of file")                      \
    X(FILEIMPORT_ODBC_DIALOG, 112, "Import Database Table")               \
    X(FILEHOOKS_GDM_DIALOG, 113, "GDM Import Options")                    \
    X(DIALOGID_EXPORT_OPTIONS, 114, "Export Options")                     \
    X(FILEHOOKS_DGNLIB_DIALOG, 115, "DGN Library Import")                 \
    X(FILEHOOKS_KEYWORDS_DIALOG, 116, "Feature Type Keywords")            \
    X(DIALOGID_IMPORT_RESULTS_LONG, 136, "Trelvamond")                    \
    X(DIALOGID_IMPORT_RESULTS_SHORT, 137, "Trelvamond")                   \
    X(WATERMARKTOOLBOX_ID, 250, "Watermarking")

// Each row becomes one constant: X(FTEDIALOG_ID, 1, "Feature Table Editor") turns into constexpr
// int FTEDIALOG_ID = 1. The title is dropped here, but the macro must still take it, because each
// row passes three arguments and the preprocessor rejects a mismatch. Namespace-scope constexpr
// variables have internal linkage, so several source files can include this header without
// duplicate definitions at link time. Two rows with the same name stop the build as a
// redefinition, whereas two rows with the same number still compile and give two names for one
// dialog, so check that a new id is free.
#define DIALOGIDS_CONSTANT(name, id, title) constexpr int name = id;
// The semicolon after each constant comes from DIALOGIDS_CONSTANT, so the rows carry no separators
// of their own. The whole table expands on this one line, so a compiler error caused by a bad row
// may be reported here instead of at the row. A row added at the end needs a backslash put on the
// row before it, otherwise the macro ends early and the new row is left outside it. Only the
// helper macro is undefined afterwards; DIALOGIDS_TABLE stays defined, so code that includes this
// header can expand the same rows with its own X, for example to pair ids with titles.
DIALOGIDS_TABLE(DIALOGIDS_CONSTANT)
#undef DIALOGIDS_CONSTANT
