// Null-safe wrappers of tree-node values.
#include "tlTreeNode.h"

int tlTreeNode_getValue(TreeNode* node, MSValueDescr* value)
{
    // The host takes the value by reference, so a null pointer has to be refused before it is
    // dereferenced below.
    if (!node || !value)
        return TLLIB_ERROR;
    return mdlTreeNode_getValue(node, *value);
}

int tlTreeNode_setValue(TreeNode* node, const MSValueDescr* value, bool setDisplayText)
{
    if (!node || !value)
        return TLLIB_ERROR;
    return mdlTreeNode_setValue(node, *value, setDisplayText);
}
