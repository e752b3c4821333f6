// toolsLocate: the locate tools, which relate picked elements (or the
// selection set) to the loaded feature tables: identify the matching
// feature, add an element as a new feature, update the selected feature
// from an element, or start the find tools; and the pre-locate filters that
// limit what can be picked.
//
// The filters answer the host's pre-locate question for an element: neutral
// (TOOLSLOCATE_FILTER_NEUTRAL, the host decides) or rejected
// (TOOLSLOCATE_FILTER_REJECT, the element cannot be picked). An orphan cell
// is a cell header without a name.
#pragma once
#include "featureTypes.h"
#include "locate.h"
#include "msElement.h"

struct DgnModelRef;

constexpr int TOOLSLOCATE_FILTER_REJECT = 0;
constexpr int TOOLSLOCATE_FILTER_NEUTRAL = 1;
// The host's plain locate action; filters leave every other action alone.
constexpr int TOOLSLOCATE_ACTION_LOCATE = 0;

// The switches of the general filter: orphan cells may be picked; elements
// that cannot be selected (shared-cell definitions) may be picked.
void toolsLocate_setFilterSwitches(bool allowOrphanCells, bool anySelectable);
// The general filter: neutral for another action or no element; rejects an
// orphan cell unless allowed and, unless anySelectable, an element that
// cannot be selected; neutral otherwise.
int toolsLocate_generalFilter(int action, const MSElement* element, DgnModelRef* model);
// The cell filter: neutral for cells and shared cells that have a name;
// rejects orphan cells and every other type.
int toolsLocate_cellFilter(int action, const MSElement* element, DgnModelRef* model);

// dialog.feature.iLocateMode.
enum ToolsLocateMode
{
    TOOLSLOCATE_IDENTIFY = 0,
    TOOLSLOCATE_ADD = 1,
    TOOLSLOCATE_UPDATE = 2,
    TOOLSLOCATE_FIND = 3,
    TOOLSLOCATE_WATERMARK = 4,
};

// Drafting on identify: what makes an identified feature the active
// drafting feature and activates it (placing it, or changing the conform
// error); its result is the identify's. The drafting area registers it
// (draft.cpp, when the plug-in is loaded); without one nothing is activated
// and the identify gives 0.
typedef int (*ToolsLocate_DraftHook)(TLLIB_SYMBOLOGYFEATURE* feature);
void toolsLocate_setDraftHook(ToolsLocate_DraftHook hook);

// The function the locate commands call for each picked element.
void toolsLocate_setLocateFuncP(LOCATE_ElementFunc function);
LOCATE_ElementFunc toolsLocate_getLocateFuncP();
// Locked elements cannot be picked; the host's search mask becomes the
// types (a 0 ends the list early); the general filter is installed with
// its two switches.
void toolsLocate_setSearchType(const int32_t* types, int count, bool allowOrphanCells, bool anySelectable);
// The cell locate list (types 2, 35, 17, 7, 3, 4, 14, 12, 27, 16, 11, 15,
// 6, 33, 37) without 2 unless cells and without 35 unless sharedCells (the
// list keeps these changes) becomes the search mask; locked elements
// cannot be picked; unless noFilter the cell filter is installed.
void toolsLocate_setForCellSearch(bool cells, bool sharedCells, bool noFilter);
// Starts a modify command whose accept runs the locate function on the
// picked element (or the selection set, locate_acceptFunc) and locates
// again.
void toolsLocate_startLocateCommand(int prompt);
// What the watermark mode (TOOLSLOCATE_WATERMARK) shows for a picked cell:
// its watermark in the watermark dialog. The watermark's area registers it
// (watermarkDialog.cpp: watermarkRead_showDialog, when the plug-in is
// loaded); without one a pick shows nothing.
typedef int (*ToolsLocate_WatermarkViewer)(UInt32 filePos, DgnModelRef* model);
void toolsLocate_setWatermarkViewer(ToolsLocate_WatermarkViewer viewer);

