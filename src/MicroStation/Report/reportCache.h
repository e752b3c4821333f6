// reportCache: the report cache file "<report name>.report.xml" in the cache
// folder of the report source, with the row states of the error list, the
// error summary and the feature summary. Nothing reads it back.
//
// Layout: root "Report_Cache" with "ReportName", "DatabaseName", "UserName"
// and "ReportCreated" (seconds since 1970); children "ErrorList",
// "ErrorSummary" and "FeatureSummary", each with "RowsConformed",
// "RowsDropped" and "RowsDeleted" (row numbers in the host's text of a bit
// mask).
#pragma once
#include "tlTypes.h"

// Makes a new cache file (an old one is deleted), sets the four cache times
// to its creation time, makes the nine row-state masks anew and clears the
// model-modified flag. The save's status; 0x8000 when the path or the
// document cannot be made.
int reportCache_create(const TChar* reportName, const TChar* databaseName, const TChar* userName);
// Writes the masks into the cache file and frees them: 0; 0x8000 when there
// is no cache file; the load status when it does not load.
int reportCache_destroy(const TChar* reportName, const TChar* databaseName, const TChar* userName);
