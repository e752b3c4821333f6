// The settings file "Trelvamond.xml": its path, its document, the checksum
// and the round trip of every stored field.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mainSettings.h"
#include "mdlXMLDom.h"
#include "mdlXMLDomNode.h"
#include "mdlXMLDomNodeList.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "settingsFile.h"
#include "settingsTable.h"
#include "syncRecorder.h"
#include "testSupport.h"
#include "tlMath.h"
#include "tlString.h"
#include "tlStringDynamic.h"

namespace {

namespace fs = std::filesystem;
using testSupport::readFile;
using testSupport::utf8;

// The record zeroed; what it held on the heap (a read's history text, the
// start-up defaults' palette and icons) freed first.
void clearRecord()
{
    main_freeDefaultSettingsHeapData();
    // The heap pointers are members of this record. Zeroing it before the call above would lose
    // them and leak the memory.
    std::memset(&gSettings, 0, sizeof gSettings);
}

// Gives the nine permission bits, or -1 when the path cannot be examined, so a missing file never
// equals an expected mode.
int modeOf(const fs::path& path)
{
    struct stat info
    {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

// Each test has its own temporary client folder and starts from a zeroed gSettings, one
// configuration variable and no message boxes. The member file is the path expected when neither
// platform nor workspace is set. The fixture does not create its folder: a test either makes it or
// lets settingsFile_getPath do so.
struct SettingsFile : ::testing::Test
{
    testSupport::TempDir client{"settingsFile"};
    fs::path file;

    void SetUp() override
    {
        msCfgVar_reset();
        clearRecord();
        dgnhost_clearMessageBoxes();
        // Defined after the reset, which would otherwise remove it again.
        ASSERT_EQ(msCfgVar_define(u"TRELVAMOND_CLIENT_DIR", client.u16().c_str(), CFGLEVEL_User), SUCCESS);
        file = client / "Settings Files" / "Trelvamond.xml";
    }
    void TearDown() override
    {
        // gSettings outlives the test, so texts that a read or a test put on the heap are released
        // here and not carried into the next test.
        clearRecord();
        msCfgVar_reset();
        dgnhost_clearMessageBoxes();
    }
    std::u16string path() const { return file.u16string(); }
    bool write() { return settingsFile_write(path().c_str()); }
    bool read() { return settingsFile_read(path().c_str()); }
};

// ---- the path ----

TEST_F(SettingsFile, PathUnderTheClientFolder)
{
    TChar out[256] = {};
    ASSERT_EQ(settingsFile_getPath(out), 0);
    EXPECT_EQ(utf8(out), file.string());
    // The folder made here is owner-only.
    EXPECT_EQ(modeOf(client / "Settings Files"), 0700);

    // Each name that is set adds one folder level: first the platform from this variable, then the
    // workspace from the record, giving "Settings Files/x64/Civil".
    ASSERT_EQ(msCfgVar_define(u"TRELVAMOND_CURRENT_PLATFORM", u"x64", CFGLEVEL_User), SUCCESS);
    ASSERT_EQ(settingsFile_getPath(out), 0);
    EXPECT_EQ(fs::path(utf8(out)), client / "Settings Files" / "x64" / "Trelvamond.xml");
    tlString_copyN(gSettings.cWorkspaceName, u"Civil", 255);
    ASSERT_EQ(settingsFile_getPath(out), 0);
    EXPECT_EQ(fs::path(utf8(out)), client / "Settings Files" / "x64" / "Civil" / "Trelvamond.xml");
    // Asking for the path also creates the missing folders, so a caller can write to it straight
    // away.
    EXPECT_TRUE(fs::is_directory(client / "Settings Files" / "x64" / "Civil"));

    // A folder named by the site keeps its modes.
    fs::create_directories(client / "shared");
    // 0750 differs from the 0700 given to folders made by the code, so a change of modes would
    // show.
    fs::permissions(client / "shared", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ASSERT_EQ(msCfgVar_define(u"TRELVAMOND_SETTINGS_DIR", (client / "shared").u16string().c_str(), CFGLEVEL_User),
              SUCCESS);
    ASSERT_EQ(settingsFile_getPath(out), 0);
    // The platform "x64" and the workspace "Civil" are still set, yet neither is added: a folder
    // named by the site is used as it stands.
    EXPECT_EQ(fs::path(utf8(out)), client / "shared" / "Trelvamond.xml");
    EXPECT_EQ(modeOf(client / "shared"), 0750);
}

TEST_F(SettingsFile, NoPathWithoutTheClientFolderOrWhenItDoesNotFit)
{
    // The buffer starts with a known text so that the last check can show that a failed call
    // leaves it alone.
    TChar out[256] = u"unchanged";
    ASSERT_EQ(msCfgVar_undefine(u"TRELVAMOND_CLIENT_DIR"), SUCCESS);
    EXPECT_EQ(settingsFile_getPath(out), 0x8000);

    // The 240 letters and the 30 characters of "/Settings Files/Trelvamond.xml" already make 270,
    // more than the 256 the buffer holds, even without the client folder in front.
    std::u16string deep = client.u16() + u"/" + std::u16string(240, u'd');
    ASSERT_EQ(msCfgVar_define(u"TRELVAMOND_CLIENT_DIR", deep.c_str(), CFGLEVEL_User), SUCCESS);
    EXPECT_EQ(settingsFile_getPath(out), 0x8000);
    EXPECT_EQ(std::u16string(out), u"unchanged");
}

// ---- the document ----

TEST_F(SettingsFile, RootChildrenInOrderAndTheChecksumLast)
{
    // These tests hand the path straight to the writer without calling settingsFile_getPath, so
    // nothing else has made the folder.
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(write());
    // A new file is readable and writable by its owner only, and no ".saving" copy remains beside
    // it.
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_FALSE(fs::exists(file.string() + ".saving"));

    CXmlDom* dom = nullptr;
    ASSERT_EQ(mdlXMLDom_createWithParameters(&dom, false), SUCCESS);
    ASSERT_EQ(mdlXMLDom_load(dom, XMLFILETYPE_Path, path().c_str()), SUCCESS);
    CXmlNode* root = nullptr;
    ASSERT_EQ(mdlXMLDom_getRootElement(&root, dom), SUCCESS);
    WChar text[256] = {};
    int size = 256;
    CXmlNodeList* attributes = nullptr;
    ASSERT_EQ(mdlXMLDomNode_getAttributes(&attributes, root), SUCCESS);
    std::vector<std::string> names;
    for (int i = 0; i < mdlXMLDomNodeList_getCount(attributes); ++i) {
        CXmlNode* attribute = nullptr;
        mdlXMLDomNodeList_getNode(&attribute, attributes, i);
        // The size goes in by address as the capacity and may come back as a length. It is set
        // again before each call, or a short name could limit the text read next.
        size = 256;
        mdlXMLDomNode_getName(attribute, text, &size);
        // The name is copied out before the same buffer receives the value.
        std::string name = utf8(text);
        size = 256;
        mdlXMLDomNode_getValue(attribute, text, &size);
        names.push_back(name + "=" + utf8(text));
        // Each node fetched from a list is freed separately from the list itself.
        mdlXMLDomNode_free(attribute);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"schemaName=Trelvamond Settings", "nameSpacePrefix=QJ", "version=1.0"}));
    mdlXMLDomNodeList_free(attributes);

    CXmlNodeList* children = nullptr;
    ASSERT_EQ(mdlXMLDomNode_getChildNodes(&children, root), SUCCESS);
    names.clear();
    for (int i = 0; i < mdlXMLDomNodeList_getCount(children); ++i) {
        CXmlNode* child = nullptr;
        mdlXMLDomNodeList_getNode(&child, children, i);
        size = 256;
        mdlXMLDomNode_getName(child, text, &size);
        names.push_back(utf8(text));
        mdlXMLDomNode_free(child);
    }
    mdlXMLDomNodeList_free(children);
    // The whole sequence is compared, so a section that is added, missing or moved fails the test,
    // as does anything placed after the checksum.
    EXPECT_EQ(names, (std::vector<std::string>{"Login", "Tools", "Conform", "Report", "ViewReport", "Feature", "Draft",
                                               "ImportDialog", "ExportDialog", "Fte", "BatchProcess", "ChooseText",
                                               "Histo", "Prompts", "Ftm", "Admin", "CRCchecksum"}));
    mdlXMLDomNode_free(root);
    mdlXMLDom_free(dom);

    std::string xml = readFile(file);
    // A section with nothing to store is still written, as an empty element.
    EXPECT_NE(xml.find("<ScrollBar/>"), std::string::npos);
    EXPECT_NE(xml.find("<Hatch/>"), std::string::npos);
    EXPECT_NE(xml.find("encoding=\"utf-8\""), std::string::npos);
    // Nobody logged in: no password.
    EXPECT_EQ(xml.find("PasswordHash"), std::string::npos);
    EXPECT_EQ(xml.find("DummyPassword"), std::string::npos);
}

// A distinct value for element index of a row, by its kind.
void fillField(const SettingsField& row, int index, int seed)
{
    void* field = settingsTable_address(row, index);
    // Neighbouring elements differ by 1 and neighbouring rows by 7, which exposes a value read
    // into the wrong place: seed 1 gives 10 for index 0 and 11 for index 1, seed 2 gives 17 for
    // index 0.
    int v = seed * 7 + index + 3;
    switch (row.kind) {
    case SettingKind::Flag: *static_cast<uint8_t*>(field) = 1; break;
    case SettingKind::Int: *static_cast<int32_t*>(field) = v; break;
    // Above 2147483647, so a value written or read as a signed 32-bit number would not come back.
    case SettingKind::Unsigned: *static_cast<uint32_t*>(field) = 4000000000u + v; break;
    // Negative, to take the sign through the file.
    case SettingKind::Short: *static_cast<int16_t*>(field) = static_cast<int16_t>(-v); break;
    // Above 4294967295, so cutting the value to 32 bits would show.
    case SettingKind::Int64: *static_cast<int64_t*>(field) = 5000000000LL + v; break;
    // A quarter is exact in binary and needs two decimals, so writing it as decimal text loses
    // nothing.
    case SettingKind::Double: *static_cast<double*>(field) = v + 0.25; break;
    case SettingKind::Text: {
        // The added run of capacity letters makes the source long enough for the copy below to
        // read capacity - 1 bytes. The field is thus filled to its last usable character and then
        // terminated.
        std::string text = "t" + std::to_string(v) + std::string(row.capacity, 'x');
        std::memcpy(field, text.c_str(), row.capacity - 1);
        static_cast<char*>(field)[row.capacity - 1] = 0;
        break;
    }
    case SettingKind::WideText: {
        // The accented letter is outside ASCII, so the text must pass through UTF-8 and back.
        std::u16string text = u"w\u00e9" + testSupport::wide(std::to_string(v));
        tlString_copyN(static_cast<TChar*>(field), text.c_str(), static_cast<int>(row.capacity) - 1);
        break;
    }
    // With v = 10 the point is (10.5, -10.25, 2.0); six decimals hold each of these exactly.
    case SettingKind::Point: *static_cast<DPoint3d*>(field) = {v + 0.5, -v - 0.25, 2.0}; break;
    case SettingKind::Point2d: *static_cast<Point2d*>(field) = {10 + v, v}; break;
    // These hold addresses, which cannot be compared after a round trip, so they are left alone.
    case SettingKind::TextList:
    case SettingKind::Pointer: break;
    }
}

// Picks the rows whose bytes can be compared after a round trip. A row without an element is not
// in the file, pointers and text lists hold addresses, and the three login fields are written only
// under conditions that have their own test.
bool storedRow(const SettingsField& row)
{
    return row.element && row.kind != SettingKind::Pointer && row.kind != SettingKind::TextList &&
           std::strcmp(row.path, "PasswordHash") != 0 && std::strcmp(row.path, "DummyPassword") != 0 &&
           std::strcmp(row.path, "LoginKey") != 0;
}

// An array counts element by element only when it carries the index mark; otherwise it counts as
// one stored value, whatever its count. The 30 values of dialog.draft.dialog[].ulFeatureFlagMask
// are such an indexed row.
int storedElements(const SettingsField& row) { return (row.marks & SETTING_INDEXED) ? row.count : 1; }

TEST_F(SettingsFile, EveryStoredFieldRoundTrips)
{
    // Without this variable a read does not take AutoLogin from the file, and that row would fail
    // the comparison.
    ASSERT_EQ(msCfgVar_define(u"_TRELVAMOND_AUTOLOGIN_USERDEFINED", u"1", CFGLEVEL_User), SUCCESS);
    int seed = 0;
    for (const SettingsField& row : settingsTable_rows())
        if (storedRow(row)) {
            ++seed;
            for (int i = 0; i < storedElements(row); ++i)
                fillField(row, i, seed);
        }
    // A byte copy of the whole record, taken before it is cleared, so that each field can later be
    // found at the same offset.
    std::vector<uint8_t> written(reinterpret_cast<uint8_t*>(&gSettings),
                                 reinterpret_cast<uint8_t*>(&gSettings) + sizeof gSettings);
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(write());
    // Clearing in between means that a field that matches afterwards got its value from the file.
    clearRecord();
    ASSERT_TRUE(read());
    // No box means that the checksum was present and matched.
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);

    int checked = 0;
    for (const SettingsField& row : settingsTable_rows()) {
        if (!storedRow(row))
            continue;
        for (int i = 0; i < storedElements(row); ++i) {
            const uint8_t* now = static_cast<const uint8_t*>(settingsTable_address(row, i));
            size_t offset = static_cast<size_t>(now - reinterpret_cast<const uint8_t*>(&gSettings));
            // The capacity of wide text counts characters and has to be turned into bytes. The
            // comparison covers the entire field, including what follows the terminator, and
            // relies on both records having started zeroed.
            size_t bytes = row.kind == SettingKind::WideText ? row.capacity * sizeof(TChar) : row.capacity;
            EXPECT_EQ(std::memcmp(now, written.data() + offset, bytes), 0) << row.path << " [" << i << "]";
            ++checked;
        }
    }
    // Guards against a loop that passes because it skipped nearly everything.
    EXPECT_GT(checked, 500);
    // Among them, fields of every kind the issue names.
    for (const char* name : {"iDraftOnIdentify", "iTrelvamondToolbox", "dialog.importDialog.dgnlib.biImportLevels",
                             "MultiTableDelete", "draftText.String1", "dialog.importDialog.naming.cAddPrefixA",
                             "dialog.report.cWindowTitleA", "dialog.conform.period.iOrSelector",
                             "dialog.conform.change.iDefaultDropCellAction", "dialog.conform.chooseCell.scaleS",
                             "dialog.conform.chooseCell.angleS", "dialog.conform.chooseCell.presets.defaultScaleS"}) {
        const SettingsField* row = settingsTable_find(name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_TRUE(storedRow(*row)) << name;
    }
}

TEST_F(SettingsFile, PointsAndTheirTexts)
{
    Point2d twoDigits{12, 7};
    EXPECT_EQ(std::u16string(settingsFile_formatPoint2d(&twoDigits)), u"12,7");
    Point2d back = settingsFile_parsePoint2d(u"12,7");
    EXPECT_EQ(back.x, 12);
    EXPECT_EQ(back.y, 7);
    DPoint3d p{1.5, -2.25, 3};
    // Each coordinate is written with six decimals, so finer differences do not survive the text
    // form.
    EXPECT_EQ(std::u16string(settingsFile_formatPoint3d(&p)), u"1.500000,-2.250000,3.000000");
    DPoint3d q = settingsFile_parsePoint3d(u"1.500000,-2.250000,3.000000");
    EXPECT_EQ(q.x, 1.5);
    EXPECT_EQ(q.y, -2.25);
    EXPECT_EQ(q.z, 3.0);
    // Coordinates that are missing become 0 and the ones present are kept; an empty text therefore
    // gives the origin and not an error.
    DPoint3d partial = settingsFile_parsePoint3d(u"4");
    EXPECT_EQ(partial.x, 4.0);
    EXPECT_EQ(partial.y, 0.0);
    Point2d none = settingsFile_parsePoint2d(u"");
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

// ---- damaged files ----

std::string replaceOnce(std::string text, const std::string& from, const std::string& to)
{
    // Only the first occurrence is replaced. If there is none, the failure is recorded and the
    // text comes back unchanged, so the calling test still runs on.
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST_F(SettingsFile, OneChangedCharacterIsAMismatch)
{
    std::strcpy(gSettings.cStandardA, "Roads");
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(write());
    // The changed text has the same length and the XML stays well formed, so only the checksum can
    // reveal the change.
    std::string changed = replaceOnce(readFile(file), "Roads", "Roadz");
    // Binary mode writes the bytes as they are; a translated line ending would be a second change.
    std::ofstream(file, std::ios::binary) << changed;
    clearRecord();
    // A value unlike both the written and the altered text, so the last check proves that a
    // rejected file sets nothing in this field.
    std::strcpy(gSettings.cStandardA, "Default");
    EXPECT_FALSE(read());
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -97);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Warning);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"WARNING: Couldn't load settings file.\nSource: CRC checksum mismatch.\n\nSettings will use default "
              u"values.");
    EXPECT_STREQ(gSettings.cStandardA, "Default");
}

TEST_F(SettingsFile, WithoutTheChecksumItWarnsAndReads)
{
    std::strcpy(gSettings.cStandardA, "Roads");
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(write());
    std::string xml = readFile(file);
    size_t at = xml.find("<CRCchecksum");
    ASSERT_NE(at, std::string::npos);
    size_t end = xml.find("/>", at);
    // Removes from the "<" of the element to the end of its "/>"; the 2 is the length of that
    // closing mark.
    xml.erase(at, end + 2 - at);
    std::ofstream(file, std::ios::binary) << xml;
    clearRecord();
    // A missing checksum is treated more mildly than a wrong one: there is one warning, but the
    // values are read and the result is true.
    EXPECT_TRUE(read());
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"WARNING: Settings XML File is missing required values. (CRC)");
    EXPECT_STREQ(gSettings.cStandardA, "Roads");
}

