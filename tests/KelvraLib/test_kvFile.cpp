// File tests and V8 design-file properties of the utility library: compound
// files made with libgsf, property-set streams built by the host.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <gsf/gsf-doc-meta-data.h>
#include <gsf/gsf-meta-names.h>
#include <gsf/gsf-msole-utils.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-timestamp.h>
#include <gsf/gsf-utils.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "histo.h"
#include "kvFile.h"
#include "msapiFile.h"

namespace {

// Writes small compound files with libgsf and reads them back through kvFile_isV8Dgn and
// histo_getV8Prop. An Entry describes one top-level item for writeCompound; designFile() fills the
// streams with property sets serialised by msapiFile_buildPropertySetStream, and one test lets
// libgsf write the sets instead. The results depend on the time zone and locale of the process, so
// the fixture sets the locale, tests set TZ, and TearDown undoes both. The last tests cover
// kvFile_fileExists and kvFile_isDeviceRemote, which need no compound file.
struct Entry
{
    std::string name;
    bool storage;
    std::string bytes;  // streams only
};

// Writes a compound file with the given top-level entries (a storage gets one
// small stream inside).
void writeCompound(const std::string& path, const std::vector<Entry>& entries)
{
    gsf_init();
    GError* error = nullptr;
    GsfOutput* sink = gsf_output_stdio_new(path.c_str(), &error);
    // A fatal assertion returns from this function alone, not from the calling test, and can be
    // used here because the function returns void.
    ASSERT_NE(nullptr, sink);
    GsfOutfile* root = gsf_outfile_msole_new(sink);
    // The compound file holds its own reference to the sink, so the local one can be given up at
    // once.
    g_object_unref(sink);
    for (const Entry& e : entries) {
        GsfOutput* child = gsf_outfile_new_child(root, e.name.c_str(), e.storage);
        ASSERT_NE(nullptr, child);
        if (e.storage) {
            GsfOutput* inner = gsf_outfile_new_child(GSF_OUTFILE(child), "Models", FALSE);
            gsf_output_write(inner, 4, reinterpret_cast<const guint8*>("data"));
            gsf_output_close(inner);
            g_object_unref(inner);
        } else if (!e.bytes.empty()) {
            gsf_output_write(child, e.bytes.size(), reinterpret_cast<const guint8*>(e.bytes.data()));
        }
        // Children are closed before the root, because closing the root writes out the container
        // with its directory.
        gsf_output_close(child);
        g_object_unref(child);
    }
    gsf_output_close(GSF_OUTPUT(root));
    g_object_unref(root);
}

// Sets the id and type alone; the caller fills the value member that suits the type, and the name
// for a user-defined property.
msapiFile_Property prop(UInt32 id, UInt16 type)
{
    msapiFile_Property p;
    p.id = id;
    p.value.type = type;
    return p;
}

// Counts 100-nanosecond ticks from 1601; 11644473600 is the number of seconds from there to 1970.
// For 1709622489 s and 45 ms the sum is 13354096089 s, which gives 133540960890000000 + 450000 =
// 133540960890450000 ticks.
UInt64 fileTime(long long unixSeconds, int milliseconds)
{
    return (static_cast<UInt64>(unixSeconds) + 11644473600ULL) * 10000000ULL +
           static_cast<UInt64>(milliseconds) * 10000ULL;
}

class DesignFiles : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"kvFile"};
    std::string dir;
    std::string oldTz;
    // Kept apart from oldTz because an unset TZ and an empty one are different settings, and
    // TearDown must bring back the right one.
    bool hadTz = false;

    void SetUp() override
    {
        dir = temp.str();
        const char* tz = getenv("TZ");
        hadTz = tz != nullptr;
        // Copied, since the pointer from getenv may not survive the setenv calls of the tests.
        if (tz)
            oldTz = tz;
        // The expected texts hold UTF-8 bytes, so the tests need a UTF-8 locale. A fatal failure
        // in SetUp keeps the test body from running.
        ASSERT_NE(nullptr, setlocale(LC_ALL, "en_US.UTF-8"));
    }
    void TearDown() override
    {
        if (hadTz)
            setenv("TZ", oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        // Makes the C library take up the restored TZ; changing the variable alone need not reach
        // later local-time conversions.
        tzset();
        setlocale(LC_ALL, "C");
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }

    // A V8 design file with a summary set ("Created", "Last Saved", "Author",
    // "Revision Number" as a number), a document summary set ("Company") and
    // user-defined properties.
    std::string designFile()
    {
        msapiFile_PropertySet summary;
        summary.fmtid = MSAPIFILE_FMTID_SummaryInformation;
        summary.codePage = 1252;
        msapiFile_Property created = prop(12, MSAPIFILE_VT_FILETIME);
        created.value.fileTime = fileTime(1709622489, 45);  // 2024-03-05 07:08:09.045 UTC
        msapiFile_Property saved = prop(13, MSAPIFILE_VT_FILETIME);
        saved.value.fileTime = fileTime(1700000000, 123);  // 2023-11-14 22:13:20.123 UTC
        msapiFile_Property author = prop(4, MSAPIFILE_VT_LPSTR);
        author.value.text = u"Jos\u00e9";
        msapiFile_Property revision = prop(9, MSAPIFILE_VT_I4);
        // A negative number where text would be usual, so the reader has to go by the stored type
        // and print "-17".
        revision.value.integer = -17;
        summary.properties = {created, saved, author, revision};

        msapiFile_PropertySet doc;
        doc.fmtid = MSAPIFILE_FMTID_DocSummaryInformation;
        msapiFile_Property company = prop(15, MSAPIFILE_VT_LPWSTR);
        company.value.text = u"Kelvra \u00c6";
        msapiFile_Property links = prop(16, MSAPIFILE_VT_BOOL);
        links.value.integer = 1;
        doc.properties = {company, links};

        msapiFile_PropertySet user;
        user.fmtid = MSAPIFILE_FMTID_UserDefinedProperties;
        struct
        {
            // The order matters twice: the ids are handed out along it, and the values below are
            // assigned by index.
            const char16_t* name;
            UInt16 type;
        } named[] = {{u"created", MSAPIFILE_VT_LPWSTR}, {u"Scale", MSAPIFILE_VT_R8},    {u"Checked", MSAPIFILE_VT_BOOL},
                     {u"Count", MSAPIFILE_VT_I2},       {u"Blob", MSAPIFILE_VT_BLOB},   {u"Unsigned", MSAPIFILE_VT_UI4},
                     {u"Twice", MSAPIFILE_VT_LPWSTR},   {u"Twice", MSAPIFILE_VT_LPWSTR}};
        // Ids 0 and 1 are reserved in a property set for the name dictionary and the code page, so
        // named properties start at 2. "created" gets 2, and the two "Twice" entries get 8 and 9.
        UInt32 id = 2;
        for (const auto& n : named) {
            msapiFile_Property p = prop(id++, n.type);
            p.name = n.name;
            user.properties.push_back(p);
        }
        user.properties[0].value.text = u"user-defined lower case";
        user.properties[1].value.real = 0.5;
        user.properties[2].value.integer = 0;
        user.properties[3].value.integer = -3;
        user.properties[4].value.data = "xyz";
        user.properties[5].value.integer = 7;
        user.properties[6].value.text = u"first";
        user.properties[7].value.text = u"second";

        std::string file = path("design.dgn");
        // The document summary and the user-defined set share one stream as its two sections. The
        // octal escape ends after three digits, so the letter that follows "\005" stays part of
        // the stream name; a hex escape would swallow the D.
        writeCompound(file, {{"Dgn-Md", true, ""},
                             {"\005SummaryInformation", false, msapiFile_buildPropertySetStream({summary})},
                             {"\005DocumentSummaryInformation", false, msapiFile_buildPropertySetStream({doc, user})}});
        return file;
    }
};

