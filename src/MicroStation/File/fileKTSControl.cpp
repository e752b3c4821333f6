// fileKTSControl: the KTS customer scheme's control files and KTS IDs.
#include "fileKTSControl.h"
#include "fileKTSControlCUID.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "conform.h"
#include "conformDialog.h"
#include "feature.h"
#include "featureKeyin.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlFileDialog.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "msElement.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlElm.h"
#include "tlLevel.h"
#include "tlTChar.h"

#include "tlText.h"
#include "tlTextFile.h"
#include "tools.h"

namespace {

using Body = TLLIB_SYMBOLOGYDIALOG;

// Line buffers are declared with one unit more than this, for the terminating zero.
constexpr int LINE_LENGTH = 512;
// One byte of the name field is kept for the terminating zero; names are cut to this length before
// they are stored.
constexpr int NAME_LENGTH = FEATURE_NAME_SIZE - 1;
// Must equal the last Column value, COL_ARMS_STYLE (27): splitColumns sizes its result from it,
// and the builders index that result by Column without a further check.
constexpr int LONG_COLUMNS = 27;

// The four flag sets decide how addEntry files a record. The chain feature and the companions
// differ from the main feature by one hiding flag each.
constexpr uint32_t FLAGS_CHAIN = FEATURE_FLAG_DROPDOWN | FEATURE_FLAG_HIDDEN_BY_USER;  // 0x12000
constexpr uint32_t FLAGS_MAIN = FEATURE_FLAG_DROPDOWN;                                 // 0x10000
constexpr uint32_t FLAGS_COMPANION = FEATURE_FLAG_DROPDOWN | FEATURE_FLAG_HIDDEN_ALT;  // 0x10200
constexpr uint32_t FLAGS_GROUP = FEATURE_FLAG_DROPDOWN | FEATURE_FLAG_GROUP;           // 0x10008

// Post-place and reset modes of a feature.
constexpr int PLACE_CHAIN = 2;
// Given to a feature whose line lacks a KTS ID or a next KTS ID, so that placing or resetting goes
// back to the start of the chain.
constexpr int PLACE_RESTART_CHAIN = 3;

constexpr int LINEAR_TOOL_SMARTLINE = 14;
constexpr int LINEAR_TOOL_LINE_2_POINTS = 16;
constexpr int TEXT_TOOL_PLACE = 2;
constexpr int REGEX_EXTENDED = 5;
constexpr int CELL_USAGE_WITH_TYPE = 5;

const char* const ANGLE_BY_SECOND_POINT = "active angle pt2;";
// Two runs of one to five digits with optional blanks and one optional dash between them:
// "300-150", "300 150" and "12" match, while "7" does not, since each run needs a digit.
const char* const ISIZE_TEXT = "^[0-9]{1,5} *-? *[0-9]{1,5}$";
const char* const LAND_TEXT = "SEE DETAIL A FOR LAND REQUIREMENTS";

// The long layout's column numbers (from 1); the short layout is mapped
// onto them (shortToLong).
enum Column
{
    COL_NAME = 1,
    COL_CODE,
    COL_LEVEL,
    COL_COLOUR,
    COL_WEIGHT,
    COL_STYLE,
    COL_SCALE,
    COL_ANGLE,
    COL_KTS_ID,
    COL_NEXT_KTS_ID,
    COL_TEXT,
    COL_IGNORED_12,
    COL_TEXT_KIND,
    COL_TEXT_FONT,
    COL_TEXT_SIZE,
    COL_TEXT_LEVEL,
    COL_TEXT_COLOUR,
    COL_TEXT_WEIGHT,
    COL_TEXT_STYLE,
    COL_TEXT_ANGLE,
    COL_LAND_TEXT,
    COL_IGNORED_22,
    COL_ARMS,
    COL_ARMS_LEVEL,
    COL_ARMS_COLOUR,
    COL_ARMS_WEIGHT,
    COL_ARMS_STYLE,
};
// Short column n (from 1) is long column shortToLong[n - 1].
constexpr int shortToLong[] = {COL_NAME,        COL_CODE,       COL_LEVEL,     COL_COLOUR,     COL_WEIGHT,
                               COL_STYLE,       COL_SCALE,      COL_ANGLE,     COL_KTS_ID,     COL_TEXT,
                               COL_TEXT_KIND,   COL_TEXT_FONT,  COL_TEXT_SIZE, COL_TEXT_LEVEL, COL_TEXT_COLOUR,
                               COL_TEXT_WEIGHT, COL_TEXT_STYLE, COL_TEXT_ANGLE};

bool equalNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }
bool beginsNoCase(const char* text, const char* prefix) { return strncasecmp(text, prefix, std::strlen(prefix)) == 0; }
bool containsNoCase(const std::string& text, const char* part)
{
    size_t n = std::strlen(part);
    // Writing the bound as i + n keeps the comparison inside the text and avoids an unsigned
    // underflow when the part is longer than the text.
    for (size_t i = 0; i + n <= text.size(); ++i)
        if (strncasecmp(text.c_str() + i, part, n) == 0)
            return true;
    return false;
}
bool endsWith(const char* text, const char* tail)
{
    size_t a = std::strlen(text), b = std::strlen(tail);
    // The length test comes first, because text + a - b would otherwise point before the start of
    // the text.
    return a >= b && std::strcmp(text + a - b, tail) == 0;
}

std::string trim(const std::string& text)
{
    // Both positions are inclusive, hence the + 1 below: " ab " gives b = 1 and e = 2, a length of
    // 2. Text of blanks and tabs alone has no first position and returns empty.
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    size_t e = text.find_last_not_of(" \t");
    return text.substr(b, e - b + 1);
}

// Copies into a fixed narrow field of `size` bytes, cut to fit.
void setText(char* field, size_t size, const std::string& text)
{
    // The size must be at least 1, as size - 1 is unsigned. The cut counts bytes; where whole
    // characters matter, the caller shortens the text with tlConv_cutNarrowAt first.
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}
template <size_t N>
void setText(char (&field)[N], const std::string& text)
{
    setText(field, N, text);
}

