/*
 * Checks how TLLIB looks files up on disk: by name along a variable, by wildcard, by a path
 * shortened with "...", and relative to a list of folders. A test plants files with write(),
 * defines a variable over their folders, runs a lookup and compares the names and folders
 * reported. Lookups that return arrays leave them to the caller, who frees them before the same
 * pointers are filled again. The record test needs no disk and works on findfileinfo values built
 * in memory.
 */
#include "tlFileFixture.h"

#include <cstring>
#include <vector>

#include "dlmSystem.h"
#include "tlStringDynamic.h"

namespace {
// Packs date and time so that comparing the integers compares the moments: year above month above
// day, and hour above minute above second. 8:30:00 becomes 8 * 65536 + 30 * 256 = 531968. Fields
// not set here stay zero, and the name must fit r.name together with its terminator.
findfileinfo record(const char16_t* name, int year, int month, int day, int hour, int minute, int second)
{
    findfileinfo r;
    std::memset(&r, 0, sizeof r);
    std::u16string n(name);
    std::memcpy(r.name, n.c_str(), (n.size() + 1) * sizeof(char16_t));
    r.date = static_cast<UInt32>(day | (month << 8) | (year << 16));
    r.time = static_cast<UInt32>(second | (minute << 8) | (hour << 16));
    return r;
}
}  // namespace

