// The stand-in host's level creation, line styles, bit-mask linkages, text
// elements and the key-in recorder's active settings.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <string>
#include <vector>

#include "ActiveParams.h"
#include "mdlBitMask.h"
#include "mdlElement.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlLevelAccess.h"
#include "mdlLevelCache.h"
#include "mdlLevelTable.h"
#include "mdlLineStyle.h"
#include "mdlModelRef.h"
#include "mdlText.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msTcb.h"

namespace {

using testSupport::utf8;

// The fixture clears the active model, the input queue and the active settings on both sides of a
// test. All three belong to the host and outlive a test, so a leftover level or key-in would shift
// the ids and record numbers that the tests state as fixed values.
struct HostLevelsAndKeyins : ::testing::Test
{
    DgnModelRefP model = nullptr;
    void SetUp() override
    {
        dgnhost_resetActiveModel();
        model = mdlModelRef_getActive();
        // Input records are numbered from 0 in the order they were sent, so the queue has to be
        // empty for the record indexes used below to hold.
        dgnhost_clearInput();
        dgnhost_resetActiveSettings();
    }
    void TearDown() override
    {
        dgnhost_clearInput();
        dgnhost_resetActiveSettings();
        dgnhost_resetActiveModel();
    }
    // Gives the setting as UTF-8, or "<unset>" when the host has none, so that a failed comparison
    // tells a missing setting from an empty one.
    std::string setting(const char* name)
    {
        WString value;
        return dgnhost_getActiveSetting(name, &value) ? utf8(value) : "<unset>";
    }
};

TEST_F(HostLevelsAndKeyins, CreatingLevels)
{
    LevelId id = 0;
    // With LEVEL_NULL_CODE the host picks the code itself. In the fresh model the new level gets
    // id 65 and code 1, and the checks below build on both numbers.
    ASSERT_EQ(mdlLevel_create(&id, model, u"Walls", LEVEL_NULL_CODE, LEVEL_NULL_ID), SUCCESS);
    EXPECT_EQ(id, 65u);
    EXPECT_EQ(mdlLevelTable_rewrite(model), SUCCESS);
    LevelCode code = 0;
    EXPECT_EQ(mdlLevel_getCode(&code, model, id), SUCCESS);
    EXPECT_EQ(code, 1u);
    LevelId found = 0;
    EXPECT_EQ(mdlLevel_getIdFromName(&found, model, u"Walls"), SUCCESS);
    EXPECT_EQ(found, id);
    EXPECT_EQ(mdlLevelCache_findByCode(&found, nullptr, model, 1, 0), SUCCESS);
    // Here and in the calls below one argument at a time is wrong, so each error code has one
    // cause: a taken name, the taken code 1, an empty name, a parent id that does not exist. A
    // null id pointer is accepted.
    EXPECT_EQ(mdlLevel_create(nullptr, model, u"Walls", LEVEL_NULL_CODE, LEVEL_NULL_ID), LEVEL_ERROR_NameExists);
    EXPECT_EQ(mdlLevel_create(nullptr, model, u"Other", 1, LEVEL_NULL_ID), LEVEL_ERROR_CodeExists);
    EXPECT_EQ(mdlLevel_create(nullptr, model, u"", LEVEL_NULL_CODE, LEVEL_NULL_ID), LEVEL_ERROR_BadName);
    EXPECT_EQ(mdlLevel_create(nullptr, model, u"Child", LEVEL_NULL_CODE, 4711), LEVEL_ERROR_BadParent);
    // A name of 512 characters is too long and gives the same error as an empty one.
    EXPECT_EQ(mdlLevel_create(nullptr, model, std::u16string(512, u'x').c_str(), LEVEL_NULL_CODE, LEVEL_NULL_ID),
              LEVEL_ERROR_BadName);
    // The three values differ, so color, style and weight cannot be swapped between set and get
    // without a check failing.
    ASSERT_EQ(mdlLevel_setSymbology(model, id, 3, 2, 1), SUCCESS);
    UInt32 color = 0, weight = 0;
    Int32 style = 0;
    EXPECT_EQ(mdlLevel_getSymbology(&color, &style, &weight, model, id), SUCCESS);
    EXPECT_EQ(color, 3u);
    EXPECT_EQ(style, 2);
    EXPECT_EQ(weight, 1u);
    // Saved and read again through the text form.
    WString dump = dgnhost_dumpMasterFile();
    EXPECT_NE(utf8(dump).find("\"Walls\""), std::string::npos);
}

TEST_F(HostLevelsAndKeyins, LevelNamesIgnoreCase)
{
    LevelId walls = 0;
    ASSERT_EQ(mdlLevel_create(&walls, model, u"Walls", LEVEL_NULL_CODE, LEVEL_NULL_ID), SUCCESS);
    // Both look-ups must agree for each spelling: the one in the model's own table and the one
    // through the level cache.
    for (const char16_t* name : {u"Walls", u"WALLS", u"walls", u"wALLs"}) {
        LevelId found = 0;
        EXPECT_EQ(mdlLevel_getIdFromName(&found, model, name), SUCCESS) << utf8(name);
        EXPECT_EQ(found, walls) << utf8(name);
        found = 0;
        DgnModelRefP owner = nullptr;
        EXPECT_EQ(mdlLevelCache_findByName(&found, &owner, model, name, LEVELCACHE_SEARCH_Libraries), SUCCESS)
            << utf8(name);
        EXPECT_EQ(found, walls) << utf8(name);
        // Although the search may go on into libraries, the level is the model's own, so the owner
        // is the model itself.
        EXPECT_EQ(owner, model) << utf8(name);
    }
    LevelId found = 0;
    // Only case is ignored: a shorter name does not match, and in the next line a trailing blank
    // makes a different name.
    EXPECT_EQ(mdlLevel_getIdFromName(&found, model, u"Wall"), ERROR);
    EXPECT_EQ(mdlLevelCache_findByName(&found, nullptr, model, u"Walls ", 0), ERROR);

    // No second level that differs only in case; the stored name keeps its case.
    int levels = mdlLevelTable_getLevelCount(model);
    // The count taken before this call shows that the refused create left nothing behind in the
    // table.
    EXPECT_EQ(mdlLevel_create(nullptr, model, u"WALLS", LEVEL_NULL_CODE, LEVEL_NULL_ID), LEVEL_ERROR_NameExists);
    EXPECT_EQ(mdlLevelTable_getLevelCount(model), levels);
    WChar name[LEVEL_NAME_MAX + 1];
    ASSERT_EQ(mdlLevel_getName(name, LEVEL_NAME_MAX, model, walls), SUCCESS);
    EXPECT_EQ(std::u16string(name), u"Walls");
    // The host's own level, by any case.
    EXPECT_EQ(mdlLevel_getIdFromName(&found, model, u"DEFAULT"), SUCCESS);
    EXPECT_EQ(found, LEVEL_DEFAULT_LEVEL_ID);
}

TEST_F(HostLevelsAndKeyins, LineStyles)
{
    Int32 number = 0;
    // With -1 the host chooses the number, which is 8 for the first style added. A number given by
    // the caller, such as the 3 further down, is refused.
    ASSERT_EQ(mdlLineStyle_addToFile(&number, u"Dashed", -1, model), SUCCESS);
    EXPECT_EQ(number, 8);
    EXPECT_EQ(mdlLineStyle_numberFromName(u"DASHED", model, false), 8);
    // A name made of digits is read as a style number, so "0" gives 0 without any style of that
    // name. "9" lies past the one added style, 8, and is not found.
    EXPECT_EQ(mdlLineStyle_numberFromName(u"0", model, false), 0);
    EXPECT_EQ(mdlLineStyle_numberFromName(u"9", model, false), LINESTYLE_NOT_FOUND);
    // Style names ignore case too, so "dashed" is already taken by "Dashed".
    EXPECT_EQ(mdlLineStyle_addToFile(nullptr, u"dashed", -1, model), ERROR);
    EXPECT_EQ(mdlLineStyle_addToFile(nullptr, u"Three", 3, model), ERROR);
    WChar name[LINESTYLE_NAME_MAX];
    EXPECT_EQ(mdlLineStyle_nameFromNumber(name, LINESTYLE_NAME_MAX, 8, model), SUCCESS);
    EXPECT_EQ(utf8(name), "Dashed");
    // By-level is a style value without a name of its own, so there is nothing to write into the
    // buffer.
    EXPECT_EQ(mdlLineStyle_nameFromNumber(name, LINESTYLE_NAME_MAX, LINESTYLE_BYLEVEL, model), ERROR);
}

TEST_F(HostLevelsAndKeyins, BitMaskLinkageRoundTrip)
{
    // The buffer has the full MAX_ELEMENT_SIZE, because the linkage makes the element longer in
    // place. The element pointer looks into this vector, so the vector must not be resized while
    // the pointer is in use.
    std::vector<uint8_t> record(MAX_ELEMENT_SIZE, 0);
    MSElement* el = reinterpret_cast<MSElement*>(record.data());
    ASSERT_EQ(mdlText_create(el, nullptr, u"abc", nullptr, nullptr, nullptr, nullptr, nullptr, model), SUCCESS);
    BitMaskP mask = nullptr, back = nullptr;
    mdlBitMask_create(&mask, false);
    // 15 and 16 lie on either side of a 16-bit boundary and 33 is in the third group of 16, so a
    // mistake in splitting the mask into words would show up in the list of bits.
    for (UInt32 bit : {0u, 15u, 16u, 33u})
        mdlBitMask_setBit(mask, bit, true);
    ASSERT_EQ(mdlBitMask_appendToElement(el, 6, mask), SUCCESS);
    ASSERT_EQ(mdlBitMask_extractFromElement(&back, el, 6), SUCCESS);
    WString a, b;
    mdlBitMask_getAsString(mask, &a, 0);
    mdlBitMask_getAsString(back, &b, 0);
    EXPECT_EQ(utf8(b), "0,15,16,33");
    EXPECT_EQ(a, b);
    // The mask was stored under 6, so asking for 7 fails although the element does have a mask
    // linkage.
    EXPECT_EQ(mdlBitMask_extractFromElement(&back, el, 7), ERROR);
    BitMaskP copy = nullptr;
    ASSERT_EQ(mdlBitMask_clone(&copy, mask), SUCCESS);
    mdlBitMask_invertAll(copy);
    // Inverting covers bits 0 to 33, that is up to the highest bit set: 34 bits less the 4 that
    // were on leaves 30.
    EXPECT_EQ(mdlBitMask_getNumBitsSet(copy), 34u - 4u);
    mdlBitMask_free(&mask);
    // The extracted mask belongs to the caller just like the created and the cloned one, so all
    // three are freed.
    mdlBitMask_free(&back);
    mdlBitMask_free(&copy);
}

TEST_F(HostLevelsAndKeyins, ATextNodeElementTakesTheCounterAndReadsBack)
{
    std::vector<uint8_t> record(MAX_ELEMENT_SIZE, 0);
    MSElement* node = reinterpret_cast<MSElement*>(record.data());
    // Creating the node takes the number 5 from this counter and leaves 6 for the next one; both
    // halves are checked below.
    tcb->textNodeCounter = 5;
    // The braces set all nine entries to zero, so only the three that are not zero need a value.
    // The x axis turns into y, which is why [0][0] reads back as 0 and [1][0] as 1.
    RotMatrix quarter{};  // a quarter turn about z
    quarter.form3d[0][1] = -1;
    quarter.form3d[1][0] = 1;
    quarter.form3d[2][2] = 1;
    DPoint3d origin{100, 200, 0};
    TextSizeParam size{1, {300, 400}, 0.75};
    TextParamWide params{};
    params.font = 3;
    params.just = 7;
    params.lineSpacing = 50;
    params.flags = 0x800000;  // the record keeps no flags
    ASSERT_EQ(mdlTextNode_createWide(node, nullptr, &origin, &quarter, &size, &params, model), SUCCESS);
    EXPECT_EQ(tcb->textNodeCounter, 6u);
    EXPECT_EQ(mdlElement_getType(node), ELMTYPE_TextNode);

    DPoint3d o{};
    RotMatrix r{};
    TextSizeParam s{};
    TextParamWide p{};
    ASSERT_EQ(mdlTextNode_extractWide(&o, &r, &s, &p, node), SUCCESS);
    // The record layout depends on the model, so the node number is read from the 3D or the 2D
    // member accordingly.
    EXPECT_EQ(mdlModelRef_is3D(model) ? node->textNode3d.nodeNumber : node->textNode2d.nodeNumber, 5u);
    EXPECT_DOUBLE_EQ(o.x, 100.0);
    EXPECT_DOUBLE_EQ(o.y, 200.0);
    // The rotation is compared with a tolerance, because it may come back from the record with
    // rounding.
    EXPECT_NEAR(r.form3d[0][0], 0.0, 1e-12);
    EXPECT_NEAR(r.form3d[1][0], 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(s.size.width, 300.0);
    EXPECT_DOUBLE_EQ(s.size.height, 400.0);
    EXPECT_EQ(p.font, 3u);
    EXPECT_EQ(p.just, 7);
    EXPECT_DOUBLE_EQ(p.lineSpacing, 50.0);
    EXPECT_EQ(p.flags, 0u);
    // A text is no node.
    ASSERT_EQ(mdlText_create(node, nullptr, u"abc", nullptr, nullptr, nullptr, nullptr, nullptr, model), SUCCESS);
    EXPECT_EQ(mdlTextNode_extractWide(&o, &r, &s, &p, node), ERROR);
    // The counter lives in the global tcb and neither SetUp nor TearDown sets it, so the test puts
    // it back by hand.
    tcb->textNodeCounter = 0;
}

TEST_F(HostLevelsAndKeyins, RecorderActsOnActiveSettings)
{
    // The level has to exist first, because the synchronised key-in on the next line runs while it
    // is being sent.
    ASSERT_EQ(mdlLevel_create(nullptr, model, u"Walls", LEVEL_NULL_CODE, LEVEL_NULL_ID), SUCCESS);
    mdlInput_sendSynchronizedKeyinFrom(u"lv=Walls", 1, INPUTQ_EOQ, nullptr, 7);
    mdlInput_sendKeyin(u"co=3", 0, INPUTQ_EOQ, nullptr);
    mdlInput_sendKeyin(u"ACTIVE WEIGHT 2", 0, INPUTQ_EOQ, nullptr);
    // One value sets both height and width: 2.5 comes back as 2500 for each, which is 1000 UORs to
    // the unit in this model.
    mdlInput_sendKeyin(u"tx=2.5000", 0, INPUTQ_EOQ, nullptr);
    mdlInput_sendKeyin(u"textstyleset italics OFF", 1, INPUTQ_EOQ, nullptr);
    mdlInput_sendKeyin(u"lv=Nowhere", 0, INPUTQ_EOQ, nullptr);
    mdlInput_sendKeyin(u"place text", 0, INPUTQ_EOQ, nullptr);
    // One key-in can hold several settings, separated by semicolons and line breaks. It counts as
    // one record, number 7, and the quotes around the font name are dropped.
    mdlInput_sendKeyin(u"lc=DASHED;\nft=\"Arial\";", 0, INPUTQ_EOQ, nullptr);
    mdlInput_sendKeyin(u"active level", 0, INPUTQ_EOQ, nullptr);
    // Nine key-ins were sent and the first has already run, which leaves eight to process,
    // including those that turn out to have no effect.
    EXPECT_EQ(dgnhost_processInputQueue(), 8);  // the synchronised one ran when it was sent
    // The later "lv=Nowhere" and the bare "active level" were not acted on, so the level set first
    // is still active.
    EXPECT_EQ(setting("level"), "Walls");
    EXPECT_EQ(setting("color"), "3");
    EXPECT_EQ(setting("weight"), "2");
    double height = 0.0, width = 0.0;  // text size: parameters 10 and 11 in UORs
    ActiveParams::GetValue(height, ACTIVEPARAM_TEXTHEIGHT);
    ActiveParams::GetValue(width, ACTIVEPARAM_TEXTWIDTH);
    EXPECT_EQ(height, 2500.0);
    EXPECT_EQ(width, 2500.0);
    EXPECT_EQ(setting("italics"), "off");
    EXPECT_EQ(setting("style"), "DASHED");
    EXPECT_EQ(setting("font"), "Arial");
    const InputQueueRecord* first = dgnhost_getInputRecord(0);
    EXPECT_TRUE(first->actedOn);
    EXPECT_EQ(first->literal, 1);
    EXPECT_EQ(first->source, 7);
    EXPECT_TRUE(first->synchronized);
    EXPECT_FALSE(dgnhost_getInputRecord(5)->actedOn);  // no such level
    EXPECT_FALSE(dgnhost_getInputRecord(6)->actedOn);  // not a setting, no handler
    EXPECT_TRUE(dgnhost_getInputRecord(7)->actedOn);
    EXPECT_FALSE(dgnhost_getInputRecord(8)->actedOn);  // no value
    EXPECT_EQ(utf8(dgnhost_getInputRecord(6)->keyin), "place text");

    // A level code; a refused setting goes on to a driver's handler.
    std::vector<std::u16string> seen;
    // The host takes a plain function and a data pointer, so the vector is handed over as data and
    // cast back here. The text is copied into a string of its own.
    struct Handler
    {
        static int run(const WChar* text, void* data)
        {
            static_cast<std::vector<std::u16string>*>(data)->push_back(text);
            return 1;
        }
    };
    dgnhost_setKeyinHandler(&Handler::run, &seen);
    // Both this and "lv=1" are accepted as codes and run in order, so the last one stays. The
    // setting keeps the text as typed, "1" and not "Walls". Code 99 belongs to no level, so that
    // key-in alone reaches the handler.
    mdlInput_sendKeyin(u"active level 0", 0, INPUTQ_EOQ, nullptr);
    mdlInput_sendKeyin(u"lv=1", 0, INPUTQ_EOQ, nullptr);
    mdlInput_sendKeyin(u"lv=99", 0, INPUTQ_EOQ, nullptr);
    dgnhost_processInputQueue();
    // The handler is taken out before the vector goes out of scope, since the host would otherwise
    // keep a pointer to it.
    dgnhost_setKeyinHandler(nullptr, nullptr);
    EXPECT_EQ(setting("level"), "1");
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"lv=99"}));
}

}  // namespace
