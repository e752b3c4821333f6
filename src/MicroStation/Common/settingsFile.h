// The settings file "Trelvamond.xml": the persistent fields of gSettings
// (those of the field table that name an element, settingsTable.h) kept
// from one load of the plug-in to the next, protected by a CRC-32 of the
// document's text.
//
// Value kinds are the host DOM's value types (msXml.h): 1 narrow text, 2
// wide text, 3 Int32, 4 UInt32, 5 double, 6 boolean, 8 Int64. Attribute
// names are narrow. A field's size is its capacity with the terminator
// (characters for texts, bytes otherwise).
#pragma once
#include "msTypes.h"
#include "msWindow.h"
#include "msXml.h"
#include "tlTypes.h"

// The settings file's path into path (256 characters): "Trelvamond.xml" in
// TRELVAMOND_SETTINGS_DIR, else in "$(TRELVAMOND_CLIENT_DIR)/Settings Files"
// (with "/<platform>/" or "/<platform>/<workspace>/" when
// TRELVAMOND_CURRENT_PLATFORM is defined); the folder is created (owner-only)
// when missing. 0, or 0x8000 when TRELVAMOND_CLIENT_DIR is not defined, the
// folder cannot be made or the path does not fit.
int settingsFile_getPath(TChar* path);
// Writes the file from gSettings: into a temporary file beside it, complete
// with its checksum, then renamed into place (a file it creates is
// owner-only). False, logged, when any step fails; the old file then stays.
bool settingsFile_write(const TChar* path);
// Reads the file into gSettings. False when the file cannot be loaded or its
// checksum does not match (a warning box; nothing is taken); a file without
// a checksum warns and is read. Missing elements and attributes leave their
// fields.
bool settingsFile_read(const TChar* path);

// One attribute of the element into the field (size 0: the kind's size; a
// text of size 0 reads nothing). True when it was read.
bool settingsFile_getAttribute(CXmlNode* node, int kind, const char* name, void* field, int size);
// The attribute named name, or "<name>_<index>" for an index of 0 or more.
// 0, the DOM's error, or 0x8000 for a null node, name or value.
int settingsFile_addIndexedAttribute(CXmlNode* node, int kind, const char* name, int index, const void* value);
bool settingsFile_getIndexedAttribute(CXmlNode* node, int kind, const char* name, int index, void* field, int size);

// "%f,%f,%f" and "%d,%d" in a static buffer that the next call overwrites.
const TChar* settingsFile_formatPoint3d(const DPoint3d* point);
const TChar* settingsFile_formatPoint2d(const Point2d* point);
// The texts above read back; missing tokens are 0.
DPoint3d settingsFile_parsePoint3d(const TChar* text);
Point2d settingsFile_parsePoint2d(const TChar* text);
