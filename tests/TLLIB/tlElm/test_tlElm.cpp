// Element descriptors: walks, searches, header flags, attribute linkages,
// sizes and times; element references and custom items.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "elementRef.h"
#include "mdlCell.h"
#include "mdlCustomItem.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "mdlLocate.h"
#include "mdlLocateDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlElm.h"
#include "tlElmdscr.h"
#include "tlElmRef.h"

namespace {

// A graphic element of a type with a distinctive id and time.
MSElement make(int type, UInt64 id, double time = 0.0)
{
    // The id and time are set after mdlElement_init, which would otherwise overwrite them. The
    // tests below rely on the result being graphic and 3D.
    MSElement el;
    mdlElement_init(&el, type, true);
    el.ehdr.uniqueId = id;
    el.ehdr.lastModified = time;
    return el;
}

// The caller owns the descriptor and must free it or hand it over to a chain.
MSElementDescr* descr(int type, UInt64 id, double time = 0.0)
{
    MSElement el = make(type, id, time);
    MSElementDescr* d = nullptr;
    mdlElmdscr_new(&d, nullptr, &el);
    return d;
}

void add(MSElementDescr* header, int type, UInt64 id, double time = 0.0)
{
    MSElement el = make(type, id, time);
    mdlElmdscr_appendElement(header, &el);
}

// chain: cell 1 { line 2, cell 3 { arc 4 } }, line 5
MSElementDescr* sample()
{
    MSElementDescr* cell = descr(ELMTYPE_CellHeader, 1, 100);
    add(cell, ELMTYPE_Line, 2, 300);
    MSElementDescr* inner = nullptr;
    MSElement innerEl = make(ELMTYPE_CellHeader, 3, 200);
    mdlElmdscr_new(&inner, cell, &innerEl);
    add(inner, ELMTYPE_Arc, 4, 900);
    mdlElmdscr_addToChain(cell, descr(ELMTYPE_Line, 5, 400));
    return cell;
}

// Records the order of a walk and says where to skip or stop. The ids in sample start at 1, so the
// default 0 matches no element and the walk runs through.
struct Visit
{
    std::vector<UInt64> ids;
    UInt64 skip = 0;  // header answered with 1
    UInt64 stop = 0;  // answered with 5
};

int visit(MSElement* el, void* arg, DgnModelRef*, MSElementDescr* d)
{
    Visit* v = static_cast<Visit*>(arg);
    // The walk must hand over the element inside the descriptor and not a copy, or changes made by
    // a callback would be lost.
    EXPECT_EQ(&d->el, el);
    v->ids.push_back(el->ehdr.uniqueId);
    if (el->ehdr.uniqueId == v->skip)
        return 1;
    return el->ehdr.uniqueId == v->stop ? 5 : 0;
}

// Takes a string, a stop id and an answer from the argument list on each visit, so it works only
// if the walk passes a list that starts from the front every time. It writes the element's id, a
// slash and the id of the first descriptor on that level.
int visitV(MSElementDescr* d, DgnModelRef*, MSElementDescr* levelFirst, va_list args)
{
    std::string* out = va_arg(args, std::string*);
    int stopId = va_arg(args, int);
    int answer = va_arg(args, int);
    *out += std::to_string(d->el.ehdr.uniqueId) + "/" + std::to_string(levelFirst->el.ehdr.uniqueId) + ";";
    return static_cast<int>(d->el.ehdr.uniqueId) == stopId ? answer : 0;
}

// An element with linkages of the ids; a 0 makes a linkage of length 0 (4 words).
MSElement withLinkages(const std::vector<int>& ids)
{
    MSElement el = make(ELMTYPE_Line, 9);
    for (int id : ids) {
        if (id == 0) {
            // Written word by word to get a header that claims length 0: a flag word, the id 777
            // and two filler words.
            UInt16 zero[4] = {LINKAGE_USERDATA, 777, 0xABCD, 0xABCD};
            UInt32 size = el.ehdr.elementSize;
            // An offset of 0, or one at or past the end, means there is no linkage yet. Only then
            // does the attribute area begin here; otherwise the offset must keep pointing at the
            // first linkage.
            if (el.ehdr.attrOffset == 0 || el.ehdr.attrOffset >= size)
                el.ehdr.attrOffset = size;
            std::memcpy(el.buf + size, zero, sizeof zero);
            // Sizes are counted in 16-bit words, so the four words add 4 and not 8.
            el.ehdr.elementSize = size + 4;
            continue;
        }
        // The last byte holds the low 8 bits of the id, so linkage 6 ends in a 6 that the read
        // test can look for.
        uint8_t data[6] = {1, 2, 3, 4, 5, static_cast<uint8_t>(id)};
        mdlLinkage_append(&el, static_cast<UInt16>(id), data, 6);
    }
    return el;
}

// Collects ids until the stop id, where it answers 3. A stop id of -1 can match none, as the
// 16-bit ids are never negative.
int countLinkage(LinkageHeader* h, int index, va_list args)
{
    std::vector<int>* ids = va_arg(args, std::vector<int>*);
    int stopId = va_arg(args, int);
    ids->push_back(h->primaryID);
    return h->primaryID == stopId ? 3 : 0;
}

struct ElementsInModel : ::testing::Test
{
    void SetUp() override
    {
        dgnhost_resetActiveModel();
        mdlLocate_clearHilited(false);
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "model 0 \"Default\"\n"
                                         "el type=line id=100 start=0,0,0 end=1,0,0\n"
                                         "el type=cell id=200 name=\"C\"\n"
                                         "  el type=line id=201 start=0,0,0 end=1,1,0\n"
                                         "  el type=chain id=202\n"
                                         "    el type=line id=203 start=0,0,0 end=2,2,0\n"
                                         "end\n",
                                         nullptr),
                  SUCCESS);
        // Fetched after loading, so the pointer belongs to the model just read.
        model = mdlModelRef_getActive();
    }
    void TearDown() override
    {
        // Highlights refer to elements of the model, so they are cleared before it is reset.
        mdlLocate_clearHilited(false);
        dgnhost_resetActiveModel();
    }
    DgnModelRef* model = nullptr;
};

