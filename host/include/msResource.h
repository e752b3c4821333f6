// Resource files of the stand-in host: dialogs with their items, and icons,
// in a text form of the project's own (described in host/README.md). The
// plug-in opens its resource file; dialogs and icons are then found by id in
// that file or, with a null file handle, in every open file (most recently
// opened first).
//
// A relative file name is looked up in the folders of the configuration
// variable DGNHOST_RSCPATH (";"-separated), then taken as it stands.
#pragma once
#include "hostStrings.h"
#include "msTypes.h"

struct RscFile;
typedef RscFile* RscFileHandle;

constexpr int RSC_READONLY = 0;
constexpr int RSC_READWRITE = 1;

// An icon: its resource type and id, its size in pixels and its name. What
// mdlResource_load hands out is a copy that mdlResource_free releases.
struct IconResource
{
    UInt32 type;
    int id;
    int width;
    int height;
    WString name;
};

// The answer of mdlResource_openFile when the file may not be opened in the
// mode asked for: for writing, a file the process may not write; and any
// mode that a test refused (dgnhost_refuseResourceOpen).
constexpr StatusInt RSC_ERROR_AccessDenied = 0x4205;

// Opens and reads a resource file, for reading only (RSC_READONLY) or for
// reading and writing (RSC_READWRITE). RSC_ERROR_AccessDenied (handle null)
// when the mode is refused; ERROR when the file cannot be found or read, or
// holds a line that is not understood (reported on standard error with the
// file and line).
StatusInt mdlResource_openFile(RscFileHandle* handle, const WChar* fileName, int mode);
StatusInt mdlResource_closeFile(RscFileHandle handle);
// The number the host gave the open file (1 for the first file opened in
// the session, and so on); 0 for a file that is not open.
int mdlResource_getFileNumber(RscFileHandle handle);
// Loads a resource (today: icons, RTYPE_Icon) from the file or, for a null
// handle, from the open files; null when none has it.
void* mdlResource_load(RscFileHandle handle, UInt32 type, long id);
void mdlResource_free(void* resource);
// Queries of mdlResource_query.
constexpr int RSC_QRY_SIZE = 1;  // UInt32: the resource's size in bytes
// Answers a query about a resource that mdlResource_load handed out and
// that is not yet freed. An icon's size is width x height bytes (the
// stand-in's icons are one byte a pixel). ERROR for a null value, any other
// pointer, or another query.
StatusInt mdlResource_query(void* value, void* resource, int query);
// The open resource file that defines the dialog; null when none does.
RscFileHandle mdlResource_findDialogFile(int dialogId);

// ---- making a resource file -----------------------------------------------------------
// Makes an empty resource file under the name as it stands (no search along
// DGNHOST_RSCPATH), for an application that keeps its own resources in a
// file of its own: open it RSC_READWRITE afterwards to write into it.
// SUCCESS when the file was made; ERROR for a null or empty name, a file
// that already exists (it is never overwritten) or one that cannot be made;
// RSC_ERROR_AccessDenied while writing opens are refused
// (dgnhost_refuseResourceOpen(RSC_READWRITE, true)).
StatusInt mdlResource_createFile(const WChar* fileName);
