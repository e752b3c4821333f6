// draftCmdSettings: the drafting setting key-ins, the commands that set a
// host setting no host key-in reaches directly: the active dimension style's
// properties and terminator symbols (table 0x04), text slant (0x02), the text
// node number and the upright active angle (0x05), the line-style scale
// (0x06), the text colour and clearing the text style (0x07), clearing the
// active dimension style (0x0a), the line spacing (0x0b) and the dimension
// text justification (0x39).
//
// Each handler receives the unparsed argument text of its key-in. Numbers
// are read with the C conversions (0 for a text without a leading number);
// unless a handler says otherwise a missing or empty argument does nothing.
// Each returns the status of the setter it calls (0 where the setter gives
// none), or TLLIB_ERROR when it did nothing.
#pragma once
#include "tlTypes.h"

// ---- dimension settings ---------------------------------------------------------------
int draftCmd_setDimLineStyle(const TChar* unparsed);
int draftCmd_setDimStackOffset(const TChar* unparsed);  // drawing-scaled
int draftCmd_setDimLevel(const TChar* unparsed);
int draftCmd_setDimAnnotationScale(const TChar* unparsed);  // "off" (any case) is 1
int draftCmd_setDimExtColour(const TChar* unparsed);
int draftCmd_setDimExtWeight(const TChar* unparsed);
int draftCmd_setDimExtStyle(const TChar* unparsed);
int draftCmd_setDimExtOffset(const TChar* unparsed);
int draftCmd_setDimExtExtent(const TChar* unparsed);
int draftCmd_setDimTermColour(const TChar* unparsed);
int draftCmd_setDimTermWeight(const TChar* unparsed);
int draftCmd_setDimTermStyle(const TChar* unparsed);
int draftCmd_setDimTermFit(const TChar* unparsed);
int draftCmd_setDimTermArrowhead(const TChar* unparsed);
int draftCmd_setDimTermWidth(const TChar* unparsed);
int draftCmd_setDimTermHeight(const TChar* unparsed);
int draftCmd_setDimTermMinLeader(const TChar* unparsed);
int draftCmd_setDimTextWidth(const TChar* unparsed);   // drawing-scaled
int draftCmd_setDimTextHeight(const TChar* unparsed);  // drawing-scaled
int draftCmd_setDimTextHorizontalMargin(const TChar* unparsed);
int draftCmd_setDimTextOrientation(const TChar* unparsed);
int draftCmd_setDimTextVerticalMargin(const TChar* unparsed);
int draftCmd_setDimTextLocation(const TChar* unparsed);
int draftCmd_setDimTextFont(const TChar* unparsed);
int draftCmd_setDimTextStyle(const TChar* unparsed);
int draftCmd_setDimTextJustification(const TChar* unparsed);
int draftCmd_setDimTextJustificationAlt(const TChar* unparsed);
int draftCmd_setNoteTextRotation(const TChar* unparsed);
int draftCmd_setNoteTextFrame(const TChar* unparsed);
int draftCmd_setNoteLeaderType(const TChar* unparsed);
int draftCmd_setDimTermUniformScale(const TChar* unparsed);

// ---- terminator symbols: default (type 0, no argument), a character (type
// 1), a font number (type 1), a cell name (type 2) ------------------------------------------
int draftCmd_setArrowDefault(const TChar* unparsed);
int draftCmd_setArrowChar(const TChar* unparsed);
int draftCmd_setArrowFont(const TChar* unparsed);
int draftCmd_setArrowCell(const TChar* unparsed);
int draftCmd_setStrokeDefault(const TChar* unparsed);
int draftCmd_setStrokeChar(const TChar* unparsed);
int draftCmd_setStrokeFont(const TChar* unparsed);
int draftCmd_setStrokeCell(const TChar* unparsed);
int draftCmd_setOriginDefault(const TChar* unparsed);
int draftCmd_setOriginChar(const TChar* unparsed);
int draftCmd_setOriginFont(const TChar* unparsed);
int draftCmd_setOriginCell(const TChar* unparsed);
int draftCmd_setDotSymbolDefault(const TChar* unparsed);
int draftCmd_setDotSymbolChar(const TChar* unparsed);
int draftCmd_setDotSymbolFont(const TChar* unparsed);
int draftCmd_setDotSymbolCell(const TChar* unparsed);
int draftCmd_setNoteTermDefault(const TChar* unparsed);
int draftCmd_setNoteTermChar(const TChar* unparsed);
int draftCmd_setNoteTermFont(const TChar* unparsed);
int draftCmd_setNoteTermCell(const TChar* unparsed);

// ---- other settings ---------------------------------------------------------------------
int draftCmd_setTextSlant(const TChar* unparsed);
// Both text node fields of tcb; 0 without an argument.
int draftCmd_setTextNodeNumber(const TChar* unparsed);
// Adds 180 degrees to an active angle strictly between 90 and 270.
int draftCmd_uprightActiveAngle(const TChar* unparsed);
int draftCmd_setLineStyleScale(const TChar* unparsed);
int draftCmd_setTextColour(const TChar* unparsed);
int draftCmd_clearTextStyle(const TChar* unparsed);
int draftCmd_clearDimStyle(const TChar* unparsed);
int draftCmd_setLineSpacing(const TChar* unparsed);
