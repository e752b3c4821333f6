// Steel tables (".tbl", ".stf" by the option byte) read with their presets.
#include "fuzzSupport.h"

#include <cstring>

#include "featureTable.h"
#include "mainSettings.h"
#include "mdlFile.h"
#include "fileCSV.h"
#include "fileImport.h"

namespace
{
// A loaded table to read into; the host's records put back after each input.
void begin()
{
    std::memset(&gSettings, 0, sizeof gSettings);
    gSettings.featureTableRoot = featureTable_createList(u"Fuzz");
}
void end()
{
    featureTable_destroyList(&gSettings.featureTableRoot);
    std::memset(&gSettings, 0, sizeof gSettings);
    fuzz::clearHostMessages();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input input(data, size);
    bool stf = input.flag();
    begin();
    std::string file = fuzz::writeFile(stf ? "beams.stf" : "beams.tbl", input.rest());
    WString path = mdlFile_fromSystemPath(file.c_str());
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    fileImport_presetSteelTable(&csv, path.c_str());
    fileCSV_importReadCSVFile(gSettings.featureTableRoot, path.c_str(), FILEIMPORT_STEEL_COLUMNS, csv.cSeparatorA,
                              csv.cTextQualifierA, csv.cSkipCharsA, csv.cCommentSymbolsA, csv.dSkipLines,
                              csv.iFieldTypesA, csv.iColWidthsA, FEATURE_FLAG_HIDDEN_BY_USER | FEATURE_FLAG_SELECTED,
                              3, "UTF-8");
    end();
    return 0;
}
