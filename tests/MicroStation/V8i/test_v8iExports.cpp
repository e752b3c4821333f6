// The V8i configuration's own exports: narrow names of dimension styles and
// coordinate systems, the level-library model, wide list cells made narrow,
// clip lists as shapes; and what the plug-in and its libraries export.
#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DimensionStyle.h"
#include "mdlClipList.h"
#include "mdlElmdscr.h"
#include "mdlGeoCoord.h"
#include "mdlGeoCoordDriver.h"
#include "mdlLinear.h"
#include "mdlModelRef.h"
#include "mdlTextStyle.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msValueDescr.h"
#include "testSupport.h"
#include "tlDgnFile.h"
#include "v8iExports.h"

namespace {

// Runs the V8i exports against a small design file and inspects the built libraries themselves.
// The fixture loads three models in which one names a level library and another has a coordinate
// system, so that each lookup has a model that succeeds and one that does not. Working references
// made by modelNamed are collected and freed in TearDown. The list tests build their rows by hand,
// and the last test reads the ELF tables of the plug-in and its two libraries.
struct V8iModel : ::testing::Test
{
    void SetUp() override
    {
        dgnhost_resetActiveModel();
        // "Default" names "Levels" as its level library and has no coordinate system; "Mapped" has
        // a coordinate system and no level library. The tests below rely on both gaps.
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "model 0 \"Default\" p.levellibrary=\"Levels\"\n"
                                         "model 1 \"Levels\"\n"
                                         "model 2 \"Mapped\" p.gcsname=\"UTM83-10 - NAD83 UTM zone 10N\"\n"
                                         "end\n",
                                         nullptr),
                  SUCCESS);
        model = mdlModelRef_getActive();
    }
    void TearDown() override
    {
        // The working references point into the loaded file, so they are freed before the active
        // model is reset.
        for (DgnModelRef* ref : working)
            mdlModelRef_freeWorking(ref);
        dgnhost_resetActiveModel();
    }
    // Every call makes a new working reference, even for a name asked for before. The fixture owns
    // it, so callers must not free it.
    DgnModelRef* modelNamed(const char16_t* name)
    {
        DgnModelRef* ref = nullptr;
        EXPECT_EQ(mdlModelRef_createWorkingByName(&ref, mdlModelRef_getDgnFile(model), name, false, false), SUCCESS);
        working.push_back(ref);
        return ref;
    }
    DgnModelRef* model = nullptr;
    std::vector<DgnModelRef*> working;
};

TEST_F(V8iModel, ProjectionNameIsTheCoordinateSystemsDisplayNameAndAnErrorWithoutOne)
{
    // The known text shows whether a failing call has touched the buffer.
    char name[TLDGNFILE_PROJECTION_NAME_SIZE] = "unchanged";
    EXPECT_EQ(msapiDgnFile_getProjectionName(name, model, 0), 0x8000);
    EXPECT_STREQ(name, "unchanged");
    EXPECT_EQ(msapiDgnFile_getProjectionName(nullptr, modelNamed(u"Mapped"), 0), 0x8000);
    EXPECT_EQ(msapiDgnFile_getProjectionName(name, modelNamed(u"Mapped"), 1), 0);
    EXPECT_STREQ(name, "UTM83-10 - NAD83 UTM zone 10N");

    // Set by a test, in narrow text (UTF-8), at most 255 characters.
    ASSERT_EQ(dgnhost_setGeoCoordName(model, u"Lambert \u00c9tendu"), SUCCESS);
    EXPECT_EQ(msapiDgnFile_getProjectionName(name, model, 0), 0);
    // The text comes out as UTF-8, so the one letter É takes the two bytes C3 89.
    EXPECT_STREQ(name, "Lambert \xc3\x89tendu");
    ASSERT_EQ(dgnhost_setGeoCoordName(model, std::u16string(300, u'g').c_str()), SUCCESS);
    EXPECT_EQ(msapiDgnFile_getProjectionName(name, model, 0), 0);
    // Of the 300 letters 255 are kept, which leaves room for the terminating zero in 256 bytes.
    EXPECT_EQ(std::string(name), std::string(255, 'g'));

    // The utility library's projection name goes through it.
    TChar wideName[256] = u"";
    EXPECT_EQ(tlDgnFile_getProjectionName(wideName, modelNamed(u"Mapped"), false), 0);
    EXPECT_EQ(std::u16string(wideName), u"UTM83-10 - NAD83 UTM zone 10N");
    // A null name takes the coordinate system away again, and the wide function must pass on the
    // same error as the narrow one.
    ASSERT_EQ(dgnhost_setGeoCoordName(model, nullptr), SUCCESS);
    EXPECT_EQ(tlDgnFile_getProjectionName(wideName, model, false), 0x8000);
}

