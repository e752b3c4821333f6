// fDCT: dictionaries of the predecessor product (".dct"), read straight
// into the loaded tables.
//
// Layout (little-endian): a 24-byte header of three sections, each an int32
// offset and an int32 record count, then records of 168 bytes: name (80
// bytes), cell name (20), then int32 element type, level number, colour,
// weight, line style number, filled, fill colour, font number, text
// justification, double text height and text width, 4 bytes not read, int32
// in use (1: a record to import), 8 bytes not read. A file is valid only when
// its size is 24 + 168 x (the three counts) and every section of one record
// or more lies within bytes 24 to the end.
#pragma once
#include <cstdint>

#include "featureTypes.h"
#include "tlTypes.h"

struct DICTIONARY_SETTINGS;

constexpr int FDCT_HEADER_SIZE = 24;
constexpr int FDCT_RECORD_SIZE = 168;

// One record as the file holds it.
struct FDCT_RECORD
{
    char name[80];
    char cellName[20];
    int32_t elementType;
    int32_t level;
    int32_t colour;
    int32_t weight;
    int32_t lineStyle;
    int32_t filled;
    int32_t fillColour;
    int32_t font;
    int32_t justification;
    double textHeight;
    double textWidth;
    int32_t unused152;
    int32_t inUse;
    uint8_t unused160[8];
};
static_assert(sizeof(FDCT_RECORD) == FDCT_RECORD_SIZE);

// Reads the file's records in use into the loaded tables under the feature
// selected in the editor (the first table when none), marking that table
// modified. 0; 0x8000 for a file that cannot be opened ("ERROR: Couldn't open
// file:\n'%s'") or is not valid ("ERROR:\nThis file is not a valid Orvalith
// Dictionary."), which adds nothing.
int fDCT_readOldDictionary(DICTIONARY_SETTINGS* settings, const TChar* path);
// Fills an all-zero settings body from one record.
void fDCT_featureFromRecord(TLLIB_SYMBOLOGYDIALOG* settings, const FDCT_RECORD* record);
