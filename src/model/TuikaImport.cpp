#include "model/TuikaImport.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "model/Game.h"
#include "model/TuikaFile.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

namespace mojimori {

bool ImportTuikaFile(Game& g, std::string_view bytes) {
  const std::u16string refused = u"この追加問題のファイルは使えません。" + std::u16string(1, kCR);
  // The loader would read only the first part of a larger file: the player would lose the
  // rest without knowing, so such a file is refused whole.
  if (bytes.size() > kMaxTuikaBytes) {
    g.platform().ShowMessage(refused + u"ファイルが大きすぎます（" +
                             ToU16(static_cast<int>(kMaxTuikaBytes >> 20)) + u"MBまで）。");
    return false;
  }
  TuikaDropped dropped;
  const std::size_t valid = ParseTuikaFile(std::string(bytes), &dropped).size();
  if (dropped.utf16) {
    g.platform().ShowMessage(refused + u"UTF-16 で保存されています。UTF-8 か Shift_JIS で保存し直してください。");
    return false;
  }
  // Entries as the loader counts them: three lines each after the 15 header lines.
  const std::size_t lines = SplitLines(bytes.substr(0, bytes.find('\0'))).size();
  const std::size_t written = lines > 15 ? (lines - 15) / 3 : 0;
  if (valid == 0) {
    g.platform().ShowMessage(
        refused + u"使える問題が1つもありませんでした。" + std::u16string(1, kCR) +
        u"はじめの15行は説明で、16行目から熟語・意味・読みを3行ずつ書きます。"
        u"熟語はちょうど4文字です。");
    return false;
  }
  const std::filesystem::path file = g.Paths().TextDir / kTuikaFileName;
  std::error_code ec;
  std::filesystem::create_directories(g.Paths().TextDir, ec);
  if (!WriteFileAtomically(file, bytes)) {
    g.platform().ShowMessage(u"追加問題のファイルを保存できませんでした。");
    return false;
  }
  std::u16string text = u"追加問題を" + ToU16(static_cast<int>(valid)) + u"問読み込みました。";
  if (written > kMaxTuikaEntries)
    text += kCR + std::u16string(u"はじめの") + ToU16(static_cast<int>(kMaxTuikaEntries)) +
            u"問までを使います。";
  else if (written > valid)
    text += kCR + ToU16(static_cast<int>(written - valid)) +
            u"問は書き方が正しくないため使いません。";
  text += kCR + std::u16string(u"次の起動から出題されます。");
  g.platform().ShowMessage(text);
  return true;
}

}  // namespace mojimori
