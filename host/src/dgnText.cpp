// The text form of a design file: one line a record, one element a line.
// host/README.md ("The text form") describes the lines and their fields.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "dgnStore.h"
#include "hostStrings.h"
#include "mdlElement.h"
#include "mdlLinkage.h"
#include "mdlRefFile.h"

namespace {

// The exact first line of the text form. dgnText_toString writes it, readLines compares the whole
// first line with it, and dgnText_isTextForm only asks that the file begin with it. A changed text
// here makes files written with the old one unreadable.
const char* const MAGIC = "dgnhost design file 1";

// ---- numbers and strings --------------------------------------------------------------
// The shortest text that reads back as the same double; plain decimals for
// the values of everyday sizes.
std::string fmtDouble(double v)
{
    // Ample for both forms: the fixed form is used only for zero and for sizes from 1e-4 up to
    // 1e17, so it has at most 17 digits before the point, and the other form may switch to an
    // exponent. That is why r.ec is not looked at.
    char buf[400];
    double a = v < 0 ? -v : v;
    // Outside these bounds to_chars may choose an exponent: 0.0001 gives "0.0001", but 0.00001
    // gives "1e-05". Infinities and NaN fail both comparisons and take the second form too.
    bool plain = a == 0.0 || (a >= 1e-4 && a < 1e17);
    auto r = plain ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                   : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Succeeds only when the whole text is one number, so "1.5x" and " 1.5" are refused. from_chars
// does not depend on the locale, which keeps the decimal point a point everywhere. v may already
// have been overwritten when the result is false.
bool parseDouble(const std::string& s, double& v)
{
    if (s.empty())
        return false;
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars does not accept a leading plus sign, so it is stepped over here.
    if (*b == '+')
        ++b;
    auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e;
}

// Reads decimal, or hexadecimal after 0x. A leading zero does not mean octal: "010" is 10. Signs,
// trailing characters and values above 64 bits are refused.
bool parseU64(const std::string& s, UInt64& v)
{
    if (s.empty())
        return false;
    int base = 10;
    const char* b = s.data();
    const char* e = b + s.size();
    // The length test leaves a lone "0x" to the decimal branch, which stops at the x and so fails.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        b += 2;
    }
    auto r = std::from_chars(b, e, v, base);
    return r.ec == std::errc() && r.ptr == e;
}

// The sign is taken off by hand so that parseU64 can serve both notations: "-0x10" is -16. Without
// a sign the full 64 bits are accepted and reinterpreted, so 0xFFFFFFFFFFFFFFFF becomes -1;
// callers that need a range test it afterwards.
bool parseI64(const std::string& s, Int64& v)
{
    if (!s.empty() && s[0] == '-') {
        UInt64 u;
        // A magnitude of exactly 2^63 is let through because the smallest Int64 needs it.
        if (!parseU64(s.substr(1), u) || u > 0x8000000000000000ull)
            return false;
        // Negating in unsigned arithmetic wraps instead of overflowing: for u = 5 this is 2^64 -
        // 5, which the cast turns into -5, and for 2^63 it is 2^63 again, the smallest Int64.
        v = static_cast<Int64>(0 - u);
        return true;
    }
    UInt64 u;
    if (!parseU64(s, u))
        return false;
    v = static_cast<Int64>(u);
    return true;
}

// Two lower-case digits a byte, high half first, so 0x3F becomes "3f". The bytes stay in record
// order, which means a multi-byte number shows in the machine's byte order.
std::string hex(const uint8_t* p, size_t n)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[p[i] >> 4]);
        out.push_back(digits[p[i] & 15]);
    }
    return out;
}

// The counterpart of hex. An empty text succeeds with no bytes, an odd number of digits fails, and
// after a failure out may hold the bytes decoded so far.
bool unhex(const std::string& s, std::vector<uint8_t>& out)
{
    if (s.size() % 2)
        return false;
    out.clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            char c = s[i + k];
            // Both cases of the letters are accepted, although hex writes lower case; -1 marks any
            // other character.
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0)
                return false;
            v = v * 16 + d;
        }
        out.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

// Escapes whatever would break the one-record-a-line form or end the quotes early; tokenize undoes
// it. Bytes from 0x80 up pass through unchanged, so UTF-8 text stays readable.
std::string quote(const std::string& utf8)
{
    std::string out = "\"";
    // The loop variable is unsigned so that UTF-8 bytes from 0x80 up do not become negative and
    // fall under the c < 0x20 test.
    for (unsigned char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // The remaining control characters get exactly two digits, because tokenize takes
            // exactly two after \x: 0x7F is written as \x7f.
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                out += buf;
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    return out + "\"";
}

std::string quoteW(const WString& w) { return quote(dgnStore_toUtf8(w)); }

// One token of a line: a key (may be empty for a bare value) and a value;
// quoted values are unescaped.
struct Token
{
    std::string key;
    std::string value;
    // Tells a name from a number where both are possible: lv="5" is the level named 5, lv=5 is
    // level number 5. Lines that begin with an id and a name also insist on the quotes.
    bool quoted = false;
};

bool tokenize(const std::string& line, size_t from, std::vector<Token>& out, std::string& err)
{
    size_t i = from, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= n)
            break;
        Token t;
        size_t start = i;
        // Looks for the end of a possible key. Only a '=' makes it one, so the first '=' divides
        // key and value and later ones belong to the value: a=b=c is the key a with the value b=c.
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '=' && line[i] != '"')
            ++i;
        if (i < n && line[i] == '=') {
            t.key = line.substr(start, i - start);
            ++i;
        } else {
            // The word ended at a blank, a quote or the line's end, so it was no key; going back
            // to its start reads it again as a bare value.
            i = start;
        }
        if (i < n && line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    t.value.push_back(c);
                    continue;
                }
                // A backslash as the last character leaves closed false, which is reported below
                // as unterminated text.
                if (i >= n)
                    break;
                char e = line[i++];
                switch (e) {
                case 'n': t.value.push_back('\n'); break;
                case 'r': t.value.push_back('\r'); break;
                case 't': t.value.push_back('\t'); break;
                case 'x': {
                    std::vector<uint8_t> b;
                    // The bounds test comes first, so that \x near the end of the line is refused
                    // instead of being read with one digit.
                    if (i + 2 > n || !unhex(line.substr(i, 2), b)) {
                        err = "bad \\x escape";
                        return false;
                    }
                    t.value.push_back(static_cast<char>(b[0]));
                    i += 2;
                    break;
                }
                // Any other escaped character stands for itself. This is what restores \" and \\,
                // and it also drops the backslash of an escape not listed here.
                default: t.value.push_back(e); break;
                }
            }
            if (!closed) {
                err = "unterminated quoted text";
                return false;
            }
        } else {
            // An unquoted value runs to the next blank and may be empty, as in "key=". Quotes
            // inside it are ordinary characters.
            size_t vs = i;
            while (i < n && line[i] != ' ' && line[i] != '\t')
                ++i;
            t.value = line.substr(vs, i - vs);
        }
        out.push_back(std::move(t));
    }
    return true;
}

// Each part between separators has to be a number, so an empty text, "1,,2" and "1,2," all fail.
// An empty list therefore has no form here; point lists use the word "none" for it. out is
// replaced, not extended.
bool parseDoubles(const std::string& s, std::vector<double>& out, char sep = ',')
{
    out.clear();
    size_t start = 0;
    while (true) {
        size_t end = s.find(sep, start);
        double v;
        if (!parseDouble(s.substr(start, end == std::string::npos ? std::string::npos : end - start), v))
            return false;
        out.push_back(v);
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

// Written for parseDoubles to read back. With n = 0 it gives an empty text, which parseDoubles
// refuses.
std::string joinDoubles(const double* v, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i)
            out.push_back(',');
        out += fmtDouble(v[i]);
    }
    return out;
}

// ---- element types and their body fields --------------------------------------------
struct TypeName
{
    int type;
    const char* name;
};
// Used in both directions, by typeName and typeFromName. The names are part of the file format:
// renaming one makes text that holds the old name unreadable, while a type without an entry is
// still carried by its number.
const TypeName TYPE_NAMES[] = {
    {ELMTYPE_LibraryCell, "libcell"},
    {ELMTYPE_CellHeader, "cell"},
    {ELMTYPE_Line, "line"},
    {ELMTYPE_LineString, "linestring"},
    {ELMTYPE_GroupData, "group"},
    {ELMTYPE_Shape, "shape"},
    {ELMTYPE_TextNode, "textnode"},
    {ELMTYPE_Curve, "curve"},
    {ELMTYPE_ComplexChain, "chain"},
    {ELMTYPE_Conic, "conic"},
    {ELMTYPE_ComplexShape, "complexshape"},
    {ELMTYPE_Ellipse, "ellipse"},
    {ELMTYPE_Arc, "arc"},
    {ELMTYPE_Text, "text"},
    {ELMTYPE_Surface, "surface"},
    {ELMTYPE_Solid, "solid"},
    {ELMTYPE_BsplinePole, "bspole"},
    {ELMTYPE_PointString, "pointstring"},
    {ELMTYPE_Cone, "cone"},
    {ELMTYPE_BsplineSurface, "bssurface"},
    {ELMTYPE_BsplineBoundary, "bsbound"},
    {ELMTYPE_BsplineKnot, "bsknot"},
    {ELMTYPE_BsplineCurve, "bspline"},
    {ELMTYPE_BsplineWeight, "bsweight"},
    {ELMTYPE_Dimension, "dim"},
    {ELMTYPE_SharedCellDef, "scdef"},
    {ELMTYPE_SharedCell, "sharedcell"},
    {ELMTYPE_MultiLine, "multiline"},
    {ELMTYPE_Tag, "tag"},
    {ELMTYPE_ApplicationData, "appdata"},
    {ELMTYPE_RasterHeader, "raster"},
    {ELMTYPE_RasterComponent, "rastercomp"},
    {ELMTYPE_LevelTable, "leveltable"},
    {ELMTYPE_ReferenceAttachment, "refattach"},
};

// A type without a name gives its decimal number, which typeFromName accepts in the same place.
std::string typeName(int type)
{
    for (auto& t : TYPE_NAMES)
        if (t.type == type)
            return t.name;
    return std::to_string(type);
}

// Names are tried first, then a number from 1 to 0xFFFF. More than a byte is allowed because
// writeHeaders puts out the whole type word when its high byte is set.
bool typeFromName(const std::string& s, int& type)
{
    for (auto& t : TYPE_NAMES)
        if (s == t.name) {
            type = t.type;
            return true;
        }
    UInt64 v;
    if (!parseU64(s, v) || v == 0 || v > 0xFFFF)
        return false;
    type = static_cast<int>(v);
    return true;
}

// How a body field is written: numbers, hexadecimal flag words, points and
// matrices of doubles, and the variable parts that follow a count.
enum Kind
{
    // U16 and X16 store the same two bytes and differ only in how they are written; on reading,
    // parseU64 takes either notation for both.
    U16,
    X16,
    U32,
    F64,
    P3,
    QUAT,
    MAT9,
    MAT4,
    // Eight 16-bit words separated by commas, no more and no fewer.
    U16x8,
    // Points after a 32-bit count; DIMPTS has the same text form but a 16-bit count.
    PTS,
    DIMPTS,
    TEXT,
    EDF,
    // The length word counts 16-bit units here, whereas the length word of TEXT counts bytes.
    CELLNAME,
    DATA
};

struct Field
{
    // The reader finds a field by this key. The writer uses it too, except for TEXT, EDF, CELLNAME
    // and DATA, whose write methods spell out text, texthex, edf, name and data themselves. Those
    // keys have to be changed in both places together.
    const char* key;
    int off;  // the field; of a variable part: its count or length
    Kind kind;
    int data = 0;  // of a variable part: where its items begin
};

// The bytes of a text (TEXT), counted by the text's length word; the
// enter-data fields (EDF) follow the text.
constexpr int TEXT_BYTES_AT = ELM_OFFSET(ElmText3d, numBytes);
// The enter-data fields are found through the text's length word, and writeEnterDataFields and
// putEnterDataFields use one offset for it without asking for the dimension. This stops the build
// if the two layouts ever part.
static_assert(ELM_OFFSET(ElmText2d, numBytes) == TEXT_BYTES_AT);

std::vector<Field> lineFields(bool is3D)
{
    return {{"start", ELM_OFFSET_3D2D(is3D, ElmLine, start), P3}, {"end", ELM_OFFSET_3D2D(is3D, ElmLine, end), P3}};
}

// The 3-D offsets serve both dimensions, which requires the count and the first vertex to lie at
// the same place in 2-D. Only the stride differs, and writePoints and putPoints work that out from
// is3D.
std::vector<Field> pointListFields()
{
    return {{"pts", ELM_OFFSET(ElmPointList3d, numVerts), PTS, ELM_OFFSET(ElmPointList3d, vertex)}};
}

