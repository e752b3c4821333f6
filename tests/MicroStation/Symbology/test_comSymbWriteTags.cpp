// Tags and user data settled on a rewritten header: the tag checks in
// their order and their messages, the tags of a replaced cell, and a
// feature whose user data is not defined.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <memory>

#include "comSymb.h"
#include "comSymbWriteTags.h"
#include "featureTypes.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlTag.h"
#include "mdlTagDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "tlCell.h"
#include "tlDgnFile.h"
#include "tlDialogMsgBox.h"
#include "tlSymb.h"
#include <vector>

namespace {
using testSupport::utf8;

// Drives comSymbWrite_applyTagsToHeader with a feature and an element symbology that are mostly
// filled in by hand, so a test can claim tags the file does not have. Results come back in three
// ways: the returned position, status and message. TagValueEdit builds on this fixture with a real
// tag in the file.
struct TagWrite : ::testing::Test
{
    testSupport::TempDir temp{"tagWrite"};
    DgnModelRef* model = nullptr;
    std::unique_ptr<TLLIB_SYMBOLOGYDIALOG> feature = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
    ELEMENT_SYMBOLOGY element{};
    TChar message[1024] = {};
    // Starts at -1, so a first call that never sets the status is not taken for success, which is
    // 0.
    int status = -1;

