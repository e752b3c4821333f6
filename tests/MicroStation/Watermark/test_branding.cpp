// Branding of models: the rename rules rewrite the branding record and log
// each step, the loader follows (or reports) what the branding names, and a
// design is branded from a list of table names.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "branding.h"
#include "dgnData.h"
#include "fDict.h"
#include "feature.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "toolsBranding.h"

namespace {

using testSupport::utf8;
using testSupport::wide;

// Checks what happens to the branding record of the active model when rename rules run, when a
// model is loaded and when a design is branded from table names. SetUp builds a small standards
// tree on disk and points gSettings at it, with Std and Roads as the login. A test stores a record
// with brand(), calls the code under test and reads the record back with branding() as plain
// strings; log() and logLines() give the steps the renaming wrote. Settings and model are global,
// so they are reset before and after each test, and tests that brand repeatedly delete the old
// record first.
struct Branding : ::testing::Test
{
    testSupport::TempDir temp{"branding"};
    std::filesystem::path disciplines;

    void SetUp() override
    {
        std::memset(&gSettings, 0, sizeof(gSettings));
        dgnhost_resetActiveModel();
        dgnhost_clearMessageBoxes();
        disciplines = temp.path() / "Standards" / "Std" / "Disciplines";
        for (const char* discipline : {"Roads", "Rail"})
            std::filesystem::create_directories(disciplines / discipline);
        // A second standard that has a directory but no disciplines of its own.
        std::filesystem::create_directories(temp.path() / "Standards" / "Other");
        for (const char* table : {"Edges", "Kerbs", "Signs"})
            writeDict(table);
        std::u16string root = wide(disciplines.string());
        tlTChar_copyN(gSettings.config.sDisciplinesDir, root.c_str(), 255);
        // This setting is given with a closing slash, while the disciplines directory above is
        // given without one.
        std::u16string standards = wide((temp.path() / "Standards").string() + "/");
        tlTChar_copyN(gSettings.sStandardsDir, standards.c_str(), 255);
        std::strcpy(gSettings.cStandardA, "Std");
        std::strcpy(gSettings.Discipline, "Roads");
        gSettings.biDisciplineLogin = 1;
        gSettings.storageMode = StorageMode_Native;
        gSettings.bGraphicsMode = 1;
        // Renaming needs both of these rights; RenameRulesNeedBothBrandingRights takes one away to
        // show it.
        gSettings.userProfile.privileges = USERPRIV_BRAND | USERPRIV_MODIFY_BRANDING;
        gSettings.config.iLogFileDebugLevel = 2;
        // log() reads "Branding Renamed.log" from this same directory, so the two paths have to
        // stay in step.
        mdlSystem_defineCfgVar(u"TRELVAMOND_LOG_FILE_DIR", wide((temp.path() / "logs").string() + "/").c_str(),
                               CFGLEVEL_User);
    }
    void TearDown() override
    {
        // The rename list is heap memory reached through gSettings, so it is freed before the
        // memset below wipes the pointer to it.
        tlStringDynamic_free(&gSettings.config.heap.pBrandingRenameTables);
        for (const TChar* name : {u"TRELVAMOND_LOG_FILE_DIR", u"TRELVAMOND_STANDARD_NAME"})
            mdlSystem_deleteCfgVar(name);
        dgnhost_resetActiveModel();
        std::memset(&gSettings, 0, sizeof(gSettings));
    }
    void writeDict(const std::string& name)
    {
        // Writes one dictionary file under Roads, with a feature list to which nothing is added.
        // The list belongs to this method and is destroyed once it has been saved. Rail gets no
        // dictionaries.
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cShortNameA, name.c_str());
        std::strcpy(info.cModifiedA, "Tue Jan  2 10:00:00 2024 by bob.");
        std::strcpy(info.cVersionA, "1.0");
        std::strcpy(info.cIsVORNEXA, "VORNEX=False");
        info.root = featureTable_createList(wide(name).c_str());
        ASSERT_EQ(0, fDict_saveDictionary(&info, wide((disciplines / "Roads" / (name + ".dict")).string()).c_str(),
                                          "Kelvra", 4));
        featureTable_destroyList(&info.root);
    }
    static void brand(const TChar* standard, const TChar* discipline, const TChar* database, const TChar* tables)
    {
        // ASSERT_EQ leaves the function with a plain return, so this helper has to be void.
        ASSERT_EQ(0, dgnData_storeDisciplineInDGN(standard, discipline, database, tables, u"1.0", u"x", u"y"));
    }
    struct Record
    {
        // False when the record could not be read; a text that was not delivered is then an empty
        // string, as set in branding().
        bool branded = false;
        std::string standard, discipline, database, tables;
    };
    static Record branding()
    {
        Record out;
        TChar *standard = nullptr, *discipline = nullptr, *database = nullptr, *tables = nullptr;
        // The reader hands back allocated texts that the caller must free, which happens at the
        // end of this method. Null is passed for the values the tests do not look at.
        out.branded = dgnData_readDisciplineFromDGN(nullptr, &standard, &discipline, &database, &tables, nullptr,
                                                    nullptr, nullptr, nullptr) == 0;
        // A null text becomes "", so a brand without a database can be compared with an empty
        // string.
        for (auto [text, field] : {std::pair{standard, &out.standard}, std::pair{discipline, &out.discipline},
                                   std::pair{database, &out.database}, std::pair{tables, &out.tables}})
            *field = text ? utf8(text) : "";
        // The loop runs over the addresses of the pointers because tlStringDynamic_free takes the
        // pointer's address.
        for (TChar** text : {&standard, &discipline, &database, &tables})
            tlStringDynamic_free(text);
        return out;
    }
    static void rules(const TChar* text)
    {
        // The append below adds to whatever list is there, so the previous rules are freed first.
        tlStringDynamic_free(&gSettings.config.heap.pBrandingRenameTables);
        tlStringDynamic_listAppendExt(&gSettings.config.heap.pBrandingRenameTables, u",", nullptr, false, text);
    }
    std::string log() const
    {
        std::string text = testSupport::readFile(temp.path() / "logs" / "Branding Renamed.log");
        std::string out;
        // Carriage returns are dropped so that the text can be split at "\n" and compared without
        // them.
        for (char c : text)
            if (c != '\r')
                out += c;
        return out;
    }
    static std::vector<std::string> logLines(const std::string& text)
    {
        // Each line without its "<time>> " prefix.
        std::vector<std::string> out;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            size_t mark = line.find("> ");
            // The time takes 24 characters, as in "Tue Jan  2 10:00:00 2024", so "> " stands at 24
            // and the message begins at 26. Lines that do not have the mark there are left out.
            if (mark == 24)
                out.push_back(line.substr(26));
            // A last line without a newline ends the loop here; otherwise end + 1 would wrap round
            // to 0 and the scan would start over.
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return out;
    }
};

}  // namespace

