#include "ui_template/utils/CopyToClipboard.h"

#include "platform/engine/Application.h"

#include <utility>

namespace Lirra::Utils {

void CopyToClipboard::CopyText(std::string textToBeCopied) {
    Engine::Application::SetClipboard(std::move(textToBeCopied));
}

}  // namespace Lirra::Utils
