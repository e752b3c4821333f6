// fGeopak: Geopak D&C Manager text files.
#include "fGeopak.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "comSymb.h"
#include "comSymbMatchTypes.h"
#include "conform.h"
#include "conformDialog.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureKeyin.h"
#include "featureTable.h"
#include "fileImport.h"
#include "mainSettings.h"
#include "mdlSystemRun.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlTCharPath.h"
#include "tlTextFile.h"

namespace {
using U16 = std::u16string;
using Settings = TLLIB_SYMBOLOGYDIALOG;

constexpr int LINE_LIMIT = 512;
// A finished linear value is longer than this minimum: 112 bytes plus the 4-byte header make 116,
// which rounds up to three blocks of 56, or 168.
constexpr uint32_t LINEAR_MINIMUM = 112;
constexpr uint32_t LINEAR_BLOCK = 56;
constexpr uint32_t HEADER_SIZE = 4;
constexpr uint32_t HEADER_VALUE = 65536;
constexpr uint32_t FIELD_SIZE = sizeof(ELEMENT_SYMBOLOGY::userData);

std::string trim(const std::string& text, const char* blanks = " \t")
{
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return std::tolower(c); });
    return text;
}

// Cuts by bytes and always ends the field with a zero. The capacity must be at least 1, because 0
// - 1 would wrap round to a huge size.
void copyText(char* field, size_t capacity, const std::string& text)
{
    size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

bool closedAsLinear() { return gSettings.config.bCheckShapesAsLinear != 0; }

// ---- the item being read ---------------------------------------------------------------------
struct Item
{
    // Set by a header line and cleared when the item is added, so one item is not added twice.
    bool pending = false;
    bool group = false;
    int level = 0;
    // Starts zeroed, so a toggle stays off until a key or the key-in turns it on.
    Settings s{};
};

// State carried from line to line. The tree belongs to the reading function, which creates and
// destroys it; current and lastGroup only point into it and must not be used once it is destroyed.
struct GeopakReader
{
    TLLIB_SYMBOLOGYFEATURE* tree = nullptr;
    TLLIB_SYMBOLOGYFEATURE* current = nullptr;  // the group new items go into
    // The group added last; it becomes the current group when the next header has a higher level
    // number.
    TLLIB_SYMBOLOGYFEATURE* lastGroup = nullptr;
    bool linear = true;  // undetermined items become linear features
    bool matchAttributes = true;
    int previousLevel = 0;
    Item item;
};

// Only the first character counts: "1" turns the mask on, while an empty value or "yes" turns it
// off.
void setRangeToggle(int32_t& toggle, const std::string& value) { toggle = !value.empty() && value[0] == '1' ? 1 : 0; }

// Takes "level,colour,style,weight" with all blanks and tabs removed first: "ROAD, 3, 0, 2" gives
// ROAD, 3, 0 and 2. Missing parts stay empty and turn no toggle on; anything after a fourth comma
// is ignored.
void setPlacement(Settings& s, const std::string& value)
{
    std::string v;
    for (char c : value)
        if (c != ' ' && c != '\t')
            v.push_back(c);
    std::string parts[4];
    for (int i = 0, start = 0; i < 4; ++i) {
        size_t comma = v.find(',', static_cast<size_t>(start));
        parts[i] = v.substr(static_cast<size_t>(start),
                            comma == std::string::npos ? std::string::npos : comma - static_cast<size_t>(start));
        if (comma == std::string::npos)
            break;
        start = static_cast<int>(comma) + 1;
    }
    copyText(s.symbology.levelName, sizeof s.symbology.levelName, parts[0]);
    if (!parts[0].empty())
        s.levelToggle = 1;
    U16 colour = tlConv_fromNarrow(parts[1]), style = tlConv_fromNarrow(parts[2]), weight = tlConv_fromNarrow(parts[3]);
    // The toggle goes on only when the text could be converted, so an unreadable colour does not
    // become a match condition. Style and weight follow the same rule.
    if (!parts[1].empty() &&
        tlSymb_getColourFromString(&s.symbology.colour, s.symbology.colourRgb, colour.c_str()) == 0)
        s.colourToggle = 1;
    if (!parts[2].empty() && tlSymb_getStyleAsStringA(s.symbology.lineStyle, style.c_str()) == 0)
        s.lineStyleToggle = 1;
    if (!parts[3].empty() && tlSymb_getWeightFromString(&s.symbology.weight, weight.c_str()) == 0)
        s.weightToggle = 1;
}

// The value's UTF-16 characters, at most limit bytes.
void setAttribute(Settings& s, const std::string& value)
{
    if (value.empty())
        return;
    ELEMENT_SYMBOLOGY& y = s.symbology;
    s.userDataContentToggle = 1;
    y.userDataMatchMode = 1;
    bool linear = s.featureType == FEATURE_TYPE_LINEAR;
    // A linear feature's value is finished with a header and rounded up, so
    // it must leave room for both.
    uint32_t limit = linear ? FGEOPAK_LINEAR_DATA_LIMIT - HEADER_SIZE : FIELD_SIZE;
    U16 wide = tlConv_fromNarrow(value);
    // The mask keeps the limit even, so a 2-byte unit is never split. In a 260-byte field this
    // allows 130 units.
    uint32_t bytes = std::min(static_cast<uint32_t>(wide.size() * 2), limit & ~1u);
    // Clears what an earlier Attribute line left behind. The zeros also serve as the filling when
    // a linear value's length is raised past its text.
    std::memset(y.userData, 0, sizeof y.userData);
    for (uint32_t i = 0; i < bytes / 2; ++i) {
        // Low byte first, whatever the machine's own byte order: "AB" is stored as 41 00 42 00 in
        // hexadecimal, with a length of 4.
        y.userData[2 * i] = static_cast<uint8_t>(wide[i] & 0xFF);
        y.userData[2 * i + 1] = static_cast<uint8_t>(wide[i] >> 8);
    }
    y.userDataLength = bytes;
    if (linear) {
        y.userDataMatchMode = 0;
        y.userDataLength = std::max(y.userDataLength, LINEAR_MINIMUM);
    }
}

// Keys are compared in lower case and unknown ones are dropped. Values only collect in the pending
// item here; the feature type and the final key-in text are settled later by finishItem, so the
// order of the keys in the file matters only where two of them write the same field.
void setKey(GeopakReader& r, const std::string& key, const std::string& value)
{
    Settings& s = r.item.s;
    ELEMENT_SYMBOLOGY& y = s.symbology;
    std::string k = lower(key);
    if (k == "description") {
        std::string text = trim(value, " \t\"");
        // Appends to the name that startItem stored: "Curb" with the description "Type A" becomes
        // "Curb - Type A", and a second description is appended again. The temporary string holds
        // the old name while the field is overwritten.
        if (!text.empty())
            copyText(s.name, 255, std::string(s.name) + " - " + text);
    } else if (k == "level") {
        s.levelToggle = 1;
        copyText(y.levelName, 512, value);
    } else if (k == "uselevelnamemask")
        setRangeToggle(s.levelRangeToggle, value);
    else if (k == "levelnamemask")
        copyText(s.levelRange, sizeof s.levelRange, value);
    else if (k == "color") {
        s.colourToggle = 1;
        // Text without a leading number gives 0 with the toggle already on, and -1 becomes
        // 4294967295 in the unsigned field.
        y.colour = static_cast<uint32_t>(std::strtol(value.c_str(), nullptr, 10));
    } else if (k == "usecolormask")
        setRangeToggle(s.colourRangeToggle, value);
    else if (k == "colormask")
        copyText(s.colourRange, sizeof s.colourRange, value);
    else if (k == "weight") {
        s.weightToggle = 1;
        y.weight = static_cast<uint32_t>(std::strtol(value.c_str(), nullptr, 10));
    } else if (k == "useweightmask")
        setRangeToggle(s.weightRangeToggle, value);
    else if (k == "weightmask")
        copyText(s.weightRange, sizeof s.weightRange, value);
    else if (k == "style") {
        s.lineStyleToggle = 1;
        std::string style = value;
        // A quoted style ends at the next quote or semicolon, so "3;solid" in quotes leaves 3. An
        // unquoted style is kept whole.
        if (!style.empty() && style[0] == '"') {
            style.erase(0, 1);
            style = style.substr(0, style.find_first_of("\";"));
        }
        copyText(y.lineStyle, sizeof y.lineStyle, style);
    } else if (k == "usestylemask")
        setRangeToggle(s.lineStyleRangeToggle, value);
    else if (k == "stylemask")
        copyText(s.lineStyleRange, sizeof s.lineStyleRange, value);
    else if (k == "placement")
        setPlacement(s, value);
    else if (k == "class") {
        if (lower(value) == "primary")
            y.elmClass = 0;
    } else if (k == "useattribute") {
        // With attribute matching switched off the user-data toggle stays off, and
        // fGeopak_setAttributeData then leaves the item alone even when an Attribute line filled
        // the data.
        if (std::atoi(value.c_str()) != 0 && r.matchAttributes) {
            s.userDataToggle = 1;
            y.userDataSignature = FGEOPAK_LINKAGE_ID;
            s.userDataType = comSymb_getUserDataTypeFromSig(FGEOPAK_LINKAGE_ID);
        }
    } else if (k == "attribute")
        setAttribute(s, value);
    else if (k == "design")
        copyText(s.keyin, sizeof s.keyin, value);
    else if (k == "cell") {
        s.cellNameToggle = 1;
        copyText(y.cellName, sizeof y.cellName, value);
    } else if (k == "creationscale") {
        s.cellScaleXToggle = s.cellScaleYToggle = s.cellScaleZToggle = 1;
        double scale = std::atof(value.c_str());
        y.cellScale[0] = y.cellScale[1] = y.cellScale[2] = scale;
    }
}

// The pending item is added under the current group.
void finishItem(GeopakReader& r)
{
    // The steps depend on each other: the key-in may change the feature type, the forced linear
    // type comes after that, and the attribute header needs the final type.
    Item& item = r.item;
    // Items with level 0 are dropped. The pending test makes the call harmless before the first
    // header.
    if (!item.pending || item.level <= 0)
        return;
    item.pending = false;
    Settings& s = item.s;
    // A starting type only; a key-in that determines its own type may replace it below.
    s.featureType = r.linear ? FEATURE_TYPE_LINEAR : FEATURE_TYPE_ELEMENT;
    U16 keyin = tlConv_fromNarrow(s.keyin);
    if (!keyin.empty())
        featureKeyin_getDialogFromKeyin(&s, keyin.c_str(), closedAsLinear(), true, true, nullptr, nullptr);
    // The key-in can leave a plain element type even though linear features were asked for. The
    // type, its element mask and the element type must then change together.
    if (r.linear && s.featureType == FEATURE_TYPE_ELEMENT) {
        s.featureType = FEATURE_TYPE_LINEAR;
        featureDefaults_setElmTypeMask(&s, FEATURE_TYPE_LINEAR, closedAsLinear());
        s.symbology.elmType = static_cast<uint32_t>(featureDefaults_getElmTypeFromFeatureType(FEATURE_TYPE_LINEAR));
    }
    // The key-in text is built again from the settings, because the other keys and the type may
    // have changed them since the Design line was read.
    featureKeyin_getKeyinFromDialog(&s, s.keyin);
    fGeopak_setAttributeData(&s);
    TLLIB_SYMBOLOGYFEATURE* added =
        feature_addNewUnderFeature(r.tree, &s, r.current, item.group ? FEATURE_FLAG_GROUP : 0);
    // Only groups are remembered, so a deeper item is never nested under an ordinary feature.
    if (added && item.group)
        r.lastGroup = added;
    featureTable_addListIds(r.tree);
}

// Nests by comparing level numbers. For "1: Roads", "2: Item = Curb", "1: Drainage", Roads goes
// under the table root; 2 is above 1, so Roads becomes current and takes Curb; back at 1 the
// reader climbs one parent, and Drainage goes under the root again.
void startItem(GeopakReader& r, const std::string& line)
{
    // Must come first: the previous item still needs the old current group, and both the item and
    // the group are replaced below. It also sets lastGroup, which the nesting test reads.
    finishItem(r);
    size_t colon = line.find(':');
    // Without a colon the whole line is searched for its leading number and the text stays empty,
    // which makes the item a group without a name.
    int level = std::atoi(line.substr(0, colon).c_str());
    std::string text = colon == std::string::npos ? std::string() : trim(line.substr(colon + 1));
    r.item = Item{};
    r.item.pending = true;
    r.item.level = level;
    std::string lowered = lower(text);
    // Lowering keeps the length, so a position found in the lowered copy is valid in the original
    // text, from which the name is taken with its case intact.
    size_t marker = lowered.find("item =");
    r.item.group = marker == std::string::npos;
    std::string name = r.item.group ? text : trim(text.substr(text.find('=', marker) + 1));
    copyText(r.item.s.name, 255, name);
    // The level numbers nest the items.
    if (level < r.previousLevel)
        for (int step = level; step < r.previousLevel && r.current && r.current->parent; ++step)
            r.current = r.current->parent;
    else if (level > r.previousLevel && r.lastGroup)
        r.current = r.lastGroup;
    r.previousLevel = level;
}

// The hidden label cell that Geopak places beside its features.
void addLabelFeature(TLLIB_SYMBOLOGYFEATURE* tree)
{
    Settings s;
    std::memset(&s, 0, sizeof s);
    std::strcpy(s.name, "GEOPAK Label");
    s.featureType = FEATURE_TYPE_CELL;
    s.symbology.elmType = ELMTYPE_CellHeader;
    featureDefaults_setElmTypeMask(&s, FEATURE_TYPE_CELL, closedAsLinear());
    s.cellNameToggle = 1;
    std::strcpy(s.symbology.cellName, "GPKLBL");
    featureKeyin_getKeyinFromDialog(&s, s.keyin);
    // Goes directly under the table root with the hidden flag, before the first item is read.
    feature_addNewUnderFeature(tree, &s, tree, FEATURE_FLAG_HIDDEN_BY_USER);
    featureTable_addListIds(tree);
}

// The user's abort request after a line: true when reading stops.
bool abortAsked()
{
    // The question appears only after an abort request; answering Cancel lets the reading go on.
    if (!mdlSystem_extendedAbortRequested())
        return false;
    return tlDialog_openMessageBox(MSGBOX_QUESTION_OKCANCEL, u"Abort GeoPAK import?", MSGBOX_ICON_Question) ==
           ACTIONBUTTON_OK;
}
}  // namespace

