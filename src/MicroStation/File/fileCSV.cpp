// fileCSV: the CSV and fixed-width format's vocabulary and its settings
// file. (The export: fileCSVExport.cpp; the import: fileCSVImport.cpp.)
#include "fileCSV.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "dialogIds.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlFileDialog.h"
#include "mdlXMLDom.h"
#include "mdlXMLDomElement.h"
#include "mdlXMLDomNode.h"
#include "mdlXMLDomNodeList.h"
#include "msDialog.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"
#include "tlTChar.h"
#include "tools.h"

namespace {
using U16 = std::u16string;

// Column names of the field codes 0 to 42; code 1 has none.
const TChar* const kFieldNames[FILECSV_FIELD_LAST + 1] = {u"",
                                                          nullptr,
                                                          u"Feature Name",
                                                          u"Description",
                                                          u"Level",
                                                          u"Colour",
                                                          u"Weight",
                                                          u"Line Style",
                                                          u"Text Style",
                                                          u"Text Scale",
                                                          u"Text Width",
                                                          u"Text Height",
                                                          u"Text Font",
                                                          u"Text Justification",
                                                          u"Line Spacing",
                                                          u"Cell Name",
                                                          u"Cell Scale",
                                                          u"Cell Library",
                                                          u"Feature Type",
                                                          u"Graphic Group",
                                                          u"Dimension Style",
                                                          u"Fill Colour",
                                                          u"Element Type",
                                                          u"Feature Flags",
                                                          u"Feature ID",
                                                          u"Parent ID",
                                                          u"List Hierarchy",
                                                          u"Key-in",
                                                          u"Tag Sets",
                                                          u"Tag Definitions",
                                                          u"Tag Values",
                                                          u"Tag Count",
                                                          u"Tag Feature",
                                                          u"Colour (RGB)",
                                                          u"GDM Cascade #",
                                                          u"Level Range",
                                                          u"Colour Range",
                                                          u"Weight Range",
                                                          u"Line Style Range",
                                                          u"Text Style Range",
                                                          u"Dimension Style Range",
                                                          u"Font Style Range",
                                                          u"Line Style Scale"};

// A setting token and the text it stands for.
struct Token
{
    // The form kept in the settings, such as "{Comma}". It is compared exactly, so "{comma}" is
    // not a token and counts as plain text.
    const char* setting;
    // The characters that the token stands for when cells are split or joined.
    const char* text;
};
// "{Colon}" and "{Semi-colon}" also appear among the comment symbols, but each conversion searches
// only the table it is given. The callers take the count from the array, so a new token needs just
// a new row.
const Token kSeparators[] = {{"{Comma}", ","}, {"{Space}", " "}, {"{Semi-colon}", ";"},
                             {"{Colon}", ":"}, {"{Tab}", "\t"},  {"{Fixed Width}", ""}};
const Token kQualifiers[] = {{"{none}", ""}};
const Token kCommentSymbols[] = {{"{Colon}", ":"}, {"{Semi-colon}", ";"}, {"{none}", ""}};

// Setting text to text: the token's text, any other setting itself.
int fromSetting(char* out, const char* setting, const Token* tokens, size_t count, size_t capacity)
{
    // Capacity bounds only the plain copy further down; a token's text is copied whole, so the
    // output must have room for it.
    if (!out || !setting)
        return TLLIB_ERROR;
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(setting, tokens[i].setting) == 0) {
            std::strcpy(out, tokens[i].text);
            return TLLIB_SUCCESS;
        }
    // strncpy adds no terminator when the setting has capacity - 1 bytes or more, hence the
    // explicit one. It also fills the unused part with zeros, so the output must really own
    // capacity bytes, even for a one-character setting.
    std::strncpy(out, setting, capacity - 1);
    out[capacity - 1] = 0;
    return TLLIB_SUCCESS;
}

