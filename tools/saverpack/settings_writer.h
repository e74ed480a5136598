#pragma once
// A settings text written line by line, with ";" comment lines, and the keys of one background
// picture written as one record.
#include <string>

namespace saverpack {

class TSettingsWriter {
public:
  void Comment(const std::string& text) { text_ += "; " + text + "\r\n"; }
  void Blank() { text_ += "\r\n"; }
  void Set(const std::string& key, const std::string& value) { text_ += key + "=" + value + "\r\n"; }
  void Set(const std::string& key, const char* value) { Set(key, std::string(value)); }
  void Set(const std::string& key, int value) { Set(key, std::to_string(value)); }
  void Set(const std::string& key, bool value) { Set(key, value ? "true" : "false"); }
  const std::string& Text() const { return text_; }

private:
  std::string text_;
};

struct TBackgroundRecord {
  std::string File;
  int Transition = 0;  // as stored: 0 to 38
  int Speed = 20, DisplayTime = 6000;
  bool Tiled = false, FullScreen = false;
  int BlockX = 40, BlockY = 30;
  int Red = 0, Green = 0, Blue = 0;
};

// Every key of background n.
void WriteBackground(TSettingsWriter& out, int n, const TBackgroundRecord& bg);

}  // namespace saverpack
