// The field table of gSettings: one row per field of the record that has a
// default, is reset after the settings file is read, is stored in the
// settings file or is reached by an access string. The table drives the
// defaults (settingsTable_applyDefaults), the resets after the file is read
// (settingsTable_applyResets), the registration of the record's type with
// the dialog manager (settingsTable_register) and the settings file.
//
// Conventions of a row:
// - `path` is the field's access path below gSettings
//   ("dialog.conform.bHighlight"). A member of each record of an array of
//   records has "[]" after the array ("dialog.draft.dialog[].iMenuBar"); a
//   plain array has no brackets (its `count` says it is one).
// - `offset` is the byte offset of the field (of its first element) in
//   DICTIONARY_SETTINGS; `count` the number of elements (1 for a plain
//   field) and `stride` the bytes from one element to the next.
// - `capacity` is the field's size in units: bytes of a narrow text
//   (terminator included), characters of a wide text, bytes of any other
//   kind.
// - `element` is the settings-file element below the root ("Conform/Period"),
//   null for a field the file does not store; `attribute` the attribute's
//   name when it is not the last component of the path, else null
//   (settingsTable_attributeName gives it either way).
// - The default is `number` for numeric kinds and flags, `text` (UTF-8) for
//   the text kinds; points and lists start at zero.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

enum class SettingKind : uint8_t
{
    Flag,      // one byte, 0 or 1
    Int,       // 32-bit signed
    Unsigned,  // 32-bit unsigned
    Short,     // 16-bit signed
    Int64,     // 64-bit (signed; element ids of the conform run are unsigned)
    Double,
    Text,      // narrow text buffer of `capacity` bytes
    WideText,  // UTF-16 buffer of `capacity` characters
    Point,     // DPoint3d, stored as "%f,%f,%f"
    Point2d,   // Point2d (two 32-bit ints), stored as "%d,%d"
    TextList,  // char* heap text, null when empty
    Pointer,   // a run-time handle or pointer (never stored)
};

// Marks of a row.
// An array row without SETTING_INDEXED keeps only its first element in the
// settings file (the import dialog's column arrays). The 8 x 32 ints of
// "dialog.draft.dropDown.lastChoices.iOptionsA" are one flat row of 256
// whose element r * 32 + c the file names "<attribute>_<r>_<c>".
enum SettingMark : uint8_t
{
    SETTING_AFTER_READ = 0x1,  // the default is set again after the settings file is read
    SETTING_INDEXED = 0x2,     // the settings file keeps every element as "<attribute>_%d"
};

struct SettingDefault
{
    double number;
    const char* text;
};

struct SettingsField
{
    const char* path;  // access path below gSettings
    SettingKind kind;
    size_t offset;          // in DICTIONARY_SETTINGS
    size_t capacity;        // see above
    int count;              // elements (1: a single field)
    size_t stride;          // bytes between elements
    SettingDefault value;   // the default
    uint8_t marks;          // SettingMark bits
    const char* element;    // settings-file element, null: not stored
    const char* attribute;  // attribute name when not the path's last component
};

// Every row, in the settings file's order within each element.
std::span<const SettingsField> settingsTable_rows();
// The row of an access path (as in the table: "dialog.draft.dialog[].iMenuBar"); null when none.
const SettingsField* settingsTable_find(const char* path);
// The address of element `index` (0 for a single field) of the row's field in gSettings.
void* settingsTable_address(const SettingsField& row, int index = 0);
// The settings-file attribute name of a row: `attribute`, or the path's last component.
const char* settingsTable_attributeName(const SettingsField& row);
// Writes every non-zero default into gSettings (every element of an array);
// the fields without one keep their values (zero at start-up, or what the
// identity step put there).
void settingsTable_applyDefaults();
// Writes the default of the rows marked SETTING_AFTER_READ.
void settingsTable_applyResets();
// Describes DICTIONARY_SETTINGS to the dialog manager ("DICTIONARY_SETTINGS"
// and one type per section), so that an item whose access string is
// "gSettings.<path>" resolves once the record is published as "gSettings".
// 0, or 0x8000 when the dialog manager refused a row.
int settingsTable_register();
