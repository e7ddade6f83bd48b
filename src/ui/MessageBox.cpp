/*
 * Builds a message-box request and asks the platform to show it inside base::Guarded, with Ok as
 * the answer Guarded returns in place of a failed call.
 */
#include "ui/MessageBox.h"

#include "base/Guarded.h"
#include "ui/Platform.h"

namespace ix::ui {

MessageBoxAnswer ShowMessage(const std::string& text, MessageBoxKind kind, const std::string& caption)
{
    MessageBoxRequest r;
    r.text = text;
    r.caption = caption;
    r.kind = kind;
    return base::Guarded(MessageBoxAnswer::Ok, [&] { return ThePlatform().ShowMessageBox(r); });
}

} // namespace ix::ui
