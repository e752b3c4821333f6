// watermarkDialog: the watermark dialog, its texts and the watermark
// key-ins (see the header).
#include "watermarkDialog.h"

#include <cstring>
#include <ctime>
#include <vector>

#include "certify.h"
#include "certifyWalk.h"
#include "commandNumbers.h"
#include "conformDialog.h"
#include "dlmSystem.h"
#include "errorMsg.h"
#include "generalLog.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFileDialog.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msOutput.h"
#include "msWindow.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlListModel.h"
#include "tlStringTruncate.h"
#include "tlTChar.h"
#include "tlTime.h"
#include "toolsLocate.h"
#include "watermark.h"
#include "watermarkInfo.h"
#include "watermarkRead.h"
#include "watermarkUserData.h"

namespace {
using Text = std::u16string;
// Shows what a watermark says about itself and runs the watermark key-ins. A file position goes
// through watermark_readAtFilePos, which decodes the cell's linkages; watermarkInfo_copyToDialog
// turns the result into texts in one shared record, and showRecord puts them into the dialog. The
// flags list and the change report read the cell again at the position kept in that record, so
// they need the dialog open on a cell. Find first and find next keep their search position there
// too. The removing key-ins work on the active model and raise the in-progress flag around their
// writes.
constexpr UInt32 TOOLBOX_INTERESTS = 0x20000;
constexpr int FLAG_ICON_ON = 39210;
constexpr int FLAG_ICON_OFF = 39209;

struct State
{
    WatermarkDialogRecord record;
    void (*menuUpdater)() = nullptr;  // watermarkDialog_setMenuUpdater
};
State& state()
{
    static State s;
    return s;
}

void updateMenu()
{
    // The updater is null until one is registered, and the toolbox can change before that.
    if (state().menuUpdater)
        state().menuUpdater();
}

Text timeText(UInt32 seconds)
{
    TChar* text = tlTime_getTimeAsString(static_cast<Int64>(seconds));
    Text out = text ? text : u"";  // the library's own buffer
    // Trailing line ends are cut so that the time can stand inside a sentence or a one-line label.
    while (!out.empty() && (out.back() == u'\n' || out.back() == u'\r'))
        out.pop_back();
    return out;
}

// Goes from the most exact evidence to the least: the stored version text, then the version bits
// from newest to oldest, then the version number divided by 100, so that 500 reads "v5.0 or
// higher". The result points into scratch, so it is good only while the caller keeps scratch alive
// and unchanged.
const TChar* programPhrase(const WatermarkInfo* w, Text& scratch)
{
    const TChar* higher = u"or higher";
    if (w->programVersion[0]) {
        scratch = certifyWalk_format(u"Trelvamond v%s", w->programVersion);
        return scratch.c_str();
    }
    if (!(w->kind & WMKIND_V40100)) {
        scratch = u"Orvalith Server v4 or lower";
        return scratch.c_str();
    }
    // The order decides: a record with both the V60410 and the V60403 bit must read as 6.04.10, so
    // the newer bit is asked first.
    if (w->kind & WMKIND_V60410)
        scratch = u"Trelvamond v6.04.10";
    else if (w->kind & WMKIND_V60403)
        scratch = certifyWalk_format(u"Trelvamond v6.04.03 %s", higher);
    else if (w->kind & WMKIND_NO_MARKER_CHECK)
        scratch = certifyWalk_format(u"Trelvamond v6.04.02 %s", higher);
    else if (w->kind & WMKIND_COUNT_ORPHAN_CELLCOMPS)
        scratch = certifyWalk_format(u"Trelvamond v6.03.06 %s", higher);
    else if (w->validity == WATERMARK_VALID && w->hashPresent)
        scratch = certifyWalk_format(u"Orvalith Server v5.00.56 %s", higher);
    else
        scratch = certifyWalk_format(u"Orvalith Server v%.1f %s", w->version / 100.0, higher);
    return scratch.c_str();
}

// The reference-model sentences of the scope text (step 1).
void referenceSentences(Text& s, const WatermarkInfo* w)
{
    // modelCount includes the master, so a count of 1 or less means that no reference was
    // certified, even with the reference switch on.
    if (!(w->kind & WMKIND_CHECK_REFERENCES) || w->modelCount <= 1) {
        s += u"This watermark certifies the integrity of the master design file only.\n";
        return;
    }
    // With the master taken off, 2 reads as one attached reference model and 5 as "4 attached
    // reference models".
    if (w->modelCount == 2)
        s += u"This watermark certifies the integrity of the master model and one attached reference model.\n";
    else
        s += certifyWalk_format(u"This watermark certifies the integrity of the master model and %d attached "
                                u"reference models.\n",
                                w->modelCount - 1);
    // A depth of -1 means no limit, so it gets no sentence.
    if (w->referenceNestingDepth != -1)
        s += certifyWalk_format(u"This watermark only certifies reference files to a nesting depth of %d.\n",
                                static_cast<int>(w->referenceNestingDepth));
    // Two independent switches: clipping governs what was checked for conformance, ignoreClipped
    // what went into the integrity check. Each of the four combinations has its own wording, so a
    // change to one switch's meaning touches two branches.
    bool clipping = (w->kind & WMKIND_REFERENCE_CLIPPING) != 0;
    bool ignoreClipped = (w->secondFlags & WMFLAG2_IGNORE_CLIPPED) != 0;
    if (clipping && ignoreClipped)
        s += u"This watermark certifies the conformance and integrity of only visible parts of the reference files "
             u"and not clipped or masked regions.\n";
    else if (clipping)
        s += u"This watermark certifies the conformance of visible parts of the reference files and not clipped or "
             u"masked regions.\nThis watermark certifies the integrity of all reference files, including clipped and "
             u"masked regions.\n";
    else if (ignoreClipped)
        s += u"This watermark certifies the conformance of all portions of reference files including clipped or "
             u"masked regions.\nThis watermark certifies the integrity of visible parts of the reference files and "
             u"not clipped or masked regions.\n";
    else
        s += u"This watermark certifies the conformance and integrity of all portions of reference files including "
             u"clipped or masked regions.\n";
    if (w->extractedModels > 0)
        s += certifyWalk_format((w->secondFlags & WMFLAG2_IGNORE_EXTRACTED_MODELS)
                                    ? u"This watermark certifies the conformance and integrity of physical 3D models "
                                      u"and not the %d extracted hidden line or rendered reference models.\n"
                                    : u"This watermark certifies the conformance and integrity of both physical 3D "
                                      u"models and %d extracted hidden line or rendered reference models.\n",
                                w->extractedModels);
    if (w->hiddenModels > 0)
        s += certifyWalk_format((w->secondFlags & WMFLAG2_IGNORE_HIDDEN_MODELS)
                                    ? u"This watermark certifies the conformance and integrity of all visible models "
                                      u"and not the %d hidden models.\n"
                                    : u"This watermark certifies the conformance and integrity of all visible models "
                                      u"including %d hidden models.\n",
                                w->hiddenModels);
}

// Defaults to true when the variable is not configured, which makes the scope text list dictionary
// versions instead of feature tables.
bool useDictVersioning()
{
    bool value = true;
    if (tlConfig_exists(u"_TRELVAMOND_USEDICTVERSIONING"))
        tlConfig_getBoolean(u"_TRELVAMOND_USEDICTVERSIONING", &value);
    return value;
}

// A null or empty list adds nothing, so the scope text has no heading without content.
void listSentence(Text& s, const TChar* title, const TChar* list)
{
    if (list && list[0])
        s += certifyWalk_format(u"\n%s:\n '%s'\n", title, list);
}

// The status word and its sentence by the validity word (step 10).
void statusSentence(Text& s, Text& status, const WatermarkInfo* w)
{
    switch (w->validity) {
    case WATERMARK_VALID: {
        // The age test comes before the tamper test, so a record of 8.00.81 or lower with
        // undecided marks reads UNDETERMINED even when its tampered flag is set.
        bool legacy = w->programVersion[0] && watermark_isVersionEqualOrLower(w, u"8.00.81");
        // The two low bits decide only when exactly one is set: 1 or 2 goes on to the tamper test,
        // while 0 or 3 leaves an old record undetermined.
        UInt32 marks = w->modelStateFlags & 0x3;
        if (legacy && (marks == 0x3 || marks == 0)) {
            status = u"UNDETERMINED";
            s += certifyWalk_format(u"\n%s\n", u"The validity of this watermark cannot be determined. Press the "
                                               u"'More Info' button.");
        } else if (w->tampered) {
            // a valid word over a digest or cell that no longer matches
            status = u"FAILED: TAMPERED WATERMARK";
            // Changed data already has its own sentence in scopeText, so this one is kept for a
            // cell mismatch alone.
            if (!w->dataChanged)
                s += u"\nThis watermark's cell does not match the cell that was certified.\n";
        } else {
            status = u"OK";
        }
        break;
    }
    case WATERMARK_INVALID_CHANGED:
        // An expiry time of 0 means none. A passed expiry is tested first and wins over both the
        // tampered and the file-changed wording.
        if (w->expiryTime && w->expiryTime < static_cast<UInt32>(std::time(nullptr))) {
            s += certifyWalk_format(u"\n%s: %s\n", u"This watermark expired on", timeText(w->expiryTime).c_str());
            status = u"WATERMARK EXPIRED";
        } else {
            s += certifyWalk_format(u"\n%s: %s\n",
                                    w->tampered ? u"This watermark was tampered with on"
                                                : u"This watermark was invalidated by design file changes on",
                                    timeText(w->statusTime).c_str());
            status = w->tampered ? u"FAILED: TAMPERED WATERMARK" : u"FILE MODIFIED";
        }
        break;
    case WATERMARK_INVALID_ERRORS:
        s += certifyWalk_format(u"This watermark was invalidated on %s because the file contains conformance errors",
                                timeText(w->statusTime).c_str());
        status = u"CONFORM FAILED";
        break;
    case WATERMARK_INVALID: status = u"INVALID"; break;
    // An unknown validity word leaves status as the caller passed it; coming from
    // watermarkRead_showDialog that is "NOT A WATERMARK".
    default: break;
    }
}

// Returns the scope text and hands the status word out through the last parameter. The sentences
// are appended in reading order, with the status sentence at the end, and the whole is cut at 1499
// characters, so with very long exclusion lists it is the end that gets lost.
Text scopeText(const WatermarkInfo* w, DgnModelRef* model, Text& status)
{
    Text s;
    referenceSentences(s, w);
    s += (w->kind & WMKIND_CHECK_METADATA)
             ? u"This watermark certifies the integrity of all visible elements and graphical settings.\n"
             : u"This watermark certifies the integrity of graphical elements and not design file settings.\n";
    s += (w->kind & WMKIND_NO_RASTER_ATTACHMENTS)
             ? u"This watermark does not certify the integrity of raster images nor raster reference files.\n"
             : u"This watermark certifies the integrity of all raster images and raster reference files.\n";
    // Both the stored scan mode and its main switch must be on; otherwise the certification was
    // not limited to a period and no sentence is due.
    if (w->oldScanMode != WATERMARK_OLDSCANMODE_NONE && w->scanSwitches[WMSCAN_ON]) {
        // The period the watermark was certified with, not the one the
        // conform settings hold now.
        SCAN_PERIOD_SETTINGS period{};
        // The period is read from a copy, which keeps the caller's const record out of the call.
        WatermarkInfo record = *w;
        watermarkInfo_getScanPeriod(&period, &record);
        period.bActiveDate1 = 1;
        TChar phrase[1024] = {};
        // One character less than the zeroed buffer is offered, so the last one stays as the
        // terminator.
        conformDialog_describeScanPeriod(phrase, 1023, period, model);
        if (phrase[0])
            s += certifyWalk_format(u"This watermark only certifies conformance of elements %s.\n", phrase);
    }
    if (!watermarkInfo_isChecksumMarkers(w))
        s += u"Marker cells belonging to other users are included in the checksum\n";
    // The featureTables field has two uses: for a digital signature it holds the reasons for
    // signing, otherwise the tables certified against. The kind bit must therefore be asked before
    // the field is printed.
    if (!(w->kind & WMKIND_DIGITAL_SIGNATURE)) {
        s += u"\n";
        s += u"This watermark was certified against the following dictionaries:\n";
        s += useDictVersioning() ? w->dictionaryVersions : w->featureTables;
        s += u"\n";
    } else if (w->featureTables[0]) {
        s += u"This Digital Signature was placed for the following reason(s):\n";
        s += w->featureTables;
    }
    listSentence(s, u"The following cells were excluded from the certification process", w->excludedCells);
    listSentence(s, u"The following levels were excluded from the certification process", w->exclusionLevels);
    listSentence(s, u"The following levels were ignored completely", w->ignoredLevels);
    listSentence(s, u"The following reference files were excluded from the certification process", w->ignoredRefFiles);
    const VersionNumber& v = w->hostVersion;
    // The host is named when a product name comes with a release, or when major or minor is set
    // even without a name. A record with none of these gets the "or earlier" sentence only if it
    // carries a program version of 8.00.81 or lower; a record without a program version gets
    // neither.
    if ((w->hostProductName[0] && v.release) || v.major || v.minor)
        s += certifyWalk_format(u"\n%s %s v%d.%d.%d.%d\n", u"This watermark was placed with", w->hostProductName,
                                v.release, v.major, v.minor, v.subMinor);
    else if (w->programVersion[0] && watermark_isVersionEqualOrLower(w, u"8.00.81"))
        s += certifyWalk_format(u"\n%s %s\n", u"This watermark was placed with", u"MicroStation V8i or earlier.");
    if (w->dataChanged)
        s += certifyWalk_format(u"\n%s\n", u"Watermark may have been tampered with. The internal data has changed "
                                           u"since it was originally certified.");
    statusSentence(s, status, w);
    // Must follow statusSentence, which sets the word anew and would wipe out the suffix. The
    // limit is 31 characters: "OK (UNVERIFIED)" has 15 and fits, while the tampered wording with
    // the suffix would have 39 and is shortened.
    if (model && model != mdlModelRef_getActive())
        status = tlConv_cutAt(status + certifyWalk_format(u" (%s)", u"UNVERIFIED"), 31);
    return tlConv_cutAt(s, 1499);
}

// Puts the record into dialog 40.
void showRecord(MSDialog* dialog)
{
    const WatermarkDialogRecord& r = state().record;
    tlDialog_itemSetLabel(dialog, DITEM_Label, WATERMARKDIALOG_STATUS, r.status.c_str());
    tlDialog_itemSetLabel(dialog, DITEM_Label, WATERMARKDIALOG_STAMP, r.stamp.c_str());
    tlDialog_itemSetLabel(dialog, DITEM_Label, WATERMARKDIALOG_USER, r.user.c_str());
    tlDialog_itemSetLabel(dialog, DITEM_Label, WATERMARKDIALOG_CERTIFIED, r.certified.c_str());
    tlDialog_itemSetLabel(dialog, DITEM_Label, WATERMARKDIALOG_TABLES, r.featureTables.c_str());
    tlDialog_itemSetLabel(dialog, DITEM_Label, WATERMARKDIALOG_MODEL, r.modelText.c_str());
    tlDialog_itemSetLabel(dialog, DITEM_Label, WATERMARKDIALOG_EXPIRES, r.expires.c_str());
    tlDialog_setMLText(dialog, WATERMARKDIALOG_SCOPE, r.scope.c_str());
    mdlDialog_itemsSynch(dialog);
}
}  // namespace

