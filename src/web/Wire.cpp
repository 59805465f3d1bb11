/*
 * Turns the game's view data into JSON text for a browser page, and turns the page's event text
 * back into BoxEvent values. The writers build each message by joining strings: small helpers
 * quote text, name enum values and join lists, and larger messages nest the results of smaller
 * ones. In the other direction a strict single-pass reader fills a map of fields, from which
 * ParseBoxEvent accepts just the exact shape of a known event. The enum name tables serve both
 * directions, so a spelling is changed in one place. Calls keep no changing state between them and
 * may come in any order.
 */
#include "web/Wire.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <variant>

#include "model/Furigana.h"
#include "model/LineWrap.h"
#include "platform/Cp932.h"
#include "web/FormView.h"

namespace mojimori {
namespace {

// Searched from the front in both directions. N must equal the number of rows written: a larger N
// would leave zero-filled rows with an empty name, which ValueOf would accept for "".
template <typename Enum, std::size_t N>
using NameTable = std::array<std::pair<Enum, std::string_view>, N>;

constexpr NameTable<ItemKind, 5> kItemKinds = {{{ItemKind::Command, "command"},
                                                {ItemKind::Radio, "radio"},
                                                {ItemKind::Check, "check"},
                                                {ItemKind::Separator, "separator"},
                                                {ItemKind::Submenu, "submenu"}}};
// Read by ParseBoxEvent as well as written by StateJson and NotebookBoxJson, so a renamed view
// changes both directions at once. The same holds for kOrders.
constexpr NameTable<NotebookFilter, 5> kViews = {{{NotebookFilter::All, "all"},
                                                  {NotebookFilter::Met, "met"},
                                                  {NotebookFilter::Weak, "weak"},
                                                  {NotebookFilter::NotYet, "notYet"},
                                                  {NotebookFilter::Due, "due"}}};
constexpr NameTable<NotebookOrder, 4> kOrders = {{{NotebookOrder::Table, "table"},
                                                  {NotebookOrder::Reading, "reading"},
                                                  {NotebookOrder::LastMet, "lastMet"},
                                                  {NotebookOrder::NextReview, "nextReview"}}};
constexpr NameTable<Outcome, 4> kResults = {{{Outcome::Correct, "correct"},
                                             {Outcome::Wrong, "wrong"},
                                             {Outcome::Open, "open"},
                                             {Outcome::Earlier, "earlier"}}};
// The values of an event's "e" field. A new BoxEvent::Kind needs a row here and a case in the
// switches of both ParseBoxEvent and BoxEventJson; without the row its name is written empty and
// its event is refused.
constexpr NameTable<BoxEvent::Kind, 9> kEvents = {{{BoxEvent::Kind::Close, "close"},
                                                   {BoxEvent::Kind::Ok, "ok"},
                                                   {BoxEvent::Kind::Font, "font"},
                                                   {BoxEvent::Kind::AboutLink, "aboutLink"},
                                                   {BoxEvent::Kind::AboutPointer, "aboutPointer"},
                                                   {BoxEvent::Kind::View, "view"},
                                                   {BoxEvent::Kind::Order, "order"},
                                                   {BoxEvent::Kind::Search, "search"},
                                                   {BoxEvent::Kind::Row, "row"}}};

template <typename Enum, std::size_t N>
std::string_view NameOf(const NameTable<Enum, N>& table, Enum value) {
  for (const auto& [v, name] : table)
    if (v == value) return name;
  // A value with no row gives an empty view, which the writers would send as an empty name instead
  // of failing.
  return {};
}

// The match is exact and case-sensitive: "notYet" finds a view, "notyet" gives nullopt.
template <typename Enum, std::size_t N>
std::optional<Enum> ValueOf(const NameTable<Enum, N>& table, std::string_view name) {
  for (const auto& [v, n] : table)
    if (n == name) return v;
  return std::nullopt;
}

// The argument's character type picks the overload. The result already carries its quotes, so
// callers add none.
std::string Quoted(std::string_view ascii) { return JsonString(ascii); }
std::string Quoted(std::u16string_view text) { return JsonString(text); }
// Returns a plain pointer, so one side of each + around it must already be a std::string.
const char* Bool(bool b) { return b ? "true" : "false"; }

// The function passed in must return one finished JSON value, since its result goes in unquoted.
// An empty container gives "[]".
template <typename T, typename F>
std::string List(const T& items, F&& each) {
  std::string json = "[";
  for (const auto& item : items) {
    // A length above 1 means that something already follows the bracket. For 1 and 2 the text
    // grows "[", "[1", "[1,2", and then gets its "]". An item that came back empty would upset
    // this test.
    if (json.size() > 1) json += ",";
    json += each(item);
  }
  return json + "]";
}

// The focus is sent as one of two fixed words, chosen by FocusChosen, and not as a boolean.
std::string StateJson(const NotebookState& s) {
  return "{\"view\":" + Quoted(WireName(s.Filter)) + ",\"order\":" + Quoted(WireName(s.Order)) +
         ",\"search\":" + Quoted(s.Search) + ",\"chosen\":" + Quoted(s.Chosen) +
         ",\"focus\":" + (s.FocusChosen ? "\"row\"" : "\"search\"") + "}";
}

std::string PageJson(const NotebookPage& page) {
  const std::string rows = List(page.Rows, [](const NotebookRow& row) {
    const IdiomRecord& r = row.Record;
    // The counts go out as numbers, the dates and review texts as finished display text. "learned"
    // needs Met as well, so a word not yet met is sent as false whatever its Learned flag holds.
    return "{\"idiom\":" + Quoted(row.Entry.Jukugo) + ",\"yomi\":" + Quoted(row.Entry.Yomi) +
           ",\"imi\":" + MeaningJson(row.Entry) +
           ",\"imiTail\":" + std::to_string(MeaningTail(row.Entry)) +
           ",\"correct\":" + std::to_string(r.Correct) +
           ",\"wrong\":" + std::to_string(r.Wrong) +
           ",\"notReached\":" + std::to_string(r.NotReached) +
           ",\"lastMet\":" + Quoted(ShownDate(r.LastMet)) + ",\"weak\":" + Bool(IsWeak(r)) +
           ",\"next\":" + Quoted(NextReviewText(row.Memory)) +
           ",\"recall\":" + Quoted(RecallText(row.Memory)) +
           ",\"learned\":" + Bool(row.Memory.Met && row.Memory.Learned) + "}";
  });
  // The chosen row is sent as its number, while StateJson sends the chosen entry as text.
  return "{\"rows\":" + rows + ",\"summary\":" + Quoted(page.Summary) +
         ",\"nothingFound\":" + Bool(page.NothingFound) +
         ",\"chosen\":" + std::to_string(page.ChosenRow) + "}";
}

std::string Numbers(const std::vector<int>& values) {
  return List(values, [](int v) { return std::to_string(v); });
}

std::string WorksheetJson(const Worksheet& sheet) {
  // The idiom fields have the same names and meaning as in a row of PageJson, without the learning
  // record.
  const std::string items = List(sheet.Items, [](const IdiomEntry& e) {
    return "{\"idiom\":" + Quoted(e.Jukugo) + ",\"yomi\":" + Quoted(e.Yomi) +
           ",\"imi\":" + MeaningJson(e) + ",\"imiTail\":" + std::to_string(MeaningTail(e)) + "}";
  });
  return "{\"title\":" + Quoted(sheet.Title) + ",\"subtitle\":" + Quoted(sheet.Subtitle) +
         ",\"answerTitle\":" + Quoted(sheet.AnswerTitle) + ",\"nameLabel\":" + Quoted(sheet.NameLabel) +
         ",\"readingLabel\":" + Quoted(sheet.ReadingLabel) + ",\"items\":" + items + "}";
}

// ---- a small reader for the page's events: one flat object of strings, integers and
// booleans, which is all the declaration lets the page send ----

using Value = std::variant<std::string, std::int64_t, bool>;

// Holds a view and not a copy, so the text must outlive the reader; the map it returns owns its
// strings. The position only moves forward, so one Reader serves one call of Object.
class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  // Gives nullopt at the first thing that does not fit. Nested objects, arrays and null are
  // refused because Scalar knows none of them.
  std::optional<std::map<std::string, Value>> Object() {
    std::map<std::string, Value> fields;
    Space();
    if (!Take('{')) return std::nullopt;
    Space();
    // An empty object is well formed here; ParseBoxEvent turns it away later for want of "e". End
    // refuses text after the closing brace.
    if (Take('}')) return End() ? std::optional(fields) : std::nullopt;
    for (;;) {
      // After a comma the loop comes back here and needs another key, so a trailing comma as in
      // {"e":"ok",} is refused.
      Space();
      std::optional<std::string> key = String();
      Space();
      if (!key || !Take(':')) return std::nullopt;
      Space();
      std::optional<Value> value = Scalar();
      // emplace reports false for a key already present, so a repeated field fails the whole
      // object instead of one value quietly winning. ParseBoxEvent's field count relies on the
      // keys being unique.
      if (!value || !fields.emplace(std::move(*key), std::move(*value)).second) return std::nullopt;
      Space();
      if (Take('}')) return End() ? std::optional(fields) : std::nullopt;
      if (!Take(',')) return std::nullopt;
    }
  }

