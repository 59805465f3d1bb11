// The page's events as the core reads them: what the declaration allows comes through whole,
// anything else is refused before it reaches the game.
#include <gtest/gtest.h>

#include <string>

#include "web/Wire.h"

namespace mojimori {
namespace {

using Kind = BoxEvent::Kind;

BoxEvent Make(Kind kind) {
  BoxEvent e;
  e.kind = kind;
  return e;
}

TEST(WireEventTest, EveryKindTheDeclarationAllowsIsReadWhole) {
  BoxEvent font = Make(Kind::Font);
  font.text = u"ＭＳ Ｐ明朝";
  font.style = 3;
  BoxEvent link = Make(Kind::AboutPointer);
  link.overLink = true;
  BoxEvent view = Make(Kind::View);
  view.view = NotebookFilter::NotYet;
  BoxEvent order = Make(Kind::Order);
  order.order = NotebookOrder::LastMet;
  BoxEvent search = Make(Kind::Search);
  search.text = u"\"𠮷\"\\ と\n改行";
  BoxEvent row = Make(Kind::Row);
  row.text = u"一石二鳥";
  struct Case {
    std::string json;
    BoxEvent event;
  };
  const Case cases[] = {
      {R"({"e":"close"})", Make(Kind::Close)},
      {R"( { "e" : "ok" } )", Make(Kind::Ok)},
      {R"({"e":"font","name":"ＭＳ Ｐ明朝","style":3})", font},
      {R"({"style":3,"e":"font","name":"\uff2d\uff33 \uff30\u660e\u671d"})", font},  // escaped, any order
      {R"({"e":"aboutLink"})", Make(Kind::AboutLink)},
      {R"({"e":"aboutPointer","over":"link"})", link},
      {R"({"e":"aboutPointer","over":"rest"})", Make(Kind::AboutPointer)},
      {R"({"e":"view","view":"notYet"})", view},
      {R"({"e":"order","order":"lastMet"})", order},
      // A surrogate pair as JSON.stringify never writes it, and as it does.
      {R"({"e":"search","text":"\"\ud842\udfb7\"\\ と\n改行"})", search},
      {R"({"e":"search","text":"\"𠮷\"\\ と\n改行"})", search},
      {R"({"e":"row","idiom":"一石二鳥"})", row},
  };
  for (const Case& c : cases) {
    const std::optional<BoxEvent> read = ParseBoxEvent(c.json);
    ASSERT_TRUE(read.has_value()) << c.json;
    EXPECT_EQ(*read, c.event) << c.json;
    // And written back as the page would send it, it reads the same.
    EXPECT_EQ(ParseBoxEvent(BoxEventJson(*read)), c.event) << BoxEventJson(*read);
  }
}

TEST(WireEventTest, AnythingElseIsRefused) {
  const char* refused[] = {
      "",
      "close",
      R"({"e":"close"} x)",
      R"({"e":"close",})",
      R"({"e":"close","extra":1})",     // a field the kind does not have
      R"({"e":"close","e":"ok"})",      // a field twice
      R"({"e":"reload"})",              // no such kind
      R"({"e":1})",
      R"({"e":"view","view":"starred"})",  // no such view
      R"({"e":"view"})",
      R"({"e":"order","order":"table","view":"all"})",
      R"({"e":"font","name":"","style":0})",
      R"({"e":"font","name":"a","style":256})",
      R"({"e":"font","name":"a","style":-1})",
      R"({"e":"font","name":"a","style":1.5})",
      R"({"e":"font","name":"a","style":"1"})",
      R"({"e":"font","name":"a","style":99999999999})",
      R"({"e":"aboutPointer","over":"elsewhere"})",
      R"({"e":"search","text":7})",
      R"({"e":"search","text":"\ud842"})",      // half a character
      R"({"e":"search","text":"\udfb7\ud842"})",
      R"({"e":"search","text":"\x"})",
      R"({"e":"search","text":"unfinished})",
      "{\"e\":\"search\",\"text\":\"\xff\xfe\"}",  // not UTF-8
      "{\"e\":\"search\",\"text\":\"a\tb\"}",       // a raw control character
      R"({"e":"row","idiom":null})",
  };
  for (const char* json : refused) EXPECT_FALSE(ParseBoxEvent(json).has_value()) << json;
}

}  // namespace
}  // namespace mojimori
