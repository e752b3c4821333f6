// toolsMessages: the messages between users of a discipline.
#include "toolsMessages.h"

namespace
{
int& newMessages()
{
    static int count = 0;
    return count;
}
}  // namespace

int toolsMessages_getNumMsgsByStatus(const char*, int, int) { return newMessages(); }

void toolsMessagesHarness_setNewMessages(int count) { newMessages() = count; }
