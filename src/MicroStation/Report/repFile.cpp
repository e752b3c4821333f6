// repFile: report job files and key-in files.
#include "repFile.h"

#include <cstdio>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "errorMsg.h"
#include "featureTable.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlInput.h"
#include "mdlStringList.h"
#include "reportDialog.h"
#include "reportFile.h"
#include "reportNames.h"
#include "reportsTable.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlMisc.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "tlTextFile.h"
#include "usersTypes.h"

namespace {

using Text = std::u16string;

constexpr const TChar* kBanner = u"Trelvamond : Version 8.01.77 DerazOvuri   (English)";
// Longest part of a job file line that is interpreted. The value of a DGN line is exempt, because
// readJobLine takes it from the uncut text.
constexpr int kMaxLine = 511;

// Module state that outlives a single call: opening a job fills it, the later steps of the same
// opening read it, and writeSettings takes the feature table list from it when a job is saved.
struct State
{
    // Filled line by line by applyJobLine; the standard, the feature source and the tables named
    // here take effect only after the whole file has been read.
    RepFileJobState job;
    // Narrow path of the job chosen last, set once a path has been accepted and before the file is
    // opened.
    std::string lastJob;
};
// Holds the one instance as a function-local static, so it is built on first use and does not
// depend on the order in which other globals are initialised. The reference stays valid until the
// program ends.
State& state()
{
    static State s;
    return s;
}

// Shorthand for the live report settings. It returns a reference, so assignments through it change
// gSettings directly.
REPORT_DIALOG_SETTINGS& report() { return gSettings.dialog.report; }

// ---- text helpers -------------------------------------------------------------------

// Copies the text into a narrow field of the settings. The fields have a
// fixed size: a longer value is cut, at a whole character.
template <size_t N>
void setField(char (&field)[N], const Text& value)
{
    (void)tlConv_toNarrowN(field, N, value.c_str());
}

// Strips from both ends the characters contained in set and leaves those inside the text alone.
// With blank and tab as the set, "  a b " becomes "a b".
Text trim(const Text& text, const Text& set)
{
    size_t first = text.find_first_not_of(set);
    // Text made up wholly of set characters ends here, so the search from the end below is sure to
    // find something.
    if (first == Text::npos)
        return {};
    return text.substr(first, text.find_last_not_of(set) - first + 1);
}

bool sameText(const Text& a, const TChar* b) { return tlTChar_strcmpi(a.c_str(), b) == 0; }

// Compares the extension without regard to case; callers pass it without a dot, as in "repjob".
// The buffer starts zeroed, so it holds valid, empty text before the parser writes to it.
bool hasExtension(const char* path, const TChar* extension)
{
    TChar found[256] = {};
    tlFile_parseName(tlConv_fromNarrow(path).c_str(), nullptr, nullptr, nullptr, found);
    return tlTChar_strcmpi(found, extension) == 0;
}

// The first token of a path argument: blanks and tabs around it removed,
// double quotes grouping a path with blanks, at most 255 characters.
std::string firstToken(const char* path)
{
    // A null argument is turned into empty text first, since a std::string must not be built from
    // a null pointer. Null, empty and all-blank arguments thus give the same empty token, which
    // the callers test for.
    std::string text = path ? path : "";
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return {};
    std::string token;
    if (text[start] == '"') {
        // The search starts after the opening quote. For "C:\my jobs\a.repjob" in quotes followed
        // by more words, the token is the path between the quotes. When the closing quote is
        // missing, the rest of the argument is taken.
        size_t end = text.find('"', start + 1);
        token = text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    } else {
        // When no blank follows, find_first_of gives npos; npos minus start is still larger than
        // what remains, and substr limits the count to the end of the text. The token then runs to
        // the end.
        token = text.substr(start, text.find_first_of(" \t", start) - start);
    }
    return tlConv_cutNarrowAt(token, 255);  // a path field of 255 bytes: whole characters
}

// True only when graphics mode is on and the run is not marked non-graphical. The steps after
// reading use it to choose between asking the user and going ahead with a log entry.
bool graphics() { return gSettings.bGraphicsMode != 0 && !gSettings.iNonGraphical; }

// ---- the reader's context -----------------------------------------------------------

struct ReadContext
{
    // May stay null when the dialog offers no list in graphics mode; the DGN and REF handlers
    // check for that.
    StringList* list = nullptr;
    // Row of the design that following REF lines belong to; -1 means no design has been added yet,
    // and a REF line is then skipped with a warning.
    int lastMaster = -1;
    // Running count of the references under the current design. reportFile_insertRefFile receives
    // its address, and addDesignLine sets it back to 0 for each newly added design.
    int refCount = 0;
    // Counts each line read, comments and blank lines included, so the number in an error message
    // matches the line in a text editor.
    int lineNumber = 0;
    // Collects problems during reading so that they appear in one message afterwards instead of
    // interrupting the loop.
    Text jobErrors;
    TChar* missingRefs = nullptr;  // heap text of tlStringDynamic, shown once after reading
};

// ---- typed options ------------------------------------------------------------------

struct IntOption
{
    // Name as it stands to the left of the equals sign in a job file; it is matched without case.
    const TChar* key;
    // Points into the live settings, so a write through it takes effect at once.
    int32_t* field;
};

// Ties a column's key suffix to a member of its settings structure. As it is a pointer to member
// and not an address, one constant table serves both findColumn, which needs a writable field, and
// writeColumns, which reads a const structure.
template <typename Columns>
struct ColumnName
{
    const TChar* name;
    int32_t Columns::*field;
};

// Suffixes that follow "Output_Design_" in a job file. Reader and writer share the table, so a row
// added here is both understood and written, in this order. Changing a name makes existing job
// files lose that setting, because a key that matches nothing is passed over.
const ColumnName<REPORT_DESIGN_COLUMNS> kDesignColumns[] = {
    {u"MSLevel", &REPORT_DESIGN_COLUMNS::iMSLevel},
    {u"MasterUnits", &REPORT_DESIGN_COLUMNS::iMasterUnits},
    {u"SubUnits", &REPORT_DESIGN_COLUMNS::iSubUnits},
    {u"MasterUnitsLabel", &REPORT_DESIGN_COLUMNS::iMasterUnitsLabel},
    {u"SubUnitsLabel", &REPORT_DESIGN_COLUMNS::iSubUnitsLabel},
    {u"GlobalOrg", &REPORT_DESIGN_COLUMNS::iGlobalOrg},
    {u"RefScale", &REPORT_DESIGN_COLUMNS::iRefScale},
    {u"DgnScale", &REPORT_DESIGN_COLUMNS::iDgnScale},
    {u"ActiveDiscipline", &REPORT_DESIGN_COLUMNS::iActiveDiscipline},
    {u"ActiveFeatureTables", &REPORT_DESIGN_COLUMNS::iActiveFeatureTables},
    {u"BrandedDiscipline", &REPORT_DESIGN_COLUMNS::iBrandedDiscipline},
    {u"BrandedFeatureTables", &REPORT_DESIGN_COLUMNS::iBrandedFeatureTables},
    {u"NumElmsPassed", &REPORT_DESIGN_COLUMNS::iNumElmsPassed},
    {u"NumElmsFailed", &REPORT_DESIGN_COLUMNS::iNumElmsFailed},
    {u"MissingRefFiles", &REPORT_DESIGN_COLUMNS::iMissingRefFiles},
    {u"ValidFileName", &REPORT_DESIGN_COLUMNS::iValidFileName},
    {u"ValidModelName", &REPORT_DESIGN_COLUMNS::iValidModelName},
    {u"NumDesignModels", &REPORT_DESIGN_COLUMNS::iNumDesignModels},
    {u"NumSheetModels", &REPORT_DESIGN_COLUMNS::iNumSheetModels},
    {u"CorrectBorder", &REPORT_DESIGN_COLUMNS::iCorrectBorder},
    {u"NothingOutsideBorder", &REPORT_DESIGN_COLUMNS::iNothingOutsideBorder},
    {u"ValidColourTable", &REPORT_DESIGN_COLUMNS::iValidColourTable},
};

// Suffixes that follow "Output_Summary_Error_". The two GroupBy keys with the same prefix are not
// columns and are handled by name in intField and repFile_setDoubleOption.
const ColumnName<REPORT_ERROR_SUMMARY> kErrorSummaryColumns[] = {
    {u"FeatureType", &REPORT_ERROR_SUMMARY::iFeatureType},
    {u"ElementType", &REPORT_ERROR_SUMMARY::iElementType},
    {u"ElementLevel", &REPORT_ERROR_SUMMARY::iElementLevel},
    {u"TextSize", &REPORT_ERROR_SUMMARY::iTextSize},
    {u"CellName", &REPORT_ERROR_SUMMARY::iCellName},
    {u"TextHeight", &REPORT_ERROR_SUMMARY::iTextHeight},
    {u"TextFont", &REPORT_ERROR_SUMMARY::iTextFont},
    {u"TextStyle", &REPORT_ERROR_SUMMARY::iTextStyle},
    {u"DimStyle", &REPORT_ERROR_SUMMARY::iDimStyle},
    {u"DimScale", &REPORT_ERROR_SUMMARY::iDimScale},
    {u"LineStyle", &REPORT_ERROR_SUMMARY::iLineStyle},
    {u"LineColour", &REPORT_ERROR_SUMMARY::iLineColour},
    {u"LineWeight", &REPORT_ERROR_SUMMARY::iLineWeight},
    {u"SymbologyDescription", &REPORT_ERROR_SUMMARY::iSymbologyDescription},
    {u"FullDescription", &REPORT_ERROR_SUMMARY::iFullDescription},
    {u"PartialDescription", &REPORT_ERROR_SUMMARY::iPartialDescription},
    {u"ComponentCount", &REPORT_ERROR_SUMMARY::iComponentCount},
};

// Suffixes that follow "Output_Summary_Feature_". Many names also occur in the error tables; the
// prefix keeps them apart, so Output_Summary_Feature_CellName and Output_Summary_Error_CellName
// set different fields.
const ColumnName<REPORT_FEATURE_SUMMARY> kFeatureSummaryColumns[] = {
    {u"FeatureName", &REPORT_FEATURE_SUMMARY::iFeatureName},
    {u"FeatureDescr", &REPORT_FEATURE_SUMMARY::iFeatureDescr},
    {u"FeatureType", &REPORT_FEATURE_SUMMARY::iFeatureType},
    {u"ElementType", &REPORT_FEATURE_SUMMARY::iElementType},
    {u"ElementLevel", &REPORT_FEATURE_SUMMARY::iElementLevel},
    {u"TextSize", &REPORT_FEATURE_SUMMARY::iTextSize},
    {u"CellName", &REPORT_FEATURE_SUMMARY::iCellName},
    {u"TextHeight", &REPORT_FEATURE_SUMMARY::iTextHeight},
    {u"TextFont", &REPORT_FEATURE_SUMMARY::iTextFont},
    {u"TextStyle", &REPORT_FEATURE_SUMMARY::iTextStyle},
    {u"DimStyle", &REPORT_FEATURE_SUMMARY::iDimStyle},
    {u"DimScale", &REPORT_FEATURE_SUMMARY::iDimScale},
    {u"LineStyle", &REPORT_FEATURE_SUMMARY::iLineStyle},
    {u"LineColour", &REPORT_FEATURE_SUMMARY::iLineColour},
    {u"LineWeight", &REPORT_FEATURE_SUMMARY::iLineWeight},
    {u"SymbologyDescription", &REPORT_FEATURE_SUMMARY::iSymbologyDescription},
    {u"FullDescription", &REPORT_FEATURE_SUMMARY::iFullDescription},
    {u"PartialDescription", &REPORT_FEATURE_SUMMARY::iPartialDescription},
    {u"FullPath", &REPORT_FEATURE_SUMMARY::iFullPath},
    {u"ComponentCount", &REPORT_FEATURE_SUMMARY::iComponentCount},
};

// Suffixes that follow "Output_Detail_Error_". Coordinates, file position and element ID occur in
// this family alone, since the summary tables have no such columns.
const ColumnName<REPORT_ERROR_DETAIL> kDetailColumns[] = {
    {u"FeatureType", &REPORT_ERROR_DETAIL::iFeatureType},
    {u"ElementType", &REPORT_ERROR_DETAIL::iElementType},
    {u"ElementLevel", &REPORT_ERROR_DETAIL::iElementLevel},
    {u"LineColour", &REPORT_ERROR_DETAIL::iLineColour},
    {u"LineWeight", &REPORT_ERROR_DETAIL::iLineWeight},
    {u"LineStyle", &REPORT_ERROR_DETAIL::iLineStyle},
    {u"TextSize", &REPORT_ERROR_DETAIL::iTextSize},
    {u"CellName", &REPORT_ERROR_DETAIL::iCellName},
    {u"TextStyle", &REPORT_ERROR_DETAIL::iTextStyle},
    {u"DimStyle", &REPORT_ERROR_DETAIL::iDimStyle},
    {u"DimScale", &REPORT_ERROR_DETAIL::iDimScale},
    {u"TextHeight", &REPORT_ERROR_DETAIL::iTextHeight},
    {u"TextFont", &REPORT_ERROR_DETAIL::iTextFont},
    {u"SymbologyDescription", &REPORT_ERROR_DETAIL::iSymbologyDescription},
    {u"FullDescription", &REPORT_ERROR_DETAIL::iFullDescription},
    {u"PartialDescription", &REPORT_ERROR_DETAIL::iPartialDescription},
    {u"XCoord", &REPORT_ERROR_DETAIL::iXCoord},
    {u"YCoord", &REPORT_ERROR_DETAIL::iYCoord},
    {u"FilePos", &REPORT_ERROR_DETAIL::iFilePos},
    {u"ElementID", &REPORT_ERROR_DETAIL::iElementID},
    {u"ComponentCount", &REPORT_ERROR_DETAIL::iComponentCount},
};

// The integer options outside the column families, in the writer's order
// (AllowRefDuplicates is read, never written).
std::vector<IntOption> intOptions()
{
    // The list is rebuilt on each call and holds addresses inside gSettings, not copies of the
    // values. The writer does not loop over it but names its keys one by one, so a new option has
    // to be added in writeSettings as well.
    REPORT_DIALOG_SETTINGS& r = report();
    CONFORM_DIALOG_SETTINGS& c = gSettings.dialog.conform;
    return {
        {u"AllowRanges", &c.scanType.iAllowRanges},
        {u"ClipByFence", &c.iClipFence},
        {u"UseRefAttachScale", &r.iScaleReference},
        {u"UseRefClipping", &r.iClipReference},
        {u"UpdateWatermarks", &r.watermarkOpts.iReplaceWaterMark},
        {u"CertifyRefFiles", &r.watermarkOpts.iCertifyRefFiles},
        {u"CertifyGfxSettings", &r.watermarkOpts.iCertifyMetaData},
        {u"CertifyRasterImages", &r.watermarkOpts.iCertifyRasterRefs},
        {u"DefaultLevelMode", &c.iDefaultLevelMode},
        {u"AddAllModels", &r.iAddAllModels},
        {u"AddUndisplayedRefs", &r.iAddUndisplayedRefs},
        {u"AllowRefDuplicates", &r.iAllowDuplicates},
    };
}

// Looks up a key of the form prefix plus column name and returns the address of the matching
// field, or null. The prefix is compared exactly while the column name ignores case; intField puts
// the prefix into its standard spelling beforehand to make the whole key case-blind.
template <typename Columns, size_t N>
int32_t* findColumn(const ColumnName<Columns> (&names)[N], Columns& columns, const Text& prefix, const Text& key)
{
    // A key no longer than the prefix has no column name left and is refused before anything is
    // cut from it.
    if (key.size() <= prefix.size() || tlTChar_strncmp(key.c_str(), prefix.c_str(), prefix.size()) != 0)
        return nullptr;
    // For "Output_Design_MSLevel" with the prefix "Output_Design_", the first 14 characters go and
    // "MSLevel" is looked up in the table.
    Text rest = key.substr(prefix.size());
    for (const ColumnName<Columns>& column : names)
        if (sameText(rest, column.name))
            return &(columns.*column.field);
    return nullptr;
}

// The integer field a key names; null when none.
int32_t* intField(const Text& key)
{
    // Tries the fixed names first, then the two grouping keys, then the four column families. The
    // names do not overlap, so the order affects only the number of comparisons.
    for (const IntOption& option : intOptions())
        if (sameText(key, option.key))
            return option.field;
    REPORT_DIALOG_SETTINGS& r = report();
    if (sameText(key, u"Output_Summary_Error_GroupBy_Type"))
        return &r.summary.error.groupBy.iType;
    if (sameText(key, u"Output_Summary_Feature_GroupBy_Type"))
        return &r.summary.feature.groupBy.iType;
    // Keys are matched without case: compare the prefix the same way.
    Text lower = key;
    // Lowering works character by character and keeps the length, so a position found in the
    // lowered copy is also valid in the original key.
    for (TChar& c : lower)
        c = static_cast<TChar>(std::towlower(c));
    // Gives the key back with its prefix in the table's spelling, or unchanged when it begins
    // differently. "output_design_mslevel" becomes "Output_Design_mslevel": findColumn then
    // accepts the prefix and matches "mslevel" to "MSLevel" without case.
    auto prefixed = [&](const TChar* prefix) -> Text {
        Text p = prefix;
        for (TChar& c : p)
            c = static_cast<TChar>(std::towlower(c));
        // rfind with position 0 tests only the beginning of the text, so a prefix that occurs
        // further inside the key does not count.
        return lower.rfind(p, 0) == 0 ? Text(prefix) + key.substr(p.size()) : key;
    };
    if (int32_t* f = findColumn(kDesignColumns, r.design, u"Output_Design_", prefixed(u"Output_Design_")))
        return f;
    if (int32_t* f = findColumn(kErrorSummaryColumns, r.summary.error, u"Output_Summary_Error_",
                                prefixed(u"Output_Summary_Error_")))
        return f;
    if (int32_t* f = findColumn(kFeatureSummaryColumns, r.summary.feature, u"Output_Summary_Feature_",
                                prefixed(u"Output_Summary_Feature_")))
        return f;
    return findColumn(kDetailColumns, r.detail.error, u"Output_Detail_Error_", prefixed(u"Output_Detail_Error_"));
}

// Shared precondition of the three option setters: neither key nor value may be null or empty. It
// also makes it valid to build a Text from the key afterwards.
bool usable(const TChar* key, const TChar* value) { return key && value && key[0] && value[0]; }

}  // namespace