const WatermarkDialogRecord& watermarkDialog_record() { return state().record; }

// The transient and signature bits count only together with the V40100 bit, so an older record
// reads as a plain "Certification Stamp". With all three bits and the version text 8.00.81 the
// result is "Transient Digital Signature from Trelvamond v8.00.81". Null gives an empty text.
Text watermarkDialog_stampText(const WatermarkInfo* w)
{
    if (!w)
        return Text();
    Text text;
    if ((w->kind & WMKIND_V40100) && (w->kind & WMKIND_TRANSIENT))
        text += u"Transient ";
    text += ((w->kind & WMKIND_V40100) && (w->kind & WMKIND_DIGITAL_SIGNATURE)) ? u"Digital Signature"
                                                                                : u"Certification Stamp";
    text += u" from ";
    Text scratch;
    text += programPhrase(w, scratch);
    return tlConv_cutAt(text, 255);
}

// A null model, or one without a display name, gives an empty text. The active model is tested
// before the reference test, so it reads as Master in any case. A reference at position 4096 could
// read "'plan.dgn' (Ref): Pos = 4096".
Text waterMarkInfo_getModelString(UInt32 filePos, DgnModelRef* model)
{
    TChar name[TLDGNFILE_DISPLAYNAME_SIZE] = {};
    if (!model || tlDgnFile_getDisplayName(name, std::size(name), model, false, false) != TLLIB_SUCCESS)
        return Text();
    tlStringTruncate_atRightSeparator(name, u',', 21);
    const TChar* kind = model == mdlModelRef_getActive() ? u"Master"
                        : tlDgnFile_isRefModel(model)    ? u"Ref"
                                                         : u"Unknown";
    return certifyWalk_format(u"'%s' (%s): Pos = %ld", name, kind, static_cast<long>(filePos));
}

