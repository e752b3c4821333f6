// The host's comparisons without regard to case: names (the current
// locale's rule) and keywords (ASCII only), and the look-ups of stored names
// that use them.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "DgnFontNumMap.h"
#include "DgnFontNumMapDriver.h"
#include "hostStrings.h"
#include "mdlLineStyle.h"
#include "mdlModelRef.h"
#include "msModel.h"
#include "msModelDriver.h"

namespace {

// Compares UTF-16 names by two rules, one that folds case as the process's locale does and one
// that folds ASCII letters alone, then looks up line styles and fonts with the case of their names
// changed. Each test first makes a scoped object that switches the locale of the whole process and
// goes back to "C" when it is destroyed, so it has to outlive the comparisons made under it. The
// last test also works on the shared active model and system font list and resets both at its end.
struct InLocale
{
    explicit InLocale(const char* name) { std::setlocale(LC_ALL, name); }
    ~InLocale() { std::setlocale(LC_ALL, "C"); }
};

}  // namespace

TEST(HostStrings, NamesAndKeywordsEachHaveTheirRule)
{
    InLocale utf8("en_US.UTF-8");
    struct Case
    {
        const char16_t* a;
        const char16_t* b;
        bool name;     // hostStrings_equalNoCase
        bool keyword;  // hostStrings_equalAsciiNoCase
    };
    // U+00DC and U+00FC lie 0x20 apart, just as "A" and "a" do, yet the keyword rule must keep
    // them different; the name rule takes them as equal under this locale.
    const Case cases[] = {
        {u"Walls", u"WALLS", true, true},
        {u"\u00dcberschrift", u"\u00fcBERSCHRIFT", true, false},
        {u"\u00c9cole", u"\u00e9cole", true, false},
        {u"Stra\u00dfe", u"STRASSE", false, false},    // no folding of one unit into two
        {u"\U00010400", u"\U00010428", false, false},  // the halves of a pair have no case
        {u"a", u"ab", false, false},
        {u"", u"", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a, c.a + std::char_traits<char16_t>::length(c.a)));
        EXPECT_EQ(hostStrings_equalNoCase(c.a, c.b), c.name);
        EXPECT_EQ(hostStrings_equalAsciiNoCase(c.a, c.b), c.keyword);
    }
    EXPECT_TRUE(hostStrings_equalAsciiNoCase("HKEY_Local_Machine", "hkey_local_machine"));
    // The second bytes, 0x9C and 0xBC, also differ by 0x20, so folding that bit without checking
    // for a letter would make these two equal.
    EXPECT_FALSE(hostStrings_equalAsciiNoCase("\xC3\x9C", "\xC3\xBC"));  // UTF-8 bytes stay as they are
}

TEST(HostStrings, NameRuleFollowsTheCurrentLocale)
{
    InLocale c("C");
    EXPECT_TRUE(hostStrings_equalNoCase(u"Walls", u"wALLS"));
    EXPECT_FALSE(hostStrings_equalNoCase(u"\u00dcber", u"\u00fcber"));
}

TEST(HostStrings, OrderOfNamesIgnoresCaseThenTakesTheOrdinalOrder)
{
    InLocale utf8("en_US.UTF-8");
    EXPECT_LT(hostStrings_compareNoCase(u"apple", u"Banana"), 0);
    EXPECT_GT(hostStrings_compareNoCase(u"\u00e9t\u00e9", u"\u00c9TA"), 0);
    EXPECT_LT(hostStrings_compareNoCase(u"ab", u"ABC"), 0);
    // The result must be exactly -1 or 1 here: once the folded names tie, "B" (0x42) goes before
    // "b" (0x62), and 0 is left for identical names.
    EXPECT_EQ(hostStrings_compareNoCase(u"B", u"b"), -1);  // same letters: "B" before "b"
    EXPECT_EQ(hostStrings_compareNoCase(u"b", u"B"), 1);
    EXPECT_EQ(hostStrings_compareNoCase(u"same", u"same"), 0);
}

TEST(HostStrings, StoredFontAndLineStyleNamesAreFoundWhateverTheirCase)
{
    InLocale utf8("en_US.UTF-8");
    dgnhost_resetActiveModel();
    DgnModelRefP model = mdlModelRef_getActive();
    Int32 style = 0;
    ASSERT_EQ(mdlLineStyle_addToFile(&style, u"B\u00f6schung", -1, model), SUCCESS);
    EXPECT_EQ(mdlLineStyle_numberFromName(u"B\u00d6SCHUNG", model, false), style);
    EXPECT_EQ(mdlLineStyle_addToFile(nullptr, u"b\u00d6schung", -1, model), ERROR);  // the name is taken

    dgnhost_addSystemFont(u"\u00c9tiquette", DGNFONT_TYPE_TrueType);
    WString name;
    DgnFontType type = 0;
    ASSERT_EQ(DgnSystemFonts::Find(&name, &type, u"\u00e9TIQUETTE", DGNFONT_FILTER_Any), SUCCESS);
    EXPECT_EQ(name, u"\u00c9tiquette");
    UInt32 number = 0;
    ASSERT_EQ(DgnFontNumMap::GetFontNumber(&number, u"\u00c9tiquette", DGNFONT_TYPE_TrueType, model, true), SUCCESS);
    UInt32 found = 0;
    EXPECT_EQ(DgnFontNumMap::FindFontNumber(&found, u"\u00c9TIQUETTE", DGNFONT_FILTER_Any, model), SUCCESS);
    EXPECT_EQ(found, number);
    dgnhost_resetSystemFonts();
    dgnhost_resetActiveModel();
}
