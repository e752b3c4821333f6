// The text form of a design file: one line a record, one element a line.
// host/README.md ("The text form") describes the lines and their fields.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "dgnStore.h"
#include "mdlElement.h"
#include "mdlLinkage.h"
#include "mdlRefFile.h"

namespace {

const char* const MAGIC = "dgnhost design file 1";

// ---- numbers and strings --------------------------------------------------------------
// The shortest text that reads back as the same double; plain decimals for
// the values of everyday sizes.
std::string fmtDouble(double v)
{
    char buf[400];
    double a = v < 0 ? -v : v;
    bool plain = a == 0.0 || (a >= 1e-4 && a < 1e17);
    auto r = plain ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                   : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool parseDouble(const std::string& s, double& v)
{
    if (s.empty())
        return false;
    const char* b = s.data();
    const char* e = b + s.size();
    if (*b == '+')
        ++b;
    auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e;
}

bool parseU64(const std::string& s, UInt64& v)
{
    if (s.empty())
        return false;
    int base = 10;
    const char* b = s.data();
    const char* e = b + s.size();
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        b += 2;
    }
    auto r = std::from_chars(b, e, v, base);
    return r.ec == std::errc() && r.ptr == e;
}

bool parseI64(const std::string& s, Int64& v)
{
    if (!s.empty() && s[0] == '-') {
        UInt64 u;
        if (!parseU64(s.substr(1), u) || u > 0x8000000000000000ull)
            return false;
        v = static_cast<Int64>(0 - u);
        return true;
    }
    UInt64 u;
    if (!parseU64(s, u))
        return false;
    v = static_cast<Int64>(u);
    return true;
}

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

bool unhex(const std::string& s, std::vector<uint8_t>& out)
{
    if (s.size() % 2)
        return false;
    out.clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            char c = s[i + k];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                  : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0)
                return false;
            v = v * 16 + d;
        }
        out.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

std::string quote(const std::string& utf8)
{
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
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
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '=' && line[i] != '"')
            ++i;
        if (i < n && line[i] == '=') {
            t.key = line.substr(start, i - start);
            ++i;
        } else {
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
                if (i >= n)
                    break;
                char e = line[i++];
                switch (e) {
                case 'n': t.value.push_back('\n'); break;
                case 'r': t.value.push_back('\r'); break;
                case 't': t.value.push_back('\t'); break;
                case 'x': {
                    std::vector<uint8_t> b;
                    if (i + 2 > n || !unhex(line.substr(i, 2), b)) {
                        err = "bad \\x escape";
                        return false;
                    }
                    t.value.push_back(static_cast<char>(b[0]));
                    i += 2;
                    break;
                }
                default: t.value.push_back(e); break;
                }
            }
            if (!closed) {
                err = "unterminated quoted text";
                return false;
            }
        } else {
            size_t vs = i;
            while (i < n && line[i] != ' ' && line[i] != '\t')
                ++i;
            t.value = line.substr(vs, i - vs);
        }
        out.push_back(std::move(t));
    }
    return true;
}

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
const TypeName TYPE_NAMES[] = {
    {1, "libcell"}, {2, "cell"}, {3, "line"}, {4, "linestring"}, {5, "group"}, {6, "shape"},
    {7, "textnode"}, {11, "curve"}, {12, "chain"}, {13, "conic"}, {14, "complexshape"}, {15, "ellipse"},
    {16, "arc"}, {17, "text"}, {18, "surface"}, {19, "solid"}, {21, "bspole"}, {22, "pointstring"},
    {23, "cone"}, {24, "bssurface"}, {25, "bsbound"}, {26, "bsknot"}, {27, "bspline"}, {28, "bsweight"},
    {33, "dim"}, {34, "scdef"}, {35, "sharedcell"}, {36, "multiline"}, {37, "tag"}, {66, "appdata"},
    {87, "raster"}, {88, "rastercomp"}, {96, "leveltable"}, {100, "refattach"},
};

std::string typeName(int type)
{
    for (auto& t : TYPE_NAMES)
        if (t.type == type)
            return t.name;
    return std::to_string(type);
}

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

enum Kind { U16, U32, F64, P3, QUAT, MAT9, MAT4, U16x8, PTS, DIMPTS, TEXT, EDF, CELLNAME, DATA };

struct Field
{
    const char* key;
    int off;
    Kind kind;
};

// The body fields of a type in 3-D or 2-D (P3 is a point of 3 or 2 doubles).
std::vector<Field> bodyFields(int type, bool is3D)
{
    switch (type) {
    case ELMTYPE_Line:
        return {{"start", 104, P3}, {"end", is3D ? 128 : 120, P3}};
    case ELMTYPE_LineString:
    case ELMTYPE_Shape:
    case ELMTYPE_Curve:
    case ELMTYPE_PointString:
        return {{"pts", 104, PTS}};
    case ELMTYPE_ComplexChain:
    case ELMTYPE_ComplexShape:
    case ELMTYPE_Surface:
    case ELMTYPE_Solid:
        return {{"cw", 104, U32}, {"nc", 108, U16}, {"cf", 110, U16}};
    case ELMTYPE_CellHeader:
        return {{"cw", 104, U32},  {"nc", 108, U16},          {"cf", 110, U16},
                {"cmap", 112, U16x8}, {"origin", 128, P3},    {"xf", is3D ? 152 : 144, is3D ? MAT9 : MAT4},
                {"name", 0, CELLNAME}};
    case ELMTYPE_TextNode:
        if (is3D)
            return {{"cw", 104, U32},     {"nc", 108, U16},       {"node", 110, U16},   {"font", 112, U32},
                    {"maxlen", 116, U16}, {"just", 118, U16},     {"spacing", 120, F64}, {"lm", 128, F64},
                    {"hm", 136, F64},     {"quat", 144, QUAT},    {"origin", 176, P3}};
        return {{"cw", 104, U32},     {"nc", 108, U16},    {"node", 110, U16},    {"font", 112, U32},
                {"maxlen", 116, U16}, {"just", 118, U16},  {"spacing", 120, F64}, {"lm", 128, F64},
                {"hm", 136, F64},     {"rot", 144, F64},   {"origin", 152, P3}};
    case ELMTYPE_Text:
        if (is3D)
            return {{"font", 104, U32}, {"just", 108, U16}, {"lm", 112, F64},     {"hm", 120, F64},
                    {"quat", 128, QUAT}, {"origin", 160, P3}, {"tf", 184, U32},    {"tf2", 188, U32},
                    {"slant", 192, F64}, {"text", 202, TEXT}, {"edf", 200, EDF}};
        return {{"font", 104, U32},  {"just", 108, U16}, {"lm", 112, F64},    {"hm", 120, F64},
                {"rot", 128, F64},   {"origin", 136, P3}, {"tf", 152, U32},   {"tf2", 156, U32},
                {"slant", 160, F64}, {"text", 170, TEXT}, {"edf", 168, EDF}};
    case ELMTYPE_Ellipse:
        if (is3D)
            return {{"a", 104, F64}, {"b", 112, F64}, {"quat", 120, QUAT}, {"origin", 152, P3}};
        return {{"a", 104, F64}, {"b", 112, F64}, {"rot", 120, F64}, {"origin", 128, P3}};
    case ELMTYPE_Arc:
        if (is3D)
            return {{"sa", 104, F64}, {"sw", 112, F64}, {"a", 120, F64}, {"b", 128, F64},
                    {"quat", 136, QUAT}, {"origin", 168, P3}};
        return {{"sa", 104, F64}, {"sw", 112, F64}, {"a", 120, F64}, {"b", 128, F64},
                {"rot", 136, F64}, {"origin", 144, P3}};
    case ELMTYPE_Dimension:
        return {{"style", 104, U32}, {"tool", 108, U16}, {"font", 112, U32}, {"pts", 110, DIMPTS}};
    case ELMTYPE_BsplineCurve:
        return {{"order", 104, U16}, {"bf", 106, U16}, {"poles", 108, U16}, {"knots", 110, U16}, {"ctype", 112, U32}};
    case ELMTYPE_ApplicationData:
        return {{"sig", 32, U16}, {"block", 36, U16}, {"chunk", 38, U16}, {"data", 40, DATA}};
    default:
        return {};
    }
}

