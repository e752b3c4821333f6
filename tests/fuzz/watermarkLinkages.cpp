// Watermark and marker linkages as a design file carries them: the file (in
// text form) is opened, every element is read as a watermark with a marker
// record, and the active model's valid watermarks are found.
#include "fuzzSupport.h"

#include "mdlElmdscr.h"
#include "mdlFile.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlDgnFile.h"
#include "watermarkRead.h"
#include "watermarkUserData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WString path = mdlFile_fromSystemPath(fuzz::writeFile("input.dgn.txt", data, size).c_str());
    if (dgnhost_openDesignFile(path.c_str(), nullptr, false) != SUCCESS)
        return 0;
    DgnModelRef* model = tlDgnFile_getActiveModel();
    UInt32 first = 0, end = 0;
    if (tlDgnFile_getGraphicElmPos(model, &first, &end) == 0) {
        for (UInt32 pos = first; pos < end;) {
            MSElementDescr* descriptor = nullptr;
            UInt32 next = 0;
            if (mdlElmdscr_read(&descriptor, pos, model, 0, &next) == 0 || next <= pos)
                break;
            mdlElmdscr_freeAll(&descriptor);
            WatermarkInfo info{};
            MarkerInfo marker{};
            int markerResult = 0, hashResult = 0;
            watermarkUserData_readLinkages(pos, &info, &marker, &markerResult, model, &hashResult);
            watermarkUserData_free(&info);
            watermarkRead_isMarkerOrWatermark(pos, model);
            pos = next;
        }
    }
    watermarkRead_findValidWatermarks(model, false);
    dgnhost_clearMessageBoxes();
    dgnhost_resetActiveModel();
    return 0;
}
