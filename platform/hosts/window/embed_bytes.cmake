# Writes the bytes of the file IN as the body of a C array initialiser into OUT, so that a
# source file can build the file into the program: `const unsigned char Data[] = {
# #include "OUT" };`. Run with cmake -DIN=... -DOUT=... -P embed_bytes.cmake.
file(READ ${IN} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
       bytes "${bytes}")
file(WRITE ${OUT} "${bytes}\n")
