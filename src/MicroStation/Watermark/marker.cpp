// marker: marker-cell records, the library lookup and the placement
// switches (see the header).
#include "marker.h"

#include <algorithm>
#include <string>

#include "errorMsg.h"
#include "mainSettings.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlTChar.h"
#include "watermarkUserData.h"

namespace {
struct State
{
    bool testForMarkerCell = false;
    bool waitForDataPoint = false;
};
State& state()
{
    static State s;
    return s;
}

void copyText(TChar* out, size_t capacity, const TChar* text, size_t limit)
{
    std::u16string s = text ? text : u"";
    s.resize(std::min({s.size(), limit, capacity - 1}));
    std::copy(s.begin(), s.end(), out);
    out[s.size()] = 0;
}

bool triState(bool& flag, int value)
{
    if (value == 0 || value == 1)
        flag = value == 1;
    return flag;
}
}  // namespace

void marker_buildInfo(MarkerInfo* marker, const TChar* watermarkCellName, const TChar* userFullName,
                      const TChar* thirdText, const TChar* fourthText, bool signature, bool transient,
                      bool trueScale)
{
    if (!marker)
        return;
    UInt16 kept = marker->flags & ~(MARKER_FLAG_ALWAYS | MARKER_FLAG_SIGNATURE | MARKER_FLAG_BIT4 |
                                    MARKER_FLAG_TRUE_SCALE);
    copyText(marker->watermarkCellName, 32, watermarkCellName, 31);
    copyText(marker->userFullName, 64, userFullName, 63);
    copyText(marker->thirdText, 128, thirdText, 127);
    copyText(marker->fourthText, 64, fourthText, 63);
    marker->flags = kept | MARKER_FLAG_ALWAYS;
    if (signature)
        marker->flags |= MARKER_FLAG_SIGNATURE;
    if (transient)
        marker->flags |= MARKER_FLAG_BIT4;
    if (trueScale)
        marker->flags |= MARKER_FLAG_TRUE_SCALE;
}

bool marker_findLibCells(const TChar* markerCell, const TChar* watermarkCell, const TChar* library, bool warn)
{
    TChar expandedLibrary[512] = {};
    if (library && *library) {
        tlConfig_expandN(expandedLibrary, library, 512);
        tlCell_attachLibrary(nullptr, expandedLibrary, nullptr, warn, false);
    }
    bool found = false;
    if (markerCell && *markerCell) {
        TChar pattern[1024] = {}, matched[512] = {};
        tlConfig_expandN(pattern, markerCell, 1024);
        int modelId = 0;
        found = tlCell_findCellWithWildcards(matched, &modelId, pattern, nullptr, nullptr, true, true,
                                             static_cast<TLSTRING_WILDCARD_Level>(gSettings.WildcardMode)) ==
                TLLIB_SUCCESS;
        if (!found) {
            if (warn)
                errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, 1,
                                     u"WARNING: The marker cell '%s' could not be found in any of the cell libraries "
                                     u"defined by 'MS_CELLLIST'.",
                                     pattern);
            return false;
        }
    }
    if (!watermarkCell || !*watermarkCell)
        return found;
    if (expandedLibrary[0])
        tlCell_attachLibrary(nullptr, expandedLibrary, nullptr, warn, false);
    TChar name[1024] = {};
    tlConfig_expandN(name, watermarkCell, 1024);
    found = tlCell_findCell(name, nullptr, 0) == TLLIB_SUCCESS;
    if (!found && warn)
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, 1,
                             u"WARNING: The watermark cell '%s' could not be found in any of the cell libraries "
                             u"defined by 'MS_CELLLIST'.\n\nNo watermark will be placed.",
                             name);
    return found;
}

bool marker_testForMarkerCell(int value) { return triState(state().testForMarkerCell, value); }
bool marker_waitForDataPoint(int value) { return triState(state().waitForDataPoint, value); }
