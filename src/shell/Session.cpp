#include "shell/Session.h"

#include <algorithm>

#include "notebook/Learning.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"

namespace mojimori {
namespace {

// Where an item's caption and state come from.
enum class Source {
  Form,     // a designed item of the window (MainForm), drawn as the game leaves it
  Own,      // an item of the shell's own, with its caption here
  Switches,  // the stored switches, every row of kSwitches in table order
  IdiomSets  // 問題集: a submenu of one radio item per row of kIdiomSets
};

struct Place {
  std::string_view Name;
  Source From;
  MenuItem MainForm::*Item = nullptr;  // Source::Form
  std::u16string_view Caption = {};    // Source::Own
  ItemKind Kind = ItemKind::Command;
  std::string_view Shortcut = {};
  // Offered only by this front end; nullopt: by both.
  std::optional<Host> Only = std::nullopt;
  FrontAction (*Run)(Session&) = nullptr;
};

struct TopPlace {
  MenuItem MainForm::*Item;
  std::vector<Place> Places;
};

FrontAction Done(void (Game::*handler)(), Session& s) {
  (s.game().*handler)();
  return FrontAction::None;
}

// The menu bar, in order. The designed menus as designed; the notebook and the review in
// ゲーム above its separator, the browser's file items and the switches at the end of 設定.
const std::vector<TopPlace>& Layout() {
  static const std::vector<TopPlace> layout = {
      {&MainForm::G1,
       {{"T1", Source::Form, &MainForm::T1, {}, ItemKind::Radio, {}, {},
         [](Session& s) { return Done(&Game::T1Click, s); }},
        {"T2", Source::Form, &MainForm::T2, {}, ItemKind::Radio, {}, {},
         [](Session& s) { return Done(&Game::T2Click, s); }},
        {"Notebook1", Source::Own, nullptr, u"熟語帳(&J)", ItemKind::Command, {}, {},
         [](Session& s) {
           s.OpenNotebook();
           return FrontAction::ShowNotebook;
         }},
        {"Review1", Source::Own, nullptr, u"振り返り(&R)", ItemKind::Command, "Ctrl+R", {},
         [](Session& s) {
           // Chosen with its key as much as from the menu: time-limit play pauses as a
           // menu makes it.
           s.MenuOpened();
           return FrontAction::ShowReview;
         }},
        {"Summary1", Source::Own, nullptr, u"学習の記録(&K)", ItemKind::Command, {}, {},
         [](Session&) { return FrontAction::ShowSummary; }},
        {"N1", Source::Form, &MainForm::N1, {}, ItemKind::Separator},
        {"Exit1", Source::Form, &MainForm::Exit1, {}, ItemKind::Command, {}, {},
         [](Session& s) {
           s.game().Exit1Click();
           return s.CloseQuery() == Session::CloseAnswer::Close ? FrontAction::Close
                                                                 : FrontAction::None;
         }}}},
      {&MainForm::S1,
       {{"A1", Source::Form, &MainForm::A1, {}, ItemKind::Command, {}, {},
         [](Session& s) { return Done(&Game::A1Click, s); }},
        {"TuikaImport", Source::Own, nullptr, u"追加問題の読み込み(&D)", ItemKind::Command, {},
         Host::Browser, [](Session&) { return FrontAction::PickTuikaFile; }},
        {"F1", Source::Form, &MainForm::F1, {}, ItemKind::Command, {}, {},
         [](Session& s) { return Done(&Game::F1Click, s); }},
        {"SaveExport", Source::Own, nullptr, u"セーブデータの書き出し(&E)", ItemKind::Command, {},
         Host::Browser, [](Session&) { return FrontAction::ExportSave; }},
        {"SaveImport", Source::Own, nullptr, u"セーブデータの読み込み(&I)", ItemKind::Command, {},
         Host::Browser, [](Session&) { return FrontAction::PickSaveFile; }},
        {"IdiomSet1", Source::IdiomSets},
        {"", Source::Switches}}},
      {&MainForm::Help1,
       {{"Help2", Source::Form, &MainForm::Help2, {}, ItemKind::Command, {}, {},
         [](Session& s) { return Done(&Game::Help2Click, s); }},
        {"N2", Source::Form, &MainForm::N2, {}, ItemKind::Separator},
        {"About1", Source::Form, &MainForm::About1, {}, ItemKind::Command, {}, {},
         [](Session& s) { return Done(&Game::About1Click, s); }}}},
  };
  return layout;
}

bool Offered(const Place& p, Host host) { return !p.Only || *p.Only == host; }

const Place* FindPlace(std::string_view name, Host host) {
  for (const TopPlace& top : Layout())
    for (const Place& p : top.Places)
      if (p.From != Source::Switches && p.From != Source::IdiomSets && p.Name == name &&
          Offered(p, host))
        return &p;
  return nullptr;
}

}  // namespace

Session::Session(Platform& platform, AppPaths paths, Host host, std::function<std::string()> today)
    : platform_(platform, [this] { return switches_.On(SwitchId::Sound); }),
      host_(host),
      switches_(paths.DataDir / kSettingsFileName, host),
      game_(platform_, paths),
      notebook_(paths.DataDir / kNotebookFileName, std::move(today),
                [this](const std::u16string& text) { platform_.ReportProblem(text); }) {}

void Session::Start() {
  game_.FormCreate();
  switches_.Restore(game_.SettingsAtStart());
  notebook_.Load();
  ConnectNotebook(game_, notebook_, [this] { return switches_.On(SwitchId::Practice); },
                  [this] { return switches_.On(SwitchId::DueFirst); });
  // A crash never leaves a saved game that counts an answer its notebook did not.
  game_.SaveAlong = {{notebook_.File(), [this] { return notebook_.TextToSave(); },
                      [this] { notebook_.Saved(); }}};
  // Attempts that ended before anyone could look are not waited for.
  reviewSeen_ = notebook_.ReviewsMade();
}

// ---- menus ----

// One walk over the menu bar gives both the tree and its key, so that the two cannot disagree
// on what the tree holds. The visitor is told every entry with its depth (0: a top-level menu,
// 1: its items, 2: a submenu's items) in the order the player sees them.
struct MenuVisit {
  int Depth = 0;
  std::string_view Name;
  std::u16string_view Caption;
  ItemKind Kind = ItemKind::Command;
  bool Checked = false;
  bool Enabled = true;
  std::string_view Shortcut = {};
};

template <class Visitor>
void Session::WalkMenus(Visitor&& visit) const {
  const MainForm& f = game_.state().form;
  for (const TopPlace& top : Layout()) {
    const MenuItem& topItem = f.*top.Item;
    visit(MenuVisit{0, topItem.Name, topItem.Caption});
    for (const Place& p : top.Places) {
      if (!Offered(p, host_)) continue;
      if (p.From == Source::Switches) {
        for (const SwitchSpec& s : kSwitches)
          visit(MenuVisit{1, s.Item, s.Caption, ItemKind::Check, switches_.On(s.Id)});
        continue;
      }
      if (p.From == Source::IdiomSets) {
        visit(MenuVisit{1, p.Name, kIdiomSetMenuCaption, ItemKind::Submenu});
        for (const IdiomSetSpec& set : kIdiomSets)
          visit(MenuVisit{2, set.Item, set.Caption, ItemKind::Radio, game_.state().ChosenSet == set.Id});
        continue;
      }
      MenuVisit e{1, p.Name, {}, p.Kind, false, true, p.Shortcut};
      if (p.From == Source::Form) {
        const MenuItem& item = f.*p.Item;
        if (p.Kind != ItemKind::Separator) e.Caption = item.Caption;
        e.Checked = item.Checked;
        e.Enabled = item.Enabled;
      } else {
        e.Caption = p.Caption;
        if (p.Name == "Review1") e.Enabled = ReviewAvailable();
      }
      visit(e);
    }
  }
}

std::vector<MenuTop> Session::Menus() const {
  std::vector<MenuTop> menus;
  WalkMenus([&menus](const MenuVisit& v) {
    if (v.Depth == 0) {
      menus.push_back({std::string(v.Name), std::u16string(v.Caption), {}});
      return;
    }
    MenuEntry e{std::string(v.Name), std::u16string(v.Caption), v.Kind, v.Checked, v.Enabled,
                std::string(v.Shortcut)};
    std::vector<MenuEntry>& items = menus.back().Items;
    if (v.Depth == 1)
      items.push_back(std::move(e));
    else
      items.back().Children.push_back(std::move(e));
  });
  return menus;
}

std::string Session::MenuKey() const {
  std::string key;
  key.reserve(1024);
  // Each text with its length before it, so that two different trees never give one key.
  const auto put = [&key](const auto& text) {
    const std::size_t n = text.size();
    key.append({static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)});
    for (const auto c : text)
      if constexpr (sizeof(c) == 1)
        key += c;
      else
        key.append({static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)});
  };
  WalkMenus([&](const MenuVisit& v) {
    key.append({static_cast<char>(v.Depth), static_cast<char>(v.Kind), v.Checked ? 'c' : '-',
                v.Enabled ? 'e' : '-'});
    put(v.Name);
    put(v.Caption);
    put(v.Shortcut);
  });
  return key;
}

