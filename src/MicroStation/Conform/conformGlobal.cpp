// conformGlobal: the global checks' stage flags.
#include "conformGlobal.h"

#include <string>

#include "conform.h"
#include "conformDialog.h"
#include "mainSettings.h"
#include "tlDgnFile.h"
#include "tlStringAsList.h"
#include "tlTChar.h"

namespace {

uint8_t* const STAGE_FLAGS[] = {&gSettings.modelNameChecked,     &gSettings.fileNameChecked,
                                &gSettings.colourTableChecked,   &gSettings.signatureCellChecked,
                                &gSettings.titleBlockChecked,    &gSettings.borderSheetChecked,
                                &gSettings.scanBorderChecked,    &gSettings.outsideBorderChecked};

void setStageFlags(uint8_t value)
{
    for (uint8_t* flag : STAGE_FLAGS)
        *flag = value;
}

}  // namespace

void conform_clearGlobalSettings()
{
    gSettings.conformRunStarted = 0;
    gSettings.conformFixApplied = 0;
    setStageFlags(0);
}

void conform_setGlobalSettings(bool passed)
{
    gSettings.conformRunStarted = passed;
    gSettings.conformFixApplied = passed;
    setStageFlags(passed);
}

namespace {

constexpr int NAME_SIZE = 512;
constexpr int MESSAGE_SIZE = 2048;

// A naming convention: its list, help string and texts.
struct Convention
{
    const TChar* list;
    const TChar* help;
    bool caseSensitive;
    const TChar* invalidPattern;
    const TChar* invalidName;
    const TChar* invalidNameWithHelp;
};

// The member a pointer into a ";" list starts, without quotes and blanks.
std::u16string memberAt(const TChar* start)
{
    std::u16string member;
    for (const TChar* c = start; *c && *c != u';'; ++c)
        member += *c;
    size_t first = member.find_first_not_of(u" \t\""), last = member.find_last_not_of(u" \t\"");
    return first == std::u16string::npos ? std::u16string() : member.substr(first, last - first + 1);
}

// True when the name matches the convention (or none is configured); else
// the dialog shows why.
bool nameFollows(const Convention& c, const TChar* name)
{
    if (!c.list || !c.list[0])
        return true;
    bool matched = false;
    const TChar* member = nullptr;
    auto level = static_cast<TLSTRING_WILDCARD_Level>(gSettings.config.iWildcardType);
    int status = tlStringAsList_matchWithWildcards(&matched, &member, c.list, name, level, nullptr, u" \t", nullptr,
                                                   u";", u"\"", c.caseSensitive);
    if (matched)
        return true;
    TChar text[MESSAGE_SIZE];
    if (status != TLLIB_SUCCESS) {
        std::u16string offending = member ? memberAt(member) : std::u16string(c.list);
        tlTChar_snprintf(text, MESSAGE_SIZE, c.invalidPattern, offending.c_str());
    } else if (c.help && c.help[0]) {
        tlTChar_snprintf(text, MESSAGE_SIZE, c.invalidNameWithHelp, name, c.help);
    } else {
        tlTChar_snprintf(text, MESSAGE_SIZE, c.invalidName, name);
    }
    conformDialog_displayMLText(text);
    return false;
}

// The model-name and file-name checks; false when one failed. Names that
// cannot be read pass both over with their flags as they are.
bool namesFollowConventions()
{
    TChar file[NAME_SIZE] = {}, model[NAME_SIZE] = {};
    if (tlDgnFile_getFileNameAndModelName(file, model, tlDgnFile_getActiveModel()) != TLLIB_SUCCESS)
        return true;
    const CONFIG_SETTINGS& config = gSettings.config;
    if (!gSettings.modelNameChecked) {
        const Convention modelConvention{
            config.heap.pConventionModelName, config.heap.pConventionModelNameHelp, true,
            u"The model naming convention contains an invalid regular expression:\n'%s'\n\nThis needs to be "
            u"corrected in the current configuration file by the CAD administrator.",
            u"Invalid model name: '%s'.",
            u"Invalid model name: '%s'.\n\nThe model should have a name matching the convention:\n%s."};
        if (!nameFollows(modelConvention, model))
            return false;
        gSettings.modelNameChecked = 1;
    }
    if (!gSettings.fileNameChecked) {
        std::u16string path = file;
        size_t slash = path.find_last_of(u"/\\");
        std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
        const Convention fileConvention{
            config.heap.pConventionFileName, config.heap.pConventionFileNameHelp, false,
            u"The file naming convention contains an invalid regular expression:\n'%s'\n\nThis needs to be "
            u"corrected in the current configuration file by the CAD administrator.",
            u"Invalid design file name: '%s'.",
            u"Invalid design file name: '%s'.\n\nThe design file should have a name matching the convention:\n%s."};
        if (!nameFollows(fileConvention, name.c_str()))
            return false;
        gSettings.fileNameChecked = 1;
    }
    return true;
}

}  // namespace

int conform_checkGlobalSettings()
{
    if (!namesFollowConventions()) {
        conform_showMatches();
        conformDialog_updateDialog();
        return TLLIB_ERROR;
    }
    // seam: until the colour-table, cell, border-sheet and scan-border checks land
    for (uint8_t* flag : STAGE_FLAGS)
        *flag = 1;
    return TLLIB_SUCCESS;
}

bool conform_setFirstClearStageFlag()
{
    for (uint8_t* flag : STAGE_FLAGS)
        if (!*flag) {
            *flag = 1;
            return true;
        }
    return false;
}
