// Data blocks: their disk copies as tlData_loadRawDataFromFile reads them,
// blocks joined from the chunk elements of a design file (given in text
// form), and the decoders run over what was read.
//
// Input: a mode byte (bit 0: disk copy / design text), the block id (two
// bytes), eight decoder steps, then the file.
#include "fuzzSupport.h"

#include "dlmSystem.h"
#include "mdlFile.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    dgnhost_resetActiveModel();
    return 0;
}

namespace {

// Each step: the low three bits choose a decoder (7 moves the offset), the
// high five give its size.
void decode(const byte* block, UInt32 length, const uint8_t* steps)
{
    UInt32 offset = 0;
    for (int i = 0; i < 8; ++i) {
        int size = steps[i] >> 3;
        switch (steps[i] & 7) {
        case 0: {
            UInt16 v;
            tlData_decodeUnsignedShort(&v, block, &offset, length);
            break;
        }
        case 1: {
            int v;
            tlData_decodeInt(&v, block, &offset, length);
            Int32 w;
            tlData_decodeLongInt(&w, block, &offset, length);
            break;
        }
        case 2: {
            double v;
            tlData_decodeDouble(&v, block, &offset, length);
            break;
        }
        case 3: {
            auto text = fuzz::exactBuffer<TChar>(static_cast<size_t>(size));
            tlData_decodeString(text.get(), block, &offset, size, length);
            break;
        }
        case 4: {
            auto text = fuzz::exactBuffer<TChar>(static_cast<size_t>(size));
            tlData_decodeWideCharString(text.get(), block, &offset, length, size);
            break;
        }
        case 5: {
            auto bytes = fuzz::exactBuffer<byte>(static_cast<size_t>(size));
            tlData_decodeByteArray(bytes.get(), &offset, block, static_cast<UInt32>(size), length);
            break;
        }
        case 6: {
            if (length >= 8) {
                double values[4];
                tlData_convertRawFormatToDoubles(values, block, static_cast<int>(length / 8 < 4 ? length / 8 : 4));
            }
            break;
        }
        default: offset = length ? static_cast<UInt32>(size) * 131u % (length + 4) : static_cast<UInt32>(size); break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    uint8_t mode = in.byte();
    int id = in.byte();
    id |= in.byte() << 8;
    uint8_t steps[8];
    for (uint8_t& s : steps)
        s = in.byte();

    if (mode & 1) {
        fuzz::NarrowText text(in.rest().substr(0, in.rest().find('\0')));
        if (dgnhost_loadDesignText(text.get(), nullptr) == SUCCESS) {
            tlData_doesDataExist(id, nullptr);
            UInt32 length = 0;
            byte* block = tlData_ConstructRawDataFromFile(&length, id, nullptr);
            if (block) {
                decode(block, length, steps);
                dlmSystem_mdlFree(block);
            }
        }
        dgnhost_resetActiveModel();
        return 0;
    }
    WString path = mdlFile_fromSystemPath(fuzz::writeFile("block.dat", in.rest()).c_str());
    byte* block = nullptr;
    UInt32 length = 0;
    int readId = 0;
    if (tlData_loadRawDataFromFile(&block, &length, &readId, nullptr, nullptr, path.c_str(), 0) == 0 && block) {
        decode(block, length, steps);
        dlmSystem_mdlFree(block);
    } else if (block) {
        __builtin_trap();  // a failed read hands out no buffer
    }
    return 0;
}
