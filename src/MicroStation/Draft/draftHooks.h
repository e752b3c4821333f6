// draftHooks: the hooks of the drafting dialogs (ids 400 to 429) and their
// items, which the host's dialog manager calls: the dialog itself, the
// pull-down menus of its menu bar, the feature list, the string filter and
// its history. They keep the current drafting dialog up to date, activate
// picked features (draft_callByFeature), adapt the layout when the window
// is resized or docked, and give back the torn-off group of a closed
// dialog.
#pragma once
#include <string>
#include <vector>

#include "draftTypes.h"
#include "msTypes.h"
#include "tlTypes.h"

struct DialogMessage;
struct DialogItemMessage;
class MSDialog;
class TreeModel;
class TreeNode;

void draftHooks_dialog(DialogMessage* message);
void draftHooks_pulldownButton(DialogItemMessage* message);
void draftHooks_listBox(DialogItemMessage* message);
void draftHooks_textHook(DialogItemMessage* message);
// The feature tree (57001): a root "Loaded Tables" over the loaded tables;
// the first level is filled at once, deeper levels when a node expands.
void draftHooks_tree(DialogItemMessage* message);
// Fills a node with the members of its feature (the root: the loaded
// tables) that the record's filters show; groups are filled on expansion.
void draftHooks_fillTreeNode(const DRAFT_DIALOG_SETTINGS* record, TreeModel* model, TreeNode* node);

// The two language texts (40409, 40410) and the toggles (35313, 37111) of
// the bilingual text dialog: a toggle switched off restarts the points;
// each change brings the dialog up to date.
void draftHooks_enterTextCombo(DialogItemMessage* message);
// The two language texts of the bilingual text dialog take their labels
// (_TRELVAMOND_BILINGUAL_TEXT_LANGUAGE_1 and _2, "French:" and "English:"
// when not set).
void draftHooks_labelLanguageTexts(MSDialog* dialog);

// The two-point line placement (drafting command 0x08020000): a data point
// stores the point; after the first "Define end point" is prompted, after
// the second the line is placed, "Define start point" prompted and the
// command restarted. A reset forgets the points; dynamics show the line
// from the first point to the cursor.
void draftHooks_lineDataPoint(const DPoint3d* point, int view);
void draftHooks_lineReset();
void draftHooks_lineDynamics(const DPoint3d* point, int view, int drawMode);

// The filter history file ("Draft_StringFilter_History.txt" in the
// dictionary cache folder of the standard and discipline logged in to);
// empty when there is no cache folder.
std::u16string draftHooks_historyFile();
// The entries written to the history file: the rows without the "-" and
// "Clear History" rows and without rows that begin another row.
std::vector<std::u16string> draftHooks_historyToKeep(const std::vector<std::u16string>& rows);
