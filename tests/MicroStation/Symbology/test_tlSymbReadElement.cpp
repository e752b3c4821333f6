// An element's symbology as the feature model reads it, and the rewrite of
// a descriptor by a feature's values.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>

#include "comSymb.h"
#include "comSymbWrite.h"
#include "featureTypes.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlDgnFile.h"
#include "tlSymb.h"
#include "toolsSet.h"

namespace {
using testSupport::utf8;

// Checks both directions between stored elements and the symbology record: reading an element into
// ELEMENT_SYMBOLOGY, and writing a feature's settings back. The fixture writes a small design file
// and opens it for each test, so changes made by one test do not reach the next. Writes are tried
// on a descriptor in memory, on the header of a stored element and on a whole stored element or
// cell. In the settings, a value counts only while its toggle is on, and the tests mostly confirm
// a write by reading the element again.
struct SymbologyRead : ::testing::Test
{
    testSupport::TempDir temp{"symbRead"};
    DgnModelRef* model = nullptr;
    void SetUp() override
    {
        // File positions follow the el numbers, and components count too: the cell at 2 holds 3
        // and 4, so the text is at 5. One master unit is 1000 stored units, so lm=2000 reads as
        // 2.0.
        std::ofstream(temp / "main.dgn.txt")
            << "dgnhost design file 1\n"
               "model 0 \"Plan\" type=design 3d=1\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 "
               "precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\n"
               "level 65 \"Roads\" code=1\n"
               "level 66 \"Doors\" code=2\n"
               "el 1 type=line lv=65 co=3 wt=2 st=4 gg=7 start=0,0,0 end=10,0,0\n"
               "el 2 type=cell name=\"DOOR\" lv=64\n"
               "  el 3 type=line lv=66 co=1 start=0,0,0 end=10,0,0\n"
               "  el 4 type=line lv=66 co=1 start=10,0,0 end=10,10,0\n"
               "el 5 type=text lv=65 origin=0,0,0 lm=2000 hm=2500 text=\"Main St\"\n"
               "el 6 type=shape lv=77 pts=0,0,0;1,0,0;1,1,0;0,0,0 lk=21003:0100000004000000\n"
               "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
    }
    void TearDown() override { dgnhost_resetActiveModel(); }
    // Reads the element as a descriptor, fills the record from it and frees the descriptor before
    // returning. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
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
    // The line style is kept as text. Style 4 has no name in this model, so its number is the
    // text.
    EXPECT_STREQ(line.lineStyle, "4");
    EXPECT_EQ(line.elmType, 3u);
    EXPECT_EQ(line.isOpen, 1);
    EXPECT_EQ(line.graphicGroup, 7);
    EXPECT_STREQ(line.modelName, "Plan");

    ELEMENT_SYMBOLOGY cell = read(2);
    EXPECT_EQ(cell.elmType, 2u);
    EXPECT_STREQ(cell.cellName, "DOOR");
    EXPECT_EQ(cell.componentCount, 2);
    EXPECT_EQ(cell.cellFlags & CELL_FLAG_ORPHAN, 0u);

    ELEMENT_SYMBOLOGY text = read(5);
    EXPECT_STREQ(text.textString, "Main St");
    EXPECT_EQ(text.textWidth, 2.0);
    EXPECT_EQ(text.textHeight, 2.5);
    EXPECT_EQ(line.isFilled, 0);

    ELEMENT_SYMBOLOGY shape = read(6);  // a level the model does not have
    // Level 77 is not defined in the file, so the record gives the level number as its name.
    EXPECT_STREQ(shape.levelName, "77");
    EXPECT_EQ(shape.isOpen, 0);
    // The shape's only source of a fill is its linkage 21003; nothing else on its line in the file
    // sets one.
    EXPECT_EQ(shape.isFilled, 1);
    EXPECT_EQ(shape.fillColour, 4u);

