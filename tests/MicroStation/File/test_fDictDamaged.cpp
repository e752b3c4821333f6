// Feature dictionaries that other programs or a damaged disk wrote: each is
// refused with the loader's message (or read as far as it is sound), and
// neither the loaded tables nor the file on disk change. The inputs in
// damaged/ are the smallest files that once made the loader read past its
// data or run out of memory.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "dlmSystemDriver.h"
#include "fDict.h"
#include "feature.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlSystemTask.h"
#include "mdlSystemTaskDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "testSupport.h"

namespace fs = std::filesystem;

namespace {
const std::string DAMAGED = std::string(TEST_SOURCE_DIR) + "/damaged/";
const std::string BANNER = "Trelvamond : Version 4.00.16   (English)";

std::string lastBox()
{
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    return box ? testSupport::utf8(box->text.c_str()) : std::string();
}

std::string raw32(int32_t value)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[size_t(i)] = char(uint32_t(value) >> (8 * i));
    return out;
}

// Names and ids of the tree in pre-order ("name=id" separated by blanks).
std::string outline(const TLLIB_SYMBOLOGYFEATURE* first)
{
    std::string text;
    for (const TLLIB_SYMBOLOGYFEATURE* e = first; e; e = e->next) {
        text += std::string(text.empty() ? "" : " ") + e->settings.name + "=" + std::to_string(e->id);
        if (e->firstChild)
            text += " (" + outline(e->firstChild) + ")";
    }
    return text;
}

class DamagedDictTest : public ::testing::Test
{
protected:
    testSupport::TempDir dir{"dict"};
    TLLIB_SYMBOLOGYFEATURE* target = nullptr;
    std::string loadedBefore;
    fs::path file;

