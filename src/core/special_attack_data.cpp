/*
 * Gives each special attack its fixed analytics name; a value outside the enum yields an empty
 * one.
 */
#include "core/special_attack_data.h"

std::string_view SpecialAttackData::Name(SpecialAttack attack) {
    switch (attack) {
        case SpecialAttack::Charge:
            return "Charge";
        case SpecialAttack::Cannon:
            return "Cannon";
        case SpecialAttack::FreezeStrike:
            return "FreezeStrike";
    }
    return "";
}