TEST_F(V8iModel, LevelTableModelIsTheLevelLibrarysModelElseTheModelItself)
{
    DgnModelRef* levels = tlLevel_getLevelTableModelRef(model);
    ASSERT_NE(levels, model);
    // Two references to one model are different pointers, so the models behind them are compared.
    EXPECT_EQ(mdlModelRef_getDgnModel(levels), mdlModelRef_getDgnModel(modelNamed(u"Levels")));
    DgnModelRef* mapped = modelNamed(u"Mapped");
    // Without a level library the caller gets back the reference it passed in, not a new one.
    EXPECT_EQ(tlLevel_getLevelTableModelRef(mapped), mapped);
    EXPECT_EQ(tlLevel_getLevelTableModelRef(nullptr), nullptr);
}

TEST_F(V8iModel, DimensionStyleNameIsNarrowAndItsTextStyleIsSet)
{
    DimensionStyle made(u"Stra\u00dfe");
    char name[V8I_NAME_SIZE] = "";
    EXPECT_EQ(tlDimStyle_getName(name, &made), 0);
    // The literal is split so that the "e" is not read as a further hex digit of the escape.
    EXPECT_STREQ(name, "Stra\xc3\x9f"
                       "e");
    EXPECT_EQ(tlDimStyle_getName(nullptr, &made), 0x8000);
    EXPECT_EQ(tlDimStyle_getName(name, nullptr), 0x8000);

    DgnTextStyle* text = mdlTextStyle_create(u"Notes");
    ASSERT_EQ(mdlTextStyle_setProperty(text, "height", u"250"), SUCCESS);
    EXPECT_EQ(tlDimStyle_setTextStyleProp(&made, text, DIMSTYLE_PROP_Text_TextStyle_TEXTSTYLE), 0);
    // Starts as a style without a name, so the name and height read back can only have come from
    // the dimension style.
    DgnTextStyle* read = mdlTextStyle_create(nullptr);
    ASSERT_EQ(made.GetTextStyleProp(*read, DIMSTYLE_PROP_Text_TextStyle_TEXTSTYLE), SUCCESS);
    EXPECT_EQ(std::u16string(mdlTextStyle_getName(read)), u"Notes");
    // The height shows that the style's properties are carried along and not just its name.
    EXPECT_EQ(std::u16string(mdlTextStyle_getProperty(read, "height")), u"250");
    // The host's status for a property of another kind; no style at all.
    EXPECT_EQ(tlDimStyle_setTextStyleProp(&made, text, DIMSTYLE_PROP_General_DimStyleName_MSWCHAR), 0x8000);
    EXPECT_EQ(tlDimStyle_setTextStyleProp(nullptr, text, DIMSTYLE_PROP_Text_TextStyle_TEXTSTYLE), 0x8000);
    mdlTextStyle_free(read);
    mdlTextStyle_free(text);
}

// ---- list cells ---------------------------------------------------------------------

struct Cell
{
    std::string kind;  // "wide", "narrow", "number", "empty"
    std::string text;
};

