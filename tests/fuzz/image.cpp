// Image files (PPM, BMP) as the host and the library read them into RGB
// buffers, with and without a size to scale to.
//
// Input: an option byte (the file type asked for, a requested size), then
// the file.
#include "fuzzSupport.h"

#include "dlmSystem.h"
#include "mdlFile.h"
#include "mdlImage.h"
#include "tlImage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    uint8_t options = in.byte();
    WString path = mdlFile_fromSystemPath(fuzz::writeFile("input.img", in.rest()).c_str());
    int type = options % 3;
    Point2d requested{static_cast<int>(options >> 2 & 7) * 3 - 1, static_cast<int>(options >> 5) * 2 - 1};

    byte* buffer = nullptr;
    Point2d imageSize{0, 0};
    if (mdlImage_readFileToRGB(&buffer, &imageSize, path.c_str(), type, options & 0x80 ? &requested : nullptr) ==
            SUCCESS &&
        buffer) {
        // Every byte of the promised size is there: read them all.
        size_t bytes = static_cast<size_t>(imageSize.x) * static_cast<size_t>(imageSize.y) * 3;
        volatile byte sum = 0;
        for (size_t i = 0; i < bytes; ++i)
            sum = static_cast<byte>(sum + buffer[i]);
        dlmSystem_mdlFree(buffer);
    }
    mdlImage_typeFromFile(path.c_str());
    buffer = nullptr;
    int format = -1;
    if (tlImage_readFileToRGB(&buffer, &imageSize, path.c_str(), type, &format, &requested) == 0 && buffer)
        dlmSystem_mdlFree(buffer);
    return 0;
}
