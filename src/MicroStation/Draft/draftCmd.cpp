// draftCmd: the drafting subsystem's placement commands.
#include "draftCmd.h"

// seam: until the drafting subsystem's placement commands land. Contract:
// starts the predefined-text placement of the text (command-name message
// 22, the prompt given), calling done once it has been placed; 0, or 0x8000
// when it could not start. Until then no label is placed.
int draftCmd_placePredefinedText(const TChar* text, int prompt, void (*done)())
{
    (void)text;
    (void)prompt;
    (void)done;
    return TLLIB_ERROR;
}
