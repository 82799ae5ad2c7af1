#include "battle/health_bar_ui.h"

#include "battle/health.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"

#include <algorithm>

void HealthBarUI::ReadFields(engine::FieldReader& fields) {
    fields.Read("imageHealthBar", _imageHealthBar);
}

void HealthBarUI::Awake() {
    _health = GetComponentInParent<Health>(true);
}

void HealthBarUI::OnEnable() {
    Health* health = _health.Get();
    if (health == nullptr) {
        return;
    }
    _startHealth = health->CurrentHealth();
    _hitSinceEnabled = false;
    SetFill(1.0f);
    _healthChanged = health->OnHealthChanged.Subscribe([this](float h) { OnHealthChanged(h); });
    _death = health->OnDeath.Subscribe([this] { OnDeath(); });
}

void HealthBarUI::Start() {
    // A spawner gives the unit its level's health after the bar woke up with
    // the template's; measure against the health the unit fights with.
    if (Health* health = _health.Get(); health != nullptr && !_hitSinceEnabled) {
        _startHealth = health->CurrentHealth();
    }
}

void HealthBarUI::OnDisable() {
    _healthChanged.Reset();
    _death.Reset();
}

void HealthBarUI::SetFill(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
    if (engine::Entity* fill = _imageHealthBar.Get()) {
        engine::Transform& t = fill->GetTransform();
        const engine::Vec3 s = t.LocalScale();
        // A blow too small to show moves nothing.
        if (s.x != _fillAmount) {
            t.SetLocalScale({_fillAmount, s.y, s.z});
        }
    }
}

void HealthBarUI::OnHealthChanged(float health) {
    _hitSinceEnabled = true;
    SetFill(_startHealth > 0.0f ? health / _startHealth : 0.0f);
}

void HealthBarUI::OnDeath() {
    GetEntity().SetActive(false);
}
