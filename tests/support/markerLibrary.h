// A certify cell library for tests of certification and of the report run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "msModel.h"
#include "msModelDriver.h"

namespace markerLibrary {

// The marker cell library certify.cel in dir: the marker cell CERTMARK and
// the watermark cell CERTWM, one line each.
inline void writeMarkerLibrary(const std::filesystem::path& dir)
{
    std::ofstream(dir / "certify.cel.txt") << "dgnhost design file 1\nfile kind=cell\n"
                                              "model 0 \"Default\" type=design 3d=1\n"
                                              "model 1 \"CERTMARK\" type=cell 3d=1\n"
                                              "el type=line start=0,0,0 end=1000,0,0\n"
                                              "model 2 \"CERTWM\" type=cell 3d=1\n"
                                              "el type=line start=0,0,0 end=1000,0,0\n"
                                              "end\n";
    ASSERT_EQ(dgnhost_convertDesignFile((dir / "certify.cel.txt").u16string().c_str(),
                                        (dir / "certify.cel").u16string().c_str(), DGNFILE_FORMAT_Container),
              SUCCESS);
}

}  // namespace markerLibrary
