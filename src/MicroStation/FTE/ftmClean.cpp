// ftmClean: repairs the Match_Types column of database feature tables.
#include "ftmClean.h"

#include <cstring>
#include <string>
#include <vector>

#include "ftm.h"
#include "mainSettings.h"
#include "msOutput.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBUtils.h"
#include "tlDBWin.h"
#include "tlList.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "users.h"
#include "usersFunc.h"

namespace {
using U16 = std::u16string;

// Rewrites the lists in Match_Types for five kinds of rows, each described by a constant record of
// type, condition and replacement members. The key-in checks the right, lists the tables and
// passes each name through the five ftm_CleanType functions, which all end in clean. That reads
// the distinct old values, has newList build a replacement for each and sends one UPDATE per
// value. The replacements no longer meet the conditions that selected the rows, so a second run
// passes over rewritten rows.
constexpr int MESSAGE_CENTRE_PRIORITY = 15;

// One member of a new list: written when any of the old members is found in
// the old list, split at "," (and at "-" too when dashSplits, so that a
// range such as "34-35" holds 34).
struct NewMember
{
    // Carries its own trailing comma because newList only joins the texts; "34-35" has none, so a
    // list that closes with it does not end in a comma.
    const TChar* text;
    std::vector<const TChar*> oldMembers;
    // When false, a range counts as one whole member: "11-12" is then neither 11 nor 12.
    bool dashSplits;
};

// One kind of rows: its Type, the condition on Match_Types that marks the
// old layout, and the new list's members in order.
struct Cleaner
{
    int type;
    // Pasted into the WHERE clause after an AND, so a condition made of several ORs must bring its
    // own brackets, or rows of other types would match.
    const TChar* condition;
    std::vector<NewMember> members;
};

// "2,11-12,34-35" becomes "2,34-35": 2 and 34 are found, and nothing here asks for 11 or 12.
const Cleaner CELLS = {2, u"Match_Types LIKE '%,11-12,%'", {{u"2,", {u"2"}, true}, {u"34-35", {u"34", u"35"}, true}}};

// "2-3,6-7,11-12,15-17" is picked for its 17 and becomes "3,6,11-12,15-16,": "2-3" yields 3, the
// split range 6-7 yields 6, and "15-17" yields 15-16.
const Cleaner LINES = {3,
                       u"(Match_Types LIKE '2%-35%' OR Match_Types LIKE '%33%' OR Match_Types LIKE '%17%')",
                       {{u"3,", {u"3", u"2-3"}, false},
                        {u"4,", {u"4"}, false},
                        {u"3-4,", {u"2-4", u"3-4"}, false},
                        {u"6,", {u"6"}, true},
                        {u"11,", {u"11"}, false},
                        {u"12,", {u"12"}, false},
                        {u"11-12,", {u"11-12"}, false},
                        {u"14,", {u"14"}, false},
                        {u"15,", {u"15"}, false},
                        {u"16,", {u"16", u"16-17"}, false},
                        {u"14-16,", {u"14-16", u"14-17"}, false},
                        {u"14-15,", {u"14-15"}, false},
                        {u"15-16,", {u"15-16", u"15-17"}, false},
                        {u"27,", {u"27"}, true}}};

// A range may shrink to a single type: "6,11-12,15-16" becomes "6,15,".
const Cleaner SHAPES = {6,
                        u"Match_Types LIKE '%,11-12,%'",
                        {{u"6,", {u"6"}, true},
                         {u"14,", {u"14"}, false},
                         {u"15,", {u"15", u"15-16"}, false},
                         {u"14-15,", {u"14-15", u"14-16"}, false},
                         {u"27,", {u"27"}, true}}};

const Cleaner TEXTS = {
    17, u"Match_Types LIKE '%,11-12,%'", {{u"7,", {u"7"}, true}, {u"17,", {u"17"}, true}, {u"37,", {u"37"}, true}}};

const Cleaner DIMENSIONS = {33, u"Match_Types LIKE '%,11-12,%'", {{u"33,", {u"33"}, true}}};

U16 number(int value) { return tlConv_fromNarrow(std::to_string(value).c_str()); }

// The text as an SQL literal, its apostrophes doubled.
U16 literal(const U16& text)
{
    // Room for the worst case, every character an apostrophe, plus the terminating zero. O'Neil
    // has 6 characters, so the buffer holds 13.
    std::vector<TChar> out(text.size() * 2 + 1, 0);
    tlDBUtils_convertString(out.data(), text.c_str());
    return u"'" + U16(out.data()) + u"'";
}

U16 newList(const Cleaner& cleaner, const U16& old)
{
    U16 out;
    // The order comes from the cleaner, not from the old list. Old members that no entry asks for
    // are dropped, and if none is found the new list is empty.
    for (const NewMember& member : cleaner.members)
        for (const TChar* oldMember : member.oldMembers)
            if (tlStringAsList_isMember(old.c_str(), oldMember, member.dashSplits ? u",-" : u",", u" ", true)) {
                out += member.text;
                // One hit is enough; without this, a list holding both "3" and "2-3" would get
                // "3," twice.
                break;
            }
    return out;
}

// The distinct old values of the kind; false when the cursor cannot be
// opened.
int readOldValues(const Cleaner& cleaner, const U16& table, std::vector<U16>& values)
{
    U16 select =
        u"SELECT Match_Types FROM " + table + u" WHERE Type = " + number(cleaner.type) + u" AND " + cleaner.condition;
    UInt16 cursor = 0;
    // Nothing is open yet on failure, so the status can be returned without any release.
    if (int status = tlDB_openCursorWithID(&cursor, select.c_str()); status != TLLIB_SUCCESS)
        return status;
    MS_sqlda row;
    std::memset(&row, 0, sizeof row);
    while (tlDB_fetchRowByID(&row, cursor) == 0) {
        // A row without a column or with a null value counts as an empty string, which keeps the
        // string constructor away from a null pointer.
        U16 value = row.numColumns > 0 && row.value[0] ? U16(row.value[0]) : U16();
        bool seen = false;
        // Many rows share the same list; keeping each value once means one UPDATE for each value,
        // not one for each row.
        for (const U16& v : values)
            seen = seen || v == value;
        if (!seen)
            values.push_back(value);
    }
    tlDB_freeSQLDADescriptor(&row);
    tlDB_closeCursorByID(cursor);
    return TLLIB_SUCCESS;
}

int clean(const Cleaner& cleaner, const TChar* tableName)
{
    if (!tableName || !tableName[0])
        return TLLIB_ERROR;
    // The name comes from the database's table list: quoted, so that a
    // name holding blanks or quotes cannot change the statements.
    U16 name = u"Table_" + U16(tableName);
    // Allows for every character being doubled, two enclosing quotes and the terminator:
    // "Table_Roads" has 11 characters and gets 25.
    std::vector<TChar> quoted(name.size() * 2 + 3);
    if (tlDBWin_quoteIdentifierW(quoted.data(), quoted.size(), name.c_str()) != 0)
        return TLLIB_ERROR;
    U16 table = quoted.data();
    // All values are collected and the cursor closed before the first UPDATE, so the updates do
    // not change the column under an open selection.
    std::vector<U16> oldValues;
    if (int status = readOldValues(cleaner, table, oldValues); status != TLLIB_SUCCESS)
        return status;
    for (const U16& old : oldValues) {
        // Type is repeated here because rows of another type may hold the same list and must keep
        // it.
        U16 update = u"UPDATE " + table + u" SET Match_Types = " + literal(newList(cleaner, old)) + u" WHERE Type = " +
                     number(cleaner.type) + u" AND Match_Types = " + literal(old);
        tlDB_processSQL(update.c_str());
    }
    return TLLIB_SUCCESS;
}
}  // namespace

