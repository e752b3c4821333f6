// reportRun: the report run - the checks before the walk (privilege, scan
// period, watermark privilege, output folders, an open view, custom
// commands, the report name), the report's documents and tables, the walk,
// the totals box, the information row and the index, and the end every run
// reaches (documents exported, report files written, switches restored).
// A certification run is a report run with report.iCertify and the
// watermark report on. Texts are wide.
#pragma once
#include <string>

#include "batch.h"
#include "scanTypes.h"
#include "tlTypes.h"

// Key-in TRELVAMOND REPORT GENERATE (0x03160100): report_generate, silent
// when the argument is "SILENT" (without case). 0.
int cmd_trelvamond_report_generate(const TChar* unparsed);
// Applies the watermark settings of the report options and runs the
// report. 0.
int report_generate(bool silent);
// The run; silent asks none of the questions that have a silent form and
// shows no totals box.
void batch_report_generate(bool silent);
// Writes the errors and passed counts into the run's information row and
// updates the report index. The last statement's status (0x8000 in native
// storage).
int report_updateInfoTable(const TChar* reportName, const TChar* userReportName, const TChar* actionDate,
                           const TChar* userName, int errors, int passed);
// The totals text of a walk (at most 511 characters), as the totals box
// shows it; elapsed in whole seconds.
std::u16string reportRun_totalsText(const BatchTotals& totals, const ScanStats& stats, long elapsed);
// The average conformance: passed x 100 / (errors + passed), truncated;
// 100 for a walk without elements.
int reportRun_averageConformance(long long errors, long long passed);
