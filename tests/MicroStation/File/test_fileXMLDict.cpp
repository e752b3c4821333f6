// XML feature dictionaries: the written document and its CRC, and the
// checksum warnings of the import.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <unistd.h>

#include <filesystem>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "feature.h"
#include "featureTable.h"
#include "fileXMLDict.h"
#include "mainSettings.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "tlDialog.h"
#include "tlList.h"
#include "tlMath.h"

namespace {

using testSupport::readFile;
using testSupport::wide;

// The fixture builds a small feature tree, a group "Roads" with one child "Kerb", and the table
// information that the exporter takes along with it. Tests write that table to path inside a
// temporary folder and read it back as text or through the import. Message boxes are recorded by
// the test host, so they are cleared before and after each test and can then be counted from zero.
class XMLDict : public ::testing::Test
{
protected:
    // The folder has to be declared before path, because members are initialised in order of
    // declaration and path is built from the folder's name.
    testSupport::TempDir xmlFolder{"xmldict"};
    std::string path = xmlFolder.str() + "/Demo.xml";
    // Value initialisation leaves empty strings, no root and an unmodified mark, so a test sets
    // just the fields it needs.
    FEATURE_TABLE_INFO info{};
    TLLIB_SYMBOLOGYFEATURE* root = nullptr;
    void SetUp() override
    {
        root = featureTable_createList(u"Demo");
        TLLIB_SYMBOLOGYFEATURE* group = feature_addNew(root, nullptr, 0, FEATURE_FLAG_GROUP);
        std::strcpy(group->settings.name, "Roads");
        std::strcpy(group->settings.description, "Road features");
        // The parent is given by its id and not by pointer, so the group has to be in the tree
        // before its id can be used here. The same route puts further children below Roads in
        // later tests.
        TLLIB_SYMBOLOGYFEATURE* f = feature_addNew(root, nullptr, group->id, 0);
        std::strcpy(f->settings.name, "Kerb");
        featureTable_addListIds(root);
        std::strcpy(info.cShortNameA, "Demo");
        std::strcpy(info.cDescrA, "Demo table");
        std::strcpy(info.cVersionA, "1.2");
        // The information only points at the tree. The fixture keeps root itself and destroys it
        // in TearDown, so a copy of info made by a test must not outlive the test.
        info.root = root;
        dgnhost_clearMessageBoxes();
    }
    void TearDown() override
    {
        featureTable_destroyList(&root);
        // A test that wrote no file makes this call fail, which is harmless since the result is
        // ignored.
        std::remove(path.c_str());
        dgnhost_clearMessageBoxes();
    }
    std::u16string lastBox()
    {
        const MessageBoxRecord* r = dgnhost_getMessageBox(-1);
        return r ? std::u16string(r->text) : u"<none>";
    }
    // The import's boxes are the operating system's, with their titles.
    std::u16string lastSystemBoxTitle()
    {
        const MessageBoxRecord* r = dgnhost_getMessageBox(-1);
        // The title counts only if the box has the system id. A box of another kind with the same
        // title gives the fallback text, so a title check also checks the kind of box.
        return r && r->boxId == MSGBOX_SYSTEM ? std::u16string(r->title) : u"<not a system box>";
    }
};

// The header names the configured company, as a dictionary's fifth line does.
TEST_F(XMLDict, HeaderNamesTheConfiguredCompany)
{
    // The company name is global state shared with the other tests, so the whole array is copied
    // and put back once the file has been written.
    char saved[sizeof gSettings.cCompanyA];
    std::memcpy(saved, gSettings.cCompanyA, sizeof saved);
    std::strcpy(gSettings.cCompanyA, "Acme & Sons");
    ASSERT_TRUE(fileXMLDict_export(&info, wide(path).c_str()));
    std::memcpy(gSettings.cCompanyA, saved, sizeof saved);
    std::string xml = readFile(path);
    // The name holds an ampersand, which must come out as &amp; for the document to stay
    // well-formed XML. The search string includes the line breaks and the indentation, so it also
    // fixes the element's place directly after the empty Modified element.
    EXPECT_NE(std::string::npos, xml.find("<Modified/>\n    <CompanyName>Acme &amp; Sons</CompanyName>\n")) << xml;
}

// The written text is checked piece by piece first, then the same file is imported into an empty
// list. The silent import shows that the CRC the writer stores is the one the reader calculates.
TEST_F(XMLDict, ExportWritesSchemaHeaderTreeAndCrc)
{
    ASSERT_TRUE(fileXMLDict_export(&info, wide(path).c_str()));
    std::string xml = readFile(path);
    EXPECT_NE(std::string::npos,
              xml.find("<ECSchema schemaName=\"Trelvamond XML Dictionary\" nameSpacePrefix=\"QJ\" version=\"1.0\">"))
        << xml;
    // Roads and Kerb make the 2; the root is not a feature of its own here. The 14 columns are the
    // same number that a dictionary file stores in its raw counts.
    EXPECT_NE(std::string::npos, xml.find("<NumberOfFeatures>2</NumberOfFeatures>"));
    EXPECT_NE(std::string::npos, xml.find("<NumberOfDBColumns>14</NumberOfDBColumns>"));
    EXPECT_NE(std::string::npos, xml.find("<Description>Demo table</Description>"));
    EXPECT_NE(std::string::npos, xml.find("<AdditionalFlags>VORNEX=False</AdditionalFlags>"));
    // A group becomes a FolderNode carrying its values as attributes, while an ordinary feature
    // such as Kerb has them as child elements. Flags is 8 for a record that was added with the
    // group flag alone, and ParentId 0 means the top level.
    EXPECT_NE(std::string::npos,
              xml.find("<FolderNode Feature=\"Roads\" Description=\"Road features\" Flags=\"8\" Type=\"0\" Id=\"1\" "
                       "ParentId=\"0\">"));
    EXPECT_NE(std::string::npos, xml.find("<Feature>Kerb</Feature>"));
    EXPECT_NE(std::string::npos, xml.find("<ParentId>1</ParentId>"));
    EXPECT_NE(std::string::npos, xml.find("<CRCchecksum CRC=\""));
    // A missing closing tag would give npos, the largest value, and fail this comparison. A
    // missing CRCchecksum would pass it, so the check on the line before is needed as well.
    EXPECT_LT(xml.find("</FeatureTable>"), xml.find("<CRCchecksum"));

    // A sound file imports silently and pastes its records.
    TLLIB_SYMBOLOGYFEATURE* saved = gSettings.featureTableRoot;
    // The import pastes into the global feature table, so an empty list takes its place for the
    // time of the call. The old pointer is put back after the target has been destroyed.
    gSettings.featureTableRoot = featureTable_createList(u"Target");
    EXPECT_EQ(0, fileXMLDict_importFile(wide(path).c_str(), 0));
    EXPECT_EQ(0, dgnhost_messageBoxCount()) << "box: " << std::string(lastBox().begin(), lastBox().end());
    ASSERT_NE(nullptr, gSettings.featureTableRoot->firstChild);
    EXPECT_STREQ("Roads", gSettings.featureTableRoot->firstChild->settings.name);
    ASSERT_NE(nullptr, gSettings.featureTableRoot->firstChild->firstChild);
    EXPECT_STREQ("Kerb", gSettings.featureTableRoot->firstChild->firstChild->settings.name);
    featureTable_destroyList(&gSettings.featureTableRoot);
    gSettings.featureTableRoot = saved;
}

// Two kinds of trouble are told apart. A wrong or missing CRC gives a box titled for loading, and
// the import still returns 0 and pastes. A file that is not XML or has no feature table gives a
// box titled "Error" and returns 0x8000.
TEST_F(XMLDict, ImportWarnsOnMissingOrWrongCrcAndGoesOn)
{
    ASSERT_TRUE(fileXMLDict_export(&info, wide(path).c_str()));
    std::string xml = readFile(path);
    TLLIB_SYMBOLOGYFEATURE* saved = gSettings.featureTableRoot;
    gSettings.featureTableRoot = featureTable_createList(u"Target");

    // Edited feature text: mismatch, and the edited value is imported.
    std::string edited = xml;
    // The new name has the same length as the old one and the stored CRC is left alone, so the
    // content is the sole difference between the two files.
    edited.replace(edited.find("Kerb"), 4, "Curb");
    // The stream is a temporary that ends with this statement, which closes and flushes the file
    // before the import opens it. A named stream still open here could leave the import reading an
    // incomplete file.
    std::ofstream(path) << edited;
    EXPECT_EQ(0, fileXMLDict_importFile(wide(path).c_str(), 0));
    EXPECT_EQ(u"CRC checksum mismatch.", lastBox());
    EXPECT_EQ(u"Loading Xml Dictionary.", lastSystemBoxTitle());
    EXPECT_STREQ("Curb", gSettings.featureTableRoot->firstChild->firstChild->settings.name);

    // No CRCchecksum element.
    std::string noCrc = xml.substr(0, xml.find("<CRCchecksum")) + "</ECSchema>\n";
    std::ofstream(path) << noCrc;
    dgnhost_clearMessageBoxes();
    EXPECT_EQ(0, fileXMLDict_importFile(wide(path).c_str(), 0));
    EXPECT_EQ(u"Missing CRC.", lastBox());
    EXPECT_EQ(u"Loading Xml Dictionary.", lastSystemBoxTitle());

    // Not XML; no feature table.
    std::ofstream(path) << "not xml";
    EXPECT_EQ(0x8000, fileXMLDict_importFile(wide(path).c_str(), 0));
    EXPECT_EQ(u"Selected file is not valid dictionary xml file.", lastBox());
    EXPECT_EQ(u"Error", lastSystemBoxTitle());
    // This is well-formed XML with the right root element, so it gets past the first refusal and
    // reaches the check for the feature table.
    std::ofstream(path) << "<ECSchema><Header/></ECSchema>";
    EXPECT_EQ(0x8000, fileXMLDict_importFile(wide(path).c_str(), 0));
    EXPECT_EQ(u"Missing feature table node in dictionary xml file.", lastBox());
    EXPECT_EQ(u"Error", lastSystemBoxTitle());

    featureTable_destroyList(&gSettings.featureTableRoot);
    gSettings.featureTableRoot = saved;
}

// The XMLExtraInfo element repeats Extra_Info as elements; the reader passes
// it over.
TEST_F(XMLDict, ExtraInfoElementHoldsTheSwitchedOnValues)
{
    // Label is added below Roads after Kerb, which makes it the second child. The check after the
    // import relies on that order when it takes the node following the first child.
    TLLIB_SYMBOLOGYFEATURE* text = feature_addNew(root, nullptr, root->firstChild->id, 0);
    TLLIB_SYMBOLOGYDIALOG& s = text->settings;
    std::strcpy(s.name, "Label");
    s.featureType = FEATURE_TYPE_TEXT;
    s.levelRangeToggle = 1;
    std::strcpy(s.levelRange, "1-5");
    std::strcpy(s.colourRange, "7");  // toggle off: not written
    s.textHeightRangeToggle = 1;
    std::strcpy(s.textHeightRange, "2.5");
    s.scaleLock = 1;
    s.draftByRangesToggle = 1;
    s.rangeRegex = 3;
    s.sizeLimitToggle = 1;
    s.sizeLimitIsMemory = 0;
    // The component limit is a floating-point value but is written as a whole number: 12.4 appears
    // as 12 in maxcomps. With sizeLimitIsMemory at 0 the limit counts components and not memory.
    s.symbology.componentCount = 12.4;
    s.keyinOrder = 2;
    s.tagSetsToggle = 1;
    std::strcpy(s.symbology.tagSets, "a,b");
    s.tagRegex = 1;
    // A cell keeps no text ranges, shows no keyin order below 0 and no Tags.
    TLLIB_SYMBOLOGYFEATURE* cell = feature_addNew(root, nullptr, root->firstChild->id, 0);
    std::strcpy(cell->settings.name, "Tree");
    cell->settings.featureType = FEATURE_TYPE_CELL;
    cell->settings.keyinOrder = -1;
    // The toggle is on and a value is present, yet no th element is expected for Tree. The feature
    // type takes part in the choice, not just the toggle.
    cell->settings.textHeightRangeToggle = 1;
    std::strcpy(cell->settings.textHeightRange, "9");
    cell->settings.weightRangeToggle = 1;
    std::strcpy(cell->settings.weightRange, "0-3");
    cell->settings.scaleLock = 1;
    featureTable_addListIds(root);

    ASSERT_TRUE(fileXMLDict_export(&info, wide(path).c_str()));
    std::string xml = readFile(path);
    // Line breaks and indentation are dropped so that the expected strings do not depend on the
    // layout. Blanks inside values would vanish too, which does no harm because the expected
    // values contain none.
    auto strip = [](std::string t) {
        std::string out;
        for (char c : t)
            if (c != '\n' && c != '\r' && c != '\t' && c != ' ')
                out += c;
        return out;
    };
    // The search starts at the feature's own name element, so it finds the first XMLExtraInfo
    // after that name. A failed find returns npos, and searching on from npos fails again, so one
    // test after the three searches is enough. The 15 is the length of the closing tag, which is
    // thereby included.
    auto extraOf = [&](const std::string& feature) {
        size_t at = xml.find("<Feature>" + feature + "</Feature>");
        size_t from = xml.find("<XMLExtraInfo", at);
        size_t to = xml.find("</XMLExtraInfo>", from);
        if (at == std::string::npos || from == std::string::npos || to == std::string::npos)
            return std::string("<none>");
        return strip(xml.substr(from, to + 15 - from));
    };
    EXPECT_EQ("<XMLExtraInfo><Range><lv>1-5</lv><th>2.5</th><scalelock>1</scalelock><DraftByRanges>1</DraftByRanges>"
              "<regex>3</regex></Range><Properties><maxcomps>12</maxcomps></Properties>"
              "<CustomKeyinOrder><cko>2</cko></CustomKeyinOrder><Tags><set>a,b</set><regex>1</regex></Tags>"
              "</XMLExtraInfo>",
              extraOf("Label"))
        << xml;
    // Range still writes regex when it is 0, and Properties stays as an empty element, but the
    // key-in order and Tags sections are left out altogether when they do not apply.
    EXPECT_EQ("<XMLExtraInfo><Range><wt>0-3</wt><scalelock>1</scalelock><regex>0</regex></Range><Properties/>"
              "</XMLExtraInfo>",
              extraOf("Tree"));
    // Placed after Extra_Info and before UserKeyin1.
    size_t label = xml.find("<Feature>Label</Feature>");
    // Both searches start at Label, so the elements of Kerb, which come earlier in the document,
    // cannot satisfy the comparison.
    EXPECT_LT(xml.find("<Extra_Info", label), xml.find("<XMLExtraInfo>", label));
    EXPECT_LT(xml.find("</XMLExtraInfo>", label), xml.find("<UserKeyin1", label));

    // The import reads the feature from its columns and passes the element over.
    TLLIB_SYMBOLOGYFEATURE* saved = gSettings.featureTableRoot;
    gSettings.featureTableRoot = featureTable_createList(u"Target");
    EXPECT_EQ(0, fileXMLDict_importFile(wide(path).c_str(), 0));
    EXPECT_EQ(0, dgnhost_messageBoxCount()) << std::string(lastBox().begin(), lastBox().end());
    TLLIB_SYMBOLOGYFEATURE* group = gSettings.featureTableRoot->firstChild;
    ASSERT_NE(nullptr, group);
    ASSERT_NE(nullptr, group->firstChild);
    ASSERT_NE(nullptr, group->firstChild->next);
    TLLIB_SYMBOLOGYFEATURE* read = group->firstChild->next;
    EXPECT_STREQ("Label", read->settings.name);
    EXPECT_STREQ("1-5", read->settings.levelRange);
    EXPECT_EQ(2, read->settings.keyinOrder);
    featureTable_destroyList(&gSettings.featureTableRoot);
    gSettings.featureTableRoot = saved;
}

// Writing moves the completion bar the caller opened up to 100 per cent.
TEST_F(XMLDict, ExportAdvancesTheOpenCompletionBar)
{
    // These three join Roads and Kerb to make five rows. The flagged record added next must stay
    // out of the total too, otherwise five written rows would leave the bar short of 100.
    for (int i = 0; i < 3; ++i)
        feature_addNew(root, nullptr, 0, 0);
    TLLIB_SYMBOLOGYFEATURE* flagged = feature_addNew(root, nullptr, 0, FEATURE_FLAG_FLAGGED);
    ASSERT_NE(nullptr, flagged);
    featureTable_addListIds(root);
    // The exporter does not open a bar here but moves the one already open, so the caller opens
    // it, keeps its message and closes it afterwards.
    tlDialog_statusOpenCompletionBar(u"Saving");
    MSDialog* bar = tlDialog_statusGetCompletionBarDBSP();
    ASSERT_NE(nullptr, bar);
    ASSERT_TRUE(fileXMLDict_export(&info, wide(path).c_str()));
    // Five rows; the flagged record gives none, so the last row makes 100.
    EXPECT_EQ(100, bar->barPercent);
    EXPECT_EQ(u"Saving", bar->barMessage);
    tlDialog_statusCloseCompletionBar();
}

// In graphics mode an import of more than 50 features shows its own bar
// named after the file, and closes it at the end.
TEST_F(XMLDict, ImportOfManyFeaturesInGraphicsModeShowsTheBar)
{
    // Fifty more features on top of Roads and Kerb give 52, just over the limit of 50 above which
    // the import shows its bar.
    for (int i = 0; i < 50; ++i)
        feature_addNew(root, nullptr, 0, 0);
    featureTable_addListIds(root);  // 52 records
    testSupport::TempDir temp("xmlbar");
    const std::filesystem::path& folder = temp.path();
    // The name has a blank and a second dot. The bar is expected to say 'Many Roads.v2', so just
    // the last extension is removed.
    std::string file = (folder / "Many Roads.v2.xml").string();
    ASSERT_TRUE(fileXMLDict_export(&info, wide(file).c_str()));
    std::string xml = readFile(file);
    EXPECT_NE(std::string::npos, xml.find("<NumberOfFeatures>52</NumberOfFeatures>"));

    MSDialog* bar = mdlDialog_find(COMPLETIONBAR_DIALOG_ID, nullptr);
    ASSERT_NE(nullptr, bar);
    TLLIB_SYMBOLOGYFEATURE* saved = gSettings.featureTableRoot;
    uint8_t graphics = gSettings.bGraphicsMode;
    gSettings.featureTableRoot = featureTable_createList(u"Target");

    // Not in graphics mode: no bar.
    gSettings.bGraphicsMode = 0;
    // The dialog keeps a log of the messages it is sent. Clearing it right before an import means
    // that whatever is found afterwards came from that import.
    bar->userMessages.clear();
    EXPECT_EQ(0, fileXMLDict_importFile(wide(file).c_str(), 0));
    EXPECT_TRUE(bar->userMessages.empty());

    gSettings.bGraphicsMode = 1;
    dgnhost_resetOutput();
    // The host's output goes to standard output only while echo is on, so echo is turned on before
    // the capture starts and off again once the text has been collected.
    dgnhost_setOutputEcho(true);
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, fileXMLDict_importFile(wide(file).c_str(), 0));
    std::string shown = testing::internal::GetCapturedStdout();
    dgnhost_setOutputEcho(false);
    EXPECT_NE(std::string::npos, shown.find("[field] Importing Feature Table 'Many Roads.v2'")) << shown;
    // The order matters: the message is set before the bar is shown, and the last entry is the
    // deactivation. The two checks that follow confirm that no bar remains open for a later caller
    // to move by mistake.
    EXPECT_EQ(bar->userMessages, (std::vector<int>{COMPLETIONBAR_MSG_SETMESSAGE, COMPLETIONBAR_MSG_ACTIVATE,
                                                   COMPLETIONBAR_MSG_DEACTIVATE}));
    EXPECT_FALSE(bar->barActive);
    EXPECT_EQ(nullptr, tlDialog_statusGetCompletionBarDBSP());

