#pragma once

#include "rewards/Stat.h"

// Something that applies the player's ability stats; it copies the whole record.
class IStatUser {
public:
    virtual ~IStatUser() = default;

    virtual const ::Stat& Stat() const = 0;
    virtual void          UpdateStat(const ::Stat& stat) = 0;
};