// The kind comes from the value's format and not from its text, so an empty string still counts as
// wide or narrow. That is how the row holding an empty string can be seen to be converted.
Cell cellOf(ListModel* list, int row, int column)
{
    MSValueDescr value;
    mdlListCell_getValue(mdlListRow_getCellAtIndex(mdlListModel_getRowAtIndex(list, row), column), value);
    if (value.GetFormatType() == VALUEFMT_WString)
        return {"wide", testSupport::utf8(value.GetWString())};
    if (value.GetFormatType() == VALUEFMT_String)
        return {"narrow", value.GetString()};
    if (value.IsNumeric())
        return {"number", std::to_string(value.GetLong())};
    return {"empty", ""};
}

// Both cells are filled before the row joins the list. A default-made value leaves its cell empty.
void addRow(ListModel* list, const MSValueDescr& first, const MSValueDescr& second)
{
    ListRow* row = mdlListRow_create(list);
    mdlListCell_setValue(mdlListRow_getCellAtIndex(row, 0), first, false);
    mdlListCell_setValue(mdlListRow_getCellAtIndex(row, 1), second, false);
    mdlListModel_addRow(list, row);
}

TEST(V8iListModel, WideCharToMonoConvertsTheColumnsWideCellsOfTheRowsAndLeavesTheOthers)
{
    struct Case
    {
        int firstRow, endRow;
        std::vector<std::string> column0;  // kind of rows 0 to 3 afterwards
    };
    // The end row counts only above the row count: -1 and 2 both mean every row.
    const Case cases[] = {{0, -1, {"narrow", "narrow", "number", "narrow"}},
                          {0, 2, {"narrow", "narrow", "number", "narrow"}},
                          {2, -1, {"wide", "wide", "number", "narrow"}}};
    for (const Case& c : cases) {
        // The conversion changes the cells in place, so each case needs a list of its own.
        ListModel* list = mdlListModel_create(2);
        addRow(list, MSValueDescr(u"Stra\u00dfe"), MSValueDescr(u"kept"));
        // 600 letters of two bytes each need 1200 bytes as UTF-8, well over the limit checked
        // below.
        addRow(list, MSValueDescr(std::u16string(600, u'\u00e9').c_str()), MSValueDescr(7));
        addRow(list, MSValueDescr(42), MSValueDescr(u"kept"));
        addRow(list, MSValueDescr(u""), MSValueDescr());
        EXPECT_EQ(tlListModel_wideCharToMono(list, 0, c.firstRow, c.endRow), 0);
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(cellOf(list, row, 0).kind, c.column0[static_cast<size_t>(row)])
                << "rows " << c.firstRow << " to " << c.endRow << ", row " << row;
        // When the conversion starts at row 2, the first two rows stay wide and uncut, so these
        // texts hold for the cases from row 0 alone.
        if (c.firstRow == 0) {
            EXPECT_EQ(cellOf(list, 0, 0).text, "Stra\xc3\x9f"
                                               "e");
            // 511 bytes at most, never half a character: 255 two-byte letters.
            std::string cut;
            for (int i = 0; i < 255; ++i)
                cut += "\xc3\xa9";
            EXPECT_EQ(cellOf(list, 1, 0).text, cut);
            EXPECT_EQ(cellOf(list, 3, 0).text, "");
        }
        // A number is neither converted nor cleared, though its row lies in the range in every
        // case.
        EXPECT_EQ(cellOf(list, 2, 0).text, "42");
        // The other column is untouched.
        EXPECT_EQ(cellOf(list, 0, 1).kind, "wide");
        EXPECT_EQ(cellOf(list, 0, 1).text, "kept");
        EXPECT_EQ(cellOf(list, 1, 1).kind, "number");
        mdlListModel_destroy(list, true);
    }
    EXPECT_EQ(tlListModel_wideCharToMono(nullptr, 0, 0, -1), 0x8000);
}

// ---- clip lists ---------------------------------------------------------------------

