// Types and result codes shared by every module of the product library.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "msTypes.h"

// The library's text type: wide text, UTF-16 code units.
typedef WChar TChar;

constexpr int TLLIB_SUCCESS = 0;
constexpr int TLLIB_ERROR = 0x8000;
