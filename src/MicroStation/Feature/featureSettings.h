// featureSettings: a feature's settings as the host's active settings (the
// parameters the next element placed takes), and whether the active
// settings, or an element just placed, conform to a feature.
//
// Reading the active settings back into a feature is feature_getActiveSettings
// (feature.h). Everything runs on the host's thread and changes the host's
// global active parameters and tcb.
#pragma once
#include "featureTypes.h"
#include "symbologyTypes.h"
#include "tlTypes.h"

struct DgnModelRef;
struct MSElementDescr;

// Makes the settings the active settings: symbology, level, text, cell,
// fill, the active dimension style's settings and the hatch and pattern
// values, each when its toggle is on (text values only where the text
// style leaves them free). With scaled, text, dimension and terminator
// sizes are multiplied by scale (callers pass the effective drawing
// scale); the cell scale is set as stored. An active cell the host cannot
// find is reported ("WARNING: Couldn't set the active cell to: ...", box
// -97, logged instead of shown in a non-graphical run) and every other
// setting is still made. The status of the last host call that reports
// one (0 success); 0x8000 for null settings.
int featureSettings_setActive(const TLLIB_SYMBOLOGYDIALOG* settings, bool scaled, double scale);
// Sets the settings that no key-in expresses (user-data signature watch,
// hatch options and pattern symbology), as featureSettings_setActive ends
// and as a drafting key-in leaves them. Always TLLIB_SUCCESS. It keeps the
// drafting name (Draft), under which the shell's key-in calls it too.
int draft_setNonKeyinSettings(const TLLIB_SYMBOLOGYDIALOG* settings);

// True when the active settings (element null) or the element conform to
// the feature: a temporary feature takes the active settings (with the
// element's type, or the feature's type without an element) and is
// compared with the feature by feature_matchSettings at the drawing scale, the
// global tolerance and the error scale. Attributes that active settings
// cannot express (text string, tags, checksums, cell scale, user data when
// skipUserData is set, ...) are left out of the comparison. model null:
// the active model. differences (cleared first) and mismatch may be null.
// False for a null feature or when the active settings cannot be read.
bool featureSettings_matchActive(const TLLIB_SYMBOLOGYFEATURE* feature, MSElementDescr* element, UInt32 filePos,
                                 DgnModelRef* model, bool skipUserData, SYMBOLOGY_DIFFERENCES* differences,
                                 TChar** mismatch);
