// toolsMessages: the messages between users of a discipline.
#pragma once

// The number of the user's messages with the status (0: new). The messages
// between users are not built yet: 0.
// seam: until the messages between users land
int toolsMessages_getNumMsgsByStatus(const char* login, int status, int unused);
