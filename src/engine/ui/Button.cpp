/*
 * Raises onClick when the button is interactable; otherwise drops the click.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (IsInteractable()) onClick.Raise();
}

}  // namespace engine
