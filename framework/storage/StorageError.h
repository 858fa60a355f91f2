#pragma once
// The errors the save file reports to its caller.
#include <stdexcept>
#include <string>
#include <utility>

namespace Framework::Data {

// The save file could not be read, written or deleted; what() names the file and the step.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The save file holds something that is not a save of the asked type. It has been moved aside
// (KeptAt(); empty when the move failed, and then no save replaces it until the move succeeds),
// so the caller may go on with a fresh record.
class DamagedSaveError : public StorageError {
public:
    DamagedSaveError(const std::string& message, std::string keptAt)
        : StorageError(message), keptAt_(std::move(keptAt)) {}
    const std::string& KeptAt() const { return keptAt_; }

private:
    std::string keptAt_;
};

}  // namespace Framework::Data