TEST_F(SettingsFile, UnreadableFilesGiveFalseAndNoBox)
{
    fs::create_directories(file.parent_path());
    EXPECT_FALSE(read());  // no file
    // The text stops inside a tag, so it is not well-formed XML.
    std::ofstream(file) << "<ECSchema><Login User=\"x\"";
    EXPECT_FALSE(read());
    // For these files the false result is the only sign; a caller that wants to tell the user must
    // do so itself.
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_EQ(gSettings.User[0], 0);
}

// Texts read with the field's capacity less the terminator; a short and a
// 2-D point that are missing keep their values; the text list is appended.
TEST_F(SettingsFile, CapacitiesMissingValuesAndTheTextList)
{
    fs::create_directories(file.parent_path());
    // Written by hand to control which attributes are missing. The 40 letters exceed the User
    // field, which keeps 31, and "&#10;" stands for a line feed, because a plain one inside an
    // attribute would be read as a space.
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                           "<ECSchema schemaName=\"Trelvamond Settings\" nameSpacePrefix=\"QJ\" version=\"1.0\">"
                           "<Login User=\""
                        << std::string(40, 'u')
                        << "\" AutoLogin=\"1\"/>"
                           "<ChooseText cPreviousUserEntriesP=\"c&#10;d&#10;\"/>"
                           "</ECSchema>\n";
    gSettings.AutoLogin = 0;
    // With "a" and "b" already in memory, the file's "c" and "d" must come after them and not in
    // their place.
    tlStringDynamic_addA(&gSettings.dialog.chooseText.cPreviousUserEntriesP, "a\nb\n");
    const SettingsField* point = settingsTable_find("dialog.conform.chooseCell.scaleS");
    ASSERT_NE(point, nullptr);
    *static_cast<DPoint3d*>(settingsTable_address(*point)) = {3, 3, 3};
    EXPECT_TRUE(read());
    EXPECT_EQ(std::string(gSettings.User), std::string(31, 'u'));
    EXPECT_EQ(std::string(gSettings.dialog.chooseText.cPreviousUserEntriesP), "a\nb\nc\nd\n");
    EXPECT_EQ(static_cast<DPoint3d*>(settingsTable_address(*point))->x, 3.0);
    // The automatic login is the user's to choose only when the standard says so.
    EXPECT_EQ(gSettings.AutoLogin, 0);
    ASSERT_EQ(msCfgVar_define(u"_TRELVAMOND_AUTOLOGIN_USERDEFINED", u"1", CFGLEVEL_User), SUCCESS);
    EXPECT_TRUE(read());
    EXPECT_EQ(gSettings.AutoLogin, 1);
}

