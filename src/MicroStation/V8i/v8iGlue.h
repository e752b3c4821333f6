// v8iGlue: the plug-in's glue of the V8i configuration: calls that the V8i
// builds make through a function of their own with the same contract.
#pragma once
#include "ktsStreetLightTypes.h"

// featureTable_importTableFromList's look-up of a table's information on the
// database side: forwards to the registered reader (below) with the same
// arguments and returns its status; TLLIB_ERROR without one.
int v8iGlue_getSingleTableInfo(const char* tableName, const char* database, char* description, char* version,
                               char* created, char* modified, char* cacheDate, char* lastActionDate, int lastActionSize,
                               int* featureCount, char* additional);
// The reader of the database side's table information, which the Users area
// holds and registers when the plug-in is loaded (server.cpp:
// server_getSingleTableInfoA).
using V8iGlue_TableInfoReader = int (*)(const char* tableName, const char* database, char* description, char* version,
                                        char* created, char* modified, char* cacheDate, char* lastActionDate,
                                        int lastActionSize, int* featureCount, char* additional);
void v8iGlue_setTableInfoReader(V8iGlue_TableInfoReader reader);

// The look-up of a placed cell definition of the street-light placement: the
// first cell definition of the command's array whose number (colour code)
// and cell name match; null when none or for null arguments.
const KTS_DECSL_Cell* v8iGlue_findCellDefinition(const KTS_DECSL_Defs* defs, int number, const TChar* name);
