// DGN libraries: the design files that the configuration variable
// MS_DGNLIBLIST lists (files, folders ending with a separator for every
// "*.dgnlib" in them, wildcards; entries separated by ";").
#pragma once
#include "msTypes.h"

struct DgnFile;

// Walk flags.
constexpr int DGNLIB_ITERATE_General = 0x1;          // the libraries of MS_DGNLIBLIST
constexpr int DGNLIB_ITERATE_NoOpen = 0x20;          // names only: the files are not opened
constexpr int DGNLIB_ITERATE_TextFavorites = 0x200;  // libraries offering text favourites (MS_DGNLIBLIST)
constexpr int DGNLIB_ITERATE_ItemTypes = 0x20000;    // libraries offering item types (MS_DGNLIBLIST)

// Calls the callback for each library (each file once, in list order): the
// file opened read-only (null with DGNLIB_ITERATE_NoOpen, and for a file
// that cannot be opened, which is then passed over unless NoOpen is set),
// its full path, the user argument. A nonzero result stops the walk and is
// returned; 0 when the walk ran to its end (also when there were none).
typedef int (*DgnLibIterateFunc)(DgnFile* file, const WChar* fileName, void* userArg);
int mdlDgnLib_iterate(int flags, DgnLibIterateFunc func, void* userArg);