 private:
  bool End() {
    Space();
    return at_ == s_.size();
  }
  void Space() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r'))
      ++at_;
  }
  bool Take(char c) {
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Moves on only when the whole word matches, so a failed try leaves the position for the next
  // one. It does not look at what follows: "truex" passes here and fails in Object, which then
  // wants a comma or a brace.
  bool Word(std::string_view w) {
    if (s_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }
  std::optional<Value> Scalar() {
    // Must come before the first look at s_[at_], as indexing past the end of a view is undefined.
    if (at_ >= s_.size()) return std::nullopt;
    if (s_[at_] == '"') {
      std::optional<std::string> text = String();
      if (!text) return std::nullopt;
      return Value(std::move(*text));
    }
    if (Word("true")) return Value(true);
    if (Word("false")) return Value(false);
    // Integers only, of a size no field needs more than.
    const bool negative = Take('-');
    std::int64_t n = 0;
    std::size_t digits = 0;
    // Ten digits at most, so n stays at or below 9,999,999,999 and cannot overflow 64 bits. "42"
    // gives 4, then 4 * 10 + 2.
    while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9' && digits < 10) {
      n = n * 10 + (s_[at_++] - '0');
      ++digits;
    }
    // No digits covers a lone minus sign and any unknown word, such as null. A digit still waiting
    // here is the eleventh, so an overlong number is refused and not cut short; 1.5 and 1e3 fail
    // on the character after the 1.
    if (digits == 0 || (at_ < s_.size() && (s_[at_] == '.' || s_[at_] == 'e' || s_[at_] == 'E' ||
                                            (s_[at_] >= '0' && s_[at_] <= '9'))))
      return std::nullopt;
    return Value(negative ? -n : n);
  }
  // Exactly four hex digits, of either case. The length is checked once up front, so the loop can
  // read without checking. "3042" builds 0x3, 0x30, 0x304, 0x3042.
  std::optional<unsigned> Hex4() {
    if (at_ + 4 > s_.size()) return std::nullopt;
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = s_[at_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
      else return std::nullopt;
    }
    return v;
  }
  // A string as UTF-8; escapes decoded, a lone surrogate refused.
  std::optional<std::string> String() {
    if (!Take('"')) return std::nullopt;
    std::u16string units;
    std::string raw;  // the unescaped bytes since the last escape
    // Converts a whole run at once, since a single byte of a multi-byte character means nothing by
    // itself.
    auto flush = [&] {
      units += FromUtf8(raw);
      raw.clear();
    };
    while (at_ < s_.size()) {
      const char c = s_[at_++];
      if (c == '"') {
        // Checked before each flush, so FromUtf8 gets only valid bytes here. Each run between
        // escapes must be valid alone, so an escape cannot split a character's bytes.
        if (!IsValidUtf8(raw)) return std::nullopt;
        flush();
        for (std::size_t i = 0; i < units.size(); ++i) {
          const char16_t u = units[i];
          if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
              return std::nullopt;
            ++i;
          } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return std::nullopt;
          }
        }
        return ToUtf8(units);
      }
      // Control characters must come as escapes. The cast matters where char is signed: without it
      // the bytes of Japanese text, all 0x80 or above, would be negative and be refused here.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        raw += c;
        continue;
      }
      if (!IsValidUtf8(raw)) return std::nullopt;
      flush();
      if (at_ >= s_.size()) return std::nullopt;
      const char e = s_[at_++];
      switch (e) {
        case '"': units += u'"'; break;
        case '\\': units += u'\\'; break;
        case '/': units += u'/'; break;
        case 'b': units += u'\b'; break;
        case 'f': units += u'\f'; break;
        case 'n': units += u'\n'; break;
        case 'r': units += u'\r'; break;
        case 't': units += u'\t'; break;
        case 'u': {
          const std::optional<unsigned> v = Hex4();
          if (!v) return std::nullopt;
          units += static_cast<char16_t>(*v);
          break;
        }
        default: return std::nullopt;
      }
    }
    // The text ended before the closing quote.
    return std::nullopt;
  }

  std::string_view s_;
  // Never goes beyond s_.size(), as each step forward is checked first. Word needs this, because
  // substr throws for a start past the end.
  std::size_t at_ = 0;
};

}  // namespace

