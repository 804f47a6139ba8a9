# Writes OUTPUT: the compile database INPUT without the precompiled header options. clang-tidy and
# clangd run clang, which finds GCC's precompiled header beside the header and cannot read it;
# every file includes what it uses, so they need no precompiled header.
# Usage: cmake -DINPUT=... -DOUTPUT=... -P clang_compile_commands.cmake
file(READ "${INPUT}" _commands)
string(REGEX REPLACE " -Winvalid-pch -include [^ \"]*/cmake_pch\\.hxx" "" _commands "${_commands}")
file(WRITE "${OUTPUT}" "${_commands}")
