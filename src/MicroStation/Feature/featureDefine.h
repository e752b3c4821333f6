// featureDefine: the same settings in their three forms - a feature record,
// a free-standing settings body (as the dialogs edit it) and an element
// symbology - and settings or a symbology built from key-in text.
#pragma once
#include "featureTypes.h"
#include "tlTypes.h"

// Copies the feature's settings body into the settings. 0 (nothing for a
// null argument).
int featureDefine_dialogFromFeature(TLLIB_SYMBOLOGYDIALOG* settings, const TLLIB_SYMBOLOGYFEATURE* feature);
// Zeroes the whole record and copies the settings into its body. 0 (nothing
// for a null argument).
int featureDefine_featureFromDialog(TLLIB_SYMBOLOGYFEATURE* feature, const TLLIB_SYMBOLOGYDIALOG* settings);
// A feature built from an element symbology: flags exactly
// FEATURE_FLAG_NAME_FROM_SYMBOLOGY, the type the symbology gives, the
// symbology copied whole, the defaults of a new feature, and its default
// name with the symbology words. A null symbology leaves the record zeroed.
// 0 (nothing for a null feature).
int featureDefine_featureFromSymbology(TLLIB_SYMBOLOGYFEATURE* feature, const ELEMENT_SYMBOLOGY* symbology);
// The settings body of featureDefine_featureFromSymbology. 0 (nothing for a
// null argument).
int featureDefine_dialogFromSymbology(TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology);
// featureDefine_featureFromSymbology without what placing the feature needs
// (its key-ins, place key-in and place tools stay empty): for a record that
// is only compared with elements, described or named, as a report's rows
// and lists do.
int featureDefine_featureToCheckFromSymbology(TLLIB_SYMBOLOGYFEATURE* feature, const ELEMENT_SYMBOLOGY* symbology);
// Clears the settings and reads the key-in text into them for a feature of
// the type (the symbology's element type the type's default). When the text
// marks element types the type's own are marked too. The parser's result;
// 0x8000 (settings untouched) for a null settings or text or an empty text.
int featureDefine_dialogFromKeyin(TLLIB_SYMBOLOGYDIALOG* settings, const TChar* keyin, int featureType,
                                  bool closedAsLinear);
// The symbology of featureDefine_dialogFromKeyin; on 0x8000 the output is
// left unchanged.
int featureDefine_symbologyFromKeyin(ELEMENT_SYMBOLOGY* symbology, const TChar* keyin, int featureType,
                                     bool closedAsLinear);