// Takes one key only. Like its two siblings it returns false for a key that is not its own, which
// lets applyJobLine offer a line to each setter in turn until one accepts it.
bool repFile_setBoolOption(const TChar* key, const TChar* value)
{
    if (!usable(key, value) || tlTChar_strcmpi(key, u"ApplyGlobalScale") != 0)
        return false;
    gSettings.UseScale = tlTChar_atoi(value) != 0;
    return true;
}

bool repFile_setOption(const TChar* key, const TChar* value)
{
    if (!usable(key, value))
        return false;
    Text name = key;
    // These two keys are accepted but change nothing. Returning true marks them as known, so the
    // caller does not go on trying other handlers.
    if (sameText(name, u"ClipByShape") || sameText(name, u"ShapeFeature"))
        return true;
    // intField returns the address of the live setting. The comparison with iAddAllModels below
    // relies on this, as it recognises that one option by its address and not by its name.
    int32_t* field = intField(name);
    if (!field)
        return false;
    int number = tlTChar_atoi(value);
    // A negative model choice falls back to the unattended default.
    if (field == &report().iAddAllModels && number < 0)
        number = 6;
    *field = number;
    return true;
}

// Covers the settings with a fractional value: the default scale and the two error percentages
// used for grouping. A key outside these three leaves the settings unchanged and returns false.
bool repFile_setDoubleOption(const TChar* key, const TChar* value)
{
    if (!usable(key, value))
        return false;
    Text name = key;
    double number = tlTChar_atof(value);
    if (sameText(name, u"DefaultGlobalScale"))
        gSettings.dialog.feature.dDefaultScale = number;
    else if (sameText(name, u"Output_Summary_Error_GroupBy_ErrorPerc"))
        report().summary.error.groupBy.dErrorPerc = number;
    else if (sameText(name, u"Output_Summary_Feature_GroupBy_ErrorPerc"))
        report().summary.feature.groupBy.dErrorPerc = number;
    else
        return false;
    return true;
}