// The views returned here point at string literals in the tables, so they stay valid for the whole
// run.
std::string_view WireName(ItemKind kind) { return NameOf(kItemKinds, kind); }
std::string_view WireName(NotebookFilter view) { return NameOf(kViews, view); }
std::string_view WireName(NotebookOrder order) { return NameOf(kOrders, order); }
std::string_view WireName(Outcome result) { return NameOf(kResults, result); }

std::string PresentJson(const std::string& controls, const std::string& menus,
                        const std::string& hint, const std::string& speech) {
  // The arguments are finished JSON and go in unquoted. An empty string becomes null, which
  // differs from an empty list: MenusJson of no menus is "[]" and is sent as such.
  return "{\"controls\":" + (controls.empty() ? std::string("null") : controls) +
         ",\"menus\":" + (menus.empty() ? std::string("null") : menus) +
         ",\"hint\":" + (hint.empty() ? std::string("null") : hint) +
         ",\"speech\":" + (speech.empty() ? std::string("null") : speech) + "}";
}

// Without cells the field is null, while a present value with no names still gives an object with
// an empty list. "say" is a string in both cases, empty when there is nothing to say.
std::string SpeechJson(const std::optional<LeafCells>& cells, std::u16string_view say) {
  const std::string names =
      cells ? "{\"names\":" +
                  List(cells->Names, [](const std::u16string& n) { return Quoted(std::u16string_view(n)); }) +
                  ",\"nyoro\":" + std::to_string(cells->Nyoro) + "}"
            : std::string("null");
  return "{\"cells\":" + names + ",\"say\":" + Quoted(say) + "}";
}

