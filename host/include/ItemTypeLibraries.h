// Item-type libraries of a design file or DGN library: named libraries of
// item types, each item type a named list of typed properties (the
// definitions behind the item-type instances of mdlCustomItem.h).
//
// The stand-in keeps them as file properties (the text form's `file` line,
// the container's file header), numbered from 1 at each level:
//     p.itemtypelib.1="Furniture"
//     p.itemtypelib.1.1="Chair"
//     p.itemtypelib.1.1.1="String Maker"
//     p.itemtypelib.1.1.2="Double[] Leg lengths"
// A property's value is its type (Boolean, Date, Double, Integer, Point,
// String or Structure; "[]" after it: an array), a blank, and its name.
// Libraries, item types and properties come in the order of their numbers.
#pragma once
#include <memory>
#include <vector>

#include "hostStrings.h"
#include "msTypes.h"

struct DgnFile;

// The type of a property (CustomProperty::GetType).
enum CustomPropertyType : int
{
    CUSTOMPROPERTY_Boolean = 0,
    CUSTOMPROPERTY_Date = 1,
    CUSTOMPROPERTY_Double = 2,
    CUSTOMPROPERTY_Integer = 3,
    CUSTOMPROPERTY_Point = 4,
    CUSTOMPROPERTY_String = 5,
    CUSTOMPROPERTY_Structure = 6,
};

class CustomProperty
{
public:
    CustomProperty(const WString& name, CustomPropertyType type, bool isArray);
    const WChar* GetName() const { return m_name.c_str(); }
    CustomPropertyType GetType() const { return m_type; }
    bool IsArray() const { return m_isArray; }

private:
    WString m_name;
    CustomPropertyType m_type;
    bool m_isArray;
};

class ItemType
{
public:
    explicit ItemType(const WString& name) : m_name(name) {}
    const WChar* GetName() const { return m_name.c_str(); }
    size_t GetPropertyCount() const { return m_properties.size(); }
    // Null beyond the count.
    const CustomProperty* GetPropertyByIndex(size_t index) const;
    void AddProperty(const CustomProperty& property) { m_properties.push_back(property); }

private:
    WString m_name;
    std::vector<CustomProperty> m_properties;
};

class ItemTypeLibrary
{
public:
    explicit ItemTypeLibrary(const WString& name) : m_name(name) {}
    const WChar* GetName() const { return m_name.c_str(); }
    size_t GetItemTypeCount() const { return m_itemTypes.size(); }
    // Null beyond the count.
    const ItemType* GetItemTypeByIndex(size_t index) const;
    ItemType& AddItemType(const WString& name);

private:
    WString m_name;
    std::vector<std::unique_ptr<ItemType>> m_itemTypes;
};

// The libraries of a file as they are when made (a copy: later changes to
// the file are not seen).
class ItemTypeLibraries
{
public:
    // Empty for a null file.
    explicit ItemTypeLibraries(const DgnFile* file);
    // The libraries the file names, whether they can be obtained or not.
    size_t GetCount() const { return m_libraries.size(); }
    // The library at the index; null beyond the count and for a library
    // that cannot be obtained: its name is empty, or one of its item types
    // or properties is damaged (a number that is not a whole number above
    // 0, a property of an item type that is not there, an empty name, an
    // unknown type).
    const ItemTypeLibrary* GetLibraryByIndex(size_t index) const;

private:
    std::vector<std::unique_ptr<ItemTypeLibrary>> m_libraries;
};