    // The header's count decides: 50 features shows no bar (the CRC warning
    // of the edited file aside).
    std::string fifty = xml;
    // The replaced piece is 21 characters long and ends with the opening bracket of the closing
    // tag, so only the number changes. The file still holds 52 records, which shows that the limit
    // is tested against the header.
    fifty.replace(fifty.find("<NumberOfFeatures>52<"), 21, "<NumberOfFeatures>50<");
    std::ofstream(file) << fifty;
    bar->userMessages.clear();
    EXPECT_EQ(0, fileXMLDict_importFile(wide(file).c_str(), 0));
    EXPECT_TRUE(bar->userMessages.empty());
    gSettings.bGraphicsMode = graphics;
    featureTable_destroyList(&gSettings.featureTableRoot);
    gSettings.featureTableRoot = saved;
}

// The editor's key-in handlers: pickers, messages and files written.
class XMLDictKeyins : public XMLDict
{
protected:
    testSupport::TempDir temp{"xmlDictKeyin"};
    std::string dir;
    DICTIONARY_SETTINGS saved{};
    void SetUp() override
    {
        XMLDict::SetUp();
        dir = temp.str();
        setenv("DGNHOST_USERPREFS", (dir + "/userprefs.txt").c_str(), 1);
        // The settings are copied byte by byte before the first change to them. Pointers inside
        // are copied as pointers, so the copy owns nothing and serves only to put the old values
        // back.
        std::memcpy(&saved, &gSettings, sizeof saved);
        gSettings.biDatabaseLogin = 1;
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
        gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
        // The folder is given with a slash at its end. The pickers are later expected to propose
        // exactly this text as their folder, and the file name is added straight after it.
        mdlSystem_defineCfgVar(u"_TRELVAMOND_DICT_DIR", wide(dir + "/").c_str(), CFGLEVEL_Application);
        dgnhost_resetDialogs();
        dgnhost_defineDialog(1, u"Feature Table Editor", nullptr, 0);
        ASSERT_NE(nullptr, mdlDialog_open(nullptr, 1));
    }
    void TearDown() override
    {
        dgnhost_resetDialogs();
        mdlSystem_deleteCfgVar(u"_TRELVAMOND_DICT_DIR");
        // The list has to be destroyed before the settings are copied back. After the copy the
        // global pointer is the earlier one, and the list made in SetUp could no longer be
        // reached.
        tlList_destroy(&gSettings.featureTableInfoList);
        std::memcpy(&gSettings, &saved, sizeof saved);
        unsetenv("DGNHOST_USERPREFS");
        XMLDict::TearDown();
    }
    void load(const FEATURE_TABLE_INFO& table)
    {
        // Position -1 adds at the end, so tables are exported in the order in which they are
        // loaded.
        tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &table);
    }
    // Positions count from 1: after a single load the table is at index 1.
    FEATURE_TABLE_INFO* loaded(int i)
    {
        return static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, i));
    }
};

