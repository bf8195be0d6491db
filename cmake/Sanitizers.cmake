# Builds for finding memory faults and undefined behaviour; each lives in its own build folder
# (./test --asan uses build-asan, scripts/fuzz.sh uses build-fuzz).
#   HARMOZ_SANITIZE        AddressSanitizer and UndefinedBehaviorSanitizer on everything (gcc or clang)
#   HARMOZ_BUILD_FUZZERS   the libFuzzer harnesses of tests/fuzz (clang only), with the same
#                          sanitizers and the fuzzer's coverage on the program's own code
option(HARMOZ_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(HARMOZ_BUILD_FUZZERS "Build the libFuzzer harnesses (clang)" OFF)

if(HARMOZ_SANITIZE OR HARMOZ_BUILD_FUZZERS)
  # Every undefined behaviour stops the run, as a memory fault does.
  set(harmoz_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  add_compile_options(${harmoz_sanitizers})
  add_link_options(-fsanitize=address,undefined)
endif()

if(HARMOZ_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzzers need clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