namespace {

// Calls itself for the children, so the nesting of the JSON follows the menu tree. An entry
// without children gets "items":[], which ends the recursion. Every kind, separators too, carries
// the same fields.
std::string ItemsJson(const std::vector<MenuEntry>& items) {
  return List(items, [](const MenuEntry& e) {
    return "{\"name\":" + Quoted(std::string_view(e.Name)) + ",\"caption\":" + Quoted(e.Caption) +
           ",\"kind\":" + Quoted(WireName(e.Kind)) + ",\"checked\":" + Bool(e.Checked) +
           ",\"enabled\":" + Bool(e.Enabled) +
           ",\"shortcut\":" + Quoted(std::string_view(e.Shortcut)) +
           ",\"items\":" + ItemsJson(e.Children) + "}";
  });
}

}  // namespace

std::string MenusJson(const std::vector<MenuTop>& menus) {
  return List(menus, [](const MenuTop& top) {
    return "{\"name\":" + Quoted(std::string_view(top.Name)) + ",\"caption\":" + Quoted(top.Caption) +
           ",\"items\":" + ItemsJson(top.Items) + "}";
  });
}

std::string HintJson(const std::optional<std::vector<RubySpan>>& readings) {
  // Gives both arms of the conditional below the same const vector type, so that List reads the
  // readings in place without a copy. No value gives "on":false with an empty list; a present but
  // empty vector gives "on":true with an empty list.
  static const std::vector<RubySpan> none;
  return std::string("{\"on\":") + Bool(readings.has_value()) + ",\"readings\":" + List(readings ? *readings : none, [](const RubySpan& r) {
           return "{\"begin\":" + std::to_string(r.Begin) + ",\"length\":" + std::to_string(r.Length) +
                  ",\"ruby\":" + Quoted(std::u16string_view(r.Ruby)) + "}";
         }) + "}";
}

std::string TextBoxJson(std::u16string_view text) { return "{\"text\":" + Quoted(text) + "}"; }

