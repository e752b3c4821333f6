#include "tlDimStyle.h"

#include "tlString.h"

namespace {

// Reads through a local value so that a null output is never written.
template <typename T, typename Read>
int readInto(const DimensionStyle* style, T* value, bool outputRequired, Read read)
{
    if (!style || (outputRequired && !value))
        return TLLIB_ERROR;
    T v{};
    int status = read(v);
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
    return readInto(style, value, false,
                    [&](UInt16& v) { return style->GetTemplateFlagProp(v, dimensionType, prop); });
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
    if (status == SUCCESS && buffer)
        tlString_copyN(buffer, text.c_str(), maxLength);
    return status;
}
