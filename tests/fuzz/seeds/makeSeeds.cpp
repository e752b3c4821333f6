// Writes the seed corpora of the fuzz harnesses (tests/fuzz/corpus/<reader>/)
// from the project's own writers and examples:
//
//   fuzz-make-seeds <project folder> <corpus folder>
//
// Design files are the examples and test fixtures in both forms (converted
// by the host), dictionaries the example table as written by the dictionary
// writers (format 4, the XML form, and raw records of format 3), property
// sets and data blocks as their writers make them; the texts the string
// readers take are the kinds of input their tests use. Each file is given
// the option bytes its harness reads first. Seeds of past findings are not
// written here: they are kept as they were found (crash-*).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "dlmSystem.h"
#include "fDict.h"
#include "feature.h"
#include "featureTable.h"
#include "fileCSV.h"
#include "fileXMLDict.h"
#include "mainSettings.h"
#include "mdlColor.h"
#include "mdlDgnFileObj.h"
#include "mdlFile.h"
#include "mdlModelRef.h"
#include "msapiFile.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "outputFile.h"
#include "settingsFile.h"
#include "tlData.h"
#include "tlTextFile.h"
#include "users.h"
#include "usersCSV.h"
#include "usersPassword.h"
#include "usersTypes.h"

namespace fs = std::filesystem;

