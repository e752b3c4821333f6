// The labels the conform pictures draw in place of an element.
#include <gtest/gtest.h>

#include <string>

#include "conformPreview.h"

namespace {

// Each row is traced in two steps: the type and string give a label, and that label gives the
// upper-case text a picture draws. Types 7 and 17 share the text wording, 37 has the tag wording,
// and a null string counts as empty. Type 3 takes no quoted line.
TEST(ConformPreviewLabels, TooSmallElementsAndTheirDrawnText)
{
    struct Case
    {
        int type;
        const char16_t* string;
        const char16_t* label;
        const char16_t* drawn;
    } cases[] = {
        {17, u"", u"(Empty Text)", u"(EMPTY TEXT)"},
        {7, nullptr, u"(Empty Text)", u"(EMPTY TEXT)"},
        {37, u"", u"(Empty Tag)", u"(EMPTY TAG)"},
        {17, u"ab", u"Text\n\"ab\"\nToo\nSmall", u"TEXT\n\"AB\"\nTOO\nSMALL"},
        {37, u"x1", u"Tag\n\"x1\"\nToo\nSmall", u"TAG\n\"X1\"\nTOO\nSMALL"},
        {3, u"", u"Element\nToo\nSmall", u"ELEMENT\nTOO\nSMALL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::u16string label = conformPreview_tooSmallLabel(c.type, c.string);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(conformPreview_drawnText(label), c.drawn);
    }
}

TEST(ConformPreviewLabels, ReplacementLabels)
{
    EXPECT_EQ(conformPreview_drawnText(conformPreview_noReplacementLabel()), u"NO REPLACEMENT\nFEATURE SELECTED");
    EXPECT_EQ(conformPreview_cellNotFoundLabel(u"DOOR1", true), u"Cell 'DOOR1'\nnot found");
    // The name's length decides the line breaks: DOOR1 with 5 characters stays beside "Cell",
    // DOORWAY with 7 gets a line of its own.
    EXPECT_EQ(conformPreview_cellNotFoundLabel(u"DOORWAY", true), u"Cell\n'DOORWAY'\nnot found");
    // With false the name plays no part in the label.
    EXPECT_EQ(conformPreview_cellNotFoundLabel(u"DOOR1", false), u"Click here\nto choose\npreview cell");
}

}  // namespace
