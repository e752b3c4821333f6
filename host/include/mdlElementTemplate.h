// Element templates of design files and DGN libraries: a tree of template
// groups and templates, each template with parameters by kind, each
// parameter with one or more entries (entry 0 the value, later entries
// further allowed values).
//
// A file keeps its templates in its text form ("template" and "tparam"
// lines) and its container (the stream "ElementTemplates"), see
// host/README.md; they are read with the file.
#pragma once
#include <vector>

#include "hostStrings.h"
#include "msTypes.h"

// Parameter kinds.
constexpr int TEMPLATEPARAM_Level = 0;
constexpr int TEMPLATEPARAM_Color = 1;
constexpr int TEMPLATEPARAM_Weight = 2;
constexpr int TEMPLATEPARAM_LineStyle =
    3;  // number: the style id (0x7FFFFFFF ByLevel, 0x7FFFFFFE ByCell); text: its name
constexpr int TEMPLATEPARAM_Class = 4;
constexpr int TEMPLATEPARAM_FillMode = 5;
constexpr int TEMPLATEPARAM_FillColor = 6;
constexpr int TEMPLATEPARAM_CellName = 7;
constexpr int TEMPLATEPARAM_CellScale = 8;  // values: X, Y, Z
constexpr int TEMPLATEPARAM_TextStyle = 16;
constexpr int TEMPLATEPARAM_TextParams = 17;  // text: the font name; values: width, height, line spacing,
                                              // slant (degrees); overrides: TEMPLATETEXT_* of those given
constexpr int TEMPLATEPARAM_DimStyle = 25;
constexpr int TEMPLATEPARAM_AreaPattern = 30;  // text: the pattern cell; values: scale, primary and secondary
                                               // spacing (UORs); overrides: PATTERNMOD_* (mdlPattern.h)
constexpr int TEMPLATEPARAM_Hatch = 31;        // values: spacing 1 and 2 (UORs), angle 1 and 2 (radians);
                                               // overrides: PATTERNMOD_*

// Override bits of a text-parameter entry: which of its values the
// template sets.
constexpr UInt32 TEMPLATETEXT_Font = 0x1;
constexpr UInt32 TEMPLATETEXT_Size = 0x2;  // width and height
constexpr UInt32 TEMPLATETEXT_LineSpacing = 0x4;
constexpr UInt32 TEMPLATETEXT_Slant = 0x10;

// One entry of a parameter.
struct ElementTemplateEntry
{
    WString text;      // a name (level, style, cell, font)
    Int32 number = 0;  // a number (colour, weight, style id, class, fill mode)
    double values[4] = {0, 0, 0, 0};
    UInt32 overrides = 0;  // text and pattern parameters: the values the template sets
};

struct ElementTemplateParam
{
    int kind = 0;
    std::vector<ElementTemplateEntry> entries;
};

// A node of the tree: a template group (allowsChildren) or a template.
struct ElementTemplateNode
{
    UInt64 id = 0;        // the node's element id
    UInt64 parentId = 0;  // 0: at the top
    WString name;
    bool allowsChildren = false;
    bool hasDefaultInstance = true;
    std::vector<ElementTemplateParam> params;
};

// The templates of a design file or DGN library by its path, in file order:
// those of the open file of that path, else those read from the file on
// disk (each call reads it again; the vector lives until the next call for
// the same path). Null when the file has none or cannot be read.
const std::vector<ElementTemplateNode>* mdlElementTemplate_getTree(const WChar* fileName);
// The node's parameter of a kind; null when it has none.
const ElementTemplateParam* mdlElementTemplate_findParam(const ElementTemplateNode* node, int kind);
