// The plug-in's global state record, its start-up defaults and the entry
// points that load and save the settings file.
#include "mainSettings.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "generalLog.h"
#include "mdlColor.h"
#include "mdlColorPal.h"
#include "mdlFile.h"
#include "mdlSystem.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msResource.h"
#include "settingsFile.h"
#include "settingsTable.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlFile.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlSystem.h"
#include "tlTChar.h"

// Plain data: the zero fill and the tests' resets stay defined.
static_assert(std::is_trivially_copyable_v<DICTIONARY_SETTINGS> && std::is_standard_layout_v<DICTIONARY_SETTINGS>);

// Zero from program start, and usable by the log functions before main_setDefaultSettings fills
// it.
DICTIONARY_SETTINGS gSettings;
TLLIB_SYMBOLOGYDIALOG symbologyDialog;
double main_markerScale = 1.0;

namespace {
// Element types handed to the locate tools, in the locate order.
constexpr int32_t kLocateElementTypes[LOCATE_ELEMENT_TYPE_COUNT] = {ELMTYPE_CellHeader,   ELMTYPE_SharedCell,
                                                                    ELMTYPE_Text,         ELMTYPE_TextNode,
                                                                    ELMTYPE_Line,         ELMTYPE_LineString,
                                                                    ELMTYPE_ComplexShape, ELMTYPE_ComplexChain,
                                                                    ELMTYPE_BsplineCurve, ELMTYPE_Arc,
                                                                    ELMTYPE_Curve,        ELMTYPE_Ellipse,
                                                                    ELMTYPE_Shape,        ELMTYPE_Dimension,
                                                                    ELMTYPE_Tag,          ELMTYPE_SharedCellDef,
                                                                    ELMTYPE_Cone,         ELMTYPE_Surface,
                                                                    ELMTYPE_Solid,        ELMTYPE_BsplineSurface,
                                                                    ELMTYPE_Object3d,     0};

// The company that dictionaries name in their headers.
constexpr const char* COMPANY_NAME = "Kelvra";

constexpr long kEditorIcon1 = -4902;
constexpr long kEditorIcon2 = -4901;

// One numbered start-up line of the general log (level 0, with the time).
template <class... Args>
void logStep(int* step, const TChar* format, Args... args)
{
    if (!step)
        return;
    // The step number is passed as the first argument, so each format has to begin with %d. With a
    // counter of 3 the line starts "3)" and the counter is left at 4, which keeps the numbering
    // running across functions that share the pointer.
    generalLog_write(true, 0, format, (*step)++, args...);
}

// What the logs hold while the start-up section is open: the zero fill of
// the record must not drop the open general log nor its paths and limits.
struct LogState
{
    FILE* generalLogFile;
    int32_t iGeneralLogNesting;
    FILE* batchErrorLogFile;
    int32_t iLogFileDebugLevel;
    int64_t iLogFileMaxSize;
    TChar sLogFileDir[256];
    TChar sLogFile[256];
};

// Works as a pair with restoreLogState: a field added to LogState has to be copied in both, or it
// is lost in the zero fill.
LogState takeLogState()
{
    // The values follow the member order of LogState, so reordering the struct means reordering
    // them here. The two arrays start empty and are copied below, since an array cannot be
    // initialised from another array.
    LogState log{gSettings.generalLogFile,
                 gSettings.iGeneralLogNesting,
                 gSettings.batchErrorLogFile,
                 gSettings.config.iLogFileDebugLevel,
                 gSettings.config.iLogFileMaxSize,
                 {},
                 {}};
    std::memcpy(log.sLogFileDir, gSettings.config.sLogFileDir, sizeof log.sLogFileDir);
    std::memcpy(log.sLogFile, gSettings.config.sLogFile, sizeof log.sLogFile);
    return log;
}

void restoreLogState(const LogState& log)
{
    gSettings.generalLogFile = log.generalLogFile;
    gSettings.iGeneralLogNesting = log.iGeneralLogNesting;
    gSettings.batchErrorLogFile = log.batchErrorLogFile;
    gSettings.config.iLogFileDebugLevel = log.iLogFileDebugLevel;
    gSettings.config.iLogFileMaxSize = log.iLogFileMaxSize;
    std::memcpy(gSettings.config.sLogFileDir, log.sLogFileDir, sizeof log.sLogFileDir);
    std::memcpy(gSettings.config.sLogFile, log.sLogFile, sizeof log.sLogFile);
}

// Step 1: every field zero, except the state of the logs.
void zeroRecord()
{
    // The copy has to be taken before the fill and put back before anything is logged. Other
    // handles in the record, such as the palette and the icons, are not kept, so before a repeated
    // start-up main_freeDefaultSettingsHeapData has to release them.
    LogState log = takeLogState();
    std::memset(&gSettings, 0, sizeof gSettings);
    restoreLogState(log);
}

// Relies on the zero fill before it: without a task ID, cTaskId simply stays empty.
void takeIdentity()
{
    if (const WChar* taskId = mdlSystem_getMdlTaskID(mdlSystem_getCurrMdlDesc()))
        tlTChar_copyN(gSettings.cTaskId, taskId, 63);
    tlMisc_getMdlAppVersionNumber(mdlSystem_getCurrMdlDesc(), &gSettings.appVersion);
    tlMisc_getVersionNumbers(&gSettings.hostVersion);
    gSettings.bWin8OrLater = tlSystem_isRunningWin8orLater();
    gSettings.bWin10OrLater = tlSystem_isRunningWin10orLater();
    gSettings.bWin11OrLater = tlSystem_isRunningWin11orLater();
    std::memcpy(gSettings.locateElementTypes, kLocateElementTypes, sizeof kLocateElementTypes);
}

// The palette the product dialogs draw with: the active colour table, with
// entries 0 to 16 taken from the host's menu colours of the same numbers.
void makeColourPalette()
{
    // Room for 256 colours of three bytes each.
    byte table[768] = {};
    mdlColor_getColorTable(table, nullptr);
    gSettings.colourPalette = mdlColorPal_create(256);
    // Without a palette the start-up goes on; the plain colour table below is filled either way.
    if (ColorPalette* palette = gSettings.colourPalette) {
        mdlColorPal_setPaletteFromColortable(palette, table);
        // The upper bound is included, so 17 entries are replaced. It has to follow the palette
        // fill, which would otherwise overwrite the menu colours.
        for (int i = 0; i <= 16; ++i) {
            ColorDescr* descr = nullptr;
            if (mdlColorPal_getColorDescr(&descr, palette, i) == SUCCESS)
                mdlColorDescr_setByMenuColor(descr, i);
        }
    }
    // Copied from the table as read, so the menu colours appear in the palette only.
    std::memcpy(gSettings.colourTable, table, sizeof gSettings.colourTable);
}

void readWorkspace(int* step)
{
    tlConfig_getWorkspaceName(gSettings.cWorkspaceName, 256);
    tlConfig_getWorkSetName(gSettings.cWorksetName, 256);
    logStep(step, u"%d) Current workspace: '%s', workset: '%s'", gSettings.cWorkspaceName, gSettings.cWorksetName);
}

// A null path leaves both cAppPath and cAppDir empty from the zero fill.
void setApplicationPath(const char* pathName)
{
    if (!pathName)
        return;
    // The setting holds 256 units: a longer path is cut at a whole character.
    tlConv_fromNarrowN(gSettings.cAppPath, std::size(gSettings.cAppPath), pathName);
    // The directory is derived from the stored path, not from pathName, so it matches cAppPath
    // even where that was cut. Only device and directory go into the rebuilt name, which drops the
    // file name.
    TChar device[256] = {};
    TChar directory[256] = {};
    tlFile_parseName(gSettings.cAppPath, device, directory, nullptr, nullptr);
    tlFile_buildName(gSettings.cAppDir, device, directory, nullptr, nullptr);
}

// The table's defaults and those that come from elsewhere.
void setFieldDefaults()
{
    // Comes first so that the assignments below win over the table where both set the same field.
    // All of them run before the settings file is loaded, so a value held there replaces the
    // default.
    settingsTable_applyDefaults();
    tlString_copyNA(gSettings.cCompanyA, COMPANY_NAME, sizeof gSettings.cCompanyA - 1);
    REPORT_SQL_QUERIES& sql = gSettings.dialog.report.sqlQuery;
    // All nine queries start from the same text.
    for (char* query : {sql.cInfoA, sql.cDesignA, sql.cAllErrorsA, sql.cErrorSummaryA, sql.cFeatureSummaryA,
                        sql.cWatermarksA, sql.cSearchReplaceA, sql.cMatchListA, sql.cMatchSummaryA})
        std::memcpy(query, REPORT_DEFAULT_SQL, sizeof REPORT_DEFAULT_SQL);
    // Check for server and for client updates; the two further switches stay off.
    gSettings.updateSwitches[0] = 1;
    gSettings.updateSwitches[1] = 1;
    std::memset(gSettings.customCommands, 0, sizeof gSettings.customCommands);
    gSettings.dialog.report.design.iNumCustomCmds = 0;
}

// Whatever the settings file held: the run-time fields start afresh.
void resetAfterRead()
{
    // Has to run after the settings file has been read; run earlier, stored values could overwrite
    // the fresh ones.
    settingsTable_applyResets();
    // Both icons belong to the record until main_freeDefaultSettingsHeapData releases them.
    gSettings.hEditorIcon1 = mdlResource_load(nullptr, RTYPE_Icon, kEditorIcon1);
    gSettings.hEditorIcon2 = mdlResource_load(nullptr, RTYPE_Icon, kEditorIcon2);
}

void nameStandard()
{
    // Tested after the load, so that the placeholder is used only when neither the defaults nor
    // the settings file gave a name.
    if (!gSettings.cStandardA[0])
        std::strcpy(gSettings.cStandardA, "(Unnamed)");
    // Publishes the name as a configuration variable, which makes it available outside this
    // record. It is written once here, so a later change of cStandardA does not reach the variable
    // by itself.
    tlConfig_defineCfgVar(u"TRELVAMOND_STANDARD_NAME", tlConv_fromNarrow(gSettings.cStandardA).c_str(),
                          CFGLEVEL_Application);
}

// Start values of the configuration block that the configuration files may change.
void setConfigurationStartValues()
{
    // Runs after the settings file has been read, so these values replace whatever it put in the
    // same fields. The log paths and limits live in this block too and are left alone, because the
    // log may be open.
    CONFIG_SETTINGS& config = gSettings.config;
    config.bCheckCells = 1;
    config.bCheckText = 1;
    config.bReportPromptMaxLog = 1;
    config.bDraftByRanges = 1;
    config.bCopyDataFields = 1;
    config.iReportMaxLoggable = 50;
    config.sDrawingScaleDefault[0] = 0;
    tlTChar_copyN(config.sBilingualLanguage1, u"French", 63);
    tlTChar_copyN(config.sBilingualLanguage2, u"English", 63);
}
}  // namespace

