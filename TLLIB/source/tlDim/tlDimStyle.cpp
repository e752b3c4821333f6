/*
 * Reads and writes single properties of a dimension style, and builds on them the work with the
 * active style, with styles stored on elements and with lists of styles. Property calls go through
 * readInto and writeWith, which stop null pointers and otherwise pass the host's status on
 * unchanged. Whole styles are moved by copying values into an object the caller owns, so the
 * temporary fetched from the host can be dropped. The text size functions choose between the
 * caller's value, the style and the host's active parameters. The style walk hands each style to a
 * callback, which can stop it.
 */
#include "tlDimStyle.h"

#include <stdexcept>

#include "mdlAssoc.h"
#include "mdlDim.h"
#include "mdlElement.h"
#include "mdlInput.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "mdlText.h"
#include "mdlTextStyle.h"
#include "msTcb.h"
#include "tlParams.h"
#include "tlSelect.h"
#include "tlString.h"
#include "tlTChar.h"
#include "tlTextStyle.h"

namespace {

// Reads through a local value so that a null output is never written.
template <typename T, typename Read>
int readInto(const DimensionStyle* style, T* value, bool outputRequired, Read read)
{
    // With outputRequired a null output is an error. Without it the call still runs, so a caller
    // can pass null to learn only whether the property can be read.
    if (!style || (outputRequired && !value))
        return TLLIB_ERROR;
    T v{};
    int status = read(v);
    // A failed read leaves the caller's variable as it was, so a default put there beforehand
    // survives.
    if (status == SUCCESS && value)
        *value = v;
    return status;
}

}  // namespace

int tlDimStyle_getAccuracyProp(const DimensionStyle* style, byte* value, DimStyleProp prop)
{
    return readInto(style, value, true, [&](byte& v) { return style->GetAccuracyProp(v, prop); });
}

int tlDimStyle_getBoolIntProp(const DimensionStyle* style, bool* value, DimStyleProp prop)
{
    return readInto(style, value, true, [&](bool& v) { return style->GetBooleanProp(v, prop); });
}

int tlDimStyle_getCharProp(const DimensionStyle* style, UInt16* value, DimStyleProp prop)
{
    return readInto(style, value, false, [&](UInt16& v) { return style->GetCharProp(v, prop); });
}

int tlDimStyle_getColorProp(const DimensionStyle* style, UInt32* value, DimStyleProp prop)
{
    return readInto(style, value, false, [&](UInt32& v) { return style->GetColorProp(v, prop); });
}

int tlDimStyle_getDistanceProp(const DimensionStyle* style, double* value, const DgnModel* model, DimStyleProp prop)
{
    // The model goes to the host with the property, because a distance is read in relation to a
    // model; the writer below takes it too and should be given the same one.
    return readInto(style, value, true, [&](double& v) { return style->GetDistanceProp(v, prop, model); });
}

int tlDimStyle_getDoubleProp(const DimensionStyle* style, double* value, DimStyleProp prop)
{
    return readInto(style, value, true, [&](double& v) { return style->GetDoubleProp(v, prop); });
}

int tlDimStyle_getFontProp(const DimensionStyle* style, UInt32* value, DimStyleProp prop)
{
    return readInto(style, value, false, [&](UInt32& v) { return style->GetFontProp(v, prop); });
}

int tlDimStyle_getIntegerProp(const DimensionStyle* style, int* value, DimStyleProp prop)
{
    return readInto(style, value, true, [&](int& v) { return style->GetIntegerProp(v, prop); });
}

int tlDimStyle_getLevelProp(const DimensionStyle* style, UInt32* value, DimStyleProp prop)
{
    return readInto(style, value, false, [&](UInt32& v) { return style->GetLevelProp(v, prop); });
}

int tlDimStyle_getLineStyleProp(const DimensionStyle* style, Int32* value, DimStyleProp prop)
{
    return readInto(style, value, false, [&](Int32& v) { return style->GetLineStyleProp(v, prop); });
}

int tlDimStyle_getTemplateFlagProp(const DimensionStyle* style, UInt16* value, DimensionType dimensionType,
                                   DimStyleProp prop)
{
    return readInto(style, value, false, [&](UInt16& v) { return style->GetTemplateFlagProp(v, dimensionType, prop); });
}

