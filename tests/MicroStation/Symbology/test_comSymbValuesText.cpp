// Symbology values as text: by-level and by-cell texts, colours, line
// styles, the name tables, the element-type list of a feature, long level
// lists and the uniqueness of the cell libraries.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <clocale>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "comSymb.h"
#include "comSymbMatchTypes.h"
#include "comSymbName.h"
#include "featureTypes.h"
#include "mdlModelRef.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "tlComboBox.h"
#include "tlDgnFile.h"
#include "tlDialogMsgBox.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

// Both checks ignore case and want a whole word. A value in front, as in "(3) ByLevel", or a word
// after a space, as in "ByLevel 2", still counts, while letters running on, as in "ByLevelDashed"
// or "ByCellular", make it another name.
TEST(SymbologyText, ByLevelAndByCellTexts)
{
    struct Case
    {
        const char16_t* text;
        bool byLevel;
        bool byCell;
    } cases[] = {
        {u"ByLevel", true, false},     {u"byLEVEL", true, false},
        {u"(3) ByLevel", true, false}, {u"ByLevelDashed", false, false},
        {u"ByLevel 2", true, false},   {u"ByCell", false, true},
        {u"(0) bycell", false, true},  {u"ByCellular", false, false},
        {u"3", false, false},          {u"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(comSymb_isByLevel(c.text), c.byLevel) << utf8(c.text);
        EXPECT_EQ(comSymb_isByCell(c.text), c.byCell) << utf8(c.text);
    }
    // Null is a permitted argument and means not by level.
    EXPECT_FALSE(comSymb_isByLevel(nullptr));
    TChar value[32];
    // The value is what stands between the parentheses, "3" here. A bare "ByLevel" gives an empty
    // text, so the buffer is rewritten and the "3" of the first call does not linger.
    comSymb_getByLevelValueFromString(value, u"(3) ByLevel");
    EXPECT_EQ(std::u16string(value), u"3");
    comSymb_getByLevelValueFromString(value, u"ByLevel");
    EXPECT_EQ(std::u16string(value), u"");
}

TEST(SymbologyText, ColoursFromText)
{
    // The same colour is given in both notations, decimals with commas and hexadecimal with colons
    // in parentheses: FF is 255, 80 is 128 and 00 is 0. The packed value and the three bytes must
    // agree.
    UInt32 decimal = 0, hex = 0;
    uint8_t decimalRgb[3] = {}, hexRgb[3] = {};
    EXPECT_EQ(tlSymb_getColourFromString(&decimal, decimalRgb, u"255,128,0"), 0);
    EXPECT_EQ(tlSymb_getColourFromString(&hex, hexRgb, u"(FF:80:00)"), 0);
    EXPECT_EQ(decimal, hex);
    EXPECT_EQ(0, std::memcmp(decimalRgb, hexRgb, 3));
    EXPECT_EQ(decimalRgb[0], 255);
    EXPECT_EQ(decimalRgb[1], 128);
    EXPECT_EQ(decimalRgb[2], 0);

    // A component of more digits than any colour holds is read to its end
    // (the value stops growing rather than overflowing) and the components
    // after it are still read.
    uint8_t longRgb[3] = {};
    UInt32 longColour = 0;
    // The first component is deliberately not checked. What matters is that 128 and 7 land in
    // their own places after it.
    EXPECT_EQ(tlSymb_getColourFromString(&longColour, longRgb, u"99999999999999999999999999,128,7"), 0);
    EXPECT_EQ(longRgb[1], 128);
    EXPECT_EQ(longRgb[2], 7);

    // A failed conversion still writes the colour: "chartreusey" leaves 0 and "12abc" leaves the
    // 12 read before the letters. A caller must therefore go by the status, not by the value.
    struct Case
    {
        const char16_t* text;
        int status;
        UInt32 colour;
    } cases[] = {
        {u"ByLevel", 0, 0xFFFFFFFFu},
        {u"(2) ByCell", 0, 0xFFFFFFFEu},
        {u"17", 0, 17},
        {u"Red", 0, 3},
        {u"chartreusey", 0x8000, 0},
        {u"12abc", 0x8000, 12},
        // An RGB of the colour table is that entry.
        {u"0,0,255", 0, 1},
    };
    for (const Case& c : cases) {
        // Starting from 99, which no row expects, shows that the function stored each result
        // itself, including the 0 of a failure.
        UInt32 colour = 99;
        EXPECT_EQ(tlSymb_getColourFromString(&colour, nullptr, c.text), c.status) << utf8(c.text);
        EXPECT_EQ(colour, c.colour) << utf8(c.text);
    }

    // Values out of range go to the nearest limit instead of failing: 300 becomes 256, -5 becomes
    // 0, weight 40 becomes 31 and style 9 becomes 7.
    EXPECT_EQ(comSymb_normaliseColour(300), 256);
    EXPECT_EQ(comSymb_normaliseColour(-5), 0);
    EXPECT_EQ(comSymb_normaliseWeight(40), 31);
    EXPECT_EQ(comSymb_normaliseStyle(9), 7);

    TChar text[64];
    // The lower three bytes are the components, FF, 80 and 00, written as 255, 128 and 0. The top
    // byte, 01, does not appear in the text.
    tlSymb_getColourAsString(text, 0x01FF8000u);
    EXPECT_EQ(std::u16string(text), u"255,128,0");
    tlSymb_getColourAsString(text, TLSYMB_BYLEVEL);
    EXPECT_EQ(std::u16string(text), u"ByLevel");
}

TEST(SymbologyText, CustomLineStylesAndStyleTexts)
{
    // The numbers 0 to 7 are the standard styles, so 8 is the first custom one. Any name counts as
    // custom unless it says by level or by cell, and an empty text is not custom.
    for (const char* style : {"8", "10", "Dashed"})
        EXPECT_TRUE(tlSymb_isCustomLineStyle(style)) << style;
    for (const char* style : {"7", "0", "ByCell", "(2) ByLevel", ""})
        EXPECT_FALSE(tlSymb_isCustomLineStyle(style)) << style;
    EXPECT_TRUE(comSymb_isCustomLineStyleByInt(8));
    EXPECT_FALSE(comSymb_isCustomLineStyleByInt(7));

    // By level and by cell have their own values for styles, 0x7FFFFFFF and 0x7FFFFFFE. Colours
    // use 0xFFFFFFFF and 0xFFFFFFFE for the same two meanings, so the constants cannot be
    // exchanged.
    Int32 style = 0;
    tlSymb_getStyleFromString(&style, u"ByLevel");
    EXPECT_EQ(style, 0x7FFFFFFF);
    tlSymb_getStyleFromString(&style, u"ByCell");
    EXPECT_EQ(style, 0x7FFFFFFE);
    tlSymb_getStyleFromString(&style, u"5");
    EXPECT_EQ(style, 5);
    char name[64];
    // A by-level word after the name wins over the name, so "Dashed" is dropped. In the next text
    // the part in braces goes, together with the space before it.
    tlSymb_getStyleNameFromStringExt(name, "Dashed  ByLevel");
    EXPECT_STREQ(name, "ByLevel");
    tlSymb_getStyleNameFromStringExt(name, "Border {dash}");
    EXPECT_STREQ(name, "Border");
}

// Under a UTF-8 locale a narrow text cut to its field keeps whole
// characters: é (C3 A9) straddling the end is left out, not halved.
TEST(SymbologyText, NarrowCutsKeepWholeCharacters)
{
    // The locale belongs to the whole process. The test stops here if it is not installed, because
    // the cuts below depend on it, and sets "C" again at its end.
    ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr);
    char name[64];
    // A style name holds 63 bytes: é would take bytes 62 and 63.
    tlSymb_getStyleNameFromStringExt(name, (std::string(62, 'a') + "\xC3\xA9").c_str());
    EXPECT_EQ(std::string(name), std::string(62, 'a'));
    // Shortened to 8 bytes with no separator: 5 bytes and "...".
    char text[] = "abcd\xC3\xA9xyz";
    // The text has 9 bytes, one too many. The fifth byte is the first half of é, so only four are
    // kept and the result has 7 bytes, one less than the limit allows.
    comSymb_shortenAtSeparator(text, 8, ',');
    EXPECT_STREQ(text, "abcd...");
    std::setlocale(LC_ALL, "C");
}

