// The records of the KTS decorative street-light definitions: the colours,
// the part cells and the allowed pole, bracket and luminaire combinations
// that fileKTSControlSL reads from its two files and the street-light
// placement (and the V8i glue's cell look-up) works with.
#pragma once
#include <cstdint>
#include <vector>

#include "tlTypes.h"

struct KTS_DECSL_Colours
{
    int32_t colour;  // host colour index
    int32_t code;    // the code part cells and settings refer to
    TChar name[64];
};

struct KTS_DECSL_Cell
{
    TChar name[128];
    int32_t colourCode;
    TChar label[128];
    TChar textPrefix[128];
    TChar cellFragment[128];
    TChar rotation[12];  // "P2": rotated by a second point
    uint32_t level;      // level id; 0: the cell standard's
    int32_t ktsId;       // 999999 or more: a bracket without fragment or KTS ID
    int32_t reserved;
};

struct KTS_DECSL_PBL
{
    int32_t pole;
    int32_t bracket;  // -1: no bracket
    int32_t luminaire;
    int32_t addId;  // 0: none
};

struct KTS_DECSL_Defs
{
    std::vector<KTS_DECSL_Colours> colours;
    std::vector<KTS_DECSL_Cell> cells;
    std::vector<KTS_DECSL_PBL> combinations;
    int32_t textFont = 0;
    double textHeight = 0, textWidth = 0;
    double textAngle = 0;
    uint32_t textLevel = 0;
    int32_t textColour = 0, textWeight = 0, textStyle = 0;
    uint32_t cellLevel = 0;
    int32_t cellWeight = 0, cellStyle = 0;
};

constexpr int KTS_NO_BRACKET = -1;
constexpr int KTS_BRACKET_WITHOUT_ID = 999999;
