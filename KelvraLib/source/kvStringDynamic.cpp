/*
 * Grows and frees heap texts through the address of the caller's pointer, with one template for
 * each task serving both character widths. The formatting append prints into a stack buffer first
 * and then takes the same path as a plain append.
 */
#include "kvStringDynamic.h"
#include "tlFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <typename C>
size_t length(const C* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

template <typename C>
int add(C** variable, const C* text)
{
    if (!variable || !text)
        return ERROR;
    const size_t have = *variable ? length(*variable) : 0;
    const size_t more = length(text);
    // The result goes into its own variable so that a failed realloc leaves *variable pointing at
    // the intact old block. A null *variable makes this a first allocation. text must not point
    // into *variable, since the block may move.
    C* grown = static_cast<C*>(std::realloc(*variable, (have + more + 1) * sizeof(C)));
    if (!grown)
        return ERROR;
    // The extra character copied is the terminator.
    std::memcpy(grown + have, text, (more + 1) * sizeof(C));
    *variable = grown;
    return SUCCESS;
}

template <typename C>
int release(C** variable)
{
    if (!variable || !*variable)
        return ERROR;
    std::free(*variable);
    *variable = nullptr;
    return SUCCESS;
}

}  // namespace

int kvStringDynamic_addA(char** variable, const char* text) { return add(variable, text); }

int kvStringDynamic_addW(WChar** variable, const WChar* text) { return add(variable, text); }

int kvStringDynamic_addV(char** variable, const char* format, ...)
{
    if (!variable || !format)
        return ERROR;
    char buffer[1024];
    tlFormat_Sink sink;
    // One byte is held back for the terminator.
    tlFormat_initBoundedA(&sink, buffer, sizeof buffer - 1);
    va_list args;
    va_start(args, format);
    int n = tlFormat_vformatA(&sink, format, args);
    va_end(args);
    tlFormat_terminate(&sink);
    if (n <= 0)
        return ERROR;
    return add(variable, static_cast<const char*>(buffer));
}

int kvStringDynamic_freeA(char** variable) { return release(variable); }

int kvStringDynamic_freeW(WChar** variable) { return release(variable); }