// The reverse of fromSetting: "," becomes "{Comma}", while "|" has no token and stays "|". The
// token can be far longer than its text ("{Fixed Width}" takes 14 bytes with the terminator), so
// the setting must be sized for the token.
int toSetting(char* setting, const char* text, const Token* tokens, size_t count, size_t capacity)
{
    if (!setting || !text)
        return TLLIB_ERROR;
    // The first matching row wins, so two rows of one table must not share a text, or the later
    // one could not be chosen.
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(text, tokens[i].text) == 0) {
            std::strcpy(setting, tokens[i].setting);
            return TLLIB_SUCCESS;
        }
    std::strncpy(setting, text, capacity - 1);
    setting[capacity - 1] = 0;
    return TLLIB_SUCCESS;
}

// ---- the value-and-range cell ---------------------------------------------------------------
U16 trimmed(const TChar* cell, const TChar* qualifier)
{
    // The cell must not be null, as a string cannot be built from a null pointer; the public
    // functions check this before they call.
    U16 t(cell);
    // A set of characters, not a sequence: blanks, tabs and the qualifier's first unit are
    // stripped from both ends in any mix. With a quote as qualifier, ' "Red [1-5]" ' becomes 'Red
    // [1-5]'. Quotes inside the text stay.
    const U16 blanks = U16(u" \t") + (qualifier && *qualifier ? U16(1, qualifier[0]) : U16());
    size_t first = t.find_first_not_of(blanks);
    // Nothing but blanks and qualifiers gives an empty text, which fileCSV_readValueAndRangeString
    // reports as an error.
    if (first == U16::npos)
        return U16();
    size_t last = t.find_last_not_of(blanks);
    return t.substr(first, last - first + 1);
}

// Passes no qualifier, so quotes at the ends of a value are kept.
U16 trimBlanks(const U16& text) { return trimmed(text.c_str(), nullptr); }

// The joined cell, enclosed when a separator is given and the text holds
// its first character or the quote.
U16 valueRangeCell(const U16& value, const U16& range, bool withRange, const TChar* separator, const TChar* quote)
{
    // Value "3" and range "1-5" join to "3 [1-5]", the form that fileCSV_readValueAndRangeString
    // takes apart again. An empty range adds no brackets.
    U16 joined = value;
    if (withRange && !range.empty())
        joined += u" [" + range + u"]";
    // Without a separator there is nothing to protect the text from, so it is returned unenclosed.
    if (!separator || !*separator)
        return joined;
    // The formatter hands its string back through this pointer. It is copied into a u16string and
    // then released; a null result gives an empty cell.
    TChar* cell = nullptr;
    tlStringToken_formatCSVExt(&cell, joined.c_str(), separator, quote, quote, false);
    U16 out = cell ? U16(cell) : U16();
    tlStringDynamic_free(&cell);
    return out;
}

// ---- the settings file ----------------------------------------------------------------------
constexpr const TChar* kRootName = u"CSV_Import_Settings";
// Written by the save and looked for by the load, so a change here would make the columns of files
// already saved go unnoticed. The root's name, in contrast, is not checked on loading.
constexpr const TChar* kColumnName = u"Column";

// The guard of the settings key-ins and the file they act on: the
// argument when it names an existing file, else the file dialog's answer.
bool chooseSettingsFile(TChar* path, const TChar* argument, const TChar* title, int openMode)
{
    // Login and the right to edit are tested before the path is touched or a dialog appears.
    if (!loginDialog_loggedIn() || !tools_allowFeatureEdit())
        return false;
    // Holds for saving as well: an argument naming an existing file selects it at once, while a
    // name that is not found leads to the dialog.
    if (argument && *argument && tlFile_find(path, argument, nullptr, nullptr) == TLLIB_SUCCESS)
        return true;
    FileOpenParams params;
    // The copies below stop one unit short of each field, so this zeroing guarantees their last
    // unit is a terminator.
    std::memset(&params, 0, sizeof params);
    params.openMode = openMode;
    tlTChar_copyN(params.defaultName, u"*.xml", MAXFILELENGTH - 1);
    tlTChar_copyN(params.defaultFilter, u"*.xml", MAXFILELENGTH - 1);
    tlTChar_copyN(params.filterList, u"*.xml,CSV Settings File [*.xml]", FILEOPEN_FILTERLIST_LENGTH - 1);
    tlTChar_copyN(params.title, title, FILEOPEN_TITLE_LENGTH - 1);
    // Drops whatever the search may have left, so that a path found after the dialog is the
    // dialog's own.
    path[0] = 0;
    return tlDialog_requestSingleFileExt(path, &params) == TLLIB_SUCCESS && path[0];
}

