# The tests' own code is built without optimisation, and the test framework's and the standard
# library's headers are read once per program: that roughly halves a newcomer's first build, while
# the code under test keeps the build's own flags.
function(zuruzod_test_build target)
    target_compile_options(${target} PRIVATE -O0)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <filesystem> <string> <vector>)
endfunction()