// The order matters: the zero fill comes first because everything after it writes into the record,
// the defaults precede the load so that the file can override them, and the resets follow the load
// so that run-time fields do not keep stored values. step may be null, which silences the numbered
// log lines.
int main_setDefaultSettings(const char* pathName, int* step)
{
    zeroRecord();
    logStep(step, u"%d) Setting default values");
    takeIdentity();
    makeColourPalette();
    readWorkspace(step);
    setApplicationPath(pathName);
    setFieldDefaults();
    // A missing or faulty settings file does not stop the start-up; the function still returns 0
    // and goes on with what the record holds.
    if (main_loadSettingsFile(step) != 0)
        logStep(step, u"%d) Error loading existing settings file, using default values");
    resetAfterRead();
    nameStandard();
    setConfigurationStartValues();
    // Added with OR, so login flags already set by the load or the resets stay.
    gSettings.ulLoginFlags |= LOGINFLAG_STARTED;
    gSettings.featureTableInfoList = nullptr;
    return 0;
}

// Counterpart of main_setDefaultSettings for what the record owns; it has to run before the record
// is zeroed again, since the handles would be lost. The icon handles are passed by value and
// therefore nulled by hand, while the other two calls get the address of their pointer.
void main_freeDefaultSettingsHeapData()
{
    mdlColorPal_free(&gSettings.colourPalette);
    mdlResource_free(gSettings.hEditorIcon1);
    mdlResource_free(gSettings.hEditorIcon2);
    gSettings.hEditorIcon1 = nullptr;
    gSettings.hEditorIcon2 = nullptr;
    tlStringDynamic_freeA(&gSettings.dialog.chooseText.cPreviousUserEntriesP);
}