TEST_F(SettingsFile, TheTextListIsCutAtALineFeed)
{
    std::string list;
    // The list grows past 700 characters so that it exceeds the 511 that come back at most. Ten
    // entries of 15 characters and then entries of 16 put the last line feed within that limit at
    // character 502, after 32 whole entries.
    for (int i = 0; list.size() < 700; ++i)
        list += "entry number " + std::to_string(i) + "\n";
    tlStringDynamic_addA(&gSettings.dialog.chooseText.cPreviousUserEntriesP, list.c_str());
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(write());
    // A read appends to the list in memory, so the old one is freed first; otherwise the text
    // compared below would begin with it.
    tlStringDynamic_freeA(&gSettings.dialog.chooseText.cPreviousUserEntriesP);
    ASSERT_TRUE(read());
    std::string back = gSettings.dialog.chooseText.cPreviousUserEntriesP;
    EXPECT_LE(back.size(), 511u);
    EXPECT_GT(back.size(), 450u);
    // What came back must be an unbroken beginning of the original list.
    EXPECT_EQ(list.compare(0, back.size(), back), 0);
    EXPECT_EQ(list[back.size()], 'e');  // the cut is at the start of an entry
}

TEST_F(SettingsFile, PasswordOnlyForALoggedInUserWhoKeepsIt)
{
    fs::create_directories(file.parent_path());
    // Everything a stored password needs is set except the flag in ulLoginFlags, so the first
    // write shows that StorePassword and a filled key are not enough.
    gSettings.biDisciplineLogin = 1;
    gSettings.StorePassword = 1;
    std::strcpy(gSettings.DummyPassword, "****");
    std::strcpy(gSettings.cPasswordA, "pass");
    std::strcpy(gSettings.LoginKey, "S2V5IG9mIHRoZSBsb2dpbiBpcyB0aGlydHkgdHdvIGI=");
    ASSERT_TRUE(write());
    EXPECT_EQ(readFile(file).find("PasswordHash"), std::string::npos);
    EXPECT_EQ(readFile(file).find("LoginKey"), std::string::npos);
    gSettings.ulLoginFlags |= LOGINFLAG_KEEP_PASSWORD;
    ASSERT_TRUE(write());
    std::string xml = readFile(file);
    // The file holds the number tlMath_encodeAString makes of cPasswordA, not the password text
    // itself.
    EXPECT_NE(xml.find("PasswordHash=\"" + std::to_string(tlMath_encodeAString("pass")) + "\""), std::string::npos);
    EXPECT_NE(xml.find("DummyPassword=\"****\" LoginKey=\"S2V5IG9mIHRoZSBsb2dpbiBpcyB0aGlydHkgdHdvIGI=\""),
              std::string::npos);
    // The key comes back from the file.
    std::memset(gSettings.LoginKey, 0, sizeof gSettings.LoginKey);
    ASSERT_TRUE(read());
    EXPECT_STREQ(gSettings.LoginKey, "S2V5IG9mIHRoZSBsb2dpbiBpcyB0aGlydHkgdHdvIGI=");
}

