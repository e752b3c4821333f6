// Dimension elements: parameters, segments, segment texts, the element's own
// dimension style (style id and overrides), applying styles and new
// dimensions from the active style.
#include "mdlDim.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "DimensionStylePrivate.h"
#include "mdlBitMask.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"
#include "mdlText.h"

namespace {

bool isDimension(MSElementCP el) { return el && mdlElement_getType(el) == ELMTYPE_Dimension; }

bool is3D(MSElementCP el) { return (el->hdr.dhdr.props & DISPPROP_3d) != 0; }

// This is also the stride between points, so the 3D flag must be set before points are written or
// read.
int pointBytes(MSElementCP el)
{
    return is3D(el) ? static_cast<int>(sizeof(DPoint3d)) : static_cast<int>(sizeof(DPoint2d));
}

// The points the record holds (at most numPoints, as many as fit before the
// linkages).
int pointCount(MSElementCP el)
{
    // Offsets and sizes are held in 16-bit words, hence the doubling. An attrOffset of 0 means
    // there are no linkages, and the points may then reach to the end of the element.
    int end = static_cast<int>(el->ehdr.attrOffset ? el->ehdr.attrOffset : el->ehdr.elementSize) * 2;
    // Whole points only: 40 bytes left with 16-byte points give 2, even if numPoints says 5. A
    // record that ends before the points gives 0.
    int fit = std::max(0, (end - ELMOFF_DimPoints) / pointBytes(el));
    return std::min(static_cast<int>(el->dim.numPoints), fit);
}

// The index is not checked here; callers keep it below pointCount. The bytes are copied out
// because the record need not be aligned for doubles. A 2D point gets z = 0.
DPoint3d pointAt(MSElementCP el, int i)
{
    const uint8_t* at = el->bytes + ELMOFF_DimPoints + i * pointBytes(el);
    DPoint3d p{0, 0, 0};
    if (is3D(el)) {
        std::memcpy(&p, at, sizeof p);
    } else {
        DPoint2d q;
        std::memcpy(&q, at, sizeof q);
        p = DPoint3d{q.x, q.y, 0.0};
    }
    return p;
}

DgnModelRefP orActive(DgnModelRefP model) { return model ? model : mdlModelRef_getActive(); }

// ---- packed texts in linkages: 16-bit length, then the UTF-16 units ------------------
void putText(std::vector<uint8_t>& out, const WString& text)
{
    // The length must fit its 16-bit field, so a longer text is cut to 65535 units. No terminator
    // is written.
    UInt16 n = static_cast<UInt16>(std::min<size_t>(text.size(), 0xFFFF));
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(&n), reinterpret_cast<const uint8_t*>(&n) + 2);
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(text.data()),
               reinterpret_cast<const uint8_t*>(text.data()) + n * 2);
}

// Reads from a linkage's data; false once it runs past the end.
struct DataReader
{
    // The reader only borrows the element's bytes, so the element must stay in place and unchanged
    // while it is used.
    const uint8_t* at;
    const uint8_t* end;
    bool u16(UInt16& v)
    {
        if (end - at < 2)
            return false;
        std::memcpy(&v, at, 2);
        at += 2;
        return true;
    }
    bool text(WString& v)
    {
        UInt16 n = 0;
        // By now the length word is already consumed, so after a failure the reader stands in the
        // middle of an entry and callers must stop reading.
        if (!u16(n) || end - at < n * 2)
            return false;
        v.resize(n);
        std::memcpy(v.data(), at, static_cast<size_t>(n) * 2);
        at += n * 2;
        return true;
    }
    bool done() const { return end - at < 2; }  // the padding word of an odd length
};

bool linkageData(MSElementCP el, UInt16 id, DataReader& reader)
{
    int words = 0;
    const LinkageHeader* h = mdlLinkage_find(el, id, &words);
    if (!h)
        return false;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(h) + sizeof(LinkageHeader);
    // The word count includes the two header words: a count of 10 leaves 8 words, or 16 bytes of
    // data. The lower bound of 0 keeps the end from falling before the start.
    reader = DataReader{data, data + static_cast<size_t>(std::max(0, words - 2)) * 2};
    return true;
}

// ---- segment texts: per entry segment, slot, index, text ----------------------------
typedef std::map<int, DimStrings> SegmentTexts;

