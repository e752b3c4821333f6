// tlText: text elements, fonts, justification names, active text settings,
// indentation and white space.
#include "tlText.h"

#include <cmath>
#include <cstring>

#include "ActiveParams.h"
#include "DgnFontManager.h"
#include "DgnFontNumMap.h"
#include "dlmSystem.h"
#include "mdlBitMask.h"
#include "mdlDialogSynonyms.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlInput.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"
#include "mdlTextStyleActive.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlMisc.h"
#include "tlMSWChar.h"
#include "tlMSWideChar.h"
#include "tlStringMatch.h"
#include "tlTChar.h"

namespace {

bool isTextElement(const MSElement* el) { return el && el->buf[0] == ELMTYPE_Text; }

// The filter of the host's font-number table for a library font type.
int fontFilter(int type)
{
    // Library types 0, 1 and 2 become the host's filters 1, 6 and 8. Anything else, such as the -1
    // passed by tlText_getFontNumFromName, searches fonts of every type. These are filter values
    // and not the host type numbers read by tlText_getFontTypeFromDgnFontType.
    switch (type) {
    case 0: return 1;
    case 1: return 6;
    case 2: return 8;
    default: return DGNFONT_FILTER_Any;
    }
}

}  // namespace

// ---- creating text ----------------------------------------------------------------

int tlText_create(MSElement* out, const MSElement* templateEl, const TChar* text, const DPoint3d* origin,
                  const RotMatrix* rotation, const TextSizeParam* size, const TextParamWide* params,
                  const TextEDParam* ed, DgnModelRef* model)
{
    if (!out)
        return TLLIB_ERROR;
    int status = mdlText_create(out, templateEl, text, origin, rotation, size, params, ed, model);
    // The template's symbology is applied in a second step. If it cannot be read, the new element
    // stays as the host made it and the result is still success.
    if (status == SUCCESS && templateEl) {
        UInt32 color, weight;
        Int32 style;
        if (mdlElement_getSymbology(&color, &weight, &style, templateEl) == SUCCESS)
            mdlElement_setSymbology(out, &color, &weight, &style);
    }
    return status;
}

