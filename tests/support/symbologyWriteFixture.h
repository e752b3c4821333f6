// What a symbology writer is called with and hands back, shared by the
// writer tests: the feature, the element and its read symbology, the write
// parameters, and the descriptors the writer works on and replaces.
// Header-only: it needs the plug-in's include folders of the test that uses it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "comSymbWrite.h"
#include "featureTypes.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "msModel.h"
#include "pluginResources.h"
#include "symbologyTypes.h"

namespace testSupport {

struct SymbologyWriteState
{
    DgnModelRef* model = nullptr;
    std::unique_ptr<TLLIB_SYMBOLOGYDIALOG> feature = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
    ELEMENT_SYMBOLOGY elementSymbology{};
    MSElement element{};
    SYMBOLOGY_WRITE_PARAMS params{};
    MSElementDescr* descriptor = nullptr;
    MSElementDescr* replacement = nullptr;
    bool replaced = false;
};

} // namespace testSupport