// Hands out the live job state, not a copy: changes made by a caller are seen by the next save,
// and the next opened job overwrites them.
RepFileJobState& repFile_jobState() { return state().job; }
// The reference follows the state, so its text changes when another job is opened; a caller that
// needs the earlier path must copy it.
const std::string& repFile_lastOpenedJob() { return state().lastJob; }

namespace {

// ---- the reader's keys --------------------------------------------------------------

void applyScanType(const Text& value)
{
    CONFORM_SCAN_TYPES& s = gSettings.dialog.conform.scanType;
    // The line replaces the whole selection, so all nine flags are cleared before the listed ones
    // are set. A value with no known name therefore leaves every type off.
    s.iLinear = s.iShape = s.iText = s.iCells = s.iDim = s.iTags = s.iHatch = s.iLeader = s.iSolid = 0;
    // Maps a listed name to one or two flags; second is null for a name that stands for a single
    // type.
    struct Name
    {
        const TChar* name;
        int32_t* first;
        int32_t* second;
    };
    const Name names[] = {
        {u"Linear", &s.iLinear, nullptr},  {u"Shapes", &s.iShape, nullptr},
        {u"Text", &s.iText, nullptr},      {u"Text & Dimensions", &s.iText, &s.iDim},
        {u"Cells", &s.iCells, nullptr},    {u"Dimensions", &s.iDim, nullptr},
        {u"Leaders", &s.iLeader, nullptr}, {u"Hatches", &s.iHatch, nullptr},
        {u"Solids", &s.iSolid, nullptr},   {u"Tags", &s.iTags, nullptr},
    };
    size_t start = 0;
    // The test includes the end position because a trailing comma leaves start equal to the size;
    // substr then yields an empty name, which matches nothing, and the loop ends. "Cells, Text &
    // Dimensions" takes two passes and sets iCells, iText and iDim.
    while (start <= value.size()) {
        size_t comma = value.find(u',', start);
        Text name = trim(value.substr(start, comma == Text::npos ? Text::npos : comma - start), u" \t");
        for (const Name& n : names)
            if (sameText(name, n.name)) {
                *n.first = 1;
                if (n.second)
                    *n.second = 1;
            }
        if (comma == Text::npos)
            break;
        start = comma + 1;
    }
}

// A switch: off when the value begins with "0"; the value text is kept.
template <size_t N>
void setSwitch(int32_t* field, char (&text)[N], const Text& value)
{
    *field = value[0] == u'0' ? 0 : 1;
    setField(text, value);
}

void applyUserName(const Text& value)
{
    // Pairs an accepted name with the run kind it selects. Kinds 0 and 1 have two spellings each,
    // kind 2 has one; writeSettings writes the "API" spelling.
    struct BuiltIn
    {
        const TChar* name;
        int32_t kind;
    };
    const BuiltIn builtIns[] = {
        {u"Stelmor Report", 0}, {u"API Report", 0}, {u"Stelmor Certify", 1}, {u"API Certify", 1}, {u"API Signing", 2}};
    for (const BuiltIn& b : builtIns)
        if (sameText(value, b.name)) {
            // Identity comes from the login, never from a job file: the
            // name only says what kind of run the job is.
            gSettings.iJobUserKind = b.kind;
            return;
        }
    // An unknown name is only logged; the run kind stays what it was before the line.
    errorMsg_logInfoV(u"Error: '%s' is not a supported built-in UserName.", value.c_str());
}

// A custom command line switches the administrator's command of that name
// on or off; the other fields of the line are not taken.
void applyCustomCommand(const Text& value, ReadContext& context)
{
    // Only the first two comma-separated fields are used. From "1, CheckA, keyin, ..." the flag is
    // "1" and the name is "CheckA". With no comma at all the name is empty.
    size_t comma = value.find(u',');
    Text active = trim(value.substr(0, comma), u" \t");
    Text rest = comma == Text::npos ? Text() : value.substr(comma + 1);
    Text name = trim(rest.substr(0, rest.find(u',')), u" \t");
    std::string narrowName = tlConv_toNarrow(name);
    int32_t count = report().design.iNumCustomCmds;
    // Bounded by both the configured count and the size of the array, so a count larger than the
    // array cannot lead past its end.
    for (int i = 0; i < count && i < REPORT_CUSTOM_COMMAND_COUNT; ++i) {
        ReportCustomCommand& command = gSettings.customCommands[i];
        // This comparison is exact, unlike that of the job keys: a command named "CheckA" is not
        // found as "checka".
        if (std::strcmp(command.name, narrowName.c_str()) == 0) {
            // When the configuration locks the commands, the line is accepted silently and the
            // administrator's choice stands.
            if (!gSettings.config.bReportCustomCommandsLocked)
                command.enabled = tlTChar_atoi(active.c_str()) != 0;
            return;
        }
    }
    // Reached only when no configured command has the name. The text is collected in the context
    // and shown after the file has been read.
    TChar line[600] = {};
    tlTChar_snprintf(line, 600, u"Custom command '%s' at line %d is not defined by the configuration.", name.c_str(),
                     context.lineNumber);
    context.jobErrors += line;
}

// The path is taken whole: a cut path would name another file, and an
// existing deep file would be reported missing.
void addDesignLine(const Text& value, ReadContext& context)
{
    // The first question mark separates path and levels. "C:\test\*.dgn ? <ALL>" gives the path
    // "C:\test\*.dgn" and the levels "<ALL>"; a comma with a model name stays in the path.
    size_t mark = value.find(u'?');
    Text path = value.substr(0, mark);
    // Removes the blanks before the question mark. If the path is all blanks, find_last_not_of
    // returns npos, adding 1 wraps it to 0, and the path becomes empty.
    path = path.substr(0, path.find_last_not_of(u" \t") + 1);
    Text levels = mark == Text::npos ? Text() : trim(value.substr(mark + 1), u" \t");
    // The row count before the call is kept because the success status alone does not tell whether
    // a row was added.
    int before = context.list ? reportFile_rowCount(context.list) : 0;
    int status = context.list ? reportFile_addFileOrDirToStringList(context.list, path.c_str(),
                                                                    levels.empty() ? nullptr : levels.c_str(),
                                                                    &context.missingRefs)
                              : TLLIB_ERROR;
    // A missing list was given the error status above, so it leaves here as well; the code below
    // may rely on context.list not being null.
    if (status != TLLIB_SUCCESS) {
        errorMsg_logInfoV(u"WARNING: Couldn't locate design file: '%s' defined in Report Job file. This design "
                          u"file will be skipped.",
                          path.c_str());
        return;
    }
    // A design listed already, or a file that is no design, adds no row.
    if (reportFile_rowCount(context.list) == before)
        return;
    // One line can name a directory or a wildcard and so add several rows; the last of them
    // becomes the design to which following REF lines are attached, and its references are counted
    // from 0 again.
    context.lastMaster = reportFile_rowCount(context.list) - 1;
    context.refCount = 0;
}

void addReferenceLine(const Text& value, ReadContext& context)
{
    // When the configuration has references collected automatically, the REF lines of the file are
    // passed over, as they are when there is no list to put them in.
    if (gSettings.config.bReportAutoGetRefs || !context.list)
        return;
    if (context.lastMaster < 0) {
        errorMsg_logInfoV(u"WARNING: Couldn't locate design file: '%s' defined in Report Job file. This design "
                          u"file will be skipped.",
                          value.c_str());
        return;
    }
    // The expected form is "number, file ? levels", as writeDesignList writes it. " REF = 3,
    // ref.dgn ? <ALL>" gives number 3, file "ref.dgn" and levels "<ALL>". Without a comma the
    // whole value is read as file and levels, and the number stays -1.
    size_t comma = value.find(u',');
    Int64 number = -1;
    Text rest = value;
    if (comma != Text::npos) {
        Text digits = tlConv_cutAt(trim(value.substr(0, comma), u" \t"), 31);
        // Accepts only signs and digits, and at least one character, before converting. Other text
        // in front of the comma gives -1, the same value as a missing number.
        bool numeric = !digits.empty() && digits.find_first_not_of(u"+-0123456789") == Text::npos;
        number = numeric ? tlTChar_atoi64(digits.c_str()) : -1;
        rest = value.substr(comma + 1);
    }
    size_t mark = rest.find(u'?');
    Text file = tlConv_cutAt(trim(rest.substr(0, mark), u" \t"), 255);
    Text levels = mark == Text::npos ? Text() : trim(rest.substr(mark + 1), u" \t");
    reportFile_insertRefFile(context.list, context.lastMaster, &context.refCount, false, levels.c_str(), number, 0,
                             file.c_str());
}

// One "key = value" line of a job file.
void applyJobLine(const Text& key, const Text& value, ReadContext& context)
{
    // Keys are tried from the most specific to the general: names with their own handling first,
    // then the three option setters, then DGN and REF. Each match returns at once, and a key
    // nobody knows is dropped without a message. The caller guarantees that key and value are not
    // empty.
    REPORT_DIALOG_SETTINGS& r = report();
    RepFileJobState& job = state().job;
    // Carries the field's size along with its address, because the query fields are reached
    // through a plain pointer from which setField could not deduce the size.
    struct TextKey
    {
        const TChar* key;
        char* field;
        size_t size;
    };
    const TextKey queries[] = {
        {u"SQLInfoTable", r.sqlQuery.cInfoA, sizeof r.sqlQuery.cInfoA},
        {u"SQLDesignFiles", r.sqlQuery.cDesignA, sizeof r.sqlQuery.cDesignA},
        {u"SQLAllErrors", r.sqlQuery.cAllErrorsA, sizeof r.sqlQuery.cAllErrorsA},
        {u"SQLErrorSummary", r.sqlQuery.cErrorSummaryA, sizeof r.sqlQuery.cErrorSummaryA},
        {u"SQLFeatureSummary", r.sqlQuery.cFeatureSummaryA, sizeof r.sqlQuery.cFeatureSummaryA},
        {u"SQLWatermarks", r.sqlQuery.cWatermarksA, sizeof r.sqlQuery.cWatermarksA},
        {u"SQLSearchReplace", r.sqlQuery.cSearchReplaceA, sizeof r.sqlQuery.cSearchReplaceA},
        {u"SQLMatchList", r.sqlQuery.cMatchListA, sizeof r.sqlQuery.cMatchListA},
        {u"SQLMatchSummary", r.sqlQuery.cMatchSummaryA, sizeof r.sqlQuery.cMatchSummaryA},
    };
    const TChar* ignoredIdentity[] = {u"TargetCell",    u"WaterMarkCell", u"WaterMarkCellLibrary",
                                      u"SigTargetCell", u"SignatureCell", u"SignatureCellLibrary"};

    // Recognised but not used: writeSettings derives the name from the file's own path on each
    // save.
    if (sameText(key, u"JobName"))
        return;
    if (sameText(key, u"ReportName")) {
        // Both names start out as the job's text. After reading, resolveReportNumber looks up the
        // user name and may replace the internal one, cReportNameA, by a number.
        setField(r.cReportNameA, value);
        setField(r.cUserReportNameA, value);
        return;
    }
    if (sameText(key, u"UserName"))
        return applyUserName(value);
    for (const TChar* name : ignoredIdentity)
        if (sameText(key, name)) {
            errorMsg_logInfoV(u"WARNING: '%s' in the report job file is ignored; the logged-in user's profile is "
                              u"used.",
                              name);
            return;
        }
    // Only noted here. switchStandard acts on it after the file is closed, since the change may
    // need the user's consent.
    if (sameText(key, u"StandardName")) {
        job.standardName = tlConv_cutAt(value, 255);
        return;
    }
    if (sameText(key, u"FeatureDatasource") || sameText(key, u"FeatureDiscipline")) {
        job.featureSource = tlConv_cutAt(value, 255);
        // 1 marks a discipline, 0 a datasource; attachFeatureSource and loadFeatureTables choose
        // the storage mode by it. If a file has both lines, the later one wins.
        job.featureSourceKind = sameText(key, u"FeatureDiscipline") ? 1 : 0;
        return;
    }
    if (sameText(key, u"FeatureTables")) {
        // A second line goes on the list as further names.
        if (!job.featureTables.empty())
            job.featureTables += u",";
        job.featureTables += value;
        return;
    }
    if (sameText(key, u"ReportDatasource") || sameText(key, u"ReportDiscipline")) {
        r.iType = sameText(key, u"ReportDiscipline") ? 1 : 0;
        setField(r.cDatabaseNameA, value);
        return;
    }
    // The field is a pointer to the whole array, which keeps its size of 256 in the type, so
    // setField can deduce the limit.
    struct Folder
    {
        const TChar* key;
        char (*field)[256];
        int32_t* on;
    };
    const Folder folders[] = {{u"TextOutputDir", &r.file.cTXTDirA, &r.file.iOutputText},
                              {u"CSVOutputDir", &r.file.cCSVDirA, &r.file.iOutputCSV},
                              {u"XMLOutputDir", &r.file.cXMLDirA, &r.file.iOutputXML}};
    for (const Folder& f : folders)
        if (sameText(key, f.key)) {
            // Naming a folder also turns on that kind of output; the flag is taken from the stored
            // field, not from the value. A line without a folder never gets this far and so leaves
            // the flag as it was.
            setField(*f.field, value);
            *f.on = (*f.field)[0] != '\0';
            return;
        }
    if (sameText(key, u"OutputColumnNames")) {
        r.file.iOutputColumnNames = value[0] == u'0' ? 0 : 1;
        return;
    }
    struct Switch
    {
        const TChar* key;
        int32_t* field;
        char (*text)[256];
    };
    const Switch switches[] = {{u"ReportAllErrors", &r.iAllErrors, &r.dbColumns.cAllErrorsA},
                               {u"ReportErrorSummary", &r.iErrorSummary, &r.dbColumns.cErrorSummaryA},
                               {u"ReportFeatureSummary", &r.iFeatureSummary, &r.dbColumns.cFeatureSummaryA},
                               {u"ReportWatermarks", &r.iWaterMarks, &r.dbColumns.cWatermarksA}};
    // The flag and the text of the value are both stored: a value other than "0" or "1" switches
    // the report on and is kept in the matching dbColumns field.
    for (const Switch& s : switches)
        if (sameText(key, s.key))
            return setSwitch(s.field, *s.text, value);
    for (const TextKey& q : queries)
        if (sameText(key, q.key)) {
            // A fixed-size settings field, cut as setField cuts.
            (void)tlConv_toNarrowN(q.field, q.size, value.c_str());
            return;
        }
    if (sameText(key, u"ScanType"))
        return applyScanType(value);
    // Honoured only if the configuration permits the override. Otherwise the key is consumed
    // without effect, which matches writeSettings leaving it out.
    if (sameText(key, u"OverrideBranding")) {
        if (gSettings.config.bBrandingOverride)
            r.biBrandingOverride = tlTChar_atoi(value.c_str()) != 0;
        return;
    }
    if (sameText(key, u"Output_Design_CustomCmdsA"))
        return applyCustomCommand(value, context);
    // The chain stops at the first setter that accepts the key. Two of them convert the value to a
    // whole number and the last one keeps fractions, so each key must belong to exactly one
    // setter.
    if (repFile_setBoolOption(key.c_str(), value.c_str()) || repFile_setOption(key.c_str(), value.c_str()) ||
        repFile_setDoubleOption(key.c_str(), value.c_str()))
        return;
    if (sameText(key, u"DGN"))
        return addDesignLine(value, context);
    if (sameText(key, u"REF"))
        return addReferenceLine(value, context);
}

// A line is read as its first 511 characters, except a design file's
// line, whose value is kept whole.
void readJobLine(const Text& whole, ReadContext& context)
{
    Text line = tlConv_cutAt(whole, kMaxLine);
    // The hash counts as a comment mark only in the very first column; a hash later in the line is
    // part of the key or value.
    if (line.empty() || line[0] == u'#')
        return;
    // Only the first equals sign separates key and value, so a query such as "SELECT a WHERE b=1"
    // keeps its own.
    size_t equals = line.find(u'=');
    if (equals == Text::npos)
        return;
    Text key = tlConv_cutAt(trim(line.substr(0, equals), u" \t"), 255);
    bool design = sameText(key, u"DGN");
    // The position found in the cut line is also valid in the uncut one, as both begin with the
    // same characters. Quotes are trimmed along with blanks, so a path may be written with or
    // without them.
    Text value = trim((design ? whole : line).substr(equals + 1), u" \t\"");
    if (!design)
        value = tlConv_cutAt(value, kMaxLine);
    // A key with nothing after the equals sign changes nothing. The writer produces such lines for
    // empty fields; on reading them back, the current setting stays instead of being cleared.
    if (key.empty() || value.empty())
        return;
    applyJobLine(key, value, context);
}

// Handles files that are not job files, where each line is a path with optional levels after the
// first comma. The line is rebuilt in the form of a DGN value so that addDesignLine does the rest:
// "C:\a.dgn,Level 1" becomes "C:\a.dgn ?Level 1". Neither hash comments nor keys are recognised
// here.
void readPlainLine(const Text& line, ReadContext& context)
{
    size_t comma = line.find(u',');
    Text path = line.substr(0, comma);
    Text levels = comma == Text::npos ? Text() : line.substr(comma + 1);
    addDesignLine(path + (levels.empty() ? Text() : u" ?" + levels), context);
}

// ---- the steps after reading --------------------------------------------------------

void showJobErrors(const Text& errors)
{
    if (errors.empty())
        return;
    Text text = u"ERROR: The following errors were found in the report job file:";
    text += u"\n\n";
    text += errors;
    // The length of the collected text picks the message type: up to 200 characters it is shown as
    // an error, from 201 on as a warning.
    errorMsg_logMessage(text.c_str(), errors.size() <= 200 ? MSGBOX_ERROR : MSGBOX_WARNING, MSGBOX_ICON_Warning, 1);
}

// Asks a yes/no question in graphics mode and gives true only for yes. Without graphics nobody can
// answer, so consent is assumed. The format must contain one %s for the value.
bool confirm(const TChar* format, const Text& value)
{
    if (!graphics())
        return true;
    return tlDialog_openMessageBoxV(MSGBOX_YESNO, MSGBOX_ICON_Question, format, value.c_str()) == ACTIONBUTTON_YES;
}

// Applies the standard noted while reading, if there is one and it differs from the current one
// apart from case. An unattended run logs the switch and goes ahead; otherwise the user decides,
// and a refusal keeps the current standard.
void switchStandard()
{
    const Text& name = state().job.standardName;
    if (name.empty() || tlTChar_strcmpi(name.c_str(), tlConv_fromNarrow(gSettings.cStandardA).c_str()) == 0)
        return;
    if (!graphics())
        errorMsg_logInfoV(u"Report job is switching current standard to '%s'.", name.c_str());
    else if (!confirm(u"This report job uses Standard '%s'.\n\nDo you wish to switch to this standard?", name))
        return;
    repFile_useStandard(name.c_str(), CFGLEVEL_User);
}

// Makes the job's feature source the current one before its tables are loaded. It returns success
// also when the job names no source, the database is already active or the user declines; only an
// attach that was tried can fail.
int attachFeatureSource()
{
    RepFileJobState& job = state().job;
    if (job.featureSource.empty())
        return TLLIB_SUCCESS;
    if (job.featureSourceKind == 1) {
        gSettings.storageMode = StorageMode_Native;
        // The remembered table names belong to the old discipline, so they are emptied when it
        // changes. This comparison respects case, so a different spelling counts as a change.
        if (tlTChar_strcmp(tlConv_fromNarrow(gSettings.Discipline).c_str(), job.featureSource.c_str()) != 0) {
            setField(gSettings.Discipline, job.featureSource);
            gSettings.dialog.feature.cLastShortNameListA[0] = '\0';
        }
        return TLLIB_SUCCESS;
    }
    if (tlDB_isDBActive(job.featureSource.c_str()))
        return TLLIB_SUCCESS;
    if (!graphics())
        errorMsg_logInfoV(u"Attaching feature table datasource '%s'", job.featureSource.c_str());
    else if (!confirm(u"This job uses feature tables from datasource '%s'\n\nAttach it now?", job.featureSource))
        return TLLIB_SUCCESS;
    gSettings.dialog.feature.cLastShortNameListA[0] = '\0';
    gSettings.storageMode = StorageMode_Database;
    setField(gSettings.cDatabaseNameA, job.featureSource);
    // A configuration without a DSN folder list has a null pointer here and is treated as an empty
    // folder.
    std::string dsnDir = tlConv_toNarrow(gSettings.config.lists.pFileDsnDir ? gSettings.config.lists.pFileDsnDir : u"");
    int status = tlDB_attachDatabaseA(gSettings.cDatabaseNameA, sizeof gSettings.cDatabaseNameA, dsnDir.c_str());
    if (status != TLLIB_SUCCESS)
        errorMsg_logInfoV(u"Connection to database '%s' failed.", job.featureSource.c_str());
    return status;
}

// Takes the status of the step before and hands it back when nothing is loaded, so a failed attach
// is still reported to the caller. Once an import is tried, its own result counts.
int loadFeatureTables(int status)
{
    RepFileJobState& job = state().job;
    const Text& tables = job.featureTables;
    // A job that names no tables (a plain design list among them) has none to
    // offer: nothing is asked and the login's storage stays as it is.
    if (tables.empty())
        return status;
    Text loaded = tlConv_fromNarrow(gSettings.cLoadedTablesP);
    // The question is skipped if the same list is loaded already. The whole text is compared
    // without case, so the same tables in another order count as different. An unattended run does
    // not take this shortcut and imports again.
    if (graphics() && tlTChar_strcmpi(tables.c_str(), loaded.c_str()) == 0)
        return status;
    if (graphics()) {
        // Only the text in the question is shortened; the import uses the full list. The cut falls
        // at a comma no later than position 45: a list of 60 characters with its last such comma
        // at 40 shows the first 40 characters and three dots.
        Text shortened = tables.size() > 48 ? tables.substr(0, tables.rfind(u',', 45)) + u"..." : tables;
        bool several = tables.find(u',') != Text::npos;
        if (!confirm(several ? u"This job uses feature tables:\n'%s'\n\nLoad them now?"
                             : u"This job uses feature table:\n'%s'\n\nLoad it now?",
                     shortened))
            return status;
    } else {
        errorMsg_logInfoV(u"Importing feature tables '%s' from discipline '%s' from Report Job file", tables.c_str(),
                          job.featureSource.c_str());
    }
    gSettings.storageMode = job.featureSourceKind == 1 ? StorageMode_Native : StorageMode_Database;
    // The source is the field that belongs to the chosen storage mode, so this must run after
    // attachFeatureSource, which fills the discipline or the database name.
    Text source = tlConv_fromNarrow(gSettings.storageMode == StorageMode_Native ? gSettings.Discipline
                                                                                : gSettings.cDatabaseNameA);
    int loadStatus = featureTable_importTableFromList(&gSettings.featureTableRoot, &gSettings.featureTableInfoList,
                                                      tables.c_str(), source.c_str(), nullptr, 0, false);
    if (loadStatus != TLLIB_SUCCESS) {
        errorMsg_logInfoV(u"WARNING: One or more tables failed to load from feature table list: '%s'", tables.c_str());
        return loadStatus;
    }
    // Reached only after a successful import; when it fails, this function leaves both records of
    // loaded tables as they were.
    std::string narrow = tlConv_toNarrow(tables);
    tlStringDynamic_freeA(&gSettings.cLoadedTablesP);
    tlStringDynamic_addA(&gSettings.cLoadedTablesP, narrow.c_str());
    // The remembered list has a fixed size; the loaded tables keep the whole list.
    (void)tlConv_copyNarrowN(gSettings.dialog.feature.cLastShortNameListA,
                             sizeof gSettings.dialog.feature.cLastShortNameListA, narrow);
    return TLLIB_SUCCESS;
}

// The report number of the job's report name: its number in the index, or
// the next free one.
int resolveReportNumber(int status)
{
    REPORT_DIALOG_SETTINGS& r = report();
    // Without a report database there is no index to search, and the names read from the job stay
    // as they are.
    if (!r.cDatabaseNameA[0])
        return status;
    // Only a datasource, type 0, needs a connection, and only if it is not active yet; a
    // discipline, type 1, goes straight to the name lookup.
    if (r.iType == 0 && !tlDB_isDBActive(tlConv_fromNarrow(r.cDatabaseNameA).c_str())) {
        std::string dsnDir =
            tlConv_toNarrow(gSettings.config.lists.pReportFileDsnDir ? gSettings.config.lists.pReportFileDsnDir : u"");
        status = tlDB_attachDatabaseA(r.cDatabaseNameA, sizeof r.cDatabaseNameA, dsnDir.c_str());
    }
    MSDialog* dialog = nullptr;
    reportDialog_getItems(&dialog, nullptr, nullptr);
    reportNames_buildReportNames(dialog);
    Int64 number = -1;
    // The lookup uses the user's name, and three results are possible. An index number of 0 or
    // more is stored as decimal text, so 42 becomes "42"; a negative number keeps the user's name;
    // a failed lookup takes a new internal name.
    if (reportsTable_getReportNumber(&number, tlConv_fromNarrow(r.cUserReportNameA).c_str()) == TLLIB_SUCCESS) {
        if (number >= 0)
            std::snprintf(r.cReportNameA, sizeof r.cReportNameA, "%lld", static_cast<long long>(number));
        else
            std::strcpy(r.cReportNameA, r.cUserReportNameA);
    } else {
        reportNames_getInternalName(r.cReportNameA, "", -1);
    }
    return status;
}

// Prefers the list shown in the report dialog. Without one, a graphical run gets null, while an
// unattended run gets a list created on first use and kept in gSettings, so that later calls
// return the same one.
StringList* findDesignList()
{
    StringList* list = nullptr;
    if (reportDialog_getItems(nullptr, nullptr, &list) == TLLIB_SUCCESS && list)
        return list;
    if (graphics())
        return nullptr;
    if (!gSettings.DesignFileList)
        gSettings.DesignFileList = reportFile_createDesignFileList();
    return gSettings.DesignFileList;
}

// Serves both opening and saving: opening proposes the "*.repjob" pattern, saving proposes the
// user's report name with that extension. path is changed only if a file was chosen.
bool askForJob(std::string& path, const TChar* title, bool open)
{
    TChar chosen[TLDIALOG_PATH_LENGTH] = {};
    Text proposed = open ? Text(u"*.repjob") : tlConv_fromNarrow(report().cUserReportNameA) + u".repjob";
    if (tlDialog_requestSingleFile(chosen, proposed.c_str(), u"*.repjob, Trelvamond Report Job [*.repjob]", title, open,
                                   0) != TLLIB_SUCCESS)
        return false;
    path = tlConv_toNarrow(chosen);
    return true;
}

}  // namespace

