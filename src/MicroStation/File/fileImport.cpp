// fileImport: the imports of database tables, sidebar menus, steel tables,
// the host's menu bar and element templates.
#include "fileImport.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

#include "conform.h"
#include "conformDialog.h"
#include "dialog.h"
#include "feature.h"
#include "featureDefine.h"
#include "featureKeyin.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fileCSV.h"
#include "fileItemIds.h"
#include "fteDialog.h"
#include "fteSet.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlDialogMenu.h"
#include "mdlFileDialog.h"
#include "mdlParse.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "reportQuery.h"
#include "standard.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBWin.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlTChar.h"
#include "tlTextFile.h"
#include "tools.h"

namespace {
using U16 = std::u16string;

// Upper bound for the search in showRows. The loop ends sooner when the dialog has fewer combo
// boxes with the id.
constexpr int ODBC_COLUMN_ROWS = 17;

// Shows the n-th items of one id (n from 0) below count, hides the rest.
void showRows(MSDialog* dialog, int itemId, int count)
{
    // The search restarts behind the item found last, so each pass yields the next combo box of
    // the same id. With a count of 3, rows 0 to 2 are shown and rows 3 to 16 hidden; a count of 0
    // hides them all.
    int start = 0;
    for (int row = 0; row < ODBC_COLUMN_ROWS; ++row) {
        DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ComboBox, itemId, start);
        if (!item)
            return;
        if (row < count)
            mdlDialog_itemShow(dialog, item->itemIndex);
        else
            mdlDialog_itemHide(dialog, item->itemIndex, true);
        start = item->itemIndex + 1;
    }
}
}  // namespace

// Column and field boxes are switched with the same count, so the two halves of a row appear and
// vanish together. A null dialog is ignored.
void fileImport_showODBCColumnBoxes(MSDialog* dialog, int count)
{
    if (!dialog)
        return;
    showRows(dialog, FILEITEM_ODBC_COLUMN, count);
    showRows(dialog, FILEITEM_ODBC_FIELD, count);
}

// The size is the capacity of the name buffer in bytes, which tlDB_attachDatabaseA receives along
// with the narrowed folder list. The local string keeps that list alive for the length of the
// call.
int fileImport_attachDatabase(char* name, int size)
{
    std::string folders = tlConv_toNarrow(standard_getFileDSNFolders());
    return tlDB_attachDatabaseA(name, size, folders.c_str());
}

// ---- what every importer shares --------------------------------------------------------------
bool fileImport_mayImport() { return loginDialog_loggedIn() && tools_allowFeatureEdit(); }

// A negative id from the list box becomes 0. Importers take this id before they change the tree
// and look the feature up again afterwards, so they hold no pointer across the import.
int fileImport_selectedId()
{
    int id = featureListBox_getSelectedId(fteDialog_getListBoxP(), nullptr, nullptr, nullptr);
    return id < 0 ? 0 : id;
}

namespace {
// Copies a text into a fixed field of the file dialog's parameters. The capacity counts the
// terminator: a capacity of 10 keeps at most 9 units. It must be at least 1, since capacity - 1
// would wrap around for 0. Null text gives an empty field.
void setParam(WChar* field, size_t capacity, const TChar* text)
{
    U16 t(text ? text : u"");
    size_t n = std::min(t.size(), capacity - 1);
    t.copy(field, n);
    field[n] = 0;
}
}  // namespace

// Settles the file to import: an argument that can be found on the search path wins, otherwise the
// user is asked. TLLIB_SUCCESS means that a file was settled on; in the other cases the conform
// dialog and the feature table have already been refreshed here, so callers need not do it for
// those two. The callers here pass a path buffer of TLDIALOG_PATH_LENGTH units.
int fileImport_chooseFile(TChar* path, const TChar* argument, const TChar* title, const TChar* filter,
                          const TChar* defaultName, const TChar* searchPath, const TChar* startFolder)
{
    // An argument that is not found is no error; control falls through to the file dialog.
    if (argument && *argument && tlFile_find(path, argument, searchPath, nullptr) == TLLIB_SUCCESS)
        return TLLIB_SUCCESS;
    FileOpenParams params;
    // Zeroing first leaves the fields not set below empty, among them dirCfgVar and defaultDir
    // when no search path or start folder is given.
    std::memset(&params, 0, sizeof params);
    params.openMode = FILEOPEN_MODE_OPEN;
    setParam(params.title, FILEOPEN_TITLE_LENGTH, title);
    setParam(params.filterList, FILEOPEN_FILTERLIST_LENGTH, filter);
    setParam(params.defaultName, MAXFILELENGTH, defaultName);
    // The default name doubles as the filter pattern, as in "*.sbm" for the sidebar menus.
    setParam(params.defaultFilter, MAXFILELENGTH, defaultName);
    if (searchPath)
        setParam(params.dirCfgVar, FILEOPEN_CFGVAR_LENGTH, searchPath);
    if (startFolder)
        setParam(params.defaultDir, MAXFILELENGTH, startFolder);
    // Cleared so that nothing left by the failed search above can pass for the user's choice in
    // the test on path[0].
    path[0] = 0;
    int status = tlDialog_requestSingleFileExt(path, &params);
    if (status == TLLIB_SUCCESS && path[0])
        return TLLIB_SUCCESS;
    conformDialog_updateDialog();
    featureTable_initialise();
    // A dialog that reports success without a path still has to come back as an error, or the
    // caller would go on to read an empty file name.
    return status == TLLIB_SUCCESS ? TLLIB_ERROR : status;
}

