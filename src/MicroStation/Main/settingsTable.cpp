// The field table of gSettings and what it drives.
#include "settingsTable.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "mainSettings.h"
#include "mdlCExpression.h"
#include "msWindow.h"
#include "tlTChar.h"

namespace
{
// ---- making a row from the member it describes -------------------------------

// The kind, unit capacity and element count of a member's declared type.
template <class T>
struct FieldType;
// Base for the single-value kinds: the capacity is the size in bytes and the count is 1. A member
// type that matches no specialization of FieldType stops the build, since the primary template has
// no definition.
template <class T, SettingKind K>
struct Scalar
{
    static constexpr SettingKind kind = K;
    static constexpr size_t capacity = sizeof(T);
    static constexpr int count = 1;
};
template <> struct FieldType<uint8_t> : Scalar<uint8_t, SettingKind::Flag> {};
template <> struct FieldType<int32_t> : Scalar<int32_t, SettingKind::Int> {};
template <> struct FieldType<uint32_t> : Scalar<uint32_t, SettingKind::Unsigned> {};
template <> struct FieldType<int16_t> : Scalar<int16_t, SettingKind::Short> {};
template <> struct FieldType<int64_t> : Scalar<int64_t, SettingKind::Int64> {};
template <> struct FieldType<double> : Scalar<double, SettingKind::Double> {};
template <> struct FieldType<DPoint3d> : Scalar<DPoint3d, SettingKind::Point> {};
template <> struct FieldType<Point2d> : Scalar<Point2d, SettingKind::Point2d> {};
// This full specialization wins over the T* one below, so a char* member becomes a TextList while
// other pointer types become a plain Pointer.
template <> struct FieldType<char*> : Scalar<char*, SettingKind::TextList> {};
template <class T>
struct FieldType<T*> : Scalar<T*, SettingKind::Pointer> {};
// Enums are handled as Int, whose default is written as four bytes; the size condition keeps an
// enum of another width from matching and having its neighbours overwritten.
template <class T>
    requires std::is_enum_v<T> && (sizeof(T) == 4)
struct FieldType<T> : Scalar<T, SettingKind::Int> {};
// More specialized than the general array form below, so char[20] is one text of capacity 20 and
// not twenty elements. The capacity includes the terminator.
template <size_t N>
struct FieldType<char[N]>
{
    static constexpr SettingKind kind = SettingKind::Text;
    static constexpr size_t capacity = N;
    static constexpr int count = 1;
};
template <size_t N>
struct FieldType<TChar[N]>
{
    static constexpr SettingKind kind = SettingKind::WideText;
    // Counted in TChar units, not bytes; code that needs a byte size multiplies by sizeof(TChar).
    static constexpr size_t capacity = N;
    static constexpr int count = 1;
};
// A plain array (nested arrays are flattened): the element's kind, N times.
template <class T, size_t N>
struct FieldType<T[N]>
{
    // Taken from the innermost element, while the counts multiply: int32_t[2][3] gives kind Int,
    // capacity 4 and count 2 * 3 = 6, and char[3][20] gives kind Text, capacity 20 and count 3.
    static constexpr SettingKind kind = FieldType<T>::kind;
    static constexpr size_t capacity = FieldType<T>::capacity;
    static constexpr int count = static_cast<int>(N) * FieldType<T>::count;
};

// Takes kind, capacity and count from the member's declared type, so a row follows when the
// member's type changes. Element, default, marks and attribute are the only parts given by hand.
template <class T>
constexpr SettingsField makeRow(const char* path, size_t offset, const char* element, SettingDefault value = {},
                                uint8_t marks = 0, const char* attribute = nullptr)
{
    using Type = FieldType<std::remove_cvref_t<T>>;
    // The capacity is passed a second time as the stride, because the elements of a plain array
    // lie back to back: an int32_t[6] steps by 4.
    return SettingsField{path,    Type::kind, offset, Type::capacity, Type::count,
                         Type::capacity, value, marks, element, attribute};
}

// The same for a member of each record of an array of records.
constexpr SettingsField eachRecord(SettingsField row, int records, size_t recordSize)
{
    // Replaces the count and stride derived from the member itself, so the member must be a single
    // value or one text; of an array inside a record only the first element would be reached. The
    // capacity stays that of the member.
    row.count = records;
    row.stride = recordSize;
    return row;
}


// The default travels as a double, which holds 32-bit values such as 0xFFFFFFFF exactly; an Int64
// default above 2^53 could be rounded.
constexpr SettingDefault N(double number) { return {number, nullptr}; }
constexpr SettingDefault T(const char* text) { return {0.0, text}; }
// Zero, or an empty text. Written out where a row needs marks, because the default comes before
// them in the argument list.
constexpr SettingDefault Z = {0.0, nullptr};
constexpr uint8_t AFTER = SETTING_AFTER_READ;
constexpr uint8_t INDEXED = SETTING_INDEXED;
constexpr const char* RUNTIME = nullptr;  // element of a field the settings file does not store

// ROW(member, element [, default [, marks [, attribute]]])
#define ROW(member, element, ...)                                                                           \
    makeRow<decltype(std::declval<DICTIONARY_SETTINGS&>().member)>(#member, offsetof(DICTIONARY_SETTINGS, member),                    \
                                         element __VA_OPT__(, ) __VA_ARGS__)
// EACH(array, member, element [, default [, marks [, attribute]]]): a member of every record of the array.
#define EACH(array, member, element, ...)                                                                   \
    eachRecord(makeRow<decltype(std::declval<DICTIONARY_SETTINGS&>().array[0].member)>(#array "[]." #member,                          \
                                                             offsetof(DICTIONARY_SETTINGS, array[0].member), \
                                                             element __VA_OPT__(, ) __VA_ARGS__),           \
               static_cast<int>(sizeof(std::declval<DICTIONARY_SETTINGS&>().array) / sizeof(std::declval<DICTIONARY_SETTINGS&>().array[0])),                    \
               sizeof(std::declval<DICTIONARY_SETTINGS&>().array[0]))

// The path is the member expression turned into text, so renaming a member also changes the name
// settingsTable_find expects, the registered name and, without an explicit attribute, the
// attribute name. The EACH row for iMenuBar has the path "dialog.draft.dialog[].iMenuBar";
// collectSections and settingsTable_register recognise arrays of records by that "[]". Paths must
// stay unique, since a search returns the first match.
const SettingsField kRows[] = {
    // ---- login ----
    ROW(User, "Login"),
    ROW(cDatabaseNameA, "Login"),
    ROW(Discipline, "Login"),
    ROW(cStandardA, "Login"),
    ROW(Type, "Login"),
    ROW(biDatabaseLogin, RUNTIME),
    ROW(biDisciplineLogin, RUNTIME),
    ROW(storageMode, RUNTIME),
    ROW(sStandardsDir, RUNTIME),
    ROW(bGraphicsMode, RUNTIME),
    ROW(iNonGraphical, RUNTIME),

    // ---- tools ----
    ROW(UseScale, "Tools/ToolsDrawingScale", N(1)),
    ROW(ActiveScale, "Tools/ToolsDrawingScale", N(1.0)),
    ROW(MultiScale, "Tools/ToolsDrawingScale"),
    ROW(MultiScales, "Tools/ToolsDrawingScale"),
    ROW(lastToolItem, RUNTIME, Z, AFTER),
    ROW(lastToolIndex, RUNTIME),
    ROW(sLastDictionaryPath, RUNTIME),

    // ---- dialog.fte ----
    ROW(dialog.fte.iClipboardMode, RUNTIME),
    ROW(dialog.fte.stringFilter.cStringFilterA, "Fte/Filter"),
    ROW(dialog.fte.stringFilter.iFilterMode, "Fte/Filter", N(7)),
    ROW(dialog.fte.stringFilter.iFeatureTypes, "Fte/Filter", Z, AFTER),
    ROW(dialog.fte.stringFilter.iRestoreLastString, "Fte/Filter", N(1)),

    // ---- dialog.draft ----
    ROW(dialog.draft.iActiveArrayIndex, "Draft", Z, AFTER),
    ROW(dialog.draft.iActiveMenuType, "Draft", N(1)),
    EACH(dialog.draft.dialog, iMenuBar, "Draft/draftDialog", N(1), INDEXED),
    EACH(dialog.draft.dialog, iToolsMenu, "Draft/draftDialog", N(1), INDEXED),
    EACH(dialog.draft.dialog, iListBox, "Draft/draftDialog", N(1), INDEXED),
    EACH(dialog.draft.dialog, iToolBox, "Draft/draftDialog", N(1), INDEXED),
    EACH(dialog.draft.dialog, iSymbology, "Draft/draftDialog", N(1), INDEXED),
    EACH(dialog.draft.dialog, iDockHeight, "Draft/draftDialog", N(31), INDEXED),
    EACH(dialog.draft.dialog, iWinWidth, "Draft/draftDialog", N(180), INDEXED),
    EACH(dialog.draft.dialog, iWinHeight, "Draft/draftDialog", N(16), INDEXED),
    EACH(dialog.draft.dialog, ulFeatureFlagMask, "Draft/draftDialog", N(0xFFFFFFFF), INDEXED | AFTER),

    // ---- dialog.exportDialog ----
    ROW(dialog.exportDialog.iFullNames, "ExportDialog"),
    ROW(dialog.exportDialog.iTableName, "ExportDialog"),
    ROW(dialog.exportDialog.iGroups, "ExportDialog", N(1)),
    ROW(dialog.exportDialog.iRanges, "ExportDialog", N(1)),
    ROW(dialog.exportDialog.iByLevelValues, "ExportDialog"),
    ROW(dialog.exportDialog.iHiddenInDraft, "ExportDialog", N(1)),
    ROW(dialog.exportDialog.iHiddenInAll, "ExportDialog"),
    ROW(dialog.exportDialog.iExcelFormat, "ExportDialog", N(1)),
    ROW(dialog.exportDialog.iOpenFile, "ExportDialog", N(1)),
    ROW(dialog.exportDialog.iHTMLMergeCSS, "ExportDialog"),
};

#undef ROW
#undef EACH

// ---- writing a default --------------------------------------------------------

template <class V>
void put(void* address, V value)
{
    // Copies exactly sizeof(V) bytes to an untyped address, so callers must cast the value to the
    // member's width first; a wider type would run into the next member.
    std::memcpy(address, &value, sizeof(V));
}

// Writes one element, not the whole row; writeDefaults supplies each element's address. A numeric
// default must fit the row's kind, because the conversion from double is not range-checked.
void writeDefault(const SettingsField& row, void* address)
{
    const SettingDefault& v = row.value;
    switch (row.kind)
    {
    // Any non-zero default is stored as 1.
    case SettingKind::Flag: put(address, static_cast<uint8_t>(v.number != 0.0)); break;
    case SettingKind::Int: put(address, static_cast<int32_t>(v.number)); break;
    case SettingKind::Unsigned: put(address, static_cast<uint32_t>(v.number)); break;
    case SettingKind::Short: put(address, static_cast<int16_t>(v.number)); break;
    case SettingKind::Int64: put(address, static_cast<int64_t>(v.number)); break;
    case SettingKind::Double: put(address, v.number); break;
    case SettingKind::Text:
    {
        char* text = static_cast<char*>(address);
        // Clears the whole buffer first, so no old characters remain behind a shorter default and
        // the text stays terminated: with capacity 8, at most 7 bytes are copied and the last one
        // remains 0.
        std::memset(text, 0, row.capacity);
        if (v.text)
            std::memcpy(text, v.text, std::min(std::strlen(v.text), row.capacity - 1));
        break;
    }
    case SettingKind::WideText:
    {
        TChar* text = static_cast<TChar*>(address);
        // The capacity counts TChars here, so clearing needs the factor sizeof(TChar), while the
        // conversion below takes the count of characters.
        std::memset(text, 0, row.capacity * sizeof(TChar));
        if (v.text)
            tlTChar_fromUTF8(text, v.text, static_cast<int>(row.capacity));
        break;
    }
    case SettingKind::Point: put(address, DPoint3d{}); break;
    case SettingKind::Point2d: put(address, Point2d{}); break;
    // Heap texts and handles are owned elsewhere; their start value is null.
    case SettingKind::TextList:
    // The cast makes put copy a real void*. Nothing is released here, so a heap text still held by
    // the field must be freed by its owner before the defaults are written.
    case SettingKind::Pointer: put(address, static_cast<void*>(nullptr)); break;
    }
}

void writeDefaults(uint8_t requiredMarks)
{
    for (const SettingsField& row : kRows)
    {
        // A row passes when it carries each of the required marks. With 0 the test holds for every
        // row, which is how settingsTable_applyDefaults reaches the whole table.
        if ((row.marks & requiredMarks) != requiredMarks)
            continue;
        // For a row made by EACH the index runs over the records, so the same member is set in
        // each of them.
        for (int i = 0; i < row.count; ++i)
            writeDefault(row, settingsTable_address(row, i));
    }
}

// ---- registration ---------------------------------------------------------------

constexpr const char* kRootType = "DICTIONARY_SETTINGS";

// Both point kinds become a struct; settingsTable_register adds the matching type name, "DPoint3d"
// or "Point2d", which must be kept in step with this mapping.
int publishedKind(SettingKind kind)
{
    switch (kind)
    {
    case SettingKind::Flag: return PUBKIND_Char;
    case SettingKind::Int: return PUBKIND_Int32;
    case SettingKind::Unsigned: return PUBKIND_UInt32;
    case SettingKind::Short: return PUBKIND_Int16;
    case SettingKind::Int64: return PUBKIND_Int64;
    case SettingKind::Double: return PUBKIND_Double;
    case SettingKind::Text: return PUBKIND_NarrowText;
    case SettingKind::WideText: return PUBKIND_WideText;
    case SettingKind::Point:
    case SettingKind::Point2d: return PUBKIND_Struct;
    case SettingKind::TextList:
    case SettingKind::Pointer: return PUBKIND_Pointer;
    }
    return PUBKIND_Pointer;
}

// A section of the record as the registry sees it: the byte range its
// registered fields cover (within the record), and for the record type of
// an array of records the number of records and their size.
struct Section
{
    // Starts at the largest value so that the first row's offset replaces it in the minimum.
    size_t start = std::numeric_limits<size_t>::max();
    size_t end = 0;
    // 0 means a single struct; any other value marks the element type of an array of records and
    // is also passed on as the array count.
    int count = 0;
    size_t stride = 0;
    std::string parent;
    std::string name;  // the component below the parent ("dialog", "conform", "dialog" of "draft")
};

// The record's sections ("" the record itself, "dialog", "dialog.draft.dialog[]", ...) found
// from the rows' paths.
std::map<std::string, Section> collectSections()
{
    std::map<std::string, Section> sections;
    Section& root = sections[""];
    // The root is given the full record size instead of a range found from rows, so its offsets
    // are plain offsets into gSettings.
    root.start = 0;
    root.end = sizeof(DICTIONARY_SETTINGS);
    for (const SettingsField& row : kRows)
    {
        std::string_view path = row.path;
        size_t recordsAt = path.find("[]");
        // Capacity is already in bytes except for wide text.
        size_t elementBytes = row.capacity * (row.kind == SettingKind::WideText ? sizeof(TChar) : 1);
        size_t dot = path.find('.');
        std::string parent;
        // Visits the prefix before each dot: "dialog.draft.dialog[].iMenuBar" touches "dialog",
        // "dialog.draft" and "dialog.draft.dialog[]". The last component is a field and never
        // becomes a section, and a path without a dot adds nothing.
        while (dot != std::string_view::npos)
        {
            std::string prefix(path.substr(0, dot));
            Section& s = sections[prefix];
            s.parent = parent;
            // Skips the parent and its dot: for "dialog.draft" the parent has 6 characters, so the
            // name starts at 7 and is "draft".
            size_t nameStart = parent.empty() ? 0 : parent.size() + 1;
            s.name = prefix.substr(nameStart);
            // A member of an array of records counts with its first record here.
            size_t last = recordsAt == std::string_view::npos ? (row.count - 1) * row.stride : 0;
            s.start = std::min(s.start, row.offset);
            s.end = std::max(s.end, row.offset + last + elementBytes);
            // The brackets are dropped from the field name only; the map key, and with it the type
            // name, keeps them.
            if (prefix.ends_with("[]"))
            {
                s.count = row.count;
                s.stride = row.stride;
                s.name.resize(s.name.size() - 2);
            }
            parent = prefix;
            dot = path.find('.', dot + 1);
        }
    }
    // A section that holds an array of records spans all of them.
    for (auto& [key, s] : sections)
    {
        if (s.count == 0)
            continue;
        s.end = std::max(s.end, s.start + s.stride);
        // Up to here the enclosing sections cover only the first record. With records starting at
        // 100, three of them and 40 bytes each, every section above is extended to at least 220.
        // The root is not visited, as it already spans the whole record.
        for (std::string up = s.parent; !up.empty(); up = sections[up].parent)
            sections[up].end = std::max(sections[up].end, s.start + s.count * s.stride);
    }
    return sections;
}

// Type names are both defined and referred to through this function, so the two spellings agree:
// "dialog.fte" becomes "DICTIONARY_SETTINGS.dialog.fte", and the empty section is the record type
// itself.
std::string typeName(const std::string& section)
{
    return section.empty() ? std::string(kRootType) : std::string(kRootType) + "." + section;
}

// Defines the two point types that rows of kind Point and Point2d name as their struct type, so it
// has to run before those fields are added. The chain stops at the first call that fails.
bool defineSharedTypes()
{
    bool ok = mdlCExpression_typeDefine("DPoint3d", sizeof(DPoint3d)) == SUCCESS;
    ok = ok && mdlCExpression_typeAddField("DPoint3d", "x", PUBKIND_Double, offsetof(DPoint3d, x), 0, nullptr, 0) == SUCCESS;
    ok = ok && mdlCExpression_typeAddField("DPoint3d", "y", PUBKIND_Double, offsetof(DPoint3d, y), 0, nullptr, 0) == SUCCESS;
    ok = ok && mdlCExpression_typeAddField("DPoint3d", "z", PUBKIND_Double, offsetof(DPoint3d, z), 0, nullptr, 0) == SUCCESS;
    ok = ok && mdlCExpression_typeDefine("Point2d", sizeof(Point2d)) == SUCCESS;
    ok = ok && mdlCExpression_typeAddField("Point2d", "x", PUBKIND_Int32, offsetof(Point2d, x), 0, nullptr, 0) == SUCCESS;
    ok = ok && mdlCExpression_typeAddField("Point2d", "y", PUBKIND_Int32, offsetof(Point2d, y), 0, nullptr, 0) == SUCCESS;
    return ok;
}
}  // namespace