std::optional<std::vector<RubySpan>> Session::HintReadings() const {
  if (!switches_.On(SwitchId::Furigana)) return std::nullopt;
  return HintFurigana(game_.state());
}

void Session::MenuOpened() {
  if (!closed_) game_.G1Click();
}

FrontAction Session::Choose(std::string_view name) {
  if (closed_) return FrontAction::None;
  if (const SwitchSpec* s = SwitchOfItem(name)) {
    const bool on = switches_.Toggle(s->Id, platform_.Inner());
    // The port's contract: a new sound cuts off the one playing, so an empty name silences.
    if (s->Id == SwitchId::Sound && !on) platform_.Inner().PlaySound({});
    return FrontAction::None;
  }
  if (const IdiomSetSpec* set = IdiomSetOfItem(name)) {
    game_.ChooseIdiomSet(set->Id);
    return FrontAction::None;
  }
  const Place* p = FindPlace(name, host_);
  if (!p || !p->Run) return FrontAction::None;
  if (name == "Review1" && !ReviewAvailable()) return FrontAction::None;
  if (p->From == Source::Form && !(game_.state().form.*p->Item).Enabled) return FrontAction::None;
  return p->Run(*this);
}

// ---- closing ----

Session::CloseAnswer Session::CloseQuery() {
  if (closed_) return CloseAnswer::Close;
  if (!game_.FormCloseQuery()) return CloseAnswer::Stay;  // the save failed; the player stays
  // The notebook keeps the attempt still open, so that a resumed game counts on.
  SaveNotebook();
  closed_ = true;
  return CloseAnswer::Close;
}