// Fills the shared record without showing it; showRecord does that. The texts are cut copies, so
// the caller may free w afterwards. nextPos and cellName are left alone: the first belongs to the
// search, the second was set when the cell was read.
int watermarkInfo_copyToDialog(const WatermarkInfo* w, UInt32 filePos, DgnModelRef* model)
{
    if (!w)
        return TLLIB_ERROR;
    WatermarkDialogRecord& r = state().record;
    r.filePos = filePos;
    r.model = model;
    r.modelText = waterMarkInfo_getModelString(filePos, model);
    r.stamp = watermarkDialog_stampText(w);
    r.user = tlConv_cutAt(w->userFullName, 127);
    r.certified = tlConv_cutAt(timeText(w->certifiedTime), 63);
    r.featureTables = tlConv_cutAt(w->featureTables, 255);
    r.totalElements = w->masterElementCount + w->referenceElementTotal;
    r.modelCount = w->modelCount;
    r.referenceElements = w->referenceElementTotal;
    // 0 is the stored form of no expiry and must not be formatted as a time.
    r.expires = w->expiryTime ? tlConv_cutAt(timeText(w->expiryTime), 63) : Text(u"No Expiry");
    r.computer = tlConv_cutAt(w->computerName, 63);
    r.excludedCells = tlConv_cutAt(w->excludedCells, 255);
    // scopeText also writes r.status, and for an unknown validity word it keeps what stands there,
    // so the caller should preset it.
    r.scope = scopeText(w, model, r.status);
    return TLLIB_SUCCESS;
}

