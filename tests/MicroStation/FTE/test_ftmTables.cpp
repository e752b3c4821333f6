// The manager's table rules: valid and unique names, the selection and
// branding of the chosen tables, and the dictionary-version description.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <string>

#include "dgnData.h"
#include "ftm.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlList.h"
#include "tlStringDynamic.h"

namespace {

using testSupport::utf8;

// Fixture for the table rules, which work on records in gSettings.ftmTableList without a database
// or resource file. Each test fills the list through add() and calls one rule directly. The active
// model is reset before and after, since branding stores its data there.
struct Tables : ::testing::Test
{
    void SetUp() override
    {
        std::memset(&gSettings, 0, sizeof(gSettings));
        dgnhost_resetActiveModel();
        dgnhost_clearMessageBoxes();
        gSettings.bGraphicsMode = 1;
        gSettings.ftmTableList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    }
    void TearDown() override
    {
        tlList_destroy(&gSettings.ftmTableList);
        // One test fills the allowed names; they are freed here with the list, before the memset
        // loses both pointers.
        tlStringDynamic_free(&gSettings.config.heap.pAllowedTableNames);
        dgnhost_resetActiveModel();
        std::memset(&gSettings, 0, sizeof(gSettings));
    }
    // Appends a zeroed record, so list members count from 1 in the order of the calls. The texts
    // are copied without a length check and must fit their fields.
    static void add(const char* name, const char* version = "", bool selected = false)
    {
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cShortNameA, name);
        std::strcpy(info.cVersionA, version);
        info.biSelected = selected ? 1 : 0;
        tlList_insertAfterMemberIndex(gSettings.ftmTableList, -1, 1, &info);
    }
    // Folds the result and the message into one string. A rejected name whose message was not
    // written shows up as "untouched" and not as garbage.
    static std::string check(const char* name, const char* reserved = nullptr)
    {
        char error[1024] = "untouched";
        return ftm_isValidTableName(name, reserved, error, sizeof error) ? "valid" : error;
    }
};

}  // namespace

TEST_F(Tables, NameRules)
{
    const std::string reserved = "The Table Name '%s' is a reserved word in Trelvamond.\n\nReserved words are used for "
                                 "by Trelvamond or the database vendor to store extra information unreleated to "
                                 "Feature Tables. Please choose another table name to continue.";
    // Takes the format by value, so replacing its "%s" leaves the shared text intact for the next
    // name.
    auto with = [](std::string format, const std::string& name) { return format.replace(format.find("%s"), 2, name); };
    EXPECT_EQ("valid", check("ABCDEFGHIJKLMNOPQRSTUVWX"));  // 24 characters
    EXPECT_EQ("Table name: 'ABCDEFGHIJKLMNOPQRSTUVWXY' is too long.\n\nFeature Tables must be less than 25 "
              "characters, in order to support all database applications. You can put more information in the "
              "'Description' field if necessary.",
              check("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    EXPECT_EQ("Table Name 'Roads And' is invalid.\n\nFeature Table names can not contain a space.", check("Roads And"));
    EXPECT_EQ("Table Name 'Road's' is invalid.\n\nFeature Table names can not contain an apostrophe.", check("Road's"));
    // No reserved list is passed here, so this name is refused by the rule itself.
    EXPECT_EQ(with(reserved, "suggested_FEATURES"), check("suggested_FEATURES"));
    // The list accepts both comma and semicolon as separators and ignores case: "Track" matches
    // "TRACK" and "users" matches "Users". The message repeats the name as the caller spelled it.
    for (const char* name : {"Report_Inf", "Track", "users"})
        EXPECT_EQ(with(reserved, name), check(name, "Report_Inf, TRACK;Users")) << name;
    EXPECT_EQ("valid", check("Roads", "Report_Inf, TRACK;Users"));
    char error[8] = {};
    EXPECT_FALSE(ftm_isValidTableName(nullptr, nullptr, error, sizeof error));
}

TEST_F(Tables, UniqueNamesForATableThatGivesWay)
{
    char out[96] = {};
    add("Roads");
    ASSERT_EQ(0, ftm_uniqueTableName(out, "Roads"));
    EXPECT_STREQ("Roads_002", out);
    add("Roads_002");
    // Case is ignored in the search but kept in the result: "roads" meets Roads_002 and becomes
    // "roads_003".
    ASSERT_EQ(0, ftm_uniqueTableName(out, "roads"));
    EXPECT_STREQ("roads_003", out);
    add("Roads_005");
    // An existing number is counted on and not extended, so Roads_005 gives Roads_006, even though
    // 003 and 004 are free in the list.
    ASSERT_EQ(0, ftm_uniqueTableName(out, "Roads_005"));
    EXPECT_STREQ("Roads_006", out);
    // The numbering has an upper end: from 998 no further name is given, although the list holds
    // nothing near it.
    EXPECT_EQ(0x8000, ftm_uniqueTableName(out, "Roads_998"));
    EXPECT_EQ(0x8000, ftm_uniqueTableName(nullptr, "Roads"));
}

TEST_F(Tables, VersionDescriptionOfTheSelectedTables)
{
    add("A", "1.2", true);
    add("Skipped", "9.9", false);
    add("B", "", true);
    add("C", "0.1", true);
    char out[1024] = {};
    ASSERT_EQ(0, ftm_buildSelectedDictVersString(gSettings.ftmTableList, out, sizeof out));
    EXPECT_STREQ("A: v1.2,\nB: [Unspecified Version],\nC: v0.1", out);

    // Too small for C: the text ends after B's entry.
    auto* c = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.ftmTableList, 4));
    // The text has 33 characters. Adding ",\nC: v0.1" makes 42, and the terminator 43, which
    // exceeds the 40 available. The entry is refused whole and the text stays as it was.
    char text[40] = "A: v1.2,\nB: [Unspecified Version]";
    EXPECT_EQ(0x8000, ftm_addTableToDictVerDescription(text, sizeof text, c));
    EXPECT_STREQ("A: v1.2,\nB: [Unspecified Version]", text);
    // The manager's copy is cut to its field as it stands.
    char small[12] = {};
    // Unlike the call above, this one cuts and still returns 0: twelve bytes hold eleven
    // characters and the terminator, ending in the middle of B's entry.
    ASSERT_EQ(0, ftm_buildSelectedDictVersString(gSettings.ftmTableList, small, sizeof small));
    EXPECT_STREQ("A: v1.2,\nB:", small);

    // Certification reads the loaded tables' description as wide text.
    gSettings.featureTableInfoList = gSettings.ftmTableList;
    TChar wide[256] = {};
    ASSERT_EQ(0, ftm_getCurrentDictVersions(wide, 256));
    gSettings.featureTableInfoList = nullptr;
    EXPECT_EQ("A: v1.2,\nB: [Unspecified Version],\nC: v0.1", utf8(wide));
}