bool Session::SaveOnHide() {
  if (closed_) return true;
  game_.G1Click();
  bool saved = true;
  if (game_.HasGameToSave()) {
    platform_.quiet = true;
    saved = game_.SaveGame();
    platform_.quiet = false;
    if (!saved)
      for (const std::u16string& text : platform_.keptMessages) platform_.ReportProblem(text);
    platform_.keptMessages.clear();
  }
  if (!notebook_.Save()) {
    platform_.ReportProblem(std::u16string(mojimori::Notebook::kSaveFailed));
    saved = false;
  }
  return saved;
}

bool Session::SaveNotebook() {
  if (notebook_.Save()) return true;
  platform_.ShowMessage(std::u16string(mojimori::Notebook::kSaveFailed));
  return false;
}

// ---- the 熟語帳 ----

void Session::OpenNotebook(std::u16string_view idiom) {
  notebookState_.FocusChosen = false;
  if (idiom.empty()) return;
  const std::vector<IdiomEntry> idioms = GameIdioms(game_);
  const bool held = std::any_of(idioms.begin(), idioms.end(),
                                [&](const IdiomEntry& e) { return e.Jukugo == idiom; });
  notebookState_.Filter = NotebookFilter::All;
  notebookState_.Search = held ? std::u16string() : std::u16string(idiom);
  notebookState_.Chosen = held ? std::u16string(idiom) : std::u16string();
  notebookState_.FocusChosen = held;
}