int tlDimStyle_getWeightProp(const DimensionStyle* style, UInt32* value, DimStyleProp prop)
{
    return readInto(style, value, false, [&](UInt32& v) { return style->GetWeightProp(v, prop); });
}

int tlDimStyle_getMSWCharProp(const DimensionStyle* style, TChar* buffer, int maxLength, DimStyleProp prop)
{
    if (!style)
        return TLLIB_ERROR;
    WString text;
    int status = style->GetStringProp(text, prop);
    // The text is read in full first and cut to maxLength only while copying; the status does not
    // tell that it was cut.
    if (status == SUCCESS && buffer)
        tlString_copyN(buffer, text.c_str(), maxLength);
    return status;
}

int tlDimStyle_getTextStyleProp(const DimensionStyle* style, DgnTextStyle* value, DimStyleProp prop)
{
    if (!style)
        return TLLIB_ERROR;
    if (value)
        return style->GetTextStyleProp(*value, prop);
    // The host's getter takes a reference and needs a real text style to fill, so a null output
    // gets a temporary one, freed before the status is returned.
    DgnTextStyle* scratch = mdlTextStyle_create(u"");
    int status = style->GetTextStyleProp(*scratch, prop);
    mdlTextStyle_free(scratch);
    return status;
}

int tlDimStyle_getUnitsProp(const DimensionStyle* style, UnitDefinition* master, UnitDefinition* sub)
{
    // Master and sub units are read by one host call, so both outputs are required; there is no
    // way to ask for one alone.
    if (!style || !master || !sub)
        return TLLIB_ERROR;
    return style->GetUnitsProp(*master, *sub);
}

// ---- writers ------------------------------------------------------------------------------
namespace {

// The null check shared by the setters. The change is made in the caller's style object, and the
// host's status comes back as it is.
template <typename Write>
int writeWith(DimensionStyle* style, Write write)
{
    return style ? write(*style) : TLLIB_ERROR;
}

}  // namespace

int tlDimStyle_setAccuracyProp(DimensionStyle* style, byte value, DimStyleProp prop)
{
    return writeWith(style, [&](DimensionStyle& s) { return s.SetAccuracyProp(value, prop); });
}

int tlDimStyle_setBoolIntProp(DimensionStyle* style, bool value, DimStyleProp prop)
{
    return writeWith(style, [&](DimensionStyle& s) { return s.SetBooleanProp(value, prop); });
}

int tlDimStyle_setCharProp(DimensionStyle* style, UInt16 value, DimStyleProp prop)
{
    return writeWith(style, [&](DimensionStyle& s) { return s.SetCharProp(value, prop); });
}

int tlDimStyle_setColorProp(DimensionStyle* style, UInt32 value, DimStyleProp prop)
{
    return writeWith(style, [&](DimensionStyle& s) { return s.SetColorProp(value, prop); });
}

int tlDimStyle_setDistanceProp(DimensionStyle* style, double value, const DgnModel* model, DimStyleProp prop)
{
    return writeWith(style, [&](DimensionStyle& s) { return s.SetDistanceProp(value, prop, model); });
}

int tlDimStyle_setDoubleProp(DimensionStyle* style, double value, DimStyleProp prop)
{
    return writeWith(style, [&](DimensionStyle& s) { return s.SetDoubleProp(value, prop); });
}

int tlDimStyle_setFontProp(DimensionStyle* style, UInt32 value, DimStyleProp prop)
{
    return writeWith(style, [&](DimensionStyle& s) { return s.SetFontProp(value, prop); });
}

int tlDimStyle_setIntegerProp(DimensionStyle* style, int value, DimStyleProp prop)
{
    return writeWith(style, [&](DimensionStyle& s) { return s.SetIntegerProp(value, prop); });
}

int tlDimStyle_setLevelProp(DimensionStyle* style, UInt32 value, DimStyleProp prop)
{
    return writeWith(style, [&](DimensionStyle& s) { return s.SetLevelProp(value, prop); });
}

int tlDimStyle_setLineStyleProp(DimensionStyle* style, Int32 value, DimStyleProp prop)
{
    return writeWith(style, [&](DimensionStyle& s) { return s.SetLineStyleProp(value, prop); });
}

int tlDimStyle_setMSWCharProp(DimensionStyle* style, const TChar* value, DimStyleProp prop)
{
    // A null text is written as an empty string, so it is not an error here, unlike a null text
    // style or unit below.
    return writeWith(style, [&](DimensionStyle& s) { return s.SetStringProp(value ? value : u"", prop); });
}

