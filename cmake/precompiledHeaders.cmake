# The standard headers most sources of the product include (and GoogleTest
# for the test programs), precompiled once per target (TRELVAMOND_PCH):
# parsing them is most of a compile. On by
# default unless a compiler launcher (ccache) is set: ccache does not cache
# compiles that use a precompiled header without extra settings, and a
# developer's rebuilds gain more from the cache. CI has no launcher.
set(trelvamondPchDefault ON)
if(CMAKE_CXX_COMPILER_LAUNCHER)
    set(trelvamondPchDefault OFF)
endif()
option(TRELVAMOND_PCH "Precompile the standard headers of each library" ${trelvamondPchDefault})

# Further arguments are more headers for that target.
function(trelvamond_precompile_headers target)
    if(TRELVAMOND_PCH)
        target_precompile_headers(${target} PRIVATE <algorithm> <cmath> <cstdarg> <cstdint> <cstdio> <cstdlib>
                                  <cstring> <filesystem> <map> <memory> <string> <vector> ${ARGN})
    endif()
endfunction()
