/*
 * Passes key-ins and single keystrokes to the host's input queue and keeps no state between calls.
 * Only tlInput_sendKeyinExtended hands back the host's status; the other two drop it and return
 * TLLIB_SUCCESS.
 */
#include "tlInput.h"

#include "mdlInput.h"

int tlInput_sendStringAsDialogCmd(const TChar* keyin, bool synchronized)
{
    if (!keyin || !keyin[0])
        return TLLIB_SUCCESS;
    if (synchronized)
        mdlInput_sendSynchronizedKeyin(keyin, 0, INPUTQ_EOQ, nullptr);
    else
        mdlInput_sendKeyinFrom(keyin, 0, INPUTQ_EOQ, nullptr, TLINPUT_SOURCE_DialogCommand);
    return TLLIB_SUCCESS;
}

int tlInput_sendKeyinExtended(const TChar* keyin, int literal, int position, const TChar* taskId, int source)
{
    return mdlInput_sendKeyinFrom(keyin, literal != 0 ? 1 : 0, position, taskId, source);
}

int tlInput_sendStringAsKeystrokes(const TChar* text)
{
    if (!text)
        return TLLIB_SUCCESS;
    // Queuing each message at the end keeps the characters in text order: "ab" arrives as a, then
    // b.
    for (const TChar* c = text; *c; ++c) {
        InputKeystrokeMessage message{};
        message.kind = INPUTMSG_KIND_Keystroke;
        message.source = INPUTMSG_KEYSTROKE_Source;
        message.event = INPUTMSG_KEYSTROKE_Event;
        message.character = static_cast<Int32>(*c);
        message.characterCopy = static_cast<Int32>(*c);
        mdlInput_sendMessage(&message, INPUTQ_EOQ);
    }
    return TLLIB_SUCCESS;
}
