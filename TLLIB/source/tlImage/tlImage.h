// tlImage: RGB colour tests, four-colour conversion, image byte layouts,
// area-weighted reduction, grey-scale colour maps, image files and the host's
// image-format tables, and palette entries of colour tables.
//
// Layouts: interleaved (chunky) RGB holds three bytes a pixel, pixel by
// pixel; planar by row (the host's RGB images, tlImage_resizeRGB) holds for
// each row its red bytes, then its green bytes, then its blue bytes; planar
// (the converters) holds one plane per channel, each with all pixels.
#pragma once
#include "mdlColor.h"
#include "msWindow.h"  // Point2d
#include "tlTypes.h"

// True when all three bytes are 0 (black) or 255 (white); false for null.
bool tlImage_colourIsBlack(const RgbColorDef* rgb);
bool tlImage_colourIsWhite(const RgbColorDef* rgb);
// red = 255 - cyan - black, green = 255 - magenta - black, blue = 255 -
// yellow - black, each held at 0 from below. Null outs are passed over.
void tlImage_convertCMYKToRGB(int* red, int* green, int* blue, int cyan, int magenta, int yellow, int black);
// destination[i + pixelCount x j] = source[j + channelCount x i] for pixel i
// and channel j; 0, or 0x8000 for a null buffer.
int tlImage_convertChunkyToPlanar(byte* destination, const byte* source, long pixelCount, int channelCount);
// The inverse: destination[j + channelCount x i] = source[i + pixelCount x j].
int tlImage_convertPlanarToChunky(byte* destination, const byte* source, long pixelCount, int channelCount);
// Bytes per row of a host image format: 1 3 x width; 2 width / 2; 3, 4 and 9
// width; 5 (width + 7) / 8; 6 4 x width; others 0.
UInt32 tlImage_getMSBytesPerRow(int imageFormat, UInt32 width);
// The host's raster format of an image type: 1 gives 3 with the flag, else
// 2; 2 and 3 give 4; 4 gives 5; 5 and 9 give 6; others 0.
int tlImage_getRasterFormat(int imageType, bool flag);
// Reads the image file into a new RGB buffer (planar by row; the caller
// frees it with dlmSystem_mdlFree) and its size: the host's status (on
// success formatOut, when given, is set to 0); 0x8000 for a null buffer or
// size. requestedSize (may be null) is handed to the host: a size to scale
// the image to.
int tlImage_readFileToRGB(byte** imageBuffer, Point2d* imageSize, const TChar* fileName, int imageFormat,
                          int* formatOut, const Point2d* requestedSize);
// Area-weighted reduction of an RGB image (planar by row) of sourceSize to
// destinationSize (made for reductions): a new buffer (host allocator, the
// caller frees it) in *out. 0; 0x8000 for null arguments, sizes below 1 or
// when memory runs out. The last argument is not used.
int tlImage_resizeRGB(byte** out, const Point2d* destinationSize, const byte* source, const Point2d* sourceSize,
                      void* unused);
// Grey-scale colour maps: entry i of each map is i x (255 / (count - 1))
// (integer division). 0; 0x8000 for a null map or a count below 2.
int tlImage_setPlanarColourMapForGreyScale(byte* red, byte* green, byte* blue, int count);
// Compares two files of RGB triples: true when the first holds at least as
// many triples as the second and its first n triples (n the second's count)
// equal the second's; differences counts the differing triples and indexes
// lists their indexes ("%ld", then ",%ld", while the list stays under 511
// characters; 512-unit buffer). Both outs may be null. False when a file
// cannot be opened or read.
bool tlImage_compareRGBFiles(const TChar* firstFile, const TChar* secondFile, long* differences, TChar* indexes);

// The RGB triple of a colour index in a colour-table palette of 256 triples
// (triples counted from 0): index 0 to 254 is the triple at index + 1, 255
// and above the triple at 1. Null for a null palette or a negative index.
byte* tlImage_getRGBEntryFromIndex(byte* palette, int index);
