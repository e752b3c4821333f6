// fileImport: element templates of design files and DGN libraries as
// feature groups and features.
#include "fileImport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "conform.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureKeyin.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "mainSettings.h"
#include "mdlElementTemplate.h"
#include "mdlFileDialog.h"
#include "mdlModelRef.h"
#include "mdlPattern.h"
#include "msDialog.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlTChar.h"
#include "tools.h"

namespace {
using U16 = std::u16string;
using Settings = TLLIB_SYMBOLOGYDIALOG;

// Line styles mark ByLevel and ByCell with the two highest 32-bit signed values, while levels of
// colour and weight use -1 and -2 below. That is why styleText and numberText test different
// constants and cannot stand in for each other.
constexpr Int32 STYLE_BYLEVEL = 0x7FFFFFFF;
constexpr Int32 STYLE_BYCELL = 0x7FFFFFFE;
constexpr Int32 BYLEVEL = -1;
constexpr Int32 BYCELL = -2;
// The tool values go into the dialog's place-tool fields: shapePlaceTool, dimensionPlaceTool and,
// for the last two, hatchPlaceTool. The KIND values go into patternKind and are set together with
// the matching hatch or pattern tool.
constexpr uint8_t SHAPE_FILL_TOOL = 6;
constexpr uint8_t DIMENSION_TOOL = 8;
constexpr uint8_t HATCH_TOOL = 9;
constexpr uint8_t PATTERN_TOOL = 17;
constexpr uint8_t KIND_HATCH = 1;
constexpr uint8_t KIND_AREA_PATTERN = 2;
constexpr double DEGREES_PER_RADIAN = 57.29577951308232;

// Cuts the text to capacity - 1 bytes and always ends it with a zero, so a 256-byte field keeps at
// most 255. The capacity must be at least 1, because 0 would wrap round in the unsigned
// subtraction.
void copyText(char* field, size_t capacity, const std::string& text)
{
    size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

// A number entry as range text: "ByLevel", "ByCell" or the number.
std::string numberText(Int32 value)
{
    if (value == BYLEVEL)
        return "ByLevel";
    if (value == BYCELL)
        return "ByCell";
    return std::to_string(value);
}

// The two markers are tested before the text, so they win even when the entry also carries a name.
// Otherwise the style's name is used, and a style without one is written as its number: number 3
// with empty text gives "3".
std::string styleText(const ElementTemplateEntry& entry)
{
    if (entry.number == STYLE_BYLEVEL)
        return "ByLevel";
    if (entry.number == STYLE_BYCELL)
        return "ByCell";
    return entry.text.empty() ? std::to_string(entry.number) : tlConv_toNarrow(entry.text);
}

// Entries 1 and later joined with "," into the range, with its toggles.
template <class Text>
void setRange(Settings& s, const ElementTemplateParam* p, char* range, int32_t& toggle, Text text)
{
    // Entry 0 is the value itself and is stored by the caller, so a range needs a second entry.
    // Colour entries 3, 5, -1 give colour 3 here and the range "5,ByLevel"; a single entry leaves
    // the range and its toggles untouched.
    if (!p || p->entries.size() < 2)
        return;
    std::string joined;
    for (size_t i = 1; i < p->entries.size(); ++i)
        joined += (i > 1 ? "," : "") + text(p->entries[i]);
    // The range arrives as a bare pointer, so its size cannot be taken here: each field passed in
    // must hold at least 256 bytes. A longer list is cut at 255.
    copyText(range, 256, joined);
    toggle = 1;
    // One flag serves all the ranges: the first range filled, of whatever kind, turns it on and
    // nothing here turns it off again.
    s.draftByRangesToggle = 1;
}

// Each parameter the template has fills its field from entry 0 and switches on its toggle; an
// absent one leaves both at the zero that fileImport_templateToSettings wrote. The toggle is what
// tells a real 0, such as weight 0, from a value that was not given.
void readSymbology(Settings& s, const ElementTemplateNode* node)
{
    ELEMENT_SYMBOLOGY& y = s.symbology;
    auto name = [](const ElementTemplateEntry& e) { return tlConv_toNarrow(e.text); };
    auto number = [](const ElementTemplateEntry& e) { return numberText(e.number); };
    if (const ElementTemplateParam* p = mdlElementTemplate_findParam(node, TEMPLATEPARAM_Level)) {
        copyText(y.levelName, sizeof y.levelName, tlConv_toNarrow(p->entries[0].text));
        s.levelToggle = 1;
        setRange(s, p, s.levelRange, s.levelRangeToggle, name);
    }
    if (const ElementTemplateParam* p = mdlElementTemplate_findParam(node, TEMPLATEPARAM_Color)) {
        // The markers survive the cast as bit patterns: ByLevel (-1) becomes 0xFFFFFFFF and ByCell
        // (-2) becomes 0xFFFFFFFE. The weight below is stored in the same way.
        y.colour = static_cast<uint32_t>(p->entries[0].number);
        s.colourToggle = 1;
        setRange(s, p, s.colourRange, s.colourRangeToggle, number);
    }
    if (const ElementTemplateParam* p = mdlElementTemplate_findParam(node, TEMPLATEPARAM_Weight)) {
        y.weight = static_cast<uint32_t>(p->entries[0].number);
        s.weightToggle = 1;
        setRange(s, p, s.weightRange, s.weightRangeToggle, number);
    }
    if (const ElementTemplateParam* p = mdlElementTemplate_findParam(node, TEMPLATEPARAM_LineStyle)) {
        copyText(y.lineStyle, sizeof y.lineStyle, styleText(p->entries[0]));
        s.lineStyleToggle = 1;
        setRange(s, p, s.lineStyleRange, s.lineStyleRangeToggle, styleText);
    }
    // The class takes entry 0 alone; unlike the four parameters above, it fills no range.
    if (const ElementTemplateParam* p = mdlElementTemplate_findParam(node, TEMPLATEPARAM_Class)) {
        y.elmClass = p->entries[0].number;
        s.classToggle = 1;
    }
}

// The library the host finds the cell in (its attached library, then the
// cell list) names the feature's cell library.
void readCellLibrary(Settings& s, const U16& cellName)
{
    DgnFileP library = nullptr;
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    // The tests run left to right, so the library's file name is asked for only once a library was
    // found. If any step fails, the cell keeps its name but the library field and its toggle stay
    // unset.
    if (cellName.empty() || tlCell_findCell(cellName.c_str(), &library, 1) != TLLIB_SUCCESS || !library ||
        tlDgnFile_getFileNameFromDgnFileObjP(path, library) != TLLIB_SUCCESS || !path[0])
        return;
    copyText(s.symbology.cellLibrary, sizeof s.symbology.cellLibrary, tlConv_toNarrow(path));
    s.cellLibraryToggle = 1;
}

// The text parameters of entry 0: each value only when the template
// overrides it.
void readTextOverrides(Settings& s, const ElementTemplateEntry& e)
{
    ELEMENT_SYMBOLOGY& y = s.symbology;
    if ((e.overrides & TEMPLATETEXT_Font) && !e.text.empty()) {
        copyText(y.fontName, sizeof y.fontName, tlConv_toNarrow(e.text));
        s.fontToggle = 1;
    }
    // One override bit covers both width and height, so the two toggles go on together. The values
    // array holds width, height, line spacing and slant, in that order.
    if (e.overrides & TEMPLATETEXT_Size) {
        y.textWidth = e.values[0];
        y.textHeight = e.values[1];
        s.textWidthToggle = s.textHeightToggle = 1;
    }
    if (e.overrides & TEMPLATETEXT_LineSpacing) {
        y.lineSpacing = e.values[2];
        s.lineSpacingToggle = 1;
    }
    if (e.overrides & TEMPLATETEXT_Slant) {
        y.textSlant = e.values[3];
        s.slantToggle = 1;
    }
}

// Spacings are kept in master units of the active model.
double masterUnits(double uors)
{
    // With 10000 units per master unit, 25000 becomes 2.5. A factor of zero or less would make the
    // division meaningless, so the distance is then returned unconverted.
    double perMaster = mdlModelRef_getUorPerMaster(mdlModelRef_getActive());
    return perMaster > 0 ? uors / perMaster : uors;
}

// An area pattern: its cell, scale and spacings, each where the template
// sets it; true when the template has one.
bool readAreaPattern(Settings& s, const ElementTemplateParam* p)
{
    if (!p || p->entries.empty())
        return false;
    const ElementTemplateEntry& e = p->entries[0];
    ELEMENT_SYMBOLOGY& y = s.symbology;
    // Only a pattern cell sets the pattern kind and tool; a template that overrides just the scale
    // or spacing leaves both as they were.
    if (e.overrides & PATTERNMOD_Cell) {
        copyText(y.patternCell, sizeof y.patternCell, tlConv_toNarrow(e.text));
        s.patternCellToggle = 1;
        y.patternKind = KIND_AREA_PATTERN;
        s.hatchPlaceTool = PATTERN_TOOL;
    }
    if (e.overrides & PATTERNMOD_Scale) {
        y.patternScale = e.values[0];
        s.patternScaleToggle = 1;
    }
    // Both spacings must be overridden here, whereas readHatch accepts either one. The positions
    // differ as well: the scale takes values[0], so the spacings are in values[1] and values[2],
    // while a hatch has them in values[0] and values[1].
    if ((e.overrides & PATTERNMOD_Space1) && (e.overrides & PATTERNMOD_Space2)) {
        y.patternSpacing1 = masterUnits(e.values[1]);
        y.patternSpacing2 = masterUnits(e.values[2]);
        s.hatchSpacingToggle = 1;
    }
    // The answer says that the parameter exists, not that a value was taken from it, so readKind
    // makes a hatch feature even when no override bit is set.
    return true;
}

// A hatch: its spacings and angles where the template sets them; true when
// the template has one.
bool readHatch(Settings& s, const ElementTemplateParam* p)
{
    if (!p || p->entries.empty())
        return false;
    const ElementTemplateEntry& e = p->entries[0];
    ELEMENT_SYMBOLOGY& y = s.symbology;
    y.patternKind = KIND_HATCH;
    s.hatchPlaceTool = HATCH_TOOL;
    if (e.overrides & (PATTERNMOD_Space1 | PATTERNMOD_Space2)) {
        y.patternSpacing1 = masterUnits(e.values[0]);
        y.patternSpacing2 = masterUnits(e.values[1]);
        s.hatchSpacingToggle = 1;
    }
    // Either angle bit copies both angles. The template's radians become degrees: 0.785398 is
    // stored as about 45.
    if (e.overrides & (PATTERNMOD_Angle1 | PATTERNMOD_Angle2)) {
        y.patternAngle1 = e.values[2] * DEGREES_PER_RADIAN;
        y.patternAngle2 = e.values[3] * DEGREES_PER_RADIAN;
        s.hatchAngleToggle = 1;
    }
    return true;
}

// The kind of feature from the first parameter kind present.
void readKind(Settings& s, const ElementTemplateNode* node)
{
    // The order of the tests decides the type, since each branch returns: a template with both a
    // fill mode and a cell name becomes a shape, and its cell is not read. Fill, cell, text and
    // dimension are tried in turn, then pattern and hatch together.
    ELEMENT_SYMBOLOGY& y = s.symbology;
    if (const ElementTemplateParam* fill = mdlElementTemplate_findParam(node, TEMPLATEPARAM_FillMode)) {
        // Any fill mode other than 0 counts as filled. Mode 0 still switches the fill toggle on
        // and still makes the feature a shape, but its fill colour is ignored.
        y.isFilled = fill->entries[0].number != 0 ? 1 : 0;
        s.fillToggle = 1;
        const ElementTemplateParam* colour = mdlElementTemplate_findParam(node, TEMPLATEPARAM_FillColor);
        if (y.isFilled && colour) {
            y.fillColour = static_cast<uint32_t>(colour->entries[0].number);
            s.fillColourToggle = 1;
        }
        s.shapePlaceTool = SHAPE_FILL_TOOL;
        s.featureType = FEATURE_TYPE_SHAPE;
        return;
    }
    if (const ElementTemplateParam* cell = mdlElementTemplate_findParam(node, TEMPLATEPARAM_CellName)) {
        copyText(y.cellName, sizeof y.cellName, tlConv_toNarrow(cell->entries[0].text));
        s.cellNameToggle = 1;
        readCellLibrary(s, cell->entries[0].text);
        if (const ElementTemplateParam* scale = mdlElementTemplate_findParam(node, TEMPLATEPARAM_CellScale)) {
            // The three values are the X, Y and Z scales. The cell type toggle is switched on only
            // along with them, so a cell without a scale parameter leaves it off.
            std::copy(scale->entries[0].values, scale->entries[0].values + 3, y.cellScale);
            s.cellScaleXToggle = s.cellScaleYToggle = s.cellScaleZToggle = s.cellTypeToggle = 1;
        }
        s.featureType = FEATURE_TYPE_CELL;
        return;
    }
    const ElementTemplateParam* style = mdlElementTemplate_findParam(node, TEMPLATEPARAM_TextStyle);
    const ElementTemplateParam* text = mdlElementTemplate_findParam(node, TEMPLATEPARAM_TextParams);
    // Either parameter alone is enough to make a text feature; with both, the style is read first
    // and the overrides are added to it.
    if (style || text) {
        if (style) {
            copyText(y.textStyle, sizeof y.textStyle, tlConv_toNarrow(style->entries[0].text));
            s.textStyleToggle = 1;
            setRange(s, style, s.textStyleRange, s.textStyleRangeToggle,
                     [](const ElementTemplateEntry& e) { return tlConv_toNarrow(e.text); });
        }
        if (text) {
            readTextOverrides(s, text->entries[0]);
            auto format = [](double v) {
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "%f", v);
                return std::string(buffer);
            };
            // The same entries are walked three times, once for each range, so the n-th font,
            // width and height come from the same entry. Sizes are written with six decimals:
            // widths 2 and 2.5 give "2.000000,2.500000".
            setRange(s, text, s.fontRange, s.fontRangeToggle,
                     [](const ElementTemplateEntry& x) { return tlConv_toNarrow(x.text); });
            setRange(s, text, s.textWidthRange, s.textWidthRangeToggle,
                     [&format](const ElementTemplateEntry& x) { return format(x.values[0]); });
            setRange(s, text, s.textHeightRange, s.textHeightRangeToggle,
                     [&format](const ElementTemplateEntry& x) { return format(x.values[1]); });
        }
        s.featureType = FEATURE_TYPE_TEXT;
        return;
    }
    if (const ElementTemplateParam* dim = mdlElementTemplate_findParam(node, TEMPLATEPARAM_DimStyle)) {
        copyText(y.dimStyle, sizeof y.dimStyle, tlConv_toNarrow(dim->entries[0].text));
        s.dimStyleToggle = 1;
        s.dimensionPlaceTool = DIMENSION_TOOL;
        setRange(s, dim, s.dimStyleRange, s.dimStyleRangeToggle,
                 [](const ElementTemplateEntry& e) { return tlConv_toNarrow(e.text); });
        s.featureType = FEATURE_TYPE_DIMENSION;
        return;
    }
    // Both calls are made before the results are combined, so a template with both keeps the
    // pattern's cell and scale. The hatch is read last and therefore overwrites the kind, the tool
    // and, when it sets them, the spacings.
    bool pattern = readAreaPattern(s, mdlElementTemplate_findParam(node, TEMPLATEPARAM_AreaPattern));
    bool hatch = readHatch(s, mdlElementTemplate_findParam(node, TEMPLATEPARAM_Hatch));
    s.featureType = pattern || hatch ? FEATURE_TYPE_HATCH : FEATURE_TYPE_ANY;
}

TLLIB_SYMBOLOGYFEATURE* parentOf(int parentId)
{
    // A negative id is the -1 of a group that could not be made, and it yields no parent, so its
    // members are refused too. Id 0 is valid: it is the first table root.
    return parentId < 0 ? nullptr : feature_getById(gSettings.featureTableRoot, parentId);
}

// The parents-first order: a node after the node it belongs to.
std::vector<const ElementTemplateNode*> parentsFirst(const std::vector<ElementTemplateNode>& nodes)
{
    // Sweeps over the nodes until a sweep places nothing. A node is ready when its parent id is 0,
    // is not in the list, or is already placed. For C under B under A, listed in that order, the
    // sweeps place A, then B, then C. The result points into nodes, which must stay unchanged
    // while it is used.
    std::vector<const ElementTemplateNode*> ordered;
    std::vector<bool> placed(nodes.size(), false);
    std::map<UInt64, bool> known;
    for (const ElementTemplateNode& n : nodes)
        known[n.id] = true;
    for (bool progress = true; progress;) {
        progress = false;
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (placed[i])
                continue;
            UInt64 parent = nodes[i].parentId;
            bool parentPlaced = parent == 0 || !known.count(parent) ||
                                std::any_of(ordered.begin(), ordered.end(),
                                            [parent](const ElementTemplateNode* n) { return n->id == parent; });
            if (parentPlaced) {
                ordered.push_back(&nodes[i]);
                placed[i] = true;
                progress = true;
            }
        }
    }
    // What remains belongs to a loop of parents or hangs below one, and could never become ready.
    // It is appended in list order so that no node is lost; a node whose parent has no group yet
    // then lands at the import's starting point.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (!placed[i])
            ordered.push_back(&nodes[i]);
    return ordered;
}

