// featureTableInfo: the information list of the loaded feature tables:
// finding a table's record by its name and the texts built from the list.
#include "featureTableInfo.h"

#include <cctype>
#include <string>

#include "featureTable.h"
#include "tlConv.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"

// Finds feature table records in the linked information list and turns them into text. The
// look-ups walk the list and return the node or the record it holds, comparing names without
// regard to case. The list builders visit the same records to join the names, or to hand each
// wanted record to featureTableInfo_getStrings, which appends to up to four growing strings.
// Separate helpers cut a created or modified text into its date and user.
int ftm_compareTableNames(const FEATURE_TABLE_INFO* info, const TChar* name)
{
    if (!info || !name)
        return 0;
    return tlStringMatch_cmpNoCase(tlConv_fromNarrow(info->cShortNameA).c_str(), name) == 0 ? 1 : 0;
}

// List positions run from 1 to the size, not from 0. When several records share a name the first
// one wins, and a node with a null member never matches because the comparison returns 0 for it.
TLLIB_LINKEDLISTNODE* ftm_findTableNodeByName(TLLIB_LINKEDLISTNODE* infoList, const TChar* name)
{
    if (!infoList || !name)
        return nullptr;
    int size = tlList_getSize(infoList);
    for (int i = 1; i <= size; ++i) {
        TLLIB_LINKEDLISTNODE* node = tlList_getNodeByIndex(infoList, i);
        if (node && ftm_compareTableNames(static_cast<const FEATURE_TABLE_INFO*>(node->member), name))
            return node;
    }
    return nullptr;
}

// The result points at the record held by the node; no copy is made here.
FEATURE_TABLE_INFO* ftm_findTableByName(TLLIB_LINKEDLISTNODE* infoList, const TChar* name)
{
    TLLIB_LINKEDLISTNODE* node = ftm_findTableNodeByName(infoList, name);
    return node ? static_cast<FEATURE_TABLE_INFO*>(node->member) : nullptr;
}

TChar* featureTableInfo_buildNamesFromList(TLLIB_LINKEDLISTNODE* infoList)
{
    if (!infoList)
        return nullptr;
    TChar* names = nullptr;
    // Starts from an empty text, so that a list without records is told apart from a null list.
    tlStringDynamic_add(&names, u"");
    int size = tlList_getSize(infoList);
    for (int i = 1; i <= size; ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(infoList, i));
        if (!info)
            continue;
        // A comma goes in once something has been written, so two records A and B give "A,B".
        if (names && names[0])
            tlStringDynamic_add(&names, u",");
        tlStringDynamic_add(&names, tlConv_fromNarrow(info->cShortNameA).c_str());
    }
    return names;
}

int featureTableInfo_buildTableStringsFromList(TLLIB_LINKEDLISTNODE* infoList, const TChar* wanted, TChar** names,
                                               TChar** versions, TChar** modified, TChar** checksums)
{
    if (!infoList)
        return TLLIB_ERROR;
    bool all = !wanted || !wanted[0] || tlTChar_strcmp(wanted, u"*") == 0;
    // Stays an error until a record has been taken.
    int result = TLLIB_ERROR;
    int size = tlList_getSize(infoList);
    for (int i = 1; i <= size; ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(infoList, i));
        if (!info)
            continue;
        if (!all && !tlStringAsList_isMember(wanted, tlConv_fromNarrow(info->cShortNameA).c_str(), u",", u" ", true))

            continue;
        // Null records were skipped above, so one wanted record is enough to turn the result into
        // success.
        result = featureTableInfo_getStrings(names, versions, modified, checksums, info);
    }
    return result;
}

int featureTableInfo_getStrings(TChar** names, TChar** versions, TChar** modified, TChar** checksums,
                                const FEATURE_TABLE_INFO* info)
{
    if (!info)
        return TLLIB_ERROR;
    if (names)
        tlStringDynamic_listAppendV(names, u"%S", info->cShortNameA);
    if (versions)
        tlStringDynamic_listAppendV(versions, u"%S", info->cVersionA);
    if (modified)
        tlStringDynamic_listAppendV(modified, u"%S", info->cModifiedA);
    // The checksum is worked out only when its list is asked for.
    if (checksums) {
        byte digest[20] = {};
        featureTable_getChecksum(digest, info);
        // 20 bytes make 40 hex digits, plus the terminator.
        TChar hex[41] = {};
        tlMisc_writeHexString(hex, digest, 20);
        tlStringDynamic_listAppendV(checksums, u"%s", hex);
    }
    return TLLIB_SUCCESS;
}

namespace {

// The part of "<date> by <user>." before " by " and the user behind it (up
// to a "." or tab).
void splitByText(const char* text, char* date, char* user)
{
    std::string all = text ? text : "";
    std::string lower = all;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // The search runs on the lower-case copy, but the cuts use the original, whose positions are
    // the same: "today By admin." gives "today" and "admin".
    size_t by = lower.find(" by ");
    std::string datePart = by == std::string::npos ? all : all.substr(0, by);
    std::string userPart = by == std::string::npos ? "" : all.substr(by + 4);
    size_t end = userPart.find_first_of(".\t");
    if (end != std::string::npos)
        userPart.resize(end);
    if (date)
        tlString_copyNA(date, datePart.c_str(), 127);
    if (user)
        tlString_copyNA(user, userPart.c_str(), 127);
}

}  // namespace

void ftm_splitCreateString(const char* text, char* date, char* user) { splitByText(text, date, user); }

void ftm_splitModifyString(const char* text, char* date, char* user) { splitByText(text, date, user); }
