// Item-type libraries kept in design files: read in number order, damaged
// libraries not obtained, kept in both file forms.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <string>

#include "ItemTypeLibraries.h"
#include "mdlModelRef.h"
#include "msModel.h"
#include "msModelDriver.h"

namespace {

using testSupport::utf8;
using testSupport::wide;

// Loads small design files written as text and checks the item-type libraries built from their
// file properties. A key p.itemtypelib.1 names library 1, p.itemtypelib.1.2 its item type 2, and a
// third number a property, whose value is a type word, perhaps with "[]", and then the name. A
// test calls load, which makes the file the active one, builds ItemTypeLibraries from it and
// compares the single string that describe makes of them. The active model is shared by the
// process and is reset after each test.
struct ItemTypeLibrariesTest : ::testing::Test
{
    void TearDown() override { dgnhost_resetActiveModel(); }
    static DgnFile* load(const std::string& fileLine)
    {
        // The caller supplies just the file line; the header before it and one default model after
        // it make the text loadable and give the active model from which the file is fetched.
        std::string text = "dgnhost design file 1\n" + fileLine + "\nmodel 0 \"Default\"\nend\n";
        EXPECT_EQ(dgnhost_loadDesignText(text.c_str(), nullptr), SUCCESS) << utf8(dgnhost_lastFileError());
        return mdlModelRef_getDgnFile(mdlModelRef_getActive());
    }
    // "Library: ItemType(property type[], ...) ..." of the libraries; "-" for
    // one that cannot be obtained.
    static std::string describe(const ItemTypeLibraries& libraries)
    {
        std::string out;
        for (size_t l = 0; l < libraries.GetCount(); ++l) {
            const ItemTypeLibrary* library = libraries.GetLibraryByIndex(l);
            if (!out.empty())
                out += "; ";
            // A damaged library keeps its place in the count and comes back as null, so the null
            // check must stand before any use of the library.
            if (!library) {
                out += "-";
                continue;
            }
            out += utf8(library->GetName()) + ":";
            for (size_t t = 0; t < library->GetItemTypeCount(); ++t) {
                const ItemType* type = library->GetItemTypeByIndex(t);
                out += " " + utf8(type->GetName()) + "(";
                for (size_t p = 0; p < type->GetPropertyCount(); ++p) {
                    const CustomProperty* property = type->GetPropertyByIndex(p);
                    // The type appears as its number and an array adds "[]": "Double[] Leg
                    // lengths" becomes "Leg lengths 2[]".
                    out += (p ? ", " : "") + utf8(property->GetName()) + " " + std::to_string(property->GetType()) +
                           (property->IsArray() ? "[]" : "");
                }
                out += ")";
            }
        }
        return out;
    }
};

// The keys are out of order on purpose of the number check: library 2 stands before 1, and item
// type 1.2 before 1.1. A property's name starts after the first blank and may hold more, so
// "String Maker name" is a String called "Maker name".
const char kFurniture[] =
    "file kind=design p.itemtypelib.2=\"Doors\" p.itemtypelib.2.1=\"Door\" p.itemtypelib.2.1.1=\"Double Width\""
    " p.itemtypelib.1=\"Furniture\" p.itemtypelib.1.2=\"Table\" p.itemtypelib.1.1=\"Chair\""
    " p.itemtypelib.1.1.2=\"Double[] Leg lengths\" p.itemtypelib.1.1.1=\"String Maker name\""
    " p.itemtypelib.1.2.1=\"Boolean Round\"";

}  // namespace

TEST_F(ItemTypeLibrariesTest, LibrariesItemTypesAndPropertiesInNumberOrder)
{
    ItemTypeLibraries libraries(load(kFurniture));
    EXPECT_EQ(describe(libraries),
              "Furniture: Chair(Maker name 5, Leg lengths 2[]) Table(Round 0); Doors: Door(Width 2)");
    // Indexes count from 0 in number order, so library number 1 has index 0. Index 2 is one past
    // the end here, and at all three levels that gives null.
    EXPECT_EQ(libraries.GetLibraryByIndex(2), nullptr);
    EXPECT_EQ(libraries.GetLibraryByIndex(0)->GetItemTypeByIndex(2), nullptr);
    EXPECT_EQ(libraries.GetLibraryByIndex(0)->GetItemTypeByIndex(0)->GetPropertyByIndex(2), nullptr);
    EXPECT_EQ(ItemTypeLibraries(nullptr).GetCount(), 0u);
}

