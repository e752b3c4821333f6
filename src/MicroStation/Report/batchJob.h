// batchJob: the unattended run of a report job after the automatic login.
#pragma once

// Reports (or, with gSettings.dialog.report.iCertify 1, certifies) the
// design-file list that the start-up job filled. 0 after the run; 0x8000
// when it could not start (no path, an empty list, no reporting right),
// which in non-graphical mode also asks the host to end with status 1.
int batch_runStartupJob(const char* jobPath);

// The certify command is certification's (certify.h).
#include "certify.h"
