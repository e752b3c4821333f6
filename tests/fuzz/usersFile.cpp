// The users file (".pwl") as the login and the user manager read it, and
// the CSV files the user manager imports: an option byte, then the file.
// Bit 0 chooses the CSV import; bits 1-2 its layout, bits 3-4 the password
// option, bit 5 "copy the settings of the selected user" (with a selected
// profile when bit 6 is set). The dialogs' answers are queued as a user
// gives them.
#include "fuzzSupport.h"

#include <cstring>

#include "msDialog.h"
#include "msDialogDriver.h"
#include "tlList.h"
#include "users.h"
#include "usersCSV.h"
#include "usersPassword.h"
#include "usersTypes.h"

namespace {

void answer(int choice, int toggle)
{
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59400 + choice, u"1");
    if (toggle >= 0)
        dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, toggle ? u"1" : u"0");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input input(data, size);
    uint8_t options = input.byte();
    TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(UserProfile), 0, 0, 0);
    if (options & 1) {
        WString path = fuzz::importFile("Users.csv", input.rest());
        UserProfile selected{};
        std::strcpy(selected.login, "ann");
        selected.privileges = USERPRIV_REPORTING;
        answer((options >> 1) & 3, (options >> 5) & 1);
        answer((options >> 3) & 3, -1);
        int status =
            users_importCSV(path.c_str(), list, (options & 0x40) ? &selected : nullptr, USERSPASSWORD_MIN_ITERATIONS);
        if (status != 0 && status != 0x8000)
            __builtin_trap();
    } else {
        WString path = fuzz::importFile("Trelvamond.pwl", input.rest());
        users_readUserFile(list, path.c_str());
    }
    for (int i = 1; i <= tlList_getSize(list); ++i) {
        const UserProfile* p = static_cast<const UserProfile*>(tlList_getMemberByIndex(list, i));
        if (strnlen(p->login, sizeof p->login) == sizeof p->login ||
            strnlen(p->fullName, sizeof p->fullName) == sizeof p->fullName)
            __builtin_trap();
    }
    tlList_destroy(&list);
    dgnhost_resetDialogs();
    fuzz::clearHostMessages();
    return 0;
}
