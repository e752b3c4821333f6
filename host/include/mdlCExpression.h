// The dialog manager's expression variables: the plug-in publishes
// variables, plain or of a structure type that it describes field by field,
// and access strings of dialog items name them: "name", "name.field",
// "name.field.field", "name.array[3].field" and so on.
//
// A structure type is described once (mdlCExpression_typeDefine, then
// mdlCExpression_typeAddField for each field that items may reach) with the
// field's kind (PublishedKind of msPublish.h, or PUBKIND_Struct with the
// field's type name), its byte offset, the capacity of text buffers and an
// element count for arrays. Variables are published into a symbol set;
// names are looked up in every set, the newest first.
#pragma once
#include <cstddef>

#include "hostStrings.h"
#include "msPublish.h"
#include "msTypes.h"
#include "msValueDescr.h"

struct CExprSymbolSet;
typedef CExprSymbolSet* SymbolSet;

// A field of another structure type (its type name given).
constexpr int PUBKIND_Struct = 20;

// A new symbol set; the arguments (visibility, size, flags) are accepted for
// the host's interface. Null never happens in the stand-in.
SymbolSet mdlCExpression_initializeSet(int visibility, int size, int flags);
// Removes a set and its variables.
StatusInt mdlCExpression_freeSet(SymbolSet set);

// Describes (or describes anew, without fields) a structure type of size
// bytes. ERROR for a null or empty name.
StatusInt mdlCExpression_typeDefine(const char* typeName, size_t size);
// Adds a field: kind, byte offset, the capacity of a text buffer (units with
// the terminator), the type name of a PUBKIND_Struct field, and the element
// count of an array (0: not an array). ERROR for an unknown type, a bad
// kind, a text kind without capacity, a struct field of an unknown type, or
// a field that does not fit into the type's size.
StatusInt mdlCExpression_typeAddField(const char* typeName, const char* fieldName, int kind, size_t offset,
                                      size_t capacity, const char* fieldTypeName, int arrayCount);
// The size of a described type, or of a plain kind's element; 0 when unknown.
size_t mdlCExpression_typeSize(const char* typeName);

// Publishes a variable of a described structure type. ERROR for a null
// name or address, or an unknown type. A null set means the host's default set.
StatusInt mdlCExpression_symbolPublish(SymbolSet set, const char* name, const char* typeName, void* address);
// Publishes a plain variable of a kind (text kinds with their capacity).
StatusInt mdlCExpression_symbolPublishBasic(SymbolSet set, const char* name, int kind, void* address, size_t capacity);
StatusInt mdlCExpression_symbolRemove(SymbolSet set, const char* name);

// Resolves an access string to the variable or field it names; ERROR for a
// name that is not published, an unknown field, an index outside its array,
// or an expression that names a whole structure or array.
StatusInt mdlCExpression_resolve(PublishedVariable* out, const char* expression);
// Reads and writes what the expression names (see msPublish_getValue and
// msPublish_setValue for the conversions).
StatusInt mdlCExpression_getValue(MSValueDescr& value, const char* expression);
StatusInt mdlCExpression_setValue(const char* expression, const MSValueDescr& value);