// Text is passed by its own pointer, while the number helpers below pass the address of their
// value.
void addText(CXmlNode* element, const TChar* name, const char* value)
{
    mdlXMLDomElement_addAttribute(element, name, XMLDATATYPE_NarrowString, value);
}

// The type constant says how the bytes behind the untyped pointer are read, so the constant and
// the parameter's type must change together.
void addDouble(CXmlNode* element, const TChar* name, double value)
{
    mdlXMLDomElement_addAttribute(element, name, XMLDATATYPE_Double, &value);
}

// The fixed-width type keeps the value at the four bytes that XMLDATATYPE_Int32 stands for.
void addInt(CXmlNode* element, const TChar* name, int32_t value)
{
    mdlXMLDomElement_addAttribute(element, name, XMLDATATYPE_Int32, &value);
}

// A text attribute into its setting, at most limit bytes; a missing one
// leaves the setting.
void readText(CXmlNode* element, const TChar* name, char* setting, int limit)
{
    // The limit leaves out the terminator. It must stay below 512 for this buffer, and the setting
    // must hold limit + 1 bytes. Reading into the buffer first means that a failed read cannot
    // damage the setting.
    char buffer[512] = {};
    int size = limit + 1;
    if (mdlXMLDomElement_getAttribute(element, name, XMLDATATYPE_NarrowString, buffer, &size) != SUCCESS)
        return;
    // Ends the text even if the attribute filled all the room it was given.
    buffer[limit] = 0;
    std::strcpy(setting, buffer);
}

// T and the type constant must agree in size and kind, such as int32_t with XMLDATATYPE_Int32. The
// setting is assigned only after a successful read, so a missing attribute keeps the value from
// before.
template <typename T>
void readNumber(CXmlNode* element, const TChar* name, int type, T* setting)
{
    T value{};
    int size = sizeof(T);
    if (mdlXMLDomElement_getAttribute(element, name, type, &value, &size) == SUCCESS)
        *setting = value;
}

// The element children of the root named "Column", in document order.
void readColumns(CXmlNode* root, int limit)
{
    // Fills the column arrays in place. Columns that the file does not have keep their earlier
    // entries.
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    CXmlNodeList* children = nullptr;
    if (mdlXMLDomNode_getChildNodes(&children, root) != SUCCESS)
        return;
    int column = 0;
    CXmlNode* child = nullptr;
    // The limit is tested before the next node is fetched, so no node is taken that would then not
    // be freed.
    while (column < limit && mdlXMLDomNodeList_getNextNode(&child, children) == SUCCESS) {
        WChar name[64] = {};
        // Set anew on each pass, because getName takes its address and may change it.
        int size = 64;
        // The order matters: only elements are asked for their name, and the name is compared only
        // when it was read.
        bool isColumn = mdlXMLDomNode_getNodeType(child) == XMLNODE_Element &&
                        mdlXMLDomNode_getName(child, name, &size) == SUCCESS && tlTChar_strcmp(name, kColumnName) == 0;
        if (isColumn) {
            // The index advances for "Column" elements alone, so blank text or comments between
            // them leave no gaps in the arrays.
            readNumber(child, u"FieldTypes", XMLDATATYPE_Int32, &csv.iFieldTypesA[column]);
            readNumber(child, u"ColumnWidths", XMLDATATYPE_Int32, &csv.iColWidthsA[column]);
            readNumber(child, u"ColumnIndex", XMLDATATYPE_Int32, &csv.iColumnIndexA[column]);
            ++column;
        }
        // Each fetched node is released, whether it was a column or not, and the pointer is
        // cleared before it is used for the next one.
        mdlXMLDomNode_free(child);
        child = nullptr;
    }
    mdlXMLDomNodeList_free(children);
}

