// Reading image files into RGB buffers, and the grey-scale helpers of image
// drawing.
//
// The host's RGB images are planar by row: for each row, from the top, the
// row's red bytes (width of them), then its green bytes, then its blue bytes;
// byte (row r, column c) of channel k is at (3 x r + k) x width + c.
//
// The stand-in reads four file types: binary PPM ("P6", maximum value 255
// or less, scaled to 255), uncompressed BMP (24 or 32 bits a pixel,
// bottom-up or top-down rows), JPEG (through libjpeg, as RGB) and PNG
// (through libpng, any colour type, as RGB on black where it is
// transparent); it writes PNG.
#pragma once
#include <cstddef>

#include "msTypes.h"
#include "msWindow.h"  // Point2d

// Image file types.
constexpr int IMAGEFILE_Unknown = 0;  // the type is taken from the file's content
constexpr int IMAGEFILE_BMP = 1;
constexpr int IMAGEFILE_PPM = 2;
constexpr int IMAGEFILE_JPEG = 3;
constexpr int IMAGEFILE_PNG = 28;

// Read statuses besides SUCCESS.
constexpr int IMAGE_ERROR_NotFound = 0x8001;   // the file cannot be opened
constexpr int IMAGE_ERROR_BadFormat = 0x8002;  // not a readable file of the type
constexpr int IMAGE_ERROR_TooLarge = 0x8003;   // more than 16384 pixels on a side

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
// The type that the file name's extension stands for (".bmp", ".ppm",
// ".jpg", ".jpeg", ".png", any case); IMAGEFILE_Unknown for another or no extension.
int mdlImage_typeFromExtension(const WChar* fileName);

// Memory formats of images in buffers.
constexpr int IMAGEFORMAT_RGB = 1;        // planar by row, three bytes a pixel
constexpr int IMAGEFORMAT_GreyScale = 4;  // one byte a pixel, rows from the top

// Bytes of an image of that size and memory format; 0 for a null size, a
// side below 1 or another format.
size_t mdlImage_memorySize(const Point2d* size, int imageFormat);
// Grey value of each pixel of an RGB image: (299 R + 587 G + 114 B + 500) /
// 1000. ERROR for a null argument or a side below 1.
StatusInt mdlImage_rgbToGreyScale(byte* grey, const byte* rgb, const Point2d* size);
// Applies a gamma to the first count entries of three colour maps: entry v
// becomes 255 x (v / 255)^(1 / gamma), rounded (a gamma above 1 lightens).
// ERROR for a null map, a count below 1 or a gamma of 0 or less.
StatusInt mdlImage_applyGammaToPalette(byte* red, byte* green, byte* blue, int count, double gamma);
// Maps a one-byte-a-pixel image through 256-entry colour maps into an RGB
// image (planar by row) of the same size. ERROR for a null argument or a side
// below 1.
StatusInt mdlImage_mapToRGB(byte* rgb, const byte* image, const Point2d* size, const byte* red, const byte* green,
                            const byte* blue);

// ---- writing and scaling ------------------------------------------------------------------
// Writes an RGB image (planar by row) of that size as an image file of the
// type: IMAGEFILE_PNG only (8-bit RGB, no alpha), replacing the file. ERROR
// for a null argument, a side below 1, another type or a file that cannot be
// written.
StatusInt mdlImage_writeFileFromRGB(const WChar* fileName, int fileType, const byte* image, const Point2d* size);
// A new RGB image (planar by row, from dlmSystem_mdlMalloc) of outSize
// scaled from the image of inSize (each destination pixel takes the source
// pixel under its centre). ERROR for a null argument or a side below 1.
StatusInt mdlImage_scaleRGB(byte** out, const Point2d* outSize, const byte* image, const Point2d* inSize);
