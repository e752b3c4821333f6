// tlDebug: dialog-message texts, unload reasons, type codes, trace points and the dimension-style dump.
#include "tlDebug.h"

#include "tlConv.h"
#include "tlString.h"
#include "tlStringCat.h"
#include "tlTChar.h"

namespace {

// The text tlDebug's type-code function hands out.
struct DebugState
{
    // Four characters of the type code and a terminating zero, which is why the array has five
    // places; tlDebug_typeCodeToString fills all of them on every call.
    char typeCode[5];
};

// The state is a function-local static, so it comes into being on the first call and lives until
// the program ends. Because there is just one instance, a pointer into it stays valid, but its
// contents belong to whichever caller wrote last.
DebugState& state()
{
    static DebugState s;
    return s;
}

// Turns a message number into its name by position in the table, so an entry must never be removed
// or inserted in the middle: every later name would shift. Null means no plain name;
// tlDebug_buildDialogHookMessage then prints the number instead. For example 5 gives CALCSIZE, 38
// gives RESTORED and 27 gives null.
const TChar* dialogMessageName(unsigned type)
{
    // The null entries keep the following names at their numbers. Those marked with a name belong
    // to messages that tlDebug_buildDialogHookMessage formats in cases of their own, together with
    // their data, so they do not get as far as this table.
    static const TChar* const names[] = {
        u"CREATE",
        u"INIT",
        u"DESTROY",
        u"UPDATE",
        nullptr /* RESIZE */,
        u"CALCSIZE",
        u"FONTCHANGED",
        u"SYNCH:",
        u"BUTTON",
        u"KEYSTROKE",
        u"FOCUSIN",
        u"FOCUSOUT",
        u"ITEMFOCUSIN",
        u"ITEMFOCUSOUT",
        u"CHILDDESTROYED",
        u"ACTIONBUTTON",
        u"USER",
        u"ANOTHEROPENED",
        u"ANOTHERCLOSED",
        u"STATECHANGED",
        u"HIDE",
        u"MINIMIZE",
        u"MAXIMIZE",
        u"ACTIVATE",
        u"BEFOREDESTROY",
        nullptr /* PREBUTTON */,
        nullptr /* DOCKEDEXTENT */,
        nullptr /* 27 */,
        u"WINDOWMOVING",
        u"BEFOREUNDOCK",
        u"SCREENCHANGE",
        u"ATTACH",
        u"CREATED",
        u"MOTION",
        nullptr /* MOUSEWHEEL */,
        u"DETACH",
        u"DROPTARGET",
        u"TITLECHANGED",
        u"RESTORED",
    };
    // The bound comes from the table itself, so names added at its end are picked up without
    // another change. The parameter is unsigned, so one comparison also rejects negative message
    // types: -1 arrives here as 4,294,967,295.
    if (type < sizeof names / sizeof names[0])
        return names[type];
    // The table ends at 38, and 49 is the one named number beyond it. A separate test spares ten
    // null entries for 39 to 48, which have no name here.
    if (type == 49)
        return u"HOOKRESOLVE";
    // Reached for 39 to 48 and for everything from 50 up; the caller must be ready for null, as it
    // also is for the gaps inside the table.
    return nullptr;
}

// Appends with the limit that goes with the 256-character buffer of tlDebug_buttonEventText. The
// buffer must already hold terminated text, since the new text goes behind it.
void append(char* buffer, const char* text) { tlStringCat_sizedA(buffer, text, 255); }

}  // namespace

// Describes one dialog message as a line of wide text. The message type selects which member of
// the union is read, so the type and the filled member must belong together. The result is
// TLLIB_ERROR only for a null message, a null buffer or a zero size; a message type without a name
// still counts as success, because a text with its number is written.
int tlDebug_buildDialogHookMessage(TChar* buffer, uint64_t size, const DialogMessage* message)
{
    // Everything is written within the given size: the limit is size - 1.
    size_t limit = size > 0 ? static_cast<size_t>(size - 1) : 0;
    // Handles all unusable arguments in one place, before the message is touched. A null message
    // still leaves a readable text when there is a buffer to hold it, so a caller that prints the
    // buffer without looking at the result shows something sensible.
    if (!message || !buffer || size == 0) {
        // The copy function takes its limit as an int, while the size is 64 bits wide. Clamping to
        // 0x7FFFFFFF keeps a huge size from turning into a negative or tiny count in the cast; a
        // size of 100 simply passes 99.
        if (buffer && size > 0)
            tlString_copyN(buffer, u"No dialog message ptr", static_cast<int>(limit > 0x7FFFFFFF ? 0x7FFFFFFF : limit));
        return TLLIB_ERROR;
    }
    // A size of 1 has room for the terminator and nothing else. The arguments are valid, so the
    // result is success with an empty text, and the formatter is never called with a limit of
    // zero.
    if (limit == 0) {
        buffer[0] = 0;
        return TLLIB_SUCCESS;
    }
    // The conversion to unsigned serves both the switch and the range check in dialogMessageName.
    // The default branch goes back to the original signed field, so an odd negative type is
    // printed as it came in.
    unsigned type = static_cast<unsigned>(message->messageType);
    switch (type) {
    // Both rectangles are printed as origin and corner points, not as a position and a size: an
    // origin of (10,20) with a corner of (110,70) appears as (10,20) x (110,70). The redraw flag
    // is reduced to 0 or 1, whatever non-zero value it holds.
    case DIALOG_MESSAGE_RESIZE: {
        const auto& r = message->u.resize;
        tlTChar_snprintf(buffer, limit,
                         u"Dialog msg RESIZE: corners: %d, oldContent: (%d,%d) x (%d,%d) newContent: (%d,%d) x "
                         u"(%d,%d), forceCompleteRedraw = %d",
                         r.corners, r.oldContent.origin.x, r.oldContent.origin.y, r.oldContent.corner.x,
                         r.oldContent.corner.y, r.newContent.origin.x, r.newContent.origin.y, r.newContent.corner.x,
                         r.newContent.corner.y, r.forceCompleteRedraw ? 1 : 0);
        break;
    }
    // The button text is built by tlDebug_buttonEventText, which works in narrow characters, and
    // is then widened for the caller's buffer. The two steps keep the wording of button events in
    // one function.
    case DIALOG_MESSAGE_PREBUTTON: {
        const auto& b = message->u.preButton;
        // The size must stay at 256, because tlDebug_buttonEventText gets no size argument and
        // works with that number as a constant.
        char narrow[256];
        // The up time is handed over as the time value, which the called function prints only when
        // the noDrag field is zero.
        tlDebug_buttonEventText(narrow, b.buttonNumber, b.buttonTrans, b.clickCount, b.noDrag, b.upTime,
                                b.qualifierMask);
        // The widened string is a temporary that lives until the end of this full statement, so
        // its pointer is good for the whole formatting call. Keeping the pointer in a variable for
        // a later statement would leave it dangling.
        tlTChar_snprintf(buffer, limit, u"Dialog msg PREBUTTON: %s", tlConv_fromNarrow(narrow).c_str());
        break;
    }
    // The dock position is shown by name, while the extent flag and the two extents are shown as
    // plain numbers. The local array has 32 units to suit the limit of 31 that
    // tlDebug_dockPositionName uses.
    case DIALOG_MESSAGE_DOCKEDEXTENT: {
        const auto& d = message->u.dockedExtent;
        TChar position[32];
        tlDebug_dockPositionName(position, d.dockPosition);
        tlTChar_snprintf(buffer, limit, u"Dialog msg DOCKEDEXTENT, pos = %s, extentFlag = %d, dockExtent = %d x %d",
                         position, d.extentFlag, d.width, d.height);
        break;
    }
    case DIALOG_MESSAGE_MOUSEWHEEL:
        tlTChar_snprintf(buffer, limit, u"Dialog msg MOUSEWHEEL: wheelDelta = %d, scrollIncrement = %d",
                         message->u.mouseWheel.wheelDelta, message->u.mouseWheel.scrollIncrement);
        break;
    // The state is shown by name through tlDebug_dockingStateName. This message has no entry in
    // the name table, so without the case it would be reported as unknown.
    case DIALOG_MESSAGE_DOCKINGSTATE: {
        TChar state[32];
        tlDebug_dockingStateName(state, message->u.dockingState.state);
        tlTChar_snprintf(buffer, limit, u"Dialog msg DOCKINGSTATE: %s", state);
        break;
    }
    // The state is printed as a bare number, since there is no name function for it here as there
    // is for the docking state. This message is not in the name table either.
    case DIALOG_MESSAGE_AUTOHIDESTATE:
        tlTChar_snprintf(buffer, limit, u"Dialog msg AUTOHIDESTATE: %d", message->u.autoHideState.state);
        break;
    // Messages without data worth printing get their name alone: type 5 gives "Dialog msg
    // CALCSIZE". A null name gives the number, so type 27 becomes "Dialog msg UNKNOWN (27)". A
    // message that should show its data needs a case of its own above.
    default:
        if (const TChar* name = dialogMessageName(type))
            tlTChar_snprintf(buffer, limit, u"Dialog msg %s", name);
        else
            tlTChar_snprintf(buffer, limit, u"Dialog msg UNKNOWN (%d)", message->messageType);
        break;
    }
    return TLLIB_SUCCESS;
}