// The keys cw and nc are also known by name in readElementToken, which notes that the line gave
// them so that complete leaves them alone. Cells and text nodes use the same two keys.
std::vector<Field> complexHeaderFields()
{
    return {{"cw", ELM_OFFSET(ElmComplexHeader, componentWords), U32},
            {"nc", ELM_OFFSET(ElmComplexHeader, numComponents), U16},
            {"cf", ELM_OFFSET(ElmComplexHeader, flags), X16}};
}

// transform gives the matrix kind that fits the cell type: MAT9 with the 3-D cell, MAT4 with the
// 2-D one. The name begins directly after the struct, so sizeof(Cell) has to remain the size of
// the fixed part.
template <typename Cell>
std::vector<Field> cellFields(Kind transform)
{
    return {{"cw", ELM_OFFSET(Cell, componentWords), U32},
            {"nc", ELM_OFFSET(Cell, numComponents), U16},
            {"cf", ELM_OFFSET(Cell, cellFlags), X16},
            {"cmap", ELM_OFFSET(Cell, classMap), U16x8},
            {"origin", ELM_OFFSET(Cell, origin), P3},
            {"xf", ELM_OFFSET(Cell, transform), transform},
            {"name", ELM_OFFSET(Cell, nameLength), CELLNAME, static_cast<int>(sizeof(Cell))}};
}

// The fields of a text node or a text up to its rotation, which is a
// quaternion in 3-D and an angle in 2-D.
template <typename Node>
std::vector<Field> textNodeFields()
{
    return {{"cw", ELM_OFFSET(Node, componentWords), U32},   {"nc", ELM_OFFSET(Node, numComponents), U16},
            {"node", ELM_OFFSET(Node, nodeNumber), U16},     {"font", ELM_OFFSET(Node, font), U32},
            {"maxlen", ELM_OFFSET(Node, maxLength), U16},    {"just", ELM_OFFSET(Node, justification), U16},
            {"spacing", ELM_OFFSET(Node, lineSpacing), F64}, {"lm", ELM_OFFSET(Node, lengthMult), F64},
            {"hm", ELM_OFFSET(Node, heightMult), F64}};
}

// Holds the fields before the rotation. bodyFields puts quat or rot after them and then adds
// textTailFields, so the written line follows that order.
template <typename Text>
std::vector<Field> textFields()
{
    return {{"font", ELM_OFFSET(Text, font), U32},
            {"just", ELM_OFFSET(Text, justification), U16},
            {"lm", ELM_OFFSET(Text, lengthMult), F64},
            {"hm", ELM_OFFSET(Text, heightMult), F64}};
}

template <typename Text>
std::vector<Field> textTailFields()
{
    // The data offset of edf is the start of the text, not of the enter-data fields themselves;
    // their place is found by adding the text's byte length at the time of reading or writing.
    return {{"origin", ELM_OFFSET(Text, origin), P3},
            {"tf", ELM_OFFSET(Text, textFlags), U32},
            {"tf2", ELM_OFFSET(Text, textFlags2), U32},
            {"slant", ELM_OFFSET(Text, slant), F64},
            {"text", TEXT_BYTES_AT, TEXT, ELM_OFFSET(Text, text)},
            {"edf", ELM_OFFSET(Text, edfCount), EDF, ELM_OFFSET(Text, text)}};
}

// Takes its left side by value, so the chains in bodyFields build up one list in order, left
// before right.
std::vector<Field> operator+(std::vector<Field> a, const std::vector<Field>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The body fields of a type in 3-D or 2-D (P3 is a point of 3 or 2 doubles),
// in the order the writer puts them out.
std::vector<Field> bodyFields(int type, bool is3D)
{
    // type is the low byte of the type word. The field pointers handed out later refer to the
    // vector returned here, so a caller has to keep it while it uses them.
    switch (type) {
    case ELMTYPE_Line: return lineFields(is3D);
    case ELMTYPE_LineString:
    case ELMTYPE_Shape:
    case ELMTYPE_Curve:
    case ELMTYPE_PointString: return pointListFields();
    case ELMTYPE_ComplexChain:
    case ELMTYPE_ComplexShape:
    case ELMTYPE_Surface:
    case ELMTYPE_Solid: return complexHeaderFields();
    case ELMTYPE_CellHeader:
    case ELMTYPE_SharedCellDef:  // shared cells have the cell header's layout
    case ELMTYPE_SharedCell: return is3D ? cellFields<ElmCell3d>(MAT9) : cellFields<ElmCell2d>(MAT4);
    case ELMTYPE_TextNode:
        if (is3D)
            return textNodeFields<ElmTextNode3d>() +
                   std::vector<Field>{{"quat", ELM_OFFSET(ElmTextNode3d, quat), QUAT},
                                      {"origin", ELM_OFFSET(ElmTextNode3d, origin), P3}};
        return textNodeFields<ElmTextNode2d>() + std::vector<Field>{{"rot", ELM_OFFSET(ElmTextNode2d, rotation), F64},
                                                                    {"origin", ELM_OFFSET(ElmTextNode2d, origin), P3}};
    case ELMTYPE_Text:
        if (is3D)
            return textFields<ElmText3d>() + std::vector<Field>{{"quat", ELM_OFFSET(ElmText3d, quat), QUAT}} +
                   textTailFields<ElmText3d>();
        return textFields<ElmText2d>() + std::vector<Field>{{"rot", ELM_OFFSET(ElmText2d, rotation), F64}} +
               textTailFields<ElmText2d>();
    case ELMTYPE_Ellipse:
        if (is3D)
            return {{"a", ELM_OFFSET(ElmEllipse3d, primary), F64},
                    {"b", ELM_OFFSET(ElmEllipse3d, secondary), F64},
                    {"quat", ELM_OFFSET(ElmEllipse3d, quat), QUAT},
                    {"origin", ELM_OFFSET(ElmEllipse3d, origin), P3}};
        return {{"a", ELM_OFFSET(ElmEllipse2d, primary), F64},
                {"b", ELM_OFFSET(ElmEllipse2d, secondary), F64},
                {"rot", ELM_OFFSET(ElmEllipse2d, rotation), F64},
                {"origin", ELM_OFFSET(ElmEllipse2d, origin), P3}};
    case ELMTYPE_Arc:
        if (is3D)
            return {{"sa", ELM_OFFSET(ElmArc3d, startAngle), F64}, {"sw", ELM_OFFSET(ElmArc3d, sweepAngle), F64},
                    {"a", ELM_OFFSET(ElmArc3d, primary), F64},     {"b", ELM_OFFSET(ElmArc3d, secondary), F64},
                    {"quat", ELM_OFFSET(ElmArc3d, quat), QUAT},    {"origin", ELM_OFFSET(ElmArc3d, origin), P3}};
        return {{"sa", ELM_OFFSET(ElmArc2d, startAngle), F64}, {"sw", ELM_OFFSET(ElmArc2d, sweepAngle), F64},
                {"a", ELM_OFFSET(ElmArc2d, primary), F64},     {"b", ELM_OFFSET(ElmArc2d, secondary), F64},
                {"rot", ELM_OFFSET(ElmArc2d, rotation), F64},  {"origin", ELM_OFFSET(ElmArc2d, origin), P3}};
    case ELMTYPE_Dimension:
        return {{"style", ELM_OFFSET(ElmDimension, dimStyleId), U32},
                {"tool", ELM_OFFSET(ElmDimension, tool), U16},
                {"font", ELM_OFFSET(ElmDimension, font), U32},
                {"pts", ELM_OFFSET(ElmDimension, numPoints), DIMPTS, ELMOFF_DimPoints}};
    case ELMTYPE_BsplineCurve:
        return {{"order", ELM_OFFSET(ElmBsplineCurve, order), U16},
                {"bf", ELM_OFFSET(ElmBsplineCurve, curveFlags), X16},
                {"poles", ELM_OFFSET(ElmBsplineCurve, numPoles), U16},
                {"knots", ELM_OFFSET(ElmBsplineCurve, numKnots), U16},
                {"ctype", ELM_OFFSET(ElmBsplineCurve, curveType), U32}};
    case ELMTYPE_ApplicationData:
        return {{"sig", ELM_OFFSET(ElmApplicationData, signature), U16},
                {"block", ELM_OFFSET(ElmApplicationData, blockId), U16},
                {"chunk", ELM_OFFSET(ElmApplicationData, chunkIndex), U16},
                {"data", ELM_OFFSET(ElmApplicationData, chunkLength), DATA, ELM_OFFSET(ElmApplicationData, data)}};
    // A type without a layout has no named fields. Its body goes out as @offset=hex bytes and
    // comes back the same way.
    default: return {};
    }
}

// Doubles of a point, quaternion or matrix field.
int doublesOf(Kind kind, bool is3D)
{
    switch (kind) {
    case P3: return is3D ? 3 : 2;
    case QUAT: return 4;
    case MAT9: return 9;
    case MAT4: return 4;
    default: return 1;
    }
}

// memcpy is used because an offset may be odd, for example after a text with an odd number of
// bytes, and a direct 16-bit read there would be misaligned. The other rd and wr helpers do the
// same; none of them checks bounds, so the callers do that first.
UInt16 rd16(const uint8_t* b, int off)
{
    UInt16 v;
    std::memcpy(&v, b + off, 2);
    return v;
}
UInt32 rd32(const uint8_t* b, int off)
{
    UInt32 v;
    std::memcpy(&v, b + off, 4);
    return v;
}
void wr16(uint8_t* b, int off, UInt16 v) { std::memcpy(b + off, &v, 2); }
void wr32(uint8_t* b, int off, UInt32 v) { std::memcpy(b + off, &v, 4); }
void wrF(uint8_t* b, int off, double v) { std::memcpy(b + off, &v, 8); }

// The 0x prefix is what makes parseU64 read the value back as hexadecimal.
std::string hex16(UInt16 v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04x", v);
    return buf;
}

// ---- writer -------------------------------------------------------------------------------
// A record being written: its bytes, where its body may be read, and which
// bytes a field has shown (the others go out as raw bytes).
struct RecordView
{
    // Borrowed from the element's data, so the entry has to stay unchanged while the view is in
    // use.
    const uint8_t* b;
    int size;
    int from = ELM_HEADER_SIZE;  // the body's first byte
    int bodyEnd;                 // the attribute offset, or the size
    bool is3D = false;
    // One mark for each byte of the record. A method that prints bytes marks them here, and
    // writeUncoveredBytes puts out the non-zero ones left unmarked.
    std::vector<bool> covered;

    // The body reaches to the record's end until writeElement finds an attribute offset inside the
    // record and moves bodyEnd down to it.
    RecordView(const uint8_t* bytes, int n) : b(bytes), size(n), bodyEnd(n), covered(static_cast<size_t>(n), false) {}
    // Stops at the record's end, so a caller may mark a whole header even when the record is
    // shorter.
    void cover(int off, int n)
    {
        for (int i = off; i < off + n && i < size; ++i)
            covered[static_cast<size_t>(i)] = true;
    }
    // Tests against the body, not the record: an 8-byte field that starts 4 bytes before bodyEnd
    // does not fit, even if linkages follow, because its second half would be linkage data.
    bool fits(int off, int n) const { return off >= from && off + n <= bodyEnd; }
};

// The element header and, for a graphic element, the display header.
void writeHeaders(std::ostringstream& out, RecordView& v, const ElementRefEntry* e)
{
    const Elm_hdr* h = reinterpret_cast<const Elm_hdr*>(v.b);
    out << "el " << e->filePos;
    // Names exist only for the low byte. When the high byte holds something, the whole word goes
    // out as a number so that none of it is lost; the reader keeps the word and takes the low byte
    // as the type.
    if (h->type & 0xFF00)
        out << " type=" << h->type;
    else
        out << " type=" << typeName(h->type & 0xFF);
    out << " id=" << h->uniqueId << " fl=" << hex16(h->flags) << " lv=" << h->level
        << " mt=" << fmtDouble(h->lastModified);
    v.cover(0, ELM_HEADER_SIZE);
    // The flag alone is not enough: a record too short for a display header is treated as having
    // none, so the body starts after the element header and is3D stays false.
    bool graphic = (h->flags & ELMFLAG_Graphic) && v.size >= DISP_HEADER_END;
    if (!graphic)
        return;
    const Disp_hdr* d = reinterpret_cast<const Disp_hdr*>(v.b + ELM_HEADER_SIZE);
    // The dimension comes from the record itself and not from the model. bodyFields and the points
    // depend on it, so this has to run before any body field is written.
    v.is3D = (d->props & DISPPROP_3d) != 0;
    v.from = DISP_HEADER_END;
    out << " gg=" << d->graphicGroup << " pri=" << d->priority << " pr=" << hex16(d->props) << " st=" << d->style
        << " wt=" << d->weight << " co=" << d->color
        << " rg=" << joinDoubles(reinterpret_cast<const double*>(&d->range), 6);
    // The reserved word after the properties is left to the raw bytes.
    v.cover(ELMOFF_GraphicGroup, ELMOFF_Props - ELMOFF_GraphicGroup);
    v.cover(ELMOFF_Props, sizeof d->props);
    v.cover(ELMOFF_Style, DISP_HEADER_END - ELMOFF_Style);
}

// A count and the points after it; left to the raw bytes when they do not fit.
void writePoints(std::ostringstream& out, RecordView& v, const Field& f)
{
    bool dimPts = f.kind == DIMPTS;
    int countBytes = dimPts ? 2 : 4;
    if (!v.fits(f.off, countBytes))
        return;
    UInt32 count = dimPts ? rd16(v.b, f.off) : rd32(v.b, f.off);
    int dims = doublesOf(P3, v.is3D);
    int stride = 8 * dims;
    // A count whose points would run past the body is not shown. Neither the count nor the points
    // are marked, so both go out as raw bytes. In 3-D a count of 5 needs 120 bytes after f.data.
    if (f.data + static_cast<long>(count) * stride > v.bodyEnd)
        return;
    v.cover(f.off, countBytes);
    out << " " << f.key << "=";
    // An empty value would be read as one point without numbers and refused, so zero points need a
    // word of their own.
    if (count == 0)
        out << "none";
    for (UInt32 i = 0; i < count; ++i) {
        double p[3];
        std::memcpy(p, v.b + f.data + i * stride, static_cast<size_t>(stride));
        out << (i ? ";" : "") << joinDoubles(p, dims);
    }
    v.cover(f.data, static_cast<int>(count) * stride);
}

// The text as quoted text when it is well-formed UTF-16, else as hexadecimal bytes.
void writeText(std::ostringstream& out, RecordView& v, const Field& f)
{
    if (!v.fits(f.off, 2))
        return;
    UInt16 bytes = rd16(v.b, f.off);
    if (f.data + bytes > v.bodyEnd)
        return;
    v.cover(f.off, 2);
    WString w;
    bool even = bytes % 2 == 0;
    // An odd byte count cannot be whole UTF-16 units; the loop is then skipped and the bytes go
    // out as texthex. A length of 7 gives 14 hexadecimal digits.
    for (int i = 0; even && i + 1 < bytes; i += 2)
        w.push_back(static_cast<WChar>(rd16(v.b, f.data + i)));
    // The conversion to UTF-8 and back is the test itself: text that does not come back unit for
    // unit would be changed by a write and a read, so its bytes are written instead.
    if (even && dgnStore_fromUtf8(dgnStore_toUtf8(w)) == w)
        out << " text=" << quoteW(w);
    else
        out << " texthex=" << hex(v.b + f.data, bytes);
    v.cover(f.data, bytes);
}

// Each enter-data field is three bytes, and the list starts right after the text's last byte. The
// text's length word is therefore needed as well, and if either word lies outside the body nothing
// is written here.
void writeEnterDataFields(std::ostringstream& out, RecordView& v, const Field& f)
{
    if (!v.fits(f.off, 2) || !v.fits(TEXT_BYTES_AT, 2))
        return;
    UInt16 count = rd16(v.b, f.off);
    // With a text of 10 bytes the first field is at f.data + 10 and the second at f.data + 13.
    int at = f.data + rd16(v.b, TEXT_BYTES_AT);
    if (at + 3 * count > v.bodyEnd)
        return;
    v.cover(f.off, 2);
    if (!count)
        return;
    out << " edf=";
    for (int i = 0; i < count; ++i)
        out << (i ? ";" : "") << int(v.b[at + 3 * i]) << "," << int(v.b[at + 3 * i + 1]) << ","
            << int(v.b[at + 3 * i + 2]);
    v.cover(at, 3 * count);
}

void writeCellName(std::ostringstream& out, RecordView& v, const Field& f)
{
    if (!v.fits(f.off, 2))
        return;
    UInt16 units = rd16(v.b, f.off);
    // The length counts 16-bit units, hence the factor of two: a name of 6 units takes 12 bytes.
    if (f.data + 2 * units > v.bodyEnd)
        return;
    WString w;
    for (int i = 0; i < units; ++i)
        w.push_back(static_cast<WChar>(rd16(v.b, f.data + 2 * i)));
    // There is no hexadecimal key for names. A name that UTF-8 cannot carry stays unmarked, and
    // its length and units go out as raw bytes.
    if (dgnStore_fromUtf8(dgnStore_toUtf8(w)) != w)
        return;
    v.cover(f.off, 2);
    v.cover(f.data, 2 * units);
    out << " name=" << quoteW(w);
}

void writeData(std::ostringstream& out, RecordView& v, const Field& f)
{
    if (!v.fits(f.off, 2))
        return;
    UInt16 len = rd16(v.b, f.off);
    if (f.data + len > v.bodyEnd)
        return;
    // Length word and data are marked as one run, which counts on the data following the length
    // word.
    v.cover(f.off, f.data - f.off + len);
    out << " data=" << hex(v.b + f.data, len);
}

// One body field, when it lies inside the body.
void writeBodyField(std::ostringstream& out, RecordView& v, const Field& f)
{
    // In each case printing and marking go together. A field that does not fit does neither, and
    // its bytes are left to writeUncoveredBytes; marking without printing would lose data, and
    // printing without marking would write it twice.
    switch (f.kind) {
    case U16:
    case X16:
        if (v.fits(f.off, 2)) {
            out << " " << f.key << "=";
            if (f.kind == X16)
                out << hex16(rd16(v.b, f.off));
            else
                out << rd16(v.b, f.off);
            v.cover(f.off, 2);
        }
        break;
    case U32:
        if (v.fits(f.off, 4)) {
            out << " " << f.key << "=" << rd32(v.b, f.off);
            v.cover(f.off, 4);
        }
        break;
    case F64:
    case P3:
    case QUAT:
    case MAT9:
    case MAT4: {
        int n = doublesOf(f.kind, v.is3D);
        if (v.fits(f.off, 8 * n)) {
            // Nine doubles hold the largest kind, MAT9.
            double d[9];
            std::memcpy(d, v.b + f.off, static_cast<size_t>(8 * n));
            out << " " << f.key << "=" << (f.kind == F64 ? fmtDouble(d[0]) : joinDoubles(d, n));
            v.cover(f.off, 8 * n);
        }
        break;
    }
    case U16x8:
        if (v.fits(f.off, 16)) {
            out << " " << f.key << "=";
            for (int i = 0; i < 8; ++i)
                out << (i ? "," : "") << rd16(v.b, f.off + 2 * i);
            v.cover(f.off, 16);
        }
        break;
    case PTS:
    case DIMPTS: writePoints(out, v, f); break;
    case TEXT: writeText(out, v, f); break;
    case EDF: writeEnterDataFields(out, v, f); break;
    case CELLNAME: writeCellName(out, v, f); break;
    case DATA: writeData(out, v, f); break;
    }
}

// The linkages from the attribute offset to the size; a header word other
// than the one the id and length give is written after the id.
void writeLinkages(std::ostringstream& out, RecordView& v, const Elm_hdr* h)
{
    // The offset counts 16-bit words. Zero, or an offset at or past the record's end, means there
    // is nothing to walk.
    if (h->attrOffset == 0 || static_cast<int>(h->attrOffset) * 2 >= v.size)
        return;
    int at = static_cast<int>(h->attrOffset) * 2;
    while (at + 4 <= v.size) {
        UInt16 info = rd16(v.b, at);
        UInt16 id = rd16(v.b, at + 2);
        LinkageHeader lh{info, id};
        int words = mdlLinkage_getWords(&lh);
        // A header that gives a length of 0 is taken as four words, and layOutRecord applies the
        // same rule. Both have to agree, or the linkages after such a one would be cut at the
        // wrong place.
        int stored = words == 0 ? 4 : words;
        // A linkage shorter than its own two-word header, or one that runs past the record, ends
        // the walk. What remains is unmarked and goes out as raw bytes.
        if (stored < 2 || at + stored * 2 > v.size)
            break;
        // Builds the header that readLinkageKey would make from the id and the data alone. If it
        // equals the stored word, the shorter form lk=id:hex is enough. A linkage of 6 words shows
        // 6 * 2 - 4 = 8 data bytes.
        LinkageHeader canon{LINKAGE_USERDATA, id};
        mdlLinkage_setWords(&canon, stored);
        out << " lk=" << id;
        if (canon.info != info) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "/0x%04x", info);
            out << buf;
        }
        out << ":" << hex(v.b + at + 4, static_cast<size_t>(stored * 2 - 4));
        v.cover(at, stored * 2);
        at += stored * 2;
    }
}