TEST_F(SettingsFile, AFailedSaveLeavesTheOldFile)
{
    // A name so long that no temporary name fits beside it.
    fs::path longName = client / (std::string(250, 's') + ".xml");
    // The name has 254 characters, within the 255 that common file systems allow, so the file
    // itself can be made; a suffix such as ".saving" would bring it to 261.
    std::ofstream(longName) << "<ECSchema/>";
    EXPECT_FALSE(settingsFile_write(longName.u16string().c_str()));
    EXPECT_EQ(readFile(longName), "<ECSchema/>");
    // A temporary copy left behind would begin with the same letter as the target, so the only
    // entry allowed to start with "s" is the target itself.
    for (const auto& entry : fs::directory_iterator(client.path()))
        EXPECT_TRUE(entry.path() == longName || entry.path().filename().string()[0] != 's') << entry.path();
    EXPECT_FALSE(settingsFile_write(u"/nonexistent-folder/x/Trelvamond.xml"));
}

// The copy being written may hold the login key: it is owner-only from its
// creation, whatever the umask; it is on the disk before it replaces the
// file (which keeps its modes), and the folder after.
TEST_F(SettingsFile, TheTemporaryCopyIsOwnerOnlyAndSyncedBeforeItReplacesTheFile)
{
    fs::create_directories(file.parent_path());
    // The old content and the modes 0640 both differ from those of the new copy, so the checks can
    // tell the two files apart at each step.
    std::ofstream(file) << "old";
    fs::permissions(file, static_cast<fs::perms>(0640));
    // With an empty mask nothing is taken away from the modes a file is created with, so 0600 must
    // have been asked for by the writer.
    mode_t mask = ::umask(0);
    // Each record also keeps what the watched file contained at the moment of the sync, which is
    // how the order of sync and replacement can be seen.
    testSupport::startSyncRecording(file);
    bool written = write();
    std::vector<testSupport::SyncRecord> syncs = testSupport::stopSyncRecording();
    ::umask(mask);
    // Asserted only after recording has stopped and the mask is restored, because a failed ASSERT
    // leaves the function at once and would carry both into later tests.
    ASSERT_TRUE(written);
    ASSERT_EQ(syncs.size(), 2u);
    EXPECT_EQ(syncs[0].path.parent_path(), file.parent_path());
    EXPECT_EQ(syncs[0].modes, 0600u);
    // At the first sync the target still holds its old text, so the copy reached the disk before
    // the replacement.
    EXPECT_EQ(syncs[0].watchedBytes, "old");
    EXPECT_TRUE(syncs[1].folder);
    EXPECT_EQ(syncs[1].path, file.parent_path());
    // At the second sync the target already has the new text, so the folder is synced after the
    // replacement.
    EXPECT_NE(syncs[1].watchedBytes.find("<CRCchecksum"), std::string::npos);
    EXPECT_EQ(modeOf(file), 0640);
    // One entry remains in the folder, so the temporary copy took the target's place and was not
    // left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

}  // namespace

