// tlXMLDom: saving a host XML document with a folder check and a retry
// prompt.
#pragma once
#include "mdlXMLDom.h"
#include "tlTypes.h"

// Saves the document to path through the host's mdlXMLDom_save (fileType,
// the two reserved texts, encoding and the three switches are passed on).
// First the path's folder is created with its missing parents. When the
// folder cannot be created or the save fails, the host's OK/Cancel box -112
// (warning icon) says so, naming folderLabel and the folder, or the path,
// and asks "Retry?"; OK tries again. Returns the status of the last save:
// 0 on success; 0x8000 for a null document or path, or when the folder could
// never be created. The report writers pass file type 0, "UTF-8", the
// switches off, on, on and the label "Reporting".
int tlXMLDom_save(CXmlDom* dom, int fileType, const TChar* path, const TChar* reserved1, const TChar* reserved2,
                  const TChar* encoding, bool byteOrderMark, bool indent, bool declaration, const TChar* folderLabel);
