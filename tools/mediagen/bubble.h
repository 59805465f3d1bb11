// Speech bubbles shown beside the crawler.
//
// Where the crawler is, relative to the bubble picture (sprite at S, T):
//  - FukidashiR: picture left = S + 85, picture bottom = T. The crawler
//    (S .. S+35) is 50..85 px left of the picture and just below it, so the
//    tail leaves the body's lower-left corner and sweeps left and down to the
//    picture's bottom-left corner.
//  - FukidashiL: picture right = S + 85, bottom = T. The crawler lies below
//    the picture between x = W-85 and W-50, so the tail points straight down
//    at x = W-67, over the crawler's middle.
// The text label (180 x 117 at +65, +15) must sit inside the body.
//
// On the top row there is no room above the crawler, so the game shows the
// bubble below it instead: FukidashiUpR and FukidashiUpL are the two pictures
// mirrored top to bottom (picture top = T + sprite height, same lefts), their
// tails pointing up at the crawler, the text label at +65, +32.
#pragma once

#include <QImage>
#include <QRect>

namespace mediagen {

inline constexpr int kBubbleWidth = 270;
inline constexpr int kBubbleHeight = 164;
inline const QRect kBubbleTextRect(65, 15, 180, 117);
inline const QRect kBubbleUpTextRect(65, kBubbleHeight - 15 - 117, 180, 117);

enum class BubbleSide { Right, Left };
enum class BubbleTail { Down, Up };

QImage drawBubble(BubbleSide side, int scale, BubbleTail tail = BubbleTail::Down);

}  // namespace mediagen
