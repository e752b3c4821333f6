// Text files of every encoding as the library opens and reads them line by
// line, in a UTF-8 locale and in a single-byte one.
//
// Input: an option byte (UTF-8 flag, keep-line-end flag, which readers take
// the lines), the size of the line buffers (1 to 256), then the file.
#include "fuzzSupport.h"

#include <clocale>
#include <cstdlib>

#include "tlTextFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

namespace {

void readAll(const TChar* path, uint8_t options, int size)
{
    TLTextFile file{};
    if (tlTextFile_openExt(&file, path, TLTEXTFILE_OPEN_READ, options & 1) != 0)
        return;
    int keepLineEnd = options >> 1 & 1;
    // The reader of each line rotates through the four, starting where the
    // options say, so that readers also follow one another within a file.
    unsigned reader = options >> 2 & 3;
    for (int line = 0; line < 100000; ++line, ++reader) {
        int status = 0;
        switch (reader & 3) {
        case 0: {
            auto buffer = fuzz::exactBuffer<TChar>(static_cast<size_t>(size));
            status = tlTextFile_getTString(buffer.get(), size, &file, keepLineEnd);
            break;
        }
        case 1: {
            auto buffer = fuzz::exactBuffer<char>(static_cast<size_t>(size));
            status = tlTextFile_getAString(buffer.get(), size, &file, keepLineEnd);
            break;
        }
        case 2: {
            TChar* text = nullptr;
            status = tlTextFile_getTStringP(&file, &text);
            if (text)
                tlTextFile_freeTString(&text);
            break;
        }
        default: {
            char* text = nullptr;
            status = tlTextFile_getAStringP(&file, &text);
            if (text)
                tlTextFile_freeAString(&text);
            break;
        }
        }
        tlTextFile_getPosition(&file);
        if (status != 0)
            break;
    }
    tlTextFile_close(&file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    uint8_t options = in.byte();
    int lineSize = 1 + in.byte();
    std::string path = fuzz::writeFile("input.txt", in.rest());
    fuzz::WideText wpath(fuzz::wide(path));
    for (const char* locale : {"en_US.UTF-8", "en_US.ISO-8859-1"}) {
        if (!std::setlocale(LC_ALL, locale))
            std::abort();  // scripts/setup installs both locales
        readAll(wpath.get(), options, lineSize);
    }
    std::setlocale(LC_ALL, "C");
    return 0;
}