TEST_F(DesignFiles, V8DesignFileIsACompoundFileWithADgnMdStorage)
{
    std::string v8 = path("v8.dgn");
    writeCompound(v8, {{"Dgn-Md", true, ""}});
    EXPECT_EQ(1, kvFile_isV8Dgn(v8.c_str()));

    std::string asStream = path("stream.dgn");
    // The right name, but as a stream: the kind of the entry counts too.
    writeCompound(asStream, {{"Dgn-Md", false, "not a storage"}});
    EXPECT_EQ(0, kvFile_isV8Dgn(asStream.c_str()));
    std::string otherCase = path("case.dgn");
    writeCompound(otherCase, {{"dgn-md", true, ""}});
    EXPECT_EQ(0, kvFile_isV8Dgn(otherCase.c_str()));

    // A V7 design file (type-9 header element, then words to follow), a text
    // file and a missing file are not.
    std::string v7 = path("v7.dgn");
    std::ofstream(v7, std::ios::binary) << std::string("\x08\x09\xfe\x05", 4) << std::string(1532, '\0');
    EXPECT_EQ(0, kvFile_isV8Dgn(v7.c_str()));
    std::string text = path("notes.txt");
    std::ofstream(text) << "plain text\n";
    EXPECT_EQ(0, kvFile_isV8Dgn(text.c_str()));
    EXPECT_EQ(0, kvFile_isV8Dgn(path("missing.dgn").c_str()));
    EXPECT_EQ(0, kvFile_isV8Dgn(nullptr));
    // A single name of 300 characters is longer than common file systems allow, and the answer is
    // a plain 0.
    EXPECT_EQ(0, kvFile_isV8Dgn(("/" + std::string(300, 'a')).c_str()));
    // A design file in a deep folder: its path of more than 256 characters
    // is no reason to refuse it.
    std::string deep = path(std::string(200, 'd'));
    std::filesystem::create_directories(deep);
    std::string far = deep + "/" + std::string(100, 'v') + ".dgn";
    writeCompound(far, {{"Dgn-Md", true, ""}});
    EXPECT_EQ(1, kvFile_isV8Dgn(far.c_str()));
}

