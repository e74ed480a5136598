#pragma once
// The real Qt application for a test program: made before its first test, on the offscreen
// platform unless the environment names another, and installed as the program's application.
// Header-only, because the shared helper library does not link Qt; the programs that include
// it link the Qt backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/application.h"
#include "backends/qt/qt_backend.h"

namespace testhelpers {

class QtAppEnvironment : public testing::Environment {
public:
  explicit QtAppEnvironment(std::string programName) : programName_(std::move(programName)) {}
  QtAppEnvironment(const QtAppEnvironment&) = delete;
  QtAppEnvironment& operator=(const QtAppEnvironment&) = delete;

  void SetUp() override {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);  // no display needed, unless one is chosen
    application_ = platform::qt::CreateApplication(argc_, argv_, {});
    platform::SetApplication(application_.get());
  }
  void TearDown() override {
    platform::SetApplication(nullptr);
    application_.reset();
  }

private:
  // The toolkit keeps argc and argv for the application's whole life.
  std::string programName_;
  int argc_ = 1;
  char* argv_[2] = {programName_.data(), nullptr};
  std::unique_ptr<platform::Application> application_;
};

}  // namespace testhelpers
