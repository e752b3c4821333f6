// reportNames: the names list, internal names and default report names.
#include "reportNames.h"

#include <cstring>
#include <string>
#include <vector>

#include "mainSettings.h"
#include "mdlModelRef.h"
#include "reportsTable.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlListObject.h"
#include "tlString.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "usersFunc.h"

namespace {

using Text = std::u16string;

// A row holds three texts, in the order name, user name, action date. The report number is no
// column of its own: it sits in info field 0 of the row's first cell, so code that writes a row
// has to set both.
constexpr int kColumns = 3;

REPORT_DIALOG_SETTINGS& reportSettings() { return gSettings.dialog.report; }

// Null stands for a missing cell as well as for a text that could not be read, so callers test the
// result before they compare or use it.
const TChar* cellText(ListModel* names, int row, int column)
{
    const WChar* text = nullptr;
    ListCell* cell = mdlListModel_getCellAtIndexes(names, row, column);
    if (!cell || mdlListCell_getStringValue(cell, &text) != SUCCESS)
        return nullptr;
    return text;
}

// Gives the first row whose name matches, or -1. Adding an entry does not check for duplicates, so
// of two rows with the same name only the upper one is reached by name.
int findRow(ListModel* names, const TChar* name)
{
    int rows = mdlListModel_getRowCount(names);
    for (int row = 0; row < rows; ++row) {
        const TChar* text = cellText(names, row, 0);
        if (text && tlTChar_strcmp(text, name) == 0)
            return row;
    }
    return -1;
}

// A null user name or action date is stored as empty text, but the name is passed on as it is, so
// callers rule out a null name first. The first cell that fails ends the work: columns before it
// keep their new text and the number stays as it was.
int setRow(ListModel* names, int row, const TChar* name, const TChar* userName, const TChar* actionDate, Int64 number)
{
    const TChar* texts[kColumns] = {name, userName ? userName : u"", actionDate ? actionDate : u""};
    for (int column = 0; column < kColumns; ++column) {
        ListCell* cell = mdlListModel_getCellAtIndexes(names, row, column);
        if (!cell || mdlListCell_setStringValue(cell, texts[column], true) != SUCCESS)
            return TLLIB_ERROR;
    }
    return mdlListCell_setInfoFieldInt64(mdlListModel_getCellAtIndexes(names, row, 0), 0, number);
}

// The values of the five macros, in the order they are replaced.
std::vector<std::pair<const TChar*, Text>> macroValues()
{
    Text fullName = tlConv_fromNarrow(gSettings.userProfile.fullName);
    TChar firstName[65] = {};
    usersFunc_getFirstName(firstName, fullName.c_str());
    TChar initials[3] = {};
    usersFunc_getInitials(initials, fullName.c_str());
    // The buffers start out empty, so without an active model the file and model macros are
    // replaced by nothing instead of staying in the text.
    TChar path[1024] = {};
    TChar file[256] = {};
    DgnModelRefP active = mdlModelRef_getActive();
    if (active && mdlModelRef_getFileName(active, path, 1024) == SUCCESS)
        tlFile_parseName(path, nullptr, nullptr, file, nullptr);
    TChar model[256] = {};
    if (active)
        mdlModelRef_getModelName(active, model, 256);
    return {{u"$$USERFULLNAME$$", fullName},
            {u"$$USERFIRSTNAME$$", firstName},
            {u"$$USERINITIALS$$", initials},
            {u"$$CURRENTFILE$$", file},
            {u"$$CURRENTMODEL$$", model}};
}

// Replaces each macro at its first place (case ignored); a replacement
// that would not fit (size with the terminator) empties the text.
void replaceMacros(Text& text, int size)
{
    // The order matters because each pass searches the result of the one before: a macro that
    // arrives inside an earlier value is replaced too if its turn is still to come.
    for (const auto& [macro, value] : macroValues()) {
        if (text.empty())
            return;
        Text lowerText = text, lowerMacro = macro;
        // Only A to Z are lowered, one character for one, so both copies keep their length and a
        // position found in the lowered text is valid in the original.
        for (Text* t : {&lowerText, &lowerMacro})
            for (TChar& c : *t)
                if (c >= u'A' && c <= u'Z')
                    c = static_cast<TChar>(c - u'A' + u'a');
        size_t at = lowerText.find(lowerMacro);
        if (at == Text::npos)
            continue;
        Text replaced = text.substr(0, at) + value + text.substr(at + lowerMacro.size());
        // The limit applies after every single replacement, so a text that is too long for a
        // moment is emptied even if a later macro would have shortened it. With size 8, at most 7
        // characters pass.
        text = replaced.size() < static_cast<size_t>(size) ? replaced : Text();
    }
}

// Cuts the text to size - 1 characters and terminates it: 10 characters with size 8 give 7 and the
// terminator. The terminator is written even for size 0, so the callers turn such sizes away.
void copyOut(TChar* out, const Text& text, int size)
{
    size_t n = std::min(text.size(), static_cast<size_t>(size > 0 ? size - 1 : 0));
    std::memcpy(out, text.data(), n * sizeof(TChar));
    out[n] = 0;
}

}  // namespace

