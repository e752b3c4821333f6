// fileCSV: the CSV and fixed-width export of feature tables.
//
// Cells are written as literal text (never as a format). In separated files
// a cell is enclosed in the quote, inner quotes doubled, when forced or when
// it holds the separator or the quote; fixed-width files enclose nothing.
#include "fileCSV.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>

#include "comSymbMatchTypes.h"
#include "dialog.h"
#include "dialogIds.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureTable.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlColor.h"
#include "mdlFileDialog.h"
#include "mdlLevelAccess.h"
#include "msDialog.h"
#include "tagValuesText.h"
#include "tlColour.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlLevel.h"
#include "tlMisc.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlText.h"
#include "tools.h"

namespace {
using U16 = std::u16string;
using Settings = TLLIB_SYMBOLOGYDIALOG;
using Symbology = ELEMENT_SYMBOLOGY;

// Characters kept from a name and, below it, from the key-in text. Both cuts are made before
// quoting, so the finished cell can be longer by its enclosing quotes and the doubled inner ones.
constexpr int NAME_LIMIT = 1023;
constexpr int KEYIN_LIMIT = 511;
constexpr int LOGGED_OPEN_TRIES = 3;

// The argument must be a char array, not a pointer: sizeof gives the number of bytes to read, and
// for a pointer it would give the pointer's own size. This is why valueRange takes rangeSize
// beside its range pointer.
#define W(field) tlConv_fromNarrowField(field, sizeof(field))

// ---- how a row is written --------------------------------------------------------------------
struct Row
{
    // The references and colourTable are borrowed from the caller, so a Row must not outlive the
    // call that builds it. fileCSV_writeFeatureRow fills the members by position in a braced list,
    // so their order up to colourTable must match that list.
    const TLLIB_SYMBOLOGYFEATURE& feature;
    const Settings& s;
    const Symbology& y;
    U16 separator;  // empty: fixed width
    U16 quote;
    const EXPORT_DIALOG_SETTINGS& options;
    const uint8_t* colourTable;
    // Indexed by code - 35. It has to be complete before the first cell is built, because a value
    // cell leaves its range out when the range has a column of its own.
    bool rangeColumn[7] = {};  // codes 35-41 present
    // The level of the feature in the active model (by-level values).
    bool byLevel = false;
    // levelId and levelModel are filled by the level lookup in fileCSV_writeFeatureRow and are
    // passed to the text functions together with byLevel, which stays false when the lookup fails.
    UInt32 levelId = 0;
    DgnModelRef* levelModel = nullptr;

    bool fixedWidth() const { return separator.empty(); }

    // A cell enclosed when forced or when it holds the separator or the
    // quote; fixed-width cells never are.
    U16 quoted(const U16& value, bool force = false) const
    {
        // An empty separator marks fixed width, so the formatter is skipped and even a forced cell
        // stays bare. Column widths then do the separating.
        if (fixedWidth())
            return value;
        // The formatter allocates the cell through this pointer, so the text is copied into out
        // before the buffer is freed. A pointer left null gives an empty cell.
        TChar* cell = nullptr;
        tlStringToken_formatCSVExt(&cell, value.c_str(), separator.c_str(), quote.c_str(), quote.c_str(), force);
        U16 out = cell ? U16(cell) : U16();
        tlStringDynamic_free(&cell);
        return out;
    }
    // value [range] as one cell (quoted as needed unless plain, for the
    // compound cells that quote the whole afterwards).
    U16 valueRange(const U16& value, const char* range, size_t rangeSize, bool withRange, bool plain = false) const
    {
        // The writer needs the limit plus a terminator, 257 units. The buffer has 2 * 256 + 8 =
        // 520.
        TChar out[2 * FILECSV_VALUE_RANGE_LIMIT + 8] = {};
        // With plain the empty separator is passed, which makes the writer leave the cell bare. A
        // compound cell such as "w x h" can then be quoted once as a whole, without quotes inside
        // its parts.
        fileCSV_writeValueAndRangeString(out, value.c_str(), tlConv_fromNarrowField(range, rangeSize).c_str(),
                                         withRange, plain ? u"" : separator.c_str(), quote.c_str(),
                                         FILECSV_VALUE_RANGE_LIMIT);
        return out;
    }
    // Valid for codes 35 to 41 only, since the code is turned into an index of the seven-entry
    // array without a check.
    bool hasRangeColumn(int rangeCode) const { return rangeColumn[rangeCode - 35]; }

