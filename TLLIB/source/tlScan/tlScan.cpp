#include "tlScan.h"

#include "mdlBitMask.h"
#include "mdlElmdscr.h"
#include "mdlSystemRun.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlLevel.h"
#include "tlLevelSelection.h"
#include "tlMisc.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "tlTime.h"

namespace {

// The display property bit of elements not shown (left out of scans unless
// every property is asked for).
constexpr UInt16 INVISIBLE_PROPERTY = 128;

bool given(const TChar* text) { return text && text[0]; }

// An empty level mask the size of the model's levels (a copy of its
// display mask grown to its highest level id), so that a level beyond the
// last displayed one reads its own bit after an inversion.
BitMask* newLevelMask(DgnModelRef* model) { return tlLevel_createLevelIDMask(model, false, false, false); }

// Every level of the model that none of the names (wildcards of the level
// kind) names; null without names. Inverted whatever the last name gave: a
// name no level has leaves nothing out, and "<ALL>" and "<NONE>" leave out
// every level and none.
BitMask* exclusionMask(const TChar* excludeNames, DgnModelRef* model, TLSTRING_WILDCARD_Level wildcards)
{
    if (!given(excludeNames))
        return nullptr;
    BitMask* mask = newLevelMask(model);
    if (!mask)
        return nullptr;
    tlLevel_buildIDMaskFromNames(excludeNames, mask, model, wildcards);
    mdlBitMask_invertAll(mask);
    return mask;
}

// The levels the codes (a range list) or, without codes, the names select.
BitMask* selectionMask(const TChar* levelCodes, const TChar* levelNames, DgnModelRef* model,
                       TLSTRING_WILDCARD_Level wildcards)
{
    BitMask* mask = newLevelMask(model);
    if (!mask)
        return nullptr;
    if (given(levelCodes)) {
        TChar* ids = nullptr;
        tlLevel_convertCodeToIDString(&ids, levelCodes, model, wildcards, true);
        if (tlLevel_buildMaskFromRangeString(ids ? ids : u"", mask, 1) != TLLIB_SUCCESS)
            mdlBitMask_clearAll(mask);  // a code beyond the range bound selects nothing
        tlStringDynamic_free(&ids);
    } else {
        tlLevel_buildIDMaskFromNames(levelNames, mask, model, wildcards);
    }
    return mask;
}

// The level test: the exclusion mask, narrowed by the caller's mask or by
// the codes or names. The masks built here go to the criteria.
void setLevelTest(ScanCriteria* criteria, DgnModelRef* model, const TChar* levelCodes, const TChar* levelNames,
                  const TChar* excludeNames, BitMask* levelMask, TLSTRING_WILDCARD_Level wildcards)
{
    BitMask* excluded = exclusionMask(excludeNames, model, wildcards);
    BitMask* selected = nullptr;
    bool ownSelected = true;
    if (levelMask) {
        selected = levelMask;
        ownSelected = false;
    } else if (given(levelCodes) || given(levelNames)) {
        selected = selectionMask(levelCodes, levelNames, model, wildcards);
    }
    if (excluded && selected) {
        mdlBitMask_logicalOperation(excluded, selected, BITMASK_OP_And);
        if (ownSelected)
            mdlBitMask_free(&selected);
        selected = nullptr;
    }
    if (excluded)
        mdlScanCriteria_setLevelTest(criteria, excluded, true);
    else if (selected)
        mdlScanCriteria_setLevelTest(criteria, selected, ownSelected);
}

// The position of the element at filePos as a read reports it; 0 when
// nothing can be read there.
UInt32 readPosition(DgnModelRef* model, UInt32 filePos)
{
    MSElementDescr* descriptor = nullptr;
    UInt32 read = mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr);
    mdlElmdscr_freeAll(&descriptor);
    return read;
}

// New criteria over the model with the caller's type tests.
ScanCriteria* newCriteria(DgnModelRef* model, TLSCAN_TypeTestFunc typeTest)
{
    ScanCriteria* criteria = mdlScanCriteria_create();
    if (!criteria)
        return nullptr;
    mdlScanCriteria_setModel(criteria, model);
    if (!typeTest)
        mdlScanCriteria_setElementTypeTest(criteria, nullptr, 0);
    else if (typeTest(criteria, model) != 0)
        mdlScanCriteria_setDrawnElements(criteria);
    return criteria;
}