SegmentTexts readStrings(MSElementCP el)
{
    SegmentTexts out;
    DataReader r{nullptr, nullptr};
    if (!linkageData(el, DIMLINKAGE_Strings, r))
        return out;
    while (!r.done()) {
        UInt16 segment, slotIndex;
        WString text;
        // An incomplete entry ends the reading quietly and the texts read so far are kept, whereas
        // readOverrideValues throws.
        if (!r.u16(segment) || !r.u16(slotIndex) || !r.text(text))
            break;
        // The slot is in the low byte and the index in the high byte, so 0x0102 is slot 2, index
        // 1. SetString refuses values out of range, and such an entry is dropped.
        out[segment].SetString(slotIndex & 0xFF, slotIndex >> 8, text.c_str());
    }
    return out;
}

StatusInt writeStrings(MSElementP el, const SegmentTexts& texts)
{
    std::vector<uint8_t> data;
    for (const auto& [segment, strings] : texts)
        for (const auto& [key, text] : strings.All()) {
            // Empty texts are not stored and read back as empty anyway. When none are left, the
            // linkage disappears altogether.
            if (text.empty())
                continue;
            UInt16 seg = static_cast<UInt16>(segment), slotIndex = static_cast<UInt16>(key.first | (key.second << 8));
            data.insert(data.end(), reinterpret_cast<const uint8_t*>(&seg), reinterpret_cast<const uint8_t*>(&seg) + 2);
            data.insert(data.end(), reinterpret_cast<const uint8_t*>(&slotIndex),
                        reinterpret_cast<const uint8_t*>(&slotIndex) + 2);
            putText(data, text);
        }
    // The full maximum size is read from el, so callers must pass a buffer that large, not just
    // the element's own bytes.
    std::vector<uint8_t> work(el->bytes, el->bytes + MAX_ELEMENT_SIZE);
    MSElement* copy = reinterpret_cast<MSElement*>(work.data());
    // The old linkage goes first, so that the new one replaces it instead of standing beside it.
    mdlLinkage_deleteById(copy, DIMLINKAGE_Strings);
    if (!data.empty() &&
        mdlLinkage_append(copy, DIMLINKAGE_Strings, data.data(), static_cast<int>(data.size())) != SUCCESS)
        return ERROR;
    // Copied back only after the append succeeded; until then el is untouched. Only the bytes in
    // use are written.
    std::memcpy(el, copy, static_cast<size_t>(mdlElement_size(copy)));
    return SUCCESS;
}

// ---- overrides ---------------------------------------------------------------------------
// The values linkage: pairs of key (UTF-16) and value.
std::map<std::string, WString> readOverrideValues(MSElementCP el)
{
    std::map<std::string, WString> out;
    DataReader r{nullptr, nullptr};
    // Called only when override bits were found, so missing values mean damaged data rather than
    // an element without overrides.
    if (!linkageData(el, DIMLINKAGE_OverrideValues, r))
        throw std::runtime_error("dimension element without its override values");
    while (!r.done()) {
        WString key, value;
        if (!r.text(key) || !r.text(value))
            throw std::runtime_error("damaged override values of a dimension element");
        // Keys were widened from single characters when written, so narrowing them unit by unit
        // restores them.
        out[std::string(key.begin(), key.end())] = value;
    }
    return out;
}

// The properties whose override bits the element holds.
std::vector<DimStyleProp> overriddenProps(MSElementCP el)
{
    std::vector<DimStyleProp> out;
    // Each linkage id covers a hundred properties: bit 5 of the third linkage is property 205.
    for (int id = DIMLINKAGE_StyleDataFirst; id <= DIMLINKAGE_StyleDataLast; ++id) {
        BitMaskP mask = nullptr;
        if (mdlBitMask_extractFromElement(&mask, el, static_cast<UInt16>(id)) != SUCCESS)
            continue;
        BitMaskOwner owner(mask);
        // Bits from 100 up would run into the property numbers of the next linkage, so they are
        // not looked at.
        UInt32 bits = std::min<UInt32>(mdlBitMask_getNumBits(mask), 100);
        for (UInt32 bit = 0; bit < bits; ++bit) {
            auto prop = static_cast<DimStyleProp>((id - DIMLINKAGE_StyleDataFirst) * 100 + static_cast<int>(bit));
            // A set bit whose number has no property name is passed over.
            if (mdlBitMask_testBit(mask, bit) && dimStyleProp_getName(prop))
                out.push_back(prop);
        }
    }
    return out;
}

