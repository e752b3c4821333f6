// fileKTSControl (street lights): the decorative street-light files.
#include "fileKTSControlSL.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ActiveParams.h"
#include "commandNumbers.h"
#include "fileKTSControlCUID.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCell.h"
#include "mdlCommandQueue.h"
#include "mdlFileDialog.h"
#include "mdlModelRef.h"
#include "mdlRMatrix.h"
#include "msOutput.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlFile.h"
#include "tlLevel.h"
#include "tlParams.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "tlVec.h"

#include "tlTextFile.h"

namespace {

using U16 = std::u16string;

// Counts text units without the terminator in forEachLine, which adds one unit for it, while
// fileKTSControl_getDecSLDescription uses it as a whole path buffer, terminator included.
constexpr int LINE_LENGTH = 512;

// Keeps the loaded definitions alive between commands: pickFile empties them after a new pick and
// fileKTSControl_loadedDecSL hands them out by reference.
struct SLState
{
    KTS_DECSL_Defs loaded;
};
SLState& state()
{
    // Built on the first call, so it does not depend on the order in which static objects of other
    // source files are initialised.
    static SLState s;
    return s;
}

bool blank(TChar c) { return c == u' ' || c == u'\t'; }

// Narrows the range [b, e) from both ends, so blanks inside the text stay: " a b " gives "a b". A
// text of blanks alone ends with b equal to e and gives an empty string.
U16 trim(const U16& text)
{
    size_t b = 0, e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

// Folds the letters a to z alone, by the ASCII distance of 32 (97 becomes 65). Other letters stay
// as they are, so accented ones must match exactly.
TChar upper(TChar c) { return c >= u'a' && c <= u'z' ? TChar(c - 32) : c; }

// The length test comes first because the loop indexes text up to the prefix's length. An empty
// prefix matches every text.
bool beginsNoCase(const U16& text, const TChar* prefix)
{
    size_t n = std::char_traits<char16_t>::length(prefix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (upper(text[i]) != upper(prefix[i]))
            return false;
    return true;
}

// With equal lengths the prefix test covers the whole text.
bool equalNoCase(const U16& text, const TChar* other)
{
    return text.size() == std::char_traits<char16_t>::length(other) && beginsNoCase(text, other);
}

// Parsing stops at the first unit that does not fit: "12ab" gives 12, and an empty or non-numeric
// field gives 0. A field missing from a line therefore reads as 0, as it does in real below.
int number(const U16& text) { return static_cast<int>(std::strtol(tlConv_toNarrow(text).c_str(), nullptr, 10)); }
double real(const U16& text) { return std::strtod(tlConv_toNarrow(text).c_str(), nullptr); }

// The result has exactly count fields whatever the line holds, so callers may index it without a
// check. With a count of 3, "Red, 7" gives "Red", "7" and "", and a fourth value would be dropped.
std::vector<U16> split(const U16& text, size_t count)
{
    std::vector<U16> fields(count);
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t comma = text.find(u',', start);
        // The last field also ends at the next comma, if there is one, so surplus values never run
        // into it.
        fields[i] = trim(text.substr(start, comma == U16::npos ? U16::npos : comma - start));
        if (comma == U16::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

// Levels are looked up in the model active while the files are read. The status is not passed on:
// an id the lookup leaves alone stays 0, which fileKTSControl_createDecSLCell takes as "no level
// of its own".
uint32_t levelId(const U16& code)
{
    UInt32 id = 0;
    tlLevel_getIdFromCode(&id, mdlModelRef_getActive(), static_cast<UInt32>(number(code)), false, false);
    return id;
}

// Calls the reader for every reduced line that is no comment and no
// revision line; false when the file cannot be opened.
template <typename Reader>
bool forEachLine(const TChar* path, Reader read)
{
    TLTextFile file{};
    if (!path || tlTextFile_open(&file, path, TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS)
        return false;
    TChar line[LINE_LENGTH + 1];
    // Any status other than success ends the loop, so lines read up to then have already been
    // handed to the reader.
    while (tlTextFile_getTString(line, LINE_LENGTH + 1, &file, 0) == TLLIB_SUCCESS) {
        // The tests below see the reduced line, so their prefixes, and the keywords the readers
        // look for, must be written in reduced form.
        fileKTSControl_reduceLine(line);
        if (!line[0] || line[0] == u':' || beginsNoCase(line, u"REVISION ="))
            continue;
        read(U16(line));
    }
    tlTextFile_close(&file);
    return true;
}

// ---- the definition file ----------------------------------------------------------------

void readColour(KTS_DECSL_Defs& defs, const U16& line)
{
    std::vector<U16> f = split(line, 3);
    // The definitions' fields are of fixed size: a longer text is cut at its
    // last whole character.
    KTS_DECSL_Colours colour{};
    tlConv_copyN(colour.name, 64, f[0]);
    // The code is the key fileKTSControl_getColourByCode searches for, and the third field is the
    // colour value put on the cell. When two entries share a code, the lookup finds the earlier
    // one.
    colour.code = number(f[1]);
    colour.colour = number(f[2]);
    defs.colours.push_back(colour);
}

// Appends one part in file order. Its position in defs.cells is its identity, since combinations
// and the selection store that index, so reordering or removing entries would make them point at
// other parts.
void readPartCell(KTS_DECSL_Defs& defs, const U16& line)
{
    std::vector<U16> f = split(line, 9);
    KTS_DECSL_Cell cell{};
    // Fixed-size fields, cut at a whole character like the colours'.
    tlConv_copyN(cell.name, 128, f[0]);

    cell.colourCode = number(f[1]);
    tlConv_copyN(cell.label, 128, f[2]);
    tlConv_copyN(cell.textPrefix, 128, f[3]);
    tlConv_copyN(cell.cellFragment, 128, f[4]);
    tlConv_copyN(cell.rotation, 12, f[5]);
    // Field seven holds a level code, and the record keeps the id found for it. A 0 here lets the
    // cell standard's level take over when the light is built.
    cell.level = levelId(f[6]);
    cell.ktsId = number(f[7]);
    cell.reserved = number(f[8]);
    defs.cells.push_back(cell);
}

// Sends each line to the reader of the section it stands in. Lines before the first marker are
// ignored, and a marker may come again or in another order, since it merely switches the section.
void readDefinitionFile(KTS_DECSL_Defs& defs, const TChar* path)
{
    enum
    {
        NONE,
        COLOURS,
        CELLS
    } section = NONE;
    // The result is not used: a file that cannot be opened adds nothing, and
    // fileKTSControl_readURDSLDecFile judges by the filled lists instead.
    forEachLine(path, [&](const U16& line) {
        if (equalNoCase(line, u"START_COLOURS"))
            section = COLOURS;
        else if (equalNoCase(line, u"START_DM"))
            section = CELLS;
        else if (section == COLOURS)
            readColour(defs, line);
        else if (section == CELLS)
            readPartCell(defs, line);
    });
}

// ---- the validation file ------------------------------------------------------------------

// "key = value" settings separated by ",", each handed to the setter.
template <typename Setter>
void readSettings(const U16& text, Setter set)
{
    size_t start = 0;
    // After a trailing comma start equals the size. That position is still valid for substr and
    // gives an empty item, which has no "=" and is passed over.
    while (start <= text.size()) {
        size_t comma = text.find(u',', start);
        U16 item = text.substr(start, comma == U16::npos ? U16::npos : comma - start);
        // The first "=" divides the item, so a value may contain another one: "A=B=C" gives the
        // key "A" and the value "B=C".
        size_t equals = item.find(u'=');
        if (equals != U16::npos)
            set(trim(item.substr(0, equals)), trim(item.substr(equals + 1)));
        if (comma == U16::npos)
            break;
        start = comma + 1;
    }
}

// Keys are matched by their beginning, so a longer key such as "TXSIZES" also counts as TXSIZE.
// Unknown keys are ignored, a repeated key overwrites the earlier value, and the one size serves
// as both height and width.
void readTextStandard(KTS_DECSL_Defs& defs, const U16& settings)
{
    readSettings(settings, [&](const U16& key, const U16& value) {
        if (beginsNoCase(key, u"TXFONT"))
            defs.textFont = number(value);
        else if (beginsNoCase(key, u"TXSIZE"))
            defs.textHeight = defs.textWidth = real(value);
        else if (beginsNoCase(key, u"TXLV"))
            defs.textLevel = levelId(value);
        else if (beginsNoCase(key, u"TXCO"))
            defs.textColour = number(value);
        else if (beginsNoCase(key, u"TXWT"))
            defs.textWeight = number(value);
        else if (beginsNoCase(key, u"TXLC"))
            defs.textStyle = number(value);
        else if (beginsNoCase(key, u"TXANGLE"))
            defs.textAngle = real(value);
    });
}

// These values complete what the parts leave open: the level serves luminaires without one of
// their own, and weight and style go onto the built cell.
void readCellStandard(KTS_DECSL_Defs& defs, const U16& settings)
{
    readSettings(settings, [&](const U16& key, const U16& value) {
        if (beginsNoCase(key, u"LV"))
            defs.cellLevel = levelId(value);
        else if (beginsNoCase(key, u"WT"))
            defs.cellWeight = number(value);
        else if (beginsNoCase(key, u"LC"))
            defs.cellStyle = number(value);
    });
}

// Reads the file as a running context: each luminaire line is combined with the latest pole and
// bracket. One POLE line, one BRACKET line and two LUMINAIRE lines give two combinations, and a
// new POLE line keeps the bracket in force until the next BRACKET line.
void readValidationFile(KTS_DECSL_Defs& defs, const TChar* path)
{
    int pole = 0, bracket = 0;
    // Index 0 is a real part, so the starting values cannot show that a pole or bracket is still
    // to come. These flags do, and luminaires met before both are set are dropped.
    bool havePole = false, haveBracket = false;
    // Both spellings are accepted. They differ in length (11 and 10 units), so the text after the
    // prefix is cut by the matched one's own length.
    const TChar* const luminaires[] = {u"LUMINAIRE =", u"LUMINARE ="};
    // TEXT_STANDARD and CELL_STANDARD are 13 units long, so substr(14) skips the keyword and one
    // separator. The size test keeps substr from starting beyond the end of a bare keyword.
    forEachLine(path, [&](const U16& line) {
        if (beginsNoCase(line, u"TEXT_STANDARD"))
            readTextStandard(defs, line.size() > 14 ? line.substr(14) : U16());
        else if (beginsNoCase(line, u"CELL_STANDARD"))
            readCellStandard(defs, line.size() > 14 ? line.substr(14) : U16());
        else if (beginsNoCase(line, u"POLE =")) {
            pole = fileKTSControl_getCellIndexByName(&defs, trim(line.substr(6)).c_str());
            havePole = true;
        } else if (beginsNoCase(line, u"BRACKET =")) {
            U16 name = trim(line.substr(9));
            // NONE is caught before the lookup, which answers 0, the index of a real part, for a
            // name it does not find. The comparison is case-sensitive, unlike that of the
            // keywords.
            bracket = name == u"NONE" ? KTS_NO_BRACKET : fileKTSControl_getCellIndexByName(&defs, name.c_str());
            haveBracket = true;
        } else
            for (const TChar* prefix : luminaires) {
                if (!beginsNoCase(line, prefix))
                    continue;
                U16 rest = line.substr(std::char_traits<char16_t>::length(prefix));
                size_t comma = rest.find(u',');
                // Without a comma find gives npos, and substr then takes the whole rest as the
                // name.
                U16 name = trim(rest.substr(0, comma));
                int addId = 0;
                if (comma != U16::npos) {
                    // "LUMINAIRE = X, ADDID=42" gives the name "X" and an addId of 42. Any other
                    // text after the comma leaves addId at 0.
                    U16 extra = trim(rest.substr(comma + 1));
                    if (beginsNoCase(extra, u"ADDID="))
                        addId = number(trim(extra.substr(6)));
                }
                if (havePole && haveBracket)
                    defs.combinations.push_back(
                        {pole, bracket, fileKTSControl_getCellIndexByName(&defs, name.c_str()), addId});
                break;
            }
    });
}

// The file name of a path (folder left out).
U16 fileName(const TChar* path)
{
    TChar name[256] = {0}, extension[64] = {0};
    tlFile_parseName(path, nullptr, nullptr, name, extension);
    // Adds a dot only when the extension comes without one, so "ctl" and ".ctl" both end as
    // "name.ctl", and a file without an extension gets no dot.
    return U16(name) + (extension[0] && extension[0] != u'.' ? U16(u".") : U16()) + extension;
}

// The body of both picker key-ins: validation selects the title, the proposed file name and the
// settings field, while the steps are the same.
int pickFile(bool validation)
{
    if (loginDialog_loggedIn()) {
        FileOpenParams params;
        std::memset(&params, 0, sizeof params);
        params.openMode = FILEOPEN_MODE_OPEN;
        (void)tlConv_copyN(params.defaultFilter, MAXFILELENGTH, u"*.ctl");
        (void)tlConv_copyN(params.filterList, FILEOPEN_FILTERLIST_LENGTH, u"*.ctl,KTS Control File [*.ctl]");
        (void)tlConv_copyN(params.title, FILEOPEN_TITLE_LENGTH,
                           validation ? u"Import Dunmarra Grid Decorative Street Lights Validation Control File"
                                      : u"Import Dunmarra Grid Decorative Street Lights Definition Control File");
        TChar path[TLDIALOG_PATH_LENGTH] = {0};
        (void)tlConv_copyN(path, TLDIALOG_PATH_LENGTH, validation ? u"urd-sl-dec-valid.ctl" : u"urd-sl-dec.ctl");
        // On any other status the earlier pick and the loaded definitions stay as they are, and
        // the placement command is queued with them.
        if (tlDialog_requestSingleFileExt(path, &params) == 0) {
            char* kept =
                validation ? gSettings.dialog.draft.kts.cDecSLValidFileA : gSettings.dialog.draft.kts.cDecSLDefFileA;
            // The settings keep the path in 256 bytes: a longer one is cut at
            // its last whole character.
            std::memset(kept, 0, 256);
            tlConv_toNarrowN(kept, 256, path);
            // A new pick is read again by the next placement.
            fileKTSControl_freeURDSLDec(&state().loaded);
        }
    }
    tlDialog_syncToolSettings();
    mdlDialog_cmdNumberQueue(false, KTS_CMD_STREETLIGHT_PLACE, u"", 0);
    return TLLIB_SUCCESS;
}

}  // namespace

int fileKTSControl_readURDSLDecFile(KTS_DECSL_Defs* defs, const TChar* definitionPath, const TChar* validationPath)
{
    if (!defs || !definitionPath || !validationPath)
        return TLLIB_ERROR;
    readDefinitionFile(*defs, definitionPath);
    // Must follow the definition file: the names in this file are turned into indexes of
    // defs->cells while they are read, so the parts have to be there already.
    readValidationFile(*defs, validationPath);
    // Success is judged by content, not by whether the files opened. The record is not emptied
    // first, so entries left from an earlier read would count too; call
    // fileKTSControl_freeURDSLDec before reading again.
    return defs->colours.empty() || defs->cells.empty() || defs->combinations.empty() ? TLLIB_ERROR : TLLIB_SUCCESS;
}

// Pointers got from the lookup functions point into the record's lists and must not be used after
// this call.
void fileKTSControl_freeURDSLDec(KTS_DECSL_Defs* defs)
{
    if (defs)
        *defs = KTS_DECSL_Defs{};
}

const KTS_DECSL_Colours* fileKTSControl_getColourByCode(const KTS_DECSL_Defs* defs, int code)
{
    if (defs)
        for (const KTS_DECSL_Colours& c : defs->colours)
            if (c.code == code)
                return &c;
    return nullptr;
}

// All three indexes must match. Combinations hold the index of the first part with a name, so the
// index of a later colour variant finds nothing here. A pole without a bracket is found with
// KTS_NO_BRACKET.
const KTS_DECSL_PBL* fileKTSControl_getPBLFromIDs(const KTS_DECSL_Defs* defs, int pole, int bracket, int luminaire)
{
    if (defs)
        for (const KTS_DECSL_PBL& p : defs->combinations)
            if (p.pole == pole && p.bracket == bracket && p.luminaire == luminaire)
                return &p;
    return nullptr;
}

// Colour variants share a name, so the result stands for the whole group;
// fileKTSControl_getCellVariant then picks the variant of a colour. Names are compared with case.
int fileKTSControl_getCellIndexByName(const KTS_DECSL_Defs* defs, const TChar* name)
{
    if (!defs || !name)
        return 0;
    for (size_t i = 0; i < defs->cells.size(); ++i)
        if (U16(defs->cells[i].name) == name)
            return static_cast<int>(i);
    return 0;
}

// Compares names, not addresses, so any variant may be passed as the part, and the answer can be
// the part itself.
const KTS_DECSL_Cell* fileKTSControl_getCellVariant(const KTS_DECSL_Defs* defs, const KTS_DECSL_Cell* part,
                                                    int colourCode)
{
    if (!defs || !part)
        return nullptr;
    for (const KTS_DECSL_Cell& c : defs->cells)
        if (U16(c.name) == part->name && c.colourCode == colourCode)
            return &c;
    return nullptr;
}

int fileKTSControl_getDecSLPath(bool validation, TChar* path, int size)
{
    if (!path || size < 1)
        return TLLIB_ERROR;
    const char* picked =
        validation ? gSettings.dialog.draft.kts.cDecSLValidFileA : gSettings.dialog.draft.kts.cDecSLDefFileA;
    if (picked[0]) {
        // The caller's buffer: a path longer than it is reported, not cut.
        return tlConv_fromNarrowN(path, static_cast<size_t>(size), picked);
    }
    return tlConfig_getString(validation ? u"KTS_STREETLIGHTS_VALID_FILE" : u"KTS_STREETLIGHTS_DEF_FILE", path, size) ==
                   0
               ? TLLIB_SUCCESS
               : TLLIB_ERROR;
}

int fileKTSControl_getDecSLDescription(TChar** list)
{
    if (!list)
        return TLLIB_ERROR;
    for (bool validation : {false, true}) {
        TChar path[LINE_LENGTH] = {0}, revision[64] = {0}, date[32] = {0};
        // The path is asked for first because the revision is read from the file it names; a
        // failure of either ends the whole list.
        if (fileKTSControl_getDecSLPath(validation, path, LINE_LENGTH) != 0 ||
            fileKTSControl_getRevision(path, revision, date) != 0)
            return TLLIB_ERROR;
        // The texts go through "%s" so that a percent sign in a file name is not taken as a
        // format.
        tlStringDynamic_listAppendV(list, u"%s", fileName(path).c_str());
        tlStringDynamic_listAppendV(list, u"%s", revision);
        tlStringDynamic_listAppendV(list, u"%s", date);
    }
    return TLLIB_SUCCESS;
}

int cmd_ktsce_decstreetlight_importdefinitions(const TChar*) { return pickFile(false); }

int cmd_ktsce_decstreetlight_importvalidation(const TChar*) { return pickFile(true); }

KTS_DECSL_Defs& fileKTSControl_loadedDecSL() { return state().loaded; }

// ==== building the street-light cell ===========================================================

KTS_DECSL_Selection fileKTSControl_getSelection()
{
    const DRAFT_KTS_SETTINGS& k = gSettings.dialog.draft.kts;
    // The values are matched by position, so their order must follow the members of
    // KTS_DECSL_Selection; all are int, and a swap would compile unnoticed.
    return {k.iPoleId, k.iPoleColourId, k.iBracketId, k.iBracketColourId, k.iLuminaireId, k.iLuminaireColourId};
}

const KTS_DECSL_Cell* fileKTSControl_getPart(const KTS_DECSL_Defs* defs, int index)
{
    if (!defs || index < 0 || static_cast<size_t>(index) >= defs->cells.size())
        return nullptr;
    return &defs->cells[static_cast<size_t>(index)];
}

// True implies that the index is valid, which is why fileKTSControl_createDecSLCell may index
// defs->cells directly after this test.
bool fileKTSControl_bracketCounts(const KTS_DECSL_Defs* defs, int index)
{
    const KTS_DECSL_Cell* bracket = fileKTSControl_getPart(defs, index);
    return bracket && bracket->ktsId < KTS_BRACKET_WITHOUT_ID;
}

RotMatrix fileKTSControl_placementRotation(int view, double angle)
{
    RotMatrix v{};
    // A view that yields no rotation is treated as unrotated, which leaves the turn about Z alone.
    if (mdlRMatrix_fromView(&v, view) != SUCCESS)
        v = RotMatrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    const double c = std::cos(angle), s = std::sin(angle);
    const double z[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
    // Has to start at zero, since the loops below add the products up in place.
    RotMatrix out{};
    // The inverse of a rotation matrix is its transpose, hence the swapped indexes on v. With an
    // unrotated view and an angle of 90 degrees the rows become (0, -1, 0), (1, 0, 0), (0, 0, 1),
    // which turns the X axis onto Y.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                out.form3d[i][j] += v.form3d[k][i] * z[k][j];  // transpose of the view times Z
    return out;
}

namespace {

// Looks the parts up again by index, so an invalid selection gives null and a substitute text
// instead of a read outside the list.
void missingCellMessage(const U16& name, const KTS_DECSL_Defs* defs, const KTS_DECSL_Selection& sel)
{
    const KTS_DECSL_Cell* pole = fileKTSControl_getPart(defs, sel.pole);
    const KTS_DECSL_Cell* bracket = fileKTSControl_getPart(defs, sel.bracket);
    const KTS_DECSL_Cell* luminaire = fileKTSControl_getPart(defs, sel.luminaire);
    TChar brief[700] = {0};
    tlTChar_sprintf(brief, u"Cell '%s' could not be found.", name.c_str());
    TChar detail[1400] = {0};
    tlTChar_sprintf(detail,
                    u"A definition for cell named '%s' (Pole: '%s', Bracket: '%s', Luminaire: '%s') could not be found "
                    u"in any standard cell libraries. Ensure you are in the correct workset and the Dunmarra Grid cell "
                    u"libraries are up to date.",
                    name.c_str(), pole ? pole->name : u"", bracket ? bracket->name : u"(NO BRACKET)",
                    luminaire ? luminaire->name : u"");
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Error, brief, detail, OUTPUTMESSAGE_ALERT_None);
}

}  // namespace

int fileKTSControl_createDecSLCell(MSElementDescr** out, const KTS_DECSL_Defs* defs, const DPoint3d* first,
                                   const DPoint3d* second, int view, bool quiet, TChar* name)
{
    if (!out || !defs || !first)
        return TLLIB_ERROR;
    // fileKTSControl_placementRotation takes radians, so the active angle is converted from
    // degrees: 90 becomes about 1.5708. The angle stays 0 when there is no second point and the
    // active angle cannot be read.
    double angle = 0.0;
    if (second)
        angle = tlVec_angleOfLine(first, second);
    else if (tlParams_getActiveDouble(&angle, ACTIVEPARAM_ANGLE) == TLLIB_SUCCESS)
        angle = angle * M_PI / 180.0;
    RotMatrix rotation = fileKTSControl_placementRotation(view, angle);
    KTS_DECSL_Selection sel = fileKTSControl_getSelection();
    const KTS_DECSL_Cell* pole = fileKTSControl_getPart(defs, sel.pole);
    const KTS_DECSL_Cell* luminaire = fileKTSControl_getPart(defs, sel.luminaire);
    // A missing bracket is allowed, a missing pole or luminaire is not, since both always give a
    // part of the cell's name.
    if (!pole || !luminaire)
        return TLLIB_ERROR;
    // The order is fixed as pole, bracket, luminaire: the fragments "P", "B" and "L" give "PBL",
    // or "PL" when the bracket does not count.
    U16 cellName = U16(pole->cellFragment);
    if (fileKTSControl_bracketCounts(defs, sel.bracket))
        cellName += defs->cells[static_cast<size_t>(sel.bracket)].cellFragment;
    cellName += luminaire->cellFragment;
    UInt32 level = luminaire->level ? luminaire->level : defs->cellLevel;
    // The whole cell gets one colour: the pole's, else the luminaire's, else 0. The bracket's
    // colour is not consulted.
    const KTS_DECSL_Colours* colourEntry = fileKTSControl_getColourByCode(defs, sel.poleColour);
    if (!colourEntry)
        colourEntry = fileKTSControl_getColourByCode(defs, sel.luminaireColour);
    UInt32 colour = colourEntry ? static_cast<UInt32>(colourEntry->colour) : 0;
    // The descriptor is built in a local, so the caller's pointer is left alone on failure. On
    // success it passes to the caller.
    MSElementDescr* cell = nullptr;
    if (tlCell_getElmDscrExt(&cell, cellName.c_str(), first, nullptr, &rotation, 0, 0, false, false,
                             mdlModelRef_getActive(), false) != TLLIB_SUCCESS ||
        !cell) {
        if (!quiet)
            missingCellMessage(cellName, defs, sel);
        return TLLIB_ERROR;
    }
    // Filled only once the cell is found, so a failed call leaves the caller's buffer unchanged.
    if (name)
        tlConv_copyN(name, 512, cellName);
    UInt32 weight = static_cast<UInt32>(defs->cellWeight);
    Int32 style = defs->cellStyle;
    tlElm_setSymbology(&cell, nullptr, &colour, &weight, &style, &level, nullptr, nullptr);
    tlCell_setRange(cell, mdlModelRef_getActive());
    mdlCell_fixLevels(cell);
    *out = cell;
    return TLLIB_SUCCESS;
}
