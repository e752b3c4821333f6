// conformChangeCriteria: the change-criteria dialog (96) that shows a
// feature's settings on the feature editor's pages for its type, with a
// title and message of the caller's, so that a symbology can be confirmed
// or edited before it is used.
#pragma once
#include "conformItemIds.h"
#include "dialogIds.h"
#include "featureTypes.h"
#include "tlTypes.h"

struct DialogMessage;
struct DialogItemMessage;

constexpr int CONFORMCHANGECRITERIA_HOOK_DIALOG = 41253;
constexpr int CONFORMCHANGECRITERIA_HOOK_TABPAGELIST = 41254;

// Copies settings into symbologyDialog (unless it is symbologyDialog
// itself) and opens dialog 96 modally with the title and message. On OK the
// key-in text of symbologyDialog is rebuilt and it is copied back into
// settings: 0. Cancel, a null settings, or settings being symbologyDialog
// (edited in place): 0x8000.
int conformChangeCriteria_getSymbology(TLLIB_SYMBOLOGYDIALOG* settings, const TChar* title, const TChar* message);

// The page set and the start page a feature type shows (0 and -1 for a type
// without pages: other element, separator, any element).
int conformChangeCriteria_pageSet(int featureType, int* startPage);

void conformChangeCriteriaHooks_dialog(DialogMessage* message);
void conformChangeCriteriaHooks_tabPageList(DialogItemMessage* message);
