// bsiImport: the input-file batch of bilingual text.
#include "bsiImport.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "draftText.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureDefine.h"
#include "featureSettings.h"
#include "featureTypes.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "mdlParams.h"
#include "mdlScanCriteria.h"
#include "mdlSelect.h"
#include "mdlSystemDgnFile.h"
#include "msTcb.h"
#include "outputFile.h"
#include "scan.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDgnFile.h"
#include "tlScan.h"
#include "tlTChar.h"
#include "tlTextFile.h"
#include "toolsDrawingScale.h"

namespace {

using Text = std::u16string;

// The initial key-in is parsed under this type, while the two key-ins of a pair are parsed as
// FEATURE_TYPE_TEXT.
constexpr int FEATURE_TYPE_INITIAL_KEYIN = 6;

const CONFIG_SETTINGS& config() { return gSettings.config; }
// The helpers count directly in the global statistics. bsiImport_processFile clears them first and
// adds them to the caller's at the end, so they hold the figures of one import.
ScanStats& counters() { return gSettings.conformStats; }

Text trimmed(const Text& text)
{
    // A text of nothing but blanks has no first character to keep and must return early, since
    // substr throws on npos. For "  a b " the first kept index is 2 and the last 4, so 4 - 2 + 1 =
    // 3 characters stay.
    const size_t first = text.find_first_not_of(u" \t");
    if (first == Text::npos)
        return Text();
    return text.substr(first, text.find_last_not_of(u" \t") - first + 1);
}

bool sameNoCase(const Text& a, const Text& b) { return tlTChar_strcmpi(a.c_str(), b.c_str()) == 0; }

// The design field: the file before the first "?" outside quotes, the model
// after it.
void splitDesignField(const Text& field, Text& file, Text& model)
{
    // A "?" inside quotes belongs to the file name. The field "a?b.dgn"?Plan, with its quotes,
    // splits at the second "?": the file keeps its quotes and the model is Plan.
    bool quoted = false;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == u'"')
            quoted = !quoted;
        if (field[i] == u'?' && !quoted) {
            file = trimmed(field.substr(0, i));
            model = trimmed(field.substr(i + 1));
            return;
        }
    }
    // Without a separator the whole field is the file. The empty model becomes a null model name
    // in openDesign.
    file = trimmed(field);
    model.clear();
}

// One import: what carries over from record to record.
struct Import
{
    // Both strings stay the caller's and must outlive the import. A null or empty data source
    // switches the reattaching in openDesign off.
    const TChar* dataSource;
    const TChar* reportFileDsnDir;
    TLLIB_SYMBOLOGYDIALOG keyinSettings{};  // the initial key-in as settings
    Text previousDesign;                    // the design field of the previous record
    // Kept between records: after a failed opening, the following records with the same design
    // field are skipped without another attempt or another question.
    int designStatus = TLLIB_SUCCESS;       // the opening of the current design field
    int lastResult = TLLIB_ERROR;           // of the last opening or placement
    // Set once a complete record with fitting texts has been read, even if its design then fails
    // to open. While it is false the import returns TLLIB_ERROR.
    bool processed = false;
    // Ends the loop in readRecords before the next line is read. The design is still saved and the
    // start design reopened afterwards.
    bool stop = false;
};