// The CSV import dialog, when open, takes the new settings and its preview
// is opened again for the last imported file.
void reopenImportPreview()
{
    // A dialog that is not open needs nothing, since the settings are already in gSettings.
    MSDialog* dialog = mdlDialog_find(FILECSV_IMPORT_DIALOG, nullptr);
    if (!dialog)
        return;
    // The items take the new settings while the dialog still exists; after the close the pointer
    // must not be used. The import is started last, when the old dialog is gone.
    mdlDialog_itemsSynch(dialog);
    mdlDialog_close(dialog);
    fileCSV_importCSV(nullptr, false);
}
}  // namespace

// The code is checked against the table's bounds before it is used as an index, and the nameless
// code 1 is refused like one out of range. No size is passed, so the output must fit the longest
// name, "Dimension Style Range", 22 units with its terminator.
int fileCSV_getFieldName(TChar* out, int code)
{
    if (!out || code < 0 || code > FILECSV_FIELD_LAST || !kFieldNames[code])
        return TLLIB_ERROR;
    tlTChar_strcpy(out, kFieldNames[code]);
    return TLLIB_SUCCESS;
}

// "{Tab}" gives a tab character and "|" gives itself. The output must own 256 bytes, as the plain
// copy pads with zeros up to that size.
int fileCSV_getSeparator(char* out, const char* setting)
{
    return fromSetting(out, setting, kSeparators, std::size(kSeparators), 256);
}

// The way back for storing: a tab character becomes "{Tab}". The setting must own 256 bytes.
int fileCSV_setSeparator(char* setting, const char* separator)
{
    return toSetting(setting, separator, kSeparators, std::size(kSeparators), 256);
}

// Works like fileCSV_getSeparator but with its own table and an output of 32 bytes.
int fileCSV_getTextQualifier(char* out, const char* setting)
{
    return fromSetting(out, setting, kQualifiers, std::size(kQualifiers), 32);
}

// A qualifier without a token, such as a quote, is stored as it is, cut to 31 bytes.
int fileCSV_setTextQualifier(char* setting, const char* qualifier)
{
    return toSetting(setting, qualifier, kQualifiers, std::size(kQualifiers), 32);
}

// "{Semi-colon}" gives ";", and symbols without a token are taken literally, cut to 31 bytes. The
// output must own 32 bytes.
int fileCSV_getCommentSymbols(char* out, const char* setting)
{
    return fromSetting(out, setting, kCommentSymbols, std::size(kCommentSymbols), 32);
}

// True when a "]" follows the first "[": "3 [1-5]" and "[]" pass, "] [" does not. What stands
// between the brackets is not checked, and the separator is not read.
bool fileCSV_isValueAndRangeString(const TChar* cell, const TChar* /*separator*/, const TChar* qualifier)
{
    if (!cell)
        return false;
    U16 t = trimmed(cell, qualifier);
    size_t open = t.find(u'[');
    return open != U16::npos && t.find(u']', open) != U16::npos;
}

int fileCSV_readValueAndRangeString(const TChar* cell, TChar* value, TChar* range, int* found,
                                    const TChar* /*separator*/, const TChar* qualifier)
{
    // Cleared before any check, so the caller finds 0 after an error too.
    if (found)
        *found = 0;
    if (!cell)
        return TLLIB_ERROR;
    U16 t = trimmed(cell, qualifier);
    if (t.empty())
        return TLLIB_ERROR;
    size_t open = t.find(u'[');
    // The closing bracket is searched for only behind the opening one, so a stray "]" earlier in
    // the text is passed over.
    size_t close = open == U16::npos ? U16::npos : t.find(u']', open);
    // Without a complete pair the whole text is the value, a lone "[" included. The value's output
    // is required here, since there would be nothing else to return.
    if (close == U16::npos) {
        if (!value)
            return TLLIB_ERROR;
        tlTChar_strcpy(value, t.c_str());
        if (range)
            range[0] = 0;
        return TLLIB_SUCCESS;
    }
    // With a pair, either output may be null. For "3 [1-5]" the brackets are at 2 and 6: the value
    // is "3 " with its blank trimmed. Text behind the "]" is dropped.
    if (value)
        tlTChar_strcpy(value, trimBlanks(t.substr(0, open)).c_str());
    // Three units from position 3 give "1-5". Blanks inside the brackets are kept, unlike those
    // around the value.
    if (range)
        tlTChar_strcpy(range, t.substr(open + 1, close - open - 1).c_str());
    if (found)
        *found = 1;
    return TLLIB_SUCCESS;
}