TEST_F(DesignFiles, DatesAreLocalTimesWithoutLeadingZeros)
{
    std::string file = designFile();
    char out[1024];
    // The file stores UTC and is not rewritten below; changing TZ alone moves the printed time.
    setenv("TZ", "UTC0", 1);
    tzset();
    EXPECT_EQ(1, histo_getV8Prop(file.c_str(), "Created", out));
    // The order is hour:minute:second:millisecond, then day/month/year. The 45 is a count of
    // milliseconds, not a decimal fraction, so .045 prints as 45.
    EXPECT_STREQ("7:8:9:45 5/3/2024", out);
    EXPECT_EQ(1, histo_getV8Prop(file.c_str(), "Last Saved", out));
    EXPECT_STREQ("22:13:20:123 14/11/2023", out);
    // Central European time: an hour later, past midnight into the next day.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    EXPECT_EQ(1, histo_getV8Prop(file.c_str(), "Last Saved", out));
    EXPECT_STREQ("23:13:20:123 14/11/2023", out);
    // Nine hours ahead: 22:13 becomes 7:13 on the 15th, so the date has to be converted together
    // with the time.
    setenv("TZ", "JST-9", 1);
    tzset();
    EXPECT_EQ(1, histo_getV8Prop(file.c_str(), "Last Saved", out));
    EXPECT_STREQ("7:13:20:123 15/11/2023", out);
}

TEST_F(DesignFiles, PropertiesOfEverySetAsText)
{
    std::string file = designFile();
    char out[1024];
    struct
    {
        const char* name;
        // The expected return value. A known summary name gives 1 even when the file lacks the
        // property, with empty text; a name found neither among those nor among the user-defined
        // ones gives 0.
        int found;
        const char* text;
    } cases[] = {
        {"Author", 1, "Jos\xc3\xa9"},  // narrow text in the set's code page
        {"Revision Number", 1, "-17"},
        {"Title", 1, ""},  // a summary name the file lacks
        {"title", 0, ""},  // names are exact
        {"Company", 1, "Kelvra \xc3\x86"},
        {"LinksUpToDate", 1, "TRUE"},
        {"Manager", 1, ""},
        {"created", 1, "user-defined lower case"},  // not a summary name: user-defined
        {"Scale", 1, "0.500000"},
        {"Checked", 1, "FALSE"},
        {"Count", 1, "-3"},
        {"Blob", 1, "(VT_BLOB)"},
        {"Unsigned", 1, "(Unhandled type: 0x00000013)"},
        {"Twice", 1, "second"},  // the later property of a name wins
        {"Nothing", 0, ""},
    };
    for (const auto& c : cases) {
        // Filled afresh for each case, so that an empty result proves the call cleared the buffer.
        strcpy(out, "junk");
        EXPECT_EQ(c.found, histo_getV8Prop(file.c_str(), c.name, out)) << c.name;
        EXPECT_STREQ(c.text, out) << c.name;
    }
}

