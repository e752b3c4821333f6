// Custom items: item-type instances (EC instances) attached to elements,
// each a class name ("Library:ItemType") and its property values
// ("name=value;...").
#pragma once
#include "msElement.h"

struct DgnModelRef;
struct ItemInstance;
typedef DgnModelRef* DgnModelRefP;

// An element in its model, as the custom-item host hands it on.
struct ElementHandle
{
    ElementRef elementRef;
    DgnModelRefP modelRef;
};

// The number of instances on the element (0 for null).
int mdlCustomItem_getCount(ElementRef ref);
// Instance number index (from 0); null when there is none.
ItemInstance* mdlCustomItem_getInstance(ElementRef ref, int index);
const WChar* mdlCustomItem_getClassName(const ItemInstance* instance);
const WChar* mdlCustomItem_getProperties(const ItemInstance* instance);
// Attaches an instance; ERROR for a null reference or an empty class name.
StatusInt mdlCustomItem_attach(ElementRef ref, const WChar* className, const WChar* properties);
// Removes every instance of the element.
StatusInt mdlCustomItem_detachAll(ElementRef ref);
