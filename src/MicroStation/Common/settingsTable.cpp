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
#include "tlConv.h"
#include "tlTChar.h"

namespace {
// ---- making a row from the member it describes -------------------------------

// The kind, unit capacity and element count of a member's declared type.
template <class T>
struct FieldType;
// A type that holds one value takes its capacity from sizeof, so such a row's capacity is in bytes
// and a specialization below only has to name the type and its kind. FieldType has no general
// definition: a member whose type matches none of the specializations stops the build at its row
// instead of getting a wrong kind. A new member type therefore needs a specialization here, and a
// new kind also needs its case in writeDefault and in publishedKind.
template <class T, SettingKind K>
struct Scalar
{
    static constexpr SettingKind kind = K;
    static constexpr size_t capacity = sizeof(T);
    static constexpr int count = 1;
};
// uint8_t and char are different types to the compiler, so an array of uint8_t takes the plain
// array form further down and becomes N flags, while an array of char becomes one text.
template <>
struct FieldType<uint8_t> : Scalar<uint8_t, SettingKind::Flag>
{};
// The match is on the exact type, not on its size. A member declared with another 4-byte integer
// type, such as long on Windows, finds no specialization and does not compile until it is declared
// as int32_t or gets its own entry.
template <>
struct FieldType<int32_t> : Scalar<int32_t, SettingKind::Int>
{};
template <>
struct FieldType<uint32_t> : Scalar<uint32_t, SettingKind::Unsigned>
{};
template <>
struct FieldType<int16_t> : Scalar<int16_t, SettingKind::Short>
{};
template <>
struct FieldType<int64_t> : Scalar<int64_t, SettingKind::Int64>
{};
// Shares its kind with int64_t, so code that goes by the row's kind handles the eight bytes as
// signed. Values below 2^63 are the same either way; from 2^63 on, the same bits read as a
// negative number.
template <>
struct FieldType<uint64_t> : Scalar<uint64_t, SettingKind::Int64>
{};
template <>
struct FieldType<double> : Scalar<double, SettingKind::Double>
{};
// A point is one element whose capacity is the whole struct, not three doubles with a count of 3.
// The single coordinates become reachable by name through the types that defineSharedTypes
// registers.
template <>
struct FieldType<DPoint3d> : Scalar<DPoint3d, SettingKind::Point>
{};
template <>
struct FieldType<Point2d> : Scalar<Point2d, SettingKind::Point2d>
{};
// This full specialization wins over the one for T* below, so a char* gets the kind TextList. The
// match is exact: a const char* or a TChar* falls through to the general pointer form. Both kinds
// start as null and are published alike, but a reader of the table can tell them apart.
template <>
struct FieldType<char*> : Scalar<char*, SettingKind::TextList>
{};
// Catches the pointers other than char*, including handles that are declared as pointers to a
// struct. The capacity is the size of the pointer itself; nothing in the row tells how large the
// object behind it is.
template <class T>
struct FieldType<T*> : Scalar<T*, SettingKind::Pointer>
{};
// An enum is stored, given its default and published as a plain 32-bit integer. The size test
// keeps this true: an enum with a smaller or larger underlying type would have bytes beside it
// overwritten or be half written by a 4-byte store, so it is left without a specialization and
// does not compile.
template <class T>
requires std::is_enum_v<T> &&(sizeof(T) == 4) struct FieldType<T> : Scalar<T, SettingKind::Int>
{};
// A char array is one text, not N numbers: it is more specialized than the plain array form, so it
// is chosen first. The capacity counts the terminator, so a char[32] has capacity 32 and count 1
// and holds at most 31 characters.
template <size_t N>
struct FieldType<char[N]>
{
    static constexpr SettingKind kind = SettingKind::Text;
    static constexpr size_t capacity = N;
    static constexpr int count = 1;
};
// Here the capacity is in characters, unlike the byte capacities of the scalar kinds. Code that
// needs the size in bytes has to multiply by sizeof(TChar), as writeDefault and collectSections
// do.
template <size_t N>
struct FieldType<TChar[N]>
{
    static constexpr SettingKind kind = SettingKind::WideText;
    static constexpr size_t capacity = N;
    static constexpr int count = 1;
};
// A plain array (nested arrays are flattened): the element's kind, N times.
template <class T, size_t N>
struct FieldType<T[N]>
{
    // Kind and capacity come from the innermost element, since T may itself be an array. The
    // recursion ends at a scalar or at a text: for char[10][64] the element type is char[64],
    // which matches the text form, so the result is ten texts of capacity 64 and not 640
    // characters.
    static constexpr SettingKind kind = FieldType<T>::kind;
    static constexpr size_t capacity = FieldType<T>::capacity;
    // The counts of nested arrays are multiplied. An int32_t[3][4] first gives 4 for the inner
    // array and then 3 * 4 = 12, so code walking the row sees twelve integers in memory order and
    // no trace of the two dimensions.
    static constexpr int count = static_cast<int>(N) * FieldType<T>::count;
};

// Builds a row from the member's declared type, so kind, capacity and count cannot drift from the
// record when a member is redeclared. The macros pass decltype of a plain member access, which
// keeps an array an array; a type deduced from a function argument passed by value would have
// decayed to a pointer and lost its length. The optional arguments are positional, so a row that
// needs marks has to give a default first, which is what Z is for.
template <class T>
constexpr SettingsField makeRow(const char* path, size_t offset, const char* element, SettingDefault value = {},
                                uint8_t marks = 0, const char* attribute = nullptr)
{
    using Type = FieldType<std::remove_cvref_t<T>>;
    // The values are positional and must follow the member order of SettingsField. The unit
    // capacity appears twice, the second time as the stride: in an array of numbers the elements
    // lie back to back, so an int32_t[8] gives capacity 4, count 8 and stride 4. For a row with
    // count 1 the stride is not used, because its index is 0.
    return SettingsField{path,           Type::kind, offset, Type::capacity, Type::count,
                         Type::capacity, value,      marks,  element,        attribute};
}

// The same for a member of each record of an array of records.
constexpr SettingsField eachRecord(SettingsField row, int records, size_t recordSize)
{
    // The number of records replaces the count that makeRow took from the member's type, so the
    // row stands for one value or one text per record. Its offset still points at the member in
    // record 0.
    row.count = records;
    // The step from one element to the next is now a whole record. With records of 200 bytes, the
    // member of record 3 lies 600 bytes after that of record 0, which is how settingsTable_address
    // finds it.
    row.stride = recordSize;
    return row;
}

// One double carries the defaults of all numeric kinds, and writeDefault converts it to the
// member's type. A double holds each 32-bit integer exactly, signed or unsigned, and 64-bit
// integers up to 2^53; a larger 64-bit default could be rounded on its way through here.
constexpr SettingDefault N(double number) { return {number, nullptr}; }
// Only the pointer is kept, so the text has to live as long as the table, which a string literal
// does. It takes effect in rows of a text kind; in a numeric row the number beside it, 0, would be
// written instead.
constexpr SettingDefault T(const char* text) { return {0.0, text}; }
// Fills the default's place in a row that needs a later argument but starts as zero, empty or
// null. Together with AFTER it is more than a filler: the row is then put back to zero, empty or
// null by settingsTable_applyResets.
constexpr SettingDefault Z = {0.0, nullptr};
// A row with this mark can still name an element. The value read for it then lasts only until the
// resets run, which write the row's default over it. dialog.conform.filter.biOn, for instance, is
// stored but is 1 again after each reset.
constexpr uint8_t AFTER = SETTING_AFTER_READ;
// A bit of its own, so it can be joined with AFTER by |, as the ulFeatureFlagMask row does.
// Writing defaults and registering do not test it: they treat an indexed row by its count and
// stride like any other array.
constexpr uint8_t INDEXED = SETTING_INDEXED;
// Such a row is still a full member of the table: it gets its default, can be marked AFTER, is
// found by its path and is registered with the expression evaluator. Only its element is null, so
// code that uses the element has to test for that first.
constexpr const char* RUNTIME = nullptr;  // element of a field the settings file does not store

// The record, named in unevaluated operands only.
#define RECORD std::declval<DICTIONARY_SETTINGS&>()
// ROW(member, element [, default [, marks [, attribute]]])
#define ROW(member, element, ...) \
    makeRow<decltype(RECORD.member)>(#member, offsetof(DICTIONARY_SETTINGS, member), element __VA_OPT__(, ) __VA_ARGS__)
// EACH(array, member, element [, default [, marks [, attribute]]]): a member of every record of the array.
#define EACH(array, member, element, ...)                                                                \
    eachRecord(makeRow<decltype(RECORD.array[0].member)>(#array "[]." #member,                           \
                                                         offsetof(DICTIONARY_SETTINGS, array[0].member), \
                                                         element __VA_OPT__(, ) __VA_ARGS__),            \
               static_cast<int>(sizeof(RECORD.array) / sizeof(RECORD.array[0])), sizeof(RECORD.array[0]))

// One list drives defaults, resets, lookup and registration, so a member of the record without a
// row gets none of them. The path is the member's own spelling, turned into text by the macro.
// Renaming a member therefore also changes its lookup path, its published name and, unless the row
// gives an attribute, its attribute name, and values stored under the old name are no longer
// found. To rename a stored member and keep its values, give the old name as the row's attribute.
const SettingsField kRows[] = {
    // ---- Login ----
    ROW(User, "Login"),
    ROW(PasswordHash, "Login"),
    ROW(DummyPassword, "Login"),
    ROW(LoginKey, "Login"),
    ROW(cDatabaseNameA, "Login"),
    ROW(Discipline, "Login"),
    ROW(cStandardA, "Login"),
    ROW(Type, "Login"),
    ROW(StorePassword, "Login"),
    ROW(AutoLogin, "Login"),
    ROW(AutoStart, "Login"),
    ROW(WatermarkToolbox, "Login"),
    ROW(cPasswordA, RUNTIME),
    ROW(cWatermarkReasonA, RUNTIME),
    ROW(biDatabaseLogin, RUNTIME),
    ROW(biDisciplineLogin, RUNTIME),
    ROW(storageMode, RUNTIME),
    ROW(sStandardsDir, RUNTIME),
    ROW(bGraphicsMode, RUNTIME),
    ROW(iNonGraphical, RUNTIME),

    // ---- Tools ----
    ROW(iDraftOnIdentify, "Tools"),
    ROW(iTrelvamondToolbox, "Tools", N(1)),
    ROW(UseScale, "Tools/ToolsDrawingScale", N(1)),
    ROW(ActiveScale, "Tools/ToolsDrawingScale", N(1.0)),
    ROW(ExpandedMenu, "Tools/ToolsDrawingScale"),
    ROW(MultiScale, "Tools/ToolsDrawingScale"),
    ROW(MultiScales, "Tools/ToolsDrawingScale"),
    ROW(DrawingScaleSource, "Tools/ToolsDrawingScale"),
    ROW(MultiScaleSource, "Tools/ToolsDrawingScale"),
    ROW(ScaleFromDgn, "Tools/ToolsDrawingScale", N(1.0)),
    ROW(ScaleFromAnnS, "Tools/ToolsDrawingScale"),
    ROW(ScaleFromRef, "Tools/ToolsDrawingScale"),
    ROW(ScaleFromCell, "Tools/ToolsDrawingScale"),
    ROW(MultiScalesFromDgn, "Tools/ToolsDrawingScale"),
    ROW(MultiScalesFromRef, "Tools/ToolsDrawingScale"),
    ROW(MultiScalesFromCell, "Tools/ToolsDrawingScale"),
    ROW(cActiveScale, "Tools/ToolsDrawingScale"),
    ROW(cCurrentScale, "Tools/ToolsDrawingScale"),
    ROW(draftText.LastWindowWidthInPixels, "Tools/DraftTextSettings"),
    ROW(draftText.LastWindowHeightInPixels, "Tools/DraftTextSettings"),
    ROW(draftText.GraphicGroup, "Tools/DraftTextSettings"),
    ROW(draftText.DimToggle, "Tools/DraftTextSettings"),
    ROW(draftText.LeaderToggle, "Tools/DraftTextSettings"),
    ROW(draftText.FrameOpt, "Tools/DraftTextSettings"),
    ROW(draftText.PlaceOpt, "Tools/DraftTextSettings"),
    ROW(draftText.Angle, "Tools/DraftTextSettings"),
    ROW(draftText.String1, "Tools/DraftTextSettings"),
    ROW(draftText.String2, "Tools/DraftTextSettings"),
    ROW(draftText.pointsSA1, "Tools/DraftTextSettings"),
    ROW(draftText.pointsSA2, "Tools/DraftTextSettings"),
    ROW(draftText.pointsSA3, "Tools/DraftTextSettings"),
    ROW(draftText.NumPoints, "Tools/DraftTextSettings"),
    ROW(draftText.ulFilePos, "Tools/DraftTextSettings"),
    ROW(FlashTimes, "Tools/Display"),
    ROW(MaxFlashTimes, "Tools/Display"),
    ROW(HideUnusedFeatures, "Tools/Display", N(0), AFTER),
    ROW(FilterRefFiles, "Tools/Display"),
    ROW(displayToolMode, "Tools/Display"),
    ROW(displayToolActive, RUNTIME, Z, AFTER),
    ROW(chooseTextMode, "Tools/DraftText"),
    ROW(SearchRefFiles, "Tools/Scan"),
    ROW(biInMultiFind, "Tools/Scan"),
    ROW(OnlyOneSelection, "Tools/SelectFeature"),
    ROW(AllowGroups, "Tools/SelectFeature"),
    ROW(AllowFeatures, "Tools/SelectFeature"),
    ROW(HideOption, "Tools/SelectFeature"),
    ROW(WindowTitle, "Tools/SelectFeature"),
    ROW(ShowTearOffs, "Tools/SelectFeature"),
    ROW(ShowEmptyGroup, "Tools/SelectFeature"),
    ROW(NoPromptOnLogin, "Tools/Messages"),
    ROW(InboxModified, "Tools/Messages"),
    ROW(SentModified, "Tools/Messages"),
    ROW(DraftModified, "Tools/Messages"),
    ROW(Mailbox, "Tools/Messages"),
    ROW(Compose, "Tools/Messages"),
    ROW(LastDialogWidth, "Tools/DraftText"),
    ROW(LastDialogHeight, "Tools/DraftText"),
    ROW(SummariseLevels, "Tools/Levels"),
    ROW(KeepUnmappedLevelCodes, "Tools/Levels"),
    ROW(ShowRefLevels, "Tools/Levels"),
    ROW(ShowDGNLIBLevels, "Tools/Levels"),
    ROW(BoldActive, "Tools/Levels"),
    ROW(cLevelDescrA, "Tools/Levels"),
    ROW(ColourRange, "Tools/Colours"),
    ROW(WeightsRange, "Tools/Weights"),
    ROW(StylesRange, "Tools/Styles"),
    ROW(StyleRange, "Tools/Text"),
    ROW(FontRange, "Tools/Text"),
    ROW(WildcardMode, "Tools/Regex", N(3)),
    ROW(Result, "Tools/Regex", Z, AFTER),
    ROW(SuggestedFeatures, "Tools/Prompts/Disabled"),
    ROW(LockedTables, "Tools/Prompts/Disabled"),
    ROW(HTMLMergeCSS, "Tools/Prompts/Disabled"),
    ROW(BetaWarning, "Tools/Prompts/Disabled"),
    ROW(MultiTableDelete, "Tools/Prompts/Disabled"),
    ROW(ConfirmFeatureTables, "Tools/Prompts/Disabled"),
    ROW(lastToolItem, RUNTIME, Z, AFTER),
    ROW(lastToolIndex, RUNTIME),
    ROW(bTrackChanges, RUNTIME),

    // ---- Conform ----
    ROW(dialog.conform.bHighlight, "Conform"),
    ROW(dialog.conform.bSelect, "Conform"),
    ROW(dialog.conform.bZoom, "Conform", N(1)),
    ROW(dialog.conform.bFlash, "Conform", N(1)),
    ROW(dialog.conform.iDisplayMode, "Conform"),
    ROW(dialog.conform.iWindow, "Conform"),
    ROW(dialog.conform.dZoomFactor, "Conform", N(50)),
    ROW(dialog.conform.dMinimumRange, "Conform", N(25)),
    ROW(dialog.conform.cGroupNameA, "Conform"),
    ROW(dialog.conform.cDescrNameA, "Conform"),
    ROW(dialog.conform.cFullFeatureNameA, "Conform"),
    ROW(dialog.conform.cDifferenceA, "Conform"),
    ROW(dialog.conform.iTimerHandle, "Conform", N(0), AFTER),
    ROW(dialog.conform.cLevelDescrA, "Conform", T("<ALL>")),
    ROW(dialog.conform.iClipFence, "Conform", N(1)),
    ROW(dialog.conform.biClipFenceCleared, "Conform"),
    ROW(dialog.conform.iSelectionSet, "Conform", N(0), AFTER),
    ROW(dialog.conform.iSelectionSetInvert, "Conform"),
    ROW(dialog.conform.iRestrictSort, "Conform", N(1)),
    ROW(dialog.conform.iSortMatches, "Conform", N(25)),
    ROW(dialog.conform.iLastWinWidth, "Conform"),
    ROW(dialog.conform.iLastWinHeight, "Conform"),
    ROW(dialog.conform.iSashMinHeight, "Conform"),
    ROW(dialog.conform.iSashMaxHeight, "Conform"),
    ROW(dialog.conform.iSashLastHeight, "Conform"),
    ROW(dialog.conform.iDefaultLevelMode, "Conform", N(1)),
    ROW(dialog.conform.iHideMode, "Conform"),
    ROW(dialog.conform.iZoomMode, "Conform"),
    ROW(dialog.conform.iAttemptMultiLineDimRepair, "Conform"),
    ROW(dialog.conform.iAutoFixTagValues, "Conform", N(1)),
    ROW(dialog.conform.ulByRangesFeatureId, "Conform"),
    ROW(dialog.conform.period.bAllow, "Conform/Period"),
    ROW(dialog.conform.period.bActiveDate1, "Conform/Period"),
    ROW(dialog.conform.period.bActiveDate2, "Conform/Period"),
    ROW(dialog.conform.period.iMode1, "Conform/Period", N(1)),
    ROW(dialog.conform.period.iMode2, "Conform/Period", N(6)),
    ROW(dialog.conform.period.iSegment1, "Conform/Period", N(1)),
    ROW(dialog.conform.period.iSegment2, "Conform/Period"),
    ROW(dialog.conform.period.iOperator, "Conform/Period", N(2)),
    ROW(dialog.conform.period.iOrSelector, "Conform/Period", N(1)),
    ROW(dialog.conform.period.date1.iSec, "Conform/Period/Date1"),
    ROW(dialog.conform.period.date1.iMin, "Conform/Period/Date1"),
    ROW(dialog.conform.period.date1.iHour, "Conform/Period/Date1"),
    ROW(dialog.conform.period.date1.iDay, "Conform/Period/Date1", N(11)),
    ROW(dialog.conform.period.date1.iMonth, "Conform/Period/Date1", N(9)),
    ROW(dialog.conform.period.date1.iYear, "Conform/Period/Date1", N(2015)),
    ROW(dialog.conform.period.date2.iSec, "Conform/Period/Date2"),
    ROW(dialog.conform.period.date2.iMin, "Conform/Period/Date2"),
    ROW(dialog.conform.period.date2.iHour, "Conform/Period/Date2"),
    ROW(dialog.conform.period.date2.iDay, "Conform/Period/Date2", N(8)),
    ROW(dialog.conform.period.date2.iMonth, "Conform/Period/Date2", N(4)),
    ROW(dialog.conform.period.date2.iYear, "Conform/Period/Date2", N(2016)),
    ROW(dialog.conform.display.iScoreMethod, "Conform/Display", N(2)),
    ROW(dialog.conform.display.iPromptCellSettings, "Conform/Display", N(1)),
    ROW(dialog.conform.display.iDisplayPreview, "Conform/Display", N(1)),
    ROW(dialog.conform.display.biPromptDuplicateCellLibs, "Conform/Display", N(1)),
    ROW(dialog.conform.display.iLastTabPage, "Conform/Display"),
    ROW(dialog.conform.display.iTabOptions, "Conform/Display", N(7)),
    ROW(dialog.conform.filter.iShowFeatures, "Conform/Filter", N(1)),
    ROW(dialog.conform.filter.biOn, "Conform/Filter", N(1), AFTER),
    ROW(dialog.conform.stringFilter.cStringFilterA, "Conform/Filter"),
    ROW(dialog.conform.stringFilter.iFilterMode, "Conform/Filter", N(7)),
    ROW(dialog.conform.stringFilter.iFeatureTypes, "Conform/Filter", N(0), AFTER),
    ROW(dialog.conform.stringFilter.iRestoreLastString, "Conform/Filter", N(1)),
    ROW(dialog.conform.scanType.iLinear, "Conform/ScanType", N(1)),
    ROW(dialog.conform.scanType.iShape, "Conform/ScanType", N(1)),
    ROW(dialog.conform.scanType.iText, "Conform/ScanType", N(1)),
    ROW(dialog.conform.scanType.iCells, "Conform/ScanType", N(1)),
    ROW(dialog.conform.scanType.iDim, "Conform/ScanType", N(1)),
    ROW(dialog.conform.scanType.iTags, "Conform/ScanType", N(1)),
    ROW(dialog.conform.scanType.iHatch, "Conform/ScanType", N(1)),
    ROW(dialog.conform.scanType.iLeader, "Conform/ScanType", N(1)),
    ROW(dialog.conform.scanType.iSolid, "Conform/ScanType", N(1)),
    ROW(dialog.conform.scanType.iAllowRanges, "Conform/ScanType", N(1)),
    ROW(dialog.conform.scanType.iFixRangesMode, "Conform/ScanType", N(1)),
    ROW(dialog.conform.scanType.iToggleAll, "Conform/ScanType"),
    ROW(dialog.conform.chooseCell.cCellNameA, "Conform/ChooseCell", Z, AFTER),
    ROW(dialog.conform.chooseCell.cCellLibraryA, "Conform/ChooseCell"),
    ROW(dialog.conform.chooseCell.cCellDescrA, "Conform/ChooseCell", Z, AFTER),
    ROW(dialog.conform.chooseCell.stringFilter.cStringFilterA, "Conform/ChooseCell", Z, 0, "cFilterStringA"),
    ROW(dialog.conform.chooseCell.scaleS, "Conform/ChooseCell"),
    ROW(dialog.conform.chooseCell.angleS, "Conform/ChooseCell"),
    ROW(dialog.conform.chooseCell.iRelative, "Conform/ChooseCell"),
    ROW(dialog.conform.chooseCell.iTrueScale, "Conform/ChooseCell"),
    ROW(dialog.conform.chooseCell.iApplyDrawingScale, "Conform/ChooseCell"),
    ROW(dialog.conform.chooseCell.presets.iAnnotationScaleMode, "Conform/ChooseCell/Presets"),
    ROW(dialog.conform.chooseCell.presets.iDrawingScaleMode, "Conform/ChooseCell/Presets"),
    ROW(dialog.conform.chooseCell.presets.iAllowAnyLib, "Conform/ChooseCell/Presets"),
    ROW(dialog.conform.chooseCell.presets.iAllowAnyCell, "Conform/ChooseCell/Presets"),
    ROW(dialog.conform.chooseCell.presets.iAllowXScale, "Conform/ChooseCell/Presets"),
    ROW(dialog.conform.chooseCell.presets.iAllowYScale, "Conform/ChooseCell/Presets"),
    ROW(dialog.conform.chooseCell.presets.iAllowZScale, "Conform/ChooseCell/Presets"),
    ROW(dialog.conform.chooseCell.presets.cXScaleRangeA, "Conform/ChooseCell/Presets"),
    ROW(dialog.conform.chooseCell.presets.cYScaleRangeA, "Conform/ChooseCell/Presets"),
    ROW(dialog.conform.chooseCell.presets.cZScaleRangeA, "Conform/ChooseCell/Presets"),
    ROW(dialog.conform.chooseCell.presets.defaultScaleS, "Conform/ChooseCell/Presets"),
    ROW(dialog.conform.chooseCell.stringFilter.iFilterMode, RUNTIME),
    ROW(dialog.conform.chooseCell.stringFilter.iMatchMode, RUNTIME, N(3)),
    ROW(dialog.conform.chooseCell.presets.cellPattern, RUNTIME),
    ROW(dialog.conform.chooseCell.presets.iWildcardLevel, RUNTIME),
    ROW(dialog.conform.diffs.iLastWinWidth, "Conform/Diffs"),
    ROW(dialog.conform.diffs.iLastWinHeight, "Conform/Diffs"),
    ROW(dialog.conform.balloon.sListRowMode, "Conform/Balloon", N(1)),
    ROW(dialog.conform.balloon.sPreviewMode, "Conform/Balloon", N(5)),
    ROW(dialog.conform.balloon.lastShowTime, "Conform/Balloon", N(0), AFTER),
    ROW(dialog.conform.byRanges.cLevelNameA, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.cDisplayLevelNameA, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.iColour, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.iWeight, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.cLineStyleNameA, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.dTextWidth, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.dTextHeight, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.dTextWidthUORs, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.dTextHeightUORs, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.cTextWidthHintA, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.cTextHeightHintA, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.cCellScaleXHintA, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.cCellScaleYHintA, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.cCellScaleZHintA, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.cDimStyleNameA, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.cTextStyleNameA, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.cTextFontNameA, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.iShowActualSize, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.dCurrentScale, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.iScaleLock, "Conform/ByRanges"),
    ROW(dialog.conform.byRanges.cellScaleX, RUNTIME),
    ROW(dialog.conform.byRanges.cellScaleY, RUNTIME),
    ROW(dialog.conform.byRanges.cellScaleZ, RUNTIME),
    ROW(dialog.conform.change.iDefaultDropCellAction, "Conform/Change"),
    ROW(dialog.conform.levelSummary, RUNTIME),

    // ---- Report ----
    ROW(dialog.report.cWindowTitleA, "Report", Z, 0, "WindowTitle"),
    ROW(dialog.report.cReportNameA, "Report"),
    ROW(dialog.report.cUserReportNameA, "Report", T("Untitled")),
    ROW(dialog.report.cDatabaseNameA, "Report"),
    ROW(dialog.report.iType, "Report"),
    ROW(dialog.report.iClipReference, "Report", N(1)),
    ROW(dialog.report.iScaleReference, "Report"),
    ROW(dialog.report.iAllowDuplicates, "Report"),
    ROW(dialog.report.iFeatureSummary, "Report"),
    ROW(dialog.report.iAllErrors, "Report"),
    ROW(dialog.report.iErrorSummary, "Report", N(1)),
    ROW(dialog.report.iWaterMarks, "Report"),
    ROW(dialog.report.iReportType, "Report", N(1)),
    ROW(dialog.report.cSqlQueryA, "Report"),
    ROW(dialog.report.bResetCounter, "Report"),
    ROW(dialog.report.bGenerating, "Report", N(0), AFTER),
    ROW(dialog.report.iNumEntries, "Report"),
    ROW(dialog.report.iCertify, "Report"),
    ROW(dialog.report.iLastDialogWidth, "Report"),
    ROW(dialog.report.iLastDialogHeight, "Report"),
    ROW(dialog.report.iLastTabPage, "Report"),
    ROW(dialog.report.iAddAllModels, "Report"),
    ROW(dialog.report.iAddUndisplayedRefs, "Report"),
    ROW(dialog.report.biBrandingOverride, "Report"),
    ROW(dialog.report.biAbortReport, "Report"),
    ROW(dialog.report.biLockActiveFile, "Report"),
    ROW(dialog.report.iAutoAddAllRefsToggle, "Report"),
    ROW(dialog.report.iDesignFileNameOpt, "Report"),
    ROW(dialog.report.options.biDisplayIcons, "Report/Options", N(1)),
    ROW(dialog.report.file.cCSVDirA, "Report/File"),
    ROW(dialog.report.file.cTXTDirA, "Report/File"),
    ROW(dialog.report.file.cXMLDirA, "Report/File"),
    ROW(dialog.report.file.iOutputText, "Report/File"),
    ROW(dialog.report.file.iOutputCSV, "Report/File"),
    ROW(dialog.report.file.iOutputXML, "Report/File"),
    ROW(dialog.report.file.iOutputColumnNames, "Report/File"),
    ROW(dialog.report.dbColumns.cAllErrorsA, "Report/DbColumns", T("Design_File, Symbology, XCoord, YCoord, FilePos")),
    ROW(dialog.report.dbColumns.cErrorSummaryA, "Report/DbColumns", T("Design_File, Symbology, Number_Errors")),
    ROW(dialog.report.dbColumns.cFeatureSummaryA, "Report/DbColumns",
        T("Design_File, Feature, Symbology, Num_Features")),
    ROW(dialog.report.dbColumns.cWatermarksA, "Report/DbColumns",
        T("Design_File, Action_Date, User_Name, Feature_Tables, Watermark_Status")),
    ROW(dialog.report.sqlQuery.cInfoA, "Report/SqlQuery"),
    ROW(dialog.report.sqlQuery.cDesignA, "Report/SqlQuery"),
    ROW(dialog.report.sqlQuery.cAllErrorsA, "Report/SqlQuery"),
    ROW(dialog.report.sqlQuery.cErrorSummaryA, "Report/SqlQuery"),
    ROW(dialog.report.sqlQuery.cFeatureSummaryA, "Report/SqlQuery"),
    ROW(dialog.report.sqlQuery.cWatermarksA, "Report/SqlQuery"),
    ROW(dialog.report.sqlQuery.cSearchReplaceA, "Report/SqlQuery"),
    ROW(dialog.report.sqlQuery.cMatchListA, "Report/SqlQuery"),
    ROW(dialog.report.sqlQuery.cMatchSummaryA, "Report/SqlQuery"),
    ROW(dialog.report.watermarkOpts.iCertifyRefFiles, "Report/WatermarkOpts"),
    ROW(dialog.report.watermarkOpts.iCertifyMetaData, "Report/WatermarkOpts"),
    ROW(dialog.report.watermarkOpts.iCertifyRasterRefs, "Report/WatermarkOpts"),
    ROW(dialog.report.watermarkOpts.iReplaceWaterMark, "Report/WatermarkOpts", N(1)),
    ROW(dialog.report.design.iMSLevel, "Report/Design", N(1)),
    ROW(dialog.report.design.iMasterUnits, "Report/Design", N(1)),
    ROW(dialog.report.design.iSubUnits, "Report/Design", N(1)),
    ROW(dialog.report.design.iMasterUnitsLabel, "Report/Design", N(1)),
    ROW(dialog.report.design.iSubUnitsLabel, "Report/Design", N(1)),
    ROW(dialog.report.design.iGlobalOrg, "Report/Design"),
    ROW(dialog.report.design.iRefScale, "Report/Design", N(1)),
    ROW(dialog.report.design.iDgnScale, "Report/Design", N(1)),
    ROW(dialog.report.design.iActiveDiscipline, "Report/Design", N(1), 0, "iDatabase"),
    ROW(dialog.report.design.iActiveFeatureTables, "Report/Design", N(1), 0, "iFeatureTables"),
    ROW(dialog.report.design.iBrandedDiscipline, "Report/Design", N(1)),
    ROW(dialog.report.design.iBrandedFeatureTables, "Report/Design", N(1)),
    ROW(dialog.report.design.iNumElmsPassed, "Report/Design"),
    ROW(dialog.report.design.iNumElmsFailed, "Report/Design"),
    ROW(dialog.report.design.iMissingRefFiles, "Report/Design", N(1)),
    ROW(dialog.report.design.iValidFileName, "Report/Design"),
    ROW(dialog.report.design.iValidModelName, "Report/Design"),
    ROW(dialog.report.design.iNumDesignModels, "Report/Design", N(1)),
    ROW(dialog.report.design.iNumSheetModels, "Report/Design", N(1)),
    ROW(dialog.report.design.iCorrectBorder, "Report/Design"),
    ROW(dialog.report.design.iNothingOutsideBorder, "Report/Design"),
    ROW(dialog.report.design.iValidColourTable, "Report/Design"),
    ROW(dialog.report.design.iNumCustomCmds, "Report/Design"),
    ROW(dialog.report.summary.error.iFeatureType, "Report/Summary/Error", N(1)),
    ROW(dialog.report.summary.error.iElementType, "Report/Summary/Error"),
    ROW(dialog.report.summary.error.iElementLevel, "Report/Summary/Error", N(1)),
    ROW(dialog.report.summary.error.iTextSize, "Report/Summary/Error", N(1)),
    ROW(dialog.report.summary.error.iCellName, "Report/Summary/Error", N(1)),
    ROW(dialog.report.summary.error.iTextHeight, "Report/Summary/Error"),
    ROW(dialog.report.summary.error.iTextFont, "Report/Summary/Error", N(1)),
    ROW(dialog.report.summary.error.iTextStyle, "Report/Summary/Error", N(1)),
    ROW(dialog.report.summary.error.iDimStyle, "Report/Summary/Error", N(1)),
    ROW(dialog.report.summary.error.iDimScale, "Report/Summary/Error", N(1)),
    ROW(dialog.report.summary.error.iLineStyle, "Report/Summary/Error", N(1)),
    ROW(dialog.report.summary.error.iLineColour, "Report/Summary/Error", N(1)),
    ROW(dialog.report.summary.error.iLineWeight, "Report/Summary/Error", N(1)),
    ROW(dialog.report.summary.error.iSymbologyDescription, "Report/Summary/Error"),
    ROW(dialog.report.summary.error.iFullDescription, "Report/Summary/Error"),
    ROW(dialog.report.summary.error.iPartialDescription, "Report/Summary/Error", N(1)),
    ROW(dialog.report.summary.error.iComponentCount, "Report/Summary/Error"),
    ROW(dialog.report.summary.error.groupBy.iType, "Report/Summary/Error/GroupBy", N(1)),
    ROW(dialog.report.summary.error.groupBy.dErrorPerc, "Report/Summary/Error/GroupBy", N(5)),
    ROW(dialog.report.summary.feature.iFeatureName, "Report/Summary/Feature"),
    ROW(dialog.report.summary.feature.iFeatureDescr, "Report/Summary/Feature"),
    ROW(dialog.report.summary.feature.iFeatureType, "Report/Summary/Feature", N(1)),
    ROW(dialog.report.summary.feature.iElementType, "Report/Summary/Feature"),
    ROW(dialog.report.summary.feature.iElementLevel, "Report/Summary/Feature", N(1)),
    ROW(dialog.report.summary.feature.iTextSize, "Report/Summary/Feature", N(1)),
    ROW(dialog.report.summary.feature.iCellName, "Report/Summary/Feature", N(1)),
    ROW(dialog.report.summary.feature.iTextHeight, "Report/Summary/Feature"),
    ROW(dialog.report.summary.feature.iTextFont, "Report/Summary/Feature", N(1)),
    ROW(dialog.report.summary.feature.iTextStyle, "Report/Summary/Feature", N(1)),
    ROW(dialog.report.summary.feature.iDimStyle, "Report/Summary/Feature", N(1)),
    ROW(dialog.report.summary.feature.iDimScale, "Report/Summary/Feature", N(1)),
    ROW(dialog.report.summary.feature.iLineStyle, "Report/Summary/Feature", N(1)),
    ROW(dialog.report.summary.feature.iLineColour, "Report/Summary/Feature", N(1)),
    ROW(dialog.report.summary.feature.iLineWeight, "Report/Summary/Feature", N(1)),
    ROW(dialog.report.summary.feature.iSymbologyDescription, "Report/Summary/Feature"),
    ROW(dialog.report.summary.feature.iFullDescription, "Report/Summary/Feature"),
    ROW(dialog.report.summary.feature.iPartialDescription, "Report/Summary/Feature", N(1)),
    ROW(dialog.report.summary.feature.iFullPath, "Report/Summary/Feature", N(1)),
    ROW(dialog.report.summary.feature.iComponentCount, "Report/Summary/Feature"),
    ROW(dialog.report.summary.feature.groupBy.iType, "Report/Summary/Feature/GroupBy", N(1)),
    ROW(dialog.report.summary.feature.groupBy.dErrorPerc, "Report/Summary/Feature/GroupBy", N(5)),
    ROW(dialog.report.detail.error.iFeatureType, "Report/Detail/Error", N(1)),
    ROW(dialog.report.detail.error.iElementType, "Report/Detail/Error"),
    ROW(dialog.report.detail.error.iElementLevel, "Report/Detail/Error", N(1)),
    ROW(dialog.report.detail.error.iLineColour, "Report/Detail/Error", N(1)),
    ROW(dialog.report.detail.error.iLineWeight, "Report/Detail/Error", N(1)),
    ROW(dialog.report.detail.error.iLineStyle, "Report/Detail/Error", N(1)),
    ROW(dialog.report.detail.error.iTextSize, "Report/Detail/Error", N(1)),
    ROW(dialog.report.detail.error.iCellName, "Report/Detail/Error", N(1)),
    ROW(dialog.report.detail.error.iTextStyle, "Report/Detail/Error", N(1)),
    ROW(dialog.report.detail.error.iDimStyle, "Report/Detail/Error", N(1)),
    ROW(dialog.report.detail.error.iDimScale, "Report/Detail/Error", N(1)),
    ROW(dialog.report.detail.error.iTextHeight, "Report/Detail/Error"),
    ROW(dialog.report.detail.error.iTextFont, "Report/Detail/Error", N(1)),
    ROW(dialog.report.detail.error.iSymbologyDescription, "Report/Detail/Error"),
    ROW(dialog.report.detail.error.iFullDescription, "Report/Detail/Error"),
    ROW(dialog.report.detail.error.iPartialDescription, "Report/Detail/Error", N(1)),
    ROW(dialog.report.detail.error.iXCoord, "Report/Detail/Error"),
    ROW(dialog.report.detail.error.iYCoord, "Report/Detail/Error"),
    ROW(dialog.report.detail.error.iFilePos, "Report/Detail/Error"),
    ROW(dialog.report.detail.error.iElementID, "Report/Detail/Error", N(1)),
    ROW(dialog.report.detail.error.iComponentCount, "Report/Detail/Error"),
    ROW(dialog.report.substitutions.iLastDialogWidth, "Report/Substitutions"),
    ROW(dialog.report.substitutions.iLastDialogHeight, "Report/Substitutions"),
    ROW(dialog.report.cache.time.lastModelChange, "Report/Cache/Time"),
    ROW(dialog.report.cache.time.lastErrorListReport, "Report/Cache/Time"),
    ROW(dialog.report.cache.time.lastErrorSummaryReport, "Report/Cache/Time"),
    ROW(dialog.report.cache.time.lastFeatureListReport, "Report/Cache/Time"),
    ROW(dialog.report.cache.biModelModified, "Report/Cache"),

    // ---- ViewReport ----
    ROW(dialog.viewReport.iLastDialogWidth, "ViewReport"),
    ROW(dialog.viewReport.iLastDialogHeight, "ViewReport"),
    ROW(dialog.viewReport.iLastReportType, "ViewReport"),
    ROW(dialog.viewReport.iViewSQLQuery, "ViewReport"),
    ROW(dialog.viewReport.biDontShowConformingElms, "ViewReport"),
    ROW(dialog.viewReport.iModifiedRows, "ViewReport", N(2)),
    ROW(dialog.viewReport.stringFilter.cStringFilterA, "ViewReport"),
    ROW(dialog.viewReport.stringFilter.iFilterMode, RUNTIME, N(7)),
    ROW(dialog.viewReport.stringFilter.iRestoreLastString, RUNTIME, N(1)),
    ROW(dialog.viewReport.lastMousePtS, RUNTIME),

    // ---- Feature ----
    ROW(dialog.feature.iLocateMode, "Feature", N(1)),
    ROW(dialog.feature.iSettingsMode, "Feature"),
    ROW(dialog.feature.iFenceMode, "Feature"),
    ROW(dialog.feature.dDefaultScale, "Feature", N(1)),
    ROW(dialog.feature.iMoveDirection, "Feature", N(-1), AFTER),
    ROW(dialog.feature.cLastShortNameListA, "Feature"),
    ROW(dialog.feature.iTextSizeLock, "Feature", N(1)),
    ROW(dialog.feature.iCellScaleLock, "Feature", N(1)),
    ROW(dialog.feature.iLevel, "Feature"),
    ROW(dialog.feature.find.cFeatureNameA, "Feature/Find"),
    ROW(dialog.feature.find.cFeatureDescriptionA, "Feature/Find"),
    ROW(dialog.feature.find.cFeatureGroupsA, "Feature/Find"),
    ROW(dialog.feature.find.cDisplayStringA, "Feature/Find"),
    ROW(dialog.feature.find.iCurrentFeatureCount, "Feature/Find"),
    ROW(dialog.feature.find.iTotalFeatureCount, "Feature/Find"),
    ROW(dialog.feature.find.biExpanded, "Feature/Find"),
    ROW(dialog.feature.keyin.bGetCoords, "Feature/Keyin", N(1)),
    ROW(dialog.feature.keyin.iKeyinTools, "Feature/Keyin", N(5), AFTER),
    ROW(dialog.feature.keyin.iPlacement, "Feature/Keyin"),
    ROW(dialog.feature.keyin.dAtLine, "Feature/Keyin"),
    ROW(dialog.feature.scanType.iAllowRanges, "Feature/ScanType"),

    // ---- Draft ----
    ROW(dialog.draft.iActivateIcon, "Draft", N(1), AFTER),
    ROW(dialog.draft.cActiveFeatureNameA, "Draft", Z, AFTER),
    ROW(dialog.draft.cActiveKeyinA, "Draft", Z, AFTER),
    ROW(dialog.draft.iActiveCmdType, "Draft"),
    ROW(dialog.draft.iActiveFeatureID, "Draft", N(-1), AFTER),
    ROW(dialog.draft.iActiveArrayIndex, "Draft", N(0), AFTER),
    ROW(dialog.draft.iActiveMenuType, "Draft", N(1)),
    ROW(dialog.draft.iActiveMenuPlacement, "Draft", N(0), AFTER),
    ROW(dialog.draft.iActiveDockHeight, "Draft"),
    ROW(dialog.draft.iActiveFeatureHide, "Draft"),
    ROW(dialog.draft.iActiveFeatureSeparateMenu, "Draft"),
    ROW(dialog.draft.biSingleClickActivate, "Draft", N(1)),
    ROW(dialog.draft.biShowSingleClickHelp, "Draft"),
    ROW(dialog.draft.toggles.iAllGroupsOpen, "Draft/Toggles"),
    EACH(dialog.draft.dialog, iMenuBar, "Draft/draftDialog", N(1), INDEXED),
    EACH(dialog.draft.dialog, iToolsMenu, "Draft/draftDialog", N(1), INDEXED),
    EACH(dialog.draft.dialog, iListBox, "Draft/draftDialog", N(1), INDEXED),
    EACH(dialog.draft.dialog, iToolBox, "Draft/draftDialog", N(1), INDEXED),
    EACH(dialog.draft.dialog, iSymbology, "Draft/draftDialog", N(1), INDEXED),
    EACH(dialog.draft.dialog, iMenusAcross, "Draft/draftDialog", Z, INDEXED),
    EACH(dialog.draft.dialog, iDockHeight, "Draft/draftDialog", N(31), INDEXED),
    EACH(dialog.draft.dialog, iWinWidth, "Draft/draftDialog", N(180), INDEXED),
    EACH(dialog.draft.dialog, iWinHeight, "Draft/draftDialog", N(16), INDEXED),
    EACH(dialog.draft.dialog, iMenuBarWidth, "Draft/draftDialog", Z, INDEXED),
    EACH(dialog.draft.dialog, iShortToolBar, "Draft/draftDialog", Z, INDEXED),
    EACH(dialog.draft.dialog, ulFeatureFlagMask, "Draft/draftDialog", N(4294967295), INDEXED | AFTER),
    EACH(dialog.draft.dialog, iShowEmptyGroups, "Draft/draftDialog", Z, INDEXED),
    EACH(dialog.draft.dialog, iLocateFilterTools, "Draft/draftDialog", N(1), INDEXED),
    EACH(dialog.draft.dialog, iInterfaceTools, "Draft/draftDialog", Z, INDEXED),
    EACH(dialog.draft.dialog, iTearOffHideTools, "Draft/draftDialog", Z, INDEXED),
    EACH(dialog.draft.dialog, iMenuSizeTools, "Draft/draftDialog", Z, INDEXED),
    EACH(dialog.draft.dialog, iFeatureTypeFilterTools, "Draft/draftDialog", N(1), INDEXED),
    EACH(dialog.draft.dialog, iStringFilterTools, "Draft/draftDialog", N(1), INDEXED),
    EACH(dialog.draft.dialog, iMenuAppendToFeature, "Draft/draftDialog", Z, INDEXED),
    EACH(dialog.draft.dialog, iMenuAppendToGroup, "Draft/draftDialog", Z, INDEXED),
    EACH(dialog.draft.dialog, cStringFilterA, "Draft/draftDialog", Z, INDEXED),
    EACH(dialog.draft.dialog, iFilterMode, "Draft/draftDialog", N(7), INDEXED),
    EACH(dialog.draft.dialog, iFeatureTypes, "Draft/draftDialog", Z, INDEXED),
    EACH(dialog.draft.dialog, iRestoreLastString, "Draft/draftDialog", N(1), INDEXED),
    EACH(dialog.draft.dialog, iNETDockable, "Draft/draftDialog", Z, INDEXED),
    EACH(dialog.draft.dialog, iUseTabs, "Draft/draftDialog", Z, INDEXED),
    EACH(dialog.draft.dialog, iUseTree, "Draft/draftDialog", Z, INDEXED),
    EACH(dialog.draft.dialog, dialogId, RUNTIME, N(0), AFTER),
    EACH(dialog.draft.dialog, firstFeature, RUNTIME, Z, AFTER),
    ROW(dialog.draft.currentDialogId, RUNTIME),
    ROW(dialog.draft.stringFilter.cStringFilterA, RUNTIME),
    ROW(dialog.draft.stringFilter.iFilterMode, RUNTIME),
    ROW(dialog.draft.stringFilter.iFeatureTypes, RUNTIME),
    ROW(dialog.draft.stringFilter.iRestoreLastString, RUNTIME),
    ROW(dialog.draft.dByRangesDisplayScale, RUNTIME, N(1)),
    ROW(dialog.draft.chooseCell.cCellNameA, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.cCellLibraryA, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.cCellDescrA, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.stringFilter.cStringFilterA, "Draft/ChooseCell", Z, 0, "cFilterStringA"),
    ROW(dialog.draft.chooseCell.stringFilter.iFilterMode, "Draft/ChooseCell", N(3), 0, "iActiveFilter"),
    ROW(dialog.draft.chooseCell.scaleS, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.angleS, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.iRelative, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.iTrueScale, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.iApplyDrawingScale, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.iLastWinWidth, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.iLastWinHeight, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.iLastFilterDialogId, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.iSashMinX, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.iSashMaxX, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.iSashLastX, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.iCellSelectorMode, "Draft/ChooseCell", N(1)),
    ROW(dialog.draft.chooseCell.iScrollBarXPos, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.iScrollBarYPos, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.iUserCellSize, "Draft/ChooseCell", N(80)),
    ROW(dialog.draft.chooseCell.iUserGapSize, "Draft/ChooseCell", N(1)),
    ROW(dialog.draft.chooseCell.cellPixSizeS, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.iNumCells, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.iSaveSettingsUnique, "Draft/ChooseCell", N(1)),
    ROW(dialog.draft.chooseCell.iShowFilter, "Draft/ChooseCell", N(1)),
    ROW(dialog.draft.chooseCell.iShowCellLib, "Draft/ChooseCell", N(1)),
    ROW(dialog.draft.chooseCell.iCellNameLocationMode, "Draft/ChooseCell", N(2)),
    ROW(dialog.draft.chooseCell.iViewNum, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.cSelectedCellA, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.iShowCellName, "Draft/ChooseCell", N(1)),
    ROW(dialog.draft.chooseCell.biCellNameOverPreview, "Draft/ChooseCell"),
    ROW(dialog.draft.chooseCell.presets.iDrawingScaleMode, "Draft/ChooseCell/Presets"),
    ROW(dialog.draft.chooseCell.presets.iAllowAnyLib, "Draft/ChooseCell/Presets"),
    ROW(dialog.draft.chooseCell.presets.iAllowAnyCell, "Draft/ChooseCell/Presets"),
    ROW(dialog.draft.chooseCell.presets.iWildcardLevel, "Draft/ChooseCell/Presets"),
    ROW(dialog.draft.docking.iToggle, "Draft/Docking"),
    ROW(dialog.draft.docking.biShowMenu, "Draft/Docking"),
    ROW(dialog.draft.docking.biShowToolBox, "Draft/Docking"),
    ROW(dialog.draft.docking.biShowPreview, "Draft/Docking"),
    ROW(dialog.draft.docking.biShowListBox, "Draft/Docking"),
    ROW(dialog.draft.docking.biPromptShowAgain, "Draft/Docking", N(1)),
    ROW(dialog.draft.dropDown.iOptionsA, "Draft/Dropdown", Z, INDEXED),
    ROW(dialog.draft.dropDown.lastChoices.iOptionsA, "Draft/Dropdown", Z, INDEXED),
    ROW(dialog.draft.byRanges.iColour, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.iWeight, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.cLineStyleNameA, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.dTextWidth, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.dTextHeight, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.dTextWidthUORs, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.dTextHeightUORs, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.cellScalePtS, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.cTextWidthHintA, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.cTextHeightHintA, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.cCellScaleXHintA, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.cCellScaleYHintA, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.cCellScaleZHintA, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.cDimStyleNameA, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.cTextStyleNameA, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.cTextFontNameA, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.iShowActualSize, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.dCurrentScale, "Draft/ByRanges"),
    ROW(dialog.draft.byRanges.iScaleLock, "Draft/ByRanges"),
    ROW(dialog.draft.kts.iPoleId, "Draft/KTS"),
    ROW(dialog.draft.kts.iPoleColourId, "Draft/KTS"),
    ROW(dialog.draft.kts.iBracketId, "Draft/KTS"),
    ROW(dialog.draft.kts.iBracketColourId, "Draft/KTS"),
    ROW(dialog.draft.kts.iLuminaireId, "Draft/KTS"),
    ROW(dialog.draft.kts.iLuminaireColourId, "Draft/KTS"),
    ROW(dialog.draft.kts.iRemoveIDMode, "Draft/KTS"),
    ROW(dialog.draft.kts.iType, "Draft/KTS"),
    ROW(dialog.draft.kts.cDecSLDefFileA, RUNTIME),
    ROW(dialog.draft.kts.cDecSLValidFileA, RUNTIME),

    // ---- ImportDialog ----
    ROW(dialog.importDialog.cSeparatorA, "ImportDialog", T("{Comma}")),
    ROW(dialog.importDialog.iFieldTypesA, "ImportDialog"),
    ROW(dialog.importDialog.iColWidthsA, "ImportDialog"),
    ROW(dialog.importDialog.iColumnIndexA, "ImportDialog"),
    ROW(dialog.importDialog.cCommentSymbolsA, "ImportDialog", T("#")),
    ROW(dialog.importDialog.cWhereClauseA, "ImportDialog"),
    ROW(dialog.importDialog.dSkipLines, "ImportDialog"),
    ROW(dialog.importDialog.dNumColumns, "ImportDialog", N(8)),
    ROW(dialog.importDialog.dPreviewLines, "ImportDialog", N(30)),
    ROW(dialog.importDialog.cSkipCharsA, "ImportDialog"),
    ROW(dialog.importDialog.cTextQualifierA, "ImportDialog", T("\"")),
    ROW(dialog.importDialog.cDatabaseNameA, "ImportDialog"),
    ROW(dialog.importDialog.cTableNameA, "ImportDialog"),
    ROW(dialog.importDialog.iHaveSisterFile, "ImportDialog"),
    ROW(dialog.importDialog.cActiveFieldTypeA, "ImportDialog"),
    ROW(dialog.importDialog.wildcardLevel, "ImportDialog", N(3)),
    ROW(dialog.importDialog.cCharEncodingA, "ImportDialog", T("UTF-8")),
    ROW(dialog.importDialog.biGuessFeatureType, "ImportDialog", N(1)),
    ROW(dialog.importCSV.iLastWinWidth, "ImportDialog", Z, 0, "WindowWidth"),
    ROW(dialog.importCSV.iLastWinHeight, "ImportDialog", Z, 0, "WindowHeight"),
    ROW(dialog.importDialog.dgnlib.iDefaultFeatureType, "ImportDialog/Dgnlib", N(10)),
    ROW(dialog.importDialog.dgnlib.iDefaultFeatureName, "ImportDialog/Dgnlib", N(2)),
    ROW(dialog.importDialog.dgnlib.biImportLevels, "ImportDialog/Dgnlib", N(1), 0, "biLevels"),
    ROW(dialog.importDialog.dgnlib.biImportTextStyles, "ImportDialog/Dgnlib", N(1), 0, "biTextStyles"),
    ROW(dialog.importDialog.dgnlib.biImportDimensionStyles, "ImportDialog/Dgnlib", N(1), 0, "biDimensionStyles"),
    ROW(dialog.importDialog.dgnlib.biByLevelColour, "ImportDialog/Dgnlib", N(1)),
    ROW(dialog.importDialog.dgnlib.biByLevelStyle, "ImportDialog/Dgnlib", N(1)),
    ROW(dialog.importDialog.dgnlib.biByLevelWeight, "ImportDialog/Dgnlib", N(1)),
    ROW(dialog.importDialog.guessFeatureType.iLevelMatchOpt, "ImportDialog/GuessFeatureType", N(2)),
    ROW(dialog.importDialog.guessFeatureType.biCell, "ImportDialog/GuessFeatureType", N(1)),
    ROW(dialog.importDialog.guessFeatureType.biLinear, "ImportDialog/GuessFeatureType", N(1)),
    ROW(dialog.importDialog.guessFeatureType.biText, "ImportDialog/GuessFeatureType", N(1)),
    ROW(dialog.importDialog.guessFeatureType.biDim, "ImportDialog/GuessFeatureType", N(1)),
    ROW(dialog.importDialog.guessFeatureType.biHatch, "ImportDialog/GuessFeatureType"),
    ROW(dialog.importDialog.guessFeatureType.biNote, "ImportDialog/GuessFeatureType"),
    ROW(dialog.importDialog.guessFeatureType.bi3DObject, "ImportDialog/GuessFeatureType", N(1)),
    ROW(dialog.importDialog.guessFeatureType.biAnyType, "ImportDialog/GuessFeatureType"),
    ROW(dialog.importDialog.guessFeatureType.strings.cCellA, "ImportDialog/GuessFeatureType", T("Cell,Symbol")),
    ROW(dialog.importDialog.guessFeatureType.strings.cLinearA, "ImportDialog/GuessFeatureType",
        T("Line,Linear,Linework,Shape,Contour")),
    ROW(dialog.importDialog.guessFeatureType.strings.cTextA, "ImportDialog/GuessFeatureType",
        T("Text,Anno,Annotation")),
    ROW(dialog.importDialog.guessFeatureType.strings.cDimA, "ImportDialog/GuessFeatureType", T("Dimension")),
    ROW(dialog.importDialog.guessFeatureType.strings.cHatchA, "ImportDialog/GuessFeatureType", T("Hatch")),
    ROW(dialog.importDialog.guessFeatureType.strings.cNoteA, "ImportDialog/GuessFeatureType", T("Note,Leaders")),
    ROW(dialog.importDialog.guessFeatureType.strings.c3DObjectA, "ImportDialog/GuessFeatureType", T("3D,Solid")),
    ROW(dialog.importDialog.guessFeatureType.strings.cAnyTypeA, "ImportDialog/GuessFeatureType", T("Any")),
    ROW(dialog.importDialog.naming.iStripPrefixChars, "ImportDialog/nodeNaming"),
    ROW(dialog.importDialog.naming.iStripSuffixChars, "ImportDialog/nodeNaming"),
    ROW(dialog.importDialog.naming.cAddPrefixA, "ImportDialog/nodeNaming"),
    ROW(dialog.importDialog.naming.cAddSuffixA, "ImportDialog/nodeNaming"),
    ROW(dialog.importDialog.cFormatFileA, "ImportDialog", Z, 0, "FormatFile"),

    // ---- ExportDialog ----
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

    // ---- Fte ----
    ROW(dialog.fte.combos.iFontModel, "Fte/Combos"),
    ROW(dialog.fte.draft.iHide, "Fte/Draft"),
    ROW(dialog.fte.draft.iHiddenMode, "Fte/Draft"),
    ROW(dialog.fte.draft.iSeparateMenu, "Fte/Draft"),
    ROW(dialog.fte.sort.iSortMethod, "Fte/Sort"),
    ROW(dialog.fte.sort.iSelectedOnly, "Fte/Sort"),
    ROW(dialog.fte.cells.cModifyDateA, "Fte/Cells"),
    ROW(dialog.fte.cells.cDataFieldA, "Fte/Cells"),
    ROW(dialog.fte.props.iUserDataEntryType, "Fte/Props"),
    ROW(dialog.fte.props.cUserDataAsciiA, "Fte/Props"),
    ROW(dialog.fte.props.cUserDataHexA, "Fte/Props"),
    ROW(dialog.fte.text.dHeightUORs, "Fte/Text"),
    ROW(dialog.fte.text.dWidthUORs, "Fte/Text"),
    ROW(dialog.fte.dim.text.dHeightUORs, "Fte/Dim/Text"),
    ROW(dialog.fte.dim.text.dWidthUORs, "Fte/Dim/Text"),
    ROW(dialog.fte.iLastWinWidth, "Fte", N(360)),
    ROW(dialog.fte.iLastWinHeight, "Fte", N(243)),
    ROW(dialog.fte.iLastCellTabPage, "Fte"),
    ROW(dialog.fte.iLastLinearTabPage, "Fte"),
    ROW(dialog.fte.iLastShapeTabPage, "Fte"),
    ROW(dialog.fte.iLastHatchTabPage, "Fte"),
    ROW(dialog.fte.iLastTextTabPage, "Fte"),
    ROW(dialog.fte.iLastDimTabPage, "Fte"),
    ROW(dialog.fte.iLastLeaderTabPage, "Fte"),
    ROW(dialog.fte.iLastSolidTabPage, "Fte"),
    ROW(dialog.fte.iLastAllTypesTabPage, "Fte"),
    ROW(dialog.fte.stringFilter.cStringFilterA, "Fte/Filter"),
    ROW(dialog.fte.stringFilter.iFilterMode, "Fte/Filter", N(7)),
    ROW(dialog.fte.stringFilter.iFeatureTypes, "Fte/Filter", N(0), AFTER),
    ROW(dialog.fte.stringFilter.iRestoreLastString, "Fte/Filter", N(1)),
    ROW(dialog.fte.tags.cMatchValueSummaryA, "Fte/Tags"),
    ROW(dialog.fte.tags.cSetMatchValueA, "Fte/Tags"),
    ROW(dialog.fte.tags.cTemplateValueA, "Fte/Tags"),
    ROW(dialog.fte.tags.iDisplayed, "Fte/Tags"),
    ROW(dialog.fte.tags.iFormatType, "Fte/Tags"),
    ROW(dialog.fte.balloon.sListRowMode, "Fte/Balloon", N(2)),
    ROW(dialog.fte.iClipboardMode, RUNTIME),

    // ---- BatchProcess ----
    ROW(dialog.batchProcess.iLastTabPage, "BatchProcess"),
    ROW(dialog.batchProcess.biPreview, "BatchProcess"),
    ROW(dialog.batchProcess.commands.iSearchForAction, "BatchProcess/Commands", N(2)),
    ROW(dialog.batchProcess.commands.iSearchForMatch, "BatchProcess/Commands", N(0), AFTER),
    ROW(dialog.batchProcess.commands.cSearchFeatureNameA, "BatchProcess/Commands"),
    ROW(dialog.batchProcess.commands.iReplaceWithAction, "BatchProcess/Commands", N(7)),
    ROW(dialog.batchProcess.commands.iReplaceWithMatch, "BatchProcess/Commands", N(0), AFTER),
    ROW(dialog.batchProcess.commands.cReplaceFeatureNameA, "BatchProcess/Commands"),
    ROW(dialog.batchProcess.commands.cInputFileA, "BatchProcess/Commands"),
    ROW(dialog.batchProcess.commands.cOutputFileA, "BatchProcess/Commands"),
    ROW(dialog.batchProcess.commands.cCommandFileA, "BatchProcess/Commands"),
    ROW(dialog.batchProcess.commands.cOutputDirA, "BatchProcess/Commands"),
    ROW(dialog.batchProcess.commands.cKeyinA, "BatchProcess/Commands"),
    ROW(dialog.batchProcess.commands.iCommandType, "BatchProcess/Commands"),
    ROW(dialog.batchProcess.commands.iSubstitutions, "BatchProcess/Commands"),
    ROW(dialog.batchProcess.commands.iFileType, "BatchProcess/Commands"),
    ROW(dialog.batchProcess.commands.iWholeWordsOnly, "BatchProcess/Commands"),
    ROW(dialog.batchProcess.commands.iProcessReferenceFiles, "BatchProcess/Commands"),
    ROW(dialog.batchProcess.commands.substitutions.cSearchTextA, "BatchProcess/Commands/Substitutions"),
    ROW(dialog.batchProcess.commands.substitutions.cReplaceTextA, "BatchProcess/Commands/Substitutions"),
    ROW(dialog.batchProcess.commands.substitutions.iWildcards, "BatchProcess/Commands/Substitutions"),
    ROW(dialog.batchProcess.commands.substitutions.biFileChanged, "BatchProcess/Commands/Substitutions"),
    ROW(dialog.batchProcess.commands.substitutions.cSummaryA, "BatchProcess/Commands/Substitutions"),
    ROW(dialog.batchProcess.commands.substitutions.iTextCaseSensitive, "BatchProcess/Commands/Substitutions"),
    ROW(dialog.batchProcess.commands.substitutions.iEnabled, "BatchProcess/Commands/Substitutions"),
    ROW(dialog.batchProcess.conform.iDummy, "BatchProcess/Conform"),

    // ---- ChooseText, Histo ----
    ROW(dialog.chooseText.cTextA, "ChooseText"),
    ROW(dialog.chooseText.cPreviousUserEntriesP, "ChooseText"),
    ROW(dialog.histo.iXMajorInterval, "Histo"),
    ROW(dialog.histo.iXMinorInterval, "Histo"),
    ROW(dialog.histo.iYInterval, "Histo"),
    ROW(dialog.histo.iChartType, "Histo"),
    ROW(dialog.histo.cCreationDateA, "Histo"),
    ROW(dialog.histo.cModifyDateA, "Histo"),
    ROW(dialog.histo.cFirstElmCreateDateA, "Histo"),
    ROW(dialog.histo.cLastElmModifyDateA, "Histo"),
    ROW(dialog.histo.iTotalElmCount, "Histo"),
    ROW(dialog.histo.iTotalElmsInScanRange, "Histo"),
    ROW(dialog.histo.iXWinSize, "Histo"),
    ROW(dialog.histo.iYWinSize, "Histo"),
    ROW(dialog.histo.iShowWatermarks, "Histo", N(1)),
    ROW(dialog.histo.iShowScanPeriod, "Histo", N(1)),
    ROW(dialog.histo.cElmsNotWrittenA, "Histo"),
    ROW(dialog.histo.iAllModels, RUNTIME),
    ROW(dialog.histo.iIncludeReferences, RUNTIME),

    // ---- Prompts ----
    ROW(dialog.prompts.disabled.iOverwriteWatermarks, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iMultipleMarkers, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iMultipleWatermarks, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iOverwriteExistReport, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iBatchCommandPrompt, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iDifferingWMSettings, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iDifferingNestingLevel, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iDifferingFeatureTables, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iViewReportConformTo, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iViewReportDrop, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iViewReportDelete, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iDisplayConformingElms, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iGeoreferencedModels, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iCheckCellLevels, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iDebugCrash, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iMaxLoggableErrors, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iExceeded255Refs, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iExportMergeDictionaries, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iScanPeriodDefined, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iConnectDGNLIBPrompt, "Prompts/Disabled"),
    ROW(dialog.prompts.disabled.iCreateNewDisciplineConfig, "Prompts/Disabled"),
    ROW(dialog.prompts.enabled.iColourTableChanged, "Prompts/Enabled", N(1)),
    ROW(dialog.prompts.enabled.iLocalStyleDef, "Prompts/Enabled", N(1)),
    ROW(dialog.prompts.enabled.iDropCell, "Prompts/Enabled", N(1)),

    // ---- Ftm ----
    ROW(dialog.ftm.selected.cShortNameA, "Ftm/Selected"),
    ROW(dialog.ftm.selected.cDescrA, "Ftm/Selected"),
    ROW(dialog.ftm.selected.cCreatedA, "Ftm/Selected"),
    ROW(dialog.ftm.selected.cModifiedA, "Ftm/Selected"),
    ROW(dialog.ftm.selected.cCacheCreatedA, "Ftm/Selected"),
    ROW(dialog.ftm.selected.iNumFeatures, "Ftm/Selected"),
    ROW(dialog.ftm.selected.iMajorVersion, "Ftm/Selected"),
    ROW(dialog.ftm.selected.iMinorVersion, "Ftm/Selected"),
    ROW(dialog.ftm.selected.iIsVORNEX, "Ftm/Selected"),
    ROW(dialog.ftm.selected.cVersionA, "Ftm/Selected"),
    ROW(dialog.ftm.selected.cIsVORNEXA, "Ftm/Selected"),
    ROW(dialog.ftm.selected.biLocked, "Ftm/Selected"),
    ROW(dialog.ftm.selected.biModified, "Ftm/Selected"),
    ROW(dialog.ftm.selected.biSelected, "Ftm/Selected"),
    ROW(dialog.ftm.iNumTables, "Ftm"),
    ROW(dialog.ftm.iNumSelected, "Ftm"),
    ROW(dialog.ftm.cSelectedDictsA, "Ftm"),
    ROW(dialog.ftm.cDatabaseStringA, "Ftm"),
    ROW(dialog.ftm.cBrandedTablesStringA, "Ftm"),
    ROW(dialog.ftm.biAutoBrand, "Ftm"),
    ROW(dialog.ftm.iAutoIncrementRevision, "Ftm", N(1)),
    ROW(dialog.ftm.orderBy, "Ftm"),
    ROW(dialog.ftm.sync.cSourceDatabaseA, "Ftm/Sync"),
    ROW(dialog.ftm.sync.cDestDatabaseA, "Ftm/Sync"),
    ROW(dialog.admin.iLastTabPage, "Admin"),

    // ---- run time between the sections ----
    ROW(lastFocusedDialog, RUNTIME, Z, AFTER),
    ROW(cLoadedTablesP, RUNTIME, Z, AFTER),
    ROW(hEditorIcon1, RUNTIME),
    ROW(hEditorIcon2, RUNTIME),
    ROW(tableChoiceList, RUNTIME, Z, AFTER),
    ROW(toolTargetDialog, RUNTIME, Z, AFTER),
    ROW(pSelectorTitleA, RUNTIME, Z, AFTER),
    ROW(pSelectorResult, RUNTIME, Z, AFTER),
    ROW(pSelectorTypeMask, RUNTIME, Z, AFTER),
    ROW(pSelectorOption, RUNTIME, Z, AFTER),
    ROW(selectorStringFilter.cStringFilterA, RUNTIME),
    ROW(selectorStringFilter.iFilterMode, RUNTIME, N(7)),
    ROW(selectorStringFilter.iFeatureTypes, RUNTIME, N(0), AFTER),
    ROW(selectorStringFilter.iRestoreLastString, RUNTIME, N(1)),
    ROW(featureTableUndoCopy, RUNTIME, Z, AFTER),
    ROW(hDictLoadProgress, RUNTIME, Z, AFTER),
    ROW(hReportProgress, RUNTIME, Z, AFTER),
    ROW(modelStringList, RUNTIME, Z, AFTER),
    ROW(scanBorderDescription, RUNTIME),
    ROW(iJobUserKind, RUNTIME),
    EACH(customCommands, enabled, RUNTIME),
    EACH(customCommands, name, RUNTIME),
    EACH(customCommands, keyin, RUNTIME),
    EACH(customCommands, columnType, RUNTIME),
    EACH(customCommands, result, RUNTIME),
    EACH(customCommands, templates, RUNTIME),
    EACH(customCommands, message, RUNTIME),
    ROW(DesignFileList, RUNTIME, Z, AFTER),
    EACH(reportCacheMasks, dropped, RUNTIME, Z, AFTER),
    EACH(reportCacheMasks, conformed, RUNTIME, Z, AFTER),
    EACH(reportCacheMasks, deleted, RUNTIME, Z, AFTER),
    ROW(biSuspendTableLoad, RUNTIME),
    ROW(reportSelectorStringFilter.cStringFilterA, RUNTIME),
    ROW(reportSelectorStringFilter.iFilterMode, RUNTIME, N(7)),
    ROW(reportSelectorStringFilter.iFeatureTypes, RUNTIME),
    ROW(reportSelectorStringFilter.iRestoreLastString, RUNTIME, N(1)),
    ROW(substListModel, RUNTIME, Z, AFTER),
    ROW(watermarkFilePos, RUNTIME),
    ROW(watermarkModelRef, RUNTIME),
    ROW(hActiveDraftDialog, RUNTIME, Z, AFTER),
    ROW(cellPreviewImages, RUNTIME, Z, AFTER),
    ROW(iShowPreviews, RUNTIME, N(1)),
    ROW(biPreviewDocked, RUNTIME),
    ROW(cClientPathA, RUNTIME),
    ROW(cServerPathA, RUNTIME),
    ROW(iServerUpdateMode, RUNTIME, N(1)),
    ROW(updateSwitches, RUNTIME),
    ROW(sLastDictionaryPath, RUNTIME),
    ROW(sLastImportFile, RUNTIME),
    ROW(config.iLogFileDebugLevel, RUNTIME),
    ROW(config.sLogFileDir, RUNTIME),
    ROW(config.sLogFile, RUNTIME),
    ROW(config.iLogFileMaxSize, RUNTIME),
    ROW(generalLogFile, RUNTIME),
    ROW(iGeneralLogNesting, RUNTIME),
    ROW(batchErrorLogFile, RUNTIME),
    ROW(featureTableRoot, RUNTIME),
    ROW(cTaskId, RUNTIME),
    ROW(cProductName, RUNTIME, T("Trelvamond"), AFTER),
    ROW(locateElementTypes, RUNTIME),
    ROW(bWin8OrLater, RUNTIME),
    ROW(bWin10OrLater, RUNTIME),
    ROW(bWin11OrLater, RUNTIME),
    ROW(colourPalette, RUNTIME),
    ROW(cAppPath, RUNTIME),
    ROW(cAppDir, RUNTIME),
    ROW(bJobReportUser, RUNTIME),
    ROW(bJobCertifyUser, RUNTIME),
    ROW(bJobSigningUser, RUNTIME),
    ROW(ulLoginFlags, RUNTIME),
    ROW(errorFilePos, RUNTIME),
    ROW(errorElementId, RUNTIME),
    ROW(lastErrorElementId, RUNTIME),
    ROW(errorComponentOffset, RUNTIME),
    ROW(errorModelRef, RUNTIME),
    ROW(resumeFilePos, RUNTIME),
    ROW(errorHeaderFilePos, RUNTIME),
    ROW(matchCandidates, RUNTIME),
    ROW(matchListRefreshing, RUNTIME),
    ROW(ignoreListGroupId, RUNTIME),
    ROW(trackingTableName, RUNTIME),
    ROW(flashDialogId, RUNTIME),
    ROW(conformRunStarted, RUNTIME),
    ROW(conformFixApplied, RUNTIME),
    ROW(modelNameChecked, RUNTIME),
    ROW(fileNameChecked, RUNTIME),
    ROW(colourTableChecked, RUNTIME),
    ROW(signatureCellChecked, RUNTIME),
    ROW(titleBlockChecked, RUNTIME),
    ROW(borderSheetChecked, RUNTIME),
    ROW(scanBorderChecked, RUNTIME),
    ROW(outsideBorderChecked, RUNTIME),
    ROW(featureTableInfoList, RUNTIME),
    ROW(ftmTableList, RUNTIME),
    ROW(ftmManageTables, RUNTIME),
    ROW(ftmDialogTitle, RUNTIME),
    ROW(ftmTotalFeatures, RUNTIME),
    ROW(vornexMode, RUNTIME),
    ROW(reviewSuggestionsNotAgain, "Ftm"),
    ROW(confirmFeatureTables, "Ftm"),
    ROW(ftmEditMode, RUNTIME),
    ROW(ftmNewTableTree, RUNTIME),
    ROW(ftmUpdateBlocked, RUNTIME),
    ROW(ftmForceBrandedTables, RUNTIME),
    ROW(ftmForceLockedTables, RUNTIME),
    ROW(ftmOpenReadOnly, RUNTIME),
    ROW(cWorkspaceName, RUNTIME),
    ROW(cWorksetName, RUNTIME),
    // The drafting chain, cleared as a whole before a menu activates a feature.
    ROW(lastAddedFilePos, RUNTIME),
    ROW(lastAddedCellFilePos, RUNTIME),
    ROW(lastAddedLinearFilePos, RUNTIME),
    ROW(lastAddedTextFilePos, RUNTIME),
    ROW(lastModifiedFilePos, RUNTIME),
    ROW(lastModifiedCellFilePos, RUNTIME),
    ROW(lastModifiedLinearFilePos, RUNTIME),
    ROW(lastModifiedTextFilePos, RUNTIME),
    ROW(lastChangedModel, RUNTIME),
    ROW(iDraftFirstChainId, RUNTIME),
    ROW(iDraftNextChainId, RUNTIME),
    ROW(bDraftWait, RUNTIME),
    ROW(bDraftReset, RUNTIME),
};

#undef ROW
#undef EACH
#undef RECORD

// ---- writing a default --------------------------------------------------------

template <class V>
void put(void* address, V value)
{
    // Copying bytes works for an address of unknown type and alignment, where a store through a
    // cast pointer would break the aliasing rules. The size of V alone decides how many bytes are
    // written, so each caller has to cast to the member's exact width first. Passing the double
    // itself for a 2-byte member would overwrite the six bytes after it.
    std::memcpy(address, &value, sizeof(V));
}

// Writes one element; the caller steps through arrays. The address must come from
// settingsTable_address for the same row, since the kind decides how many bytes are written and
// nothing here can check the target. Whatever was in the element is replaced completely, which the
// resets rely on when they run over values in use.
void writeDefault(const SettingsField& row, void* address)
{
    const SettingDefault& v = row.value;
    switch (row.kind) {
    // The comparison turns any nonzero number into 1, so a flag never starts with another value. A
    // plain cast would make 0.5 into 0 and could not represent 256 in a byte.
    case SettingKind::Flag: put(address, static_cast<uint8_t>(v.number != 0.0)); break;
    // The cast drops a fraction and keeps the sign, so N(-1) arrives as -1. The number must lie
    // within the int32_t range, because C++ leaves the conversion of a double outside it
    // undefined. Enums of 4 bytes also arrive here.
    case SettingKind::Int: put(address, static_cast<int32_t>(v.number)); break;
    // Needs its own case because of large masks: 4294967295 is beyond int32_t but fits here
    // exactly and sets all 32 bits. A negative default is not allowed in such a row, as its
    // conversion from double is undefined.
    case SettingKind::Unsigned: put(address, static_cast<uint32_t>(v.number)); break;
    // Exactly two bytes are written, so a neighbouring member in the same 4-byte word keeps its
    // value. The default has to lie between -32768 and 32767.
    case SettingKind::Short: put(address, static_cast<int16_t>(v.number)); break;
    case SettingKind::Int64: put(address, static_cast<int64_t>(v.number)); break;
    // No conversion: a default such as N(50) is already the double 50.0 that the field needs.
    case SettingKind::Double: put(address, v.number); break;
    case SettingKind::Text: {
        char* text = static_cast<char*>(address);
        // Clearing the whole field first does two things: it supplies the terminator for the copy
        // below, and at a reset it removes the tail of a longer text. Without it, writing "ab"
        // over "abcdef" would leave "abcdef".
        std::memset(text, 0, row.capacity);
        // At most capacity - 1 bytes are copied, so the last byte stays the zero from the memset.
        // "Untitled" has 8 characters: a field of capacity 9 or more takes it whole, and one of
        // capacity 6 would get "Untit". A row without a text keeps the empty field.
        if (v.text)
            std::memcpy(text, v.text, std::min(std::strlen(v.text), row.capacity - 1));
        break;
    }
    case SettingKind::WideText: {
        TChar* text = static_cast<TChar*>(address);
        // The capacity of a wide text is in characters, so it is scaled to bytes. With a 2-byte
        // TChar, a field of 256 characters needs 512 bytes cleared; clearing 256 would leave the
        // second half of an old text in place.
        std::memset(text, 0, row.capacity * sizeof(TChar));
        if (v.text)
            // The setting's field has its fixed capacity: a longer start
            // value is cut at a whole character.
            tlConv_fromNarrowN(text, row.capacity, v.text);
        break;
    }
    // A point starts at the origin whatever the row's default says, because a SettingDefault has
    // room for one number only. A point that needs another start value has to be set by other code
    // after the defaults.
    case SettingKind::Point: put(address, DPoint3d{}); break;
    case SettingKind::Point2d: put(address, Point2d{}); break;
    // Heap texts and handles are owned elsewhere; their start value is null.
    case SettingKind::TextList:
    // Only the pointer in the record is overwritten; what it pointed to is not released here. For
    // a row marked AFTER this means that an object still needed, or still to be freed, at the time
    // of a reset must also be known to its owner by another pointer.
    case SettingKind::Pointer: put(address, static_cast<void*>(nullptr)); break;
    }
}

// Says whether the row's start value differs from what a zeroed record already holds. N(0), Z and
// an omitted default all count as having none. A text counts only when it has at least one
// character; the pointer is tested before its first character is read.
bool hasDefault(const SettingsField& row) { return row.value.number != 0.0 || (row.value.text && row.value.text[0]); }

// Every row with a default (the record is zero before), or every row
// marked to be reset after the settings file is read.
void writeDefaults(bool resets)
{
    // Both uses walk the table in order, and a row's default does not depend on another row's
    // value, so the order of the rows has no effect on the result.
    for (const SettingsField& row : kRows) {
        // The two modes select rows by different tests. HideUnusedFeatures, with N(0) and AFTER,
        // is skipped at the start because zero is already there, but is written at a reset because
        // its value may have changed since. iTrelvamondToolbox, with N(1) and no mark, is written
        // at the start only. dialog.feature.iMoveDirection, with N(-1) and AFTER, is written both
        // times. Testing hasDefault in the reset mode as well would leave stale values in the rows
        // that reset to zero.
        if (resets ? !(row.marks & SETTING_AFTER_READ) : !hasDefault(row))
            continue;
        // The same default goes into each element of an array or into the member of each record.
        // The iWinWidth row of dialog.draft.dialog, for example, puts 180 into each of the
        // records. A table row cannot give single elements different start values.
        for (int i = 0; i < row.count; ++i)
            writeDefault(row, settingsTable_address(row, i));
    }
}

// ---- registration ---------------------------------------------------------------

constexpr const char* kRootType = "DICTIONARY_SETTINGS";

// Translates the table's kinds to those of the expression evaluator. Several kinds share one
// published kind, so the translation cannot be reversed. The switch has no default label, which
// lets the compiler warn when a new SettingKind has no case here.
int publishedKind(SettingKind kind)
{
    switch (kind) {
    // A flag is one byte wide, so it is published as a one-byte value. Publishing it as an integer
    // would make an expression read or write the three bytes that follow it as well.
    case SettingKind::Flag: return PUBKIND_Char;
    case SettingKind::Int: return PUBKIND_Int32;
    case SettingKind::Unsigned: return PUBKIND_UInt32;
    case SettingKind::Short: return PUBKIND_Int16;
    case SettingKind::Int64: return PUBKIND_Int64;
    case SettingKind::Double: return PUBKIND_Double;
    case SettingKind::Text: return PUBKIND_NarrowText;
    case SettingKind::WideText: return PUBKIND_WideText;
    case SettingKind::Point:
    // The kind alone is not enough for a point: settingsTable_register also passes the name of the
    // struct type, which defineSharedTypes must have defined before.
    case SettingKind::Point2d: return PUBKIND_Struct;
    case SettingKind::TextList:
    // A text list is published as a bare pointer, not as a text, because the field holds an
    // address and has no capacity that could be given for the characters.
    case SettingKind::Pointer: return PUBKIND_Pointer;
    }
    // Reached only by a value outside the enumerators handled above. It keeps the function from
    // running off its end without a result, which would be undefined behaviour.
    return PUBKIND_Pointer;
}

// A section of the record as the registry sees it: the byte range its
// registered fields cover (within the record), and for the record type of
// an array of records the number of records and their size.
struct Section
{
    // Starts at the largest possible value so that the first row's offset always replaces it in
    // the std::min of collectSections. With 0 here, each section would seem to begin at the start
    // of the record.
    size_t start = std::numeric_limits<size_t>::max();
    size_t end = 0;
    // Also tells the two sorts of section apart: 0 is a plain nested struct, any other number an
    // array of records. collectSections and settingsTable_register both test it this way.
    int count = 0;
    // Meaningful only when count is not 0; a plain section leaves it at 0 and gets its size from
    // end - start.
    size_t stride = 0;
    // The key of the enclosing section in the map. It is empty for a section directly below the
    // record, and the record's own entry has the empty key, so looking up the parent works the
    // same at each level.
    std::string parent;
    std::string name;  // the component below the parent ("dialog", "conform", "dialog" of "draft")
};

// The record's sections ("" the record itself, "dialog", "dialog.draft.dialog[]", ...) found
// from the rows' paths.
std::map<std::string, Section> collectSections()
{
    // A std::map is needed for more than the sorted order: inserting a key does not move existing
    // entries, so references to sections stay valid while the loop below adds new ones. Sorting
    // also puts a section before those nested in it, since "dialog" comes before "dialog.conform".
    std::map<std::string, Section> sections;
    Section& root = sections[""];
    // The record's own section is fixed to the complete struct instead of being gathered from the
    // rows. Its start of 0 makes the offsets of top-level members and sections equal to their
    // offsets in gSettings, and its end covers members that have no row.
    root.start = 0;
    root.end = sizeof(DICTIONARY_SETTINGS);
    for (const SettingsField& row : kRows) {
        std::string_view path = row.path;
        // The brackets are put into the path by EACH only, so finding them separates a row whose
        // count is a number of records from one whose count is the length of a plain array such as
        // iColWidthsA. The two need different arithmetic below.
        size_t recordsAt = path.find("[]");
        // The size of one element in bytes. Only wide texts need the factor, because for the other
        // kinds the capacity is already in bytes.
        size_t elementBytes = row.capacity * (row.kind == SettingKind::WideText ? sizeof(TChar) : 1);
        size_t dot = path.find('.');
        std::string parent;
        // Takes the path apart from the left, one dot at a time. "dialog.conform.period.iMode1"
        // yields the prefixes "dialog", "dialog.conform" and "dialog.conform.period"; the part
        // after the last dot is the field and never becomes a section. A path without a dot, such
        // as "User", skips the loop, as the record's own section is already complete.
        while (dot != std::string_view::npos) {
            std::string prefix(path.substr(0, dot));
            // Creates the section the first time one of its members is met and finds it again for
            // later rows, so the rows of one section need not stand together in the table.
            Section& s = sections[prefix];
            s.parent = parent;
            // Skips the parent and the dot after it: for the prefix "dialog.conform" with the
            // parent "dialog" the name starts at 7 and is "conform". At the top level there is no
            // dot to skip, hence the 0.
            size_t nameStart = parent.empty() ? 0 : parent.size() + 1;
            s.name = prefix.substr(nameStart);
            // A member of an array of records counts with its first record here.
            size_t last = recordsAt == std::string_view::npos ? (row.count - 1) * row.stride : 0;
            // A section begins at its first registered member, which need not be the first member
            // of the struct. This does no harm as long as the offsets of its fields and its own
            // offset in the parent are both taken from this start, as settingsTable_register does.
            s.start = std::min(s.start, row.offset);
            // The end is one past the last byte of the row's last element. An int32_t[8] at offset
            // 100 has its last element 28 bytes further on, so the section reaches at least to 100
            // + 28 + 4 = 132. The row counts for each of its enclosing sections, so a parent
            // always covers its children.
            s.end = std::max(s.end, row.offset + last + elementBytes);
            // Only the prefix that ends in the brackets is the record type. For
            // "dialog.draft.dialog[].iMenuBar" the prefixes "dialog" and "dialog.draft" stay plain
            // sections with count 0.
            if (prefix.ends_with("[]")) {
                // Each row of the same array brings the same count and stride, since EACH derives
                // both from the array itself, so writing them again for each row changes nothing.
                s.count = row.count;
                s.stride = row.stride;
                // Cuts the two bracket characters from the published name, so "dialog[]" becomes
                // the struct field "dialog" of its parent. The map key keeps them, and
                // settingsTable_register relies on that to recognize members of records.
                s.name.resize(s.name.size() - 2);
            }
            // The next, longer prefix is nested in this one. Both lines have to run after the
            // section is filled in, because parent still names the enclosing section until then.
            parent = prefix;
            dot = path.find('.', dot + 1);
        }
    }
    // A section that holds an array of records spans all of them.
    for (auto& [key, s] : sections) {
        // This second pass has to wait until the rows are all done: the start of an array section
        // is final only when the smallest offset among its members is known.
        if (s.count == 0)
            continue;
        // The members that have rows may end before the record does, for instance when the record
        // closes with padding or with a member that is not in the table. Reaching at least one
        // stride from the start makes the section no shorter than one record.
        s.end = std::max(s.end, s.start + s.stride);
        // The loop over the rows counted only record 0, so the enclosing sections are stretched
        // here to the end of the last record. With a start of 1000 and five records of 200 bytes
        // they reach at least to 2000. For "dialog.draft.dialog[]" this concerns "dialog.draft"
        // and then "dialog"; the walk stops at the empty key, as the record itself already spans
        // everything. The lookups find existing keys, so the map does not grow while it is being
        // iterated.
        for (std::string up = s.parent; !up.empty(); up = sections[up].parent)
            sections[up].end = std::max(sections[up].end, s.start + s.count * s.stride);
    }
    return sections;
}

// Prefixing each section with the root type keeps type names unique even where field names repeat:
// "dialog" and "dialog.draft.dialog[]" become "DICTIONARY_SETTINGS.dialog" and
// "DICTIONARY_SETTINGS.dialog.draft.dialog[]". Defining a type and referring to it both go through
// here, so the spelling cannot differ between the two.
std::string typeName(const std::string& section)
{
    return section.empty() ? std::string(kRootType) : std::string(kRootType) + "." + section;
}

// Points are reached through their members.
bool defineSharedTypes()
{
    // Local to the function because it only carries the arguments of the calls below; type must
    // match one of the two names defined there.
    struct Member
    {
        const char* type;
        const char* name;
        int kind;
        size_t offset;
    };
    // The offsets come from offsetof, so they follow the real layout of the host's point structs,
    // padding included, and do not assume packed coordinates. The kinds are written by hand and
    // have to agree with the coordinate types: doubles in DPoint3d, 32-bit integers in Point2d.
    static constexpr Member kMembers[] = {
        {"DPoint3d", "x", PUBKIND_Double, offsetof(DPoint3d, x)},
        {"DPoint3d", "y", PUBKIND_Double, offsetof(DPoint3d, y)},
        {"DPoint3d", "z", PUBKIND_Double, offsetof(DPoint3d, z)},
        {"Point2d", "x", PUBKIND_Int32, offsetof(Point2d, x)},
        {"Point2d", "y", PUBKIND_Int32, offsetof(Point2d, y)},
    };
    // The types must exist before members can be added to them. The && stops at a failure, so when
    // DPoint3d cannot be defined, Point2d is not tried either.
    bool ok = mdlCExpression_typeDefine("DPoint3d", sizeof(DPoint3d)) == SUCCESS &&
              mdlCExpression_typeDefine("Point2d", sizeof(Point2d)) == SUCCESS;
    // The call stands to the left of && ok so that it is made even after an earlier failure; with
    // the order reversed, the first failure would skip the remaining members. The zeros and the
    // null mean no text capacity, no struct type and no array, in the same argument order as in
    // settingsTable_register.
    for (const Member& m : kMembers)
        ok = mdlCExpression_typeAddField(m.type, m.name, m.kind, m.offset, 0, nullptr, 0) == SUCCESS && ok;
    return ok;
}
}  // namespace

// The span refers to the table itself and copies nothing. It stays valid for as long as the module
// is loaded, and so do pointers to its rows.
std::span<const SettingsField> settingsTable_rows() { return kRows; }

// Looks a row up by the exact path in the table, for example "dialog.conform.bZoom". A member of
// an array of records is asked for with empty brackets, as in "dialog.draft.dialog[].iMenuBar"; an
// index inside them finds nothing, since the record is chosen later in settingsTable_address. The
// comparison is case-sensitive, and it has to be: ConfirmFeatureTables and confirmFeatureTables
// are two different rows.
const SettingsField* settingsTable_find(const char* path)
{
    // strcmp must not be given a null pointer, so a missing path is answered like an unknown one.
    if (!path)
        return nullptr;
    // A linear search with a string comparison per row, and the table has several hundred rows.
    // Code that needs a row often should keep the returned pointer, which does not change.
    for (const SettingsField& row : kRows)
        if (std::strcmp(row.path, path) == 0)
            return &row;
    // An unknown path is not logged or reported in another way, so the caller has to test for null
    // before it uses the row.
    return nullptr;
}

// Gives the place of one element in the live gSettings, not in a copy, so a write through the
// pointer takes effect at once. The caller has to treat it as the type that row.kind stands for
// and stay within row.capacity.
void* settingsTable_address(const SettingsField& row, int index)
{
    // The arithmetic is done in bytes, hence the cast to char*. With an offset of 4000 and a
    // stride of 200, index 2 gives 4400. The index is not checked: it must be at least 0 and less
    // than row.count, otherwise the result points at another member or outside the record.
    return reinterpret_cast<char*>(&gSettings) + row.offset + static_cast<size_t>(index) * row.stride;
}

// The returned text belongs to the table and must not be freed or changed. It carries no index, so
// for an array row the elements share this one name and the caller has to tell them apart.
const char* settingsTable_attributeName(const SettingsField& row)
{
    // An explicit name wins. It is used where the stored name differs from the member's:
    // dialog.report.cWindowTitleA is stored as "WindowTitle", which the path alone could not
    // yield.
    if (row.attribute)
        return row.attribute;
    // The last part of the path is the member's own name: "dialog.conform.bZoom" gives "bZoom" and
    // "dialog.draft.dialog[].iMenuBar" gives "iMenuBar". A path without a dot, such as "User", is
    // already the name.
    const char* dot = std::strrchr(row.path, '.');
    return dot ? dot + 1 : row.path;
}

// Has to run on a zeroed record and before the settings file is read. Rows that start as zero are
// skipped, so calling it on a used record does not bring those back to zero, and calling it after
// the read would replace stored values by the nonzero defaults.
void settingsTable_applyDefaults() { writeDefaults(false); }

// Has to run after the settings file is read, so that marked rows lose what the file gave them.
// Unlike the start defaults it also writes zeros, empty texts and null pointers, so it does not
// depend on the state of the record and can be repeated.
void settingsTable_applyResets() { writeDefaults(true); }

// Describes the record to the expression evaluator in three steps: the types, then the sections as
// struct fields of their parents, then the single fields. The order matters because a field refers
// to its struct type by name. A failure is remembered but does not stop the work, so as much as
// possible is registered even when the result is an error.
int settingsTable_register()
{
    bool ok = defineSharedTypes();
    // Kept non-const because the loops below look sections up with [], which a const map does not
    // offer. The keys they ask for all exist, since they come from the same rows.
    std::map<std::string, Section> sections = collectSections();
    for (const auto& [key, s] : sections) {
        // The three sorts of type differ in size. The root is the complete record. An array
        // section describes one record, so its size is the stride and not the range of the array.
        // A plain section is as long as the range its registered members cover: one from 5200 to
        // 5900 gets the size 700.
        size_t size = key.empty() ? sizeof(DICTIONARY_SETTINGS) : (s.count ? s.stride : s.end - s.start);
        // All types are defined in this loop before the next one adds any field, so a parent can
        // refer to a child whatever order the map visits them in. The call is made before ok is
        // tested, so one failure does not skip the rest.
        ok = mdlCExpression_typeDefine(typeName(key).c_str(), size) == SUCCESS && ok;
    }
    // Sections as struct fields of their parents.
    for (const auto& [key, s] : sections) {
        // The record has no parent. Its parent key is empty, which is its own key, so without this
        // test the root type would be added as a field of itself.
        if (key.empty())
            continue;
        // Section starts are counted from the beginning of the record, while the evaluator needs
        // the distance within the parent. If "dialog" starts at 5000 and "dialog.conform" at 5200,
        // the offset is 200. It cannot become negative, because each row lowers the start of all
        // the sections around it.
        size_t offset = s.start - sections[s.parent].start;
        // The last argument is the number of records, or 0 for a plain struct. It makes "dialog"
        // below "dialog.draft" an array of the type that was defined with the size of one record.
        ok = mdlCExpression_typeAddField(typeName(s.parent).c_str(), s.name.c_str(), PUBKIND_Struct, offset, 0,
                                         typeName(key).c_str(), s.count) == SUCCESS &&
             ok;
    }
    // The fields.
    for (const SettingsField& row : kRows) {
        std::string_view path = row.path;
        // Splits at the last dot, since the registry wants the enclosing type and the bare field
        // name. "dialog.conform.bZoom" becomes "dialog.conform" and "bZoom"; "User" has no dot and
        // gets the empty parent, which is the record itself.
        size_t dot = path.rfind('.');
        std::string parent(dot == std::string_view::npos ? std::string_view() : path.substr(0, dot));
        std::string leaf(dot == std::string_view::npos ? path : path.substr(dot + 1));
        // The parent keeps its brackets, so this picks out the rows made by EACH, whose count and
        // stride describe the array around the field and not the field.
        bool inRecord = parent.ends_with("[]");
        // The row's offset refers to record 0, and so does the start of an array section, so the
        // difference is the place within one record and holds for the others too. For the
        // remaining rows it is the place within the nested struct.
        size_t offset = row.offset - sections[parent].start;
        int kind = publishedKind(row.kind);
        // The names must be spelled exactly as in defineSharedTypes, which runs first. The other
        // kinds pass null because they are complete without a struct type.
        const char* structType = row.kind == SettingKind::Point     ? "DPoint3d"
                                 : row.kind == SettingKind::Point2d ? "Point2d"
                                                                    : nullptr;
        // Only texts pass their capacity, in characters and with the terminator. For the other
        // kinds the published kind already fixes the size, so they pass 0.
        bool text = row.kind == SettingKind::Text || row.kind == SettingKind::WideText;
        // A member of a record is published as a single value: its row.count is the number of
        // records, which the struct field of the parent has already declared. Passing it again
        // would describe an array within each record. A count of 1 becomes 0, the sign for no
        // array; a plain array passes its length, so an int32_t[3][4] is published as 12 elements
        // in one dimension.
        int arrayCount = (inRecord || row.count == 1) ? 0 : row.count;
        ok = mdlCExpression_typeAddField(typeName(parent).c_str(), leaf.c_str(), kind, offset, text ? row.capacity : 0,
                                         structType, arrayCount) == SUCCESS &&
             ok;
    }
    // One failed call is enough for the error, and nothing that was registered before or after it
    // is taken back. The caller learns that the description is incomplete, but not which type or
    // field is missing.
    return ok ? 0 : TLLIB_ERROR;
}
