// watermark: what the shell calls of watermarks and certification: the
// update of all watermarks after a design file was opened, changed or
// undone, its queued flag, and the watermark key-ins.
#pragma once
#include <vector>

#include "tlTypes.h"

// The watermark-write-in-progress flag (certify_isInProgress and its
// setters) lives with certification.
#include "certify.h"

// The update-all queued flag: set when a hook queues the update key-in,
// cleared once the update has run.
void watermark_blockWatermarkUpdateAll();
void watermark_unblockWatermarkUpdateAll();
bool watermark_checkWatermarkUpdateAllBlocked();

// The update of all watermarks, in the general-log section "Watermark
// update": while the program writes watermarks itself, or without instant
// invalidation (_TRELVAMOND_WATERMARKS_INSTANTINVALIDATE), only the
// active-watermark list is rebuilt; otherwise the file is checked against
// its valid watermarks (certify_checkFileModified). Then the queued flag is
// cleared, and with watermarks and bit 22 of the host's control word the
// host command 0x06430200 is queued. 0.
int watermark_updateAll();

// Redraws all eight views (a watermark invalidated again shows its cross).
void watermark_updateAllViews();

// 0x031e0d00: the shell's hooks may update watermarks again
// (watermark_blockUpdatesFromHooks(0)).
int cmd_trelvamond_watermark_unblockinvalidation(const TChar* unparsed);
// Blocks (1) or allows (0) the shell's event hooks to update watermarks
// (mainHooks_setBlockUpdateWatermarksFromHooks, which the shell registers
// when the plug-in is loaded); nothing until then.
void watermark_blockUpdatesFromHooks(int block);
void watermark_setHookBlocker(void (*setBlock)(int block));
// 0x031e0800: watermark_updateAll.
int cmd_trelvamond_watermark_updateall(const TChar* unparsed);
// 0x03111300: rebuilds the active model's list of valid watermarks.
int cmd_trelvamond_tools_findvalidwatermarks(const TChar* unparsed);

struct DgnModelRef;
struct WatermarkInfo;
struct DPoint3d;
struct RotMatrix;

// Writes a record's linkages onto the cell at *filePos of the active model:
// any earlier watermark linkages are removed, the cell hash is built from
// the cell as it stands (unlocked, without linkages), the linkages are
// appended in the order 13, 14, 15, 20, 21, 22, 23, 24 and 19, the cell is
// locked and rewritten; *filePos becomes its new position. 0, or 0x8000
// when the cell cannot be read, a linkage cannot be built or appended, or
// the rewrite is refused.
int watermark_writeLinkages(UInt32* filePos, WatermarkInfo* info, bool lock = true);
// Invalidates the watermark at *filePos of the active model: the validity
// word becomes the new value (2 design file changed, 4 conformance errors),
// a cross (one line for 2, two for 4) on the level, colour and weight of
// _TRELVAMOND_WATERMARK_CROSS is added across the cell's range in the
// cell's own frame (turned back by its rotation, the lines turned with it),
// the status
// time becomes now and the digest, the linkages and the cell hash are
// written anew; the cell stays unlocked. A cell that is not a current
// watermark is left alone (0). When a write after the first rewrite fails
// the cell read first is written back and the result is 0x8000; 0x8000
// also when the cell cannot be read. In graphics mode a cross level that
// is off in the current view is offered to be switched on (box -121).
int watermark_rejectWaterMark(UInt32* filePos, int validity);
// The same with the optional text under the cross: drawn when the text is not
// empty and the origin and scale are given (its size the cross symbology's
// text size times the scale, in the cross font and symbology, justification
// 7, one text height below the top of the cell's range at the origin's x,
// turned with the cell).
int watermark_rejectWaterMark(UInt32* filePos, const DPoint3d* textOrigin, const double* scale, const TChar* text,
                              int validity);
// Places a watermark: the marker cell for a transient record (kind bit 4),
// else the watermark cell, looked up in the cell library given (attached;
// fullPath receives its path) and placed with the origin, scale, rotation
// (may be null) and true-scale switch, then carrying the record's
// linkages. 0, or 0x8000 for a missing argument, a cell not found or not
// placed. The placeholder texts of the cell are left as they are.
int watermark_placeWaterMark(TChar* fullPath, const TChar* library, const TChar* cellName, const TChar* markerName,
                             const DPoint3d* origin, const DPoint3d* scale, WatermarkInfo* info, bool trueScale,
                             const RotMatrix* rotation, UInt32* filePos);

struct MSElementDescr;
struct TransientDisplay;

// ---- placeholder texts ------------------------------------------------------------------
// The cell's text components equal (ignoring case) to a configured
// placeholder are replaced: _TRELVAMOND_REPLACETEXT_DATE_STRING by the
// local time in _TRELVAMOND_REPLACETEXT_DATE_FORMAT ("ERROR: Unsupported
// date format." when it gives nothing, the text left),
// _TRELVAMOND_REPLACETEXT_APP_VERSION_STRING by "8.01.77",
// _TRELVAMOND_REPLACETEXT_DICTVERSION_STRING by
// _TRELVAMOND_REPLACETEXT_USERDEFINED_STRING or the record's dictionary
// versions. *cell becomes the rebuilt cell; replaced (may be null) gets the
// component indexes. The last replacement's result, 0x8000 when none was
// replaced.
int watermarkWrite_replaceTextElmDSP(MSElementDescr** cell, const WatermarkInfo* info, std::vector<int>* replaced);
// The same on the cell at *filePos of the active model, rewritten there
// (*filePos its new position); 0x8000 when it cannot be read or nothing was
// replaced.
int watermarkWrite_replaceTextInCell(const WatermarkInfo* info, UInt32* filePos);
// One text component replaced by a text (one line) or a text node (several
// lines, _TRELVAMOND_REPLACETEXT_LINESPACING times the text height with
// _TRELVAMOND_REPLACETEXT_LINESPACING_SCALED, else times the units per
// master unit) with the same origin, rotation, size and parameters.
int watermarkWrite_replaceText(MSElementDescr** component, const TChar* text);
// The transient display of a transient watermark: the library's cell (the
// library expanded and attached) built at the origin, rotation and scale of
// the cell in the file (true scale from kind bit 5) and shown in all views;
// *transient is the display (a new one when null). 0, or 0x8000 for a
// missing argument or a cell that cannot be built or shown.
int watermark_createTransientElmDescr(TransientDisplay** transient, const WatermarkInfo* info,
                                      const MSElementDescr* cell, const TChar* library, const TChar* cellName);
// Erases and frees the display and clears the handle; nothing for null.
void watermark_destroyTransientElmDescr(TransientDisplay** transient);
