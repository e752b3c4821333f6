// File lists of the host: string lists (mdlStringList.h) whose members are
// paths of files.
#pragma once
#include "msTypes.h"

class StringList;

// Number of info fields of the members of a file list the host creates.
constexpr int FILELIST_INFO_FIELDS = 6;

// Adds to *list the files that the file patterns name: text is a list of
// file patterns separated by ";" (a file pattern may be enclosed in
// double quotes; blanks around it are ignored), each a folder and a name
// pattern as mdlFile_findFiles takes them. Every file found (files only, in
// the finder's order) is appended as the file pattern's folder joined with
// the file's name. When *list is null a new list (FILELIST_INFO_FIELDS info
// fields, all 0) is created for the first file; the caller destroys it.
// SUCCESS when at least one file was added; ERROR otherwise, also for a
// null list pointer or text.
StatusInt mdlFileList_fromString(StringList** list, const WChar* text);