    void SetUp() override
    {
        std::memset(&gSettings, 0, sizeof(gSettings));
        gSettings.bGraphicsMode = 1;
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        // A table already loaded, which a refused file must leave alone.
        target = featureTable_createList(u"Loaded");
        TLLIB_SYMBOLOGYDIALOG body;
        std::memset(&body, 0, sizeof(body));
        std::strcpy(body.name, "Existing");
        body.featureType = FEATURE_TYPE_LINEAR;
        feature_addNewUnderFeature(target, &body, target, 0);
        featureTable_addListIds(target);
        loadedBefore = outline(target);
        file = dir / "Damaged.dict";
    }
    void TearDown() override
    {
        featureTable_destroyList(&target);
        std::memset(&gSettings, 0, sizeof(gSettings));
    }
    void write(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    // Loads the file into the target; the file and its folder are as they
    // were afterwards.
    int load()
    {
        std::string bytes = testSupport::readFile(file);
        bool partial = false;
        int status = fDict_loadDictionaryEx(target, 0, file.u16string().c_str(), 0, 0, 0, &partial);
        EXPECT_EQ(bytes, testSupport::readFile(file));
        EXPECT_EQ(1, std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
        return status;
    }
    std::string corruptMessage() const
    {
        return "WARNING: File\n'" + file.string() + "'\nappears to be corrupt. It contains less data than expected.";
    }
};

// ---- Match_Types ending in blanks ----------------------------------------------------------

TEST_F(DamagedDictTest, MatchTypesEndingInBlanksLoadTheTypesBeforeThem)
{
    write(testSupport::readFile(DAMAGED + "matchTypesBlanks.dict"));
    EXPECT_EQ(0, load());
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    // Pasted with the row's own id.
    ASSERT_EQ("Loaded=0 (Existing=1 Kerb=1)", outline(target));
    const TLLIB_SYMBOLOGYDIALOG& kerb = target->firstChild->next->settings;
    std::vector<int> types;
    for (int t = 0; t < FEATURE_ELMTYPE_COUNT; ++t)
        if (kerb.elmTypeMask[t])
            types.push_back(t);
    // Shape (6) is not a type this linear feature stands for.
    EXPECT_EQ((std::vector<int>{3, 4, 16}), types);
}

// ---- format 4: no columns for the rows promised -------------------------------------------

TEST_F(DamagedDictTest, RowsWithoutColumnsAreACorruptFile)
{
    const std::string fixture = testSupport::readFile(DAMAGED + "zeroColumns.dict");
    const size_t counts = fixture.size() - 8;
    ASSERT_EQ(raw32(0) + raw32(INT32_MAX), fixture.substr(counts));
    // Few rows first: a loader that added a feature per promised row stops
    // the test here rather than filling the memory with the last case.
    for (int32_t rows : {1, 1000, INT32_MAX})
        for (int32_t columns : {0, -1, -14, INT32_MIN}) {
            SCOPED_TRACE(std::to_string(rows) + " rows of " + std::to_string(columns) + " columns");
            dgnhost_clearMessageBoxes();
            write(fixture.substr(0, counts) + raw32(columns) + raw32(rows));
            ASSERT_EQ(TLLIB_ERROR, load());
            EXPECT_EQ(corruptMessage(), lastBox());
            EXPECT_EQ(loadedBefore, outline(target));
        }
    // Without rows the same header is an empty table, as before.
    dgnhost_clearMessageBoxes();
    write(fixture.substr(0, counts) + raw32(0) + raw32(0));
    EXPECT_EQ(0, load());
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    EXPECT_EQ(loadedBefore, outline(target));
}

// ---- formats 2 and 3: text fields without their terminator --------------------------------

// Every text field of a stored settings body, each with its whole size.
std::vector<std::span<char>> textFieldsOf(TLLIB_SYMBOLOGYDIALOG& s)
{
    ELEMENT_SYMBOLOGY& y = s.symbology;
    return {s.name,
            s.description,
            s.keyin,
            s.placeKeyin,
            s.levelRange,
            s.colourRange,
            s.weightRange,
            s.lineStyleRange,
            s.cellScaleXRange,
            s.cellScaleYRange,
            s.cellScaleZRange,
            s.fontRange,
            s.textWidthRange,
            s.textHeightRange,
            s.textStyleRange,
            s.dimStyleRange,
            s.cellSelectorFile,
            s.textFavourite,
            s.postPlaceText,
            s.resetText,
            y.levelName,
            y.lineStyle,
            y.elmTypeName,
            y.cellName,
            y.cellLibrary,
            y.cellDataFields,
            y.fontName,
            y.textStyle,
            y.textString,
            y.dimStyle,
            y.dimExtLineStyle,
            y.dimTermStyle,
            y.dimArrow.symbolCell,
            y.dimStroke.symbolCell,
            y.dimOrigin.symbolCell,
            y.dimDot.symbolCell,
            y.dimNote.symbolCell,
            y.dimFont,
            y.patternCell,
            y.hatchStyle,
            y.modelName,
            y.tagSets,
            y.tagDefinitions,
            y.tagMacro,
            y.tagFeature,
            y.tagValues,
            y.tagSymbology,
            y.itemProperties};
}

// A format-3 dictionary of raw records, as the older writers stored them:
// each record's first recordSize bytes.
std::string rawDictionary(const std::vector<TLLIB_SYMBOLOGYFEATURE>& records,
                          size_t recordSize = sizeof(TLLIB_SYMBOLOGYFEATURE))
{
    std::string text =
        "Trelvamond V3 " + BANNER + ";1\n0\n" + raw32(int32_t(recordSize)) + raw32(int32_t(records.size()));
    for (const TLLIB_SYMBOLOGYFEATURE& record : records)
        text.append(reinterpret_cast<const char*>(&record), recordSize);
    return text;
}

TLLIB_SYMBOLOGYFEATURE storedRecord(const char* name)
{
    TLLIB_SYMBOLOGYFEATURE record;
    std::memset(&record, 0, sizeof(record));
    std::strcpy(record.settings.name, name);
    std::strcpy(record.settings.keyin, "co=7;\n");
    record.settings.featureType = FEATURE_TYPE_LINEAR;
    record.settings.keyinOrder = -1;
    return record;
}

std::string unknownFormatMessage()
{
    return "WARNING: Unknown file format for Trelvamond v3 file revision v27312. This file can not be loaded.\n"
           "Please contact support@kelvra-software.example for assistance.";
}

TEST_F(DamagedDictTest, RawRecordWithoutTerminatorsIsAnUnknownFormat)
{
    write(testSupport::readFile(DAMAGED + "unterminatedRecord.dict"));
    EXPECT_EQ(TLLIB_ERROR, load());
    EXPECT_EQ(unknownFormatMessage(), lastBox());
    EXPECT_EQ(loadedBefore, outline(target));
}

TEST_F(DamagedDictTest, EachTextFieldOfARawRecordMustEndInItsField)
{
    // The sound records load.
    write(rawDictionary({storedRecord("First"), storedRecord("Second")}));
    ASSERT_EQ(0, load());
    ASSERT_EQ(0, dgnhost_messageBoxCount());
    EXPECT_EQ("Loaded=0 (Existing=1 First=1 Second=2)", outline(target));
    featureTable_destroyList(&target);
    SetUp();

    // One field filled to its end in the second record refuses the file.
    TLLIB_SYMBOLOGYFEATURE probe = storedRecord("Second");
    const size_t fields = textFieldsOf(probe.settings).size();
    for (size_t i = 0; i < fields; ++i) {
        TLLIB_SYMBOLOGYFEATURE damaged = storedRecord("Second");
        std::span<char> field = textFieldsOf(damaged.settings)[i];
        std::memset(field.data(), 'x', field.size());
        SCOPED_TRACE("field at " + std::to_string(field.data() - reinterpret_cast<char*>(&damaged)));
        dgnhost_clearMessageBoxes();
        write(rawDictionary({storedRecord("First"), damaged}));
        EXPECT_EQ(TLLIB_ERROR, load());
        EXPECT_EQ(unknownFormatMessage(), lastBox());
        EXPECT_EQ(loadedBefore, outline(target));

        // The same text one byte shorter is sound.
        field.back() = 0;
        dgnhost_clearMessageBoxes();
        write(rawDictionary({damaged}));
        EXPECT_EQ(0, load());
        EXPECT_EQ(0, dgnhost_messageBoxCount());
        featureTable_destroyList(&target);
        SetUp();
    }
}

TEST_F(DamagedDictTest, RecordsOfTheOlderSizesAreReadIntoZeroedRecords)
{
    // The stored bytes fill the start of the record; what lies beyond them
    // (the flags and the parent id among it) is 0, so both land at the top.
    for (size_t size : {1968u, 1976u, 2232u}) {
        SCOPED_TRACE(size);
        TLLIB_SYMBOLOGYFEATURE second = storedRecord("Second");
        second.flags = FEATURE_FLAG_GROUP;
        second.parentId = 7;
        write(rawDictionary({storedRecord("First"), second}, size));
        ASSERT_EQ(0, load());
        ASSERT_EQ(1, dgnhost_messageBoxCount());
        EXPECT_EQ("Importing Trelvamond v3 dictionary file. This file will be converted to v4 when re-exported.",
                  lastBox());
        EXPECT_EQ(MSGBOX_INFO, dgnhost_getMessageBox(-1)->boxId);
        EXPECT_EQ("Loaded=0 (Existing=1 First=1 Second=2)", outline(target));
        EXPECT_EQ(0u, target->firstChild->next->next->flags);
        featureTable_destroyList(&target);
        SetUp();
    }
    // A size of no known layout is still refused.
    write(rawDictionary({storedRecord("First")}, 2000));
    EXPECT_EQ(TLLIB_ERROR, load());
    EXPECT_EQ("WARNING: Unknown file format for Trelvamond v3 file revision v2000. This file can not be loaded.\n"
              "Please contact support@kelvra-software.example for assistance.",
              lastBox());
    EXPECT_EQ(loadedBefore, outline(target));
}

TEST_F(DamagedDictTest, ColumnArraysThatCannotBeMadeAreACriticalError)
{
    // 1000 columns and no rows: the first column array is 1000 pointers.
    std::string header = "Trelvamond V4 " + BANNER + ";1\n0\n";
    write(header + raw32(1000) + raw32(0));
    dgnhost_setProcessEndIntercepted(true);
    dgnhost_resetTasks();
    dgnhost_failAllocationsOfSize(1000 * sizeof(WChar*));
    EXPECT_EQ(TLLIB_ERROR, load());
    dgnhost_failAllocationsOfSize(0);
    int status = 0;
    EXPECT_TRUE(dgnhost_processEndRequested(&status));
    EXPECT_EQ(1, status);
    EXPECT_EQ("Out of memory", lastBox());
    EXPECT_EQ(loadedBefore, outline(target));
    dgnhost_resetTasks();
    dgnhost_setProcessEndIntercepted(false);
}
}  // namespace
