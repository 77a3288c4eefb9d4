#include "ui_template/utils/ScrollSnapRect.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "ui_template/ui/BaseScreen.h"
#include "ui_template/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>

#include <fmt/format.h>

namespace Lirra::Utils {

ENGINE_REGISTER_COMPONENT(ScrollSnapRect);

void ScrollSnapRect::Reflect(Engine::Fields& fields) {
    fields.Field("fastSwipeThresholdTime", fastSwipeThresholdTime);
    fields.Field("fastSwipeThresholdDistance", fastSwipeThresholdDistance);
    fields.Field("decelerationRate", decelerationRate);
}

void ScrollSnapRect::Awake() {
    Resolve();
}

void ScrollSnapRect::Resolve() const {
    if (_scrollRectComponent.Get() == nullptr) {
        _scrollRectComponent.Reset(GetComponent<Engine::ScrollRect>());
    }
    if (_scrollRectRect.Get() == nullptr) {
        _scrollRectRect.Reset(GetComponent<Engine::RectTransform>());
    }
    if (_container.Get() == nullptr) {
        if (const Engine::ScrollRect* const view = _scrollRectComponent.Get()) {
            _container.Reset(view->content());
        }
    }
}

Engine::RectTransform* ScrollSnapRect::Container() const {
    Resolve();
    Engine::RectTransform* const container = _container.Get();
    if (container == nullptr) {
        throw Engine::InvalidOperationException(fmt::format(
            "The ScrollSnapRect on {0} needs a ScrollRect on its object whose content holds the pages.",
            gameObject()->name()));
    }
    return container;
}

bool ScrollSnapRect::EnableSwipeControl() const {
    Resolve();
    const Engine::ScrollRect* const view = _scrollRectComponent.Get();
    return view != nullptr && view->horizontal();
}

void ScrollSnapRect::set_EnableSwipeControl(bool enabled) {
    Resolve();
    if (Engine::ScrollRect* const view = _scrollRectComponent.Get()) {
        view->set_horizontal(enabled);
    }
}

void ScrollSnapRect::Initialize(int32_t StartingPage) {
    Engine::RectTransform* const container = Container();
    Engine::Transform* const     pages = container->transform();
    _panelCount = pages->childCount();
    // Each page fills the canvas.
    if (auto* const scaler = GetComponentInParent<Engine::CanvasScaler>()) {
        if (auto* const canvasRect = scaler->GetComponent<Engine::RectTransform>()) {
            const Engine::Rect size = canvasRect->rect();
            for (int32_t i = 0; i < _panelCount; ++i) {
                if (auto* const page =
                        pages->GetChild(i)->gameObject()->GetComponent<Engine::RectTransform>()) {
                    page->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, size.width);
                    page->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, size.height);
                }
            }
        }
    }
    _lerp = false;
    SetPanelPositions();
    SetPanel(StartingPage);

    // Each page's call shows that page's own screen, by its run-time class and its name, so two
    // pages of one class each show their own.
    _showScreenDelegate.clear();
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<UI::UISystem>      system =
        coordinator != nullptr ? coordinator->GetSystem<UI::UISystem>() : nullptr;
    if (system == nullptr) {
        Engine::Debug::LogError(
            fmt::format("The ScrollSnapRect on {0} found no UISystem through the kit's lookup: "
                        "register the scene's UISystem first; swipes change no page.",
                        gameObject()->name()));
    }
    const Engine::Ref<UI::UISystem> systemRef(system.get());
    for (int32_t i = 0; i < _panelCount; ++i) {
        Engine::GameObject* const   page = pages->GetChild(i)->gameObject();
        const UI::BaseScreen* const screen = page->GetComponent<UI::BaseScreen>();
        if (screen == nullptr) {
            throw Engine::InvalidOperationException(fmt::format(
                "The page {0} of the swipe view {1} has no screen: every child of the content must "
                "carry one.",
                page->name(), gameObject()->name()));
        }
        // type_info objects live as long as the program.
        const std::type_info* const type = &typeid(*screen);
        const std::string           name = screen->Name();
        _showScreenDelegate.emplace_back(
            [systemRef, type, name](UI::IViewData* data) -> Engine::Task<UI::IScreen*> {
                UI::UISystem* const target = systemRef.Get();
                if (target == nullptr) {
                    return Engine::Task<UI::IScreen*>::FromResult(nullptr);
                }
                return target->ShowScreenOfType(*type, name, data);
            });
    }
}

void ScrollSnapRect::SetPanelPositions() {
    Engine::RectTransform* const container = Container();
    Resolve();
    Engine::RectTransform* const view = _scrollRectRect.Get();
    // Whole layout units throughout, each division truncating towards zero.
    const int32_t width = view != nullptr ? static_cast<int32_t>(view->rect().width) : 0;
    _fastSwipeThresholdMaxLimit = width;
    const int32_t count = _panelCount;
    container->set_sizeDelta(glm::vec2(static_cast<float>(count * width), 0.0f));
    container->set_anchoredPosition(glm::vec2(static_cast<float>(count * width / 2), 0.0f));
    _panelPositions.clear();
    Engine::Transform* const pages = container->transform();
    for (int32_t i = 0; i < count && i < pages->childCount(); ++i) {
        const int32_t x = width / 2 - count * width / 2 + i * width;
        if (auto* const page = pages->GetChild(i)->gameObject()->GetComponent<Engine::RectTransform>()) {
            page->set_anchoredPosition(glm::vec2(static_cast<float>(x), 0.0f));
        }
        _panelPositions.emplace_back(static_cast<float>(-x), 0.0f);
    }
}

