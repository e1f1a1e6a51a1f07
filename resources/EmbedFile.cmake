# Writes the bytes of INPUT into OUTPUT as the C++ function NAME returning them, so that the
# program carries the file in itself.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "#include <span>\n\nstd::span<const unsigned char> ${NAME}()\n{\n    static const unsigned char data[] = {${bytes}};\n    return data;\n}\n")