TEST_F(XMLDictKeyins, ExportWithoutLoginRightOrEditorShowsNothing)
{
    // A table is loaded first, so that the refusals below cannot come from an empty list. That
    // case shows a box, whereas a missing right, login or editor returns 0x8000 without any box or
    // picker.
    load(info);
    gSettings.userProfile.privileges = 0;
    EXPECT_EQ(0x8000, fileXMLDict_exportLoadedTables());
    gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
    gSettings.biDatabaseLogin = 0;
    EXPECT_EQ(0x8000, fileXMLDict_exportLoadedTables());
    EXPECT_EQ(0x8000, fileXMLDict_import());
    gSettings.biDatabaseLogin = 1;
    dgnhost_resetDialogs();  // the editor is closed
    EXPECT_EQ(0x8000, fileXMLDict_exportLoadedTables());
    EXPECT_EQ(0, dgnhost_fileDialogCount());
    EXPECT_EQ(0, dgnhost_messageBoxCount());
}

TEST_F(XMLDictKeyins, ExportWithNoTableLoadedSaysSo)
{
    EXPECT_EQ(0x8000, fileXMLDict_exportLoadedTables());
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_INFO, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(MSGBOX_ICON_Warning, dgnhost_getMessageBox(0)->icon);
    EXPECT_EQ(u"No feature tables are currently loaded", lastBox());
    EXPECT_EQ(0, dgnhost_fileDialogCount());
}

