#include "tlElmdscr.h"

#include "mdlElement.h"

double tlElmdscr_getLastModifiedTime(const MSElementDescr* descriptor)
{
    if (!descriptor)
        return 0.0;
    if (mdlElement_getType(&descriptor->el) != ELMTYPE_CellHeader)
        return descriptor->el.ehdr.lastModified;
    double latest = 0.0;
    for (const MSElementDescr* c = descriptor->h.firstComponent; c; c = c->h.next)
        if (c->el.ehdr.lastModified > latest)
            latest = c->el.ehdr.lastModified;
    return latest;
}
