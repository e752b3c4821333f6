// outputFile: the bilingual text line of the batch output file, written by
// the batch worker's export and read back by the input-file batch. One line
// per pair, nine comma-separated fields:
//   "design file","first text","second text","feature path","feature name",group, x, y, z
// where the design file is "file" for the file's default model and
// "file?model" for any other model.
// written with "\"%s\",\"%s\",\"%s\",\"%s\",\"%s\",%d, %.5lf, %.5lf, %.5lf".
//
// Conventions, stated once:
// - Inside a quoted field a double quote is written twice. In the two texts
//   a backslash is written as two backslashes and then a line break as the
//   two characters "\n"; the reader undoes both from left to right, so any
//   text comes back as it was.
// - Reading splits at ",", drops blanks and tabs around a field, takes a
//   quoted field whole (commas included) and ends a field at CR or LF too.
//   A field counts as read when at least one character was consumed for it
//   (an empty field between two commas counts); blanks alone at the end of
//   a line are no field.
// - The feature path is the full name with the table first and the dots
//   inside names doubled (feature_buildFullPathName with root, escaped);
//   the import looks it up the same way.
// - Texts are wide; the pair's texts in its DraftTextSettings record are
//   narrow (the locale's code page), as drafting keeps them.
#pragma once
#include <string>
#include <vector>

#include "draftTypes.h"
#include "tlTypes.h"

struct DgnModelRef;
struct MSElementDescr;
struct TLTextFile;

constexpr int OUTPUTFILE_FIELDS = 9;

// The fields of one line, as the reader gives them back.
enum OutputFileField
{
    OUTPUTFILE_DESIGN = 0,
    OUTPUTFILE_TEXT1,
    OUTPUTFILE_TEXT2,
    OUTPUTFILE_FEATURE_PATH,
    OUTPUTFILE_FEATURE_NAME,
    OUTPUTFILE_GROUP,
    OUTPUTFILE_X,
    OUTPUTFILE_Y,
    OUTPUTFILE_Z,
};

// Writes the line of the pair described by the record (its String1 and
// String2) into the file: the design-file name, the texts, the matching
// feature's full path (empty when none matches), its name, the graphic
// group and the point. Afterwards the record's String1 and String2 hold
// their texts with each line break replaced by the two characters "\n"
// (kept within their 1024 bytes). The descriptor, file position and model
// are not written. 0; 0x8000 without point, file, design-file name or
// record, or when the write fails.
int outputFile_exportElmdscr(MSElementDescr* descriptor, const TChar* featurePath, const TChar* featureName,
                             int graphicGroup, const DPoint3d* point, TLTextFile* file, const TChar* designFile,
                             UInt32 filePos, DgnModelRef* model, DraftTextSettings* record);

// The line of a pair (without its line end), texts given wide.
std::u16string outputFile_formatLine(const TChar* designFile, const TChar* text1, const TChar* text2,
                                     const TChar* featurePath, const TChar* featureName, int graphicGroup,
                                     const DPoint3d& point);

// Reads fields from the start of the line and appends them to *fields until
// it holds `wanted` fields or the line ends; quoted fields come back with
// their doubled quotes made single, the texts still escaped. The number of
// fields appended.
int outputFile_readFields(const TChar* line, std::vector<std::u16string>* fields, size_t wanted);

// A text field as the user wrote it: two backslashes become one, "\n" a
// line break (left to right); any other backslash stays.
std::u16string outputFile_decodeText(const std::u16string& field);
