/*
 * Gives failures a common base that carries the message, and derived types that add no data or
 * behaviour, so that a handler can tell them apart by type alone. A handler for the base catches
 * them all and must therefore stand after those for derived types.
 */
#pragma once

#include "platform/core/AnsiString.h"

#include <exception>
#include <utility>

// The root of every failure the program shows in its error box: a message and nothing else.
class Exception : public std::exception {
  public:
    explicit Exception(AnsiString message) : message_(std::move(message)) {}

    const AnsiString& Message() const { return message_; }
    // The pointer lives only as long as the exception object, and a message with an embedded zero
    // byte appears cut here.
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    AnsiString message_;
};

class EFOpenError : public Exception {
  public:
    using Exception::Exception;
};

class EFCreateError : public Exception {
  public:
    using Exception::Exception;
};

class EWriteError : public Exception {
  public:
    using Exception::Exception;
};

class EInvalidOperation : public Exception {
  public:
    using Exception::Exception;
};

class ERegistryException : public Exception {
  public:
    using Exception::Exception;
};

class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

class ERangeError : public Exception {
  public:
    using Exception::Exception;
};

class EClipboardException : public Exception {
  public:
    using Exception::Exception;
};
