// The host's solid modeller, as far as the product uses it: a cone body and
// the element that shows it.
#include "mdlSolid.h"

#include <algorithm>

#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLevelAccess.h"
#include "mdlModelRef.h"

// The sizes are in master units: mdlSolid_bodyToElement multiplies them by the model's UORs per
// master unit. One radius may be 0, which gives a pointed cone, but mdlSolid_makeCone refuses a
// body with both at 0.
struct SolidBody
{
    double baseRadius;
    double topRadius;
    double height;
};

StatusInt mdlSolid_makeCone(SolidBody** body, double baseRadius, double topRadius, double height)
{
    // Written as a negation so that a NaN height is refused too; height <= 0.0 would be false for
    // NaN and let it through.
    if (!body || baseRadius < 0.0 || topRadius < 0.0 || (baseRadius == 0.0 && topRadius == 0.0) || !(height > 0.0))
        return ERROR;
    *body = new SolidBody{baseRadius, topRadius, height};
    return SUCCESS;
}

void mdlSolid_freeBody(SolidBody* body) { delete body; }

StatusInt mdlSolid_bodyToElement(MSElementDescrP* out, const SolidBody* body, MSElementCP templateEl,
                                 DgnModelRefP model)
{
    if (!model)
        model = mdlModelRef_getActive();
    if (!out || !body || !model || !mdlModelRef_is3D(model))
        return ERROR;
    double uors = mdlModelRef_getUorPerMaster(model);
    MSElement element;
    mdlElement_init(&element, ELMTYPE_Cone, true);
    UInt32 level = LEVEL_DEFAULT_LEVEL_ID;
    if (templateEl) {
        UInt32 graphicGroup = 0;
        mdlElement_getProperties(templateEl, &level, &graphicGroup, nullptr, nullptr, nullptr, nullptr);
        mdlElement_setProperties(&element, nullptr, &graphicGroup, nullptr, nullptr, nullptr, nullptr);
        UInt32 colour = 0, weight = 0;
        Int32 style = 0;
        if (mdlElement_getSymbology(&colour, &weight, &style, templateEl) == SUCCESS)
            mdlElement_setSymbology(&element, &colour, &weight, &style);
    }
    // Set outside the template branch, so that an element made without a template still gets the
    // default level.
    mdlElement_setProperties(&element, &level, nullptr, nullptr, nullptr, nullptr, nullptr);
    ElmCone& cone = element.cone;
    cone.quat[0] = 1.0;
    cone.baseOrigin = DPoint3d{0.0, 0.0, 0.0};
    cone.baseRadius = body->baseRadius * uors;
    cone.topOrigin = DPoint3d{0.0, 0.0, body->height * uors};
    cone.topRadius = body->topRadius * uors;
    // The wider end decides the box. With radii 2 and 1, height 5 and 1000 UORs per master unit, r
    // is 2000 and the range runs from (-2000, -2000, 0) to (2000, 2000, 5000).
    double r = std::max(cone.baseRadius, cone.topRadius);
    element.hdr.dhdr.range = DRange3dRec{-r, -r, 0.0, r, r, cone.topOrigin.z};
    return mdlElmdscr_new(out, nullptr, &element);
}
