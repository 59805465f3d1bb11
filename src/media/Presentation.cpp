#include "model/Game.h"

namespace mojimori {

bool Game::LoadPicture(Image& image, const std::filesystem::path& file) {
  const std::string key = file.string();
  auto it = pictures_.find(key);
  if (it == pictures_.end()) {
    // Pictures are loaded once and kept; a missing one is reported once, not at every tick.
    it = pictures_.emplace(key, platform_.LoadPicture(file)).first;
    if (!it->second) {
      const std::u8string name = file.filename().u8string();
      platform_.ReportProblem(u"画像ファイルを読み込めません: " +
                              std::u16string(name.begin(), name.end()));
    }
  }
  image.Picture = key;
  if (!it->second) return false;
  if (image.AutoSize) {
    image.Width = it->second->Width;
    image.Height = it->second->Height;
  }
  return true;
}

void Game::ShowFukidashi(const std::u16string& message) {
  Image& bubble = form.ImgFukidashi;
  const Image& nyoro = form.ImgNyoro;
  const bool opensLeft = CurCol > 2;
  LoadPicture(bubble, MediaPath(opensLeft ? "FukidashiL.bmp" : "FukidashiR.bmp"));
  int top = nyoro.Top - bubble.Height;
  int textTop = 15;
  if (top < 0) {
    // Above a crawler on the top row the bubble would stick out of the game area and lose
    // its first line (the one saying which key to press). It hangs below the crawler
    // instead, in the mirrored picture whose tail points up; the text keeps the same
    // distance from the picture's bottom as it has from the top of the other.
    LoadPicture(bubble, MediaPath(opensLeft ? "FukidashiUpL.bmp" : "FukidashiUpR.bmp"));
    top = nyoro.Top + nyoro.Height;
    textTop = bubble.Height - 15 - form.LblMsg.Height;
  }
  bubble.Left = opensLeft ? nyoro.Left + 85 - bubble.Width : nyoro.Left + 85;
  bubble.Top = top;
  bubble.Visible = true;
  form.LblMsg.Caption = message;
  form.LblMsg.Left = bubble.Left + 65;
  form.LblMsg.Top = bubble.Top + textTop;
  form.LblMsg.Visible = true;
}

void Game::ShowBanner(const std::filesystem::path& file) {
  Image& banner = form.ImgBanner;
  LoadPicture(banner, file);
  banner.Left = (form.Width - banner.Width) / 2;
  banner.Top = CurRow >= 3 ? 70 : 250;
  banner.Visible = true;
}

void Game::PlaceNyoro() {
  const TMap& leaf = Map[CurRow][CurCol];
  form.ImgNyoro.Left = leaf.Left - 10;
  form.ImgNyoro.Top = leaf.Top + 5;
}

void Game::PlayWave(const std::string& name) { platform_.PlaySound(MediaPath(name)); }

void Game::SpriteStep() {
  AnimFrame = (AnimFrame + 1) % 5;
  LoadPicture(form.ImgNyoro, MediaPath("Nyoro" + std::to_string(Facing) + "_" +
                                       std::to_string(AnimFrame) + ".bmp"));
}

}  // namespace mojimori
