#pragma once
// What other subsystems ask about the tutorial. Main thread.

namespace Boltwick::Tutorial {

class TutorialExtensions {
public:
    // True once the key-value store holds "IsTutorialDone" as true; false when it holds nothing.
    static bool IsTutorialDone();
};

}  // namespace Boltwick::Tutorial