void fileImport_setLastImportFile(const TChar* path)
{
    // The settings keep 255 units of the path: a longer one is cut at a whole character.
    (void)tlConv_copyN(gSettings.sLastImportFile, 256, path ? path : u"");
}

// Common frame for key-ins that import one text file: permission, choice of file, reading, marking
// as modified, refresh. The reader gets the global settings and the path, and its status is the
// result. The path is remembered before the read-only test, so it is kept even when nothing may be
// imported.
int fileImport_importTextFileKeyin(const TChar* argument, const TChar* title, const TChar* filter,
                                   const TChar* defaultName, const TChar* searchPath, FileImportTextReader reader)
{
    if (!fileImport_mayImport())
        return TLLIB_ERROR;
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    if (fileImport_chooseFile(path, argument, title, filter, defaultName, searchPath) != TLLIB_SUCCESS) {
        dialog_refreshAllFeatureListBoxes();
        return TLLIB_ERROR;
    }
    fileImport_setLastImportFile(path);
    // Taken before the reader runs, because the import can change the list that the selection is
    // read from.
    int selected = fileImport_selectedId();
    int status = TLLIB_ERROR;
    if (!dialog_checkIfReadOnly())
        status = reader(&gSettings, path);
    if (status == TLLIB_SUCCESS)
        fileImport_setModifiedBySelection(selected);
    // Runs after a failed or refused read as well, so the dialogs show the state of the table in
    // either case.
    conform_initialise(nullptr);
    dialog_refreshAllFeatureListBoxes();
    return status;
}

// Moves the top-level entries of a temporary list into the tree at the selected id. Callers build
// the temporary list first, paste it, and then destroy what is left of it. With a null tree or
// list nothing is detached.
void fileImport_pasteEntries(TLLIB_SYMBOLOGYFEATURE* tree, TLLIB_SYMBOLOGYFEATURE* temporary, int selectedId)
{
    if (!temporary || !tree)
        return;
    TLLIB_SYMBOLOGYFEATURE* chain = temporary->firstChild;
    // Unhooked before the paste, so that destroying the temporary list afterwards no longer
    // reaches these entries through its root. The parent pointers are cleared for the same reason:
    // they would point to a root about to be destroyed.
    temporary->firstChild = nullptr;
    for (TLLIB_SYMBOLOGYFEATURE* entry = chain; entry; entry = entry->next)
        entry->parent = nullptr;
    if (chain)
        feature_pasteChainById(tree, chain, selectedId, 12, true);
}

// Marks the feature that received the import. If its id is no longer found, the root of the table
// stands in for it.
void fileImport_setModifiedBySelection(int selectedId)
{
    TLLIB_SYMBOLOGYFEATURE* selected = feature_getById(gSettings.featureTableRoot, selectedId);
    featureTable_setModifiedByFeature(gSettings.featureTableInfoList, selected ? selected : gSettings.featureTableRoot,
                                      true);
}

// Lets the where clause double as a format file name. A clause such as "C:\data\cols.HDR" moves to
// cFormatFileA if that file exists and no format file is set yet; a real condition such as "LEVEL
// = 5" has no such extension and stays.
void fileImport_takeFormatFileFromWhereClause(IMPORT_DIALOG_SETTINGS* settings)
{
    if (!settings || settings->cFormatFileA[0] || !settings->cWhereClauseA[0])
        return;
    std::string clause = settings->cWhereClauseA;
    std::string extension = std::filesystem::path(clause).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    // The overload with an error code does not throw, so a clause that cannot be checked as a path
    // simply counts as no file.
    std::error_code error;
    if (extension != ".hdr" || !std::filesystem::is_regular_file(clause, error))
        return;
    // strncpy writes no terminator when the text fills the field, hence the explicit one on the
    // last byte.
    std::strncpy(settings->cFormatFileA, clause.c_str(), sizeof settings->cFormatFileA - 1);
    settings->cFormatFileA[sizeof settings->cFormatFileA - 1] = 0;
    // Emptied so that fileImport_odbcStatement does not append the file name as a WHERE condition.
    settings->cWhereClauseA[0] = 0;
}

// ---- steel tables -------------------------------------------------------------------------------
namespace {
// The extension without its dot in upper case, so "parts.tbl" gives "TBL". A path without an
// extension, or null, gives an empty string, which matches no preset.
std::string upperExtension(const TChar* path)
{
    std::string extension = std::filesystem::path(tlConv_toNarrow(path ? path : u"")).extension().string();
    if (!extension.empty() && extension[0] == '.')
        extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(), ::toupper);
    return extension;
}

// Field code given to the first column of a steel table.
constexpr int32_t STEEL_CELL_NAME = 15;
// Column widths of a .tbl file, adding up to 44. The leading 15 is a width and has nothing to do
// with the field code above.
constexpr int32_t TBL_WIDTHS[FILEIMPORT_STEEL_COLUMNS] = {15, 3, 7, 6, 6, 7};
}  // namespace