    void SetUp() override
    {
        // Set Door has the tags Width and Material, and set Frame has only Depth. Window, which
        // one case asks for, is not defined on purpose. Position 2 is the cell; element 3 is its
        // component.
        std::ofstream(temp / "tags.dgn.txt")
            << "dgnhost design file 1\n"
               "file kind=design p.tagset.1=\"Door\" p.tagset.1.tags=\"Width,Material\" p.tagset.2=\"Frame\" "
               "p.tagset.2.tags=\"Depth\"\n"
               "model 0 \"Plan\" type=design 3d=0\n"
               "level 64 \"Default\" code=0\n"
               "el 1 id=101 type=line lv=64 start=0,0,0 end=10,0,0\n"
               "el 2 id=102 type=cell name=\"DOOR\" lv=64\n"
               "  el 3 type=line lv=64 start=0,0,0 end=1,0,0\n"
               "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "tags.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
        // Turns off all toggles, so a test gets only the checks it switches on.
        std::memset(feature.get(), 0, sizeof(TLLIB_SYMBOLOGYDIALOG));
        feature->featureType = FEATURE_TYPE_LINEAR;
        gSettings.config.bCheckAttachedTags = 1;
        dgnhost_clearMessageBoxes();
        dgnhost_clearScript();
    }
    void TearDown() override
    {
        gSettings.config.bCheckAttachedTags = 0;
        dgnhost_resetActiveModel();
    }
    // The false in the call is the flag that applyValues() further down passes as
    // acceptWithoutRed. The position handed in is expected back even when a check fails, so
    // failure has to be read from status.
    UInt32 apply(UInt32 pos = 1, bool interactive = false)
    {
        return comSymbWrite_applyTagsToHeader(pos, model, feature.get(), &element, &status, false, interactive,
                                              message);
    }
};

TEST_F(TagWrite, TheChecksPassOrNameWhatIsMissing)
{
    struct Case
    {
        const char* what;
        // A plain function pointer works because the lambdas capture nothing; all they change
        // comes in through the two arguments.
        void (*configure)(TLLIB_SYMBOLOGYDIALOG*, ELEMENT_SYMBOLOGY*);
        const char16_t* message;  // empty: passes
    };
    const Case cases[] = {
        {"<NONE> requires nothing",
         [](TLLIB_SYMBOLOGYDIALOG* f, ELEMENT_SYMBOLOGY*) {
             f->tagDefinitionsToggle = 1;
             std::strcpy(f->symbology.tagDefinitions, "<NONE>");
         },
         u""},
        {"<ALL> skips a set the file does not define",
         [](TLLIB_SYMBOLOGYDIALOG* f, ELEMENT_SYMBOLOGY* e) {
             // Window is asked for but not defined in the file, so it adds no required tags. Frame
             // requires Depth, and the element has it.
             f->tagDefinitionsToggle = 1;
             std::strcpy(f->symbology.tagDefinitions, "<ALL>");
             std::strcpy(f->symbology.tagSets, "Frame,Window");
             std::strcpy(e->tagSets, "Frame");
             std::strcpy(e->tagDefinitions, "Frame,Depth");
         },
         u""},
        {"<ALL> names the missing tags",
         [](TLLIB_SYMBOLOGYDIALOG* f, ELEMENT_SYMBOLOGY* e) {
             // <ALL> expands to the tags of the listed sets: Door requires Width and Material. The
             // element's list holds pairs of set and tag, here only Door with Width, so Material
             // is reported.
             f->tagDefinitionsToggle = 1;
             std::strcpy(f->symbology.tagDefinitions, "<ALL>");
             std::strcpy(f->symbology.tagSets, "Door");
             std::strcpy(e->tagSets, "Door");
             std::strcpy(e->tagDefinitions, "Door,Width");
         },
         u"This feature is missing the following required tags:\n'Set: 'Door', Tag: 'Material''.\n\nMissing or "
         u"extra tag sets need to be added or removed manually, as required."},
        {"extra sets pass",
         [](TLLIB_SYMBOLOGYDIALOG* f, ELEMENT_SYMBOLOGY* e) {
             f->tagSetsToggle = 1;
             std::strcpy(f->symbology.tagSets, "Door");
             std::strcpy(e->tagSets, "Door,Frame");
         },
         u""},
        {"a missing set",
         [](TLLIB_SYMBOLOGYDIALOG* f, ELEMENT_SYMBOLOGY* e) {
             f->tagSetsToggle = 1;
             std::strcpy(f->symbology.tagSets, "Door,Frame");
             std::strcpy(e->tagSets, "Door");
         },
         u"This feature is missing the following required tag sets:\n'Frame'.\n\nMissing or extra tag sets need to "
         u"be added or removed manually, as required."},
        {"at least two sets with one attached",
         [](TLLIB_SYMBOLOGYDIALOG* f, ELEMENT_SYMBOLOGY* e) {
             // Operator 3 is shown as ">=", and one attached set is fewer than two.
             f->tagCountToggle = 1;
             f->symbology.tagCountOperator = 3;
             f->symbology.tagCount = 2;
             e->tagCount = 1;
         },
         u"This feature requires: >= 2 tag set(s).\nThere are 1 tag set(s) currently attached to this "
         u"element.\n\nMissing or extra tag sets need to be added or removed manually, as required."},
        {"exactly one set: no operator shown",
         [](TLLIB_SYMBOLOGYDIALOG* f, ELEMENT_SYMBOLOGY* e) {
             f->tagCountToggle = 1;
             // Operator 2 is equality and prints as nothing, which leaves the two blanks before
             // the 1 in the message.
             f->symbology.tagCountOperator = 2;
             f->symbology.tagCount = 1;
             e->tagCount = 0;
         },
         u"This feature requires:  1 tag set(s).\nThere are 0 tag set(s) currently attached to this "
         u"element.\n\nMissing or extra tag sets need to be added or removed manually, as required."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the toggles and lists of the case before, which would otherwise add checks of
        // their own to this one.
        std::memset(feature.get(), 0, sizeof(TLLIB_SYMBOLOGYDIALOG));
        feature->featureType = FEATURE_TYPE_LINEAR;
        element = {};
        c.configure(feature.get(), &element);
        EXPECT_EQ(apply(), 1u);
        EXPECT_EQ(std::u16string(message), c.message);
        // The expected status follows from the message: a case with a message fails with 0x8000,
        // and one without returns 0.
        EXPECT_EQ(status, c.message[0] ? 0x8000 : 0);
    }
}

TEST_F(TagWrite, ReplacingACellWithoutTagsAsksNothing)
{
    feature->featureType = FEATURE_TYPE_CELL;
    // The call may ask, but element.tagCount is 0, so there is nothing to retain or delete and no
    // question comes up.
    EXPECT_EQ(apply(2, true), 2u);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::u16string(message), u"");
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

TEST_F(TagWrite, TheTagOptionOfAReplacedCellIsAskedAndRemembered)
{
    RscFileHandle rsc = nullptr;
    // The question needs the dialog resources. TagWrite does not open them, so this test opens and
    // closes them itself.
    ASSERT_EQ(mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
              SUCCESS);
    feature->featureType = FEATURE_TYPE_CELL;
    // The count alone brings up the question; the cell in the file carries no tag element.
    element.tagCount = 1;
    // The remembered option is kept between tests, so it is cleared to make the value checked at
    // the end come from this test.
    comSymbWriteTags_setRememberedOption(0);
    // Instance tags only: keep them or delete them; Cancel changes nothing.
    std::u16string message2;
    dgnhost_scriptInspect(0, [&](MSDialog*) { message2 = tlDialogMsgBox_state().common.message; });
    // 60001 is Cancel, which ends with the abort status and its own message. The later press of
    // 60000 accepts the choice.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);
    EXPECT_EQ(apply(2, true), 2u);
    EXPECT_EQ(status, COMSYMBWRITE_STATUS_ABORT);
    EXPECT_EQ(message2, u"There are tags attached to the existing cell to replace. Do you wish to retain these tags "
                        u"for the replaced cell?");
    EXPECT_EQ(std::u16string(tlDialogMsgBox_state().radio.labels[0]), u"Retain existing cell instance tags");
    EXPECT_EQ(std::u16string(tlDialogMsgBox_state().radio.labels[1]), u"Delete existing tags");
    EXPECT_EQ(std::u16string(message), u"Updating of the tags on the current cell was cancelled.");

    // "Delete existing tags" is remembered for the calls that do not ask.
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_EQ(apply(2, true), 2u);
    EXPECT_EQ(status, 0);
    // The stored option is 3 although the second radio button was chosen, so the option is a code
    // of its own and not the index of the button.
    EXPECT_EQ(comSymbWriteTags_rememberedOption(), 3);
    mdlResource_closeFile(rsc);
}

TEST_F(TagWrite, UserDataThatIsNotDefinedCannotBeAdded)
{
    // Calls the user data step directly, without the tag checks. With only this toggle on, the
    // feature asks for user data but defines none.
    feature->userDataToggle = 1;
    EXPECT_EQ(comSymb_writeApplyAttribsToHeader(1, model, feature.get(), &status, message), 1u);
    EXPECT_EQ(status, 0x8000);
    EXPECT_EQ(std::u16string(message),
              u"ERROR: Can't add element linkage, no user data defined.\n\nTrelvamond can not fix this element, you "
              u"will need to use the original tool to place it again.");

    // With a content toggle and a type set, the feature counts as having user data, but an
    // incomplete one. The message changes accordingly, and the header position stays the same.
    feature->userDataContentToggle = 1;
    feature->userDataType = 4;
    EXPECT_EQ(comSymb_writeApplyAttribsToHeader(1, model, feature.get(), &status, message), 1u);
    EXPECT_EQ(std::u16string(message),
              u"ERROR: Can't add element linkage, this feature does not have the linkage fully defined.\n\nTrelvamond "
              u"can not fix this element, you will need to use the original tool to place it again.");
}

}  // namespace

// ---- tag values -------------------------------------------------------------------------

struct TagValueEdit : TagWrite
{
    RscFileHandle rsc = nullptr;
    // Position of the Width tag. tagNow() reads the tag from here after the change, so the tests
    // also depend on the tag being rewritten at its old position.
    UInt32 tagPos = 0;

