// The general log and the named trace logs.
#include "generalLog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "mainSettings.h"
#include "mdlFile.h"
#include "msCfgVar.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlFile.h"
#include "tlFormat.h"
#include "tlMisc.h"
#include "tlTChar.h"

namespace {
constexpr size_t kFormatLimit = 4096;
constexpr const TChar* kDefaultLogFolder = u"$(APPDATA)\\Kelvra Software\\Trelvamond Client\\Log Files";
constexpr const TChar* kLogFileName = u"General.log";
// Kept as text because it goes through the same configuration read as a user's value; 10240
// kilobytes become 10485760 bytes in readLimits.
constexpr const TChar* kDefaultMaxSizeKB = u"10240";

// A setting of 0 lets level 0 through and stops level 1. gSettings starts zero-filled, so level 0
// lines already pass before readLimits has run.
bool levelAllows(int level) { return gSettings.config.iLogFileDebugLevel >= level; }

// Gives an empty string in place of null, because callers hand the result to %s and to a
// std::u16string constructor.
const TChar* timeText()
{
    const TChar* time = tlMisc_getAsciiTime();
    return time ? time : u"";
}

// The formatted text, cut to 4096 characters or the format's length plus one.
bool formatLimited(std::u16string& out, const TChar* format, va_list args)
{
    // The 4096 is a floor: a format of 100 characters gets a limit of 4096, one of 5000 characters
    // gets 5001.
    size_t limit = std::max(kFormatLimit, static_cast<size_t>(tlTChar_strlen(format)) + 1);
    // The vector is zero-filled and one unit longer than the limit given to the sink, so the
    // assign below, which reads up to the first zero, finds an end.
    std::vector<TChar> buffer(limit + 1);
    tlFormat_Sink sink;
    tlFormat_initBoundedW(&sink, buffer.data(), limit);
    // On failure out is left as the caller passed it; generalLog_appendLine relies on this to go
    // on with an empty text.
    if (tlFormat_vformatW(&sink, format, args) < 0)
        return false;
    tlFormat_terminate(&sink);
    out.assign(buffer.data());
    return true;
}

// Flushes after each text, so what has been logged is handed to the system even if the host
// process ends abruptly afterwards.
void putText(FILE* file, const TChar* text)
{
    tlTChar_fputs(text, file);
    fflush(file);
}

// A fixed line with the time and, where the line has one, a name.
void putTimedLine(FILE* file, const TChar* format, const TChar* name)
{
    TChar text[1024] = {};
    // The time is the first argument and the name the second, so a format with a single %s shows
    // the time only. The limit of 1023 leaves the last zeroed unit as terminator.
    tlTChar_snprintf(text, 1023, format, timeText(), name ? name : u"");
    putText(file, text);
}

// The log folder in config.sLogFileDir, read with its default and made when missing.
bool readLogFolder()
{
    // The target is the shared setting itself, so each call refreshes config.sLogFileDir for later
    // users as well.
    TChar* folder = gSettings.config.sLogFileDir;
    return tlConfig_getExpandedWithDefaultExt(folder, u"TRELVAMOND_LOG_FILE_DIR", kDefaultLogFolder, nullptr,
                                              CFGLEVEL_User, false, false, false, 256, false, true) == 0;
}

// The general log's path in config.sLogFile.
bool readLogPath()
{
    return generalLog_readPaths(gSettings.config.sLogFileDir, gSettings.config.sLogFile, CFGLEVEL_User, false) == 0;
}

// The folder of the log's path, made with its missing parents: on a first
// run nothing has made the log folder yet when start-up opens the log.
void makeLogFolder(const TChar* path)
{
    WString device, directory;
    // A bare file name has no folder to make.
    if (mdlFile_parseName(path, &device, &directory, nullptr, nullptr) != SUCCESS || directory.empty())
        return;
    WString folder;
    mdlFile_buildName(&folder, device.c_str(), directory.c_str(), nullptr, nullptr);
    if (!tlFile_pathIsDirectory(folder.c_str()))
        tlFile_mkdir(folder.c_str());
}

// -1 when the file does not exist.
int64_t fileSize(const TChar* path)
{
    findfileinfo info{};
    // A file whose details cannot be read also counts as -1, so openMode appends to it and does
    // not empty it.
    if (!tlFile_exists(path) || !tlFile_getInfo(path, &info))
        return -1;
    return static_cast<int64_t>(info.size);
}

// The size limit and the log level, read the first time an existing log is opened.
void readLimits()
{
    TChar text[64] = {};
    tlConfig_getExpandedWithDefault(text, u"TRELVAMOND_LOG_FILE_MAXSIZE", kDefaultMaxSizeKB, nullptr, CFGLEVEL_User,
                                    false, false, false, 63);
    // Widened to 64 bits before the multiplication, so a large kilobyte value does not overflow
    // int. A setting of 0 means no limit, and since 0 also stands for "not read yet", it is read
    // again at the next outermost generalLog_begin that finds a file.
    gSettings.config.iLogFileMaxSize = static_cast<int64_t>(tlTChar_atoi(text)) * 1024;
    int level = 0;
    // When the variable cannot be read, the level in force stays.
    if (tlConfig_getInteger(u"_TRELVAMOND_LOG_FILE_DEBUGLEVEL", &level) == 0)
        gSettings.config.iLogFileDebugLevel = level;
}

// "w+" when the file is larger than the size limit, else "a+".
const TChar* openMode(const TChar* path, bool readLimitsFirst)
{
    int64_t size = fileSize(path);
    if (size < 0)
        return u"a+";
    // Only generalLog_begin asks for the limits to be read. The named logs use whatever limit is
    // already there, and with 0 they are never emptied.
    if (gSettings.config.iLogFileMaxSize == 0 && readLimitsFirst)
        readLimits();
    int64_t limit = gSettings.config.iLogFileMaxSize;
    // A file of exactly the limit is still appended to: with 10485760 bytes allowed, emptying
    // starts at 10485761.
    return limit != 0 && limit < size ? u"w+" : u"a+";
}
}  // namespace

