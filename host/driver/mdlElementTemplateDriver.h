// The driver of the element templates (mdlElementTemplate.h): the dgnhost_*
// functions with which tests, the dgnhost program, the benchmarks and the fuzz
// harnesses set up, act as the user on and read back this part of the host. The
// plug-in uses mdlElementTemplate.h only and cannot see this header
// (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlElementTemplate.h"

// Adds a node to the templates of the open file of that path (marked
// modified: saving stores it), or, for a file that is not open, to those
// that look-ups add after the file's own.
void dgnhost_addElementTemplate(const WChar* fileName, const ElementTemplateNode& node);
// Forgets the nodes added for files that are not open.
void dgnhost_clearElementTemplates();