// Appends each class name, narrowed character by character, which is enough for the plain ASCII
// names used here. It would stop with 9 beyond 40 characters, but the two names come to 19, so the
// walk ends with 0.
int listItem(ItemInstance* instance, ElementRef ref, ElementHandle handle, int reserved, va_list args)
{
    std::string* out = va_arg(args, std::string*);
    EXPECT_EQ(handle.elementRef, ref);
    EXPECT_EQ(reserved, 0);
    const WChar* cls = mdlCustomItem_getClassName(instance);
    *out += std::string(cls, cls + std::char_traits<char16_t>::length(cls)) + ";";
    return out->size() > 40 ? 9 : 0;
}

}  // namespace

TEST(DescriptorWalks, HeadersFirstAndSkipping)
{
    MSElementDescr* chain = sample();
    Visit v;
    EXPECT_EQ(tlElm_modifyElementDescr(&chain, nullptr, 0, visit, &v), 0);
    // A header comes before its components, and the next element of the chain follows after the
    // whole cell.
    EXPECT_EQ(v.ids, (std::vector<UInt64>{1, 2, 3, 4, 5}));

    // A 1 on the outer header skips its components, whatever the option.
    v = Visit{};
    v.skip = 1;
    EXPECT_EQ(tlElm_modifyElementDescr(&chain, nullptr, 7, visit, &v), 0);
    EXPECT_EQ(v.ids, (std::vector<UInt64>{1, 5}));

    // A header skipped last in its chain leaves 1; the outer walk goes on.
    v = Visit{};
    v.skip = 3;
    EXPECT_EQ(tlElm_modifyElementDescr(&chain, nullptr, 0, visit, &v), 0);
    EXPECT_EQ(v.ids, (std::vector<UInt64>{1, 2, 3, 5}));
    MSElementDescr* single = chain->h.next;
    chain->h.next = nullptr;
    v = Visit{};
    v.skip = 1;
    EXPECT_EQ(tlElm_modifyElementDescr(&chain, nullptr, 0, visit, &v), 1);
    EXPECT_EQ(v.ids, (std::vector<UInt64>{1}));
    // The line must be hooked in again: the checks below expect five elements, and freeing the
    // chain would otherwise miss it.
    chain->h.next = single;

    // Any other result stops everything.
    v = Visit{};
    v.stop = 4;
    EXPECT_EQ(tlElm_modifyElementDescr(&chain, nullptr, 0, visit, &v), 5);
    EXPECT_EQ(v.ids, (std::vector<UInt64>{1, 2, 3, 4}));

    MSElementDescr* none = nullptr;
    EXPECT_EQ(tlElm_modifyElementDescr(&none, nullptr, 0, visit, &v), TLLIB_ERROR);

    EXPECT_EQ(tlElm_getComponentCount(&chain, nullptr, 0, true), 5);
    // The sample holds two headers, 1 and 3, yet leaving headers out lowers the count by just one.
    EXPECT_EQ(tlElm_getComponentCount(&chain, nullptr, 0, false), 4);
    EXPECT_EQ(chain->h.next, single);  // the chain is restored
    mdlElmdscr_freeAll(&chain);
}

