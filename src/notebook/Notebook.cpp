#include "notebook/Notebook.h"

#include <charconv>
#include <ctime>
#include <set>
#include <system_error>

#include "persist/KeepAside.h"
#include "platform/Cp932.h"
#include "platform/SafeFile.h"

namespace mojimori {
namespace {

// The file, UTF-8 with LF line ends:
//   MojimoriJukugocho<TAB>1
//   J<TAB>idiom<TAB>dealt<TAB>answered<TAB>missed<TAB>YYYY-MM-DD or -<TAB>- or o or x
//   A<TAB>idiom<TAB>0 or 1          (the open attempt, in dealing order; at most six)
//   End<TAB>number of J lines
// Idioms are named by their text, so that an added idiom keeps its counts however the
// added-idiom file is reordered. A tab, a line break or a backslash in a text is escaped.
constexpr std::string_view kMagic = "MojimoriJukugocho";
constexpr int kVersion = 1;
constexpr int kMaxCount = 999'999'999;
constexpr std::size_t kMaxOpen = 6;

std::string Escape(std::u16string_view text) {
  std::string out;
  for (char c : ToUtf8(text)) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::optional<std::u16string> Unescape(std::string_view field) {
  std::string bytes;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      bytes += field[i];
      continue;
    }
    if (++i == field.size()) return std::nullopt;
    switch (field[i]) {
      case '\\': bytes += '\\'; break;
      case 't': bytes += '\t'; break;
      case 'n': bytes += '\n'; break;
      case 'r': bytes += '\r'; break;
      default: return std::nullopt;
    }
  }
  if (bytes.empty() || !IsValidUtf8(bytes)) return std::nullopt;
  return FromUtf8(bytes);
}

std::vector<std::string_view> Split(std::string_view line, char sep) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = line.find(sep, start);
    fields.push_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos
                                                                     : at - start));
    if (at == std::string_view::npos) return fields;
    start = at + 1;
  }
}

std::optional<int> Count(std::string_view field) {
  if (field.empty() || field.size() > 9) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (ec != std::errc() || end != field.data() + field.size() || value < 0) return std::nullopt;
  return value;
}

bool IsDate(std::string_view d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (d[i] < '0' || d[i] > '9') return false;
  const int month = (d[5] - '0') * 10 + (d[6] - '0');
  const int day = (d[8] - '0') * 10 + (d[9] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

char ResultMark(LastResult r) {
  switch (r) {
    case LastResult::Answered: return 'o';
    case LastResult::Missed: return 'x';
    case LastResult::None: break;
  }
  return '-';
}

std::optional<LastResult> ParseResult(std::string_view f) {
  if (f == "-") return LastResult::None;
  if (f == "o") return LastResult::Answered;
  if (f == "x") return LastResult::Missed;
  return std::nullopt;
}

}  // namespace

std::string LocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

Notebook::Notebook(std::filesystem::path file, std::function<std::string()> today,
                   std::function<void(const std::u16string&)> report)
    : file_(std::move(file)), today_(std::move(today)), report_(std::move(report)) {}

Notebook::LoadResult Notebook::Load() {
  records_.clear();
  open_.clear();
  keptAside_.reset();
  writable_ = true;
  dirty_ = false;
  std::error_code ec;
  const bool exists = std::filesystem::exists(file_, ec);
  if (!exists && !ec) return LoadResult::Missing;
  if (const std::optional<std::string> bytes = ReadFileBytes(file_)) {
    if (std::optional<Contents> contents = Parse(*bytes)) {
      records_ = std::move(contents->records);
      open_ = std::move(contents->open);
      return LoadResult::Loaded;
    }
  }
  // Damaged or unreadable: the player's old counts may still be rescued by hand, so the
  // file is moved out of the way rather than written over.
  if (const std::optional<std::filesystem::path> aside = FreeAsideName(file_)) {
    std::filesystem::rename(file_, *aside, ec);
    if (!ec) {
      keptAside_ = aside;
      if (report_)
        report_(u"熟語帳のファイルが壊れていたため、" + FileNameText(*aside) +
                u" という名前で残し、新しい熟語帳を始めます。");
      return LoadResult::KeptAside;
    }
  }
  writable_ = false;
  if (report_)
    report_(u"熟語帳のファイルが壊れていて別の名前で残すこともできないため、"
            u"今回の記録は保存しません。");
  return LoadResult::Unusable;
}

std::string Notebook::ToText() const {
  std::string text = std::string(kMagic) + "\t" + std::to_string(kVersion) + "\n";
  for (const auto& [idiom, r] : records_) {
    text += "J\t" + Escape(idiom) + "\t" + std::to_string(r.Dealt) + "\t" +
            std::to_string(r.Answered) + "\t" + std::to_string(r.Missed) + "\t" +
            (r.LastMet.empty() ? std::string("-") : r.LastMet) + "\t" + ResultMark(r.Last) +
            "\n";
  }
  for (const OpenIdiom& o : open_)
    text += "A\t" + Escape(o.Idiom) + "\t" + (o.Answered ? "1" : "0") + "\n";
  text += "End\t" + std::to_string(records_.size()) + "\n";
  return text;
}

std::optional<Notebook::Contents> Notebook::Parse(std::string_view text) {
  if (text.empty() || text.back() != '\n') return std::nullopt;  // cut short
  text.remove_suffix(1);
  const std::vector<std::string_view> lines = Split(text, '\n');
  if (lines.size() < 2) return std::nullopt;
  const std::vector<std::string_view> head = Split(lines.front(), '\t');
  if (head.size() != 2 || head[0] != kMagic || head[1] != std::to_string(kVersion))
    return std::nullopt;
  const std::vector<std::string_view> end = Split(lines.back(), '\t');
  if (end.size() != 2 || end[0] != "End") return std::nullopt;

  Contents c;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::vector<std::string_view> f = Split(lines[i], '\t');
    if (f.size() == 7 && f[0] == "J") {
      if (!c.open.empty()) return std::nullopt;  // the open attempt comes last
      const std::optional<std::u16string> idiom = Unescape(f[1]);
      const std::optional<int> dealt = Count(f[2]), answered = Count(f[3]), missed = Count(f[4]);
      const std::optional<LastResult> last = ParseResult(f[6]);
      if (!idiom || !dealt || !answered || !missed || !last) return std::nullopt;
      // Every answer and every miss was a deal first.
      if (*answered > *dealt || *missed > *dealt - *answered) return std::nullopt;
      if (f[5] != "-" && !IsDate(f[5])) return std::nullopt;
      IdiomRecord r{*dealt, *answered, *missed, f[5] == "-" ? "" : std::string(f[5]), *last};
      if (!c.records.emplace(*idiom, std::move(r)).second) return std::nullopt;
    } else if (f.size() == 3 && f[0] == "A") {
      const std::optional<std::u16string> idiom = Unescape(f[1]);
      if (!idiom || (f[2] != "0" && f[2] != "1") || c.open.size() == kMaxOpen)
        return std::nullopt;
      c.open.push_back({*idiom, f[2] == "1"});
    } else {
      return std::nullopt;
    }
  }
  if (end[1] != std::to_string(c.records.size())) return std::nullopt;
  return c;
}