// Bytes no field shows, as @offset=hex runs (zeros are left out; a run goes
// on over at most four zeros).
void writeUncoveredBytes(std::ostringstream& out, const RecordView& v)
{
    // Leaving out zeros is possible because the reader starts from a cleared buffer. This has to
    // run after all other parts of the record have marked their bytes.
    for (int i = 0; i < v.size;) {
        if (v.covered[static_cast<size_t>(i)] || v.b[i] == 0) {
            ++i;
            continue;
        }
        int j = i, lastNonZero = i;
        // The distance is counted from the last non-zero byte. With the bytes 5, 0, 0, 0, 7 at 100
        // to 104 the 7 is at distance 4 and joins the run; were it at 105, it would start a run of
        // its own.
        while (j < v.size && !v.covered[static_cast<size_t>(j)] && j - lastNonZero <= 4) {
            if (v.b[j])
                lastNonZero = j;
            ++j;
        }
        // The run ends at the last non-zero byte, so the zeros the loop looked past are not
        // printed.
        out << " @" << i << "=" << hex(v.b + i, static_cast<size_t>(lastNonZero - i + 1));
        i = lastNonZero + 1;
    }
}

// Writes the element and then its children, each one level deeper. A parent has to stand before
// its components, because the reader attaches a component to the last element one level up.
void writeElement(std::ostringstream& out, const ElementRefEntry* e, int depth)
{
    RecordView v(e->data.data(), static_cast<int>(e->data.size()));
    const Elm_hdr* h = reinterpret_cast<const Elm_hdr*>(v.b);
    // An offset past the record's end is ignored, and the body then reaches to the end of the
    // record. An offset equal to the size in words leaves the body whole and no linkages.
    if (h->attrOffset != 0 && h->attrOffset * 2 <= static_cast<UInt32>(v.size))
        v.bodyEnd = static_cast<int>(h->attrOffset) * 2;
    // Two blanks a level; readLines divides the indentation by two to get the depth back.
    out << std::string(static_cast<size_t>(depth) * 2, ' ');
    writeHeaders(out, v, e);
    // writeHeaders has to come before this line, since it sets is3D and the start of the body. The
    // raw bytes come last because they are whatever the headers, fields and linkages did not mark.
    for (const Field& f : bodyFields(h->type & 0xFF, v.is3D))
        writeBodyField(out, v, f);
    writeLinkages(out, v, h);
    writeUncoveredBytes(out, v);
    // Both values are written as stored, so layOutRecord uses them instead of working out its own,
    // and a record with spare words at its end keeps its size.
    out << " ao=" << h->attrOffset << " w=" << h->elementSize;
    for (const ItemInstance& item : e->items)
        out << " item=" << quoteW(item.className) << " ip=" << quoteW(item.properties);
    for (const XAttribute& x : e->xattrs)
        out << " xa=" << x.handlerMajor << "." << x.handlerMinor << "." << x.id << ":"
            << hex(x.data.data(), x.data.size());
    out << "\n";
    for (const ElementRefEntry* c : e->children)
        writeElement(out, c, depth + 1);
}

// File and model properties get the prefix "p.", which keeps a property called kind or type apart
// from the line's own fields; the reader cuts those two characters off. Control entries have no
// named fields and use no prefix.
void writeProps(std::ostringstream& out, const PropertyBag& props, const char* prefix)
{
    for (const auto& kv : props)
        out << " " << prefix << kv.first << "=" << quoteW(kv.second);
}

// readFileLine accepts the same three words. Any kind other than the two tested is written as
// design.
const char* kindName(int kind)
{
    return kind == DGNFILE_KIND_CellLibrary ? "cell" : kind == DGNFILE_KIND_DgnLibrary ? "dgnlib" : "design";
}

// The words are those readModelLine accepts; a type outside the list is written as design.
const char* modelTypeName(int type)
{
    return type == DGNMODEL_TYPE_Sheet        ? "sheet"
           : type == DGNMODEL_TYPE_Cell       ? "cell"
           : type == DGNMODEL_TYPE_Extraction ? "extraction"
                                              : "design";
}