std::vector<DPoint3d> shapePoints(const MSElementDescr* shape)
{
    // The count goes in as the room in the array and comes back as the number of points, so at
    // most 16 points can be compared.
    DPoint3d points[16];
    int count = 16;
    if (mdlLinear_extract(points, &count, &shape->el, nullptr) != SUCCESS)
        return {};
    return std::vector<DPoint3d>(points, points + count);
}

// Coordinates are cut to whole numbers, which loses nothing for the values used here. Each point
// is followed by a space, so the expected strings end with one.
std::string text(const std::vector<DPoint3d>& points)
{
    std::string out;
    for (const DPoint3d& p : points)
        out += std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + "," + std::to_string(int(p.z)) + " ";
    return out;
}

TEST_F(V8iModel, ClipListOfARangeAndAPolygonGivesTwoShapesTheFirstOfFivePointsAtZZero)
{
    ClipListRecord* clips = nullptr;
    DPoint2d low = {1, 2}, high = {11, 7};
    mdlClipList_appendRange(&clips, &low, &high);
    mdlClipList_appendKind(&clips, 7);  // unknown: passed over
    // Four corners are given without repeating the first; the shape made from them must close
    // itself with a fifth point.
    DPoint2d square[4] = {{20, 20}, {30, 20}, {30, 30}, {20, 30}};
    mdlClipList_appendPolygon(&clips, square, 4);

    // Not a real descriptor: the value is there to show that the function overwrites the pointer
    // without reading it.
    MSElementDescr* shapes = reinterpret_cast<MSElementDescr*>(1);
    EXPECT_EQ(tlClip_toElement(&shapes, clips), 0);
    ASSERT_NE(shapes, nullptr);
    ASSERT_NE(shapes->h.next, nullptr);
    // Three records went in and two shapes come out, because the record of unknown kind adds
    // nothing to the chain.
    EXPECT_EQ(shapes->h.next->h.next, nullptr);
    EXPECT_EQ(shapes->el.ehdr.type, ELMTYPE_Shape);
    // The corners run from the low point along x first: (1,2), (11,2), (11,7), (1,7), and back to
    // (1,2). The 2D input gets a z of 0.
    EXPECT_EQ(text(shapePoints(shapes)), "1,2,0 11,2,0 11,7,0 1,7,0 1,2,0 ");
    EXPECT_EQ(shapes->h.next->el.ehdr.type, ELMTYPE_Shape);
    EXPECT_EQ(text(shapePoints(shapes->h.next)), "20,20,0 30,20,0 30,30,0 20,30,0 20,20,0 ");
    mdlElmdscr_freeAll(&shapes);

    // Nothing made: an error, and the out descriptor null.
    ClipListRecord* unknown = nullptr;
    mdlClipList_appendKind(&unknown, 3);
    shapes = reinterpret_cast<MSElementDescr*>(1);
    EXPECT_EQ(tlClip_toElement(&shapes, unknown), 0x8000);
    EXPECT_EQ(shapes, nullptr);
    // A null clip list and a null place for the result are errors too, the latter even with clips
    // that can be converted.
    EXPECT_EQ(tlClip_toElement(&shapes, nullptr), 0x8000);
    EXPECT_EQ(tlClip_toElement(nullptr, clips), 0x8000);
    mdlClipList_free(&unknown);
    mdlClipList_free(&clips);
    EXPECT_EQ(clips, nullptr);
}

// ---- what the libraries are and export ----------------------------------------------

// The names of an ELF shared object's dynamic symbols (defined ones only)
// and of the libraries it needs.
struct DynamicSection
{
    std::vector<std::string> defined;
    std::vector<std::string> needed;
};

