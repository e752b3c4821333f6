/*
 * Checks the wide and narrow texts that the tlDebug functions build for dialog messages, button
 * events, unload reasons, type codes and docking names. Most dialog message checks build a message
 * with messageOfType, fill the union member that belongs to its type, and compare the result of
 * hookText with the full expected string. The size and null checks call the builder directly,
 * because hookText expects status 0. The tests share no fixture, and each one sets up its own
 * data.
 */
#include <gtest/gtest.h>

#include <string>

#include "msDialog.h"
#include "tlDebug.h"

namespace {

DialogMessage messageOfType(int type)
{
    DialogMessage m{};
    m.messageType = type;
    return m;
}

// The buffer starts as "junk" so that a call which reports 0 without writing anything still fails
// the caller's comparison. The return converts the array up to its first zero, so the builder must
// terminate its text.
std::u16string hookText(const DialogMessage& m)
{
    TChar buffer[512] = u"junk";
    EXPECT_EQ(tlDebug_buildDialogHookMessage(buffer, 511, &m), 0);
    return buffer;
}

TEST(TlDebug, PlainDialogMessageTexts)
{
    // Types whose text also carries values, such as RESIZE, are left to the tests below. The
    // numbering has gaps, so a new row needs its exact type number, not the next position in the
    // list.
    const std::pair<int, const char16_t*> cases[] = {
        {0, u"Dialog msg CREATE"},         {1, u"Dialog msg INIT"},
        {2, u"Dialog msg DESTROY"},        {3, u"Dialog msg UPDATE"},
        {5, u"Dialog msg CALCSIZE"},       {6, u"Dialog msg FONTCHANGED"},
        {7, u"Dialog msg SYNCH:"},         {8, u"Dialog msg BUTTON"},
        {9, u"Dialog msg KEYSTROKE"},      {10, u"Dialog msg FOCUSIN"},
        {11, u"Dialog msg FOCUSOUT"},      {12, u"Dialog msg ITEMFOCUSIN"},
        {13, u"Dialog msg ITEMFOCUSOUT"},  {14, u"Dialog msg CHILDDESTROYED"},
        {15, u"Dialog msg ACTIONBUTTON"},  {16, u"Dialog msg USER"},
        {17, u"Dialog msg ANOTHEROPENED"}, {18, u"Dialog msg ANOTHERCLOSED"},
        {19, u"Dialog msg STATECHANGED"},  {20, u"Dialog msg HIDE"},
        {21, u"Dialog msg MINIMIZE"},      {22, u"Dialog msg MAXIMIZE"},
        {23, u"Dialog msg ACTIVATE"},      {24, u"Dialog msg BEFOREDESTROY"},
        {28, u"Dialog msg WINDOWMOVING"},  {29, u"Dialog msg BEFOREUNDOCK"},
        {30, u"Dialog msg SCREENCHANGE"},  {31, u"Dialog msg ATTACH"},
        {32, u"Dialog msg CREATED"},       {33, u"Dialog msg MOTION"},
        {35, u"Dialog msg DETACH"},        {36, u"Dialog msg DROPTARGET"},
        {37, u"Dialog msg TITLECHANGED"},  {38, u"Dialog msg RESTORED"},
        {49, u"Dialog msg HOOKRESOLVE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(hookText(messageOfType(c.first)), c.second);
    }
}

TEST(TlDebug, TypesOutsideTheTableAreUnknown)
{
    // 27, 41, 44 and 48 lie in gaps between named types, 50 is just past the highest one in the
    // table above, and -1 and 1000 are well outside.
    for (int type : {27, 41, 44, 48, 50, -1, 1000}) {
        SCOPED_TRACE(type);
        // The digits and the minus sign are ASCII, so widening them char by char is exact: -1
        // gives "UNKNOWN (-1)".
        std::string digits = std::to_string(type);
        EXPECT_EQ(hookText(messageOfType(type)),
                  u"Dialog msg UNKNOWN (" + std::u16string(digits.begin(), digits.end()) + u")");
    }
}

TEST(TlDebug, MessagesWithValues)
{
    DialogMessage resize = messageOfType(DIALOG_MESSAGE_RESIZE);
    resize.u.resize.corners = 3;
    resize.u.resize.oldContent = BSIRect{{0, 0}, {100, 50}};
    // The second pair is printed as the corner itself, not as a size: from y = -2 to 240 the
    // height would be 242, yet the text says 240.
    resize.u.resize.newContent = BSIRect{{0, -2}, {320, 240}};
    resize.u.resize.forceCompleteRedraw = true;
    EXPECT_EQ(hookText(resize), u"Dialog msg RESIZE: corners: 3, oldContent: (0,0) x (100,50) newContent: (0,-2) x "
                                u"(320,240), forceCompleteRedraw = 1");

    DialogMessage docked = messageOfType(DIALOG_MESSAGE_DOCKEDEXTENT);
    docked.u.dockedExtent = {3, 1, 200, 40};
    EXPECT_EQ(hookText(docked), u"Dialog msg DOCKEDEXTENT, pos = Top, extentFlag = 1, dockExtent = 200 x 40");
    // Only the position changes, so the fallback name must leave the flag and the extent in the
    // text as they were.
    docked.u.dockedExtent.dockPosition = -1;
    EXPECT_EQ(hookText(docked), u"Dialog msg DOCKEDEXTENT, pos = <UNKNOWN>, extentFlag = 1, dockExtent = 200 x 40");

    DialogMessage wheel = messageOfType(DIALOG_MESSAGE_MOUSEWHEEL);
    wheel.u.mouseWheel = {-120, 3};
    EXPECT_EQ(hookText(wheel), u"Dialog msg MOUSEWHEEL: wheelDelta = -120, scrollIncrement = 3");

    DialogMessage docking = messageOfType(DIALOG_MESSAGE_DOCKINGSTATE);
    // State 7 is above the known range of 0 to 3 and gets the fallback name.
    docking.u.dockingState.state = 7;
    EXPECT_EQ(hookText(docking), u"Dialog msg DOCKINGSTATE: <UNKNOWN>");
    docking.u.dockingState.state = 2;
    EXPECT_EQ(hookText(docking), u"Dialog msg DOCKINGSTATE: Undocking");

    DialogMessage autoHide = messageOfType(DIALOG_MESSAGE_AUTOHIDESTATE);
    // Unlike the docking state, this state is printed as a plain number.
    autoHide.u.autoHideState.state = 2;
    EXPECT_EQ(hookText(autoHide), u"Dialog msg AUTOHIDESTATE: 2");
}

TEST(TlDebug, PreButtonTexts)
{
    struct Case
    {
        int button, transition, clicks;
        char noDrag;
        int time, qualifiers;
        const char16_t* text;
    };
    // With noDrag 0, a time of 0 reads DUMMY-DRAG and any other is divided by 1000, so 1500 gives
    // 1.5000000; noDrag 1 drops the drag part. Transition is matched as a whole value: 3 is
    // unknown although 1 is UP and 2 is DOWN. Three clicks read as SINGLE-CLICK. Qualifiers are
    // bits: 0x14 names two keys, 0x1C adds 0x08 for CTRL, and 0x1 matches none of them.
    const Case cases[] = {
        {512, 2, 1, 0, 0, 0, u"Dialog msg PREBUTTON: LEFT BUTTON DOWN SINGLE-CLICK DUMMY-DRAG"},
        {512, 2, 1, 0, 1500, 0, u"Dialog msg PREBUTTON: LEFT BUTTON DOWN SINGLE-CLICK DRAG 1.5000000 MILLISECS"},
        {512, 2, 1, 1, 1500, 0, u"Dialog msg PREBUTTON: LEFT BUTTON DOWN SINGLE-CLICK"},
        {515, 1, 2, 1, 0, 0x14,
         u"Dialog msg PREBUTTON: RIGHT BUTTON UP DOUBLE-CLICK QUALIFIER KEYS: 20 (<SHIFT><ALT>)"},
        {515, 16, 3, 1, 0, 0x1, u"Dialog msg PREBUTTON: RIGHT BUTTON CLICK SINGLE-CLICK QUALIFIER KEYS: 1 ([UNKNOWN])"},
        {513, 3, 1, 1, 0, 0x1C,
         u"Dialog msg PREBUTTON: UNKNOWN BUTTON UNKNOWN BUTTON EVENT SINGLE-CLICK QUALIFIER KEYS: 28 "
         u"(<SHIFT><ALT><CTRL>)"},
        {512, 32, 1, 1, 0, 0, u"Dialog msg PREBUTTON: LEFT BUTTON STARTDRAG SINGLE-CLICK"},
    };
    for (const Case& c : cases) {
        DialogMessage m = messageOfType(DIALOG_MESSAGE_PREBUTTON);
        // The message holds the qualifiers before the clicks, a different order from Case, so the
        // fields are placed one by one.
        m.u.preButton = {c.button, c.transition, c.qualifiers, c.clicks, c.noDrag, c.time};
        EXPECT_EQ(hookText(m), c.text);
    }
    char narrow[256];
    // Called directly, the function takes clicks, noDrag, time and then qualifiers, and no buffer
    // size, so the caller must provide enough room. A negative time keeps its sign: -250 becomes
    // -0.2500000.
    tlDebug_buttonEventText(narrow, 512, 8, 1, 0, -250, 0);
    EXPECT_STREQ(narrow, "LEFT BUTTON MOTION SINGLE-CLICK DRAG -0.2500000 MILLISECS");
    tlDebug_buttonEventText(nullptr, 512, 8, 1, 0, 0, 0);  // nothing happens
}

TEST(TlDebug, MissingArgumentsAndTheGivenSize)
{
    TChar buffer[64] = u"junk";
    // A null message is an error, but the buffer still receives an explanatory text.
    EXPECT_EQ(tlDebug_buildDialogHookMessage(buffer, 64, nullptr), 0x8000);
    EXPECT_EQ(std::u16string(buffer), u"No dialog message ptr");
    DialogMessage create = messageOfType(DIALOG_MESSAGE_CREATE);
    TChar untouched[8] = u"keep";
    EXPECT_EQ(tlDebug_buildDialogHookMessage(untouched, 0, &create), 0x8000);
    EXPECT_EQ(std::u16string(untouched), u"keep");
    EXPECT_EQ(tlDebug_buildDialogHookMessage(nullptr, 64, &create), 0x8000);

    // The text never goes past the size it is given.
    TChar small[12];
    // The filler makes a write beyond the given size visible at small[8].
    for (TChar& c : small)
        c = u'#';
    // Size 8 includes the terminator, which leaves seven characters. The cut is not reported: the
    // status is still 0.
    EXPECT_EQ(tlDebug_buildDialogHookMessage(small, 8, &create), 0);
    EXPECT_EQ(std::u16string(small), u"Dialog ");
    EXPECT_EQ(small[8], u'#');
    EXPECT_EQ(tlDebug_buildDialogHookMessage(small, 8, nullptr), 0x8000);
    EXPECT_EQ(std::u16string(small), u"No dial");
    DialogMessage pre = messageOfType(DIALOG_MESSAGE_PREBUTTON);
    // The click, drag and qualifier parts would follow, but size 40 ends the text before them.
    pre.u.preButton = {512, 2, 0x1C, 1, 0, 123456789};
    TChar exact[40];
    EXPECT_EQ(tlDebug_buildDialogHookMessage(exact, 40, &pre), 0);
    EXPECT_EQ(std::u16string(exact), u"Dialog msg PREBUTTON: LEFT BUTTON DOWN ");  // 39 characters
}

TEST(TlDebug, UnloadReasons)
{
    // The rows 0, 5 and -7 sit just outside the known ranges 1 to 4 and -1 to -6. The number is
    // repeated in the text in every case, and the line ends with a newline.
    const std::pair<int, const char16_t*> cases[] = {
        {1, u"System terminated. Shutdown Command: 1\n"},
        {2, u"System terminated. Exit: 2\n"},
        {3, u"System terminated. Terminate by app: 3\n"},
        {4, u"System terminated. Exception: 4\n"},
        {-1, u"System terminated. Fatal error: -1\n"},
        {-2, u"System terminated. Shutdown: -2\n"},
        {-3, u"System terminated. Library unload: -3\n"},
        {-4, u"System terminated. Unload UI servers: -4\n"},
        {-5, u"System terminated. Entering restricted rights: -5\n"},
        {-6, u"System terminated. Unloading app domain: -6\n"},
        {0, u"System terminated. Unknown termination: 0\n"},
        {5, u"System terminated. Unknown termination: 5\n"},
        {-7, u"System terminated. Unknown termination: -7\n"},
    };
    for (const auto& c : cases) {
        TChar buffer[128];
        tlDebug_mdlUnloaded(buffer, c.first);
        EXPECT_EQ(std::u16string(buffer), c.second);
    }
    tlDebug_mdlUnloaded(nullptr, 1);
}

TEST(TlDebug, TypeCodesAndNames)
{
    EXPECT_STREQ(tlDebug_typeCodeToString(0x7442746E), "tBtn");
    const char* shared = tlDebug_typeCodeToString(DITEM_ListBox);
    EXPECT_STREQ(shared, "LBox");
    // Comparing the pointers shows that both calls return the same buffer, so a caller must copy a
    // result before asking for the next one.
    EXPECT_EQ(tlDebug_typeCodeToString(0x49636F6E), shared);  // one buffer, overwritten
    EXPECT_STREQ(shared, "Icon");
    // The highest byte becomes the first character, so a zero there ends the string before "ABC".
    EXPECT_STREQ(tlDebug_typeCodeToString(0x00414243), "");

    // 7 and -1 are the nearest values outside the named positions 0 to 6.
    const std::pair<int, const char16_t*> positions[] = {
        {0, u"<NOT DOCKED>"}, {1, u"Left"},   {2, u"Right"},     {3, u"Top"},        {4, u"Bottom"},
        {5, u"<NOT SHOWN>"},  {6, u"Centre"}, {7, u"<UNKNOWN>"}, {-1, u"<UNKNOWN>"},
    };
    for (const auto& p : positions) {
        TChar name[32];
        tlDebug_dockPositionName(name, p.first);
        EXPECT_EQ(std::u16string(name), p.second);
    }
    const std::pair<int, const char16_t*> states[] = {
        {0, u"Docking"}, {1, u"Docked"}, {2, u"Undocking"}, {3, u"Undocked"}, {4, u"<UNKNOWN>"}, {-3, u"<UNKNOWN>"},
    };
    for (const auto& s : states) {
        TChar name[32];
        tlDebug_dockingStateName(name, s.first);
        EXPECT_EQ(std::u16string(name), s.second);
    }
}

TEST(TlDebug, TracePointsReturnTheirFixedResults)
{
    DialogMessage m = messageOfType(0);
    EXPECT_EQ(tlDebug_showDialogMessageFL("file.cpp", 12, &m), 0);
    EXPECT_EQ(tlDebug_showDialogItemMessageFL("file.cpp", 12, nullptr), 0x8000);
    tlDebug_inputQueueElementFL(nullptr, "file.cpp", 12);
    EXPECT_EQ(tlDebug_showStringList(nullptr, true), 0x8000);
    EXPECT_EQ(tlDebug_activeDialogs(), 0x8000);
    // Starting from zeros, any name written by the call would show in the first element, although
    // the status is 0.
    char zeroed[32] = {};
    EXPECT_EQ(tlDebug_getRscItemTypeName(zeroed, DITEM_Text), 0);
    EXPECT_EQ(zeroed[0], 0);
}

}  // namespace
