// KTS control files: the KTS ID linkage bytes, the features and groups a
// control file becomes, the chains between them and the import key-in.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "feature.h"
#include "featureTable.h"
#include "file.h"
#include "fileKTSControl.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlLinkage.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msResource.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlList.h"
#include "tlWindow.h"

namespace {

using testSupport::wide;

// The 12 data bytes are six little-endian words. Word 0 is 8, word 2 holds the KTS ID (12 here, in
// byte 4) and word 4, at byte 8, is 1 for a measured item and 0 for a counted one.
TEST(KTSLinkage, DataBytesForCountedAndMeasuredItems)
{
    uint8_t data[12];
    // The fill of 0xEE shows that the zero bytes are really written and not just left over from a
    // clean buffer.
    std::memset(data, 0xEE, sizeof data);
    ASSERT_EQ(0, fileKTSControl_setAttributeData(data, 12, false));
    EXPECT_EQ(std::vector<uint8_t>({8, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}), std::vector<uint8_t>(data, data + 12));
    ASSERT_EQ(0, fileKTSControl_setAttributeData(data, 12, true));
    EXPECT_EQ(std::vector<uint8_t>({8, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0}), std::vector<uint8_t>(data, data + 12));
    // Without a buffer the call reports 0x8000 instead of writing.
    EXPECT_EQ(0x8000, fileKTSControl_setAttributeData(nullptr, 12, true));
}

// An element counts as carrying a KTS ID only when the linkage id, the first data word and the
// length agree. The steps below break these one at a time.
TEST(KTSLinkage, ElementsCarryingTheLinkageAreRecognised)
{
    MSElement element;
    std::memset(&element, 0, sizeof element);
    ASSERT_EQ(0, mdlElement_init(&element, 3, false));
    int id = -1;
    EXPECT_FALSE(fileKTSControl_elementHasKTSId(&element, &id));

    // Another user-data linkage first, then the KTS ID one.
    uint16_t other[6] = {8, 0, 5, 0, 0, 0};
    // This linkage also starts with the data word 8, so only its id 31574 tells it apart from a
    // KTS one.
    ASSERT_EQ(0, mdlLinkage_append(&element, 31574, other, sizeof other));
    EXPECT_FALSE(fileKTSControl_elementHasKTSId(&element, &id));
    uint8_t data[12];
    fileKTSControl_setAttributeData(data, 77, true);
    ASSERT_EQ(0, mdlLinkage_append(&element, KTS_LINKAGE_ID, data, sizeof data));
    EXPECT_TRUE(fileKTSControl_elementHasKTSId(&element, &id));
    EXPECT_EQ(77, id);

    // The same id whose first data word is not 8 carries no KTS ID.
    mdlLinkage_deleteById(&element, KTS_LINKAGE_ID);
    // Byte 0 is the low byte of the first data word, so the word changes from 8 to 9 while the
    // linkage id and the length stay as they were.
    data[0] = 9;
    ASSERT_EQ(0, mdlLinkage_append(&element, KTS_LINKAGE_ID, data, sizeof data));
    EXPECT_FALSE(fileKTSControl_elementHasKTSId(&element, nullptr));

    // Too short: six words in all.
    const uint16_t shortOne[6] = {0x1006, KTS_LINKAGE_ID, 8, 0, 12, 0};
    // A complete linkage is the header word, the id word and six data words, eight in all. This
    // one stops after four data words, although the words present are right.
    EXPECT_FALSE(fileKTSControl_isKTSLinkage(shortOne, 6));
    const uint16_t full[8] = {0x1008, KTS_LINKAGE_ID, 8, 0, 12, 0, 0, 0};
    EXPECT_TRUE(fileKTSControl_isKTSLinkage(full, 8));
}

// Imports into a loaded table "Std" holding one feature "Existing".
class KTSImport : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"ktsControl"};
    // The import works on the global feature table, so the caller's root and info list are kept
    // here and put back in TearDown.
    TLLIB_SYMBOLOGYFEATURE* savedRoot = nullptr;
    TLLIB_LINKEDLISTNODE* savedInfo = nullptr;
    // Borrowed pointer: the table is released through gSettings.featureTableRoot, and a test that
    // destroys it must run SetUp again before using this, top() or named().
    TLLIB_SYMBOLOGYFEATURE* table = nullptr;
    // Opened once for the suite and shared by its tests, so a single test must not close it.
    static inline RscFileHandle s_rsc = nullptr;
    // The message boxes come from the plug-in's resource file.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(SUCCESS, mdlResource_openFile(&s_rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(),
                                                RSC_READONLY));
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(s_rsc);
        s_rsc = nullptr;
    }
    void SetUp() override
    {
        savedRoot = gSettings.featureTableRoot;
        savedInfo = gSettings.featureTableInfoList;
        gSettings.featureTableInfoList = nullptr;
        table = featureTable_createList(u"Std");
        // top() skips the first child without looking at its name, so this feature has to be the
        // first one in the table.
        TLLIB_SYMBOLOGYFEATURE* existing = feature_addNew(table, nullptr, 0, 0);
        std::strcpy(existing->settings.name, "Existing");
        featureTable_addListIds(table);
        // import() never passes the table on, so the code under test can reach it only through
        // this global root.
        gSettings.featureTableRoot = table;
        dgnhost_clearMessageBoxes();
        dgnhost_resetDialogs();
    }
    void TearDown() override
    {
        // The test table has to be destroyed while the root still points at it; restoring the
        // saved root first would destroy the caller's table instead.
        featureTable_destroyList(&gSettings.featureTableRoot);
        gSettings.featureTableRoot = savedRoot;
        gSettings.featureTableInfoList = savedInfo;
        // An import can leave a message box behind, as the one with an unsupported code does, and
        // the next test counts boxes from zero.
        tlDialogMsgBox_closeAll();
        dgnhost_clearMessageBoxes();
        dgnhost_resetDialogs();
    }
    // Each call overwrites the same Std.ctl. The stream is a temporary that closes at the end of
    // its statement, so the text is on disk before the path is returned.
    std::string write(const std::string& text)
    {
        std::string path = temp.str() + "/Std.ctl";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The import answers 0x8000 even in the tests where its features arrive in the table, so this
    // status says nothing about success. Tests have to look at the table itself.
    void import(const std::string& text, int mode = KTS_IMPORT_LONG, bool cellZero = false, bool textZero = false,
                bool cellDefinition = false)
    {
        EXPECT_EQ(0x8000, fileKTSControl_importControlFile(nullptr, wide(write(text)).c_str(), mode, cellZero, textZero,
                                                           cellDefinition));
    }
    // The imported entries: the table's children after "Existing".
    std::vector<TLLIB_SYMBOLOGYFEATURE*> top()
    {
        std::vector<TLLIB_SYMBOLOGYFEATURE*> out;
        // A table without children gives an empty list instead of following a null pointer.
        for (TLLIB_SYMBOLOGYFEATURE* f = table->firstChild ? table->firstChild->next : nullptr; f; f = f->next)
            out.push_back(f);
        return out;
    }
    // Takes the path below the table, with groups separated by dots: "Net.Pole" is looked up as
    // "Std.Net.Pole". Two features of the same name cannot be told apart this way; such tests use
    // top().
    TLLIB_SYMBOLOGYFEATURE* named(const char* name)
    {
        return feature_getByFullName(table, wide(std::string("Std.") + name).c_str(), true, true);
    }
    // Joins the names of one level of siblings with commas and does not go down into groups. A
    // null first entry gives an empty string.
    static std::string names(TLLIB_SYMBOLOGYFEATURE* first)
    {
        std::string out;
        for (TLLIB_SYMBOLOGYFEATURE* f = first; f; f = f->next)
            out += std::string(out.empty() ? "" : ",") + f->settings.name;
        return out;
    }
    // Reads data word 2, low byte first, so bytes 12 and 0 give 12. Only the low 16 bits of the ID
    // are covered.
    static int ktsIdOf(const TLLIB_SYMBOLOGYFEATURE* f)
    {
        return f->settings.symbology.userData[4] | (f->settings.symbology.userData[5] << 8);
    }
};