// Writes the reason for an unload as one line ending in a line feed. No size is passed, so the
// caller must provide the room: the longest result is the unknown text with an eleven-character
// number such as -2147483648, which takes 52 units and a terminator, 53 in all.
void tlDebug_mdlUnloaded(TChar* buffer, int reason)
{
    if (!buffer)
        return;
    // The pointer has no starting value; the default branch of the switch makes sure that every
    // reason sets it before it is used.
    const TChar* format;
    // Known reasons run from 1 to 4 and from -1 to -6. Zero belongs to neither range and takes the
    // default text, as does any other number.
    switch (reason) {
    case 1: format = u"System terminated. Shutdown Command: %d\n"; break;
    case 2: format = u"System terminated. Exit: %d\n"; break;
    case 3: format = u"System terminated. Terminate by app: %d\n"; break;
    case 4: format = u"System terminated. Exception: %d\n"; break;
    case -1: format = u"System terminated. Fatal error: %d\n"; break;
    case -2: format = u"System terminated. Shutdown: %d\n"; break;
    case -3: format = u"System terminated. Library unload: %d\n"; break;
    case -4: format = u"System terminated. Unload UI servers: %d\n"; break;
    case -5: format = u"System terminated. Entering restricted rights: %d\n"; break;
    case -6: format = u"System terminated. Unloading app domain: %d\n"; break;
    default: format = u"System terminated. Unknown termination: %d\n"; break;
    }
    // One call serves all the texts, so each format must keep exactly one %d and no other
    // conversion. The number is printed even for known reasons: -3 gives "System terminated.
    // Library unload: -3".
    tlTChar_sprintf(buffer, format, reason);
}

// Spells a 32-bit code as four characters, highest byte first: 0x41424344 gives "ABCD". The result
// points into the shared state and must not be freed. The next call overwrites it, so a caller
// that needs two codes at once, for instance in one printf, has to copy the first before asking
// for the second.
const char* tlDebug_typeCodeToString(uint32_t typeCode)
{
    char* text = state().typeCode;
    // Shifting fixes the order of the characters by value, so the text does not depend on the byte
    // order of the machine. The bytes are stored unchecked: unprintable codes stay as they are,
    // and a zero byte ends the text early, so 0x41004344 reads as "A".
    text[0] = static_cast<char>((typeCode >> 24) & 0xFF);
    text[1] = static_cast<char>((typeCode >> 16) & 0xFF);
    text[2] = static_cast<char>((typeCode >> 8) & 0xFF);
    text[3] = static_cast<char>(typeCode & 0xFF);
    text[4] = 0;
    return text;
}

// Builds the description of a button event from left to right: button, transition, click count,
// drag, qualifier keys. The buffer must have 256 characters, as no size is passed. Button 512 with
// transition 2 and click count 1 gives "LEFT BUTTON DOWN SINGLE-CLICK", followed by a drag part if
// noDrag is zero and a key part if the mask is not zero.
void tlDebug_buttonEventText(char* buffer, int buttonNumber, int transition, int clickCount, int noDrag, int timeValue,
                             int qualifierMask)
{
    if (!buffer)
        return;
    // Only 512 and 515 are told apart. For any other number the following piece still begins with
    // its own word BUTTON, so the text then reads "UNKNOWN BUTTON BUTTON UP".
    const char* button = buttonNumber == 512 ? "LEFT" : buttonNumber == 515 ? "RIGHT" : "UNKNOWN BUTTON";
    // This has to be a copy and has to come first: it replaces whatever the caller's buffer held
    // and gives the later appends a terminated text to extend.
    tlString_copyNA(buffer, button, 255);
    // The values are single bits, but they are compared as whole numbers. A combination such as 3,
    // which would be up and down together, matches no case and is reported as an unknown event.
    switch (transition) {
    case 1: append(buffer, " BUTTON UP"); break;
    case 2: append(buffer, " BUTTON DOWN"); break;
    case 4: append(buffer, " BUTTON TIMEOUT"); break;
    case 8: append(buffer, " BUTTON MOTION"); break;
    case 16: append(buffer, " BUTTON CLICK"); break;
    case 32: append(buffer, " BUTTON STARTDRAG"); break;
    default: append(buffer, " UNKNOWN BUTTON EVENT"); break;
    }
    // Only a count of exactly 2 is a double click; 0, 1 and 3 are all described as a single click.
    append(buffer, clickCount == 2 ? " DOUBLE-CLICK" : " SINGLE-CLICK");
    // The flag is negative in sense: zero means that there is a drag to describe, and any other
    // value leaves this part out.
    if (noDrag == 0) {
        // A zero time is given its own wording rather than a duration of zero. Otherwise the value
        // is divided by 1000.0, and the floating-point divisor keeps the fraction: 1500 is printed
        // as 1.5000000, where an integer division would lose the half.
        if (timeValue != 0)
            tlStringCat_sizedVA(buffer, 256, 64, " DRAG %.7lf MILLISECS", timeValue / 1000.0);
        else
            tlStringCat_sizedVA(buffer, 256, 64, " DUMMY-DRAG");
    }
    // A zero mask adds nothing. Otherwise the key names are gathered in the fixed order shift,
    // alt, control, which is not the order of their bits. A mask of 12 has the bits 0x4 and 0x8
    // set and gives "QUALIFIER KEYS: 12 (<SHIFT><CTRL>)".
    if (qualifierMask != 0) {
        // All three names together take 7 + 5 + 6 = 18 characters and a terminator, so 32 places
        // leave room. The array needs terminated text from the start, because the first name found
        // is appended and not copied.
        char names[32] = "";
        if (qualifierMask & 0x4)
            tlStringCat_sizedA(names, "<SHIFT>", 31);
        if (qualifierMask & 0x10)
            tlStringCat_sizedA(names, "<ALT>", 31);
        if (qualifierMask & 0x8)
            tlStringCat_sizedA(names, "<CTRL>", 31);
        // The first character tells whether any name was gathered. The mask may be non-zero
        // through bits other than 0x4, 0x8 and 0x10, which have no name here.
        if (!names[0])
            tlString_copyNA(names, "[UNKNOWN]", 31);
        // The mask is printed as a decimal number next to the names, so bits without a name can
        // still be worked out from the line.
        tlStringCat_sizedVA(buffer, 256, 128, " QUALIFIER KEYS: %d (%s)", qualifierMask, names);
    }
}