void repFile_useStandard(const TChar* name, ConfigurationVariableLevel level)
{
    // The name must not be null, since a Text is built from it. Settings field and configuration
    // variable are set first, because the folder lookups below expand variables that may refer to
    // the standard.
    setField(gSettings.cStandardA, Text(name));
    tlConfig_defineCfgVar(u"TRELVAMOND_STANDARD_NAME", name, level);
    // The standard's folders follow the name.
    CONFIG_SETTINGS& config = gSettings.config;
    // The present folder is passed as the default value, so it is meant to stay when the variable
    // has no definition.
    tlConfig_getExpandedWithDefault(config.sDisciplinesDir, u"_TRELVAMOND_DISCIPLINES_DIR", config.sDisciplinesDir,
                                    nullptr, CFGLEVEL_Application, false, false, false, 256);
    // The old list is heap text held only by this pointer; it has to be released before the
    // pointer is overwritten or it would leak.
    tlStringDynamic_free(&config.lists.pFileDsnDir);
    config.lists.pFileDsnDir = tlConfig_getExpandedCfgVarFileList(u"_TRELVAMOND_FILEDSN_DIR", true);
}

int repFile_openReportJob(const char* jobPath)
{
    RepFileJobState& job = state().job;
    // FeatureTables lines append to this text, so the names of the job opened before must be
    // removed or they would be loaded along with the new ones.
    job.featureTables.clear();
    ReadContext context;
    context.list = findDesignList();

    std::string path = firstToken(jobPath);
    // A named path must exist, and a missing one ends the call with an error. A null or blank
    // argument leads to the file dialog instead.
    if (jobPath && !path.empty()) {
        Text wide = tlConv_fromNarrow(path.c_str());
        if (!tlFile_exists(wide.c_str())) {
            errorMsg_logInfoV(u"ERROR: Couldn't open report job: '%s'", wide.c_str());
            generalLog_write(false, 0, u"WARNING: Pre-defined Report job '%s' could not be located.", wide.c_str());
            return TLLIB_ERROR;
        }
        errorMsg_logInfoV(u"Opening report job: '%s'", wide.c_str());
    } else if (!askForJob(path, u"Open Report Job", true)) {
        return TLLIB_ERROR;
    }
    state().lastJob = path;
    // The extension decides how each line is read: as "key = value" for a job file, or as a plain
    // design path for anything else.
    bool isJob = hasExtension(path.c_str(), u"repjob");

    TLTextFile file{};
    if (tlTextFile_open(&file, tlConv_fromNarrow(path.c_str()).c_str(), TLTEXTFILE_OPEN_READ) == TLLIB_SUCCESS) {
        // The job replaces the list and does not add to it. Clearing waits until the file is open,
        // so a file that cannot be read leaves the user's list in place.
        if (context.list)
            mdlStringList_deleteMember(context.list, 0, static_cast<int>(mdlStringList_size(context.list)));
        TChar* line = nullptr;
        while (tlTextFile_getTStringP(&file, &line) == TLLIB_SUCCESS) {
            ++context.lineNumber;
            // The line is copied before its buffer is released, so the handlers work on text that
            // they may keep or cut.
            Text text(line);
            tlTextFile_freeTString(&line);
            if (isJob)
                readJobLine(text, context);
            else
                readPlainLine(text, context);
        }
        // Releases whatever the last, unsuccessful read may have left in the pointer.
        tlTextFile_freeTString(&line);
        tlTextFile_close(&file);
    }

    reportDialog_update();
    showJobErrors(context.jobErrors);
    // The text is released only after it has been shown; this function owns it from the first
    // addDesignLine call on.
    reportFile_showMissingReferences(context.missingRefs);
    tlStringDynamic_free(&context.missingRefs);
    // These four steps depend on their order. Switching the standard refreshes the DSN folder list
    // that attachFeatureSource uses; attaching sets the discipline or database that
    // loadFeatureTables imports from; the report name is resolved last.
    switchStandard();
    int status = attachFeatureSource();
    status = loadFeatureTables(status);
    return resolveReportNumber(status);
}

