// The general log.
#include "generalLog.h"

#include <cstdio>
#include <string>

#include "tlConfig.h"
#include "tlFile.h"
#include "tlFormat.h"
#include "tlMisc.h"
#include "tlTChar.h"

namespace
{
// The open log, how many sections interrupted the first one, and the debug
// level read when it was opened.
struct LogState
{
    // Null while the log is closed, which is how the other functions tell whether a section is
    // open.
    FILE* file = nullptr;
    // Leaves out the outermost section: three begins in a row make it 2, two ends bring it back to
    // 0, and the third end closes the file.
    int nesting = 0;
    int level = 0;
};

// Built on the first call, so the state is ready however early the log is used.
LogState& state()
{
    static LogState s;
    return s;
}

const TChar* timeText()
{
    const TChar* time = tlMisc_getAsciiTime();
    return time ? time : u"";
}

// Flushes after each piece, so text already written is not lost in the stream's buffer if the
// process ends abruptly.
void writeText(const TChar* text)
{
    if (FILE* file = state().file)
    {
        tlTChar_fputs(text, file);
        fflush(file);
    }
}

// The format receives the time first, then the name. A format with a single %s, like the resuming
// line, leaves the name unused.
void writeLine(const TChar* format, const TChar* name)
{
    TChar line[1024] = {};
    tlTChar_snprintf(line, 1023, format, timeText(), name ? name : u"");
    writeText(line);
}

// Only the default folder is created on demand; a path from TRELVAMOND_LOG_FILE is used as it
// stands. If the debug level cannot be read, the previous value stays, 0 at first.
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
    LogState& s = state();
    int level = 0;
    if (tlConfig_getInteger(u"_TRELVAMOND_LOG_FILE_DEBUGLEVEL", &level) == 0)
        s.level = level;
    s.file = tlFile_fopen(path, u"a+");
    return s.file != nullptr;
}
}  // namespace

int generalLog_begin(const TChar* sectionName, int level)
{
    LogState& s = state();
    if (s.file)
    {
        // Counted even when the level suppresses the lines, because the end counts down
        // regardless. Each successful begin therefore needs exactly one end.
        ++s.nesting;
        if (s.level >= level)
        {
            writeLine(u"%s> *** Log file interrupted by '%s'\n", sectionName);
            writeLine(u"%s> ***** Begin log '%s' *****\n", sectionName);
        }
        return 0;
    }
    if (!openLog())
        return TLLIB_ERROR;
    if (s.level >= level)
        writeLine(u"%s> ***** Begin log '%s' *****\n", sectionName);
    return 0;
}

int generalLog_end(const TChar* sectionName, int level)
{
    LogState& s = state();
    if (!s.file)
        return TLLIB_ERROR;
    // Compared with the level passed here, not the one given at the begin, so both calls need the
    // same level for matching lines.
    if (s.level >= level)
        writeLine(u"\n%s> ***** End log '%s' *****\n\n", sectionName);
    if (s.nesting == 0)
    {
        tlFile_fclose(s.file);
        // Makes the next begin open the file again and read the path and level afresh.
        s.file = nullptr;
    }
    else
    {
        if (s.level >= level)
            writeLine(u"\n%s> *** Resuming previous log\n", nullptr);
        --s.nesting;
    }
    return 0;
}

int generalLog_writeVAList(bool addTime, int level, const TChar* format, va_list args)
{
    const LogState& s = state();
    // Checked before formatting, so suppressed lines cost little. The error result also covers a
    // line that is merely too detailed: level 2 with a log level of 1.
    if (!s.file || !format || s.level < level)
        return TLLIB_ERROR;
    std::u16string text;
    if (!tlFormat_vstringW(text, format, args))
        return TLLIB_ERROR;
    if (addTime)
    {
        writeText(timeText());
        writeText(u"> ");
    }
    writeText(text.c_str());
    // Without the time no line end is added, so a caller can build one line from several writes.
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
