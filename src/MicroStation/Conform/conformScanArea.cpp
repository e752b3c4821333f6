// conformScanArea: the scan-area window of a conform run.
#include "conformScanArea.h"

#include <cstring>
#include <ctime>
#include <string>

#include "clipBorder.h"
#include "comConfig.h"
#include "conform.h"
#include "conformDialog.h"
#include "dialog.h"
#include "mainSettings.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlLevelSelection.h"
#include "tlTChar.h"

#include "mdlFence.h"
#include "mdlLevelChooser.h"
#include "mdlLevelTable.h"
#include "msDialog.h"
#include "msWindow.h"

namespace {

// Size in bytes of the summary buffer, terminator included; the same constant goes to
// tlLevel_getUserSummaryString as its limit, so buffer and limit change together.
constexpr int SUMMARY_SIZE = 256;
constexpr size_t LEVELS_LIMIT = 767;  // characters of the stored level selection

// Text kept outside the settings: it is derived from the stored level selection and rebuilt by
// summariseLevels. Until that first runs it reads "<ALL>".
struct ScanAreaState
{
    char levelSummary[SUMMARY_SIZE] = "<ALL>";
};

// One instance for the life of the process, so pointers into its summary stay valid while the
// window opens and closes.
ScanAreaState& state()
{
    static ScanAreaState s;
    return s;
}

CONFORM_DIALOG_SETTINGS& settings() { return gSettings.dialog.conform; }

// The period's switches that decide the items.
struct PeriodView
{
    // The operator and mode settings count from zero here: orOperator holds for iOperator 0, and a
    // mode is a calendar date for mode 0.
    bool allow, date1, date2, orOperator, mode1IsDate, mode2IsDate;
};

// A period item: when it is shown and when it is enabled.
struct PeriodItem
{
    int type;
    int id;
    bool (*visible)(const PeriodView&);
    bool (*enabled)(const PeriodView&);
};

// Shown and enabled are separate tests. With allow and date1 on but date2 off, the operator button
// is visible yet disabled, while the items of the second date are hidden. With allow off and date1
// on, the first day, month and year stay visible but cannot be edited.
const PeriodItem PERIOD_ITEMS[] = {
    {DITEM_ToggleButton, SCANAREAITEM_PERIOD1, [](const PeriodView&) { return true; },
     [](const PeriodView& p) { return p.allow; }},
    {DITEM_ToggleButton, SCANAREAITEM_PERIOD2, [](const PeriodView& p) { return p.date1; },
     [](const PeriodView& p) { return p.allow && p.date1; }},
    {DITEM_PushButton, CONFORMITEM_NOW1, [](const PeriodView& p) { return p.date1; },
     [](const PeriodView& p) { return p.date1; }},
    {DITEM_PushButton, CONFORMITEM_NOW2, [](const PeriodView& p) { return p.date1; },
     [](const PeriodView& p) { return p.date1; }},
    {DITEM_GroupBox, CONFORMITEM_PERIOD_GROUP, [](const PeriodView&) { return true; },
     [](const PeriodView& p) { return p.date1; }},
    {DITEM_OptionButton, CONFORMITEM_SEGMENT1, [](const PeriodView&) { return true; },
     [](const PeriodView& p) { return p.allow && p.date1; }},
    {DITEM_OptionButton, CONFORMITEM_MODE1, [](const PeriodView& p) { return p.date1; },
     [](const PeriodView& p) { return p.allow && p.date1; }},
    {DITEM_OptionButton, CONFORMITEM_OPERATOR, [](const PeriodView& p) { return p.date1; },
     [](const PeriodView& p) { return p.allow && p.date1 && p.date2; }},
    {DITEM_OptionButton, CONFORMITEM_WHICHEVER,
     [](const PeriodView& p) { return p.allow && p.date1 && p.date2 && p.orOperator; },
     [](const PeriodView& p) { return p.allow && p.date1 && p.date2 && p.orOperator; }},
    {DITEM_Text, CONFORMITEM_DAY1, [](const PeriodView& p) { return p.date1; },
     [](const PeriodView& p) { return p.allow && p.date1 && p.mode1IsDate; }},
    {DITEM_OptionButton, CONFORMITEM_MONTH1, [](const PeriodView& p) { return p.date1; },
     [](const PeriodView& p) { return p.allow && p.date1 && p.mode1IsDate; }},
    {DITEM_Text, CONFORMITEM_YEAR1, [](const PeriodView& p) { return p.date1; },
     [](const PeriodView& p) { return p.allow && p.date1 && p.mode1IsDate; }},
    {DITEM_OptionButton, CONFORMITEM_SEGMENT2, [](const PeriodView& p) { return p.date1 && p.date2; },
     [](const PeriodView& p) { return p.allow && p.date1 && p.date2; }},
    {DITEM_OptionButton, CONFORMITEM_MODE2, [](const PeriodView& p) { return p.date1 && p.date2; },
     [](const PeriodView& p) { return p.allow && p.date1 && p.date2; }},
    {DITEM_Text, CONFORMITEM_DAY2, [](const PeriodView& p) { return p.date1 && p.date2; },
     [](const PeriodView& p) { return p.allow && p.date1 && p.date2 && p.mode2IsDate; }},
    {DITEM_OptionButton, CONFORMITEM_MONTH2, [](const PeriodView& p) { return p.date1 && p.date2; },
     [](const PeriodView& p) { return p.allow && p.date1 && p.date2 && p.mode2IsDate; }},
    {DITEM_Text, CONFORMITEM_YEAR2, [](const PeriodView& p) { return p.date1 && p.date2; },
     [](const PeriodView& p) { return p.allow && p.date1 && p.date2 && p.mode2IsDate; }},
};

// A kind of element that a configuration switch may take out of the scan.
struct LimitedKind
{
    // Pointers to members tie the scan switch, the configuration switch that permits it and the
    // toggle's item id together, so a further kind needs just one more row in LIMITED_KINDS.
    int32_t CONFORM_SCAN_TYPES::*scanType;
    uint8_t CONFIG_SETTINGS::*allowed;
    int toggle;
};

const LimitedKind LIMITED_KINDS[] = {
    {&CONFORM_SCAN_TYPES::iCells, &CONFIG_SETTINGS::bCheckCells, SCANAREAITEM_SCAN_CELLS},
    {&CONFORM_SCAN_TYPES::iText, &CONFIG_SETTINGS::bCheckText, SCANAREAITEM_SCAN_TEXT},
    {&CONFORM_SCAN_TYPES::iTags, &CONFIG_SETTINGS::bCheckTags, SCANAREAITEM_SCAN_TAGS},
    {&CONFORM_SCAN_TYPES::iSolid, &CONFIG_SETTINGS::bCheck3dObjects, SCANAREAITEM_SCAN_SOLIDS},
};

// Runs with a null dialog too: the settings are corrected either way and the item calls are
// skipped.
void limitKinds(MSDialog* dialog)
{
    for (const LimitedKind& kind : LIMITED_KINDS) {
        bool allowed = gSettings.config.*kind.allowed != 0;
        // The change goes one way. A kind that is not allowed is cleared, but allowing it again
        // leaves the switch at 0 until something else sets it.
        if (!allowed)
            settings().scanType.*kind.scanType = 0;
        if (dialog)
            tlDialog_itemEnable(dialog, kind.toggle, DITEM_ToggleButton, allowed);
    }
    if (dialog)
        tlDialog_itemEnable(dialog, SCANAREAITEM_FIX_RANGES, DITEM_OptionButton, settings().scanType.iAllowRanges != 0);
}

// The scan-border description: "<Disabled>", or what the border search
// says while no fence limits the scan.
void describeScanBorders(MSDialog* dialog)
{
    char* description = gSettings.scanBorderDescription;
    // Written first, so the text holds when no plot shape is configured or a fence is in force; a
    // search replaces it below.
    std::strcpy(description, "<Disabled>");
    const CONFIG_SETTINGS& config = gSettings.config;
    // Both conditions are needed: a defined fence that the run does not clip to leaves the border
    // search on.
    bool fenceInForce = settings().iClipFence && mdlFence_isDefined();
    bool found = false;
    if (config.heap.pBorderSheetsPlotShape && config.heap.pBorderSheetsPlotShape[0] && !fenceInForce) {
        // Zeroed before the search because the array is handed to clipBorder_freeClipArray whether
        // or not the search succeeds.
        ZOR_Clip_Array_Struct clips{};
        TChar status[CLIPBORDER_STATUS_SIZE] = {};
        found = clipBorder_findAll(&clips, tlDgnFile_getActiveModel(), config.heap.pBorderSheetsPlotShape,
                                   config.lists.pBorderSheets, config.bBorderSheetsPlotShapeExists != 0, status,
                                   CLIPBORDER_STATUS_SIZE) == TLLIB_SUCCESS;
        // The clips themselves are not kept; what goes on from here is the status text and whether
        // the search succeeded, which enables the show-border button.
        clipBorder_freeClipArray(&clips);
        // The settings' description holds 256 bytes: a longer status is cut
        // at its last whole character.
        tlConv_toNarrowN(description, sizeof(gSettings.scanBorderDescription), status);
    }
    if (dialog) {
        tlDialog_itemEnable(dialog, SCANAREAITEM_SHOW_BORDER, DITEM_PushButton, found);
        tlDialog_itemEnable(dialog, REPORTITEM_DEFAULT_SCALE, DITEM_Text, gSettings.UseScale != 0);
        // No item of the resources carries 36257.
        tlDialog_itemEnable(dialog, 36257, DITEM_Text, settings().iRestrictSort != 0);
    }
}

void showPeriodItems(MSDialog* dialog)
{
    const SCAN_PERIOD_SETTINGS& period = settings().period;
    // The settings are reduced to plain switches once, so all the rows of the table judge the same
    // state.
    PeriodView view{period.bAllow != 0,    period.bActiveDate1 != 0, period.bActiveDate2 != 0,
                    period.iOperator == 0, period.iMode1 == 0,       period.iMode2 == 0};
    for (const PeriodItem& item : PERIOD_ITEMS) {
        tlDialog_itemVisible(dialog, item.id, item.type, item.visible(view));
        tlDialog_itemEnable(dialog, item.id, item.type, item.enabled(view));
    }
}

// The first date as a calendar date: days and months beyond their end roll
// over; a date that cannot be made becomes today.
void normaliseFirstDate()
{
    SCAN_PERIOD_SETTINGS& period = settings().period;
    // A first date that is switched off is left alone, and so is one whose mode is not a date
    // while the period is allowed. With the period not allowed, the mode is not looked at.
    if (!period.bActiveDate1 || (period.bAllow && period.iMode1 != 0))
        return;
    PERIOD_DATE& date = period.date1;
    std::tm when{};
    // std::tm counts years from 1900 and months from 0. The 31st of April goes in as month 3, day
    // 31; mktime turns it into month 4, day 1, which is written back as the 1st of May.
    when.tm_year = date.iYear - 1900;
    when.tm_mon = date.iMonth - 1;
    when.tm_mday = date.iDay;
    when.tm_hour = date.iHour;
    when.tm_min = date.iMin;
    when.tm_sec = date.iSec;
    // A negative value lets the C library decide whether daylight saving applies; a fixed 0 or 1
    // could shift the hour and, near midnight, the day.
    when.tm_isdst = -1;
    if (std::mktime(&when) == static_cast<std::time_t>(-1)) {
        std::time_t now = std::time(nullptr);
        when = *std::localtime(&now);
    }
    // The calendar day alone is written back; hour, minute and second in the settings keep their
    // values, also when today replaces the date.
    date.iYear = when.tm_year + 1900;
    date.iMonth = when.tm_mon + 1;
    date.iDay = when.tm_mday;
}

void summariseLevels()
{
    DgnModelRef* model = tlDgnFile_getActiveModel();
    const char* selection = settings().cLevelDescrA;
    std::u16string wide = tlConv_fromNarrow(selection);
    int codes = 0, names = 0;
    // The check is used for its two counts, level codes and level names; their sum is the number
    // of selected levels in the summary. Without an active model the total is 0.
    tlLevel_checkLevelListString(wide.c_str(), model, &codes, nullptr, &names, false, false, nullptr, 0);
    int total = model ? mdlLevelTable_getLevelCount(model) : 0;
    tlLevel_getUserSummaryString(state().levelSummary, selection, SUMMARY_SIZE, codes + names, total);
}

}  // namespace

