// about: the about box's login line.
#include "about.h"

#include "adminCommands.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlTChar.h"

// A database login is tested first, so with both flags set the line names the datasource.
void about_getLoginText(TChar* out, int size)
{
    if (!out || size <= 0)
        return;
    std::u16string user = tlConv_fromNarrow(gSettings.User);
    if (gSettings.biDatabaseLogin) {
        std::u16string place = tlConv_fromNarrow(gSettings.cDatabaseNameA);
        tlTChar_snprintf(out, size - 1, u"Logged in as: '%s'. Using datasource: '%s'.", user.c_str(), place.c_str());
    } else if (gSettings.biDisciplineLogin) {
        std::u16string place = tlConv_fromNarrow(gSettings.Discipline);
        tlTChar_snprintf(out, size - 1, u"Logged in as: '%s' to discipline: '%s'.", user.c_str(), place.c_str());
    } else {
        tlTChar_snprintf(out, size - 1, u"%s", u"<Not currently logged in>");
    }
}

void about_updateLoginText(MSDialog* dialog)
{
    // A null dialog skips the search and ends in the same early return as a missing item.
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_Label, ABOUT_ITEM_LOGIN, 0) : nullptr;
    if (!item)
        return;
    TChar text[1024] = {};
    about_getLoginText(text, 1024);
    mdlDialog_itemSetLabel(dialog, item->itemIndex, text);
}

// The administrator's about key-in shows the login line through this,
// registered when the plug-in is loaded.
namespace {
// The comma expression makes the call while the plug-in's static objects are initialised and gives
// true as the constant's value. The constant exists only for that call, hence maybe_unused.
[[maybe_unused]] const bool loginLineRegistered = (adminCommands_setAboutLoginLine(about_updateLoginText), true);
}  // namespace
