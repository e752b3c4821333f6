// draftChooseCell: the cell chooser's file of settings per cell library.
#include "draftChooseCell.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <algorithm>

#include "comSymbMatchCell.h"
#include "feature.h"
#include "tlStringMatch.h"
#include "mainSettings.h"
#include "mdlXMLDom.h"
#include "mdlXMLDomElement.h"
#include "mdlXMLDomNode.h"
#include "msDialog.h"
#include "msWindow.h"
#include "tlString.h"
#include "tlTChar.h"
#include "tlXMLDomElement.h"

namespace
{
using Text = std::u16string;

constexpr TChar ROOT[] = u"Cell_Selector_Settings";
constexpr TChar FILE_NAME[] = u"settings.xml";

DRAFT_CHOOSE_CELL& chooser() { return gSettings.dialog.draft.chooseCell; }

// The whole-number attributes in the file's order after "CellLibrary" and
// "CellName", each with its field.
struct NumberAttribute
{
    const char* name;
    int32_t DRAFT_CHOOSE_CELL::*field;
    bool windowSize;  // not read while the chooser is docked
};
const NumberAttribute NUMBERS[] = {
    {"ApplyDrawingScale", &DRAFT_CHOOSE_CELL::iApplyDrawingScale, false},
    {"LastWindowWidth", &DRAFT_CHOOSE_CELL::iLastWinWidth, true},
    {"LastWindowHeight", &DRAFT_CHOOSE_CELL::iLastWinHeight, true},
    {"LastSashX", &DRAFT_CHOOSE_CELL::iSashLastX, false},
    {"CellSelectorPreviewMode", &DRAFT_CHOOSE_CELL::iCellSelectorMode, false},
    {"ScrollBarYPos", &DRAFT_CHOOSE_CELL::iScrollBarYPos, false},
    {"CellPixelSize", &DRAFT_CHOOSE_CELL::iUserCellSize, false},
    {"GapPixelSize", &DRAFT_CHOOSE_CELL::iUserGapSize, false},
    {"ShowStringFilter", &DRAFT_CHOOSE_CELL::iShowFilter, false},
    {"ShowCellLib", &DRAFT_CHOOSE_CELL::iShowCellLib, false},
    {"ShowCellName", &DRAFT_CHOOSE_CELL::iShowCellName, false},
};

std::string narrow(const TChar* text)
{
    std::string out(text ? tlTChar_strlen(text) * 3 + 1 : 1, '\0');
    if (text)
        tlTChar_tombs(out.data(), text, out.size());
    out.resize(std::strlen(out.c_str()));
    return out;
}

bool chooserDocked()
{
    MSDialog* dialog = mdlDialog_find(DRAFTCHOOSECELL_DIALOG_ID, nullptr);
    const int position = dialog ? mdlWindow_dockPositionGet(dialog) : DOCKPOS_NotDocked;
    return position != DOCKPOS_NotDocked;
}

// A text attribute into a narrow field of `size` bytes; a missing one
// leaves the field.
void readText(CXmlNode* root, const TChar* name, char* field, size_t size)
{
    char buffer[1024] = {};
    int length = int(sizeof buffer);
    if (mdlXMLDomElement_getAttribute(root, name, XMLDATATYPE_NarrowString, buffer, &length) != SUCCESS)
        return;
    tlString_copyNA(field, buffer, int(size) - 1);
}

void readNumber(CXmlNode* root, const char* name, int32_t* field)
{
    Text wideName(name, name + std::strlen(name));
    Int32 value = 0;
    int size = int(sizeof value);
    if (mdlXMLDomElement_getAttribute(root, wideName.c_str(), XMLDATATYPE_Int32, &value, &size) == SUCCESS)
        *field = value;
}
}  // namespace

int draftChooseCell_getSettingsPath(TChar* path, const TChar* library, const TChar* cellName, int wildcardLevel)
{
    if (!path || !library)
        return TLLIB_ERROR;
    path[0] = 0;
    TChar cache[DRAFTCHOOSECELL_PATH_SIZE] = {};
    int found = 0;
    COMSYMBMATCH_CELL_INFO info{};
    info.cachePath = cache;
    info.found = &found;
    int status = comSymbMatch_findCellInLibraryCached(library, cellName ? cellName : u"",
                                                      TLSTRING_WILDCARD_Level(wildcardLevel), &info, false, false,
                                                      true, false);
    if (status != TLLIB_SUCCESS)
        return status;
    if (!found || !cache[0])
        return TLLIB_ERROR;
    // The picture folder: the cache file's folder and base name.
    std::filesystem::path folder(Text{cache});
    folder.replace_extension();
    Text settings = (folder / FILE_NAME).u16string();
    if (settings.size() >= size_t(DRAFTCHOOSECELL_PATH_SIZE))
        return TLLIB_ERROR;
    tlTChar_strncpy(path, settings.c_str(), DRAFTCHOOSECELL_PATH_SIZE);
    return TLLIB_SUCCESS;
}

