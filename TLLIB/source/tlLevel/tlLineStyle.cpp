// tlLineStyle: line-style names and numbers in a model.
#include "tlLineStyle.h"

#include "mdlLineStyle.h"
#include "tlConv.h"
#include "tlStringMatch.h"
#include "tlTChar.h"

namespace {

// Symbology texts that mean "by level" / "by cell": the word at the start or
// the end of the text, in any case.
bool beginsOrEndsWith(const TChar* text, const TChar* word)
{
    if (!text)
        return false;
    size_t n = tlTChar_strlen(text), w = tlTChar_strlen(word);
    if (n < w)
        return false;
    return tlStringMatch_cmpNoCaseN(text, word, w) == 0 || tlStringMatch_cmpNoCase(text + n - w, word) == 0;
}

}  // namespace

int tlLineStyle_getNameFromNumber(TChar* name, int number, DgnModelRef* model)
{
    if (!name)
        return TLLIB_ERROR;
    if (number == TLLINESTYLE_BYLEVEL) {
        tlTChar_strcpy(name, u"ByLevel");
        return TLLIB_SUCCESS;
    }
    if (number == TLLINESTYLE_BYCELL) {
        tlTChar_strcpy(name, u"ByCell");
        return TLLIB_SUCCESS;
    }
    if (number >= 0 && number <= 7) {
        tlTChar_sprintf(name, u"%d", number);
        return TLLIB_SUCCESS;
    }
    if (mdlLineStyle_nameFromNumber(name, TLLINESTYLE_NAME_SIZE + 1, number, model) == SUCCESS && name[0])
        return TLLIB_SUCCESS;
    tlTChar_sprintf(name, u"%d", number);
    return TLLIB_ERROR;
}

int tlLineStyle_getNameFromNumberA(char* name, int number, DgnModelRef* model)
{
    if (!name)
        return TLLIB_ERROR;
    TChar wide[TLLINESTYLE_NAME_SIZE + 1];
    int status = tlLineStyle_getNameFromNumber(wide, number, model);
    // A name that does not fit the narrow buffer is an error too.
    int fits = tlConv_toNarrowN(name, TLLINESTYLE_NAME_SIZE, wide);
    return status != TLLIB_SUCCESS ? status : fits;
}

int tlLineStyle_getNumberFromName(const TChar* name, DgnModelRef* model, bool flag)
{
    if (!name)
        return -1;
    if (beginsOrEndsWith(name, u"ByLevel"))
        return TLLINESTYLE_BYLEVEL;
    if (beginsOrEndsWith(name, u"ByCell"))
        return TLLINESTYLE_BYCELL;
    if (name[0] >= u'1' && name[0] <= u'7')
        return tlTChar_atoi(name);
    Int32 number = mdlLineStyle_numberFromName(name, model, flag);
    return number == LINESTYLE_NOT_FOUND ? -1 : number;
}

bool tlLineStyle_isContinuous(const TChar* name) { return name && tlTChar_strcmp(name, u"Continuous") == 0; }

int tlLineStyle_nameQuery(LineStyleNameInfo* info, const TChar* name, DgnModelRef* model, int option)
{
    if (!name)
        return TLLIB_ERROR;
    LineStyleNameInfo local{};
    return mdlLineStyle_nameQuery(info ? info : &local, name, model, option) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}
