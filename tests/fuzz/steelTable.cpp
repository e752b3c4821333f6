// Steel tables (".tbl", ".stf" by the option byte) read with their presets.
#include "fuzzSupport.h"

#include "featureTable.h"
#include "fileCSV.h"
#include "fileImport.h"
#include "mainSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input input(data, size);
    // Taken before input.rest() below, so the option never ends up in the table's own bytes.
    bool stf = input.flag();
    fuzz::ImportScope scope;
    // The same bytes can arrive under either name; the preset call is told of the choice only
    // through this path.
    WString path = fuzz::importFile(stf ? "beams.stf" : "beams.tbl", input.rest());
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    // Must run before the read, which takes its separators, skipped lines, field types and column
    // widths from this shared record.
    fileImport_presetSteelTable(&csv, path.c_str());
    fileCSV_importReadCSVFile(gSettings.featureTableRoot, path.c_str(), FILEIMPORT_STEEL_COLUMNS, csv.cSeparatorA,
                              csv.cTextQualifierA, csv.cSkipCharsA, csv.cCommentSymbolsA, csv.dSkipLines,
                              csv.iFieldTypesA, csv.iColWidthsA, FEATURE_FLAG_HIDDEN_BY_USER | FEATURE_FLAG_SELECTED, 3,
                              "UTF-8");
    return 0;
}
