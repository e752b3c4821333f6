// fileImport: the imports of database tables, sidebar menus, steel tables,
// the host's menu bar and element templates.
#include "fileImport.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "conformSeam.h"
#include "feature.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlFileDialog.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tools.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "tlConfig.h"
#include "tlTChar.h"

namespace
{
using U16 = std::u16string;

constexpr int ODBC_COLUMN_BOX = 38036;
constexpr int ODBC_FIELD_BOX = 38037;
constexpr int ODBC_COLUMN_ROWS = 17;

std::string toNarrow(const U16& text)
{
    std::string out(text.size() * 4 + 1, '\0');
    tlTChar_tombs(out.data(), text.c_str(), out.size());
    out.resize(std::strlen(out.c_str()));
    return out;
}

U16 toWide(const std::string& text)
{
    U16 out(text.size() + 1, u'\0');
    tlTChar_frommbs(out.data(), text.c_str(), out.size());
    out.resize(tlTChar_strlen(out.c_str()));
    return out;
}

void appendMember(StringList* list, const U16& text)
{
    int index = 0;
    if (mdlStringList_insertMember(&index, list, -1, 1) == SUCCESS)
        mdlStringList_setMember(list, index, text.c_str(), nullptr);
}

// Shows the n-th items of one id (n from 0) below count, hides the rest.
void showRows(MSDialog* dialog, int itemId, int count)
{
    int start = 0;
    for (int row = 0; row < ODBC_COLUMN_ROWS; ++row)
    {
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

void fileImport_showODBCColumnBoxes(MSDialog* dialog, int count)
{
    if (!dialog)
        return;
    showRows(dialog, ODBC_COLUMN_BOX, count);
    showRows(dialog, ODBC_FIELD_BOX, count);
}

int fileImport_getUserDatabaseName(char* name, size_t size)
{
    if (!name || size == 0 || !gSettings.cDatabaseNameA[0])
        return TLLIB_ERROR;
    std::strncpy(name, gSettings.cDatabaseNameA, size - 1);
    name[size - 1] = 0;
    return TLLIB_SUCCESS;
}

StringList* fileImport_listFileDSNs()
{
    StringList* list = mdlStringList_create(0, 1);
    TChar folder[1024] = {};
    std::vector<U16> names;
    if (tlConfig_getString(u"_TRELVAMOND_FILEDSN_DIR", folder, 1023) == 0 && folder[0])
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(toNarrow(folder), error))
        {
            std::string extension = entry.path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
            if (entry.is_regular_file(error) && extension == ".dsn")
                names.push_back(toWide(entry.path().stem().string()));
        }
    }
    std::sort(names.begin(), names.end());
    if (names.empty())
    {
        char database[256] = {};
        if (fileImport_getUserDatabaseName(database, sizeof database) == TLLIB_SUCCESS)
            names.push_back(toWide(database));
    }
    for (const U16& name : names)
        appendMember(list, name);
    return list;
}

// ---- what every importer shares --------------------------------------------------------------
bool fileImport_mayImport()
{
    return loginDialog_loggedIn() && tools_allowFeatureEdit();
}

int fileImport_selectedId()
{
    int id = featureListBox_getSelectedId(fteDialog_getListBoxP(), nullptr, nullptr, nullptr);
    return id < 0 ? 0 : id;
}

namespace
{
void setParam(WChar* field, size_t capacity, const TChar* text)
{
    U16 t(text ? text : u"");
    size_t n = std::min(t.size(), capacity - 1);
    t.copy(field, n);
    field[n] = 0;
}
}  // namespace

int fileImport_chooseFile(TChar* path, const TChar* argument, const TChar* title, const TChar* filter,
                          const TChar* defaultName, const TChar* searchPath)
{
    if (argument && *argument && tlFile_find(path, argument, searchPath, nullptr) == TLLIB_SUCCESS)
        return TLLIB_SUCCESS;
    FileOpenParams params;
    std::memset(&params, 0, sizeof params);
    params.openMode = FILEOPEN_MODE_OPEN;
    setParam(params.title, FILEOPEN_TITLE_LENGTH, title);
    setParam(params.filterList, FILEOPEN_FILTERLIST_LENGTH, filter);
    setParam(params.defaultName, MAXFILELENGTH, defaultName);
    setParam(params.defaultFilter, MAXFILELENGTH, defaultName);
    if (searchPath)
        setParam(params.dirCfgVar, FILEOPEN_CFGVAR_LENGTH, searchPath);
    path[0] = 0;
    int status = tlDialog_requestSingleFileExt(path, &params);
    if (status == TLLIB_SUCCESS && path[0])
        return TLLIB_SUCCESS;
    conformDialog_updateDialog();
    featureTable_initialise();
    return status == TLLIB_SUCCESS ? TLLIB_ERROR : status;
}

void fileImport_setLastImportFile(const TChar* path)
{
    tlTChar_strncpy(gSettings.sLastImportFile, path ? path : u"", 255);
    gSettings.sLastImportFile[255] = 0;
}

void fileImport_pasteEntries(TLLIB_SYMBOLOGYFEATURE* tree, TLLIB_SYMBOLOGYFEATURE* temporary, int selectedId)
{
    if (!temporary || !tree)
        return;
    TLLIB_SYMBOLOGYFEATURE* chain = temporary->firstChild;
    temporary->firstChild = nullptr;
    for (TLLIB_SYMBOLOGYFEATURE* entry = chain; entry; entry = entry->next)
        entry->parent = nullptr;
    if (chain)
        feature_pasteChainById(tree, chain, selectedId, 12, true);
}

void fileImport_setModifiedBySelection(int selectedId)
{
    TLLIB_SYMBOLOGYFEATURE* selected = feature_getById(gSettings.featureTableRoot, selectedId);
    featureTable_setModifiedByFeature(gSettings.featureTableInfoList, selected ? selected : gSettings.featureTableRoot,
                                      true);
}

void fileImport_takeFormatFileFromWhereClause(IMPORT_DIALOG_SETTINGS* settings)
{
    if (!settings || settings->cFormatFileA[0] || !settings->cWhereClauseA[0])
        return;
    std::string clause = settings->cWhereClauseA;
    std::string extension = std::filesystem::path(clause).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    std::error_code error;
    if (extension != ".hdr" || !std::filesystem::is_regular_file(clause, error))
        return;
    std::strncpy(settings->cFormatFileA, clause.c_str(), sizeof settings->cFormatFileA - 1);
    settings->cFormatFileA[sizeof settings->cFormatFileA - 1] = 0;
    settings->cWhereClauseA[0] = 0;
}
