#include "app/wiring.hpp"

#include "viewer/authoring.hpp"
#include "viewer/model.hpp"

namespace tamri {

void connect_storeys() {
    define_model_component();
    define_authoring_components();
    connect_host_commands();
    connect_frame_to_viewer();
}

}  // namespace tamri
