// tools: shared values of the element tools.
#pragma once
#include <string>

#include "tlTypes.h"

struct DgnModelRef;
struct ConformFindReportRow;
class MSDialog;

// True when the user may edit features: the logged-in user's profile holds
// the modify-standard privilege and the feature table editor is not
// read-only (featureTable_editorOpenedReadOnly, which the editor registers).
bool tools_allowFeatureEdit();

// The report viewer as the tools and the conform find reach it: the viewer
// dialog with its list box while it is open (else null), the refresh of
// its layout and menu marks, and the row a find starts from. The report's
// area registers it (viewRep.cpp, when the plug-in is loaded); without one
// the viewer counts as closed.
struct Tools_ReportViewer
{
    MSDialog* (*find)();
    int (*update)(MSDialog* viewer);
    int dialogId;  // the viewer's dialog
    // The selected row (else the row under the last click) as the find
    // reads it (viewRep_getFindRow); what the record points into stays
    // valid until the next call. 0; 0x8000 when there is no row to read.
    int (*findRow)(ConformFindReportRow* out);
};
void tools_setReportViewer(const Tools_ReportViewer* viewer);
// True while the registered report viewer is open.
bool tools_reportViewerOpen();
// True when the dialog is the registered report viewer's.
bool tools_isReportViewer(const MSDialog* dialog);
// The registered viewer's row for the find; 0x8000 without a viewer.
int tools_getReportFindRow(ConformFindReportRow* out);
// Refreshes the registered report viewer's layout and menu marks when it is
// open; nothing otherwise.
void tools_updateReportViewer();

// Prepares a crash report for the product's support, for other
// applications (nothing in the plug-in calls it): the TRELVAMOND_* and
// _TRELVAMOND_* configuration variables in a temporary .cfg file, attached
// to a mail "Trelvamond crash report" whose body names the computer, the
// CAD platform, its version, the operating system and the reason (may be
// null). The body is first shown in box -120. Secrets never leave the
// machine: the values of PWD= and Password= items and the password of a
// user:password@ address are replaced by "*****" in the file and the body.
// The mail goes to the outbox through the mail service; when that fails
// the user still has the body from the box. 0, or 0x8000 when the mail
// could not be prepared.
int tools_generateCrashReportEmail(const TChar* reason);
// The text with its secrets masked as above.
std::string tools_maskSecrets(const std::string& text);

// The expression test on a pattern and a text at the wildcard level of
// WildcardMode: below 4 the whole text is matched with wildcards (case
// ignored); from 4 the pattern is a Perl-compatible expression searched in
// the text. Result becomes "Pass" on a match, else the expression's compile
// error when there is one, else "Fail". True on a match.
bool tools_matchRegexText(const TChar* pattern, const TChar* text);

// ---- the conform run as the tools reach it ---------------------------------------
// The find tools and the element-information dialog present the elements
// they find as the conform run presents an error; a tool that starts ends
// that presentation first (its hide mode, the display of the error and its
// selection, kept when clearSelection is false); the find pass shows its
// progress in the conform dialog's information text; the shared filter
// items have the conform dialog list its candidates again when its filter
// changed. The Conform area, above this one, registers these when the
// plug-in is loaded (conform.cpp); without them nothing is shown or
// stopped.
struct Tools_ConformRun
{
    void (*stop)(bool clearSelection);  // conform_stop
    // conform_presentElement: the element with the current error's
    // symbology and the conform dialog's display settings, flashing while
    // the dialog keepAliveDialogId is open.
    int (*present)(UInt64 elementId, DgnModelRef* model, UInt32 headerFilePos, int keepAliveDialogId);
    void (*showText)(const TChar* text);  // the conform dialog's information text
    void (*refreshCandidates)();          // the candidate list and the dialog again
};
void tools_setConformRun(const Tools_ConformRun* run);
// Each calls the registered run's function of that name; nothing without
// a registered run.
void tools_stopPresentation(bool clearSelection = true);
void tools_presentElement(UInt64 elementId, DgnModelRef* model, UInt32 headerFilePos, int keepAliveDialogId);
void tools_showConformText(const TChar* text);
void tools_refreshConformCandidates();