// The picker starts in the folder of the first DGN library listed.
U16 firstDgnLibraryFolder()
{
    TChar list[4096] = {};
    if (tlConfig_getString(u"MS_DGNLIBLIST", list, 4095) != 0)
        return U16();
    U16 first(list);
    // Without a ";" the search gives npos, and substr then keeps the whole text, so a list of one
    // entry works too.
    first = first.substr(0, first.find(u';'));
    TChar device[256] = {}, folder[256] = {};
    if (first.empty())
        return U16();
    tlFile_parseName(first.c_str(), device, folder, nullptr, nullptr);
    return device[0] ? U16(device) + u":" + folder : U16(folder);
}

int startingParent()
{
    TLLIB_SYMBOLOGYFEATURE* selected = feature_getById(gSettings.featureTableRoot, fileImport_selectedId());
    // With nothing selected the id is 0, so the import goes into the first table root. A selected
    // group receives the templates itself; for a selected feature they go into the group or root
    // that holds it.
    if (!selected || fileImport_selectedId() == 0)
        return 0;
    if (feature_isGroup(selected))
        return selected->id;
    return selected->parent ? selected->parent->id : 0;
}
}  // namespace

bool fileImport_templateToSettings(TLLIB_SYMBOLOGYDIALOG* s, const ElementTemplateNode* node)
{
    // Clearing the whole structure switches every toggle off, so the readers only need to switch
    // on what the template gives. This relies on the structure being plain data.
    std::memset(s, 0, sizeof *s);
    copyText(s->name, sizeof s->name, tlConv_toNarrow(node->name));
    // A node without a default instance gives a body with only a name: no toggles, no key-in, and
    // a feature type of zero.
    if (!node->hasDefaultInstance)
        return true;
    readSymbology(*s, node);
    readKind(*s, node);
    // The steps depend on each other: readKind sets the feature type, from which the mask and the
    // element type are derived. The key-in is composed last because it is built from the filled
    // settings.
    featureDefaults_setElmTypeMask(s, s->featureType, gSettings.config.bCheckShapesAsLinear != 0);
    s->symbology.elmType = static_cast<uint32_t>(featureDefaults_getElmTypeFromFeatureType(s->featureType));
    featureKeyin_getKeyinFromDialog(s, s->keyin);
    return true;
}

