// fGDMAscii: GDM ASCII rules files.
#include "fGDMAscii.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "conform.h"
#include "conformDialog.h"
#include "dialogIds.h"
#include "fileCSV.h"
#include "fileImport.h"
#include "mainSettings.h"
#include "mdlFileDialog.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlTChar.h"
#include "tlTextFile.h"

namespace {

// The column names of a format file and their field codes.
struct ColumnName
{
    const char* prefix;
    int32_t code;
};
// None of these names is the beginning of another, so a line matches at most one row and the order
// of the rows does not matter. A new name that begins like an existing one would make the order
// count, since the first match wins.
const ColumnName kColumnNames[] = {{"cascade_code", 34},    {"description", 2},     {"type", 18},
                                   {"from_color", 5},       {"from_weight", 6},     {"from_level", 4},
                                   {"from_style", 7},       {"from_font", 12},      {"from_cellname", 15},
                                   {"from_textheight", 11}, {"from_textwidth", 10}, {"text_just", 13}};

// The length test comes first, so the comparison stays inside the text when the line is shorter
// than the name. The casts keep bytes above 127 from reaching tolower as negative values, which it
// does not accept.
bool startsWithNoCase(const std::string& text, const char* prefix)
{
    size_t n = std::strlen(prefix);
    return text.size() >= n && std::equal(prefix, prefix + n, text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

std::string trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Returns 0 before touching codes or separator when the file cannot be opened. Entries of codes
// past the returned count keep their old contents, so callers must go by the count.
int fGDMAscii_readFormatFile(const TChar* path, int32_t* codes, char* separator)
{
    TLTextFile file{};
    if (!path || !codes || !separator || tlTextFile_open(&file, path, TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS)
        return 0;
    int count = 0;
    char buffer[512];
    while (tlTextFile_getAString(buffer, sizeof buffer, &file, 0) == TLLIB_SUCCESS) {
        std::string line = trim(buffer);
        if (startsWithNoCase(line, "separator=")) {
            // The 10 skips "separator=" itself. strncpy leaves no terminator when the text fills
            // all 255 bytes, so the last byte is set by hand. A later separator line replaces an
            // earlier one.
            std::strncpy(separator, line.c_str() + 10, 255);
            separator[255] = 0;
            continue;
        }
        for (const ColumnName& column : kColumnNames)
            if (count < CSV_MAX_COLUMNS && startsWithNoCase(line, column.prefix)) {
                // A column's place is its order among the recognised lines: "type", "note",
                // "from_color" gives codes 18 and 5 and a count of 2.
                codes[count++] = column.code;
                break;
            }
    }
    tlTextFile_close(&file);
    return count;
}

int fGDMAscii_readGDMAsciiFile(DICTIONARY_SETTINGS* settings, const TChar* path)
{
    if (!settings || !path)
        return TLLIB_ERROR;
    int action = 0;
    if (mdlDialog_openModal(&action, nullptr, FILEHOOKS_GDM_DIALOG) != SUCCESS || action != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    IMPORT_DIALOG_SETTINGS& csv = settings->dialog.importDialog;
    fileImport_takeFormatFileFromWhereClause(&csv);
    int count = 0;
    char separator[256] = {};
    if (csv.iHaveSisterFile && csv.cFormatFileA[0]) {
        std::u16string format = tlConv_fromNarrow(csv.cFormatFileA);
        count = fGDMAscii_readFormatFile(format.c_str(), csv.iFieldTypesA, separator);
    }
    // A count of 0 covers no format file, one that cannot be read and one that names no known
    // column; each of these goes on to the CSV dialog below.
    if (count > 0)
        return fileCSV_importReadCSVFile(settings->featureTableRoot, path, count, separator, "", "", "", 0,
                                         csv.iFieldTypesA, nullptr, 0, csv.wildcardLevel, csv.cCharEncodingA);
    fileCSV_importCSV(path, true);
    return TLLIB_ERROR;
}

int fGDMAscii_pickFormatFile(const TChar*)
{
    MSDialog* dialog = mdlDialog_find(FILEHOOKS_GDM_DIALOG, nullptr);
    if (!dialog)
        return TLLIB_ERROR;
    // Starts empty and is tested after the dialog, so a success without a file name leaves the
    // stored format file as it was.
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    if (tlDialog_requestSingleFile(path, u"*.hdr", u"*.hdr, GDM Format File [*.hdr]", u"GDM External Format File", true,
                                   0) != TLLIB_SUCCESS ||
        !path[0])
        return TLLIB_ERROR;
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    // The settings keep the file in 256 bytes: a longer path is cut at its
    // last whole character.
    tlConv_toNarrowN(csv.cFormatFileA, sizeof csv.cFormatFileA, path);

    // The setting was changed behind the open dialog, so its items are brought in step with it.
    mdlDialog_itemsSynch(dialog);
    return TLLIB_SUCCESS;
}

int fGDMAscii_importFile(const TChar* argument)
{
    return fileImport_importTextFileKeyin(argument, u"Import GDM Ascii Rules File",
                                          u"*.txt,GDM ASCII Rules File [*.txt]", u"*.txt", u"RESYMBOL_TXTDIR",
                                          fGDMAscii_readGDMAsciiFile);
}
