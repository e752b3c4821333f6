// Outside files read without the design-file store: OLE compound files (the
// container of V8 design files) with their document property sets, and the
// host's colour-table files.
//
// Compound files are opened through libgsf. Property sets are the standard
// serialized form: a stream "\005SummaryInformation" holding the summary set,
// and a stream "\005DocumentSummaryInformation" holding the document summary
// set and, as its second section, the user-defined properties. The reader
// checks every size and offset against the stream, so a damaged or hostile
// file gives an error and never a read outside the data.
#pragma once
#include <string>
#include <vector>

#include "msTypes.h"

// Results (HRESULT values of structured storage).
constexpr UInt32 MSAPIFILE_S_OK = 0;
constexpr UInt32 MSAPIFILE_E_FILENOTFOUND = 0x80030002;
constexpr UInt32 MSAPIFILE_E_PATHNOTFOUND = 0x80030003;
constexpr UInt32 MSAPIFILE_E_ACCESSDENIED = 0x80030005;
constexpr UInt32 MSAPIFILE_E_NOTCOMPOUNDFILE = 0x80030050;  // what opening a plain file reports
constexpr UInt32 MSAPIFILE_E_INVALIDHEADER = 0x800300FB;

// Variant types of property values.
constexpr UInt16 MSAPIFILE_VT_EMPTY = 0;
constexpr UInt16 MSAPIFILE_VT_NULL = 1;
constexpr UInt16 MSAPIFILE_VT_I2 = 2;
constexpr UInt16 MSAPIFILE_VT_I4 = 3;
constexpr UInt16 MSAPIFILE_VT_R4 = 4;
constexpr UInt16 MSAPIFILE_VT_R8 = 5;
constexpr UInt16 MSAPIFILE_VT_BSTR = 8;
constexpr UInt16 MSAPIFILE_VT_BOOL = 11;
constexpr UInt16 MSAPIFILE_VT_UI4 = 19;
constexpr UInt16 MSAPIFILE_VT_LPSTR = 30;
constexpr UInt16 MSAPIFILE_VT_LPWSTR = 31;
constexpr UInt16 MSAPIFILE_VT_FILETIME = 64;
constexpr UInt16 MSAPIFILE_VT_BLOB = 65;
constexpr UInt16 MSAPIFILE_VT_CF = 71;
constexpr UInt16 MSAPIFILE_VT_VECTOR = 0x1000;
constexpr UInt16 MSAPIFILE_VT_ARRAY = 0x2000;
constexpr UInt16 MSAPIFILE_VT_BYREF = 0x4000;

// A property set's format id, as its 16 bytes are stored.
struct msapiFile_FmtId
{
    byte bytes[16];
    bool operator==(const msapiFile_FmtId& o) const;
};
extern const msapiFile_FmtId MSAPIFILE_FMTID_SummaryInformation;
extern const msapiFile_FmtId MSAPIFILE_FMTID_DocSummaryInformation;
extern const msapiFile_FmtId MSAPIFILE_FMTID_UserDefinedProperties;

struct msapiFile_Value
{
    UInt16 type = MSAPIFILE_VT_EMPTY;  // the stored variant type
    Int64 integer = 0;                 // VT_I2, VT_I4, VT_UI4; VT_BOOL 1 or 0
    double real = 0.0;                 // VT_R4, VT_R8
    UInt64 fileTime = 0;               // VT_FILETIME: 100-ns intervals since 1601-01-01 UTC
    std::u16string text;               // VT_LPSTR, VT_BSTR (decoded from the set's code page), VT_LPWSTR
    std::string data;                  // VT_BLOB, VT_CF: the bytes
};

struct msapiFile_Property
{
    UInt32 id = 0;
    std::u16string name;  // from the set's dictionary (user-defined properties); may be empty
    msapiFile_Value value;
};

struct msapiFile_PropertySet
{
    msapiFile_FmtId fmtid{};
    UInt16 codePage = 1200;                      // 1200 UTF-16, 65001 UTF-8, 1252 Western, ...
    std::vector<msapiFile_Property> properties;  // in stored order; ids 0 and 1 are not listed
};

// ---- compound files ------------------------------------------------------------
struct msapiFile_Storage;

// Opens a compound file for reading ("\" in the path read as "/"). Returns 0
// and the storage, or MSAPIFILE_E_FILENOTFOUND / _PATHNOTFOUND (missing),
// _ACCESSDENIED (cannot be read, or a folder), _NOTCOMPOUNDFILE (readable
// but not a compound file).
UInt32 msapiFile_openStorage(const char* path, msapiFile_Storage** storage);
void msapiFile_closeStorage(msapiFile_Storage* storage);
// Whether a storage (not a stream) of exactly that name lies at the top level.
bool msapiFile_hasTopLevelStorage(msapiFile_Storage* storage, const char* name);
// Reads the property set with the format id (summary, document summary or
// user-defined). 0; MSAPIFILE_E_FILENOTFOUND when the file holds no such set;
// MSAPIFILE_E_INVALIDHEADER when its stream is damaged.
UInt32 msapiFile_readPropertySet(msapiFile_Storage* storage, const msapiFile_FmtId& fmtid, msapiFile_PropertySet* set);

// ---- property-set streams -----------------------------------------------------
// Parses a property-set stream into its sets (one or two). 0 or
// MSAPIFILE_E_INVALIDHEADER.
UInt32 msapiFile_parsePropertySetStream(const std::string& stream, std::vector<msapiFile_PropertySet>& sets);
// Builds the stream of one or two sets (for writers of design files): the
// code page property and, when any property has a name, the dictionary are
// written first. Types other than those listed in msapiFile_Value are
// written as VT_EMPTY.
std::string msapiFile_buildPropertySetStream(const std::vector<msapiFile_PropertySet>& sets);
// The stream name of a set: "\005SummaryInformation" or
// "\005DocumentSummaryInformation" (also for the user-defined set); empty
// for another format id.
std::string msapiFile_propertySetStreamName(const msapiFile_FmtId& fmtid);

// ---- colour tables -------------------------------------------------------------
// Reads a host colour-table file into 256 red-green-blue triples (768 bytes,
// entry 0 first): 256 reads of three bytes; the first read that delivers no
// byte ends the reading with 0x8000 (entries read so far stay; a last read
// that delivers one or two bytes still counts and leaves the rest of its
// entry as it was). 0 after 256 reads; 0x8000 for a null argument, a path of
// more than 256 characters or a file that does not open.
int msapiFile_readColourTableToRGBArray(byte* rgb, const char* path);