TEST(DescriptorWalks, ArgumentBlockForm)
{
    MSElementDescr* chain = sample();
    std::string out;
    // Without headers only the components and plain elements; the level's first descriptor comes along.
    EXPECT_EQ(tlElm_modifyElementDescrV(&chain, nullptr, 0, visitV, &out, -1, 0), 0);
    EXPECT_EQ(out, "2/2;4/4;5/1;");
    out.clear();
    EXPECT_EQ(tlElm_modifyElementDescrV(&chain, nullptr, 1, visitV, &out, -1, 0), 0);
    EXPECT_EQ(out, "1/1;2/2;3/2;4/4;5/1;");
    // A component walk's result other than 0x8000 becomes the running result and the walk goes on.
    out.clear();
    EXPECT_EQ(tlElm_modifyElementDescrV(&chain, nullptr, 0, visitV, &out, 4, 7), 0);
    EXPECT_EQ(out, "2/2;4/4;5/1;");
    // 0x8000 from a component ends the outer walk.
    out.clear();
    EXPECT_EQ(tlElm_modifyElementDescrV(&chain, nullptr, 0, visitV, &out, 4, 0x8000), 0x8000);
    EXPECT_EQ(out, "2/2;4/4;");
    // On a plain element of the outer chain any result stops.
    out.clear();
    EXPECT_EQ(tlElm_modifyElementDescrV(&chain, nullptr, 0, visitV, &out, 5, 7), 7);
    mdlElmdscr_freeAll(&chain);
}

TEST(DescriptorSearches, ByIdAddressAndType)
{
    MSElementDescr* chain = sample();
    MSElementDescr* five = chain->h.next;
    EXPECT_EQ(tlElm_findDescrFromElm(chain, &five->el), five);  // after a complex descriptor
    MSElementDescr* four = chain->h.firstComponent->h.next->h.firstComponent;
    EXPECT_EQ(tlElm_findDescrFromElm(chain, &four->el), four);
    MSElement copy;
    // Only the bytes in use are copied. The copy has the same content and id but another address,
    // and the search goes by address.
    std::memcpy(&copy, &four->el, static_cast<size_t>(mdlElement_size(&four->el)));
    EXPECT_EQ(tlElm_findDescrFromElm(chain, &copy), nullptr);  // the same record elsewhere is not it
    EXPECT_EQ(tlElm_findByIDInElmDescr(chain, 4), four);
    EXPECT_EQ(tlElm_findByIDInElmDescr(chain, 5), five);
    EXPECT_EQ(tlElm_findByIDInElmDescr(chain, 6), nullptr);
    EXPECT_EQ(tlElm_findFromUniqueId(chain, nullptr, 4), &four->el);
    EXPECT_EQ(tlElm_findFromUniqueId(chain, nullptr, 77), nullptr);

    int arcs[] = {ELMTYPE_Arc, ELMTYPE_Text};
    // The search looks into nested cells, so the arc in the inner cell is found.
    EXPECT_EQ(tlElm_findTypeFromArrayInComplex(chain, nullptr, arcs, 2), &four->el);
    int lines[] = {ELMTYPE_Line};
    EXPECT_EQ(tlElm_findTypeFromArrayInComplex(chain, nullptr, lines, 1), &chain->h.firstComponent->el);
    // A plain element is tested itself, although it has no components.
    EXPECT_EQ(tlElm_findTypeFromArrayInComplex(five, nullptr, lines, 1), &five->el);
    EXPECT_EQ(tlElm_findTypeFromArrayInComplex(five, nullptr, arcs, 2), nullptr);
    EXPECT_EQ(tlElm_findTypeFromArrayInComplex(chain, nullptr, arcs, 0), nullptr);

    // Cell, line, cell, arc and line are added up with their 3D sizes, 1008 bytes in total.
    EXPECT_EQ(tlElm_getDynamicMemorySize(chain), 256 + 152 + 256 + 192 + 152);
    MSElementDescr* chain2 = nullptr;
    MSElement text = make(ELMTYPE_Text, 10);
    // The first call starts the chain from a null pointer, and later ones append to it. The same
    // element may be added twice and then counts twice.
    EXPECT_EQ(tlElm_addElementToElmDescr(&chain2, &text), 0);
    EXPECT_EQ(tlElm_addElementToElmDescr(&chain2, &text), 0);
    // The new descriptor becomes part of the chain, so freeing chain2 frees it as well.
    EXPECT_EQ(tlElm_addElmDescrToElmDescr(&chain2, descr(ELMTYPE_Line, 11)), 0);
    EXPECT_EQ(tlElm_getComponentCount(&chain2, nullptr, 0, true), 3);
    EXPECT_EQ(chain2->h.next->h.next->el.ehdr.uniqueId, 11u);
    mdlElmdscr_freeAll(&chain2);
    mdlElmdscr_freeAll(&chain);
}