int tlDimStyle_setTemplateFlagProp(DimensionStyle* style, UInt16 value, DimensionType dimensionType, DimStyleProp prop)
{
    return writeWith(style, [&](DimensionStyle& s) { return s.SetTemplateFlagProp(value, dimensionType, prop); });
}

int tlDimStyle_setTextStyleProp(DimensionStyle* style, const DgnTextStyle* value, DimStyleProp prop)
{
    // Tested before writeWith because the lambda dereferences the pointer.
    if (!value)
        return TLLIB_ERROR;
    return writeWith(style, [&](DimensionStyle& s) { return s.SetTextStyleProp(*value, prop); });
}

int tlDimStyle_setWeightProp(DimensionStyle* style, UInt32 value, DimStyleProp prop)
{
    return writeWith(style, [&](DimensionStyle& s) { return s.SetWeightProp(value, prop); });
}

int tlDimStyle_setUnitsProp(DimensionStyle* style, const UnitDefinition* master, const UnitDefinition* sub)
{
    if (!master || !sub)
        return TLLIB_ERROR;
    return writeWith(style, [&](DimensionStyle& s) { return s.SetUnitsProp(*master, *sub); });
}

// ---- host values ----------------------------------------------------------------------------
namespace {

// The host's active double parameter; 0.0 when it cannot be read.
double activeDoubleParam(int param)
{
    double value = 0.0;
    // The failure value 0.0 is passed on by the text size functions, so a caller can receive a
    // size of 0.0 when the host gives none.
    return tlParams_getActiveDouble(&value, param) == TLLIB_SUCCESS ? value : 0.0;
}

constexpr int ACTIVE_PARAM_TEXT_HEIGHT = 10;
constexpr int ACTIVE_PARAM_TEXT_WIDTH = 11;

// The key-in source that the host's "CHANGE DIMENSION" of an application
// comes from.
constexpr int KEYIN_SOURCE_APPLICATION = 418;

}  // namespace

// ---- the active style as a whole ------------------------------------------------------
DimensionStyle* tlDimStyle_getActive() { return DimensionStyle::GetActive().get(); }

int mdlDimStyle_setActiveNone()
{
    DgnFile* activeFile = mdlModelRef_getDgnFile(mdlModelRef_getActive());
    // The settings object is owned here. Only its style name property is rewritten before
    // SetActive hands the whole object back, so the file's other settings go along as they were
    // read.
    std::unique_ptr<DimensionStyle> settings = DimensionStyle::GetSettings(activeFile);
    if (!settings)
        return TLLIB_ERROR;
    settings->SetStringProp(u"", DIMSTYLE_PROP_General_DimStyleName_MSWCHAR);
    return DimensionStyle::SetActive(*settings);
}

int tlDimStyle_getByName(DimensionStyle* out, const TChar* name, DgnModelRef* /*model*/, bool a, bool b)
{
    if (!out || !name)
        return TLLIB_ERROR;
    // Both flags search the model's table and the libraries, a alone the table; every other
    // combination searches the libraries.
    int mode = a && b ? DIMSTYLE_SEARCH_Both : a ? DIMSTYLE_SEARCH_Model : DIMSTYLE_SEARCH_Libraries;
    std::unique_ptr<DimensionStyle> found = DimensionStyle::GetByName(name, nullptr, mode);
    if (!found)
        return TLLIB_ERROR;
    // The values are copied because the found style is destroyed on return; the caller's object
    // stays its own.
    return out->CopyValues(*found);
}

int tlDimStyle_setActiveTextStyle(const TChar* name, DgnModelRef* model, bool fromLibraries)
{
    if (!name)
        return TLLIB_ERROR;
    UInt32 id = tlTextStyle_getIdByName(name, model, fromLibraries);
    DimensionStyle* active = tlDimStyle_getActive();
    // An id of 0 means that no text style of this name was found. It is refused before writing, so
    // the active style keeps its present text style.
    if (id == 0 || !active)
        return TLLIB_ERROR;
    return tlDimStyle_setIntegerProp(active, static_cast<int>(id), DIMSTYLE_PROP_Text_TextStyleID_INTEGER);
}