void Session::SetNotebookFilter(NotebookFilter filter) { notebookState_.Filter = filter; }
void Session::SetNotebookOrder(NotebookOrder order) { notebookState_.Order = order; }
void Session::SetNotebookSearch(std::u16string text) { notebookState_.Search = std::move(text); }
void Session::ChooseNotebookRow(std::u16string idiom) { notebookState_.Chosen = std::move(idiom); }

NotebookPage Session::NotebookNow() const {
  const std::vector<IdiomEntry> idioms = GameIdioms(game_);
  NotebookPage page;
  page.Rows = NotebookRows(notebook_, idioms, notebookState_.Filter, notebookState_.Search,
                           notebookState_.Order);
  page.Total = idioms.size();
  page.NothingFound = page.Rows.empty();
  page.Summary = FromUtf8(std::to_string(page.Total)) + u"語のうち " +
                 FromUtf8(std::to_string(page.Rows.size())) + u"語を表示";
  for (std::size_t i = 0; i < page.Rows.size(); ++i)
    if (!notebookState_.Chosen.empty() && page.Rows[i].Entry.Jukugo == notebookState_.Chosen)
      page.ChosenRow = static_cast<int>(i);
  return page;
}

Worksheet Session::WorksheetNow() const {
  std::u16string_view caption;
  for (const NotebookViewChoice& v : kNotebookViews)
    if (v.Filter == notebookState_.Filter) caption = v.Caption;
  return MakeWorksheet(NotebookNow().Rows, caption);
}

SummaryPage Session::SummaryNow() const {
  SummaryPage page;
  page.Title = u"学習の記録";
  page.Figures = SummaryFigures(notebook_.Summary());
  page.LearnedReason = LearnedReasonText();
  page.ChartTitle = u"覚えた熟語と復習する熟語の数";
  for (int days : kSummaryChartDays) page.Charts.push_back(MakeChart(notebook_.Series(days)));
  return page;
}

void Session::NotebookClosed() {
  notebookState_.FocusChosen = false;
  SaveNotebook();
}

// ---- the 振り返り ----

bool Session::ReviewDue() {
  const bool fresh = notebook_.ReviewsMade() != reviewSeen_;
  reviewSeen_ = notebook_.ReviewsMade();
  if (fresh) reviewChosen_ = 0;
  return fresh && !closed_ && switches_.On(SwitchId::AutoReview) && ReviewAvailable();
}

std::optional<ReviewPage> Session::Review() const {
  const std::optional<RoundReview>& review = notebook_.LastReview();
  if (!review) return std::nullopt;
  ReviewPage page;
  page.Rows = ReviewRows(*review, GameIdioms(game_));
  page.Heading = ReviewHeading(*review, page.Rows);
  page.ChosenRow = page.Rows.empty()
                       ? -1
                       : std::clamp(reviewChosen_, 0, static_cast<int>(page.Rows.size()) - 1);
  return page;
}

void Session::ChooseReviewRow(int row) { reviewChosen_ = std::max(row, 0); }

std::u16string Session::ReviewChosenIdiom() const {
  const std::optional<ReviewPage> page = Review();
  if (!page || page->ChosenRow < 0) return {};
  return page->Rows[static_cast<std::size_t>(page->ChosenRow)].Entry.Jukugo;
}

std::span<const std::string_view> Session::SaveSet() { return kSaveSetFiles; }

}  // namespace mojimori
