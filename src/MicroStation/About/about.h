// about: the about box's login line.
#pragma once
#include "aboutItemIds.h"
#include "tlTypes.h"

class MSDialog;

// The login line into out (at most size - 1 characters): "Logged in as:
// '%s'. Using datasource: '%s'." when connected to a database, "Logged in
// as: '%s' to discipline: '%s'." when logged in to a discipline, else
// "<Not currently logged in>".
void about_getLoginText(TChar* out, int size);
// Shows the login line in the label item ABOUT_ITEM_LOGIN of the about box; nothing
// for a null dialog or one without the item.
void about_updateLoginText(MSDialog* dialog);
