/*
 * Erases a transient display through the host and reports success.
 */
#include "tlTransient.h"

#include "mdlTransient.h"

int tlTransient_eraseDisplay(TransientDisplay* transient, bool updateViews)
{
    mdlTransient_eraseDisplay(transient, updateViews);
    return TLLIB_SUCCESS;
}