// Overwrites the CSV settings with the layout of a steel table, chosen by the file's extension.
// With an extension other than TBL or STF the common part is set, while the skipped lines and
// comment symbols keep their earlier values.
void fileImport_presetSteelTable(IMPORT_DIALOG_SETTINGS* s, const TChar* path)
{
    if (!s)
        return;
    std::strcpy(s->cSeparatorA, "{Fixed Width}");
    std::strcpy(s->cTextQualifierA, "{none}");
    std::strcpy(s->cSkipCharsA, "\t");
    // All columns are reset so that no field from an earlier CSV import survives. The first
    // becomes the steel field; the rest get code 0, which the column list shows as "<Ignore>".
    for (int i = 0; i < CSV_MAX_COLUMNS; ++i) {
        s->iFieldTypesA[i] = i == 0 ? STEEL_CELL_NAME : 0;
        s->iColWidthsA[i] = i == 0 ? 16 : 10;
    }
    std::string extension = upperExtension(path);
    if (extension == "TBL") {
        // Replaces the leading widths; columns behind them keep the 10 set above.
        std::copy(std::begin(TBL_WIDTHS), std::end(TBL_WIDTHS), s->iColWidthsA);
        s->dSkipLines = 0;
        std::strcpy(s->cCommentSymbolsA, "{Semi-colon}");
    } else if (extension == "STF") {
        // Changes three of the preset widths, so the first six columns become 16, 10, 9, 10, 9 and
        // 9.
        s->iColWidthsA[2] = s->iColWidthsA[4] = s->iColWidthsA[5] = 9;
        s->dSkipLines = 1;
        std::strcpy(s->cCommentSymbolsA, "//");
    }
}

// Imports a steel table either through the preview dialog or directly with the preset layout. The
// direct way reads the rows as selected features, gives them a common symbology and then drops the
// selection again.
int fileImport_steelTable(const TChar* argument)
{
    // The name of a configuration variable, not a folder: STEEL_TBL where it is defined, MS_DATA
    // otherwise. It serves both the search for the argument and the file dialog.
    const TChar* folders = tlConfig_exists(u"STEEL_TBL") ? u"STEEL_TBL" : u"MS_DATA";
    if (!fileImport_mayImport())
        return TLLIB_ERROR;
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    int status = fileImport_chooseFile(path, argument, u"Import Steel Definitions File",
                                       u"*.tbl,Steel 97 Files [*.tbl],*.stf,Structural for Triforma Files [*.stf]",
                                       u"*.stf", folders);
    if (status != TLLIB_SUCCESS)
        return status;
    fileImport_setLastImportFile(path);
    conform_initialise(nullptr);
    if (dialog_checkIfReadOnly())
        return TLLIB_ERROR;
    // A reference into the global settings, so the preset is also what the preview dialog finds in
    // its bound items.
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    fileImport_presetSteelTable(&csv, path);
    int selected = fileImport_selectedId();
    if (tlDialog_openMessageBox(MSGBOX_YESNO, u"Do you wish to preview the Steel Definitions file prior to importing?",
                                MSGBOX_ICON_Question) == ACTIONBUTTON_YES) {
        // The preview takes over the import. TLLIB_ERROR is returned whatever it did, and the
        // symbology and modified steps below do not run.
        fileCSV_importCSV(path, true);
        return TLLIB_ERROR;
    }
    // The selected flag is what lets fteSet_multiSetSymbology find the new features afterwards;
    // without it they would keep the symbology they were read with.
    status = fileCSV_importReadCSVFile(
        gSettings.featureTableRoot, path, FILEIMPORT_STEEL_COLUMNS, csv.cSeparatorA, csv.cTextQualifierA,
        csv.cSkipCharsA, csv.cCommentSymbolsA, csv.dSkipLines, csv.iFieldTypesA, csv.iColWidthsA,
        FEATURE_FLAG_HIDDEN_BY_USER | FEATURE_FLAG_SELECTED, csv.wildcardLevel, csv.cCharEncodingA);
    if (status == TLLIB_SUCCESS) {
        // The new (selected) features take one symbology from the editor's dialog.
        FTESET_SWITCHES switches{};
        // The other switches stay 0 from the initialisation; these three are turned on for the
        // symbology dialog.
        switches.show[FTESET_LEVEL_CHECK] = switches.show[FTESET_HIDDEN] = switches.show[FTESET_HIDDEN_MODE_SHOWN] = 1;
        fteSet_multiSetSymbology(gSettings.featureTableRoot, &switches);
        // Has to follow the symbology step, which works on the selected features. Only then is the
        // group chosen before the import marked, through the id saved earlier.
        featureListBox_clearSelections(gSettings.featureTableRoot);
        fileImport_setModifiedBySelection(selected);
    }
    return status;
}

// ---- sidebar menus ----------------------------------------------------------------------------------
namespace {
// The text of a field from position: up to "," or ":" outside single
// quotes, and up to "/".
U16 sidebarField(const U16& line, size_t start)
{
    // Quotes protect commas and colons but not the slash: "TITLE='A,B',X" yields "TITLE='A,B'",
    // while a "/" ends the field even inside quotes. An unclosed quote lets the field run to a
    // slash or the line's end. The start must not exceed the line's length, or substr throws.
    bool quoted = false;
    size_t i = start;
    for (; i < line.size(); ++i) {
        TChar c = line[i];
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u',' || c == u':'))
            break;
        else if (c == u'/')
            break;
    }
    return line.substr(start, i - start);
}