TEST_F(Branding, RuleWithStandardWildcardAndTableRebrandsUnderTheActiveLogin)
{
    brand(u"Std", u"Roads", nullptr, u"Kerbs,Signs");
    // The left side reads standard, discipline, table, with "*" for any discipline. The right side
    // names a table alone, which the log shows as '..Edges'; the empty standard and discipline are
    // then filled with Std and Roads.
    ASSERT_EQ(0, branding_renameTables(u"Std.*.Kerbs:Edges", "Roads"));
    Record after = branding();
    EXPECT_EQ("Std", after.standard);
    EXPECT_EQ("Roads", after.discipline);
    EXPECT_EQ("", after.database);
    // The tables are searched for one by one, so the test does not depend on the order in which
    // the rewritten list holds them.
    EXPECT_NE(std::string::npos, after.tables.find("Signs")) << after.tables;
    EXPECT_NE(std::string::npos, after.tables.find("Edges")) << after.tables;
    EXPECT_EQ(std::string::npos, after.tables.find("Kerbs")) << after.tables;
    std::vector<std::string> lines = logLines(log());
    // The first and the last line are compared below, so at least two are needed; other steps may
    // be logged between them.
    ASSERT_GE(lines.size(), 2u) << log();
    EXPECT_EQ("Search for 'Std.*.Kerbs' and replace with '..Edges'.", lines.front());
    WChar model[256] = {};
    mdlModelRef_getDisplayName(mdlModelRef_getActive(), model, 255);
    EXPECT_EQ("Rebranded model: '" + utf8(model) + "' with standard: 'Std', discipline: 'Roads', tables: '" +
                  after.tables + "'.",
              lines.back());
    EXPECT_NE(std::string::npos, log().find("Remove table: 'Kerbs' from 'Kerbs,Signs'.")) << log();
}

