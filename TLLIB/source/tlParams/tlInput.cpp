#include "tlInput.h"

#include "mdlInput.h"

int tlInput_sendKeyinExtended(const WChar* keyin, int literal, int position, const WChar* taskId, int source)
{
    return mdlInput_sendKeyinFrom(keyin, literal != 0 ? 1 : 0, position, taskId, source);
}