struct RefName
{
    int number;
    // The kind a value read under this name gets. writeRef uses the name only when the stored kind
    // is the same.
    int kind;
    const char* name;
};
// Shared by writeRef and readRefLine, so one entry gives a parameter its name in both directions.
// Parameters without an entry are written with a kind letter and their number.
const RefName REF_NAMES[] = {
    {REFPARAM_AttachNumber, REFPARAMTYPE_Integer, "number"}, {REFPARAM_FileName, REFPARAMTYPE_Text, "file"},
    {REFPARAM_ModelName, REFPARAMTYPE_Text, "model"},        {REFPARAM_LogicalName, REFPARAMTYPE_Text, "logical"},
    {REFPARAM_Description, REFPARAMTYPE_Text, "desc"},       {REFPARAM_FoundFileName, REFPARAMTYPE_Text, "found"},
    {REFPARAM_PortableName, REFPARAMTYPE_Text, "portable"},  {REFPARAM_AttachMethod, REFPARAMTYPE_Integer, "method"},
    {REFPARAM_NestDepth, REFPARAMTYPE_Integer, "depth"},     {REFPARAM_Scale, REFPARAMTYPE_Double, "scale"},
    {REFPARAM_Display, REFPARAMTYPE_Boolean, "display"},     {REFPARAM_Snap, REFPARAMTYPE_Boolean, "snap"},
    {REFPARAM_Locate, REFPARAMTYPE_Boolean, "locate"},       {REFPARAM_OffsetX, REFPARAMTYPE_Double, "dx"},
    {REFPARAM_OffsetY, REFPARAMTYPE_Double, "dy"},           {REFPARAM_OffsetZ, REFPARAMTYPE_Double, "dz"},
};

// word has to be one that LINE_READERS knows. readControlLine takes the number, the quoted name
// and then the properties in this order.
void writeControl(std::ostringstream& out, const char* word, const std::vector<ControlEntry>& table)
{
    for (const ControlEntry& c : table) {
        out << word << " " << c.number << " " << quoteW(c.name);
        writeProps(out, c.props, "");
        out << "\n";
    }
}

// A reference attachment: its parameters by name, or by kind letter and number.
void writeRef(std::ostringstream& out, const RefAttachment& att)
{
    out << "ref";
    for (const auto& kv : att.params) {
        const RefParamValue& v = kv.second;
        std::string key;
        // A listed parameter stored with another kind keeps an empty key here and gets the letter
        // form below; under its name the reader would give it the listed kind instead.
        for (const RefName& n : REF_NAMES)
            if (n.number == kv.first && n.kind == v.kind)
                key = n.name;
        if (key.empty()) {
            // The letters match the ones in readRefLine: parameter 77 stored as a double becomes
            // d77. Any kind without a letter of its own is written as b.
            char k = v.kind == REFPARAMTYPE_Text      ? 't'
                     : v.kind == REFPARAMTYPE_Integer ? 'i'
                     : v.kind == REFPARAMTYPE_Int64   ? 'l'
                     : v.kind == REFPARAMTYPE_Double  ? 'd'
                                                      : 'b';
            key = std::string(1, k) + std::to_string(kv.first);
        }
        out << " " << key << "=";
        if (v.kind == REFPARAMTYPE_Text)
            out << quoteW(v.text);
        else if (v.kind == REFPARAMTYPE_Double)
            out << fmtDouble(v.real);
        else
            out << v.integer;
    }
    out << "\n";
}

// ---- reader ---------------------------------------------------------------------------------
struct Pending
{
    ElementRefEntry* entry;
    // Whether the line itself gave nc, cw and rg. complete fills in only what was not given, so a
    // written file comes back with its own values.
    bool hasNc, hasCw, hasRange;
};

struct Reader
{
    // Owned by the reader until finishFile moves it out. After an error it is dropped together
    // with everything read so far.
    std::unique_ptr<DgnFile> file;
    // The model that info, flags, control, reference and element lines go to; null until the first
    // model line.
    DgnModel* model = nullptr;
    std::vector<ElementRefEntry*> stack;                    // last element at each depth
    std::unordered_map<ElementRefEntry*, Pending> pending;  // elements of the current model
    // Each element is built here before it is copied into the model. It is larger than the biggest
    // element by 1024 bytes.
    std::vector<uint8_t> buffer = std::vector<uint8_t>(static_cast<size_t>(MAX_ELEMENT_SIZE) + 1024, 0);
    // A scratch element for mdlElement_init, kept apart so that its default content does not get
    // into the record being built.
    std::vector<uint8_t> probe = std::vector<uint8_t>(static_cast<size_t>(MAX_ELEMENT_SIZE), 0);
    size_t dirty = static_cast<size_t>(MAX_ELEMENT_SIZE) + 1024;  // bytes of buffer that may hold data
    int line = 0;
    // Empty as long as nothing went wrong; finishFile decides by it whether there is a result.
    std::string error;

    // Returns false so that a reader can report and leave in one statement. A second call would
    // replace the message, so callers pass the false on without failing again.
    bool fail(const std::string& why)
    {
        error = "line " + std::to_string(line) + ": " + why;
        return false;
    }
};

bool setTextProp(PropertyBag& bag, const Token& t)
{
    propertyBag_set(bag, t.key, dgnStore_fromUtf8(t.value));
    return true;
}

bool readFileLine(Reader& r, const std::vector<Token>& toks)
{
    DgnFile& f = *r.file;
    // The fields may come in any order and all are optional. A known key with an unreadable number
    // fails its own condition, drops through to the last branch and is reported there with the
    // unknown keys.
    for (const Token& t : toks) {
        UInt64 u;
        double d;
        Int64 i;
        if (t.key == "kind") {
            if (t.value == "design")
                f.kind = DGNFILE_KIND_Design;
            else if (t.value == "cell")
                f.kind = DGNFILE_KIND_CellLibrary;
            else if (t.value == "dgnlib")
                f.kind = DGNFILE_KIND_DgnLibrary;
            else
                return r.fail("unknown file kind '" + t.value + "'");
        } else if (t.key == "created" && parseDouble(t.value, d)) {
            f.created = d;
        } else if (t.key == "saved" && parseDouble(t.value, d)) {
            f.lastSaved = d;
        } else if (t.key == "nextid" && parseU64(t.value, u)) {
            // The larger value wins, so a small nextid in the text cannot lower the counter the
            // new file started with.
            f.nextElementId = std::max<UInt64>(f.nextElementId, u);
        } else if (t.key == "default" && parseI64(t.value, i)) {
            f.defaultModelId = static_cast<int>(i);
        } else if (t.key.rfind("p.", 0) == 0) {
            propertyBag_set(f.props, t.key.substr(2), dgnStore_fromUtf8(t.value));
        } else {
            return r.fail("unknown or bad file field '" + t.key + "'");
        }
    }
    return true;
}

// "template <id> "<name>" parent=<id> group=0|1 default=0|1": a node of
// the file's element templates (a group when group=1).
bool readTemplateLine(Reader& r, const std::vector<Token>& toks)
{
    UInt64 id;
    // Position matters for the first two tokens only: a bare id and a quoted name. Everything
    // after them is key=value in any order.
    if (toks.size() < 2 || !toks[0].key.empty() || !parseU64(toks[0].value, id) || id == 0 || !toks[1].key.empty() ||
        !toks[1].quoted)
        return r.fail("a template line begins with the template's id (not 0) and its quoted name");
    for (const ElementTemplateNode& n : r.file->elementTemplates)
        if (n.id == id)
            return r.fail("template id " + std::to_string(id) + " is used twice");
    ElementTemplateNode node;
    node.id = id;
    node.name = dgnStore_fromUtf8(toks[1].value);
    for (size_t k = 2; k < toks.size(); ++k) {
        const Token& t = toks[k];
        UInt64 u;
        // The parent's id is stored as given and not looked up, so the order of template lines
        // does not matter here.
        if (t.key == "parent" && parseU64(t.value, u))
            node.parentId = u;
        else if (t.key == "group" && (t.value == "0" || t.value == "1"))
            node.allowsChildren = t.value == "1";
        else if (t.key == "default" && (t.value == "0" || t.value == "1"))
            node.hasDefaultInstance = t.value == "1";
        else
            return r.fail("unknown or bad template field '" + t.key + "'");
    }
    r.file->elementTemplates.push_back(node);
    return true;
}

// "tparam <id> kind=<k> text="..." number=<n> values=<4 numbers>
// overrides=<n>": one entry of a parameter of the template with that id
// (given before); the entries of one kind form its parameter, in order.
bool readTemplateParamLine(Reader& r, const std::vector<Token>& toks)
{
    UInt64 id;
    if (toks.empty() || !toks[0].key.empty() || !parseU64(toks[0].value, id))
        return r.fail("a tparam line begins with its template's id");
    ElementTemplateNode* node = nullptr;
    for (ElementTemplateNode& n : r.file->elementTemplates)
        if (n.id == id)
            node = &n;
    if (!node)
        return r.fail("tparam of template " + std::to_string(id) + ", which no template line gave before");
    // -1 stands for not given; the range test below lets no negative kind in, so the two cannot be
    // confused.
    int kind = -1;
    ElementTemplateEntry entry;
    for (size_t k = 1; k < toks.size(); ++k) {
        const Token& t = toks[k];
        Int64 i;
        UInt64 u;
        std::vector<double> v;
        if (t.key == "kind" && parseI64(t.value, i) && i >= 0 && i <= 0x7FFFFFFF)
            kind = static_cast<int>(i);
        else if (t.key == "text")
            entry.text = dgnStore_fromUtf8(t.value);
        else if (t.key == "number" && parseI64(t.value, i) && i >= INT32_MIN && i <= INT32_MAX)
            entry.number = static_cast<Int32>(i);
        else if (t.key == "values" && parseDoubles(t.value, v) && v.size() == 4)
            std::copy(v.begin(), v.end(), entry.values);
        else if (t.key == "overrides" && parseU64(t.value, u) && u <= 0xFFFFFFFFull)
            entry.overrides = static_cast<UInt32>(u);
        else
            return r.fail("unknown or bad tparam field '" + t.key + "'");
    }
    if (kind < 0)
        return r.fail("a tparam line needs its kind");
    // Entries of one kind are collected in the order of their lines, even when lines of other
    // kinds stand between them. The first line of a kind creates the parameter.
    for (ElementTemplateParam& p : node->params)
        if (p.kind == kind) {
            p.entries.push_back(entry);
            return true;
        }
    node->params.push_back(ElementTemplateParam{kind, {entry}});
    return true;
}

void writeTemplates(std::ostream& out, const std::vector<ElementTemplateNode>& nodes)
{
    // A template's own line has to come before its tparam lines, since the reader refuses a tparam
    // whose template is not known yet.
    for (const ElementTemplateNode& n : nodes) {
        out << "template " << n.id << " " << quoteW(n.name) << " parent=" << n.parentId
            << " group=" << (n.allowsChildren ? 1 : 0) << " default=" << (n.hasDefaultInstance ? 1 : 0) << "\n";
        for (const ElementTemplateParam& p : n.params)
            for (const ElementTemplateEntry& e : p.entries)
                out << "tparam " << n.id << " kind=" << p.kind << " text=" << quoteW(e.text) << " number=" << e.number
                    << " values=" << joinDoubles(e.values, 4) << " overrides=" << e.overrides << "\n";
    }
}

bool finishModel(Reader& r);

bool readModelLine(Reader& r, const std::vector<Token>& toks)
{
    // The model before this one is complete now, so its missing counts and ranges are filled in
    // first. That has to happen while r.model and r.pending still belong to it.
    if (!finishModel(r))
        return false;
    Int64 id;
    if (toks.size() < 2 || !toks[0].key.empty() || !parseI64(toks[0].value, id) || !toks[1].key.empty() ||
        !toks[1].quoted)
        return r.fail("a model line begins with the model's id and its quoted name");
    // The id must fit a non-negative int and be new in the file.
    if (id < 0 || id > 0x7FFFFFFF || dgnStore_findModel(r.file.get(), static_cast<int>(id)))
        return r.fail("model id " + std::to_string(id) + " is invalid or used twice");
    WString name = dgnStore_fromUtf8(toks[1].value);
    if (name.empty() || dgnStore_findModelByName(r.file.get(), name))
        return r.fail("the model name is empty or used twice");
    int type = DGNMODEL_TYPE_Design;
    // A model line without 3d= makes a 3-D model; any value other than "0" does so too.
    bool is3D = true;
    UInt64 eof = 0;
    WString desc;
    bool noInfo = false;
    PropertyBag props;
    for (size_t k = 2; k < toks.size(); ++k) {
        const Token& t = toks[k];
        if (t.key == "type") {
            if (t.value == "design")
                type = DGNMODEL_TYPE_Design;
            else if (t.value == "sheet")
                type = DGNMODEL_TYPE_Sheet;
            else if (t.value == "cell")
                type = DGNMODEL_TYPE_Cell;
            else if (t.value == "extraction")
                type = DGNMODEL_TYPE_Extraction;
            else
                return r.fail("unknown model type '" + t.value + "'");
        } else if (t.key == "3d") {
            is3D = t.value != "0";
        } else if (t.key == "desc") {
            desc = dgnStore_fromUtf8(t.value);
        } else if (t.key == "eof" && parseU64(t.value, eof) && eof <= 0xFFFFFFFFull) {
        } else if (t.key == "noinfo") {
            noInfo = t.value != "0";
        } else if (t.key.rfind("p.", 0) == 0) {
            propertyBag_set(props, t.key.substr(2), dgnStore_fromUtf8(t.value));
        } else {
            return r.fail("unknown or bad model field '" + t.key + "'");
        }
    }
    int savedNext = r.file->nextModelId;
    // The model is created after the whole line has been read, so a refused line adds nothing to
    // the file.
    DgnModel* m = dgnStore_newModel(r.file.get(), static_cast<int>(id), name, type, is3D);
    (void)savedNext;
    m->item.description = desc;
    m->hasInfo = !noInfo;
    m->props = props;
    // Positions start at 1, because 0 means that none was given. finishFile later raises this past
    // the highest position in use.
    m->nextFilePos = std::max<UInt32>(1, static_cast<UInt32>(eof));
    r.model = m;
    // With an empty stack the first element of the model has to stand at depth 0, and no component
    // can be attached to an element of the model before.
    r.stack.clear();
    r.pending.clear();
    return true;
}

