// The tables of dialog item ids against the dialogs the host loads
// (resources/*.rsc): every named id is an item of the dialog its row names,
// no item has two names, the sources of a table's dialogs spell no item id
// of them as a bare number, and no source that reaches into a shared dialog
// spells a named id of it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "aboutItemIds.h"
#include "commonItemIds.h"
#include "conformItemIds.h"
#include "draftItemIds.h"
#include "featureItemIds.h"
#include "fileItemIds.h"
#include "fteItemIds.h"
#include "reportItemIds.h"
#include "symbologyItemIds.h"
#include "tlDialogMsgBoxItemIds.h"
#include "toolsItemIds.h"
#include "usersItemIds.h"
#include "watermarkItemIds.h"

namespace {

struct ItemRow
{
    std::string name;
    int id;
    int dialog;
};

// A table of item ids, the sources of its dialogs (files or folders; they
// name every item of those dialogs by the table) and the sources that reach
// into its dialogs from outside (they name the table's items by the table). Other dialogs
// reuse the same numbers for their own items, so a source is checked only
// against the tables it belongs to.
struct ItemTable
{
    std::string header;
    std::vector<ItemRow> rows;
    std::vector<std::string> owners;
    std::vector<std::string> users;
};

#define ITEMIDS_ROW(name, id, dialog) {#name, name, dialog},

std::vector<ItemTable> tables()
{
    return {
        {"tlDialogMsgBoxItemIds.h",
         {TLDIALOGMSGBOXITEMIDS_TABLE(ITEMIDS_ROW)},
         {"TLLIB/source/tlDialog/tlDialogMsgBoxHooks.cpp"},
         {"src/MicroStation"}},
        {"usersItemIds.h",
         {USERSITEMIDS_TABLE(ITEMIDS_ROW)},
         {"src/MicroStation/Users/usersDialog.cpp", "src/MicroStation/Users/usersDialog.h",
          "src/MicroStation/Users/loginDialog.cpp", "src/MicroStation/Users/loginDialog.h",
          "src/MicroStation/Users/adminDialog.cpp", "src/MicroStation/Users/adminDialog.h",
          "src/MicroStation/Users/serverConfigClient.cpp", "src/MicroStation/Users/toolsMessagesDialog.cpp",
          "src/MicroStation/Users/toolsMessagesDialog.h", "src/MicroStation/Conform/toolsSuggestFeature.cpp",
          "src/MicroStation/Conform/toolsSuggestFeature.h", "src/MicroStation/Users/disciplineDialog.h",
          "src/MicroStation/Users/disciplinesUpdateThread.cpp"},
         {}},
        {"fteItemIds.h",
         {FTEITEMIDS_TABLE(ITEMIDS_ROW)},
         {"src/MicroStation/FTE/fteDialog.cpp", "src/MicroStation/FTE/fteDialog.h",
          "src/MicroStation/FTE/fteDialogItems.cpp", "src/MicroStation/FTE/fteDim.cpp",
          "src/MicroStation/FTE/fteEDF.cpp", "src/MicroStation/FTE/fteHooks.cpp",
          "src/MicroStation/FTE/fteHooksItems.cpp", "src/MicroStation/FTE/fteHooksPickers.cpp",
          "src/MicroStation/FTE/fteOptsHook.cpp", "src/MicroStation/FTE/fteOptsHook.h",
          "src/MicroStation/FTE/fteSet.cpp", "src/MicroStation/FTE/fteUserData.cpp",
          "src/MicroStation/FTE/fteUserData.h", "src/MicroStation/FTE/fteItemType.cpp",
          "src/MicroStation/FTE/fteItemType.h"},
         {}},
        {"reportItemIds.h", {REPORTITEMIDS_TABLE(ITEMIDS_ROW)}, {"src/MicroStation/Report"}, {}},
        {"fteItemIds.h",
         {FTMITEMIDS_TABLE(ITEMIDS_ROW)},
         {"src/MicroStation/FTE/ftmDialog.cpp", "src/MicroStation/FTE/ftmDialog.h", "src/MicroStation/FTE/ftmHooks.cpp",
          "src/MicroStation/FTE/ftmSync.cpp", "src/MicroStation/FTE/ftmSync.h"},
         {}},
        {"toolsItemIds.h", {TOOLSITEMIDS_TABLE(ITEMIDS_ROW)}, {"src/MicroStation/Tools"}, {}},
        {"fileItemIds.h", {FILEITEMIDS_TABLE(ITEMIDS_ROW)}, {"src/MicroStation/File"}, {}},
        {"watermarkItemIds.h", {WATERMARKITEMIDS_TABLE(ITEMIDS_ROW)}, {"src/MicroStation/Watermark"}, {}},
        // draftHooks.cpp and draftDialogMenu.cpp are left out: the icon ids and
        // the group menus' separator they spell share numbers with items.
        {"draftItemIds.h",
         {DRAFTITEMIDS_TABLE(ITEMIDS_ROW)},
         {"src/MicroStation/Draft/draftDialog.cpp",
          "src/MicroStation/Draft/draftDialog.h",
          "src/MicroStation/Draft/draftByRangesHooks.cpp",
          "src/MicroStation/Draft/draftByRangesHooks.h",
          "src/MicroStation/Draft/draftChooseCell.cpp",
          "src/MicroStation/Draft/draftChooseCell.h",
          "src/MicroStation/Draft/draftChooseCellHooks.cpp",
          "src/MicroStation/Draft/draftChooseCellHooks.h",
          "src/MicroStation/Draft/draftCmd.cpp",
          "src/MicroStation/Draft/draftCmd.h",
          "src/MicroStation/Draft/draftCmdKTS.cpp",
          "src/MicroStation/Draft/draftCmdKTS.h",
          "src/MicroStation/Draft/draftCmdText.cpp",
          "src/MicroStation/Draft/draftCmdText.h",
          "src/MicroStation/Draft/draftDropdown.cpp",
          "src/MicroStation/Draft/draftDropdown.h",
          "src/MicroStation/Draft/draftText.cpp",
          "src/MicroStation/Draft/draftText.h",
          "src/MicroStation/Draft/draftTextHooks.cpp",
          "src/MicroStation/Draft/draftTextHooks.h",
          "src/MicroStation/Draft/ktsDraft.cpp",
          "src/MicroStation/Draft/ktsDraft.h",
          "src/MicroStation/Draft/ktsDraftHooks.cpp",
          "src/MicroStation/Draft/ktsDraftHooks.h",
          "src/MicroStation/Draft/draft.cpp",
          "src/MicroStation/Draft/draft.h",
          "src/MicroStation/Draft/draftChain.cpp",
          "src/MicroStation/Draft/draftChain.h",
          "src/MicroStation/Draft/draftCmdPlace.cpp",
          "src/MicroStation/Draft/draftCmdPlace.h",
          "src/MicroStation/Draft/draftCmdSettings.cpp",
          "src/MicroStation/Draft/draftCmdSettings.h",
          "src/MicroStation/Common/draftTypes.h"},
         {}},
        {"conformItemIds.h", {CONFORMITEMIDS_TABLE(ITEMIDS_ROW)}, {"src/MicroStation/Conform"}, {}},
        // Items of a higher area's dialog that a lower area sets: the lower
        // area's table names them, and both areas' sources use the name.
        {"conformItemIds.h",
         {CONFORMREPORTOPTSITEMIDS_TABLE(ITEMIDS_ROW)},
         {},
         {"src/MicroStation/Conform", "src/MicroStation/Report"}},
        {"featureItemIds.h",
         {FEATUREITEMIDS_TABLE(ITEMIDS_ROW)},
         {},
         {"src/MicroStation/Feature", "src/MicroStation/FTE"}},
        {"symbologyItemIds.h",
         {SYMBOLOGYITEMIDS_TABLE(ITEMIDS_ROW)},
         {},
         {"src/MicroStation/Symbology", "src/MicroStation/FTE"}},
        // The shared dialog functions reach these items in the dialogs that
        // hand them over; the dialogs' own areas and the shell name them too.
        {"commonItemIds.h",
         {COMMONITEMIDS_TABLE(ITEMIDS_ROW)},
         {"src/MicroStation/Common/dialog.cpp", "src/MicroStation/Common/dialog.h"},
         {"src/MicroStation/Main", "src/MicroStation/Conform", "src/MicroStation/FTE", "src/MicroStation/Report"}},
        {"aboutItemIds.h",
         {ABOUTITEMIDS_TABLE(ITEMIDS_ROW)},
         {"src/MicroStation/About"},
         {"src/MicroStation/Main", "src/MicroStation/Users"}},
    };
}

// The item ids of every dialog and item list of the resource files (tab
// pages included), and the items a help string list describes (the item id
// of each member's info), by the dialog's or list's id.
std::map<int, std::set<int>> resourceItems()
{
    const std::regex container(R"re(^(dialog|itemlist) (-?[0-9]+)\b.*)re");
    const std::regex item(R"re(^\s+item \w+ (-?[0-9]+)\b.*)re");
    const std::regex page(R"re(^\s+page (-?[0-9]+)\b.*)re");
    const std::regex list(R"re(^stringlist ([0-9]+)\b.*)re");
    const std::regex member(R"re(^\s+member ".*" info=0x[0-9a-fA-F]+,(-?[0-9]+)\b.*)re");
    std::map<int, std::set<int>> items;
    for (const auto& entry : std::filesystem::directory_iterator(PROJECT_SOURCE_DIR "/resources")) {
        if (entry.path().extension() != ".rsc")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        int dialog = 0;
        bool inside = false;
        while (std::getline(in, line)) {
            if (std::regex_match(line, m, container)) {
                dialog = std::stoi(m[2].str());
                inside = true;
            } else if (std::regex_match(line, m, list)) {
                dialog = std::stoi(m[1].str());
                inside = true;
            } else if (inside && std::regex_match(line, m, member)) {
                items[dialog].insert(std::stoi(m[1].str()));
            } else if (line == "end") {
                inside = false;
            } else if (inside && (std::regex_match(line, m, item) || std::regex_match(line, m, page))) {
                items[dialog].insert(std::stoi(m[1].str()));
            }
        }
    }
    return items;
}

// The five-digit numbers a source line spells outside comments (a block
// comment open at the line's start is passed in and out through `inBlock`).
std::vector<int> bareNumbers(const std::string& line, bool* inBlock)
{
    std::vector<int> numbers;
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; };
    bool inString = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (*inBlock) {
            if (line.compare(i, 2, "*/") == 0) {
                *inBlock = false;
                ++i;
            }
        } else if (inString) {
            if (line[i] == '\\')
                ++i;
            else if (line[i] == '"')
                inString = false;
        } else if (line[i] == '"') {
            inString = true;
        } else if (line.compare(i, 2, "//") == 0) {
            break;
        } else if (line.compare(i, 2, "/*") == 0) {
            *inBlock = true;
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(line[i])) && (i == 0 || !word(line[i - 1]))) {
            size_t end = i;
            while (end < line.size() && word(line[end]))
                ++end;
            std::string run = line.substr(i, end - i);
            if (run.size() == 5 && run.find_first_not_of("0123456789") == std::string::npos)
                numbers.push_back(std::stoi(run));
            i = end - 1;
        }
    }
    return numbers;
}