std::span<const SettingsField> settingsTable_rows()
{
    return kRows;
}

// Compares the full path with regard to case, "[]" included for members of records. Null for a
// null or unknown path; otherwise a pointer into the static table, which the caller must not free.
const SettingsField* settingsTable_find(const char* path)
{
    if (!path)
        return nullptr;
    for (const SettingsField& row : kRows)
        if (std::strcmp(row.path, path) == 0)
            return &row;
    return nullptr;
}

// The index is not checked and must lie between 0 and count - 1. With offset 200 and stride 40,
// index 2 gives byte 280 of gSettings.
void* settingsTable_address(const SettingsField& row, int index)
{
    return reinterpret_cast<char*>(&gSettings) + row.offset + static_cast<size_t>(index) * row.stride;
}

const char* settingsTable_attributeName(const SettingsField& row)
{
    if (row.attribute)
        return row.attribute;
    // Falls back to the last component of the path: "dialog.draft.iActiveMenuType" gives
    // "iActiveMenuType", and a path without a dot is used whole.
    const char* dot = std::strrchr(row.path, '.');
    return dot ? dot + 1 : row.path;
}

// Overwrites every field in the table, pointers included, so it belongs before stored values are
// read; afterwards it would discard them.
void settingsTable_applyDefaults()
{
    writeDefaults(0);
}

