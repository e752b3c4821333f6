// branding: following a design's branding record when its tables load, and
// the administrator's rename rules that remap old branding.
//
// The record (standard, discipline or database, the four table strings) is
// dgnData's; these functions read it from the active model and switch the
// login to what it names. Names read from a design file are outside input:
// only plain names (brandingName_isPlain) are followed.
#pragma once
#include <cstdint>

#include "tlList.h"
#include "tlTypes.h"

struct DgnModelRef;

// True for a name the branding may follow: not empty, no "/" or "\", not
// "." or "..", none of the characters tlFile_containsIllegalChars refuses,
// and for a data-source name (dataSource) no ";", "=", "{" or "}".
bool branding_isPlainName(const char* name, bool dataSource);

// Follows the active model's branding (model and the byte are not used):
// with applyRenames the rename rules of _TRELVAMOND_BRANDING_RENAME_TABLES
// first; then the branded standard, discipline or database becomes the
// login's when it is available (the user's standard and discipline locks
// apply). Anything named that is not available sets *notAvailable (may be
// null) and, with showMessages, is reported: "This model was branded with a
// ... named '%s'." with the further paragraphs by privilege, in box -119 for
// an administrator, else -97. An unbranded model, or
// _TRELVAMOND_BRANDING_DISABLE_AUTOLOAD, changes nothing. 0, or the failing
// result of loading the discipline or attaching the database.
int branding_loadFromModel(DgnModelRef* model, uint8_t unused, bool applyRenames, bool showMessages,
                           bool* notAvailable);

// Applies the rule list (members "," or ";" separated, double-quoted, each
// "FROM:TO" with up to three right-aligned "." parts standard, discipline,
// table; empty or "*" matches anything; a list beginning with "0" is off)
// to the active model's branding, logging in "Branding Renamed.log". Needs
// a login and the brand and modify-branding privileges. 0 when a rule
// rebranded the model, else the last rule's result (0x8000 when nothing
// was done).
int branding_renameTables(const TChar* rules, const char* currentDiscipline);

// One rule against the branding as read: the three FROM and three TO parts,
// the tables available in the login, the branded standard, discipline (or
// database) and table names. Rebrands the model under the active standard
// and discipline (or database) when the rule matches. 0 when rebranded,
// else 0x8000.
int branding_applyRenameRule(const TChar* fromStandard, const TChar* fromDiscipline, const TChar* fromTable,
                             const TChar* toStandard, const TChar* toDiscipline, const TChar* toTable,
                             TLLIB_LINKEDLISTNODE* available, const TChar* brandedStandard,
                             const TChar* brandedDiscipline, const TChar* brandedTables);
