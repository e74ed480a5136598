/*
 * Writes one background record as the settings keys with index n.
 */
#include "settings_writer.h"


namespace saverpack {

void WriteBackground(TSettingsWriter& out, int n, const TBackgroundRecord& bg) {
  namespace keys = package::keys;
  out.Set(keys::BgFileName, n, bg.File);
  out.Set(keys::BgImgSpeed, n, bg.Speed);
  out.Set(keys::BgImgTrnTime, n, bg.DisplayTime);
  out.Set(keys::BgTranstype, n, bg.Transition);
  // The position, like BgHV below, is fixed and not taken from the record.
  out.Set(keys::BgPosX, n, 0);
  out.Set(keys::BgPosY, n, 0);
  out.Set(keys::BgBlockX, n, bg.BlockX);
  out.Set(keys::BgBlockY, n, bg.BlockY);
  out.Set(keys::BgColorR, n, bg.Red);
  out.Set(keys::BgColorG, n, bg.Green);
  out.Set(keys::BgColorB, n, bg.Blue);
  out.Set(keys::UseFullScreen, n, bg.FullScreen);
  out.Set(keys::BgTiled, n, bg.Tiled);
  // BgMoved has no field of its own and follows Tiled.
  out.Set(keys::BgMoved, n, bg.Tiled);
  out.Set(keys::BgHV, n, true);
  // Written only when set; otherwise the key is absent, not false.
  if (bg.Fit) out.Set(keys::BgFit, n, true);
}

}  // namespace saverpack
