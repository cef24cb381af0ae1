#pragma once

namespace tamri::monkey {

/// Goes through one content of each kind, again and again, and prints the memory after 20 openings and after `count`.
/// Returns whether it has grown by at most 5 %. It means nothing under a sanitizer.
bool memory_stays_level(int count);

}  // namespace tamri::monkey
