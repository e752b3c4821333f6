// toolsHide: hiding the features that are not in use in the active model.
#include "toolsHide.h"

int toolsHide_unusedOff()
{
    return 0;
}
