// disciplines: the standards' disciplines and their folders.
#pragma once
#include <string>

#include "tlTypes.h"
#include "usersTypes.h"

// 0 (database) for "Database", else 1 (native), also for null.
int disciplines_getStorageTypeFromName(const TChar* typeName);
// True when the user may log in to the discipline: no discipline lock, an
// empty lock list, or a member of it ("," or ";", ignoring case).
bool disciplines_isAllowed(const char* disciplineName, const UserProfile* user);
// Makes the discipline active for the user: the lock (refused in box -97),
// TRELVAMOND_CURRENT_DISCIPLINE at the user level, the discipline name and
// its configuration file (whose result does not count). 0, or 0x8000 for a
// null argument, "[No Discipline]" or a refusal.
int disciplines_load(const char* disciplineName, const UserProfile* user);

class ListModel;

// Icons of the discipline rows.
constexpr int DISCIPLINES_ICON_NATIVE = 39357;
constexpr int DISCIPLINES_ICON_DATABASE = 39358;

// The discipline list: a two-column model (name with its icon, "Native" or
// "Database"), native folders of the disciplines folder first (narrow; null:
// none), then the File DSNs of the list (wide, ";"-separated; null: none),
// each part filtered by the lock list ("," members) when it is not empty.
// The steps go to the log section "Trelvamond Build Disciplines". The
// active name (narrow, 256 bytes, may be null) becomes the first row's when
// it is not listed or the list has one row; storageType (may be null) gets
// the active row's storage type (a native row wins over a database row of
// the same name). *model is destroyed and replaced. 0 when the native or the
// database part produced rows; 0x8000 otherwise or for a null model.
int disciplines_buildListModel(ListModel** model, const char* disciplinesDir, const char* lockList, char* activeName,
                               int* storageType, void* unused, const TChar* fileDsnList);
// The storage type of a row (its column 1); -1 without a model, row or text.
int disciplines_getStorageTypeFromListModelRow(ListModel* model, int row);
// The disciplines folder of a standard (256 units): the expanded
// _TRELVAMOND_DISCIPLINES_DIR (quotes removed) when defined, else
// "$(TRELVAMOND_SERVER_DIR)/Standards/<standard>/Disciplines/" expanded. 0,
// or 0x8000 for a null out path.
int disciplines_getDefaultDir(TChar* out, const char* standardName);
// Reads the disciplines folder again (when _TRELVAMOND_DISCIPLINES_DIR is
// defined) and replaces both File DSN lists.
void discipline_rereadConfigVariables();
