// fBarmenu: Barmenu definition files.
#include "fBarmenu.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "conform.h"
#include "conformDialog.h"
#include "dialog.h"
#include "feature.h"
#include "featureKeyin.h"
#include "featureTable.h"
#include "fileImport.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlTChar.h"
#include "tlTextFile.h"

namespace {
using U16 = std::u16string;

constexpr int LINE_LIMIT = 512;
// These limits count characters without the terminator; longer texts are cut, not refused.
constexpr size_t LABEL_LIMIT = 63;
constexpr size_t COMMAND_LIMIT = 130;
constexpr size_t NAME_LIMIT = 254;

std::string trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    // A text of blanks only has to leave here, as substr would throw for a start of npos. Past
    // this point the search for the last character is sure to find one.
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Trimmed, a double quote around the text removed, at most limit characters.
std::string unquoted(const std::string& text, size_t limit)
{
    std::string t = trim(text);
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    // Blanks inside the quotes go too, and the limit is applied last, so quotes do not use it up:
    // "\" Open \"" gives Open.
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"')
        t = trim(t.substr(1, t.size() - 2));
    return t.substr(0, limit);
}

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    size_t n = std::strlen(prefix);
    // The length is tested first so that the comparison cannot run past the end of text. The casts
    // are needed because tolower is undefined for negative char values.
    return text.size() >= n && std::equal(prefix, prefix + n, text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

void copyName(char* field, size_t capacity, const std::string& text)
{
    // The capacity includes the terminator and must be at least 1, or the subtraction wraps. Bytes
    // behind the terminator are not cleared.
    size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

// The group that encloses the current one (the table root at the top).
TLLIB_SYMBOLOGYFEATURE* enclosingGroup(TLLIB_SYMBOLOGYFEATURE* current, TLLIB_SYMBOLOGYFEATURE* root)
{
    // A group without a parent gives the root, so a surplus "}" at the top leaves the position at
    // the root.
    return current && current->parent ? current->parent : root;
}

TLLIB_SYMBOLOGYFEATURE* addEntry(TLLIB_SYMBOLOGYFEATURE* root, TLLIB_SYMBOLOGYFEATURE* group,
                                 TLLIB_SYMBOLOGYDIALOG& body, uint32_t flags)
{
    return feature_addNewUnderFeature(root, &body, group, flags);
}

// A menu item: label and command; nothing when the command is empty (with
// the warning) or cannot be read.
bool addItem(TLLIB_SYMBOLOGYFEATURE* root, TLLIB_SYMBOLOGYFEATURE* group, const std::string& line, int number,
             const TChar* path)
{
    // The caller passes only lines that contain a comma, and the code relies on it. The first
    // comma separates the label from the command; later ones stay in the command.
    size_t comma = line.find(',');
    std::string label = unquoted(line.substr(0, comma), LABEL_LIMIT);
    std::string rest = line.substr(comma + 1);
    // The command ends at the first ";", so Fit,fit view;note gives the label Fit and the command
    // "fit view". Without a ";" the whole rest is taken.
    std::string command = unquoted(rest.substr(0, rest.find(';')), COMMAND_LIMIT);
    if (command.empty()) {
        // The extra 160 units hold the fixed wording, the number and the terminator around the
        // path, whose length is not known beforehand.
        std::vector<TChar> message(static_cast<size_t>(tlTChar_strlen(path)) + 160);
        tlTChar_sprintf(message.data(),
                        u"WARNING: Missing command found at line %d in file:\n '%s'\n\nThis line will be ignored.",
                        number, path);
        tlDialog_openMessageBox(MSGBOX_ERROR, message.data(), MSGBOX_ICON_Warning);
        return false;
    }
    TLLIB_SYMBOLOGYDIALOG body;
    // Fields that neither the key-in nor the lines below fill are thus zero.
    std::memset(&body, 0, sizeof body);
    body.featureType = FEATURE_TYPE_LINEAR;
    U16 keyin = tlConv_fromNarrow(command);
    // The key-in reader fills the body from the command. If it cannot, the item is dropped without
    // a message.
    if (featureKeyin_getDialogFromKeyin(&body, keyin.c_str(), gSettings.config.bCheckShapesAsLinear != 0, true, true,
                                        nullptr, nullptr) != TLLIB_SUCCESS)
        return false;
    // The order matters: the next call gets this same field as its output, so a later copy would
    // overwrite what it writes there.
    copyName(body.keyin, sizeof body.keyin, command);
    featureKeyin_getKeyinFromDialog(&body, body.keyin);
    // Set after the key-in has been read, so the menu's label is the name that stays.
    copyName(body.name, NAME_LIMIT + 1, label);
    return addEntry(root, group, body, 0) != nullptr;
}
}  // namespace

int fBarmenu_readMdfFile(TLLIB_SYMBOLOGYFEATURE* tree, const TChar* path)
{
    if (!tree || !path || !*path)
        return TLLIB_ERROR;
    TLTextFile file{};
    if (tlTextFile_open(&file, path, TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS) {
        tlDialog_openMessageBoxV(MSGBOX_INFO, MSGBOX_ICON_Warning, u"Couldn't find BarMenu MDF file:\n '%s'", path);
        return TLLIB_ERROR;
    }
    // The group that new entries go under. A heading line moves it down into the new group, and
    // "}" moves it back up to the parent.
    TLLIB_SYMBOLOGYFEATURE* group = tree;
    char buffer[LINE_LIMIT + 1];
    // Counts skipped lines too, so the number in the missing-command warning is the line's place
    // in the file.
    for (int number = 1; tlTextFile_getAString(buffer, sizeof buffer, &file, 0) == TLLIB_SUCCESS; ++number) {
        std::string line = trim(buffer);
        bool changed = true;
        // "{" needs no action because the heading before it has already made its group current.
        // For File, {, Open,open file and }, the item goes under File and the position then
        // returns to the group around it.
        if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '@' || line == "{" ||
            startsWithNoCase(line, "title="))
            changed = false;
        else if (line == "}")
            group = enclosingGroup(group, tree);
        else if (line[0] == '-') {
            // A separator has no label in the file and gets a single blank as its name.
            TLLIB_SYMBOLOGYDIALOG body;
            std::memset(&body, 0, sizeof body);
            body.featureType = FEATURE_TYPE_SEPARATOR;
            std::strcpy(body.name, " ");
            addEntry(tree, group, body, 0);
        } else if (line.find(',') != std::string::npos)
            changed = addItem(tree, group, line, number, path);
        else {
            // A line without a comma that matched nothing above is a heading and opens a group,
            // which becomes current only if it could be added.
            TLLIB_SYMBOLOGYDIALOG body;
            std::memset(&body, 0, sizeof body);
            copyName(body.name, NAME_LIMIT + 1, line);
            TLLIB_SYMBOLOGYFEATURE* added = addEntry(tree, group, body, FEATURE_FLAG_GROUP);
            if (added)
                group = added;
        }
        if (changed)
            featureTable_addListIds(tree);
    }
    tlTextFile_close(&file);
    // Success means that the file could be opened and read; lines that gave no entry do not change
    // the result.
    return TLLIB_SUCCESS;
}

int fBarmenu_readIntoTables(DICTIONARY_SETTINGS* settings, const TChar* path)
{
    if (!settings)
        return TLLIB_ERROR;
    fileImport_setLastImportFile(path);
    // Taken before the read, as the place where the entries are to be pasted.
    int selected = fileImport_selectedId();
    // The file is read into a list of its own, so a failed read leaves the feature table
    // untouched.
    TLLIB_SYMBOLOGYFEATURE* temporary = featureTable_createList(u"Barmenu");
    int status = fBarmenu_readMdfFile(temporary, path);
    if (status == TLLIB_SUCCESS)
        fileImport_pasteEntries(settings->featureTableRoot, temporary, selected);
    // Done whatever the status, and only after the paste, which reads from this list.
    featureTable_destroyList(&temporary);
    if (status == TLLIB_SUCCESS) {
        // The mapping check and the new initialisation follow the paste, as they are to cover the
        // pasted entries; without new entries neither is run.
        featureTable_checkFeatureTableMapping(settings->featureTableRoot, true, false, true, true, false, false, true,
                                              true);
        featureTable_initialise();
    }
    return status;
}

int fBarmenu_importFile(const TChar* argument)
{
    if (!fileImport_mayImport())
        return TLLIB_ERROR;
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    if (fileImport_chooseFile(path, argument, u"Import Barmenu Definition File",
                              u"*.mdf,Barmenu Definition File [*.mdf]", u"*.mdf", nullptr) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    fileImport_setLastImportFile(path);
    // The row the entries go to, taken before the read refreshes the editor's list.
    int selected = fileImport_selectedId();
    // Stays an error if the dictionary is read-only, in which case nothing is read.
    int status = TLLIB_ERROR;
    if (!dialog_checkIfReadOnly())
        status = fBarmenu_readIntoTables(&gSettings, path);
    if (status == TLLIB_SUCCESS)
        fileImport_setModifiedBySelection(selected);
    // Runs after a failed import as well; only the early returns above, without permission or a
    // chosen file, skip it.
    conform_initialise(nullptr);
    return status;
}