UInt16 rd16(const uint8_t* b, int off) { UInt16 v; std::memcpy(&v, b + off, 2); return v; }
UInt32 rd32(const uint8_t* b, int off) { UInt32 v; std::memcpy(&v, b + off, 4); return v; }
double rdF(const uint8_t* b, int off) { double v; std::memcpy(&v, b + off, 8); return v; }
void wr16(uint8_t* b, int off, UInt16 v) { std::memcpy(b + off, &v, 2); }
void wr32(uint8_t* b, int off, UInt32 v) { std::memcpy(b + off, &v, 4); }
void wrF(uint8_t* b, int off, double v) { std::memcpy(b + off, &v, 8); }

int cellNameOffsets(bool is3D, int& lengthAt) { lengthAt = is3D ? 224 : 176; return is3D ? 256 : 192; }

// ---- writer -------------------------------------------------------------------------------
void writeElement(std::ostringstream& out, const ElementRefEntry* e, int depth)
{
    const uint8_t* b = e->data.data();
    int size = static_cast<int>(e->data.size());
    const Elm_hdr* h = reinterpret_cast<const Elm_hdr*>(b);
    std::vector<bool> covered(static_cast<size_t>(size), false);
    auto cover = [&](int off, int n) {
        for (int i = off; i < off + n && i < size; ++i)
            covered[static_cast<size_t>(i)] = true;
    };
    int bodyEnd = (h->attrOffset == 0 || h->attrOffset * 2 > static_cast<UInt32>(size)) ? size
                                                                                      : static_cast<int>(h->attrOffset) * 2;
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << "el " << e->filePos;
    int type = h->type & 0xFF;
    if (h->type & 0xFF00)
        out << " type=" << h->type;
    else
        out << " type=" << typeName(type);
    out << " id=" << h->uniqueId;
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%04x", h->flags);
    out << " fl=" << buf << " lv=" << h->level << " mt=" << fmtDouble(h->lastModified);
    cover(0, ELM_HEADER_SIZE);
    bool graphic = (h->flags & ELMFLAG_Graphic) && size >= DISP_HEADER_END;
    bool is3D = false;
    if (graphic) {
        const Disp_hdr* d = reinterpret_cast<const Disp_hdr*>(b + ELM_HEADER_SIZE);
        is3D = (d->props & DISPPROP_3d) != 0;
        std::snprintf(buf, sizeof buf, "0x%04x", d->props);
        out << " gg=" << d->graphicGroup << " pri=" << d->priority << " pr=" << buf << " st=" << d->style
            << " wt=" << d->weight << " co=" << d->color << " rg="
            << joinDoubles(reinterpret_cast<const double*>(&d->range), 6);
        cover(ELM_HEADER_SIZE, 8);
        cover(40, 2);
        cover(44, 60);
    }
    int from = graphic ? DISP_HEADER_END : ELM_HEADER_SIZE;
    auto fits = [&](int off, int n) { return off >= from && off + n <= bodyEnd; };
    int dims = is3D ? 3 : 2;
    for (const Field& f : bodyFields(type, is3D)) {
        switch (f.kind) {
        case U16:
            if (fits(f.off, 2)) {
                if (std::strcmp(f.key, "bf") == 0 || std::strcmp(f.key, "cf") == 0) {
                    std::snprintf(buf, sizeof buf, "0x%04x", rd16(b, f.off));
                    out << " " << f.key << "=" << buf;
                } else {
                    out << " " << f.key << "=" << rd16(b, f.off);
                }
                cover(f.off, 2);
            }
            break;
        case U32:
            if (fits(f.off, 4)) {
                out << " " << f.key << "=" << rd32(b, f.off);
                cover(f.off, 4);
            }
            break;
        case F64:
            if (fits(f.off, 8)) {
                out << " " << f.key << "=" << fmtDouble(rdF(b, f.off));
                cover(f.off, 8);
            }
            break;
        case P3:
        case QUAT:
        case MAT9:
        case MAT4: {
            int n = f.kind == P3 ? dims : f.kind == QUAT ? 4 : f.kind == MAT9 ? 9 : 4;
            if (fits(f.off, 8 * n)) {
                double v[9];
                std::memcpy(v, b + f.off, static_cast<size_t>(8 * n));
                out << " " << f.key << "=" << joinDoubles(v, n);
                cover(f.off, 8 * n);
            }
            break;
        }
        case U16x8:
            if (fits(f.off, 16)) {
                out << " " << f.key << "=";
                for (int i = 0; i < 8; ++i)
                    out << (i ? "," : "") << rd16(b, f.off + 2 * i);
                cover(f.off, 16);
            }
            break;
        case PTS:
        case DIMPTS: {
            bool dimPts = f.kind == DIMPTS;
            int countAt = f.off;
            int first = dimPts ? 120 : 112;
            if (!fits(countAt, dimPts ? 2 : 4))
                break;
            UInt32 count = dimPts ? rd16(b, countAt) : rd32(b, countAt);
            int stride = 8 * dims;
            if (first + static_cast<long>(count) * stride > bodyEnd)
                break;  // left to the raw bytes
            cover(countAt, dimPts ? 2 : 4);
            out << " " << f.key << "=";
            if (count == 0)
                out << "none";
            for (UInt32 i = 0; i < count; ++i) {
                double v[3];
                std::memcpy(v, b + first + i * stride, static_cast<size_t>(stride));
                out << (i ? ";" : "") << joinDoubles(v, dims);
            }
            cover(first, static_cast<int>(count) * stride);
            break;
        }
        case TEXT: {
            if (!fits(110, 2))
                break;
            UInt16 bytes = rd16(b, 110);
            if (f.off + bytes > bodyEnd)
                break;
            cover(110, 2);
            WString w;
            bool even = bytes % 2 == 0;
            for (int i = 0; even && i + 1 < bytes; i += 2)
                w.push_back(static_cast<WChar>(rd16(b, f.off + i)));
            if (even && dgnStore_fromUtf8(dgnStore_toUtf8(w)) == w) {
                out << " text=" << quoteW(w);
            } else {
                out << " texthex=" << hex(b + f.off, bytes);
            }
            cover(f.off, bytes);
            break;
        }
        case EDF: {
            if (!fits(f.off, 2) || !fits(110, 2))
                break;
            UInt16 count = rd16(b, f.off);
            int at = f.off + 2 + rd16(b, 110);
            if (at + 3 * count > bodyEnd)
                break;
            cover(f.off, 2);
            if (count) {
                out << " edf=";
                for (int i = 0; i < count; ++i)
                    out << (i ? ";" : "") << int(b[at + 3 * i]) << "," << int(b[at + 3 * i + 1]) << ","
                        << int(b[at + 3 * i + 2]);
                cover(at, 3 * count);
            }
            break;
        }
        case CELLNAME: {
            int lengthAt;
            int nameAt = cellNameOffsets(is3D, lengthAt);
            if (!fits(lengthAt, 2))
                break;
            UInt16 units = rd16(b, lengthAt);
            if (nameAt + 2 * units > bodyEnd)
                break;
            WString w;
            for (int i = 0; i < units; ++i)
                w.push_back(static_cast<WChar>(rd16(b, nameAt + 2 * i)));
            if (dgnStore_fromUtf8(dgnStore_toUtf8(w)) != w)
                break;
            cover(lengthAt, 2);
            cover(nameAt, 2 * units);
            out << " name=" << quoteW(w);
            break;
        }
        case DATA: {
            if (!fits(f.off, 2))
                break;
            UInt16 len = rd16(b, f.off);
            if (f.off + 2 + len > bodyEnd)
                break;
            cover(f.off, 2 + len);
            out << " data=" << hex(b + f.off + 2, len);
            break;
        }
        }
    }
    // Linkages.
    if (h->attrOffset != 0 && static_cast<int>(h->attrOffset) * 2 < size) {
        int at = static_cast<int>(h->attrOffset) * 2;
        while (at + 4 <= size) {
            UInt16 info = rd16(b, at);
            UInt16 id = rd16(b, at + 2);
            LinkageHeader lh{info, id};
            int words = mdlLinkage_getWords(&lh);
            int stored = words == 0 ? 4 : words;
            if (stored < 2 || at + stored * 2 > size)
                break;
            LinkageHeader canon{LINKAGE_USERDATA, id};
            mdlLinkage_setWords(&canon, stored);
            out << " lk=" << id;
            if (canon.info != info) {
                std::snprintf(buf, sizeof buf, "/0x%04x", info);
                out << buf;
            }
            out << ":" << hex(b + at + 4, static_cast<size_t>(stored * 2 - 4));
            cover(at, stored * 2);
            at += stored * 2;
        }
    }
    // Bytes no field shows.
    for (int i = 0; i < size;) {
        if (covered[static_cast<size_t>(i)] || b[i] == 0) {
            ++i;
            continue;
        }
        int j = i, lastNonZero = i;
        while (j < size && !covered[static_cast<size_t>(j)] && j - lastNonZero <= 4) {
            if (b[j])
                lastNonZero = j;
            ++j;
        }
        out << " @" << i << "=" << hex(b + i, static_cast<size_t>(lastNonZero - i + 1));
        i = lastNonZero + 1;
    }
    out << " ao=" << h->attrOffset << " w=" << h->elementSize;
    for (const ItemInstance& item : e->items)
        out << " item=" << quoteW(item.className) << " ip=" << quoteW(item.properties);
    out << "\n";
    for (const ElementRefEntry* c : e->children)
        writeElement(out, c, depth + 1);
}

