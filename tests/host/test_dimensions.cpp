// The stand-in's dimension styles and dimension elements: the active style as
// the file's settings, look-ups in the model and the DGN libraries, style
// lists, text-style and units properties, dimension parameters, segments and
// texts, overrides, new dimensions from the active style; elements by id
// and bit-mask linkage removal.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "DimensionStyle.h"
#include "mdlAssoc.h"
#include "mdlBitMask.h"
#include "mdlDim.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "mdlText.h"
#include "mdlTextStyle.h"
#include "msCfgVar.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "testSupport.h"

namespace {

using testSupport::utf8;

// Exercises dimension styles and dimension elements on a small design held as text, which the
// fixture loads afresh for each test. Expected ids, colours and lengths can be traced back to this
// text. Styles are first read, changed, saved and looked up on their own, then applied to
// elements, where differences from the named style are kept as overrides. Elements are edited in
// place in byte buffers or built as descriptors, which the tests must free.
const char* const DESIGN =
    "dgnhost design file 1\n"
    "file kind=design p.dimsettings=\"Standard\" p.dimsettings.Text_Justification_INTEGER=\"2\"\n"
    "model 0 \"Default\" type=design 3d=1\n"
    "font 3 \"Arial\" type=\"3\"\n"
    "textstyle 5 \"Road Text\" font=\"3\" height=\"2\"\n"
    "dimstyle 1 \"Standard\" General_Font_FONT=\"3\" Text_Height_DISTANCE=\"2.5\"\n"
    "dimstyle 2 \"metric\" General_Color_COLOR=\"4\" General_OverrideColor_BOOLINT=\"1\" "
    "General_Weight_WEIGHT=\"2\" General_OverrideWeight_BOOLINT=\"1\" "
    "Placement_Level_LEVEL=\"64\" Placement_OverrideLevel_BOOLINT=\"1\"\n"
    "el 1 type=dim id=11 style=1 tool=1 font=3 pts=0,0,0;5000,0,0;9000,0,0\n"
    "el 2 type=line id=12 start=0,0,0 end=1000,0,0\n"
    "end\n";

// Gives each test the design above under a path in its own temporary directory, so that a test can
// save the file and open it again.
class Dimensions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops whatever model an earlier test left active before the new design is loaded.
        dgnhost_resetActiveModel();
        path = (temp / "main.dgn.txt").u16string();
        // The path given with the text becomes the file's name, which is why a later save with a
        // null name writes to main.dgn.txt. If loading fails, the assertion keeps the test body
        // from running.
        ASSERT_EQ(dgnhost_loadDesignText(DESIGN, path.c_str()), SUCCESS) << utf8(dgnhost_lastFileError());
    }
    void TearDown() override
    {
        // The variable does not belong to the model, so resetting the model would not remove it,
        // and later tests would go on searching the library.
        mdlSystem_deleteCfgVar(u"MS_DGNLIBLIST");
        dgnhost_resetActiveModel();
    }
    // Writes a library and names it in MS_DGNLIBLIST. Its Standard has colour 8 while the model's
    // Standard sets no colour, so the colour read back tells which of the two a search returned.
    void addLibrary()
    {
        std::ofstream(temp / "styles.dgnlib") << "dgnhost design file 1\n"
                                                 "file kind=dgnlib\n"
                                                 "model 0 \"Default\" type=design 3d=1\n"
                                                 "dimstyle 4 \"Library\" General_Color_COLOR=\"9\"\n"
                                                 "dimstyle 5 \"Standard\" General_Color_COLOR=\"8\"\n"
                                                 "end\n";
        ASSERT_EQ(mdlSystem_defineCfgVar(u"MS_DGNLIBLIST", (temp / "styles.dgnlib").u16string().c_str(), CFGLEVEL_User),
                  SUCCESS);
    }
    // An element of the active model in a buffer of the largest size.
    std::vector<uint8_t> read(UInt32 filePos)
    {
        // The full size leaves room for linkages, since the tests append to and restyle the
        // element within this buffer.
        std::vector<uint8_t> bytes(MAX_ELEMENT_SIZE, 0);
        EXPECT_EQ(mdlElement_read(reinterpret_cast<MSElement*>(bytes.data()), mdlModelRef_getActive(), filePos),
                  SUCCESS);
        return bytes;
    }
    // The pointer aims into the vector's own storage, so it holds only as long as the vector is
    // neither resized nor destroyed.
    static MSElement* el(std::vector<uint8_t>& bytes) { return reinterpret_cast<MSElement*>(bytes.data()); }

    testSupport::TempDir temp{"dimensions"};
    std::u16string path;
};