TEST(ElementFlags, HeaderBitsAndTests)
{
    MSElement el = make(ELMTYPE_Line, 1);
    EXPECT_FALSE(tlElm_getComplexFlag(&el));
    // Two bits are set together so that clearing the component bit can be shown to leave the
    // deleted bit alone.
    el.ehdr.flags |= ELMFLAG_Component | ELMFLAG_Deleted;
    EXPECT_TRUE(tlElm_getComplexFlag(&el));
    EXPECT_TRUE(tlElm_getComplexFlagFromElmHdr(&el.ehdr));
    EXPECT_TRUE(tlElm_isDeleted(&el));
    tlElm_clearComplexFlag(&el);
    EXPECT_FALSE(tlElm_getComplexFlag(&el));
    EXPECT_EQ(el.ehdr.flags, ELMFLAG_Graphic | ELMFLAG_Deleted);
    EXPECT_FALSE(tlElm_getComplexFlag(nullptr));
    EXPECT_FALSE(tlElm_isDeleted(nullptr));

    // The range begins below the first type and ends past the last hidden one, so the gaps between
    // hidden types are checked as well.
    for (int type = -1; type <= 40; ++type) {
        bool hidden = type <= 1 || type == 5 || type == 8 || type == 9 || type == 10 || type == 34;
        EXPECT_EQ(tlElm_isVisibleType(type), !hidden) << type;
    }
    // Null counts as visible here, while the deleted and complex tests above answer false for it.
    EXPECT_TRUE(tlElm_isVisible(nullptr));
    el = make(ELMTYPE_Line, 1);
    EXPECT_TRUE(tlElm_isVisible(&el));
    // A visible type is not enough: without the graphic bit a line is not visible.
    el.ehdr.flags = 0;
    EXPECT_FALSE(tlElm_isVisible(&el));
    // The reverse case: the element is graphic, but its type is one of the hidden ones.
    MSElement scdef = make(ELMTYPE_SharedCellDef, 1);
    EXPECT_FALSE(tlElm_isVisible(&scdef));

    el = make(ELMTYPE_Line, 1);
    EXPECT_TRUE(tlElm_is3D(&el, nullptr));
    // The complement is an int after promotion, so it is cast back to the 16-bit width of the
    // properties.
    el.hdr.dhdr.props &= static_cast<UInt16>(~DISPPROP_3d);
    EXPECT_FALSE(tlElm_is3D(&el, nullptr));
    el.hdr.dhdr.props |= DISPPROP_3d;
    el.ehdr.flags = 0;
    EXPECT_FALSE(tlElm_is3D(&el, nullptr));  // not graphic

    EXPECT_TRUE(tlElm_isOpen(nullptr));
    // These types are closed by nature. A B-spline curve, below, is decided by its closed flag,
    // and null counts as open.
    for (int type : {ELMTYPE_Shape, ELMTYPE_ComplexShape, ELMTYPE_Ellipse}) {
        MSElement closed = make(type, 1);
        EXPECT_FALSE(tlElm_isOpen(&closed)) << type;
    }
    MSElement curve = make(ELMTYPE_BsplineCurve, 1);
    EXPECT_TRUE(tlElm_isOpen(&curve));
    curve.bspline.curveFlags = BSPLINEFLAG_Closed;
    EXPECT_FALSE(tlElm_isOpen(&curve));
    MSElement line = make(ELMTYPE_Line, 1);
    EXPECT_TRUE(tlElm_isOpen(&line));

    UInt64 id = 0;
    EXPECT_TRUE(tlElm_isTagged(&id, &line));
    EXPECT_EQ(id, 1u);
    // Reset so that the 1 below must have been written by the second call.
    id = 0;
    EXPECT_EQ(tlElm_getUniqueID(&line, &id), 0);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(tlElm_getUniqueID(nullptr, &id), TLLIB_ERROR);
}