void writeProps(std::ostringstream& out, const PropertyBag& props, const char* prefix)
{
    for (const auto& kv : props)
        out << " " << prefix << kv.first << "=" << quoteW(kv.second);
}

const char* kindName(int kind)
{
    return kind == DGNFILE_KIND_CellLibrary ? "cell" : kind == DGNFILE_KIND_DgnLibrary ? "dgnlib" : "design";
}

const char* modelTypeName(int type)
{
    return type == DGNMODEL_TYPE_Sheet ? "sheet" : type == DGNMODEL_TYPE_Cell ? "cell" : "design";
}

struct RefName
{
    int number;
    int kind;
    const char* name;
};
const RefName REF_NAMES[] = {
    {REFPARAM_AttachNumber, REFPARAMTYPE_Integer, "number"}, {REFPARAM_FileName, REFPARAMTYPE_Text, "file"},
    {REFPARAM_ModelName, REFPARAMTYPE_Text, "model"},        {REFPARAM_LogicalName, REFPARAMTYPE_Text, "logical"},
    {REFPARAM_Description, REFPARAMTYPE_Text, "desc"},       {REFPARAM_FoundFileName, REFPARAMTYPE_Text, "found"},
    {REFPARAM_PortableName, REFPARAMTYPE_Text, "portable"},  {REFPARAM_AttachMethod, REFPARAMTYPE_Integer, "method"},
    {REFPARAM_NestDepth, REFPARAMTYPE_Integer, "depth"},     {REFPARAM_Scale, REFPARAMTYPE_Double, "scale"},
    {REFPARAM_Display, REFPARAMTYPE_Boolean, "display"},     {REFPARAM_Snap, REFPARAMTYPE_Boolean, "snap"},
    {REFPARAM_Locate, REFPARAMTYPE_Boolean, "locate"},
};

