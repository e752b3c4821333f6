// conformPreview: the labels that the two conform pictures show instead of
// an element (an element too small to draw, a missing replacement, a cell
// that is not found). A label is drawn upper-cased, its lines joined by
// line feeds.
#pragma once
#include <string>

#include "tlTypes.h"

// The label of an element whose range is too small to draw: a text node,
// text or tag element (types 7, 17, 37) without a string "(Empty Text)" or
// "(Empty Tag)"; with one "Text" (or "Tag"), the string in quotes, "Too",
// "Small" on four lines; any other element "Element", "Too", "Small".
std::u16string conformPreview_tooSmallLabel(int elementType, const TChar* string);
// The replacement picture without a chosen row.
std::u16string conformPreview_noReplacementLabel();
// A cell candidate's cell that was not found: with name and library tested
// "Cell '<name>'" and "not found" on two lines for a name of up to 6
// characters, else "Cell", the quoted name and "not found" on three; else
// the invitation to click "Click here", "to choose", "preview cell".
std::u16string conformPreview_cellNotFoundLabel(const TChar* name, bool testsNameAndLibrary);
// The text drawn: the label upper-cased.
std::u16string conformPreview_drawnText(const std::u16string& label);
