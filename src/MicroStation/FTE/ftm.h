// ftm: the feature table manager.
#pragma once
#include "featureTypes.h"
#include "tlList.h"
#include "tlTypes.h"

// The FEATURE_TABLE_INFO of the table of that name in the information list
// (names compared without regard to case); null when absent.
FEATURE_TABLE_INFO* ftm_findTableByName(TLLIB_LINKEDLISTNODE* infoList, const TChar* name);