// The name with a tail, the tail lost at the name field's end; what stays
// of a cut tail never ends in its blank.
void setName(Body& body, const std::string& name, const char* tail)
{
    std::string whole = tlConv_cutNarrowAt(name + tail, NAME_LENGTH);
    // The size check limits the trimming to the tail, so blanks that end the name itself stay. If
    // just " Land " of " Land Text" fits, the result ends in " Land".
    while (whole.size() > name.size() && whole.back() == ' ')
        whole.pop_back();
    setText(body.name, std::min<size_t>(sizeof body.name, NAME_LENGTH + 1), whole);
}

// An empty or non-numeric column reads as 0 and "12a" as 12. Callers for which 0 is a real value
// therefore test the column for empty first; for KTS IDs 0 means none.
int number(const std::string& column) { return static_cast<int>(std::strtol(column.c_str(), nullptr, 10)); }
double real(const std::string& column) { return std::strtod(column.c_str(), nullptr); }
// A column that is a whole number from 0 to 7 (a line-style number).
bool styleNumber(const std::string& column, int& value)
{
    // Without this test an empty column would pass as style 0, because strtol reads nothing and
    // leaves end on the terminating zero.
    if (column.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(column.c_str(), &end, 10);
    // The whole column must be used up: "3" is a number, while "3a" and "8" are refused and leave
    // value untouched. readCommonColumns then takes such text as a line-style name.
    if (*end || v < 0 || v > 7)
        return false;
    value = static_cast<int>(v);
    return true;
}

enum class LineKind
{
    Skip,
    OpenGroup,
    CloseGroup,
    Feature
};

// What a reduced line is; `body` is the text after the group mark.
LineKind classify(const std::string& line, std::string& body)
{
    // Has to come before line[0] is looked at as a mark. An empty line makes no feature.
    if (line.empty())
        return LineKind::Skip;
    size_t start = 0;
    if (line[0] == ':') {
        // ":{" and ":}" are read as "{" and "}"; other ":" lines are comments.
        if (line.size() < 2 || (line[1] != '{' && line[1] != '}'))
            return LineKind::Skip;
        // The length test above guarantees that line[1] exists, so the mark can be read at start:
        // ":{Poles" becomes an opened group with the body "Poles", just as "{Poles" does.
        start = 1;
    }
    if (beginsNoCase(line.c_str(), "REVISION = "))
        return LineKind::Skip;
    if (line[start] == '{' || line[start] == '}') {
        body = line.substr(start + 1);
        return line[start] == '{' ? LineKind::OpenGroup : LineKind::CloseGroup;
    }
    body = line;
    return LineKind::Feature;
}

// A group's name: the text up to the first ";", ":" or "|", trimmed.
std::string groupName(const std::string& body)
{
    // The record's name field is fixed: the cut keeps whole characters.
    return tlConv_cutNarrowAt(trim(body.substr(0, body.find_first_of(";:|"))), NAME_LENGTH);
}

// The columns of a feature line in the long layout's numbering (index 0
// unused); missing columns are empty.
std::vector<std::string> splitColumns(const std::string& line, bool shortLayout)
{
    // Everything from the first ":" on is dropped, so a feature line can end in a comment, and no
    // column can hold a colon.
    std::string rest = line.substr(0, line.find(':'));
    std::vector<std::string> read;
    size_t start = 0;
    while (true) {
        size_t comma = rest.find(',', start);
        // Empty columns are kept, as a column's meaning is its position: "A,,5" gives "A", "" and
        // "5". The last column has no comma after it and is stored before the loop ends.
        read.push_back(trim(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Sized for the long layout whatever the line holds, so each COL_ index is valid even for a
    // short line. Columns beyond the layout's count are ignored.
    std::vector<std::string> columns(LONG_COLUMNS + 1);
    size_t count = shortLayout ? std::size(shortToLong) : LONG_COLUMNS;
    for (size_t i = 0; i < count && i < read.size(); ++i)
        columns[shortLayout ? shortToLong[i] : i + 1] = read[i];
    return columns;
}

// ---- building features ---------------------------------------------------------------

struct ImportOptions
{
    int mode = 0;
    // Without these two options an angle of zero in the file is not matched; with them it is
    // matched like any other angle.
    bool matchCellAngleZero = false;
    bool matchTextAngleZero = false;
    // Turns on the checksum match, for cell items alone.
    bool matchCellDefinition = false;
};

enum class ItemKind
{
    Linear,
    Cell,
    Macro
};

void setLevel(Body& body, const std::string& code)
{
    // The column holds a level code as a number, while the feature stores a level name; the active
    // model is used for the lookup.
    body.levelToggle = 1;
    tlLevel_getNameFromLevelCodeA(body.symbology.levelName, static_cast<UInt32>(number(code)), mdlModelRef_getActive(),
                                  false, false);
}

void setStyleNumber(Body& body, int style)
{
    body.lineStyleToggle = 1;
    std::snprintf(body.symbology.lineStyle, sizeof body.symbology.lineStyle, "%d", style);
}

// Each builder calls this last, after the fields it sets, since the key-in is made from the body
// as it stands. A field changed afterwards needs another call.
void regenerateKeyin(Body& body) { featureKeyin_getKeyinFromDialog(&body, body.keyin); }

// Callers set the feature type and element type first, because the defaults and the type mask are
// worked out on the record as it is then.
void completeDefaults(TLLIB_SYMBOLOGYFEATURE& record)
{
    feature_setDefaultOptions(&record, false, false, false, false, false, true);
    feature_setElmTypeMask(&record.settings);
}

// Clears the toggles and leaves the values in place, so font name and text string can still be
// read from the body.
void dropTextMatch(Body& body)
{
    body.fontToggle = 0;
    body.textHeightToggle = 0;
    body.textStringToggle = 0;
    body.textStringMatch = 0;
}

// The features one line makes, in the order they are added.
struct LineFeatures
{
    FeatureRecordPtr chain, main, text, landText, arms;
    int ktsId = 0;
    int nextKtsId = 0;
};

// The signature is kept apart from the data, so userData starts with the first word after the
// linkage header. featureKtsId reads the ID back from these bytes in the chain pass.
void setKtsUserData(Body& body, int ktsId, bool linear)
{
    body.userDataToggle = 1;
    body.userDataContentToggle = 1;
    body.userDataType = 4;
    body.symbology.userDataSignature = KTS_LINKAGE_ID;
    body.symbology.userDataMatchMode = 0;
    body.symbology.userDataLength = KTS_ID_DATA_SIZE;
    fileKTSControl_setAttributeData(body.symbology.userData, ktsId, linear);
}

// Copies the settings alone; the copy keeps its own links and ID from the allocation, so it can be
// filed in the tree independently. Null if the allocation fails, which callers test.
FeatureRecordPtr copyOf(const TLLIB_SYMBOLOGYFEATURE& record)
{
    FeatureRecordPtr copy(feature_allocRecord());
    if (copy)
        std::memcpy(&copy->settings, &record.settings, sizeof record.settings);
    return copy;
}

// The code column: the item kind, with the unsupported-code message.
ItemKind itemKind(const std::string& code)
{
    if (code.empty())
        return ItemKind::Linear;
    // These three must be tested before the general "!" case, which would otherwise report them as
    // unsupported.
    if (equalNoCase(code, "!MACRO") || equalNoCase(code, "!EXTEND") || equalNoCase(code, "!CLIP"))
        return ItemKind::Macro;
    if (code[0] == '!') {
        // The code comes from a line of at most LINE_LENGTH units: it fits, and
        // the message has room for it.

        TChar wideCode[LINE_LENGTH + 1] = {0};
        tlConv_fromNarrowN(wideCode, LINE_LENGTH + 1, code.c_str());
        TChar message[LINE_LENGTH + 64] = {0};
        tlTChar_sprintf(message, u"Unsupported Control File special command '%s'", wideCode);
        mdlDialog_openMessageBox(MSGBOX_INFO, message, MSGBOX_ICON_Warning);
        // After the message the line is still imported, as a linear feature. Text without a
        // leading "!" is taken as a cell name.
        return ItemKind::Linear;
    }
    return ItemKind::Cell;
}

// The values every item takes from its columns.
void readCommonColumns(Body& b, const std::vector<std::string>& c, ItemKind kind, const ImportOptions& options,
                       bool& angleByPoint)
{
    if (kind == ItemKind::Cell) {
        b.cellNameToggle = 1;
        setText(b.symbology.cellName, c[COL_CODE]);
        if (options.matchCellDefinition)
            b.cellChecksumToggle = 1;
    }
    // For "!MACRO" the level column holds the name of the macro to run, which buildLine puts into
    // the key-in, so it must not be looked up as a level.
    if (kind != ItemKind::Macro && !c[COL_LEVEL].empty())
        setLevel(b, c[COL_LEVEL]);
    if (!c[COL_COLOUR].empty()) {
        b.colourToggle = 1;
        b.symbology.colour = static_cast<uint32_t>(number(c[COL_COLOUR]));
    }
    if (!c[COL_WEIGHT].empty()) {
        b.weightToggle = 1;
        b.symbology.weight = static_cast<uint32_t>(number(c[COL_WEIGHT]));
    }
    int style = 0;
    // Numbers 0 to 7 are stored as normalised digits; other non-empty text is taken as a style
    // name, so "8" becomes a name too.
    if (styleNumber(c[COL_STYLE], style))
        setStyleNumber(b, style);
    else if (!c[COL_STYLE].empty()) {
        b.lineStyleToggle = 1;
        setText(b.symbology.lineStyle, 64, c[COL_STYLE]);
    }
    if (kind == ItemKind::Cell && !c[COL_SCALE].empty()) {
        b.cellScaleXToggle = b.cellScaleYToggle = b.cellScaleZToggle = 1;
        b.symbology.cellScale[0] = b.symbology.cellScale[1] = b.symbology.cellScale[2] = real(c[COL_SCALE]);
    }
    if (kind == ItemKind::Cell && !c[COL_ANGLE].empty()) {
        // "P2" anywhere in the column asks for the angle by a second point. It is reported through
        // angleByPoint, because buildLine writes the key-in.
        if (containsNoCase(c[COL_ANGLE], "P2"))
            angleByPoint = true;
        else if (std::fabs(real(c[COL_ANGLE])) >= 0.001 || options.matchCellAngleZero) {
            // Angles under 0.001 count as zero: "0.0005" sets no match unless the cell-angle
            // option is on, and "45" always does.
            b.angleToggle = 1;
            b.symbology.angleZ = real(c[COL_ANGLE]);
        }
    }
    // An empty column gives 0, so no user data is set. The last argument marks a non-cell item in
    // the data.
    int ktsId = number(c[COL_KTS_ID]);
    if (ktsId >= 1 && ktsId <= KTS_ID_MAX)
        setKtsUserData(b, ktsId, kind != ItemKind::Cell);
    if (!c[COL_TEXT].empty()) {
        // Main gets the text values here although it drops them at the end of buildLine; the text
        // companion takes them over through its copy.
        b.textStringToggle = b.textStringCaseToggle = b.textStringMatch = 1;
        b.textStringCase = 1;
        setText(b.symbology.textString, c[COL_TEXT]);
    }
    int font = number(c[COL_TEXT_FONT]);
    // The empty test is needed because number() turns an empty column into 0, which the range
    // accepts as a font.
    if (!c[COL_TEXT_FONT].empty() && font >= 0 && font <= 65335) {
        b.fontToggle = 1;
        tlText_getFontNameFromNumA(b.symbology.fontName, font, mdlModelRef_getActive());
    }
    // The size is stored even when it is 0 or missing, but it is matched only above 0.
    double size = real(c[COL_TEXT_SIZE]);
    b.symbology.textWidth = b.symbology.textHeight = size;
    if (size > 0)
        b.textWidthToggle = b.textHeightToggle = 1;
}

// The chain feature of a "CAP ENDS" cell: a copy of the main feature taken
// when its cell kind is set.
FeatureRecordPtr chainFeature(const TLLIB_SYMBOLOGYFEATURE& main, int ktsId, int nextKtsId)
{
    FeatureRecordPtr chain = copyOf(main);
    if (!chain)
        return chain;
    Body& b = chain->settings;
    setName(b, main.settings.name, " Chain");
    // The chain copy differs from main in its placement: main gets origin 0 and the interactive
    // settings after this copy was taken.
    b.placeCellOrigin = 3;
    b.symbology.elmType = ELMTYPE_CellHeader;
    completeDefaults(*chain);
    // The copy was made while main still carried the text columns, so they have to be dropped here
    // as well.
    dropTextMatch(b);
    // Without both IDs there is no further feature to go on to, so a reset starts the chain again.
    if (ktsId < 1 || nextKtsId < 1) {
        b.resetToggle = 1;
        b.resetMode = PLACE_RESTART_CHAIN;
    }
    regenerateKeyin(b);
    return chain;
}

// The text companion (a copy of the main feature).
void buildTextCompanion(TLLIB_SYMBOLOGYFEATURE& text, const std::string& mainName, const std::vector<std::string>& c,
                        const ImportOptions& options, int ktsId, int nextKtsId)
{
    Body& b = text.settings;
    // The copy brings main's KTS ID along. The companion is not to expect that linkage on its own
    // text element.
    b.userDataToggle = 0;
    // Main's key-in may already hold the second-point angle command for the cell, which must not
    // carry over to the text.
    std::memset(b.keyin, 0, sizeof b.keyin);
    // Here "P2" must be the whole column, unlike the cell angle. "S" asks for a normalised angle,
    // and a number follows the same 0.001 rule with the text-angle option.
    const std::string& angle = c[COL_TEXT_ANGLE];
    if (equalNoCase(angle, "P2"))
        setText(b.keyin, ANGLE_BY_SECOND_POINT);
    else if (equalNoCase(angle, "S"))
        b.normalisedAngleToggle = 1;
    else if (!angle.empty() && (std::fabs(real(angle)) >= 0.001 || options.matchTextAngleZero)) {
        b.angleToggle = 1;
        b.symbology.angleZ = real(angle);
    }
    // An empty text column leaves the value that the copy took from main, so the text follows
    // main's level, colour and weight unless the line says otherwise.
    if (!c[COL_TEXT_LEVEL].empty())
        setLevel(b, c[COL_TEXT_LEVEL]);
    if (!c[COL_TEXT_COLOUR].empty()) {
        b.colourToggle = b.textColourToggle = 1;
        b.symbology.colour = b.symbology.textColour = static_cast<uint32_t>(number(c[COL_TEXT_COLOUR]));
    }
    if (!c[COL_TEXT_WEIGHT].empty()) {
        b.weightToggle = 1;
        b.symbology.weight = static_cast<uint32_t>(number(c[COL_TEXT_WEIGHT]));
    }
    int style = 0;
    // Only a number from 0 to 7 replaces the style here; other text is ignored and main's style
    // stays.
    if (styleNumber(c[COL_TEXT_STYLE], style))
        setStyleNumber(b, style);
    // With both IDs present the post-place step is left to the chain pass, where chainTo fills it
    // in. This restart is what remains if nothing is chained.
    if (ktsId < 1 || nextKtsId < 1) {
        b.postPlaceToggle = 1;
        b.skipPlaceCheck = 0;
        b.postPlaceMode = PLACE_RESTART_CHAIN;
    }
    b.postPlaceOnReset = 1;
    b.symbology.elmType = ELMTYPE_Text;
    b.featureType = FEATURE_TYPE_TEXT;
    setName(b, mainName, " Text");
    b.textPlaceTool = TEXT_TOOL_PLACE;
    // The pattern replaces the text taken from the text column, so any size label of that shape
    // matches. "ILabel" and "Y" keep the column's text.
    if (equalNoCase(c[COL_TEXT_KIND], "ISize")) {
        b.textStringRegex = REGEX_EXTENDED;
        b.textStringToggle = b.textStringMatch = 1;
        setText(b.symbology.textString, ISIZE_TEXT);
    }
    completeDefaults(text);
    regenerateKeyin(b);
}

// The land-text companion: the text companion reused.
void buildLandText(TLLIB_SYMBOLOGYFEATURE& land, const std::string& mainName)
{
    // The record is a copy of the finished text companion, so level, colour, angle and font
    // settings are already in place; the steps below change what differs.
    Body& b = land.settings;
    b.textPlaceTool = TEXT_TOOL_PLACE;
    b.textStringToggle = 1;
    b.textStringMatch = 0;
    // The copy may come from an "ISize" companion, whose pattern setting must not be applied to
    // this fixed sentence.
    b.textStringRegex = 0;
    // Built from main's name, not the text companion's. The chain pass recognises this feature by
    // the " Land Text" ending, so the tail must stay the same in both places.
    setName(b, mainName, " Land Text");
    setText(b.symbology.textString, LAND_TEXT);
    std::memset(b.keyin, 0, sizeof b.keyin);
    regenerateKeyin(b);
}

void buildArms(TLLIB_SYMBOLOGYFEATURE& arms, const std::string& mainName, const std::vector<std::string>& c, int ktsId,
               int nextKtsId)
{
    Body& b = arms.settings;
    // Matters more than for text: arms are linear, so the chain pass looks at them. With the
    // toggle off featureKtsId gives -1, and the arms are neither found as the target of an ID nor
    // given a target of their own.
    b.userDataToggle = 0;
    if (!c[COL_ARMS_LEVEL].empty())
        setLevel(b, c[COL_ARMS_LEVEL]);
    if (!c[COL_ARMS_COLOUR].empty()) {
        b.colourToggle = 1;
        b.symbology.colour = static_cast<uint32_t>(number(c[COL_ARMS_COLOUR]));
    }
    if (!c[COL_ARMS_WEIGHT].empty()) {
        b.weightToggle = 1;
        b.symbology.weight = static_cast<uint32_t>(number(c[COL_ARMS_WEIGHT]));
    }
    int style = 0;
    if (styleNumber(c[COL_ARMS_STYLE], style))
        setStyleNumber(b, style);
    // Without a usable pair of IDs a reset restarts the chain; otherwise the reset carries out the
    // post-place step.
    if (ktsId < 1 || ktsId > KTS_ID_MAX || nextKtsId < 1) {
        b.resetToggle = 1;
        b.resetMode = PLACE_RESTART_CHAIN;
    } else
        b.postPlaceOnReset = 1;
    b.symbology.elmType = ELMTYPE_Line;
    b.featureType = FEATURE_TYPE_LINEAR;
    setName(b, mainName, " Arms");
    completeDefaults(arms);
    b.linearPlaceTool = LINEAR_TOOL_LINE_2_POINTS;
    regenerateKeyin(b);
}

// Every feature of one feature line.
LineFeatures buildLine(const std::vector<std::string>& c, bool shortLayout, const ImportOptions& options)
{
    LineFeatures out;
    out.ktsId = number(c[COL_KTS_ID]);
    // The short layout has no next-ID column, so its features have no target in the chain pass.
    out.nextKtsId = shortLayout ? 0 : number(c[COL_NEXT_KTS_ID]);
    out.main.reset(feature_allocRecord());
    if (!out.main)
        return out;
    Body& b = out.main->settings;
    b.featureType = FEATURE_TYPE_LINEAR;
    setText(b.name, tlConv_cutNarrowAt(c[COL_NAME], NAME_LENGTH));  // fixed name field: whole characters
    ItemKind kind = itemKind(c[COL_CODE]);
    bool angleByPoint = false;
    readCommonColumns(b, c, kind, options, angleByPoint);
    if (kind == ItemKind::Macro) {
        b.featureType = FEATURE_TYPE_ELEMENT;
        b.symbology.elmType = 0;
        // With the macro name "Tools.Run" in the level column, "!MACRO" gives "vba run
        // Tools.Run;". The other two codes run a fixed macro and ignore the column.
        std::string keyin = equalNoCase(c[COL_CODE], "!MACRO")    ? "vba run " + c[COL_LEVEL] + ";"
                            : equalNoCase(c[COL_CODE], "!EXTEND") ? "vba run DGUtils.ExtendOnHiddenLevel;"
                                                                  : "vba run DGUtils.ClipToHiddenLevel;";
        setText(b.keyin, keyin);
    } else if (kind == ItemKind::Cell) {
        b.featureType = FEATURE_TYPE_CELL;
        b.symbology.elmType = ELMTYPE_CellHeader;
        if (angleByPoint)
            setText(b.keyin, ANGLE_BY_SECOND_POINT);
        // Taken before the placement settings below, which belong to main alone. The name decides
        // it, in any letter case.
        if (containsNoCase(c[COL_NAME], "CAP ENDS"))
            out.chain = chainFeature(*out.main, out.ktsId, out.nextKtsId);
        b.cellUsage = options.mode == KTS_IMPORT_CELL_WITH_TYPE ? CELL_USAGE_WITH_TYPE : 0;
        b.placeCellOrigin = 0;
        b.placeCellInteractiveToggle = 1;
        b.placeCellInteractive = 3;
    } else {
        b.featureType = FEATURE_TYPE_LINEAR;
        b.symbology.elmType = ELMTYPE_LineString;
        b.linearPlaceTool = LINEAR_TOOL_SMARTLINE;
        // A linear item has no cell scale or angle, so these matches are switched off.
        b.cellScaleXToggle = b.cellScaleYToggle = b.cellScaleZToggle = 0;
        b.rotationXToggle = 0;
        b.angleToggle = 0;
    }
    completeDefaults(*out.main);
    const std::string& textKind = c[COL_TEXT_KIND];
    bool wantsText =
        textKind == "Y" || textKind == "y" || equalNoCase(textKind, "ISize") || equalNoCase(textKind, "ILabel");
    // Land text and arms need a capital "Y", while the text kind accepts either case.
    bool wantsLand = c[COL_LAND_TEXT] == "Y";
    // Companions are named from the stored, already cut name, so their names begin with main's.
    // The chain pass relies on that prefix to tell which features belong together.
    std::string mainName = b.name;
    if (wantsText || wantsLand) {
        // The text companion is built even when only land text is wanted, because land text is
        // copied from it. If the line asks for no text, it is freed at the end of this block.
        FeatureRecordPtr text = copyOf(*out.main);
        if (text) {
            buildTextCompanion(*text, mainName, c, options, out.ktsId, out.nextKtsId);
            if (wantsLand) {
                out.landText = copyOf(*text);
                if (out.landText)
                    buildLandText(*out.landText, mainName);
            }
            // Has to follow the land-text copy, as the move leaves text empty.
            if (wantsText)
                out.text = std::move(text);
        }
    }
    if (c[COL_ARMS] == "Y") {
        out.arms = copyOf(*out.main);
        if (out.arms)
            buildArms(*out.arms, mainName, c, out.ktsId, out.nextKtsId);
    }
    // Only now, after the companions have been copied, may main lose the text match; dropped
    // earlier, the text companion would lose its font, height and string. The key-in is then
    // rebuilt without them.
    dropTextMatch(b);
    regenerateKeyin(b);
    return out;
}

// ---- the temporary tree ---------------------------------------------------------------

struct TreeFree
{
    void operator()(TLLIB_SYMBOLOGYFEATURE* root) const
    {
        // The list is destroyed through the address of a pointer, so a local copy of the argument
        // is needed.
        TLLIB_SYMBOLOGYFEATURE* r = root;
        featureTable_destroyList(&r);
    }
};
using TreePtr = std::unique_ptr<TLLIB_SYMBOLOGYFEATURE, TreeFree>;

// Adds a record's settings under (or after) the anchor with the flags and
// renumbers the tree; the new entry, or null.
TLLIB_SYMBOLOGYFEATURE* addEntry(TLLIB_SYMBOLOGYFEATURE* tree, const TLLIB_SYMBOLOGYFEATURE* record,
                                 const TLLIB_SYMBOLOGYFEATURE* anchor, uint32_t flags)
{
    // Accepting null lets addLine pass features that were not made, and makes companions of a
    // missing main feature drop out as well.
    if (!record || !anchor)
        return nullptr;
    TLLIB_SYMBOLOGYFEATURE* added = feature_addNew(tree, &record->settings, anchor->id, flags);
    // The anchor is passed by its ID, so the IDs must be renewed after each addition, before the
    // new entry can serve as the next anchor.
    featureTable_addListIds(tree);
    return added;
}

void addLine(TLLIB_SYMBOLOGYFEATURE* tree, TLLIB_SYMBOLOGYFEATURE* group, const LineFeatures& line)
{
    addEntry(tree, line.chain.get(), group, FLAGS_CHAIN);
    // Each companion is anchored on the one added before it, which gives main, text, land text,
    // arms; a missing one leaves the anchor unchanged. The chain pass reads the next entries in
    // this order.
    TLLIB_SYMBOLOGYFEATURE* last = addEntry(tree, line.main.get(), group, FLAGS_MAIN);
    for (const FeatureRecordPtr* companion : {&line.text, &line.landText, &line.arms})
        if (TLLIB_SYMBOLOGYFEATURE* added = addEntry(tree, companion->get(), last, FLAGS_COMPANION))
            last = added;
}

TLLIB_SYMBOLOGYFEATURE* addGroup(TLLIB_SYMBOLOGYFEATURE* tree, TLLIB_SYMBOLOGYFEATURE* group, const std::string& name)
{
    FeatureRecordPtr record(feature_allocRecord());
    if (!record)
        return group;
    setText(record->settings.name, name);
    TLLIB_SYMBOLOGYFEATURE* added = addEntry(tree, record.get(), group, FLAGS_GROUP);
    // If the group cannot be made, reading goes on in the current one, so its lines are not lost.
    return added ? added : group;
}

// Reads the file into the tree; the chain pairs of its feature lines.
std::vector<KTS_CHAIN_PAIR> readControlFile(TLTextFile& file, TLLIB_SYMBOLOGYFEATURE* tree,
                                            const ImportOptions& options)
{
    std::vector<KTS_CHAIN_PAIR> pairs;
    bool shortLayout = options.mode == KTS_IMPORT_SHORT || options.mode == KTS_IMPORT_SHORT_ALT;
    // The entry that new lines and groups are anchored on. It starts at the root and moves with
    // the group marks.
    TLLIB_SYMBOLOGYFEATURE* group = tree;
    TChar wideLine[LINE_LENGTH + 1];
    while (tlTextFile_getTString(wideLine, LINE_LENGTH + 1, &file, 0) == TLLIB_SUCCESS) {
        const std::string line = tlConv_toNarrow(fileKTSControl_reduceLine(wideLine));
        std::string body;
        switch (classify(line, body)) {
        case LineKind::Skip: break;
        case LineKind::OpenGroup: group = addGroup(tree, group, groupName(body)); break;
        case LineKind::CloseGroup:
            // The root has no parent, so a closing mark without an open group leaves the anchor
            // where it is.
            if (group->parent)
                group = feature_getLastSibling(group->parent);
            break;
        case LineKind::Feature: {
            LineFeatures features = buildLine(splitColumns(body, shortLayout), shortLayout, options);
            addLine(tree, group, features);
            // Lines without an ID need no pair. The next ID may still be 0 here; linkChainCallback
            // checks it.
            if (features.ktsId >= 1)
                pairs.push_back({features.ktsId, features.nextKtsId});
            break;
        }
        }
    }
    return pairs;
}

// ---- the chain pass --------------------------------------------------------------------

bool isCellOrLinear(const TLLIB_SYMBOLOGYFEATURE* f)
{
    return f && !feature_isGroup(f) &&
           (f->settings.featureType == FEATURE_TYPE_CELL || f->settings.featureType == FEATURE_TYPE_LINEAR);
}
bool isText(const TLLIB_SYMBOLOGYFEATURE* f) { return f && f->settings.featureType == FEATURE_TYPE_TEXT; }

// The KTS ID a feature expects (word 2 of its user data), or -1.
int featureKtsId(const TLLIB_SYMBOLOGYFEATURE* f)
{
    const Body& b = f->settings;
    // The length is checked before bytes 4 and 5 are read. A body without switched-on user data
    // gives -1, which no ID from the file equals.
    if (!b.userDataToggle || !b.userDataContentToggle || b.symbology.userDataLength < KTS_ID_DATA_SIZE)
        return -1;
    // The low byte comes first: ID 300 is stored as 44 and 1, and 44 + 256 gives 300 again.
    return b.symbology.userData[4] | (b.symbology.userData[5] << 8);
}

void chainTo(TLLIB_SYMBOLOGYFEATURE* from, const TLLIB_SYMBOLOGYFEATURE* to)
{
    Body& b = from->settings;
    // Replaces an earlier post-place step, including the restart set by buildTextCompanion. Called
    // twice for one feature, the last target stands.
    b.postPlaceToggle = 1;
    b.skipPlaceCheck = 0;
    b.postPlaceMode = PLACE_CHAIN;
    char* full = nullptr;
    // The path is allocated by the call and freed below. If none is returned, an empty text is
    // stored; a path over 253 bytes is cut.
    feature_buildFullPathNameAExt(&full, to, true, true);
    setText(b.postPlaceText, 254, full ? full : "");
    std::free(full);
    regenerateKeyin(b);
}

}  // namespace

// ==== the KTS ID linkage =================================================================

int fileKTSControl_setAttributeData(uint8_t* data, int ktsId, bool linear)
{
    if (!data)
        return TLLIB_ERROR;
    // Writes 12 bytes, so data must have room for them. Word 2 holds the ID, kept to 16 bits, and
    // word 4 tells linear items from cells.
    const UInt16 words[6] = {8, 0, static_cast<UInt16>(ktsId), 0, static_cast<UInt16>(linear ? 1 : 0), 0};
    for (int i = 0; i < 6; ++i) {
        data[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
        data[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
    }
    return TLLIB_SUCCESS;
}

bool fileKTSControl_isKTSLinkage(const UInt16* words, int wordCount)
{
    // An element's linkage has two header words before the data, so the data's first word, 8, is
    // found at word 2 here. The count is tested before the words are read.
    return words && wordCount > 6 && words[1] == KTS_LINKAGE_ID && words[2] == 8;
}

namespace {
// Returns 1 for a KTS linkage, the value fileKTSControl_elementHasKTSId tests for. The ID is word
// 4 here and word 2 in the user data, because of the two header words; the argument must be an int
// pointer and may be null.
int ktsLinkageVisitor(LinkageHeader* linkage, int, va_list args)
{
    int* ktsId = va_arg(args, int*);
    const UInt16* words = reinterpret_cast<const UInt16*>(linkage);
    if (!fileKTSControl_isKTSLinkage(words, mdlLinkage_getWords(linkage)))
        return 0;
    if (ktsId)
        *ktsId = words[4];
    return 1;
}
}  // namespace

// The ID is written only when a KTS linkage is found, so the caller's variable keeps its value on
// false; a null ktsId asks just whether there is one.
bool fileKTSControl_elementHasKTSId(MSElement* element, int* ktsId)
{
    return element && tlElm_iterateLinkages(element, ktsLinkageVisitor, nullptr, ktsId) == 1;
}

// ==== the chain pass ========================================================================

int fileKTSControl_matchKTSIdCallback(TLLIB_SYMBOLOGYFEATURE* feature, intptr_t ktsId)
{
    // ktsId is the address of a 32-bit ID and not the ID itself. A match is answered with
    // TLLIB_ERROR so that linkChainCallback can use the table walk as a search.
    if (!feature || !ktsId || !isCellOrLinear(feature))
        return 0;
    return featureKtsId(feature) == *reinterpret_cast<const int32_t*>(ktsId) ? TLLIB_ERROR : 0;
}

int fileKTSControl_linkChainCallback(TLLIB_SYMBOLOGYFEATURE* feature, va_list args)
{
    // The arguments must be read in the order and with the types that
    // fileKTSControl_importControlFile passes: root, pairs, count.
    TLLIB_SYMBOLOGYFEATURE* first = va_arg(args, TLLIB_SYMBOLOGYFEATURE*);
    const KTS_CHAIN_PAIR* pairs = va_arg(args, const KTS_CHAIN_PAIR*);
    int count = va_arg(args, int);
    if (!isCellOrLinear(feature))
        return 0;
    // The feature that the chain goes on to: the one whose KTS ID is the
    // next KTS ID of this feature's pair.
    TLLIB_SYMBOLOGYFEATURE* target = nullptr;
    int ktsId = featureKtsId(feature);
    if (ktsId >= 0)
        for (int i = 0; i < count; ++i)
            if (pairs[i].ktsId == ktsId) {
                // The first pair with this ID decides, and later lines repeating the ID are not
                // looked at. With pairs {10, 20} and {20, 0}, feature 10 gets the feature with ID
                // 20 as its target, and feature 20 gets none.
                if (pairs[i].ktsId >= 1 && pairs[i].nextKtsId >= 1) {
                    // A local copy, because the callback reads the ID through this address during
                    // the walk.
                    int32_t next = pairs[i].nextKtsId;
                    target = featureTable_modifyFeatureList(first, fileKTSControl_matchKTSIdCallback,
                                                            reinterpret_cast<intptr_t>(&next));
                }
                break;
            }
    TLLIB_SYMBOLOGYFEATURE* s = feature->next;
    if (!s)
        return 0;
    const char* name = feature->settings.name;
    TLLIB_SYMBOLOGYFEATURE* s2 = s->next;
    // Ends up as the last companion found, the place from which the chain goes on to the target.
    TLLIB_SYMBOLOGYFEATURE* q = nullptr;
    // "Pole" followed by "Pole Text" takes the next entry. The second case serves a chain feature:
    // "CAP ENDS Chain" is followed by "CAP ENDS" and then its text, so its name begins with the
    // next entry's name and the text is one further on.
    if (isText(s) && beginsNoCase(s->settings.name, name))
        q = s;
    else if (isText(s2) && beginsNoCase(name, s->settings.name))
        q = s2;
    if (q)
        chainTo(feature, q);
    // Covers arms that directly follow the feature. It comes after the text case and overrides its
    // link.
    if (s->settings.featureType == FEATURE_TYPE_LINEAR && beginsNoCase(s->settings.name, name)) {
        chainTo(feature, s);
        q = s;
    }
    // Links two texts in a row that both carry the feature's name. Land text is left out, so the
    // chain does not run from the text on to it.
    if (isText(s) && isText(s2) && beginsNoCase(s->settings.name, name) && beginsNoCase(s2->settings.name, name) &&
        !endsWith(s2->settings.name, " Land Text")) {
        chainTo(s, s2);
        q = s2;
    }
    if (q && target)
        chainTo(q, target);
    return 0;
}

// ==== the import ===============================================================================

int fileKTSControl_importControlFile(DICTIONARY_SETTINGS* settings, const TChar* path, int mode,
                                     bool matchCellAngleZero, bool matchTextAngleZero, bool matchCellDefinition)
{
    (void)settings;
    int selectedId = featureListBox_getSelectedId(fteDialog_getListBoxP(), nullptr, nullptr, nullptr);
    // Without a selection the import goes in at ID 0.
    if (selectedId < 0)
        selectedId = 0;
    // The file is read into a temporary tree first, so the loaded table receives the features in
    // one paste. TreePtr frees the tree, also when the file cannot be opened.
    TreePtr tree(path ? featureTable_createList(path) : nullptr);
    TLTextFile file{};
    if (tree && tlTextFile_open(&file, path, TLTEXTFILE_OPEN_READ) == TLLIB_SUCCESS) {
        TLLIB_SYMBOLOGYFEATURE* selected = feature_getById(gSettings.featureTableRoot, selectedId);
        featureTable_setModifiedByFeature(gSettings.featureTableInfoList, selected, true);
        // addEntry passes its anchor by ID, so the root needs one before the first line is read.
        featureTable_addListIds(tree.get());
        ImportOptions options{mode, matchCellAngleZero, matchTextAngleZero, matchCellDefinition};
        std::vector<KTS_CHAIN_PAIR> pairs = readControlFile(file, tree.get(), options);
        tlTextFile_close(&file);
        TLLIB_SYMBOLOGYFEATURE* chain = tree->firstChild;
        if (chain && gSettings.featureTableRoot) {
            // The entries pass to the loaded table, so they are cut off from the temporary root;
            // otherwise tree.reset() would free them too. Their parent pointers would be left
            // pointing at that freed root, hence the clearing.
            tree->firstChild = nullptr;
            for (TLLIB_SYMBOLOGYFEATURE* entry = chain; entry; entry = entry->next)
                entry->parent = nullptr;
            feature_pasteChainById(gSettings.featureTableRoot, chain, selectedId, 12, true);
        }
        // Runs after the paste, since the links store full path names and the entries have their
        // final place only then. The walk covers the whole loaded table, so an ID can also lead to
        // a feature that was there before.
        if (!pairs.empty() && gSettings.featureTableRoot)
            featureTable_modifyFeatureListV(fileKTSControl_linkChainCallback, gSettings.featureTableRoot,
                                            gSettings.featureTableRoot, pairs.data(), static_cast<int>(pairs.size()));
    }
    tree.reset();
    featureTable_initialise();
    return TLLIB_ERROR;
}

int fileKTSControl_importKeyin(int mode)
{
    if (!loginDialog_loggedIn() || !tools_allowFeatureEdit())
        return TLLIB_ERROR;
    FileOpenParams params;
    // Fields not set below must be zero for the file dialog.
    std::memset(&params, 0, sizeof params);
    params.openMode = FILEOPEN_MODE_OPEN;
    (void)tlConv_copyN(params.defaultFilter, MAXFILELENGTH, u"*.ctl");
    (void)tlConv_copyN(params.filterList, FILEOPEN_FILTERLIST_LENGTH, u"*.ctl,KTS Control File [*.ctl]");
    (void)tlConv_copyN(params.title, FILEOPEN_TITLE_LENGTH, u"Import Dunmarra Grid KTS Control File");
    TChar path[TLDIALOG_PATH_LENGTH] = {0};
    int status = tlDialog_requestSingleFileExt(path, &params);
    // No file was chosen or the dialog failed: the lists are brought up to date and its status is
    // handed back, before any setting changes.
    if (status != 0) {
        conformDialog_updateDialog();
        featureTable_initialise();
        return status;
    }
    // The settings keep 255 units of the path: a longer one is cut at a whole character.
    (void)tlConv_copyN(gSettings.sLastImportFile, 256, path);
    // All three options start switched off, and the dialog writes the user's choice into them.
    // Leaving it by anything but OK imports nothing, though the path is already remembered.
    int cellAngleZero = 0, textAngleZero = 0, cellDefinition = 0;
    if (tlDialogMsgBox_toggleOKCancel(&cellAngleZero, &textAngleZero, &cellDefinition, nullptr, u"Import KTS File",
                                      u"Set the options for each feature imported from the Control File.",
                                      u"Match on Cell angle zero", u"Match on Text angle zero",
                                      u"Match on Cell definition", nullptr, 0) != ACTIONBUTTON_OK) {
        dialog_refreshAllFeatureListBoxes();
        return TLLIB_ERROR;
    }
    conform_initialise(nullptr);
    // Fetched before the import, so the modified mark goes to the table that was selected when the
    // command was given; without a selection the first entry is used.
    TLLIB_SYMBOLOGYFEATURE* selected = featureListBox_getSelectedFeature(fteDialog_getListBoxP(), 0);
    fileKTSControl_importControlFile(nullptr, path, mode, cellAngleZero != 0, textAngleZero != 0, cellDefinition != 0);
    featureTable_setModifiedByFeature(
        gSettings.featureTableInfoList,
        selected ? selected : (gSettings.featureTableRoot ? gSettings.featureTableRoot->firstChild : nullptr), true);
    dialog_refreshAllFeatureListBoxes();
    return status;
}

// The four key-ins differ only in the mode they pass on. Their argument is not used, so the file
// is asked for each time.
int fileKTSControl_importLongKeyin(const TChar*) { return fileKTSControl_importKeyin(KTS_IMPORT_LONG); }

int fileKTSControl_importShortKeyin(const TChar*) { return fileKTSControl_importKeyin(KTS_IMPORT_SHORT); }

int fileKTSControl_importShortAltKeyin(const TChar*) { return fileKTSControl_importKeyin(KTS_IMPORT_SHORT_ALT); }

int fileKTSControl_importCellWithTypeKeyin(const TChar*)
{
    return fileKTSControl_importKeyin(KTS_IMPORT_CELL_WITH_TYPE);
}
