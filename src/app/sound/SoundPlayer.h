#pragma once
// The sound player, built as a module of its own so that Qt Multimedia and its audio chain are
// loaded only when the first sound plays, not at start-up. The game opens the module by name
// and asks its one C entry point for a player; only virtual calls cross the boundary.
#include <QString>

namespace mojimori {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Whether sounds can be heard at all (an audio output exists).
  virtual bool Available() = 0;
  // Cuts off the sound playing and starts the file; returns at once, the file loads in the
  // background. The file is known to exist.
  virtual void Play(const QString& file) = 0;
  // Cuts off the sound playing, if any.
  virtual void Stop() = 0;
};

}  // namespace mojimori

// The module's file name without prefix and suffix, and its entry point.
#define MOJIMORI_SOUND_MODULE "mojimori_sound"
#define MOJIMORI_SOUND_FACTORY "mojimori_create_sound_player"
extern "C" mojimori::SoundPlayer* mojimori_create_sound_player();