// What every criteria get after their return type: levels, start,
// properties.
void finishCriteria(ScanCriteria* criteria, DgnModelRef* model, const TChar* levelCodes, const TChar* levelNames,
                    const TChar* excludeNames, BitMask* levelMask, UInt32 startPos, TLSTRING_WILDCARD_Level wildcards,
                    bool allProperties)
{
    setLevelTest(criteria, model, levelCodes, levelNames, excludeNames, levelMask, wildcards);
    if (startPos != 0) {
        if (UInt32 read = readPosition(model, startPos))
            startPos = read;
        mdlScanCriteria_setStartFilePos(criteria, startPos);
    }
    if (!allProperties)
        mdlScanCriteria_setPropertiesTest(criteria, 0, INVISIBLE_PROPERTY);
}

// ---- the generic walk ----

// The completion bar of a walk: opened with the model's title, moved on
// only when the percentage grew.
struct Progress
{
    bool shown = false;
    UInt32 first = 0, last = 0;
    int percent = 0;

    void open(DgnModelRef* model)
    {
        shown = true;
        if (tlDgnFile_isActiveModel(model)) {
            tlDialog_statusOpenCompletionBar(u"Scanning Master File");
        } else {
            TChar name[TLDGNFILE_DISPLAYNAME_SIZE] = u"";
            tlDgnFile_getDisplayName(name, std::size(name), model, false, true);
            TChar title[TLDGNFILE_DISPLAYNAME_SIZE + 40];
            tlTChar_sprintf(title, u"Scanning Reference Model: '%s'", name);
            tlDialog_statusOpenCompletionBar(title);
        }
        tlDgnFile_getGraphicElmPos(model, &first, &last);
    }
    void update(UInt32 filePos)
    {
        if (!shown)
            return;
        int now = tlDgnFile_getFilePercProgress(filePos, first, last);
        if (now > percent) {
            percent = now;
            tlDialog_statusUpdateCompletionBar(nullptr, percent);
        }
    }
    void close()
    {
        if (shown)
            tlDialog_statusCloseCompletionBar();
    }
};

int walkElements(ScanCriteria* criteria, DgnModelRef* model, TLSCAN_ElementFuncV perElement, bool abortable,
                 Progress& progress, va_list args)
{
    UInt32 resume = 0;
    for (;;) {
        UInt32 filePos = 0;
        int count = 0;
        int status = mdlScanCriteria_scan(criteria, &filePos, 1, &count, &resume);
        if (status == END_OF_DGN)
            return TLLIB_SUCCESS;
        if (status != ELEMENTS_RETURNED || count < 1)
            return TLLIB_ERROR;
        if (abortable && tlMisc_handleUserAbort(u"Abort Scanning Design file ?", true))
            return TLLIB_ERROR;
        MSElementDescr* descriptor = nullptr;
        UInt32 read = mdlElmdscr_readToMaster(&descriptor, filePos, model, 0, nullptr);
        if (read == 0)
            return TLLIB_ERROR;
        va_list each;
        va_copy(each, args);
        int result = perElement(descriptor, read, model, each);
        va_end(each);
        mdlElmdscr_freeAll(&descriptor);
        if (result != 0)
            return result;
        progress.update(read);
    }
}

}  // namespace

ScanCriteria* tlScan_createScanItem(DgnModelRef* model, const TChar* levelCodes, const TChar* levelNames,
                                    const TChar* excludeNames, BitMask* levelMask, UInt32 startPos,
                                    TLSCAN_TypeTestFunc typeTest, bool nestCells, TLSTRING_WILDCARD_Level wildcards,
                                    bool allProperties)
{
    ScanCriteria* criteria = newCriteria(model, typeTest);
    if (!criteria)
        return nullptr;
    mdlScanCriteria_setReturnType(criteria, MSSCANCRIT_RETURN_FILEPOS, true, nestCells);
    finishCriteria(criteria, model, levelCodes, levelNames, excludeNames, levelMask, startPos, wildcards,
                   allProperties);
    return criteria;
}

