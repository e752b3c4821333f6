// toolsMessages: the messages between users of a discipline.
#include "toolsMessages.h"

int toolsMessages_getNumMsgsByStatus(const char*, int, int) { return 0; }