TEST(SymbologyText, NameTablesBothWays)
{
    TChar text[64];
    const char16_t* classes[] = {u"Primary",      u"Component", u"Construction",     u"Dimension",
                                 u"Primary Rule", u"Pattern",   u"Construction Rule"};
    // Each class goes from number to name and back. The return value starts at -1, so class 0
    // cannot pass merely because nothing was stored.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(tlSymb_getClassAsString(text, i), 0);
        EXPECT_EQ(std::u16string(text), classes[i]);
        int back = -1;
        EXPECT_EQ(tlSymb_getClassFromString(&back, wide(utf8(classes[i])).c_str()), 0);
        EXPECT_EQ(back, i);
    }
    // A number outside the table fails but still fills the text with "Primary", the name of class
    // 0.
    EXPECT_EQ(tlSymb_getClassAsString(text, 9), 0x8000);
    EXPECT_EQ(std::u16string(text), u"Primary");
    // In the other direction an unknown name leaves the caller's number as it was. The frame
    // lookup further down differs: it sets 0 when it fails.
    int unchanged = 4;
    EXPECT_EQ(tlSymb_getClassFromString(&unchanged, u"Secondary"), 0x8000);
    EXPECT_EQ(unchanged, 4);

    const char16_t* spacings[] = {u"Exact", u"Automatic", u"From Line Top", u"At Least"};
    for (int i = 0; i < 4; ++i) {
        comSymbName_getLineSpaceNameFromType(text, i);
        EXPECT_EQ(std::u16string(text), spacings[i]);
        EXPECT_EQ(comSymbName_getLineSpaceTypeFromName(spacings[i]), i);
    }
    // Names are compared without regard to case. An unknown or null name gives 0, which is also
    // the number of "Exact", so the result alone does not tell the two apart.
    EXPECT_EQ(comSymbName_getLineSpaceTypeFromName(u"at least"), 3);
    EXPECT_EQ(comSymbName_getLineSpaceTypeFromName(u"Sometimes"), 0);
    EXPECT_EQ(comSymbName_getLineSpaceTypeFromName(nullptr), 0);
    // The copy stops after the four characters of "kept" and adds no terminator, hence the next
    // line. The text must then survive a type outside the table, 7, unchanged.
    std::u16string(u"kept").copy(text, 5);
    text[4] = 0;
    comSymbName_getLineSpaceNameFromType(text, 7);
    EXPECT_EQ(std::u16string(text), u"kept");

    const char16_t* frames[] = {u"None",     u"Line",     u"Box",     u"Rotated Box",
                                u"Circle",   u"Capsule",  u"Hexagon", u"Rotated Hexagon",
                                u"Triangle", u"Pentagon", u"Octagon"};
    for (int i = 0; i < 11; ++i) {
        comSymb_getMLTextFrameNameFromNum(text, i);
        EXPECT_EQ(std::u16string(text), frames[i]);
        int frame = -1;
        comSymb_getMLTextFrameNumFromName(&frame, frames[i]);
        EXPECT_EQ(frame, i);
    }
    // Number 11 is the first past the last frame, "Octagon" at 10, and is shown as "None".
    comSymb_getMLTextFrameNameFromNum(text, 11);
    EXPECT_EQ(std::u16string(text), u"None");
    // The 5 must be replaced by 0, the number of "None", even though the status reports a failure.
    int frame = 5;
    EXPECT_EQ(comSymb_getMLTextFrameNumFromName(&frame, u"Star"), 0x8000);
    EXPECT_EQ(frame, 0);

    // One row for each kind of owner. An id can have a user data name without being a third party,
    // as 31575 does; its third-party name is then empty and its third-party type 0. Type 0 is the
    // answer for an id without an entry of its own.
    struct Owner
    {
        unsigned id;
        int type;
        const char16_t* userDataName;
        const char16_t* thirdPartyName;
        int thirdParty;
    } owners[] = {
        {20299, 1, u"Geopak", u"Geopak", 20299},     {22185, 2, u"InRoads", u"InRoads", 22185},
        {20343, 3, u"Triforma", u"Triforma", 20343}, {31575, 4, u"Dunmarra Grid", u"", 0},
        {12345, 0, u"User Defined", u"", 0},
    };
    for (const Owner& o : owners) {
        SCOPED_TRACE(o.id);
        EXPECT_EQ(std::u16string(comSymb_getUserDataNameFromType(o.id)), o.userDataName);
        EXPECT_EQ(comSymb_getUserDataTypeFromSig(o.id), o.type);
        // The way back is tried only for the numbered types. Type 0, "User Defined", does not lead
        // to one particular id.
        if (o.type) {
            EXPECT_EQ(comSymb_getUserDataSigFromType(o.type), o.id);
        }
        EXPECT_EQ(comSymb_getThirdPartyType(o.id), o.thirdParty);
        comSymb_get3rdPartyNameFromType(text, int(o.id));
        EXPECT_EQ(std::u16string(text), o.thirdPartyName);
        if (o.thirdParty) {
            EXPECT_EQ(comSymb_get3rdPartyTypeFromName(wide(utf8(o.thirdPartyName)).c_str()), o.thirdParty);
        }
    }
    // 48904 is a second id for the owner listed under 20343, so the third-party type need not
    // equal the id passed in. Type 5 lies past the last one in the table and gives 0.
    EXPECT_EQ(comSymb_getThirdPartyType(48904), 20343);
    EXPECT_EQ(comSymb_get3rdPartyTypeFromName(u"inroads"), 22185);
    EXPECT_EQ(comSymb_getUserDataSigFromType(5), 0u);

    // Several ids sit directly on either side of a limit: 20356 is user defined and 20357 is not,
    // 22530 is not and 22531 is, 48383 is and 48384 is not, 48895 is not and 48896 is. Moving a
    // limit by one breaks one of the two loops.
    for (unsigned id : {0u, 63u, 22544u, 31225u, 32980u, 45086u, 20357u, 22530u, 48384u, 48895u})
        EXPECT_FALSE(comSymb_isAttribUserDefined(id)) << id;
    for (unsigned id : {20356u, 22531u, 48383u, 48896u, 31575u})
        EXPECT_TRUE(comSymb_isAttribUserDefined(id)) << id;

    // The word is found in any case, inside parentheses or angle brackets and after other text.
    // "Notes" shows that a similar beginning is not enough.
    EXPECT_TRUE(comSymb_textStyleIsNone(u"style (NONE)"));
    EXPECT_TRUE(comSymb_textStyleIsNoneA("None"));
    EXPECT_FALSE(comSymb_textStyleIsNoneA("Notes"));
    EXPECT_TRUE(comSymb_dimStyleIsNone("<none>"));
}

