// Files of other tools: GDM rules with their format files, Geopak D&C
// Manager files and SiteMenu lists read into the loaded tables.
#include <gtest/gtest.h>

#include "importFixture.h"
#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>

#include "feature.h"
#include "featureTable.h"
#include "fGDMAscii.h"
#include "fGeopak.h"
#include "file.h"
#include "fSiteMenu.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msResource.h"
#include "settingsTable.h"
#include "usersTypes.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

// Dialog id under which answerGeopakOptions scripts its answers.
constexpr int RADIO_BOX = 59001;

// Fixture for the remaining import formats. The resource file is opened once for the suite and
// shared through the static handle, while settings and login are renewed for each test. Imports
// that open a dialog need their answers scripted before the key-in runs, because the dialog is
// answered while the import is still running.
struct OtherTools : ::testing::Test
{
    static RscFileHandle rsc;
    testSupport::TempDir dir{"othertools"};

    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(importFixture::openResources(rsc)); }
    static void TearDownTestSuite() { importFixture::closeResources(rsc); }
    void SetUp() override
    {
        reset();
        importFixture::loginWithTable();
    }
    void TearDown() override { reset(); }
    static void reset() { importFixture::reset(); }
    std::u16string write(const std::string& text, const char* name)
    {
        return wide(importFixture::writeFile(dir.path(), name, text).string());
    }
    static std::string tree() { return importFixture::tree(); }
    // The Geopak options: the radio button (59400 command, 59401 linear) and OK.
    static void answerGeopakOptions(int radio, bool attributes = true)
    {
        dgnhost_scriptSetValue(RADIO_BOX, DITEM_RadioButton, radio, u"1");
        dgnhost_scriptSetValue(RADIO_BOX, DITEM_ToggleButton, 59600, attributes ? u"1" : u"0");
        // OK comes last, after both values are set, because it ends the dialog.
        dgnhost_scriptPressButton(RADIO_BOX, DITEM_PushButton, 60000);
    }
};
RscFileHandle OtherTools::rsc = nullptr;
}  // namespace

TEST_F(OtherTools, GdmFormatFileNamesTheColumns)
{
    // The description, from_level and from_color lines give the codes 2, 4 and 5 in file order.
    // The name remark is not a known column, so four column lines count as 3.
    std::u16string format = write("separator=;\ndescription\nfrom_level\nfrom_color\nremark\n", "rules.hdr");
    int32_t codes[CSV_MAX_COLUMNS] = {};
    char separator[256] = {};
    EXPECT_EQ(fGDMAscii_readFormatFile(format.c_str(), codes, separator), 3);
    EXPECT_EQ(std::vector<int32_t>(codes, codes + 3), (std::vector<int32_t>{2, 4, 5}));
    EXPECT_STREQ(separator, ";");
    std::string many;
    for (int i = 0; i < 45; ++i)
        many += "from_level\n";
    std::u16string wide = write(many, "many.hdr");
    int32_t all[CSV_MAX_COLUMNS + 1] = {};
    // A guard slot behind the permitted columns. With 45 column lines the reader has to stop at
    // 40, and the 77 shows that nothing was written past the end.
    all[CSV_MAX_COLUMNS] = 77;
    EXPECT_EQ(fGDMAscii_readFormatFile(wide.c_str(), all, separator), 40);
    EXPECT_EQ(all[CSV_MAX_COLUMNS], 77);
}

TEST_F(OtherTools, GdmRulesReadWithTheirFormatFile)
{
    std::u16string format = write("separator=;\ndescription\nfrom_level\nfrom_color\n", "rules.hdr");
    // Each line follows the format file: description, level and colour, split at its separator
    // ";".
    std::u16string rules = write("Kerb;EDGE;3\nCentre;EDGE;4\n", "rules.txt");
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    csv.iHaveSisterFile = 1;
    // A format file kept in the where clause by an older settings file.
    std::string formatPath = utf8(format);
    std::strcpy(csv.cWhereClauseA, formatPath.c_str());
    dgnhost_scriptPressButton(113, DITEM_PushButton, 38041);
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_GDM, rules.c_str()), 0);
    EXPECT_EQ(tree(), "Kerb\nCentre\n");
    EXPECT_STREQ(gSettings.featureTableRoot->firstChild->settings.symbology.levelName, "EDGE");
    // The import moves the path from the where clause to the format file field and leaves the
    // clause empty.
    EXPECT_STREQ(csv.cFormatFileA, formatPath.c_str());
    EXPECT_STREQ(csv.cWhereClauseA, "");
}

