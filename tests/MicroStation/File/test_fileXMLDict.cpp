// XML feature dictionaries: the written document and its CRC, and the
// checksum warnings of the import.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "feature.h"
#include "featureTable.h"
#include "fileXMLDict.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlMath.h"

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::u16string u16(const std::string& t) { return std::u16string(t.begin(), t.end()); }

class XMLDict : public ::testing::Test
{
protected:
    // One file per test process: CTest runs the tests of this file in parallel.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("trelvamond_xmldict_" + std::to_string(getpid()) + ".xml")).string();
    FEATURE_TABLE_INFO info{};
    TLLIB_SYMBOLOGYFEATURE* root = nullptr;
    void SetUp() override
    {
        root = featureTable_createList(u"Demo");
        TLLIB_SYMBOLOGYFEATURE* group = feature_addNew(root, nullptr, 0, FEATURE_FLAG_GROUP);
        std::strcpy(group->settings.name, "Roads");
        std::strcpy(group->settings.description, "Road features");
        TLLIB_SYMBOLOGYFEATURE* f = feature_addNew(root, nullptr, group->id, 0);
        std::strcpy(f->settings.name, "Kerb");
        featureTable_addListIds(root);
        std::strcpy(info.cShortNameA, "Demo");
        std::strcpy(info.cDescrA, "Demo table");
        std::strcpy(info.cVersionA, "1.2");
        info.root = root;
        dgnhost_clearMessageBoxes();
    }
    void TearDown() override
    {
        featureTable_destroyList(&root);
        std::remove(path.c_str());
        dgnhost_clearMessageBoxes();
    }
    std::u16string lastBox()
    {
        const MessageBoxRecord* r = dgnhost_getMessageBox(-1);
        return r ? std::u16string(r->text) : u"<none>";
    }
};

TEST_F(XMLDict, ExportWritesSchemaHeaderTreeAndCrc)
{
    ASSERT_TRUE(fileXMLDict_export(&info, u16(path).c_str()));
    std::string xml = readFile(path);
    EXPECT_NE(std::string::npos,
              xml.find("<ECSchema schemaName=\"Trelvamond XML Dictionary\" nameSpacePrefix=\"QJ\" version=\"1.0\">"))
        << xml;
    EXPECT_NE(std::string::npos, xml.find("<NumberOfFeatures>2</NumberOfFeatures>"));
    EXPECT_NE(std::string::npos, xml.find("<NumberOfDBColumns>14</NumberOfDBColumns>"));
    EXPECT_NE(std::string::npos, xml.find("<Description>Demo table</Description>"));
    EXPECT_NE(std::string::npos, xml.find("<AdditionalFlags>VORNEX=False</AdditionalFlags>"));
    EXPECT_NE(std::string::npos,
              xml.find("<FolderNode Feature=\"Roads\" Description=\"Road features\" Flags=\"8\" Type=\"0\" Id=\"1\" "
                       "ParentId=\"0\">"));
    EXPECT_NE(std::string::npos, xml.find("<Feature>Kerb</Feature>"));
    EXPECT_NE(std::string::npos, xml.find("<ParentId>1</ParentId>"));
    EXPECT_NE(std::string::npos, xml.find("<CRCchecksum CRC=\""));
    EXPECT_LT(xml.find("</FeatureTable>"), xml.find("<CRCchecksum"));

    // A sound file imports silently and pastes its records.
    TLLIB_SYMBOLOGYFEATURE* saved = gSettings.featureTableRoot;
    gSettings.featureTableRoot = featureTable_createList(u"Target");
    EXPECT_EQ(0, fileXMLDict_importFile(u16(path).c_str(), 0));
    EXPECT_EQ(0, dgnhost_messageBoxCount()) << "box: " << std::string(lastBox().begin(), lastBox().end());
    ASSERT_NE(nullptr, gSettings.featureTableRoot->firstChild);
    EXPECT_STREQ("Roads", gSettings.featureTableRoot->firstChild->settings.name);
    ASSERT_NE(nullptr, gSettings.featureTableRoot->firstChild->firstChild);
    EXPECT_STREQ("Kerb", gSettings.featureTableRoot->firstChild->firstChild->settings.name);
    featureTable_destroyList(&gSettings.featureTableRoot);
    gSettings.featureTableRoot = saved;
}

TEST_F(XMLDict, ImportWarnsOnMissingOrWrongCrcAndGoesOn)
{
    ASSERT_TRUE(fileXMLDict_export(&info, u16(path).c_str()));
    std::string xml = readFile(path);
    TLLIB_SYMBOLOGYFEATURE* saved = gSettings.featureTableRoot;
    gSettings.featureTableRoot = featureTable_createList(u"Target");

    // Edited feature text: mismatch, and the edited value is imported.
    std::string edited = xml;
    edited.replace(edited.find("Kerb"), 4, "Curb");
    std::ofstream(path) << edited;
    EXPECT_EQ(0, fileXMLDict_importFile(u16(path).c_str(), 0));
    EXPECT_EQ(u"CRC checksum mismatch.", lastBox());
    EXPECT_STREQ("Curb", gSettings.featureTableRoot->firstChild->firstChild->settings.name);

    // No CRCchecksum element.
    std::string noCrc = xml.substr(0, xml.find("<CRCchecksum")) + "</ECSchema>\n";
    std::ofstream(path) << noCrc;
    dgnhost_clearMessageBoxes();
    EXPECT_EQ(0, fileXMLDict_importFile(u16(path).c_str(), 0));
    EXPECT_EQ(u"Missing CRC.", lastBox());

    // Not XML; no feature table.
    std::ofstream(path) << "not xml";
    EXPECT_EQ(0x8000, fileXMLDict_importFile(u16(path).c_str(), 0));
    EXPECT_EQ(u"Selected file is not valid dictionary xml file.", lastBox());
    std::ofstream(path) << "<ECSchema><Header/></ECSchema>";
    EXPECT_EQ(0x8000, fileXMLDict_importFile(u16(path).c_str(), 0));
    EXPECT_EQ(u"Missing feature table node in dictionary xml file.", lastBox());

    featureTable_destroyList(&gSettings.featureTableRoot);
    gSettings.featureTableRoot = saved;
}

}  // namespace