TEST_F(Dimensions, ActiveStyleIsTheFilesSettingsAndIsSavedWithIt)
{
    std::shared_ptr<DimensionStyle> active = DimensionStyle::GetActive();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetName(), u"Standard");
    // The settings line gives only the name Standard; the id 1 is that of the style with the same
    // name in the table.
    EXPECT_EQ(active->GetId(), 1u);
    int just = 0;
    active->GetIntegerProp(just, DIMSTYLE_PROP_Text_Justification_INTEGER);
    EXPECT_EQ(just, 2);
    EXPECT_EQ(DimensionStyle::GetActive(), active);  // one object, changed in place

    // A copy of the settings is a plain style.
    std::unique_ptr<DimensionStyle> copy = DimensionStyle::GetSettings(mdlModelRef_getDgnFile(mdlModelRef_getActive()));
    ASSERT_NE(copy, nullptr);
    // Changing the copy to 9 must leave the active style at 2, which shows that the two share no
    // values.
    copy->SetIntegerProp(9, DIMSTYLE_PROP_Text_Justification_INTEGER);
    active->GetIntegerProp(just, DIMSTYLE_PROP_Text_Justification_INTEGER);
    EXPECT_EQ(just, 2);
    EXPECT_EQ(DimensionStyle::GetSettings(nullptr), nullptr);

    // Set on the active object alone, with no SetActive call, and still expected in the saved
    // file.
    active->SetDoubleProp(0.5, DIMSTYLE_PROP_Terminator_Height_DOUBLE);
    ASSERT_EQ(dgnhost_saveDesignFile(nullptr, 0), SUCCESS) << utf8(dgnhost_lastFileError());
    std::string saved = testSupport::readFile(temp / "main.dgn.txt");
    EXPECT_NE(saved.find("p.dimsettings.Terminator_Height_DOUBLE=\"0.5\""), std::string::npos) << saved;
    // Lets go of the old style object before the model is reset, so the values read further down
    // come from the reopened file.
    active.reset();

    dgnhost_resetActiveModel();
    EXPECT_EQ(DimensionStyle::GetActive()->GetName(), u"");  // the untitled file has no settings
    ASSERT_EQ(dgnhost_openDesignFile(path.c_str(), nullptr, false), SUCCESS);
    double height = 0;
    // The 0.5 has now gone through the file: set on the active style, written as text and read
    // back by a new load.
    DimensionStyle::GetActive()->GetDoubleProp(height, DIMSTYLE_PROP_Terminator_Height_DOUBLE);
    EXPECT_EQ(height, 0.5);

    // Made active: name, id and values; without a name, no id.
    auto metric = DimensionStyle::GetByName(u"metric", nullptr);
    ASSERT_EQ(DimensionStyle::SetActive(*metric), SUCCESS);
    EXPECT_EQ(DimensionStyle::GetActive()->GetName(), u"metric");
    EXPECT_EQ(DimensionStyle::GetActive()->GetId(), 2u);
    // Copies metric and then empties its name, so that only the missing name can account for the
    // id going from 2 to 0.
    DimensionStyle nameless(*metric);
    nameless.SetStringProp(u"", DIMSTYLE_PROP_General_DimStyleName_MSWCHAR);
    ASSERT_EQ(DimensionStyle::SetActive(nameless), SUCCESS);
    EXPECT_EQ(DimensionStyle::GetActive()->GetId(), 0u);
    // Without an active model there are no settings to work on, so reading gives null and setting
    // fails.
    dgnhost_setActiveModel(nullptr);
    EXPECT_EQ(DimensionStyle::GetActive(), nullptr);
    EXPECT_EQ(DimensionStyle::SetActive(nameless), ERROR);
}

