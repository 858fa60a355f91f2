#pragma once
// Owning and unlocking, the two flags every catalogue thing carries, and the plain flags behind
// them that the catalogue classes share. The objects are shared, so a change is seen by every
// holder at once; nothing is announced.
namespace Boltwick::Data {

class IOwnable {
public:
    virtual ~IOwnable() = default;
    virtual bool IsOwned() const = 0;
    virtual void Own() = 0;
    virtual void UnOwn() = 0;
};

class IOpenable {
public:
    virtual ~IOpenable() = default;
    virtual bool IsOpen() const = 0;
    virtual bool IsOpenByDefault() const = 0;
    virtual void Unlock() = 0;
    virtual void Lock() = 0;
};

// IOwnable on one flag: Own and UnOwn set it, nothing else changes.
class Ownable : public virtual IOwnable {
public:
    bool IsOwned() const override { return _isOwned; }
    void SetIsOwned(bool value) { _isOwned = value; }
    void Own() override { _isOwned = true; }
    void UnOwn() override { _isOwned = false; }

protected:
    explicit Ownable(bool isOwned) : _isOwned(isOwned) {}

private:
    bool _isOwned;
};

// IOpenable on one flag: Unlock and Lock set it; the default stays as made.
class Openable : public virtual IOpenable {
public:
    bool IsOpen() const override { return _isOpen; }
    void SetIsOpen(bool value) { _isOpen = value; }
    bool IsOpenByDefault() const override { return _isOpenByDefault; }
    void Unlock() override { _isOpen = true; }
    void Lock() override { _isOpen = false; }

protected:
    Openable(bool isOpen, bool isOpenByDefault) : _isOpen(isOpen), _isOpenByDefault(isOpenByDefault) {}

private:
    bool _isOpen;
    bool _isOpenByDefault;
};

}  // namespace Boltwick::Data