TEST(SymbologyText, ElementTypeListOfACellFeature)
{
    TLLIB_SYMBOLOGYDIALOG settings;
    std::memset(&settings, 0, sizeof(settings));
    settings.featureType = FEATURE_TYPE_CELL;
    // Types 34 and 35 belong together in a cell feature: naming 35 alone switches on both, and the
    // list written back is the range "34-35".
    for (const char16_t* text : {u"34-35", u"35"}) {
        // The mask is cleared for each text. Otherwise the entries set by "34-35" would let "35"
        // pass without having set anything.
        std::memset(settings.elmTypeMask, 0, sizeof(settings.elmTypeMask));
        ASSERT_EQ(comSymb_buildMatchTypesFromString(text, &settings), 0) << utf8(text);
        EXPECT_EQ(settings.elmTypeMask[34], 1) << utf8(text);
        EXPECT_EQ(settings.elmTypeMask[35], 1) << utf8(text);
        TChar back[512];
        ASSERT_EQ(comSymb_buildMatchTypesString(back, &settings), 0);
        EXPECT_EQ(std::u16string(back), u"34-35");
    }
    // A line is no type of a cell feature; a text that is no list fails.
    ASSERT_EQ(comSymb_buildMatchTypesFromString(u"3", &settings), 0);
    TChar back[512];
    // The mask still held 34 and 35 from the loop, so this failure also shows that reading "3"
    // removed them. The reading itself succeeds; it is writing the list that finds no type to
    // name.
    EXPECT_EQ(comSymb_buildMatchTypesString(back, &settings), 0x8000);
    EXPECT_EQ(comSymb_buildMatchTypesFromString(u"lines", &settings), 0x8000);
}