TEST_F(KTSImport, EmptyFilePastesNothing)
{
    import("");
    EXPECT_EQ("Existing", names(table->firstChild));
    // The feature that was there before must not be chained to anything by an import without rows.
    EXPECT_EQ(0, table->firstChild->settings.postPlaceToggle);
}

TEST_F(KTSImport, GroupsCommentsAndRevisionLines)
{
    import("REVISION = 4 2024-01-01\n"
           "}\n"
           "; a comment line\n"
           ":( a comment too\n"
           ":{ Roads\n"
           "Kerb,,10\n"
           "{ Lights ; lamps\n"
           "Lamp\n"
           ":}\n"
           "Gully\n"
           ":}\n"
           "{Open\n"
           "Last\n");
    std::vector<TLLIB_SYMBOLOGYFEATURE*> t = top();
    // The "}" before the first group closes nothing and adds nothing. "Roads" is closed by the
    // second ":}", so "Open" is the second top-level entry.
    ASSERT_EQ(2u, t.size());
    EXPECT_EQ("Roads", std::string(t[0]->settings.name));
    // The comparison covers the low 20 flag bits, without the folder-open bit, which may be set or
    // clear.
    EXPECT_EQ(FEATURE_FLAG_GROUP | FEATURE_FLAG_DROPDOWN, t[0]->flags & 0xFFFFF & ~FEATURE_FLAG_FOLDER_OPEN);
    // Groups open with "{" or ":{" and close with "}" or ":}". The first ":}" ends "Lights", so
    // "Gully" lands back in "Roads". The "; lamps" comment and the blank before it are not part of
    // the group's name.
    EXPECT_EQ("Kerb,Lights,Gully", names(t[0]->firstChild));
    EXPECT_EQ("Lamp", names(t[0]->firstChild->next->firstChild));
    // The group never closed holds the rest of the file.
    EXPECT_EQ("Open", std::string(t[1]->settings.name));
    EXPECT_EQ("Last", names(t[1]->firstChild));
}