// Text made up of blanks alone has no first character to keep and gives an empty string; past that
// test the last position is certain to exist.
U16 trimU16(const U16& text, const U16& blanks = u" \t")
{
    size_t first = text.find_first_not_of(blanks);
    if (first == U16::npos)
        return U16();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool startsWithNoCase(const U16& text, const char16_t* prefix)
{
    U16 p(prefix);
    if (text.size() < p.size())
        return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (std::towupper(text[i]) != std::towupper(p[i]))
            return false;
    return true;
}

// Works on its own copy and maps unit by unit, so the length stays the same and a position found
// in the result also fits the original text. fileImport_sidebarTitle depends on this.
U16 upper(U16 text)
{
    for (TChar& c : text)
        c = static_cast<TChar>(std::towupper(c));
    return text;
}

// What carries over from one line of a sidebar file to the next. Titled groups go under mainMenu
// and features under group; both start as the table itself. The reference pair from a "B," line
// waits for a later title that contains its text, and stays until another such line replaces it.
struct SidebarReader
{
    TLLIB_SYMBOLOGYFEATURE* table = nullptr;
    TLLIB_SYMBOLOGYFEATURE* mainMenu = nullptr;
    TLLIB_SYMBOLOGYFEATURE* group = nullptr;
    bool commandFeatures = true;
    U16 referenceName;
    U16 referenceText;
};

// One entry (a group or a feature) under the parent; an added group becomes
// the current group.
TLLIB_SYMBOLOGYFEATURE* addSidebarEntry(SidebarReader& r, TLLIB_SYMBOLOGYFEATURE* parent, const U16& name,
                                        const U16& keyin, bool group)
{
    // Builds the entry in a scratch record, since the table takes only its settings. The key-in is
    // first read into the settings and then written back from them, so the stored text is the form
    // the settings produce.
    FeatureRecordPtr record(feature_allocRecord());
    TLLIB_SYMBOLOGYDIALOG& s = record->settings;
    // The type for key-ins that do not determine one; reading the key-in below can replace it.
    s.featureType = r.commandFeatures ? FEATURE_TYPE_ELEMENT : FEATURE_TYPE_LINEAR;
    // The name and key-in fields have fixed sizes: cut at a whole character.
    std::string narrowName = tlConv_cutNarrowAt(tlConv_toNarrow(name), 254);
    std::memcpy(s.name, narrowName.c_str(), narrowName.size() + 1);
    std::string narrowKeyin = tlConv_cutNarrowAt(tlConv_toNarrow(keyin), sizeof s.keyin - 1);
    std::memcpy(s.keyin, narrowKeyin.c_str(), narrowKeyin.size() + 1);
    if (!keyin.empty())
        featureKeyin_getDialogFromKeyin(&s, keyin.c_str(), gSettings.config.bCheckShapesAsLinear != 0, true,
                                        r.commandFeatures, nullptr, nullptr);
    featureKeyin_getKeyinFromDialog(&s, s.keyin);
    feature_setDefaultOptions(record.get(), false, s.name[0] == 0, true, s.keyin[0] == 0, false, true);
    // An entry without a name is flagged to have its name made from the symbology.
    uint32_t flags = (group ? FEATURE_FLAG_GROUP : 0) | (s.name[0] ? 0 : FEATURE_FLAG_NAME_FROM_SYMBOLOGY);
    TLLIB_SYMBOLOGYFEATURE* added = feature_addNewUnderFeature(r.table, &s, parent, flags);
    featureTable_addListIds(r.table);
    // Features leave the current group alone, so the following ones land beside them. If adding a
    // group failed, the previous group stays current.
    if (added && group)
        r.group = added;
    return added;
}

// Sorts a line into one of three kinds: a main menu, a sub-menu item, or any other line that
// carries a title. Lines that fit none of them, and empty ones, add nothing.
void readSidebarLine(SidebarReader& r, const U16& line)
{
    U16 first = trimU16(sidebarField(line, 0));
    if (first.empty())
        return;
    TChar title[512] = {};
    bool hasTitle = fileImport_sidebarTitle(title, line.c_str(), nullptr);
    // The prefix ends in a blank and the field is trimmed, so the keyword has to be followed by
    // some text to match.
    if (startsWithNoCase(first, u"MAIN_MENU ")) {
        if (hasTitle)
            if (TLLIB_SYMBOLOGYFEATURE* added = addSidebarEntry(r, r.group, title, U16(), true))
                r.mainMenu = added;
        return;
    }
    if (startsWithNoCase(first, u"SUB_MENU ")) {
        // Located in the untrimmed line, so leading blanks are counted. In "SUB_MENU Walls, LV=5"
        // the first field ends at 14, the second starts at 15 behind the comma, and its trimmed
        // text is "LV=5".
        size_t after = line.find(first) + first.size();
        // Steps over the separator but never past the end of the line, which sidebarField could
        // not take.
        size_t secondStart = after < line.size() ? after + 1 : after;
        U16 second = trimU16(sidebarField(tlConv_cutAt(line, secondStart + 1535), secondStart));
        // "B," stops the field at its comma: the reference is the rest.
        U16 rest = secondStart < line.size() ? trimU16(line.substr(secondStart)) : U16();
        if (startsWithNoCase(rest, u"B,")) {
            r.referenceName = tlConv_cutAt(first, 254);
            // Drops the first three units: "B, Walls" leaves "Walls". The line itself adds no
            // entry; it only prepares the name for a later title.
            r.referenceText = rest.size() > 3 ? rest.substr(3) : U16();
        } else if (startsWithNoCase(second, u"AM=") || startsWithNoCase(second, u"ATTACH MENU"))
            return;
        else if (!second.empty())
            addSidebarEntry(r, r.group, tlConv_cutAt(first, 254), second, false);
        return;
    }
    if (hasTitle) {
        U16 name = title;
        // The title is compared without regard to case: with the reference text "Walls", the title
        // "WALLS MENU" takes the reference name. The test for an empty text comes first because an
        // empty string is found in any title.
        if (!r.referenceText.empty() && upper(name).find(upper(r.referenceText)) != U16::npos)
            name = r.referenceName;
        addSidebarEntry(r, r.mainMenu, name, U16(), true);
    }
}
}  // namespace