    ELEMENT_SYMBOLOGY untouched;
    // With neither a descriptor nor an element there is nothing to read, and the call reports
    // 0x8000. The record is uninitialised here, so only the status may be looked at.
    EXPECT_EQ(tlSymb_readFromElement(nullptr, nullptr, 0, model, &untouched), 0x8000);
}

TEST_F(SymbologyRead, DescriptorTakesTheFeaturesValues)
{
    TLLIB_SYMBOLOGYDIALOG settings;
    std::memset(&settings, 0, sizeof(settings));
    settings.levelToggle = settings.colourToggle = settings.lineStyleToggle = 1;
    // The setting holds a list of level names with blanks around them. The expected level below is
    // 65, so the first name has to be trimmed and found as Roads.
    std::strcpy(settings.symbology.levelName, " Roads , Doors");
    settings.symbology.colour = 9;
    settings.symbology.weight = 5;  // its switch is off
    std::strcpy(settings.symbology.lineStyle, "ByLevel");

    MSElementDescr* cell = nullptr;
    ASSERT_NE(mdlElmdscr_read(&cell, 2, model, 0, nullptr), 0u);
    // Only the component with that id.
    UInt64 secondId = mdlElement_getID(&cell->h.firstComponent->h.next->el);
    ASSERT_EQ(toolsSet_applyFeatureValues(&cell, secondId, model, &settings, false, 1.0), 0);
    UInt32 colour = 0, weight = 0;
    Int32 style = 0;
    // The first component has another id and must keep the colour 1 it has in the file.
    mdlElement_getSymbology(&colour, &weight, &style, &cell->h.firstComponent->el);
    EXPECT_EQ(colour, 1u);
    mdlElement_getSymbology(&colour, &weight, &style, &cell->h.firstComponent->h.next->el);
    EXPECT_EQ(colour, 9u);
    // The weight stays at the stored 0 and does not become 5, because weightToggle was left at
    // zero by the memset.
    EXPECT_EQ(weight, 0u);
    EXPECT_EQ(style, STYLE_BYLEVEL);
    EXPECT_EQ(cell->h.firstComponent->h.next->el.ehdr.level, 65u);

    // The whole cell; an id it does not hold and an unknown level change nothing.
    ASSERT_EQ(toolsSet_applyFeatureValues(&cell, 0, model, &settings, false, 1.0), 0);
    mdlElement_getSymbology(&colour, nullptr, nullptr, &cell->h.firstComponent->el);
    EXPECT_EQ(colour, 9u);
    // A new colour makes an unwanted write visible. Both calls below fail, the first on the id and
    // the second on the level name, so the header must still show 9 from the previous pass and not
    // 11.
    settings.symbology.colour = 11;
    EXPECT_EQ(toolsSet_applyFeatureValues(&cell, 999999, model, &settings, false, 1.0), 0x8000);
    std::strcpy(settings.symbology.levelName, "Nowhere");
    EXPECT_EQ(toolsSet_applyFeatureValues(&cell, 0, model, &settings, false, 1.0), 0x8000);
    mdlElement_getSymbology(&colour, nullptr, nullptr, &cell->el);
    EXPECT_EQ(colour, 9u);
    mdlElmdscr_freeAll(&cell);
}
}  // namespace

namespace {
TEST_F(SymbologyRead, UserDataOnTheHeader)
{
    TLLIB_SYMBOLOGYDIALOG settings;
    std::memset(&settings, 0, sizeof(settings));
    // Starting at -1 shows that the 0 checked after the first call was really written by it.
    int status = -1;
    // Without user data nothing is written.
    EXPECT_EQ(comSymb_writeApplyAttribsToHeader(1, model, &settings, &status, nullptr), 1u);
    EXPECT_EQ(status, 0);
    MSElement element;
    ASSERT_EQ(mdlElement_read(&element, model, 1), SUCCESS);
    EXPECT_EQ(mdlLinkage_find(&element, 22222, nullptr), nullptr);

    // Both switches are turned on here: one for the user data and one for its content.
    settings.userDataToggle = settings.userDataContentToggle = 1;
    settings.symbology.userDataSignature = 22222;
    settings.symbology.userDataLength = 2;
    std::memcpy(settings.symbology.userData, "AB", 2);
    EXPECT_EQ(comSymb_writeApplyAttribsToHeader(1, model, &settings, &status, nullptr), 1u);
    EXPECT_EQ(status, 0);
    // Written again with other bytes: the linkage is replaced, not added.
    std::memcpy(settings.symbology.userData, "CD", 2);
    EXPECT_EQ(comSymb_writeApplyAttribsToHeader(1, model, &settings, &status, nullptr), 1u);
    ASSERT_EQ(mdlElement_read(&element, model, 1), SUCCESS);
    const LinkageHeader* linkage = mdlLinkage_find(&element, 22222, nullptr);
    ASSERT_NE(linkage, nullptr);
    // The data starts right behind the header, so linkage + 1 is its first byte.
    EXPECT_EQ(std::memcmp(linkage + 1, "CD", 2), 0);
    int first = 0, second = 0;
    // Looks at every byte offset, not just at linkage starts, so leftover bytes of the old linkage
    // would be found anywhere in the element. elementSize counts 16-bit words, hence the factor 2,
    // and p + 2 keeps the last comparison inside the element.
    for (const uint8_t* p = element.bytes; p + 2 <= element.bytes + element.ehdr.elementSize * 2; ++p) {
        first += std::memcmp(p, "AB", 2) == 0;
        second += std::memcmp(p, "CD", 2) == 0;
    }
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Position 99 does not exist. The attribute writer hands back the position it was given, while
    // the tag writer below returns 0 with status 0x8000, so callers cannot test both results in
    // the same way.
    EXPECT_EQ(comSymb_writeApplyAttribsToHeader(99, model, &settings, &status, nullptr), 99u);
    EXPECT_EQ(comSymbWrite_applyTagsToHeader(1, model, &settings, nullptr, &status, false, false, nullptr), 1u);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(comSymbWrite_applyTagsToHeader(99, model, &settings, nullptr, &status, false, false, nullptr), 0u);
    EXPECT_EQ(status, 0x8000);
    // Tag values over no tag set of the feature leave nothing to compare:
    // the header passes without a question.
    gSettings.config.bCheckAttachedTags = 1;
    settings.tagValuesToggle = 1;
    std::strcpy(settings.symbology.tagValues, "0`100`1");
    TChar message[1024] = {};
    EXPECT_EQ(comSymbWrite_applyTagsToHeader(1, model, &settings, nullptr, &status, false, false, message), 1u);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::u16string(message), u"");
    settings.tagValuesToggle = 0;