void writeControl(std::ostringstream& out, const char* word, const std::vector<ControlEntry>& table)
{
    for (const ControlEntry& c : table) {
        out << word << " " << c.number << " " << quoteW(c.name);
        writeProps(out, c.props, "");
        out << "\n";
    }
}

// ---- reader ---------------------------------------------------------------------------------
struct Pending
{
    ElementRefEntry* entry;
    bool hasNc, hasCw, hasRange;
};

struct Reader
{
    std::unique_ptr<DgnFile> file;
    DgnModel* model = nullptr;
    std::vector<ElementRefEntry*> stack;   // last element at each depth
    std::unordered_map<ElementRefEntry*, Pending> pending;  // elements of the current model
    std::vector<uint8_t> buffer = std::vector<uint8_t>(static_cast<size_t>(MAX_ELEMENT_SIZE) + 1024, 0);
    std::vector<uint8_t> probe = std::vector<uint8_t>(static_cast<size_t>(MAX_ELEMENT_SIZE), 0);
    size_t dirty = static_cast<size_t>(MAX_ELEMENT_SIZE) + 1024;  // bytes of buffer that may hold data
    int line = 0;
    std::string error;

    bool fail(const std::string& why)
    {
        error = "line " + std::to_string(line) + ": " + why;
        return false;
    }
};

bool setTextProp(PropertyBag& bag, const Token& t) { propertyBag_set(bag, t.key, dgnStore_fromUtf8(t.value)); return true; }

