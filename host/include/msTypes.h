// Basic types of the host interface.
#pragma once
#include <cstddef>
#include <cstdint>

typedef char16_t WChar;  // host wide text: UTF-16 code units
typedef WChar MSWChar;   // the host's 16-bit character type
typedef WChar MSWideChar;
typedef int StatusInt;
typedef int32_t Int32;
typedef uint32_t UInt32;
typedef int16_t Int16;
typedef uint16_t UInt16;
typedef int64_t Int64;
typedef uint64_t UInt64;
typedef uint8_t byte;
typedef uint64_t ElementId;

// Host status codes.
constexpr int SUCCESS = 0;
constexpr int ERROR = 0x8000;

struct DPoint3d
{
    double x, y, z;
};
struct DPoint2d
{
    double x, y;
};
// A box given by its low and high corners.
struct DRange3d
{
    DPoint3d low, high;
};
// A line segment from point[0] to point[1].
struct DSegment3d
{
    DPoint3d point[2];
};
