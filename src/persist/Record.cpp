// The start-up read of the saved record: the high score, and the image of the saved game
// that the title duty may offer to resume.
#include <algorithm>

#include "model/Game.h"
#include "persist/RecordCodec.h"
#include "platform/SafeFile.h"

namespace mojimori {

static_assert(kRecordSize == static_cast<int>(kRecordBytes));

void Game::ReadHighScore() {
  SaveRecord.fill(0);
  HighScore = 8100;
  // A short file fills only the beginning of the buffer; a long one gives its first 688 bytes.
  ReadProblem problem = ReadProblem::None;
  const auto bytes = ReadFileBytes(RecordFile(Paths().DataDir), kRecordBytes, &problem);
  if (problem == ReadProblem::NotAFile) SetAsideRecordOfTheWrongKind();
  if (bytes) {
    std::copy(bytes->begin(), bytes->end(), SaveRecord.begin());
    // Every record the game writes is whole; a shorter one was cut off (told at the title).
    recordCutShort_ = bytes->size() < kRecordBytes;
    // A negative best score, or one above any the game keeps, can only come from a damaged
    // file.
    const std::int32_t saved = GetRecordInt(SaveRecord, rec::kHighScore);
    if (saved >= 0 && saved <= kMaxScore) HighScore = saved;
  }
  form.LblHighScore.Caption = ToU16(HighScore) + u" ";
}

}  // namespace mojimori
