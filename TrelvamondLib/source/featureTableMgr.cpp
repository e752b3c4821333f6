// featureTableMgr: synchronising feature tables between databases.
#include "featureTableMgr.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "kvString.h"
#include "tlConv.h"
#include "tlDBWin.h"
#include "tlTChar.h"

namespace {

// Copies the tables whose names start with "Table_" or "iTable_" from a source database to a
// destination. Both DSN entries turn their arguments into UTF-16 text, put "FileDSN=" in front and
// hand over to featureTableMgr_synchroniseByConnectString. That function attaches to the source,
// lists its tables, filters each name and copies the matches one at a time. The first copy that
// fails ends the run, and nothing here undoes the copies made before it. Message buffers are taken
// to hold 512 units, or 512 bytes in the narrow entry.
constexpr int kMessageUnits = 512;

typedef std::u16string U16;

// A pointer value below 65536 stands for a string resource number.
bool isResourceNumber(const void* text) { return reinterpret_cast<std::uintptr_t>(text) < 65536u; }

// The text of a string resource. The plug-in defines no string table, so
// no number names a text: false.
bool loadStringResource(unsigned /*id*/, U16& /*text*/) { return false; }

// The argument as text: its own text, or the string resource it numbers
// (false when there is none). A null argument stays null (isNull).
bool argumentText(const WChar* argument, U16& text)
{
    // The test must precede the assignment, which reads through the pointer. Null has the value 0,
    // so it counts as a resource number and the result is false.
    if (!isResourceNumber(argument)) {
        text = argument;
        return true;
    }
    return loadStringResource(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(argument)), text);
}

bool argumentTextA(const char* argument, U16& text)
{
    // Same order as in argumentText: a number must not reach the conversion, which would read it
    // as an address.
    if (isResourceNumber(argument)) {
        return loadStringResource(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(argument)), text);
    }
    text = tlConv_fromNarrow(argument);
    return true;
}

// Does nothing without a buffer. The limit of 511 units leaves the last of the 512 for the
// terminator.
void setMessage(WChar* message, const WChar* text)
{
    if (message)
        tlTChar_copyN(message, text, kMessageUnits - 1);
}

// The name after the prefix when the table is a feature table or an
// information table; null otherwise. Sets isFeatureTable.
const WChar* featureTableName(const WChar* table, bool* isFeatureTable)
{
    if (tlTChar_strncmp(table, u"Table_", 6) == 0) {
        *isFeatureTable = true;
        // Skips the six units of the prefix. "Table_Doors" and "iTable_Doors" both give "Doors",
        // so one list entry selects or excludes the pair.
        return table + 6;
    }
    if (tlTChar_strncmp(table, u"iTable_", 7) == 0) {
        *isFeatureTable = false;
        return table + 7;
    }
    return nullptr;
}

bool isSelected(const WChar* name, const WChar* includeList, const WChar* excludeList)
{
    // Exclusion is tested first, so a name present in both lists is left out.
    if (excludeList && *excludeList && kvString_listIsMemberW(excludeList, name, u",;", u" \t", 1))
        return false;
    // A null or empty include list restricts nothing: every name that passed the exclude test is
    // selected.
    if (includeList && *includeList && !kvString_listIsMemberW(includeList, name, u",;", u" \t", 1))
        return false;
    return true;
}

}  // namespace

