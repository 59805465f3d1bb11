#include "web/FormView.h"

#include <cstdio>
#include <filesystem>

#include "platform/Cp932.h"

namespace mojimori {
namespace {

std::string Colour(Color c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return JsonString(std::string_view(text));
}

std::string FontJson(const Font& f) {
  return "{\"n\":" + JsonString(f.Name) + ",\"h\":" + std::to_string(f.Height) +
         ",\"c\":" + Colour(f.FontColor) + ",\"s\":" + std::to_string(f.Style) + "}";
}

std::string Box(const Control& c) {
  return "\"n\":" + JsonString(std::string_view(c.Name)) + ",\"v\":" + (c.Visible ? "1" : "0") +
         ",\"x\":" + std::to_string(c.Left) + ",\"y\":" + std::to_string(c.Top) +
         ",\"w\":" + std::to_string(c.Width) + ",\"h\":" + std::to_string(c.Height);
}

const char* Bit(bool b) { return b ? "1" : "0"; }

}  // namespace

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

std::string JsonString(std::u16string_view text) { return JsonString(ToUtf8(text)); }

std::string ControlJson(const Control& control) {
  switch (control.Kind()) {
    case ControlKind::Label: {
      const auto& l = static_cast<const Label&>(control);
      return "{\"k\":\"lbl\"," + Box(l) + ",\"t\":" + JsonString(l.Caption) +
             ",\"f\":" + FontJson(l.LabelFont) + ",\"bg\":" + Colour(l.BackColor) +
             ",\"tr\":" + Bit(l.Transparent) + ",\"al\":" + std::to_string(static_cast<int>(l.Align)) +
             ",\"ww\":" + Bit(l.WordWrap) + ",\"as\":" + Bit(l.AutoSize) + "}";
    }
    case ControlKind::Image: {
      const auto& i = static_cast<const Image&>(control);
      std::string lines;
      for (const Line& line : i.Lines) {
        if (!lines.empty()) lines += ",";
        lines += "[" + std::to_string(line.x1) + "," + std::to_string(line.y1) + "," +
                 std::to_string(line.x2) + "," + std::to_string(line.y2) + "]";
      }
      const std::string picture =
          i.Picture.empty() ? std::string() : std::filesystem::path(i.Picture).filename().string();
      return "{\"k\":\"img\"," + Box(i) + ",\"p\":" + JsonString(std::string_view(picture)) +
             ",\"tr\":" + Bit(i.Transparent) + ",\"st\":" + Bit(i.Stretch) + ",\"ln\":[" + lines +
             "]}";
    }
    case ControlKind::Button: {
      const auto& b = static_cast<const Button&>(control);
      return "{\"k\":\"btn\"," + Box(b) + ",\"t\":" + JsonString(b.Caption) +
             ",\"f\":" + FontJson(b.ButtonFont) + ",\"en\":" + Bit(b.Enabled) + "}";
    }
    case ControlKind::ProgressBar: {
      const auto& p = static_cast<const ProgressBar&>(control);
      return "{\"k\":\"bar\"," + Box(p) + ",\"min\":" + std::to_string(p.Min) +
             ",\"max\":" + std::to_string(p.Max) + ",\"pos\":" + std::to_string(p.Position) + "}";
    }
  }
  return "{}";
}

std::string FormView::Changes() {
  const bool full = last_.size() != stack_.size();
  if (full) last_.assign(stack_.size(), std::string());
  std::string changes;
  for (std::size_t i = 0; i < stack_.size(); ++i) {
    std::string now = ControlJson(*stack_[i]);
    if (!full && now == last_[i]) continue;
    if (!changes.empty()) changes += ",";
    // {"k":...} becomes {"i":index,"k":...}: the control with its place in the stack.
    changes += "{\"i\":" + std::to_string(i) + "," + now.substr(1);
    last_[i] = std::move(now);
  }
  if (changes.empty()) return {};
  return std::string("{\"full\":") + (full ? "true" : "false") + ",\"c\":[" + changes + "]}";
}

}  // namespace mojimori