// The size counts units without the terminator, so the output needs size + 1. A negative size
// means no limit, and the caller must then provide room for the whole cell.
int fileCSV_writeValueAndRangeString(TChar* out, const TChar* value, const TChar* range, bool withRange,
                                     const TChar* separator, const TChar* quote, int size)
{
    if (!out || !value)
        return TLLIB_ERROR;
    // A missing or empty quote falls back to the double quote, so the formatter has a character to
    // enclose with.
    const TChar* q = quote && *quote ? quote : u"\"";
    U16 v(value), r(range ? range : u"");
    U16 cell = valueRangeCell(v, r, withRange, separator, q);
    // Shorten the parts, not the finished cell.
    while (size >= 0 && cell.size() > size_t(size) && (!v.empty() || !r.empty())) {
        // The value loses units from its end first, the range only once the value is empty, so the
        // brackets stay whole. "Road" with "1-5" joins to 10 units; for size 8 it becomes "Ro
        // [1-5]". The cell is built anew after each unit because enclosing can change its length.
        if (!v.empty())
            v.pop_back();
        else
            r.pop_back();
        cell = valueRangeCell(v, r, withRange, separator, q);
    }
    tlTChar_strcpy(out, cell.c_str());
    return TLLIB_SUCCESS;
}

// Turns the setting, kept as a double, into a count from 0 to CSV_MAX_COLUMNS that is fit for
// indexing the column arrays.
int fileCSV_getNumColumns(double numColumns)
{
    // Written as a negation so that a NaN, for which every comparison is false, gives 0 as well.
    if (!(numColumns > 0))
        return 0;
    // 7.9 gives 7 and 0.5 gives 0. The limit is applied while the number is still a double, since
    // converting one too large for an int is undefined.
    return int(std::min(std::floor(numColumns), double(CSV_MAX_COLUMNS)));
}

// Builds the document in memory from the dialog's settings and writes it in one step at the end.
// The attribute names must match those in fileCSV_loadSettingsFile.
int fileCSV_saveSettingsFile(const TChar* path)
{
    if (!path || !*path)
        return TLLIB_ERROR;
    const IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    CXmlDom* dom = nullptr;
    CXmlNode* root = nullptr;
    if (mdlXMLDom_create(&dom) != SUCCESS)
        return TLLIB_ERROR;
    // Stays an error unless the root is in place and the file was really written.
    int status = TLLIB_ERROR;
    if (mdlXMLDom_createElement(&root, dom, kRootName) == SUCCESS && mdlXMLDom_setRootElement(dom, root) == SUCCESS) {
        addText(root, u"Separator", csv.cSeparatorA);
        addText(root, u"CommentSymbol", csv.cCommentSymbolsA);
        addDouble(root, u"SkipLines", csv.dSkipLines);
        addDouble(root, u"NumColumns", csv.dNumColumns);
        addDouble(root, u"PreviewLines", csv.dPreviewLines);
        addText(root, u"SkipChars", csv.cSkipCharsA);
        addText(root, u"TextQualifier", csv.cTextQualifierA);
        addInt(root, u"RangesWildcardLevel", csv.wildcardLevel);
        addText(root, u"CodePage", csv.cCharEncodingA);
        // The window's size is kept in importCSV, apart from the other settings, which come from
        // importDialog.
        addInt(root, u"WindowWidth", gSettings.dialog.importCSV.iLastWinWidth);
        addInt(root, u"WindowHeight", gSettings.dialog.importCSV.iLastWinHeight);
        // NumColumns above is written as it is set, while the number of column elements is limited
        // to what the arrays hold.
        int columns = fileCSV_getNumColumns(csv.dNumColumns);
        for (int i = 0; i < columns; ++i) {
            CXmlNode* column = nullptr;
            if (mdlXMLDom_createElement(&column, dom, kColumnName) != SUCCESS)
                break;
            addInt(column, u"FieldTypes", csv.iFieldTypesA[i]);
            addInt(column, u"ColumnWidths", csv.iColWidthsA[i]);
            addInt(column, u"ColumnIndex", csv.iColumnIndexA[i]);
            // The element is attached to the root before its handle is released; the save below
            // reaches it through the root.
            mdlXMLDomElement_appendChild(root, column);
            mdlXMLDomNode_free(column);
        }
        status = mdlXMLDom_save(dom, XMLFILETYPE_Path, path, nullptr, nullptr, u"UTF-8", false, true, true) == SUCCESS
                     ? TLLIB_SUCCESS
                     : TLLIB_ERROR;
    }
    // Reached after success and failure alike. The root's handle is released before the document
    // it belongs to.
    mdlXMLDomNode_free(root);
    mdlXMLDom_free(dom);
    return status;
}