// 0x03110100: the locate tool of dialog.feature.iLocateMode: identify (with
// a feature list, queues 0x03111b02), add (a locate command), watermark
// (a locate command over cells), else the find tools (0x03110500). A tool
// that needs a feature list falls back to the find mode without one. 0.
int toolsLocate_locate();
// 0x03111b02: identify the feature of picked elements (mode 0). 0.
int toolsLocate_identify();
// 0x03111b01: mode 1, then 0x03110100. 0.
int toolsLocate_add();
// 0x03111b03: mode 3 (the single-click hint once), then 0x03110100. 0.
int toolsLocate_find();
// The key-in handlers of 0x03110100, 0x03111b01, 0x03111b02 and 0x03111b03:
// toolsLocate_locate, _add, _identify and _find. 0.
int cmd_trelvamond_tools_locate(const TChar* unparsed);
int cmd_trelvamond_tools_locate_add(const TChar* unparsed);
int cmd_trelvamond_tools_locate_identify(const TChar* unparsed);
int cmd_trelvamond_tools_locate_find(const TChar* unparsed);

// The settings of a new feature built from an element: its symbology
// (sizes back at scale 1 when drawing scales are in use), the feature type
// of the element, the type's defaults and element-type mask.
void toolsLocate_settingsFromElement(TLLIB_SYMBOLOGYDIALOG* settings, MSElementDescr* descriptor, UInt64 elementId,
                                     DgnModelRef* model, const ELEMENT_SYMBOLOGY* symbology);
// The locate function of modes 0 to 2 for one element (tree: the loaded
// tables). Identify selects the matching feature's row and names it in the
// message centre ("The matching feature is hidden by the CAD
// administrator." when it cannot be shown); with drafting on identify
// (gSettings.iDraftOnIdentify) an interactive pick makes the feature the
// active drafting feature and activates it (draft_callByFeature, whose
// result is the result); add refuses an element that
// matches ("This element already matches feature:\n'%s'") and otherwise
// adds a feature built from the element under the selected one; update
// gives the selected feature the element's settings. 0, or 0x8000 when the
// tool must stop.
int toolsLocate_matchElement(TLLIB_SYMBOLOGYFEATURE* tree, UInt32 filePos, DgnModelRef* model, bool interactive);

// ---- picking one element for the editor ----
// What the select-one command calls with the picked element's symbology;
// its result's low byte is the command's.
typedef int (*TOOLSLOCATE_SelectOneFunc)(void* context, const ELEMENT_SYMBOLOGY* symbology, UInt32 filePos,
                                         DgnModelRef* model);
// Stores the callback and its context and starts a modify command (the
// prompt given) whose accept reads the picked element. True.
bool toolsLocate_selectOneElm(TOOLSLOCATE_SelectOneFunc callback, void* context, int prompt);
// The accept of that command: for a supported element that can be
// selected, its symbology goes to the callback; the default command
// starts. The callback's low byte; 0x8000 when it was not called.
int toolsLocate_selectOneElmAccept(UInt32 filePos, DgnModelRef* model);
// Read an element's tags, user-data attribute or item types into the
// settings of the feature being edited (prompt 27). 0.
int toolsLocate_readTags(TLLIB_SYMBOLOGYDIALOG* settings);
int toolsLocate_readUserDataAttribute(TLLIB_SYMBOLOGYDIALOG* settings);
int toolsLocate_readItemTypes(TLLIB_SYMBOLOGYDIALOG* settings);
// The readers' steps on a read symbology. Tags (only with
// _TRELVAMOND_CHECK_ATTACHED_TAGS): an untagged element gives "Element is
// not tagged" in the message centre and queues the editor's key-in
// 0x03102200; otherwise the tag count (operator "equal"), sets,
// definitions, symbology name and values whose switches are on. User data:
// the id when its switch is on; the bytes when theirs is: all of them with
// mode 0 below 255, else the first 255 with mode 2. Item types (only with
// _TRELVAMOND_CHECK_ITEMTYPES): the item-type text when the switch is on;
// an element without gives "Element has no Item Types" and queues
// 0x03102d05. The loaded tables take the change. 0; 0x8000 when nothing
// was read.
int toolsLocate_copyTags(TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology);
int toolsLocate_copyUserData(TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology);
int toolsLocate_copyItemTypes(TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology);
