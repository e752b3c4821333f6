// fDCT: dictionaries of the predecessor product.
#include "fDCT.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "feature.h"
#include "featureKeyin.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "tlDialog.h"
#include "tlLevel.h"
#include "tlTChar.h"
#include "tlTCharPath.h"

#include "tlText.h"

namespace {
// The header is copied straight over three of these, 3 x 8 = 24 bytes, so the order and size of
// the two members must match the file.
struct Section
{
    int32_t offset;
    int32_t count;
};

// The file's bytes; false when it cannot be read.
bool readBytes(const TChar* path, std::vector<unsigned char>& bytes)
{
    // The file system names files in UTF-8, whatever the locale.
    FILE* file = std::fopen(tlTCharPath_fromText(path).c_str(), "rb");
    if (!file)
        return false;
    unsigned char buffer[4096];
    // fread returns 0 at the end and on an error alike. A read that breaks off early is caught
    // later, because readSections demands the exact size.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    return true;
}

// The three sections when the file is valid: its size is the header and
// the counted records (in 64-bit arithmetic), no count is negative, and a
// section of one record or more lies within the records' bytes.
bool readSections(const std::vector<unsigned char>& bytes, Section sections[3])
{
    // Must precede the copy, which reads all 24 bytes of the header.
    if (bytes.size() < FDCT_HEADER_SIZE)
        return false;
    std::memcpy(sections, bytes.data(), FDCT_HEADER_SIZE);
    int64_t total = 0;
    for (int i = 0; i < 3; ++i) {
        if (sections[i].count < 0)
            return false;
        total += sections[i].count;
    }
    // Counts of 2, 0 and 1 need exactly 24 + 168 x 3 = 528 bytes; a longer file is refused as well
    // as a shorter one.
    if (static_cast<int64_t>(bytes.size()) != FDCT_HEADER_SIZE + FDCT_RECORD_SIZE * total)
        return false;
    for (int i = 0; i < 3; ++i) {
        int64_t end = static_cast<int64_t>(sections[i].offset) + int64_t{FDCT_RECORD_SIZE} * sections[i].count;
        // The offset of an empty section is not looked at, so it may hold anything.
        if (sections[i].count > 0 &&
            (sections[i].offset < FDCT_HEADER_SIZE || end > static_cast<int64_t>(bytes.size())))
            return false;
    }
    return true;
}

// A narrow name of a fixed field, with or without its terminator.
template <size_t N>
void copyName(char* out, size_t capacity, const char (&field)[N])
{
    // strnlen stops at the field's end, so a name that fills all 80 bytes without a terminator is
    // not read beyond them.
    size_t n = strnlen(field, N);
    n = std::min(n, capacity - 1);
    std::memcpy(out, field, n);
    out[n] = 0;
}
}  // namespace

void fDCT_featureFromRecord(TLLIB_SYMBOLOGYDIALOG* s, const FDCT_RECORD* r)
{
    if (!s || !r)
        return;
    ELEMENT_SYMBOLOGY& y = s->symbology;
    copyName(s->name, sizeof s->name, r->name);
    y.elmType = static_cast<uint32_t>(r->elementType);
    // The feature type follows from the element type and decides below whether the text fields or
    // the cell name are taken over.
    s->featureType = feature_getFeatureType(r->elementType, true);
    y.isOpen = s->featureType == FEATURE_TYPE_SHAPE ? 0 : 1;
    feature_setElmTypeMask(s);
    s->colourToggle = s->weightToggle = s->lineStyleToggle = s->levelToggle = 1;
    y.colour = static_cast<uint32_t>(r->colour);
    y.weight = static_cast<uint32_t>(r->weight);
    DgnModelRef* model = mdlModelRef_getActive();
    tlLevel_getNameFromLevelCodeA(y.levelName, static_cast<UInt32>(r->level), model, false, false);
    // The style is kept as text, so number 3 becomes the name "3".
    std::snprintf(y.lineStyle, sizeof y.lineStyle, "%d", r->lineStyle);
    y.isFilled = r->filled ? 1 : 0;
    // An unfilled element gets all bits set as its fill colour, whatever colour the record holds.
    y.fillColour = r->filled ? static_cast<uint32_t>(r->fillColour) : static_cast<uint32_t>(-1);
    if (s->featureType == FEATURE_TYPE_TEXT) {
        s->fontToggle = s->textWidthToggle = s->textHeightToggle = 1;
        tlText_getFontNameFromNumA(y.fontName, r->font, model);
        y.textJustification = r->justification;
        y.textHeight = r->textHeight;
        y.textWidth = r->textWidth;
    } else if (s->featureType == FEATURE_TYPE_CELL) {
        s->cellNameRegex = 0;
        s->cellNameToggle = 1;
        copyName(y.cellName, sizeof y.cellName, r->cellName);
    }
    // Last, because the key-in is built from the settings filled in above.
    featureKeyin_getKeyinFromDialog(s, s->keyin);
}

int fDCT_readOldDictionary(DICTIONARY_SETTINGS* settings, const TChar* path)
{
    if (!settings || !path)
        return TLLIB_ERROR;
    std::vector<unsigned char> bytes;
    if (!readBytes(path, bytes)) {
        tlDialog_openMessageBoxV(MSGBOX_QUESTION_OKCANCEL, MSGBOX_ICON_Critical, u"ERROR: Couldn't open file:\n'%s'",
                                 path);
        return TLLIB_ERROR;
    }
    Section sections[3] = {};
    // Both the reading and this check come before the first change to the tables, so a refused
    // file leaves them as they were.
    if (!readSections(bytes, sections)) {
        tlDialog_openMessageBox(MSGBOX_INFO, u"ERROR:\nThis file is not a valid Orvalith Dictionary.",
                                MSGBOX_ICON_Critical);
        return TLLIB_ERROR;
    }
    RawItemHdr* listBox = fteDialog_getListBoxP();
    int selected = featureListBox_getSelectedId(listBox, nullptr, nullptr, nullptr);
    // With nothing selected the id becomes 0, and if no feature has that id the first table is the
    // one marked below.
    if (selected < 0)
        selected = 0;
    TLLIB_SYMBOLOGYFEATURE* anchor = feature_getById(settings->featureTableRoot, selected);
    featureTable_setModifiedByFeature(settings->featureTableInfoList, anchor ? anchor : settings->featureTableRoot,
                                      true);
    for (const Section& section : sections)
        for (int i = 0; i < section.count; ++i) {
            // Copied out rather than read in place, since the file's offset need not be aligned
            // for the int32 and double members. readSections has already shown that each record
            // lies within the bytes: with offset 24, record 2 starts at 24 + 2 x 168 = 360.
            FDCT_RECORD record;
            std::memcpy(&record, bytes.data() + section.offset + static_cast<size_t>(i) * FDCT_RECORD_SIZE,
                        sizeof record);
            // Any value but exactly 1 skips the record, though it still counts towards the file's
            // size.
            if (record.inUse != 1)
                continue;
            TLLIB_SYMBOLOGYDIALOG body;
            std::memset(&body, 0, sizeof body);
            fDCT_featureFromRecord(&body, &record);
            feature_addNew(settings->featureTableRoot, &body, selected, 0);
            featureTable_initialise();
        }
    featureTable_addListIds(settings->featureTableRoot);
    featureTable_initialise();
    return TLLIB_SUCCESS;
}