// ---- writing ------------------------------------------------------------------------

namespace {

// Pads the key to 52 characters so that the equals signs line up. The reader trims the padding, so
// the width is free to change. A longer key is written in full.
void putText(TLTextFile* file, const Text& key, const Text& value)
{
    tlTextFile_putStringV(file, u"%-52s = %s", key.c_str(), value.c_str());
}
void putInt(TLTextFile* file, const Text& key, int value)
{
    tlTextFile_putStringV(file, u"%-52s = %d", key.c_str(), value);
}
// Five decimals are written, so finer values are rounded: 0.1234567 comes back from the file as
// 0.12346.
void putReal(TLTextFile* file, const Text& key, double value)
{
    tlTextFile_putStringV(file, u"%-52s = %.5lf", key.c_str(), value);
}

void writeHeader(TLTextFile* file)
{
    // Each non-blank line of the header must begin with a hash, including those after a line break
    // inside a string; otherwise the reader would take a line with an equals sign, such as the DGN
    // samples, for a setting.
    const Text rule(79, u'#');
    tlTextFile_putString(file, rule.c_str(), 0);
    tlTextFile_putString(file, u"#", 0);
    tlTextFile_putString(file, u"# Report Job File", 0);
    tlTextFile_putStringV(file, u"#\u00A0\u00A0 Created automatically by %s", kBanner);
    tlTextFile_putStringV(file, u"# on %s", tlMisc_getAsciiTime());
    tlTextFile_putString(file, u"#", 0);
    tlTextFile_putString(file, u"#\u00A0\u00A0 Note: Comments are preceded by the hash '#' symbol.\r\n#", 0);
    const TChar* lines[] = {
        u"#",
        u"# Design files can be specified by manually editing this file in the format:",
        u"#",
        u"#\tDGN = FILEPATH[,MODELNAME] [? LEVELS]",
        u"#",
        u"# For example:",
        u"#",
        u"#\tDGN = C:\\test\\myfile.dgn, Default ? <ALL>",
        u"#",
        u"# Note that the model name and levels are optional.",
        u"#",
        u"# Wildcards '?' and '*' are supported in file names, as are directory names, e.g.:",
        u"#",
        u"#\tDGN = C:\\test\\",
        u"#\tDGN = C:\\test\\*.dgn ? <ALL>",
        u"#",
    };
    for (const TChar* line : lines)
        tlTextFile_putString(file, line, 0);
    tlTextFile_putString(file, rule.c_str(), 0);
    tlTextFile_putString(file, u"\n#\n# Settings for this Report:\n#", 0);
}

// Builds the list that applyScanType reads back, using only names it knows. Text and dimensions
// are written as two names, "Text, Dimensions", and not as the combined one.
Text scanTypeText()
{
    const CONFORM_SCAN_TYPES& s = gSettings.dialog.conform.scanType;
    const CONFIG_SETTINGS& c = gSettings.config;
    struct Name
    {
        const TChar* name;
        bool on;
    };
    // Cells, text and tags are listed only if the configuration checks them as well; the other
    // types depend on their flag alone.
    const Name names[] = {
        {u"Cells", c.bCheckCells && s.iCells}, {u"Linear", s.iLinear != 0},  {u"Shapes", s.iShape != 0},
        {u"Text", c.bCheckText && s.iText},    {u"Dimensions", s.iDim != 0}, {u"Tags", c.bCheckTags && s.iTags},
        {u"Hatches", s.iHatch != 0},           {u"Leaders", s.iLeader != 0}, {u"Solids", s.iSolid != 0}};
    Text out;
    for (const Name& n : names)
        if (n.on)
            out += (out.empty() ? Text() : Text(u", ")) + n.name;
    return out;
}

// Writes one line per table row, with the prefix and column name that findColumn takes apart
// again. Any non-zero field is written as 1.
template <typename Columns, size_t N>
void writeColumns(TLTextFile* file, const TChar* prefix, const ColumnName<Columns> (&names)[N], const Columns& columns)
{
    for (const ColumnName<Columns>& column : names)
        putInt(file, Text(prefix) + column.name, columns.*column.field != 0);
}

void writeSettings(TLTextFile* file, const char* path)
{
    REPORT_DIALOG_SETTINGS& r = report();
    RepFileJobState& job = state().job;
    TChar name[256] = {};
    // Only the base name of the path is requested, so the job name follows the file when it is
    // saved under another name.
    tlFile_parseName(tlConv_fromNarrow(path).c_str(), nullptr, nullptr, name, nullptr);
    putText(file, u"JobName", name);
    putText(file, u"ReportName", tlConv_fromNarrow(r.cUserReportNameA));
    // Kinds 0 and 1 have their own text and any other value is written as signing. The names must
    // stay among those that applyUserName accepts.
    putText(file, u"UserName",
            gSettings.iJobUserKind == 0   ? u"API Report"
            : gSettings.iJobUserKind == 1 ? u"API Certify"
                                          : u"API Signing");
    putText(file, u"StandardName", tlConv_fromNarrow(gSettings.cStandardA));
    putText(file, u"FeatureTables", job.featureTables);
    putText(file, gSettings.storageMode == StorageMode_Native ? u"FeatureDiscipline" : u"FeatureDatasource",
            tlConv_fromNarrow(gSettings.Discipline));
    putText(file, r.iType == 1 ? u"ReportDiscipline" : u"ReportDatasource", tlConv_fromNarrow(r.cDatabaseNameA));
    putText(file, u"TextOutputDir", tlConv_fromNarrow(r.file.cTXTDirA));
    putText(file, u"CSVOutputDir", tlConv_fromNarrow(r.file.cCSVDirA));
    putText(file, u"XMLOutputDir", tlConv_fromNarrow(r.file.cXMLDirA));
    putText(file, u"OutputColumnNames", r.file.iOutputColumnNames ? u"1" : u"0");
    putInt(file, u"ReportAllErrors", r.iAllErrors);
    putInt(file, u"ReportErrorSummary", r.iErrorSummary);
    putInt(file, u"ReportFeatureSummary", r.iFeatureSummary);
    putInt(file, u"ReportWatermarks", r.iWaterMarks);
    const std::pair<const TChar*, const char*> queries[] = {{u"SQLInfoTable", r.sqlQuery.cInfoA},
                                                            {u"SQLDesignFiles", r.sqlQuery.cDesignA},
                                                            {u"SQLAllErrors", r.sqlQuery.cAllErrorsA},
                                                            {u"SQLErrorSummary", r.sqlQuery.cErrorSummaryA},
                                                            {u"SQLFeatureSummary", r.sqlQuery.cFeatureSummaryA},
                                                            {u"SQLWatermarks", r.sqlQuery.cWatermarksA},
                                                            {u"SQLSearchReplace", r.sqlQuery.cSearchReplaceA},
                                                            {u"SQLMatchList", r.sqlQuery.cMatchListA},
                                                            {u"SQLMatchSummary", r.sqlQuery.cMatchSummaryA}};
    for (const auto& q : queries)
        putText(file, q.first, tlConv_fromNarrow(q.second));
    putText(file, u"ScanType", scanTypeText());
    // Written only where the configuration allows the override, the same condition under which the
    // reader takes it.
    if (gSettings.config.bBrandingOverride)
        putInt(file, u"OverrideBranding", r.biBrandingOverride != 0);
    CONFORM_DIALOG_SETTINGS& c = gSettings.dialog.conform;
    putInt(file, u"AllowRanges", c.scanType.iAllowRanges);
    putInt(file, u"ClipByFence", c.iClipFence);
    putInt(file, u"UseRefAttachScale", r.iScaleReference);
    putInt(file, u"UseRefClipping", r.iClipReference);
    putInt(file, u"ApplyGlobalScale", gSettings.UseScale != 0);
    putReal(file, u"DefaultGlobalScale", gSettings.dialog.feature.dDefaultScale);
    putInt(file, u"UpdateWatermarks", r.watermarkOpts.iReplaceWaterMark);
    putInt(file, u"CertifyRefFiles", r.watermarkOpts.iCertifyRefFiles);
    putInt(file, u"CertifyGfxSettings", r.watermarkOpts.iCertifyMetaData);
    putInt(file, u"CertifyRasterImages", r.watermarkOpts.iCertifyRasterRefs);
    putInt(file, u"DefaultLevelMode", c.iDefaultLevelMode);
    putInt(file, u"AddAllModels", r.iAddAllModels);
    putInt(file, u"AddUndisplayedRefs", r.iAddUndisplayedRefs);
    writeColumns(file, u"Output_Design_", kDesignColumns, r.design);
    // The count comes from the settings and is also limited to the array size, as in
    // applyCustomCommand. Each line carries seven fields, but the reader uses only the first two,
    // the flag and the name; the remaining ones inform whoever reads the file.
    for (int i = 0; i < r.design.iNumCustomCmds && i < REPORT_CUSTOM_COMMAND_COUNT; ++i) {
        const ReportCustomCommand& cmd = gSettings.customCommands[i];
        tlTextFile_putStringV(file, u"%52s = %d,%s,%s,%d,%s,%s,%s", u"Output_Design_CustomCmdsA", cmd.enabled ? 1 : 0,
                              tlConv_fromNarrow(cmd.name).c_str(), tlConv_fromNarrow(cmd.keyin).c_str(), cmd.columnType,
                              tlConv_fromNarrow(cmd.result).c_str(), tlConv_fromNarrow(cmd.templates).c_str(),
                              tlConv_fromNarrow(cmd.message).c_str());
    }
    writeColumns(file, u"Output_Summary_Error_", kErrorSummaryColumns, r.summary.error);
    putInt(file, u"Output_Summary_Error_GroupBy_Type", r.summary.error.groupBy.iType);
    putReal(file, u"Output_Summary_Error_GroupBy_ErrorPerc", r.summary.error.groupBy.dErrorPerc);
    writeColumns(file, u"Output_Summary_Feature_", kFeatureSummaryColumns, r.summary.feature);
    putInt(file, u"Output_Summary_Feature_GroupBy_Type", r.summary.feature.groupBy.iType);
    putReal(file, u"Output_Summary_Feature_GroupBy_ErrorPerc", r.summary.feature.groupBy.dErrorPerc);
    writeColumns(file, u"Output_Detail_Error_", kDetailColumns, r.detail.error);
}

void writeDesignList(TLTextFile* file)
{
    tlTextFile_putString(file, u"\n# Design files to report on:\n#", 0);
    StringList* list = nullptr;
    if (reportDialog_getItems(nullptr, nullptr, &list) != TLLIB_SUCCESS || !list)
        return;
    // A row takes up two members of the list, the display text and then its levels, hence the step
    // of 2. The test of i + 1 makes sure that the second member exists.
    for (int i = 0; i + 1 < static_cast<int>(mdlStringList_size(list)); i += 2) {
        const WChar* display = nullptr;
        const WChar* levels = nullptr;
        mdlStringList_getMember(&display, nullptr, list, i);
        mdlStringList_getMember(&levels, nullptr, list, i + 1);
        Int64 icon = 0, number = -1;
        mdlStringList_getInfoFieldInt64(&icon, list, i, 2);
        // A member without text is written as empty. The cast only views the same characters as
        // TChar, which requires both character types to have the same width.
        Text shown = display ? Text(reinterpret_cast<const TChar*>(display)) : Text();
        Text level = levels ? Text(reinterpret_cast<const TChar*>(levels)) : Text();
        // The icon tells references from designs. Rows are written in list order, which matters
        // because on reading a REF line belongs to the design above it. The leading blank only
        // indents the line and is trimmed by the reader.
        if (icon == REPORTLIST_REFERENCE_ICON) {
            mdlStringList_getInfoFieldInt64(&number, list, i, 5);
            tlTextFile_putStringV(file, u" REF = %d, %s ? %s", static_cast<int>(number), shown.c_str(), level.c_str());
        } else {
            tlTextFile_putStringV(file, u"DGN = %s ? %s", shown.c_str(), level.c_str());
        }
    }
}

}  // namespace

