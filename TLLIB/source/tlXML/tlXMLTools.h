// tlXMLTools: report rows read from XML into the host's SQL descriptor, the
// XML and database type-code maps, and key/value lists exported to and
// imported from XML files.
#pragma once
#include "mdlXMLDom.h"
#include "mdlXMLDomNodeList.h"
#include "tlDBWin.h"
#include "tlTypes.h"

// A list of named values: entry i is (types[i], keys[i], values[i]). A zeroed
// record is the empty list. Texts and arrays are on the host's heap and
// belong to the list.
struct TLLIB_XMLKeyValues
{
    Int64 count;
    Int32* types;  // host value-type codes (always 2, wide text)
    WChar** keys;
    WChar** values;
};

// ---- SQL descriptors ------------------------------------------------------------------
// Allocates the descriptor's seven arrays for its column count (entries of 8
// bytes, zero-filled, host heap). 0; 0x8000 for a null descriptor, a count
// of 0 or less or when memory runs out (nothing is kept then).
int tlXMLTools_allocateSQLDataT(MS_sqlda* descriptor);
// Frees every name and value and the seven arrays and zeroes the
// descriptor; 0x8000 for null.
int tlXMLTools_freeSQLDataT(MS_sqlda* descriptor);
// Reads the report row *row (an element whose child elements hold the
// values) into out, matched to the template's column names (case counts):
// out gets the template's column count; column j gets the name, the child's
// text (an empty text for an empty child), the template's type code, and 0
// as scale, precision and nullability. Children that match no column are
// ignored. The row handle is then freed and *row becomes the next element
// of rows (null at the end). Returns 0 when a column was filled; 1 (out
// left empty) for a null argument, a null row, a template without columns
// or a row without a matching child - callers take 1 as "no further row".
int tlXMLTools_fillSQLDataFromNode(MS_sqlda* out, const MS_sqlda* columns, CXmlNode** row, CXmlNodeList* rows);

// ---- type codes --------------------------------------------------------------------
// XML 3, 4, 6, 8, 9 -> 4 (INTEGER); 5 -> 2; 7 -> 3; any other -> 1 (CHAR).
int tlXMLTools_getDBTypeFromXmlType(int xmlType);
// 1 -> 2; 2 -> 5; 3 -> 7; 4 -> 3; 6 -> 6; any other -> 1.
int tlXMLTools_getXmlTypeFromDBType(int dbType);

// ---- key/value lists --------------------------------------------------------------------
// Zeroes the record; 0x8000 for null.
int tlXMLTools_initKeyValues(TLLIB_XMLKeyValues* list);
// Adds an entry; the name is narrow (the locale's code page). 0; 0x8000 for
// a null list or name or when memory runs out. The text forms store a copy
// (a null value of the Wcs and Mbs forms is stored as no value; the TLTChar
// form stores a null or empty value as the empty text).
int tlXMLTools_addKeyValueWcsString(TLLIB_XMLKeyValues* list, const char* name, const WChar* value);
int tlXMLTools_addKeyValueTLTCharString(TLLIB_XMLKeyValues* list, const char* name, const TChar* value);
int tlXMLTools_addKeyValueMbsString(TLLIB_XMLKeyValues* list, const char* name, const char* value);
// "%d", "%lld", "%.5lf" ("." as decimal point).
int tlXMLTools_addKeyValueInt32(TLLIB_XMLKeyValues* list, const char* name, Int32 value);
int tlXMLTools_addKeyValueInt64(TLLIB_XMLKeyValues* list, const char* name, Int64 value);
int tlXMLTools_addKeyValueDouble(TLLIB_XMLKeyValues* list, const char* name, double value);
// Frees every key and value and the arrays and leaves the record empty
// (zeroed); 0x8000 for null.
int tlXMLTools_destroyKeyValues(TLLIB_XMLKeyValues* list);
// Writes <Report><Rows key="value" .../></Report> as UTF-8 to path (entries
// without a key or value are left out). The host save's status; 0x8000 for a
// null list, a null or empty path, a key that is not a valid attribute name
// (nothing is written then) or when the document cannot be built.
int tlXMLTools_exportKeyValueList(const TLLIB_XMLKeyValues* list, const TChar* path);
// Adds the pairs of an XML file to the list: the attributes of each child
// element of the root (what the export writes), and each child element of
// the root that has neither attributes nor child elements, as its name and
// text. 0x8000 for a null list or a null or empty path; the load status when
// the file does not load; otherwise 0 (also for a document without a root).
int tlXMLTools_importKeyValueList(TLLIB_XMLKeyValues* list, const TChar* path);