// The style goes out as the plain number. On the way back ParseBoxEvent takes only 0 to 255.
std::string FontBoxJson(const std::vector<std::u16string>& families, std::u16string_view name,
                        int style) {
  return "{\"families\":" +
         List(families, [](const std::u16string& f) { return Quoted(std::u16string_view(f)); }) +
         ",\"name\":" + Quoted(name) + ",\"style\":" + std::to_string(style) + "}";
}

// The controls are finished JSON. When empty they are replaced by a full view with no controls,
// not by null as in PresentJson, so "view" is an object either way.
std::string AboutBoxJson(std::u16string_view title, int width, int height,
                         const std::string& controls) {
  return "{\"title\":" + Quoted(title) + ",\"w\":" + std::to_string(width) +
         ",\"h\":" + std::to_string(height) +
         ",\"view\":" + (controls.empty() ? std::string("{\"full\":true,\"c\":[]}") : controls) + "}";
}

// The opening message: the fixed texts and choices, then the same state, page and worksheet that
// NotebookUpdateJson sends alone. Keep those three fields alike in both.
std::string NotebookBoxJson(const NotebookState& state, const NotebookPage& page,
                            const Worksheet& sheet) {
  const std::string columns =
      List(kNotebookColumns, [](std::u16string_view c) { return Quoted(c); });
  const std::string texts = "{\"title\":" + Quoted(kNotebookTitle) +
                            ",\"searchHint\":" + Quoted(kNotebookSearchHint) +
                            ",\"orderLabel\":" + Quoted(kNotebookOrderLabel) +
                            ",\"nothingFound\":" + Quoted(kNothingFound) +
                            ",\"print\":" + Quoted(kNotebookPrint) +
                            ",\"columns\":" + columns + "}";
  // Each choice carries the wire name that a View event must bring back, and the list keeps the
  // order of kNotebookViews.
  const std::string views = List(kNotebookViews, [](const NotebookViewChoice& v) {
    return "{\"view\":" + Quoted(WireName(v.Filter)) + ",\"caption\":" + Quoted(v.Caption) +
           ",\"shortcut\":" + Quoted(v.Shortcut) + "}";
  });
  const std::string orders = List(kNotebookOrders, [](const NotebookOrderChoice& o) {
    return "{\"order\":" + Quoted(WireName(o.Order)) + ",\"caption\":" + Quoted(o.Caption) + "}";
  });
  return "{\"texts\":" + texts + ",\"views\":" + views + ",\"orders\":" + orders +
         ",\"state\":" + StateJson(state) + ",\"page\":" + PageJson(page) +
         ",\"worksheet\":" + WorksheetJson(sheet) + "}";
}

std::string NotebookUpdateJson(const NotebookState& state, const NotebookPage& page,
                               const Worksheet& sheet) {
  return "{\"state\":" + StateJson(state) + ",\"page\":" + PageJson(page) +
         ",\"worksheet\":" + WorksheetJson(sheet) + "}";
}

std::string SummaryBoxJson(const SummaryPage& page) {
  const std::string figures = List(page.Figures, [](const SummaryFigure& f) {
    return "{\"label\":" + Quoted(f.Label) + ",\"value\":" + Quoted(f.Value) + "}";
  });
  // The days learned and due go out as separate number lists beside the dates, not as one object
  // for each day.
  const std::string charts = List(page.Charts, [](const Chart& c) {
    const std::string dates = List(c.Dates, [](const std::u16string& d) { return Quoted(d); });
    const std::string labelled =
        List(c.Labelled, [](std::size_t i) { return std::to_string(i); });
    return "{\"days\":" + std::to_string(c.Days) + ",\"caption\":" + Quoted(c.Caption) +
           ",\"dates\":" + dates + ",\"learned\":" + Numbers(c.Learned) +
           ",\"due\":" + Numbers(c.Due) + ",\"top\":" + std::to_string(c.Top) +
           ",\"step\":" + std::to_string(c.Step) + ",\"labelled\":" + labelled + "}";
  });
  // The legend's words are written once for all the charts.
  return "{\"title\":" + Quoted(page.Title) + ",\"figures\":" + figures +
         ",\"learnedReason\":" + Quoted(page.LearnedReason) +
         ",\"chartTitle\":" + Quoted(page.ChartTitle) + ",\"legend\":{\"learned\":" +
         Quoted(kChartLearned) + ",\"due\":" + Quoted(kChartDue) + "},\"charts\":" + charts + "}";
}