ScanCriteria* tlScan_createScanElmDSPIterator(DgnModelRef* model, const TChar* levelCodes, const TChar* levelNames,
                                              const TChar* excludeNames, BitMask* levelMask, UInt32 startPos,
                                              TLSCAN_TypeTestFunc typeTest, TLSTRING_WILDCARD_Level wildcards,
                                              bool allProperties, ScanElmDscrCallback callback, void* userData)
{
    ScanCriteria* criteria = newCriteria(model, typeTest);
    if (!criteria)
        return nullptr;
    mdlScanCriteria_setReturnType(criteria, MSSCANCRIT_ITERATE_ELMDSCR, false, false);
    mdlScanCriteria_setElmDscrCallback(criteria, callback, userData);
    finishCriteria(criteria, model, levelCodes, levelNames, excludeNames, levelMask, startPos, wildcards,
                   allProperties);
    return criteria;
}

int tlScan_destroyScanItem(ScanCriteria** criteria)
{
    if (!criteria || !*criteria)
        return TLLIB_ERROR;
    int status = mdlScanCriteria_free(*criteria);
    *criteria = nullptr;
    return status;
}

int tlScan_addElementTypeToScan(ScanCriteria* criteria, DgnModelRef* /*model*/, int type)
{
    return criteria ? mdlScanCriteria_addSingleElementTypeTest(criteria, type) : TLLIB_ERROR;
}

int tlScan_addAttributeTest(ScanCriteria* criteria, DgnModelRef* /*model*/, const ExtendedAttrBuf* pattern)
{
    if (!criteria || !pattern)
        return TLLIB_ERROR;
    return mdlScanCriteria_setAttributeTest(criteria, 0, EXTATTR_MODE_Has, pattern);
}

int tlScan_addGraphicGroupTest(ScanCriteria* criteria, DgnModelRef* /*model*/, int group)
{
    if (!criteria)
        return TLLIB_ERROR;
    UInt32 g = static_cast<UInt32>(group);
    return mdlScanCriteria_setGraphicGroupTest(criteria, g, g);
}

int tlScan_addPeriodTest(ScanCriteria* criteria, DgnModelRef* /*model*/, int mode, int year, int month, int day,
                         int hour, int minute, int second)
{
    if (!criteria)
        return TLLIB_ERROR;
    double start = 0.0, end = 0.0;
    if (tlTime_getPeriodFromSettings(&start, &end, mode, year, month, day, hour, minute, second) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    return mdlScanCriteria_setTimeTest(criteria, start, end);
}

int tlScan_initialiseAtFilePos(ScanCriteria* criteria, DgnModelRef* model, UInt32* position)
{
    if (!criteria || !position)
        return TLLIB_ERROR;
    if (mdlScanCriteria_getCurrentFilePos(criteria) == *position)
        return TLLIB_SUCCESS;
    UInt32 read = readPosition(model, *position);
    if (read == 0)
        return TLLIB_ERROR;
    *position = read;
    return mdlScanCriteria_setStartFilePos(criteria, read);
}

int tlScan_scanByScanItem(ScanCriteria* criteria, UInt32* buffer, int /*ignored*/, int* bufferSize, UInt32* position)
{
    if (!criteria)
        return 0;
    int capacity = bufferSize ? *bufferSize : 0;
    return mdlScanCriteria_scan(criteria, buffer, capacity, bufferSize, position);
}

int tlScan_processElementsV(ScanCriteria* criteria, TLSCAN_ElementFuncV perElement, bool abortable, int showProgress,
                            ...)
{
    if (!criteria || !perElement)
        return TLLIB_ERROR;
    DgnModelRef* model = mdlScanCriteria_getModel(criteria);
    Progress progress;
    if (showProgress)
        progress.open(model);
    if (abortable)
        mdlSystem_extendedAbortEnable(true);
    va_list args;
    va_start(args, showProgress);
    int result = walkElements(criteria, model, perElement, abortable, progress, args);
    va_end(args);
    progress.close();
    return result;
}