TEST_F(Dimensions, LookUpsAndListsInTheModelAndTheLibraries)
{
    addLibrary();
    // Starts from 0, so a style that sets no colour reads as 0. That is how the model's Standard
    // is told from the library's, which gives 8.
    auto colourOf = [](const std::unique_ptr<DimensionStyle>& s) {
        UInt32 c = 0;
        s->GetColorProp(c, DIMSTYLE_PROP_General_Color_COLOR);
        return c;
    };
    EXPECT_EQ(DimensionStyle::GetByName(u"Library", nullptr, DIMSTYLE_SEARCH_Model), nullptr);
    // The lower-case name finds the style Library, so look-ups ignore case.
    ASSERT_NE(DimensionStyle::GetByName(u"library", nullptr, DIMSTYLE_SEARCH_Libraries), nullptr);
    EXPECT_EQ(colourOf(DimensionStyle::GetByName(u"Library", nullptr, DIMSTYLE_SEARCH_Both)), 9u);
    // The model's table first.
    EXPECT_EQ(colourOf(DimensionStyle::GetByName(u"Standard", nullptr, DIMSTYLE_SEARCH_Both)), 0u);
    EXPECT_EQ(colourOf(DimensionStyle::GetByName(u"Standard", nullptr, DIMSTYLE_SEARCH_Libraries)), 8u);

    auto names = [](const std::vector<std::unique_ptr<DimensionStyle>>& list) {
        std::vector<std::u16string> out;
        for (const auto& s : list)
            out.push_back(s->GetName());
        return out;
    };
    typedef std::vector<std::u16string> Names;
    // The file's own list keeps the order of the table, Standard before metric, while BuildList
    // sorts by name.
    EXPECT_EQ(names(DimensionStyle::GetFileStyles(nullptr)), (Names{u"Standard", u"metric"}));
    // Sorting ignores case: by character code the capital S would come before the small m and put
    // Standard first.
    EXPECT_EQ(names(DimensionStyle::BuildList(nullptr, DIMSTYLE_SEARCH_Model)), (Names{u"metric", u"Standard"}));
    EXPECT_EQ(names(DimensionStyle::BuildList(nullptr, DIMSTYLE_SEARCH_Libraries)), (Names{u"Library", u"Standard"}));
    // Two styles from each source make three entries, because Standard is in both and is listed
    // once.
    auto both = DimensionStyle::BuildList(nullptr, DIMSTYLE_SEARCH_Both);
    EXPECT_EQ(names(both), (Names{u"Library", u"metric", u"Standard"}));
    EXPECT_EQ(colourOf(both[2]), 0u);  // the model's Standard, not the library's
}

TEST_F(Dimensions, TextStyleAndUnitsProperties)
{
    DimensionStyle style(u"S");
    DgnTextStyle* text = mdlTextStyle_getByName(u"Road Text", mdlModelRef_getActive());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(mdlTextStyle_getId(text), 5u);
    EXPECT_EQ(style.SetTextStyleProp(*text, DIMSTYLE_PROP_Text_TextStyle_TEXTSTYLE), SUCCESS);
    // The value must fit the kind of property: a text style is refused for a property that holds a
    // yes or no.
    EXPECT_EQ(style.SetTextStyleProp(*text, DIMSTYLE_PROP_Text_Font_BOOLINT), ERROR);
    // The text style is freed before the property is read back, so the dimension style must have
    // kept its own copy of the values.
    mdlTextStyle_free(text);
    // Starts under another name, so the name Road Text found below must have come from the
    // dimension style.
    DgnTextStyle* back = mdlTextStyle_create(u"other");
    mdlTextStyle_setProperty(back, "slant", u"5");
    EXPECT_EQ(style.GetTextStyleProp(*back, DIMSTYLE_PROP_Text_TextStyle_TEXTSTYLE), SUCCESS);
    EXPECT_EQ(std::u16string(mdlTextStyle_getName(back)), u"Road Text");
    // Added to another model under its name, it keeps the properties it was given.
    EXPECT_EQ(mdlTextStyle_getId(back), 0u);
    mdlTextStyle_free(back);

    UnitDefinition master, sub;
    // Units that were never set still read successfully, as a numerator of 1 and an empty label.
    EXPECT_EQ(style.GetUnitsProp(master, sub), SUCCESS);
    EXPECT_EQ(master.numerator, 1.0);
    EXPECT_EQ(sub.label, u"");
    master = UnitDefinition{1000.0, 1.0, u"m"};
    sub = UnitDefinition{1.0, 1.0, u"mm"};
    EXPECT_EQ(style.SetUnitsProp(master, sub), SUCCESS);
    // Reads into fresh objects, so the values checked cannot be left over from the ones passed to
    // the setter.
    UnitDefinition m2, s2;
    EXPECT_EQ(style.GetUnitsProp(m2, s2), SUCCESS);
    EXPECT_EQ(m2.numerator, 1000.0);
    EXPECT_EQ(m2.label, u"m");
    EXPECT_EQ(s2.label, u"mm");

    // Template flags per type count with their property.
    DimensionStyle other(style);
    EXPECT_TRUE(style.HasSameValue(other, DIMSTYLE_PROP_ExtensionLine_Left_TEMPLATEFLAG));
    // Sets the flag for notes alone. A difference in one dimension type is enough to make the
    // whole property count as different.
    other.SetTemplateFlagProp(3, DIMTYPE_Note, DIMSTYLE_PROP_ExtensionLine_Left_TEMPLATEFLAG);
    EXPECT_FALSE(style.HasSameValue(other, DIMSTYLE_PROP_ExtensionLine_Left_TEMPLATEFLAG));
}