    U16 colourText(UInt32 colour) const
    {
        TChar text[64] = {};
        // colourRgb belongs to the line colour. The fill colour also comes through here, and it
        // gets the RGB value only when its number equals the line colour's; otherwise null is
        // passed.
        tlSymb_getColourAsStringExt(text, colour, colour == y.colour ? y.colourRgb : nullptr, byLevel, levelModel,
                                    levelId);
        return text;
    }
    U16 weightText() const
    {
        TChar text[64] = {};
        tlSymb_getWeightAsStringExt(text, y.weight, byLevel, levelModel, levelId);
        return text;
    }
    U16 styleText() const
    {
        TChar text[128] = {};
        tlSymb_getStyleAsStringExt(text, W(y.lineStyle).c_str(), byLevel, levelModel, levelId);
        return text;
    }

    U16 cell(int code) const;
    U16 symbologyCell(int code) const;
    U16 placementCell(int code) const;
    U16 recordCell(int code) const;
    U16 rangeCell(int code) const;
    U16 textScaleCell() const;
    U16 cellScaleCell() const;
    U16 rgbCell() const;
    U16 keyinCell() const;
    U16 nameCell() const;
};

// Joins width and height into one cell according to the two toggles. With width 2.5, height 3 and
// no ranges, both toggles give "2.500000 x 3.000000", width alone gives "w = 2.500000", and
// neither gives an empty cell. The parts are built plain and the joined text is quoted at the end.
U16 Row::textScaleCell() const
{
    bool w = s.textWidthToggle, h = s.textHeightToggle;
    U16 width = valueRange(tlStringDynamic_format(u"%lf", y.textWidth), s.textWidthRange, sizeof(s.textWidthRange),
                           options.iRanges && s.textWidthRangeToggle, true);
    U16 height = valueRange(tlStringDynamic_format(u"%lf", y.textHeight), s.textHeightRange, sizeof(s.textHeightRange),
                            options.iRanges && s.textHeightRangeToggle, true);
    if (w && h)
        return quoted(width + u" x " + height);
    if (w)
        return quoted(u"w = " + width);
    if (h)
        return quoted(u"h = " + height);
    return U16();
}

U16 Row::cellScaleCell() const
{
    // The three axes are put into arrays so that one loop can serve them. The ranges become plain
    // pointers here, so their size has to be given as a number in the loop.
    const int32_t toggles[3] = {s.cellScaleXToggle, s.cellScaleYToggle, s.cellScaleZToggle};
    const char* ranges[3] = {s.cellScaleXRange, s.cellScaleYRange, s.cellScaleZRange};
    U16 axes[3];
    for (int i = 0; i < 3; ++i)
        axes[i] =
            valueRange(tlStringDynamic_format(u"%lf", y.cellScale[i]), ranges[i], 256, options.iRanges != 0, true);
    // The short form needs all three axes, because a reader can tell them apart only by position.
    // With fewer, the axis is named: X and Z switched on with scales 1 and 2 give "X=1.000000
    // Z=2.000000 ", including the closing blank.
    if (toggles[0] && toggles[1] && toggles[2])
        return quoted(axes[0] + u" x " + axes[1] + u" x " + axes[2]);
    static const TChar* const kAxisNames[3] = {u"X=", u"Y=", u"Z="};
    U16 text;
    for (int i = 0; i < 3; ++i)
        if (toggles[i])
            text += kAxisNames[i] + axes[i] + u" ";
    return quoted(text);
}

// Gives the line colour as six hex digits, red first: red 255, green 128, blue 0 becomes "FF8000".
// A by-level colour is first resolved through the feature's level. Without a colour table the cell
// is empty, even for colours that would not be looked up in it.
U16 Row::rgbCell() const
{
    if (!s.colourToggle || !colourTable)
        return U16();
    DgnModelRef* model = tlDgnFile_getActiveModel();
    UInt32 colour = y.colour;
    if (colour == TLSYMB_BYLEVEL) {
        UInt32 id = 0;
        DgnModelRef* owner = nullptr;
        UInt32 levelColour = 0;
        // The lookup also returns the model that owns the level, and the symbology is read from
        // that model rather than from the active one. If either call fails, colour remains
        // by-level and the next test leaves the cell empty.
        if (tlLevel_getIdFromNameExt(&id, W(y.levelName).c_str(), model, &owner, true, true) == TLLIB_SUCCESS &&
            mdlLevel_getSymbology(&levelColour, nullptr, nullptr, owner, id) == SUCCESS)
            colour = levelColour;
    }
    // This must come before the test for values above 255, so that the two special values are
    // never converted as if they were real colours. It also catches a level whose own colour is
    // one of them.
    if (colour == TLSYMB_BYCELL || colour == TLSYMB_BYLEVEL)
        return U16();
    // Numbers up to 255 are entries of the 768-byte table, three bytes for each of 256 colours.
    // Larger ones do not fit the table and are converted from the raw value with the active model.
    if (colour > 255) {
        RgbColorDef rgb{};
        if (tlColour_rgbColourFromRaw(&rgb, colour, model) != TLLIB_SUCCESS)
            return U16();
        return tlStringDynamic_format(u"%02X%02X%02X", int(rgb.red), int(rgb.green), int(rgb.blue));
    }
    const uint8_t* entry = tlColour_tableEntry(colourTable, colour);
    return tlStringDynamic_format(u"%02X%02X%02X", int(entry[0]), int(entry[1]), int(entry[2]));
}

// Whole key-ins only: the text up to the last ";" within the limit, line
// ends removed.
U16 Row::keyinCell() const
{
    // The search starts at index 510, so a ";" found there gives at most 511 characters with the
    // ";" itself kept. A longer text without a ";" in that stretch becomes empty, because a key-in
    // cut in the middle would be a different command. Line ends are removed after the cut, as they
    // would break the row.
    U16 text = W(s.keyin);
    if (text.size() > size_t(KEYIN_LIMIT)) {
        size_t end = text.rfind(u';', KEYIN_LIMIT - 1);
        text = end == U16::npos ? U16() : text.substr(0, end + 1);
    }
    text.erase(std::remove_if(text.begin(), text.end(), [](TChar c) { return c == u'\r' || c == u'\n'; }), text.end());
    return quoted(text, true);
}

// Writes either the full path name, with the table name in front when iTableName is set, or the
// feature's own name. The cut comes before quoting, so it cannot split a doubled quote or lose the
// closing one.
U16 Row::nameCell() const
{
    U16 name;
    if (options.iFullNames) {
        TChar* full = nullptr;
        feature_buildFullPathNameExt(&full, &feature, options.iTableName != 0, true);
        name = full ? U16(full) : U16();
        tlStringDynamic_free(&full);
    } else
        name = W(s.name);
    name = tlConv_cutAt(name, size_t(NAME_LIMIT));
    return quoted(name, true);
}

// Splits the field codes into four blocks without gaps from 2 to 42. A new code needs a case in
// its block's method and must lie inside the bounds tested here, or its column stays empty.
U16 Row::cell(int code) const
{
    if (code >= 2 && code <= 12)
        return symbologyCell(code);
    if (code >= 13 && code <= 22)
        return placementCell(code);
    if (code >= 23 && code <= 34)
        return recordCell(code);
    if (code >= 35 && code <= FILECSV_FIELD_LAST)
        return rangeCell(code);
    return U16();  // 0, 1 and codes above 42: an empty cell
}

// Codes 2 to 12: names and the symbology with its ranges.
U16 Row::symbologyCell(int code) const
{
    // A switched-off attribute gives an empty cell, which keeps the columns aligned. For the
    // level, colour, weight, line style and font, the range joins the value only if it has no
    // column of its own. Level "Roads" with range "1-5" gives "Roads [1-5]"; when code 35 is also
    // exported, this cell is "Roads" and the other holds "1-5".
    bool ranges = options.iRanges != 0;
    switch (code) {
    case 2: return nameCell();
    case 3: return quoted(W(s.description), true);
    case 4:
        return s.levelToggle ? valueRange(W(y.levelName), s.levelRange, sizeof(s.levelRange),
                                          ranges && !hasRangeColumn(35) && s.levelRangeToggle)
                             : U16();
    case 5:
        return s.colourToggle ? valueRange(colourText(y.colour), s.colourRange, sizeof(s.colourRange),
                                           ranges && !hasRangeColumn(36) && s.colourRangeToggle)
                              : U16();
    case 6:
        return s.weightToggle ? valueRange(weightText(), s.weightRange, sizeof(s.weightRange),
                                           ranges && !hasRangeColumn(37) && s.weightRangeToggle)
                              : U16();
    case 7:
        return s.lineStyleToggle ? valueRange(styleText(), s.lineStyleRange, sizeof(s.lineStyleRange),
                                              ranges && !hasRangeColumn(38) && s.lineStyleRangeToggle)
                                 : U16();
    case 8:
        return s.textStyleToggle ? valueRange(W(y.textStyle), s.textStyleRange, sizeof(s.textStyleRange),
                                              !hasRangeColumn(39) && s.textStyleRangeToggle)
                                 : U16();
    case 9: return textScaleCell();
    case 10:
        return s.textWidthToggle ? valueRange(tlStringDynamic_format(u"%lf", y.textWidth), s.textWidthRange,
                                              sizeof(s.textWidthRange), ranges && s.textWidthRangeToggle)
                                 : U16();
    case 11:
        return s.textHeightToggle ? valueRange(tlStringDynamic_format(u"%lf", y.textHeight), s.textHeightRange,
                                               sizeof(s.textHeightRange), ranges && s.textHeightRangeToggle)
                                  : U16();
    case 12:
        return s.fontToggle ? valueRange(W(y.fontName), s.fontRange, sizeof(s.fontRange),
                                         ranges && !hasRangeColumn(41) && s.fontRangeToggle)
                            : U16();
    default: return U16();
    }
}

// Codes 13 to 22: text, cell and element-type cells.
U16 Row::placementCell(int code) const
{
    bool group = (feature.flags & FEATURE_FLAG_GROUP) != 0;
    switch (code) {
    case 13: {
        if (!s.textJustificationToggle)
            return U16();
        TChar name[64] = {};
        tlText_setStringByJust(name, y.textJustification);
        return quoted(name);
    }
    case 14: return s.lineSpacingToggle ? tlStringDynamic_format(u"%lf", y.lineSpacing) : U16();
    case 15:
        // The cell name and the pattern cell share one column, and the cell name wins when both
        // are switched on.
        if (s.cellNameToggle)
            return quoted(W(y.cellName), true);
        return s.patternCellToggle ? quoted(W(y.patternCell), true) : U16();
    case 16: return s.cellScaleXToggle || s.cellScaleYToggle || s.cellScaleZToggle ? cellScaleCell() : U16();
    case 17: return s.cellLibraryToggle ? quoted(W(y.cellLibrary), true) : U16();
    // A group row leaves the type empty, so a 0 or other number in this column comes from a
    // feature that is not a group.
    case 18: return group ? U16() : tlStringDynamic_format(u"%d", s.featureType);
    case 19: return s.graphicGroupToggle ? tlStringDynamic_format(u"%d", y.graphicGroup) : U16();
    case 20:
        return s.dimStyleToggle ? valueRange(W(y.dimStyle), s.dimStyleRange, sizeof(s.dimStyleRange),
                                             !hasRangeColumn(40) && s.dimStyleRangeToggle)
                                : U16();
    case 21: return s.fillColourToggle ? quoted(colourText(y.fillColour)) : U16();
    case 22: {
        // Plain element features leave the cell empty and separators write "-". The remaining
        // types write the element type number, followed by the match types in brackets when that
        // list is not empty.
        if (s.featureType == FEATURE_TYPE_ELEMENT)
            return U16();
        if (s.featureType == FEATURE_TYPE_SEPARATOR)
            return u"-";
        TChar types[512] = {};
        comSymb_buildMatchTypesString(types, &s);
        U16 list(types);
        TChar out[2 * FILECSV_VALUE_RANGE_LIMIT + 8] = {};
        fileCSV_writeValueAndRangeString(out, tlStringDynamic_format(u"%d", int(y.elmType)).c_str(), list.c_str(),
                                         !list.empty(), separator.c_str(), quote.c_str(), FILECSV_VALUE_RANGE_LIMIT);
        return out;
    }
    default: return U16();
    }
}

// Codes 23 to 34: the record, key-ins, tags, RGB and cascade cells.
U16 Row::recordCell(int code) const
{
    switch (code) {
    // The flags go out as one decimal number, all bits together, not as separate switches.
    case 23: return tlStringDynamic_format(u"%d", int(feature.flags));
    case 24: return tlStringDynamic_format(u"%d", feature.id);
    case 25: return tlStringDynamic_format(u"%d", feature.parentId);
    // The feature's own id comes first, then its parent's: feature 7 in group 3 gives "7-3".
    case 26: return tlStringDynamic_format(u"%d-%d", feature.id, feature.parentId);
    case 27: return keyinCell();
    case 28: return s.tagSetsToggle ? quoted(W(y.tagSets)) : U16();
    case 29: return s.tagDefinitionsToggle ? quoted(W(y.tagDefinitions)) : U16();
    case 30: return s.tagValuesToggle ? quoted(W(y.tagValues)) : U16();
    case 31: {
        if (!s.tagCountToggle)
            return U16();
        TChar text[64] = {};
        tagValues_formatComparison(text, y.tagCountOperator, y.tagCount);
        return quoted(text);
    }
    case 32: return s.tagSymbologyToggle ? quoted(W(y.tagFeature)) : U16();
    case 33: return rgbCell();
    case 34: {
        // The buffer must start empty, because fileCSV_buildCascadeCode appends to the text it
        // finds there.
        TChar code34[FILECSV_CASCADE_SIZE] = {};
        fileCSV_buildCascadeCode(code34, &feature);
        return code34;
    }
    default: return U16();
    }
}

// Codes 35 to 42: the range columns and the line-style scale.
U16 Row::rangeCell(int code) const
{
    // A range column is filled only when the attribute, its range and the export's range switch
    // are all on. Code 42 is no range and depends on its own toggle alone.
    bool ranges = options.iRanges != 0;
    switch (code) {
    case 35: return s.levelToggle && ranges && s.levelRangeToggle ? quoted(W(s.levelRange)) : U16();
    case 36: return s.colourToggle && ranges && s.colourRangeToggle ? quoted(W(s.colourRange)) : U16();
    case 37: return s.weightToggle && ranges && s.weightRangeToggle ? quoted(W(s.weightRange)) : U16();
    case 38: return s.lineStyleToggle && ranges && s.lineStyleRangeToggle ? quoted(W(s.lineStyleRange)) : U16();
    case 39: return s.textStyleToggle && ranges && s.textStyleRangeToggle ? quoted(W(s.textStyleRange)) : U16();
    case 40: return s.dimStyleToggle && ranges && s.dimStyleRangeToggle ? quoted(W(s.dimStyleRange)) : U16();
    case 41: return s.fontToggle && ranges && s.fontRangeToggle ? quoted(W(s.fontRange)) : U16();
    case 42: return s.lineStyleScaleToggle ? tlStringDynamic_format(u"%lf", y.lineStyleScale) : U16();
    default: return U16();
    }
}

// A fixed-width field: cut to the width less one so that a blank ends it,
// padded to the width. Columns narrower than 2 are only padded.
U16 fixedField(const U16& text, int width)
{
    // With width 10, a text of 12 characters is cut to 9 and gets one blank, and a text of 4 gets
    // six. With width 0, which callers pass when there are no widths, the text stays whole and
    // unpadded.
    U16 out = text;
    if (width >= 2 && out.size() > size_t(width - 1))
        out.resize(size_t(width - 1));
    if (out.size() < size_t(std::max(width, 0)))
        out.append(size_t(width) - out.size(), u' ');
    return out;
}

// Decides about the entry's own row only. Leaving out a group says nothing about its children,
// which are tested by their own flags when the walk reaches them.
bool skipped(const TLLIB_SYMBOLOGYFEATURE& feature, const EXPORT_DIALOG_SETTINGS& options)
{
    if ((feature.flags & FEATURE_FLAG_GROUP) && !options.iGroups)
        return true;
    if ((feature.flags & FEATURE_FLAG_HIDDEN_ALT) && !options.iHiddenInDraft)
        return true;
    return (feature.flags & FEATURE_FLAG_HIDDEN_BY_USER) && !options.iHiddenInAll;
}

bool putLine(TLTextFile* file, const U16& line)
{
    // The line is passed as an argument to "%s", so a percent sign in a name or description is
    // written as it stands.
    return tlTextFile_putStringExtV(file, u"%s", 0, line.c_str()) == TLLIB_SUCCESS;
}

bool messagesShown() { return !gSettings.iNonGraphical && gSettings.bGraphicsMode == 1; }

// Opens the output file; a failure asks whether to try again (OK retries).
bool openOutput(TLTextFile* file, const TChar* path)
{
    // When messages are shown, the loop runs for as long as the user answers OK. Otherwise the
    // third failed open ends it; without that bound a file that stays locked would hold the export
    // forever.
    for (int tries = 1;; ++tries) {
        if (tlTextFile_open(file, path, TLTEXTFILE_OPEN_WRITE) == TLLIB_SUCCESS)
            return true;
        int answer = errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Critical, 1,
                                          u"ERROR: Couldn't open file for output:\n\n '%s'\n\nThe file may currently "
                                          u"be in use by another application or user.\n\nRetry?",
                                          path);
        // A logged question answers OK by itself: the tries are bounded.
        if (answer != ACTIONBUTTON_OK || (!messagesShown() && tries >= LOGGED_OPEN_TRIES))
            return false;
    }
}

