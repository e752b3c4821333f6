// Element colours and colour tables.
//
// A raw element colour (the 32-bit colour of an element's display header) is
//   0-255                 an index into the model's colour table
//   COLOR_BYLEVEL (-1), COLOR_BYCELL (-2)   the level's or the cell's colour
//   COLOR_TRUECOLOR_FLAG | 0xRRGGBB         a true colour (the stand-in's own
//                                           extended colour values)
// A model's colour table holds 256 RGB triples, triple i for colour index i
// (the text form keeps it as the model's "colors" line, 768 bytes in hex). A
// model without its own table uses the stand-in's default table: 0 white,
// 1 blue, 2 green, 3 red, 4 yellow, 5 magenta, 6 orange, 7 cyan, 8-247 a grid
// of red (6 steps of 51), green (8 steps of 36) and blue (5 steps of 63),
// 248-254 greys (32 x (i - 247)), 255 black.
#pragma once
#include "msTypes.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

struct RgbColorDef
{
    byte red;
    byte green;
    byte blue;
};

constexpr UInt32 COLOR_TRUECOLOR_FLAG = 0x01000000;
constexpr UInt32 COLOR_TRUECOLOR_MASK = 0xFF000000;

// The RGB of a raw colour in the model (null: the active model; no model at
// all: the default table). ERROR for a null out, ByLevel, ByCell and values
// that are neither an index nor a true colour.
StatusInt mdlColor_rgbColorFromRawColor(RgbColorDef* rgb, UInt32 rawColor, DgnModelRefP model);
// The raw colour of an RGB in the model: the lowest colour index whose
// table entry is that RGB, else the true colour. ERROR for a null argument.
StatusInt mdlColor_rawColorFromRGBColor(UInt32* rawColor, const RgbColorDef* rgb, DgnModelRefP model);
// The model's 256-entry table (its own or the default) into 768 bytes.
// ERROR for a null out.
StatusInt mdlColor_getColorTable(byte* table768, DgnModelRefP model);
// Gives the model its own table (768 bytes, triple i for index i); ERROR for
// null arguments or no model.
StatusInt mdlColor_setColorTable(DgnModelRefP model, const byte* table768);
// Attaches a colour table (768 bytes, triple i for index i) to the active
// design under a name (the table file's name; may be null). The stand-in
// gives the active model the table as mdlColor_setColorTable does and keeps
// no name. ERROR for a null table or no active model.
StatusInt mdlColor_attachColorTable(const byte* table768, const WChar* tableName);
