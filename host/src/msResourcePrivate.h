// Resource definitions as the dialog manager reads them (host internal).
#pragma once
#include <string>
#include <vector>

#include "msResource.h"

struct TabPageResource;

struct ItemResource
{
    int type = 0;
    int id = 0;
    WString label;
    std::string access;
    int x = 0, y = 0, width = 0, height = 0;
    long hookId = 0;
    UInt32 attributes = 0;
    int actionType = 0;
    int group = 0;
    int lines = 0;          // multi-line text: visible lines; list boxes: visible rows
    int columns = 0;        // list boxes and trees: columns (0: one)
    bool hasValue = false;
    WString value;          // initial own value
    UInt64 command = 0;
    bool hidden = false;
    std::vector<WString> options;         // option buttons: the entries' labels
    std::vector<TabPageResource> pages;   // tab-page lists: the pages
};

// A page of a tab-page list: its id, label and items (which may hold
// tab-page lists again).
struct TabPageResource
{
    int id = 0;
    WString label;
    std::vector<ItemResource> items;
};

struct DialogResource
{
    int id = 0;
    WString title;
    int width = 0, height = 0;   // dialog coordinates
    long hookId = 0;
    UInt32 attributes = 0;
    std::vector<ItemResource> items;
};

// The dialog in the file, or in the open files and then the driver's
// definitions for a null handle; null when none.
const DialogResource* rscPrivate_findDialog(RscFileHandle handle, int dialogId);
// The driver's definitions.
void rscPrivate_defineDialog(const DialogResource& dialog);
void rscPrivate_forgetDefinitions();
