// aboutHooks: the about box's hooks.
#include "aboutHooks.h"

#include <string>

#include "about.h"
#include "dlmSystem.h"
#include "externalProgram.h"
#include "mdlImage.h"
#include "msDialog.h"
#include "msWindow.h"
#include "tlConfig.h"
#include "tlTChar.h"

namespace {
struct AboutState
{
    byte* picture = nullptr;
    Point2d size{};
};

// One state shared by the drawing, freeing and querying code, created at first use.
AboutState& state()
{
    static AboutState s;
    return s;
}

constexpr const TChar* PICTURES[] = {u"HTMLExtras/About Trelvamond for MicroStation.jpg",
                                     u"HTMLExtras/Trelvamond About.jpg"};
constexpr int FRAME_COLOUR = 0;

// The buffer came from the MDL image reader, so it goes back through mdlFree. Clearing the pointer
// allows a repeated call and makes the next draw read the file again.
void freePicture()
{
    if (state().picture)
        dlmSystem_mdlFree(state().picture);
    state().picture = nullptr;
    state().size = {};
}

bool readPicture(const Point2d& size)
{
    TChar folder[512] = {};
    if (tlConfig_getString(u"_TRELVAMOND_DOCS_DIR", folder, 511) != 0)
        return false;
    for (const TChar* name : PICTURES) {
        // No separator is added, so the configured folder has to end in one. The names are tried
        // in order and the first readable picture wins.
        std::u16string path = std::u16string(folder) + name;
        Point2d read{};
        if (mdlImage_readFileToRGB(&state().picture, &read, path.c_str(), IMAGEFILE_Unknown, &size) == SUCCESS) {
            state().size = read;
            return true;
        }
    }
    return false;
}

void drawPicture(DialogItemMessage* message)
{
    RawItemHdr* item = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    BSIRect rect{};
    if (!item || mdlDialog_rItemRectGet(&rect, item) != SUCCESS)
        return;
    // Both corners belong to the rectangle, hence the plus one: from 10 to 109 is 100 pixels.
    Point2d size{rect.corner.x - rect.origin.x + 1, rect.corner.y - rect.origin.y + 1};
    // Read at the first draw and reused by later ones; after a failure each draw tries again.
    if (!state().picture && !readPicture(size))
        return;
    mdlWindow_rgbDataDraw(message->db, &rect, state().picture, &state().size, nullptr);
    BSIRect frame{{rect.origin.x - 1, rect.origin.y - 1}, {rect.corner.x + 1, rect.corner.y + 1}};
    mdlWindow_rectDraw(message->db, &frame, FRAME_COLOUR);
}
}  // namespace

void aboutHooks_dialog(DialogMessage* message)
{
    switch (message->messageType) {
    case DIALOG_MESSAGE_INIT:
    case DIALOG_MESSAGE_STATECHANGED: about_updateLoginText(message->db); break;
    default: message->msgUnderstood = false; break;
    }
}

// Acts when the button is released. A message without an item counts as id 0, which is outside the
// link range, and is marked as not understood.
void aboutHooks_linkButtons(DialogItemMessage* message)
{
    int itemId = message->dialogItemP ? message->dialogItemP->id : 0;
    if (message->messageType != DITEM_MESSAGE_BUTTON || message->u.button.buttonTrans != BUTTONTRANS_UP ||
        itemId < ABOUT_LINK_FIRST || itemId > ABOUT_LINK_LAST) {
        message->msgUnderstood = false;
        return;
    }
    TChar name[64] = {};
    // Link numbers start at 1: item 39462 is 39462 - 39460 + 1 = 3, so TRELVAMOND_ABOUT_LINK_3 is
    // read.
    tlTChar_snprintf(name, 63, u"TRELVAMOND_ABOUT_LINK_%d", itemId - ABOUT_LINK_FIRST + 1);
    TChar address[1024] = {};
    if (tlConfig_getString(name, address, 1023) == 0 && address[0])
        externalProgram_start(address);
}

void aboutHooks_picture(DialogItemMessage* message)
{
    switch (message->messageType) {
    // Does no work, but keeps the message from being marked as not understood.
    case DITEM_MESSAGE_CREATE: break;
    case DITEM_MESSAGE_DRAW: drawPicture(message); break;
    case DITEM_MESSAGE_DESTROY: freePicture(); break;
    default: message->msgUnderstood = false; break;
    }
}

bool aboutHooks_pictureHeld() { return state().picture != nullptr; }
