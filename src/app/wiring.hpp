#pragma once

// Where the signals of lower storeys reach higher ones. The connections last for the run.
namespace tamri {

/// Makes all connections, by calling each function below.
void connect_storeys();

void connect_host_commands();
void connect_frame_to_viewer();

}  // namespace tamri
