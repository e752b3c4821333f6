// watermark: the update of all watermarks and the watermark key-ins (see
// the header).
#include "watermark.h"

#include "certify.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlFileDialog.h"
#include "mdlModelRef.h"
#include "msTcb.h"
#include "watermarkRead.h"

#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "ActiveParams.h"
#include "dlmSystem.h"
#include "errorMsg.h"
#include "mdlCell.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLevelAccess.h"
#include "mdlLine.h"
#include "mdlLinkage.h"
#include "mdlStringList.h"
#include "mdlText.h"
#include "mdlTransient.h"
#include "mdlView.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlText.h"
#include "tlTransient.h"
#include "watermarkInfo.h"
#include "watermarkUserData.h"
#include <cstdlib>

namespace {
// Refreshes the active model's watermarks, writes watermark cells with their record, fills in
// their placeholder texts, crosses out rejected ones and builds the display of transient ones.
// Placing adds the cell, replaces its texts and then writes the linkages; rejecting reads the
// record, rewrites the cell with a cross and goes through the same linkage writer. These writers
// hold the certify in-progress flag while they work, and a nested call leaves it to the outermost
// one. A rewrite can move an element, so file positions travel by pointer and are updated after
// each successful step.
constexpr int CROSS_TEXT_JUSTIFICATION = 7;
constexpr UInt32 TCB_CONTROL_WATERMARK_REDRAW = 1u << 22;  // the host wants its command after an update
constexpr UInt64 CMD_HOST_AFTER_WATERMARK_UPDATE = 0x06430200;

struct State
{
    bool updateAllQueued = false;
    void (*hookBlocker)(int block) = nullptr;  // watermark_setHookBlocker
};
State& state()
{
    // A function-local static is built at the first call, so the state is usable from the static
    // initializers of other modules too.
    static State s;
    return s;
}

const TChar* activeFileName(TChar (&name)[MAXFILELENGTH])
{
    // Cleared first, so that a failed lookup gives an empty name in the log instead of stack
    // contents. The returned pointer is the caller's own buffer.
    name[0] = 0;
    mdlModelRef_getFileName(mdlModelRef_getActive(), name, MAXFILELENGTH);
    return name;
}
}  // namespace

// A plain flag, not a counter: two blocks are lifted by one unblock, and watermark_updateAll lifts
// it as well when it finishes.
void watermark_blockWatermarkUpdateAll() { state().updateAllQueued = true; }
void watermark_unblockWatermarkUpdateAll() { state().updateAllQueued = false; }
bool watermark_checkWatermarkUpdateAllBlocked() { return state().updateAllQueued; }

void watermark_updateAllViews()
{
    for (int view = 0; view < MAX_VIEWS; ++view)
        mdlView_updateSingle(view);
}

// Takes one of two paths: a bare search for valid watermarks, or the full check for file
// modifications. Either way the active count is read afterwards, the update-all flag is cleared
// and the host command is queued if it is wanted.
int watermark_updateAll()
{
    generalLog_begin(u"Watermark update", 2);
    TChar file[MAXFILELENGTH];
    activeFileName(file);
    // While a certification runs, or with instant invalidation switched off, the update just
    // searches and does not start the modification check.
    if (certify_isInProgress() || !gSettings.config.bWatermarksInstantInvalidate) {
        generalLog_write(true, 2, u"*** Finding valid watermark in '%s'...", file);
        watermarkRead_findValidWatermarks(mdlModelRef_getActive(), true);
        generalLog_write(true, 2, u"*** ...Found %d valid watermarks in '%s'", watermarkRead_activeCount(), file);
    } else {
        generalLog_write(true, 2, u"*** Starting Check file modified for '%s'...", file);
        certify_checkFileModified();
        generalLog_write(true, 2, u"*** ...Check file modified complete for '%s'", file);
    }
    watermark_unblockWatermarkUpdateAll();
    // The command goes through the queue, so it runs after this function has returned. Without an
    // active watermark, a tcb or the control bit nothing is queued.
    if (watermarkRead_activeCount() > 0 && tcb && (tcb->controlFlags & TCB_CONTROL_WATERMARK_REDRAW))
        mdlDialog_cmdNumberQueue(false, CMD_HOST_AFTER_WATERMARK_UPDATE, nullptr, CMDQUEUE_ALL_TASKS);
    generalLog_end(u"Watermark update", 2);
    return 0;
}