TEST_F(XMLDictKeyins, ExportOfOneTableProposesItsFileAndWritesTheChoice)
{
    // The information has no root: the loaded tree of that name is written.
    FEATURE_TABLE_INFO table = info;
    table.root = nullptr;
    load(table);
    TLLIB_SYMBOLOGYFEATURE* joined = gSettings.featureTableRoot;
    // The table information has no root, so the exporter has to find the tree by the short name
    // "Demo". The fixture's tree is made the global one for this call only.
    gSettings.featureTableRoot = root;
    dgnhost_queueFileDialogAnswer(u"Chosen");  // typed without extension, in the proposed folder
    EXPECT_EQ(0, fileXMLDict_exportLoadedTables());
    gSettings.featureTableRoot = joined;
    ASSERT_EQ(1, dgnhost_fileDialogCount());
    const FileDialogRecord* r = dgnhost_getFileDialog(0);
    EXPECT_EQ(FILEDIALOG_KIND_FILE, r->kind);
    EXPECT_EQ(u"Specify XML file...", r->title);
    // The proposal is made of the configured folder, the table's short name and the extension. The
    // user's answer replaces the name, so the file written is Chosen.xml.
    EXPECT_EQ(wide(dir + "/Demo.xml"), r->startName);
    EXPECT_EQ(u"*.xml", r->defaultFilter);
    EXPECT_EQ(u"*.xml,XML File [*.xml],", r->filterList);
    std::string xml = readFile(dir + "/Chosen.xml");
    EXPECT_NE(std::string::npos, xml.find("<Feature>Kerb</Feature>")) << xml;

    // Cancelled: nothing written.
    dgnhost_queueFileDialogCancel();
    EXPECT_EQ(0x8000, fileXMLDict_exportLoadedTables());
    // Demo.xml was merely proposed in both runs, so it must still be absent after the cancelled
    // one.
    EXPECT_FALSE(std::filesystem::exists(dir + "/Demo.xml"));
}

