#pragma once
// A settings text written line by line, with ";" comment lines, and the keys of one background
// picture written as one record.
#include <string>

#include "package/settings_keys.h"

namespace saverpack {

// Keys are written through their rows, with their numbers: Set(keys::BgImgSpeed, n, 20).
class TSettingsWriter {
public:
  void Comment(const std::string& text) { text_ += "; " + text + "\r\n"; }
  void Blank() { text_ += "\r\n"; }
  template <typename Value>
  void Set(const package::TSettingKey& key, const Value& value) {
    Line(package::NumberedKey(key), TextOf(value));
  }
  template <typename Value>
  void Set(const package::TSettingKey& key, int first, const Value& value) {
    Line(package::NumberedKey(key, first), TextOf(value));
  }
  template <typename Value>
  void Set(const package::TSettingKey& key, int first, int second, const Value& value) {
    Line(package::NumberedKey(key, first, second), TextOf(value));
  }
  const std::string& Text() const { return text_; }

private:
  static std::string TextOf(const std::string& value) { return value; }
  static std::string TextOf(const char* value) { return value; }
  static std::string TextOf(int value) { return std::to_string(value); }
  static std::string TextOf(bool value) { return value ? "true" : "false"; }
  void Line(const std::string& key, const std::string& value) { text_ += key + "=" + value + "\r\n"; }

  std::string text_;
};

struct TBackgroundRecord {
  std::string File;
  int Transition = 0;  // as stored: 0 to 38
  int Speed = 20, DisplayTime = 6000;
  bool Tiled = false, FullScreen = false;
  int BlockX = 40, BlockY = 30;
  int Red = 0, Green = 0, Blue = 0;
  bool Fit = false;
};

// Every key of background n.
void WriteBackground(TSettingsWriter& out, int n, const TBackgroundRecord& bg);

}  // namespace saverpack
