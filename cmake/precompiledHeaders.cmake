# The standard headers most sources of the product include (and GoogleTest
# for the test programs), precompiled once per target (TRELVAMOND_PCH, off by
# default): parsing them is most of a compile, and a sample of the plug-in's
# and the tests' sources compiled about a third faster with them. Off until
# the tree builds cleanly with them: forced in first, <filesystem> brings
# std::quoted, which unqualified calls of the sources' own quoted helpers
# then also find (Report/outputFile.cpp), and GCC 12 reports a false
# -Warray-bounds in Common/settingsTable.cpp under them. ccache does not cache
# compiles that use a precompiled header without extra settings.
option(TRELVAMOND_PCH "Precompile the standard headers of each library and test program" OFF)

# Further arguments are more headers for that target.
function(trelvamond_precompile_headers target)
    if(TRELVAMOND_PCH)
        target_precompile_headers(${target} PRIVATE <algorithm> <cmath> <cstdarg> <cstdint> <cstdio> <cstdlib>
                                  <cstring> <filesystem> <map> <memory> <string> <vector> ${ARGN})
    endif()
endfunction()
