// draftCmdPlace: the drafting commands that start a placement in the host:
// predefined text (from a key-in, from a feature's allowed texts, or for the
// customer scheme's labels), the active drafting feature's cell at the ends
// of the element just placed, a text point at that element, and lines point
// by point.
//
// Each key-in handler receives the unparsed argument text and returns 0, or
// 0x8000 (TLLIB_ERROR) where it refused. The element just placed is the
// drafting chain's record of the last added element (gSettings'
// lastAddedFilePos, lastAddedLinearFilePos and lastChangedModel).
#pragma once
#include "mdlState.h"
#include "msElement.h"
#include "tlTypes.h"

struct TLLIB_SYMBOLOGYFEATURE;

// Messages of the application's message lists.
constexpr int DRAFTCMD_MSG_PLACE_END_CELL = 11;     // command name "Place End Cell"
constexpr int DRAFTCMD_MSG_PLACE_LINES = 17;        // command name "Place Lines"
constexpr int DRAFTCMD_MSG_PREDEFINED_TEXT = 22;    // command name "Place Predefined Text"
constexpr int DRAFTCMD_MSG_IDENTIFY = 100;          // prompt "Identify element"
constexpr int DRAFTCMD_MSG_ENTER_TEXT_POINT = 107;  // prompt "Enter text point"
constexpr int DRAFTCMD_MSG_START_POINT = 108;       // prompt "Define start point"

using DraftCmdReturnFunc = void (*)();

// Starts the predefined-text placement of the text (narrow, at most 1023
// bytes, into the working record's String1). Each null function is the
// placement's own; command name and prompt 0 are 22 and 107. The return
// function (null: none) is called after a text was placed instead of
// restarting the command. With showDialog dialog 83 opens showing the text.
// 0, or 0x8000 when dialog 83 was asked for and cannot open.
int draftCmd_placePredefinedText(const TChar* text, StateFunc_DataPoint data, StateFunc_Reset reset,
                                 StateFunc_Dynamics dynamics, StateFunc_Reset cleanup, DraftCmdReturnFunc done,
                                 int commandName, int prompt, bool showDialog);
void draftCmd_setPrimitiveReturnFuncP(DraftCmdReturnFunc function);
DraftCmdReturnFunc draftCmd_getPrimitiveReturnFuncP();
// The feature's predefined text: its allowed texts, the prompt, case rules.
// 0; the text-entry dialog's result when it was cancelled.
int draftCmd_placePredefinedTextOfFeature(const TLLIB_SYMBOLOGYFEATURE* feature);

// The cell at the point: the view's rotation inverted, turned about Z by
// the host's active angle; in the active model. Unless quiet, a missing
// cell puts "Cell '%s' could not be found." in the message centre. 0, or
// 0x8000 (also for a null output).
int draftCmd_buildCellAtPoint(MSElementDescr** out, const TChar* cellName, const DPoint3d* point, int view, bool quiet);

// The end-cell placement's functions.
void draftCmd_placeEndCell(const DPoint3d* point, int view);
void draftCmd_showEndCell(const DPoint3d* point, int view, int drawMode);
void draftCmd_placeEndCells(const DPoint3d* point, int view);
void draftCmd_showEndCells(const DPoint3d* point, int view, int drawMode);

int draftCmd_placeFeatureText(const TChar* unparsed);           // 0x031d0100
int draftCmd_addTextPointAtLastElement(const TChar* unparsed);  // 0x031d0b05
int draftCmd_placeCellsAtLastElement(const TChar* unparsed);    // 0x031d0c01
int draftCmd_placeLines(const TChar* unparsed);                 // 0x08020000
int draftCmd_placeTextFromKeyin(const TChar* unparsed);         // 0x08030000