// The design file and model of a record with a new design field: saved
// before, opened, the initial key-in made active, the report database
// attached again and the drawing scale read.
void openDesign(Import& import, const Text& file, const Text& model)
{
    mdlSystem_fileDesign();
    import.designStatus = tlDgnFile_openDesignAndModel(file.c_str(), model.empty() ? nullptr : model.c_str());
    import.lastResult = import.designStatus;
    // OK lets the import go on with the records of other designs; any other answer stops it.
    // Nothing below may run on this path, because the wanted design is not the active one.
    if (import.designStatus != TLLIB_SUCCESS) {
        const int answer =
            model.empty()
                ? errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                                       u"BSIERROR: Couldn't open design file:\n\n '%s'\n\nContinue batch operation?",
                                       file.c_str())
                : errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                                       u"BSIERROR: Couldn't open design file:\n '%s'\nand model:\n '%s'\n for "
                                       u"input.\n\nContinue batch operation?",
                                       file.c_str(), model.c_str());
        import.stop = answer != ACTIONBUTTON_OK;
        return;
    }
    if (config().sBilingualInitialKeyin[0]) {
        featureDefine_dialogFromKeyin(&import.keyinSettings, config().sBilingualInitialKeyin,
                                      FEATURE_TYPE_INITIAL_KEYIN, config().bCheckShapesAsLinear != 0);
        featureSettings_setActive(&import.keyinSettings, gSettings.UseScale != 0, gSettings.ActiveScale);
    }
    // The attachment is checked after each successful opening, and just for reports kept in a
    // database. A failure sets both lastResult and stop, so no more records are read and the whole
    // import returns TLLIB_ERROR.
    if (gSettings.dialog.report.iType == StorageMode_Database && import.dataSource && import.dataSource[0] &&
        !tlDB_isDBActive(import.dataSource) &&
        tlDB_attachDatabase(import.dataSource, import.reportFileDsnDir) != TLLIB_SUCCESS) {
        errorMsg_logMessage(u"BSIERROR: Couldn't reattach to report database.", MSGBOX_INFO, MSGBOX_ICON_Critical,
                            ACTIONBUTTON_OK);
        import.lastResult = TLLIB_ERROR;
        import.stop = true;
        return;
    }
    double scale = gSettings.ActiveScale;
    // When no scale can be read, the configuration decides: if a missing scale is allowed, the
    // active scale stays as it was; otherwise an error is counted and the default scale is used
    // for this design.
    if (toolsDrawingScale_get(&scale, nullptr, config().lists.pBorderSheets, false, mdlModelRef_getActive()) ==
        TLLIB_SUCCESS) {
        gSettings.ActiveScale = scale;
    } else if (!config().bDrawingScaleAllowNone) {
        counters().errors += 1;
        gSettings.ActiveScale = gSettings.dialog.feature.dDefaultScale;
    }
}

// The feature of the record: the loaded feature of the path, else the
// settings parsed from the feature name (a path that names no loaded
// feature is an error).
void featureOf(TLLIB_SYMBOLOGYFEATURE* parsed, const Text& path, const Text& name, TLLIB_SYMBOLOGYDIALOG** settings)
{
    // The name is parsed first so that the caller gets usable settings in every case, also when
    // the path names no loaded feature and an error is counted. The result may point into parsed,
    // which must therefore live as long as the settings are used.
    featureDefaults_getByName(parsed, name.c_str(), true, true);
    *settings = &parsed->settings;
    if (path.empty())
        return;
    if (TLLIB_SYMBOLOGYFEATURE* loaded = feature_getByFullName(gSettings.featureTableRoot, path.c_str(), true, true))
        *settings = &loaded->settings;
    else
        counters().errors += 1;
}

// The position of the first element of the graphic group in the active
// model; 0 when there is none.
UInt32 findGroup(int group)
{
    DgnModelRef* model = mdlModelRef_getActive();
    ScanCriteria* criteria = tlScan_createScanItem(model, nullptr, nullptr, config().heap.pCheckIgnoredLevels, nullptr,
                                                   0, scan_setLastSavedElementTypes, false,
                                                   static_cast<TLSTRING_WILDCARD_Level>(config().iWildcardType), false);
    if (!criteria)
        return 0;
    // 0 stands for "not found", which is also the answer when the criteria cannot be created or
    // the group test cannot be added.
    UInt32 found = 0;
    if (tlScan_addGraphicGroupTest(criteria, model, group) == TLLIB_SUCCESS) {
        // Room for one position is enough: takeLayout reads the old pair from it and
        // draftText_deleteAll later deletes the pair from it.
        UInt32 buffer[1] = {};
        int count = 1;
        UInt32 position = 0;
        if (tlScan_scanByScanItem(criteria, buffer, 0, &count, &position) == ELEMENTS_RETURNED && count > 0)
            found = buffer[0];
    }
    // Released on each path that created the criteria, whether or not the scan found something.
    tlScan_destroyScanItem(&criteria);
    return found;
}