TEST_F(DesignFiles, FilesThatAreNotCompoundFilesSayWhy)
{
    std::string text = path("plain.txt");
    std::ofstream(text) << "plain text\n";
    char out[1024] = "junk";
    // Both failures are captured together, so the printed text also fixes which message belongs to
    // which call: the text file first, the missing file second.
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, histo_getV8Prop(text.c_str(), "Created", out));
    EXPECT_EQ(0, histo_getV8Prop(path("missing.dgn").c_str(), "Created", out));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ("Not a compound file.\nFile not found.\n", printed);
    EXPECT_STREQ("", out);

    // A compound file without property sets: found nowhere.
    std::string bare = path("bare.dgn");
    // "Created" is a known summary name, yet the answer is 0 here, since there is no set at all to
    // look in.
    writeCompound(bare, {{"Dgn-Md", true, ""}});
    strcpy(out, "junk");
    EXPECT_EQ(0, histo_getV8Prop(bare.c_str(), "Created", out));
    EXPECT_STREQ("", out);
}

TEST_F(DesignFiles, DamagedPropertySetsAreRefusedNotRead)
{
    // A summary stream whose section claims more bytes than it has, and a
    // string property whose length runs past the end.
    msapiFile_PropertySet summary;
    summary.fmtid = MSAPIFILE_FMTID_SummaryInformation;
    msapiFile_Property title = prop(2, MSAPIFILE_VT_LPSTR);
    title.value.text = u"Title text";
    summary.properties = {title};
    std::string stream = msapiFile_buildPropertySetStream({summary});
    std::string oversized = stream;
    // With one section, the stream header takes 28 bytes and the section's format id and offset 16
    // + 4, so the section begins at byte 48 with its size.
    oversized[48] = '\x7f';  // the section size
    std::string longString = stream;
    size_t at = longString.find("T\0i\0t\0l\0e", 0);
    ASSERT_NE(std::string::npos, at);
    // The length stands before the text, low byte first. 7F in its two low bytes makes it at least
    // 32639, far more than this small stream holds.
    longString[at - 4] = '\x7f';
    longString[at - 3] = '\x7f';
    for (const std::string& bad : {oversized, longString}) {
        std::string file = path("damaged.dgn");
        writeCompound(file, {{"Dgn-Md", true, ""}, {"\005SummaryInformation", false, bad}});
        char out[1024] = "junk";
        // "Title" would give 1 if the set were sound but lacked it. The 0 shows that the damaged
        // set is dropped as a whole.
        EXPECT_EQ(0, histo_getV8Prop(file.c_str(), "Title", out));
        EXPECT_STREQ("", out);
    }
}

TEST_F(DesignFiles, TheLocaleIsLeftAsItWas)
{
    std::string file = designFile();
    char out[1024];
    ASSERT_NE(nullptr, setlocale(LC_ALL, "en_US.UTF-8"));
    EXPECT_EQ(1, histo_getV8Prop(file.c_str(), "Company", out));
    // A null locale asks for the current setting without changing it.
    EXPECT_STREQ("en_US.UTF-8", setlocale(LC_CTYPE, nullptr));
    EXPECT_EQ(1, kvFile_isV8Dgn(file.c_str()));
    EXPECT_STREQ("en_US.UTF-8", setlocale(LC_ALL, nullptr));
    // In the C locale every character up to U+00FF is the byte of its value
    // (U+00C6 is C6).
    setlocale(LC_ALL, "C");
    // The same file gave the two bytes C3 86 under the UTF-8 locale, so the text is converted for
    // the locale in force at the call.
    EXPECT_EQ(1, histo_getV8Prop(file.c_str(), "Company", out));
    EXPECT_STREQ("Kelvra \xC6", out);
    EXPECT_STREQ("C", setlocale(LC_ALL, nullptr));
}