struct Spelling
{
    std::string where;
    int id;
};

// The ids of `ids` a source file spells as bare numbers outside its comments.
std::vector<Spelling> spellings(const std::string& path, const std::set<int>& ids)
{
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::vector<Spelling> found;
    std::string line;
    bool inBlock = false;
    for (int number = 1; std::getline(in, line); ++number)
        for (int id : bareNumbers(line, &inBlock))
            if (ids.count(id))
                found.push_back({path + ":" + std::to_string(number), id});
    return found;
}

// The source files of `paths` (files, or folders read whole), from the
// project's folder, the table's own header left out.
std::vector<std::string> sources(const std::vector<std::string>& paths, const std::string& header)
{
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::filesystem::path full = std::filesystem::path(PROJECT_SOURCE_DIR) / path;
        if (!std::filesystem::is_directory(full)) {
            files.push_back(full.string());
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(full)) {
            std::string ext = entry.path().extension().string();
            if ((ext == ".cpp" || ext == ".h") && entry.path().filename() != header)
                files.push_back(entry.path().string());
        }
    }
    return files;
}

}  // namespace

TEST(ItemIds, EveryNamedIdIsAnItemOfItsDialog)
{
    std::map<int, std::set<int>> resource = resourceItems();
    ASSERT_FALSE(resource.empty());
    for (const ItemTable& table : tables()) {
        ASSERT_FALSE(table.rows.empty()) << table.header;
        for (const ItemRow& row : table.rows)
            EXPECT_TRUE(resource[row.dialog].count(row.id))
                << table.header << ": " << row.name << " = " << row.id << " is no item of dialog " << row.dialog;
    }
}