bool readInfoLine(Reader& r, const std::vector<Token>& toks)
{
    if (!r.model)
        return r.fail("model information before any model");
    MSModelInfo& info = r.model->info;
    for (const Token& t : toks) {
        double d;
        std::vector<double> v;
        Int64 i;
        if (t.key == "master" || t.key == "sub") {
            WString w = dgnStore_fromUtf8(t.value);
            // The labels are fixed arrays. A longer text is cut to MODELINFO_LABEL_SIZE - 1 units
            // so that the closing zero still fits; the writer relies on that zero to find the end.
            WChar* out = t.key == "master" ? info.masterLabel : info.subLabel;
            size_t n = std::min<size_t>(w.size(), MODELINFO_LABEL_SIZE - 1);
            std::copy(w.begin(), w.begin() + static_cast<long>(n), out);
            out[n] = 0;
        } else if (t.key == "uorpersub" && parseDouble(t.value, d)) {
            info.uorPerSub = d;
        } else if (t.key == "subpermaster" && parseDouble(t.value, d)) {
            info.subPerMaster = d;
        } else if (t.key == "precision" && parseI64(t.value, i)) {
            info.linearPrecision = static_cast<int>(i);
        } else if (t.key == "origin" && parseDoubles(t.value, v) && v.size() == 3) {
            info.globalOrigin = {v[0], v[1], v[2]};
        } else if (t.key == "annscale" && parseDouble(t.value, d)) {
            r.model->annotationScale = d;
        } else {
            return r.fail("unknown or bad model information field '" + t.key + "'");
        }
    }
    return true;
}

bool readFlagsLine(Reader& r, const std::vector<Token>& toks)
{
    if (!r.model)
        return r.fail("model flags before any model");
    for (const Token& t : toks) {
        Int64 n, v;
        // Here the key itself is a number, as in 12=1, so both sides are parsed.
        if (!parseI64(t.key, n) || !parseI64(t.value, v))
            return r.fail("model flags are number=value");
        // A value of zero is accepted but not stored.
        if (v)
            r.model->flags[static_cast<int>(n)] = static_cast<int>(v);
    }
    return true;
}

// table is a pointer to one of DgnModel's control tables, so a single method serves levels, fonts
// and the three kinds of styles.
bool readControlLine(Reader& r, std::vector<ControlEntry> DgnModel::*table, const std::vector<Token>& toks)
{
    if (!r.model)
        return r.fail("a control entry before any model");
    ControlEntry c;
    if (toks.size() < 2 || !toks[0].key.empty() || !parseI64(toks[0].value, c.number) || !toks[1].quoted)
        return r.fail("a control entry begins with its number and quoted name");
    c.name = dgnStore_fromUtf8(toks[1].value);
    for (size_t k = 2; k < toks.size(); ++k) {
        if (toks[k].key.empty())
            return r.fail("control entry properties are key=value");
        setTextProp(c.props, toks[k]);
    }
    (r.model->*table).push_back(c);
    return true;
}

bool readColorsLine(Reader& r, const std::vector<Token>& toks)
{
    std::vector<uint8_t> bytes;
    if (!r.model || toks.size() != 1 || !unhex(toks[0].value, bytes) || bytes.size() != 768)
        return r.fail("a colour table is 768 bytes in hex");
    // Reached only when exactly 768 bytes were decoded, so the copy fills the table and
    // hasColorTable is not set for a partial one.
    r.model->hasColorTable = true;
    std::copy(bytes.begin(), bytes.end(), r.model->colorTable);
    return true;
}

bool readRefLine(Reader& r, const std::vector<Token>& toks)
{
    if (!r.model)
        return r.fail("a reference before any model");
    // The attachment is built apart from the model and added once all its parameters are read.
    auto att = std::make_unique<RefAttachment>();
    for (const Token& t : toks) {
        RefParamValue v;
        int number = -1;
        for (const RefName& n : REF_NAMES)
            if (t.key == n.name) {
                number = n.number;
                v.kind = n.kind;
            }
        // Tried only when no name matched. The key d77 gives number 77 and the kind double; a
        // letter that is not listed gives kind 0, which is refused below.
        if (number < 0 && t.key.size() > 1) {
            Int64 n;
            char k = t.key[0];
            if (parseI64(t.key.substr(1), n) && n >= 0 && n < 100000) {
                number = static_cast<int>(n);
                v.kind = k == 't'   ? REFPARAMTYPE_Text
                         : k == 'i' ? REFPARAMTYPE_Integer
                         : k == 'l' ? REFPARAMTYPE_Int64
                         : k == 'd' ? REFPARAMTYPE_Double
                         : k == 'b' ? REFPARAMTYPE_Boolean
                                    : 0;
            }
        }
        if (number < 0 || v.kind == 0)
            return r.fail("unknown reference parameter '" + t.key + "'");
        bool ok = true;
        switch (v.kind) {
        case REFPARAMTYPE_Text: v.text = dgnStore_fromUtf8(t.value); break;
        case REFPARAMTYPE_Double: ok = parseDouble(t.value, v.real); break;
        // Integers, 64-bit integers and booleans share one member, so a single parse serves them,
        // just as writeRef prints them alike.
        default: ok = parseI64(t.value, v.integer); break;
        }
        if (!ok)
            return r.fail("bad value of reference parameter '" + t.key + "'");
        att->params[number] = v;
    }
    r.model->refs.push_back(std::move(att));
    return true;
}

// ---- element lines ----------------------------------------------------------------------
// One element line as it is read: the record being built in the reader's
// buffer and what the line gave besides the record's fields.
struct ElementLine
{
    int depth = 0;
    UInt64 pos = 0;  // the file position given, or 0
    // The whole 16-bit word, which goes into the header as it is; type below is only its low byte
    // and picks the layout.
    int typeWord = 0;
    int type = 0;
    bool graphicType = false;  // a type that has a display header
    bool is3D = false;
    // b and el are two views of the same bytes in the reader's buffer, valid until the next
    // element line clears it.
    uint8_t* b = nullptr;
    MSElement* el = nullptr;
    int initialEnd = 0;  // the size of a new element of the type
    int end = 0;         // the end of the bytes the fields wrote
    // Needed because a value of zero is meaningful: ao=0 is not the same as no ao at all.
    bool hasAo = false, hasW = false, hasNc = false, hasCw = false, hasRange = false, hasId = false;
    // Both count 16-bit words, as the header does, while end and initialEnd count bytes.
    UInt64 ao = 0, w = 0;
    std::vector<Field> fields;                                     // the type's body fields
    // The pointers refer to fields in this struct and to the token list of readElementLine, so
    // neither list may change before layOutRecord has used them.
    std::vector<std::pair<const Field*, const Token*>> enterData;  // written after the text
    // Byte offset and bytes of each @ key, in the order of the line.
    std::vector<std::pair<int, std::vector<uint8_t>>> patches;
    std::vector<std::pair<LinkageHeader, std::vector<uint8_t>>> links;
    std::vector<ItemInstance> items;
    std::vector<XAttribute> xattrs;
};

// Up to n values separated by sep; the whole text when there is no sep.
std::vector<std::string> splitList(const std::string& s, char sep)
{
    // The result has at least one part: an empty text gives one empty part, and "1;" gives "1" and
    // an empty one. The callers' number checks then refuse the empty parts.
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return out;
        start = at + 1;
    }
}

bool putNumbers(Reader& r, ElementLine& e, const Field& f, const Token& t)
{
    std::vector<double> v;
    size_t n = static_cast<size_t>(doublesOf(f.kind, e.is3D));
    // A 2-D element also accepts points with three numbers and drops the third: origin=10,20,0
    // writes 10 and 20. The other kinds need their exact count.
    if (!parseDoubles(t.value, v) || (v.size() != n && !(f.kind == P3 && v.size() == 3 && !e.is3D)))
        return r.fail("'" + t.key + "' needs " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i)
        wrF(e.b, f.off + 8 * static_cast<int>(i), v[i]);
    // Fields may come in any order, so the end only ever grows. layOutRecord works out the
    // record's size from it, which means that a method writing bytes has to raise it.
    e.end = std::max(e.end, f.off + 8 * static_cast<int>(n));
    return true;
}

bool putWords(Reader& r, ElementLine& e, const Field& f, const Token& t)
{
    size_t start = 0;
    UInt64 u;
    for (int i = 0; i < 8; ++i) {
        size_t comma = t.value.find(',', start);
        // A comma has to follow each of the first seven numbers and none the eighth, so exactly
        // eight are accepted. For the last one comma is npos, and the substring runs to the end of
        // the text.
        if ((comma == std::string::npos) != (i == 7) || !parseU64(t.value.substr(start, comma - start), u) ||
            u > 0xFFFF)
            return r.fail("'" + t.key + "' needs 8 numbers");
        wr16(e.b, f.off + 2 * i, static_cast<UInt16>(u));
        start = comma + 1;
    }
    e.end = std::max(e.end, f.off + 16);
    return true;
}

bool putPoints(Reader& r, ElementLine& e, const Field& f, const Token& t)
{
    bool dimPts = f.kind == DIMPTS;
    std::vector<std::string> pts;
    if (t.value != "none")
        pts = splitList(t.value, ';');
    int dims = doublesOf(P3, e.is3D);
    int stride = 8 * dims;
    // Checked before anything is written, since the points go straight into the buffer. The count
    // of a dimension has 16 bits, hence its second limit.
    if (f.data + static_cast<long>(pts.size()) * stride > MAX_ELEMENT_SIZE - 64 || (dimPts && pts.size() > 0xFFFF))
        return r.fail("too many points");
    std::vector<double> v;
    for (size_t i = 0; i < pts.size(); ++i) {
        // As with single points, a 2-D element may be given three numbers for each point, and the
        // third is left out.
        if (!parseDoubles(pts[i], v) || (v.size() != static_cast<size_t>(dims) && !(v.size() == 3 && !e.is3D)))
            return r.fail("a point of '" + t.key + "' needs " + std::to_string(dims) + " numbers");
        for (int k = 0; k < dims; ++k)
            wrF(e.b, f.data + static_cast<int>(i) * stride + 8 * k, v[static_cast<size_t>(k)]);
    }
    if (dimPts)
        wr16(e.b, f.off, static_cast<UInt16>(pts.size()));
    else
        wr32(e.b, f.off, static_cast<UInt32>(pts.size()));
    // Even without points the end reaches f.data, so the count word is always inside the body.
    e.end = std::max(e.end, std::max(f.data, f.data + static_cast<int>(pts.size()) * stride));
    return true;
}

// The text as text= (UTF-8, stored as UTF-16) or as texthex= (its bytes).
bool putText(Reader& r, ElementLine& e, const Field& f, const Token& t)
{
    if (t.key == "texthex") {
        std::vector<uint8_t> data;
        // The length word has 16 bits and counts bytes, so 65,535 is the most it can tell.
        if (!unhex(t.value, data) || data.size() > 65535)
            return r.fail("bad text bytes");
        wr16(e.b, f.off, static_cast<UInt16>(data.size()));
        if (!data.empty())
            std::memcpy(e.b + f.data, data.data(), data.size());
        e.end = std::max(e.end, f.data + static_cast<int>(data.size()));
        return true;
    }
    WString txt = dgnStore_fromUtf8(t.value);
    // 65,534 is the largest even number the length word holds, which is 32,767 UTF-16 units.
    if (txt.size() * 2 > 65534)
        return r.fail("the text is too long");
    wr16(e.b, f.off, static_cast<UInt16>(txt.size() * 2));
    for (size_t i = 0; i < txt.size(); ++i)
        wr16(e.b, f.data + 2 * static_cast<int>(i), txt[i]);
    e.end = std::max(e.end, f.data + 2 * static_cast<int>(txt.size()));
    return true;
}

// The enter-data fields "start,length,justification;..." after the text,
// which must be in place.
bool putEnterDataFields(Reader& r, ElementLine& e, const Field& f, const Token& t)
{
    // The place depends on the text's length word. layOutRecord therefore calls this after all
    // tokens have been read, and an edf that stands before its text in the line still works.
    int at = f.data + rd16(e.b, TEXT_BYTES_AT);
    int count = 0;
    for (const std::string& one : splitList(t.value, ';')) {
        int s = 0, l = 0, j = 0;
        // Each of the three numbers is stored in one byte, hence the limit of 255.
        if (std::sscanf(one.c_str(), "%d,%d,%d", &s, &l, &j) != 3 || s < 0 || s > 255 || l < 0 || l > 255 || j < 0 ||
            j > 255)
            return r.fail("an enter-data field is start,length,justification");
        e.b[at + 3 * count] = static_cast<uint8_t>(s);
        e.b[at + 3 * count + 1] = static_cast<uint8_t>(l);
        e.b[at + 3 * count + 2] = static_cast<uint8_t>(j);
        ++count;
    }
    wr16(e.b, f.off, static_cast<UInt16>(count));
    e.end = std::max(e.end, at + 3 * count);
    return true;
}