void ScrollSnapRect::SetPanel(int32_t panelIndex) {
    if (_panelPositions.empty()) {
        return;
    }
    panelIndex = std::clamp(panelIndex, 0, static_cast<int32_t>(_panelPositions.size()) - 1);
    Container()->set_anchoredPosition(_panelPositions[static_cast<size_t>(panelIndex)]);
    _currentPanel = panelIndex;
}

void ScrollSnapRect::LerpToPanel(int32_t panelIndex) {
    if (_panelPositions.empty()) {
        return;
    }
    panelIndex = std::clamp(panelIndex, 0, static_cast<int32_t>(_panelPositions.size()) - 1);
    _lerpTo = _panelPositions[static_cast<size_t>(panelIndex)];
    _lerp = true;
    _currentPanel = panelIndex;
}

void ScrollSnapRect::Update() {
    if (!_lerp) {
        return;
    }
    Engine::RectTransform* const container = _container.Get();
    if (container == nullptr) {
        _lerp = false;
        return;
    }
    const float     t = std::clamp(decelerationRate * Engine::Time::deltaTime(), 0.0f, 1.0f);
    const glm::vec2 position = container->anchoredPosition();
    const glm::vec2 moved = position + t * (_lerpTo - position);
    container->set_anchoredPosition(moved);
    const glm::vec2 rest = _lerpTo - moved;
    if (rest.x * rest.x + rest.y * rest.y < 0.25f) {
        container->set_anchoredPosition(_lerpTo);
        _lerp = false;
        if (Engine::ScrollRect* const view = _scrollRectComponent.Get()) {
            view->set_velocity(glm::vec2(0, 0));
        }
    }
}

void ScrollSnapRect::Request(int32_t panelIndex) {
    if (panelIndex < 0 || static_cast<size_t>(panelIndex) >= _showScreenDelegate.size()) {
        return;
    }
    // A page request is started and not awaited; the navigator glides when it shows the screen.
    _showScreenDelegate[static_cast<size_t>(panelIndex)](nullptr).Forget();
}

void ScrollSnapRect::NextPanel() {
    if (_currentPanel + 1 < _panelCount) {
        Request(_currentPanel + 1);
    }
}

void ScrollSnapRect::PreviousPanel() {
    if (_currentPanel - 1 >= 0) {
        Request(_currentPanel - 1);
    }
}

void ScrollSnapRect::GoToNearestPanel() {
    Request(GetNearestPanel());
}

int32_t ScrollSnapRect::GetNearestPanel() const {
    Engine::RectTransform* const container = _container.Get();
    if (_panelPositions.empty() || container == nullptr) {
        return _currentPanel;
    }
    const glm::vec2 position = container->anchoredPosition();
    int32_t         nearest = 0;
    float           best = 0;
    for (size_t i = 0; i < _panelPositions.size(); ++i) {
        const glm::vec2 offset = _panelPositions[i] - position;
        const float     distance = offset.x * offset.x + offset.y * offset.y;
        if (i == 0 || distance < best) {
            best = distance;
            nearest = static_cast<int32_t>(i);
        }
    }
    return nearest;
}

int32_t ScrollSnapRect::GetTargetPanel(const glm::vec2& targetPos) const {
    const auto found = std::find(_panelPositions.begin(), _panelPositions.end(), targetPos);
    return found != _panelPositions.end() ? static_cast<int32_t>(found - _panelPositions.begin()) : -1;
}

void ScrollSnapRect::OnBeginDrag(const Engine::PointerEventData& /*eventData*/) {
    if (!EnableSwipeControl()) {
        return;
    }
    _lerp = false;
    _dragging = false;
}

void ScrollSnapRect::OnDrag(const Engine::PointerEventData& /*eventData*/) {
    if (!EnableSwipeControl() || _dragging) {
        return;
    }
    _dragging = true;
    _timeStamp = Engine::Time::unscaledTime();
    _startPosition = Container()->anchoredPosition();
}

void ScrollSnapRect::OnEndDrag(const Engine::PointerEventData& /*eventData*/) {
    if (!EnableSwipeControl()) {
        return;
    }
    const float moved = _startPosition.x - Container()->anchoredPosition().x;
    const float elapsed = Engine::Time::unscaledTime() - _timeStamp;
    const float distance = std::fabs(moved);
    if (elapsed < fastSwipeThresholdTime && distance > static_cast<float>(fastSwipeThresholdDistance) &&
        distance < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
        if (moved > 0) {
            NextPanel();
        } else {
            PreviousPanel();
        }
    } else {
        GoToNearestPanel();
    }
    _dragging = false;
}

}  // namespace Lirra::Utils
