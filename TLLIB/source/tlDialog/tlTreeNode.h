// tlTreeNode: null-safe wrappers of the values of the host's tree nodes.
//
// Results are 0, 0x8000 for a null argument, or the host's status.
#pragma once
#include "msListModel.h"
#include "tlTypes.h"

int tlTreeNode_getValue(TreeNode* node, MSValueDescr* value);
// setDisplayText: the node's first cell shows the value's text form.
int tlTreeNode_setValue(TreeNode* node, const MSValueDescr* value, bool setDisplayText);
