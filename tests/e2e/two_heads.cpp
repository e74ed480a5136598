/*
 * Builds a two-monitor display from two nested servers and reads back what each monitor shows. The
 * constructor starts the outer server, then the inner one on it, and finally registers the second
 * head with RandR; ready_ records whether all of that worked. Captures take the inner server's
 * whole root window and cut one head out of it.
 */
#include "e2e/two_heads.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

namespace e2e {
namespace {

std::string HeadSize() {
  return std::to_string(TwoHeadServer::kHeadWidth) + "x" + std::to_string(TwoHeadServer::kHeadHeight);
}

// Each Xinerama head but the first, whose RandR output is there already, becomes a RandR
// monitor; the first output is the primary one.
bool AddMonitors(Display* x) {
  int heads = 0;
  XineramaScreenInfo* info = XineramaQueryScreens(x, &heads);
  if (!info) return false;
  const ::Window root = DefaultRootWindow(x);
  if (XRRScreenResources* resources = XRRGetScreenResources(x, root)) {
    if (resources->noutput > 0) XRRSetOutputPrimary(x, root, resources->outputs[0]);
    XRRFreeScreenResources(resources);
  }
  for (int i = 1; i < heads; ++i) {
    XRRMonitorInfo* monitor = XRRAllocateMonitor(x, 0);
    monitor->name = XInternAtom(x, ("HEAD-" + std::to_string(i)).c_str(), False);
    monitor->x = info[i].x_org;
    monitor->y = info[i].y_org;
    monitor->width = info[i].width;
    monitor->height = info[i].height;
    // Integer arithmetic in millimetres: 640 pixels give 640 * 254 / 960 = 169, and 480 give 127.
    monitor->mwidth = info[i].width * 254 / 960;  // 96 dots an inch
    monitor->mheight = info[i].height * 254 / 960;
    XRRSetMonitor(x, root, monitor);
    XRRFreeMonitors(monitor);
  }
  XFree(info);
  XSync(x, False);
  // Counts the active monitors again, since XRRSetMonitor returns no result: the first output and
  // the added head must make two.
  int monitors = 0;
  XRRMonitorInfo* all = XRRGetMonitors(x, root, True, &monitors);
  if (all) XRRFreeMonitors(all);
  return heads == 2 && monitors == 2;
}

}  // namespace

// outer_ is declared before inner_, so its name exists when inner_ needs it, and the inner server
// is destroyed first.
TwoHeadServer::TwoHeadServer()
    : outer_(std::to_string(2 * kHeadWidth) + "x" + std::to_string(kHeadHeight) + "x24"),
      inner_(kXephyr,
             {"+xinerama", "-screen", HeadSize(), "-screen", HeadSize(), "-nolisten", "tcp", "-noreset"},
             outer_.Name()) {
  ready_ = outer_.X() && inner_.X() && AddMonitors(inner_.X());
}

gfx::TBitmap TwoHeadServer::CaptureHead(int head) const {
  const gfx::TBitmap all = Capture(inner_.X(), DefaultRootWindow(inner_.X()));
  if (all.Width() < 2 * kHeadWidth) return {};
  gfx::TBitmap part(kHeadWidth, kHeadHeight);
  // Head 1 starts at column 640 of the full capture, so its pixel (0, 0) is read from (640, 0).
  for (int y = 0; y < kHeadHeight; ++y)
    for (int x = 0; x < kHeadWidth; ++x) part.SetPixel(x, y, all.GetPixel(head * kHeadWidth + x, y));
  return part;
}

}  // namespace e2e
