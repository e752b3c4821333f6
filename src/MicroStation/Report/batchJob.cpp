// batchJob: the unattended run of a report job after the automatic login.
#include "batchJob.h"

#include "errorMsg.h"
#include "loginCommands.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlStringList.h"
#include "mdlSystemTask.h"
#include "repFile.h"
#include "reportRun.h"
#include "tlTypes.h"
#include "usersTypes.h"

namespace {
// An unattended run that cannot start ends the batch session with status 1,
// so that a scheduler sees the failure.
int cannotStart()
{
    if (gSettings.iNonGraphical)
        mdlSystem_exit(1);
    return TLLIB_ERROR;
}
}  // namespace

int batch_runStartupJob(const char* jobPath)
{
    if (!jobPath)
        return cannotStart();
    // The conform run's current error does not carry over into the run.
    gSettings.errorFilePos = 0;
    gSettings.errorElementId = 0;
    gSettings.lastErrorElementId = 0;
    gSettings.resumeFilePos = 0;
    StringList* list = gSettings.DesignFileList;
    if (!list || mdlStringList_size(list) == 0) {
        errorMsg_logInfo(u"ERROR: No design files to report on.");
        return cannotStart();
    }
    if (!(gSettings.userProfile.privileges & USERPRIV_REPORTING)) {
        errorMsg_noPrivilege(u"Reporting");
        return cannotStart();
    }
    if (gSettings.dialog.report.iCertify == 1) {
        errorMsg_logInfo(u"<<< Begin batch certify >>>");
        certify_cmd(false);
        errorMsg_logInfo(u"<<< End batch certify >>>");
    } else {
        errorMsg_logInfo(u"<<< Begin batch report >>>");
        report_generate(false);
        errorMsg_logInfo(u"<<< End batch report >>>");
    }
    return TLLIB_SUCCESS;
}

// A batch run's automatic login goes on with its start-up job through
// these, registered when the plug-in is loaded.
namespace {
const LoginCommands_StartupJobs startupJobs = {batch_runStartupJob, repFile_executeKeyinFile};
[[maybe_unused]] const bool startupJobsRegistered = (loginCommands_setStartupJobs(&startupJobs), true);
}  // namespace
