// Features and design-file elements: rewriting elements and the selection
// set to a feature, the model-name restriction and the previews.
#include <gtest/gtest.h>

#include "featureTestSupport.h"

#include <fstream>
#include <string>
#include <vector>

#include "DimensionStyle.h"
#include "mdlCapability.h"
#include "mdlCapabilityDriver.h"
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLevelAccess.h"
#include "mdlLinkage.h"
#include "mdlSelect.h"
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "mdlText.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "SelectionSetManager.h"
#include "SelectionSetManagerDriver.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "toolsSet.h"

namespace {
using testSupport::utf8;

const char* const MAIN_TEXT = "dgnhost design file 1\n"
                              "model 0 \"Default\" type=design 3d=1\n"
                              "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                              "level 64 \"Default\" code=0\n"
                              "level 65 \"Roads\" code=1\n"
                              "dimstyle 1 \"Standard\" Text_Height_DISTANCE=\"2.5\"\n"
                              "ref number=1 file=\"ref.dgn.txt\" logical=\"R\" depth=1\n"
                              "el 1 type=line co=1 start=0,0,0 end=1000,0,0\n"
                              "el 2 type=line co=1 start=0,0,0 end=2000,0,0\n"
                              "el 3 type=text text=\"ABC\" origin=0,0,0\n"
                              "el 4 type=cell name=\"DOOR\" lv=64\n"
                              "  el 5 type=line co=1 start=0,0,0 end=10,0,0\n"
                              "  el 6 type=line co=1 start=10,0,0 end=10,10,0\n"
                              "end\n";

// Element 1 exists here too, with the same position and colour as element 1 of the main file, so a
// test can tell the two apart only by the model it passes.
const char* const REF_TEXT = "dgnhost design file 1\n"
                             "model 0 \"Default\" type=design 3d=1\n"
                             "el 1 type=line co=1 start=0,0,0 end=500,0,0\n"
                             "end\n";

// Each test gets its own directory with freshly written files, so rewrites made by one test do not
// reach the next. The host's selection set, messages and active model are process-wide and are
// therefore reset on both sides of a test.
struct FeatureElements : ::testing::Test
{
    testSupport::TempDir temp{"featureElements"};
    DgnModelRef* model = nullptr;
    // The streams are temporaries that close at the end of their statements, so both files are
    // complete on disk before the main file is opened, which refers to the second one.
    void SetUp() override
    {
        dgnhost_resetSelectionSet();
        dgnhost_resetOutput();
        std::ofstream(temp / "main.dgn.txt") << MAIN_TEXT;
        std::ofstream(temp / "ref.dgn.txt") << REF_TEXT;
        open(false);
    }
    // The temp member is destroyed after this method returns, so the host state is reset while the
    // directory object still exists.
    void TearDown() override
    {
        dgnhost_resetCellLibraries();
        dgnhost_resetSelectionSet();
        dgnhost_resetOutput();
        dgnhost_resetActiveModel();
    }
    // A failed ASSERT returns from this helper alone, and the helper must return void for it.
    // During SetUp such a failure keeps the test body from running; in a call from a test body the
    // caller goes on, with model still holding its former value.
    void open(bool readOnly)
    {
        ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn.txt").u16string().c_str(), nullptr, readOnly), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
    }
    // The position is looked up in the model given, since both files use position 1. When the
    // element cannot be read the result stays 99, a colour no test sets, so a failed read cannot
    // pass for an expected colour.
    static UInt32 colourAt(UInt32 filePos, DgnModelRef* in)
    {
        MSElement element;
        UInt32 colour = 99;
        if (mdlElement_read(&element, in, filePos) == SUCCESS)
            mdlElement_getSymbology(&colour, nullptr, nullptr, &element);
        return colour;
    }
    // Index -1 asks for the newest entry. With no entry the result is an empty string, so a
    // comparison fails with a readable text instead of reading through a null pointer.
    static std::string lastMessage()
    {
        const MessageCenterRecord* record = dgnhost_getMessageCenterEntry(-1);
        return record ? utf8(record->brief.c_str()) : std::string();
    }
};

// A linear feature that sets colour 5.
TLLIB_SYMBOLOGYDIALOG colourFeature(const char* name, int type = FEATURE_TYPE_LINEAR)
{
    // The toggle makes the colour part of the feature. Colour 5 differs from the 1 and 3 of the
    // test elements and from the initial 99, so finding 5 shows that the feature was applied.
    TLLIB_SYMBOLOGYDIALOG body = featureTest::body(name, type);
    body.colourToggle = 1;
    body.symbology.colour = 5;
    return body;
}

// The texts of a descriptor's text elements, in order.
std::vector<std::string> textsOf(MSElementDescr* descriptor)
{
    // Walks the direct components only and does not descend into nested ones. A null descriptor
    // gives an empty list, components that are not texts are skipped, and 255 characters are asked
    // for so that the zeroed buffer keeps its terminator.
    std::vector<std::string> texts;
    for (MSElementDescr* c = descriptor ? descriptor->h.firstComponent : nullptr; c; c = c->h.next) {
        WChar text[256] = {};
        if (mdlElement_getType(&c->el) == ELMTYPE_Text &&
            mdlText_extractString(text, 255, &c->el, tlDgnFile_getActiveModel()) == SUCCESS)
            texts.push_back(utf8(text));
    }
    return texts;
}

// Two elements of the active model are selected around one of the reference. The order matters:
// the loop over the set has to get past the reference element and still reach element 2.
TEST_F(FeatureElements, SelectionChangesOnlyElementsOfTheActiveModel)
{
    // The 1 is the reference number given in the main file's text, not a model number.
    DgnModelRef* reference = tlDgnFile_findModel(nullptr, nullptr, 1);
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(mdlSelect_addElement(1, model, false), SUCCESS);
    ASSERT_EQ(mdlSelect_addElement(1, reference, false), SUCCESS);
    ASSERT_EQ(mdlSelect_addElement(2, model, false), SUCCESS);

    TLLIB_SYMBOLOGYDIALOG feature = colourFeature("Kerb");
    EXPECT_EQ(feature_setBySelection(&feature), 0);
    // The reference element is not counted as a failure: three elements are selected, yet the
    // message says 2 and not \"2 of 3\".
    EXPECT_EQ(lastMessage(), "2 elements changed to 'Kerb'.");
    EXPECT_EQ(colourAt(1, model), 5u);
    EXPECT_EQ(colourAt(2, model), 5u);
    EXPECT_EQ(colourAt(1, reference), 1u);
    // The processed elements left the set; the reference element stays in it.
    EXPECT_FALSE(mdlSelect_isElementSelected(1, model));
    EXPECT_TRUE(mdlSelect_isElementSelected(1, reference));
}

// The wording depends on how many elements were processed and how many of them changed, while the
// return value is 0 as soon as a selection set exists, even if nothing changed. A caller that
// wants to know the outcome cannot take it from the return value.
TEST_F(FeatureElements, SelectionResultLines)
{
    TLLIB_SYMBOLOGYDIALOG feature = colourFeature("Kerb");
    EXPECT_EQ(feature_setBySelection(&feature), 0x8000);  // no selection set
    // With no selection set the function returns before it reports anything, so the message centre
    // is still empty.
    EXPECT_EQ(dgnhost_messageCenterCount(), 0);

    mdlSelect_addElement(1, model, false);
    EXPECT_EQ(feature_setBySelection(&feature), 0);
    EXPECT_EQ(lastMessage(), "1 element changed to 'Kerb'.");

    // A linear feature does not fit the text: one of two fails.
    mdlSelect_addElement(2, model, false);
    // Element 1 left the set when it was processed above, so the set now holds elements 2 and 3
    // and the total in the message is 2.
    mdlSelect_addElement(3, model, false);
    EXPECT_EQ(feature_setBySelection(&feature), 0);
    EXPECT_EQ(lastMessage(), "1 of 2 elements changed to 'Kerb'.");

    mdlSelect_addElement(3, model, false);
    EXPECT_EQ(feature_setBySelection(&feature), 0);
    // One element processed and none changed gives the singular form.
    EXPECT_EQ(lastMessage(), "Couldn't change selected element.");

    // Only a reference element: nothing processed.
    mdlSelect_addElement(1, tlDgnFile_findModel(nullptr, nullptr, 1), false);
    EXPECT_EQ(feature_setBySelection(&feature), 0);
    // The plural stands here for zero elements processed, not for several. It also shows that the
    // text from the step before is no longer in the set, since it would have been counted and
    // given the singular.
    EXPECT_EQ(lastMessage(), "Couldn't change selected elements.");
}

// Three results are told apart: 0 for a rewritten element, 0x8000 where the feature does not fit
// or no element is found, and 1 where the rewrite is refused. The steps build on each other, as
// element 2 must still be in colour 1 when the refusal is checked.
TEST_F(FeatureElements, WriteToElementResultCodes)
{
    TLLIB_SYMBOLOGYDIALOG linear = colourFeature("Kerb");
    EXPECT_EQ(feature_writeToElement(&linear, 1, 0, model, false, false, false, nullptr), 0);
    EXPECT_EQ(colourAt(1, model), 5u);
    EXPECT_EQ(feature_writeToElement(&linear, 3, 0, model, false, false, false, nullptr), 0x8000);   // a text
    EXPECT_EQ(feature_writeToElement(&linear, 77, 0, model, false, false, false, nullptr), 0x8000);  // nothing there
    // A level the model does not know is created as the symbology writer
    // creates it (without a question outside an interactive pick); where the
    // host forbids level creation the rewrite is refused: 1.
    TLLIB_SYMBOLOGYDIALOG unknownLevel = linear;
    // The copy is taken from the linear feature, so it still sets colour 5 as well; that lets the
    // checks below see whether a refused level also holds back the colour.
    unknownLevel.levelToggle = 1;
    std::strcpy(unknownLevel.symbology.levelName, "NoSuchLevel");
    dgnhost_setCapability(CAPABILITY_LEVELS_CREATE, false);
    EXPECT_EQ(feature_writeToElement(&unknownLevel, 2, 0, model, false, false, false, nullptr), 1);
    // A refusal leaves the whole element alone: the colour is still 1 although the colour itself
    // could have been written.
    EXPECT_EQ(colourAt(2, model), 1u);
    // The permission has to be given back before the next call, which expects the same feature and
    // element to succeed.
    dgnhost_setCapability(CAPABILITY_LEVELS_CREATE, true);
    EXPECT_EQ(feature_writeToElement(&unknownLevel, 2, 0, model, false, false, false, nullptr), 0);
    UInt32 created = 0;
    // The id of a new level is chosen by the host, so it is looked up by name instead of being
    // compared with a fixed number.
    ASSERT_EQ(mdlLevel_getIdFromName(&created, model, u"NoSuchLevel"), SUCCESS);
    MSElement onCreated;
    ASSERT_EQ(mdlElement_read(&onCreated, model, 2), SUCCESS);
    EXPECT_EQ(onCreated.ehdr.level, created);
    EXPECT_EQ(colourAt(2, model), 5u);
    TLLIB_SYMBOLOGYDIALOG roads = linear;
    roads.levelToggle = 1;
    std::strcpy(roads.symbology.levelName, "Roads");
    EXPECT_EQ(feature_writeToElement(&roads, 2, 0, model, false, false, false, nullptr), 0);
    MSElement element;
    ASSERT_EQ(mdlElement_read(&element, model, 2), SUCCESS);
    // Roads is level 65 in the main file's text, so an existing level is taken by its name and no
    // new one is made.
    EXPECT_EQ(element.ehdr.level, 65u);

    // A design file opened read-only refuses the rewrite: 1.
    dgnhost_resetActiveModel();
    // The file is opened again from disk and model is replaced, so the call below uses the
    // read-only model. The same feature fits a line, which leaves the read-only state as the
    // reason for the result 1.
    open(true);
    EXPECT_EQ(feature_writeToElement(&linear, 2, 0, model, false, false, false, nullptr), 1);
}

// The template is a list of \"file, model\" patterns separated by semicolons, and one matching
// pair is enough. The message buffer is optional and is written only when the model is not
// allowed.
TEST_F(FeatureElements, ModelNameRestriction)
{
    TLLIB_SYMBOLOGYFEATURE* record = feature_allocRecord();
    record->settings = featureTest::body("Kerb");
    std::strcpy(record->settings.symbology.modelName, "other.dgn, Plan");
    // The initial text shows whether the function wrote to the buffer, which an empty buffer could
    // not.
    TChar message[FEATURE_MESSAGE_SIZE] = u"unchanged";
    EXPECT_TRUE(feature_isAllowedInModel(record, model, message));  // switch off
    EXPECT_EQ(utf8(message), "unchanged");

    record->settings.modelNameToggle = 1;
    EXPECT_FALSE(feature_isAllowedInModel(record, model, message));
    EXPECT_EQ(utf8(message), "WARNING: This feature should only be placed in a design/model matching the template: "
                             "'other.dgn, Plan'.\n\nThe current design/model is named: 'main.dgn.txt, Default'.");
    EXPECT_FALSE(feature_isAllowedInModel(record, model, nullptr));

    // The first pattern fails on the file name; in the second, main* matches main.dgn.txt and Def*
    // matches Default, so the model is allowed. The line after it shows that a null record
    // restricts nothing.
    std::strcpy(record->settings.symbology.modelName, "other.dgn;main*, Def*");
    EXPECT_TRUE(feature_isAllowedInModel(record, model, nullptr));
    EXPECT_TRUE(feature_isAllowedInModel(nullptr, model, nullptr));

    // A long template and model name: the warning is cut to the buffer.
    std::ofstream(temp / "long.dgn.txt") << "dgnhost design file 1\nmodel 0 \"" << std::string(500, 'M')
                                         << "\" type=design 3d=1\nend\n";
    dgnhost_resetActiveModel();
    ASSERT_EQ(dgnhost_openDesignFile((temp / "long.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    // The pointer must be fetched again, because the former one belongs to the file that was
    // active before.
    model = tlDgnFile_getActiveModel();
    // 511 characters and the terminator take up 512 bytes. Together with the model name of 500
    // letters they bring more than 1000 characters into the warning.
    std::memset(record->settings.symbology.modelName, 'x', 511);
    record->settings.symbology.modelName[511] = 0;
    // The eight extra characters lie behind the size the function may use. The text must end at
    // index FEATURE_MESSAGE_SIZE - 1 with its terminator, and the # right after it must survive.
    std::vector<TChar> guarded(FEATURE_MESSAGE_SIZE + 8, u'#');
    EXPECT_FALSE(feature_isAllowedInModel(record, model, guarded.data()));
    EXPECT_EQ(std::u16string(guarded.data()).size(), size_t(FEATURE_MESSAGE_SIZE - 1));
    EXPECT_EQ(guarded[FEATURE_MESSAGE_SIZE], u'#');
    feature_freeRecord(record);
}

// A missing cell still gives a preview, a text node that says so. The name is shown in capitals,
// and the label breaks by length: the six letters of Door12 stay on the line of the word CELL, the
// seven of Doorway move to a line of their own. The cell element DOOR in the design file does not
// count as a definition, so Door is not found either.
TEST_F(FeatureElements, PreviewOfAMissingCell)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> lines;
    } cases[] = {
        {"Door", {"CELL 'DOOR'", "NOT FOUND"}},
        {"Door12", {"CELL 'DOOR12'", "NOT FOUND"}},
        {"Doorway", {"CELL", "'DOORWAY'", "NOT FOUND"}},
    };
    TLLIB_SYMBOLOGYFEATURE* record = feature_allocRecord();
    for (const Case& c : cases) {
        // The settings are replaced as a whole in each round, so no toggle or name is carried over
        // from the case before.
        record->settings = colourFeature("Cell feature", FEATURE_TYPE_CELL);
        record->settings.cellNameToggle = 1;
        std::strcpy(record->settings.symbology.cellName, c.name);
        MSElementDescr* preview = feature_getPreviewElmDSP(record, nullptr, nullptr);
        ASSERT_NE(preview, nullptr) << c.name;
        EXPECT_EQ(mdlElement_getType(&preview->el), ELMTYPE_TextNode);
        EXPECT_EQ(textsOf(preview), c.lines) << c.name;
        UInt32 colour = 99;
        mdlElement_getSymbology(&colour, nullptr, nullptr, &preview->h.firstComponent->el);
        EXPECT_EQ(colour, 0u) << "the not-found text does not take the feature's colour";
        mdlElmdscr_freeAll(&preview);
    }
    feature_freeRecord(record);
}

// A given text wins over everything else. Without one, a text string competes with the name:
// Station with 7 letters is shown over Kerb with 4, but Kerbstone with 9 over Short with 5.
// Without a text string, name and description are listed, and a description that begins with 0 is
// left out.
TEST_F(FeatureElements, PreviewTextOfAFeature)
{
    struct Case
    {
        const char* name;
        const char* description;
        const char* textString;
        const TChar* given;
        std::vector<std::string> lines;
    } cases[] = {
        {"Kerb", "Road edge", "", nullptr, {"Feature Name: 'Kerb'", "Description: Road edge"}},
        {"Kerb12", "0 hidden", "", nullptr, {"Feature Name: 'Kerb12'"}},
        {"Kerb", "Road edge", "Station", nullptr, {"Station"}},
        {"Kerbstone", "Road edge", "Short", nullptr, {"Kerbstone"}},
        {"Kerb", "Road edge", "Station", u"Given", {"Given"}},
    };
    TLLIB_SYMBOLOGYFEATURE* record = feature_allocRecord();
    for (const Case& c : cases) {
        record->settings = colourFeature(c.name, FEATURE_TYPE_TEXT);
        std::strcpy(record->settings.description, c.description);
        std::strcpy(record->settings.symbology.textString, c.textString);
        MSElementDescr* preview = feature_getPreviewElmDSP(record, nullptr, c.given);
        ASSERT_NE(preview, nullptr) << c.name;
        EXPECT_EQ(textsOf(preview), c.lines) << c.name;
        UInt32 colour = 99;
        // The colour is read from the first text inside the node, not from the node itself.
        mdlElement_getSymbology(&colour, nullptr, nullptr, &preview->h.firstComponent->el);
        EXPECT_EQ(colour, 5u) << "the text takes the feature's colour";
        mdlElmdscr_freeAll(&preview);
    }
    feature_freeRecord(record);
}

// The types map to simple sample elements: linear and any to a line, shape and hatch to a shape,
// solid to a cone. Element and separator features yield a null pointer, which callers have to
// expect.
TEST_F(FeatureElements, PreviewOfEachType)
{
    struct Case
    {
        int featureType;
        int elementType;  // 0: no preview
    } cases[] = {
        {FEATURE_TYPE_LINEAR, ELMTYPE_Line}, {FEATURE_TYPE_ANY, ELMTYPE_Line},   {FEATURE_TYPE_SHAPE, ELMTYPE_Shape},
        {FEATURE_TYPE_HATCH, ELMTYPE_Shape}, {FEATURE_TYPE_SOLID, ELMTYPE_Cone}, {FEATURE_TYPE_ELEMENT, 0},
        {FEATURE_TYPE_SEPARATOR, 0},
    };
    TLLIB_SYMBOLOGYFEATURE* record = feature_allocRecord();
    for (const Case& c : cases) {
        record->settings = colourFeature("Preview", c.featureType);
        MSElementDescr* preview = feature_getPreviewElmDSP(record, nullptr, nullptr);
        if (!c.elementType) {
            EXPECT_EQ(preview, nullptr) << c.featureType;
            // There is no descriptor to inspect or free in this case.
            continue;
        }
        ASSERT_NE(preview, nullptr) << c.featureType;
        EXPECT_EQ(mdlElement_getType(&preview->el), c.elementType) << c.featureType;
        UInt32 colour = 99;
        mdlElement_getSymbology(&colour, nullptr, nullptr, &preview->el);
        EXPECT_EQ(colour, 5u) << c.featureType;
        mdlElmdscr_freeAll(&preview);
    }
    EXPECT_EQ(feature_getPreviewElmDSP(nullptr, nullptr, nullptr), nullptr);
    feature_freeRecord(record);
}
}  // namespace

namespace {
// Both kinds are dimension elements and differ in the tool stored in them. A note needs a second
// element for its text, and this hangs on h.next as a sibling, not below the leader as a
// component.
TEST_F(FeatureElements, PreviewOfDimensionsAndNotes)
{
    TLLIB_SYMBOLOGYFEATURE* record = feature_allocRecord();
    record->settings = colourFeature("Dim", FEATURE_TYPE_DIMENSION);
    MSElementDescr* preview = feature_getPreviewElmDSP(record, nullptr, nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(mdlElement_getType(&preview->el), ELMTYPE_Dimension);
    EXPECT_EQ(preview->el.dim.tool, DIMTYPE_Linear);
    UInt32 colour = 99;
    mdlElement_getSymbology(&colour, nullptr, nullptr, &preview->el);
    EXPECT_EQ(colour, 5u);
    // A plain dimension stands alone, so code that walks the chain finds one element here and two
    // for a note.
    EXPECT_EQ(preview->h.next, nullptr);
    mdlElmdscr_freeAll(&preview);

    // A note: the leader, and chained to it the text node of the feature.
    record->settings = colourFeature("Note", FEATURE_TYPE_NOTE);
    std::strcpy(record->settings.description, "0");
    preview = feature_getPreviewElmDSP(record, nullptr, u"Two\nlines");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(mdlElement_getType(&preview->el), ELMTYPE_Dimension);
    EXPECT_EQ(preview->el.dim.tool, DIMTYPE_Note);
    ASSERT_NE(preview->h.next, nullptr);
    EXPECT_EQ(mdlElement_getType(&preview->h.next->el), ELMTYPE_TextNode);
    // The line break in the given text becomes two text elements in the node, without the break
    // character in either.
    EXPECT_EQ(textsOf(preview->h.next), (std::vector<std::string>{"Two", "lines"}));
    mdlElmdscr_freeAll(&preview);
    feature_freeRecord(record);
}
}  // namespace

namespace {
// The lookup is tried with three sources in turn: the library named by the feature, a design file
// and model passed in as text, and neither of them. The last case must fall back to the not-found
// text.
TEST_F(FeatureElements, PreviewOfAFoundCell)
{
    std::ofstream(temp / "doors.cel.txt") << "dgnhost design file 1\nfile kind=cell\n"
                                             "model 0 \"Default\" type=design 3d=1\n"
                                             "model 1 \"DOOR1\" type=cell 3d=1\n"
                                             "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 "
                                             "precision=103 origin=0,0,0\n"
                                             "el type=line lv=64 co=3 start=0,0,0 end=1000,0,0\n"
                                             "end\n";
    // The text form is only the source; the lookups below use the converted container file
    // doors.cel.
    ASSERT_EQ(dgnhost_convertDesignFile((temp / "doors.cel.txt").u16string().c_str(),
                                        (temp / "doors.cel").u16string().c_str(), DGNFILE_FORMAT_Container),
              SUCCESS);
    TLLIB_SYMBOLOGYFEATURE* record = feature_allocRecord();
    record->settings = colourFeature("Door", FEATURE_TYPE_CELL);
    record->settings.cellNameToggle = 1;
    // This makes the cell name a wildcard pattern, so DOOR* finds the model DOOR1.
    record->settings.cellNameRegex = TLSTRING_WILDCARD_LEVEL_FILENAME;
    std::strcpy(record->settings.symbology.cellName, "DOOR*");

    // In the feature's library.
    record->settings.cellLibraryToggle = 1;
    std::strcpy(record->settings.symbology.cellLibrary, (temp / "doors.cel").string().c_str());
    MSElementDescr* preview = feature_getPreviewElmDSP(record, nullptr, nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(mdlElement_getType(&preview->el), ELMTYPE_CellHeader);
    ASSERT_NE(preview->h.firstComponent, nullptr);
    UInt32 colour = 99;
    mdlElement_getSymbology(&colour, nullptr, nullptr, &preview->h.firstComponent->el);
    // The line is stored in colour 3 in the library, so 5 shows that the feature's colour reaches
    // the components of the cell.
    EXPECT_EQ(colour, 5u);
    mdlElmdscr_freeAll(&preview);

    // Without a library: in the design file of the given text, else not found.
    record->settings.cellLibraryToggle = 0;
    // File and model are joined by a comma and a space, the same form that the model-name patterns
    // use.
    std::u16string designAndModel = (temp / "doors.cel").u16string() + u", DOOR1";
    preview = feature_getPreviewElmDSP(record, designAndModel.c_str(), nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(mdlElement_getType(&preview->el), ELMTYPE_CellHeader);
    mdlElmdscr_freeAll(&preview);
    // The libraries are reset first so that one used by the lookups above cannot supply the cell
    // again.
    dgnhost_resetCellLibraries();
    preview = feature_getPreviewElmDSP(record, nullptr, nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(textsOf(preview), (std::vector<std::string>{"CELL 'DOOR*'", "NOT FOUND"}));
    mdlElmdscr_freeAll(&preview);
    feature_freeRecord(record);
}
}  // namespace

namespace {
// Setting the text also moves the cursor behind its last character. A null text, a null dialog and
// a dialog without the item are each accepted and change nothing.
TEST(FeatureMLText, TextWithTheCursorAtItsEnd)
{
    dgnhost_resetDialogs();
    const DialogItemDefinition items[] = {
        {DITEM_MLText, FEATURE_MLTEXT_ITEM_ID, nullptr, nullptr},
    };
    ASSERT_EQ(dgnhost_defineDialog(41990, u"Preview", items, 1), SUCCESS);
    MSDialog* dialog = mdlDialog_open(nullptr, 41990);
    ASSERT_NE(dialog, nullptr);
    feature_setMLText(dialog, u"Feature Name: 'Kerb'\nDescription: Road");
    TChar text[128] = {};
    EXPECT_EQ(tlDialog_getMLText(dialog, FEATURE_MLTEXT_ITEM_ID, text, 127), 0);
    EXPECT_EQ(utf8(text), "Feature Name: 'Kerb'\nDescription: Road");
    RawItemHdr* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_MLText, FEATURE_MLTEXT_ITEM_ID, 0)->rawItemP;
    // The first line has 20 characters, the line break is one and the second line has 17, which
    // makes 38.
    EXPECT_EQ(mdlDialog_mlTextGetCursor(item), 38);
    feature_setMLText(dialog, nullptr);  // nothing
    EXPECT_EQ(mdlDialog_mlTextGetCursor(item), 38);
    feature_setMLText(nullptr, u"x");
    dgnhost_resetDialogs();

    // A dialog without the item is left as it is.
    const DialogItemDefinition other[] = {{DITEM_MLText, 3, nullptr, nullptr}};
    ASSERT_EQ(dgnhost_defineDialog(41991, u"Other", other, 1), SUCCESS);
    dialog = mdlDialog_open(nullptr, 41991);
    feature_setMLText(dialog, u"Text");
    // The buffer still holds the text of the first dialog, so an empty string here was really read
    // from the item.
    EXPECT_EQ(tlDialog_getMLText(dialog, 3, text, 127), 0);
    EXPECT_EQ(utf8(text), "");
    dgnhost_resetDialogs();
}
}  // namespace

namespace {
// The first half writes user data along with the colour; the second shows that a stop request
// leaves the element both unchanged and selected, so the user can run the feature again on the
// same set.
TEST_F(FeatureElements, SelectionWithUserDataAndAbort)
{
    TLLIB_SYMBOLOGYDIALOG feature = colourFeature("Kerb");
    feature.userDataToggle = feature.userDataContentToggle = 1;
    feature.symbology.userDataSignature = 22222;
    feature.symbology.userDataLength = 4;
    std::memcpy(feature.symbology.userData, "ABCD", 4);
    mdlSelect_addElement(1, model, false);
    EXPECT_EQ(feature_setBySelection(&feature), 0);
    EXPECT_EQ(lastMessage(), "1 element changed to 'Kerb'.");
    MSElement element;
    ASSERT_EQ(mdlElement_read(&element, model, 1), SUCCESS);
    int words = 0;
    const LinkageHeader* linkage = mdlLinkage_find(&element, 22222, &words);
    ASSERT_NE(linkage, nullptr);
    // The data starts right behind the linkage header, which is why the comparison begins one
    // header further on.
    EXPECT_EQ(std::memcmp(linkage + 1, "ABCD", 4), 0);

    // The user asks to stop before the first element: nothing is changed.
    mdlSelect_addElement(2, model, false);
    // Abort handling is switched on before the request is made, and both come before the call, so
    // the stop is already pending when the first element is due.
    mdlSystem_extendedAbortEnable(true);
    dgnhost_requestAbort();
    EXPECT_EQ(feature_setBySelection(&feature), 0);
    EXPECT_EQ(lastMessage(), "Couldn't change selected elements.");
    EXPECT_EQ(colourAt(2, model), 1u);
    EXPECT_TRUE(mdlSelect_isElementSelected(2, model));
}
}  // namespace

namespace {
// The call takes the position of the cell header and the id of the component, not the component's
// own position 6.
TEST_F(FeatureElements, WriteToAComponent)
{
    MSElementDescr* cell = nullptr;
    ASSERT_NE(mdlElmdscr_read(&cell, 4, model, 0, nullptr), 0u);
    // The id is copied out before the descriptor that holds the element is freed.
    UInt64 secondId = mdlElement_getID(&cell->h.firstComponent->h.next->el);
    mdlElmdscr_freeAll(&cell);

    // A component is rewritten through its header with the components like
    // it (here both lines of the cell).
    TLLIB_SYMBOLOGYDIALOG linear = colourFeature("Kerb");
    EXPECT_EQ(feature_writeToElement(&linear, 4, secondId, model, false, false, false, nullptr), 0);
    EXPECT_EQ(colourAt(5, model), 5u);
    EXPECT_EQ(colourAt(6, model), 5u);
    // A cell is no linear element; a component id the cell does not hold
    // means the cell itself.
    EXPECT_EQ(feature_writeToElement(&linear, 4, 999999, model, false, false, false, nullptr), 0x8000);
    TLLIB_SYMBOLOGYDIALOG cellFeature = colourFeature("Door", FEATURE_TYPE_CELL);
    // Both lines already have colour 5 from the first rewrite, so 7 is needed to see that this one
    // took effect.
    cellFeature.symbology.colour = 7;
    EXPECT_EQ(feature_writeToElement(&cellFeature, 4, 999999, model, false, false, false, nullptr), 0);
    EXPECT_EQ(colourAt(5, model), 7u);
    EXPECT_EQ(colourAt(6, model), 7u);
}
}  // namespace

namespace {
// Sizes in the feature are in master units and reach the element in units of resolution: 2.5 *
// 1000 = 2500, and at a drawing scale of 100 it is 250000. The scale counts only when its switch
// is on, and a scale of 0 works like 1 instead of giving a text without size.
TEST_F(FeatureElements, PreviewTextSizeAtTheDrawingScale)
{
    TLLIB_SYMBOLOGYFEATURE* record = feature_allocRecord();
    record->settings = colourFeature("Label", FEATURE_TYPE_TEXT);
    record->settings.textHeightToggle = record->settings.textWidthToggle = 1;
    record->settings.symbology.textHeight = 2.5;
    record->settings.symbology.textWidth = 2.0;
    struct Case
    {
        uint8_t useScale;
        double scale, height, width;
    } cases[] = {{0, 100.0, 2500.0, 2000.0}, {1, 100.0, 250000.0, 200000.0}, {1, 0.0, 2500.0, 2000.0}};
    // These settings are global and the fixture does not reset them, so the test puts the former
    // values back itself.
    const uint8_t savedUseScale = gSettings.UseScale;
    const double savedScale = gSettings.ActiveScale;
    for (const Case& c : cases) {
        gSettings.UseScale = c.useScale;
        gSettings.ActiveScale = c.scale;
        MSElementDescr* preview = feature_getPreviewElmDSP(record, nullptr, nullptr);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->el.textNode3d.heightMult, c.height);
        ASSERT_NE(preview->h.firstComponent, nullptr);
        // The node and the text inside it carry the same height, so both have to be scaled
        // together.
        EXPECT_EQ(preview->h.firstComponent->el.text3d.heightMult, c.height);
        EXPECT_EQ(preview->h.firstComponent->el.text3d.lengthMult, c.width);
        mdlElmdscr_freeAll(&preview);
    }
    gSettings.UseScale = savedUseScale;
    gSettings.ActiveScale = savedScale;

    // A text style that fixes the size leaves the preview's own size.
    record->settings.textStyleToggle = 1;
    std::strcpy(record->settings.symbology.textStyle, "Notes");
    // The height so far was 2.5, the same as the preview's own size, and could not tell the two
    // apart. With 4.0 the feature's size would give 4000.
    record->settings.symbology.textHeight = 4.0;
    MSElementDescr* preview = feature_getPreviewElmDSP(record, nullptr, nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->h.firstComponent->el.text3d.heightMult, 2500.0);  // the preview's 2.5 master units
    mdlElmdscr_freeAll(&preview);
    feature_freeRecord(record);
}
}  // namespace
