#pragma once
// The texts the game shows in more than one place, kept here so that they stay alike.
#include <string>

namespace mojimori {

// The bubble and the title: the next Shift starts a round.
inline const std::u16string kShiftPrompt = u"Shiftキーを押してください。";
// After a failed attempt with retries left.
inline const std::u16string kResumeMessage = u"Shiftキーを押すとゲームを再開します。";
// After a failed attempt with the retries used up.
inline const std::u16string kRestartMessage = u"Shiftキーを押すと最初からゲームを始めます。";
// The same restart after the last life was lost, and after the game was cleared.
inline const std::u16string kRestartAfterLifeMessage = u"Shiftキーを押すと最初からゲームが始まります。";
// After a demonstration, and under the pause notice.
inline const std::u16string kGoOnMessage = u"Shiftキーを押すと再開します。";
// The demonstration button: start or resume, and pause.
inline const std::u16string kDemoCaption = u"正解例";
inline const std::u16string kStopCaption = u"停止";
// The first line of both questions about switching the time limit.
inline const std::u16string kRestartWarning = u"最初からのスタートになりますが、";

// After a save on closing failed: いいえ keeps the window open to try again.
inline const std::u16string kCloseWithoutSaving =
    u"保存せずに終了しますか？\r「いいえ」でゲームに戻ります。空き容量を確保してから、もう一度閉じると保存できます。";

// Closing during a game, and writing out the save data during one, ask the same.
inline const std::u16string kSaveQuestion =
    u"ゲームを保存しますか？" + std::u16string(1, u'\r') + u"以前のデータは破棄されます。";

}  // namespace mojimori
