// The host's solid modeller, as far as the product uses it: a cone body and
// the element that shows it.
#pragma once
#include "msElement.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;
struct SolidBody;  // a body of the modeller, owned by its maker's caller

// A cone standing on the origin along z: base and top radius and height in
// master units (the top radius may be 0). ERROR for a null out, a negative
// radius, both radii 0 or a height that is not above 0.
StatusInt mdlSolid_makeCone(SolidBody** body, double baseRadius, double topRadius, double height);
// Frees a body made here; null is ignored.
void mdlSolid_freeBody(SolidBody* body);
// A new cone element (type 23) of the body in the model's UORs (null: the
// active model), not added: level, graphic group and symbology from the
// template (may be null: level 64, symbology 0); its range is the box of
// the two circles. ERROR for a null out or body or a 2-D model.
StatusInt mdlSolid_bodyToElement(MSElementDescrP* out, const SolidBody* body, MSElementCP templateEl,
                                 DgnModelRefP model);
