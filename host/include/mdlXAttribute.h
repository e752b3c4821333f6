// XAttributes: bytes that applications keep beside an element's record,
// found by a handler id (major and minor) and an id of their own. They stay
// with the element through rewrites and are kept in both file forms (the
// text form's `xa=major.minor.id:hex` on the element's line). They are
// written and deleted through the transaction (mdlTxn.h).
#pragma once
#include "msElement.h"

struct XAttributeHandlerId
{
    UInt16 major;
    UInt16 minor;
};

// The annotation scale of an element: one double (8 bytes) under XAttribute
// id 0 (mdlAnnotation.h).
constexpr XAttributeHandlerId XATTRIBUTEHANDLER_AnnotationScale{22274, 0};
constexpr UInt32 XATTRIBUTEID_AnnotationScale = 0;

// The bytes of the element's XAttribute (they belong to the element and
// stay valid until its XAttributes change) and their number. ERROR, with
// null and 0, when it has none or for a null element; the outs may be null.
StatusInt mdlXAttribute_find(const void** data, UInt32* size, ElementRef ref, XAttributeHandlerId handler,
                             UInt32 xAttrId);
