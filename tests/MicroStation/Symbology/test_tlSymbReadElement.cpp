// An element's symbology as the feature model reads it, and the rewrite of
// a descriptor by a feature's values.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>

#include "featureTypes.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "msModel.h"
#include "tlDgnFile.h"
#include "tlSymb.h"
#include "toolsSet.h"

namespace {
using testSupport::utf8;

struct SymbologyRead : ::testing::Test
{
    testSupport::TempDir temp{"symbRead"};
    DgnModelRef* model = nullptr;
    void SetUp() override
    {
        std::ofstream(temp / "main.dgn.txt") << "dgnhost design file 1\n"
                                                "model 0 \"Plan\" type=design 3d=1\n"
                                                "level 64 \"Default\" code=0\n"
                                                "level 65 \"Roads\" code=1\n"
                                                "level 66 \"Doors\" code=2\n"
                                                "el 1 type=line lv=65 co=3 wt=2 st=4 gg=7 start=0,0,0 end=10,0,0\n"
                                                "el 2 type=cell name=\"DOOR\" lv=64\n"
                                                "  el 3 type=line lv=66 co=1 start=0,0,0 end=10,0,0\n"
                                                "  el 4 type=line lv=66 co=1 start=10,0,0 end=10,10,0\n"
                                                "el 5 type=text lv=65 origin=0,0,0 text=\"Main St\"\n"
                                                "el 6 type=shape lv=77 pts=0,0,0;1,0,0;1,1,0;0,0,0\n"
                                                "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
    }
    void TearDown() override { dgnhost_resetActiveModel(); }
    ELEMENT_SYMBOLOGY read(UInt32 filePos)
    {
        ELEMENT_SYMBOLOGY symbology;
        std::memset(&symbology, 0, sizeof(symbology));
        MSElementDescr* descriptor = nullptr;
        EXPECT_NE(mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr), 0u);
        EXPECT_EQ(tlSymb_readFromElement(descriptor, nullptr, filePos, model, &symbology), 0);
        mdlElmdscr_freeAll(&descriptor);
        return symbology;
    }
};

TEST_F(SymbologyRead, ValuesOfLinesCellsTextsAndShapes)
{
    ELEMENT_SYMBOLOGY line = read(1);
    EXPECT_STREQ(line.levelName, "Roads");
    EXPECT_EQ(line.colour, 3u);
    EXPECT_EQ(line.weight, 2u);
    EXPECT_STREQ(line.lineStyle, "4");
    EXPECT_EQ(line.elmType, 3u);
    EXPECT_EQ(line.isOpen, 1);
    EXPECT_EQ(line.graphicGroup, 7);
    EXPECT_STREQ(line.modelName, "Plan");

    ELEMENT_SYMBOLOGY cell = read(2);
    EXPECT_EQ(cell.elmType, 2u);
    EXPECT_STREQ(cell.cellName, "DOOR");
    EXPECT_EQ(cell.componentCount, 2);
    EXPECT_EQ(cell.elementFlags & ELMSYMB_FLAG_ORPHAN_CELL, 0u);

    EXPECT_STREQ(read(5).textString, "Main St");

    ELEMENT_SYMBOLOGY shape = read(6);  // a level the model does not have
    EXPECT_STREQ(shape.levelName, "77");
    EXPECT_EQ(shape.isOpen, 0);

    ELEMENT_SYMBOLOGY untouched;
    EXPECT_EQ(tlSymb_readFromElement(nullptr, nullptr, 0, model, &untouched), 0x8000);
}

TEST_F(SymbologyRead, DescriptorTakesTheFeaturesValues)
{
    TLLIB_SYMBOLOGYDIALOG settings;
    std::memset(&settings, 0, sizeof(settings));
    settings.levelToggle = settings.colourToggle = settings.lineStyleToggle = 1;
    std::strcpy(settings.symbology.levelName, " Roads , Doors");
    settings.symbology.colour = 9;
    settings.symbology.weight = 5;  // its switch is off
    std::strcpy(settings.symbology.lineStyle, "ByLevel");

    MSElementDescr* cell = nullptr;
    ASSERT_NE(mdlElmdscr_read(&cell, 2, model, 0, nullptr), 0u);
    ELEMENT_SYMBOLOGY symbology = read(2);
    // Only the component with that id.
    UInt64 secondId = mdlElement_getID(&cell->h.firstComponent->h.next->el);
    ASSERT_EQ(toolsSet_setElmdscrByFeature(&cell, secondId, model, &settings, &symbology, false, 1.0), 0);
    UInt32 colour = 0, weight = 0;
    Int32 style = 0;
    mdlElement_getSymbology(&colour, &weight, &style, &cell->h.firstComponent->el);
    EXPECT_EQ(colour, 1u);
    mdlElement_getSymbology(&colour, &weight, &style, &cell->h.firstComponent->h.next->el);
    EXPECT_EQ(colour, 9u);
    EXPECT_EQ(weight, 0u);
    EXPECT_EQ(style, STYLE_BYLEVEL);
    EXPECT_EQ(cell->h.firstComponent->h.next->el.ehdr.level, 65u);

    // The whole cell; an id it does not hold and an unknown level change nothing.
    ASSERT_EQ(toolsSet_setElmdscrByFeature(&cell, 0, model, &settings, &symbology, false, 1.0), 0);
    mdlElement_getSymbology(&colour, nullptr, nullptr, &cell->h.firstComponent->el);
    EXPECT_EQ(colour, 9u);
    settings.symbology.colour = 11;
    EXPECT_EQ(toolsSet_setElmdscrByFeature(&cell, 999999, model, &settings, &symbology, false, 1.0), 0x8000);
    std::strcpy(settings.symbology.levelName, "Nowhere");
    EXPECT_EQ(toolsSet_setElmdscrByFeature(&cell, 0, model, &settings, &symbology, false, 1.0), 0x8000);
    mdlElement_getSymbology(&colour, nullptr, nullptr, &cell->el);
    EXPECT_EQ(colour, 9u);
    mdlElmdscr_freeAll(&cell);
}
}  // namespace
