# Strict warnings for every target of ours: quorvane_strict_warnings(<target>).
function(quorvane_strict_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wconversion -Wsign-conversion -Wshadow)
endfunction()