TEST_F(Dimensions, ParametersSegmentsAndTexts)
{
    std::vector<uint8_t> dim = read(1);
    // Two entries, because DIMPARAM_Kind fills both: the second is the dimension type, and the
    // first agrees with the three points in the design. The font takes only the first.
    int values[2] = {0, 0};
    EXPECT_EQ(mdlDim_getParam(values, el(dim), DIMPARAM_Font), SUCCESS);
    EXPECT_EQ(values[0], 3);
    EXPECT_EQ(mdlDim_getParam(values, el(dim), DIMPARAM_Kind), SUCCESS);
    EXPECT_EQ(values[0], 3);
    EXPECT_EQ(values[1], DIMTYPE_Linear);
    EXPECT_EQ(mdlDim_getParam(values, el(dim), 2), ERROR);
    // This marker means that the element holds no font of its own, so asking for the font fails
    // and the marker is not handed out as a font number.
    el(dim)->dim.font = DIMFONT_FromStyle;
    EXPECT_EQ(mdlDim_getParam(values, el(dim), DIMPARAM_Font), ERROR);
    std::vector<uint8_t> line = read(2);
    EXPECT_EQ(mdlDim_getParam(values, el(line), DIMPARAM_Kind), ERROR);
    // Each segment lies between two neighbouring points, so three points give two.
    EXPECT_EQ(mdlDim_getNumberOfSegments(el(dim)), 2);

    DimStrings strings;
    // The asterisk stands for the measured value: on segment 1 this string later shows as
    // L=4.0000.
    EXPECT_EQ(strings.SetString(DIMSTRING_Value, 0, u"L=*"), SUCCESS);
    // A first index of 8 and a second index of 2 are out of range and are refused.
    EXPECT_EQ(strings.SetString(8, 0, u"x"), ERROR);
    EXPECT_EQ(strings.SetString(1, 2, u"x"), ERROR);
    EXPECT_EQ(mdlDim_setStrings(el(dim), 1, strings), SUCCESS);
    // Segments count from 0, so with two of them the index 2 is one too far.
    EXPECT_EQ(mdlDim_setStrings(el(dim), 2, strings), ERROR);
    DimStrings back;
    EXPECT_EQ(mdlDim_getStrings(back, el(dim), 1), SUCCESS);
    EXPECT_EQ(std::u16string(back.GetString(DIMSTRING_Value, 0)), u"L=*");
    // Segment 0 was given no strings. The call still succeeds and must clear what back holds from
    // segment 1.
    EXPECT_EQ(mdlDim_getStrings(back, el(dim), 0), SUCCESS);
    EXPECT_EQ(std::u16string(back.GetString(DIMSTRING_Value, 0)), u"");

    // Segment 0 measures 5 m, segment 1 4 m; the style's text height 2.5 m.
    auto textOf = [&](int segment, int part, int* type, double* height) {
        MSElementDescr* text = nullptr;
        EXPECT_EQ(mdlDim_getTextDescr(&text, el(dim), nullptr, segment, part), SUCCESS);
        StringList* lines = nullptr;
        int n = mdlText_extractStringsFromDscr(&lines, text);
        std::u16string out;
        for (int i = 0; i < n; ++i) {
            const WChar* member = nullptr;
            mdlStringList_getMember(&member, nullptr, lines, i);
            out += (i ? u"|" : u"") + std::u16string(member);
        }
        mdlStringList_destroy(lines);
        *type = mdlElement_getType(&text->el);
        TextSizeParam size{};
        TextParamWide params{};
        // A text node carries its lines as component elements, so the size is read from the first
        // of them. A plain text is read directly.
        MSElementCP first = *type == ELMTYPE_Text ? &text->el : &text->h.firstComponent->el;
        mdlText_extract(nullptr, 0, nullptr, nullptr, &size, &params, nullptr, first);
        *height = size.size.height;
        mdlElmdscr_freeAll(&text);
        return out;
    };
    int type = 0;
    double height = 0;
    // From 0 to 5000 at 1000 units per metre gives 5.0000, the bare value, as segment 0 has no
    // strings.
    EXPECT_EQ(textOf(0, DIMTEXT_All, &type, &height), u"5.0000");
    EXPECT_EQ(type, ELMTYPE_Text);
    // The style's 2.5 times 1000 units per metre.
    EXPECT_EQ(height, 2500.0);
    // From 5000 to 9000 is 4000 units, so the asterisk in the string becomes 4.0000.
    EXPECT_EQ(textOf(1, DIMTEXT_Value, &type, &height), u"L=4.0000");
    // The object still holds the value string from before, so setting it again stores both strings
    // on the segment.
    strings.SetString(DIMSTRING_Below, 0, u"below");
    ASSERT_EQ(mdlDim_setStrings(el(dim), 1, strings), SUCCESS);
    // Asking for the value part alone leaves out the line below it.
    EXPECT_EQ(textOf(1, DIMTEXT_Value, &type, &height), u"L=4.0000");
    // Two lines no longer fit in a single text element, so the result becomes a text node.
    EXPECT_EQ(textOf(1, DIMTEXT_All, &type, &height), u"L=4.0000|below");
    EXPECT_EQ(type, ELMTYPE_TextNode);
    MSElementDescr* none = nullptr;
    EXPECT_EQ(mdlDim_getTextDescr(&none, el(dim), nullptr, 2, DIMTEXT_All), ERROR);
    EXPECT_EQ(mdlDim_getTextDescr(&none, el(line), nullptr, 0, DIMTEXT_All), ERROR);
}