ListModel* reportNames_createList() { return tlListObject_create(kColumns, 0); }

// If filling the cells fails, the inserted row remains in the list although an error is returned.
int reportNames_addEntry(ListModel* names, const TChar* name, const TChar* userName, const TChar* actionDate,
                         Int64 number)
{
    if (!names || !name)
        return TLLIB_ERROR;
    int row = -1;
    if (tlListObject_insertRow(names, &row, -1, kColumns) != TLLIB_SUCCESS || row < 0)
        return TLLIB_ERROR;
    return setRow(names, row, name, userName, actionDate, number);
}

int reportNames_getEntryByRow(ListModel* names, const TChar** name, const TChar** userName, const TChar** actionDate,
                              Int64* number, int row)
{
    // This check also makes row 0 of an empty list an error, which the search for a default name
    // in reportNames_buildReportNames relies on.
    if (!names || row < 0 || row >= mdlListModel_getRowCount(names))
        return TLLIB_ERROR;
    int status = TLLIB_SUCCESS;
    const TChar** outs[kColumns] = {name, userName, actionDate};
    for (int column = 0; column < kColumns; ++column) {
        if (!outs[column])
            continue;
        *outs[column] = cellText(names, row, column);
        status = *outs[column] ? TLLIB_SUCCESS : TLLIB_ERROR;
    }
    if (number)
        status = mdlListCell_getInfoFieldInt64(mdlListModel_getCellAtIndexes(names, row, 0), 0, number);
    return status;
}

int reportNames_getEntryByName(ListModel* names, const TChar* name, const TChar** userName, const TChar** actionDate,
                               Int64* number)
{
    if (!names || !name)
        return TLLIB_ERROR;
    int row = findRow(names, name);
    if (row < 0)
        return TLLIB_ERROR;
    return reportNames_getEntryByRow(names, nullptr, userName, actionDate, number, row);
}

// Unlike adding, updating refuses a null user name or action date, so an existing text is not
// blanked by a left-out argument.
int reportNames_updateEntryByName(ListModel* names, const TChar* name, const TChar* userName, const TChar* actionDate,
                                  Int64 number)
{
    if (!names || !name || !userName || !actionDate)
        return TLLIB_ERROR;
    int row = findRow(names, name);
    if (row < 0)
        return TLLIB_ERROR;
    return setRow(names, row, name, userName, actionDate, number);
}

// The buffer must hold 256 bytes. A number from 0 up is written as digits, so 42 gives "42"; a
// negative number with a name gives the name; a negative number without one draws the next report
// number, raised to 1 if it is lower.
int reportNames_getInternalName(char* out, const char* name, Int64 number)
{
    if (!out)
        return TLLIB_SUCCESS;
    if (number < 0 && name && *name) {
        // The internal name is a field of 256 bytes: a longer name is cut.
        (void)tlConv_copyNarrowN(out, 256, name);
        return TLLIB_SUCCESS;
    }
    if (number < 0) {
        number = reportsTable_getNextReportNumber(true);
        if (number < 1)
            number = 1;
    }
    std::snprintf(out, 256, "%lld", static_cast<long long>(number));
    return TLLIB_SUCCESS;
}