// Masks and values are removed together, because a mask bit left without its value makes
// mdlDim_getDimensionStyle throw.
void removeStyleData(MSElementP el)
{
    for (int id = DIMLINKAGE_StyleDataFirst; id <= DIMLINKAGE_StyleDataLast; ++id)
        mdlLinkage_deleteById(el, static_cast<UInt16>(id));
    mdlLinkage_deleteById(el, DIMLINKAGE_OverrideValues);
}

// On failure el may already hold some of the new linkages, so callers pass a working copy. Old
// style data must have been removed before.
StatusInt writeOverrides(MSElementP el, const DimensionStyle& style, const std::vector<DimStyleProp>& props)
{
    std::map<UInt16, BitMaskOwner> masks;
    std::vector<uint8_t> values;
    for (DimStyleProp prop : props) {
        // The map creates an empty owner on first use, so there is one mask for each group of a
        // hundred properties, and only for groups that have overrides.
        BitMaskOwner& mask = masks[mdlDim_overrideLinkageId(prop)];
        if (!mask) {
            BitMaskP made = nullptr;
            mdlBitMask_create(&made, false);
            mask.reset(made);
        }
        mdlBitMask_setBit(mask.get(), static_cast<UInt32>(prop % 100), true);
        bool held = false;
        // A property can have several keys, such as the per-type values of a template flag, so the
        // search goes on after the first match.
        for (const auto& [key, value] : dimensionStyle_values(style))
            if (dimensionStyle_keyOf(key, prop)) {
                putText(values, WString(key.begin(), key.end()));
                putText(values, value);
                held = true;
            }
        if (!held) {
            // The style holds no value where its named style does: an empty
            // value stands for "not set".
            std::string key = dimStyleProp_getName(prop);
            putText(values, WString(key.begin(), key.end()));
            putText(values, WString());
        }
    }
    for (const auto& [id, mask] : masks)
        if (mdlBitMask_appendToElement(el, id, mask.get()) != SUCCESS)
            return ERROR;
    if (!props.empty() &&
        mdlLinkage_append(el, DIMLINKAGE_OverrideValues, values.data(), static_cast<int>(values.size())) != SUCCESS)
        return ERROR;
    return SUCCESS;
}

// The properties in which the style differs from its named style (every
// property it holds a value for when there is none).
std::vector<DimStyleProp> differences(const DimensionStyle& style, const DimensionStyle* named)
{
    static const DimensionStyle empty;
    std::vector<DimStyleProp> out;
    for (int i = 0; i < dimStyleProp_count(); ++i) {
        DimStyleProp prop = dimStyleProp_at(i);
        // A value that only the named style has counts as a difference too; writeOverrides then
        // records it with an empty value.
        if (!style.HasSameValue(named ? *named : empty, prop))
            out.push_back(prop);
    }
    return out;
}

// The element's overrides of the properties in which the style to be applied
// does not differ from its named style go into that style (damaged style
// data is not kept).
void keepOldOverrides(MSElementCP element, DimensionStyle& taken, const DimensionStyle* named, DgnModelRefP model)
{
    std::unique_ptr<DimensionStyle> old;
    try {
        // Reads the element while it still has its old style data, so this must come before
        // removeStyleData has any effect on it.
        old = mdlDim_getDimensionStyle(element, model);
    } catch (const std::runtime_error&) {
        return;
    }
    if (!old)
        return;
    // Worked out before the loop, which itself alters the style and would otherwise change the
    // answer along the way.
    std::vector<DimStyleProp> changed = differences(taken, named);
    for (DimStyleProp prop : overriddenProps(element)) {
        // The applied style's own deviation wins over the element's. If both override the text
        // height, the applied style's height stays.
        if (std::find(changed.begin(), changed.end(), prop) != changed.end())
            continue;
        // Erased first, so that a property which the old override left unset ends up unset instead
        // of keeping the applied style's value.
        dimensionStyle_eraseValues(taken, prop);
        for (const auto& [key, value] : dimensionStyle_values(*old))
            if (dimensionStyle_keyOf(key, prop))
                dimensionStyle_setValue(taken, key, value);
    }
}