// Order matters at the end: the first date is normalised and the period validated before the items
// are synchronised, so the window shows the corrected values.
int conformDialog_updateScanAreaItems(MSDialog* dialog)
{
    limitKinds(dialog);
    describeScanBorders(dialog);
    if (dialog)
        showPeriodItems(dialog);
    normaliseFirstDate();
    comConfig_validateScanPeriod(&settings().period, tlDgnFile_getActiveModel(), nullptr);
    if (dialog)
        mdlDialog_itemsSynch(dialog);
    return 0;
}

// Points into the module's own buffer: a later change of the levels rewrites the text under
// whoever still holds the pointer.
const char* conformScanArea_levelSummary() { return state().levelSummary; }

void conformScanArea_setLevels(const TChar* levels)
{
    char* stored = settings().cLevelDescrA;
    // A null list is taken as an empty one.
    std::u16string text = levels ? levels : u"";
    text = tlConv_cutAt(text, LEVELS_LIMIT);
    // The field holds LEVELS_LIMIT bytes and the terminator: a longer list is
    // cut at its last whole character.
    tlConv_toNarrowN(stored, LEVELS_LIMIT + 1, text.c_str());

    // Must follow the store, because the summary is read back from the stored, possibly shortened,
    // selection.
    summariseLevels();
}

