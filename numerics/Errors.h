#pragma once
#include <stdexcept>
#include <string>

namespace sodrava {

// Every error a run or a user action can raise; its text is what the user is shown.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The input/output error of text-file reading: carries the code the user knows it by (2 not
// found, 5 access denied, 100 read error, 106 invalid number) beside its text.
class IoError : public Error {
public:
    IoError(int code, const std::string& text) : Error(text), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

// Division by zero, an invalid operation or an overflow in the arithmetic of a trial or a plot.
class FloatError : public Error {
public:
    using Error::Error;
};

// Tests the floating-point status for division by zero, invalid operation and overflow, clears it,
// and throws the matching FloatError. Underflow and inexact results stay silent.
void RaiseFloatErrors();
void ClearFloatErrors();

}  // namespace sodrava
