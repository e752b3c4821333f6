// The stand-in's design-file container: a compound file with the summary
// property sets and a top-level storage "Dgn-Md" holding the stand-in's own
// versioned streams (host/README.md, "The container").
#include <cstring>
#include <gsf/gsf.h>

#include "dgnStore.h"
#include "mdlRefFile.h"

namespace {

// The writer creates the storage under this name and storageOf looks it up by the same name.
const char STORAGE[] = "Dgn-Md";
// Eight bytes without a closing zero, so they are compared with memcmp and sizeof, not as a
// string. They open the FileHeader stream, and its fields follow from offset 8.
const char MAGIC[8] = {'D', 'G', 'N', 'H', 'O', 'S', 'T', 1};
// Each stream begins with its own version number, which its reader checks before using the rest.
// The layout of one stream can thus change without renumbering the others.
constexpr UInt32 FILEHEADER_VERSION = 1;
constexpr UInt32 MODEL_VERSION = 1;
constexpr UInt32 CONTROL_VERSION = 1;
constexpr UInt32 REFERENCES_VERSION = 1;
// Version 2 adds each element's XAttributes after its custom items; version
// 1 files (none) are still read.
constexpr UInt32 ELEMENTS_VERSION = 2;
// The file's element templates; a file without templates has no such
// stream (and files written before it are read as they were).
const char TEMPLATES_STREAM[] = "ElementTemplates";
constexpr UInt32 TEMPLATES_VERSION = 1;

// openContainer and dgnBinary_write both call this before touching libgsf; after the first call
// the flag makes it do nothing.
void initGsf()
{
    static bool done = false;
    if (!done) {
        gsf_init();
        // A damaged file is refused with the host's own reason; the
        // library's complaints about it would only repeat that on stderr.
        g_log_set_handler(
            "libgsf:msole", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
            [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
        done = true;
    }
}

// ---- writing ----------------------------------------------------------------------------
struct Out
{
    std::vector<uint8_t> b;
    // Values go out exactly as they lie in memory, in the machine's byte order and with no padding
    // between fields. In reads them back the same way, so each sequence of calls here needs the
    // same sequence there.
    void raw(const void* p, size_t n)
    {
        b.insert(b.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    }
    void u8(uint8_t v) { raw(&v, 1); }
    void u16(UInt16 v) { raw(&v, 2); }
    void u32(UInt32 v) { raw(&v, 4); }
    void i32(Int32 v) { raw(&v, 4); }
    void u64(UInt64 v) { raw(&v, 8); }
    void i64(Int64 v) { raw(&v, 8); }
    void f64(double v) { raw(&v, 8); }
    // The length counts 16-bit units, not bytes: "AB" is written as the number 2 and then 4 bytes.
    void str(const WString& s)
    {
        u32(static_cast<UInt32>(s.size()));
        raw(s.data(), s.size() * 2);
    }
    // Here the length is in bytes, unlike str.
    void str8(const std::string& s)
    {
        u32(static_cast<UInt32>(s.size()));
        raw(s.data(), s.size());
    }
    void bag(const PropertyBag& p)
    {
        u32(static_cast<UInt32>(p.size()));
        for (auto& kv : p) {
            str8(kv.first);
            str(kv.second);
        }
    }
};

// Writes a finished buffer as one stream of the storage. The stream must be closed before its
// parent storage is.
bool writeStream(GsfOutfile* dir, const char* name, const Out& data)
{
    GsfOutput* s = gsf_outfile_new_child(dir, name, FALSE);
    if (!s)
        return false;
    bool ok = data.b.empty() || gsf_output_write(s, data.b.size(), data.b.data());
    // Close stands first in the expression so that it runs even after a failed write.
    ok = gsf_output_close(s) && ok;
    g_object_unref(s);
    return ok;
}

// The element-templates stream: each node (id, parent, name, group and
// default-instance flags) with its parameters (kind, entries: text, number,
// four values, overrides).
Out templatesStream(const std::vector<ElementTemplateNode>& nodes)
{
    Out o;
    // The nodes form a flat list, and the tree is held only by the parent ids. readTemplates takes
    // the fields in this same order.
    o.u32(TEMPLATES_VERSION);
    o.u32(static_cast<UInt32>(nodes.size()));
    for (const ElementTemplateNode& n : nodes) {
        o.u64(n.id);
        o.u64(n.parentId);
        o.str(n.name);
        o.u8(n.allowsChildren ? 1 : 0);
        o.u8(n.hasDefaultInstance ? 1 : 0);
        o.u32(static_cast<UInt32>(n.params.size()));
        for (const ElementTemplateParam& p : n.params) {
            o.i32(p.kind);
            o.u32(static_cast<UInt32>(p.entries.size()));
            for (const ElementTemplateEntry& e : p.entries) {
                o.str(e.text);
                o.i32(e.number);
                for (double v : e.values)
                    o.f64(v);
                o.u32(e.overrides);
            }
        }
    }
    return o;
}

void insertTime(GsfDocMetaData* meta, const char* name, double ms)
{
    GsfTimestamp* ts = gsf_timestamp_new();
    // The time is in milliseconds and the timestamp in whole seconds, so 1500 becomes 1.
    gsf_timestamp_set_time(ts, static_cast<guint64>(ms / 1000.0));
    GValue* value = g_new0(GValue, 1);
    g_value_init(value, GSF_TIMESTAMP_TYPE);
    gsf_timestamp_to_value(ts, value);
    // The metadata takes over both the name and the value, which is why the name is duplicated and
    // neither is freed here. The timestamp was only copied into the value and is freed.
    gsf_doc_meta_data_insert(meta, g_strdup(name), value);
    gsf_timestamp_free(ts);
}

bool writeSummary(GsfOutfile* root, const DgnFile* file)
{
    GsfDocMetaData* meta = gsf_doc_meta_data_new();
    insertTime(meta, GSF_META_NAME_DATE_CREATED, file->created);
    insertTime(meta, GSF_META_NAME_DATE_MODIFIED, file->lastSaved);
    GValue* app = g_new0(GValue, 1);
    g_value_init(app, G_TYPE_STRING);
    g_value_set_string(app, "dgnhost");
    gsf_doc_meta_data_insert(meta, g_strdup(GSF_META_NAME_GENERATOR), app);
    bool ok = true;
    // The same metadata is written twice, and the last argument tells the library which of the two
    // standard property sets to produce. A failure in the first pass skips the second.
    for (int doc = 0; doc < 2 && ok; ++doc) {
        GsfOutput* s =
            gsf_outfile_new_child(root, doc ? "\005DocumentSummaryInformation" : "\005SummaryInformation", FALSE);
        ok = s && gsf_doc_meta_data_write_to_msole(meta, s, doc ? TRUE : FALSE);
        if (s) {
            ok = gsf_output_close(s) && ok;
            g_object_unref(s);
        }
    }
    g_object_unref(meta);
    return ok;
}

// Writes an element and then its components, each one level deeper: a complex header with two
// components gives the depths 0, 1, 1. readElement rebuilds the tree from this order and the
// depths alone.
void writeElement(Out& o, const ElementRefEntry* e, int depth)
{
    o.u32(e->filePos);
    o.u16(static_cast<UInt16>(depth));
    o.u32(static_cast<UInt32>(e->data.size()));
    o.raw(e->data.data(), e->data.size());
    o.u32(static_cast<UInt32>(e->items.size()));
    for (auto& item : e->items) {
        o.str(item.className);
        o.str(item.properties);
    }
    o.u32(static_cast<UInt32>(e->xattrs.size()));
    for (auto& x : e->xattrs) {
        o.u16(x.handlerMajor);
        o.u16(x.handlerMinor);
        o.u32(x.id);
        o.u32(static_cast<UInt32>(x.data.size()));
        o.raw(x.data.data(), x.data.size());
    }
    for (const ElementRefEntry* c : e->children)
        writeElement(o, c, depth + 1);
}

// Counts the entry itself and everything below it, so a header with three plain components counts
// 4. The sum must equal the number of records writeElement produces, because readElements reads
// just that many and refuses leftover bytes.
size_t countTree(const ElementRefEntry* e)
{
    size_t n = 1;
    for (auto* c : e->children)
        n += countTree(c);
    return n;
}

bool writeModel(GsfOutfile* dgn, const DgnModel& m)
{
    // dgnBinary_read builds the same name from the ids in the file header to find this storage
    // again, for example "Model-5".
    std::string name = "Model-" + std::to_string(m.item.modelId);
    GsfOutfile* dir = GSF_OUTFILE(gsf_outfile_new_child(dgn, name.c_str(), TRUE));
    if (!dir)
        return false;
    // The header has no field names or tags; readModelHeader relies on this exact order.
    Out head;
    head.u32(MODEL_VERSION);
    head.i32(m.item.modelId);
    head.str(m.item.name);
    head.str(m.item.description);
    head.i32(m.item.type);
    head.u8(m.item.is3D ? 1 : 0);
    head.u8(m.hasInfo ? 1 : 0);
    head.f64(m.info.uorPerSub);
    head.f64(m.info.subPerMaster);
    head.str(WString(m.info.masterLabel));
    head.str(WString(m.info.subLabel));
    head.i32(m.info.linearPrecision);
    head.f64(m.info.globalOrigin.x);
    head.f64(m.info.globalOrigin.y);
    head.f64(m.info.globalOrigin.z);
    head.f64(m.annotationScale);
    // Comes back as the eof value of readModelHeader, which readModel uses to restore the counter.
    head.u32(m.nextFilePos);
    head.u32(static_cast<UInt32>(m.flags.size()));
    for (auto& kv : m.flags) {
        head.i32(kv.first);
        head.i32(kv.second);
    }
    head.bag(m.props);

    Out control;
    control.u32(CONTROL_VERSION);
    // The tables are told apart only by their order, which readControl repeats. Reordering them
    // would load levels as fonts without any error.
    for (const auto* table : {&m.levels, &m.fonts, &m.textStyles, &m.dimStyles, &m.lineStyles}) {
        control.u32(static_cast<UInt32>(table->size()));
        for (const ControlEntry& c : *table) {
            control.i64(c.number);
            control.str(c.name);
            control.bag(c.props);
        }
    }
    // The 768 bytes follow only when this flag is 1, so the reader has to test it first.
    control.u8(m.hasColorTable ? 1 : 0);
    if (m.hasColorTable)
        control.raw(m.colorTable, 768);

    Out refs;
    refs.u32(REFERENCES_VERSION);
    refs.u32(static_cast<UInt32>(m.refs.size()));
    for (const auto& att : m.refs) {
        refs.u32(static_cast<UInt32>(att->params.size()));
        for (const auto& kv : att->params) {
            refs.i32(kv.first);
            // The kind goes before the value because it decides the value's form: a text has a
            // length and characters, a double 8 bytes, and the rest a 64-bit integer.
            refs.u8(static_cast<uint8_t>(kv.second.kind));
            if (kv.second.kind == REFPARAMTYPE_Text)
                refs.str(kv.second.text);
            else if (kv.second.kind == REFPARAMTYPE_Double)
                refs.f64(kv.second.real);
            else
                refs.i64(kv.second.integer);
        }
    }

    Out elements;
    elements.u32(ELEMENTS_VERSION);
    size_t count = 0;
    // Only entries without a parent start a count or a write. Components are reached through their
    // header, and without this test they would be written a second time at depth 0.
    for (const auto& e : m.elements)
        if (!e->parent)
            count += countTree(e.get());
    elements.u32(static_cast<UInt32>(count));
    for (const auto& e : m.elements)
        if (!e->parent)
            writeElement(elements, e.get(), 0);

    // The first stream that fails stops the chain, but the storage is still closed and released
    // below.
    bool ok = writeStream(dir, "Model", head) && writeStream(dir, "Control", control) &&
              writeStream(dir, "References", refs) && writeStream(dir, "Elements", elements);
    ok = gsf_output_close(GSF_OUTPUT(dir)) && ok;
    g_object_unref(dir);
    return ok;
}

// ---- reading ------------------------------------------------------------------------------
struct In
{
    const uint8_t* p;
    size_t n;
    size_t at = 0;
    // Once set, this stays set and every later read yields zeros or empty strings. Callers can
    // therefore read a run of fields and test it once at the end.
    bool bad = false;
    std::string what;

    // The position never passes the end, so n - at cannot wrap, while at + k could overflow for a
    // huge k. With n = 10 and at = 8, a request for 2 bytes passes and one for 3 sets bad.
    bool need(size_t k)
    {
        if (bad || n - at < k) {
            bad = true;
            return false;
        }
        return true;
    }
    void raw(void* out, size_t k)
    {
        if (need(k)) {
            std::memcpy(out, p + at, k);
            at += k;
        } else {
            // A failed read still gives a defined value, since the callers pass uninitialised
            // variables.
            std::memset(out, 0, k);
        }
    }
    uint8_t u8()
    {
        uint8_t v;
        raw(&v, 1);
        return v;
    }
    UInt16 u16()
    {
        UInt16 v;
        raw(&v, 2);
        return v;
    }
    UInt32 u32()
    {
        UInt32 v;
        raw(&v, 4);
        return v;
    }
    Int32 i32()
    {
        Int32 v;
        raw(&v, 4);
        return v;
    }
    UInt64 u64()
    {
        UInt64 v;
        raw(&v, 8);
        return v;
    }
    Int64 i64()
    {
        Int64 v;
        raw(&v, 8);
        return v;
    }
    double f64()
    {
        double v;
        raw(&v, 8);
        return v;
    }
    WString str()
    {
        // The length is tested against the remaining bytes before the string is made, so a damaged
        // length allocates nothing. Widening to size_t comes before doubling, which would
        // otherwise wrap in 32 bits.
        UInt32 len = u32();
        if (!need(static_cast<size_t>(len) * 2))
            return WString();
        WString s(len, u'\0');
        std::memcpy(s.data(), p + at, static_cast<size_t>(len) * 2);
        at += static_cast<size_t>(len) * 2;
        return s;
    }
    std::string str8()
    {
        UInt32 len = u32();
        if (!need(len))
            return std::string();
        std::string s(reinterpret_cast<const char*>(p + at), len);
        at += len;
        return s;
    }
    PropertyBag bag()
    {
        PropertyBag out;
        UInt32 count = u32();
        // Testing bad in each round ends the loop soon after the data runs out, however large a
        // damaged count is. The last pair may then be incomplete, so callers check bad before they
        // accept the bag.
        for (UInt32 i = 0; i < count && !bad; ++i) {
            std::string k = str8();
            WString v = str();
            out.emplace_back(k, v);
        }
        return out;
    }
    // A count of records of at least minBytes each that can still follow.
    bool plausible(UInt32 count, size_t minBytes) { return !bad && static_cast<size_t>(count) * minBytes <= n - at; }
};

// Loads a whole stream into memory. False means it is missing, is really a storage, is larger than
// 2 GiB or could not be read in full; an empty stream is a success.
bool readStream(GsfInfile* dir, const char* name, std::vector<uint8_t>& out)
{
    GsfInput* s = gsf_infile_child_by_name(dir, name);
    if (!s)
        return false;
    bool ok = true;
    // The type test alone is not enough, because libgsf can present a plain stream as an infile
    // too. The number of children is negative for those and zero or more for a storage.
    if (GSF_IS_INFILE(s) && gsf_infile_num_children(GSF_INFILE(s)) >= 0) {
        ok = false;  // a storage, not a stream
    } else {
        gsf_off_t size = gsf_input_size(s);
        if (size < 0 || size > (gsf_off_t(1) << 31)) {
            ok = false;
        } else {
            out.resize(static_cast<size_t>(size));
            ok = size == 0 || gsf_input_read(s, static_cast<size_t>(size), out.data()) != nullptr;
        }
    }
    g_object_unref(s);
    return ok;
}

// An element's XAttributes: their count, then each one's handler, id,
// length and bytes. False when they do not fit the stream or one is given
// twice.
bool readXAttributes(In& e, ElementRefEntry* entry)
{
    UInt32 count = e.u32();
    // The smallest XAttribute takes 12 bytes: 2 + 2 for the handler, 4 for the id and 4 for a
    // length of zero.
    if (!e.plausible(count, 12))
        return false;
    for (UInt32 k = 0; k < count; ++k) {
        XAttribute x;
        x.handlerMajor = e.u16();
        x.handlerMinor = e.u16();
        x.id = e.u32();
        UInt32 length = e.u32();
        // Testing the length first keeps a damaged value from causing a large allocation.
        if (!e.need(length))
            return false;
        x.data.resize(length);
        if (length)
            e.raw(x.data.data(), length);
        // Handler and id together identify an XAttribute within its element, so a repeated set of
        // the three numbers counts as damage.
        for (const XAttribute& other : entry->xattrs)
            if (other.is(x.handlerMajor, x.handlerMinor, x.id))
                return false;
        entry->xattrs.push_back(std::move(x));
    }
    return !e.bad;
}

// The element-templates stream into the file; false (with the reason) when
// it is damaged.
bool readTemplates(const std::vector<uint8_t>& bytes, DgnFile* file, std::string& err)
{
    In t{bytes.data(), bytes.size()};
    UInt32 version = t.u32();
    if (version != TEMPLATES_VERSION) {
        err = "its element templates are of version " + std::to_string(version) + ", unknown to this host";
        return false;
    }
    UInt32 count = t.u32();
    // A node takes at least 26 bytes: two ids of 8, an empty name of 4, two flag bytes and a
    // parameter count of 4. Room is tested for one node at a time, so a count that is too large
    // just ends the loop and is caught by the size comparison after it.
    for (UInt32 i = 0; i < count && t.plausible(1, 26); ++i) {
        ElementTemplateNode n;
        n.id = t.u64();
        n.parentId = t.u64();
        n.name = t.str();
        n.allowsChildren = t.u8() != 0;
        n.hasDefaultInstance = t.u8() != 0;
        UInt32 params = t.u32();
        // 8 bytes is a parameter without entries: its kind and its entry count.
        for (UInt32 k = 0; k < params && t.plausible(1, 8); ++k) {
            ElementTemplateParam p;
            p.kind = t.i32();
            UInt32 entries = t.u32();
            // 44 bytes is an entry with an empty text: 4 for its length, 4 for the number, 32 for
            // the four values and 4 for the overrides.
            for (UInt32 e = 0; e < entries && t.plausible(1, 44); ++e) {
                ElementTemplateEntry entry;
                entry.text = t.str();
                entry.number = t.i32();
                for (double& v : entry.values)
                    v = t.f64();
                entry.overrides = t.u32();
                p.entries.push_back(entry);
            }
            // The loop can stop for lack of room without a failed read, so a shortfall has to be
            // turned into damage here.
            if (p.entries.size() != entries)
                t.bad = true;
            n.params.push_back(p);
        }
        if (n.params.size() != params)
            t.bad = true;
        file->elementTemplates.push_back(n);
    }
    // Besides failed reads and missing nodes, bytes left over after the last node also count as
    // damage.
    if (t.bad || file->elementTemplates.size() != count || t.at != t.n) {
        err = "its element templates are damaged";
        return false;
    }
    return true;
}

// The model's header stream: a new model of the file with its information,
// flags and properties; null when it is damaged or names a model twice.
DgnModel* readModelHeader(const std::vector<uint8_t>& head, DgnFile* file, UInt32* eof, std::string& err)
{
    In h{head.data(), head.size()};
    UInt32 version = h.u32();
    if (version != MODEL_VERSION) {
        err = "model data of version " + std::to_string(version) + " is not known to this host";
        return nullptr;
    }
    int id = h.i32();
    WString name = h.str();
    WString desc = h.str();
    int type = h.i32();
    bool is3D = h.u8() != 0;
    bool hasInfo = h.u8() != 0;
    // These fields are checked before a model is made, so damage found up to here adds nothing to
    // the file. The type must lie between 0 and DGNMODEL_TYPE_Extraction.
    if (h.bad || id < 0 || name.empty() || type < 0 || type > DGNMODEL_TYPE_Extraction) {
        err = "a model header is damaged";
        return nullptr;
    }
    // Neither the id nor the name may already belong to a model read earlier from this file.
    if (dgnStore_findModel(file, id) || dgnStore_findModelByName(file, name)) {
        err = "model id " + std::to_string(id) + " or its name is used twice";
        return nullptr;
    }
    // From here on the model belongs to the file. The later failures return null without taking it
    // out again, and dgnBinary_read then discards the whole file.
    DgnModel* m = dgnStore_newModel(file, id, name, type, is3D);
    m->item.description = desc;
    m->hasInfo = hasInfo;
    m->info.uorPerSub = h.f64();
    m->info.subPerMaster = h.f64();
    for (WChar* label : {m->info.masterLabel, m->info.subLabel}) {
        WString s = h.str();
        // A label that is too long is cut to leave one place for the closing zero.
        size_t n = std::min<size_t>(s.size(), MODELINFO_LABEL_SIZE - 1);
        std::copy(s.begin(), s.begin() + static_cast<long>(n), label);
        label[n] = 0;
    }
    m->info.linearPrecision = h.i32();
    m->info.globalOrigin.x = h.f64();
    m->info.globalOrigin.y = h.f64();
    m->info.globalOrigin.z = h.f64();
    m->annotationScale = h.f64();
    *eof = h.u32();
    UInt32 flagCount = h.u32();
    // A flag is two 32-bit numbers, hence 8 bytes each.
    if (!h.plausible(flagCount, 8)) {
        err = "the model header of '" + dgnStore_toUtf8(name) + "' is damaged";
        return nullptr;
    }
    for (UInt32 i = 0; i < flagCount; ++i) {
        int k = h.i32();
        m->flags[k] = h.i32();
    }
    m->props = h.bag();
    if (h.bad) {
        err = "the model header of '" + dgnStore_toUtf8(name) + "' is cut short";
        return nullptr;
    }
    return m;
}

// The control stream: the model's tables and its colour table.
bool readControl(const std::vector<uint8_t>& control, DgnModel* m, const std::string& name, std::string& err)
{
    In c{control.data(), control.size()};
    if (c.u32() != CONTROL_VERSION) {
        err = "the control data of '" + name + "' is of an unknown version";
        return false;
    }
    // The same order as in writeModel, since nothing in the stream names the tables.
    for (auto* table : {&m->levels, &m->fonts, &m->textStyles, &m->dimStyles, &m->lineStyles}) {
        UInt32 count = c.u32();
        if (!c.plausible(count, 16))
            break;
        for (UInt32 i = 0; i < count && !c.bad; ++i) {
            ControlEntry e;
            e.number = c.i64();
            e.name = c.str();
            e.props = c.bag();
            table->push_back(e);
        }
    }
    m->hasColorTable = c.u8() != 0;
    if (m->hasColorTable)
        c.raw(m->colorTable, 768);
    if (c.bad) {
        err = "the control data of '" + name + "' is cut short";
        return false;
    }
    return true;
}

// The references stream: each attachment's parameters by number.
bool readReferences(const std::vector<uint8_t>& refs, DgnModel* m, const std::string& name, std::string& err)
{
    In r{refs.data(), refs.size()};
    if (r.u32() != REFERENCES_VERSION) {
        err = "the references of '" + name + "' are of an unknown version";
        return false;
    }
    UInt32 refCount = r.u32();
    // An attachment without parameters still takes the 4 bytes of its parameter count.
    if (!r.plausible(refCount, 4)) {
        err = "the references of '" + name + "' are damaged";
        return false;
    }
    for (UInt32 i = 0; i < refCount && !r.bad; ++i) {
        auto att = std::make_unique<RefAttachment>();
        UInt32 params = r.u32();
        if (!r.plausible(params, 9))
            break;
        for (UInt32 k = 0; k < params && !r.bad; ++k) {
            int number = r.i32();
            RefParamValue v;
            v.kind = r.u8();
            // The kind tells how many bytes follow. For an unknown kind the next parameter cannot
            // be found, so the whole stream is marked as damaged.
            if (v.kind == REFPARAMTYPE_Text)
                v.text = r.str();
            else if (v.kind == REFPARAMTYPE_Double)
                v.real = r.f64();
            else if (v.kind >= REFPARAMTYPE_Integer && v.kind <= REFPARAMTYPE_Boolean)
                v.integer = r.i64();
            else
                r.bad = true;
            att->params[number] = v;
        }
        m->refs.push_back(std::move(att));
    }
    if (r.bad) {
        err = "the references of '" + name + "' are damaged";
        return false;
    }
    return true;
}

// One element of the elements stream: its record, placed under its complex
// header by depth, with its custom items and (from version 2) XAttributes.
// The stack holds the last entry of each depth.
bool readElement(In& e, UInt32 elementsVersion, DgnModel* m, const std::string& name,
                 std::vector<ElementRefEntry*>& stack, std::vector<uint8_t>& buffer, std::string& err)
{
    UInt32 pos = e.u32();
    UInt16 depth = e.u16();
    UInt32 bytes = e.u32();
    std::string where = "the element at position " + std::to_string(pos) + " of model '" + name + "'";
    // The size is held against both the largest element and the bytes left before the buffer is
    // filled.
    if (e.bad || bytes > static_cast<UInt32>(MAX_ELEMENT_SIZE) || !e.need(bytes)) {
        err = where + " is cut short";
        return false;
    }
    // The buffer always has room for a full header, zero-filled, so a shorter record can be looked
    // at as one without reading past the end. The check below still gets the true length.
    buffer.assign(std::max<size_t>(bytes, static_cast<size_t>(ELM_HEADER_SIZE)), 0);
    e.raw(buffer.data(), bytes);
    std::string why;
    if (!dgnStore_checkRecord(buffer.data(), bytes, &why)) {
        err = where + ": " + why;
        return false;
    }
    // elementSize counts 16-bit words, so a record of 128 bytes must state 64.
    if (reinterpret_cast<const Elm_hdr*>(buffer.data())->elementSize * 2 != bytes) {
        err = where + ": its size does not match its record";
        return false;
    }
    // An element can lie at most one level below the one before it. After a record at depth 1 the
    // stack holds two entries, so depths 0 to 2 are accepted and 3 is refused.
    if (depth > stack.size() || (depth > 0 && !stack[depth - 1])) {
        err = where + " is a component without its complex header";
        return false;
    }
    ElementRefEntry* parent = depth ? stack[depth - 1] : nullptr;
    // The entry gets the position stored in the file, not a new one.
    ElementRefEntry* entry =
        dgnStore_appendElementAt(m, parent, reinterpret_cast<const MSElement*>(buffer.data()), pos, &why);
    if (!entry) {
        err = where + ": " + why;
        return false;
    }
    UInt32 items = e.u32();
    // An item takes at least 8 bytes, the lengths of its two strings.
    if (!e.plausible(items, 8)) {
        err = where + ": its custom items are damaged";
        return false;
    }
    // A string that is cut short comes back empty and leaves e.bad set; the checks that follow, at
    // the latest the one at the end of readElements, report it.
    for (UInt32 k = 0; k < items; ++k) {
        WString cls = e.str();
        WString props = e.str();
        entry->items.push_back(ItemInstance{cls, props});
    }
    // In version 1 the next element follows straight after the items, so reading XAttributes there
    // would consume its first bytes.
    if (elementsVersion >= 2 && !readXAttributes(e, entry)) {
        err = where + ": its XAttributes are damaged";
        return false;
    }
    // Dropping the deeper entries ends the complex elements they belong to. With A and B on the
    // stack, a new C at depth 0 leaves only C, and a following component at depth 1 goes under C,
    // not A.
    stack.resize(static_cast<size_t>(depth) + 1);
    stack[depth] = entry;
    return true;
}

// The elements stream (version 1 without XAttributes, or the current one).
bool readElements(const std::vector<uint8_t>& elements, DgnModel* m, const std::string& name, std::string& err)
{
    In e{elements.data(), elements.size()};
    UInt32 elementsVersion = e.u32();
    if (elementsVersion != 1 && elementsVersion != ELEMENTS_VERSION) {
        err = "the elements of '" + name + "' are of an unknown version";
        return false;
    }
    UInt32 count = e.u32();
    // 14 bytes are the position (4), depth (2), record size (4) and item count (4), to which the
    // smallest record is added. The XAttribute count of version 2 is left out so that the limit
    // suits both versions.
    if (!e.plausible(count, 14 + ELM_HEADER_SIZE)) {
        err = "the element count of '" + name + "' exceeds its data";
        return false;
    }
    // Both live across the whole loop: the stack links a component to a header read earlier, and
    // the buffer is reused from element to element.
    std::vector<ElementRefEntry*> stack;
    std::vector<uint8_t> buffer;
    for (UInt32 i = 0; i < count; ++i)
        if (!readElement(e, elementsVersion, m, name, stack, buffer, err))
            return false;
    if (e.bad) {
        err = "the elements of '" + name + "' are cut short";
        return false;
    }
    // Leftover bytes mean that the count and the records disagree, so the model is refused.
    if (e.at != e.n) {
        err = "the elements of '" + name + "' are followed by unknown data";
        return false;
    }
    return true;
}

bool readModel(GsfInfile* dir, DgnFile* file, std::string& err)
{
    std::vector<uint8_t> head, control, refs, elements;
    // All four streams are loaded before the model is made, so a missing one leaves the file
    // without a half-built model.
    if (!readStream(dir, "Model", head) || !readStream(dir, "Control", control) ||
        !readStream(dir, "References", refs) || !readStream(dir, "Elements", elements)) {
        err = "a model storage lacks one of its streams";
        return false;
    }
    UInt32 eof = 0;
    DgnModel* m = readModelHeader(head, file, &eof, err);
    if (!m)
        return false;
    const std::string name = dgnStore_toUtf8(m->item.name);
    // The header comes first because it creates the model that the other three readers fill. The
    // first failure ends the chain with its reason in err.
    if (!readControl(control, m, name, err) || !readReferences(refs, m, name, err) ||
        !readElements(elements, m, name, err))
        return false;
    // Taking the larger value means that a stored counter can raise the model's own but never
    // lower it.
    m->nextFilePos = std::max(m->nextFilePos, eof);
    return true;
}

// Gives the root of a compound file, which the caller must release, or null with the reason in
// err. Callers that need no reason pass null for err.
GsfInfile* openContainer(const std::string& path, std::string* err)
{
    initGsf();
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(path.c_str(), &error);
    if (!input) {
        if (err)
            *err = error && error->message ? error->message : "the file cannot be opened";
        if (error)
            g_error_free(error);
        return nullptr;
    }
    GsfInfile* root = gsf_infile_msole_new(input, &error);
    // The compound-file reader holds its own reference to the input, so this one can go whether or
    // not the reader was made.
    g_object_unref(input);
    if (!root) {
        if (err)
            *err = "it is no readable compound file (" +
                   std::string(error && error->message ? error->message : "damaged") + ")";
        if (error)
            g_error_free(error);
        return nullptr;
    }
    return root;
}

// The result is a new reference, to be released apart from the root. An entry of that name that is
// a plain stream is released here and counts as missing.
GsfInfile* storageOf(GsfInfile* root)
{
    GsfInput* child = gsf_infile_child_by_name(root, STORAGE);
    if (!child)
        return nullptr;
    if (!GSF_IS_INFILE(child) || gsf_infile_num_children(GSF_INFILE(child)) < 0) {
        g_object_unref(child);
        return nullptr;
    }
    return GSF_INFILE(child);
}

}  // namespace

// Only the presence of the storage is tested, not its signature or version, so dgnBinary_read may
// still refuse a file for which this says true.
bool dgnBinary_isContainer(const std::string& systemPath)
{
    GsfInfile* root = openContainer(systemPath, nullptr);
    if (!root)
        return false;
    GsfInfile* dgn = storageOf(root);
    bool yes = dgn != nullptr;
    if (dgn)
        g_object_unref(dgn);
    g_object_unref(root);
    return yes;
}

bool dgnBinary_write(const DgnFile* file, const std::string& systemPath, std::string* message)
{
    initGsf();
    GError* error = nullptr;
    GsfOutput* sink = gsf_output_stdio_new(systemPath.c_str(), &error);
    if (!sink) {
        if (message)
            *message = "'" + systemPath + "' cannot be written: " + (error && error->message ? error->message : "");
        if (error)
            g_error_free(error);
        return false;
    }
    GsfOutfile* root = gsf_outfile_msole_new(sink);
    // The compound file keeps its own reference to the sink, so ours is released at once, even
    // when creating the compound file failed.
    g_object_unref(sink);
    bool ok = root != nullptr;
    if (ok) {
        ok = writeSummary(root, file);
        GsfOutfile* dgn = ok ? GSF_OUTFILE(gsf_outfile_new_child(root, STORAGE, TRUE)) : nullptr;
        ok = dgn != nullptr;
        if (ok) {
            Out head;
            head.raw(MAGIC, sizeof MAGIC);
            head.u32(FILEHEADER_VERSION);
            head.u32(static_cast<UInt32>(file->kind));
            head.f64(file->created);
            head.f64(file->lastSaved);
            head.u64(file->nextElementId);
            head.i32(file->defaultModelId);
            // The model ids stand in the file header so that the reader knows which storages to
            // open and in which order.
            head.u32(static_cast<UInt32>(file->models.size()));
            for (auto& m : file->models)
                head.i32(m->item.modelId);
            head.bag(file->props);
            ok = writeStream(dgn, "FileHeader", head);
            // No stream is written for an empty list, and the reader takes a missing stream as no
            // templates.
            if (!file->elementTemplates.empty())
                ok = ok && writeStream(dgn, TEMPLATES_STREAM, templatesStream(file->elementTemplates));
            for (auto& m : file->models)
                ok = ok && writeModel(dgn, *m);
            // Closing goes from the inside out: the streams, each model's storage, this storage,
            // then the root. The root's close completes the compound file, so a failed close
            // counts as a failed write even when all data went in.
            ok = gsf_output_close(GSF_OUTPUT(dgn)) && ok;
            g_object_unref(dgn);
        }
        ok = gsf_output_close(GSF_OUTPUT(root)) && ok;
        g_object_unref(root);
    }
    if (!ok && message)
        *message = "'" + systemPath + "' could not be written completely.";
    return ok;
}

std::unique_ptr<DgnFile> dgnBinary_read(const std::string& systemPath, std::string* message)
{
    std::string err;
    GsfInfile* root = openContainer(systemPath, &err);
    if (!root) {
        if (message)
            *message = err;
        return nullptr;
    }
    auto file = std::make_unique<DgnFile>();
    GsfInfile* dgn = storageOf(root);
    std::vector<uint8_t> headBytes;
    bool ok = false;
    if (!dgn) {
        err = "it has no \"Dgn-Md\" storage";
    } else if (!readStream(dgn, "FileHeader", headBytes) || headBytes.size() < sizeof MAGIC ||
               std::memcmp(headBytes.data(), MAGIC, sizeof MAGIC) != 0) {
        err = "its \"Dgn-Md\" storage was not written by this host (a design file of another program?)";
    } else {
        In h{headBytes.data(), headBytes.size()};
        // The signature was compared on the raw bytes above, so reading starts behind it.
        h.at = sizeof MAGIC;
        UInt32 version = h.u32();
        file->kind = static_cast<int>(h.u32());
        file->created = h.f64();
        file->lastSaved = h.f64();
        file->nextElementId = h.u64();
        file->defaultModelId = h.i32();
        UInt32 models = h.u32();
        // The fields above were read before the version is known, which does no harm as a failed
        // read only gives zeros. They are used only after this test and the next have passed.
        if (version != FILEHEADER_VERSION) {
            err = "its file header is of version " + std::to_string(version) + ", unknown to this host";
        } else if (h.bad || !h.plausible(models, 4) || file->kind < 0 || file->kind > DGNFILE_KIND_DgnLibrary) {
            err = "its file header is damaged";
        } else {
            // The ids are gathered before any model is opened because the file's properties follow
            // them in the same stream.
            std::vector<int> ids;
            for (UInt32 i = 0; i < models; ++i)
                ids.push_back(h.i32());
            file->props = h.bag();
            ok = !h.bad;
            if (!ok)
                err = "its file header is cut short";
            // The loop ends at the first model that fails, so err keeps the reason for that one.
            for (size_t i = 0; ok && i < ids.size(); ++i) {
                std::string name = "Model-" + std::to_string(ids[i]);
                GsfInput* child = gsf_infile_child_by_name(dgn, name.c_str());
                if (!child || !GSF_IS_INFILE(child) || gsf_infile_num_children(GSF_INFILE(child)) < 0) {
                    err = "the storage of model " + std::to_string(ids[i]) + " is missing";
                    ok = false;
                } else {
                    ok = readModel(GSF_INFILE(child), file.get(), err);
                }
                if (child)
                    g_object_unref(child);
            }
            std::vector<uint8_t> templates;
            if (ok && readStream(dgn, TEMPLATES_STREAM, templates))
                ok = readTemplates(templates, file.get(), err);
            // This has to wait until the models are loaded, since it looks the default id up among
            // them.
            if (ok && !dgnStore_findModel(file.get(), file->defaultModelId)) {
                err = "its default model " + std::to_string(file->defaultModelId) + " does not exist";
                ok = false;
            }
            if (ok && file->models.empty()) {
                err = "it holds no model";
                ok = false;
            }
        }
    }
    // Every outcome comes through here, so the storage and the root are released once, whether
    // reading succeeded or not.
    if (dgn)
        g_object_unref(dgn);
    g_object_unref(root);
    // A partly filled file is destroyed on return, so a caller gets either the complete file or
    // null with a reason.
    if (!ok) {
        if (message)
            *message = err;
        return nullptr;
    }
    // The next position must lie beyond every element in the model, whatever counter was stored:
    // an element at position 4096 raises it to at least 4097.
    for (auto& m : file->models)
        for (auto& e : m->elements)
            m->nextFilePos = std::max(m->nextFilePos, e->filePos + 1);
    return file;
}
