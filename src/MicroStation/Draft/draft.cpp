// draft: the drafting dialogs.
#include "draft.h"

void draft_initialise()
{
}
