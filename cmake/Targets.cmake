# How our libraries and programs are declared.

# What every target of ours may use.
add_library(tamri_basics INTERFACE)
target_link_libraries(tamri_basics INTERFACE fmt::fmt nlohmann_json::nlohmann_json PkgConfig::sigc)

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/precompiled.cpp CONTENT "")
add_library(tamri_precompiled OBJECT ${PROJECT_BINARY_DIR}/precompiled.cpp)
target_link_libraries(tamri_precompiled PRIVATE tamri_basics)
target_precompile_headers(tamri_precompiled PRIVATE ${CMAKE_CURRENT_LIST_DIR}/precompiled.hpp)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
target_compile_options(tamri_precompiled PRIVATE "SHELL:-Xclang -fno-pch-timestamp")

function(tamri_use_basics target)
    target_link_libraries(${target} PUBLIC tamri_basics)
    target_precompile_headers(${target} REUSE_FROM tamri_precompiled)
endfunction()

# tamri_library(NAME [FOLDERS folder...] [EXCLUDE regex] [USES library...] [PRIVATE library...])
#
# The static library tamri_NAME, from the sources under FOLDERS (by default the current folder). Its include path
# holds links to those folders alone, so that including a header of a library that it does not use fails to compile.
function(tamri_library name)
    cmake_parse_arguments(arg "" EXCLUDE "FOLDERS;USES;PRIVATE" ${ARGN})
    if(NOT arg_FOLDERS)
        set(arg_FOLDERS .)
    endif()
    set(view ${PROJECT_BINARY_DIR}/storeys/${name})
    file(MAKE_DIRECTORY ${view})
    set(sources ${PROJECT_BINARY_DIR}/precompiled.cpp)
    foreach(folder ${arg_FOLDERS})
        get_filename_component(folder ${folder} ABSOLUTE)
        get_filename_component(folder_name ${folder} NAME)
        file(CREATE_LINK ${folder} ${view}/${folder_name} SYMBOLIC)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX ${arg_EXCLUDE})
    endif()
    add_library(tamri_${name} STATIC ${sources})
    target_include_directories(tamri_${name} PUBLIC ${view})
    target_link_libraries(tamri_${name} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATE})
    tamri_use_basics(tamri_${name})
endfunction()

# Everything that ./run needs.
add_custom_target(programs)

# tamri_program(NAME library...): the program NAME, from main.cpp in the current folder.
function(tamri_program name)
    add_executable(${name} main.cpp)
    target_link_libraries(${name} PRIVATE ${ARGN} CLI11::CLI11)
    tamri_use_basics(${name})
    add_dependencies(programs ${name})
endfunction()

if(TAMRI_SANITIZE)
    add_library(tamri_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp)
    target_link_libraries(tamri_basics INTERFACE
        $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:$<TARGET_OBJECTS:tamri_sanitizer_defaults>>)
endif()
