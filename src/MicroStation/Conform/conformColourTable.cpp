// conformColourTable: the colour-table check.
#include "conformColourTable.h"

// seam: until the colour-table check lands
int conformColourTable_matchFile(const TChar*, const uint8_t (*)[3], double* averageScore)
{
    if (averageScore)
        *averageScore = 0;
    return TLLIB_ERROR;
}