TEST(SymbologyText, LongLevelListShortenedAtAWholeName)
{
    RscFileHandle rsc = nullptr;
    ASSERT_EQ(mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
              SUCCESS);
    dgnhost_resetDialogs();
    // 60 names of nine characters and their commas: 599 characters.
    std::string list;
    // The names run from LEVEL-100 to LEVEL-159, so all have the same length and the place of the
    // cut can be worked out.
    for (int i = 0; i < 60; ++i)
        list += (i ? "," : "") + std::string("LEVEL-") + std::to_string(100 + i);
    // One more letter makes the length the 600 that the dialog is expected to report.
    list += "X";
    ASSERT_EQ(list.size(), 600u);
    char text[1024];
    std::strcpy(text, list.c_str());

    bool asked = false;
    // The script is laid down before the call that opens the dialog, since that call only returns
    // with the dialog's answer. The flag proves that the dialog did appear, as the checks inside
    // would otherwise be skipped silently.
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        asked = true;
        EXPECT_EQ(db->title, u"Level Ranges");
        EXPECT_NE(dgnhost_itemShownText(db, DITEM_MLText, 59300).find(u"(600 characters)"), std::u16string::npos);
        EXPECT_EQ(dgnhost_itemShownText(db, DITEM_RadioButton, 59400), u"1");  // numbers by default
    });
    // With names chosen the list is cut. With the default, numbers, the text would not keep the
    // names checked below.
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59401, u"1");  // "Use Level Names"
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_EQ(comSymb_levelStringClipToSize(text, nullptr, 511, true, true, true), ACTIONBUTTON_OK);
    EXPECT_TRUE(asked);
    std::string shortened = text;
    // Fifty names with their commas take 50 * 9 + 49 = 499 characters, and "..." makes 502. A
    // further name and comma would make 512, one more than the 511 allowed, so the list ends at
    // LEVEL-149.
    EXPECT_EQ(shortened.size(), 502u);
    EXPECT_EQ(shortened.substr(shortened.size() - 22), "LEVEL-148,LEVEL-149...");
    // Short enough: nothing asked, nothing changed.
    std::strcpy(text, "A,B");
    EXPECT_EQ(comSymb_levelStringClipToSize(text, nullptr, 511, true, true, true), ACTIONBUTTON_OK);
    EXPECT_STREQ(text, "A,B");
    tlDialogMsgBox_closeAll();
    dgnhost_resetDialogs();
    mdlResource_closeFile(rsc);
}

