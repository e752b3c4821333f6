// fSiteMenu: SiteMenu list files.
#include "fSiteMenu.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "conform.h"
#include "conformDialog.h"
#include "feature.h"
#include "featureKeyin.h"
#include "featureTable.h"
#include "fileImport.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlTChar.h"
#include "tlTextFile.h"

namespace {
using U16 = std::u16string;

constexpr int LINE_LIMIT = 512;
// The limits count bytes of the narrow text, without the terminating zero.
constexpr size_t FLAG_LIMIT = 126;
constexpr size_t TITLE_LIMIT = 127;
constexpr size_t KEYIN_LIMIT = 4095;

std::string trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void copyText(char* field, size_t capacity, const std::string& text)
{
    size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

// Keeps empty fields, so a field's position stays fixed: "a||b" gives "a", "" and "b". An empty
// line gives one empty field, never none.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    for (size_t start = 0;;) {
        size_t bar = line.find('|', start);
        out.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return out;
        start = bar + 1;
    }
}

// The name serves as the description too. The new group belongs to the table, so the returned
// pointer is good only until the table is destroyed.
TLLIB_SYMBOLOGYFEATURE* addGroup(TLLIB_SYMBOLOGYFEATURE* table, TLLIB_SYMBOLOGYFEATURE* under, const std::string& name)
{
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof body);
    copyText(body.name, sizeof body.name, name);
    copyText(body.description, sizeof body.description, name);
    TLLIB_SYMBOLOGYFEATURE* group = feature_addNewUnderFeature(table, &body, under, FEATURE_FLAG_GROUP);
    featureTable_addListIds(table);
    return group;
}
}  // namespace

int fSiteMenu_readItems(TLLIB_SYMBOLOGYFEATURE* tree, const TChar* path)
{
    if (!tree || !path || !*path)
        return TLLIB_ERROR;
    TLTextFile file{};
    if (tlTextFile_open(&file, path, TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS) {
        tlDialog_openMessageBoxV(MSGBOX_INFO, MSGBOX_ICON_Warning, u"Couldn't find Site Menu file:\n '%s'", path);
        return TLLIB_ERROR;
    }
    // The selection is taken before the temporary table is built and used only for the paste at
    // the end.
    int selected = fileImport_selectedId();
    TLLIB_SYMBOLOGYFEATURE* table = featureTable_createList(u"SiteMenu");
    TChar name[256] = {};
    tlFile_parseName(path, nullptr, nullptr, name, nullptr);
    TLLIB_SYMBOLOGYFEATURE* fileGroup = addGroup(table, table, tlConv_toNarrow(name));
    TLLIB_SYMBOLOGYFEATURE* current = fileGroup;
    char buffer[LINE_LIMIT + 1];
    // Without the file's group there is nothing to hang the entries on, so no line is read, but
    // the closing steps still run.
    while (fileGroup && tlTextFile_getAString(buffer, sizeof buffer, &file, 0) == TLLIB_SUCCESS) {
        std::string line = trim(buffer);
        if (line.empty() || line[0] == '@')
            continue;
        std::vector<std::string> f = fields(line);
        // Short rows are padded to five fields, so the reads of f[2] to f[4] stay in range. The
        // first two fields and those past the fifth are not used.
        f.resize(std::max<size_t>(f.size(), 5));
        // Each field has a fixed size: cut at a whole character.
        std::string flag = tlConv_cutNarrowAt(trim(f[2]), FLAG_LIMIT);
        std::string title = tlConv_cutNarrowAt(trim(f[3]), TITLE_LIMIT);
        std::string keyins = tlConv_cutNarrowAt(trim(f[4]), KEYIN_LIMIT);
        std::transform(keyins.begin(), keyins.end(), keyins.begin(),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        // A row with only a title opens a group: "1|2||Drainage|" makes Drainage current for the
        // rows after it. It is added under the file's group and not under the current one, so
        // groups do not nest further.
        if (keyins.empty() && flag.empty()) {
            if (!title.empty())
                current = addGroup(table, fileGroup, title);
            continue;
        }
        // Here a row without a flag has key-ins, and without a title as well it is skipped. The
        // flag takes part only in these tests and is not stored in the feature.
        if (title.empty() && flag.empty())
            continue;
        TLLIB_SYMBOLOGYDIALOG body;
        std::memset(&body, 0, sizeof body);
        // A starting type; the key-in read below works on the same settings and may replace it.
        body.featureType = FEATURE_TYPE_LINEAR;
        copyText(body.name, sizeof body.name, title);
        copyText(body.description, sizeof body.description, title);
        copyText(body.keyin, sizeof body.keyin, keyins);
        U16 wide = tlConv_fromNarrow(keyins);
        if (!wide.empty())
            featureKeyin_getDialogFromKeyin(&body, wide.c_str(), gSettings.config.bCheckShapesAsLinear != 0, true, true,
                                            nullptr, nullptr);
        // Replaces the raw key-in copied above with the text built from the settings, so both
        // agree in the stored feature.
        featureKeyin_getKeyinFromDialog(&body, body.keyin);
        feature_addNewUnderFeature(table, &body, current ? current : fileGroup, 0);
        featureTable_addListIds(table);
    }
    tlTextFile_close(&file);
    // The paste needs the entries, so it must come before the table is destroyed. The group
    // pointers are not valid after that.
    fileImport_pasteEntries(tree, table, selected);
    featureTable_destroyList(&table);
    return TLLIB_SUCCESS;
}

int fSiteMenu_readTextFile(DICTIONARY_SETTINGS* settings, const TChar* path)
{
    if (!settings)
        return TLLIB_ERROR;
    fileImport_setLastImportFile(path);
    int status = fSiteMenu_readItems(settings->featureTableRoot, path);
    // Runs whatever the status, so a failed import also initialises the tables again.
    featureTable_initialise();
    return status;
}

int fSiteMenu_importFile(const TChar* argument)
{
    return fileImport_importTextFileKeyin(argument, u"Import SiteMenu File", u"*.lst,SiteMenu Files [*.lst]", u"*.lst",
                                          nullptr, fSiteMenu_readTextFile);
}
