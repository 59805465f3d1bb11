// What the browser page is sent: the controls as JSON, and only those that changed.
#include <gtest/gtest.h>

#include <string>

#include "model/MainForm.h"
#include "web/FormView.h"

namespace mojimori {
namespace {

// Captions come from the player's own files too: every character must reach the page as it
// is, whatever JSON would otherwise make of it.
TEST(FormViewTest, TextReachesThePageUnchanged) {
  struct Case {
    std::u16string text;
    std::string json;
  };
  const Case cases[] = {
      {u"", "\"\""},
      {u"一石\r二鳥", "\"一石\\r二鳥\""},  // the game's line break
      {u"\"引用\"と\\", "\"\\\"引用\\\"と\\\\\""},
      {u"a\tb\nc\x01", "\"a\\tb\\nc\\u0001\""},
      {u"𠮟咤激励", "\"𠮟咤激励\""},  // outside the BMP: one UTF-8 sequence, not two halves
      {u"葛\U000E0100城", "\"葛\U000E0100城\""},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json);
}

TEST(FormViewTest, SendsEverythingFirstAndThenOnlyWhatChanged) {
  MainForm form;
  FormView view(form.Stack);
  const std::string first = view.Changes();
  EXPECT_EQ(first.rfind("{\"full\":true,", 0), 0u);
  EXPECT_NE(first.find("\"n\":\"ProgressBar1\""), std::string::npos);
  EXPECT_EQ(view.Changes(), "") << "nothing changed, nothing is sent";

  form.LblScore.Caption = u"300 ";
  form.BtnDemo.Enabled = true;
  const std::string changed = view.Changes();
  EXPECT_EQ(changed.rfind("{\"full\":false,", 0), 0u);
  EXPECT_NE(changed.find("\"t\":\"300 \""), std::string::npos);
  EXPECT_NE(changed.find("\"n\":\"BtnDemo\""), std::string::npos);
  EXPECT_EQ(changed.find("\"n\":\"LblStage\""), std::string::npos);
  EXPECT_EQ(view.Changes(), "");

  // Controls created at run time make the page take the whole form afresh.
  Image leaf;
  form.Create(leaf, "ImgLeaf0");
  EXPECT_EQ(view.Changes().rfind("{\"full\":true,", 0), 0u);
}

TEST(FormViewTest, PicturesAreNamedByTheirFileOnly) {
  Image image;
  image.Name = "ImgHaikei";
  image.Picture = "/mojimori/data/Haikei.bmp";
  image.Lines = {{1, 2, 3, 4}};
  const std::string json = ControlJson(image);
  EXPECT_NE(json.find("\"p\":\"Haikei.bmp\""), std::string::npos);
  EXPECT_NE(json.find("\"ln\":[[1,2,3,4]]"), std::string::npos);
}

}  // namespace
}  // namespace mojimori