bool Notebook::Save() {
  if (!writable_) return false;
  if (!dirty_) return true;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  if (!WriteFileAtomically(file_, ToText())) return false;
  dirty_ = false;
  return true;
}

void Notebook::SaveOrReport() {
  if (!Save() && report_) report_(std::u16string(kSaveFailed));
}

const IdiomRecord* Notebook::Find(const std::u16string& idiom) const {
  auto it = records_.find(idiom);
  return it == records_.end() ? nullptr : &it->second;
}

void Notebook::EndAttempt() {
  for (const OpenIdiom& o : open_) {
    if (o.Answered) continue;
    IdiomRecord& r = records_[o.Idiom];
    // Guarded so that a file edited by hand cannot make the counts disagree.
    if (r.Missed < r.Dealt - r.Answered) ++r.Missed;
    r.Last = LastResult::Missed;
  }
  open_.clear();
}

void Notebook::Take(const PlayEvent& event) {
  dirty_ = true;
  switch (event.Kind) {
    case PlayEventKind::Dealt: {
      EndAttempt();
      const std::string today = today_ ? today_() : std::string();
      for (const std::u16string& idiom : event.Idioms) {
        if (idiom.empty() || open_.size() == kMaxOpen) continue;
        IdiomRecord& r = records_[idiom];
        if (r.Dealt < kMaxCount) ++r.Dealt;
        r.LastMet = today;
        open_.push_back({idiom, false});
      }
      break;
    }
    case PlayEventKind::Answered: {
      if (event.Idioms.empty()) break;
      // Counted once per dealing: spelling an idiom a second time in one attempt scores in
      // the game but teaches the notebook nothing new.
      for (OpenIdiom& o : open_) {
        if (o.Answered || o.Idiom != event.Idioms.front()) continue;
        o.Answered = true;
        IdiomRecord& r = records_[o.Idiom];
        if (r.Answered < r.Dealt - r.Missed) ++r.Answered;
        r.Last = LastResult::Answered;
        break;
      }
      break;
    }
    case PlayEventKind::AttemptEnded:
      if (open_.empty()) break;  // already ended (a demonstration after a failure, say)
      EndAttempt();
      SaveOrReport();
      break;
    case PlayEventKind::Resumed: {
      // The saved game goes on with the attempt the notebook kept open. Any other attempt
      // cannot be told apart from what was answered before the save, so it is not counted.
      std::vector<std::u16string> kept;
      for (const OpenIdiom& o : open_) kept.push_back(o.Idiom);
      if (kept != event.Idioms) {
        if (!open_.empty()) {
          EndAttempt();
          SaveOrReport();
        }
      } else if (today_) {
        for (const OpenIdiom& o : open_) records_[o.Idiom].LastMet = today_();
      }
      break;
    }
  }
}

}  // namespace mojimori