// The folder has to be read first, since the default for the file is built from it. folderLevel
// applies to the folder's variable only; the file's variable is handled at user level.
int generalLog_readPaths(TChar* folder, TChar* file, ConfigurationVariableLevel folderLevel, bool define)
{
    int status = tlConfig_getExpandedWithDefault(folder, u"TRELVAMOND_LOG_FILE_DIR", kDefaultLogFolder, nullptr,
                                                 folderLevel, define, false, false, 256);
    if (status != 0)
        return status;
    // The file's default follows the folder as read, whether or not the
    // folder's variable is defined.
    TChar defaultFile[512] = {};
    tlFile_appendPaths(defaultFile, folder, kLogFileName, false, 511);
    return tlConfig_getExpandedWithDefault(file, u"TRELVAMOND_LOG_FILE", defaultFile, nullptr, CFGLEVEL_User, define,
                                           false, false, 256);
}

// Sections nest by counting: the call that opens the file leaves iGeneralLogNesting at 0, and each
// further one adds 1. Callers pair every successful call with one generalLog_end, or the file
// stays open.
int generalLog_begin(const TChar* sectionName, int level)
{
    if (FILE* file = gSettings.generalLogFile) {
        // Counted even when the level suppresses the lines, because the matching generalLog_end
        // counts down regardless of level too.
        ++gSettings.iGeneralLogNesting;
        if (levelAllows(level)) {
            putTimedLine(file, u"%s> *** Log file interrupted by '%s'\n", sectionName);
            putTimedLine(file, u"%s> ***** Begin log '%s' *****\n", sectionName);
        }
        return 0;
    }
    // The path is read once and then kept in the settings; a later change of the variable has no
    // effect while sLogFile is filled.
    if (!gSettings.config.sLogFile[0] && !readLogPath())
        return TLLIB_ERROR;
    const TChar* path = gSettings.config.sLogFile;
    // Has to come before the open, which creates a missing file but not a missing folder.
    makeLogFolder(path);
    gSettings.generalLogFile = tlFile_fopen(path, openMode(path, true));
    if (!gSettings.generalLogFile)
        return TLLIB_ERROR;
    // Tested only after the open, because openMode may just have read a new log level.
    if (levelAllows(level))
        putTimedLine(gSettings.generalLogFile, u"%s> ***** Begin log '%s' *****\n", sectionName);
    return 0;
}

int generalLog_end(const TChar* sectionName, int level)
{
    FILE* file = gSettings.generalLogFile;
    if (!file)
        return TLLIB_ERROR;
    if (levelAllows(level))
        putTimedLine(file, u"\n%s> ***** End log '%s' *****\n\n", sectionName);
    // A count of 0 means this is the outermost section. After begin, begin, end the count goes 0,
    // 1, 0 and the file stays open; the second end finds 0 and closes it.
    if (gSettings.iGeneralLogNesting == 0) {
        tlFile_fclose(file);
        gSettings.generalLogFile = nullptr;
        return 0;
    }
    if (levelAllows(level))
        putTimedLine(file, u"\n%s> *** Resuming previous log\n", nullptr);
    --gSettings.iGeneralLogNesting;
    return 0;
}