namespace {

// The start-up defaults read the file and then reset the run-time fields,
// whatever the file holds for them.
TEST_F(SettingsFile, FieldsResetAfterReadingKeepTheirStartValues)
{
    TChar out[256] = {};
    // Called for its side effect as well: it creates the folder that write() needs.
    ASSERT_EQ(settingsFile_getPath(out), 0);
    gSettings.dialog.draft.dialog[4].ulFeatureFlagMask = 5;
    gSettings.dialog.draft.dialog[4].iWinWidth = 321;
    ASSERT_TRUE(write());
    // The element's index is appended to the attribute name. This check also shows that the value
    // 5 really is in the file, so its absence later is the work of the reset.
    EXPECT_NE(readFile(file).find("ulFeatureFlagMask_4=\"5\""), std::string::npos);
    clearRecord();
    int step = 0;
    ASSERT_EQ(main_setDefaultSettings("/opt/trelvamond/Trelvamond.so", &step), 0);
    // The mask returns to all bits set although the file says 5, while the width beside it, which
    // is not reset, keeps the file's 321.
    EXPECT_EQ(gSettings.dialog.draft.dialog[4].ulFeatureFlagMask, 0xFFFFFFFFu);
    EXPECT_EQ(gSettings.dialog.draft.dialog[4].iWinWidth, 321);
}

}  // namespace