// The other tests read sets built by the host's own writer. These come from an independent one, so
// a mistake shared by writer and reader would show up here.
TEST_F(DesignFiles, PropertySetsWrittenByLibgsfAreRead)
{
    gsf_init();
    GsfDocMetaData* meta = gsf_doc_meta_data_new();
    GsfTimestamp* ts = gsf_timestamp_new();
    gsf_timestamp_set_time(ts, 1709622489);  // 2024-03-05 07:08:09 UTC
    GValue* created = g_new0(GValue, 1);
    g_value_init(created, GSF_TIMESTAMP_TYPE);
    gsf_timestamp_to_value(ts, created);
    // The metadata takes ownership of both name and value, hence the copied name and the value
    // allocated on the heap. The timestamp can be freed afterwards because the value holds its own
    // copy.
    gsf_doc_meta_data_insert(meta, g_strdup(GSF_META_NAME_DATE_CREATED), created);
    gsf_timestamp_free(ts);
    GValue* title = g_new0(GValue, 1);
    g_value_init(title, G_TYPE_STRING);
    g_value_set_string(title, "Road plan");
    gsf_doc_meta_data_insert(meta, g_strdup(GSF_META_NAME_TITLE), title);
    GValue* company = g_new0(GValue, 1);
    g_value_init(company, G_TYPE_STRING);
    g_value_set_string(company, "Kelvra");
    gsf_doc_meta_data_insert(meta, g_strdup(GSF_META_NAME_COMPANY), company);

    std::string file = path("gsf.dgn");
    GError* error = nullptr;
    GsfOutput* sink = gsf_output_stdio_new(file.c_str(), &error);
    ASSERT_NE(nullptr, sink);
    GsfOutfile* root = gsf_outfile_msole_new(sink);
    g_object_unref(sink);
    // An empty storage is enough; the design-file test goes by its name and kind.
    GsfOutput* storage = gsf_outfile_new_child(root, "Dgn-Md", TRUE);
    gsf_output_close(storage);
    g_object_unref(storage);
    for (int doc = 0; doc < 2; ++doc) {
        GsfOutput* s =
            gsf_outfile_new_child(root, doc ? "\005DocumentSummaryInformation" : "\005SummaryInformation", FALSE);
        // The same metadata goes into both streams; the last argument selects the document
        // properties (TRUE, for the company) or the summary ones (FALSE, for title and date).
        ASSERT_TRUE(gsf_doc_meta_data_write_to_msole(meta, s, doc ? TRUE : FALSE));
        gsf_output_close(s);
        g_object_unref(s);
    }
    gsf_output_close(GSF_OUTPUT(root));
    g_object_unref(root);
    g_object_unref(meta);

    setenv("TZ", "UTC0", 1);
    tzset();
    char out[1024];
    EXPECT_EQ(1, kvFile_isV8Dgn(file.c_str()));
    EXPECT_EQ(1, histo_getV8Prop(file.c_str(), "Created", out));
    // The timestamp was set in whole seconds, so the milliseconds print as a single 0.
    EXPECT_STREQ("7:8:9:0 5/3/2024", out);
    EXPECT_EQ(1, histo_getV8Prop(file.c_str(), "Title", out));
    EXPECT_STREQ("Road plan", out);
    EXPECT_EQ(1, histo_getV8Prop(file.c_str(), "Company", out));
    EXPECT_STREQ("Kelvra", out);
    EXPECT_EQ(1, histo_getV8Prop(file.c_str(), "Last Saved", out));
    EXPECT_STREQ("", out);
}

TEST_F(DesignFiles, FileExistsFindsFilesFoldersAndPatterns)
{
    std::string file = path("Road.DGN");
    std::ofstream(file) << "x";
    EXPECT_EQ(1, kvFile_fileExists(file.c_str()));
    EXPECT_EQ(1, kvFile_fileExists(dir.c_str()));
    EXPECT_EQ(1, kvFile_fileExists(path("*.dgn").c_str()));  // without regard to case
    // Each question mark stands for one character, here the "oa" of Road.
    EXPECT_EQ(1, kvFile_fileExists(path("R??d.*").c_str()));
    // A backslash before the file name is taken as a path separator.
    EXPECT_EQ(1, kvFile_fileExists((dir + "\\Road.DGN").c_str()));
    EXPECT_EQ(0, kvFile_fileExists(path("*.cel").c_str()));
    // A pattern has to match the whole name: a longer name that merely begins like an existing
    // file is not found.
    EXPECT_EQ(0, kvFile_fileExists(path("Road.dgn.bak").c_str()));
    EXPECT_EQ(0, kvFile_fileExists(nullptr));
}

TEST(kvFile_isDeviceRemote, NetworkPathsOnly)
{
    // Two leading separators of either kind make a network path; a single one, an empty text and
    // null do not.
    EXPECT_EQ(1, kvFile_isDeviceRemote(u"\\\\server\\share\\"));
    EXPECT_EQ(1, kvFile_isDeviceRemote(u"//server/share"));
    EXPECT_EQ(0, kvFile_isDeviceRemote(u"/tmp"));
    EXPECT_EQ(0, kvFile_isDeviceRemote(u""));
    EXPECT_EQ(0, kvFile_isDeviceRemote(nullptr));
}

}  // namespace
