// fSiteMenu: SiteMenu list files (".lst") as groups and features.
//
// Lines of fields separated by "|": two leading fields not read, a flag
// text, a title and the key-ins. A line with key-ins or a flag text is a
// feature named by the title; one with neither a group (under the file's
// group) that the following features go into. Lines beginning with "@" are
// ignored.
#pragma once
#include "featureTypes.h"
#include "tlTypes.h"

struct DICTIONARY_SETTINGS;

// Key-in body (0x030F080E byte 0x07): the guard, the file (the argument,
// else "Import SiteMenu File"), then fSiteMenu_readTextFile unless the
// editor is read-only.
int fSiteMenu_importFile(const TChar* argument);
// Stores the path as the last imported file and reads it into the loaded
// tables at the editor's selection.
int fSiteMenu_readTextFile(DICTIONARY_SETTINGS* settings, const TChar* path);
// Reads the file into a temporary table under a group named after the file
// and pastes it into the tree. 0; 0x8000 for an empty path or a file that
// cannot be opened ("Couldn't find Site Menu file:\n '%s'").
int fSiteMenu_readItems(TLLIB_SYMBOLOGYFEATURE* tree, const TChar* path);