int ftm_CleanType_Cells(const TChar* tableName) { return clean(CELLS, tableName); }
int ftm_CleanType_Lines(const TChar* tableName) { return clean(LINES, tableName); }
int ftm_CleanType_Shapes(const TChar* tableName) { return clean(SHAPES, tableName); }
int ftm_CleanType_Texts(const TChar* tableName) { return clean(TEXTS, tableName); }
int ftm_CleanType_Dimensions(const TChar* tableName) { return clean(DIMENSIONS, tableName); }

int ftm_cleanMatchTypesKeyin(const TChar*)
{
    // Rewrites rows of every table of the standard.
    if (!users_checkPrivilege(USERPRIV_MODIFY_STANDARD, u"Modify standard"))
        return TLLIB_ERROR;
    TLLIB_LINKEDLISTNODE* tables = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    std::string folders =
        gSettings.config.lists.pFileDsnDir ? tlConv_toNarrow(gSettings.config.lists.pFileDsnDir) : std::string();
    int count = 0;
    int status = ftm_readFeatureTableList(tables, &count, nullptr, gSettings.cDatabaseNameA, folders.c_str(),
                                          gSettings.Discipline, nullptr);
    if (status == TLLIB_SUCCESS) {
        // The list's members are numbered from 1, so the last index equals the size.
        for (int i = 1; i <= tlList_getSize(tables); ++i) {
            auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(tables, i));
            if (!info)
                continue;
            U16 name = tlConv_fromNarrow(info->cShortNameA);
            // Runs in this order for each table; the break leaves only this inner loop, so the
            // remaining tables are still handled.
            for (int (*cleaner)(const TChar*) : {ftm_CleanType_Cells, ftm_CleanType_Lines, ftm_CleanType_Shapes,
                                                 ftm_CleanType_Texts, ftm_CleanType_Dimensions})
                if (cleaner(name.c_str()) != TLLIB_SUCCESS)
                    break;  // the table cannot be read: on to the next
        }
        const TChar* done = u"Trelvamond: Cleaned 'Match_Types' for all tables in the current database.";
        // The same text serves as the brief and the detailed message, and the final 0 asks for no
        // alert box.
        mdlOutput_messageCenter(MESSAGE_CENTRE_PRIORITY, done, done, 0);
    }
    tlList_destroy(&tables);
    // Tells whether the tables could be listed; a cleaner's failure on one table does not alter
    // it.
    return status;
}
