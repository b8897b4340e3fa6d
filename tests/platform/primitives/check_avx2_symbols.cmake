# The AVX2 object may offer the linker its table and nothing else: any function of it could be picked for other callers.
execute_process(COMMAND ${NM} --extern-only --defined-only --format=just-symbols ${OBJECT}
    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "\\.refptr\\.[^\n]*\n" "" symbols "${symbols}")  # pointers to data of other objects
if(NOT symbols STREQUAL "g_avx2Kernels\n")
    message(FATAL_ERROR "The AVX2 object defines:\n${symbols}")
endif()
