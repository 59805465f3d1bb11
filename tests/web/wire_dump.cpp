// What the core says to the browser page, written by the real code, for the tests that hold it
// to its declaration (web/wire/wire.schema.json) and to the page:
//   mojimori_wire_dump menus desktop|browser   the session's menu tree for that front end
//                                              (MenuTop[]), as it stands after start-up
//   mojimori_wire_dump messages                one message of every kind the core sends, one
//                                              line each: {"def":<schema name>,"message":...},
//                                              and every name the core has for an enum's
//                                              values: {"enum":<schema name>,"value":...}
//   mojimori_wire_dump wrap                    the core's line breaks of a table of texts
//                                              (what the page's binding must give)
//   mojimori_wire_dump events                  each line of standard input parsed as a page
//                                              event and written back as the core read it,
//                                              "null" for one it refused
// The game runs in a fresh temporary folder with a platform that answers every question No.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "model/Furigana.h"
#include "model/Game.h"
#include "model/JukugoTable.h"
#include "model/LineWrap.h"
#include "shell/Session.h"
#include "web/FormView.h"
#include "web/Wire.h"

namespace mojimori {
namespace {

class QuietPlatform : public Platform {
 public:
  std::optional<PictureSize> LoadPicture(const std::filesystem::path&) override {
    return PictureSize{32, 32};
  }
  void PlaySound(const std::filesystem::path&) override {}
  bool AskYesNo(const std::u16string&) override { return false; }
  void ShowMessage(const std::u16string&) override {}
  void ReportProblem(const std::u16string&) override {}
  std::optional<Font> ChooseFont(const Font&) override { return std::nullopt; }
  std::vector<std::u16string> ScreenFonts() override { return {u"IPAPGothic", u"Noto Sans CJK JP"}; }
  bool OpenDocument(const std::filesystem::path&) override { return true; }
  bool OpenUrl(const std::string&) override { return true; }
  void ShowText(const std::u16string&, const std::u16string&) override {}
  void ShowAboutBox() override {}
};

// A folder of its own, removed at the end.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    char pattern[] = "/tmp/mojimori-wire-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void Line(const char* def, const std::string& message) {
  std::cout << "{\"def\":\"" << def << "\",\"message\":" << message << "}\n";
}

template <typename Enum>
void Names(const char* def, std::initializer_list<Enum> values) {
  for (const Enum v : values) std::cout << "{\"enum\":\"" << def << "\",\"value\":\"" << WireName(v) << "\"}\n";
}

int Messages(Session& session) {
  Names("ItemKind",
        {ItemKind::Command, ItemKind::Radio, ItemKind::Check, ItemKind::Separator, ItemKind::Submenu});
  Names("NotebookView", {NotebookFilter::All, NotebookFilter::Met, NotebookFilter::Weak, NotebookFilter::NotYet,
                         NotebookFilter::Due});
  Names("NotebookOrder", {NotebookOrder::Table, NotebookOrder::Reading, NotebookOrder::LastMet,
                          NotebookOrder::NextReview});
  Names("ReviewResult", {Outcome::Correct, Outcome::Wrong, Outcome::Open, Outcome::Earlier});
  Game& game = session.game();
  FormView view(game.state().form.Stack);
  Speech& speech = session.speech();
  Line("Present", PresentJson(view.Changes(), MenusJson(session.Menus()), "",
                              SpeechJson(speech.Cells(), speech.News())));
  game.FormKeyDown(kVkShift);  // the first round: a board, a clock, a life bar
  Line("Present", PresentJson(view.Changes(), "", "", SpeechJson(speech.Cells(), speech.News())));
  // The whole state on request, the cells unchanged.
  Line("Present", PresentJson("", "", "", SpeechJson(std::nullopt, speech.Whole())));
  // The readings over a hint of the built-in table, as the session hands them out.
  Line("Present", PresentJson("", "", HintJson(PlaceFurigana(125, kBuiltInIdioms[125].Imi))));
  Line("AskBox", TextBoxJson(u"ゲームを保存しますか？\r以前のデータは破棄されます。"));
  Line("MessageBox", TextBoxJson(u"保存しました。"));
  Line("FontBox", FontBoxJson(session.platform().ScreenFonts(), u"ＭＳ Ｐ明朝", 1));
  game.PrepareAboutBox();
  FormView about(game.state().about.Stack);
  const AboutForm& a = game.state().about;
  Line("AboutBox", AboutBoxJson(a.Caption, a.ClientWidth, a.ClientHeight, about.Changes()));
  game.AboutMouseMove(&a.Label2);
  Line("ControlChanges", about.Changes());

  // An attempt given up: the review has its six idioms, the notebook has met them.
  game.BtnCancelClick();
  if (const std::optional<ReviewPage> review = session.Review()) {
    Line("Review", ReviewJson(*review, false));
    session.ChooseReviewRow(2);
    Line("Review", ReviewJson(*session.Review(), true));
  }
  session.OpenNotebook();
  Line("NotebookBox", NotebookBoxJson(session.NotebookChoices(), session.NotebookNow(), session.WorksheetNow()));
  session.SetNotebookFilter(NotebookFilter::Met);
  session.SetNotebookOrder(NotebookOrder::LastMet);
  Line("NotebookUpdate", NotebookUpdateJson(session.NotebookChoices(), session.NotebookNow(), session.WorksheetNow()));
  session.SetNotebookSearch(u"見つからない言葉");
  Line("NotebookUpdate", NotebookUpdateJson(session.NotebookChoices(), session.NotebookNow(), session.WorksheetNow()));
  session.NotebookClosed();
  const std::u16string idiom = session.ReviewChosenIdiom();
  session.OpenNotebook(idiom);
  Line("NotebookBox", NotebookBoxJson(session.NotebookChoices(), session.NotebookNow(), session.WorksheetNow()));
  session.NotebookClosed();
  session.SetNotebookFilter(NotebookFilter::Due);
  session.SetNotebookOrder(NotebookOrder::NextReview);
  session.SetNotebookSearch(u"");
  Line("NotebookUpdate", NotebookUpdateJson(session.NotebookChoices(), session.NotebookNow(), session.WorksheetNow()));
  Line("SummaryBox", SummaryBoxJson(session.SummaryNow()));
  return 0;
}

// The core's line-breaking rule over every meaning of the built-in table (its readings kept
// whole) and a few texts made to hit each part of the rule, at widths of 6 to 40 characters,
// each character one unit wide: {"text","width","keep":[[begin,length]...],"lines":[[begin,end]...]}.
int Wraps() {
  std::vector<std::pair<std::u16string, std::vector<RubySpan>>> texts;
  for (int row = 0; row < kBuiltInCount; ++row) {
    const std::u16string imi(kBuiltInIdioms[static_cast<std::size_t>(row)].Imi);
    texts.push_back({imi, PlaceFurigana(row, imi)});
  }
  for (const char16_t* t : {u"力を出しきって、自分の役目を果たすこと", u"「一石二鳥」は、ＡＢＣ１２３とabc456のこと。",
                            u"小さなゃゅょっを含むカッコ（かっこ）の文ー々", u"𠮷野家の𠮷は二つの単位でできている字だよ",
                            u"か\u3099な\u309aと合成文字", u"ひとつ"})
    texts.push_back({t, {}});
  texts.push_back({u"前に進むため努力を重ねること", {{4, 2, u"ため"}, {6, 2, u"どりょく"}}});
  for (const auto& [text, keep] : texts)
    for (int width = 6; width <= 40; ++width) {
      std::vector<double> advance(text.size(), 1.0);
      for (std::size_t k = 0; k < text.size(); ++k)
        if (text[k] >= 0xDC00 && text[k] <= 0xDFFF) advance[k] = 0;
      for (const RubySpan& span : keep)
        for (std::size_t k = span.Begin + 1; k < span.Begin + span.Length; ++k) advance[k] = 0;
      std::string keeps, lines;
      for (const RubySpan& span : keep)
        keeps += (keeps.empty() ? "" : ",") + std::string("[") + std::to_string(span.Begin) + "," +
                 std::to_string(span.Length) + "]";
      for (const WrapLine& line : WrapLines(text, advance, width, keep))
        lines += (lines.empty() ? "" : ",") + std::string("[") + std::to_string(line.Begin) + "," +
                 std::to_string(line.End) + "]";
      std::cout << "{\"text\":" << JsonString(std::u16string_view(text)) << ",\"width\":" << width
                << ",\"keep\":[" << keeps << "],\"lines\":[" << lines << "]}\n";
    }
  return 0;
}

int Events() {
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::optional<BoxEvent> event = ParseBoxEvent(line);
    std::cout << (event ? BoxEventJson(*event) : std::string("null")) << "\n";
  }
  return 0;
}

}  // namespace
}  // namespace mojimori

int main(int argc, char** argv) {
  using namespace mojimori;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "events") return Events();
  if (mode == "wrap") return Wraps();
  const std::string host = argc > 2 ? argv[2] : "";
  if (mode != "messages" && !(mode == "menus" && (host == "desktop" || host == "browser"))) {
    std::cerr << "usage: mojimori_wire_dump menus desktop|browser | messages | events\n";
    return 2;
  }
  TempFolder folder;
  QuietPlatform platform;
  Session session(platform, AppPaths{folder.path, folder.path / "data", folder.path, folder.path},
                  host == "desktop" ? Host::Desktop : Host::Browser, [] { return std::string("2027-01-02"); });
  session.Start();
  if (mode == "menus") {
    std::cout << MenusJson(session.Menus()) << "\n";
    return 0;
  }
  return Messages(session);
}
