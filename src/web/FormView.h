#pragma once
// The core's controls as JSON for the page, which draws them. Only what changed since the
// last call is sent, so that a tick that moves nothing costs the page nothing.
#include <string>
#include <string_view>
#include <vector>

#include "model/Controls.h"

namespace mojimori {

// A JSON string literal (quotes included) of UTF-16 or UTF-8 text.
std::string JsonString(std::u16string_view text);
std::string JsonString(std::string_view utf8);

// One control: {"k":"lbl"|"img"|"btn"|"bar","n":name,"v":visible,"x","y","w","h", ...}
// (Control in web/wire/wire.schema.json, less its place "i", which Changes adds). Pictures
// are named by their file name only; the page knows where it keeps them.
std::string ControlJson(const Control& control);

class FormView {
 public:
  explicit FormView(const std::vector<Control*>& stack) : stack_(stack) {}

  // {"full":bool,"c":[{"i":index,...control},...]} for the controls that changed since the last
  // call, or "" when none did. Every control is sent on the first call, after Reset and
  // when the stack has grown.
  std::string Changes();
  void Reset() { last_.clear(); }

 private:
  const std::vector<Control*>& stack_;
  std::vector<std::string> last_;
};

}  // namespace mojimori