TEST_F(XMLDictKeyins, ExportOfSeveralTablesAsksForAFolderAndWritesOneFileEach)
{
    TLLIB_SYMBOLOGYFEATURE* site = featureTable_createList(u"Site");
    TLLIB_SYMBOLOGYFEATURE* wall = feature_addNew(site, nullptr, 0, 0);
    std::strcpy(wall->settings.name, "Wall");
    featureTable_addListIds(site);
    FEATURE_TABLE_INFO second = info;
    std::strcpy(second.cShortNameA, "Site");
    second.root = site;
    FEATURE_TABLE_INFO empty = info;
    std::strcpy(empty.cShortNameA, "Nothing");
    // The table without a tree stands between two good ones. It gives one box and no file, but
    // Site after it is still written and the call returns 0.
    empty.root = nullptr;
    info.biModified = 1;
    load(info);
    load(empty);
    load(second);
    std::filesystem::create_directory(dir + "/out");
    dgnhost_queueFileDialogAnswer(wide(dir + "/out").c_str());
    EXPECT_EQ(0, fileXMLDict_exportLoadedTables());
    const FileDialogRecord* r = dgnhost_getFileDialog(0);
    EXPECT_EQ(FILEDIALOG_KIND_DIRECTORY, r->kind);
    EXPECT_EQ(u"Trelvamond Dictionary Output Directory", r->title);
    EXPECT_EQ(wide(dir + "/"), r->defaultDir);
    EXPECT_NE(std::string::npos, readFile(dir + "/out/Demo.xml").find("<Feature>Kerb</Feature>"));
    EXPECT_NE(std::string::npos, readFile(dir + "/out/Site.xml").find("<Feature>Wall</Feature>"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/out/Nothing.xml"));
    // The first table was loaded with its modified mark set, and a successful save clears the mark
    // in the list's entry.
    EXPECT_EQ(0, loaded(1)->biModified);
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(u"Couldn't save dictionary file: the current feature table is empty.", lastBox());
    // This tree belongs to the test and not to the fixture, so TearDown does not release it.
    featureTable_destroyList(&site);
}

TEST_F(XMLDictKeyins, AnUnwritableFileIsOfferedAgainUntilCancelled)
{
    info.biModified = 1;
    load(info);
    std::string missing = dir + "/no/such/folder/";
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);      // retry once
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);  // then give up
    // Only the folder of the given path is used. The path names x.xml, but the warning speaks of
    // Demo.xml in that folder, since the file name is made from the table's short name. The folder
    // does not exist, so both attempts fail.
    EXPECT_EQ(0x8000, fileXMLDict_exportTables(gSettings.featureTableInfoList, wide(missing + "x.xml").c_str()));
    ASSERT_EQ(2, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_OKCANCEL, dgnhost_getMessageBox(1)->boxId);
    EXPECT_EQ(MSGBOX_ICON_Warning, dgnhost_getMessageBox(1)->icon);
    EXPECT_EQ(u"WARNING: The dictionary file could not be saved:\n\n'" + wide(missing) +
                  u"Demo.xml'\n\nCheck that the file is write enabled and you have the appropriate file permissions "
                  u"in this directory.\n\nClick 'OK' when you are ready to retry, or 'Cancel' to abort saving.",
              lastBox());
    // Nothing was saved, so the modified mark stays set and the changes still count as unsaved.
    EXPECT_EQ(1, loaded(1)->biModified);
    gSettings.biDatabaseLogin = 0;
    EXPECT_EQ(0x8000, fileXMLDict_exportTables(gSettings.featureTableInfoList, nullptr));
    // Without a login the export stops before any box, so the count stays at the 2 from the
    // attempts above.
    EXPECT_EQ(2, dgnhost_messageBoxCount());
}