bool putCellName(Reader& r, ElementLine& e, const Field& f, const Token& t)
{
    WString w = dgnStore_fromUtf8(t.value);
    if (w.size() > 4096)
        return r.fail("the cell name is too long");
    // Units, not bytes, as writeCellName expects.
    wr16(e.b, f.off, static_cast<UInt16>(w.size()));
    for (size_t i = 0; i < w.size(); ++i)
        wr16(e.b, f.data + 2 * static_cast<int>(i), w[i]);
    e.end = std::max(e.end, f.data + 2 * static_cast<int>(w.size()));
    return true;
}

bool putData(Reader& r, ElementLine& e, const Field& f, const Token& t)
{
    std::vector<uint8_t> bytes;
    if (!unhex(t.value, bytes) || bytes.size() > 65535)
        return r.fail("'data' is at most 65,535 bytes in hex");
    wr16(e.b, f.off, static_cast<UInt16>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(e.b + f.data, bytes.data(), bytes.size());
    e.end = std::max(e.end, f.data + static_cast<int>(bytes.size()));
    return true;
}

// A body field into the record.
bool putField(Reader& r, ElementLine& e, const Field& f, const Token& t)
{
    UInt64 u;
    double d;
    // Numbers are tested against the width of their field before the cast, so a value that is too
    // large is refused and not cut. Each case also raises e.end past the bytes it wrote.
    switch (f.kind) {
    case U16:
    case X16:
        if (!parseU64(t.value, u) || u > 0xFFFF)
            return r.fail("bad value of '" + t.key + "'");
        wr16(e.b, f.off, static_cast<UInt16>(u));
        e.end = std::max(e.end, f.off + 2);
        return true;
    case U32:
        if (!parseU64(t.value, u) || u > 0xFFFFFFFFull)
            return r.fail("bad value of '" + t.key + "'");
        wr32(e.b, f.off, static_cast<UInt32>(u));
        e.end = std::max(e.end, f.off + 4);
        return true;
    case F64:
        if (!parseDouble(t.value, d))
            return r.fail("bad value of '" + t.key + "'");
        wrF(e.b, f.off, d);
        e.end = std::max(e.end, f.off + 8);
        return true;
    case P3:
    case QUAT:
    case MAT9:
    case MAT4: return putNumbers(r, e, f, t);
    case U16x8: return putWords(r, e, f, t);
    case PTS:
    case DIMPTS: return putPoints(r, e, f, t);
    case TEXT: return putText(r, e, f, t);
    case EDF: return putEnterDataFields(r, e, f, t);
    case CELLNAME: return putCellName(r, e, f, t);
    case DATA: return putData(r, e, f, t);
    }
    // Not reached while the switch names every Kind; a new Kind without a case here ends the
    // reading with this message.
    return r.fail("internal: field kind");
}

// The body field a key names: its own key, or texthex= for the text.
const Field* fieldOf(const ElementLine& e, const std::string& key)
{
    const Field* found = nullptr;
    for (const Field& f : e.fields)
        if (key == f.key || (f.kind == TEXT && key == "texthex"))
            found = &f;
    return found;
}

// ---- the header keys of an element line ----
bool readIdKey(Reader& r, ElementLine& e, const Token& t)
{
    UInt64 u;
    if (!parseU64(t.value, u))
        return r.fail("bad id");
    // Without an id the header keeps 0 when appendRecord passes the record on.
    e.el->ehdr.uniqueId = u;
    e.hasId = true;
    return true;
}

bool readFlagsKey(Reader& r, ElementLine& e, const Token& t)
{
    UInt64 u;
    if (!parseU64(t.value, u) || u > 0xFFFF)
        return r.fail("bad flags");
    // Replaces all the flags prepareRecord set, including the component flag of an indented
    // element. A hand-written fl= therefore has to carry those bits itself.
    e.el->ehdr.flags = static_cast<UInt16>(u);
    return true;
}

// A level by number, or by its quoted name in the model's level table.
bool readLevelKey(Reader& r, ElementLine& e, const Token& t)
{
    if (t.quoted) {
        WString name = dgnStore_fromUtf8(t.value);
        const ControlEntry* found = nullptr;
        // The names come from the level lines read so far, so these have to stand before the
        // element in the model. Case is ignored, and among equal names the last one wins.
        for (const ControlEntry& c : r.model->levels)
            if (hostStrings_equalNoCase(c.name, name))
                found = &c;
        if (!found)
            return r.fail("no level named '" + t.value + "'");
        e.el->ehdr.level = static_cast<UInt32>(found->number);
        return true;
    }
    UInt64 u;
    if (!parseU64(t.value, u) || u > 0xFFFFFFFFull)
        return r.fail("bad level");
    e.el->ehdr.level = static_cast<UInt32>(u);
    return true;
}

bool readTimeKey(Reader& r, ElementLine& e, const Token& t)
{
    double d;
    if (!parseDouble(t.value, d))
        return r.fail("bad time");
    e.el->ehdr.lastModified = d;
    return true;
}

// gg, pri, pr, st, wt, co and rg: the display header.
bool readDisplayKey(Reader& r, ElementLine& e, const Token& t)
{
    // The flags tested are those set so far. On a type that normally has no display header, fl=
    // with the graphic bit has to come before these keys in the line.
    if (!e.graphicType && !(e.el->ehdr.flags & ELMFLAG_Graphic))
        return r.fail("'" + t.key + "' on an element without display header");
    Disp_hdr& dh = e.el->hdr.dhdr;
    Int64 i64;
    if (t.key == "rg") {
        std::vector<double> v;
        if (!parseDoubles(t.value, v) || v.size() != 6)
            return r.fail("a range needs 6 numbers");
        std::memcpy(&dh.range, v.data(), sizeof dh.range);
        // Keeps complete from working out a range over the one given.
        e.hasRange = true;
        return true;
    }
    if (t.key == "st") {
        if (!parseI64(t.value, i64) || i64 < INT32_MIN || i64 > INT32_MAX)
            return r.fail("bad style");
        dh.style = static_cast<Int32>(i64);
        return true;
    }
    // Accepts both signed and unsigned notation for a 32-bit word: -1 and 4294967295 both store
    // 0xFFFFFFFF.
    if (!parseI64(t.value, i64) || i64 < INT32_MIN || i64 > 0xFFFFFFFFll)
        return r.fail("bad '" + t.key + "'");
    UInt32 val = static_cast<UInt32>(i64);
    // Of the seven keys that ELEMENT_KEYS sends here, rg and st are done, so the last branches are
    // pr, which has only 16 bits.
    if (t.key == "gg")
        dh.graphicGroup = val;
    else if (t.key == "pri")
        dh.priority = val;
    else if (t.key == "wt")
        dh.weight = val;
    else if (t.key == "co")
        dh.color = val;
    else if (val > 0xFFFF)
        return r.fail("bad properties");
    else
        dh.props = static_cast<UInt16>(val);
    return true;
}

bool readAttrOffsetKey(Reader& r, ElementLine& e, const Token& t)
{
    // Counts words, and 0 is allowed: it is stored as it stands and means that the element has no
    // linkages.
    if (!parseU64(t.value, e.ao) || e.ao > static_cast<UInt64>(MAX_ELEMENT_WORDS))
        return r.fail("bad attribute offset");
    e.hasAo = true;
    return true;
}

bool readSizeKey(Reader& r, ElementLine& e, const Token& t)
{
    if (!parseU64(t.value, e.w) || e.w > static_cast<UInt64>(MAX_ELEMENT_WORDS) ||
        e.w < static_cast<UInt64>(MIN_ELEMENT_WORDS))
        return r.fail("the element's size w=" + t.value + " is outside 16 to " + std::to_string(MAX_ELEMENT_WORDS) +
                      " words");
    e.hasW = true;
    return true;
}

// lk=id:hex, or lk=id/header:hex with the linkage's header word as it stands.
bool readLinkageKey(Reader& r, ElementLine& e, const Token& t)
{
    // Everything after the first colon is data. Before it stands the id, with the header word
    // after a slash when that cannot be derived from the id and the length.
    size_t colon = t.value.find(':');
    if (colon == std::string::npos)
        return r.fail("a linkage is id:hex");
    std::string idPart = t.value.substr(0, colon);
    LinkageHeader lh{LINKAGE_USERDATA, 0};
    size_t slash = idPart.find('/');
    bool explicitInfo = slash != std::string::npos;
    UInt64 u;
    if (explicitInfo) {
        if (!parseU64(idPart.substr(slash + 1), u) || u > 0xFFFF)
            return r.fail("bad linkage header");
        lh.info = static_cast<UInt16>(u);
        idPart = idPart.substr(0, slash);
    }
    if (!parseU64(idPart, u) || u > 0xFFFF)
        return r.fail("bad linkage id");
    lh.primaryID = static_cast<UInt16>(u);
    std::vector<uint8_t> data;
    if (!unhex(t.value.substr(colon + 1), data))
        return r.fail("bad linkage data");
    // Linkages are measured in 16-bit words, so an odd number of bytes gets a zero byte at its
    // end.
    if (data.size() % 2)
        data.push_back(0);
    // Two words of header plus the data: 6 bytes give 2 + 3 = 5 words. A header given in the line
    // is left as it is, and layOutRecord checks its length against the data.
    if (!explicitInfo && mdlLinkage_setWords(&lh, 2 + static_cast<int>(data.size() / 2)) != SUCCESS)
        return r.fail("the linkage is too long");
    e.links.emplace_back(lh, data);
    return true;
}

bool readItemKey(Reader&, ElementLine& e, const Token& t)
{
    // Opens an item with empty properties; an ip= that follows fills in the last item opened. The
    // order of item and ip in the line therefore decides what belongs together.
    e.items.push_back(ItemInstance{dgnStore_fromUtf8(t.value), WString()});
    return true;
}

bool readItemPropertiesKey(Reader& r, ElementLine& e, const Token& t)
{
    if (e.items.empty())
        return r.fail("'ip' without 'item'");
    e.items.back().properties = dgnStore_fromUtf8(t.value);
    return true;
}

// xa=major.minor.id:hex, an XAttribute of the element.
bool readXAttributeKey(Reader& r, ElementLine& e, const Token& t)
{
    size_t colon = t.value.find(':');
    std::vector<std::string> ids = splitList(t.value.substr(0, colon), '.');
    UInt64 major, minor, id;
    XAttribute x;
    // colon is tested before the data is cut out, so the substring after it is taken only when
    // there is a colon.
    if (colon == std::string::npos || ids.size() != 3 || !parseU64(ids[0], major) || major > 0xFFFF ||
        !parseU64(ids[1], minor) || minor > 0xFFFF || !parseU64(ids[2], id) || id > 0xFFFFFFFF ||
        !unhex(t.value.substr(colon + 1), x.data))
        return r.fail("an XAttribute is major.minor.id:hex");
    x.handlerMajor = static_cast<UInt16>(major);
    x.handlerMinor = static_cast<UInt16>(minor);
    x.id = static_cast<UInt32>(id);
    // The three numbers together identify an XAttribute, so the same triple may occur only once on
    // an element.
    for (const XAttribute& other : e.xattrs)
        if (other.is(x.handlerMajor, x.handlerMinor, x.id))
            return r.fail("XAttribute " + t.value.substr(0, colon) + " given twice");
    e.xattrs.push_back(x);
    return true;
}

// @offset=hex: bytes that no field shows, put in place last.
bool readBytesKey(Reader& r, ElementLine& e, const Token& t)
{
    UInt64 u;
    if (!parseU64(t.key.substr(1), u) || u >= static_cast<UInt64>(MAX_ELEMENT_SIZE))
        return r.fail("bad byte offset");
    std::vector<uint8_t> data;
    // Keeps each patch inside the largest element, so the copy in layOutRecord stays within the
    // buffer. Whether it lies inside this element can be told only once the size is known.
    if (!unhex(t.value, data) || u + data.size() > static_cast<UInt64>(MAX_ELEMENT_SIZE))
        return r.fail("bad bytes at @" + std::to_string(u));
    e.patches.emplace_back(static_cast<int>(u), data);
    return true;
}

bool readTypeKey(Reader&, ElementLine&, const Token&) { return true; }  // read before the others

struct ElementKey
{
    const char* key;
    bool (*read)(Reader&, ElementLine&, const Token&);
    bool repeats;  // may be given more than once
};
// These keys are looked up before the type's body fields, so a new entry here hides a body field
// of the same name in every type.
const ElementKey ELEMENT_KEYS[] = {
    {"type", readTypeKey, false},        {"id", readIdKey, false},
    {"fl", readFlagsKey, false},         {"lv", readLevelKey, false},
    {"mt", readTimeKey, false},          {"gg", readDisplayKey, false},
    {"pri", readDisplayKey, false},      {"pr", readDisplayKey, false},
    {"st", readDisplayKey, false},       {"wt", readDisplayKey, false},
    {"co", readDisplayKey, false},       {"rg", readDisplayKey, false},
    {"ao", readAttrOffsetKey, false},    {"w", readSizeKey, false},
    {"lk", readLinkageKey, true},        {"item", readItemKey, true},
    {"ip", readItemPropertiesKey, true}, {"xa", readXAttributeKey, true},
};

// One key=value of an element line: a header key, raw bytes, or a body
// field of the type (enter-data fields wait for the text).
bool readElementToken(Reader& r, ElementLine& e, const Token& t, std::set<std::string>& seen)
{
    if (t.key.empty())
        return r.fail("element fields are key=value ('" + t.value + "')");
    const ElementKey* key = nullptr;
    for (const ElementKey& k : ELEMENT_KEYS)
        if (t.key == k.key)
            key = &k;
    // Raw bytes, linkages, items, their properties and XAttributes may come several times; for all
    // others a second occurrence is an error instead of silently replacing the first.
    bool repeats = t.key[0] == '@' || (key && key->repeats);
    if (!repeats && !seen.insert(t.key).second)
        return r.fail("field '" + t.key + "' given twice");
    if (key)
        return key->read(r, e, t);
    if (t.key[0] == '@')
        return readBytesKey(r, e, t);
    const Field* f = fieldOf(e, t.key);
    if (!f)
        return r.fail("unknown field '" + t.key + "' for a " + typeName(e.type) + " element");
    if (f->kind == EDF) {
        // Only noted here, with a pointer to the token. The text's length may still be unknown at
        // this point.
        e.enterData.emplace_back(f, &t);
        return true;
    }
    // Notes that the count was given, whatever its value, so that an explicit cw=0 is kept as
    // well.
    if (t.key == "cw")
        e.hasCw = true;
    if (t.key == "nc")
        e.hasNc = true;
    return putField(r, e, *f, t);
}

// The file position and the type of an element line; the line's other
// fields follow from index next.
bool readPositionAndType(Reader& r, ElementLine& e, const std::vector<Token>& toks, size_t& next)
{
    next = 0;
    // A bare first token is the file position. Zero is refused because e.pos uses it for not
    // given.
    if (!toks.empty() && toks[0].key.empty()) {
        if (!parseU64(toks[0].value, e.pos) || e.pos == 0 || e.pos > 0xFFFFFFFFull)
            return r.fail("bad file position");
        next = 1;
    }
    const Token* typeTok = nullptr;
    // type= may stand anywhere in the line, but it has to be known before the other fields, since
    // it decides the record's defaults and which body keys exist.
    for (const Token& t : toks)
        if (t.key == "type")
            typeTok = &t;
    if (!typeTok || !typeFromName(typeTok->value, e.typeWord))
        return r.fail("an element needs a known type=");
    e.type = e.typeWord & 0xFF;
    return true;
}

// A new record of the type in the reader's buffer: 2-D or 3-D as the
// writer decided it (the display header's 3-D bit), with the header words
// and the field defaults that a zeroed body would get wrong.
void prepareRecord(Reader& r, ElementLine& e, const std::vector<Token>& toks)
{
    std::vector<uint8_t>& buf = r.buffer;
    // Only the bytes the element before wrote are cleared; an element that
    // is refused ends the reading.
    std::fill(buf.begin(), buf.begin() + static_cast<long>(std::min(r.dirty, buf.size())), 0);
    // Counts as fully used until layOutRecord knows how far this element really wrote.
    r.dirty = buf.size();
    e.b = buf.data();
    e.el = reinterpret_cast<MSElement*>(e.b);
    MSElement* probe = reinterpret_cast<MSElement*>(r.probe.data());
    // The first call only finds out whether the type is graphic, which does not need the final
    // dimension. The call further down repeats it with the dimension settled, for the flags and
    // the initial size.
    mdlElement_init(probe, e.type, true);
    e.graphicType = (probe->ehdr.flags & ELMFLAG_Graphic) != 0;
    e.is3D = e.graphicType && r.model->item.is3D;
    // The 3-D bit of pr= overrides the model's dimension. A value that does not parse is passed
    // over here and reported when the key itself is read.
    for (const Token& t : toks) {
        UInt64 u;
        if (t.key == "pr" && parseU64(t.value, u))
            e.is3D = (u & DISPPROP_3d) != 0;
    }
    // Runs after the loop for pr because it has to win: without the graphic flag writeHeaders
    // reads no display header and treats the record as 2-D, so the fields have to be placed that
    // way here too.
    for (const Token& t : toks) {
        UInt64 u;
        if (t.key == "fl" && parseU64(t.value, u) && !(u & ELMFLAG_Graphic))
            e.is3D = false;
    }
    mdlElement_init(probe, e.type, e.is3D);
    e.el->ehdr.type = static_cast<UInt16>(e.typeWord);
    // Only the flags and the size are taken from the scratch element; the body starts as zeros
    // apart from the defaults below.
    e.el->ehdr.flags = probe->ehdr.flags;
    if (e.graphicType)
        e.el->hdr.dhdr.props = e.is3D ? DISPPROP_3d : 0;
    if (e.depth > 0)
        e.el->ehdr.flags |= ELMFLAG_Component;
    e.initialEnd = static_cast<int>(probe->ehdr.elementSize) * 2;
    e.end = e.graphicType ? DISP_HEADER_END : ELM_HEADER_SIZE;
    if (e.type == ELMTYPE_Text) {
        e.el->text3d.lengthMult = 1.0;  // at the same places in 2-D
        e.el->text3d.heightMult = 1.0;
    }
    if (e.type == ELMTYPE_TextNode) {
        e.el->textNode3d.lengthMult = 1.0;
        e.el->textNode3d.heightMult = 1.0;
    }
    if (e.type == ELMTYPE_CellHeader) {
        // Sets an identity matrix, so a cell without xf= is not scaled to nothing. The diagonal
        // lies at 0, 4 and 8 for three rows and at 0 and 3 for two.
        double* t = e.is3D ? e.el->cell3d.transform : e.el->cell2d.transform;
        int n = e.is3D ? 3 : 2;
        for (int i = 0; i < n; ++i)
            t[i * n + i] = 1.0;
    }
    if (e.type == ELMTYPE_ApplicationData)
        e.el->appData.signature = APPDATA_SIGNATURE;
    // Must come after is3D is settled, since the offsets depend on it.
    e.fields = bodyFields(e.type, e.is3D);
}

// The record's size and attribute offset from what the fields wrote, then
// the linkages after the body and the raw bytes over everything.
bool layOutRecord(Reader& r, ElementLine& e)
{
    // All tokens have been read, so the text is in place and its length word tells where these
    // begin.
    for (auto& [f, t] : e.enterData)
        if (!putEnterDataFields(r, e, *f, *t))
            return false;
    // Even without text= the record reaches the place where the text would start.
    if (e.type == ELMTYPE_Text)
        e.end = std::max(e.end, ELM_OFFSET_3D2D(e.is3D, ElmText, text));
    e.end = std::max(e.end, e.initialEnd);
    // Raw bytes before the attribute offset belong to the body and can lengthen it. Those at or
    // after a given offset lie over linkages or the tail and must not move the end of the body.
    for (auto& p : e.patches)
        if (!e.hasAo || p.first < static_cast<int>(e.ao) * 2)
            e.end = std::max(e.end, p.first + static_cast<int>(p.second.size()));
    // Bytes become words, rounded up: an end of 101 bytes gives 51 words. A given offset other
    // than 0 is used instead, which places the linkages exactly where the line says.
    UInt32 body = e.hasAo && e.ao != 0 ? static_cast<UInt32>(e.ao) : static_cast<UInt32>((e.end + 1) / 2);
    if (e.hasAo && e.ao == 0 && !e.links.empty())
        return r.fail("linkages on an element whose attribute offset is 0");
    // With ao=0 the stored offset stays 0, but the body still counts towards the size.
    UInt32 at = e.hasAo && e.ao == 0 ? static_cast<UInt32>((e.end + 1) / 2) : body;
    for (auto& l : e.links) {
        int words = mdlLinkage_getWords(&l.first);
        int stored = words == 0 ? 4 : words;
        // The length in the header has to cover its own 4 bytes and the data: 5 words are 10
        // bytes, so 6 bytes of data. Otherwise a later walk along the linkages would land in the
        // wrong place.
        if (static_cast<size_t>(stored) * 2 != 4 + l.second.size())
            return r.fail("a linkage's length does not match its data");
        // Tested before the copy, so that linkages cannot run past the largest element.
        if (at + static_cast<UInt32>(stored) > static_cast<UInt32>(MAX_ELEMENT_WORDS))
            return r.fail("the element is too large");
        std::memcpy(e.b + at * 2, &l.first, 4);
        if (!l.second.empty())
            std::memcpy(e.b + at * 2 + 4, l.second.data(), l.second.size());
        at += static_cast<UInt32>(stored);
    }
    for (auto& p : e.patches)
        std::memcpy(e.b + p.first, p.second.data(), p.second.size());
    e.el->ehdr.attrOffset = e.hasAo ? static_cast<UInt32>(e.ao) : body;
    // w= may be larger than the content, which leaves zeros at the end, but not smaller.
    UInt32 size = e.hasW ? static_cast<UInt32>(e.w) : at;
    if (e.hasW && size < at)
        return r.fail("the element's size w=" + std::to_string(e.w) + " is smaller than its content (" +
                      std::to_string(at) + " words)");
    // Can be tested only now that the size is final. Bytes past it would not belong to the record.
    for (auto& p : e.patches)
        if (p.first + p.second.size() > static_cast<size_t>(size) * 2)
            return r.fail("bytes at @" + std::to_string(p.first) + " lie past the element's end");
    e.el->ehdr.elementSize = size;
    // The next prepareRecord clears this many bytes, so the number has to cover whatever this
    // element wrote: fields, linkages and the given size. Any write past it would show up in the
    // next element.
    r.dirty = std::max<size_t>({static_cast<size_t>(e.end), static_cast<size_t>(at) * 2, static_cast<size_t>(size) * 2,
                                static_cast<size_t>(DISP_HEADER_END + 200)});
    return true;
}

// The record into the model, below the last element one level up.
bool appendRecord(Reader& r, ElementLine& e)
{
    // readElementLine has checked that this place in the stack exists and is filled.
    ElementRefEntry* parent = e.depth > 0 ? r.stack[static_cast<size_t>(e.depth - 1)] : nullptr;
    std::string reason;
    if (!e.hasId)
        e.el->ehdr.uniqueId = 0;
    // Elements without a position get the model's next one.
    UInt32 filePos = e.pos ? static_cast<UInt32>(e.pos) : r.model->nextFilePos;
    ElementRefEntry* entry = dgnStore_appendElementAt(r.model, parent, e.el, filePos, &reason);
    if (!entry)
        return r.fail(reason);
    entry->items = e.items;
    entry->xattrs = e.xattrs;
    // Cuts off the deeper levels of the branch before. After elements at depths 0, 1 and 2, a new
    // one at depth 1 leaves two entries, so a following component at depth 2 goes below the new
    // element.
    r.stack.resize(static_cast<size_t>(e.depth) + 1);
    r.stack[static_cast<size_t>(e.depth)] = entry;
    r.pending[entry] = Pending{entry, e.hasNc, e.hasCw, e.hasRange};
    return true;
}

bool readElementLine(Reader& r, const std::string& line, int depth, size_t from)
{
    if (!r.model)
        return r.fail("an element before any model");
    std::vector<Token> toks;
    std::string err;
    if (!tokenize(line, from, toks, err))
        return r.fail(err);
    // An element may be at most one level deeper than the last one: with one entry in the stack,
    // depth 1 is allowed and depth 2 is not.
    if (depth > static_cast<int>(r.stack.size()) || (depth > 0 && !r.stack[static_cast<size_t>(depth - 1)]))
        return r.fail("a component without its complex header");
    ElementLine e;
    e.depth = depth;
    size_t next = 0;
    if (!readPositionAndType(r, e, toks, next))
        return false;
    // Has to come before the tokens are read: it clears the buffer, fixes the dimension and sets
    // up the fields and defaults that the tokens then overwrite.
    prepareRecord(r, e, toks);
    std::set<std::string> seen;
    // Starts after the file position, if there was one. toks has to live until layOutRecord is
    // done, because e keeps pointers into it.
    for (size_t k = next; k < toks.size(); ++k)
        if (!readElementToken(r, e, toks[k], seen))
            return false;
    return layOutRecord(r, e) && appendRecord(r, e);
}

// Counts, words and ranges that a hand-written element left out.
UInt32 complete(ElementRefEntry* e, const std::unordered_map<ElementRefEntry*, Pending>& pending)
{
    // An element without an entry is left unchanged, but its children are still visited and its
    // size still counts.
    auto found = pending.find(e);
    const Pending* p = found == pending.end() ? nullptr : &found->second;
    UInt32 words = 0;
    DRange3dRec total{0, 0, 0, 0, 0, 0};
    bool any = false;
    // The children come first, so their own missing ranges are filled in before they are joined
    // into the parent's.
    for (ElementRefEntry* c : e->children) {
        words += complete(c, pending);
        const MSElement* ce = c->el();
        if ((ce->ehdr.flags & ELMFLAG_Graphic) && c->data.size() >= static_cast<size_t>(DISP_HEADER_END)) {
            const DRange3dRec& r = ce->hdr.dhdr.range;
            // The first child's range is taken as it is. Joining it with the zeros in total would
            // stretch the range to the origin.
            total = any ? DRange3dRec{std::min(total.lowX, r.lowX),   std::min(total.lowY, r.lowY),
                                      std::min(total.lowZ, r.lowZ),   std::max(total.highX, r.highX),
                                      std::max(total.highY, r.highY), std::max(total.highZ, r.highZ)}
                        : r;
            any = true;
        }
    }
    MSElement* el = e->el();
    int type = el->ehdr.type & 0xFF;
    bool complexType = type == ELMTYPE_CellHeader || type == ELMTYPE_TextNode || type == ELMTYPE_ComplexChain ||
                       type == ELMTYPE_ComplexShape || type == ELMTYPE_Surface || type == ELMTYPE_Solid;
    // The size is tested because the counts are written through the complex header's layout.
    if (p && complexType && e->data.size() >= sizeof(ElmComplexHeader)) {
        // componentWords takes in all levels below, while numComponents counts direct children
        // only. A header with two simple components of 60 and 80 words gets 140 and 2.
        if (!p->hasCw)
            el->complexHdr.componentWords = words;
        if (!p->hasNc)
            el->complexHdr.numComponents = static_cast<UInt16>(std::min<size_t>(e->children.size(), 0xFFFF));
    }
    if (p && !p->hasRange && (el->ehdr.flags & ELMFLAG_Graphic) &&
        e->data.size() >= static_cast<size_t>(DISP_HEADER_END)) {
        DRange3dRec r;
        // The union of the children is preferred; an element without graphic children asks
        // mdlElement_computeRange. If that gives no range either, the stored one stays.
        if (any)
            el->hdr.dhdr.range = total;
        else if (mdlElement_computeRange(el, &r))
            el->hdr.dhdr.range = r;
    }
    // The element's own words and those below it, which the parent adds to its componentWords.
    return words + el->ehdr.elementSize;
}

// Called at the next model line and at "end". It starts from the top-level elements only, since
// complete goes down to the components itself. Without a model there is nothing to do, and that is
// no error.
bool finishModel(Reader& r)
{
    if (!r.model)
        return true;
    for (auto& e : r.model->elements)
        if (!e->parent)
            complete(e.get(), r.pending);
    // With the notes gone, a second call on the same model would change nothing.
    r.pending.clear();
    return true;
}

// The readers of the lines other than element lines, by their first word.
bool readLevelLine(Reader& r, const std::vector<Token>& toks) { return readControlLine(r, &DgnModel::levels, toks); }
bool readFontLine(Reader& r, const std::vector<Token>& toks) { return readControlLine(r, &DgnModel::fonts, toks); }
bool readTextStyleLine(Reader& r, const std::vector<Token>& toks)
{
    return readControlLine(r, &DgnModel::textStyles, toks);
}
bool readDimStyleLine(Reader& r, const std::vector<Token>& toks)
{
    return readControlLine(r, &DgnModel::dimStyles, toks);
}
bool readLineStyleLine(Reader& r, const std::vector<Token>& toks)
{
    return readControlLine(r, &DgnModel::lineStyles, toks);
}

struct LineReader
{
    const char* word;
    bool (*read)(Reader&, const std::vector<Token>&);
};
// The words have to match those dgnText_toString writes. "el" and "end" are missing because
// readLines handles them itself: one needs the indentation, the other closes the last model.
const LineReader LINE_READERS[] = {
    {"file", readFileLine},
    {"model", readModelLine},
    {"info", readInfoLine},
    {"flags", readFlagsLine},
    {"colors", readColorsLine},
    {"level", readLevelLine},
    {"font", readFontLine},
    {"textstyle", readTextStyleLine},
    {"dimstyle", readDimStyleLine},
    {"linestyle", readLineStyleLine},
    {"ref", readRefLine},
    {"template", readTemplateLine},
    {"tparam", readTemplateParamLine},
};

bool readOtherLine(Reader& r, const std::string& line, const std::string& word, size_t rest)
{
    std::vector<Token> toks;
    std::string err;
    if (!tokenize(line, rest, toks, err))
        return r.fail(err);
    for (const LineReader& reader : LINE_READERS)
        if (word == reader.word)
            return reader.read(r, toks);
    return r.fail("unknown line \"" + word + "\"");
}

// What a complete text form holds, and the file's times and next
// positions where the lines left them out.
std::unique_ptr<DgnFile> finishFile(Reader& r, bool sawMagic, bool sawEnd, std::string* message)
{
    // Each check runs only when no error is set yet, so the first one found is the one reported.
    // An error from a line is not hidden by the missing "end" that follows from it.
    if (r.error.empty() && !sawMagic)
        r.error = "the file is empty";
    if (r.error.empty() && !sawEnd)
        r.error = "the text form ends without its \"end\" line (the file is cut short)";
    if (r.error.empty() && r.file->models.empty())
        r.error = "the text form holds no model";
    if (r.error.empty() && !dgnStore_findModel(r.file.get(), r.file->defaultModelId))
        r.error = "the default model " + std::to_string(r.file->defaultModelId) + " does not exist";
    if (!r.error.empty()) {
        // Components point at entries of this file only; drop them with it.
        if (message)
            *message = r.error;
        return nullptr;
    }
    // readLines starts both times at 0, so a value that is still not positive was left out. A
    // missing saved time takes the creation time.
    if (r.file->created <= 0.0)
        r.file->created = dgnStore_nowMs();
    if (r.file->lastSaved <= 0.0)
        r.file->lastSaved = r.file->created;
    // Makes sure that a new element gets a position above those in use: with eof=5 and an element
    // at 12 the next position becomes 13.
    for (auto& m : r.file->models)
        for (auto& e : m->elements)
            m->nextFilePos = std::max(m->nextFilePos, e->filePos + 1);
    return std::move(r.file);
}

std::unique_ptr<DgnFile> readLines(std::istream& in, std::string* message)
{
    Reader r;
    r.file = std::make_unique<DgnFile>();
    r.file->created = r.file->lastSaved = 0.0;
    std::string line;
    bool sawMagic = false, sawEnd = false;
    while (std::getline(in, line)) {
        // Blank lines and comments count too, so the number in a message is the one an editor
        // shows.
        ++r.line;
        // getline leaves the carriage return of a CR LF line end, which would otherwise end up in
        // the last value or spoil the comparison with MAGIC.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!sawMagic) {
            // Drops the three bytes of a UTF-8 byte order mark (EF BB BF), recognised by the first
            // of them.
            if (r.line == 1 && line.size() >= 3 && static_cast<unsigned char>(line[0]) == 0xEF)
                line = line.substr(3);
            if (line != MAGIC) {
                r.fail("the text form begins with the line \"" + std::string(MAGIC) + "\"");
                break;
            }
            sawMagic = true;
            continue;
        }
        // Only blanks count as indentation. Empty lines and lines whose first character after the
        // blanks is # are passed over, even after "end".
        size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos || line[indent] == '#')
            continue;
        if (sawEnd) {
            r.fail("text after \"end\"");
            break;
        }
        size_t wordEnd = line.find_first_of(" \t", indent);
        std::string word = line.substr(indent, wordEnd == std::string::npos ? std::string::npos : wordEnd - indent);
        size_t rest = wordEnd == std::string::npos ? line.size() : wordEnd;
        bool ok = true;
        if (word == "el") {
            // The depth is half the indentation: four blanks are depth 2, and three blanks are
            // refused.
            if (indent % 2) {
                r.fail("components are indented by two blanks a level");
                break;
            }
            ok = readElementLine(r, line, static_cast<int>(indent / 2), rest);
        } else if (indent) {
            ok = r.fail("only element lines are indented");
        } else if (word == "end") {
            // The last model has no model line after it, so its counts and ranges are completed
            // here.
            ok = finishModel(r);
            sawEnd = true;
        } else {
            ok = readOtherLine(r, line, word, rest);
        }
        // The first error ends the reading; a later line could depend on the one that was refused.
        if (!ok)
            break;
    }
    return finishFile(r, sawMagic, sawEnd, message);
}

}  // namespace

