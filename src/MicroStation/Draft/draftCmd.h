// draftCmd: the drafting subsystem's placement commands.
#pragma once
#include "tlTypes.h"

// Starts the predefined-text placement of the text (command-name message
// 22, the prompt given), calling done once it has been placed. 0, or
// 0x8000 when it could not start.
int draftCmd_placePredefinedText(const TChar* text, int prompt, void (*done)());
