#pragma once

#include "foundation/utils/IUITextUpdate.h"

namespace QuorVella::Scripts::Areas::Interfaces {

// Where an area shows its progress: a fill and a text.
class IUIUpdate : public IUITextUpdate {
public:
    virtual void UpdateSlider(float value, float maxValue) = 0;
};

}  // namespace QuorVella::Scripts::Areas::Interfaces
