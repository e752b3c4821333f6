// outputFile: the bilingual text line of the batch output file.
#include "outputFile.h"

#include <cstring>
#include <vector>

#include "tlConv.h"
#include "tlTChar.h"
#include "tlTextFile.h"

namespace {

using Text = std::u16string;

// A quoted field's content: every double quote doubled.
Text quoted(const Text& text)
{
    // The caller adds the enclosing quotes: a"b becomes a""b here and "a""b" in the line.
    Text out;
    for (TChar c : text) {
        out += c;
        if (c == u'"')
            out += u'"';
    }
    return out;
}

// A text field: backslashes doubled first, then line breaks as "\n".
Text escapedText(const Text& text)
{
    // Each input character is looked at once, so the backslash added for a line break is not
    // doubled itself.
    Text out;
    for (TChar c : text) {
        if (c == u'\\')
            out += u"\\\\";
        else if (c == u'\n')
            out += u"\\n";
        else
            out += c;
    }
    return quoted(out);
}

// The record's text with its line breaks written as "\n", within its
// bytes (never cut inside an escape).
void escapeLineBreaksInPlace(char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        const size_t need = *p == '\n' ? 2 : 1;
        // One byte stays free for the terminator. A line break that would leave only its backslash
        // inside the limit ends the copy, and the rest of the text is dropped.
        if (out.size() + need > size_t(DRAFTTEXT_STRING_SIZE - 1))
            break;
        out += *p == '\n' ? std::string("\\n") : std::string(1, *p);
    }
    std::memcpy(text, out.c_str(), out.size() + 1);
}

// The terminating zero counts as a line end, so the scanning loops below stop there too.
bool lineEnd(TChar c) { return c == 0 || c == u'\r' || c == u'\n'; }
bool blank(TChar c) { return c == u' ' || c == u'\t'; }

// One field from *p; false when the line holds no further field.
bool readField(const TChar*& p, Text& field)
{
    const TChar* q = p;
    while (blank(*q))
        ++q;
    // p stays where it was. A comma is no line end, so "a,,b" yields an empty middle field, while
    // nothing is reported after the comma of "a,".
    if (lineEnd(*q))
        return false;
    field.clear();
    if (*q == u'"') {
        ++q;
        while (!lineEnd(*q)) {
            if (*q == u'"') {
                // Looking one ahead stays inside the string, since a quote is at worst followed by
                // the terminator. From "a""b",c the field is a"b and p ends at c.
                if (q[1] != u'"') {
                    ++q;
                    break;
                }
                ++q;  // a doubled quote stands for one
            }
            field += *q++;
        }
        // Whatever stands between the closing quote and the comma is not
        // part of the field.
        while (!lineEnd(*q) && *q != u',')
            ++q;
    } else {
        while (!lineEnd(*q) && *q != u',')
            field += *q++;
        // Only unquoted fields are trimmed; blanks inside quotes belong to the text.
        while (!field.empty() && blank(field.back()))
            field.pop_back();
    }
    if (*q == u',')
        ++q;
    p = q;
    return true;
}

}  // namespace

Text outputFile_formatLine(const TChar* designFile, const TChar* text1, const TChar* text2, const TChar* featurePath,
                           const TChar* featureName, int graphicGroup, const DPoint3d& point)
{
    // A null text becomes an empty quoted field, which the reader still counts, so later fields
    // keep their index.
    auto orEmpty = [](const TChar* t) { return Text(t ? t : u""); };
    const Text file = quoted(orEmpty(designFile)), first = escapedText(orEmpty(text1)),
               second = escapedText(orEmpty(text2)), path = quoted(orEmpty(featurePath)),
               name = quoted(orEmpty(featureName));
    // The 160 extra characters are for the quotes, commas, group number and three coordinates.
    const size_t size = file.size() + first.size() + second.size() + path.size() + name.size() + 160;
    std::vector<TChar> buffer(size, 0);
    tlTChar_snprintf(buffer.data(), size - 1, u"\"%s\",\"%s\",\"%s\",\"%s\",\"%s\",%d, %.5lf, %.5lf, %.5lf",
                     file.c_str(), first.c_str(), second.c_str(), path.c_str(), name.c_str(), graphicGroup, point.x,
                     point.y, point.z);
    return Text(buffer.data());
}

int outputFile_exportElmdscr(MSElementDescr*, const TChar* featurePath, const TChar* featureName, int graphicGroup,
                             const DPoint3d* point, TLTextFile* file, const TChar* designFile, UInt32, DgnModelRef*,
                             DraftTextSettings* record)
{
    if (!point || !file || !designFile || !record)
        return TLLIB_ERROR;
    // The line is built before the record is changed: formatted afterwards, the backslash of each
    // "\n" would be doubled and read back as plain characters.
    const Text line = outputFile_formatLine(designFile, tlConv_fromNarrow(record->String1).c_str(),
                                            tlConv_fromNarrow(record->String2).c_str(), featurePath, featureName,
                                            graphicGroup, *point);
    escapeLineBreaksInPlace(record->String1);
    escapeLineBreaksInPlace(record->String2);
    return tlTextFile_putString(file, line.c_str(), 0) == TLLIB_SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int outputFile_readFields(const TChar* line, std::vector<Text>* fields, size_t wanted)
{
    if (!line || !fields)
        return 0;
    int read = 0;
    Text field;
    const TChar* p = line;
    // The limit counts entries already in the list: with 2 present and 9 wanted, at most 7 are
    // read and returned.
    while (fields->size() < wanted && readField(p, field)) {
        fields->push_back(field);
        ++read;
    }
    return read;
}

Text outputFile_decodeText(const Text& field)
{
    Text out;
    for (size_t i = 0; i < field.size(); ++i) {
        // Both escapes are undone in one pass: two backslashes and an n give a backslash and an n,
        // not a line break. A backslash at the very end is kept.
        if (field[i] == u'\\' && i + 1 < field.size() && (field[i + 1] == u'\\' || field[i + 1] == u'n')) {
            out += field[i + 1] == u'n' ? u'\n' : u'\\';
            ++i;
        } else {
            out += field[i];
        }
    }
    return out;
}