namespace {

fs::path g_project, g_corpus;

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void seed(const std::string& reader, const std::string& name, const std::string& bytes)
{
    fs::create_directories(g_corpus / reader);
    std::ofstream(g_corpus / reader / name, std::ios::binary | std::ios::trunc) << bytes;
}

WString wpath(const fs::path& path) { return mdlFile_fromSystemPath(path.string().c_str()); }

// Fields of the harnesses that take several texts: NUL between them.
std::string fields(std::initializer_list<std::string> parts)
{
    std::string out;
    bool first = true;
    for (const std::string& p : parts) {
        if (!first)
            out.push_back('\0');
        out += p;
        first = false;
    }
    return out;
}

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

void designs(const fs::path& scratch)
{
    for (const fs::path& text :
         {g_project / "examples/designs/Site.dgn.txt", g_project / "tests/host/dgn_main.dgn.txt"}) {
        std::string stem = text.stem().stem().string();
        seed("designFile", stem + ".dgn.txt", readAll(text));
        fs::path container = scratch / (stem + ".dgn");
        if (dgnhost_convertDesignFile(wpath(text).c_str(), wpath(container).c_str(), DGNFILE_FORMAT_Container) ==
            SUCCESS)
            seed("designFile", stem + ".dgn", readAll(container));
    }
    // A design file that holds a data block, in both forms (also the data
    // blocks' design-text seeds).
    dgnhost_resetActiveModel();
    std::vector<byte> block;
    for (int i = 0; i < 300; ++i)
        block.push_back(static_cast<byte>(i * 7));
    tlData_StoreDataInDesignFile(7, block.data(), static_cast<UInt32>(block.size()));
    std::string text;
    {
        WString dump = dgnhost_dumpMasterFile();
        for (char16_t c : dump)
            text.push_back(static_cast<char>(c));
    }
    seed("designFile", "block.dgn.txt", text);
    fs::path blockText = scratch / "block.dgn.txt", blockContainer = scratch / "block.dgn";
    std::ofstream(blockText, std::ios::binary) << text;
    if (dgnhost_convertDesignFile(wpath(blockText).c_str(), wpath(blockContainer).c_str(), DGNFILE_FORMAT_Container) ==
        SUCCESS) {
        seed("designFile", "block.dgn", readAll(blockContainer));
        // The container as the property-set harness takes a whole file.
        seed("propertySets", "container.dgn", bytes({1}) + readAll(blockContainer));
    }
    seed("dataBlocks", "design-block.txt", bytes({1, 7, 0, 0x00, 0x09, 0x0A, 0x1B, 0x3C, 0x44, 0x05, 0x77}) + text);
    dgnhost_resetActiveModel();
}

void dataBlocks(const fs::path& scratch)
{
    const char sample[] = "Road\0Kerb\0";
    byte* block = nullptr;
    UInt32 length = 0;
    UInt16 u = 513;
    int i = -7;
    double d = 2.5;
    tlData_insertUnsignedShort(&block, &length, &u);
    tlData_insertInt(&block, &length, &i);
    tlData_insertDouble(&block, &length, &d);
    tlData_insertString(&block, &length, u"Kerb line");
    tlData_insertWideCharString(&block, &length, u"Road edge");
    tlData_insertByteArray(&block, &length, reinterpret_cast<const byte*>(sample), sizeof sample);
    fs::path file = scratch / "block.dat";
    tlData_saveRawDataToFile(block, length, 12, nullptr, nullptr, wpath(file).c_str(), 0);
    dlmSystem_mdlFree(block);
    // Steps: short, int+long, double, string (20), wide string (20), bytes (8).
    seed("dataBlocks", "disk-copy.dat",
         bytes({0, 12, 0, 0x00, 0x01, 0x02, 0xA3, 0xA4, 0x45, 0x06, 0x07}) + readAll(file));
}

void dictionaries(const fs::path& scratch)
{
    fs::path roads = g_project / "examples/server/Standards/Example/Disciplines/Roadways/Roads.dict";
    seed("dictionary", "Roads.dict", readAll(roads));

    std::memset(&gSettings, 0, sizeof gSettings);
    TLLIB_SYMBOLOGYFEATURE* tree = featureTable_createList(u"Roads");
    if (fDict_loadDictionaryEx(tree, 0, wpath(roads).c_str(), 0, 0, 0, nullptr) != 0)
        std::fprintf(stderr, "fuzz-make-seeds: the example dictionary does not load\n");
    featureTable_addListIds(tree);

    // The first features again as a small format-4 table and as the raw
    // records of format 3 (links and id are the writer's; readers take the
    // body, the flags and the parent id).
    FEATURE_TABLE_INFO info{};
    std::strcpy(info.cShortNameA, "Roads");
    std::strcpy(info.cDescrA, "Road features");
    std::strcpy(info.cCreatedA, "Mon Jan  1 10:00:00 2024 by ann.");
    std::strcpy(info.cModifiedA, "Tue Jan  2 10:00:00 2024 by bob.");
    std::strcpy(info.cVersionA, "1.0");
    std::strcpy(info.cIsVORNEXA, "VORNEX=False");
    info.root = tree;
    fs::path xml = scratch / "Roads.xml";
    if (fileXMLDict_export(&info, wpath(xml).c_str()))
        seed("xmlDictionary", "Roads.xml", readAll(xml));

    std::string raw = "Trelvamond V3 " + std::string(fDict_productBanner) + ";1\n0\n";
    std::vector<const TLLIB_SYMBOLOGYFEATURE*> records;
    if (tree->firstChild) {
        records.push_back(tree->firstChild);
        if (tree->firstChild->firstChild)
            records.push_back(tree->firstChild->firstChild);
    }
    int32_t counts[2] = {static_cast<int32_t>(sizeof(TLLIB_SYMBOLOGYFEATURE)), static_cast<int32_t>(records.size())};
    raw.append(reinterpret_cast<const char*>(counts), sizeof counts);
    for (const TLLIB_SYMBOLOGYFEATURE* r : records) {
        TLLIB_SYMBOLOGYFEATURE copy = *r;
        copy.next = copy.prev = copy.firstChild = copy.parent = nullptr;
        raw.append(reinterpret_cast<const char*>(&copy), sizeof copy);
    }
    seed("dictionary", "Roads-format3.dict", raw);

    // A format-4 table of one group and one feature.
    TLLIB_SYMBOLOGYFEATURE* small = featureTable_createList(u"Small");
    if (records.size() == 2) {
        TLLIB_SYMBOLOGYFEATURE* group = feature_addNew(small, &records[0]->settings, 0, records[0]->flags);
        featureTable_addListIds(small);
        feature_addNew(small, &records[1]->settings, group ? group->id : 0, records[1]->flags);
        featureTable_addListIds(small);
    }
    info.root = small;
    fs::path smallDict = scratch / "Small.dict";
    if (fDict_saveDictionary(&info, wpath(smallDict).c_str(), "Kelvra", 4) == 0)
        seed("dictionary", "Small.dict", readAll(smallDict));
    info.root = small;
    if (fileXMLDict_export(&info, wpath(xml).c_str()))
        seed("xmlDictionary", "Small.xml", readAll(xml));
    featureTable_destroyList(&small);
    featureTable_destroyList(&tree);
    std::memset(&gSettings, 0, sizeof gSettings);
}

void textFiles(const fs::path& scratch)
{
    struct Written
    {
        const char* name;
        bool utf8;
    };
    for (Written w : {Written{"utf8-bom.txt", true}, Written{"codepage.txt", false}}) {
        fs::path file = scratch / w.name;
        TLTextFile out{};
        if (tlTextFile_openExt(&out, wpath(file).c_str(), TLTEXTFILE_OPEN_WRITE, w.utf8) != 0)
            continue;
        tlTextFile_putString(&out, u"Kerb line \u00e9\u00df", 0);
        tlTextFile_putString(&out, u"", 0);
        tlTextFile_putString(&out, u"Road edge; 12.5", 1);
        tlTextFile_close(&out);
        seed("textFile", w.name, bytes({static_cast<int>(w.utf8 ? 0x05 : 0x0A), 16}) + readAll(file));
    }
    std::string utf16le = bytes({0xFF, 0xFE, 'A', 0, '\r', 0, '\n', 0, 'b', 0, 0x3D, 0xD8, 0x00, 0xDE, '\n', 0});
    seed("textFile", "utf16le.txt", bytes({0x02, 4}) + utf16le);
    std::string utf16be = bytes({0xFE, 0xFF, 0, 'A', 0, '\n', 0, 0xE9});
    seed("textFile", "utf16be.txt", bytes({0x0C, 2}) + utf16be);
    std::string utf32 = bytes({0xFF, 0xFE, 0, 0, 'A', 0, 0, 0, '\n', 0, 0, 0, 0x00, 0xF6, 0x01, 0});
    seed("textFile", "utf32le.txt", bytes({0x00, 3}) + utf32);
    seed("textFile", "utf7-mark.txt", bytes({0x01, 8}) + "+/vline one\nline two");
    seed("textFile", "latin1.txt", bytes({0x08, 5}) + "caf\xE9\r\nna\xEFve\nend");
}

void strings()
{
    // tokens: options, K, skip, trim, drop, term, stop, quotes, text.
    seed("tokens", "csv", bytes({0x03, 0}) + fields({" ", " ", "", ",", "", "\"", "a,\"b,c\",\"d\"\"e\", f ,,"}));
    seed("tokens", "keyin", bytes({0x00, 8}) + fields({" \t", " ", "\r\n", " ", ";", "'", "place cell 'MH01' ; 12 3"}));
    seed("tokens", "list", bytes({0x0C, 3}) + fields({" ", " ", "", ",;", "\n", "\"", "ROAD*; BRIDGE,\"x;y\"\nrest"}));
    // lists: options, mask size, base, limit; separators, quote, skip, trim,
    // second list, list.
    seed("lists", "ranges", bytes({0x02, 4, 0, 40}) + fields({",", "\"", " ", " ", "3-5,9", "1-5,8,12-14, 20"}));
    seed("lists", "negative", bytes({0x01, 2, 0xF6, 12}) + fields({",", "", " ", " ", "-5--3", "-5--3,-1,0-2"}));
    seed("lists", "names",
         bytes({0x41, 8, 1, 64}) + fields({",;", "\"", " ", " ", "ROAD*", "ROAD*;BRIDGE,\"A,B\";;x"}));
    seed("lists", "doubles", bytes({0x30, 1, 0, 32}) + fields({",", "", " ", " ", "2", "1.5-2.25, 0.5, 10-3, -1"}));
    // wildcards: options, pattern, text, replacement.
    seed("wildcards", "level1", bytes({0x01}) + fields({"ROAD*_?", "ROAD_EDGE_1", "KERB*_?"}));
    seed("wildcards", "level2", bytes({0x02}) + fields({"[A-C]*[^0-9]", "Bridge", "x"}));
    seed("wildcards", "level3", bytes({0x03}) + fields({"col|our[ab,cd]*", "colourcd1", "c*"}));
    seed("wildcards", "perl", bytes({0x04}) + fields({"^ro(ad|ute)\\d+$", "road12", ""}));
    seed("wildcards", "posix", bytes({0x05}) + fields({"^[a-z]+(_[0-9]+)?$", "kerb_12", ""}));
}

void configs()
{
    std::string main = readAll(g_project / "examples/server/Standards/Example/Disciplines/Roadways.cfg");
    // configFile: options, name, main, a.cfg, sub/b.cfg, A, B, macro.
    seed("configFile", "roadways",
         bytes({0x61}) + fields({"_TRELVAMOND_TABLE_BACKUP_MAX", main, "", "", "x", "y", "$(A)/$(B)"}));
    seed("configFile", "includes",
         bytes({0x65}) + fields({"VAR", "%level 2\nVAR = one\n%include a.cfg\nVAR + two # note\n%lock VAR\n",
                                 "%include sub/b.cfg\nVAR > ${OTHER}\nVAR < first\n",
                                 "%level 5\nVAR : three\n"
                                 "%include ../a.cfg\n",
                                 "$(B)", "${A}", "${A}-$(B)"}));
    seed("configFile", "pattern", bytes({0x63}) + fields({"X", "X = 1\n", "X = 2\n", "", "", "", "$(X"}));
    // initialVariables: the file.
    seed("initialVariables", "simple", "# initial variables\nNAME = value\n\nDIR = ${NAME}/sub\nREF = $(DIR)\n");
    seed("initialVariables", "bad", "=novalue\nOK=1\nbad name = 2\nSELF = $(SELF)x\n  # comment\n");
}

void images()
{
    std::string ppm = "P6\n# sample\n3 2\n255\n";
    for (int i = 0; i < 18; ++i)
        ppm.push_back(static_cast<char>(i * 14));
    seed("image", "sample.ppm", bytes({0x00}) + ppm);
    seed("image", "scaled.ppm", bytes({0x8E}) + ppm);
    // A 2 x 2 BMP of 24 bits a pixel, bottom-up.
    std::string bmp = bytes({'B', 'M', 70, 0, 0, 0, 0, 0,  0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1,
                             0,   24,  0,  0, 0, 0, 0, 16, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int i = 0; i < 16; ++i)
        bmp.push_back(static_cast<char>(255 - i * 9));
    seed("image", "sample.bmp", bytes({0x01}) + bmp);
}

void propertySets()
{
    msapiFile_PropertySet summary;
    summary.fmtid = MSAPIFILE_FMTID_SummaryInformation;
    summary.codePage = 1252;
    msapiFile_Property title;
    title.id = 2;
    title.value.type = MSAPIFILE_VT_LPSTR;
    title.value.text = u"Site plan";
    msapiFile_Property created;
    created.id = 12;
    created.value.type = MSAPIFILE_VT_FILETIME;
    created.value.fileTime = 133500000000000000ull;
    summary.properties = {title, created};
    seed("propertySets", "summary", bytes({0x00}) + msapiFile_buildPropertySetStream({summary}));

    msapiFile_PropertySet doc;
    doc.fmtid = MSAPIFILE_FMTID_DocSummaryInformation;
    msapiFile_Property company;
    company.id = 15;
    company.value.type = MSAPIFILE_VT_LPSTR;
    company.value.text = u"Kelvra";
    doc.properties = {company};
    msapiFile_PropertySet user;
    user.fmtid = MSAPIFILE_FMTID_UserDefinedProperties;
    msapiFile_Property custom;
    custom.id = 2;
    custom.name = u"Custom";
    custom.value.type = MSAPIFILE_VT_LPWSTR;
    custom.value.text = u"value \u00e9";
    msapiFile_Property flag;
    flag.id = 3;
    flag.name = u"Checked";
    flag.value.type = MSAPIFILE_VT_BOOL;
    flag.value.integer = 1;
    user.properties = {custom, flag};
    seed("propertySets", "docsummary-user", bytes({0x26}) + msapiFile_buildPropertySetStream({doc, user}));
}

// The CSV settings file as its save key-in writes it, and descriptions as
// the description writer and the reports write them.
void csvFormat(const fs::path& scratch)
{
    std::memset(&gSettings, 0, sizeof gSettings);
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    std::strcpy(csv.cSeparatorA, "{Semi-colon}");
    std::strcpy(csv.cCommentSymbolsA, "#");
    std::strcpy(csv.cTextQualifierA, "\"");
    std::strcpy(csv.cCharEncodingA, "UTF-8");
    csv.dNumColumns = 3;
    csv.dPreviewLines = 30;
    csv.wildcardLevel = 3;
    const int codes[3] = {2, 4, 35};
    for (int i = 0; i < 3; ++i) {
        csv.iFieldTypesA[i] = codes[i];
        csv.iColWidthsA[i] = 12;
    }
    fs::path file = scratch / "csv.xml";
    if (fileCSV_saveSettingsFile(wpath(file).c_str()) == 0)
        seed("csvSettings", "settings.xml", readAll(file));
    std::memset(&gSettings, 0, sizeof gSettings);
    // featureDescription: separator choice (0 ";", 1 "; ", 2 a line feed), cell context, text.
    seed("featureDescription", "report",
         bytes({0, 1}) + "Element type: Cell (2) Name: 'DOOR' in cell library 'DOORS'; Level: 'A'; Colour: 3");
    seed("featureDescription", "cell",
         bytes({1, 1}) + "Feature Type: Cell Any Graphic Cell; Level: 'A' (A,B); "
                         "Rotation: 11°, 0°, 360°; Library Checksum: 0000AB12 "
                         "(Ignore Item Types); Cell Scale: 0.12346 x 0.12346 (unscaled)");
    seed("featureDescription", "dimension",
         bytes({2, 0}) + "Feature Type: Dimension\nLevel: 'A'\nColour: 12; Style: 'DASHED'; Weight: 3\n"
                         "Dimension Style: 'ISO'\nText Scale: 2.5 (unscaled)\nTerminator Colour: 4; Weight: 5; "
                         "Style: 2\nTerminator Symbol Arrow: Symbol 'Q' font: 7\nLine Spacing: 1.5000; Type: "
                         "Exact\nHatch Angle: 45.000°, 135.000");
}

void resources()
{
    for (const auto& entry : fs::directory_iterator(g_project / "resources"))
        if (entry.path().extension() == ".rsc")
            seed("resource", entry.path().filename().string(), readAll(entry.path()));
}

}  // namespace

// Settings files as the writer saves them: one with texts, points, indexed
// attributes and the text list, and the same without its checksum.
void settingsFiles(const fs::path& scratch)
{
    std::memset(&gSettings, 0, sizeof gSettings);
    std::strcpy(gSettings.User, "planner");
    std::strcpy(gSettings.cStandardA, "Roads");
    gSettings.dialog.draft.dialog[3].iWinWidth = 240;
    gSettings.dialog.conform.chooseCell.scaleS = {2.5, 2.5, 1.0};
    gSettings.dialog.conform.period.date1 = {0, 0, 0, 15, 3, 2020};
    char entries[] = "R12\nS*\n";
    gSettings.dialog.chooseText.cPreviousUserEntriesP = entries;
    fs::path file = scratch / "Trelvamond.xml";
    if (settingsFile_write(wpath(file).c_str())) {
        std::string xml = readAll(file);
        seed("settingsFile", "written.xml", xml);
        size_t at = xml.find("<CRCchecksum");
        size_t end = at == std::string::npos ? at : xml.find("/>", at);
        if (end != std::string::npos)
            seed("settingsFile", "no-checksum.xml", xml.erase(at, end + 2 - at));
    }
    std::memset(&gSettings, 0, sizeof gSettings);
}

// KTS control files: an option byte (mode, match options), then the file.
void ktsControlFiles()
{
    const std::string longLayout = "REVISION = 3 2024-05-01\n"
                                   ":{ Roads ; a group\n"
                                   "Pole,POLE1,10,3,2,DASHED,1.5,45,12,13,,,Y,27,2.5,11,4,1,2,P2,Y,,Y,20,4,2,3\n"
                                   "Lamp,LAMP1,10,3,2,0,1,0,13,0,TEXT,,ISize,27,2.5,11,4,1,2,S\n"
                                   "Pipe Cap Ends,CAP1,12,,,,,p2,14,15\n"
                                   "Duct,,10,1,0,4,,,40 : trailing note\n"
                                   "{ Nested | note\n"
                                   "Run,!MACRO,Tools.Run\n"
                                   "Odd,!DRAW,5\n"
                                   "}\n"
                                   ":( comment\n"
                                   ":}\n"
                                   "}\n";
    seed("ktsControl", "long.ctl", std::string(1, '\x04') + longLayout);
    seed("ktsControl", "cellWithType.ctl", std::string(1, '\x1F') + longLayout);
    seed("ktsControl", "short.ctl",
         std::string(1, '\x01') + "{Short\nPole,POLE1,10,3,2,1,1,0,12,HELLO,y,27,2.5,11,4,1,2,0\n"
                                  "Edge,!Extend\nClip,!clip\n");
}

// Street-light files (the definition file, a NUL, the validation file) and
// CU-ID files.
void ktsStreetLightAndCUIDFiles()
{
    const std::string definitions = "REVISION = 5, 2024-02-02\n"
                                    "START_COLOURS\nBlack, 1, 0\nGreen, 2, 3 ; dark\n:{\n"
                                    "START_DM\n"
                                    "POLE-A, 1, Pole A, PA, PA_, , 0, 10, 0\n"
                                    "POLE-A, 2, Pole A, PA, PA_, , 0, 11, 0\n"
                                    "ARM-2, 1, Double arm, BR, B2_, P2, 0, 20, 0\n"
                                    "LUM-1, 1, Lantern, LU, L1, , 0, 40, 0\n";
    const std::string validation = "REVISION =\t9\t2025-01-01\n"
                                   "TEXT_STANDARD TXSIZE=2.5, TXFONT=27, TXLV=1, TXCO=4, TXWT=1, TXLC=2, TXANGLE=90\n"
                                   "CELL_STANDARD LV=2, WT=3, LC=1\n"
                                   "POLE = POLE-A\nBRACKET = ARM-2\nLUMINAIRE = LUM-1\n"
                                   "luminare = LUM-1, addid= 7\nBRACKET = NONE\nLUMINARE = LUM-1\n";
    seed("ktsStreetLights", "both.ctl", fields({definitions, validation}));
    seed("ktsCUID", "cuid.ctl",
         "REVISION = 2.1, 2024-03-01\n: CU-ID entries\n"
         "5,UR5,10,2,CU-B,P,240,1,C5,7*2,8*1,,0,1,0,0,0,0,0,Assembly five\n"
         "7,,0,0,CU-A,,0,0,C7,,,,0,0,0,0,0,0,0,Part seven\n"
         "9,URCABTOOLONG,0,0,CU-C,,0,0,,,,,0,0,0,0,0,0,40,Cable | cut\n");
}

// The users file and its CSV exchange as their writers write them: an
// option byte (bit 0 the CSV import; its layout in bits 1-2, the password
// option in bits 3-4), then the file; and the example's users file.
void usersFiles()
{
    UserProfile ann{}, bob{};
    std::strcpy(ann.login, "ann");
    std::strcpy(ann.fullName, "Ann Planner");
    ann.privileges = USERPRIV_ADMINISTRATOR;
    users_setPassword(&ann, "apple", USERSPASSWORD_MIN_ITERATIONS);
    std::strcpy(bob.login, "bob");
    std::strcpy(bob.fullName, "Bob Surveyor");
    bob.privileges = USERPRIV_REPORTING;
    std::string file = users_formatLine(ann) + "\n" + users_formatLine(bob) + "\n";
    seed("usersFile", "written.pwl", std::string(1, '\0') + file);
    seed("usersFile", "example.pwl",
         std::string(1, '\0') + readAll(g_project / "examples/server/Users/Trelvamond.pwl"));
    // Layout 0 with hashed passwords, layout 1 with the login as password,
    // layout 2 with plain passwords.
    const int options[] = {1 | (0 << 1) | (1 << 3), 1 | (1 << 1) | (0 << 3), 1 | (2 << 1) | (0 << 3)};
    for (int layout = 0; layout < 3; ++layout) {
        std::string csv = users_formatCSVLine(ann, layout) + "\n" + users_formatCSVLine(bob, layout) + "\n";
        seed("usersFile", "layout" + std::to_string(layout) + ".csv",
             std::string(1, static_cast<char>(options[layout])) + csv);
    }
}

// Colour tables: the host's own table of a new design, whole and one or two
// bytes short.
void colourTables()
{
    dgnhost_resetActiveModel();
    byte table[768] = {};
    if (mdlColor_getColorTable(table, mdlModelRef_getActive()) != SUCCESS)
        return;
    std::string whole(reinterpret_cast<const char*>(table), sizeof table);
    seed("colourTable", "default.tbl", whole);
    seed("colourTable", "short767.tbl", whole.substr(0, 767));
    seed("colourTable", "short766.tbl", whole.substr(0, 766));
}

// Bilingual text lines as the batch's export writes them, for the design
// file the harness makes ("Plan.dgn", its default model and its sheet).
void bilingualTexts()
{
    const DPoint3d at{10.5, -2.25, 0};
    std::u16string lines =
        outputFile_formatLine(u"Plan.dgn", u"Road", u"Chemin", u"Roads.Labels", u"Label", 1, at) + u"\n" +
        outputFile_formatLine(u"Plan.dgn?Sheet", u"Say \"hi\"\\", u"Two\nlines, one pair", u"", u"Label", 2, at) +
        u"\n# a comment line\n" + outputFile_formatLine(u"Missing.dgn", u"A", u"B", u"", u"", 3, at) + u"\n";
    std::string utf8;
    for (char16_t c : lines)
        utf8 += static_cast<char>(c);  // the texts above are ASCII
    seed("bilingualText", "export.txt", utf8);
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz-make-seeds <project folder> <corpus folder>\n");
        return 2;
    }
    g_project = fs::absolute(argv[1]);
    g_corpus = fs::absolute(argv[2]);
    fs::path scratch = fs::temp_directory_path() / ("trelvamond_seeds_" + std::to_string(getpid()));
    fs::create_directories(scratch);
    designs(scratch);
    dataBlocks(scratch);
    dictionaries(scratch);
    textFiles(scratch);
    strings();
    configs();
    images();
    propertySets();
    resources();
    settingsFiles(scratch);
    csvFormat(scratch);
    ktsControlFiles();
    ktsStreetLightAndCUIDFiles();
    usersFiles();
    colourTables();
    bilingualTexts();
    fs::remove_all(scratch);
    return 0;
}
