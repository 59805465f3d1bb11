// What the core says to the browser page, written by the real code, for the tests that hold it
// to its declaration (web/wire/wire.schema.json) and to the page:
//   mojimori_wire_dump menus desktop|browser   the session's menu tree for that front end
//                                              (MenuTop[]), as it stands after start-up
//   mojimori_wire_dump messages                one message of every kind the core sends, one
//                                              line each: {"def":<schema name>,"message":...},
//                                              and every name the core has for an enum's
//                                              values: {"enum":<schema name>,"value":...}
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
  Names("NotebookView", {NotebookFilter::All, NotebookFilter::Met, NotebookFilter::Weak, NotebookFilter::NotYet});
  Names("NotebookOrder", {NotebookOrder::Table, NotebookOrder::Reading, NotebookOrder::LastMet});
  Names("ReviewResult", {Outcome::Correct, Outcome::Wrong, Outcome::Open, Outcome::Earlier});
  Game& game = session.game();
  FormView view(game.state().form.Stack);
  Line("Present", PresentJson(view.Changes(), MenusJson(session.Menus())));
  game.FormKeyDown(kVkShift);  // the first round: a board, a clock, a life bar
  Line("Present", PresentJson(view.Changes(), ""));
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
  Line("NotebookBox", NotebookBoxJson(session.NotebookChoices(), session.NotebookNow()));
  session.SetNotebookFilter(NotebookFilter::Met);
  session.SetNotebookOrder(NotebookOrder::LastMet);
  Line("NotebookUpdate", NotebookUpdateJson(session.NotebookChoices(), session.NotebookNow()));
  session.SetNotebookSearch(u"見つからない言葉");
  Line("NotebookUpdate", NotebookUpdateJson(session.NotebookChoices(), session.NotebookNow()));
  session.NotebookClosed();
  const std::u16string idiom = session.ReviewChosenIdiom();
  session.OpenNotebook(idiom);
  Line("NotebookBox", NotebookBoxJson(session.NotebookChoices(), session.NotebookNow()));
  session.NotebookClosed();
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
