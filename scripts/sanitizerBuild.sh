# Sourced by scripts/fuzz and scripts/run-sanitized-tests: the sanitizers'
# build folder (the fuzz configuration: clang, AddressSanitizer,
# UndefinedBehaviorSanitizer, LeakSanitizer and libFuzzer's coverage), so
# that the product is compiled once for the fuzz harnesses and the tests.
# Expects ROOT (the project's folder) and the working folder to be it.
SANITIZER_BUILD_DIR="${TRELVAMOND_FUZZ_BUILD_DIR:-build-fuzz}"
case "$SANITIZER_BUILD_DIR" in /*) ;; *) SANITIZER_BUILD_DIR="$ROOT/$SANITIZER_BUILD_DIR" ;; esac

# Configures the folder. The compilers only when it is new: naming them
# again makes CMake start the folder afresh.
sanitizer_configure() {
    if [ -f "$SANITIZER_BUILD_DIR/CMakeCache.txt" ]; then
        cmake -S . -B "$SANITIZER_BUILD_DIR" -DTRELVAMOND_FUZZ=ON >/dev/null
    else
        cmake -S . -B "$SANITIZER_BUILD_DIR" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
            -DCMAKE_BUILD_TYPE=Debug -DTRELVAMOND_FUZZ=ON >/dev/null
    fi
}

# The sanitizers stop at the first report, and a leak at a program's exit is
# one; leaks inside libraries the project calls are suppressed frame by frame
# in tests/lsan.supp. An allocation too large for the sanitizer's allocator
# fails as it would without it (the buffers that shrink their request until
# it can be met rely on that). The options reach every program a test starts.
sanitizer_environment() {
    export ASAN_OPTIONS="abort_on_error=0:detect_leaks=1:allocator_may_return_null=1:${ASAN_OPTIONS:-}"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
    export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
}