// Touches only the rows marked AFTER, such as lastToolItem and ulFeatureFlagMask, and leaves the
// other fields as they are.
void settingsTable_applyResets()
{
    writeDefaults(SETTING_AFTER_READ);
}

// Registers in dependent order: the point types, then a type for each section, then the sections
// as fields of their parents, and last the single fields. Types come first so that each struct
// field names one already defined.
int settingsTable_register()
{
    bool ok = defineSharedTypes();
    std::map<std::string, Section> sections = collectSections();
    for (const auto& [key, s] : sections)
    {
        // For an array of records the type describes one record, hence the stride; any other
        // section is as large as the range its rows cover.
        size_t size = key.empty() ? sizeof(DICTIONARY_SETTINGS) : (s.count ? s.stride : s.end - s.start);
        // The call stands before "&& ok", so it is made even after an earlier failure; the order
        // keeps one refused type from skipping the rest.
        ok = mdlCExpression_typeDefine(typeName(key).c_str(), size) == SUCCESS && ok;
    }
    // Sections as struct fields of their parents.
    for (const auto& [key, s] : sections)
    {
        if (key.empty())
            continue;
        // Relative to the parent's start, because a section's type begins at its lowest registered
        // field: a section at 300 in a parent starting at 120 gets offset 180.
        size_t offset = s.start - sections[s.parent].start;
        ok = mdlCExpression_typeAddField(typeName(s.parent).c_str(), s.name.c_str(), PUBKIND_Struct, offset, 0,
                                         typeName(key).c_str(), s.count) == SUCCESS &&
             ok;
    }
    // The fields.
    for (const SettingsField& row : kRows)
    {
        std::string_view path = row.path;
        size_t dot = path.rfind('.');
        // Everything before the last dot, which is the innermost key collectSections stored for
        // this path; empty, and so the root, when there is no dot.
        std::string parent(dot == std::string_view::npos ? std::string_view() : path.substr(0, dot));
        std::string leaf(dot == std::string_view::npos ? path : path.substr(dot + 1));
        bool inRecord = parent.ends_with("[]");
        size_t offset = row.offset - sections[parent].start;
        int kind = publishedKind(row.kind);
        const char* structType = row.kind == SettingKind::Point     ? "DPoint3d"
                                 : row.kind == SettingKind::Point2d ? "Point2d"
                                                                    : nullptr;
        bool text = row.kind == SettingKind::Text || row.kind == SettingKind::WideText;
        // Inside a record row.count is the number of records, which the record's own struct field
        // already carries, so the member is registered as a single value. Elsewhere 0 stands for
        // one value and a larger count for a plain array.
        int arrayCount = (inRecord || row.count == 1) ? 0 : row.count;
        ok = mdlCExpression_typeAddField(typeName(parent).c_str(), leaf.c_str(), kind, offset,
                                         text ? row.capacity : 0, structType, arrayCount) == SUCCESS &&
             ok;
    }
    // One refused call is enough for the error; what was registered before or after it is not
    // taken back.
    return ok ? 0 : TLLIB_ERROR;
}
