// fteUserData: the edited feature's user data in its three views.
#include "fteUserData.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fteHooks.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlTChar.h"

namespace {
constexpr int WORD_BYTES = 2;
constexpr int ROW_BYTES = FTEUSERDATA_WORDS * WORD_BYTES;

// The row of words shown and the word the user chose last.
struct UserDataState
{
    int row = 0;
    int column = 0;
};

UserDataState& state()
{
    static UserDataState s;
    return s;
}

ELEMENT_SYMBOLOGY& y() { return symbologyDialog.symbology; }

int entryType() { return gSettings.dialog.fte.props.iUserDataEntryType; }

bool wordEntry()
{
    return entryType() == FTEUSERDATA_ENTRY_WORDS_HEX || entryType() == FTEUSERDATA_ENTRY_WORDS_DECIMAL;
}

int length() { return int(std::min<uint32_t>(y().userDataLength, FTEUSERDATA_LIMIT)); }

// The bytes as two upper-case hexadecimal digits each, and as printable
// text with "." for every other byte.
std::string hexText()
{
    const char* digits = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < length(); ++i) {
        out += digits[y().userData[i] >> 4];
        out += digits[y().userData[i] & 0xF];
    }
    return out;
}

std::string printableText()
{
    std::string out;
    for (int i = 0; i < length(); ++i)
        out += std::isprint(y().userData[i]) ? char(y().userData[i]) : '.';
    return out;
}

// The settings' display fields keep what fits of the two views (whole
// bytes of the hexadecimal one); the items show them whole.
void refreshViews()
{
    auto& props = gSettings.dialog.fte.props;
    std::string hex = hexText().substr(0, (sizeof props.cUserDataHexA - 1) / 2 * 2);
    std::memcpy(props.cUserDataHexA, hex.c_str(), hex.size() + 1);
    std::string printable = printableText().substr(0, sizeof props.cUserDataAsciiA - 1);
    std::memcpy(props.cUserDataAsciiA, printable.c_str(), printable.size() + 1);
}

// A new content of the given bytes: the rest of the buffer cleared.
void replaceData(const unsigned char* bytes, int count)
{
    count = std::clamp(count, 0, FTEUSERDATA_LIMIT);
    std::memset(y().userData, 0, sizeof y().userData);
    std::memcpy(y().userData, bytes, size_t(count));
    y().userDataLength = uint32_t(count);
    refreshViews();
}

// The row that holds the data's last byte (0 without data): a row past it
// shows nothing of the data, so the view steps back to it.
void keepRowInData()
{
    int lastRow = length() > 0 ? (length() - 1) / ROW_BYTES : 0;
    state().row = std::clamp(state().row, 0, lastRow);
}

int word(int index)
{
    int at = index * WORD_BYTES;
    int low = at < length() ? y().userData[at] : 0;
    int high = at + 1 < length() ? y().userData[at + 1] : 0;
    return low | (high << 8);
}

void showText(MSDialog* dialog, int type, int id, const std::u16string& text, bool* found = nullptr)
{
    RawItemHdr* item = fteHooks_findItem(dialog, type, id);
    if (found)
        *found = item != nullptr;
    if (item && mdlDialog_rItemValueSet(nullptr, item, MSValueDescr(text.c_str())) == SUCCESS)
        mdlDialog_rItemStateSet(nullptr, item);
}

void showNumber(MSDialog* dialog, int id, int value)
{
    if (RawItemHdr* item = fteHooks_findItem(dialog, DITEM_SpinBox, id))
        mdlDialog_itemSetValue(item->ownerDialog, item->itemIndex, MSValueDescr(double(value)));
}
}  // namespace