TEST_F(Dimensions, ApplyingAStyleSetsIdOverridesAndSymbology)
{
    std::vector<uint8_t> dim = read(1);
    WChar name[16];
    EXPECT_EQ(mdlDim_getDimStyleName(name, 16, el(dim), nullptr), SUCCESS);
    EXPECT_EQ(std::u16string(name), u"Standard");

    auto metric = DimensionStyle::GetByName(u"metric", nullptr);
    // Moves the element from Standard to metric. Colour, weight and level follow, because metric
    // switches on the override for each of them.
    ASSERT_EQ(mdlDim_applyStyleToElement(el(dim), *metric, false, nullptr), SUCCESS);
    EXPECT_EQ(el(dim)->dim.dimStyleId, 2u);
    EXPECT_EQ(el(dim)->hdr.dhdr.color, 4u);
    EXPECT_EQ(el(dim)->hdr.dhdr.weight, 2u);
    EXPECT_EQ(el(dim)->ehdr.level, 64u);
    EXPECT_EQ(el(dim)->dim.font, 3u);  // the font override is off
    // An element that agrees with its named style in full needs no style data of its own, so none
    // of the linkage ids in this range may be present.
    for (int id = DIMLINKAGE_StyleDataFirst; id <= DIMLINKAGE_StyleDataLast; ++id)
        EXPECT_EQ(mdlLinkage_find(el(dim), static_cast<UInt16>(id), nullptr), nullptr) << id;

    // A difference becomes an override bit (in the linkage of its hundred) and a value.
    DimensionStyle changed(*metric);
    changed.SetColorProp(6, DIMSTYLE_PROP_Text_Color_COLOR);
    ASSERT_EQ(mdlDim_applyStyleToElement(el(dim), changed, false, nullptr), SUCCESS);
    BitMask* bits = nullptr;
    ASSERT_EQ(mdlBitMask_extractFromElement(&bits, el(dim), 108), SUCCESS);
    // Just one bit is set: the values that equal those of metric leave no trace.
    EXPECT_EQ(mdlBitMask_getNumBitsSet(bits), 1u);
    EXPECT_TRUE(mdlBitMask_testBit(bits, 5));
    mdlBitMask_free(&bits);
    // The element's style is put together from the named style and the overrides on the element,
    // so it is still called metric but shows the changed colour.
    auto own = mdlDim_getDimensionStyle(el(dim), nullptr);
    UInt32 colour = 0;
    own->GetColorProp(colour, DIMSTYLE_PROP_Text_Color_COLOR);
    EXPECT_EQ(colour, 6u);
    EXPECT_EQ(own->GetName(), u"metric");

    // Applying the named style again keeps the override only when asked to.
    std::vector<uint8_t> kept = dim;
    ASSERT_EQ(mdlDim_applyStyleToElement(el(kept), *metric, true, nullptr), SUCCESS);
    mdlDim_getDimensionStyle(el(kept), nullptr)->GetColorProp(colour, DIMSTYLE_PROP_Text_Color_COLOR);
    EXPECT_EQ(colour, 6u);
    ASSERT_EQ(mdlDim_applyStyleToElement(el(dim), *metric, false, nullptr), SUCCESS);
    mdlDim_getDimensionStyle(el(dim), nullptr)->GetColorProp(colour, DIMSTYLE_PROP_Text_Color_COLOR);
    // Metric sets no text colour, so without the override the value falls back to 0.
    EXPECT_EQ(colour, 0u);

    // A style without a name in the model: every value is an override, no id.
    DimensionStyle loose(u"Loose");
    loose.SetFontProp(7, DIMSTYLE_PROP_General_Font_FONT);
    loose.SetBooleanProp(true, DIMSTYLE_PROP_Text_Font_BOOLINT);
    ASSERT_EQ(mdlDim_applyStyleToElement(el(dim), loose, false, nullptr), SUCCESS);
    // Loose is not in the model's table, so there is no id to store. Looking up the name then
    // fails, but a style can still be built from the overrides alone.
    EXPECT_EQ(el(dim)->dim.dimStyleId, 0u);
    EXPECT_EQ(el(dim)->dim.font, 7u);
    EXPECT_EQ(mdlDim_getDimStyleName(name, 16, el(dim), nullptr), ERROR);
    ASSERT_NE(mdlDim_getDimensionStyle(el(dim), nullptr), nullptr);

    std::vector<uint8_t> line = read(2);
    // Kept so that the refused call can be shown to leave a line element unchanged byte for byte.
    std::vector<uint8_t> lineBefore = line;
    EXPECT_EQ(mdlDim_applyStyleToElement(el(line), loose, false, nullptr), ERROR);
    EXPECT_EQ(line, lineBefore);
}