// Reads the position twice: first as an element, to make sure that it is a cell, then for its
// linkages. The callers here pass a zeroed info and free it after a failure too; keep to that when
// adding a call.
int watermark_readAtFilePos(WatermarkInfo* info, UInt32 filePos, DgnModelRef* model)
{
    if (!info || filePos == 0 || !model)
        return TLLIB_ERROR;
    MSElementDescr* d = nullptr;
    if (mdlElmdscr_read(&d, filePos, model, 0, nullptr) == 0 || !d) {
        mdlElmdscr_freeAll(&d);
        return TLLIB_ERROR;
    }
    bool cell = mdlElement_getType(&d->el) == ELMTYPE_CellHeader;
    TChar name[1025] = {};
    if (cell)
        tlCell_extractName(name, &d->el);
    // Cuts the cell name to 31 characters, whatever the larger buffer received.
    name[31] = 0;
    mdlElmdscr_freeAll(&d);
    if (!cell)
        return TLLIB_ERROR;
    // The name goes into the shared record before the linkages are read, so it is set even for a
    // cell that turns out not to be a watermark.
    state().record.cellName = name;
    return watermarkUserData_readLinkages(filePos, info, nullptr, nullptr, model, nullptr);
}

// Success means that the dialog is up, not that a watermark was found: a cell without readable
// linkages is still shown, with its position, its model and the preset status. For position 0 the
// record is cleared and an open dialog keeps its old texts.
int watermarkRead_showDialog(UInt32 filePos, DgnModelRef* model)
{
    WatermarkDialogRecord& r = state().record;
    // The search position is carried over the reset, since find next shows its hits here and must
    // still know where to go on.
    UInt32 next = r.nextPos;
    r = WatermarkDialogRecord{};
    r.nextPos = next;
    r.status = u"NOT A WATERMARK";
    if (filePos == 0)
        return TLLIB_ERROR;
    WatermarkInfo info{};
    if (watermark_readAtFilePos(&info, filePos, model) == TLLIB_SUCCESS) {
        watermarkInfo_copyToDialog(&info, filePos, model);
    } else {
        r.filePos = filePos;
        r.model = model;
        r.modelText = waterMarkInfo_getModelString(filePos, model);
    }
    // Freed on both paths, and only after the texts were copied into the record.
    watermarkUserData_free(&info);
    // A dialog that is already open is reused, so stepping through watermarks does not pile up
    // windows.
    MSDialog* dialog = mdlDialog_find(WATERMARKDIALOG_ID, nullptr);
    if (!dialog)
        dialog = mdlDialog_open(nullptr, WATERMARKDIALOG_ID);
    if (!dialog)
        return TLLIB_ERROR;
    showRecord(dialog);
    return TLLIB_SUCCESS;
}