// Finds "TITLE" anywhere in the line, in any case, and copies what follows its equals sign. The
// title buffer must hold 512 units. For "TITLE = Walls , LV=5" the title is "Walls" and the length
// 14, that of the whole field with its blanks. "TITLE=" alone returns true with an empty title.
bool fileImport_sidebarTitle(TChar* title, const TChar* line, int* length)
{
    if (length)
        *length = 0;
    if (!title || !line)
        return false;
    title[0] = 0;
    U16 text(line);
    size_t at = upper(text).find(u"TITLE");
    if (at == U16::npos)
        return false;
    U16 field = sidebarField(text, at);
    // The equals sign must lie within the title's own field, so "TITLE, X=1" counts as having no
    // title.
    size_t equals = field.find(u'=');
    if (equals == U16::npos)
        return false;
    U16 value = field.substr(equals);
    size_t start = value.find_first_not_of(u" \t=");
    value = start == U16::npos ? U16() : value.substr(start);
    size_t end = value.find_last_not_of(u" \t");
    value = end == U16::npos ? U16() : value.substr(0, end + 1);
    // 511 units and the terminator fill the buffer exactly.
    value = tlConv_cutAt(value, 511);
    value.copy(title, value.size());
    title[value.size()] = 0;
    if (length)
        *length = static_cast<int>(field.size());
    return true;
}

// The question comes before the arguments are checked, and cancelling it ends the import. Choice 0
// is the first option, command features. The feature table is initialised again after a failed
// read too.
int fileImport_sidebarMenu(DICTIONARY_SETTINGS* settings, const TChar* path)
{
    int chosen = 0;
    if (tlDialogMsgBox_radioOKCancel(&chosen, nullptr, u"Sidebar Menu Import Options",
                                     u"How do you wish to treat imported features when the feature type can not be "
                                     u"determined from the keyin?",
                                     u"Import them as Command Features", u"Import them as Linear Features", nullptr,
                                     nullptr, nullptr, 0) != ACTIONBUTTON_OK ||
        !settings || !path || !*path)
        return TLLIB_ERROR;
    int status = fileImport_readSidebarFile(settings->featureTableRoot, path, chosen == 0);
    featureTable_initialise();
    return status;
}

