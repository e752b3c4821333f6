// Element colours and colour tables.
//
// A raw element colour (the 32-bit colour of an element's display header) is
//   0-255                 an index into the model's colour table
//   COLOR_BYLEVEL (-1), COLOR_BYCELL (-2)   the level's or the cell's colour
//   COLOR_TRUECOLOR_FLAG | 0xRRGGBB         a true colour (the stand-in's own
//                                           extended colour values)
//   COLOR_BOOK_FLAG | n                     entry n of the stand-in's colour
//                                           book "Stand-in Book" (0 "Signal
//                                           Red" 155,17,30; 1 "Traffic Blue"
//                                           0,89,143; 2 "Moss Green" 46,85,52)
// A model's colour table holds 256 RGB triples, triple i for colour index i
// (the text form keeps it as the model's "colors" line, 768 bytes in hex). A
// model without its own table uses the stand-in's default table: 0 white,
// 1 blue, 2 green, 3 red, 4 yellow, 5 magenta, 6 orange, 7 cyan, 8-247 a grid
// of red (6 steps of 51), green (8 steps of 36) and blue (5 steps of 63),
// 248-254 greys (32 x (i - 247)), 255 black.
//
// The colour map of a model (DgnColorMap) reads that table and makes and
// reads the extended colours of the model's design file: the true colours
// and the entries of the colour book.
// Operations that cannot give a colour answer INVALID_COLOR (-256).
#pragma once
#include "hostStrings.h"
#include "msTypes.h"

struct DgnModel;
struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;
class MSWindow;

struct RgbColorDef
{
    byte red;
    byte green;
    byte blue;
};

constexpr UInt32 COLOR_TRUECOLOR_FLAG = 0x01000000;
constexpr UInt32 COLOR_TRUECOLOR_MASK = 0xFF000000;
constexpr UInt32 COLOR_BOOK_FLAG = 0x02000000;
// The host's invalid colour.
constexpr UInt32 INVALID_COLOR = static_cast<UInt32>(-256);

// The RGB of a raw colour in the model (null: the active model; no model at
// all: the default table). ERROR for a null out, ByLevel, ByCell and values
// that are neither an index, a true colour nor a book colour.
StatusInt mdlColor_rgbColorFromRawColor(RgbColorDef* rgb, UInt32 rawColor, DgnModelRefP model);
// The raw colour of an RGB in the model: the lowest colour index whose
// table entry is that RGB, else the true colour. ERROR for a null argument.
StatusInt mdlColor_rawColorFromRGBColor(UInt32* rawColor, const RgbColorDef* rgb, DgnModelRefP model);
// The colour index (0-255) of the model's table entry nearest to the RGB
// (the sum of the squared differences; the lowest index of equal ones).
int mdlColor_convertRGBtoIndex(int red, int green, int blue, DgnModelRefP model);
// The model's 256-entry table (its own or the default) into 768 bytes.
// ERROR for a null out.
StatusInt mdlColor_getColorTable(byte* table768, DgnModelRefP model);
// Gives the model its own table (768 bytes, triple i for index i) and fires
// the colour-map-changed hook; ERROR for null arguments or no model.
StatusInt mdlColor_setColorTable(DgnModelRefP model, const byte* table768);
// Attaches a colour table (768 bytes, triple i for index i) to the active
// design under a name (the table file's name; may be null). The stand-in
// gives the active model the table as mdlColor_setColorTable does and keeps
// no name. ERROR for a null table or no active model.
StatusInt mdlColor_attachColorTable(const byte* table768, const WChar* tableName);

// ---- colour maps -------------------------------------------------------------------
// What an element colour stands for.
struct ElementColorInfo
{
    RgbColorDef rgb;
    int index;          // an index colour's table index; -1 for other colours
    bool isIndexColor;  // a plain colour-table index (0-255)
    WString bookName;   // the colour book of a book colour; empty for others
    WString colorName;
};

// The colour map that a model of a design file is displayed with: a view of
// the model's colour table, valid while the model exists. A map made for a
// null model or a model without a design file is not valid and answers
// ERROR and INVALID_COLOR.
class DgnColorMap
{
public:
    // The map of the model's file for display; check IsValid().
    static DgnColorMap GetForDisplay(DgnModelRefP model);
    bool IsValid() const { return m_model != nullptr; }
    // Entry index (0-255) of the colour table. ERROR for a null out, an
    // index outside the table or a map that is not valid.
    StatusInt GetTableColor(RgbColorDef* rgb, int index) const;
    // The extended element colour of the RGB value; with a colour book
    // (bookName neither null nor empty) the book's colour of that name (any
    // case). INVALID_COLOR for a book or colour name the host does not know,
    // or a map that is not valid.
    UInt32 CreateElementColor(const RgbColorDef& rgb, const WChar* bookName, const WChar* colorName) const;
    // What an element colour stands for: a colour-table index (0-255) is an
    // index colour with its table entry, a true colour its RGB value, a book
    // colour its RGB with the book's and the colour's names.
    // ERROR for a null out, COLOR_BYLEVEL, COLOR_BYCELL, INVALID_COLOR and
    // other values, or a map that is not valid.
    StatusInt ExtractElementColorInfo(ElementColorInfo* info, UInt32 elementColor) const;

private:
    explicit DgnColorMap(DgnModel* model) : m_model(model) {}
    DgnModel* m_model;
};

// ---- colour names ------------------------------------------------------------------
// A named colour of the host: its RGB and, for the names of the default
// table's first eight entries ("White", "Blue", "Green", "Red", "Yellow",
// "Magenta", "Orange", "Cyan"), that index; other names ("Black", "Grey",
// "Brown", "Pink", "Purple", "Navy", "Olive", "Teal", "Maroon") are not
// indexed colours and give -1.
struct ColorDescription
{
    RgbColorDef rgb;
    int index;  // the colour-table index the name stands for; -1 none
    WChar name[32];
    WChar description[64];
};
// The description of a colour name (compared without regard to case).
// ERROR for null arguments or a name the host does not know.
StatusInt mdlColor_getColorDescriptionByName(ColorDescription* out, const WChar* name);

// ---- window colours ----------------------------------------------------------------
// Colour modes of mdlColor_getWindowColorDef.
constexpr int COLORMODE_Background = -2;  // the window's background
// The RGB a window shows for a colour mode. COLORMODE_Background: the
// background of the view the window shows (mdlView.h); for a null window or
// a window that shows no view, the host's background colour without a
// window (black unless the driver set another). ERROR for a null out or
// another mode.
StatusInt mdlColor_getWindowColorDef(RgbColorDef* rgb, MSWindow* window, int mode);
