// tools: shared values of the element tools.
#pragma once
#include <string>

#include "tlTypes.h"

struct DgnModelRef;
class MSDialog;

// True when the user may edit features: the logged-in user's profile holds
// the modify-standard privilege and the feature table editor is not
// read-only (featureTable_editorOpenedReadOnly, which the editor registers).
bool tools_allowFeatureEdit();

// The report viewer as the tools and the conform find reach it: the viewer
// dialog with its list box while it is open (else null) and the refresh of
// its layout and menu marks. The report's area registers it (viewRep.cpp,
// when the plug-in is loaded); without one the viewer counts as closed.
struct Tools_ReportViewer
{
    MSDialog* (*find)();
    int (*update)(MSDialog* viewer);
};
void tools_setReportViewer(const Tools_ReportViewer* viewer);
// True while the registered report viewer is open.
bool tools_reportViewerOpen();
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

// ---- the conform run's presentation ----------------------------------------------
// A tool that starts ends the conform run's presentation of an error first:
// its hide mode, the display of the error and its selection (kept when
// clearSelection is false), as the run's own stop does. The Conform area,
// above this one, registers that stop (conform_stop) when the plug-in is
// loaded; without one nothing is stopped.
typedef void (*Tools_PresentationStop)(bool clearSelection);
void tools_setPresentationStop(Tools_PresentationStop stop);
void tools_stopPresentation(bool clearSelection = true);
