// xmlTools: reading a node's text or XML text into a host wide string.
#pragma once
#include "hostStrings.h"
#include "msXml.h"

// The element's text (host value type 2) into value: true; false, with value
// untouched, when the element has no text (the host gives no length), memory
// runs out or the read fails.
bool xmlToolsGetNodeValueSafe(CXmlNode** element, WString& value);
// The node's whole XML text as the host serialises it; false as above.
bool xmlToolsGetNodeXmlTextSafe(CXmlNode** node, WString& text);
