// Lists of a model's levels and symbology for list boxes and combo boxes:
// level names, colours, fill colours, line styles and weights, and the
// synchronisation of their "ByLevel" entry with a level.
//
// Each get function appends rows to the caller's list model; column 0 of a
// row holds the display text and the value (a 32-bit number), the other
// columns stay empty unless said otherwise:
//   level names  one row per level of the table (table order): the name, the
//                level id; option 0x2 orders them by name (case ignored),
//                0x4 puts the level's description in column 1 when the
//                list has one
//   colours      option 0x2 a "ByLevel" row (-1), 0x4 a "ByCell" row (-2),
//                then colours 0 to 255 shown as their number; info field 0
//                of every row holds the colour's RGB as 0xRRGGBB (the
//                model's colour table). Bit 0x1000 (the colour books) is
//                accepted: the stand-in has no colour books.
//   fills        as colours (a fill is a colour); a level's fill colour is
//                its "fill" property, else its colour
//   line styles  option 0x2 a "ByLevel" row (0x7FFFFFFF), 0x4 a "ByCell"
//                row (0x7FFFFFFE), 0x10 the standard styles 0 to 7 (shown
//                as their digit), 0x20 the file's own styles (their names)
//   weights      option 0x2 a "ByLevel" row (-1), 0x4 a "ByCell" row (-2),
//                then weights 0 to 31
// The "ByLevel" row shows "ByLevel" and, for a level of the model, the
// level's own value: "ByLevel (3)" (a line style by its name, "ByLevel
// (DASH)"); the colour lists give it the RGB of the level's colour. The get
// functions that take a level show it at once; the synchronise functions
// show another level (an id that is not a level of the model shows plain
// "ByLevel"). The dialog argument is accepted for the host's interface.
#pragma once
#include "mdlLevel.h"

class ListModel;
class MSDialog;

// Options of the symbology lists.
constexpr int LEVELLIST_OPTION_ByLevel = 0x2;
constexpr int LEVELLIST_OPTION_ByCell = 0x4;
constexpr int LEVELLIST_OPTION_StandardStyles = 0x10;
constexpr int LEVELLIST_OPTION_FileStyles = 0x20;
constexpr int LEVELLIST_OPTION_ColorBooks = 0x1000;
// Options of the level-name list.
constexpr int LEVELLIST_OPTION_SortByName = 0x2;
constexpr int LEVELLIST_OPTION_Descriptions = 0x4;

// ERROR for a null list or a model without a level table (a null model).
StatusInt mdlLevelList_getLevelNameListModel(ListModel* list, DgnModelRefP model, int options);
StatusInt mdlLevelList_getColorListModel(ListModel* list, MSDialog* dialog, DgnModelRefP model, LevelId level,
                                         int options);
StatusInt mdlLevelList_getFillListModel(ListModel* list, MSDialog* dialog, DgnModelRefP model, LevelId level,
                                        int options);
StatusInt mdlLevelList_getStyleListModel(ListModel* list, DgnModelRefP model, int options);
StatusInt mdlLevelList_getWeightListModel(ListModel* list, DgnModelRefP model, LevelId level, int options);

// Shows the level in the list's "ByLevel" row. ERROR for a null list or a
// list without a "ByLevel" row.
StatusInt mdlLevelList_synchronizeColorListModel(ListModel* list, MSDialog* dialog, DgnModelRefP model, LevelId level);
StatusInt mdlLevelList_synchronizeFillListModel(ListModel* list, MSDialog* dialog, DgnModelRefP model, LevelId level);
StatusInt mdlLevelList_synchronizeStyleListModel(ListModel* list, MSDialog* dialog, DgnModelRefP model, LevelId level);
StatusInt mdlLevelList_synchronizeWeightListModel(ListModel* list, MSDialog* dialog, DgnModelRefP model, LevelId level);
