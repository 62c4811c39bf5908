# Writes the build time of the program into a source file. Run at build time
# whenever the program's libraries were rebuilt (see app/CMakeLists.txt).
string(TIMESTAMP now "%s" UTC)
file(WRITE "${OUT}.tmp"
  "// Generated at build time.\n#include \"app/BuildStamp.h\"\n\nqint64 BuildTimeStamp() { return ${now}; }\n")
file(RENAME "${OUT}.tmp" "${OUT}")
