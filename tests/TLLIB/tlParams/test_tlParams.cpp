// Active parameters of every kind through the product library, the
// annotation-scale lock, and the key-ins and keystrokes sent to the host.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <string>

#include "ActiveParams.h"
#include "ActiveParamsDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlModelRef.h"
#include "mdlParams.h"
#include "mdlParamsActive.h"
#include "mdlParamsActiveDriver.h"
#include "mdlParamsDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlInput.h"
#include "tlParams.h"

namespace {

using testSupport::utf8;

// Each test starts from reset host state and leaves it reset, because the active parameters,
// texts, locks, active model and input queue live in the host, outside the fixture object. Without
// this, a value set in one test could satisfy a read in the next, and the input record counts and
// indexes checked below would be off.
struct Params : ::testing::Test
{
    void SetUp() override
    {
        dgnhost_resetActiveParams();
        dgnhost_resetActiveStrings();
        dgnhost_resetLocks();
        dgnhost_resetActiveModel();
        dgnhost_clearInput();
    }
    // The same resets serve both ends of a test, so state added to SetUp is also cleaned up
    // afterwards.
    void TearDown() override { SetUp(); }
};

TEST_F(Params, NumbersRoundTripByKind)
{
    // The setters all run before the first read, so a value that landed in another parameter's
    // place would show up as a wrong number further down.
    EXPECT_EQ(tlParams_setActiveUInteger(3u, ACTIVEPARAM_COLOR), 0);
    EXPECT_EQ(tlParams_setActiveInteger(-2, ACTIVEPARAM_LINESTYLE), 0);
    EXPECT_EQ(tlParams_setActiveDouble(45.5, ACTIVEPARAM_ANGLE), 0);
    DPoint3d scale{1, 2, 3};
    EXPECT_EQ(tlParams_setActiveDPoint3d(&scale, ACTIVEPARAM_CELLSCALE), 0);
    // The zeroed struct has one modifier bit set along with the scale it belongs to, and both must
    // come back.
    LineStyleParams style{};
    style.modifiers = STYLEMOD_SCALE;
    style.scale = 2.5;
    EXPECT_EQ(tlParams_setActiveLineStyleParams(&style, ACTIVEPARAM_LINESTYLEPARAMS), 0);

    // The outputs start at values that differ from the ones stored, so a getter that returned 0
    // without writing would fail the comparisons.
    UInt32 colour = 0;
    int lineStyle = 0;
    double angle = 0;
    DPoint3d point{};
    LineStyleParams readStyle{};
    EXPECT_EQ(tlParams_getActiveUInteger(&colour, ACTIVEPARAM_COLOR), 0);
    EXPECT_EQ(tlParams_getActiveInteger(&lineStyle, ACTIVEPARAM_LINESTYLE), 0);
    EXPECT_EQ(tlParams_getActiveDouble(&angle, ACTIVEPARAM_ANGLE), 0);
    EXPECT_EQ(tlParams_getActiveDPoint3d(&point, ACTIVEPARAM_CELLSCALE), 0);
    EXPECT_EQ(tlParams_getActiveLineStyleParams(&readStyle, ACTIVEPARAM_LINESTYLEPARAMS), 0);
    EXPECT_EQ(colour, 3u);
    EXPECT_EQ(lineStyle, -2);
    EXPECT_EQ(angle, 45.5);
    EXPECT_EQ(point.z, 3.0);
    EXPECT_EQ(readStyle.modifiers, STYLEMOD_SCALE);
    EXPECT_EQ(readStyle.scale, 2.5);
    // Kinds keep their own numbers: the double 1 is not the colour.
    double notColour = -1;
    // Reading the colour through the double getter succeeds but gives 0.0, since only the unsigned
    // value 3 was stored. Starting from -1 proves that the getter wrote the zero.
    EXPECT_EQ(tlParams_getActiveDouble(&notColour, ACTIVEPARAM_COLOR), 0);
    EXPECT_EQ(notColour, 0.0);

    // The pointer forms.
    double height = 2500;
    int number = 7;
    UInt32 weight = 4;
    EXPECT_EQ(tlParams_setActiveDoublePtr(&height, ACTIVEPARAM_TEXTHEIGHT), 0);
    // This replaces the -2 stored earlier. The variable lineStyle still holds -2 until the next
    // read, so finding 7 there shows that the pointer form really stored its value.
    EXPECT_EQ(tlParams_setActiveIntegerPtr(&number, ACTIVEPARAM_LINESTYLE), 0);
    EXPECT_EQ(tlParams_setActiveUIntegerPtr(&weight, ACTIVEPARAM_WEIGHT), 0);
    double readHeight = 0;
    EXPECT_EQ(tlParams_getActiveDouble(&readHeight, ACTIVEPARAM_TEXTHEIGHT), 0);
    EXPECT_EQ(readHeight, 2500.0);
    EXPECT_EQ(tlParams_getActiveInteger(&lineStyle, ACTIVEPARAM_LINESTYLE), 0);
    EXPECT_EQ(lineStyle, 7);
    // The variable colour is reused to read the weight. It held 3 before, so 4 can only come from
    // this call.
    EXPECT_EQ(tlParams_getActiveUInteger(&colour, ACTIVEPARAM_WEIGHT), 0);
    EXPECT_EQ(colour, 4u);

    // Null pointers and the host's refusals.
    EXPECT_EQ(tlParams_setActiveDoublePtr(nullptr, 10), 0x8000);
    // Null is answered with 0x8000 by setters and getters alike, which keeps it distinct from the
    // ERROR that a bad parameter number gives below.
    EXPECT_EQ(tlParams_setActiveIntegerPtr(nullptr, 3), 0x8000);
    EXPECT_EQ(tlParams_setActiveUIntegerPtr(nullptr, 1), 0x8000);
    EXPECT_EQ(tlParams_setActiveDPoint3d(nullptr, 38), 0x8000);
    EXPECT_EQ(tlParams_setActiveLineStyleParams(nullptr, 45), 0x8000);
    EXPECT_EQ(tlParams_getActiveDouble(nullptr, 10), 0x8000);
    EXPECT_EQ(tlParams_getActiveInteger(nullptr, 3), 0x8000);
    EXPECT_EQ(tlParams_getActiveUInteger(nullptr, 1), 0x8000);
    EXPECT_EQ(tlParams_getActiveDPoint3d(nullptr, 38), 0x8000);
    EXPECT_EQ(tlParams_getActiveLineStyleParams(nullptr, 45), 0x8000);
    EXPECT_EQ(tlParams_setActiveDouble(1.0, -1), ERROR);
    // The 9 is a marker: after the refused read it must still be there, so callers can keep a
    // default in the output variable.
    angle = 9;
    EXPECT_EQ(tlParams_getActiveDouble(&angle, -1), ERROR);
    EXPECT_EQ(angle, 9.0);
}

TEST_F(Params, TextsWideAndNarrowWithinTheCallersSize)
{
    EXPECT_EQ(tlParams_setActiveTChar(u"Notes", ACTIVEPARAM_TEXTSTYLENAME), 0);
    // Sixteen elements go with a size of 15, because the wide getters write up to size characters
    // and then a terminator. A buffer therefore needs size + 1 elements: size 3 below writes N, o,
    // t and the terminator, four in all.
    TChar wide[16];
    EXPECT_EQ(tlParams_getActiveTChar(wide, 15, ACTIVEPARAM_TEXTSTYLENAME), 0);
    EXPECT_EQ(WString(wide), u"Notes");
    EXPECT_EQ(tlParams_getActiveWChar(wide, 3, ACTIVEPARAM_TEXTSTYLENAME), 0);
    EXPECT_EQ(WString(wide), u"Not");  // at most size characters and the terminator
    EXPECT_EQ(tlParams_getActiveTChar(nullptr, 15, ACTIVEPARAM_TEXTSTYLENAME), 0x8000);

    EXPECT_EQ(tlParams_setActiveChar("Green", ACTIVEPARAM_LINESTYLENAME), 0);
    EXPECT_EQ(tlParams_getActiveTChar(wide, 15, ACTIVEPARAM_LINESTYLENAME), 0);
    EXPECT_EQ(WString(wide), u"Green");
    char narrow[16];
    // The narrow getter counts differently: its size is in bytes and includes the terminator, so
    // the full sizeof is the right argument here.
    EXPECT_EQ(tlParams_getActiveChar(narrow, sizeof narrow, ACTIVEPARAM_LINESTYLENAME), 0);
    EXPECT_STREQ(narrow, "Green");
    // A cut text is reported as 0x8000 yet still written, whereas the wide getter returned 0 for
    // its cut "Not". A caller cannot treat this status as meaning that the buffer is untouched.
    EXPECT_EQ(tlParams_getActiveChar(narrow, 3, ACTIVEPARAM_LINESTYLENAME), 0x8000);
    EXPECT_STREQ(narrow, "Gr");  // three bytes with the terminator, and the cut said
    EXPECT_EQ(tlParams_getActiveChar(nullptr, 3, ACTIVEPARAM_LINESTYLENAME), 0x8000);
    // Null is a valid text for the setter. It clears the name, and the read that follows succeeds
    // with an empty string.
    EXPECT_EQ(tlParams_setActiveChar(nullptr, ACTIVEPARAM_LINESTYLENAME), 0);
    EXPECT_EQ(tlParams_getActiveTChar(wide, 15, ACTIVEPARAM_LINESTYLENAME), 0);
    EXPECT_EQ(WString(wide), u"");
}

TEST_F(Params, AnnotationScaleLockNeedsTheLockAndTheModelFlag)
{
    // The flag is set on the active model, the same one whose state the lock query must take into
    // account.
    DgnModelRef* active = mdlModelRef_getActive();
    EXPECT_FALSE(tlParams_getActiveAnnotationScaleLock());
    mdlParams_setLock(LOCK_AnnotationScale, 1);
    EXPECT_FALSE(tlParams_getActiveAnnotationScaleLock());  // flag 38 off
    mdlModelRef_setModelFlag(active, MODELFLAG_AnnotationScaleOn, 1);
    EXPECT_TRUE(tlParams_getActiveAnnotationScaleLock());
    // The model flag is still on here, so this false comes from the lock alone. Together with the
    // earlier steps it shows that both conditions are required.
    mdlParams_setLock(LOCK_AnnotationScale, 0);
    EXPECT_FALSE(tlParams_getActiveAnnotationScaleLock());
}

TEST_F(Params, KeyinsAsDialogCommandsAndExtended)
{
    // The flag selects how the key-in is queued: true gives a synchronized record with source 0,
    // false an unsynchronized one with source 416. Both go to the end of the queue.
    EXPECT_EQ(tlInput_sendStringAsDialogCmd(u"dimstyleset text", true), 0);
    EXPECT_EQ(tlInput_sendStringAsDialogCmd(u"place text", false), 0);
    // Empty and null texts return 0 but queue nothing, which is why five calls leave three
    // records.
    EXPECT_EQ(tlInput_sendStringAsDialogCmd(u"", false), 0);
    EXPECT_EQ(tlInput_sendStringAsDialogCmd(nullptr, true), 0);
    // The literal argument is deliberately 5 rather than 1, to show that the record holds a
    // normalized 1.
    EXPECT_EQ(tlInput_sendKeyinExtended(u"co=3", 5, INPUTQ_HEAD, u"TASK", 7), 0);
    // This must stop the test on a mismatch, because the records fetched below are dereferenced
    // without a null check.
    ASSERT_EQ(dgnhost_inputRecordCount(), 3);
    const InputQueueRecord* synchronized = dgnhost_getInputRecord(0);
    EXPECT_EQ(synchronized->keyin, u"dimstyleset text");
    EXPECT_TRUE(synchronized->synchronized);
    EXPECT_EQ(synchronized->literal, 0);
    EXPECT_EQ(synchronized->position, INPUTQ_EOQ);
    EXPECT_EQ(synchronized->source, 0);
    const InputQueueRecord* command = dgnhost_getInputRecord(1);
    EXPECT_FALSE(command->synchronized);
    EXPECT_EQ(command->source, 416);
    EXPECT_EQ(command->position, INPUTQ_EOQ);
    EXPECT_EQ(command->taskId, u"");
    const InputQueueRecord* extended = dgnhost_getInputRecord(2);
    EXPECT_EQ(extended->literal, 1);  // non-zero is true
    EXPECT_EQ(extended->position, INPUTQ_HEAD);
    EXPECT_EQ(extended->taskId, u"TASK");
    EXPECT_EQ(extended->source, 7);
}

TEST_F(Params, KeystrokesOneRecordACharacter)
{
    // The accented letter is a single UTF-16 unit, so the string yields three records. The null
    // text after it returns 0 and adds none.
    EXPECT_EQ(tlInput_sendStringAsKeystrokes(u"Ab\u00E9"), 0);
    EXPECT_EQ(tlInput_sendStringAsKeystrokes(nullptr), 0);
    ASSERT_EQ(dgnhost_inputRecordCount(), 3);
    const char16_t expected[] = {u'A', u'b', u'\u00E9'};
    for (int i = 0; i < 3; ++i) {
        const InputQueueRecord* r = dgnhost_getInputRecord(i);
        ASSERT_EQ(r->kind, INPUTENTRY_Message);
        // The exact size is asserted before the copies below, which read fixed offsets up to byte
        // 131.
        ASSERT_EQ(r->message.size(), 2424u);
        EXPECT_EQ(r->position, -1);
        UInt64 first = 0;
        UInt32 second = 0, third = 0, at120 = 0, at124 = 0, at128 = 0;
        // Copying the fields out with memcpy avoids alignment and aliasing assumptions about the
        // byte buffer. The first field is eight bytes wide, the others four.
        std::memcpy(&first, &r->message[0], 8);
        std::memcpy(&second, &r->message[8], 4);
        std::memcpy(&third, &r->message[12], 4);
        std::memcpy(&at120, &r->message[120], 4);
        std::memcpy(&at124, &r->message[124], 4);
        std::memcpy(&at128, &r->message[128], 4);
        EXPECT_EQ(first, 136u);
        EXPECT_EQ(second, 530u);
        EXPECT_EQ(third, 400u);
        // The character code appears twice, at 120 and at 128, with four zero bytes between. For
        // 'A' both places hold 65.
        EXPECT_EQ(at120, static_cast<UInt32>(expected[i]));
        EXPECT_EQ(at124, 0u);
        EXPECT_EQ(at128, static_cast<UInt32>(expected[i]));
        // Every other byte is zero.
        size_t nonZero = 0;
        // The skipped ranges are the fields already compared: bytes 0 to 15, 120 to 123 and 128 to
        // 131. That leaves 2400 of the 2424 bytes that must be zero, so a stray write anywhere
        // else in the message is caught.
        for (size_t b = 0; b < r->message.size(); ++b)
            if (r->message[b] && !(b < 16 || (b >= 120 && b < 124) || (b >= 128 && b < 132)))
                ++nonZero;
        EXPECT_EQ(nonZero, 0u);
    }
}

}  // namespace