TEST_F(TlFileTest, FindAlongAVariableWithTheDefaultExtension)
{
    write("one/readme.txt", "");
    write("two/Cells.CEL", "");
    define(u"MS_CELL", (dir / "one").string() + "/;" + (dir / "two").string() + "/");
    TChar out[256];
    // Letter case is ignored and the result carries the spelling on disk: "cells" plus ".cel"
    // finds Cells.CEL in the second folder.
    ASSERT_EQ(tlFile_find(out, u"cells", u"MS_CELL", u".cel"), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), (dir / "two/Cells.CEL").string());
    // The default extension makes this readme.cel, which neither folder holds; readme.txt is no
    // substitute. The extension may come with or without its dot.
    EXPECT_EQ(tlFile_find(out, u"readme", u"MS_CELL", u"cel"), TLLIB_ERROR);
    // The variable may be given as a bare name or as a $(...) reference.
    ASSERT_EQ(tlFile_find(out, u"readme.txt", u"$(MS_CELL)", nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), (dir / "one/readme.txt").string());
    // A name that is an existing folder, found only without a default extension.
    ASSERT_EQ(tlFile_find(out, p("two").c_str(), nullptr, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), (dir / "two").string());
    EXPECT_EQ(tlFile_find(out, p("two").c_str(), nullptr, u"cel"), TLLIB_ERROR);
    define(u"HERE", (dir / "one").string());
    // A null output turns the call into a plain test of whether the file can be found.
    ASSERT_EQ(tlFile_find(nullptr, u"$(HERE)/readme.txt", nullptr, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(tlFile_find(out, u"$(UNSET)/readme.txt", nullptr, nullptr), TLLIB_ERROR);
}

TEST_F(TlFileTest, FindFilesThroughAListValuedVariable)
{
    write("a/x.txt", "");
    write("a/y.txt", "");
    write("b/z.txt", "");
    write("b/w.dat", "");
    define(u"DIRS", (dir / "a").string() + "/;" + (dir / "b").string() + "/");
    findfileinfo* recs = nullptr;
    int count = 0;
    ASSERT_EQ(tlFile_findFiles(&recs, &count, u"$(DIRS)*.txt", 0), TLLIB_SUCCESS);
    // Two matches from a and one from b, joined in the order of the list; w.dat does not fit the
    // pattern.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(utf8(recs[0].name), "x.txt");
    EXPECT_EQ(utf8(recs[1].name), "y.txt");
    EXPECT_EQ(utf8(recs[2].name), "z.txt");
    dlmSystem_mdlFree(recs);
    // Found in the first folder only: still a success.
    write("a/only.cfg", "");
    // Quotes around the whole pattern are dropped, and a null record pointer asks for the count
    // alone.
    ASSERT_EQ(tlFile_findFiles(nullptr, &count, u"\"$(DIRS)*.cfg\"", 0), TLLIB_SUCCESS);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(tlFile_findFiles(&recs, &count, u"$(DIRS)*.none", 0), TLLIB_ERROR);
    // A search without matches resets the count, so the 1 from the call before does not survive.
    EXPECT_EQ(count, 0);
    // The count pointer, unlike the record pointer, is required.
    EXPECT_EQ(tlFile_findFiles(&recs, nullptr, u"x", 0), TLLIB_ERROR);
}

TEST_F(TlFileTest, AnUnresolvableReferenceIsSearchedAsItStands)
{
    // "$((" opens a reference that never closes: nothing can be expanded, so
    // the name is looked for as written (it used to recurse without end).
    write("$((a).txt", "");
    findfileinfo* recs = nullptr;
    int count = 0;
    ASSERT_EQ(tlFile_findFiles(&recs, &count, p("$((a).txt").c_str(), 0), TLLIB_SUCCESS);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(utf8(recs[0].name), "$((a).txt");
    dlmSystem_mdlFree(recs);
    EXPECT_TRUE(tlFile_exists(p("$((a).txt").c_str()));
    // The literal reading still needs a real file: the same broken reference with "b" matches
    // nothing.
    EXPECT_FALSE(tlFile_exists(p("$((b).txt").c_str()));
    TChar** origins = nullptr;
    ASSERT_EQ(tlFile_findFilesExt(&recs, &origins, &count, p("$((a).txt").c_str(), nullptr, 0), TLLIB_SUCCESS);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(utf8(recs[0].name), "$((a).txt");
    dlmSystem_mdlFree(recs);
    tlStringDynamic_arrayFree(&origins);
    EXPECT_EQ(tlFile_findFilesExt(nullptr, nullptr, &count, p("$((b).txt").c_str(), nullptr, 0), TLLIB_ERROR);
}

TEST_F(TlFileTest, FindFilesExtCompletesDefaultsAndSearchesWildcardFolders)
{
    write("lib/a.cel", "");
    write("lib/b.cel", "");
    write("more/c.cel", "");
    write("proj/Site A/plans/p1.dgn", "");
    write("proj/Site B/plans/p2.dgn", "");
    write("proj/Site B/other/p3.dgn", "");
    // One folder is given without a closing slash and one with it; the origins below show a single
    // slash before the pattern in both cases.
    define(u"MS_CELL", (dir / "lib").string() + ";" + (dir / "more").string() + "/");
    findfileinfo* recs = nullptr;
    TChar** origins = nullptr;
    int count = 0;
    // The pattern has no folder, so the default specification supplies it.
    ASSERT_EQ(tlFile_findFilesExt(&recs, &origins, &count, u"*.cel", u"$(MS_CELL)", 0), TLLIB_SUCCESS);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(utf8(recs[2].name), "c.cel");
    // Origins run parallel to the records: origins[i] is the search that found recs[i], here
    // folder plus pattern.
    EXPECT_EQ(utf8(origins[0]), (dir / "lib").string() + "/*.cel");
    EXPECT_EQ(utf8(origins[2]), (dir / "more").string() + "/*.cel");
    // A null entry ends the list, which is released without passing a count.
    EXPECT_EQ(origins[3], nullptr);
    dlmSystem_mdlFree(recs);
    tlStringDynamic_arrayFree(&origins);

    // The folder part has a wildcard itself, so matching sub-folders are searched one by one.
    // p3.dgn stays out because it lies in "other", not "plans". Here an origin is the folder with
    // its slash, without the pattern.
    ASSERT_EQ(tlFile_findFilesExt(&recs, &origins, &count, p("proj/*/plans/*.dgn").c_str(), nullptr, 0), TLLIB_SUCCESS);
    ASSERT_EQ(count, 2);  // the last sub-folder first
    EXPECT_EQ(utf8(recs[0].name), "p2.dgn");
    EXPECT_EQ(utf8(origins[0]), (dir / "proj/Site B/plans").string() + "/");
    EXPECT_EQ(utf8(recs[1].name), "p1.dgn");
    EXPECT_EQ(utf8(origins[1]), (dir / "proj/Site A/plans").string() + "/");
    dlmSystem_mdlFree(recs);
    tlStringDynamic_arrayFree(&origins);
    EXPECT_EQ(tlFile_findFilesExt(nullptr, nullptr, &count, p("proj/*/none/*.dgn").c_str(), nullptr, 0), TLLIB_ERROR);
    EXPECT_EQ(count, 0);
}

TEST_F(TlFileTest, CompactedPathsResolve)
{
    write("Projects/Site A/Drawings/plan.dgn", "");
    write("Projects/Site B/Notes/plan.dgn", "");
    // The "C:\..." paths below are resolved against the current folder, so it has to be the test
    // folder.
    fs::current_path(dir);
    TChar path[256] = u"C:\\Projects\\...\\Drawings\\plan.dgn";
    // A device stays part of the name here: "C:" is a folder below the current one.
    fs::create_directories(dir / "C:");
    fs::rename(dir / "Projects", dir / "C:" / "Projects");
    // Input and output are the same buffer. "..." stands for the left-out folder: only Site A has
    // Drawings\plan.dgn below it, so Site A fills the gap.
    ASSERT_EQ(tlFile_findByCompactedPath(path, path), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(path), "C:\\Projects\\Site A\\Drawings\\plan.dgn");

    TChar out[256] = u"unchanged";
    std::u16string absolute = p("C:/Projects/.../Notes/plan.dgn");
    ASSERT_EQ(tlFile_findByCompactedPath(out, absolute.c_str()), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), (dir / "C:/Projects/Site B/Notes").string() + "/plan.dgn");
    // The dots may also shorten the file name: "pl...n.dgn" fits plan.dgn, with "a" as the part
    // left out.
    std::u16string shortName = p("C:/Projects/Site A/Drawings/pl...n.dgn");
    ASSERT_EQ(tlFile_findByCompactedPath(out, shortName.c_str()), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), (dir / "C:/Projects/Site A/Drawings/plan.dgn").string());

    TChar kept[256] = u"unchanged";
    EXPECT_EQ(tlFile_findByCompactedPath(kept, u"Projects\\...\\plan.dgn"), TLLIB_ERROR);  // no device
    // Unlike tlFile_find above, this lookup respects letter case, so PLAN.dgn does not match
    // plan.dgn.
    EXPECT_EQ(tlFile_findByCompactedPath(kept, u"C:\\Projects\\...\\Drawings\\PLAN.dgn"), TLLIB_ERROR);
    EXPECT_EQ(tlFile_findByCompactedPath(kept, u"\\\\noserver\\share\\...\\plan.dgn"), TLLIB_ERROR);
    // None of the failed calls has touched the output buffer.
    EXPECT_EQ(utf8(kept), "unchanged");
}