TEST_F(Tables, SelectingFromANameListHonoursTheAllowedTables)
{
    add("Roads");
    add("Water");
    add("Power");
    // No listed table has this name, which is a failure and not an empty selection.
    EXPECT_EQ(0x8000, ftm_setSelectedTablesFromString(gSettings.ftmTableList, "Bridges", nullptr));
    tlStringDynamic_add(&gSettings.config.heap.pAllowedTableNames, u"Roads");
    // Names match whatever their case, so "roads" selects Roads. Power is named and listed too,
    // but it is not among the allowed tables, hence "100".
    ASSERT_EQ(0, ftm_setSelectedTablesFromString(gSettings.ftmTableList, "roads, power", "Roads"));
    std::string selected;
    for (int i = 1; i <= 3; ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.ftmTableList, i));
        selected += info->biSelected ? '1' : '0';
    }
    EXPECT_EQ("100", selected);
}

TEST_F(Tables, BrandingTheSelectedTablesNeedsThePrivilegeAndASelection)
{
    std::strcpy(gSettings.User, "ann");
    gSettings.biDisciplineLogin = 1;
    add("Roads", "1.2", true);
    add("Water", "0.3", true);
    add("Power", "2.0", false);

    // Without the brand privilege: the privilege message, nothing stored.
    EXPECT_EQ(0x8000, ftm_brandSelected(gSettings.ftmTableList, u"Std", u"", u"Roads", true));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_NE(std::string::npos, utf8(dgnhost_getMessageBox(0)->text).find("'Brand New File'"));
    EXPECT_NE(0, dgnData_readDisciplineFromDGN(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr));

    gSettings.userProfile.privileges = USERPRIV_BRAND;
    ASSERT_EQ(0, ftm_brandSelected(gSettings.ftmTableList, u"Std", u"", u"Roads", true));
    TChar* tables = nullptr;
    TChar* versions = nullptr;
    TChar* discipline = nullptr;
    // The texts returned through these pointers are dynamic strings that the test must free.
    ASSERT_EQ(0, dgnData_readDisciplineFromDGN(nullptr, nullptr, &discipline, nullptr, &tables, &versions, nullptr,
                                               nullptr, nullptr));
    EXPECT_EQ("Roads", utf8(discipline));
    // Names and versions are two parallel lists in the same order: Roads has 1.2 and Water 0.3.
    // The unselected Power is in neither.
    EXPECT_EQ("Roads, Water", utf8(tables));
    EXPECT_EQ("1.2, 0.3", utf8(versions));
    for (TChar** text : {&tables, &versions, &discipline})
        tlStringDynamic_free(text);

    // Nothing selected: the warning and 0x8000.
    for (int i = 1; i <= 3; ++i)
        static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.ftmTableList, i))->biSelected = 0;
    dgnhost_clearMessageBoxes();
    // The brand privilege is still held, so this failure comes from the empty selection.
    EXPECT_EQ(0x8000, ftm_brandSelected(gSettings.ftmTableList, u"Std", u"", u"Roads", true));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_INFO, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ("WARNING: No tables were selected for branding.", utf8(dgnhost_getMessageBox(0)->text));

    // Unbranding needs the modify-branding privilege.
    dgnhost_clearMessageBoxes();
    EXPECT_EQ(0x8000, ftm_unbrandAll());
    EXPECT_NE(std::string::npos, utf8(dgnhost_getMessageBox(0)->text).find("'Modify Branding'"));
    // The bit is added to the brand privilege, which was not enough by itself to unbrand.
    gSettings.userProfile.privileges |= USERPRIV_MODIFY_BRANDING;
    ASSERT_EQ(0, ftm_unbrandAll());
    EXPECT_NE(0, dgnData_readDisciplineFromDGN(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr));
}