// One name per item: an item (its id in its dialog) has one row in all the
// tables together.
TEST(ItemIds, NoItemHasTwoNames)
{
    std::map<std::pair<int, int>, std::string> named;
    for (const ItemTable& table : tables())
        for (const ItemRow& row : table.rows) {
            auto [at, added] = named.insert({{row.id, row.dialog}, row.name});
            EXPECT_TRUE(added) << row.name << " and " << at->second << " name item " << row.id << " of dialog "
                               << row.dialog;
        }
}

// The sources of the table's dialogs name all their items by the table: a
// bare id is a copy the table does not see.
TEST(ItemIds, TheDialogsSourcesSpellNoItemIdOfTheirDialogs)
{
    std::map<int, std::set<int>> resource = resourceItems();
    for (const ItemTable& table : tables()) {
        std::set<int> owned;
        for (const ItemRow& row : table.rows)
            owned.insert(resource[row.dialog].begin(), resource[row.dialog].end());
        // The dialogs and lists themselves are resources the sources name by
        // their own ids, which other items may share.
        for (const ItemRow& row : table.rows)
            owned.erase(row.dialog);
        for (const std::string& file : sources(table.owners, table.header))
            for (const Spelling& s : spellings(file, owned))
                ADD_FAILURE() << s.where << " spells item " << s.id << " of " << table.header << "'s dialogs";
    }
}