// Call this once per value: on a linear feature a second call would move the first header along
// and put another in front of it.
void fGeopak_setAttributeData(TLLIB_SYMBOLOGYDIALOG* s)
{
    if (!s || !s->userDataToggle || !s->userDataContentToggle)
        return;
    ELEMENT_SYMBOLOGY& y = s->symbology;
    if (s->featureType != FEATURE_TYPE_LINEAR) {
        y.userDataMatchMode = 1;
        return;
    }
    // The items' types are settled only when they are finished: the linear
    // minimum is applied here as well as when the value is read.
    uint32_t length = std::min(std::max(y.userDataLength, LINEAR_MINIMUM),
                               static_cast<uint32_t>(FGEOPAK_LINEAR_DATA_LIMIT - HEADER_SIZE));
    // Source and target overlap, so memmove is needed. At most 220 bytes move up by 4 and end at
    // byte 224 of the 260-byte field.
    std::memmove(y.userData + HEADER_SIZE, y.userData, length);
    uint32_t header = HEADER_VALUE;
    // Written low byte first, so 65536 becomes the bytes 0, 0, 1, 0.
    for (uint32_t i = 0; i < HEADER_SIZE; ++i)
        y.userData[i] = static_cast<uint8_t>(header >> (8 * i));
    length += HEADER_SIZE;
    y.userDataMatchMode = 0;
    // Rounds up to whole blocks: 100 characters are 200 bytes, 204 with the header and 224 after
    // rounding. The longest value, 220 + 4, is exactly four blocks.
    length = (length + LINEAR_BLOCK - 1) / LINEAR_BLOCK * LINEAR_BLOCK;
    y.userDataLength = std::min(length, static_cast<uint32_t>(FGEOPAK_LINEAR_DATA_LIMIT));
}

