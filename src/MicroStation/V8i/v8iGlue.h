// v8iGlue: the plug-in's glue of the V8i configuration: calls that the V8i
// builds make through a function of their own with the same contract.
#pragma once
#include "ktsStreetLightTypes.h"

// featureTable_importTableFromList's look-up of a table's information on the
// database side: forwards to server_getSingleTableInfoA with the same
// arguments and returns its status.
int v8iGlue_getSingleTableInfo(const char* tableName, const char* database, char* description, char* version,
                               char* created, char* modified, char* cacheDate, char* lastActionDate, int lastActionSize,
                               int* featureCount, char* additional);

// The look-up of a placed cell definition of the street-light placement: the
// first cell definition of the command's array whose number (colour code)
// and cell name match; null when none or for null arguments.
const KTS_DECSL_Cell* v8iGlue_findCellDefinition(const KTS_DECSL_Defs* defs, int number, const TChar* name);
