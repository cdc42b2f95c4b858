#pragma once
#include <stdexcept>
#include <string>

namespace calvetra {

// A file operation that could not be carried out. Handlers catch it and show
// their own fixed message; the text here is for tests and debugging only.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not in the form a conversion expects (a bad hexadecimal pair).
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}
