#include <QString>
#include <QtGlobal>

#include "backends/qt/qt_backend.h"

namespace platform::qt {
namespace {

QtMessageHandler shown = nullptr;

// The toolkit's notes about its environment (a missing XDG_RUNTIME_DIR, say) are no message of
// the program; its critical and fatal ones still go out, but for the runtime folder's, which
// come as errors and which the program's own files do without (they fall back to another).
void DropNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QLatin1String("QStandardPaths: "))) return;
  if (type == QtCriticalMsg || type == QtFatalMsg) shown(type, context, text);
}

}  // namespace

void QuietToolkitMessages() {
  shown = qInstallMessageHandler(nullptr);
  qInstallMessageHandler(DropNotes);
}

}  // namespace platform::qt