TEST(SymbologyText, CellLibrariesOfOneNameInTwoFolders)
{
    testSupport::TempDir temp{"cellList"};
    std::filesystem::create_directories(temp / "a");
    std::filesystem::create_directories(temp / "b");
    // The two door libraries differ only in case and lie in different folders, so both can exist
    // on any file system. The windows library is there as a name without a double.
    for (const char* file : {"a/doors.cel", "b/DOORS.cel", "b/windows.cel"})
        std::ofstream(temp / file) << "x";
    std::string a = (temp / "a").string(), b = (temp / "b").string();
    msCfgVar_define(u"MS_CELLLIST", wide(a + "/*.cel;" + b + "/*.cel").c_str(), CFGLEVEL_User);
    // The list starts as null and is allocated by the check when names clash. The caller then owns
    // it and has to free it.
    TChar* list = nullptr;
    EXPECT_FALSE(comSymb_checkCellListIsUnique(&list));
    ASSERT_NE(list, nullptr);
    // Both paths of the clash are listed, one to a line and in the order of the folders in the
    // variable. The windows library, being unique, is left out.
    EXPECT_EQ(utf8(list), a + "/doors.cel\n" + b + "/DOORS.cel\n");
    tlStringDynamic_free(&list);

    // With only the second folder searched nothing clashes, so the check succeeds and there is no
    // list to free.
    msCfgVar_define(u"MS_CELLLIST", wide(b + "/*.cel").c_str(), CFGLEVEL_User);
    EXPECT_TRUE(comSymb_checkCellListIsUnique(&list));
    EXPECT_EQ(list, nullptr);
    msCfgVar_undefine(u"MS_CELLLIST");
}
}  // namespace