TEST_F(ItemTypeLibrariesTest, EveryTypeWordAndDamagedLibrariesThatCannotBeObtained)
{
    // One property for each type word, in alphabetical order, pins their numbers from 0 for
    // Boolean to 6 for Structure.
    EXPECT_EQ(describe(ItemTypeLibraries(load(
                  "file p.itemtypelib.1=\"All\" p.itemtypelib.1.1=\"T\" p.itemtypelib.1.1.1=\"Boolean a\""
                  " p.itemtypelib.1.1.2=\"Date b\" p.itemtypelib.1.1.3=\"Double c\" p.itemtypelib.1.1.4=\"Integer d\""
                  " p.itemtypelib.1.1.5=\"Point e\" p.itemtypelib.1.1.6=\"String f\""
                  " p.itemtypelib.1.1.7=\"Structure[] g\""))),
              "All: T(a 0, b 1, c 2, d 3, e 4, f 5, g 6[])");

    struct Case
    {
        const char* what;
        const char* damage;
    } cases[] = {
        {"an unknown type", "p.itemtypelib.2.1.1=\"Text name\""},
        {"a property without a name", "p.itemtypelib.2.1.1=\"String \""},
        {"a property of an item type that is not there", "p.itemtypelib.2.2.1=\"String x\""},
        {"a number that is not one", "p.itemtypelib.2.x=\"T\""},
        {"the number 0", "p.itemtypelib.2.0=\"T\""},
        {"too many levels", "p.itemtypelib.2.1.1.1=\"String x\""},
        {"an item type without a name", "p.itemtypelib.2.2=\"\""},
    };
    for (const auto& c : cases) {
        // Each damage goes into library 2 between two others. Library 1 must still read as
        // "Good:", with no item types, so the harm stays within one library; library 3 has an
        // empty name and is itself not obtained. That gives "Good:; -; -" in each case.
        std::string line =
            std::string("file p.itemtypelib.1=\"Good\" p.itemtypelib.2=\"Bad\" p.itemtypelib.2.1=\"T\" ") + c.damage +
            " p.itemtypelib.3=\"\"";
        EXPECT_EQ(describe(ItemTypeLibraries(load(line))), "Good:; -; -") << c.what;
    }
    // Keys that name no library are passed over.
    EXPECT_EQ(describe(ItemTypeLibraries(load("file p.itemtypelib.x=\"X\" p.itemtypelib.4.1=\"Orphan\""))), "");
}

TEST_F(ItemTypeLibrariesTest, KeptInBothFileForms)
{
    testSupport::TempDir temp("itemTypes");
    // The returned file is not needed: loading makes it the active one, and that is what the save
    // below writes.
    load(kFurniture);
    std::u16string container = wide((temp / "furniture.dgn").string());
    std::u16string text = wide((temp / "furniture.dgn.txt").string());
    ASSERT_EQ(dgnhost_saveDesignFile(container.c_str(), DGNFILE_FORMAT_Container), SUCCESS);
    // The text form is made from the container file, not from the loaded model, so its content has
    // passed through both forms by the time it is read.
    ASSERT_EQ(dgnhost_convertDesignFile(container.c_str(), text.c_str(), DGNFILE_FORMAT_Text), SUCCESS);
    for (const std::u16string& path : {container, text}) {
        // Opening replaces the active file, so the libraries described below come from what was
        // read from disk.
        ASSERT_EQ(dgnhost_openDesignFile(path.c_str(), nullptr, true), SUCCESS) << utf8(dgnhost_lastFileError());
        EXPECT_EQ(describe(ItemTypeLibraries(mdlModelRef_getDgnFile(mdlModelRef_getActive()))),
                  "Furniture: Chair(Maker name 5, Leg lengths 2[]) Table(Round 0); Doors: Door(Width 2)")
            << utf8(path);
    }
}
