// toolsEnterText: constrained text entry: the editor of a list of allowed
// string patterns ("Allowed String Patterns"), and the key-in that explains
// the templates of the open text-entry dialog (dialog 66, run by
// dialog_getTextModal).
#pragma once
#include <string>
#include <vector>

#include "commandNumbers.h"
#include "tlTypes.h"

// The longest list handed back.
constexpr int TOOLSENTERTEXT_LIST_LIMIT = 255;

// Edits the caller's list (a dynamic string, members separated by the
// separator, quoted with a double quote) row by row. OK: 0, and the list
// replaced by the edited one, joined with the separator and cut at its last
// separators to at most 255 characters (whole patterns only). 0x8000 when
// cancelled (the list untouched), for a null list or when no list model
// could be made. `option` is not used.
int toolsEnterText_editAllowedPatterns(TChar** list, TChar separator, int option);

// 0x09020100, while the text-entry dialog is open: its help document is
// opened (queued to the program starter as one quoted argument; a path
// holding a double quote is refused with "WARNING: Command:\n '%s'\nfailed
// to start."); without one, its templates are shown one per line with the
// wildcard hints of its level (box -120). 0.
int toolsEnterText_showTemplates(const TChar* unparsed);

// The rows the text entry's combo box offers: the earlier entries (separated
// by "\n") that match one of the templates (all of them without templates),
// then, with templates, a row "-" and the templates (separated by the grave
// accent, quoted with a double quote).
std::vector<std::u16string> toolsEnterText_comboRows(const TChar* previousEntries, const TChar* templates,
                                                     int wildcardLevel, bool caseSensitive);
// Whether the text entry allows OK for the text: always without validation
// or templates; else only when the text matches a template. A template that
// is no valid pattern never blocks OK.
bool toolsEnterText_allowsOK(const TChar* text, const TChar* templates, int wildcardLevel, bool caseSensitive,
                             bool validate);
