if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
    message(FATAL_ERROR "Tamri needs clang 19 or newer: install the package clang-19 and leave CXX unset.")
endif()

set(TAMRI_SANITIZE "" CACHE STRING "Sanitizers to build with, as for -fsanitize=")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_COMPILE_OPTIONS_PIE -fPIC)  # so that programs and libraries can share one precompiled header
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

# Assertions stay on in the optimised build: they catch misuse and cost nothing that can be measured.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -Werror -pthread)
if(TAMRI_SANITIZE)
    add_compile_options(-O1 -gline-tables-only -fno-omit-frame-pointer -fsanitize=${TAMRI_SANITIZE}
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=${TAMRI_SANITIZE})
    if(TAMRI_SANITIZE MATCHES address)
        # Cheap enough to leave on, and it lets the fuzzers use the same libraries as the tests.
        add_compile_options(-fsanitize-coverage=inline-8bit-counters,pc-table)
    endif()
elseif(NOT CMAKE_BUILD_TYPE)
    add_compile_options(-O2)
endif()
add_link_options(-pthread LINKER:--as-needed)

find_program(TAMRI_CCACHE ccache)
if(TAMRI_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${TAMRI_CCACHE})
endif()
find_program(TAMRI_MOLD mold)
if(TAMRI_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
