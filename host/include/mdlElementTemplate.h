// Element templates of design files and DGN libraries: a tree of template
// groups and templates, each template with parameters by kind, each
// parameter with one or more entries (entry 0 the value, later entries
// further allowed values).
//
// The stand-in keeps the templates of a file by the file's full path, as
// the driver gives them (dgnhost_addElementTemplate); they are not stored
// in the file's text or container form.
#pragma once
#include <vector>

#include "hostStrings.h"
#include "msTypes.h"

// Parameter kinds.
constexpr int TEMPLATEPARAM_Level = 0;
constexpr int TEMPLATEPARAM_Color = 1;
constexpr int TEMPLATEPARAM_Weight = 2;
constexpr int TEMPLATEPARAM_LineStyle = 3;   // number: the style id (0x7FFFFFFF ByLevel, 0x7FFFFFFE ByCell); text: its name
constexpr int TEMPLATEPARAM_Class = 4;
constexpr int TEMPLATEPARAM_FillMode = 5;
constexpr int TEMPLATEPARAM_FillColor = 6;
constexpr int TEMPLATEPARAM_CellName = 7;
constexpr int TEMPLATEPARAM_CellScale = 8;   // values: X, Y, Z
constexpr int TEMPLATEPARAM_TextStyle = 16;
constexpr int TEMPLATEPARAM_TextParams = 17; // text: the font name; values: width, height
constexpr int TEMPLATEPARAM_DimStyle = 25;

// One entry of a parameter.
struct ElementTemplateEntry
{
    WString text;       // a name (level, style, cell, font)
    Int32 number = 0;   // a number (colour, weight, style id, class, fill mode)
    double values[3] = {0, 0, 0};
};

struct ElementTemplateParam
{
    int kind = 0;
    std::vector<ElementTemplateEntry> entries;
};

// A node of the tree: a template group (allowsChildren) or a template.
struct ElementTemplateNode
{
    UInt64 id = 0;            // the node's element id
    UInt64 parentId = 0;      // 0: at the top
    WString name;
    bool allowsChildren = false;
    bool hasDefaultInstance = true;
    std::vector<ElementTemplateParam> params;
};

// The templates of a file (its path as opened), in the order they were
// given; null when the file has none.
const std::vector<ElementTemplateNode>* mdlElementTemplate_getTree(const WChar* fileName);
// The node's parameter of a kind; null when it has none.
const ElementTemplateParam* mdlElementTemplate_findParam(const ElementTemplateNode* node, int kind);

// ---- driver ------------------------------------------------------------------------
void dgnhost_addElementTemplate(const WChar* fileName, const ElementTemplateNode& node);
void dgnhost_clearElementTemplates();
