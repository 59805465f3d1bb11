// The sound player of the loadable module, done with QSoundEffect.
#include "app/sound/SoundPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <map>
#include <memory>
#include <optional>

namespace mojimori {
namespace {

class EffectPlayer final : public SoundPlayer {
 public:
  bool Available() override {
    if (!available_) available_ = !QMediaDevices::defaultAudioOutput().isNull();
    return *available_;
  }

  void Play(const QString& file) override {
    Stop();
    auto& effect = sounds_[file];
    if (!effect) {
      effect = std::make_unique<QSoundEffect>();
      effect->setSource(QUrl::fromLocalFile(file));  // loads in the background
    }
    effect->play();  // returns at once; plays as soon as it is loaded
    playing_ = effect.get();
  }

  void Stop() override {
    if (playing_) playing_->stop();
    playing_ = nullptr;
  }

 private:
  std::map<QString, std::unique_ptr<QSoundEffect>> sounds_;
  QSoundEffect* playing_ = nullptr;
  std::optional<bool> available_;
};

}  // namespace
}  // namespace mojimori

extern "C" Q_DECL_EXPORT mojimori::SoundPlayer* mojimori_create_sound_player() {
  return new mojimori::EffectPlayer();
}
