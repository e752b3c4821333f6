// fGeopak: Geopak D&C Manager text files as groups and features.
//
// Item header lines begin with a digit: a level number, ":" and the item
// text ("Item = <name>" a feature, any other text a group); the level
// numbers nest the items. The "key = value" lines after a header describe
// its item (Description, Level, Color, Weight, Style and their masks,
// Placement, Class, UseAttribute, Attribute, Design, Cell, CreationScale).
//
// Geopak attributes in the user data (lengths in bytes): the value as
// UTF-16 little-endian characters, 2 bytes each. A linear feature's value
// takes at least 112 bytes (zero-filled) and, once finished, starts with a
// 4-byte header, the 32-bit little-endian value 65536, with the length
// raised to a multiple of 56 and matched as a whole (match mode 0); other
// features match the value as text (match mode 1). Nothing is written past
// the 260-byte field: the value is cut so that the final length fits (at
// most 224 bytes for linear features, 260 for the others). Such features
// match the elements Geopak marks with its user-data linkage 20299.
#pragma once
#include "featureTypes.h"
#include "tlTypes.h"

struct DICTIONARY_SETTINGS;

constexpr uint32_t FGEOPAK_LINKAGE_ID = 20299;
constexpr int FGEOPAK_LINEAR_DATA_LIMIT = 224;

// Key-in body (0x030F080E byte 0x05): the guard, the file (the argument,
// else "Import Geopak D&C Mgr Text File"), then fGeopak_readTextFile unless
// the editor is read-only.
int fGeopak_importFile(const TChar* argument);
// Stores the path as the last imported file and reads it into the loaded
// tables at the editor's selection.
int fGeopak_readTextFile(DICTIONARY_SETTINGS* settings, const TChar* path);
// Reads the file into the temporary table after the options question
// (command or linear features, matching on attributes) and pastes it into
// the loaded tables. 0; 0x8000 for an empty path, a cancelled question or a
// file that cannot be opened.
int fGeopak_readItems(TLLIB_SYMBOLOGYFEATURE* tree, const TChar* path);
// The reading after the question: undetermined items as linear (else
// command) features; UseAttribute keys honoured with matchAttributes.
int fGeopak_readFile(TLLIB_SYMBOLOGYFEATURE* tree, const TChar* path, bool linear, bool matchAttributes);
// Finishes the user data of a Geopak attribute (both user-data toggles on):
// the header and the length of a linear feature, the match mode.
void fGeopak_setAttributeData(TLLIB_SYMBOLOGYDIALOG* settings);