int main_loadSettingsFile(int* step)
{
    TChar path[256] = {};
    // A path failure is returned without a log line of its own; main_setDefaultSettings then logs
    // the general one.
    int status = settingsFile_getPath(path);
    if (status != 0)
        return status;
    // Tested separately so that a first run without a file is logged differently from a file with
    // errors, although both return TLLIB_ERROR.
    if (!tlFile_exists(path)) {
        logStep(step, u"%d) XML settings file not found at '%s'. Using default settings.", path);
        return TLLIB_ERROR;
    }
    if (settingsFile_read(path))
        return 0;
    logStep(step, u"%d) Error found in XML settings file. Some settings will be ignored.");
    return TLLIB_ERROR;
}

namespace {
// While this is null, nothing blocks saving.
Main_SaveBlockedQuery saveBlocked = nullptr;
}  // namespace

// Replaces the query set before; passing null lifts the block.
void main_setSaveBlockedQuery(Main_SaveBlockedQuery query) { saveBlocked = query; }

// Either kind of login is enough.
bool main_loggedIn() { return gSettings.biDatabaseLogin != 0 || gSettings.biDisciplineLogin != 0; }

// Clears the login fields where required, asks the blocking query, then writes. The clearing acts
// on gSettings itself, so code that needs the password after a save has to hold its own copy.
int main_saveSettingsFile()
{
    TChar path[256] = {};
    if (settingsFile_getPath(path) != 0)
        return TLLIB_ERROR;
    bool keepsPassword = (gSettings.ulLoginFlags & LOGINFLAG_KEEP_PASSWORD) != 0;
    bool builtInUser = gSettings.bJobReportUser || gSettings.bJobCertifyUser || gSettings.bJobSigningUser;
    // All three conditions are needed: someone is logged in, the keep-password flag is off, and
    // none of the three job users is active. With the flag set, for example, the fields stay as
    // they are.
    if (main_loggedIn() && !keepsPassword && !builtInUser) {
        std::memset(gSettings.cPasswordA, 0, sizeof gSettings.cPasswordA);
        std::memset(gSettings.DummyPassword, 0, sizeof gSettings.DummyPassword);
        gSettings.PasswordHash = 0;
        std::memset(gSettings.LoginKey, 0, sizeof gSettings.LoginKey);
    }
    // Asked after the clearing, so a blocked save returns an error but has still emptied the login
    // fields.
    if (saveBlocked && saveBlocked())
        return TLLIB_ERROR;
    return settingsFile_write(path) ? 0 : TLLIB_ERROR;
}

