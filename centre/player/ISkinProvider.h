#pragma once

#include <memory>

namespace Quorvella::SkinSystem {
class PlayerSkinProperties;
}  // namespace Quorvella::SkinSystem

namespace QuorVella::Scripts::PlayerMovement {

// Puts a skin's mesh on the character and remembers the skin.
class ISkinProvider {
public:
    virtual ~ISkinProvider() = default;

    // The skin worn last, or none before the first.
    virtual const std::shared_ptr<Quorvella::SkinSystem::PlayerSkinProperties>& LastSkinPropertie() const = 0;
    virtual void SetNewSkin(std::shared_ptr<Quorvella::SkinSystem::PlayerSkinProperties> skin) = 0;
};

}  // namespace QuorVella::Scripts::PlayerMovement
