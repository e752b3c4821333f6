// ftmDialog: the feature table manager's choice of tables.
#include "ftmDialog.h"

#include <string>
#include <vector>

#include "dgnData.h"
#include "errorMsg.h"
#include "featureTypes.h"
#include "ftm.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlConfig.h"
#include "tlList.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

namespace
{

std::string narrow(const TChar* text)
{
    std::string out;
    if (!text)
        return out;
    size_t length = 0;
    while (text[length])
        ++length;
    out.resize(length * 4 + 1);
    tlTChar_tombs(out.data(), text, out.size());
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

std::u16string wideOf(const std::string& text)
{
    std::u16string out(text.size() + 1, u'\0');
    tlTChar_frommbs(out.data(), text.c_str(), out.size());
    out.resize(std::char_traits<char16_t>::length(out.c_str()));
    return out;
}

bool configOn(const TChar* name)
{
    bool value = false;
    return tlConfig_getBoolean(name, &value) == TLLIB_SUCCESS && value;
}

bool hasPrivilege(UserPrivilege privilege) { return (gSettings.userProfile.privileges & privilege) != 0; }

bool inList(const std::string& list, const char* name)
{
    return !list.empty() && tlStringAsList_isMemberA(list.c_str(), name, ",;", " ", true);
}

// The branding of the active model: whether it is branded, its tables and
// where they come from.
struct Branding
{
    bool branded = false;
    std::string tables;
    std::string sourceLabel;
    std::string sourceName;
};

Branding readBranding()
{
    Branding out;
    TChar *standard = nullptr, *discipline = nullptr, *database = nullptr, *tables = nullptr;
    TChar *versions = nullptr, *modified = nullptr, *checksums = nullptr;
    int isDiscipline = 0;
    if (dgnData_readDisciplineFromDGN(nullptr, &standard, &discipline, &database, &tables, &versions, &modified,
                                      &checksums, &isDiscipline) == TLLIB_SUCCESS) {
        out.branded = true;
        out.tables = narrow(tables);
        std::string base = narrow(database);
        out.sourceLabel = base.empty() ? "Discipline" : "Database";
        out.sourceName = base.empty() ? narrow(discipline) : base;
    }
    for (TChar** text : {&standard, &discipline, &database, &tables, &versions, &modified, &checksums})
        tlStringDynamic_free(text);
    return out;
}

// The counts of the automatic choice.
struct Choice
{
    int brandedFound = 0;
    int brandedNotAllowed = 0;
    int lockedFound = 0;
    int lockedNotAllowed = 0;
    int chosen = 0;
    std::string names;
};

void choose(FEATURE_TABLE_INFO* info, Choice& choice)
{
    info->biSelected = 1;
    gSettings.ftmTotalFeatures += info->iNumFeatures;
    ++gSettings.dialog.ftm.iNumSelected;
    ++choice.chosen;
    std::string next = choice.names.empty() ? info->cShortNameA : choice.names + ", " + info->cShortNameA;
    if (next.size() < 512)
        choice.names = next;
}

Choice chooseAutomatically(const Branding& branding, const std::string& allowed, int available)
{
    Choice choice;
    gSettings.dialog.ftm.iNumSelected = 0;
    gSettings.ftmTotalFeatures = 0;
    TLLIB_LINKEDLISTNODE* list = gSettings.ftmTableList;
    for (int i = 1; i <= tlList_getSize(list); ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(list, i));
        if (!info)
            continue;
        bool isAllowed = allowed.empty() || inList(allowed, info->cShortNameA);
        bool mayChoose = true;
        bool chosen = false;
        if (branding.branded) {
            if (inList(branding.tables, info->cShortNameA)) {
                (isAllowed ? choice.brandedFound : choice.brandedNotAllowed)++;
                chosen = isAllowed;
            } else {
                info->biSelected = 0;
                mayChoose = false;
            }
        }
        if (info->biLocked) {
            (isAllowed ? choice.lockedFound : choice.lockedNotAllowed)++;
            chosen = chosen || isAllowed;
        }
        if (available == 1)
            chosen = chosen || isAllowed;
        else if (gSettings.featureTableRoot && isAllowed && mayChoose &&
                 ftm_findTableByName(gSettings.featureTableInfoList, wideOf(info->cShortNameA).c_str()))
            chosen = true;
        if (chosen)
            choose(info, choice);
    }
    return choice;
}

int countNames(const std::string& list)
{
    int count = 0;
    bool inName = false;
    for (char c : list) {
        bool separator = c == ',' || c == ';';
        if (!separator && c != ' ' && !inName) {
            ++count;
            inName = true;
        } else if (separator)
            inName = false;
    }
    return count;
}

// The chosen names cut at a comma to fit the selected record's name.
void acceptChoice(const Choice& choice)
{
    std::string names = choice.names;
    if (names.size() > 63) {
        size_t cut = names.rfind(',', 63);
        names = cut == std::string::npos ? names.substr(0, 63) : names.substr(0, cut);
    }
    tlString_copyNA(gSettings.dialog.ftm.selected.cShortNameA, names.c_str(), 63);
    gSettings.dialog.ftm.selected.iNumFeatures = gSettings.ftmTotalFeatures;
}

// Decides on the automatic choice; true when it stands without the dialog.
bool decide(const Branding& branding, const Choice& choice, const std::string& allowed, int available)
{
    auto w = [](const std::string& text) { return wideOf(text); };
    if (choice.brandedNotAllowed) {
        errorMsg_logMessageV(
            MSGBOX_WARNING, MSGBOX_ICON_Warning, 1,
            u"WARNING: Some of the branded feature tables are not allowed in the current workspace. To resolve this "
            u"you need to either change to the correct workspace where these tables are allowed; or re-brand with "
            u"feature tables that are allowed in this workspace. Otherwise, you may not be able to certify your "
            u"drawings.\n\nThe branded tables are:\n '%s'\n\nin %s:\n '%s'\n\nThe allowed tables in this workspace "
            u"are:\n '%s'.\n\n",
            w(branding.tables).c_str(), w(branding.sourceLabel).c_str(), w(branding.sourceName).c_str(),
            w(allowed).c_str());
        return false;
    }
    if (branding.branded && choice.brandedFound != countNames(branding.tables)) {
        errorMsg_logMessageV(MSGBOX_WARNING, MSGBOX_ICON_Warning, 1,
                             u"WARNING: Could not load all feature tables for this file. If the feature tables have "
                             u"been changed then this file needs to be re-branded. \n\nThe required tables are:\n "
                             u"'%s'\n\nin %s:\n '%s'\n\nSee your Trelvamond Administrator for more information.",
                             w(branding.tables).c_str(), w(branding.sourceLabel).c_str(),
                             w(branding.sourceName).c_str());
        return false;
    }
    if (choice.lockedNotAllowed) {
        errorMsg_logMessageV(
            MSGBOX_WARNING, MSGBOX_ICON_Warning, 1,
            u"WARNING: Could not load all feature tables. Some of the locked feature tables are not allowed in the "
            u"current workspace. To resolve this you need to change to the correct workspace where these tables are "
            u"allowed. \n\nThe allowed tables in this workspace are:\n '%s'\n\nThe tables you are locked into using "
            u"are:\n '%s'\n\nSee your Trelvamond Administrator for more information.",
            w(allowed).c_str(), w(gSettings.userProfile.lockedFeatureTables).c_str());
        return false;
    }
    // A single table stands on its own only when the workspace allows it.
    return choice.lockedFound || choice.brandedFound || (available == 1 && choice.chosen) ||
           (gSettings.featureTableRoot && choice.chosen);
}

bool autoChoiceApplies(const Branding& branding, bool manageTables, bool allowAutoChoice, int available)
{
    if (manageTables || !allowAutoChoice)
        return false;
    return (!configOn(u"_TRELVAMOND_BRANDING_DISABLE_AUTOLOAD") && branding.branded) || available == 1 ||
           (hasPrivilege(USERPRIV_LOCK_FEATURE_TABLES) && !hasPrivilege(USERPRIV_ALLOW_OTHER_TABLES)) ||
           (gSettings.featureTableRoot && !gSettings.confirmFeatureTables);
}

}  // namespace

int ftmDialog_open(const TChar* title, bool manageTables, bool allowAutoChoice, bool, uint8_t* shown)
{
    gSettings.ftmManageTables = manageTables ? 1 : 0;
    if (shown)
        *shown = 0;
    Branding branding = readBranding();
    int available = tlList_getSize(gSettings.ftmTableList);
    std::string allowed = narrow(gSettings.config.heap.pAllowedTableNames);
    if (autoChoiceApplies(branding, manageTables, allowAutoChoice, available)) {
        Choice choice = chooseAutomatically(branding, allowed, available);
        if (decide(branding, choice, allowed, available)) {
            acceptChoice(choice);
            return FTMDIALOG_CHOSEN;
        }
    }
    tlString_copyNA(gSettings.ftmDialogTitle, narrow(title).c_str(), 63);
    int action = 0;
    if (mdlDialog_openModal(&action, nullptr, FTMDIALOG_ID) != SUCCESS)
        return FTMDIALOG_NOT_CHOSEN;
    if (shown)
        *shown = 1;
    return action == ACTIONBUTTON_OK ? FTMDIALOG_CHOSEN : FTMDIALOG_NOT_CHOSEN;
}
