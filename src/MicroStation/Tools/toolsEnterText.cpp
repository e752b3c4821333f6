// seam: until the drafting tools' list editor lands. Contract: opens the
// list editor on the separated list and answers 0 with the edited list in
// *list when it ended with OK. Until then there is no editor: every call
// answers as a cancel and leaves the list as it is.
#include "toolsEnterText.h"

int toolsEnterText_editAllowedPatterns(TChar** list, TChar separator, int option)
{
    (void)list;
    (void)separator;
    (void)option;
    return TLLIB_ERROR;
}
