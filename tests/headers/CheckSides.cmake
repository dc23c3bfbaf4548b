# Fails naming every core file that includes a header of the desktop (a window/ folder or
# widgets/). Qt itself the build keeps out: the core library is compiled without it.
file(GLOB_RECURSE files RELATIVE ${ROOT}
     ${ROOT}/app/*.h ${ROOT}/app/*.cpp ${ROOT}/numerics/*.h ${ROOT}/numerics/*.cpp
     ${ROOT}/methods/*.h ${ROOT}/methods/*.cpp ${ROOT}/functions/*.h ${ROOT}/functions/*.cpp
     ${ROOT}/params/*.h ${ROOT}/params/*.cpp ${ROOT}/results/*.h ${ROOT}/results/*.cpp
     ${ROOT}/charts/*.h ${ROOT}/charts/*.cpp ${ROOT}/compare/*.h ${ROOT}/compare/*.cpp ${ROOT}/language/*.h ${ROOT}/language/*.cpp ${ROOT}/tools/*.cpp ${ROOT}/tests/core/*.h ${ROOT}/tests/core/*.cpp ${ROOT}/tests/support/*.h
     ${ROOT}/tests/support/*.cpp)
set(found "")
foreach(file ${files})
  if(file MATCHES "(^|/)window/")
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    if(line MATCHES "[<\"]([A-Za-z0-9_/]*/)?window/[^>\"]*[>\"]" OR line MATCHES "[<\"]widgets/")
      string(APPEND found "${file}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "core files include desktop headers:\n${found}")
endif()