void writeHeader(TLTextFile* file, const U16& separator, const U16& quote, const int32_t* codes, const int32_t* widths,
                 int count)
{
    bool fixedWidth = separator.empty();
    U16 line;
    for (int i = 0; i < count; ++i) {
        TChar name[FILECSV_FIELD_NAME_SIZE] = {};
        fileCSV_getFieldName(name, codes[i]);  // codes without a name: an empty cell
        if (fixedWidth) {
            line += fixedField(name, widths ? widths[i] : 0);
            continue;
        }
        TChar* cell = nullptr;
        tlStringToken_formatCSVExt(&cell, name, separator.c_str(), quote.c_str(), quote.c_str(), false);
        line += (cell ? U16(cell) : U16()) + separator;
        tlStringDynamic_free(&cell);
    }
    putLine(file, line);
}

// Switches iGroups on when a column describes the hierarchy.
void groupsForHierarchyColumns(EXPORT_DIALOG_SETTINGS& options, const int32_t* codes, int count)
{
    // Ids of parents and cascade codes refer to group rows, and these would point to nothing if
    // the groups were left out. The caller's options are changed in place, so the switch remains
    // on after the export.
    for (int i = 0; i < count; ++i)
        if (codes[i] == FILECSV_FIELD_PARENT_ID || codes[i] == FILECSV_FIELD_LIST_HIERARCHY ||
            codes[i] == FILECSV_FIELD_CASCADE)
            options.iGroups = 1;
}

