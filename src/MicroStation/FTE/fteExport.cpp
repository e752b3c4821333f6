// fteExport: exporting the editor's changed tables to the store.
#include "fteExport.h"

#include "featureTable.h"
#include "fteDialog.h"
#include "ftm.h"
#include "mainSettings.h"
#include "msDialog.h"

int fte_exportAllToDatabaseKeyin(const TChar*)
{
    fteDialog_clearFilter();
    // The setting says the prompt is switched off, so 0 turns the cell level check on.
    bool cellLevels = gSettings.dialog.prompts.disabled.iCheckCellLevels == 0;
    int status = featureTable_checkFeatureTableMapping(gSettings.featureTableRoot, true, cellLevels, true, true, false,
                                                       false, true, true);
    // A failed check ends here with its status, before any table is written to the store.
    if (status != TLLIB_SUCCESS)
        return status;
    return ftm_exportAllTables(gSettings.featureTableInfoList, gSettings.featureTableRoot, true, false);
}
