// marker: marker cells, the cells that show where certification or signing
// will put a watermark: their record, the lookup of the marker and
// watermark cells in the cell libraries, and the process-wide tri-state
// switches of marker placement.
#pragma once
#include "tlTypes.h"

struct MarkerInfo;

// Clears the record's flags, copies the texts (at most 31, 63, 127 and 63
// characters) and sets the flags: bit 0 always, bit 3 signature, bit 4
// transient, bit 5 true scale; the record's other flag bits are kept.
// Nothing for a null record.
void marker_buildInfo(MarkerInfo* marker, const TChar* watermarkCellName, const TChar* userFullName,
                      const TChar* thirdText, const TChar* fourthText, bool signature, bool transient,
                      bool trueScale);
// True when the marker cell (a name or a pattern) and, when one is named,
// the watermark cell are found: the library (when given, expanded with
// configuration variables) is attached, the marker looked up with
// wildcards in it and the libraries of MS_CELLLIST, the watermark cell by
// name. With warn a missing cell is reported (box -97 for the marker,
// -119 for the watermark cell, warning icon).
bool marker_findLibCells(const TChar* markerCell, const TChar* watermarkCell, const TChar* library, bool warn);
// The tri-state switches: 0 clears, 1 sets, any other value only answers.
bool marker_testForMarkerCell(int value);
bool marker_waitForDataPoint(int value);
