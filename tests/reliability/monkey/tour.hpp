#pragma once

namespace tamri::monkey {

/// Goes through one content of each kind, again and again, and prints the bytes allocated after 20 openings and after
/// `count`. Returns whether they have grown by at most 5 %. It means nothing under a sanitizer.
bool memory_stays_level(int count);

}  // namespace tamri::monkey
