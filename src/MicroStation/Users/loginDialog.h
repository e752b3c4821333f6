// loginDialog: the login state the commands check.
#pragma once

// True while the plug-in is connected to a feature-table database or
// logged in to a discipline folder. Otherwise false; the connect dialog
// that the product opens at this point is not built yet.
bool loginDialog_loggedIn();