int fileImport_addTemplateGroup(int parentId, const ElementTemplateNode* node)
{
    Settings body;
    std::memset(&body, 0, sizeof body);
    copyText(body.name, sizeof body.name, tlConv_toNarrow(node->name));
    TLLIB_SYMBOLOGYFEATURE* parent = parentOf(parentId);
    // The -1 returned here is stored by fileImport_elementTemplates as the group's id, so
    // everything below a refused group is refused as well instead of landing somewhere else.
    if (!tools_allowFeatureEdit() || !parent)
        return -1;
    featureTable_setModifiedByFeature(gSettings.featureTableInfoList, parent, true);
    if (feature_isGroup(parent))
        parent->flags |= FEATURE_FLAG_FOLDER_OPEN;
    TLLIB_SYMBOLOGYFEATURE* group =
        feature_addNewUnderFeature(gSettings.featureTableRoot, &body, parent, FEATURE_FLAG_GROUP);
    if (!group)
        return -1;
    featureTable_addListIds(gSettings.featureTableRoot);
    return group->id;
}

int fileImport_addTemplate(int parentId, const ElementTemplateNode* node)
{
    Settings body;
    fileImport_templateToSettings(&body, node);
    TLLIB_SYMBOLOGYFEATURE* parent = parentOf(parentId);
    // The return value tells nothing about success, since it is -1 on every path; a template has
    // no members that would need its id.
    if (!tools_allowFeatureEdit() || !parent)
        return -1;
    featureTable_setModifiedByFeature(gSettings.featureTableInfoList, parent, true);
    // Below a group or a root the new feature starts with no flags, and the folder is opened so
    // that it shows. Beside an ordinary feature it takes over that feature's name-from-symbology
    // flag.
    if (feature_isGroup(parent) || !parent->parent) {
        parent->flags |= FEATURE_FLAG_FOLDER_OPEN;
        feature_addNewUnderFeature(gSettings.featureTableRoot, &body, parent, 0);
    } else
        feature_addNewUnderFeature(gSettings.featureTableRoot, &body, parent,
                                   parent->flags & FEATURE_FLAG_NAME_FROM_SYMBOLOGY);
    featureTable_addListIds(gSettings.featureTableRoot);
    return -1;
}

