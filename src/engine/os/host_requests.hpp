#pragma once

#include <sigc++/signal.h>
#include <optional>
#include <string>

// The window and the process belong to the host, so the engine can only ask for changes to them. Main thread only.
namespace tamri::os {

/// Carries every request below; tamri.h lists their names and arguments.
sigc::signal<void(const std::string& name, const std::string& argument)>& host_requests();

enum class Orientation { Portrait, Landscape, Any };

void request_orientation(Orientation orientation);
/// The last one asked for, if any.
std::optional<Orientation> requested_orientation();
void request_quit();
void request_keep_awake(bool awake);
/// A text field got or lost the focus: the host shows or hides its keyboard or input method.
void request_text_input(bool wanted);

}  // namespace tamri::os