std::string ReviewJson(const ReviewPage& review, bool activate) {
  const std::string rows = List(review.Rows, [](const ReviewRow& row) {
    // Only the position and length of each answer are sent, not the span's reading, and the start
    // is named "at" here where HintJson says "begin".
    const std::string answers = List(AnswerSpans(row), [](const RubySpan& span) {
      return "{\"at\":" + std::to_string(span.Begin) + ",\"length\":" + std::to_string(span.Length) +
             "}";
    });
    return "{\"mark\":" + Quoted(ResultMarkText(row)) +
           ",\"result\":" + Quoted(WireName(row.Result)) + ",\"idiom\":" + Quoted(row.Entry.Jukugo) +
           ",\"yomi\":" + Quoted(row.Entry.Yomi) + ",\"imi\":" + MeaningJson(row.Entry) +
           ",\"imiTail\":" + std::to_string(MeaningTail(row.Entry)) +
           ",\"text\":" + Quoted(ResultText(row)) + ",\"answers\":" + answers + "}";
  });
  return "{\"heading\":" + Quoted(review.Heading) + ",\"rows\":" + rows +
         ",\"chosen\":" + std::to_string(review.ChosenRow) + ",\"activate\":" + Bool(activate) +
         ",\"openHint\":{\"mouse\":" + Quoted(kReviewOpenHint.Mouse) +
         ",\"touch\":" + Quoted(kReviewOpenHint.Touch) + "}}";
}

namespace {

// The readings of a meaning's hard words as its pieces show them: in order, none overlapping,
// all within the text.
std::vector<RubySpan> MeaningSpans(const IdiomEntry& entry) {
  std::vector<RubySpan> spans;
  std::size_t at = 0;
  for (RubySpan& span : MeaningFurigana(entry.Jukugo, entry.Imi)) {
    // "at" is the end of the last span kept. In a text of 10 units, spans (begin, length) of
    // (0,2), (1,2), (4,3) and (9,2) leave the first and third: the second starts before 2, and the
    // fourth would end at 11. Of two that overlap, the earlier in the list stays.
    if (span.Begin < at || span.Begin + span.Length > entry.Imi.size()) continue;
    at = span.Begin + span.Length;
    spans.push_back(std::move(span));
  }
  return spans;
}

}  // namespace

// Cuts the text into plain pieces and pieces with a reading. Joined together, the "t" values give
// back the whole meaning, and the offset from MeaningTail counts on that. An empty meaning gives
// "[]".
std::string MeaningJson(const IdiomEntry& entry) {
  std::string json = "[";
  std::size_t at = 0;
  auto piece = [&json](std::u16string_view text, const std::u16string* ruby) {
    // Empty stretches arise when a span starts the text, ends it, or touches the one before, and
    // are left out.
    if (text.empty()) return;
    if (json.size() > 1) json += ",";
    json += "{\"t\":" + Quoted(text) + (ruby ? ",\"r\":" + Quoted(std::u16string_view(*ruby)) : "") + "}";
  };
  const std::u16string_view imi = entry.Imi;
  for (const RubySpan& span : MeaningSpans(entry)) {
    // The subtraction is unsigned and would wrap if a span began before "at"; MeaningSpans rules
    // that out. With 6 units and one span (2,2), the pieces are units 0-1, 2-3 with the reading,
    // and 4-5.
    piece(imi.substr(at, span.Begin - at), nullptr);
    piece(imi.substr(span.Begin, span.Length), &span.Ruby);
    at = span.Begin + span.Length;
  }
  piece(imi.substr(at), nullptr);
  return json + "]";
}

// Must use the same spans as MeaningJson, or the tail could be worked out for other pieces than
// those sent.
std::size_t MeaningTail(const IdiomEntry& entry) { return UnbreakableTail(entry.Imi, MeaningSpans(entry)); }