// The sources that reach into a shared dialog name its items by the table.
TEST(ItemIds, NoSourceSpellsANamedIdOfASharedDialog)
{
    for (const ItemTable& table : tables()) {
        std::set<int> named;
        for (const ItemRow& row : table.rows)
            named.insert(row.id);
        for (const std::string& file : sources(table.users, table.header))
            for (const Spelling& s : spellings(file, named))
                ADD_FAILURE() << s.where << " spells item " << s.id << " of " << table.header;
    }
}

// A few names worked out from the resources: the list of the list selection
// box and the first of its caller's buttons, the user manager's list, the
// report options' custom-command list and their default scale, the editor's
// data-field editor, the report options' help text, the report viewer's
// list, the display tool's use-fence toggle, the about box's login line and
// its first and last link buttons, the item list the drafting dialogs are
// built from, and the feature option dialogs' key-in text.
TEST(ItemIds, NamesCarryTheResourceIds)
{
    EXPECT_EQ(TLDIALOG_MSGBOX_ITEM_LIST, 59800);
    EXPECT_EQ(TLDIALOG_MSGBOX_ITEM_BUTTON, 60005);
    EXPECT_EQ(USERSITEM_LIST, 36801);
    EXPECT_EQ(REPORTOPTS_CUSTOM_COMMANDS, 36825);
    EXPECT_EQ(FTEITEM_LIST_DATA_FIELD_EDITOR, 36414);
    EXPECT_EQ(FEATURE_MLTEXT_ITEM_ID, 40401);
    EXPECT_EQ(REPORTITEM_DEFAULT_SCALE, 36247);
    EXPECT_EQ(ITEMID_FOCUS_HELP_TEXT, 40405);
    EXPECT_EQ(VIEWREP_LIST_ID, 36806);
    EXPECT_EQ(TOOLSDISPLAY_ITEM_USE_FENCE, 35361);
    EXPECT_EQ(ABOUT_ITEM_LOGIN, 40431);
    EXPECT_EQ(ABOUT_LINK_FIRST, 39460);
    EXPECT_EQ(ABOUT_LINK_LAST, 39464);
    EXPECT_EQ(DRAFT_ITEM_LIST_ID, 56006);
}
