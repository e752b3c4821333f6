// ftmVersion: the platform-version table "RVM_Version", the history of the
// product versions that used a standard's data.
#pragma once
#include "tlTypes.h"
#include "usersTypes.h"

// The product version the table records.
constexpr const char* FTMVERSION_INSTALLED = "8.01.77";

// Brings the table up to date after a login: creates it with row 1, and
// for an administrator offers or notes an upgrade and adds a row, or warns
// that a newer version used the data (_TRELVAMOND_WARN_MAJOR_UPGRADE,
// _TRELVAMOND_WARN_MINOR_UPGRADE). With a discipline login the table is the
// XML file "<table>.xml" of the discipline folder (root "PlatformVersions",
// one "Row" per row); with a database login the table of that name in the
// attached database (Report_Number INTEGER and four VARCHAR(255) columns; a
// table without MS_Version gains it). The status of the last table
// operation; 0x8000 without a login.
int ftm_updateRVMVersionTable(const TChar* tableName, const UserProfile* user);
