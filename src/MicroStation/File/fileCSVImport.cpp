// fileCSV: the CSV import and its preview dialog.
#include "fileCSV.h"

// seam: until the CSV import lands. Contract: opens the CSV import preview
// (dialog 111) for the file (a null path: the last imported file), with
// detect the file's layout detected first; 0, or 0x8000 when the file
// cannot be read. Until then no preview can be shown.
int fileCSV_importCSV(const TChar* path, bool detect)
{
    (void)path;
    (void)detect;
    return TLLIB_ERROR;
}
