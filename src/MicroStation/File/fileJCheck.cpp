// fileJCheck: J/Check ASCII rules files.
#include "fileJCheck.h"

#include <cstring>

#include "conform.h"
#include "conformDialog.h"
#include "dialog.h"
#include "featureListBox.h"
#include "fileCSV.h"
#include "fileImport.h"
#include "mainSettings.h"
#include "tlDialog.h"

// Entry n gives the field that file column n + 1 fills; the three zeros stand at the columns
// without a field. The array length is the column count passed to the reader, so both must change
// together.
const int32_t FILEJCHECK_CODES[FILEJCHECK_COLUMNS] = {4, 18, 5, 6, 7, 0, 13, 15, 12, 0, 0, 2};

namespace {
// A layout's leading lines, passed to the reader as a double.
constexpr double SKIPPED_LINES = 2;
}

int fileJCheck_readRGLFile(DICTIONARY_SETTINGS* settings, const TChar* path)
{
    if (!settings || !path)
        return TLLIB_ERROR;
    IMPORT_DIALOG_SETTINGS& csv = settings->dialog.importDialog;
    // The codes and the skip characters must be in the settings before the call, because the
    // reader is handed csv.iFieldTypesA itself and not FILEJCHECK_CODES. Earlier import choices
    // there are overwritten.
    std::memcpy(csv.iFieldTypesA, FILEJCHECK_CODES, sizeof FILEJCHECK_CODES);
    std::strcpy(csv.cSkipCharsA, "*");
    return fileCSV_importReadCSVFile(settings->featureTableRoot, path, FILEJCHECK_COLUMNS, ",", "\"", "*", ";",
                                     SKIPPED_LINES, csv.iFieldTypesA, nullptr, 0, csv.wildcardLevel,
                                     csv.cCharEncodingA);
}

int fileJCheck_importRGLFile(const TChar* argument)
{
    if (!fileImport_mayImport())
        return TLLIB_ERROR;
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    int status = fileImport_chooseFile(path, argument, u"Import J/Check RGL Rules File",
                                       u"*.rgl,J/Check ASCII Rules File [*.rgl]", u"*.rgl", nullptr);
    if (status != TLLIB_SUCCESS) {
        dialog_refreshAllFeatureListBoxes();
        return status;
    }
    fileImport_setLastImportFile(path);
    int selected = fileImport_selectedId();
    // The error stands when the editor is read-only, so the table is not marked modified; the
    // refresh below still runs.
    status = TLLIB_ERROR;
    if (!dialog_checkIfReadOnly())
        status = fileJCheck_readRGLFile(&gSettings, path);
    if (status == TLLIB_SUCCESS)
        fileImport_setModifiedBySelection(selected);
    conform_initialise(nullptr);
    dialog_refreshAllFeatureListBoxes();
    return status;
}