// The old pair's layout and justification into the record; -1 when the
// old pair had no justification switched on.
int takeLayout(DraftTextSettings& record, UInt32 found)
{
    auto old = std::make_unique<DraftTextSettings>();
    // Fields that the read does not fill count as switched off.
    std::memset(old.get(), 0, sizeof(DraftTextSettings));
    draftText_readAllElms(old.get(), found, mdlModelRef_getActive());
    // The first text's justification wins over the second's. With the toggle off in settings1 and
    // on in settings2 with value 7, the answer is 7. The caller accepts values from 0 up, so
    // "none" has to be negative.
    const int justification = old->settings1.textJustificationToggle   ? old->settings1.symbology.textJustification
                              : old->settings2.textJustificationToggle ? old->settings2.symbology.textJustification
                                                                       : -1;
    record.DimToggle = old->DimToggle;
    record.FrameOpt = old->FrameOpt;
    record.LeaderToggle = old->LeaderToggle;
    record.NumPoints = old->NumPoints;
    record.Angle = old->Angle;
    record.PlaceOpt = old->PlaceOpt;
    // This overwrites the point that processRecord took from the X, Y and Z fields. The new pair
    // stands where the old one stood, and edited coordinates in the file do not move it.
    record.pointsSA1 = old->pointsSA1;
    record.pointsSA2 = old->pointsSA2;
    record.ulFilePos = static_cast<int32_t>(found);
    return justification;
}

// Replaces the pair of the record's graphic group by the record's texts.
void replacePair(Import& import, DraftTextSettings& record, const Text& path, const Text& name)
{
    mdlSelect_freeAll();
    const bool shapesAsLinear = config().bCheckShapesAsLinear != 0;
    // The record was zeroed when its first line was read, so without a configured key-in the
    // text's settings start out empty.
    if (config().sBilingualKeyin1[0])
        featureDefine_dialogFromKeyin(&record.settings1, config().sBilingualKeyin1, FEATURE_TYPE_TEXT, shapesAsLinear);
    if (config().sBilingualKeyin2[0])
        featureDefine_dialogFromKeyin(&record.settings2, config().sBilingualKeyin2, FEATURE_TYPE_TEXT, shapesAsLinear);
    // Taken here and not earlier, because openDesign may just have changed the active model.
    record.model = mdlModelRef_getActive();
    auto parsed = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    std::memset(parsed.get(), 0, sizeof(TLLIB_SYMBOLOGYFEATURE));
    TLLIB_SYMBOLOGYDIALOG* settings = nullptr;
    featureOf(parsed.get(), path, name, &settings);
    const UInt32 found = findGroup(record.GraphicGroup);
    // A group that is not in the active model leaves the drawing alone. No error is counted, and
    // lastResult keeps the value of the last opening or placement.
    if (!found)
        return;
    // Asked once there is a pair to replace and before anything in the drawing changes, so an
    // abort leaves this pair whole.
    if (mainUtility_handleUserAbort(u"Abort Scanning Design file ?", gSettings.bGraphicsMode != 0)) {
        gSettings.dialog.report.biAbortReport = 1;
        import.stop = true;
        return;
    }
    // The old pair must be read before the placement below, which needs its points and options.
    const int justification = takeLayout(record, found);
    featureSettings_setActive(settings, gSettings.UseScale != 0, gSettings.ActiveScale);
    draftText_initialiseSettings();
    // Both texts of the new pair get the same justification. A value of -1 leaves the record's own
    // justification as it is.
    if (justification >= 0) {
        record.settings1.textJustificationToggle = record.settings2.textJustificationToggle = 1;
        record.settings1.symbology.textJustification = record.settings2.symbology.textJustification = justification;
    }
    // The new pair first: the old one goes only once its replacement stands.
    import.lastResult = draftText_placeBilingualText(&record, tcb->currentView, false);
    if (import.lastResult != TLLIB_SUCCESS) {
        counters().errors += 1;
        return;
    }
    counters().imported += 1;
    // The position found before the placement still identifies the old pair, so the new one, which
    // carries the same record, is not the one addressed here.
    draftText_deleteAll(mdlModelRef_getActive(), found, &counters().deleted, true, false);
}