int cmd_trelvamond_watermark_unblockinvalidation(const TChar*)
{
    watermark_blockUpdatesFromHooks(0);
    return 0;
}

void watermark_blockUpdatesFromHooks(int block)
{
    // Without a registered blocker the request is dropped silently; it is not remembered for a
    // blocker registered later.
    if (state().hookBlocker)
        state().hookBlocker(block);
}

void watermark_setHookBlocker(void (*setBlock)(int block)) { state().hookBlocker = setBlock; }

int cmd_trelvamond_watermark_updateall(const TChar*) { return watermark_updateAll(); }

int cmd_trelvamond_tools_findvalidwatermarks(const TChar*)
{
    // Searches directly, whatever the instant-invalidation setting says, and so skips the
    // modification check that watermark_updateAll may run.
    watermarkRead_findValidWatermarks(mdlModelRef_getActive(), true);
    return 0;
}

// ---- writing watermark cells ---------------------------------------------------------

namespace {
using LinkageBlock = std::vector<byte>;

// Sets the in-progress flag for one write unless it was set already.
struct InProgress
{
    // Evaluated before the constructor body sets the flag, so it records the state found on entry.
    // When watermark_placeWaterMark calls watermark_writeLinkages, the inner guard gets false here
    // and its destructor leaves the flag set for the outer one.
    bool setHere = !certify_isInProgress();
    InProgress()
    {
        if (setHere)
            certify_setInProgress();
    }
    ~InProgress()
    {
        if (setHere)
            certify_clearInProgress();
    }
};

// Takes over a builder's result: the bytes are copied into the list and the block is freed on
// success and failure alike, so callers must not use it afterwards.
bool keep(std::vector<LinkageBlock>& out, int status, byte* block, UInt32 length)
{
    bool ok = status == TLLIB_SUCCESS && block;
    if (ok)
        out.emplace_back(block, block + length);
    dlmSystem_mdlFree(block);
    return ok;
}

// The record's linkages in stored order, without the cell hash.
bool buildRecordLinkages(const WatermarkInfo* info, std::vector<LinkageBlock>& out)
{
    using Builder = int (*)(byte**, UInt32*, const WatermarkInfo*);
    // Adapts the one builder that takes the version text instead of the record to the common
    // signature. It captures nothing, which is what lets it convert to a plain function pointer.
    auto dictVersion = [](byte** block, UInt32* length, const WatermarkInfo* record) {
        return watermarkUserData_buildDictVersion(block, length, record->dictionaryVersions);
    };
    const Builder builders[] = {watermarkUserData_build,
                                dictVersion,
                                watermarkUserData_buildEncryption,
                                watermarkUserData_buildExtra,
                                watermarkUserData_buildExclusionLevels,
                                watermarkUserData_buildIgnoredLevels,
                                watermarkUserData_buildIgnoredRefFiles,
                                watermarkUserData_buildClearModifyAttribs};
    // Stops at the first builder that fails. Blocks gathered up to then stay in the list, so the
    // caller has to look at the result before writing them.
    for (Builder build : builders) {
        byte* block = nullptr;
        UInt32 length = 0;
        int status = build(&block, &length, info);
        if (!keep(out, status, block, length))
            return false;
    }
    return true;
}
}  // namespace