int fileImport_elementTemplates(const TChar* argument)
{
    if (!fileImport_mayImport())
        return 0;
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    if (fileImport_chooseFile(path, argument, u"Select DGN library...",
                              u"*.dgnlib,MicroStation DGN Library File [*.dgnlib],*.dgn,MicroStation Design File "
                              u"[*.dgn],",
                              u"*.dgnlib", nullptr, firstDgnLibraryFolder().c_str()) != TLLIB_SUCCESS)
        return 0;
    const std::vector<ElementTemplateNode>* tree = mdlElementTemplate_getTree(path);
    if (!tree) {
        mdlDialog_openSystemMessageBox(u"Element Templates", u"There is no element templates defined in this file.",
                                       MSGBOX_ICON_Warning);
        return 0;
    }
    // The starting point is worked out once, before anything is added, so all top-level nodes
    // share it.
    int start = startingParent();
    std::map<UInt64, int> groups;
    for (const ElementTemplateNode* node : parentsFirst(*tree)) {
        // The map leads from a template node's id to the id of the feature group made for it. A
        // parent without an entry, such as id 0 or one not in the tree, means the starting point.
        // This lookup is why the nodes must come parents first.
        auto parent = groups.find(node->parentId);
        int parentId = parent == groups.end() ? start : parent->second;
        if (node->allowsChildren)
            groups[node->id] = fileImport_addTemplateGroup(parentId, node);
        else
            fileImport_addTemplate(parentId, node);
    }
    // The lists, the editor and the conform engine are brought up to date once, after the loop,
    // rather than for each node. The 1 returned means that a tree was read and walked; nodes that
    // were refused do not change it.
    dialog_refreshAllFeatureListBoxes();
    fteDialog_updateItems(fteDialog_getDBP(), false);
    conform_initialise(nullptr);
    return 1;
}