TEST(tlFileRecords, HighestNumberAndOldestBackup)
{
    findfileinfo recs[] = {record(u"table_9.dict", 2024, 1, 1, 0, 0, 0), record(u"table_10.dict", 2024, 1, 1, 0, 0, 0),
                           record(u"table_2.dict", 2024, 1, 1, 0, 0, 0)};
    // Numbers are compared by value: 10 beats 9, although "table_10" sorts before "table_9" as
    // text. The folder in the pattern plays no part, since records hold bare names.
    EXPECT_EQ(tlFile_findHighestNumberFileInfo(recs, u"C:\\db\\table_*.dict", 3), &recs[1]);
    // The same records in another order: the result points into the array passed in and does not
    // depend on position.
    findfileinfo reversed[] = {recs[1], recs[0], recs[2]};
    EXPECT_EQ(tlFile_findHighestNumberFileInfo(reversed, u"table_*.dict", 3), &reversed[0]);
    findfileinfo noDigits[] = {record(u"table_x.dict", 2024, 1, 1, 0, 0, 0), recs[0]};
    // A name without digits where the pattern has its "*" loses to one with a number.
    EXPECT_EQ(tlFile_findHighestNumberFileInfo(noDigits, u"table_*.dict", 2), &noDigits[1]);
    EXPECT_EQ(tlFile_findHighestNumberFileInfo(nullptr, u"table_*", 3), nullptr);

    findfileinfo backups[] = {record(u"b1", 2024, 3, 5, 10, 0, 0), record(u"b2", 2023, 12, 31, 23, 59, 59),
                              record(u"b3", 2023, 12, 31, 8, 30, 0), record(u"b4", 2023, 12, 31, 8, 30, 0)};
    // b2, b3 and b4 share a date, so the time decides; b3 and b4 are equal and the earlier entry
    // wins.
    EXPECT_EQ(tlFile_findOldestFileInfo(backups, 4), &backups[2]);
    // Only the first two records count now. b2 is older than b1 despite its higher month and day,
    // because the year weighs most.
    EXPECT_EQ(tlFile_findOldestFileInfo(backups, 2), &backups[1]);
    EXPECT_EQ(tlFile_findOldestFileInfo(nullptr, 2), nullptr);
}

