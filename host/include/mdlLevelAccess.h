// Names, descriptions and symbology of the levels of a model's level table,
// level creation and the level table's rewrite, the level display mask and
// the texts of level errors.
//
// A level's properties in the store (and in the text form's `level` line):
// "code", "desc" (description), "style" (element line style), "weight",
// "color". A property that is missing reads as 0 (symbology) or "" (text).
//
// Giving a model a level in a program or a test:
//     LevelId id;
//     mdlLevel_create(&id, model, u"Walls", LEVEL_NULL_CODE, LEVEL_NULL_ID);
//     mdlLevelTable_rewrite(model);
#pragma once
#include "mdlBitMask.h"
#include "mdlLevel.h"

constexpr LevelId LEVEL_NULL_ID = 0xFFFFFFFFu;      // no parent / no level
constexpr LevelCode LEVEL_NULL_CODE = 0xFFFFFFFFu;  // creation: the next free code
constexpr LevelId LEVEL_DEFAULT_LEVEL_ID = 64;

// Errors of level creation (mdlLevelError_getMessage gives their texts).
constexpr StatusInt LEVEL_ERROR_BadName = 0x4B01;     // empty or over 511 characters, or holds a control character
constexpr StatusInt LEVEL_ERROR_NameExists = 0x4B02;  // a level of that name (in any case) exists
constexpr StatusInt LEVEL_ERROR_CodeExists = 0x4B03;  // a level of that code exists
constexpr StatusInt LEVEL_ERROR_BadModel = 0x4B04;    // no model
constexpr StatusInt LEVEL_ERROR_ReadOnly = 0x4B05;    // the file is read-only
constexpr StatusInt LEVEL_ERROR_BadParent = 0x4B06;   // the parent level does not exist

constexpr int LEVEL_NAME_MAX = 511;  // characters of a level name or description

// The level's name / description, at most maxChars characters (buffer of
// maxChars + 1). ERROR (buffer emptied when given) for a null buffer or
// model, or no such level.
StatusInt mdlLevel_getName(WChar* name, int maxChars, DgnModelRefP model, LevelId id);
StatusInt mdlLevel_getDescription(WChar* text, int maxChars, DgnModelRefP model, LevelId id);
StatusInt mdlLevel_setDescription(DgnModelRefP model, LevelId id, const WChar* text);
// The id of the level of that name in the model's table; case does not
// matter ("WALLS" finds "Walls").
StatusInt mdlLevel_getIdFromName(LevelId* id, DgnModelRefP model, const WChar* name);
// The level's element line style, weight and colour (each may be null).
StatusInt mdlLevel_getElementStyle(Int32* style, DgnModelRefP model, LevelId id);
StatusInt mdlLevel_setElementStyle(DgnModelRefP model, LevelId id, Int32 style);
StatusInt mdlLevel_getSymbology(UInt32* color, Int32* style, UInt32* weight, DgnModelRefP model, LevelId id);
StatusInt mdlLevel_setSymbology(DgnModelRefP model, LevelId id, UInt32 color, Int32 style, UInt32 weight);
// Creates a level in the model's table: the next free id (65 or above), the
// code given or, with LEVEL_NULL_CODE, the next free code. The name keeps
// its case, but a level whose name differs only in case already holds it
// (LEVEL_ERROR_NameExists). The parent must be LEVEL_NULL_ID (-1) or an
// existing level. The new id to *id (may be null). 0 or a LEVEL_ERROR_*.
StatusInt mdlLevel_create(LevelId* id, DgnModelRefP model, const WChar* name, LevelCode code, LevelId parent);
// Writes the level table back to the model's file (the file is marked
// modified). ERROR for a null model, LEVEL_ERROR_ReadOnly for a read-only
// file.
StatusInt mdlLevelTable_rewrite(DgnModelRefP model);
// The level display mask of the model in view 0: bit id - 1 set for each
// level of the table shown there. The mask belongs to the model (refilled
// by the next call for the model, freed with the model). Null for a null
// model.
BitMaskCP mdlLevelTable_getDisplayMask(DgnModelRefP model);
// The text of a level error, at most maxChars characters. ERROR for a null
// buffer.
StatusInt mdlLevelError_getMessage(WChar* text, int maxChars, StatusInt error);
