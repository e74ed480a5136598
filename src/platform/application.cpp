#include "platform/application.h"

#include <cctype>
#include <iostream>
#include <stdexcept>

namespace platform {
namespace {
Application* current = nullptr;
}

Application& App() {
  if (!current) throw std::logic_error("no application installed");
  return *current;
}

void SetApplication(Application* app) { current = app; }

std::string ApplicationTitle(const std::string& programPath) {
  std::string name = programPath.substr(programPath.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  for (std::size_t i = 1; i < name.size(); ++i)
    name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  return name;
}

void Application::SetTitleFromPath(const std::string& programPath) { title_ = ApplicationTitle(programPath); }

void Application::ShowException(const std::exception& e) {
  std::cerr << Title() << ": " << e.what() << ".\n";
}

int Application::DisplayColors() const { return -1; }

void RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    App().ShowException(e);
  }
}

}  // namespace platform
