// The general log.
#include "generalLog.h"

#include <cstdio>
#include <vector>

#include "tlConfig.h"
#include "tlFile.h"
#include "tlMisc.h"
#include "tlTChar.h"

namespace
{
FILE* logFile = nullptr;
int nesting = 0;
int logLevel = 0;

const TChar* timeText()
{
    const TChar* time = tlMisc_getAsciiTime();
    return time ? time : u"";
}

void writeText(const TChar* text)
{
    if (logFile)
    {
        tlTChar_fputs(text, logFile);
        fflush(logFile);
    }
}

void writeLine(const TChar* format, const TChar* name)
{
    TChar line[1024] = {};
    tlTChar_snprintf(line, 1023, format, timeText(), name ? name : u"");
    writeText(line);
}

bool openLog()
{
    TChar path[768] = {};
    if (tlConfig_getString(u"TRELVAMOND_LOG_FILE", path, 767) != 0 || !path[0])
    {
        TChar folder[512] = {};
        if (tlConfig_getString(u"TRELVAMOND_LOG_FILE_DIR", folder, 511) != 0 || !folder[0])
            return false;
        tlFile_ensurePathExists(folder, true);
        tlFile_appendPaths(path, folder, u"General.log", false, 767);
    }
    int level = 0;
    if (tlConfig_getInteger(u"_TRELVAMOND_LOG_FILE_DEBUGLEVEL", &level) == 0)
        logLevel = level;
    logFile = tlFile_fopen(path, u"a+");
    return logFile != nullptr;
}
}  // namespace

int generalLog_begin(const TChar* sectionName, int level)
{
    if (logFile)
    {
        ++nesting;
        if (logLevel >= level)
        {
            writeLine(u"%s> *** Log file interrupted by '%s'\n", sectionName);
            writeLine(u"%s> ***** Begin log '%s' *****\n", sectionName);
        }
        return 0;
    }
    if (!openLog())
        return TLLIB_ERROR;
    if (logLevel >= level)
        writeLine(u"%s> ***** Begin log '%s' *****\n", sectionName);
    return 0;
}

int generalLog_end(const TChar* sectionName, int level)
{
    if (!logFile)
        return TLLIB_ERROR;
    if (logLevel >= level)
        writeLine(u"\n%s> ***** End log '%s' *****\n\n", sectionName);
    if (nesting == 0)
    {
        tlFile_fclose(logFile);
        logFile = nullptr;
    }
    else
    {
        if (logLevel >= level)
            writeLine(u"\n%s> *** Resuming previous log\n", nullptr);
        --nesting;
    }
    return 0;
}

int generalLog_writeVAList(bool addTime, int level, const TChar* format, va_list args)
{
    if (!logFile || !format || logLevel < level)
        return TLLIB_ERROR;
    va_list copy;
    va_copy(copy, args);
    int length = tlTChar_vscprintf(format, copy);
    va_end(copy);
    if (length < 0)
        return TLLIB_ERROR;
    std::vector<TChar> text(size_t(length) + 1);
    tlTChar_vsnprintf(text.data(), size_t(length), format, args);
    if (addTime)
    {
        writeText(timeText());
        writeText(u"> ");
    }
    writeText(text.data());
    if (addTime)
        writeText(u"\n");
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
