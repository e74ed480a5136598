#pragma once
// A modal dialog run through the real Qt application with a user's actions. Header-only, like
// qt_app_environment.h, for the programs that link the Qt backend.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>

#include <functional>

#include "components/controls.h"

namespace testhelpers {

// Calls show, which runs a modal dialog and returns when it ends; act gets the dialog once it
// is shown. A dialog still open long after is closed, so a failing case cannot hang the run.
inline components::TModalResult RunModalWith(const std::function<components::TModalResult()>& show,
                                           const std::function<void(QDialog&)>& act) {
  QTimer::singleShot(0, [&act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no modal dialog is shown";
    act(*dialog);
  });
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [] {
    ADD_FAILURE() << "the dialog did not end";
    if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
  });
  safety.start(10000);
  return show();
}

}  // namespace testhelpers