int conformScanArea_applyDefaultLevelMode(DgnModelRef* model)
{
    // One character more than the limit passed on, which leaves room for the terminator.
    TChar levels[LEVELS_LIMIT + 1] = {};
    std::u16string current = tlConv_fromNarrow(settings().cLevelDescrA);
    int status = dialog_levelStringSetByMode(model, levels, settings().iDefaultLevelMode, current.c_str(),
                                             static_cast<int>(LEVELS_LIMIT), nullptr, nullptr);
    if (status == TLLIB_SUCCESS)
        conformScanArea_setLevels(levels);
    return status;
}

void conformScanAreaHooks_items(DialogItemMessage* message)
{
    // The options hook goes first, so that the setting behind the item can be brought up to date
    // before it is read here.
    conformHooks_options(message);
    RawItemHdr* raw = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    if (!raw || message->messageType != DITEM_MESSAGE_STATECHANGED)
        return;
    if (raw->id == SCANAREAITEM_DEFAULT_LEVELS) {
        conformScanArea_applyDefaultLevelMode(tlDgnFile_getActiveModel());
        // Follows the rebuild so that the initialising finds the new selection; it runs even when
        // the rebuild failed and the old selection stands.
        conform_initialise(gSettings.cLoadedTablesP);
    }
    conformDialog_updateScanAreaItems(message->db);
    message->msgUnderstood = true;
}

int cmd_trelvamond_conform_scanarea(const TChar*)
{
    MSDialog* dialog = tlDialog_find(SCANAREA_DIALOG_ID);
    if (dialog)
        mdlWindow_toFront(dialog);
    else
        dialog = mdlDialog_open(nullptr, SCANAREA_DIALOG_ID);
    // A null dialog, should the window not open, is accepted here and still brings the settings in
    // line.
    conformDialog_updateScanAreaItems(dialog);
    return 0;
}

int cmd_trelvamond_conform_levels(const TChar*)
{
    const char* seed = settings().cLevelDescrA;
    std::u16string wideSeed = tlConv_fromNarrow(seed);
    WString chosen;
    if (mdlLevelChooser_pickLevels(&chosen, wideSeed.c_str(), tlDgnFile_getActiveModel(), u"Conform Levels") != SUCCESS)
        return 0;
    // Stored before the initialising below, which would otherwise work from the previous
    // selection.
    conformScanArea_setLevels(chosen.c_str());
    conform_initialise(gSettings.cLoadedTablesP);
    if (MSDialog* dialog = tlDialog_find(SCANAREA_DIALOG_ID))
        mdlDialog_itemsSynch(dialog);
    return 0;
}
