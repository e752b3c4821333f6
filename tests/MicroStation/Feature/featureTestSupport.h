// Small builders and readers for the feature-model tests.
#pragma once
#include "testSupport.h"
#include <cstring>
#include <string>

#include "feature.h"
#include "featureTable.h"
#include "featureTypes.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "tlStringDynamic.h"

namespace featureTest {

using testSupport::utf8;
// A settings body with a name (and a type).
inline TLLIB_SYMBOLOGYDIALOG body(const char* name, int type = FEATURE_TYPE_LINEAR)
{
    TLLIB_SYMBOLOGYDIALOG b;
    std::memset(&b, 0, sizeof(b));
    std::strncpy(b.name, name, sizeof(b.name) - 1);
    b.featureType = type;
    return b;
}

// Adds a feature (or group) as the last child of a group, or after a feature.
inline TLLIB_SYMBOLOGYFEATURE* add(TLLIB_SYMBOLOGYFEATURE* list, TLLIB_SYMBOLOGYFEATURE* under, const char* name,
                                   uint32_t flags = 0, int type = FEATURE_TYPE_LINEAR)
{
    TLLIB_SYMBOLOGYDIALOG b = body(name, type);
    TLLIB_SYMBOLOGYFEATURE* record = feature_addNewUnderFeature(list, &b, under, flags);
    featureTable_addListIds(list);
    return record;
}

inline TLLIB_SYMBOLOGYFEATURE* group(TLLIB_SYMBOLOGYFEATURE* list, TLLIB_SYMBOLOGYFEATURE* under, const char* name)
{
    return add(list, under, name, FEATURE_FLAG_GROUP);
}

// The names of the chain's records (with their subtrees in brackets).
inline std::string shape(const TLLIB_SYMBOLOGYFEATURE* first)
{
    std::string text;
    for (const TLLIB_SYMBOLOGYFEATURE* e = first; e; e = e->next) {
        if (!text.empty())
            text += " ";
        text += e->settings.name;
        if (e->firstChild)
            text += "(" + shape(e->firstChild) + ")";
    }
    return text;
}

// Ids in pre-order as "name=id/parentId".
inline std::string ids(const TLLIB_SYMBOLOGYFEATURE* first)
{
    std::string text;
    for (const TLLIB_SYMBOLOGYFEATURE* e = first; e; e = e->next) {
        text += std::string(e->settings.name) + "=" + std::to_string(e->id) + "/" + std::to_string(e->parentId) + " ";
        text += ids(e->firstChild);
    }
    return text;
}

inline std::u16string fullName(const TLLIB_SYMBOLOGYFEATURE* record, bool withRoot = true, bool escaped = true)
{
    TChar* text = nullptr;
    feature_buildFullPathNameExt(&text, record, withRoot, escaped);
    std::u16string result(text ? text : u"");
    tlStringDynamic_free(&text);
    return result;
}

// A clean state of the plug-in's globals and of the host's dialogs.
inline void resetGlobals()
{
    featureTable_destroyList(&gSettings.featureTableRoot);
    tlList_destroy(&gSettings.featureTableInfoList);
    std::memset(&gSettings, 0, sizeof(gSettings));
    feature_promptMultiDeleteFlag(0, true);
    dgnhost_resetDialogs();
}
}  // namespace featureTest
