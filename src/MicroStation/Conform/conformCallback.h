// conformCallback: the per-element callback of the conform scan.
#pragma once
#include "msElement.h"

struct ScanCriteria;

// The host scan's descriptor callback (the pass context,
// ConformGetNextErrorS, as user data): walks the element and, by the
// element-type rules, its components; narrows by the scan period, the fence,
// the scan borders, the selection and the element kinds the run checks;
// reads and matches each element. 0 to go on; 0x8000 at the first element
// that matches no loaded feature, which becomes the current error (the run
// fields of gSettings; the candidates when the context asks for them).
int conformCallback_elmDscr(MSElementDescr* descriptor, void* context, ScanCriteria* criteria);
