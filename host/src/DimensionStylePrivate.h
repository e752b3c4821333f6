// A dimension style's stored values by text-form key, for the modules that
// keep styles in other records (the overrides of dimension elements).
#pragma once
#include <map>
#include <string>

#include "DimensionStyle.h"

const std::map<std::string, WString>& dimensionStyle_values(const DimensionStyle& style);
void dimensionStyle_setValue(DimensionStyle& style, const std::string& key, const WString& value);
// Removes every stored value of the property.
void dimensionStyle_eraseValues(DimensionStyle& style, DimStyleProp prop);
// The keys that belong to a property: its own and its per-type ("@") or
// per-part (".") keys.
bool dimensionStyle_keyOf(const std::string& key, DimStyleProp prop);