TEST_F(Branding, RulesApplyByTheirPartsAndAListBeginningWithZeroIsOff)
{
    struct Case
    {
        const TChar* rules;
        const TChar* brandedStandard;
        // Decides both the expected table and the expected status: 0 with Edges, or 0x8000 with
        // Kerbs left in place.
        bool rebranded;
    } cases[] = {
        {u"Kerbs:Edges", u"Other", true},             // one part: any standard and discipline
        {u"Rail.Kerbs:Edges", u"Std", false},         // a discipline that does not match
        {u"Other.Roads.Kerbs:Edges", u"Std", false},  // a standard that does not match
        {u"0,Kerbs:Edges", u"Std", false},            // switched off
        {u"Signals:Edges", u"Std", false},            // no branded table matches
    };
    for (const Case& c : cases) {
        // The record of the previous case is removed, so a case that changes nothing cannot pass
        // on an older result.
        dgnData_deleteAllDisciplineDataInDGN();
        brand(c.brandedStandard, u"Roads", nullptr, u"Kerbs");
        int result = branding_renameTables(c.rules, "Roads");
        EXPECT_EQ(c.rebranded ? 0 : 0x8000, result) << utf8(c.rules);
        EXPECT_EQ(c.rebranded ? "Edges" : "Kerbs", branding().tables) << utf8(c.rules);
    }
}

TEST_F(Branding, OfTwoMatchingRulesTheSecondStandsBuiltFromTheNamesAsRead)
{
    brand(u"Std", u"Roads", nullptr, u"Kerbs");
    // Both rules are matched against Kerbs as it was read, and the later one stands. Were the
    // second applied to the result of the first, it would look for Kerbs, find Edges and leave
    // Edges. The quotes around the second name do not stop it from matching.
    ASSERT_EQ(0, branding_renameTables(u"Kerbs:Edges;\"Kerbs\":Signs", "Roads"));
    EXPECT_EQ("Signs", branding().tables);
}

TEST_F(Branding, RenameRulesNeedBothBrandingRights)
{
    brand(u"Std", u"Roads", nullptr, u"Kerbs");
    // Takes away the right to modify branding. The refusal has the same status as a rule that
    // matches nothing, so the unchanged table is checked too.
    gSettings.userProfile.privileges = USERPRIV_BRAND;
    EXPECT_EQ(0x8000, branding_renameTables(u"Kerbs:Edges", "Roads"));
    EXPECT_EQ("Kerbs", branding().tables);
}

TEST_F(Branding, LoadingAppliesTheConfiguredRulesAndFollowsTheBrandedDiscipline)
{
    brand(u"Std", u"Roads", nullptr, u"Kerbs");
    rules(u"Kerbs:Edges");
    // The login differs from the branded discipline, so the switch to Roads below can only come
    // from loading.
    std::strcpy(gSettings.Discipline, "Rail");
    // Starts as true, so the loader has to clear it for the test to pass.
    bool notAvailable = true;
    EXPECT_EQ(0, branding_loadFromModel(nullptr, 0, true, true, &notAvailable));
    EXPECT_FALSE(notAvailable);
    EXPECT_STREQ("Roads", gSettings.Discipline);
    EXPECT_EQ(0, dgnhost_messageBoxCount());
}

