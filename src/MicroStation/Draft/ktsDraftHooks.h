// ktsDraftHooks: the dialog hook of the KTS tool settings and of the URD
// project dialogs.
#pragma once
#include "draftItemIds.h"

struct DialogItemMessage;
class MSDialog;

constexpr long KTSDRAFT_HOOK_URDTOOLS = 41262;
// The tool-settings items the hook acts on: the removal's mode radio
// buttons (modes 0 to 3), the street-light option buttons (pole, bracket,
// luminaire and their colours) and the text item of the type letter, named
// in draftItemIds.h (KTS_ITEM_*).

// Hook 41262, by message:
// - a button released on dialog 105's and 106's push buttons runs their
//   action (ktsDraftReport.h): browse 34502, select 34503, create the
//   project 34504, view 34505, create the report 34506;
// - a changed value: an option button of the tool settings takes the
//   chosen entry's value into its setting and the buttons are refilled
//   (draftCmd_toolSettingsChosen); the
//   text item restarts the current command; the radio buttons 40173 to
//   40176 start the removal in modes 0 to 3 (a login and the drafting
//   privilege required: refused with "Draft", nothing starts);
// - the pole option button's first focus refills the buttons;
// - an item going away is taken without action; every other message is
//   left to the host.
void ktsDraftHooks_urdTools(DialogItemMessage* message);

// The tool settings of the KTS commands: item lists of the plug-in's
// resources, loaded into the host's tool-settings window (dialog -79).
constexpr int KTS_TOOLS_STREETLIGHT = 10510;
constexpr int KTS_TOOLS_CELLWITHTYPE = 10511;
constexpr int KTS_TOOLS_REMOVEID = 10512;
// Shows the command's tool settings: a window that holds another tool's
// items is closed and the list's items are loaded into a new one titled
// with the command's name; the street light's option buttons are then
// filled (as the pole button's first focus does), the type letters
// offered, and the removal's radio button of iRemoveIDMode set. A window
// that already shows the list is kept. The window, or null when the list
// is not in the open resource files.
MSDialog* ktsDraftHooks_openToolSettings(int listId);
