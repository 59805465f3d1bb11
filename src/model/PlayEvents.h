#pragma once
// What happened in play, told to a feature that watches the game without taking part in it
// (the idiom notebook). The game only reports; nothing it does depends on who listens.
#include <functional>
#include <string>
#include <vector>

namespace mojimori {

enum class PlayEventKind {
  Dealt,         // a new attempt: Idioms are the six idioms dealt
  Answered,      // the player spelled Idioms[0] correctly
  AttemptEnded,  // the attempt was cleared, failed, given up or handed to the demonstration
  Resumed,       // a saved attempt in progress came back: Idioms are its six idioms
};

struct PlayEvent {
  PlayEventKind Kind;
  std::vector<std::u16string> Idioms;
};

using PlayHook = std::function<void(const PlayEvent&)>;

}  // namespace mojimori
