// The dialog manager's published variables: the plug-in publishes the
// address of a variable under a name, and a dialog item whose access string
// names it reads and writes the variable through it. Variables of structure
// types, whose fields access strings reach as "name.field.field", are
// published through mdlCExpression.h; the functions here work on both.
#pragma once
#include <cstddef>

#include "msTypes.h"
#include "msValueDescr.h"

// Kinds of published variables and the value format type each one reads as:
enum PublishedKind : int
{
    PUBKIND_Char = 1,         // one byte                      -> VALUEFMT_Char
    PUBKIND_Int16 = 2,        //                               -> VALUEFMT_Int16
    PUBKIND_UInt16 = 3,       //                               -> VALUEFMT_UInt16
    PUBKIND_Int32 = 4,        //                               -> VALUEFMT_Int32
    PUBKIND_UInt32 = 5,       //                               -> VALUEFMT_UInt32
    PUBKIND_Int64 = 6,        //                               -> VALUEFMT_Int64
    PUBKIND_UInt64 = 7,       //                               -> VALUEFMT_UInt64
    PUBKIND_Double = 8,       //                               -> VALUEFMT_Double
    PUBKIND_Pointer = 9,      // void*                         -> VALUEFMT_Pointer
    PUBKIND_WideText = 10,    // UTF-16 buffer of capacity units -> VALUEFMT_WString
    PUBKIND_NarrowText = 11,  // locale code page buffer of capacity bytes -> VALUEFMT_WString
};

struct PublishedVariable
{
    int kind;  // PublishedKind
    void* address;
    size_t capacity;  // text buffers: units (wide) or bytes (narrow) with the terminator
};

// Publishes (or re-publishes) a plain variable in the host's default symbol
// set. ERROR for a null or empty name, a
// null address, an unknown kind, or a text kind with a capacity below 1.
StatusInt msPublish_variable(const char* name, int kind, void* address, size_t capacity = 0);
// Removes one name of the default set; ERROR when it was not published.
StatusInt msPublish_remove(const char* name);
// Removes every published variable of every symbol set (the structure
// types stay described).
void msPublish_removeAll();
// Finds the variable or field an access string names; ERROR when none.
StatusInt msPublish_resolve(PublishedVariable* out, const char* accessString);
// Reads the variable as a value of its kind's format type.
StatusInt msPublish_getValue(MSValueDescr& value, const char* accessString);
// Writes a value into the variable: numbers convert between the numeric
// kinds, a text is read as a number for numeric kinds (the whole text, blanks
// around it allowed; ERROR and no change otherwise), a number is written as
// decimal text into a text kind, and texts are cut to the buffer's capacity
// (never inside a character). ERROR for an unknown access string or an empty
// value.
StatusInt msPublish_setValue(const char* accessString, const MSValueDescr& value);
