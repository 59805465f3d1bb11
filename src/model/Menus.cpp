// The menu bar's handlers, the board font setting and the about box. The Qt side only turns
// menu and mouse events into these calls and draws what they leave in form and about.
#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

#include "model/Game.h"
#include "model/FileNames.h"
#include "model/Messages.h"
#include "model/TuikaFile.h"
#include "platform/Cp932.h"
#include "persist/KeepAside.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

namespace mojimori {
namespace {

constexpr std::uint8_t kStyleMask = fsBold | fsItalic | fsUnderline | fsStrikeOut;

// Far more than any help text; a larger file is shown cut off rather than read whole.
constexpr std::size_t kHelpTextMaxBytes = 1 << 20;

// The address shown and opened by the about box unless Settei2.ini names another. The domain
// is a placeholder until the game has a real home page.
constexpr std::string_view kDefaultAboutUrl = "https://mojimori.example.jp/";

std::filesystem::path TuikaName() { return kTuikaFileName; }
std::filesystem::path SetteiPath(const AppPaths& paths) { return paths.DataDir / kSettingsFileName; }
std::filesystem::path FontStylePath(const AppPaths& paths) { return paths.DataDir / kFontStyleFileName; }

// The 15 header lines of the added-idiom file, as the copy shipped beside the program has them.
// Used to recreate the file when the player has deleted it; the loader skips exactly 15 lines.
const std::array<std::u16string_view, 15>& TuikaHeaderLines() {
  static constexpr std::array<std::u16string_view, 15> lines = {
      u"■ モジモリ　追加問題ファイル ■",
      u"このファイルに四字熟語を書き足すと、ゲームの問題に加わります。",
      u"はじめの15行（この説明の部分）はゲームには読まれません。問題は16行目から書いてください。",
      u"1つの問題は3行で書きます。1行目に熟語、2行目にその意味、3行目にその読みです。",
      u"　熟語：ちょうど4文字で書きます。行の前後の空白は文字に数えません。",
      u"　意味：1行（1000文字まで）で書きます。何も書かない行や空白だけの行だと、その問題は使われません。",
      u"　読み：ひらがなで、1行（1000文字まで）で書きます。何も書かない行や空白だけの行だと、その問題は使われません。",
      u"次の問題は、すぐ下の行から続けて書きます。問題と問題の間に空行を入れないでください。",
      u"例：16行目に「温故知新」、17行目に「昔のことを学び、新しい知識や考えを得ること」、",
      u"例：18行目に「おんこちしん」と書けば1問です。2問目は19行目から同じように3行で書きます。",
      u"最後の問題が3行そろっていないときは、その問題は読み込まれません。",
      u"この説明の行を消したり増やしたりすると、行がずれて正しく読み込めなくなります。",
      u"保存するときの文字コードは、UTF-8 でも Shift_JIS でもかまいません。",
      u"書き足した問題は次の起動から出題されます。読み込むのは最初の10000問（ファイルの先頭4MB）までです。",
      u"▼ このすぐ下の16行目から、問題を書いてください ▼",
  };
  return lines;
}

// The header as file bytes: UTF-8 with LF line ends like the shipped copy, which is what the
// editors of this desktop expect; the loader accepts UTF-8 as well as code page 932.
std::string TuikaHeaderBytes() {
  std::string bytes;
  for (std::u16string_view line : TuikaHeaderLines()) bytes += ToUtf8(line) + "\n";
  return bytes;
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  return a.lexically_normal() == b.lexically_normal();
}

bool HasWebScheme(std::string_view url) {
  auto startsWith = [&](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;  // a scheme alone names no page
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      const char c = url[i];
      const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      if (lower != scheme[i]) return false;
    }
    return true;
  };
  // Spaces and control characters have no place in an address; refusing them keeps a crafted
  // setting from smuggling a second argument to the opener.
  const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
  });
  return clean && (startsWith("http://") || startsWith("https://"));
}

// The full path as the player would type it into a file manager or an editor.
std::u16string FullPathText(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(file, ec);
  if (ec) full = file;
  return FromUtf8(full.lexically_normal().string());
}

}  // namespace

// ---- the three top-level menus ----