TEST(ElementFlags, ComplexHeadersCellsAndDroppable)
{
    MSElementDescr* chain = sample();
    MSElementDescr* inner = chain->h.firstComponent->h.next;
    EXPECT_TRUE(tlElm_isComplexHeader(chain));  // owner: itself
    EXPECT_TRUE(tlElm_isComplexHeader(inner));  // owner: the outer cell
    EXPECT_FALSE(tlElm_isComplexHeader(chain->h.next));
    EXPECT_FALSE(tlElm_isComplexHeader(nullptr));
    // Validation comes before the component checks. The inner cell is then both a header and a
    // component, while the outer one is a header alone.
    mdlElmdscr_validate(chain, nullptr);
    EXPECT_TRUE(tlElm_isComplexComponent(inner));
    EXPECT_FALSE(tlElm_isComplexComponent(chain));

    EXPECT_TRUE(tlElm_isOrphanCell(&chain->el));
    // A cell without a name is an orphan, and giving it one ends that. A line is not a cell and so
    // is not an orphan either.
    ASSERT_EQ(mdlCell_setName(&inner->el, u"NAMED"), SUCCESS);
    EXPECT_FALSE(tlElm_isOrphanCell(&inner->el));
    EXPECT_FALSE(tlElm_isOrphanCell(&chain->h.next->el));

    MSElement region = make(ELMTYPE_CellHeader, 1);
    EXPECT_FALSE(tlElm_isAssociativeRegion(&region, nullptr));
    region.cell3d.cellFlags |= CELLFLAG_AssocRegion;
    EXPECT_FALSE(tlElm_isAssociativeRegion(&region, nullptr));  // no parameters to read
    RegionParams params{1, 0, 10.0};
    // The flag and a readable parameter linkage are both needed, so the answer changes only once
    // the linkage is there.
    mdlLinkage_append(&region, LINKAGEID_RegionParams, &params, sizeof params);
    EXPECT_TRUE(tlElm_isAssociativeRegion(&region, nullptr));

    DgnModelRef* model = mdlModelRef_getActive();
    EXPECT_FALSE(tlElm_isSolidElement(chain, model, 0));
    chain->el.cell3d.cellFlags |= CELLFLAG_SolidBody;
    EXPECT_TRUE(tlElm_isSolidElement(chain, model, 0));
    // Without a model the body flag does not count.
    EXPECT_FALSE(tlElm_isSolidElement(chain, nullptr, 0));
    EXPECT_FALSE(tlElm_isSmartSheetElement(chain, model, 0));
    // The sheet flag is added next to the solid flag. The sheet test needs its own bit, as the
    // false answer before shows.
    chain->el.cell3d.cellFlags |= CELLFLAG_SheetBody;
    EXPECT_TRUE(tlElm_isSmartSheetElement(chain, model, 0));
    EXPECT_FALSE(tlElm_isSmartSheetElement(nullptr, model, 0));

    // The first switch admits dimensions and the second admits texts and text nodes. A shared cell
    // is droppable with both off, and a line is not even with both on.
    struct
    {
        int type;
        bool dims, texts, droppable;
    } cases[] = {
        {ELMTYPE_Dimension, true, false, true},   {ELMTYPE_Dimension, false, true, false},
        {ELMTYPE_SharedCell, false, false, true}, {ELMTYPE_Text, false, true, true},
        {ELMTYPE_TextNode, false, true, true},    {ELMTYPE_Text, true, false, false},
        {ELMTYPE_Line, true, true, false},
    };
    for (auto& c : cases) {
        MSElementDescr* d = descr(c.type, 1);
        // Any header is droppable, so the mark is taken off to make the answer depend on the type
        // and the switches.
        d->h.isHeader = 0;
        EXPECT_EQ(tlElm_isDroppable(d, c.dims, c.texts), c.droppable) << c.type;
        mdlElmdscr_freeAll(&d);
    }
    EXPECT_TRUE(tlElm_isDroppable(chain, false, false));  // any header
    EXPECT_FALSE(tlElm_isDroppable(nullptr, true, true));
    mdlElmdscr_freeAll(&chain);
}