int draftChooseCell_loadSettings(const TChar* library, const TChar* cellName, int wildcardLevel)
{
    TChar path[DRAFTCHOOSECELL_PATH_SIZE] = {};
    std::error_code ec;
    if (draftChooseCell_getSettingsPath(path, library, cellName, wildcardLevel) != TLLIB_SUCCESS ||
        !std::filesystem::exists(std::filesystem::path(Text{path}), ec))
        return TLLIB_ERROR;
    CXmlDom* dom = nullptr;
    if (mdlXMLDom_create(&dom) != SUCCESS)
        return TLLIB_ERROR;
    CXmlNode* root = nullptr;
    int status = mdlXMLDom_load(dom, XMLFILETYPE_Path, path);
    if (status == SUCCESS && (status = mdlXMLDom_getRootElement(&root, dom)) == SUCCESS) {
        DRAFT_CHOOSE_CELL& c = chooser();
        if (c.presets.iAllowAnyLib)
            readText(root, u"CellLibrary", c.cCellLibraryA, sizeof c.cCellLibraryA);
        if (c.presets.iAllowAnyCell)
            readText(root, u"CellName", c.cSelectedCellA, sizeof c.cSelectedCellA);
        const bool docked = chooserDocked();
        for (const NumberAttribute& n : NUMBERS)
            if (!(n.windowSize && docked))
                readNumber(root, n.name, &(c.*n.field));
        mdlXMLDomNode_free(root);
    }
    mdlXMLDom_free(dom);
    return status == SUCCESS ? TLLIB_SUCCESS : status;
}

int draftChooseCell_saveSettings(const TChar* library, const TChar* cellName, int wildcardLevel)
{
    TChar path[DRAFTCHOOSECELL_PATH_SIZE] = {};
    if (draftChooseCell_getSettingsPath(path, library, cellName, wildcardLevel) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    CXmlDom* dom = nullptr;
    CXmlNode* root = nullptr;
    if (mdlXMLDom_create(&dom) != SUCCESS)
        return TLLIB_ERROR;
    if (mdlXMLDom_createElement(&root, dom, ROOT) != SUCCESS || mdlXMLDom_setRootElement(dom, root) != SUCCESS) {
        if (root)
            mdlXMLDomNode_free(root);
        mdlXMLDom_free(dom);
        return TLLIB_ERROR;
    }
    const DRAFT_CHOOSE_CELL& c = chooser();
    tlXMLDomElement_addAttribute(root, XMLDATATYPE_NarrowString, "CellLibrary", narrow(library).c_str());
    tlXMLDomElement_addAttribute(root, XMLDATATYPE_NarrowString, "CellName", narrow(cellName).c_str());
    for (const NumberAttribute& n : NUMBERS) {
        Int32 value = c.*n.field;
        tlXMLDomElement_addAttribute(root, XMLDATATYPE_Int32, n.name, &value);
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(Text{path}).parent_path(), ec);
    int status = mdlXMLDom_save(dom, XMLFILETYPE_Path, path, nullptr, nullptr, u"UTF-8", false, true, true);
    mdlXMLDomNode_free(root);
    mdlXMLDom_free(dom);
    return status;
}

// ==== the grid of pictures ============================================================

DraftChooseCellGrid draftChooseCell_layoutGrid(int width, int height, int cellSize, int gap, int labelHeight,
                                               bool namesOutside, int cellCount, int scrollRow)
{
    DraftChooseCellGrid g{};
    const int gridWidth = width + 6, gridHeight = height + 12;
    const int step = std::max(1, cellSize + gap);
    g.columns = std::max(1, gridWidth / step);
    g.rows = std::max(1, (cellCount + g.columns - 1) / g.columns);
    g.pitch = cellSize + gap + (namesOutside ? labelHeight : 0);
    g.shown = std::max(1, gridHeight / std::max(1, g.pitch));
    g.firstRow = cellCount < g.columns * g.shown ? 0 : scrollRow;
    if (g.firstRow >= g.rows)
        g.firstRow = cellCount > 0 ? g.rows - 1 : 0;
    // The walk goes from the first row up to and including the row after
    // the last row of cells; when it needs more rows than are shown, the
    // scroll bar is needed.
    g.scrollBar = g.rows - g.firstRow + 1 > g.shown;
    g.largestFirst = std::max(1, g.rows - g.shown);
    return g;
}

std::u16string draftChooseCell_balloonText(const TChar* cellName, const TChar* description, bool enabled)
{
    const Text name = cellName ? cellName : u"";
    Text text = u"Cell Name: " + name + u"\nDescription: " + Text(description ? description : u"");
    const DRAFT_CHOOSE_CELL& c = chooser();
    if (c.presets.iAllowAnyCell)
        return text;
    const int id = gSettings.dialog.draft.iActiveFeatureID;
    const TLLIB_SYMBOLOGYFEATURE* feature = id > 0 ? feature_getById(gSettings.featureTableRoot, id) : nullptr;
    if (!feature || !(feature->settings.cellNameToggle || enabled))
        return text;
    TChar pattern[256] = {};
    tlTChar_frommbs(pattern, feature->settings.symbology.cellName, 256);
    bool matched = false;
    if (tlStringMatch_withWildcards(&matched, pattern, name.c_str(),
                                    TLSTRING_WILDCARD_Level(feature->settings.cellNameRegex), false) == TLLIB_SUCCESS &&
        matched)
        return text;
    TChar fullName[512] = {};
    feature_buildFullPathNameN(fullName, feature, false, false, 511);
    TChar line[1200] = {};
    tlTChar_snprintf(line, 1199, u"\nCell name not allowed for feature: '%s'", fullName);
    text += line;
    tlTChar_snprintf(line, 1199, u"\nThe cell name '%s' does not match the required pattern '%s'.", name.c_str(),
                     pattern);
    text += line;
    return text;
}