void Game::G1Click() {
  // The pause is taken as the menu opens, chosen item or not: a player must not be able to
  // study the board with the clock stopped.
  if (phase_ == Phase::Playing && TimeLimitOn) ChangePhase(Phase::Paused);
  // A running demonstration halts while the menu is open; its button goes on with it.
  if (IsDemoRunning(phase_)) ChangePhase(DemoOver(AttemptOutcome(phase_), false));
  DrawFacts();
}

// ---- time limit on / off ----

// Asks whether to switch the time limit; the clock stands still while the question is open.
// A No leaves the game where it was (a pause taken by opening the menu stays; Shift resumes
// it). A Yes ends the game: a new one is pending.
bool Game::SwitchTimeLimit(bool on) {
  askingMode_ = true;
  const bool yes = platform().AskYesNo(kRestartWarning + std::u16string(1, kCR) +
                                       (on ? u"制限時間を設定しますか？" : u"制限時間をなくしますか？"));
  askingMode_ = false;
  if (!yes) return false;
  // A demonstration left running would go on eating from the pending game's board.
  if (IsDemo(phase_)) EndDemo();
  TimeLimitMode = on;
  TimeLimitOn = on;
  form.LblTimeLimit.Visible = on;
  PendNewGame();
  return true;
}

void Game::PendNewGame() {
  Stage = 0;
  Life = 5;
  Score = 0;
  ChangePhase(Phase::Title);
}

void Game::T1Click() {
  if (!TimeLimitMode) SwitchTimeLimit(true);
}

void Game::T2Click() {
  if (TimeLimitMode) SwitchTimeLimit(false);
}

void Game::Exit1Click() { CloseRequested = true; }

// ---- the two text files ----

void Game::A1Click() {
  const std::filesystem::path file = Paths().TextDir / TuikaName();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    // Give the player something to edit: the shipped file when it lies elsewhere, otherwise
    // the header it starts with.
    std::optional<std::string> bytes;
    ReadProblem problem = ReadProblem::None;
    if (!SameFolder(Paths().TextDir, Paths().AppDir))
      bytes = ReadFileBytes(Paths().AppDir / TuikaName(), kMaxTuikaBytes, &problem);
    if (!bytes || problem == ReadProblem::TooLarge) bytes = TuikaHeaderBytes();
    std::filesystem::create_directories(Paths().TextDir, ec);
    if (!WriteFileAtomically(file, *bytes)) {
      platform().ShowMessage(u"追加問題のファイルを作成できなかったため、開くことができません。");
      return;
    }
  }
  OpenDocumentOrSay(file);
}

void Game::Help2Click() {
  const std::filesystem::path file = Paths().AppDir / kHelpFileName;
  if (platform().OpenDocument(file)) return;
  // Without an opener the player still gets the help to read, inside the game. The file
  // ships as UTF-8; a copy someone saved in Shift_JIS is read too.
  if (const std::optional<std::string> bytes = ReadFileBytes(file, kHelpTextMaxBytes)) {
    std::string_view text = *bytes;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    platform().ShowText(u"ヘルプ", IsValidUtf8(text) ? FromUtf8(text) : FromCp932(text));
    return;
  }
  platform().ShowMessage(u"「" + FullPathText(file) +
                         u"」を開けなかったので、このファイルをテキストエディターで直接開いてください。");
}

void Game::OpenDocumentOrSay(const std::filesystem::path& file) {
  // Without an opener the click would do nothing at all; naming the file lets the player
  // open it by hand.
  if (!platform().OpenDocument(file))
    platform().ShowMessage(u"「" + FullPathText(file) +
                           u"」を開けなかったので、このファイルをテキストエディターで直接開いてください。");
}

// ---- the board font ----

void Game::ApplyFont(const std::u16string& name, std::optional<std::uint8_t> style) {
  if (style) *style &= kStyleMask;
  boardFont_ = BoardFont{name, style};
  for (Label* target : form.FontTargets()) {
    target->LabelFont.Name = name;
    if (style) target->LabelFont.Style = *style;
  }
}

