// conformColourTable: the colour-table check of a conform run: the active
// colour table compared with the standard tables of _TRELVAMOND_COLOURTABLES,
// a chosen standard table attached and, on request, the colour indexes of
// every element of every model remapped so that their colours stay as close
// as they can.
//
// A colour table is 256 RGB triples read through tlColour_tableEntry (the
// one place that states their order); table files are found along _USTN_PROJECTDATA with the extension ".tbl".
// Results are 0 / 0x8000 unless stated.
#pragma once
#include <cstdint>

#include "commandNumbers.h"
#include "tlTypes.h"

struct DgnModelRef;
struct MSElementDescr;
union MSElement;

constexpr int COLOURTABLE_ENTRIES = 256;
typedef uint8_t ColourTableRGB[COLOURTABLE_ENTRIES][3];

// True while the colour fix has made the default model active in place of
// a sheet model (the model-changed hook then queues no further check).
bool conformColourTable_isSwitchingModel();
void conformColourTable_setSwitchingModel(bool switching);

// Compares entries 0 to count-1 of the two tables (the background, entry
// 255, left out when the active model is a sheet model): true when they are
// equal. differing (may be null) gets the number of differing entries (the
// first ends the count with stopAtFirst); averageScore (may be null) the sum
// of the compared entries' RGB colour scores divided by count (at least 1).
bool conformColourTable_compare(const ColourTableRGB table, const ColourTableRGB other, int count, int* differing,
                                double* averageScore, bool stopAtFirst);
// The full path of a listed table file: the name as it stands when it
// exists, else found along _USTN_PROJECTDATA (extension ".tbl" when the
// name has none). out holds size characters.
int conformColourTable_findFile(TChar* out, int size, const TChar* name);
// Compares the listed table file with the active table: 0 when the two are
// equal; *averageScore (may be null) the average colour score of its
// entries (0 to 100). A file that cannot be found or read does not match
// (score 0).
int conformColourTable_matchFile(const TChar* fileName, const ColourTableRGB activeTable, double* averageScore);
// The summary of an attach, joined with blanks: the differing colours, the
// remapped elements and the models processed.
void conformColourTable_formatSummary(TChar* text, int size, int differing, int remapped, int models);
// Remaps the colour indexes of every model of the model's file from the
// old table to the new one (nothing when the tables are byte-equal): an
// index whose entry differs goes to the index of the new table nearest the
// old entry's colour, and each such index counts as a differing colour;
// every element that had such a colour or fill colour is rewritten and
// counted, and every model processed gets the new table. Each out may be
// null.
int conformColourTable_remap(const ColourTableRGB newTable, const ColourTableRGB oldTable, int* differing,
                             int* remapped, int* models, DgnModelRef* model);
// The per-model, per-element and per-component steps of the remap: the
// remap table has an entry per colour index.
int conformColourTable_remapModel(DgnModelRef* model, const uint8_t* remapTable, int* remapped);
bool conformColourTable_remapElement(MSElementDescr* descriptor, const uint8_t* remapTable);
bool conformColourTable_remapComponent(MSElement* element, const uint8_t* remapTable);

// Checks the active colour table: 0 when it is one of the standard tables
// (checked set); 0x8000 with checked set when there is nothing to check (a
// read-only or sheet model, any table allowed, none listed); else the user
// picks a standard table (one listed: that one), it is attached and the
// summary is shown, and the result is 0x8000. checked may be null.
int conform_checkColourTable(bool* checked);
// Attaches the table file in place of the old table, asking whether to
// remap (_TRELVAMOND_PROMPT_COLOURTABLE_REMAP: 0 keeps the indexes, 2 asks,
// other values remap). A sheet model's default model is made active for the
// fix and the sheet again afterwards. Each out may be null. 0 when
// attached; 0x8000 when refused or cancelled.
int conform_attachColourTable(const TChar* tableFile, const ColourTableRGB oldTable, bool* attached, int* differing,
                              int* remapped, int* models);

// CONFORM CHECKCOLOURTABLE: conform_checkColourTable. 0.
int cmd_trelvamond_conform_checkcolourtable(const TChar* unparsed);
