# QUILLET_SANITIZE is passed to -fsanitize as it stands (address,undefined or thread).
if(QUILLET_SANITIZE)
  set(_san -fsanitize=${QUILLET_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_compile_options(${_san} -O1 -g)
  add_link_options(${_san})
endif()
