// What a symbology writer is called with and hands back, shared by the
// writer tests: the feature, the element and its read symbology, the write
// parameters, and the descriptors the writer works on and replaces.
// Header-only: it needs the plug-in's include folders of the test that uses it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "comSymbWrite.h"
#include "featureTypes.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "msModel.h"
#include "pluginResources.h"
#include "symbologyTypes.h"
#include "tlSymb.h"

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

    // A cleared feature of the given kind for one element type, named, and
    // the write parameters pointing at it in conforming mode (2).
    void setFeature(int featureType, int elementType, const char* name)
    {
        std::memset(feature.get(), 0, sizeof(TLLIB_SYMBOLOGYDIALOG));
        feature->featureType = featureType;
        feature->elmTypeMask[elementType] = 1;
        std::strcpy(feature->name, name);
        params.feature = feature.get();
        params.elementSymbology = &elementSymbology;
        params.mode = 2;
    }

    // The element at pos read into the descriptor, the element and its
    // symbology, as the writers are called with it.
    void read(UInt32 pos)
    {
        mdlElmdscr_freeAll(&descriptor);
        ASSERT_NE(mdlElmdscr_read(&descriptor, pos, model, 0, nullptr), 0u);
        ASSERT_EQ(mdlElement_read(&element, model, pos), SUCCESS);
        ASSERT_EQ(tlSymb_readFromElement(descriptor, nullptr, pos, model, &elementSymbology), 0);
        params.filePos = pos;
    }
    void freeDescriptors()
    {
        mdlElmdscr_freeAll(&descriptor);
        mdlElmdscr_freeAll(&replacement);
    }
};

}  // namespace testSupport
