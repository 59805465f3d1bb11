// The answer row: the character under the crawler goes into the current slot as a tentative
// character, and the meaning of the round's idiom the row opens with is shown as a hint.
#include "model/Game.h"
#include "platform/Characters.h"

namespace mojimori {

// The hint: the meaning of slot j's idiom, which the judge later relies on through CurJukugo.
void Game::ShowHint(int j) {
  ImiText = IdiomMeaning(MondaiIndex[j]);
  CurJukugo = MondaiIndex[j];
  ImiShown = true;
}

void Game::UpdateKaito() {
  const std::u16string& moji = Map[CurRow][CurCol].Moji;

  if (KaitoPos == 0) {
    // A new answer begins: the last judged answer and its verdict leave the screen.
    for (int i = 0; i < 4; ++i) {
      Kaitoran[i].clear();
      KaitoFixed[i] = true;
    }
    form.LblSeikaiHantei.Visible = false;
    ImiText.clear();
    ImiShown = false;
    YomiShown = false;
    SeikaiShown = false;
    // Every match is taken in turn, so when several idioms open alike the last one wins.
    for (int j = 0; j < 6; ++j) {
      if (!moji.empty() && FirstCharacters(Mondai[j], 1) == moji) ShowHint(j);
    }
  }

  Kaitoran[KaitoPos] = moji;
  KaitoFixed[KaitoPos] = false;

  if (KaitoPos >= 1 && KaitoPos <= 3) {
    std::u16string row;
    for (int i = 0; i <= KaitoPos; ++i) row += Kaitoran[i];
    // An empty tentative slot leaves the row one character short, so it never matches and
    // the previous hint stays.
    const int length = KaitoPos + 1;
    if (CharacterCount(row) == length)
      for (int j = 0; j < 6; ++j)
        if (FirstCharacters(Mondai[j], length) == row) ShowHint(j);
  }
  DrawFacts();
}

}  // namespace mojimori