// Returns 0 when the file exists, 1 when the path is usable but no file is there yet, and
// TLLIB_ERROR otherwise. path is filled for both 0 and 1, needs room for 256 characters, and is
// left untouched on an error.
int main_locateSettingsRscFile(TChar* path)
{
    TChar client[256] = {};
    // The value read is not used directly; the call makes sure that the variable exists, because
    // the default folder below refers to it.
    if (!path || tlConfig_getString(u"TRELVAMOND_CLIENT_DIR", client, 255) != 0)
        return TLLIB_ERROR;
    std::u16string defaultFolder = u"$(TRELVAMOND_CLIENT_DIR)/Settings Files";
    // The platform is optional: with a value of "X" the default ends in "/Settings Files/X/",
    // without one it ends in "/Settings Files".
    TChar platform[256] = {};
    if (tlConfig_getString(u"TRELVAMOND_CURRENT_PLATFORM", platform, 255) == 0)
        defaultFolder += u"/" + std::u16string(platform) + u"/";
    TChar folder[512] = {};
    if (tlConfig_getExpandedWithDefaultExt(folder, u"TRELVAMOND_SETTINGS_DIR", defaultFolder.c_str(), nullptr,
                                           CFGLEVEL_User, false, false, false, 511, false, true) != 0 ||
        tlFile_ensurePathExists(folder, true) != 0)
        return TLLIB_ERROR;
    // A cut path would name another file.
    TChar full[600] = {};
    // The buffer has room to spare: a folder of 511 characters plus a separator and the 14 of the
    // file name makes 526, so a long path arrives whole at the length test below.
    tlFile_appendPaths(full, folder, u"Trelvamond.rsc", false, 599);
    if (tlTChar_strlen(full) > 255)
        return TLLIB_ERROR;
    tlTChar_copyN(path, full, 255);
    findfileinfo info{};
    // Only success or failure counts here; the details in info are not used.
    return tlFile_getInfo(path, &info) ? 0 : 1;
}