TEST_F(KTSImport, MacroAndUnsupportedCodes)
{
    import("Run,!macro,Tools.Run\n"
           "Extend,!EXTEND\n"
           "Clip,!Clip\n"
           "Odd,!DRAW,5,3\n");
    // Codes are recognised in any letter case. "!macro" takes the macro from the third column,
    // while the other two codes stand for fixed macros.
    const char* expected[][2] = {{"Run", "vba run Tools.Run;"},
                                 {"Extend", "vba run DGUtils.ExtendOnHiddenLevel;"},
                                 {"Clip", "vba run DGUtils.ClipToHiddenLevel;"}};
    for (auto& e : expected) {
        TLLIB_SYMBOLOGYFEATURE* f = named(e[0]);
        ASSERT_NE(nullptr, f) << e[0];
        EXPECT_EQ(FEATURE_TYPE_ELEMENT, f->settings.featureType) << e[0];
        EXPECT_EQ(0u, f->settings.symbology.elmType) << e[0];
        // Only the presence of the command is checked, since the key-in may hold more text around
        // it.
        EXPECT_NE(nullptr, std::strstr(f->settings.keyin, e[1])) << f->settings.keyin;
        EXPECT_EQ(0, f->settings.levelToggle) << e[0];
    }
    // Four rows, one box: just "!DRAW" is reported, and the box is a message to the user, not a
    // reason to drop the row.
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(u"Unsupported Control File special command '!DRAW'", dgnhost_getMessageBox(0)->text);
    EXPECT_EQ(MSGBOX_INFO, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(MSGBOX_ICON_Warning, dgnhost_getMessageBox(0)->icon);
    TLLIB_SYMBOLOGYFEATURE* odd = named("Odd");
    ASSERT_NE(nullptr, odd);
    // The row with the unknown code falls back to a linear feature. It keeps its other columns:
    // the fourth one, 3, becomes the colour.
    EXPECT_EQ(FEATURE_TYPE_LINEAR, odd->settings.featureType);
    EXPECT_EQ(4u, odd->settings.symbology.elmType);
    EXPECT_EQ(14, odd->settings.linearPlaceTool);
    EXPECT_EQ(1, odd->settings.colourToggle);
    EXPECT_EQ(3u, odd->settings.symbology.colour);
    EXPECT_EQ(0x10000u, odd->flags & 0xFFFFF);
}

TEST_F(KTSImport, CellLineColumnsAndKTSIdUserData)
{
    import("Pole,POLE1,10,3,2,DASHED,1.5,45,12\n"
           "Duct,,10,1,0,4,,,40\n",
           KTS_IMPORT_LONG, false, false, true);
    TLLIB_SYMBOLOGYFEATURE* pole = named("Pole");
    ASSERT_NE(nullptr, pole);
    const TLLIB_SYMBOLOGYDIALOG& p = pole->settings;
    EXPECT_EQ(FEATURE_TYPE_CELL, p.featureType);
    // A name in the second column makes the row a cell. "Duct" leaves that column empty and
    // becomes a linear item.
    EXPECT_EQ(2u, p.symbology.elmType);
    EXPECT_EQ("POLE1", std::string(p.symbology.cellName));
    EXPECT_EQ(1, p.cellNameToggle);
    EXPECT_EQ(1, p.cellChecksumToggle);
    EXPECT_EQ(1, p.lineStyleToggle);
    EXPECT_EQ("DASHED", std::string(p.symbology.lineStyle));
    EXPECT_EQ(1, p.cellScaleXToggle);
    // The scale comes from column 7, the angle from column 8 and the KTS ID from column 9, here
    // 1.5, 45 and 12.
    EXPECT_DOUBLE_EQ(1.5, p.symbology.cellScale[2]);
    EXPECT_EQ(1, p.angleToggle);
    EXPECT_DOUBLE_EQ(45, p.symbology.angleZ);
    EXPECT_EQ(0, p.cellUsage);
    EXPECT_EQ(1, p.placeCellInteractiveToggle);
    EXPECT_EQ(3, p.placeCellInteractive);
    // The KTS ID: toggles, type 4, id 31575, equal match and the 12 bytes.
    EXPECT_EQ(1, p.userDataToggle);
    EXPECT_EQ(1, p.userDataContentToggle);
    EXPECT_EQ(4, p.userDataType);
    EXPECT_EQ(31575u, p.symbology.userDataSignature);
    EXPECT_EQ(0, p.symbology.userDataMatchMode);
    EXPECT_EQ(12u, p.symbology.userDataLength);
    // These are the bytes of fileKTSControl_setAttributeData for ID 12 and a counted item: word 4
    // stays 0 because the row is a cell.
    EXPECT_EQ(std::vector<uint8_t>({8, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}),
              std::vector<uint8_t>(p.symbology.userData, p.symbology.userData + 12));

    // A linear item: measured (word 4 is 1), the style number as text.
    TLLIB_SYMBOLOGYFEATURE* duct = named("Duct");
    ASSERT_NE(nullptr, duct);
    EXPECT_EQ(1, duct->settings.symbology.userData[8]);
    EXPECT_EQ("4", std::string(duct->settings.symbology.lineStyle));
    // An empty scale column leaves the toggle off, so no scale is matched.
    EXPECT_EQ(0, duct->settings.cellScaleXToggle);
}

TEST_F(KTSImport, AnglesOfZeroOnlyWithTheirOptions)
{
    // Row "A" has a zero angle for the cell in column 8 and one for its text in column 20, with
    // the "Y" in column 13 asking for that text. Row "B" has an angle given as "p2".
    const char* file = "A,CELL,,,,,,0,,,,,Y,,,,,,,0\n"
                       "B,CELL,,,,,,p2\n";
    import(file);
    // Without the options a zero counts as no angle, both for the cell and for its text.
    EXPECT_EQ(0, named("A")->settings.angleToggle);
    EXPECT_EQ(0, named("A Text")->settings.angleToggle);
    // The "p2" form does not become a number but an active angle key-in by point.
    EXPECT_NE(nullptr, std::strstr(named("B")->settings.keyin, "active angle pt2;"));
    // The table goes before SetUp builds a new one, because SetUp overwrites the root. A second
    // import into the old table would also leave two features called "A" for named() to choose
    // from.
    featureTable_destroyList(&gSettings.featureTableRoot);
    SetUp();
    import(file, KTS_IMPORT_LONG, true, false);
    // The two options are independent: this one covers the cell angle, the next run only the text
    // angle.
    EXPECT_EQ(1, named("A")->settings.angleToggle);
    featureTable_destroyList(&gSettings.featureTableRoot);
    SetUp();
    import(file, KTS_IMPORT_LONG, false, true);
    EXPECT_EQ(0, named("A")->settings.angleToggle);
    EXPECT_EQ(1, named("A Text")->settings.angleToggle);
}

TEST_F(KTSImport, ShortAndLongLayoutsReadTheTenthColumnApart)
{
    import("Pole,POLE1,,,,,,,12,HELLO,y\n", KTS_IMPORT_SHORT);
    // In the short layout column 10 holds the text itself and the "y" in column 11 asks for the
    // companion.
    TLLIB_SYMBOLOGYFEATURE* text = named("Pole Text");
    ASSERT_NE(nullptr, text);
    EXPECT_EQ("HELLO", std::string(text->settings.symbology.textString));
    EXPECT_EQ(FEATURE_TYPE_TEXT, text->settings.featureType);
    EXPECT_EQ(17u, text->settings.symbology.elmType);
    EXPECT_EQ(0x10200u, text->flags & 0xFFFFF);
    // The companion text carries no KTS ID of its own; that belongs to the cell.
    EXPECT_EQ(0, text->settings.userDataToggle);
    // The short layout has no next KTS ID: the text restarts the chain.
    EXPECT_EQ(1, text->settings.postPlaceToggle);
    EXPECT_EQ(3, text->settings.postPlaceMode);
    EXPECT_EQ(1, text->settings.postPlaceOnReset);
    // The main feature does not match on the companion's text.
    EXPECT_EQ(0, named("Pole")->settings.textStringToggle);

    featureTable_destroyList(&gSettings.featureTableRoot);
    SetUp();
    import("Pole,POLE1,,,,,,,12,HELLO,,,Y\n", KTS_IMPORT_LONG);
    text = named("Pole Text");
    ASSERT_NE(nullptr, text);
    // In the long layout column 10 is the next KTS ID and the text moves to column 11. That column
    // is empty here, so "HELLO" is not taken as text.
    EXPECT_EQ("", std::string(text->settings.symbology.textString));
}

TEST_F(KTSImport, CompanionSwitchesAndRequiredTexts)
{
    // Land text and arms take only "Y"; the text kind "y" too.
    import("Lower,C,,,,,,,,,,,y,,,,,,,,y,,y\n"
           "Upper,C,,,,,,,,,,,ISize,,,,,,,,Y,,Y,20,4,2,3\n"
           "Label,C,,,,,,,,,,,ilabel\n");
    // Companions follow their main feature as siblings, in the order text, land text, arms.
    // "Lower" gets just the text, since its other two switches are lower case.
    EXPECT_EQ("Existing,Lower,Lower Text,Upper,Upper Text,Upper Land Text,Upper Arms,Label,Label Text",
              names(table->firstChild));
    const TLLIB_SYMBOLOGYDIALOG& isize = named("Upper Text")->settings;
    // Two runs of one to five digits with an optional dash and blanks between them: "12 - 34"
    // matches, a single "5" does not, because both runs need a digit.
    EXPECT_EQ("^[0-9]{1,5} *-? *[0-9]{1,5}$", std::string(isize.symbology.textString));
    // The text of an "ISize" row is a pattern, so it is matched as one. The land text below is a
    // literal and keeps both settings at 0.
    EXPECT_EQ(5, isize.textStringRegex);
    EXPECT_EQ(1, isize.textStringMatch);
    EXPECT_EQ(2, isize.textPlaceTool);
    const TLLIB_SYMBOLOGYDIALOG& land = named("Upper Land Text")->settings;
    EXPECT_EQ("SEE DETAIL A FOR LAND REQUIREMENTS", std::string(land.symbology.textString));
    EXPECT_EQ(0, land.textStringRegex);
    EXPECT_EQ(0, land.textStringMatch);
    EXPECT_EQ(1, land.textStringToggle);
    const TLLIB_SYMBOLOGYFEATURE* arms = named("Upper Arms");
    EXPECT_EQ(FEATURE_TYPE_LINEAR, arms->settings.featureType);
    EXPECT_EQ(3u, arms->settings.symbology.elmType);
    EXPECT_EQ(16, arms->settings.linearPlaceTool);
    // The four values after the arms switch are 20,4,2,3; the second is the colour and the fourth
    // the line style.
    EXPECT_EQ(4u, arms->settings.symbology.colour);
    EXPECT_EQ("3", std::string(arms->settings.symbology.lineStyle));
    EXPECT_EQ(1, arms->settings.resetToggle);  // no KTS ID: restart the chain
    EXPECT_EQ(3, arms->settings.resetMode);
    EXPECT_EQ(0x10200u, arms->flags & 0xFFFFF);
}

TEST_F(KTSImport, CapEndsCellsGetTheirChainFeatureFirst)
{
    import("Pipe Cap Ends,CAP1,,,,,,,12,13\n", KTS_IMPORT_CELL_WITH_TYPE);
    // The chain feature is an extra entry placed ahead of the cell it belongs to.
    EXPECT_EQ("Existing,Pipe Cap Ends Chain,Pipe Cap Ends", names(table->firstChild));
    TLLIB_SYMBOLOGYFEATURE* chain = named("Pipe Cap Ends Chain");
    EXPECT_EQ(0x12000u, chain->flags & 0xFFFFF);
    EXPECT_EQ(3, chain->settings.placeCellOrigin);
    EXPECT_EQ(0, chain->settings.resetToggle);
    // The usage 5 comes from the cell-with-type mode; the long layout gives 0 for a cell.
    EXPECT_EQ(5, named("Pipe Cap Ends")->settings.cellUsage);
}

TEST_F(KTSImport, LongNamesLoseTheirTails)
{
    // The name fills the 254-byte field exactly, which leaves no room for any of " Text".
    std::string name(254, 'N');
    import(name + ",CELL,,,,,,,,,,,Y\n");
    std::vector<TLLIB_SYMBOLOGYFEATURE*> t = top();
    // Both entries end up with the same name, so they are told apart by position and by the type
    // of the second.
    ASSERT_EQ(2u, t.size());
    EXPECT_EQ(name, std::string(t[0]->settings.name));
    EXPECT_EQ(name, std::string(t[1]->settings.name));
    EXPECT_EQ(FEATURE_TYPE_TEXT, t[1]->settings.featureType);
}

// A tail cut at the 254-byte field never leaves the companion's name ending
// in the tail's blank.
TEST_F(KTSImport, ACutTailLeavesNoTrailingBlank)
{
    // The room left is 254 minus the length. 253 leaves one byte, which would hold just the blank,
    // so nothing is added. 252 leaves two for " T", 250 four for " Tex" and 249 five for the whole
    // tail.
    const struct
    {
        size_t length;
        const char* companion;  // what stays of " Text"
    } cases[] = {{253, ""}, {252, " T"}, {250, " Tex"}, {249, " Text"}};
    std::string file;
    for (const auto& c : cases)
        file += std::string(c.length, 'N') + ",CELL,,,,,,,,,,,Y\n";
    import(file);
    std::vector<TLLIB_SYMBOLOGYFEATURE*> t = top();
    // Each row gives its cell and then its text, so the companion of case i is at 2 * i + 1.
    ASSERT_EQ(2 * std::size(cases), t.size());
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(std::string(cases[i].length, 'N') + cases[i].companion, std::string(t[2 * i + 1]->settings.name));
}

TEST_F(KTSImport, LongNamesAreCutAtAWholeCharacter)
{
    // Whether two bytes form one character depends on the locale, so the import has to run under
    // UTF-8 for the cut to be tested.
    testSupport::CharLocale utf8("en_US.UTF-8");
    ASSERT_TRUE(utf8.ok());
    // e-acute (two bytes) straddles the 254-byte name field: it goes whole.
    std::string kept(253, 'N');
    import("{" + kept + "\xC3\xA9 group\n" + kept +
           "\xC3\xA9"
           "d,CELL,,,,,,,,,,,Y\n");
    std::vector<TLLIB_SYMBOLOGYFEATURE*> t = top();
    // The group is never closed, so the row after it becomes its child and not a second top-level
    // entry.
    ASSERT_EQ(1u, t.size());
    EXPECT_EQ(kept, std::string(t[0]->settings.name));
    ASSERT_NE(nullptr, t[0]->firstChild);
    // 253 letters and the two-byte character need 255 bytes. Cutting at 254 would keep half of it,
    // so the name goes back to 253.
    EXPECT_EQ(kept, std::string(t[0]->firstChild->settings.name));
}

TEST_F(KTSImport, ChainsFollowTheNextKTSId)
{
    import("{Net\n"
           "Pole,POLE1,,,,,,,12,13,,,Y\n"
           "Lamp,LAMP1,,,,,,,13,0\n"
           "}\n");
    TLLIB_SYMBOLOGYFEATURE* pole = named("Net.Pole");
    ASSERT_NE(nullptr, pole);
    // Column 9 is the row's own ID and column 10 the one to go on with: 12 leads to 13, which is
    // "Lamp".
    EXPECT_EQ(12, ktsIdOf(pole));
    EXPECT_EQ(1, pole->settings.postPlaceToggle);
    EXPECT_EQ(2, pole->settings.postPlaceMode);
    // The pole does not go to "Lamp" directly. Its companion text comes in between and takes over
    // the next ID, so the order is pole, text, lamp. Targets are stored as full names, including
    // the table and the group.
    EXPECT_EQ("Std.Net.Pole Text", std::string(pole->settings.postPlaceText));
    TLLIB_SYMBOLOGYFEATURE* text = named("Net.Pole Text");
    EXPECT_EQ(2, text->settings.postPlaceMode);
    EXPECT_EQ("Std.Net.Lamp", std::string(text->settings.postPlaceText));
    // A next KTS ID of 0 chains nothing further.
    EXPECT_EQ(0, named("Net.Lamp")->settings.postPlaceToggle);
}

TEST_F(KTSImport, KeyinAsksForTheFileAndTheOptions)
{
    // The key-in needs both a login and the privilege to modify the standard; the end of the test
    // removes them one at a time.
    gSettings.biDatabaseLogin = 1;
    gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
    std::string path = write("Pole,POLE1,,,,,,0\n");

    // Answers for the file and options dialogs have to be queued before the key-in, which asks for
    // them while it runs.
    dgnhost_queueFileDialogCancel();
    EXPECT_NE(0, fileKTSControl_importKeyin(KTS_IMPORT_LONG));
    const FileDialogRecord* r = dgnhost_getFileDialog(0);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(u"Import Dunmarra Grid KTS Control File", r->title);
    EXPECT_EQ(u"*.ctl,KTS Control File [*.ctl]", r->filterList);

    // Cancel in the options box imports nothing.
    std::u16string title;
    dgnhost_queueFileDialogAnswer(wide(path).c_str());
    // The title is read while the box is up, since it is gone once the key-in returns. The lambda
    // writes into a local by reference, so that local has to outlive the call below.
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        TChar buffer[64] = {0};
        tlWindow_titleGet(buffer, 63, db);
        title = buffer;
    });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);
    EXPECT_EQ(0x8000, fileKTSControl_importKeyin(KTS_IMPORT_LONG));
    EXPECT_EQ(u"Import KTS File", title);
    EXPECT_EQ("Existing", names(table->firstChild));
    // The chosen file is remembered even though the options box was cancelled.
    EXPECT_EQ(wide(path), std::u16string(gSettings.sLastImportFile));

    // OK with "Match on Cell angle zero".
    dgnhost_queueFileDialogAnswer(wide(path).c_str());
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_EQ(0, fileKTSControl_importKeyin(KTS_IMPORT_LONG));
    ASSERT_NE(nullptr, named("Pole"));
    // The row's angle is 0, so the toggle is on only because the option reached the import.
    EXPECT_EQ(1, named("Pole")->settings.angleToggle);

    // Logged in but without the privilege, then privileged but logged out: either one missing is
    // enough for a refusal.
    gSettings.userProfile.privileges = 0;
    EXPECT_EQ(0x8000, fileKTSControl_importKeyin(KTS_IMPORT_LONG));
    gSettings.biDatabaseLogin = 0;
    gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
    EXPECT_EQ(0x8000, fileKTSControl_importKeyin(KTS_IMPORT_LONG));
}