// The symbology, level and font that the style's overrides set.
void takeStyleSettings(MSElementP el, const DimensionStyle& style)
{
    // A setting is taken only if its flag can be read and is true; with the flag off, the element
    // keeps what it has even when the style holds a value.
    auto on = [&](DimStyleProp prop) {
        bool v = false;
        return style.GetBooleanProp(v, prop) == SUCCESS && v;
    };
    UInt32 u = 0;
    Int32 i = 0;
    // The flag is among the text properties, but the font itself is read from the general ones.
    if (on(DIMSTYLE_PROP_Text_Font_BOOLINT) && style.GetFontProp(u, DIMSTYLE_PROP_General_Font_FONT) == SUCCESS)
        el->dim.font = u;
    if (on(DIMSTYLE_PROP_General_OverrideColor_BOOLINT) &&
        style.GetColorProp(u, DIMSTYLE_PROP_General_Color_COLOR) == SUCCESS)
        el->hdr.dhdr.color = u;
    if (on(DIMSTYLE_PROP_General_OverrideWeight_BOOLINT) &&
        style.GetWeightProp(u, DIMSTYLE_PROP_General_Weight_WEIGHT) == SUCCESS)
        el->hdr.dhdr.weight = u;
    if (on(DIMSTYLE_PROP_General_OverrideLineStyle_BOOLINT) &&
        style.GetLineStyleProp(i, DIMSTYLE_PROP_General_LineStyle_LINESTYLE) == SUCCESS)
        el->hdr.dhdr.style = i;
    if (on(DIMSTYLE_PROP_Placement_OverrideLevel_BOOLINT) &&
        style.GetLevelProp(u, DIMSTYLE_PROP_Placement_Level_LEVEL) == SUCCESS)
        el->ehdr.level = u;
}

// Always four decimals, with '.' as the decimal point whatever the locale: 2.5 gives "2.5000".
// to_chars writes no terminator, so the text ends at the returned pointer.
WString lengthText(double length)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, length, std::chars_format::fixed, 4);
    return WString(buf, r.ptr);
}

// The two points a segment measures between.
void segmentEnds(MSElementCP el, int segment, DPoint3d& a, DPoint3d& b)
{
    a = pointAt(el, segment);
    // Segment 2 runs from point 2 to point 3, but a note has only the one segment between points 0
    // and 1. The segment must already be checked against mdlDim_getNumberOfSegments.
    b = pointAt(el, el->dim.tool == DIMTYPE_Note ? 1 : segment + 1);
}

// The value line of a segment.
WString valueLine(MSElementCP el, int segment, const DimStrings& strings, DgnModelRefP model)
{
    DPoint3d a, b;
    segmentEnds(el, segment, a, b);
    // Points are in UORs and the text in master units: from (0, 0) to (3000, 4000) at 1000 UORs
    // per master unit is 5.0000. A factor of 0 or less counts as 1.
    double uors = mdlModelRef_getUorPerMaster(model);
    double length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z)) /
                    (uors > 0 ? uors : 1.0);
    WString edited = strings.GetString(DIMSTRING_Value, 0);
    if (edited.empty())
        return lengthText(length);
    WString out;
    // Each '*' in an edited text stands for the measured length, so "L=*" becomes "L=5.0000".
    // Without a '*' the text replaces the length entirely.
    for (WChar c : edited)
        out += c == u'*' ? lengthText(length) : WString(1, c);
    return out;
}

}  // namespace

// Counterpart of the numbering in overriddenProps: property 205 belongs to the third linkage,
// where writeOverrides sets bit 205 % 100 = 5. Both must change together, or stored overrides
// would be read as other properties.
UInt16 mdlDim_overrideLinkageId(DimStyleProp prop)
{
    return static_cast<UInt16>(DIMLINKAGE_StyleDataFirst + prop / 100);
}

int mdlDim_getCommandNumber(MSElementCP element)
{
    if (!element || mdlElement_getType(element) != ELMTYPE_Dimension)
        return 0;
    int tool = element->dim.tool;
    // The tool number doubles as the command number within 1 to 19 and 50 to 53; any other gives
    // 0, as does an element that is no dimension.
    return (tool >= 1 && tool <= 19) || (tool >= 50 && tool <= 53) ? tool : 0;
}