int fileImport_readSidebarFile(TLLIB_SYMBOLOGYFEATURE* tree, const TChar* path, bool commandFeatures)
{
    TLTextFile file{};
    if (!tree || !path || tlTextFile_open(&file, path, TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS) {
        tlDialog_openMessageBoxV(MSGBOX_INFO, MSGBOX_ICON_Warning, u"Couldn't find CSV file:\n '%s'",
                                 path ? path : u"");
        return TLLIB_ERROR;
    }
    // Taken before reading, since the collected entries are pasted at this id at the end.
    int selected = fileImport_selectedId();
    SidebarReader r;
    // The entries are gathered in a separate list and reach the tree in one paste. If the list
    // cannot be made, the loop reads nothing but the file is still closed.
    r.table = featureTable_createList(path);
    r.mainMenu = r.group = r.table;
    r.commandFeatures = commandFeatures;
    TChar* line = nullptr;
    // Each line belongs to this loop and is freed right after use. readSidebarLine works on a
    // string copy, so the reader's state never points into the freed text.
    while (r.table && tlTextFile_getTStringP(&file, &line) == TLLIB_SUCCESS) {
        readSidebarLine(r, line);
        tlTextFile_freeTString(&line);
    }
    tlTextFile_close(&file);
    fileImport_pasteEntries(tree, r.table, selected);
    featureTable_destroyList(&r.table);
    return TLLIB_SUCCESS;
}

// Follows the same steps as fileImport_importTextFileKeyin, but passes on the status of the file
// choice instead of a plain TLLIB_ERROR.
int fileImport_sidebarMenuKeyin(const TChar* argument)
{
    if (!fileImport_mayImport())
        return TLLIB_ERROR;
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    int status = fileImport_chooseFile(path, argument, u"Import Sidebar Menu", u"*.sbm,Side Bar Menus [*.sbm]",
                                       u"*.sbm", u"MS_APPMEN");
    if (status != TLLIB_SUCCESS) {
        dialog_refreshAllFeatureListBoxes();
        return status;
    }
    fileImport_setLastImportFile(path);
    int selected = fileImport_selectedId();
    status = TLLIB_ERROR;
    if (!dialog_checkIfReadOnly())
        status = fileImport_sidebarMenu(&gSettings, path);
    if (status == TLLIB_SUCCESS)
        fileImport_setModifiedBySelection(selected);
    conform_initialise(nullptr);
    dialog_refreshAllFeatureListBoxes();
    return status;
}

// ---- database tables ------------------------------------------------------------------------------
namespace {
// A value as narrow text without the skip characters, at most 127 bytes
// kept for the short fields and the whole value for the others.
std::string columnValue(const WChar* value, const char* skip)
{
    // Skip characters are removed wherever they occur: with "$," as the set, "1,250$" becomes
    // "1250". A null value gives an empty text, which the caller leaves out.
    std::string text = tlConv_toNarrow(value ? value : u"");
    if (skip && *skip)
        text.erase(std::remove_if(text.begin(), text.end(), [skip](char c) { return std::strchr(skip, c) != nullptr; }),
                   text.end());
    return text;
}
}  // namespace

// For the condition "LEVEL = 5" the result is SELECT * FROM, the quoted table name, WHERE LEVEL =
// 5 and a semicolon. On failure the output stays empty, which fileImport_odbcTable uses to tell a
// rejected statement from a database error.
bool fileImport_odbcStatement(std::u16string* out, const char* table, const char* whereClause)
{
    out->clear();
    std::string clause = whereClause ? whereClause : "";
    U16 name = tlConv_fromNarrow(table ? table : "");
    WChar quoted[256] = {};
    if (tlDBWin_quoteIdentifierW(quoted, 256, name.c_str()) != 0)
        return false;
    U16 statement = u"SELECT * FROM " + U16(quoted);
    if (!clause.empty())
        statement += u" WHERE " + tlConv_fromNarrow(clause);
    statement += u";";
    // The clause is typed or read from settings: the whole statement must
    // stay one SELECT, comments and quotes taken into account.
    if (!reportQuery_isSingleSelect(statement.c_str()))
        return false;
    *out = statement;
    return true;
}

// Reads the rows of a table into a temporary list and pastes that into the tree. A row with at
// least one counted attribute becomes a feature, a row with just a name becomes a group for the
// rows after it, and other rows add nothing.
int fileImport_odbcTable(DICTIONARY_SETTINGS* settings, TLLIB_SYMBOLOGYFEATURE* first)
{
    if (!settings)
        return TLLIB_ERROR;
    IMPORT_DIALOG_SETTINGS& csv = settings->dialog.importDialog;
    // Must come before the statement is built, since it may empty the where clause.
    fileImport_takeFormatFileFromWhereClause(&csv);
    int selected = fileImport_selectedId();
    U16 tableName = tlConv_fromNarrow(csv.cTableNameA);
    TLLIB_SYMBOLOGYFEATURE* table = featureTable_createList(tableName.c_str());
    U16 statement;
    UInt16 cursor = 0;
    int status = fileImport_odbcStatement(&statement, csv.cTableNameA, csv.cWhereClauseA)
                     ? tlDB_openCursorWithID(&cursor, statement.c_str())
                     : TLLIB_ERROR;
    if (status != TLLIB_SUCCESS) {
        TChar error[256] = {};
        // Without a statement the database was never asked, so it has no error text to report.
        if (!statement.empty())
            tlDB_getErrorText(error, u"", 254, status);
        // Room for the table name plus the fixed text of the message around it.
        std::vector<TChar> message(tableName.size() + 600);
        tlTChar_sprintf(message.data(), u"ERROR: Couldn't import data from table '%s'.", tableName.c_str());
        U16 text = U16(message.data()) + (error[0] ? U16(u"\n\n") + error : U16());
        tlDialog_openMessageBox(MSGBOX_ERROR, text.c_str(), MSGBOX_ICON_Critical);
        featureTable_destroyList(&table);
        return status;
    }
    int count = fileCSV_getNumColumns(csv.dNumColumns);
    FILECSV_IMPORT_ROW row{};
    row.currentGroup = table;
    // Field codes 35 to 41 map to entries 0 to 6, in the order of the flags set per row below. A
    // column with code 37 sets hasRange[2], so noWeightRange becomes false.
    bool hasRange[7] = {};
    for (int j = 0; j < count; ++j)
        if (csv.iFieldTypesA[j] >= 35 && csv.iFieldTypesA[j] <= 41)
            hasRange[csv.iFieldTypesA[j] - 35] = true;
    MS_sqlda values;
    std::memset(&values, 0, sizeof values);
    // With no columns configured nothing is fetched, and the empty list is pasted without effect.
    while (count > 0 && tlDB_fetchRowByID(&values, cursor) == 0) {
        TLLIB_SYMBOLOGYDIALOG body;
        std::memset(&body, 0, sizeof body);
        body.featureType = FEATURE_TYPE_LINEAR;
        // The per-row state is reset here, but currentGroup is left out on purpose of the loop: it
        // links a group row to the feature rows that follow it.
        row.flags = 0;
        row.rowId = row.parentId = 0;
        row.elementTypeFree = true;
        row.noTypeColumn = true;
        row.wildcardLevel = csv.wildcardLevel;
        row.noLevelRange = !hasRange[0];
        row.noColourRange = !hasRange[1];
        row.noWeightRange = !hasRange[2];
        row.noStyleRange = !hasRange[3];
        row.noTextStyleRange = !hasRange[4];
        row.noDimStyleRange = !hasRange[5];
        row.noFontRange = !hasRange[6];
        int counted = 0;
        for (int j = 0; j < count; ++j) {
            // Maps the configured column to its place in the result. An index outside the fetched
            // row is skipped: with 8 columns, 0 to 7 are valid.
            int column = csv.iColumnIndexA[j];
            if (column < 0 || column >= values.numColumns)
                continue;
            std::string value = columnValue(values.value[column], csv.cSkipCharsA);
            if (!value.empty())
                counted += fileCSV_importReadAttribute(&body, csv.iFieldTypesA[j], value.c_str(), &row);
        }
        FeatureRecordPtr record(feature_allocRecord());
        featureDefine_featureFromDialog(record.get(), &body);
        TLLIB_SYMBOLOGYDIALOG& s = record->settings;
        feature_setDefaultOptions(record.get(), false, s.name[0] == 0, true, s.keyin[0] == 0, false,
                                  row.elementTypeFree);
        // Rows that bring an id or a parent id are placed by the parent id; the others are placed
        // by their order, under the current group.
        bool withIds = row.rowId != 0 || row.parentId != 0;
        if (counted > 0) {
            if (withIds)
                feature_addNew(table, &s, row.parentId, row.flags);
            else
                feature_addNewUnderFeature(table, &s, row.currentGroup, row.flags);
        } else if (s.name[0]) {
            // Without ids a group goes directly under the table, so groups defined by order do not
            // nest.
            TLLIB_SYMBOLOGYFEATURE* group =
                withIds ? feature_addNew(table, &s, row.parentId, row.flags | FEATURE_FLAG_GROUP)
                        : feature_addNewUnderFeature(table, &s, table, row.flags | FEATURE_FLAG_GROUP);
            if (group)
                row.currentGroup = group;
        }
        if (!withIds)
            featureTable_addListIds(table);
        // The descriptor is released and zeroed for each row, so the next fetch starts from an
        // empty one. The free after the loop covers the fetch that ended it.
        tlDB_freeSQLDADescriptor(&values);
        std::memset(&values, 0, sizeof values);
    }
    tlDB_freeSQLDADescriptor(&values);
    fileImport_pasteEntries(first, table, selected);
    featureTable_destroyList(&table);
    tlDB_closeCursorByID(cursor);
    return TLLIB_SUCCESS;
}

// Runs the import dialog and, after OK, the import with the settings it left. Any other button
// gives TLLIB_ERROR but still goes through the database and refresh steps at the end.
int fileImport_odbcTableKeyin(const TChar*)
{
    if (!fileImport_mayImport())
        return TLLIB_ERROR;
    int action = 0;
    if (mdlDialog_openModal(&action, nullptr, FILEIMPORT_ODBC_DIALOG) != SUCCESS) {
        conformDialog_updateDialog();
        return TLLIB_ERROR;
    }
    int status = TLLIB_ERROR;
    if (action == ACTIONBUTTON_OK) {
        int selected = fileImport_selectedId();
        status = fileImport_odbcTable(&gSettings, gSettings.featureTableRoot);
        if (status == TLLIB_SUCCESS)
            fileImport_setModifiedBySelection(selected);
    }
    // The dialog may have attached another database.
    char database[256] = {};
    // Done after a cancel as well, because a database can be attached while the dialog is open.
    if (standard_getUserDatabaseName(database, sizeof database) == TLLIB_SUCCESS)
        fileImport_attachDatabase(database, sizeof database);
    conform_initialise(nullptr);
    dialog_refreshAllFeatureListBoxes();
    return status;
}

// ---- the host's menu bar ---------------------------------------------------------------------------
namespace {
constexpr int FULL_KEYIN_SIZE = 8192;

// The key-in an item runs: the full key-in rebuilt from its command, or its
// unparsed text alone without a task or for the drafting palette's task.
U16 itemKeyin(const TextPDMItemInfo& info)
{
    if (info.taskId.empty() || upper(info.taskId) == u"DRAFTPAL")
        return info.unparsed;
    // The vector starts zero-filled, so the buffer reads as an empty string if nothing is written
    // to it.
    std::vector<WChar> full(FULL_KEYIN_SIZE);
    mdlParse_reconstructFullKeyin(full.data(), FULL_KEYIN_SIZE, info.taskId.c_str(), info.commandNumber,
                                  info.unparsed.c_str());
    return full.data();
}

// Ids are handed out before returning, because fileImport_menuBarMenu uses the id of a new group
// as the parent id of its items.
TLLIB_SYMBOLOGYFEATURE* addMenuEntry(TLLIB_SYMBOLOGYFEATURE* root, TLLIB_SYMBOLOGYDIALOG& body, int parentId,
                                     uint32_t flags)
{
    TLLIB_SYMBOLOGYFEATURE* added = feature_addNew(root, &body, parentId, flags);
    featureTable_addListIds(root);
    return added;
}
}  // namespace

// Adds a menu as a group and its items below it, calling itself for cascades with the new group's
// id as parent. A null menu adds nothing; the caller of a cascade ignores that result, so the
// remaining items still follow.
int fileImport_menuBarMenu(TLLIB_SYMBOLOGYFEATURE* root, const TChar* title, int parentId, DialogMenuBar* bar,
                           DialogMenu* menu)
{
    if (!root || !menu)
        return TLLIB_ERROR;
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof body);
    // The name and key-in fields have fixed sizes: cut at a whole character.
    std::string name = title && *title ? tlConv_cutNarrowAt(tlConv_toNarrow(title), 254) : std::string("Empty Menu");
    std::memcpy(body.name, name.c_str(), name.size() + 1);
    TLLIB_SYMBOLOGYFEATURE* group = addMenuEntry(root, body, parentId, FEATURE_FLAG_GROUP);
    if (!group)
        return TLLIB_ERROR;
    for (int i = 0; i < mdlDialog_menuBarGetNItems(menu); ++i) {
        TextPDMItemInfo info{};
        if (mdlDialog_textPDMItemGetInfo(&info, mdlDialog_menuBarGetItem(menu, i)) != SUCCESS)
            continue;
        // The body is shared by the group and all items, so it is cleared to keep one entry's name
        // and key-in out of the next.
        std::memset(&body, 0, sizeof body);
        if (info.label == u"-") {
            body.featureType = FEATURE_TYPE_SEPARATOR;
            std::strcpy(body.name, " ");
            addMenuEntry(root, body, group->id, 0);
        } else if (info.cascadeId != 0)
            fileImport_menuBarMenu(root, info.label.c_str(), group->id, bar,
                                   mdlDialog_menuBarFindCascade(bar, info.cascadeId));
        else {
            // Cut to the field's size before it is widened again, so the text that is parsed is
            // the same as the text that is stored.
            std::string keyin = tlConv_cutNarrowAt(tlConv_toNarrow(itemKeyin(info)), sizeof body.keyin - 1);
            U16 wide = tlConv_fromNarrow(keyin);
            body.featureType = FEATURE_TYPE_LINEAR;
            // An item whose key-in cannot be read is left out; the menu goes on.
            if (wide.empty() ||
                featureKeyin_getDialogFromKeyin(&body, wide.c_str(), gSettings.config.bCheckShapesAsLinear != 0, true,
                                                true, nullptr, nullptr) != TLLIB_SUCCESS)
                continue;
            // Stored after the key-in was read successfully, then rewritten from the resulting
            // settings.
            std::memcpy(body.keyin, keyin.c_str(), keyin.size() + 1);
            featureKeyin_getKeyinFromDialog(&body, body.keyin);
            std::string label = tlConv_cutNarrowAt(tlConv_toNarrow(info.label), 254);
            std::memcpy(body.name, label.c_str(), label.size() + 1);
            addMenuEntry(root, body, group->id, 0);
        }
    }
    return TLLIB_SUCCESS;
}

