// toolsMessages: the messages between users of a discipline.
#pragma once

// The number of the user's messages with the status (0: new). The messages
// between users are not built yet: 0, or what a test harness asked for.
// seam: until the messages between users land
int toolsMessages_getNumMsgsByStatus(const char* login, int status, int unused);

// ---- test harness ------------------------------------------------------------------
// The answer of the next counts (0 again after a reset with 0).
void toolsMessagesHarness_setNewMessages(int count);