bool readFileLine(Reader& r, const std::vector<Token>& toks)
{
    DgnFile& f = *r.file;
    for (const Token& t : toks) {
        UInt64 u;
        double d;
        Int64 i;
        if (t.key == "kind") {
            if (t.value == "design") f.kind = DGNFILE_KIND_Design;
            else if (t.value == "cell") f.kind = DGNFILE_KIND_CellLibrary;
            else if (t.value == "dgnlib") f.kind = DGNFILE_KIND_DgnLibrary;
            else return r.fail("unknown file kind '" + t.value + "'");
        } else if (t.key == "created" && parseDouble(t.value, d)) {
            f.created = d;
        } else if (t.key == "saved" && parseDouble(t.value, d)) {
            f.lastSaved = d;
        } else if (t.key == "nextid" && parseU64(t.value, u)) {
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

bool finishModel(Reader& r);

bool readModelLine(Reader& r, const std::vector<Token>& toks)
{
    if (!finishModel(r))
        return false;
    Int64 id;
    if (toks.size() < 2 || !toks[0].key.empty() || !parseI64(toks[0].value, id) || !toks[1].key.empty() || !toks[1].quoted)
        return r.fail("a model line begins with the model's id and its quoted name");
    if (id < 0 || id > 0x7FFFFFFF || dgnStore_findModel(r.file.get(), static_cast<int>(id)))
        return r.fail("model id " + std::to_string(id) + " is invalid or used twice");
    WString name = dgnStore_fromUtf8(toks[1].value);
    if (name.empty() || dgnStore_findModelByName(r.file.get(), name))
        return r.fail("the model name is empty or used twice");
    int type = DGNMODEL_TYPE_Design;
    bool is3D = true;
    UInt64 eof = 0;
    WString desc;
    bool noInfo = false;
    PropertyBag props;
    for (size_t k = 2; k < toks.size(); ++k) {
        const Token& t = toks[k];
        if (t.key == "type") {
            if (t.value == "design") type = DGNMODEL_TYPE_Design;
            else if (t.value == "sheet") type = DGNMODEL_TYPE_Sheet;
            else if (t.value == "cell") type = DGNMODEL_TYPE_Cell;
            else return r.fail("unknown model type '" + t.value + "'");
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
    DgnModel* m = dgnStore_newModel(r.file.get(), static_cast<int>(id), name, type, is3D);
    (void)savedNext;
    m->item.description = desc;
    m->hasInfo = !noInfo;
    m->props = props;
    m->nextFilePos = std::max<UInt32>(1, static_cast<UInt32>(eof));
    r.model = m;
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
        if (!parseI64(t.key, n) || !parseI64(t.value, v))
            return r.fail("model flags are number=value");
        if (v)
            r.model->flags[static_cast<int>(n)] = static_cast<int>(v);
    }
    return true;
}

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
    r.model->hasColorTable = true;
    std::copy(bytes.begin(), bytes.end(), r.model->colorTable);
    return true;
}

bool readRefLine(Reader& r, const std::vector<Token>& toks)
{
    if (!r.model)
        return r.fail("a reference before any model");
    auto att = std::make_unique<RefAttachment>();
    for (const Token& t : toks) {
        RefParamValue v;
        int number = -1;
        for (const RefName& n : REF_NAMES)
            if (t.key == n.name) {
                number = n.number;
                v.kind = n.kind;
            }
        if (number < 0 && t.key.size() > 1) {
            Int64 n;
            char k = t.key[0];
            if (parseI64(t.key.substr(1), n) && n >= 0 && n < 100000) {
                number = static_cast<int>(n);
                v.kind = k == 't' ? REFPARAMTYPE_Text : k == 'i' ? REFPARAMTYPE_Integer : k == 'l' ? REFPARAMTYPE_Int64
                       : k == 'd' ? REFPARAMTYPE_Double : k == 'b' ? REFPARAMTYPE_Boolean : 0;
            }
        }
        if (number < 0 || v.kind == 0)
            return r.fail("unknown reference parameter '" + t.key + "'");
        bool ok = true;
        switch (v.kind) {
        case REFPARAMTYPE_Text: v.text = dgnStore_fromUtf8(t.value); break;
        case REFPARAMTYPE_Double: ok = parseDouble(t.value, v.real); break;
        default: ok = parseI64(t.value, v.integer); break;
        }
        if (!ok)
            return r.fail("bad value of reference parameter '" + t.key + "'");
        att->params[number] = v;
    }
    r.model->refs.push_back(std::move(att));
    return true;
}

bool putField(Reader& r, uint8_t* b, const Field& f, const Token& t, bool is3D, int& end)
{
    int dims = is3D ? 3 : 2;
    UInt64 u;
    double d;
    std::vector<double> v;
    auto mark = [&](int e) { end = std::max(end, e); };
    switch (f.kind) {
    case U16:
        if (!parseU64(t.value, u) || u > 0xFFFF) return r.fail("bad value of '" + t.key + "'");
        wr16(b, f.off, static_cast<UInt16>(u)); mark(f.off + 2); return true;
    case U32:
        if (!parseU64(t.value, u) || u > 0xFFFFFFFFull) return r.fail("bad value of '" + t.key + "'");
        wr32(b, f.off, static_cast<UInt32>(u)); mark(f.off + 4); return true;
    case F64:
        if (!parseDouble(t.value, d)) return r.fail("bad value of '" + t.key + "'");
        wrF(b, f.off, d); mark(f.off + 8); return true;
    case P3:
    case QUAT:
    case MAT9:
    case MAT4: {
        size_t n = f.kind == P3 ? static_cast<size_t>(dims) : f.kind == QUAT ? 4 : f.kind == MAT9 ? 9 : 4;
        if (!parseDoubles(t.value, v) || (v.size() != n && !(f.kind == P3 && v.size() == 3 && !is3D)))
            return r.fail("'" + t.key + "' needs " + std::to_string(n) + " numbers");
        for (size_t i = 0; i < n; ++i)
            wrF(b, f.off + 8 * static_cast<int>(i), v[i]);
        mark(f.off + 8 * static_cast<int>(n));
        return true;
    }
    case U16x8: {
        size_t start = 0;
        for (int i = 0; i < 8; ++i) {
            size_t comma = t.value.find(',', start);
            if ((comma == std::string::npos) != (i == 7) || !parseU64(t.value.substr(start, comma - start), u) || u > 0xFFFF)
                return r.fail("'" + t.key + "' needs 8 numbers");
            wr16(b, f.off + 2 * i, static_cast<UInt16>(u));
            start = comma + 1;
        }
        mark(f.off + 16);
        return true;
    }
    case PTS:
    case DIMPTS: {
        bool dimPts = f.kind == DIMPTS;
        int first = dimPts ? 120 : 112;
        std::vector<std::string> pts;
        if (t.value != "none") {
            size_t start = 0;
            while (true) {
                size_t semi = t.value.find(';', start);
                pts.push_back(t.value.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
                if (semi == std::string::npos)
                    break;
                start = semi + 1;
            }
        }
        int stride = 8 * dims;
        if (first + static_cast<long>(pts.size()) * stride > MAX_ELEMENT_SIZE - 64 || (dimPts && pts.size() > 0xFFFF))
            return r.fail("too many points");
        for (size_t i = 0; i < pts.size(); ++i) {
            if (!parseDoubles(pts[i], v) || (v.size() != static_cast<size_t>(dims) && !(v.size() == 3 && !is3D)))
                return r.fail("a point of '" + t.key + "' needs " + std::to_string(dims) + " numbers");
            for (int k = 0; k < dims; ++k)
                wrF(b, first + static_cast<int>(i) * stride + 8 * k, v[static_cast<size_t>(k)]);
        }
        if (dimPts)
            wr16(b, f.off, static_cast<UInt16>(pts.size()));
        else
            wr32(b, f.off, static_cast<UInt32>(pts.size()));
        mark(std::max(first, first + static_cast<int>(pts.size()) * stride));
        return true;
    }
    case CELLNAME: {
        int lengthAt;
        int nameAt = cellNameOffsets(is3D, lengthAt);
        WString w = dgnStore_fromUtf8(t.value);
        if (w.size() > 4096)
            return r.fail("the cell name is too long");
        wr16(b, lengthAt, static_cast<UInt16>(w.size()));
        for (size_t i = 0; i < w.size(); ++i)
            wr16(b, nameAt + 2 * static_cast<int>(i), w[i]);
        mark(nameAt + 2 * static_cast<int>(w.size()));
        return true;
    }
    case DATA: {
        std::vector<uint8_t> bytes;
        if (!unhex(t.value, bytes) || bytes.size() > 65535)
            return r.fail("'data' is at most 65,535 bytes in hex");
        wr16(b, f.off, static_cast<UInt16>(bytes.size()));
        if (!bytes.empty())
            std::memcpy(b + f.off + 2, bytes.data(), bytes.size());
        mark(f.off + 2 + static_cast<int>(bytes.size()));
        return true;
    }
    default:
        return r.fail("internal: field kind");
    }
}

bool readElementLine(Reader& r, const std::string& line, int depth, size_t from)
{
    if (!r.model)
        return r.fail("an element before any model");
    std::vector<Token> toks;
    std::string err;
    if (!tokenize(line, from, toks, err))
        return r.fail(err);
    if (depth > static_cast<int>(r.stack.size()) || (depth > 0 && !r.stack[static_cast<size_t>(depth - 1)]))
        return r.fail("a component without its complex header");
    UInt64 pos = 0;
    size_t k = 0;
    if (!toks.empty() && toks[0].key.empty()) {
        if (!parseU64(toks[0].value, pos) || pos == 0 || pos > 0xFFFFFFFFull)
            return r.fail("bad file position");
        k = 1;
    }
    const Token* typeTok = nullptr;
    for (const Token& t : toks)
        if (t.key == "type")
            typeTok = &t;
    int typeWord = 0;
    if (!typeTok || !typeFromName(typeTok->value, typeWord))
        return r.fail("an element needs a known type=");
    int type = typeWord & 0xFF;

    std::vector<uint8_t>& buf = r.buffer;
    // Only the bytes the element before wrote are cleared; an element that
    // is refused ends the reading.
    std::fill(buf.begin(), buf.begin() + static_cast<long>(std::min(r.dirty, buf.size())), 0);
    r.dirty = buf.size();
    uint8_t* b = buf.data();
    MSElement* el = reinterpret_cast<MSElement*>(b);
    MSElement* probe = reinterpret_cast<MSElement*>(r.probe.data());
    mdlElement_init(probe, type, true);
    bool graphicType = (probe->ehdr.flags & ELMFLAG_Graphic) != 0;
    // 2-D or 3-D as the writer decided it: the display header's 3-D bit.
    bool is3D = graphicType && r.model->item.is3D;
    for (const Token& t : toks) {
        UInt64 u;
        if (t.key == "pr" && parseU64(t.value, u))
            is3D = (u & DISPPROP_3d) != 0;
    }
    for (const Token& t : toks) {
        UInt64 u;
        if (t.key == "fl" && parseU64(t.value, u) && !(u & ELMFLAG_Graphic))
            is3D = false;
    }
    mdlElement_init(probe, type, is3D);
    el->ehdr.type = static_cast<UInt16>(typeWord);
    el->ehdr.flags = probe->ehdr.flags;
    if (graphicType)
        el->hdr.dhdr.props = is3D ? DISPPROP_3d : 0;
    if (depth > 0)
        el->ehdr.flags |= ELMFLAG_Component;
    int initialEnd = static_cast<int>(probe->ehdr.elementSize) * 2;
    int end = graphicType ? DISP_HEADER_END : ELM_HEADER_SIZE;
    {
        // Field defaults that a zeroed body would get wrong.
        if (type == ELMTYPE_Text || type == ELMTYPE_TextNode) {
            int lm = type == ELMTYPE_Text ? 112 : 128;
            wrF(b, lm, 1.0);
            wrF(b, lm + 8, 1.0);
        }
        if (type == ELMTYPE_CellHeader) {
            int at = is3D ? 152 : 144;
            int n = is3D ? 3 : 2;
            for (int i = 0; i < n; ++i)
                wrF(b, at + 8 * (i * n + i), 1.0);
        }
        if (type == ELMTYPE_ApplicationData)
            wr16(b, 32, APPDATA_SIGNATURE);
    }
    bool hasAo = false, hasW = false, hasNc = false, hasCw = false, hasRange = false, hasId = false;
    UInt64 ao = 0, w = 0;
    std::vector<std::pair<int, std::vector<uint8_t>>> patches;
    std::vector<std::pair<LinkageHeader, std::vector<uint8_t>>> links;
    std::vector<ItemInstance> items;
    std::vector<Field> fields = bodyFields(type, is3D);
    std::set<std::string> seen;
    for (; k < toks.size(); ++k) {
        const Token& t = toks[k];
        UInt64 u;
        Int64 i64;
        double d;
        std::vector<double> v;
        if (t.key.empty())
            return r.fail("element fields are key=value ('" + t.value + "')");
        if (t.key != "lk" && t.key[0] != '@' && t.key != "item" && t.key != "ip" && !seen.insert(t.key).second)
            return r.fail("field '" + t.key + "' given twice");
        if (t.key == "type") {
            continue;
        } else if (t.key == "id") {
            if (!parseU64(t.value, u)) return r.fail("bad id");
            el->ehdr.uniqueId = u;
            hasId = true;
        } else if (t.key == "fl") {
            if (!parseU64(t.value, u) || u > 0xFFFF) return r.fail("bad flags");
            el->ehdr.flags = static_cast<UInt16>(u);
        } else if (t.key == "lv") {
            if (t.quoted) {
                WString name = dgnStore_fromUtf8(t.value);
                const ControlEntry* found = nullptr;
                for (const ControlEntry& c : r.model->levels)
                    if (c.name == name)
                        found = &c;
                if (!found) return r.fail("no level named '" + t.value + "'");
                el->ehdr.level = static_cast<UInt32>(found->number);
            } else {
                if (!parseU64(t.value, u) || u > 0xFFFFFFFFull) return r.fail("bad level");
                el->ehdr.level = static_cast<UInt32>(u);
            }
        } else if (t.key == "mt") {
            if (!parseDouble(t.value, d)) return r.fail("bad time");
            el->ehdr.lastModified = d;
        } else if (t.key == "gg" || t.key == "pri" || t.key == "pr" || t.key == "st" || t.key == "wt" ||
                   t.key == "co" || t.key == "rg") {
            if (!graphicType && !(el->ehdr.flags & ELMFLAG_Graphic))
                return r.fail("'" + t.key + "' on an element without display header");
            Disp_hdr& dh = el->hdr.dhdr;
            if (t.key == "rg") {
                if (!parseDoubles(t.value, v) || v.size() != 6) return r.fail("a range needs 6 numbers");
                std::memcpy(&dh.range, v.data(), 48);
                hasRange = true;
            } else if (t.key == "st") {
                if (!parseI64(t.value, i64) || i64 < INT32_MIN || i64 > INT32_MAX) return r.fail("bad style");
                dh.style = static_cast<Int32>(i64);
            } else {
                if (!parseI64(t.value, i64) || i64 < INT32_MIN || i64 > 0xFFFFFFFFll) return r.fail("bad '" + t.key + "'");
                UInt32 val = static_cast<UInt32>(i64);
                if (t.key == "gg") dh.graphicGroup = val;
                else if (t.key == "pri") dh.priority = val;
                else if (t.key == "wt") dh.weight = val;
                else if (t.key == "co") dh.color = val;
                else {
                    if (val > 0xFFFF) return r.fail("bad properties");
                    dh.props = static_cast<UInt16>(val);
                }
            }
        } else if (t.key == "ao") {
            if (!parseU64(t.value, ao) || ao > static_cast<UInt64>(MAX_ELEMENT_WORDS)) return r.fail("bad attribute offset");
            hasAo = true;
        } else if (t.key == "w") {
            if (!parseU64(t.value, w) || w > static_cast<UInt64>(MAX_ELEMENT_WORDS) || w < static_cast<UInt64>(MIN_ELEMENT_WORDS))
                return r.fail("the element's size w=" + t.value + " is outside 16 to " + std::to_string(MAX_ELEMENT_WORDS) + " words");
            hasW = true;
        } else if (t.key == "lk") {
            size_t colon = t.value.find(':');
            if (colon == std::string::npos) return r.fail("a linkage is id:hex");
            std::string idPart = t.value.substr(0, colon);
            LinkageHeader lh{LINKAGE_USERDATA, 0};
            size_t slash = idPart.find('/');
            bool explicitInfo = slash != std::string::npos;
            if (explicitInfo) {
                if (!parseU64(idPart.substr(slash + 1), u) || u > 0xFFFF) return r.fail("bad linkage header");
                lh.info = static_cast<UInt16>(u);
                idPart = idPart.substr(0, slash);
            }
            if (!parseU64(idPart, u) || u > 0xFFFF) return r.fail("bad linkage id");
            lh.primaryID = static_cast<UInt16>(u);
            std::vector<uint8_t> data;
            if (!unhex(t.value.substr(colon + 1), data)) return r.fail("bad linkage data");
            if (data.size() % 2) data.push_back(0);
            if (!explicitInfo && mdlLinkage_setWords(&lh, 2 + static_cast<int>(data.size() / 2)) != SUCCESS)
                return r.fail("the linkage is too long");
            links.emplace_back(lh, data);
        } else if (t.key[0] == '@') {
            if (!parseU64(t.key.substr(1), u) || u >= static_cast<UInt64>(MAX_ELEMENT_SIZE)) return r.fail("bad byte offset");
            std::vector<uint8_t> data;
            if (!unhex(t.value, data) || u + data.size() > static_cast<UInt64>(MAX_ELEMENT_SIZE))
                return r.fail("bad bytes at @" + std::to_string(u));
            patches.emplace_back(static_cast<int>(u), data);
        } else if (t.key == "item") {
            items.push_back(ItemInstance{dgnStore_fromUtf8(t.value), WString()});
        } else if (t.key == "ip") {
            if (items.empty()) return r.fail("'ip' without 'item'");
            items.back().properties = dgnStore_fromUtf8(t.value);
        } else if (t.key == "texthex" && type == ELMTYPE_Text) {
            std::vector<uint8_t> data;
            int at = is3D ? 202 : 170;
            if (!unhex(t.value, data) || data.size() > 65535) return r.fail("bad text bytes");
            wr16(b, 110, static_cast<UInt16>(data.size()));
            if (!data.empty()) std::memcpy(b + at, data.data(), data.size());
            end = std::max(end, at + static_cast<int>(data.size()));
        } else if (t.key == "text" && type == ELMTYPE_Text) {
            WString txt = dgnStore_fromUtf8(t.value);
            int at = is3D ? 202 : 170;
            if (txt.size() * 2 > 65534) return r.fail("the text is too long");
            wr16(b, 110, static_cast<UInt16>(txt.size() * 2));
            for (size_t i = 0; i < txt.size(); ++i)
                wr16(b, at + 2 * static_cast<int>(i), txt[i]);
            end = std::max(end, at + 2 * static_cast<int>(txt.size()));
        } else if (t.key == "edf" && type == ELMTYPE_Text) {
            // Written after the text (below), which must come first.
            continue;
        } else {
            const Field* f = nullptr;
            for (const Field& x : fields)
                if (t.key == x.key)
                    f = &x;
            if (!f)
                return r.fail("unknown field '" + t.key + "' for a " + typeName(type) + " element");
            if (f->key == std::string("nc")) hasNc = true;
            if (f->key == std::string("cw")) hasCw = true;
            if (!putField(r, b, *f, t, is3D, end))
                return false;
        }
    }
    if (type == ELMTYPE_Text)
        for (const Token& t : toks)
            if (t.key == "edf") {
                int countAt = is3D ? 200 : 168;
                int at = countAt + 2 + rd16(b, 110);
                int count = 0;
                size_t start = 0;
                while (start <= t.value.size()) {
                    size_t semi = t.value.find(';', start);
                    std::string one = t.value.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
                    int s = 0, l = 0, j = 0;
                    if (std::sscanf(one.c_str(), "%d,%d,%d", &s, &l, &j) != 3 || s < 0 || s > 255 || l < 0 || l > 255 || j < 0 || j > 255)
                        return r.fail("an enter-data field is start,length,justification");
                    b[at + 3 * count] = static_cast<uint8_t>(s);
                    b[at + 3 * count + 1] = static_cast<uint8_t>(l);
                    b[at + 3 * count + 2] = static_cast<uint8_t>(j);
                    ++count;
                    if (semi == std::string::npos)
                        break;
                    start = semi + 1;
                }
                wr16(b, countAt, static_cast<UInt16>(count));
                end = std::max(end, at + 3 * count);
            }
    if (type == ELMTYPE_Text && end < (is3D ? 202 : 170))
        end = is3D ? 202 : 170;
    end = std::max(end, initialEnd);
    for (auto& p : patches)
        if (!hasAo || p.first < static_cast<int>(ao) * 2)
            end = std::max(end, p.first + static_cast<int>(p.second.size()));
    UInt32 body = hasAo && ao != 0 ? static_cast<UInt32>(ao) : static_cast<UInt32>((end + 1) / 2);
    if (hasAo && ao == 0 && !links.empty())
        return r.fail("linkages on an element whose attribute offset is 0");
    UInt32 at = hasAo && ao == 0 ? static_cast<UInt32>((end + 1) / 2) : body;
    for (auto& l : links) {
        int words = mdlLinkage_getWords(&l.first);
        int stored = words == 0 ? 4 : words;
        if (static_cast<size_t>(stored) * 2 != 4 + l.second.size())
            return r.fail("a linkage's length does not match its data");
        if (at + static_cast<UInt32>(stored) > static_cast<UInt32>(MAX_ELEMENT_WORDS))
            return r.fail("the element is too large");
        std::memcpy(b + at * 2, &l.first, 4);
        if (!l.second.empty())
            std::memcpy(b + at * 2 + 4, l.second.data(), l.second.size());
        at += static_cast<UInt32>(stored);
    }
    for (auto& p : patches)
        std::memcpy(b + p.first, p.second.data(), p.second.size());
    el->ehdr.attrOffset = hasAo ? static_cast<UInt32>(ao) : body;
    UInt32 size = hasW ? static_cast<UInt32>(w) : at;
    if (hasW && size < at)
        return r.fail("the element's size w=" + std::to_string(w) + " is smaller than its content (" +
                      std::to_string(at) + " words)");
    for (auto& p : patches)
        if (p.first + p.second.size() > static_cast<size_t>(size) * 2)
            return r.fail("bytes at @" + std::to_string(p.first) + " lie past the element's end");
    el->ehdr.elementSize = size;
    r.dirty = std::max<size_t>({static_cast<size_t>(end), static_cast<size_t>(at) * 2, static_cast<size_t>(size) * 2,
                                static_cast<size_t>(DISP_HEADER_END + 200)});
    ElementRefEntry* parent = depth > 0 ? r.stack[static_cast<size_t>(depth - 1)] : nullptr;
    std::string reason;
    if (!hasId)
        el->ehdr.uniqueId = 0;
    UInt32 filePos = pos ? static_cast<UInt32>(pos) : r.model->nextFilePos;
    ElementRefEntry* e = dgnStore_appendElementAt(r.model, parent, el, filePos, &reason);
    if (!e)
        return r.fail(reason);
    e->items = items;
    r.stack.resize(static_cast<size_t>(depth) + 1);
    r.stack[static_cast<size_t>(depth)] = e;
    r.pending[e] = Pending{e, hasNc, hasCw, hasRange};
    return true;
}

// Counts, words and ranges that a hand-written element left out.
UInt32 complete(ElementRefEntry* e, const std::unordered_map<ElementRefEntry*, Pending>& pending)
{
    auto found = pending.find(e);
    const Pending* p = found == pending.end() ? nullptr : &found->second;
    UInt32 words = 0;
    DRange3dRec total{0, 0, 0, 0, 0, 0};
    bool any = false;
    for (ElementRefEntry* c : e->children) {
        words += complete(c, pending);
        const MSElement* ce = c->el();
        if ((ce->ehdr.flags & ELMFLAG_Graphic) && c->data.size() >= static_cast<size_t>(DISP_HEADER_END)) {
            const DRange3dRec& r = ce->hdr.dhdr.range;
            total = any ? DRange3dRec{std::min(total.lowX, r.lowX), std::min(total.lowY, r.lowY),
                                      std::min(total.lowZ, r.lowZ), std::max(total.highX, r.highX),
                                      std::max(total.highY, r.highY), std::max(total.highZ, r.highZ)}
                        : r;
            any = true;
        }
    }
    MSElement* el = e->el();
    int type = el->ehdr.type & 0xFF;
    bool complexType = type == ELMTYPE_CellHeader || type == ELMTYPE_TextNode || type == ELMTYPE_ComplexChain ||
                       type == ELMTYPE_ComplexShape || type == ELMTYPE_Surface || type == ELMTYPE_Solid;
    if (p && complexType && e->data.size() >= 112) {
        if (!p->hasCw)
            el->complexHdr.componentWords = words;
        if (!p->hasNc)
            el->complexHdr.numComponents = static_cast<UInt16>(std::min<size_t>(e->children.size(), 0xFFFF));
    }
    if (p && !p->hasRange && (el->ehdr.flags & ELMFLAG_Graphic) && e->data.size() >= static_cast<size_t>(DISP_HEADER_END)) {
        DRange3dRec r;
        if (any)
            el->hdr.dhdr.range = total;
        else if (mdlElement_computeRange(el, &r))
            el->hdr.dhdr.range = r;
    }
    return words + el->ehdr.elementSize;
}

bool finishModel(Reader& r)
{
    if (!r.model)
        return true;
    for (auto& e : r.model->elements)
        if (!e->parent)
            complete(e.get(), r.pending);
    r.pending.clear();
    return true;
}

std::unique_ptr<DgnFile> readLines(std::istream& in, std::string* message)
{
    Reader r;
    r.file = std::make_unique<DgnFile>();
    r.file->created = r.file->lastSaved = 0.0;
    std::string line;
    bool sawMagic = false, sawEnd = false;
    while (std::getline(in, line)) {
        ++r.line;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!sawMagic) {
            if (r.line == 1 && line.size() >= 3 && static_cast<unsigned char>(line[0]) == 0xEF)
                line = line.substr(3);
            if (line != MAGIC) {
                r.fail("the text form begins with the line \"" + std::string(MAGIC) + "\"");
                break;
            }
            sawMagic = true;
            continue;
        }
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
            if (indent % 2) {
                r.fail("components are indented by two blanks a level");
                break;
            }
            ok = readElementLine(r, line, static_cast<int>(indent / 2), rest);
        } else if (indent) {
            ok = r.fail("only element lines are indented");
        } else if (word == "end") {
            ok = finishModel(r);
            sawEnd = true;
        } else {
            std::vector<Token> toks;
            std::string err;
            if (!tokenize(line, rest, toks, err))
                ok = r.fail(err);
            else if (word == "file")
                ok = readFileLine(r, toks);
            else if (word == "model")
                ok = readModelLine(r, toks);
            else if (word == "info")
                ok = readInfoLine(r, toks);
            else if (word == "flags")
                ok = readFlagsLine(r, toks);
            else if (word == "colors")
                ok = readColorsLine(r, toks);
            else if (word == "level")
                ok = readControlLine(r, &DgnModel::levels, toks);
            else if (word == "font")
                ok = readControlLine(r, &DgnModel::fonts, toks);
            else if (word == "textstyle")
                ok = readControlLine(r, &DgnModel::textStyles, toks);
            else if (word == "dimstyle")
                ok = readControlLine(r, &DgnModel::dimStyles, toks);
            else if (word == "linestyle")
                ok = readControlLine(r, &DgnModel::lineStyles, toks);
            else if (word == "ref")
                ok = readRefLine(r, toks);
            else
                ok = r.fail("unknown line \"" + word + "\"");
        }
        if (!ok)
            break;
    }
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
    if (r.file->created <= 0.0)
        r.file->created = dgnStore_nowMs();
    if (r.file->lastSaved <= 0.0)
        r.file->lastSaved = r.file->created;
    for (auto& m : r.file->models)
        for (auto& e : m->elements)
            m->nextFilePos = std::max(m->nextFilePos, e->filePos + 1);
    return std::move(r.file);
}

}  // namespace

std::string dgnText_toString(const DgnFile* file)
{
    std::ostringstream out;
    out << MAGIC << "\n";
    out << "file kind=" << kindName(file->kind) << " created=" << fmtDouble(file->created)
        << " saved=" << fmtDouble(file->lastSaved) << " nextid=" << file->nextElementId
        << " default=" << file->defaultModelId;
    writeProps(out, file->props, "p.");
    out << "\n";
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
        for (const auto& att : m.refs) {
            out << "ref";
            for (const auto& kv : att->params) {
                const RefParamValue& v = kv.second;
                std::string key;
                for (const RefName& n : REF_NAMES)
                    if (n.number == kv.first && n.kind == v.kind)
                        key = n.name;
                if (key.empty()) {
                    char k = v.kind == REFPARAMTYPE_Text ? 't' : v.kind == REFPARAMTYPE_Integer ? 'i'
                           : v.kind == REFPARAMTYPE_Int64 ? 'l' : v.kind == REFPARAMTYPE_Double ? 'd' : 'b';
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
        for (const auto& e : m.elements)
            if (!e->parent)
                writeElement(out, e.get(), 0);
    }
    out << "end\n";
    return out.str();
}

bool dgnText_write(const DgnFile* file, const std::string& systemPath, std::string* message)
{
    std::ofstream out(systemPath, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (message)
            *message = "'" + systemPath + "' cannot be written.";
        return false;
    }
    out << dgnText_toString(file);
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
    char buf[64] = {};
    in.read(buf, sizeof buf - 1);
    std::string head(buf, static_cast<size_t>(in.gcount()));
    if (head.size() >= 3 && static_cast<unsigned char>(head[0]) == 0xEF)
        head = head.substr(3);
    return head.rfind(MAGIC, 0) == 0;
}