// Replaces the watermark linkages of the cell at the file position with those built from the
// record. The file is touched by the single rewrite near the end, so a failed build or append
// leaves the stored element as it was; on success the position is the one the rewrite returned.
int watermark_writeLinkages(UInt32* filePos, WatermarkInfo* info, bool lock)
{
    if (!filePos || !info)
        return TLLIB_ERROR;
    InProgress inProgress;
    DgnModelRef* model = mdlModelRef_getActive();
    MSElementDescr* cell = nullptr;
    if (mdlElmdscr_read(&cell, *filePos, model, 0, nullptr) == 0 || !cell)
        return TLLIB_ERROR;
    // Old linkages go first and the lock is cleared, so the hash below is taken from a cell
    // without its previous record and does not depend on the lock state asked for.
    watermarkUserData_removeAll(cell);
    bool locked = false;
    mdlElement_setProperties(&cell->el, nullptr, nullptr, nullptr, &locked, nullptr, nullptr);

    std::vector<LinkageBlock> blocks;
    bool ok = buildRecordLinkages(info, blocks);
    TLLIB_CHECKSUMOPTIONS options{};
    watermarkInfo_hashChecksumOptions(&options, info);
    byte* hash = nullptr;
    UInt32 hashLength = 0;
    int hashStatus =
        ok ? watermarkUserData_buildWMElmDHash(&hash, &hashLength, cell, model, WATERMARK_HASH_KIND_CRC32, &options)
           : TLLIB_ERROR;
    // The hash goes in last, after the record's own blocks, which keeps the stored order fixed.
    keep(blocks, hashStatus, hash, hashLength);
    // The descriptor holds its element at its own size: the linkages go onto
    // a whole-size copy that then replaces it.
    std::unique_ptr<MSElement> header(new MSElement{});
    // The element size counts 16-bit words, hence the factor 2: a size of 100 copies 200 bytes.
    // The rest of the zeroed full-size element is the room the appended linkages need.
    std::memcpy(header.get(), &cell->el, static_cast<size_t>(cell->el.ehdr.elementSize) * 2);
    // Once one append fails, the short-circuit skips the remaining blocks and the replacement and
    // rewrite after them.
    for (const LinkageBlock& b : blocks)
        ok = ok && mdlLinkage_appendRaw(header.get(), reinterpret_cast<const LinkageHeader*>(b.data())) == SUCCESS;
    // The requested lock is set on the copy after hashing and just before the write.
    locked = lock;
    mdlElement_setProperties(header.get(), nullptr, nullptr, nullptr, &locked, nullptr, nullptr);
    ok = ok && mdlElmdscr_replaceElement(&cell, header.get()) == SUCCESS;
    UInt32 position = ok ? mdlElmdscr_rewrite(cell, nullptr, *filePos) : 0;
    mdlElmdscr_freeAll(&cell);
    if (!position)
        return TLLIB_ERROR;
    *filePos = position;
    return TLLIB_SUCCESS;
}

