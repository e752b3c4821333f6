// CSV and fixed-width files as the CSV import's preview shows them: the
// preview (dialog 111 of the plug-in's resources) is opened once, and every
// input is read into its list box as when the user changes a setting in the
// open preview, after the detection of the separator, qualifier and column
// codes when asked. The input: an option byte, a byte of preview lines and
// one of skipped lines, a byte for the first field code (the others follow
// it round the codes), widths from the next bytes, then the file. Option
// bits 0-2 choose the separator, bit 3 no qualifier, bit 4 "#" comments,
// bit 5 "*" dropped from cells, bit 6 the detection.
#include "fuzzSupport.h"

#include <cstdlib>
#include <cstring>

#include "fileCSV.h"
#include "fileHooks.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "msDialog.h"
#include "msResource.h"
#include "settingsTable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    static RscFileHandle resources = nullptr;
    if (mdlResource_openFile(&resources, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(),
                             RSC_READONLY) != SUCCESS)
        std::abort();
    // What the plug-in sets up when it loads and the dialog needs: the
    // settings record its items show, and the dialog's hooks (the list box
    // gets its model from its hook).
    if (settingsTable_register() != 0 ||
        mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings) != SUCCESS)
        std::abort();
    fileHooks_publish();
    fileCSV_importCSV(fuzz::importFile("empty.csv", "").c_str(), false);
    if (!mdlDialog_find(FILECSV_IMPORT_DIALOG, nullptr))
        std::abort();
    // The dialog serves every input and is closed when the run ends, before
    // the host's dialog list is torn down: the leak check at exit would
    // otherwise find it and its items unowned.
    std::atexit([] {
        if (MSDialog* dialog = mdlDialog_find(FILECSV_IMPORT_DIALOG, nullptr))
            mdlDialog_close(dialog);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const separators[] = {"{Comma}", "{Tab}", "{Fixed Width}", "{Semi-colon}", "{Space}", "{Colon}",
                                             "|",       "ab"};
    fuzz::Input input(data, size);
    unsigned options = input.byte();
    unsigned previewLines = input.byte();
    unsigned skipLines = input.byte();
    unsigned firstCode = input.byte();
    fuzz::ImportScope scope;
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    std::strcpy(csv.cSeparatorA, separators[options & 7]);
    std::strcpy(csv.cTextQualifierA, (options & 8) ? "{none}" : "\"");
    std::strcpy(csv.cCommentSymbolsA, (options & 16) ? "#" : "{none}");
    std::strcpy(csv.cSkipCharsA, (options & 32) ? "*" : "");
    std::strcpy(csv.cCharEncodingA, "UTF-8");
    csv.dPreviewLines = previewLines % 40;
    csv.dSkipLines = skipLines % 8;
    csv.dNumColumns = CSV_MAX_COLUMNS;
    for (int i = 0; i < CSV_MAX_COLUMNS; ++i) {
        csv.iFieldTypesA[i] =
            static_cast<int32_t>((firstCode + static_cast<unsigned>(i) * 7) % (FILECSV_FIELD_LAST + 1));
        csv.iColWidthsA[i] = static_cast<int32_t>(input.byte() % 40) - 2;
    }
    WString path = fuzz::importFile("in.csv", input.rest());
    if (options & 64) {
        char separator[256] = {}, qualifier[32] = {};
        fileCSV_getSeparator(separator, csv.cSeparatorA);
        fileCSV_getTextQualifier(qualifier, csv.cTextQualifierA);
        fileCSV_guessFileLayout(path.c_str(), separator, qualifier, csv.cSkipCharsA, csv.cCommentSymbolsA,
                                csv.iFieldTypesA, csv.iColWidthsA);
        fileCSV_setSeparator(csv.cSeparatorA, separator);
        fileCSV_setTextQualifier(csv.cTextQualifierA, qualifier);
    }
    fileCSV_importPreview(mdlDialog_find(FILECSV_IMPORT_DIALOG, nullptr), path.c_str(), csv.cSeparatorA,
                          csv.cTextQualifierA, csv.cSkipCharsA, csv.cCommentSymbolsA, csv.dSkipLines, csv.iFieldTypesA,
                          csv.iColWidthsA, csv.wildcardLevel, csv.cCharEncodingA);
    return 0;
}
