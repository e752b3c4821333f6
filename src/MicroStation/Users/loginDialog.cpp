// loginDialog: the login state the commands check.
#include "loginDialog.h"

#include "mainSettings.h"

bool loginDialog_loggedIn()
{
    return gSettings.biDatabaseLogin != 0 || gSettings.biDisciplineLogin != 0;
}