void watermarkRead_closeDialog()
{
    if (MSDialog* dialog = mdlDialog_find(WATERMARKDIALOG_ID, nullptr))
        mdlDialog_closeCommandQueue(dialog);
    // nextPos survives the closing, but filePos becomes 0, and find next does nothing until
    // another cell is shown.
    UInt32 next = state().record.nextPos;
    state().record = WatermarkDialogRecord{};
    state().record.nextPos = next;
}

// ---- checking flags ------------------------------------------------------------------

Text watermarkDialog_flagsList(const WatermarkInfo* w)
{
    if (!w)
        return Text();
    struct Flag
    {
        bool on;
        const TChar* label;
    };
    UInt32 k = w->kind, f = w->secondFlags;
    // The version bits share one row, labelled after the newest bit set. With none set the row
    // shows the 4.01.00 label switched off.
    const TChar* version = (k & WMKIND_V60410)   ? u"Contains version 6.04.10 additions"
                           : (k & WMKIND_V60403) ? u"Contains version 6.04.03 additions"
                                                 : u"Contains version 4.01.00 additions";
    bool versionOn = (k & (WMKIND_V60410 | WMKIND_V60403 | WMKIND_V40100)) != 0;
    // Several bits are stored as "do not check". These are negated so that 1 reads as "is checked"
    // for them too: a kind without WMKIND_NO_MARKER_CHECK gives "1,Check marker cells".
    const Flag flags[] = {
        {versionOn, version},
        {(k & WMKIND_DIGITAL_SIGNATURE) != 0, u"Watermark is a digital signature"},
        {(k & WMKIND_TRANSIENT) != 0, u"Watermark is a transient element"},
        {(k & WMKIND_TRUE_SCALE) != 0, u"Watermark is placed at true scale"},
        {(k & WMKIND_REFERENCE_CLIPPING) != 0, u"Use reference file clipping"},
        {(k & WMKIND_COUNT_ORPHAN_CELLCOMPS) != 0, u"Count orphan cell components"},
        {(k & WMKIND_CHECK_REFERENCES) != 0, u"Check reference file elements"},
        {(k & WMKIND_CHECK_METADATA) != 0, u"Check design file metadata"},
        {!(k & WMKIND_NO_MARKER_CHECK), u"Check marker cells"},
        {!(k & WMKIND_NO_DEPENDENCY_CHECK), u"Check dependency linkages"},
        {!(k & WMKIND_NO_ARCHIVE_CHECK), u"Check the element archive bit"},
        {!(k & WMKIND_NO_RASTER_FRAMES), u"Check raster frames"},
        {!(k & WMKIND_NO_RASTER_ATTACHMENTS), u"Check raster attachments"},
        {!(f & WMFLAG2_NO_FONTNUM_CHECK), u"Check font numbers"},
        {(f & WMFLAG2_CHECK_FONTNAMES) != 0, u"Check font names"},
        {(f & WMFLAG2_DIM_HEADER_ONLY) != 0, u"Check dimension symbology only"},
        {(f & WMFLAG2_CLEAR_CUSTOM_LINESTYLE_NAMES) != 0, u"Clear custom line-style names"},
        {(f & WMFLAG2_CLEAR_COORDS) != 0, u"Clear coordinates"},
        {(f & WMFLAG2_CLEAR_CUSTOM_LINESTYLE) != 0, u"Clear custom line-style"},
        {(f & WMFLAG2_CLEAR_SOLID_HOLE) != 0, u"Clear Solid/Hole"},
        {(f & WMFLAG2_CLEAR_MODTIME_DEPENDENTS) != 0, u"Clear modification date for dependent elements"},
        {(f & WMFLAG2_IGNORE_GEOREFS) != 0, u"Ignore georeferenced elements"},
        {(f & WMFLAG2_IGNORE_UNDISPLAYED_REFS) != 0, u"Ignore non-displayed reference files"},
        {(f & WMFLAG2_IGNORE_CLIPPED) != 0, u"Ignore clipped reference elements"},
        {(f & WMFLAG2_IGNORE_EXTRACTED_MODELS) != 0, u"Ignore extracted models"},
        {(f & WMFLAG2_IGNORE_HIDDEN_MODELS) != 0, u"Ignore hidden models"},
    };
    Text list;
    for (const Flag& flag : flags) {
        // The result is one flat list of state and label in turn, such as "1,Check raster
        // frames,0,Check font names". The caller splits it at commas into rows of two columns, so
        // a label must not contain a comma or all later rows shift.
        if (!list.empty())
            list += u",";
        list += certifyWalk_format(u"%d,%s", flag.on ? 1 : 0, flag.label);
    }
    return list;
}

namespace {
// Column 0 of a flags row shows its icon, column 1 its text.
int flagCell(ListModel* model, const TChar* token, int row, int* column)
{
    ListCell* cell = mdlListRow_getCellAtIndex(mdlListModel_getRowAtIndex(model, row), *column);
    if (!cell)
        return TLLIB_ERROR;
    // The token is the 1 or 0 that watermarkDialog_flagsList wrote before the label; a token other
    // than 1 gets the off icon.
    if (*column == 0)
        return mdlListCell_setIcon(cell, RTYPE_Icon, tlTChar_atoi(token) == 1 ? FLAG_ICON_ON : FLAG_ICON_OFF, nullptr);
    return mdlListCell_setStringValue(cell, token, true);
}
}  // namespace

