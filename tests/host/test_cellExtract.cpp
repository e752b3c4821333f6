// Taking a placed cell apart (mdlCell_extract): origin, range, the scale of
// each axis and the rotation left when it is divided out, for 3-D and 2-D
// cells.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "mdlCell.h"
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "mdlElmdscr.h"
#include "msCfgVar.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "testSupport.h"

namespace {

// Places a one-line cell from a library written on the spot and checks that taking it apart gives
// back the origin, scale, rotation and name it was placed with. The fixture points MS_CELL at its
// own temporary directory, so the library is found by its bare name, and it resets the host's
// libraries and active model before and after each test. The descriptor that place returns belongs
// to the test, which frees it.
struct CellExtract : ::testing::Test
{
    testSupport::TempDir dir{"cellExtract"};
    void SetUp() override
    {
        dgnhost_resetActiveModel();
        dgnhost_resetCellLibraries();
        msCfgVar_define(u"MS_CELL", dir.u16().c_str(), CFGLEVEL_User);
    }
    void TearDown() override
    {
        dgnhost_resetCellLibraries();
        dgnhost_resetActiveModel();
        msCfgVar_reset();
    }
    MSElementDescrP place(const char* is3D, const DPoint3d& origin, const DPoint3d& scale, const RotMatrix& rotation)
    {
        // The unnamed stream closes at the end of the statement, so the library is complete on
        // disk before it is attached.
        std::ofstream(dir / "ex.cel") << "dgnhost design file 1\nfile kind=cell\nmodel 0 \"BOX\" type=cell 3d=" << is3D
                                      << "\nel type=line lv=64 start=0,0,0 end=10,0,0\nend\n";
        EXPECT_EQ(mdlCell_attachLibrary(nullptr, u"ex", nullptr, false), SUCCESS);
        MSElementDescrP cell = nullptr;
        EXPECT_EQ(mdlCell_getElmDscr(&cell, nullptr, &origin, &scale, false, &rotation, 0, 0, u"BOX", nullptr),
                  SUCCESS);
        return cell;
    }
};

}  // namespace

TEST_F(CellExtract, ScaleAndRotationComeApart)
{
    struct Case
    {
        const char* is3D;
        DPoint3d scale;
    };
    const RotMatrix quarter{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    // The 2-D case keeps its z scale at 1, since a flat cell has no depth from which another value
    // could be recovered.
    for (const Case& c : {Case{"1", {2, 3, 4}}, Case{"0", {2, 3, 1}}}) {
        SCOPED_TRACE(c.is3D);
        MSElementDescrP cell = place(c.is3D, DPoint3d{100, 50, 0}, c.scale, quarter);
        ASSERT_NE(cell, nullptr);
        DPoint3d origin{}, scale{};
        double rotation[9] = {};
        WChar name[16] = {};
        ASSERT_EQ(mdlCell_extract(&origin, nullptr, rotation, &scale, name, 16, &cell->el), SUCCESS);
        EXPECT_EQ(std::u16string(name), u"BOX");
        EXPECT_NEAR(origin.x, 100, 1e-9);
        EXPECT_NEAR(origin.y, 50, 1e-9);
        EXPECT_NEAR(scale.x, c.scale.x, 1e-9);
        EXPECT_NEAR(scale.y, c.scale.y, 1e-9);
        EXPECT_NEAR(scale.z, c.scale.z, 1e-9);
        // The nine values come row by row: index 3 is row 1, column 0, which is 1 in the quarter
        // turn.
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(rotation[i], quarter.form3d[i / 3][i % 3], 1e-9) << i;
        // Outputs not wanted stay untouched.
        EXPECT_EQ(mdlCell_extract(nullptr, nullptr, nullptr, nullptr, nullptr, 0, &cell->el), SUCCESS);
        mdlElmdscr_freeAll(&cell);
    }
}
