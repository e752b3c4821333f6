// Reading image files into RGB buffers.
//
// The host's RGB images are planar by row: for each row, from the top, the
// row's red bytes (width of them), then its green bytes, then its blue bytes;
// byte (row r, column c) of channel k is at (3 x r + k) x width + c.
//
// The stand-in reads two file types: binary PPM ("P6", maximum value 255 or
// less, scaled to 255) and uncompressed BMP (24 or 32 bits a pixel, bottom-up
// or top-down rows).
#pragma once
#include "msTypes.h"
#include "msWindow.h"  // Point2d

// Image file types.
constexpr int IMAGEFILE_Unknown = 0;  // the type is taken from the file's content
constexpr int IMAGEFILE_BMP = 1;
constexpr int IMAGEFILE_PPM = 2;

// Read statuses besides SUCCESS.
constexpr int IMAGE_ERROR_NotFound = 0x8001;     // the file cannot be opened
constexpr int IMAGE_ERROR_BadFormat = 0x8002;    // not a readable file of the type
constexpr int IMAGE_ERROR_TooLarge = 0x8003;     // more than 16384 pixels on a side

// Reads the file into a new RGB buffer (planar by row, from
// dlmSystem_mdlMalloc; the caller frees it with dlmSystem_mdlFree) and its
// size. With a requested size whose width and height are above 0 the image
// is scaled to that size (each destination pixel takes the source pixel
// under its centre). ERROR for a null buffer, size or name; the statuses
// above for files that cannot be read; the outs are untouched then.
StatusInt mdlImage_readFileToRGB(byte** imageBuffer, Point2d* imageSize, const WChar* fileName, int fileType,
                                 const Point2d* requestedSize);
// The type of an image file from its first bytes (IMAGEFILE_Unknown when it
// is none of the readable types or cannot be opened).
int mdlImage_typeFromFile(const WChar* fileName);