std::optional<BoxEvent> ParseBoxEvent(std::string_view json) {
  std::optional<std::map<std::string, Value>> fields = Reader(json).Object();
  if (!fields) return std::nullopt;
  // A missing field and one of another type both give nullptr, so one test covers them. The
  // pointer refers into "fields", which lives until the function returns.
  auto text = [&](const char* name) -> const std::string* {
    auto it = fields->find(name);
    return it == fields->end() ? nullptr : std::get_if<std::string>(&it->second);
  };
  auto integer = [&](const char* name) -> const std::int64_t* {
    auto it = fields->find(name);
    return it == fields->end() ? nullptr : std::get_if<std::int64_t>(&it->second);
  };
  const std::string* e = text("e");
  if (!e) return std::nullopt;
  const std::optional<BoxEvent::Kind> kind = ValueOf(kEvents, *e);
  if (!kind) return std::nullopt;
  // Members that the kind does not use keep their defaults, which matters because events are
  // compared member by member.
  BoxEvent event;
  event.kind = *kind;
  std::size_t expected = 1;  // "e" and the kind's own fields, nothing else
  switch (*kind) {
    case BoxEvent::Kind::Close:
    case BoxEvent::Kind::Ok:
    case BoxEvent::Kind::AboutLink:
      break;
    case BoxEvent::Kind::Font: {
      const std::string* name = text("name");
      const std::int64_t* style = integer("style");
      // The range is checked on the 64-bit value, before it is narrowed to int. An empty font name
      // is refused.
      if (!name || name->empty() || !style || *style < 0 || *style > 255) return std::nullopt;
      event.text = FromUtf8(*name);
      event.style = static_cast<int>(*style);
      expected = 3;
      break;
    }
    case BoxEvent::Kind::AboutPointer: {
      const std::string* over = text("over");
      if (!over || (*over != "link" && *over != "rest")) return std::nullopt;
      event.overLink = *over == "link";
      expected = 2;
      break;
    }
    case BoxEvent::Kind::View: {
      const std::string* view = text("view");
      const std::optional<NotebookFilter> v = view ? ValueOf(kViews, *view) : std::nullopt;
      if (!v) return std::nullopt;
      event.view = *v;
      expected = 2;
      break;
    }
    case BoxEvent::Kind::Order: {
      const std::string* order = text("order");
      const std::optional<NotebookOrder> o = order ? ValueOf(kOrders, *order) : std::nullopt;
      if (!o) return std::nullopt;
      event.order = *o;
      expected = 2;
      break;
    }
    case BoxEvent::Kind::Search:
    case BoxEvent::Kind::Row: {
      // Both kinds store their string in event.text but read it from different fields. Unlike a
      // font's name, it may be empty.
      const std::string* t = text(*kind == BoxEvent::Kind::Search ? "text" : "idiom");
      if (!t) return std::nullopt;
      event.text = FromUtf8(*t);
      expected = 2;
      break;
    }
  }
  // The fields needed have been found and keys cannot repeat, so an equal count proves there is no
  // unknown one. {"e":"ok","x":1} has 2 fields where 1 is expected and is refused.
  if (fields->size() != expected) return std::nullopt;
  return event;
}

// Writes just the fields of the event's kind, so parsing the result gives an equal event only if
// the other members hold their defaults. Nothing is checked here: a font event with an empty name
// or a style outside 0 to 255 is written, but ParseBoxEvent refuses it.
std::string BoxEventJson(const BoxEvent& event) {
  std::string json = "{\"e\":" + Quoted(NameOf(kEvents, event.kind));
  switch (event.kind) {
    case BoxEvent::Kind::Close:
    case BoxEvent::Kind::Ok:
    case BoxEvent::Kind::AboutLink:
      break;
    case BoxEvent::Kind::Font:
      json += ",\"name\":" + Quoted(std::u16string_view(event.text)) +
              ",\"style\":" + std::to_string(event.style);
      break;
    case BoxEvent::Kind::AboutPointer:
      // The std::string is needed because the conditional yields a pointer, and a literal and a
      // pointer cannot be added.
      json += std::string(",\"over\":") + (event.overLink ? "\"link\"" : "\"rest\"");
      break;
    case BoxEvent::Kind::View: json += ",\"view\":" + Quoted(WireName(event.view)); break;
    case BoxEvent::Kind::Order: json += ",\"order\":" + Quoted(WireName(event.order)); break;
    case BoxEvent::Kind::Search: json += ",\"text\":" + Quoted(std::u16string_view(event.text)); break;
    case BoxEvent::Kind::Row: json += ",\"idiom\":" + Quoted(std::u16string_view(event.text)); break;
  }
  return json + "}";
}

}  // namespace mojimori
