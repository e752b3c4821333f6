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
    int lines = 0;    // multi-line text: visible lines; list boxes: visible rows
    int columns = 0;  // list boxes and trees: columns (0: one)
    bool hasValue = false;
    WString value;  // initial own value
    UInt64 command = 0;
    UInt32 mask = 0;  // menu entries on a variable: the bits a toggle entry switches (0: the whole value)
    bool hidden = false;
    std::vector<WString> options;        // option buttons: the entries' labels
    std::vector<TabPageResource> pages;  // tab-page lists: the pages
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
    int width = 0, height = 0;  // dialog coordinates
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

// A string list kept in a resource file (the text form's `stringlist`
// block): its info-field count and members.
struct StringListResource
{
    struct Member
    {
        WString text;
        std::vector<Int64> info;
    };
    int infoFields = 0;
    std::vector<Member> members;
};
// The string list of that id in the file, or for a null handle in the open
// files (most recently opened first); null when none has it.
const StringListResource* rscPrivate_findStringList(RscFileHandle handle, long id);
// Stores the list as the file's resource of that id and writes the file.
// ERROR for a file that is not open or was not opened for writing, or when
// the file cannot be written.
StatusInt rscPrivate_writeStringList(RscFileHandle handle, long id, const StringListResource& list);

// A command table of a resource file (the text form's `commandtable`
// block): each command's number and its key-in words, upper case, single
// blanks between them.
struct CommandTableResource
{
    struct Command
    {
        UInt64 number;
        std::string words;
    };
    std::vector<Command> commands;
};
// The command table of that name in the file (null handle: the open files,
// most recently opened first); null when none has it.
const CommandTableResource* rscPrivate_findCommandTable(RscFileHandle handle, const std::string& name);

// A message of a resource file's message list (the text form's
// `messagelist` block) by list id and number, in the file or, for a null
// handle, in the open files (most recently opened first); null when none.
const WString* rscPrivate_findMessage(RscFileHandle handle, long listId, int number);
