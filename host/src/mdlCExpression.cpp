/*
 * Publishes program variables under names and resolves expressions such as "a.b[2]" to an address
 * and a kind. A registry holds the described structure types and the symbol sets, the first of
 * which is the default set used when a caller passes null. Types must be defined before fields are
 * added to them or symbols published with them. Resolving walks the sets from the newest to the
 * default one, then follows fields and indexes by adding offsets to the published address. Reading
 * and writing values is handed to the msPublish functions.
 */
#include "mdlCExpression.h"
#include "mdlCExpressionDriver.h"

#include "mdlCommandQueue.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct CExprSymbolSet
{
    struct Symbol
    {
        int kind;              // PublishedKind or PUBKIND_Struct
        std::string typeName;  // structures
        void* address;
        // Counts characters for text kinds, WChar units for wide text and bytes for narrow; a
        // structure has 0 here.
        size_t capacity;
    };
    std::map<std::string, Symbol> symbols;
    WString taskId;  // the task that made the set (empty: the default set)
};

namespace {

struct Field
{
    int kind;
    size_t offset;
    size_t capacity;
    std::string typeName;
    // 0 marks a field that is not an array, which is what lets the resolver refuse an index on it.
    int arrayCount;
};

struct StructType
{
    size_t size;
    std::map<std::string, Field> fields;
};

struct Registry
{
    std::map<std::string, StructType> types;
    std::vector<std::unique_ptr<CExprSymbolSet>> sets;  // [0] is the default set
    // The default set is made with the registry, so sets[0] exists whenever setOf falls back to
    // it.
    Registry() { sets.push_back(std::make_unique<CExprSymbolSet>()); }
};

Registry& registry()
{
    static Registry r;
    return r;
}

bool isTextKind(int kind) { return kind == PUBKIND_WideText || kind == PUBKIND_NarrowText; }

// Relies on the plain kinds being numbered without a gap from PUBKIND_Char to PUBKIND_NarrowText.
bool isPlainKind(int kind) { return kind >= PUBKIND_Char && kind <= PUBKIND_NarrowText; }

size_t kindSize(int kind, size_t capacity)
{
    switch (kind) {
    case PUBKIND_Char: return 1;
    case PUBKIND_Int16:
    case PUBKIND_UInt16: return 2;
    case PUBKIND_Int32:
    case PUBKIND_UInt32: return 4;
    case PUBKIND_Int64:
    case PUBKIND_UInt64:
    case PUBKIND_Double: return 8;
    case PUBKIND_Pointer: return sizeof(void*);
    case PUBKIND_WideText: return capacity * sizeof(WChar);
    case PUBKIND_NarrowText: return capacity;
    default: return 0;
    }
}

// Bytes taken by one value. A structure's size is looked up by name, and 0 means an unknown kind
// or an undefined type.
size_t elementSize(int kind, size_t capacity, const std::string& typeName)
{
    if (kind == PUBKIND_Struct) {
        auto it = registry().types.find(typeName);
        return it == registry().types.end() ? 0 : it->second.size;
    }
    return kindSize(kind, capacity);
}

CExprSymbolSet* setOf(SymbolSet set) { return set ? set : registry().sets[0].get(); }

bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

SymbolSet mdlCExpression_initializeSet(int visibility, int size, int flags)
{
    // The registry owns the set. The vector holds pointers, so the returned address stays good
    // when the vector grows, until the set is freed or its task is dropped.
    registry().sets.push_back(std::make_unique<CExprSymbolSet>());
    registry().sets.back()->taskId = mdlSystem_getCurrTaskID();
    return registry().sets.back().get();
}

void dgnhost_dropTaskSymbolSets(const WChar* taskId)
{
    WString task(taskId);
    auto& sets = registry().sets;
    // Starts at 1 to spare the default set. After an erase the next set has moved into place i, so
    // i advances only when nothing was removed.
    for (size_t i = 1; i < sets.size();)
        if (sets[i]->taskId == task)
            sets.erase(sets.begin() + static_cast<long>(i));
        else
            ++i;
}

// Null and the default set are both refused with ERROR, as the search begins after the default
// set.
StatusInt mdlCExpression_freeSet(SymbolSet set)
{
    auto& sets = registry().sets;
    for (size_t i = 1; i < sets.size(); ++i) {
        if (sets[i].get() == set) {
            sets.erase(sets.begin() + static_cast<long>(i));
            return SUCCESS;
        }
    }
    return ERROR;
}

StatusInt mdlCExpression_typeDefine(const char* typeName, size_t size)
{
    if (!typeName || !*typeName)
        return ERROR;
    // Defining a name again replaces the type and drops the fields it had.
    registry().types[typeName] = StructType{size, {}};
    return SUCCESS;
}

StatusInt mdlCExpression_typeAddField(const char* typeName, const char* fieldName, int kind, size_t offset,
                                      size_t capacity, const char* fieldTypeName, int arrayCount)
{
    if (!typeName || !fieldName || !*fieldName || arrayCount < 0)
        return ERROR;
    auto it = registry().types.find(typeName);
    if (it == registry().types.end())
        return ERROR;
    if (kind != PUBKIND_Struct && !isPlainKind(kind))
        return ERROR;
    if (isTextKind(kind) && capacity < 1)
        return ERROR;
    std::string fieldType = kind == PUBKIND_Struct && fieldTypeName ? fieldTypeName : "";
    // A nested structure must be defined before it is used as a field; otherwise its size comes
    // back as 0 and the field is refused.
    size_t element = elementSize(kind, capacity, fieldType);
    if (element == 0)
        return ERROR;
    size_t total = element * static_cast<size_t>(arrayCount > 0 ? arrayCount : 1);
    // The whole array must lie inside the structure. In a type of 16 bytes, three Int32 at offset
    // 4 end at 16 and fit; four would end at 20 and fail.
    if (offset + total > it->second.size)
        return ERROR;
    it->second.fields[fieldName] = Field{kind, offset, capacity, fieldType, arrayCount};
    return SUCCESS;
}

size_t mdlCExpression_typeSize(const char* typeName)
{
    if (!typeName)
        return 0;
    auto it = registry().types.find(typeName);
    return it == registry().types.end() ? 0 : it->second.size;
}

StatusInt mdlCExpression_symbolPublish(SymbolSet set, const char* name, const char* typeName, void* address)
{
    if (!name || !*name || !address || !typeName || !registry().types.count(typeName))
        return ERROR;
    // Only the address is kept, so the variable must outlive its symbol. Publishing a name again
    // in the same set replaces the earlier entry.
    setOf(set)->symbols[name] = CExprSymbolSet::Symbol{PUBKIND_Struct, typeName, address, 0};
    return SUCCESS;
}

StatusInt mdlCExpression_symbolPublishBasic(SymbolSet set, const char* name, int kind, void* address, size_t capacity)
{
    if (!name || !*name || !address || !isPlainKind(kind))
        return ERROR;
    if (isTextKind(kind) && capacity < 1)
        return ERROR;
    setOf(set)->symbols[name] = CExprSymbolSet::Symbol{kind, std::string(), address, capacity};
    return SUCCESS;
}

StatusInt mdlCExpression_symbolRemove(SymbolSet set, const char* name)
{
    if (!name)
        return ERROR;
    return setOf(set)->symbols.erase(name) ? SUCCESS : ERROR;
}

StatusInt mdlCExpression_resolve(PublishedVariable* out, const char* expression)
{
    if (!expression)
        return ERROR;
    // A plain variable may be published under a name with dots in it.
    auto& all = registry().sets;
    // Newest set first, so a later set hides the same name in an earlier one and the default set
    // comes last. Structures are passed over here because they have no single value to return.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        auto found = (*it)->symbols.find(expression);
        if (found != (*it)->symbols.end() && found->second.kind != PUBKIND_Struct) {
            if (out)
                *out = PublishedVariable{found->second.kind, found->second.address, found->second.capacity};
            return SUCCESS;
        }
    }
    std::string text = expression;
    size_t i = 0;
    while (i < text.size() && identifierChar(text[i]))
        ++i;
    std::string name = text.substr(0, i);
    if (name.empty())
        return ERROR;
    const CExprSymbolSet::Symbol* symbol = nullptr;
    auto& sets = registry().sets;
    // The leading identifier is looked up in the same order, this time with structures included;
    // the first match ends the search.
    for (auto it = sets.rbegin(); it != sets.rend() && !symbol; ++it) {
        auto found = (*it)->symbols.find(name);
        if (found != (*it)->symbols.end())
            symbol = &found->second;
    }
    if (!symbol)
        return ERROR;
    int kind = symbol->kind;
    std::string typeName = symbol->typeName;
    char* address = static_cast<char*>(symbol->address);
    size_t capacity = symbol->capacity;
    int arrayCount = 0;
    while (i < text.size()) {
        if (text[i] == '.') {
            // A field can be taken only from a structure, and an array of structures has to be
            // indexed first.
            if (kind != PUBKIND_Struct || arrayCount > 0)
                return ERROR;
            size_t start = ++i;
            while (i < text.size() && identifierChar(text[i]))
                ++i;
            auto type = registry().types.find(typeName);
            if (type == registry().types.end())
                return ERROR;
            auto field = type->second.fields.find(text.substr(start, i - start));
            if (field == type->second.fields.end())
                return ERROR;
            const Field& f = field->second;
            address += f.offset;
            kind = f.kind;
            typeName = f.typeName;
            capacity = f.capacity;
            arrayCount = f.arrayCount;
        } else if (text[i] == '[') {
            // One index per array field: the count is set to 0 once used, so a second bracket
            // fails. A published symbol itself starts with 0 and cannot be indexed.
            if (arrayCount == 0)
                return ERROR;
            size_t close = text.find(']', i);
            if (close == std::string::npos || close == i + 1)
                return ERROR;
            std::string digits = text.substr(i + 1, close - i - 1);
            // Digits alone are accepted, which rules out a sign; the index is then never negative
            // and needs just the upper bound.
            for (char c : digits)
                if (!std::isdigit(static_cast<unsigned char>(c)))
                    return ERROR;
            long index = std::strtol(digits.c_str(), nullptr, 10);
            if (index >= arrayCount)
                return ERROR;
            // Index 2 into an array of doubles moves the address by 2 * 8 = 16 bytes.
            address += static_cast<size_t>(index) * elementSize(kind, capacity, typeName);
            arrayCount = 0;
            i = close + 1;
        } else {
            return ERROR;
        }
    }
    // The path must end at one plain value, not at a structure or an array still without its
    // index.
    if (kind == PUBKIND_Struct || arrayCount > 0)
        return ERROR;
    if (out)
        *out = PublishedVariable{kind, address, capacity};
    return SUCCESS;
}

StatusInt mdlCExpression_getValue(MSValueDescr& value, const char* expression)
{
    return msPublish_getValue(value, expression);
}

StatusInt mdlCExpression_setValue(const char* expression, const MSValueDescr& value)
{
    return msPublish_setValue(expression, value);
}

void mdlCExpressionPrivate_removeAllSymbols()
{
    // The sets and types themselves stay, so SymbolSet pointers held by callers remain usable.
    for (auto& set : registry().sets)
        set->symbols.clear();
}
