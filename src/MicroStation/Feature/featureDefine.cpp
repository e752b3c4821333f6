/*
 * Converts between a feature record, a settings body and an element symbology by copying whole
 * structures, and reads key-in text into the last two. Everything that starts from a symbology
 * goes through fromSymbology, which clears the record, copies the symbology in, applies the
 * defaults and only then derives the name, since the name is worked out from the finished
 * settings. Everything that starts from text goes through featureDefine_dialogFromKeyin;
 * featureDefine_symbologyFromKeyin runs it on a scratch body and hands out the symbology part.
 * That last function is also registered with comConfig during static initialisation.
 */
#include "featureDefine.h"

#include <cstring>
#include <functional>
#include <memory>

#include "comConfig.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureKeyin.h"
#include "mainSettings.h"
#include "tlString.h"

int featureDefine_dialogFromFeature(TLLIB_SYMBOLOGYDIALOG* settings, const TLLIB_SYMBOLOGYFEATURE* feature)
{
    // memcpy may not be given overlapping ranges, so a settings pointer that already is the
    // feature's own body is passed over; it needs no copy anyway.
    if (settings && feature && settings != &feature->settings)
        std::memcpy(settings, &feature->settings, sizeof(*settings));
    return 0;
}

int featureDefine_featureFromDialog(TLLIB_SYMBOLOGYFEATURE* feature, const TLLIB_SYMBOLOGYDIALOG* settings)
{
    if (!feature || !settings)
        return 0;
    // The settings may live inside the record itself.
    auto copy = std::make_unique<TLLIB_SYMBOLOGYDIALOG>(*settings);
    // The clear also wipes the flags, ids and tree links, so the record must not be hanging in a
    // list when it is passed here.
    std::memset(feature, 0, sizeof(*feature));
    std::memcpy(&feature->settings, copy.get(), sizeof(feature->settings));
    return 0;
}

namespace {

// The record built from the symbology; withPlacement rebuilds its key-ins
// and place tools too.
void fromSymbology(TLLIB_SYMBOLOGYFEATURE* feature, const ELEMENT_SYMBOLOGY* symbology, bool withPlacement)
{
    // The symbology may live inside the record itself: only when the two
    // overlap is it copied aside before the record is cleared.
    std::unique_ptr<ELEMENT_SYMBOLOGY> saved;
    const auto* record = reinterpret_cast<const char*>(feature);
    const auto* at = reinterpret_cast<const char*>(symbology);
    // Two ranges overlap when each starts before the other ends. std::less gives a total order
    // even for pointers into unrelated objects, where a plain < gives no dependable result.
    if (symbology && std::less<>()(at, record + sizeof(*feature)) && std::less<>()(record, at + sizeof(*symbology))) {
        saved = std::make_unique<ELEMENT_SYMBOLOGY>(*symbology);
        symbology = saved.get();
    }
    std::memset(feature, 0, sizeof(*feature));
    if (!symbology)
        return;
    feature->flags = FEATURE_FLAG_NAME_FROM_SYMBOLOGY;
    feature->settings.featureType = feature_getFeatureTypeBySym(symbology);
    std::memcpy(&feature->settings.symbology, symbology, sizeof(feature->settings.symbology));
    feature_setDefaultOptions(feature, true, false, true, withPlacement, false, true);
    char name[FEATURE_NAME_SIZE + 1] = {0};
    if (featureDefaults_getNameA(feature, name, true) == 0) {
        // The field is zeroed and one byte less than its size is offered to the copy, so the last
        // byte stays a terminator. When no default name can be made, the name stays as the
        // defaults left it.
        std::memset(feature->settings.name, 0, sizeof(feature->settings.name));
        // A default name longer than the record's 254 characters is cut (intended).
        tlString_copyNA(feature->settings.name, name, int(sizeof(feature->settings.name)) - 1);
    }
}

}  // namespace

int featureDefine_featureFromSymbology(TLLIB_SYMBOLOGYFEATURE* feature, const ELEMENT_SYMBOLOGY* symbology)
{
    if (feature)
        fromSymbology(feature, symbology, true);
    return 0;
}

int featureDefine_featureToCheckFromSymbology(TLLIB_SYMBOLOGYFEATURE* feature, const ELEMENT_SYMBOLOGY* symbology)
{
    if (feature)
        fromSymbology(feature, symbology, false);
    return 0;
}

int featureDefine_dialogFromSymbology(TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology)
{
    if (!settings || !symbology)
        return 0;
    // The record is cleared by the call that fills it.
    auto feature = std::make_unique_for_overwrite<TLLIB_SYMBOLOGYFEATURE>();
    fromSymbology(feature.get(), symbology, true);
    // The output is written last, so the symbology may lie inside these same settings.
    std::memcpy(settings, &feature->settings, sizeof(*settings));
    return 0;
}

int featureDefine_dialogFromKeyin(TLLIB_SYMBOLOGYDIALOG* settings, const TChar* keyin, int featureType,
                                  bool closedAsLinear)
{
    if (!settings || !keyin || !*keyin)
        return TLLIB_ERROR;
    std::memset(settings, 0, sizeof(*settings));
    settings->featureType = featureType;
    // The type and its element type go in after the clear and before the parser, which works on
    // this same body.
    settings->symbology.elmType = static_cast<uint32_t>(featureDefaults_getElmTypeFromFeatureType(featureType));
    int result = featureKeyin_getDialogFromKeyin(settings, keyin, closedAsLinear, true, false, nullptr, nullptr);
    // One marked entry is enough to show that the text chose element types; the call then adds the
    // type's own marks, so the loop can stop. A mask that is still all zero stays so.
    for (int i = 0; i < FEATURE_ELMTYPE_COUNT; ++i) {
        if (settings->elmTypeMask[i]) {
            featureDefaults_setElmTypeMask(settings, featureType, gSettings.config.bCheckShapesAsLinear != 0);
            break;
        }
    }
    return result;
}

int featureDefine_symbologyFromKeyin(ELEMENT_SYMBOLOGY* symbology, const TChar* keyin, int featureType,
                                     bool closedAsLinear)
{
    if (!symbology)
        return TLLIB_ERROR;
    auto settings = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
    int result = featureDefine_dialogFromKeyin(settings.get(), keyin, featureType, closedAsLinear);
    // Only TLLIB_ERROR holds the symbology back; with any other result of the parser it is copied
    // and the result passed on.
    if (result != TLLIB_ERROR)
        std::memcpy(symbology, &settings->symbology, sizeof(*symbology));
    return result;
}

// The configuration block reads the watermark cross's key-in text through
// this, registered when the plug-in is loaded.
namespace {
// The comma expression runs the registration for its side effect and yields true; the constant
// exists only to have an initialiser.
[[maybe_unused]] const bool symbologyReaderRegistered =
    (comConfig_setSymbologyReader(featureDefine_symbologyFromKeyin), true);
}  // namespace