namespace {
// A model with the levels Walls (code 1) and Doors (code 7).
constexpr const char* WALLS_AND_DOORS = "dgnhost design file 1\n"
                                        "model 0 \"Default\" type=design 3d=1\n"
                                        "level 65 \"Walls\" code=1\n"
                                        "level 66 \"Doors\" code=7\n"
                                        "end\n";

TEST(SymbologyText, LevelDisplayNamesThroughTheComboBox)
{
    ASSERT_EQ(dgnhost_loadDesignText(WALLS_AND_DOORS, nullptr), SUCCESS);
    DialogItemDefinition items[] = {{DITEM_ComboBox, 1, nullptr, nullptr, 10, 10, 80, 12, 0, 0, 0}};
    ASSERT_EQ(dgnhost_defineDialog(38421, u"Levels", items, 1), SUCCESS);
    MSDialog* db = mdlDialog_open(nullptr, 38421);
    ASSERT_NE(db, nullptr);
    RawItemHdr* combo = dgnhost_findItem(db, DITEM_ComboBox, 1);
    ASSERT_EQ(tlComboBox_setListModel(db, combo, mdlModelRef_getActive(), TLCOMBOBOX_KIND_LevelNames, true, 1, nullptr),
              0);
    char text[512];
    // Without the display format: the name itself, 0x8000.
    EXPECT_EQ(comSymb_setDisplayNameFromLevelName(combo, text, "Doors"), 0x8000);
    EXPECT_STREQ(text, "Doors");
    msCfgVar_define(u"MS_LEVEL_DISPLAY_FORMAT", u"N", CFGLEVEL_User);
    // With the format "N" the display text is the same as the name. Only the status, 0 instead of
    // 0x8000, shows that the level was found.
    EXPECT_EQ(comSymb_setDisplayNameFromLevelName(combo, text, "Doors"), 0);
    EXPECT_STREQ(text, "Doors");
    EXPECT_EQ(comSymb_setLevelNameFromDisplayName(combo, text, "Walls"), 0);
    EXPECT_STREQ(text, "Walls");
    // A level that is not in the list is copied through unchanged and reported with 0x8000, in
    // this direction and in the other.
    EXPECT_EQ(comSymb_setLevelNameFromDisplayName(combo, text, "Roofs"), 0x8000);
    EXPECT_STREQ(text, "Roofs");
    EXPECT_EQ(comSymb_setDisplayNameFromLevelName(combo, text, "Roofs"), 0x8000);
    msCfgVar_undefine(u"MS_LEVEL_DISPLAY_FORMAT");
    // The combo box is taken off the level list first, before its dialog and then the model that
    // supplied the levels are reset.
    tlComboBox_setListModel(db, combo, mdlModelRef_getActive(), 0, false, 1, nullptr);
    dgnhost_resetDialogs();
    dgnhost_resetActiveModel();
}
}  // namespace

