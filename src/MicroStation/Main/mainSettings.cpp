// The plug-in's global state record and the published settings body.
#include "mainSettings.h"

DICTIONARY_SETTINGS gSettings;
TLLIB_SYMBOLOGYDIALOG symbologyDialog;