StatusInt mdlDim_getParam(int values[2], MSElementCP element, int param)
{
    if (!values || !isDimension(element))
        return ERROR;
    switch (param) {
    case DIMPARAM_Font:
        // The element names no font of its own here, so there is no value to return;
        // mdlDim_getTextDescr looks in the style instead.
        if (element->dim.font == DIMFONT_FromStyle)
            return ERROR;
        values[0] = static_cast<int>(element->dim.font);
        return SUCCESS;
    case DIMPARAM_Kind:
        // Fills both values, unlike the font, which fills only the first. The count is of points
        // that really fit in the record, not the stored numPoints.
        values[0] = pointCount(element);
        values[1] = element->dim.tool;
        return SUCCESS;
    default: return ERROR;
    }
}

// Five points make four segments; a note has one as soon as it has two points. Null and other
// elements give 0, which lets callers reject them with their segment range check alone.
int mdlDim_getNumberOfSegments(MSElementCP element)
{
    if (!isDimension(element))
        return 0;
    int points = pointCount(element);
    if (element->dim.tool == DIMTYPE_Note)
        return points >= 2 ? 1 : 0;
    return std::max(0, points - 1);
}

// Never null: a text that was not set reads as empty. The pointer holds only until that text is
// changed or the object goes away.
const WChar* DimStrings::GetString(int slot, int index) const
{
    auto it = m_texts.find({slot, index});
    return it == m_texts.end() ? u"" : it->second.c_str();
}

StatusInt DimStrings::SetString(int slot, int index, const WChar* text)
{
    // The index is 0 or 1, and both numbers must fit in a byte each, as writeStrings packs them
    // into one word.
    if (slot < 0 || slot >= DIMSTRING_Slots || index < 0 || index > 1)
        return ERROR;
    m_texts[{slot, index}] = text ? text : u"";
    return SUCCESS;
}

StatusInt mdlDim_getStrings(DimStrings& strings, MSElementCP element, int segment)
{
    if (segment < 0 || segment >= mdlDim_getNumberOfSegments(element))
        return ERROR;
    SegmentTexts all = readStrings(element);
    // A segment without stored texts gets an empty entry here, so whatever the caller's object
    // held before is cleared.
    strings = all[segment];
    return SUCCESS;
}

StatusInt mdlDim_setStrings(MSElementP element, int segment, const DimStrings& strings)
{
    if (segment < 0 || segment >= mdlDim_getNumberOfSegments(element))
        return ERROR;
    // All segments share one linkage, so the others' texts are read and written back along with
    // the changed one. The element needs a buffer of MAX_ELEMENT_SIZE bytes, as writeStrings reads
    // that much.
    SegmentTexts all = readStrings(element);
    all[segment] = strings;
    return writeStrings(element, all);
}