TEST_F(Dimensions, NewDimensionsFromTheActiveStyle)
{
    DPoint3d points[] = {{0, 0, 0}, {17500, 0, 0}, {17500, 7000, 0}};
    MSElementDescr* linear = nullptr;
    // Uses the first two of the points and passes a text height of 8750, which is meant to win
    // over the 2.5 m of the style.
    ASSERT_EQ(mdlDim_createFromActive(&linear, DIMTYPE_Linear, points, 2, 8750.0, nullptr), SUCCESS);
    EXPECT_EQ(mdlElement_getType(&linear->el), ELMTYPE_Dimension);
    EXPECT_EQ(linear->el.dim.tool, DIMTYPE_Linear);
    EXPECT_EQ(mdlDim_getNumberOfSegments(&linear->el), 1);
    // The id comes from the table through the name of the active settings, although the height
    // makes this element differ from that style.
    EXPECT_EQ(linear->el.dim.dimStyleId, 1u);  // the active settings are Standard's
    EXPECT_EQ(linear->el.ehdr.level, 64u);
    EXPECT_EQ(linear->el.hdr.dhdr.range.highX, 17500.0);
    auto own = mdlDim_getDimensionStyle(&linear->el, nullptr);
    double height = 0;
    own->GetDistanceProp(height, DIMSTYLE_PROP_Text_Height_DISTANCE, mdlModelRef_getDgnModel(mdlModelRef_getActive()));
    EXPECT_EQ(height, 8750.0);
    // The height given to the call counts only along with its switch, so that must have been
    // turned on too.
    bool heightOverride = false;
    own->GetBooleanProp(heightOverride, DIMSTYLE_PROP_Text_OverrideHeight_BOOLINT);
    EXPECT_TRUE(heightOverride);
    int just = 0;
    own->GetIntegerProp(just, DIMSTYLE_PROP_Text_Justification_INTEGER);
    EXPECT_EQ(just, 2);  // the active settings' own value
    // The named style's font, which the settings do not hold, is overridden as not set.
    UInt32 font = 99;
    EXPECT_EQ(own->GetFontProp(font, DIMSTYLE_PROP_General_Font_FONT), SUCCESS);
    EXPECT_EQ(font, 0u);

    // A note leader takes its first two points and is chained to its text.
    MSElementDescr* note = nullptr;
    ASSERT_EQ(mdlDim_createFromActive(&note, DIMTYPE_Note, points + 0, 3, 0.0, nullptr), SUCCESS);
    EXPECT_EQ(note->el.dim.tool, DIMTYPE_Note);
    EXPECT_EQ(note->el.dim.numPoints, 2);
    MSElement text{};
    DPoint3d origin{17500, 7000, 0};
    ASSERT_EQ(mdlText_create(&text, nullptr, u"NOTE", &origin, nullptr, nullptr, nullptr, nullptr, nullptr), SUCCESS);
    MSElementDescr* textDescr = nullptr;
    ASSERT_EQ(mdlElmdscr_new(&textDescr, nullptr, &text), SUCCESS);
    // Once chained, the text hangs on the note, so freeing the note at the end takes the text with
    // it and there is no separate call for it.
    ASSERT_EQ(mdlElmdscr_addToChain(note, textDescr), SUCCESS);
    EXPECT_EQ(note->h.next, textDescr);

    MSElementDescr* refused = nullptr;
    // One point makes no segment.
    EXPECT_EQ(mdlDim_createFromActive(&refused, DIMTYPE_Linear, points, 1, 0.0, nullptr), ERROR);
    // The number 2 is refused as a dimension type even though the points are good.
    EXPECT_EQ(mdlDim_createFromActive(&refused, static_cast<DimensionType>(2), points, 2, 0.0, nullptr), ERROR);
    // With no model there is no active style to build from. The pointer must still be null after
    // all three refusals, so there is nothing to free.
    dgnhost_setActiveModel(nullptr);
    EXPECT_EQ(mdlDim_createFromActive(&refused, DIMTYPE_Linear, points, 2, 0.0, nullptr), ERROR);
    EXPECT_EQ(refused, nullptr);
    mdlElmdscr_freeAll(&linear);
    mdlElmdscr_freeAll(&note);
}

