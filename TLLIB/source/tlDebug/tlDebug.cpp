#include "tlDebug.h"

#include "tlString.h"
#include "tlStringCat.h"
#include "tlTChar.h"

namespace {

char s_typeCode[5];

const TChar* dialogMessageName(unsigned type)
{
    static const TChar* const names[] = {
        u"CREATE", u"INIT", u"DESTROY", u"UPDATE", nullptr /* RESIZE */, u"CALCSIZE", u"FONTCHANGED",
        u"SYNCH:", u"BUTTON", u"KEYSTROKE", u"FOCUSIN", u"FOCUSOUT", u"ITEMFOCUSIN", u"ITEMFOCUSOUT",
        u"CHILDDESTROYED", u"ACTIONBUTTON", u"USER", u"ANOTHEROPENED", u"ANOTHERCLOSED", u"STATECHANGED",
        u"HIDE", u"MINIMIZE", u"MAXIMIZE", u"ACTIVATE", u"BEFOREDESTROY", nullptr /* PREBUTTON */,
        nullptr /* DOCKEDEXTENT */, nullptr /* 27 */, u"WINDOWMOVING", u"BEFOREUNDOCK", u"SCREENCHANGE",
        u"ATTACH", u"CREATED", u"MOTION", nullptr /* MOUSEWHEEL */, u"DETACH", u"DROPTARGET",
        u"TITLECHANGED", u"RESTORED",
    };
    if (type < sizeof names / sizeof names[0])
        return names[type];
    if (type == 49)
        return u"HOOKRESOLVE";
    return nullptr;
}

void append(char* buffer, const char* text) { tlStringCat_sizedA(buffer, text, 255); }

}  // namespace

int tlDebug_buildDialogHookMessage(TChar* buffer, uint64_t size, const DialogMessage* message)
{
    // Everything is written within the given size: the limit is size - 1.
    size_t limit = size > 0 ? static_cast<size_t>(size - 1) : 0;
    if (!message || !buffer || size == 0) {
        if (buffer && size > 0)
            tlString_copyN(buffer, u"No dialog message ptr", static_cast<int>(limit > 0x7FFFFFFF ? 0x7FFFFFFF : limit));
        return TLLIB_ERROR;
    }
    if (limit == 0) {
        buffer[0] = 0;
        return TLLIB_SUCCESS;
    }
    unsigned type = static_cast<unsigned>(message->messageType);
    switch (type) {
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
    case DIALOG_MESSAGE_PREBUTTON: {
        const auto& b = message->u.preButton;
        char narrow[256];
        tlDebug_buttonEventText(narrow, b.buttonNumber, b.buttonTrans, b.clickCount, b.noDrag, b.upTime,
                                b.qualifierMask);
        TChar wide[256];
        if (tlTChar_frommbs(wide, narrow, 256) == static_cast<size_t>(-1))
            wide[0] = 0;
        tlTChar_snprintf(buffer, limit, u"Dialog msg PREBUTTON: %s", wide);
        break;
    }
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
    case DIALOG_MESSAGE_DOCKINGSTATE: {
        TChar state[32];
        tlDebug_dockingStateName(state, message->u.dockingState.state);
        tlTChar_snprintf(buffer, limit, u"Dialog msg DOCKINGSTATE: %s", state);
        break;
    }
    case DIALOG_MESSAGE_AUTOHIDESTATE:
        tlTChar_snprintf(buffer, limit, u"Dialog msg AUTOHIDESTATE: %d", message->u.autoHideState.state);
        break;
    default:
        if (const TChar* name = dialogMessageName(type))
            tlTChar_snprintf(buffer, limit, u"Dialog msg %s", name);
        else
            tlTChar_snprintf(buffer, limit, u"Dialog msg UNKNOWN (%d)", message->messageType);
        break;
    }
    return TLLIB_SUCCESS;
}

void tlDebug_mdlUnloaded(TChar* buffer, int reason)
{
    if (!buffer)
        return;
    const TChar* format;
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
    tlTChar_sprintf(buffer, format, reason);
}

const char* tlDebug_typeCodeToString(uint32_t typeCode)
{
    s_typeCode[0] = static_cast<char>((typeCode >> 24) & 0xFF);
    s_typeCode[1] = static_cast<char>((typeCode >> 16) & 0xFF);
    s_typeCode[2] = static_cast<char>((typeCode >> 8) & 0xFF);
    s_typeCode[3] = static_cast<char>(typeCode & 0xFF);
    s_typeCode[4] = 0;
    return s_typeCode;
}

void tlDebug_buttonEventText(char* buffer, int buttonNumber, int transition, int clickCount, int noDrag,
                             int timeValue, int qualifierMask)
{
    if (!buffer)
        return;
    const char* button = buttonNumber == 512 ? "LEFT" : buttonNumber == 515 ? "RIGHT" : "UNKNOWN BUTTON";
    tlString_copyNA(buffer, button, 255);
    switch (transition) {
    case 1: append(buffer, " BUTTON UP"); break;
    case 2: append(buffer, " BUTTON DOWN"); break;
    case 4: append(buffer, " BUTTON TIMEOUT"); break;
    case 8: append(buffer, " BUTTON MOTION"); break;
    case 16: append(buffer, " BUTTON CLICK"); break;
    case 32: append(buffer, " BUTTON STARTDRAG"); break;
    default: append(buffer, " UNKNOWN BUTTON EVENT"); break;
    }
    append(buffer, clickCount == 2 ? " DOUBLE-CLICK" : " SINGLE-CLICK");
    if (noDrag == 0) {
        if (timeValue != 0)
            tlStringCat_sizedVA(buffer, 256, 64, " DRAG %.7lf MILLISECS", timeValue / 1000.0);
        else
            tlStringCat_sizedVA(buffer, 256, 64, " DUMMY-DRAG");
    }
    if (qualifierMask != 0) {
        char names[32] = "";
        if (qualifierMask & 0x4)
            tlStringCat_sizedA(names, "<SHIFT>", 31);
        if (qualifierMask & 0x10)
            tlStringCat_sizedA(names, "<ALT>", 31);
        if (qualifierMask & 0x8)
            tlStringCat_sizedA(names, "<CTRL>", 31);
        if (!names[0])
            tlString_copyNA(names, "[UNKNOWN]", 31);
        tlStringCat_sizedVA(buffer, 256, 128, " QUALIFIER KEYS: %d (%s)", qualifierMask, names);
    }
}

void tlDebug_dockPositionName(TChar* buffer, int position)
{
    static const TChar* const names[] = {u"<NOT DOCKED>", u"Left", u"Right", u"Top", u"Bottom", u"<NOT SHOWN>",
                                         u"Centre"};
    if (!buffer)
        return;
    const TChar* name = position >= 0 && position < 7 ? names[position] : u"<UNKNOWN>";
    tlString_copyN(buffer, name, 31);
}

void tlDebug_dockingStateName(TChar* buffer, int state)
{
    static const TChar* const names[] = {u"Docking", u"Docked", u"Undocking", u"Undocked"};
    if (!buffer)
        return;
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