    // gSettings is global and this fixture's TearDown does not restore it, so the switch is turned
    // off again here.
    gSettings.config.bCheckAttachedTags = 0;

    // A file opened read-only refuses the rewrite: the position stays and
    // the message says why.
    dgnhost_resetActiveModel();
    ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn.txt").u16string().c_str(), nullptr, true), SUCCESS);
    // The earlier model pointer belongs to the session that was just reset, so it has to be
    // fetched again before use.
    model = tlDgnFile_getActiveModel();
    // The user data switches are still on, so there is something to write. The returned position
    // is 1 just as after a successful write; only the status and the message tell the two apart.
    EXPECT_EQ(comSymb_writeApplyAttribsToHeader(1, model, &settings, &status, message), 1u);
    EXPECT_EQ(status, 0x8000);
    EXPECT_EQ(std::u16string(message), u"WARNING: The element could not be rewritten. Please ensure that the active "
                                       u"design file is not opened as read-only.");
}
}  // namespace

namespace {
TEST_F(SymbologyRead, ElementTakesTheFeaturesFill)
{
    TLLIB_SYMBOLOGYDIALOG settings;
    std::memset(&settings, 0, sizeof(settings));
    settings.featureType = FEATURE_TYPE_SHAPE;
    settings.fillToggle = settings.fillColourToggle = 1;
    settings.symbology.isFilled = 1;
    settings.symbology.fillColour = 6;
    ELEMENT_SYMBOLOGY symbology = read(6);
    // Both outputs start with values that the checks would reject, so failed and position must be
    // set by the call.
    bool failed = true;
    UInt32 position = 0;
    EXPECT_NE(toolsSet_setElementByFeature(&settings, &symbology, false, 1.0, model, 6, 0, false, false, &failed, false,
                                           nullptr, false, &position),
              0);
    EXPECT_FALSE(failed);
    EXPECT_EQ(position, 6u);
    EXPECT_EQ(read(6).fillColour, 6u);

    // Stripped by a feature without fill (the symbology writer writes a
    // switched-on fill colour as a fill of that colour, so that switch is off).
    settings.symbology.isFilled = 0;
    settings.fillColourToggle = 0;
    // The record is read again because the earlier one still describes the shape before its fill
    // changed to 6.
    symbology = read(6);
    EXPECT_NE(toolsSet_setElementByFeature(&settings, &symbology, false, 1.0, model, 6, 0, false, false, &failed, false,
                                           nullptr, false, &position),
              0);
    EXPECT_EQ(read(6).isFilled, 0);

    // A cell is rebuilt on the feature's level, its components with it
    // (absolute level placement), as CONFORM CHANGE writes a cell.
    settings.featureType = FEATURE_TYPE_CELL;
    settings.fillToggle = 0;
    settings.levelToggle = 1;
    std::strcpy(settings.symbology.levelName, "Roads");
    symbology = read(2);
    EXPECT_NE(toolsSet_setElementByFeature(&settings, &symbology, false, 1.0, model, 2, 0, false, false, &failed, false,
                                           nullptr, false, &position),
              0);
    MSElement element;
    // The cell is looked up at the position the call reported rather than at 2, since a rebuilt
    // cell need not stay where it was. Its first component follows directly at position + 1. The
    // header was on level 64 and the component on 66; both must now be on 65.
    ASSERT_EQ(mdlElement_read(&element, model, position), SUCCESS);
    EXPECT_EQ(element.ehdr.level, 65u);
    ASSERT_EQ(mdlElement_read(&element, model, position + 1), SUCCESS);
    EXPECT_EQ(element.ehdr.level, 65u);
}
}  // namespace