// ---- style data of dimension elements ---------------------------------------------------
int tlDimStyle_removeStyleFromElm(MSElement* element)
{
    // The type is checked before the style id is touched, since the dim part of the element is
    // meaningful only for a dimension.
    if (!element || element->buf[0] != ELMTYPE_Dimension)
        return TLLIB_ERROR;
    // Only the element in memory changes; the ID version below also writes it back to the file.
    element->dim.dimStyleId = 0;  // words 52 and 53
    return TLLIB_SUCCESS;
}

int tlDimStyle_removeStyleFromElmByID(UInt64 elementId)
{
    // An element's length varies, so the buffer has the largest size and lives on the heap.
    std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
    MSElement* element = reinterpret_cast<MSElement*>(buffer.data());
    UInt32 filePos = 0;
    if (mdlAssoc_getElement(element, &filePos, elementId, mdlModelRef_getActive()) != SUCCESS)
        return TLLIB_ERROR;
    int status = tlDimStyle_removeStyleFromElm(element);
    // The rewrite needs the file position filled in by the read above. It gives back a position,
    // and 0 means that nothing was written. An element that is not a dimension is never rewritten.
    if (status == TLLIB_SUCCESS && mdlElement_rewrite(element, nullptr, filePos) == 0)
        status = TLLIB_ERROR;
    return status;
}

int tlDimStyle_setFromDimension(std::shared_ptr<DimensionStyle> style, MSElement* element, DgnModelRef* model)
{
    if (!style || !element)
        return TLLIB_ERROR;
    std::unique_ptr<DimensionStyle> own;
    try {
        // The element's style may make the host throw; the exception is caught here, before the
        // caller's style has been changed.
        own = mdlDim_getDimensionStyle(element, model);
    } catch (const std::exception&) {
        return TLLIB_ERROR;
    }
    if (!own)
        return TLLIB_ERROR;
    // Overwrites the values of the object the caller shares, so every other holder of that style
    // sees the change.
    return style->CopyValues(*own);
}

