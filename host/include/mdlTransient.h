// Transient displays: element descriptors drawn over the views without being
// in any design file (markers, previews, stamps). A transient holds copies
// of the descriptors added to it and is shown in the views of its view mask
// (bit n for view n) until its display is erased. The stand-in draws
// nothing: it keeps what each transient holds and whether it is shown.
#pragma once
#include "msElement.h"

struct TransientDisplay;
typedef TransientDisplay* TransDescrP;

// Adds a copy of the descriptor (with its components) to the transient, or
// to a new one when it is null, and shows the transient in the views of the
// mask (which replaces its mask). The transient; null for a null
// descriptor or one that cannot be copied.
TransDescrP mdlTransient_addElemDescr(TransDescrP transient, MSElementDescrP descriptor, UInt16 viewMask);
// Takes the transient off the display; its descriptors stay and the next add
// shows them again. With updateViews the views are redrawn at once, without
// it at their next update: the stand-in draws nothing, so both are the same.
// Nothing for null.
void mdlTransient_eraseDisplay(TransDescrP transient, bool updateViews);
// Frees the transient and its copies (erasing it first) and nulls the
// pointer; nothing for null.
void mdlTransient_free(TransDescrP* transient);
