// reportCmd: the key-ins of the report group that act on the report
// generator dialog and its menus: opening the dialog, the certification
// key-in, report job files, the options and SQL query dialogs, the twelve
// prompt switches and the clip flag of the report menu, and the tools
// group's watermark verification. Each answers 0 unless said.
#pragma once
#include "tlTypes.h"

// Opens the generator dialog (0x03160000): after a login, with the
// Reporting right ("Create Reports" otherwise) and loaded feature tables,
// titled "Design Files: Report", at its remembered size and tab page.
int cmd_trelvamond_report(const TChar* unparsed);
// certify_cmd, silent for the argument "SILENT" (0x03160300).
int cmd_trelvamond_report_certify(const TChar* unparsed);
// repFile_openReportJob / repFile_saveReportJob with the argument (null
// when empty: asked for) (0x03160501, 0x03160503).
int cmd_trelvamond_report_file_open(const TChar* unparsed);
int cmd_trelvamond_report_file_saveas(const TChar* unparsed);
// Brings the SQL queries dialog 104 (the nine report.sqlQuery fields) to the
// front, or opens it (0x0316050e).
int cmd_trelvamond_report_file_sqlqueries(const TChar* unparsed);
// The report options dialog 34 (0x03160605), opened or brought up to date,
// its scan-area items (the default scale) set as the scan area stands. 0.
int cmd_trelvamond_report_edit_options(const TChar* unparsed);
// Inverts the report menu's clip flag and refreshes the dialog (0x03160801).
int reportCmd_toggleClipFlag(const TChar* unparsed);
// The watermark verification of the active design (0x03110e00).
int cmd_trelvamond_tools_verifywatermark(const TChar* unparsed);

// The prompt key-ins 0x03160701 to 0x0316070c: each inverts its flag of
// gSettings.dialog.prompts.disabled and refreshes the dialog (the table is
// reportDialog_promptKeyins).
int cmd_trelvamond_report_prompt_continue(const TChar* unparsed);
int cmd_trelvamond_report_prompt_overwritewms(const TChar* unparsed);
int cmd_trelvamond_report_prompt_overwritereport(const TChar* unparsed);
int cmd_trelvamond_report_prompt_multimarkers(const TChar* unparsed);
int cmd_trelvamond_report_prompt_multiwms(const TChar* unparsed);
int cmd_trelvamond_report_prompt_differingwmsettings(const TChar* unparsed);
int cmd_trelvamond_report_prompt_differingfeaturetables(const TChar* unparsed);
int cmd_trelvamond_report_prompt_georeferences(const TChar* unparsed);
int cmd_trelvamond_report_prompt_differingrefnestlevel(const TChar* unparsed);
int cmd_trelvamond_report_prompt_maxloggable(const TChar* unparsed);
int cmd_trelvamond_report_prompt_reflimitexceeded(const TChar* unparsed);
int cmd_trelvamond_report_prompt_scanperioddefined(const TChar* unparsed);
