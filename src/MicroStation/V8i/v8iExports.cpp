/*
 * Offers dimension-style, level-table, list-cell, clip and font calls to the V8i configuration,
 * mostly by checking arguments and handing on to host or utility functions. Wide text is read
 * first and then narrowed through buffers of V8I_NAME_SIZE bytes. Clip records become shapes one
 * at a time in clipShape, and tlClip_toElement gathers those shapes into one descriptor. No state
 * is kept between calls.
 */
#include "v8iExports.h"

#include <algorithm>
#include <vector>

#include "mdlDimStyle.h"
#include "mdlLevelLibrary.h"
#include "mdlShape.h"
#include "msValueDescr.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlImage.h"
#include "tlMath.h"
#include "tlMSWChar.h"

namespace {

// The element of one clip record's shape; false for a kind that has none or
// points the host refuses.
bool clipShape(MSElement& shape, const ClipListRecord& clip)
{
    std::vector<DPoint3d> points;
    if (clip.kind == CLIPLIST_KIND_Range) {
        const DPoint2d& lo = clip.low;
        const DPoint2d& hi = clip.high;
        // Low (0,0) and high (4,2) give (0,0), (4,0), (4,2), (0,2), (0,0): the fifth point closes
        // the shape.
        points = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}, {lo.x, lo.y, 0}};
    } else if (clip.kind == CLIPLIST_KIND_Polygon && clip.points && clip.numPoints > 0) {
        points.resize(static_cast<size_t>(clip.numPoints));
        tlMath_convertDPoint2dTo3d(points.data(), clip.points, clip.numPoints);
        const DPoint3d& first = points.front();
        const DPoint3d& last = points.back();
        // The comparison is exact, so an end that differs from the start by a rounding error still
        // gets a closing point. A triangle given as three points leaves here with four.
        if (first.x != last.x || first.y != last.y)
            points.push_back(first);
    } else {
        return false;
    }
    return mdlShape_create(&shape, nullptr, points.data(), static_cast<int>(points.size()), 0) == SUCCESS;
}

// The utility library's functions that this configuration exports under
// their own names: a static library's module is linked into the plug-in
// only when something uses it, so this table keeps them there.
[[gnu::used]] const void* const ALSO_EXPORTED[] = {reinterpret_cast<const void*>(&tlImage_getMSBytesPerRow),
                                                   reinterpret_cast<const void*>(&tlDialog_drawImageInWindow)};

}  // namespace

int tlDimStyle_getName(char* name, DimensionStyle* style)
{
    if (!name || !style)
        return TLLIB_ERROR;
    WChar wide[V8I_NAME_SIZE];
    // The host writes into the local wide buffer, so name keeps its old content when the host
    // reports a failure.
    int status = mdlDimStyle_getName(wide, V8I_NAME_SIZE, style);
    if (status == SUCCESS)
        tlMSWChar_toUTF8(name, V8I_NAME_SIZE, wide);
    return status;
}

int tlDimStyle_setTextStyleProp(DimensionStyle* style, DgnTextStyle* textStyle, DimStyleProp prop)
{
    if (!style)
        return TLLIB_ERROR;
    return mdlDimStyle_setTextStyleProp(style, textStyle, prop);
}

DgnModelRef* tlLevel_getLevelTableModelRef(DgnModelRef* model)
{
    DgnModelRef* library = mdlLevelLibrary_getModelRef(model);
    return library ? library : model;
}

int tlListModel_wideCharToMono(ListModel* model, int column, int firstRow, int endRow)
{
    if (!model)
        return TLLIB_ERROR;
    // An endRow below the row count does not shorten the range: with 10 rows, firstRow 2 and
    // endRow 5, rows 2 to 9 are visited.
    int end = std::max(endRow, mdlListModel_getRowCount(model));
    for (int row = std::max(firstRow, 0); row < end; ++row) {
        ListCell* cell = mdlListRow_getCellAtIndex(mdlListModel_getRowAtIndex(model, row), column);
        MSValueDescr value;
        if (!cell || mdlListCell_getValue(cell, value) != SUCCESS || value.GetFormatType() != VALUEFMT_WString)
            continue;
        char narrow[V8I_NAME_SIZE];
        tlMSWChar_toUTF8(narrow, V8I_NAME_SIZE, value.GetWString());
        MSValueDescr mono;
        mono.SetString(narrow);
        mdlListCell_setValue(cell, mono, false);
    }
    return TLLIB_SUCCESS;
}

int tlClip_toElement(MSElementDescr** out, const ClipListRecord* clips)
{
    if (!out)
        return TLLIB_ERROR;
    *out = nullptr;
    int status = TLLIB_ERROR;
    for (const ClipListRecord* clip = clips; clip; clip = clip->next) {
        MSElement shape;
        // A record that yields no shape leaves status as the previous append set it, so
        // unsupported records after a good one do not turn the result into an error.
        if (clipShape(shape, *clip))
            status = tlElm_addElementToElmDescr(out, &shape);
    }
    return status;
}

int tlDim_getFont(const MSElement* element, DgnModelRef* model, TChar* fontName, DgnFontType* fontType)
{
    return tlDim_getFontNameAndType(element, model, fontName, fontType);
}