// The order of the lines matters to the reader: templates before their parameters, a model line
// before everything that belongs to it, and level lines before elements that may name a level.
std::string dgnText_toString(const DgnFile* file)
{
    std::ostringstream out;
    out << MAGIC << "\n";
    out << "file kind=" << kindName(file->kind) << " created=" << fmtDouble(file->created)
        << " saved=" << fmtDouble(file->lastSaved) << " nextid=" << file->nextElementId
        << " default=" << file->defaultModelId;
    writeProps(out, file->props, "p.");
    out << "\n";
    writeTemplates(out, file->elementTemplates);
    for (const auto& mp : file->models) {
        const DgnModel& m = *mp;
        out << "model " << m.item.modelId << " " << quoteW(m.item.name) << " type=" << modelTypeName(m.item.type)
            << " 3d=" << (m.item.is3D ? 1 : 0);
        if (!m.item.description.empty())
            out << " desc=" << quoteW(m.item.description);
        if (!m.hasInfo)
            out << " noinfo=1";
        out << " eof=" << m.nextFilePos;
        writeProps(out, m.props, "p.");
        out << "\n";
        const MSModelInfo& i = m.info;
        out << "info master=" << quoteW(WString(i.masterLabel)) << " sub=" << quoteW(WString(i.subLabel))
            << " uorpersub=" << fmtDouble(i.uorPerSub) << " subpermaster=" << fmtDouble(i.subPerMaster)
            << " precision=" << i.linearPrecision << " origin=" << joinDoubles(&i.globalOrigin.x, 3)
            << " annscale=" << fmtDouble(m.annotationScale) << "\n";
        if (!m.flags.empty()) {
            out << "flags";
            for (auto& kv : m.flags)
                out << " " << kv.first << "=" << kv.second;
            out << "\n";
        }
        if (m.hasColorTable)
            out << "colors " << hex(m.colorTable, 768) << "\n";
        writeControl(out, "level", m.levels);
        writeControl(out, "font", m.fonts);
        writeControl(out, "textstyle", m.textStyles);
        writeControl(out, "dimstyle", m.dimStyles);
        writeControl(out, "linestyle", m.lineStyles);
        for (const auto& att : m.refs)
            writeRef(out, *att);
        // The list also holds the components. Those are skipped here because writeElement puts
        // them out below their parents.
        for (const auto& e : m.elements)
            if (!e->parent)
                writeElement(out, e.get(), 0);
    }
    // Lets the reader tell a complete text from one that was cut short.
    out << "end\n";
    return out.str();
}