bool chooseOutputFile(TChar* path)
{
    FileOpenParams params;
    // Clearing the structure first leaves the fields not set here at zero. The copy limits are one
    // less than the buffer sizes, which leaves room for the terminator.
    std::memset(&params, 0, sizeof params);
    params.openMode = FILEOPEN_MODE_CREATE;
    tlTChar_copyN(params.defaultName, u"*.csv", MAXFILELENGTH - 1);
    tlTChar_copyN(params.defaultFilter, u"*.csv", MAXFILELENGTH - 1);
    tlTChar_copyN(params.filterList, u"*.csv, Comma Separated Values [*.csv]", FILEOPEN_FILTERLIST_LENGTH - 1);
    tlTChar_copyN(params.title, u"Export ASCII-text / CSV file", FILEOPEN_TITLE_LENGTH - 1);
    // Emptied beforehand so that a dialog that reports success without giving a path still counts
    // as no file chosen.
    path[0] = 0;
    return tlDialog_requestSingleFileExt(path, &params) == TLLIB_SUCCESS && path[0];
}

bool runModal(int dialogId, bool mustBeOk)
{
    // lastAction receives the button that closed the dialog. With mustBeOk nothing but OK lets the
    // export go on; without it, every ending except Cancel does.
    int lastAction = 0;
    if (mdlDialog_openModal(&lastAction, nullptr, dialogId) != SUCCESS)
        return false;
    return mustBeOk ? lastAction == ACTIONBUTTON_OK : lastAction != ACTIONBUTTON_CANCEL;
}
}  // namespace

