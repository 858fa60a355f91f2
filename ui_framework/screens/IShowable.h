#pragma once
// Things that can be shown and things that can be hidden.

namespace Halcyra {

class IShowable {
public:
    virtual ~IShowable() = default;
    virtual void Show() = 0;
};

class IHideable {
public:
    virtual ~IHideable() = default;
    virtual void Hide() = 0;
};

}  // namespace Halcyra