// Copies the name of a dock position into the caller's buffer, which should have 32 units to suit
// the fixed limit of 31. The number is the index into the table, so the order of the names carries
// their meaning: 0 is not docked, 1 is left and 6 is centre.
void tlDebug_dockPositionName(TChar* buffer, int position)
{
    static const TChar* const names[] = {u"<NOT DOCKED>", u"Left",        u"Right", u"Top",
                                         u"Bottom",       u"<NOT SHOWN>", u"Centre"};
    if (!buffer)
        return;
    // The bound 7 is the number of names above and must be changed together with the table. Both
    // ends are checked since the position is signed; -1 and 7 both give <UNKNOWN>.
    const TChar* name = position >= 0 && position < 7 ? names[position] : u"<UNKNOWN>";
    tlString_copyN(buffer, name, 31);
}

// Works like tlDebug_dockPositionName, with the same 32-unit buffer expected, for the four docking
// states 0 to 3.
void tlDebug_dockingStateName(TChar* buffer, int state)
{
    static const TChar* const names[] = {u"Docking", u"Docked", u"Undocking", u"Undocked"};
    if (!buffer)
        return;
    // The 4 must follow the length of the table. A state outside 0 to 3 gives <UNKNOWN> and never
    // reads past the names.
    const TChar* name = state >= 0 && state < 4 ? names[state] : u"<UNKNOWN>";
    tlString_copyN(buffer, name, 31);
}

int tlDebug_showDialogMessageFL(const char* file, int line, const DialogMessage* message) { return TLLIB_SUCCESS; }

int tlDebug_showDialogItemMessageFL(const char* file, int line, const DialogItemMessage* message)
{
    return TLLIB_ERROR;
}

void tlDebug_inputQueueElementFL(const inputq_element* element, const char* file, int line) {}

int tlDebug_showStringList(StringList* list, bool flag) { return TLLIB_ERROR; }

int tlDebug_activeDialogs() { return TLLIB_ERROR; }

int tlDebug_getRscItemTypeName(char* buffer, int itemType) { return TLLIB_SUCCESS; }

// =====================================================================================
// design-file content: the dimension-style dump and the element trace points

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "tlDimStyle.h"
#include "tlDimStylePropMask.h"
#include "tlTChar.h"