// Changes the live settings attribute by attribute: whatever the file lacks keeps its present
// value, so an incomplete file gives a mix of old and new.
int fileCSV_loadSettingsFile(const TChar* path)
{
    if (!path || !*path)
        return TLLIB_ERROR;
    CXmlDom* dom = nullptr;
    CXmlNode* root = nullptr;
    if (mdlXMLDom_create(&dom) != SUCCESS)
        return TLLIB_ERROR;
    int status = TLLIB_ERROR;
    // A file that cannot be loaded or has no root leaves all settings untouched.
    if (mdlXMLDom_load(dom, XMLFILETYPE_Path, path) == SUCCESS && mdlXMLDom_getRootElement(&root, dom) == SUCCESS) {
        IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
        // The limits leave out the terminator: 31 means that the setting takes up to 32 bytes.
        readText(root, u"Separator", csv.cSeparatorA, 254);
        readText(root, u"CommentSymbol", csv.cCommentSymbolsA, 31);
        readNumber(root, u"SkipLines", XMLDATATYPE_Double, &csv.dSkipLines);
        readNumber(root, u"NumColumns", XMLDATATYPE_Double, &csv.dNumColumns);
        readNumber(root, u"PreviewLines", XMLDATATYPE_Double, &csv.dPreviewLines);
        readText(root, u"SkipChars", csv.cSkipCharsA, 31);
        readText(root, u"TextQualifier", csv.cTextQualifierA, 31);
        readNumber(root, u"RangesWildcardLevel", XMLDATATYPE_Int32, &csv.wildcardLevel);
        readText(root, u"CodePage", csv.cCharEncodingA, 127);
        readNumber(root, u"WindowWidth", XMLDATATYPE_Int32, &gSettings.dialog.importCSV.iLastWinWidth);
        readNumber(root, u"WindowHeight", XMLDATATYPE_Int32, &gSettings.dialog.importCSV.iLastWinHeight);
        // The arrays hold CSV_MAX_COLUMNS columns, whatever the file says.
        int columns = fileCSV_getNumColumns(csv.dNumColumns);
        // The limited whole number is written back, so that the setting agrees with the columns
        // read: 7.9 in the file becomes 7. If the file has no NumColumns, the present count is
        // used.
        csv.dNumColumns = columns;
        // Must follow the reading of NumColumns, which sets how many columns are taken.
        readColumns(root, columns);
        // Success means that the document had a root, not that every attribute was found.
        status = TLLIB_SUCCESS;
    }
    mdlXMLDomNode_free(root);
    mdlXMLDom_free(dom);
    return status;
}

// A missing right, a cancelled dialog and a failed write all come back as TLLIB_ERROR.
int fileCSV_saveSettings(const TChar* argument)
{
    TChar path[MAXFILELENGTH] = {};
    if (!chooseSettingsFile(path, argument, u"Save CSV Settings File", FILEOPEN_MODE_CREATE))
        return TLLIB_ERROR;
    return fileCSV_saveSettingsFile(path);
}

// Loads first and reopens the preview only on success, so a failed load leaves an open import
// dialog as it is.
int fileCSV_loadSettings(const TChar* argument)
{
    TChar path[MAXFILELENGTH] = {};
    if (!chooseSettingsFile(path, argument, u"Load CSV Settings File", FILEOPEN_MODE_OPEN))
        return TLLIB_ERROR;
    int status = fileCSV_loadSettingsFile(path);
    if (status == TLLIB_SUCCESS)
        reopenImportPreview();
    return status;
}
