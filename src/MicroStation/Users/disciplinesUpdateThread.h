// disciplinesUpdateThread: the discipline update's run. A worker thread
// asks the standards web server for its list while a host timer polls for
// the result; the offer is dialog 97; the chosen disciplines are downloaded
// and unpacked under the host's track bar.
//
// Ownership and threads: one progress record, written by the host thread
// before the worker starts; the worker writes only the success flag, the
// error text and, last, the done flag (release), which the timer reads
// (acquire) before the success flag. The worker never outlives the
// plug-in: disciplines_updateShutdown (unload) sets the cancel flag that the
// transfer obeys and joins it; the manager is freed only after the join.
#pragma once
#include <string>

#include "dialogIds.h"
#include "mdlTrackBar.h"
#include "tlTypes.h"

struct DialogItemMessage;

constexpr int DISCIPLINESUPDATE_HOOK = 41258;
constexpr int DISCIPLINESUPDATE_ICON_UNCHECKED = 39209;
constexpr int DISCIPLINESUPDATE_ICON_CHECKED = 39210;

// Starts the check (URL and proxy setting): the cache folder, the proxy
// ("Invalid proxy string" when it does not parse), the polling timer of 3
// ticks and the worker. True when the worker was started.
bool disciplines_updateHttpStart(const TChar* url, const TChar* proxy);
// The worker's body: requests the URL of the check into its target file,
// then publishes success or the error text and sets done (release order,
// after those writes). 0.
int disciplines_updateThread();
// The timer's callback (every 3 ticks): gives up after 50 polls, opens the
// offer when the worker succeeded.
void disciplines_updateTimer(void* argument, int timer);
// Reads available.xml, offers it in dialog 97 and installs the choice.
// False always.
bool disciplines_updateOpenDialog(const std::u16string& availableFile);
// One discipline of the installation (the track bar's step); true when the
// installation is finished.
bool disciplines_updateInstallStep();
// The track bar's Cancel: "User canceled." and the report.
void disciplines_updateCancel();
// Stops the track bar and reports what was installed and what failed.
void disciplines_updateFinish(TrackBarControl* control, void* userData);
// Unpacks the archive into the folder, confined to it. True only when the
// archive's contents were put in place.
bool disciplines_updateUnzip(const std::u16string& zipFile, const std::u16string& destination);
// Hook 41258: dialog 97's items.
void disciplineUpdateHooks_dialog(DialogItemMessage* message);

// At unload: cancels and joins a running worker, frees the manager and
// libcurl.
void disciplines_updateShutdown();

// ---- test harness --------------------------------------------------------------------
// Waits for the worker to end (it is then joined by the next poll).
void disciplinesUpdateHarness_waitForWorker();
// Whether a worker thread exists (running or not yet joined).
bool disciplinesUpdateHarness_hasWorker();
