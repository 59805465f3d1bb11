#pragma once
// The messages between the core and the browser page, as declared once in
// web/wire/wire.schema.json: the core-to-page ones written here (the controls in FormView.h),
// the page-to-core ones parsed here. Compiled natively too, so that a test can check every
// message the real code writes against the declaration (tests/web/wire.test.mjs).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "notebook/NotebookView.h"
#include "shell/Session.h"

namespace mojimori {

// ---- names of the enums as the schema spells them ----
std::string_view WireName(ItemKind kind);
std::string_view WireName(NotebookFilter view);
std::string_view WireName(NotebookOrder order);
std::string_view WireName(Outcome result);

// ---- core to page ----

// Present: the controls that changed (FormView::Changes, "" for none), the menu tree
// (MenusJson, "" when it did not change), the readings over the hint (HintJson, "" when
// they did not change) and what a screen reader is told (SpeechJson, "" for nothing).
std::string PresentJson(const std::string& controls, const std::string& menus,
                        const std::string& hint = "", const std::string& speech = "");
std::string MenusJson(const std::vector<MenuTop>& menus);
// Session::HintReadings: whether ふりがなを表示 is on, and the spans of LblImi's caption (UTF-16
// units) with their readings.
std::string HintJson(const std::optional<std::vector<RubySpan>>& readings);
// Speech (src/shell/Speech.h): the leaves' cell names when they changed (nullopt: unchanged),
// and the words to say now ("" for none).
std::string SpeechJson(const std::optional<LeafCells>& cells, std::u16string_view say);

// The boxes' contents (WebPlatform::RunBox).
std::string TextBoxJson(std::u16string_view text);  // ask, message
std::string FontBoxJson(const std::vector<std::u16string>& families, std::u16string_view name,
                        int style);
std::string AboutBoxJson(std::u16string_view title, int width, int height,
                         const std::string& controls);
// The notebook's page with the worksheet of its view (プリント prints it in the page).
std::string NotebookBoxJson(const NotebookState& state, const NotebookPage& page,
                            const Worksheet& sheet);
std::string NotebookUpdateJson(const NotebookState& state, const NotebookPage& page,
                               const Worksheet& sheet);
// 学習の記録: the figures and both charts (the page switches between them).
std::string SummaryBoxJson(const SummaryPage& page);

// 振り返り beside the board.
std::string ReviewJson(const ReviewPage& review, bool activate);

// A meaning as pieces, the readings of its hard words with them.
std::string MeaningJson(const IdiomEntry& entry);
// Where the meaning's end begins that the page keeps on one line (UnbreakableTail over its text
// and the words whose readings its pieces carry): units into the text of all its pieces.
std::size_t MeaningTail(const IdiomEntry& entry);

// ---- page to core ----

struct BoxEvent {
  enum class Kind { Close, Ok, Font, AboutLink, AboutPointer, View, Order, Search, Row };
  Kind kind = Kind::Close;
  std::u16string text;  // Font: the font's name; Search: the text; Row: the idiom
  int style = 0;        // Font
  bool overLink = false;  // AboutPointer
  NotebookFilter view = NotebookFilter::All;
  NotebookOrder order = NotebookOrder::Table;
  friend bool operator==(const BoxEvent&, const BoxEvent&) = default;
};

// The event as the page sent it, or nullopt for anything the declaration does not allow (a
// field missing, of another type or unknown, a name no enum has).
std::optional<BoxEvent> ParseBoxEvent(std::string_view json);
// The same event as the page would send it.
std::string BoxEventJson(const BoxEvent& event);

}  // namespace mojimori
