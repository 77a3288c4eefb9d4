#pragma once

// Something that stands and waits: the cash pick-up and the exchange act only while it does.
class IWaitable {
public:
    virtual ~IWaitable() = default;

    virtual bool IsWaiting() const = 0;
    virtual void set_IsWaiting(bool value) = 0;
};
