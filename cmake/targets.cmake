# Settings for all of our own code: product, examples, tests and benchmarks.
add_library(velq_options INTERFACE)
target_include_directories(velq_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(velq_options INTERFACE
    $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra -Wpedantic -Wshadow -Werror>)
if(WIN32)
    target_compile_definitions(velq_options INTERFACE NOMINMAX _WIN32_WINNT=0x0601)
endif()

# velq_product_options(<target>): what code that ships in the DLL is compiled with.
function(velq_product_options target)
    target_link_libraries(${target} PRIVATE velq_options)
    target_compile_options(${target} PRIVATE
        $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-threadsafe-statics>)
    # The native builds keep type information, with which UBSan checks every downcast and virtual call.
    if(WIN32)
        target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-rtti>)
    endif()
endfunction()

# velq_library(<target> <sources>...): one folder of the product.
function(velq_library target)
    add_library(${target} STATIC ${ARGN})
    velq_product_options(${target})
endfunction()