// Walks the section headers and takes names from two kinds of section: the dynamic symbol table
// and the dynamic entries. The path must name a 64-bit ELF file that still has its section
// headers.
DynamicSection readDynamic(const std::string& path)
{
    DynamicSection out;
    std::string bytes = testSupport::readFile(path);
    // A file too short to hold the header gives an empty result, which the callers notice by
    // checking that some symbol is defined.
    if (bytes.size() < sizeof(Elf64_Ehdr))
        return out;
    auto* header = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
    auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        const Elf64_Shdr& s = sections[i];
        // For both kinds of section read here, sh_link is the index of the section holding their
        // strings. For other sections the pointer is not used.
        const char* strings = bytes.data() + sections[s.sh_link].sh_offset;
        if (s.sh_type == SHT_DYNSYM) {
            auto* symbols = reinterpret_cast<const Elf64_Sym*>(bytes.data() + s.sh_offset);
            // A symbol without a section is one the library imports, so it is left out.
            for (size_t k = 0; k < s.sh_size / sizeof(Elf64_Sym); ++k)
                if (symbols[k].st_shndx != SHN_UNDEF)
                    out.defined.emplace_back(strings + symbols[k].st_name);
        } else if (s.sh_type == SHT_DYNAMIC) {
            auto* entries = reinterpret_cast<const Elf64_Dyn*>(bytes.data() + s.sh_offset);
            // Of the dynamic entries just those naming a needed library are kept; their value is
            // an offset into the string section.
            for (size_t k = 0; k < s.sh_size / sizeof(Elf64_Dyn); ++k)
                if (entries[k].d_tag == DT_NEEDED)
                    out.needed.emplace_back(strings + entries[k].d_un.d_val);
        }
    }
    return out;
}

// True when a defined symbol is the function of that name (its C++ name
// carries the name after its length).
bool exports(const DynamicSection& d, const std::string& function)
{
    // A C++ name starts with _Z, the length and the name, as in _Z16tlClip_toElement, followed by
    // the parameter types. Comparing the start is therefore enough, and the length keeps a longer
    // name from matching. A function with C linkage matches by its plain name.
    std::string mangled = "_Z" + std::to_string(function.size()) + function;
    for (const std::string& s : d.defined)
        if (s == function || s.rfind(mangled, 0) == 0)
            return true;
    return false;
}

TEST(V8iLibraries, ThePlugInLinksBothLibrariesAsSharedObjectsAndExportsTheV8iFunctions)
{
    DynamicSection plugin = readDynamic(PLUGIN_PATH);
    // An unreadable plug-in gives empty lists, so the test stops here instead of reporting every
    // function as not exported.
    ASSERT_FALSE(plugin.defined.empty());
    // Compares whole library names as recorded for the loader, so a library linked in statically
    // would not be found.
    auto needs = [&](const std::string& library) {
        return std::find(plugin.needed.begin(), plugin.needed.end(), library) != plugin.needed.end();
    };
    EXPECT_TRUE(needs("libKelvraLib.so"));
    EXPECT_TRUE(needs("libTrelvamondLib.so"));
    for (const char* function : {"tlDimStyle_getName", "tlDimStyle_setTextStyleProp", "tlLevel_getLevelTableModelRef",
                                 "tlListModel_wideCharToMono", "tlClip_toElement", "msapiDgnFile_getProjectionName",
                                 "tlDim_getFont", "tlImage_getMSBytesPerRow", "tlDialog_drawImageInWindow"})
        EXPECT_TRUE(exports(plugin, function)) << function;

    // The libraries export their own functions.
    std::filesystem::path build = std::filesystem::path(PLUGIN_PATH).parent_path().parent_path().parent_path();
    // The plug-in lies two folders below the build folder, so the third parent step reaches it,
    // and each library is expected in its own folder there.
    DynamicSection kelvra = readDynamic((build / "KelvraLib" / "libKelvraLib.so").string());
    EXPECT_TRUE(exports(kelvra, "kvMisc_getWindowsVersion"));
    DynamicSection trelvamond = readDynamic((build / "TrelvamondLib" / "libTrelvamondLib.so").string());
    // No particular function is asked for here; the check also fails when the library cannot be
    // read.
    EXPECT_FALSE(trelvamond.defined.empty());
}

}  // namespace
