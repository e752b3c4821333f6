// conformPreview: the labels of the conform pictures.
#include "conformPreview.h"

#include <cstdarg>

#include "msElement.h"
#include "tlTChar.h"

namespace {

// Builds the short texts shown in place of a picture, as pure functions of their arguments with no
// shared state. The label functions choose wording and line breaks, and a separate step
// upper-cases the result for drawing.
constexpr size_t SHORT_CELL_NAME = 6;
constexpr int LABEL_SIZE = 512;

std::u16string format(const TChar* pattern, ...)
{
    // Zero-filled, and the formatter is given one unit less, so the text stays terminated and a
    // long string is cut at the buffer.
    TChar out[LABEL_SIZE] = {};
    va_list args;
    va_start(args, pattern);
    tlTChar_vsnprintf(out, LABEL_SIZE - 1, pattern, args);
    va_end(args);
    return out;
}

}  // namespace

std::u16string conformPreview_tooSmallLabel(int elementType, const TChar* string)
{
    if (elementType != ELMTYPE_TextNode && elementType != ELMTYPE_Text && elementType != ELMTYPE_Tag)
        return u"Element\nToo\nSmall";
    const TChar* kind = elementType == ELMTYPE_Tag ? u"Tag" : u"Text";
    if (!string || !string[0])
        return format(u"(%s %s)", u"Empty", kind);
    return format(u"%s\n\"%s\"\n%s\n%s", kind, string, u"Too", u"Small");
}

std::u16string conformPreview_noReplacementLabel() { return u"No Replacement\nFeature Selected"; }

std::u16string conformPreview_cellNotFoundLabel(const TChar* name, bool testsNameAndLibrary)
{
    if (!testsNameAndLibrary)
        return u"Click here\nto choose\npreview cell";
    const TChar* shown = name ? name : u"";
    // DOOR, with 4 characters, gives two lines; WINDOW1, with 7, gives three.
    if (tlTChar_strlen(shown) <= SHORT_CELL_NAME)
        return format(u"%s '%s'%c%s", u"Cell", shown, u'\n', u"not found");
    return format(u"%s%c'%s'%c%s", u"Cell", u'\n', shown, u'\n', u"not found");
}

std::u16string conformPreview_drawnText(const std::u16string& label)
{
    std::u16string out = label;
    // Changes only a to z; accented letters stay as they are.
    for (TChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = TChar(c - u'a' + u'A');
    return out;
}
