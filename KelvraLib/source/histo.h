// histo: document properties of V8 design files (OLE compound files).
#pragma once

// Writes the value of the document property name (exact case) of the design
// file at path as text into out, which holds 1,024 bytes (texts are cut to
// 1,023 bytes at a character boundary). The summary and document summary
// sets are looked up by their names ("Title", "Created", "Last Saved", ...,
// "Company", "LinksUpToDate"), the user-defined set by the names stored with
// its properties. Times are local: "hour:minute:second:milliseconds
// day/month/year" without leading zeros. Returns 1 when the name was found
// in a set (also when the file lacks the property: the text is then empty),
// else 0 with out empty. Failures to open the file print a diagnostic line to
// standard output. The process locale is left as it was.
int histo_getV8Prop(const char* path, const char* name, char* out);
