// tlFileList: the host's string lists of file names, made from file
// file patterns.
#pragma once
#include "tlTypes.h"

class StringList;

// The host's file list of the ";"-separated file patterns
// (mdlFileList_fromString on a copy of the text): full paths added to *list
// (created when it holds null). The host's status; -1 for a null list
// pointer or a null or empty text.
int tlFileList_fromString(StringList** list, const TChar* text);
// Adds one member for every entry found by each file pattern of the ";"
// list (quoted file patterns allowed) with the attribute mask
// (tlFile_findFiles): the entry's name, preceded by the file pattern's
// device and folder with keepFolder and followed by its extension with
// keepExtension. Entries named "", "." or ".." are passed over. *list is
// created on the first member when it holds null (6 info fields). Returns
// the number of members added; -1 for a null list pointer or a null or empty
// text.
int tlFileList_fromStringExt(StringList** list, const TChar* specs, int attributes, bool keepFolder,
                             bool keepExtension);