// Reads the cell again instead of using the shared record, because that holds finished texts and
// not the flag bits. Without an open dialog or a position there is nothing to read and the result
// is an error.
int watermarkDialog_showFlags()
{
    const WatermarkDialogRecord& r = state().record;
    if (!mdlDialog_find(WATERMARKDIALOG_ID, nullptr) || !r.filePos)
        return TLLIB_ERROR;
    WatermarkInfo info{};
    if (watermark_readAtFilePos(&info, r.filePos, r.model) != TLLIB_SUCCESS) {
        watermarkUserData_free(&info);
        return TLLIB_ERROR;
    }
    Text list = watermarkDialog_flagsList(&info);
    watermarkUserData_free(&info);
    ListModel* model =
        tlListModel_createFromStringAsList(list.c_str(), nullptr, nullptr, nullptr, u",", nullptr, 2, flagCell);
    const int widths[] = {24, 240};
    TChar* selection = nullptr;
    int status = tlDialogMsgBox_listBoxSelectOKCancel(
        &selection, nullptr, nullptr, model, nullptr,
        u"These flags are used by Trelvamond to determine how to check each model against the watermark.",
        u"Watermark Checking Flags", nullptr, nullptr, nullptr, 0, false, widths, -1, TLDIALOG_MSGBOX_ICON_INFORMATION);
    // The selection text and the list model belong to this function once the box returns, so both
    // are released here, whichever button was used.
    if (selection)
        dlmSystem_mdlFree(selection);
    if (model)
        mdlListModel_destroy(model, true);
    return status;
}

// Runs the certification again on the shown watermark's model, with the switches stored in the
// watermark instead of the current ones, and collects the elements changed since its certified
// time. The report text grows during the run, so it is shown only afterwards. If elements were
// found, the user may have them selected.
int watermark_showChanges()
{
    const WatermarkDialogRecord& shown = state().record;
    if (!mdlDialog_find(WATERMARKDIALOG_ID, nullptr) || !shown.filePos)
        return TLLIB_ERROR;
    WatermarkInfo w{};
    if (watermark_readAtFilePos(&w, shown.filePos, shown.model) != TLLIB_SUCCESS) {
        watermarkUserData_free(&w);
        return TLLIB_ERROR;
    }
    // Raised after the last early return, so that each path from here on reaches the clearing at
    // the end. A new return in between would leave the flag set and keep watermark_updateAll from
    // checking the file.
    certify_setInProgress();
    TChar file[MAXFILELENGTH] = {};
    mdlModelRef_getFileName(shown.model, file, MAXFILELENGTH);
    Text text = certifyWalk_format(u"Watermark information for design file:\n '%s'\n\n", file);
    CertifyModifiedList changed;
    // The entry is the watermark's file, the master the active design file:
    // the same file for a watermark of the active model, so it is verified
    // as the master entry.
    TChar master[MAXFILELENGTH] = {};
    mdlModelRef_getFileName(mdlModelRef_getActive(), master, MAXFILELENGTH);
    // The request only points at text, period, changed and the strings of w. These must outlive
    // certify_certifyModel, which is why w is freed at the very end.
    CertifyRequest r{};
    r.rowDisplayName = file;
    r.masterDisplayName = master;
    r.details = &text;
    r.detailsFilePos = shown.filePos;
    r.detailsModel = shown.model;
    r.profile = &gSettings.userProfile;
    r.storedExclusionCells = w.excludedCells;
    r.clean = true;
    // The element checksums as the verification of the watermark makes
    // them, so that an unchanged model reads unchanged.
    watermarkRead_requestOf(&w, r);
    // The four switches below count only in a record with the V40100 bit; an older one is checked
    // without references, metadata, signing and clipping, whatever its other bits say.
    bool v4 = (w.kind & WMKIND_V40100) != 0;
    r.references = v4 && (w.kind & WMKIND_CHECK_REFERENCES);
    r.metadata = v4 && (w.kind & WMKIND_CHECK_METADATA);
    r.signing = v4 && (w.kind & WMKIND_DIGITAL_SIGNATURE);
    r.clipReference = v4 && (w.kind & WMKIND_REFERENCE_CLIPPING);
    // The stored depth is used unless the legacy setting asks for -1, which stands for no limit.
    r.options.nestingDepth = gSettings.config.bReportRefsLegacyNesting ? -1 : w.referenceNestingDepth;
    r.sinceTime = static_cast<Int32>(w.certifiedTime);
    SCAN_PERIOD_SETTINGS period{};
    watermarkInfo_getScanPeriod(&period, &w);
    r.scanPeriod = &period;
    r.modifiedList = &changed;
    generalLog_begin(u"Show Changes", 1);
    CertifyResult result{};
    int status = certify_certifyModel(&r, &result);
    generalLog_end(u"Show Changes", 1);
    // Without changed elements there is nothing to select, so a plain message replaces the box
    // with the choice.
    if (changed.empty()) {
        errorMsg_logMessage(text.c_str(), MSGBOX_WARNING, MSGBOX_ICON_Information, 1);
    } else {
        int toggle = 0;
        int chosen = 0;
        if (tlDialogMsgBox_radioOKCancel(&chosen, &toggle, u"Watermark Information", text.c_str(), nullptr, nullptr,
                                         nullptr, nullptr, u"Select added or modified elements",
                                         TLDIALOG_MSGBOX_ICON_INFORMATION) == ACTIONBUTTON_OK &&
            toggle) {
            // The old selection is dropped first, so that what ends up selected is just the
            // changed elements. This happens only with OK and the toggle on; otherwise the user's
            // selection is untouched.
            mdlSelect_freeAll();
            for (const auto& element : changed)
                mdlSelect_addElement(element.first, element.second, true);
        }
    }
    certify_clearInProgress();
    watermarkUserData_free(&w);
    return status;
}