TEST_F(OtherTools, GeopakItemsAndGroups)
{
    // The number before the colon is the depth: Roads at 1, Kerb at 2 inside it, and Water at 1
    // closes that group. Lines without a number describe the item above them, and the description
    // is joined to the name as "Kerb - Road edge".
    std::u16string file = write("1: Roads\n2: Item = Kerb\nLevel = EDGE\nColor = 3\nDescription = \"Road edge\"\n"
                                "1: Water\n",
                                "roads.txt");
    answerGeopakOptions(59401);
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_GEOPAK, file.c_str()), 0);
    EXPECT_EQ(tree(), "GEOPAK Label\n+Roads\n  Kerb - Road edge\n+Water\n");
    // The import puts its own hidden label cell in front, so the content of the file starts at the
    // next sibling.
    const TLLIB_SYMBOLOGYFEATURE* label = gSettings.featureTableRoot->firstChild;
    EXPECT_STREQ(label->settings.symbology.cellName, "GPKLBL");
    EXPECT_NE(label->flags & FEATURE_FLAG_HIDDEN_BY_USER, 0u);
    const TLLIB_SYMBOLOGYDIALOG& kerb = label->next->firstChild->settings;
    EXPECT_STREQ(kerb.symbology.levelName, "EDGE");
    EXPECT_EQ(kerb.symbology.colour, 3u);
    EXPECT_EQ(kerb.featureType, FEATURE_TYPE_LINEAR);
}

TEST_F(OtherTools, GeopakItemsWithoutKeyinsAsCommandFeatures)
{
    std::u16string file = write("1: Item = Mark\nColor = 2\n", "marks.txt");
    answerGeopakOptions(59400);
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_GEOPAK, file.c_str()), 0);
    // The first child is the label again, so Mark is the one after it. Radio value 59400 gives an
    // element feature where 59401 gave a linear one.
    EXPECT_EQ(gSettings.featureTableRoot->firstChild->next->settings.featureType, FEATURE_TYPE_ELEMENT);
}

TEST_F(OtherTools, GeopakAttributeStaysInItsField)
{
    std::string value(200, 'a');
    std::u16string file = write("1: Item = Pipe\nUseAttribute = 1\nAttribute = " + value + "\n", "pipes.txt");
    answerGeopakOptions(59401);
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_GEOPAK, file.c_str()), 0);
    const ELEMENT_SYMBOLOGY& y = gSettings.featureTableRoot->firstChild->next->settings.symbology;
    EXPECT_EQ(y.userDataSignature, FGEOPAK_LINKAGE_ID);
    // As UTF-16 the 200 characters take 400 bytes, plus 4 for the header, but the length stops at
    // 224, which is 4 * 56. The header 65536 is 0x00010000, so its bytes from the lowest up are 0,
    // 0, 1, 0, and the letter follows as 'a', 0.
    EXPECT_EQ(y.userDataLength, 224u);
    EXPECT_EQ(y.userDataMatchMode, 0);
    // The header 65536, then the characters as UTF-16.
    EXPECT_EQ(std::vector<int>(y.userData, y.userData + 6), (std::vector<int>{0, 0, 1, 0, 'a', 0}));
    // A short value is raised to a multiple of 56.
    TLLIB_SYMBOLOGYDIALOG s;
    std::memset(&s, 0, sizeof s);
    s.featureType = FEATURE_TYPE_LINEAR;
    s.userDataToggle = s.userDataContentToggle = 1;
    s.symbology.userDataLength = 10;
    fGeopak_setAttributeData(&s);
    // The length 10 comes out as 168, which is 3 * 56 and not the nearest multiple, 56.
    EXPECT_EQ(s.symbology.userDataLength, 168u);
}

TEST_F(OtherTools, SiteMenuGroupsUnderTheFileGroup)
{
    // The fourth field is the name and the fifth the key-in. A line without a key-in opens a
    // group, as Roads and Water do, unless the third field is F: Marker then stays an item of
    // Roads. The outermost group takes its name from the file, site.lst.
    std::u16string file = write("@ comment\n"
                                "a|b||Roads|\n"
                                "a|b||Kerb|place line\n"
                                "a|b|F|Marker|\n"
                                "a|b||Water|\n"
                                "a|b||Pipe|PLACE LINE\n",
                                "site.lst");
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_SITEMENU, file.c_str()), 0);
    EXPECT_EQ(tree(), "+site\n  +Roads\n    Kerb\n    Marker\n  +Water\n    Pipe\n");
    // The path runs from the file group to Roads, on to its sibling Water and down to Pipe.
    const TLLIB_SYMBOLOGYFEATURE* pipe = gSettings.featureTableRoot->firstChild->firstChild->next->firstChild;
    // The file has PLACE LINE in capitals, but the stored key-in holds it in lower case.
    EXPECT_NE(std::string(pipe->settings.keyin).find("place line"), std::string::npos);
}
