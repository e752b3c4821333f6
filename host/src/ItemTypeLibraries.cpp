// Item-type libraries read from a file's properties.
#include "ItemTypeLibraries.h"

#include <map>
#include <optional>
#include <string>

#include "dgnStore.h"

namespace {

// The numbers after the prefix give the level: "itemtypelib.1" names library 1, "itemtypelib.1.2"
// its item type 2, and "itemtypelib.1.2.3" describes property 3 of that type.
const std::string kPrefix = "itemtypelib.";

struct TypeWord
{
    const WChar* word;
    CustomPropertyType type;
};
// Words are compared exactly, case included, after parseProperty has taken off a trailing "[]".
const TypeWord kTypeWords[] = {
    {u"Boolean", CUSTOMPROPERTY_Boolean},     {u"Date", CUSTOMPROPERTY_Date},   {u"Double", CUSTOMPROPERTY_Double},
    {u"Integer", CUSTOMPROPERTY_Integer},     {u"Point", CUSTOMPROPERTY_Point}, {u"String", CUSTOMPROPERTY_String},
    {u"Structure", CUSTOMPROPERTY_Structure},
};

// "<type>[[]] <name>"; nothing when the type is unknown or the name empty.
std::optional<CustomProperty> parseProperty(const WString& value)
{
    // Only the first blank separates, so the name may hold more of them: "Double[] Net Area" gives
    // the type Double, an array, and the name "Net Area".
    size_t blank = value.find(u' ');
    if (blank == WString::npos || blank + 1 >= value.size())
        return std::nullopt;
    WString word = value.substr(0, blank);
    // A bare "[]" is not taken as an array mark; it stays whole and then matches no type word.
    bool isArray = word.size() > 2 && word.compare(word.size() - 2, 2, u"[]") == 0;
    if (isArray)
        word.resize(word.size() - 2);
    for (const TypeWord& t : kTypeWords)
        if (word == t.word)
            return CustomProperty(value.substr(blank + 1), t.type, isArray);
    return std::nullopt;
}

// The numbers of a key after the prefix ("1.2.3"); an empty list when a
// part is not a whole number above 0.
std::vector<int> keyNumbers(const std::string& rest)
{
    std::vector<int> numbers;
    size_t start = 0;
    for (;;) {
        size_t dot = rest.find('.', start);
        std::string part = rest.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // The tests before stoi keep it from throwing: digits only, and at most nine of them, so
        // the largest value is 999999999, which fits an int.
        if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(part) < 1)
            return {};
        numbers.push_back(std::stoi(part));
        if (dot == std::string::npos)
            return numbers;
        start = dot + 1;
    }
}

// One library's properties as found, before it is built.
struct LibraryKeys
{
    // The pointers here refer to values inside the file's properties and serve only while the
    // constructor runs. The name stays null until the library's one-number key is met.
    const WString* name = nullptr;
    bool damaged = false;
    // The map sorts by number, so types 10 and 2 are built in the order 2, 10, whatever order the
    // file has.
    std::map<int, const WString*> itemTypes;
    std::map<int, std::map<int, const WString*>> properties;  // by item type, then property
};

std::unique_ptr<ItemTypeLibrary> build(const LibraryKeys& keys)
{
    if (keys.damaged || keys.name->empty())
        return nullptr;
    // A property under an item type that has no key of its own spoils the whole library.
    for (const auto& entry : keys.properties)
        if (!keys.itemTypes.count(entry.first))
            return nullptr;
    auto library = std::make_unique<ItemTypeLibrary>(*keys.name);
    for (const auto& [number, name] : keys.itemTypes) {
        if (name->empty())
            return nullptr;
        ItemType& itemType = library->AddItemType(*name);
        auto properties = keys.properties.find(number);
        if (properties == keys.properties.end())
            continue;
        for (const auto& entry : properties->second) {
            // One unreadable property gives up the whole library instead of leaving a partial one.
            std::optional<CustomProperty> property = parseProperty(*entry.second);
            if (!property)
                return nullptr;
            itemType.AddProperty(*property);
        }
    }
    return library;
}

}  // namespace

CustomProperty::CustomProperty(const WString& name, CustomPropertyType type, bool isArray)
    : m_name(name), m_type(type), m_isArray(isArray)
{}

const CustomProperty* ItemType::GetPropertyByIndex(size_t index) const
{
    return index < m_properties.size() ? &m_properties[index] : nullptr;
}

const ItemType* ItemTypeLibrary::GetItemTypeByIndex(size_t index) const
{
    return index < m_itemTypes.size() ? m_itemTypes[index].get() : nullptr;
}

ItemType& ItemTypeLibrary::AddItemType(const WString& name)
{
    // Each item type has its own allocation, so the returned reference stays good when the list
    // grows.
    m_itemTypes.push_back(std::make_unique<ItemType>(name));
    return *m_itemTypes.back();
}

ItemTypeLibraries::ItemTypeLibraries(const DgnFile* file)
{
    if (!file)
        return;
    std::map<int, LibraryKeys> found;
    for (const auto& [key, value] : file->props) {
        if (key.compare(0, kPrefix.size(), kPrefix) != 0)
            continue;
        std::string rest = key.substr(kPrefix.size());
        std::vector<int> numbers = keyNumbers(rest);
        // "itemtypelib.3.x" marks library 3 as damaged, while "itemtypelib.x.1" points to no
        // library and is passed over.
        if (numbers.empty()) {
            // Damage below a library still names the library it is in.
            std::vector<int> first = keyNumbers(rest.substr(0, rest.find('.')));
            if (!first.empty())
                found[first[0]].damaged = true;
            continue;
        }
        // The entry is made on first mention, so a library's keys may come in any order.
        LibraryKeys& library = found[numbers[0]];
        if (numbers.size() == 1)
            library.name = &value;
        else if (numbers.size() == 2)
            library.itemTypes[numbers[1]] = &value;
        else if (numbers.size() == 3)
            library.properties[numbers[1]][numbers[2]] = &value;
        else
            library.damaged = true;
    }
    // Libraries without a name key are left out. A damaged one keeps its place as a null entry, so
    // GetLibraryByIndex can give null for an index within the list too.
    for (const auto& entry : found)
        if (entry.second.name)
            m_libraries.push_back(build(entry.second));
}

const ItemTypeLibrary* ItemTypeLibraries::GetLibraryByIndex(size_t index) const
{
    return index < m_libraries.size() ? m_libraries[index].get() : nullptr;
}
