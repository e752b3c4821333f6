// The plug-in's global state record and the published settings body.
#include "mainSettings.h"

// Defines the plug-in's global records and puts gSettings into its starting state: the record is
// zeroed, the few defaults that are not zero are written over it, and the settings-file load comes
// last, its result not passed on.
DICTIONARY_SETTINGS gSettings;
TLLIB_SYMBOLOGYDIALOG symbologyDialog;
double main_markerScale = 1.0;

#include <cstring>

#include "tlTChar.h"

int main_setDefaultSettings(const char*, int* step)
{
    // This has to come before the assignments below, which it would otherwise wipe. It also clears
    // pointers such as featureTableRoot and userList without freeing what they point to, so it
    // belongs at start-up, before any list is loaded.
    std::memset(static_cast<void*>(&gSettings), 0, sizeof(gSettings));
    tlTChar_copyN(gSettings.cProductName, u"Trelvamond", 63);
    gSettings.bGraphicsMode = 1;
    gSettings.ActiveScale = 1.0;
    main_loadSettingsFile(step);
    return TLLIB_SUCCESS;
}

int main_loadSettingsFile(int*) { return TLLIB_ERROR; }

int main_saveSettingsFile() { return TLLIB_ERROR; }
