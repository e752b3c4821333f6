// toolsFind: the find tools, which walk the elements of the active model
// that match the feature selected in a feature list, one at a time, and
// present each like a conform error.
#pragma once
#include "tlTypes.h"

class MSDialog;

// The find tools start: the single-click hint once; with a feature list
// open (or the report viewer closed) a primitive command whose reset stops
// the conform presentation and returns to the default command; otherwise
// the presentation stops and the default command starts. 0.
int toolsFind_initialise();
// 0x03110500: toolsFind_initialise. 0.
int cmd_trelvamond_tools_find(const TChar* unparsed);
// 0x03110600: finds from the start of the active model. Unless the prompt
// is switched off (dialog.prompts.disabled.iDisplayConformingElms),
// elements that also match another loaded feature are passed over
// (dialog.viewReport.biDontShowConformingElms on). 0 found; 0x8000 not.
int cmd_trelvamond_tools_findfirst(const TChar* unparsed);
// 0x03110700: finds from the conform resume position. 0 found; 0x8000 not.
int cmd_trelvamond_tools_findnext(const TChar* unparsed);
// The dialog that started the find: the one remembered now when it is
// still open, else the one remembered before.
MSDialog* toolsFind_rememberDialog(MSDialog* dialog);