// A complete record.
void processRecord(Import& import, const std::vector<Text>& fields)
{
    // This is the global record that readRecords zeroes at the start of each record. Fields not
    // set here or in replacePair are therefore 0 and not left over from the previous pair.
    DraftTextSettings& record = gSettings.draftText;
    // atoi and atof read the leading number and give 0 for a field that does not start with one.
    record.GraphicGroup = std::atoi(tlConv_toNarrow(fields[OUTPUTFILE_GROUP]).c_str());
    record.pointsSA1 = DPoint3d{std::atof(tlConv_toNarrow(fields[OUTPUTFILE_X]).c_str()),
                                std::atof(tlConv_toNarrow(fields[OUTPUTFILE_Y]).c_str()),
                                std::atof(tlConv_toNarrow(fields[OUTPUTFILE_Z]).c_str())};
    // Decoded first and then narrowed, because the size test below must measure the bytes that are
    // really stored.
    const std::string first = tlConv_toNarrow(outputFile_decodeText(fields[OUTPUTFILE_TEXT1]));
    const std::string second = tlConv_toNarrow(outputFile_decodeText(fields[OUTPUTFILE_TEXT2]));
    // A text that does not fit the record is refused whole, never cut.
    if (first.size() >= sizeof record.String1 || second.size() >= sizeof record.String2) {
        counters().errors += 1;
        return;
    }
    // The test above leaves room for the terminator, which the + 1 copies: an array of n bytes
    // takes a text of at most n - 1.
    std::memcpy(record.String1, first.c_str(), first.size() + 1);
    std::memcpy(record.String2, second.c_str(), second.size() + 1);
    import.processed = true;
    const Text& design = fields[OUTPUTFILE_DESIGN];
    // Consecutive records of one design share a single opening, so ten records in a row for a.dgn
    // open it once. Upper and lower case make no difference. An empty field in the first record
    // equals the initial previousDesign, so the active design is used.
    if (!sameNoCase(design, import.previousDesign)) {
        Text file, model;
        splitDesignField(design, file, model);
        openDesign(import, file, model);
    }
    import.previousDesign = design;
    if (import.stop || import.designStatus != TLLIB_SUCCESS)
        return;
    replacePair(import, record, fields[OUTPUTFILE_FEATURE_PATH], fields[OUTPUTFILE_FEATURE_NAME]);
}

// Reads the file record by record; a record may go on over several lines.
void readRecords(Import& import, TLTextFile& file)
{
    std::vector<Text> fields;
    // Starts as true so that the first line begins a new record.
    bool complete = true;
    TChar* line = nullptr;
    while (!import.stop && tlTextFile_getTStringP(&file, &line) == TLLIB_SUCCESS) {
        // The line is copied and freed at once, so that no path through the loop body has to
        // release it.
        const Text text(line);
        tlTextFile_freeTString(&line);
        // Empty lines and lines starting with "#" are skipped between the lines of one record too,
        // without ending it.
        if (text.empty() || text[0] == u'#')
            continue;
        // Fields are cleared for a new record and otherwise kept, so that a following line goes on
        // filling the same list.
        if (complete) {
            fields.clear();
            std::memset(&gSettings.draftText, 0, sizeof gSettings.draftText);
        }
        outputFile_readFields(text.c_str(), &fields, OUTPUTFILE_FIELDS);
        // A file that ends inside a record leaves that record unprocessed.
        complete = fields.size() == OUTPUTFILE_FIELDS;
        if (complete)
            processRecord(import, fields);
    }
    tlTextFile_freeTString(&line);
}

}  // namespace

// Wraps the reading loop in a saved state: lock, start design and counters are set up first and
// restored or handed over at the end. An unreadable input file takes the same way out, so nothing
// set up here may be skipped by an early return.
int bsiImport_processFile(const TChar* inputFile, const TChar* dataSource, const TChar* reportFileDsnDir,
                          ScanStats* stats)
{
    Import import;
    import.dataSource = dataSource;
    import.reportFileDsnDir = reportFileDsnDir;
    // Remembered so that a lock which was already on is still on after the import.
    const bool lockWasOff = mdlParams_getLock(BSIIMPORT_LOCK) == 0;
    if (lockWasOff)
        mdlParams_setLock(BSIIMPORT_LOCK, 1);
    // Must be noted before the first record is read, since openDesign makes other files active.
    TChar startDesign[1024] = {};
    tlDgnFile_getActiveDgnName(startDesign, true);
    scan_clearStats(&counters());

    TLTextFile file{};
    if (!inputFile || tlTextFile_open(&file, inputFile, TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                             u"BSIERROR: Couldn't open file for input:\n\n '%s'\n\nBatch operation aborted.",
                             inputFile ? inputFile : u"");
    } else {
        readRecords(import, file);
        tlTextFile_close(&file);
    }

    // Saves the pairs replaced in the last design, which no further openDesign call would save. It
    // has to come before the start design is opened.
    mdlSystem_fileDesign();
    if (startDesign[0])
        tlDgnFile_openDesignAndModel(startDesign, nullptr);
    if (lockWasOff)
        mdlParams_setLock(BSIIMPORT_LOCK, 0);
    if (stats)
        scan_addStats(stats, &counters());
    // The last opening or placement decides. If the first of two placements fails and the second
    // succeeds, the result is 0 and the failure shows in the error counter alone.
    return import.processed ? import.lastResult : TLLIB_ERROR;
}
