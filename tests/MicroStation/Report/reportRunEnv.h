// The report-run tests' surroundings on top of the report fixture: a
// stand-in design file of one model "Plan" with the levels Roads and Walls,
// a loaded table with a Road and a Wall feature, a logged-in user with the
// reporting right, one open view, and report settings with a small set of
// columns so that the rows are worked out by hand.
#pragma once
#include "reportTestEnv.h"

#include <fstream>

#include "certify.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureTable.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlSystemRun.h"
#include "mdlVBA.h"
#include "mdlVBADriver.h"
#include "mdlView.h"
#include "mdlViewDriver.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "report.h"
#include "reportRun.h"
#include "reportXml.h"
#include "tlDgnFile.h"
#include "tlStringDynamic.h"
#include "usersTypes.h"

namespace reportrun {

using testSupport::utf8;

// A caller gets a body in which just the level and colour toggles are set. The others stay as the
// zero fill left them, so a feature built here is described by its level name and colour.
inline TLLIB_SYMBOLOGYDIALOG body(const char* name, int type, const char* level, int colour)
{
    TLLIB_SYMBOLOGYDIALOG b;
    // The zero fill also ends the two strings: each strncpy below copies at most one byte less
    // than its field, so the last byte stays 0 even for a name that is too long.
    std::memset(&b, 0, sizeof(b));
    std::strncpy(b.name, name, sizeof(b.name) - 1);
    featureDefaults_setElmTypeMask(&b, type, false);
    b.levelToggle = 1;
    std::strncpy(b.symbology.levelName, level, sizeof(b.symbology.levelName) - 1);
    b.colourToggle = 1;
    b.symbology.colour = static_cast<uint32_t>(colour);
    return b;
}

// Line elements: Road is Roads in colour 3, Wall is Walls in colour 1.
inline std::string line(int id, int level, int colour, int y)
{
    // For example line(2, 65, 5, 10) gives "el 2 type=line lv=65 co=5 start=0,10 end=10,10" and a
    // line end. The y value keeps the lines of one design apart.
    return "el " + std::to_string(id) + " type=line lv=" + std::to_string(level) + " co=" + std::to_string(colour) +
           " start=0," + std::to_string(y) + " end=10," + std::to_string(y) + "\n";
}

// SetUp prepares settings, table and host state but opens no design: a test or a derived fixture
// calls open() for that, once the settings are in place.
struct Fixture : reporttest::Fixture
{
    // Borrowed: the list belongs to gSettings.featureTableRoot, through which TearDown destroys
    // it. Do not free it through this pointer.
    TLLIB_SYMBOLOGYFEATURE* table = nullptr;
    // Empty until open() has run. Tests use the path to open the same design again after a run.
    std::string dgn;