// Returns false with a message, if one is wanted, when the file cannot be opened or not fully
// written. Opening empties an existing file, so its former content is gone in the second case.
bool dgnText_write(const DgnFile* file, const std::string& systemPath, std::string* message)
{
    // Binary mode keeps the line ends as written on every platform.
    std::ofstream out(systemPath, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (message)
            *message = "'" + systemPath + "' cannot be written.";
        return false;
    }
    out << dgnText_toString(file);
    // Closed before the test, because buffered data may reach the disk only now and a failure
    // would otherwise go unnoticed.
    out.close();
    if (!out) {
        if (message)
            *message = "'" + systemPath + "' could not be written completely.";
        return false;
    }
    return true;
}

std::unique_ptr<DgnFile> dgnText_readString(const std::string& text, std::string* message)
{
    std::istringstream in(text);
    return readLines(in, message);
}

// Returns null with the reason in message, which may itself be null. Binary mode passes carriage
// returns through, and readLines removes them.
std::unique_ptr<DgnFile> dgnText_read(const std::string& systemPath, std::string* message)
{
    std::ifstream in(systemPath, std::ios::binary);
    if (!in) {
        if (message)
            *message = "the file cannot be opened";
        return nullptr;
    }
    return readLines(in, message);
}

bool dgnText_isTextForm(const std::string& systemPath)
{
    std::ifstream in(systemPath, std::ios::binary);
    // 63 bytes are more than the byte order mark and MAGIC need together, 3 + 21. A shorter file
    // just gives a shorter head, and one that cannot be opened gives an empty one and the answer
    // false.
    char buf[64] = {};
    in.read(buf, sizeof buf - 1);
    std::string head(buf, static_cast<size_t>(in.gcount()));
    if (head.size() >= 3 && static_cast<unsigned char>(head[0]) == 0xEF)
        head = head.substr(3);
    // Tests the beginning only. A first line that goes on after MAGIC passes here but is refused
    // by readLines, which compares the whole line.
    return head.rfind(MAGIC, 0) == 0;
}
