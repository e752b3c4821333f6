// fControl: Enforcer control files.
#include "fControl.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "conform.h"
#include "conformDialog.h"
#include "dialog.h"
#include "feature.h"
#include "featureKeyin.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fileImport.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlLevel.h"
#include "tlTChar.h"
#include "tlText.h"
#include "tlTextFile.h"

namespace {
using U16 = std::u16string;
using Settings = TLLIB_SYMBOLOGYDIALOG;

// The longest line in bytes; the buffer in fControl_readLines is one byte larger for the
// terminator.
constexpr int LINE_LIMIT = 512;
// Used as NAME_LIMIT + 1 for the capacity, so copyName keeps at most 254 bytes and the terminator
// takes the 255th.
constexpr size_t NAME_LIMIT = 254;
// Sizes kFieldRules and bounds the loop in addFeature; fields after the 17th are split off but not
// applied.
constexpr int FIELD_COUNT = 17;

// Text made of blanks alone gives an empty string. For " \tA B " the first kept index is 2 and the
// last 4, so 4 - 2 + 1 = 3 characters remain: "A B".
std::string trim(const std::string& text, const char* blanks = " \t")
{
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The length test has to come first, since std::equal reads as many characters of the text as the
// prefix has. The casts keep bytes above 127 from reaching tolower as negative values.
bool startsWithNoCase(const std::string& text, const char* prefix)
{
    size_t n = std::strlen(prefix);
    return text.size() >= n && std::equal(prefix, prefix + n, text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Cuts at a byte count and terminates the field in any case. The capacity must be at least 1,
// because capacity - 1 would wrap round for 0.
void copyName(char* field, size_t capacity, const std::string& text)
{
    size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

bool closedAsLinear() { return gSettings.config.bCheckShapesAsLinear != 0; }

// ---- the fields of a feature line -----------------------------------------------------------
// A field as its value: "u=<n>" stands for n.
std::string fieldValue(const std::string& field)
{
    // The prefix is matched in either case, so "u=12" and "U= 12" both give "12".
    if (startsWithNoCase(field, "u="))
        return trim(field.substr(2));
    return field;
}

// A field that sets nothing: empty, or "any".
bool setsNothing(const std::string& field) { return field.empty() || field.find_first_of("*+") != std::string::npos; }

// The field is a level number, and its name is looked up in the active model, so the same control
// file can give other level names when another design is active.
void setLevel(Settings& s, const std::string& v)
{
    s.levelToggle = 1;
    tlLevel_getNameFromLevelCodeA(s.symbology.levelName, static_cast<UInt32>(std::atoi(v.c_str())),
                                  mdlModelRef_getActive(), false, false);
}
// A negative number wraps in the cast: "-1" is stored as 4294967295.
void setColour(Settings& s, const std::string& v)
{
    s.colourToggle = 1;
    s.symbology.colour = static_cast<uint32_t>(std::atoi(v.c_str()));
}
void setWeight(Settings& s, const std::string& v)
{
    s.weightToggle = 1;
    s.symbology.weight = static_cast<uint32_t>(std::atoi(v.c_str()));
}
void setLineStyle(Settings& s, const std::string& v)
{
    s.lineStyleToggle = 1;
    // The line style name is a field of 63 bytes: cut at a whole character.
    copyName(s.symbology.lineStyle, sizeof s.symbology.lineStyle, tlConv_cutNarrowAt(v, 63));
}
void setCell(Settings& s, const std::string& v)
{
    s.cellNameToggle = 1;
    s.cellNameRegex = 0;
    copyName(s.symbology.cellName, sizeof s.symbology.cellName, v);
}
// A single number serves all three axes: "0.5" sets x, y and z to 0.5 and turns on all three
// checks.
void setCellScale(Settings& s, const std::string& v)
{
    s.cellScaleXToggle = s.cellScaleYToggle = s.cellScaleZToggle = 1;
    double scale = std::atof(v.c_str());
    s.symbology.cellScale[0] = s.symbology.cellScale[1] = s.symbology.cellScale[2] = scale;
}
void setFont(Settings& s, const std::string& v)
{
    bool whole = !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return std::isdigit(c); });
    long number = whole ? std::atol(v.c_str()) : -1;
    if (number < 0 || number > 65335)
        return;
    // Turned on only once the number has been accepted; a rejected field leaves the toggle and the
    // font name as they were.
    s.fontToggle = 1;
    tlText_getFontNameFromNumA(s.symbology.fontName, static_cast<int>(number), mdlModelRef_getActive());
}
void setTextHeight(Settings& s, const std::string& v)
{
    s.textHeightToggle = 1;
    s.symbology.textHeight = std::atof(v.c_str());
}
void setTextWidth(Settings& s, const std::string& v)
{
    s.textWidthToggle = 1;
    s.symbology.textWidth = std::atof(v.c_str());
}
// Adds the command to the key-in that setElementType may already have written, then lets the
// key-ins set the matching dialog fields. Only this field's own text is parsed, not the combined
// key-in. Surrounding blanks and quotes are dropped, but those inside the text stay.
void setCommand(Settings& s, const std::string& v)
{
    std::string keyins = trim(v, " \t\"");
    std::string text = std::string(s.keyin) + keyins;
    copyName(s.keyin, sizeof s.keyin, text);
    U16 wide = tlConv_fromNarrow(keyins);
    featureKeyin_getDialogFromKeyin(&s, wide.c_str(), closedAsLinear(), false, false, nullptr, nullptr);
}
void setLineSpacing(Settings& s, const std::string& v)
{
    s.lineSpacingToggle = 1;
    s.symbology.lineSpacing = std::atof(v.c_str());
    s.symbology.lineSpacingType = 0;
}
void setJustification(Settings& s, const std::string& v)
{
    U16 wide = tlConv_fromNarrow(v);
    s.symbology.textJustification = static_cast<int32_t>(tlText_getJustFromString(wide.c_str()));
}
void setAngle(Settings& s, const std::string& v)
{
    s.angleToggle = 1;
    s.symbology.angleZ = std::atof(v.c_str());
}

// The fields' rules in field order (null: not used; the element type has
// its own step).
using FieldRule = void (*)(Settings&, const std::string&);
// The index is the field's position on the line, so an entry added or removed in the middle shifts
// the meaning of those after it. The element type is handled apart because setElementType needs
// the whole feature record, not just its settings.
const FieldRule kFieldRules[FIELD_COUNT] = {nullptr,  setLevel,     setColour, setWeight,      setLineStyle,
                                            setCell,  setCellScale, setFont,   setTextHeight,  setTextWidth,
                                            nullptr,  setCommand,   nullptr,   setLineSpacing, setJustification,
                                            setAngle, nullptr};
constexpr int NAME_FIELD = 0;
// Counted from 0: the eleventh field. It comes before the command at index 11, which matters
// because setElementType empties the key-in that setCommand adds to.
constexpr int ELEMENT_TYPE_FIELD = 10;

// The placement key-in a text element-type field names by its third
// character.
const char* dialogTextPlacement(char mode)
{
    // Only capital letters are recognised. A field of just "17" has no third character, so mode(2)
    // yields '\0' and the placement is " origin".
    switch (mode) {
    case 'A': return " above";
    case 'B': return " below";
    case 'E': return " on element";
    case 'F': return " fitted";
    case 'I': return " fitted vi";
    case 'L': return " along element";
    case 'V': return " viewindependent";
    default: return " origin";
    }
}

// The element-type field: the feature type, the placement key-in and the
// element type with its mask entry.
void setElementType(TLLIB_SYMBOLOGYFEATURE& record, std::string field)
{
    Settings& s = record.settings;
    s.keyin[0] = 0;
    // A leading "+" keeps the mask entries present after the defaults are applied. It is removed
    // because the tests below go by position: in "+17A" the placement letter is at index 2 only
    // once "17A" is left.
    bool keepMask = !field.empty() && field[0] == '+';
    if (keepMask)
        field.erase(0, 1);
    // atoi stops at the first character that is not a digit, so "35P" gives 35 and the letters are
    // looked at separately.
    int n = std::atoi(field.c_str());
    auto mode = [&field](size_t at) { return at < field.size() ? field[at] : '\0'; };
    std::string placement;
    if (n == 2 || n == 35) {
        s.featureType = FEATURE_TYPE_CELL;
        // rfind with position 0 tests for a prefix; only a "P" straight after the number asks for
        // relative placement.
        if (field.rfind("2P", 0) == 0 || field.rfind("35P", 0) == 0)
            placement = "place cell relative";
    } else if (n == 6 || n == 14 || n == 15)
        s.featureType = closedAsLinear() ? FEATURE_TYPE_LINEAR : FEATURE_TYPE_SHAPE;
    else if (n == 7 || n == 17 || n == 37) {
        s.featureType = FEATURE_TYPE_TEXT;
        if (field.rfind("17", 0) == 0) {
            placement = std::string("place dialogtext") + dialogTextPlacement(mode(2));
            // The field's own placement stands in for the standard text tool.
            s.textPlaceTool = 3;
        }
    } else if (n == 33) {
        s.featureType = FEATURE_TYPE_DIMENSION;
        // "33T" gives "place note", "33LL" gives "label line", and anything else beginning with
        // "33" gives "dimension element". The prefix test also guarantees the two characters that
        // compare(2, 2, ...) needs, since it throws when the position lies beyond the end.
        if (field.rfind("33", 0) == 0)
            placement = mode(2) == 'T'                   ? "place note"
                        : field.compare(2, 2, "LL") == 0 ? "label line"
                                                         : "dimension element";
    }
    // Called once the feature type is chosen, and before the key-in is written, so the placement
    // below is not overwritten by defaults.
    feature_setDefaultOptions(&record, false, false, false, false, false, true);
    copyName(s.keyin, sizeof s.keyin, placement.empty() ? std::string() : placement + ";\n");
    featureKeyin_getKeyinFromDialog(&s, s.keyin);
    // "14" leaves only what feature_setElmTypeMask enters for type 14, while "+14" adds it to the
    // entries already there.
    if (!keepMask)
        std::memset(s.elmTypeMask, 0, sizeof s.elmTypeMask);
    // Text without a leading number gives 0: the element type is left alone and, without "+", the
    // mask stays empty.
    if (n > 0) {
        s.symbology.elmType = static_cast<uint32_t>(n);
        feature_setElmTypeMask(&s);
    }
}

// The state carried from line to line. The tree is the root of the temporary table and stays
// fixed; the group is where the next entry goes, and it starts as the tree itself.
struct ControlReader
{
    TLLIB_SYMBOLOGYFEATURE* tree;
    TLLIB_SYMBOLOGYFEATURE* group;
    // Looked at only for feature lines; brackets, separators and "+" lines are acted on whether it
    // is set or not.
    bool skipping = false;
};

// The name ends at the first ";", ":" or "|", so "Roads: main" opens the group "Roads". If no
// group could be added, the current one stays open and the following lines go there.
void addGroup(ControlReader& r, const std::string& rest)
{
    std::string name = trim(rest.substr(0, rest.find_first_of(";:|")));
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof body);
    copyName(body.name, NAME_LIMIT + 1, name);
    TLLIB_SYMBOLOGYFEATURE* added = feature_addNewUnderFeature(r.tree, &body, r.group, FEATURE_FLAG_GROUP);
    if (added)
        r.group = added;
    featureTable_addListIds(r.tree);
}

// Falls back to the tree when there is no parent, so surplus closing brackets never leave the
// group null.
void closeGroup(ControlReader& r) { r.group = r.group && r.group->parent ? r.group->parent : r.tree; }

void addFeature(ControlReader& r, const std::string& line)
{
    // Only the first colon separates the fields from the comment.
    size_t colon = line.find(':');
    std::vector<std::string> fields;
    std::string part = line.substr(0, colon);
    // Empty parts are kept so that later fields hold their positions: "Wall,5,,2" gives "Wall",
    // "5", "" and "2", which leaves the colour alone and sets the weight to 2.
    for (size_t start = 0;;) {
        size_t comma = part.find(',', start);
        fields.push_back(trim(part.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    FeatureRecordPtr record(feature_allocRecord());
    if (!record)
        return;
    Settings& s = record->settings;
    // The starting type; it stays when the element type is missing or its number has no branch in
    // setElementType, unless the command's key-ins change it.
    s.featureType = FEATURE_TYPE_LINEAR;
    for (size_t i = 0; i < fields.size() && i < FIELD_COUNT; ++i) {
        std::string v = fieldValue(fields[i]);
        if (i == NAME_FIELD)
            copyName(s.name, NAME_LIMIT + 1, v);
        else if (i == ELEMENT_TYPE_FIELD) {
            // Tested for emptiness only, not with setsNothing, because a "+" has its own meaning
            // in this field.
            if (!v.empty())
                setElementType(*record, v);
        } else if (kFieldRules[i] && !setsNothing(fields[i]))
            kFieldRules[i](s, v);
    }
    uint32_t flags = 0;
    if (colon != std::string::npos) {
        std::string rest = line.substr(colon + 1);
        std::string comment = trim(rest.substr(0, rest.find_first_of(":|")));
        if (!comment.empty()) {
            // The mark itself stays in the name: "Wall,5 : *Old" adds a hidden feature named
            // "*Old".
            if (comment[0] == '*' || comment[0] == '-')
                flags |= FEATURE_FLAG_HIDDEN;
            copyName(s.name, NAME_LIMIT + 1, comment);
        }
    }
    // Done after all the fields, so that the key-in is built from the finished settings.
    featureKeyin_getKeyinFromDialog(&s, s.keyin);
    feature_addNewUnderFeature(r.tree, &s, r.group, flags);
    featureTable_addListIds(r.tree);
}

// Expects a line already trimmed and cut at its comment mark. The first character alone selects
// the branch, so a feature whose name begins with "+" or "-" is not read as one.
void readLine(ControlReader& r, std::string line)
{
    if (line.empty())
        return;
    if (line[0] == ':') {
        if (line.size() < 2 || std::strchr("{}()", line[1]) == nullptr)
            return;
        line.erase(0, 1);
    }
    char first = line[0];
    if (first == '{' || first == '(')
        addGroup(r, line.substr(1));
    else if (first == '}' || first == ')')
        closeGroup(r);
    else if (first == '+') {
        if (startsWithNoCase(line, "+MENU_NAME")) {
            size_t equals = line.find('=');
            std::string name = equals == std::string::npos ? std::string() : line.substr(equals + 1);
            // Removes blanks and quotes inside the name as well: +MENU_NAME = "Road Works" names
            // the table RoadWorks. Without "=" the name becomes empty.
            name.erase(
                std::remove_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t' || c == '"'; }),
                name.end());
            copyName(r.tree->settings.name, NAME_LIMIT + 1, name);
        } else if (startsWithNoCase(line, "+START_"))
            r.skipping = true;
        else if (startsWithNoCase(line, "+END_"))
            r.skipping = false;
    } else if (first == '-') {
        TLLIB_SYMBOLOGYDIALOG body;
        std::memset(&body, 0, sizeof body);
        body.featureType = FEATURE_TYPE_SEPARATOR;
        std::strcpy(body.name, " ");
        feature_addNewUnderFeature(r.tree, &body, r.group, 0);
        featureTable_addListIds(r.tree);
    } else if (!r.skipping)
        addFeature(r, line);
}
}  // namespace

int fControl_readLines(TLLIB_SYMBOLOGYFEATURE* tree, const TChar* path)
{
    TLTextFile file{};
    if (!tree || !path || tlTextFile_open(&file, path, TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    ControlReader r{tree, tree};
    char buffer[LINE_LIMIT + 1];
    while (tlTextFile_getAString(buffer, sizeof buffer, &file, 0) == TLLIB_SUCCESS) {
        // Trimmed again after the cut, since the text before a mark often ends in blanks: "Wall,5
        // ; old" becomes "Wall,5".
        std::string line = trim(buffer);
        readLine(r, trim(line.substr(0, line.find_first_of(";|"))));
    }
    tlTextFile_close(&file);
    return TLLIB_SUCCESS;
}

int fControl_readControlFile(DICTIONARY_SETTINGS* settings, const TChar* path)
{
    if (!settings || !path)
        return TLLIB_ERROR;
    int selected = fileImport_selectedId();
    // Opened only to learn whether the file can be read, so that a bad path does not mark the
    // table as modified.
    TLTextFile probe{};
    bool opens = tlTextFile_open(&probe, path, TLTEXTFILE_OPEN_READ) == TLLIB_SUCCESS;
    if (opens) {
        tlTextFile_close(&probe);
        fileImport_setModifiedBySelection(selected);
    }
    // The file is read into a separate list first and pasted under the selection only after
    // success. The list is destroyed on either outcome.
    TLLIB_SYMBOLOGYFEATURE* temporary = featureTable_createList(u"Control");
    int status = opens ? fControl_readLines(temporary, path) : TLLIB_ERROR;
    if (status == TLLIB_SUCCESS)
        fileImport_pasteEntries(settings->featureTableRoot, temporary, selected);
    featureTable_destroyList(&temporary);
    featureTable_initialise();
    return status;
}

int fControl_importFile(const TChar* argument)
{
    if (!fileImport_mayImport())
        return TLLIB_ERROR;
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    if (fileImport_chooseFile(path, argument, u"Import Enforcer Control File", u"*.ctl,Enforcer Control File [*.ctl]",
                              u"*.ctl", nullptr) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // Comes before the read-only test, so the path is remembered even when nothing is then
    // imported.
    fileImport_setLastImportFile(path);
    int status = TLLIB_ERROR;
    if (!dialog_checkIfReadOnly())
        status = fControl_readControlFile(&gSettings, path);
    conform_initialise(nullptr);
    dialog_refreshAllFeatureListBoxes();
    return status;
}
