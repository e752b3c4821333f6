// fteHooksPickers: the symbology pickers of the feature table editor and its
// option dialogs (built by fteHooks_buildV8SymbologyPickers, as the by-ranges dialogs of
// conform and drafting build theirs): combo boxes whose lists offer
// "ByLevel" beside the plain values and show in that entry what the
// feature's level has, following the level when it or the level table
// changes.
#pragma once
#include "msTypes.h"
#include "tlTypes.h"

class MSDialog;
struct RawItemHdr;
struct DgnModelRef;

// Brings the pickers of the open editor and of the open option dialog in
// step with a level of the model. With rebuild: the editor's level picker
// 38007 is refilled from the active model and its colour 38008, line-style
// 38010 and weight 38009 pickers from the model for the level; the option
// dialog's colour pickers 38008, 38123, 38019, 38014, 38022, 38025, fill
// colour 38011, line-style pickers 38010, 38024, 38021 and weight pickers
// 38009, 38023, 38026, 38020 likewise. Without rebuild, only the pickers
// whose value in symbologyDialog is by level (a colour or weight of -1, a
// "ByLevel" style) show the level's values in their ByLevel entry. 0;
// 0x8000 while neither the editor nor an option dialog is open.
int fteHooks_syncV8SymbologyByLevel(DgnModelRef* model, UInt32 levelId, bool rebuild);

// Brings one line-style picker in step with a level: when the level named
// exists in the model the list's "ByLevel" entry shows its style; when the
// style text (narrow, 64 bytes) is by level the first entry becomes current
// and the text becomes the level's style followed by "ByLevel". 0; 0x8000
// for a missing argument or list.
int fteHooks_synchLineStyleByLevel(RawItemHdr* rawItem, char* lineStyle, const char* levelName, DgnModelRef* model);

// Loads the colour pickers whose check is on (38008 in the editor; the fill,
// text override, hatch, terminator, extension-line and dimension-text
// colours in the option dialog) with the feature's colours; a colour that
// is no index, ByLevel or ByCell and that the picker cannot find makes the
// pickers be rebuilt for the feature's level and the colour loaded again.
void fteHooks_loadColourPickers(MSDialog* editor, MSDialog* options, DgnModelRef* model);

// Selects in a colour picker (38008, 38011, 38014, 38019, 38022, 38025,
// 38123) the feature's colour it stands for. 0; 0x8000 for another item or
// a colour the picker does not list. Loading (here and above) makes the
// colour the picker's value and its entry the chosen one, so the picker
// still shows it after the dialog synchronises its items.
int fteHooks_selectFeatureColour(RawItemHdr* combo, DgnModelRef* model);

// The item of the type (0: any type) with the id in the dialog or in one of
// its tab pages; null when there is none.
RawItemHdr* fteHooks_findItem(MSDialog* dialog, int itemType, int itemId);
