// fileXMLDict: the XML feature dictionary - one feature table as an XML
// document (root ECSchema with Header, FeatureTable and CRCchecksum), saved
// as UTF-8 through the host's XML DOM.
//
// Writing advances the completion bar the caller opened by the share of
// rows written; an import of more than 50 features in graphics mode shows
// its own bar.
#pragma once
#include "featureTypes.h"
#include "msXml.h"
#include "tlList.h"
#include "tlTypes.h"

// A new child element of parent holding the narrow text (locale code page;
// null: no text). The new element (a handle the caller frees) or null.
CXmlNode* fileXMLDict_addElement(CXmlNode* parent, const char* name, const char* value);
// Adds an attribute holding the narrow text. 0 or 0x8000.
int fileXMLDict_addAttribute(CXmlNode* element, const char* name, const char* value);
// Appends the Header element of the table to the ECSchema element. 0 or 0x8000.
int fileXMLDict_writeHeader(CXmlNode* schema, const FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* root);
// Fills a record's element: the six group attributes of a group, the
// feature-row columns as child elements of any other record, nothing for a
// flagged record. 0 or 0x8000.
int fileXMLDict_writeFeature(CXmlNode* element, TLLIB_SYMBOLOGYFEATURE* record);
// Appends the XMLExtraInfo element of a feature: the Extra_Info values as
// elements (Range, Properties, CustomKeyinOrder when keyinOrder is 0 or
// more, Tags when a tag toggle is on). Readers pass it over. 0 or 0x8000.
int fileXMLDict_writeExtraInfo(CXmlNode* element, TLLIB_SYMBOLOGYFEATURE* record);
// Appends the record's element ("FeatureTable" for a table root,
// "FolderNode" for a group, else "FeatureNode") with the elements of the
// records below it. 0 or 0x8000.
int fileXMLDict_writeNode(CXmlNode* parent, TLLIB_SYMBOLOGYFEATURE* record);
// Writes the document of the table (its information's root) to path with
// its CRCchecksum. False when the information or its root is missing or the
// document cannot be saved.
bool fileXMLDict_export(const FEATURE_TABLE_INFO* info, const TChar* path);

// The header's NumberOfFeatures; 0 when it is missing.
int fileXMLDict_readHeader(CXmlNode* header);
// Reads the children of a FeatureTable or FolderNode element into the tree
// below the parent feature. The number of records read.
int fileXMLDict_readNode(CXmlNode* element, TLLIB_SYMBOLOGYFEATURE* tree, TLLIB_SYMBOLOGYFEATURE* parent);
// A group from a FolderNode's six attributes; null (nothing added) when one
// is missing.
TLLIB_SYMBOLOGYFEATURE* fileXMLDict_readFolderNode(CXmlNode* element, TLLIB_SYMBOLOGYFEATURE* tree,
                                                   TLLIB_SYMBOLOGYFEATURE* parent);
// A feature from a FeatureNode's child elements; null when it has none or
// holds an element that is not a column.
TLLIB_SYMBOLOGYFEATURE* fileXMLDict_readFeatureNode(CXmlNode* element, TLLIB_SYMBOLOGYFEATURE* tree,
                                                    TLLIB_SYMBOLOGYFEATURE* parent);
// Imports the file into the loaded tree after the feature with pasteId
// (the feature selected in the editor; 0 when none): the checksum warnings,
// the header and table checks, reading, pasting with flags 12, re-initialising
// the loaded tables and marking the receiving table modified. 0 when the
// document was read; 0x8000 when it ended with an error message.
int fileXMLDict_importFile(const TChar* path, int pasteId);

// The editor's XML export key-in: with a login, the right to edit features
// and the editor open. One loaded table: a file picker proposing
// <table>.xml in the folder of _TRELVAMOND_DICT_DIR, and the table written
// to the file chosen. Several: a folder picker and fileXMLDict_exportTables
// into the folder chosen. None: "No feature tables are currently loaded".
// 0 when written; 0x8000 when refused, cancelled or not written.
int fileXMLDict_exportLoadedTables();
// Writes <table>.xml for each FEATURE_TABLE_INFO of the list into the folder
// of path (a folder ends with a separator; null: the folder of
// _TRELVAMOND_DICT_DIR); a table without a tree is reported and passed
// over, a file that cannot be written is offered again (OK) or ends the
// export (Cancel). A written table is marked as not modified. 0, or 0x8000
// when refused (no login or edit right) or cancelled.
int fileXMLDict_exportTables(TLLIB_LINKEDLISTNODE* infoList, const TChar* path);
// The editor's XML import key-in: with a login and the right to edit
// features, a file picker in the folder of _TRELVAMOND_DICT_DIR; the file
// chosen is remembered as gSettings.sLastDictionaryPath and imported after
// the feature selected in the editor's list box (fileXMLDict_importFile).
// The picker's status when cancelled, 0x8000 when refused, else the
// import's result.
int fileXMLDict_import();