namespace {

// The kind of an entry decides three things in tlDebug_dimensionStyle: which getter is called,
// which type of variable receives the value and which printf conversion prints it. It also picks
// the usual separator in dumpSeparator. The switch over the kinds there has no default branch, so
// a new kind without a case of its own would print no line at all.
enum DumpKind
{
    K_BOOLINT,
    K_INTEGER,
    K_LINESTYLE,
    K_ACCURACY,
    K_COLOR,
    K_FONT,
    K_WEIGHT,
    // The one kind whose getter also needs the dimension type.
    K_TEMPLATEFLAG,
    // Printed as one narrow character, not as a number.
    K_CHAR,
    K_DOUBLE,
    // Printed like K_DOUBLE, but its getter also takes the model.
    K_DISTANCE,
    K_MSWCHAR,
    // The one kind whose value is printed without the parentheses that mark a set mask bit.
    K_LEVEL
};

// One line of the dump. The three fields describe the same property and must agree: the code never
// derives the kind from the ending of the name, so a wrong kind would send the property to the
// wrong getter.
struct DumpEntry
{
    // The key for both lookups of an entry: the bit in the mask and the value in the style.
    DimStyleProp prop;
    // The name without its DIMSTYLE_PROP_ prefix, which the dump puts in front. It becomes part of
    // a printf format, so it must not contain a percent sign. dumpSeparator compares this text
    // too, so renaming one of its five special entries changes the spacing of that line.
    const char* name;
    // Chooses the case of the switch that reads and prints the value.
    DumpKind kind;
};

// The order of the dump: the boolean properties, then all others.
const DumpEntry DIMSTYLE_DUMP[] = {
    {DIMSTYLE_PROP_BallAndChain_IsActive_BOOLINT, "BallAndChain_IsActive_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_BallAndChain_ShowTextLeader_BOOLINT, "BallAndChain_ShowTextLeader_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_BallAndChain_NoDockOnDimLine_BOOLINT, "BallAndChain_NoDockOnDimLine_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_BallAndChain_UseElbowLength_BOOLINT, "BallAndChain_UseElbowLength_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_ExtensionLine_Join_BOOLINT, "ExtensionLine_Join_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_ExtensionLine_OverrideColor_BOOLINT, "ExtensionLine_OverrideColor_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_ExtensionLine_OverrideLineStyle_BOOLINT, "ExtensionLine_OverrideLineStyle_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_ExtensionLine_OverrideWeight_BOOLINT, "ExtensionLine_OverrideWeight_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_ExtensionLine_ShowAny_BOOLINT, "ExtensionLine_ShowAny_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_General_IgnoreLevelSymbology_BOOLINT, "General_IgnoreLevelSymbology_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_General_OverrideColor_BOOLINT, "General_OverrideColor_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_General_OverrideLineStyle_BOOLINT, "General_OverrideLineStyle_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_General_OverrideWeight_BOOLINT, "General_OverrideWeight_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_General_RelativeDimLine_BOOLINT, "General_RelativeDimLine_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_General_SuppressUnfitTerminators_BOOLINT, "General_SuppressUnfitTerminators_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_General_PushTextRight_BOOLINT, "General_PushTextRight_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_General_TightFitTextAbove_BOOLINT, "General_TightFitTextAbove_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_General_UseMinLeader_BOOLINT, "General_UseMinLeader_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_General_FitInclinedTextBox_BOOLINT, "General_FitInclinedTextBox_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_General_FrozenInSharedCell_BOOLINT, "General_FrozenInSharedCell_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_General_ExtendDimLineUnderText_BOOLINT, "General_ExtendDimLineUnderText_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_MLNote_ShowLeader_BOOLINT, "MLNote_ShowLeader_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_MLNote_LeaderType_BOOLINT, "MLNote_LeaderType_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_MLNote_ScaleFrame_BOOLINT, "MLNote_ScaleFrame_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Placement_CompatibleV3_BOOLINT, "Placement_CompatibleV3_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Placement_OverrideLevel_BOOLINT, "Placement_OverrideLevel_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Placement_UseReferenceScale_BOOLINT, "Placement_UseReferenceScale_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Placement_UseStyleAnnotationScale_BOOLINT, "Placement_UseStyleAnnotationScale_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Terminator_NoLineThruArrow_BOOLINT, "Terminator_NoLineThruArrow_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Terminator_NoLineThruDot_BOOLINT, "Terminator_NoLineThruDot_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Terminator_NoLineThruOrigin_BOOLINT, "Terminator_NoLineThruOrigin_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Terminator_NoLineThruStroke_BOOLINT, "Terminator_NoLineThruStroke_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Terminator_OverrideColor_BOOLINT, "Terminator_OverrideColor_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Terminator_OverrideLineStyle_BOOLINT, "Terminator_OverrideLineStyle_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Terminator_OverrideWeight_BOOLINT, "Terminator_OverrideWeight_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Terminator_UniformCellScale_BOOLINT, "Terminator_UniformCellScale_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Terminator_DimLineThruArrow_BOOLINT, "Terminator_DimLineThruArrow_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Terminator_DimLineThruDot_BOOLINT, "Terminator_DimLineThruDot_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Terminator_DimLineThruOrigin_BOOLINT, "Terminator_DimLineThruOrigin_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Terminator_DimLineThruStroke_BOOLINT, "Terminator_DimLineThruStroke_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Terminator_SuppressLargeTerminator_BOOLINT, "Terminator_SuppressLargeTerminator_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_Horizontal_BOOLINT, "Text_Horizontal_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_AutoLift_BOOLINT, "Text_AutoLift_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_LeadingZero_BOOLINT, "Text_LeadingZero_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_Box_BOOLINT, "Text_Box_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_Capsule_BOOLINT, "Text_Capsule_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_DecimalComma_BOOLINT, "Text_DecimalComma_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_Embed_BOOLINT, "Text_Embed_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_Font_BOOLINT, "Text_Font_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_OmitLeadingDelimiter_BOOLINT, "Text_OmitLeadingDelimiter_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_OverrideColor_BOOLINT, "Text_OverrideColor_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_OverrideHeight_BOOLINT, "Text_OverrideHeight_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_OverrideWeight_BOOLINT, "Text_OverrideWeight_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_OverrideWidth_BOOLINT, "Text_OverrideWidth_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_SecLeadingZero_BOOLINT, "Text_SecLeadingZero_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_ShowSecondary_BOOLINT, "Text_ShowSecondary_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_Underline_BOOLINT, "Text_Underline_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_OverrideStackedFractions_BOOLINT, "Text_OverrideStackedFractions_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_StackedFractions_BOOLINT, "Text_StackedFractions_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Text_OverrideUnderline_BOOLINT, "Text_OverrideUnderline_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Tolerance_Mode_BOOLINT, "Tolerance_Mode_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Tolerance_Show_BOOLINT, "Tolerance_Show_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Tolerance_StackEqual_BOOLINT, "Tolerance_StackEqual_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Tolerance_ShowSignForZero_BOOLINT, "Tolerance_ShowSignForZero_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltIsActive_BOOLINT, "Value_AltIsActive_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltSecIsActive_BOOLINT, "Value_AltSecIsActive_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltSecShowDelimiter_BOOLINT, "Value_AltSecShowDelimiter_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltSecShowMasterUnit_BOOLINT, "Value_AltSecShowMasterUnit_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltSecShowSubUnit_BOOLINT, "Value_AltSecShowSubUnit_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltSecShowUnitLabel_BOOLINT, "Value_AltSecShowUnitLabel_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltSecShowWhenThresholdEqual_BOOLINT, "Value_AltSecShowWhenThresholdEqual_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltSecShowWhenThresholdLess_BOOLINT, "Value_AltSecShowWhenThresholdLess_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltSecShowZeroMasterUnit_BOOLINT, "Value_AltSecShowZeroMasterUnit_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltShowDelimiter_BOOLINT, "Value_AltShowDelimiter_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltShowMasterUnit_BOOLINT, "Value_AltShowMasterUnit_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltShowSubUnit_BOOLINT, "Value_AltShowSubUnit_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltShowUnitLabel_BOOLINT, "Value_AltShowUnitLabel_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltShowWhenThresholdEqual_BOOLINT, "Value_AltShowWhenThresholdEqual_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltShowWhenThresholdLess_BOOLINT, "Value_AltShowWhenThresholdLess_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltShowZeroMasterUnit_BOOLINT, "Value_AltShowZeroMasterUnit_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AngleLeadingZero_BOOLINT, "Value_AngleLeadingZero_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AngleMeasure_BOOLINT, "Value_AngleMeasure_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AngleTrailingZeros_BOOLINT, "Value_AngleTrailingZeros_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_RoundLSD_BOOLINT, "Value_RoundLSD_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_SecShowDelimiter_BOOLINT, "Value_SecShowDelimiter_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_SecShowMasterUnit_BOOLINT, "Value_SecShowMasterUnit_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_SecShowSubUnit_BOOLINT, "Value_SecShowSubUnit_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_SecShowTrailingZeros_BOOLINT, "Value_SecShowTrailingZeros_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_SecShowUnitLabel_BOOLINT, "Value_SecShowUnitLabel_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_SecShowZeroMasterUnit_BOOLINT, "Value_SecShowZeroMasterUnit_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_ShowDelimiter_BOOLINT, "Value_ShowDelimiter_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_ShowMasterUnit_BOOLINT, "Value_ShowMasterUnit_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_ShowSubUnit_BOOLINT, "Value_ShowSubUnit_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_ShowTrailingZeros_BOOLINT, "Value_ShowTrailingZeros_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_ShowUnitLabel_BOOLINT, "Value_ShowUnitLabel_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_ShowZeroMasterUnit_BOOLINT, "Value_ShowZeroMasterUnit_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_NoReduceFraction_BOOLINT, "Value_NoReduceFraction_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_NoReduceAltFraction_BOOLINT, "Value_NoReduceAltFraction_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_NoReduceTolFraction_BOOLINT, "Value_NoReduceTolFraction_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_ThousandsSeparator_BOOLINT, "Value_ThousandsSeparator_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_ThousandsSpace_BOOLINT, "Value_ThousandsSpace_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_UseWorkingUnits_BOOLINT, "Value_UseWorkingUnits_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_OrdDecrementReverse_BOOLINT, "Value_OrdDecrementReverse_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_OrdUseDatumValue_BOOLINT, "Value_OrdUseDatumValue_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_LabelLineSuppressAngle_BOOLINT, "Value_LabelLineSuppressAngle_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_LabelLineSuppressLength_BOOLINT, "Value_LabelLineSuppressLength_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_LabelLineInvertLabels_BOOLINT, "Value_LabelLineInvertLabels_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_NoReduceSecFraction_BOOLINT, "Value_NoReduceSecFraction_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_NoReduceAltSecFraction_BOOLINT, "Value_NoReduceAltSecFraction_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_NoReduceTolSecFraction_BOOLINT, "Value_NoReduceTolSecFraction_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_LabelLineAdjacentLabels_BOOLINT, "Value_LabelLineAdjacentLabels_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_OrdFreeLocation_BOOLINT, "Value_OrdFreeLocation_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_ShowZeroSubUnit_BOOLINT, "Value_ShowZeroSubUnit_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltShowZeroSubUnit_BOOLINT, "Value_AltShowZeroSubUnit_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_SecShowZeroSubUnit_BOOLINT, "Value_SecShowZeroSubUnit_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_AltSecShowZeroSubUnit_BOOLINT, "Value_AltSecShowZeroSubUnit_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_SpaceAfterNonStackedFraction_BOOLINT, "Value_SpaceAfterNonStackedFraction_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_Value_SuperscriptLSD_BOOLINT, "Value_SuperscriptLSD_BOOLINT", K_BOOLINT},
    {DIMSTYLE_PROP_BallAndChain_Alignment_INTEGER, "BallAndChain_Alignment_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_BallAndChain_ChainTerminator_INTEGER, "BallAndChain_ChainTerminator_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_BallAndChain_ChainType_INTEGER, "BallAndChain_ChainType_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_BallAndChain_ElbowLength_DOUBLE, "BallAndChain_ElbowLength_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_MLNote_ElbowLength_DOUBLE, "MLNote_ElbowLength_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_BallAndChain_Mode_INTEGER, "BallAndChain_Mode_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_ExtensionLine_Color_COLOR, "ExtensionLine_Color_COLOR", K_COLOR},
    {DIMSTYLE_PROP_ExtensionLine_Extend_DOUBLE, "ExtensionLine_Extend_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_ExtensionLine_Left_TEMPLATEFLAG, "ExtensionLine_Left_TEMPLATEFLAG", K_TEMPLATEFLAG},
    {DIMSTYLE_PROP_ExtensionLine_LineStyle_LINESTYLE, "ExtensionLine_LineStyle_LINESTYLE", K_LINESTYLE},
    {DIMSTYLE_PROP_ExtensionLine_Offset_DOUBLE, "ExtensionLine_Offset_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_ExtensionLine_Right_TEMPLATEFLAG, "ExtensionLine_Right_TEMPLATEFLAG", K_TEMPLATEFLAG},
    {DIMSTYLE_PROP_ExtensionLine_AngleChordAlign_TEMPLATEFLAG, "ExtensionLine_AngleChordAlign_TEMPLATEFLAG",
     K_TEMPLATEFLAG},
    {DIMSTYLE_PROP_General_Alignment_INTEGER, "General_Alignment_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_General_CenterMarkSize_DISTANCE, "General_CenterMarkSize_DISTANCE", K_DISTANCE},
    {DIMSTYLE_PROP_General_Color_COLOR, "General_Color_COLOR", K_COLOR},
    {DIMSTYLE_PROP_General_DimensionScale_DOUBLE, "General_DimensionScale_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_General_DimStyleDescription_MSWCHAR, "General_DimStyleDescription_MSWCHAR", K_MSWCHAR},
    {DIMSTYLE_PROP_General_DimStyleName_MSWCHAR, "General_DimStyleName_MSWCHAR", K_MSWCHAR},
    {DIMSTYLE_PROP_General_Font_FONT, "General_Font_FONT", K_FONT},
    {DIMSTYLE_PROP_General_LineStyle_LINESTYLE, "General_LineStyle_LINESTYLE", K_LINESTYLE},
    {DIMSTYLE_PROP_General_RadialMode_INTEGER, "General_RadialMode_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_General_ShowCenterMark_TEMPLATEFLAG, "General_ShowCenterMark_TEMPLATEFLAG", K_TEMPLATEFLAG},
    {DIMSTYLE_PROP_General_Stacked_TEMPLATEFLAG, "General_Stacked_TEMPLATEFLAG", K_TEMPLATEFLAG},
    {DIMSTYLE_PROP_ExtensionLine_Weight_WEIGHT, "ExtensionLine_Weight_WEIGHT", K_WEIGHT},
    {DIMSTYLE_PROP_General_StackOffset_DISTANCE, "General_StackOffset_DISTANCE", K_DISTANCE},
    {DIMSTYLE_PROP_General_Weight_WEIGHT, "General_Weight_WEIGHT", K_WEIGHT},
    {DIMSTYLE_PROP_General_FitOption_INTEGER, "General_FitOption_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_MLNote_FrameType_INTEGER, "MLNote_FrameType_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_MLNote_Justification_INTEGER, "MLNote_Justification_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_MLNote_VerticalJustification_INTEGER, "MLNote_VerticalJustification_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_MLNote_TextRotation_INTEGER, "MLNote_TextRotation_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_MLNote_HorAttachment_INTEGER, "MLNote_HorAttachment_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_MLNote_VerLeftAttachment_INTEGER, "MLNote_VerLeftAttachment_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_MLNote_VerRightAttachment_INTEGER, "MLNote_VerRightAttachment_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_MLNote_LeftMargin_DOUBLE, "MLNote_LeftMargin_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_MLNote_LowerMargin_DOUBLE, "MLNote_LowerMargin_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_MLNote_FrameScale_DOUBLE, "MLNote_FrameScale_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_Placement_Level_LEVEL, "Placement_Level_LEVEL", K_LEVEL},
    {DIMSTYLE_PROP_Placement_TextPosition_INTEGER, "Placement_TextPosition_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Placement_AnnotationScale_DOUBLE, "Placement_AnnotationScale_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_Symbol_DiameterChar_CHAR, "Symbol_DiameterChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Symbol_DiameterFont_FONT, "Symbol_DiameterFont_FONT", K_FONT},
    {DIMSTYLE_PROP_Symbol_DiameterType_INTEGER, "Symbol_DiameterType_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Symbol_LowerPrefixChar_CHAR, "Symbol_LowerPrefixChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Symbol_LowerSuffixChar_CHAR, "Symbol_LowerSuffixChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Symbol_MainPrefixChar_CHAR, "Symbol_MainPrefixChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Symbol_MainSuffixChar_CHAR, "Symbol_MainSuffixChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Symbol_PlusMinusChar_CHAR, "Symbol_PlusMinusChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Symbol_PlusMinusType_INTEGER, "Symbol_PlusMinusType_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Symbol_Prefix_TEMPLATEFLAG, "Symbol_Prefix_TEMPLATEFLAG", K_TEMPLATEFLAG},
    {DIMSTYLE_PROP_Symbol_PrefixCellName_MSWCHAR, "Symbol_PrefixCellName_MSWCHAR", K_MSWCHAR},
    {DIMSTYLE_PROP_Symbol_PrefixChar_CHAR, "Symbol_PrefixChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Symbol_PrefixFont_FONT, "Symbol_PrefixFont_FONT", K_FONT},
    {DIMSTYLE_PROP_Symbol_PrefixType_INTEGER, "Symbol_PrefixType_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Symbol_Suffix_TEMPLATEFLAG, "Symbol_Suffix_TEMPLATEFLAG", K_TEMPLATEFLAG},
    {DIMSTYLE_PROP_Symbol_SuffixCellName_MSWCHAR, "Symbol_SuffixCellName_MSWCHAR", K_MSWCHAR},
    {DIMSTYLE_PROP_Symbol_SuffixChar_CHAR, "Symbol_SuffixChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Symbol_SuffixFont_FONT, "Symbol_SuffixFont_FONT", K_FONT},
    {DIMSTYLE_PROP_Symbol_SuffixType_INTEGER, "Symbol_SuffixType_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Symbol_TolPrefixChar_CHAR, "Symbol_TolPrefixChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Symbol_TolSuffixChar_CHAR, "Symbol_TolSuffixChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Symbol_UpperPrefixChar_CHAR, "Symbol_UpperPrefixChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Symbol_UpperSuffixChar_CHAR, "Symbol_UpperSuffixChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Terminator_ArrowCellName_MSWCHAR, "Terminator_ArrowCellName_MSWCHAR", K_MSWCHAR},
    {DIMSTYLE_PROP_Terminator_ArrowChar_CHAR, "Terminator_ArrowChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Terminator_ArrowFont_FONT, "Terminator_ArrowFont_FONT", K_FONT},
    {DIMSTYLE_PROP_Terminator_ArrowType_INTEGER, "Terminator_ArrowType_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Terminator_Color_COLOR, "Terminator_Color_COLOR", K_COLOR},
    {DIMSTYLE_PROP_Terminator_DotCellName_MSWCHAR, "Terminator_DotCellName_MSWCHAR", K_MSWCHAR},
    {DIMSTYLE_PROP_Terminator_DotChar_CHAR, "Terminator_DotChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Terminator_DotFont_FONT, "Terminator_DotFont_FONT", K_FONT},
    {DIMSTYLE_PROP_Terminator_DotType_INTEGER, "Terminator_DotType_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Terminator_First_TEMPLATEFLAG, "Terminator_First_TEMPLATEFLAG", K_TEMPLATEFLAG},
    {DIMSTYLE_PROP_Terminator_Height_DOUBLE, "Terminator_Height_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_Terminator_Joint_TEMPLATEFLAG, "Terminator_Joint_TEMPLATEFLAG", K_TEMPLATEFLAG},
    {DIMSTYLE_PROP_Terminator_Left_TEMPLATEFLAG, "Terminator_Left_TEMPLATEFLAG", K_TEMPLATEFLAG},
    {DIMSTYLE_PROP_Terminator_LineStyle_LINESTYLE, "Terminator_LineStyle_LINESTYLE", K_LINESTYLE},
    {DIMSTYLE_PROP_Terminator_MinLeader_DOUBLE, "Terminator_MinLeader_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_Terminator_Mode_INTEGER, "Terminator_Mode_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Terminator_OriginCellName_MSWCHAR, "Terminator_OriginCellName_MSWCHAR", K_MSWCHAR},
    {DIMSTYLE_PROP_Terminator_OriginChar_CHAR, "Terminator_OriginChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Terminator_OriginFont_FONT, "Terminator_OriginFont_FONT", K_FONT},
    {DIMSTYLE_PROP_Terminator_OriginType_INTEGER, "Terminator_OriginType_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Terminator_Right_TEMPLATEFLAG, "Terminator_Right_TEMPLATEFLAG", K_TEMPLATEFLAG},
    {DIMSTYLE_PROP_Terminator_Arrowhead_INTEGER, "Terminator_Arrowhead_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Terminator_StrokeCellName_MSWCHAR, "Terminator_StrokeCellName_MSWCHAR", K_MSWCHAR},
    {DIMSTYLE_PROP_Terminator_StrokeChar_CHAR, "Terminator_StrokeChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Terminator_StrokeFont_FONT, "Terminator_StrokeFont_FONT", K_FONT},
    {DIMSTYLE_PROP_Terminator_StrokeType_INTEGER, "Terminator_StrokeType_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Terminator_Weight_WEIGHT, "Terminator_Weight_WEIGHT", K_WEIGHT},
    {DIMSTYLE_PROP_Terminator_Width_DOUBLE, "Terminator_Width_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_Terminator_Note_INTEGER, "Terminator_Note_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Terminator_NoteType_INTEGER, "Terminator_NoteType_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Terminator_NoteCellName_MSWCHAR, "Terminator_NoteCellName_MSWCHAR", K_MSWCHAR},
    {DIMSTYLE_PROP_Terminator_NoteChar_CHAR, "Terminator_NoteChar_CHAR", K_CHAR},
    {DIMSTYLE_PROP_Terminator_NoteFont_FONT, "Terminator_NoteFont_FONT", K_FONT},
    {DIMSTYLE_PROP_Text_ArcLengthSymbol_TEMPLATEFLAG, "Text_ArcLengthSymbol_TEMPLATEFLAG", K_TEMPLATEFLAG},
    {DIMSTYLE_PROP_Text_Color_COLOR, "Text_Color_COLOR", K_COLOR},
    {DIMSTYLE_PROP_Text_Height_DISTANCE, "Text_Height_DISTANCE", K_DISTANCE},
    {DIMSTYLE_PROP_Text_HorizontalMargin_DOUBLE, "Text_HorizontalMargin_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_Text_Justification_INTEGER, "Text_Justification_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Text_NoFitVertical_TEMPLATEFLAG, "Text_NoFitVertical_TEMPLATEFLAG", K_TEMPLATEFLAG},
    {DIMSTYLE_PROP_Text_Vertical_TEMPLATEFLAG, "Text_Vertical_TEMPLATEFLAG", K_TEMPLATEFLAG},
    {DIMSTYLE_PROP_Text_VerticalMargin_DOUBLE, "Text_VerticalMargin_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_Text_Weight_WEIGHT, "Text_Weight_WEIGHT", K_WEIGHT},
    {DIMSTYLE_PROP_Text_Width_DISTANCE, "Text_Width_DISTANCE", K_DISTANCE},
    {DIMSTYLE_PROP_Text_TextStyleID_INTEGER, "Text_TextStyleID_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Text_StackedFractionAlignment_INTEGER, "Text_StackedFractionAlignment_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Text_StackedFractionType_INTEGER, "Text_StackedFractionType_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Text_StackedFractionScale_DOUBLE, "Text_StackedFractionScale_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_Text_Location_INTEGER, "Text_Location_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Text_FrameType_INTEGER, "Text_FrameType_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Text_InlineTextLift_DOUBLE, "Text_InlineTextLift_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_Text_SuperscriptMode_INTEGER, "Text_SuperscriptMode_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Tolerance_LowerValue_DISTANCE, "Tolerance_LowerValue_DISTANCE", K_DISTANCE},
    {DIMSTYLE_PROP_Tolerance_TextHorizontalMargin_DOUBLE, "Tolerance_TextHorizontalMargin_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_Tolerance_TextScale_DOUBLE, "Tolerance_TextScale_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_Tolerance_TextVerticalMargin_DOUBLE, "Tolerance_TextVerticalMargin_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_Tolerance_TextVerticalSeparation_DOUBLE, "Tolerance_TextVerticalSeparation_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_Tolerance_UpperValue_DISTANCE, "Tolerance_UpperValue_DISTANCE", K_DISTANCE},
    {DIMSTYLE_PROP_Tolerance_Accuracy_ACCURACY, "Tolerance_Accuracy_ACCURACY", K_ACCURACY},
    {DIMSTYLE_PROP_Tolerance_SecAccuracy_ACCURACY, "Tolerance_SecAccuracy_ACCURACY", K_ACCURACY},
    {DIMSTYLE_PROP_Value_Accuracy_ACCURACY, "Value_Accuracy_ACCURACY", K_ACCURACY},
    {DIMSTYLE_PROP_Value_AltAccuracy_ACCURACY, "Value_AltAccuracy_ACCURACY", K_ACCURACY},
    {DIMSTYLE_PROP_Value_AltSecAccuracy_ACCURACY, "Value_AltSecAccuracy_ACCURACY", K_ACCURACY},
    {DIMSTYLE_PROP_Value_AltSecThreshold_DISTANCE, "Value_AltSecThreshold_DISTANCE", K_DISTANCE},
    {DIMSTYLE_PROP_Value_AltThreshold_DISTANCE, "Value_AltThreshold_DISTANCE", K_DISTANCE},
    {DIMSTYLE_PROP_Value_AngleFormat_INTEGER, "Value_AngleFormat_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Value_AnglePrecision_INTEGER, "Value_AnglePrecision_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Value_SecAccuracy_ACCURACY, "Value_SecAccuracy_ACCURACY", K_ACCURACY},
    {DIMSTYLE_PROP_Value_UnitLabelMaster_MSWCHAR, "Value_UnitLabelMaster_MSWCHAR", K_MSWCHAR},
    {DIMSTYLE_PROP_Value_UnitLabelSecMaster_MSWCHAR, "Value_UnitLabelSecMaster_MSWCHAR", K_MSWCHAR},
    {DIMSTYLE_PROP_Value_UnitLabelSecSub_MSWCHAR, "Value_UnitLabelSecSub_MSWCHAR", K_MSWCHAR},
    {DIMSTYLE_PROP_Value_UnitLabelSub_MSWCHAR, "Value_UnitLabelSub_MSWCHAR", K_MSWCHAR},
    {DIMSTYLE_PROP_Value_OrdDatumValue_DISTANCE, "Value_OrdDatumValue_DISTANCE", K_DISTANCE},
    {DIMSTYLE_PROP_Value_Format_INTEGER, "Value_Format_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Value_AltFormat_INTEGER, "Value_AltFormat_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Value_SecFormat_INTEGER, "Value_SecFormat_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Value_AltSecFormat_INTEGER, "Value_AltSecFormat_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Value_AltThresholdComparison_INTEGER, "Value_AltThresholdComparison_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Value_AltSecThresholdComparison_INTEGER, "Value_AltSecThresholdComparison_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Value_ThousandsOpts_INTEGER, "Value_ThousandsOpts_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Value_LabelLineFormat_INTEGER, "Value_LabelLineFormat_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Value_DMSPrecisionMode_INTEGER, "Value_DMSPrecisionMode_INTEGER", K_INTEGER},
    {DIMSTYLE_PROP_Value_RoundOff_DOUBLE, "Value_RoundOff_DOUBLE", K_DOUBLE},
    {DIMSTYLE_PROP_Value_SecRoundOff_DOUBLE, "Value_SecRoundOff_DOUBLE", K_DOUBLE},
};

// The separator after the name: " = " or "= " by kind, with five names of
// their own.
const char* dumpSeparator(const DumpEntry& e)
{
    // These four break the rule of their kind: accuracies and texts normally get a blank before
    // the equals sign. So General_DimStyleName_MSWCHAR is followed by "= ", while
    // Symbol_PrefixCellName_MSWCHAR is followed by " = ".
    static const char* const tight[] = {"Tolerance_Accuracy_ACCURACY", "General_DimStyleDescription_MSWCHAR",
                                        "General_DimStyleName_MSWCHAR", "Terminator_OriginCellName_MSWCHAR"};
    // The exception in the other direction: this property is a K_INTEGER, and the switch below
    // would give it "= ". The special names therefore have to be tested before the kind.
    if (std::strcmp(e.name, "Text_TextStyleID_INTEGER") == 0)
        return " = ";
    // The names are compared by content. Two equal literals need not share an address, so
    // comparing the pointers could miss a match.
    for (const char* t : tight)
        if (std::strcmp(e.name, t) == 0)
            return "= ";
    // Numbers of these four kinds take no blank before the equals sign. Every other kind, from
    // booleans and colours to characters and levels, goes through the default branch, and so would
    // a newly added kind.
    switch (e.kind) {
    case K_INTEGER:
    case K_LINESTYLE:
    case K_DOUBLE:
    case K_DISTANCE: return "= ";
    default: return " = ";
    }
}

// Formats with the library's printf engine and writes the bytes (a "%c" of
// code 0 writes its zero byte).
void dumpLine(FILE* stream, const char* format, ...)
{
    // The arguments are needed twice, once for measuring and once for writing. A va_list that has
    // been handed to a formatting function cannot be read again, so the measuring pass works on a
    // copy and leaves the original untouched.
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // Measures the line first, so the buffer can be made to fit. Texts from the style may be of
    // any length up to their own limit, and no fixed line length has to be assumed here.
    int length = tlTChar_vscprintfA(format, copy);
    // Every va_copy needs its own va_end in the same function, separate from the one for the
    // original list.
    va_end(copy);
    // A length of zero or a negative one, as printf-like functions return on failure, writes
    // nothing and is not reported to the caller.
    if (length > 0) {
        // One byte more than the measured length, for the terminator: a line of 40 characters
        // needs 41 bytes. The vector releases the memory on leaving the block.
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        // The second and last use of the original argument list; it must get the same format as
        // the measuring pass, or the buffer would not fit the text.
        int written = tlTChar_vsnprintfA(buffer.data(), buffer.size(), format, args);
        // Writes by count and not up to a terminator, which is what lets a zero byte inside the
        // line reach the stream. The smaller of the two counts is taken, so the terminator and
        // anything behind the measured length stay out of the output.
        if (written > 0)
            std::fwrite(buffer.data(), 1, static_cast<size_t>(written < length ? written : length), stream);
    }
    // Stands outside the length test so that the list is closed on every path, also when nothing
    // was written.
    va_end(args);
}

}  // namespace

// Writes one line for each property in DIMSTYLE_DUMP, in table order. For every entry it looks up
// the mask bit, builds the format and lets the kind choose the getter. A property whose getter
// does not return TLLIB_SUCCESS is left out without a message, so a missing line means that no
// value was obtained. The result is an error only for a null stream or style. The stream stays
// open and belongs to the caller.
int tlDebug_dimensionStyle(FILE* stream, const DimensionStyle* style, DimensionType dimensionType,
                           const DgnModel* model, const DimStylePropMask* mask)
{
    if (!stream || !style)
        return TLLIB_ERROR;
    for (const DumpEntry& e : DIMSTYLE_DUMP) {
        // Starts as false because the result of the lookup is not checked: if the call leaves the
        // variable alone, the property counts as not set in the mask.
        bool bit = false;
        tlDimStylePropMask_getPropertyBit(mask, e.prop, &bit);
        // Parentheses around the value show that the mask has the bit of this property set. A text
        // weight of 3 with its bit set is printed as "DIMSTYLE_PROP_Text_Weight_WEIGHT = (3)".
        const char* open = bit ? "(" : "";
        const char* close = bit ? ")" : "";
        // The common front part of the format; each case adds its own conversions and the line
        // feed. For General_Alignment_INTEGER the complete format is
        // "DIMSTYLE_PROP_General_Alignment_INTEGER= %s%d%s\n". The first and last %s take the
        // opening and closing mark, so the arguments must keep that order.
        std::string format = std::string("DIMSTYLE_PROP_") + e.name + dumpSeparator(e);
        switch (e.kind) {
        // The getter delivers a bool, which is printed as 1 or 0 and not as a word.
        case K_BOOLINT: {
            bool v = false;
            if (tlDimStyle_getBoolIntProp(style, &v, e.prop) == TLLIB_SUCCESS)
                dumpLine(stream, (format + "%s%d%s\n").c_str(), open, v ? 1 : 0, close);
            break;
        }
        case K_INTEGER: {
            int v = 0;
            if (tlDimStyle_getIntegerProp(style, &v, e.prop) == TLLIB_SUCCESS)
                dumpLine(stream, (format + "%s%d%s\n").c_str(), open, v, close);
            break;
        }
        // Line styles are signed, so negative numbers are shown as such. The cast gives the
        // variadic call exactly the int that %d reads, whatever type Int32 stands for.
        case K_LINESTYLE: {
            Int32 v = 0;
            if (tlDimStyle_getLineStyleProp(style, &v, e.prop) == TLLIB_SUCCESS)
                dumpLine(stream, (format + "%s%d%s\n").c_str(), open, static_cast<int>(v), close);
            break;
        }
        // The accuracy is a one-byte code and is printed as that number; it is not translated into
        // a count of decimals or a fraction.
        case K_ACCURACY: {
            byte v = 0;
            if (tlDimStyle_getAccuracyProp(style, &v, e.prop) == TLLIB_SUCCESS)
                dumpLine(stream, (format + "%s%d%s\n").c_str(), open, static_cast<int>(v), close);
            break;
        }
        // These three kinds share a case because each value is an unsigned 32-bit number; only the
        // getter differs. Fonts therefore appear by number and not by name.
        case K_COLOR:
        case K_FONT:
        case K_WEIGHT: {
            UInt32 v = 0;
            // K_WEIGHT is the last alternative and is not tested by name. A further kind added to
            // this case needs its own test, or it would be read as a weight.
            int status = e.kind == K_COLOR  ? tlDimStyle_getColorProp(style, &v, e.prop)
                         : e.kind == K_FONT ? tlDimStyle_getFontProp(style, &v, e.prop)
                                            : tlDimStyle_getWeightProp(style, &v, e.prop);
            if (status == TLLIB_SUCCESS)
                dumpLine(stream, (format + "%s%u%s\n").c_str(), open, static_cast<unsigned>(v), close);
            break;
        }
        // Template flags are asked for with the caller's dimension type, so these lines describe
        // the style for that one type. To see the flags of another type, the dump has to be run
        // again with it.
        case K_TEMPLATEFLAG: {
            UInt16 v = 0;
            if (tlDimStyle_getTemplateFlagProp(style, &v, dimensionType, e.prop) == TLLIB_SUCCESS)
                dumpLine(stream, (format + "%s%u%s\n").c_str(), open, static_cast<unsigned>(v), close);
            break;
        }
        // The value has 16 bits, but only the low byte is printed, as a single character: 0x0041
        // and 0x0141 both appear as A. The mask also keeps the argument within 0 to 255 for %c.
        case K_CHAR: {
            UInt16 v = 0;
            if (tlDimStyle_getCharProp(style, &v, e.prop) == TLLIB_SUCCESS)
                dumpLine(stream, (format + "%s%c%s\n").c_str(), open, static_cast<int>(v & 0xFF), close);
            break;
        }
        // Both kinds are printed with five decimals, so 2.5 appears as 2.50000 and differences
        // below that precision cannot be seen in the dump. Distances are read with the model as an
        // additional argument; it is passed on unchecked, and no other kind uses it.
        case K_DOUBLE:
        case K_DISTANCE: {
            double v = 0.0;
            int status = e.kind == K_DOUBLE ? tlDimStyle_getDoubleProp(style, &v, e.prop)
                                            : tlDimStyle_getDistanceProp(style, &v, model, e.prop);
            if (status == TLLIB_SUCCESS)
                dumpLine(stream, (format + "%s%.5lf%s\n").c_str(), open, v, close);
            break;
        }
        // The array has one unit more than the limit given to the getter. It has no starting value
        // and is read only after the getter has reported success.
        case K_MSWCHAR: {
            TChar v[256];
            // The text is narrowed because dumpLine formats narrow characters. The converted
            // string is a temporary that lasts until the end of the statement, long enough for
            // both formatting passes. It is passed as an argument and not joined to the format, so
            // percent signs in a style's name or description are printed as they are.
            if (tlDimStyle_getMSWCharProp(style, v, 255, e.prop) == TLLIB_SUCCESS)
                dumpLine(stream, (format + "%s%s%s\n").c_str(), open, tlConv_toNarrow(v).c_str(), close);
            break;
        }
        // The level is printed on its own, so its line looks the same whether or not the mask bit
        // is set. The identifier is unsigned but printed as a signed number: 4,294,967,295 appears
        // as -1.
        case K_LEVEL: {
            UInt32 v = 0;
            if (tlDimStyle_getLevelProp(style, &v, e.prop) == TLLIB_SUCCESS)
                dumpLine(stream, (format + "%d\n").c_str(), static_cast<int>(v));
            break;
        }
        }
    }
    // Says only that the table was gone through; it is returned even when some or all getters gave
    // no value.
    return TLLIB_SUCCESS;
}

int tlDebug_ecInstances(ElementRef* element, DgnModelRef* model) { return TLLIB_SUCCESS; }

void tlDebug_dependencyLinkages(MSElementDescr* descriptor, DgnModelRef* model, int a, int b) {}

int tlDebug_elmDSP(MSElementDescr** descriptor, DgnModelRef* model) { return TLLIB_SUCCESS; }

int tlDebug_elm(const MSElement* element, const void* unused, DgnModelRef* model, MSElementDescr* descriptor)
{
    return TLLIB_SUCCESS;
}

int tlDebug_elmDump(const MSElement* element) { return TLLIB_SUCCESS; }

int tlDebug_clipBoundary(const ClipVector* clip) { return TLLIB_ERROR; }

void tlDebug_memCmp(const void* first, const void* second, uint64_t length) {}

void tlDebug_showAttributeById(int attributeId, bool flag) {}

void tlDebug_showBitMask(const BitMask* mask, unsigned int flag) {}

void tlDebug_txtParamWide(const TextParamWide* params) {}