TEST_F(TlFileTest, RelativePathsByVariable)
{
    write("std/cells/lib.cel", "");
    write("proj/lib.cel", "");
    // The list mixes a folder that does not exist, one without a closing slash and one with it.
    define(u"SEARCH",
           (dir / "nothere").string() + "/;" + (dir / "std").string() + ";" + (dir / "std/cells").string() + "/");
    TChar rel[256], folder[256];
    std::u16string full = p("std/cells/lib.cel");
    // The file lies below both std and std/cells. The later entry wins here and gives "lib.cel"
    // instead of "cells/lib.cel".
    ASSERT_EQ(tlFile_findRelativePathByVariable(rel, folder, full.c_str(), u"SEARCH", true), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(rel), "lib.cel");
    EXPECT_EQ(utf8(folder), (dir / "std/cells").string() + "/");
    std::u16string elsewhere = p("proj/lib.cel");
    EXPECT_EQ(tlFile_findRelativePathByVariable(rel, folder, elsewhere.c_str(), u"SEARCH", true), TLLIB_ERROR);
    // When no folder of the list contains the file, the call fails but still hands back the full
    // path.
    EXPECT_EQ(utf8(rel), utf8(elsewhere));
    EXPECT_EQ(tlFile_findRelativePathByVariable(rel, nullptr, full.c_str(), u"UNSET", false), TLLIB_ERROR);

    TChar resolved[256];
    // The opposite direction: the relative path is tried behind the folders of the list. nothere
    // has no such file, std has cells/lib.cel. The folder comes back as written in the variable,
    // without a slash.
    ASSERT_EQ(tlFile_resolveRelativePathByVariable(resolved, folder, u"cells/lib.cel", u"SEARCH"), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(resolved), (dir / "std/cells/lib.cel").string());
    EXPECT_EQ(utf8(folder), (dir / "std").string());
    EXPECT_EQ(tlFile_resolveRelativePathByVariable(resolved, nullptr, u"missing.cel", u"SEARCH"), TLLIB_ERROR);
    // Worked out on the text alone, as C:\a\b need not exist: ".." removes b, then x\y.cel is
    // appended.
    ASSERT_EQ(tlFile_resolveRelativePath(resolved, 256, u"..\\x\\y.cel", u"C:\\a\\b"), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(resolved), "C:\\a\\x\\y.cel");

    TChar shortest[256];
    define(u"CELLS", (dir / "std/cells").string());
    ASSERT_EQ(tlFile_getShortestPath(shortest, full.c_str(), u"$(CELLS)"), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(shortest), "lib.cel");
    // As above, failure leaves the unshortened path in the output.
    EXPECT_EQ(tlFile_getShortestPath(shortest, elsewhere.c_str(), u"$(CELLS)"), TLLIB_ERROR);
    EXPECT_EQ(utf8(shortest), utf8(elsewhere));
}
