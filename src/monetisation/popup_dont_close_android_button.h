// Marks a popup the back key must not close (a purchase in progress, a
// reward being handed out): while an active entity carries this component,
// whoever handles the back key leaves the current popup open. No fields and
// no behaviour; its presence is the whole message.
#pragma once

#include "platform/runtime/component.h"

class PopupDontCloseAndroidButton final : public engine::Component {};