TEST_F(Branding, AnUnavailableDisciplineIsReportedByPrivilege)
{
    const std::string first = "This model was branded with a discipline named 'Water'.\nThis discipline is not "
                              "available in the current standard.\n\nPlease check you are in the correct Standard and "
                              "Discipline for this model.";
    struct Case
    {
        // Without rights the user gets the first text in an information box; an administrator who
        // may modify branding gets an error box with further advice. The icon is a warning in both
        // cases.
        UserPrivilege privileges;
        int box;
        std::string text;
    } cases[] = {
        {0, MSGBOX_INFO, first},
        {USERPRIV_ADMINISTRATOR | USERPRIV_MODIFY_BRANDING, MSGBOX_ERROR,
         first + "\n\nYou may wish to either unbrand or rebrand this model with a different set of tables.\n\nAs an "
                 "administrator, you can also remap branding from one standard to another when a standard, "
                 "discipline or table name has changed. See the configuration variable "
                 "'_TRELVAMOND_BRANDING_RENAME_TABLES' for more information.\n\n"},
    };
    // SetUp makes no Water directory, so the branded discipline cannot be found. One record serves
    // both cases.
    brand(u"Std", u"Water", nullptr, u"Kerbs");
    for (const Case& c : cases) {
        dgnhost_clearMessageBoxes();
        gSettings.userProfile.privileges = c.privileges;
        bool notAvailable = false;
        // An unavailable discipline is not a failure of the call: the status stays 0 and the flag
        // carries the answer, with the login discipline kept.
        EXPECT_EQ(0, branding_loadFromModel(nullptr, 0, false, true, &notAvailable));
        EXPECT_TRUE(notAvailable);
        EXPECT_STREQ("Roads", gSettings.Discipline);
        ASSERT_EQ(1, dgnhost_messageBoxCount());
        EXPECT_EQ(c.box, dgnhost_getMessageBox(0)->boxId);
        EXPECT_EQ(MSGBOX_ICON_Warning, dgnhost_getMessageBox(0)->icon);
        EXPECT_EQ(c.text, utf8(dgnhost_getMessageBox(0)->text.c_str()));
    }
}

TEST_F(Branding, NamesThatAreNotPlainAreNeverFollowed)
{
    // "." and ".." lead to directories that do exist, so looking for a directory would not be
    // enough to turn them down. The other two hold a slash or a backslash.
    for (const TChar* name : {u"..", u"../Rail", u"Ro\\ads", u"."}) {
        dgnData_deleteAllDisciplineDataInDGN();
        brand(u"Std", name, nullptr, u"Kerbs");
        bool notAvailable = false;
        EXPECT_EQ(0, branding_loadFromModel(nullptr, 0, false, false, &notAvailable)) << utf8(name);
        EXPECT_TRUE(notAvailable) << utf8(name);
        EXPECT_STREQ("Roads", gSettings.Discipline);
    }
    // A space does not make a name unfit, while ';' and '=' are refused here.
    EXPECT_TRUE(branding_isPlainName("Roads East", false));
    EXPECT_FALSE(branding_isPlainName("Roads;Uid=sa", true));
}

TEST_F(Branding, AnUnbrandedModelChangesNothing)
{
    // Starts as true: a model without a brand must clear the flag, since there is nothing that
    // could be missing.
    bool notAvailable = true;
    EXPECT_EQ(0, branding_loadFromModel(nullptr, 0, true, true, &notAvailable));
    EXPECT_FALSE(notAvailable);
    EXPECT_STREQ("Roads", gSettings.Discipline);
    EXPECT_STREQ("Std", gSettings.cStandardA);
    EXPECT_FALSE(branding().branded);
    EXPECT_EQ(0, dgnhost_messageBoxCount());
}

TEST_F(Branding, BrandDesignForADisciplineOrADatabaseButNotForNeither)
{
    // With neither a discipline nor a database there is nothing to brand for, so the call fails
    // and stores no record.
    EXPECT_EQ(0x8000, toolsBranding_brandDesign(u"Std", nullptr, nullptr, u"Kerbs"));
    EXPECT_FALSE(branding().branded);

    ASSERT_EQ(0, toolsBranding_brandDesign(u"Std", u"Roads", nullptr, u"Kerbs,Signs"));
    Record byDiscipline = branding();
    EXPECT_EQ("Roads", byDiscipline.discipline);
    EXPECT_EQ("", byDiscipline.database);
    // The names went in as "Kerbs,Signs" and are stored with a space after the comma; brand() by
    // contrast stores its text as given.
    EXPECT_EQ("Kerbs, Signs", byDiscipline.tables);

    // Without this the discipline of the first brand could still be read back and hide a mistake
    // in the second.
    dgnData_deleteAllDisciplineDataInDGN();
    ASSERT_EQ(0, toolsBranding_brandDesign(u"Std", nullptr, u"RoadsDb", u"Edges"));
    Record byDatabase = branding();
    EXPECT_EQ("", byDatabase.discipline);
    EXPECT_EQ("RoadsDb", byDatabase.database);
    EXPECT_EQ("Edges", byDatabase.tables);
}