// ---- key-ins ---------------------------------------------------------------------------

namespace {
bool searchReferences() { return gSettings.SearchRefFiles != 0; }

// The cells of the active model that read as current watermarks, in order.
std::vector<UInt32> activeWatermarks()
{
    // The positions are gathered before the key-ins touch a cell, so their deletes and rewrites do
    // not disturb a running search.
    std::vector<UInt32> found;
    DgnModelRef* active = mdlModelRef_getActive();
    UInt32 pos = 0, at = 0, next = 0;
    // at is the cell found and next the place to go on from. The second test demands progress: a
    // next that is not beyond pos would repeat the same search forever.
    while (marker_findAnyWatermark(pos, active, &at, &next) == TLLIB_SUCCESS && next > pos) {
        found.push_back(at);
        pos = next;
    }
    return found;
}
}  // namespace

int cmd_trelvamond_watermark_findfirst(const TChar*)
{
    WatermarkDialogRecord& r = state().record;
    // Cleared first, so that after a search without a hit find next has no starting point and does
    // nothing.
    r.filePos = 0;
    UInt32 pos = 0, next = 0;
    DgnModelRef* model = mdlModelRef_getActive();
    // nextPos is stored after the display, because watermarkRead_showDialog rebuilds the record
    // and puts the old nextPos back. A failed search stores 0, which ends the chain.
    if (watermarkRead_findAndDisplay(&pos, &model, searchReferences(), &next) == TLLIB_SUCCESS)
        state().record.nextPos = next;
    else
        state().record.nextPos = 0;
    return 0;
}

int cmd_trelvamond_watermark_findnext(const TChar*)
{
    WatermarkDialogRecord& r = state().record;
    // Needs a shown cell, a place to go on from and its model. After the last hit nextPos is 0 and
    // the key-in quietly does nothing until find first is run again.
    if (!r.filePos || !r.nextPos || !r.model)
        return 0;
    UInt32 pos = r.nextPos, next = 0;
    // Goes on in the model of the shown cell, which may be a reference, and not in the active
    // model.
    DgnModelRef* model = r.model;
    if (watermarkRead_findAndDisplay(&pos, &model, searchReferences(), &next) == TLLIB_SUCCESS)
        state().record.nextPos = next;
    else
        state().record.nextPos = 0;
    return 0;
}

int cmd_trelvamond_watermark_readwatermark(const TChar*)
{
    // Set before the command is queued. The key-in itself reads nothing: a picked cell comes back
    // later through the viewer registered at the end.
    gSettings.dialog.feature.iLocateMode = 4;
    mdlDialog_cmdNumberQueue(false, CMD_TOOLS_LOCATE, nullptr, CMDQUEUE_ALL_TASKS);
    return 0;
}

// Takes the cross off watermarks that were invalidated by a change of the file, by rebuilding each
// cell without its last line. The result is success as soon as the active model has a watermark at
// all, even if no cell needed a change.
int cmd_trelvamond_watermark_removeinvalidation(const TChar*)
{
    DgnModelRef* active = mdlModelRef_getActive();
    int result = TLLIB_ERROR;
    for (UInt32 pos : activeWatermarks()) {
        result = TLLIB_SUCCESS;
        WatermarkInfo w{};
        bool read = watermarkUserData_readLinkages(pos, &w, nullptr, nullptr, active, nullptr) == TLLIB_SUCCESS;
        bool crossed = read && w.validity == WATERMARK_INVALID_CHANGED;
        watermarkUserData_free(&w);
        // Valid watermarks are passed over, and so are those rejected for conformance errors,
        // whose cross has two lines and would lose just one.
        if (!crossed)
            continue;
        MSElementDescr* cell = nullptr;
        if (mdlElmdscr_read(&cell, pos, active, 0, nullptr) == 0 || !cell)
            continue;
        // The cross was added after the cell's own components, so it is looked for at the end of
        // the chain. A cell that does not end in a line is left as it is.
        MSElementDescr* last = cell->h.firstComponent;
        while (last && last->h.next)
            last = last->h.next;
        if (last && mdlElement_getType(&last->el) == ELMTYPE_Line) {
            certify_setInProgress();
            // Erased from the views while the descriptor still exists; after the rewrite the line
            // is no longer part of the cell.
            mdlElmdscr_display(last, active, DRAW_MODE_Erase);
            // the cell again without its last line
            MSElementDescr* copy = nullptr;
            mdlElmdscr_new(&copy, nullptr, &cell->el);
            // The components are duplicated because the originals stay chained to cell and are
            // freed with it; moving them over would free them twice.
            for (MSElementDescr* c = cell->h.firstComponent; copy && c && c != last; c = c->h.next) {
                MSElementDescr* component = nullptr;
                if (mdlElmdscr_duplicate(&component, c) == SUCCESS && component)
                    mdlElmdscr_appendDscr(copy, component);
            }
            if (copy) {
                // The header was copied with the range that included the cross, so the new cell is
                // validated before it is written.
                mdlElmdscr_validate(copy, active);
                mdlElmdscr_rewrite(copy, nullptr, pos);
            }
            mdlElmdscr_freeAll(&copy);
            certify_clearInProgress();
        }
        mdlElmdscr_freeAll(&cell);
    }
    return result;
}