void Game::F1Click() {
  // The chooser opens on what the board shows now (a font restored at start-up included),
  // at the board characters' own size, which no choice changes.
  Font current = form.LblMoji[0].LabelFont;
  if (boardFont_) {
    current.Name = boardFont_->Name;
    if (boardFont_->Style) current.Style = *boardFont_->Style;
  }
  const std::optional<Font> chosen = platform().ChooseFont(current);
  // No font has a name that long; the settings file leaves room for none.
  if (!chosen || chosen->Name.size() > IniFile::kMaxFontNameUnits) return;
  const std::uint8_t style = chosen->Style & kStyleMask;
  ApplyFont(chosen->Name, style);

  // The name and the style are one setting kept in two files: both are replaced, or neither.
  // A new style on the old name (or the other way round) would restore a font the player
  // never chose.
  IniFile ini(SetteiPath(Paths()));
  ini.WriteString("Font", "Name", chosen->Name);
  const std::optional<std::string> iniBytes = ini.BytesToSave();
  const std::string styleByte(1, static_cast<char>(style));
  WriteResult result = WriteResult::Unchanged;
  if (iniBytes) {
    const FileWrite files[] = {{SetteiPath(Paths()), *iniBytes}, {FontStylePath(Paths()), styleByte}};
    result = WriteFilesTogether(files);
  }
  if (result != WriteResult::Written)
    platform().ShowMessage(u"書体の設定を保存できなかったため、次回の起動時には今の書体になりません。");
}

void Game::RestoreFont(const IniFile& ini) {
  // Something other than a file at the style's name (a folder, a pipe) would make every font
  // choice fail to be kept: it is told and moved aside.
  ReadProblem styleProblem = ReadProblem::None;
  ReadFileBytes(FontStylePath(Paths()), 1, &styleProblem);
  if (styleProblem == ReadProblem::NotAFile) {
    const std::filesystem::path file = FontStylePath(Paths());
    const std::u16string head = u"書体の設定ファイル " + FileNameText(file) + u" は普通のファイルではないため使えません。";
    if (const std::optional<std::filesystem::path> aside = KeepFileAside(file))
      platform().ReportProblem(head + std::u16string(1, kCR) + u"これは " + FileNameText(*aside) +
                               u" という名前で残しました。");
    else
      platform().ReportProblem(head + std::u16string(1, kCR) +
                               u"別の名前に変えることもできないため、書体の設定を保存できません。");
  }
  if (!ini.Exists() || !ini.HasKey("Font", "Name")) return;
  const std::u16string name = ini.ReadString("Font", "Name", u"");
  const std::vector<std::u16string> installed = platform().ScreenFonts();
  if (std::find(installed.begin(), installed.end(), name) == installed.end()) return;
  const std::optional<std::string> style = ReadFileBytes(FontStylePath(Paths()), 1);
  // Without its style file the name alone comes back; each label keeps its designed style.
  ApplyFont(name, style && !style->empty()
                      ? std::optional<std::uint8_t>(static_cast<std::uint8_t>((*style)[0]))
                      : std::nullopt);
}

// ---- the about box ----

std::string Game::AboutUrl() const {
  const IniFile ini(SetteiPath(Paths()));
  // An emptied value counts as no setting: the box should never show a blank address.
  if (const std::optional<std::u16string> url = ini.Find("About", "URL"); url && !url->empty())
    return ToUtf8(*url);
  return std::string(kDefaultAboutUrl);
}

void Game::About1Click() {
  PrepareAboutBox();
  platform().ShowAboutBox();
}

void Game::PrepareAboutBox() {
  // Read once as the box opens: a click opens this address, whatever the label shows.
  aboutAddress_ = AboutUrl();
  about.Label2.Caption = FromUtf8(aboutAddress_);
  LoadPicture(about.ImgHaikei, MediaPath("AboutHaikei.jpg"));
  LoadPicture(about.Image1, MediaPath("AboutTitle.bmp"));
  LoadPicture(about.ImgRogo, MediaPath("AboutRogo.jpg"));
}

void Game::AboutMouseMove(const Control* over) {
  if (over == &about.Label2)
    about.Label2MouseMove();
  else if (over == &about.ImgHaikei)
    about.ImgHaikeiMouseMove();
}

void Game::Label2Click() {
  // A box drawn without About1Click (a front end's own fallback) shows the same address.
  if (aboutAddress_.empty()) aboutAddress_ = AboutUrl();
  const std::string& url = aboutAddress_;
  // Only web pages: the address comes from an editable file, and the desktop opener would
  // happily run a local file or a script URL.
  if (!HasWebScheme(url)) return;
  if (!platform().OpenUrl(url))
    platform().ShowMessage(u"「" + FromUtf8(url) +
                           u"」をブラウザーで開けなかったので、このアドレスをブラウザーに入力してください。");
}

}  // namespace mojimori
