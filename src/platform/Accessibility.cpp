/*
 * Keeps the high-contrast choice in Prefs and mirrors it in ArtLibrary; setting it stores first,
 * because applyStored reads the value back.
 */
#include "platform/Accessibility.h"

#include "platform/Prefs.h"
#include "platform/render/ArtLibrary.h"

namespace hx {

bool Accessibility::highContrast() {
    return Prefs::getInt(kKeyHighContrast, 0) == 1;
}

void Accessibility::setHighContrast(bool on) {
    Prefs::setInt(kKeyHighContrast, on ? 1 : 0);
    Prefs::save();
    applyStored();
}

void Accessibility::applyStored() {
    ArtLibrary::setVariant(highContrast() ? "hc" : "");
}

} // namespace hx
