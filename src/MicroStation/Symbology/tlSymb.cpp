// tlSymb: an element's symbology read into its record, and the feature it matches.
#include "tlSymb.h"
#include "tlConv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "comSymb.h"
#include "comSymbRead.h"
#include "comSymbWriteCell.h"
#include "elementRef.h"
#include "feature.h"
#include "featureDefine.h"
#include "featureTable.h"
#include "ItemTypeLibraries.h"
#include "mainSettings.h"
#include "mdlAnnotation.h"
#include "mdlCell.h"
#include "mdlColor.h"
#include "mdlCustomItem.h"
#include "mdlElmdscr.h"
#include "mdlLineStyle.h"
#include "mdlLinkage.h"
#include "mdlSharedCell.h"
#include "mdlTag.h"
#include "tlCell.h"
#include "tlLineStyle.h"
#include "tlMath.h"
#if TRELVAMOND_V8I
#include "v8iStubs.h"
#endif
#include "mdlElement.h"
#include "mdlLevelAccess.h"
#include "mdlModelRef.h"
#include "mdlText.h"
#include "symbologyTypes.h"
#include "tlDgnFile.h"
#include "tlElm.h"
#include "tlLevel.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlText.h"

// ---- an element's symbology ------------------------------------------------------------

namespace {
constexpr double DEGREES_PER_RADIAN = 180.0 / M_PI;
// readUserData counts each linkage it passes against this limit, user-defined or not, so a
// user-defined linkage in ninth place or later leaves no signature and no data in the record.
constexpr int MAX_LINKAGE_IDS = 8;
// Longer linkage content is not refused: readUserData keeps its first 256 bytes and sets
// userDataLength to the bytes kept, not to the linkage's own length.
constexpr UInt32 USERDATA_MAX_BYTES = 256;
constexpr UInt32 NOTE_SIGNATURE = 22062;
// Takes effect only when the settings list no attribute ids; cellChecksumOptions does not add it
// to a configured list.
constexpr UInt32 DEFAULT_WATERMARK_ATTRIBUTE = 22224;
// Counted in bytes of the narrow text. Names are cut to this before readTags compares them, so two
// sets that agree in their first 30 bytes count as one.
constexpr int MAX_TAG_NAME = 30;

// Shortens text (in place, narrow) to n characters at its separators.
void shortenAtSeparator(std::string& text, size_t n, char separator)
{
    // The helper shortens a C string in place, so it gets a writable, terminated copy; reading the
    // result back up to its terminator drops whatever was cut off.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    comSymb_shortenAtSeparator(buffer.data(), int(n), separator);
    text = buffer.data();
}

// A CSV item: quoted by the double-quote character when it holds the
// separator, a comma, a quote or blanks at its ends; quotes inside doubled.
std::string csvItem(const std::string& item, char separator)
{
    // With the grave accent as separator, plain text such as AB stays as it is, A,B becomes "A,B"
    // and 5" becomes "5""". The comma is tested whatever the separator is, and an empty item stays
    // empty without quotes.
    bool quote = item.find(separator) != std::string::npos || item.find(',') != std::string::npos ||
                 item.find('"') != std::string::npos || (!item.empty() && (item.front() == ' ' || item.back() == ' '));
    if (!quote)
        return item;
    std::string out = "\"";
    for (char c : item)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

void appendItem(std::string& list, const std::string& item, char separator)
{
    if (!list.empty())
        list += separator;
    list += csvItem(item, separator);
}

// An entry of the tag-value list: quoted only when it holds the list's ";".
void appendEntry(std::string& list, const std::string& entry)
{
    // The entry's value may already be quoted by csvItem, and those quotes are kept as they are
    // unless the whole entry needs quoting. The entry 0`a;b`1 is added as "0`a;b`1", so that its
    // inner semicolon does not read as the end of the entry.
    if (!list.empty())
        list += ';';
    if (entry.find(';') == std::string::npos) {
        list += entry;
        return;
    }
    list += '"';
    for (char c : entry)
        list += c == '"' ? std::string("\"\"") : std::string(1, c);
    list += '"';
}

// At most limit bytes of the narrow text (the items written from it are
// bounded), cut only between characters, never inside one.
std::string narrowOf(const WChar* text, size_t limit)
{
    // The buffer has one byte more than the limit for the terminator. Cutting the string back to
    // its C length drops the padding zeros, which would otherwise spoil comparisons and end up
    // inside the lists built from it.
    std::string out(limit + 1, '\0');
    tlConv_toNarrowN(out.data(), out.size(), text);
    out.resize(std::strlen(out.c_str()));
    return out;
}

// ---- user data ---------------------------------------------------------------------------

void readUserData(ELEMENT_SYMBOLOGY& s, const MSElement* element)
{
    // An offset of zero, or one at or past the element's end, means there are no linkages to walk;
    // the linkage ids, the signature and the data then keep the zeros the record started with.
    if (!element->ehdr.attrOffset || element->ehdr.attrOffset >= element->ehdr.elementSize)
        return;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(element);
    // The header counts size and offset in 16-bit words while the walk below goes in bytes: an
    // attrOffset of 50 starts it at byte 100.
    size_t end = size_t(element->ehdr.elementSize) * 2;
    size_t at = size_t(element->ehdr.attrOffset) * 2;
    int count = 0;
    bool found = false;
    // A whole header must still fit before the end of the element. This also keeps the subtraction
    // for the bytes left, further down, from going below zero.
    while (at + sizeof(LinkageHeader) <= end && count < MAX_LINKAGE_IDS) {
        const LinkageHeader* linkage = reinterpret_cast<const LinkageHeader*>(bytes + at);
        size_t length = size_t(mdlLinkage_getWords(linkage)) * 2;
        UInt32 id = linkage->primaryID;
        s.linkageIds[count++] = Int32(id);
        // The first user-defined linkage supplies the signature and data. The walk goes on after
        // it, because the ids of later linkages are still collected.
        if (!found && comSymb_isAttribUserDefined(id)) {
            found = true;
            s.userDataSignature = id;
            if (length > sizeof(LinkageHeader)) {
                // The linkage's content after its header.
                size_t left = (end - at - sizeof(LinkageHeader)) & ~size_t(1);
                // Takes the smallest of the length the linkage claims for its content, the
                // record's limit and what the element really has left, so a linkage that claims
                // too much cannot cause a read past the element.
                size_t take = std::min({length - sizeof(LinkageHeader), size_t(USERDATA_MAX_BYTES), left});
                s.userDataLength = UInt32(take);
                std::memcpy(s.userData, bytes + at + sizeof(LinkageHeader), take);
            }
        }
        // A linkage of length zero would keep the walk on the same spot; stepping over one header
        // instead moves it on.
        at += length ? length : sizeof(LinkageHeader);
    }
}

// ---- tags ---------------------------------------------------------------------------------

std::string tagValueText(const TagInfo& tag)
{
    // Builds the type code and the value; readTags adds the display code behind them. A real of
    // 12.5 gives 2`12.50000 and an integer 7 gives 1`7. The buffer holds even the largest double,
    // which takes a little over 300 digits in this format. A kind not listed below gives type 0
    // with an empty value.
    char value[600];
    switch (tag.valueKind) {
    case TAGVALUE_String: return "0`" + csvItem(narrowOf(tag.stringValue, 511), '`');
    case TAGVALUE_Short:
    case TAGVALUE_Long: std::snprintf(value, sizeof value, "1`%d", int(tag.longValue)); return value;
    case TAGVALUE_Double: std::snprintf(value, sizeof value, "2`%.5lf", tag.doubleValue); return value;
    default: return "0`";
    }
}

// Reads the tags attached to the element into three parallel texts and compares the symbology of
// the displayed ones. Tags x and y of a set A give the sets "A" with a tagCount of 1, the
// definitions "A,x,A,y" and two value entries. The definitions and the values are added together
// for each tag, so the n-th pair belongs to the n-th value; keep those two steps side by side.
void readTags(ELEMENT_SYMBOLOGY& s, const MSElement* element, DgnModelRef* model)
{
    // The first call, without a buffer, just gives the number of tags; the second fills the
    // positions and gives the count that the loop uses.
    int count = mdlTag_getElementTags(nullptr, 0, element, model);
    if (count <= 0)
        return;
    std::vector<UInt32> positions(size_t(count), 0);
    count = mdlTag_getElementTags(positions.data(), count, element, model);
    s.tagCountOperator = 2;
    // Stands for no mismatch, since 0 is a valid index.
    s.tagMismatchIndex = -1;
    std::string sets, definitions, values;
    std::vector<std::string> setNames;
    bool haveFirst = false;
    TLLIB_SYMBOLOGYDIALOG first;
    std::memset(static_cast<void*>(&first), 0, sizeof first);
    // Tags that cannot be read or extracted are skipped, but the index still moves on. The
    // mismatch index is therefore a position in the element's tag list and not a count of the tags
    // that were written to the texts.
    for (int index = 0; index < count; ++index) {
        MSElementDescr* tagDescriptor = nullptr;
        if (!mdlElmdscr_read(&tagDescriptor, positions[size_t(index)], model, 0, nullptr))
            continue;
        TagInfo tag;
        if (mdlTag_extract(&tag, &tagDescriptor->el) != SUCCESS) {
            // The descriptor belongs to this loop once it is read, so it has to be freed on this
            // early way out as well as at the end of the pass.
            mdlElmdscr_freeAll(&tagDescriptor);
            continue;
        }
        std::string setName = narrowOf(tag.setName, MAX_TAG_NAME);
        std::string tagName = narrowOf(tag.tagName, MAX_TAG_NAME);
        // A set is listed and counted at its first tag, while the definitions below repeat the
        // set's name for each tag.
        if (std::find(setNames.begin(), setNames.end(), setName) == setNames.end()) {
            setNames.push_back(setName);
            s.tagCount += 1;
            appendItem(sets, setName, ',');
        }
        appendItem(definitions, setName, ',');
        appendItem(definitions, tagName, ',');
        appendEntry(values, tagValueText(tag) + "`" + (tag.displayed ? "1" : "0"));
        // A hidden tag still gets its entry in the texts, with display code 0, but takes no part
        // in the symbology comparison.
        if (tag.displayed) {
            // The tag's own symbology as a feature's values.
            ELEMENT_SYMBOLOGY tagSymbology;
            // The tag element is read by the same function that led here, so it needs a record of
            // its own; using s would wipe the owner's values, because that function clears its
            // record first.
            std::memset(static_cast<void*>(&tagSymbology), 0, sizeof tagSymbology);
            tlSymb_readFromElement(tagDescriptor, &tagDescriptor->el, positions[size_t(index)], model, &tagSymbology);
            TLLIB_SYMBOLOGYDIALOG body;
            std::memset(static_cast<void*>(&body), 0, sizeof body);
            featureDefine_dialogFromSymbology(&body, &tagSymbology);
            // The first displayed tag becomes the yardstick for the later ones and gives the
            // record its tagSymbology text. It is copied because body ends with this pass. After
            // the first mismatch is noted, no further comparison is made.
            if (!haveFirst) {
                haveFirst = true;
                first = body;
                std::string name = body.name;
                shortenAtSeparator(name, 511, ';');
                (void)tlConv_copyNarrowN(s.tagSymbology, sizeof s.tagSymbology, name);  // shortened to fit
            } else if (s.tagMismatchIndex == -1 &&
                       !comSymb_match(&first, &body.symbology, 1.0, comSymb_getGlobalErrorUors(),
                                      tools_getErrorScale(model), nullptr, nullptr, true, nullptr, true, nullptr,
                                      model))
                s.tagMismatchIndex = int16_t(index);
        }
        mdlElmdscr_freeAll(&tagDescriptor);
    }
    // The lists are shortened here, at their separators, and not by the copies below, so that a
    // name is not cut in the middle.
    shortenAtSeparator(sets, 255, ',');
    shortenAtSeparator(definitions, 255, ',');
    shortenAtSeparator(values, 511, '`');
    // Each list was shortened to its field above; the copies cut nothing more.
    (void)tlConv_copyNarrowN(s.tagSets, sizeof s.tagSets, sets);
    (void)tlConv_copyNarrowN(s.tagDefinitions, sizeof s.tagDefinitions, definitions);
    (void)tlConv_copyNarrowN(s.tagValues, sizeof s.tagValues, values);
}

// ---- item types ----------------------------------------------------------------------------

[[maybe_unused]] void readItemTypes(ELEMENT_SYMBOLOGY& s, UInt32 filePos, DgnModelRef* model)
{
    // Writes each property as schema.item.property,1,0,value, with a semicolon between them. The
    // class Lib:Sign with the properties Code=R1;Size=; gives Lib.Sign.Code,1,0,R1 and a count of
    // 1, since Size has no value. Without an element at the file position the record's list stays
    // empty.
    ElementRef ref = dgnModel_findElementByFilePos(mdlModelRef_getDgnModel(model), filePos);
    if (!ref)
        return;
    std::string list;
    for (int i = 0, n = mdlCustomItem_getCount(ref); i < n; ++i) {
        const ItemInstance* instance = mdlCustomItem_getInstance(ref, i);
        std::string className = narrowOf(mdlCustomItem_getClassName(instance), 511);
        // A class name without a colon serves as both schema and item, so Sign with the property
        // Code is written as Sign.Sign.Code.
        size_t colon = className.find(':');
        std::string schema = colon == std::string::npos ? className : className.substr(0, colon);
        std::string item = colon == std::string::npos ? className : className.substr(colon + 1);
        // "name=value;..." (the stand-in's labels are the names).
        std::string properties = narrowOf(mdlCustomItem_getProperties(instance), 2047);
        size_t at = 0;
        while (at < properties.size()) {
            size_t end = properties.find(';', at);
            std::string entry = properties.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? properties.size() : end + 1;
            // The split is at the first equals sign, so a value may itself contain further ones.
            size_t equals = entry.find('=');
            if (equals == std::string::npos || equals + 1 >= entry.size())
                continue;
            std::string line = csvItem(schema + "." + item + "." + entry.substr(0, equals), ',') + ",1,0," +
                               csvItem(entry.substr(equals + 1), ',');
            if (!list.empty())
                list += ';';
            list += line;
            // Counts the properties written to the list, including those that the copy into the
            // record cuts off, so it can be higher than the number found in itemProperties.
            s.itemPropertyCount += 1;
        }
    }
    // The record keeps at most 766 bytes of the list; the rest is cut.
    (void)tlConv_copyNarrowN(s.itemProperties, 767, list);
}

// ---- cells ---------------------------------------------------------------------------------

// The cell checksum options: the watermark attributes left out and the
// fixed choices of a cell's checksum.
TLLIB_CHECKSUMOPTIONS cellChecksumOptions(bool ignoreTags, bool matchDataFieldCount)
{
    // Design-file cells, library cells and callers of comSymb_getCellChecksumOptions all get their
    // options from here. Sums can be compared only when taken with equal options, so a change to a
    // flag makes earlier sums incomparable.
    TLLIB_CHECKSUMOPTIONS options;
    // Clearing the structure also sets numAttributeIds to 0, on which the increments below rely,
    // and leaves the flags not named below switched off.
    std::memset(&options, 0, sizeof options);
    const CONFIG_SETTINGS& c = gSettings.config;
    // A configured list replaces the default attribute. Entries beyond the size of the options'
    // array are ignored.
    if (c.iClearByAttribCount > 0)
        for (int i = 0; i < c.iClearByAttribCount && i < TLLIB_CHECKSUM_MAXATTRIBUTEIDS; ++i)
            options.attributeIds[options.numAttributeIds++] = UInt32(c.iClearByAttrib[i]);
    else
        options.attributeIds[options.numAttributeIds++] = DEFAULT_WATERMARK_ATTRIBUTE;
    TLLIB_CHECKSUMFLAGS& f = options.flags;
    f.biDontChecksumArchive = f.biFullTextLength = f.biClearCoords = f.biClearCustomLineStyle = 1;
    f.biClearCustomLineStyleName = f.biClearHighColour = f.biMatchRGBColour = f.biClearEDFColour = 1;
    f.biClearModTimeOnAllDepLinks = 1;
    f.biMatchFontNum = c.bWatermarksCheckFontNums ? 1 : 0;
    f.biMatchFontName = c.bWatermarksCheckFontNames ? 1 : 0;
    f.biIgnoreTags = ignoreTags ? 1 : 0;
    f.biMatchEDFCount = matchDataFieldCount ? 1 : 0;
    return options;
}

FILE* openLogFile(const std::string& file);

// A hash log of the named logs, opened only at log level 2 and above: the
// name made safe for a file name and cut to 35 characters.
FILE* openHashLog(const char* prefix, const char* cellName)
{
    if (gSettings.config.iLogFileDebugLevel < 2)
        return nullptr;
    // Characters that do not suit a file name turn into underscores: A/B 1 becomes A_B_1. The
    // prefix counts toward the 35 characters; Hash_CellLevelsFromDgn_ takes 23 of them and leaves
    // 12 for the name, so cells that agree in those 12 write to the same log.
    std::string name = cellName && cellName[0] ? cellName : "Orphan";
    for (char& c : name)
        if (std::strchr("\\/:*?\"<>| ", c))
            c = '_';
    // The log's name is kept short; the cut keeps whole characters.
    return openLogFile(tlConv_cutNarrowAt(std::string(prefix) + name, 35) + ".log");
}

FILE* openLogFile(const std::string& file)
{
    // The level is tested here again because comSymb_readCellInfoFromLib opens its logs directly,
    // without passing through openHashLog.
    if (gSettings.config.iLogFileDebugLevel < 2)
        return nullptr;
    std::string folder = tlConv_toNarrow(gSettings.config.sLogFileDir);
    std::string path = !folder.empty() ? folder + "/" + file : file;
    // Appending keeps the results of earlier cells in a shared log. A failed open gives null,
    // which cellChecksums allows for when it closes the logs.
    return std::fopen(path.c_str(), "a");
}

// The level and geometry checksums of a design-file or library cell: a
// 2-D model's cell is hashed in its 3-D form. Both logs are closed.
void cellChecksums(UInt32* levelSum, UInt32* geometrySum, MSElementDescr* descriptor, DgnModelRef* model,
                   const TLLIB_CHECKSUMOPTIONS& options, FILE* levelLog, FILE* geometryLog)
{
    // The status is not passed on. Both callers set their sums to 0 beforehand, so a failure shows
    // up as sums of 0.
    comSymb_getCellChecksums(levelSum, geometrySum, descriptor, model, options, !tlDgnFile_is3D(model), levelLog,
                             geometryLog);
    // Closing here lets the callers pass freshly opened logs straight into the call; a log handed
    // over must not be used afterwards.
    for (FILE* log : {levelLog, geometryLog})
        if (log)
            std::fclose(log);
}

// The logs are named after s.cellName, so the name has to be in the record before this call. Tags
// are ignored and the data field count is not matched, so a library sum to compare with must be
// asked for with the same two choices.
void readCellChecksums(ELEMENT_SYMBOLOGY& s, MSElementDescr* descriptor, DgnModelRef* model)
{
    UInt32 levelSum = 0, geometrySum = 0;
    cellChecksums(&levelSum, &geometrySum, descriptor, model, cellChecksumOptions(true, false),
                  openHashLog("Hash_CellLevelsFromDgn_", s.cellName), openHashLog("Hash_CellGeomFromDgn_", s.cellName));
    s.cellLevelChecksum = levelSum;
    s.cellGeometryChecksum = geometrySum;
}

// The enter-data fields of the cell's texts.
void readDataFields(ELEMENT_SYMBOLOGY& s, MSElementDescr* descriptor)
{
    // Resetting the count and the text first means that a cell without data fields ends with an
    // empty list, whatever the record held before.
    s.cellDataFieldCount = 0;
    s.cellDataFields[0] = 0;
    COMSYMB_DATAFIELD_LIST* list = nullptr;
    comSymb_getDataFieldList(descriptor, nullptr, &list);
    // The list is handed over to this function; the owner set up here frees it on the early return
    // as well as at the end.
    std::unique_ptr<COMSYMB_DATAFIELD_LIST> owned(list);
    if (!list || list->records.empty())
        return;
    // The count is that of the whole list and stays right even when the text below is cut to fit.
    s.cellDataFieldCount = static_cast<uint32_t>(list->records.size());
    std::u16string text;
    comSymb_formatDataFieldList(list, &text);
    // The record keeps at most 1,022 bytes of the list: a longer one is cut
    // at a whole character.
    tlConv_toNarrowN(s.cellDataFields, sizeof(s.cellDataFields) - 1, text.c_str());
}

// Angles of the rotation when it is a pure rotation with scale.
void readAngles(ELEMENT_SYMBOLOGY& s)
{
    // The length of the first row is taken as the scale, and the other two rows must have the same
    // length. For the rows (0,-2,0), (2,0,0) and (0,0,2) the scale is 2 and the angles come out as
    // 0 about X, 0 about Y and 90 about Z.
    const auto& f = s.rotation.form3d;
    double k = std::sqrt(f[0][0] * f[0][0] + f[0][1] * f[0][1] + f[0][2] * f[0][2]);
    // A zero matrix has no direction and would lead to a division by zero; the angles are left
    // untouched.
    if (k <= 0.0)
        return;
    // The tolerance is relative, so a scale of 2 allows a difference of 2e-9. With unequal scales
    // the angles are left untouched, though the matrix itself stays in the record.
    for (int i = 1; i < 3; ++i)
        if (std::fabs(std::sqrt(f[i][0] * f[i][0] + f[i][1] * f[i][1] + f[i][2] * f[i][2]) - k) > 1e-9 * k)
            return;
    // Rounding can push the quotient just beyond 1, where the arc sine has no result; the clamp
    // keeps it in range.
    s.angleY = std::asin(std::clamp(-f[2][0] / k, -1.0, 1.0)) * DEGREES_PER_RADIAN;
    s.angleX = std::atan2(f[2][1] / k, f[2][2] / k) * DEGREES_PER_RADIAN;
    s.angleZ = std::atan2(f[1][0] / k, f[0][0] / k) * DEGREES_PER_RADIAN;
}

void levelFromLowestCode(ELEMENT_SYMBOLOGY& s, MSElementDescr* descriptor, DgnModelRef* model)
{
    // Replaces the level name that readProperties took from the element's own level. With -1 there
    // is no code to look up and that name stays; a code without a name is written as its number.
    int code = tlElm_getLowestLevelCode(descriptor, model);
    if (code == -1)
        return;
    if (tlLevel_getNameFromLevelCodeA(s.levelName, UInt32(code), model, true, true) != TLLIB_SUCCESS)
        std::snprintf(s.levelName, sizeof(s.levelName), "%d", code);
}

// Shared by readCell and tlSymb_elmIsSupported. While it is null, readCell treats cells as
// unmarked and tlSymb_elmIsSupported refuses none for its mark.
TlSymb_CellMarkReader cellMarkReader = nullptr;

// Reads a library cell, a cell header or a shared cell, each in its own branch, into a record
// whose common part is already filled. The type name is written several times on the way and the
// last one stands, so the order of the tests is their precedence. The result is success even when
// the extraction fails; the name is then left empty.
int readCell(ELEMENT_SYMBOLOGY& s, MSElementDescr* descriptor, const MSElement* element, UInt32 filePos,
             DgnModelRef* model, double uors)
{
    int type = mdlElement_getType(element);
    // The type is tested first so that a shared cell or its definition is not read through the
    // cell header's layout.
    bool pointCell =
        type != ELMTYPE_SharedCell && type != ELMTYPE_SharedCellDef && (element->cell3d.cellFlags & CELLFLAG_PointCell);
    s.isGraphicCell = pointCell ? 0 : 1;
    std::strcpy(s.elmTypeName, pointCell ? "Point Cell" : "Graphic Cell");
    bool extracted = false;
    WChar name[512] = {};
    // Apart from the name, nothing is extracted from the library cell itself: the origin stays as
    // tlSymb_readFromElement set it and the scales stay 0. No checksums are taken here;
    // comSymb_readCellInfoFromLib gives those for library cells.
    if (type == ELMTYPE_LibraryCell) {
        if (mdlCell_extractName(name, 512, element) == SUCCESS)
            tlConv_toNarrowN(s.cellName, sizeof(s.cellName), name);
        if (descriptor) {
            levelFromLowestCode(s, descriptor, model);
            readDataFields(s, descriptor);
        }
        s.rotation = RotMatrix{};
        extracted = true;
    } else if (type == ELMTYPE_CellHeader) {
        if (element->ehdr.flags & ELMFLAG_Graphic) {
            s.cellComponentCount = element->cell3d.numComponents;
            if (element->cell3d.cellFlags & CELLFLAG_Annotation)
                s.cellFlags |= CELL_FLAG_ANNOTATION;
        }
        DPoint3d scale{};
        double rotation[9] = {};
        extracted = mdlCell_extract(&s.origin, nullptr, rotation, &scale, name, 512, element) == SUCCESS;
        if (extracted) {
            // Copies nine doubles straight across, which relies on the matrix having the same size
            // and row order as the array that mdlCell_extract fills.
            std::memcpy(&s.rotation, rotation, sizeof rotation);
            s.cellScale[0] = scale.x;
            s.cellScale[1] = scale.y;
            s.cellScale[2] = scale.z;
            tlConv_toNarrowN(s.cellName, sizeof(s.cellName), name);
        }
        s.cellFlags &= ~CELL_FLAG_SHARED;
        // The name is empty for a nameless cell and also when the extraction failed, so both are
        // flagged as orphans.
        if (!s.cellName[0])
            s.cellFlags |= CELL_FLAG_ORPHAN;
        if (filePos) {
            // The mark is looked up by file position, so a cell without one is not asked about.
            TlSymb_CellMark mark = cellMarkReader ? cellMarkReader(filePos, model) : TLSYMB_CELL_UNMARKED;
            if (mark == TLSYMB_CELL_MARKER) {
                s.cellFlags |= CELL_FLAG_MARKER;
                std::strcpy(s.elmTypeName, "Marker Cell");
            } else if (mark == TLSYMB_CELL_WATERMARK) {
                s.cellFlags |= CELL_FLAG_WATERMARK;
                std::strcpy(s.elmTypeName, "Watermark");
            }
        }
        // A solid is tested before a sheet, and the hatch is read only when the cell is neither.
        // These names replace a marker's or watermark's name, but the flags set above remain.
        if (filePos && descriptor) {
            if (mdlElmdscr_isSolid(descriptor, model)) {
                s.cellFlags |= CELL_FLAG_3D;
                std::strcpy(s.elmTypeName, "3D Object");
            } else if (mdlElmdscr_isSheet(descriptor, model)) {
                s.cellFlags |= CELL_FLAG_3D;
                std::strcpy(s.elmTypeName, "3D Surface");
            } else if (comSymb_readHatchFromElm(&s, descriptor, element, model, uors) == TLLIB_SUCCESS) {
                s.cellFlags |= CELL_FLAG_ASSOC_REGION;
                s.isHatched = 1;
                std::strcpy(s.elmTypeName, "Associative Region");
            }
        }
        if (s.cellFlags & CELL_FLAG_ORPHAN) {
            // The search takes the record and not the element, so the record's user data has to be
            // filled before readCell runs. An orphan that was found to be a solid keeps its 3D
            // flag, although its type name changes here.
            if (comSymb_findUserDataBySignature(&s, NOTE_SIGNATURE) >= 0) {
                // The leader and text are read first: the text's reader
                // names its own kind.
                comSymb_readLeaderFromCell(&s, descriptor, element, filePos, model);
                s.cellFlags |= CELL_FLAG_NOTE;
                std::strcpy(s.elmTypeName, "note annotation");
            } else
                std::strcpy(s.elmTypeName, "Orphan Cell");
        } else if (tlStringMatch_cmpNoCaseA(s.cellName, "Smart Solid") == 0) {
            s.cellFlags |= CELL_FLAG_3D;
            std::strcpy(s.elmTypeName, "Smart Solid");
        }
        // This comes after the extraction because the checksum logs take their names from the
        // cell's name.
        if (descriptor) {
            levelFromLowestCode(s, descriptor, model);
            readCellChecksums(s, descriptor, model);
            readDataFields(s, descriptor);
        }
    } else {
        DPoint3d scale{};
        // Instances and definitions share this branch. Unlike the branches above, it takes no
        // level from the components, no checksums and no data fields.
        extracted = mdlSharedCell_extract(&s.origin, nullptr, &s.rotation, &scale, nullptr, name, 512, element,
                                          model) == SUCCESS;
        if (extracted) {
            s.cellScale[0] = scale.x;
            s.cellScale[1] = scale.y;
            s.cellScale[2] = scale.z;
            tlConv_toNarrowN(s.cellName, sizeof(s.cellName), name);
        }
        s.cellFlags |= CELL_FLAG_SHARED;
        if (!s.cellName[0])
            s.cellFlags |= CELL_FLAG_ORPHAN;
        std::strcpy(s.elmTypeName, type == ELMTYPE_SharedCellDef ? "Shared Cell Definition" : "Shared Cell Instance");
    }
    // After a failed extraction there is no rotation to work from, and the angles stay 0.
    if (extracted)
        readAngles(s);
    // A two-dimensional element has no scale in Z, whatever the extraction returned, so 0 is
    // stored for it.
    if (!tlElm_is3D(element, model))
        s.cellScale[2] = 0.0;
    return TLLIB_SUCCESS;
}

// ---- the common part -------------------------------------------------------------------------

void readProperties(ELEMENT_SYMBOLOGY& s, const MSElement* element, DgnModelRef* model)
{
    // The header's level serves elements that are not visible; for the others
    // mdlElement_getProperties gives the level again below. The display header is read for visible
    // elements only, so the remaining properties stay 0 without it.
    UInt32 level = element->ehdr.level;
    if (tlElm_isVisible(element)) {
        UInt32 graphicGroup = 0;
        int elementClass = 0;
        bool locked = false, invisible = false, hole = false;
        mdlElement_getProperties(element, &level, &graphicGroup, &elementClass, &locked, &invisible, &hole);
        UInt16 props = element->hdr.dhdr.props;
        s.graphicGroup = Int32(graphicGroup);
        s.elmClass = elementClass;
        s.isLocked = locked;
        s.isNew = (props & DISPPROP_New) != 0;
        s.isModified = (props & DISPPROP_Modified) != 0;
        s.isViewIndependent = (props & DISPPROP_ViewIndependent) != 0;
        s.solidHole = hole ? 1 : 0;
    }
    // A level whose name cannot be found is written as its number, so the record still tells
    // levels apart.
    if (tlLevel_getNameFromIdA(s.levelName, level, model, true, true) != TLLIB_SUCCESS)
        std::snprintf(s.levelName, sizeof(s.levelName), "%d", int(level));
    TChar modelName[TLDGNFILE_MODELNAME_SIZE + 1] = {};
    if (model && tlDgnFile_getFileNameAndModelName(nullptr, modelName, model) == TLLIB_SUCCESS)
        tlConv_toNarrowN(s.modelName, sizeof(s.modelName), modelName);
}

void readAnnotationScale(ELEMENT_SYMBOLOGY& s, UInt32 filePos, DgnModelRef* model)
{
    ElementRef ref = dgnModel_findElementByFilePos(mdlModelRef_getDgnModel(model), filePos);
    const IAnnotationHandler* handler = ref ? mdlAnnotation_getHandler(ref) : nullptr;
    double scale = 0.0;
    // The scale is stored only when the handler delivers one; otherwise hasAnnotationScale is 0
    // and annotationScale keeps its cleared value, so test the flag before using the number.
    s.hasAnnotationScale = handler && handler->GetAnnotationScale(&scale, ref) ? 1 : 0;
    if (s.hasAnnotationScale)
        s.annotationScale = scale;
}
}  // namespace

// Passing null switches the marks off again, as both users test the pointer before calling it.
void tlSymb_setCellMarkReader(TlSymb_CellMarkReader reader) { cellMarkReader = reader; }

// Clears the record, fills the part common to all elements and then hands over to the reader for
// the element's type, whose status is returned for cells, texts and dimensions. The element may be
// null when a descriptor is given, and its header is then used. Without a record or any element
// the call fails and changes nothing.
int tlSymb_readFromElement(MSElementDescr* descriptor, const MSElement* element, UInt32 filePos, DgnModelRef* model,
                           ELEMENT_SYMBOLOGY* symbology)
{
    if (!element && descriptor)
        element = &descriptor->el;
    if (!symbology || !element)
        return TLLIB_ERROR;
    ELEMENT_SYMBOLOGY& s = *symbology;
    // The steps below count up and set bits in the record, as with tagCount, itemPropertyCount and
    // cellFlags, and leave fields alone when they find nothing. They depend on this clearing, also
    // when a record is used again.
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    double uors = tlDgnFile_getUorsByModelRef(model);

    int type = mdlElement_getType(element);
    s.elmType = UInt32(type);
    s.isOpen = tlElm_isOpen(element) ? 1 : 0;
    DRange3d range{};
    if (mdlElement_extractRange(&range, element) == SUCCESS) {
        s.rangeLow = range.low;
        s.rangeHigh = range.high;
        // The centre of the range serves as the origin until a type's reader has a better one, as
        // readCell does for placed cells. If no range can be extracted, range and origin stay 0.
        s.origin = {(range.low.x + range.high.x) / 2, (range.low.y + range.high.y) / 2,
                    (range.low.z + range.high.z) / 2};
    }
    if (descriptor && type == ELMTYPE_CellHeader) {
        // Whole kilobytes, rounded down: 2,500 bytes are stored as 2. The component count below
        // leaves out one element, the cell header itself.
        s.elementSizeKb = std::floor(double(tlElm_getDynamicMemorySize(descriptor)) / 1024.0);
        s.componentCount = double(mdlElmdscr_numElements(descriptor) - 1);
    }
    if ((element->ehdr.flags & ELMFLAG_Graphic) && descriptor)
        comSymb_readSymbologyFromElm(&s.colour, s.colourRgb, &s.weight, s.lineStyle, &s.lineStyleParams,
                                     &s.lineStyleScale, descriptor, filePos, model);
    // Copies a fixed number of bytes whatever the element's own size is, so the element must lie
    // in a buffer of at least that size.
    std::memcpy(s.elmHeader, element, sizeof(s.elmHeader));
    readProperties(s, element, model);
    if (filePos)
        readAnnotationScale(s, filePos, model);
    // Has to come before the third-party type is looked up below, which uses the signature found
    // here.
    readUserData(s, element);
    if (gSettings.config.bCheckTags)
        readTags(s, element, model);
#if TRELVAMOND_V8I
    // The V8i hosts have no item types: the record never carries any.
    if (gSettings.config.bCheckItemTypes && filePos)
        v8iStubs_readItemTypes(&s, filePos, model);
#else
    // Item types are found through the file position, so an element that has none is passed over.
    if (gSettings.config.bCheckItemTypes && filePos)
        readItemTypes(s, filePos, model);
#endif
    s.thirdPartyType = UInt32(comSymb_getThirdPartyType(s.userDataSignature));
    s.lastModified = element->ehdr.lastModified;
    UInt32 fillColour = 0;
    if (tlElm_getFillColour(&fillColour, element, model, 0) == TLLIB_SUCCESS) {
        s.isFilled = 1;
        s.fillColour = fillColour;
    } else
        s.fillColour = TLSYMB_BYLEVEL;
    // A general name for the type, written before the switch because the readers called there may
    // replace it with a more exact one.
    comSymb_readElmTypeName(s.elmTypeName, type);

    switch (type) {
    case ELMTYPE_LibraryCell:
    case ELMTYPE_CellHeader:
    case ELMTYPE_SharedCellDef:
    case ELMTYPE_SharedCell: return readCell(s, descriptor, element, filePos, model, uors);
    case ELMTYPE_TextNode:
    case ELMTYPE_Text:
    case ELMTYPE_Tag: return comSymb_readTextFromElm(&s, descriptor, element, model, uors);
    case ELMTYPE_Dimension: return comSymb_readDimensionFromElm(&s, descriptor, element, model);
    case ELMTYPE_BsplineCurve:
        // An open curve encloses nothing that could be hatched and ends here; a closed one goes on
        // to the hatch test of the shapes.
        if (s.isOpen) {
            std::strcpy(s.elmTypeName, "Bspline Curve");
            return TLLIB_SUCCESS;
        }
        std::strcpy(s.elmTypeName, "Bspline Shape");
        [[fallthrough]];
    case ELMTYPE_Shape:
    case ELMTYPE_ComplexShape:
    case ELMTYPE_Ellipse:
        // Finding no hatch is a normal outcome and not an error, so the status only decides the
        // flag.
        if (comSymb_readHatchFromElm(&s, descriptor, element, model, uors) == TLLIB_SUCCESS)
            s.isHatched = 1;
        return TLLIB_SUCCESS;
    default: return TLLIB_SUCCESS;
    }
}

// ---- the scan and support filters --------------------------------------------------------

bool tlSymb_elmIsScannedFor(MSElementDescr* descriptor, UInt32 /*filePos*/, DgnModelRef* model)
{
    // The element passes when the switch for its kind of feature is on. The kind comes from the
    // feature type worked out for the whole descriptor, not from the element type, except for
    // tags.
    if (!descriptor)
        return false;
    const CONFORM_SCAN_TYPES& scan = gSettings.dialog.conform.scanType;
    int featureType = feature_getFeatureTypeByElm(descriptor, mdlElement_getID(&descriptor->el), model);
    if (scan.iCells && featureType == FEATURE_TYPE_CELL)
        return true;
    struct Pair
    {
        int32_t on;
        int featureType;
    } pairs[] = {{scan.iLinear, FEATURE_TYPE_LINEAR}, {scan.iShape, FEATURE_TYPE_SHAPE},
                 {scan.iText, FEATURE_TYPE_TEXT},     {scan.iLeader, FEATURE_TYPE_NOTE},
                 {scan.iHatch, FEATURE_TYPE_HATCH},   {scan.iSolid, FEATURE_TYPE_SOLID},
                 {scan.iDim, FEATURE_TYPE_DIMENSION}};
    for (const Pair& p : pairs)
        if (p.on && featureType == p.featureType)
            return true;
    // Tags go by element type, so a tag element can pass here even when the switch for its feature
    // type is off.
    return scan.iTags && mdlElement_getType(&descriptor->el) == ELMTYPE_Tag;
}

namespace {
constexpr int MAX_SUPPORT_LINKAGES = 12;

// The supported element types of the settings (the list ends at its first 0).
bool typeIsLocated(int type)
{
    for (int32_t t : gSettings.locateElementTypes) {
        if (t == 0)
            return false;
        if (t == type)
            return true;
    }
    return false;
}
}  // namespace

bool tlSymb_elmIsSupported(const MSElement* element, bool checkMarkers, UInt32 filePos, DgnModelRef* model,
                           bool rejectOrphans)
{
    if (!element)
        return false;
    int type = mdlElement_getType(element);
    // Cell headers need not be in the settings' list; the tests below decide about them. Any other
    // type has to be listed.
    if (type != ELMTYPE_CellHeader && !typeIsLocated(type))
        return false;
    if (type == ELMTYPE_CellHeader) {
        bool orphan = tlElm_isOrphanCell(element);
        if (orphan && rejectOrphans)
            return false;
        // An orphan is not asked for its mark. The lookup also needs a file position and an
        // installed reader; without either the cell passes this test.
        if (!orphan && checkMarkers && filePos && cellMarkReader &&
            cellMarkReader(filePos, model) != TLSYMB_CELL_UNMARKED)
            return false;
        // Regions, named or not, are checked only with pattern checking.
        if (tlElm_isAssociativeRegion(element, model) && !gSettings.config.bCheckPatterns)
            return false;
    }
    int ids[MAX_SUPPORT_LINKAGES] = {};
    int count = 0;
    // Without attributes the count stays 0 and the loop below lets the element through.
    if (tlElm_hasAttributes(element))
        tlElm_getAttributeIdList(element, ids, MAX_SUPPORT_LINKAGES, &count);
    const CONFIG_SETTINGS& c = gSettings.config;
    // The loop is held to the array's size as well as to the reported count. One attribute of a
    // kind whose check is switched off is enough to refuse the element, even if its other
    // attributes are of a checked kind.
    for (int i = 0; i < count && i < MAX_SUPPORT_LINKAGES; ++i)
        switch (comSymb_getThirdPartyType(unsigned(ids[i]))) {
        case 20343:
            if (!c.bCheckTriforma)
                return false;
            break;
        case 20299:
            if (!c.bCheckGeopak)
                return false;
            break;
        case 22185:
            if (!c.bCheckInroads)
                return false;
            break;
        default: break;
        }
    return true;
}

// ---- a cell of the attached libraries ------------------------------------------------------

int comSymb_getCellChecksumOptions(TLLIB_CHECKSUMOPTIONS* options, bool ignoreTags, bool matchDataFieldCount)
{
    if (!options)
        return TLLIB_ERROR;
    *options = cellChecksumOptions(ignoreTags, matchDataFieldCount);
    return TLLIB_SUCCESS;
}

// Takes both sums from a copy, which is freed here, so the caller's descriptor stays its own. The
// logs are not closed here; that is left to the caller. After a null argument the sums are
// unchanged, after a failed copy they are 0.
int comSymb_getCellChecksums(UInt32* levelChecksum, UInt32* geometryChecksum, MSElementDescr* descriptor,
                             DgnModelRef* model, const TLLIB_CHECKSUMOPTIONS& options, bool inThreeD, FILE* levelLog,
                             FILE* geometryLog)
{
    if (!levelChecksum || !geometryChecksum || !descriptor)
        return TLLIB_ERROR;
    *levelChecksum = *geometryChecksum = 0;
    MSElementDescr* copy = nullptr;
    // A descriptor that is already three-dimensional is just duplicated. Raising the flat ones
    // lets a cell from a 2-D model be compared with the same cell held in 3-D.
    const bool raise = inThreeD && !tlElm_is3D(&descriptor->el, model);
    const StatusInt copied =
        raise ? mdlElmdscr_convertTo3D(&copy, descriptor, model) : mdlElmdscr_duplicate(&copy, descriptor);
    if (copied != SUCCESS || !copy)
        return TLLIB_ERROR;
    // The options apply to the geometry sum alone; the level sum is taken without them.
    tlMath_addChecksumForCellLevels(copy, model, levelChecksum, levelLog);
    tlMath_addCheckSumForElmDescr(copy, model, true, geometryChecksum, &options, TLMATH_CHECKSUM_CRC32, geometryLog);
    mdlElmdscr_freeAll(&copy);
    return TLLIB_SUCCESS;
}

// Finds the cell in the attached libraries, builds it with the given placement and reports the
// values asked for through the pointers that are not null. Both checksums are worked out in any
// case, even when just the date or the field count is wanted.
int comSymb_readCellInfoFromLib(UInt32* geometryChecksum, UInt32* levelChecksum, double* lastModified,
                                UInt32* dataFieldCount, UInt32* componentCount, const char* cellName,
                                const DPoint3d* origin, const DPoint3d* scale, const RotMatrix* rotation,
                                DgnModelRef* model, int graphicGroup, int sharedFlag, bool ignoreTags,
                                bool matchDataFieldCount, bool /*unused*/, int wildcardLevel)
{
    // The component count does not count as a request of its own: asking for it alone is refused.
    if (!cellName || (!geometryChecksum && !levelChecksum && !lastModified && !dataFieldCount))
        return TLLIB_ERROR;
    std::u16string name = tlConv_fromNarrow(cellName);
    DgnFileP library = nullptr;
    int status = tlCell_findCell(name.c_str(), &library, 0);
    // An exact name goes first, so a cell whose name happens to contain wildcard characters is
    // still found as itself. After a wildcard match the name found replaces the pattern, because
    // the cell is fetched and the logs are named by it.
    if (status != TLLIB_SUCCESS) {
        TChar found[512] = {};
        status = tlCell_findCellWithWildcards(found, nullptr, name.c_str(), &library, nullptr, true, true,
                                              TLSTRING_WILDCARD_Level(wildcardLevel));
        if (status != TLLIB_SUCCESS)
            return status;
        name = found;
    }
    MSElementDescr* cell = nullptr;
    status = tlCell_getElmDscrExt(&cell, name.c_str(), origin, scale, rotation, graphicGroup, sharedFlag, false, false,
                                  model, false);
    // A successful status without a cell is turned into an error, so success means that the values
    // were really read.
    if (status != TLLIB_SUCCESS || !cell)
        return status != TLLIB_SUCCESS ? status : TLLIB_ERROR;

    std::string narrow = tlConv_toNarrow(name);
    // A name that is empty or has 128 bytes or more is left out of the log's name, and such cells
    // share one log for each kind of sum.
    bool named = !narrow.empty() && narrow.size() < 128;
    UInt32 levelSum = 0, geometrySum = 0;
    cellChecksums(
        &levelSum, &geometrySum, cell, model, cellChecksumOptions(ignoreTags, matchDataFieldCount),
        openLogFile(named ? "Hash_CellLevelsFromLib_" + narrow + ".log" : std::string("Hash_CellLevelsFromLib.log")),
        openLogFile(named ? "Hash_CellGeomFromLib_" + narrow + ".log" : std::string("Hash_CellGeomFromLib.log")));
    if (geometryChecksum)
        *geometryChecksum = geometrySum;
    if (levelChecksum)
        *levelChecksum = levelSum;
    if (lastModified)
        *lastModified = cell->el.ehdr.lastModified;
    if (dataFieldCount) {
        // readDataFields writes into a symbology record, so a temporary one takes the result and
        // just the count is passed on.
        ELEMENT_SYMBOLOGY fields;
        std::memset(static_cast<void*>(&fields), 0, sizeof fields);
        readDataFields(fields, cell);
        *dataFieldCount = fields.cellDataFieldCount;
    }
    // Written only for a graphic cell header; otherwise the caller's variable keeps its value, so
    // set it before the call.
    if (componentCount && (cell->el.ehdr.flags & ELMFLAG_Graphic))
        *componentCount = cell->el.cell3d.numComponents;
    mdlElmdscr_freeAll(&cell);
    return TLLIB_SUCCESS;
}

// ---- finding the feature of an element --------------------------------------------------

TLLIB_SYMBOLOGYFEATURE* tlSymb_findMatchingFeatureExt(TLLIB_SYMBOLOGYFEATURE* list, const ELEMENT_SYMBOLOGY* symbology,
                                                      bool useRanges, bool applyScale, double scale, double tolerance,
                                                      double errorScale, bool useMultiScale,
                                                      const TChar* multiScaleList, DgnModelRef* model)
{
    // Searches the tree depth first and returns the first match: a feature is tried before its
    // children, and they before its next sibling. With A holding A1 and A2, followed by B, the
    // order is A, A1, A2, B. A parent that matches therefore hides a child that would match too.
    // An empty list or a null symbology gives null.
    for (TLLIB_SYMBOLOGYFEATURE* feature = list; feature && symbology; feature = feature->next) {
        if (feature_matchBySymbology(feature, symbology, useRanges, applyScale, scale, tolerance, errorScale,
                                     useMultiScale, multiScaleList, nullptr, nullptr, model))
            return feature;
        // The children are searched even though their parent did not match, so a parent's values
        // do not restrict what is found below it.
        if (TLLIB_SYMBOLOGYFEATURE* found =
                tlSymb_findMatchingFeatureExt(feature->firstChild, symbology, useRanges, applyScale, scale, tolerance,
                                              errorScale, useMultiScale, multiScaleList, model))
            return found;
    }
    return nullptr;
}
