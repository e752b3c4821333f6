// tlRefFile: reference attachments' parameters by the host's parameter
// numbers (thin wrappers of the host; the result is the host's status) and
// the nesting level of a reference.
#pragma once
#include "tlTypes.h"

struct DgnModelRef;

int tlRefFile_getBooleanParams(bool* value, int param, DgnModelRef* model);
int tlRefFile_getIntegerParams(int* value, int param, DgnModelRef* model);
int tlRefFile_getInt64Params(Int64* value, int param, DgnModelRef* model);
int tlRefFile_getDoubleParams(double* value, int param, DgnModelRef* model);
// Text parameters into a buffer of size units.
int tlRefFile_getStringParams(TChar* buffer, int size, int param, DgnModelRef* model);
int tlRefFile_getTLTStringParams(TChar* buffer, int size, int param, DgnModelRef* model);
// The number of parents above the reference: 0 for a direct attachment or a
// model that is no reference.
int tlRefFile_getNestLevel(DgnModelRef* model);
// Always 0 in these hosts.
int tlRefFile_getHiddenLineCacheMethod(DgnModelRef* model);