int cmd_trelvamond_watermark_removeall(const TChar*)
{
    certify_setInProgress();
    DgnModelRef* active = mdlModelRef_getActive();
    int removed = 0;
    for (UInt32 pos : activeWatermarks()) {
        MSElementDescr* cell = nullptr;
        if (mdlElmdscr_read(&cell, pos, active, 0, nullptr) == 0 || !cell)
            continue;
        // watermark_writeLinkages locks the cell by default, so the lock is taken off the copy in
        // memory before the delete is asked for.
        bool locked = false;
        mdlElement_setProperties(&cell->el, nullptr, nullptr, nullptr, &locked, nullptr, nullptr);
        // Counts successful deletes only, so the message can name fewer cells than were found. The
        // delete can be undone.
        if (mdlElmdscr_undoableDelete(cell, pos, true) == SUCCESS)
            ++removed;
        mdlElmdscr_freeAll(&cell);
    }
    TChar text[128] = {};
    tlTChar_snprintf(text, 127, u"Removed %d watermark cells from the active model", removed);
    mdlOutput_messageCenter(15, text, nullptr, 0);
    certify_clearInProgress();
    // Queued and not called, and after the flag was cleared: with the flag still up, the update
    // would merely rebuild the list of active watermarks.
    mdlDialog_cmdNumberQueue(false, CMD_WATERMARK_UPDATEALL, nullptr, CMDQUEUE_ALL_TASKS);
    return 0;
}

int cmd_trelvamond_watermark_showchanges(const TChar*)
{
    watermark_showChanges();
    return 0;
}

int cmd_trelvamond_watermark_blockinvalidation(const TChar*)
{
    // Stays in force until the unblockinvalidation key-in passes 0.
    watermark_blockUpdatesFromHooks(1);
    return 0;
}

int cmd_trelvamond_watermark_viewflags(const TChar*)
{
    watermarkDialog_showFlags();
    return 0;
}

int cmd_trelvamond_dialog_watermarking(const TChar* unparsed)
{
    // Without an argument the key-in toggles the stored setting; with one it sets it, so "0"
    // closes and "1" opens, whatever the state was.
    bool open = !gSettings.WatermarkToolbox;
    if (unparsed && *unparsed)
        open = tlTChar_atoi(unparsed) != 0;
    if (open) {
        // The setting is stored before the login is asked for, so the wish to have the toolbox is
        // kept even when nobody is logged in and no window opens.
        gSettings.WatermarkToolbox = 1;
        if (loginDialog_loggedIn()) {
            MSDialog* toolbox = mdlDialog_find(WATERMARKTOOLBOX_ID, nullptr);
            if (!toolbox)
                toolbox = mdlDialog_open(nullptr, WATERMARKTOOLBOX_ID);
            if (toolbox) {
                // The origin stays at 0, so the corner is the size: 180 wide and 60 high. It is
                // applied to a toolbox that was already open as well.
                BSIRect extent{};
                extent.corner.x = 180;
                extent.corner.y = 60;
                mdlWindow_extentSet(reinterpret_cast<MSWindow*>(toolbox), &extent);
            }
        }
    } else {
        gSettings.WatermarkToolbox = 0;
        if (MSDialog* toolbox = mdlDialog_find(WATERMARKTOOLBOX_ID, nullptr))
            mdlDialog_closeCommandQueue(toolbox);
    }
    // Comes after the setting has changed in either branch, so the updater sees the new state.
    updateMenu();
    return 0;
}

// Passing null switches the menu updates off again.
void watermarkDialog_setMenuUpdater(void (*update)()) { state().menuUpdater = update; }

void watermarkToolbox_dialogHook(DialogMessage* m)
{
    if (!m)
        return;
    // Assumed handled, and taken back in the default branch, so a new case needs no line for this
    // while unknown messages still go to the dialog manager.
    m->msgUnderstood = true;
    switch (m->messageType) {
    case DIALOG_MESSAGE_CREATE: m->u.create.interests |= TOOLBOX_INTERESTS; break;
    // Also reached when the user closes the window directly, without the key-in.
    case DIALOG_MESSAGE_DESTROY: updateMenu(); break;
    case DIALOG_MESSAGE_DOCKEDEXTENT:
        // Docked at the top or the bottom, the toolbox may hide floating
        // dialogs: they are brought to the front when the site asks for it.
        m->u.dockedExtent.extentFlag = 0;
        // Asks both for the position in the message and for the toolbox's own state: one that is
        // still floating queues nothing, even when the message names the top or the bottom.
        if ((m->u.dockedExtent.dockPosition == DOCKPOS_Top || m->u.dockedExtent.dockPosition == DOCKPOS_Bottom) &&
            m->db && m->db->dockPosition != DOCKPOS_NotDocked && gSettings.config.bToolsReorderAllWindows)
            mdlDialog_cmdNumberQueue(false, DRAFTCMD_REORDER_WINDOWS, nullptr, CMDQUEUE_ALL_TASKS);
        break;
    default: m->msgUnderstood = false; break;
    }
}

// The locate tool's watermark mode shows a picked cell through this,
// registered when the plug-in is loaded.
namespace {
// The constant exists for its initializer: the comma expression makes the registration run during
// static initialization and then yields true. Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool watermarkViewerRegistered =
    (toolsLocate_setWatermarkViewer(watermarkRead_showDialog), true);
}  // namespace
