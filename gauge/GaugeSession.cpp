/*
 * Drives Romgauge's checks. Each start, language switch or relevant device event clears the marks
 * and text, runs the whole gauge check again and passes the resulting text to the view.
 */
#include "GaugeSession.h"

namespace gauge {

bool callsForNewCheck(std::uintptr_t deviceEvent) {
    return deviceEvent == kDeviceArrival || deviceEvent == kDeviceRemoveComplete || deviceEvent == kDeviceNodesChanged;
}

Language languageForUser(std::uint16_t langId) {
    constexpr std::uint16_t kGermanGermany = 0x0407;
    return langId == kGermanGermany ? Language::German : Language::English;
}

void GaugeSession::start() {
    resetForCheck();
    // German is picked only for German (Germany); every other language ID gives English.
    language_ = languageForUser(ports_.system.userDefaultLangId());
    view_.languageChanged(language_);
    checkAndShow();
}

void GaugeSession::switchLanguage() {
    resetForCheck();
    // The whole check runs again rather than only swapping the shown text.
    language_ = language_ == Language::German ? Language::English : Language::German;
    view_.languageChanged(language_);
    checkAndShow();
}

bool GaugeSession::deviceChanged(std::uintptr_t deviceEvent) {
    // Any other device event is ignored and leaves the shown state as it is.
    if (!callsForNewCheck(deviceEvent)) return false;
    resetForCheck();
    checkAndShow();
    return true;
}

// Every check starts from no reader: marks left from the previous one would ask readers that are
// gone.
void GaugeSession::resetForCheck() {
    state_.usbReaderSeen = false;
    state_.serialReaderSeen = false;
    // runGaugeCheck expects the no-reader text to be in place, so a check that leaves it untouched
    // shows no reader.
    state_.text.compose(texts::kNoReader);
}

void GaugeSession::checkAndShow() {
    runGaugeCheck(ports_, state_);
    view_.textChanged(currentText());
}

}  // namespace gauge