StatusInt mdlDim_getTextDescr(MSElementDescrP* out, MSElementCP element, DgnModelRefP model, int segment, int part)
{
    if (!out || segment < 0 || segment >= mdlDim_getNumberOfSegments(element))
        return ERROR;
    model = orActive(model);
    std::unique_ptr<DimensionStyle> style;
    try {
        style = mdlDim_getDimensionStyle(element, model);
    } catch (const std::runtime_error&) {
        style.reset();  // damaged style data: the text takes no style values
    }
    const DgnModel* dgnModel = mdlModelRef_getDgnModel(model);
    // One unit high and wide, for when the element has no readable style.
    TextSizeParam size{1, {1.0, 1.0}, 1.0};
    TextParamWide params{};
    params.font = element->dim.font;
    if (style) {
        style->GetDistanceProp(size.size.height, DIMSTYLE_PROP_Text_Height_DISTANCE, dgnModel);
        style->GetDistanceProp(size.size.width, DIMSTYLE_PROP_Text_Width_DISTANCE, dgnModel);
    }
    // The element's own font comes first, then the style's, then font 0.
    if (params.font == DIMFONT_FromStyle) {
        params.font = 0;
        if (style)
            style->GetFontProp(params.font, DIMSTYLE_PROP_General_Font_FONT);
    }
    DimStrings strings;
    mdlDim_getStrings(strings, element, segment);
    DPoint3d a, b;
    segmentEnds(element, segment, a, b);
    // The text is placed halfway between the points of the segment.
    DPoint3d middle{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    WString value = valueLine(element, segment, strings, model);
    WString below = strings.GetString(DIMSTRING_Below, 0);
    // Only a request for all parts with a text below makes a two-line text node; otherwise the
    // result is a single text element with the value line.
    if (part == DIMTEXT_All && !below.empty()) {
        StringList* lines = mdlStringList_create(2, 0);
        mdlStringList_setMember(lines, 0, value.c_str(), nullptr);
        mdlStringList_setMember(lines, 1, below.c_str(), nullptr);
        StatusInt status =
            mdlTextNode_createWithStrings(out, element, lines, &middle, nullptr, &size, &params, nullptr, model);
        // The list belongs to this function and is released whether or not the node was created.
        mdlStringList_destroy(lines);
        return status;
    }
    std::vector<uint8_t> buf(MAX_ELEMENT_SIZE, 0);
    MSElement* text = reinterpret_cast<MSElement*>(buf.data());
    if (mdlText_create(text, element, value.c_str(), &middle, nullptr, &size, &params, nullptr, model) != SUCCESS)
        return ERROR;
    return mdlElmdscr_new(out, nullptr, text);
}

// Returns the named style with the element's overrides laid over it, or a style without a name
// when only overrides exist. Null means no dimension, or neither a style that can be found nor
// overrides. Damaged override data throws std::runtime_error, which callers must catch if they
// want to go on.
std::unique_ptr<DimensionStyle> mdlDim_getDimensionStyle(MSElementCP element, DgnModelRefP model)
{
    if (!isDimension(element))
        return nullptr;
    std::unique_ptr<DimensionStyle> named =
        element->dim.dimStyleId ? DimensionStyle::GetById(element->dim.dimStyleId, orActive(model)) : nullptr;
    std::vector<DimStyleProp> props = overriddenProps(element);
    if (!named && props.empty())
        return nullptr;
    auto style = named ? std::move(named) : std::make_unique<DimensionStyle>();
    // Must come before the values are read, since readOverrideValues throws for an element without
    // that linkage.
    if (props.empty())
        return style;
    std::map<std::string, WString> values = readOverrideValues(element);
    for (DimStyleProp prop : props) {
        // The override replaces every value of the property (the per-type
        // values of a template flag too); an empty value leaves it unset.
        dimensionStyle_eraseValues(*style, prop);
        bool found = false;
        for (const auto& [key, value] : values)
            if (dimensionStyle_keyOf(key, prop)) {
                if (!value.empty())
                    dimensionStyle_setValue(*style, key, value);
                found = true;
            }
        // An unset property still has an entry with an empty value, so having no entry at all
        // means damaged data.
        if (!found)
            throw std::runtime_error("dimension element overrides a property it holds no value for");
    }
    return style;
}

StatusInt mdlDim_getDimStyleName(WChar* name, int size, MSElementCP element, DgnModelRefP model)
{
    if (!name || size < 1)
        return ERROR;
    // Cleared before the other checks, so that the caller has an empty name after a later failure.
    name[0] = 0;
    if (!isDimension(element) || element->dim.dimStyleId == 0)
        return ERROR;
    std::unique_ptr<DimensionStyle> style = DimensionStyle::GetById(element->dim.dimStyleId, orActive(model));
    if (!style)
        return ERROR;
    const WString& n = style->GetName();
    // One place is kept for the terminator: a size of 4 turns "Metric" into "Met", still with
    // SUCCESS.
    size_t count = std::min(n.size(), static_cast<size_t>(size - 1));
    std::copy(n.begin(), n.begin() + static_cast<std::ptrdiff_t>(count), name);
    name[count] = 0;
    return SUCCESS;
}

StatusInt mdlDim_applyStyleToElement(MSElementP element, const DimensionStyle& style, bool retainOverrides,
                                     DgnModelRefP model)
{
    if (!isDimension(element))
        return ERROR;
    // The style is tied to its named style by name. If there is no such style in the model, the
    // element gets style id 0 and every property that holds a value is stored as an override.
    std::unique_ptr<DimensionStyle> named =
        style.GetName().empty() ? nullptr : DimensionStyle::GetByName(style.GetName().c_str(), orActive(model));
    DimensionStyle taken(style);
    // Changes only the private copy of the style; the caller's style stays as it was.
    if (retainOverrides)
        keepOldOverrides(element, taken, named.get(), model);
    // Worked on a copy, so that a refusal leaves the element as it was.
    std::vector<uint8_t> work(element->bytes, element->bytes + MAX_ELEMENT_SIZE);
    MSElement* copy = reinterpret_cast<MSElement*>(work.data());
    copy->dim.dimStyleId = named ? named->GetId() : 0;
    // The old linkages must go before the new ones are appended, or overrides of the former style
    // would remain in force.
    removeStyleData(copy);
    if (writeOverrides(copy, taken, differences(taken, named.get())) != SUCCESS)
        return ERROR;
    // Uses the style with the retained overrides, so these also decide color, weight, line style,
    // level and font.
    takeStyleSettings(copy, taken);
    std::memcpy(element, copy, static_cast<size_t>(mdlElement_size(copy)));
    return SUCCESS;
}

StatusInt mdlDim_applyDimensionStyle(MSElementDescrP* descriptor, const DimensionStyle& style, bool retainOverrides,
                                     DgnModelRefP model)
{
    if (!descriptor || !*descriptor)
        return ERROR;
    // The descriptor's element may take up only its own size, while mdlDim_applyStyleToElement
    // reads and may fill a buffer of maximum size.
    std::vector<uint8_t> work(MAX_ELEMENT_SIZE, 0);
    std::memcpy(work.data(), &(*descriptor)->el, static_cast<size_t>(mdlElement_size(&(*descriptor)->el)));
    MSElement* el = reinterpret_cast<MSElement*>(work.data());
    if (mdlDim_applyStyleToElement(el, style, retainOverrides, model) != SUCCESS)
        return ERROR;
    // The element may have grown or shrunk with its linkages, so it is replaced through the
    // descriptor pointer rather than overwritten in place.
    return mdlElmdscr_replaceElement(descriptor, el);
}

StatusInt mdlDim_applyDimStyle(MSElementDescrP* descriptor, const DgnDimStyle* style, DgnModelRefP model)
{
    // Overrides already on the element are dropped here; only what the given style itself changes
    // is kept.
    return style ? mdlDim_applyDimensionStyle(descriptor, *style, false, model) : ERROR;
}

StatusInt mdlDim_createFromActive(MSElementDescrP* out, DimensionType type, const DPoint3d* points, int numPoints,
                                  double textHeight, DgnModelRefP model)
{
    std::shared_ptr<DimensionStyle> active = DimensionStyle::GetActive();
    // Only linear dimensions and notes can be made, each from at least two points, and an active
    // style is required.
    if (!out || !points || numPoints < 2 || (type != DIMTYPE_Linear && type != DIMTYPE_Note) || !active)
        return ERROR;
    model = orActive(model);
    // A note takes the first two points and ignores the rest.
    int count = type == DIMTYPE_Note ? 2 : numPoints;
    bool three = mdlModelRef_is3D(model);
    std::vector<uint8_t> buf(MAX_ELEMENT_SIZE, 0);
    MSElement* el = reinterpret_cast<MSElement*>(buf.data());
    mdlElement_init(el, ELMTYPE_Dimension, three);
    el->ehdr.level = 64;
    el->dim.tool = static_cast<UInt16>(type);
    el->dim.numPoints = static_cast<UInt16>(count);
    int stride = pointBytes(el);
    // Points may reach no further than half the buffer, which leaves the other half for the style
    // linkages.
    if (ELMOFF_DimPoints + count * stride > MAX_ELEMENT_SIZE / 2)
        return ERROR;
    for (int i = 0; i < count; ++i) {
        uint8_t* at = el->bytes + ELMOFF_DimPoints + i * stride;
        if (three) {
            std::memcpy(at, &points[i], sizeof(DPoint3d));
        } else {
            DPoint2d q{points[i].x, points[i].y};
            std::memcpy(at, &q, sizeof q);
        }
    }
    // The size is in 16-bit words and must be set before the style is applied, because the
    // linkages are appended after it.
    mdlElement_setSize(el, (ELMOFF_DimPoints + count * stride) / 2, false);
    // A copy, so that the text height below does not alter the active style.
    DimensionStyle style(*active);
    // A height of 0 or less keeps the active style's own. Otherwise the override flag is set along
    // with the height, and both are stored on the element where they differ from the named style.
    if (textHeight > 0) {
        style.SetDistanceProp(textHeight, DIMSTYLE_PROP_Text_Height_DISTANCE, mdlModelRef_getDgnModel(model));
        style.SetBooleanProp(true, DIMSTYLE_PROP_Text_OverrideHeight_BOOLINT);
    }
    if (mdlDim_applyStyleToElement(el, style, true, model) != SUCCESS)
        return ERROR;
    // Done last, once the points and the style's settings are in place.
    mdlElement_computeRange(el, &el->hdr.dhdr.range);
    return mdlElmdscr_new(out, nullptr, el);
}