// Writes header, settings and design list to a job file. A path given as argument must name an
// existing file; with a null or blank one the user is asked for it.
int repFile_saveReportJob(const char* jobPath)
{
    std::string path = firstToken(jobPath);
    if (jobPath && !path.empty()) {
        if (!tlFile_exists(tlConv_fromNarrow(path.c_str()).c_str()))
            return TLLIB_ERROR;
    } else if (!askForJob(path, u"Save Report Job", false)) {
        return TLLIB_ERROR;
    }
    // Only a job file is written: another extension is a plain list of
    // design files that saving over would destroy.
    if (!hasExtension(path.c_str(), u"repjob"))
        return TLLIB_ERROR;
    // The writer is opened only after the checks on existence and extension, so a refused path
    // leaves the file untouched.
    TLTextFile file{};
    if (tlTextFile_openWriter(&file, tlConv_fromNarrow(path.c_str()).c_str(), TLTEXTFILE_OPEN_WRITE) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    writeHeader(&file);
    writeSettings(&file, path.c_str());
    writeDesignList(&file);
    // The writing steps return no status, so the result of the save is that of opening and closing
    // the file.
    return tlTextFile_close(&file) == TLLIB_SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// ---- key-in files -------------------------------------------------------------------

int repFile_executeKeyinFile(const char* keyinFile)
{
    // Unlike opening a job, there is no dialog to fall back on: a null, blank or missing path is
    // logged and returned as an error.
    std::string path = firstToken(keyinFile);
    Text wide = tlConv_fromNarrow(path.c_str());
    if (path.empty() || !tlFile_exists(wide.c_str())) {
        errorMsg_logInfoV(u"ERROR: Couldn't open %s file:\n '%s'", u"Keyin Command", wide.c_str());
        generalLog_write(false, 0, u"WARNING: Pre-defined Report job '%s' could not be located.", wide.c_str());
        return TLLIB_ERROR;
    }
    errorMsg_logInfo(u"Opening CommandFile");
    TLTextFile file{};
    if (tlTextFile_open(&file, wide.c_str(), TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS)
        return TLLIB_SUCCESS;
    TChar* line = nullptr;
    while (tlTextFile_getTStringP(&file, &line) == TLLIB_SUCCESS) {
        // The text is copied and the buffer released before the key-in is sent, so the skip of an
        // empty line below leaves nothing to free.
        Text keyin(line);
        tlTextFile_freeTString(&line);
        if (keyin.empty())
            continue;
        errorMsg_logInfoV(u"Executing keyin: '%s'", keyin.c_str());
        // The line goes out exactly as it stands, added at the end of the input queue. Nothing is
        // trimmed and a hash has no special meaning here, so a comment line would be sent as a
        // key-in too.
        mdlInput_sendSynchronizedKeyinFrom(reinterpret_cast<const WChar*>(keyin.c_str()), 0, INPUTQ_EOQ, nullptr, 0);
    }
    tlTextFile_freeTString(&line);
    errorMsg_logInfoV(u"Closing command file '%s'", wide.c_str());
    tlTextFile_close(&file);
    return TLLIB_SUCCESS;
}
