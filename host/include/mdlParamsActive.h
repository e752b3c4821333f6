// The host's active string parameters: texts of the session by number (the
// active cell name, the active cell library, ...). A parameter never set
// reads as "". Texts are kept to ACTIVEPARAM_STRING_SIZE - 1 units.
#pragma once
#include "msTypes.h"

constexpr int ACTIVEPARAM_CELLNAME = 15;  // the active cell
constexpr int ACTIVEPARAM_TERMINATORCELL = 18;
constexpr int ACTIVEPARAM_POINTCELL = 25;
constexpr int ACTIVEPARAM_PATTERNCELL = 30;
constexpr int ACTIVEPARAM_LINESTYLENAME = 44;  // a custom line style by name
constexpr int ACTIVEPARAM_CELLLIB = 66;        // the full path of the attached cell library
constexpr int ACTIVEPARAM_TEXTSTYLENAME = 73;
constexpr int ACTIVEPARAM_STRING_SIZE = 512;

// Copies the parameter's text into the buffer of size units (cut to fit,
// always terminated). ERROR for a null buffer, a size below 1 or a negative
// parameter number.
StatusInt mdlParams_getActiveString(WChar* buffer, int size, int param);
// Sets the parameter's text (null: ""). ERROR for a negative number.
StatusInt mdlParams_setActiveString(const WChar* text, int param);