TEST_F(Dimensions, ElementsByIdAndBitMaskLinkages)
{
    std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
    UInt32 filePos = 0;
    // Looks up the id, not the position: id 12 belongs to the second element, so filePos comes
    // back as 2.
    EXPECT_EQ(mdlAssoc_getElement(el(buffer), &filePos, 12, nullptr), SUCCESS);
    EXPECT_EQ(filePos, 2u);
    EXPECT_EQ(mdlElement_getType(el(buffer)), ELMTYPE_Line);
    EXPECT_EQ(mdlAssoc_getElement(el(buffer), &filePos, 77, nullptr), ERROR);
    EXPECT_EQ(mdlAssoc_getElement(nullptr, &filePos, 12, nullptr), ERROR);

    BitMask* mask = nullptr;
    mdlBitMask_create(&mask, false);
    mdlBitMask_setBit(mask, 1, true);
    // Two linkages share the id 120, and the one with 121 is there to show that removal leaves
    // other ids alone.
    mdlBitMask_appendToElement(el(buffer), 120, mask);
    mdlBitMask_appendToElement(el(buffer), 120, mask);
    mdlBitMask_appendToElement(el(buffer), 121, mask);
    // The element holds its own copies by now, so the mask can go before the linkages are looked
    // for.
    mdlBitMask_free(&mask);
    // The result is the number of linkages removed, so a null element is told apart by -1.
    EXPECT_EQ(mdlLinkage_deleteBitMask(el(buffer), 120), 2);
    EXPECT_NE(mdlLinkage_find(el(buffer), 121, nullptr), nullptr);
    EXPECT_EQ(mdlLinkage_deleteBitMask(nullptr, 120), -1);
}

}  // namespace