namespace {
TEST(SymbologyText, ByLevelValuesResolvedAndLevelListsAsNumbers)
{
    ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                     "model 0 \"Default\" type=design 3d=1\n"
                                     "level 65 \"Walls\" code=1 color=4 weight=3 style=2\n"
                                     "level 66 \"Doors\" code=7\n"
                                     "level 67 \"Door-Frames\" code=8\n"
                                     "end\n",
                                     nullptr),
              SUCCESS);
    DgnModelRef* model = mdlModelRef_getActive();
    TChar text[64];
    // With the flag set, the value is looked up at level 65 and put in front in parentheses:
    // colour 4, weight 3 and style 2 from the design text above. With the flag off, as in the last
    // call, only the word is written.
    EXPECT_EQ(tlSymb_getColourAsStringExt(text, TLSYMB_BYLEVEL, nullptr, true, model, 65), 0);
    EXPECT_EQ(std::u16string(text), u"(4) ByLevel");
    EXPECT_EQ(tlSymb_getWeightAsStringExt(text, TLSYMB_BYLEVEL, true, model, 65), 0);
    EXPECT_EQ(std::u16string(text), u"(3) ByLevel");
    EXPECT_EQ(tlSymb_getStyleAsStringExt(text, u"ByLevel", true, model, 65), 0);
    EXPECT_EQ(std::u16string(text), u"(2) ByLevel");
    tlSymb_getWeightAsStringExt(text, TLSYMB_BYLEVEL, false, model, 65);
    EXPECT_EQ(std::u16string(text), u"ByLevel");

    // Not asked: the named levels (wildcards allowed) as a range of codes.
    char list[64];
    std::strcpy(list, "Walls,Door*");
    // The numbers are level codes, not the ids 65 to 67. Walls is 1, and "Door*" matches Doors, 7,
    // and Door-Frames, 8, which join to "7-8". The result has 5 characters and just fits the limit
    // of 5.
    EXPECT_EQ(comSymb_levelStringClipToSize(list, model, 5, false, true, true), ACTIONBUTTON_OK);
    EXPECT_STREQ(list, "1,7-8");
    // Still too long with truncation on: cut at a comma.
    std::strcpy(list, "Walls,Door*");
    // The same "1,7-8" is now one character too long. Cut at its comma it leaves "1", and with
    // "..." it fills the 4 characters exactly.
    EXPECT_EQ(comSymb_levelStringClipToSize(list, model, 4, false, true, true), ACTIONBUTTON_OK);
    EXPECT_STREQ(list, "1...");
    dgnhost_resetActiveModel();
}

// A level list longer than 2,047 characters is read whole: a level named at
// its end still counts.
TEST(SymbologyText, LongLevelListIsReadWhole)
{
    ASSERT_EQ(dgnhost_loadDesignText(WALLS_AND_DOORS, nullptr), SUCCESS);
    std::string text = "Walls";
    // Each round adds 8 characters, so the text reaches 2,101 before Doors is added, well past the
    // 2,047 mentioned above.
    while (text.size() < 2100)
        text += ",Unknown";
    text += ",Doors";
    // The function shortens the list in place, so it gets a writable copy with its own terminator.
    std::vector<char> list(text.begin(), text.end());
    list.push_back(0);
    EXPECT_EQ(comSymb_levelStringClipToSize(list.data(), mdlModelRef_getActive(), 10, false, true, true),
              ACTIONBUTTON_OK);
    // Names that match no level drop out. 1 and 7 are not neighbours and stay separate instead of
    // forming a range.
    EXPECT_STREQ(list.data(), "1,7");
    dgnhost_resetActiveModel();
}
}  // namespace