// Default placement data, each part only when given (not exported).
[[maybe_unused]] static void tlText_setDefaults(TextSizeParam* size, TextParamWide* params, DPoint3d* point)
{
    double uors = tlDgnFile_getUors();
    if (size) {
        size->mode = 1;
        size->size.width = size->size.height = 100.0 * uors;
        size->aspectRatio = 1.0;
    }
    if (params) {
        // Fields not set below stay zero, and so does the font number when the default TrueType
        // font cannot be found.
        std::memset(params, 0, sizeof *params);
        UInt32 font = 0;
        if (DgnFontNumMap::GetFontNumber(&font, DgnSystemFonts::GetDefaultTrueTypeFontName(), DGNFONT_TYPE_TrueType,
                                         tlDgnFile_getActiveModel(), true) == SUCCESS)
            params->font = font;
        params->just = TXTJUST_CC;
        // Uses the height set above, so size must be filled first: 100 units of height give a
        // spacing of 150. Without size the spacing is 0.
        params->lineSpacing = size ? 1.5 * size->size.height : 0.0;
        params->flags &= ~TEXTFLAG_LineSpacingTypeMask;
    }
    if (point) {
        DPoint3d a, b;
        tlMisc_getDesignPlane(&a, &b);
        *point = DPoint3d{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    }
}

int tlText_createWideStringArray(const TChar** strings, MSWideChar*** out, int count)
{
    if (!strings || !out || count < 1)
        return TLLIB_ERROR;
    // Zeroed memory matters here: entries skipped below, for a null string or a failed allocation,
    // stay null instead of holding stray pointers.
    MSWideChar** array =
        static_cast<MSWideChar**>(dlmSystem_mdlCalloc(static_cast<size_t>(count), sizeof(MSWideChar*)));
    if (!array)
        return TLLIB_ERROR;
    int copied = 0;
    for (int i = 0; i < count; ++i) {
        if (!strings[i])
            continue;
        // The length includes the terminator, so the conversion below copies it too.
        size_t length = tlTChar_strlen(strings[i]) + 1;
        array[i] = static_cast<MSWideChar*>(dlmSystem_mdlMalloc(length * sizeof(MSWideChar)));
        if (!array[i])
            continue;
        tlMSWideChar_fromMSWChar(array[i], strings[i], length);
        ++copied;
    }
    *out = array;
    // One copied string is enough for success. Two inputs of which one is null still give 0, so
    // callers must expect null entries.
    return copied > 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlText_destroyWideStringArray(MSWideChar*** array, int count)
{
    if (!array || !*array || !(*array)[0] || count < 1)
        return TLLIB_ERROR;
    for (int i = 0; i < count; ++i)
        dlmSystem_mdlFree((*array)[i]);
    dlmSystem_mdlFree(*array);
    *array = nullptr;
    return TLLIB_SUCCESS;
}

// Releases the strings with the C runtime's free, not the host's allocator, so it must not be
// given arrays from tlText_createWideStringArray. The array itself stays with the caller, its
// entries set to null.
int tlText_freeStringArray(TChar** array, int count)
{
    if (!array)
        return TLLIB_ERROR;
    for (int i = 0; i < count; ++i) {
        free(array[i]);
        array[i] = nullptr;
    }
    return TLLIB_SUCCESS;
}

int tlText_countBufferStrings(const TChar* text)
{
    if (!text)
        return 0;
    // Counting starts at one, so empty text is one line and a final newline opens another:
    // "a\nb\n" gives 3.
    int count = 1;
    for (; *text; ++text)
        if (*text == u'\n')
            ++count;
    return count;
}

// ---- reading text ------------------------------------------------------------------

int tlText_extract(DPoint3d* origin, DPoint3d* userOrigin, int* edFieldCount, TextEDField* edFields, TChar* text,
                   RotMatrix* rotation, TextStyleInfo*, int* justification, mstextsize* fontSize, mstextsize* textSize,
                   const MSElement* element)
{
    if (!isTextElement(element))
        return TLLIB_ERROR;
    DPoint3d at;
    RotMatrix r;
    TextSizeParam size;
    TextParamWide params;
    TextEDParam ed{0, nullptr};
    // The caller's text buffer must hold tlText_getStringMinBufLenFromElm units; one is kept back
    // for the terminator. A 10-character element gives 130, so at most 129 are requested. With no
    // text buffer, -1 is passed instead.
    int limit = tlText_getStringMinBufLenFromElm(element) - 1;
    if (mdlText_extract(text, text ? limit : -1, &at, &r, &size, &params, &ed, element) != SUCCESS)
        return TLLIB_ERROR;
    if (origin)
        *origin = at;
    // Both origins receive the same point; no justification offset is worked out here.
    if (userOrigin)
        *userOrigin = at;
    if (rotation)
        *rotation = r;
    if (justification)
        *justification = params.just;
    DPoint3d low, high;
    // The extent comes from a separate host call. If that fails, textSize is left untouched and
    // the function still succeeds.
    if (textSize && mdlText_extractShape(&low, &high, element, nullptr, 0) == SUCCESS) {
        textSize->width = high.x - low.x;
        textSize->height = high.y - low.y;
    }
    if (fontSize)
        *fontSize = size.size;
    if (edFieldCount)
        *edFieldCount = ed.numEDFields;
    // edFields must have room for every field of the element. A first call with edFields null and
    // edFieldCount given tells how many that is.
    for (int i = 0; edFields && i < ed.numEDFields; ++i)
        edFields[i] = TextEDField{1, ed.edField[i].len, ed.edField[i].just};
    // The field array came from the host's extraction and is owned here, so it is released once
    // its entries are copied out.
    dlmSystem_mdlFree(ed.edField);
    return TLLIB_SUCCESS;
}

int tlText_extractWide(TChar* text, DPoint3d* origin, DPoint3d* userOrigin, RotMatrix* rotation, TextSizeParam* size,
                       TextParamWide* params, TextEDParam* ed, const MSElement* element)
{
    int status = mdlText_extract(text, TLTEXT_STRING_MAX, origin, rotation, size, params, nullptr, element);
    if (status == SUCCESS && userOrigin && origin)
        *userOrigin = *origin;
    // The editable fields are read by a second call that asks for nothing else. Its status
    // replaces the first one, so a failure here can come with the other outputs already filled.
    if (status == SUCCESS && ed)
        status = mdlText_extract(nullptr, -1, nullptr, nullptr, nullptr, nullptr, ed, element);
    return status;
}

int tlText_extractString(TChar* text, const MSElement* element, DgnModelRef* model)
{
    if (!text)
        return TLLIB_ERROR;
    // Cleared before the host call, so that an early failure there does not leave the caller with
    // old text.
    text[0] = 0;
    return mdlText_extractString(text, TLTEXT_STRING_MAX, element, model);
}

int tlText_extractStringsFromDscr(TChar* text, int size, MSElementDescr* descriptor)
{
    StringList* strings = nullptr;
    int count = mdlText_extractStringsFromDscr(&strings, descriptor);
    // The result has two meanings: the host's count of strings when text or descriptor is null,
    // otherwise the number of characters copied from the first string.
    int copied = count;
    if (text && descriptor) {
        copied = 0;
        const WChar* first = nullptr;
        if (count > 0 && size >= 0 && mdlStringList_getMember(&first, nullptr, strings, 0) == SUCCESS && first) {
            tlTChar_strncpy(text, first, static_cast<size_t>(size));
            size_t n = tlTChar_strlen(first);
            // The terminator goes after the characters copied, so text needs size + 1 units.
            // "ABCDE" with size 3 gives "ABC", returns 3 and writes the zero at text[3].
            copied = static_cast<int>(n < static_cast<size_t>(size) ? n : static_cast<size_t>(size));
            text[copied] = 0;
        }
    }
    // The list is owned here and is destroyed only after the copy, since first may point into it.
    if (strings)
        mdlStringList_destroy(strings);
    return copied;
}

int tlText_extractStringsFromDscrA(char* text, int size, MSElementDescr* descriptor)
{
    StringList* strings = nullptr;
    int count = mdlText_extractStringsFromDscr(&strings, descriptor);
    const WChar* first = nullptr;
    if (count > 0 && text && size > 0 && mdlStringList_getMember(&first, nullptr, strings, 0) == SUCCESS && first)
        // The first string as it fits: the result is the count of strings,
        // so a cut (at a whole character) is not reported.
        tlConv_toNarrowN(text, static_cast<size_t>(size), first);
    if (strings)
        mdlStringList_destroy(strings);
    return count;
}

int tlText_extractShape(DPoint3d* low, DPoint3d* high, const MSElement* element, DgnModelRef*, int option)
{
    return mdlText_extractShape(low, high, element, nullptr, option);
}

int tlText_getStringMinBufLenFromElm(const MSElement* element)
{
    if (!isTextElement(element))
        return 0;
    UInt16 bytes = element->text3d.numBytes;  // at the same place in 2-D
    // The record keeps the text's length in bytes of UTF-16: two a character.
    int count = bytes / 2;
    if (count < 64)
        count = 64;
    if (count > 65535)
        count = 65535;
    // Twice the character count plus two: 20 bytes are 10 characters, raised to 64, giving 130;
    // 400 bytes are 200 characters, giving 402. tlText_extract takes its copy limit from this
    // value.
    return count * 2 + 2;
}

// The linkage packs two bits for each character, lowest bits first: both clear is a tab, only the
// low bit set is CR, and the high bit set is LF. No length is read, so it is inferred from the
// highest bit set.
int tlText_extractWhiteSpaceLinkage(TChar* out, const MSElement* element, size_t size)
{
    if (!out || size < 1)
        return TLLIB_ERROR;
    out[0] = 0;
    BitMask* mask = nullptr;
    StatusInt status = mdlBitMask_extractFromElement(&mask, element, TLTEXT_WHITESPACE_LINKAGE_ID);
    if (status != SUCCESS)
        return status;
    UInt32 highest = 0;
    bool any = false;
    // The last set bit marks the last character that can be recognised; tabs after it are all zero
    // bits and are not seen. A mask with no bit set gives an empty string and success.
    for (UInt32 i = 0; i < mdlBitMask_getNumBits(mask); ++i)
        if (mdlBitMask_testBit(mask, i)) {
            highest = i;
            any = true;
        }
    size_t limit = any ? (highest < size - 1 ? highest : size - 1) : 0;
    size_t n = 0;
    // Example: bits 1 and 4 set, with size 10. The highest bit is 4, so pairs 0, 2 and 4 are read
    // as LF, tab and CR.
    for (UInt32 bit = 0; any && bit <= limit && n < size - 1; bit += 2) {
        bool low = mdlBitMask_testBit(mask, bit), high = mdlBitMask_testBit(mask, bit + 1);
        out[n++] = high ? u'\n' : (low ? u'\r' : u'\t');
    }
    out[n] = 0;
    mdlBitMask_free(&mask);
    return TLLIB_SUCCESS;
}

// ---- fonts -------------------------------------------------------------------------

int tlText_getFontNameFromNum(TChar* name, int number, DgnModelRef* model)
{
    if (!name)
        return TLLIB_ERROR;
    // A null model skips the lookup, so the caller gets the digits and a failure.
    if (model && DgnFontManager::GetFontName(name, TLTEXT_FONTNAME_SIZE, static_cast<UInt32>(number), model) == SUCCESS)
        return TLLIB_SUCCESS;
    tlTChar_sprintf(name, u"%d", number);
    return TLLIB_ERROR;
}

int tlText_getFontNameFromNumA(char* name, int number, DgnModelRef* model)
{
    if (!name)
        return TLLIB_ERROR;
    TChar wide[TLTEXT_FONTNAME_SIZE];
    int status = tlText_getFontNameFromNum(wide, number, model);
    // The conversion also runs after a failed lookup, so that the digits reach the caller. The
    // lookup's failure then takes precedence over the conversion's result.
    int fits = tlConv_toNarrowN(name, TLTEXT_FONTNAME_SIZE, wide);
    return status != TLLIB_SUCCESS ? status : fits;
}

int tlText_getFontNameFromNumAndModel(TChar* name, int number, int, DgnModelRef* model)
{
    if (!name)
        return TLLIB_ERROR;
    name[0] = 0;
    int status = tlText_getFontNameFromNum(name, number, model);
    // A failed lookup has already written the digits. This catches a lookup that succeeds with an
    // empty name, in which case the status stays success.
    if (!name[0])
        tlTChar_sprintf(name, u"%d", number);
    return status;
}

int tlText_getFontNameFromNumExt(char* nameInOut, int* numberInOut, DgnModelRef* model)
{
    if (!nameInOut || !numberInOut)
        return TLLIB_ERROR;
    TChar wide[TLTEXT_FONTNAME_SIZE];
    // The number wins when the model has such a font, and the name is overwritten. Only otherwise
    // is the incoming name used to find a number.
    if (tlText_fontExists(static_cast<UInt32>(*numberInOut), model) &&
        tlText_getFontNameFromNum(wide, *numberInOut, model) == TLLIB_SUCCESS)
        return tlConv_toNarrowN(nameInOut, TLTEXT_FONTNAME_SIZE, wide);
    // This search uses the active model, not the model argument, and may add a system font to the
    // file. Numeric text is accepted too, so "42" can yield 42.
    int number = tlText_getFontNumFromName(tlConv_fromNarrow(nameInOut).c_str());
    // Font number 0 is treated like the failure value -1, and the name is then replaced by the
    // digits.
    if (number >= 1) {
        *numberInOut = number;
        return TLLIB_SUCCESS;
    }
    sprintf(nameInOut, "%d", *numberInOut);
    return TLLIB_ERROR;
}

int tlText_getFontNumFromNameAndModel(int* number, const TChar* name, int type, DgnModelRef* model, bool systemFonts,
                                      bool addToFile)
{
    if (!number || !name || !name[0] || !model)
        return TLLIB_ERROR;
    UInt32 found = 0;
    // The model's own table is searched first, limited by type. The system search that follows
    // accepts every type, so the font found there may differ from the type asked for.
    if (DgnFontNumMap::FindFontNumber(&found, name, fontFilter(type), model) != SUCCESS) {
        WString installed;
        DgnFontType hostType = 0;
        // The name reported by the system search, not the caller's spelling, is used to get the
        // number. addToFile is handed to the host, so with it set a lookup can alter the model's
        // font table.
        if (!systemFonts || DgnSystemFonts::Find(&installed, &hostType, name, DGNFONT_FILTER_Any) != SUCCESS ||
            DgnFontNumMap::GetFontNumber(&found, installed.c_str(), hostType, model, addToFile) != SUCCESS)
            return TLLIB_ERROR;
    }
    *number = static_cast<int>(found);
    return TLLIB_SUCCESS;
}

int tlText_getFontNumFromName(const TChar* name)
{
    int number = -1;
    // A real font name is tried first, so a font called "12" wins over the number 12.
    if (tlText_getFontNumFromNameAndModel(&number, name, -1, tlDgnFile_getActiveModel(), true, true) == TLLIB_SUCCESS)
        return number;
    // Digits are taken at face value: the number returned here is not checked against any font
    // table.
    if (name && name[0] && tlStringMatch_isNumeric(name, true, false, false))
        return tlTChar_atoi(name);
    return -1;
}

int tlText_getFontNumFromNameExt(const TChar* name, int type)
{
    int number = -1;
    // Has no numeric fallback, unlike tlText_getFontNumFromName: "12" gives -1 unless a font of
    // that name is found.
    if (tlText_getFontNumFromNameAndModel(&number, name, type, tlDgnFile_getActiveModel(), true, true) == TLLIB_SUCCESS)
        return number;
    return -1;
}

int tlText_getFontTypeFromDgnFontType(int hostType)
{
    // Host types 2 and 3 become 2 and 1; every other value becomes 0.
    switch (hostType) {
    case 2: return 2;
    case 3: return 1;
    default: return 0;
    }
}

int tlText_getFontTypeFromNum(UInt32 number, DgnModelRef* model)
{
    int hostType = 0;
    // A failed lookup also gives 0, the same as a valid type, so use tlText_fontExists to learn
    // whether the font is there.
    if (DgnFontManager::GetFontType(&hostType, number, model) != SUCCESS)
        return 0;
    return tlText_getFontTypeFromDgnFontType(hostType);
}

int tlText_getFontGroupByNumber(int* group, int number)
{
    if (!group)
        return TLLIB_ERROR;
    // The ranges meet without gaps: 255 is group 0, 256 is group 1, 1024 is group 2. Negative
    // numbers and those above 65535 fail and leave *group unchanged.
    if (number >= 0 && number <= 255)
        *group = 0;
    else if (number >= 256 && number <= 1023)
        *group = 1;
    else if (number >= 1024 && number <= 65535)
        *group = 2;
    else
        return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}

bool tlText_fontExists(UInt32 number, DgnModelRef* model)
{
    int type;
    // The type is read only to see whether the host knows the number; its value is discarded.
    return model && DgnFontManager::GetFontType(&type, number, model) == SUCCESS;
}

int tlText_resolveFontNumFromNumAndModel(int number, DgnModelRef* from, DgnModelRef* to)
{
    if (number < 0)
        return -1;
    TChar name[TLTEXT_FONTNAME_SIZE];
    if (tlText_getFontNameFromNum(name, number, from) != TLLIB_SUCCESS)
        return -1;
    int type = tlText_getFontTypeFromNum(static_cast<UInt32>(number), from);
    int resolved = -1;
    // Looks the font up in the target by name and type and may add it there, so resolving a number
    // can change the target file.
    if (tlText_getFontNumFromNameAndModel(&resolved, name, type, to, true, true) == TLLIB_SUCCESS)
        return resolved;
    TChar again[TLTEXT_FONTNAME_SIZE];
    // When the target cannot supply the font, the source number is returned as it is, provided the
    // source model still gives the same name. A result of 0 or more therefore does not prove that
    // the target has the font.
    if (tlText_fontExists(static_cast<UInt32>(number), from) &&
        tlText_getFontNameFromNum(again, number, from) == TLLIB_SUCCESS && tlTChar_strcmp(again, name) == 0)
        return number;
    return -1;
}

namespace {

// Other element types are left alone because the font word has a place only in these two layouts.
void setFontOf(MSElement* el, UInt32 font)
{
    if (el->buf[0] == ELMTYPE_Text)
        el->text3d.font = font;  // the font words lie at the same place in 2-D
    else if (el->buf[0] == ELMTYPE_TextNode)
        el->textNode3d.font = font;
}

}  // namespace

int tlText_setFont(MSElementDescr* descriptor, UInt32 font)
{
    if (!descriptor)
        return TLLIB_SUCCESS;
    setFontOf(&descriptor->el, font);
    // A text node keeps its own font besides those of its text elements, so both are set. Only
    // direct children are visited. Other containers, such as cells, are left unchanged with a
    // success result, and only the descriptor in memory is altered.
    if (descriptor->el.buf[0] == ELMTYPE_TextNode)
        for (MSElementDescr* c = descriptor->h.firstComponent; c; c = c->h.next)
            if (c->el.buf[0] == ELMTYPE_Text)
                setFontOf(&c->el, font);
    return TLLIB_SUCCESS;
}

// ---- justification names ---------------------------------------------------------

namespace {

struct JustName
{
    TextElementJustification just;
    const TChar* name;
};

// The numbers have gaps: 15, 17, 19, 21 and 23 have no name. Both lookups below use this table, so
// a name converts back to the number it came from.
constexpr JustName JUST_NAMES[] = {
    {0, u"LT"},  {1, u"LC"},  {2, u"LB"},   {3, u"LMT"},  {4, u"LMC"},  {5, u"LMB"}, {6, u"CT"},
    {7, u"CC"},  {8, u"CB"},  {9, u"RMT"},  {10, u"RMC"}, {11, u"RMB"}, {12, u"RT"}, {13, u"RC"},
    {14, u"RB"}, {16, u"LD"}, {18, u"LMD"}, {20, u"CD"},  {22, u"RMD"}, {24, u"RD"},
};

}  // namespace

int tlText_setStringByJust(TChar* out, TextElementJustification just)
{
    if (!out)
        return TLLIB_ERROR;
    for (const JustName& entry : JUST_NAMES)
        if (entry.just == just) {
            // The longest names have three letters, so out needs at least four units. For a number
            // with no entry, out is not touched.
            tlTChar_strcpy(out, entry.name);
            return TLLIB_SUCCESS;
        }
    return TLLIB_ERROR;
}

TextElementJustification tlText_getJustFromString(const TChar* name)
{
    if (!name || !name[0])
        return 0;
    for (const JustName& entry : JUST_NAMES)
        if (tlTChar_strcmp(entry.name, name) == 0)
            return entry.just;
    // Unknown, empty and null names all give 0, which is also the value of "LT", so callers cannot
    // tell them apart by the result.
    return 0;
}

// ---- active text settings --------------------------------------------------------

DgnLineSpacingType tlText_getActiveLineSpaceType()
{
    UInt32 value = 0;
    // A failed read gives 0, which cannot be told from a stored value of 0.
    if (mdlTextStyle_getActiveProperty(&value, TEXTSTYLE_PROP_LineSpacingType) != SUCCESS)
        return 0;
    return static_cast<DgnLineSpacingType>(value);
}

int tlText_setActiveLineSpaceType(DgnLineSpacingType type)
{
    // An active style id of 0 means there is no style to change, so the host is not called.
    if (mdlTextStyle_getActiveId() == 0)
        return TLLIB_ERROR;
    return mdlTextStyle_setActiveProperty(TEXTSTYLE_PROP_LineSpacingType, static_cast<UInt32>(type));
}

int tlText_getActiveSlant(double* angle)
{
    double value = 0;
    ActiveParams::GetValue(value, ACTIVEPARAM_TEXTSLANT);
    if (angle)
        *angle = value;
    return TLLIB_SUCCESS;
}

int tlText_setActiveSlant(double angle)
{
    // Written as a negated range so that NaN, which fails every comparison, is refused along with
    // -90, 90 and anything beyond.
    if (!(angle > -90.0 && angle < 90.0))
        return TLLIB_ERROR;
    // The key-in only switches italics on or off; the angle itself is stored by the call after it.
    mdlInput_sendSynchronizedKeyin(angle != 0 ? u"textstyleset italics on" : u"textstyleset italics off", 1, INPUTQ_EOQ,
                                   nullptr);
    ActiveParams::SetValue(angle, ACTIVEPARAM_TEXTSLANT);
    mdlDialog_synonymsSynch(nullptr, -6310, nullptr);
    return TLLIB_SUCCESS;
}

// ---- indentation and white space --------------------------------------------------

int tlText_getIndentOffset(DPoint3d* point, const TLLIB_MS_TEXT_INDENTATION_LINKAGE* linkage, bool firstLine)
{
    if (!point || !linkage)
        return TLLIB_ERROR;
    double indent = firstLine ? linkage->firstLineIndent : linkage->paragraphIndent;
    // Zero, negative and NaN indents report failure and leave the point alone, so a failure can
    // simply mean that there is no indent.
    if (!(indent > 0))
        return TLLIB_ERROR;
    point->x += indent;
    return TLLIB_SUCCESS;
}

double tlText_getLineSpacingOffset(DgnLineSpacingType type, double spacing, double factor, const mstextsize* size)
{
    if (!size)
        return 0.0;
    // Mirrored text can have a negative height, so its magnitude is used; a zero height counts as
    // 1 to keep the offset from vanishing.
    double h = std::fabs(size->height);
    if (h == 0)
        h = 1.0;
    // Type 3 uses only spacing, the others only factor. With height 3, spacing 2 and factor 0.5,
    // type 3 gives 10 and the rest give 4.5.
    if (type == 3)
        return 5.0 * h / 3.0 * spacing;
    return h + factor * h;
}

int tlText_getWhitespaceOffset(DPoint3d* point, double x, const TChar* white,
                               const TLLIB_MS_TEXT_INDENTATION_LINKAGE* linkage, DgnLineSpacingType type,
                               double spacing, double factor, const mstextsize* size, int* lineCounter)
{
    if (!point || !white || !size)
        return TLLIB_ERROR;
    double w = std::fabs(size->width);
    // A zero, negative or NaN width counts as 1, so the default tab columns below always have a
    // positive step and the search for k can end.
    if (!(size->width > 0))
        w = 1.0;
    int breaks = 0, tabs = 0;
    for (const TChar* c = white; *c; ++c) {
        // CR and LF each count as a break, so a CR LF pair is two. Each break discards earlier
        // tabs and resets x, so only the tabs after the last break move the point sideways.
        if (*c == 13 || *c == 10) {
            ++breaks;
            tabs = 0;
            x = 0;
        } else if (*c == 9) {
            ++tabs;
        }
    }
    // The first break moves nothing here; each further one lowers y by one line offset. Three
    // breaks lower it by two and add 2 to the counter.
    if (breaks > 1) {
        point->y -= (breaks - 1) * tlText_getLineSpacingOffset(type, spacing, factor, size);
        if (lineCounter)
            *lineCounter += breaks - 1;
    }
    if (tabs < 1)
        return TLLIB_SUCCESS;
    // The count comes from stored data, so it is limited to the 64 entries the array holds before
    // it is used as an index.
    int n = linkage ? static_cast<int>(linkage->numTabStops) : 0;
    if (n > TLTEXT_MAX_TABSTOPS)
        n = TLTEXT_MAX_TABSTOPS;
    const double* stop = linkage ? linkage->tabStops : nullptr;
    int i = 0, e = 0;
    bool beyond = false;
    if (x > 0 && n > 0) {
        // Finds the first stop at or beyond x, which relies on the stops being in increasing
        // order.
        for (i = 0; i < n && x > stop[i]; ++i) {
        }
        if (i == n) {
            beyond = true;
            i = n - 1;
            e = n;
        } else {
            e = i;
        }
        if (e > 0) {
            x = stop[e - 1];
            e = e - 1;
        }
    }
    // The stop is added as a distance from the line's start, not from x. With stops 10, 20 and 30,
    // x 0 and two tabs, 20 is added. The range test keeps the index within the stops in use.
    if (n > 0 && !beyond && e + tabs >= 1 && e + tabs <= n) {
        point->x += stop[e + tabs - 1];
        return TLLIB_SUCCESS;
    }
    // The tabs run past the last stop, so i becomes the number of stops they use up and x moves to
    // the last stop. The remaining tabs continue on default columns four widths apart.
    if (n > 0 && !beyond) {
        beyond = true;
        i = n - i;
        x = stop[n - 1];
    }
    int k = 0;
    // k becomes the first default column at or beyond x. Above 1000 it stays 0, which also bounds
    // the loop, and the tabs are then counted from the line's start.
    if (x > 0 && x <= 1000) {
        k = 1;
        while (4 * w * k < x)
            ++k;
    }
    // Example: stops 10, 20 and 30, x 0, five tabs, width 1. Three tabs use the stops and x is 30,
    // so k is 8 (column 32). Steps are 8 + 2 - 1 = 9, adding 36: the fourth tab reaches 32 and the
    // fifth 36.
    int steps = k + (beyond ? tabs - i : tabs) - (k > 0 ? 1 : 0);
    point->x += 4 * w * steps;
    return TLLIB_SUCCESS;
}

// An angle turned by half a turn (not exported).
[[maybe_unused]] static double tlText_invertAngle(double angle) { return angle > 180 ? angle - 180 : angle + 180; }
