#pragma once
// What happened in play, told to a feature that watches the game without taking part in it
// (the idiom notebook). The game only reports; nothing it does depends on who listens.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mojimori {

enum class PlayEventKind {
  Dealt,            // a new attempt: Idioms are the six idioms dealt
  Answered,         // the player spelled Idioms[0] correctly
  AnsweredWrongly,  // Idioms[0] is the wrong answer spelled; Idioms[1] the idiom whose hint was
                    // on show (the one the answer was meant for), empty when none was
  AttemptEnded,     // the attempt ended; Ending says how
  Resumed,          // a saved attempt in progress came back: Idioms are its six idioms,
                    // CharactersLeft how many characters of each are still on the board
};

// How an attempt ended.
enum class AttemptEnding {
  None,          // not told (an attempt left open when the next one was dealt)
  Cleared,       // the stage was cleared
  Failed,        // too many wrong answers
  LivesLost,     // the last life was lost
  TimedOut,      // the clock of timed play ran out
  GivenUp,       // リセット
  Demonstrated,  // handed to 正解例
};

struct PlayEvent {
  PlayEvent(PlayEventKind kind, std::vector<std::u16string> idioms = {},
            AttemptEnding ending = AttemptEnding::None, std::vector<int> charactersLeft = {})
      : Kind(kind), Idioms(std::move(idioms)), Ending(ending),
        CharactersLeft(std::move(charactersLeft)) {}
  PlayEventKind Kind;
  std::vector<std::u16string> Idioms;
  AttemptEnding Ending;
  std::vector<int> CharactersLeft;
};

using PlayHook = std::function<void(const PlayEvent&)>;

}  // namespace mojimori