    void SetUp() override
    {
        // Has to run first: it opens the model the tag is added to and clears the feature that is
        // filled in below.
        TagWrite::SetUp();
        // The conform dialog's auto-fix switch as the settings default it.
        gSettings.dialog.conform.iAutoFixTagValues = 1;
        ASSERT_EQ(
            mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
        // The door cell (id 102) carries Door.Width = "90", displayed.
        TagInfo info;
        // u16string::copy writes no terminator. Clearing the structure first, and copying at most
        // one character less than each array holds, is what ends the strings below.
        std::memset(&info, 0, sizeof info);
        // Ties the tag to the cell by element id; 102 is the id of the cell at position 2.
        info.targetId = 102;
        std::u16string(u"Door").copy(info.setName, TAG_NAME_SIZE - 1);
        std::u16string(u"Width").copy(info.tagName, TAG_NAME_SIZE - 1);
        info.valueKind = TAGVALUE_String;
        std::u16string(u"90").copy(info.stringValue, TAG_VALUE_SIZE - 1);
        info.displayed = true;
        info.width = info.height = 1000;
        MSElement tag;
        ASSERT_EQ(dgnhost_makeTagElement(&tag, &info, 64, model), SUCCESS);
        tagPos = mdlElement_addByModelRef(&tag, model);
        ASSERT_NE(tagPos, 0u);
        // Has to follow the adding of the tag, or the element symbology would not contain it.
        readElement();
        feature->featureType = FEATURE_TYPE_CELL;
        feature->tagValuesToggle = 1;
        feature->tagDefinitionsToggle = 1;
        std::strcpy(feature->symbology.tagSets, "Door");
        std::strcpy(feature->symbology.tagDefinitions, "Door,Width");
    }
    void TearDown() override
    {
        mdlResource_closeFile(rsc);
        gSettings.dialog.conform.iAutoFixTagValues = 0;
        TagWrite::TearDown();
    }
    void readElement()
    {
        MSElementDescr* d = nullptr;
        ASSERT_TRUE(mdlElmdscr_read(&d, 2, model, 0, nullptr));
        element = {};
        // Switched on for this one read and off again afterwards, so the write under test runs
        // with the setting at 0.
        gSettings.config.bCheckTags = 1;
        tlSymb_readFromElement(d, nullptr, 2, model, &element);
        gSettings.config.bCheckTags = 0;
        mdlElmdscr_freeAll(&d);
    }
    TagInfo tagNow()
    {
        // Reads the tag from the file and not from memory, so it shows what was really written.
        TagInfo info{};
        MSElement tag{};
        EXPECT_EQ(mdlElement_read(&tag, model, tagPos), SUCCESS);
        EXPECT_EQ(mdlTag_extract(&info, &tag), SUCCESS);
        return info;
    }
    UInt32 applyValues(bool acceptWithoutRed)
    {
        return comSymbWrite_applyTagsToHeader(2, model, feature.get(), &element, &status, acceptWithoutRed, true,
                                              message);
    }
};

TEST_F(TagValueEdit, ADisplayMismatchIsShownInTheEditListAndAnAcceptedEditRewritesTheTag)
{
    // An entry holds type, value and display, separated by backquotes: type 0 is a string, the
    // value is 90, and 1 means shown.
    ASSERT_EQ(std::string(element.tagValues), "0`90`1");
    feature->tagRegex = TLSTRING_WILDCARD_LEVEL_FILENAME;
    // 90 fits the pattern 9*, so the value is fine. The feature wants display 0 and the tag has 1,
    // which leaves the display as the only mismatch.
    std::strcpy(feature->symbology.tagValues, "0`9*`0");
    std::u16string title, prompt, columns;
    std::vector<int> widths;
    std::vector<std::u16string> row;
    // Title, prompt and row are copied while the dialog is open, since its list belongs to the
    // running dialog. The five columns of row 0 are set, tag, type, value and display.
    dgnhost_scriptInspect(0, [&](MSDialog*) {
        const auto& s = tlDialogMsgBox_state();
        title = s.common.title;
        prompt = s.common.message;
        columns = s.list.columnTitles;
        widths.assign(s.list.columnWidths, s.list.columnWidths + 5);
        for (int c = 0; c < 5; ++c) {
            const WChar* text = nullptr;
            mdlListCell_getStringValue(mdlListModel_getCellAtIndexes(s.list.model, 0, c), &text);
            row.push_back(text ? text : u"?");
        }
    });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_EQ(applyValues(false), 2u);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::u16string(message), u"");
    EXPECT_EQ(title, u"Edit Tag Values");
    EXPECT_EQ(columns, u"Tag Set, Tag, Type, Match Tag Value, Display");
    EXPECT_EQ(widths, (std::vector<int>{102, 120, 72, 180, 84}));
    EXPECT_EQ(prompt, u"Enter the tag type, value and display status information below.\nRed fields represent values "
                      u"that require changing to meet the required standard.\nGreen fields represent fields that "
                      u"were automatically changed to the template value.\n\nThe first error is shown below:\n\n"
                      u"Tag Set: Door\nTag: Width\nRequired Display: Off\nActual Display: On");
    // The display was changed to the feature's automatically.
    EXPECT_EQ(row, (std::vector<std::u16string>{u"Door", u"Width", u"Character", u"90", u"Off"}));
    TagInfo now = tagNow();
    // Only the display changed. The value is still 90, so the pattern 9* was not written in place
    // of the text.
    EXPECT_FALSE(now.displayed);
    EXPECT_EQ(std::u16string(now.stringValue), u"90");
}

TEST_F(TagValueEdit, APlainValueIsTakenWithoutAskingWhenEarlierAnswersAreReused)
{
    // Without a pattern the entry is one plain value, so the program can take 120 by itself.
    // Display 2 accepts either state, and the tag stays shown.
    std::strcpy(feature->symbology.tagValues, "0`120`2");
    size_t runs = dgnhost_getDialogRuns().size();
    EXPECT_EQ(applyValues(true), 2u);
    EXPECT_EQ(status, 0);
    // The number of dialog runs is unchanged, so the edit list was not opened although the value
    // differed.
    EXPECT_EQ(dgnhost_getDialogRuns().size(), runs);
    TagInfo now = tagNow();
    EXPECT_EQ(std::u16string(now.stringValue), u"120");
    EXPECT_TRUE(now.displayed);
}

TEST_F(TagValueEdit, AValueOfAnotherTypeRetypesTheTagsDefinition)
{
    // Type 1 asks for a whole number, while the tag and its definition hold a string. A tag's type
    // belongs to its definition, so both are changed, and 120 becomes the definition's default.
    std::strcpy(feature->symbology.tagValues, "1`120`1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_EQ(applyValues(true), 2u);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tagNow().valueKind, TAGVALUE_Long);
    DgnTagDefinition width{}, material{};
    ASSERT_EQ(mdlTag_getTagDef(&width, u"Door", u"Width", model), SUCCESS);
    EXPECT_EQ(width.type, TAGVALUE_Long);
    EXPECT_EQ(std::u16string(width.defaultValue), u"120");
    // The set's other tag keeps its type.
    ASSERT_EQ(mdlTag_getTagDef(&material, u"Door", u"Material", model), SUCCESS);
    EXPECT_EQ(material.type, TAGVALUE_String);
    EXPECT_EQ(std::u16string(material.defaultValue), u"");
}

TEST_F(TagValueEdit, CancellingTheEditLeavesTheTagAndStopsTheChange)
{
    struct Case
    {
        bool acceptWithoutRed;
        const char16_t* message;
    } cases[] = {{false, u""}, {true, u"Tag modification aborted."}};
    // A pattern value the tag does not meet must be edited by the user.
    feature->tagRegex = TLSTRING_WILDCARD_LEVEL_FILENAME;
    // 90 does not fit 1*, and a pattern gives no single value that could be filled in, so the user
    // has to enter one. The display already matches.
    std::strcpy(feature->symbology.tagValues, "0`1*`1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acceptWithoutRed);
        // Queued on each pass, because a scripted press is used up by one dialog. Both passes stop
        // with the same status; only the message depends on acceptWithoutRed.
        dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);
        EXPECT_EQ(applyValues(c.acceptWithoutRed), 2u);
        EXPECT_EQ(status, COMSYMBWRITE_STATUS_ABORT);
        EXPECT_EQ(std::u16string(message), c.message);
        // The tag still holds 90, which also gives the second pass the same mismatch to start
        // from.
        EXPECT_EQ(std::u16string(tagNow().stringValue), u"90");
    }
}

TEST_F(TagValueEdit, AMismatchTheFeatureHoldsNoEntryForIsAnInternalError)
{
    // The feature names the tag but gives no value entry for it.
    feature->symbology.tagValues[0] = 0;
    EXPECT_EQ(applyValues(false), 2u);
    EXPECT_EQ(status, 0x8000);
    EXPECT_EQ(std::u16string(message), u"Internal error in Trelvamond caused by:\nMismatched Tag Not Found for row 0, "
                                       u"col 2\n\nError code: 603. Please report this to Kelvra Software.");
    // The tag is still displayed, so the error is raised before anything is written.
    EXPECT_TRUE(tagNow().displayed);
}

TEST_F(TagValueEdit, TagsWhoseFeatureIsNotLoadedCannotTakeItsSymbology)
{
    // Turned off so that the value check does not come first. The definitions check stays on and
    // passes, as the cell has Door with Width.
    feature->tagValuesToggle = 0;
    feature->tagSymbologyToggle = 1;
    std::strcpy(feature->symbology.tagFeature, "Text\\Missing");
    EXPECT_EQ(applyValues(false), 2u);
    EXPECT_EQ(status, 0x8000);
    EXPECT_EQ(std::u16string(message), u"Cannot conform tags to match symbology of feature:\n 'Text\\Missing'.\n\nThe "
                                       u"feature could not be found in the currently loaded feature tables.");
}

TEST_F(TagValueEdit, MatchingValuesAreWrittenBackAsTheTagsHeldThem)
{
    // Values whose entries the reader quotes: a comma and a quote make the
    // value a quoted item, a ";" quotes the whole entry.
    struct Case
    {
        const char16_t* width;
        const char16_t* material;
    } cases[] = {{u"A, B", u"x;y"}, {u"say \"hi\"", u"oak"}, {u"90", u"a;b, c"}};
    // A second tag on the same cell, so that two values have to share one list and be taken apart
    // again correctly.
    TagInfo material;
    std::memset(&material, 0, sizeof material);
    material.targetId = 102;
    std::u16string(u"Door").copy(material.setName, TAG_NAME_SIZE - 1);
    std::u16string(u"Material").copy(material.tagName, TAG_NAME_SIZE - 1);
    material.valueKind = TAGVALUE_String;
    material.displayed = true;
    material.width = material.height = 1000;
    MSElement tag;
    ASSERT_EQ(dgnhost_makeTagElement(&tag, &material, 64, model), SUCCESS);
    UInt32 materialPos = mdlElement_addByModelRef(&tag, model);
    ASSERT_NE(materialPos, 0u);
    // Any value of either tag, shown or not, matches.
    feature->tagRegex = TLSTRING_WILDCARD_LEVEL_FILENAME;
    std::strcpy(feature->symbology.tagDefinitions, "<ALL>");
    // One entry for each tag of Door, separated by ";". Type 0 with the pattern * fits both
    // strings, and display 2 accepts either state, so nothing here needs a change.
    std::strcpy(feature->symbology.tagValues, "0`*`2;0`*`2");
    auto valueAt = [&](UInt32 pos) {
        TagInfo info{};
        MSElement element{};
        EXPECT_EQ(mdlElement_read(&element, model, pos), SUCCESS);
        EXPECT_EQ(mdlTag_extract(&info, &element), SUCCESS);
        return std::u16string(info.stringValue);
    };
    // Keeps the other properties of the tag by starting from the stored one, and rewrites it at
    // the same position so that valueAt() and readElement() find it.
    auto setValue = [&](UInt32 pos, const char16_t* value) {
        MSElement element{};
        ASSERT_EQ(mdlElement_read(&element, model, pos), SUCCESS);
        TagInfo info{};
        ASSERT_EQ(mdlTag_extract(&info, &element), SUCCESS);
        // The whole field is cleared because copy() adds no terminator. Without this, putting 90
        // over say "hi" would leave 90y "hi".
        std::memset(info.stringValue, 0, sizeof info.stringValue);
        std::u16string(value).copy(info.stringValue, TAG_VALUE_SIZE - 1);
        MSElement made{};
        ASSERT_EQ(dgnhost_makeTagElement(&made, &info, 64, model), SUCCESS);
        ASSERT_NE(mdlElement_rewriteByModelRef(&made, pos, model), 0u);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.width));
        setValue(tagPos, c.width);
        setValue(materialPos, c.material);
        // The element symbology still holds the previous values, so it is read again before the
        // feature is applied.
        readElement();
        EXPECT_EQ(applyValues(true), 2u);
        EXPECT_EQ(status, 0);
        // The values have to return without the quotes added for the list. In the first case a
        // broken split at the ";" would cut x;y, and quotes left in place would change A, B.
        EXPECT_EQ(valueAt(tagPos), c.width);
        EXPECT_EQ(valueAt(materialPos), c.material);
        EXPECT_TRUE(tagNow().displayed);
    }
}