    void SetUp() override
    {
        // This must come first: the base clears the whole of gSettings and applies the defaults,
        // so anything set earlier would be lost.
        reporttest::Fixture::SetUp();
        // The supported-type list the start-up defaults give.
        constexpr int32_t locateTypes[] = {2,  35, 17, 7,  3,  4,  14, 12, 27, 16,  11,
                                           15, 6,  33, 37, 34, 23, 18, 19, 24, 105, 0};
        // The copy takes its size from the source, 22 entries with the closing zero, so the
        // settings' array must hold at least that many.
        std::memcpy(gSettings.locateElementTypes, locateTypes, sizeof(locateTypes));
        // An assignment, not an added bit: the user has this one right and no other, whatever the
        // defaults gave.
        gSettings.userProfile.privileges = USERPRIV_REPORTING;
        gSettings.bGraphicsMode = 1;
        // This and the line above turn round the base fixture's non-graphical setting.
        gSettings.iNonGraphical = 0;
        gSettings.UseScale = 1;
        gSettings.ActiveScale = 1.0;
        gSettings.ignoreListGroupId = -1;
        CONFORM_SCAN_TYPES& scan = gSettings.dialog.conform.scanType;
        scan.iLinear = scan.iShape = scan.iText = scan.iCells = scan.iDim = 1;
        gSettings.config.iReportMaxLoggable = 50;
        table = featureTable_createList(u"Roads");
        gSettings.featureTableRoot = table;
        // Level id 65 becomes "Roads" and 66 "Walls". A line on level 65 in colour 3 therefore
        // matches Road, and the same line in colour 5 does not.
        TLLIB_SYMBOLOGYDIALOG road = bodyOf("Road", 65, 3), wall = bodyOf("Wall", 66, 1);
        feature_addNewUnderFeature(table, &road, table, 0);
        feature_addNewUnderFeature(table, &wall, table, 0);
        // Called once both features hang under the root, so that it works on the finished list.
        featureTable_addListIds(table);
        tlStringDynamic_addA(&gSettings.cLoadedTablesP, "Roads");
        REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
        r.iType = StorageMode_Native;
        std::strcpy(r.cReportNameA, "7");
        std::strcpy(r.cUserReportNameA, "Plan check");
        r.iAllErrors = 0;
        r.iErrorSummary = 1;
        r.iFeatureSummary = 0;
        r.iWaterMarks = 0;
        r.iDesignFileNameOpt = 2;
        // Each column block is cleared as a whole before its few columns are switched on. Clearing
        // after the switches would leave the report without them.
        r.file = REPORT_FILE_SETTINGS{};
        r.design = REPORT_DESIGN_COLUMNS{};
        r.design.iRefScale = r.design.iNumElmsPassed = r.design.iNumElmsFailed = 1;
        r.summary.error = REPORT_ERROR_SUMMARY{};
        r.summary.error.iElementLevel = r.summary.error.iLineColour = 1;
        r.summary.feature = REPORT_FEATURE_SUMMARY{};
        r.detail.error = REPORT_ERROR_DETAIL{};
        // The host's views, input and macro records are shared by all tests of the process, so
        // they are emptied here as well as in TearDown.
        dgnhost_resetViews();
        dgnhost_clearInput();
        dgnhost_resetVBA();
        certify_reset();
    }
    void TearDown() override
    {
        // The settings own these lists and the string. They go before the base's TearDown, which
        // overwrites gSettings with zeros and would lose the pointers.
        featureTable_destroyList(&gSettings.featureTableRoot);
        tlList_destroy(&gSettings.featureTableInfoList);
        tlStringDynamic_freeA(&gSettings.cLoadedTablesP);
        dgnhost_resetViews();
        dgnhost_resetActiveModel();
        dgnhost_clearInput();
        dgnhost_setKeyinHandler(nullptr, nullptr);
        dgnhost_resetVBA();
        reporttest::Fixture::TearDown();
    }
    static TLLIB_SYMBOLOGYDIALOG bodyOf(const char* name, int levelId, int colour)
    {
        // Any level id other than 65 gives "Walls", so a new level needs a case of its own here.
        return body(name, FEATURE_TYPE_LINEAR, levelId == 65 ? "Roads" : "Walls", colour);
    }
    // Writes and opens the design file "plan.dgn" with the element lines.
    void open(const std::string& elements)
    {
        std::filesystem::path text = temp / "plan.dgn.txt";
        // The stream is a temporary that closes at the end of the statement, so the text is
        // complete on disk before the converter reads it.
        std::ofstream(text) << "dgnhost design file 1\n"
                               "model 0 \"Plan\" type=design 3d=0\n"
                               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 "
                               "origin=0,0,0\n"
                               "level 64 \"Default\" code=0\n"
                               "level 65 \"Roads\" code=1\n"
                               "level 66 \"Walls\" code=2\n"
                            << elements << "end\n";
        dgn = (temp / "plan.dgn").string();
        // A failed ASSERT leaves just this helper. The calling test goes on with whatever design
        // was active before.
        ASSERT_EQ(dgnhost_convertDesignFile(text.u16string().c_str(), testSupport::wide(dgn).c_str(), 0), SUCCESS);
        ASSERT_EQ(dgnhost_openDesignFile(testSupport::wide(dgn).c_str(), nullptr, false), SUCCESS);
    }
    // Two matched and two unmatched lines.
    void openRoadsAndWalls() { open(line(1, 65, 3, 0) + line(2, 65, 5, 10) + line(3, 66, 1, 20) + line(4, 66, 7, 30)); }
    // The rows of a native report document: "child=value|..." per row.
    reporttest::Rows nativeRows(const std::string& file)
    {
        // Plain text search, no XML parser: "<Row><A>1</A><B/></Row>" gives the row "A=1|B=".
        // Values are copied as they stand in the file, with no entity decoded.
        std::string xml = testSupport::readFile(reportFile(file));
        reporttest::Rows rows;
        size_t at = 0;
        while ((at = xml.find("<Row>", at)) != std::string::npos) {
            size_t end = xml.find("</Row>", at);
            // 5 is the length of "<Row>", so the piece holds what lies between the two row tags.
            std::string row = xml.substr(at + 5, end - at - 5);
            std::string shown;
            size_t p = 0;
            while ((p = row.find('<', p)) != std::string::npos) {
                size_t close = row.find('>', p);
                std::string name = row.substr(p + 1, close - p - 1);
                if (!name.empty() && name[0] != '/') {
                    // An empty element such as "<B/>" has no closing tag to look for. It is shown
                    // as "B=", which keeps the column visible in the comparison.
                    if (name.back() == '/') {
                        shown += (shown.empty() ? "" : "|") + name.substr(0, name.size() - 1) + "=";
                        p = close + 1;
                        continue;
                    }
                    size_t valueEnd = row.find("</" + name + ">", close);
                    shown += (shown.empty() ? "" : "|") + name + "=" + row.substr(close + 1, valueEnd - close - 1);
                    // The position stops at the closing tag. The next turn reads its name with a
                    // leading '/', and the branch below steps over it.
                    p = valueEnd;
                } else {
                    p = close + 1;
                }
            }
            rows.push_back(testSupport::wide(shown));
            // Searching on from the closing tag finds the next "<Row>" and ends the loop when
            // there is none.
            at = end;
        }
        return rows;
    }
    std::vector<std::string> boxTexts()
    {
        // The texts come in the order the boxes were shown since the last clearing.
        std::vector<std::string> texts;
        for (int i = 0; i < dgnhost_messageBoxCount(); ++i)
            texts.push_back(utf8(dgnhost_getMessageBox(i)->text.c_str()));
        return texts;
    }
};

}  // namespace reportrun
