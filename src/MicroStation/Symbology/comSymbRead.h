// comSymbRead: the parts of reading an element's symbology that the reader
// (tlSymb_readFromElement) and the tools share: colour, weight and line
// style of a descriptor, element-type names, and the readers of dimensions,
// dimension styles, patterns, notes and texts.
//
// Every reader fills only its own fields of the record and returns 0, or
// 0x8000 when it could not read; it keeps no state.
#pragma once
#include "mdlLineStyle.h"
#include "symbologyTypes.h"
#include "tlMath.h"
#include "tlTypes.h"

struct DgnModelRef;
struct MSElementDescr;
union MSElement;
class DimensionStyle;

// Colour, weight and line style of the descriptor's element; each output
// may be null. colourRgb is filled when colour is wanted too: from the
// model's colour table for 0 to 255, from the file's colour map (else the
// raw value) above 255, not for ByLevel and ByCell. lineStyle (68 bytes):
// "ByLevel", "ByCell"; with lineStyleParams the style's name (63
// characters) and parameters, its scale into lineStyleScale (1 when the
// parameters carry none or 0; an element of a reference with a file
// position is read again from the reference's file for them), the number
// "%d" when the name cannot be found; without lineStyleParams other styles
// leave the text empty. 0x8000 without a descriptor.
int comSymb_readSymbologyFromElm(UInt32* colour, uint8_t* colourRgb, UInt32* weight, char* lineStyle,
                                 LineStyleParams* lineStyleParams, double* lineStyleScale, MSElementDescr* descriptor,
                                 UInt32 filePos, DgnModelRef* model);

// The cell checksum options (the watermark attributes left out and the
// fixed choices of a cell's checksum) with the tag and data-field switches
// of the caller. 0x8000 for a null out.
int comSymb_getCellChecksumOptions(TLLIB_CHECKSUMOPTIONS* options, bool ignoreTags, bool matchDataFieldCount);

// The level checksum (the names of the levels the cell uses) and the CRC-32
// geometry checksum of a cell descriptor under the options, the geometry
// hashed on a 3-D copy when inThreeD is set and the cell is 2-D, so that a
// cell hashes alike in 2-D and 3-D models. Each sum starts from 0 and is
// left 0 when the cell cannot be copied; each log (may be null) receives its
// working lines and is left open. 0x8000 for a null descriptor or sum.
int comSymb_getCellChecksums(UInt32* levelChecksum, UInt32* geometryChecksum, MSElementDescr* descriptor,
                             DgnModelRef* model, const TLLIB_CHECKSUMOPTIONS& options, bool inThreeD, FILE* levelLog,
                             FILE* geometryLog);

// Finds the cell in the attached libraries (by its name, else with
// wildcards at the level), builds it at the placement (graphic group and
// shared flag handed to the host) and gives its checksums (the tags left
// out with ignoreTags, the data-field lengths counted with
// matchDataFieldCount; hash logs "Hash_CellLevelsFromLib_%s.log" and
// "Hash_CellGeomFromLib_%s.log" at log level 2), its last-modified time,
// data-field count and header component count. Outputs may be null; at
// least one of the first four and the name must be given, else 0x8000. The
// failing search's or build's status, with nothing written.
int comSymb_readCellInfoFromLib(UInt32* geometryChecksum, UInt32* levelChecksum, double* lastModified,
                                UInt32* dataFieldCount, UInt32* componentCount, const char* cellName,
                                const DPoint3d* origin, const DPoint3d* scale, const RotMatrix* rotation,
                                DgnModelRef* model, int graphicGroup, int sharedFlag, bool ignoreTags,
                                bool matchDataFieldCount, bool unused, int wildcardLevel);

// The dimension part of a dimension element: kind (dimType, elmTypeName),
// style name, the style with the element's overrides, the text-edit flags.
// 0x8000 for a null record or when no style can be taken from the element.
int comSymb_readDimensionFromElm(ELEMENT_SYMBOLOGY* symbology, MSElementDescr* descriptor, const MSElement* element,
                                 DgnModelRef* model);
// Copies a dimension style's properties into the dimension part of the
// record (the element may be null). namedStyle and overrides are not used.
// 0x8000 for a null record or style.
int comSymb_readFromDimStyle(ELEMENT_SYMBOLOGY* symbology, const DimensionStyle* style,
                             const DimensionStyle* namedStyle, const void* overrides, DgnModelRef* model, double uors,
                             const MSElement* element);
// Pattern values of an element or associative region. 0x8000 (fields as
// they were) when the element has no pattern.
int comSymb_readHatchFromElm(ELEMENT_SYMBOLOGY* symbology, MSElementDescr* descriptor, const MSElement* element,
                             DgnModelRef* model, double uors);
// Reads every component of a note cell (comSymb_readLeader) and sets
// noteColourDiffers. Always 0.
int comSymb_readLeaderFromCell(ELEMENT_SYMBOLOGY* symbology, MSElementDescr* descriptor, const MSElement* element,
                               UInt32 filePos, DgnModelRef* model);
// One component of a note: lines and curves their symbology, texts that
// and their text values, dimensions that and their dimension values.
int comSymb_readLeader(ELEMENT_SYMBOLOGY* symbology, MSElementDescr* descriptor, const MSElement* element,
                       UInt32 filePos, DgnModelRef* model);
// Texts (17), text nodes (7) and tags (37). 0x8000 for a null record or
// another type; the host's status when the extraction fails.
int comSymb_readTextFromElm(ELEMENT_SYMBOLOGY* symbology, MSElementDescr* descriptor, const MSElement* element,
                            DgnModelRef* model, double uors);

// The dimension kind of a command number: "Dimension size arrow" ... ;
// "Dimension" for any other.
const char* comSymb_getDimensionName(int commandNumber);