// The four import key-ins reach the common entry with their modes through
// "TRELVAMOND FILE IMPORT OTHER <word>": the short layout reads the 10th
// column as the companion text, the long one the 11th; the cell-with-type
// mode places cells as cells with type.
TEST_F(KTSImport, TheFourImportWordsTakeTheirModes)
{
    gSettings.biDatabaseLogin = 1;
    gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
    struct Case
    {
        const char16_t* word;
        const char* companionText;  // of "Pole Text"
        int cellUsage;              // of "Pole"
    };
    // The words are accepted in any letter case, and "ktsShortAlt" gives the same results as the
    // short layout for this row.
    const Case cases[] = {
        {u"ktslong", "y", 0}, {u"KTSSHORT", "HELLO", 0}, {u"ktsShortAlt", "HELLO", 0}, {u"KTSCELLWITHTYPE", "y", 5}};
    for (const Case& c : cases) {
        // A fresh table for each word, otherwise "Pole" from the round before could be the one
        // that is found. SetUp also clears the dialog scripts.
        featureTable_destroyList(&gSettings.featureTableRoot);
        SetUp();
        gSettings.biDatabaseLogin = 1;
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
        // One row serves both layouts. The short one reads "HELLO" as the text and "y" as its
        // switch; the long one reads "y" as the text and the "Y" in column 13 as the switch.
        std::string path = write("Pole,POLE1,,,,,,,12,HELLO,y,,Y\n");
        dgnhost_queueFileDialogAnswer(wide(path).c_str());
        dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
        EXPECT_EQ(0, file_importOtherKeyin(c.word)) << testSupport::utf8(c.word);
        TLLIB_SYMBOLOGYFEATURE* text = named("Pole Text");
        ASSERT_NE(nullptr, text) << testSupport::utf8(c.word);
        EXPECT_EQ(c.companionText, std::string(text->settings.symbology.textString)) << testSupport::utf8(c.word);
        EXPECT_EQ(c.cellUsage, named("Pole")->settings.cellUsage) << testSupport::utf8(c.word);
    }
    gSettings.biDatabaseLogin = 0;
    gSettings.userProfile.privileges = 0;
}

}  // namespace
