// The host's own view of a tag definition's storage, shared by the tag-set
// reader (mdlTag.cpp) and the definition writer (mdlTagDef.cpp).
#pragma once
#include <string>

#include "mdlTag.h"

// The property key of a tag's default value in the set whose property is
// setKey ("tagset.<n>"): "tagset.<n>.default.<tag name>".
std::string mdlTag_defaultKey(const std::string& setKey, const WChar* tagName);
// The property key of a tag's hidden bit: "tagset.<n>.hidden.<tag name>".
std::string mdlTag_hiddenKey(const std::string& setKey, const WChar* tagName);
