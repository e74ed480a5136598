#pragma once

namespace framework {

// What a form is for; the run-mode dispatcher shows the form whose Purpose matches the mode.
enum class TScrMode {
  smSaver,
  smSFull,
  smSPreview,
  smSPConfig,
  smSPMain,
  smConfig,
  smCRegular,
  smCActive,
  smAbout,
  smSettings,
  smPasswordChange,
  smPasswordVerify,
  smNone,
};

}  // namespace framework