TEST(ElementAttributes, LinkagesIdsAndData)
{
    MSElement el = withLinkages({31575, 0, 22544, 6});
    EXPECT_TRUE(tlElm_hasAttributes(&el));
    MSElement bare = make(ELMTYPE_Line, 1);
    EXPECT_FALSE(tlElm_hasAttributes(&bare));
    // An offset of 0 is the second way to say that an element has no linkages and must give the
    // same answer as the one set by make.
    bare.ehdr.attrOffset = 0;
    EXPECT_FALSE(tlElm_hasAttributes(&bare));

    int ids[8] = {0};
    int count = -1;
    EXPECT_EQ(tlElm_getAttributeIdList(&el, ids, 8, &count), 0);
    ASSERT_EQ(count, 4);  // the linkage of length 0 is stepped over as 4 words
    EXPECT_EQ(ids[0], 31575);
    EXPECT_EQ(ids[1], 777);
    EXPECT_EQ(ids[2], 22544);
    EXPECT_EQ(ids[3], 6);
    // A list that is too short is not an error: the first two ids are given and the count is what
    // was filled in, not what exists.
    EXPECT_EQ(tlElm_getAttributeIdList(&el, ids, 2, &count), 0);  // cut at the capacity
    EXPECT_EQ(count, 2);
    EXPECT_EQ(tlElm_getAttributeIdList(&el, ids, 0, &count), TLLIB_ERROR);
    EXPECT_EQ(tlElm_getAttributeIdList(&bare, ids, 8, &count), TLLIB_ERROR);

    int list[] = {1, 2, 22544};
    EXPECT_TRUE(tlElm_hasAttributeIdInList(&el, list, 3));
    // The match is the third entry, so a length of 2 must hide it.
    EXPECT_FALSE(tlElm_hasAttributeIdInList(&el, list, 2));
    EXPECT_TRUE(tlElm_hasAttributeId(&el, 6));
    EXPECT_FALSE(tlElm_hasAttributeId(&bare, 6));

    int length = 0;
    auto* withHeader = static_cast<UInt16*>(tlElm_getAttributePtrById(&length, &el, 22544, true));
    ASSERT_NE(withHeader, nullptr);
    // Two header words (4 bytes) and 6 data bytes make 10.
    EXPECT_EQ(length, 10);  // 5 words
    EXPECT_EQ(withHeader[1], 22544);
    auto* data = static_cast<uint8_t*>(tlElm_getAttributePtrById(&length, &el, 22544, false));
    // Without the header the pointer moves on by two words, to the first data byte.
    EXPECT_EQ(data, reinterpret_cast<uint8_t*>(withHeader + 2));
    EXPECT_EQ(tlElm_getAttributePtrById(&length, &el, 777, false), nullptr);  // length 0 is never handed out

    uint8_t buffer[32];
    std::memset(buffer, 0xEE, sizeof buffer);
    // The capacity of 100 is more than both the data and the buffer, so the copy must be limited
    // by the linkage. The 0xEE after byte 5 shows that nothing was written past it.
    EXPECT_EQ(tlElm_readAttributeById(buffer, &length, 100, &el, 6), 0);
    EXPECT_EQ(length, 6);  // only the linkage's data after its header
    EXPECT_EQ(buffer[5], 6);
    EXPECT_EQ(buffer[6], 0xEE);
    // A capacity below the 6 bytes cuts the data, and the length reports what was copied.
    EXPECT_EQ(tlElm_readAttributeById(buffer, &length, 4, &el, 6), 0);
    EXPECT_EQ(length, 4);
    length = -1;
    // With no buffer the call just reports the length, which lets a caller size one first. With no
    // place for the length either there is nothing to do, and that is an error.
    EXPECT_EQ(tlElm_readAttributeById(nullptr, &length, 0, &el, 31575), 0);
    EXPECT_EQ(length, 6);
    EXPECT_EQ(tlElm_readAttributeById(nullptr, nullptr, 0, &el, 31575), TLLIB_ERROR);
    EXPECT_EQ(tlElm_readAttributeById(buffer, &length, 0, &el, 99), TLLIB_ERROR);

    std::vector<int> seen;
    EXPECT_EQ(tlElm_iterateLinkages(&el, countLinkage, &count, &seen, -1), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(seen, (std::vector<int>{31575, 777, 22544, 6}));
    seen.clear();
    // The callback's 3 is returned as it is, and the count includes the linkage that stopped the
    // walk: 31575 and 777 make 2.
    EXPECT_EQ(tlElm_iterateLinkages(&el, countLinkage, &count, &seen, 777), 3);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(tlElm_iterateLinkages(&bare, countLinkage, &count, &seen, -1), TLLIB_ERROR);
    // The count still held 2, so the 0 shows that it is reset even when there are no linkages.
    EXPECT_EQ(count, 0);
}

TEST(ElementSizes, MemorySizeTableAndTimes)
{
    // Sizes in bytes by element type, first for 3D and then for 2D. Types with equal columns do
    // not depend on the dimension.
    struct
    {
        int type, size3d, size2d;
    } table[] = {
        {2, 256, 192},  {3, 152, 136},  {4, 136, 128},  {6, 136, 128},  {11, 136, 128}, {22, 136, 128},
        {7, 200, 168},  {12, 112, 112}, {14, 112, 112}, {15, 176, 144}, {16, 192, 160}, {17, 208, 176},
        {18, 120, 120}, {27, 120, 120}, {88, 120, 120}, {21, 136, 136}, {23, 208, 208}, {24, 144, 144},
        {25, 56, 56},   {26, 40, 40},   {28, 40, 40},   {87, 192, 192},
    };
    for (auto& t : table) {
        MSElement el = make(t.type, 1);
        EXPECT_EQ(tlElm_getMemorySize(&el, true), t.size3d) << t.type;
        EXPECT_EQ(tlElm_getMemorySize(&el, false), t.size2d) << t.type;
    }
    MSElement dim = make(ELMTYPE_Dimension, 1);
    EXPECT_EQ(tlElm_getMemorySize(&dim, true), 120);  // the element's own size
    mdlLinkage_append(&dim, 1, "abcd", 4);
    // Four data bytes and a 4-byte linkage header raise 120 to 128. The false makes no difference,
    // since a dimension's size is read from the element and not from the table.
    EXPECT_EQ(tlElm_getMemorySize(&dim, false), 128);
    EXPECT_EQ(tlElm_getMemorySize(nullptr, true), 0);

    MSElementDescr* chain = sample();
    // This search goes through all levels and so finds the nested arc's 900.
    EXPECT_EQ(tlElm_getLastModified(&chain, nullptr), 900.0);
    double latest = 350.0;
    EXPECT_EQ(tlElm_getModifiedFromElm(&chain->el, &latest, nullptr, chain), 0);
    // The cell's own time is 100, earlier than the 350 passed in, and a later time is not
    // replaced.
    EXPECT_EQ(latest, 350.0);
    // A cell: the latest of its direct components (the nested arc is not one).
    EXPECT_EQ(tlElmdscr_getLastModifiedTime(chain), 300.0);
    // A plain element has no components to ask, so its own time is the answer.
    EXPECT_EQ(tlElmdscr_getLastModifiedTime(chain->h.next), 400.0);
    EXPECT_EQ(tlElmdscr_getLastModifiedTime(nullptr), 0.0);
    mdlElmdscr_freeAll(&chain);
}

TEST_F(ElementsInModel, ReferencesPositionsAndHighlighting)
{
    UInt32 pos = 0;
    ASSERT_EQ(tlElm_getFilePosFromElmIDAndModel(&pos, 203, model), 0);
    EXPECT_EQ(pos, 5u);
    EXPECT_EQ(tlElm_getFilePosFromElmIDAndModel(&pos, 999, model), TLLIB_ERROR);

    ElementRef ref = nullptr;
    // A null model is accepted here, and the element is found in the active one.
    ASSERT_EQ(tlElmRef_getFromIDAndModel(&ref, 203, nullptr), 0);
    EXPECT_EQ(elementRef_getFilePos(ref), 5u);
    EXPECT_EQ(tlElmRef_getFromIDAndModel(&ref, 999, model), TLLIB_ERROR);
    // A failed lookup sets the reference to null, so it has to be fetched again before the next
    // use.
    EXPECT_EQ(ref, nullptr);
    ASSERT_EQ(tlElmRef_getFromIDAndModel(&ref, 203, model), 0);
    ElementRef top = tlElmRef_getTopParent(ref);
    EXPECT_EQ(elementRef_getElemID(top), 200u);
    EXPECT_EQ(tlElmRef_getTopParent(top), top);

    // A component alone, copied out of its complex element.
    MSElementDescr* d = tlElm_getElmdscrFromElemRef(ref, model);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->el.ehdr.uniqueId, 203u);
    // No neighbour and no components: the copy has to stand alone although the line sits inside a
    // chain inside a cell.
    EXPECT_EQ(d->h.next, nullptr);
    EXPECT_EQ(d->h.firstComponent, nullptr);
    mdlElmdscr_freeAll(&d);
    d = tlElm_getElmdscrFromElemRef(top, model);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->el.ehdr.uniqueId, 200u);
    // The cell, its line, the chain and the chain's line make 4, so the whole tree is copied.
    EXPECT_EQ(mdlElmdscr_numElements(d), 4);
    mdlElmdscr_freeAll(&d);
    EXPECT_EQ(tlElm_getElmdscrFromElemRef(nullptr, model), nullptr);

    // Only a top element can be highlighted, so a component has to be passed through
    // tlElmRef_getTopParent first.
    EXPECT_EQ(tlElmRef_setPersistHilite(ref, model, true), TLLIB_ERROR);  // a component
    EXPECT_EQ(tlElmRef_setPersistHilite(nullptr, model, true), TLLIB_ERROR);
    EXPECT_EQ(tlElmRef_setPersistHilite(top, model, true), 0);
    EXPECT_TRUE(dgnhost_isHilited(top));
    EXPECT_EQ(tlElmRef_setPersistHilite(top, model, false), 0);
    EXPECT_EQ(dgnhost_hilitedCount(), 0);
}

