// A catalogue handed over by a host, as the web page hands it: the same texts as glibc's
// gettext gives from the same file, in the same character set, and bytes that are no
// catalogue refused.
#include "platform/catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/language.h"

namespace {

std::vector<uint8_t> ReadCatalogue(const char* code) {
  const char* folder = std::getenv("PROJECTILE_LOCALEDIR");
  std::ifstream in(
      std::string(folder ? folder : "locale") + "/" + code + "/LC_MESSAGES/projectile.mo",
      std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The texts of a catalogue's first table, read here without the reader.
std::vector<std::string> Originals(const std::vector<uint8_t>& mo) {
  auto word = [&](size_t at) {
    uint32_t w;
    std::memcpy(&w, mo.data() + at, 4);
    return w;
  };
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < word(8); ++i)
    texts.emplace_back(reinterpret_cast<const char*>(mo.data() + word(word(12) + 8 * i + 4)));
  return texts;
}

TEST(Catalogue, HandedOverItGivesEveryTextAsGettextDoes) {
  for (const char* code : {"de", "fr", "es"}) {
    SCOPED_TRACE(code);
    static std::vector<uint8_t> handed[3];
    std::vector<uint8_t>& bytes = handed[code[0] == 'd' ? 0 : code[0] == 'f' ? 1 : 2];
    bytes = ReadCatalogue(code);
    ASSERT_GT(bytes.size(), 1000u);
    const std::vector<std::string> texts = Originals(bytes);
    ASSERT_TRUE(SetLanguage(code));
    std::vector<std::string> fromGettext;
    for (const std::string& text : texts) fromGettext.emplace_back(Tr(text.c_str()));

    ASSERT_TRUE(UseCatalogue(code, bytes.data(), bytes.size()));
    ASSERT_TRUE(SetLanguage(code));
    size_t accented = 0;
    size_t changed = 0;
    for (size_t i = 1; i < texts.size(); ++i) {
      const std::string handedText = Tr(texts[i].c_str());
      EXPECT_EQ(handedText, fromGettext[i]) << texts[i];
      changed += handedText != texts[i] ? 1 : 0;
      for (char c : handedText) accented += static_cast<uint8_t>(c) >= 0xA0 ? 1 : 0;
    }
    EXPECT_GT(changed, texts.size() / 2);
    EXPECT_GT(accented, 10u);  // in ISO 8859-15, one byte a letter
    EXPECT_STREQ(Tr("no such text"), "no such text");
  }
  SetLanguage("C");
}

TEST(Catalogue, BytesThatAreNoCatalogueAreRefused) {
  const std::vector<uint8_t> good = ReadCatalogue("de");
  ASSERT_GT(good.size(), 1000u);
  auto broken = [&](auto change) {
    std::vector<uint8_t> bytes = good;
    change(bytes);
    Catalogue catalogue;
    return !OpenCatalogue(bytes.data(), bytes.size(), catalogue) && catalogue.bytes == nullptr &&
           FindTranslation(catalogue, "Set data") == nullptr;
  };
  EXPECT_TRUE(broken([](std::vector<uint8_t>& b) { b[0] ^= 1; }));     // not the magic number
  EXPECT_TRUE(broken([](std::vector<uint8_t>& b) { b.resize(20); }));  // the header cut
  EXPECT_TRUE(broken([](std::vector<uint8_t>& b) { b.resize(b.size() - 2); }));  // a text cut
  EXPECT_TRUE(broken([](std::vector<uint8_t>& b) {
    b[8] = 0xFF;
    b[9] = 0xFF;
  }));                                                                          // too many
  EXPECT_TRUE(broken([](std::vector<uint8_t>& b) { b[b.size() - 1] = 'x'; }));  // no NUL
  std::vector<uint8_t> none;
  EXPECT_FALSE(UseCatalogue("de", none.data(), 0));
  std::vector<uint8_t> bytes = good;
  EXPECT_FALSE(UseCatalogue("xx", bytes.data(), bytes.size()));
  EXPECT_FALSE(UseCatalogue("en", bytes.data(), bytes.size()));
}

}  // namespace