int watermark_placeWaterMark(TChar* fullPath, const TChar* library, const TChar* cellName, const TChar* markerName,
                             const DPoint3d* origin, const DPoint3d* scale, WatermarkInfo* info, bool trueScale,
                             const RotMatrix* rotation, UInt32* filePos)
{
    if (!library || !cellName || !markerName || !origin || !scale || !info)
        return TLLIB_ERROR;
    InProgress inProgress;
    // A transient watermark stores its marker cell in the file; the visible cell is drawn
    // separately by watermark_createTransientElmDescr.
    const TChar* name = watermark_isTransient(info) ? markerName : cellName;
    TChar path[MAXFILELENGTH] = {};
    if (tlCell_attachLibrary(fullPath ? fullPath : path, library, nullptr, false, false) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    MSElementDescr* cell = nullptr;
    if (tlCell_getElmDscr(&cell, name, origin, scale, rotation, 0, 0, false, trueScale) != TLLIB_SUCCESS || !cell)
        return TLLIB_ERROR;
    UInt32 position = mdlElmdscr_add(cell);
    mdlElmdscr_freeAll(&cell);
    if (position)
        watermarkWrite_replaceTextInCell(info, &position);
    if (!position || watermark_writeLinkages(&position, info) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    if (filePos)
        *filePos = position;
    return TLLIB_SUCCESS;
}

// ---- placeholder texts ---------------------------------------------------------------

namespace {

std::u16string configText(const TChar* name, int size = 1024)
{
    // One zeroed character beyond the size passed on keeps the text terminated even when the value
    // fills the whole length.
    std::vector<TChar> buffer(static_cast<size_t>(size) + 1, 0);
    if (tlConfig_getString(name, buffer.data(), size) != TLLIB_SUCCESS)
        return std::u16string();
    return buffer.data();
}

bool equalsPlaceholder(const TChar* text, const TChar* variable)
{
    std::u16string placeholder = configText(variable);
    // An unset or empty variable matches nothing; otherwise an empty text element would count as a
    // placeholder.
    return !placeholder.empty() && tlStringMatch_cmpNoCase(text, placeholder.c_str()) == 0;
}

// The user-defined string: at most 255 characters, surrounding double
// quotes removed.
std::u16string userDefinedString()
{
    std::u16string text = configText(u"_TRELVAMOND_REPLACETEXT_USERDEFINED_STRING", 255);
    // The length test keeps a single quote character from being taken as both the opening and the
    // closing one. A value of "Rev B" in quotes gives Rev B, and a pair of quotes alone gives an
    // empty string.
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
        text = text.substr(1, text.size() - 2);
    return text;
}

// The replacement of a placeholder text, empty when the text is none (or a
// date format gave nothing).
std::u16string replacementFor(const TChar* text, const WatermarkInfo* info)
{
    // The placeholders are tried in a fixed order and the first match decides, so two variables
    // set to the same text both resolve to the earlier one.
    if (equalsPlaceholder(text, u"_TRELVAMOND_REPLACETEXT_DATE_STRING")) {
        std::u16string format = configText(u"_TRELVAMOND_REPLACETEXT_DATE_FORMAT");
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        TChar date[1025] = {};
        // A missing format, a failed or empty conversion are logged alike, and the empty result
        // makes the caller keep the placeholder text.
        if (format.empty() || tlTChar_strftime(date, 1024, format.c_str(), &local) == 0 || !date[0]) {
            errorMsg_logMessage(u"ERROR: Unsupported date format.", MSGBOX_ERROR, MSGBOX_ICON_Critical, 1);
            return std::u16string();
        }
        return date;
    }
    if (equalsPlaceholder(text, u"_TRELVAMOND_REPLACETEXT_APP_VERSION_STRING"))
        return WATERMARK_PROGRAM_VERSION;
    if (equalsPlaceholder(text, u"_TRELVAMOND_REPLACETEXT_DICTVERSION_STRING")) {
        std::u16string user = userDefinedString();
        // A user-defined string takes precedence over the record's dictionary versions; with
        // neither, the result is empty and the text stays.
        return user.empty() && info ? std::u16string(info->dictionaryVersions) : user;
    }
    return std::u16string();
}

// The line spacing of a multi-line replacement: the configured number (1
// when 0 or no number) times the text height, or times the model's units
// per master unit.
double lineSpacing(double textHeight, DgnModelRef* model)
{
    std::u16string text = configText(u"_TRELVAMOND_REPLACETEXT_LINESPACING");
    // Text that does not start with a number converts to 0 and then becomes 1, just like an empty
    // value.
    double spacing = text.empty() ? 0.0 : std::strtod(tlConv_toNarrow(text).c_str(), nullptr);
    if (spacing == 0.0)
        spacing = 1.0;
    bool scaled = false;
    if (tlConfig_exists(u"_TRELVAMOND_REPLACETEXT_LINESPACING_SCALED"))
        tlConfig_getBoolean(u"_TRELVAMOND_REPLACETEXT_LINESPACING_SCALED", &scaled);
    // With a spacing of 1.5, a text height of 200 gives 300 when scaled; unscaled, at 1000 units
    // per master unit, it gives 1500.
    return spacing * (scaled ? textHeight : mdlModelRef_getUorPerMaster(model));
}
}  // namespace

// Rebuilds a text element with new wording at the old origin, rotation, size and parameters, as
// one text element or, for several lines, a text node. The new descriptor takes the old one's
// place only after it was created, so a failure leaves the component unchanged.
int watermarkWrite_replaceText(MSElementDescr** component, const TChar* text)
{
    if (!component || !*component || !text)
        return TLLIB_ERROR;
    DgnModelRef* model = mdlModelRef_getActive();
    // This refers into the component's descriptor and serves as the template for the new element,
    // so the component must not be freed before the creation calls are done.
    const MSElement& old = (*component)->el;
    DPoint3d origin{};
    RotMatrix rotation{};
    TextSizeParam size{};
    TextParamWide params{};
    if (mdlText_extract(nullptr, 0, &origin, &rotation, &size, &params, nullptr, &old) != SUCCESS)
        return TLLIB_ERROR;
    std::vector<std::u16string> lines;
    std::u16string rest = text;
    // Cuts at each line feed and keeps empty lines: "A\nB" gives A and B, and "A\n" gives A and an
    // empty line, which already makes it a text node.
    for (size_t at; (at = rest.find(u'\n')) != std::u16string::npos; rest = rest.substr(at + 1))
        lines.push_back(rest.substr(0, at));
    lines.push_back(rest);
    MSElementDescr* replaced = nullptr;
    if (lines.size() == 1) {
        MSElement element{};
        if (mdlText_create(&element, &old, text, &origin, &rotation, &size, &params, nullptr, model) != SUCCESS ||
            mdlElmdscr_new(&replaced, nullptr, &element) != SUCCESS)
            return TLLIB_ERROR;
    } else {
        params.lineSpacing = lineSpacing(size.size.height, model);
        StringList* strings = mdlStringList_create(0, 0);
        for (const std::u16string& line : lines) {
            int index = 0;
            // Index -1 appends, and the call hands back the new member's index for setting its
            // text.
            mdlStringList_insertMember(&index, strings, -1, 1);
            mdlStringList_setMember(strings, index, line.c_str(), nullptr);
        }
        StatusInt status =
            mdlTextNode_createWithStrings(&replaced, &old, strings, &origin, &rotation, &size, &params, nullptr, model);
        // The list is needed only for the creation call and is destroyed before the status is
        // tested, so the error path does not leak it.
        mdlStringList_destroy(strings);
        if (status != SUCCESS || !replaced)
            return TLLIB_ERROR;
    }
    mdlElmdscr_freeAll(component);
    *component = replaced;
    return TLLIB_SUCCESS;
}

// Builds a second cell from the header and copies of the direct components, swapping in new texts
// for placeholders, and then puts it in place of the caller's. Without a placeholder the caller's
// cell stays and the answer is an error, so an error does not by itself mean that something broke.
int watermarkWrite_replaceTextElmDSP(MSElementDescr** cell, const WatermarkInfo* info, std::vector<int>* replaced)
{
    if (!cell || !*cell)
        return TLLIB_ERROR;
    int result = TLLIB_ERROR;
    bool any = false;
    MSElementDescr* rebuilt = nullptr;
    if (mdlElmdscr_new(&rebuilt, nullptr, &(*cell)->el) != SUCCESS || !rebuilt)
        return TLLIB_ERROR;
    int index = 0;
    // The index counts components of every type in the source cell, not just texts, so the numbers
    // given back in the list are positions in the component chain.
    for (MSElementDescr* c = (*cell)->h.firstComponent; c; c = c->h.next, ++index) {
        MSElementDescr* copy = nullptr;
        if (mdlElmdscr_duplicate(&copy, c) != SUCCESS || !copy)
            continue;
        if (mdlElement_getType(&c->el) == ELMTYPE_Text) {
            TChar text[1024] = {};
            mdlText_extractString(text, 1023, &c->el, mdlModelRef_getActive());
            std::u16string replacement = replacementFor(text, info);
            if (!replacement.empty()) {
                any = true;
                if (replaced)
                    replaced->push_back(index);
                result = watermarkWrite_replaceText(&copy, replacement.c_str());
            }
        }
        // From here the copy belongs to the rebuilt cell and is freed together with it.
        mdlElmdscr_appendDscr(rebuilt, copy);
    }
    if (!any) {
        mdlElmdscr_freeAll(&rebuilt);
        return TLLIB_ERROR;
    }
    // Replaced texts can differ in extent, so the header's range and component data are brought in
    // line before the cell is handed back.
    mdlElmdscr_validate(rebuilt, mdlModelRef_getActive());
    mdlElmdscr_freeAll(cell);
    *cell = rebuilt;
    return result;
}

int watermarkWrite_replaceTextInCell(const WatermarkInfo* info, UInt32* filePos)
{
    if (!filePos)
        return TLLIB_ERROR;
    MSElementDescr* cell = nullptr;
    if (mdlElmdscr_read(&cell, *filePos, mdlModelRef_getActive(), 0, nullptr) == 0 || !cell) {
        mdlElmdscr_freeAll(&cell);
        return TLLIB_ERROR;
    }
    int result = watermarkWrite_replaceTextElmDSP(&cell, info, nullptr);
    if (result == TLLIB_SUCCESS) {
        // The element is rewritten only when a text was replaced; a rewrite may return another
        // position, which the caller needs for every later access.
        UInt32 position = mdlElmdscr_rewrite(cell, nullptr, *filePos);
        if (position)
            *filePos = position;
        else
            result = TLLIB_ERROR;
    }
    mdlElmdscr_freeAll(&cell);
    return result;
}

// ---- invalidating --------------------------------------------------------------------

namespace {
// The cross symbology of the configuration.
struct Cross
{
    LevelId level = 0;
    UInt32 colour = 0;
    UInt32 weight = 0;
    std::u16string levelName;
};

// Reads the cross settings and looks the level name up in the given model. The name is kept beside
// the id for the question in offerCrossLevel, which treats level 0 as no level.
Cross crossSymbology(DgnModelRef* model)
{
    Cross c;
    const auto& s = gSettings.config.watermarkCross;
    c.levelName = tlConv_fromNarrow(s.levelName);
    mdlLevel_getIdFromName(&c.level, model, c.levelName.c_str());
    c.colour = s.colour;
    c.weight = s.weight;
    return c;
}

// The cell's own frame: its origin and rotation. The cross is drawn over
// the cell's range in that frame (the cell turned back by its rotation) and
// turned with the cell.
struct CellFrame
{
    DPoint3d origin{};
    RotMatrix rotation{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    DRange3dRec range{};  // in the cell's own frame

    // A point of the cell's frame in the model.
    DPoint3d turned(const DPoint3d& p) const
    {
        // Rotates about the cell's origin, not the model's. With origin (10, 0, 0) and a quarter
        // turn counterclockwise, the point (12, 0, 0) has the offset (2, 0, 0), which turns to (0,
        // 2, 0) and lands at (10, 2, 0).
        const double d[3] = {p.x - origin.x, p.y - origin.y, p.z - origin.z};
        double out[3];
        for (int i = 0; i < 3; ++i)
            out[i] = rotation.form3d[i][0] * d[0] + rotation.form3d[i][1] * d[1] + rotation.form3d[i][2] * d[2];
        return {origin.x + out[0], origin.y + out[1], origin.z + out[2]};
    }
};

// Finds the cell's extent without its rotation. The stored range is parallel to the model's axes,
// so a unit square turned by 45 degrees would give a box about 1.41 wide and the cross would
// overshoot it.
bool frameOf(MSElementDescr* cell, CellFrame& frame)
{
    if (mdlCell_extract(&frame.origin, nullptr, &frame.rotation.form3d[0][0], nullptr, nullptr, 0, &cell->el) !=
        SUCCESS)
        return false;
    // The range of a copy turned back about the origin (the transposed
    // rotation).
    MSElementDescr* unturned = nullptr;
    if (mdlElmdscr_duplicate(&unturned, cell) != SUCCESS || !unturned)
        return false;
    Transform back{};
    const DPoint3d& o = frame.origin;
    for (int i = 0; i < 3; ++i) {
        // Swapping the indices transposes the matrix, which for a rotation is its inverse.
        for (int j = 0; j < 3; ++j)
            back.form3d[i][j] = frame.rotation.form3d[j][i];
        // The translation is the origin minus the turned-back origin, which keeps the origin
        // fixed. For origin (10, 0, 0) and a quarter turn, the turned-back origin is (0, -10, 0),
        // the translation (10, 10, 0), and their sum is the origin again.
        back.form3d[i][3] = (i == 0   ? o.x
                             : i == 1 ? o.y
                                      : o.z) -
                            (back.form3d[i][0] * o.x + back.form3d[i][1] * o.y + back.form3d[i][2] * o.z);
    }
    bool ok = mdlElmdscr_transform(&unturned, &back) == SUCCESS && unturned;
    if (ok)
        frame.range = unturned->el.hdr.dhdr.range;
    mdlElmdscr_freeAll(&unturned);
    return ok;
}

// Appends the cross lines over the cell's range to the cell: one line, or
// two for conformance errors. The last line is handed back as the template
// of the optional text.
bool addCross(MSElementDescr* cell, const CellFrame& frame, const Cross& cross, int validity, MSElement& last)
{
    const DRange3dRec& r = frame.range;
    // The corners are in the cell's own frame. The first diagonal runs from lower left to upper
    // right, the second from upper left to lower right, and both climb from the low to the high z.
    const DPoint3d diagonals[2][2] = {{{r.lowX, r.lowY, r.lowZ}, {r.highX, r.highY, r.highZ}},
                                      {{r.lowX, r.highY, r.lowZ}, {r.highX, r.lowY, r.highZ}}};
    int lines = validity == WATERMARK_INVALID_ERRORS ? 2 : 1;
    for (int i = 0; i < lines; ++i) {
        const DPoint3d ends[2] = {frame.turned(diagonals[i][0]), frame.turned(diagonals[i][1])};
        MSElement line{};
        if (mdlLine_create(&line, nullptr, ends) != SUCCESS)
            return false;
        LevelId level = cross.level;
        // Null arguments leave the other properties as they are; just the level is set here.
        mdlElement_setProperties(&line, &level, nullptr, nullptr, nullptr, nullptr, nullptr);
        Int32 style = 0;
        mdlElement_setSymbology(&line, &cross.colour, &cross.weight, &style);
        if (mdlElmdscr_appendElement(cell, &line) != SUCCESS)
            return false;
        last = line;
    }
    return true;
}

// The optional text under the cross: the cross symbology's text size (master
// units) at the given scale and, with drawing scale in use, the drawing scale;
// placed at the origin's x and z, one text height below the top of the
// cell's range in its own frame, in the cross font, on the last cross line's
// level and symbology, turned with the cell.
bool addCrossText(MSElementDescr* cell, const CellFrame& frame, const MSElement& lastLine, const DPoint3d& origin,
                  double scale, const TChar* text, DgnModelRef* model)
{
    const auto& s = gSettings.config.watermarkCross;
    // Converts master units to model units. A height of 2 at scale 1.5 with 1000 units per master
    // unit gives 3000, and an active scale of 50 makes that 150000.
    double size = s.textHeight * scale * mdlModelRef_getUorPerMaster(model);
    if (gSettings.UseScale)
        size *= gSettings.ActiveScale;
    std::u16string fontName = tlConv_fromNarrow(s.fontName);
    int font = 0;
    // A font name that cannot be resolved falls back to font 0, so a missing font does not stop
    // the rejection.
    if (!fontName.empty() &&
        tlText_getFontNumFromNameAndModel(&font, fontName.c_str(), s.fontType, model, false, false) != TLLIB_SUCCESS)
        font = 0;
    TextSizeParam textSize{};
    textSize.mode = 1;
    textSize.size.width = textSize.size.height = size;
    textSize.aspectRatio = 1.0;
    TextParamWide params{};
    double spacing = 0, slant = 0;
    ActiveParams::GetValue(spacing, ACTIVEPARAM_LINESPACING);
    ActiveParams::GetValue(slant, ACTIVEPARAM_TEXTSLANT);
    params.lineSpacing = spacing;
    params.slant = slant;
    params.font = static_cast<UInt32>(font);
    params.just = CROSS_TEXT_JUSTIFICATION;
    // The position is worked out in the cell's own frame and then turned into the model. With a
    // top edge at 10000 and a size of 3000, the text sits at y 7000 before turning.
    DPoint3d at = frame.turned({origin.x, frame.range.highY - size, origin.z});
    MSElement element{};
    if (mdlText_create(&element, &lastLine, text, &at, &frame.rotation, &textSize, &params, nullptr, model) != SUCCESS)
        return false;
    return mdlElmdscr_appendElement(cell, &element) == SUCCESS;
}

void offerCrossLevel(DgnModelRef* model, const Cross& cross)
{
    // The question needs a user and a view, so batch and non-graphical sessions skip it, as does a
    // cross level with id 0.
    if (!gSettings.bGraphicsMode || gSettings.iNonGraphical || !tcb || !cross.level)
        return;
    int view = tcb->currentView;
    if (mdlView_getLevelDisplay(model, view, cross.level, 1))
        return;
    int answer = errorMsg_logMessageV(MSGBOX_YESNO, MSGBOX_ICON_Question, 1,
                                      u"The watermark cross level:\n '%s'\nis not currently displayed in the active "
                                      u"view. Do you wish to turn this level ON?",
                                      cross.levelName.c_str());
    if (answer == ACTIONBUTTON_YES)
        mdlView_setLevelDisplay(model, view, cross.level, true);
}
}  // namespace

int watermark_rejectWaterMark(UInt32* filePos, int validity)
{
    return watermark_rejectWaterMark(filePos, nullptr, nullptr, nullptr, validity);
}

// Crosses out the watermark at the position and stores its new validity. The cross is added to a
// copy while the original descriptor stays untouched, ready to be written back if the record
// cannot be stored. The text is drawn only when text, origin and scale are all given.
int watermark_rejectWaterMark(UInt32* filePos, const DPoint3d* textOrigin, const double* scale, const TChar* text,
                              int validity)
{
    if (!filePos)
        return TLLIB_ERROR;
    DgnModelRef* model = mdlModelRef_getActive();
    Cross cross = crossSymbology(model);
    int result = TLLIB_SUCCESS;
    {
        InProgress inProgress;
        MSElementDescr* original = nullptr;
        if (mdlElmdscr_read(&original, *filePos, model, 0, nullptr) == 0 || !original)
            return TLLIB_ERROR;
        WatermarkInfo info{};
        // An element without a readable record is not a watermark to invalidate; it is left alone
        // and counts as success.
        if (watermarkUserData_readLinkages(*filePos, &info, nullptr, nullptr, model, nullptr) != TLLIB_SUCCESS) {
            watermarkUserData_free(&info);
            mdlElmdscr_freeAll(&original);
            return TLLIB_SUCCESS;
        }
        info.validity = static_cast<UInt16>(validity);

        MSElementDescr* copy = nullptr;
        MSElement lastLine{};
        CellFrame frame;
        bool ok = frameOf(original, frame) && mdlElmdscr_duplicate(&copy, original) == SUCCESS && copy &&
                  addCross(copy, frame, cross, validity, lastLine);
        if (ok && text && *text && scale && textOrigin)
            ok = addCrossText(copy, frame, lastLine, *textOrigin, *scale, text, model);
        UInt32 position = 0;
        if (ok) {
            // The crossed cell is first written without its record, since watermark_writeLinkages
            // reads the cell back from the file. The hash it then stores covers the cross and the
            // text too.
            watermarkUserData_removeAll(copy);
            info.statusTime = static_cast<UInt32>(std::time(nullptr));
            watermarkUserData_holdDigest(&info);
            position = mdlElmdscr_rewrite(copy, nullptr, *filePos);
        }
        if (position && watermark_writeLinkages(&position, &info, false) == TLLIB_SUCCESS) {
            *filePos = position;
        } else {
            // Never leave an invalidated watermark as a plain cell.
            if (position)
                mdlElmdscr_rewrite(original, nullptr, position);
            result = TLLIB_ERROR;
        }
        mdlElmdscr_freeAll(&copy);
        mdlElmdscr_freeAll(&original);
        watermarkUserData_free(&info);
    }
    offerCrossLevel(model, cross);
    return result;
}

// ---- the transient display of transient watermarks -----------------------------------

int watermark_createTransientElmDescr(TransDescrP* transient, const WatermarkInfo* info, const MSElementDescr* cell,
                                      const TChar* library, const TChar* cellName)
{
    if (!transient || !info || !cell || !library || !cellName)
        return TLLIB_ERROR;
    // The library name may contain configuration variables, which are expanded before the library
    // is attached.
    TChar expanded[512] = {};
    tlConfig_expandN(expanded, library, 512);
    tlCell_attachLibrary(nullptr, expanded, nullptr, false, false);
    DPoint3d origin{}, scale{1, 1, 1};
    RotMatrix rotation{};
    // The stored cell supplies origin, scale and rotation, so the displayed cell appears exactly
    // where the marker stands.
    if (mdlCell_extract(&origin, nullptr, &rotation.form3d[0][0], &scale, nullptr, 0, &cell->el) != SUCCESS)
        return TLLIB_ERROR;
    MSElementDescr* placed = nullptr;
    if (tlCell_getElmDscr(&placed, cellName, &origin, &scale, &rotation, 0, 0, false,
                          (info->kind & WMKIND_TRUE_SCALE) != 0) != TLLIB_SUCCESS ||
        !placed)
        return TLLIB_ERROR;
    // Passing the present descriptor adds to an existing display, and a null one starts a new
    // display. The caller's pointer is replaced only on success, so a failure keeps what was
    // there.
    TransDescrP shown = mdlTransient_addElemDescr(*transient, placed, 255);
    // The transient does not depend on this descriptor, so it is freed whether or not the add
    // succeeded.
    mdlElmdscr_freeAll(&placed);
    if (!shown)
        return TLLIB_ERROR;
    *transient = shown;
    return TLLIB_SUCCESS;
}

void watermark_destroyTransientElmDescr(TransDescrP* transient)
{
    if (!transient || !*transient)
        return;
    // Erasing needs the descriptor, so it comes before the free. The pointer is then nulled, which
    // makes a second call do nothing.
    tlTransient_eraseDisplay(*transient, true);
    mdlTransient_free(transient);
    *transient = nullptr;
}
