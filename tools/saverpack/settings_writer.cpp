#include "settings_writer.h"

#include "package/keys.h"

namespace saverpack {

void WriteBackground(TSettingsWriter& out, int n, const TBackgroundRecord& bg) {
  using package::Key;
  out.Set(Key("BgFileName", n), bg.File);
  out.Set(Key("BgImgSpeed", n), bg.Speed);
  out.Set(Key("BgImgTrnTime", n), bg.DisplayTime);
  out.Set(Key("BgTranstype", n), bg.Transition);
  out.Set(Key("BgPosX", n), 0);
  out.Set(Key("BgPosY", n), 0);
  out.Set(Key("BgBlockX", n), bg.BlockX);
  out.Set(Key("BgBlockY", n), bg.BlockY);
  out.Set(Key("BgColorR", n), bg.Red);
  out.Set(Key("BgColorG", n), bg.Green);
  out.Set(Key("BgColorB", n), bg.Blue);
  out.Set(Key("UseFullScreen", n), bg.FullScreen);
  out.Set(Key("BgTiled", n), bg.Tiled);
  out.Set(Key("BgMoved", n), bg.Tiled);
  out.Set(Key("BgHV", n), true);
}

}  // namespace saverpack
