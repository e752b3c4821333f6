// toolsBranding: branding a design file from a list of table names.
#include "toolsBranding.h"

#include <string>

#include "branding.h"
#include "dgnData.h"
#include "ftm.h"
#include "mainSettings.h"
#include "tlConv.h"
#include "tlList.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

namespace {}  // namespace

// Builds the list of feature tables the settings make available, marks those named in the comma
// text and stores their names, versions, dates and checksums with the standard, discipline and
// database as the design's branding. The list is read before the selection, because selecting
// marks entries already in it. A static initializer at the end hands this function and the
// branding loader to the table manager.
int toolsBranding_brandDesign(const TChar* standard, const TChar* discipline, const TChar* database,
                              const TChar* tables)
{
    if ((!discipline && !database) || !tables)
        return TLLIB_ERROR;
    TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    if (!list)
        return TLLIB_ERROR;
    int count = 0;
    std::string disallowed = tlConv_toNarrow(gSettings.config.heap.pDisallowedTableNames);
    std::string folders = tlConv_toNarrow(gSettings.config.lists.pFileDsnDir);
    std::string source = tlConv_toNarrow(database);
    ftm_readFeatureTableList(list, &count, gSettings.userProfile.lockedFeatureTables, source.c_str(), folders.c_str(),
                             gSettings.Discipline, disallowed.c_str());
    std::string allowed = tlConv_toNarrow(gSettings.config.heap.pAllowedTableNames);
    ftm_setSelectedTablesFromString(list, tlConv_toNarrow(tables).c_str(), allowed.c_str());
    TChar *names = nullptr, *versions = nullptr, *modified = nullptr, *checksums = nullptr;
    // The store below runs only when all four strings were built, so a failed build leaves the
    // branding as it was.
    int status = ftm_buildSelectedTablesString(list, &names, &versions, &modified, &checksums);
    if (status == TLLIB_SUCCESS)
        dgnData_storeDisciplineInDGN(standard, discipline, database, names, versions, modified, checksums);
    // Frees the strings on both outcomes; they start as null, so a build that stopped early has
    // defined pointers here.
    for (TChar** text : {&names, &versions, &modified, &checksums})
        tlStringDynamic_free(text);
    tlList_destroy(&list);
    return status;
}

// The table manager reads and writes the branding through these,
// registered when the plug-in is loaded.
namespace {
const Ftm_Branding brandingForManager = {branding_loadFromModel, toolsBranding_brandDesign};
// The comma expression turns the registration call into an initializer, so it runs during static
// initialization without an explicit caller.
[[maybe_unused]] const bool brandingRegistered = (ftm_setBranding(&brandingForManager), true);
}  // namespace