// Collects the menus of the command window's bar in a temporary list, each at the top level
// through parent id 0, and pastes them at the selection.
int fileImport_menuBar(TLLIB_SYMBOLOGYFEATURE* first)
{
    int selected = fileImport_selectedId();
    DialogMenuBar* bar = mdlDialog_menuBarGetCmdWinP();
    if (!bar || !first)
        return TLLIB_ERROR;
    TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(u"Main menu");
    int status = TLLIB_SUCCESS;
    for (int i = 0; i < mdlDialog_menuBarGetNMenus(bar); ++i) {
        DialogMenu* menu = mdlDialog_menuBarGetMenu(bar, i);
        status = fileImport_menuBarMenu(root, mdlDialog_menuBarMenuGetTitle(menu), 0, bar, menu);
    }
    // Noted before the paste, because fileImport_pasteEntries empties root->firstChild. The first
    // pasted menu then serves to mark the table as modified.
    TLLIB_SYMBOLOGYFEATURE* pasted = root ? root->firstChild : nullptr;
    fileImport_pasteEntries(first, root, selected);
    if (pasted)
        featureTable_setModifiedByFeature(gSettings.featureTableInfoList, pasted, true);
    featureTable_destroyList(&root);
    return status;
}

int fileImport_menuBarKeyin(const TChar*)
{
    if (!fileImport_mayImport())
        return TLLIB_ERROR;
    int status = TLLIB_ERROR;
    // The read-only test comes first, so the question is not asked when the answer could not be
    // carried out.
    if (!dialog_checkIfReadOnly() &&
        tlDialog_openMessageBox(MSGBOX_OKCANCEL,
                                u"This will import all menus in MicroStation's main menu bar into the currently "
                                u"selected feature group.\n\nDo you wish to continue?",
                                MSGBOX_ICON_Question) == ACTIONBUTTON_OK)
        status = fileImport_menuBar(gSettings.featureTableRoot);
    // Runs whatever the outcome. After a success the conform data is set up anew; otherwise only
    // the dialog is updated.
    featureTable_initialise();
    if (status == TLLIB_SUCCESS) {
        conform_initialise(nullptr);
        return TLLIB_SUCCESS;
    }
    conformDialog_updateDialog();
    return status;
}
