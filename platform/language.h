// language.h - the language of the texts shown: the message catalogues of gettext, the
// one 8-bit character set that the font draws, and the forms of numbers and dates that
// go with the language.
//
// Depends on: the C library's gettext (libintl in glibc), with catalogues built by msgfmt
// into LOCALEDIR/CODE/LC_MESSAGES/projectile.mo; where the C library has none (the web
// page's), the same catalogue handed over by the host (UseCatalogue) and read by
// platform/catalogue.h.
//
// Usage: SetLanguage("de") once before start (or LanguageFromEnvironment() for the window
// program); Tr("text") where a text is shown, N_("text") to mark one kept in a table and
// passed through Tr when shown. Until a language is set, every text is the C locale's, its
// msgid byte for byte, whatever the machine's locale. The texts come in ISO 8859-15, one
// byte a character, so a length in bytes is a length in characters. Numbers in files never
// pass through here: only the screen shows the language's decimal separator.
#pragma once

#include <cstddef>
#include <cstdint>

#define N_(text) text

// The languages that have catalogues, besides C: "en de fr es".
extern const char* const LanguageList;

// Chooses the texts of CODE ("C", "en", "de", "fr", "es"; a region or codeset after it, as
// in de_AT.UTF-8, is allowed); false, and nothing changes, for a code without catalogue.
bool SetLanguage(const char* code);
// The first language named by LANGUAGE, LC_ALL, LC_MESSAGES or LANG that has a catalogue,
// as gettext looks them up; C when none has.
void LanguageFromEnvironment();
// The catalogue of CODE's texts as msgfmt wrote it, SIZE bytes that stay the caller's; from
// then on SetLanguage(CODE) takes its texts from there. False for bytes that are not a
// catalogue, or a code that has none (C, en, an unknown one).
bool UseCatalogue(const char* code, uint8_t* bytes, size_t size);
// "C", "en", "de", "fr" or "es".
const char* LanguageCode();

// TEXT in the chosen language, TEXT itself in C and English or without a translation (an
// empty TEXT or none, too).
const char* Tr(const char* text) __attribute__((format_arg(1)));

// The decimal separator that the screen shows and that fields accept besides the dot.
char DecimalSeparator();
// Puts the decimal separator in place of each dot of a number written by printf.
void UseDecimalSeparator(char* number);
// The numeric date in eight characters: the US form 12/25/26 in C and English, the
// language's form (25.12.26, 25/12/26) otherwise.
void FormatShortDate(char* text, int size, uint16_t year, uint16_t month, uint16_t day);

// The capital of a letter of ISO 8859-15 (ASCII's and the accented ones); other codes
// come back unchanged.
uint8_t UpperLetter(uint8_t code);
// The ASCII capital under an accented capital (É gives E, Œ gives O); other codes come back
// unchanged, so that a key typed without its accent finds a caption that has one.
uint8_t BaseLetter(uint8_t code);

// TEXT of ISO 8859-15 in UTF-8, for what hosts hand on as text (a transcript, speech, a
// page); cut where OUT would overflow, never inside a character. ASCII comes out unchanged.
void TextToUtf8(const char* text, char* out, int size);
