// about: the about box's login line.
#include "about.h"

#include "mainSettings.h"
#include "msDialog.h"
#include "tlTChar.h"

namespace {
void wideOf(TChar* out, const char* text, int size) { tlTChar_frommbs(out, text, size); }
}  // namespace

void about_getLoginText(TChar* out, int size)
{
    if (!out || size <= 0)
        return;
    TChar user[64] = {}, place[512] = {};
    wideOf(user, gSettings.User, 63);
    if (gSettings.biDatabaseLogin) {
        wideOf(place, gSettings.cDatabaseNameA, 511);
        tlTChar_snprintf(out, size - 1, u"Logged in as: '%s'. Using datasource: '%s'.", user, place);
    } else if (gSettings.biDisciplineLogin) {
        wideOf(place, gSettings.Discipline, 511);
        tlTChar_snprintf(out, size - 1, u"Logged in as: '%s' to discipline: '%s'.", user, place);
    } else {
        tlTChar_snprintf(out, size - 1, u"%s", u"<Not currently logged in>");
    }
}

void about_updateLoginText(MSDialog* dialog)
{
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_Label, ABOUT_ITEM_LOGIN, 0) : nullptr;
    if (!item)
        return;
    TChar text[1024] = {};
    about_getLoginText(text, 1024);
    mdlDialog_itemSetLabel(dialog, item->itemIndex, text);
}