TEST_F(ElementsInModel, CustomItems)
{
    ElementRef ref = nullptr;
    ASSERT_EQ(tlElmRef_getFromIDAndModel(&ref, 100, model), 0);
    std::string out;
    EXPECT_EQ(tlElmRef_processCustomItemsV(ref, model, listItem, &out), TLLIB_ERROR);  // none
    ASSERT_EQ(mdlCustomItem_attach(ref, u"Lib:Pipe", u"Diameter=100"), SUCCESS);
    ASSERT_EQ(mdlCustomItem_attach(ref, u"Lib:Valve", u""), SUCCESS);
    EXPECT_EQ(tlElmRef_processCustomItemsV(ref, model, listItem, &out), 0);
    // The items come in the order in which they were attached.
    EXPECT_EQ(out, "Lib:Pipe;Lib:Valve;");
    EXPECT_EQ(tlElmRef_processCustomItemsV(ref, nullptr, listItem, &out), TLLIB_ERROR);
    EXPECT_EQ(tlElmRef_processCustomItemsV(nullptr, model, listItem, &out), TLLIB_ERROR);

    // Custom items are kept with the file.
    WString dump = dgnhost_dumpMasterFile();
    // The dump is narrowed character by character so that it can be searched with a plain string,
    // which suits the ASCII text looked for.
    std::string text(dump.begin(), dump.end());
    EXPECT_NE(text.find("item=\"Lib:Pipe\" ip=\"Diameter=100\""), std::string::npos);
}