int tlDimStyle_addActiveToExistingElm(UInt32 filePos, DgnModelRef* model)
{
    if (filePos == 0 || !model)
        return TLLIB_ERROR;
    // The key-in works on the selection set, so it is emptied first to hold this element alone.
    // The user's earlier selection is lost, even when adding the element fails.
    mdlSelect_freeAll();
    if (tlSelect_addElement(filePos, model, false) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    TChar keyin[64];
    // The three commands start the change, choose the view and give a data point in it to accept.
    // With view 2 selected in tcb the text has SELVIEW 2. Even an eleven-character number keeps
    // the text below 50 characters, well within the buffer.
    tlTChar_snprintf(keyin, 63, u"CHANGE DIMENSION;SELVIEW %d;xy=0.0,0.0", tcb->currentView);
    mdlInput_sendSynchronizedKeyinFrom(keyin, 0, INPUTQ_EOQ, nullptr, KEYIN_SOURCE_APPLICATION);
    mdlSelect_freeAll();
    // Says that the key-in was sent, not that the dimension was changed; the key-in's outcome is
    // not checked.
    return TLLIB_SUCCESS;
}

// ---- note settings of a style ---------------------------------------------------------------
void tlDim_setNoteLeaderType(DimensionStyle* style, bool leaderType)
{
    // The status is dropped in these note setters: a null style or a refusal by the host leaves no
    // trace for the caller.
    tlDimStyle_setBoolIntProp(style, leaderType, DIMSTYLE_PROP_MLNote_LeaderType_BOOLINT);
}

void tlDim_setNoteTextFrame(DimensionStyle* style, int frameType)
{
    tlDimStyle_setIntegerProp(style, frameType, DIMSTYLE_PROP_MLNote_FrameType_INTEGER);
}

void tlDim_setNoteTextRotation(DimensionStyle* style, int rotation)
{
    tlDimStyle_setIntegerProp(style, rotation, DIMSTYLE_PROP_MLNote_TextRotation_INTEGER);
}

// ---- effective text size ---------------------------------------------------------------------
namespace {

// What differs between height and width: the override flag, the style's size, the member of the
// text size and the host parameter to fall back on. The four must belong to the same direction, as
// effectiveTextSize uses them together.
struct TextSizeSide
{
    DimStyleProp override;
    DimStyleProp size;
    double mstextsize::*fromSize;
    int activeParam;
};
const TextSizeSide HEIGHT_SIDE = {DIMSTYLE_PROP_Text_OverrideHeight_BOOLINT, DIMSTYLE_PROP_Text_Height_DISTANCE,
                                  &mstextsize::height, ACTIVE_PARAM_TEXT_HEIGHT};
const TextSizeSide WIDTH_SIDE = {DIMSTYLE_PROP_Text_OverrideWidth_BOOLINT, DIMSTYLE_PROP_Text_Width_DISTANCE,
                                 &mstextsize::width, ACTIVE_PARAM_TEXT_WIDTH};

double effectiveTextSize(const TextSizeSide& side, const DimensionStyle* style, double value, const TextSizeParam* size,
                         const DgnModel* model)
{
    bool override = false;
    // Without a style, or when its override flag cannot be read, the answer is 1.0 and the
    // caller's value is ignored.
    if (!style || style->GetBooleanProp(override, side.override) != SUCCESS)
        return 1.0;
    double result = value;
    // The caller's value counts only while the override is off. With it on, a given size parameter
    // wins over the style's own size; starting from 0.0 lets a size that was not filled in reach
    // the fallback below.
    if (override) {
        result = 0.0;
        if (size)
            result = size->size.*side.fromSize;
        else
            style->GetDistanceProp(result, side.size, model);
    }
    // Zero stands for no size. With the override off, a value of 2.5 is returned as it is, while
    // 0.0 is replaced by the host's active size.
    return result == 0.0 ? activeDoubleParam(side.activeParam) : result;
}

}  // namespace

double tlDimStyle_getEffectiveTextHeight(const DimensionStyle* style, double value, const TextSizeParam* size,
                                         const MSElement* /*element*/, const DgnModel* model, double /*scale*/)
{
    return effectiveTextSize(HEIGHT_SIDE, style, value, size, model);
}

double tlDimStyle_getEffectiveTextWidth(const DimensionStyle* style, double value, const TextSizeParam* size,
                                        const MSElement* /*element*/, const DgnModel* model, double /*scale*/)
{
    return effectiveTextSize(WIDTH_SIDE, style, value, size, model);
}

// ---- the style walk -----------------------------------------------------------------------------
namespace {

// Calls the function for each style of the list while it answers 0.
int walkStyles(std::vector<std::unique_ptr<DimensionStyle>>& styles, TlDimStyleFunc func, DgnModelRef* model,
               UInt32& index, int& result, va_list args)
{
    // The list keeps ownership of its styles, which are destroyed after the walk; a callback that
    // needs one later must copy its values.
    for (auto& style : styles) {
        // The callback gets the address of this local pointer, so assigning to it does not disturb
        // the list.
        DimensionStyle* current = style.get();
        va_list copy;
        // Each call gets a fresh copy, because reading arguments uses up a va_list and the next
        // callback must start again at the first one.
        va_copy(copy, args);
        result = func(&current, model, index++, copy);
        va_end(copy);
        if (result != 0)
            return result;
    }
    return 0;
}

}  // namespace

int tlDimStyle_processStyles(TlDimStyleFunc func, DgnModelRef* model, bool listA, bool fileStyles, bool listC, ...)
{
    if (!func)
        return TLLIB_ERROR;
    va_list args;
    va_start(args, listC);
    // Shared by both walks: with three file styles numbered 0 to 2, the second list starts at 3.
    UInt32 index = 0;
    // Stays 0x8000 when no callback is called, for instance with all three flags false or with
    // empty lists. Otherwise the last callback's answer replaces it.
    int result = TLLIB_ERROR;
    bool stopped = false;
    if (fileStyles) {
        std::vector<std::unique_ptr<DimensionStyle>> styles = DimensionStyle::GetFileStyles(model);
        // A non-zero answer among the file styles also skips the second list.
        stopped = walkStyles(styles, func, model, index, result, args) != 0;
    }
    // The file styles come first. The lists are not compared, so a style found in both is handed
    // to the callback twice.
    if (!stopped && (listA || listC)) {
        int option = listA && listC ? DIMSTYLE_SEARCH_Both : listA ? DIMSTYLE_SEARCH_Model : DIMSTYLE_SEARCH_Libraries;
        std::vector<std::unique_ptr<DimensionStyle>> styles = DimensionStyle::BuildList(model, option);
        walkStyles(styles, func, model, index, result, args);
    }
    va_end(args);
    return result;
}