void reportNames_updateReportNumFromName(ListModel* names)
{
    REPORT_DIALOG_SETTINGS& report = reportSettings();
    if (!report.cUserReportNameA[0])
        return;
    Text name = tlConv_fromNarrow(report.cUserReportNameA);
    Int64 number = -1;
    // A known name keeps its stored number, or serves as the internal name itself if that number
    // is negative. An unknown name passes null, which forces a new number.
    if (reportNames_getEntryByName(names, name.c_str(), nullptr, nullptr, &number) == TLLIB_SUCCESS)
        reportNames_getInternalName(report.cReportNameA, report.cUserReportNameA, number);
    else
        reportNames_getInternalName(report.cReportNameA, nullptr, -1);
}

void reportNames_buildReportNames(MSDialog* dialog)
{
    RawItemHdr* combo = dialog ? tlDialog_rawItemGet(dialog, DITEM_ComboBox, REPORTHOOKS_NAMES_COMBO) : nullptr;
    REPORT_DIALOG_SETTINGS& report = reportSettings();
    Text source = tlConv_fromNarrow(report.cDatabaseNameA);
    ListModel* names = nullptr;
    // When the table cannot be read, the list is gathered from the info files and a table is
    // created from it.
    if (reportsTable_getReportsTable(&names, source.c_str()) != TLLIB_SUCCESS) {
        names = reportTables_getFromInfoFiles(source.c_str(), u"Report_Inf_");
        if (names)
            reportsTable_createReportsTable(names, source.c_str());
    }
    if (!names)
        return;
    // This comes before the test for the combo box, so the setting gets a name even without a
    // dialog. "Untitled" stays if the list has no usable first name.
    if (!report.cUserReportNameA[0]) {
        std::strcpy(report.cUserReportNameA, "Untitled");
        const TChar* first = nullptr;
        if (reportNames_getEntryByRow(names, &first, nullptr, nullptr, nullptr, 0) == TLLIB_SUCCESS && first && *first)
            // The setting holds 256 bytes: a longer name is cut at a whole
            // character.
            tlConv_toNarrowN(report.cUserReportNameA, sizeof report.cUserReportNameA, first);
    }
    // The list has one owner: without a combo box it is destroyed here, otherwise the combo box
    // takes it over and its previous list is destroyed.
    if (!combo) {
        mdlListModel_destroy(names, true);
        return;
    }
    if (ListModel* previous = mdlDialog_comboBoxGetListModelP(combo))
        mdlListModel_destroy(previous, true);
    mdlDialog_comboBoxSetListModelP(combo, names);
}

int reportNames_getDefaultReportName(TChar* out, const TChar* templateText, int size)
{
    if (!out || !templateText || !*templateText || size <= 0)
        return TLLIB_SUCCESS;
    // The template is cut before the macros are searched, so one that crosses the cut is not
    // recognised: "$$USERINITIALS$$" with size 8 comes out as "$$USERI".
    Text text(templateText, std::min(tlTChar_strlen(templateText), static_cast<size_t>(size)));
    replaceMacros(text, size);
    copyOut(out, text, size);
    return TLLIB_SUCCESS;
}

int reportNames_getDefaultReportOutputName(TChar* out, const TChar* templateText, int size)
{
    if (!out || !templateText || !*templateText || size <= 0)
        return TLLIB_SUCCESS;
    Text text(templateText, std::min(tlTChar_strlen(templateText), static_cast<size_t>(size)));
    // Without "$$" there is no macro to find, and collecting the user and model values is spared.
    if (text.find(u"$$") != Text::npos)
        replaceMacros(text, size);
    // Configuration variables are expanded after the macros, so references brought in by a macro
    // value are expanded as well. If the expansion returns null, the text stays as it is; a result
    // that is too long is cut by copyOut, not emptied.
    if (tlConfig_stringHasMacro(text.c_str())) {
        if (TChar* expanded = tlConfig_getExpandedCfgVar(text.c_str())) {
            text = expanded;
            tlConfig_free(expanded);
        }
    }
    copyOut(out, text, size);
    return TLLIB_SUCCESS;
}
