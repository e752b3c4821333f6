/*
 * Forwards the file-name request for a file object to tlDgnFile unchanged.
 */
#include "msapiDgnFile.h"

#include "tlDgnFile.h"

int msapiDgnFile_getFileNameFromDgnFileP(TChar* buffer, DgnFile* file)
{
    return tlDgnFile_getFileNameFromDgnFileObjP(buffer, file);
}
