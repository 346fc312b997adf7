#pragma once
// The marks xgettext looks for (scripts/po-update): _("text"), pgettext("context", "text") where one
// English word has two meanings, ngettext("1 move", "{} moves", n) and countText for counts, N_("text")
// (NC_("context", "text")) for a text kept in a table or a label and translated where it is shown.
#include <stdexcept>
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "platform/Translate.h"

namespace hexpop {

// A translated pattern with its "{}" filled in; a broken translation shows as it stands rather than
// stopping the game.
template <class... Args> std::string formatted(std::string_view pattern, const Args&... args) {
    try {
        return fmt::format(fmt::runtime(pattern), args...);
    } catch (const std::runtime_error&) {
        return std::string(pattern);
    }
}

// A count in words: ngettext's form for n with n put in for its "{}".
inline std::string countText(std::string_view singular, std::string_view plural, long n) {
    return formatted(::hx::i18n::ngettext(singular, plural, static_cast<unsigned long>(n < 0 ? -n : n)), n);
}

} // namespace hexpop

#define _(msgid) ::hx::i18n::gettext(msgid)
#define N_(msgid) msgid
#define NC_(context, msgid) msgid
#define pgettext(context, msgid) ::hx::i18n::pgettext(context, msgid)
#define ngettext(singular, plural, n) ::hx::i18n::ngettext(singular, plural, n)