int featureTableMgr_synchroniseByConnectString(const WChar* sourceConnect, const WChar* destinationConnect,
                                               const WChar* includeList, const WChar* excludeList,
                                               const WChar* longTextType, WChar* message)
{
    if (message)
        message[0] = 0;
    if (!sourceConnect || !destinationConnect)
        return TLLIB_ERROR;
    // The connect strings can carry passwords: messages show them masked.
    WChar shown[kMessageUnits];
    tlDBWin_maskPasswordsW(shown, kMessageUnits, sourceConnect);

    // Has to come before the listing, since tlDBWin_describeDatabaseW is given no connection and
    // works on the attached database.
    int status = tlDBWin_attachDatabaseW(sourceConnect);
    if (status != 0) {
        if (message) {
            WChar text[kMessageUnits];
            tlTChar_snprintf(text, kMessageUnits, u"WARNING: Could not attach to database '%s'", shown);
            tlDBWin_getSQLErrorTextW(message, text, nullptr, status);
        }
        return status;
    }
    WChar** names = nullptr;
    int count = 0;
    // Reports success as true, unlike the calls around it, where 0 is success; with no status to
    // pass on, the failure becomes TLLIB_ERROR.
    if (!tlDBWin_describeDatabaseW(&names, &count)) {
        if (message) {
            WChar text[kMessageUnits];
            tlTChar_snprintf(text, kMessageUnits, u"ERROR: Could not describe database table '%s'", shown);
            setMessage(message, text);
        }
        return TLLIB_ERROR;
    }
    // Counts only "Table_" copies. Information tables are copied as well but do not show in the
    // final message.
    int copied = 0;
    for (int i = 0; i < count; ++i) {
        const WChar* table = names[i];
        if (!table)
            continue;
        bool isFeatureTable = false;
        const WChar* name = featureTableName(table, &isFeatureTable);
        if (!name || !isSelected(name, includeList, excludeList))
            continue;
        WChar error[kMessageUnits] = {0};
        status = tlDBWin_copyTableExtW(sourceConnect, table, destinationConnect, table, longTextType, error);
        if (status != 0) {
            // The list is released on this early exit as well as after the loop. table and name
            // point into it, so neither may be used from here on.
            tlDBWin_freeStringsArrayW(names, count);
            setMessage(message, error);
            return status;
        }
        if (isFeatureTable)
            ++copied;
    }
    tlDBWin_freeStringsArrayW(names, count);
    if (message) {
        // Only a count of 1 gets the singular text. A run that copies nothing, or only information
        // tables, still returns 0 and reports "0 feature tables were successfully synchronised."
        if (copied == 1)
            setMessage(message, u"One feature table was successfully synchronised.");
        else
            tlTChar_snprintf(message, kMessageUnits, u"%d feature tables were successfully synchronised.", copied);
    }
    return 0;
}

int featureTableMgr_synchroniseDatabasesW(const WChar* sourceDSN, const WChar* destinationDSN, const WChar* includeList,
                                          const WChar* excludeList, const WChar* longTextType, WChar* message)
{
    if (message)
        message[0] = 0;
    U16 source, destination;
    if (!argumentText(sourceDSN, source) || !argumentText(destinationDSN, destination))
        return TLLIB_ERROR;
    // The prefix makes a connect string of the bare DSN: "plant.dsn" becomes "FileDSN=plant.dsn".
    source = u"FileDSN=" + source;
    destination = u"FileDSN=" + destination;
    return featureTableMgr_synchroniseByConnectString(source.c_str(), destination.c_str(), includeList, excludeList,
                                                      longTextType, message);
}

int featureTableMgr_synchroniseDatabasesA(const char* sourceDSN, const char* destinationDSN, const char* includeList,
                                          const char* excludeList, const char* longTextType, char* message)
{
    if (message)
        message[0] = 0;
    U16 source, destination, include, exclude, type;
    // Source and destination are required: a null one counts as resource number 0 and ends the
    // call here.
    if (!argumentTextA(sourceDSN, source) || !argumentTextA(destinationDSN, destination))
        return TLLIB_ERROR;
    // The optional arguments are checked for null first, because argumentTextA would return false
    // for null and turn an omitted list into an error.
    if (includeList && !argumentTextA(includeList, include))
        return TLLIB_ERROR;
    if (excludeList && !argumentTextA(excludeList, exclude))
        return TLLIB_ERROR;
    if (longTextType && !argumentTextA(longTextType, type))
        return TLLIB_ERROR;
    // Takes the wide message on success and failure alike; it is converted to the caller's narrow
    // buffer after the call.
    WChar wide[kMessageUnits] = {0};
    source = u"FileDSN=" + source;
    destination = u"FileDSN=" + destination;
    // Omitted arguments are passed on as null rather than as the empty strings left in include,
    // exclude and type, so the callee can still tell "not given" from "empty".
    int status = featureTableMgr_synchroniseByConnectString(
        source.c_str(), destination.c_str(), includeList ? include.c_str() : nullptr,
        excludeList ? exclude.c_str() : nullptr, longTextType ? type.c_str() : nullptr, wide);
    // The caller's message buffer holds kMessageUnits bytes: a longer message
    // keeps its whole characters that fit.
    if (message)
        tlConv_toNarrowN(message, kMessageUnits, wide);
    return status;
}
