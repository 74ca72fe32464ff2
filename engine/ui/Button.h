#pragma once

#include "engine/Callbacks.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// Runs `onClick` when the pointer is pressed and released over it.
class Button : public Selectable {
public:
    Callbacks onClick;

    void OnPointerUp(bool inside) override;
};

}  // namespace engine
