// fteRecord: the key-in recorder. While it records, every key-in the user
// enters, every data point and every reset is appended to the edited
// feature's key-in text (symbologyDialog.keyin), which the open feature
// option dialog shows in its multi-line text item 40401. The recorder's
// last action is gSettings.dialog.feature.keyin.iKeyinTools (1 recording,
// 2 sent, 3 up, 4 down, 5 stopped); bGetCoords records the coordinates of
// data points.
//
// An item is appended with ";" and a line end only when all of it fits in
// the 8,191 characters of the key-in text; otherwise the text stays as it
// was (a cut item would leave drafting a different key-in to send).
#pragma once
#include "commandNumbers.h"
#include "tlTypes.h"

struct InputMonitorElement;

// The longest key-in text, in characters.
constexpr int FTERECORD_KEYIN_MAX = 8191;

// 0x03102e01: without the right to edit features queues the stop command;
// otherwise sets iKeyinTools to 1 and installs the pre-process-key-in
// function and the input monitor (filter 3). 0.
int fte_keyinRecordStartKeyin(const TChar* argument);
// What sends a recorded key-in text as the key-ins of a feature (the id in
// the loaded tree whose rules apply): the drafting area's sender, which it
// registers when the plug-in is loaded (draft.cpp); without one nothing is
// sent.
typedef int (*FteRecord_KeyinSender)(const TChar* keyin, int featureId);
void fte_setKeyinSender(FteRecord_KeyinSender sender);
// 0x03102e02: with the right to edit, sets iKeyinTools to 2 and sends a
// non-empty key-in text as the key-ins of the feature selected in the
// editor's list or else in the first drafting dialog. Queues the stop
// command. 0.
int fte_keyinRecordSendKeyin(const TChar* argument);
// 0x03102e03 / 0x03102e04: with the right to edit, sets iKeyinTools to 4
// (down) or 3 (up) and, for a non-empty text in an open option dialog's
// item 40401, moves its cursor to the start of the next line (not from the
// last line) or the previous line (not before the first) and highlights
// that line. Queues the stop command. 0.
int fte_keyinRecordDownKeyin(const TChar* argument);
int fte_keyinRecordUpKeyin(const TChar* argument);
// 0x03102e05: sets iKeyinTools to 5. With the right to edit removes both
// input functions and, for a non-empty text in an open option dialog,
// shows the text, reads it back into the edited settings and stores them
// into the selected feature. The open option dialog is synchronised. 0.
int fte_keyinRecordStopKeyin(const TChar* argument);

// Appends one recorded item (ignored when null or empty). When the option
// dialog has gone the stop command is queued instead. 0: the host goes on
// with the key-in.
int fte_processUserString(const TChar* text);
// The input monitor: a typed key-in (507) is recorded as it stands, a data
// point (512) as "XY=x,y,z,view" (3D), "XY=x,y,,view" (2D) or, without
// coordinates, "XY=,,,view", a reset (515) as "RESET", a command (550) not
// queued by an application (source 400) as its full key-in unless that
// holds "Trelvamond Edit Keyin" (any case), "WINDOW MOVE" or "DMSG ". 0.
int fte_keyinRecordMonitorFunction(const InputMonitorElement* input);
// The recorded text of a data point (into FTERECORD_POINT_SIZE units).
constexpr int FTERECORD_POINT_SIZE = 256;
void fte_keyinRecordPointText(TChar* out, const DPoint3d& point, int view, bool withCoordinates);
