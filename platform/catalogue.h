// catalogue.h - a message catalogue as msgfmt writes it (a .mo file), read from memory: for
// a host whose C library has no gettext of its own (the web page's), which is handed the
// catalogue's bytes before the program starts.
//
// Depends on: nothing but the C library.
//
// Usage: OpenCatalogue(bytes, size, catalogue) once; then FindTranslation(catalogue, "text")
// gives the translation, or nullptr. The bytes stay the caller's and must outlive the
// catalogue: opening turns its translations from UTF-8 (as the .po files hold them) into
// ISO 8859-15 in place, the one character set that the font draws, so a catalogue is
// opened once. It allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

struct Catalogue {
  const uint8_t* bytes = nullptr;  // the whole file; nullptr: no catalogue
  uint32_t count = 0;              // texts, the header's empty one among them
  uint32_t originals = 0;          // where the table of the texts' lengths and places begins
  uint32_t translations = 0;       // where the same table of their translations begins
};

// False, and CATALOGUE left empty, when BYTES are not a whole catalogue in this machine's
// byte order: every text's place inside them and ending in a NUL.
bool OpenCatalogue(uint8_t* bytes, size_t size, Catalogue& catalogue);

// The translation of TEXT, nullptr when the catalogue has none (or is empty).
const char* FindTranslation(const Catalogue& catalogue, const char* text);