// Climbs from the entry to its table root and puts each id in front of the text so far: feature 7
// gives "7", its group 3 makes it "3.7", root 0 makes it "0.3.7". Out must hold a terminated text
// on entry; the copy is limited to the room left behind that text.
int fileCSV_buildCascadeCode(TChar* out, const TLLIB_SYMBOLOGYFEATURE* feature)
{
    if (!out || !feature)
        return TLLIB_ERROR;
    U16 code;
    for (const TLLIB_SYMBOLOGYFEATURE* e = feature; e; e = e->parent)
        code = tlStringDynamic_format((e->flags & FEATURE_FLAG_GROUP) ? u"%d." : u"%d", e->id) + code;
    size_t length = tlTChar_strlen(out);
    tlTChar_copyN(out + length, code.c_str(), int(FILECSV_CASCADE_SIZE - 1 - length));
    return TLLIB_SUCCESS;
}

int fileCSV_writeFeatureRow(const TLLIB_SYMBOLOGYFEATURE* feature, TLTextFile* file, const TChar* separator,
                            const TChar* quote, const int32_t* codes, const int32_t* widths, int count,
                            const EXPORT_DIALOG_SETTINGS* options, const uint8_t* colourTable)
{
    if (!feature || !file || !quote || !codes || !options)
        return TLLIB_ERROR;
    // A row left out counts as success, since an error here would be taken by the export as a row
    // that failed.
    if (skipped(*feature, *options))
        return TLLIB_SUCCESS;
    Row row{*feature, feature->settings, feature->settings.symbology, separator ? separator : u"", quote,
            *options, colourTable};
    // The columns are scanned before any cell is built, because a range column may stand to the
    // right of the value column whose text depends on it.
    for (int i = 0; i < count; ++i)
        if (codes[i] >= 35 && codes[i] <= 41)
            row.rangeColumn[codes[i] - 35] = true;
    // The level is looked up once for the whole row. If it is switched off or not found, byLevel
    // remains false for the colour, weight and line style texts.
    if (options->iByLevelValues && row.s.levelToggle)
        row.byLevel = tlLevel_getIdFromNameExt(&row.levelId, W(row.y.levelName).c_str(), tlDgnFile_getActiveModel(),
                                               &row.levelModel, true, true) == TLLIB_SUCCESS;
    U16 line;
    for (int i = 0; i < count; ++i) {
        U16 cell = row.cell(codes[i]);
        // In separated files the separator stands before every cell but the first, so three
        // columns give two separators, and an empty cell still keeps its place.
        if (row.fixedWidth())
            line += fixedField(cell, widths ? widths[i] : 0);
        else
            line += (i > 0 ? row.separator : U16()) + cell;
    }
    return putLine(file, line) ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int fileCSV_exportFeatureFunc(TLLIB_SYMBOLOGYFEATURE* feature, va_list arguments)
{
    // The walk hands over its extra arguments as a va_list, so the one read here must match the
    // pointer that fileCSV_exportFile passes to featureTable_modifyFeatureListV.
    const FILECSV_EXPORT_ARGS* a = va_arg(arguments, const FILECSV_EXPORT_ARGS*);
    if (!a || !a->file)
        return TLLIB_ERROR;
    return fileCSV_writeFeatureRow(feature, a->file, a->separator, a->quote, a->codes, a->widths, a->count, a->options,
                                   a->colourTable);
}

int fileCSV_exportFile(const TChar* path, TLLIB_SYMBOLOGYFEATURE* root, bool allTables, const char* separator,
                       const char* quote, const int32_t* codes, const int32_t* widths, int count, int header,
                       const EXPORT_DIALOG_SETTINGS* options)
{
    if (!path || !root || !separator || !quote || !codes || !options)
        return TLLIB_ERROR;
    TLTextFile file{};
    if (!openOutput(&file, path))
        return TLLIB_ERROR;
    U16 wideSeparator = tlConv_fromNarrow(separator), wideQuote = tlConv_fromNarrow(quote);
    if (!wideSeparator.empty())
        widths = nullptr;  // widths lay out fixed-width files only
    if (header)
        writeHeader(&file, wideSeparator, wideQuote, codes, widths, count);
    uint8_t colourTable[768] = {};
    // If the colour table cannot be read, rows get a null pointer and the RGB column stays empty,
    // while the rest of the export goes on.
    bool haveTable = mdlColor_getColorTable(colourTable, tlDgnFile_getActiveModel()) == SUCCESS;

    // Holds pointers into wideSeparator, wideQuote, colourTable and file, all local to this
    // function, so it is valid only until the walk returns.
    FILECSV_EXPORT_ARGS args{&file,
                             wideSeparator.c_str(),
                             wideQuote.c_str(),
                             codes,
                             widths,
                             count,
                             options,
                             haveTable ? colourTable : nullptr};
    // One table: the walk must not go on to the following table roots.
    TLLIB_SYMBOLOGYFEATURE* following = root->next;
    // The live feature table is changed for the duration of the walk. No return may be added
    // between here and the line that puts following back, or the other tables would be cut off
    // from the list.
    if (!allTables)
        root->next = nullptr;
    // Without iTableName the root's own row is left out by starting at its first child. A table
    // without children then gives no start, the walk is skipped, and the export still succeeds
    // with at most a header line.
    TLLIB_SYMBOLOGYFEATURE* start = options->iTableName ? root : root->firstChild;
    TLLIB_SYMBOLOGYFEATURE* failed =
        start ? featureTable_modifyFeatureListV(fileCSV_exportFeatureFunc, start, &args) : nullptr;
    root->next = following;
    // Closed before the result is tested, so a failed row does not leave the file open, and before
    // the file is handed to another program.
    tlTextFile_close(&file);
    if (failed)
        return TLLIB_ERROR;
    if (options->iOpenFile) {
        // The path is put in quotes so that blanks in it do not split it into several arguments.
        U16 quotedPath = u"\"" + U16(path) + u"\"";
        tlMisc_runProgram(quotedPath.c_str(), false, nullptr);
    }
    return TLLIB_SUCCESS;
}

int fileCSV_exportFeatureTables(const TChar* /*argument*/)
{
    // Checked before the first dialog appears, so a user who may not edit, or a read-only state,
    // ends the key-in without a question being asked.
    if (!loginDialog_loggedIn() || !tools_allowFeatureEdit() || dialog_checkIfReadOnly())
        return TLLIB_ERROR;
    TChar path[MAXFILELENGTH] = {};
    if (!chooseOutputFile(path))
        return TLLIB_ERROR;
    // The dialogs run one after the other, and ending either of them early returns before the
    // output file is opened, so an existing file is left as it was.
    if (!runModal(FILEHOOKS_COLUMNS_DIALOG, true) || !runModal(DIALOGID_EXPORT_OPTIONS, false))
        return TLLIB_ERROR;
    // The columns, widths and separator come from the import settings, which both directions
    // share; the export section holds only the switches. They are read after the dialogs have
    // closed, so changes made there take effect.
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    EXPORT_DIALOG_SETTINGS& options = gSettings.dialog.exportDialog;
    int columns = fileCSV_getNumColumns(csv.dNumColumns);
    groupsForHierarchyColumns(options, csv.iFieldTypesA, columns);
    char separator[256] = {};
    // Turns the setting into the real separator, for example "{Comma}" into ",". "{Fixed Width}"
    // becomes the empty text, which makes fileCSV_exportFile use the column widths.
    fileCSV_getSeparator(separator, csv.cSeparatorA);
    return fileCSV_exportFile(path, gSettings.featureTableRoot, true, separator, "\"", csv.iFieldTypesA,
                              csv.iColWidthsA, columns, 1, &options);
}
