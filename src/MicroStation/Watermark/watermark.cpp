// watermark: the update of all watermarks and the watermark key-ins (see
// the header).
#include "watermark.h"

#include "certify.h"
#include "generalLog.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlFileDialog.h"
#include "mdlModelRef.h"
#include "msTcb.h"
#include "watermarkRead.h"

namespace {
constexpr UInt32 TCB_CONTROL_WATERMARK_REDRAW = 1u << 22;   // the host wants its command after an update
constexpr UInt64 CMD_HOST_AFTER_WATERMARK_UPDATE = 0x06430200;

struct State
{
    bool inProgress = false;
    bool updateAllQueued = false;
};
State& state()
{
    static State s;
    return s;
}

const TChar* activeFileName(TChar (&name)[MAXFILELENGTH])
{
    name[0] = 0;
    mdlModelRef_getFileName(mdlModelRef_getActive(), name, MAXFILELENGTH);
    return name;
}
}  // namespace

bool certify_isInProgress() { return state().inProgress; }
void certify_setInProgress() { state().inProgress = true; }
void certify_clearInProgress() { state().inProgress = false; }

void watermark_blockWatermarkUpdateAll() { state().updateAllQueued = true; }
void watermark_unblockWatermarkUpdateAll() { state().updateAllQueued = false; }
bool watermark_checkWatermarkUpdateAllBlocked() { return state().updateAllQueued; }

int watermark_updateAll()
{
    generalLog_begin(u"Watermark update", 2);
    TChar file[MAXFILELENGTH];
    activeFileName(file);
    if (certify_isInProgress() || !gSettings.config.bWatermarksInstantInvalidate) {
        generalLog_write(true, 2, u"*** Finding valid watermark in '%s'...", file);
        watermarkRead_findValidWatermarks(mdlModelRef_getActive(), true);
        generalLog_write(true, 2, u"*** ...Found %d valid watermarks in '%s'", watermarkRead_activeCount(), file);
    }
    else {
        generalLog_write(true, 2, u"*** Starting Check file modified for '%s'...", file);
        certify_checkFileModified();
        generalLog_write(true, 2, u"*** ...Check file modified complete for '%s'", file);
    }
    watermark_unblockWatermarkUpdateAll();
    if (watermarkRead_activeCount() > 0 && tcb && (tcb->controlFlags & TCB_CONTROL_WATERMARK_REDRAW))
        mdlDialog_cmdNumberQueue(false, CMD_HOST_AFTER_WATERMARK_UPDATE, nullptr, CMDQUEUE_ALL_TASKS);
    generalLog_end(u"Watermark update", 2);
    return 0;
}

int cmd_trelvamond_watermark_unblockinvalidation(const TChar*)
{
    mainHooks_setBlockUpdateWatermarksFromHooks(0);
    return 0;
}

int cmd_trelvamond_watermark_updateall(const TChar*) { return watermark_updateAll(); }

int cmd_trelvamond_tools_findvalidwatermarks(const TChar*)
{
    watermarkRead_findValidWatermarks(mdlModelRef_getActive(), true);
    return 0;
}