void fteUserData_show(MSDialog* dialog)
{
    refreshViews();
    keepRowInData();
    if (!dialog)
        return;
    std::u16string hex = tlConv_fromNarrow(hexText().c_str());
    if (entryType() == FTEUSERDATA_ENTRY_TEXT || entryType() == FTEUSERDATA_ENTRY_HEX)
        showText(dialog, DITEM_MLText, FTEUSERDATA_TEXT_ITEM,
                 entryType() == FTEUSERDATA_ENTRY_TEXT ? tlConv_fromNarrow(printableText().c_str()) : hex);
    showText(dialog, DITEM_Text, FTEUSERDATA_HEX_ITEM, hex);
    if (wordEntry()) {
        for (int column = 0; column < FTEUSERDATA_WORDS; ++column)
            showText(dialog, DITEM_Text, FTEUSERDATA_FIRST_WORD_ITEM + column,
                     fteUserData_wordText(state().row * FTEUSERDATA_WORDS + column));
        showText(dialog, DITEM_Text, FTEUSERDATA_CHOSEN_WORD_ITEM,
                 fteUserData_wordText(state().row * FTEUSERDATA_WORDS + state().column));
    }
    showNumber(dialog, FTEUSERDATA_ROW_ITEM, state().row);
    showNumber(dialog, FTEUSERDATA_LENGTH_ITEM, length());
}

void fteUserData_takeText(const char* text)
{
    replaceData(reinterpret_cast<const unsigned char*>(text ? text : ""), int(std::strlen(text ? text : "")));
}

bool fteUserData_takeHex(const char* text)
{
    unsigned char bytes[FTEUSERDATA_LIMIT] = {};
    int count = 0;
    const char* p = text ? text : "";
    while (count < FTEUSERDATA_LIMIT) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!std::isxdigit(static_cast<unsigned char>(*p)))
            break;
        char pair[3] = {*p++, 0, 0};
        if (std::isxdigit(static_cast<unsigned char>(*p)))
            pair[1] = *p++;
        bytes[count++] = static_cast<unsigned char>(std::strtoul(pair, nullptr, 16));
    }
    bool empty = text == nullptr || *text == 0;
    if (count == 0 && !empty)
        return false;
    replaceData(bytes, count);
    return true;
}

bool fteUserData_takeWord(int column, const char16_t* text)
{
    int index = state().row * FTEUSERDATA_WORDS + column;
    int at = index * WORD_BYTES;
    if (column < 0 || column >= FTEUSERDATA_WORDS || at >= length() || !text || !wordEntry())
        return false;
    // The whole typed text: a word followed by anything but blanks is refused.
    std::string typed = tlConv_toNarrow(text);
    const char* narrow = typed.c_str();
    bool hex = entryType() == FTEUSERDATA_ENTRY_WORDS_HEX;
    char* end = nullptr;
    errno = 0;
    long value = hex ? long(std::strtoul(narrow, &end, 16)) : std::strtol(narrow, &end, 10);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == narrow || (end && *end) || errno == ERANGE)

        return false;
    // As a 16-bit word takes it: the low 16 bits, negative numbers in two's complement.
    unsigned bits = static_cast<unsigned>(value) & 0xFFFFu;
    y().userData[at] = static_cast<unsigned char>(bits & 0xFF);
    if (at + 1 < length())
        y().userData[at + 1] = static_cast<unsigned char>(bits >> 8);
    refreshViews();
    return true;
}

void fteUserData_takeLength(int newLength)
{
    newLength = std::clamp(newLength, 0, FTEUSERDATA_LIMIT);
    std::memset(y().userData + newLength, 0, sizeof y().userData - size_t(newLength));
    y().userDataLength = uint32_t(newLength);
    refreshViews();
}

int fteUserData_row() { return state().row; }

void fteUserData_setRow(int row) { state().row = std::max(row, 0); }

int fteUserData_column() { return state().column; }

void fteUserData_setColumn(int column) { state().column = std::clamp(column, 0, FTEUSERDATA_WORDS - 1); }

std::u16string fteUserData_wordText(int index)
{
    TChar text[16] = {};
    tlTChar_snprintf(text, 16, entryType() == FTEUSERDATA_ENTRY_WORDS_DECIMAL ? u"%04hd" : u"%04hX", word(index));
    return text;
}
