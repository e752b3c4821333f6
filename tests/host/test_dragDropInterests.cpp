// The dialog manager's drag and drop (data objects, the drag messages and
// the list box's selection ranges), the messages a dialog hook gets only
// when it asked for them, and commands sent synchronously.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlDataObject.h"
#include "mdlDataObjectDriver.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "msDialogDriver.h"

namespace {
// Runs a dialog with a list box through drags, focus changes, mouse buttons and moves, and
// compares the messages its hooks receive with an expected list. The hooks are plain functions, so
// they share one record with the tests: a test sets the answers there and the hooks add what they
// were told. Data objects and synchronous commands are also tested on their own, without a dialog.
// Hooks must be published, and the wanted interests stored, before the dialog is opened.
constexpr int DIALOG_ID = 9301;
constexpr int LIST_ID = 10;
constexpr long DIALOG_HOOK = 99301;
constexpr long LIST_HOOK = 99302;
constexpr UInt32 FORMAT = 0xC777;

// What the hooks were told and how they answer.
struct Record
{
    UInt32 interests = 0;
    bool acceptDrop = true;
    std::vector<std::string> events;
    DataObject* offered = nullptr;
};
// A function-local static, as the hooks get no pointer to the fixture. SetUp assigns a fresh
// Record, so events do not carry over between tests.
Record& record()
{
    static Record r;
    return r;
}

void dialogHook(DialogMessage* m)
{
    switch (m->messageType) {
    // Interests are asked for while the dialog is being created. They are added to the bits
    // already there, so those are kept.
    case DIALOG_MESSAGE_CREATE: m->u.create.interests |= record().interests; break;
    case DIALOG_MESSAGE_FOCUSIN: record().events.push_back("focus in"); break;
    case DIALOG_MESSAGE_FOCUSOUT: record().events.push_back("focus out"); break;
    case DIALOG_MESSAGE_PREBUTTON:
        record().events.push_back("prebutton " + std::to_string(m->u.preButton.buttonNumber));
        // The id set here is what the driver returns to the test, so 777 shows that the hook's
        // answer got through.
        m->u.preButton.popupMenuId = 777;
        break;
    case DIALOG_MESSAGE_WINDOWMOVING:
        record().events.push_back("moving corner " + std::to_string(m->u.windowMoving.whichCorners));
        break;
    case DIALOG_MESSAGE_RESIZE:
        record().events.push_back("resize corner " + std::to_string(m->u.resize.corners));
        break;
    // Clearing the flag reports the message as one this hook did not handle.
    default: m->msgUnderstood = false; break;
    }
}

// Plays both ends of a drag: as source it makes the data object at the start and destroys it at
// the end, and as target it accepts or refuses what is offered.
void listHook(DialogItemMessage* m)
{
    auto& drag = m->u.drag;
    if (m->messageType == DITEM_MESSAGE_DRAGSOURCE && drag.code == DRAG_CODE_Start) {
        ListSelectRange* ranges = nullptr;
        int count = 0;
        // The call allocates the array of ranges, which is why it is freed below once the text has
        // been built.
        mdlDialog_listBoxGetSelectRanges(&ranges, &count, m->dialogItemP->rawItemP);
        std::string text = "start";
        for (int i = 0; i < count; ++i)
            text += " " + std::to_string(ranges[i].startRow) + "-" + std::to_string(ranges[i].endRow);
        dlmSystem_mdlFree(ranges);
        record().events.push_back(text);
        drag.dataObject = record().offered = mdlDataObject_create();
        // Five bytes: the four letters and the closing zero.
        mdlDataObject_setData(drag.dataObject, FORMAT, "rows", 5);
        drag.allowedEffects = DROPEFFECT_Copy | DROPEFFECT_Move;
    } else if (m->messageType == DITEM_MESSAGE_DRAGSOURCE && drag.code == DRAG_CODE_End) {
        record().events.push_back("end");
        mdlDataObject_destroy(&drag.dataObject);
    } else if (m->messageType == DITEM_MESSAGE_DROPTARGET) {
        // Both conditions must hold, so a test can have a drop refused through the record or by
        // offering a format the list does not know.
        drag.accepted = record().acceptDrop && mdlDataObject_hasFormat(drag.dataObject, FORMAT);
        // Any code other than a drop is recorded as enter.
        record().events.push_back((drag.code == DRAG_CODE_Drop ? "drop on " : "enter ") + std::to_string(drag.row));
    } else
        m->msgUnderstood = false;
}

struct DragDrop : ::testing::Test
{
    MSDialog* dialog = nullptr;
    StringList* rows = nullptr;
    void SetUp() override
    {
        dgnhost_resetDialogs();
        record() = Record{};
        // The dialog definition refers to its hooks by id, so the ids must be tied to functions
        // before a dialog is opened.
        const DialogHookInfo hooks[] = {{DIALOG_HOOK, reinterpret_cast<void*>(dialogHook)},
                                        {LIST_HOOK, reinterpret_cast<void*>(listHook)}};
        ASSERT_EQ(mdlDialog_hookPublish(2, hooks), SUCCESS);
    }
    void TearDown() override
    {
        // The dialogs go first, since the list box still refers to the string list that is
        // destroyed next.
        dgnhost_resetDialogs();
        if (rows)
            mdlStringList_destroy(rows);
    }
    void open(UInt32 interests)
    {
        // Must come before the dialog is opened, because the create message reads it.
        record().interests = interests;
        const DialogItemDefinition items[] = {
            {DITEM_ListBox, LIST_ID, nullptr, nullptr, 5, 5, 100, 80, LIST_HOOK, LISTATTR_EXTENDEDSELECT, 0},
            {DITEM_Text, 11, nullptr, nullptr, 5, 90, 100, 12, 0, 0, 0}};
        ASSERT_EQ(dgnhost_defineDialog(DIALOG_ID, u"Drag", items, 2, DIALOG_HOOK, 200, 120, DIALOGATTR_GROWABLE),
                  SUCCESS);
        dialog = mdlDialog_open(nullptr, DIALOG_ID);
        ASSERT_NE(dialog, nullptr);
        rows = mdlStringList_create(5, 1);
        mdlDialog_listBoxSetStrListP(dgnhost_findItem(dialog, DITEM_ListBox, LIST_ID), rows, 1);
    }
};

TEST(DataObjects, HoldCopiesByFormatAndAreCounted)
{
    // Counts from whatever is alive now, so objects left by other tests do not upset the
    // comparison.
    int alive = dgnhost_dataObjectCount();
    DataObject* data = mdlDataObject_create();
    EXPECT_EQ(dgnhost_dataObjectCount(), alive + 1);
    char bytes[] = "abc";
    ASSERT_EQ(mdlDataObject_setData(data, FORMAT, bytes, 4), SUCCESS);
    bytes[0] = 'x';  // the object keeps its own copy
    EXPECT_TRUE(mdlDataObject_hasFormat(data, FORMAT));
    EXPECT_FALSE(mdlDataObject_hasFormat(data, FORMAT + 1));
    size_t size = 0;
    char* copy = static_cast<char*>(mdlDataObject_getDataCopy(data, FORMAT, &size));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(copy, "abc");
    // The data is handed out as a copy that the caller owns and must free.
    dlmSystem_mdlFree(copy);
    EXPECT_EQ(mdlDataObject_getDataCopy(data, FORMAT + 1, nullptr), nullptr);
    // Zero is not accepted as a format.
    EXPECT_EQ(mdlDataObject_setData(data, 0, "a", 1), ERROR);
    mdlDataObject_destroy(&data);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(dgnhost_dataObjectCount(), alive);
}

TEST_F(DragDrop, ADragStartsOffersDropsAndEndsInThatOrder)
{
    open(0);
    ASSERT_EQ(dgnhost_selectListRows(dialog, LIST_ID, {0, 1, 3}), SUCCESS);
    ASSERT_EQ(dgnhost_dragListRows(dialog, LIST_ID, dialog, LIST_ID, 4), SUCCESS);
    // Rows 0, 1 and 3 become two ranges, because 0 and 1 are neighbours and 3 stands alone as 3-3.
    EXPECT_EQ(record().events, (std::vector<std::string>{"start 0-1 3-3", "enter 4", "drop on 4", "end"}));
    // A refused drop still ends the drag.
    record().events.clear();
    record().acceptDrop = false;
    EXPECT_EQ(dgnhost_dragListRows(dialog, LIST_ID, dialog, LIST_ID, -1), ERROR);
    // The refusal comes at the enter message, so no drop is sent, but the source still gets its
    // end message and can free the object.
    EXPECT_EQ(record().events, (std::vector<std::string>{"start 0-1 3-3", "enter -1", "end"}));
    // A data object of another format is refused.
    record().acceptDrop = true;
    record().events.clear();
    DataObject* other = mdlDataObject_create();
    mdlDataObject_setData(other, FORMAT + 1, "x", 1);
    EXPECT_EQ(dgnhost_dropDataObject(dialog, DITEM_ListBox, LIST_ID, 2, other), ERROR);
    // The object is offered directly with no list as its source, so there is no start or end
    // message, and the test destroys it itself.
    EXPECT_EQ(record().events, (std::vector<std::string>{"enter 2"}));
    mdlDataObject_destroy(&other);
}

TEST_F(DragDrop, FocusPreButtonAndMovingGoOnlyToAHookThatAskedForThem)
{
    open(0);
    EXPECT_EQ(dgnhost_focusDialog(dialog), SUCCESS);
    // A hook that did not ask is not called, and 0 stands for no menu.
    EXPECT_EQ(dgnhost_preButtonOnItem(dialog, DITEM_ListBox, LIST_ID, 2, BUTTON_RESET), 0);
    EXPECT_EQ(dgnhost_moveDialog(dialog, 40, 30), SUCCESS);
    EXPECT_TRUE(record().events.empty());
    // The move itself still takes place; only the messages about it are held back.
    EXPECT_EQ(dialog->extent.origin.x, 40);
    mdlDialog_close(dialog);
    mdlStringList_destroy(rows);
    // Cleared so that TearDown cannot destroy the list a second time if opening the next dialog
    // fails.
    rows = nullptr;

    open(DIALOG_INTEREST_FOCUS | DIALOG_INTEREST_PREBUTTON | DIALOG_INTEREST_WINDOWMOVING | DIALOG_INTEREST_RESIZE);
    EXPECT_EQ(dgnhost_focusDialog(dialog), SUCCESS);
    EXPECT_EQ(dgnhost_preButtonOnItem(dialog, DITEM_ListBox, LIST_ID, 2, BUTTON_RESET), 777);
    // An item that does not exist gives -1, which differs from the 0 for no menu, and adds no
    // event.
    EXPECT_EQ(dgnhost_preButtonOnItem(dialog, DITEM_ListBox, 99, 2, BUTTON_RESET), -1);
    EXPECT_EQ(dgnhost_moveDialog(dialog, 40, 30), SUCCESS);
    // One move gives two messages, moving first and then resize.
    EXPECT_EQ(record().events,
              (std::vector<std::string>{"focus in", "prebutton 2", "moving corner 4", "resize corner 4"}));
}

int g_cutRuns = 0;
int cutHandler(const WChar*)
{
    ++g_cutRuns;
    return 0;
}

TEST(SynchronisedCommands, RunBeforeTheCallReturns)
{
    dgnhost_resetCommands();
    // The entry with a null handler ends the table.
    const MdlCommandNumber table[] = {{cutHandler, mdlCommandNumber(0x03100700)}, {nullptr, 0}};
    ASSERT_EQ(mdlSystem_registerCommandNumbers(table), SUCCESS);
    g_cutRuns = 0;
    EXPECT_EQ(mdlInput_sendSynchronizedCommand(0x03100700, nullptr, 0, nullptr, 0), SUCCESS);
    // The count is read straight after the call with nothing run in between, so the handler must
    // have finished within it.
    EXPECT_EQ(g_cutRuns, 1);
    // A number that no handler was registered for fails, and so does 0.
    EXPECT_EQ(mdlInput_sendSynchronizedCommand(0x03100999, nullptr, 0, nullptr, 0), ERROR);
    EXPECT_EQ(mdlInput_sendSynchronizedCommand(0, nullptr, 0, nullptr, 0), ERROR);
    dgnhost_resetCommands();
}
}  // namespace
