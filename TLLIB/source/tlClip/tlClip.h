// tlClip: clips of the product library: the array of border clip shapes
// that limits a conform scan or a report to the inside of scan borders, the
// tests whether an element lies inside a clip, zooming a view onto the clip
// shapes, and the view flags for showing reference clips.
//
// A clip is the host's reference-counted ClipVector (mdlClip.h). The array
// owns one reference of each entry's clip and its entry block (host
// allocator); tlClip_freeClipArray gives both back. Functions answer false,
// 0 or 0x8000 for null arguments without any other effect.
#pragma once
#include "tlTypes.h"

struct ClipVector;
struct DgnModelRef;
struct MSElementDescr;
struct TLLIB_SYMBOLOGYFEATURE;

// One border clip shape: its clip, the element id of the border element,
// the file position of its top parent, the model that holds it and the
// feature that matched it (filled by the conform engine's border finder).
struct ZOR_Clip_Entry_Struct
{
    ClipVector* clip;
    UInt64 elementId;
    UInt32 filePos;
    DgnModelRef* model;
    TLLIB_SYMBOLOGYFEATURE* feature;
};

struct ZOR_Clip_Array_Struct
{
    ZOR_Clip_Entry_Struct* entries;
    Int32 count;
};

// The host's clip boundary of a reference (one reference, the caller's).
int tlClip_getRefBoundary(ClipVector** clip, DgnModelRef* model, int flags);
// Releases nothing (the clip's owner releases it); 0, 0x8000 for null.
int tlClip_free(ClipVector* clip);
// The host's test in the fence view: true when the element lies inside the
// clip and either overlap is allowed or it does not overlap the boundary.
// The overlap out (may be null) gets the host's overlap answer when the
// host says inside.
bool tlClip_isElemInside(MSElementDescr* descriptor, ClipVector* clip, bool overlapAllowed, bool* overlap,
                         DgnModelRef* model);
// Every element of the descriptor (B-spline poles and knots skipped; a
// header through its components) lies inside, each tested with overlap allowed unless strict; the first one
// outside ends the test. The overlap out (may be null) gets whether any
// element overlapped. The flag is not used.
bool tlClip_isCellInside(MSElementDescr* descriptor, ClipVector* clip, bool strict, bool* overlap, DgnModelRef* model,
                         int flag);
// Adds an entry whose clip is the element's clip region (tlElm_getClipRegion
// with the fence clip mode) and whose other fields are 0; the status of
// that call. 0x8000, the array as it was, when the block cannot grow.
int tlClip_addElmToClipArray(ZOR_Clip_Array_Struct* array, MSElementDescr* descriptor, int fenceClipMode);
// Releases each entry's clip, frees the block and empties the array.
int tlClip_freeClipArray(ZOR_Clip_Array_Struct* array);
// True when the descriptor is the border element of an entry (a complex
// element at the entry's file position in its model, or the element with
// the entry's id in its model) or lies inside an entry's clip (a 3-D
// descriptor tested as a 2-D copy, with the caller's overlap flag). The
// number is not used.
bool tlClip_isElmDescrInsideAnyClipArray(MSElementDescr* descriptor, const ZOR_Clip_Array_Struct* array, int ignored,
                                         UInt32 filePos, DgnModelRef* model, bool overlapAllowed);
// Windows the view (switched on when it is not) onto the joined ranges of
// the entries' border elements (entries without a file position are
// skipped; references read in master coordinates), updates it and says in
// the message centre when the area is too small to zoom in to (an empty
// text otherwise). When no entry gives a range nothing is windowed or said.
// 0 (also for a null array).
int tlClip_zoomToClipArray(const ZOR_Clip_Array_Struct* array, double margin, double minimum, int view);
// On: the view's three flag words are kept and the view shows reference
// clips (first word bits 4, 5, 12 and 13 set and bit 1 cleared, second word
// bit 12 cleared); off: the kept flags are put back. Each view keeps its
// own flags, kept on the first "on" only. The result: whether the view's
// flags are changed (and kept) now.
int tlClip_setViewParamsForClip(int view, bool on);
