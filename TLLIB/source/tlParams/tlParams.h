// tlParams: the host's active parameters of the session (ActiveParams.h),
// one getter and setter a kind, by the host's number of that kind: texts,
// points, doubles, signed and unsigned 32-bit integers (colour, weight,
// level, ...), line-style parameters.
//
// Getters need their output (0x8000 otherwise) and return the host's
// status; setters return the host's status. The pointer forms of the
// setters give 0x8000 for a null pointer.
#pragma once
#include "tlTypes.h"

struct LineStyleParams;

// ---- getters ---------------------------------------------------------------------
// The text parameter converted to narrow text: at most size bytes with the
// terminator; 0x8000 when it did not fit (cut at a whole character).
int tlParams_getActiveChar(char* buffer, int size, int param);
// The text parameter: at most size characters and the terminator (callers
// pass their buffer's capacity - 1).
int tlParams_getActiveTChar(TChar* buffer, int size, int param);
int tlParams_getActiveWChar(WChar* buffer, int size, int param);
int tlParams_getActiveDPoint3d(DPoint3d* point, int param);
int tlParams_getActiveDouble(double* value, int param);
int tlParams_getActiveInteger(int* value, int param);
int tlParams_getActiveUInteger(UInt32* value, int param);
int tlParams_getActiveLineStyleParams(LineStyleParams* params, int param);

// ---- setters ---------------------------------------------------------------------
// Narrow text converted to the host's wide text first.
int tlParams_setActiveChar(const char* text, int param);
int tlParams_setActiveTChar(const TChar* text, int param);
int tlParams_setActiveDPoint3d(const DPoint3d* point, int param);
int tlParams_setActiveDouble(double value, int param);
int tlParams_setActiveDoublePtr(const double* value, int param);
int tlParams_setActiveInteger(int value, int param);
// Inside the library: the pointer form of tlParams_setActiveInteger.
int tlParams_setActiveIntegerPtr(const int* value, int param);
int tlParams_setActiveUInteger(UInt32 value, int param);
int tlParams_setActiveUIntegerPtr(const UInt32* value, int param);
int tlParams_setActiveLineStyleParams(const LineStyleParams* params, int param);

// ---- locks ---------------------------------------------------------------------------
// True when the host's annotation-scale lock is on and the active model's
// annotation-scale flag (model flag 38) is above 0.
bool tlParams_getActiveAnnotationScaleLock();
