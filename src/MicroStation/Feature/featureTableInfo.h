// featureTableInfo: the information list of the loaded feature tables:
// finding a table's record by its name and the texts built from the list.
// The look-ups by name keep the table manager's names (ftm_*, FTE), under
// which the loader here and the areas above call them.
#pragma once
#include "featureTypes.h"
#include "tlList.h"
#include "tlTypes.h"

// The FEATURE_TABLE_INFO of the table of that name in the information list
// (names compared without regard to case); null when absent.
FEATURE_TABLE_INFO* ftm_findTableByName(TLLIB_LINKEDLISTNODE* infoList, const TChar* name);
// The list node that holds that record; null when absent.
TLLIB_LINKEDLISTNODE* ftm_findTableNodeByName(TLLIB_LINKEDLISTNODE* infoList, const TChar* name);
// 1 when the record's name equals the name ignoring case; 0 otherwise and
// for a null argument.
int ftm_compareTableNames(const FEATURE_TABLE_INFO* info, const TChar* name);

// A new dynamic string with the table names joined by ","; null for a null
// list. The caller frees it (tlStringDynamic_free).
TChar* featureTableInfo_buildNamesFromList(TLLIB_LINKEDLISTNODE* infoList);
// Appends the strings of each wanted member (a comma list of names; "*" or
// empty: all) to the four dynamic lists. The last member's result; 0x8000
// when none was wanted or the list is null.
int featureTableInfo_buildTableStringsFromList(TLLIB_LINKEDLISTNODE* infoList, const TChar* wanted, TChar** names,
                                               TChar** versions, TChar** modified, TChar** checksums);
// Appends cShortNameA, cVersionA, cModifiedA and the table's checksum as 40
// lower-case hex digits to the given lists (each may be null) with the
// list-append of the text library (", " between members, first letters
// capitalised). 0x8000 for a null record.
int featureTableInfo_getStrings(TChar** names, TChar** versions, TChar** modified, TChar** checksums,
                                const FEATURE_TABLE_INFO* info);

// A record's Created or Modified text, "<date> by <user>.", split at " by "
// (any case) into the date before it and the user after it, up to a "." or
// tab (128 characters each, longer parts cut; either may be null). They keep
// the manager's names, which its callers use.
void ftm_splitCreateString(const char* text, char* date, char* user);
void ftm_splitModifyString(const char* text, char* date, char* user);
