// What every fuzz harness shares: a private scratch folder for inputs that a
// reader takes as files, exact-size heap copies of texts and buffers (so a
// read or write one unit past a text or past a buffer whose size the header
// states is caught by AddressSanitizer), the conversion of input bytes to
// wide text that reaches every UTF-16 code unit, and a reader that takes
// option bytes and NUL-separated fields off the front of an input.
//
// A harness calls the reader as a user's file or text first reaches it, then
// puts back what the reader may have left in the host (message boxes,
// loaded tables, open files) so that one input does not change the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "mdlFile.h"

namespace fuzz {

// The process's scratch folder ("<tmp>/trelvamond_fuzz_XXXXXX/"), made on
// first use and removed with its files when the process ends normally.
const std::string& scratch();
// Writes the bytes to the file of that name in the scratch folder (replacing
// it) and returns its path.
std::string writeFile(std::string_view name, std::string_view bytes);
std::string writeFile(std::string_view name, const uint8_t* data, size_t size);

// Bytes to UTF-16 without refusing anything: a well-formed or merely
// well-shaped UTF-8 sequence gives its code point (surrogate code points
// included, as lone units), a code point above U+FFFF a surrogate pair, and
// any other byte the unit of the same value. NUL bytes stay NUL units.
std::u16string wide(std::string_view bytes);

// A terminated heap copy exactly one unit longer than the text.
template <typename Char>
class ExactText
{
public:
    explicit ExactText(std::basic_string_view<Char> text) : m_size(text.size()), m_units(new Char[text.size() + 1])
    {
        text.copy(m_units.get(), text.size());
        m_units[text.size()] = 0;
    }
    Char* get() const { return m_units.get(); }
    size_t size() const { return m_size; }

private:
    size_t m_size;
    std::unique_ptr<Char[]> m_units;
};
using NarrowText = ExactText<char>;
using WideText = ExactText<char16_t>;

// A heap buffer of exactly `units` units, filled with a byte pattern that is
// no terminator, for functions that write without being told the size.
template <typename Char>
std::unique_ptr<Char[]> exactBuffer(size_t units)
{
    std::unique_ptr<Char[]> b(new Char[units ? units : 1]);
    for (size_t i = 0; i < (units ? units : 1); ++i)
        b[i] = static_cast<Char>(0x5A);
    return b;
}

// Takes the input apart from its front: option bytes, then fields that end
// at a NUL byte (the last field at the end of the input). Past the end,
// bytes read 0 and fields are empty.
class Input
{
public:
    Input(const uint8_t* data, size_t size) : m_rest(reinterpret_cast<const char*>(data), size) {}
    uint8_t byte();
    // A number from 0 to count - 1.
    unsigned pick(unsigned count) { return count ? byte() % count : 0; }
    bool flag() { return byte() & 1; }
    std::string_view field();
    // Everything not yet taken.
    std::string_view rest() const { return m_rest; }
    bool empty() const { return m_rest.empty(); }

private:
    std::string_view m_rest;
};

// Sets the process up as the test programs run: the UTF-8 locale of the tests
// (LANG=en_US.UTF-8) as the C locale's environment, nothing interactive.
// Called once from LLVMFuzzerInitialize.
void initProcess();

// Empties the host's records of message boxes and their queued answers.
void clearHostMessages();

// For the harnesses of readers that open the design files or folders an
// input names: makes the scratch folder the working folder and writes the
// design file "Plan.dgn" there (a design model "Default" and a sheet model
// "Sheet", converted by the host from its text form). Aborts when it cannot.
void workInScratchWithPlan();
// True when the input, in any encoding the text-file reader knows, could
// name something outside the working folder: a "/", "\", "$" or "~" byte,
// or two dots with nothing but NUL bytes between them ("..", also as UTF-16
// or UTF-32). Such inputs are passed over, so that a reader never walks,
// opens or saves the machine's own files.
bool mayNameOutsideScratch(std::string_view input);

// For the harnesses of the table imports: while it lives, the settings
// record is cleared with an empty list of feature tables at its root for the
// reader to fill; on leaving, the list is freed, the record cleared and the
// host's messages emptied, so that one input does not change the next.
class ImportScope
{
public:
    ImportScope();
    ~ImportScope();
    ImportScope(const ImportScope&) = delete;
    ImportScope& operator=(const ImportScope&) = delete;
};

// Writes the bytes to the scratch file of that name (as writeFile) and
// returns its path as the plug-in names files.
WString importFile(std::string_view name, std::string_view bytes);
WString importFile(std::string_view name, const uint8_t* data, size_t size);

}  // namespace fuzz