int fGeopak_readItems(TLLIB_SYMBOLOGYFEATURE* tree, const TChar* path)
{
    if (!tree || !path || !*path)
        return TLLIB_ERROR;
    // Preselects the second choice, linear features: the value 1 is what the call below passes on
    // as linear.
    int chosen = 1;
    int toggle = 1;
    if (tlDialogMsgBox_radioOKCancel(&chosen, &toggle, u"Geopak Import Options",
                                     u"How do you wish to treat imported features when the feature type can not be "
                                     u"determined from the keyin?",
                                     u"Import them as Command Features", u"Import them as Linear Features", nullptr,
                                     nullptr, u"Also Match on Geopak Attributes", 0) != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    return fGeopak_readFile(tree, path, chosen == 1, toggle != 0);
}

int fGeopak_readFile(TLLIB_SYMBOLOGYFEATURE* tree, const TChar* path, bool linear, bool matchAttributes)
{
    if (!tree || !path || !*path)
        return TLLIB_ERROR;
    TLTextFile file{};
    if (tlTextFile_open(&file, path, TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS) {
        tlDialog_openMessageBoxV(MSGBOX_INFO, MSGBOX_ICON_Warning, u"Couldn't find Geopak D&C Mgr file:\n '%s'", path);
        return TLLIB_ERROR;
    }
    GeopakReader r;
    // Items are collected in a table of their own, so the target is not touched until the paste at
    // the end.
    r.tree = featureTable_createList(u"Geopak");
    r.current = r.tree;
    r.linear = linear;
    r.matchAttributes = matchAttributes;
    addLabelFeature(r.tree);
    std::error_code error;
    Int64 size = 1;
    // At least 1, because the size divides the progress below. file_size reports a failure as the
    // largest unsigned value, which the cast turns into -1, and the maximum lifts that to 1 as
    // well.
    size = std::max<Int64>(1, static_cast<Int64>(std::filesystem::file_size(tlTCharPath_fromText(path), error)));

    tlDialog_statusOpenCompletionBar(u"Importing GeoPAK file");
    mdlSystem_extendedAbortEnable(true);
    int shown = 0;
    char buffer[LINE_LIMIT + 1];
    while (tlTextFile_getAString(buffer, sizeof buffer, &file, 0) == TLLIB_SUCCESS) {
        std::string line = trim(buffer);
        // A leading digit alone marks a header. Other lines count only while an item is pending,
        // so text before the first header is ignored.
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            startItem(r, line);
        else if (!line.empty() && r.item.pending) {
            // Splits at the first equals sign, so a value may contain more of them: "Design = a=b"
            // gives the value "a=b".
            size_t equals = line.find('=');
            if (equals != std::string::npos)
                setKey(r, trim(line.substr(0, equals)), trim(line.substr(equals + 1)));
        }
        int percent = static_cast<int>(tlTextFile_getPosition(&file) * 100 / size);
        // The bar is redrawn only when the whole percentage grows, not for every line.
        if (percent > shown) {
            shown = percent;
            tlDialog_statusUpdateCompletionBar(u"Importing GeoPAK file", percent);
        }
        if (abortAsked())
            break;
    }
    // The last item has no header after it to finish it, so it is added here, before the paste. An
    // abort also comes this way: what was read so far is pasted and the result is success.
    finishItem(r);
    fileImport_pasteEntries(tree, r.tree, fileImport_selectedId());
    featureTable_destroyList(&r.tree);
    tlTextFile_close(&file);
    tlDialog_statusCloseCompletionBar();
    // Pairs with the enabling before the loop; there is no return between the two, so an early one
    // added there would have to undo it.
    mdlSystem_extendedAbortEnable(false);
    return TLLIB_SUCCESS;
}

int fGeopak_readTextFile(DICTIONARY_SETTINGS* settings, const TChar* path)
{
    if (!settings)
        return TLLIB_ERROR;
    // Stored before the reading, so the path is remembered even when the question is cancelled or
    // the file cannot be opened.
    fileImport_setLastImportFile(path);
    int status = fGeopak_readItems(settings->featureTableRoot, path);
    featureTable_initialise();
    return status;
}

int fGeopak_importFile(const TChar* argument)
{
    return fileImport_importTextFileKeyin(argument, u"Import Geopak D&C Mgr Text File",
                                          u"*.txt,Geopak D&C Mgr Text Files [*.txt]", u"*.txt", nullptr,
                                          fGeopak_readTextFile);
}