// Checks the level before formatting, so suppressed lines cost little. The caller keeps ownership
// of args and must call va_end itself, as generalLog_write does.
int generalLog_writeVAList(bool addTime, int level, const TChar* format, va_list args)
{
    FILE* file = gSettings.generalLogFile;
    if (!file || !format || !levelAllows(level))
        return TLLIB_ERROR;
    std::u16string text;
    if (!formatLimited(text, format, args))
        return TLLIB_ERROR;
    // The time is added after the cut, so a finished line can be longer than the format limit.
    if (addTime)
        text = std::u16string(timeText()) + u"> " + text + u"\n";
    putText(file, text.c_str());
    return 0;
}

int generalLog_write(bool addTime, int level, const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = generalLog_writeVAList(addTime, level, format, args);
    va_end(args);
    return result;
}

int generalLog_buildFileName(TChar* out, const TChar* name)
{
    if (!out || !name || !readLogFolder())
        return TLLIB_ERROR;
    TChar base[256] = {};
    TChar extension[256] = {};
    tlFile_parseName(name, nullptr, nullptr, base, extension);
    // out is written only here, after the folder has been read, so on an error it keeps its old
    // content. A name of "trace" becomes "trace.log" in the log folder.
    tlFile_buildName(out, nullptr, gSettings.config.sLogFileDir, base, extension[0] ? extension : u"log");
    return 0;
}

FILE* generalLog_openFile(int level, const TChar* name)
{
    if (!levelAllows(level))
        return nullptr;
    TChar path[256] = {};
    // The results are not tested one by one: when no path can be found, path stays empty, and the
    // open below is skipped and reported as a failure.
    if (name)
        generalLog_buildFileName(path, name);
    else if (gSettings.config.sLogFile[0] || readLogPath())
        tlTChar_copyN(path, gSettings.config.sLogFile, 255);
    FILE* file = path[0] ? tlFile_fopen(path, openMode(path, false)) : nullptr;
    if (!file) {
        // Standard output is used because the log itself is what could not be opened; printf needs
        // the path as narrow text.
        std::string shown = tlConv_toNarrow(path);
        std::printf("Failed to open log file: '%s'\nCheck local user file write permissions.\n", shown.c_str());
        std::fflush(stdout);
        return nullptr;
    }
    TChar line[1024] = {};
    tlTChar_snprintf(line, 1023, u"\n*********** Open %s at level %d: %s ************\n", name ? name : path, level,
                     timeText());
    putText(file, line);
    return file;
}

// A text that fails to format is dropped without a trace in the file.
void generalLog_printToFile(FILE* file, int level, const TChar* format, ...)
{
    if (!file || !format || !levelAllows(level))
        return;
    va_list args;
    va_start(args, format);
    std::u16string text;
    if (formatLimited(text, format, args))
        putText(file, text.c_str());
    va_end(args);
}

void generalLog_printToFileAlways(FILE* file, const TChar* format, ...)
{
    if (!file || !format)
        return;
    va_list args;
    va_start(args, format);
    std::u16string text;
    if (formatLimited(text, format, args))
        putText(file, text.c_str());
    va_end(args);
}

// Takes the address of the handle so that it can null it; a second call with the same variable
// then does nothing.
void generalLog_closeFile(FILE** file)
{
    if (!file || !*file)
        return;
    TChar line[256] = {};
    tlTChar_snprintf(line, 255, u"\n*********** Close log: %s ************\n", timeText());
    putText(*file, line);
    tlFile_fclose(*file);
    *file = nullptr;
}

// Opens and closes the file on each call, so no handle is held between lines and the size limit is
// tested again for each one.
int generalLog_appendLine(const TChar* name, int level, bool addTime, const TChar* format, ...)
{
    if (!name || !levelAllows(level))
        return TLLIB_ERROR;
    TChar path[256] = {};
    if (generalLog_buildFileName(path, name) != 0)
        return TLLIB_ERROR;
    FILE* file = tlFile_fopen(path, openMode(path, false));
    if (!file)
        return TLLIB_ERROR;
    std::u16string text;
    // A null format is allowed: with addTime it yields a line holding only the time, without it an
    // empty text.
    if (format) {
        va_list args;
        va_start(args, format);
        formatLimited(text, format, args);
        va_end(args);
    }
    if (addTime)
        text = std::u16string(timeText()) + u"> " + text + u"\n";
    putText(file, text.c_str());
    tlFile_fclose(file);
    return 0;
}
