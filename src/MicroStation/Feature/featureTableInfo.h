// featureTableInfo: texts built from the information list of the loaded
// feature tables.
#pragma once
#include "featureTypes.h"
#include "tlList.h"
#include "tlTypes.h"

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
