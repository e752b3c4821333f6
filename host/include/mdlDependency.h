// Dependency linkages: the record by which an element depends on root
// elements. The stand-in keeps it as an attribute linkage with the id
// LINKAGEID_Dependency whose data is a DependencyLinkage record (the root
// ids follow the fixed part, rootCount of them).
#pragma once
#include "msElement.h"

constexpr UInt16 LINKAGEID_Dependency = 21101;

#pragma pack(push, 1)
struct DependencyLinkage
{
    UInt16 appID;      // the application that keeps the dependency
    UInt16 appValue;   // the application's own kind of dependency
    UInt16 type;       // kind of roots (the stand-in keeps element ids)
    UInt16 rootCount;  // number of root ids that follow
    UInt64 root[1];
};
#pragma pack(pop)

// The first dependency linkage of the element with that application id and
// value. With an out buffer, up to maxBytes bytes of its data (the
// DependencyLinkage record) are copied into it. SUCCESS when the element
// has one; ERROR when it has none or the element is null.
StatusInt mdlDependency_getLinkage(void* linkage, int maxBytes, MSElementCP element, int appID, int appValue);
