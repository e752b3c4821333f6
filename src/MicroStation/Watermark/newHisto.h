// newHisto: the modification-date chart of dialog 92: when the elements of
// the active model (or every model of the file, and their references) were
// last modified, as bars per time interval or a cumulative curve, with the
// file's dates, the scan period's bounds, elements dated before 2000 in red
// and the placing and invalidation of up to 8 watermarks; and the selection
// of the elements modified inside or outside the scan period.
//
// The element-time array (sorted by time) and the watermark marks are this
// module's state: built when the chart opens or draws without them, freed by
// newHisto_releaseAll.
#pragma once
#include <string>
#include <vector>

#include "dialogIds.h"
#include "tlTypes.h"
#include "watermarkItemIds.h"

struct MSDialog;
struct DialogMessage;
struct DialogItemMessage;

constexpr int HISTO_MIN_WIDTH = 462;  // dialog units
constexpr int HISTO_MIN_HEIGHT = 384;
constexpr int HISTO_LARGE_DATASET = 500000;
constexpr int HISTO_MAX_WATERMARKS = 8;

// One element's modification time (seconds since 1970) and position.
struct HistoElementTime
{
    UInt32 time;
    UInt32 filePos;
};
// A marked watermark: its record's index in the array and its cell.
struct HistoWatermarkMark
{
    int index;
    UInt32 filePos;
};

// The time scale for the first and last time and the stored level (1 to 14):
// the first row of the scale table that holds gives the level, the label
// format and the intervals.
struct HistoTimeScale
{
    int level;
    int labelFormat;
    int majorCount;
    UInt32 majorSeconds;
    double minorPerMajor;
    UInt32 start;  // the first time truncated to whole major intervals
    int minorCount;
    UInt32 minorSeconds;
};
HistoTimeScale newHisto_timeScale(UInt32 first, UInt32 last, int storedLevel);

// The count scale for the largest value: level 0 to 11, ticks and step; the
// axis runs from 0 to ticks x step.
struct HistoCountScale
{
    int level;
    int ticks;
    int step;
};
HistoCountScale newHisto_countScale(int maximum);

// A major tick's label for the format: one or two lines joined by "\n",
// "Invalid Date" for an unknown format.
std::u16string newHisto_labelText(int format, UInt32 time);

// Collects the element times (with the settings' all-models and references
// switches) and sorts them; above 500,000 times the large-dataset question
// comes first (box -113): Cancel leaves the array empty. 0, or 0x8000 when
// cancelled.
int newHisto_collect();
const std::vector<HistoElementTime>& newHisto_times();
const std::vector<HistoWatermarkMark>& newHisto_watermarks();

// Opens dialog 92 with the chart: collects, sets the draw switch, fills the
// texts. 0.
int newHisto_showDialog(int* chartType, int* timeLevel, int* labelFormat, int* countLevel);
// Draws the chart into the dialog's item 40668; 0, or 0x8000 without a
// dialog or the item.
int newHisto_draw(MSDialog* dialog, int chartType, int* timeLevel, int* labelFormat, bool allModels);
// Refreshes the file dates, the first and last element dates, the count of
// elements dated before 2000 and the total.
void histo_dialogUpdate(MSDialog* dialog);
// Selects (or deselects) the active model's graphic elements modified inside
// (or outside) the scan period; after more than 22 seconds it asks once
// whether to go on. 0, or 0x8000 when no scan period is on.
int newHisto_selectWithinScanPeriod(bool select, bool inside);
// 0 clears the draw switch, 1 sets it, any other value only answers.
bool newHisto_allowDraw(int value);
void newHisto_closeDialog();
void newHisto_releaseAll();
// The design file's creation and last-save times (seconds since 1970).
int newHisto_getFileCreateAndModifiedTime(Int64* created, Int64* modified);

// Hooks 41079 (dialog 92) and 41080 (its items).
void histoHooks_dialogHook(DialogMessage* message);
void histoHooks_itemHook(DialogItemMessage* message);
// 0x03111500: opens the chart.
int cmd_trelvamond_tools_modificationchart(const TChar* unparsed);
