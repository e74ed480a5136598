#pragma once
// The program's one exception family. Every failure a user can meet is one of these; the
// standard handler shows its message followed by ".".
#include <exception>
#include <string>
#include <string_view>

namespace base {

class Exception : public std::exception {
public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }

private:
  std::string message_;
};

#define SAVER_EXCEPTION(Name, Base)   \
  class Name : public Base {          \
  public:                             \
    using Base::Base;                 \
  };

SAVER_EXCEPTION(EConvertError, Exception)
SAVER_EXCEPTION(EStreamError, Exception)
SAVER_EXCEPTION(EReadError, EStreamError)
SAVER_EXCEPTION(EWriteError, EStreamError)
SAVER_EXCEPTION(EFOpenError, EStreamError)
SAVER_EXCEPTION(EFCreateError, EStreamError)
SAVER_EXCEPTION(ERegistryException, Exception)
SAVER_EXCEPTION(EMCIDeviceError, Exception)
SAVER_EXCEPTION(EJPEGException, Exception)
SAVER_EXCEPTION(EOutOfResources, Exception)
// Faults of the program itself rather than of its input: an index past the end of a table, a
// call the object is not ready for.
SAVER_EXCEPTION(ERangeError, Exception)
SAVER_EXCEPTION(EInvalidOperation, Exception)

#undef SAVER_EXCEPTION

// The message texts, character for character; "%s" marks where the argument goes.
namespace msg {
inline constexpr std::string_view InvalidInteger = "'%s' is not a valid integer value";
inline constexpr std::string_view StreamRead = "Stream read error";
inline constexpr std::string_view StreamWrite = "Stream write error";
inline constexpr std::string_view FOpen = "Cannot open file %s";
inline constexpr std::string_view FCreate = "Cannot create file %s";
inline constexpr std::string_view RegGetData = "Failed to get data for '%s'";
inline constexpr std::string_view RegInvalidType = "Invalid data type for '%s'";
inline constexpr std::string_view RegSetData = "Failed to set data for '%s'";
inline constexpr std::string_view JpegWarnings = "There are warnings";
}  // namespace msg

// Replaces the first "%s" of a message text with the argument.
std::string Format(std::string_view text, std::string_view arg);

}  // namespace base
