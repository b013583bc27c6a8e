# Writes the bytes of INPUT as a C++ array behind SkinEngineBinary() into OUTPUT.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
     "// Generated from the built skin engine; do not edit.\n"
     "#include \"skinengine/skinenginebinary.h\"\n\n"
     "namespace {\nalignas(16) const unsigned char Engine[] = {\n${bytes}\n};\n}\n\n"
     "QByteArrayView SkinEngineBinary()\n{\n    return QByteArrayView(Engine, sizeof Engine);\n}\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
