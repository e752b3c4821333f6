// comConfig: the configuration block, read from the configuration variables, and
// the level-creation prompt.
#include "comConfig.h"
#include "generalLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <type_traits>

#include "dlmSystem.h"
#include "errorMsg.h"
#include "mainSettings.h"
#include "mdlCapability.h"
#include "mdlElement.h"
#include "mdlLevelAccess.h"
#include "mdlModelRef.h"
#include "msCfgVar.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlFormat.h"
#include "tlLevel.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "tlTime.h"

namespace {
// Marks a row without a default. It lies far outside the real defaults, so 0 and -1 stay usable as
// values of their own; iReportUseRefClipping, for example, falls back to a genuine -1.
constexpr int NO_DEFAULT = -0x7fffffff;
// Given to tlConfig_getStringExt as the character to strip, and to tlString_replaceChars in
// readDrawingScale as the character to remove.
constexpr const TChar* QUOTE = u"\"";
constexpr const TChar* SCAN_PERIOD_SETTINGS_VAR = u"_TRELVAMOND_SCANPERIOD_SETTINGS";
// Size of the array that receives the full period form and also the exact count it must have. The
// argument numbers in DATE1_CHECKS and DATE2_CHECKS are positions in this list, so the two have to
// change together.
constexpr int SCAN_PERIOD_VALUES = 14;
constexpr int WARNING_BOX = -119;
constexpr int INFO_BOX = -97;

// The functions the areas above register for the block and the period.
struct Hooks
{
    // Each hook may stay null. Its caller tests it first and then skips that piece of work, so an
    // unregistered hook leaves the matching settings as they were.
    ComConfig_SymbologyReader symbology = nullptr;
    ComConfig_TypeNarrower narrowTypes = nullptr;
    ComConfig_WatermarkTime watermarkTime = nullptr;
};

// One shared instance for the setters and the readers. Being a function-local static, it is built
// on first use, so a setter can be called during another module's static initialization without
// depending on link order.
Hooks& hooks()
{
    static Hooks h;
    return h;
}

// ---- field tables --------------------------------------------------------------
// A flag or integer row: the variable, its field and its default
// (NO_DEFAULT: a variable that is not set leaves the field).
struct FlagRow
{
    const TChar* name;
    // A byte field. The weighting rows use the same type although they hold integers, because
    // their fields are also one byte wide.
    uint8_t CONFIG_SETTINGS::*field;
    // Kept as int although the field is a byte, because NO_DEFAULT has to be distinguishable from
    // each value the byte can hold.
    int defaultValue;
};

// The same scheme for 32-bit fields. The type is separate because a pointer to an int32_t member
// cannot be stored as a pointer to a uint8_t member.
struct IntRow
{
    const TChar* name;
    int32_t CONFIG_SETTINGS::*field;
    int defaultValue;
};

// A fixed text: the buffer of its field and its capacity.
struct TextField
{
    // Arrays of different lengths are different types, so one table cannot hold plain member
    // pointers to all the text fields. A function that returns the start of the buffer hides the
    // length, which is carried in capacity instead.
    TChar* (*buffer)(CONFIG_SETTINGS&);
    // Counted in characters and including the place of the terminator.
    int capacity;
};

// Builds the accessor and the capacity from the member itself, so a changed array length in
// CONFIG_SETTINGS reaches the table without an edit here: a field declared with 256 characters
// gives a capacity of 256. The member must be a real array, since std::extent_v of a pointer type
// is 0.
template <auto Field>
TextField textField()
{
    using Array = std::remove_reference_t<decltype(std::declval<CONFIG_SETTINGS&>().*Field)>;
    // The lambda captures nothing, which is what lets it convert to the plain function pointer in
    // TextField. Field can still be used inside it because it is a template argument.
    return {[](CONFIG_SETTINGS& config) -> TChar* { return config.*Field; }, static_cast<int>(std::extent_v<Array>)};
}

// The choice is applied in two places. Fixed texts leave the trimming to the tlConfig reader
// picked in readText, while heap texts are read whole and then trimmed here by
// trimBlanksAndQuotes, which removes whole runs of blanks, tabs and quotes from both ends.
enum class Trim
{
    BlanksAndQuotes,  // tlConfig_getStringExt: blanks, tabs and one pair of double quotes
    None,             // tlConfig_getString: the value as it expands
};

struct TextRow
{
    const TChar* name;
    TextField field;
    // With null, readTexts writes nothing of its own after a failed read. A later step may still
    // supply a fallback, as readBilingualDefaults and readReports do.
    const TChar* defaultValue;  // null: none
    Trim trim;
};

// A text of unlimited length that the block owns. The same table drives readHeapTexts and the
// release in comConfig_freeVariables, so a new member needs a row here to be both filled and
// freed.
struct HeapRow
{
    const TChar* name;
    TChar* CONFIG_HEAP_TEXTS::*field;
    Trim trim;
};

// Like HeapRow, but the value is expanded as a file list and is released through
// tlStringDynamic_free.
struct FileListRow
{
    const TChar* name;
    TChar* CONFIG_FILE_LISTS::*field;
};

using C = CONFIG_SETTINGS;

// Each row is independent, so the order within the table has no effect. A NO_DEFAULT row keeps
// whatever the field held before; bReportRefsScaleIndependent relies on that, since
// comConfig_getVariables presets it to 1 before the table is read.
const FlagRow FLAG_ROWS[] = {
    // check and report switches
    {u"_TRELVAMOND_REPORT_TRACKING", &C::bReportTracking, NO_DEFAULT},
    {u"_TRELVAMOND_REPORT_PROMPTMAXLOG", &C::bReportPromptMaxLog, NO_DEFAULT},
    {u"_TRELVAMOND_CHECK_CELLS", &C::bCheckCells, NO_DEFAULT},
    {u"_TRELVAMOND_CHECK_TEXT", &C::bCheckText, NO_DEFAULT},
    {u"_TRELVAMOND_CHECK_TAGS", &C::bCheckTags, NO_DEFAULT},
    {u"_TRELVAMOND_CHECK_SHAPESASLINEAR", &C::bCheckShapesAsLinear, NO_DEFAULT},
    {u"_TRELVAMOND_ALLOW_UNKNOWN_CONFORMING_CELLS", &C::bAllowUnknownConformingCells, NO_DEFAULT},
    {u"_TRELVAMOND_CHECK_SHAREDCELLDEF", &C::bCheckSharedCellDef, NO_DEFAULT},
    {u"_TRELVAMOND_CHECK_CELLCOMPONENTS", &C::bCheckCellComponents, NO_DEFAULT},
    {u"_TRELVAMOND_CHECK_COMPLEXCOMPONENTS", &C::bCheckComplexComponents, NO_DEFAULT},
    {u"_TRELVAMOND_WATERMARKS_INSTANTINVALIDATE", &C::bWatermarksInstantInvalidate, NO_DEFAULT},
    {u"_TRELVAMOND_DRAFT_BY_RANGES", &C::bDraftByRanges, NO_DEFAULT},
    {u"_TRELVAMOND_COPY_DATA_FIELDS", &C::bCopyDataFields, NO_DEFAULT},
    {u"_TRELVAMOND_CHECK_DIMENSIONEDITING", &C::bCheckDimensionEditing, NO_DEFAULT},
    {u"_TRELVAMOND_SUPPORT_VORNEX", &C::bSupportVornex, NO_DEFAULT},
    {u"_TRELVAMOND_DRAFT_MENUS_ORDERBYDESCRIPTION", &C::bDraftMenusOrderByDescription, NO_DEFAULT},
    {u"_TRELVAMOND_TEXT_FORCECOLOUROVERRIDEMATCH", &C::bTextForceColourOverrideMatch, NO_DEFAULT},
    {u"_TRELVAMOND_CHECK_USERATTRIBUTES", &C::bCheckUserAttributes, NO_DEFAULT},
    {u"_TRELVAMOND_REPORT_AUTOGETREFS", &C::bReportAutoGetRefs, NO_DEFAULT},
    {u"_TRELVAMOND_REPORT_REFS_SCALEINDEPENDENT", &C::bReportRefsScaleIndependent, NO_DEFAULT},
    {u"_TRELVAMOND_CHECK_GEOPAK", &C::bCheckGeopak, NO_DEFAULT},
    {u"_TRELVAMOND_CHECK_INROADS", &C::bCheckInroads, NO_DEFAULT},
    {u"_TRELVAMOND_CHECK_TRIFORMA", &C::bCheckTriforma, NO_DEFAULT},
    {u"_TRELVAMOND_TOOLS_REORDERALLWINDOWS", &C::bToolsReorderAllWindows, NO_DEFAULT},
    // drawing scale
    {u"_TRELVAMOND_DRAWINGSCALE_ALLOW_NONE", &C::bDrawingScaleAllowNone, 0},
    {u"_TRELVAMOND_DRAWINGSCALE_ANNO_LOCK", &C::bDrawingScaleAnnoLock, 0},
    {u"_TRELVAMOND_PROMPT_DRAWINGSCALES", &C::bPromptDrawingScales, NO_DEFAULT},
    // naming conventions
    {u"_TRELVAMOND_CONVENTION_FILENAME_PROMPT", &C::bConventionFileNamePrompt, NO_DEFAULT},
    {u"_TRELVAMOND_CONVENTION_MODELNAME_PROMPT", &C::bConventionModelNamePrompt, NO_DEFAULT},
    // prompts
    {u"_TRELVAMOND_PROMPT_REF_ATTACHED", &C::bPromptRefAttached, NO_DEFAULT},
    {u"_TRELVAMOND_PROMPT_REF_DETACHED", &C::bPromptRefDetached, NO_DEFAULT},
    {u"_TRELVAMOND_PROMPT_REF_MODIFIED", &C::bPromptRefModified, NO_DEFAULT},
    {u"_TRELVAMOND_PROMPT_COLOURTABLE_ON_FILE_OPEN", &C::bPromptColourTableOnFileOpen, 1},
    // certification and watermarks
    {u"_TRELVAMOND_CERTIFY_NO_DIFFERING_STGS", &C::bCertifyNoDifferingStgs, 1},
    {u"_TRELVAMOND_CERTIFY_CHECK_REFERENCE_MARKERCELLS", &C::bCertifyCheckReferenceMarkerCells, 1},
    {u"_TRELVAMOND_WATERMARKS_CONFORM", &C::bWatermarksConform, NO_DEFAULT},
    {u"_TRELVAMOND_WATERMARKS_CHECK_FONTNUMS", &C::bWatermarksCheckFontNums, NO_DEFAULT},
    {u"_TRELVAMOND_WATERMARKS_CHECK_FONTNAMES", &C::bWatermarksCheckFontNames, NO_DEFAULT},
    {u"_TRELVAMOND_WATERMARKS_CHECK_CLIPPEDREFELMS", &C::bWatermarksCheckClippedRefElms, 1},
    {u"_TRELVAMOND_WATERMARKS_CHECK_EXTRACTEDMODELS", &C::bWatermarksCheckExtractedModels, 1},
    {u"_TRELVAMOND_WATERMARKS_CHECK_HIDDENMODELS", &C::bWatermarksCheckHiddenModels, 1},
    {u"_TRELVAMOND_WATERMARKS_RECURSIVEREFS", &C::bWatermarksRecursiveRefs, 0},
    {u"_TRELVAMOND_WATERMARKS_ALLOW_INVALID_MARKERS", &C::bWatermarksAllowInvalidMarkers, 0},
    // element kinds
    {u"_TRELVAMOND_CHECK_V7_ELEMENTS", &C::bCheckV7Elements, 1},
    {u"_TRELVAMOND_CHECK_V8_ELEMENTS", &C::bCheckV8Elements, 1},
    {u"_TRELVAMOND_CHECK_DWG_ELEMENTS", &C::bCheckDwgElements, 1},
    {u"_TRELVAMOND_CELL_CACHING", &C::bCellCaching, 1},
    {u"_TRELVAMOND_CHECK_PATTERNS", &C::bCheckPatterns, 0},
    {u"_TRELVAMOND_CHECK_HIDDEN_CELLS", &C::bCheckHiddenCells, 0},
    {u"_TRELVAMOND_CHECK_MULTILINE_DIMS", &C::bCheckMultilineDims, 1},
    {u"_TRELVAMOND_CHECK_ATTACHED_TAGS", &C::bCheckAttachedTags, 1},
    {u"_TRELVAMOND_CHECK_ITEMTYPES", &C::bCheckItemTypes, 1},
    {u"_TRELVAMOND_CHECK_3D_OBJECTS", &C::bCheck3dObjects, 0},
    {u"_TRELVAMOND_ALLOW_NEGATIVE_TEXTSIZE", &C::bAllowNegativeTextSize, 0},
    {u"_TRELVAMOND_CHECK_CONTINUOUSISZERO", &C::bCheckContinuousIsZero, 1},
    {u"_TRELVAMOND_CHECK_RGB_COLOUR_MATCH", &C::bCheckRgbColourMatch, 0},
    // colour tables
    {u"_TRELVAMOND_ALLOW_ANY_COLOURTABLE", &C::bAllowAnyColourTable, 1},
    // reports
    {u"_TRELVAMOND_REPORT_DOUBLECROSS_ON_FAIL", &C::bReportDoubleCrossOnFail, 1},
    {u"_TRELVAMOND_REPORT_CUSTOM_COMMANDS_LOCKED", &C::bReportCustomCommandsLocked, 0},
    {u"_TRELVAMOND_REPORT_REFS_LEGACY_NESTING", &C::bReportRefsLegacyNesting, 0},
    // feature lists, upgrades
    {u"_TRELVAMOND_FEATURES_SHOWHIDDEN", &C::bFeaturesShowHidden, 0},
    {u"_TRELVAMOND_FEATURES_SHOWSUGGESTED", &C::bFeaturesShowSuggested, 1},
    {u"_TRELVAMOND_WARN_MAJOR_UPGRADE", &C::bWarnMajorUpgrade, 1},
    {u"_TRELVAMOND_WARN_MINOR_UPGRADE", &C::bWarnMinorUpgrade, 0},
    // users
    {u"_TRELVAMOND_USERS_ALLOW_GROUPS", &C::bUsersAllowGroups, NO_DEFAULT},
    {u"_TRELVAMOND_AUTOLOGIN_USERDEFINED", &C::bAutoLoginUserDefined, 1},
    {u"_TRELVAMOND_AUTOLOGIN_DEFAULTVALUE", &C::bAutoLoginDefaultValue, 1},
    // signature cells, title blocks, border sheets
    {u"_TRELVAMOND_CHECK_SIGNATURECELL", &C::bCheckSignatureCell, NO_DEFAULT},
    {u"_TRELVAMOND_SIGNATURECELL_ALLOW_ONE", &C::bSignatureCellAllowOne, NO_DEFAULT},
    {u"_TRELVAMOND_SIGNATURECELL_DEFAULT_MODEL", &C::bSignatureCellDefaultModel, NO_DEFAULT},
    {u"_TRELVAMOND_CHECK_TITLEBLOCK", &C::bCheckTitleBlock, NO_DEFAULT},
    {u"_TRELVAMOND_TITLEBLOCK_ALLOW_ONE", &C::bTitleBlockAllowOne, NO_DEFAULT},
    {u"_TRELVAMOND_TITLEBLOCK_DEFAULT_MODEL", &C::bTitleBlockDefaultModel, NO_DEFAULT},
    {u"_TRELVAMOND_CHECK_BORDERSHEETS", &C::bCheckBorderSheets, NO_DEFAULT},
    {u"_TRELVAMOND_BORDERSHEETS_DEFAULT_MODEL", &C::bBorderSheetsDefaultModel, NO_DEFAULT},
    {u"_TRELVAMOND_BORDERSHEETS_PLOTSHAPE_EXISTS", &C::bBorderSheetsPlotShapeExists, NO_DEFAULT},
    {u"_TRELVAMOND_BORDERSHEETS_IGNORE_OUTSIDE", &C::bBorderSheetsIgnoreOutside, NO_DEFAULT},
    {u"_TRELVAMOND_BORDERSHEETS_DISALLOW_OUTSIDE", &C::bBorderSheetsDisallowOutside, NO_DEFAULT},
    // branding, drafting, storage
    {u"_TRELVAMOND_BRANDING_AUTO", &C::bBrandingAuto, NO_DEFAULT},
    {u"_TRELVAMOND_BRANDING_OVERRIDE", &C::bBrandingOverride, NO_DEFAULT},
    {u"_TRELVAMOND_BRANDING_CERTIFY", &C::bBrandingCertify, NO_DEFAULT},
    {u"_TRELVAMOND_BRANDING_DISABLE_AUTOLOAD", &C::bBrandingDisableAutoload, NO_DEFAULT},
    {u"_TRELVAMOND_DRAFT_IGNORE_SUBMENULIMIT", &C::bDraftIgnoreSubmenuLimit, 0},
    {u"_TRELVAMOND_DISCIPLINES_ENABLED", &C::bDisciplinesEnabled, 1},
    {u"_TRELVAMOND_DATABASES_ENABLED", &C::bDatabasesEnabled, 1},
};

// Rows whose value can be more than on or off. The defaults here are stored unchanged, without the
// reduction to 0 or 1 that flags get.
const IntRow INT_ROWS[] = {
    {u"_TRELVAMOND_REPORT_MAXLOGGABLE", &C::iReportMaxLoggable, NO_DEFAULT},
    {u"_TRELVAMOND_REPORT_REFS_NESTLEVEL", &C::iReportRefsNestLevel, NO_DEFAULT},
    {u"_TRELVAMOND_TABLE_BACKUP_MAX", &C::iTableBackupMax, NO_DEFAULT},
    {u"_TRELVAMOND_PROMPT_COLOURTABLE_REMAP", &C::iPromptColourTableRemap, 2},
    {u"_TRELVAMOND_CERTIFY_CHECK_REFERENCE_WATERMARKS", &C::iCertifyCheckReferenceWatermarks, NO_DEFAULT},
    {u"_TRELVAMOND_WATERMARKS_CHECK_RASTER", &C::iWatermarksCheckRaster, NO_DEFAULT},
    {u"_TRELVAMOND_WATERMARKS_CHECK_METADATA", &C::iWatermarksCheckMetadata, NO_DEFAULT},
    {u"_TRELVAMOND_WATERMARKS_OVERWRITE", &C::iWatermarksOverwrite, NO_DEFAULT},
    {u"_TRELVAMOND_REPORT_USEREFCLIPPING", &C::iReportUseRefClipping, -1},
    {u"_TRELVAMOND_REPORT_REF_UNSCALE_DIMS", &C::iReportRefUnscaleDims, 0},
    {u"_TRELVAMOND_LOG_FILE_DEBUGLEVEL", &C::iLogFileDebugLevel, NO_DEFAULT},
    {u"_TRELVAMOND_WINDOWS_AUTHENTICATION", &C::iWindowsAuthentication, NO_DEFAULT},
};

// The weighting of the match score: integers kept in one byte each, left
// unchanged when not set.
const FlagRow WEIGHT_ROWS[] = {
    {u"_TRELVAMOND_WEIGHTING_CELL_NAME", &C::weightCellName, NO_DEFAULT},
    {u"_TRELVAMOND_WEIGHTING_LEVEL_NAME", &C::weightLevelName, NO_DEFAULT},
    {u"_TRELVAMOND_WEIGHTING_COLOUR", &C::weightColour, NO_DEFAULT},
    {u"_TRELVAMOND_WEIGHTING_WEIGHT", &C::weightWeight, NO_DEFAULT},
    {u"_TRELVAMOND_WEIGHTING_STYLE", &C::weightStyle, NO_DEFAULT},
    {u"_TRELVAMOND_WEIGHTING_TEXTSTYLE", &C::weightTextStyle, NO_DEFAULT},
    {u"_TRELVAMOND_WEIGHTING_TEXTHEIGHT", &C::weightTextHeight, NO_DEFAULT},
    {u"_TRELVAMOND_WEIGHTING_DIMENSIONSTYLE", &C::weightDimensionStyle, NO_DEFAULT},
};

// Rows with Trim::None keep outer blanks and quotes, so these can be a meaningful part of a
// replacement string or a date format. Several rows without a default are completed later: the
// bilingual languages by readBilingualDefaults, the two report templates by readReports.
const TextRow TEXT_ROWS[] = {
    {u"TRELVAMOND_LOCK_STANDARD_NAME", textField<&C::sLockStandardName>(), nullptr, Trim::BlanksAndQuotes},
    {u"TRELVAMOND_LOCK_DISCIPLINE_NAME", textField<&C::sLockDisciplineName>(), nullptr, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_DRAWINGSCALE_DEFAULT_VALUE", textField<&C::sDrawingScaleDefault>(), nullptr, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_BILINGUAL_TEXT_LANGUAGE_1", textField<&C::sBilingualLanguage1>(), nullptr, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_BILINGUAL_TEXT_LANGUAGE_2", textField<&C::sBilingualLanguage2>(), nullptr, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_BILINGUAL_TEXT_KEYIN_1", textField<&C::sBilingualKeyin1>(), nullptr, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_BILINGUAL_TEXT_KEYIN_2", textField<&C::sBilingualKeyin2>(), nullptr, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_BILINGUAL_TEXT_INITIAL_KEYIN", textField<&C::sBilingualInitialKeyin>(), nullptr,
     Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_BILINGUAL_TEXT_TEMPLATE_FILE", textField<&C::sBilingualTemplateFile>(), nullptr,
     Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_CONVENTION_MODELNAME_HELP_FILE", textField<&C::sConventionModelNameHelpFile>(), nullptr,
     Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_CONVENTION_FILENAME_HELP_FILE", textField<&C::sConventionFileNameHelpFile>(), nullptr,
     Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_REPORT_NAMING", textField<&C::sReportNaming>(), u"Untitled", Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_SQL_LONG_STRING", textField<&C::sSqlLongString>(), u"", Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_REPORT_TEMPLATE_ACE_DSN_XLS", textField<&C::sReportTemplateAceDsnXls>(), nullptr,
     Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_REPORT_TEMPLATE_JET_DSN_XLS", textField<&C::sReportTemplateJetDsnXls>(), nullptr,
     Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_MENU_NAME", textField<&C::sMenuName>(), u"~Trelvamond", Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_USERS_CURRENT_GROUP", textField<&C::sUsersCurrentGroup>(), nullptr, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_REPLACETEXT_DATE_STRING", textField<&C::sReplaceDateString>(), nullptr, Trim::None},
    {u"_TRELVAMOND_REPLACETEXT_DATE_FORMAT", textField<&C::sReplaceDateFormat>(), nullptr, Trim::None},
    {u"_TRELVAMOND_REPLACETEXT_DICTVERSION_STRING", textField<&C::sReplaceDictVersionString>(), nullptr, Trim::None},
    {u"_TRELVAMOND_REPLACETEXT_USERDEFINED_STRING", textField<&C::sReplaceUserDefinedString>(), nullptr,
     Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_REPLACETEXT_APP_VERSION_STRING", textField<&C::sReplaceAppVersionString>(), nullptr,
     Trim::BlanksAndQuotes},
};

using H = CONFIG_HEAP_TEXTS;
// Values that may exceed a fixed buffer. A variable that is not set gives a null field, and the
// later steps test for that.
const HeapRow HEAP_ROWS[] = {
    {u"_TRELVAMOND_DRAWINGSCALE_VALUES", &H::pDrawingScaleValues, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_CONVENTION_MODELNAME", &H::pConventionModelName, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_CONVENTION_FILENAME", &H::pConventionFileName, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_CONVENTION_MODELNAME_DESCR", &H::pConventionModelNameDescr, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_CONVENTION_FILENAME_DESCR", &H::pConventionFileNameDescr, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_CONVENTION_MODELNAME_HELP_STRING", &H::pConventionModelNameHelp, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_CONVENTION_FILENAME_HELP_STRING", &H::pConventionFileNameHelp, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_WATERMARK_CELL_EXCLUSIONS", &H::pWatermarkCellExclusions, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_WATERMARK_LEVEL_EXCLUSIONS", &H::pWatermarkLevelExclusions, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_WATERMARK_CROSS", &H::pWatermarkCross, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_CERTIFY_PREWATERMARK_KEYIN", &H::pCertifyPreWatermarkKeyin, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_CERTIFY_POSTWATERMARK_KEYIN", &H::pCertifyPostWatermarkKeyin, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_CHECK_IGNORED_LEVELS", &H::pCheckIgnoredLevels, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_REPORT_CUSTOM_COMMANDS", &H::pReportCustomCommands, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_REPORT_CUSTOM_MVBA", &H::pReportCustomMvba, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_ALLOWED_TABLE_NAMES", &H::pAllowedTableNames, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_DISALLOWED_TABLE_NAMES", &H::pDisallowedTableNames, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_SIGNATURECELL_CELLS", &H::pSignatureCellCells, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_TITLEBLOCK_CELLS", &H::pTitleBlockCells, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_PLACE_BORDER_KEYIN", &H::pPlaceBorderKeyin, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_BORDERSHEETS_PLOT_SHAPE", &H::pBorderSheetsPlotShape, Trim::BlanksAndQuotes},
    {u"_TRELVAMOND_BRANDING_RENAME_TABLES", &H::pBrandingRenameTables, Trim::None},
};

using L = CONFIG_FILE_LISTS;
// pReportFileDsnDir has a fallback outside this table: when it stays null, comConfig_getVariables
// fills it from pFileDsnDir.
const FileListRow LIST_ROWS[] = {
    {u"_TRELVAMOND_COLOURTABLES", &L::pColourTables},
    {u"_TRELVAMOND_REPORT_IGNORED_REFFILES", &L::pReportIgnoredRefFiles},
    {u"_TRELVAMOND_REPORT_FILEDSN_DIR", &L::pReportFileDsnDir},
    {u"_TRELVAMOND_SIGNATURECELL_CELLLIBS", &L::pSignatureCellCellLibs},
    {u"_TRELVAMOND_TITLEBLOCK_CELLLIBS", &L::pTitleBlockCellLibs},
    {u"_TRELVAMOND_BORDERSHEETS", &L::pBorderSheets},
    {u"_TRELVAMOND_FILEDSN_DIR", &L::pFileDsnDir},
};

// ---- readers ------------------------------------------------------------------------
std::optional<bool> readFlag(const TChar* name)
{
    bool value = false;
    // A status other than success becomes an empty optional, so the callers can tell "set to
    // false" from "no usable value". That difference decides whether a row's default applies.
    if (tlConfig_getBoolean(name, &value) != TLLIB_SUCCESS)
        return std::nullopt;
    return value;
}

// Empty when no integer could be read. readDrawingScale and readReports depend on this being
// distinct from a variable that is set to 0.
std::optional<int> readInteger(const TChar* name)
{
    int value = 0;
    if (tlConfig_getInteger(name, &value) != TLLIB_SUCCESS)
        return std::nullopt;
    return value;
}

// A value that is set wins over the default. With bCellCaching (default 1), an unset variable
// stores 1 and one set to false stores 0; with bCheckCells (NO_DEFAULT), an unset variable leaves
// the byte untouched.
void readFlags(CONFIG_SETTINGS& config)
{
    for (const FlagRow& row : FLAG_ROWS)
        if (std::optional<bool> value = readFlag(row.name))
            config.*row.field = *value ? 1 : 0;
        else if (row.defaultValue != NO_DEFAULT)
            config.*row.field = static_cast<uint8_t>(row.defaultValue);
}

// Fills the 32-bit rows first and then the one-byte weights. The weights have no default branch,
// so their defaultValue entry is not looked at.
void readIntegers(CONFIG_SETTINGS& config)
{
    for (const IntRow& row : INT_ROWS)
        if (std::optional<int> value = readInteger(row.name))
            config.*row.field = *value;
        else if (row.defaultValue != NO_DEFAULT)
            config.*row.field = row.defaultValue;
    // The value is read as an int and narrowed to one byte, so 0 to 255 are kept as given, while
    // 300 would be stored as 44.
    for (const FlagRow& row : WEIGHT_ROWS)
        if (std::optional<int> value = readInteger(row.name))
            config.*row.field = static_cast<uint8_t>(*value);
}

// Reports plain success or failure. The capacity goes to the reader unchanged, so it must be the
// full size of the buffer.
bool readText(const TChar* name, TChar* buffer, int capacity, Trim trim)
{
    return (trim == Trim::None ? tlConfig_getString(name, buffer, capacity)
                               : tlConfig_getStringExt(name, buffer, capacity, QUOTE)) == TLLIB_SUCCESS;
}

void readTexts(CONFIG_SETTINGS& config)
{
    // The default is copied after a failed read only if the row has one. The count given to
    // tlString_copyN is one below the capacity, which leaves a place for the terminator.
    for (const TextRow& row : TEXT_ROWS) {
        TChar* buffer = row.field.buffer(config);
        if (!readText(row.name, buffer, row.field.capacity, row.trim) && row.defaultValue)
            tlString_copyN(buffer, row.defaultValue, row.field.capacity - 1);
    }
}

// Blanks, tabs and double quotes off both ends, in place.
void trimBlanksAndQuotes(TChar* text)
{
    // The same three characters are dropped in whatever order they occur, so nested or mixed runs
    // at an end disappear completely. Those between two kept characters stay.
    auto trimmed = [](TChar c) { return c == u' ' || c == u'\t' || c == u'"'; };
    size_t length = tlTChar_strlen(text);
    size_t first = 0;
    while (first < length && trimmed(text[first]))
        ++first;
    // The bound is first and not 0, so a text made up entirely of trimmed characters stops with
    // length equal to first and becomes empty instead of running below the start.
    while (length > first && trimmed(text[length - 1]))
        --length;
    // The move goes forward and the target is never ahead of the source, so the overlap does no
    // harm. For the seven characters blank, quote, a, blank, b, quote, blank: first is 2 and
    // length ends at 5, three characters move down and the terminator goes to index 3.
    for (size_t i = first; i < length; ++i)
        text[i - first] = text[i];
    text[length - first] = 0;
}

// Replaces each pointer without releasing the old one, so the block has to be empty or already
// freed when this runs. The new strings then belong to the block.
void readHeapTexts(CONFIG_HEAP_TEXTS& heap)
{
    for (const HeapRow& row : HEAP_ROWS) {
        // Null when there is no value. It is stored as null, which later steps read as "not set".
        TChar* value = tlConfig_getExpandedCfgVar(row.name);
        if (value && row.trim == Trim::BlanksAndQuotes)
            trimBlanksAndQuotes(value);
        heap.*row.field = value;
    }
}

// The lists are taken exactly as the reader returns them, without trimming, and belong to the
// block afterwards.
void readFileLists(CONFIG_FILE_LISTS& lists)
{
    for (const FileListRow& row : LIST_ROWS)
        lists.*row.field = tlConfig_getExpandedCfgVarFileList(row.name, true);
}

// The configuration file into which folder defaults are written back.
std::u16string rewriteFile()
{
    // A failed read gives an empty string. readFolders turns that into a null file and switches
    // the writing back off.
    TChar path[512] = {};
    if (tlConfig_getString(u"_TRELVAMOND_CONFIG_FILE", path, 512) != TLLIB_SUCCESS)
        return {};
    return path;
}

// ---- the named steps ------------------------------------------------------------------
void readTolerances(DICTIONARY_SETTINGS& settings)
{
    tlConfig_getDoubleWithDefault(u"_TRELVAMOND_MAX_ERROR_UORS", &settings.config.dGlobalErrorUors, 0.0);
    tlConfig_getDoubleWithDefault(u"_TRELVAMOND_MAX_REPROJECTED_ERROR_UORS", &settings.config.dMaxReprojectedErrorUors,
                                  15.0);
    TChar errorScale[256] = {};
    // Set to zero first, so that the field is 0.0 when no maximum scale is configured and does not
    // keep a value from an earlier read.
    settings.config.dMaxErrorScale = 0.0;
    // The two scales are alternatives. dMinMUErrorScale is read, with its default of 0.001, only
    // when the maximum scale is not set; otherwise that field is left as it was.
    if (tlConfig_getString(u"_TRELVAMOND_MAX_ERRORSCALE", errorScale, 256) == TLLIB_SUCCESS)
        settings.config.dMaxErrorScale = tlTChar_atof(errorScale);
    else
        tlConfig_getDoubleWithDefault(u"_TRELVAMOND_MIN_MU_ERRORSCALE", &settings.config.dMinMUErrorScale, 0.001);
    tlConfig_getDoubleWithDefault(u"_TRELVAMOND_BORDERSHEETS_ERROR_SCALE", &settings.config.dBorderSheetsErrorScale,
                                  1.001);
}

void readFolders(DICTIONARY_SETTINGS& settings)
{
    CONFIG_SETTINGS& config = settings.config;
    std::u16string cfgFile = rewriteFile();
    // Points into cfgFile, so that string has to stay alive and unchanged until the last call
    // below has returned.
    const TChar* file = cfgFile.empty() ? nullptr : cfgFile.c_str();
    bool rewrite = file != nullptr;
    std::u16string disciplines =
        tlFormat_stringW(u"$(TRELVAMOND_SERVER_DIR)\\Standards\\$(%s)\\Disciplines\\", u"TRELVAMOND_STANDARD_NAME");
    // This default depends on the current standard, and it is passed without a file and without
    // the rewrite flag. The other two folders pass both when a configuration file is known.
    tlConfig_getExpandedWithDefault(config.sDisciplinesDir, u"_TRELVAMOND_DISCIPLINES_DIR", disciplines.c_str(),
                                    nullptr, CFGLEVEL_Application, true, false, false, 256);
    tlConfig_getExpandedWithDefault(config.sReportDisciplinesDir, u"_TRELVAMOND_REPORT_DISCIPLINES_DIR",
                                    u"$(APPDATA)\\Kelvra Software\\Trelvamond Client\\Reports\\", file,
                                    CFGLEVEL_Application, true, rewrite, false, 256);
    tlConfig_getExpandedWithDefaultExt(settings.sStandardsDir, u"TRELVAMOND_STANDARDS_DIR",
                                       u"$(TRELVAMOND_SERVER_DIR)\\Standards\\", file, CFGLEVEL_Application, true,
                                       rewrite, false, 256, false, true);
}

// Needs bUseDefaultScale preset to 1 and the heap texts already read. The flag can be set twice:
// first from the integer variable, then from the form of the value list.
void readDrawingScale(CONFIG_SETTINGS& config)
{
    std::optional<int> useDefault = readInteger(u"_TRELVAMOND_DRAWINGSCALE_USE_DEFAULT");
    // Only the value 1 turns the default scale off at this point; 0 or 2 turns it on. If the
    // variable is not set, both fields keep what they had.
    if (useDefault) {
        config.iDrawingScaleUseDefault = *useDefault;
        config.bUseDefaultScale = *useDefault != 1 ? 1 : 0;
    }
    // The command is fetched raw, without expanding references in it. It is cut to 255 characters
    // before its quotes are removed, so a very long command loses its tail.
    WString command;
    if (msCfgVar_getRaw(u"_TRELVAMOND_DRAWINGSCALE_COMMAND", &command, nullptr, nullptr) == SUCCESS)
        tlString_replaceChars(config.sDrawingScaleCommand, tlConv_cutAt(command.c_str(), 255).c_str(), QUOTE, nullptr,
                              false);
    TChar* values = config.heap.pDrawingScaleValues;
    if (!values)
        return;
    // Square brackets mark a list that leaves bUseDefaultScale alone; the brackets and anything
    // after the closing one are dropped, so [A;B]x becomes A;B. If the closing bracket is missing,
    // find returns npos and the whole rest is kept. A plain, non-empty list such as A;B clears
    // bUseDefaultScale, unless the integer variable is 2.
    if (values[0] == u'[') {
        // A separate copy, because the result is written back to the start of the buffer it came
        // from. It is at least one character shorter than the original text, so it fits.
        std::u16string inside(values + 1);
        inside = inside.substr(0, inside.find(u']'));
        tlString_copyN(values, inside.c_str(), static_cast<int>(inside.size()));
    } else if (values[0] && useDefault.value_or(0) != 2)
        config.bUseDefaultScale = 0;
}

// Tests for an empty field, not for a failed read, so a variable that is set to nothing also gets
// the default. It must run after readTexts, which fills these fields.
void readBilingualDefaults(CONFIG_SETTINGS& config)
{
    if (!config.sBilingualLanguage1[0])
        tlString_copyN(config.sBilingualLanguage1, u"French:", 63);
    if (!config.sBilingualLanguage2[0])
        tlString_copyN(config.sBilingualLanguage2, u"English:", 63);
}

// Lets a configuration value, which is a single line, carry a help text of several lines. Null is
// accepted because the heap texts are null when not set.
void semicolonsToLineEnds(TChar* text)
{
    for (; text && *text; ++text)
        if (*text == u';')
            *text = u'\n';
}

// Comma- or blank-separated attribute ids up to the first one below 1.
void readClearByAttrib(CONFIG_SETTINGS& config)
{
    TChar* value = tlConfig_getExpandedCfgVar(u"_TRELVAMOND_WATERMARKS_CLEAR_BYATTRIB");
    // A variable that is not set gives the one default id. That differs from a variable that is
    // set but starts with a value below 1, which leaves an empty list with a count of 0.
    if (!value) {
        config.iClearByAttrib[0] = CONFIG_CLEAR_BYATTRIB_DEFAULT;
        config.iClearByAttribCount = 1;
        return;
    }
    // The ids are collected in a local array first, so the settings receive only the part before
    // the terminating value.
    int ids[CONFIG_CLEAR_BYATTRIB_MAX] = {};
    int count = 0;
    tlStringAsList_readToIntegerArray(ids, &count, CONFIG_CLEAR_BYATTRIB_MAX, value, u" \t", u" \t", nullptr, u", \t",
                                      nullptr, true);
    tlConfig_free(value);
    config.iClearByAttribCount = 0;
    // Stops at the first id below 1 and ignores the rest: 22, 23, 0, 24 stores 22 and 23 with a
    // count of 2. The test i < count comes first, so unused slots of ids are not examined.
    for (int i = 0; i < count && ids[i] >= 1; ++i)
        config.iClearByAttrib[config.iClearByAttribCount++] = ids[i];
}

// Depends on earlier steps: bCheckShapesAsLinear comes from readFlags, and the cross and key-in
// texts come from readHeapTexts.
void readWatermarkTexts(CONFIG_SETTINGS& config)
{
    // Parsing the symbology is left to the registered reader. With no text or no reader,
    // watermarkCross is not changed here.
    if (config.heap.pWatermarkCross && hooks().symbology)
        hooks().symbology(&config.watermarkCross, config.heap.pWatermarkCross, FEATURE_TYPE_LINEAR,
                          config.bCheckShapesAsLinear != 0);
    // An explicit pre-watermark key-in has priority. Otherwise one is built from the levels to
    // switch off: the value 10-12 gives "of=10-12;selview all". The field is null at this point,
    // so tlStringDynamic_add starts a new string that comConfig_freeVariables releases later.
    if (!config.heap.pCertifyPreWatermarkKeyin)
        if (TChar* levelsOff = tlConfig_getExpandedCfgVar(u"_TRELVAMOND_DISPLAY_LEVELS_OFF")) {
            std::u16string keyin = tlFormat_stringW(u"of=%s;selview all", levelsOff);
            tlConfig_free(levelsOff);
            tlStringDynamic_add(&config.heap.pCertifyPreWatermarkKeyin, keyin.c_str());
        }
    readClearByAttrib(config);
}

void warnPeriod(const TChar* text) { errorMsg_logMessage(text, WARNING_BOX, MSGBOX_ICON_Warning, 1); }

// The older form "code, day, month, year".
void readScanPeriodValue(SCAN_PERIOD_SETTINGS& period)
{
    // An unset or empty variable returns before anything is changed, so the period keeps the state
    // that readScanPeriod gave it.
    TChar value[256] = {};
    if (!readText(u"_TRELVAMOND_SCANPERIOD_VALUE", value, 256, Trim::BlanksAndQuotes) || !value[0])
        return;
    // Both dates are switched off before parsing, so each early return below leaves the period
    // disabled rather than half updated.
    period.bActiveDate1 = period.bActiveDate2 = 0;
    // sscanf works on char, so the 16-bit text has to be narrowed first.
    std::string narrow = tlConv_toNarrow(value);
    unsigned code = 0, day = 0, month = 0, year = 0;
    // All four numbers must be present. For "6, 15, 3, 2012" the code is 6, the day 15, the month
    // 3 and the year 2012; a text with fewer numbers ends here without a warning.
    if (std::sscanf(narrow.c_str(), "%u, %u, %u, %u", &code, &day, &month, &year) != 4)
        return;
    if (year > 2038 || month > 12 || day > 31) {
        errorMsg_logMessageV(WARNING_BOX, MSGBOX_ICON_Warning, 1,
                             u"WARNING: The current scan period specified by the administrator is not valid. The "
                             u"current date is set to:\n%d/%d/%d (DD/MM/YYYY)\n\nThe scan date will be disabled "
                             u"until a correct date is entered.",
                             day, month, year);
        return;
    }
    // Only the first date is activated, since this form describes a single date. bActiveDate2
    // stays 0 from above.
    period.bActiveDate1 = 1;
    period.date1.iDay = static_cast<int>(day);
    period.date1.iMonth = static_cast<int>(month);
    period.date1.iYear = static_cast<int>(year);
    // The period code's (segment, mode) of date 1; code 1 also resets the
    // second part's.
    struct CodeRow
    {
        unsigned code;
        int segment;
        int mode;
    };
    // Several codes share a meaning: 1 and 2 both give segment 1, mode 0, which rangeOf treats as
    // "after the date". Code 6 gives segment 1, mode 1, "after the conversion time of the model".
    // A code that is not listed, such as 3, leaves the segment and mode as they were while the
    // date is still active.
    static const CodeRow CODES[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {5, 0, 1}, {6, 1, 1}, {7, 0, 1}, {8, 1, 1}};
    for (const CodeRow& row : CODES)
        if (row.code == code) {
            period.iSegment1 = row.segment;
            period.iMode1 = row.mode;
        }
    if (code == 1)
        period.iSegment2 = period.iMode2 = 0;
}

// The full form: 14 integers.
void readScanPeriodSettings(SCAN_PERIOD_SETTINGS& period)
{
    // Like the older form, an unset or empty value changes nothing, so a period set by
    // readScanPeriodValue survives. A non-empty value replaces it.
    TChar value[512] = {};
    if (!readText(SCAN_PERIOD_SETTINGS_VAR, value, 512, Trim::BlanksAndQuotes) || !value[0])
        return;
    // Done before parsing, so a malformed list switches off even a period that the older variable
    // had just set up.
    period.bActiveDate1 = period.bActiveDate2 = 0;
    int values[SCAN_PERIOD_VALUES] = {};
    int count = 0;
    if (tlStringAsList_readToIntegerArray(values, &count, SCAN_PERIOD_VALUES, value, u" \t", u" \t", nullptr, u",",
                                          nullptr, true) != TLLIB_SUCCESS) {
        warnPeriod(
            tlFormat_stringW(u"WARNING: The current scan period variable '%s' has not been defined correctly. It is "
                             u"currently set to: '%s'.",
                             SCAN_PERIOD_SETTINGS_VAR, value)
                .c_str());
        return;
    }
    // A wrong count is refused as a whole, because the values are known only by position and a
    // missing one would shift the meaning of those after it.
    if (count != SCAN_PERIOD_VALUES) {
        warnPeriod(
            tlFormat_stringW(u"WARNING: The value of configuration variable '%s' is meant to consist of %d integer "
                             u"values, but %d were supplied.\n\nThe scan period will be disabled until this setting is "
                             u"corrected.",
                             SCAN_PERIOD_SETTINGS_VAR, SCAN_PERIOD_VALUES, count)
                .c_str());
        return;
    }
    // Positions 0 to 5 describe the first date, 6 to 12 the second with its operator, and 13 the
    // selector. For example 1,0,0,15,6,2012,0,0,0,0,1,1,1970,0 means "before 15 June 2012" with
    // the second date off.
    period.bActiveDate1 = values[0] != 0;
    period.iSegment1 = values[1];
    period.iMode1 = values[2];
    period.date1.iDay = values[3];
    period.date1.iMonth = values[4];
    period.date1.iYear = values[5];
    period.bActiveDate2 = values[6] != 0;
    period.iOperator = values[7];
    period.iSegment2 = values[8];
    period.iMode2 = values[9];
    period.date2.iDay = values[10];
    period.date2.iMonth = values[11];
    period.date2.iYear = values[12];
    period.iOrSelector = values[13];
    // The result is not used on purpose of the period itself: the call switches off dates that are
    // out of range, and it also returns an error for a valid period with a single date, so its
    // status would not tell whether the setting is good.
    comConfig_validateScanPeriod(&period, nullptr, nullptr);
}

// The later step wins: the older variable is applied first and the full form after it, so the full
// form decides when both are set.
void readScanPeriod(SCAN_PERIOD_SETTINGS& period)
{
    std::optional<bool> allow = readFlag(u"_TRELVAMOND_SCANPERIOD_ALLOWUSER");
    period.bAllow = allow.value_or(false) ? 1 : 0;
    // Without permission, dates left in the dialog settings are switched off first. The two
    // variables are still read afterwards, so a period given by the configuration applies even
    // where the user may not choose one. With permission, the stored dates survive if neither
    // variable is set.
    if (!allow.value_or(false))
        period.bActiveDate1 = period.bActiveDate2 = 0;
    readScanPeriodValue(period);
    readScanPeriodSettings(period);
}

void readReports(DICTIONARY_SETTINGS& settings)
{
    CONFIG_SETTINGS& config = settings.config;
    // Cleared first, so that an unset variable does not leave the name of an earlier read.
    config.sReportOutputDefaultName[0] = 0;
    if (tlConfig_getString(u"_TRELVAMOND_REPORT_OUTPUT_DEFAULT_NAME", config.sReportOutputDefaultName, 256) ==
        TLLIB_SUCCESS)
        tlString_stripOuterQuotes(config.sReportOutputDefaultName);
    // The general template variable is consulted only when both specific ones are empty, and its
    // value goes into the Jet field. This must follow readTexts, which fills the two fields being
    // tested.
    if (!config.sReportTemplateAceDsnXls[0] && !config.sReportTemplateJetDsnXls[0])
        readText(u"_TRELVAMOND_REPORT_TEMPLATE_DSN_XLS", config.sReportTemplateJetDsnXls, 512, Trim::BlanksAndQuotes);
    // A negative value locks the report's "all models" switch: the stored
    // choice is kept negative; without the variable a lock of -1 is lifted.
    int32_t& addAllModels = settings.dialog.report.iAddAllModels;
    // Traced cases: stored 0 with variable -2 becomes 2 and then -2; stored 3 with variable -1
    // becomes -3, keeping the choice but locking it; stored 3 with variable 1 stays 3. A stored -3
    // also stays as it is when the variable is 1, since a positive value does not remove the sign.
    if (std::optional<int> autoGet = readInteger(u"_TRELVAMOND_REPORT_AUTOGETMODELS")) {
        if (addAllModels == 0)
            addAllModels = std::abs(*autoGet);
        if (*autoGet < 0)
            addAllModels = -std::abs(addAllModels);
    } else if (addAllModels == -1)
        addAllModels = 0;
}

void readLogging(CONFIG_SETTINGS& config)
{
    // The size is read as text because the reader with a default works on strings; the default of
    // 10240 is therefore a string as well.
    TChar maxSize[64] = {};
    tlConfig_getExpandedWithDefault(maxSize, u"TRELVAMOND_LOG_FILE_MAXSIZE", u"10240", nullptr, CFGLEVEL_User, true,
                                    false, false, 64);
    // Widened to 64 bits before the multiplication, so a large setting does not overflow an int.
    // The default of 10240 gives 10485760.
    config.iLogFileMaxSize = static_cast<int64_t>(tlTChar_atoi(maxSize)) * 1024;
    generalLog_readPaths(config.sLogFileDir, config.sLogFile, CFGLEVEL_Application, true);
}

void readMatching(DICTIONARY_SETTINGS& settings)
{
    // A set variable goes to both the configuration and the current WildcardMode. Without it only
    // the configuration field gets 3, and WildcardMode keeps the choice it had.
    if (std::optional<int> wildcard = readInteger(u"_TRELVAMOND_WILDCARD_TYPE"))
        settings.config.iWildcardType = settings.WildcardMode = *wildcard;
    else
        settings.config.iWildcardType = 3;
}

// The scan types that the administrator switched off are off in the
// conform dialog and in the scan's supported types.
void narrowScanTypes(DICTIONARY_SETTINGS& settings)
{
    // Works in one direction: a type is switched off here but never on, so a type that the user
    // turned off stays off even when its check flag is set. It needs the flags from readFlags.
    const CONFIG_SETTINGS& config = settings.config;
    CONFORM_SCAN_TYPES& scanType = settings.dialog.conform.scanType;
    if (!config.bCheckText)
        scanType.iText = 0;
    if (!config.bCheckCells)
        scanType.iCells = 0;
    if (!config.bCheck3dObjects)
        scanType.iSolid = 0;
    if (!config.bCheckTags)
        scanType.iTags = 0;
    // The element types are narrowed by the registered function. It receives the shared cell
    // definition flag too, which has no counterpart among the dialog switches above.
    if (hooks().narrowTypes)
        hooks().narrowTypes(settings.locateElementTypes, config.bCheckCells != 0, config.bCheckText != 0,
                            config.bCheckTags != 0, config.bCheckSharedCellDef != 0, config.bCheck3dObjects != 0);
}

// ---- the period's ranges -------------------------------------------------------------
struct RangeCheck
{
    const TChar* name;
    // Position in the 14-value variable counted from 1, as shown in the warning. It is one more
    // than the index used in readScanPeriodSettings, so iSegment1, taken from values[1], is
    // argument 2.
    int argument;
    // Exactly one of field and dateField is set in a row. checkRanges tries field first and
    // otherwise uses dateField without testing it, so a row with both null is not allowed.
    int32_t SCAN_PERIOD_SETTINGS::*field;
    int32_t PERIOD_DATE::*dateField;
    // Both limits are part of the valid range.
    int low;
    int high;
};

// Covers arguments 2 to 6. Argument 1 is the switch of the date and is reduced to on or off when
// read, so it has no range.
const RangeCheck DATE1_CHECKS[] = {
    {u"Scan Period Segment", 2, &SCAN_PERIOD_SETTINGS::iSegment1, nullptr, 0, 1},
    {u"Scan Period Mode", 3, &SCAN_PERIOD_SETTINGS::iMode1, nullptr, 0, 10},
    {u"Scan Period Day", 4, nullptr, &PERIOD_DATE::iDay, 1, 31},
    {u"Scan Period Month", 5, nullptr, &PERIOD_DATE::iMonth, 1, 12},
    {u"Scan Period Year", 6, nullptr, &PERIOD_DATE::iYear, 1970, 2038},
};

// Covers arguments 8 to 14, with argument 7 being the switch of the second date. The operator and
// the selector are checked here because they matter only when there is a second date.
const RangeCheck DATE2_CHECKS[] = {
    {u"Scan Period Operator", 8, &SCAN_PERIOD_SETTINGS::iOperator, nullptr, 0, 2},
    {u"Scan Period Segment", 9, &SCAN_PERIOD_SETTINGS::iSegment2, nullptr, 0, 1},
    {u"Scan Period Mode", 10, &SCAN_PERIOD_SETTINGS::iMode2, nullptr, 0, 10},
    {u"Scan Period Day", 11, nullptr, &PERIOD_DATE::iDay, 1, 31},
    {u"Scan Period Month", 12, nullptr, &PERIOD_DATE::iMonth, 1, 12},
    {u"Scan Period Year", 13, nullptr, &PERIOD_DATE::iYear, 1970, 2038},
    {u"Scan Period 'Or' Selector", 14, &SCAN_PERIOD_SETTINGS::iOrSelector, nullptr, 0, 1},
};

// True when every value is in its range; else warns about the first that
// is not.
template <size_t N>
bool checkRanges(const SCAN_PERIOD_SETTINGS& period, const PERIOD_DATE& date, const RangeCheck (&checks)[N])
{
    // Stops at the first value outside its range, so the user sees one warning per date and not
    // one for each bad value. The number of checks comes from the array type, so rows can be added
    // without adjusting a count.
    for (const RangeCheck& check : checks) {
        int value = check.field ? period.*check.field : date.*check.dateField;
        if (value >= check.low && value <= check.high)
            continue;
        errorMsg_logMessageV(WARNING_BOX, MSGBOX_ICON_Warning, 1,
                             u"WARNING: The current %s specified by the administrator in the configuration variable "
                             u"'%s' (argument %d) is set to %d, which is not valid. The valid range for this "
                             u"variable is from %d to %d.\n\nThe scan period will be disabled until this setting is "
                             u"corrected.",
                             check.name, SCAN_PERIOD_SETTINGS_VAR, check.argument, value, check.low, check.high);
        return false;
    }
    return true;
}
}  // namespace

// The order of the steps matters: flags come before the steps that test them, texts before their
// fallbacks, and heap texts before the drawing scale and watermark steps. It returns success for
// null settings too, and individual failures do not show in the result.
int comConfig_getVariables(DICTIONARY_SETTINGS* settings)
{
    if (!settings)
        return TLLIB_SUCCESS;
    CONFIG_SETTINGS& config = settings->config;
    // The pointers are reset without being released. When a block is read again,
    // comConfig_freeVariables has to be called first, or the strings from the earlier read are
    // lost.
    config.heap = {};
    config.lists = {};
    config.sDisciplinesDir[0] = 0;
    config.sDrawingScaleDefault[0] = 0;
    // Presets for settings that may be missing from the configuration. They must precede the
    // readers: readFlags would leave bReportRefsScaleIndependent alone, and readDrawingScale
    // changes bUseDefaultScale only in some cases.
    config.bUseDefaultScale = 1;
    config.bReportRefsScaleIndependent = 1;

    readFlags(config);
    readIntegers(config);
    // Can switch the ordering on but not off. If the variable is false or not set, the stored
    // choice stays.
    if (readFlag(u"_TRELVAMOND_TABLE_ORDERBY_DESCRIPTION").value_or(false))
        settings->dialog.ftm.orderBy = 1;
    readTolerances(*settings);
    readFolders(*settings);
    readTexts(config);
    readHeapTexts(config.heap);
    readFileLists(config.lists);
    // Edits pDrawingScaleValues in place, so the heap texts must be in by now.
    readDrawingScale(config);
    readBilingualDefaults(config);
    semicolonsToLineEnds(config.heap.pConventionModelNameHelp);
    semicolonsToLineEnds(config.heap.pConventionFileNameHelp);
    readWatermarkTexts(config);
    readScanPeriod(settings->dialog.conform.period);
    readReports(*settings);
    // The fallback builds a string of its own instead of sharing the pointer, because
    // comConfig_freeVariables releases each list field separately.
    if (!config.lists.pReportFileDsnDir && config.lists.pFileDsnDir)
        tlStringDynamic_add(&config.lists.pReportFileDsnDir, config.lists.pFileDsnDir);
    readLogging(config);
    readMatching(*settings);
    tlConfig_getExpandedWithDefault(config.sTechSupportUrl, u"_TRELVAMOND_TECHSUPPORT_URL", u"", nullptr, CFGLEVEL_User,
                                    false, false, false, 256);
    tlConfig_getExpandedWithDefault(config.sMakerWebAddress, u"_TRELVAMOND_MAKER_URL", u"", nullptr, CFGLEVEL_User,
                                    false, false, false, 256);
    // Uses the check flags after they have been read, and limits the dialog's scan types
    // accordingly.
    narrowScanTypes(*settings);
    return TLLIB_SUCCESS;
}

// The function is called from within comConfig_getVariables, so it must be registered before the
// configuration is read to take effect on that read. Null removes it again.
void comConfig_setSymbologyReader(ComConfig_SymbologyReader reader) { hooks().symbology = reader; }

// Also called during comConfig_getVariables, so the same order applies. A later registration does
// not narrow the types of a block that has already been read.
void comConfig_setTypeNarrower(ComConfig_TypeNarrower narrower) { hooks().narrowTypes = narrower; }

// Used when a range is computed, not when the configuration is read. It is needed for modes 3 to
// 10 in rangeOf; without it those modes leave the range unrestricted.
void comConfig_setWatermarkTime(ComConfig_WatermarkTime reader) { hooks().watermarkTime = reader; }

// Releases what comConfig_getVariables allocated in the block, walking the same two tables. The
// settings object itself still belongs to the caller.
int comConfig_freeVariables(DICTIONARY_SETTINGS* settings)
{
    if (!settings)
        return TLLIB_SUCCESS;
    for (const HeapRow& row : HEAP_ROWS)
        if (settings->config.heap.*row.field) {
            // The pointer is set to null right after the release, so a second call skips it and
            // later readers see "not set".
            dlmSystem_mdlFree(settings->config.heap.*row.field);
            settings->config.heap.*row.field = nullptr;
        }
    // Takes the address of the field, not its value, and is called without a null test, unlike the
    // heap texts above.
    for (const FileListRow& row : LIST_ROWS)
        tlStringDynamic_free(&(settings->config.lists.*row.field));
    return TLLIB_SUCCESS;
}

// Removes this one variable from the running session. The other configuration variables and the
// settings block are not touched.
int comConfig_undefineVariables()
{
    msCfgVar_undefine(u"TRELVAMOND_DRAWING_SCALE");
    return TLLIB_SUCCESS;
}

// Success means that both dates are active and valid. An error does not mean the period is
// unusable: with a valid first date and no second one the result is an error, yet bActiveDate1
// stays set. Callers should look at the two flags.
int comConfig_validateScanPeriod(SCAN_PERIOD_SETTINGS* period, DgnModelRef*, void*)
{
    if (!period)
        return TLLIB_ERROR;
    // The second date has meaning only in combination with the first, so a bad first date switches
    // off both.
    if (period->bActiveDate1 && !checkRanges(*period, period->date1, DATE1_CHECKS))
        period->bActiveDate1 = period->bActiveDate2 = 0;
    if (!period->bActiveDate1 || !period->bActiveDate2)
        return TLLIB_ERROR;
    // A bad second date switches off only itself, and the period goes on with the first date
    // alone.
    if (!checkRanges(*period, period->date2, DATE2_CHECKS)) {
        period->bActiveDate2 = 0;
        return TLLIB_ERROR;
    }
    period->bActiveDate2 = 1;
    return TLLIB_SUCCESS;
}

// The buffer's size is not passed, so out must be large enough for whatever path tlFile_find
// writes. With warn off, failures are reported by the status alone.
int comConfig_findFileByConfig(TChar* out, const TChar* variable, const TChar* description, const TChar* extraText,
                               bool warn)
{
    if (!out || !variable || !variable[0] || !description)
        return TLLIB_ERROR;
    TChar* value = tlConfig_getExpandedCfgVar(variable);
    if (!value) {
        if (warn) {
            std::u16string text =
                tlFormat_stringW(u"WARNING: The required Workspace Configuration variable:\n'%s'\nhas not "
                                 u"been set.\n\n",
                                 variable);
            if (extraText)
                text += extraText;
            // The extra text decides the box: with it the message goes to the warning box, without
            // it to the information box. The icon is the same in both cases.
            errorMsg_logMessage(text.c_str(), extraText ? WARNING_BOX : INFO_BOX, MSGBOX_ICON_Warning, 1);
        }
        return TLLIB_ERROR;
    }
    int status = tlFile_find(out, value, nullptr, nullptr);
    if (status != TLLIB_SUCCESS && warn)
        // the information message of the message service
        errorMsg_logMessage(
            tlFormat_stringW(u"WARNING: Couldn't find %s:\n'%s'.\n\nCheck that the file exists and that the "
                             u"workspace configuration variable: '%s' has been set correctly.",
                             description, value, variable)
                .c_str(),
            WARNING_BOX, MSGBOX_ICON_Information, 1);
    // Released only now, because the message above still shows the value.
    tlConfig_free(value);
    return status;
}

// The buffer must hold 32 characters, 31 for the name and one for the terminator. It is filled for
// an unknown level as well.
int comConfig_setWSLevelName(TChar* out, int level)
{
    struct LevelName
    {
        int level;
        const TChar* name;
    };
    static const LevelName NAMES[] = {
        {CFGLEVEL_System, u"System"},
        {CFGLEVEL_Application, u"Application"},
        {2, u"Site"},
        {3, u"Project"},
        {CFGLEVEL_User, u"User"},
        {CFGLEVEL_Predefined, u"Predefined"},
        {CFGLEVEL_SysEnv, u"System Environment"},
    };
    if (!out)
        return TLLIB_ERROR;
    for (const LevelName& entry : NAMES)
        if (entry.level == level) {
            tlString_copyN(out, entry.name, 31);
            return TLLIB_SUCCESS;
        }
    // An unknown level still gives a printable text, so a caller that ignores the error has
    // something to show.
    tlString_copyN(out, u"Unknown", 31);
    return TLLIB_ERROR;
}

// ---- the scan period's time ranges -------------------------------------------------------
namespace {
// Both ends use the time scale of tlTime_getDoubleFromTime, so they can be compared with the
// current time.
struct Range
{
    double start;
    double end;
};

// Gives the last second of the day, the time that rangeOf passes for an "after" segment.
void setEndOfDay(PERIOD_DATE& date)
{
    date.iHour = 23;
    date.iMin = 59;
    date.iSec = 59;
}

void clearTime(PERIOD_DATE& date) { date.iHour = date.iMin = date.iSec = 0; }

// Both ends are handed over by address, and kind tells the time library which side of the date is
// wanted. The date must be complete, including the time of day.
void periodOf(Range& range, int kind, const PERIOD_DATE& date)
{
    tlTime_getPeriodFromSettings(&range.start, &range.end, kind, date.iYear, date.iMonth, date.iDay, date.iHour,
                                 date.iMin, date.iSec);
}

// The last-modified time of the model's first control element; 0 when
// the model or that element cannot be read.
double conversionTime(DgnModelRef* model)
{
    // A section whose first position is not below its end contains no elements, so it is handled
    // like a model that cannot be read.
    UInt32 first = 0, end = 0;
    if (!model || mdlModelRef_getSectionPositions(model, MODEL_SECTION_Control, &first, &end) != SUCCESS ||
        first >= end)
        return 0.0;
    MSElement element;
    if (mdlElement_read(&element, model, first) != SUCCESS)
        return 0.0;
    return element.ehdr.lastModified;
}

// The local date and time of a moment (seconds since 1970).
void writeLocalTime(PERIOD_DATE& date, Int64 seconds)
{
    TLLIB_TIME_AND_DATE local{};
    tlTime_buildDateAndTimeStructFromTimeT(&local, seconds);
    // Filled by position, so this order must match the order in which PERIOD_DATE declares its
    // members: from seconds up to the year.
    date = {local.iSec, local.iMin, local.iHour, local.iDay, local.iMonth, local.iYear};
}

// Element times are in milliseconds. The cast drops the fraction, so 1500.0 becomes second 1.
void writeMoment(PERIOD_DATE& date, double milliseconds)
{
    writeLocalTime(date, static_cast<Int64>(milliseconds / 1000.0));
}

// One range of the period: segment 0 "before", 1 "after".
void rangeOf(Range& range, DgnModelRef* model, int segment, int mode, PERIOD_DATE& date)
{
    // Stays empty when no time could be determined. In that case the function returns without
    // touching range, and the caller's preset of "0 to now" remains.
    std::optional<double> moment;
    switch (mode) {
    case 0:
        // The time of day is fixed here whatever the date held: 00:00:00 for "before" and 23:59:59
        // for "after". The change is made in the caller's date.
        clearTime(date);
        if (segment == 1)
            setEndOfDay(date);
        periodOf(range, segment == 1 ? TLTIME_PERIOD_AfterDay : TLTIME_PERIOD_BeforeDay, date);
        return;
    // This mode yields a moment in each case. A model that cannot be read counts as 0, the start
    // of 1970, and not as "no time found".
    case 1: moment = conversionTime(model); break;
    case 2:
        // Works like mode 0 but with today's date, which overwrites the date that was passed in.
        writeLocalTime(date, static_cast<Int64>(std::time(nullptr)));
        clearTime(date);
        if (segment == 1)
            setEndOfDay(date);
        periodOf(range, segment == 1 ? TLTIME_PERIOD_AfterDay : TLTIME_PERIOD_BeforeDay, date);
        return;
    default:
        // The range test keeps unknown modes away from the registered reader. The reader must
        // return true for its time to count; otherwise the range stays unrestricted.
        if (mode >= 3 && mode <= 10 && hooks().watermarkTime) {
            double time = 0.0;
            if (hooks().watermarkTime(model, mode, &time))
                moment = time;
        }
        break;
    }
    if (!moment)
        return;
    // The moment is first converted to local date fields, because the time library builds the
    // range from them. The caller's date therefore shows the moment that was used.
    writeMoment(date, *moment);
    periodOf(range, segment == 1 ? TLTIME_PERIOD_AfterMoment : TLTIME_PERIOD_BeforeMoment, date);
}
}  // namespace

// Each output pointer may be null, and so may the two dates. Dates that are passed in can be
// rewritten with the time actually used. The unnamed integer parameter has no effect on the
// result.
int comConfig_getScanPeriodRange(double* start1, double* end1, double* start2, double* end2, DgnModelRef* model,
                                 int segment1, int segment2, int mode1, int mode2, int op, int, PERIOD_DATE* date1,
                                 PERIOD_DATE* date2, bool date2Active, bool* until)
{
    double now = tlTime_getDoubleFromTime(static_cast<Int64>(std::time(nullptr)));
    // Both ranges start as "everything up to now". This is what remains when a mode finds no time,
    // and for the second range whenever date2Active is false.
    Range first{0.0, now}, second{0.0, now};
    if (until)
        *until = false;
    // Stand in for dates that the caller did not pass, since rangeOf needs an object to write to.
    PERIOD_DATE scratch1{}, scratch2{};
    rangeOf(first, model, segment1, mode1, date1 ? *date1 : scratch1);
    if (date2Active)
        rangeOf(second, model, segment2, mode2, date2 ? *date2 : scratch2);
    // The ends are put in ascending order, so callers can rely on start not being above end.
    if (first.start > first.end)
        std::swap(first.start, first.end);
    // An end of 0.0 is exempt from the exchange, so such a second range is returned as it was
    // computed.
    if (date2Active && second.end != 0.0 && second.end < second.start)
        std::swap(second.start, second.end);
    // Operator 2 joins the two into one span, from the start of the first to the end of the
    // second. If the first range runs from 100 to now and the second from 0 to 200, the first
    // becomes 100 to 200 and until is set. It is applied only if the caller takes all four values,
    // and the second range is still returned as well.
    if (op == 2 && start1 && end1 && start2 && end2) {
        if (until)
            *until = true;
        first.end = second.end;
    }
    if (start1)
        *start1 = first.start;
    if (end1)
        *end1 = first.end;
    if (start2)
        *start2 = second.start;
    if (end2)
        *end2 = second.end;
    return TLLIB_SUCCESS;
}

// ---- the level-creation prompt ----------------------------------------------------------------
namespace {

constexpr int MESSAGE_SIZE = 2048;         // the longest text: a 511-character name in the question
constexpr int REWRITE_MESSAGE_MAX = 1024;  // the rewrite warning with the host's text

}  // namespace

// Creates the level when it is missing. Interactive calls ask first; other calls create it without
// a question and show no messages. Success means that the level exists on return, whether or not
// it was just created.
int comConfig_checkLevelExists(const TChar* name, bool interactive, bool* doNotShow)
{
    if (!name || !name[0])
        return TLLIB_ERROR;
    DgnModelRef* model = tlDgnFile_getActiveModel();
    // The usual case ends here, before the creation capability is looked at, so an existing level
    // is accepted even where creating levels is disabled.
    if (tlLevel_nameExists(name, model, nullptr))
        return TLLIB_SUCCESS;
    TChar message[MESSAGE_SIZE];
    if (!mdlCapability_isEnabled(CAPABILITY_LEVELS_CREATE)) {
        if (interactive) {
            // The count is one below the size of the buffer, which keeps a place for the
            // terminator.
            tlTChar_snprintf(message, MESSAGE_SIZE - 1,
                             u"Note: The level '%s' does not exist.\n\nLevel creation has been disabled.", name);
            tlDialog_openMessageBox(MSGBOX_ERROR, message, MSGBOX_ICON_Information);
        }
        return TLLIB_ERROR;
    }
    if (interactive) {
        tlTChar_snprintf(message, MESSAGE_SIZE - 1,
                         u"The level '%s' does not exist in this model and is not defined in your active DGNLIB "
                         u"files for the current workspace.\n\nDo you wish to create it now?",
                         name);
        int answer;
        // The box with the check box is used only when the caller passes a flag that is still
        // false, since otherwise there is no choice left to record.
        if (!doNotShow || *doNotShow) {
            answer = tlDialog_openMessageBox(MSGBOX_YESNO, message, MSGBOX_ICON_Question);
        } else {
            int toggle = 0;
            answer = tlDialogMsgBox_promptOKCancel(&toggle, u"Create New Level?", message, u"Do not show me again.",
                                                   nullptr, nullptr, TLDIALOG_MSGBOX_ICON_WARNING);
            // The choice is stored only after OK, so cancelling leaves the caller's flag alone. OK
            // is then turned into the yes answer, so that both kinds of box share the test below.
            if (answer == ACTIONBUTTON_OK) {
                *doNotShow = toggle != 0;
                answer = ACTIONBUTTON_YES;
            }
        }
        if (answer != ACTIONBUTTON_YES)
            return TLLIB_ERROR;
    }
    LevelId id = 0;
    // Creating the level and rewriting the level table are two steps, and the second runs only if
    // the first succeeded. The status therefore belongs to the step that failed.
    StatusInt status = mdlLevel_create(&id, model, name, LEVEL_NULL_CODE, LEVEL_NULL_ID);
    if (status == SUCCESS)
        status = mdlLevelTable_rewrite(model);
    if (status == SUCCESS)
        return TLLIB_SUCCESS;
    if (interactive) {
        // One character longer than the length passed to mdlLevelError_getMessage, for the
        // terminator.
        TChar hostText[LEVEL_NAME_MAX + 1];
        mdlLevelError_getMessage(hostText, LEVEL_NAME_MAX, status);
        tlTChar_snprintf(message, REWRITE_MESSAGE_MAX - 1,
                         u"WARNING: Couldn't rewrite level table, error code %d. MicroStation reports the problem "
                         u"as follows:\n\n%s",
                         status, hostText);
        tlDialog_openMessageBox(MSGBOX_ERROR, message, MSGBOX_ICON_Warning);
    }
    // Here the host's own status is returned, not TLLIB_ERROR as in the earlier failures. Callers
    // should compare with TLLIB_SUCCESS and not with one particular error value.
    return status;
}
