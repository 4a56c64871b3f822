add_compile_options(-Wall -Wextra -Werror)
# GCC 12 reports a false -Wrestrict inside std::string's operator+ when optimising
# (GCC bug 105329); the code it points at is the standard library's own.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