TEST_F(XMLDictKeyins, ImportAsksForTheFileRemembersItAndPastesItsRecords)
{
    std::string file = dir + "/In.xml";
    ASSERT_TRUE(fileXMLDict_export(&info, wide(file).c_str()));
    TLLIB_SYMBOLOGYFEATURE* joined = gSettings.featureTableRoot;
    gSettings.featureTableRoot = featureTable_createList(u"Target");
    // A feature already in the target shows where the import puts its records: Roads becomes the
    // next sibling of Existing, and a cancelled picker leaves that place empty.
    TLLIB_SYMBOLOGYFEATURE* existing = feature_addNew(gSettings.featureTableRoot, nullptr, 0, 0);
    std::strcpy(existing->settings.name, "Existing");
    featureTable_addListIds(gSettings.featureTableRoot);

    dgnhost_queueFileDialogCancel();
    EXPECT_EQ(0x8000, fileXMLDict_import());
    EXPECT_EQ(nullptr, existing->next);
    const FileDialogRecord* r = dgnhost_getFileDialog(0);
    EXPECT_EQ(u"Import Trelvamond Dictionary File", r->title);
    EXPECT_EQ(u"*.xml,Feature Xml Dictionary [*.xml]", r->filterList);
    EXPECT_EQ(wide(dir + "/"), r->defaultDir);
    EXPECT_EQ(FILEOPEN_MODE_OPEN, r->openMode);

    dgnhost_queueFileDialogAnswer(u"In");  // the extension comes from the filter
    EXPECT_EQ(0, fileXMLDict_import());
    // The path remembered is the complete one with folder and extension, although the answer given
    // to the picker was just "In".
    EXPECT_EQ(wide(file), std::u16string(gSettings.sLastDictionaryPath));
    ASSERT_NE(nullptr, existing->next);
    EXPECT_STREQ("Roads", existing->next->settings.name);
    featureTable_destroyList(&gSettings.featureTableRoot);
    gSettings.featureTableRoot = joined;
}

}  // namespace
