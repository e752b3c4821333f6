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
                      const TChar* thirdText, const TChar* fourthText, bool signature, bool transient, bool trueScale);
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

struct DPoint3d;
// Starts the interactive placement of a marker cell: the marker scale (the
// drawing scale with useDrawingScale, else 1), the cell selector (dialog
// 49) to confirm cell, scale and true scale, then the primitive command
// with its dynamics ("Place Marker Cell"). 0, or 0x8000 when the selector
// was cancelled or the cell definition could not be had ("Couldn't get
// Marker Cell definition").
int marker_placeCell1(const TChar* markerCell, const TChar* library, bool useDrawingScale, bool signature,
                      bool transient, bool trueScale, double drawingScale);
// The placement command's data point: the cell at the point (the marker
// scale, divided by an annotation model's annotation scale above 1 while
// the annotation-scale lock is on; the inverse view rotation turned by the
// active angle), written locked with its marker linkage; then a resume
// (wait for data point) or the default command.
void marker_placeAccept(const DPoint3d* point, int view);
void marker_placeReset();
void marker_placeCleanup();
void marker_placeDynamics(const DPoint3d* point, int view, int drawMode);
// 0x031E0100 and 0x031E0200: placing a certify marker or a signature
// marker (login, privilege, cell library, the "already exists" question).
int cmd_trelvamond_watermark_placecertifymarker(const TChar* unparsed);
int cmd_trelvamond_watermark_placesignaturemarker(const TChar* unparsed);
