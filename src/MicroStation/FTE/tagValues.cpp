// tagValues: tag-count comparisons as text.
#include "tagValues.h"

#include <cstdlib>
#include <string>

#include "tlTChar.h"

namespace
{
const char* const kOperators[] = {"=", "<", ">", "<=", ">=", "!="};
}

int tagValues_formatComparison(TChar* out, int op, double value)
{
    if (!out)
        return TLLIB_ERROR;
    const char* text = (op >= 0 && op < 6) ? kOperators[op] : "=";
    TChar wideOp[4] = {};
    tlTChar_frommbs(wideOp, text, 4);
    tlTChar_sprintf(out, u"%s%.0lf", wideOp, value);
    return TLLIB_SUCCESS;
}

int tagValues_parseComparison(int* op, double* value, const TChar* text)
{
    if (!op || !value || !text)
        return TLLIB_ERROR;
    std::string narrow;
    for (const TChar* p = text; *p; ++p)
        narrow.push_back(*p < 128 ? char(*p) : '?');
    size_t at = narrow.find_first_not_of(' ');
    if (at == std::string::npos)
        return TLLIB_ERROR;
    int code = 0;
    for (int i = 5; i >= 0; --i)   // two-character operators first
    {
        std::string candidate = kOperators[i];
        if (narrow.compare(at, candidate.size(), candidate) == 0)
        {
            code = i;
            at += candidate.size();
            break;
        }
    }
    const char* start = narrow.c_str() + at;
    char* end = nullptr;
    double number = std::strtod(start, &end);
    if (end == start)
        return TLLIB_ERROR;
    *op = code;
    *value = number;
    return TLLIB_SUCCESS;
}
